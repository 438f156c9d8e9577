/*
 * Edits one of two templates as plain text, with a filled-in preview that rides on the keyboard.
 * Typing reaches the undo history through the text view's didChange callback, while undo, redo and
 * restore adjust the stacks themselves and then show their text through setText. lastText_ links
 * the two paths: it holds the text on show, so the next typed change knows what it replaced. The
 * edited text leaves the screen only through editTemplateHandler in onSave.
 */
#include "Classes/UI/More/About/TwitterMessageTemplateController.h"

#include <algorithm>

#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/About/TwitterTemplatePreview.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ShakeResponder.h"
#include "platform/uikit/Screen.h"

void TwitterMessageTemplateController::viewDidLoad() {
  // The caller's settings win, then the current user's, then a fresh object, so the code below can
  // use twitterSettings without a null check.
  if (!twitterSettings) {
    Ref<User> user = UserService::sharedInstance().user();
    twitterSettings =
        user && user->twitterSettings ? user->twitterSettings : std::make_shared<TwitterSettings>();
  }
  const bool phone = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });

  templateTextView = std::make_shared<ui::TextView>(view()->bounds());
  templateTextView->autoresizingMask = ui::kAutoresizingFlexibleSize;
  templateTextView->font = ui::Font::systemFontOfSize(phone ? 16 : 22);
  // Action type 0 is the start template; any other value selects the stop template.
  // restoreDefaultTemplate makes the same choice.
  templateTextView->text = actionType == 0 ? twitterSettings->twitterMessageTemplateStart
                                           : twitterSettings->twitterMessageTemplateStop;
  // didChange runs when the new text is already in place, so the old text has to be remembered
  // beforehand. Without this line the first undo would return to an empty text.
  lastText_ = templateTextView->text;
  // Example: with "A" on show, typing "B" pushes "A" and sets lastText_ to "AB"; undo then shows
  // "A" and moves "AB" to redo_.
  templateTextView->didChange = [this](ui::TextView& view) {
    // Each change is one undo step; a new change forgets what was undone.
    undo_.push_back(lastText_);
    redo_.clear();
    lastText_ = view.text;
    updatePreview();
  };
  templateTextView->didBeginEditing = [this](ui::TextView&) { updatePreview(); };
  view()->addSubview(templateTextView);

  // The header strip is part of the total height: on a phone 74 - 15 leaves 59 points for the
  // panel, otherwise 100 - 25 leaves 75.
  const double height = phone ? 74 : 100, strip = phone ? 15 : 25, margin = phone ? 6 : 12;
  templateView = std::make_shared<ui::View>(ui::Rect(0, 0, 320, height));
  auto header = std::make_shared<ui::Label>(ui::Rect(0, 0, 320, strip));
  header->backgroundColor = ui::Color::colorWithRed(84 / 255.0, 84 / 255.0, 84 / 255.0);
  header->text = L("Preview");
  header->textColor = ui::Color::whiteColor();
  header->textAlignment = ui::TextAlignment::Center;
  header->font = ui::Font::systemFontOfSize(phone ? 10 : 16);
  templateView->addSubview(header);
  auto panel = std::make_shared<ui::View>(ui::Rect(0, strip, 320, height - strip));
  panel->backgroundColor = ui::Color::colorWithRed(228 / 255.0, 228 / 255.0, 228 / 255.0);
  auto icon = std::make_shared<ui::ImageView>(ui::imageNamed("iconTwitter.png"));
  // A missing image counts as width 0, so the label moves left instead of failing. On a phone a
  // 20-point icon puts the label at 2 * 6 + 20 = 32 with width 288; without an icon it starts at
  // 12.
  const double iconWidth = icon->image ? icon->image->size().width : 0;
  icon->setFrame(ui::Rect(margin, 0, iconWidth, height - strip));
  icon->contentMode = ui::ContentMode::Center;
  panel->addSubview(icon);
  const double left = 2 * margin + iconWidth;
  previewLabel = std::make_shared<ui::Label>(ui::Rect(left, 0, 320 - left, height - strip));
  previewLabel->font = ui::Font::systemFontOfSize(phone ? 14 : 20);
  previewLabel->textColor = ui::Color::colorWithRed(53 / 255.0, 52 / 255.0, 52 / 255.0);
  // Zero means no line limit, so a long preview can wrap within the panel.
  previewLabel->numberOfLines = 0;
  panel->addSubview(previewLabel);
  templateView->addSubview(panel);
  // As the input accessory view, the preview moves with the keyboard and needs no positioning
  // here.
  templateTextView->inputAccessoryView = templateView;

  // The text ends where the keyboard (with the preview on it) begins, and fills the screen again
  // when it goes.
  NotificationCenter& center = NotificationCenter::defaultCenter();
  // Both observers are registered under this and capture it raw, so they must be removed before
  // the object dies; the destructor does that.
  center.addObserver(kKeyboardWillShowNotification, this, [this](const Notification& n) {
    const double keyboard = n.userInfo["UIKeyboardFrameEndUserInfoKey"]["height"].asReal();
    ui::Rect b = view()->bounds();
    // With a view 568 high and a keyboard of 290 the text gets 278. The lower bound of 0 prevents
    // a negative height when the keyboard is taller than the view.
    templateTextView->setFrame(ui::Rect(b.x(), b.y(), b.width(), std::max(0.0, b.height() - keyboard)));
    updatePreview();
  });
  center.addObserver(kKeyboardWillHideNotification, this,
                     [this](const Notification&) { templateTextView->setFrame(view()->bounds()); });

  updatePreview();
  // Comes after the observers are registered, so the keyboard notification that focusing can cause
  // already finds its handler.
  templateTextView->becomeFirstResponder();
}

