// The Activities and History screens through the real `zentrel`, at each of the eight screen sizes in
// one theme and at the default phone in an older and a dark theme too (tests/app/TourMatrix.h): the
// type grid and a group with its back tile, four current activities (running, paused, one over its
// plan), the editor with its plan, comment, interval and type screens, History by day, week, month
// and year, as a list, by type, as a pie with its details and as a calendar, an empty period, the
// search and bulk delete; then, without pauses, the large timer counting down. Every screenshot is
// checked by the program itself (ZENTREL_LAYOUT_FAULTS): nothing may be past an edge, under the tab
// bar, cut, overlapping or faint, but for the colour pairs the themes fix, filtered below with why.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/LayoutFaults.h"
#include "tests/app/LocalClock.h"
#include "tests/app/TourMatrix.h"
#include "tests/app/TourScript.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/ZentrelTest.h"

namespace {

// A group holding Internet and Walk, five minutes of Walk (a group's member in the pie details);
// Work, Sport and Read started one after the other (the start rule pauses the one running), then
// Internet with a 15-minute plan it runs past. The `where` lines
// read the running row's buttons, the period header's next button and the pie's untracked-time
// toggle in the default theme; `frames` shows the pie details' list and the editor's type row.
const char* const kSetUp = R"(tap Continue
tab TYPES
tap Continue
tap Continue
tap #2
tap Group
type #4 Projects
tap Icon
tap cat_36
tap Save
tap Internet
tap Move to ..
tap Projects
tap Walk
tap Move to ..
tap Projects
tab 1
tap Projects
tap Walk
alert Start
wait 300
tap #5
alert Stop
tap #3
tap Work
alert Start
wait 4000
tap Sport
alert Start
wait 1500
tap Read
alert Start
wait 700
tap Projects
tap Internet
alert Start
wait 600
tap #3
tap My plan
tap Duration
pick 0h | 15 min
tap Save
tap Save
where btnStop
where #4
wait 400
alert Close
tab 2
where Next period
tap Pie chart
where pc_btnUnlogged_wht
tap pc_btnDetails
frames
tap Cancel
tap List
tap Work
frames
tap Cancel
)";

// One theme's visit. Below the four current rows a small phone shows the grid's last row only
// once scrolled; the group's back tile is then the first button after them.
const char* const kTour = R"(tab MORE
tap Settings
tap Theme
tap THEME
back
tab 1
scroll top
screenshot OUT/activities.png
scroll bottom
tap Projects
scroll top
screenshot OUT/activities-group.png
tap #19
tap #3
screenshot OUT/editor-running.png
tap My plan
screenshot OUT/plan.png
back
tap Comment
screenshot OUT/comment.png
back
tap Cancel
tab 2
screenshot OUT/history-today.png
tap Choose period
screenshot OUT/history-chooser.png
tap Week
wait 1
screenshot OUT/history-week.png
tap Pie chart
screenshot OUT/history-pie.png
tap pc_btnDetails
screenshot OUT/history-pie-details.png
tap Cancel
tap Calendar
screenshot OUT/history-calendar.png
tap List
shake
alert Ok
screenshot OUT/history-by-type.png
tap Work
screenshot OUT/type-history.png
back
shake
alert Ok
tap Choose period
tap Month
wait 1
screenshot OUT/history-month.png
tap Choose period
tap Year
wait 1
screenshot OUT/history-year.png
tap Previous period
screenshot OUT/history-empty.png
tap Pie chart
screenshot OUT/history-pie-empty.png
tap List
tap Choose period
tap Today
wait 1
tap #1
type Work
return
screenshot OUT/history-search.png
tap Cancel
tap Work
screenshot OUT/editor-paused.png
tap Add interval
screenshot OUT/interval-new.png
tap Cancel
tap #10
screenshot OUT/interval.png
back
tap Type
screenshot OUT/choose-type.png
tap Projects
screenshot OUT/choose-type-group.png
back
tap Cancel
tap #5
screenshot OUT/editor-new.png
tap Cancel
tab MORE
tap Bulk Delete
screenshot OUT/bulk-delete.png
back
)";

// Last, in the last theme: pauses switched off (the paused activities end, the running one shows
// its single stop button) and the large timer counting down the plan, past it.
const char* const kCountDown = R"(tab MORE
tap Settings
tap Advanced
toggle Pause
back
tap Activities
tap Major timer
tap Count down
back
back
tab 1
scroll top
screenshot OUT/activities-count-down.png
where btnStop
)";

// x y width height of a `where` answer.
std::vector<double> frameOf(const std::string& answer) {
  std::istringstream in(answer);
  std::vector<double> out;
  for (double v; in >> v;) out.push_back(v);
  return out;
}

// The x where a view line of `frames` ("Kind x,y wxh ...") starts, and its right edge.
std::pair<double, double> spanOf(const std::string& line) {
  std::istringstream in(line);
  std::string kind, at, size;
  in >> kind >> at >> size;
  const double x = std::stod(at.substr(0, at.find(',')));
  return {x, x + std::stod(size.substr(0, size.find('x')))};
}

