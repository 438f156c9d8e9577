/*
 * Turns the User's advanced settings, the reminder state, the language and the application icon
 * into three one-switch sections and a fourth section of choice rows. The row closures read the
 * stored state when they run, so showing a change takes only a save and a reload. Pause, groups,
 * language and icon have methods of their own, because they reach other services or stores or can
 * be refused. The numbers given to reloadRow are positions in these sections and depend on the
 * order in which rows are pushed.
 */
#include "Classes/UI/More/Settings/AdvancedSettingsController.h"

#include "Classes/Model/DayOfWeek.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/NotifySettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/NotifyService.h"
#include "Classes/UI/More/Settings/ApplicationIcon.h"
#include "Classes/UI/More/Settings/NotifySettingsController.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/Screen.h"

namespace {
// A localization key, translated at each use; the language and third-tab choices share it.
constexpr const char* kRestartMessage = "Changes will be applied after application restart";

// Defaults of the app group can be read by the app's extensions too, unlike the standard ones. The
// result may be null, so callers check it before use.
Ref<UserDefaults> groupDefaults() { return UserDefaults::initWithSuiteName(Home::kAppGroup); }

// Gives an empty text both when no language was chosen and when the group defaults cannot be
// opened; languageDetail shows System for either.
std::string storedLanguage() {
  Ref<UserDefaults> group = groupDefaults();
  if (!group) return "";
  return group->stringForKey(AdvancedSettingsController::kLanguageKey).value_or("");
}
}  // namespace

// Each entry holds the text for the choice list, the code that is stored and the key of the row's
// detail. chooseLanguage receives a position in this list, so the choice list has to show every
// entry in the same order.
const std::vector<AdvancedSettingsController::Language>& AdvancedSettingsController::languages() {
  static const std::vector<Language> list{
      {"System", "", "System"},
      {"English", "en", "English"},
      {"Simplified Chinese", "zh-hans", "Simplified Chinese"},
      {"Русский", "ru", "Russian"},
      {"Traditional Chinese", "zh-hant", "Traditional Chinese"},
      {"Italian", "it", "Italian"},
      {"Spanish", "es", "es"},  // the row shows the code itself
      {"Japanese", "ja", "Japanese"},
      {"Arabic", "ar", "Arabic"},
  };
  return list;
}

// Holds, for each icon, the key of its list text, its alternate icon name and the key of the row's
// detail. chooseIcon takes a position in this list, so the choice list must keep its order.
const std::vector<AdvancedSettingsController::Icon>& AdvancedSettingsController::icons() {
  static const std::vector<Icon> list{
      {"White icon", "", "White icon"},          {"Red icon", "RedAppIcon", "Red icon"},
      {"Blue icon", "BlueAppIcon", "Blue icon"}, {"Black icon", "BlackAppIcon", "Black icon"},
      {"Moon icon", "MoonIcon", "Moon icon"},    {"Orange icon", "OrangeIcon", "Orange icon"},
      {"Fire icon", "FireIcon", "Fire icon"},    {"Blue icon 2", "BlueAppIcon2", "Blue Icon 2"},
      {"Night icon", "NightIcon", "Night Icon"},
  };
  return list;
}

// Minutes. The step itself is stored, not its position: choosing position 3 stores 15. Steps can
// therefore be added without changing what saved values mean.
const std::vector<int>& AdvancedSettingsController::pickerSteps() {
  static const std::vector<int> steps{1, 5, 10, 15, 20, 30};
  return steps;
}

// Day counts, matched by position with backupChoices: position 2 is 3 days here and "Every 3 days"
// there. A change to one list needs the same change in the other.
const std::vector<int>& AdvancedSettingsController::backupDays() {
  static const std::vector<int> days{0, 1, 3, 7};
  return days;
}

const std::vector<const char*>& AdvancedSettingsController::backupChoices() {
  static const std::vector<const char*> keys{"Disabled", "Every day", "Every 3 days",
                                             "Every 7 days"};
  return keys;
}

AdvancedSettingsController::~AdvancedSettingsController() = default;

