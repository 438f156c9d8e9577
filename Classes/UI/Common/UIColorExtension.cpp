/*
 * Converts colours to and from packed integers and hex text, and derives new colours from given
 * ones. The packed and RGB getters paint one pixel and read it back, so their channels are already
 * scaled by alpha; the hex text and single-channel getters read the stored components without
 * alpha.
 */
#include "Classes/UI/Common/UIColorExtension.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics/Canvas.h"

namespace {

// The colour painted into one premultiplied RGBA pixel.
ui::RGBA8 paintedPixel(const ui::Color& color) {
  ui::Canvas canvas(ui::Size{1, 1}, 1.0);
  canvas.setFillColor(color);
  canvas.fillRect(ui::Rect(0, 0, 1, 1));
  // The pixel holds alpha in its top byte, then red, green and blue.
  uint32_t v = canvas.makeImage()->pixels()[0];
  return ui::RGBA8{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
}

double ownComponent(const ui::Color& c, int i) {
  if (c.numberOfComponents() >= 4) return c.component(i);
  if (c.numberOfComponents() > 0) return c.component(0);  // a grey level
  return 0;
}

}  // namespace

ui::Color colorWithRGB(uint64_t rgb) { return ui::Color::fromRGB24(uint32_t(rgb & 0xFFFFFF)); }

ui::Color colorWithRGBA(uint32_t rgba) { return ui::Color::fromRGBA32(rgba); }

uint32_t getRGB(const ui::Color& color) {
  // Red at half opacity comes back as about 0x800000, not 0xFF0000.
  ui::RGBA8 p = paintedPixel(color);
  return uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
}

uint32_t getRGBA(const ui::Color& color) {
  ui::RGBA8 p = paintedPixel(color);
  return uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | p.a;
}

void getRGBComponents(const ui::Color& color, double out[3]) {
  ui::RGBA8 p = paintedPixel(color);
  out[0] = p.r / 255.0;
  out[1] = p.g / 255.0;
  out[2] = p.b / 255.0;
}

std::string hexString(const ui::Color& color) {
  int v[3];
  // The product is truncated, so 0.5 gives 127, or 7F. Clamping keeps each channel to two digits,
  // so the text fits the buffer.
  for (int i = 0; i < 3; ++i) v[i] = int(std::clamp(ownComponent(color, i), 0.0, 1.0) * 255.0);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", v[0], v[1], v[2]);
  return buf;
}

double redValue(const ui::Color& color) { return ownComponent(color, 0); }
double greenValue(const ui::Color& color) { return ownComponent(color, 1); }
double blueValue(const ui::Color& color) { return ownComponent(color, 2); }

std::optional<ui::Color> colorIntersectingWithColor(const ui::Color& self, const ui::Color& other) {
  double r1, g1, b1, a1, r2, g2, b2, a2;
  if (!self.getRed(&r1, &g1, &b1, &a1) || !other.getRed(&r2, &g2, &b2, &a2)) return std::nullopt;
  // Lays the first colour over the second: 1.0 at alpha 0.25 over 0 gives 0.25. The second
  // colour's alpha is ignored.
  auto mix = [a1](double s, double o) { return double(float(s * a1 + o * (1 - a1))); };
  return ui::Color::colorWithRed(mix(r1, r2), mix(g1, g2), mix(b1, b2), 1.0);
}

std::optional<ui::Color> lighterOrDarkerColor(const ui::Color& color) {
  ui::HSBA h;
  if (!color.getHue(&h)) return std::nullopt;
  // Brightness 0.3 becomes 0.9, 0.95 becomes 0.3 and 0.5 becomes 0.15.
  double b = h.brightness < 0.4 ? 0.9 : h.brightness > 0.9 ? 0.3 : h.brightness * 0.3;
  return ui::Color::colorWithHue(h.hue, h.saturation, b, h.alpha);
}

std::optional<ui::Color> lessSaturated(const ui::Color& color) {
  ui::HSBA h;
  if (!color.getHue(&h)) return std::nullopt;
  // Saturation passes through unchanged; brightness drops by a tenth, from 0.5 to 0.45.
  return ui::Color::colorWithHue(h.hue, h.saturation, h.brightness * 0.9, h.alpha);
}
