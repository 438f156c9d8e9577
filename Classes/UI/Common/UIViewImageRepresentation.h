// A view rendered into an image of its bounds at the main screen's scale. Main thread.
#pragma once
#include "platform/graphics/Image.h"
#include "platform/uikit/View.h"

Ref<ui::Image> imageRepresentation(ui::View& view);
