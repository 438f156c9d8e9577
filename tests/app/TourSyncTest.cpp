// The sync and backup screens toured through the real `zentrel` against the local test server, at
// each of the eight screen sizes in one theme and at the default phone in an older and a dark theme
// too (tests/app/TourMatrix.h): signed out, sign in, sign up, the first sync's preview, signed in
// with its account and option screens, the conflict rows of every kind with "Deleted" badges, the
// backup list, details, editor and mail sheet. Each screen is drawn and read back: the conflict
// rows as a person reads them, and their frames where the rows place things at the halves' edges.
#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/sqlite/Database.h"
#include "platform/uikit/LayoutCheck.h"
#include "tests/app/LayoutFaults.h"
#include "tests/app/TourMatrix.h"
#include "tests/app/TourScript.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/SyncTestServer.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kEmail = "ann@example.com";
constexpr const char* kPassword = "secret1";

// A view of `frames`: its class, its frame on the screen and its text.
struct Frame {
  std::string kind;
  double x, y, width, height;
  std::string text;
  int depth;
  double maxX() const { return x + width; }
  bool meets(const Frame& o) const {
    return x < o.maxX() && o.x < maxX() && y < o.y + o.height && o.y < y + height;
  }
};

std::vector<Frame> parseFrames(const std::string& out) {
  static const std::regex line(R"re(^( *)(\w+) (-?[\d.]+),(-?[\d.]+) ([\d.]+)x([\d.]+)(?: "(.*)")?$)re");
  std::vector<Frame> frames;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (!std::regex_match(l, m, line)) continue;
    frames.push_back(Frame{m[2], std::stod(m[3]), std::stod(m[4]), std::stod(m[5]),
                           std::stod(m[6]), m[7], int(m[1].length())});
  }
  return frames;
}

// The halves of each conflict row: the views one level under the row's content view that span
// half of it, with the labels inside each.
struct Half {
  std::string row;  // the row's class
  Frame area;
  std::vector<Frame> labels;
};

std::vector<Half> conflictHalves(const std::vector<Frame>& frames) {
  std::vector<Half> halves;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].kind.rfind("Conflict", 0) != 0) continue;
    const int rowDepth = frames[i].depth;
    for (size_t j = i + 1; j < frames.size() && frames[j].depth > rowDepth; ++j) {
      if (frames[j].depth != rowDepth + 4 || frames[j].kind != "View") continue;
      Half half{frames[i].kind, frames[j], {}};
      for (size_t k = j + 1; k < frames.size() && frames[k].depth > frames[j].depth; ++k)
        if (frames[k].kind == "Label" && !frames[k].text.empty()) half.labels.push_back(frames[k]);
      halves.push_back(half);
    }
  }
  return halves;
}

// Each theme's run starts by choosing the theme (THEME) in the settings.
const char* const kChooseTheme = R"(tab MORE
tap Settings
tap Theme
tap THEME
back
)";

// Run on every theme: the signed-in home's screens. OUT is the theme's folder.
const char* const kSignedIn = R"(tap Synchronization
screenshot OUT/sync.png
tap #2
screenshot OUT/account.png
tap #2
screenshot OUT/sync-frequency.png
back
tap #3
screenshot OUT/conflict-resolving.png
back
back
tap Synchronize
sleep 3
wait 1
screenshot OUT/conflicts.png
tap #5
tap #7
screenshot OUT/conflicts-chosen.png
frames
back
back
tap Backup/Restore
screenshot OUT/backups.png
tap #2
screenshot OUT/backup-create.png
back
tap #3
screenshot OUT/backup-details.png
tap #2
screenshot OUT/backup-edit.png
where #3
where #4
back
tap Send by email
screenshot OUT/mail.png
alert Cancel
alert Delete Draft
back
back
)";

// Run on every theme: a new device's screens before it signs in.
const char* const kSignedOut = R"(tap Synchronization
screenshot OUT/signed-out.png
tap Sign in
screenshot OUT/sign-in.png
back
tap Sign up
type #4 ann.longer.name@example.com
screenshot OUT/sign-up.png
back
back
)";

class TourSyncTest : public ZentrelTest, public ::testing::WithParamInterface<TourCase> {
 protected:
  std::string env() const {
    return std::string("ZENTREL_SCREEN=") + GetParam().screen +
           " ZENTREL_SYNC_SERVER=" + server.baseAddress() + " ZENTREL_LAYOUT_FAULTS=" + faults();
  }
  std::string run(const std::string& home, const std::string& script) {
    ZentrelRun r = runZentrel(home, (GetParam().landscape ? "rotate\n" : "") + script + "quit\n",
                              "", env());
    EXPECT_EQ(r.status, 0) << r.out;
    // Every screen the tour meant to reach was reached: no command was refused on the way.
    EXPECT_EQ(r.out.find("\n? "), std::string::npos) << r.out;
    return r.out;
  }
  std::string tabs(const std::string& script) const {
    return replaced(script, "MORE", GetParam().fiveTabs() ? "5" : "4");
  }

