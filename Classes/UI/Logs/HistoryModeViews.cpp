/*
 * Keeps one process-wide factory; make asks it for a set and returns null while none is installed.
 */
#include "Classes/UI/Logs/HistoryModeViews.h"

namespace {

HistoryModeViews::Factory& factory() {
  static HistoryModeViews::Factory f;
  return f;
}

}  // namespace

void HistoryModeViews::setFactory(Factory f) { factory() = std::move(f); }

std::unique_ptr<HistoryModeViews> HistoryModeViews::make(HistoryViewController& screen) {
  return factory() ? factory()(screen) : nullptr;
}
