// Hands the screens of this library to the screens of other libraries that open them: the More
// tab's "Goals" and "Reports" rows, the activity-type details' chart button and the rows of the
// history's pie-chart details. Called once at start-up, after which those places make the real
// screens and rows. Main thread.
#pragma once

class StatisticsScreens {
 public:
  static void registerScreens();
};
