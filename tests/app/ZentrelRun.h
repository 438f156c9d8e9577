// Runs the real `zentrel` binary on a home with a script on its standard input, and reads its
// transcript back command by command (the shell echoes each piped command as "> command").
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/BinaryRun.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ZentrelTest.h"

struct ZentrelRun {
  int status = -1;
  std::string out;

  // What the shell printed before the first command (the first screen).
  std::string start() const {
    size_t first = out.rfind("> ", 0) == 0 ? 0 : out.find("\n> ");
    return out.substr(0, first == std::string::npos ? std::string::npos : first + (first ? 1 : 0));
  }
  // What the shell answered to the n-th occurrence (from 1) of `command`; empty when it never ran.
  std::string after(const std::string& command, int occurrence = 1) const {
    const std::string mark = "> " + command + "\n";
    size_t pos = 0;
    int seen = 0;
    while (true) {
      size_t hit = out.find(mark, pos);
      if (hit == std::string::npos) return "";
      if (hit == 0 || out[hit - 1] == '\n') {
        if (++seen == occurrence) {
          size_t begin = hit + mark.size();
          size_t end = out.find("\n> ", begin - 1);
          return out.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
        }
      }
      pos = hit + 1;
    }
  }
};

// Runs a shell command line and reads what it prints on standard output.
inline ZentrelRun runCommand(const std::string& command) {
  BinaryRun shell = runShell(command);
  ZentrelRun run;
  run.status = shell.status;
  run.out = std::move(shell.out);
  return run;
}

// `env` holds NAME=value words for the run (for example "ZENTREL_SCREEN=pad"); values are taken
// as written, unquoted, and are quoted for the shell here.
inline ZentrelRun runZentrel(const std::string& home, const std::string& script,
                             const std::string& args = "", const std::string& env = "") {
  std::vector<std::pair<std::string, std::string>> variables;
  std::istringstream words(env);
  for (std::string word; words >> word;)
    if (size_t eq = word.find('='); eq != std::string::npos)
      variables.emplace_back(word.substr(0, eq), word.substr(eq + 1));
  BinaryRun binary = runBinary(home, "app/zentrel", args, script, variables);
  ZentrelRun run;
  run.status = binary.status;
  run.out = std::move(binary.out);
  return run;
}
