// The small labels of cells and section headers, styled from the current theme. Each call makes
// a new label; callers restyle it as they need. Main thread only.
#pragma once
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/uikit/Label.h"

// A cell label: system font 12 in the colour (0x232323 when not given), clear and not opaque,
// no shadow colour, shadow offset (0, 1), one line, natural alignment.
Ref<ui::Label> cellLabelWithFrame(ui::Rect frame, const std::string& text, const ui::Color& color);
Ref<ui::Label> cellLabelWithFrame(ui::Rect frame, const std::string& text);
Ref<ui::Label> cellLabelWithFrame(ui::Rect frame, const ui::Color& color);
Ref<ui::Label> cellLabelWithFrame(ui::Rect frame);
// A section-header label with a flexible left margin and width; opaque in the table background
// colour when the theme's tables are monotone, else clear. Font and colour are the caller's.
Ref<ui::Label> headerLabelWithFrame(ui::Rect frame);
