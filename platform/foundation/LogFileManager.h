// The rolling log files of one folder: names them, lists them newest first, and deletes the oldest
// beyond the limit. The file logger asks it for a new file when the current one is old enough;
// the About screen lists the files. Thread-safe (the folder is the only state).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"

struct LogFileInfo {
  std::string filePath;
  std::string fileName;
  Date creationDate;
};

class LogFileManager {
 public:
  // Files are named after the program that writes them: "<program> <UTC time>.log".
  LogFileManager(std::string logsDirectory, int maximumNumberOfLogFiles,
                 std::string program = kDefaultProgram);
  static constexpr const char* kDefaultProgram = "zentrel";

  const std::string& logsDirectory() const { return directory_; }
  int maximumNumberOfLogFiles() const { return maxFiles_; }

  // The log files of the folder, newest first.
  std::vector<LogFileInfo> sortedLogFileInfos() const;
  // Creates an empty file stamped `now`, then deletes the oldest files beyond the limit.
  // Returns the new file's path, or "" when the folder cannot be written.
  std::string createNewLogFile(Date now);
  void deleteOldLogFiles();

  // The file name for a file begun at `date`, and the reverse.
  static std::string fileNameForDate(Date date, const std::string& program = kDefaultProgram);
  static std::optional<Date> dateFromFileName(const std::string& name,
                                              const std::string& program = kDefaultProgram);

 private:
  std::string directory_;
  int maxFiles_;
  std::string program_;
};
