/*
 * Serves as its own data source and delegate, and turns two parallel lists, titles and icon names,
 * into rows that share one layout. Setting the lists yields the frame, the common content width
 * and the title margin; cellForRowAtIndexPath then hands the last two to each new MenuCell. The
 * menu delegate has to be set before the items, since setItems asks it for the row height.
 */
#include "Classes/UI/Common/MenuTableView.h"

#include <algorithm>

#include "Classes/UI/Common/MenuCell.h"
#include "Classes/UI/Common/ViewAutoresizing.h"

MenuTableView::MenuTableView(ui::Rect frame) : ui::TableView(frame, ui::TableViewStyle::Plain) {
  dataSource = this;
  delegate = this;
  autoresizingMask = kAutoresizingFlexibleWidth;
  scrollEnabled = false;
  separatorStyle = ui::TableViewSeparatorStyle::None;
}

void MenuTableView::setItems(const std::vector<std::string>& items) {
  items_ = items;
  double h = (menuDelegate && !items_.empty()) ? menuDelegate->heightForMenuItem(0) : 0;
  double total = h * double(items_.size());
  // Five items of 44 make a height of 220 at y -230, so the bottom edge rests at -10. Without a
  // delegate or items the height is 0.
  setFrame(ui::Rect(0, -10 - total, frame().width(), total));
  if (!icons_.empty()) calculateContentGeometry();
}

void MenuTableView::setIcons(const std::vector<std::string>& icons) {
  icons_ = icons;
  if (contentWidth_ <= 0 && !items_.empty()) calculateContentGeometry();
}

void MenuTableView::calculateContentGeometry() {
  contentWidth_ = 0;
  leftMargin_ = 0;
  // The two maxima are taken separately and may come from different rows. An item with no icon
  // entry is measured with an empty name.
  for (size_t i = 0; i < items_.size(); ++i) {
    std::string icon = i < icons_.size() ? icons_[i] : "";
    contentWidth_ = std::max(contentWidth_, MenuCell::contentWidthForIcon(icon, items_[i]));
    leftMargin_ = std::max(leftMargin_, MenuCell::leftMarginForTitleWithIcon(icon));
  }
}

Ref<ui::TableViewCell> MenuTableView::cellForRowAtIndexPath(ui::TableView&,
                                                            ui::IndexPath indexPath) {
  auto cell = std::make_shared<MenuCell>();
  size_t i = size_t(indexPath.row);
  cell->setFrame(ui::Rect(0, 0, frame().width(), heightForRowAtIndexPath(*this, indexPath)));
  // setContentWidth reads the content view's bounds, so the row is sized and laid out before it.
  cell->layoutIfNeeded();
  cell->setContentWidth(contentWidth_);
  cell->setTitleLeftMargin(leftMargin_);
  cell->setupWithIcon(i < icons_.size() ? icons_[i] : "", items_[i]);
  cell->separatorView->hidden = i + 1 == items_.size();
  return cell;
}

double MenuTableView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return menuDelegate ? menuDelegate->heightForMenuItem((unsigned long)indexPath.row) : 44;
}

void MenuTableView::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (menuDelegate) menuDelegate->didSelectMenuItem((unsigned long)indexPath.row);
  deselectRowAtIndexPath(indexPath, true);
}
