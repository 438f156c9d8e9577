/*
 * Shows the recorded intervals of one type in a table with a section per day, and opens the
 * activity behind a tapped row for editing. load() fills day2logs, and the table callbacks index
 * that vector directly: the section is the day, the row an interval within it. The notifications,
 * and a tap whose activity can't be found, lead to logsUpdated(), which rebuilds the vector and
 * reloads the table. category has to be set before viewDidLoad(), which reads it for the back
 * button and the first load.
 */
#include "Classes/UI/Logs/CategoryHistoryController.h"

#include "Classes/Model/TimeLog.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/UIViewResizable.h"
#include "Classes/UI/Logs/EditActivityController.h"
#include "Classes/UI/Logs/HistoryText.h"
#include "Classes/UI/Logs/LogViewCell.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

void CategoryHistoryController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("History"));
  navigationItem().title = L("History");
  navigationItem().leftBarButtonItems = NavBarItemFactory::backButtonOptionallyWithTitle(
      category ? category->name.value_or("") : "", [this] { onCancel(); });
  load();
  // The owner is matched as a plain address, so the cast matters: a base subobject may sit at
  // another address than the object itself. Whatever looks this owner up must cast the same way.
  const void* owner = static_cast<AbstractViewController*>(this);
  // Edits made from this screen (or anywhere) must not leave rows of removed activities.
  for (const char* name : {kCategoryUpdatedNotification, kLogAddedNotification}) {
    NotificationCenter::defaultCenter().addObserver(name, owner,
                                                    [this](const Notification&) { logsUpdated(); });
  }
}

void CategoryHistoryController::load() {
  std::vector<Ref<LogCategory>> types;
  if (category) types.push_back(category);
  // The null range sets no date limit. Without a type the list becomes empty and the log service
  // isn't asked at all.
  day2logs = category ? TimeLog::groupedIntervalsByDay(
                            LogService::sharedInstance().logsForDateRange(nullptr, types))
                      : std::vector<Ref<Day2Logs>>{};
}

namespace {
// Built on first use, so a maker can be installed during start-up whatever the order of static
// initialisation. All instances share it.
CategoryHistoryController::RowMaker& rowMaker() {
  static CategoryHistoryController::RowMaker maker;
  return maker;
}
}  // namespace

void CategoryHistoryController::setRowMaker(RowMaker maker) { rowMaker() = std::move(maker); }

void CategoryHistoryController::logsUpdated() {
  // The list is rebuilt before the reload because the table takes its counts and rows from
  // day2logs.
  load();
  if (tableView) tableView->reloadData();
}

int CategoryHistoryController::numberOfSectionsInTableView(ui::TableView&) {
  return int(day2logs.size());
}

int CategoryHistoryController::numberOfRowsInSection(ui::TableView&, int section) {
  return int(day2logs[size_t(section)]->intervals.size());
}

Ref<ui::TableViewCell> CategoryHistoryController::cellForRowAtIndexPath(ui::TableView& table,
                                                                        ui::IndexPath path) {
  const Day2Logs& day = *day2logs[size_t(path.section)];
  const Ref<TimeInterval>& interval = day.intervals[size_t(path.row)];
  Ref<ui::TableViewCell> made = rowMaker() ? rowMaker()(interval, day.day) : nullptr;
  // Only a grouped cell is accepted from the maker. A null result or another cell type fails the
  // cast and falls through to the history's own row.
  if (auto* grouped = dynamic_cast<AbstractGroupedCell*>(made.get())) {
    grouped->prepareForTableView(table, path);
    return made;
  }
  auto cell = std::make_shared<LogViewCell>("HistoryCellId");
  cell->setupWithTimeInterval(interval, day.day);
  cell->prepareForTableView(table, path);
  return cell;
}

double CategoryHistoryController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone ? 44 : 50;
}

double CategoryHistoryController::heightForHeaderInSection(ui::TableView&, int) { return 30; }

Ref<ui::View> CategoryHistoryController::viewForHeaderInSection(ui::TableView& table, int section) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  Ref<ui::View> header = UIViewResizable::headerViewWithFrame(ui::Rect(0, 0, 320, 20));
  // The label covers 8 to 23 points vertically, within the 30 that heightForHeaderInSection()
  // gives.
  auto label = headerLabelWithFrame(ui::Rect(20, 8, 300, 15));
  label->text = HistoryText::capitalized(
      UserService::sharedInstance().formattedDay(day2logs[size_t(section)]->day));
  label->textColor = theme->logsCellDayHeaderColor.value_or(ui::Color::blackColor());
  label->font = ui::Font::systemFontOfSize(12);
  label->backgroundColor = ui::Color::clearColor();
  header->addSubview(label);
  // The order counts: a black theme that also has the iOS 7 style gets the dark grey.
  if (theme->isBlackNew()) {
    header->backgroundColor = colorWithRGB(0x222222);
  } else if (theme->ios7StyleTheme) {
    header->backgroundColor =
        table.backgroundColor.value_or(ui::Color::whiteColor()).colorWithAlphaComponent(0.7);
  } else {
    header->backgroundColor = ui::Color::clearColor();
  }
  return header;
}

void CategoryHistoryController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  Ref<TimeInterval> interval = day2logs[size_t(path.section)]->intervals[size_t(path.row)];
  Ref<TimeLog> log;
  // An interval without a guid and a guid the service doesn't know both leave log null. They share
  // the warning below, and the reload then drops the stale row.
  if (interval->logGuid) log = LogService::sharedInstance().logByGUID(*interval->logGuid);
  if (!log) {
    showAlertTitle(L("Warning"), L("Activity not found"));
    logsUpdated();
    return;
  }
  auto editor = std::make_shared<EditActivityController>();
  editor->setTimeLog(log);
  if (navigationController()) navigationController()->pushViewController(editor, true);
}
