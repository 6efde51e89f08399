#include "host/picture_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

// Debian's stb headers carry their implementation; this is the one unit that compiles it.
// Files are read and written here, so stb needs no stdio of its own.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wtype-limits"
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS 32767   // a picture must fit the host's 16-bit coordinates
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace kuvhost {

namespace fs = std::filesystem;

namespace {

bool readFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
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

std::string temporaryBeside(const std::string& path) {
#if defined(_WIN32)
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(getpid());
#endif
    return path + ".tmp" + std::to_string(process);
}

// The system's reason for the last failed call.
std::string lastFailure() {
#if defined(_WIN32)
    return systemMessage(GetLastError());
#else
    return std::strerror(errno);
#endif
}

bool replaceFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

// The file that `path` names once its symbolic links are followed; the path itself where it
// is none. A chain too long (or a loop) is left to the write to fail on.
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

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool readPicture(const std::string& path, Picture& picture, std::string& error) {
    // A folder opens as a file on Linux and only its reading fails, with no reason given.
    std::error_code status;
    if (fs::is_directory(path, status)) {
        error = path + " is a folder, not a picture file";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes, error)) return false;
    if (bytes.size() > 0x7fffffff) {
        error = path + " is too large";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                         &height, &channels, 3);
    if (!rgb) {
        error = "cannot read picture " + path + ": " + stbi_failure_reason();
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.rgb.assign(rgb, rgb + static_cast<size_t>(width) * height * 3);
    stbi_image_free(rgb);
    return true;
}

std::vector<uint8_t> encodePng(const Picture& picture) {
    std::vector<uint8_t> png;
    stbi_write_png_to_func(appendBytes, &png, picture.width, picture.height, 3,
                           picture.rgb.data(), picture.width * 3);
    return png;
}

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
    const std::string target = linkTarget(path);
    const std::string temporary = temporaryBeside(target);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fclose(file) == 0 && written;
    if (!written) {
        error = "cannot write " + path + ": " + std::strerror(errno ? errno : EIO);
        std::remove(temporary.c_str());
        return false;
    }
    if (!replaceFile(temporary, target)) {
        error = "cannot write " + path + ": " + lastFailure();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool writeFilesAllOrNothing(const std::string& folder, const std::vector<NamedFile>& files,
                            std::string& error) {
    // The folders this call makes, outermost first, so that a failure can take them back.
    std::vector<fs::path> made;
    std::error_code status;
    for (fs::path missing = fs::absolute(folder, status); !missing.empty() && !fs::exists(missing, status);
         missing = missing.parent_path()) {
        made.insert(made.begin(), missing);
        if (missing == missing.parent_path()) break;
    }
    const auto takeBackFolders = [&made] {
        std::error_code ignored;
        for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ignored);
    };
    fs::create_directories(folder, status);
    if (status || !fs::is_directory(folder)) {
        error = "cannot make the folder " + folder + ": " +
                (status ? status.message() : std::string("it is a file"));
        takeBackFolders();
        return false;
    }

    // The files that are there now, to be put back if a later one cannot be written.
    struct Previous {
        std::string path;
        bool existed;
        std::vector<uint8_t> bytes;
    };
    std::vector<Previous> previous;
    for (const NamedFile& file : files) {
        Previous before{(fs::path(folder) / file.name).string(), false, {}};
        if (fs::exists(before.path, status)) {
            before.existed = true;
            if (fs::is_regular_file(before.path, status) &&
                !readFile(before.path, before.bytes, error)) {
                takeBackFolders();
                return false;
            }
        }
        previous.push_back(std::move(before));
    }
    for (size_t k = 0; k < files.size(); ++k) {
        if (writeFileAtomically(previous[k].path, files[k].bytes, error)) continue;
        std::string ignored;
        for (size_t j = 0; j < k; ++j) {
            if (previous[j].existed)
                writeFileAtomically(previous[j].path, previous[j].bytes, ignored);
            else
                std::remove(previous[j].path.c_str());
        }
        takeBackFolders();
        return false;
    }
    return true;
}

bool writePng(const std::string& path, const Picture& picture, std::string& error) {
    const std::vector<uint8_t> png = encodePng(picture);
    if (png.empty()) {
        error = "cannot encode " + path + " as PNG";
        return false;
    }
    return writeFileAtomically(path, png, error);
}

}  // namespace kuvhost
