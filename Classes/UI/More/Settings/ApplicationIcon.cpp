#include "Classes/UI/More/Settings/ApplicationIcon.h"

#include "platform/foundation/SharedInstances.h"

namespace {
struct IconState {
  std::optional<std::string> name;
  std::optional<Error> failure;
  IconState() {
    SharedInstances::registerReset([this] {
      name.reset();
      failure.reset();
    });
  }
};
IconState& state() {
  static IconState s;
  return s;
}
}  // namespace

std::optional<std::string> ApplicationIcon::alternateIconName() { return state().name; }

void ApplicationIcon::setAlternateIconName(
    const std::optional<std::string>& name,
    std::function<void(const std::optional<Error>&)> completion) {
  std::optional<Error> error = state().failure;
  if (!error) state().name = name;
  if (completion) completion(error);
}

void ApplicationIcon::setFailure(std::optional<Error> error) { state().failure = std::move(error); }
