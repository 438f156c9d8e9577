// What must be seen over a screen is in the picture: coach marks, the dimming under an open
// title menu, the pie chart's details panel, the passcode boxes and failure banner (through the
// real binary), the Quick Tour's picture and dots, the mail sheet; and text the stand-in colours
// reads against what lies beneath it in every theme.
#include <fstream>
#include <regex>

#include "Classes/Model/LogCategory.h"
#include "platform/charts/BarLineChartView.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/LogService.h"
#include "Classes/UI/More/About/IntroductionView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/MailComposer.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/SegmentedControl.h"
#include "statistics/CategoryStatisticsController.h"
#include "tests/app/ZentrelRun.h"
#include "tests/drawing/DrawingProbes.h"
#include "theme/ApplicationTheme.h"

namespace {

using namespace drawingprobes;

double contrast(ui::RGBA8 a, ui::RGBA8 b) {
  auto colour = [](ui::RGBA8 p) { return ui::Color::colorWithRed(p.r / 255.0, p.g / 255.0, p.b / 255.0); };
  return ui::Color::contrastRatio(colour(a), colour(b));
}

// Pixels of the point rectangle that read against `under` at 3:1 or better.
int readablePixels(const ui::Image& image, const ui::Rect& r, ui::RGBA8 under) {
  int n = 0;
  const double s = image.scale();
  for (int y = int(r.minY() * s); y < int(r.maxY() * s); ++y)
    for (int x = int(r.minX() * s); x < int(r.maxX() * s); ++x)
      if (contrast(image.pixelAt(x, y), under) >= 3) ++n;
  return n;
}

class OverlayDrawingTest : public ScreenDrawingTest {};

TEST_F(OverlayDrawingTest, CoachMarksAndTheTitleMenuDimWhatIsUnder) {
  launch();
  run("tap Continue");
  run("tab Types");
  Ref<ui::Image> marked = shot();
  run("tap Continue");
  run("tap Continue");
  Ref<ui::Image> plain = shot();
  ui::Size s = screen();
  // The marks lie over the whole screen at 65 % black, the tab bar included.
  for (ui::Point p : {ui::Point{s.width / 2, s.height * 0.75}, ui::Point{10, s.height - 10}}) {
    double was = luminance(plain->pixelAtPoint(p.x, p.y));
    EXPECT_NEAR(luminance(marked->pixelAtPoint(p.x, p.y)), was * 0.35, 0.04) << p.y;
  }
  // The marked rectangle (the bar's title menu, 40, 5, width - 80, 60) is cut out of the dimming,
  // and the "Continue" the shell lists is drawn under its caption: a white outline and title.
  const ui::Point inHole{46, 48};
  EXPECT_NEAR(luminance(marked->pixelAtPoint(inHole.x, inHole.y)),
              luminance(plain->pixelAtPoint(inHole.x, inHole.y)), 0.04);
  const ui::Rect button(s.width / 2 - 60, 65 + 4 + 10 + 60 + 10, 120, 36);
  int bright = 0;
  for (double y = button.minY(); y < button.maxY(); y += 0.5)
    for (double x = button.minX(); x < button.maxX(); x += 0.5)
      bright += luminance(marked->pixelAtPoint(x, y)) > 0.8;
  EXPECT_GT(bright, 150);
  // The open title menu fades the list under it to 35 % black; the menu itself is not faded.
  run("tap #1");
  Ref<ui::Image> menu = shot();
  ui::Point far{s.width / 2, s.height - 80};
  EXPECT_NEAR(luminance(menu->pixelAtPoint(far.x, far.y)),
              luminance(plain->pixelAtPoint(far.x, far.y)) * 0.65, 0.04);
  EXPECT_GT(luminance(menu->pixelAtPoint(8, kContentTop + 10)), 0.9);
}

TEST_F(OverlayDrawingTest, PieDetailsShrinkThePictureAndRaiseThePanel) {
  launch();
  for (const char* command : {"tap Continue", "tap Work", "alert Start", "wait 3600", "tap btnStop",
                              "alert Stop", "tab 2", "tap Pie chart"})
    run(command);
  ASSERT_NE(run("tap pc_btnDetails_wht").find("[Over the screen]"), std::string::npos);
  Ref<ui::Image> image = shot();
  ui::Size s = screen();
  const double panelTop = std::round(s.height * 0.28125);
  // Beside the picture, shrunk to three quarters, the overlay's dark ground shows through the
  // grey veil; the panel from 28 % of the height down is the light list of the details.
  ui::RGBA8 ground = image->pixelAtPoint(s.width / 16, panelTop / 2);
  EXPECT_TRUE(near(ground, ui::RGBA8{31, 35, 37, 255}, 8)) << str(ground);
  EXPECT_FALSE(near(image->pixelAtPoint(s.width / 16, panelTop + 30), ground, 30));
  EXPECT_FALSE(near(image->pixelAtPoint(s.width / 2, panelTop / 2), ground, 30));
}

TEST_F(OverlayDrawingTest, QuickTourShowsItsPictureAndDotsInsideTheScreen) {
  launch();
  for (const char* command : {"tap Continue", "tab More", "tap Help", "tap Quick Tour"})
    run(command);
  auto* intro = static_cast<IntroductionView*>(
      findView(content(), [](ui::View& v) { return dynamic_cast<IntroductionView*>(&v); }));
  ASSERT_TRUE(intro) << run("show");
  ui::Rect dots = rectIn(*intro->pageControl(), content()).offsetBy(0, kContentTop);
  EXPECT_LE(dots.maxY(), screen().height);
  Ref<ui::Image> image = shot();
  // Nine dots, the first dark grey, the others light grey, centred in the control.
  EXPECT_GT(countNear(*image, dots, rgba(ui::Color::grayColor())), 20);
  EXPECT_GT(countNear(*image, dots, rgba(ui::Color::lightGrayColor())), 8 * 20);
  // Each page's picture ends 50 points above the bottom of the page, in sight.
  for (const auto& page : intro->pages())
    for (const auto& v : page->subviews())
      if (v->kind() == "ImageView") {
        EXPECT_LE(rectIn(*v, content()).offsetBy(0, kContentTop).maxY(), screen().height - 40);
      }
  // The pictures are the application's own screens (a phone's 375 by 667 points), not drawn
  // stand-ins.
  for (const char* name : {"screenshot_start.png", "screenshot_pie.png", "screenshot_export.png"}) {
    Ref<ui::Image> picture = ui::imageNamed(name);
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->size(), (ui::Size{375, 667})) << name;
  }
  // A finger drawn leftwards across the page turns to the next page, rightwards back; a short
  // move does not.
  const double y = screen().height / 2;
  const auto drag = [&](double from, double to) {
    return run("drag @" + std::to_string(int(from)) + "," + std::to_string(int(y)) + " to @" +
               std::to_string(int(to)) + "," + std::to_string(int(y)));
  };
  drag(screen().width - 40, 40);
  EXPECT_EQ(intro->currentPage(), 1);
  drag(screen().width - 40, 40);
  EXPECT_EQ(intro->currentPage(), 2);
  drag(60, screen().width - 60);
  EXPECT_EQ(intro->currentPage(), 1);
  drag(100, 120);
  EXPECT_EQ(intro->currentPage(), 1);
}

