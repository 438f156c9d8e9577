// A font and the text metrics used for all layout: each character advances by the width the
// drawing face gives it (a table measured from the installed fonts and compiled in, so measuring
// never opens a font), a line is 1.2 x the point size high. Layout and drawing therefore agree
// on how wide a text is. Value type, any thread.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics/DrawingFont.h"
#include "platform/graphics/Geometry.h"

namespace ui {

class Font {
 public:
  Font() = default;
  Font(std::string name, double pointSize, bool bold = false)
      : name_(std::move(name)), size_(pointSize), bold_(bold) {}

  static Font systemFontOfSize(double size) { return Font("System", size, false); }
  static Font boldSystemFontOfSize(double size) { return Font("System-Bold", size, true); }
  static Font italicSystemFontOfSize(double size) { return Font("System-Italic", size, false); }
  static Font fontWithName(const std::string& name, double size);

  const std::string& fontName() const { return name_; }
  double pointSize() const { return size_; }
  bool isBold() const { return bold_; }
  Font fontWithSize(double size) const { return Font(name_, size, bold_); }
  // The weight of the drawing face: bold by the flag or the name, light ("Light", "Thin") by the
  // name, else regular.
  drawingfont::Weight weight() const;
  // Drawn slanted: an "Italic" or "Oblique" name. It advances as the upright face does.
  bool isItalic() const;

  double lineHeight() const { return size_ * 1.2; }
  // Width of one character (a code point).
  double advanceOf(char32_t codePoint) const;
  // Width of one line of text; line breaks and tabs count as spaces, as one line draws them.
  double widthOfText(const std::string& text) const;
  // Size of the text on one line.
  Size sizeOfText(const std::string& text) const;
  // Size of the text wrapped at maxWidth (see wrappedLines).
  Size sizeOfText(const std::string& text, double maxWidth) const;
  // The lines `text` wraps into at `maxWidth` (0 or less: no limit): words broken at spaces,
  // a word wider than a line cut between characters, "\n" honoured.
  std::vector<std::string> wrappedLines(const std::string& text, double maxWidth) const;

  bool operator==(const Font&) const = default;

  static size_t codePoints(const std::string& text);

 private:
  std::string name_ = "System";
  double size_ = 17;
  bool bold_ = false;
};

}  // namespace ui
