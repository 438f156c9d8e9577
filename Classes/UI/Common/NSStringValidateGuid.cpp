#include "Classes/UI/Common/NSStringValidateGuid.h"

#include <regex>

bool isGuid(const std::string& s) {
  if (s.size() < 20) return false;
  // Made once; a function-local static is safe to initialise from any thread.
  static const std::regex kGuid(
      R"(^(\{){0,1}[0-9a-fA-F]{8}\-[0-9a-fA-F]{4}\-[0-9a-fA-F]{4}\-[0-9a-fA-F]{4}\-[0-9a-fA-F]{12}(\}){0,1}$)",
      std::regex::icase | std::regex::ECMAScript);
  return std::regex_search(s, kGuid);
}
