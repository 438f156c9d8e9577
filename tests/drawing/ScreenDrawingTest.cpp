// What the screens look like when drawn, checked with pixel probes on screenshots of the launched
// application (in process, and through the `screenshot` command of the real binaries): the tab
// bar's background and selected item in two themes, a grouped cell's rounded corner, a pie
// slice's colour at a known angle, a bar of the per-type chart at the height of its value, an
// alert over the dimmed screen, every theme drawn, and the extensions' saved views.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "Classes/Model/User.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/ScrollView.h"
#include "Classes/Service/UserService.h"
#include "app/lib/NGTestTabBarController.h"
#include "app/wiring/ScreenWiring.h"
#include "platform/charts/BarLineChartView.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/charts/PieChartView.h"
#include "platform/graphics/TextDrawing.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/Window.h"
#include "statistics/CategoryStatisticsController.h"
#include "tests/app/AppTestSupport.h"
#include "tests/drawing/DrawingProbes.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/TestPaths.h"
#include "theme/ApplicationTheme.h"

namespace {

using namespace drawingprobes;

class TabBarLookTest : public ScreenDrawingTest,
                       public ::testing::WithParamInterface<std::string> {};

// A theme with bar artwork and one with a bar colour.
INSTANTIATE_TEST_SUITE_P(Themes, TabBarLookTest, ::testing::Values("White iOS 7", "Dark"));

TEST_P(TabBarLookTest, TabBarShowsTheThemesBackgroundAndTheSelectedItem) {
  {
    launchWithTheme(GetParam());
    Ref<ApplicationTheme> look = ApplicationTheme::currentTheme();
    Ref<ui::Image> image = shot();
    ASSERT_EQ(image->pixelWidth(), int(screen().width * 2));
    ui::Size item = delegate->tabBarController->itemSize();
    double barTop = screen().height - item.height;
    // The bar's own colour, or its artwork, at the bottom left corner.
    ui::RGBA8 expected = look->tabBarBkgndColor
                             ? rgba(*look->tabBarBkgndColor)
                             : look->tabBarBkgnd()->pixelAt(0, look->tabBarBkgnd()->pixelHeight() - 1);
    ui::RGBA8 corner = image->pixelAtPoint(0.5, screen().height - 0.5);
    EXPECT_TRUE(near(corner, expected)) << str(corner) << " vs " << str(expected);
    // The first tab is selected: its item shows the selected artwork's ink, the second does not.
    ui::RGBA8 ink = inkOf(*look->activitiesTabImageSelected());
    double left = std::floor((screen().width - item.width * 5) / 2);
    int selected = countNear(*image, ui::Rect(left, barTop, item.width, item.height), ink);
    int other = countNear(*image, ui::Rect(left + item.width, barTop, item.width, item.height), ink);
    EXPECT_GT(selected, 40) << str(ink);
    EXPECT_LT(other, selected / 4) << str(ink);
  }
}

TEST_F(ScreenDrawingTest, PadInLandscapeDrawsTheTabBarAtTheLeft) {
  ui::Screen::mainScreen().configure(ui::Size{768, 1024}, 1, ui::UserInterfaceIdiom::Pad);
  launch();
  run("rotate");
  ASSERT_EQ(delegate->tabBarController->position, NGTestTabBarController::Position::Left);
  Ref<ApplicationTheme> look = ApplicationTheme::currentTheme();
  Ref<ui::Image> image = shot();
  ui::Size s = screen();
  ASSERT_EQ(image->pixelWidth(), 1024);
  ui::Size item = delegate->tabBarController->itemSize();  // 80 x 60
  // The selected (first) item's artwork sits in the first slot of the column at the left.
  double top = std::floor((s.height - item.height * 5) / 2);
  ui::RGBA8 ink = inkOf(*look->activitiesTabImageSelected());
  EXPECT_GT(countNear(*image, ui::Rect(0, top, item.width, item.height), ink), 40) << str(ink);
  // Nothing of the bar remains at the bottom: the content reaches the bottom edge right of it.
  ui::RGBA8 bottom = image->pixelAtPoint(s.width / 2, s.height - 2);
  ui::RGBA8 bar = image->pixelAtPoint(2, s.height - 2);
  EXPECT_FALSE(near(bottom, bar)) << str(bottom) << " " << str(bar);
}

TEST_F(ScreenDrawingTest, GroupedCellsHaveRoundedCorners) {
  // An older theme draws the rounded gradient backgrounds; the More tab lists grouped cells.
  launchWithTheme("Default");
  run("tab More");
  ui::View* background = findView(content(), [](ui::View& v) {
    return v.kind() == "UICellBackgroundView" && v.frame().height() > 20;
  });
  ASSERT_TRUE(background);
  ui::Rect cell = rectIn(*background, content()).offsetBy(0, kContentTop);
  Ref<ui::Image> image = shot();
  // The block is inset by 10 points; its corner is cut round, its top edge is not. The table's
  // own background shows there: this theme's is a check of two greys 8 apart.
  ui::RGBA8 outside = image->pixelAtPoint(cell.minX() + 3, cell.minY() + 10);
  ui::RGBA8 corner = image->pixelAtPoint(cell.minX() + 10.5, cell.minY() + 0.5);
  ui::RGBA8 edge = image->pixelAtPoint(cell.midX(), cell.minY() + 0.5);
  ui::RGBA8 inside = image->pixelAtPoint(cell.minX() + 10 + 8, cell.minY() + 8);
  EXPECT_TRUE(near(corner, outside, 10)) << str(corner) << " vs " << str(outside);
  EXPECT_FALSE(near(edge, outside)) << str(edge);
  EXPECT_FALSE(near(inside, outside)) << str(inside);
}

TEST_F(ScreenDrawingTest, PieSliceHasItsTypesColourAtItsAngle) {
  launch();
  // An hour of Work and half an hour of Read today, tracked as a person does in the shell.
  for (const char* command :
       {"tap Work", "alert Start", "wait 3600", "tap btnStop", "alert Stop", "tap Read",
        "alert Start", "wait 1800", "tap btnStop", "alert Stop", "tab 2", "tap Chart"})
    run(command);
  auto* pie = static_cast<charts::PieChartView*>(
      findView(content(), [](ui::View& v) { return v.kind() == "PieChartView"; }));
  ASSERT_TRUE(pie) << run("show");
  Ref<ui::Image> image = shot();
  ui::Rect frame = rectIn(*pie, content()).offsetBy(0, kContentTop);
  ui::Point centre = pie->centerOfPie();
  double radius = (pie->radius() + pie->holeRadius()) / 2;
  auto probe = [&](double degrees) {
    double a = (pie->rotationAngle + degrees) * M_PI / 180;
    return image->pixelAtPoint(frame.minX() + centre.x + radius * std::cos(a),
                               frame.minY() + centre.y + radius * std::sin(a));
  };
  auto colourOf = [](const std::string& name) {
    return rgba(ui::Color::fromRGB24(uint32_t(CategoryService::sharedInstance().findByName(name)->color)));
  };
  // Clockwise from the rotation angle: Work takes 1/24 of the day (15 degrees), Read the next
  // 7.5 degrees, the untracked time the rest.
  EXPECT_TRUE(near(probe(7.5), colourOf("Work"), 12)) << str(probe(7.5));
  EXPECT_TRUE(near(probe(18.75), colourOf("Read"), 12)) << str(probe(18.75));
  EXPECT_FALSE(near(probe(180), colourOf("Work"), 40)) << str(probe(180));
  EXPECT_FALSE(near(probe(180), colourOf("Read"), 40)) << str(probe(180));
}

TEST_F(ScreenDrawingTest, PerTypeChartBarReachesItsValue) {
  launch();
  clearTypes();
  Ref<LogCategory> work = newType("Work");
  // Two hours today.
  Clock::advance(-3 * 3600);
  Ref<TimeLog> log = start(work);
  Clock::advance(2 * 3600);
  LogService::sharedInstance().stop(log, 0);
  Clock::advance(3600);
  auto screen = std::make_shared<CategoryStatisticsController>();
  screen->setCategory(work);
  delegate->activityNavigationController->pushViewController(screen, false);
  ui::Application::sharedApplication().runUntilIdle();
  charts::BarChartView& chart = *screen->barChartView;
  ASSERT_TRUE(chart.data());
  const charts::ChartDataSet& set = *chart.data()->dataSets.at(0);
  Ref<charts::ChartEntry> today;
  for (const auto& e : set.entries)
    if (e->y > 0) today = e;
  ASSERT_TRUE(today);
  Ref<ui::Image> image = shot();
  ui::Rect frame = rectIn(chart, content()).offsetBy(0, kContentTop);
  ui::Rect plot = chart.contentRect();
  // The bar's top lies at its share of the axis above the bottom of the plot.
  double share = (today->y - chart.leftAxis.rangeMin) / (chart.leftAxis.rangeMax - chart.leftAxis.rangeMin);
  double top = frame.minY() + plot.maxY() - share * plot.height();
  double x = frame.minX() + chart.pixelForValues(today->x, today->y).x;
  ui::RGBA8 bar = rgba(set.colorAt(0));
  EXPECT_TRUE(near(image->pixelAtPoint(x, top + 2), bar, 12)) << str(image->pixelAtPoint(x, top + 2));
  EXPECT_TRUE(near(image->pixelAtPoint(x, frame.minY() + plot.maxY() - 2), bar, 12));
  EXPECT_FALSE(near(image->pixelAtPoint(x, top - 3), bar, 12)) << str(image->pixelAtPoint(x, top - 3));
}

TEST_F(ScreenDrawingTest, AlertIsDrawnOverTheDimmedScreen) {
  launch();
  Ref<ui::Image> before = shot();
  auto alert = ui::AlertController::alertControllerWithTitle("Stop Work?", "It has run an hour.",
                                                             ui::AlertControllerStyle::Alert);
  alert->addAction(ui::AlertAction::actionWithTitle("Cancel", ui::AlertActionStyle::Cancel, nullptr));
  alert->addAction(ui::AlertAction::actionWithTitle("Stop", ui::AlertActionStyle::Destructive, nullptr));
  delegate->window->topViewController()->presentViewController(alert, false);
  ui::Application::sharedApplication().runUntilIdle();
  Ref<ui::Image> after = shot();
  // Away from the card everything is darker by the dimming layer; the card itself is light.
  for (ui::Point p : {ui::Point{30, 150}, ui::Point{300, 600}, ui::Point{187, 660}}) {
    ui::RGBA8 was = before->pixelAtPoint(p.x, p.y), now = after->pixelAtPoint(p.x, p.y);
    EXPECT_NEAR(luminance(now), luminance(was) * 0.6, 0.03) << p.x << "," << p.y;
  }
  ui::Size s = screen();
  EXPECT_GT(luminance(after->pixelAtPoint(s.width / 2 - 100, s.height / 2 - 30)), 0.9);
}

class EveryThemeTest : public ScreenDrawingTest,
                       public ::testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(Themes, EveryThemeTest,
                         ::testing::ValuesIn(ApplicationTheme::availableThemes()));

TEST_P(EveryThemeTest, DrawsItsBars) {
  {
    launchWithTheme(GetParam());
    Ref<ui::Image> image = shot();
    ASSERT_EQ(image->pixelHeight(), int(screen().height * 2));
    // The tab bar's items stand out from its background.
    ui::Size item = delegate->tabBarController->itemSize();
    ui::RGBA8 background = image->pixelAtPoint(0.5, screen().height - 0.5);
    double top = screen().height - item.height;
    int differing = 0;
    for (double x = 0; x < screen().width; x += 2)
      for (double y = top + 2; y < screen().height; y += 2)
        if (!near(image->pixelAtPoint(x, y), background, 30)) ++differing;
    EXPECT_GT(differing, 100);
    // The title is written in the navigation bar.
    ui::RGBA8 bar = image->pixelAtPoint(2, 30);
    EXPECT_GT(countNear(*image, ui::Rect(100, 20, 175, 44), bar), 0);
    EXPECT_LT(countNear(*image, ui::Rect(100, 20, 175, 44), bar), 175 * 44 * 4);
  }
}

TEST_F(ScreenDrawingTest, TextKeepsItsSizeAndIsCutInsideItsFrame) {
  // A frame narrower than its text (100 points for about 150): the text is drawn at its size,
  // cut with "…", and stays inside the frame.
  std::string text = "WWWWWWWWWWWWWWWWWWWW";
  ui::Font font = ui::Font::systemFontOfSize(10);
  ASSERT_GT(ui::realTextWidth(text, font), 120);
  ui::Canvas canvas(ui::Size{140, 20}, 2);
  canvas.drawText(text, ui::Rect(20, 0, 100, 20), font, ui::Color::blackColor());
  Ref<ui::Image> image = canvas.makeImage();
  auto inked = [&](double x0, double x1) {
    int n = 0;
    for (double x = x0; x < x1; x += 0.5)
      for (double y = 0; y < 20; y += 0.5) n += image->pixelAtPoint(x, y).a > 0;
    return n;
  };
  EXPECT_EQ(inked(0, 20), 0);
  EXPECT_EQ(inked(120, 140), 0);
  EXPECT_GT(inked(20, 60), 0);
  EXPECT_GT(inked(80, 120), 0);
  // Letters at full height: a W of 10 points stands about 7 points high.
  double top = 20, bottom = 0;
  for (double y = 0; y < 20; y += 0.5)
    for (double x = 20; x < 60; x += 0.5)
      if (image->pixelAtPoint(x, y).a > 128) top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_GT(bottom - top, 6);
}

// Runs the real `zentrel` on a fresh home with fontconfig telling when it reads its configuration;
// what the shell printed.
std::string runWithFontDebug(const std::string& home, const std::string& script) {
  TempDir dir;
  std::string scriptPath = dir.path() + "/script.txt";
  std::ofstream(scriptPath) << script;
  std::string command = "FC_DEBUG=1024 ZENTREL_HOME='" + home + "' '" + testpaths::binaryDir() +
                        "/app/zentrel' < '" + scriptPath + "' 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(FontLoadingTest, FontsLoadWithTheFirstDrawingNeverAtStart) {
  TempDir home, shots;
  // Starting, showing screens as text and moving between tabs reads no font configuration.
  std::string plain = runWithFontDebug(home.path(), "show\ntap Continue\ntab 2\ntab 1\nquit\n");
  EXPECT_NE(plain.find("[Tabs]"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("Loading config file"), std::string::npos);
  // The first screenshot does.
  std::string drawn =
      runWithFontDebug(home.path(), "show\nscreenshot " + shots.path() + "/screen.png\nquit\n");
  size_t config = drawn.find("Loading config file");
  EXPECT_NE(config, std::string::npos);
  EXPECT_GT(config, drawn.find("> screenshot"));
}

// The drawing, network and window libraries (and the sixty-odd libraries behind them) are opened
// by the first drawing, request or window, so a start that does none of them maps none of them.
TEST(LibraryLoadingTest, DrawingAndNetworkLibrariesOpenAtFirstUseNeverAtStart) {
  TempDir home;
  markWhatsNewSeen(home.path());
  const std::vector<std::pair<std::string, std::string>> trace{{"LD_DEBUG", "files"}};
  auto loaded = [](const BinaryRun& run, const std::string& soname) {
    return run.err.find("file=" + soname) != std::string::npos;
  };
  const struct {
    const char* binary;
    const char* args;
    const char* script;
  } quiet[] = {{"app/zentrel", "", "show\ntab 2\nquit\n"}, {"extensions/kickvane", "stop", ""}};
  for (const auto& c : quiet) {
    BinaryRun run = runBinary(home.path(), c.binary, c.args, c.script, trace);
    EXPECT_FALSE(run.out.empty()) << c.binary;
    for (const char* soname :
         {"libcairo.so.2", "libpango-1.0.so.0", "libcurl.so.4", "libSDL2-2.0.so.0", "libX11.so.6"})
      EXPECT_FALSE(loaded(run, soname)) << c.binary << " loaded " << soname;
  }
  TempDir shots;
  BinaryRun drawn = runBinary(home.path(), "app/zentrel", "",
                              "screenshot " + shots.path() + "/screen.png\nquit\n", trace);
  EXPECT_TRUE(loaded(drawn, "libcairo.so.2"));
  EXPECT_TRUE(loaded(drawn, "libpango-1.0.so.0"));
  EXPECT_FALSE(loaded(drawn, "libcurl.so.4"));
  EXPECT_FALSE(loaded(drawn, "libSDL2-2.0.so.0"));
  EXPECT_TRUE(std::ifstream(shots.path() + "/screen.png").good());
}

}  // namespace
