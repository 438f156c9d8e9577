// The look of the application: the colours, fonts, images, image asset names and layout flags
// that screens, cells and bars ask for, and the catalogue of themes that can be built by name.
//
// The settings object stores only the theme's internal name ("Theme" in the defaults);
// currentTheme() builds the theme from it. The same object is returned while the settings
// service keeps the same settings object and the name is unchanged; after every save of the
// settings a new object (with empty lazy images) takes its place, so callers never keep a theme
// across a "ThemeUpdatedNotification" or a save and never compare themes by identity.
//
// Two kinds of theme: flat themes (ios7StyleTheme, every theme built on BaseTheme) paint plain
// colours and use system bar items; the older themes (plain ApplicationTheme objects) use
// background images, drawn gradients and image buttons.
//
// A theme owns everything it references. Colours, images and asset names may be absent in some
// themes; readers must accept that. A factory builds the theme completely; afterwards only the
// lazily loaded images, the tab images with their suffixes and cellMargin change.
// Main thread only; the lazy getters are not safe for concurrent first use.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/uikit/Screen.h"

namespace ui {
class Label;
}

class ApplicationTheme {
 public:
  using OptColor = std::optional<ui::Color>;
  using OptName = std::optional<std::string>;

  // The common initialiser: the defaults of every theme; `ios7` selects the flat kind, and the
  // older kind gets the "_wht" artwork on top.
  explicit ApplicationTheme(bool ios7);
  virtual ~ApplicationTheme();
  ApplicationTheme(const ApplicationTheme&) = delete;
  ApplicationTheme& operator=(const ApplicationTheme&) = delete;

  // The class name, for "exactly this class" checks.
  virtual std::string kind() const { return "ApplicationTheme"; }

  // ---- Catalogue -------------------------------------------------------------------------------

  // The theme of the settings object (rebuilt from its stored name; see above). Never empty.
  static Ref<ApplicationTheme> currentTheme();
  // A fresh theme for an internal name; any other name (and none) gives the fallback theme
  // "White iOS 7". Names are compared exactly.
  static Ref<ApplicationTheme> themeWithName(const std::optional<std::string>& name);
  // The internal name the catalogue falls back to; the default theme of a new installation.
  static const char* defaultThemeName() { return "White iOS 7"; }
  // The ten selectable internal names in catalogue order, and their display names (parallel).
  static const std::vector<std::string>& availableThemes();
  static const std::vector<std::string>& availableThemeNames();
  // A change of theme: stores the internal name in the settings, saves them and posts
  // "ThemeUpdatedNotification" (no object, no user info).
  static void changeTheme(const std::string& internalName);
  // Wires what lower layers ask of the theme (the model's "black theme" test and the look of the
  // rounded views). Safe to call again; currentTheme() calls it once by itself.
  static void installHooks();

  // The thirteen factories; each builds a new object and names it.
  static Ref<ApplicationTheme> whiteRedFlatTheme();   // "Default iOS 7"
  static Ref<ApplicationTheme> whiteBlueFlatTheme();  // "Blue iOS 7"
  static Ref<ApplicationTheme> whiteFlatTheme();      // "White iOS 7"
  static Ref<ApplicationTheme> blackFlatTheme();      // "Black iOS 7"
  static Ref<ApplicationTheme> darkBlueFlatTheme();   // "Dark iOS 7"
  static Ref<ApplicationTheme> darkFlatTheme();       // "Dark"
  static Ref<ApplicationTheme> oldDefaultTheme();     // "Default"
  static Ref<ApplicationTheme> oldBlackTheme();       // "iPhone Black"
  static Ref<ApplicationTheme> oldBlueTheme();        // "Blue Sea"
  static Ref<ApplicationTheme> oldWhiteTheme();       // "White"
  static Ref<ApplicationTheme> oldDarkTheme();        // "Dark tweetbot"
  static Ref<ApplicationTheme> oldBlueBarTheme();     // "iPhone Blue"
  static Ref<ApplicationTheme> oldPocketTheme();      // "Pocket" (no name leads to it)

  // A device with a notch or island: the key window's top safe-area inset is above 20 pt.
  static bool isIphoneX();
  static bool isIpad();

  // ---- Questions --------------------------------------------------------------------------------

