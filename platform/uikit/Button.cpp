/*
 * Keeps titles, colours and images in maps keyed by control state and picks from them at the
 * moment of use, according to the enabled, highlighted and selected flags. Sizing and drawing both
 * go through these lookups, so they agree on what is shown. The title label lends its font,
 * alignment and fitting rule, while the text comes from the map. A tap sends its two events
 * through Control to the registered targets.
 */
#include "platform/uikit/Button.h"

#include <algorithm>

#include "platform/foundation/AutoreleasePool.h"

namespace ui {

Button::Button(ButtonType type, Rect frame) : Control(frame), type_(type) {
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->font = Font::systemFontOfSize(15);
  titleLabel_->textAlignment = TextAlignment::Center;
}

// The order of the tests is the priority: a button both disabled and selected counts as Disabled,
// and without a disabled title it shows the normal one, not the selected one.
ControlState Button::currentState() const {
  if (!enabled) return ControlState::Disabled;
  if (highlighted) return ControlState::Highlighted;
  if (selected) return ControlState::Selected;
  return ControlState::Normal;
}

void Button::setTitle(const std::string& title, ControlState state) { titles_[state] = title; }

// An empty string stored for a state counts as set, so it blanks the title in that state instead
// of falling back to the normal one.
std::string Button::titleForState(ControlState state) const {
  auto it = titles_.find(state);
  if (it != titles_.end()) return it->second;
  it = titles_.find(ControlState::Normal);
  return it != titles_.end() ? it->second : std::string();
}

std::string Button::currentTitle() const { return titleForState(currentState()); }

void Button::setTitleColor(const Color& color, ControlState state) { titleColors_[state] = color; }

std::optional<Color> Button::titleColorForState(ControlState state) const {
  auto it = titleColors_.find(state);
  if (it == titleColors_.end()) it = titleColors_.find(ControlState::Normal);
  if (it == titleColors_.end()) return std::nullopt;
  return it->second;
}

void Button::setImage(const Ref<Image>& image, ControlState state) { images_[state] = image; }

// Unlike a title, a null image stored for a state counts as not set and gives way to the normal
// image.
Ref<Image> Button::imageForState(ControlState state) const {
  auto it = images_.find(state);
  if (it != images_.end() && it->second) return it->second;
  it = images_.find(ControlState::Normal);
  return it != images_.end() ? it->second : nullptr;
}

Ref<Image> Button::currentImage() const { return imageForState(currentState()); }

void Button::setBackgroundImage(const Ref<Image>& image, ControlState state) {
  backgrounds_[state] = image;
}

Ref<Image> Button::backgroundImageForState(ControlState state) const {
  auto it = backgrounds_.find(state);
  if (it != backgrounds_.end() && it->second) return it->second;
  it = backgrounds_.find(ControlState::Normal);
  return it != backgrounds_.end() ? it->second : nullptr;
}

bool Button::tap() {
  if (!isInteractive()) return false;
  // One touch is one event: the button and its screen outlive whatever the touch-down does, and
  // the finger still lifts on it (a screen closed on touch-down leaves while it animates).
  AutoreleasePool::Scope event;
  // shared_from_this needs the button to be owned by a Ref already, not to live on the stack.
  Ref<View> keep = shared_from_this();
  // Whether the button can be tapped is checked once, above; a touch-down action that disables it
  // does not hold back the touch-up.
  sendActionsForControlEvents(kTouchDown);
  sendActionsForControlEvents(kTouchUpInside);
  return true;
}

// Image and title sit side by side, so widths add up and the taller one sets the height. A 40x18
// title, a 20x20 image and content insets of 5 on each side give 70x30. The proposed size is
// ignored.
Size Button::sizeThatFits(Size) const {
  Size t = titleLabel_->font.sizeOfText(currentTitle());
  Size i = currentImage() ? currentImage()->size() : Size{};
  return Size{t.width + i.width + contentEdgeInsets.left + contentEdgeInsets.right,
              std::max(t.height, i.height) + contentEdgeInsets.top + contentEdgeInsets.bottom};
}

void Button::drawRect(Canvas& canvas, Rect rect) {
  if (auto bg = backgroundImageForState(currentState())) canvas.drawImage(*bg, rect);
  Rect content = insetRect(rect, contentEdgeInsets);
  double x = content.minX();
  if (auto img = currentImage()) {
    Size s = img->size();
    std::string title = currentTitle();
    double total = s.width + titleLabel_->font.widthOfText(title);
    // Image and title are centred as one block. In a content area from 0 to 100, a 20 wide image
    // and a 40 wide title start at 20, and the title follows at 40.
    x = content.midX() - total / 2;
    // The image's insets move the image alone (a title menu's arrow sits beside its title).
    const Rect imageArea = insetRect(content, imageEdgeInsets);
    canvas.drawImage(*img, Rect(imageArea.midX() - total / 2, imageArea.midY() - s.height / 2,
                                s.width, s.height));
    x += s.width;
  }
  std::string title = currentTitle();
  if (!title.empty()) {
    // The colour falls back step by step: the state's, the normal one, the tint, then a fixed
    // blue.
    Color c = titleColorForState(currentState())
                  .value_or(effectiveTintColor().value_or(Color::colorWithRed(0, 0.48, 1)));
    Rect tr =
        currentImage() ? Rect(x, content.minY(), content.maxX() - x, content.height()) : content;
    // The title as its label fits it: shrunk as far as the label allows, then cut.
    TextFitRule rule = titleLabel_->fitRule();
    // A button title is a single line whatever the label says; only this local rule is changed.
    rule.numberOfLines = 1;
    const FittedText shown = fitText(title, titleLabel_->font, tr.width(), 0, rule);
    canvas.drawText(shown.lines.front(), tr, shown.font, c,
                    currentImage() ? TextAlignment::Left : titleLabel_->textAlignment,
                    titleLabel_->lineBreakMode);
  }
}

}  // namespace ui
