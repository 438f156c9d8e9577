/*
 * The model and system version come from an override when one is set, and otherwise from uname or
 * the default text. Both overrides sit behind one mutex and are cleared together on a reset. The
 * vendor identifier takes a separate path, with its own lock and a file in the home.
 */
#include "platform/services/Device.h"

#include <sys/utsname.h>

#include <fstream>
#include <mutex>

#include "platform/foundation/Home.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UUID.h"

namespace {
struct Overrides {
  std::mutex mutex;
  std::optional<std::string> machine;
  std::optional<std::string> version;
};

Overrides& overrides() {
  static Overrides* made = [] {
    auto* o = new Overrides();
    SharedInstances::registerReset([o] {
      std::lock_guard lock(o->mutex);
      o->machine.reset();
      o->version.reset();
    });
    return o;
  }();
  return *made;
}
}  // namespace

std::string Device::machineIdentifier() {
  Overrides& o = overrides();
  {
    std::lock_guard lock(o.mutex);
    if (o.machine) return *o.machine;
  }
  struct utsname name {};
  // A failed call gives an empty string, not an error.
  if (::uname(&name) != 0) return "";
  return name.machine;
}

void Device::setMachineIdentifier(std::optional<std::string> identifier) {
  Overrides& o = overrides();
  std::lock_guard lock(o.mutex);
  o.machine = std::move(identifier);
}

std::string Device::systemVersion() {
  Overrides& o = overrides();
  std::lock_guard lock(o.mutex);
  return o.version.value_or(kDefaultSystemVersion);
}

void Device::setSystemVersion(std::optional<std::string> version) {
  Overrides& o = overrides();
  std::lock_guard lock(o.mutex);
  // Passing nullopt removes the override, so the default version shows again.
  o.version = std::move(version);
}

std::string Device::identifierForVendor() {
  static std::mutex mutex;
  // Held over both the read and the creation; otherwise two threads on first use could each make a
  // different identifier.
  std::lock_guard lock(mutex);
  const std::string path = Home::library() + "/identifierForVendor";
  std::string id;
  // Only a first line of 36 characters, the length of a hyphenated UUID, is accepted. An empty or
  // cut-off file is overwritten with a new identifier.
  if (std::ifstream in(path); in && std::getline(in, id) && id.size() == 36) return id;
  id = UUID::UUIDString();
  std::ofstream(path, std::ios::trunc) << id << '\n';
  return id;
}
