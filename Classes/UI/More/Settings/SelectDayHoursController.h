// The reminder grid: 24 hour rows by 7 weekdays (Monday first) under a weekday bar. The screen
// edits its own copy of the grid; Save hands the copy to handlerBlock and returns, Cancel returns
// and drops it. Main thread only.
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/More/Settings/SelectHoursCellDelegate.h"
#include "platform/foundation/Value.h"

class SelectDayHoursController : public AbstractViewController, public SelectHoursCellDelegate {
 public:
  using Grid = std::vector<std::array<bool, 7>>;
  using HandlerBlock = std::function<void(const Grid&)>;

  SelectDayHoursController() : AbstractViewController(ui::TableViewStyle::Plain) {}
  std::string kind() const override { return "SelectDayHoursController"; }

  // The stored form (24 rows of 7 boolean numbers) and back; missing cells read as off.
  static Grid gridFromValue(const Value& includeHours);
  static Value valueFromGrid(const Grid& grid);

  Grid hours;
  HandlerBlock handlerBlock;
  Ref<ui::View> headerView;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void onSave();

  int numberOfRowsInSection(ui::TableView&, int) override { return 24; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                               ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  double heightForHeaderInSection(ui::TableView&, int) override;
  double heightForFooterInSection(ui::TableView&, int) override { return 0; }
  Ref<ui::View> viewForHeaderInSection(ui::TableView&, int) override;

  void didSelectDay(int day, int hour, bool include) override;

 private:
  // The list's height when 8:00 was last put at the top, and the offset that gave; a person's
  // own scrolling is kept.
  double morningHeight_ = -1;
  double morningOffset_ = 0;
};
