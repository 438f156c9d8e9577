// Labels draw text as the phone does: at their font's size, shrunk only as far as they allow,
// then cut as their line break mode says; what the metric model decides is what the picture
// shows. Italic fonts lean, colour emoji draw in colour, and every script the application is
// translated into draws real glyphs.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextDrawing.h"
#include "platform/graphics/TextFit.h"
#include "platform/uikit/Label.h"

namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(LabelTextTest, ALabelShrinksOnlyAsFarAsItAllowsThenCutsAsItsModeSays) {
  const std::string name = "Deep work on the quarterly budget review and forecasting";
  struct Case {
    const char* what;
    bool shrinks;
    double minimumScale, minimumFontSize;
    ui::LineBreakMode mode;
    double width;
    double size;           // the size drawn at
    const char* shown;     // the line drawn ("" : not compared)
    const char* starts;    // how it starts and ends
    const char* ends;
  };
  const Case cases[] = {
      {"fits whole", false, 0, 0, ui::LineBreakMode::TruncateTail, 1000, 13, nullptr, "Deep", "forecasting"},
      {"no shrink: kept size, tail cut", false, 0, 0, ui::LineBreakMode::TruncateTail, 150, 13, nullptr, "Deep", "…"},
      {"shrinks down to 11 then cut", true, 11.0 / 13, 0, ui::LineBreakMode::TruncateTail, 150, 11, nullptr, "Deep", "…"},
      {"minimum font size when no scale", true, 0, 12, ui::LineBreakMode::TruncateTail, 150, 12, nullptr, "Deep", "…"},
      {"no minimum: three quarters", true, 0, 0, ui::LineBreakMode::TruncateTail, 150, 9.75, nullptr, "Deep", "…"},
      {"shrinks just enough", true, 0.5, 0, ui::LineBreakMode::TruncateTail, 250, 0, nullptr, "Deep", "forecasting"},
      {"head cut", false, 0, 0, ui::LineBreakMode::TruncateHead, 150, 13, nullptr, "…", "forecasting"},
      {"middle cut", false, 0, 0, ui::LineBreakMode::TruncateMiddle, 150, 13, nullptr, "Deep", "forecasting"},
      {"clip keeps the text for the frame to cut", false, 0, 0, ui::LineBreakMode::Clip, 150, 13, nullptr, "Deep", "forecasting"},
  };
  for (const Case& c : cases) {
    ui::Label label(ui::Rect(0, 0, c.width, 19));
    label.text = name;
    label.font = ui::Font::systemFontOfSize(13);
    label.adjustsFontSizeToFitWidth = c.shrinks;
    label.minimumScaleFactor = c.minimumScale;
    label.minimumFontSize = c.minimumFontSize;
    label.lineBreakMode = c.mode;
    const ui::FittedText shown = label.fitted();
    ASSERT_EQ(shown.lines.size(), 1u) << c.what;
    const std::string& line = shown.lines.front();
    if (c.size > 0) {
      EXPECT_NEAR(shown.font.pointSize(), c.size, 0.01) << c.what;
    } else {
      EXPECT_LT(shown.font.pointSize(), 13) << c.what;
      EXPECT_NEAR(shown.font.widthOfText(line), c.width, 0.1) << c.what;
    }
    EXPECT_EQ(line.rfind(c.starts, 0), 0u) << c.what << ": " << line;
    EXPECT_TRUE(endsWith(line, c.ends)) << c.what << ": " << line;
    if (c.mode != ui::LineBreakMode::Clip) {
      EXPECT_LE(shown.font.widthOfText(line), c.width + 0.01) << c.what << ": " << line;
    }
    if (c.mode == ui::LineBreakMode::TruncateMiddle) {
      EXPECT_NE(line.find(kEllipsis), std::string::npos);
    }
  }
}

TEST(LabelTextTest, SeveralLinesWrapWithinTheirCountAndTheLastEndsInAnEllipsis) {
  ui::Label label(ui::Rect(0, 0, 120, 200));
  label.text = "Tapping and holding a cell on the Types tab will allow you to edit the order of "
               "the activity types";
  label.font = ui::Font::systemFontOfSize(14);
  label.numberOfLines = 2;
  ui::FittedText shown = label.fitted();
  ASSERT_EQ(shown.lines.size(), 2u);
  EXPECT_TRUE(endsWith(shown.lines[1], kEllipsis)) << shown.lines[1];
  for (const std::string& line : shown.lines) EXPECT_LE(label.font.widthOfText(line), 120.01);
  // Any number of lines: as many as the height holds.
  label.numberOfLines = 0;
  label.setFrame(ui::Rect(0, 0, 120, 3 * label.font.lineHeight()));
  shown = label.fitted();
  EXPECT_EQ(shown.lines.size(), 3u);
  EXPECT_TRUE(endsWith(shown.lines[2], kEllipsis)) << shown.lines[2];
}

