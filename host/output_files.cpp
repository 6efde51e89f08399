// mingw declares rand_s only where this is set before its headers.
#define _CRT_RAND_S
#include "host/output_files.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/file_names.h"
#include "host/host.h"
#include "host/interrupts.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kuvhost {

namespace fs = std::filesystem;

namespace {

// What an output name leads to once its symbolic links are followed.
struct Output {
    enum Kind { absent, regular, folder, other } kind = absent;
    // The name to replace: the end of the links, whose folder gets the temporary file.
    std::string file;
#if defined(_WIN32)
    DWORD attributes = 0;   // of a regular file, which its replacement keeps
#else
    struct stat status {};   // of a regular file, whose mode and owner its replacement keeps
#endif
};

// A file this run makes under a name no other has: created only where the name is free, so
// never through a link that someone has put there.
struct NewFile {
    std::string path;
#if defined(_WIN32)
    HANDLE handle = INVALID_HANDLE_VALUE;
#else
    int descriptor = -1;
#endif
};

// What became of a second name asked for a file.
enum class Linked { done, nameTaken, fileGone, unsupported, failed };

// Where the system has no random word to give, one that differs from call to call; the
// exclusive creation, not the name, keeps the file safe.
uint32_t fallbackWord() {
    static uint32_t counter = 0;
#if defined(_WIN32)
    const uint32_t process = GetCurrentProcessId();
#else
    const uint32_t process = static_cast<uint32_t>(getpid());
#endif
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return static_cast<uint32_t>(now ^ (now >> 32)) ^ (process * 2654435761u) ^ (++counter * 40503u);
}

uint32_t randomWord() {
    uint32_t word = 0;
#if defined(_WIN32)
    unsigned int value = 0;
    if (rand_s(&value) == 0) return value;
#else
    if (getrandom(&word, sizeof word, 0) == static_cast<ssize_t>(sizeof word)) return word;
#endif
    return word ^ fallbackWord();
}

// Short, so that any name the system takes for the output can be written beside it; small
// letters alone, as Windows folders do not tell the cases apart.
std::string temporaryName() {
    std::string name = ".kuv";
    for (int half = 0; half < 2; ++half)
        for (uint32_t word = randomWord(), k = 0; k < 4; ++k, word /= 26) name += char('a' + word % 26);
    return name + ".tmp";
}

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
        output.attributes = information.dwFileAttributes &
                            (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                             FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    }
    CloseHandle(file);
    return true;
}

// The reason is the system's, from the call that failed, as the C library has no word for
// a full disk.
bool writeAll(HANDLE file, const std::vector<uint8_t>& bytes, std::string& reason) {
    for (size_t done = 0; done < bytes.size();) {
        DWORD count = 0;
        if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &count,
                       nullptr)) {
            reason = lastFailure();
            return false;
        }
        done += count;
    }
    return true;
}

