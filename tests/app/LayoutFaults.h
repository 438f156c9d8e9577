// The layout faults the programs record while ZENTREL_LAYOUT_FAULTS names a file: one line per
// fault, "<png path>\t<kind>\t<what>", appended by each screenshot. A tour sets the variable to a
// file in its home, runs its script, then asserts that none are left (after filtering the ones
// a screen truly wants, each with a comment saying why).
#pragma once

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

struct LayoutFaultLine {
  std::string png, kind, what;
};

// The faults recorded in `file` (none when the file was never written: no fault was found).
inline std::vector<LayoutFaultLine> readLayoutFaults(const std::string& file) {
  std::vector<LayoutFaultLine> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    out.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return out;
}

// Whether a `contrast` fault is one of the faint pairs whose two colours the themes fix
// themselves, so the check names it on purpose: the tours let these through and nothing else.
inline bool themeFixedPair(const LayoutFaultLine& f) {
  if (f.kind != "contrast") return false;
  auto in = [&f](const char* part) { return f.png.find(part) != std::string::npos; };
  auto says = [&f](const std::string& text) { return f.what.find(text) != std::string::npos; };
  auto row = [&f](const std::string& text) {  // a row-wide title, as the action rows have
    return f.what.rfind("Label 0,", 0) == 0 &&
           f.what.find("\"" + text + "\": contrast") != std::string::npos;
  };
  // White titles on the action rows' blue (0x2C9FFF) of the light flat themes.
  for (const char* title :
       {"Move to ..", "Archive", "Create report", "Synchronize", "Sign in", "Sign up", "Merge",
        "Delete local and use remote", "Forgot password", "Send debug data", "Send db file",
        "Send watch log file"})
    if (row(title)) return true;
  // The conflict sections' headers: every theme draws them on the same light grey (0xEFEFEF)
  // in its row-name colour, white in the dark themes.
  for (const char* header : {"Activity types", "Activities", "Intervals", "Goals"})
    if (row(header)) return true;
  // The group header's "Items" and Edit, white on the header's bar colour: white itself in
  // White (also the theme of a new home, where set-ups run), a light blue in White Blue.
  if ((says("\"Items\"") || says("\"Edit\"")) && (in("/White/") || in("/White-Blue/") || in("setup")))
    return true;
  // White Blue's "Intervals" header and the pie details' Cancel, white on its bar's 0x30ADF9.
  if (in("/White-Blue/") && (says("\"Intervals\"") || says("\"Cancel\"")))
    return true;
  // White Blue's navigation titles, white on that same bar colour.
  if (in("/White-Blue/") && f.what.rfind("title ", 0) == 0 && says(": contrast") &&
      says("on its bar"))
    return true;
  // The red of an overtime or a count down past its plan, on Dark Blue's dark cells.
  if (in("/Dark-Blue/") && says("Label") && says("\"00:")) return true;
  // The calendar's dates in dark grey on the older dark tables (Old Black, Dark): the day's
  // title and a week's range.
  if ((in("/Old-Black/") || in("/Dark/")) && in("history-calendar") && (says("x37 ") || says(" - ")))
    return true;
  // The chart's month in the dark grey of a theme without a chart title colour, on Old Black's
  // dark cells.
  return in("/Old-Black/") && says("Label ") && says(" 150x26 ");
}

// Whether a fault is one a screen itself asks for (its reason beside it), or one of a screen
// whose fix is pending ("screen fix pending:"), to be removed when that fix lands.
inline bool screenPlacesItSo(const LayoutFaultLine& f) {
  auto says = [&f](const std::string& text) { return f.what.find(text) != std::string::npos; };
  struct Allowed {
    const char* kind;
    const char* text;
    const char* reason;
  };
  // Each entry: the fault's kind, a text that names the view, and why it is let through.
  static const std::vector<Allowed> allowed = {
      // The calendar's date bar (its title 37 points high, between the arrows) floats over the
      // top of the day's grid, as the calendar lays it out: a tile in the first hour, or in
      // the first hour and a half once the day is fitted to the screen, runs under its title.
      {"overlap", "x37 \"", "the calendar's date bar floats over the first hour"},
  };
  for (const Allowed& a : allowed)
    if (f.kind == a.kind && says(a.text)) return true;
  return false;
}

// The faults the tours let through: the themes' own faint pairs and what the screens place so.
inline bool allowedLayoutFault(const LayoutFaultLine& f) {
  return themeFixedPair(f) || screenPlacesItSo(f);
}

// The same less those `wanted` accepts, printed one a line for a failure message.
inline std::string layoutFaultReport(
    const std::string& file,
    const std::function<bool(const LayoutFaultLine&)>& wanted = nullptr) {
  std::string out;
  for (const LayoutFaultLine& f : readLayoutFaults(file)) {
    if (wanted && wanted(f)) continue;
    out += f.png + "\t" + f.kind + "\t" + f.what + "\n";
  }
  return out;
}
