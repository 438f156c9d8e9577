/*
 * Turns the light palette into a dark one by overwriting fields after the DefaultTheme constructor
 * has filled them. A field not assigned here keeps its inherited value, such as commentColor or
 * tabBarBkgndName, so a new light default also shows up in this theme until it is overridden.
 * Colours are set first, then images handed to setters, then artwork file names.
 */
#include "theme/DarkTheme.h"

#include "Classes/UI/Common/UIColorExtension.h"
#include "platform/uikit/ImageNamed.h"

DarkTheme::DarkTheme() {
  const ui::Color white = ui::Color::whiteColor();
  const ui::Color cell = colorWithRGB(0x333A3E);
  const ui::Color table = colorWithRGB(0x222526);
  const ui::Color tint = colorWithRGB(0xCADFEC);
  const ui::Color separator = colorWithRGB(0x8B9CA7);

  // Replaces the true set by DefaultTheme and has to agree with isDark(), which returns a fixed
  // true and does not read this field.
  light = false;
  navigationBarColor = colorWithRGB(0x33414E);
  tabBarBkgndColor = colorWithRGB(0x33414D);
  tabBarItemsColorNormal = colorWithRGB(0x69889F);
  // Must be set explicitly: DefaultTheme copied its own bar colour here, so without this line the
  // selected item would stay 0xD75451 although navigationBarColor is now 0x33414E.
  tabBarItemsColorSelected = white;
  actionColor = colorWithRGB(0x666666);
  tableBackgroundColor = table;
  // Equal ends make the gradient a flat 0x333A3E fill, so change both together.
  cellBackgroundGradientFromColor = cell;
  cellBackgroundGradientToColor = cell;

  // The light blue reaches every list text through the type-selection colour.
  selectCategoryTableCellColor = tint;
  segmCtrlTintColor = tint;
  activityCurrentCellNameColor = tint;
  // These copies read fields assigned just above, so they must stay below them. Without this
  // override the label would keep the inherited 0x333333, almost the same as the 0x333A3E cell
  // behind it.
  logsCellLabelColor = selectCategoryTableCellColor;
  logsCellCategoryNameColor = selectCategoryTableCellColor;
  logsCellLabelDurationColor = selectCategoryTableCellColor;
  logsCellDayHeaderColor = selectCategoryTableCellColor;
  logsCellIntervalColor = selectCategoryTableCellColor;
  categoryCellLabelColor = selectCategoryTableCellColor;
  minorTimerColor = activityCurrentCellNameColor;
  plotTitleColor = segmCtrlTintColor;
  selectIconImageColor = selectCategoryTableCellColor;
  // Leaves the three shadow colours with no value, which is different from holding a clear colour.
  logsCellLabelShadowColor.reset();
  logsCellLabelDurationShadowColor.reset();
  logsCellDayHeaderShadowColor.reset();

  headerBkgndColor = ui::Color::clearColor();
  editActivityLabelDateColor = white;
  activityCurrentCellDurationColor = white;
  currActivityDelimeterColor = colorWithRGB(0x5C5F61);
  colorForBarChartBandFill = colorWithRGB(0x30373B);
  barChartTitleBkgndColor = cell;
  color1ForCategoriesSeparator = separator;
  color2ForCategoriesSeparator = separator;
  cellSeparatorColor1 = separator;
  cellSeparatorColor2 = separator;
  cellSelectedBackgroundColor = colorWithRGB(0x3A484E);
  notificationHourFillNormalColor = cell;
  notificationHourFillSelectedColor = tint;
  notificationHourStrokeColor = table;

  // The history switch keeps the flat artwork, loaded now.
  setLogsSegmControlListNormal(ui::imageNamed("btnList_ios7.png"));
  // The eight files are the ones DefaultTheme stores by name, so renaming one means changing both
  // constructors.
  setLogsSegmControlListSelected(ui::imageNamed("btnList_ios7_h.png"));
  setLogsSegmControlChartNormal(ui::imageNamed("btnChart_ios7.png"));
  setLogsSegmControlChartSelected(ui::imageNamed("btnChart_ios7_h.png"));
  setLogsSegmControlChartCenterNormal(ui::imageNamed("btnChartCenter_ios7.png"));
  setLogsSegmControlChartCenterSelected(ui::imageNamed("btnChartCenter_ios7_h.png"));
  setLogsSegmControlCalendarNormal(ui::imageNamed("btnCalendar_ios7.png"));
  setLogsSegmControlCalendarSelected(ui::imageNamed("btnCalendar_ios7_h.png"));

  imageBtnPlayName = "ac_btnPlay_ios7_dark.png";
  imageBtnPauseName = "ac_btnPause_ios7_dark.png";
  imageBtnStopName = "ac_btnStop_ios7_dark.png";
  // Uses the same file as imageBtnStopName, whereas DefaultTheme has a separate one for the single
  // button.
  imageBtnStopSingleName = "ac_btnStop_ios7_dark.png";
  imagePieChartUnloggedOnName = "pc_btnUnlogged_ios7_dark_s.png";
  imagePieChartUnloggedOffName = "pc_btnUnlogged_ios7_dark.png";
  imagePieChartDetailsBtnName = "pc_btnDetails_ios7_dark.png";
  activityCornerCountName = "ca_groupCountCorner7StyleDark.png";
  activityCornerCountRightName = "ca_groupCountCorner7StyleDark.png";
  imageGroupCountName = "ca_cellGroupCountCorner_ios7Dark.png";
  accessoryCheckmarkFullName = "cm_accessoryFull_ios7_dark.png";
  accessoryCheckmarkHalfName = "cm_accessoryHalf_ios7_dark.png";
  tabBarBkgndLandscapeIPadName = "tb_bkgnd_ios7_dark_l.png";
}
