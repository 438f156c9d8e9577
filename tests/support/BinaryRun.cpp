/*
 * Runs programs through the shell and gathers their results for the tests. runBinary() puts the
 * input in a temporary folder, builds a quoted command line with redirections and hands it to
 * runShell(), which reads standard output through a pipe. Standard error goes to a file that is
 * read back before the folder is removed. logLines() works apart from this, on a folder of log
 * files.
 */
#include "tests/support/BinaryRun.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/support/TestPaths.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

std::string quoted(const std::string& text) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the word, adds an escaped quote
  // and opens it again: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

BinaryRun runShell(const std::string& command) {
  BinaryRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  // -1 stands both for an abnormal end and for a pipe that could not be opened.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

BinaryRun runBinary(const std::string& home, const std::string& relativePath,
                    const std::string& args, const std::string& input,
                    const std::vector<std::pair<std::string, std::string>>& environment) {
  TempDir dir;
  const std::string inputPath = dir.path() + "/input.txt";
  const std::string errPath = dir.path() + "/stderr.txt";
  // The unnamed stream is closed at the end of this statement, so the input is on disk before the
  // command starts.
  std::ofstream(inputPath) << input;
  std::string command = "env ZENTREL_HOME=" + quoted(home);
  for (const auto& [name, value] : environment) command += " " + name + "=" + quoted(value);
  command += " " + quoted(testpaths::binaryDir() + "/" + relativePath) + " " + args + " < " +
             quoted(inputPath) + " 2> " + quoted(errPath);
  BinaryRun run = runShell(command);
  run.err = slurp(errPath);
  return run;
}

std::vector<std::string> logLines(const std::string& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code, a missing folder gives no lines instead of an exception.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".log") files.push_back(entry.path());
  // Directory order is unspecified; sorting by path fixes it.
  std::sort(files.begin(), files.end());
  std::vector<std::string> lines;
  for (const auto& file : files) {
    std::istringstream in(slurp(file.string()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  return lines;
}
