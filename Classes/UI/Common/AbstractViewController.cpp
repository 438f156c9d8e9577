/*
 * Builds a table screen in viewDidLoad and keeps its look in step with the current theme.
 * viewDidLoad creates the table first, since the background, the dimming view and the title menu
 * take their frame or parent from it, and registers the notification handlers last. Those handlers
 * lead to updateTheme, reloadTableView and the silent-sync hooks until the destructor removes
 * them. hidesBottomBarWhenPushed is shared state: it decides the usable height, whether a tab-bar
 * shadow exists and which landscape bar image is used. The older themes draw with images and a
 * background view, the flat ones with plain colours, so much of the code branches on
 * ios7StyleTheme.
 */
#include "Classes/UI/Common/AbstractViewController.h"

#include "Classes/Model/TwitterSettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/Service/Utils.h"
#include "Classes/UI/Common/UIImageResizeCategory.h"
#include "Classes/UI/Common/UIViewImageRepresentation.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/services/SocialAccountStore.h"
#include "platform/services/SocialClientKit.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"
#include "theme/ApplicationTheme.h"
#include "theme/NavigationBarArtwork.h"

namespace {
// Fixed heights that fullViewRect subtracts from the screen. They are not measured from the live
// bars, so a bar of another height does not change the result.
constexpr double kNavigationBarHeight = 44;
constexpr double kTabBarHeight = 49;
constexpr double kStatusBarHeight = 20;

// A single-colour swatch looks the same however it is stretched, so its size does not have to
// match the bar.
Ref<ui::Image> flatBarImage(const std::optional<ui::Color>& color) {
  return colorSwatchImage(color, ui::Size{10, 10});
}

void track(const std::string& event) { UsageAnalytics::first().track(event); }
}  // namespace

AbstractViewController::AbstractViewController()
    : AbstractViewController(ui::TableViewStyle::Plain) {}

AbstractViewController::AbstractViewController(ui::TableViewStyle style) : tableViewStyle(style) {
  // A screen that keeps the tab bar must set this to false before viewDidLoad runs, because the
  // shadow view is created only there.
  hidesBottomBarWhenPushed = true;
}

AbstractViewController::~AbstractViewController() {
  // The handlers capture a bare this, so they must be gone before the object is.
  NotificationCenter::defaultCenter().removeObserver(this);
  if (tableView) {
    // The table is shared and may outlive the screen; its back pointers are cleared so that it
    // cannot call a destroyed object.
    tableView->dataSource = nullptr;
    tableView->delegate = nullptr;
  }
  if (menuTableView) menuTableView->menuDelegate = nullptr;
}

bool AbstractViewController::isPad() const {
  return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad;
}

// A screen opts in to the title menu just by inheriting the delegate interface; for other screens
// the cast gives null. It cannot work from this class's constructor, where the object is not yet
// the derived type.
MenuTableViewDelegate* AbstractViewController::menuDelegate() {
  return dynamic_cast<MenuTableViewDelegate*>(this);
}

bool AbstractViewController::hasTitleMenu() const {
  return dynamic_cast<const MenuTableViewDelegate*>(this) != nullptr;
}

// Dark content needs all the conditions at once: iOS 13, an older-style theme, an iPhone X type
// screen and a theme other than the two named. A theme without a name passes the name tests, since
// an empty optional differs from any string.
int AbstractViewController::preferredStatusBarStyle() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  if (Utils::ios13() && !theme->ios7StyleTheme && ApplicationTheme::isIphoneX() &&
      theme->name != "Blue Sea" && theme->name != "White") {
    return kStatusBarStyleDarkContent;
  }
  return kStatusBarStyleDefault;
}

// Flat themes colour the table itself, while older ones put a coloured view behind the rows that
// resizes with the table. tableView must exist, as it is used unchecked.
void AbstractViewController::applyTableBackground(bool flat,
                                                  const std::optional<ui::Color>& color) {
  if (flat) {
    tableView->backgroundColor = color;
    return;
  }
  auto background = std::make_shared<ui::View>(tableView->frame());
  background->backgroundColor = color;
  background->autoresizingMask = kAutoresizingFlexibleSize;
  tableView->backgroundView = background;
}

void AbstractViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  ui::NavigationController* nav = navigationController();
  if (nav) {
    // The bar is themed before this screen's own title colours are applied, so the screen's values
    // are the last ones written.
    setupTheme(nav->navigationBar);
    titleTextAttributes.titleColor = theme->navBarTitleColor;
    titleTextAttributes.titleShadowColor = ui::Color::clearColor();
    if (theme->ios7StyleTheme) titleTextAttributes.titleFont = ui::Font::systemFontOfSize(20);
    nav->navigationBar.titleTextColor = theme->navBarTitleColor;
    if (theme->isDark()) nav->navigationBar.tintColor = ui::Color::whiteColor();
  }

  // tableViewStyle is read only here; changing it later does not restyle an existing table. The
  // call is virtual, so a subclass can supply its own table.
  tableView = createTableViewWithStyle(tableViewStyle);
  if (theme->ios7StyleTheme) {
    if (nav) {
      // A dark status bar gets a one-point image in the separator colour as the bar's lower edge;
      // otherwise no custom shadow is set.
      nav->navigationBar.shadowImage =
          theme->statusBarDark ? imageRectangle(ui::Rect(0, 0, 1, 1), theme->cellSeparatorColor1)
                               : nullptr;
    }
    applyTableBackground(true, theme->tableBackgroundColor);
  } else {
    applyTableBackground(false, theme->tableBackgroundColor);
  }
  view()->addSubview(tableView);

  if (!hidesBottomBarWhenPushed) {
    tabbarShadowView = std::make_shared<ui::ImageView>(theme->tabBarShadow);
    // Without a shadow image the height is 0 and the view takes no space. With one 4 points high
    // in a view of 568, the shadow starts at 564, flush with the bottom edge, and the flexible top
    // margin holds it there on resize.
    double h = theme->tabBarShadow ? theme->tabBarShadow->size().height : 0;
    tabbarShadowView->setFrame(
        ui::Rect(0, view()->frame().height() - h, fullViewRect().width(), h));
    tabbarShadowView->autoresizingMask =
        kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin;
    view()->addSubview(tabbarShadowView);
  }

  if (MenuTableViewDelegate* menu = menuDelegate()) {
    navBarButton = std::make_shared<NavBarTitleViewButton>();
    // The action captures a plain pointer: a shared reference stored in the button's own action
    // would keep the button alive forever.
    NavBarTitleViewButton* button = navBarButton.get();
    navBarButton->addTarget(ui::kTouchUpInside,
                            [this, button](ui::Control&) { menuButtonPressed(*button); });
    navigationItem().titleView = navBarButton;

    fadeView = std::make_shared<ui::Button>(ui::ButtonType::Custom, tableView->frame());
    fadeView->autoresizingMask = tableView->autoresizingMask;
    fadeView->backgroundColor = ui::Color::blackColor();
    fadeView->alpha = 0;
    fadeView->addTarget(ui::kTouchUpInside, [this](ui::Control&) { shouldFade(); });
    // The dimming view covers the table even while invisible, so it must ignore touches until the
    // menu opens or it would swallow taps meant for the rows.
    fadeView->userInteractionEnabled = false;
    tableView->addSubview(fadeView);

    // The menu starts with no height. It is added after the dimming view in either parent, which
    // puts it on top.
    menuTableView = std::make_shared<MenuTableView>(
        ui::Rect(0, view()->frame().y(), view()->frame().width(), 0));
    menuTableView->menuDelegate = menu;
    // The drop shadow under the menu (black, offset (0, 5), opacity 0.35, radius 3) is drawn by
    // nothing in the headless layer; the menu does not clip.
    menuTableView->clipsToBounds = false;
    if (theme->isDefault()) {
      tableView->addSubview(menuTableView);
    } else {
      view()->addSubview(menuTableView);
    }
  }

  NotificationCenter& center = NotificationCenter::defaultCenter();
  // The handlers go through virtual methods, so a subclass's override of updateTheme or
  // reloadTableView is what runs.
  center.addObserver(kSilentSyncFinishedNotification, this,
                     [this](const Notification& n) { silentSyncFinished(n); });
  center.addObserver(kSilentSyncErrorNotification, this,
                     [this](const Notification& n) { silentSyncError(n); });
  center.addObserver(kThemeUpdatedNotification, this,
                     [this](const Notification&) { updateTheme(); });
  center.addObserver(kGlobalSettingsChangedNotification, this,
                     [this](const Notification&) { reloadTableView(); });
}

