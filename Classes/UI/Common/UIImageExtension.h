// Named images that remember their asset name (nameX), and tinted copies: the image's shape
// filled with a colour. Tinted copies of named images are kept in a persistent cache under the
// asset name followed by the colour's hexadecimal name ("iconFF0000"); images read back from
// the cache carry no name, so tinting them again is not cached. Main thread.
#pragma once
#include <optional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace ui {
class ImageCache;
}

// The resource image of `name` with `nameX` set to it; empty for an unknown name.
Ref<ui::Image> imageNamedX(const std::string& name);
// The named image tinted with `color` (plain when there is no colour), through the tint cache.
Ref<ui::Image> imageNamedX(const std::string& name, const std::optional<ui::Color>& color);
// The image tinted with `color` (the image itself when there is no colour); cached when the image
// has a name.
Ref<ui::Image> changeColor(const Ref<ui::Image>& image, const std::optional<ui::Color>& color);
// The image's shape (its alpha) filled with the colour, at the main screen's scale.
Ref<ui::Image> filledImageFrom(const Ref<ui::Image>& image, const ui::Color& color);
// The image used as a mask for the colour's red, green and blue at full opacity, at `scale`;
// the image itself when there is no colour.
Ref<ui::Image> imageWithColor(const Ref<ui::Image>& image, const std::optional<ui::Color>& color,
                              double scale);
std::string nameX(const ui::Image& image);
void setNameX(const ui::Image& image, const std::string& name);

// The shared tint cache (Library/Caches/tint).
ui::ImageCache& tintImageCache();
