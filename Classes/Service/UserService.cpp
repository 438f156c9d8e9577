/*
 * Opens the database, hands it to the services that need it, and keeps the user's settings between
 * the stored defaults and a cached User. Construction brings an older database file to the shared
 * location, opens it and passes the DAO on. After that, user() loads the settings on first use,
 * and the saving methods write them out and drop the cache, so that the next user() reads what was
 * stored. Part of the settings is also copied to the app group's defaults. Listeners have to be
 * registered before the first sharedInstance call to receive its DAO.
 */
#include "Classes/Service/UserService.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/DateExtension.h"
#include "Classes/Model/ModelLookup.h"
#include "Classes/Model/NotifySettings.h"
#include "Classes/Model/SettingsKeys.h"
#include "Classes/Model/SyncSettings.h"
#include "Classes/Model/TwitterSettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/GoalService.h"
#include "Classes/Service/LogService.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace fs = std::filesystem;
namespace K = SettingsKeys;

namespace {

// The list is a function-local static, so it exists as soon as the first listener registers, even
// during static initialisation. It outlives a reset of the instance: the same listeners are called
// again with the next instance's DAO.
std::vector<std::function<void(const Ref<DAO>&)>>& databaseListeners() {
  static std::vector<std::function<void(const Ref<DAO>&)>> listeners;
  return listeners;
}

// How a preference is written back. Reads always take any number through the integer or
// boolean conversion.
enum class WriteAs { Int, Bool, NonZeroBool, IntZeroOne };

// One row ties a defaults key to a User member, and loadUser and updateUser both walk the rows, so
// a new row is loaded and saved without further code.
struct IntPreference {
  const char* key;
  int User::*field;
  std::optional<int> absent;  // the value an absent key loads as; empty: the init value stays
  WriteAs writeAs;
};

struct BoolPreference {
  const char* key;
  bool User::*field;
  std::optional<bool> absent;
  WriteAs writeAs;
};

// The plain integer preferences. cellTapStyle, dayFormat and timeFormat have load rules of
// their own and categoryOrder is limited on load; they are handled beside the table.
const IntPreference kIntPreferences[] = {
    {K::kActionOnStartNewActivity, &User::actionOnStartNewActivity, {}, WriteAs::Int},
    {K::kActivitySelectionStyle, &User::activitySelectionStyle, {}, WriteAs::Int},
    {K::kFirstDayOfWeek, &User::firstDayOfWeek, {}, WriteAs::Int},
    {K::kTimeIntervalEditField, &User::timeIntervalEditField, {}, WriteAs::Int},
    {K::kColorPickerType, &User::colorPickerType, 0, WriteAs::NonZeroBool},
    {K::kHistoryViewType, &User::historyViewType, 0, WriteAs::NonZeroBool},
    {K::kHistoryIntervalType, &User::historyIntervalType, 0, WriteAs::Int},
    {K::kTimerType, &User::timerType, 0, WriteAs::Int},
    {K::kActivityMinDuration, &User::activityMinDuration, {}, WriteAs::Int},
    {K::kTimePrecision, &User::timePrecision, 0, WriteAs::Int},
    {K::kThirdTab, &User::thirdTab, 0, WriteAs::Int},
    {K::kAutomaticBackup, &User::automaticBackup, 7, WriteAs::Int},
    {K::kHistoryShake, &User::historyShake, 1, WriteAs::Int},
    {K::kDurationFormat, &User::durationFormat, {}, WriteAs::Int},
    {K::kCsvDurationFormat, &User::csvDurationFormat, 0, WriteAs::Int},
    {K::kReportInterval, &User::reportInterval, {}, WriteAs::Int},
    {K::kBarChartPlotType, &User::barChartPlotType, 0, WriteAs::Int},
    {K::kBarChartPlotPeriod, &User::barChartPlotPeriod, 0, WriteAs::Int},
    {K::kBarChartMaxHour, &User::barChartMaxHour, 24, WriteAs::Int},
};

// The copies for the app group are not driven by this table. They are listed by hand in loadUser
// and updateUser, so a preference needed there has to be added in those places too.
const BoolPreference kBoolPreferences[] = {
    {K::kRunBefore, &User::runBefore, {}, WriteAs::Bool},
    {K::kLockActivitiesScreen, &User::lockActivitiesScreen, {}, WriteAs::Bool},
    {K::kShowLegendInTheSameView, &User::showLegendInTheSameView, {}, WriteAs::Bool},
    {K::kShowUntrackedTime, &User::showUntrackedTime, {}, WriteAs::Bool},
    {K::kShowOtherStatistics, &User::showOtherStatistics, {}, WriteAs::Bool},
    {K::kCalendarViewShouldScaleToFit,
     &User::calendarViewShouldScaleToFit,
     {},
     WriteAs::IntZeroOne},
    {K::kPieChartShowGroups, &User::pieChartShowGroups, true, WriteAs::Bool},
    {K::kActivityTabShowGroups, &User::activityTabShowGroups, true, WriteAs::Bool},
    {K::kPauseEnabled, &User::pauseEnabled, {}, WriteAs::Bool},
    {K::kGroupsEnabled, &User::groupsEnabled, {}, WriteAs::Bool},
    {K::kFullPath, &User::fullPath, {}, WriteAs::Bool},
    {K::kSyncEnabled, &User::syncEnabled, {}, WriteAs::Bool},
    {K::kWarnOnStartStopActivity, &User::warnOnStartStopActivity, {}, WriteAs::Bool},
    {K::kWarnOnHistoryRemove, &User::warnOnHistoryRemove, {}, WriteAs::Bool},
    {K::kShowYear, &User::showYear, {}, WriteAs::Bool},
    {K::kShowGroupPath, &User::showGroupPath, {}, WriteAs::Bool},
    {K::kGoalInfoOnActivitiesTab, &User::goalInfoOnActivitiesTab, true, WriteAs::Bool},
};

// A stored number; a missing key and a value of another kind (a string in place of a number,
// say) both count as absent, so a damaged key falls back to its default alone.
std::optional<int64_t> storedNumber(UserDefaults& d, const char* key) {
  Value v = d.objectForKey(key);
  if (!v.isNumber()) return std::nullopt;
  return v.asInteger();
}
std::optional<bool> storedBool(UserDefaults& d, const char* key) {
  Value v = d.objectForKey(key);
  if (!v.isNumber()) return std::nullopt;
  return v.asBool();
}
std::optional<std::string> storedString(UserDefaults& d, const char* key) {
  Value v = d.objectForKey(key);
  if (!v.isString()) return std::nullopt;
  return v.asString();
}

// A value of 5 is written as 5 for Int, true for Bool and NonZeroBool, and 1 for IntZeroOne. Under
// the last three, nothing but zero or non-zero survives a save and reload.
Value written(int value, WriteAs as) {
  switch (as) {
    case WriteAs::Bool:
    case WriteAs::NonZeroBool:
      return Value(value != 0);
    case WriteAs::IntZeroOne:
      return Value(value != 0 ? 1 : 0);
    case WriteAs::Int:
      break;
  }
  return Value(value);
}

// Removing the key makes an absent value load as absent; otherwise the previous text would come
// back.
void setOrRemove(UserDefaults& d, const std::optional<std::string>& value, const char* key) {
  if (value) {
    d.setObject(Value(*value), key);
  } else {
    d.removeObjectForKey(key);
  }
}

// A stored "categoryOrderStyle" of 3 or more names no order and reads as manual.
int clampedCategoryOrder(int64_t stored) {
  // The comparison is made on the 64-bit value before narrowing, so a large number such as 2^32+1
  // becomes manual and not 1.
  return stored >= 3 ? CategoryOrderStyleManual : static_cast<int>(stored);
}

// The short date style decides the day format of a new home: month first gives "MMM dd", day
// first "dd MMM".
int dayFormatFromLocale() {
  // 10 November 2012 is chosen so that month and day are both two digits and neither occurs in the
  // year, whether written 12 or 2012.
  Date probe = DateExtension::dateFromComponents(DateComponents::ymd(2012, 11, 10));
  std::string text = DateFormatter::localizedStringFromDate(probe, DateFormatterStyle::Short,
                                                            DateFormatterStyle::None);
  size_t month = text.find("11");
  size_t day = text.find("10");
  // "11/10/12" has the month at 0 and the day at 3, giving "MMM dd"; "10.11.12" has them at 3 and
  // 0, giving "dd MMM". If neither number is found, both positions are npos and day first is the
  // result.
  return month < day ? DayFormatMMMDD : DayFormatDDMMM;
}

// The day-header patterns are looked up by their English form; a translation may use the
// week-based year "YYYY", which shows the wrong year around New Year, so the calendar year is
// used instead.
std::string dayHeaderPattern(const char* key) {
  std::string pattern = Localization::localizedString(key);
  // The replacement is lower case and cannot match again, so each search may resume at the same
  // position.
  for (size_t at = pattern.find("YYYY"); at != std::string::npos; at = pattern.find("YYYY", at))
    pattern.replace(at, 4, "yyyy");
  return pattern;
}

std::mutex gInstanceMutex;
std::unique_ptr<UserService> gInstance;

}  // namespace

