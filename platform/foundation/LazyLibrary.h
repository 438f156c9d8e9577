#pragma once
// Calls into a C library that is opened on the first call rather than at process start.
//
// The drawing stack (Cairo, Pango, fontconfig, FreeType) and the HTTP client pull in some sixty
// shared libraries between them; linking them would make every start of every executable map and
// relocate all of them, although most runs never draw a pixel or open a connection. A source file
// that uses such a library includes its headers first, then defines each function it calls as
//
//   #define cairo_create ZENTREL_LAZY(kDrawingLibraries, cairo_create)
//
// so the call site resolves the symbol once (thread-safe) and calls through the pointer, with the
// function's own declared type. The executable then records no dependency on the library.

namespace lazylib {

// `libraries` is a null-terminated list of sonames, opened together on first use. Returns the
// address of `name` in the first of them that has it; a missing library or symbol ends the
// process with a message, as a missing shared library at start would.
void* symbol(const char* const* libraries, const char* name);

}  // namespace lazylib

#define ZENTREL_LAZY(libraries, name)                                                           \
  ([]() noexcept {                                                                              \
    static const auto resolved = reinterpret_cast<decltype(&::name)>(                           \
        ::lazylib::symbol(libraries, #name));                                                   \
    return resolved;                                                                            \
  }())
