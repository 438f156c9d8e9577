// What a stop or pause asked from outside the application (a voice command, a widget button)
// answers once it is stored, in the person's language.
#pragma once
#include <string>

// `typeName` names the activity's type as stored; empty, the answer names none. An activity whose
// only stretch was shorter than the minimum duration was removed, not stopped or paused: saying
// "stopped" or "paused" would send the person looking for it, so the answer says it was not kept.
std::string closedActivityAnswer(bool stopped, bool removedAsTooShort,
                                 const std::string& typeName);
