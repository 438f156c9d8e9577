// Preferences by key, one suite per XML property-list file under Home::preferences(): the standard
// suite in "com.quillmoss.zentrel2.plist", any other suite in "<suite name>.plist" (the app-group
// suite "group.com.quillmoss.zentrel2" is shared by the application and its extensions).
//
// Every change is written at once: under an exclusive lock on "<file>.lock", the file is read
// again, only the keys this object changed are applied to it, and the result replaces the file
// through a temporary file and a rename. Two processes that change different keys therefore keep
// both changes. A read notices when another process replaced the file (modification time, size or
// file identity changed) and reads it again, so a process reads an unchanged file once;
// synchronize() writes what is pending, forces the file to disk (through the descriptor of the
// file as read, while it is in place) and reads what another process wrote since.
//
// A file that cannot be read or is not a property-list dictionary is never taken as empty and
// overwritten: it is renamed to "<file>.corrupt-<yyyyMMdd-HHmmss>" and the problem is reported
// (the error log and the error observer) before the suite continues without it.
//
// Dates are kept to the whole second on disk. Values registered with registerDefaults() answer
// for absent keys and are never written. One shared object per suite and process; all members are
// thread-safe.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/Value.h"

struct stat;

class UserDefaults {
 public:
  static constexpr const char* kStandardSuiteName = "com.quillmoss.zentrel2";
  static constexpr const char* kErrorDomain = "UserDefaults";
  static constexpr long kCorruptFileError = 1;
  static constexpr long kWriteError = 2;
  static constexpr long kReadError = 3;  // the file stays; the suite keeps its last known state

  static UserDefaults& standardUserDefaults();
  // The shared object of a suite; "" is the standard suite. Empty for a name that cannot be a
  // file name ("/", a leading ".", control characters).
  static Ref<UserDefaults> initWithSuiteName(const std::string& suiteName);
  // Receives every problem reported by any suite (corrupt file set aside, failed write), on the
  // thread that met it. Forgotten on SharedInstances reset.
  static void setErrorObserver(std::function<void(const Error&)> observer);

  const std::string& suiteName() const { return suiteName_; }
  const std::string& path() const { return path_; }

  // The stored value, else the registered one, else null.
  Value objectForKey(const std::string& key);
  // A null value removes the key. A value that holds a null inside cannot be stored: it is
  // reported and the key is left as it was.
  void setObject(const Value& value, const std::string& key);
  void removeObjectForKey(const std::string& key);
  void setBool(bool value, const std::string& key) { setObject(Value(value), key); }
  void setInteger(int64_t value, const std::string& key) { setObject(Value(value), key); }
  void setDouble(double value, const std::string& key) { setObject(Value(value), key); }

  // Typed reads convert as the platform does: numbers among themselves; a string gives its
  // leading number ("12abc" is 12), and "YES"/"true"/"y"/"t" or a non-zero leading number is
  // true for boolForKey. Anything else gives 0 / false / absent.
  std::optional<std::string> stringForKey(const std::string& key);  // strings, numbers as text
  int64_t integerForKey(const std::string& key);
  bool boolForKey(const std::string& key);
  double doubleForKey(const std::string& key);
  std::optional<Value::Array> arrayForKey(const std::string& key);
  std::optional<Value::Dictionary> dictionaryForKey(const std::string& key);

  // Values that answer for absent keys, merged over earlier registrations; never stored.
  void registerDefaults(const Value::Dictionary& defaults);
  // Registered values overlaid by stored ones.
  Value::Dictionary dictionaryRepresentation();
  // Writes any change that could not be written before, forces what this object wrote to disk and
  // reads what other processes wrote. A file this object has not changed is not forced again:
  // each writer brings its own writes to the disk. False when the file could not be written.
  bool synchronize();

  // Removes the temporary files that writes of this suite killed before their rename left
  // beside the file. Writers hold the suite's file lock from their temporary file to the rename,
  // so under that lock whatever is there belongs to no live writer.
  void removeInterruptedWrites();

  // Shared objects are made by initWithSuiteName; this is public for make_shared only.
  UserDefaults(std::string suiteName, std::string path);
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

 private:
  struct Stamp {
    int64_t mtimeNs = -1;
    int64_t size = -1;
    uint64_t inode = 0;
    uint64_t device = 0;
    bool operator==(const Stamp&) const = default;
  };

  enum class ReadResult { Read, SetAside, Failed };

  static Stamp stampOf(const struct stat& st);
  void refreshLocked(bool force);
  bool flushLocked(bool durable);
  // `kept`, when given, receives the descriptor of the file read (the caller closes it).
  ReadResult readFileLocked(Value::Dictionary* out, Stamp* stamp, bool holdingFileLock,
                            int* kept = nullptr);
  // Brings the file as it is now to the disk.
  void syncFileLocked();
  ReadResult setAsideLocked(const std::string& reason, bool holdingFileLock);
  const Value* lookupLocked(const std::string& key) const;

  const std::string suiteName_;
  const std::string path_;
  std::mutex mutex_;
  Value::Dictionary stored_;      // the file's content with this object's pending changes applied
  Value::Dictionary registered_;  // registerDefaults()
  // Keys changed here and not yet written; an empty optional is a removal.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  Stamp stamp_;
  // The file as last read (stamp_ while it is still in place), kept open to bring it to the
  // disk without opening it again; -1 when none.
  int readFd_ = -1;
  bool loaded_ = false;
  // This object replaced the file and has not yet brought it to the disk.
  bool unsynced_ = false;
};