void AdvancedSettingsController::viewDidLoad() {
  SettingsTableController::viewDidLoad();
  // The Remind row takes its text from NotifyService and not from the User, so this notification
  // redraws the table to keep it current.
  NotificationCenter::defaultCenter().addObserver(kNotifyUpdatedNotification, this,
                                                  [this](const Notification&) {
                                                    if (tableView) tableView->reloadData();
                                                  });
}

void AdvancedSettingsController::viewWillAppear(bool animated) {
  SettingsTableController::viewWillAppear(animated);
  // The reminder screen pushed from here changes its interval and hours without a notice.
  if (tableView) tableView->reloadData();
}

std::string AdvancedSettingsController::languageDetail() {
  const std::string code = storedLanguage();
  if (code.empty()) return L("System");
  for (const Language& language : languages())
    // Spanish has no detail of its own: its row shows the code.
    if (code == language.code && code != "es") return L(language.detail);
  // A stored code that is not in the list, say "fr", is shown as it stands.
  return code;
}

// True on phones narrower than 370 points: one of 320 gets the row, one of 375 does not.
bool AdvancedSettingsController::offersThirdTab() {
  const ui::Screen& screen = ui::Screen::mainScreen();
  return screen.idiom() == ui::UserInterfaceIdiom::Phone && screen.bounds().width() < 370;
}

