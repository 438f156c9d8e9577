// The phone's screen in a desktop window, used as a person uses it: the real `zentrel --window`
// on a virtual display of the test's own, the mouse and keyboard moved by xdotool, standard input
// carrying only "where" (to find what to click) and "quit". What the clicks did is read from the
// database and from "where" (the screen's own text).
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "Classes/Model/GUID.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/sqlite/DatabaseQueue.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TextField.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/ResultSet.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/IconPicture.h"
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
    app.reset();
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
  // Starts Work from the Activities screen, then locks the device onto its Live Activity.
  void startWorkAndLock() {
  ASSERT_TRUE(clickOn("Work")) << app->out();
  ASSERT_TRUE(clickOn("Start")) << app->out();
  ASSERT_TRUE(eventually([&] { return running("Work") == 1; })) << app->out();
  app->key("F4");
  ASSERT_TRUE(eventually([&] { return app->out().find("[Lock screen]") != std::string::npos; }))
      << app->out();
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
  // The end of standard input does not end the application; the desktop's SIGTERM does, after
  // the normal shutdown, with the status a shell gives a terminated command.
  app->closeInput();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_TRUE(app->running());
  EXPECT_EQ(app->closeWindow(), 143) << app->err();
}

// A click on a type's tile and on the alert's Start starts the activity: each click is a tap on
// what lies under it, at the window's scale.
TEST_F(DeviceWindowTest, ClicksOnATypeTileAndStartStartTheActivity) {
  for (const auto& [scale, type] : {std::pair{1.0, "Work"}, std::pair{2.0, "Sleep"}}) {
    SCOPED_TRACE(scale);
    ASSERT_TRUE(start(scale)) << app->err();
    ASSERT_TRUE(clickOn(type)) << app->out();
    ASSERT_TRUE(clickOn("Start")) << app->out();
    EXPECT_TRUE(eventually([&, type = type] { return running(type) == 1; })) << app->out();
    EXPECT_EQ(app->quit(), 0) << app->err();
  }
}

// A press held on a row is a long press: the list is reordered from then on, and a row dragged
// onto another takes its place, kept when saved. Typing into a field: a click gives it the
// keyboard, Backspace takes characters back, the keys type the new name, and it is saved.
TEST_F(DeviceWindowTest, LongPressDraggingARowAndTyping) {
  ASSERT_TRUE(start(1)) << app->err();
  openTypes();
  auto sleep = app->waitFor("Sleep");
  ASSERT_TRUE(sleep);
  app->hold(centre(*sleep), 2.0);  // past the list's long press of 1.5 s
  ASSERT_TRUE(app->waitFor("Cancel").has_value()) << app->out();
  auto walk = app->waitFor("Walk");
  ASSERT_TRUE(walk);
  const long long sleepBefore = count("SELECT order_num FROM categories WHERE name = 'Sleep'");
  app->drag(centre(*sleep), centre(*walk));
  ASSERT_TRUE(clickOn("Save")) << app->out();
  EXPECT_TRUE(eventually([&] {
    return count("SELECT order_num FROM categories WHERE name = 'Sleep'") != sleepBefore;
  })) << app->out();
  EXPECT_GT(count("SELECT order_num FROM categories WHERE name = 'Sleep'"),
            count("SELECT order_num FROM categories WHERE name = 'Transport'"));

  ASSERT_TRUE(eventually([&] { return !app->where("Cancel", 5); }, 20)) << app->out();
  ASSERT_TRUE(clickOn("Work")) << app->out();
  ASSERT_TRUE(clickOn("Edit")) << app->out();
  ASSERT_TRUE(app->waitFor("Archive").has_value()) << app->out();
  ASSERT_TRUE(clickOn("#4")) << app->out();  // the name field, "Work"
  app->key("BackSpace", 4);
  app->type("Filmsx");
  app->key("BackSpace");
  ASSERT_TRUE(clickOn("Save")) << app->out();
  EXPECT_TRUE(app->waitFor("Films").has_value()) << app->out();
  EXPECT_TRUE(eventually([&] {
    return count("SELECT count(*) FROM categories WHERE name = 'Films'") == 1;
  })) << app->out();
  EXPECT_EQ(count("SELECT count(*) FROM categories WHERE name = 'Work'"), 0);
  EXPECT_EQ(app->quit(), 0) << app->err();
}

