#include "Classes/UI/More/Settings/ApplicationIcon.h"

#include <filesystem>
#include <fstream>

#include "platform/foundation/Home.h"
#include "platform/foundation/SharedInstances.h"

namespace {
struct IconState {
  std::optional<Error> failure;
  IconState() {
    SharedInstances::registerReset([this] { failure.reset(); });
  }
};
IconState& state() {
  static IconState s;
  return s;
}

// The system keeps the choice outside the application's data, so it outlives the process: one
// file in the device home holding the name (absent for the primary icon).
std::filesystem::path iconFile() {
  return std::filesystem::path(Home::library()) / "AlternateIconName";
}
}  // namespace

std::optional<std::string> ApplicationIcon::alternateIconName() {
  std::ifstream in(iconFile());
  std::string name;
  if (!in || !std::getline(in, name) || name.empty()) return std::nullopt;
  return name;
}

void ApplicationIcon::setAlternateIconName(
    const std::optional<std::string>& name,
    std::function<void(const std::optional<Error>&)> completion) {
  std::optional<Error> error = state().failure;
  if (!error) {
    std::error_code ec;
    if (!name) {
      std::filesystem::remove(iconFile(), ec);
    } else {
      std::filesystem::create_directories(iconFile().parent_path(), ec);
      std::ofstream out(iconFile(), std::ios::trunc);
      out << *name << '\n';
      if (!out.flush()) error = Error{"NSCocoaErrorDomain", 512, "The icon could not be changed.", ""};
    }
  }
  if (completion) completion(error);
}

void ApplicationIcon::setFailure(std::optional<Error> error) { state().failure = std::move(error); }