  bool isDefault() const { return name == "Default"; }
  bool isBlackNew() const { return name == "Black iOS 7"; }
  virtual bool isDark() const;

  // The log-button images of the current theme (not this one) by cell position: 0 single, 1 top,
  // 2 bottom, 3 middle; nothing for any other value.
  Ref<ui::Image> imageBtnLogForPosition(int position);
  Ref<ui::Image> imageBtnLogActivityForPosition(int position);

  // ---- Tab bar ----------------------------------------------------------------------------------

  // Suffixes for the orientation, drops the ten tab images, reloads them by name (unless the tab
  // bar has a plain colour) and tints them.
  void updateTabBarImagesForOrientation(ui::InterfaceOrientation orientation);
  void updateSuffixesForOrientation(ui::InterfaceOrientation orientation);
  void updateActivitiesTabImages();
  void updateLogsTabImages();
  void updateCategoriesTabImages();
  void updateGoalsTabImages();
  void updateMoreTabImages();
  void updateTabBarItemsColorNormal();
  void updateTabBarItemsColorSelected();
  // 0 for flat themes; otherwise 20 on a pad and 10 on a phone.
  void updateCellMargin();

  // ---- Identity and style flags -----------------------------------------------------------------
  bool light = true;
  OptName name;
  bool ios7StyleTheme = false;
  bool statusBarDark = false;
  bool backButtonWithTitle = true;
  bool segmentedControlIsCustom = true;  // no reader
  bool cellsHaveShadow = false;          // no reader

  // ---- Tables and grouped cells -----------------------------------------------------------------
  bool tableBackgroundIsMonotone = true;
  OptColor tableBackgroundColor;
  double cellMargin = 0;
  double cellCornerRadius = 6;
  bool cellWithoutBorder = false;
  OptColor cellBackgroundGradientFromColor;
  OptColor cellBackgroundGradientToColor;
  OptColor cellBorderColor;
  OptColor cellDarkLineColor;
  OptColor cellLightLineColor;
  OptColor cellSelectedBackgroundColor;
  OptColor cellSeparatorColor1;
  OptColor cellSeparatorColor2;
  OptColor cellTextFieldLabelColor;
  ui::Font cellTextFieldLabelFont = ui::Font::systemFontOfSize(15);
  OptColor headerBkgndColor;
  OptColor colorEmptyCellLabel;
  OptColor colorEmptyCellLabelShadow;
  Ref<ui::Image> accessoryCheckmarkFull();
  void setAccessoryCheckmarkFull(Ref<ui::Image> i) { accessoryCheckmarkFull_ = std::move(i); }
  OptName accessoryCheckmarkFullName;
  Ref<ui::Image> accessoryCheckmarkHalf();
  void setAccessoryCheckmarkHalf(Ref<ui::Image> i) { accessoryCheckmarkHalf_ = std::move(i); }
  OptName accessoryCheckmarkHalfName;
  Ref<ui::Image> disclosureIndicator();
  void setDisclosureIndicator(Ref<ui::Image> i) { disclosureIndicator_ = std::move(i); }
  OptName disclosureIndicatorName;
  Ref<ui::Image> deleteButton;
  Ref<ui::Image> actionButton;
  OptColor actionColor;
  OptColor redColor;            // no reader
  OptColor moreCellLabelColor;  // no reader

