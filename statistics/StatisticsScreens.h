// Hands the screens of this library to the screens of other libraries that open them: the More
// tab's "Goals" and "Reports" rows and the activity-type details' chart button. Called once at
// start-up, after which those places make the real screens. Main thread.
#pragma once

class StatisticsScreens {
 public:
  static void registerScreens();
};
