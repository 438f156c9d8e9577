/*
 * Keeps captured lines in arrival order behind one mutex; readers get a copy or a yes/no answer,
 * so nobody holds a reference into the vector while another thread appends.
 */
#include "platform/foundation/LogCapture.h"

#include <algorithm>

void LogCapture::append(std::string line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}
