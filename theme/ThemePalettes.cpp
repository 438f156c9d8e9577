/*
 * Writes palettes into a theme object that already holds its defaults, changing only what differs.
 * The flat variants are plain runs of assignments. The older themes come from a table: applyOlder
 * finds the row by name, applyRow copies it into the theme and has applyFamily build the artwork
 * names from a suffix, and applyParticulars then adds what a row cannot express. Later steps
 * overwrite earlier ones, so that order matters. Whatever no step writes stays as the caller left
 * it, so the result depends on the state of the theme passed in.
 */
#include "theme/ThemePalettes.h"

#include <cstdint>

#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Label.h"
#include "theme/ApplicationTheme.h"

namespace {

using OptColor = ApplicationTheme::OptColor;

// ---- Flat variants ------------------------------------------------------------------------------

void setHistorySwitchNames(ApplicationTheme& t, const char* const names[8]) {
  // The array is read by position: list, chart, centred chart, calendar, each as normal then
  // selected. The parameter is really a pointer, so the compiler does not check the length, and an
  // array with fewer than eight entries would be read past its end.
  t.logsSegmControlListNormalName = names[0];
  t.logsSegmControlListSelectedName = names[1];
  t.logsSegmControlChartNormalName = names[2];
  t.logsSegmControlChartSelectedName = names[3];
  t.logsSegmControlChartCenterNormalName = names[4];
  t.logsSegmControlChartCenterSelectedName = names[5];
  t.logsSegmControlCalendarNormalName = names[6];
  t.logsSegmControlCalendarSelectedName = names[7];
}

// The order must match the indexes in setHistorySwitchNames; swapping two entries would show the
// wrong picture without any error.
constexpr const char* kFlatHistorySwitch[8] = {
    "btnList_ios7.png",     "btnList_ios7_h.png",      "btnChart_ios7.png",
    "btnChart_ios7_h.png",  "btnChartCenter_ios7.png", "btnChartCenter_ios7_h.png",
    "btnCalendar_ios7.png", "btnCalendar_ios7_h.png"};

// Same order as the array above. The centred chart has "dark" before "ios7" in its names while the
// others have it after, so these names cannot be derived from the plain ones by adding one suffix.
constexpr const char* kFlatDarkHistorySwitch[8] = {
    "btnList_ios7_dark.png",     "btnList_ios7_dark_h.png",      "btnChart_ios7_dark.png",
    "btnChart_ios7_dark_h.png",  "btnChartCenter_dark_ios7.png", "btnChartCenter_dark_ios7_h.png",
    "btnCalendar_ios7_dark.png", "btnCalendar_ios7_dark_h.png"};

// ---- Older themes -------------------------------------------------------------------------------

// A colour cell of the table: keep the common default, no colour, a standard colour, a 24-bit
// value or a pattern of an asset.
struct Col {
  // Keep is the default, so a colour that a row does not mention becomes an empty Col and put
  // leaves the theme's value alone. Nil is different: it is an explicit order to remove the
  // colour.
  enum Kind { Keep, Nil, White, Black, Clear, Hex, Pattern } kind = Keep;
  // Read only when kind is Hex; the other kinds leave it at 0, which therefore does not mean
  // black.
  uint32_t rgb = 0;
  // Read only when kind is Pattern, and must then point to an asset name that outlives the table.
  // The string literals used in the rows do.
  const char* pattern = nullptr;
};
// Clears the theme's colour. Writing Col{} instead would keep the default, so the two are not
// interchangeable in a row.
constexpr Col kNil{Col::Nil};
constexpr Col kWhite{Col::White};
constexpr Col kBlack{Col::Black};
// A transparent colour that is present, whereas kNil leaves the field with no colour at all. Code
// that tests whether the field is set sees the two differently.
constexpr Col kClear{Col::Clear};
// Only stores the number at compile time; the colour object is made when put runs for the chosen
// theme.
constexpr Col hex(uint32_t v) { return Col{Col::Hex, v, nullptr}; }
// Stores just the asset name, so listing a pattern in the table loads no image.
constexpr Col pattern(const char* asset) { return Col{Col::Pattern, 0, asset}; }

// Applies one table cell to one field of the theme. Each case returns by itself and there is no
// default case, so a new Kind needs its own case here or it would silently act like Keep.
void put(OptColor& target, const Col& c) {
  switch (c.kind) {
    // The target is not touched, so whatever an earlier step or the caller put there survives. The
    // White row, for instance, leaves all its colours to this case.
    case Col::Keep:
      return;
    case Col::Nil:
      target.reset();
      return;
    case Col::White:
      target = ui::Color::whiteColor();
      return;
    case Col::Black:
      target = ui::Color::blackColor();
      return;
    case Col::Clear:
      target = ui::Color::clearColor();
      return;
    case Col::Hex:
      target = colorWithRGB(c.rgb);
      return;
    case Col::Pattern:
      // The image is requested here, when the theme is applied, so only the patterns of the
      // selected row are looked up.
      target = ui::Color::colorWithPatternImage(ui::imageNamed(c.pattern));
      return;
  }
}

// One older theme. Asset fields left empty keep the common "_wht" artwork; colour fields left
// out keep the common defaults. `family` is the ending of the theme's own button, switch and
// activity artwork ("_wht" is the common one and changes nothing); `tabFamily` that of its tabs.
struct OlderPalette {
  // The key that applyOlder compares, so each row must set it: comparing a string with a null
  // pointer is undefined. The rows use designated initialisers, which have to follow the order of
  // these declarations, so moving a field means reordering the rows that name it.
  const char* name = nullptr;
  // The switches from here to italicCommentFont have no keep state. A row that omits one gets the
  // value written here, and applyRow stores that over whatever the theme held.
  bool light = true;
  bool segmentedControlIsCustom = true;
  bool backButtonWithTitle = true;
  bool cellHeaderBtnEditHasTitle = true;
  bool cellsHaveShadow = false;
  bool boldTextFieldFont = true;
  bool italicCommentFont = true;
  // Joined into file names by applyFamily, so it carries its leading underscore but no extension.
  const char* family = "_wht";
  // Separate from family because the two can differ: the "iPhone Blue" row uses "_blu" for its
  // buttons and "_ibt" for its tabs.
  const char* tabFamily = "_wht";
  // A full name rather than a suffix, and it wins over the name built from tabFamily. "Dark
  // tweetbot" uses it to show the "_wht" goals tab among its "_tbt" tabs.
  const char* goalsTabImageName = nullptr;
  const char* navigationBarImage = nullptr;
  // May be left out. If the theme then has no notched image at all, portraitNavigationBarImage
  // fills the bar on a notched phone with the mean colour of navigationBarImage.
  const char* navigationBarImageX = nullptr;
  const char* navigationBarImageLandscape = nullptr;
  const char* navigationBarImageLandscapeFull = nullptr;
  const char* tabBarBkgndName = nullptr;
  const char* tabBarBkgndXName = nullptr;
  const char* tabBarBkgndLandscapeIPadName = nullptr;
  const char* tabBarShadow = nullptr;  // "" for none
  // The telling colours.
  Col navBarTitleColor{}, navBarTitleShadowColor{}, navBarItemsColor{}, tabTitleColor{};
  // Two equal gradient ends give a flat cell, as with 0x333333 twice in "iPhone Black"; "Default"
  // runs from 0xEFEEEE to 0xE4E4E9. A row should set both ends or neither, since an omitted end
  // keeps the theme's earlier colour.
  Col tableBackgroundColor{}, cellBackgroundGradientFromColor{}, cellBackgroundGradientToColor{};
  Col cellBorderColor{}, cellSelectedBackgroundColor{}, logsCellLabelColor{};
  Col activityCurrentCellNameColor{}, colorCategoryDefault{}, toolBarColor{};
  // The secondary colours, chosen once for the light or dark scheme of each theme.
  Col cellDarkLineColor{}, cellLightLineColor{}, cellSeparatorColor1{}, cellSeparatorColor2{};
  // A colour added to this struct also needs its own put line in applyRow. Without it the rows
  // still compile, but the value never reaches the theme.
  Col colorHeaderCellGradientFrom{}, colorHeaderCellGradientTo{}, colorHeaderCellLabel{};
  Col colorHeaderCellLabelShadow{}, colorEmptyCellLabel{}, colorEmptyCellLabelShadow{};
  Col colorForLogBtnGradientFrom{}, colorForLogBtnGradientTo{}, colorForLogBtnShadow{};
  Col logsCellCategoryNameColor{}, logsCellLabelShadowColor{}, logsCellLabelDurationColor{};
  Col logsCellLabelDurationShadowColor{}, logsCellDayHeaderColor{}, logsCellDayHeaderShadowColor{};
  Col logsCellIntervalColor{}, commentColor{}, activityCurrentCellDurationColor{};
  Col activityCurrentCellNameShadowColor{}, minorTimerColor{}, categoryCellLabelColor{};
  Col selectCategoryTableCellColor{}, itemsTitleColor{}, colorForBtnCancel{};
  Col syncHeaderBkgndColor{}, syncHeaderUnderlineColor{}, goalProgressBkgndColor{};
};

// The reviewed table of the older themes.
const OlderPalette kOlderPalettes[] = {
    {
        .name = "Default",
        .backButtonWithTitle = false,
        .cellHeaderBtnEditHasTitle = false,
        .cellsHaveShadow = true,
        .italicCommentFont = false,
        .family = "",
        .tabFamily = "",
        .navigationBarImage = "nb_bkgnd.png",
        .navigationBarImageLandscape = "nb_bkgnd_l.png",
        .navigationBarImageLandscapeFull = "nb_bkgnd_l_f.png",
        .tabBarBkgndName = "tb_bkgnd~ipad.png",
        .tabBarBkgndXName = "tb_bkgndx.png",
        .tabBarBkgndLandscapeIPadName = "tb_bkgndIOS7_l~ipad.png",
        .tabBarShadow = "tb_shadow.png",
        .navBarTitleColor = kWhite,
        .navBarTitleShadowColor = kBlack,
        .navBarItemsColor = kWhite,
        .tabTitleColor = kNil,
        .tableBackgroundColor = pattern("background_pattern.png"),
        .cellBackgroundGradientFromColor = hex(0xEFEEEE),
        .cellBackgroundGradientToColor = hex(0xE4E4E9),
        .cellBorderColor = hex(0xB0AFAF),
        .cellSelectedBackgroundColor = hex(0xCCCCCC),
        .logsCellLabelColor = hex(0x545E6A),
        .activityCurrentCellNameColor = hex(0x545E6A),
        .colorCategoryDefault = hex(0x245C95),
        .toolBarColor = kNil,
        .cellDarkLineColor = hex(0xC8C7C7),
        .cellLightLineColor = kWhite,
        .cellSeparatorColor1 = hex(0xD3D3D3),
        .cellSeparatorColor2 = kWhite,
        .colorHeaderCellLabel = hex(0x4C566C),
        .colorHeaderCellLabelShadow = kWhite,
        .colorEmptyCellLabel = hex(0x7A7A7A),
        .colorEmptyCellLabelShadow = kWhite,
        .colorForLogBtnGradientFrom = hex(0xF7F7F7),
        .colorForLogBtnGradientTo = hex(0xE1E1E1),
        .colorForLogBtnShadow = hex(0x9A9A9A),
        .logsCellCategoryNameColor = hex(0x545E6A),
        .logsCellLabelShadowColor = kWhite,
        .logsCellDayHeaderColor = hex(0x4C566C),
    },
    {
        .name = "iPhone Black",
        .segmentedControlIsCustom = false,
        .family = "_ibt",
        .tabFamily = "_ibt",
        .navigationBarImage = "nb_bkgnd_ibt.png",
        .navigationBarImageX = "nb_bkgnd_ibtx.png",
        .navigationBarImageLandscape = "nb_bkgnd_ibt_l.png",
        .navigationBarImageLandscapeFull = "nb_bkgnd_ibt_l_f~ipad.png",
        .tabBarBkgndName = "tb_bkgnd_ibt.png",
        .tabBarBkgndXName = "tb_bkgnd_ibtx.png",
        .tabBarBkgndLandscapeIPadName = "tb_bkgnd_ibt_ios7_l~ipad.png",
        .tabBarShadow = "",
        .navBarTitleColor = kWhite,
        .navBarTitleShadowColor = kClear,
        .navBarItemsColor = kWhite,
        .tabTitleColor = kWhite,
        .tableBackgroundColor = hex(0x181818),
        .cellBackgroundGradientFromColor = hex(0x333333),
        .cellBackgroundGradientToColor = hex(0x333333),
        .cellBorderColor = hex(0x181818),
        .cellSelectedBackgroundColor = hex(0x555555),
        .logsCellLabelColor = kWhite,
        .activityCurrentCellNameColor = kWhite,
        .colorCategoryDefault = hex(0xC74A6C),
        .toolBarColor = hex(0x333333),
        .cellDarkLineColor = hex(0x222222),
        .cellLightLineColor = hex(0x444444),
        .cellSeparatorColor1 = hex(0x222222),
        .cellSeparatorColor2 = hex(0x444444),
        .colorHeaderCellGradientFrom = hex(0x3A3A3A),
        .colorHeaderCellGradientTo = hex(0x2A2A2A),
        .colorHeaderCellLabel = kWhite,
        .colorHeaderCellLabelShadow = kBlack,
        .colorEmptyCellLabel = hex(0x999999),
        .colorEmptyCellLabelShadow = kBlack,
        .colorForLogBtnGradientFrom = hex(0x444444),
        .colorForLogBtnGradientTo = hex(0x2E2E2E),
        .colorForLogBtnShadow = kBlack,
        .logsCellCategoryNameColor = kWhite,
        .logsCellLabelShadowColor = kBlack,
        .logsCellLabelDurationColor = hex(0xEEEEEE),
        .logsCellLabelDurationShadowColor = kBlack,
        .logsCellDayHeaderColor = hex(0xCCCCCC),
        .logsCellDayHeaderShadowColor = kBlack,
        .logsCellIntervalColor = hex(0xEEEEEE),
        .commentColor = hex(0xAAAAAA),
        .activityCurrentCellDurationColor = kWhite,
        .activityCurrentCellNameShadowColor = kBlack,
        .minorTimerColor = hex(0xAAAAAA),
        .categoryCellLabelColor = kWhite,
        .selectCategoryTableCellColor = kWhite,
        .itemsTitleColor = hex(0xCCCCCC),
        .colorForBtnCancel = kWhite,
        .syncHeaderBkgndColor = hex(0x2A2A2A),
        .syncHeaderUnderlineColor = hex(0x111111),
        .goalProgressBkgndColor = hex(0x444444),
    },
    {
        .name = "Blue Sea",
        .family = "_inst",
        .tabFamily = "_inst",
        .navigationBarImage = "nb_bkgnd_inst.png",
        .navigationBarImageLandscape = "nb_bkgnd_inst_l.png",
        .navigationBarImageLandscapeFull = "nb_bkgnd_inst_l_f~ipad.png",
        .tabBarBkgndName = "tb_bkgnd_inst~ipad.png",
        .tabBarBkgndXName = "tb_bkgnd_instx.png",
        .tabBarBkgndLandscapeIPadName = "tb_bkgnd_inst_ios7_l~ipad.png",
        .tabBarShadow = "tb_shadow.png",
        .navBarTitleColor = kWhite,
        .navBarTitleShadowColor = kClear,
        .navBarItemsColor = kWhite,
        .tabTitleColor = kNil,
        .tableBackgroundColor = pattern("cell-background.png"),
        .cellBackgroundGradientFromColor = hex(0xEEEEEE),
        .cellBackgroundGradientToColor = hex(0xEEEEEE),
        .cellBorderColor = hex(0xB2B2B2),
        .cellSelectedBackgroundColor = hex(0xCCCCCC),
        .logsCellLabelColor = hex(0x545E6A),
        .activityCurrentCellNameColor = hex(0x232323),
        .colorCategoryDefault = hex(0x245C95),
        .toolBarColor = kNil,
        .cellDarkLineColor = hex(0xC4CCD4),
        .cellLightLineColor = kWhite,
        .cellSeparatorColor1 = hex(0xD0D7DE),
        .cellSeparatorColor2 = kWhite,
        .colorHeaderCellGradientFrom = hex(0xD6DEE6),
        .colorHeaderCellGradientTo = hex(0xB9C5D1),
        .colorHeaderCellLabel = hex(0x1F3D5C),
        .colorHeaderCellLabelShadow = hex(0xE6ECF2),
        .colorEmptyCellLabel = hex(0x5D6A76),
        .colorEmptyCellLabelShadow = kWhite,
        .colorForLogBtnGradientFrom = kWhite,
        .colorForLogBtnGradientTo = hex(0xE3E9EF),
        .colorForLogBtnShadow = hex(0x8A99A8),
        .logsCellCategoryNameColor = hex(0x545E6A),
        .logsCellLabelShadowColor = kWhite,
        .logsCellLabelDurationColor = hex(0x2B3E52),
        .logsCellDayHeaderColor = hex(0x1F3D5C),
        .logsCellIntervalColor = hex(0x2B3E52),
        .syncHeaderBkgndColor = hex(0xE6ECF2),
        .syncHeaderUnderlineColor = hex(0xC4CCD4),
    },
    {
        // Only the name and the notched tab-bar background differ from the common defaults.
        .name = "White",
        .boldTextFieldFont = false,
        .tabBarBkgndXName = "tb_bkgnd_whtx@2x.png",
    },
    {
        .name = "Dark tweetbot",
        .light = false,
        .family = "_tbt",
        .tabFamily = "_tbt",
        .goalsTabImageName = "tb_goals_wht",
        .navigationBarImage = "nb_bkgnd_tbt.png",
        .tabBarShadow = "tb_shadow.png",
        .tabTitleColor = kNil,
        .tableBackgroundColor = pattern("background_pattern.png"),
        .cellBackgroundGradientFromColor = hex(0x414141),
        .cellBackgroundGradientToColor = hex(0x414141),
        .cellBorderColor = hex(0x212121),
        .cellSelectedBackgroundColor = hex(0xCCCCCC),
        .logsCellLabelColor = hex(0xF0F0F0),
        .activityCurrentCellNameColor = kWhite,
        .cellDarkLineColor = hex(0x2C2C2C),
        .cellLightLineColor = hex(0x505050),
        .cellSeparatorColor1 = hex(0x2C2C2C),
        .cellSeparatorColor2 = hex(0x505050),
        .colorHeaderCellGradientFrom = hex(0x4A4A4A),
        .colorHeaderCellGradientTo = hex(0x363636),
        .colorHeaderCellLabel = hex(0xF0F0F0),
        .colorHeaderCellLabelShadow = kBlack,
        .colorEmptyCellLabel = hex(0x9A9A9A),
        .colorEmptyCellLabelShadow = kBlack,
        .colorForLogBtnGradientFrom = hex(0x4C4C4C),
        .colorForLogBtnGradientTo = hex(0x383838),
        .colorForLogBtnShadow = kBlack,
        .logsCellCategoryNameColor = hex(0xF0F0F0),
        .logsCellLabelShadowColor = kBlack,
        .logsCellLabelDurationColor = kWhite,
        .logsCellLabelDurationShadowColor = kBlack,
        .logsCellDayHeaderColor = hex(0xDDDDDD),
        .logsCellDayHeaderShadowColor = kBlack,
        .logsCellIntervalColor = hex(0xF0F0F0),
        .commentColor = hex(0xB0B0B0),
        .activityCurrentCellDurationColor = kWhite,
        .activityCurrentCellNameShadowColor = kBlack,
        .minorTimerColor = hex(0xB0B0B0),
        .categoryCellLabelColor = hex(0xF0F0F0),
        .selectCategoryTableCellColor = hex(0xF0F0F0),
        .itemsTitleColor = hex(0xDDDDDD),
        .colorForBtnCancel = hex(0xF0F0F0),
        .syncHeaderBkgndColor = hex(0x363636),
        .syncHeaderUnderlineColor = hex(0x212121),
        .goalProgressBkgndColor = hex(0x555555),
    },
    {
        .name = "iPhone Blue",
        .segmentedControlIsCustom = false,
        .family = "_blu",
        .tabFamily = "_ibt",
        .navigationBarImage = "nb_bkgnd_blu.png",
        .tabBarShadow = "",
        .tabTitleColor = kWhite,
        .tableBackgroundColor = hex(0xCCCCCC),
        .cellBackgroundGradientFromColor = hex(0xEEEEEE),
        .cellBackgroundGradientToColor = hex(0xEEEEEE),
        .cellBorderColor = hex(0xB2B2B2),
        .cellSelectedBackgroundColor = hex(0xCCCCCC),
        .logsCellLabelColor = hex(0x333333),
        .activityCurrentCellNameColor = hex(0x232323),
        .cellDarkLineColor = hex(0xB8B8B8),
        .cellLightLineColor = kWhite,
        .cellSeparatorColor1 = hex(0xC8C8C8),
        .cellSeparatorColor2 = kWhite,
        .colorHeaderCellGradientFrom = hex(0x7FA4D0),
        .colorHeaderCellGradientTo = hex(0x4F7CB4),
        .colorHeaderCellLabel = kWhite,
        .colorHeaderCellLabelShadow = hex(0x3A5F8C),
        .colorEmptyCellLabel = hex(0x777777),
        .colorEmptyCellLabelShadow = kWhite,
        .colorForLogBtnGradientFrom = kWhite,
        .colorForLogBtnGradientTo = hex(0xDDDDDD),
        .colorForLogBtnShadow = hex(0x888888),
        .logsCellCategoryNameColor = hex(0x333333),
        .logsCellLabelShadowColor = kWhite,
        .syncHeaderBkgndColor = hex(0xE4E4E4),
        .syncHeaderUnderlineColor = hex(0xC8C8C8),
    },
    {
        .name = "Pocket",
        .family = "_pkt",
        .tabFamily = "_pkt",
        .navigationBarImage = "nb_bkgnd_pkt.png",
        .tabBarBkgndName = "tb_bkgnd_pkt.png",
        .tabBarShadow = "",
        .navBarTitleColor = hex(0x50575F),
        .navBarItemsColor = hex(0x50575F),
        .tableBackgroundColor = hex(0xECECEC),
        .cellDarkLineColor = hex(0xD5D5D5),
        .cellLightLineColor = kWhite,
        .cellSeparatorColor1 = hex(0xDDDDDD),
        .cellSeparatorColor2 = kWhite,
        .colorHeaderCellGradientFrom = hex(0xF2F2F2),
        .colorHeaderCellGradientTo = hex(0xE0E0E0),
        .colorHeaderCellLabel = hex(0x50575F),
        .colorHeaderCellLabelShadow = kWhite,
    },
};

// Joins the parts and adds the extension: "cm_btnAdd" with "_ibt" and "_h" gives
// "cm_btnAdd_ibt_h.png". The tail goes after the family, so highlighted files must be named in
// that order.
std::string asset(const char* base, const std::string& family, const char* tail = "") {
  return std::string(base) + family + tail + ".png";
}

// The theme's own artwork family for its bar buttons, history switch, activity buttons and
// tabs; the common family "_wht" is what the older defaults already hold.
void applyFamily(ApplicationTheme& t, const OlderPalette& p) {
  // Held as a std::string so that the test below compares characters; comparing two const char
  // pointers with != would compare addresses.
  const std::string f = p.family;
  // The block replaces the whole set at once, so a new family needs a file for every name built
  // here. Nothing in this method falls back to the common artwork for a single missing file.
  if (f != "_wht") {
    t.navBarItemAddImgNormal = ui::imageNamed(asset("cm_btnAdd", f));
    t.navBarItemAddImgHighlighted = ui::imageNamed(asset("cm_btnAdd", f, "_h"));
    t.navBarItemSettingsImgNormal = ui::imageNamed(asset("cm_btnSettings", f));
    t.navBarItemSettingsImgHighlighted = ui::imageNamed(asset("cm_btnSettings", f, "_h"));
    // The cancel, save and back buttons are kept as names, unlike the add and settings images
    // above, which are requested at once.
    t.navBarItemCancelImgNormalName = asset("cm_btnCancel", f);
    t.navBarItemCancelImgHighlightedName = asset("cm_btnCancel", f, "_h");
    t.navBarItemSaveImgNormalName = asset("cm_btnSave", f);
    t.navBarItemSaveImgHighlightedName = asset("cm_btnSave", f, "_h");
    t.navBarItemBackImgNormalName = asset("cm_btnBack", f);
    t.navBarItemBackImgHighlightedName = asset("cm_btnBack", f, "_h");
    t.logsSegmControlListNormalName = asset("btnList", f);
    t.logsSegmControlListSelectedName = asset("btnList", f, "_h");
    t.logsSegmControlChartNormalName = asset("btnChart", f);
    t.logsSegmControlChartSelectedName = asset("btnChart", f, "_h");
    t.logsSegmControlChartCenterNormalName = asset("btnChartCenter", f);
    t.logsSegmControlChartCenterSelectedName = asset("btnChartCenter", f, "_h");
    t.logsSegmControlCalendarNormalName = asset("btnCalendar", f);
    t.logsSegmControlCalendarSelectedName = asset("btnCalendar", f, "_h");
    t.imageBtnPlayName = asset("ac_btnPlay", f);
    t.imageBtnPauseName = asset("ac_btnPause", f);
    t.imageBtnStopName = asset("ac_btnStop", f);
    t.imageBtnStopSingleName = asset("ac_btnStopSingle", f);
  }
  // Checked apart from the family, so a theme may change its tabs without changing its buttons, or
  // the other way round.
  const std::string tabs = p.tabFamily;
  if (tabs != "_wht") {
    // Tab names are built without an extension, for example "tb_logs_tbt", so asset() is not used
    // for them.
    t.activitiesTabImageName = "tb_activities" + tabs;
    t.logsTabImageName = "tb_logs" + tabs;
    t.categoriesTabImageName = "tb_categories" + tabs;
    t.goalsTabImageName = "tb_goals" + tabs;
    t.moreTabImageName = "tb_more" + tabs;
  }
  // Must come after the block above, which would otherwise overwrite it. For "Dark tweetbot" the
  // goals name is first "tb_goals_tbt" and then becomes "tb_goals_wht".
  if (p.goalsTabImageName) t.goalsTabImageName = p.goalsTabImageName;
}

// Copies a row in three ways: plain switches and fonts are written in any case, asset names only
// when the row gives them, and colours through put, which skips the ones left out. The theme must
// therefore hold its defaults beforehand.
void applyRow(ApplicationTheme& t, const OlderPalette& p) {
  // The name comes from the table, so afterwards the theme carries exactly the spelling of the
  // row.
  t.name = p.name;
  t.light = p.light;
  t.segmentedControlIsCustom = p.segmentedControlIsCustom;
  t.backButtonWithTitle = p.backButtonWithTitle;
  t.cellHeaderBtnEditHasTitle = p.cellHeaderBtnEditHasTitle;
  t.cellsHaveShadow = p.cellsHaveShadow;
  // Both fonts are replaced whatever the theme held before. "White" turns the bold off and gets
  // the regular system font at 15 points; "Default" turns the italic off and gets the regular one
  // at 10.
  t.cellTextFieldLabelFont =
      p.boldTextFieldFont ? ui::Font::boldSystemFontOfSize(15) : ui::Font::systemFontOfSize(15);
  t.commentFont =
      p.italicCommentFont ? ui::Font("System-Italic", 10) : ui::Font::systemFontOfSize(10);

  // A null pointer means the row has nothing to say, so the image already in the theme stays. The
  // check also keeps a null name from reaching imageNamed.
  if (p.navigationBarImage) t.navigationBarImage = ui::imageNamed(p.navigationBarImage);
  if (p.navigationBarImageX) t.navigationBarImageX = ui::imageNamed(p.navigationBarImageX);
  if (p.navigationBarImageLandscape) {
    t.navigationBarImageLandscape = ui::imageNamed(p.navigationBarImageLandscape);
  }
  if (p.navigationBarImageLandscapeFull) {
    t.navigationBarImageLandscapeFull = ui::imageNamed(p.navigationBarImageLandscapeFull);
  }
  // These three background names are only stored, and no image is requested for them here.
  if (p.tabBarBkgndName) t.tabBarBkgndName = p.tabBarBkgndName;
  if (p.tabBarBkgndXName) t.tabBarBkgndXName = p.tabBarBkgndXName;
  if (p.tabBarBkgndLandscapeIPadName)
    t.tabBarBkgndLandscapeIPadName = p.tabBarBkgndLandscapeIPadName;
  if (p.tabBarShadow) {
    // There are three outcomes: a null pointer never gets here and keeps the current shadow, a
    // string without characters removes the shadow, and any other string names the image to use.
    t.tabBarShadow = *p.tabBarShadow ? ui::imageNamed(p.tabBarShadow) : nullptr;
  }
  // Has to run before applyParticulars, which replaces some of the button images set here for
  // single themes.
  applyFamily(t, p);

  // From here on each row colour goes to the theme field of the same name. A mismatched pair would
  // compile, because all of them have the same types, so check both names when adding a line.
  put(t.navBarTitleColor, p.navBarTitleColor);
  put(t.navBarTitleShadowColor, p.navBarTitleShadowColor);
  put(t.navBarItemsColor, p.navBarItemsColor);
  put(t.tabTitleColor, p.tabTitleColor);
  // Can be a pattern as well as a plain colour: "Blue Sea" tiles "cell-background.png" here, while
  // "Pocket" uses 0xECECEC.
  put(t.tableBackgroundColor, p.tableBackgroundColor);
  put(t.cellBackgroundGradientFromColor, p.cellBackgroundGradientFromColor);
  put(t.cellBackgroundGradientToColor, p.cellBackgroundGradientToColor);
  put(t.cellBorderColor, p.cellBorderColor);
  put(t.cellSelectedBackgroundColor, p.cellSelectedBackgroundColor);
  // Must be settled before the last statement of this method, which copies it to the
  // segmented-control label. With "iPhone Blue" both end up as 0x333333, and when a row omits it
  // the label follows the value the theme already had.
  put(t.logsCellLabelColor, p.logsCellLabelColor);
  put(t.activityCurrentCellNameColor, p.activityCurrentCellNameColor);
  put(t.colorCategoryDefault, p.colorCategoryDefault);
  put(t.toolBarColor, p.toolBarColor);
  put(t.cellDarkLineColor, p.cellDarkLineColor);
  put(t.cellLightLineColor, p.cellLightLineColor);
  put(t.cellSeparatorColor1, p.cellSeparatorColor1);
  put(t.cellSeparatorColor2, p.cellSeparatorColor2);
  put(t.colorHeaderCellGradientFrom, p.colorHeaderCellGradientFrom);
  put(t.colorHeaderCellGradientTo, p.colorHeaderCellGradientTo);
  put(t.colorHeaderCellLabel, p.colorHeaderCellLabel);
  put(t.colorHeaderCellLabelShadow, p.colorHeaderCellLabelShadow);
  put(t.colorEmptyCellLabel, p.colorEmptyCellLabel);
  put(t.colorEmptyCellLabelShadow, p.colorEmptyCellLabelShadow);
  put(t.colorForLogBtnGradientFrom, p.colorForLogBtnGradientFrom);
  put(t.colorForLogBtnGradientTo, p.colorForLogBtnGradientTo);
  put(t.colorForLogBtnShadow, p.colorForLogBtnShadow);
  put(t.logsCellCategoryNameColor, p.logsCellCategoryNameColor);
  put(t.logsCellLabelShadowColor, p.logsCellLabelShadowColor);
  // "Blue Sea" gives the duration its own 0x2B3E52 while the name beside it is 0x545E6A. A row
  // that sets only the label colour does not change the duration with it.
  put(t.logsCellLabelDurationColor, p.logsCellLabelDurationColor);
  put(t.logsCellLabelDurationShadowColor, p.logsCellLabelDurationShadowColor);
  put(t.logsCellDayHeaderColor, p.logsCellDayHeaderColor);
  put(t.logsCellDayHeaderShadowColor, p.logsCellDayHeaderShadowColor);
  put(t.logsCellIntervalColor, p.logsCellIntervalColor);
  put(t.commentColor, p.commentColor);
  put(t.activityCurrentCellDurationColor, p.activityCurrentCellDurationColor);
  put(t.activityCurrentCellNameShadowColor, p.activityCurrentCellNameShadowColor);
  put(t.minorTimerColor, p.minorTimerColor);
  put(t.categoryCellLabelColor, p.categoryCellLabelColor);
  put(t.selectCategoryTableCellColor, p.selectCategoryTableCellColor);
  put(t.itemsTitleColor, p.itemsTitleColor);
  put(t.colorForBtnCancel, p.colorForBtnCancel);
  put(t.syncHeaderBkgndColor, p.syncHeaderBkgndColor);
  put(t.syncHeaderUnderlineColor, p.syncHeaderUnderlineColor);
  // A light row may leave this out and keep the default; the two dark-celled rows, "iPhone Black"
  // and "Dark tweetbot", each give their own grey.
  put(t.goalProgressBkgndColor, p.goalProgressBkgndColor);
  // The segmented-control label follows the history text, as in the common defaults.
  t.colorForSCUnselLabel = t.logsCellLabelColor;
}

// Loads a plain and an "_s" image for each of the three states. With "_inst" the running pair is
// "sc_running_inst.png" and "sc_running_inst_s.png".
void setStateImages(ApplicationTheme& t, const std::string& f) {
  t.activityStateRunning = ui::imageNamed(asset("sc_running", f));
  t.activityStateRunningS = ui::imageNamed(asset("sc_running", f, "_s"));
  t.activityStatePaused = ui::imageNamed(asset("sc_paused", f));
  t.activityStatePausedS = ui::imageNamed(asset("sc_paused", f, "_s"));
  t.activityStateStopped = ui::imageNamed(asset("sc_stopped", f));
  t.activityStateStoppedS = ui::imageNamed(asset("sc_stopped", f, "_s"));
}

// Gives the highlighted state the same file as the normal one. A theme with separate highlighted
// files must set those names after this call, as "Blue Sea" does, or they would be overwritten.
// The four strings share one type, so their order at the call is not checked by the compiler.
void setSectionHeaderNames(ApplicationTheme& t, const std::string& add, const std::string& edit,
                           const std::string& update, const std::string& cancel) {
  t.imageBtnAddCellHeaderName = add;
  t.imageBtnAddCellHeaderHighlightedName = add;
  t.imageBtnEditCellHeaderName = edit;
  t.imageBtnEditCellHeaderHighlightedName = edit;
  t.imageBtnUpdateCellHeaderName = update;
  t.imageBtnUpdateCellHeaderHighlightedName = update;
  t.imageBtnCancelCellHeaderName = cancel;
  t.imageBtnCancelCellHeaderHighlightedName = cancel;
}

// What the older themes set beyond their row.
void applyParticulars(ApplicationTheme& t, const std::string& name) {
  // Matches the exact names of the table, so renaming a row without its branch here would quietly
  // drop these extras. "White", "Dark tweetbot" and "iPhone Blue" have no branch and leave the
  // method unchanged.
  if (name == "Default") {
    t.setNavBarItemBackImgHighlighted(imageNamedX("cm_btnBack_h.png"));
    t.navBarItemAddImgNormal = ui::imageNamed("cm_btnAdd.png");
    t.navBarItemAddImgHighlighted = ui::imageNamed("cm_btnAdd_h.png");
    t.setNavBarItemSaveImgNormal(imageNamedX("cm_btnSave.png"));
    t.setNavBarItemSaveImgHighlighted(imageNamedX("cm_btnSave_h.png"));
    t.setNavBarItemCancelImgNormal(imageNamedX("cm_btnCancel.png"));
    t.setNavBarItemCancelImgHighlighted(imageNamedX("cm_btnCancel_h.png"));
    // The settings button takes the edit artwork in this theme. applyFamily also writes these two
    // fields, so the choice holds only because this method runs after applyRow.
    t.navBarItemSettingsImgNormal = ui::imageNamed("cm_btnEdit.png");
    t.navBarItemSettingsImgHighlighted = ui::imageNamed("cm_btnEdit_h.png");
    t.navBarItemSettingsRightImgNormal = ui::imageNamed("cm_btnSettings_right.png");
    t.navBarItemSettingsRightImgHighlighted = ui::imageNamed("cm_btnSettings_right_h.png");
    // The arrow-back and right-hand settings images have no counterpart in the table, so they are
    // set here alone and the other older themes keep what they had.
    t.navBarItemArrowBackImgNormal = ui::imageNamed("etl_btnBack.png");
    t.navBarItemArrowBackImgHighlighted = ui::imageNamed("etl_btnBack_h.png");
    setSectionHeaderNames(t, "cm_cellHeaderBtnAdd.png", "cm_cellHeaderBtnEdit.png",
                          "cm_cellHeaderBtnUpdate.png", "cm_cellHeaderBtnCancel.png");
    setStateImages(t, "");
  } else if (name == "iPhone Black") {
    // The names are set one by one instead of through setSectionHeaderNames because the add button
    // is left out and keeps its earlier names.
    t.imageBtnEditCellHeaderName = "cm_btnCancel_ibt.png";
    t.imageBtnEditCellHeaderHighlightedName = "cm_btnCancel_ibt.png";
    t.imageBtnCancelCellHeaderName = "cm_btnCancel_ibt.png";
    t.imageBtnCancelCellHeaderHighlightedName = "cm_btnCancel_ibt.png";
    t.imageBtnUpdateCellHeaderName = "cm_btnSave.png";
    t.imageBtnUpdateCellHeaderHighlightedName = "cm_btnSave.png";
    // The left and right corner counters share a single picture.
    t.activityCornerCountName = "ca_groupCountCorner7Style_ibt.png";
    t.activityCornerCountRightName = "ca_groupCountCorner7Style_ibt.png";
    setStateImages(t, "");
  } else if (name == "Blue Sea") {
    // Fills all eight names first; the four highlighted ones are then replaced below.
    setSectionHeaderNames(t, "cm_cellHeaderBtnAdd_inst.png", "cm_cellHeaderBtnCancel_inst.png",
                          "cm_cellHeaderBtnUpdate_inst.png", "cm_cellHeaderBtnCancel_inst.png");
    // The "_h" files must be named before the images are loaded further down, or the highlighted
    // images would be taken from the normal files.
    t.imageBtnAddCellHeaderHighlightedName = "cm_cellHeaderBtnAdd_inst_h.png";
    t.imageBtnEditCellHeaderHighlightedName = "cm_cellHeaderBtnCancel_inst_h.png";
    t.imageBtnUpdateCellHeaderHighlightedName = "cm_cellHeaderBtnUpdate_inst_h.png";
    t.imageBtnCancelCellHeaderHighlightedName = "cm_cellHeaderBtnCancel_inst_h.png";
    // From here the setters receive images loaded from the names just chosen. The names are
    // dereferenced, so they have to be set by this point; reading an empty one would be undefined.
    t.setImageBtnAddCellHeader(imageNamedX(*t.imageBtnAddCellHeaderName));
    t.setImageBtnAddCellHeaderHighlighted(imageNamedX(*t.imageBtnAddCellHeaderHighlightedName));
    t.setImageBtnEditCellHeader(imageNamedX(*t.imageBtnEditCellHeaderName));
    t.setImageBtnEditCellHeaderHighlighted(imageNamedX(*t.imageBtnEditCellHeaderHighlightedName));
    t.setImageBtnUpdateCellHeader(imageNamedX(*t.imageBtnUpdateCellHeaderName));
    t.setImageBtnUpdateCellHeaderHighlighted(
        imageNamedX(*t.imageBtnUpdateCellHeaderHighlightedName));
    t.setImageBtnCancelCellHeader(imageNamedX(*t.imageBtnCancelCellHeaderName));
    t.setImageBtnCancelCellHeaderHighlighted(
        imageNamedX(*t.imageBtnCancelCellHeaderHighlightedName));
    // This theme has its own state pictures, where "Default" and "iPhone Black" share one set.
    setStateImages(t, "_inst");
  } else if (name == "Pocket") {
    // Builds a fresh label at each call, so the normal and selected labels are separate objects
    // and changing one does not affect the other. They differ only in text colour.
    auto stateLabel = [](const ui::Color& text) {
      auto label = std::make_shared<ui::Label>();
      label->font = ui::Font::fontWithName("Helvetica-Bold", 12);
      label->textAlignment = ui::TextAlignment::Center;
      label->backgroundColor = ui::Color::clearColor();
      label->textColor = text;
      label->shadowColor = ui::Color::blackColor();
      label->shadowOffset = ui::Size{0, -1};
      return label;
    };
    // Grey text marks the normal state and white the selected one, on the same black shadow.
    t.lblStateSegmCtrlNormal = stateLabel(ui::Color::grayColor());
    t.lblStateSegmCtrlSelected = stateLabel(ui::Color::whiteColor());
    // The state pictures of this theme go into fields of their own, so it does not call
    // setStateImages and its activityState images stay as they were.
    t.imgNormal = ui::imageNamed("sc_normal.png");
    t.imgRunning = ui::imageNamed("sc_running.png");
    t.imgPaused = ui::imageNamed("sc_paused.png");
    t.imgStopped = ui::imageNamed("sc_stopped.png");
  }
}

}  // namespace