  // ---- Section header cells ---------------------------------------------------------------------
  OptColor colorHeaderCellGradientFrom;
  OptColor colorHeaderCellGradientTo;
  OptColor colorHeaderCellLabel;
  OptColor colorHeaderCellLabelShadow;
  OptColor itemsTitleColor;
  OptColor colorForBtnCancel;
  bool cellHeaderBtnEditHasTitle = true;
  Ref<ui::Image> imageBtnAddCellHeader();
  void setImageBtnAddCellHeader(Ref<ui::Image> i) { imageBtnAddCellHeader_ = std::move(i); }
  OptName imageBtnAddCellHeaderName;
  Ref<ui::Image> imageBtnAddCellHeaderHighlighted();
  void setImageBtnAddCellHeaderHighlighted(Ref<ui::Image> i) {
    imageBtnAddCellHeaderHighlighted_ = std::move(i);
  }
  OptName imageBtnAddCellHeaderHighlightedName;
  Ref<ui::Image> imageBtnEditCellHeader();
  void setImageBtnEditCellHeader(Ref<ui::Image> i) { imageBtnEditCellHeader_ = std::move(i); }
  OptName imageBtnEditCellHeaderName;
  Ref<ui::Image> imageBtnEditCellHeaderHighlighted();
  void setImageBtnEditCellHeaderHighlighted(Ref<ui::Image> i) {
    imageBtnEditCellHeaderHighlighted_ = std::move(i);
  }
  OptName imageBtnEditCellHeaderHighlightedName;
  Ref<ui::Image> imageBtnUpdateCellHeader();
  void setImageBtnUpdateCellHeader(Ref<ui::Image> i) { imageBtnUpdateCellHeader_ = std::move(i); }
  OptName imageBtnUpdateCellHeaderName;
  Ref<ui::Image> imageBtnUpdateCellHeaderHighlighted();  // no reader
  void setImageBtnUpdateCellHeaderHighlighted(Ref<ui::Image> i) {
    imageBtnUpdateCellHeaderHighlighted_ = std::move(i);
  }
  OptName imageBtnUpdateCellHeaderHighlightedName;
  Ref<ui::Image> imageBtnCancelCellHeader();
  void setImageBtnCancelCellHeader(Ref<ui::Image> i) { imageBtnCancelCellHeader_ = std::move(i); }
  OptName imageBtnCancelCellHeaderName;
  Ref<ui::Image> imageBtnCancelCellHeaderHighlighted();
  void setImageBtnCancelCellHeaderHighlighted(Ref<ui::Image> i) {
    imageBtnCancelCellHeaderHighlighted_ = std::move(i);
  }
  OptName imageBtnCancelCellHeaderHighlightedName;

  // ---- Navigation bar ---------------------------------------------------------------------------
  OptColor navigationBarColor;
  Ref<ui::Image> navigationBarImage;
  Ref<ui::Image> navigationBarImageX;
  Ref<ui::Image> navigationBarImageLandscape;
  Ref<ui::Image> navigationBarImageLandscapeFull;
  OptColor navBarTitleColor;
  OptColor navBarTitleShadowColor;
  OptColor navBarItemsColor;
  OptColor navBarBtnSaveTitleColorNormal;
  OptColor navBarBtnSaveTitleColorSelected;
  Ref<ui::Image> navBarItemAddImgNormal;
  Ref<ui::Image> navBarItemAddImgHighlighted;
  Ref<ui::Image> navBarItemArrowBackImgNormal;
  Ref<ui::Image> navBarItemArrowBackImgHighlighted;
  Ref<ui::Image> navBarItemSettingsImgNormal;
  Ref<ui::Image> navBarItemSettingsImgHighlighted;
  Ref<ui::Image> navBarItemSettingsRightImgNormal;
  Ref<ui::Image> navBarItemSettingsRightImgHighlighted;
  Ref<ui::Image> navBarItemCancelImgNormal();
  void setNavBarItemCancelImgNormal(Ref<ui::Image> i) { navBarItemCancelImgNormal_ = std::move(i); }
  OptName navBarItemCancelImgNormalName;
  Ref<ui::Image> navBarItemCancelImgHighlighted();
  void setNavBarItemCancelImgHighlighted(Ref<ui::Image> i) {
    navBarItemCancelImgHighlighted_ = std::move(i);
  }
  OptName navBarItemCancelImgHighlightedName;
  Ref<ui::Image> navBarItemSaveImgNormal();
  void setNavBarItemSaveImgNormal(Ref<ui::Image> i) { navBarItemSaveImgNormal_ = std::move(i); }
  OptName navBarItemSaveImgNormalName;
  Ref<ui::Image> navBarItemSaveImgHighlighted();
  void setNavBarItemSaveImgHighlighted(Ref<ui::Image> i) {
    navBarItemSaveImgHighlighted_ = std::move(i);
  }
  OptName navBarItemSaveImgHighlightedName;
  Ref<ui::Image> navBarItemBackImgNormal();
  void setNavBarItemBackImgNormal(Ref<ui::Image> i) { navBarItemBackImgNormal_ = std::move(i); }
  OptName navBarItemBackImgNormalName;
  Ref<ui::Image> navBarItemBackImgHighlighted();
  void setNavBarItemBackImgHighlighted(Ref<ui::Image> i) {
    navBarItemBackImgHighlighted_ = std::move(i);
  }
  OptName navBarItemBackImgHighlightedName;
  Ref<ui::Image> navBarShuffleArrowDown();
  void setNavBarShuffleArrowDown(Ref<ui::Image> i) { navBarShuffleArrowDown_ = std::move(i); }
  OptName navBarShuffleArrowDownName;
  Ref<ui::Image> navBarShuffleArrowUp();
  void setNavBarShuffleArrowUp(Ref<ui::Image> i) { navBarShuffleArrowUp_ = std::move(i); }
  OptName navBarShuffleArrowUpName;
  OptColor toolBarColor;