void AdvancedSettingsController::buildSections() {
  sections.push_back({SettingsRow::switchRow(
      "Pause", [this] { return currentUser()->pauseEnabled; },
      [this](bool on) { pauseSwitched(on); })});
  sections.push_back({SettingsRow::switchRow(
      "Groups", [this] { return currentUser()->groupsEnabled; },
      [this](bool on) { groupsSwitched(on); })});
  sections.push_back({SettingsRow::switchRow(
      "Show full path to activity type", [this] { return currentUser()->fullPath; },
      [this](bool on) {
        Ref<User> user = currentUser();
        user->fullPath = on;
        saveUser(user);
        // Posted after the save, so that observers reading the User find the new setting.
        NotificationCenter::defaultCenter().post(kCategoryUpdatedNotification);
      })});

  std::vector<SettingsRow> rows;
  SettingsRow tap = SettingsRow::valueRow(
      "Tap on history or running activity", [] { return std::string(); },
      [this] {
        pushChoice("", {L("Simple"), L("Advanced")},
                   {L("Tapping anywhere takes us to 'Edit activity'"),
                    L("Tapping on the icon takes us to 'Edit activity', tapping on the text part "
                      "takes us to 'Edit interval'")},
                   currentUser()->cellTapStyle != CellTapStyleSimple ? 1 : 0, [this](int i) {
                     Ref<User> user = currentUser();
                     user->cellTapStyle = i;
                     saveUser(user);
                     postSettingsChanged();
                   });
      });
  // Set before the push_back, which copies the row; a later change to `tap` would not reach the
  // table.
  tap.shrinkTitle = true;
  rows.push_back(tap);

  rows.push_back(SettingsRow::valueRow(
      "Time picker interval",
      [this] { return formatNumber(L("%d min"), (long long)currentUser()->timePickerPrecision); },
      [this] {
        std::vector<std::string> values;
        for (int step : pickerSteps()) values.push_back(formatNumber(L("%d minutes"), step));
        const int ticked = indexOf(pickerSteps(), int(currentUser()->timePickerPrecision));
        pushChoice(L("Select interval"), values, {}, ticked, [this](int i) {
          Ref<User> user = currentUser();
          user->timePickerPrecision = uint64_t(pickerSteps()[size_t(i)]);
          saveUser(user);
          reloadRow(3, 1);
        });
      }));

  rows.push_back(SettingsRow::valueRow(
      "Week starts on",
      [this] { return DayOfWeek::descriptionForType(currentUser()->firstDayOfWeek); },
      [this] {
        // The day titles and DayOfWeek::values() are matched by position, for the tick and for the
        // chosen day, so both have to keep the same order.
        const int ticked = indexOf(DayOfWeek::values(), int32_t(currentUser()->firstDayOfWeek));
        pushChoice(L("Select day"), DayOfWeek::descriptionsForTypes(), {}, ticked, [this](int i) {
          Ref<User> user = currentUser();
          user->firstDayOfWeek = DayOfWeek::values()[size_t(i)];
          saveUser(user);
          reloadRow(3, 2);
        });
      }));

  rows.push_back(SettingsRow::valueRow(
      "Remind",
      [] {
        // Missing reminder settings and switched-off ones read the same, as Disabled.
        Ref<NotifySettings> settings = NotifyService::sharedInstance().notifySettings();
        return settings && settings->enabled ? settings->description() : L("Disabled");
      },
      [this] { pushScreen(std::make_shared<NotifySettingsController>()); }));

  rows.push_back(SettingsRow::valueRow(
      "Precision",
      [this] {
        return L(currentUser()->timePrecision == TimePrecisionMinutes ? "Minutes" : "Seconds");
      },
      [this] {
        pushChoice(L("Select precision"), {L("Seconds"), L("Minutes")}, {},
                   currentUser()->timePrecision != TimePrecisionSeconds ? 1 : 0, [this](int i) {
                     Ref<User> user = currentUser();
                     user->timePrecision = i;
                     saveUser(user);
                     postSettingsChanged();
                   });
      }));

  rows.push_back(SettingsRow::valueRow(
      "Automatic backup",
      [this] {
        // The row says what the list says, in words each language counts its own way; another
        // stored count (from an older version) is written with the number.
        const int days = currentUser()->automaticBackup;
        // A negative index would become a huge number through the cast, so the upper bound alone
        // rejects it. A stored 3 is found at position 2 and reads "Every 3 days"; a stored 5 is in
        // no entry and is formatted with its number.
        const size_t at = size_t(indexOf(backupDays(), days));
        if (days >= 1 && at < backupChoices().size()) return L(backupChoices()[at]);
        return days < 1 ? L("Disabled") : formatNumber(L("Every %d days"), days);
      },
      [this] {
        std::vector<std::string> values;
        for (const char* key : backupChoices()) values.push_back(L(key));
        pushChoice(L("Select value"), values, {},
                   indexOf(backupDays(), currentUser()->automaticBackup), [this](int i) {
                     Ref<User> user = currentUser();
                     user->automaticBackup = backupDays()[size_t(i)];
                     saveUser(user);
                     reloadTableView();
                   });
      }));

  rows.push_back(SettingsRow::valueRow(
      "Language", [] { return languageDetail(); },
      [this] {
        std::vector<std::string> values;
        int ticked = -1;
        const std::string code = storedLanguage();
        for (const Language& language : languages()) {
          // With no code stored nothing is ticked, although the row's detail says System.
          if (!code.empty() && code == language.code) ticked = int(values.size());
          // Not passed through L, unlike the texts of the other lists, so a language is listed
          // under the same name whatever language is active.
          values.push_back(language.listText);
        }
        pushChoice(L("Select language"), values, {}, ticked, [this](int i) { chooseLanguage(i); });
      }));

  rows.push_back(SettingsRow::valueRow(
      "Application icon",
      [] {
        // The name comes from the system at each call, not from the User. One that is not in
        // icons() leaves the detail empty.
        const std::string name = ApplicationIcon::alternateIconName().value_or("");
        for (const Icon& icon : icons())
          if (name == icon.name) return L(icon.detail);
        return std::string();
      },
      [this] {
        std::vector<std::string> values;
        for (const Icon& icon : icons()) values.push_back(L(icon.listText));
        // The -1 ticks nothing, so the icon in use is told only by the row's detail.
        pushChoice(L("Select application icon"), values, {}, -1, [this](int i) { chooseIcon(i); });
      }));

  // This optional row comes last, so that its absence does not shift the positions that other rows
  // pass to reloadRow.
  if (offersThirdTab()) {
    rows.push_back(SettingsRow::valueRow(
        "Third tab",
        [this] {
          const int tab = currentUser()->thirdTab;
          return L(tab == 1 ? "Goals" : tab == 2 ? "Reports" : "Types");
        },
        [this] {
          pushChoice(L("Select tab"), {L("Types"), L("Goals")}, {},
                     currentUser()->thirdTab != ThirdTabTypeActivityTypes ? 1 : 0, [this](int i) {
                       Ref<User> user = currentUser();
                       user->thirdTab = i;
                       saveUser(user);
                       reloadTableView();
                       showAlertTitle(L("Warning"), L(kRestartMessage));
                     });
        }));
  }
  sections.push_back(std::move(rows));
}

