// The summary of one backup file in the backups folder, read from the file each time the
// backup screens ask for it (BackupService::backupInfoFromFile). A plain value holder.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Date.h"

class BackupInfo {
 public:
  std::string fileName;               // name in the backups folder, with its extension
  std::string shortFileName;          // fileName without ".znr2bkp" / ".znrbkp"
  std::string filePath;               // backups folder + fileName
  Date createDate;                    // 1970-01-01 for XML backups (the writer writes no date)
  std::optional<int64_t> timeLogged;  // seconds; absent for legacy backups
  int64_t numberOfCategories = 0;     // top-level types and groups
  int64_t numberOfLogs = 0;           // activities
  bool oldFormat = false;             // a legacy property-list backup
};
