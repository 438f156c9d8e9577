/*
 * Turns a zip archive into custom icons in two stages, so that a refused archive never reaches the
 * icon folder. The whole archive is first unpacked into a temporary folder, whose guard object
 * deletes it on every way out. The unpacked entries are then walked in archive order, and each
 * suitable PNG is moved across together with its retina twin. A failure in the first stage ends
 * the import, while a failed move only leaves that icon out.
 */
#include "Classes/Service/IconArchiveImporter.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "Classes/Model/GUID.h"
#include "Classes/Service/ImageManager.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Log.h"

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Ignores case in `s` only, so `what` has to be given in lower case.
bool contains(const std::string& s, const char* what) {
  return lower(s).find(what) != std::string::npos;
}

// Every "." becomes "@2x.": the name of an image's double-resolution twin.
std::string twinName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '.') out += "@2x";
    out += c;
  }
  return out;
}

// A rename, or a copy and a removal when the folders lie on different file systems.
bool moveFile(const fs::path& from, const fs::path& to) {
  // A rename replaces an existing target; the copy below is told to overwrite so that both ways
  // behave alike.
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) return false;
  ec.clear();
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  fs::remove(from, ec);
  return true;
}

// Deletes the folder and its content when the import returns. An empty path means there is nothing
// to delete, so it is set only once mkdtemp has succeeded.
struct StagingFolder {
  std::string path;
  ~StagingFolder() {
    if (path.empty()) return;
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

bool IconArchiveImporter::isArchive(const std::string& path) {
  ZipArchive zip;
  return zip.unzipOpenFile(path);
}

IconArchiveImporter::Result IconArchiveImporter::importArchive(const std::string& path,
                                                               std::vector<std::string>* names,
                                                               Error* error,
                                                               ZipArchive::Limits limits) {
  if (names) names->clear();
  ZipArchive zip(limits);
  if (!zip.unzipOpenFile(path)) return Result::NotAnArchive;

  StagingFolder staging;
  std::string tmpl = Home::tmp() + "/icon-import-XXXXXX";
  if (!::mkdtemp(tmpl.data())) {
    setError(error, Error{ZipArchive::kErrorDomain, ZipArchive::kBadTarget,
                          "Could not create a staging folder", ""});
    return Result::Failed;
  }
  staging.path = tmpl;
  if (!zip.unzipFileTo(staging.path, true, error)) {
    ZLOG_WARN("Icon archive refused: {}", error ? error->description : "");
    return Result::Failed;
  }

  std::string folder = ImageManager::sharedInstance().customImagesPath();
  std::error_code ec;
  if (!fs::is_directory(folder, ec) && !fs::create_directory(folder, ec)) {
    setError(error, Error{ZipArchive::kErrorDomain, ZipArchive::kBadTarget,
                          "Could not create the custom icon folder", folder});
    return Result::Failed;
  }

  // Only this archive's own files at its top level, never what the folder held before.
  std::set<std::string> unpacked;
  for (const std::string& entry : zip.unzippedFiles())
    if (entry.find('/') == std::string::npos) unpacked.insert(entry);

  for (const std::string& entry : zip.unzippedFiles()) {
    if (!unpacked.count(entry)) continue;
    // Twins are skipped because they travel with their base file; a twin without one is dropped.
    if (contains(entry, "macos") || contains(entry, "ds_store") || contains(entry, "@2x")) continue;
    std::string low = lower(entry);
    if (low.size() <= 4 || low.compare(low.size() - 4, 4, ".png") != 0) continue;
    fs::path from = fs::path(staging.path) / entry;
    if (!fs::is_regular_file(fs::symlink_status(from, ec))) continue;

    std::string name = ImageManager::isCustomIconGuid(entry) && entry.size() == 40
                           ? entry
                           : generateGUID() + ".png";
    if (!moveFile(from, fs::path(folder) / name)) continue;  // a failed move is left out
    std::string twin = twinName(entry);
    if (unpacked.count(twin))
      moveFile(fs::path(staging.path) / twin, fs::path(folder) / twinName(name));
    if (names) names->push_back(name);
  }
  return Result::Imported;
}