UserService& UserService::sharedInstance() {
  // The lock is held through construction, so concurrent first callers get one instance. The mutex
  // is not recursive: nothing the constructor runs may call sharedInstance on this thread, or it
  // deadlocks.
  std::lock_guard lock(gInstanceMutex);
  if (!gInstance) {
    // The static makes the reset registration happen once per process, even though a reset leads
    // to a new instance later. A reference obtained before a reset is dangling after it.
    static bool registered = [] {
      SharedInstances::registerReset([] {
        // Declared before the lock, so it is destroyed after the lock is released, and the old
        // instance's destructor runs outside the mutex.
        std::unique_ptr<UserService> gone;
        std::lock_guard lock(gInstanceMutex);
        gone = std::move(gInstance);
      });
      return true;
    }();
    (void)registered;
    gInstance.reset(new UserService());
  }
  return *gInstance;
}

std::string UserService::dbPath() { return (fs::path(Home::appGroup()) / DAO::kFileName).string(); }

std::string UserService::databasePathForUser(const std::string& user) {
  return (fs::path(Home::library()) / "Application Support" / user / DAO::kFileName).string();
}

// Runs under the lock of sharedInstance. The order matters: the file is put in place before the
// DAO opens it, and the DAO exists before the services receive it. The first-weekday callback
// looks the instance up at each call instead of capturing this, so it stays valid after a reset,
// but it must not be invoked before construction ends.
UserService::UserService() {
  const std::string legacyPath = databasePathForUser("default");

  // The widget sorts types by the standard setting; a process that never loads the settings
  // still hands it over.
  UserDefaults& defaults = UserDefaults::standardUserDefaults();
  if (Ref<UserDefaults> group = UserDefaults::initWithSuiteName(K::kAppGroupSuite)) {
    // An order that is missing or not a number is handed over as 0.
    group->setInteger(storedNumber(defaults, K::kCategoryOrder).value_or(0), K::kCategoryOrder);
    group->synchronize();
  }

  const std::string sharedPath = dbPath();
  std::error_code ec;
  // The older file is consulted just while no shared file exists. It is copied, not moved, so it
  // stays where it was. The error_code overloads report failures through ec instead of throwing
  // out of the constructor.
  if (!fs::exists(sharedPath, ec) && fs::exists(legacyPath, ec)) {
    // Copied beside the target and renamed into place, so that a copy cut short never leaves a
    // partial file for the DAO to open as the user's data.
    const std::string partial = sharedPath + ".copying";
    // Clears what an interrupted run may have left, since copy_file without options fails when its
    // target exists.
    fs::remove(partial, ec);
    bool copied = fs::copy_file(legacyPath, partial, ec);
    if (copied) {
      // Source and target are in the same directory, so the rename needs no second copy of the
      // data. It returns nothing, which is why success is read from ec.
      fs::rename(partial, sharedPath, ec);
      copied = !ec;
    }
    if (!copied) {
      ZLOG_ERROR("Error copying file to common path");
      if (ec) ZLOG_ERROR("{}", ec.message());
      std::error_code ignored;
      fs::remove(partial, ignored);
    }
  }

  dao_ = std::make_shared<DAO>(sharedPath);
  // A failed open does not stop construction. The error is kept in databaseError_, and the
  // services and listeners still receive the DAO.
  if (dao_->openError()) {
    databaseError_ = dao_->openError();
    ZLOG_ERROR("The database at {} is not usable: {}", sharedPath, databaseError_->failureReason);
  }

  CategoryService::sharedInstance().setDAO(dao_);
  LogService::sharedInstance().setDAO(dao_);
  // Listeners run after CategoryService and LogService have the new DAO and before GoalService
  // does. A listener must not call sharedInstance, whose lock is held here, nor add another
  // listener, which could invalidate this loop.
  for (const auto& listener : databaseListeners()) listener(dao_);
  GoalService::sharedInstance().setDao(dao_);

  // Weeks in the records start on the user's first weekday.
  ModelLookup::setFirstDayOfWeek(
      [] { return UserService::sharedInstance().user()->firstDayOfWeek; });

  // Both patterns are fixed for the life of the instance; a language change reaches them when a
  // new instance is built.
  dayMonthFormatter_ = std::make_unique<DateFormatter>(dayHeaderPattern("MMMM dd, cccc"));
  dayMonthYearFormatter_ = std::make_unique<DateFormatter>(dayHeaderPattern("MMMM dd YYYY, cccc"));
  currentCalendar_ = std::make_unique<Calendar>(Calendar::currentCalendar());
}

