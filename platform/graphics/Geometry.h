// Plain geometry values in points: Point, Size, Rect and EdgeInsets. Value types, any thread.
#pragma once

namespace ui {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  // A rect keeps the size it is given: nothing clamps or reorders it, so negative widths can arise
  // and maxX() may lie left of minX().
  constexpr Rect() = default;
  constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  // Left and top edges count as inside, right and bottom do not, so rects sharing an edge never
  // both claim a point: Rect(0, 0, 10, 10) holds (0, 0) but not (10, 5).
  bool contains(Point p) const {
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  // Takes dx from both sides, so too large an inset turns the size negative: width 10 with dx 6
  // gives -2, which isEmpty() reports.
  Rect insetBy(double dx, double dy) const {
    return Rect(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
  }
  Rect offsetBy(double dx, double dy) const {
    return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
  }
  bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

// Each side moves by its own inset; negative insets grow the rect.
inline Rect insetRect(const Rect& r, const EdgeInsets& in) {
  return Rect(r.x() + in.left, r.y() + in.top, r.width() - in.left - in.right,
              r.height() - in.top - in.bottom);
}

}  // namespace ui
