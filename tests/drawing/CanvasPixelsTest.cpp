// A pixel read from a canvas, and the bitmap it hands over without a copy, are what was drawn.
#include <gtest/gtest.h>

#include "platform/graphics/Canvas.h"

namespace {

TEST(CanvasPixelsTest, APixelReadAndTheBitmapHandedOverAreWhatWasDrawn) {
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