  // ---- Tab bar ----------------------------------------------------------------------------------
  OptColor tabBarItemsColorNormal;    // read by the theme
  OptColor tabBarItemsColorSelected;  // read by the theme
  OptColor tabTitleColor;
  OptColor selectedTabTitleColor;  // no reader
  OptColor tabBarBkgndColor;
  Ref<ui::Image> tabBarBkgnd();
  void setTabBarBkgnd(Ref<ui::Image> i) { tabBarBkgnd_ = std::move(i); }
  OptName tabBarBkgndName;
  Ref<ui::Image> tabBarBkgndX();
  void setTabBarBkgndX(Ref<ui::Image> i) { tabBarBkgndX_ = std::move(i); }
  OptName tabBarBkgndXName;
  Ref<ui::Image> tabBarBkgndLandscapeIPad();
  void setTabBarBkgndLandscapeIPad(Ref<ui::Image> i) { tabBarBkgndLandscapeIPad_ = std::move(i); }
  OptName tabBarBkgndLandscapeIPadName;
  Ref<ui::Image> tabBarShadow;
  OptName normalSuffix;    // read by the theme
  OptName selectedSuffix;  // read by the theme
  OptName activitiesTabImageName;
  OptName logsTabImageName;
  OptName categoriesTabImageName;
  OptName goalsTabImageName;  // read by the theme
  OptName moreTabImageName;
  Ref<ui::Image> activitiesTabImageNormal() { return tabNormal(kActivitiesTab); }
  Ref<ui::Image> logsTabImageNormal() { return tabNormal(kLogsTab); }
  Ref<ui::Image> categoriesTabImageNormal() { return tabNormal(kCategoriesTab); }
  Ref<ui::Image> goalsTabImageNormal() { return tabNormal(kGoalsTab); }
  Ref<ui::Image> moreTabImageNormal() { return tabNormal(kMoreTab); }
  void setActivitiesTabImageNormal(Ref<ui::Image> i) { tabs_[kActivitiesTab].normal = i; }
  void setLogsTabImageNormal(Ref<ui::Image> i) { tabs_[kLogsTab].normal = i; }
  void setCategoriesTabImageNormal(Ref<ui::Image> i) { tabs_[kCategoriesTab].normal = i; }
  void setGoalsTabImageNormal(Ref<ui::Image> i) { tabs_[kGoalsTab].normal = i; }
  void setMoreTabImageNormal(Ref<ui::Image> i) { tabs_[kMoreTab].normal = i; }
  Ref<ui::Image> activitiesTabImageSelected() { return tabSelected(kActivitiesTab); }
  Ref<ui::Image> logsTabImageSelected() { return tabSelected(kLogsTab); }
  Ref<ui::Image> categoriesTabImageSelected() { return tabSelected(kCategoriesTab); }
  Ref<ui::Image> goalsTabImageSelected() { return tabSelected(kGoalsTab); }
  Ref<ui::Image> moreTabImageSelected() { return tabSelected(kMoreTab); }
  void setActivitiesTabImageSelected(Ref<ui::Image> i) { tabs_[kActivitiesTab].selected = i; }
  void setLogsTabImageSelected(Ref<ui::Image> i) { tabs_[kLogsTab].selected = i; }
  void setCategoriesTabImageSelected(Ref<ui::Image> i) { tabs_[kCategoriesTab].selected = i; }
  void setGoalsTabImageSelected(Ref<ui::Image> i) { tabs_[kGoalsTab].selected = i; }
  void setMoreTabImageSelected(Ref<ui::Image> i) { tabs_[kMoreTab].selected = i; }
  // The base name followed by the selected suffix, computed on every call.
  OptName activitiesTabImageSelectedName() const { return selectedName(kActivitiesTab); }
  OptName logsTabImageSelectedName() const { return selectedName(kLogsTab); }
  OptName categoriesTabImageSelectedName() const { return selectedName(kCategoriesTab); }
  OptName goalsTabImageSelectedName() const { return selectedName(kGoalsTab); }
  OptName moreTabImageSelectedName() const { return selectedName(kMoreTab); }

