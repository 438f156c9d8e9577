// Database copies before synchronising and automatic backups, both plain copies of the database
// file in the Documents folder, pruned by the dates in their names.

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Model/User.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/Backup/BackupStore.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/uikit/Application.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCopyPrefix = "db-";
constexpr const char* kCopySuffix = ".sqlite";
constexpr const char* kCopyDateFormat = "dd-MM-yy";
constexpr size_t kCopyNameLength = 18;  // "db-" + 8 + ".sqlite"
constexpr const char* kAutoPrefix = "sqlautobackup-";
constexpr const char* kAutoSuffix = ".dbb";
constexpr const char* kAutoDateFormat = "yyyy-MMM-dd";
constexpr size_t kCopiesKept = 3;  // newest database copies / earlier automatic backups kept
constexpr double kDay = 86400;

bool startsWith(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }
bool endsWith(const std::string& s, std::string_view p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// Names are written with a fixed English locale, so they read back whatever the device's
// language becomes.
std::string nameDate(Date date, const char* pattern) {
  DateFormatter formatter(pattern);
  formatter.setLocale(Locale::posixLocale());
  return formatter.stringFromDate(date);
}

// English first, then the device's locale (names written by earlier versions); absent when
// neither reads it.
std::optional<Date> parseNameDate(const std::string& text, const char* pattern) {
  DateFormatter english(pattern);
  english.setLocale(Locale::posixLocale());
  if (std::optional<Date> d = english.dateFromString(text)) return d;
  DateFormatter device(pattern);
  device.setLocale(Locale::currentLocale());
  return device.dateFromString(text);
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

// Dated names, newest first (equal dates by name, so the order is stable).
using Dated = std::vector<std::pair<Date, std::string>>;
void sortNewestFirst(Dated& dated) {
  std::sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
    if (a.first.timeIntervalSince1970() != b.first.timeIntervalSince1970())
      return a.first.timeIntervalSince1970() > b.first.timeIntervalSince1970();
    return a.second > b.second;
  });
}

// Database copies "db-dd-MM-yy.sqlite"; `exactLength` keeps only names of exactly that form.
Dated databaseCopies(const std::string& folder, bool exactLength) {
  Dated dated;
  for (const std::string& name : namesIn(folder)) {
    if (!startsWith(name, kCopyPrefix) || !endsWith(name, kCopySuffix)) continue;
    if (exactLength ? name.size() != kCopyNameLength : name.size() < 3 + 8) continue;
    if (std::optional<Date> d = parseNameDate(name.substr(3, 8), kCopyDateFormat))
      dated.emplace_back(*d, name);
  }
  sortNewestFirst(dated);
  return dated;
}

}  // namespace

std::optional<Date> BackupService::dbFileLastUpdate() const {
  Dated copies = databaseCopies(backupsDirectory(), false);
  if (copies.empty()) return std::nullopt;
  return copies.front().first;  // the newest copy, so that copies are made every few days only
}

bool BackupService::saveDBFileInDocuments(Error* error) {
  const std::string target = backupsDirectory() + "/" + kCopyPrefix +
                             nameDate(Clock::now(), kCopyDateFormat) + kCopySuffix;
  return BackupStore::copyDatabase(databasePath(), target, error);
}

void BackupService::removeOldBackups() {
  const std::string folder = backupsDirectory();
  Dated copies = databaseCopies(folder, true);
  for (size_t i = kCopiesKept; i < copies.size(); ++i) {
    std::error_code ec;
    fs::remove(folder + "/" + copies[i].second, ec);
    if (ec) ZLOG_ERROR("Could not remove database copy {}: {}", copies[i].second, ec.message());
  }
}

void BackupService::createAutoBackupIfNeeded() {
  const int days = UserService::sharedInstance().user()->automaticBackup;
  if (days <= 0) return;

  const std::string folder = backupsDirectory();
  Dated earlier;
  for (const std::string& name : dbBackups().value_or(std::vector<std::string>{})) {
    if (!startsWith(name, kAutoPrefix) || !endsWith(name, kAutoSuffix)) continue;
    const size_t dateLength =
        name.size() - std::string_view(kAutoPrefix).size() - std::string_view(kAutoSuffix).size();
    if (dateLength == 0) continue;
    // Names that do not read as a date are neither counted nor removed.
    if (std::optional<Date> d = parseNameDate(
            name.substr(std::string_view(kAutoPrefix).size(), dateLength), kAutoDateFormat))
      earlier.emplace_back(*d, name);
  }
  sortNewestFirst(earlier);
  const Date now = Clock::now();
  const bool due =
      earlier.empty() ||
      now.timeIntervalSince1970() - earlier.front().first.timeIntervalSince1970() > days * kDay;
  if (!due) return;

  ZLOG_INFO("Creating auto backup");
  const std::string targetName =
      std::string(kAutoPrefix) + nameDate(now, kAutoDateFormat) + kAutoSuffix;
  const std::string target = folder + "/" + targetName;
  const std::string source = databasePath();
  DispatchQueue::global().async([source, target, targetName, folder, earlier] {
    std::error_code ec;
    if (fs::exists(source, ec)) {
      Error error;
      if (BackupStore::copyDatabase(source, target, &error))
        ZLOG_INFO("Copied db file successfully");
      else
        ZLOG_ERROR("Error copying {} {}", error.description, error.failureReason);
    }
    for (size_t i = kCopiesKept; i < earlier.size(); ++i) {
      if (earlier[i].second == targetName) continue;
      ZLOG_INFO("Removing previous auto backup");
      const std::string path = folder + "/" + earlier[i].second;
      if (fs::exists(path, ec) && !fs::remove(path, ec))
        ZLOG_ERROR("Error removing old backukp file {}", ec.message());
    }
    DispatchQueue::main().async(
        [] { ui::Application::sharedApplication().idleTimerDisabled = false; });
  });
}