// Changes only the bar, the tab item colours and the history switch. Everything else, such as the
// title colour, stays as the theme already has it.
void ThemePalettes::applyBlueFlat(ApplicationTheme& t) {
  t.navigationBarColor = colorWithRGB(0x30ADF9);
  t.tabBarItemsColorNormal = colorWithRGB(0x838282);
  // Copies the bar colour, so the bar must be set first; both are then 0x30ADF9. A later change to
  // the bar colour would not carry over to the tabs.
  t.tabBarItemsColorSelected = t.navigationBarColor;
  setHistorySwitchNames(t, kFlatHistorySwitch);
}

// Puts dark titles and blue controls on a white bar, which is why the history switch and the
// highlighted back image take dark artwork here.
void ThemePalettes::applyWhiteFlat(ApplicationTheme& t) {
  // One accent shared by five fields: bar items, selected tab, segmented control, section header
  // label and cancel button. Changing it here keeps them in step.
  const ui::Color blue = colorWithRGB(0x0585FF);
  t.navigationBarColor = ui::Color::whiteColor();
  t.navBarTitleColor = ui::Color::darkGrayColor();
  t.navBarItemsColor = blue;
  t.tabBarItemsColorSelected = blue;
  t.segmCtrlTintColor = blue;
  t.colorHeaderCellLabel = blue;
  t.colorForBtnCancel = blue;
  t.tabBarItemsColorNormal = colorWithRGB(0x838282);
  // Goes with the white bar and its dark grey title; a variant that darkens the bar again has to
  // reconsider this flag too.
  t.statusBarDark = true;
  setHistorySwitchNames(t, kFlatDarkHistorySwitch);
  t.navBarItemBackImgHighlightedName = "cm_backIndicator_ios7_dark.png";
}

