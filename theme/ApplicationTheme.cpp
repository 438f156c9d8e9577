/*
 * Builds the application's colour and image themes and hands out the one the user's settings name.
 * A theme starts from the constructor's light values, a subclass or a ThemePalettes function
 * changes them, and a factory gives it its internal name. currentTheme() caches the result under a
 * lock and rebuilds it when the settings object or the stored name changes. Most images are kept
 * as asset names and loaded by their getter on first use, so colours and names have to be settled
 * before an image is first read. Tab images also depend on suffixes for the screen's orientation,
 * and are dropped and loaded again when it changes.
 */
#include "theme/ApplicationTheme.h"

#include <mutex>

#include "Classes/Model/ModelLookup.h"
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/UIViewResizable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Window.h"
#include "theme/DarkTheme.h"
#include "theme/DefaultTheme.h"
#include "theme/ProductiveDarkTheme.h"
#include "theme/ThemePalettes.h"
#include "theme/UIImageApplicationTheme.h"

namespace {

ui::Color rgb(uint32_t value) { return colorWithRGB(value); }
const ui::Color kWhite = ui::Color::whiteColor();
const ui::Color kClear = ui::Color::clearColor();

// Lazy images of the family loaded by asset name: the stored image, else the image of the
// companion name, stored when found. A miss stores nothing, so the next read tries again.
Ref<ui::Image> lazyNamed(Ref<ui::Image>& slot, const std::optional<std::string>& name) {
  // A filled slot wins over the name. That is how the arrow images the constructor puts straight
  // into their slots are returned without their names being looked at. With an empty slot and no
  // name the result is null.
  if (!slot && name) slot = ui::imageNamed(*name);
  return slot;
}

// The same for images that remember the name they were loaded under.
Ref<ui::Image> lazyNamedX(Ref<ui::Image>& slot, const std::optional<std::string>& name) {
  if (!slot && name) slot = imageNamedX(*name);
  return slot;
}

}  // namespace

