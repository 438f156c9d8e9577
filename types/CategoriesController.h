// The Types screen: the top level of the activity-type tree (types and groups side by side, the
// archived ones left out behind an "Archived types" row), the sort order chosen in the title menu,
// manual reordering (Manual order only), and the ways to a type's details, the archived list and
// a new type or group. It keeps only a cache of its rows, rebuilt from CategoryService on every
// "CategoryUpdatedNotification" and "BackupRestoredNotification". Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Common/EmptyDataSetCell.h"
#include "Classes/UI/Common/MenuTableViewDelegate.h"
#include "platform/uikit/BarButtonItem.h"
#include "Classes/UI/Common/CoachMarksView.h"

class CategoriesController : public AbstractViewController, public MenuTableViewDelegate {
 public:
  // The standard-defaults flag that records the shown reorder hint.
  static constexpr const char* kCoachMarksShownKey = "categoriesCoachMarksShown";
  static constexpr double kLongPressDuration = 1.5;

  CategoriesController() = default;
  std::string kind() const override { return "CategoriesController"; }

  // The rows: the non-archived top-level items in the service's order.
  std::vector<Ref<LogCategory>> types;
  // The hint overlay while it is on show.
  Ref<CoachMarksView> coachMarks;

  std::string imageName();
  void categoriesUpdated();
  double heightForMenuItem(unsigned long item) override;
  void didSelectMenuItem(unsigned long item) override;

  // The long press on the table (1.5 s): starts reordering when there is something to order.
  void handleLongPress();
  void activateReorder();
  void onUpdate();
  void onCancelEdit();
  void onAdd();
  void fadeMenuTableView();
  void showTabBar();
  void hideTabBar();
  std::vector<Ref<ui::BarButtonItem>> addButtonAndReorderButton();
  Ref<EmptyDataSetCell> categoriesEmptyDataSetCell();
  void showCoachMarks();

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void updateTheme() override;

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  bool canMoveRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return true; }
  void moveRowAtIndexPath(ui::TableView& table, ui::IndexPath from, ui::IndexPath to) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&,
                                                              ui::IndexPath) override {
    return ui::TableViewCellEditingStyle::None;
  }

 private:
  void setTabBarHidden(bool hidden);
  bool showsEmptyState() const { return types.empty() && allTopLevel_ == 0; }
  size_t allTopLevel_ = 0;
};
