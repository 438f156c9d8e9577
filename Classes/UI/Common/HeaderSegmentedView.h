// A segmented control on a coloured band, used as a table header. The header offset pushes the
// band down by the first section's header height. A tap reports the new index to the delegate
// (not owned; the screen that owns the view) without changing selectedIndex. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/UI/Common/HeaderSegmentedControl.h"
#include "Classes/UI/Common/HeaderSegmentedViewDelegate.h"

class HeaderSegmentedView : public ui::View {
 public:
  HeaderSegmentedView(ui::Rect frame, const std::vector<std::string>& items);
  std::string kind() const override { return "HeaderSegmentedView"; }

  HeaderSegmentedViewDelegate* segmentedCtrlDelegate = nullptr;
  Ref<HeaderSegmentedControl> segmentedControl;
  Ref<ui::View> backgroundView;

  int selectedIndex() const { return selectedIndex_; }
  // Selects the segment without telling the delegate.
  void setSelectedIndex(int index);
  double headerOffset() const { return headerOffset_; }
  void setHeaderOffset(double offset);
  void onSegmCtrl(HeaderSegmentedControl& control);

 private:
  int selectedIndex_ = 0;
  double headerOffset_ = 0;
};