void AbstractViewController::reloadTableView() {
  if (tableView) tableView->reloadData();
}

Ref<User> AbstractViewController::currentUser() { return UserService::sharedInstance().user(); }

Ref<ui::TableView> AbstractViewController::createTableViewWithStyle(ui::TableViewStyle style) {
  ui::Rect full = fullViewRect();
  // Origin and width come from fullViewRect but the height comes from the view's bounds, so the
  // table fills the view rather than the reduced usable height.
  auto table = std::make_shared<ui::TableView>(
      ui::Rect(full.x(), full.y(), full.width(), view()->bounds().height()), style);
  table->delegate = this;
  table->dataSource = this;
  table->autoresizingMask = kAutoresizingFlexibleSize;
  table->separatorStyle = ui::TableViewSeparatorStyle::None;
  return table;
}

void AbstractViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  updateNavigationBarForLandscape();
}

void AbstractViewController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  // Done before the navigation check so that the selection is also cleared on a screen outside any
  // navigation controller.
  deselectTableViewCell();
  ui::NavigationController* nav = navigationController();
  if (!nav) return;
  const auto& stack = nav->viewControllers();
  // The stack tells why the screen is leaving. With [A, B], A is second from the top, so B was
  // pushed over it and A's isPop is cleared. The size test comes first because subtracting 2 from
  // a smaller unsigned size would wrap round.
  if (stack.size() >= 2 && stack[stack.size() - 2].get() == this) {
    isPop = false;  // another screen is being pushed over this one
    return;
  }
  bool inStack = false;
  for (const auto& vc : stack) inStack = inStack || vc.get() == this;
  // A screen no longer in the stack was popped: after B leaves [A, B], the stack is [A] and A's
  // isPop becomes true. A screen still on top, for example one covered by a modal, changes no
  // flag.
  if (!inStack && !stack.empty()) {
    if (auto* below = dynamic_cast<AbstractViewController*>(stack.back().get()))
      below->isPop = true;
  }
}

// The table can be null from here on, which is why later code such as updateTheme, reloadTableView
// and deselectTableViewCell tests it first.
void AbstractViewController::viewDidUnload() { tableView = nullptr; }

// On a screen 568 points high: 568 - 20 - 44 = 504, and 455 when the tab bar is kept. The width
// follows the view, not the screen.
ui::Rect AbstractViewController::fullViewRect() {
  double appFrameHeight = ui::Screen::mainScreen().bounds().height() - kStatusBarHeight;
  double height = appFrameHeight - kNavigationBarHeight;
  if (!hidesBottomBarWhenPushed) height -= kTabBarHeight;
  return ui::Rect(0, 0, view()->frame().width(), height);
}

