#include "platform/graphics/DrawingWarmUp.h"

#include <pango/pangocairo.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/foundation/ProcessThreads.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/IconFont.h"
#include "platform/graphics/TextDrawing.h"
#include "platform/graphics/DrawingLibraries.h"  // last: it renames the calls

namespace ui {

namespace {

thread_local bool loadingThread = false;

struct WarmUp {
  std::mutex mu;
  // Owned by the process (ProcessThreads): a process that ends before it drew (its window could
  // not open) stops it between two faces and waits for the face in hand before it exits.
  std::optional<ProcessThreads::Thread> thread;
  PangoFontMap* fonts = nullptr;  // the loading thread's font map, one reference held here
  std::atomic<bool> pending{false};
  // Set by the first layout that wants the fonts, or by the process's end: the thread stops
  // after the face it is loading rather than load faces nobody waits for.
  std::atomic<bool> wanted{false};
};

WarmUp& warmUp() {
  static WarmUp w;
  return w;
}

// What the first frames draw: the tab and title texts in the three weights and italic, at the
// sizes of titles, rows and tab labels, so their faces are found, loaded and rasterised. Each
// face and size costs a match against every installed font, so the list holds what the first
// screens use (the Activities list with its tab and navigation bars, and the What's New sheet of
// a first start); the sizes other screens use come after, loaded only while nothing waits.
// ZENTREL_TEST_HOLD_WARMUP (tests only): the thread holds inside its first face's load, its
// libraries opened, until the process is ending, then finishes that load, so the process always
// ends while it draws. True when it held.
bool holdForTest() {
  if (!std::getenv("ZENTREL_TEST_HOLD_WARMUP")) return false;
  std::fprintf(stderr, "warm-up: held inside a font load\n");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!ProcessThreads::ending() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The main thread is past its own work by now, ending the process.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return true;
}

void loadAndDraw() {
  loadingThread = true;
  // A map of its own, made this thread's default so that the drawing below fills it; the
  // reference made here outlives the thread.
  PangoFontMap* map = pango_cairo_font_map_new();
  pango_cairo_font_map_set_default(reinterpret_cast<PangoCairoFontMap*>(map));
  const Font firstScreens[] = {
      Font::systemFontOfSize(12),       Font::boldSystemFontOfSize(12),
      Font::systemFontOfSize(17),       Font::boldSystemFontOfSize(17),
      Font::italicSystemFontOfSize(14), Font::systemFontOfSize(28),
      Font::boldSystemFontOfSize(15),   Font::systemFontOfSize(16),
      Font::fontWithName("HelveticaNeue-Light", 17),
      Font::systemFontOfSize(20),       Font::systemFontOfSize(15),
      Font::boldSystemFontOfSize(34)};
  const Font later[] = {Font::systemFontOfSize(14), Font::systemFontOfSize(13),
                        Font::systemFontOfSize(10)};
  const char* sample = "Activities History Types Statistics Goals More 0123456789:.";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 24);
  cairo_t* cr = cairo_create(surface);
  auto wanted = [] { return warmUp().wanted.load(std::memory_order_relaxed); };
  auto drawUntilWanted = [&](const auto& fonts) {
    for (const Font& font : fonts) {
      if (wanted()) return;
      drawTextWithRealFont(cr, sample, Rect(0, 0, 64, 24), font, TextAlignment::Left, true);
    }
  };
  if (holdForTest())
    drawTextWithRealFont(cr, sample, Rect(0, 0, 64, 24), firstScreens[0], TextAlignment::Left, true);
  drawUntilWanted(firstScreens);
  // The icon font, which draws the tab bar's and the rows' artwork, opens on its first glyph.
  if (!wanted()) iconfont::drawGlyph(' ', Size{8, 8}, 1);
  drawUntilWanted(later);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  warmUp().fonts = map;
}

}  // namespace

void startDrawingWarmUp() {
  WarmUp& w = warmUp();
  std::lock_guard lock(w.mu);
  if (w.thread || w.pending) return;
  w.pending = true;
  w.thread = ProcessThreads::start("font loading", loadAndDraw, [] { warmUp().wanted = true; });
}

void adoptWarmedDrawing() {
  WarmUp& w = warmUp();
  // The loading thread lays out text itself: it must neither wait for nor take over itself.
  if (!w.pending.load(std::memory_order_acquire) || loadingThread) return;
  std::lock_guard lock(w.mu);
  if (!w.pending) return;
  if (w.thread) w.thread->stopAndJoin();
  w.pending = false;
  if (!w.fonts) return;
  pango_cairo_font_map_set_default(reinterpret_cast<PangoCairoFontMap*>(w.fonts));
  g_object_unref(w.fonts);
  w.fonts = nullptr;
}

void readDrawingLanguage() {
  // Pango reads it once, under its own once-lock: a first read on another thread is waited for.
  pango_language_get_default();
}

}  // namespace ui
