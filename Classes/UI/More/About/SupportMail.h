// The mail routine of the About and support screens: checks that the device can send mail,
// composes the sheet with the attachments (one MIME type for all of them, each with the file
// name at the same index) and shows the error of a failed mail when the sheet closes. Also
// reads the shared database for attaching or saving: always a consistent copy made through the
// database engine's online backup, never the live file's bytes. Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace ui {
class ViewController;
}

class SupportMail {
 public:
  static constexpr const char* kDatabaseFileName = "database.sqlite";
  static constexpr const char* kDatabaseMimeType = "application/x-sqlite3";

  // Without a mail account: an alert "Error" / "The device cannot send mail" / "OK" over `from`,
  // and nothing else.
  static void sendEmailTo(ui::ViewController& from, const std::string& to,
                          const std::string& subject, const std::string& message,
                          const std::vector<std::string>& attachments,
                          const std::vector<std::string>& fileNames, const std::string& mimeType);

  // The shared database of the app-group container.
  static std::string sharedDatabasePath();
  // The bytes of a consistent copy of the database at `path`; nothing (and *error) when there is
  // no database there or it cannot be copied.
  static std::optional<std::string> databaseCopyData(const std::string& path, Error* error);
  // Writes a consistent copy of the database at `path` into Documents as
  // "database-<seconds>.sqlite" (a further "-<n>" when that name is taken, so a copy never
  // replaces another). The new file's path, or nothing (and *error).
  static std::optional<std::string> saveDatabaseCopyToDocuments(const std::string& path,
                                                                Error* error);
};
