// Through the real `zentrel` binary, what the screens say on paths where they once said something
// wrong or nothing: an interval over midnight under each day of a type's history, the years of the
// Bulk Delete range, a list reloaded shorter under a scrolled offset, the plan's alert bell and
// the interval row's dash, the running time on a screen that appears again, the reminder interval
// on the Advanced screen, the backup list's order, the store links, and the social sign-in and
// posts.
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Model/NotifySettings.h"
#include "Classes/Model/SettingsKeys.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sqlite/Database.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

class ScreenTextsTest : public ZentrelTest {
 protected:
  std::string databasePath() const {
    return home() + "/group.com.quillmoss.zentrel2/database.sqlite";
  }
  // The application's first run makes the database with its default types.
  void firstRun() { ASSERT_EQ(runZentrel(home(), "quit\n").status, 0); }

  // Stopped activities of `type`, one interval each, stored as the application stores them.
  void storeIntervals(const std::string& type,
                      const std::vector<std::pair<int64_t, int64_t>>& spans) {
    auto db = Database::open(databasePath(), nullptr, Database::OpenMode::kExistingOnly);
    ASSERT_TRUE(db);
    const auto category =
        db->stringForQuery("SELECT guid FROM categories WHERE name = ? AND is_deleted = 0", {type});
    ASSERT_TRUE(category) << type;
    int n = 0;
    for (const auto& [start, finish] : spans) {
      char log[40], interval[40];
      std::snprintf(log, sizeof log, "6E0C2F1A-0000-4000-8000-%012d", n);
      std::snprintf(interval, sizeof interval, "6E0C2F1A-1111-4000-8000-%012d", n++);
      ASSERT_TRUE(db->executeUpdate(
          "INSERT INTO logs (guid, start_date, state, category_guid, planned_duration, "
          "sync_status, is_deleted, plan_type, updated_on) VALUES (?, ?, 0, ?, 0, 1, 0, 0, ?)",
          {std::string(log), start, *category, finish}));
      ASSERT_TRUE(db->executeUpdate(
          "INSERT INTO time_intervals (guid, start, finish, log_guid, sync_status, is_deleted, "
          "category_guid, start_m, finish_m, updated_on) VALUES (?, ?, ?, ?, 1, 0, ?, ?, ?, ?)",
          {std::string(interval), start, finish, std::string(log), *category, start, finish,
           finish}));
    }
  }
  static int64_t now() { return int64_t(std::time(nullptr)); }
};

// The screen's rows as the shell prints them after `command`.
std::string screenAfter(const ZentrelRun& run, const std::string& command, int occurrence = 1) {
  return run.after(command, occurrence);
}

// Each pair: the screen printed by that occurrence (from 1) of "show" holds the text.
void expectShown(const ZentrelRun& run, const std::vector<std::pair<int, std::string>>& shown) {
  for (const auto& [occurrence, text] : shown)
    EXPECT_NE(screenAfter(run, "show", occurrence).find(text), std::string::npos)
        << "show " << occurrence << " lacks \"" << text << "\"\n" << run.out;
}

// "Mar 14" for a UTC time: the day format of en_US.
std::string utcDay(int64_t t) {
  const std::time_t at = t;
  std::tm day{};
  gmtime_r(&at, &day);
  char text[16];
  std::strftime(text, sizeof text, "%b %d", &day);
  return text;
}

