// A colour value: grey level, RGB, or a pattern image (which has no RGB or HSB form).
// Components are doubles in 0..1 (values outside are kept; drawing clamps them).
// Plain value type, any thread.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class Image;

// Hue, saturation, brightness and alpha, all in 0..1.
struct HSBA {
  double hue = 0, saturation = 0, brightness = 0, alpha = 1;
};

class Color {
 public:
  enum class Space { Grey, RGB, Pattern };

  Color() = default;  // opaque black

  static Color colorWithRed(double r, double g, double b, double a = 1.0);
  static Color colorWithWhite(double white, double alpha = 1.0);
  static Color colorWithHue(double h, double s, double b, double a = 1.0);
  static Color colorWithPatternImage(std::shared_ptr<const Image> image);
  // 0xRRGGBB; bits above 23 are ignored, so a stored value never leaks into red.
  static Color fromRGB24(uint32_t rgb);
  // 0xRRGGBBAA.
  static Color fromRGBA32(uint32_t rgba);

  static Color blackColor() { return colorWithWhite(0); }
  static Color whiteColor() { return colorWithWhite(1); }
  static Color clearColor() { return colorWithWhite(0, 0); }
  static Color grayColor() { return colorWithWhite(0.5); }
  static Color lightGrayColor() { return colorWithWhite(2.0 / 3.0); }
  static Color darkGrayColor() { return colorWithWhite(1.0 / 3.0); }
  static Color redColor() { return colorWithRed(1, 0, 0); }
  static Color greenColor() { return colorWithRed(0, 1, 0); }
  static Color blueColor() { return colorWithRed(0, 0, 1); }

  Space space() const { return space_; }
  // The number of components as the platform counts them: 2 for grey, 4 for RGB, 0 for pattern.
  int numberOfComponents() const;
  // The colour's own components (grey: level, alpha; RGB: r, g, b, alpha).
  double component(int i) const { return c_[i]; }
  double alpha() const { return space_ == Space::Pattern ? 1.0 : a_; }
  const std::shared_ptr<const Image>& patternImage() const { return pattern_; }

  // Red, green, blue and alpha; false for a pattern colour.
  bool getRed(double* r, double* g, double* b, double* a) const;
  // Hue, saturation, brightness and alpha; false for a pattern colour.
  bool getHue(HSBA* out) const;
  Color colorWithAlphaComponent(double a) const;

  // Relative luminance of the opaque colour (sRGB, 0 black to 1 white); a pattern reads as mid
  // grey.
  double relativeLuminance() const;
  // How far apart two opaque colours read, from 1 (the same) to 21 (black on white).
  static double contrastRatio(const Color& a, const Color& b);
  // `preferred` when it reads against `background` at 3:1 or better, else black or white,
  // whichever reads better: ink the stand-in picks must not vanish into what lies beneath.
  static Color readableInk(const Color& preferred, const Color& background);

  // The RGBA value as drawn into one 8-bit pixel with premultiplied alpha (what a bitmap would
  // hold), rounded like a drawing engine: each channel is round(c * a * 255) with c clamped.
  void pixelBytes(uint8_t out[4]) const;

  bool operator==(const Color& o) const;

 private:
  Space space_ = Space::Grey;
  double c_[3] = {0, 0, 0};
  double a_ = 1;
  std::shared_ptr<const Image> pattern_;
};

}  // namespace ui
