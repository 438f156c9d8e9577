/*
 * Manages backup files in the Documents folder on behalf of one process-wide service, from listing
 * and describing them to choosing how a received file is restored. Names given from outside pass
 * isSafeFileName before they are joined to that folder, and full paths given to restore are
 * resolved and checked for lying in an accepted folder. Files are put in place with
 * moveWithoutReplacing, so a name that is already taken ends in an error and not in an overwritten
 * backup. The shared state is the DAO, which a listener on the user service replaces whenever a
 * database is announced. Failures travel as a false or empty result, with the reason in the Error.
 */
#include "Classes/Service/Backup/BackupService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>

#include "Classes/Service/Backup/XMLDocument.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/GoalService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/Value.h"

namespace fs = std::filesystem;

namespace {

// The length test comes first because the subtraction is unsigned: a 3-byte text with a 7-byte
// suffix would otherwise wrap to a huge offset and make substr throw.
bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Folds ASCII letters only. The bytes of multi-byte UTF-8 characters fall outside the range and
// stay as they are, so names that differ in the case of an accented letter count as different.
std::string lowerCased(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Every occurrence of `what` removed.
std::string removingAll(std::string text, const std::string& what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
  return text;
}

// The description is a localization key and becomes the title; the system's text for the errno
// value becomes the reason. Callers return the result directly as their own failure.
bool fileError(Error* error, const std::string& description, int code) {
  return setError(error, Error{BackupService::kErrorDomain, BackupService::kErrorFile,
                               LocalizedString(description), std::strerror(code)});
}

bool invalidName(Error* error) {
  return setError(error,
                  Error{BackupService::kErrorDomain, BackupService::kErrorInvalidName,
                        LocalizedString("Invalid backup name"),
                        LocalizedString("A backup name cannot contain \"/\", \"\\\" or \"..\" "
                                        "and cannot begin with \".\"")});
}

// `title` says what was being done: "Could not create backup", "Could not rename backup".
bool nameTaken(Error* error, const char* title) {
  return setError(error, Error{BackupService::kErrorDomain, BackupService::kErrorExists,
                               LocalizedString(title),
                               LocalizedString("Backup with such name already exists")});
}

// Moves `from` to `to` unless `to` exists (also when it appears meanwhile).
int moveWithoutReplacing(const std::string& from, const std::string& to) {
  // The check for an existing target and the move are one atomic step in the kernel, which a
  // separate exists() test followed by a rename could not guarantee.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL and ENOSYS mean that the flag or the call is not supported here, so the fallback is
  // tried. Other codes, such as EEXIST for a taken name, are the real answer and go to the caller.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without the no-replace flag: a hard link fails on an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// An absent result means the folder could not be opened, while an empty list means nothing in it
// matched. The filter is a plain function pointer, so the lambdas passed in cannot capture
// anything.
std::optional<std::vector<std::string>> namesInPath(const std::string& path,
                                                    bool (*keep)(const std::string&)) {
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) return std::nullopt;
  // Newest first (by when each file was last written), then by name for files of one moment.
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    std::string name = it->path().filename().string();
    if (!keep(name)) continue;
    // A separate error code keeps one unreadable timestamp from failing the whole listing. Such a
    // file gets the smallest possible time and so ends up after the dated ones.
    std::error_code timeError;
    const fs::file_time_type written = it->last_write_time(timeError);
    found.emplace_back(timeError ? fs::file_time_type::min() : written, std::move(name));
  }
  // The name breaks ties, which gives a fixed order: files b and a written at the same moment come
  // out as a, b, and a file written later precedes both.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<std::string> names;
  names.reserve(found.size());
  for (auto& entry : found) names.push_back(std::move(entry.second));
  return names;
}

// Decodes in a single pass, so "%2541" becomes "%41" and not "A". A percent sign without two hex
// digits after it is kept literally, as in "50%", and "+" is not turned into a space.
std::string percentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // For "%41" at i = 0 the test is 2 < 3, so an escape at the very end still decodes. The casts
    // are needed because isxdigit is undefined for negative char values, and the digit checks keep
    // stoi from throwing.
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Whether `path` lies inside the folder `root` once links and ".." are resolved.
bool isInside(const fs::path& path, const std::string& root) {
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return false;
  // Compares whole path components and not a string prefix. With root /a/Docs, /a/Docs/x gives "x"
  // and is inside; /a/Docs2/x gives "../Docs2/x" and is not. The root itself gives "." and is
  // refused too.
  const fs::path rel = path.lexically_relative(base);
  return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

}  // namespace

namespace {
// Linked in only with the processes that use it; takes every database the user service opens.
[[maybe_unused]] const bool kFollowsUserDatabase = [] {
  // The singleton is looked up when the listener runs, not when it is registered, so static
  // initialisation does not create the service.
  UserService::addDatabaseListener([](const Ref<DAO>& dao) { BackupService::sharedInstance().setDAO(dao); });
  return true;
}();
}  // namespace

BackupService& BackupService::sharedInstance() {
  static BackupService* instance = [] {
    auto* made = new BackupService();
    // The reset assigns a fresh value to the same object, so references handed out earlier stay
    // valid, but the DAO is gone until setDAO is called again.
    SharedInstances::registerReset([made] { *made = BackupService(); });
    return made;
  }();
  return *instance;
}

void BackupService::setDAO(Ref<DAO> dao) { dao_ = std::move(dao); }

// Refuses ".." anywhere, so "a..b" fails as well. NUL is refused because the C file calls stop at
// it and would act on a shorter name than the one checked.
bool BackupService::isSafeFileName(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool BackupService::openBackupFile(const std::string& path, std::ifstream* in, size_t* size,
                                   Error* error) {
  std::error_code ec;
  const auto bytes = fs::file_size(path, ec);
  if (ec) return fileError(error, "Could not read backup", ec.value());
  // The size is checked before a buffer is allocated for the content. A file of exactly 268435456
  // bytes (256 MiB) still passes; one byte more is reported as a failed restore.
  if (bytes > kMaxBackupFileSize)
    return restoreFailed(error, LocalizedString("The file is too large to be a backup"));
  in->open(path, std::ios::binary);
  // A stream does not promise to set errno when opening fails, so EIO stands in when there is no
  // code.
  if (!*in) return fileError(error, "Could not read backup", errno ? errno : EIO);
  *size = static_cast<size_t>(bytes);
  return true;
}

bool BackupService::readBackupFile(const std::string& path, std::string* data, Error* error) {
  std::ifstream in;
  size_t size = 0;
  if (!openBackupFile(path, &in, &size, error)) return false;
  data->assign(size, '\0');
  in.read(data->data(), static_cast<std::streamsize>(size));
  // Cuts the buffer to the bytes really read, so a file that shrank after its size was taken
  // leaves no trailing NULs. Bytes appended in the meantime are not read.
  data->resize(static_cast<size_t>(in.gcount()));
  return true;
}

bool BackupService::isReadableBackupFile(const std::string& path, Error* error) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // The type is checked before anything is opened, since opening a pipe could wait for a writer.
  // status follows links, so a link is judged by its target.
  if (ec) return fileError(error, "Could not read backup", ec.value());
  if (fs::is_directory(status)) return fileError(error, "Could not read backup", EISDIR);
  if (!fs::is_regular_file(status))
    return setError(error, Error{kErrorDomain, kErrorFile, LocalizedString("Could not read backup"),
                                 LocalizedString("It is not a file")});
  std::ifstream in;
  size_t size = 0;
  return openBackupFile(path, &in, &size, error);
}

// --- Backups handed over by other applications ---

std::string BackupService::inboxDirectory() const { return backupsDirectory() + "/Inbox"; }

std::optional<std::string> BackupService::copyIntoInbox(const std::string& path,
                                                        Error* error) const {
  if (!isReadableBackupFile(path, error)) return std::nullopt;
  std::error_code ec;
  const fs::path inbox = inboxDirectory();
  // The error code is not looked at here: without the folder, copy_file below fails and reports
  // the reason.
  fs::create_directories(inbox, ec);
  const fs::path name = fs::path(path).filename();
  fs::path target = inbox / name;
  // Tries "a.znr2bkp", then "a-1.znr2bkp", "a-2.znr2bkp" and so on up to "-999". The bound keeps
  // the search finite.
  for (int n = 1; fs::exists(target, ec) && n < 1000; ++n)
    target = inbox / (name.stem().string() + "-" + std::to_string(n) + name.extension().string());
  // With no copy options an existing target is an error, so a name that is taken after the search,
  // or still taken at "-999", is not overwritten.
  if (!fs::copy_file(path, target, fs::copy_options::none, ec)) {
    fileError(error, "Could not read backup", ec.value());
    return std::nullopt;
  }
  return target.string();
}

void BackupService::clearInbox() const {
  std::error_code ec;
  // A missing inbox sets the error code and the loop does not start. Subfolders are left alone,
  // and a failed removal has its own error code, so the remaining files are still handled.
  for (fs::directory_iterator it(inboxDirectory(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code removeError;
    if (!it->is_regular_file(removeError)) continue;
    ZLOG_INFO("Removing a received backup that was never restored");
    fs::remove(it->path(), removeError);
  }
}

int64_t BackupService::integerValue(const std::string& text) {
  size_t i = 0;
  while (i < text.size() &&
         (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Tests for overflow before multiplying. With 922337203685477580 read so far, a next digit 7
    // still fits and gives the maximum, while 8 saturates; for a negative number that yields the
    // minimum, which is also the exact value of that text.
    if (value > (kMax - digit) / 10) return negative ? std::numeric_limits<int64_t>::min() : kMax;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

bool BackupService::restoreFailed(Error* error, const std::string& reason) {
  return setError(
      error, Error{kErrorDomain, kErrorRestoreFailed, LocalizedString("Restore failed"), reason});
}

std::string BackupService::databasePath() const {
  // Until a DAO has been handed over, the user service's path is used.
  return dao_ ? dao_->path() : UserService::dbPath();
}

// --- Listing and describing ---

bool BackupService::isBackupURL(const std::string& url) const {
  return endsWith(url, kXmlExtension) || endsWith(url, kLegacyExtension);
}

std::string BackupService::backupsDirectory() const { return Home::documents(); }

std::optional<std::vector<std::string>> BackupService::backups() const {
  return backupsInPath(backupsDirectory());
}

std::optional<std::vector<std::string>> BackupService::backupsInPath(
    const std::string& path) const {
  return namesInPath(path, [](const std::string& name) {
    return endsWith(name, kXmlExtension) || endsWith(name, kLegacyExtension);
  });
}

std::optional<std::vector<std::string>> BackupService::dbBackups() const {
  return dbBackupsInPath(backupsDirectory());
}

std::optional<std::vector<std::string>> BackupService::dbBackupsInPath(
    const std::string& path) const {
  return namesInPath(path, [](const std::string& name) { return endsWith(name, ".dbb"); });
}

Ref<BackupInfo> BackupService::backupInfoFromFile(const std::string& fileName) const {
  // The name is checked before the path is built, so a summary can only be asked for by a plain
  // name in Documents.
  if (!isSafeFileName(fileName)) return nullptr;
  const std::string path = backupsDirectory() + "/" + fileName;
  std::string data;
  if (!readBackupFile(path, &data, nullptr)) return nullptr;
  // Both formats are XML text, so one parse serves to find the root element. That element, and not
  // the file's extension, decides how the rest is read.
  Ref<XMLDocument> doc = XMLDocument::parse(data);
  if (!doc) return nullptr;
  XMLElement root = doc->rootElement();
  if (!root) return nullptr;

  auto info = std::make_shared<BackupInfo>();
  info->fileName = fileName;
  info->filePath = path;
  if (root.name() == "backup") {
    auto number = [&](const char* name) {
      return integerValue(root.firstChildElement(name).text());
    };
    info->numberOfCategories = static_cast<int32_t>(number("numberOfCategories"));
    info->numberOfLogs = static_cast<int32_t>(number("numberOfLogs"));
    info->timeLogged = number("timeLogged");
    info->createDate = Date(static_cast<double>(number("created")));
    info->shortFileName = removingAll(fileName, std::string(".") + kXmlExtension);
    return info;
  }
  if (root.name() == "plist") {
    Value plist;
    // The same bytes are read again by the property-list reader, which yields typed values such as
    // arrays and dates.
    if (!PropertyList::readXML(data, &plist) || !plist.isDictionary()) return nullptr;
    info->oldFormat = true;
    const Value& categories = plist["Categories"];
    const Value& logs = plist["Logs"];
    // Counts the entries of the top-level array; an entry that is absent or of another type counts
    // as 0.
    info->numberOfCategories = categories.isArray() ? static_cast<int64_t>(categories.size()) : 0;
    info->numberOfLogs = logs.isArray() ? static_cast<int64_t>(logs.size()) : 0;
    const Value& date = plist["Date"];
    info->createDate = date.isDate() ? date.asDate() : Date(static_cast<double>(date.asInteger(0)));
    info->shortFileName = removingAll(fileName, std::string(".") + kLegacyExtension);
    return info;
  }
  return nullptr;
}

// --- Rename, delete, save ---

bool BackupService::renameBackup(const Ref<BackupInfo>& info, const std::string& name,
                                 Error* error) {
  if (!info) return fileError(error, "Could not rename backup", ENOENT);
  // Comes before the name check and the move: renaming "Work" to "work" succeeds with the file
  // untouched, info unchanged and no notification posted.
  if (lowerCased(name) == lowerCased(info->shortFileName)) return true;
  // The extension follows the format, because restore picks the reader by it. A legacy file
  // renamed to "znr2bkp" would be handed to the XML restore.
  const std::string newFileName = name + "." + (info->oldFormat ? kLegacyExtension : kXmlExtension);
  if (!isSafeFileName(name) || !isSafeFileName(info->fileName)) return invalidName(error);
  const std::string from = backupsDirectory() + "/" + info->fileName;
  const std::string to = backupsDirectory() + "/" + newFileName;
  if (int code = moveWithoutReplacing(from, to)) {
    if (code == EEXIST) return nameTaken(error, "Could not rename backup");
    return fileError(error, "Could not rename backup", code);
  }
  // info changes only after the move has succeeded, so after a failure it still names the existing
  // file.
  info->fileName = newFileName;
  info->filePath = to;
  NotificationCenter::defaultCenter().post(kBackupUpdatedNotification);
  return true;
}

bool BackupService::deleteBackup(const Ref<BackupInfo>& info, Error* error) {
  if (!info) return fileError(error, "Could not delete backup", ENOENT);
  if (!isSafeFileName(info->fileName)) return invalidName(error);
  // The path is rebuilt from the checked file name and filePath is not used, so the removal stays
  // in the Documents folder.
  const std::string path = backupsDirectory() + "/" + info->fileName;
  if (::unlink(path.c_str()) != 0) return fileError(error, "Could not delete backup", errno);
  NotificationCenter::defaultCenter().post(kBackupUpdatedNotification);
  return true;
}

bool BackupService::saveXmlBackup(const std::string& name, const std::string& data, Error* error) {
  if (!isSafeFileName(name)) return invalidName(error);
  const std::string target = backupsDirectory() + "/" + name + "." + kXmlExtension;
  std::error_code ec;
  // An early answer that saves writing the data. A backup created after this point is caught by
  // the move at the end.
  if (fs::exists(target, ec)) return nameTaken(error, "Could not create backup");
  // The temporary file sits in the target's own folder because neither a rename nor a hard link
  // can cross file systems.
  std::string partial = backupsDirectory() + "/.backup-XXXXXX";
  const int fd = ::mkstemp(partial.data());
  if (fd < 0) return fileError(error, "Unknown error while creating file", errno);
  size_t written = 0;
  // write may accept only part of the data, so the loop continues from what was taken. An
  // interrupted call is repeated; any other failure leaves written short of the size, which the
  // next check detects.
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // Saves the error code now, before the calls below can change errno.
  const int writeError = written == data.size() ? 0 : (errno ? errno : EIO);
  // The data is flushed to disk before the file gets its final name, so a crash should not leave a
  // half-written backup under that name.
  const bool synced = writeError == 0 && ::fsync(fd) == 0;
  ::close(fd);
  if (writeError || !synced) {
    ::unlink(partial.c_str());
    return fileError(error, "Unknown error while creating file", writeError ? writeError : EIO);
  }
  ::chmod(partial.c_str(), 0644);
  if (int code = moveWithoutReplacing(partial, target)) {
    ::unlink(partial.c_str());
    if (code == EEXIST) return nameTaken(error, "Could not create backup");
    return fileError(error, "Unknown error while creating file", code);
  }
  return true;
}

// --- Restore entry point for received files ---

bool BackupService::restore(const std::string& url, Error* error) {
  std::string path = url;
  if (path.rfind("file://", 0) == 0) path = percentDecoded(path.substr(7));
  if (path.empty()) return invalidName(error);
  if (path.find('/') == std::string::npos) {
    if (!isSafeFileName(path)) return invalidName(error);
    path = backupsDirectory() + "/" + path;
  } else if (!fs::path(path).is_absolute()) {
    return invalidName(error);
  }
  // Links and ".." resolved, the file must still lie in Documents (received files) or in the
  // temporary folder (backups that arrived inside a link).
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(path, ec);
  if (ec || !(isInside(resolved, backupsDirectory()) || isInside(resolved, Home::tmp())))
    return restoreFailed(error,
                         LocalizedString("Backups are restored only from the Documents folder"));
  // From here on the resolved path is used, so the file opened is the one that was checked, and a
  // link's extension is that of its target.
  path = resolved.string();
  if (endsWith(path, kLegacyExtension)) return restoreOldBackupFromPath(path, error);
  if (endsWith(path, kXmlExtension)) return restoreBackup(path, error);
  return restoreFailed(error, LocalizedString("The file is not a backup"));
}

void BackupService::didRestore() {
  LogService::sharedInstance().cleanCache();
  CategoryService::sharedInstance().cleanCache();
  // Goals stay in the database, but their types may have changed under them.
  GoalService::sharedInstance().cleanCache();
  // The restore is this device's alone: the rows it removed stay the account's, and the next
  // synchronisation brings them back beside the restored ones.
  SyncService::sharedInstance().mergeWholeAccountAtNextSync();
  // Posted last, so that an observer reading data again finds the caches already dropped and the
  // merge already requested.
  NotificationCenter::defaultCenter().post(kBackupRestoredNotification);
}