UserService::~UserService() = default;

// Takes no lock and does not call the listener for an instance that already exists. Nothing here
// removes a listener, so whatever it captures has to stay valid for as long as instances can be
// created.
void UserService::addDatabaseListener(std::function<void(const Ref<DAO>&)> listener) {
  databaseListeners().push_back(std::move(listener));
}

// Pushes the loaded settings into the DAO and the formatter. updateUser passes on just the time
// precision, so within this class a changed day or duration format reaches FormatterService
// through another call of this method.
void UserService::setup() {
  Ref<User> current = user();
  if (dao_) dao_->setSecondsPrecision(current->timePrecision == TimePrecisionSeconds);
  FormatterService& formatter = FormatterService::sharedInstance();
  formatter.setShowYear(current->showYear);
  formatter.setDayFormat(current->dayFormat);
  formatter.setTimeFormat(current->timeFormat);
  formatter.setDurationFormat(current->durationFormat);
}

// The lock covers the load, so concurrent callers share one result. The returned object is the
// cached one itself: a change to it is seen by all its holders at once but is stored only through
// updateUser or saveUser. After either of those, the next call returns a new object.
Ref<User> UserService::user() {
  std::lock_guard lock(cacheMutex_);
  if (!cached_) cached_ = loadUser();
  return cached_;
}

