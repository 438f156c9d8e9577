// The details of one activity type or group: icon and name (a tap opens the editor), the totals,
// "Bar chart" and "History", a "Move to .." row, and for a group its items, which can be added,
// removed and reordered from the header row. Every change is made on a working copy (always a
// CategoryGroup object, so it can carry a group's items) and saved through CategoryService; the
// screen rebuilds on every "CategoryUpdatedNotification". Before writing, the stored item is read
// again: an item removed meanwhile (also by a sync) is never written back. Main thread only.
#pragma once
#include <functional>
#include <vector>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/foundation/Error.h"
#include "types/ItemsHeaderCell.h"

class CategoryDetailsController : public AbstractViewController {
 public:
  // The screens of other subsystems opened from here (bar-chart statistics, the type's history);
  // installed by the application. Unset, the buttons do nothing.
  using ScreenFactory = std::function<Ref<ui::ViewController>(const Ref<LogCategory>&)>;
  static ScreenFactory& barChartScreenFactory();
  static ScreenFactory& historyScreenFactory();

  CategoryDetailsController() = default;
  std::string kind() const override { return "CategoryDetailsController"; }

  Ref<LogCategory> category;
  Ref<CategoryDetailsController> previousDetailsController;
  Ref<CategoryGroup> categoryCopy;
  std::vector<Ref<LogCategory>> children;
  Ref<ItemsHeaderCell> headerCell;

  void categoriesUpdated();
  void onEdit();
  void onBarChart();
  void onHistory();
  void onMoveTo();
  void onAddChild();
  void onEditChildren();
  void onUpdateChildren();
  void onCancelEditChildren();
  void toggleButtons();
  std::vector<Ref<CategoryGroup>> disabledGroups();
  bool isCategorySelectable(const Ref<CategoryGroup>& group);

  void viewDidLoad() override;

  int numberOfSectionsInTableView(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  Ref<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;
  double heightForFooterInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  bool canEditRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                          ui::IndexPath path) override;
  bool canMoveRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  ui::IndexPath targetIndexPathForMove(ui::TableView& table, ui::IndexPath from,
                                       ui::IndexPath proposed) override;
  void moveRowAtIndexPath(ui::TableView& table, ui::IndexPath from, ui::IndexPath to) override;

 private:
  bool showsGroup() const;
  bool hasArchivedItems() const;
  bool isItemRow(ui::IndexPath path) const;
  bool showsMoveRowForType();
  std::optional<std::string> footerText(ui::TableView& table, int section) const;
  // Whether the item is still stored; otherwise the alert is shown and the screen left.
  bool itemStillStored();
  bool saveCopy(Error* error);
  void reloadItems();
};
