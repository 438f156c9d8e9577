// The autoresizing bits views record in autoresizingMask (the platform's values). The headless
// layer stores them; the shell's views lay themselves out explicitly where it matters.
#pragma once

inline constexpr int kAutoresizingNone = 0;
inline constexpr int kAutoresizingFlexibleLeftMargin = 1 << 0;
inline constexpr int kAutoresizingFlexibleWidth = 1 << 1;
inline constexpr int kAutoresizingFlexibleRightMargin = 1 << 2;
inline constexpr int kAutoresizingFlexibleTopMargin = 1 << 3;
inline constexpr int kAutoresizingFlexibleHeight = 1 << 4;
inline constexpr int kAutoresizingFlexibleBottomMargin = 1 << 5;
inline constexpr int kAutoresizingFlexibleSize =
    kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight;
