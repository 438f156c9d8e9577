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
  Size old = frame_.size;
  frame_ = frame;
  if (frame.size == old) return;
  needsLayout_ = true;
  if (autoresizesSubviews) resizeSubviews(old);
}

namespace {
// One axis of a subview: its leading margin, its length and its trailing margin share the change
// of the superview's length among the flexible ones, in proportion to their present lengths (in
// equal parts when those are all zero), as the platform's springs and struts do.
void resizeAxis(double& origin, double& length, double oldSpan, double delta, bool flexLead,
                bool flexLength, bool flexTrail) {
  int count = int(flexLead) + int(flexLength) + int(flexTrail);
  if (count == 0 || delta == 0) return;
  double lead = std::max(0.0, origin), trail = std::max(0.0, oldSpan - origin - length);
  double len = std::max(0.0, length);
  double total = (flexLead ? lead : 0) + (flexLength ? len : 0) + (flexTrail ? trail : 0);
  auto share = [&](bool flexible, double part) {
    if (!flexible) return 0.0;
    return total > 0 ? delta * part / total : delta / count;
  };
  origin += share(flexLead, lead);
  length = std::max(0.0, length + share(flexLength, len));
}
}  // namespace

void View::resizeSubviews(Size old) {
  double dw = frame_.size.width - old.width, dh = frame_.size.height - old.height;
  // Copy: a subview's own resizing may not change this list, but its hooks might.
  std::vector<Ref<View>> children = subviews_;
  for (auto& v : children) {
    int m = v->autoresizingMask;
    if (m == kAutoresizingNone) continue;
    Rect f = v->frame_;
    resizeAxis(f.origin.x, f.size.width, old.width, dw, m & kAutoresizingFlexibleLeftMargin,
               m & kAutoresizingFlexibleWidth, m & kAutoresizingFlexibleRightMargin);
    resizeAxis(f.origin.y, f.size.height, old.height, dh, m & kAutoresizingFlexibleTopMargin,
               m & kAutoresizingFlexibleHeight, m & kAutoresizingFlexibleBottomMargin);
    if (f != v->frame_) v->setFrame(f);
  }
}

void View::setBounds(Rect bounds) {
  Point c = center();
  setFrame(
      Rect(c.x - bounds.width() / 2, c.y - bounds.height() / 2, bounds.width(), bounds.height()));
}

void View::setCenter(Point c) {
  frame_.origin = Point{c.x - frame_.size.width / 2, c.y - frame_.size.height / 2};
}

Rect View::convertRect(Rect rect, const View* to) const {
  auto onScreen = [](const View* v, Rect r) {
    for (; v; v = v->superview_) {
      r.origin.x += v->frame_.x();
      r.origin.y += v->frame_.y();
      if (auto* scroll = dynamic_cast<const ScrollView*>(v->superview_)) {
        r.origin.x -= scroll->contentOffset.x;
        r.origin.y -= scroll->contentOffset.y;
      }
    }
    return r;
  };
  Rect r = onScreen(this, rect);
  if (!to) return r;
  Rect origin = onScreen(to, Rect());
  return Rect(r.x() - origin.x(), r.y() - origin.y(), r.width(), r.height());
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
  {
    // What the view draws itself is noted as its own (for checks reading the drawn texts).
    CanvasTextLog::Owner owner(this);
    drawRect(canvas, b);
  }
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