// Sets the light values that the palettes and subclasses start from. With `ios7` false it also
// loads the older style's pictures; with true those fields stay empty, so code that reads them
// must accept a null image or an unset name.
ApplicationTheme::ApplicationTheme(bool ios7) {
  ios7StyleTheme = ios7;
  light = true;
  const bool older = !ios7;
  // Loads at once, while olderName below notes the name and leaves the loading to a getter. Fields
  // filled through this one cost a load for each older theme that is built, and have no name that
  // assetNames() could report.
  auto olderImage = [older](const char* asset) -> Ref<ui::Image> {
    return older ? ui::imageNamed(asset) : nullptr;
  };
  auto olderName = [older](const char* asset) -> OptName {
    return older ? OptName(asset) : std::nullopt;
  };

  // Tables and grouped cells.
  tableBackgroundIsMonotone = true;
  tableBackgroundColor = kWhite;
  cellCornerRadius = 6;
  cellWithoutBorder = false;
  cellBackgroundGradientFromColor = rgb(0xFAFAFA);
  cellBackgroundGradientToColor = rgb(0xFAFAFA);
  cellBorderColor = rgb(0xCCCCCC);
  cellDarkLineColor = rgb(0xCCCCCC);
  cellLightLineColor = kWhite;
  cellSelectedBackgroundColor = rgb(0xCCCCCC);
  cellSeparatorColor1 = rgb(0xFFFFFF);
  cellSeparatorColor2 = kWhite;
  cellTextFieldLabelColor = kWhite;
  cellTextFieldLabelFont = ui::Font::systemFontOfSize(15);
  headerBkgndColor = kClear;
  colorEmptyCellLabel = rgb(0x888888);
  colorEmptyCellLabelShadow = rgb(0xEEEEEE);
  accessoryCheckmarkFullName = "cm_accessoryFull.png";
  accessoryCheckmarkHalfName = "cm_accessoryHalf.png";
  disclosureIndicatorName = "disclosureIndicator.png";
  deleteButton = olderImage("deleteButton_wht.png");
  actionButton = olderImage("actionButton_wht.png");
  moreCellLabelColor = kWhite;

  // Section header cells.
  colorHeaderCellGradientFrom = rgb(0xDAD9D9);
  colorHeaderCellGradientTo = rgb(0xBEBDBD);
  colorHeaderCellLabel = rgb(0x202020);
  colorHeaderCellLabelShadow = rgb(0xDDDDDD);
  itemsTitleColor = rgb(0x4D4D4D);
  colorForBtnCancel = rgb(0x4D4D4D);
  cellHeaderBtnEditHasTitle = true;
  imageBtnAddCellHeaderName = "cm_cellHeaderBtnAdd_wht.png";
  imageBtnAddCellHeaderHighlightedName = "cm_cellHeaderBtnAdd_wht_h.png";
  // The edit button starts with the same two assets as the cancel button further down. They are
  // separate fields with separate slots, so a palette can change one without touching the other.
  imageBtnEditCellHeaderName = "cm_cellHeaderBtnCancel_wht.png";
  imageBtnEditCellHeaderHighlightedName = "cm_cellHeaderBtnCancel_wht_h.png";
  imageBtnUpdateCellHeaderName = "cm_cellHeaderBtnUpdate_wht.png";
  imageBtnUpdateCellHeaderHighlightedName = "cm_cellHeaderBtnUpdate_wht_h.png";
  imageBtnCancelCellHeaderName = "cm_cellHeaderBtnCancel_wht.png";
  imageBtnCancelCellHeaderHighlightedName = "cm_cellHeaderBtnCancel_wht_h.png";

  // Navigation bar.
  navigationBarImage = olderImage("nb_bkgnd_wht.png");
  navigationBarImageLandscape = olderImage("nb_bkgnd_wht_l.png");
  navigationBarImageLandscapeFull = olderImage("nb_bkgnd_wht_l_f.png");
  navBarTitleColor = rgb(0x606060);
  navBarTitleShadowColor = kClear;
  navBarItemsColor = rgb(0x606060);
  navBarBtnSaveTitleColorNormal = kWhite;
  navBarBtnSaveTitleColorSelected = kWhite;
  navBarItemAddImgNormal = olderImage("cm_btnAdd_wht.png");
  navBarItemAddImgHighlighted = olderImage("cm_btnAdd_wht_h.png");
  navBarItemSettingsImgNormal = olderImage("cm_btnSettings_wht.png");
  navBarItemSettingsImgHighlighted = olderImage("cm_btnSettings_wht_h.png");
  navBarItemCancelImgNormalName = olderName("cm_btnCancel_wht.png");
  navBarItemCancelImgHighlightedName = olderName("cm_btnCancel_wht_h.png");
  navBarItemSaveImgNormalName = olderName("cm_btnSave_wht.png");
  navBarItemSaveImgHighlightedName = olderName("cm_btnSave_wht_h.png");
  navBarItemBackImgNormalName = "cm_btnBack_wht.png";
  navBarItemBackImgHighlightedName = "cm_btnBack_wht_h.png";
  navBarShuffleArrowDownName = olderName("lo_shuffleNavBarArrow_wht.png");
  navBarShuffleArrowUpName = olderName("lo_shuffleNavBarArrowUp_wht.png");

  // Tab bar.
  tabBarBkgndName = olderName("tb_bkgnd_wht~ipad.png");
  tabBarBkgndLandscapeIPadName = olderName("tb_bkgnd_wht_ios7_l~ipad.png");
  tabBarShadow = olderImage("tb_shadow_wht.png");
  // Creation follows the status bar: only upright portrait counts as portrait here.
  const bool portrait =
      ui::Screen::mainScreen().orientation() == ui::InterfaceOrientation::Portrait;
  // The suffixes complete the tab base names set below. In portrait "tb_logs_wht" leads to
  // "tb_logs_wht.png" and "tb_logs_wht_s.png"; otherwise to "tb_logs_wht_l.png" and
  // "tb_logs_wht_l_s.png".
  normalSuffix = portrait ? ".png" : "_l.png";
  selectedSuffix = portrait ? "_s.png" : "_l_s.png";
  // Base names without an extension, unlike the other asset names here. Setting a full file name
  // would produce a name with two endings once the suffix is added.
  activitiesTabImageName = "tb_activities_wht";
  logsTabImageName = "tb_logs_wht";
  categoriesTabImageName = "tb_categories_wht";
  goalsTabImageName = "tb_goals_wht";
  moreTabImageName = "tb_more_wht";

  // Running activities.
  activityCurrentCellDurationColor = rgb(0x232323);
  activityCurrentCellNameColor = rgb(0x232323);
  activityCurrentCellNameShadowColor = kWhite;
  activityCurrentCellDelimiterLightColor = rgb(0xFAFAFA);
  activityCurrentCellDelimiterDarkColor = rgb(0xD7D8D8);
  minorTimerColor = rgb(0x626262);
  delimiterDescendingName = "ac_delimiterDescending.png";
  imageBtnPlayName = olderName("ac_btnPlay_wht.png");
  imageBtnPauseName = olderName("ac_btnPause_wht.png");
  imageBtnStopName = olderName("ac_btnStop_wht.png");
  imageBtnStopSingleName = olderName("ac_btnStopSingle_wht.png");
  imageBellName = olderName("etl_imgBell.png");
  editActivityLabelDateColor = rgb(0x586370);

  // Activity type buttons and log buttons.
  activityIconBackName = "ca_iconBack_ios7.png";
  activityButtonsCornerColor = rgb(0xAAAAAA);
  colorForLogBtnGradientFrom = kWhite;
  colorForLogBtnGradientTo = kWhite;
  colorForLogBtnShadow = ui::Color::grayColor();
  cellLogBtnGroupCountColor = ui::Color::redColor();
  activityCornerCountName = olderName("ca_groupCountCorner7Style.png");
  activityCornerCountRightName = olderName("ca_groupCountCorner7Style.png");
  color1ForCategoriesSeparator = rgb(0xCCCCCC);
  color2ForCategoriesSeparator = kWhite;

  // History and time lists.
  logsCellLabelColor = rgb(0x545E6A);
  logsCellCategoryNameColor = rgb(0x545E6A);
  logsCellLabelDurationColor = rgb(0x333333);
  logsCellLabelDurationShadowColor = kWhite;
  logsCellDayHeaderColor = rgb(0x333333);
  logsCellDayHeaderShadowColor = kWhite;
  logsCellIntervalColor = rgb(0x333333);
  commentColor = rgb(0x333333);
  commentFont = ui::Font("System-Italic", 10);
  logsIntervalSelectCellShuffleArrowDownName = olderName("lo_shuffleArrow_wht.png");
  logsIntervalSelectCellShuffleArrowUpName = olderName("lo_shuffleArrowUp_wht.png");
  imageCommentName = "etl_imgComment.png";
  imageIntervalName = "etl_imgIntervals.png";
  // Written into the getter's slot directly, so the getter returns this picture even if a name is
  // set later. To change the picture, replace the slot and not just the name.
  imageLogsCellArrowLeft_ = olderImage("arrowLeft_inst.png");
  imageLogsCellArrowRight_ = olderImage("arrowRight_inst.png");
  imagePieChartUnloggedOnName = "pc_btnUnlogged_wht_s.png";
  imagePieChartUnloggedOffName = "pc_btnUnlogged_wht.png";
  imagePieChartDetailsBtnName = "pc_btnDetails_wht.png";

  // History mode switch.
  logsSegmControlListNormalName = olderName("btnList_wht.png");
  logsSegmControlListSelectedName = olderName("btnList_wht_h.png");
  logsSegmControlChartNormalName = olderName("btnChart_wht.png");
  logsSegmControlChartSelectedName = olderName("btnChart_wht_h.png");
  logsSegmControlChartCenterNormalName = olderName("btnChartCenter_wht.png");
  logsSegmControlChartCenterSelectedName = olderName("btnChartCenter_wht_h.png");
  logsSegmControlCalendarNormalName = olderName("btnCalendar_wht.png");
  logsSegmControlCalendarSelectedName = olderName("btnCalendar_wht_h.png");

  // Segmented controls.
  segmCtrlTitleColorNormal = rgb(0x606060);
  segmCtrlTitleColorSelected = kWhite;
  segmCtrlTitleColorShadow = kClear;
  colorForSCSelLabel = kWhite;
  // Takes the value assigned in the history section above, so that section has to stay before this
  // one. A palette that changes logsCellLabelColor later does not change this colour with it.
  colorForSCUnselLabel = logsCellLabelColor;
  imageSCSelected = olderImage("sc_sel_wht.png");
  imageSCUnselected = olderImage("sc_unsel_wht.png");
  imageSCSelUnsel = olderImage("sc_sel_unsel_wht.png");
  imageSCUnselSel = olderImage("sc_unsel_sel_wht.png");
  imageSCUnselUnsel = olderImage("sc_unsel_unsel_wht.png");
  imgForSegmCtrlPlannedTypeUnselected = olderImage("sc_big_unsel_wht.png");
  imgForSegmCtrlPlannedTypeSelected = olderImage("sc_big_sel_wht.png");
  imgForSegmCtrlPlannedTypeDividerSU = olderImage("sc_big_sel_unsel_wht.png");
  imgForSegmCtrlPlannedTypeDividerUS = olderImage("sc_big_unsel_sel_wht.png");
  imgForSegmCtrlPlannedTypeDividerUU = olderImage("sc_big_unsel_unsel_wht.png");

  // Activity types and groups.
  categoryCellLabelColor = ui::Color::blackColor();
  selectCategoryTableCellColor = rgb(0x545E6A);
  selectIconImageColor = ui::Color::blackColor();
  colorCategoryDefault = rgb(0x245C95);
  countLabelColor = ui::Color::grayColor();
  imageGroupCountName = olderName("ca_cellGroupCountCorner_wht.png");
  lblCellGroupCountColor = kWhite;
  lblCellGroupCountShadowColor = kClear;

  // Charts and goals.
  colorForBarChartStrokeLine = rgb(0x555555);
  colorForBarChartBandFill = rgb(0xEFEFEF);
  goalProgressBkgndColor = rgb(0xE9E9E9);
  goalColorProgress1 = rgb(0x6DAC35);
  goalColorProgress2 = rgb(0xA6C613);
  goalColorProgress3 = rgb(0xE0CD2C);
  goalColorProgress4 = rgb(0xEF9D1C);
  goalColorProgress5 = rgb(0xEB7743);
  goalColorProgress6 = rgb(0xE55A53);
  // The float literal is widened on purpose of value: the result is about 0.80000001, not the
  // double 0.8, so an exact comparison with 0.8 fails.
  goalProgressGreen = double(0.8f);
  goalProgressRed = 1.0;
  goalProgressOpacity = 0.75;

  // Sync screens.
  syncCellBkgndImageName = "cm_syncCellBkgnd_wht.png";
  syncCellBkgndSelectedImageName = "cm_syncCellBkgnd_wht_s.png";
  syncHeaderBkgndColor = rgb(0xEFEFEF);
  syncHeaderUnderlineColor = rgb(0xD9D9D8);

  // Reminder hours picker.
  notificationHourFillNormalColor = kWhite;
  notificationHourFillSelectedColor = rgb(0xDDDDDD);
  notificationHourStrokeColor = ui::Color::darkGrayColor();

  // Reads ios7StyleTheme, so it has to come after that field is set at the top.
  updateCellMargin();
}

