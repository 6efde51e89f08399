#include "host/output_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/file_names.h"
#include "host/host.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kuvhost {

namespace fs = std::filesystem;

bool readFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
#if defined(_WIN32)
    std::FILE* file = _wfopen(wideOf(path).c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    bytes.clear();
    uint8_t buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) error = "cannot read " + path;
    return !failed;
}

namespace {

std::string temporaryBeside(const std::string& path) {
#if defined(_WIN32)
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(getpid());
#endif
    return path + ".tmp" + std::to_string(process);
}

// What an output name leads to once its symbolic links are followed.
struct Output {
    enum Kind { absent, regular, folder, other } kind = absent;
    // The name to replace: the end of the links, whose folder gets the temporary file.
    std::string file;
#if !defined(_WIN32)
    struct stat status {};   // of a regular file, whose mode and owner its replacement keeps
#endif
};

#if defined(_WIN32)
// The system's reason for the last failed call.
std::string lastFailure() { return systemMessage(GetLastError()); }

// The name of the open file with the links on its way resolved.
std::string finalName(HANDLE file, const std::string& fallback) {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(file, name.data(),
                                                       static_cast<DWORD>(name.size()), 0);
        if (length == 0) return fallback;
        if (length < name.size()) {
            name.resize(length);
            return utf8OfWide(name);
        }
        name.resize(length);
    }
}

bool findOutput(const std::string& path, Output& output, std::string& error) {
    // Opened for no access at all, which also opens folders, pipes and devices without
    // waiting on them; the system follows the links.
    const HANDLE file = CreateFileW(wideOf(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
            error = "cannot write " + path + ": " + systemMessage(code);
            return false;
        }
        output.kind = Output::absent;
        output.file = path;
        return true;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK) {
        output.kind = Output::other;
    } else if (GetFileInformationByHandle(file, &information) &&
               (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        output.kind = Output::folder;
    } else {
        output.kind = Output::regular;
        output.file = finalName(file, path);
    }
    CloseHandle(file);
    return true;
}

bool writeInPlace(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const HANDLE file = CreateFileW(wideOf(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
    bool written = file != INVALID_HANDLE_VALUE;
    for (size_t done = 0; written && done < bytes.size();) {
        DWORD count = 0;
        written = WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                            &count, nullptr) != 0;
        done += count;
    }
    if (!written) error = "cannot write " + path + ": " + lastFailure();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return written;
}

bool writeTemporary(const std::string& temporary, const Output&, const std::vector<uint8_t>& bytes,
                    std::string& reason) {
    std::FILE* file = _wfopen(wideOf(temporary).c_str(), L"wb");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fclose(file) == 0 && written;
    if (!written) reason = std::strerror(errno ? errno : EIO);
    return written;
}

// A file replaced keeps its attributes and access rights.
bool replaceFile(const std::string& from, const Output& to) {
    const std::wstring source = wideOf(from), target = wideOf(to.file);
    if (to.kind == Output::regular &&
        ReplaceFileW(target.c_str(), source.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                     nullptr))
        return true;
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void removeFile(const std::string& path) { _wremove(wideOf(path).c_str()); }

// A new file is made where the name is; a link that leads nowhere cannot be read here.
std::string nameWritten(const std::string& path) { return path; }
#else
std::string lastFailure() { return std::strerror(errno); }

// The file that `path` names once its symbolic links are followed, each relative one from
// its own folder; the path itself where it is none.
std::string linkTarget(const std::string& path) {
    fs::path file(path);
    std::error_code status;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(file, status)); ++hops) {
        const fs::path target = fs::read_symlink(file, status);
        if (status) break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file.string();
}

bool findOutput(const std::string& path, Output& output, std::string& error) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        // A missing name is a new file; a loop of links, a chain too long or a folder that
        // cannot be searched is refused as the system says.
        if (errno != ENOENT) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        output.kind = Output::absent;
    } else {
        output.kind = S_ISREG(status.st_mode)   ? Output::regular
                      : S_ISDIR(status.st_mode) ? Output::folder
                                                : Output::other;
        output.status = status;
    }
    output.file = linkTarget(path);
    return true;
}

