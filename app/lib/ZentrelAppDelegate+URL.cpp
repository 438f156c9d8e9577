// Everything handed to the application as a URL: the social kit's sign-in callback, files
// (backups and icon archives), the database export, widget buttons, "zentrel2://" commands and
// legacy backups carried inside a URL; and the restore question for a received backup.
#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "Classes/Model/LogCategory.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Model/User.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/Backup/BackupStore.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/IconArchiveImporter.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "Classes/Service/Utils.h"
#include "app/lib/ZentrelAppDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UUID.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ProgressOverlay.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCommandScheme = "zentrel2://";
constexpr const char* kWidgetPrefix = "zentrel:///widget?";
constexpr double kReferenceDateOffset = 978307200;  // 2001-01-01 in seconds since 1970

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && lower(text.substr(0, prefix.size())) == prefix;
}

// Form decoding of one part: "+" is a space, then percent escapes as UTF-8.
bool decodePart(std::string part, std::string* out) {
  std::replace(part.begin(), part.end(), '+', ' ');
  return Utils::removePercentEncoding(part, out);
}

// The decoded text for the log and the widget test; the raw text when it does not decode.
std::string decodedForDisplay(const std::string& raw) {
  std::string out;
  return decodePart(raw, &out) ? out : raw;
}

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard Base64 with "=" padding; line breaks are allowed, any other stray character refuses
// the whole text.
bool decodeBase64(const std::string& text, std::string* out) {
  std::string bytes;
  uint32_t buffer = 0;
  int bits = 0, padding = 0;
  size_t symbols = 0;
  for (char c : text) {
    if (c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++padding;
      ++symbols;
      continue;
    }
    int v = base64Value(c);
    if (v < 0 || padding > 0) return false;
    ++symbols;
    buffer = (buffer << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(char((buffer >> bits) & 0xFF));
    }
  }
  if (symbols == 0 || symbols % 4 != 0 || padding > 2) return false;
  *out = std::move(bytes);
  return true;
}

// Base64 with a CR LF after every 64 characters of output (none after the last line).
std::string encodeBase64Lines(const std::string& data) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string plain;
  size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    uint32_t n = (uint8_t(data[i]) << 16) | (uint8_t(data[i + 1]) << 8) | uint8_t(data[i + 2]);
    for (int s = 18; s >= 0; s -= 6) plain += kAlphabet[(n >> s) & 63];
  }
  if (size_t rest = data.size() - i; rest > 0) {
    uint32_t n = uint8_t(data[i]) << 16;
    if (rest == 2) n |= uint8_t(data[i + 1]) << 8;
    plain += kAlphabet[(n >> 18) & 63];
    plain += kAlphabet[(n >> 12) & 63];
    plain += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    plain += '=';
  }
  std::string lines;
  for (size_t at = 0; at < plain.size(); at += 64) {
    if (at > 0) lines += "\r\n";
    lines += plain.substr(at, 64);
  }
  return lines;
}

// A legacy backup is a property list with a list of activity types and never declares entities.
bool looksLikeLegacyBackup(const std::string& text) {
  if (text.find("<!ENTITY") != std::string::npos) return false;
  Value plist;
  return PropertyList::readXML(text, &plist) && plist.isDictionary() &&
         plist["Categories"].isArray();
}

// Whether `path`, links and ".." resolved, lies inside `folder`.
bool isInsideFolder(const std::string& path, const std::string& folder) {
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  auto f = file.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++f)
    if (f == file.end() || *f != *b) return false;
  return f != file.end();
}

int32_t minDurationSeconds(int setting) {
  switch (setting) {
    case ActivityMinDuration10Seconds:
      return 10;
    case ActivityMinDuration1Minute:
      return 60;
    case ActivityMinDuration5Minutes:
      return 300;
    default:
      return 0;
  }
}

}  // namespace

// --- The handler --------------------------------------------------------------------------------

