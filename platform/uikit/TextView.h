// A multi-line text view (editable or not). The person types into it; the change callback runs
// after each change. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/uikit/View.h"

namespace ui {

class TextView : public View {
 public:
  using View::View;
  std::string kind() const override { return "TextView"; }

  std::string text;
  Font font = Font::systemFontOfSize(17);
  Color textColor = Color::blackColor();
  TextAlignment textAlignment = TextAlignment::Left;
  bool editable = true;
  bool scrollEnabled = true;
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

  void drawRect(Canvas& canvas, Rect rect) override;

 private:
  bool change(size_t location, size_t length, const std::string& replacement);
  bool editing_ = false;
};

}  // namespace ui
