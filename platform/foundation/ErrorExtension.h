// Making and showing error values. Any service fills an Error with errorWithDomain; a screen shows
// it with showAlertView: the description as the title, the failure reason as the message and one
// "Close" button. The alert goes to the AlertRecorder until a screen layer shows it.
// errorWithDomain may be called on any thread; showAlertView belongs to the main thread.
#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

// A missing text (std::nullopt) becomes "".
Error errorWithDomain(const std::optional<std::string>& domain, long code,
                      const std::optional<std::string>& description,
                      const std::optional<std::string>& failureReason);

void showAlertView(const Error& error);
// A null error shows nothing.
void showAlertView(const Error* error);
