/*
 * Unpacks a zip archive in two passes over minizip's current-file cursor. unzipFileTo() first has
 * scan() check the whole directory of entries against the name, type and size rules, with nothing
 * written yet. It then walks the archive again in the same order, creating folders and files and
 * noting each in a Written record. A failure in the second pass goes through one lambda that rolls
 * that record back and sets the error. An archive must have been opened with unzipOpenFile()
 * first.
 */
#include "platform/zip/ZipArchive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

struct ZipArchive::Entry {
  std::string name;
  bool directory = false;
};

namespace {

Error zipError(long code, const std::string& description, const std::string& reason = "") {
  return Error{ZipArchive::kErrorDomain, code, description, reason};
}

// Drops empty and "." parts, so "a//./b/" gives "a" and "b". A ".." is kept, for isSafeEntryName()
// to find.
std::vector<std::string> components(const std::string& name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    std::string part = name.substr(start, slash - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = slash + 1;
  }
  return parts;
}

// Uses lstat, so a link that points to a directory does not count as one.
bool isRealDirectory(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// What was created while unpacking, so that a failure can take it back.
struct Written {
  std::vector<std::string> files;
  std::vector<std::string> dirs;
  void rollback() {
    // Files go first so that their folders are empty, then folders in reverse order of creation,
    // children before parents. rmdir leaves a folder that still holds something else.
    for (auto it = files.rbegin(); it != files.rend(); ++it) ::unlink(it->c_str());
    for (auto it = dirs.rbegin(); it != dirs.rend(); ++it) ::rmdir(it->c_str());
  }
};

// Creates the folders of `parts` below `root`, refusing anything on the way that is not a real
// folder (a link planted by an earlier entry or already there).
bool makeFolders(const std::string& root, const std::vector<std::string>& parts, std::size_t count,
                 Written* written, std::string* path) {
  *path = root;
  for (std::size_t i = 0; i < count; ++i) {
    *path += "/" + parts[i];
    struct stat st;
    if (::lstat(path->c_str(), &st) == 0) {
      // A folder that already exists is used but not recorded, so a rollback does not try to
      // remove it.
      if (!S_ISDIR(st.st_mode)) return false;
      continue;
    }
    if (::mkdir(path->c_str(), 0755) != 0) return false;
    written->dirs.push_back(*path);
  }
  return true;
}

}  // namespace

ZipArchive::~ZipArchive() { unzipCloseFile(); }

bool ZipArchive::unzipOpenFile(const std::string& path) {
  unzipCloseFile();
  file_ = unzOpen64(path.c_str());
  return file_ != nullptr;
}

bool ZipArchive::unzipCloseFile() {
  if (!file_) return false;
  int rc = unzClose(static_cast<unzFile>(file_));
  // Cleared even when closing reports an error, so the handle cannot be closed twice.
  file_ = nullptr;
  return rc == UNZ_OK;
}

bool ZipArchive::isSafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string::npos) return false;
  // A drive prefix ("C:") means an absolute path to the archive's maker.
  if (name.size() >= 2 && name[1] == ':') return false;
  // Refuses any "..", even in "a/../b", which would resolve inside the folder.
  for (const std::string& part : components(name))
    if (part == "..") return false;
  // Names such as "." or "./" have no parts left. Refusing them lets unzipFileTo() rely on at
  // least one part when it computes parts.size() - 1.
  return !components(name).empty();
}

bool ZipArchive::scan(std::vector<Entry>* entries, Error* error) {
  unzFile zf = static_cast<unzFile>(file_);
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zf, &global) != UNZ_OK)
    return setError(error, zipError(kReadFailed, "Could not read the archive"));
  // An early refusal by the declared count; the loop below counts the entries it really meets.
  if (global.number_entry > limits_.maxEntries)
    return setError(error, zipError(kTooManyEntries, "The archive holds too many entries"));

  std::uint64_t total = 0;
  int rc = unzGoToFirstFile(zf);
  while (rc == UNZ_OK) {
    if (entries->size() >= limits_.maxEntries)
      return setError(error, zipError(kTooManyEntries, "The archive holds too many entries"));
    unz_file_info64 info;
    char name[4096];
    // A name of 4096 bytes or more would not fit the buffer with its terminator, so it is refused,
    // not cut short.
    if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename >= sizeof name)
      return setError(error, zipError(kReadFailed, "Could not read the archive"));
    Entry entry;
    entry.name.assign(name, info.size_filename);
    // An embedded zero byte would end the path early in the system calls, so the name checked
    // would differ from the name used.
    if (entry.name.find('\0') != std::string::npos || !isSafeEntryName(entry.name))
      return setError(error, zipError(kUnsafeEntry, "Unsafe entry in the archive", entry.name));
    // Unix makers keep the file mode in the upper half of the external attributes.
    unsigned mode = static_cast<unsigned>(info.external_fa >> 16) & S_IFMT;
    // Mode 0 is let through, as an archive need not carry Unix modes.
    if (mode != 0 && mode != S_IFREG && mode != S_IFDIR)
      return setError(error,
                      zipError(kUnsafeEntry, "Link or special file in the archive", entry.name));
    // Bit 0 of the zip flags marks an encrypted entry.
    if (info.flag & 1)
      return setError(error, zipError(kUnsafeEntry, "Encrypted entry in the archive", entry.name));
    entry.directory = entry.name.back() == '/' || mode == S_IFDIR;
    // Sums the declared sizes only; unzipFileTo() counts again while inflating.
    total += info.uncompressed_size;
    if (total > limits_.maxTotalBytes)
      return setError(error, zipError(kTooLarge, "The archive is too large"));
    entries->push_back(std::move(entry));
    rc = unzGoToNextFile(zf);
  }
  // The walk must stop at the end of the list; another code means the directory could not be read
  // through.
  if (rc != UNZ_END_OF_LIST_OF_FILE)
    return setError(error, zipError(kReadFailed, "Could not read the archive"));
  return true;
}

