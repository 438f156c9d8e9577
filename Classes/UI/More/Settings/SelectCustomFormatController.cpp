/*
 * Edits a date pattern in one cell and shows its result in another. Both cells are made once in
 * viewDidLoad and share one formatter with the save check. Each edit runs textChanged, which gives
 * the typed pattern to the formatter and rewrites the example; onSave tests the pattern with the
 * same formatter and then stores it in the user. The moment written is fixed when the screen is
 * constructed, so the example changes only with the pattern.
 */
#include "Classes/UI/More/Settings/SelectCustomFormatController.h"

#include <cmath>

#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/Label.h"
#include "theme/ApplicationTheme.h"

namespace {
// The whole text is also the key passed to L(), so any edit, even to the spaces before the line
// breaks, has to be made in the translations' keys too.
constexpr const char* kHelp =
    "d, dd - for days\nMM, MMM, MMMM - for months\nyy, yyy, yyyy - for years\nh, hh - for hours "
    "in 12 hour clock \nH, HH - for hours in 24 hour clock \nm, mm - for minutes\ns, ss - for "
    "seconds \na - AM/PM marker";
}

SelectCustomFormatController::SelectCustomFormatController()
    : AbstractViewController(ui::TableViewStyle::Grouped),
      formatter(std::make_unique<DateFormatter>()),
      now(Clock::now()) {}

// Defined here because the header only declares DateFormatter, and unique_ptr needs the complete
// type to delete it.
SelectCustomFormatController::~SelectCustomFormatController() = default;

void SelectCustomFormatController::viewDidLoad() {
  setTitle(L("Select format"));
  // Both cells exist before the base class loads, so a table that asks for its rows during that
  // call does not get null ones.
  formatCell = std::make_shared<EditFormatCell>();
  formatCell->setupWithValue(currentUser()->customCSVFormat.value_or(""));
  formatCell->nameValueField->addTarget(ui::kEditingChanged,
                                        [this](ui::Control&) { textChanged(); });
  resultCell = std::make_shared<DefaultViewCell>();
  resultCell->titleLabel->text = "";
  resultCell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  // The stored pattern was put in the field before the target was added, so the first example is
  // written by hand.
  textChanged();
  AbstractViewController::viewDidLoad();
  navigationItem().leftBarButtonItems = NavBarItemFactory::backButtonWithTitle(L("Reports"), *this);
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
  formatCell->nameValueField->becomeFirstResponder();
}

std::string SelectCustomFormatController::example() const { return formatter->stringFromDate(now); }

void SelectCustomFormatController::textChanged() {
  formatter->setDateFormat(formatCell->nameValueField->text);
  resultCell->titleLabel->text = example();
}

bool SelectCustomFormatController::onSave() {
  const std::string pattern = formatCell->nameValueField->text;
  // An empty pattern means the standard CSV date and time; any other must write something.
  if (!pattern.empty()) {
    // Set again from the field, so the check does not rely on an editing event having delivered
    // the latest text.
    formatter->setDateFormat(pattern);
    if (formatter->stringFromDate(now).empty()) {
      showAlertTitle(L("Warning"), L("This format gives no date. Please correct it."));
      // Nothing has been stored yet, and the screen stays open with the typed text for correction.
      return false;
    }
  }
  Ref<User> user = currentUser();
  // A cleared field is stored as an empty string, not as an absent value; viewDidLoad shows both
  // as an empty field.
  user->customCSVFormat = pattern;
  UserService::sharedInstance().updateUser(user);
  onCancel();
  return true;
}

Ref<ui::TableViewCell> SelectCustomFormatController::cellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  // Hands out the same two cells on every call, so a reload does not lose the text being typed.
  Ref<AbstractGroupedCell> cell = indexPath.row == 0 ? Ref<AbstractGroupedCell>(formatCell)
                                                     : Ref<AbstractGroupedCell>(resultCell);
  cell->prepareForTableView(table, indexPath);
  return cell;
}

Ref<ui::View> SelectCustomFormatController::viewForFooterInSection(ui::TableView& table, int) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // The height has to agree with the 140 that heightForFooterInSection returns.
  auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, table.frame().width(), 140));
  auto label =
      std::make_shared<ui::Label>(ui::Rect((table.frame().width() - 220) / 2, 5, 220, 130));
  label->numberOfLines = 0;
  label->font = ui::Font::systemFontOfSize(14);
  label->textAlignment = ui::TextAlignment::Center;
  label->textColor = theme->colorEmptyCellLabel.value_or(ui::Color::grayColor());
  if (!theme->ios7StyleTheme) {
    label->shadowColor = theme->colorEmptyCellLabelShadow;
    label->shadowOffset = ui::Size{0, 0.5};
  }
  label->backgroundColor = ui::Color::clearColor();
  label->text = L(kHelp);
  // Eight lines of the system font need a little more than 130 points: the label grows to its
  // text (inside the footer) so the last line is not lost.
  const double needed = std::ceil(label->sizeThatFits(ui::Size{220, 1e4}).height);
  // The height was rounded up, so 131.4 becomes 132. The top stays at 5, which leaves room for 135
  // points before the label passes the footer's edge.
  if (needed > label->frame().height()) {
    ui::Rect frame = label->frame();
    frame.size.height = needed;
    label->setFrame(frame);
  }
  footer->addSubview(label);
  return footer;
}
