/*
 * Writes versions as text but compares them as numbers: a lookup walks all the defaults, picks the
 * keys under the prefix and parses their values, so the version comes from the value and not from
 * the key.
 */
#include "Classes/UI/More/About/WhatsNewVersionStore.h"

#include <charconv>

#include "platform/foundation/UserDefaults.h"

std::string WhatsNewVersionStore::Version::text() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

bool WhatsNewVersionStore::Version::parse(const std::string& text, Version* out) {
  int parts[3] = {0, 0, 0};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3 && p < end; ++i) {
    auto [next, ec] = std::from_chars(p, end, parts[i]);
    if (ec != std::errc() || parts[i] < 0) return false;
    p = next;
    if (p < end && *p != '.') return false;
    if (p < end) ++p;
  }
  if (p != end || text.empty()) return false;
  *out = Version{parts[0], parts[1], parts[2]};
  return true;
}

bool WhatsNewVersionStore::hasPresented(const Version& version) {
  const std::string prefix = std::string(kKeyPrefix) + ".";
  for (const auto& [key, value] : UserDefaults::standardUserDefaults().dictionaryRepresentation()) {
    // Values that are not strings are skipped, as are texts that do not parse.
    if (key.compare(0, prefix.size(), prefix) != 0 || !value.isString()) continue;
    Version stored;
    if (Version::parse(value.asString(), &stored) && stored == version) return true;
  }
  return false;
}

void WhatsNewVersionStore::save(const Version& version) {
  UserDefaults& defaults = UserDefaults::standardUserDefaults();
  defaults.setObject(Value(version.text()), std::string(kKeyPrefix) + "." + version.text());
  defaults.synchronize();
}
