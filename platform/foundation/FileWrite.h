#pragma once
// Whole-file replacement with plain system calls (no C++ file stream, for the reason FileRead.h
// gives).
#include <string>

namespace filewrite {

// Writes `text` to a temporary file beside `path` (named after this process, so two processes
// writing at once never share one) and renames it over `path`: a reader in any process sees the
// old or the new text, never half of one. The parent folders are made when missing. False, with
// the old file left as it was, when anything fails.
bool replaceFile(const std::string& path, const std::string& text);

}  // namespace filewrite
