// A screenshot tour through the real `zentrel`, `dawnpane` and `tickwell`: every screen of the
// activities, history, types, goals, reports, sync, backup and settings areas, at each of the eight
// screen sizes in one theme and at the default phone in an older and a dark theme too
// (tests/app/TourMatrix.h). Each image a screen asks for is recorded by the programs themselves
// (ZENTREL_IMAGE_REQUESTS); none may be missing or drawn as a placeholder shape, and what is drawn
// on the bars our artwork colours stands out from them. Each picture is checked by the programs'
// layout check (ZENTREL_LAYOUT_FAULTS), the lock screen's too: none has a fault.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <algorithm>
#include <cmath>

#include "bridge/ActivityAttribute.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/uikit/LayoutCheck.h"
#include "tests/app/LayoutFaults.h"
#include "tests/app/LocalClock.h"
#include "tests/app/TourMatrix.h"
#include "tests/app/TourScript.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

// The tour of one theme. OUT is the folder the screenshots go to; the activities Work and Read
// are running. A phone 320 points wide has no Goals tab (Types is tab 3, More tab 4, and the goals
// are a row of More); the others have five tabs.
const char* const kTour = R"(tab MORE
tap Settings
tap Theme
tap THEME
back
tab 1
screenshot OUT/activities.png
tap #2
tap My plan
back
tap Cancel
tab 2
screenshot OUT/history-list.png
tap Pie chart
screenshot OUT/history-pie.png
tap Details
screenshot OUT/history-pie-details.png
tap Calendar
screenshot OUT/history-calendar.png
tap List
tab TYPES
screenshot OUT/types.png
tap Cinema
screenshot OUT/type-details.png
tap Bar chart
screenshot OUT/type-chart.png
back
tap Edit
tap Color
screenshot OUT/type-colours.png
back
tap Icon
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
LEAVE_GOALS
tab MORE
screenshot OUT/more.png
tap Reports
tap Create report
screenshot OUT/report.png
back
back
tap Synchronization
screenshot OUT/sync.png
tap Sign in
screenshot OUT/sync-sign-in.png
back
tap Sign up
screenshot OUT/sync-sign-up.png
back
back
tap Backup/Restore
screenshot OUT/backups.png
tap #3
screenshot OUT/backup-details.png
back
back
tap Bulk Delete
screenshot OUT/bulk-delete.png
back
tap Settings
screenshot OUT/settings.png
tap Activities
back
tap Advanced
tap Remind
tap Hours
screenshot OUT/reminder-hours.png
back
back
back
back
tap About
screenshot OUT/about.png
back
tap Help
tap Quick Tour
screenshot OUT/quick-tour.png
back
back
)";

// What every tour starts from, on a new home: the what's-new sheet, two activities running, the
// Types tab's hints dismissed, a group holding one type, one goal and one backup.
const char* const kSetUp = R"(screenshot OUT/whats-new.png
tap Continue
tap Work
alert Start
wait 4000
tap Read
alert Start
wait 700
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
GOALS
tap #ADD_GOAL
tap Activity type
tap Work
tap Save
tap Save
LEAVE_GOALS
tab MORE
tap Backup/Restore
tap #2
tap Save
back
lock
screenshot OUT/lock.png
unlock
)";

class ScreenTourTest : public ZentrelTest, public ::testing::WithParamInterface<TourCase> {
 protected:
  // Every recorded image name with what it was drawn as (the last answer for a name).
  std::map<std::string, std::string> requests() const {
    std::map<std::string, std::string> out;
    std::ifstream in(requestsFile());
    for (std::string name, artwork; in >> name >> artwork;) out[name] = artwork;
    return out;
  }
  std::string requestsFile() const { return home() + "/image-requests.txt"; }
  std::string faultsFile() const { return home() + "/layout-faults.txt"; }
  std::string shots() const { return home() + "/shots"; }
};

