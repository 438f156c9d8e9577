// The template editor: a text view with a live preview above the keyboard, Cancel (no change)
// and Save (hands the text to editTemplateHandler, then returns). Shaking the device offers undo
// or redo of the typing and restoring the action's built-in template. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Classes/Model/TwitterSettings.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/ViewController.h"

class TwitterMessageTemplateController : public ui::ViewController {
 public:
  static constexpr const char* kUndoTitle = "Undo Typing";
  static constexpr const char* kRedoTitle = "Redo Typing";

  ~TwitterMessageTemplateController() override;
  std::string kind() const override { return "TwitterMessageTemplateController"; }

  int actionType = 0;
  std::function<void(const std::string&)> editTemplateHandler;
  // The settings whose template is edited; the current User's when the caller sets none.
  Ref<TwitterSettings> twitterSettings;

  Ref<ui::TextView> templateTextView;
  Ref<ui::View> templateView;  // the preview: the text view's input accessory view
  Ref<ui::Label> previewLabel;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void updatePreview();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  void undo();
  void redo();
  // The person shakes the device.
  void motionShake();
  void restoreDefaultTemplate();
  void onSave();
  void onCancel();

 private:
  void setText(const std::string& text);
  std::vector<std::string> undo_, redo_;
  std::string lastText_;
};