bool writeAll(int descriptor, const std::vector<uint8_t>& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t count = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            if (count == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

bool writeInPlace(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    bool written = descriptor >= 0 && writeAll(descriptor, bytes);
    if (descriptor >= 0) written = close(descriptor) == 0 && written;
    if (!written) error = "cannot write " + path + ": " + std::strerror(errno);
    return written;
}

bool writeTemporary(const std::string& temporary, const Output& output,
                    const std::vector<uint8_t>& bytes, std::string& reason) {
    const bool replacing = output.kind == Output::regular;
    // Readable by none but its owner until it has the mode of the file it replaces.
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                                replacing ? 0600 : 0666);
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (replacing) {
        // The owner where the process may give it, else the group alone where it may; the
        // mode after it, as a change of owner clears the set-ID bits.
        const struct stat& old = output.status;
        if (fchown(descriptor, old.st_uid, old.st_gid) != 0 &&
            fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Neither: the file is the process's own, as a new one would be.
        }
    }
    bool written = (!replacing || fchmod(descriptor, output.status.st_mode & 07777) == 0) &&
                   writeAll(descriptor, bytes);
    written = close(descriptor) == 0 && written;
    if (!written) reason = std::strerror(errno);
    return written;
}

bool replaceFile(const std::string& from, const Output& to) {
    return std::rename(from.c_str(), to.file.c_str()) == 0;
}

void removeFile(const std::string& path) { std::remove(path.c_str()); }

std::string nameWritten(const std::string& path) { return linkTarget(path); }
#endif

}  // namespace

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
    Output output;
    if (!findOutput(path, output, error)) return false;
    if (output.kind == Output::folder) {
        error = "cannot write " + path + ": " + std::strerror(EISDIR);
        return false;
    }
    // A pipe or a device takes the bytes itself; it is never replaced by a file.
    if (output.kind == Output::other) return writeInPlace(path, bytes, error);

    const std::string temporary = temporaryBeside(output.file);
    std::string reason;
    if (!writeTemporary(temporary, output, bytes, reason)) {
        error = "cannot write " + path + ": " + reason;
        removeFile(temporary);
        return false;
    }
    if (!replaceFile(temporary, output)) {
        error = "cannot write " + path + ": " + lastFailure();
        removeFile(temporary);
        return false;
    }
    return true;
}

bool writeFilesAllOrNothing(const std::string& folder, const std::vector<NamedFile>& files,
                            std::string& error) {
    const fs::path place = pathOf(folder);
    // The folders this call makes, outermost first, so that a failure can take them back.
    std::vector<fs::path> made;
    std::error_code status;
    for (fs::path missing = fs::absolute(place, status); !missing.empty() && !fs::exists(missing, status);
         missing = missing.parent_path()) {
        made.insert(made.begin(), missing);
        if (missing == missing.parent_path()) break;
    }
    const auto takeBackFolders = [&made] {
        std::error_code ignored;
        for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ignored);
    };
    fs::create_directories(place, status);
    if (status || !fs::is_directory(place)) {
        error = "cannot make the folder " + folder + ": " +
                (status ? status.message() : std::string("it is a file"));
        takeBackFolders();
        return false;
    }

    // The files that are there now, to be put back if a later one cannot be written. What a
    // pipe or a device has taken cannot be taken back, so those are left alone.
    struct Previous {
        std::string path;
        bool existed;
        bool regular;
        std::vector<uint8_t> bytes;
    };
    std::vector<Previous> previous;
    for (const NamedFile& file : files) {
        const fs::path name = place / pathOf(file.name);
        Previous before{utf8Of(name), fs::exists(name, status), fs::is_regular_file(name, status), {}};
        if (before.regular && !readFile(before.path, before.bytes, error)) {
            takeBackFolders();
            return false;
        }
        previous.push_back(std::move(before));
    }
    for (size_t k = 0; k < files.size(); ++k) {
        if (writeFileAtomically(previous[k].path, files[k].bytes, error)) continue;
        std::string ignored;
        for (size_t j = 0; j < k; ++j) {
            if (previous[j].regular)
                writeFileAtomically(previous[j].path, previous[j].bytes, ignored);
            else if (!previous[j].existed)
                removeFile(nameWritten(previous[j].path));   // not the link that led to it
        }
        takeBackFolders();
        return false;
    }
    return true;
}

}  // namespace kuvhost
