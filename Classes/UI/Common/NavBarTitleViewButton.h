// The navigation title of screens with a title menu: a title line, an optional second line and
// an arrow that points down while the menu is closed and up while it is open (the button's
// selected state is the menu's open state). Main thread only.
#pragma once
#include <string>

#include "platform/uikit/Button.h"

class NavBarTitleViewButton : public ui::Button {
 public:
  NavBarTitleViewButton();
  std::string kind() const override { return "NavBarTitleViewButton"; }

  const std::string& title() const { return title_; }
  // Shows the title and puts the arrow just right of the centred text.
  void setTitle(const std::string& title);
  const std::string& detailTitle() const { return detailTitle_; }
  void setDetailTitle(const std::string& detailTitle);
  void titleColor(const ui::Color& color, const std::optional<ui::Color>& shadowColor);
  void detailTitleColor(const ui::Color& color, const std::optional<ui::Color>& shadowColor);
  // Arrows and colours from the current theme.
  void updateTheme();

  Ref<ui::Label> buttonLabel;
  Ref<ui::Label> buttonDetailLabel;

 private:
  void setArrows();
  std::string title_, detailTitle_;
};
