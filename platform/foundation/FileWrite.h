#pragma once
// Whole-file replacement with plain system calls (no C++ file stream, for the reason FileRead.h
// gives).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace filewrite {

// Writes `text` to a temporary file beside `path` (named after this process, so two processes
// writing at once never share one) and renames it over `path`: a reader in any process sees the
// old or the new text, never half of one. The parent folders are made when missing. False, with
// the old file left as it was, when anything fails. The first write of a path in a process
// removes what killed writers left beside it first (removeLeftovers).
bool replaceFile(const std::string& path, const std::string& text);

// Removes the temporary files of `path` whose writer was killed before its rename, once per path
// and process (later calls do nothing): those named after a process that is gone. A temporary
// file of a process still running is a write under way and stays. Stores call it when they first
// read their file, so a start cleans up even when it writes nothing.
void removeLeftovers(const std::string& path);

// Removes the regular files in `folder` whose name carries the id of a process that no longer
// runs: `idIn` gives the part of a name that holds the id in decimal (none for other files).
// Files of this process, of a running one, or without a valid id stay.
void removeFilesOfGoneProcesses(
    const std::string& folder,
    const std::function<std::optional<std::string_view>(std::string_view name)>& idIn);

}  // namespace filewrite
