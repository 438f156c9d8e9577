#include "platform/foundation/UserDefaults.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileRead.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstances.h"

namespace {
std::mutex gRegistryMutex;
std::function<void(const Error&)> gObserver;

// Callers hold gRegistryMutex. Never destroyed, so that no exit-time order can break a late use.
std::map<std::string, Ref<UserDefaults>>& suites() {
  static auto* all = [] {
    // The reset forgets every suite and the observer, so a test that moves the home starts from
    // the files of the new home.
    SharedInstances::registerReset([] {
      std::lock_guard lock(gRegistryMutex);
      suites().clear();
      gObserver = nullptr;
    });
    return new std::map<std::string, Ref<UserDefaults>>();
  }();
  return *all;
}

void report(const Error& error) {
  // Never values: only the file and what went wrong.
  ZLOG_ERROR("{} ({})", error.description, error.failureReason);
  std::function<void(const Error&)> observer;
  {
    std::lock_guard lock(gRegistryMutex);
    observer = gObserver;
  }
  if (observer) observer(error);
}

bool validSuiteName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name[0] == '.') return false;
  for (unsigned char c : name)
    if (c == '/' || c < 0x20 || c == 0x7f) return false;
  return true;
}

// An exclusive advisory lock on the side file, held while the object lives.
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

std::string timestamp() {
  const auto secs = static_cast<time_t>(std::floor(Clock::now().timeIntervalSince1970()));
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The leading decimal number of a text, as the platform's string-to-number conversions read it.
double leadingNumber(const std::string& text) {
  const char* start = text.c_str();
  while (*start == ' ' || *start == '\t' || *start == '\n') ++start;
  char* end = nullptr;
  double d = std::strtod(start, &end);
  return end == start ? 0 : d;
}
}  // namespace

UserDefaults& UserDefaults::standardUserDefaults() { return *initWithSuiteName(""); }

Ref<UserDefaults> UserDefaults::initWithSuiteName(const std::string& suiteName) {
  const std::string name = suiteName.empty() ? kStandardSuiteName : suiteName;
  if (!validSuiteName(name)) return nullptr;
  std::lock_guard lock(gRegistryMutex);
  auto& all = suites();
  auto& slot = all[name];
  if (!slot)
    slot = std::make_shared<UserDefaults>(name, Home::preferences() + "/" + name + ".plist");
  return slot;
}

void UserDefaults::setErrorObserver(std::function<void(const Error&)> observer) {
  std::lock_guard lock(gRegistryMutex);
  suites();  // makes sure the reset is registered
  gObserver = std::move(observer);
}

UserDefaults::UserDefaults(std::string suiteName, std::string path)
    : suiteName_(std::move(suiteName)), path_(std::move(path)) {}

UserDefaults::~UserDefaults() {
  if (readFd_ >= 0) ::close(readFd_);
}

// --- reading ---

UserDefaults::Stamp UserDefaults::stampOf(const struct stat& st) {
  Stamp stamp;
  stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.size = st.st_size;
  stamp.inode = st.st_ino;
  stamp.device = st.st_dev;
  return stamp;
}

UserDefaults::ReadResult UserDefaults::readFileLocked(Value::Dictionary* out, Stamp* stamp,
                                                      bool holdingFileLock, int* kept) {
  out->clear();
  *stamp = Stamp();
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) return ReadResult::Read;  // no file yet: nothing stored
    if (err == EACCES || err == EPERM)
      return setAsideLocked(std::string("cannot open: ") + std::strerror(err), holdingFileLock);
    // Out of descriptors or memory: the file may be fine, so it stays where it is.
    report(Error::errorWithDomain(kErrorDomain, kReadError,
                                  "The preferences file " + path_ + " could not be opened",
                                  std::strerror(err)));
    return ReadResult::Failed;
  }
  struct stat st {};
  std::string text;
  const bool ok = ::fstat(fd, &st) == 0 && fileread::readAll(fd, &text, size_t(st.st_size));
  const int readErrno = errno;
  if (!ok || !kept) ::close(fd);
  if (!ok)
    return setAsideLocked(std::string("cannot read: ") + std::strerror(readErrno), holdingFileLock);
  Value root;
  Error error;
  if (!PropertyList::readXML(text, &root, &error) || !root.isDictionary()) {
    if (kept) ::close(fd);
    return setAsideLocked(
        error.failureReason.empty() ? "not a dictionary" : "cannot parse: " + error.failureReason,
        holdingFileLock);
  }
  *out = root.asDictionary();
  *stamp = stampOf(st);
  if (kept) *kept = fd;
  return ReadResult::Read;
}

