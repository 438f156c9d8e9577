// Where the shell says a target is drawn: `where <target>` answers "x y width height" in
// screen points.
#pragma once

#include <sstream>
#include <string>

struct WhereFrame {
  double x = -1, y = -1, width = -1, height = -1;
  double maxX() const { return x + width; }
};
inline WhereFrame whereFrame(const std::string& answer) {
  WhereFrame f;
  std::istringstream(answer) >> f.x >> f.y >> f.width >> f.height;
  return f;
}
