// The alert of a goal: an on/off switch and the choice of its sound ("None" or one of the three
// alarm files). Choosing a sound plays it once and moves the checkmark; the switch and the sound
// are independent. Save hands back (sound file, switch); Cancel discards. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/services/SystemSound.h"

class GoalAlertController : public AbstractViewController {
 public:
  using EditBlock = std::function<void(const std::string& soundFile, bool alertOn)>;

  GoalAlertController() = default;
  std::string kind() const override { return "GoalAlertController"; }

  bool alertOnOff = false;
  std::string soundFile;
  EditBlock editBlock;

  void viewDidLoad() override;
  void onSave();
  void onAlert(bool on) { alertOnOff = on; }
  // The sound of the named file in the resource folder; the same id for the same file, and 0
  // for a name that is not one of the goal sounds.
  SystemSound::SoundID createSoundID(const std::string& name);

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
};
