// The device home: every file the system touches lives below one folder, ZENTREL_HOME
// (default ~/.local/share/zentrel). Folders are created on first use, private to the user.
// Tests point it at a temporary folder with setRoot(). Thread-safe.
#pragma once
#include <string>

class Home {
 public:
  static constexpr const char* kAppGroup = "group.com.quillmoss.zentrel2";

  static std::string root();
  static void setRoot(const std::string& path);  // tests and tools; "" returns to the default
  static std::string documents();                // <root>/Documents
  static std::string library();                  // <root>/Library
  static std::string preferences();              // <root>/Library/Preferences
  static std::string tmp();                      // <root>/tmp
  static std::string keychain();                 // <root>/Keychain (0700)
  // The shared container of an app group (only kAppGroup exists); "" for an unknown group.
  static std::string containerForApplicationGroup(const std::string& group);
  static std::string appGroup() { return containerForApplicationGroup(kAppGroup); }
  // The read-only resources shipped with the program (images, string tables, templates):
  // ZENTREL_RESOURCES when set, else share/zentrel beside the executable's folder, which is the
  // install prefix's (bin/ and share/ side by side) or the build tree's (linked to the sources).
  // It never depends on the working folder.
  static std::string resources();
  // Creates the standard folders; returns false and fills *error on failure.
  static bool ensure(std::string* error = nullptr);
};
