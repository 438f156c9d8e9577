/*
 * Answers the version and name from values compiled in; the build may define the two version
 * macros itself, and the fallbacks here apply only when it does not.
 */
#include "platform/services/Bundle.h"

#ifndef ZENTREL_BUILD_VERSION
#define ZENTREL_BUILD_VERSION "1"
#endif
#ifndef ZENTREL_SHORT_VERSION
#define ZENTREL_SHORT_VERSION "1.0"
#endif

Value Bundle::infoDictionary() {
  return Value(Value::Dictionary{{"CFBundleVersion", Value(ZENTREL_BUILD_VERSION)},
                                 {"CFBundleShortVersionString", Value(ZENTREL_SHORT_VERSION)},
                                 {"CFBundleDisplayName", Value(displayName())}});
}

std::string Bundle::buildVersion() { return ZENTREL_BUILD_VERSION; }

std::string Bundle::displayName() { return "Zentrel"; }
