/*
 * Picks the icon file for the theme current at the call; an item already made keeps its file name.
 */
#include "Classes/UI/More/Settings/MoreItem.h"

#include "theme/ApplicationTheme.h"

MoreItem MoreItem::itemWithIcon(const std::string& icon, const std::string& title,
                                const std::string& controller) {
  const bool flat = ApplicationTheme::currentTheme()->ios7StyleTheme;
  return MoreItem{icon + (flat ? "_ios7.png" : ".png"), title, controller};
}
