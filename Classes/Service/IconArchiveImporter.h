// Custom icons received as a zip archive (a file opened in the application).
//
// The archive is unpacked into a fresh staging folder (entries that would leave it, links and
// oversized archives are refused whole, see ZipArchive), then only its own top-level "*.png"
// files move into the custom icon folder of the app group, which the icon picker and the
// extensions read. Each gets a new GUID name unless its name already is a GUID, and its "@2x"
// twin moves with it under the same new name. Everything else in the archive (folders, ".DS_Store",
// "__MACOSX", other files) is dropped with the staging folder. Files already in the custom icon
// folder are never visited.
//
// The caller clears the image service's cache afterwards (ImageManager::clearCache). Main thread.
#pragma once
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/zip/ZipArchive.h"

class IconArchiveImporter {
 public:
  enum class Result { NotAnArchive, Failed, Imported };

  // Whether the file is a zip archive at all.
  static bool isArchive(const std::string& path);
  // Unpacks the archive as custom icons. `names` receives the icon names that were added
  // (with ".png"), in archive order; *error tells why an archive was refused.
  static Result importArchive(const std::string& path, std::vector<std::string>* names = nullptr,
                              Error* error = nullptr, ZipArchive::Limits limits = {});
};