UserDefaults::ReadResult UserDefaults::setAsideLocked(const std::string& reason,
                                                      bool holdingFileLock) {
  std::optional<FileLock> lock;
  if (!holdingFileLock) {
    lock.emplace(path_ + ".lock");
    // Another process may have set the file aside and written a good one meanwhile.
    Value root;
    std::string text;
    if (fileread::readFile(path_, &text)) {
      if (PropertyList::readXML(text, &root) && root.isDictionary()) return ReadResult::Failed;
    } else if (errno == ENOENT) {
      return ReadResult::Failed;  // read again on the next access
    }
  }
  std::string aside = path_ + ".corrupt-" + timestamp();
  for (int i = 2; ::access(aside.c_str(), F_OK) == 0; ++i)
    aside = path_ + ".corrupt-" + timestamp() + "-" + std::to_string(i);
  const bool moved = ::rename(path_.c_str(), aside.c_str()) == 0;
  report(Error::errorWithDomain(kErrorDomain, kCorruptFileError,
                                "The preferences file " + path_ +
                                    (moved ? " could not be used and was moved to " + aside
                                           : " could not be used nor moved aside"),
                                reason));
  return moved ? ReadResult::SetAside : ReadResult::Failed;
}

void UserDefaults::refreshLocked(bool force) {
  if (loaded_ && !force) {
    struct stat st {};
    Stamp now;
    if (::stat(path_.c_str(), &st) == 0) {
      now = stampOf(st);
    }
    if (now == stamp_) return;
  }
  Value::Dictionary disk;
  Stamp stamp;
  int fd = -1;
  // On a failed read the last known state stays, and the next access tries again.
  if (readFileLocked(&disk, &stamp, false, &fd) == ReadResult::Failed) return;
  if (readFd_ >= 0) ::close(readFd_);
  readFd_ = fd;
  // Changes not written yet stay on top of what the file says.
  for (const auto& [key, change] : pending_) {
    if (change)
      disk[key] = *change;
    else
      disk.erase(key);
  }
  stored_ = std::move(disk);
  stamp_ = stamp;
  loaded_ = true;
}

// --- writing ---