ApplicationTheme::~ApplicationTheme() = default;

// ---- Catalogue ----------------------------------------------------------------------------------

namespace {

// The last theme built together with what it was built for. The settings object is held weakly, so
// the cache does not keep it alive after it has been replaced. The mutex guards the three other
// fields, which have to change together, or a theme could be returned for the wrong name.
struct CurrentThemeCache {
  std::mutex mutex;
  std::weak_ptr<User> user;
  std::optional<std::string> storedName;
  Ref<ApplicationTheme> theme;
};

// Created on first use and not deleted here, so the pointer held by the reset block stays valid
// even while the process shuts down. The static initialiser runs once, so the reset is registered
// once.
CurrentThemeCache& currentCache() {
  static CurrentThemeCache* cache = [] {
    auto* c = new CurrentThemeCache();
    // A reset forgets the theme as well as its key, so the next currentTheme() builds a new
    // object. Callers that still hold the former theme keep it alive through their own reference.
    SharedInstances::registerReset([c] {
      std::lock_guard lock(c->mutex);
      c->user.reset();
      c->storedName.reset();
      c->theme.reset();
    });
    return c;
  }();
  return *cache;
}

}  // namespace

// The theme is built while the cache's lock is held. The mutex is not recursive, so constructors,
// factories and palettes must not call currentTheme(), directly or through logButton(), or the
// thread would block on itself.
Ref<ApplicationTheme> ApplicationTheme::currentTheme() {
  static std::once_flag hooksOnce;
  // Registers the hooks before the first theme is returned. installHooks() just stores blocks that
  // call back later; asking for the current theme inside this one-time call would wait for itself.
  std::call_once(hooksOnce, installHooks);

  Ref<User> user = UserService::sharedInstance().user();
  // Without a user, or without a stored name, the value is unset, which themeWithName() turns into
  // the white flat theme.
  std::optional<std::string> stored = user ? user->theme : std::nullopt;
  CurrentThemeCache& cache = currentCache();
  std::lock_guard lock(cache.mutex);
  // The theme lives as long as the settings object it was built for: a new settings object (after
  // a save) or a changed name gives a new theme.
  if (cache.theme && cache.user.lock() == user && cache.storedName == stored) return cache.theme;
  // Reached when nothing is cached or the key differs. With no user both sides of the comparison
  // above are null and both names unset, so the default theme is cached like the others and not
  // rebuilt at each call.
  cache.theme = themeWithName(stored);
  cache.user = user;
  cache.storedName = stored;
  return cache.theme;
}

