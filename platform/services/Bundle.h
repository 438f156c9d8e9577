// The application bundle's information dictionary: the keys the system's own code reads about
// itself ("CFBundleVersion", the build version; "CFBundleShortVersionString", the marketing
// version; "CFBundleDisplayName", the name under the icon). Values are fixed at build time. Thread-safe.
#pragma once
#include <string>

#include "platform/foundation/Value.h"

class Bundle {
 public:
  static Value infoDictionary();
  // The build version ("CFBundleVersion").
  static std::string buildVersion();
  // The name the device shows for the application ("CFBundleDisplayName").
  static std::string displayName();
};
