/*
 * Shows the lock's state as a grouped table and sends each passcode change to an entry screen.
 * readLock copies the switches from the shared lock into fields, and the rows and the tap handling
 * go by those copies, so it has to run before a reload. It runs when the screen appears and when
 * the entry screen reports a change through the delegate call. The erase switch is handled here
 * directly, with a confirmation before it is turned on.
 */
#include "Classes/UI/More/Settings/PinLatchSettingsViewController.h"

#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/Settings/PinLatch.h"
#include "Classes/UI/More/Settings/PinLatchViewController.h"
#include "Classes/UI/More/Settings/SettingsTableController.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"

void PinLatchSettingsViewController::viewDidLoad() {
  setTitle(L("Passcode Lock"));
  // The switch is made before the base class sets up the screen, because the erase row uses it
  // without a null check.
  eraseDataSwitch = std::make_shared<ui::Switch>();
  eraseDataSwitch->addTarget(ui::kValueChanged, [this](ui::Control&) { eraseDataSwitched(); });
  AbstractViewController::viewDidLoad();
  navigationItem().leftBarButtonItems = NavBarItemFactory::backButtonWithTitle(L("Back"), *this);
}

void PinLatchSettingsViewController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  readLock();
  // The lock has just been read, so the reloaded rows show its present state; a table that has not
  // loaded yet is left alone.
  if (tableView && tableView->hasLoaded()) tableView->reloadData();
}

void PinLatchSettingsViewController::readLock() {
  PinLatch& lock = PinLatch::sharedLock();
  passcodeLockOn = lock.isPasscodeRequired();
  eraseDataOn = lock.isEraseDataOn();
  if (eraseDataSwitch) eraseDataSwitch->setOn(eraseDataOn);
}

int PinLatchSettingsViewController::numberOfSectionsInTableView(ui::TableView&) {
  // Section 2, the erase row, exists only with eraseOption set. The shared lock starts with it
  // false, which gives two sections.
  return PinLatch::sharedLock().eraseOption ? 3 : 2;
}

Ref<ui::TableViewCell> PinLatchSettingsViewController::cellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  // A new cell is built for each request, so no colour or disabled state carries over from another
  // row.
  auto cell = std::make_shared<DefaultViewCell>("PinLatchSettingsCell");
  cell->titleLabel->textAlignment = ui::TextAlignment::Center;
  switch (indexPath.section) {
    case 0:
      cell->titleLabel->text = L(passcodeLockOn ? "Turn Passcode Off" : "Turn Passcode On");
      break;
    case 1:
      cell->titleLabel->text = L("Change Passcode");
      if (!passcodeLockOn) cell->titleLabel->textColor = ui::Color::grayColor();
      // Greyed because there is no passcode to change: unavailable, not merely faint.
      cell->titleLabel->enabled = passcodeLockOn;
      break;
    default:
      cell->titleLabel->text = L("Erase Data");
      cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
      // The one switch object is shared by successive cells, so its position survives a reload.
      cell->accessoryView = eraseDataSwitch;
      eraseDataSwitch->enabled = passcodeLockOn;
      cell->titleLabel->textColor =
          passcodeLockOn ? ui::Color::blackColor() : ui::Color::grayColor();
      cell->titleLabel->enabled = passcodeLockOn;
      break;
  }
  cell->prepareForTableView(table, indexPath);
  return cell;
}

std::optional<std::string> PinLatchSettingsViewController::titleForFooterInSection(ui::TableView&,
                                                                                   int section) {
  // Sections 0 and 1 get an empty footer text rather than no value.
  if (section != 2) return std::string();
  return SettingsTableController::formatNumber(
      L("Erase all content in the app after %d failed passcode attempts."),
      PinLatch::sharedLock().attemptsAllowed);
}

void PinLatchSettingsViewController::didSelectRowAtIndexPath(ui::TableView& table,
                                                             ui::IndexPath indexPath) {
  if (indexPath.section == 0) {
    // Turning the lock off asks for the present passcode, while turning it on asks for a new one
    // twice.
    presentEntry(passcodeLockOn ? PinLatchViewController::kModeTurnOff
                                : PinLatchViewController::kModeSet);
  } else if (indexPath.section == 1 && passcodeLockOn) {
    presentEntry(PinLatchViewController::kModeChange);
    table.deselectRowAtIndexPath(indexPath, true);
  }
}

void PinLatchSettingsViewController::presentEntry(unsigned mode) {
  auto entry = std::make_shared<PinLatchViewController>();
  // The mode has to be set before the screen is presented, because its viewDidLoad picks the title
  // and the Cancel button from it.
  entry->mode = mode;
  // The entry screen keeps this as a plain pointer, so this controller must stay alive while that
  // screen is up.
  entry->delegate = this;
  auto nav = std::make_shared<ui::NavigationController>(entry);
  if (ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad) {
    nav->modalPresentationStyle = ui::ModalPresentationStyle::FormSheet;
    // The code is finished or cancelled on the screen itself, never pulled away half typed.
    nav->modalInPresentation = true;
    nav->navigationBar.barStyle = 1;
    nav->navigationBar.translucent = true;
  } else if (ui::NavigationController* own = navigationController()) {
    // Outside the form sheet the entry screen takes on the bar look of the screen it covers.
    nav->navigationBar.tintColor = own->navigationBar.tintColor;
    nav->navigationBar.translucent = own->navigationBar.translucent;
    nav->navigationBar.barStyle = own->navigationBar.barStyle;
  }
  presentViewController(nav, true);
}

void PinLatchSettingsViewController::eraseDataSwitched() {
  PinLatch& lock = PinLatch::sharedLock();
  // Turning off is stored at once without a question; only turning on needs the sheet.
  if (!eraseDataSwitch->isOn()) {
    lock.setEraseDataOn(false);
    return;
  }
  // The switch already stands at on here, but nothing is stored until Enable is chosen. Cancel
  // stores NO and slides the switch back, so the control and the keychain agree again.
  auto sheet = ui::AlertController::alertControllerWithTitle(
      SettingsTableController::formatNumber(
          L("All data in this app will be erased after %d failed passcode attempts."),
          lock.attemptsAllowed),
      std::nullopt, ui::AlertControllerStyle::ActionSheet);
  sheet->addAction(ui::AlertAction::actionWithTitle(L("Enable"), ui::AlertActionStyle::Destructive,
                                                    [this](ui::AlertAction&) {
                                                      PinLatch::sharedLock().setEraseDataOn(true);
                                                      eraseDataSwitch->setOn(true, true);
                                                    }));
  sheet->addAction(ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel,
                                                    [this](ui::AlertAction&) {
                                                      PinLatch::sharedLock().setEraseDataOn(false);
                                                      eraseDataSwitch->setOn(false, true);
                                                    }));
  presentViewController(sheet, true);
}

void PinLatchSettingsViewController::didSettingsChanged(PinLatchViewController&) {
  // The entry screen calls this before it dismisses itself, so the rows are brought up to date
  // without waiting for viewWillAppear.
  readLock();
  if (tableView) tableView->reloadData();
}
