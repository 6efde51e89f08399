#include "host/picture_io.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "host/file_names.h"

// Debian's stb headers carry their implementation; this is the one unit that compiles it.
// Files are read and written here, so stb needs no stdio of its own. Only its PNG reader is
// compiled: the others are unsafe on damaged files, and PNG is lossless, so both builds read
// the same pixels.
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
#define STBI_ONLY_PNG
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

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// stb takes the file's length as an int.
constexpr uint64_t kLargestPng = INT_MAX;

bool refuse(const std::string& path, const std::string& why, std::string& error) {
    error = "cannot read picture " + path + ": " + why;
    return false;
}

// Reads a PNG file whole: the signature first, so that no other file is read beyond it, then
// the rest, up to the largest length stb takes.
bool readPngFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    const fs::path name = pathOf(path);
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    bytes.assign(sizeof kPngSignature, 0);
    file.read(reinterpret_cast<char*>(bytes.data()), sizeof kPngSignature);
    if (file.gcount() != sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0)
        return refuse(path, "not a PNG file", error);
    const std::string tooLarge = "larger than " + std::to_string(kLargestPng) + " bytes";
    std::error_code status;
    if (fs::is_regular_file(name, status)) {
        const uintmax_t size = fs::file_size(name, status);
        if (!status && size > kLargestPng) return refuse(path, tooLarge, error);
    }
    // A pipe or a device has no size to look at first.
    char buffer[65536];
    while (file.read(buffer, sizeof buffer), file.gcount() > 0) {
        if (bytes.size() + static_cast<uint64_t>(file.gcount()) > kLargestPng)
            return refuse(path, tooLarge, error);
        bytes.insert(bytes.end(), buffer, buffer + file.gcount());
    }
    if (file.bad()) return refuse(path, "the file cannot be read", error);
    return true;
}

// stb follows each chunk's length as it stands: one that runs past the end of the file takes
// its reading pointer outside the file (in a 32-bit process around the address space), and
// one that claims gigabytes of data has them allocated first. So every chunk up to IEND must
// lie whole in the file.
bool chunksLieInFile(const std::vector<uint8_t>& png) {
    constexpr size_t kFrame = 12;   // length, type and CRC
    for (size_t at = sizeof kPngSignature; png.size() - at >= kFrame;) {
        const uint32_t length = uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (length > png.size() - at - kFrame) return false;
        if (std::memcmp(&png[at + 4], "IEND", 4) == 0) return true;
        at += kFrame + length;
    }
    return false;
}

}  // namespace

bool readPicture(const std::string& path, Picture& picture, std::string& error) {
    // A folder opens as a file on Linux and only its reading fails, with no reason given.
    std::error_code status;
    if (fs::is_directory(pathOf(path), status)) {
        error = path + " is a folder, not a picture file";
        return false;
    }
    std::vector<uint8_t> bytes;
    try {
        if (!readPngFile(path, bytes, error)) return false;
    } catch (const std::bad_alloc&) {
        return refuse(path, "not enough memory", error);
    }
    if (!chunksLieInFile(bytes))
        return refuse(path, "damaged PNG: the file ends before its IEND chunk", error);
    // stb keeps the reason of an earlier failure, and some failures set none.
    stbi__g_failure_reason = nullptr;
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                         &height, &channels, 3);
    if (!rgb) {
        const char* reason = stbi_failure_reason();
        return refuse(path, reason ? reason : "damaged PNG", error);
    }
    if (width <= 0 || height <= 0) {
        stbi_image_free(rgb);
        error = "picture " + path + " has no pixels";
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.rgb.assign(rgb, rgb + static_cast<size_t>(width) * height * 3);
    stbi_image_free(rgb);
    return true;
}

// stb hands its output to appendBytes, which grows the vector passed as context. Rows are packed
// without padding, so rgb must hold width * height * 3 bytes.
std::vector<uint8_t> encodePng(const Picture& picture) {
    std::vector<uint8_t> png;
    stbi_write_png_to_func(appendBytes, &png, picture.width, picture.height, 3,
                           picture.rgb.data(), picture.width * 3);
    return png;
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
