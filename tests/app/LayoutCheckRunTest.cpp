// The layout check through the real programs: with ZENTREL_LAYOUT_FAULTS set, each screenshot of
// `zentrel` and `dawnpane` appends what the check finds on the screen it drew, the same lines the
// shell's `check` prints for that screen, named by the picture.
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/LayoutFaults.h"
#include "tests/app/LocalClock.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/ZentrelTest.h"

namespace {

class LayoutCheckRunTest : public ZentrelTest {};

// The lines `check` printed, each as a recorded line would read for `png`.
std::string asRecorded(const std::string& printed, const std::string& png) {
  if (printed == "no layout faults\n") return "";
  std::istringstream in(printed);
  std::string out;
  for (std::string line; std::getline(in, line);) out += png + "\t" + line + "\n";
  return out;
}

TEST_F(LayoutCheckRunTest, EachScreenshotRecordsWhatCheckPrintsForItsScreen) {
  const std::string faults = home() + "/faults.txt";
  std::string script = "tap Continue\n";
  const std::vector<std::string> screens = {"1", "2", "3"};
  for (const std::string& tab : screens)
    script += "tab " + tab + "\ncheck\nscreenshot " + home() + "/tab" + tab + ".png\n";
  ZentrelRun run = runZentrel(home(), script + "quit\n", "",
                              "ZENTREL_SCREEN=320x568 ZENTREL_LAYOUT_FAULTS=" + faults);
  ASSERT_EQ(run.status, 0) << run.out;
  std::string expected;
  for (size_t i = 0; i < screens.size(); ++i) {
    const std::string printed = run.after("check", int(i) + 1);
    ASSERT_FALSE(printed.empty()) << run.out;
    expected += asRecorded(printed, home() + "/tab" + screens[i] + ".png");
  }
  EXPECT_EQ(layoutFaultReport(faults), expected);

  // The Today widget records its own pictures' faults the same way.
  const std::string widgetFaults = home() + "/widget-faults.txt";
  BinaryRun today = runBinary(home(), "extensions/dawnpane", "",
                              "screenshot " + home() + "/today.png\nquit\n",
                              {{"ZENTREL_LAYOUT_FAULTS", widgetFaults}, {"ZENTREL_SCREEN", "320x568"}});
  ASSERT_EQ(today.status, 0) << today.out << today.err;
  for (const LayoutFaultLine& f : readLayoutFaults(widgetFaults))
    EXPECT_EQ(f.png, home() + "/today.png") << f.kind << " " << f.what;
}

// The frames the screens keep where their layout puts them: the calendar's date bar over the
// first hour is named by the check and let through by the tours, the only fault on these screens
// (the activity is tracked in a Thursday's first hour, whose column lies under the date bar's
// text);
// the range editor's "Now" bar on its wheel, the interval editor's and the goal row's fixed
// frames show none.
TEST_F(LayoutCheckRunTest, TheFramesScreensPlaceSoAreTheOnlyFaultsTheyShow) {
  const std::string faults = home() + "/faults.txt";
  const std::string shots = home() + "/";
  ZentrelRun run = runZentrel(
      home(),
      "wait " + std::to_string(secondsToWeekday(4)) +
          "\nopen zentrel2://start/Work\nwait 3600\nopen zentrel2://stop/Work\n"
          "tab History\ntap Choose period\ntap Week\nwait 1\ntap Calendar\nscreenshot " +
          shots + "calendar.png\ndoubletap @200,400\nscreenshot " + shots +
          "calendar-fitted.png\ntab More\ntap Reports\ntap Date range\nscreenshot " + shots +
          "range.png\ntap Cancel\nback\ntab Activities\ntap Work\nalert Start\nwait 600\ntap #3\n"
          "tap #10\nscreenshot " +
          shots +
          "interval.png\ntap Cancel\ntap Cancel\ntab Goals\n"
          "tap #1\ntap Activity type\ntap Work\ntap Save\ntap Save\nscreenshot " +
          shots + "goals.png\nquit\n",
      "", "ZENTREL_SCREEN=375x667 ZENTREL_LAYOUT_FAULTS=" + faults);
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_EQ(run.out.find("\n? "), std::string::npos) << run.out;
  int dateBar = 0;
  for (const LayoutFaultLine& f : readLayoutFaults(faults))
    dateBar += f.png.find("calendar") != std::string::npos && f.kind == "overlap" &&
               f.what.find("\"Work\" / Label") != std::string::npos && allowedLayoutFault(f);
  EXPECT_EQ(dateBar, 2) << layoutFaultReport(faults);
  EXPECT_EQ(layoutFaultReport(faults, allowedLayoutFault), "");
}

}  // namespace