bool ZentrelAppDelegate::openURL(ui::Application&, const std::string& url, const Value&) {
  if (bridge.handleSocialURL && bridge.handleSocialURL(url)) return true;

  if (startsWithNoCase(url, "file://")) {
    std::string path;
    if (!Utils::removePercentEncoding(url.substr(7), &path)) return true;
    return handleFileURL(path);
  }

  // A well-formed command always runs as a command; other links that name the maker's other
  // application get the export question.
  std::optional<std::map<std::string, std::string>> command = parseActionURL(url);
  bool isCommand = command && command->count("name") &&
                   (command->at("action") == "start" || command->at("action") == "stop" ||
                    command->at("action") == "pause");
  if (!isCommand && url.find("corvella") != std::string::npos) {
    std::weak_ptr<bool> alive = alive_;
    presentAlert(LocalizedString("Warning"), LocalizedString("Export data to corvella?"),
                 {LocalizedString("Cancel"), LocalizedString("Export")}, 0,
                 [this, alive](int index) {
                   if (auto a = alive.lock(); a && *a && index == 1) exportDatabase();
                 });
    return true;
  }

  std::string decoded = decodedForDisplay(url);
  ZLOG_INFO("Opening URL: {}", Utils::textForLog(decoded));

  if (startsWithNoCase(url, kWidgetPrefix)) {
    // The whole link is read lower-cased: its letter case carries no meaning (the activity's
    // GUID is upper-cased again below).
    std::map<std::string, std::string> query = Utils::parseUrlQueryToDictionary(lower(url));
    const std::string& type = query["type"];
    if ((type == "live_activity" || type == "running") && bridge.processClickWithAction)
      bridge.processClickWithAction(query["action"], upper(query["activity"]));
    return true;
  }

  if (isCommand) return executeCommand(*command);

  if (startsWithNoCase(url, kCommandScheme)) {
    if (size_t at = url.find("data="); at != std::string::npos)
      return handleLegacyPayload(url.substr(at + 5));
  }
  return true;  // e.g. "zentrel2://today": the application merely came to the front
}

std::optional<std::map<std::string, std::string>> ZentrelAppDelegate::parseActionURL(
    const std::string& text) {
  if (!startsWithNoCase(text, kCommandScheme)) return std::nullopt;
  std::string rest = text.substr(std::string(kCommandScheme).size());
  std::map<std::string, std::string> result;
  std::string part;

  size_t slash = rest.find('/');
  if (!decodePart(rest.substr(0, slash), &part)) return std::nullopt;
  result["action"] = lower(part);
  if (slash == std::string::npos) return result;
  rest = rest.substr(slash + 1);

  size_t question = rest.find('?');
  if (!decodePart(rest.substr(0, question), &part)) return std::nullopt;
  result["name"] = part;
  if (question == std::string::npos) return result;

  std::stringstream query(rest.substr(question + 1));
  std::string piece;
  while (std::getline(query, piece, '&')) {
    size_t eq = piece.find('=');
    std::string key, value;
    if (!decodePart(piece.substr(0, eq), &key)) return std::nullopt;
    key = lower(key);
    // The path decides what happens and to which type; the query only adds details.
    if (key.empty() || key == "action" || key == "name") continue;
    if (eq == std::string::npos) {
      result.erase(key);
      continue;
    }
    if (!decodePart(piece.substr(eq + 1), &value)) return std::nullopt;
    result[key] = value;
  }
  return result;
}