// A crop handle stands half outside the cropper when the picture fills the cropper's width: a
// press on that outer half drags the corner as well.
TEST_F(DeviceWindowTest, TheMouseDragsACropCornerByTheHalfOutsideTheCropper) {
  const std::string pictures = home() + "/pictures";
  ASSERT_TRUE(writeIconPicture(pictures));
  ASSERT_TRUE(start(1)) << app->err();
  openTypes();
  for (const char* step : {"Sleep", "Edit", "Icon", "User", "+"})
    ASSERT_TRUE(clickOn(step)) << step << "\n" << app->out();
  app->send("files " + pictures);
  ASSERT_TRUE(clickOn("a.png")) << app->out();
  auto cropper = app->waitFor("crop rectangle");
  auto corner = app->waitFor("top left corner");
  ASSERT_TRUE(cropper && corner) << app->out();
  ASSERT_LT(corner->minX() + 3, cropper->minX()) << app->out();
  const ui::Point outer{corner->minX() + 3, corner->midY()};
  app->drag(outer, ui::Point{outer.x + 30, outer.y + 20});
  EXPECT_TRUE(eventually([&] {
    auto moved = app->where("top left corner", 5);
    return moved && std::abs(moved->minX() - (corner->minX() + 30)) < 1.5 &&
           std::abs(moved->minY() - (corner->minY() + 20)) < 1.5;
  })) << app->out();
  EXPECT_EQ(app->quit(), 0) << app->err();
}

// The interval editor's date wheel turns in the window: a drag over its day wheel and the mouse
// wheel move the running activity's start back by days, kept when saved. The comment editor
// takes the keyboard at once: the picture shows the keys at the bottom and the insertion point,
// and a click on a key types into the comment, kept when saved.
TEST_F(DeviceWindowTest, TheDateWheelTurnsByDragAndWheelAndTheKeyboardsKeysType) {
  ASSERT_TRUE(start(1)) << app->err();
  ASSERT_TRUE(clickOn("Work")) << app->out();
  ASSERT_TRUE(clickOn("Start")) << app->out();
  ASSERT_TRUE(eventually([&] { return running("Work") == 1; })) << app->out();
  // A running activity keeps the start of its open interval in its own row.
  const char* kRunningStart = "SELECT start_date FROM logs WHERE state = 1 AND is_deleted = 0";
  const long long started = count(kRunningStart);
  ASSERT_TRUE(clickOn("Work")) << app->out();  // the running row, listed first
  auto add = app->waitFor("Add interval");
  ASSERT_TRUE(add) << app->out();
  app->click(ui::Point{add->midX(), add->maxY() + 22});  // the interval's row under it
  auto wheels = app->waitFor("date picker");
  ASSERT_TRUE(wheels) << app->out();
  // The day wheel is the leftmost; the band lies in the middle of the picker's 216 points.
  const ui::Point band{wheels->minX() + 60, wheels->minY() + 108};
  // (The wheel runs past the screen's bottom edge here: the finger stays on the screen.)
  app->drag(band, ui::Point{band.x, band.y + 40});  // a row and a bit down: a day earlier
  app->wheel(band, -2);                             // two notches up: two more
  ASSERT_TRUE(clickOn("Save")) << app->out();
  ASSERT_TRUE(app->waitFor("Add interval").has_value()) << app->out();
  ASSERT_TRUE(clickOn("Save")) << app->out();
  EXPECT_TRUE(eventually([&] {
    const long long now = count(kRunningStart);
    return now <= started - 3 * 86400 + 300 && now > started - 3 * 86400 - 600;
  })) << "moved by " << count(kRunningStart) - started
      << " s\n" << app->out();

  // The comment editor and the keyboard.
  ASSERT_TRUE(clickOn("Work")) << app->out();
  ASSERT_TRUE(clickOn("Comment")) << app->out();
  ASSERT_TRUE(app->waitFor("Save").has_value()) << app->out();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Capture picture = captureWindow(*display, app->windowId());
  ASSERT_EQ(picture.width, 375);
  auto at = [&picture](int x, int y) { return picture.rgb[size_t(y) * picture.width + x]; };
  EXPECT_EQ(at(1, 667 - 100), 0xD1D4D9u) << "the keyboard's grey at the bottom";
  int caret = 0;
  for (int y = 64; y < 64 + 60; ++y)
    for (int x = 0; x < 40; ++x) caret += at(x, y) == 0x007AFFu;
  EXPECT_GT(caret, 20) << "the insertion point at the start of the empty comment";
  // The keys as this phone lays them out; a click on "w" types it.
  ui::Screen::mainScreen().configure(ui::Size{375, 667}, 2, ui::UserInterfaceIdiom::Phone);
  auto field = std::make_shared<ui::TextField>();
  ASSERT_TRUE(field->becomeFirstResponder());
  std::optional<ui::Point> w;
  for (const ui::Keyboard::Key& k : ui::Keyboard::keys())
    if (k.label == "w") w = ui::Point{k.rect.midX(), k.rect.midY()};
  ASSERT_TRUE(w);
  app->click(*w);
  app->click(*w);
  ASSERT_TRUE(clickOn("Save")) << app->out();
  ASSERT_TRUE(app->waitFor("Add interval").has_value()) << app->out();
  ASSERT_TRUE(clickOn("Save")) << app->out();
  EXPECT_TRUE(eventually([&] { return count("SELECT count(*) FROM logs WHERE comment = 'ww'") == 1; }))
      << app->out();
  EXPECT_EQ(app->quit(), 0) << app->err();
}

