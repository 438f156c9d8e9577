// Layout measures text with the advances of the face that draws it: widths the layout computes
// match what the drawing face lays out, in every script the application is translated into, so a
// frame sized to its text shows the whole text.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "platform/graphics/Font.h"
#include "platform/graphics/FontMetricsTable.h"
#include "platform/graphics/TextDrawing.h"

namespace {

struct Case {
  const char* text;
  ui::Font font;
};

TEST(TextMetricsTest, LayoutWidthIsTheDrawnWidth) {
  const Case cases[] = {
      {"Manual", ui::Font::systemFontOfSize(16)},
      {"By time tracked", ui::Font::systemFontOfSize(16)},
      {"53.2%", ui::Font::boldSystemFontOfSize(12)},
      {"09:18 pm", ui::Font::systemFontOfSize(15)},
      {"02:00:00", ui::Font::fontWithName("HelveticaNeue-Light", 30)},
      {"5 Failed Passcode Attempts", ui::Font::boldSystemFontOfSize(14)},
      {"Журнал активности", ui::Font::systemFontOfSize(17)},
      {"アクティビティの種類", ui::Font::systemFontOfSize(17)},
      {"活动类型", ui::Font::boldSystemFontOfSize(20)},
      {"Attività", ui::Font::fontWithName("HelveticaNeue-Medium", 13)},
      {"WWWWW iiiii", ui::Font::systemFontOfSize(10)},
      // General punctuation, alone so that a default width cannot hide in a longer text.
      {"\u2013", ui::Font::systemFontOfSize(17)},
      {"\u2014", ui::Font::boldSystemFontOfSize(17)},
      {"\u2026", ui::Font::fontWithName("HelveticaNeue-Light", 30)},
      {"\u201C\u2019\u201D", ui::Font::systemFontOfSize(17)},
      {"\u2022", ui::Font::systemFontOfSize(40)},
      {"09:00 \u2013 10:30", ui::Font::systemFontOfSize(15)},
  };
  for (const Case& c : cases) {
    double drawn = ui::realTextWidth(c.text, c.font);
    double laid = c.font.widthOfText(c.text);
    // Kerning and shaping move a text by a fraction of a point; never by a character.
    EXPECT_NEAR(laid, drawn, std::max(1.0, drawn * 0.03)) << c.text << " " << c.font.fontName();
  }
}

TEST(TextMetricsTest, WidthTablesAreInCodePointOrder) {
  // A character's advance is found by a binary search over its weight's runs.
  const std::pair<const ui::fontmetrics::Run*, size_t> tables[] = {
      {ui::fontmetrics::kRegular, ui::fontmetrics::kRegularCount},
      {ui::fontmetrics::kBold, ui::fontmetrics::kBoldCount},
      {ui::fontmetrics::kLight, ui::fontmetrics::kLightCount}};
  for (const auto& [runs, count] : tables) {
    ASSERT_GT(count, 0u);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_LE(runs[i].first, runs[i].last) << i;
      if (i > 0) {
        EXPECT_GT(runs[i].first, runs[i - 1].last) << std::hex << runs[i].first;
      }
    }
  }
}

TEST(TextMetricsTest, ArabicStaysNearItsDrawnWidth) {
  // Letters change shape with their neighbours and pair into ligatures, which the per-letter
  // table cannot know: the layout gives Arabic more room than it draws in, never less.
  ui::Font font = ui::Font::systemFontOfSize(17);
  for (const char* text : {"الأنشطة", "التاريخ", "إعدادات"}) {
    double drawn = ui::realTextWidth(text, font), laid = font.widthOfText(text);
    EXPECT_GE(laid, drawn - 1) << text;
    EXPECT_LE(laid, drawn * 1.8) << text;
  }
}

TEST(TextMetricsTest, WrappedLinesFitTheirWidth) {
  ui::Font font = ui::Font::systemFontOfSize(14);
  const std::string text =
      "Tapping and holding a cell on 'Types' tab will allow you to edit activity types order.";
  for (double width : {80.0, 150.0, 280.0}) {
    std::vector<std::string> lines = font.wrappedLines(text, width);
    ASSERT_GT(lines.size(), 1u);
    for (const std::string& line : lines) EXPECT_LE(font.widthOfText(line), width) << line;
    EXPECT_EQ(font.sizeOfText(text, width).height, std::ceil(lines.size() * font.lineHeight()));
  }
  // A word wider than the line is cut between characters; nothing is lost.
  std::vector<std::string> cut = font.wrappedLines("Synchronization", 40);
  std::string joined;
  for (const std::string& l : cut) joined += l;
  EXPECT_EQ(joined, "Synchronization");
  EXPECT_GT(cut.size(), 2u);
}

}  // namespace
