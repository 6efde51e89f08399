// File names as the host carries them: UTF-8 text on both targets. Windows wants them wide,
// so every file operation goes through these rather than the narrow (ANSI) calls.
#pragma once

#include <filesystem>
#include <string>

namespace kuvhost {

std::filesystem::path pathOf(const std::string& utf8);
std::string utf8Of(const std::filesystem::path& path);

#if defined(_WIN32)
std::wstring wideOf(const std::string& utf8);
std::string utf8OfWide(const std::wstring& wide);
#endif

}  // namespace kuvhost