// The lock screen (the device's lock key) shows the running activity's Live Activity; a click on
// its stop button stops the activity in the application.
TEST_F(DeviceWindowTest, TheLiveActivitysStopOnTheLockScreenStopsTheActivity) {
  ASSERT_TRUE(start(1)) << app->err();
  ASSERT_NO_FATAL_FAILURE(startWorkAndLock());
  ASSERT_TRUE(clickOn("Stop")) << app->out();
  EXPECT_TRUE(eventually([&] { return running("Work") == 0; })) << app->out();
  EXPECT_EQ(app->quit(), 0) << app->err();
}

// The window opens while the application launches; a launch that stops early (its database
// cannot be used) ends the process with its reason, the window's opening finished and closed,
// not left to crash or hang the exit.
TEST_F(DeviceWindowTest, AStartThatCannotLaunchEndsWithItsReason) {
  std::filesystem::create_directories(home() + "/group.com.quillmoss.zentrel2");
  std::ofstream(home() + "/group.com.quillmoss.zentrel2/database.sqlite", std::ios::trunc)
      << "plain text where the database should be";
  const BinaryRun run =
      runBinary(home(), "app/zentrel", "--window", "", {{"DISPLAY", display->name()}});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("cannot be used"), std::string::npos) << run.err;
}

// A display that the environment names but that does not answer is no place for a window: the
// start says so and ends, rather than run with its window drawn off screen, seen by nobody.
TEST_F(DeviceWindowTest, ADisplayThatDoesNotAnswerIsReported) {
  int unused = 90;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(unused))) ++unused;
  const BinaryRun run = runBinary(home(), "app/zentrel", "--window", "",
                                  {{"DISPLAY", std::string(":").append(std::to_string(unused))}});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("zentrel: no display"), std::string::npos) << run.err;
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

