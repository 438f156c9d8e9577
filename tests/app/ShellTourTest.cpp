// A tour of the application through the real `zentrel` binary, as a person at the terminal takes
// it: every screen of the activities, history, sync and backup, types, statistics and settings
// areas is reached by what the screen shows, its main action is done, and where a screen refuses
// input the refusal's text is on screen. One run of the binary per area, on a fresh home.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/ZentrelRun.h"
#include "tests/support/ZentrelTest.h"

namespace {

class ShellTourTest : public ZentrelTest {
 protected:
  // Runs the script and checks that the binary ended normally and never crashed on the way.
  ZentrelRun tour(const std::string& script, const std::string& env = "") {
    ZentrelRun run = runZentrel(home(), script + "quit\n", "", env);
    EXPECT_EQ(run.status, 0) << run.out;
    return run;
  }
};

// Expects `text` in what the shell answered to the n-th run of `command` (the first when no n).
#define EXPECT_SCREEN_AT(run, command, n, text)                                   \
  EXPECT_NE((run).after(command, n).find(text), std::string::npos)                \
      << "after \"" << (command) << "\" (" << (n) << ") expected \"" << (text)     \
      << "\" in:\n"                                                                \
      << (run).after(command, n)
#define EXPECT_SCREEN(run, command, text) EXPECT_SCREEN_AT(run, command, 1, text)

// How many commands the shell refused ("? ..." lines).
size_t refusals(const ZentrelRun& run) {
  size_t n = 0;
  for (size_t at = run.out.find("\n? "); at != std::string::npos; at = run.out.find("\n? ", at + 1))
    ++n;
  return n;
}

TEST_F(ShellTourTest, ActivitiesAndHistory) {
  ZentrelRun run = tour(
      "tap Work\n"
      "alert Start\n"
      "tap #2\n"            // the running activity's row opens its editor
      "tap My plan\n"       // the plan editor and its duration wheels
      "tap Duration\n"
      "pick 1h | 30 min\n"
      "tap Save\n"
      "tap #10\n"           // the interval editor and its date picker
      "pick 2026-01-01 08:00\n"
      "tap Cancel\n"
      "tap Add interval\n"  // an interval that ends before it starts is refused
      "tap To\n"
      "pick 2026-01-01 09:00\n"
      "tap Save\n"
      "alert Close\n"
      "tap Cancel\n"
      "tap Save\n"
      "wait 600\n"
      "tap btnStop\n"
      "alert Stop\n"
      "tap +\n"             // a new activity: without a type it is refused
      "tap Save\n"
      "alert Close\n"
      "tap Select activity type\n"
      "tap Read\n"
      "tap Cancel\n"
      "tab History\n"
      "tap Pie chart\n"
      "tap Calendar\n"
      "tap List\n"
      "tap Choose period\n"
      "tap Week\n"
      "tap Search\n"
      "type Work\n"
      "return\n"
      "tap Cancel\n"
      "tab More\n"
      "tap Bulk Delete\n"
      "tap Activity types\n"
      "tap Select/deselect all\n"
      "tap Save\n"
      "tap Bulk Delete\n"   // no type chosen: the action is greyed out
      "tap Activity types\n"
      "tap Read\n"
      "tap Save\n"
      "tap #4\n"
      "alert Delete\n");
  EXPECT_SCREEN(run, "alert Start", "Work | 00:00");
  EXPECT_SCREEN(run, "tap #2", "\"Edit activity\"");
  EXPECT_SCREEN(run, "tap My plan", "< *None* #3 | Duration #4 | Finish #5 >");
  EXPECT_SCREEN(run, "pick 1h | 30 min", "[picker 1h | 30 min]");
  EXPECT_SCREEN(run, "tap Save", "My plan | ");
  EXPECT_SCREEN(run, "pick 2026-01-01 08:00", "From | Jan 01 08:00 am");
  EXPECT_SCREEN_AT(run, "tap Save", 2, "[Alert] Save error\n  Negative duration\n  (Close)");
  EXPECT_SCREEN_AT(run, "tap Save", 4, "[Alert] Save error\n  Activity type should be selected\n");
  EXPECT_SCREEN(run, "tap btnStop", "Are you sure you want to stop the activity?");
  EXPECT_SCREEN(run, "tap +", "\"Create activity\"");
  EXPECT_SCREEN(run, "tap Select activity type", "\"Select type\"");
  EXPECT_SCREEN(run, "tap Read", "Type | Read");
  EXPECT_SCREEN(run, "tab History", "| Work >");
  EXPECT_SCREEN(run, "tap Pie chart", "*[Pie chart]*");
  EXPECT_SCREEN(run, "tap Calendar", "*[Calendar]*");
  EXPECT_SCREEN(run, "tap Choose period", "< Today #");
  EXPECT_SCREEN(run, "tap Activity types", "  #6 Work [x]\n");
  EXPECT_SCREEN(run, "tap Select/deselect all", "  #6 Work\n");
  EXPECT_NE(run.out.find("  #9 Read [x]\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Activity types | 1 activity type"), std::string::npos) << run.out;
  EXPECT_SCREEN(run, "tap #4", "Do you really want to remove");
  // With no type chosen the action row is greyed out; once touched its highlight goes.
  EXPECT_SCREEN_AT(run, "tap Save", 5, "Bulk Delete (disabled)");
  EXPECT_SCREEN_AT(run, "tap Bulk Delete", 2, "? cannot tap: Bulk Delete (it is disabled)");
  EXPECT_EQ(run.after("alert Delete").find("(selected)"), std::string::npos) << run.out;
  EXPECT_EQ(refusals(run), 1u) << run.out;
}

TEST_F(ShellTourTest, TypesAndTheirPickers) {
  // A file the icon import offers but cannot use: it is no picture with transparency.
  std::filesystem::create_directories(home() + "/Documents");
  std::ofstream(home() + "/Documents/flat.png") << "not a picture";
  ZentrelRun run = tour(
      "tab Types\n"
      "tap Cinema\n"       // the one-time hint lies over the tab and takes the touch
      "tap Continue\n"
      "tap Continue\n"
      "tap Cinema\n"
      "tap History\n"
      "back\n"
      "tap Bar chart\n"
      "back\n"
      "tap Edit\n"
      "tap Color\n"
      "tap #3\n"           // the palette's first colour, chosen on touch
      "tap Icon\n"
      "tap +\n"             // the document picker
      "files ~\n"
      "tap Cancel\n"
      "tap +\n"             // an image without transparency is refused
      "tap flat.png\n"
      "alert Ok\n"
      "back\n"
      "type #4 Films\n"
      "tap Save\n"
      "back\n"
      "hold Sleep\n"        // touch and hold starts reordering
      "drag Sleep to Walk\n"
      "tap Save\n"
      "tap +\n"
      "tap Activity type\n"
      "tap Save\n");
  EXPECT_SCREEN(run, "tap Cinema", "? something lies over the screen");
  EXPECT_SCREEN(run, "tap Continue", "Tapping and holding a cell on 'Types' tab");
  EXPECT_SCREEN_AT(run, "tap Cinema", 2, "\"Details\"");
  // The chart screen's rows show the month and the chart switch, no placeholder caption.
  EXPECT_EQ(run.after("tap Bar chart").find("Title"), std::string::npos) << run.out;
  EXPECT_SCREEN(run, "tap Bar chart", "  #5 (row)\n    [chart] #6\n    < *Histogram* #7 | Area #8 >");
  EXPECT_SCREEN(run, "tap Color", "\"Select color\"");
  EXPECT_SCREEN(run, "tap #3", "\"Edit type\"");
  EXPECT_SCREEN(run, "tap Icon", "\"Select icon\"");
  EXPECT_SCREEN(run, "tap +", "== Import ==");
  EXPECT_SCREEN(run, "tap flat.png",
                "[Alert] Error openning image\n  The image should contain transparency\n");
  EXPECT_SCREEN(run, "tap Save", "  #3 Films >");
  EXPECT_SCREEN(run, "hold Sleep", "[Save]");
  // A new type without a name is refused.
  EXPECT_SCREEN_AT(run, "tap Save", 3, "[Alert] Save error\n  Activity type name cannot be empty\n");
  EXPECT_EQ(refusals(run), 1u) << run.out;
}

TEST_F(ShellTourTest, StatisticsReportsAndGoals) {
  ZentrelRun run = tour(
      "tab Goals\n"
      "tap +\n"
      "tap Save\n"         // a goal without a name or types is refused
      "alert Close\n"
      "tap Goal duration\n"
      "pick 3h | 15 min\n"
      "tap Save\n"
      "tap Activity type\n"
      "tap Work\n"
      "tap Save\n"
      "tap Save\n"
      "tap Work\n"
      "back\n"
      "tab More\n"
      "tap Reports\n"
      "tap Create report\n");
  EXPECT_SCREEN(run, "tap Save", "[Alert] Save error\n  Goal name cannot be empty\n");
  EXPECT_SCREEN(run, "tap Goal duration", "[picker 2h | 0 min]");
  EXPECT_SCREEN(run, "pick 3h | 15 min", "[picker 3h | 15 min]");
  EXPECT_SCREEN(run, "tap Activity type", "Select/deselect all");
  EXPECT_SCREEN(run, "tap Work", "  #6 Work [x]\n");
  EXPECT_NE(run.out.find("Work | 03:15 per activity"), std::string::npos) << run.out;
  EXPECT_EQ(refusals(run), 0u) << run.out;
}

TEST_F(ShellTourTest, SyncAndBackups) {
  ZentrelRun run = tour(
      "tab More\n"
      "tap Synchronization\n"
      "tap Sign in\n"
      "type #3 ann@example.com\n"
      "tap #6\n"
      "alert Close\n"
      "tap Cancel\n"
      "tap Sign up\n"
      "back\n"
      "back\n"
      "tap Backup/Restore\n"
      "tap +\n"
      "type #4 \n"         // a backup without a name is refused
      "tap Save\n"
      "alert Close\n"
      "tap Cancel\n"
      "tap +\n"
      "tap Save\n");
  // Signing in without a password is refused on screen.
  EXPECT_SCREEN(run, "tap #6", "[Alert] Login failed\n  Enter your email and password\n");
  EXPECT_SCREEN(run, "tap Sign up", "Registration of new accounts is no longer available");
  EXPECT_SCREEN(run, "tap +", "\"Create backup\"");
  EXPECT_SCREEN(run, "tap Save", "[Alert] Could not create backup\n  Name cannot be empty\n");
  EXPECT_SCREEN_AT(run, "tap Save", 2, ".znr2bkp >");
  EXPECT_EQ(refusals(run), 0u) << run.out;
}

TEST_F(ShellTourTest, SettingsMoreAndAbout) {
  ZentrelRun run = tour(
      "tab More\n"
      "tap Settings\n"
      "tap Theme\n"
      "tap Dark\n"
      "tap Passcode Lock\n"
      "tap Turn Passcode On\n"
      "type 1234\n"
      "type 4321\n"         // the second entry differs: asked again
      "type 1234\n"
      "type 1234\n"
      "tap Change Passcode\n"
      "type 1111\n"
      "tap Cancel\n"
      "tap Change Passcode\n"
      "type 1234\n"
      "type 5678\n"
      "type 5678\n"
      "back\n"
      "tap Warnings\n"
      "toggle Activity status change\n"
      "back\n"
      "tap Formats\n"
      "tap 1h 23m\n"
      "back\n"
      "tap Reports\n"
      "tap Custom CSV format\n"
      "type tt\n"           // a pattern that writes no date is refused
      "tap Save\n"
      "alert Close\n"
      "back\n"
      "back\n"
      "tap Twitter\n"
      "back\n"
      "tap Advanced\n"
      "tap Remind\n"
      "toggle Remind\n"
      "back\n"
      "back\n"
      "back\n"
      "tap About\n"
      "tap Contact us\n"
      "tap Send\n"
      "tap Privacy Policy\n"
      "back\n"
      "back\n"
      "tap Help\n"
      "tap Quick Tour\n"
      "page next\n"
      "back\n"
      "tap Videos\n"
      "tap Zentrel\n");
  EXPECT_SCREEN(run, "tap Theme", "  #8 White [x]\n");
  EXPECT_SCREEN(run, "tap Dark", "Theme | Dark >");
  EXPECT_SCREEN(run, "tap Turn Passcode On", "Enter a passcode");
  EXPECT_SCREEN(run, "type 1234", "Re-enter your passcode");
  EXPECT_SCREEN(run, "type 4321", "Passcodes did not match. Try again.");
  EXPECT_SCREEN(run, "tap Save", "[Alert] Warning\n  This format gives no date. Please correct it.\n");
  // The passcode is never shown, and the wrong old passcode is refused on screen.
  EXPECT_EQ(run.out.find("\"1234\""), std::string::npos) << run.out;
  EXPECT_SCREEN(run, "type 1111", "1 Failed Passcode Attempt");
  EXPECT_SCREEN(run, "type 5678", "Re-enter your new passcode");
  EXPECT_SCREEN(run, "toggle Activity status change", "Activity status change: off");
  EXPECT_SCREEN(run, "tap 1h 23m", "1h 23m [x]");
  EXPECT_SCREEN(run, "toggle Remind", "Remind: on");
  EXPECT_SCREEN(run, "tap Contact us", "[Mail]\n  To: support@quillmoss.com\n  Subject: Feedback\n");
  EXPECT_SCREEN(run, "tap Privacy Policy", "\"Privacy Policy\"");
  EXPECT_SCREEN(run, "tap Quick Tour", "[page 1 of 9]");
  EXPECT_SCREEN(run, "page next", "[page 2 of 9]");
  EXPECT_SCREEN(run, "tap Videos", "[Web] https://");
  EXPECT_EQ(refusals(run), 0u) << run.out;
}

}  // namespace
