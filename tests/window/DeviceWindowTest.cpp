// The phone's screen in a desktop window, used as a person uses it: the real `zentrel --window`
// on a virtual display of the test's own, the mouse and keyboard moved by xdotool, standard input
// carrying only "where" (to find what to click) and "quit". What the clicks did is read from the
// database and from "where" (the screen's own text).
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/graphics/Image.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/ResultSet.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/ZentrelTest.h"
#include "tests/window/WindowSupport.h"

namespace {

ui::Point centre(const ui::Rect& r) { return ui::Point{r.midX(), r.midY()}; }


class DeviceWindowTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    display = std::make_unique<VirtualDisplay>(1600, 1400);
    ASSERT_TRUE(display->ok()) << "Xvfb did not start";
  }
  void TearDown() override {
    app.reset();
    display.reset();
    ZentrelTest::TearDown();
  }

  // Starts a program's window at `scale`; false when no frame came.
  bool start(double scale, const std::string& program = "app/zentrel",
             std::vector<std::string> args = {"--window"},
             std::vector<std::pair<std::string, std::string>> env = {}) {
    env.emplace_back("ZENTREL_WINDOW_SCALE", std::to_string(scale));
    app = std::make_unique<WindowProgram>(*display, home(), folder.path(), program, args, env);
    return app->waitForFirstFrame();
  }

  // Clicks the middle of a target found with "where"; false when it is not on screen.
  bool clickOn(const std::string& target) {
    auto frame = app->waitFor(target);
    if (!frame) return false;
    app->click(centre(*frame));
    return true;
  }
  // The Types tab, past its one-time hints.
  void openTypes() {
    ASSERT_TRUE(clickOn("Types"));
    ASSERT_TRUE(clickOn("Continue"));
    ASSERT_TRUE(eventually([&] { return app->where("Continue", 5).has_value(); }, 10));
    ASSERT_TRUE(clickOn("Continue"));
    ASSERT_TRUE(eventually([&] { return !app->where("Continue", 5); }, 20));
  }
  long long running(const std::string& type) {
    return count("SELECT count(*) FROM logs JOIN categories ON categories.guid = category_guid "
                 "WHERE categories.name = '" + type + "' AND state = 1 AND logs.is_deleted = 0");
  }

  // One number from the shared database.
  long long count(const std::string& sql) {
    auto db = Database::open(home() + "/group.com.quillmoss.zentrel2/database.sqlite");
    if (!db) return -1;
    ResultSet rows = db->executeQuery(sql);
    return rows.next() ? rows.int64At(0) : -1;
  }

  TempDir folder;
  std::unique_ptr<VirtualDisplay> display;
  std::unique_ptr<WindowProgram> app;
};

// The window shows exactly the renderer's picture: a capture taken from the X server matches,
// pixel for pixel, the screenshot the device's screenshot key saves of the same screen, scaled
// to the window's scale 2.
TEST_F(DeviceWindowTest, TheWindowShowsTheRenderersPicture) {
  ASSERT_TRUE(start(2)) << app->err();
  EXPECT_NE(app->err().find("F5 screenshot"), std::string::npos) << app->err();
  Capture captured;
  Ref<ui::Image> saved;
  // The status bar's clock may turn to the next minute between the two: then once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::filesystem::remove(folder.path() + "/zentrel-screenshot-1.png");
    captured = captureWindow(*display, app->windowId());
    app->key("F5");
    ASSERT_TRUE(eventually([&] {
      return std::filesystem::exists(folder.path() + "/zentrel-screenshot-1.png") &&
             app->out().find("(saved zentrel-screenshot-1.png)") != std::string::npos;
    })) << app->out();
    saved = ui::Image::imageWithContentsOfFile(folder.path() + "/zentrel-screenshot-1.png", 2);
    ASSERT_TRUE(saved);
    ASSERT_EQ(captured.width, saved->pixelWidth());
    ASSERT_EQ(captured.height, saved->pixelHeight());
    size_t differing = 0;
    for (int y = 0; y < captured.height; ++y)
      for (int x = 0; x < captured.width; ++x) {
        ui::RGBA8 p = saved->pixelAt(x, y);
        const uint32_t want = uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
        differing += captured.rgb[size_t(y) * captured.width + x] != want;
      }
    if (differing == 0) break;
    EXPECT_TRUE(attempt == 0) << differing << " pixels differ";
  }
  EXPECT_EQ(captured.width, 750);
  EXPECT_EQ(captured.height, 1334);
  // The end of standard input does not end the application; closing its window does.
  app->closeInput();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_TRUE(app->running());
  EXPECT_EQ(app->closeWindow(), 0) << app->err();
}

// The home-screen widget's stop button, clicked in tickwell's window, stops the activity in
// the widget's own process.
TEST_F(DeviceWindowTest, TheHomeScreenWidgetsStopButtonStopsTheActivity) {
  // The application's first start makes the default types.
  ASSERT_EQ(runBinary(home(), "app/zentrel", "", "quit\n").status, 0);
  ASSERT_EQ(runBinary(home(), "extensions/kickvane", "start Work").status, 0);
  ASSERT_TRUE(start(1, "extensions/tickwell", {"--window", "medium"})) << app->err();
  // The medium widget's stop button: the outermost on the right, beside the timer.
  app->click(ui::Point{326, 76});
  EXPECT_TRUE(eventually([&] { return app->out().find("(stop)") != std::string::npos; }))
      << app->out() << app->err();
  const BinaryRun timeline = runBinary(home(), "extensions/tickwell", "timeline");
  EXPECT_NE(timeline.out.find("entry guid= name="), std::string::npos) << timeline.out;
  EXPECT_EQ(app->quit(), 0) << app->err();
}

}  // namespace
