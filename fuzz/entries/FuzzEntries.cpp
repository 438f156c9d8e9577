/*
 * Feeds raw bytes to the code that reads backups, sync change sets, links and icon packs, and ends
 * the process when a refused input left a trace. The backup, link and icon entries make sure the
 * home exists, take a snapshot, hand over the input and compare. They share one home for the life
 * of the process, so what an accepted backup or link stored is still there for the next input,
 * while the icon folder is removed after each run. The sync entry works on change sets built in
 * memory and compares nothing.
 */
#include "fuzz/entries/FuzzEntries.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "Classes/Model/Goal.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/SyncSettings.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/IconArchiveImporter.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/Service/Sync/SyncChanges.h"
#include "Classes/Service/Sync/SyncMerger.h"
#include "Classes/Service/Sync/SyncResult.h"
#include "app/lib/ZentrelAppDelegate.h"
#include "fuzz/entries/FuzzHome.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/Application.h"

namespace fs = std::filesystem;

namespace fuzzentry {
namespace {

std::string text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Truncates because runs reuse the same file name, and a shorter input must not keep the tail of a
// longer one. The stream is closed on return, before a reader opens the path.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A restore of the bytes as a received backup with the given extension: listed, described and
// restored; a refusal must leave the database exactly as it was.
int restoreAs(const uint8_t* data, size_t size, const char* extension) {
  ensureHome();
  const std::string name = std::string("fuzz.") + extension;
  writeFile(Home::documents() + "/" + name, text(data, size));
  BackupService& backups = BackupService::sharedInstance();
  backups.backupInfoFromFile(name);
  // Taken after the description and right before the restore, so the comparison covers the restore
  // alone. An accepted restore may change the tables and is not compared.
  const std::string before = databaseDump();
  Error error;
  if (!backups.restore(name, &error)) expectDatabaseUnchanged(before, "backup");
  return 0;
}

Ref<LogCategory> type(const std::string& guid, const std::string& name) {
  auto c = std::make_shared<LogCategory>();
  c->guid = guid;
  c->name = name;
  c->imageGuid = "cat_1";
  return c;
}

}  // namespace

int xmlBackup(const uint8_t* data, size_t size) {
  return restoreAs(data, size, BackupService::kXmlExtension);
}

int legacyBackup(const uint8_t* data, size_t size) {
  return restoreAs(data, size, BackupService::kLegacyExtension);
}

int sync(const uint8_t* data, size_t size) {
  Error error;
  Ref<SyncChanges> server = SyncChanges::initWithDictionary(text(data, size), &error);
  // Input that does not parse as a change set ends here, as there is nothing to merge.
  if (!server) return 0;
  // Local changes that share GUIDs with the seeds' rows, of one kind and of another.
  SyncResult result;
  result.serverChanges = server;
  result.clientChanges->categories = {type("G", "Local"), type("A", "Mine")};
  auto log = std::make_shared<TimeLog>();
  log->guid = "L";
  log->setCategoryGuid(std::string("A"));
  result.clientChanges->logs = {log};
  auto interval = std::make_shared<TimeInterval>();
  interval->guid = "I";
  interval->logGuid = "L";
  interval->range = DateRange::dateRangeFrom(Date(1000), Date(2000));
  result.clientChanges->timeIntervals = {interval};
  auto goal = std::make_shared<Goal>();
  goal->guid = "GOAL";
  result.clientChanges->goals = {goal};
  for (int strategy : {int(ConflictResolveStrategyLocal), int(ConflictResolveStrategyRemote),
                       int(ConflictResolveStrategyManual)}) {
    // Copying the result copies only the pointer to the server changes, so each strategy gets its
    // own SyncChanges; otherwise the second merge would start from what the first one left.
    SyncResult copy = result;
    copy.serverChanges = std::make_shared<SyncChanges>(*server);  // the merge drops rows
    SyncMerger([strategy] { return strategy; }).merge(copy);
    // The return values are dropped; the calls are made to run this code over the merged rows.
    copy.typesToUpdateOnClientOnly();
    copy.logsToUpdateOnClientOnly();
    copy.intervalsToUpdateOnClientOnly();
    copy.goalsToUpdateOnClientOnly();
    copy.toJSON();
  }
  return 0;
}

int url(const uint8_t* data, size_t size) {
  static bool launched = false;
  ensureHome();
  ui::Application& app = ui::Application::sharedApplication();
  if (!launched) {
    auto delegate = std::make_shared<ZentrelAppDelegate>();
    delegate->installLoggers = false;
    delegate->bridge.processClickWithAction = [](const std::string&, const std::string&) {};
    app.delegate = delegate;
    app.launch();
    // Finishes the work queued by the launch before the first dump, or a late write could be
    // blamed on the link.
    app.runUntilIdle();
    launched = true;
  }
  std::string link = text(data, size);
  // Only commands change data; any other link at most queues a question. The scheme and the
  // command word are read without regard to case, as the application reads them.
  std::string head = link.substr(0, std::min<size_t>(link.size(), 16));
  for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool command = head.rfind("zentrel2://start", 0) == 0 ||
                       head.rfind("zentrel2://stop", 0) == 0 ||
                       head.rfind("zentrel2://pause", 0) == 0;
  const std::string before = databaseDump();
  app.receiveURL(link);
  // The link may queue work, so the loop has to run dry before the second dump.
  app.runUntilIdle();
  if (!command) expectDatabaseUnchanged(before, "link");
  return 0;
}

int iconPack(const uint8_t* data, size_t size) {
  ensureHome();
  // The archive is written before the first listing, so its own file is not taken for a change.
  const std::string archive = Home::tmp() + "/fuzz-pack.zip";
  writeFile(archive, text(data, size));
  const std::string folder =
      Home::appGroup() + "/" + std::string(ImageManager::kCustomImagesFolder);
  const std::string before = folderListing(Home::root());
  Error error;
  if (IconArchiveImporter::importArchive(archive, nullptr, &error) !=
      IconArchiveImporter::Result::Imported) {
    std::string after = folderListing(Home::root());
    if (after != before) {
      std::fprintf(stderr, "fuzz: a refused icon pack changed the home\n%s\n--\n%s", before.c_str(),
                   after.c_str());
      std::abort();
    }
  }
  // Whatever was imported stays inside the icon folder, as plain files.
  std::error_code ec;
  // The error_code forms end the walk on a failure instead of throwing. Directory links are not
  // followed, so a link shows up as an entry of its own.
  for (auto it = fs::recursive_directory_iterator(Home::root(), ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_symlink()) {
      std::fprintf(stderr, "fuzz: a link appeared: %s\n", it->path().c_str());
      std::abort();
    }
  }
  // The next input starts without the icons of this one.
  fs::remove_all(folder, ec);
  return 0;
}

const std::vector<Target>& targets() {
  static const std::vector<Target> all = {
      {"plist", propertyList}, {"strings", strings}, {"xmlbackup", xmlBackup},
      {"legacybackup", legacyBackup}, {"sync", sync}, {"url", url},
      {"iconpack", iconPack}};
  return all;
}

}  // namespace fuzzentry