// Finds the factory by the exact internal name, including case and spaces. A missing or unknown
// name gives the white flat theme, so a setting with an unfamiliar value still yields a theme and
// not null. Each call builds a new object; sharing is the work of currentTheme().
Ref<ApplicationTheme> ApplicationTheme::themeWithName(const std::optional<std::string>& name) {
  if (!name) return whiteFlatTheme();
  // The table holds function pointers, not themes, so creating it loads no images. Similar names
  // lead to different factories: "Dark" gives darkFlatTheme(), "Dark iOS 7" gives
  // darkBlueFlatTheme() and "Dark tweetbot" gives oldDarkTheme().
  static const std::pair<const char*, Ref<ApplicationTheme> (*)()> kLookup[] = {
      {"Blue Sea", &ApplicationTheme::oldBlueTheme},
      {"Default", &ApplicationTheme::oldDefaultTheme},
      {"White", &ApplicationTheme::oldWhiteTheme},
      {"Dark tweetbot", &ApplicationTheme::oldDarkTheme},
      {"iPhone Black", &ApplicationTheme::oldBlackTheme},
      {"iPhone Blue", &ApplicationTheme::oldBlueBarTheme},
      {"Default iOS 7", &ApplicationTheme::whiteRedFlatTheme},
      {"Blue iOS 7", &ApplicationTheme::whiteBlueFlatTheme},
      {"White iOS 7", &ApplicationTheme::whiteFlatTheme},
      {"Dark", &ApplicationTheme::darkFlatTheme},
      {"Dark iOS 7", &ApplicationTheme::darkBlueFlatTheme},
      {"Black iOS 7", &ApplicationTheme::blackFlatTheme},
  };
  for (const auto& [internal, factory] : kLookup) {
    if (*name == internal) return factory();
  }
  return whiteFlatTheme();
}

// Internal names, the form that changeTheme() stores. The order pairs each entry with the one at
// the same index in availableThemeNames(), so both lists must be edited together. "Dark tweetbot"
// and "iPhone Blue" are not offered here, though themeWithName() still builds them for a setting
// that holds them.
const std::vector<std::string>& ApplicationTheme::availableThemes() {
  static const std::vector<std::string> kNames = {
      "Default",    "iPhone Black", "Blue Sea", "White",      "Default iOS 7",
      "Blue iOS 7", "White iOS 7",  "Dark",     "Dark iOS 7", "Black iOS 7"};
  return kNames;
}

// Display names, not to be stored. Index 6 shows "White" and stands for the internal "White iOS
// 7", while the internal "White" at index 3 is shown as "Old White". Storing a display name would
// therefore pick another theme or fall back to the default one.
const std::vector<std::string>& ApplicationTheme::availableThemeNames() {
  static const std::vector<std::string> kNames = {
      "Old Default", "Old Black", "Old Blue", "Old White", "White Red",
      "White Blue",  "White",     "Dark",     "Dark Blue", "Black"};
  return kNames;
}

// Also the starting point of the blue, white and black flat themes. They rename and recolour the
// object they get, which works because every call makes a new one; returning a shared object here
// would let them overwrite each other.
Ref<ApplicationTheme> ApplicationTheme::whiteRedFlatTheme() {
  auto theme = std::make_shared<DefaultTheme>();
  theme->name = "Default iOS 7";
  return theme;
}

Ref<ApplicationTheme> ApplicationTheme::whiteBlueFlatTheme() {
  Ref<ApplicationTheme> theme = whiteRedFlatTheme();
  theme->name = "Blue iOS 7";
  ThemePalettes::applyBlueFlat(*theme);
  return theme;
}

// The name matters beyond the lookup: the add and back button getters compare it with "White iOS
// 7" to decide whether to tint their images.
Ref<ApplicationTheme> ApplicationTheme::whiteFlatTheme() {
  Ref<ApplicationTheme> theme = whiteRedFlatTheme();
  theme->name = "White iOS 7";
  ThemePalettes::applyWhiteFlat(*theme);
  return theme;
}

// Starts from the light DefaultTheme and depends on the palette for its dark look, unlike the two
// dark themes below, which have classes of their own. The tab bar getters use isBlackNew() to
// colour their backgrounds black.
Ref<ApplicationTheme> ApplicationTheme::blackFlatTheme() {
  Ref<ApplicationTheme> theme = whiteRedFlatTheme();
  theme->name = "Black iOS 7";
  ThemePalettes::applyBlackFlat(*theme);
  return theme;
}

// The stored name says nothing of blue: this theme is kept as "Dark iOS 7" and listed to the user
// as "Dark Blue". The plain "Dark" belongs to darkFlatTheme() and another class.
Ref<ApplicationTheme> ApplicationTheme::darkBlueFlatTheme() {
  auto theme = std::make_shared<DarkTheme>();
  theme->name = "Dark iOS 7";
  return theme;
}

Ref<ApplicationTheme> ApplicationTheme::darkFlatTheme() {
  auto theme = std::make_shared<ProductiveDarkTheme>();
  theme->name = "Dark";
  return theme;
}

namespace {
// Passing false selects the older style: the constructor loads its pictures and sets a cell margin
// of 10, or 20 on a pad. The name tells applyOlder() which palette to put on top.
Ref<ApplicationTheme> olderTheme(const char* name) {
  auto theme = std::make_shared<ApplicationTheme>(false);
  ThemePalettes::applyOlder(*theme, name);
  return theme;
}
}  // namespace

Ref<ApplicationTheme> ApplicationTheme::oldDefaultTheme() { return olderTheme("Default"); }
Ref<ApplicationTheme> ApplicationTheme::oldBlackTheme() { return olderTheme("iPhone Black"); }
Ref<ApplicationTheme> ApplicationTheme::oldBlueTheme() { return olderTheme("Blue Sea"); }
Ref<ApplicationTheme> ApplicationTheme::oldWhiteTheme() { return olderTheme("White"); }
Ref<ApplicationTheme> ApplicationTheme::oldDarkTheme() { return olderTheme("Dark tweetbot"); }
Ref<ApplicationTheme> ApplicationTheme::oldBlueBarTheme() { return olderTheme("iPhone Blue"); }
// "Pocket" has no entry in themeWithName()'s table, so this factory is reached by a direct call; a
// stored "Pocket" gives the white flat theme.
Ref<ApplicationTheme> ApplicationTheme::oldPocketTheme() { return olderTheme("Pocket"); }

// Expects a user to exist and an internal name, which is not checked here. The name is set and
// saved before the notification goes out, so an observer that calls currentTheme() in response
// finds a changed key and gets the new theme. Posting first would let observers redraw with the
// old one.
void ApplicationTheme::changeTheme(const std::string& internalName) {
  UserService& users = UserService::sharedInstance();
  Ref<User> user = users.user();
  user->theme = internalName;
  users.updateUser(user);
  NotificationCenter::defaultCenter().post(kThemeUpdatedNotification);
}

