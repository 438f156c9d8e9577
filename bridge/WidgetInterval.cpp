/*
 * Loads a closed interval at exact or minute precision, compares two intervals and measures one.
 */
#include "bridge/WidgetInterval.h"

#include "platform/foundation/Home.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sqlite/ResultSet.h"

// An interval lacking either end equals only itself.
bool WidgetInterval::isEqual(const WidgetModel& other) const {
  if (this == &other) return true;
  if (other.kind() != Kind::Interval) return false;
  const auto& o = static_cast<const WidgetInterval&>(other);
  return equalPresent(guid, o.guid) && from && o.from && *from == *o.from && to && o.to &&
         *to == *o.to;
}

Ref<WidgetInterval> WidgetInterval::intervalFromResultSet(const ResultSet& rs) {
  auto interval = std::make_shared<WidgetInterval>();
  interval->guid = rs.stringFor("guid");
  auto group = UserDefaults::initWithSuiteName(Home::kAppGroup);
  // At minute precision 10:00:40 to 10:05:10 loads as 10:00:00 to 10:05:00, so duration() gives
  // 300 instead of 270. Without the suite the exact times are used.
  const bool minutes = group && group->integerForKey("dateTimePrecision") == 1;
  interval->from = rs.dateFor(minutes ? "start_m" : "start");
  interval->to = rs.dateFor(minutes ? "finish_m" : "finish");
  return interval;
}

uint64_t WidgetInterval::duration() const {
  if (!from || !to) return 0;
  const auto d = static_cast<int64_t>(to->timeIntervalSinceDate(*from));
  // Tested while still signed, as a negative value would turn into a huge unsigned one.
  return d > 0 ? static_cast<uint64_t>(d) : 0;
}
