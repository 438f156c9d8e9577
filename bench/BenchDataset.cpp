/*
 * Turns a file of JSON lines into a filled database that the benchmarks can measure against.
 * Reading comes first and touches nothing but memory; the build then points the process at the
 * given home, stores one type per distinct first tag, and writes all activities in one
 * transaction. Any failure leaves a text in error_, which is what ok() tests. The home root,
 * default time zone and pinned clock belong to the whole process, so a later load replaces those
 * of an earlier one.
 */
#include "bench/BenchDataset.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Classes/Model/GUID.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/TimeZone.h"
#include "platform/sqlite/DatabaseQueue.h"

namespace bench {
namespace {

// "20210101T071800Z" as Unix seconds; nullopt when malformed.
std::optional<int64_t> parseStamp(const std::string& s) {
  std::tm tm{};
  // The layout is fixed: date in positions 0 to 7, "T" at 8, time from 9 to 14, "Z" at 15.
  // "20210101T071800Z" gives year 121, month 0, day 1 and 07:18:00, which is 1609485480.
  if (s.size() != 16 || s[8] != 'T' || s[15] != 'Z') return std::nullopt;
  try {
    tm.tm_year = std::stoi(s.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(s.substr(4, 2)) - 1;
    tm.tm_mday = std::stoi(s.substr(6, 2));
    tm.tm_hour = std::stoi(s.substr(9, 2));
    tm.tm_min = std::stoi(s.substr(11, 2));
    tm.tm_sec = std::stoi(s.substr(13, 2));
  } catch (...) {
    return std::nullopt;
  }
  // timegm reads the fields as UTC; mktime would shift them by the machine's own zone.
  return static_cast<int64_t>(timegm(&tm));
}

}  // namespace

// Appends to out and does not clear it. On a malformed line, the intervals read before it remain
// there.
bool readIntervals(const std::string& path, std::vector<DatasetInterval>& out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::string line;
  size_t number = 0;
  while (std::getline(in, line)) {
    // Blank lines are counted before they are skipped, so the number in an error message matches
    // the line in the file.
    ++number;
    if (line.empty()) continue;
    // With exceptions turned off, bad JSON gives a discarded value that is not an object, so it
    // ends in the same error as a line without valid stamps.
    auto j = nlohmann::json::parse(line, nullptr, false);
    DatasetInterval i;
    std::optional<int64_t> start, end;
    if (j.is_object() && j.contains("start") && j.contains("end") && j["start"].is_string() &&
        j["end"].is_string()) {
      start = parseStamp(j["start"].get<std::string>());
      end = parseStamp(j["end"].get<std::string>());
    }
    if (!start || !end) {
      if (error) *error = path + ":" + std::to_string(number) + ": not an interval";
      return false;
    }
    i.start = *start;
    i.end = *end;
    if (j.contains("tags") && j["tags"].is_array())
      for (const auto& t : j["tags"])
        if (t.is_string()) i.tags.push_back(t.get<std::string>());
    if (j.contains("annotation") && j["annotation"].is_string())
      i.annotation = j["annotation"].get<std::string>();
    out.push_back(std::move(i));
  }
  return true;
}

BenchDataset& BenchDataset::shared() {
  // Runs once per process. A failed build is kept as well, so later calls return the same error
  // without trying again.
  static BenchDataset* dataset = [] {
    auto* d = new BenchDataset();
    const char* path = std::getenv("ZENTREL_BENCH_DATA");
    if (!path || !*path) {
      d->error_ = "set ZENTREL_BENCH_DATA to an intervals.jsonl file";
      return d;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "zentrel-bench-XXXXXX").string();
    // mkdtemp replaces the X characters inside the string itself, so tmpl holds the real folder
    // name afterwards.
    if (!mkdtemp(tmpl.data())) {
      d->error_ = "cannot make a temporary home";
      return d;
    }
    // An atexit handler cannot capture, so the path lives in a static. It is constructed before
    // the handler is registered and is therefore destroyed only after the handler has run.
    static std::string removeAtExit;
    removeAtExit = tmpl;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    d->build(path, tmpl);
    return d;
  }();
  return *dataset;
}

BenchDataset BenchDataset::loadInto(const std::string& path, const std::string& home) {
  BenchDataset d;
  std::error_code ec;
  std::filesystem::create_directories(home, ec);
  d.build(path, home);
  return d;
}

void BenchDataset::build(const std::string& path, const std::string& home) {
  std::vector<DatasetInterval> rows;
  if (!readIntervals(path, rows, &error_)) return;
  if (rows.empty()) {
    error_ = "no intervals in " + path;
    return;
  }
  home_ = home;
  // The root is set before the user service is first asked for its database here, so that the
  // database belongs to this home.
  Home::setRoot(home_);
  TimeZone::setDefaultTimeZone(TimeZone::UTC());

  Ref<DAO> dao = UserService::sharedInstance().dao();
  if (!dao || !dao->isReady()) {
    error_ = "database not ready";
    return;
  }
  UserService::sharedInstance().setup();

  // Types by name, then every activity in one transaction.
  int64_t first = rows.front().start, last = rows.front().end;
  for (const auto& r : rows) {
    first = std::min(first, r.start);
    last = std::max(last, r.end);
    const std::string name = r.tags.empty() ? "untagged" : r.tags.front();
    // Rows tagged "work, email" and "work" share the type "work"; only the first of them creates
    // it.
    if (types_.count(name)) continue;
    Ref<LogCategory> type = DAO::categoryWithName(name, 0x3366cc, "cat_1");
    if (!dao->saveCategory(type)) {
      error_ = "cannot store type " + name;
      return;
    }
    types_[name] = *type->guid;
  }
  bool stored = dao->dbQueue()->inTransaction([&](Database& db, bool& rollback) {
    for (const auto& r : rows) {
      auto log = std::make_shared<TimeLog>();
      log->guid = generateGUID();
      // The first loop has stored a type for every row by the same naming rule. The two must stay
      // alike, since a missing name would silently insert an empty GUID here.
      log->setCategoryGuid(types_[r.tags.empty() ? "untagged" : r.tags.front()]);
      log->comment = r.annotation;
      auto interval = std::make_shared<TimeInterval>();
      interval->range = DateRange::dateRangeFrom(Date(static_cast<double>(r.start)),
                                                 Date(static_cast<double>(r.end)));
      log->timeIntervals.push_back(interval);
      // Returning early skips the remaining rows; saveLog is given the rollback flag to end the
      // transaction.
      if (!dao->saveLog(log, db, rollback)) return;
    }
  });
  if (!stored) {
    error_ = "cannot store the activities";
    return;
  }
  // As the application opens a file that already holds its data.
  dao->dbQueue()->inDatabase([](Database& db) { db.sizeCachesForFile(); });
  // The rows were written through the DAO directly, so the services must drop whatever they cached
  // before the load.
  CategoryService::sharedInstance().cleanCache();
  LogService::sharedInstance().cleanCache();
  intervalCount_ = rows.size();
  firstStart_ = Date(static_cast<double>(first));
  lastEnd_ = Date(static_cast<double>(last));
  // One minute past the latest end: if that is 1609485480, the clock stands at 1609485540 and
  // every interval lies in the past.
  Clock::pin(lastEnd_.dateByAddingTimeInterval(60));
}

}  // namespace bench