  // ---- Running activities -----------------------------------------------------------------------
  OptColor activityCurrentCellDurationColor;
  OptColor activityCurrentCellNameColor;
  OptColor activityCurrentCellNameShadowColor;
  OptColor activityCurrentCellDelimiterLightColor;  // no reader
  OptColor activityCurrentCellDelimiterDarkColor;   // no reader
  OptColor currActivityDelimeterColor;
  OptColor minorTimerColor;
  OptColor minorTimerLabelOvertimeColor;
  Ref<ui::Image> delimiterDescending();
  void setDelimiterDescending(Ref<ui::Image> i) { delimiterDescending_ = std::move(i); }
  OptName delimiterDescendingName;
  Ref<ui::Image> imageBtnPlay();
  void setImageBtnPlay(Ref<ui::Image> i) { imageBtnPlay_ = std::move(i); }
  OptName imageBtnPlayName;
  Ref<ui::Image> imageBtnPause();
  void setImageBtnPause(Ref<ui::Image> i) { imageBtnPause_ = std::move(i); }
  OptName imageBtnPauseName;
  Ref<ui::Image> imageBtnStop();
  void setImageBtnStop(Ref<ui::Image> i) { imageBtnStop_ = std::move(i); }
  OptName imageBtnStopName;
  Ref<ui::Image> imageBtnStopSingle();
  void setImageBtnStopSingle(Ref<ui::Image> i) { imageBtnStopSingle_ = std::move(i); }
  OptName imageBtnStopSingleName;
  Ref<ui::Image> imageBell();
  void setImageBell(Ref<ui::Image> i) { imageBell_ = std::move(i); }
  OptName imageBellName;
  Ref<ui::Image> alertIndicator;        // no reader
  OptColor editActivityLabelDateColor;  // no reader

  // ---- Activity type buttons and log buttons ----------------------------------------------------
  Ref<ui::Image> activityIconBack();
  void setActivityIconBack(Ref<ui::Image> i) { activityIconBack_ = std::move(i); }
  OptName activityIconBackName;
  OptColor activityButtonsCornerColor;
  // Drawn on demand; the drawing yields nothing on the supported systems, so these stay empty
  // unless set.
  Ref<ui::Image> imageBtnLogSingle() { return logButton(0, false); }
  Ref<ui::Image> imageBtnLogTop() { return logButton(1, false); }
  Ref<ui::Image> imageBtnLogBottom() { return logButton(2, false); }
  Ref<ui::Image> imageBtnLogMiddle() { return logButton(3, false); }
  Ref<ui::Image> imageBtnLogActivitySingle() { return logButton(0, true); }
  Ref<ui::Image> imageBtnLogActivityTop() { return logButton(1, true); }
  Ref<ui::Image> imageBtnLogActivityBottom() { return logButton(2, true); }
  Ref<ui::Image> imageBtnLogActivityMiddle() { return logButton(3, true); }
  void setImageBtnLog(int position, bool activity, Ref<ui::Image> image);
  OptColor colorForLogBtnGradientFrom;  // no reader
  OptColor colorForLogBtnGradientTo;    // no reader
  OptColor colorForLogBtnShadow;        // no reader
  OptColor cellLogBtnGroupCountColor;
  Ref<ui::Image> activityCornerCount();
  void setActivityCornerCount(Ref<ui::Image> i) { activityCornerCount_ = std::move(i); }
  OptName activityCornerCountName;
  Ref<ui::Image> activityCornerCountRight();
  void setActivityCornerCountRight(Ref<ui::Image> i) { activityCornerCountRight_ = std::move(i); }
  OptName activityCornerCountRightName;
  OptColor color1ForCategoriesSeparator;
  OptColor color2ForCategoriesSeparator;