// The drawn picture of a label on white, and the columns that hold ink.
struct Drawn {
  Ref<ui::Image> image;
  double inkRight = 0;  // the rightmost inked point
  double inkHeight = 0;
};

Drawn draw(ui::Label& label) {
  ui::Canvas canvas(label.bounds().size, 2);
  canvas.setFillColor(ui::Color::whiteColor());
  canvas.fillRect(label.bounds());
  label.drawRect(canvas, label.bounds());
  Drawn d{canvas.makeImage()};
  double top = 1e9, bottom = -1;
  for (int y = 0; y < d.image->pixelHeight(); ++y)
    for (int x = 0; x < d.image->pixelWidth(); ++x)
      if (d.image->pixelAt(x, y).r < 128) {
        d.inkRight = std::max(d.inkRight, (x + 1) / 2.0);
        top = std::min(top, double(y));
        bottom = std::max(bottom, double(y));
      }
  d.inkHeight = bottom < 0 ? 0 : (bottom - top + 1) / 2.0;
  return d;
}

TEST(LabelTextTest, ThePictureShowsTheSizeAndTheCutTheModelDecided) {
  ui::Label label(ui::Rect(0, 0, 150, 20));
  label.text = "Deep work on the quarterly budget review and forecasting";
  label.font = ui::Font::systemFontOfSize(13);
  // Kept at 13 points: capitals and ascenders stand about 9.5 points high, as they do for a
  // text that fits.
  ui::Label fitting(ui::Rect(0, 0, 150, 20));
  fitting.text = "Deep work";
  fitting.font = label.font;
  const Drawn whole = draw(fitting), cut = draw(label);
  EXPECT_NEAR(cut.inkHeight, whole.inkHeight, 0.6);
  EXPECT_LE(cut.inkRight, 150);
  EXPECT_GT(cut.inkRight, 140);  // the "…" ends near the frame's right side
  // Allowed to shrink to 11: the letters are smaller, never smaller than 11 points allow.
  label.adjustsFontSizeToFitWidth = true;
  label.minimumScaleFactor = 11.0 / 13;
  const Drawn shrunk = draw(label);
  EXPECT_NEAR(shrunk.inkHeight, whole.inkHeight * 11 / 13, 1.0);  // a pixel of rounding
}

// A 100 x 40 label of `text` drawn on white at twice the scale, its frame 10 points in from the
// picture's left side, so that ink left of the frame shows.
Ref<ui::Image> drawnTenPointsIn(const std::string& text, const ui::Font& font) {
  ui::Label label(ui::Rect(0, 0, 100, 40));
  label.text = text;
  label.font = font;
  ui::Canvas canvas(ui::Size{120, 40}, 2);
  canvas.setFillColor(ui::Color::whiteColor());
  canvas.fillRect(ui::Rect(0, 0, 120, 40));
  canvas.translate(10, 0);
  label.drawRect(canvas, label.bounds());
  return canvas.makeImage();
}