TEST_F(ScreenTextsTest, AnIntervalOverMidnightReadsUnderEachDayOfATypesHistoryAsInTheHistory) {
  firstRun();
  const int64_t midnight = (now() / 86400 - 6) * 86400;  // six days ago, in UTC
  const int64_t day = 86400, hour = 3600;
  storeIntervals("Read", {{midnight - hour, midnight + hour},
                          {midnight + 2 * hour, midnight + 2 * hour + 1800},
                          {midnight + day + 22 * hour, midnight + 3 * day + 8 * hour}});
  ZentrelRun run = runZentrel(home(),
                              "tab Types\ntap Continue\ntap Continue\ntap Read\n"
                              "tap History\nshow\nquit\n",
                              "", "TZ=UTC ZENTREL_LOCALE=en_US");
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string shown = screenAfter(run, "show");
  const std::string before = utcDay(midnight - day), first = utcDay(midnight),
                    second = utcDay(midnight + day), last = utcDay(midnight + 3 * day);
  // Each day's row names the date of each side that lies on another day, as the History list's
  // row under that day does; a row within one day keeps the short form.
  const std::string rows[] = {"11:00 pm - " + first + ", 01:00 am",  // the day it began
                              before + ", 11:00 pm - 01:00 am",      // the day it ended
                              "02:00 am - 02:30 am",                 // within one day
                              "10:00 pm - " + last + ", 08:00 am",   // over three days: the first,
                              second + ", 10:00 pm - " + last + ", 08:00 am",  // the one between
                              second + ", 10:00 pm - 08:00 am"};               // and the last
  for (const std::string& row : rows)
    EXPECT_NE(shown.find(row + " |"), std::string::npos) << row << "\n" << shown;
  EXPECT_EQ(shown.find(" -  "), std::string::npos) << shown;  // no doubled blank after a dash
}

TEST_F(ScreenTextsTest, TheBulkDeleteRangeAndItsEditorNameTheYearsWhenEitherEndLiesOutsideThisYear) {
  firstRun();
  const std::time_t t = std::time(nullptr);
  std::tm today{};
  gmtime_r(&t, &today);
  const std::string year = std::to_string(today.tm_year + 1900);
  const std::string last = std::to_string(today.tm_year + 1899);
  char shortToday[16];
  std::strftime(shortToday, sizeof shortToday, "%b %d", &today);
  struct Case {
    std::string from, to, shown;
  };
  const Case cases[] = {
      {"", "", std::string(shortToday) + " - " + shortToday},  // today: this year's form
      {last + "-01-01", last + "-12-31", "Jan 01, " + last + " - Dec 31, " + last},
      {last + "-12-01", year + "-01-02", "Dec 01, " + last + " - Jan 02, " + year},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string pick = c.from.empty() ? ""
                                            : "tap Date range\ntap From\npick " + c.from +
                                                  "\ntap To\npick " + c.to + "\ntap Save\n";
    ZentrelRun run = runZentrel(home(), "tab 5\ntap Bulk Delete\n" + pick + "show\nquit\n", "",
                                "TZ=UTC ZENTREL_LOCALE=en_US");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string shown = screenAfter(run, "show");
    EXPECT_NE(shown.find("Date range | " + c.shown + " >"), std::string::npos) << shown;
    if (c.from.empty()) continue;
    // The range editor's From and To read as the row does, while the range is being chosen.
    const size_t dash = c.shown.find(" - ");
    const std::string editor = run.after("pick " + c.to);
    EXPECT_NE(editor.find("From | " + c.shown.substr(0, dash) + "\n"), std::string::npos) << editor;
    EXPECT_NE(editor.find("To | " + c.shown.substr(dash + 3) + "\n"), std::string::npos) << editor;
  }
}

