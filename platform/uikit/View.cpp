#include "platform/uikit/View.h"

#include <algorithm>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/ScrollView.h"

namespace ui {

View::~View() {
  for (auto& v : subviews_) v->superview_ = nullptr;
}

void View::setFrame(Rect frame) {
  if (frame.size != frame_.size) needsLayout_ = true;
  frame_ = frame;
}

void View::setBounds(Rect bounds) {
  Point c = center();
  setFrame(
      Rect(c.x - bounds.width() / 2, c.y - bounds.height() / 2, bounds.width(), bounds.height()));
}

void View::setCenter(Point c) {
  frame_.origin = Point{c.x - frame_.size.width / 2, c.y - frame_.size.height / 2};
}

std::optional<Color> View::effectiveTintColor() const {
  for (const View* v = this; v; v = v->superview_) {
    if (v->tintColor) return v->tintColor;
  }
  return std::nullopt;
}

void View::addSubview(const Ref<View>& view) { insertSubview(view, subviews_.size()); }

void View::insertSubview(const Ref<View>& view, size_t index) {
  if (!view || view.get() == this) return;
  Ref<View> keep = view;  // removal from the old parent must not free it
  if (keep->superview_) keep->removeFromSuperview();
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), keep);
  keep->superview_ = this;
  needsLayout_ = true;
  didAddSubview(*keep);
}

void View::removeFromSuperview() {
  View* parent = superview_;
  if (!parent) return;
  Ref<View> keep = shared_from_this();
  parent->willRemoveSubview(*this);
  auto& list = parent->subviews_;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const Ref<View>& v) { return v.get() == this; }),
             list.end());
  superview_ = nullptr;
  parent->needsLayout_ = true;
  // The superview's reference goes at the end of the event: the view may be running an action.
  AutoreleasePool::autorelease(keep);
}

void View::removeAllSubviews() {
  while (!subviews_.empty()) subviews_.back()->removeFromSuperview();
}

void View::bringSubviewToFront(const Ref<View>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  Ref<View> keep = *it;
  subviews_.erase(it);
  subviews_.push_back(keep);
}

Ref<View> View::viewWithTag(int t) {
  if (tag == t) return shared_from_this();
  for (auto& v : subviews_) {
    if (auto found = v->viewWithTag(t)) return found;
  }
  return nullptr;
}

bool View::isDescendantOf(const View* other) const {
  for (const View* v = this; v; v = v->superview_) {
    if (v == other) return true;
  }
  return false;
}

bool View::isHiddenInHierarchy() const {
  for (const View* v = this; v; v = v->superview_) {
    if (v->hidden) return true;
  }
  return false;
}

void View::layoutIfNeeded() {
  if (needsLayout_) {
    needsLayout_ = false;
    layoutSubviews();
  }
  // Copy: layout may change the list.
  std::vector<Ref<View>> children = subviews_;
  for (auto& v : children) v->layoutIfNeeded();
}

void View::sizeToFit() {
  Size s = sizeThatFits(frame_.size);
  setFrame(Rect(frame_.origin, s));
}

void View::drawRect(Canvas&, Rect) {}

void View::render(Canvas& canvas) {
  if (hidden || alpha <= 0) return;
  canvas.save();
  if (alpha < 1) {
    canvas.setAlpha(alpha);
    canvas.beginTransparencyLayer();
    canvas.setAlpha(1);
  }
  Rect b = bounds();
  bool rounded = cornerRadius > 0;
  // A scrolled view shows its content moved by the offset and cut at its bounds.
  auto* scroll = dynamic_cast<const ScrollView*>(this);
  Point origin = scroll ? scroll->contentOffset : Point{};
  if (clipsToBounds || masksToBounds || scroll) {
    canvas.beginPath();
    canvas.addRoundedRect(b, cornerRadius);
    canvas.clip();
  }
  if (backgroundColor) {
    canvas.beginPath();
    if (rounded) {
      canvas.addRoundedRect(b, cornerRadius);
    } else {
      canvas.addRect(b);
    }
    canvas.setFillColor(*backgroundColor);
    canvas.fillPath();
  }
  drawRect(canvas, b);
  for (auto& v : subviews_) {
    canvas.save();
    canvas.translate(v->frame().x() - origin.x, v->frame().y() - origin.y);
    v->render(canvas);
    canvas.restore();
  }
  if (borderWidth > 0) {
    canvas.beginPath();
    double h = borderWidth / 2;
    canvas.addRoundedRect(b.insetBy(h, h), std::max(0.0, cornerRadius - h));
    canvas.setLineWidth(borderWidth);
    canvas.setStrokeColor(borderColor.value_or(Color::blackColor()));
    canvas.strokePath();
  }
  if (alpha < 1) canvas.endTransparencyLayer();
  canvas.restore();
}

}  // namespace ui
