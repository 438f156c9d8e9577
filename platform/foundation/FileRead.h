#pragma once
// Whole-file reads with plain system calls. A C++ file stream would make the first read of a
// process build the standard library's locale (about half a millisecond), which the short-lived
// extension programs otherwise never need.
#include <string>

namespace fileread {

// Appends what is left to read from `fd` to `out`, with room made for `expected` bytes (the size
// the caller's stat gave, 0 when unknown); false on a read error (errno tells which). The
// descriptor stays open.
bool readAll(int fd, std::string* out, size_t expected = 0);

// The whole file at `path` into `out` (replacing it); false when it cannot be opened or read.
bool readFile(const std::string& path, std::string* out);

}  // namespace fileread
