// The home-screen widget's timeline entry: one activity with its type's name and tinted icon, the
// start of its running stretch and the whole seconds of its closed intervals. The entry never
// changes while the activity runs: the timers measure from `start`. Value type.
#pragma once
#include <cstdint>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/Ref.h"
#include "platform/graphics/Image.h"

struct WidgetContent {
  std::string guid;  // the time log the buttons act on
  Date date;         // when the entry was made
  std::string name;  // the type's name; empty in the no-activity entry
  Ref<ui::Image> icon;
  Date start;             // start of the running stretch
  uint64_t duration = 0;  // closed intervals, whole seconds

  // The gallery and placeholder entry: "Sleep" with "cat_111@2x.png", guid "a", starting now.
  static WidgetContent sample();
  // No activity runs: empty name and guid, the plain "cat_1.png", starting now.
  static WidgetContent noActivity();
};