  // ---- History and time lists -------------------------------------------------------------------
  OptColor logsCellLabelColor;
  OptColor logsCellCategoryNameColor;
  OptColor logsCellLabelShadowColor;
  OptColor logsCellLabelDurationColor;
  OptColor logsCellLabelDurationShadowColor;
  OptColor logsCellDayHeaderColor;
  OptColor logsCellDayHeaderShadowColor;
  OptColor logsCellIntervalColor;
  OptColor commentColor;
  ui::Font commentFont = ui::Font("System-Italic", 10);
  Ref<ui::Image> logsIntervalSelectCellShuffleArrowDown();
  void setLogsIntervalSelectCellShuffleArrowDown(Ref<ui::Image> i) {
    logsIntervalSelectCellShuffleArrowDown_ = std::move(i);
  }
  OptName logsIntervalSelectCellShuffleArrowDownName;
  Ref<ui::Image> logsIntervalSelectCellShuffleArrowUp();
  void setLogsIntervalSelectCellShuffleArrowUp(Ref<ui::Image> i) {
    logsIntervalSelectCellShuffleArrowUp_ = std::move(i);
  }
  OptName logsIntervalSelectCellShuffleArrowUpName;
  Ref<ui::Image> imageComment();  // no reader
  void setImageComment(Ref<ui::Image> i) { imageComment_ = std::move(i); }
  OptName imageCommentName;
  Ref<ui::Image> imageInterval();
  void setImageInterval(Ref<ui::Image> i) { imageInterval_ = std::move(i); }
  OptName imageIntervalName;
  Ref<ui::Image> imageLogsCellArrowLeft();
  void setImageLogsCellArrowLeft(Ref<ui::Image> i) { imageLogsCellArrowLeft_ = std::move(i); }
  OptName imageLogsCellArrowLeftName;
  Ref<ui::Image> imageLogsCellArrowRight();
  void setImageLogsCellArrowRight(Ref<ui::Image> i) { imageLogsCellArrowRight_ = std::move(i); }
  OptName imageLogsCellArrowRightName;
  Ref<ui::Image> imagePieChartUnloggedOn();
  void setImagePieChartUnloggedOn(Ref<ui::Image> i) { imagePieChartUnloggedOn_ = std::move(i); }
  OptName imagePieChartUnloggedOnName;
  Ref<ui::Image> imagePieChartUnloggedOff();
  void setImagePieChartUnloggedOff(Ref<ui::Image> i) { imagePieChartUnloggedOff_ = std::move(i); }
  OptName imagePieChartUnloggedOffName;
  Ref<ui::Image> imagePieChartDetailsBtn();
  void setImagePieChartDetailsBtn(Ref<ui::Image> i) { imagePieChartDetailsBtn_ = std::move(i); }
  OptName imagePieChartDetailsBtnName;

  // ---- History mode switch ----------------------------------------------------------------------
  Ref<ui::Image> logsSegmControlListNormal();
  void setLogsSegmControlListNormal(Ref<ui::Image> i) { logsSegmControlListNormal_ = std::move(i); }
  OptName logsSegmControlListNormalName;
  Ref<ui::Image> logsSegmControlListSelected();
  void setLogsSegmControlListSelected(Ref<ui::Image> i) {
    logsSegmControlListSelected_ = std::move(i);
  }
  OptName logsSegmControlListSelectedName;
  Ref<ui::Image> logsSegmControlChartNormal();
  void setLogsSegmControlChartNormal(Ref<ui::Image> i) {
    logsSegmControlChartNormal_ = std::move(i);
  }
  OptName logsSegmControlChartNormalName;
  Ref<ui::Image> logsSegmControlChartSelected();
  void setLogsSegmControlChartSelected(Ref<ui::Image> i) {
    logsSegmControlChartSelected_ = std::move(i);
  }
  OptName logsSegmControlChartSelectedName;
  Ref<ui::Image> logsSegmControlChartCenterNormal();
  void setLogsSegmControlChartCenterNormal(Ref<ui::Image> i) {
    logsSegmControlChartCenterNormal_ = std::move(i);
  }
  OptName logsSegmControlChartCenterNormalName;
  Ref<ui::Image> logsSegmControlChartCenterSelected();
  void setLogsSegmControlChartCenterSelected(Ref<ui::Image> i) {
    logsSegmControlChartCenterSelected_ = std::move(i);
  }
  OptName logsSegmControlChartCenterSelectedName;
  Ref<ui::Image> logsSegmControlCalendarNormal();
  void setLogsSegmControlCalendarNormal(Ref<ui::Image> i) {
    logsSegmControlCalendarNormal_ = std::move(i);
  }
  OptName logsSegmControlCalendarNormalName;
  Ref<ui::Image> logsSegmControlCalendarSelected();
  void setLogsSegmControlCalendarSelected(Ref<ui::Image> i) {
    logsSegmControlCalendarSelected_ = std::move(i);
  }
  OptName logsSegmControlCalendarSelectedName;

