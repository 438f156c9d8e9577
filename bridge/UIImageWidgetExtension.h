// The extensions' icon tint: an icon drawn as a flat silhouette of one opaque colour (the icon's
// transparency decides where paint lands; its own colours are dropped). Any thread.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/foundation/Ref.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

// The image itself when there is no colour or no image; otherwise a new image of the same size
// at the main screen's scale. A grey colour paints its level on all three channels; the colour's
// alpha is ignored.
Ref<ui::Image> extensionImageWithColor(const Ref<ui::Image>& image,
                                       const std::optional<ui::Color>& color);
Ref<ui::Image> extensionImageWithIntColor(const Ref<ui::Image>& image, uint64_t rgb);
// 0xRRGGBB as an opaque colour (channels divided in single precision).
ui::Color colorFromInt(uint64_t rgb);
