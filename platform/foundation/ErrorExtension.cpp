#include "platform/foundation/ErrorExtension.h"

#include "platform/foundation/AlertRecorder.h"
#include "platform/foundation/Localization.h"

Error errorWithDomain(const std::optional<std::string>& domain, long code,
                      const std::optional<std::string>& description,
                      const std::optional<std::string>& failureReason) {
  return Error::errorWithDomain(domain.value_or(""), code, description.value_or(""),
                                failureReason.value_or(""));
}

void showAlertView(const Error& error) {
  AlertRecorder::sharedInstance().record(
      RecordedAlert{error.description, error.failureReason, {L("Close")}, 0});
}

void showAlertView(const Error* error) {
  if (error) showAlertView(*error);
}
