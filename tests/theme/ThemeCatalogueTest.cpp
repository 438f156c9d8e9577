// The theme catalogue: building themes by name and the fallback, the selectable list, the current
// theme following the saved settings, theme changes, artwork of every theme, the tab images and
// the palettes' telling values.
#include <functional>

#include "Classes/Model/ModelLookup.h"
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/UIViewResizable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/AssetCatalog.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Screen.h"
#include "tests/support/ZentrelTest.h"
#include "theme/ApplicationTheme.h"

using ui::Color;

namespace {

// Builds themes by name and checks their flags, colours, artwork and tab images against tables of
// expected values, then follows the current theme as the saved settings change. Tables pair a
// property's name with a member pointer or getter, so one loop covers many properties and a
// failure names the one at fault. Orientation and device are set before a theme is built, since
// suffixes and margins are chosen at that moment. Tests of the current theme go through the shared
// user service and stored defaults, whereas themes built by name are separate objects.
class ThemeCatalogueTest : public ZentrelTest {};

// The names themeWithName recognises in these tests. "Pocket" is left out because it has a builder
// of its own and its name leads to the fallback.
const std::vector<std::string> kAllThemes = {
    "Default",     "iPhone Black", "Blue Sea",   "White",       "Default iOS 7", "Blue iOS 7",
    "White iOS 7", "Dark",         "Dark iOS 7", "Black iOS 7", "Dark tweetbot", "iPhone Blue"};

// An unset colour becomes 0xFFFFFFFF, which lies above the 24-bit RGB values in the tables and so
// cannot be mistaken for white, 0xFFFFFF.
uint32_t rgbOf(const std::optional<Color>& c) { return c ? getRGB(*c) : 0xFFFFFFFFu; }

TEST_F(ThemeCatalogueTest, EveryNameBuildsItsThemeOfTheRightKind) {
  // light and dark are separate flags, not opposites: "Black iOS 7" and "iPhone Black" have both
  // set, and "Dark tweetbot" has neither.
  struct Row {
    const char* name;
    const char* kind;
    bool ios7, light, dark;
  };
  const Row rows[] = {
      {"Default", "ApplicationTheme", false, true, false},
      {"iPhone Black", "ApplicationTheme", false, true, true},
      {"Blue Sea", "ApplicationTheme", false, true, false},
      {"White", "ApplicationTheme", false, true, false},
      {"Default iOS 7", "DefaultTheme", true, true, false},
      {"Blue iOS 7", "DefaultTheme", true, true, false},
      {"White iOS 7", "DefaultTheme", true, true, false},
      {"Dark", "ProductiveDarkTheme", true, false, true},
      {"Dark iOS 7", "DarkTheme", true, false, true},
      {"Black iOS 7", "DefaultTheme", true, true, true},
      {"Dark tweetbot", "ApplicationTheme", false, false, false},
      {"iPhone Blue", "ApplicationTheme", false, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ref<ApplicationTheme> theme = ApplicationTheme::themeWithName(std::string(row.name));
    EXPECT_EQ(theme->name, row.name);
    EXPECT_EQ(theme->kind(), row.kind);
    EXPECT_EQ(theme->ios7StyleTheme, row.ios7);
    EXPECT_EQ(theme->light, row.light);
    EXPECT_EQ(theme->isDark(), row.dark);
    // The test is on the exact name, so "Default iOS 7" does not count as the default theme, nor
    // is "iPhone Black" the new black one.
    EXPECT_EQ(theme->isDefault(), std::string(row.name) == "Default");
    EXPECT_EQ(theme->isBlackNew(), std::string(row.name) == "Black iOS 7");
  }
  Ref<ApplicationTheme> pocket = ApplicationTheme::oldPocketTheme();
  EXPECT_EQ(pocket->name, "Pocket");
  EXPECT_FALSE(pocket->ios7StyleTheme);
  // Both labels must exist before the next line reads a colour through one of them.
  ASSERT_TRUE(pocket->lblStateSegmCtrlNormal && pocket->lblStateSegmCtrlSelected);
  EXPECT_EQ(pocket->lblStateSegmCtrlSelected->textColor, Color::whiteColor());
}

TEST_F(ThemeCatalogueTest, UnknownNamesFallBackToTheWhiteFlatTheme) {
  // Matching is exact: a different case, a trailing space, an empty string or no name at all leads
  // to the fallback. "Pocket" does too, although a theme of that name exists.
  const std::optional<std::string> names[] = {std::nullopt,   "",       "dark", "Pocket",
                                              "White iOS 7 ", "default"};
  for (const auto& name : names) {
    SCOPED_TRACE(name.value_or("(none)"));
    Ref<ApplicationTheme> theme = ApplicationTheme::themeWithName(name);
    EXPECT_EQ(theme->kind(), "DefaultTheme");
    EXPECT_EQ(theme->name, "White iOS 7");
    EXPECT_TRUE(theme->statusBarDark);
  }
  // Compares the characters; a plain equality check on C strings would compare addresses.
  EXPECT_STREQ(ApplicationTheme::defaultThemeName(), "White iOS 7");
  // The older white theme is a different theme from the flat one shown as "White".
  EXPECT_FALSE(ApplicationTheme::themeWithName(std::string("White"))->ios7StyleTheme);
}

TEST_F(ThemeCatalogueTest, SelectableListsAreParallel) {
  // The same index links the two lists: one holds the name to store and build from, the other the
  // name to display.
  const auto& internal = ApplicationTheme::availableThemes();
  const auto& display = ApplicationTheme::availableThemeNames();
  // Sizes are asserted first, because the fixed indexes below would otherwise read past the end of
  // a shorter list.
  ASSERT_EQ(internal.size(), 10u);
  ASSERT_EQ(display.size(), 10u);
  // "White" means different things in the two lists. The person's "White" is stored as "White iOS
  // 7", while the stored "White" is displayed as "Old White", so passing a displayed name to
  // themeWithName can build the wrong theme.
  EXPECT_EQ(internal[6], "White iOS 7");
  EXPECT_EQ(display[6], "White");
  EXPECT_EQ(internal[3], "White");
  EXPECT_EQ(display[3], "Old White");
  EXPECT_EQ(internal[0], "Default");
  EXPECT_EQ(display[0], "Old Default");
  // Every selectable name builds its own theme, not the fallback.
  for (const auto& name : internal) EXPECT_EQ(ApplicationTheme::themeWithName(name)->name, name);
}

TEST_F(ThemeCatalogueTest, EachBuildIsANewObjectWithEmptyLazyImages) {
  Ref<ApplicationTheme> a = ApplicationTheme::themeWithName(std::string("White iOS 7"));
  Ref<ApplicationTheme> b = ApplicationTheme::themeWithName(std::string("White iOS 7"));
  // Building by name does not share objects, so images loaded by one theme leave the other's
  // untouched.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->navigationBarColor, b->navigationBarColor);
  // The white theme's add button is tinted with the bar-item blue, once, and then kept.
  Ref<ui::Image> add = a->imageBtnAddCellHeader();
  ASSERT_TRUE(add);
  // The second call must return the image kept by the first, not load and tint another.
  EXPECT_EQ(a->imageBtnAddCellHeader(), add);
  EXPECT_NE(b->imageBtnAddCellHeader(), nullptr);
  bool sawBlue = false;
  // Scans row by row and stops at the first fully opaque pixel. Partly transparent edge pixels are
  // skipped, since their stored colour need not equal the tint exactly.
  for (int y = 0; y < add->pixelHeight() && !sawBlue; ++y) {
    for (int x = 0; x < add->pixelWidth() && !sawBlue; ++x) {
      ui::RGBA8 p = add->pixelAt(x, y);
      if (p.a == 255) {
        // Packs the channels as 0xRRGGBB: red 0x05, green 0x85 and blue 0xFF give 0x0585FF.
        EXPECT_EQ((uint32_t(p.r) << 16 | p.g << 8 | p.b), 0x0585FFu);
        sawBlue = true;
      }
    }
  }
  // Without this, an image with no opaque pixel would pass without its colour being compared.
  EXPECT_TRUE(sawBlue);
}

TEST_F(ThemeCatalogueTest, CurrentThemeFollowsTheSavedSettings) {
  UserService& users = UserService::sharedInstance();
  // A new installation stores no theme and gets the fallback.
  EXPECT_EQ(ApplicationTheme::currentTheme()->name, "White iOS 7");

  Ref<ApplicationTheme> first = ApplicationTheme::currentTheme();
  // Repeated calls return the same object as long as the settings object has not been replaced.
  EXPECT_EQ(ApplicationTheme::currentTheme(), first) << "same settings object, same theme";

  int posted = 0;
  // Only the address of this variable is used, as the key under which the observer is registered
  // and later removed.
  int owner = 0;
  NotificationCenter::defaultCenter().addObserver(
      kThemeUpdatedNotification, &owner, [&](const Notification& n) {
        // Counts deliveries, so a change that posts twice fails as surely as one that posts
        // nothing.
        ++posted;
        // Observers re-theme from the new theme while handling the notification.
        EXPECT_EQ(ApplicationTheme::currentTheme()->name, "Dark");
        EXPECT_FALSE(n.object.has_value());
      });
  ApplicationTheme::changeTheme("Dark");
  // Checked with no run of the main loop in between, so observers must have been called before
  // changeTheme returned.
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(ApplicationTheme::currentTheme()->kind(), "ProductiveDarkTheme");
  // The change is also stored, under the key "Theme", and does not live only in the current
  // object.
  EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("Theme"), "Dark");
  // The handler expects "Dark" and refers to local variables, so it is removed before the settings
  // change again and before those variables go away.
  NotificationCenter::defaultCenter().removeObserver(&owner);

  // A save of the settings replaces the theme object even when the name stays.
  Ref<ApplicationTheme> before = ApplicationTheme::currentTheme();
  users.updateUser(users.user());
  Ref<ApplicationTheme> after = ApplicationTheme::currentTheme();
  // Code that keeps a theme across a save therefore holds an old object, even if the name did not
  // change.
  EXPECT_NE(before, after);
  EXPECT_EQ(after->name, "Dark");

  // An unknown stored name falls back; the stored name is left as it is.
  Ref<User> user = users.user();
  // The model accepts any text as a theme name; the fallback is applied when the theme is built.
  user->theme = "Solarized";
  users.updateUser(user);
  EXPECT_EQ(ApplicationTheme::currentTheme()->name, "White iOS 7");
  // Reading the theme must not write the fallback's name back over the stored one.
  EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("Theme"), "Solarized");
}