void ApplicationTheme::installHooks() {
  // Only "Black iOS 7" answers isBlackNew, and only its stored name builds it; reading the name
  // keeps the model's question free of UI objects (it may be asked off the main thread).
  ModelLookup::setThemeIsBlackNew([] {
    Ref<User> user = UserService::sharedInstance().user();
    return user && user->theme == "Black iOS 7";
  });
  // The block asks for the current theme each time it runs, so resizable views follow a theme
  // change without a new registration. Colours that a theme leaves unset become clear, since the
  // structure it fills takes plain colours there.
  UIViewResizable::setThemeSource([] {
    Ref<ApplicationTheme> theme = currentTheme();
    ResizableViewTheme look;
    look.tableBackgroundIsMonotone = theme->tableBackgroundIsMonotone;
    look.tableBackgroundColor = theme->tableBackgroundColor.value_or(kClear);
    look.activityButtonsCornerColor = theme->activityButtonsCornerColor;
    look.cellBackgroundGradientFromColor = theme->cellBackgroundGradientFromColor.value_or(kClear);
    look.cellBackgroundGradientToColor = theme->cellBackgroundGradientToColor.value_or(kClear);
    return look;
  });
}

bool ApplicationTheme::isIphoneX() {
  ui::Window* window = ui::Application::sharedApplication().keyWindow();
  // The limit is strict: a top inset of exactly 20 gives false, 44 gives true. Before there is a
  // key window the answer is false, so a result obtained early in the start should not be kept.
  return window && window->safeAreaInsets().top > 20;
}

bool ApplicationTheme::isIpad() {
  return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad;
}

// Decided by the internal name and not by the colours. The flat factories set the name after
// construction, so the answer is not settled inside a constructor. A new dark theme has to be
// added here to be treated as one.
bool ApplicationTheme::isDark() const {
  return name == "Dark iOS 7" || name == "Dark" || isBlackNew() || name == "iPhone Black";
}

// Position codes are 0 for a single cell, 1 for the top, 2 for the bottom and 3 for the middle;
// note that bottom comes before middle. Other values give null. The image comes from the current
// theme, even when this is called on another theme object.
Ref<ui::Image> ApplicationTheme::imageBtnLogForPosition(int position) {
  Ref<ApplicationTheme> current = currentTheme();
  switch (position) {
    case 0:
      return current->imageBtnLogSingle();
    case 1:
      return current->imageBtnLogTop();
    case 2:
      return current->imageBtnLogBottom();
    case 3:
      return current->imageBtnLogMiddle();
    default:
      return nullptr;
  }
}

Ref<ui::Image> ApplicationTheme::imageBtnLogActivityForPosition(int position) {
  Ref<ApplicationTheme> current = currentTheme();
  switch (position) {
    case 0:
      return current->imageBtnLogActivitySingle();
    case 1:
      return current->imageBtnLogActivityTop();
    case 2:
      return current->imageBtnLogActivityBottom();
    case 3:
      return current->imageBtnLogActivityMiddle();
    default:
      return nullptr;
  }
}

Ref<ui::Image> ApplicationTheme::logButton(int position, bool activity) {
  // One array holds both kinds: plain buttons at 0 to 3 and activity buttons at 4 to 7, so the
  // activity button for the bottom is at 4 + 2 = 6. The position is not checked here and must be 0
  // to 3.
  Ref<ui::Image>& slot = logButtons_[size_t((activity ? 4 : 0) + position)];
  if (slot) return slot;
  if (activity) {
    // Activity buttons are 52 high on a phone and 66 elsewhere. The corner radius is read from the
    // current theme, which need not be this object, and the drawn image then stays in the slot; a
    // later change of radius does not redraw it.
    double height = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone ? 52 : 66;
    slot = imageLogBtnForCellPosition(position, height, currentTheme()->cellCornerRadius);
  } else {
    slot = imageLogBtnForCellPosition(position);
  }
  return slot;
}

void ApplicationTheme::setImageBtnLog(int position, bool activity, Ref<ui::Image> image) {
  // Positions outside 0 to 3 are ignored, because with the offset of 4 a wrong one would land on a
  // button of the other kind or outside the array. Storing a null image empties the slot, so the
  // next logButton() draws it again.
  if (position < 0 || position > 3) return;
  logButtons_[size_t((activity ? 4 : 0) + position)] = std::move(image);
}

// ---- Lazy images --------------------------------------------------------------------------------

