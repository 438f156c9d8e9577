/*
 * Builds two sections of rows that open choice lists. Each row's text is worked out from the
 * current user when asked for, and a pick is written to the user, saved and then announced. The
 * list positions double as stored values for the history list and the shake setting, while the pie
 * chart maps its position to a flag.
 */
#include "Classes/UI/More/Settings/HistorySettingsController.h"

#include "Classes/Model/User.h"
#include "platform/foundation/Localization.h"

void HistorySettingsController::buildSections() {
  sections.push_back({
      SettingsRow::valueRow(
          "History list",
          [this] {
            // Any value other than by entry reads as by activity type, here and in the tick below.
            return L(currentUser()->historyViewType != HistoryViewTypeByEntry
                         ? "By activity type"
                         : "By activity entry");
          },
          [this] {
            pushChoice("", {L("By activity entry"), L("By activity type")}, {},
                       currentUser()->historyViewType != HistoryViewTypeByEntry ? 1 : 0,
                       [this](int i) {
                         Ref<User> user = currentUser();
                         // The position is stored unchanged, so the order of the two choices must
                         // keep matching the view type constants.
                         user->historyViewType = i;
                         saveUser(user);
                         postSettingsChanged();
                       });
          }),
      SettingsRow::valueRow(
          "Pie chart",
          [this] { return L(currentUser()->pieChartShowGroups ? "Top level" : "Activity types"); },
          [this] {
            pushChoice("", {L("Top level"), L("Activity types")}, {},
                       currentUser()->pieChartShowGroups ? 0 : 1, [this](int i) {
                         Ref<User> user = currentUser();
                         // Position 0, "Top level", stands for true, so the order is the reverse
                         // of the flag's numeric value.
                         user->pieChartShowGroups = i == 0;
                         saveUser(user);
                         postSettingsChanged();
                       });
          }),
  });
  // Any value other than 0 and 1 means Off, so the list ticks Off for it.
  auto shakeIndex = [this] {
    // A stored 7, for example, gives index 2, which keeps the lookup in titles within its three
    // entries.
    const int shake = currentUser()->historyShake;
    return shake == HistoryShakeOn || shake == HistoryShakeShowWarning ? shake : 2;
  };
  // The callbacks copy shakeIndex, because they run after this method has returned and its local
  // is gone.
  sections.push_back({SettingsRow::valueRow(
      "Switch on shake",
      [shakeIndex] {
        static const char* titles[] = {"On", "Show warning", "Off"};
        return L(titles[shakeIndex()]);
      },
      [this, shakeIndex] {
        pushChoice("", {L("On"), L("Show warning"), L("Off")},
                   {L("Values switched without any warning when device is shaked"),
                    L("Warning is shown when device is shaked"),
                    L("Nothing happens when device is shaked")},
                   shakeIndex(), [this](int i) {
                     Ref<User> user = currentUser();
                     // Picking Off stores 2, which shakeIndex() reads back as Off.
                     user->historyShake = i;
                     saveUser(user);
                     postSettingsChanged();
                   });
      })});
}
