// What a day column of the calendar reports: the event whose tile was tapped.
#pragma once
#include "platform/foundation/Ref.h"

class QMCalendarEvent;

class QMCalendarDayEventsViewDelegate {
 public:
  virtual ~QMCalendarDayEventsViewDelegate() = default;
  virtual void onPress(const Ref<QMCalendarEvent>&) {}
};