Ref<ui::Image> ApplicationTheme::accessoryCheckmarkFull() {
  return lazyNamedX(accessoryCheckmarkFull_, accessoryCheckmarkFullName);
}
Ref<ui::Image> ApplicationTheme::accessoryCheckmarkHalf() {
  return lazyNamedX(accessoryCheckmarkHalf_, accessoryCheckmarkHalfName);
}
Ref<ui::Image> ApplicationTheme::disclosureIndicator() {
  return lazyNamed(disclosureIndicator_, disclosureIndicatorName);
}
Ref<ui::Image> ApplicationTheme::imageBtnAddCellHeader() {
  // Written out instead of using lazyNamedX() because the tint has to happen before the image is
  // stored. It is applied once, so a bar colour changed after the first read has no effect on the
  // stored image.
  if (!imageBtnAddCellHeader_ && imageBtnAddCellHeaderName) {
    Ref<ui::Image> loaded = imageNamedX(*imageBtnAddCellHeaderName);
    // The white theme's add button takes the colour of the bar items.
    if (loaded && name == "White iOS 7") loaded = changeColor(loaded, navBarItemsColor);
    imageBtnAddCellHeader_ = loaded;
  }
  return imageBtnAddCellHeader_;
}
Ref<ui::Image> ApplicationTheme::imageBtnAddCellHeaderHighlighted() {
  return lazyNamedX(imageBtnAddCellHeaderHighlighted_, imageBtnAddCellHeaderHighlightedName);
}
Ref<ui::Image> ApplicationTheme::imageBtnEditCellHeader() {
  return lazyNamedX(imageBtnEditCellHeader_, imageBtnEditCellHeaderName);
}
Ref<ui::Image> ApplicationTheme::imageBtnEditCellHeaderHighlighted() {
  return lazyNamedX(imageBtnEditCellHeaderHighlighted_, imageBtnEditCellHeaderHighlightedName);
}
Ref<ui::Image> ApplicationTheme::imageBtnUpdateCellHeader() {
  return lazyNamedX(imageBtnUpdateCellHeader_, imageBtnUpdateCellHeaderName);
}
Ref<ui::Image> ApplicationTheme::imageBtnUpdateCellHeaderHighlighted() {
  return lazyNamedX(imageBtnUpdateCellHeaderHighlighted_, imageBtnUpdateCellHeaderHighlightedName);
}
Ref<ui::Image> ApplicationTheme::imageBtnCancelCellHeader() {
  return lazyNamedX(imageBtnCancelCellHeader_, imageBtnCancelCellHeaderName);
}
Ref<ui::Image> ApplicationTheme::imageBtnCancelCellHeaderHighlighted() {
  return lazyNamedX(imageBtnCancelCellHeaderHighlighted_, imageBtnCancelCellHeaderHighlightedName);
}
Ref<ui::Image> ApplicationTheme::navBarItemCancelImgNormal() {
  return lazyNamedX(navBarItemCancelImgNormal_, navBarItemCancelImgNormalName);
}
Ref<ui::Image> ApplicationTheme::navBarItemCancelImgHighlighted() {
  return lazyNamedX(navBarItemCancelImgHighlighted_, navBarItemCancelImgHighlightedName);
}
Ref<ui::Image> ApplicationTheme::navBarItemSaveImgNormal() {
  return lazyNamedX(navBarItemSaveImgNormal_, navBarItemSaveImgNormalName);
}
Ref<ui::Image> ApplicationTheme::navBarItemSaveImgHighlighted() {
  return lazyNamedX(navBarItemSaveImgHighlighted_, navBarItemSaveImgHighlightedName);
}
Ref<ui::Image> ApplicationTheme::navBarItemBackImgNormal() {
  if (!navBarItemBackImgNormal_ && navBarItemBackImgNormalName) {
    Ref<ui::Image> loaded = imageNamedX(*navBarItemBackImgNormalName);
    // The same tint as for the add button, so that both match the bar items in the white theme.
    // The highlighted variant below is loaded without it.
    if (loaded && name == "White iOS 7") loaded = changeColor(loaded, navBarItemsColor);
    navBarItemBackImgNormal_ = loaded;
  }
  return navBarItemBackImgNormal_;
}
Ref<ui::Image> ApplicationTheme::navBarItemBackImgHighlighted() {
  return lazyNamedX(navBarItemBackImgHighlighted_, navBarItemBackImgHighlightedName);
}
Ref<ui::Image> ApplicationTheme::navBarShuffleArrowDown() {
  return lazyNamed(navBarShuffleArrowDown_, navBarShuffleArrowDownName);
}
Ref<ui::Image> ApplicationTheme::navBarShuffleArrowUp() {
  return lazyNamed(navBarShuffleArrowUp_, navBarShuffleArrowUpName);
}
Ref<ui::Image> ApplicationTheme::tabBarBkgnd() {
  if (!tabBarBkgnd_ && tabBarBkgndName) {
    // The black theme reuses the background asset and passes black as its colour, so it needs no
    // picture of its own. The choice is made on first load, so the theme's name has to be set
    // before this is read.
    tabBarBkgnd_ = isBlackNew() ? imageNamedX(*tabBarBkgndName, ui::Color::blackColor())
                                : ui::imageNamed(*tabBarBkgndName);
  }
  return tabBarBkgnd_;
}
Ref<ui::Image> ApplicationTheme::tabBarBkgndX() {
  // The constructor above leaves this name unset, so the getter returns null unless a subclass, a
  // palette or other code supplies a name or an image.
  if (!tabBarBkgndX_ && tabBarBkgndXName) {
    tabBarBkgndX_ = isBlackNew() ? imageNamedX(*tabBarBkgndXName, ui::Color::blackColor())
                                 : ui::imageNamed(*tabBarBkgndXName);
  }
  return tabBarBkgndX_;
}
Ref<ui::Image> ApplicationTheme::tabBarBkgndLandscapeIPad() {
  if (!tabBarBkgndLandscapeIPad_ && tabBarBkgndLandscapeIPadName) {
    Ref<ui::Image> loaded = ui::imageNamed(*tabBarBkgndLandscapeIPadName);
    // Loads first and colours afterwards, checking for null between the two so that a missing
    // asset stays null and is tried again on the next read.
    if (loaded && isBlackNew()) loaded = changeColor(loaded, ui::Color::blackColor());
    tabBarBkgndLandscapeIPad_ = loaded;
  }
  return tabBarBkgndLandscapeIPad_;
}
Ref<ui::Image> ApplicationTheme::delimiterDescending() {
  return lazyNamed(delimiterDescending_, delimiterDescendingName);
}
Ref<ui::Image> ApplicationTheme::imageBtnPlay() {
  return lazyNamed(imageBtnPlay_, imageBtnPlayName);
}
Ref<ui::Image> ApplicationTheme::imageBtnPause() {
  return lazyNamed(imageBtnPause_, imageBtnPauseName);
}
Ref<ui::Image> ApplicationTheme::imageBtnStop() {
  return lazyNamed(imageBtnStop_, imageBtnStopName);
}
Ref<ui::Image> ApplicationTheme::imageBtnStopSingle() {
  return lazyNamed(imageBtnStopSingle_, imageBtnStopSingleName);
}
Ref<ui::Image> ApplicationTheme::imageBell() { return lazyNamed(imageBell_, imageBellName); }
Ref<ui::Image> ApplicationTheme::activityIconBack() {
  return lazyNamed(activityIconBack_, activityIconBackName);
}
Ref<ui::Image> ApplicationTheme::activityCornerCount() {
  return lazyNamed(activityCornerCount_, activityCornerCountName);
}
Ref<ui::Image> ApplicationTheme::activityCornerCountRight() {
  return lazyNamed(activityCornerCountRight_, activityCornerCountRightName);
}
Ref<ui::Image> ApplicationTheme::logsIntervalSelectCellShuffleArrowDown() {
  return lazyNamed(logsIntervalSelectCellShuffleArrowDown_,
                   logsIntervalSelectCellShuffleArrowDownName);
}
Ref<ui::Image> ApplicationTheme::logsIntervalSelectCellShuffleArrowUp() {
  return lazyNamed(logsIntervalSelectCellShuffleArrowUp_, logsIntervalSelectCellShuffleArrowUpName);
}
Ref<ui::Image> ApplicationTheme::imageComment() {
  return lazyNamed(imageComment_, imageCommentName);
}
Ref<ui::Image> ApplicationTheme::imageInterval() {
  return lazyNamed(imageInterval_, imageIntervalName);
}
Ref<ui::Image> ApplicationTheme::imageLogsCellArrowLeft() {
  // For an older theme the constructor has already filled this slot and the next one, so the name
  // counts just for themes that start with them empty.
  return lazyNamed(imageLogsCellArrowLeft_, imageLogsCellArrowLeftName);
}
Ref<ui::Image> ApplicationTheme::imageLogsCellArrowRight() {
  return lazyNamed(imageLogsCellArrowRight_, imageLogsCellArrowRightName);
}
Ref<ui::Image> ApplicationTheme::imagePieChartUnloggedOn() {
  return lazyNamed(imagePieChartUnloggedOn_, imagePieChartUnloggedOnName);
}
Ref<ui::Image> ApplicationTheme::imagePieChartUnloggedOff() {
  return lazyNamed(imagePieChartUnloggedOff_, imagePieChartUnloggedOffName);
}
Ref<ui::Image> ApplicationTheme::imagePieChartDetailsBtn() {
  return lazyNamed(imagePieChartDetailsBtn_, imagePieChartDetailsBtnName);
}
Ref<ui::Image> ApplicationTheme::logsSegmControlListNormal() {
  return lazyNamed(logsSegmControlListNormal_, logsSegmControlListNormalName);
}
Ref<ui::Image> ApplicationTheme::logsSegmControlListSelected() {
  return lazyNamed(logsSegmControlListSelected_, logsSegmControlListSelectedName);
}
Ref<ui::Image> ApplicationTheme::logsSegmControlChartNormal() {
  return lazyNamed(logsSegmControlChartNormal_, logsSegmControlChartNormalName);
}
Ref<ui::Image> ApplicationTheme::logsSegmControlChartSelected() {
  return lazyNamed(logsSegmControlChartSelected_, logsSegmControlChartSelectedName);
}
Ref<ui::Image> ApplicationTheme::logsSegmControlChartCenterNormal() {
  return lazyNamed(logsSegmControlChartCenterNormal_, logsSegmControlChartCenterNormalName);
}
Ref<ui::Image> ApplicationTheme::logsSegmControlChartCenterSelected() {
  return lazyNamed(logsSegmControlChartCenterSelected_, logsSegmControlChartCenterSelectedName);
}
Ref<ui::Image> ApplicationTheme::logsSegmControlCalendarNormal() {
  return lazyNamed(logsSegmControlCalendarNormal_, logsSegmControlCalendarNormalName);
}
Ref<ui::Image> ApplicationTheme::logsSegmControlCalendarSelected() {
  return lazyNamed(logsSegmControlCalendarSelected_, logsSegmControlCalendarSelectedName);
}
Ref<ui::Image> ApplicationTheme::imageGroupCount() {
  return lazyNamed(imageGroupCount_, imageGroupCountName);
}
Ref<ui::Image> ApplicationTheme::syncCellBkgndImage() {
  return lazyNamed(syncCellBkgndImage_, syncCellBkgndImageName);
}
Ref<ui::Image> ApplicationTheme::syncCellBkgndSelectedImage() {
  return lazyNamed(syncCellBkgndSelectedImage_, syncCellBkgndSelectedImageName);
}

