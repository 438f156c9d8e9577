// One row of the More tab: its icon file, its localised title and the class name of the screen
// it opens. Plain data.
#pragma once
#include <string>

struct MoreItem {
  std::string icon;
  std::string title;
  std::string controller;

  // The icon name gets "_ios7.png" in the flat themes and ".png" in the others.
  static MoreItem itemWithIcon(const std::string& icon, const std::string& title,
                               const std::string& controller);
};