  // ---- Segmented controls and activity-state switches -------------------------------------------
  OptColor segmCtrlTintColor;
  OptColor segmCtrlTitleColorNormal;    // no reader
  OptColor segmCtrlTitleColorSelected;  // no reader
  OptColor segmCtrlTitleColorShadow;    // no reader
  OptColor colorForSCSelLabel;
  OptColor colorForSCUnselLabel;
  Ref<ui::Image> imageSCSelected;
  Ref<ui::Image> imageSCUnselected;
  Ref<ui::Image> imageSCSelUnsel;
  Ref<ui::Image> imageSCUnselSel;
  Ref<ui::Image> imageSCUnselUnsel;
  Ref<ui::Image> imgForSegmCtrlPlannedTypeUnselected;
  Ref<ui::Image> imgForSegmCtrlPlannedTypeSelected;
  Ref<ui::Image> imgForSegmCtrlPlannedTypeDividerSU;
  Ref<ui::Image> imgForSegmCtrlPlannedTypeDividerUS;
  Ref<ui::Image> imgForSegmCtrlPlannedTypeDividerUU;
  // No reader for the activity-state images and labels.
  Ref<ui::Image> activityStateRunning;
  Ref<ui::Image> activityStateRunningS;
  Ref<ui::Image> activityStatePaused;
  Ref<ui::Image> activityStatePausedS;
  Ref<ui::Image> activityStateStopped;
  Ref<ui::Image> activityStateStoppedS;
  Ref<ui::Image> imgRunning;
  Ref<ui::Image> imgPaused;
  Ref<ui::Image> imgStopped;
  Ref<ui::Image> imgNormal;
  Ref<ui::Label> lblStateSegmCtrlSelected;
  Ref<ui::Label> lblStateSegmCtrlNormal;

  // ---- Activity types and groups ----------------------------------------------------------------
  OptColor categoryCellLabelColor;
  OptColor selectCategoryTableCellColor;
  OptColor selectIconImageColor;
  OptColor colorCategoryDefault;
  OptColor countLabelColor;
  Ref<ui::Image> imageGroupCount();
  void setImageGroupCount(Ref<ui::Image> i) { imageGroupCount_ = std::move(i); }
  OptName imageGroupCountName;
  OptColor lblCellGroupCountColor;
  OptColor lblCellGroupCountShadowColor;  // no reader

  // ---- Charts and goals -------------------------------------------------------------------------
  OptColor barChartTitleBkgndColor;
  OptColor plotTitleColor;
  OptColor colorForBarChartStrokeLine;  // no reader
  OptColor colorForBarChartBandFill;    // no reader
  OptColor foregroundTextColor;
  OptColor goalProgressBkgndColor;
  OptColor goalColorProgress1;
  OptColor goalColorProgress2;
  OptColor goalColorProgress3;
  OptColor goalColorProgress4;
  OptColor goalColorProgress5;
  OptColor goalColorProgress6;
  // Thresholds kept in single precision, as they always were: 0.8 reads back 0.800000011920929.
  double goalProgressGreen = double(0.8f);  // no reader
  double goalProgressRed = 1.0;             // no reader
  double goalProgressOpacity = 0.75;        // no reader