bool ZentrelAppDelegate::executeCommand(const std::map<std::string, std::string>& command) {
  UserService& users = UserService::sharedInstance();
  Ref<User> user = users.user();
  int32_t minDuration = minDurationSeconds(user->activityMinDuration);
  const std::string& action = command.at("action");
  const std::string& name = command.at("name");
  auto found = command.find("comment");
  std::string comment = found == command.end() ? "" : found->second;
  if (name.empty()) return true;

  Ref<LogCategory> type = CategoryService::sharedInstance().findByName(name);
  if (!type) {
    ZLOG_WARN("Cannot find category with name: {}", Utils::textForLog(name));
    return true;
  }
  LogService& logs = LogService::sharedInstance();

  if (action == "start") {
    const LogService::OnStart others =
        LogService::onStartRule(user->actionOnStartNewActivity, user->pauseEnabled);
    ZLOG_WARN("Starting for category: {}", Utils::textForLog(name));
    // The running ones stop or pause, and the new one starts with its comment, in one
    // transaction: an interruption leaves either all of it or none.
    Error error;
    if (!logs.startForCategory(type, user->userDeviceId, others, minDuration,
                               comment.empty() ? std::nullopt : std::optional(comment), &error))
      ZLOG_ERROR("Cannot start an activity of {}: {} {}", Utils::textForLog(name), error.description,
                 error.failureReason);
    return true;
  }

  std::vector<Ref<TimeLog>> matching;
  for (const auto& log : logs.currentActivities())
    if (log->categoryGuid() && type->guid && *log->categoryGuid() == *type->guid)
      matching.push_back(log);
  if (matching.empty()) {
    ZLOG_WARN("Cannot find category in running tasks: {}", Utils::textForLog(name));
    return true;
  }
  if (matching.size() > 1) return false;
  Ref<TimeLog> log = matching.front();
  if (!comment.empty()) log->comment = comment;
  if (action == "stop")
    logs.stop(log, 0);
  else
    logs.pause(log, 0);
  return true;
}

