/*
 * Shows two ticked lists whose row numbers are themselves the stored format values. Cells render
 * an example in their own row's format and compare the row with the user's field to place the
 * tick. A tap writes the row number to the user and to the formatter, saves the user and reloads
 * the table, which moves the tick.
 */
#include "Classes/UI/More/Settings/FormatterSettingsController.h"

#include <cmath>

#include "Classes/Model/User.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {
bool isPhone() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }
}  // namespace

void FormatterSettingsController::viewDidLoad() {
  setTitle(L("Formats"));
  AbstractViewController::viewDidLoad();
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonWithTitle(L("Settings"), *this);
}

Ref<ui::TableViewCell> FormatterSettingsController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          ui::IndexPath indexPath) {
  Ref<User> user = currentUser();
  // A new cell is made on each call, so no tick or text is left over from another row.
  auto cell = std::make_shared<DefaultViewCell>(
      themedIdentifierForIdentifier("FormatCell", table, indexPath));
  bool ticked;
  if (indexPath.section == 0) {
    // The example is the current moment in this row's format, not in the user's chosen one.
    cell->titleLabel->text =
        FormatterService::sharedInstance().formatDate(Clock::now(), indexPath.row);
    // A stored value outside the section's rows matches none of them, so the section then shows no
    // tick.
    ticked = user->dayFormat == indexPath.row;
  } else {
    cell->titleLabel->text = FormatterService::formatDuration(kDurationExample, indexPath.row);
    ticked = user->durationFormat == indexPath.row;
  }
  cell->setAccessoryType(ticked ? ui::TableViewCellAccessoryType::Checkmark
                                : ui::TableViewCellAccessoryType::None);
  cell->prepareForTableView(table, indexPath);
  return cell;
}

void FormatterSettingsController::didSelectRowAtIndexPath(ui::TableView& table,
                                                          ui::IndexPath indexPath) {
  Ref<User> user = currentUser();
  FormatterService& formatter = FormatterService::sharedInstance();
  if (indexPath.section == 0) {
    // Rows 0 to 3 are stored as they stand, so the order of the rows is the meaning of the saved
    // value.
    user->dayFormat = indexPath.row;
    // The formatter is told separately from the user, so that text formatted from now on follows
    // the choice.
    formatter.setDayFormat(user->dayFormat);
  } else {
    user->durationFormat = indexPath.row;
    formatter.setDurationFormat(user->durationFormat);
  }
  UserService::sharedInstance().updateUser(user);
  // Both the old and the new ticked row change, so the whole table is redrawn.
  table.reloadData();
}

std::optional<std::string> FormatterSettingsController::titleForHeaderInSection(ui::TableView&,
                                                                                int section) {
  return L(section == 0 ? "Day format" : "Duration format");
}

double FormatterSettingsController::heightForHeaderInSection(ui::TableView&, int) {
  return isPhone() ? 24 : 44;
}

Ref<ui::View> FormatterSettingsController::viewForHeaderInSection(ui::TableView& table,
                                                                  int section) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // Asks the height method rather than repeating its numbers, so the view and the table agree.
  const double height = heightForHeaderInSection(table, section);
  auto header = std::make_shared<ui::View>(ui::Rect(0, 0, table.frame().width(), height));
  if (theme->ios7StyleTheme && theme->tableBackgroundColor)
    header->backgroundColor = theme->tableBackgroundColor->colorWithAlphaComponent(0.7);
  // The label fills the lower four fifths of the header. On a phone 24 * 0.8 = 19.2 rounds to 19,
  // so it starts at y 5; otherwise 44 gives 35 and y 9.
  const double labelHeight = std::round(height * 0.8);
  auto label = std::make_shared<ui::Label>(ui::Rect(20, height - labelHeight, 300, labelHeight));
  label->font = ui::Font::systemFontOfSize(isPhone() ? 14 : 18);
  label->textColor = theme->logsCellDayHeaderColor.value_or(ui::Color::blackColor());
  label->backgroundColor = ui::Color::clearColor();
  // The dereference relies on titleForHeaderInSection() returning a text for both sections.
  label->text = *titleForHeaderInSection(table, section);
  header->addSubview(label);
  return header;
}
