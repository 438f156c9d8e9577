// The Live Activity as the lock screen shows it: the host's picture of it, scaled to the width
// the lock screen gives it, with its pause and stop buttons pressable over the drawn ones (found
// as "pause" and "stop"). A press runs what the button runs: from iOS 17 the intent, in the
// process showing the lock screen; before, the button's link goes to `openLink`. Main thread.
#pragma once
#include <functional>
#include <string>

#include "extensions/widget/lib/LockScreenLiveActivityView.h"
#include "platform/uikit/View.h"

Ref<ui::View> liveActivityOnLockScreen(const LockScreenLiveActivityView& view, double width,
                                       Date now,
                                       std::function<void(const std::string& link)> openLink);