// Model and common view code get theme answers through hooks that the first currentTheme call
// installs, so that call has to come first. Later theme changes show through the same hooks
// without another set-up.
TEST_F(ThemeCatalogueTest, LowerLayersAskTheCurrentTheme) {
  ApplicationTheme::currentTheme();  // wires the hooks
  EXPECT_FALSE(ModelLookup::themeIsBlackNew());
  ApplicationTheme::changeTheme("Black iOS 7");
  EXPECT_TRUE(ModelLookup::themeIsBlackNew());
  // The view layer's colours must come from the new theme, black here and 0x333A3E after the next
  // change.
  EXPECT_EQ(getRGB(UIViewResizable::currentTheme().tableBackgroundColor), 0x000000u);
  ApplicationTheme::changeTheme("Dark iOS 7");
  EXPECT_FALSE(ModelLookup::themeIsBlackNew());
  EXPECT_EQ(getRGB(UIViewResizable::currentTheme().cellBackgroundGradientFromColor), 0x333A3Eu);
}

// The lazily loaded images, by getter and companion name.
using Getter = std::function<Ref<ui::Image>(ApplicationTheme&)>;
using NameOf = std::function<ApplicationTheme::OptName(ApplicationTheme&)>;
// Expands one property into its text, a call of its getter and a read of its companion name.
// LAZY(imageBell) gives "imageBell", t.imageBell() and t.imageBellName, so a misspelt property
// does not compile.
#define LAZY(prop)                                                                       \
  {                                                                                      \
#prop, [](ApplicationTheme & t) { return t.prop(); }, [](ApplicationTheme &          \
                                                             t) { return t.prop##Name; } \
  }