void AbstractViewController::updateTheme() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  view()->setNeedsDisplay();
  // The title is put back after the attributes change so that the bar redraws it.
  std::string savedTitle = navigationItem().title;
  navigationItem().title = "";
  // A theme may leave the title colour unset; white text with a black shadow is then used.
  if (theme->navBarTitleColor) {
    titleTextAttributes.titleColor = theme->navBarTitleColor;
    titleTextAttributes.titleShadowColor = theme->navBarTitleShadowColor;
  } else {
    titleTextAttributes.titleColor = ui::Color::whiteColor();
    titleTextAttributes.titleShadowColor = ui::Color::blackColor();
  }
  ui::NavigationController* nav = navigationController();
  if (nav) nav->navigationBar.titleTextColor = titleTextAttributes.titleColor;
  navigationItem().title = savedTitle;

  if (hasTitleMenu() && navBarButton && menuTableView) {
    navBarButton->updateTheme();
    menuTableView->separatorColor = theme->cellSeparatorColor1;
    menuTableView->reloadData();
  }

  Ref<ui::Image> barImage;
  if (theme->ios7StyleTheme) {
    barImage = flatBarImage(theme->navigationBarColor);
  } else {
    barImage = portraitNavigationBarImage(*theme);
    if (barImage) {
      if (theme->name == "Blue Sea" || theme->name == "White") {
        barImage = barImage->withCapInsets(ui::EdgeInsets{});
      } else {
        barImage = imageWithInsets(ui::Rect(0, 20, 0, 0), barImage);
      }
    }
    if (tableView) applyTableBackground(false, theme->tableBackgroundColor);
  }
  if (nav) {
    // The proxy and this bar share the image; setupTheme gives the proxy the theme's look.
    setupTheme(nav->navigationBar);
    nav->navigationBar.backgroundImage = barImage;
    // Set again because setupTheme has just been given the same bar and may have changed its title
    // colour.
    nav->navigationBar.titleTextColor = titleTextAttributes.titleColor;
  }

  if (tableView) {
    if (theme->ios7StyleTheme) {
      if (nav) {
        nav->navigationBar.shadowImage =
            theme->statusBarDark ? imageRectangle(ui::Rect(0, 0, 1, 1), theme->cellSeparatorColor1)
                                 : nullptr;
      }
      // An older theme may have left its coloured view here. An empty view replaces it so that the
      // table's own colour, set next, can show through.
      tableView->backgroundView = std::make_shared<ui::View>();
      tableView->backgroundColor = theme->tableBackgroundColor;
    } else {
      applyTableBackground(false, theme->tableBackgroundColor);
    }
  }
  if (tabbarShadowView) tabbarShadowView->image = theme->tabBarShadow;
  // Reloaded last so that the rows are asked for again once the new theme is in place everywhere
  // else.
  if (tableView) tableView->reloadData();
}

bool AbstractViewController::isIphoneX() { return ApplicationTheme::isIphoneX(); }

void AbstractViewController::menuButtonPressed(NavBarTitleViewButton& button) {
  // The menu stays as it is while rows are being edited.
  if (tableView && tableView->isEditing()) return;
  // The button's selected flag is the only record of whether the menu is open, so nothing else
  // should change it without moving the menu too.
  const bool wasOpen = button.selected;
  button.selected = !wasOpen;
  const bool open = !wasOpen;
  if (fadeView) fadeView->userInteractionEnabled = open;
  // One 0.2 s animation; the headless layer applies the end state at once.
  if (menuTableView) {
    ui::Rect f = menuTableView->frame();
    // Open puts the menu at the top of its parent. Closed lifts it by its own height plus 10: a
    // menu 200 high goes to -210, leaving its lower edge 10 points above the top.
    menuTableView->setFrame(ui::Rect(f.x(), open ? 0 : -10 - f.height(), f.width(), f.height()));
  }
  if (fadeView) fadeView->alpha = open ? 0.35 : 0;
}

void AbstractViewController::shouldFade() {
  // This toggles rather than closes, so call it only while the menu is open. The dimming view
  // meets that rule by taking touches only then.
  if (navBarButton) menuButtonPressed(*navBarButton);
}

void AbstractViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                              double) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // Flat themes use a plain colour swatch, which needs no separate image for each orientation.
  if (theme->ios7StyleTheme) return;
  if (orientation == ui::InterfaceOrientation::Portrait ||
      orientation == ui::InterfaceOrientation::PortraitUpsideDown) {
    if (ui::NavigationController* nav = navigationController()) {
      nav->navigationBar.backgroundImage = theme->navigationBarImage;
    }
  } else {
    updateNavigationBarForLandscape();
  }
}

void AbstractViewController::updateNavigationBarForLandscape() {
  // Phones keep the image they have. On pads with an older theme, a screen without the tab bar
  // gets the full-width artwork and the others the narrower variant.
  if (!isPad()) return;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  if (theme->ios7StyleTheme) return;
  if (ui::NavigationController* nav = navigationController()) {
    nav->navigationBar.backgroundImage = hidesBottomBarWhenPushed
                                             ? theme->navigationBarImageLandscapeFull
                                             : theme->navigationBarImageLandscape;
  }
}

