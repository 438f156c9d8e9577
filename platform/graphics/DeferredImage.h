// Images whose pixels are made when first needed. Artwork drawn from a font stays a recipe until
// something draws it or reads its pixels, and so does anything derived from such an image (tinted,
// resized, masked): making, caching and passing them around never opens the font.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/Image.h"

namespace ui {

class Canvas;

// An image of widthPx by heightPx pixels at `scale` whose pixels `draw` makes on first read.
Ref<Image> deferredImage(int widthPx, int heightPx, double scale,
                         std::function<std::vector<uint32_t>()> draw);

// What `paint` draws on a new canvas of `size` points at `scale`, painted when its pixels are first
// read: images made while screens are set up then open no drawing library until something draws.
Ref<Image> paintedLater(Size size, double scale, std::function<void(Canvas&)> paint);

// What `paint` draws on a new canvas of `size` points at `scale`, as Canvas::makeImage gives it.
// Painted at once when `source` already has its pixels (or is null); otherwise the result keeps
// the painting as its recipe and `source` is drawn only when the result is.
Ref<Image> paintedFrom(const Ref<Image>& source, Size size, double scale,
                       std::function<void(Canvas&)> paint);

}  // namespace ui
