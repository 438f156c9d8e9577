// What a screen shows in the navigation bar while it is on top: a title or title view, the bar
// items on either side, and the back item it lends to the screen above it. Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/BarButtonItem.h"

namespace ui {

class NavigationItem {
 public:
  std::string title;
  std::optional<std::string> prompt;
  Ref<View> titleView;
  std::vector<Ref<BarButtonItem>> leftBarButtonItems;
  std::vector<Ref<BarButtonItem>> rightBarButtonItems;
  Ref<BarButtonItem> backBarButtonItem;
  bool hidesBackButton = false;
  bool leftItemsSupplementBackButton = false;

  Ref<BarButtonItem> leftBarButtonItem() const {
    return leftBarButtonItems.empty() ? nullptr : leftBarButtonItems.front();
  }
  Ref<BarButtonItem> rightBarButtonItem() const {
    return rightBarButtonItems.empty() ? nullptr : rightBarButtonItems.front();
  }
  void setLeftBarButtonItem(const Ref<BarButtonItem>& item, bool animated = false) {
    (void)animated;
    leftBarButtonItems.clear();
    if (item) leftBarButtonItems.push_back(item);
  }
  void setRightBarButtonItem(const Ref<BarButtonItem>& item, bool animated = false) {
    (void)animated;
    rightBarButtonItems.clear();
    if (item) rightBarButtonItems.push_back(item);
  }
  void setHidesBackButton(bool hides, bool animated = false) {
    (void)animated;
    hidesBackButton = hides;
  }
};

}  // namespace ui
