// A multi-line text view (editable or not). Its text breaks at word boundaries over as many lines
// as it needs; when they are more than its height it scrolls (the person's drag or wheel), and
// while it is edited it keeps the caret's line in sight. The person types into it; the change
// callback runs after each change. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/ScrollView.h"

namespace ui {

class TextView : public ScrollView {
 public:
  using ScrollView::ScrollView;
  std::string kind() const override { return "TextView"; }

  std::string text;
  Font font = Font::systemFontOfSize(17);
  Color textColor = Color::blackColor();
  TextAlignment textAlignment = TextAlignment::Left;
  bool editable = true;
  KeyboardAppearance keyboardAppearance = KeyboardAppearance::Default;
  // Shown right above the keyboard while this view is being edited.
  Ref<View> inputAccessoryView;

  std::function<bool(TextView&)> shouldBeginEditing;
  std::function<void(TextView&)> didBeginEditing;
  std::function<bool(TextView&, size_t location, size_t length, const std::string&)>
      shouldChangeText;
  std::function<void(TextView&)> didChange;
  std::function<void(TextView&)> didEndEditing;

  bool isFirstResponder() const { return editing_; }
  bool becomeFirstResponder();
  bool resignFirstResponder();
  bool typeText(const std::string& typed);
  bool replaceText(const std::string& replacement);
  // The delete key: the last character goes.
  bool deleteBackward();

  // The lines the text shows at the view's width, from the first; a break at the text's end
  // starts a last, empty line.
  std::vector<std::string> lines() const;
  // Where the line `index` stands in the content (before the scroll) and the caret, after the
  // text's end, in the view's bounds (empty unless the view is edited).
  Rect lineRect(size_t index) const;
  Rect caretRect() const;

  void drawRect(Canvas& canvas, Rect rect) override;
  void layoutSubviews() override;

 private:
  // The content's size follows the text; the offset stays within it and, while the view is
  // edited, shows the caret's line.
  void fitContent();
  // Where the caret stands in the content (before the scroll).
  Rect caretInContent() const;
  bool change(size_t location, size_t length, const std::string& replacement);
  bool editing_ = false;
};

}  // namespace ui
