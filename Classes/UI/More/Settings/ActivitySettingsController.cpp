/*
 * Builds one section of rows whose closures ask for the current User when they run instead of
 * holding values. A choice row opens a list with the stored value ticked; its handler fetches the
 * User again, changes one field, saves and refreshes what shows it. The row numbers given to
 * reloadRow and openCommentRule are positions in this section, so they depend on the order of the
 * push_back calls.
 */
#include "Classes/UI/More/Settings/ActivitySettingsController.h"

#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/User.h"
#include "Classes/UI/More/Settings/CategoryRulePicker.h"
#include "platform/foundation/Localization.h"

// The position in this list is what activityMinDuration stores: 2 means "1 minute". Inserting or
// reordering entries would change the meaning of saved values.
const std::vector<std::string>& ActivitySettingsController::minDurationTitles() {
  static const std::vector<std::string> titles{"None", "10 seconds", "1 minute", "5 minutes"};
  return titles;
}

// Pause while pauses are off reads as Stop, which agrees with the entry ticked in the choice list.
std::string ActivitySettingsController::actionOnStartTitle(int action, bool pauseEnabled) {
  if (action == ActionOnStartNewActivityNone) return L("None");
  if (action == ActionOnStartNewActivityPause && pauseEnabled) return L("Pause");
  return L("Stop");
}

