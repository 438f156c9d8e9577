// A row of the title menu: a tinted icon and a title, centred as one block in the row, with a
// one-point separator along the bottom. Main thread only.
#pragma once
#include <string>

#include "Classes/UI/Common/PixelPerfectView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/TableViewCell.h"

class MenuCell : public ui::TableViewCell {
 public:
  explicit MenuCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "MenuCell"; }

  // Icon image width + space + title width.
  static double contentWidthForIcon(const std::string& icon, const std::string& title);
  // Icon image width + space: where every title starts.
  static double leftMarginForTitleWithIcon(const std::string& icon);
  static ui::Font titleLabelFont();
  static double space();

  double contentWidth() const { return contentWidth_; }
  void setContentWidth(double width);
  double titleLeftMargin() const { return titleLeftMargin_; }
  void setTitleLeftMargin(double margin);
  void setupWithIcon(const std::string& icon, const std::string& title);

  Ref<ui::ImageView> separatorView;
  Ref<ui::View> containerView;
  Ref<PixelPerfectView> iconView;
  Ref<ui::Label> titleLabel;

 private:
  double contentWidth_ = 0;
  double titleLeftMargin_ = 0;
};
