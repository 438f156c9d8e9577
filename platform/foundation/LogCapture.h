// The lines a capture logger received (see Log::addCaptureLogger), for tests. Thread-safe.
#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class LogCapture {
 public:
  void append(std::string line);
  std::vector<std::string> lines() const;
  // Whether any line contains `text`.
  bool contains(std::string_view text) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};
