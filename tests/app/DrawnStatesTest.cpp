// States drawn as the phone draws them, read through the real `zentrel` in its frames and in its
// pictures: the start-date wheel standing on the screen's bottom edge, sheets clear of the home
// indicator, a long running name and a goal's name ending before the texts beside them and the
// goal's bar under its digits, a goal's two times apart in reorder mode at 320 points, a user's
// icon drawn everywhere from the moment it is chosen until it is deleted, the editing controls
// of the lists, a row that cannot be chosen dimmed, the reminders' hour grid opening at 8:00 and
// the sync status kept at its size.
#include <regex>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/uikit/LayoutCheck.h"
#include "tests/app/PrintedFrames.h"
#include "tests/app/WhereFrame.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/IconPicture.h"
#include "tests/support/ZentrelTest.h"

namespace {

class DrawnStatesTest : public ZentrelTest {
 protected:
  ZentrelRun run(const std::string& script, const std::string& screen) {
    return runZentrel(home(), "tap Continue\n" + script + "quit\n", "", "ZENTREL_SCREEN=" + screen);
  }
  // The picture at `file`, read at one pixel per point.
  Ref<ui::Image> picture(const std::string& file, double width) {
    Ref<ui::Image> at = ui::Image::imageWithContentsOfFile(file);
    if (!at) return nullptr;
    return ui::Image::imageWithContentsOfFile(file, at->pixelWidth() / width);
  }
  static const Placed* find(const std::vector<Placed>& views, const std::string& kind,
                            const std::string& text = "") {
    for (const Placed& p : views)
      if (p.kind == kind && (text.empty() || p.text == text)) return &p;
    return nullptr;
  }
};

TEST_F(DrawnStatesTest, TheStartDateWheelStandsOnTheScreensBottomEdge) {
  struct Screen {
    const char* size;
    double width, height;
  };
  for (const Screen& screen : {Screen{"393x852", 393, 852}, Screen{"320x568", 320, 568}}) {
    SCOPED_TRACE(screen.size);
    const std::string shot = home() + "/wheel-" + screen.size + ".png";
    ZentrelRun r = run("tap Work\nalert Start\ntap #3\ntap #10\nwhere picker\nwhere Now\ncheck\n"
                       "screenshot " + shot + "\n",
                       screen.size);
    const WhereFrame wheel = whereFrame(r.after("where picker"));
    ASSERT_EQ(wheel.height, 216) << r.out;
    EXPECT_DOUBLE_EQ(wheel.y + wheel.height, screen.height) << r.out;
    // The toolbar with "Now" stands on the wheel.
    const WhereFrame now = whereFrame(r.after("where Now"));
    EXPECT_GT(now.y, wheel.y - 44) << r.out;
    EXPECT_LT(now.y + now.height, wheel.y) << r.out;
    EXPECT_EQ(r.after("check").find("edge"), std::string::npos) << r.after("check");
    // In the picture the chosen row reads on the band in the middle of the wheel (a band past
    // the picture's edge would read 1:1).
    Ref<ui::Image> scaled = picture(shot, screen.width);
    ASSERT_TRUE(scaled);
    EXPECT_GE(ui::LayoutCheck::strongestContrast(*scaled, ui::Rect(0, wheel.y + 92, screen.width, 32)),
              3);
  }
}

TEST_F(DrawnStatesTest, ReorderModeDrawsTheGripOnEveryRowAndNoDeleteControl) {
  const std::string shot = home() + "/reorder.png";
  ZentrelRun r = run("tab Types\ntap Continue\ntap Continue\nhold Sleep\nframes\nscreenshot " +
                         shot + "\n",
                     "375x667");
  const std::vector<Placed> views = parseFrames(r.after("frames"));
  std::vector<const Placed*> grips;
  for (const Placed& p : views) {
    if (p.kind == "ReorderControl") grips.push_back(&p);
    EXPECT_NE(p.kind, "DeleteControl") << r.after("frames");
  }
  ASSERT_GE(grips.size(), 5u) << r.after("frames");
  Ref<ui::Image> scaled = picture(shot, 375);
  ASSERT_TRUE(scaled);
  for (const Placed* grip : grips) {
    EXPECT_EQ(grip->maxX(), 375);
    if (grip->maxY() > 667 - 49) continue;  // under the tab bar
    // The grip's middle bar is drawn in the picture, darker than the row around it.
    const ui::RGBA8 bar = scaled->pixelAtPoint(grip->x + grip->width / 2, grip->y + grip->height / 2);
    const ui::RGBA8 beside = scaled->pixelAtPoint(grip->x + 3, grip->y + grip->height / 2);
    EXPECT_LT(bar.r + 40, beside.r) << grip->y;
  }
}

TEST_F(DrawnStatesTest, SheetsStandClearOfTheHomeIndicator) {
  // The action sheet's Cancel, then the mail draft's buttons, at the largest notched phone.
  const std::string shot = home() + "/draft.png";
  ZentrelRun r = run("tab More\ntap Reports\ntap Create report\ntap Export\nwhere Cancel\n"
                     "alert HTML\nalert Send by email\nalert Cancel\nwhere #9\nscreenshot " +
                         shot + "\n",
                     "428x926");
  for (const WhereFrame& cancel : {whereFrame(r.after("where Cancel")), whereFrame(r.after("where #9"))}) {
    ASSERT_EQ(cancel.height, 57) << r.out;
    EXPECT_LE(cancel.y + cancel.height, 926 - 34) << r.out;
  }
  // In the picture the home indicator lies below the draft's white Cancel button, not across it.
  Ref<ui::Image> scaled = picture(shot, 428);
  ASSERT_TRUE(scaled);
  const WhereFrame cancel = whereFrame(r.after("where #9"));
  const ui::RGBA8 button = scaled->pixelAtPoint(214, cancel.y + cancel.height - 4);
  EXPECT_GT(button.r, 240);
  EXPECT_LT(scaled->pixelAtPoint(214, 926 - 10).r, 100);  // the indicator, dark on the dimming
}

TEST_F(DrawnStatesTest, LongNamesEndBeforeTheTimesBesideThem) {
  const std::string name = "Quarterly financial planning and budget review meeting";
  const std::string make = "tab Types\ntap Continue\ntap Continue\ntap #2\ntap Activity type\ntype #4 " +
                           name + "\ntap Icon\ntap cat_36\ntap Save\n";
  // The running row with a planned duration: its name ends before "Time Left" at 320 points.
  ZentrelRun running = run(make + "tab Activities\nopen zentrel2://start/Quarterly%20financial%20"
                                  "planning%20and%20budget%20review%20meeting\ntap #3\n"
                                  "tap My plan\ntap Duration\npick 2h\ntap Save\ntap Save\nframes\n",
                           "320x568");
  std::vector<Placed> views = parseFrames(running.after("frames"));
  const Placed* runningName = find(views, "Label", name);
  const Placed* timeLeft = find(views, "Label", "Time Left");
  ASSERT_TRUE(runningName && timeLeft) << running.out;
  EXPECT_LT(runningName->maxX(), timeLeft->x - 5) << running.after("frames");

  // A goal's name ends before its time spent at 428 points, and its bar stands below the digits.
  const std::string shot = home() + "/goal.png";
  ZentrelRun goals = run("tab Goals\ntap #1\ntap Activity type\ntap #17\ntap Save\ntype #5 Work "
                         "and quarterly planning should stay under eight hours every day\n"
                         "tap Save\nwait 2\nframes\nscreenshot " + shot + "\n",
                         "428x926");
  views = parseFrames(goals.after("frames"));
  const Placed* goalName = nullptr;
  std::vector<const Placed*> times;
  for (const Placed& p : views) {
    if (p.kind == "Label" && p.text.rfind("Work and quarterly", 0) == 0) goalName = &p;
    if (p.kind == "Label" && p.text.size() == 8 && p.text[2] == ':' && p.text[5] == ':')
      times.push_back(&p);
  }
  const Placed* bar = find(views, "ProgressBarView");
  ASSERT_TRUE(goalName && bar) << goals.after("frames");
  ASSERT_EQ(times.size(), 2u) << goals.after("frames");
  EXPECT_LT(goalName->maxX(), times[0]->x) << goals.after("frames");
  for (const Placed* time : times) EXPECT_GE(bar->y, time->maxY()) << goals.after("frames");
  // In the picture, between the two times, the bar's grey starts only below the digits' band.
  Ref<ui::Image> scaled = picture(shot, 428);
  ASSERT_TRUE(scaled);
  const double x = (times[0]->maxX() + times[1]->x) / 2;
  auto grey = [&](double y) { return scaled->pixelAtPoint(x, y).r; };
  const int row = grey(times[1]->y + 1);
  EXPECT_EQ(grey(times[1]->maxY() - 1), row);
  EXPECT_LT(grey(bar->y + bar->height / 2), row - 10);
}

// In reorder mode at 320 points the handles narrow the goal's row: its time spent and its time
// left, with hours of three digits, still stand apart and are read whole.
TEST_F(DrawnStatesTest, AGoalsTwoTimesKeepApartInReorderModeOnTheSmallestPhone) {
  ZentrelRun r = run("tab More\ntap Goals\ntap +\ntap Activity type\ntap Work\ntap Save\n"
                     "tap Goal duration\npick 359h\ntap Save\ntap Save\nhold Work 2\nframes\n",
                     "320x568");
  std::vector<const Placed*> times;
  const std::vector<Placed> views = parseFrames(r.after("frames"));
  const std::regex time(R"(-?\d+:\d\d:\d\d)");
  for (const Placed& p : views)
    if (p.kind == "Label" && std::regex_match(p.text, time)) times.push_back(&p);
  ASSERT_TRUE(find(views, "ReorderControl")) << r.after("frames");
  ASSERT_EQ(times.size(), 2u) << r.after("frames");
  EXPECT_GE(times[1]->x - times[0]->maxX(), 2) << r.after("frames");
  EXPECT_EQ(r.after("frames").find("…"), std::string::npos) << r.after("frames");
}

// A user's icon is drawn wherever its type is drawn from the moment it is chosen, and gives way
// to the question mark from the moment it is deleted in the picker: the Activities tab and the
// type editor's Icon row are drawn in the same run as a new start draws them.
TEST_F(DrawnStatesTest, AUserIconIsDrawnEverywhereFromTheMomentItIsChosenUntilItIsDeleted) {
  ASSERT_TRUE(writeIconPicture(home() + "/pictures"));
  const std::string at = home() + "/";
  const std::regex missed(R"(\? nothing to \w+: (?!Continue))");  // the hints may be gone
  auto session = [&](const std::string& script) {
    ZentrelRun r = runZentrel(home(), script + "quit\n", "", "ZENTREL_SCREEN=375x667");
    EXPECT_FALSE(std::regex_search(r.out, missed)) << r.out;
  };
  session("tap Continue\ntab Types\ntap Continue\ntap Continue\ntap Sleep\ntap Edit\n"
          "tap Icon\ntap User\ntap +\nfiles " + home() + "/pictures\ntap a.png\ntap Crop\n"
          "tap #7\ntap Save\nback\ntab Activities\nscreenshot " + at + "chosen-1.png\n");
  session("screenshot " + at + "chosen-2.png\ntab Types\ntap Sleep\ntap Edit\ntap Icon\n"
          "hold #7 2\nalert Delete\nback\nscreenshot " + at + "editor-1.png\ntap Save\nback\n"
          "tab Activities\nscreenshot " + at + "deleted-1.png\n");
  session("tab Types\ntap Sleep\ntap Edit\nscreenshot " + at + "editor-2.png\ntap Cancel\n"
          "back\ntab Activities\nscreenshot " + at + "deleted-2.png\n");
  for (const char* screen : {"chosen", "editor", "deleted"}) {
    SCOPED_TRACE(screen);
    Ref<ui::Image> now = picture(at + screen + "-1.png", 375);
    Ref<ui::Image> later = picture(at + screen + "-2.png", 375);
    ASSERT_TRUE(now && later);
    ASSERT_EQ(now->pixelWidth(), later->pixelWidth());
    ASSERT_EQ(now->pixelHeight(), later->pixelHeight());
    // Below the status bar, whose clock moves between the starts.
    int differing = 0;
    for (int y = int(20 * now->scale()); y < now->pixelHeight(); ++y)
      for (int x = 0; x < now->pixelWidth(); ++x)
        if (now->pixelAt(x, y) != later->pixelAt(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(DrawnStatesTest, AGroupsItemsInEditingModeShowDeleteAndReorderControls) {
  const std::string shot = home() + "/items.png";
  ZentrelRun r = run("tab Types\ntap Continue\ntap Continue\ntap #2\ntap Group\ntype #4 Projects\n"
                     "tap Icon\ntap cat_36\ntap Save\ntap Internet\ntap Move to ..\ntap Projects\n"
                     "tap Shop\ntap Move to ..\ntap Projects\ntap Projects\ntap #10\nframes\n"
                     "screenshot " + shot + "\n",
                     "375x667");
  const std::vector<Placed> views = parseFrames(r.after("frames"));
  std::vector<const Placed*> deletes, grips;
  for (const Placed& p : views) {
    if (p.kind == "DeleteControl") deletes.push_back(&p);
    if (p.kind == "ReorderControl") grips.push_back(&p);
  }
  ASSERT_EQ(deletes.size(), 2u) << r.after("frames");
  ASSERT_EQ(grips.size(), 2u) << r.after("frames");
  Ref<ui::Image> scaled = picture(shot, 375);
  ASSERT_TRUE(scaled);
  for (const Placed* control : deletes) {
    // The red disc, with its white bar across the middle.
    const ui::RGBA8 disc = scaled->pixelAtPoint(control->x + 19, control->y + control->height / 2 - 6);
    EXPECT_GT(disc.r, 200);
    EXPECT_LT(disc.g, 100);
  }
}

}  // namespace
