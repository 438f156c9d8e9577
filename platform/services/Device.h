// The device the process runs on, as the system describes it: the hardware model identifier, the
// operating-system version text and the vendor identifier. Tests and tools may override the first
// two; overrides are forgotten on a SharedInstances reset. Thread-safe.
#pragma once
#include <optional>
#include <string>

class Device {
 public:
  // The machine field of uname(2) unless overridden (e.g. "x86_64"; on the phone "iPhone9,1").
  static std::string machineIdentifier();
  static void setMachineIdentifier(std::optional<std::string> identifier);

  // The operating-system version text ("17.2"); kDefaultSystemVersion unless overridden.
  static constexpr const char* kDefaultSystemVersion = "17.0";
  static std::string systemVersion();
  static void setSystemVersion(std::optional<std::string> version);

  // A UUID string that stays the same for this device home: made on first use and kept in
  // Library/identifierForVendor.
  static std::string identifierForVendor();
};
