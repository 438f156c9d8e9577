// The device screen: bounds in points, scale, the interface idiom and the orientation.
// rotate() turns the device, swapping width and height, and tells the window's screens; the
// screens on show may refuse it.
// Defaults to a 375 x 667 phone at scale 2. Main thread only.
#pragma once
#include <string>

#include "platform/graphics/Geometry.h"

namespace ui {

enum class UserInterfaceIdiom { Phone, Pad };
enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
 public:
  static Screen& mainScreen();

  Rect bounds() const;
  double scale() const { return scale_; }
  UserInterfaceIdiom idiom() const { return idiom_; }
  InterfaceOrientation orientation() const { return orientation_; }
  bool isLandscape() const {
    return orientation_ == InterfaceOrientation::LandscapeLeft ||
           orientation_ == InterfaceOrientation::LandscapeRight;
  }

  // Sets up the device: portrait size, scale and idiom (tests and the shell).
  void configure(Size portraitSize, double scale, UserInterfaceIdiom idiom);
  // The same from a description: "WIDTHxHEIGHT" in points (200 to 4096 each), "phone"
  // (375x667), "narrow" (320x568) or "pad" (768x1024); a tablet when the shorter side is at least
  // 768. False, and nothing changed, for anything else.
  bool configure(const std::string& description);
  // Turns the device when the window's screens allow it: the root screen, and any full-screen
  // screen presented over it, must rotate and support the orientation. False when it stays.
  bool rotate(InterfaceOrientation orientation);

 private:
  Screen() = default;
  Size portrait_{375, 667};
  double scale_ = 2;
  UserInterfaceIdiom idiom_ = UserInterfaceIdiom::Phone;
  InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
};

}  // namespace ui
