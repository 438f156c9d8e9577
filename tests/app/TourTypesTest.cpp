// A tour of the activity type, statistics, goal and report screens through the real `zentrel`, at
// each of the eight screen sizes in one theme and at the default phone in an older and a dark theme
// too (tests/app/TourMatrix.h). The layout check records what each screenshot shows laid out wrong
// (views past an edge or under the tab bar, texts cut, overlapping or faint); none may be left. The
// figures and buttons the screens anchor to the right must keep the same distance to the screen's
// right edge at every width, read from the frames the renderer uses.
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "tests/app/LayoutFaults.h"
#include "tests/app/PrintedFrames.h"
#include "tests/app/TourMatrix.h"
#include "tests/app/TourScript.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

// A new home: Work runs for an hour and a half, Internet sits in a new group Projects, Shop is
// archived, Work has a goal of two hours a day and Eat one of two hours an activity, and the
// colour picker is the HSV one. On the way, in the theme a new home starts with: the screens the
// themes' tours leave out (adding a type or group, a group's item list being edited, the
// palette, cropping an imported picture, the goals' hint and reorder mode, the report's
// parameters and mail) and the frames of the screens whose figures and buttons stand at the
// right.
const char* const kSetUp = R"(tap Continue
tap Work
alert Start
wait 5400
tab TYPES
tap Continue
tap Continue
tap #2
screenshot OUT/add-type-or-group.png
tap Group
screenshot OUT/new-group.png
type #4 Projects
tap Icon
tap cat_36
tap Save
tap Internet
tap Move to ..
tap Projects
tap Shop
tap Edit
tap Archive
alert Archive
frames
tap Projects
tap Add
screenshot OUT/group-add-item.png
back
tap #10
screenshot OUT/group-items-editing.png
tap Cancel
back
tap Work
frames
tap Bar chart
frames
back
tap Edit
frames
tap Color
screenshot OUT/type-colours.png
back
tap Icon
tap User
tap #2
files PICTURES
tap picture.png
screenshot OUT/photo-crop.png
back
back
back
back
GOALS
tap #ADD_GOAL
tap Activity type
tap Work
tap Save
tap Duration
tap #3
tap per day
tap Save
tap Goal type
screenshot OUT/goal-type.png
back
tap Save
frames
tap #GOAL
frames
back
tap #ADD_GOAL
tap Activity type
tap Eat
tap Save
tap Save
screenshot OUT/goals-coach-mark.png
tap Continue
hold #GOAL
screenshot OUT/goals-reorder.png
tap Cancel
LEAVE_GOALS
tab MORE
tap Reports
tap Range type
screenshot OUT/report-range-type.png
back
tap Date range
screenshot OUT/report-date-range.png
back
tap Comment
screenshot OUT/report-comment.png
back
tap Create report
frames
tap Export
alert HTML
alert Send by email
screenshot OUT/report-mail.png
alert Cancel
alert Delete Draft
back
back
tap Settings
tap Activity types
tap Color picker
tap HSV
back
back
)";

// The tour of one theme; OUT is the folder its screenshots go to.
const char* const kTour = R"(tab MORE
tap Settings
tap Theme
tap THEME
back
tab TYPES
screenshot OUT/types.png
tap #1
screenshot OUT/types-sort-menu.png
tap #1
hold Work
screenshot OUT/types-reorder.png
tap Cancel
tap Archived types
screenshot OUT/archived-types.png
back
tap Projects
screenshot OUT/group-details.png
tap Edit
screenshot OUT/group-editor.png
back
tap Move to ..
screenshot OUT/move-to-group.png
back
back
tap Work
screenshot OUT/type-details.png
tap Bar chart
screenshot OUT/type-chart.png
tap Area
tap chart
screenshot OUT/type-chart-marker.png
back
tap Edit
screenshot OUT/type-editor.png
tap Color
screenshot OUT/type-colour-picker.png
back
tap Icon
screenshot OUT/type-icons.png
tap Packs
screenshot OUT/type-icon-packs.png
back
back
back
GOALS
screenshot OUT/goals.png
tap #GOAL
screenshot OUT/goal-details.png
back
tap #ADD_GOAL
screenshot OUT/goal-editor.png
tap Activity type
screenshot OUT/rule-picker.png
back
tap Duration
screenshot OUT/goal-duration.png
tap #3
screenshot OUT/goal-period.png
back
back
tap Alert
screenshot OUT/goal-alert.png
back
back
LEAVE_GOALS
tab MORE
tap Reports
screenshot OUT/report-settings.png
tap Create report
screenshot OUT/report.png
tap Export
screenshot OUT/report-formats.png
alert Cancel
back
back
)";

// The right end of the rightmost view of `kind` and size (0: any) whose text matches `text`.
double rightmostEnd(const std::vector<Placed>& views, const std::string& kind,
                    const std::string& text = ".*", double width = 0, double height = 0) {
  const std::regex pattern(text);
  double end = -1;
  for (const Placed& v : views) {
    if (v.kind != kind || !std::regex_match(v.text, pattern)) continue;
    if ((width && v.width != width) || (height && v.height != height)) continue;
    end = std::max(end, v.maxX());
  }
  return end;
}

// The n-th (from 1) view of `kind` with exactly `text` and size (empty, 0: any); an empty one
// when there is none.
Placed first(const std::vector<Placed>& views, const std::string& kind,
             const std::string& text = "", double width = 0, double height = 0, int n = 1) {
  for (const Placed& v : views) {
    if (v.kind != kind || (!text.empty() && v.text != text)) continue;
    if ((width && v.width != width) || (height && v.height != height)) continue;
    if (--n == 0) return v;
  }
  ADD_FAILURE() << "no " << kind << " " << text;
  return {};
}

