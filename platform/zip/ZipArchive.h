// Reading zip archives that arrive from outside (icon packs opened in the application).
//
// An archive is untrusted input, so unpacking is all or nothing: every entry is checked before
// anything is written, and an archive is refused whole when an entry name is absolute, holds a
// ".." component or a backslash, when an entry is a link or another special file, when it is
// encrypted, or when the archive holds more entries or more bytes than the limits allow. The
// byte limit is enforced on what is actually inflated, not on what the archive claims. Files are
// created without following links; when unpacking fails half way, what was written is removed.
//
// One object reads one archive at a time on one thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

class ZipArchive {
 public:
  static constexpr const char* kErrorDomain = "ZipArchiveErrorDomain";
  enum ErrorCode : long {
    kNotOpen = 1,
    kBadTarget = 2,
    kUnsafeEntry = 3,
    kTooManyEntries = 4,
    kTooLarge = 5,
    kReadFailed = 6,
    kWriteFailed = 7,
  };

  struct Limits {
    std::size_t maxEntries = 1000;
    std::uint64_t maxTotalBytes = 64ull << 20;  // inflated bytes of all entries together
  };

  ZipArchive() = default;
  explicit ZipArchive(Limits limits) : limits_(limits) {}
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Opens the archive file at `path`; false when it is not a zip archive (or cannot be read).
  bool unzipOpenFile(const std::string& path);
  // Unpacks every entry below `folder`, an existing directory, replacing files of the same
  // names. False (and *error) when the archive is refused or a file cannot be written; nothing
  // of this archive is left in the folder then.
  bool unzipFileTo(const std::string& folder, bool overwrite, Error* error = nullptr);
  bool unzipCloseFile();

  // The relative paths of the regular files the last successful unzipFileTo wrote, in archive
  // order.
  const std::vector<std::string>& unzippedFiles() const { return unzipped_; }

  // An entry name that stays inside the target folder: relative, "/"-separated, without "..".
  static bool isSafeEntryName(const std::string& name);

 private:
  struct Entry;
  bool scan(std::vector<Entry>* entries, Error* error);

  Limits limits_;
  void* file_ = nullptr;  // unzFile
  std::vector<std::string> unzipped_;
};
