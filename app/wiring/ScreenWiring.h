// Connects the screens of the separate screen libraries to each other: the More tab's rows, the
// pickers and editors one screen opens from another, the History modes. Each library only exposes
// a hook; this is the one place that knows them all. Called once at start-up, before launch, and
// by tests that drive screens across libraries. Main thread only.
#pragma once

class ScreenWiring {
 public:
  static void install();
};
