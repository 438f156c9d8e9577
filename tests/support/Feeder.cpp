/*
 * Drives a running program step by step. Lines go in through a pipe, while both outputs go to
 * files in a temporary folder, so they can be read as the program runs. A test sends, waits for
 * text to appear, and finally calls finish(), which ends the input and yields the exit status.
 */
#include "tests/support/Feeder.h"

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/TestPaths.h"

namespace {
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  // Advancing by one character counts overlapping matches too: "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}
}  // namespace

Feeder::Feeder(const std::string& home, const std::string& binary, const std::string& args)
    : out_(dir_.path() + "/out.txt"), err_(dir_.path() + "/err.txt") {
  const std::string command = "ZENTREL_HOME='" + home + "' '" + testpaths::binaryDir() + "/" +
                              binary + "' " + args + " > '" + out_ + "' 2> '" + err_ + "'";
  pipe_ = popen(command.c_str(), "w");
}

Feeder::~Feeder() { finish(); }

void Feeder::send(const std::string& lines) {
  if (!pipe_) return;
  std::fputs(lines.c_str(), pipe_);
  std::fflush(pipe_);
}

bool Feeder::waitFor(const std::string& text, int occurrences) {
  // 1200 rounds of 50 ms give up after about a minute.
  for (int i = 0; i < 1200; ++i) {
    if (count(out(), text) >= occurrences) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int Feeder::finish() {
  // pclose() ends the input and waits for the program. Clearing the pipe lets the destructor call
  // this again without harm.
  if (pipe_) {
    const int status = pclose(pipe_);
    pipe_ = nullptr;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return status_;
}

std::string Feeder::out() const { return slurp(out_); }
std::string Feeder::err() const { return slurp(err_); }
