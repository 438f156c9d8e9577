// The tab bar, a tablet's popover and the More tab's rows through the real `zentrel`: what the
// tabs are called, how the screens follow a tablet's turn, how a popover closes, and where the
// rows keep their chevrons and icons.
#include <cstdlib>
#include <regex>
#include <string>

#include "platform/graphics/Image.h"
#include "tests/app/WhereFrame.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/ZentrelTest.h"

namespace {

class TabBarTest : public ZentrelTest {};

// A theme whose tab bar shows images only still names each tab by what it opens, never by the
// image's file name: after the theme is chosen, after a restart, and on a tablet turned sideways
// (its side bar has images of its own).
TEST_F(TabBarTest, ImageOnlyTabsAreNamedByWhatTheyOpen) {
  asNewInstallation();
  ZentrelRun chosen = runZentrel(home(),
                                 "tap Continue\ntab 5\ntap Settings\ntap Theme\ntap Old Default\n"
                                 "back\nback\nshow\nquit\n",
                                 "", "ZENTREL_SCREEN=pad");
  ZentrelRun again =
      runZentrel(home(), "show\nrotate\ntab 2\nshow\nquit\n", "", "ZENTREL_SCREEN=pad");
  for (const std::string& screen :
       {chosen.after("show"), again.after("show"), again.after("show", 2)}) {
    size_t tabs = screen.find("[Tabs]");
    ASSERT_NE(tabs, std::string::npos) << screen;
    std::string bar = screen.substr(tabs, screen.find('\n', tabs) - tabs);
    EXPECT_EQ(bar.find(".png"), std::string::npos) << bar;
    for (const char* name : {"Activities", "History", "Goals", "Types", "More"})
      EXPECT_NE(bar.find(name), std::string::npos) << bar;
  }
  EXPECT_NE(again.after("show", 2).find("*History*"), std::string::npos) << again.out;
}

// A screen loaded before the tablet turns follows the turn: the More list, opened upright, fills
// the area beside the side bar afterwards, and again when turned back.
TEST_F(TabBarTest, ScreensLoadedBeforeATurnFollowIt) {
  asNewInstallation();
  ZentrelRun run = runZentrel(home(),
                              "tap Continue\ntab 5\nwhere Settings\nrotate\nwhere Settings\n"
                              "rotate\nwhere Settings\nquit\n",
                              "", "ZENTREL_SCREEN=pad");
  const struct {
    int occurrence;
    double x, width;
  } cases[] = {{1, 0, 768}, {2, 80, 944}, {3, 0, 768}};
  for (const auto& c : cases) {
    const WhereFrame row = whereFrame(run.after("where Settings", c.occurrence));
    EXPECT_DOUBLE_EQ(row.x, c.x) << run.after("where Settings", c.occurrence);
    EXPECT_DOUBLE_EQ(row.width, c.width) << run.after("where Settings", c.occurrence);
  }
}

// A tablet's popover leaves the screen under it in view and closes at a tap outside it, by
// point or through the shell; a tap inside it still reaches it.
TEST_F(TabBarTest, ATapOutsideATabletPopoverClosesIt) {
  asNewInstallation();
  const std::string open = "tap Cinema\ntap Edit\ntap Color\n";
  ZentrelRun run = runZentrel(home(),
                              "tap Continue\ntab 4\ntap Continue\ntap Continue\n" + open +
                                  "show\ntap @100,900\nshow\ntap Color\ntap outside\nshow\n"
                                  "tap Color\nwhere #1\nquit\n",
                              "", "ZENTREL_SCREEN=pad");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.after("show").find("(popover"), std::string::npos) << run.after("show");
  for (int shown : {2, 3}) {
    const std::string screen = run.after("show", shown);
    EXPECT_EQ(screen.find("(popover"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Edit type"), std::string::npos) << screen;
  }
  // The first swatch row lies inside the popover's panel, to the right of the colour row's end.
  WhereFrame swatches = whereFrame(run.after("where #1"));
  EXPECT_GT(swatches.x, 384) << run.after("where #1");
  EXPECT_LE(swatches.maxX(), 768 - 10) << run.after("where #1");
}

// Pixels of the point rectangle that differ between two pictures of the same screen.
int differingPixels(const ui::Image& a, const ui::Image& b, const ui::Rect& r) {
  int n = 0;
  const double s = a.scale();
  for (int y = int(r.minY() * s); y < int(r.maxY() * s); ++y)
    for (int x = int(r.minX() * s); x < int(r.maxX() * s); ++x) {
      const ui::RGBA8 p = a.pixelAt(x, y), q = b.pixelAt(x, y);
      n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
    }
  return n;
}

std::string chooseTheme(const std::string& theme) {
  return "tab 5\ntap Settings\ntap Theme\ntap " + theme + "\nback\nback\n";
}

// The older themes draw their tabs as images without titles: the open tab is told by its picture
// alone, so the first tab's pixels differ between its open and closed states.
TEST_F(TabBarTest, TheOlderThemesShowWhichTabIsOpen) {
  for (const std::string theme : {"Old Default", "Old Blue", "Old White"}) {
    asNewInstallation();
    const std::string open = home() + "/open.png", closed = home() + "/closed.png";
    ZentrelRun run = runZentrel(home(), "tap Continue\n" + chooseTheme(theme) + "tab 1\nscreenshot " +
                                            open + "\ntab 2\nscreenshot " + closed + "\nquit\n");
    ASSERT_EQ(run.status, 0) << run.out;
    Ref<ui::Image> a = ui::Image::imageWithContentsOfFile(open, 2);
    Ref<ui::Image> b = ui::Image::imageWithContentsOfFile(closed, 2);
    ASSERT_TRUE(a && b) << theme;
    const ui::Size size = a->size();
    const ui::Rect firstTab(0, size.height - 49, size.width / 5, 49);
    EXPECT_GT(differingPixels(*a, *b, firstTab), 100) << theme;
  }
}

// History's Search item is made again when the theme changes: after a change it is drawn as a
// fresh start in that theme draws it, from the flat themes to an older one and back.
TEST_F(TabBarTest, HistorysSearchItemFollowsAThemeChange) {
  asNewInstallation();
  const std::string changed = home() + "/changed.png", fresh = home() + "/fresh.png";
  for (const std::string theme : {"Old Default", "White Red"}) {
    ZentrelRun run = runZentrel(home(), (theme == "Old Default" ? "tap Continue\n" : "") +
                                            std::string("tab 2\n") + chooseTheme(theme) +
                                            "tab 2\nscreenshot " + changed + "\nquit\n");
    ASSERT_EQ(run.status, 0) << run.out;
    ZentrelRun again = runZentrel(home(), "tab 2\nscreenshot " + fresh + "\nquit\n");
    ASSERT_EQ(again.status, 0) << again.out;
    Ref<ui::Image> a = ui::Image::imageWithContentsOfFile(changed, 2);
    Ref<ui::Image> b = ui::Image::imageWithContentsOfFile(fresh, 2);
    ASSERT_TRUE(a && b) << theme;
    // The bar's left end, where the Search item stands (above the bar's bottom line).
    EXPECT_EQ(differingPixels(*a, *b, ui::Rect(0, 20, 90, 43)), 0) << theme;
  }
}

}  // namespace

namespace {

class MoreScreensTest : public ZentrelTest {};

// A credit row's small mail icon sits after the name, never over it, on a phone and a tablet.
TEST_F(MoreScreensTest, ACreditsMailIconFollowsTheName) {
  for (const std::string screen : {"320x568", "pad"}) {
    asNewInstallation();
    const std::string more = screen == "pad" ? "tab 5" : "tab 4";
    ZentrelRun run = runZentrel(home(), "tap Continue\n" + more + "\ntap About\nframes\nquit\n", "",
                                "ZENTREL_SCREEN=" + screen);
    const std::string frames = run.after("frames");
    // The name's label, then the icon made for its row.
    const std::regex row(
        "Label ([0-9.-]+),([0-9.-]+) ([0-9.]+)x[0-9.]+ \"Mira Holt\"\n\\s*ImageView ([0-9.-]+),");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(frames, m, row)) << screen << "\n" << frames;
    const double nameEnd = std::stod(m[1]) + std::stod(m[3]);
    EXPECT_GE(std::stod(m[4]), nameEnd) << screen << "\n" << frames;
  }
}

// The rows that open a screen show their chevron at the right end in a flat theme too, where the
// row's background is a view of its own.
TEST_F(MoreScreensTest, RowsThatOpenAScreenShowTheirChevron) {
  asNewInstallation();
  const std::string shot = home() + "/settings.png";
  ZentrelRun run = runZentrel(
      home(), "tap Continue\ntab 5\ntap Settings\nwhere Warnings\nscreenshot " + shot + "\nquit\n",
      "", "ZENTREL_SCREEN=375x667");
  const WhereFrame row = whereFrame(run.after("where Warnings"));
  Ref<ui::Image> image = ui::Image::imageWithContentsOfFile(shot, 2);
  ASSERT_TRUE(image) << run.out;
  auto darkPixels = [&](double fromX, double toX) {
    int n = 0;
    for (double y = row.y + 4; y < row.y + row.height - 4; y += 0.5)
      for (double x = fromX; x < toX; x += 0.5) {
        const ui::RGBA8 p = image->pixelAtPoint(x, y);
        n += p.r < 200 && p.g < 200 && p.b < 200;
      }
    return n;
  };
  EXPECT_GT(darkPixels(row.maxX() - 33, row.maxX()), 20) << run.after("where Warnings");
}

}  // namespace
