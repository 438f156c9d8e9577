// Date helpers for day arithmetic in the current calendar and zone (a calendar day lasts 23 or 25
// hours across a daylight-saving change), plus the cached 24-hour-clock test.
//
// All helpers use one shared autoupdating calendar, which follows later changes of the default
// zone and locale; it is made on first use and kept for the life of the process. Thread-safe
// once made.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"

namespace DateExtension {

// The calendar every helper, period and record of the model uses.
const Calendar& sharedAutoupdatingCalendar();

// 00:00:00 of the date's calendar day (`day` and `dayStart` are the same).
Date day(Date date);
Date dayStart(Date date);
// 23:59:59 of the date's calendar day.
Date dayFinish(Date date);
// Year, month and day.
DateComponents dayComponent(Date date);
// Year, month, day, hour, minute and second.
DateComponents dayTimeComponent(Date date);
// Weekday (1 Sunday ... 7 Saturday) and hour.
DateComponents weekdayTimeComponents(Date date);
// Both dates on the same calendar day; false when `other` is absent.
bool isTheSameDayWithDate(Date date, std::optional<Date> other);
// n calendar days later (earlier when negative), keeping the wall-clock time; 0 gives `date`.
Date dateByAddingDays(Date date, int64_t days);
// The date with its seconds and fractions removed, in local wall-clock minutes.
Date dateWithZeroSeconds(Date date);
Date dateFromComponents(const DateComponents& components);
// Calendar days from the start of a's day to the start of b's day (negative when b is earlier).
int64_t daysBetweenDate1(Date a, Date b);
// The first and the last moment the date editors offer: the times backups and the sync accept
// (1970-01-01 00:00:00 to 9999-12-31 23:59:59 UTC, whatever the zone shows them as). Every date a
// person sets lies between them.
Date earliestEditableDate();
Date latestEditableDate();
// Why a date cannot be saved from an editor (the message key), or nullptr when it can.
const char* uneditableDateReason(Date date);

// Whether the current locale shows times on a 24-hour clock. Computed once and then cached for
// the process (the settings read it for the user's default time format); tests start without a
// cached answer (SharedInstances::resetAll()).
bool currentLocaleTimeIs24HourFormat();

}  // namespace DateExtension
