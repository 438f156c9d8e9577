// Glyphs of the icon font drawn as artwork: black on transparency, so the code that tints a
// template image tints them too. The font is found through fontconfig by its family name and is
// opened the first time a glyph is drawn, never before. Thread-safe.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace ui::iconfont {

inline constexpr const char* kFamily = "Material Design Icons";

// Draws `codepoint` with its em square, nine tenths of the box, centred in a box of `size`
// points at `scale` pixels per point: premultiplied ARGB32 rows of as many pixels as a
// canvas of that size has; empty when the font is not installed. With `fitInk` the glyph's drawn
// shape rather than its em square fills nine tenths of the box (for chevrons and arrows, whose
// image is the mark itself).
std::vector<uint32_t> drawGlyph(uint32_t codepoint, Size size, double scale, bool fitInk = false);

// Whether the font has been opened yet (it is opened by the first drawGlyph).
bool fontLoaded();

}  // namespace ui::iconfont
