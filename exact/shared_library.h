// Loading a shared library and finding a function in it: dlopen on POSIX, LoadLibraryExW
// on Windows, where only the program's own folder and System32 are searched, so that no
// DLL of the same name in the current folder or on PATH is picked up.
#pragma once

#include <string>

namespace exact::codecs {

// The library's handle, kept for the life of the process; nullptr, with the loader's
// reason in reason (without the file name), when it cannot be loaded.
void* LoadSharedLibrary(const char* fileName, std::string& reason);
// The address of symbol in the library, or nullptr.
void* SharedLibrarySymbol(void* library, const char* symbol);

}  // namespace exact::codecs
