#include "host/picture_io.h"

#include <filesystem>

#include "host/file_names.h"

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

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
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

bool writePng(const std::string& path, const Picture& picture, std::string& error) {
    const std::vector<uint8_t> png = encodePng(picture);
    if (png.empty()) {
        error = "cannot encode " + path + " as PNG";
        return false;
    }
    return writeFileAtomically(path, png, error);
}

}  // namespace kuvhost
