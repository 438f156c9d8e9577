#include "platform/graphics/DrawingWarmUp.h"

#include <pango/pangocairo.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/IconFont.h"
#include "platform/graphics/TextDrawing.h"
#include "platform/graphics/DrawingLibraries.h"  // last: it renames the calls

namespace ui {

namespace {

thread_local bool loadingThread = false;

struct WarmUp {
  std::mutex mu;
  std::thread thread;
  PangoFontMap* fonts = nullptr;  // the loading thread's font map, one reference held here
  std::atomic<bool> pending{false};

  ~WarmUp() {
    // A process that ends before it drew (its window could not open) lets the loading finish
    // rather than tear the libraries down under it.
    std::lock_guard lock(mu);
    if (thread.joinable()) thread.join();
  }
};

WarmUp& warmUp() {
  static WarmUp w;
  return w;
}

// What the first frames draw: the tab and title texts in the three weights and italic, at the
// sizes of titles, rows and tab labels, so their faces are found, loaded and rasterised.
void loadAndDraw() {
  loadingThread = true;
  // A map of its own, made this thread's default so that the drawing below fills it; the
  // reference made here outlives the thread.
  PangoFontMap* map = pango_cairo_font_map_new();
  pango_cairo_font_map_set_default(reinterpret_cast<PangoCairoFontMap*>(map));
  // Fonts are matched once per face and size: the sizes of the first screens' texts.
  std::vector<Font> fonts;
  for (double size : {10, 12, 13, 14, 15, 16, 17, 20}) fonts.push_back(Font::systemFontOfSize(size));
  for (double size : {12, 15, 17}) fonts.push_back(Font::boldSystemFontOfSize(size));
  fonts.push_back(Font::fontWithName("HelveticaNeue-Light", 17));
  fonts.push_back(Font::italicSystemFontOfSize(14));
  const char* sample = "Activities History Types Statistics Goals More 0123456789:.";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 24);
  cairo_t* cr = cairo_create(surface);
  for (const Font& font : fonts)
    drawTextWithRealFont(cr, sample, Rect(0, 0, 64, 24), font, TextAlignment::Left, true);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // The icon font, which draws the tab bar's and the rows' artwork, opens on its first glyph.
  iconfont::drawGlyph(' ', Size{8, 8}, 1);
  warmUp().fonts = map;
}

}  // namespace

void startDrawingWarmUp() {
  WarmUp& w = warmUp();
  std::lock_guard lock(w.mu);
  if (w.thread.joinable() || w.pending) return;
  w.pending = true;
  w.thread = std::thread(loadAndDraw);
}

void adoptWarmedDrawing() {
  WarmUp& w = warmUp();
  // The loading thread lays out text itself: it must neither wait for nor take over itself.
  if (!w.pending.load(std::memory_order_acquire) || loadingThread) return;
  std::lock_guard lock(w.mu);
  if (!w.pending) return;
  if (w.thread.joinable()) w.thread.join();
  w.pending = false;
  if (!w.fonts) return;
  pango_cairo_font_map_set_default(reinterpret_cast<PangoCairoFontMap*>(w.fonts));
  g_object_unref(w.fonts);
  w.fonts = nullptr;
}

}  // namespace ui