void AbstractViewController::tweetMessage(const std::string& text, const Ref<User>& user) {
  // Without a user or social settings there is nothing to post with, and the call ends silently.
  // After that, showTweetSheet chooses between asking the user and posting directly, and
  // useTwitterSDK chooses the route within each.
  if (!user || !user->twitterSettings) return;
  const TwitterSettings& settings = *user->twitterSettings;
  SocialClientKit& kit = SocialClientKit::sharedInstance();
  if (settings.showTweetSheet) {
    if (settings.twitterUserName.empty()) return;
    if (settings.useTwitterSDK) {
      ZLOG_DEBUG("New style tweet. Displaying composer");
      track("TwitterDisplayComposerNew");
      kit.presentComposer(text, [](bool sent) {
        if (sent) {
          track("TwitterMessageFromComposerNew");
          ZLOG_DEBUG("Sending Tweet!");
        } else {
          ZLOG_DEBUG("Tweet composition cancelled");
        }
      });
      return;
    }
    ZLOG_DEBUG("Old style tweet in iOS 11. Display alert");
    auto alert = ui::AlertController::alertControllerWithTitle("Can't tweet this activity.",
                                                               "Please, login to Twitter first.",
                                                               ui::AlertControllerStyle::Alert);
    alert->addAction(
        ui::AlertAction::actionWithTitle("Close", ui::AlertActionStyle::Cancel, nullptr));
    presentViewController(alert, true);
    return;
  }

  if (settings.useTwitterSDK) {
    // The request stays empty when no session is signed in, so that case and a failure to build
    // the request share one error path.
    std::optional<SocialRequest> request;
    if (kit.sessionUserID) {
      request = kit.requestWithMethod(*kit.sessionUserID, "POST", "1.1/statuses/update.json",
                                      {{"status", text}, {"wrap_links", "true"}});
    }
    if (!request) {
      track("TwitterMessageFailure2");
      ZLOG_ERROR("Error: {}. Request is nil", "no signed-in session");
      return;
    }
    kit.sendRequest(*request, [](const std::string& data, const SocialResponse&,
                                 const std::optional<Error>& error) {
      if (!data.empty()) {
        track("TwitterMessageSuccess");
        ZLOG_DEBUG("Sent twitter message");
      } else {
        track("TwitterMessageFailure");
        ZLOG_ERROR("Error: {}", error ? error->description : std::string("no data"));
      }
    });
    return;
  }

  // Copied because the callback may run after this method has returned, when the settings
  // reference may no longer be valid.
  const std::string userName = settings.twitterUserName;
  SocialAccountStore::sharedInstance().requestAccessToAccounts(
      [text, userName](bool granted, const std::vector<SocialAccount>& accounts) {
        // Points into the accounts list, so it is valid only during this callback. The comparison
        // is exact and case-sensitive, and the first match wins.
        const SocialAccount* match = nullptr;
        for (const SocialAccount& account : accounts) {
          if (account.username == userName) {
            match = &account;
            break;
          }
        }
        if (!granted || !match) {
          // Nothing is posted; say so instead of failing silently.
          ZLOG_WARN("Twitter post not sent: {}", !granted ? "access to the accounts was refused"
                                                 : accounts.empty()
                                                     ? "no account on the device"
                                                     : "no account matches the user name");
          track("TwitterMessageFailure");
          return;
        }
        Utils::postToTwitter(
            text, *match,
            [](const std::string&, const SocialResponse& response, const std::optional<Error>&) {
              ZLOG_DEBUG("Twitter response, HTTP response: {}", response.statusCode);
              if (response.statusCode == 403) {
                // The alert is user interface work, so it is handed to the main queue whichever
                // thread the response arrives on.
                DispatchQueue::main().async([] {
                  showAlertView(errorWithDomain(
                      "", 10, L("Tweet error"),
                      L("Can't post duplicate tweets. Try to add date in tweet template")));
                });
              } else {
                track("TwitterMessageSuccessOld");
              }
            });
      });
}

void AbstractViewController::silentSyncError(const Notification&) {
  ui::ProgressOverlay::showErrorWithStatus(
      L("Synchronization error. See 'More' → 'Synchronization' for more information"));
}

// This and the next two methods answer the same question in different forms: pads turn freely,
// other devices stay upright. Change them together. On a phone even upside-down portrait is
// refused.
bool AbstractViewController::shouldAutorotate() { return isPad(); }

unsigned AbstractViewController::supportedInterfaceOrientations() {
  return isPad() ? ui::kOrientationAll : ui::kOrientationPortrait;
}

bool AbstractViewController::shouldAutorotateToInterfaceOrientation(
    ui::InterfaceOrientation orientation) {
  return isPad() || orientation == ui::InterfaceOrientation::Portrait;
}

