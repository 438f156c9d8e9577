/*
 * Replaces files by way of a temporary file that carries the writer's process id in its name, and
 * later uses that id to find temporaries whose writer has died. replaceFile() makes the parent
 * folder, sweeps leftovers, writes, then renames. The sweep itself is
 * removeFilesOfGoneProcesses(), which leaves it to its caller to cut the id out of a name.
 * temporaryPath() and the matcher in removeLeftovers() must agree on the form name.pid.tmp, or
 * leftovers go unrecognised.
 */
#include "platform/foundation/FileWrite.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>

#include "platform/foundation/Log.h"

namespace filewrite {

namespace {

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // write() may take fewer bytes than offered: if 60 of 100 are taken, the next round offers the
    // remaining 40.
    done += static_cast<size_t>(n);
  }
  return true;
}

constexpr std::string_view kTemporarySuffix = ".tmp";

std::string temporaryPath(const std::string& path) {
  return path + "." + std::to_string(::getpid()) + std::string(kTemporarySuffix);
}

// Whether a process with this id runs (one owned by another user counts as running).
bool processRuns(long pid) {
  // Signal 0 delivers nothing and just tests for the process; ESRCH is the one failure that means
  // it is gone.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

void removeFilesOfGoneProcesses(
    const std::string& folder,
    const std::function<std::optional<std::string_view>(std::string_view name)>& idIn) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::optional<std::string_view> digits = idIn(name);
    if (!digits || digits->empty()) continue;
    long pid = 0;
    const auto [stop, error] = std::from_chars(digits->data(), digits->data() + digits->size(), pid);
    // The whole part must be a number: "12a" stops early and an id too large for a long gives an
    // error, so both files stay.
    if (error != std::errc() || stop != digits->data() + digits->size()) continue;
    if (pid <= 0 || pid == ::getpid() || processRuns(pid)) continue;
    std::error_code fileError;
    if (!it->is_regular_file(fileError)) continue;
    ZLOG_INFO("Removing {}, left by a process that was stopped while writing it", name);
    fs::remove(it->path(), fileError);
  }
}

void removeLeftovers(const std::string& path) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  {
    std::lock_guard lock(mutex);
    // The path is marked before the sweep, so a second thread returns at once instead of waiting
    // for it.
    if (!swept.insert(path).second) return;
  }
  const std::filesystem::path file(path);
  const std::string prefix = file.filename().string() + ".";
  removeFilesOfGoneProcesses(
      file.parent_path().empty() ? std::string(".") : file.parent_path().string(),
      [&](std::string_view name) -> std::optional<std::string_view> {
        if (name.size() <= prefix.size() + kTemporarySuffix.size() || !name.starts_with(prefix) ||
            !name.ends_with(kTemporarySuffix))
          return std::nullopt;
        // For "prefs.plist.412.tmp" the prefix takes 12 of 19 characters and the suffix 4, which
        // leaves "412".
        return name.substr(prefix.size(), name.size() - prefix.size() - kTemporarySuffix.size());
      });
}

bool replaceFile(const std::string& path, const std::string& text) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  removeLeftovers(path);
  const std::string temporary = temporaryPath(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = writeAll(fd, text);
  // close() can report a write error that came late, so its result counts before the rename.
  const bool closed = ::close(fd) == 0;
  if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

}  // namespace filewrite
