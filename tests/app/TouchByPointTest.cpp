// Touches by screen point through the real `zentrel` binary, on the places a person reaches
// only with a finger: a calendar tile and the calendar's double tap, a chart's marker, the crop
// rectangle's corners, moving it and pinching, and a notification delivered while away.
#include <cstdio>
#include <sstream>
#include <string>

#include "tests/app/LocalClock.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/IconPicture.h"
#include "tests/support/ZentrelTest.h"

namespace {

struct Frame {
  double x = 0, y = 0, w = 0, h = 0;
  bool ok = false;
  std::string centre() const {
    std::ostringstream out;
    out << "@" << x + w / 2 << "," << y + h / 2;
    return out.str();
  }
};

// The frame a "where" printed, or the four numbers after `lead` in a screen's line.
Frame numbersAfter(const std::string& text, const std::string& lead = "") {
  Frame f;
  size_t at = lead.empty() ? 0 : text.find(lead);
  if (at == std::string::npos) return f;
  f.ok = std::sscanf(text.c_str() + at + lead.size(), "%lf %lf %lf %lf", &f.x, &f.y, &f.w, &f.h) == 4;
  return f;
}

class TouchByPointTest : public ZentrelTest {
 protected:
  ZentrelRun session(const std::string& script) {
    ZentrelRun run = runZentrel(home(), script + "quit\n");
    EXPECT_EQ(run.status, 0) << run.out;
    return run;
  }
};

TEST_F(TouchByPointTest, ACalendarTileOpensItsActivityAndADoubleTapFitsTheDay) {
  // An hour of Work from six in the evening: on show once the double tap fits the whole day.
  ZentrelRun run = session("tap Continue\nwait " + std::to_string(secondsTo(18)) +
                           "\ntap Work\nalert Start\nwait 3600\ntap Stop\nalert Stop\n"
                           "tab History\ntap Calendar\nwhere Work\n"
                           "doubletap @200,400\nwhere Work\n");
  Frame tile = numbersAfter(run.after("where Work", 2));
  ASSERT_TRUE(tile.ok) << run.out;
  EXPECT_GT(tile.y, 200);
  EXPECT_LT(tile.y + tile.h, 618);
  // Both are kept: a finger on the tile opens its activity; a second double tap gives the hour
  // scale back.
  const std::string tap = "tap " + tile.centre();
  run = session("wait " + std::to_string(secondsTo(18) + 3600) + "\ntab History\ntap Calendar\n" +
                "where Work\n" + tap + "\ntap Cancel\ndoubletap @200,400\nwhere Work\n");
  EXPECT_EQ(numbersAfter(run.after("where Work")).y, tile.y) << run.out;
  EXPECT_NE(run.after(tap).find("\"Edit activity\""), std::string::npos) << run.out;
  EXPECT_NE(run.after(tap).find("Type | Work"), std::string::npos) << run.out;
  // In the hour scale the tile is taller, or out of sight.
  Frame hourly = numbersAfter(run.after("where Work", 2));
  if (hourly.ok) EXPECT_GT(hourly.h, tile.h) << run.out;
  else EXPECT_EQ(run.after("where Work", 2), "? Work is not on show: scroll it into view first\n");
}

TEST_F(TouchByPointTest, AChartPointShowsItsMarker) {
  ZentrelRun run = session("tap Continue\ntap Work\nalert Start\nwait 3600\ntap Stop\nalert Stop\n"
                           "tab Types\ntap Continue\ntap Continue\ntap Work\ntap Bar chart\n"
                           "where chart\n");
  Frame chart = numbersAfter(run.after("where chart"));
  ASSERT_TRUE(chart.ok) << run.out;
  EXPECT_NE(run.after("tap Bar chart").find("[chart] #"), std::string::npos) << run.out;
  // A tap by point and a tap by name both show the balloon with the day and its time.
  run = session("tab Types\ntap Work\ntap Bar chart\ntap " + chart.centre() + "\n");
  const std::string marked = run.after("tap " + chart.centre());
  EXPECT_NE(marked.find("[chart: marker "), std::string::npos) << run.out;
  run = session("tab Types\ntap Work\ntap Bar chart\ntap chart\n");
  EXPECT_NE(run.after("tap chart").find("[chart: marker "), std::string::npos) << run.out;
}

// The handles' centres are the rectangle's corners, so a picture framed to the cropper's full
// width puts half of each handle outside the cropper: a finger there must still reach it.
TEST_F(TouchByPointTest, TheCropRectangleFollowsItsCornersADragAndAPinch) {
  const std::string folder = home() + "/pictures";
  ASSERT_TRUE(writeIconPicture(folder));
  const std::string open = "tap Continue\ntab Types\ntap Continue\ntap Continue\ntap Sleep\n"
                           "tap Edit\ntap Icon\ntap User\ntap +\nfiles " + folder + "\ntap a.png\n";
  ZentrelRun run = session(open + "where crop rectangle\nwhere top left corner\n"
                                  "where bottom right corner\n");
  const std::string lead = "[crop rectangle: ";
  Frame whole = numbersAfter(run.after("tap a.png"), lead);
  ASSERT_TRUE(whole.ok) << run.out;
  // The cropper's origin on the screen: the rectangle is listed in its coordinates.
  Frame cropper = numbersAfter(run.after("where crop rectangle"));
  Frame topLeft = numbersAfter(run.after("where top left corner"));
  Frame corner = numbersAfter(run.after("where bottom right corner"));
  ASSERT_TRUE(cropper.ok && topLeft.ok && corner.ok) << run.out;
  // The picture fills the cropper's width: the side handles stand half outside it.
  EXPECT_LT(topLeft.x, cropper.x) << run.out;
  EXPECT_GT(corner.x + corner.w, cropper.x + cropper.w) << run.out;

  // The bottom right corner dragged 100 points left and 40 up: the rectangle shrinks by as much.
  std::ostringstream to;
  to << "@" << corner.x + corner.w / 2 - 100 << "," << corner.y + corner.h / 2 - 40;
  run = session(open + "drag bottom right corner to " + to.str() + "\n");
  Frame smaller = numbersAfter(run.after("drag bottom right corner to " + to.str()), lead);
  ASSERT_TRUE(smaller.ok) << run.out;
  EXPECT_EQ(smaller.x, whole.x);
  EXPECT_EQ(smaller.w, whole.w - 100);
  EXPECT_EQ(smaller.h, whole.h - 40);

  // A finger on the top left handle's outer half, outside the cropper, drags that corner in.
  std::ostringstream outer, in;
  outer << "@" << topLeft.x + 3 << "," << topLeft.y + topLeft.h / 2;
  in << "@" << topLeft.x + 3 + 30 << "," << topLeft.y + topLeft.h / 2 + 20;
  const std::string pull = "drag " + outer.str() + " to " + in.str();
  run = session(open + pull + "\n");
  Frame pulled = numbersAfter(run.after(pull), lead);
  ASSERT_TRUE(pulled.ok) << run.out;
  EXPECT_NEAR(pulled.x, whole.x + 30, 1e-3) << run.out;
  EXPECT_NEAR(pulled.y, whole.y + 20, 1e-3) << run.out;
  EXPECT_NEAR(pulled.x + pulled.w, whole.x + whole.w, 1e-3) << run.out;

  // A finger inside the rectangle moves it; a pinch zooms the picture under it.
  std::ostringstream from, by;
  from << "@" << cropper.x + smaller.x + 20 << "," << cropper.y + smaller.y + 20;
  by << "@" << cropper.x + smaller.x + 60 << "," << cropper.y + smaller.y + 30;
  const std::string move = "drag " + from.str() + " to " + by.str();
  run = session(open + "drag bottom right corner to " + to.str() + "\n" + move +
                "\npinch crop rectangle 1.5\ntap Crop\n");
  Frame moved = numbersAfter(run.after(move), lead);
  ASSERT_TRUE(moved.ok) << run.out;
  EXPECT_NEAR(moved.x, smaller.x + 40, 1e-3);  // the picture's frame comes from a float scale
  EXPECT_GT(moved.y, smaller.y);
  const std::string before = run.after(move), after = run.after("pinch crop rectangle 1.5");
  EXPECT_NE(before.substr(before.find(", picture")), after.substr(after.find(", picture")))
      << run.out;
  // The cropped icon is kept among the user's icons.
  EXPECT_NE(run.after("tap Crop").find(".png] #"), std::string::npos) << run.out;
}

TEST_F(TouchByPointTest, ANotificationDeliveredWhileAwayOpensTheApplication) {
  ZentrelRun run = session(
      "tap Continue\ntap More\ntap Settings\ntap Advanced\ntap Remind\ntoggle Remind\n"
      "tab History\nnotification\nbackground\nwait 86400\nnotification\nnotification 1\n"
      "notification 99\n");
  EXPECT_EQ(run.after("notification"), "(no notifications)\n") << run.out;
  EXPECT_NE(run.after("notification", 2).find("  1. "), std::string::npos) << run.out;
  // Opened, the reminder brings the application back on its Activities tab.
  EXPECT_NE(run.after("notification 1").find("*Activities*"), std::string::npos) << run.out;
  EXPECT_EQ(run.after("notification 99").rfind("? notification <1 to ", 0), 0u) << run.out;
}

}  // namespace