TEST_F(OverlayDrawingTest, MailSheetIsDrawnOverTheScreen) {
  launch();
  run("tap Continue");
  Ref<ui::Image> before = shot();
  MailMessage mail;
  mail.subject = "Feedback";
  mail.body = "Hello";
  mail.toRecipients = {"support@example.com"};
  MailComposer::present(mail, nullptr);
  Ref<ui::Image> image = shot();
  ui::Size s = screen();
  // A white sheet from under the status bar down, its header rules and its text in ink.
  EXPECT_GT(luminance(image->pixelAtPoint(s.width - 4, s.height / 2)), 0.97);
  EXPECT_FALSE(near(image->pixelAtPoint(s.width / 2, s.height * 0.6),
                    before->pixelAtPoint(s.width / 2, s.height * 0.6), 10));
  EXPECT_GT(readablePixels(*image, ui::Rect(0, 80, s.width, 120), rgba(ui::Color::whiteColor())),
            100);
  MailComposer::finish(MailComposeResult::Cancelled);
}

TEST_F(OverlayDrawingTest, MigrationNoticeButtonsShowTheirTitles) {
  UserDefaults::standardUserDefaults().setBool(true, "forbid_signup");
  launch();
  for (const char* command : {"tap Continue", "tab More", "tap Synchronization", "tap Sign up"})
    run(command);
  ui::ViewController* notice = delegate->window->topViewController();
  std::vector<ui::Button*> buttons;
  findView(*notice->view(), [&](ui::View& v) {
    if (auto* b = dynamic_cast<ui::Button*>(&v); b && b->frame().height() >= 40) buttons.push_back(b);
    return false;
  });
  ASSERT_EQ(buttons.size(), 2u) << run("show");
  for (ui::Button* button : buttons) {
    Ref<ui::Image> image = ui::ScreenRenderer::snapshotView(*button);
    ui::RGBA8 blue = image->pixelAtPoint(button->bounds().midX(), 3);
    EXPECT_GT(readablePixels(*image, button->bounds(), blue), 100) << str(blue);
  }
}