// Builds a User from the defaults, each key falling back independently of the others, and then
// refreshes the app group's copies. It is called with the cache lock held and leaves storing the
// result to user().
Ref<User> UserService::loadUser() {
  UserDefaults& d = UserDefaults::standardUserDefaults();
  auto u = std::make_shared<User>();

  User::Account account = User::storedAccount();
  u->username = std::move(account.name);
  u->password = std::move(account.password);
  u->firstName = storedString(d, K::kFirstName);
  u->lastName = storedString(d, K::kLastName);

  // The table in its order: runBefore comes before cellTapStyle, which depends on it.
  for (const BoolPreference& p : kBoolPreferences) {
    if (auto v = storedBool(d, p.key)) {
      (*u).*p.field = *v;
    } else if (p.absent) {
      (*u).*p.field = *p.absent;
    }
  }
  for (const IntPreference& p : kIntPreferences) {
    // A stored number wins, then the row's absent value, then what User was built with. For
    // automaticBackup a stored 0 stays 0, while a missing key gives 7; firstDayOfWeek has no
    // absent value and keeps its initial one.
    if (auto v = storedNumber(d, p.key)) {
      (*u).*p.field = static_cast<int>(*v);
    } else if (p.absent) {
      (*u).*p.field = *p.absent;
    }
  }
  if (auto v = storedNumber(d, K::kTimePickerPrecision))
    u->timePickerPrecision = static_cast<uint64_t>(*v);
  if (auto v = storedNumber(d, K::kMaxNumberOfHours))
    u->maxNumberOfHours = static_cast<uint64_t>(*v);
  if (auto v = storedString(d, K::kUserDeviceId)) u->userDeviceId = v;
  if (auto v = storedString(d, K::kCustomCSVFormat)) u->customCSVFormat = v;
  // Assigned even when nothing is stored, so a missing theme loads as none, whereas the two texts
  // above keep their initial values.
  u->theme = storedString(d, K::kTheme);
  u->notifyByEmail = d.boolForKey(K::kNotifyEmail);

  // Before the first start has completed, taps are always simple.
  if (!u->runBefore) {
    u->cellTapStyle = CellTapStyleSimple;
  } else {
    u->cellTapStyle =
        static_cast<int>(storedNumber(d, K::kCellTapStyle).value_or(CellTapStyleAdvanced));
  }
  u->categoryOrder = clampedCategoryOrder(storedNumber(d, K::kCategoryOrder).value_or(0));
  // The locale is asked just while no number is stored. updateUser stores the day format, so the
  // first save settles it and a later change of locale has no effect.
  if (auto v = storedNumber(d, K::kDayFormat)) {
    u->dayFormat = static_cast<int>(*v);
  } else {
    u->dayFormat = dayFormatFromLocale();
  }
  // The device's clock decides; a stored value is never read back.
  u->timeFormat =
      DateExtension::currentLocaleTimeIs24HourFormat() ? TimeFormat24Hour : TimeFormat12Hour;

  // The nested settings are built even when their key is absent, so these pointers are not null in
  // a loaded user. The copy to the app group below relies on that for notifySettings.
  u->commentOnStartCategoryRule =
      std::make_shared<CategoryRule>(d.objectForKey(K::kCommentOnStartCategoryRule));
  u->commentOnStopCategoryRule =
      std::make_shared<CategoryRule>(d.objectForKey(K::kCommentOnStopCategoryRule));
  u->twitterSettings = std::make_shared<TwitterSettings>(d.objectForKey(K::kTwitterSettings));
  u->notifySettings = std::make_shared<NotifySettings>(d.objectForKey(K::kNotifySettings));
  u->syncOptions = std::make_shared<SyncSettings>(d.objectForKey(K::kSyncOptions));

  // The list is made present before reading, so no stored types gives an empty list and not an
  // absent one. Entries that are not text are skipped.
  u->reportTypes.emplace();
  for (const Value& guid : d.objectForKey(K::kReportTypes).asArray()) {
    if (guid.isString()) u->reportTypes->push_back(guid.asString());
  }

  if (Ref<UserDefaults> group = UserDefaults::initWithSuiteName(K::kAppGroupSuite)) {
    // Copies a setting just when its key exists in the standard defaults, so a default nobody
    // stored is not written to the group. What goes over is the loaded value, after its fallback
    // or limit: a stored order of 7 arrives as manual.
    auto mirror = [&](const char* key, Value value) {
      if (d.objectForKey(key).isNull()) return;
      group->setObject(value, key);
      group->synchronize();
    };
    mirror(K::kActionOnStartNewActivity, u->actionOnStartNewActivity);
    mirror(K::kActivityMinDuration, u->activityMinDuration);
    mirror(K::kTimePrecision, u->timePrecision);
    mirror(K::kWarnOnStartStopActivity, u->warnOnStartStopActivity);
    mirror(K::kCategoryOrder, u->categoryOrder);
    group->setObject(u->notifySettings->dictionary(), K::kNotifySettings);
    group->synchronize();
  }
  return u;
}