// A notched phone in the window: the screen starts under its 47-point status bar and ends above
// the 69-point tab bar of 75 x 69 tabs, which stands over the home indicator. The browser the
// Help screen's Videos opens shows the way back, which a click takes, and the next click reaches
// the screen below; the home key shows the home screen, whose icon brings the application back.
TEST_F(DeviceWindowTest, ANotchedPhoneItsSheetsAndTheHomeScreenByMouse) {
  ASSERT_TRUE(start(1, "app/zentrel", {"--window"}, {{"ZENTREL_SCREEN", "390x844"}})) << app->err();
  auto tab = app->waitFor("Activities");
  ASSERT_TRUE(tab) << app->out();
  EXPECT_EQ(*tab, ui::Rect(7, 775, 75, 69));
  Capture shot = captureWindow(*display, app->windowId());
  ASSERT_EQ(shot.width, 390);
  ASSERT_EQ(shot.height, 844);
  auto at = [&](int x, int y) { return shot.rgb[size_t(y) * size_t(shot.width) + size_t(x)]; };
  // The navigation bar reaches down to 91 points, under the 47-point status bar and its 44-point
  // bar; the list's grey begins there.
  EXPECT_EQ(at(10, 63), at(10, 80));
  EXPECT_EQ(at(10, 89), at(10, 80));
  EXPECT_NE(at(10, 93), at(10, 80));
  // The home indicator: dark, 8 points above the bottom edge, in the middle of the light bar.
  EXPECT_LT(at(195, 834) & 0xFF, 60u);
  EXPECT_GT(at(20, 834) & 0xFF, 200u);

  ASSERT_TRUE(clickOn("More")) << app->out();
  ASSERT_TRUE(clickOn("Help")) << app->out();
  ASSERT_TRUE(clickOn("Videos")) << app->out();
  auto back = app->waitFor("Zentrel");
  ASSERT_TRUE(back) << app->out();
  app->click(centre(*back));
  ASSERT_TRUE(eventually([&] { return !app->where("Zentrel", 5); }, 20)) << app->out();
  ASSERT_TRUE(clickOn("Videos")) << app->out();
  ASSERT_TRUE(app->waitFor("Zentrel").has_value()) << app->out();
  ASSERT_TRUE(clickOn("Zentrel")) << app->out();
  ASSERT_TRUE(eventually([&] { return !app->where("Zentrel", 5); }, 20)) << app->out();

  app->key("F1");
  ASSERT_TRUE(eventually([&] { return app->out().find("(in the background)") != std::string::npos; }))
      << app->out();
  ASSERT_TRUE(clickOn("Zentrel")) << app->out();
  EXPECT_TRUE(app->waitFor("Videos").has_value()) << app->out();
  EXPECT_EQ(app->quit(), 0) << app->err();
}

// How many frames the window has reported drawing so far (the first one included).
size_t framesDrawn(const std::string& err) {
  size_t n = 0;
  for (size_t at = 0; (at = err.find("window: ", at)) != std::string::npos; ++at)
    n += err.compare(at, 14, "window: frame ") == 0 || err.compare(at, 20, "window: first frame ") == 0;
  return n;
}

double wallClock() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The pixels of two captures that differ within rows [top, bottom).
size_t differing(const Capture& a, const Capture& b, int top, int bottom) {
  size_t n = 0;
  for (int y = top; y < bottom && y < a.height && y < b.height; ++y)
    for (int x = 0; x < a.width && x < b.width; ++x)
      n += a.rgb[size_t(y) * a.width + x] != b.rgb[size_t(y) * b.width + x];
  return n;
}

