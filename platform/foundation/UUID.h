// Random (version 4) UUIDs in their text form: 36 characters, upper-case hexadecimal in groups of
// 8-4-4-4-12 separated by hyphens. Thread-safe.
#pragma once
#include <string>

class UUID {
 public:
  static std::string UUIDString();
};
