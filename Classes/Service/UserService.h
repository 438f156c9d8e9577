// Owns the settings object: builds it lazily from the standard defaults and the keychain, caches
// it, writes it back and mirrors what the extensions read into the app-group suite.
//
// Its construction is also the composition root of the data layer: it puts "database.sqlite" into
// the app-group container (copying a legacy per-user file once), creates the one DAO and hands
// it to the domain services. Its first use therefore comes before any use of those services.
//
// Main thread, except that sharedInstance() may be raced safely and user() may be read from the
// start-up's background work while the main thread does not save.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"

class DAO;
class User;
class Calendar;
class DateFormatter;

class UserService {
 public:
  static UserService& sharedInstance();

  // Applies the stored settings to the data layer and the formatters at start-up.
  void setup();

  // The cached settings object, built from storage on the first call after a drop.
  Ref<User> user();
  // Every preference to the standard defaults, the extensions' copies to the app-group suite;
  // drops the cache.
  void updateUser(const Ref<User>& user);
  // The account: name and password into the keychain, first and last name into the defaults.
  void saveUser(const Ref<User>& user);
  // Forgets the account (keychain item and names); drops the cache.
  void logout();

  // The history list's header of a day ("Today", "Yesterday" or the date).
  std::string formattedDay(const DateComponents& day);

  // "database.sqlite" in the app-group container, as a plain filesystem path.
  static std::string dbPath();
  // The legacy per-user database: Library/Application Support/<user>/database.sqlite.
  static std::string databasePathForUser(const std::string& user);
  static std::string databasePathForUser() { return databasePathForUser("default"); }

  Ref<DAO> dao() const { return dao_; }
  void setDao(Ref<DAO> dao) { dao_ = std::move(dao); }
  // Services outside the data core (sync, backup) take the database opened here through a
  // listener they add while the program starts, so a process that never uses them does not link
  // them. Listeners run in the order added, each time a user service opens its database.
  static void addDatabaseListener(std::function<void(const Ref<DAO>&)> listener);
  // The DAO's opening or migration failure, if any (also logged when it happened).
  const std::optional<Error>& databaseError() const { return databaseError_; }

  ~UserService();

 private:
  UserService();
  Ref<User> loadUser();

  std::mutex cacheMutex_;
  Ref<User> cached_;
  Ref<DAO> dao_;
  std::optional<Error> databaseError_;
  std::unique_ptr<DateFormatter> dayMonthFormatter_;
  std::unique_ptr<DateFormatter> dayMonthYearFormatter_;
  std::unique_ptr<Calendar> currentCalendar_;
};
