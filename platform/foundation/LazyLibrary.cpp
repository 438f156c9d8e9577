/*
 * Opens a list of shared libraries at the first request for it, keeps the handles for the life of
 * the process, and searches them in list order for the requested name.
 */
#include "platform/foundation/LazyLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace lazylib {
namespace {

[[noreturn]] void fail(const char* what, const char* name, const char* detail) {
  std::fprintf(stderr, "zentrel: cannot load %s %s: %s\n", what, name, detail ? detail : "");
  std::abort();
}

}  // namespace

void* symbol(const char* const* libraries, const char* name) {
  static std::mutex mutex;
  // Keyed by the address of the list, not by its contents, so two arrays holding equal names are
  // opened separately.
  static std::map<const char* const*, std::vector<void*>> opened;
  std::lock_guard lock(mutex);
  auto& handles = opened[libraries];
  if (handles.empty()) {
    for (const char* const* soname = libraries; *soname; ++soname) {
      void* handle = dlopen(*soname, RTLD_NOW | RTLD_GLOBAL);
      if (!handle) fail("library", *soname, dlerror());
      handles.push_back(handle);
    }
  }
  for (void* handle : handles) {
    if (void* address = dlsym(handle, name)) return address;
  }
  fail("function", name, dlerror());
}

}  // namespace lazylib
