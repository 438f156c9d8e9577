// What the device's edges keep, read through the real `zentrel` as a person meets it: every list
// brings its last row out from under the home indicator, the older themes' "+" keeps the bar's
// margin at the right edge, and the island's compact sides show the type's name and the whole
// timer, widening as far as the status bar's time and battery allow.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "tests/app/WhereFrame.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/ZentrelTest.h"

namespace {

struct Phone {
  const char* screen;
  double width, height;
};

// The phones with a home indicator (34 points at the bottom in portrait).
const Phone kNotched[] = {{"375x812", 375, 812}, {"390x844", 390, 844}, {"393x852", 393, 852},
                          {"414x896", 414, 896}, {"428x926", 428, 926}, {"430x932", 430, 932}};
constexpr double kHomeIndicator = 34;

class SafeAreaThroughTheShellTest : public ZentrelTest {
 protected:
  ZentrelRun run(const std::string& script, const std::string& screen) {
    return runZentrel(home(), "tap Continue\n" + script + "quit\n", "", "ZENTREL_SCREEN=" + screen);
  }
  // Where `target` is drawn after `script`, and what `check` then says, on `screen`.
  struct Placed {
    WhereFrame frame;
    std::string faults, out;
  };
  Placed placedAfter(const std::string& script, const std::string& target, const std::string& screen) {
    ZentrelRun r = run(script + "where " + target + "\ncheck\n", screen);
    EXPECT_EQ(r.status, 0) << r.out;
    return {whereFrame(r.after("where " + target)), r.after("check"), r.out};
  }
};

// The reminder hour grid scrolled to its end: the 11 pm row stands above the home indicator,
// where it can be read and tapped, and the check finds no row it cannot bring out.
TEST_F(SafeAreaThroughTheShellTest, TheHourGridsLastRowComesAboveTheHomeIndicator) {
  for (const Phone& phone : kNotched) {
    SCOPED_TRACE(phone.screen);
    const Placed row = placedAfter(
        "tab 5\ntap Settings\ntap Advanced\ntap Remind\ntap Hours\nwheel @200,500 3000\n",
        "11 pm", phone.screen);
    ASSERT_GT(row.frame.height, 0) << row.out;
    EXPECT_LE(row.frame.y + row.frame.height, phone.height - kHomeIndicator + 0.5) << row.out;
    EXPECT_EQ(row.faults.find("unreachable"), std::string::npos) << row.faults;
  }
}

// In the older themes the Types "+" stands 8 points from the right edge, as on Activities: the
// negative space before it is ignored, as the phone ignores it.
TEST_F(SafeAreaThroughTheShellTest, TheOlderThemesTypesAddButtonKeepsTheBarsMargin) {
  for (const Phone& phone : {Phone{"375x667", 375, 667}, Phone{"393x852", 393, 852},
                             Phone{"428x926", 428, 926}}) {
    SCOPED_TRACE(phone.screen);
    const Placed add = placedAfter(
        "tab 5\ntap Settings\ntap Theme\ntap Old Default\nback\ntab 4\ntap Continue\n"
        "tap Continue\n",
        "#2", phone.screen);
    ASSERT_EQ(add.frame.width, 49) << add.out;
    EXPECT_DOUBLE_EQ(add.frame.maxX(), phone.width - 8) << add.out;
    EXPECT_EQ(add.faults.find("edge"), std::string::npos) << add.faults;
  }
}

// The island of an activity running for 1,010 hours, the application away: its leading side
// shows the icon and the type's name, its trailing side the whole timer; the island reaches no
// closer than 4 points to the time and the battery, which stand at the screen's edges.
TEST_F(SafeAreaThroughTheShellTest, TheIslandsCompactSidesShowTheNameAndTheWholeTimer) {
  for (const Phone& phone : {Phone{"393x852", 393, 852}, Phone{"430x932", 430, 932}}) {
    SCOPED_TRACE(phone.screen);
    const Placed shown = placedAfter("open zentrel2://start/Read\nwait 3636000\nbackground\n",
                                     "Read  1010", phone.screen);
    const WhereFrame& island = shown.frame;
    const std::string& out = shown.out;
    ASSERT_GT(island.width, 0) << out;
    // Each side keeps at least 2 points from the island's end.
    const double pillX = (phone.width - 126) / 2;
    const double lead = pillX - 2 - island.x;
    const double trail = island.maxX() - (pillX + 126) - 2;
    const ui::Font body = ui::Font::systemFontOfSize(17);
    // The two-space text, the 20-point icon and the name, 8 points apart: the whole name where
    // the larger phone has room for it, its first letter and "…" beside the smaller one's time.
    const std::string name = phone.width > 400 ? "Read" : "R\u2026";
    EXPECT_GE(lead, body.widthOfText("  ") + 8 + 20 + 8 + body.widthOfText(name)) << out;
    EXPECT_GE(trail, body.widthOfText("1010:00:00")) << out;
    // The time's 12 points at the left edge and the battery's at the right, 4 more between.
    const double clock = ui::Font::boldSystemFontOfSize(15).widthOfText("09:00");
    EXPECT_GE(island.x, 12 + clock + 4 - 2) << out;
    EXPECT_LE(island.maxX(), phone.width - 22 - 12 - 4) << out;
  }
}

}  // namespace
