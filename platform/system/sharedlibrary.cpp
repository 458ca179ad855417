// dlopen wrapper.
#include "platform/system/sharedlibrary.h"

#include <dlfcn.h>

namespace pl {

// Keeps at most one library open, since Open closes the previous one first and so invalidates its
// symbols.
SharedLibrary::~SharedLibrary() { Close(); }

bool SharedLibrary::Open(const std::string& path) {
  Close();
  // RTLD_NOW makes an unresolved function fail here, not at its first call.
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* message = ::dlerror();
    error_ = message ? message : "cannot load " + path;
    return false;
  }
  error_.clear();
  return true;
}

void SharedLibrary::Close() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
}

void* SharedLibrary::Symbol(const std::string& name) const {
  return handle_ ? ::dlsym(handle_, name.c_str()) : nullptr;
}

}  // namespace pl
