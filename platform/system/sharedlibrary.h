// Shared libraries opened at run time, with functions looked up by name. The
// library stays loaded while the object lives.
#pragma once

#include <string>

namespace pl {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  ~SharedLibrary();

  bool Open(const std::string& path);     // a path, or a name the loader searches
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  void* Symbol(const std::string& name) const;     // nullptr when missing
  template <typename FunctionPointer>
  FunctionPointer Lookup(const std::string& name) const {
    return reinterpret_cast<FunctionPointer>(Symbol(name));
  }
  const std::string& Error() const { return error_; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace pl
