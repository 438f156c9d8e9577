// A tour through the real `zentrel` of the More tab and everything under it (settings, passcode,
// reminders, about, help, the Quick Tour, the what's-new sheet and the migration notice) and of the
// tab bar, at each of the eight screen sizes in one theme and at the default phone in an older and a
// dark theme too (tests/app/TourMatrix.h). Each screenshot is checked by the program itself
// (ZENTREL_LAYOUT_FAULTS): nothing past the screen's edges or under the tab bar, no text cut or
// over another, every text readable on what lies under it. The views a row keeps at its right end
// are checked where they are drawn.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "tests/app/LayoutFaults.h"
#include "tests/app/TourMatrix.h"
#include "tests/app/TourScript.h"
#include "tests/app/WhereFrame.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

// One theme's walk. OUT is the theme's folder of screenshots, each drawn in that theme (the theme
// list too, opened again once the theme is chosen). The passcode is turned on with
// 1234, a wrong code is tried once on the way to turning it off, then the right one turns it off.
const char* const kWalk = R"(tab MORE
tap Settings
tap Theme
tap THEME
screenshot OUT/settings.png
tap Theme
screenshot OUT/theme-list.png
back
tap Warnings
screenshot OUT/warnings.png
back
tap Formats
screenshot OUT/formats.png
back
tap Twitter
screenshot OUT/posting.png
back
tap Activities
screenshot OUT/activity-settings.png
back
tap History
screenshot OUT/history-settings.png
back
tap Activity types
screenshot OUT/type-settings.png
back
tap Reports
screenshot OUT/report-settings.png
tap Custom CSV format
screenshot OUT/custom-format.png
back
back
tap Goals
screenshot OUT/goal-settings.png
back
tap Advanced
screenshot OUT/advanced.png
tap Tap on history
screenshot OUT/tap-action.png
back
tap Time picker interval
screenshot OUT/picker-interval.png
back
tap Remind
screenshot OUT/reminders.png
tap Hours
screenshot OUT/reminder-hours.png
back
back
tap Language
screenshot OUT/language.png
back
tap Application icon
screenshot OUT/application-icon.png
back
back
tap Passcode Lock
screenshot OUT/passcode.png
tap Turn Passcode On
type 12
screenshot OUT/passcode-entry.png
type 1234
type 1234
tap Turn Passcode Off
type 0000
screenshot OUT/passcode-failure.png
type 1234
back
back
screenshot OUT/more.png
tap About
screenshot OUT/about.png
scroll bottom
screenshot OUT/about-end.png
back
tap Help
screenshot OUT/help.png
tap Quick Tour
screenshot OUT/quick-tour.png
back
back
tap Synchronization
tap Sign up
screenshot OUT/migration-notice.png
back
back
tab 1
screenshot OUT/tab-bar.png
)";

class TourMoreTest : public ZentrelTest, public ::testing::WithParamInterface<TourCase> {
 protected:
  std::string faultsFile() const { return home() + "/layout-faults.txt"; }
  std::string shots() const { return home() + "/shots"; }
};

TEST_P(TourMoreTest, EveryScreenIsLaidOutToTheScreenInEachTheme) {
  const TourCase& tour = GetParam();
  const bool fiveTabs = std::string(tour.screen) != "320x568";
  asNewInstallation();
  // The server refuses sign-ups, so Sign up shows the migration notice.
  UserDefaults::standardUserDefaults().setObject(Value(true), "forbid_signup");

  std::string script = tour.landscape ? "rotate\n" : "";
  script += "screenshot " + shots() + "/whats-new.png\ntap Continue\n";
  for (const char* theme : tour.themes) {
    const std::string out = shots() + "/" + replaced(theme, " ", "-");
    fs::create_directories(out);
    script += replaced(replaced(kWalk, "THEME", theme), "OUT", out);
  }
  script = replaced(script, "tab MORE", fiveTabs ? "tab 5" : "tab 4");
  // Where the rows keep their right-hand views: a switch, a row's detail and the tab bar's side.
  script +=
      "tab " + std::string(fiveTabs ? "5" : "4") +
      "\nwhere Settings\ntap Settings\nwhere Passcode Lock\ntap Advanced\nwhere Pause\nquit\n";
  ZentrelRun run = runZentrel(
      home(), script, "",
      std::string("ZENTREL_SCREEN=") + tour.screen + " ZENTREL_LAYOUT_FAULTS=" + faultsFile());
  ASSERT_EQ(run.status, 0) << run.out;
  // Every screen was reached: no command was refused on the way.
  EXPECT_EQ(run.out.find("\n? "), std::string::npos) << run.out;
  for (const char* theme : tour.themes)
    EXPECT_TRUE(fs::exists(shots() + "/" + replaced(theme, " ", "-") + "/tab-bar.png")) << theme;
  // The passcode screen's input fields, kept 1 x 1 point out of sight to take the keyboard,
  // draw nothing and are not named.
  EXPECT_EQ(layoutFaultReport(faultsFile(), allowedLayoutFault), "");

  // The More tab's rows fill the area beside the tablet's side bar in landscape (above the bar
  // elsewhere); a pushed settings screen, which hides the bar, runs its rows across the screen;
  // a switch ends inside its row's right end.
  const WhereFrame more = whereFrame(run.after("where Settings"));
  EXPECT_DOUBLE_EQ(more.x, tour.landscape ? 80 : 0) << run.after("where Settings");
  EXPECT_DOUBLE_EQ(more.maxX(), tour.width) << run.after("where Settings");
  const WhereFrame row = whereFrame(run.after("where Passcode Lock"));
  EXPECT_DOUBLE_EQ(row.x, 0) << run.after("where Passcode Lock");
  EXPECT_DOUBLE_EQ(row.maxX(), tour.width) << run.after("where Passcode Lock");
  const WhereFrame toggle = whereFrame(run.after("where Pause"));
  EXPECT_GT(toggle.x, tour.width - 80) << run.after("where Pause");
  EXPECT_LE(toggle.maxX(), tour.width) << run.after("where Pause");
}

INSTANTIATE_TEST_SUITE_P(SizesAndThemes, TourMoreTest,
                         ::testing::ValuesIn(tourMatrix({"White Blue", "Old Blue", "Black"})),
                         tourCaseName);

}  // namespace
