#include "extensions/widget/lib/LiveActivityOnLockScreen.h"

#include <algorithm>

#include "extensions/widget/lib/WidgetDrawing.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/TickingImageView.h"

Ref<ui::View> liveActivityOnLockScreen(const LockScreenLiveActivityView& view, double width,
                                       Date now,
                                       std::function<void(const std::string& link)> openLink) {
  const ui::Size full = kLockScreenLiveActivitySize;
  const double scale = std::min(1.0, width / full.width);
  // The timer counts on: the card is drawn afresh at each second it is shown at. What the card
  // shows, for a reader of the screen: the activity, its timer and its start.
  auto picture = std::make_shared<ui::TickingImageView>(
      [view](Date at) { return drawLockScreenLiveActivity(view, at); },
      [view](Date at) {
        return view.state.typeName + "  " + view.headline(at) + "  " +
               LockScreenLiveActivityView::fromText() + view.startTime.text(at);
      },
      ui::TickingImageView::phaseOf(view.timer.reference));
  picture->refresh(now);
  picture->setFrame(ui::Rect(0, 0, full.width * scale, full.height * scale));
  picture->userInteractionEnabled = true;
  const std::vector<ui::Rect> frames = lockScreenLiveActivityButtonFrames(view);
  for (size_t i = 0; i < frames.size(); ++i) {
    const ui::Rect& f = frames[i];
    // Clear: the picture shows the button; this takes its touch.
    auto press = std::make_shared<ui::Button>(
        ui::ButtonType::Custom,
        ui::Rect(f.minX() * scale, f.minY() * scale, f.width() * scale, f.height() * scale));
    press->accessibilityLabel = view.buttons[i].operation;
    WidgetButton button = view.buttons[i];
    press->addTarget(ui::kTouchUpInside, [button, openLink](ui::Control&) {
      std::string link = button.tap();
      if (!link.empty() && openLink) openLink(link);
    });
    picture->addSubview(press);
  }
  return picture;
}