// Cells take their theme when they are made. Putting the theme's name in the identifier stops a
// table from reusing a cell built for the previous theme.
std::string AbstractViewController::themedIdentifierForIdentifier(const std::string& identifier) {
  return identifier + "-" + ApplicationTheme::currentTheme()->name.value_or("");
}

// In a three-row section with theme White, "Cell" becomes "Cell_White_Top", "Cell-White" and
// "Cell_White_Bottom". The middle form equals the result of the shorter overload, so both draw on
// the same reusable cells.
std::string AbstractViewController::themedIdentifierForIdentifier(const std::string& identifier,
                                                                  ui::TableView& table,
                                                                  ui::IndexPath indexPath) {
  const std::string theme = ApplicationTheme::currentTheme()->name.value_or("");
  switch (positionForTableView(table, indexPath)) {
    case CellPositionSingle:
      return identifier + "_" + theme + "_Single";
    case CellPositionTop:
      return identifier + "_" + theme + "_Top";
    case CellPositionBottom:
      return identifier + "_" + theme + "_Bottom";
    default:
      return identifier + "-" + theme;
  }
}

// The single-row test must come first, since row 0 of 1 is both first and last. Without a data
// source the count is 0, and row 0 then answers top.
CellPosition AbstractViewController::positionForTableView(ui::TableView& table,
                                                          ui::IndexPath indexPath) {
  int rows =
      table.dataSource ? table.dataSource->numberOfRowsInSection(table, indexPath.section) : 0;
  if (rows == 1) return CellPositionSingle;
  if (indexPath.row == 0) return CellPositionTop;
  if (indexPath.row == rows - 1) return CellPositionBottom;
  return CellPositionMiddle;
}

// Outside a navigation controller this does nothing; a screen presented modally must override it
// to dismiss itself.
void AbstractViewController::onCancel() {
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

double AbstractViewController::heightForHeaderInSection(ui::TableView&, int section) {
  if (section == 0) return ApplicationTheme::currentTheme()->ios7StyleTheme ? 20 : 10;
  return 20;
}

// Only the last section has a footer gap; between sections the next header supplies the space.
// With three sections in a flat theme, the footers are 0, 0 and 20.
double AbstractViewController::heightForFooterInSection(ui::TableView& table, int section) {
  if (section == numberOfSectionsInTableView(table) - 1) {
    return ApplicationTheme::currentTheme()->ios7StyleTheme ? 20 : 10;
  }
  return 0;
}

// An empty view fills the gap that heightForHeaderInSection reserves, so no header text appears
// unless a subclass supplies it.
Ref<ui::View> AbstractViewController::viewForHeaderInSection(ui::TableView&, int) {
  return std::make_shared<ui::View>();
}

Ref<ui::View> AbstractViewController::viewForFooterInSection(ui::TableView&, int) {
  return std::make_shared<ui::View>();
}

double AbstractViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ui::Screen::mainScreen().idiom() != ui::UserInterfaceIdiom::Phone ? 60 : 44;
}

// Only the button label is localized here; callers pass a title and message already in the user's
// language.
void AbstractViewController::showAlertTitle(const std::string& title, const std::string& message) {
  auto alert = ui::AlertController::alertControllerWithTitle(title, message,
                                                             ui::AlertControllerStyle::Alert);
  alert->addAction(
      ui::AlertAction::actionWithTitle(L("Close"), ui::AlertActionStyle::Cancel, nullptr));
  presentViewController(alert, true);
}

// A step of 0 or less counts as unset: 15 stays 15, while 0, or no user at all, gives 5.
int AbstractViewController::precision() {
  Ref<User> user = currentUser();
  if (user && user->timePickerPrecision >= 1) return int(user->timePickerPrecision);
  return 5;
}

Ref<ui::Image> AbstractViewController::imageRepresentation() {
  // The leading :: is needed because this method hides the free function of the same name.
  return ::imageRepresentation(*view());
}

void AbstractViewController::deselectTableViewCell() {
  if (!tableView) return;
  if (auto selected = tableView->indexPathForSelectedRow()) {
    tableView->deselectRowAtIndexPath(*selected, false);
  }
}