// Writes the preferences of the whole record, so values in an outdated User overwrite newer stored
// ones. The account and the first and last name are left to saveUser. A null user changes nothing.
void UserService::updateUser(const Ref<User>& u) {
  if (!u) return;
  if (Ref<UserDefaults> group = UserDefaults::initWithSuiteName(K::kAppGroupSuite)) {
    group->setInteger(u->actionOnStartNewActivity, K::kActionOnStartNewActivity);
    group->setInteger(u->timePrecision, K::kTimePrecision);
    group->setBool(u->warnOnStartStopActivity, K::kWarnOnStartStopActivity);
    group->setInteger(u->activityMinDuration, K::kActivityMinDuration);
    group->setBool(u->activityTabShowGroups, K::kActivityTabShowGroups);
    group->setBool(u->pauseEnabled, K::kPauseEnabled);
    group->synchronize();
    if (u->notifySettings) group->setObject(u->notifySettings->dictionary(), K::kNotifySettings);
    group->synchronize();
  }

  UserDefaults& d = UserDefaults::standardUserDefaults();
  for (const BoolPreference& p : kBoolPreferences)
    d.setObject(written((*u).*p.field ? 1 : 0, p.writeAs), p.key);
  for (const IntPreference& p : kIntPreferences)
    d.setObject(written((*u).*p.field, p.writeAs), p.key);
  // These settings have no table row because loadUser treats them specially or their type is not
  // int or bool, so each needs its own line here as well as there.
  d.setInteger(u->cellTapStyle, K::kCellTapStyle);
  // The account's e-mail choice outlives the cached user: the next load reads it back.
  d.setBool(u->notifyByEmail, K::kNotifyEmail);
  d.setInteger(u->categoryOrder, K::kCategoryOrder);
  d.setInteger(u->dayFormat, K::kDayFormat);
  d.setInteger(u->timeFormat, K::kTimeFormat);
  d.setInteger(static_cast<int64_t>(u->timePickerPrecision), K::kTimePickerPrecision);
  d.setInteger(static_cast<int64_t>(u->maxNumberOfHours), K::kMaxNumberOfHours);
  setOrRemove(d, u->userDeviceId, K::kUserDeviceId);
  setOrRemove(d, u->customCSVFormat, K::kCustomCSVFormat);
  setOrRemove(d, u->theme, K::kTheme);
  // An empty list is stored as an empty array and an absent one removes the key; loadUser turns
  // both into an empty list.
  if (u->reportTypes) {
    d.setObject(Value::Array(u->reportTypes->begin(), u->reportTypes->end()), K::kReportTypes);
  } else {
    d.removeObjectForKey(K::kReportTypes);
  }
  // Generic because the five settings objects have different types and share just dictionary(). A
  // null object removes its key, and the next load builds that object from the absent value.
  auto setNested = [&](const auto& object, const char* key) {
    if (object) {
      d.setObject(object->dictionary(), key);
    } else {
      d.removeObjectForKey(key);
    }
  };
  setNested(u->twitterSettings, K::kTwitterSettings);
  setNested(u->notifySettings, K::kNotifySettings);
  setNested(u->syncOptions, K::kSyncOptions);
  setNested(u->commentOnStartCategoryRule, K::kCommentOnStartCategoryRule);
  setNested(u->commentOnStopCategoryRule, K::kCommentOnStopCategoryRule);
  // Applied at once, so the DAO follows a changed precision without a call to setup.
  if (dao_) dao_->setSecondsPrecision(u->timePrecision == TimePrecisionSeconds);

  // The cache is dropped after everything is written. Dropped earlier, another thread's user()
  // could cache the old values again.
  d.synchronize();
  std::lock_guard lock(cacheMutex_);
  cached_.reset();
}

