// The base of every on-screen object: a rectangle in its superview (frame), its own coordinate
// space (bounds), subviews it owns, visibility, opacity, background and the few layer properties
// the screens set (corner radius, border). Layout runs through layoutSubviews when asked for;
// drawing renders the view and its subviews into a Canvas. Main thread only.
// A view owns its subviews (Ref); its superview is a plain back pointer, cleared on removal.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace ui {

class Canvas;

// The autoresizing bits (the platform's values).
enum Autoresizing : int {
  kAutoresizingNone = 0,
  kAutoresizingFlexibleLeftMargin = 1 << 0,
  kAutoresizingFlexibleWidth = 1 << 1,
  kAutoresizingFlexibleRightMargin = 1 << 2,
  kAutoresizingFlexibleTopMargin = 1 << 3,
  kAutoresizingFlexibleHeight = 1 << 4,
  kAutoresizingFlexibleBottomMargin = 1 << 5,
  kAutoresizingFlexibleSize = kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight,
};

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Left, Right };

class View : public std::enable_shared_from_this<View> {
 public:
  View() = default;
  explicit View(Rect frame) : frame_(frame) {}
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The class name, for dumps and "exactly this class" checks.
  virtual std::string kind() const { return "View"; }

  Rect frame() const { return frame_; }
  void setFrame(Rect frame);
  Rect bounds() const { return Rect(Point{}, frame_.size); }
  // Keeps the centre, as the platform does.
  void setBounds(Rect bounds);
  Point center() const { return Point{frame_.midX(), frame_.midY()}; }
  void setCenter(Point c);
  // A rectangle of this view's bounds in `to`'s coordinates; with no `to`, on the screen (the
  // top of the chain of superviews stands at its frame's origin). Scrolled superviews count.
  Rect convertRect(Rect rect, const View* to = nullptr) const;

  bool hidden = false;
  double alpha = 1.0;
  std::optional<Color> backgroundColor;
  std::optional<Color> tintColor;
  int tag = 0;
  std::string accessibilityLabel;
  // Read out as one element: its label, then the texts inside it.
  bool shouldGroupAccessibilityChildren = false;
  bool opaque = false;
  bool clipsToBounds = false;
  bool userInteractionEnabled = true;
  // How the view follows a change of its superview's size (the Autoresizing bits below); applied
  // when the superview's frame or bounds change size and autoresizesSubviews is on.
  int autoresizingMask = 0;
  bool autoresizesSubviews = true;
  ContentMode contentMode = ContentMode::ScaleToFill;
  double contentScaleFactor = 0;  // 0: the main screen's scale
  // Layer properties.
  double cornerRadius = 0;
  double borderWidth = 0;
  std::optional<Color> borderColor;
  bool masksToBounds = false;

  // The tint in effect: the view's own or the nearest ancestor's.
  std::optional<Color> effectiveTintColor() const;

  const std::vector<Ref<View>>& subviews() const { return subviews_; }
  View* superview() const { return superview_; }
  void addSubview(const Ref<View>& view);
  void insertSubview(const Ref<View>& view, size_t index);
  void removeFromSuperview();
  void removeAllSubviews();
  void bringSubviewToFront(const Ref<View>& view);
  // Depth-first search of the view and its descendants.
  Ref<View> viewWithTag(int tag);
  bool isDescendantOf(const View* other) const;
  // Hidden itself or through an ancestor.
  bool isHiddenInHierarchy() const;

  void setNeedsLayout() { needsLayout_ = true; }
  void layoutIfNeeded();  // runs layoutSubviews here and below when needed
  virtual void layoutSubviews() {}
  void setNeedsDisplay() {}

  virtual Size sizeThatFits(Size) const { return frame_.size; }
  void sizeToFit();

  // Draws the view's own content in its bounds coordinates (background, border and subviews are
  // drawn around it by render).
  virtual void drawRect(Canvas& canvas, Rect rect);
  // Renders the view, then its visible subviews, into a canvas whose origin is the view's origin.
  void render(Canvas& canvas);
  // What drawRect paints over the views under this one on purpose, in bounds coordinates (a
  // hint's dimming): a layout check takes what lies under it as out of sight, not as low contrast.
  virtual std::vector<Rect> dimmedRects() const { return {}; }

  // Hooks a container uses to learn of added or removed subviews.
  virtual void didAddSubview(View&) {}
  virtual void willRemoveSubview(View&) {}

 protected:
  Ref<View> self() { return shared_from_this(); }

 private:
  // Moves and sizes the subviews by their masks after this view's size went from `old`.
  void resizeSubviews(Size old);
  Rect frame_;
  std::vector<Ref<View>> subviews_;
  View* superview_ = nullptr;
  bool needsLayout_ = true;
};

}  // namespace ui
