// The window loads its fonts on a thread of its own while it starts; what is drawn with the fonts
// so loaded must be exactly what is drawn without them. And the bitmap read or handed over
// without a copy is the one drawn.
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

TEST(DrawingWarmUpTest, APixelReadAndTheBitmapHandedOverAreWhatWasDrawn) {
  ui::Canvas c(ui::Size{10, 10}, 2);
  c.setFillColor(ui::Color::colorWithRed(1, 0, 0, 0.5));
  c.fillRect(ui::Rect(0, 0, 5, 10));
  c.beginTransparencyLayer();  // left open: reading closes it, as making the image does
  c.setFillColor(ui::Color::blueColor());
  c.fillRect(ui::Rect(5, 0, 5, 5));
  const ui::RGBA8 red = c.pixelAtPoint(2, 2), blue = c.pixelAtPoint(7, 2),
                  empty = c.pixelAtPoint(7, 7), outside = c.pixelAtPoint(12, 2);
  Ref<ui::Image> copy = c.makeImage();
  EXPECT_EQ(red, copy->pixelAtPoint(2, 2));
  EXPECT_EQ(red.r, 255);
  EXPECT_NEAR(red.a, 128, 1);
  EXPECT_EQ(blue, (ui::RGBA8{0, 0, 255, 255}));
  EXPECT_EQ(empty, ui::RGBA8{});
  EXPECT_EQ(outside, ui::RGBA8{});
  Ref<ui::Image> taken = c.takeImage();
  EXPECT_EQ(taken->pixels(), copy->pixels());
  EXPECT_EQ(taken->pixelWidth(), 20);
  EXPECT_DOUBLE_EQ(taken->scale(), 2);
}

}  // namespace