// With nothing on show changing, the window draws no frame. The lock screen lives: its Live
// Activity's timer is drawn anew each second. A swipe up the lock screen by mouse unlocks.
TEST_F(DeviceWindowTest, TheLockScreensTimerCountsAndASwipeUpUnlocks) {
  ASSERT_TRUE(start(1)) << app->err();
  ASSERT_TRUE(app->waitFor("Work").has_value()) << app->out();
  // Left alone for two seconds (a minute turning meanwhile redraws the status bar's clock once).
  bool quiet = false;
  for (int attempt = 0; attempt < 3 && !quiet; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const size_t before = framesDrawn(app->err());
    const double from = wallClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    const bool minuteTurned = std::floor(from / 60) != std::floor(wallClock() / 60);
    quiet = framesDrawn(app->err()) == before;
    if (!quiet && !minuteTurned) break;
  }
  EXPECT_TRUE(quiet) << app->err();

  ASSERT_NO_FATAL_FAILURE(startWorkAndLock());
  auto card = app->waitFor("Stop");
  ASSERT_TRUE(card) << app->out();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Capture first = captureWindow(*display, app->windowId());
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  const Capture second = captureWindow(*display, app->windowId());
  ASSERT_EQ(first.width, 375);
  // The card from the top of the lock screen's activities down to its buttons: the timer.
  EXPECT_GT(differing(first, second, 190, int(card->maxY())), 0u);

  // A drag up from near the bottom, as a finger swipes.
  app->drag(ui::Point{187, 620}, ui::Point{187, 300});
  EXPECT_TRUE(eventually([&] { return app->where("Activities", 5).has_value(); }, 20))
      << app->out();
  EXPECT_EQ(running("Work"), 1);
  EXPECT_EQ(app->quit(), 0) << app->err();
}

// Once the passcode screen has closed, the frame that follows shows no number pad, with no input
// to ask for it. The on-screen keys type an e-mail address by clicks alone, through the "123"
// layer.
TEST_F(DeviceWindowTest, ThePadGoesWithThePasscodeScreenAndTheKeysTypeAnAddress) {
  ASSERT_TRUE(start(1)) << app->err();
  for (const char* step : {"More", "Settings", "Passcode Lock", "Turn Passcode On"})
    ASSERT_TRUE(clickOn(step)) << step << "\n" << app->out();
  ASSERT_TRUE(app->waitFor("Cancel").has_value()) << app->out();
  std::error_code ec;
  const auto before = std::filesystem::last_write_time(Keychain::path(), ec);
  app->type("13571357");  // the passcode and, on the next panel, again
  // The passcode is stored as the last digit is handled; the frame that ends that turn follows.
  ASSERT_TRUE(eventually([&] {
    std::error_code now;
    const auto written = std::filesystem::last_write_time(Keychain::path(), now);
    return !now && (ec || written != before);
  })) << app->out();
  const size_t frames = framesDrawn(app->err());
  ASSERT_TRUE(eventually([&] { return framesDrawn(app->err()) > frames; })) << app->err();
  // The keys' grey (0xD1D4D9) fills the gaps of the pad; none is left once it is gone.
  auto padPixels = [](const Capture& c) {
    size_t n = 0;
    for (int y = c.height - 216; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) n += c.rgb[size_t(y) * c.width + x] == 0xD1D4D9u;
    return n;
  };
  EXPECT_TRUE(eventually([&] { return padPixels(captureWindow(*display, app->windowId())) == 0; },
                         0.5));
  EXPECT_TRUE(app->waitFor("Turn Passcode Off").has_value()) << app->out();
  ASSERT_TRUE(clickOn("Back")) << app->out();
  ASSERT_TRUE(clickOn("More")) << app->out();
  ASSERT_TRUE(app->waitFor("Settings").has_value()) << app->out();

  // The type editor's name, typed by clicks on the keys; this process follows the same keys to
  // know where each one is on the layer on show.
  openTypes();
  ASSERT_TRUE(clickOn("Work")) << app->out();
  ASSERT_TRUE(clickOn("Edit")) << app->out();
  ASSERT_TRUE(app->waitFor("Archive").has_value()) << app->out();
  ASSERT_TRUE(clickOn("#4")) << app->out();  // the name field, "Work"
  app->key("BackSpace", 4);
  ui::Screen::mainScreen().configure(ui::Size{375, 667}, 2, ui::UserInterfaceIdiom::Phone);
  auto field = std::make_shared<ui::TextField>();
  ASSERT_TRUE(field->becomeFirstResponder());
  for (const char* label : {"a", "n", "n", "123", "1", "@", "ABC", "x", "123", ".", "ABC", "i", "o"}) {
    std::optional<ui::Point> at;
    for (const ui::Keyboard::Key& k : ui::Keyboard::keys())
      if (k.label == label) at = ui::Point{k.rect.midX(), k.rect.midY()};
    ASSERT_TRUE(at) << label;
    ui::Keyboard::press(*at);
    app->click(*at);
  }
  EXPECT_EQ(field->text, "ann1@x.io");
  ASSERT_TRUE(clickOn("Save")) << app->out();
  EXPECT_TRUE(eventually([&] {
    return count("SELECT count(*) FROM categories WHERE name = 'ann1@x.io'") == 1;
  })) << app->out();
  EXPECT_EQ(app->quit(), 0) << app->err();
}

