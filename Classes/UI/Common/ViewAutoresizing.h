// The autoresizing bits screens record in autoresizingMask, under the short names the screens
// use; the view layer applies them when a superview changes size.
#pragma once
#include "platform/uikit/View.h"

inline constexpr int kAutoresizingNone = ui::kAutoresizingNone;
inline constexpr int kAutoresizingFlexibleLeftMargin = ui::kAutoresizingFlexibleLeftMargin;
inline constexpr int kAutoresizingFlexibleWidth = ui::kAutoresizingFlexibleWidth;
inline constexpr int kAutoresizingFlexibleRightMargin = ui::kAutoresizingFlexibleRightMargin;
inline constexpr int kAutoresizingFlexibleTopMargin = ui::kAutoresizingFlexibleTopMargin;
inline constexpr int kAutoresizingFlexibleHeight = ui::kAutoresizingFlexibleHeight;
inline constexpr int kAutoresizingFlexibleBottomMargin = ui::kAutoresizingFlexibleBottomMargin;
inline constexpr int kAutoresizingFlexibleSize = ui::kAutoresizingFlexibleSize;