class TourActivitiesHistoryTest : public ZentrelTest,
                                  public ::testing::WithParamInterface<TourCase> {};

TEST_P(TourActivitiesHistoryTest, ScreensAreLaidOutAtEverySizeInEveryTheme) {
  const TourCase& tour = GetParam();
  asNewInstallation();
  const bool small = tour.width == 320;
  const std::string shots = home() + "/shots";
  // The set-up lets two hours pass between a stop and its day's history.
  std::string script =
      pastMidnightIfWithin(7500) + (tour.landscape ? "rotate\n" : "") + std::string(kSetUp);
  std::string folder;
  for (const char* theme : tour.themes) {
    folder = shots + "/" + replaced(theme, " ", "-");
    std::filesystem::create_directories(folder);
    script += replaced(replaced(kTour, "THEME", theme), "OUT", folder);
  }
  script += replaced(kCountDown, "OUT", folder);
  script = forTabs(script, !small);
  const std::string faults = home() + "/layout-faults.txt";
  ZentrelRun run =
      runZentrel(home(), script + "quit\n", "",
                 std::string("ZENTREL_SCREEN=") + tour.screen + " ZENTREL_LAYOUT_FAULTS=" + faults);
  ASSERT_EQ(run.status, 0) << run.out;

  // Every step was taken (a list that fits needs no scrolling, which the shell says).
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("? ", 0) == 0 && line.find("nothing to scroll") == std::string::npos)
      ADD_FAILURE() << line;

  EXPECT_EQ(layoutFaultReport(faults, allowedLayoutFault), "");

  // Right-anchored views keep their margins at any width: the stop button 10 points from the
  // right edge and pause 15 points left of it, the next-period button at the edge, the pie's
  // untracked-time toggle 17 points in (27 with a tablet's inset).
  const double w = tour.width;
  const std::vector<double> stop = frameOf(run.after("where btnStop"));
  const std::vector<double> pause = frameOf(run.after("where #4"));
  const std::vector<double> next = frameOf(run.after("where Next period"));
  const std::vector<double> toggle = frameOf(run.after("where pc_btnUnlogged_wht"));
  ASSERT_EQ(stop.size(), 4u) << run.out;
  ASSERT_EQ(pause.size(), 4u) << run.out;
  ASSERT_EQ(next.size(), 4u) << run.out;
  ASSERT_EQ(toggle.size(), 4u) << run.out;
  EXPECT_DOUBLE_EQ(stop[0] + stop[2], w - 10);
  EXPECT_DOUBLE_EQ(pause[0], w - 2 * pause[2] - 15);
  EXPECT_DOUBLE_EQ(next[0] + next[2], w);
  EXPECT_DOUBLE_EQ(toggle[0] + toggle[2], w - (tour.screen == std::string("pad") ? 27 : 17));
  // Without pauses the single stop button sits 7 points from the edge.
  const std::vector<double> single = frameOf(run.after("where btnStop", 2));
  ASSERT_EQ(single.size(), 4u) << run.out;
  EXPECT_DOUBLE_EQ(single[0] + single[2], w - 7);

  // The pie details' list ends at the bottom of the screen, where its last row can be seen.
  const std::string details = run.after("frames", 1);
  const size_t list = details.find("CategoryStatisticsTableView");
  ASSERT_NE(list, std::string::npos) << details;
  std::istringstream listLine(details.substr(list));
  std::string kind, at, size;
  listLine >> kind >> at >> size;
  const double listBottom =
      std::stod(at.substr(at.find(',') + 1)) + std::stod(size.substr(size.find('x') + 1));
  EXPECT_LE(listBottom, tour.height);

  // The editor's type name ends where the type's icon begins.
  const std::string frames = run.after("frames", 2);
  const size_t row = frames.find("SelectActivityCell");
  ASSERT_NE(row, std::string::npos) << frames;
  std::istringstream rowLines(frames.substr(row));
  double nameEnd = -1, iconStart = -1;
  for (std::string line; std::getline(rowLines, line) && (nameEnd < 0 || iconStart < 0);) {
    line.erase(0, line.find_first_not_of(' '));
    if (line.find("\"Work\"") != std::string::npos) nameEnd = spanOf(line).second;
    if (line.rfind("PixelPerfectView", 0) == 0) iconStart = spanOf(line).first;
  }
  ASSERT_GE(nameEnd, 0) << frames;
  ASSERT_GE(iconStart, 0) << frames;
  EXPECT_LE(nameEnd, iconStart);
}

INSTANTIATE_TEST_SUITE_P(SizesAndThemes, TourActivitiesHistoryTest,
                         ::testing::ValuesIn(tourMatrix({"White Red", "Old Black", "Dark Blue"})),
                         tourCaseName);

}  // namespace
