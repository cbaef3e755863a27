#include "exact/shared_library.h"

#include <dlfcn.h>

namespace exact::codecs {

void* LoadSharedLibrary(const char* fileName, std::string& reason) {
  void* library = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror() starts with the library's file name, or the path it was found at, which
    // the caller names itself.
    const char* text = ::dlerror();
    reason = text ? text : "";
    const std::size_t nameEnd = reason.find(": ");
    if (nameEnd != std::string::npos) {
      const std::string name = reason.substr(0, nameEnd);
      const std::string bare = fileName;
      if (name == bare || (name.size() > bare.size() && name.ends_with("/" + bare))) reason.erase(0, nameEnd + 2);
    }
  }
  return library;
}

void* SharedLibrarySymbol(void* library, const char* symbol) {
  void* address = ::dlsym(library, symbol);
  if (!address) ::dlerror();  // cleared: the caller reports the missing symbol itself
  return address;
}

}  // namespace exact::codecs