TEST_P(ScreenTourTest, EveryImageAScreenAsksForHasArtwork) {
  const TourCase& tour = GetParam();
  fs::create_directories(shots());
  asNewInstallation();
  // On the tablet held upright the server forbids sign-ups: the migration notice shows.
  if (tour.pad() && !tour.landscape)
    UserDefaults::standardUserDefaults().setObject(Value(true), "forbid_signup");

  // The set-up lets 80 minutes pass before the tour reads its day's history.
  std::string script = pastMidnightIfWithin(4700) + (tour.landscape ? "rotate\n" : "");
  script += replaced(kSetUp, "OUT", shots());
  for (const char* theme : tour.themes) {
    const std::string out = shots() + "/" + replaced(theme, " ", "-");
    fs::create_directories(out);
    script += replaced(replaced(kTour, "THEME", theme), "OUT", out);
  }
  script = forTabs(script, tour.fiveTabs());
  const std::string env = std::string("ZENTREL_SCREEN=") + tour.screen +
                          " ZENTREL_IMAGE_REQUESTS=" + requestsFile() +
                          " ZENTREL_LAYOUT_FAULTS=" + faultsFile();
  ZentrelRun run = runZentrel(home(), script + "quit\n", "", env);
  ASSERT_EQ(run.status, 0) << run.out;
  // The tour reached every screen it meant to: no command was refused on the way.
  EXPECT_EQ(run.out.find("\n? "), std::string::npos) << run.out;
  for (const char* theme : tour.themes)
    EXPECT_TRUE(fs::exists(shots() + "/" + replaced(theme, " ", "-") + "/quick-tour.png")) << theme;

  // The extensions on the same home: the Today widget and its group's tiles with "Go back", the
  // home-screen widget and the Live Activity in both schemes.
  const std::vector<std::pair<std::string, std::string>> environment = {
      {"ZENTREL_IMAGE_REQUESTS", requestsFile()}, {"ZENTREL_SCREEN", tour.screen},
      {"ZENTREL_LAYOUT_FAULTS", faultsFile()}};
  BinaryRun today = runBinary(home(), "extensions/dawnpane", "",
                              "screenshot " + shots() + "/today.png\ntap Projects\nscreenshot " +
                                  shots() + "/today-group.png\nquit\n",
                              environment);
  EXPECT_NE(today.out.find("Go back"), std::string::npos) << today.out;
  EXPECT_EQ(today.status, 0) << today.out << today.err;
  ActivityAttribute::ContentState state{"A", "Work", "cat_36", 0xF38A25, Date(1797450000), ""};
  for (const char* args : {"medium", "small dark", "medium dark"}) {
    BinaryRun widget = runBinary(home(), "extensions/tickwell",
                                 "screenshot '" + shots() + "/widget.png' " + args, "", environment);
    EXPECT_EQ(widget.status, 0) << args << widget.out << widget.err;
  }
  for (const char* scheme : {"", " dark"}) {
    BinaryRun live = runBinary(home(), "extensions/tickwell",
                               "screenshot '" + shots() + "/live.png' live '" + state.encode() + "'" +
                                   scheme,
                               "", environment);
    EXPECT_EQ(live.status, 0) << live.out << live.err;
  }

  // The bars drawn from our artwork read in every theme: the tab images stand out from the tab
  // bar, and the title from the older themes' bar images, at least 3:1 (the flat themes' bar and
  // title colours are the theme's own pair; the tablet in landscape keeps its tabs at the side).
  for (const char* theme : tour.themes) {
    const std::string folder = shots() + "/" + replaced(theme, " ", "-");
    const bool barImage = std::string(theme).rfind("Old ", 0) == 0;
    for (const char* screen : {"activities", "history-list", "types", "more"}) {
      Ref<ui::Image> shot = ui::Image::imageWithContentsOfFile(folder + "/" + screen + ".png", 2);
      ASSERT_TRUE(shot) << theme << " " << screen;
      const ui::Size size = shot->size();
      if (barImage) {
        EXPECT_GE(ui::LayoutCheck::strongestContrast(*shot, ui::Rect(0, 20, size.width, 44)), 3.0)
            << theme << " " << screen << ": navigation bar";
      }
      if (!tour.landscape) {
        EXPECT_GE(ui::LayoutCheck::strongestContrast(
                      *shot, ui::Rect(0, size.height - 49, size.width, 49)),
                  3.0)
            << theme << " " << screen << ": tab bar";
      }
    }
  }

  // Every screen, widget and Live Activity is laid out right: nothing past an edge or under the
  // tab bar, no text cut, over another or faint; the lock screen and the extensions' pictures
  // too. Only faint pairs whose two colours the themes fix themselves are let through.
  EXPECT_EQ(layoutFaultReport(faultsFile(), allowedLayoutFault), "");

  const std::map<std::string, std::string> asked = requests();
  EXPECT_GT(asked.size(), 100u);
  for (const auto& [name, artwork] : asked)
    EXPECT_TRUE(artwork == "glyph" || artwork == "drawn" || artwork == "png")
        << name << " was drawn as: " << artwork;
  // Images the reviews found blank or as placeholders are among those asked for.
  for (const char* name :
       {"iconSync", "pause_widget", "stop_widget", "cm_iconMail", "iconBackup", "ca_iconBack"})
    EXPECT_TRUE(asked.count(name) || asked.count(std::string(name) + "_ios7") ||
                asked.count(std::string(name) + "_light"))
        << name;
}

INSTANTIATE_TEST_SUITE_P(SizesAndThemes, ScreenTourTest,
                         ::testing::ValuesIn(tourMatrix({"White", "Old Black", "Dark"})),
                         tourCaseName);

}  // namespace
