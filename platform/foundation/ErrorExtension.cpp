/*
 * Builds errors with missing texts as empty strings, and shows an error by recording its alert at
 * once and then handing it to the installed presenter on the main thread.
 */
#include "platform/foundation/ErrorExtension.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"

namespace {
// Never destroyed, so an alert raised during process exit still finds it.
ErrorAlertPresenter& presenter() {
  static ErrorAlertPresenter* p = new ErrorAlertPresenter();
  return *p;
}
}  // namespace

Error errorWithDomain(const std::optional<std::string>& domain, long code,
                      const std::optional<std::string>& description,
                      const std::optional<std::string>& failureReason) {
  return Error::errorWithDomain(domain.value_or(""), code, description.value_or(""),
                                failureReason.value_or(""));
}

void showAlertView(const Error& error) {
  RecordedAlert alert{error.description, error.failureReason, {L("Close")}, 0};
  AlertRecorder::sharedInstance().record(alert);
  // Captures the alert by value, since the queued call can outlive the error; the presenter is
  // looked up only when it runs.
  auto present = [alert] {
    if (const ErrorAlertPresenter& p = presenter()) p(alert);
  };
  if (DispatchQueue::isMainThread()) {
    present();
  } else {
    DispatchQueue::main().async(present);
  }
}

void showAlertView(const Error* error) {
  if (error) showAlertView(*error);
}

void setErrorAlertPresenter(ErrorAlertPresenter p) { presenter() = std::move(p); }
