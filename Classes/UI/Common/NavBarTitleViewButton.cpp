/*
 * Draws a navigation title as a button: two labels laid over it carry the text, while the button's
 * own image is the arrow. The constructor takes fonts, colours and arrows from the current theme.
 * Setting a title measures it to place the arrow, and a theme update renews arrows and colours but
 * leaves the fonts alone.
 */
#include "Classes/UI/Common/NavBarTitleViewButton.h"

#include <cmath>

#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

namespace {
constexpr int kTitleResizing =
    kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleWidth | kAutoresizingFlexibleRightMargin;
}

NavBarTitleViewButton::NavBarTitleViewButton() : ui::Button(ui::ButtonType::Custom) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
  const double width = phone ? 200 : 400;
  setFrame(ui::Rect(0, 0, width, 47));
  setArrows();
  autoresizingMask = kTitleResizing;
  ui::Color titleColor = theme->navBarTitleColor.value_or(ui::Color::whiteColor());

  buttonLabel = cellLabelWithFrame(ui::Rect(0, 0, width, 36), "", titleColor);
  buttonLabel->backgroundColor = ui::Color::clearColor();
  buttonLabel->font =
      theme->ios7StyleTheme ? ui::Font::systemFontOfSize(20) : ui::Font::boldSystemFontOfSize(20);
  buttonLabel->textAlignment = ui::TextAlignment::Center;
  buttonLabel->autoresizingMask = kTitleResizing;
  addSubview(buttonLabel);

  // This box starts at 30 while the title's ends at 36, so the two overlap by 6 points. The clear
  // backgrounds keep either label from covering the other's text.
  buttonDetailLabel = cellLabelWithFrame(ui::Rect(0, 30, width, 14), "", titleColor);
  buttonDetailLabel->backgroundColor = ui::Color::clearColor();
  buttonDetailLabel->font = ui::Font::systemFontOfSize(phone ? 10 : 12);
  buttonDetailLabel->textAlignment = ui::TextAlignment::Center;
  buttonDetailLabel->autoresizingMask = kTitleResizing;
  addSubview(buttonDetailLabel);
}

void NavBarTitleViewButton::setArrows() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  setImage(theme->navBarShuffleArrowDown(), ui::ControlState::Normal);
  // The highlighted state repeats the down arrow, so a press alone does not turn it; only the
  // selected state does.
  setImage(theme->navBarShuffleArrowDown(), ui::ControlState::Highlighted);
  setImage(theme->navBarShuffleArrowUp(), ui::ControlState::Selected);
}

void NavBarTitleViewButton::setTitle(const std::string& title) {
  title_ = title;
  buttonLabel->text = title;
  // The button does not lay out the label's text, so the arrow is pushed past it with a left
  // inset: a title 80 points wide gives 105. The width depends on the label's current font, so a
  // font change needs the title set again.
  double width = std::round(buttonLabel->font.widthOfText(title));
  imageEdgeInsets = ui::EdgeInsets{0, width + 25, 7, 0};
}

void NavBarTitleViewButton::setDetailTitle(const std::string& detailTitle) {
  detailTitle_ = detailTitle;
  buttonDetailLabel->text = detailTitle;
}

void NavBarTitleViewButton::titleColor(const ui::Color& color,
                                       const std::optional<ui::Color>& shadowColor) {
  buttonLabel->textColor = color;
  buttonLabel->shadowColor = shadowColor;
}

void NavBarTitleViewButton::detailTitleColor(const ui::Color& color,
                                             const std::optional<ui::Color>& shadowColor) {
  buttonDetailLabel->textColor = color;
  buttonDetailLabel->shadowColor = shadowColor;
}

void NavBarTitleViewButton::updateTheme() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  setArrows();
  if (theme->navBarTitleColor) {
    titleColor(*theme->navBarTitleColor, theme->navBarTitleShadowColor);
  } else {
    titleColor(ui::Color::whiteColor(), ui::Color::blackColor());
  }
  // The second line takes the title's colour, which replaces one given earlier through
  // detailTitleColor; its shadow stays as it was.
  buttonDetailLabel->textColor = buttonLabel->textColor;
}