struct Lazy {
  const char* property;
  Getter get;
  NameOf name;
};
// The artwork test calls just the getters listed here, so a new lazy image needs a line of its own
// to be covered.
const Lazy kLazyImages[] = {
    LAZY(accessoryCheckmarkFull),
    LAZY(accessoryCheckmarkHalf),
    LAZY(disclosureIndicator),
    LAZY(imageBtnAddCellHeader),
    LAZY(imageBtnAddCellHeaderHighlighted),
    LAZY(imageBtnEditCellHeader),
    LAZY(imageBtnEditCellHeaderHighlighted),
    LAZY(imageBtnUpdateCellHeader),
    LAZY(imageBtnUpdateCellHeaderHighlighted),
    LAZY(imageBtnCancelCellHeader),
    LAZY(imageBtnCancelCellHeaderHighlighted),
    LAZY(navBarItemCancelImgNormal),
    LAZY(navBarItemCancelImgHighlighted),
    LAZY(navBarItemSaveImgNormal),
    LAZY(navBarItemSaveImgHighlighted),
    LAZY(navBarItemBackImgNormal),
    LAZY(navBarItemBackImgHighlighted),
    LAZY(navBarShuffleArrowDown),
    LAZY(navBarShuffleArrowUp),
    LAZY(tabBarBkgnd),
    LAZY(tabBarBkgndX),
    LAZY(tabBarBkgndLandscapeIPad),
    LAZY(delimiterDescending),
    LAZY(imageBtnPlay),
    LAZY(imageBtnPause),
    LAZY(imageBtnStop),
    LAZY(imageBtnStopSingle),
    LAZY(imageBell),
    LAZY(activityIconBack),
    LAZY(activityCornerCount),
    LAZY(activityCornerCountRight),
    LAZY(logsIntervalSelectCellShuffleArrowDown),
    LAZY(logsIntervalSelectCellShuffleArrowUp),
    LAZY(imageComment),
    LAZY(imageInterval),
    LAZY(imageLogsCellArrowLeft),
    LAZY(imageLogsCellArrowRight),
    LAZY(imagePieChartUnloggedOn),
    LAZY(imagePieChartUnloggedOff),
    LAZY(imagePieChartDetailsBtn),
    LAZY(logsSegmControlListNormal),
    LAZY(logsSegmControlListSelected),
    LAZY(logsSegmControlChartNormal),
    LAZY(logsSegmControlChartSelected),
    LAZY(logsSegmControlChartCenterNormal),
    LAZY(logsSegmControlChartCenterSelected),
    LAZY(logsSegmControlCalendarNormal),
    LAZY(logsSegmControlCalendarSelected),
    LAZY(imageGroupCount),
    LAZY(syncCellBkgndImage),
    LAZY(syncCellBkgndSelectedImage),
};
#undef LAZY

