/*
 * Keeps secrets as a service-to-account dictionary in a property list and rewrites the whole file
 * for each change. Public calls pass a small function to modify() or inspect(), which load the
 * items, run it and, for modify(), store the result. gMutex serialises the threads of this process
 * and FileLock the writing processes; gMutex is taken first. Both stay held while the function
 * runs, so it must not call back into a member that locks. In memory mode the same functions work
 * on gMemory and no file is touched.
 */
#include "platform/foundation/Keychain.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/Value.h"

namespace {
// service -> account -> secret (data)
using Items = Value::Dictionary;

// Also guards gMemoryOnly and gMemory below.
std::mutex gMutex;  // one store operation at a time within the process
bool gMemoryOnly = false;
Items gMemory;

void registerResetOnce() {
  // The static's initialiser runs once even when several threads arrive together, so the reset is
  // registered a single time.
  static const bool registered = [] {
    SharedInstances::registerReset([] {
      std::lock_guard lock(gMutex);
      gMemoryOnly = false;
      gMemory.clear();
    });
    return true;
  }();
  (void)registered;
}

bool fail(Error* error, long code, const std::string& description) {
  return setError(error, Error::errorWithDomain(Keychain::kErrorDomain, code, description, ""));
}

// Wipes a buffer that held secrets before it is released.
void wipe(std::string& s) {
  // A plain memset just before the buffer is dropped could be optimised away; sodium_memzero is
  // not.
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

// An exclusive advisory lock on a side file, held while the object lives.
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    // O_NOFOLLOW refuses a link planted under the lock's name. The file is left in place
    // afterwards, since processes must lock the same file to exclude each other.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Blocks until the other holder lets go. A signal just repeats the wait; any other error
    // closes the descriptor, and locked() then answers false.
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
      }
    }
  }
  ~FileLock() {
    // Closing the descriptor releases the lock.
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Private to this user: of the expected kind, owned by us, nothing for group or others.
bool isPrivate(const struct stat& st, bool directory) {
  const bool kindOk = directory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
  // The mask 077 covers the group and other bits: mode 0600 leaves 0 and passes, 0640 leaves 040
  // and is refused.
  return kindOk && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

bool checkFolder(Error* error) {
  const std::string dir = Home::keychain();
  struct stat st {};
  // lstat describes a link itself rather than its target, so a linked folder fails the directory
  // test that follows.
  if (::lstat(dir.c_str(), &st) != 0)
    return fail(error, Keychain::kIOError, "The keychain folder cannot be opened");
  if (!isPrivate(st, true))
    return fail(error, Keychain::kInsecureStoreError,
                "The keychain folder " + dir + " is open to other users and was not used");
  return true;
}

// Checks both levels of the dictionary once at load, so that the functions run on the items can
// use asDictionary() and asData() without testing types.
bool validShape(const Value& root) {
  if (!root.isDictionary()) return false;
  for (const auto& [service, accounts] : root.asDictionary()) {
    if (!accounts.isDictionary()) return false;
    for (const auto& [account, secret] : accounts.asDictionary())
      if (!secret.isData()) return false;
  }
  return true;
}

// The caller holds the file lock.
void setAside() {
  const auto secs = static_cast<time_t>(std::floor(Clock::now().timeIntervalSince1970()));
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  // The stamp is in UTC, as in "keychain.plist.corrupt-20260302-090000". Once the file is moved,
  // the next read finds none and starts from an empty store.
  const std::string aside = Keychain::path() + ".corrupt-" + stamp;
  const bool moved = ::rename(Keychain::path().c_str(), aside.c_str()) == 0;
  if (moved)
    ZLOG_ERROR("The keychain store {} could not be read and was moved to {}", Keychain::path(),
               aside);
  else
    ZLOG_ERROR("The keychain store {} could not be read", Keychain::path());
}

// Reads the store; an absent file is an empty store. The caller holds gMutex, and the file lock
// when `locked` (a damaged store is only set aside under it).
bool readStore(Items* items, bool locked, Error* error) {
  items->clear();
  if (!checkFolder(error)) return false;
  const int fd = ::open(Keychain::path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    // ELOOP is what O_NOFOLLOW gives when the last part of the path is a link.
    if (errno == ELOOP)
      return fail(error, Keychain::kInsecureStoreError,
                  "The keychain store is a link and was not used");
    return fail(error, Keychain::kIOError, "The keychain store cannot be opened");
  }
  struct stat st {};
  // The check is made on the open descriptor, so it concerns the very file that is read below,
  // even if the name is given to another file meanwhile.
  if (::fstat(fd, &st) != 0 || !isPrivate(st, false)) {
    ::close(fd);
    return fail(
        error, Keychain::kInsecureStoreError,
        "The keychain store " + Keychain::path() + " is open to other users and was not read");
  }
  std::string text;
  char buf[8192];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  // The last chunk read may still hold secrets on the stack.
  sodium_memzero(buf, sizeof buf);
  ::close(fd);
  if (!ok) return fail(error, Keychain::kIOError, "The keychain store cannot be read");
  Value root;
  const bool parsed = PropertyList::readXML(text, &root) && validShape(root);
  wipe(text);
  if (!parsed) {
    // The caller's lock must not be taken again: flock treats a second open of the same file as
    // another holder, so the process would wait for itself.
    if (locked) {
      setAside();
    } else {
      FileLock lock(Home::keychain() + "/keychain.lock");
      setAside();
    }
    return fail(error, Keychain::kDecodeError,
                "The keychain store could not be read and was set aside");
  }
  *items = root.asDictionary();
  return true;
}

// The caller holds gMutex and the file lock.
bool writeStore(const Items& items, Error* error) {
  std::string xml = PropertyList::writeXML(Value(items));
  // Empty text counts as a failed conversion; storing it would replace the items with an empty
  // file.
  if (xml.empty()) return fail(error, Keychain::kIOError, "The keychain store cannot be written");
  // The temporary file sits in the same folder because rename() cannot cross file systems.
  // removeInterruptedWrites() looks for this name, so the two must change together.
  std::string tmp = Keychain::path() + ".tmp-XXXXXX";
  const int fd = ::mkstemp(tmp.data());  // made 0600
  if (fd < 0) {
    wipe(xml);
    return fail(error, Keychain::kIOError, "The keychain store cannot be written");
  }
  bool ok = ::fchmod(fd, 0600) == 0;
  for (size_t done = 0; ok && done < xml.size();) {
    const ssize_t n = ::write(fd, xml.data() + done, xml.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  wipe(xml);
  // The data reaches the disk before the rename; otherwise a power loss could leave the store's
  // name on an incomplete file.
  ok = ok && ::fsync(fd) == 0;
  // close() stands first so that it runs even after an earlier failure.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), Keychain::path().c_str()) != 0) {
    ::unlink(tmp.c_str());
    return fail(error, Keychain::kIOError, "The keychain store cannot be written");
  }
  // Syncing the folder makes the rename itself durable. Its result is ignored, because the new
  // store is already in place by then.
  const int dir = ::open(Home::keychain().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// Runs `change` on the current items and stores the result; `change` answers whether there is
// anything to write.
bool modify(const std::function<bool(Items&, Error*)>& change, Error* error) {
  registerResetOnce();
  std::lock_guard lock(gMutex);
  // In memory the change edits gMemory directly with nothing to undo it, so a change must fail
  // before it alters anything, as deletePasswordForService does.
  if (gMemoryOnly) return change(gMemory, error);
  if (!checkFolder(error)) return false;
  // Taken before the read and held past the rename; otherwise two processes could read the same
  // items and the later write would lose the earlier change.
  FileLock fileLock(Home::keychain() + "/keychain.lock");
  if (!fileLock.locked()) return fail(error, Keychain::kIOError, "The keychain cannot be locked");
  Items items;
  if (!readStore(&items, true, error)) return false;
  // When the change fails, the file is not rewritten.
  if (!change(items, error)) return false;
  return writeStore(items, error);
}

// Runs `look` on the current items without changing them.
bool inspect(const std::function<bool(const Items&, Error*)>& look, Error* error) {
  registerResetOnce();
  std::lock_guard lock(gMutex);
  if (gMemoryOnly) return look(gMemory, error);
  Items items;
  // No file lock is needed to read, since writers swap in a complete file by rename and a reader
  // sees either the old or the new one.
  if (!readStore(&items, false, error)) return false;
  return look(items, error);
}

bool ensureSodium() {
  // sodium_init() answers 0 the first time and 1 when it was already done, so just a negative
  // result is a failure. The answer is kept for later calls.
  static const bool ready = sodium_init() >= 0;
  return ready;
}
}  // namespace

std::string Keychain::path() { return Home::keychain() + "/keychain.plist"; }

void Keychain::removeInterruptedWrites() {
  registerResetOnce();
  std::lock_guard lock(gMutex);
  if (gMemoryOnly) return;
  const std::string folder = Home::keychain();
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  // Writers hold this lock from their temporary file to the rename, so what is left now is left
  // over from a write that never finished.
  FileLock fileLock(folder + "/keychain.lock");
  if (!fileLock.locked()) return;
  // Matches names such as "keychain.plist.tmp-a1B2c3"; the store, the lock file and stores set
  // aside as ".corrupt-" do not match.
  const std::string prefix = "keychain.plist.tmp-";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    ZLOG_INFO("Removing an interrupted keychain write");
    ::unlink(it->path().c_str());
  }
}

void Keychain::useMemoryStore(bool memoryOnly) {
  registerResetOnce();
  std::lock_guard lock(gMutex);
  gMemoryOnly = memoryOnly;
  // Cleared in both directions: switching modes copies nothing between memory and the file.
  gMemory.clear();
}

bool Keychain::setPassword(std::string_view password, const std::string& service,
                           const std::string& account, Error* error) {
  if (service.empty()) return fail(error, kParameterError, "A keychain item needs a service");
  return modify(
      [&](Items& items, Error*) {
        // The service's accounts are taken out, changed and put back, so its other accounts
        // survive: adding "ann" beside "bob" leaves both. A service seen for the first time is
        // created by items[service].
        Value::Dictionary accounts = items[service].asDictionary();
        accounts[account] = Value::data(password);
        items[service] = Value(std::move(accounts));
        return true;
      },
      error);
}

std::optional<std::string> Keychain::passwordForService(const std::string& service,
                                                        const std::string& account, Error* error) {
  std::optional<std::string> found;
  // The result of inspect() is not needed: found stays empty on any failure, and the error says
  // which one it was.
  inspect(
      [&](const Items& items, Error* err) {
        auto it = items.find(service);
        if (it == items.end() || !it->second.contains(account))
          return fail(err, kItemNotFoundError, "The keychain item was not found");
        const auto& bytes = it->second[account].asData();
        found.emplace(bytes.begin(), bytes.end());
        return true;
      },
      error);
  return found;
}

bool Keychain::deletePasswordForService(const std::string& service, const std::string& account,
                                        Error* error) {
  return modify(
      [&](Items& items, Error* err) {
        auto it = items.find(service);
        if (it == items.end() || !it->second.contains(account))
          return fail(err, kItemNotFoundError, "The keychain item was not found");
        Value::Dictionary accounts = it->second.asDictionary();
        accounts.erase(account);
        // A service goes with its last account, so deleting leaves no empty entries in the store.
        if (accounts.empty())
          items.erase(it);
        else
          it->second = Value(std::move(accounts));
        return true;
      },
      error);
}

std::vector<std::string> Keychain::accountsForService(const std::string& service, Error* error) {
  std::vector<std::string> accounts;
  inspect(
      [&](const Items& items, Error*) {
        // An unknown service gives an empty list without an error, unlike a password lookup; a
        // caller tells a failed read apart by the error.
        if (auto it = items.find(service); it != items.end())
          for (const auto& [account, secret] : it->second.asDictionary())
            accounts.push_back(account);
        return true;
      },
      error);
  return accounts;
}

std::string Keychain::hashPasscode(std::string_view passcode) {
  if (!ensureSodium()) return "";
  char hash[crypto_pwhash_STRBYTES];
  // The text written to hash carries its own random salt and cost settings, so nothing else has to
  // be stored. Hashing one passcode twice gives different texts, which is why entries are checked
  // with verifyPasscode() and not by comparing hashes.
  if (crypto_pwhash_str(hash, passcode.data(), passcode.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return "";
  return hash;
}

bool Keychain::verifyPasscode(std::string_view passcode, const std::string& hash) {
  // hashPasscode() returns "" on failure, and refusing it here means that a failed hash matches no
  // passcode.
  if (!ensureSodium() || hash.empty()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), passcode.data(), passcode.size()) == 0;
}
