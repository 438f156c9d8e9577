/*
 * Fills in the light palette and the flat artwork names as plain field assignments. DarkTheme
 * derives from this class, so these values are also its starting point, and changing one here
 * alters the dark theme wherever that constructor does not assign the field again. Images are
 * recorded only as file names here; nothing is loaded.
 */
#include "theme/DefaultTheme.h"

#include "Classes/UI/Common/UIColorExtension.h"

DefaultTheme::DefaultTheme() {
  const ui::Color white = ui::Color::whiteColor();

  // DarkTheme sets this back to false in its own constructor, which runs after this one.
  light = true;
  navigationBarColor = colorWithRGB(0xD75451);
  navBarTitleColor = white;
  navBarTitleShadowColor = ui::Color::clearColor();
  navBarItemsColor = white;
  actionColor = colorWithRGB(0x2C9FFF);
  tabBarItemsColorNormal = colorWithRGB(0x838282);
  // Takes the value navigationBarColor has at this moment, 0xD75451, so it must follow that
  // assignment. Later changes to the bar colour do not reach it.
  tabBarItemsColorSelected = navigationBarColor;
  tableBackgroundColor = colorWithRGB(0xEFEFF4);
  commentColor = colorWithRGB(0x838282);
  cellSeparatorColor1 = colorWithRGB(0xDDDDDD);
  colorForBtnCancel = white;
  itemsTitleColor = white;
  colorHeaderCellLabel = white;
  headerBkgndColor = white;
  barChartTitleBkgndColor = white;
  logsCellLabelColor = colorWithRGB(0x333333);
  logsCellCategoryNameColor = colorWithRGB(0x333333);
  cellSelectedBackgroundColor = colorWithRGB(0xEEEEEE);
  lblCellGroupCountColor = colorWithRGB(0x8A8A8A);
  cellTextFieldLabelFont = ui::Font::systemFontOfSize(15);
  // Null means the theme holds no shadow object for the tab bar.
  tabBarShadow = nullptr;

  tabBarBkgndName = "tb_bkgnd_ios7.png";
  tabBarBkgndXName = "tb_bkgnd_io7x.png";
  tabBarBkgndLandscapeIPadName = "tb_bkgnd_ios7_l~ipad.png";
  // Both corner fields share one file, so a change to the artwork affects the two alike.
  activityCornerCountName = "ca_groupCountCorner_ios7.png";
  activityCornerCountRightName = "ca_groupCountCorner_ios7.png";
  // The normal and highlighted states use the same image, so the artwork does not change on a
  // press.
  navBarItemBackImgNormalName = "cm_backIndicator.png";
  navBarItemBackImgHighlightedName = "cm_backIndicator.png";
  imageBtnAddCellHeaderName = "cm_cellHeaderBtnAdd_ios7.png";
  imageBtnAddCellHeaderHighlightedName = "cm_cellHeaderBtnAdd_ios7.png";
  imageLogsCellArrowLeftName = "disclosureIndicatorBack_ios7.png";
  imageLogsCellArrowRightName = "disclosureIndicator_ios7.png";
  disclosureIndicatorName = "disclosureIndicator_ios7.png";
  imageGroupCountName = "ca_cellGroupCountCorner_ios7.png";
  // The five tab names carry no .png extension, unlike the other names in this constructor.
  activitiesTabImageName = "tb_activities_ios7";
  logsTabImageName = "tb_logs_ios7";
  categoriesTabImageName = "tb_categories_ios7";
  goalsTabImageName = "tb_goals_ios7";
  moreTabImageName = "tb_more_ios7";
  imageBtnPlayName = "ac_btnPlay_ios7.png";
  imageBtnPauseName = "ac_btnPause_ios7.png";
  imageBtnStopName = "ac_btnStop_ios7.png";
  imageBtnStopSingleName = "ac_btnStopSingle_ios7.png";
  logsIntervalSelectCellShuffleArrowDownName = "lo_shuffleArrow_wht.png";
  logsIntervalSelectCellShuffleArrowUpName = "lo_shuffleArrowUp_wht.png";
  navBarShuffleArrowDownName = "lo_shuffleNavBarArrow_ios7.png";
  navBarShuffleArrowUpName = "lo_shuffleNavBarArrowUp_ios7.png";
  activityIconBackName = "ca_iconBack_ios7.png";
  imageBellName = "etl_imgBell_ios7.png";
  imageIntervalName = "etl_imgIntervals_ios7.png";
  delimiterDescendingName = "ac_delimiterDescending_ios7.png";
  // DarkTheme passes these same eight files to its setters as images, so keep the two lists in
  // step.
  logsSegmControlListNormalName = "btnList_ios7.png";
  logsSegmControlListSelectedName = "btnList_ios7_h.png";
  logsSegmControlChartNormalName = "btnChart_ios7.png";
  logsSegmControlChartSelectedName = "btnChart_ios7_h.png";
  logsSegmControlChartCenterNormalName = "btnChartCenter_ios7.png";
  logsSegmControlChartCenterSelectedName = "btnChartCenter_ios7_h.png";
  logsSegmControlCalendarNormalName = "btnCalendar_ios7.png";
  logsSegmControlCalendarSelectedName = "btnCalendar_ios7_h.png";
}
