// A button: titles, images and background images per state, title colour, and the tap verb,
// which sends touch-up-inside when the button is enabled and shown. Main thread only.
#pragma once
#include <map>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/uikit/Control.h"
#include "platform/uikit/Label.h"

namespace ui {

enum class ButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::Custom, Rect frame = Rect());
  static Ref<Button> buttonWithType(ButtonType type) { return std::make_shared<Button>(type); }
  std::string kind() const override { return "Button"; }

  ButtonType buttonType() const { return type_; }

  void setTitle(const std::string& title, ControlState state = ControlState::Normal);
  std::string titleForState(ControlState state) const;
  // The title shown now: the current state's, else the normal one.
  std::string currentTitle() const;
  void setTitleColor(const Color& color, ControlState state = ControlState::Normal);
  std::optional<Color> titleColorForState(ControlState state) const;
  void setImage(const Ref<Image>& image, ControlState state = ControlState::Normal);
  Ref<Image> imageForState(ControlState state) const;
  Ref<Image> currentImage() const;
  void setBackgroundImage(const Ref<Image>& image, ControlState state = ControlState::Normal);
  Ref<Image> backgroundImageForState(ControlState state) const;

  const Ref<Label>& titleLabel() const { return titleLabel_; }
  EdgeInsets contentEdgeInsets, titleEdgeInsets, imageEdgeInsets;
  bool showsTouchWhenHighlighted = false;
  bool adjustsImageWhenHighlighted = true;

  // The person taps the button; false when it cannot be tapped.
  bool tap();

  Size sizeThatFits(Size size) const override;
  void drawRect(Canvas& canvas, Rect rect) override;

 private:
  ControlState currentState() const;
  ButtonType type_;
  std::map<ControlState, std::string> titles_;
  std::map<ControlState, Color> titleColors_;
  std::map<ControlState, Ref<Image>> images_, backgrounds_;
  Ref<Label> titleLabel_;
};

}  // namespace ui
