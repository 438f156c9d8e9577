// Where the Activities, History, Types and statistics screens put things, read through the real
// `zentrel` as a person would see them (`where`, `frames`, the printed screen): the editors'
// wheels on the screen's bottom edge, the report's figures clear of the right edge and in line
// with their total, the goal row's bell in its place, a long back title kept inside the bar, the
// colour palette centred, a type's chart on its card and its switch readable in an older theme,
// the cropper within the screen, the Types hint's caption on its plate, the year pie's legend
// scrollable above the tab bar and the History header never showing one period's total against
// another, the editors' wheels readable on the dark theme and the type editor's Name field
// filling its row on a tablet.
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/uikit/LayoutCheck.h"
#include "tests/app/PrintedFrames.h"
#include "tests/app/WhereFrame.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/IconPicture.h"
#include "tests/support/ZentrelTest.h"

namespace {

// Some minutes of each listed type, one after another, from the Activities tab.
std::string tracked(const std::vector<std::string>& types, int seconds) {
  std::string s;
  for (const auto& t : types)
    s += "open zentrel2://start/" + t + "\nwait " + std::to_string(seconds) + "\n";
  return s;
}

class ScreenPlacesTest : public ZentrelTest {
 protected:
  ZentrelRun run(const std::string& script, const std::string& screen) {
    return runZentrel(home(), "tap Continue\n" + script + "quit\n", "", "ZENTREL_SCREEN=" + screen);
  }
};

TEST_F(ScreenPlacesTest, DurationWheelsOfBothEditorsStandOnTheScreensBottomEdge) {
  for (auto [screen, height] : {std::pair{"390x844", 844.0}, std::pair{"320x568", 568.0}}) {
    SCOPED_TRACE(screen);
    ZentrelRun r =
        run("tap Work\nalert Start\ntap #3\ntap My plan\ntap Duration\nwhere picker\ntap Cancel\n"
            "tap Stopped\ntap #10\ntap Duration\nwhere picker\n",
            screen);
    for (int n : {1, 2}) {
      WhereFrame wheel = whereFrame(r.after("where picker", n));
      EXPECT_EQ(wheel.height, 216) << r.out;
      EXPECT_DOUBLE_EQ(wheel.y + wheel.height, height) << "wheel " << n << "\n" << r.out;
    }
  }
}

// Every wheel of the editors reads on the dark theme: the plan editor's Finish and Duration, the
// interval editor's Duration and the goal's duration.
TEST_F(ScreenPlacesTest, TheEditorsWheelsReadOnTheDarkTheme) {
  const std::string shots = home() + "/";
  auto shot = [&](const std::string& name) {
    return "where picker\nscreenshot " + shots + name + ".png\n";
  };
  ZentrelRun r =
      run("tap More\ntap Settings\ntap Theme\ntap Dark\nback\ntab Activities\n"
          "tap Work\nalert Start\nwait 600\ntap #3\ntap My plan\ntap Finish\n" +
              shot("finish") + "tap Duration\n" + shot("duration") +
              "tap Cancel\ntap Stopped\ntap #10\ntap Duration\n" + shot("interval") +
              "tap Cancel\ntap Cancel\ntab Goals\ntap #1\ntap Activity type\n"
              "tap Work\ntap Save\ntap Duration\n" +
              shot("goal"),
          "375x667");
  ASSERT_EQ(r.out.find("\n? ", r.out.find("> tap More")), std::string::npos) << r.out;
  int n = 0;
  for (const char* wheel : {"finish", "duration", "interval", "goal"}) {
    SCOPED_TRACE(wheel);
    const WhereFrame frame = whereFrame(r.after("where picker", ++n));
    ASSERT_GT(frame.height, 0) << r.out;
    Ref<ui::Image> picture = ui::Image::imageWithContentsOfFile(shots + wheel + ".png");
    ASSERT_TRUE(picture);
    const double scale = picture->pixelWidth() / 375.0;
    Ref<ui::Image> scaled = ui::Image::imageWithContentsOfFile(shots + wheel + ".png", scale);
    // The chosen row, on the band in the middle of the wheel.
    const ui::Rect chosen(0, frame.y + 92, 375, 32);
    EXPECT_GE(ui::LayoutCheck::strongestContrast(*scaled, chosen), 4.5);
  }
}

TEST_F(ScreenPlacesTest, ReportFiguresKeepClearOfTheEdgeAndLineUpWithTheTotal) {
  for (auto [screen, width] : {std::pair{"390x844", 390.0}, std::pair{"375x667", 375.0}}) {
    SCOPED_TRACE(screen);
    ZentrelRun r =
        run("open zentrel2://start/Work\nwait 7200\nopen zentrel2://stop/Work\n"
            "tab 5\ntap Reports\ntap Create report\nframes\n",
            screen);
    std::vector<Placed> views = parseFrames(r.after("frames"));
    double rowRight = -1, totalRight = -1;
    int figures = 0;
    for (size_t i = 0; i < views.size(); ++i) {
      const Placed& v = views[i];
      if (v.kind != "Label") continue;
      const bool figure = std::regex_match(v.text, std::regex(R"(\d+:\d\d|[\d.]+%)"));
      if (!figure) continue;
      ++figures;
      EXPECT_LE(v.maxX(), width - 8) << v.text;
      if (v.text == "02:00" && rowRight < 0) rowRight = v.maxX();
      if (i > 0 && views[i - 1].text == "Total") totalRight = v.maxX();
    }
    EXPECT_GE(figures, 5) << r.out;
    EXPECT_GT(rowRight, 0);
    EXPECT_DOUBLE_EQ(totalRight, rowRight) << r.after("frames");
  }
}

TEST_F(ScreenPlacesTest, GoalBellIsDrawnInItsTenPointPlaceAboveThePeriod) {
  ZentrelRun r =
      run("tab 3\ntap #1\ntap Activity type\ntap Work\ntap Save\ntap Save\nframes\n", "390x844");
  std::vector<Placed> views = parseFrames(r.after("frames"));
  bool seen = false;
  for (size_t i = 0; i + 3 < views.size(); ++i) {
    if (views[i].kind != "PixelPerfectView") continue;
    seen = true;
    const Placed& image = views[i + 1];
    ASSERT_EQ(image.kind, "ImageView");
    EXPECT_EQ(image.width, 10);
    EXPECT_EQ(image.height, 10);
    // The period line ("02:00 per activity") starts lower than the bell's foot.
    const Placed& period = views[i + 3];
    EXPECT_NE(period.text.find("per"), std::string::npos) << period.text;
    EXPECT_LE(image.maxY(), period.y + (period.height - 13) / 2) << r.after("frames");
  }
  EXPECT_TRUE(seen) << r.out;
}

TEST_F(ScreenPlacesTest, LongBackTitleEndsInAnEllipsisInsideTheBar) {
  const std::string name = "Deep work on the quarterly budget review and forecasting";
  ZentrelRun r = run("tab 4\ntap Continue\ntap Continue\ntap #2\ntap Activity type\ntype " + name +
                         "\ntap Icon\ntap #7\ntap Save\ntab 1\ntap Deep work\nalert Start\n"
                         "wait 600\ntab 4\ntap Deep work\ntap History\nshow\nwhere #1\n",
                     "390x844");
  const std::string shown = r.after("show");
  EXPECT_NE(shown.find("Deep work on"), std::string::npos) << shown;
  EXPECT_NE(shown.find("…"), std::string::npos) << shown;
  WhereFrame back = whereFrame(r.after("where #1"));
  EXPECT_GE(back.x, 0) << r.out;
  EXPECT_LE(back.maxX(), 390.0 / 2) << r.out;
}

// In an older theme a row is a card inset from the screen's sides (10 points on a phone, 20 on a
// tablet): a type's month bar and chart stay on their cards, the chart-kind switch stays centred
// after a turn, and the arrow-shaped back button is drawn whole, clear of the screen's side.
TEST_F(ScreenPlacesTest, ATypesChartStaysOnItsCardInAnOlderTheme) {
  const struct {
    const char* screen;
    bool turned;
    double width, margin;
  } cases[] = {{"pad", false, 768, 20},
               {"pad", true, 1024, 20},
               {"320x568", false, 320, 10},
               {"414x896", false, 414, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + (c.turned ? " turned" : ""));
    ZentrelRun r =
        run("tab More\ntap Settings\ntap Theme\ntap Old Default\nback\ntab Types\n"
            "tap Continue\ntap Continue\ntap Work\ntap Bar chart\n" +
                std::string(c.turned ? "rotate\n" : "") + "where #1\nframes\n",
            c.screen);
    const WhereFrame back = whereFrame(r.after("where #1"));
    EXPECT_GT(back.x, 0) << r.out;
    EXPECT_EQ(back.width, 49) << r.out;
    bool chart = false, segments = false;
    int arrows = 0;
    for (const Placed& v : parseFrames(r.after("frames"))) {
      const bool arrow = v.kind == "Button" && v.width == 44 && v.height == 40;
      if (v.kind == "BarChartView" || arrow) {
        chart |= v.kind == "BarChartView";
        arrows += arrow;
        EXPECT_GE(v.x, c.margin) << v.kind << "\n" << r.after("frames");
        EXPECT_LE(v.maxX(), c.width - c.margin) << v.kind << "\n" << r.after("frames");
      }
      if (v.kind == "SegmentedControl") {
        segments = true;
        EXPECT_DOUBLE_EQ(v.x + v.width / 2, c.width / 2) << r.after("frames");
      }
    }
    EXPECT_TRUE(chart && segments) << r.out;
    EXPECT_EQ(arrows, 2) << r.after("frames");
  }
}

// The chart-kind switch reads in the older themes: both titles, the chosen one and the other,
// stand out from what they are drawn on, on light cards and on dark ones.
TEST_F(ScreenPlacesTest, TheChartKindSwitchReadsInTheOlderThemes) {
  for (const char* theme : {"Old Default", "Old White", "Old Black"}) {
    SCOPED_TRACE(theme);
    const std::string shot = home() + "/chart.png";
    ZentrelRun r = run("tab More\ntap Settings\ntap Theme\ntap " + std::string(theme) +
                           "\nback\ntab Types\ntap Continue\ntap Continue\ntap Work\n"
                           "tap Bar chart\nframes\nscreenshot " +
                           shot + "\n",
                       "375x667");
    const Placed* control = nullptr;
    std::vector<Placed> views = parseFrames(r.after("frames"));
    for (const Placed& v : views)
      if (v.kind == "SegmentedControl") control = &v;
    ASSERT_TRUE(control) << r.out;
    Ref<ui::Image> picture = ui::Image::imageWithContentsOfFile(shot);
    ASSERT_TRUE(picture);
    Ref<ui::Image> scaled = ui::Image::imageWithContentsOfFile(shot, picture->pixelWidth() / 375.0);
    // Each half inside the control's outline.
    const double half = control->width / 2;
    for (double x : {control->x, control->x + half}) {
      const ui::Rect title(x + 3, control->y + 3, half - 6, control->height - 6);
      EXPECT_GE(ui::LayoutCheck::strongestContrast(*scaled, title), 4.5) << "at " << x;
    }
  }
}

// The cropper fits the screen under the bar, half a handle in from every side, at each size and
// after a tablet turns; the picture it frames lies inside it.
TEST_F(ScreenPlacesTest, TheCropperFitsTheScreenUnderTheBar) {
  ASSERT_TRUE(writeIconPicture(home() + "/pictures"));
  const struct {
    const char* screen;
    bool turned;
    double width, height;
  } cases[] = {{"375x667", false, 375, 667},
               {"390x844", false, 390, 844},
               {"320x568", false, 320, 568},
               {"pad", true, 1024, 768}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    ZentrelRun r =
        run("tab Types\ntap Continue\ntap Continue\ntap Sleep\ntap Edit\ntap Icon\n"
            "tap User\ntap +\nfiles " +
                home() + "/pictures\ntap a.png\n" + std::string(c.turned ? "rotate\n" : "") +
                "frames\n",
            c.screen);
    std::vector<Placed> views = parseFrames(r.after("frames"));
    ASSERT_GE(views.size(), 3u) << r.out;
    const Placed& screen = views[0];
    const Placed* cropper = nullptr;
    const Placed* picture = nullptr;
    for (size_t i = 0; i + 1 < views.size(); ++i)
      if (views[i].kind == "ImageCropper") cropper = &views[i], picture = &views[i + 1];
    ASSERT_TRUE(cropper && picture->kind == "ImageView") << r.after("frames");
    EXPECT_EQ(screen.maxY(), c.height) << r.after("frames");
    EXPECT_EQ(cropper->y - screen.y, 15) << r.after("frames");
    EXPECT_EQ(cropper->maxY(), c.height - 15) << r.after("frames");
    EXPECT_EQ(cropper->maxX(), c.width - 15) << r.after("frames");
    EXPECT_LE(picture->maxY(), cropper->maxY()) << r.after("frames");
    EXPECT_LE(picture->maxX(), cropper->maxX() + 0.5) << r.after("frames");
  }
}

// On a tablet the type editor's Name field takes its row from the title to the right inset, as
// the phone's field takes its room, so a long name is read whole instead of cut beside empty room.
TEST_F(ScreenPlacesTest, TheTypeEditorsNameFieldFillsItsRowOnATablet) {
  const std::string name = "Deep work on the quarterly infrastructure migration project";
  for (const char* screen : {"1024x1366", "pad"}) {
    SCOPED_TRACE(screen);
    ZentrelRun r = run("rotate\ntab Types\ntap Continue\ntap Continue\ntap #2\n"
                       "tap Activity type\ntype #4 " + name + "\ntap Icon\ntap cat_12\n"
                       "tap Save\ntap " + name + "\ntap Edit\nframes\n",
                       screen);
    const std::vector<Placed> views = parseFrames(r.after("frames"));
    const Placed* title = nullptr;
    const Placed* field = nullptr;
    for (const Placed& p : views) {
      if (p.kind == "Label" && p.text == "Name") title = &p;
      if (p.kind == "TextField" && p.text == name) field = &p;
    }
    ASSERT_TRUE(title && field) << r.after("frames");
    EXPECT_LE(field->x, title->x + 80) << r.after("frames");
    EXPECT_GE(field->x, title->x + 20) << r.after("frames");
    EXPECT_GT(field->width, 600) << r.after("frames");
    EXPECT_EQ(r.after("frames").find(name.substr(0, 20) + "…"), std::string::npos)
        << r.after("frames");
  }
}

const char* const kTypesHintShownKey = "categoriesCoachMarksShown";

// The Types hint's first caption stands under the title button it describes, on a plate of its
// own that covers the rows beneath, so no row's text shows through or against it. Its marks are
// measured from the status bar's bottom, so on a notched phone too the first one frames the
// navigation bar and leaves its title whole.
TEST_F(ScreenPlacesTest, TheTypesHintsCaptionStandsOnItsPlateAndItsDimmingIsNoFault) {
  for (const char* screen : {"320x568", "375x667", "pad", "428x926", "375x812"}) {
    SCOPED_TRACE(screen);
    const std::string size = screen;
    const double status = size == "428x926" ? 47 : size == "375x812" ? 44 : 20;
    // The hint shows once per installation: each size starts as a new one.
    asNewInstallation();
    UserDefaults::standardUserDefaults().removeObjectForKey(kTypesHintShownKey);
    UserDefaults::standardUserDefaults().synchronize();
    ZentrelRun r = run("tab Types\nframes\ncheck\n", screen);
    const std::string frames = r.after("frames");
    const Placed* plate = nullptr;
    const Placed* caption = nullptr;
    std::vector<Placed> views = parseFrames(frames);
    for (const Placed& v : views) {
      if (v.kind == "CoachMarkPlate") plate = &v;
      if (v.text == "You can change activity types order in upper menu") caption = &v;
    }
    ASSERT_TRUE(plate && caption) << r.out;
    // Below the marked title (40, 5, w - 80, 60 under the status bar), its outline and the
    // navigation bar.
    EXPECT_GE(plate->y, status + 5 + 60 + 4) << frames;
    EXPECT_LE(plate->y, status + 5 + 60 + 20) << frames;
    EXPECT_LE(plate->x, caption->x) << frames;
    EXPECT_GE(plate->maxX(), caption->maxX()) << frames;
    EXPECT_LE(plate->y, caption->y) << frames;
    EXPECT_GE(plate->maxY(), caption->maxY()) << frames;
    EXPECT_EQ(r.after("check").find("overlap"), std::string::npos) << r.after("check");
    // The rows under the dimming are dim on purpose: the check reads them as out of sight.
    EXPECT_EQ(r.after("check").find("contrast"), std::string::npos) << r.after("check");
  }
}

TEST_F(ScreenPlacesTest, ColourPaletteIsCentredOnWidePhones) {
  for (const char* screen : {"390x844", "414x896"}) {
    SCOPED_TRACE(screen);
    const double width = std::string(screen) == "390x844" ? 390 : 414;
    ZentrelRun r =
        run("tab 4\ntap Continue\ntap Continue\ntap #2\ntap Activity type\n"
            "tap Color\nframes\n",
            screen);
    double left = 1e9, right = -1;
    for (const Placed& v : parseFrames(r.after("frames"))) {
      if (v.kind != "Button" || v.width != 40 || v.height != 40) continue;
      left = std::min(left, v.x);
      right = std::max(right, v.maxX());
    }
    ASSERT_GT(right, 0) << r.out;
    EXPECT_NEAR(left, width - right, 1.0) << r.after("frames");
  }
}

TEST_F(ScreenPlacesTest, YearPieLegendScrollsIntoSightAboveTheTabBar) {
  ZentrelRun r = run(tracked({"Sleep", "Transport", "Work", "Eat", "Sport", "Read", "Shop",
                              "Entertainment", "Housework", "Cinema", "Walk", "Study", "Internet"},
                             600) +
                         "tab 2\ntap Choose period\ntap Year\nwait 1\ntap Pie chart\n"
                         "wheel @160,300 600\nframes\n",
                     "320x568");
  double legendBottom = -1;
  for (const Placed& v : parseFrames(r.after("frames"))) {
    if (v.kind == "Label" && v.text.find("Untracked time(") == 0) legendBottom = v.maxY();
  }
  ASSERT_GT(legendBottom, 0) << r.out;
  EXPECT_LE(legendBottom, 568 - 49) << r.after("frames");
}

TEST_F(ScreenPlacesTest, HistoryHeaderShowsNoTotalOfThePeriodBeforeTheReload) {
  // Two hours tracked, then a week later: the month holds them, the new week nothing.
  ZentrelRun r =
      run("open zentrel2://start/Work\nwait 7200\nopen zentrel2://stop/Work\n"
          "wait 691200\ntab 2\ntap Choose period\ntap Month\nwait 1\nshow\n"
          "tap Choose period\ntap Week\nwait 1\nshow\n",
          "375x667");
  EXPECT_NE(r.after("show", 1).find("Total time tracked 02:00"), std::string::npos) << r.out;
  // Right after the choice, before the list is read again, and after it.
  EXPECT_EQ(r.after("tap Week").find("Total time tracked"), std::string::npos) << r.out;
  EXPECT_EQ(r.after("show", 2).find("Total time tracked"), std::string::npos) << r.out;
}

TEST_F(ScreenPlacesTest, ItemsHeaderOfAGroupReadsOnTheWhiteBar) {
  ZentrelRun r =
      run("tab Types\ntap Continue\ntap Continue\ntap #2\ntap Group\ntype G\n"
          "tap Icon\ntap #10\ntap Save\nscroll bottom\ntap G\ncheck\n",
          "375x667");
  const std::string check = r.after("check");
  EXPECT_FALSE(check.empty()) << r.out;
  EXPECT_EQ(check.find("\"Items\""), std::string::npos) << check;
}

}  // namespace