class TourTypesTest : public ZentrelTest, public ::testing::WithParamInterface<TourCase> {};

TEST_P(TourTypesTest, EveryScreenIsLaidOutWithinTheScreenAndReadable) {
  const TourCase& tour = GetParam();
  asNewInstallation();
  const std::string shots = home() + "/shots";
  const std::string faults = home() + "/layout-faults.txt";
  const bool fiveTabs = std::string(tour.screen) != "320x568";

  // A picture to import as an icon: a shape with transparent parts.
  const std::string pictures = home() + "/pictures";
  fs::create_directories(pictures);
  ui::Canvas canvas(ui::Size{200, 100}, 1.0);
  canvas.setFillColor(ui::Color::colorWithRed(0.8, 0.3, 0.2, 0.8));
  canvas.fillRect(ui::Rect(20, 10, 160, 80));
  ASSERT_TRUE(canvas.makeImage()->writePNG(pictures + "/picture.png"));

  std::string script = tour.landscape ? "rotate\n" : "";
  script += replaced(replaced(kSetUp, "OUT", shots + "/setup"), "PICTURES", pictures);
  fs::create_directories(shots + "/setup");
  for (const char* theme : tour.themes) {
    const std::string out = shots + "/" + replaced(theme, " ", "-");
    fs::create_directories(out);
    script += replaced(replaced(kTour, "THEME", theme), "OUT", out);
  }
  script = forTabs(script, fiveTabs);
  ZentrelRun run =
      runZentrel(home(), script + "quit\n", "",
                 std::string("ZENTREL_SCREEN=") + tour.screen + " ZENTREL_LAYOUT_FAULTS=" + faults);
  ASSERT_EQ(run.status, 0) << run.out;
  // The tour reached every screen it meant to: no command was refused on the way.
  EXPECT_EQ(run.out.find("\n? "), std::string::npos) << run.out;

  EXPECT_EQ(layoutFaultReport(faults, allowedLayoutFault), "");

  // Right-anchored views, at their distance from the screen's right edge whatever its width.
  const double w = tour.width;
  const std::vector<Placed> types = parseFrames(run.after("frames", 1));
  EXPECT_EQ(w - rightmostEnd(types, "ImageView", ".*", 22, 22), 53) << "group count badge";
  // The totals row's three figures share the row in thirds, and its two buttons in halves that
  // meet at the divider between them.
  const std::vector<Placed> details = parseFrames(run.after("frames", 2));
  EXPECT_NEAR(w - rightmostEnd(details, "Label", "Intervals: .*"), 12, 1) << "intervals total";
  const Placed divider = first(details, "ImageView", "", 2, 40);
  const Placed barChart = first(details, "Button", "", 0, 0, 1);
  EXPECT_NEAR(barChart.maxX(), divider.x + 1, 1);
  EXPECT_NEAR(w - rightmostEnd(details, "Button"), 11, 1) << "History button";
  const std::vector<Placed> chart = parseFrames(run.after("frames", 3));
  EXPECT_EQ(w - rightmostEnd(chart, "Button", ".*", 44, 40), 1) << "next month";
  EXPECT_EQ(rightmostEnd(chart, "View", ".*", w, 40), w) << "the month bar fills its row";
  const std::vector<Placed> editor = parseFrames(run.after("frames", 4));
  EXPECT_EQ(w - rightmostEnd(editor, "PixelPerfectView", ".*", 40), 40) << "editor's icon";
  EXPECT_EQ(w - rightmostEnd(editor, "View", ".*", 34, 34), 43) << "editor's colour";
  const std::string time = R"(\d\d:\d\d:\d\d)";
  const std::vector<Placed> goals = parseFrames(run.after("frames", 5));
  EXPECT_EQ(w - rightmostEnd(goals, "Label", time), 48) << "time left of the goal";
  // The bell stands before the goal's name, not over it.
  EXPECT_LE(rightmostEnd(goals, "PixelPerfectView", ".*", 10, 10), first(goals, "Label", "Work").x);
  const std::vector<Placed> goal = parseFrames(run.after("frames", 6));
  EXPECT_EQ(w - rightmostEnd(goal, "Label", time), 20) << "goal's time left in its details";
  // The history chart is held 10 points inside its row on every side.
  const Placed row = first(goal, "DefaultViewCell");
  const Placed history = first(goal, "CombinedChartView");
  EXPECT_EQ(history.x, row.x + 10);
  EXPECT_EQ(history.y, row.y + 10);
  EXPECT_EQ(history.maxX(), w - 11 - 10) << "the row's content ends before its 1-point accessory";
  EXPECT_EQ(history.y + history.height, row.y + row.height - 10);
  const std::vector<Placed> report = parseFrames(run.after("frames", 7));
  // The figures keep the grouped rows' inset margin.
  EXPECT_EQ(w - rightmostEnd(report, "Label", R"(\d+:\d\d)", 80), 10) << "a type's duration";
  EXPECT_EQ(w - rightmostEnd(report, "Label", R"(\d+\.\d%)"), 10) << "a type's percentage";
}

INSTANTIATE_TEST_SUITE_P(SizesAndThemes, TourTypesTest,
                         ::testing::ValuesIn(tourMatrix({"White", "Old White", "Dark"})),
                         tourCaseName);

}  // namespace
