/*
 * Lists the names from ApplicationTheme::availableThemes() and hands a tapped one to
 * SettingsController::chooseTheme. The row number is the index into that list both when a cell is
 * built and when it is tapped, so the list has to keep its order while the screen is shown.
 */
#include "Classes/UI/More/Settings/SelectThemeViewController.h"

#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/Settings/SettingsController.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"

void SelectThemeViewController::viewDidLoad() {
  setTitle(L("Select theme"));
  AbstractViewController::viewDidLoad();
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonWithTitle(L("Settings"), *this);
}

int SelectThemeViewController::numberOfRowsInSection(ui::TableView&, int) {
  return int(ApplicationTheme::availableThemes().size());
}

Ref<ui::TableViewCell> SelectThemeViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                        ui::IndexPath indexPath) {
  auto cell = std::make_shared<DefaultViewCell>(
      themedIdentifierForIdentifier("ThemeCell", table, indexPath));
  // Only the label is translated.
  cell->titleLabel->text = L(ApplicationTheme::availableThemes()[size_t(indexPath.row)]);
  cell->prepareForTableView(table, indexPath);
  return cell;
}

void SelectThemeViewController::didSelectRowAtIndexPath(ui::TableView& table,
                                                        ui::IndexPath indexPath) {
  // The list stays open after a choice, so the highlight is cleared here.
  table.deselectRowAtIndexPath(indexPath, true);
  // Passes the internal name, not the translated label, so the choice does not depend on the
  // language.
  SettingsController::chooseTheme(ApplicationTheme::availableThemes()[size_t(indexPath.row)]);
}
