// The window loads its fonts on a thread of its own while it starts; what is drawn with the fonts
// so loaded must be exactly what is drawn without them.
#include <gtest/gtest.h>

#include <thread>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/DrawingWarmUp.h"

namespace {

Ref<ui::Image> drawLine() {
  ui::Canvas c(ui::Size{220, 40}, 2);
  c.drawText("Activities 12:34", ui::Rect(4, 0, 216, 40), ui::Font::boldSystemFontOfSize(17),
             ui::Color::blackColor());
  c.drawText("History", ui::Rect(4, 20, 216, 20), ui::Font::italicSystemFontOfSize(12),
             ui::Color::blackColor());
  return c.takeImage();
}

TEST(DrawingWarmUpTest, TextDrawnWithTheWarmedFontsIsTheTextDrawnWithoutThem) {
  // Each drawing on a thread that never drew before: its fonts are its own or taken over.
  Ref<ui::Image> plain, warmed, again;
  std::thread([&] { plain = drawLine(); }).join();
  ui::startDrawingWarmUp();
  std::thread([&] { warmed = drawLine(); }).join();
  // Taken over once: the next thread loads its own again.
  std::thread([&] { again = drawLine(); }).join();
  ASSERT_TRUE(plain && warmed && again);
  int inked = 0;
  for (uint32_t p : plain->pixels()) inked += (p >> 24) > 128;
  EXPECT_GT(inked, 100);
  EXPECT_EQ(plain->pixels(), warmed->pixels());
  EXPECT_EQ(plain->pixels(), again->pixels());
}

}  // namespace
