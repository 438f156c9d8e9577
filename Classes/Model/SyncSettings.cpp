/*
 * Reads the two sync choices from a stored dictionary, writes them back and gives each a localised
 * title. Numbers are kept without a range check, and the titles map unknown ones to a default.
 */
#include "Classes/Model/SyncSettings.h"

#include "Classes/Model/SettingsKeys.h"
#include "platform/foundation/Localization.h"

SyncSettings::SyncSettings(const Value& dictionary) {
  // Returning early keeps the field initialisers, so conflicts stay manual (2); an empty
  // dictionary reads 0, which is local.
  if (!dictionary.isDictionary()) return;
  frequency = static_cast<int>(dictionary[SettingsKeys::kSyncFrequency].asInteger());
  conflictResolveStrategy =
      static_cast<int>(dictionary[SettingsKeys::kConflictResolveStrategy].asInteger());
}

Value SyncSettings::dictionary() const {
  return Value::Dictionary{{SettingsKeys::kSyncFrequency, frequency},
                           {SettingsKeys::kConflictResolveStrategy, conflictResolveStrategy}};
}

std::string SyncSettings::frequencyTitle() const {
  // Every value except 0 shows as manual.
  return Localization::localizedString(frequency == SyncFrequencyOnEveryChange ? "On every change"
                                                                               : "Manual");
}

std::string SyncSettings::conflictResolvingTitle() const {
  if (conflictResolveStrategy == ConflictResolveStrategyManual)
    return Localization::localizedString("Manual");
  if (conflictResolveStrategy == ConflictResolveStrategyLocal)
    return Localization::localizedString("Local");
  // Numbers outside the enum also end here.
  return Localization::localizedString("Remote");
}