// A first letter whose ink reaches left of where it begins keeps it: the tail of the "J" of
// "Jog" reaches out of the label's frame, and the bar of the "T" of "To" and "Type" has two arms
// as long as each other, though the label's frame starts at the letter.
TEST(LabelTextTest, AFirstLettersInkLeftOfItsStartIsDrawn) {
  for (const ui::Font& font : {ui::Font::systemFontOfSize(28), ui::Font::boldSystemFontOfSize(28)}) {
    Ref<ui::Image> image = drawnTenPointsIn("Jog", font);
    int left = image->pixelWidth();
    for (int y = 0; y < image->pixelHeight(); ++y)
      for (int x = 0; x < image->pixelWidth(); ++x)
        if (image->pixelAt(x, y).r < 160) left = std::min(left, x);
    // The tail reaches about a twentieth of the size left of the frame at 10 points.
    EXPECT_LT(left / 2.0, 10 - 0.75) << font.isBold();
  }
  for (const ui::Font& font : {ui::Font::systemFontOfSize(17), ui::Font::boldSystemFontOfSize(17),
                               ui::Font::boldSystemFontOfSize(14), ui::Font::systemFontOfSize(28)}) {
    for (const char* text : {"To", "Type"}) {
      SCOPED_TRACE(std::string(text) + " " + std::to_string(font.pointSize()) +
                   (font.isBold() ? " bold" : ""));
      Ref<ui::Image> image = drawnTenPointsIn(text, font);
      auto inked = [&](int x, int y) { return image->pixelAt(x, y).r < 128; };
      int top = -1;
      for (int y = 0; y < image->pixelHeight() && top < 0; ++y)
        for (int x = 0; x < image->pixelWidth() && top < 0; ++x)
          if (inked(x, y)) top = y;
      ASSERT_GE(top, 0);
      // The bar's ends one pixel row under its top; the stem half the capital's height lower.
      int barLeft = -1, barRight = -1;
      for (int x = 0; x < image->pixelWidth(); ++x)
        if (inked(x, top + 1)) (barLeft < 0 ? barLeft : barRight) = x, barRight = x;
      const int stemRow = top + int(font.pointSize() * 0.7);
      int stemLeft = -1, stemRight = -1;
      for (int x = 0; x < image->pixelWidth(); ++x) {
        if (inked(x, stemRow) && stemLeft < 0) stemLeft = x;
        if (stemLeft >= 0 && !inked(x, stemRow)) {
          stemRight = x - 1;
          break;
        }
      }
      ASSERT_TRUE(barLeft >= 0 && stemLeft > barLeft && stemRight >= stemLeft);
      EXPECT_NEAR(stemLeft - barLeft, barRight - stemRight, 1.5);
    }
  }
}

TEST(LabelTextTest, ItalicLeansAndBoldIsHeavier) {
  auto inkOf = [](const ui::Font& font, double* lean) {
    ui::Label label(ui::Rect(0, 0, 60, 30));
    label.text = "llll";
    label.font = font;
    const Drawn d = draw(label);
    // The mean inked column of the top rows against that of the bottom rows.
    double top = 0, bottom = 0;
    int inkTop = 0, inkBottom = 0, ink = 0;
    for (int y = 0; y < d.image->pixelHeight(); ++y)
      for (int x = 0; x < d.image->pixelWidth(); ++x) {
        if (d.image->pixelAt(x, y).r >= 128) continue;
        ++ink;
        if (y < d.image->pixelHeight() / 2 - 4) top += x, ++inkTop;
        if (y > d.image->pixelHeight() / 2 + 4) bottom += x, ++inkBottom;
      }
    *lean = inkTop && inkBottom ? (top / inkTop - bottom / inkBottom) / 2 : 0;
    return ink;
  };
  double upright = 0, italic = 0, bold = 0;
  const int regularInk = inkOf(ui::Font::systemFontOfSize(20), &upright);
  inkOf(ui::Font("System-Italic", 20), &italic);
  const int boldInk = inkOf(ui::Font::boldSystemFontOfSize(20), &bold);
  EXPECT_NEAR(upright, 0, 0.5);
  EXPECT_GT(italic, 1.5);
  EXPECT_GT(boldInk, regularInk * 1.3);
}

TEST(LabelTextTest, EmojiDrawInColourAndEveryScriptHasGlyphs) {
  const ui::Font font = ui::Font::systemFontOfSize(17);
  ui::Label label(ui::Rect(0, 0, 80, 30));
  label.text = "X 🎸";
  label.font = font;
  label.textColor = ui::Color::blackColor();
  const Drawn d = draw(label);
  int coloured = 0;
  for (int y = 0; y < d.image->pixelHeight(); ++y)
    for (int x = 0; x < d.image->pixelWidth(); ++x) {
      const ui::RGBA8 p = d.image->pixelAt(x, y);
      if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 80) ++coloured;
    }
  EXPECT_GT(coloured, 40);
  // The layout gives an emoji the room it is drawn in.
  EXPECT_NEAR(font.widthOfText("🎸"), ui::realTextWidth("🎸", font), 1);
  for (const char* text :
       {"Work 🎸😀🏃‍♀️👍🏽", "Trabajo · Attività", "Работа, учёба", "仕事 アクティビティ", "工作 活动类型",
        "工作 活動類型", "العمل والدراسة"}) {
    EXPECT_EQ(ui::missingGlyphs(text, font), 0) << text;
    EXPECT_EQ(ui::missingGlyphs(text, ui::Font("System-Italic", 14)), 0) << text;
    EXPECT_EQ(ui::missingGlyphs(text, ui::Font::boldSystemFontOfSize(14)), 0) << text;
  }
}

}  // namespace