void ActivitySettingsController::buildSections() {
  std::vector<SettingsRow> rows;
  rows.push_back(SettingsRow::switchRow(
      "Display auto-lock", [this] { return currentUser()->lockActivitiesScreen; },
      [this](bool on) {
        // Fetched when the switch is turned, not captured when the row is built, so the change
        // goes to the User current at that moment.
        Ref<User> user = currentUser();
        user->lockActivitiesScreen = on;
        saveUser(user);
      }));

  rows.push_back(SettingsRow::valueRow(
      "Major timer",
      [this] {
        return L(currentUser()->timerType != TimerTypeCountUp ? "Count down" : "Count up");
      },
      [this] {
        // Any value but count-up shows as Count down, in the detail and in the tick alike. The
        // chosen position is stored directly, so the two titles must keep the order of the timer
        // type values.
        pushChoice("", {L("Count up"), L("Count down")}, {},
                   currentUser()->timerType != TimerTypeCountUp ? 1 : 0, [this](int i) {
                     Ref<User> user = currentUser();
                     user->timerType = i;
                     saveUser(user);
                     // Posted after the save, so that observers find the new value in the User.
                     postSettingsChanged();
                   });
      }));

  rows.push_back(SettingsRow::valueRow(
      "Action on start",
      [this] {
        Ref<User> user = currentUser();
        return actionOnStartTitle(user->actionOnStartNewActivity, user->pauseEnabled);
      },
      [this] {
        Ref<User> user = currentUser();
        // The position in this list is the stored value. Pause comes last, so leaving it out does
        // not shift None and Stop.
        std::vector<std::string> values{L("None"), L("Stop")};
        std::vector<std::string> descriptions{L("Start new activity simultaneously"),
                                              L("Start new activity and stop running")};
        if (user->pauseEnabled) {
          values.push_back(L("Pause"));
          descriptions.push_back(L("Start new activity and pause running"));
        }
        int ticked = user->actionOnStartNewActivity;
        // Pause acts as Stop while pauses are off; a value outside the list ticks nothing.
        if (ticked == ActionOnStartNewActivityPause && !user->pauseEnabled) ticked = 1;
        // With pauses off the list has two entries, so a stored 7 becomes -1; with pauses on, 2 is
        // the highest position that can be ticked.
        if (ticked < 0 || ticked >= int(values.size())) ticked = -1;
        pushChoice(L("Select action"), values, descriptions, ticked, [this](int i) {
          Ref<User> u = currentUser();
          u->actionOnStartNewActivity = i;
          saveUser(u);
          reloadRow(0, 2);
        });
      }));

  rows.push_back(SettingsRow::valueRow(
      "Comment on start",
      [this] {
        // The rule may be null, and the detail is then empty.
        Ref<CategoryRule> rule = currentUser()->commentOnStartCategoryRule;
        return rule ? L(rule->titleForCommentRule()) : std::string();
      },
      [this] { openCommentRule(true, 3); }));
  rows.push_back(SettingsRow::valueRow(
      "Comment on stop",
      [this] {
        Ref<CategoryRule> rule = currentUser()->commentOnStopCategoryRule;
        return rule ? L(rule->titleForCommentRule()) : std::string();
      },
      [this] { openCommentRule(false, 4); }));

  rows.push_back(SettingsRow::valueRow(
      "Activities",
      [this] { return L(currentUser()->activityTabShowGroups ? "Groups" : "Activity types"); },
      [this] {
        // Groups is listed first, so position 0 stands for true here and in the handler's i == 0.
        pushChoice("", {L("Groups"), L("Activity types")}, {},
                   currentUser()->activityTabShowGroups ? 0 : 1, [this](int i) {
                     Ref<User> user = currentUser();
                     user->activityTabShowGroups = i == 0;
                     saveUser(user);
                     postSettingsChanged();
                     reloadTableView();
                   });
      }));

  rows.push_back(SettingsRow::valueRow(
      "Default edit field",
      [this] {
        return L(currentUser()->timeIntervalEditField != TimeIntervalEditFieldFrom ? "To" : "From");
      },
      [this] {
        // The position is stored as the field value, so From has to stay first.
        pushChoice("", {L("From"), L("To")}, {},
                   currentUser()->timeIntervalEditField != TimeIntervalEditFieldFrom ? 1 : 0,
                   [this](int i) {
                     Ref<User> user = currentUser();
                     user->timeIntervalEditField = i;
                     saveUser(user);
                     reloadTableView();
                   });
      }));

  rows.push_back(SettingsRow::valueRow(
      "Min. activity duration",
      [this] {
        const int index = currentUser()->activityMinDuration;
        const auto& titles = minDurationTitles();
        // A value written from outside has no text: show the number itself.
        if (index < 0 || index >= int(titles.size())) return std::to_string(index);
        return L(titles[size_t(index)]);
      },
      [this] {
        std::vector<std::string> values;
        for (const auto& t : minDurationTitles()) values.push_back(L(t));
        int ticked = currentUser()->activityMinDuration;
        // An index outside the list ticks nothing: a stored 9 shows "9" in the row and no tick in
        // the list.
        if (ticked < 0 || ticked >= int(values.size())) ticked = -1;
        pushChoice("", values, {}, ticked, [this](int i) {
          Ref<User> user = currentUser();
          user->activityMinDuration = i;
          saveUser(user);
          reloadTableView();
        });
      }));
  sections.push_back(std::move(rows));
}

// Serves both comment prompts: `onStart` selects the User's rule for reading and again for
// writing, and `row` is the line redrawn once a rule is chosen.
void ActivitySettingsController::openCommentRule(bool onStart, int row) {
  Ref<User> user = currentUser();
  Ref<CategoryRule> rule =
      onStart ? user->commentOnStartCategoryRule : user->commentOnStopCategoryRule;
  Ref<ui::ViewController> picker =
      CategoryRulePicker::make(rule, true, [this, onStart, row](Ref<CategoryRule> chosen) {
        // Fetched anew because the choice comes later than the opening. A null `chosen` is stored
        // as it comes and shows as an empty detail.
        Ref<User> u = currentUser();
        (onStart ? u->commentOnStartCategoryRule : u->commentOnStopCategoryRule) = chosen;
        saveUser(u);
        reloadRow(0, row);
      });
  // Without a picker nothing opens and the stored rule stays as it is.
  if (picker) pushScreen(picker);
}
