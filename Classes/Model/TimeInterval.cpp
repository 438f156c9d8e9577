/*
 * Decides by two separate rules when recorded intervals count as the same. merge() compares stored
 * versions by owner, bounds and deleted flag, and logs both sides and the test that failed.
 * isEqual() and hash() serve the sets of intervals and look at guid, range and type instead.
 */
#include "Classes/Model/TimeInterval.h"

#include <functional>

#include "Classes/Model/ModelEquality.h"
#include "platform/foundation/Log.h"

namespace {

// An absent range or start reads as 0, so two intervals that both lack a start agree on it in
// merge().
int64_t fromSeconds(const TimeInterval& i) {
  return i.range && i.range->fromDate() ? i.range->fromDate()->seconds() : 0;
}
int64_t toSeconds(const TimeInterval& i) {
  return i.range && i.range->toDate() ? i.range->toDate()->seconds() : 0;
}

void logInterval(const char* label, const TimeInterval& i) {
  ZLOG_INFO("{}: {{guid: {}, deleted: {:d}, updatedOn: {}, from: {}, to: {}}}", label,
            i.guid.value_or("(null)"), i.deleted ? 1 : 0, i.updatedOn, fromSeconds(i),
            toSeconds(i));
}

}  // namespace

bool TimeInterval::merge(const SyncObject& other) const {
  if (other.kind() != ModelKind::TimeInterval) return false;
  const auto& o = static_cast<const TimeInterval&>(other);
  logInterval("Interval1", *this);
  logInterval("Interval2", o);
  // Two absent owners fail here too, since an absent value equals nothing.
  if (!model::presentAndEqual(logGuid, o.logGuid)) {
    ZLOG_WARN("ERROR: Somewhere log was changed for time interval - it should not be possible");
    return false;
  }
  if (fromSeconds(*this) != fromSeconds(o)) {
    ZLOG_WARN("m1");
    return false;
  }
  if (toSeconds(*this) != toSeconds(o)) {
    ZLOG_WARN("m2");
    return false;
  }
  if (deleted != o.deleted) {
    ZLOG_WARN("Interval deleted locally: {:d}", deleted ? 1 : 0);
    return false;
  }
  // The comment is not compared: an interval carries its activity's comment, which the server
  // never holds for intervals, so comparing it would set a device against its own rows.
  return true;
}

bool TimeInterval::isEqual(const TimeInterval& other) const {
  if (this == &other) return true;
  // An interval lacking a guid, range or type equals only itself, so two such copies stay apart in
  // a set.
  return model::presentAndEqual(guid, other.guid) && range && other.range &&
         range->isEqual(*other.range) && model::presentAndEqual(categoryGuid, other.categoryGuid);
}

std::size_t TimeInterval::hash() const {
  // The guid is left out: equal intervals still hash alike, and isEqual() separates those that
  // differ only in guid.
  const std::size_t rangeHash = range ? range->hash() : 0;
  const std::size_t categoryHash = categoryGuid ? std::hash<std::string>{}(*categoryGuid) : 0;
  return rangeHash * 31 + categoryHash * 7;
}

Ref<TimeInterval> TimeInterval::clone() const {
  auto i = std::make_shared<TimeInterval>();
  i->guid = guid;
  i->logGuid = logGuid;
  i->categoryGuid = categoryGuid;
  // The range is cloned so that the copy does not share the source's range object.
  if (range) i->range = range->clone();
  return i;
}
