// The view-mode switch of the history screen: a row of image buttons, each as large as its
// background image, centred in the control, exactly one selected. A touch on another segment
// selects it and sends value-changed; a touch on the selected one, and setting the index in code,
// send nothing. Its subviews are exactly its buttons, in segment order. Main thread only.
#pragma once
#include <cstddef>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Control.h"

class QMSegmentedControl : public ui::Control {
 public:
  QMSegmentedControl();  // zero frame, segment 0 selected
  std::string kind() const override { return "QMSegmentedControl"; }

  size_t selectedSegmentIndex() const { return selectedSegmentIndex_; }
  // Stores the index and asks for a layout; sends no action.
  void setSelectedSegmentIndex(size_t index);
  size_t numberOfSegments() const { return numberOfSegments_; }
  // Throws the buttons away and makes n new ones (images must be set again); keeps the index.
  void setNumberOfSegments(size_t n);
  // A background image of a segment's button; the selected state's image also serves selected and
  // highlighted together. Out-of-range indexes are ignored.
  void setImage(const Ref<ui::Image>& image, size_t segment, ui::ControlState state);
  void setView(ui::View& view, size_t segment, ui::ControlState state);
  void setButton(const Ref<ui::Button>& button, size_t segment);
  Ref<ui::Button> buttonAtIndex(size_t segment) const;

  // A person's touch down on a segment; false when it has no room to be touched.
  bool touchSegment(size_t segment);
  void buttonPressed(ui::Button& button);

  void layoutSubviews() override;

 private:
  void attach(ui::Button& button);
  size_t selectedSegmentIndex_ = 0;
  size_t numberOfSegments_ = 0;
};
