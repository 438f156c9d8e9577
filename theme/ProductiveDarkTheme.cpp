/*
 * Turns the dark palette into a near-black one by overwriting colours in the constructor. The
 * DarkTheme constructor has already run by then, so a field not named here keeps the value it
 * left. Several colours are copied from fields set a few lines earlier, which makes the order of
 * the assignments part of the result.
 */
#include "theme/ProductiveDarkTheme.h"

#include "Classes/UI/Common/UIColorExtension.h"

ProductiveDarkTheme::ProductiveDarkTheme() {
  const ui::Color white = ui::Color::whiteColor();
  const ui::Color text = colorWithRGB(0xEEEEEE);
  const ui::Color separator = colorWithRGB(0x414141);

  navigationBarColor = colorWithRGB(0x292929);
  tabBarBkgndColor = colorWithRGB(0x292929);
  tabBarItemsColorNormal = colorWithRGB(0x999999);
  tabBarItemsColorSelected = white;
  color1ForCategoriesSeparator = separator;
  color2ForCategoriesSeparator = separator;
  cellSeparatorColor1 = separator;
  cellSeparatorColor2 = separator;
  actionColor = colorWithRGB(0x333333);

  // The history texts are copied from the type-selection colour while it holds the light grey;
  // the type colours turn white afterwards.
  selectCategoryTableCellColor = text;
  logsCellLabelColor = selectCategoryTableCellColor;
  logsCellCategoryNameColor = selectCategoryTableCellColor;
  logsCellLabelDurationColor = selectCategoryTableCellColor;
  logsCellDayHeaderColor = selectCategoryTableCellColor;
  logsCellIntervalColor = selectCategoryTableCellColor;
  // Leaves the theme without a shadow colour here, which is not the same as holding a transparent
  // one.
  logsCellLabelShadowColor.reset();
  logsCellLabelDurationShadowColor.reset();
  logsCellDayHeaderShadowColor.reset();

  tableBackgroundColor = colorWithRGB(0x242424);
  cellBackgroundGradientFromColor = colorWithRGB(0x333333);
  cellBackgroundGradientToColor = colorWithRGB(0x333333);
  cellSelectedBackgroundColor = colorWithRGB(0x444444);
  segmCtrlTintColor = white;
  selectCategoryTableCellColor = white;
  categoryCellLabelColor = white;
  activityCurrentCellNameColor = white;
  activityCurrentCellDurationColor = white;
  minorTimerColor = colorWithRGB(0xCCCCCC);
  minorTimerLabelOvertimeColor = colorWithRGB(0xE93C37);
  // Copies 0xCCCCCC, so it has to follow the line that sets minorTimerColor.
  foregroundTextColor = minorTimerColor;
  // Takes the 0xEEEEEE kept in the history colour above, not the white that
  // selectCategoryTableCellColor holds by now.
  plotTitleColor = logsCellCategoryNameColor;
  barChartTitleBkgndColor = colorWithRGB(0x333333);
  colorForBarChartBandFill = colorWithRGB(0x393939);
  goalProgressBkgndColor = colorWithRGB(0x888888);
  goalColorProgress1 = colorWithRGB(0x6DAC35);
  goalColorProgress2 = colorWithRGB(0xA6C613);
  goalColorProgress3 = colorWithRGB(0xE0CD2C);
  goalColorProgress4 = colorWithRGB(0xEF9D1C);
  goalColorProgress5 = colorWithRGB(0xEB7743);
  goalColorProgress6 = colorWithRGB(0xE55A53);
  // The reminder-hour colours stay those the dark palette took from its own cells and table.
}