  // ---- Sync screens -----------------------------------------------------------------------------
  Ref<ui::Image> syncCellBkgndImage();
  void setSyncCellBkgndImage(Ref<ui::Image> i) { syncCellBkgndImage_ = std::move(i); }
  OptName syncCellBkgndImageName;
  Ref<ui::Image> syncCellBkgndSelectedImage();
  void setSyncCellBkgndSelectedImage(Ref<ui::Image> i) {
    syncCellBkgndSelectedImage_ = std::move(i);
  }
  OptName syncCellBkgndSelectedImageName;
  OptColor syncHeaderBkgndColor;
  OptColor syncHeaderUnderlineColor;

  // ---- Reminder hours picker --------------------------------------------------------------------
  OptColor notificationHourFillNormalColor;
  OptColor notificationHourFillSelectedColor;
  OptColor notificationHourStrokeColor;

  // Every asset name the theme holds (the name properties and the tab images' four variants per
  // base name); for checking that the artwork is there.
  std::vector<std::string> assetNames() const;

 protected:
  enum Tab { kActivitiesTab, kLogsTab, kCategoriesTab, kGoalsTab, kMoreTab, kTabCount };

 private:
  struct TabImages {
    Ref<ui::Image> normal, selected;
  };
  OptName& tabBaseName(Tab tab);
  const OptName& tabBaseName(Tab tab) const;
  Ref<ui::Image> tabNormal(Tab tab);
  Ref<ui::Image> tabSelected(Tab tab);
  OptName selectedName(Tab tab) const;
  void reloadTab(Tab tab);
  Ref<ui::Image> logButton(int position, bool activity);

  std::array<TabImages, kTabCount> tabs_;
  std::array<Ref<ui::Image>, 8> logButtons_;

  Ref<ui::Image> accessoryCheckmarkFull_, accessoryCheckmarkHalf_, disclosureIndicator_;
  Ref<ui::Image> imageBtnAddCellHeader_, imageBtnAddCellHeaderHighlighted_;
  Ref<ui::Image> imageBtnEditCellHeader_, imageBtnEditCellHeaderHighlighted_;
  Ref<ui::Image> imageBtnUpdateCellHeader_, imageBtnUpdateCellHeaderHighlighted_;
  Ref<ui::Image> imageBtnCancelCellHeader_, imageBtnCancelCellHeaderHighlighted_;
  Ref<ui::Image> navBarItemCancelImgNormal_, navBarItemCancelImgHighlighted_;
  Ref<ui::Image> navBarItemSaveImgNormal_, navBarItemSaveImgHighlighted_;
  Ref<ui::Image> navBarItemBackImgNormal_, navBarItemBackImgHighlighted_;
  Ref<ui::Image> navBarShuffleArrowDown_, navBarShuffleArrowUp_;
  Ref<ui::Image> tabBarBkgnd_, tabBarBkgndX_, tabBarBkgndLandscapeIPad_;
  Ref<ui::Image> delimiterDescending_, imageBtnPlay_, imageBtnPause_, imageBtnStop_;
  Ref<ui::Image> imageBtnStopSingle_, imageBell_, activityIconBack_;
  Ref<ui::Image> activityCornerCount_, activityCornerCountRight_;
  Ref<ui::Image> logsIntervalSelectCellShuffleArrowDown_, logsIntervalSelectCellShuffleArrowUp_;
  Ref<ui::Image> imageComment_, imageInterval_, imageLogsCellArrowLeft_, imageLogsCellArrowRight_;
  Ref<ui::Image> imagePieChartUnloggedOn_, imagePieChartUnloggedOff_, imagePieChartDetailsBtn_;
  Ref<ui::Image> logsSegmControlListNormal_, logsSegmControlListSelected_;
  Ref<ui::Image> logsSegmControlChartNormal_, logsSegmControlChartSelected_;
  Ref<ui::Image> logsSegmControlChartCenterNormal_, logsSegmControlChartCenterSelected_;
  Ref<ui::Image> logsSegmControlCalendarNormal_, logsSegmControlCalendarSelected_;
  Ref<ui::Image> imageGroupCount_, syncCellBkgndImage_, syncCellBkgndSelectedImage_;
};
