/*
 * Passes icon changes to the shared application, unless a failure set beforehand stands in for its
 * answer.
 */
#include "Classes/UI/More/Settings/ApplicationIcon.h"

#include "platform/foundation/SharedInstances.h"
#include "platform/uikit/Application.h"

namespace {
struct IconState {
  std::optional<Error> failure;
  IconState() {
    // The state is a function-local static, so the captured pointer outlives this constructor.
    SharedInstances::registerReset([this] { failure.reset(); });
  }
};
IconState& state() {
  static IconState s;
  return s;
}

}  // namespace

std::optional<std::string> ApplicationIcon::alternateIconName() {
  return ui::Application::sharedApplication().alternateIconName();
}

void ApplicationIcon::setAlternateIconName(
    const std::optional<std::string>& name,
    std::function<void(const std::optional<Error>&)> completion) {
  // A set failure wins: the application is not asked and its icon stays as it was.
  std::optional<Error> error = state().failure;
  if (!error && !ui::Application::sharedApplication().setAlternateIconName(name))
    error = Error{"NSCocoaErrorDomain", 512, "The icon could not be changed.", ""};
  // Runs before this method returns; an empty completion is skipped.
  if (completion) completion(error);
}

void ApplicationIcon::setFailure(std::optional<Error> error) { state().failure = std::move(error); }
