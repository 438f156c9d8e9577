// Making and showing error values. Any service fills an Error with errorWithDomain; a screen shows
// it with showAlertView: the description as the title, the failure reason as the message and one
// "Close" button, presented on the screen on top by the presenter the screen layer installs.
// Every shown alert is also recorded in the AlertRecorder (the only place it goes while no
// presenter is installed, as in a process without screens).
// errorWithDomain may be called on any thread; showAlertView records at once and, called from
// another thread, presents on the main queue.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/AlertRecorder.h"
#include "platform/foundation/Error.h"

// A missing text (std::nullopt) becomes "".
Error errorWithDomain(const std::optional<std::string>& domain, long code,
                      const std::optional<std::string>& description,
                      const std::optional<std::string>& failureReason);

void showAlertView(const Error& error);
// A null error shows nothing.
void showAlertView(const Error* error);

// Who puts the alert on screen (the screen layer, when a window is up). It answers false when no
// screen could show it. Main thread.
using ErrorAlertPresenter = std::function<bool(const RecordedAlert& alert)>;
void setErrorAlertPresenter(ErrorAlertPresenter presenter);
