// A row of segments with titles (or images); one selected segment or none (-1).
// select() is the person's tap on a segment, sending value-changed. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/uikit/Control.h"

namespace ui {

class SegmentedControl : public Control {
 public:
  static constexpr int kNoSegment = -1;
  explicit SegmentedControl(std::vector<std::string> titles = {});
  std::string kind() const override { return "SegmentedControl"; }

  size_t numberOfSegments() const { return segments_.size(); }
  void insertSegmentWithTitle(const std::string& title, size_t index);
  void insertSegmentWithImage(const Ref<Image>& image, size_t index);
  void removeAllSegments();
  void setTitle(const std::string& title, size_t segment);
  std::string titleForSegmentAtIndex(size_t segment) const;
  void setImage(const Ref<Image>& image, size_t segment);
  Ref<Image> imageForSegmentAtIndex(size_t segment) const;
  // What a segment is called when its title says nothing (an image, or an empty title): read
  // out instead of the title, never drawn.
  void setAccessibilityLabel(const std::string& label, size_t segment);
  std::string accessibilityLabelForSegmentAtIndex(size_t segment) const;
  void setEnabled(bool enabled, size_t segment);
  bool isEnabledForSegmentAtIndex(size_t segment) const;

  int selectedSegmentIndex = kNoSegment;
  bool momentary = false;

  // The person taps a segment; false when it cannot be tapped.
  bool select(size_t segment);

  void drawRect(Canvas& canvas, Rect rect) override;

 private:
  struct Segment {
    std::string title;
    Ref<Image> image;
    bool enabled = true;
    std::string accessibilityLabel;
  };
  std::vector<Segment> segments_;
};

}  // namespace ui
