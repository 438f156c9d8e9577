/*
 * Keeps a row of segments, draws them side by side and takes taps on them. The setters ignore an
 * index past the end and the getters answer it with an empty value, so callers need no range
 * check. select passes through the same test, then stores the index before it sends the event, and
 * drawRect fills the segment that index names.
 */
#include "platform/uikit/SegmentedControl.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"

namespace ui {

SegmentedControl::SegmentedControl(std::vector<std::string> titles) {
  for (auto& t : titles) segments_.push_back(Segment{t, nullptr, true, {}});
  // Each segment gets 80 points: three titles make 240. An empty control still gets the width of
  // one.
  setFrame(Rect(0, 0, 80.0 * std::max<size_t>(1, segments_.size()), 29));
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, size_t index) {
  // An index past the end appends: with 2 segments, 9 becomes 2.
  index = std::min(index, segments_.size());
  segments_.insert(segments_.begin() + std::ptrdiff_t(index), Segment{title, nullptr, true, {}});
}

void SegmentedControl::insertSegmentWithImage(const Ref<Image>& image, size_t index) {
  index = std::min(index, segments_.size());
  segments_.insert(segments_.begin() + std::ptrdiff_t(index), Segment{"", image, true, {}});
}

void SegmentedControl::removeAllSegments() {
  segments_.clear();
  selectedSegmentIndex = kNoSegment;
}

void SegmentedControl::setTitle(const std::string& title, size_t segment) {
  if (segment < segments_.size()) segments_[segment].title = title;
}

std::string SegmentedControl::titleForSegmentAtIndex(size_t segment) const {
  return segment < segments_.size() ? segments_[segment].title : std::string();
}

void SegmentedControl::setAccessibilityLabel(const std::string& label, size_t segment) {
  if (segment < segments_.size()) segments_[segment].accessibilityLabel = label;
}

std::string SegmentedControl::accessibilityLabelForSegmentAtIndex(size_t segment) const {
  return segment < segments_.size() ? segments_[segment].accessibilityLabel : std::string();
}

void SegmentedControl::setImage(const Ref<Image>& image, size_t segment) {
  if (segment < segments_.size()) segments_[segment].image = image;
}

Ref<Image> SegmentedControl::imageForSegmentAtIndex(size_t segment) const {
  return segment < segments_.size() ? segments_[segment].image : nullptr;
}

void SegmentedControl::setEnabled(bool on, size_t segment) {
  if (segment < segments_.size()) segments_[segment].enabled = on;
}

bool SegmentedControl::isEnabledForSegmentAtIndex(size_t segment) const {
  return segment < segments_.size() && segments_[segment].enabled;
}

bool SegmentedControl::select(size_t segment) {
  if (!isInteractive() || !isEnabledForSegmentAtIndex(segment)) return false;
  selectedSegmentIndex = int(segment);
  sendActionsForControlEvents(kValueChanged);
  // Reset only after the actions have run, so their handlers can still read which segment was
  // tapped.
  if (momentary) selectedSegmentIndex = kNoSegment;
  return true;
}

void SegmentedControl::drawRect(Canvas& canvas, Rect rect) {
  if (segments_.empty()) return;
  // The control never paints outside the frame it was given.
  canvas.save();
  canvas.clipToRect(rect);
  // Equal shares of the width. The shell's whereIs divides the frame in the same way to find a
  // segment, so both must change together.
  double w = rect.width() / double(segments_.size());
  Color tint = effectiveTintColor().value_or(Color::colorWithRed(0, 0.48, 1));
  for (size_t i = 0; i < segments_.size(); ++i) {
    Rect r(rect.minX() + w * double(i), rect.minY(), w, rect.height());
    bool on = int(i) == selectedSegmentIndex;
    if (on) {
      canvas.setFillColor(tint);
      canvas.fillRect(r);
    }
    Font f = Font::systemFontOfSize(13);
    // The selected title is white on the tint unless the tint is too pale for white to read.
    canvas.drawText(segments_[i].title, r, f,
                    on ? Color::readableInk(Color::whiteColor(), tint) : tint,
                    TextAlignment::Center);
  }
  canvas.setLineWidth(1);
  canvas.setStrokeColor(tint);
  canvas.strokeRect(rect.insetBy(0.5, 0.5));
  canvas.restore();
}

}  // namespace ui
