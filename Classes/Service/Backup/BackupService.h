// Backups of the user's data, all kept in the Documents folder:
//   - XML backups "<name>.znr2bkp": written from the current types and activities, listed,
//     described, renamed, deleted and restored;
//   - legacy property-list backups "<name>.znrbkp" of an earlier generation: described and
//     restored, never written;
//   - database copies "db-dd-MM-yy.sqlite" made before synchronising (the three newest stay);
//   - automatic backups "sqlautobackup-yyyy-MMM-dd.dbb" every User::automaticBackup days (the new
//     one and three earlier ones stay).
//
// A restore replaces every activity type, activity and interval in one transaction on the DAO's
// queue (goals and their links stay): either the whole backup is in the database afterwards or
// nothing changed and the error says why. Files from outside are read the safe way (size cap, no
// entities, no network) and names from outside never leave the Documents folder.
//
// A process-wide singleton holding only the DAO handed over by the composition root. No lock of
// its own: writing and restoring run on a queue the caller chooses (the database work is
// synchronous on the DAO's queue); "BackupRestoredNotification" is posted on the restoring
// thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Classes/Service/Backup/BackupInfo.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"

class DAO;
class Database;
class LogCategory;
class XMLDocument;
class XMLWriter;

class BackupService {
 public:
  static constexpr const char* kErrorDomain = "Backup";
  static constexpr long kErrorInvalidXml = 5;     // "Invalid xml": the file does not parse
  static constexpr long kErrorRestoreFailed = 6;  // "Restore failed": the reason says why
  static constexpr long kErrorInvalidName = 7;    // a file name that would leave the folder
  static constexpr long kErrorFile = 8;           // a file could not be read, moved or removed
  static constexpr long kErrorExists = 9;         // the target name is taken
  // Errors of the restore that the database refused (empty domain).
  static constexpr long kErrorCannotSave = 1;  // "Cannot save category" / "Cannot save time log"
  static constexpr long kErrorWrongXml = 0;    // "Wrong xml": the root is not <backup>

  static constexpr const char* kXmlExtension = "znr2bkp";
  static constexpr const char* kLegacyExtension = "znrbkp";
  static constexpr const char* kXmlMimeType = "application/x-znr2bkp";
  static constexpr const char* kAutoBackupExtension = "dbb";
  // Files above this size are not read (a backup of many years of data is a few MB).
  static constexpr size_t kMaxBackupFileSize = size_t{256} << 20;
  // Deepest nesting of groups a restore accepts.
  static constexpr int kMaxGroupDepth = 32;

  static BackupService& sharedInstance();

  // Keeps the DAO for all later backup and restore work, replacing any earlier one.
  void setDAO(Ref<DAO> dao);
  Ref<DAO> dao() const { return dao_; }

  // --- Files ---
  // YES when the text ends with "znr2bkp" or "znrbkp".
  bool isBackupURL(const std::string& url) const;
  std::string backupsDirectory() const;  // the Documents folder
  // Names ending with "znr2bkp" or "znrbkp", the last written first; absent when the folder
  // cannot be listed.
  std::optional<std::vector<std::string>> backups() const;
  std::optional<std::vector<std::string>> backupsInPath(const std::string& path) const;
  // Names ending with ".dbb", in the same order.
  std::optional<std::vector<std::string>> dbBackups() const;
  std::optional<std::vector<std::string>> dbBackupsInPath(const std::string& path) const;
  // The summary of a backup in the Documents folder; empty when the name is not a plain file
  // name, the file is missing, too large, does not parse or is no backup.
  Ref<BackupInfo> backupInfoFromFile(const std::string& fileName) const;
  // Gives the backup the name `name` + its extension. The same name in other letter case does
  // nothing and succeeds. Refuses names with "/", "\", "..", NUL or a leading "." and names
  // already taken. Updates info's fileName and filePath; posts "BackupUpdatedNotification".
  bool renameBackup(const Ref<BackupInfo>& info, const std::string& name, Error* error);
  // Removes the backup's file; posts "BackupUpdatedNotification".
  bool deleteBackup(const Ref<BackupInfo>& info, Error* error);
  // Writes `data` as the new XML backup "<name>.znr2bkp": into a temporary file first, then
  // moved into place without replacing an existing backup (kErrorExists). Name rules as for
  // renameBackup. Posts nothing (the backup editor does).
  bool saveXmlBackup(const std::string& name, const std::string& data, Error* error);

