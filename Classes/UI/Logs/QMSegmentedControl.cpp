/*
 * Keeps a row of image buttons in which the stored index is the source of truth and layout turns
 * it into selected flags, images and frames. A touch-down reaches buttonPressed, which finds the
 * button among the subviews, stores its position, forces the layout and then reports the change.
 * Changing the index or an image only marks the layout as due.
 */
#include "Classes/UI/Logs/QMSegmentedControl.h"

#include "Classes/UI/Common/UIViewImageRepresentation.h"

QMSegmentedControl::QMSegmentedControl() : ui::Control(ui::Rect()) {}

void QMSegmentedControl::setSelectedSegmentIndex(size_t index) {
  selectedSegmentIndex_ = index;
  setNeedsLayout();
}

void QMSegmentedControl::attach(ui::Button& button) {
  // Earlier targets go first, so a button passed in through setButton reports to this control
  // alone.
  button.removeAllTargets();
  button.addTarget(ui::kTouchDown, [this](ui::Control& sender) {
    buttonPressed(static_cast<ui::Button&>(sender));
  });
}

void QMSegmentedControl::setNumberOfSegments(size_t n) {
  numberOfSegments_ = n;
  removeAllSubviews();
  for (size_t i = 0; i < n; ++i) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->adjustsImageWhenHighlighted = false;
    attach(*button);
    addSubview(button);
  }
  setNeedsLayout();
}

Ref<ui::Button> QMSegmentedControl::buttonAtIndex(size_t segment) const {
  if (segment >= subviews().size()) return nullptr;
  return std::dynamic_pointer_cast<ui::Button>(subviews()[segment]);
}

void QMSegmentedControl::setImage(const Ref<ui::Image>& image, size_t segment,
                                  ui::ControlState state) {
  Ref<ui::Button> button = buttonAtIndex(segment);
  if (!button) return;
  button->setBackgroundImage(image, state);
  if (state == ui::ControlState::Selected) {
    // The stand-in has no combined selected-and-highlighted state; highlighted takes the image.
    button->setBackgroundImage(image, ui::ControlState::Highlighted);
  }
  setNeedsLayout();
}

void QMSegmentedControl::setView(ui::View& view, size_t segment, ui::ControlState state) {
  setImage(imageRepresentation(view), segment, state);
}

void QMSegmentedControl::setButton(const Ref<ui::Button>& button, size_t segment) {
  if (!button || segment >= subviews().size()) return;
  Ref<ui::View> old = subviews()[segment];
  old->removeFromSuperview();
  // The new button takes the slot just freed, because a button's position among the subviews is
  // its segment number.
  insertSubview(button, segment);
  attach(*button);
  setNeedsLayout();
}

void QMSegmentedControl::buttonPressed(ui::Button& button) {
  if (button.selected) return;
  for (size_t i = 0; i < subviews().size(); ++i) {
    if (subviews()[i].get() == &button) {
      setSelectedSegmentIndex(i);
      // Layout writes the selected flags, so it has to run before the action for listeners to see
      // the new state.
      layoutIfNeeded();
      sendActionsForControlEvents(ui::kValueChanged);
      return;
    }
  }
}

bool QMSegmentedControl::touchSegment(size_t segment) {
  // Frames must be current here: a segment without an image is laid out with zero size and is
  // refused below.
  layoutIfNeeded();
  Ref<ui::Button> button = buttonAtIndex(segment);
  if (!button || !button->isInteractive() || button->frame().isEmpty()) return false;
  button->sendActionsForControlEvents(ui::kTouchDown);
  return true;
}

void QMSegmentedControl::layoutSubviews() {
  double x = 0;
  for (size_t i = 0; i < subviews().size(); ++i) {
    auto button = std::dynamic_pointer_cast<ui::Button>(subviews()[i]);
    if (!button) continue;
    button->selected = i == selectedSegmentIndex_;
    Ref<ui::Image> image = button->backgroundImageForState(
        button->selected ? ui::ControlState::Selected : ui::ControlState::Normal);
    const ui::Size size = image ? image->size() : ui::Size{};
    button->setFrame(ui::Rect(x, 0, size.width, size.height));
    x += size.width;
  }
  // The first pass packs the buttons from 0, and the second centres them. Three images 60 wide in
  // a control 320 wide give a shift of 70, so they start at 70, 130 and 190.
  const double shift = (frame().width() - x) / 2;
  for (const auto& view : subviews()) view->setFrame(view->frame().offsetBy(shift, 0));
}
