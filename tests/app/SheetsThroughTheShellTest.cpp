// Through the real `zentrel`, the system's sheets and what the device lays over the application,
// as a person meets them: a mail link opens the mail sheet; the upgrade offer closes by its button
// and by a drag down, as form sheets do, while the passcode entry and full-screen screens stay;
// the "Save to Files" picker draws its title, folder and files and says when a save fails; the
// mail sheet's long report scrolls to its end; the pie chart's details keep one status bar; a
// lock-screen notification shows its text over several lines.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/sqlite/Database.h"
#include "platform/uikit/LayoutCheck.h"
#include "tests/app/WhereFrame.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

class SheetsThroughTheShellTest : public ZentrelTest {
 protected:
  ZentrelRun run(const std::string& script, const std::string& screen) {
    return runZentrel(home(), script + "quit\n", "", "ZENTREL_SCREEN=" + screen);
  }
  // The picture at `file`, read at one pixel per point.
  static Ref<ui::Image> picture(const std::string& file, double width) {
    Ref<ui::Image> at = ui::Image::imageWithContentsOfFile(file);
    if (!at) return nullptr;
    return ui::Image::imageWithContentsOfFile(file, at->pixelWidth() / width);
  }
  std::string databasePath() const {
    return home() + "/group.com.quillmoss.zentrel2/database.sqlite";
  }
  // `count` stopped activities of Work, one a minute up to ten minutes ago, each with `comment`.
  void storeWork(int count, const std::string& comment) {
    ASSERT_EQ(run("", "375x667").status, 0);  // the first start makes the database
    auto db = Database::open(databasePath(), nullptr, Database::OpenMode::kExistingOnly);
    ASSERT_TRUE(db);
    const auto type =
        db->stringForQuery("SELECT guid FROM categories WHERE name = 'Work' AND is_deleted = 0");
    ASSERT_TRUE(type);
    const int64_t end = int64_t(std::time(nullptr)) - 600;
    ASSERT_TRUE(db->executeUpdate("BEGIN"));
    for (int n = 0; n < count; ++n) {
      char log[40], interval[40];
      std::snprintf(log, sizeof log, "5A1E7C00-0000-4000-8000-%012d", n);
      std::snprintf(interval, sizeof interval, "5A1E7C00-1111-4000-8000-%012d", n);
      const int64_t start = end - int64_t(count - n) * 60, finish = start + 50;
      ASSERT_TRUE(db->executeUpdate(
          "INSERT INTO logs (guid, start_date, state, category_guid, planned_duration, "
          "sync_status, is_deleted, plan_type, updated_on, comment) "
          "VALUES (?, ?, 0, ?, 0, 1, 0, 0, ?, ?)",
          {std::string(log), start, *type, finish, comment}));
      ASSERT_TRUE(db->executeUpdate(
          "INSERT INTO time_intervals (guid, start, finish, log_guid, sync_status, is_deleted, "
          "category_guid, start_m, finish_m, updated_on) VALUES (?, ?, ?, ?, 1, 0, ?, ?, ?, ?)",
          {std::string(interval), start, finish, std::string(log), *type, start, finish, finish}));
    }
    ASSERT_TRUE(db->executeUpdate("COMMIT"));
  }
};

