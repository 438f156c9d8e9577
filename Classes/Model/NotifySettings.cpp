/*
 * Turns the stored reminder dictionary into fields and back, accepting two forms of the hours: an
 * older flat list and the current 24 by 7 grid. The constructor converts the older list through
 * buildForOldHours(), and dictionary() writes only the grid, so saving moves old settings to the
 * newer form.
 */
#include "Classes/Model/NotifySettings.h"

#include <algorithm>

#include "Classes/Model/SettingsKeys.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/PluralText.h"

namespace {
// The predicate is a plain function pointer, so a lambda passed here cannot capture and gets its
// data through `hours`.
Value gridWhere(bool (*on)(int row, const Value& hours), const Value& hours) {
  Value::Array rows;
  for (int r = 0; r < 24; ++r) rows.emplace_back(Value::Array(7, Value(on(r, hours))));
  return rows;
}
}  // namespace

NotifySettings::NotifySettings(const Value& dictionary) {
  namespace K = SettingsKeys;
  if (!dictionary.isDictionary()) {
    // The older form's default hours 9 to 22, i.e. rows 8 to 21.
    Value::Array hours;
    for (int h = 9; h <= 22; ++h) hours.emplace_back(h);
    includeHours = buildForOldHours(hours);
    return;
  }
  enabled = dictionary[K::kNotifyEnabled].asBool();
  minutes = static_cast<int>(dictionary[K::kNotifyMinutes].asInteger());
  // The grid wins when both keys are stored; the older list is read only when the grid's key is
  // absent.
  if (dictionary.contains(K::kNotifyIncludedHours) &&
      !dictionary.contains(K::kNotifyIncludedHoursAndDays)) {
    includeHours = buildForOldHours(dictionary[K::kNotifyIncludedHours]);
  } else {
    includeHours = dictionary[K::kNotifyIncludedHoursAndDays];
  }
  // A dictionary with neither form gets a grid with every hour off, unlike the default hours used
  // without a dictionary.
  if (includeHours.isNull()) {
    includeHours = gridWhere([](int, const Value&) { return false; }, Value());
  }
  type = static_cast<int>(dictionary[K::kRemindMeType].asInteger());
}

Value NotifySettings::buildForOldHours(const Value& hours) {
  return gridWhere(
      [](int row, const Value& list) {
        const Value::Array& a = list.asArray();
        return std::any_of(a.begin(), a.end(), [row](const Value& h) {
          // The list counts from 1, so a 9 switches on row 8.
          return h.isNumber() && h.asInteger() == row + 1;
        });
      },
      hours);
}

Value NotifySettings::dictionary() const {
  namespace K = SettingsKeys;
  Value::Dictionary d;
  if (!includeHours.isNull()) d[K::kNotifyIncludedHoursAndDays] = includeHours;
  d[K::kNotifyMinutes] = minutes;
  d[K::kNotifyEnabled] = enabled;
  d[K::kRemindMeType] = type;
  return d;
}

std::string NotifySettings::description() const {
  if (minutes == 60) return Localization::localizedString("Every hour");
  if (minutes == 120) return Localization::localizedString("Every 2 hours");
  return LCount("Every %d minutes", minutes);
}