class SegmentTitleTest : public ScreenDrawingTest,
                         public ::testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(Themes, SegmentTitleTest,
                         ::testing::ValuesIn(ApplicationTheme::availableThemes()));

TEST_P(SegmentTitleTest, SelectedSegmentTitleReadsOnItsFill) {
  launchWithTheme(GetParam());
  clearTypes();
  auto screen = std::make_shared<CategoryStatisticsController>();
  screen->setCategory(newType("Work"));
  delegate->activityNavigationController->pushViewController(screen, false);
  ui::Application::sharedApplication().runUntilIdle();
  ui::SegmentedControl& control = *screen->chartTypesControl;
  for (int selected : {0, 1}) {
    control.selectedSegmentIndex = selected;
    Ref<ui::Image> image = ui::ScreenRenderer::snapshotView(control);
    const double w = control.bounds().width() / 2;
    ui::Rect segment(w * selected + 3, 3, w - 6, control.bounds().height() - 6);
    ui::RGBA8 fill = image->pixelAtPoint(segment.minX() + 1, segment.minY() + 1);
    EXPECT_GT(readablePixels(*image, segment, fill), 30) << str(fill) << " segment " << selected;
  }
}

TEST_F(OverlayDrawingTest, AnEmptyMonthsAxisNamesEachValueOnce) {
  Ref<User> user = UserService::sharedInstance().user();
  user->barChartPlotType = BarChartPlotTypeArea;
  UserService::sharedInstance().updateUser(user);
  launch();
  clearTypes();
  auto screen = std::make_shared<CategoryStatisticsController>();
  screen->setCategory(newType("Work"));
  delegate->activityNavigationController->pushViewController(screen, false);
  ui::Application::sharedApplication().runUntilIdle();
  shot();
  for (charts::BarLineChartView* chart :
       {static_cast<charts::BarLineChartView*>(screen->lineChartView.get()),
        static_cast<charts::BarLineChartView*>(screen->barChartView.get())}) {
    if (!chart || chart->isHiddenInHierarchy()) continue;
    const std::vector<std::string>& labels = chart->leftAxis.labels;
    ASSERT_GE(labels.size(), 2u);
    for (size_t i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i], labels[i - 1]) << i;
  }
}

