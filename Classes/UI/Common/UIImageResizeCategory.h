// Redrawing an image at another size, and growing it by insets (the navigation-bar images use
// this). Main thread.
#pragma once
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

// The image drawn over (0, 0, width, height): scaled to fill, never padded. The rendering mode is
// kept.
Ref<ui::Image> imageWithSize(const Ref<ui::Image>& image, ui::Size size);
// The image stretched over its size grown by the rectangle's x and width across and y and height
// down (the application delegate's class operation of that name forwards here).
Ref<ui::Image> imageWithInsets(ui::Rect insets, const Ref<ui::Image>& image);
