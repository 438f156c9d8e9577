// The application bundle's information dictionary: the keys the system's own code reads about
// itself ("CFBundleVersion", the build version; "CFBundleShortVersionString", the marketing
// version). Values are fixed at build time. Thread-safe.
#pragma once
#include <string>

#include "platform/foundation/Value.h"

class Bundle {
 public:
  static Value infoDictionary();
  // The build version ("CFBundleVersion").
  static std::string buildVersion();
};
