// What each named theme sets on top of its class's palette: the changes of the light flat
// variants and of the black flat theme, and the older themes, whose values (including the
// secondary colours chosen for this application) stand in one table in ThemePalettes.cpp.
// Called by the theme factories only. Main thread only.
#pragma once
#include <string>

class ApplicationTheme;

class ThemePalettes {
 public:
  // On a flat light theme ("Default iOS 7").
  static void applyBlueFlat(ApplicationTheme& theme);
  static void applyWhiteFlat(ApplicationTheme& theme);
  static void applyBlackFlat(ApplicationTheme& theme);
  // On a new older theme: the palette of the internal name ("Default", "iPhone Black",
  // "Blue Sea", "White", "Dark tweetbot", "iPhone Blue" or "Pocket"); false for any other name.
  static bool applyOlder(ApplicationTheme& theme, const std::string& name);
};
