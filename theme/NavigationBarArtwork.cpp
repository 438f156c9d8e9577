/*
 * Chooses the portrait bar image for the device; a notched phone without artwork of its own gets a
 * flat fill in the mean colour of the usual artwork, worked out inside the paint callback.
 */
#include "theme/NavigationBarArtwork.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeferredImage.h"
#include "theme/ApplicationTheme.h"

Ref<ui::Image> portraitNavigationBarImage(const ApplicationTheme& theme) {
  if (!ApplicationTheme::isIphoneX()) return theme.navigationBarImage;
  if (theme.navigationBarImageX || !theme.navigationBarImage) return theme.navigationBarImageX;
  Ref<ui::Image> art = theme.navigationBarImage;
  return ui::paintedLater(art->size(), art->scale(), [art](ui::Canvas& c) {
    // The artwork's mean colour, each pixel weighted by its opacity.
    double r = 0, g = 0, b = 0, a = 0;
    for (int y = 0; y < art->pixelHeight(); ++y)
      for (int x = 0; x < art->pixelWidth(); ++x) {
        const ui::RGBA8 p = art->pixelAt(x, y);
        r += double(p.r) * p.a;
        g += double(p.g) * p.a;
        b += double(p.b) * p.a;
        a += p.a;
      }
    // Fully transparent artwork has no weight to divide by, so nothing is painted.
    if (a <= 0) return;
    c.setFillColor(ui::Color::colorWithRed(r / a / 255, g / a / 255, b / a / 255));
    c.fillRect(ui::Rect(ui::Point{}, art->size()));
  });
}