TwitterMessageTemplateController::~TwitterMessageTemplateController() {
  NotificationCenter::defaultCenter().removeObserver(this);
}

// The label is created after the text view, so a label that exists implies a text view to read.
// Before that point the call does nothing.
void TwitterMessageTemplateController::updatePreview() {
  if (previewLabel) previewLabel->text = TwitterTemplatePreview::fill(templateTextView->text);
}

// Shows a text that was not typed. Updating lastText_ makes the next typed change record this text
// as its undo step; the stacks are left to the callers, which must push the old text first.
void TwitterMessageTemplateController::setText(const std::string& text) {
  templateTextView->text = text;
  lastText_ = text;
  updatePreview();
}

// Moves one step back: the current text goes to redo_ before the last undo_ entry replaces it.
// With undo_ holding "A", "AB" and "ABC" on show, the result is "AB" on show, "A" left in undo_
// and "ABC" in redo_.
void TwitterMessageTemplateController::undo() {
  if (undo_.empty()) return;
  redo_.push_back(templateTextView->text);
  std::string previous = undo_.back();
  undo_.pop_back();
  setText(previous);
}

// The mirror of undo. It pushes to undo_ directly and keeps the rest of redo_, so several steps
// can be redone in a row; only a new change clears them.
void TwitterMessageTemplateController::redo() {
  if (redo_.empty()) return;
  undo_.push_back(templateTextView->text);
  std::string next = redo_.back();
  redo_.pop_back();
  setText(next);
}

// Counts as a change of its own: the replaced text becomes an undo step and the redo history is
// dropped, so a restore can be undone like typing.
void TwitterMessageTemplateController::restoreDefaultTemplate() {
  undo_.push_back(templateTextView->text);
  redo_.clear();
  setText(actionType == 0 ? twitterSettings->twitterDefaultMessageTemplateStart
                          : twitterSettings->twitterDefaultMessageTemplateStop);
}

void TwitterMessageTemplateController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  ui::ShakeResponder::become(*this, [this] { motionShake(); });
}

void TwitterMessageTemplateController::motionShake() {
  std::weak_ptr<ui::ViewController> weak = self();
  // Wraps a member function as an alert handler that holds the screen weakly, so a button does
  // nothing once the screen has gone.
  auto act = [weak](void (TwitterMessageTemplateController::*what)()) {
    return [weak, what](ui::AlertAction&) {
      if (auto s = std::static_pointer_cast<TwitterMessageTemplateController>(weak.lock()))
        ((*s).*what)();
    };
  };
  Ref<ui::AlertController> alert;
  if (canUndo() || canRedo()) {
    alert = ui::AlertController::alertControllerWithTitle(std::nullopt, std::nullopt,
                                                          ui::AlertControllerStyle::Alert);
    alert->addAction(
        ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
    // Undo takes precedence, and redo is offered only when nothing is left to undo. After two
    // changes and one undo the alert still offers undo; after a second undo it offers redo.
    if (canUndo())
      alert->addAction(
          ui::AlertAction::actionWithTitle(L(kUndoTitle), ui::AlertActionStyle::Default,
                                           act(&TwitterMessageTemplateController::undo)));
    else
      alert->addAction(
          ui::AlertAction::actionWithTitle(L(kRedoTitle), ui::AlertActionStyle::Default,
                                           act(&TwitterMessageTemplateController::redo)));
    alert->addAction(ui::AlertAction::actionWithTitle(
        L("Restore default template"), ui::AlertActionStyle::Default,
        act(&TwitterMessageTemplateController::restoreDefaultTemplate)));
  } else {
    alert = ui::AlertController::alertControllerWithTitle(
        L("Restore default template?"), std::nullopt, ui::AlertControllerStyle::Alert);
    alert->addAction(
        ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
    alert->addAction(ui::AlertAction::actionWithTitle(
        L("Restore"), ui::AlertActionStyle::Default,
        act(&TwitterMessageTemplateController::restoreDefaultTemplate)));
  }
  presentViewController(alert, true);
}

// The handler gets the text before the pop, while this screen is still on the stack. Nothing is
// written to twitterSettings here, so storing the text is up to the handler.
void TwitterMessageTemplateController::onSave() {
  if (editTemplateHandler) editTemplateHandler(templateTextView->text);
  if (navigationController()) navigationController()->popViewControllerAnimated(true);
}

void TwitterMessageTemplateController::onCancel() {
  if (navigationController()) navigationController()->popViewControllerAnimated(true);
}