bool writeInPlace(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const HANDLE file = CreateFileW(wideOf(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
    std::string reason = file == INVALID_HANDLE_VALUE ? lastFailure() : "";
    const bool written = file != INVALID_HANDLE_VALUE && writeAll(file, bytes, reason);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!written) error = "cannot write " + path + ": " + reason;
    return written;
}

// Opens `file.path` only where no file, folder or link has the name; `taken` says when one has.
// No one else may read or write it, but an interrupt may remove it while it is written.
bool openNew(NewFile& file, bool, bool& taken, std::string& reason) {
    file.handle = CreateFileW(wideOf(file.path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file.handle != INVALID_HANDLE_VALUE) return true;
    const DWORD code = GetLastError();
    taken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
    reason = systemMessage(code);
    return false;
}

// Gives the file `from` the second name `to`, where nothing has it yet.
Linked linkFile(const std::string& from, const std::string& to, std::string& reason) {
    if (CreateHardLinkW(wideOf(to).c_str(), wideOf(from).c_str(), nullptr)) return Linked::done;
    const DWORD code = GetLastError();
    reason = systemMessage(code);
    switch (code) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return Linked::nameTaken;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return Linked::fileGone;
        // A file system without hard links, or a file with all it may have; wine says that
        // the system refused the link as a denied access.
        case ERROR_INVALID_FUNCTION:
        case ERROR_NOT_SUPPORTED:
        case ERROR_TOO_MANY_LINKS:
        case ERROR_NOT_SAME_DEVICE:
        case ERROR_ACCESS_DENIED: return Linked::unsupported;
        default: return Linked::failed;
    }
}

// The attributes of the file replaced; under wine there are no owners to keep.
bool takeOver(NewFile& file, const Output& output, std::string& reason) {
    if (output.kind != Output::regular || output.attributes == 0) return true;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = output.attributes;
    if (SetFileInformationByHandle(file.handle, FileBasicInfo, &basic, sizeof basic)) return true;
    reason = lastFailure();
    return false;
}

bool writeNew(NewFile& file, const std::vector<uint8_t>& bytes, std::string& reason) {
    return writeAll(file.handle, bytes, reason);
}

bool closeNew(NewFile& file, std::string& reason) {
    const bool closed = CloseHandle(file.handle) != 0;
    file.handle = INVALID_HANDLE_VALUE;
    if (!closed) reason = lastFailure();
    return closed;
}

bool moveOver(const std::string& from, const std::string& to, std::string& reason) {
    if (MoveFileExW(wideOf(from).c_str(), wideOf(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    reason = lastFailure();
    return false;
}

// Only files of this run's own are removed; one may have taken a read-only attribute over.
void removeFile(const std::string& path) {
    const std::wstring name = wideOf(path);
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(name.c_str());
}

// Whether nothing has the name any more.
bool isGone(const std::string& path) {
    if (GetFileAttributesW(wideOf(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD code = GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}
#else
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

bool writeAll(int descriptor, const std::vector<uint8_t>& bytes, std::string& reason) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t count = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            reason = std::strerror(count == 0 ? EIO : errno);
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

bool writeInPlace(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    std::string reason = descriptor < 0 ? std::strerror(errno) : "";
    bool written = descriptor >= 0 && writeAll(descriptor, bytes, reason);
    if (descriptor >= 0 && close(descriptor) != 0 && written) {
        reason = std::strerror(errno);
        written = false;
    }
    if (!written) error = "cannot write " + path + ": " + reason;
    return written;
}

// Opens `file.path` only where no file, folder or link has the name; `taken` says when one
// has. A private file is readable by none but its owner until it has the mode it is to keep.
bool openNew(NewFile& file, bool privately, bool& taken, std::string& reason) {
    file.descriptor = open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           privately ? 0600 : 0666);
    if (file.descriptor >= 0) return true;
    taken = errno == EEXIST;
    reason = std::strerror(errno);
    return false;
}

// Gives the file `from` the second name `to`, where nothing has it yet.
Linked linkFile(const std::string& from, const std::string& to, std::string& reason) {
    if (link(from.c_str(), to.c_str()) == 0) return Linked::done;
    reason = std::strerror(errno);
    switch (errno) {
        case EEXIST: return Linked::nameTaken;
        case ENOENT: return Linked::fileGone;
        // A file system without hard links, a file with all it may have, or one that the
        // system's link protection keeps from this user.
        case EPERM:
        case EMLINK:
        case EOPNOTSUPP:
        case ENOSYS:
        case EXDEV: return Linked::unsupported;
        default: return Linked::failed;
    }
}

// The mode and owner of the file replaced.
bool takeOver(NewFile& file, const Output& output, std::string& reason) {
    if (output.kind != Output::regular) return true;
    // The owner where the process may give it, else the group alone where it may; the mode
    // after it, as a change of owner clears the set-ID bits.
    const struct stat& old = output.status;
    if (fchown(file.descriptor, old.st_uid, old.st_gid) != 0 &&
        fchown(file.descriptor, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither: the file is the process's own, as a new one would be.
    }
    if (fchmod(file.descriptor, old.st_mode & 07777) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

bool writeNew(NewFile& file, const std::vector<uint8_t>& bytes, std::string& reason) {
    return writeAll(file.descriptor, bytes, reason);
}

bool closeNew(NewFile& file, std::string& reason) {
    const bool closed = close(file.descriptor) == 0;
    file.descriptor = -1;
    if (!closed) reason = std::strerror(errno);
    return closed;
}

bool moveOver(const std::string& from, const std::string& to, std::string& reason) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

void removeFile(const std::string& path) { std::remove(path.c_str()); }

// Whether nothing has the name any more.
bool isGone(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}
#endif

// The file that `output` names, or its folder where it is none: a pipe or a device is
// written in place and a folder is refused.
bool findWritable(const std::string& path, Output& output, std::string& error) {
    if (!findOutput(path, output, error)) return false;
    if (output.kind != Output::folder) return true;
    error = "cannot write " + path + ": " + std::strerror(EISDIR);
    return false;
}

// Removes a file of this run's own, and an interrupt forgets it, in one step.
void removeOwnFile(const std::string& path) {
    InterruptsHeld held;
    removeFile(path);
    forgetOnInterrupt(path);
}

// Offers `claim` hidden names of their own beside `file` (in its folder), one after another,
// until it returns true: it has made something of that name, or failed for another reason
// than that something has it. A name taken again and again is no chance: something else is
// at work.
template <typename Claim>
void claimNameBeside(const std::string& file, Claim claim) {
    const fs::path folder = pathOf(file).parent_path();
    for (int attempt = 0; attempt < 100; ++attempt)
        if (claim(utf8Of(folder / pathOf(temporaryName())))) return;
}

// Makes a file of a name of its own beside `file`, opened for writing; `temporary.path` is
// set once the file is there, and an interrupt removes it from then on.
bool makeBeside(const std::string& file, bool privately, NewFile& temporary, std::string& reason) {
    bool made = false;
    claimNameBeside(file, [&](const std::string& name) {
        NewFile candidate;
        candidate.path = name;
        bool taken = false;
        InterruptsHeld held;
        made = openNew(candidate, privately, taken, reason);
        if (made) {
            removeOnInterrupt(name);
            temporary = candidate;
        }
        return !taken;
    });
    return made;
}

// Writes the bytes into a new temporary file beside `output.file`, with the mode and owner
// (or, on Windows, the attributes) of the file it is to replace. On failure the temporary
// file is gone and `temporary` is empty.
bool writeTemporary(const Output& output, const std::vector<uint8_t>& bytes, std::string& temporary,
                    std::string& reason) {
    NewFile file;
    if (!makeBeside(output.file, output.kind == Output::regular, file, reason)) return false;
    const bool written = takeOver(file, output, reason) && writeNew(file, bytes, reason);
    if (closeNew(file, reason) && written) {
        temporary = file.path;
        return true;
    }
    removeOwnFile(file.path);
    return false;
}

// A name beside `file` that keeps the old file while the new one takes its place, so that
// it can be put back with its bytes, mode and time. Where the file system has hard links, a
// second name of the old file: the name it has never lacks a picture. Elsewhere an empty
// file, whose name the old file takes before the new one takes its own. Neither needs room
// for the old bytes. `gone` says that the file is no longer there.
bool makeKeeper(const std::string& file, std::string& keeper, bool& linked, bool& gone,
                std::string& reason) {
    Linked result = Linked::nameTaken;
    claimNameBeside(file, [&](const std::string& name) {
        InterruptsHeld held;
        result = linkFile(file, name, reason);
        if (result == Linked::done) {
            removeOnInterrupt(name);
            keeper = name;
        }
        return result != Linked::nameTaken;
    });
    switch (result) {
        case Linked::done: linked = true; return true;
        case Linked::fileGone: gone = true; return false;
        case Linked::unsupported: break;
        default: return false;   // failed, or every name was taken
    }
    NewFile placeholder;
    if (!makeBeside(file, true, placeholder, reason)) return false;
    keeper = placeholder.path;
    linked = false;
    return closeNew(placeholder, reason);
}

// Why a file that a gallery replaces cannot be kept: someone else took it away.
std::string goneFile() { return "the file there was removed or renamed while the gallery was written"; }

// One file of a set on its way into place.
struct Pending {
    std::string name;        // as the user gave it, for the messages
    Output output;
    std::string temporary;   // the new bytes beside output.file; none for a pipe or a device
    std::string keeper;      // the name the old file is kept by; none where there was none
    bool linkedKeeper = false;   // the keeper is a second name of the old file
    enum Step { written, setAside, placed } step = written;
};

// Puts back what the files before `end` have changed, the last first, and removes what this
// run made. A file that cannot be put back stays by its keeper's name, as the error says.
// Held against interrupts: each rename back is one step, and none is left half done.
void takeBack(std::vector<Pending>& pending, size_t end, std::string& error) {
    InterruptsHeld held;
    for (size_t k = end; k-- > 0;) {
        Pending& file = pending[k];
        if (file.step != Pending::written && !file.keeper.empty()) {
            std::string reason;
            if (!moveOver(file.keeper, file.output.file, reason))
                error += "; the earlier " + file.name + " is kept as " + file.keeper + ": " + reason;
        } else if (file.step == Pending::placed) {
            removeFile(file.output.file);   // the new file, not the link that led to it
        } else if (!file.keeper.empty()) {
            removeFile(file.keeper);
        }
        if (file.step != Pending::placed && !file.temporary.empty()) removeFile(file.temporary);
        forgetOnInterrupt(file.keeper);
        forgetOnInterrupt(file.temporary);
    }
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
    Output output;
    if (!findWritable(path, output, error)) return false;
    // A pipe or a device takes the bytes itself; it is never replaced by a file.
    if (output.kind == Output::other) return writeInPlace(path, bytes, error);

    std::string temporary, reason;
    if (writeTemporary(output, bytes, temporary, reason)) {
        InterruptsHeld held;
        const bool placed = moveOver(temporary, output.file, reason);
        if (!placed) removeFile(temporary);
        forgetOnInterrupt(temporary);
        if (placed) return true;
    }
    error = "cannot write " + path + ": " + reason;
    return false;
}

bool writeFilesAllOrNothing(const std::string& folder, const std::vector<NamedFile>& files,
                            std::string& error) {
    const fs::path place = pathOf(folder);
    std::vector<Pending> pending(files.size());
    const auto fail = [&](size_t end) {
        takeBack(pending, end, error);
        return false;
    };

    // Every new file is written beside the one it replaces, and every old one has a name to
    // be kept by, before anything the user had is touched.
    for (size_t k = 0; k < files.size(); ++k) {
        Pending& file = pending[k];
        file.name = utf8Of(place / pathOf(files[k].name));
        if (!findWritable(file.name, file.output, error)) return fail(k);
        if (file.output.kind == Output::other) continue;
        std::string reason;
        bool gone = false;
        if (!writeTemporary(file.output, files[k].bytes, file.temporary, reason) ||
            (file.output.kind == Output::regular &&
             !makeKeeper(file.output.file, file.keeper, file.linkedKeeper, gone, reason))) {
            error = "cannot write " + file.name + ": " + (gone ? goneFile() : reason);
            return fail(k + 1);
        }
    }
    // What a pipe or a device takes cannot be taken back: they come when all else is written.
    for (size_t k = 0; k < files.size(); ++k)
        if (pending[k].output.kind == Output::other &&
            !writeInPlace(pending[k].name, files[k].bytes, error))
            return fail(files.size());

    // The commit: renames alone, which need no room on the disk, and held whole against
    // interrupts, which land before it (the folder as it was) or after it (the folder new,
    // nothing left beside it).
    InterruptsHeld held;
    for (size_t k = 0; k < files.size(); ++k) {
        Pending& file = pending[k];
        if (file.output.kind == Output::other) continue;
        std::string reason;
        if (!file.keeper.empty() && !file.linkedKeeper) {
            if (!moveOver(file.output.file, file.keeper, reason)) {
                error = "cannot write " + file.name + ": " + (isGone(file.output.file) ? goneFile() : reason);
                return fail(files.size());
            }
            file.step = Pending::setAside;
        }
        if (!moveOver(file.temporary, file.output.file, reason)) {
            error = "cannot write " + file.name + ": " + reason;
            return fail(files.size());
        }
        file.step = Pending::placed;
    }
    for (const Pending& file : pending) {
        if (!file.keeper.empty()) removeFile(file.keeper);
        forgetOnInterrupt(file.keeper);
        forgetOnInterrupt(file.temporary);
    }
    return true;
}

}  // namespace kuvhost
