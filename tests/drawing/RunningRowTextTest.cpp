// Through the real `zentrel` and its pictures: the running row's long type name is drawn no
// smaller than its 11-point minimum and ends in "…", a long comment keeps its italic size and
// ends in "…", and an emoji in a type name is drawn in colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/graphics/Image.h"
#include "tests/app/WhereFrame.h"
#include "tests/app/ZentrelRun.h"

namespace {

class RunningRowTextTest : public ZentrelTest {};

// The height of the inked rows (pixels darker or more coloured than the background at the
// rectangle's left edge), in points.
double inkHeight(const ui::Image& shot, const WhereFrame& f) {
  const double s = shot.scale();
  const ui::RGBA8 back = shot.pixelAt(int(f.x * s), int((f.y + 1) * s));
  int top = 1 << 30, bottom = -1;
  for (int y = int(f.y * s); y < int((f.y + f.height) * s); ++y)
    for (int x = int(f.x * s); x < int(f.maxX() * s); ++x) {
      const ui::RGBA8 p = shot.pixelAt(x, y);
      if (std::abs(p.r - back.r) + std::abs(p.g - back.g) + std::abs(p.b - back.b) < 150) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  return bottom < 0 ? 0 : (bottom - top + 1) / s;
}

// The frame `frames` gives the first label showing `text` (its "Label x,y wxh" words).
WhereFrame labelFrame(const std::string& frames, const std::string& text) {
  const size_t at = frames.find(" \"" + text + "\"");
  if (at == std::string::npos) return {};
  const size_t start = frames.rfind("Label ", at);
  WhereFrame f;
  char sep;
  std::istringstream(frames.substr(start + 6, at - start - 6)) >> f.x >> sep >> f.y >> f.width >>
      sep >> f.height;
  return f;
}

int colouredPixels(const ui::Image& shot, const WhereFrame& f) {
  const double s = shot.scale();
  int n = 0;
  for (int y = int(f.y * s); y < int((f.y + f.height) * s); ++y)
    for (int x = int(f.x * s); x < int(f.maxX() * s); ++x) {
      const ui::RGBA8 p = shot.pixelAt(x, y);
      if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 80) ++n;
    }
  return n;
}

TEST_F(RunningRowTextTest, LongNamesAndCommentsKeepTheirSizeAndEndInAnEllipsis) {
  const std::string name = "Deep work on the quarterly budget review and forecasting";
  const std::string comment =
      "A very long comment that keeps going and going to see how the running row copes";
  const std::string shot = home() + "/row.png";
  ZentrelRun run = runZentrel(
      home(),
      "tap Continue\ntab 4\ntap Continue\ntap Continue\ntap #2\ntap Activity type\ntype " + name +
          "\ntap Icon\ntap #7\ntap Save\ntab 1\ntap #1\ntap Type\ntap Deep work\ntap Comment\n"
          "type " + comment + "\ntap Save\ntap Save\nscreenshot " + shot + "\nframes\nquit\n",
      "", "ZENTREL_SCREEN=375x667");
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string frames = run.after("frames");
  // The text dump says how each is shown: the name at 11 points, the comment at its 10.
  EXPECT_NE(frames.find("\"" + name + "\" shown \"Deep work"), std::string::npos) << frames;
  EXPECT_NE(frames.find("…\" at 11 pt"), std::string::npos) << frames;
  EXPECT_NE(frames.find("…\" at 10 pt"), std::string::npos) << frames;
  EXPECT_EQ(frames.find(" at 5"), std::string::npos) << frames;

  Ref<ui::Image> picture = ui::Image::imageWithContentsOfFile(shot, 2);
  ASSERT_TRUE(picture);
  const WhereFrame nameFrame = labelFrame(frames, name);
  const WhereFrame commentFrame = labelFrame(frames, comment);
  ASSERT_GT(nameFrame.width, 0) << run.out;
  ASSERT_GT(commentFrame.width, 0) << run.out;
  // An 11-point line with capitals and descenders ("D", "p", "q") stands about 10.5 points
  // high; drawn at half size it stood about 6.
  EXPECT_GT(inkHeight(*picture, nameFrame), 9) << nameFrame.x << "," << nameFrame.y;
  // The comment's 10 points: about 9.5 with its "y" and "g".
  EXPECT_GT(inkHeight(*picture, commentFrame), 8) << commentFrame.x << "," << commentFrame.y;
}

TEST_F(RunningRowTextTest, AnEmojiInATypeNameIsDrawnInColour) {
  const std::string shot = home() + "/types.png";
  ZentrelRun run = runZentrel(home(),
                              "tap Continue\ntab 4\ntap Continue\ntap Continue\ntap #2\n"
                              "tap Activity type\ntype Guitar 🎸\ntap Icon\ntap #7\ntap Save\n"
                              "scroll bottom\nscreenshot " + shot + "\nframes\nquit\n",
                              "", "ZENTREL_SCREEN=375x667");
  ASSERT_EQ(run.status, 0) << run.out;
  Ref<ui::Image> picture = ui::Image::imageWithContentsOfFile(shot, 2);
  ASSERT_TRUE(picture);
  const WhereFrame f = labelFrame(run.after("frames"), "Guitar 🎸");
  ASSERT_GT(f.width, 0) << run.out;
  EXPECT_GT(colouredPixels(*picture, f), 40);
}

}  // namespace