// ---- Tab bar ------------------------------------------------------------------------------------

ApplicationTheme::OptName& ApplicationTheme::tabBaseName(Tab tab) {
  switch (tab) {
    case kActivitiesTab:
      return activitiesTabImageName;
    case kLogsTab:
      return logsTabImageName;
    case kCategoriesTab:
      return categoriesTabImageName;
    case kGoalsTab:
      return goalsTabImageName;
    default:
      return moreTabImageName;
  }
}

const ApplicationTheme::OptName& ApplicationTheme::tabBaseName(Tab tab) const {
  // Casting away const is harmless here because the other overload just selects a field, and the
  // result is const again for the caller.
  return const_cast<ApplicationTheme*>(this)->tabBaseName(tab);
}

ApplicationTheme::OptName ApplicationTheme::selectedName(Tab tab) const {
  const OptName& base = tabBaseName(tab);
  if (!base) return std::nullopt;
  // With the base "tb_goals_wht" and the portrait suffix "_s.png" this gives "tb_goals_wht_s.png".
  // A missing suffix leaves the bare base name.
  return *base + selectedSuffix.value_or("");
}

Ref<ui::Image> ApplicationTheme::tabNormal(Tab tab) {
  TabImages& images = tabs_[tab];
  const OptName& base = tabBaseName(tab);
  if (!images.normal && base) {
    // The normal colour goes along with the load, so a first read already gives a tinted image. A
    // failed load leaves the slot null and the next call tries again.
    images.normal = imageNamedX(*base + normalSuffix.value_or(""), tabBarItemsColorNormal);
  }
  return images.normal;
}

Ref<ui::Image> ApplicationTheme::tabSelected(Tab tab) {
  TabImages& images = tabs_[tab];
  if (!images.selected) {
    // With a selected colour the image is made from the normal one, so such a theme needs no "_s"
    // asset. Without a colour the separate selected asset is loaded as it is. The first case calls
    // tabNormal(), which may load and store the normal image as a side effect.
    if (tabBarItemsColorSelected) {
      images.selected = changeColor(tabNormal(tab), tabBarItemsColorSelected);
    } else if (OptName selected = selectedName(tab)) {
      images.selected = ui::imageNamed(*selected);
    }
  }
  return images.selected;
}

// Replaces both images whether or not they were loaded before, using the present suffixes and no
// colour. Tinting is left to the two colour updates that follow in
// updateTabBarImagesForOrientation(). A tab without a base name loses its images, so no picture
// from an earlier name remains.
void ApplicationTheme::reloadTab(Tab tab) {
  const OptName& base = tabBaseName(tab);
  if (!base) {
    tabs_[tab] = TabImages{};
    return;
  }
  tabs_[tab].normal = imageNamedX(*base + normalSuffix.value_or(""));
  tabs_[tab].selected = imageNamedX(*base + selectedSuffix.value_or(""));
}

void ApplicationTheme::updateActivitiesTabImages() { reloadTab(kActivitiesTab); }
void ApplicationTheme::updateLogsTabImages() { reloadTab(kLogsTab); }
void ApplicationTheme::updateCategoriesTabImages() { reloadTab(kCategoriesTab); }
void ApplicationTheme::updateGoalsTabImages() { reloadTab(kGoalsTab); }
void ApplicationTheme::updateMoreTabImages() { reloadTab(kMoreTab); }

