// The base of every table screen: a themed navigation bar, one table filling the screen with the
// application's table defaults (the screen is its data source and delegate), the tab-bar shadow
// for screens that keep the bottom bar, re-theming on "ThemeUpdatedNotification", a reload on
// "GlobalSettingsChangedNotification", the error banner of a failed silent sync, the device's
// rotation rules, and the helpers screens call (settings, picker step, themed reuse identifiers,
// row positions, alerts, posting to the social network).
//
// A screen that also implements MenuTableViewDelegate gets a title menu: a title button in the
// bar that drops a menu down over a dimmed table. Subclasses call the base first in the
// lifecycle overrides and implement numberOfRowsInSection and cellForRowAtIndexPath.
// The screen observes its notifications from viewDidLoad until it goes. Main thread only.
#pragma once
#include <optional>
#include <string>

#include "Classes/UI/Common/MenuTableView.h"
#include "Classes/UI/Common/NavBarTitleViewButton.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/ViewController.h"
#include "theme/UIImageApplicationTheme.h"
#include "theme/UINavigationBarExtension.h"

class User;
struct Notification;

class AbstractViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
 public:
  // The status-bar styles screens answer.
  static constexpr int kStatusBarStyleDefault = 0;
  static constexpr int kStatusBarStyleDarkContent = 3;

  // Hidden bottom bar, plain table.
  AbstractViewController();
  // Hidden bottom bar, the given table style.
  explicit AbstractViewController(ui::TableViewStyle style);
  ~AbstractViewController() override;
  std::string kind() const override { return "AbstractViewController"; }

  Ref<ui::TableView> tableView;
  Ref<ui::ImageView> tabbarShadowView;
  Ref<MenuTableView> menuTableView;
  Ref<NavBarTitleViewButton> navBarButton;
  ui::TableViewStyle tableViewStyle = ui::TableViewStyle::Plain;
  // YES when this screen became the top again because the screen above it was popped.
  bool isPop = false;
  Ref<ui::Button> fadeView;
  Ref<ui::View> navBarSeparatorView;  // a slot nothing fills
  // The title text attributes this screen gave its navigation bar.
  NavigationBarAppearance titleTextAttributes;

  virtual int preferredStatusBarStyle();
  void viewDidLoad() override;
  virtual void reloadTableView();
  Ref<User> currentUser();
  virtual Ref<ui::TableView> createTableViewWithStyle(ui::TableViewStyle style);
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // The legacy memory-warning path: drops the table.
  void viewDidUnload();
  // The usable area: the view's width; the application frame's height less the navigation bar,
  // and less the tab bar when the bottom bar is kept.
  ui::Rect fullViewRect();
  virtual void updateTheme();
  bool isIphoneX();
  bool prefersStatusBarHidden() { return false; }
  // Opens or closes the title menu (the title button's action).
  void menuButtonPressed(NavBarTitleViewButton& button);
  // Closes the open title menu (the dimmed table's action).
  void shouldFade();
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration);
  void didRotateFromInterfaceOrientation(ui::InterfaceOrientation) {}
  void updateNavigationBarForLandscape();
  // Posts the text to the user's social-network account as the user's settings say.
  void tweetMessage(const std::string& text, const Ref<User>& user);
  virtual void silentSyncFinished(const Notification&) {}
  virtual void silentSyncError(const Notification&);
  bool shouldAutorotate() override;
  unsigned supportedInterfaceOrientations() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation);
  // "identifier-ThemeName".
  std::string themedIdentifierForIdentifier(const std::string& identifier);
  // Per theme and row position: "id_Theme_Single", "id_Theme_Top", "id_Theme_Bottom", or
  // "id-Theme" for middle rows.
  std::string themedIdentifierForIdentifier(const std::string& identifier, ui::TableView& tableView,
                                            ui::IndexPath indexPath);
  static CellPosition positionForTableView(ui::TableView& tableView, ui::IndexPath indexPath);
  // Back and Cancel: pops the screen, animated.
  virtual void onCancel();

  // Table defaults.
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForFooterInSection(ui::TableView& tableView, int section) override;
  Ref<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
  Ref<ui::View> viewForFooterInSection(ui::TableView&, int) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  int numberOfRowsInSection(ui::TableView&, int) override { return 0; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return nullptr;
  }

  // An alert with one "Close" button.
  void showAlertTitle(const std::string& title, const std::string& message);
  // Minute step of time pickers: the user's step when 1 or more, else 5.
  int precision();
  Ref<ui::Image> imageRepresentation();
  void deselectTableViewCell();

 protected:
  bool hasTitleMenu() const;
  MenuTableViewDelegate* menuDelegate();
  bool isPad() const;

 private:
  void applyTableBackground(bool flat, const std::optional<ui::Color>& color);
};
