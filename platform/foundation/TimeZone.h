// A geopolitical time zone (Olson name such as "Europe/Berlin") or a fixed offset from GMT.
// Immutable value type backed by ICU's zone rules; copies share the rules. Safe on any thread.
// The process-wide default zone (what calendars and formatters use unless told otherwise) is
// settable; tests pin it per case.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Date.h"

class TimeZone {
 public:
  struct Impl;  // ICU rules; defined in IcuBridge.h for the platform's own sources

  TimeZone();  // GMT

  // Empty when `name` is not a known zone (Olson name, "UTC", "GMT", "GMT+01:00").
  static std::optional<TimeZone> timeZoneWithName(const std::string& name);
  static TimeZone timeZoneForSecondsFromGMT(int seconds);
  static TimeZone UTC();

  // The host's zone (TZ variable, else /etc/localtime); read once per process.
  static TimeZone systemTimeZone();
  // The zone everything uses unless told otherwise: the system zone until set. Thread-safe.
  static TimeZone defaultTimeZone();
  static void setDefaultTimeZone(const TimeZone& zone);
  static void resetDefaultTimeZone();  // back to the system zone

  const std::string& name() const;
  int secondsFromGMTForDate(Date date) const;
  int secondsFromGMT() const;  // at Clock's now
  bool isDaylightSavingTimeForDate(Date date) const;
  // Offset from GMT without daylight-saving time.
  int rawOffsetSeconds() const;
  // Whether the zone's rules change its offset (or its daylight-saving state) at any instant in
  // [from, to]; true when the rules cannot tell.
  bool hasTransitionBetween(Date from, Date to) const;

  bool operator==(const TimeZone& other) const { return name() == other.name(); }

  const Impl& impl() const { return *impl_; }

 private:
  explicit TimeZone(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<const Impl> impl_;
};