// Stores the account side of the user: credentials, names and the e-mail choice. Other edited
// preferences are not written, and since the cache is dropped at the end, they are lost from the
// next user() unless updateUser stored them.
void UserService::saveUser(const Ref<User>& u) {
  if (!u) return;
  User::storeAccount(u->username, u->password);
  UserDefaults& d = UserDefaults::standardUserDefaults();
  setOrRemove(d, u->firstName, K::kFirstName);
  setOrRemove(d, u->lastName, K::kLastName);
  d.setBool(u->notifyByEmail, K::kNotifyEmail);
  d.synchronize();
  std::lock_guard lock(cacheMutex_);
  cached_.reset();
}

// Removes the account data and leaves the preferences and the database as they are. A User
// obtained earlier still holds the old account, and passing it to saveUser would store it again.
void UserService::logout() {
  User::resetStoredAccount();
  UserDefaults& d = UserDefaults::standardUserDefaults();
  d.removeObjectForKey(K::kFirstName);
  d.removeObjectForKey(K::kLastName);
  d.removeObjectForKey(K::kNotifyEmail);
  d.synchronize();
  std::lock_guard lock(cacheMutex_);
  cached_.reset();
}

std::string UserService::formattedDay(const DateComponents& day) {
  // Compares just year, month and day, so other components that may be set do not matter. Two
  // missing components count as equal.
  auto sameDay = [](const DateComponents& a, const DateComponents& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
  };
  // Read once, so that today and yesterday come from the same instant even if midnight passes
  // during the call.
  Date now = Date::now();
  DateComponents today = DateExtension::dayComponent(now);
  if (sameDay(day, today)) return Localization::localizedString("Today");
  // Yesterday is worked out as a date, not as the day number less one, so on 1 January it is 31
  // December of the year before.
  DateComponents yesterday = DateExtension::dayComponent(DateExtension::dateByAddingDays(now, -1));
  if (sameDay(day, yesterday)) return Localization::localizedString("Yesterday");
  Date date = currentCalendar_->dateFromComponents(
      DateComponents::ymd(day.year.value_or(0), day.month.value_or(1), day.day.value_or(1)));
  // The year is shown just when it differs from today's: seen from May 2024, a day in March 2024
  // goes without it and 31 December 2023 carries it.
  const DateFormatter& formatter =
      day.year == today.year ? *dayMonthFormatter_ : *dayMonthYearFormatter_;
  return formatter.stringFromDate(date);
}
