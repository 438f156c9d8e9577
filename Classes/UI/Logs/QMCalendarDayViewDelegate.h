// What the calendar reports to the history screen: a tapped event, a double tap (switch between
// the fixed hour height and the scaled time line) and the period arrows.
#pragma once
#include "platform/foundation/Ref.h"

class QMCalendarEvent;

class QMCalendarDayViewDelegate {
 public:
  virtual ~QMCalendarDayViewDelegate() = default;
  virtual void onPress(const Ref<QMCalendarEvent>& event) = 0;
  virtual void onDoubleTap() = 0;
  virtual void onPrev() = 0;
  virtual void onNext() = 0;
};
