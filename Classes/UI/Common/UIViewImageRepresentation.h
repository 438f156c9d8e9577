// A view rendered into an image of its bounds at the main screen's scale. Main thread.
#pragma once
#include "platform/graphics/Image.h"
#include "platform/uikit/View.h"

Ref<ui::Image> imageRepresentation(ui::View& view);

// What a plain view of `color` (none: clear) over `size` points renders, drawn when its pixels are first read:
// the bar backgrounds made at launch then open no drawing library until something is drawn.
Ref<ui::Image> colorSwatchImage(const std::optional<ui::Color>& color, ui::Size size);