  // A signed-in device with a type, an activity, an interval and a goal, each changed here and
  // on the server since they last agreed; the server's interval and goal, and the local
  // activity, are deleted.
  void makeConflicts(const std::string& home) {
    run(home, tabs("tap Continue\ntap Work\nalert Start\nwait 60\ntap btnStop\nalert Stop\n"
                   "tab MORE\ntap Goals\ntap #2\ntap Activity type\ntap Work\ntap Save\ntap Save\n"
                   "back\ntap Backup/Restore\ntap #2\ntap Save\nback\n"
                   "tap Synchronization\ntap Sign in\ntype #3 " + std::string(kEmail) +
                   "\ntype #5 " + kPassword + "\ntap #6\nsleep 2\n"));
    json state = server.state(kEmail);
    ASSERT_GE(state["revision"].get<int>(), 1) << state.dump();
    json type;
    for (auto& [guid, row] : state["activityTypes"].items())
      if (row["name"] == "Work") type = row;
    ASSERT_FALSE(type.is_null());
    ASSERT_EQ(state["activities"].size(), 1u);
    ASSERT_EQ(state["intervals"].size(), 1u);
    ASSERT_EQ(state["goals"].size(), 1u);
    json activity = state["activities"].begin().value(), interval = state["intervals"].begin().value(),
         goal = state["goals"].begin().value();
    type["name"] = "Office";
    activity["comment"] = "server note";
    activity["state"] = 2;
    interval["deleted"] = true;
    interval["finish"] = interval["finish"].get<int64_t>() + 60;
    goal["duration"] = 3600;
    goal["deleted"] = true;
    for (json* row : {&type, &activity, &interval, &goal}) row->erase("updateRevision");
    server.seed(kEmail, {{"activityTypes", {type}},
                         {"activities", {activity}},
                         {"intervals", {interval}},
                         {"goals", {goal}}});

    auto db = Database::open(home + "/group.com.quillmoss.zentrel2/database.sqlite");
    ASSERT_TRUE(db);
    auto upper = [](json guid) {
      std::string s = guid.get<std::string>();
      for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
      return s;
    };
    EXPECT_TRUE(db->executeUpdate("UPDATE categories SET name = 'Job', sync_status = 1 WHERE guid = ?",
                                  {upper(type["guid"])}));
    EXPECT_TRUE(db->executeUpdate(
        "UPDATE logs SET comment = 'my note', is_deleted = 1, sync_status = 1 WHERE guid = ?",
        {upper(activity["guid"])}));
    EXPECT_TRUE(db->executeUpdate(
        "UPDATE time_intervals SET start = start - 120, sync_status = 1 WHERE guid = ?",
        {upper(interval["guid"])}));
    EXPECT_TRUE(db->executeUpdate("UPDATE goals SET duration = 5400, sync_status = 1 WHERE guid = ?",
                                  {upper(goal["guid"])}));
  }

  std::string shots() const { return home() + "/shots"; }
  std::string faults() const { return home() + "/layout-faults.txt"; }
  SyncTestServer server;
};