void UserDefaults::removeInterruptedWrites() {
  const auto slash = path_.rfind('/');
  if (slash == std::string::npos) return;
  const std::string folder = path_.substr(0, slash);
  const std::string prefix = path_.substr(slash + 1) + ".tmp-";
  std::lock_guard guard(mutex_);
  FileLock lock(path_ + ".lock");
  if (!lock.locked()) return;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    ZLOG_INFO("Removing an interrupted write of the preferences {}", suiteName_);
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

bool UserDefaults::flushLocked(bool durable) {
  if (pending_.empty() && !durable) return true;
  auto fail = [&](const std::string& what) {
    report(Error::errorWithDomain(kErrorDomain, kWriteError,
                                  "The preferences file " + path_ + " could not be written", what));
    return false;
  };
  if (pending_.empty()) {
    // Nothing to change: only make sure what this object wrote has reached the disk. A voice
    // command's start, which finds the flag it sets already set, then costs no flush of its own.
    if (unsynced_) syncFileLocked();
    return true;
  }
  FileLock lock(path_ + ".lock");
  if (!lock.locked()) return fail(std::string("cannot lock: ") + std::strerror(errno));

  // Start from what is on disk now, so that other processes' keys survive: the file as this
  // object last read or wrote it when it is still the same file (which holds the pending changes
  // applied already), else read again.
  Value::Dictionary merged;
  struct stat now {};
  if (loaded_ && ::stat(path_.c_str(), &now) == 0 && stampOf(now) == stamp_) {
    merged = stored_;
  } else {
    Stamp ignored;
    // A file that could neither be read nor set aside is never written over.
    if (readFileLocked(&merged, &ignored, true) == ReadResult::Failed)
      return fail("the current file cannot be read; the changes are kept for the next write");
  }
  for (const auto& [key, change] : pending_) {
    if (change)
      merged[key] = *change;
    else
      merged.erase(key);
  }
  Error error;
  const std::string xml = PropertyList::writeXML(Value(merged), &error);
  if (xml.empty()) return fail(error.failureReason);

  std::string tmp = path_ + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return fail(std::string("cannot create a temporary file: ") + std::strerror(errno));
  bool ok = writeAll(fd, xml) && (!durable || ::fsync(fd) == 0);
  const int writeErrno = errno;
  // The new file stays open as the file read, so that bringing it to the disk later does not
  // open it again.
  const int written = ok ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path_.c_str()) != 0) {
    const int err = ok ? errno : writeErrno;
    if (written >= 0) ::close(written);
    ::unlink(tmp.c_str());
    return fail(std::strerror(err));
  }
  if (durable) {
    int dir = ::open(Home::preferences().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  struct stat st {};
  stamp_ = ::stat(path_.c_str(), &st) == 0 ? stampOf(st) : Stamp();
  if (readFd_ >= 0) ::close(readFd_);  // the file read before was replaced
  readFd_ = written;
  stored_ = std::move(merged);
  pending_.clear();
  loaded_ = true;
  unsynced_ = !durable;
  return true;
}

void UserDefaults::syncFileLocked() {
  unsynced_ = false;
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return;
  if (readFd_ >= 0 && loaded_ && stampOf(st) == stamp_) {
    ::fsync(readFd_);
    return;
  }
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// --- public ---

const Value* UserDefaults::lookupLocked(const std::string& key) const {
  if (auto it = stored_.find(key); it != stored_.end()) return &it->second;
  if (auto it = registered_.find(key); it != registered_.end()) return &it->second;
  return nullptr;
}

Value UserDefaults::objectForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  refreshLocked(false);
  const Value* v = lookupLocked(key);
  return v ? *v : Value();
}

void UserDefaults::setObject(const Value& value, const std::string& key) {
  if (value.isNull()) return removeObjectForKey(key);
  if (!value.isPropertyList()) {
    report(Error::errorWithDomain(
        kErrorDomain, kWriteError,
        "The value for \"" + key + "\" in " + suiteName_ + " holds a null and was not stored",
        "not a property list"));
    return;
  }
  std::lock_guard lock(mutex_);
  refreshLocked(false);
  // Settings are saved wholesale; rewriting the file for an unchanged key only costs time.
  auto it = stored_.find(key);
  if (it != stored_.end() && it->second == value && !pending_.count(key)) return;
  stored_[key] = value;
  pending_[key] = value;
  flushLocked(false);
}

void UserDefaults::removeObjectForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  refreshLocked(false);
  if (!stored_.count(key) && !pending_.count(key)) return;
  stored_.erase(key);
  pending_[key] = std::nullopt;
  flushLocked(false);
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) {
  const Value v = objectForKey(key);
  switch (v.type()) {
    case Value::Type::String:
      return v.asString();
    case Value::Type::Bool:
    case Value::Type::Integer:
      return std::to_string(v.asInteger());
    case Value::Type::Real: {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", v.asReal());
      return std::string(buf);
    }
    default:
      return std::nullopt;
  }
}

int64_t UserDefaults::integerForKey(const std::string& key) {
  const Value v = objectForKey(key);
  if (v.isString()) return Value(leadingNumber(v.asString())).asInteger();
  return v.asInteger(0);
}

bool UserDefaults::boolForKey(const std::string& key) {
  const Value v = objectForKey(key);
  if (!v.isString()) return v.asBool(false);
  const std::string s = v.asString();
  size_t i = s.find_first_not_of(" \t\n");
  if (i == std::string::npos) return false;
  const char c = s[i];
  if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
  return leadingNumber(s) != 0;
}

double UserDefaults::doubleForKey(const std::string& key) {
  const Value v = objectForKey(key);
  if (v.isString()) return leadingNumber(v.asString());
  return v.asReal(0);
}

std::optional<Value::Array> UserDefaults::arrayForKey(const std::string& key) {
  const Value v = objectForKey(key);
  if (!v.isArray()) return std::nullopt;
  return v.asArray();
}

std::optional<Value::Dictionary> UserDefaults::dictionaryForKey(const std::string& key) {
  const Value v = objectForKey(key);
  if (!v.isDictionary()) return std::nullopt;
  return v.asDictionary();
}

void UserDefaults::registerDefaults(const Value::Dictionary& defaults) {
  std::lock_guard lock(mutex_);
  for (const auto& [key, value] : defaults) {
    if (value.isNull())
      registered_.erase(key);
    else
      registered_[key] = value;
  }
}

Value::Dictionary UserDefaults::dictionaryRepresentation() {
  std::lock_guard lock(mutex_);
  refreshLocked(false);
  Value::Dictionary all = registered_;
  for (const auto& [key, value] : stored_) all[key] = value;
  return all;
}

bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  const bool ok = flushLocked(true);
  // What other processes wrote is read again; a file still as this object read or wrote it is
  // not.
  refreshLocked(false);
  return ok;
}
