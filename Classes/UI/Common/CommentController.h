// The full-screen editor of an activity's comment. The caller sets the starting text and the
// handler; Save hands the current text to the handler (which closes the editor when it wants to),
// Cancel closes it: a dismissal when it was presented as the root of its own navigation
// controller, a pop otherwise. The keyboard opens at once and the text view shrinks while it
// shows. Keyboard notifications carry "UIKeyboardFrameEndUserInfoKey" (a dictionary with
// "height") and "UIKeyboardAnimationDurationUserInfoKey" (seconds). Main thread only.
#pragma once
#include <functional>
#include <string>

#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/uikit/TextView.h"

class CommentController : public AbstractViewController {
 public:
  using EditCommentHandler = std::function<void(const std::string& text)>;

  CommentController() = default;
  ~CommentController() override;
  std::string kind() const override { return "CommentController"; }

  std::string text;
  EditCommentHandler editCommentHandler;
  Ref<ui::TextView> commentTextView;
  // Whether the text view asks for the dark keyboard (dark themes).
  bool darkKeyboard = false;

  void viewDidLoad() override;
  void keyboardWillShow(const Notification& notification);
  void keyboardWillHide(const Notification& notification);
  void onSave();
  void onCancel() override;

  bool shouldAutorotate() override { return true; }
  unsigned supportedInterfaceOrientations() override { return ui::kOrientationAllButUpsideDown; }
};