// Overwrites colours first, then artwork names, then the goal colours. It does not set the history
// switch names, the status bar flag or the bar title colour, so those come from the palette the
// theme was filled with.
void ThemePalettes::applyBlackFlat(ApplicationTheme& t) {
  const ui::Color white = ui::Color::whiteColor();
  const ui::Color black = ui::Color::blackColor();
  const ui::Color tint = colorWithRGB(0xCADFEC);
  const ui::Color separator = colorWithRGB(0x8B9CA7);

  t.navigationBarColor = black;
  t.tableBackgroundColor = black;
  // Both ends are black, so the cells show no gradient and merge with the table. The separators
  // set further down are what divides them.
  t.cellBackgroundGradientFromColor = black;
  t.cellBackgroundGradientToColor = black;
  t.barChartTitleBkgndColor = black;
  t.tabBarItemsColorNormal = colorWithRGB(0x69889F);
  t.tabBarItemsColorSelected = white;
  t.actionColor = colorWithRGB(0x333333);

  // The dark palette's light blue and separators, with white text.
  t.segmCtrlTintColor = tint;
  t.selectCategoryTableCellColor = white;
  // Slightly off white, unlike the history texts. The minor timer below copies it, so a change
  // here changes both.
  t.activityCurrentCellNameColor = colorWithRGB(0xFAFAFA);
  t.logsCellLabelColor = white;
  t.logsCellCategoryNameColor = white;
  t.logsCellLabelDurationColor = white;
  t.logsCellDayHeaderColor = white;
  t.logsCellIntervalColor = white;
  // Removes the three shadow colours altogether instead of making them black or transparent.
  t.logsCellLabelShadowColor.reset();
  t.logsCellLabelDurationShadowColor.reset();
  t.logsCellDayHeaderShadowColor.reset();
  t.categoryCellLabelColor = white;
  // Reads the 0xFAFAFA stored above; moved before that line it would pick up the colour of the
  // previous palette.
  t.minorTimerColor = t.activityCurrentCellNameColor;
  t.plotTitleColor = tint;
  t.selectIconImageColor = tint;
  t.headerBkgndColor = ui::Color::clearColor();
  t.editActivityLabelDateColor = white;
  t.activityCurrentCellDurationColor = white;
  t.currActivityDelimeterColor = colorWithRGB(0x5C5F61);
  // The two category separators and the two cell separators share one colour, so each pair draws
  // as a single tone instead of a dark and light line.
  t.color1ForCategoriesSeparator = separator;
  t.color2ForCategoriesSeparator = separator;
  t.cellSeparatorColor1 = separator;
  t.cellSeparatorColor2 = separator;
  // Just lighter than the black cell, so a selected row still stands out from its neighbours.
  t.cellSelectedBackgroundColor = colorWithRGB(0x151515);
  t.colorForBarChartBandFill = colorWithRGB(0x111111);
  // An hour's fill and stroke are both black when not selected, so on the black table only the
  // selected hours show, in the light blue.
  t.notificationHourFillNormalColor = black;
  t.notificationHourFillSelectedColor = tint;
  t.notificationHourStrokeColor = black;

  t.imageBtnPlayName = "ac_btnPlay_ios7_dark.png";
  t.imageBtnPauseName = "ac_btnPause_ios7_dark.png";
  t.imageBtnStopName = "ac_btnStop_ios7_dark.png";
  // The single stop button uses the same file as the ordinary one.
  t.imageBtnStopSingleName = "ac_btnStop_ios7_dark.png";
  t.imagePieChartUnloggedOnName = "pc_btnUnlogged_ios7_dark_s.png";
  t.imagePieChartUnloggedOffName = "pc_btnUnlogged_ios7_dark.png";
  t.imagePieChartDetailsBtnName = "pc_btnDetails_ios7_dark.png";
  t.activityCornerCountName = "ca_groupCountCorner7StyleDark.png";
  t.activityCornerCountRightName = "ca_groupCountCorner7StyleDark.png";
  t.imageGroupCountName = "ca_cellGroupCountCorner_ios7Dark.png";
  t.accessoryCheckmarkFullName = "cm_accessoryFull_ios7_dark.png";
  t.accessoryCheckmarkHalfName = "cm_accessoryHalf_ios7_dark.png";
  // Tinted black when loaded (the tab-bar background getters know this theme).
  t.tabBarBkgndName = "tb_bkgnd_ios7_dark.png";
  t.tabBarBkgndXName = "tb_bkgnd_io7x_dark.png";
  t.tabBarBkgndLandscapeIPadName = "tb_bkgnd_ios7_dark_l.png";

  // The six steps use three colours in pairs: 1 and 2 share one, 3 and 4 the next, 5 and 6 the
  // last. To keep that grouping, change both members of a pair together.
  t.goalColorProgress1 = colorWithRGB(0xA9BC7D);
  t.goalColorProgress2 = colorWithRGB(0xA9BC7D);
  t.goalColorProgress3 = colorWithRGB(0xD1A86C);
  t.goalColorProgress4 = colorWithRGB(0xD1A86C);
  t.goalColorProgress5 = colorWithRGB(0xBE7A6C);
  t.goalColorProgress6 = colorWithRGB(0xBE7A6C);
  // Widening the float gives about 0.800000012, so this value does not compare equal to the double
  // literal 0.8.
  t.goalProgressGreen = double(0.8f);
  t.goalProgressRed = 1.0;
  t.goalProgressOpacity = 0.75;
}

// Applies the older theme with this name and tells whether there is one. The theme should be
// freshly filled with the common defaults, because a row writes only its differences. Applying
// "Blue Sea" and then "White" to one object would leave the "Blue Sea" table pattern in place,
// since the "White" row keeps that field.
bool ThemePalettes::applyOlder(ApplicationTheme& t, const std::string& name) {
  for (const OlderPalette& p : kOlderPalettes) {
    // The comparison is exact, including case and spaces: "blue sea" finds nothing. The first
    // match ends the search, so a second row with the same name would never be used.
    if (name != p.name) continue;
    applyRow(t, p);
    // Runs after the row because it overwrites some fields that applyRow has filled through
    // applyFamily.
    applyParticulars(t, name);
    return true;
  }
  // An unknown name gets here without any write, so the theme is unchanged and the caller can
  // choose something else.
  return false;
}