TEST_F(ScreenTextsTest, AListReloadedShorterUnderAScrolledOffsetShowsItsRows) {
  firstRun();
  // Eighty ten-minute Work intervals spread over last year (UTC): its list scrolls.
  std::tm year{};
  const std::time_t t = std::time(nullptr);
  gmtime_r(&t, &year);
  year.tm_year -= 1;
  year.tm_mon = 0, year.tm_mday = 1, year.tm_hour = 1, year.tm_min = year.tm_sec = 0;
  const int64_t first = int64_t(timegm(&year)), step = 365 * 86400 / 80;
  std::vector<std::pair<int64_t, int64_t>> spans;
  for (int k = 0; k < 80; ++k) spans.emplace_back(first + k * step, first + k * step + 600);
  storeIntervals("Work", spans);
  struct Case {
    const char* what;
    std::string script;
  };
  const Case cases[] = {
      {"search cancelled",
       "tab History\ntap #1\ntype Work\nreturn\nscroll down\nscroll bottom\ntap Cancel\n"},
      {"pie chart",
       "tab History\ntap Choose period\ntap Year\ntap Previous period\nscroll down\n"
       "scroll bottom\ntap Pie chart\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZentrelRun run = runZentrel(home(), c.script + "show\nquit\n", "", "TZ=UTC");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string shown = screenAfter(run, "show");
    EXPECT_EQ(run.out.find("\n? "), std::string::npos) << run.out;  // every command ran
    EXPECT_EQ(shown.find("rows 0-0"), std::string::npos) << shown;
    // Today has nothing; last year has its total.
    EXPECT_TRUE(shown.find("NOTHING TRACKED FOR SELECTED PERIOD") != std::string::npos ||
                shown.find("Total time tracked 13:20") != std::string::npos)
        << shown;
  }
}

TEST_F(ScreenTextsTest, TheActivityEditorDrawsThePlansBellAndTheIntervalsDash) {
  firstRun();
  storeIntervals("Read", {{now() - 2 * 86400, now() - 2 * 86400 + 1800}});
  const std::string requests = home() + "/image-requests.txt";
  ZentrelRun run = runZentrel(home(),
                              "tab Types\ntap Continue\ntap Continue\ntap Read\ntap History\n"
                              "tap #2\ntap My plan\ntap Finish\ntap Alert time\n"
                              "tap At time of event\ntap Save\nframes\nquit\n",
                              "", "TZ=UTC ZENTREL_IMAGE_REQUESTS=" + requests);
  ASSERT_EQ(run.status, 0) << run.out;
  // A plan with an alert shows the bell beside its value: its image is asked for.
  EXPECT_NE(slurp(requests).find("imgBell"), std::string::npos) << slurp(requests);
  // The dash between the two times has room for its glyph (an em of the 15-point time font),
  // so it is drawn whole, not cut to "…".
  std::smatch dash;
  const std::string frames = screenAfter(run, "frames");
  ASSERT_TRUE(std::regex_search(frames, dash, std::regex("Label [0-9]+,[0-9]+ ([0-9]+)x[0-9]+ \"—\"")))
      << frames;
  EXPECT_GE(std::stoi(dash[1]), 15) << frames;
}

TEST_F(ScreenTextsTest, TheBackupListShowsTheNewestFirst) {
  // Written in this order, a minute apart; their names sort otherwise.
  const std::string documents = home() + "/Documents";
  fs::create_directories(documents);
  const char* const written[] = {"monday.znr2bkp", "archive.znrbkp", "zebra.znr2bkp",
                                 "latest.znr2bkp"};
  const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
  int minute = 0;
  for (const char* name : written) {
    std::ofstream(documents + "/" + name) << "x";
    fs::last_write_time(documents + "/" + name, base + std::chrono::minutes(minute++));
  }
  ZentrelRun run = runZentrel(home(), "tab 5\ntap Backup/Restore\nshow\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string shown = screenAfter(run, "show");
  size_t at = 0;
  for (const char* name : {"latest.znr2bkp", "zebra.znr2bkp", "archive.znrbkp", "monday.znr2bkp"}) {
    const size_t found = shown.find(name, at);
    ASSERT_NE(found, std::string::npos) << name << " in order in\n" << shown;
    at = found;
  }
}

TEST_F(ScreenTextsTest, AScreenThatAppearsAgainShowsTheCurrentValues) {
  // Reminders every 5 minutes, at every hour of every day.
  NotifySettings reminders;
  reminders.enabled = true;
  reminders.minutes = 5;
  Value::Array hours;
  for (int64_t h = 1; h <= 24; ++h) hours.push_back(Value(h));
  reminders.includeHours = NotifySettings::buildForOldHours(Value(hours));
  UserDefaults::standardUserDefaults().setObject(reminders.dictionary(),
                                                 SettingsKeys::kNotifySettings);
  UserDefaults::standardUserDefaults().synchronize();
  ZentrelRun run = runZentrel(
      home(),
      // A reminder opened from the lock screen, after six minutes and forty seconds away.
      "tap Work\nalert Start\ntab 2\nbackground\nwait 400\nlock\nnotification 1\nshow\n"
      // Back on the tab after two minutes more.
      "tab 2\nwait 120\ntab 1\nshow\n"
      // The Advanced screen after the reminder interval changed on the screen it pushed.
      "tab 5\ntap Settings\ntap Advanced\ntap Remind\ntap Interval\ntap 10 minutes\nback\nshow\n"
      "quit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  // The clock is the machine's, moved on by "wait": the seconds depend on how fast the run went.
  expectShown(run, {{1, "Work | 00:06 | "}, {2, "Work | 00:08 | "}, {3, "Every 10 minutes"}});
}

TEST_F(ScreenTextsTest, StoreLinksOpenTheirPagesOrSayTheyAreNotAvailable) {
  UserDefaults::standardUserDefaults().setBool(true, "show-upgrade-more-tab");
  UserDefaults::standardUserDefaults().synchronize();
  ZentrelRun run = runZentrel(home(), "tab 5\ntap Upgrade\ntap Open the App Store\nshow\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(screenAfter(run, "show").find("[Web] itms-apps://apps.apple.com/app/"),
            std::string::npos)
      << screenAfter(run, "show");
  // No store identifier in this installation: the row says so when tapped, and opens nothing.
  run = runZentrel(home(), "tab 5\ntap About\ntap Review us\nshow\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(screenAfter(run, "show").find("The rating page is not available in this build"),
            std::string::npos)
      << screenAfter(run, "show");
  EXPECT_EQ(screenAfter(run, "show").find("[Web]"), std::string::npos) << screenAfter(run, "show");

  // With one, the rating page opens.
  std::ofstream(home() + "/Library/ServiceKeys.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>StoreIdentifier</key><string>123456789</string></dict></plist>\n";
  run = runZentrel(home(), "tab 5\ntap About\ntap Review us\nshow\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(screenAfter(run, "show").find("https://apps.apple.com/app/id123456789"),
            std::string::npos)
      << screenAfter(run, "show");
}

TEST_F(ScreenTextsTest, SocialSignInComposerAndDeviceAccountPostsAreReachable) {
  // Signed in by user name, the starts of every type are posted through the composer.
  ZentrelRun run = runZentrel(home(),
                              "tab 5\ntap Settings\ntap Twitter\ntap Twitter account\nshow\n"
                              "type @reader\nalert Sign in\nshow\n"
                              "tap Tweet on start\ntoggle Tweet on start\nback\n"
                              "toggle Show tweet sheet\ntap Activity types\n"
                              "tap Select/deselect all\ntap Save\nback\nback\n"
                              "tab 1\ntap Work\nalert Start\nshow\ntap Post\nshow\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  expectShown(run, {{1, "Sign in to Twitter"},
                    {2, "Twitter account | reader"},
                    {3, "[Post]\n  | "},
                    {3, "Started Work #Zentrel"}});
  EXPECT_EQ(screenAfter(run, "show", 4).find("[Post]"), std::string::npos) << run.out;

  // Settings of an older version post through the device's account of that name, once the
  // person has let the application use the device's accounts; the answer is kept.
  UserDefaults& defaults = UserDefaults::standardUserDefaults();
  Value::Dictionary twitter = defaults.objectForKey(SettingsKeys::kTwitterSettings).asDictionary();
  twitter[SettingsKeys::kTwitterUseSDK] = Value(false);
  twitter[SettingsKeys::kTwitterShowSheet] = Value(false);
  defaults.setObject(Value(twitter), SettingsKeys::kTwitterSettings);
  defaults.synchronize();
  run = runZentrel(home(),
                   "accounts add reader\naccounts\ntap Read\nalert Start\nshow\n"
                   "alert OK\ntap Sport\nalert Start\nshow\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.after("accounts").find("@reader"), std::string::npos) << run.out;
  EXPECT_NE(screenAfter(run, "show").find("Would Like to Access Your Twitter Accounts"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(screenAfter(run, "show", 2).find("Would Like to Access"), std::string::npos) << run.out;
  // Both starts reached the recorder that stands in for the network.
  int sent = 0, posted = 0;
  for (const std::string& line : logLines(home() + "/Documents")) {
    sent += line.find("Sending Tweet!") != std::string::npos;
    posted += line.find("Twitter response, HTTP response: 200") != std::string::npos;
  }
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(posted, 2);
}

// A count of one reads in the singular, in each language's own plural form: the Twitter screen's
// row after one type is chosen (reached by number: the rows' names are translated).
TEST_F(ScreenTextsTest, OneChosenActivityTypeReadsInTheSingularInEveryLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"en_US", "1 activity type"},    {"ar_SA", "1 نوع نشاط"},
      {"es_ES", "1 tipo de actividad"}, {"it_IT", "1 tipo di attività"},
      {"ja_JP", "アクティビティタイプ 1 件"}, {"ru_RU", "1 тип занятий"},
      {"zh_CN", "1 个活动类型"},        {"zh_TW", "1 個活動型別"},
  };
  for (const auto& [locale, count] : cases) {
    SCOPED_TRACE(locale);
    // More, Settings, Twitter, Activity types, the third type, Save; then the type is taken off
    // again for the next language.
    ZentrelRun run = runZentrel(
        home(), "tab 5\ntap #5\ntap #6\ntap #6\ntap #6\ntap #2\nshow\ntap #6\ntap #6\ntap #2\nquit\n",
        "", std::string("ZENTREL_LOCALE=") + locale);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(screenAfter(run, "show").find(std::string(" | ") + count + " >\n"),
              std::string::npos)
        << run.out;
  }
}

// The feedback mail names the device by its generic model, as the phone or tablet reports it.
TEST_F(ScreenTextsTest, TheFeedbackMailNamesTheDevicesModel) {
  for (const auto& [screen, model] : {std::pair{"phone", "iPhone"}, {"pad", "iPad"}}) {
    SCOPED_TRACE(screen);
    ZentrelRun run = runZentrel(home(), "tab More\ntap About\ntap Contact us\nshow\nquit\n", "",
                                std::string("ZENTREL_SCREEN=") + screen);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(screenAfter(run, "show").find(std::string(" on my ") + model + " 17.0.\n"),
              std::string::npos)
        << run.out;
  }
}

// In the older themes the title menu of the Types screen lies in the list itself: once opened by
// its title (#1), its items are on the screen's text and are tapped by name, as in the other
// themes.
TEST_F(ScreenTextsTest, TheOlderThemesTitleMenuIsListedAndTappedByName) {
  ZentrelRun run = runZentrel(
      home(),
      "tab 5\ntap Settings\ntap Theme\ntap Old Default\nback\ntab 4\ntap Continue\ntap Continue\n"
      "show\ntap #1\nshow\ntap By name\nshow\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(screenAfter(run, "show", 1).find("By name"), std::string::npos) << run.out;
  const std::string open = screenAfter(run, "show", 2);
  for (const char* item : {"Manual\n", "By name\n", "By time tracked\n"})
    EXPECT_NE(open.find(item), std::string::npos) << item << run.out;
  EXPECT_EQ(run.out.find("nothing to tap"), std::string::npos) << run.out;
  // Sorted by name, the menu closed.
  const std::string sorted = screenAfter(run, "show", 3);
  EXPECT_NE(sorted.find("  #3 Cinema >\n"), std::string::npos) << run.out;
  EXPECT_EQ(sorted.find("By name"), std::string::npos) << run.out;
}

}  // namespace
