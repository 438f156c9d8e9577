/*
 * Builds colour values in one of three spaces and converts them on demand to HSB, to luminance and
 * contrast, and to premultiplied pixel bytes. A grey is stored as three equal channels, so the
 * conversions read grey and RGB alike and branch only for patterns. Channels are stored as given;
 * clamping waits until luminance or pixel bytes are worked out. The choice of readable ink rests
 * on the contrast ratio, which rests on the luminance.
 */
#include "platform/graphics/Color.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

Color Color::colorWithRed(double r, double g, double b, double a) {
  Color c;
  c.space_ = Space::RGB;
  c.c_[0] = r;
  c.c_[1] = g;
  c.c_[2] = b;
  c.a_ = a;
  return c;
}

Color Color::colorWithWhite(double white, double alpha) {
  Color c;
  c.space_ = Space::Grey;
  c.c_[0] = c.c_[1] = c.c_[2] = white;
  c.a_ = alpha;
  return c;
}

// The hue wraps, so 1.25 and -0.75 both mean 0.25. That makes hh 1.5, sector 1 with f 0.5, and at
// full s and v gives r 0.5, g 1, b 0.
Color Color::colorWithHue(double h, double s, double v, double a) {
  h = h - std::floor(h);
  double r = v, g = v, b = v;
  if (s > 0) {
    double hh = h * 6.0;
    // A tiny negative hue can round to exactly 1 after the wrap; the remainder brings sector 6
    // back to 0.
    int i = static_cast<int>(hh) % 6;
    double f = hh - std::floor(hh);
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
      case 0:
        r = v, g = t, b = p;
        break;
      case 1:
        r = q, g = v, b = p;
        break;
      case 2:
        r = p, g = v, b = t;
        break;
      case 3:
        r = p, g = q, b = v;
        break;
      case 4:
        r = t, g = p, b = v;
        break;
      default:
        r = v, g = p, b = q;
        break;
    }
  }
  return colorWithRed(r, g, b, a);
}

Color Color::colorWithPatternImage(std::shared_ptr<const Image> image) {
  Color c;
  c.space_ = Space::Pattern;
  c.pattern_ = std::move(image);
  return c;
}

Color Color::fromRGB24(uint32_t v) {
  v &= 0xFFFFFF;
  // Divided as float, then widened: 51 gives the float nearest 0.2, which the exact operator==
  // tells apart from the double 0.2.
  return colorWithRed(static_cast<double>(static_cast<float>(v >> 16) / 255.0f),
                      static_cast<double>(static_cast<float>((v >> 8) & 0xFF) / 255.0f),
                      static_cast<double>(static_cast<float>(v & 0xFF) / 255.0f), 1.0);
}

Color Color::fromRGBA32(uint32_t v) {
  return colorWithRed(static_cast<double>(static_cast<float>(v >> 24) / 255.0f),
                      static_cast<double>(static_cast<float>((v >> 16) & 0xFF) / 255.0f),
                      static_cast<double>(static_cast<float>((v >> 8) & 0xFF) / 255.0f),
                      static_cast<double>(static_cast<float>(v & 0xFF) / 255.0f));
}

int Color::numberOfComponents() const {
  switch (space_) {
    case Space::Grey:
      return 2;
    case Space::RGB:
      return 4;
    case Space::Pattern:
      return 0;
  }
  return 0;
}

bool Color::getRed(double* r, double* g, double* b, double* a) const {
  if (space_ == Space::Pattern) return false;
  if (r) *r = c_[0];
  if (g) *g = c_[1];
  if (b) *b = c_[2];
  if (a) *a = a_;
  return true;
}

double Color::relativeLuminance() const {
  double r = 0.5, g = 0.5, b = 0.5;
  // Leaves the three 0.5 defaults in place for a pattern.
  getRed(&r, &g, &b, nullptr);
  auto linear = [](double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Color::contrastRatio(const Color& a, const Color& b) {
  double la = a.relativeLuminance(), lb = b.relativeLuminance();
  // The 0.05 keeps the divisor above zero: white on black is 1.05 / 0.05 = 21. Alpha plays no
  // part.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color Color::readableInk(const Color& preferred, const Color& background) {
  if (contrastRatio(preferred, background) >= 3) return preferred;
  Color white = whiteColor(), black = blackColor();
  return contrastRatio(white, background) >= contrastRatio(black, background) ? white : black;
}

bool Color::getHue(HSBA* out) const {
  if (space_ == Space::Pattern) return false;
  double r = c_[0], g = c_[1], b = c_[2];
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  double d = mx - mn;
  HSBA h;
  h.brightness = mx;
  h.saturation = mx > 0 ? d / mx : 0;
  if (d > 0) {
    double hue;
    if (mx == r) {
      hue = (g - b) / d;
    } else if (mx == g) {
      hue = 2 + (b - r) / d;
    } else {
      hue = 4 + (r - g) / d;
    }
    hue /= 6.0;
    // Negative when red is largest and blue exceeds green: (1, 0, 0.5) gives -0.083, stored as
    // 0.917.
    if (hue < 0) hue += 1.0;
    h.hue = hue;
  }
  h.alpha = a_;
  if (out) *out = h;
  return true;
}

Color Color::colorWithAlphaComponent(double a) const {
  Color c = *this;
  c.a_ = a;
  return c;
}

// Red at alpha 0.5 gives 128, 0, 0, 128. A pattern comes out as opaque black.
void Color::pixelBytes(uint8_t out[4]) const {
  double a = clamp01(alpha());
  for (int i = 0; i < 3; ++i) {
    double v = space_ == Space::Pattern ? 0 : clamp01(c_[i]);
    out[i] = static_cast<uint8_t>(std::lround(v * a * 255.0));
  }
  out[3] = static_cast<uint8_t>(std::lround(a * 255.0));
}

bool Color::operator==(const Color& o) const {
  if (space_ != o.space_) return false;
  // Patterns match by image pointer, not by content.
  if (space_ == Space::Pattern) return pattern_ == o.pattern_;
  return c_[0] == o.c_[0] && c_[1] == o.c_[1] && c_[2] == o.c_[2] && a_ == o.a_;
}

}  // namespace ui
