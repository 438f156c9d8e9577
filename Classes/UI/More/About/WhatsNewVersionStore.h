// The versions whose what's-new sheet was already shown, kept in the standard user defaults: one
// key per version, "<prefix>.<version>", holding the version text. A version counts as shown when
// an entry with an equal major, minor and patch exists. Main thread only.
#pragma once
#include <string>

class WhatsNewVersionStore {
 public:
  static constexpr const char* kKeyPrefix = "whatsnew.presented";

  struct Version {
    int major = 0, minor = 0, patch = 0;
    bool operator==(const Version&) const = default;
    std::string text() const;
    // "1.16.45"; a missing part counts as 0; nothing when the text is not a version.
    static bool parse(const std::string& text, Version* out);
  };

  static bool hasPresented(const Version& version);
  static void save(const Version& version);
};