// A year's worth of activities as an HTML report in the mail sheet: the sheet opens, reads as
// the report (its text on the screen, not its markup), and its Cancel answers.
TEST_F(DeviceWindowTest, AYearsHtmlReportInTheMailSheetOpensAndAnswers) {
  // The application's first start makes its database; then 8,000 one-minute activities of the
  // last six days, a year of a working person's records.
  markWhatsNewSeen(home());
  ASSERT_EQ(runBinary(home(), "app/zentrel", "", "quit\n").status, 0);
  {
    Ref<DAO> dao = UserService::sharedInstance().dao();
    ASSERT_TRUE(dao && dao->isReady());
    Ref<LogCategory> type = DAO::categoryWithName("Ledger", 0x3366cc, "cat_1");
    ASSERT_TRUE(dao->saveCategory(type));
    const double end = std::floor(wallClock()) - 600;
    const bool stored = dao->dbQueue()->inTransaction([&](Database& db, bool& rollback) {
      for (int i = 8000; i > 0; --i) {
        auto log = std::make_shared<TimeLog>();
        log->guid = generateGUID();
        log->setCategoryGuid(*type->guid);
        log->comment = "note <" + std::to_string(i) + "> & more";
        auto interval = std::make_shared<TimeInterval>();
        interval->range = DateRange::dateRangeFrom(Date(end - i * 60.0), Date(end - i * 60.0 + 50));
        log->timeIntervals.push_back(interval);
        if (!dao->saveLog(log, db, rollback)) return;
      }
    });
    ASSERT_TRUE(stored);
  }
  ASSERT_TRUE(start(1, "app/zentrel", {"--window"}, {{"ZENTREL_SCREEN", "428x926"}})) << app->err();
  for (const char* step : {"More", "Reports", "Create report"})
    ASSERT_TRUE(clickOn(step)) << step << "\n" << app->out();
  // The report is made on a loaded machine slowly: its type's row shows when it is done.
  ASSERT_TRUE(app->waitFor("Ledger", 120).has_value()) << app->out();
  // Each click is tried again should the next choice not come (a press the busy report did
  // not take).
  const char* const steps[] = {"Export", "HTML", "Send by email", "Cancel"};
  for (size_t i = 0; i + 1 < std::size(steps); ++i) {
    bool next = false;
    for (int attempt = 0; attempt < 3 && !next; ++attempt) {
      auto button = app->waitFor(steps[i], 60);
      ASSERT_TRUE(button) << steps[i] << "\n" << app->out();
      app->click(centre(*button));
      next = app->waitFor(steps[i + 1], 30).has_value();
    }
    ASSERT_TRUE(next) << steps[i + 1] << "\n" << app->out();
  }
  auto cancel = app->waitFor("Cancel", 60);
  ASSERT_TRUE(cancel) << app->out();
  // The sheet reads as the report: headings and the table's cells apart, references decoded.
  app->send("show");
  ASSERT_TRUE(eventually([&] { return app->out().find("[Mail]") != std::string::npos; }))
      << app->out();
  const std::string shown = app->out().substr(app->out().find("[Mail]"));
  EXPECT_NE(shown.find("| Activity type | Duration | From | To | Comment"), std::string::npos);
  EXPECT_NE(shown.find("note <8000> & more"), std::string::npos);
  EXPECT_EQ(shown.find("font-family"), std::string::npos);
  const Capture sheet = captureWindow(*display, app->windowId());
  ASSERT_EQ(sheet.width, 428);
  size_t ink = 0;
  for (int y = 300; y < 800; ++y)
    for (int x = 16; x < 412; ++x) ink += (sheet.rgb[size_t(y) * sheet.width + x] & 0xFF) < 100;
  EXPECT_GT(ink, 2000u) << "the body's text on the sheet";
  // The wheel and a drag move the body; the bar with Cancel stays where it is.
  auto differs = [](const Capture& a, const Capture& b, int from, int to) {
    size_t n = 0;
    for (int y = from; y < to; ++y)
      for (int x = 16; x < 412; ++x)
        n += a.rgb[size_t(y) * a.width + x] != b.rgb[size_t(y) * b.width + x];
    return n;
  };
  app->wheel(ui::Point{214, 600}, 10);
  Capture wheeled;
  ASSERT_TRUE(eventually([&] {
    wheeled = captureWindow(*display, app->windowId());
    return wheeled.width == 428 && differs(sheet, wheeled, 300, 800) > 2000;
  })) << "the wheel scrolls the body";
  EXPECT_EQ(differs(sheet, wheeled, int(cancel->minY()), int(cancel->maxY())), 0u);
  app->drag(ui::Point{214, 700}, ui::Point{214, 350});
  EXPECT_TRUE(eventually([&] {
    const Capture dragged = captureWindow(*display, app->windowId());
    return dragged.width == 428 && differs(wheeled, dragged, 300, 800) > 2000;
  })) << "a drag scrolls the body";

  app->click(centre(*cancel));
  ASSERT_TRUE(app->waitFor("Delete Draft", 30).has_value()) << app->out();
  ASSERT_TRUE(clickOn("Delete Draft")) << app->out();
  EXPECT_TRUE(eventually([&] { return !app->where("Delete Draft", 5); }, 30)) << app->out();
  // What the clicks cost, for the record: the press-to-frame times the window measured.
  std::istringstream lines(app->err());
  for (std::string line; std::getline(lines, line);)
    if (line.find("after the press") != std::string::npos) std::cout << line << "\n";
  EXPECT_EQ(app->quit(), 0) << app->err();
}

