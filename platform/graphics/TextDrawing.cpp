#include "platform/graphics/TextDrawing.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/DrawingWarmUp.h"
#include "platform/graphics/TextFit.h"
#include "platform/graphics/DrawingLibraries.h"  // last: it renames the calls

namespace ui {

namespace {

// The names the screens ask for ("System", "HelveticaNeue-Light", "Helvetica-Bold", ...) map to
// the one drawing face of DrawingFont.h in the weight the name gives (Font::weight), semi-
// condensed; fontconfig falls back to other families per character where it must. The layout's
// width table was measured from exactly this description.
PangoFontDescription* describe(const Font& font, double size) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, drawingfont::kFamilies);
  PangoWeight weight = PANGO_WEIGHT_NORMAL;
  switch (font.weight()) {
    case drawingfont::Weight::Bold:
      weight = PANGO_WEIGHT_BOLD;
      break;
    case drawingfont::Weight::Light:
      weight = PANGO_WEIGHT_LIGHT;
      break;
    case drawingfont::Weight::Regular:
      break;
  }
  pango_font_description_set_weight(d, weight);
  if (font.isItalic()) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
  pango_font_description_set_stretch(d, PANGO_STRETCH_SEMI_CONDENSED);
  pango_font_description_set_absolute_size(d, std::max(1.0, size) * PANGO_SCALE);
  return d;
}

PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const Font& font, double size) {
  adoptWarmedDrawing();
  PangoLayout* layout = pango_cairo_create_layout(cr);
  // Glyphs at their exact advances, neither hinted nor rounded to pixels: the text is then as
  // wide as the layout measured it, at every scale.
  PangoContext* context = pango_layout_get_context(layout);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  pango_layout_context_changed(layout);
  PangoFontDescription* d = describe(font, size);
  pango_layout_set_font_description(layout, d);
  pango_font_description_free(d);
  pango_layout_set_text(layout, text.c_str(), int(text.size()));
  return layout;
}

PangoAlignment toPango(TextAlignment a) {
  switch (a) {
    case TextAlignment::Center:
      return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
      return PANGO_ALIGN_RIGHT;
    case TextAlignment::Left:
      break;
  }
  return PANGO_ALIGN_LEFT;
}

// A scratch context for measuring outside a drawing.
cairo_t* measuringContext() {
  static thread_local cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  static thread_local cairo_t* cr = cairo_create(surface);
  return cr;
}

}  // namespace

double realTextWidth(const std::string& text, const Font& font) {
  PangoLayout* layout = makeLayout(measuringContext(), asOneLine(text), font, font.pointSize());
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return double(logical.width) / PANGO_SCALE;
}

int missingGlyphs(const std::string& text, const Font& font) {
  PangoLayout* layout = makeLayout(measuringContext(), asOneLine(text), font, font.pointSize());
  const int missing = pango_layout_get_unknown_glyphs_count(layout);
  g_object_unref(layout);
  return missing;
}

void drawTextWithRealFont(cairo_t* cr, const std::string& text, const Rect& r, const Font& font,
                          TextAlignment alignment, bool ellipsize) {
  if (text.empty() || r.width() <= 0 || r.height() <= 0) return;
  PangoLayout* layout = makeLayout(cr, asOneLine(text), font, font.pointSize());
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  // Kerning and fallback faces can make the real line a little wider than the metric model
  // measured it. Up to kMostSqueeze wider, the line is drawn that much narrower, whole, so the
  // picture shows the text the layout found fitting; a line wider still keeps its size and loses
  // its end, as a label cuts its text.
  constexpr double kMostSqueeze = 1.08;
  double squeeze = 1;
  const double real = double(logical.width) / PANGO_SCALE;
  if (ellipsize && real > r.width() + 0.25) {
    if (real <= r.width() * kMostSqueeze) {
      squeeze = r.width() / real;
    } else {
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
      pango_layout_set_width(layout, int(r.width() * PANGO_SCALE));
      pango_layout_set_alignment(layout, toPango(alignment));
      pango_layout_get_extents(layout, &ink, &logical);
    }
  }
  double w = double(logical.width) / PANGO_SCALE * squeeze, h = double(logical.height) / PANGO_SCALE;
  double x = r.minX();
  if (pango_layout_get_width(layout) < 0) {
    if (alignment == TextAlignment::Center) x = r.minX() + (r.width() - w) / 2;
    if (alignment == TextAlignment::Right) x = r.maxX() - w;
    x -= double(logical.x) / PANGO_SCALE * squeeze;
  }
  double y = r.minY() + (r.height() - h) / 2;
  cairo_save(cr);
  // Cut at the frame's sides only: a frame a little lower than the real line keeps its glyphs,
  // and an italic line's last letter may lean a little past its advance. A line that starts
  // inside its frame keeps the ink its first letter has left of where the letter begins (a
  // "J"'s tail, a "T"'s bar the rasteriser moves onto the pixel grid): the cut is for text too
  // long for its room, not for a glyph's shape.
  const double lean = font.isItalic() ? font.pointSize() * 0.2 : 0;
  const double start =
      pango_layout_get_width(layout) < 0 ? x + double(logical.x) / PANGO_SCALE * squeeze : r.minX();
  const double overhang = start >= r.minX() - 0.01
                              ? std::min(std::max(1.0, double(logical.x - ink.x) / PANGO_SCALE),
                                         font.pointSize() * 0.25)
                              : 0;
  cairo_rectangle(cr, r.x() - overhang, r.y() - h, r.width() + overhang + lean, r.height() + 2 * h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, squeeze, 1);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}

}  // namespace ui

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its configuration and caches for the life of the process and hands some of it
// over in ways the leak checker cannot follow; those are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\n"
         "leak:libharfbuzz.so\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