TEST_F(ThemeCatalogueTest, EveryThemeFindsAllItsArtwork) {
  // A copy, because "Pocket" is added for this test alone and has to be built by its own function
  // below.
  std::vector<std::string> names = kAllThemes;
  names.push_back("Pocket");
  for (const auto& themeName : names) {
    SCOPED_TRACE(themeName);
    Ref<ApplicationTheme> theme = themeName == "Pocket"
                                      ? ApplicationTheme::oldPocketTheme()
                                      : ApplicationTheme::themeWithName(themeName);
    // This checks that each name exists in the catalogue; the loop after it checks that the
    // getters really deliver an image.
    for (const auto& asset : theme->assetNames()) {
      EXPECT_TRUE(ui::AssetCatalog::sharedInstance().contains(asset)) << "missing " << asset;
    }
    for (const Lazy& lazy : kLazyImages) {
      // A theme may leave an image out by giving it no name. An image is required only where a
      // name is set.
      if (lazy.name(*theme)) {
        EXPECT_TRUE(lazy.get(*theme)) << lazy.property;
      }
    }
    // Puts the tab images into their portrait form before they are read, whatever suffix the theme
    // was built with.
    theme->updateTabBarImagesForOrientation(ui::InterfaceOrientation::Portrait);
    EXPECT_TRUE(theme->activitiesTabImageNormal() && theme->activitiesTabImageSelected());
    EXPECT_TRUE(theme->moreTabImageNormal() && theme->moreTabImageSelected());
    // Bar and segment artwork is required of the older style alone; flat themes are not asked for
    // it.
    if (!theme->ios7StyleTheme) {
      EXPECT_TRUE(theme->navigationBarImage);
      EXPECT_TRUE(theme->imageSCSelected && theme->imgForSegmCtrlPlannedTypeDividerUU);
    }
  }
}