// The passcode screen as the person meets it, through the real binary: four boxes that fill as
// digits are typed, and after wrong entries a red banner whose waiting time counts down.
TEST(PasscodeDrawingTest, BoxesFillAndTheFailureBannerCountsDown) {
  TempDir typing, home, shots;
  const std::string set = shots.path() + "/set.png", fail = shots.path() + "/fail.png";
  const std::string turnOn =
      "tap Continue\ntab 5\ntap Settings\ntap Passcode Lock\ntap Turn Passcode On\n";
  runZentrel(typing.path(), turnOn + "type 12\nscreenshot " + set + "\nquit\n");
  runZentrel(home.path(), turnOn + "type 1357\ntype 1357\nquit\n");
  Ref<ui::Image> boxes = ui::Image::imageWithContentsOfFile(set, 2);
  ASSERT_TRUE(boxes);
  const double width = boxes->size().width, left = std::round((width - 284) / 2);
  auto box = [&](int i) { return ui::Rect(left + 71 * i, kContentTop + 74, 61, 53); };
  // Pixels of a box that differ from the screen around the strip: the box's artwork.
  const ui::RGBA8 ground = boxes->pixelAtPoint(left - 6, kContentTop + 74 + 26);
  auto inked = [&](int i) {
    int n = 0;
    const ui::Rect r = box(i);
    for (double y = r.minY(); y < r.maxY(); y += 0.5)
      for (double x = r.minX(); x < r.maxX(); x += 0.5)
        n += !near(boxes->pixelAtPoint(x, y), ground, 30);
    return n;
  };
  // Two typed digits: the first two boxes alike, the last two alike, the two kinds different.
  EXPECT_GT(inked(0), 200);
  EXPECT_GT(inked(2), 200);
  EXPECT_NEAR(inked(0), inked(1), inked(0) / 20);
  EXPECT_NEAR(inked(2), inked(3), inked(2) / 20);
  EXPECT_GT(std::abs(inked(0) - inked(2)), inked(0) / 10);

  ZentrelRun run = runZentrel(home.path(),
                              "type 0000\ntype 0000\ntype 0000\ntype 0000\ntype 0000\nscreenshot " +
                                  fail + "\nwait 10\nshow\nquit\n");
  Ref<ui::Image> banner = ui::Image::imageWithContentsOfFile(fail, 2);
  ASSERT_TRUE(banner);
  ui::Rect band(0, kContentTop + 150, width, 30);
  ui::RGBA8 red = banner->pixelAtPoint(width / 2, kContentTop + 152);
  EXPECT_GT(red.r, 150);
  EXPECT_LT(red.g, 80);
  EXPECT_GT(readablePixels(*banner, band, red), 100) << str(red);
  // The count and the wait are two sentences on two lines: the banner is two lines of its
  // 14-point text tall (one line would be 27 points).
  int bannerRows = 0;
  for (double y = kContentTop + 140; y < kContentTop + 260; y += 0.5) {
    bool redRow = false;
    for (double x = width / 2 - 60; x < width / 2 + 60 && !redRow; x += 0.5) {
      const ui::RGBA8 p = banner->pixelAtPoint(x, y);
      redRow = p.r > 150 && p.g < 80 && p.b < 80;
    }
    bannerRows += redRow;
  }
  EXPECT_NEAR(bannerRows / 2.0, 2 * 14 * 1.2 + 10, 3);
  // The seconds left go down while the screen is up.
  std::smatch first, later;
  const std::string before = run.after("type 0000", 5), after = run.after("show");
  const std::regex seconds("Try again in ([0-9]+) seconds");
  ASSERT_TRUE(std::regex_search(before, first, seconds)) << before;
  ASSERT_TRUE(std::regex_search(after, later, seconds)) << after;
  // The clock also runs on between the commands: on a busy machine a second or two more.
  EXPECT_GE(std::stoi(first[1]) - std::stoi(later[1]), 10);
  EXPECT_LE(std::stoi(first[1]) - std::stoi(later[1]), 13);
}

}  // namespace
