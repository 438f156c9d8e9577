// Case changes of display texts in the current language (the empty-list title is shown upper-case,
// day headers capitalised word by word). Any thread.
#pragma once
#include <string>

class HistoryText {
 public:
  static std::string upperCased(const std::string& text);
  // The first letter of every word upper-case, the others lower-case.
  static std::string capitalized(const std::string& text);
};
