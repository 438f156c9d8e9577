/*
 * Keeps its state in the folder itself: a file's creation time lives in its name, written by
 * fileNameForDate and read back by dateFromFileName, so no index has to be kept in step.
 * createNewLogFile makes the file first and then calls deleteOldLogFiles, which takes the
 * newest-first list and removes what lies past the limit. Files whose names do not parse for this
 * program are not listed, hence not deleted.
 */
#include "platform/foundation/LogFileManager.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
// Names carry the creation time in UTC so that they sort in creation order in any zone.
constexpr const char* kExtension = ".log";
}  // namespace

LogFileManager::LogFileManager(std::string logsDirectory, int maximumNumberOfLogFiles,
                               std::string program)
    : directory_(std::move(logsDirectory)),
      maxFiles_(maximumNumberOfLogFiles),
      program_(std::move(program)) {}

std::string LogFileManager::fileNameForDate(Date date, const std::string& program) {
  const double t = date.timeIntervalSince1970();
  // Floor, not truncation, keeps the fraction non-negative before 1970: -0.25 becomes second -1
  // plus 750 ms.
  const double whole = std::floor(t);
  const int millis = std::min(999, static_cast<int>((t - whole) * 1000));
  std::time_t seconds = static_cast<std::time_t>(whole);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{} {:04}-{:02}-{:02}--{:02}-{:02}-{:02}-{:03}{}", program, utc.tm_year + 1900,
                     utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis,
                     kExtension);
}

std::optional<Date> LogFileManager::dateFromFileName(const std::string& name,
                                                     const std::string& program) {
  std::tm utc{};
  int millis = 0;
  char tail = 0;
  // The program's name is matched as it is (it may hold a "%"), then the time is read.
  const std::string prefix = program + " ";
  if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const char* stamp = name.c_str() + prefix.size();
  // Eight conversions are seven numbers and the character after them, which must be the dot of the
  // extension.
  if (std::sscanf(stamp, "%4d-%2d-%2d--%2d-%2d-%2d-%3d%c", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                  &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &millis, &tail) != 8 ||
      tail != '.' || !name.ends_with(kExtension)) {
    return std::nullopt;
  }
  // struct tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2; timegm then
  // reads the fields as UTC, matching gmtime_r above.
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  return Date(static_cast<double>(timegm(&utc)) + millis / 1000.0);
}

std::vector<LogFileInfo> LogFileManager::sortedLogFileInfos() const {
  std::vector<LogFileInfo> files;
  std::error_code ec;
  // With the error code overload a missing folder yields an empty list instead of an exception.
  for (const auto& entry : fs::directory_iterator(directory_, ec)) {
    std::string name = entry.path().filename().string();
    auto date = dateFromFileName(name, program_);
    if (!date || !entry.is_regular_file(ec)) continue;
    files.push_back(LogFileInfo{entry.path().string(), name, *date});
  }
  std::sort(files.begin(), files.end(), [](const LogFileInfo& a, const LogFileInfo& b) {
    return a.creationDate != b.creationDate ? a.creationDate > b.creationDate
                                            : a.fileName > b.fileName;
  });
  return files;
}

std::string LogFileManager::createNewLogFile(Date now) {
  std::error_code ec;
  fs::create_directories(directory_, ec);
  std::string name = fileNameForDate(now, program_);
  fs::path path = fs::path(directory_) / name;
  // Two files begun in the same millisecond: move the stamp on rather than share a file.
  for (int i = 1; fs::exists(path, ec) && i < 1000; ++i) {
    path = fs::path(directory_) /
           fileNameForDate(now.dateByAddingTimeInterval(i / 1000.0), program_);
  }
  // The temporary stream creates the file and closes it at once; a failure shows only in the
  // existence check that follows.
  std::ofstream(path, std::ios::app);
  if (!fs::exists(path, ec)) return "";
  deleteOldLogFiles();
  return path.string();
}

void LogFileManager::deleteOldLogFiles() {
  if (maxFiles_ <= 0) return;
  auto files = sortedLogFileInfos();
  std::error_code ec;
  // The list is newest first, so with a limit of 3 and 5 files, indexes 3 and 4, the two oldest,
  // go.
  for (size_t i = static_cast<size_t>(maxFiles_); i < files.size(); ++i) {
    fs::remove(files[i].filePath, ec);
  }
}
