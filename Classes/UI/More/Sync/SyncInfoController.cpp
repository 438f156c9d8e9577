/*
 * Shows the counts of both sides and turns a tap into a choice. The first section has one row for
 * each entry of kCountKeys, and the two sections after it hold one action each. Rows read
 * diffDictionary as they are built, so it has to be set before the table loads. Picking an action
 * calls handlerBlock and then dismisses; Cancel dismisses without calling it, so the presenter
 * hears nothing.
 */
#include "Classes/UI/More/Sync/SyncInfoController.h"

#include <algorithm>

#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/Sync/SyncPreviewCell.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"

void SyncInfoController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });

  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool large = syncscreens::largeIdiom();
  const double margin = large ? 30 : 5;
  const double width = tableView->frame().width();
  auto label = std::make_shared<ui::Label>();
  label->text =
      L("There is data on both your local client and the remote server. You can delete the local "
        "and use the remote data OR your data can be merged");
  label->font = ui::Font::boldSystemFontOfSize(large ? 20 : 16);
  label->numberOfLines = 0;
  label->textAlignment = ui::TextAlignment::Center;
  label->textColor = theme->colorEmptyCellLabel.value_or(ui::Color::blackColor());
  if (!theme->ios7StyleTheme) {
    label->shadowColor = theme->colorEmptyCellLabelShadow;
    label->shadowOffset = ui::Size{0, 1};
  }
  label->backgroundColor = ui::Color::clearColor();
  // Measures the wrapped text at the label's real width and caps it at 300 points. On a 320-point
  // table with the small margin the text wraps at 310; a text height of 60 gives a header of 70,
  // which leaves 5 points above and below the label.
  const double textHeight =
      std::min(300.0, label->font.sizeOfText(label->text, width - 2 * margin).height);
  label->setFrame(ui::Rect(margin, 5, width - 2 * margin, textHeight));
  auto header = std::make_shared<ui::View>(ui::Rect(0, 0, width, textHeight + 10));
  header->addSubview(label);
  tableView->tableHeaderView = header;
}

Ref<ui::TableViewCell> SyncInfoController::cellForRowAtIndexPath(ui::TableView& table,
                                                                 ui::IndexPath path) {
  if (path.section == 0) {
    auto cell = std::make_shared<SyncPreviewCell>("SyncPreviewCellId");
    const std::string key = kCountKeys[path.row];
    // SyncPreviewCell takes its title from the dictionary's key, so each side is cut down to a
    // one-entry dictionary under the same key. Row 2, for example, passes only "intervals" with
    // its local and its remote count.
    cell->setupWithLocalInfo(Value(Value::Dictionary{{key, diffDictionary["local"][key]}}),
                             Value(Value::Dictionary{{key, diffDictionary["remote"][key]}}));
    cell->prepareForTableView(table, path);
    return cell;
  }
  auto cell = std::make_shared<ActionViewCell>("ActionCellId");
  cell->setActionType(ActionViewCell::kActionTypeAction);
  // The order of these two sections is tied to didSelectRowAtIndexPath, which derives the choice
  // from the section number; swapping the titles here alone would make each button do the other's
  // work.
  cell->setTitle(path.section == 1 ? L("Delete local and use remote") : L("Merge"));
  return cell;
}

double SyncInfoController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (syncscreens::largeIdiom()) return 66;
  return path.section == 0 ? 40 : 44;
}

double SyncInfoController::heightForHeaderInSection(ui::TableView&, int section) {
  if (section == 0) return syncscreens::largeIdiom() ? 60 : 30;
  return 10;
}

Ref<ui::View> SyncInfoController::viewForHeaderInSection(ui::TableView& table, int section) {
  // Taken from the height method so that the view and the space the table reserves for it agree.
  // Sections 1 and 2 return the bare view as a 10-point gap.
  const double height = heightForHeaderInSection(table, section);
  auto header = std::make_shared<ui::View>(ui::Rect(0, 0, table.frame().width(), height));
  if (section != 0) return header;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  if (theme->ios7StyleTheme && theme->tableBackgroundColor) {
    header->backgroundColor = theme->tableBackgroundColor->colorWithAlphaComponent(0.7);
  } else {
    header->backgroundColor = ui::Color::clearColor();
  }
  const double half = table.frame().width() / 2;
  const char* titles[] = {"Local", "Remote"};
  // Splits the width in two as SyncPreviewCell does, so each heading stands over its column: on a
  // 320-point table the labels start at 0 and 160. The entries of titles are localization keys and
  // are translated when assigned.
  for (int i = 0; i < 2; ++i) {
    auto label = std::make_shared<ui::Label>(ui::Rect(half * i, 0, half, height));
    label->text = L(titles[i]);
    label->font = ui::Font::boldSystemFontOfSize(syncscreens::largeIdiom() ? 20 : 16);
    label->textAlignment = ui::TextAlignment::Center;
    label->textColor = theme->logsCellCategoryNameColor.value_or(ui::Color::blackColor());
    label->shadowColor = theme->logsCellLabelShadowColor;
    label->backgroundColor = ui::Color::clearColor();
    header->addSubview(label);
  }
  return header;
}

void SyncInfoController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  if (path.section == 0) return;
  // Works on a copy, so the function stays alive while it runs even if the handler replaces or
  // clears handlerBlock. Section 1 becomes 0, kChoiceReplace, and section 2 becomes 1,
  // kChoiceMerge. The handler runs before the dismissal starts.
  auto handler = handlerBlock;
  if (handler) handler(path.section - 1);
  onCancel();
}

// Dismisses through the navigation controller when there is one, because that is the controller
// that was presented; without one the screen dismisses itself.
void SyncInfoController::onCancel() {
  ui::ViewController* presented = navigationController();
  (presented ? *presented : static_cast<ui::ViewController&>(*this))
      .dismissViewControllerAnimated(true);
}
