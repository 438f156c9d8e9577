// The drop-down list of the title menu: one row per item with its icon, waiting above the visible
// area until the screen moves it down. The screen that owns it is its menu delegate (not owned;
// it outlives the menu). Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/UI/Common/MenuTableViewDelegate.h"
#include "platform/uikit/TableView.h"

class MenuTableView : public ui::TableView,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate {
 public:
  explicit MenuTableView(ui::Rect frame);
  std::string kind() const override { return "MenuTableView"; }

  MenuTableViewDelegate* menuDelegate = nullptr;

  const std::vector<std::string>& items() const { return items_; }
  // Stores the titles and sizes the menu: item 0's height times the count, placed 10 points
  // above its own height.
  void setItems(const std::vector<std::string>& items);
  const std::vector<std::string>& icons() const { return icons_; }
  // Set after the items; the geometry is computed once the pair is complete.
  void setIcons(const std::vector<std::string>& icons);
  void calculateContentGeometry();
  double contentWidth() const { return contentWidth_; }
  double leftMargin() const { return leftMargin_; }

  int numberOfRowsInSection(ui::TableView&, int) override { return int(items_.size()); }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;

 private:
  std::vector<std::string> items_, icons_;
  double contentWidth_ = 0;
  double leftMargin_ = 0;
};