// Changes the activity log first and stores the setting only when that worked; storing it first
// could leave pauses off in the User while paused activities remain. The refresh for switching off
// stands before the failure check, because a failed call may still have stopped some activities.
void AdvancedSettingsController::pauseSwitched(bool on) {
  LogService& logs = LogService::sharedInstance();
  const bool done = on ? logs.enablePauses() : logs.disablePauses();
  if (!on) {
    // The paused activities were stopped silently (some, at least, when it failed): tell the
    // widgets and the watch once.
    logs.cleanCache();
    // Comes after cleanCache, so that observers who read the logs again do not get stale cached
    // entries.
    NotificationCenter::defaultCenter().post(kLogAddedNotification);
  }
  if (!done) {
    // Nothing is stored: the switch goes back to the stored setting.
    reloadTableView();
    return;
  }
  Ref<User> user = currentUser();
  user->pauseEnabled = on;
  saveUser(user);
  postSettingsChanged();
}

// Switching off is refused as soon as one group is found among the categories; the setting is then
// untouched, so a reload is enough to put the switch back. Switching on has no condition. Null
// entries in the category list are skipped.
void AdvancedSettingsController::groupsSwitched(bool on) {
  if (!on) {
    for (const Ref<LogCategory>& item : CategoryService::sharedInstance().categories()) {
      if (item && item->kind() == ModelKind::CategoryGroup) {
        reloadTableView();  // the switch goes back on
        showAlertTitle(L("Warning"), L("Sorry. You have groups created. Disabling groups is not "
                                       "possible. Delete groups first"));
        return;
      }
    }
  }
  Ref<User> user = currentUser();
  user->groupsEnabled = on;
  saveUser(user);
}

// Records the choice in two places: the standard defaults, where the system looks for the app's
// language order at launch, and the group defaults, which storedLanguage reads. Choosing the
// system language removes both entries rather than storing an empty code, so that the device's own
// order applies again. `index` must be a position in languages().
void AdvancedSettingsController::chooseLanguage(int index) {
  const Language& language = languages()[size_t(index)];
  UserDefaults& standard = UserDefaults::standardUserDefaults();
  Ref<UserDefaults> group = groupDefaults();
  const std::string code = language.code;
  if (code.empty()) {
    standard.removeObjectForKey(kAppleLanguagesKey);
    standard.synchronize();
    if (group) group->removeObjectForKey(kLanguageKey);
  } else {
    // The system expects a list of languages in order of preference, so the single code is wrapped
    // in an array.
    standard.setObject(Value(Value::Array{Value(code)}), kAppleLanguagesKey);
    standard.synchronize();
    if (group) group->setObject(Value(code), kLanguageKey);
  }
  if (group) group->synchronize();
  // Comes after the group defaults are written, because the row's detail is read from them.
  reloadTableView();
  showAlertTitle(L("Warning"), L(kRestartMessage));
}

void AdvancedSettingsController::chooseIcon(int index) {
  const Icon& icon = icons()[size_t(index)];
  std::optional<std::string> name;
  // An empty name leaves the optional unset, which asks the system for the primary icon.
  if (*icon.name) name = icon.name;
  // The answer may arrive after this method has returned, so the handler keeps its own copy of the
  // name. It does not touch the screen, which may be gone by then; a failure only goes to the log.
  ApplicationIcon::setAlternateIconName(name, [name](const std::optional<Error>& error) {
    if (error)
      ZLOG_ERROR("Error while changing icon {}, error: {}", name.value_or("(null)"),
                 error->description);
  });
  reloadTableView();
}
