// Runs one of the shipped executables (path relative to the build tree, e.g. "app/zentrel") as a
// separate process on a home, with a script on standard input, and collects what it printed on
// standard output and standard error and its exit status. Test thread only.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct BinaryRun {
  int status = -1;
  std::string out, err;
};

// `text` quoted for the shell, as one word.
std::string quoted(const std::string& text);
// A whole file's bytes; empty when it cannot be read.
std::string slurp(const std::string& path);

// Runs a shell command line; `out` is its standard output (standard error is left alone).
BinaryRun runShell(const std::string& command);

// `args` is shell text (quote names with spaces); `environment` adds NAME=value pairs.
BinaryRun runBinary(const std::string& home, const std::string& relativePath,
                    const std::string& args, const std::string& input = "",
                    const std::vector<std::pair<std::string, std::string>>& environment = {});

// Every line of the rolling log files in `folder`, oldest file first.
std::vector<std::string> logLines(const std::string& folder);
