/*
 * Stacks a segmented control on a coloured band and forwards the control's changes to the
 * delegate. The value-changed event runs onSegmCtrl, which passes on the index. The stored
 * selected index is separate state that only setSelectedIndex writes, so an owner that wants it to
 * follow taps has to set it itself.
 */
#include "Classes/UI/Common/HeaderSegmentedView.h"

#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/ImageView.h"
#include "theme/ApplicationTheme.h"
#include "theme/UIImageApplicationTheme.h"

namespace {
constexpr double kBandHeight = 62;
}

HeaderSegmentedView::HeaderSegmentedView(ui::Rect frame, const std::vector<std::string>& items)
    : ui::View(frame) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  backgroundView = std::make_shared<ui::View>(ui::Rect(0, 0, frame.width(), kBandHeight));
  backgroundView->autoresizingMask = kAutoresizingFlexibleWidth;
  backgroundView->backgroundColor = theme->headerBkgndColor;
  if (theme->ios7StyleTheme) {
    auto line = [&](double y, int mask) {
      ui::Rect r(0, y, frame.width(), 1);
      auto view = std::make_shared<ui::ImageView>(r);
      view->backgroundColor = ui::Color::clearColor();
      view->image = imageRectangle(r, theme->cellSeparatorColor1);
      view->autoresizingMask = mask;
      backgroundView->addSubview(view);
    };
    line(kBandHeight - 1, kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin);
    line(0, kAutoresizingFlexibleWidth);
  }
  addSubview(backgroundView);
  segmentedControl = std::make_shared<HeaderSegmentedControl>(items);
  // The callback captures a plain pointer, since a Ref held by the control's own target would keep
  // the control alive.
  HeaderSegmentedControl* control = segmentedControl.get();
  segmentedControl->addTarget(ui::kValueChanged,
                              [this, control](ui::Control&) { onSegmCtrl(*control); });
  addSubview(segmentedControl);
}

void HeaderSegmentedView::setSelectedIndex(int index) {
  selectedIndex_ = index;
  segmentedControl->selectedSegmentIndex = index;
}

void HeaderSegmentedView::setHeaderOffset(double offset) {
  headerOffset_ = offset;
  ui::Rect f = frame();
  setFrame(ui::Rect(f.x(), f.y(), f.width(), f.height() + offset));
  ui::Rect band = backgroundView->frame();
  backgroundView->setFrame(ui::Rect(band.x(), offset, band.width(), band.height()));
  ui::Rect now = frame();
  // Half the offset is added again to reach the middle of the shifted band. For a frame at y 0, 62
  // high, and an offset of 20, the height becomes 82 and its middle 41; 41 + 10 = 51 equals 20 +
  // 31, the band's centre.
  segmentedControl->setCenter(ui::Point{now.midX(), now.midY() + offset * 0.5});
}

void HeaderSegmentedView::onSegmCtrl(HeaderSegmentedControl& control) {
  // A negative index means no segment is selected; cast to unsigned it would turn into a huge
  // index.
  if (segmentedCtrlDelegate && control.selectedSegmentIndex >= 0) {
    segmentedCtrlDelegate->didSelectItemAtIndex((unsigned long)control.selectedSegmentIndex);
  }
}
