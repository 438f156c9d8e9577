/*
 * Wraps ICU zones in shared, constant Impl objects and answers offset questions by passing the
 * date to ICU and turning its milliseconds into seconds. Named zones come from a cache under
 * gCacheMutex, while fixed offsets are built anew on each call. The default zone is an optional
 * under gDefaultMutex; while it is empty, the system zone, detected once, stands in.
 */
#include "platform/foundation/TimeZone.h"

#include <unicode/basictz.h>
#include <unicode/simpletz.h>
#include <unicode/tztrans.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/IcuBridge.h"
#include "platform/foundation/SharedInstances.h"

using icubridge::fromUtf8;
using icubridge::toUDate;

namespace {
// Takes ownership of `zone`.
std::shared_ptr<const TimeZone::Impl> makeImpl(std::string name, icu::TimeZone* zone) {
  auto impl = std::make_shared<TimeZone::Impl>();
  impl->name = std::move(name);
  impl->zone.reset(zone);
  return impl;
}

// Zone rules are loaded once per name: loading is far dearer than a lookup.
std::mutex gCacheMutex;
std::map<std::string, std::shared_ptr<const TimeZone::Impl>>& cache() {
  static std::map<std::string, std::shared_ptr<const TimeZone::Impl>> c;
  return c;
}

std::mutex gDefaultMutex;
std::optional<TimeZone> gDefault;
std::once_flag gResetRegistered;
}  // namespace

TimeZone::TimeZone() : TimeZone(UTC()) {}

std::optional<TimeZone> TimeZone::timeZoneWithName(const std::string& name) {
  if (name.empty()) return std::nullopt;
  std::lock_guard lock(gCacheMutex);
  auto found = cache().find(name);
  if (found != cache().end()) return TimeZone(found->second);
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(fromUtf8(name)));
  // ICU answers an unrecognised name with its "unknown" zone rather than null, hence the
  // comparison. Failures are not cached.
  if (!zone || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
  auto impl = makeImpl(name, zone.release());
  cache().emplace(name, impl);
  return TimeZone(impl);
}

TimeZone TimeZone::timeZoneForSecondsFromGMT(int seconds) {
  if (seconds == 0) return UTC();
  int a = seconds < 0 ? -seconds : seconds;
  char name[32];
  // For -19800 seconds, a is 19800, giving 5 hours and 330 % 60 = 30 minutes: "GMT-0530".
  std::snprintf(name, sizeof name, "GMT%c%02d%02d", seconds < 0 ? '-' : '+', a / 3600,
                (a / 60) % 60);
  return TimeZone(makeImpl(name, new icu::SimpleTimeZone(seconds * 1000, fromUtf8(name))));
}

TimeZone TimeZone::UTC() {
  // ICU owns the zone getGMT() returns, so the Impl gets a clone it may delete.
  static const TimeZone utc(makeImpl("GMT", icu::TimeZone::getGMT()->clone()));
  return utc;
}

TimeZone TimeZone::systemTimeZone() {
  static const TimeZone system = [] {
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    if (host && *host != icu::TimeZone::getUnknown()) {
      icu::UnicodeString id;
      host->getID(id);
      if (auto named = timeZoneWithName(icubridge::toUtf8(id))) return *named;
    }
    return UTC();
  }();
  return system;
}

TimeZone TimeZone::defaultTimeZone() {
  std::lock_guard lock(gDefaultMutex);
  // May take gCacheMutex while holding gDefaultMutex; code holding gCacheMutex must therefore not
  // ask for the default zone.
  return gDefault ? *gDefault : systemTimeZone();
}

void TimeZone::setDefaultTimeZone(const TimeZone& zone) {
  std::call_once(gResetRegistered,
                 [] { SharedInstances::registerReset([] { resetDefaultTimeZone(); }); });
  std::lock_guard lock(gDefaultMutex);
  gDefault = zone;
}

void TimeZone::resetDefaultTimeZone() {
  std::lock_guard lock(gDefaultMutex);
  gDefault.reset();
}

const std::string& TimeZone::name() const { return impl_->name; }

int TimeZone::secondsFromGMTForDate(Date date) const {
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  // `false` says the date is UTC, not local wall time. Berlin in summer yields 3600000 + 3600000
  // ms, so 7200 seconds.
  impl_->zone->getOffset(toUDate(date), false, raw, dst, status);
  return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

int TimeZone::secondsFromGMT() const { return secondsFromGMTForDate(Clock::now()); }

bool TimeZone::isDaylightSavingTimeForDate(Date date) const {
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  impl_->zone->getOffset(toUDate(date), false, raw, dst, status);
  return U_SUCCESS(status) && dst != 0;
}

int TimeZone::rawOffsetSeconds() const { return impl_->zone->getRawOffset() / 1000; }

bool TimeZone::hasTransitionBetween(Date from, Date to) const {
  const auto* rules = dynamic_cast<const icu::BasicTimeZone*>(impl_->zone.get());
  if (!rules) return true;
  icu::TimeZoneTransition next;
  // `true` makes the search inclusive, so a transition exactly at `from` counts; a zone with no
  // later transition gives false.
  if (!rules->getNextTransition(toUDate(from), true, next)) return false;
  return next.getTime() <= toUDate(to);
}
