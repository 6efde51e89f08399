/*
 * Converts file names between UTF-8 text and the platform's path type. On Windows the path
 * functions go through the wide-string pair; on Linux the bytes are handed over unchanged.
 */
#include "host/file_names.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace kuvhost {

#if defined(_WIN32)
std::wstring wideOf(const std::string& utf8) {
    // The system call fails on a length of zero, so empty text is answered here.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // Without a buffer the call returns the length needed; as the size is given explicitly, no
    // terminator is counted, and the string comes out exact.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string utf8OfWide(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::filesystem::path pathOf(const std::string& utf8) { return std::filesystem::path(wideOf(utf8)); }
std::string utf8Of(const std::filesystem::path& path) { return utf8OfWide(path.wstring()); }
#else
// A Linux name is bytes; they pass as they are, whatever their encoding.
std::filesystem::path pathOf(const std::string& utf8) { return std::filesystem::path(utf8); }
std::string utf8Of(const std::filesystem::path& path) { return path.string(); }
#endif

}  // namespace kuvhost