TEST_F(SheetsThroughTheShellTest, AMailLinkOpensTheMailSheetAddressedAndTitledFromTheLink) {
  ZentrelRun r = run("tab 5\ntap Synchronization\ntap Sign up\ntap Contact us\nshow\n", "393x852");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string shown = r.after("show");
  EXPECT_NE(shown.find("[Mail]\n  To: support@quillmoss.com\n  Subject: Migration Support\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("[Web]"), std::string::npos) << shown;
}

// The offer's button opens the store once and closes the sheet; a drag down a quarter of the
// screen closes it too, a shorter one does not. Screens that are not form sheets stay.
TEST_F(SheetsThroughTheShellTest, TheUpgradeOfferClosesByItsButtonAndByADragDownAsFormSheetsDo) {
  UserDefaults::standardUserDefaults().setBool(true, "show-upgrade-more-tab");
  UserDefaults::standardUserDefaults().synchronize();
  for (const char* screen : {"375x667", "393x852"}) {
    SCOPED_TRACE(screen);
    ZentrelRun r = run(
        "tab 5\ntap Upgrade\ndrag @200,200 to @200,300\nshow\n"
        "drag @200,200 to @200,600\nshow\n"
        "tap Upgrade\ntap Open the App Store\nshow\ntap Zentrel\nshow\n",
        screen);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.after("drag @200,200 to @200,300").find("drag further down"), std::string::npos)
        << r.out;
    EXPECT_NE(r.after("show", 1).find("[Open the App Store]"), std::string::npos) << r.out;
    EXPECT_EQ(r.after("show", 2).find("Open the App Store"), std::string::npos) << r.out;
    EXPECT_NE(r.after("show", 2).find("Upgrade"), std::string::npos) << r.out;
    EXPECT_NE(r.after("show", 3).find("[Web] itms-apps://"), std::string::npos) << r.out;
    // Back from the store: the offer is gone.
    EXPECT_EQ(r.after("show", 4).find("Open the App Store"), std::string::npos) << r.out;
    EXPECT_NE(r.after("show", 4).find("Upgrade"), std::string::npos) << r.out;
  }
  // The passcode entry on a tablet is a form sheet that only its own buttons close; the
  // migration notice covers the screen and stays too.
  ZentrelRun r = run("tab 5\ntap Settings\ntap Passcode Lock\ntap Turn Passcode On\n"
                     "drag @500,300 to @500,900\nshow\n",
                     "pad");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.after("show").find("Enter a passcode"), std::string::npos) << r.out;
  r = run("tab 5\ntap Synchronization\ntap Sign up\ndrag @200,200 to @200,600\nshow\n", "375x667");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.after("show").find("Contact us"), std::string::npos) << r.out;
}

// The picker draws what the shell prints: its title in its bar, the folder on show at the list's
// head and the files there (faded); a copy that cannot be written is refused in an alert.
TEST_F(SheetsThroughTheShellTest, TheSaveToFilesPickerDrawsItsTitleFolderAndFilesAndSaysWhenASaveFails) {
  fs::create_directories(home() + "/Documents");
  std::ofstream(home() + "/Documents/notes from march.txt") << "kept";
  struct Size {
    const char* name;
    double width, top;  // the status bar's height
  };
  for (const Size& size : {Size{"428x926", 428, 47}, Size{"320x568", 320, 20}}) {
    SCOPED_TRACE(size.name);
    const std::string shot = home() + "/picker-" + size.name + ".png";
    ZentrelRun r = run("tab More\ntap Reports\ntap Create report\ntap Export\ntap CSV\ntap More\n"
                       "tap Save to Files\nshow\nscreenshot " + shot + "\nfiles /proc\ntap Save\nshow\n",
                       size.name);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string shown = r.after("show", 1);
    EXPECT_NE(shown.find("== Save to Files =="), std::string::npos) << shown;
    EXPECT_NE(shown.find("/Documents --"), std::string::npos) << shown;
    EXPECT_NE(shown.find("notes from march.txt"), std::string::npos) << shown;
    Ref<ui::Image> p = picture(shot, size.width);
    ASSERT_TRUE(p);
    const double bar = size.top;
    // The title between Cancel and Save, the folder's line under the bar, the file's row under
    // "..", each drawn dark on light.
    EXPECT_GE(ui::LayoutCheck::strongestContrast(*p, ui::Rect(90, bar + 8, size.width - 180, 28)), 3);
    EXPECT_GE(ui::LayoutCheck::strongestContrast(*p, ui::Rect(16, bar + 46, size.width - 32, 24)), 3);
    EXPECT_GE(ui::LayoutCheck::strongestContrast(*p, ui::Rect(16, bar + 72 + 44, size.width - 32, 44)), 2);
    // A folder that takes no files: the picker stays under an alert saying so.
    const std::string failed = r.after("show", 2);
    EXPECT_NE(failed.find("[Alert] Not saved"), std::string::npos) << failed;
    EXPECT_NE(failed.find("== Save to Files =="), std::string::npos) << failed;
  }
}

