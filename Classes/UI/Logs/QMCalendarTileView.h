// The tile of one calendar event: its colour, and its title when the tile is tall enough. The
// description label is laid out but stays empty. A touch-up-inside is the tap the day column
// listens to. Main thread only.
#pragma once
#include "Classes/UI/Logs/QMCalendarEvent.h"
#include "platform/uikit/Control.h"
#include "platform/uikit/Label.h"

class QMCalendarTileView : public ui::Control {
 public:
  explicit QMCalendarTileView(ui::Rect frame = ui::Rect());
  std::string kind() const override { return "QMCalendarTileView"; }

  Ref<ui::Label> titleLabel;
  Ref<ui::Label> descriptionLabel;
  Ref<QMCalendarEvent> event;

  // The person's tap on the tile.
  void tap() { sendActionsForControlEvents(ui::kTouchUpInside); }
  void layoutSubviews() override;
};
