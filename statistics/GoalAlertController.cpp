/*
 * Edits two plain fields, the sound file name and the alert switch, that whoever opens the screen
 * fills in beforehand. Section 0 holds the switch and section 1 one row per goal sound; taps
 * change the fields, and the rows are drawn from them again after a sound is picked. Nothing
 * leaves the screen until Save passes both values to the edit block.
 */
#include "statistics/GoalAlertController.h"

#include <algorithm>

#include "Classes/Service/GoalService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/SwitchViewCell.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"

void GoalAlertController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Goal alert"));
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
}

void GoalAlertController::onSave() {
  // The block runs before the pop, so the values are handed over while this controller is still on
  // the navigation stack. Without a block, Save merely closes the screen.
  if (editBlock) editBlock(soundFile, alertOnOff);
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

SystemSound::SoundID GoalAlertController::createSoundID(const std::string& name) {
  // Only the shipped goal sounds are played, so no other name ever becomes a path.
  const auto& files = GoalService::goalAlertSoundFiles();
  if (name.empty() || std::find(files.begin(), files.end(), name) == files.end()) return 0;
  return SystemSound::createSoundID(Localization::resourceDirectory() + "/" + name);
}

int GoalAlertController::numberOfRowsInSection(ui::TableView&, int section) {
  return section == 0 ? 1 : int(GoalService::goalAlertSoundFiles().size());
}

Ref<ui::TableViewCell> GoalAlertController::cellForRowAtIndexPath(ui::TableView& table,
                                                                  ui::IndexPath path) {
  if (path.section == 0) {
    auto cell = std::make_shared<SwitchViewCell>();
    cell->titleLabel->text = L("Alert");
    cell->switchControl->setOn(alertOnOff);
    cell->switchControl->addTarget(ui::kValueChanged, [this](ui::Control& sender) {
      onAlert(static_cast<ui::Switch&>(sender).isOn());
    });
    cell->setSeparatorOffset(15);
    cell->prepareForTableView(table, path);
    return cell;
  }
  const auto& files = GoalService::goalAlertSoundFiles();
  const auto names = GoalService::goalAlertSoundNames();
  auto cell = std::make_shared<DefaultViewCell>("CellId");
  cell->titleLabel->text = names[size_t(path.row)];
  // An empty sound file marks row 0. A name that is not in the list matches no row, so no
  // checkmark appears.
  const bool checked = soundFile.empty() ? path.row == 0 : files[size_t(path.row)] == soundFile;
  cell->setAccessoryType(checked ? ui::TableViewCellAccessoryType::Checkmark
                                 : ui::TableViewCellAccessoryType::None);
  cell->setSeparatorOffset(15);
  cell->prepareForTableView(table, path);
  return cell;
}

void GoalAlertController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.section != 1) return;
  soundFile = GoalService::goalAlertSoundFiles()[size_t(path.row)];
  // An id of 0 means there is nothing to play, but the choice is still kept and marked.
  if (SystemSound::SoundID id = createSoundID(soundFile)) SystemSound::play(id);
  tableView->reloadData();
}