// The upgrade offer, a form sheet, goes with a drag of the mouse down the screen; its button
// opens the store once and closes it too.
TEST_F(DeviceWindowTest, TheUpgradeOfferClosesByADragDownAndByItsButton) {
  markWhatsNewSeen(home());
  UserDefaults::standardUserDefaults().setBool(true, "show-upgrade-more-tab");
  UserDefaults::standardUserDefaults().synchronize();
  ASSERT_TRUE(start(1, "app/zentrel", {"--window"}, {{"ZENTREL_SCREEN", "375x667"}})) << app->err();
  ASSERT_TRUE(clickOn("More")) << app->out();
  ASSERT_TRUE(clickOn("Upgrade")) << app->out();
  ASSERT_TRUE(app->waitFor("Open the App Store").has_value()) << app->out();
  app->drag(ui::Point{187, 150}, ui::Point{187, 600});
  EXPECT_TRUE(eventually([&] { return !app->where("Open the App Store", 5); }, 20)) << app->out();
  ASSERT_TRUE(clickOn("Upgrade")) << app->out();
  ASSERT_TRUE(clickOn("Open the App Store")) << app->out();
  ASSERT_TRUE(clickOn("Zentrel")) << app->out();  // back from the store's page
  EXPECT_TRUE(eventually([&] { return app->where("Upgrade", 5).has_value(); }, 20)) << app->out();
  EXPECT_FALSE(app->where("Open the App Store", 5)) << app->out();
  EXPECT_EQ(app->quit(), 0) << app->err();
}

}  // namespace