TEST_P(TourSyncTest, SyncAndBackupScreensAreLaidOutAtEverySize) {
  const TourCase& tour = GetParam();
  server.addAccount(kEmail, kPassword);
  const std::string signedIn = home() + "/signed-in", fresh = home() + "/fresh";
  makeConflicts(signedIn);
  if (HasFatalFailure()) return;

  std::string inScript, outScript;
  for (const char* theme : tour.themes) {
    const std::string out = shots() + "/" + replaced(theme, " ", "-");
    fs::create_directories(out);
    const std::string choose = replaced(kChooseTheme, "THEME", theme);
    inScript += choose + replaced(kSignedIn, "OUT", out);
    outScript += choose + replaced(kSignedOut, "OUT", out);
  }
  const std::string conflicts = run(signedIn, tabs(inScript));

  // The rows read as a person sees them: each half named for its side, the chosen one ticked.
  ZentrelRun once{0, conflicts};
  const std::string chosen = once.after("tap #7");
  for (const char* row : {"Local: Job | Remote: Office [x]",
                          "Local: Job, Deleted, Stopped, my note [x] | Remote: Job, Paused, "
                          "server note",
                          "| Remote: Job, Deleted, ", "| Remote: Work:, Deleted, Job, 01:00 per"})
    EXPECT_NE(chosen.find(row), std::string::npos) << row << "\n" << chosen;

  // Every theme's frames: the badge closes its half on the name's line and covers no text (the
  // interval's end date included); every text stays inside its half.
  for (int n = 1; n <= int(tour.themes.size()); ++n) {
    const std::vector<Half> halves = conflictHalves(parseFrames(once.after("frames", n)));
    ASSERT_EQ(halves.size(), 8u) << once.after("frames", n);
    int badges = 0;
    for (const Half& half : halves) {
      for (const Frame& label : half.labels) {
        EXPECT_GE(label.x, half.area.x) << label.text;
        EXPECT_LE(label.maxX(), half.area.maxX() + 1) << label.text;  // frames are whole points
        if (label.text != "Deleted") continue;
        ++badges;
        EXPECT_NEAR(label.maxX(), half.area.maxX(), 1);
        for (const Frame& other : half.labels) {
          if (&other != &label) {
            EXPECT_FALSE(label.meets(other)) << "the badge covers " << other.text;
          }
        }
      }
    }
    EXPECT_EQ(badges, 3);

    // The tick of the chosen half (the type row's server half) stands out from the row in every
    // theme, the dark ones too.
    const std::string theme = tour.themes[size_t(n - 1)];
    Ref<ui::Image> shot = ui::Image::imageWithContentsOfFile(
        shots() + "/" + replaced(theme, " ", "-") + "/conflicts-chosen.png", 2);
    ASSERT_TRUE(shot) << theme;
    const auto typeRow = std::find_if(halves.begin(), halves.end(),
                                      [](const Half& h) { return h.row == "ConflictTypeCell"; });
    ASSERT_TRUE(typeRow != halves.end() && typeRow + 1 != halves.end());
    const Frame& typeRemote = (typeRow + 1)->area;
    const double tickX = typeRemote.x + (tour.pad() ? 20 : 15);
    EXPECT_GE(ui::LayoutCheck::strongestContrast(
                  *shot, ui::Rect(tickX - 8, typeRemote.y + 14, 16, 16)),
              3.0)
        << theme << ": the tick";
  }

  // A device that has not signed in: its screens, and the preview of its first sync.
  run(fresh, "tap Continue\n" + tabs(outScript));
  const std::string last = shots() + "/" + replaced(tour.themes.back(), " ", "-");
  const std::string preview =
      run(fresh, tabs("tab MORE\ntap Synchronization\ntap Sign in\ntype #3 " + std::string(kEmail) +
                      "\ntype #5 " + kPassword + "\ntap #6\nsleep 2\nscreenshot " + last +
                      "/preview.png\n"));
  EXPECT_NE(preview.find("Delete local and use remote"), std::string::npos) << preview;

  // The backup name's field follows its row: it stretches to near the row's right end, stays
  // inside the screen and sits on the row's middle, whatever the width and the row's height.
  const double width = tour.width;
  for (int n = 1; n <= int(tour.themes.size()); ++n) {
    std::istringstream row(once.after("where #3", n)), field(once.after("where #4", n));
    double rx = 0, ry = 0, rw = 0, rh = 0, x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(row >> rx >> ry >> rw >> rh) << once.after("where #3", n);
    ASSERT_TRUE(field >> x >> y >> w >> h) << once.after("where #4", n);
    const std::string theme = tour.themes[size_t(n - 1)];
    EXPECT_LE(x + w, width - 8) << theme;
    EXPECT_GE(x + w, width - 40) << theme;
    EXPECT_NEAR(y + h / 2, ry + rh / 2, 1) << theme;
  }

  // Nothing on these screens is drawn past an edge, cut, over another text or faint, but for
  // the faint pairs the themes fix themselves.
  EXPECT_EQ(layoutFaultReport(faults(), allowedLayoutFault), "");

  for (const char* theme : tour.themes)
    for (const char* shot : {"conflicts-chosen", "mail", "sign-up", "backup-edit"})
      EXPECT_TRUE(fs::exists(shots() + "/" + replaced(theme, " ", "-") + "/" + shot + ".png"))
          << theme << " " << shot;
}

INSTANTIATE_TEST_SUITE_P(SizesAndThemes, TourSyncTest,
                         ::testing::ValuesIn(tourMatrix({"White Red", "Old Default", "Black"})),
                         tourCaseName);

}  // namespace