TEST_F(ThemeCatalogueTest, FlatThemesSetEveryColourTheScreensRead) {
  using Member = ApplicationTheme::OptColor ApplicationTheme::*;
  // The name is there for the failure message, and the member pointer lets one loop read the
  // colour from any theme.
  const std::pair<const char*, Member> colours[] = {
      {"navigationBarColor", &ApplicationTheme::navigationBarColor},
      {"navBarTitleColor", &ApplicationTheme::navBarTitleColor},
      {"navBarItemsColor", &ApplicationTheme::navBarItemsColor},
      {"tabBarItemsColorNormal", &ApplicationTheme::tabBarItemsColorNormal},
      {"tabBarItemsColorSelected", &ApplicationTheme::tabBarItemsColorSelected},
      {"tableBackgroundColor", &ApplicationTheme::tableBackgroundColor},
      {"cellBackgroundGradientFromColor", &ApplicationTheme::cellBackgroundGradientFromColor},
      {"cellSelectedBackgroundColor", &ApplicationTheme::cellSelectedBackgroundColor},
      {"cellSeparatorColor1", &ApplicationTheme::cellSeparatorColor1},
      {"actionColor", &ApplicationTheme::actionColor},
      {"logsCellLabelColor", &ApplicationTheme::logsCellLabelColor},
      {"logsCellDayHeaderColor", &ApplicationTheme::logsCellDayHeaderColor},
      {"activityCurrentCellNameColor", &ApplicationTheme::activityCurrentCellNameColor},
      {"minorTimerColor", &ApplicationTheme::minorTimerColor},
      {"categoryCellLabelColor", &ApplicationTheme::categoryCellLabelColor},
      {"headerBkgndColor", &ApplicationTheme::headerBkgndColor},
      {"barChartTitleBkgndColor", &ApplicationTheme::barChartTitleBkgndColor},
      {"goalColorProgress6", &ApplicationTheme::goalColorProgress6},
      {"notificationHourStrokeColor", &ApplicationTheme::notificationHourStrokeColor},
  };
  for (const auto& name : ApplicationTheme::availableThemes()) {
    Ref<ApplicationTheme> theme = ApplicationTheme::themeWithName(name);
    // Older themes may leave these colours unset, so they are skipped.
    if (!theme->ios7StyleTheme) continue;
    for (const auto& [property, member] : colours) {
      // Checks presence, not value: a missing colour is reported with both the theme and the
      // property.
      EXPECT_TRUE(((*theme).*member).has_value()) << name << " " << property;
    }
  }
}