// A report longer than the sheet: the wheel and a drag move its body down to the summary at its
// end, and back; the header fields stay.
TEST_F(SheetsThroughTheShellTest, TheMailSheetsReportScrollsToItsEndByWheelAndDrag) {
  storeWork(120, "Set 3x12 @ 40kg #legs, then a long walk home along the river");
  const std::string top = home() + "/mail-top.png", end = home() + "/mail-end.png",
                    back = home() + "/mail-back.png";
  ZentrelRun r = run("tab 5\ntap Reports\ntap Create report\ntap Export\ntap HTML\n"
                     "tap Send by email\nscreenshot " + top + "\nwheel @196,600 200000\n"
                     "screenshot " + end + "\nwheel @196,600 100\ndrag @196,300 to @196,700\n"
                     "screenshot " + back + "\n",
                     "393x852");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.after("wheel @196,600 200000").find("?"), std::string::npos) << r.out;
  EXPECT_NE(r.after("wheel @196,600 100").find("scrolled to its end"), std::string::npos) << r.out;
  EXPECT_EQ(r.after("drag @196,300 to @196,700").find("?"), std::string::npos) << r.out;
  Ref<ui::Image> a = picture(top, 393), b = picture(end, 393), c = picture(back, 393);
  ASSERT_TRUE(a && b && c);
  // The body's room differs between the pictures; the bar with the subject does not.
  auto rowsDiffer = [](const ui::Image& x, const ui::Image& y, double from, double to) {
    int differ = 0;
    for (double py = from; py < to; py += 1)
      for (double px = 16; px < 377; px += 1) {
        const ui::RGBA8 p = x.pixelAtPoint(px, py), q = y.pixelAtPoint(px, py);
        differ += p.r != q.r || p.g != q.g || p.b != q.b;
      }
    return differ;
  };
  EXPECT_GT(rowsDiffer(*a, *b, 320, 780), 2000);
  EXPECT_GT(rowsDiffer(*b, *c, 320, 780), 2000);
  EXPECT_EQ(rowsDiffer(*a, *b, 70, 110), 0);
}

// A goal's alert delivered while the phone is locked reads whole on the lock screen: its
// platter grows to the lines its text takes (up to four).
TEST_F(SheetsThroughTheShellTest, ALockScreenNotificationShowsItsTextOverSeveralLines) {
  const std::string text = "Attention! Time limit of the goal 'Work' has just been reached.";
  for (const char* screen : {"375x667", "428x926"}) {
    SCOPED_TRACE(screen);
    const double width = std::stod(screen);
    const std::string shot = home() + "/lock-" + screen + ".png";
    TempDir phone;  // a phone of its own for each size
    markWhatsNewSeen(phone.path());
    ZentrelRun r = runZentrel(phone.path(), "tab Goals\ntap +\ntap Activity type\ntap Work\ntap Save\ntap Goal duration\n"
                       "pick 0h | 5 min\ntap Save\ntap Save\ntab 1\ntap Work\nalert Start\n"
                       "background\nwait 400\nlock\nshow\nwhere #3\nscreenshot " + shot + "\nquit\n",
                       "", std::string("ZENTREL_SCREEN=") + screen);
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_NE(r.after("show").find(text), std::string::npos) << r.out;
    const WhereFrame platter = whereFrame(r.after("where #3"));  // after the Live Activity's two
    ASSERT_GT(platter.height, 0) << r.out;
    Ref<ui::Image> p = picture(shot, width);
    ASSERT_TRUE(p);
    // The text's second line, under its first, below the time.
    EXPECT_GE(platter.height, 8 + 16 + 2 * 18 + 8) << r.after("where #3");
    EXPECT_GE(ui::LayoutCheck::strongestContrast(
                  *p, ui::Rect(platter.x + 12, platter.y + 8 + 16 + 18, platter.width - 24, 18)),
              3);
  }
}

// The pie chart's details shrink a picture of the application behind them: its own screen, not
// the device's status bar and island, which stay once at the top.
TEST_F(SheetsThroughTheShellTest, ThePieDetailsShrinkThePictureOfTheApplicationWithoutASecondIsland) {
  const std::string shot = home() + "/pie-details.png";
  ZentrelRun r = run("tap Work\nalert Start\nwait 600\ntap btnStop\nalert Stop\ntab 2\n"
                     "tap Pie chart\nsleep 1\ntap pc_btnDetails_wht\nscreenshot " + shot + "\n",
                     "393x852");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.after("tap pc_btnDetails_wht").find("Untracked time"), std::string::npos) << r.out;
  Ref<ui::Image> p = picture(shot, 393);
  ASSERT_TRUE(p);
  // Under the island (11 to 48 points down) the shrunk picture shows the application's bar, not
  // a second island drawn into it (black under the overlay's dimming).
  int dark = 0;
  for (double y = 51; y < 60; y += 1)
    for (double x = 160; x < 232; x += 1) {
      const ui::RGBA8 px = p->pixelAtPoint(x, y);
      dark += px.r < 40 && px.g < 40 && px.b < 40;
    }
  EXPECT_EQ(dark, 0);
}

}  // namespace