bool ZipArchive::unzipFileTo(const std::string& folder, bool overwrite, Error* error) {
  // Cleared at the start and filled only on success, so a failed run leaves unzippedFiles() empty.
  unzipped_.clear();
  if (!file_) return setError(error, zipError(kNotOpen, "No archive is open"));
  // Trailing slashes go because lstat on "dir/" would follow a link named "dir". A lone "/" is
  // kept.
  std::string root = folder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (!isRealDirectory(root))
    return setError(error, zipError(kBadTarget, "The target folder does not exist", folder));

  std::vector<Entry> entries;
  if (!scan(&entries, error)) return false;

  unzFile zf = static_cast<unzFile>(file_);
  Written written;
  std::vector<std::string> files;
  std::uint64_t total = 0;
  std::vector<char> buffer(64 * 1024);
  auto fail = [&](long code, const std::string& description, const std::string& reason) {
    written.rollback();
    return setError(error, zipError(code, description, reason));
  };

  // The cursor must advance once per entry, folders included, to stay paired with the list from
  // scan().
  int rc = unzGoToFirstFile(zf);
  for (const Entry& entry : entries) {
    if (rc != UNZ_OK) return fail(kReadFailed, "Could not read the archive", entry.name);
    std::vector<std::string> parts = components(entry.name);
    std::string path;
    // "a/b/" needs two folders, while the file "a/b" needs one and keeps "b" as its file name.
    std::size_t folders = entry.directory ? parts.size() : parts.size() - 1;
    if (!makeFolders(root, parts, folders, &written, &path))
      return fail(kWriteFailed, "Could not create a folder", entry.name);
    if (!entry.directory) {
      path += "/" + parts.back();
      struct stat st;
      if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode) || !overwrite)
          return fail(kWriteFailed, "A file of that name exists", entry.name);
        ::unlink(path.c_str());  // a link is removed, never followed
      }
      if (unzOpenCurrentFile(zf) != UNZ_OK)
        return fail(kReadFailed, "Could not read the archive", entry.name);
      // O_EXCL makes the open fail if something has appeared at the path since the check above.
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd < 0) {
        unzCloseCurrentFile(zf);
        return fail(kWriteFailed, "Could not write a file", entry.name);
      }
      // Recorded before the first write, so a half-written file is removed as well.
      written.files.push_back(path);
      bool ok = true;
      // The default code, which also covers a negative read and a failed CRC check; the other
      // failures replace it.
      long code = kReadFailed;
      for (;;) {
        int n = unzReadCurrentFile(zf, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n == 0) break;
        if (n < 0) {
          ok = false;
          break;
        }
        total += static_cast<std::uint64_t>(n);
        // Runs over all entries together and is tested before writing, so bytes beyond the limit
        // do not reach the disk.
        if (total > limits_.maxTotalBytes) {
          ok = false;
          code = kTooLarge;
          break;
        }
        // write() may take only part of the buffer, so the loop goes on from the offset and
        // retries after a signal.
        for (int off = 0; off < n;) {
          ssize_t w = ::write(fd, buffer.data() + off, static_cast<std::size_t>(n - off));
          if (w < 0 && errno == EINTR) continue;
          if (w <= 0) {
            ok = false;
            code = kWriteFailed;
            break;
          }
          off += static_cast<int>(w);
        }
        if (!ok) break;
      }
      // Closing checks the CRC once the whole entry was read.
      int closed = unzCloseCurrentFile(zf);
      // A close error can report a delayed write failure. It does not replace the code of an
      // earlier failure.
      if (::close(fd) != 0 && ok) {
        ok = false;
        code = kWriteFailed;
      }
      if (ok && closed != UNZ_OK) ok = false;
      if (!ok) {
        if (code == kTooLarge) return fail(kTooLarge, "The archive is too large", entry.name);
        if (code == kWriteFailed) return fail(kWriteFailed, "Could not write a file", entry.name);
        return fail(kReadFailed, "Could not read the archive", entry.name);
      }
      files.push_back(entry.name);
    }
    rc = unzGoToNextFile(zf);
  }
  unzipped_ = std::move(files);
  return true;
}
