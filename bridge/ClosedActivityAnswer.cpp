/*
 * Chooses the localized sentence for a closed activity, with or without its type's name.
 */
#include "bridge/ClosedActivityAnswer.h"

#include "platform/foundation/Localization.h"

std::string closedActivityAnswer(bool stopped, bool removedAsTooShort,
                                 const std::string& typeName) {
  auto named = [&](const char* withName, const char* without) {
    return typeName.empty() ? L(without) : LFormat(withName, typeName);
  };
  // Tested first, so a removed activity gets this answer whether it was stopped or paused.
  if (removedAsTooShort)
    return named("%@ ran for less than the minimum duration and was not kept.",
                 "It ran for less than the minimum duration and was not kept.");
  return stopped ? named("%@ stopped.", "Stopped.") : named("%@ paused.", "Paused.");
}