TEST_F(ThemeCatalogueTest, FlatPalettesMatchTheReviewedValues) {
  using Member = ApplicationTheme::OptColor ApplicationTheme::*;
  // Must equal what rgbOf returns for an unset colour, so a table entry can demand that a colour
  // stays unset.
  constexpr uint32_t kNil = 0xFFFFFFFF;
  struct Row {
    const char* property;
    Member member;
    // The position in this array selects the theme, so the order has to match the list of theme
    // names below.
    uint32_t values[6];  // Default iOS 7, Blue iOS 7, White iOS 7, Black iOS 7, Dark iOS 7, Dark
  };
  const Row rows[] = {
      {"navigationBarColor",
       &ApplicationTheme::navigationBarColor,
       {0xD75451, 0x30ADF9, 0xFFFFFF, 0x000000, 0x33414E, 0x292929}},
      {"tabBarItemsColorSelected",
       &ApplicationTheme::tabBarItemsColorSelected,
       {0xD75451, 0x30ADF9, 0x0585FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
      {"tabBarBkgndColor",
       &ApplicationTheme::tabBarBkgndColor,
       {kNil, kNil, kNil, kNil, 0x33414D, 0x292929}},
      {"segmCtrlTintColor",
       &ApplicationTheme::segmCtrlTintColor,
       {kNil, kNil, 0x0585FF, 0xCADFEC, 0xCADFEC, 0xFFFFFF}},
      {"logsCellLabelColor",
       &ApplicationTheme::logsCellLabelColor,
       {0x333333, 0x333333, 0x333333, 0xFFFFFF, 0xCADFEC, 0xEEEEEE}},
      {"logsCellDayHeaderShadowColor",
       &ApplicationTheme::logsCellDayHeaderShadowColor,
       {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, kNil, kNil, kNil}},
      {"categoryCellLabelColor",
       &ApplicationTheme::categoryCellLabelColor,
       {0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xCADFEC, 0xFFFFFF}},
      {"selectIconImageColor",
       &ApplicationTheme::selectIconImageColor,
       {0x000000, 0x000000, 0x000000, 0xCADFEC, 0xCADFEC, 0xCADFEC}},
      {"plotTitleColor",
       &ApplicationTheme::plotTitleColor,
       {kNil, kNil, kNil, 0xCADFEC, 0xCADFEC, 0xEEEEEE}},
      {"foregroundTextColor",
       &ApplicationTheme::foregroundTextColor,
       {kNil, kNil, kNil, kNil, kNil, 0xCCCCCC}},
      {"minorTimerColor",
       &ApplicationTheme::minorTimerColor,
       {0x626262, 0x626262, 0x626262, 0xFAFAFA, 0xCADFEC, 0xCCCCCC}},
      {"cellSeparatorColor2",
       &ApplicationTheme::cellSeparatorColor2,
       {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x8B9CA7, 0x8B9CA7, 0x414141}},
      {"actionColor",
       &ApplicationTheme::actionColor,
       {0x2C9FFF, 0x2C9FFF, 0x2C9FFF, 0x333333, 0x666666, 0x333333}},
      // "Dark" keeps the hour colours its parent palette took from its own cells and table.
      {"notificationHourFillNormalColor",
       &ApplicationTheme::notificationHourFillNormalColor,
       {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x333A3E, 0x333A3E}},
      {"notificationHourStrokeColor",
       &ApplicationTheme::notificationHourStrokeColor,
       {0x555555, 0x555555, 0x555555, 0x000000, 0x222526, 0x222526}},
      {"goalColorProgress5",
       &ApplicationTheme::goalColorProgress5,
       {0xEB7743, 0xEB7743, 0xEB7743, 0xBE7A6C, 0xEB7743, 0xEB7743}},
  };
  // Same order as the value columns; swapping two names would compare a theme with another one's
  // colours.
  const char* themes[6] = {"Default iOS 7", "Blue iOS 7", "White iOS 7",
                           "Black iOS 7",   "Dark iOS 7", "Dark"};
  for (int i = 0; i < 6; ++i) {
    Ref<ApplicationTheme> theme = ApplicationTheme::themeWithName(std::string(themes[i]));
    for (const Row& row : rows) {
      // For i = 2, "White iOS 7", the segmCtrlTintColor row expects 0x0585FF. For i = 0 it expects
      // kNil, so a colour that appears there fails too.
      EXPECT_EQ(rgbOf((*theme).*(row.member)), row.values[i]) << themes[i] << " " << row.property;
    }
    // Index 2 is "White iOS 7", the one flat theme here whose status bar is dark.
    EXPECT_EQ(theme->statusBarDark, i == 2) << themes[i];
    EXPECT_EQ(theme->cellMargin, 0);
    // This is 0.8 rounded to single precision and widened to double. The comparison is exact, so
    // writing 0.8 here would fail.
    EXPECT_EQ(theme->goalProgressGreen, 0.800000011920929);
    EXPECT_FALSE(theme->tabBarShadow);
  }
}

TEST_F(ThemeCatalogueTest, OlderThemesKeepTheirTellingValues) {
  Ref<ApplicationTheme> old = ApplicationTheme::themeWithName(std::string("Default"));
  EXPECT_FALSE(old->backButtonWithTitle);
  EXPECT_FALSE(old->cellHeaderBtnEditHasTitle);
  EXPECT_TRUE(old->cellsHaveShadow);
  // The background is a repeated image and not a plain colour, which sets this theme apart from
  // the ones checked in the loop below.
  EXPECT_EQ(old->tableBackgroundColor->space(), Color::Space::Pattern);
  EXPECT_EQ(old->commentFont, ui::Font::systemFontOfSize(10));
  EXPECT_TRUE(old->navBarItemArrowBackImgNormal);
  for (const auto& name : kAllThemes) {
    // "Default" is the exception on these three flags and has been checked above, so the loop
    // leaves it out.
    if (name == "Default") continue;
    Ref<ApplicationTheme> theme = ApplicationTheme::themeWithName(name);
    EXPECT_TRUE(theme->backButtonWithTitle) << name;
    EXPECT_FALSE(theme->cellsHaveShadow) << name;
    EXPECT_TRUE(theme->tableBackgroundIsMonotone) << name;
  }
  Ref<ApplicationTheme> black = ApplicationTheme::themeWithName(std::string("iPhone Black"));
  EXPECT_TRUE(black->navigationBarImageX);
  // Compared through rgbOf, so an unset colour gives 0xFFFFFFFF and fails the check without being
  // dereferenced.
  EXPECT_EQ(rgbOf(black->tabTitleColor), 0xFFFFFFu);
  EXPECT_EQ(rgbOf(black->toolBarColor), 0x333333u);
  EXPECT_EQ(rgbOf(black->colorCategoryDefault), 0xC74A6Cu);
  // "White" differs from the common older defaults only by name and notched tab background.
  Ref<ApplicationTheme> white = ApplicationTheme::themeWithName(std::string("White"));
  // Built directly and without a name, this object supplies the common older values to compare
  // against.
  ApplicationTheme plain(false);
  EXPECT_EQ(white->tabBarBkgndXName, "tb_bkgnd_whtx@2x.png");
  // The notched tab background adds exactly one asset name; any further difference in artwork
  // would change the count.
  EXPECT_EQ(white->assetNames().size(), plain.assetNames().size() + 1);
  EXPECT_EQ(white->cellBorderColor, plain.cellBorderColor);
  EXPECT_EQ(white->cellTextFieldLabelFont, plain.cellTextFieldLabelFont);
  EXPECT_EQ(white->navigationBarImage, plain.navigationBarImage);
}

TEST_F(ThemeCatalogueTest, SuffixesFollowTheOrientation) {
  // The rotation has to come before the build, because the theme picks its first suffixes from the
  // orientation at that moment.
  ui::Screen::mainScreen().rotate(ui::InterfaceOrientation::PortraitUpsideDown);
  Ref<ApplicationTheme> theme = ApplicationTheme::themeWithName(std::string("Blue iOS 7"));
  // At creation only upright portrait counts as portrait; an update counts upside-down too.
  EXPECT_EQ(theme->normalSuffix, "_l.png");
  EXPECT_EQ(theme->selectedSuffix, "_l_s.png");
  // The file name is a stem plus the current suffix: "tb_activities_ios7" and "_l_s.png" give
  // "tb_activities_ios7_l_s.png".
  EXPECT_EQ(theme->activitiesTabImageSelectedName(), "tb_activities_ios7_l_s.png");
  theme->updateTabBarImagesForOrientation(ui::InterfaceOrientation::PortraitUpsideDown);
  // The same upside-down orientation now yields the portrait suffix, so the result depends on
  // which path set it and not on the orientation alone.
  EXPECT_EQ(theme->normalSuffix, ".png");
  EXPECT_EQ(theme->selectedSuffix, "_s.png");
  EXPECT_EQ(theme->goalsTabImageSelectedName(), "tb_goals_ios7_s.png");
  // Suffixes can also be changed without going through the tab image update.
  theme->updateSuffixesForOrientation(ui::InterfaceOrientation::LandscapeRight);
  EXPECT_EQ(theme->normalSuffix, "_l.png");
}

// The colour of the first fully opaque pixel, or nothing.
std::optional<uint32_t> opaqueColour(const Ref<ui::Image>& image) {
  // The image is used without a null check, so callers must pass one that was loaded. Rows are
  // scanned from the top, and the first pixel with alpha 255 decides.
  for (int y = 0; y < image->pixelHeight(); ++y) {
    for (int x = 0; x < image->pixelWidth(); ++x) {
      ui::RGBA8 p = image->pixelAt(x, y);
      if (p.a == 255) return uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
    }
  }
  // An image with no opaque pixel gives nothing, which never equals an expected colour, so the
  // comparison fails.
  return std::nullopt;
}

TEST_F(ThemeCatalogueTest, TabImagesAreTintedWithTheThemeColours) {
  // Reloaded by name, then tinted (no plain tab-bar colour).
  Ref<ApplicationTheme> blue = ApplicationTheme::themeWithName(std::string("Blue iOS 7"));
  blue->updateTabBarImagesForOrientation(ui::InterfaceOrientation::Portrait);
  // Normal and selected images must carry different tints: grey 0x838282 for the resting tab and
  // the theme's own blue 0x30ADF9 for the chosen one.
  EXPECT_EQ(opaqueColour(blue->logsTabImageNormal()), 0x838282u);
  EXPECT_EQ(opaqueColour(blue->logsTabImageSelected()), 0x30ADF9u);
  // Loaded by the lazy getters, tinted on load (a plain tab-bar colour).
  Ref<ApplicationTheme> dark = ApplicationTheme::themeWithName(std::string("Dark iOS 7"));
  // Landscape is used here, so the tint is also checked on images with the landscape suffix.
  dark->updateTabBarImagesForOrientation(ui::InterfaceOrientation::LandscapeLeft);
  EXPECT_EQ(opaqueColour(dark->goalsTabImageNormal()), 0x69889Fu);
  EXPECT_EQ(opaqueColour(dark->goalsTabImageSelected()), 0xFFFFFFu);
  // Older themes keep their artwork's own colours.
  Ref<ApplicationTheme> old = ApplicationTheme::themeWithName(std::string("Blue Sea"));
  old->updateTabBarImagesForOrientation(ui::InterfaceOrientation::Portrait);
  // Checked by file name and not by colour, since the artwork of an older theme has no single
  // expected tint.
  EXPECT_EQ(old->moreTabImageNormal()->nameX(), "tb_more_inst.png");
  EXPECT_EQ(old->moreTabImageSelected()->nameX(), "tb_more_inst_s.png");
}

TEST_F(ThemeCatalogueTest, CellMarginDependsOnKindAndDevice) {
  EXPECT_EQ(ApplicationTheme::themeWithName(std::string("White"))->cellMargin, 10);
  // The margin is read from a theme built after this call. The one built above belongs to the
  // phone set-up.
  ui::Screen::mainScreen().configure(ui::Size{768, 1024}, 2, ui::UserInterfaceIdiom::Pad);
  EXPECT_TRUE(ApplicationTheme::isIpad());
  EXPECT_EQ(ApplicationTheme::themeWithName(std::string("White"))->cellMargin, 20);
  // Flat themes keep a margin of 0 on the larger device as well, whereas the older "White" goes
  // from 10 to 20.
  EXPECT_EQ(ApplicationTheme::themeWithName(std::string("Dark"))->cellMargin, 0);
}

TEST_F(ThemeCatalogueTest, LogButtonImagesAreNeverDrawn) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // The range includes -1 as well as several positions from 0 up. Each gives no image, so callers
  // must cope with a null result.
  for (int position : {-1, 0, 1, 2, 3, 4}) {
    EXPECT_FALSE(theme->imageBtnLogForPosition(position)) << position;
    EXPECT_FALSE(theme->imageBtnLogActivityForPosition(position)) << position;
  }
}

}  // namespace
