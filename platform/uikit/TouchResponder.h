// A view that reads a person's touches itself, beside the standard controls: a chart that marks
// the point under a tap, a calendar that answers a double tap, a crop frame that follows a drag
// or a pinch. The touch path calls these with points in the view's own coordinates; each answers
// whether it took the touch (a view that does not passes it to the view around it). A view
// mixes this in next to its View base. Main thread only.
#pragma once
#include <string>

#include "platform/graphics/Geometry.h"

namespace ui {

class TouchResponder {
 public:
  virtual ~TouchResponder() = default;
  // One finger tapped once, or twice in quick succession.
  virtual bool tapped(Point) { return false; }
  virtual bool doubleTapped(Point) { return false; }
  // A finger went down at a point and then moved far enough to be a drag: whether this view
  // follows it. If it does, each move and the lift come here.
  virtual bool dragBegan(Point) { return false; }
  virtual void dragMoved(Point /*previous*/, Point /*location*/) {}
  virtual void dragEnded(Point) {}
  // A scroll wheel over a point: `dy` points of content move up (positive shows what lies
  // further down); whether this view took it.
  virtual bool scrolled(Point, double /*dy*/) { return false; }
  // Two fingers pinched around a point by a factor (above 1: apart).
  virtual bool pinched(Point, double /*scale*/) { return false; }

  // Whether a touch at a point outside the view's bounds (its own coordinates) still lands on
  // it: a view whose subviews stand partly past its edges takes touches on those parts.
  virtual bool takesTouchOutsideBounds(Point) const { return false; }

  // What the screen's text calls this surface ("chart"); empty: it is not listed on its own.
  virtual std::string touchName() const { return ""; }
  // What it shows that a touch changed (the marker's text), for the screen's text.
  virtual std::string touchState() const { return ""; }
};

}  // namespace ui
