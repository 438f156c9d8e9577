// Where the screen tours spend their time: every screen at each of the screens a person holds
// (the phones of the older shape, the six taller phones with a home indicator, the tablet both
// ways) in one theme, where faults of size and place show; and at the default phone once more in
// each other family of themes (an older theme with bar images, a dark one), where faults of colour
// show; the older theme on an island phone too, where its bars have no artwork of their own.
// Each tour names its own theme of each family, so that together the tours draw every theme.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

struct TourCase {
  const char* name;
  const char* screen;               // ZENTREL_SCREEN
  double width, height;             // the screen's size in points, as it is held
  bool landscape;                   // turn the tablet first
  std::vector<const char*> themes;  // display names, as the theme list shows them

  bool fiveTabs() const { return width > 320; }  // a phone 320 points wide has no Goals tab
  bool pad() const { return std::string(screen) == "pad"; }
};

inline void PrintTo(const TourCase& tour, std::ostream* os) { *os << tour.name; }

// The themes one tour draws: `everySize` at every screen, then `older` and `dark` at the default
// phone after it.
struct TourThemes {
  const char* everySize;
  const char* older;
  const char* dark;
};

inline std::vector<TourCase> tourMatrix(const TourThemes& themes) {
  return {
      {"SmallPhone", "320x568", 320, 568, false, {themes.everySize}},
      {"Phone", "375x667", 375, 667, false, {themes.everySize, themes.older, themes.dark}},
      {"TallPhone", "390x844", 390, 844, false, {themes.everySize}},
      {"LargeTallPhone", "414x896", 414, 896, false, {themes.everySize}},
      // The older theme first: what a tour does after its themes' walks runs in `everySize`,
      // as at the other sizes.
      {"IslandPhone", "393x852", 393, 852, false, {themes.older, themes.everySize}},
      {"LargestPhone", "428x926", 428, 926, false, {themes.everySize}},
      {"NotchedPhone", "375x812", 375, 812, false, {themes.everySize}},
      {"LargestIslandPhone", "430x932", 430, 932, false, {themes.everySize}},
      {"TabletPortrait", "pad", 768, 1024, false, {themes.everySize}},
      {"TabletLandscape", "pad", 1024, 768, true, {themes.everySize}},
  };
}

// The test name of a case: its size.
inline std::string tourCaseName(const ::testing::TestParamInfo<TourCase>& info) {
  return info.param.name;
}
