// Gives a navigation bar the current theme's background and title look. Flat themes get a plain
// image of the bar colour; older themes their bar artwork (the notched variant on notched
// devices, where only one older theme has one). The background also becomes the appearance
// proxy's, so bars set up later start from it. Main thread only.
#pragma once
#include <optional>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"

namespace ui {
struct NavigationBarStyle;
}

// A bar's look: background image and title text attributes.
struct NavigationBarAppearance {
  Ref<ui::Image> backgroundImage;
  std::optional<ui::Color> titleColor;
  std::optional<ui::Color> titleShadowColor;
  std::optional<ui::Font> titleFont;
};

// Themes the bar and returns the appearance it now uses as its standard and scroll-edge look.
NavigationBarAppearance setupTheme(ui::NavigationBarStyle& bar);
// The appearance proxy's background image for the default bar metrics (empty until a bar is
// themed).
Ref<ui::Image> navigationBarAppearanceBackgroundImage();
