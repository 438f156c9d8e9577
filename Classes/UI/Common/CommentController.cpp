/*
 * Edits a comment in a text view that fills the screen above the keyboard. Loading the view copies
 * the starting text in, colours the editor by theme, opens the keyboard and starts listening for
 * keyboard notifications, which resize the text view. Saving passes the edited text to the
 * handler, and cancelling closes the screen without calling it.
 */
#include "Classes/UI/Common/CommentController.h"

#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"

// The observers' lambdas capture this, so they must be gone before the controller is.
CommentController::~CommentController() {
  NotificationCenter::defaultCenter().removeObserver(this);
}

void CommentController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });

  commentTextView = std::make_shared<ui::TextView>(view()->bounds());
  commentTextView->font = ui::Font::systemFontOfSize(16);
  commentTextView->autoresizingMask = kAutoresizingFlexibleSize;
  if (theme->isDefault() || theme->name == "iPhone Black") {
    tableView->addSubview(commentTextView);
  } else {
    view()->addSubview(commentTextView);
  }
  // Copied once, at load: set text before the view loads. Edits stay in the text view and are not
  // written back to this field.
  commentTextView->text = text;
  if (theme->isDark()) {
    commentTextView->backgroundColor = theme->tableBackgroundColor;
    commentTextView->textColor = theme->cellTextFieldLabelColor.value_or(ui::Color::whiteColor());
  } else {
    commentTextView->backgroundColor = ui::Color::whiteColor();
    commentTextView->textColor = ui::Color::grayColor();
  }
  darkKeyboard = theme->isDark();
  commentTextView->keyboardAppearance = darkKeyboard ? ui::KeyboardAppearance::Dark : ui::KeyboardAppearance::Default;
  commentTextView->becomeFirstResponder();

  NotificationCenter& center = NotificationCenter::defaultCenter();
  // The did-show notification drives the shrinking, as it always has.
  center.addObserver(kKeyboardDidShowNotification, this,
                     [this](const Notification& n) { keyboardWillShow(n); });
  center.addObserver(kKeyboardWillHideNotification, this,
                     [this](const Notification& n) { keyboardWillHide(n); });
}

// Runs once the keyboard is up, despite the name. The height comes off the view's full bounds, not
// the text view's current frame, so repeated notifications don't shrink it further: 568 points
// less a 216-point keyboard gives 352 each time.
void CommentController::keyboardWillShow(const Notification& notification) {
  double height = notification.userInfo["UIKeyboardFrameEndUserInfoKey"]["height"].asReal();
  ui::Rect b = view()->bounds();
  commentTextView->setFrame(ui::Rect(b.x(), b.y(), b.width(), b.height() - height));
}

void CommentController::keyboardWillHide(const Notification&) {
  commentTextView->setFrame(view()->bounds());
}

// Leaves the screen open; closing it is up to the handler. Without a handler nothing happens.
void CommentController::onSave() {
  if (editCommentHandler) editCommentHandler(commentTextView->text);
}

void CommentController::onCancel() {
  ui::NavigationController* nav = navigationController();
  ui::ViewController* presenter = nav ? nav->presentingViewController() : nullptr;
  // Dismisses when the navigation controller is itself what its presenter shows; otherwise this
  // screen is popped. With no navigation controller neither happens.
  if (presenter && presenter->presentedViewController().get() == nav) {
    nav->dismissViewControllerAnimated(true);
    return;
  }
  if (nav) nav->popViewControllerAnimated(true);
}
