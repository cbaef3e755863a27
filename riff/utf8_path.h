// File names as UTF-8 text, the one encoding this program's strings use: a path made from
// text or shown as text goes through here, never through path(std::string) or
// path.string(), which on Windows mean the ANSI code page and cannot spell every name.
// On POSIX both are the bytes as they are.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace riff {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace riff
