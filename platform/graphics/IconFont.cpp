#include "platform/graphics/IconFont.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/foundation/IcuBridge.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DrawingLibraries.h"  // last: it renames the calls

namespace ui::iconfont {

namespace {

std::mutex gMutex;
bool gLoaded = false;                // the font was looked for
cairo_font_face_t* gFace = nullptr;  // kept for the process once opened

// The face of the icon font, or null when fontconfig knows no font of that family (a match of
// another family would draw the wrong shapes).
cairo_font_face_t* face() {
  if (gLoaded) return gFace;
  gLoaded = true;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
  if (!pattern) return nullptr;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return nullptr;
  FcChar8* family = nullptr;
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family &&
      std::strcmp(reinterpret_cast<const char*>(family), kFamily) == 0) {
    gFace = cairo_ft_font_face_create_for_pattern(match);
  }
  FcPatternDestroy(match);
  return gFace;
}

}  // namespace

bool fontLoaded() {
  std::lock_guard lock(gMutex);
  return gFace != nullptr;
}

std::vector<uint32_t> drawGlyph(uint32_t codepoint, Size size, double scale, bool fitInk) {
  std::lock_guard lock(gMutex);
  cairo_font_face_t* font = face();
  if (!font) return {};
  const int w = Canvas::pixelsFor(size.width, scale), h = Canvas::pixelsFor(size.height, scale);
  std::vector<uint32_t> px(size_t(w) * h, 0);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  cairo_set_font_face(cr, font);
  // A little air around even the glyphs that fill their whole em square.
  const double em = std::min(size.width, size.height) * 0.9;
  cairo_set_font_size(cr, em);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const std::string text = icubridge::toUtf8(icu::UnicodeString(UChar32(codepoint)));
  cairo_text_extents_t te;
  cairo_text_extents(cr, text.c_str(), &te);
  // The em square (ascent + descent tall, advance wide) sits in the middle of the box, so every
  // glyph keeps the padding its designer gave it; a fitted mark centres its own shape instead.
  double x = (size.width - te.x_advance) / 2;
  double y = (size.height - (fe.ascent + fe.descent)) / 2 + fe.ascent;
  if (fitInk && te.width > 0 && te.height > 0) {
    const double grow =
        std::min(size.width * 0.9 / te.width, size.height * 0.9 / te.height);
    cairo_set_font_size(cr, em * grow);
    cairo_text_extents(cr, text.c_str(), &te);
    x = (size.width - te.width) / 2 - te.x_bearing;
    y = (size.height - te.height) / 2 - te.y_bearing;
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int row = 0; row < h; ++row)
    std::memcpy(px.data() + size_t(row) * w, data + size_t(row) * stride, size_t(w) * 4);
  cairo_surface_destroy(surface);
  return px;
}

}  // namespace ui::iconfont

