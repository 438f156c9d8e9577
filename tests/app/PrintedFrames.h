// The views of the shell's `frames` answer, one a line: "Label 250,96 77x20 "00:30:00"" (kind,
// x,y in screen points, width x height, and the text a view shows; a label drawn cut or shrunk
// adds how it was shown, which is not part of its text).
#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <vector>

struct Placed {
  std::string kind, text;
  double x = 0, y = 0, width = 0, height = 0;
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
};

inline std::vector<Placed> parseFrames(const std::string& printed) {
  static const std::regex line(
      R"(^\s*(\w+) (-?[\d.]+),(-?[\d.]+) ([\d.]+)x([\d.]+)(?: \"(.*?)\")?(?: shown \".*)?$)");
  std::vector<Placed> out;
  std::istringstream in(printed);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    out.push_back({m[1], m[6], std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])});
  }
  return out;
}