// To be called after tabBarItemsColorNormal changes, since stored images keep the colour they were
// made with. The getter loads an image that is still missing, so after this call each tab that has
// a loadable asset also has its image in memory.
void ApplicationTheme::updateTabBarItemsColorNormal() {
  for (int t = 0; t < kTabCount; ++t) {
    Tab tab = Tab(t);
    tabs_[tab].normal = changeColor(tabNormal(tab), tabBarItemsColorNormal);
  }
}

// Works on the image tabSelected() returns, which may itself be made from the normal image; a
// change of both colours therefore updates the normal images first.
void ApplicationTheme::updateTabBarItemsColorSelected() {
  for (int t = 0; t < kTabCount; ++t) {
    Tab tab = Tab(t);
    tabs_[tab].selected = changeColor(tabSelected(tab), tabBarItemsColorSelected);
  }
}

void ApplicationTheme::updateSuffixesForOrientation(ui::InterfaceOrientation orientation) {
  // Here upside-down counts as portrait (unlike at creation, which follows the status bar).
  const bool portrait = orientation == ui::InterfaceOrientation::Portrait ||
                        orientation == ui::InterfaceOrientation::PortraitUpsideDown;
  // Only the names change here. Images that are already loaded stay as they are until someone
  // clears or reloads them, as updateTabBarImagesForOrientation() does.
  normalSuffix = portrait ? ".png" : "_l.png";
  selectedSuffix = portrait ? "_s.png" : "_l_s.png";
}

// The order matters: new suffixes first, so that every later load uses them, then empty slots,
// then the loads, then the tints. Turning to landscape takes the logs tab from "tb_logs_wht.png"
// to "tb_logs_wht_l.png".
void ApplicationTheme::updateTabBarImagesForOrientation(ui::InterfaceOrientation orientation) {
  updateSuffixesForOrientation(orientation);
  // Without this the getters would find the former orientation's images in their slots and return
  // them, because they load just into an empty slot.
  for (TabImages& images : tabs_) images = TabImages{};
  // A plain tab-bar colour means the lazy getters load (and tint) the images themselves.
  if (!tabBarBkgndColor) {
    updateActivitiesTabImages();
    updateLogsTabImages();
    updateCategoriesTabImages();
    updateGoalsTabImages();
    updateMoreTabImages();
  }
  // Normal comes before selected because an empty selected slot may be filled from the normal
  // image.
  updateTabBarItemsColorNormal();
  updateTabBarItemsColorSelected();
}

// The margin depends on the style and, for the older one, on the device: 0 for the iOS 7 style, 20
// on a pad and 10 elsewhere. It has to be called again if ios7StyleTheme is changed after
// construction.
void ApplicationTheme::updateCellMargin() {
  if (ios7StyleTheme) {
    cellMargin = 0;
  } else {
    cellMargin = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad ? 20 : 10;
  }
}

// Collects the names this theme may load, without loading anything. Names can occur twice, as with
// the edit and cancel buttons that share an asset, so a caller that needs a set has to remove
// duplicates. Images loaded directly by the constructor have no name field and are not listed. A
// new lazy image needs its name field added to the array.
std::vector<std::string> ApplicationTheme::assetNames() const {
  std::vector<std::string> out;
  const OptName* names[] = {
      &accessoryCheckmarkFullName,
      &accessoryCheckmarkHalfName,
      &disclosureIndicatorName,
      &imageBtnAddCellHeaderName,
      &imageBtnAddCellHeaderHighlightedName,
      &imageBtnEditCellHeaderName,
      &imageBtnEditCellHeaderHighlightedName,
      &imageBtnUpdateCellHeaderName,
      &imageBtnUpdateCellHeaderHighlightedName,
      &imageBtnCancelCellHeaderName,
      &imageBtnCancelCellHeaderHighlightedName,
      &navBarItemCancelImgNormalName,
      &navBarItemCancelImgHighlightedName,
      &navBarItemSaveImgNormalName,
      &navBarItemSaveImgHighlightedName,
      &navBarItemBackImgNormalName,
      &navBarItemBackImgHighlightedName,
      &navBarShuffleArrowDownName,
      &navBarShuffleArrowUpName,
      &tabBarBkgndName,
      &tabBarBkgndXName,
      &tabBarBkgndLandscapeIPadName,
      &delimiterDescendingName,
      &imageBtnPlayName,
      &imageBtnPauseName,
      &imageBtnStopName,
      &imageBtnStopSingleName,
      &imageBellName,
      &activityIconBackName,
      &activityCornerCountName,
      &activityCornerCountRightName,
      &logsIntervalSelectCellShuffleArrowDownName,
      &logsIntervalSelectCellShuffleArrowUpName,
      &imageCommentName,
      &imageIntervalName,
      &imageLogsCellArrowLeftName,
      &imageLogsCellArrowRightName,
      &imagePieChartUnloggedOnName,
      &imagePieChartUnloggedOffName,
      &imagePieChartDetailsBtnName,
      &logsSegmControlListNormalName,
      &logsSegmControlListSelectedName,
      &logsSegmControlChartNormalName,
      &logsSegmControlChartSelectedName,
      &logsSegmControlChartCenterNormalName,
      &logsSegmControlChartCenterSelectedName,
      &logsSegmControlCalendarNormalName,
      &logsSegmControlCalendarSelectedName,
      &imageGroupCountName,
      &syncCellBkgndImageName,
      &syncCellBkgndSelectedImageName,
  };
  for (const OptName* n : names) {
    // Unset names are skipped, so the result differs between themes; many of the older style's
    // names are unset by the constructor in an iOS 7 style theme.
    if (*n) out.push_back(**n);
  }
  // Each tab base gives four names, for normal and selected in both orientations, whatever the
  // present suffixes are. With five base names set that adds 20 entries, including selected assets
  // that a theme with a selected colour does not load through tabSelected().
  for (int t = 0; t < kTabCount; ++t) {
    const OptName& base = tabBaseName(Tab(t));
    if (!base) continue;
    for (const char* suffix : {".png", "_s.png", "_l.png", "_l_s.png"})
      out.push_back(*base + suffix);
  }
  return out;
}
