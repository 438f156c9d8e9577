// Snapping of view frames to whole points, so that icons and labels never sit on half points.
#pragma once
#include <cmath>

#include "platform/graphics/Geometry.h"

// The smallest rectangle with whole-point edges that contains `r`.
inline ui::Rect rectIntegral(ui::Rect r) {
  double x0 = std::floor(r.minX()), y0 = std::floor(r.minY());
  double x1 = std::ceil(r.maxX()), y1 = std::ceil(r.maxY());
  return ui::Rect(x0, y0, x1 - x0, y1 - y0);
}