bool ZentrelAppDelegate::handleLegacyPayload(const std::string& raw) {
  // Taken from the raw text so that "+" stays a Base64 character; decoded strictly.
  std::string base64, text;
  if (!Utils::removePercentEncoding(raw, &base64) || !decodeBase64(base64, &text) ||
      !looksLikeLegacyBackup(text)) {
    ZLOG_WARN("The URL carries no readable backup");
    return true;
  }
  double ms = (Clock::now().timeIntervalSince1970() - kReferenceDateOffset) * 1000;
  char name[64];
  std::snprintf(name, sizeof name, "%.0f.%s", ms, BackupService::kLegacyExtension);
  std::string path = Home::tmp() + "/" + name;
  std::string partial = path + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::error_code ec;
      fs::remove(partial, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(partial, path, ec);
  if (ec) {
    fs::remove(partial, ec);
    return false;
  }
  temporaryFiles_.push_back(path);
  return handleFileURL(path);
}

bool ZentrelAppDelegate::handleFileURL(const std::string& received) {
  BackupService& backups = BackupService::sharedInstance();
  if (backups.isBackupURL(received)) {
    // Backups are restored from the Documents folder: a file from elsewhere is copied into its
    // "Inbox" first (as the system does for a file opened in the app), and removed after the
    // restore or the cancel. Only one file waits: a later one, taken or not, replaces it.
    if (receivedURL) forgetReceivedFile(*receivedURL);
    receivedURL.reset();
    receivedRefusal.reset();
    Error refusal;
    std::optional<std::string> path = received;
    if (!isInsideFolder(received, Home::documents()) && !isInsideFolder(received, Home::tmp())) {
      path = backups.copyIntoInbox(received, &refusal);
      if (path) temporaryFiles_.push_back(*path);
    } else if (!BackupService::isReadableBackupFile(received, &refusal)) {
      path.reset();
    }
    if (!path) {
      ZLOG_WARN("Received backup not taken: {} ({})", Utils::textForLog(received),
                refusal.failureReason);
      receivedRefusal = refusal;
    } else {
      receivedURL = *path;
    }
    return true;
  }
  // Only a regular file is read: opening a pipe or a device would block or never end.
  std::error_code ec;
  if (!fs::is_regular_file(received, ec)) {
    ZLOG_WARN("Not a regular file, not opened: {}", Utils::textForLog(received));
    return true;
  }
  const std::string& path = received;
  if (!IconArchiveImporter::isArchive(path)) return true;

  std::string fileName = lower(fs::path(path).filename().string());
  for (const IconPack& pack : ImageManager::sharedInstance().iconPacks()) {
    if (!pack.name.empty() && fileName.find(lower(pack.name)) != std::string::npos) {
      presentAlert("Warning", "'" + pack.name + "' " + LocalizedString("icon pack already exists"),
                   {LocalizedString("Ok")}, 0);
      return true;
    }
  }
  Error error;
  if (IconArchiveImporter::importArchive(path, nullptr, &error) !=
      IconArchiveImporter::Result::Imported)
    ZLOG_WARN("Icon archive not imported: {} {}", error.description, error.failureReason);
  ImageManager::sharedInstance().clearCache();
  return true;
}

void ZentrelAppDelegate::forgetReceivedFile(const std::string& path) {
  auto it = std::find(temporaryFiles_.begin(), temporaryFiles_.end(), path);
  if (it == temporaryFiles_.end()) return;
  std::error_code ec;
  fs::remove(path, ec);
  temporaryFiles_.erase(it);
}

void ZentrelAppDelegate::exportDatabase() {
  // A consistent snapshot through the database engine, even while an extension writes.
  std::string copy = Home::tmp() + "/export-" + UUID::UUIDString() + ".sqlite";
  Error error;
  if (!BackupStore::copyDatabase(UserService::dbPath(), copy, &error)) {
    ZLOG_ERROR("Export failed: {} {}", error.description, error.failureReason);
    return;
  }
  std::ifstream in(copy, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  in.close();
  std::error_code ec;
  fs::remove(copy, ec);
  std::string encoded;
  for (char c : encodeBase64Lines(bytes.str())) {
    if (c == '\r')
      encoded += "%0D";
    else if (c == '\n')
      encoded += "%0A";
    else
      encoded += c;
  }
  ui::Application::sharedApplication().openURL("corvella://db=" + encoded);
}

bool ZentrelAppDelegate::continueUserActivity() {
  ZLOG_DEBUG("");
  return true;
}

// --- The restore question -----------------------------------------------------------------------

void ZentrelAppDelegate::askAboutReceivedFile() {
  if (receivedRefusal) {
    Error refusal = *receivedRefusal;
    receivedRefusal.reset();  // told once
    presentError(refusal);
  } else if (receivedURL) {
    restoreBackupWithURL(*receivedURL);
  }
}

void ZentrelAppDelegate::restoreBackupWithURL(std::string url) {
  // Taken by value: the caller often passes receivedURL itself, which is cleared below.
  std::weak_ptr<bool> alive = alive_;
  receivedURL.reset();  // a cancelled question is not asked again
  presentAlert(
      LocalizedString("Warning"),
      LocalizedString(
          "Restore will delete old data and overwrites with backed up data. Are you sure?"),
      {LocalizedString("Cancel"), LocalizedString("Restore")}, 0, [this, alive, url](int index) {
        if (auto a = alive.lock(); !a || !*a) return;
        if (index != 1) {
          forgetReceivedFile(url);
          return;
        }
        ui::Application::sharedApplication().idleTimerDisabled = true;
        ui::ProgressOverlay::showWithStatus(LocalizedString("Restoring backup..."));
        DispatchQueue::global().async([this, alive, url] {
          Error error;
          bool ok = BackupService::sharedInstance().restore(url, &error);
          DispatchQueue::main().async([this, alive, url, ok, error] {
            if (auto a = alive.lock(); a && *a) finishRestore(url, ok, error);
          });
        });
      });
}

void ZentrelAppDelegate::finishRestore(const std::string& url, bool ok, const Error& error) {
  NotificationCenter::defaultCenter().post(kBackupRestoredNotification);
  ui::Application::sharedApplication().idleTimerDisabled = false;
  if (ok) {
    enableGroupsIfNecessary();
    presentAlert(LocalizedString("Restore complete"), LocalizedString("Restored successfully"),
                 {LocalizedString("Close")}, 0);
  } else {
    presentError(error);
  }
  ui::ProgressOverlay::dismiss();
  forgetReceivedFile(url);
}
