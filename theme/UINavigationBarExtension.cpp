/*
 * Builds a background from the current theme, keeps it in one shared slot and copies it, with the
 * title colour, to the bar passed in. The title's shadow colour and font reach the caller only
 * through the returned appearance.
 */
#include "theme/UINavigationBarExtension.h"

#include "Classes/UI/Common/UIImageResizeCategory.h"
#include "Classes/UI/Common/UIViewImageRepresentation.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"
#include "theme/NavigationBarArtwork.h"

namespace {

// Allocated on first use and never freed, so the registered reset can use the pointer at any time;
// it empties the image, not the slot.
Ref<ui::Image>& proxyBackgroundImage() {
  static Ref<ui::Image>* image = [] {
    auto* i = new Ref<ui::Image>();
    SharedInstances::registerReset([i] { i->reset(); });
    return i;
  }();
  return *image;
}

Ref<ui::Image> barBackground(ApplicationTheme& theme) {
  if (theme.ios7StyleTheme) {
    return colorSwatchImage(theme.navigationBarColor, ui::Size{10, 10});
  }
  Ref<ui::Image> image = portraitNavigationBarImage(theme);
  if (!image) return nullptr;
  // These two return before the 20 pt shift below; with zero cap insets no edge of their artwork
  // is kept fixed.
  if (theme.name == "Blue Sea" || theme.name == "White") {
    return image->withCapInsets(ui::EdgeInsets{});
  }
  // The artwork is 20 pt short of a bar that reaches under the status bar.
  return imageWithInsets(ui::Rect(0, 20, 0, 0), image);
}

}  // namespace

NavigationBarAppearance setupTheme(ui::NavigationBarStyle& bar) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  Ref<ui::Image> background = barBackground(*theme);
  // Stored even when null, so a theme without artwork clears the image of the theme before it.
  proxyBackgroundImage() = background;

  NavigationBarAppearance appearance;
  appearance.backgroundImage = background;
  appearance.titleColor = theme->navBarTitleColor;
  appearance.titleShadowColor = ui::Color::clearColor();
  if (theme->ios7StyleTheme) appearance.titleFont = ui::Font::fontWithName("Helvetica Neue", 20);

  bar.backgroundImage = appearance.backgroundImage;
  bar.titleTextColor = appearance.titleColor;
  return appearance;
}

Ref<ui::Image> navigationBarAppearanceBackgroundImage() { return proxyBackgroundImage(); }
