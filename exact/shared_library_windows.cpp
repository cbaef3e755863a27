/*
 * Loads DLLs and finds their functions through the Win32 loader, turning a failed load's error
 * code into readable text. The handle from a load is what the symbol lookup takes, and nothing
 * here frees it.
 */
#include "exact/shared_library.h"

#include <windows.h>

#include <filesystem>

namespace exact::codecs {
namespace {

// The system's text for a loader error, as UTF-8 without the trailing line break.
std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the message and stores its address in text, hence
  // the cast; LocalFree releases it below.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (length > 0 && text) {
    const std::u8string utf8 = std::filesystem::path(std::wstring(text, length)).u8string();
    message.assign(utf8.begin(), utf8.end());
  }
  if (text) ::LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  // A code without system text still yields a reason, such as "error 126".
  if (message.empty()) message = "error " + std::to_string(error);
  return message;
}

}  // namespace

void* LoadSharedLibrary(const char* fileName, std::string& reason) {
  const std::wstring name = std::filesystem::path(fileName).native();
  HMODULE library = ::LoadLibraryExW(
      name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  // The error code is read at once, before another call can replace it.
  if (!library) reason = SystemMessage(::GetLastError());
  return reinterpret_cast<void*>(library);
}

void* SharedLibrarySymbol(void* library, const char* symbol) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), symbol));
}

}  // namespace exact::codecs
