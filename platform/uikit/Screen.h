// The device screen: bounds in points, scale, the interface idiom and the orientation.
// rotate() turns the device, swapping width and height, and tells the window's screens; the
// screens on show may refuse it.
// A phone with a notch or an island keeps its top and bottom edges for the status bar and the home
// indicator: safeAreaInsets() says how much, and every part of the UI layer that places something by
// those edges (status bar, bars, keyboard, home indicator) asks it here.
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

  // The edges the device keeps for itself in the current orientation: on a notched phone the top
  // 44, 47 or 59 points (by model) and the bottom 34 in portrait; in landscape the sides the
  // top's width and the bottom 21. Zero on the 20-point phones and on tablets.
  EdgeInsets safeAreaInsets() const;
  // Whether the phone has a notch or an island (a top inset taller than a 20-point status bar).
  bool isNotched() const { return notchTop() > 0; }

  // Sets up the device: portrait size, scale and idiom (tests and the shell).
  void configure(Size portraitSize, double scale, UserInterfaceIdiom idiom);
  // The same from a description: "WIDTHxHEIGHT" in points (200 to 4096 each), "phone"
  // (375x667), "narrow" (320x568) or "pad" (768x1024); a notched phone's size (375x812, 390x844,
  // 393x852, 414x896, 428x926, 430x932) is that phone, with its insets; a tablet when the shorter side is at least
  // 768. False, and nothing changed, for anything else.
  bool configure(const std::string& description);
  // Turns the device when the window's screens allow it: the root screen, and any full-screen
  // screen presented over it, must rotate and support the orientation. False when it stays.
  bool rotate(InterfaceOrientation orientation);

 private:
  Screen() = default;
  // The top inset of the notched phone of this portrait size, 0 for any other device.
  double notchTop() const;
  Size portrait_{375, 667};
  double scale_ = 2;
  UserInterfaceIdiom idiom_ = UserInterfaceIdiom::Phone;
  InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
};

}  // namespace ui
