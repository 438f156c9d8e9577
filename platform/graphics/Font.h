// A font and the deterministic text metrics used for all layout: every character (UTF-8 code
// point) advances by half the point size (0.55 for bold), a line is 1.2 x the point size high.
// Layout therefore never depends on the fonts installed on the machine. Value type, any thread.
#pragma once
#include <string>

#include "platform/graphics/Geometry.h"

namespace ui {

class Font {
 public:
  Font() = default;
  Font(std::string name, double pointSize, bool bold = false)
      : name_(std::move(name)), size_(pointSize), bold_(bold) {}

  static Font systemFontOfSize(double size) { return Font("System", size, false); }
  static Font boldSystemFontOfSize(double size) { return Font("System-Bold", size, true); }
  static Font fontWithName(const std::string& name, double size);

  const std::string& fontName() const { return name_; }
  double pointSize() const { return size_; }
  bool isBold() const { return bold_; }
  Font fontWithSize(double size) const { return Font(name_, size, bold_); }

  double advance() const { return size_ * (bold_ ? 0.55 : 0.5); }
  double lineHeight() const { return size_ * 1.2; }
  // Width of one line of text; line breaks are not interpreted.
  double widthOfText(const std::string& text) const;
  // Size of the text on one line.
  Size sizeOfText(const std::string& text) const;
  // Size of the text wrapped at maxWidth (breaking at spaces where possible), honouring "\n".
  Size sizeOfText(const std::string& text, double maxWidth) const;

  bool operator==(const Font&) const = default;

  static size_t codePoints(const std::string& text);

 private:
  std::string name_ = "System";
  double size_ = 17;
  bool bold_ = false;
};

}  // namespace ui