  // --- Writing ---
  // The finished XML backup of every type and activity; the caller takes data().
  Ref<XMLWriter> createXmlBackup2();

  // --- Restoring ---
  // A received backup file: a plain name in Documents, or a path (or "file://" URL) of a file
  // inside the Documents or temporary folder. "znrbkp" restores as a legacy backup, "znr2bkp"
  // as an XML backup; anything else fails.
  bool restore(const std::string& url, Error* error);
  bool restoreBackup(const std::string& path, Error* error);
  bool restoreBackupFromXMLDocument(const XMLDocument& document, Error* error);
  bool restoreOldBackupFromPath(const std::string& path, Error* error);

  // --- Backups handed over by other applications ---
  // "Documents/Inbox": where such a backup waits for the restore question.
  std::string inboxDirectory() const;
  // Whether a restore could read the file: a regular file (a pipe or a device would block) of
  // at most kMaxBackupFileSize bytes that opens; *error says why not.
  static bool isReadableBackupFile(const std::string& path, Error* error);
  // Reads a whole backup file of at most kMaxBackupFileSize bytes; *error says why not.
  static bool readBackupFile(const std::string& path, std::string* data, Error* error);
  // Copies a received backup into the inbox under its own name (numbered when taken): the copy's
  // path, or none and *error saying why (as a restore would say it).
  std::optional<std::string> copyIntoInbox(const std::string& path, Error* error) const;
  // Removes what the inbox holds: copies whose restore question was never answered.
  void clearInbox() const;

  // --- Database copies ---
  // Midnight of the newest copy's date; absent when there is none.
  std::optional<Date> dbFileLastUpdate() const;
  bool saveDBFileInDocuments(Error* error);
  void removeOldBackups();
  // Makes an automatic backup on a global queue when one is due, then prunes the older ones.
  void createAutoBackupIfNeeded();

  // A name from outside that stays a plain file name: not empty, no "/", "\", "..", NUL, and
  // not starting with ".".
  static bool isSafeFileName(const std::string& name);

 private:
  struct Totals {
    int64_t numberOfLogs = 0;
    int64_t timeLogged = 0;
  };
  // What one XML restore has handed out so far.
  struct RestoreState;
  // What a restore reads of a backup's elements (the element that each field comes from is
  // chosen as the restore always has): the types, each with its activities or its children.
  struct XmlItem;
  struct XmlLog;
  struct XmlInterval;
  class XmlItemReader;

  void writeXMLElementForCategoryOrGroup(const Ref<LogCategory>& item, Totals& extra,
                                         XMLWriter& writer, int depth);
  void writeInfoForCategoryOrGroup(const Ref<LogCategory>& item, XMLWriter& writer);
  void writeLogsElementForCategory(const Ref<LogCategory>& category, Totals& extra,
                                   XMLWriter& writer);

  // Whether the document is an XML backup this version reads (root and version).
  static bool isXmlBackup(const XMLDocument& document, Error* error);
  // Replaces the types and activities with `items` once `read` (called once, before anything
  // is kept) says they were read from an XML backup.
  bool restoreXmlItems(const std::function<bool(Error*)>& read, const std::vector<XmlItem>& items,
                       Error* error);
  Ref<LogCategory> categoryOrGroupFromXMLElement(const XmlItem& element,
                                                 const std::optional<std::string>& parentGiud);
  bool saveCategoryOrGroupFromXMLElement(const XmlItem& element,
                                         const std::optional<std::string>& parentGiud, Error* error,
                                         Database& db, bool& rollback, RestoreState& state,
                                         int depth);
  bool saveTimeLogsFromXMLElement(const XmlItem& element, const Ref<LogCategory>& category,
                                  Error* error, Database& db, bool& rollback, RestoreState& state);

  bool saveCategoryOrGroup(const Ref<LogCategory>& item, Database& db, bool& rollback, int depth);

  // Opens a backup file of at most kMaxBackupFileSize bytes; *size is its size.
  static bool openBackupFile(const std::string& path, std::ifstream* in, size_t* size,
                             Error* error);
  // The leading integer of the text as a C-style conversion reads it ("12ab" 12, "" 0); never
  // throws, saturates instead of overflowing.
  static int64_t integerValue(const std::string& text);
  static bool restoreFailed(Error* error, const std::string& reason);

  // Caches dropped and "BackupRestoredNotification" posted after a committed restore.
  void didRestore();
  std::string databasePath() const;

  Ref<DAO> dao_;
};
