// An executable of the build run on a home and fed its standard input while it runs, so that a
// test can act from another process between two commands; what it printed is read from files.
// Test thread only.
#pragma once
#include <cstdio>
#include <string>

#include "tests/support/ZentrelTest.h"

class Feeder {
 public:
  // `binary` is relative to the build tree, e.g. "app/zentrel".
  Feeder(const std::string& home, const std::string& binary, const std::string& args = "");
  ~Feeder();
  Feeder(const Feeder&) = delete;
  Feeder& operator=(const Feeder&) = delete;

  void send(const std::string& lines);
  // Waits (up to a minute: a loaded machine waits out busy timeouts slowly) until the output holds `text` `occurrences` times: the process
  // has read and answered up to there.
  bool waitFor(const std::string& text, int occurrences = 1);
  // Closes the input and answers the exit status.
  int finish();
  std::string out() const;
  std::string err() const;

 private:
  TempDir dir_;
  std::string out_, err_;
  FILE* pipe_ = nullptr;
  int status_ = -1;
};
