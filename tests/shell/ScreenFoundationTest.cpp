// The screen foundation in a window: a grouped table screen with row positions and table defaults,
// the title menu, bar items of the flat and the older themes, the common editors, and posting to
// the social network.
#include <string>
#include <vector>

#include "Classes/Model/TwitterSettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Common/CommentController.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/DescriptionCell.h"
#include "Classes/UI/Common/EditDateController.h"
#include "Classes/UI/Common/HeaderSegmentedView.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/PixelPerfectView.h"
#include "Classes/UI/Common/SelectValueViewController.h"
#include "platform/foundation/AlertRecorder.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/SocialAccountStore.h"
#include "platform/services/SocialRequest.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"
#include "theme/ApplicationTheme.h"

using namespace ui;

namespace {

// Sections of 1, 2 and 5 rows of grouped cells.
class GroupedScreen : public AbstractViewController {
 public:
  // The sizes give the distinct position patterns: a lone row, a top and bottom pair, and a
  // section with middle rows. Tests may replace the list, but the table has to be reloaded to
  // follow it.
  std::vector<int> rows{1, 2, 5};
  int numberOfSectionsInTableView(TableView&) override { return int(rows.size()); }
  int numberOfRowsInSection(TableView&, int section) override { return rows[size_t(section)]; }
  Ref<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath p) override {
    auto cell = std::make_shared<DefaultViewCell>(themedIdentifierForIdentifier("Row", table, p));
    cell->titleLabel->text = "Row " + std::to_string(p.section) + "." + std::to_string(p.row);
    cell->prepareForTableView(table, p);
    return cell;
  }
};

// A screen with a title menu of three items.
class MenuScreen : public AbstractViewController, public MenuTableViewDelegate {
 public:
  std::vector<unsigned long> chosen;
  double heightForMenuItem(unsigned long) override { return 52; }
  void didSelectMenuItem(unsigned long item) override { chosen.push_back(item); }
  void viewDidLoad() override {
    // The base class has to run first: it provides the menu table and the title button that are
    // filled here. It does so because this class also implements MenuTableViewDelegate; a plain
    // GroupedScreen gets neither a menu nor a fade view.
    AbstractViewController::viewDidLoad();
    menuTableView->setItems({"Day", "Week", "Month"});
    menuTableView->setIcons({"", "", ""});
    navBarButton->setTitle("Week");
  }
};

// Gives a test its window and, through showInNavigation, a navigation controller around the
// screen, so that controls can be tapped and screens pushed. The window is built when the fixture
// is constructed, which is before SetUp runs.
class ScreenFoundationTest : public ZentrelTest {
 protected:
  Ref<Window> window = std::make_shared<Window>(Screen::mainScreen().bounds());
  Ref<NavigationController> nav;

  // Keeps the controller in nav so that tests can push and pop, and returns the root with its own
  // type, so members such as rows stay reachable without a cast. A second call would replace both
  // the controller and what the window shows.
  template <class T>
  Ref<T> showInNavigation(Ref<T> root) {
    nav = std::make_shared<NavigationController>(root);
    window->rootViewController = nav;
    window->makeKeyAndVisible();
    return root;
  }
  static Ref<ApplicationTheme> theme() { return ApplicationTheme::currentTheme(); }
};

TEST_F(ScreenFoundationTest, GroupedScreenGivesEachRowItsPositionAndTableDefaults) {
  auto screen = showInNavigation(std::make_shared<GroupedScreen>());
  ASSERT_TRUE(theme()->ios7StyleTheme);  // a new installation starts with a flat theme
  TableView& table = *screen->tableView;
  ASSERT_TRUE(table.isDescendantOf(screen->view().get()));
  EXPECT_EQ(table.delegate, screen.get());

  const std::vector<std::vector<CellPosition>> expected{
      {CellPositionSingle},
      {CellPositionTop, CellPositionBottom},
      {CellPositionTop, CellPositionMiddle, CellPositionMiddle, CellPositionMiddle,
       CellPositionBottom}};
  for (int s = 0; s < 3; ++s) {
    for (int r = 0; r < int(expected[size_t(s)].size()); ++r) {
      auto cell = std::dynamic_pointer_cast<DefaultViewCell>(table.cellForRowAtIndexPath({s, r}));
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->position(), expected[size_t(s)][size_t(r)]) << s << "." << r;
      EXPECT_EQ(AbstractViewController::positionForTableView(table, {s, r}),
                expected[size_t(s)][size_t(r)]);
      // Only the first row shows the top line; every row keeps its bottom line at offset 0.
      EXPECT_EQ(cell->topSeparatorView()->hidden, r != 0);
      EXPECT_FALSE(cell->separatorView()->hidden);
      EXPECT_EQ(cell->separatorOffset(), 0);
    }
  }
  const std::string name = *theme()->name;
  // The single row of a section gets the suffix _Single, joined with underscores. Row 2 of five is
  // a middle row and gets the plain form with a hyphen, the same one that is used when no path is
  // given.
  EXPECT_EQ(table.cellForRowAtIndexPath({0, 0})->reuseIdentifier(), "Row_" + name + "_Single");
  EXPECT_EQ(table.cellForRowAtIndexPath({2, 2})->reuseIdentifier(), "Row-" + name);
  EXPECT_EQ(screen->themedIdentifierForIdentifier("Cell"), "Cell-" + name);

  // Flat theme: 20-point first header and last footer, no footer between sections, 44-pt rows.
  EXPECT_EQ(screen->heightForHeaderInSection(table, 0), 20);
  EXPECT_EQ(screen->heightForFooterInSection(table, 1), 0);
  EXPECT_EQ(screen->heightForFooterInSection(table, 2), 20);
  EXPECT_EQ(screen->heightForRowAtIndexPath(table, {0, 0}), 44);

  // A pushed screen keeps no tab bar: no shadow, the full height less the bars.
  EXPECT_EQ(screen->tabbarShadowView, nullptr);
  EXPECT_EQ(screen->fullViewRect().height(), Screen::mainScreen().bounds().height() - 20 - 44);
  EXPECT_EQ(screen->precision(), int(UserService::sharedInstance().user()->timePickerPrecision));
  // user() hands out the cached object, so a change without a save is enough for the screen to see
  // it. A precision of 0 is no usable step and is answered with 5.
  UserService::sharedInstance().user()->timePickerPrecision = 0;
  EXPECT_EQ(screen->precision(), 5);

  // Pushing over the screen clears isPop; popping back sets it.
  nav->pushViewController(std::make_shared<GroupedScreen>(), false);
  EXPECT_FALSE(screen->isPop);
  nav->popViewControllerAnimated(false);
  EXPECT_TRUE(screen->isPop);
}

TEST_F(ScreenFoundationTest, ThemeChangeKeepsTheTitleAndSettingsChangeReloads) {
  auto screen = showInNavigation(std::make_shared<GroupedScreen>());
  screen->setTitle("Types");
  // The list changes without the table being told; the settings notification is what makes the
  // screen reload and count one section instead of three.
  screen->rows = {1};
  NotificationCenter::defaultCenter().post(kGlobalSettingsChangedNotification);
  EXPECT_EQ(screen->tableView->numberOfSections(), 1);

  ApplicationTheme::changeTheme("Default");  // an older theme: image bars, drawn cells
  ASSERT_FALSE(theme()->ios7StyleTheme);
  EXPECT_EQ(screen->navigationItem().title, "Types");
  EXPECT_EQ(screen->heightForHeaderInSection(*screen->tableView, 0), 10);
  auto cell = std::dynamic_pointer_cast<AbstractGroupedCell>(
      screen->tableView->cellForRowAtIndexPath({0, 0}));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->separatorView(), nullptr);  // older themes draw no separator lines
  EXPECT_NE(cell->reuseIdentifier().find("_Default_Single"), std::string::npos);

  // Silent is part of the notification's name only: the screen does show an error overlay for it.
  NotificationCenter::defaultCenter().post(kSilentSyncErrorNotification);
  EXPECT_EQ(ProgressOverlay::kind(), ProgressOverlay::Kind::Error);
}

TEST_F(ScreenFoundationTest, TitleMenuOpensAndClosesOverADimmedTable) {
  auto screen = showInNavigation(std::make_shared<MenuScreen>());
  ASSERT_NE(screen->menuTableView, nullptr);
  EXPECT_EQ(screen->navigationItem().titleView, screen->navBarButton);
  // The closed menu sits above the visible area: 3 items of 52 points are 156, and it is moved up
  // by 10 points more than its height, to -166.
  EXPECT_EQ(screen->menuTableView->frame(), Rect(0, -166, 375, 156));

  EXPECT_TRUE(screen->navBarButton->tap());
  EXPECT_EQ(screen->menuTableView->frame().y(), 0);
  EXPECT_DOUBLE_EQ(screen->fadeView->alpha, 0.35);
  EXPECT_TRUE(screen->fadeView->userInteractionEnabled);
  screen->menuTableView->reloadData();
  EXPECT_TRUE(screen->menuTableView->tapRow({0, 2}));
  // The row number is the item number, so the third row reports 2. MenuScreen just records it and
  // does not close the menu, so the dimmed view can still be tapped on the next line.
  EXPECT_EQ(screen->chosen, (std::vector<unsigned long>{2}));
  EXPECT_TRUE(screen->fadeView->tap());  // a tap on the dimmed table closes the menu
  EXPECT_EQ(screen->menuTableView->frame().y(), -166);
  EXPECT_EQ(screen->fadeView->alpha, 0);

  screen->tableView->setEditing(true);
  screen->navBarButton->tap();
  EXPECT_FALSE(screen->navBarButton->selected);  // no menu while editing

  // A screen without the menu interface has none of it.
  auto plain = std::make_shared<GroupedScreen>();
  // The push loads the view first. Without it the null checks would prove nothing, because the
  // menu is created while the view loads.
  nav->pushViewController(plain, false);
  EXPECT_EQ(plain->menuTableView, nullptr);
  EXPECT_EQ(plain->fadeView, nullptr);
}

TEST_F(ScreenFoundationTest, BarItemsFollowTheThemeKind) {
  // Shared by all the buttons below. Two of them are tapped, the flat Save button and the older
  // add button, which gives the 2 at the end.
  int taps = 0;
  auto count = [&taps] { ++taps; };

  // Flat theme: a fixed space and a system item tinted with the theme's item colour.
  auto add = NavBarItemFactory::addButtonWithTarget(count);
  // Item 0 is a spacer and item 1 the button, so the second one has to be tapped. The older add
  // button further down comes alone, at index 0.
  ASSERT_EQ(add.size(), 2u);
  EXPECT_EQ(add[0]->systemItem, BarButtonSystemItem::FixedSpace);
  EXPECT_EQ(add[1]->systemItem, BarButtonSystemItem::Add);
  EXPECT_EQ(add[1]->tintColor, theme()->navBarItemsColor);
  auto save = NavBarItemFactory::blueButtonWithTitle("Save", count);
  ASSERT_EQ(save.size(), 2u);
  EXPECT_EQ(save[0]->width, 0);
  EXPECT_EQ(save[1]->title, "Save");
  EXPECT_TRUE(save[1]->tap());

  ApplicationTheme::changeTheme("Default");
  // older is the current theme object itself and not a copy: the changes made to it further down
  // are seen by the factory at the next call.
  Ref<ApplicationTheme> older = theme();
  ASSERT_FALSE(older->ios7StyleTheme);
  // Older theme: the add button is one image button, no space.
  add = NavBarItemFactory::addButtonWithTarget(count);
  ASSERT_EQ(add.size(), 1u);
  auto addButton = std::dynamic_pointer_cast<Button>(add[0]->customView);
  ASSERT_NE(addButton, nullptr);
  EXPECT_EQ(addButton->frame(), Rect(281, 0, 49, 44));
  EXPECT_TRUE(add[0]->tap());
  save = NavBarItemFactory::blueButtonWithTitle("Save", count);
  ASSERT_EQ(save.size(), 2u);
  // The spacer's width depends on the theme and the kind of button: 0 for Save in the flat theme,
  // -6 here, and -3 for the back buttons below.
  EXPECT_EQ(save[0]->width, -6);
  EXPECT_EQ(std::dynamic_pointer_cast<Button>(save[1]->customView)->currentTitle(), "Save");
  // A titled back button with no title is 24 points wide.
  auto back = NavBarItemFactory::backButtonWithTitle("", count);
  EXPECT_EQ(back[0]->width, -3);
  EXPECT_EQ(back[1]->customView->frame().width(), 24);
  // The right settings button falls back to the left one's images.
  older->navBarItemSettingsRightImgNormal = nullptr;
  auto settings = NavBarItemFactory::settingsRightButtonWithTarget(count);
  EXPECT_EQ(std::dynamic_pointer_cast<Button>(settings[1]->customView)
                ->imageForState(ControlState::Normal),
            older->navBarItemSettingsImgNormal);
  // Without titled back buttons the title is ignored: the arrow button.
  older->backButtonWithTitle = false;
  back = NavBarItemFactory::backButtonOptionallyWithTitle("Back", count);
  EXPECT_EQ(back[0]->width, -3);
  EXPECT_EQ(std::dynamic_pointer_cast<Button>(back[1]->customView)->currentTitle(), "");
  EXPECT_EQ(taps, 2);
}

TEST_F(ScreenFoundationTest, CommentEditorSavesThroughItsHandlerAndCancelsByHowItWasShown) {
  auto root = showInNavigation(std::make_shared<GroupedScreen>());
  auto editor = std::make_shared<CommentController>();
  // The text is set before the push, so that it is in the text view once the view has loaded.
  // Typing then appends to it, which gives "first and more".
  editor->text = "first";
  std::vector<std::string> saved;
  editor->editCommentHandler = [&saved](const std::string& text) { saved.push_back(text); };
  nav->pushViewController(editor, false);
  ASSERT_TRUE(editor->commentTextView->isFirstResponder());
  editor->commentTextView->typeText(" and more");

  ASSERT_EQ(editor->navigationItem().rightBarButtonItems.size(), 2u);
  EXPECT_TRUE(editor->navigationItem().rightBarButtonItems[1]->tap());
  EXPECT_EQ(saved, (std::vector<std::string>{"first and more"}));
  EXPECT_EQ(nav->topViewController(), editor);  // the handler decides when to close

  // The keyboard shrinks the text view and gives the space back.
  double full = editor->view()->bounds().height();
  // The full height is taken before the keyboard appears. The notification carries the keyboard's
  // final frame, and its 216 points are taken off the text view; the hide notification needs no
  // frame and restores the full height.
  NotificationCenter::defaultCenter().post(
      kKeyboardDidShowNotification, {},
      Value(Value::Dictionary{
          {"UIKeyboardFrameEndUserInfoKey", Value(Value::Dictionary{{"height", Value(216.0)}})}}));
  EXPECT_EQ(editor->commentTextView->frame().height(), full - 216);
  NotificationCenter::defaultCenter().post(kKeyboardWillHideNotification);
  EXPECT_EQ(editor->commentTextView->frame().height(), full);

  // Pushed: Cancel pops. Without a handler Save does nothing.
  editor->editCommentHandler = nullptr;
  // With no handler the editor stays open after Save, so the Cancel on the next line is what pops
  // it.
  editor->navigationItem().rightBarButtonItems[1]->tap();
  EXPECT_TRUE(editor->navigationItem().leftBarButtonItems[1]->tap());
  EXPECT_EQ(nav->topViewController(), root);

  // Presented in its own navigation controller: Cancel dismisses the whole of it.
  auto modal = std::make_shared<CommentController>();
  auto modalNav = std::make_shared<NavigationController>(modal);
  // root asks for the presentation, but the enclosing navigation controller holds it, so the
  // checks look at nav. modal is the root of its own controller and has nothing to pop to, which
  // is why Cancel has to dismiss instead.
  root->presentViewController(modalNav, false);
  ASSERT_EQ(nav->presentedViewController(), modalNav);
  modal->onCancel();
  EXPECT_EQ(nav->presentedViewController(), nullptr);
}

TEST_F(ScreenFoundationTest, SelectValueReportsOnlyANewChoiceAndAlwaysCloses) {
  auto root = showInNavigation(std::make_shared<GroupedScreen>());
  std::vector<int> reported;
  // Builds and pushes one list. Values, selection and handler are set before the push so that the
  // view loads with them. A selected index of -1 means that no row is checked, and descriptions is
  // either empty or has one text for each value.
  auto open = [&](int selected, std::vector<std::string> descriptions) {
    auto list = std::make_shared<SelectValueViewController>();
    list->values = {"5 minutes", "15 minutes", "30 minutes"};
    list->descriptions = std::move(descriptions);
    list->selectedIndex = selected;
    list->handlerBlock = [&reported](int i) { reported.push_back(i); };
    nav->pushViewController(list, false);
    return list;
  };

  auto list = open(1, {});
  // list is captured by reference, so after the second call of open the same helper looks at the
  // new list.
  auto checked = [&](int row) {
    auto cell = std::dynamic_pointer_cast<DescriptionCell>(
        list->tableView->cellForRowAtIndexPath({0, row}));
    return !cell->imgViewCheckmark->hidden;
  };
  EXPECT_FALSE(checked(0));
  EXPECT_TRUE(checked(1));
  // Without descriptions a row is 46 points high. With them the height is 44 plus the text, so a
  // row whose text is empty comes out lower than that.
  EXPECT_EQ(list->heightForRowAtIndexPath(*list->tableView, {0, 0}), 46);
  EXPECT_TRUE(list->tableView->tapRow({0, 1}));  // the checked row only closes the list
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(nav->topViewController(), root);

  list = open(-1, {"", "Rounded to a quarter of an hour", ""});
  EXPECT_FALSE(checked(0));
  EXPECT_EQ(list->heightForRowAtIndexPath(*list->tableView, {0, 0}), 44);  // empty text: 0 + 44
  EXPECT_GT(list->heightForRowAtIndexPath(*list->tableView, {0, 1}), 44);
  EXPECT_TRUE(list->tableView->tapRow({0, 2}));
  EXPECT_EQ(reported, (std::vector<int>{2}));
  EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(ScreenFoundationTest, DateEditorAsksBeforeSavingAFutureDate) {
  auto root = showInNavigation(std::make_shared<GroupedScreen>());
  std::vector<Date> saved;
  auto editor = std::make_shared<EditDateController>();
  editor->date = Date(Clock::now().timeIntervalSince1970() + 60);
  editor->selectDateBlock = [&saved](Date d) { saved.push_back(d); };
  nav->pushViewController(editor, false);
  ASSERT_NE(editor->datePicker, nullptr);
  // The picker's step is the screen's precision, which is the user's timePickerPrecision, or 5
  // when that is 0.
  EXPECT_EQ(editor->datePicker->minuteInterval, editor->precision());

  editor->navigationItem().rightBarButtonItems[1]->tap();
  // The history keeps answered alerts too, so the count of 1 at the end of the test proves that
  // the second save did not ask.
  ASSERT_EQ(AlertController::history().size(), 1u);
  EXPECT_EQ(AlertController::history()[0].title, "Warning");
  auto alert = std::dynamic_pointer_cast<AlertController>(nav->presentedViewController());
  ASSERT_NE(alert, nullptr);
  EXPECT_TRUE(alert->answer("Cancel"));
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(nav->topViewController(), editor);

  // "Now" makes the date the present moment, which saves without asking.
  Date now = Clock::now();
  // onNow reads the clock again, so the comparison needs a clock that stands still between the two
  // readings. The date then equals the present moment exactly and is saved without a question: the
  // warning is for later dates.
  editor->onNow();
  EXPECT_EQ(editor->date, now);
  editor->navigationItem().rightBarButtonItems[1]->tap();
  EXPECT_EQ(saved, (std::vector<Date>{now}));
  // Unlike the comment editor, this one closes by itself after saving.
  EXPECT_EQ(nav->topViewController(), root);
  EXPECT_EQ(AlertController::history().size(), 1u);
}

TEST_F(ScreenFoundationTest, DeviceAccountPostWarnsWhenNothingCanBePostedAndAlertsOnDuplicates) {
  auto screen = showInNavigation(std::make_shared<GroupedScreen>());
  auto capture = Log::addCaptureLogger();
  auto transport = std::make_shared<RecordingSocialRequestTransport>();
  SocialRequestTransport::setShared(transport);
  UserDefaults::standardUserDefaults().setObject(Value("https://social.test/"), "socialApiAddress");
  Ref<User> user = UserService::sharedInstance().user();
  user->twitterSettings->twitterUserName = "walker";
  auto events = [] {
    std::vector<std::string> names;
    for (const auto& e : UsageAnalytics::first().events()) names.push_back(e.name);
    return names;
  };

  // Access refused, then no matching account: nothing is posted, but the failure is recorded.
  SocialAccountStore& store = SocialAccountStore::sharedInstance();
  // Access has not been granted yet, so the first call fails on that. The second one passes the
  // access check and fails because the single account has another name. Both record the same
  // event; the log text tells them apart.
  screen->tweetMessage("Started Reading", user);
  store.setAccess(SocialAccountStore::Access::Granted);
  ASSERT_TRUE(store.addAccount("someone"));
  screen->tweetMessage("Started Reading", user);
  EXPECT_TRUE(transport->requests().empty());
  EXPECT_EQ(events(), (std::vector<std::string>{"TwitterMessageFailure", "TwitterMessageFailure"}));
  EXPECT_TRUE(capture->contains("access to the accounts was refused"));
  EXPECT_TRUE(capture->contains("no account matches the user name"));

  // The matching account posts; a 403 answer means a duplicate and shows the error alert.
  class Refusing : public SocialRequestTransport {
   public:
    // Answers at once, inside the call, with status 403 and no error object. The duplicate
    // therefore has to be recognised by the status code and not by a transport error.
    void perform(const SocialRequest& request, SocialRequestHandler handler) override {
      sent.push_back(request);
      SocialResponse response;
      response.statusCode = 403;
      handler("", response, std::nullopt);
    }
    std::vector<SocialRequest> sent;
  };
  auto refusing = std::make_shared<Refusing>();
  SocialRequestTransport::setShared(refusing);
  // The store now holds two accounts, and the one whose name equals twitterUserName must be
  // picked.
  ASSERT_TRUE(store.addAccount("walker"));
  AlertRecorder::sharedInstance().clear();
  screen->tweetMessage("Started Reading", user);
  ASSERT_EQ(refusing->sent.size(), 1u);
  EXPECT_EQ(refusing->sent[0].account.username, "walker");
  EXPECT_EQ(refusing->sent[0].parameters.at("status"), "Started Reading");
  // Work queued in the application is run before the alert is read, since an alert shown from the
  // queue would not be there yet.
  Application::sharedApplication().runUntilIdle();
  auto alert = AlertRecorder::sharedInstance().lastAlert();
  ASSERT_TRUE(alert.has_value());
  EXPECT_EQ(alert->title, "Tweet error");
  EXPECT_EQ(alert->message, "Can't post duplicate tweets. Try to add date in tweet template");

  // The sheet path without an account name does nothing at all.
  user->twitterSettings->showTweetSheet = true;
  user->twitterSettings->twitterUserName.clear();
  // Earlier events are still in the list, so the counts are compared. An unchanged count means
  // that not even a failure was recorded, in contrast to the account path above.
  size_t before = UsageAnalytics::first().events().size();
  screen->tweetMessage("Started Reading", user);
  EXPECT_EQ(UsageAnalytics::first().events().size(), before);
  Log::removeAllLoggers();
}

TEST(PixelPerfectViewTest, SnapsTheIconToWholePoints) {
  PixelPerfectView holder(Rect(0, 0, 30, 30));
  std::vector<uint32_t> pixels(21 * 21, 0xFF000000u);
  holder.setImage(std::make_shared<Image>(21, 21, 1.0, pixels));
  // Centring 21 points in 30 would start at 4.5, between two points. At 22 points wide and high
  // the icon view starts at 4 and leaves 4 on the other side: 4 + 22 + 4 = 30.
  EXPECT_EQ(holder.imgView()->frame(), Rect(4, 4, 22, 22));
}

}  // namespace

namespace {

class SegmentRecorder : public HeaderSegmentedViewDelegate {
 public:
  std::vector<unsigned long> tapped;
  void didSelectItemAtIndex(unsigned long index) override { tapped.push_back(index); }
};

TEST_F(ScreenFoundationTest, SegmentedHeaderMovesDownByItsOffsetAndReportsTaps) {
  HeaderSegmentedView header(Rect(0, 0, 320, 62), {"Planned", "Unplanned"});
  SegmentRecorder recorder;
  header.segmentedCtrlDelegate = &recorder;
  // Selecting from code does not call the delegate: it is already set here, and the list below
  // holds just the tapped 1.
  header.setSelectedIndex(0);
  header.setHeaderOffset(20);
  // The offset is added to the height, 62 + 20 = 82, and the background begins below it at 20. The
  // control is centred in the part that remains: 20 + 62 / 2 = 51, the same as 41 + 10.
  EXPECT_EQ(header.frame().height(), 82);
  EXPECT_EQ(header.backgroundView->frame().y(), 20);
  EXPECT_EQ(header.segmentedControl->center().y, 41 + 10);
  EXPECT_TRUE(header.segmentedControl->select(1));
  EXPECT_EQ(recorder.tapped, (std::vector<unsigned long>{1}));
  EXPECT_EQ(header.selectedIndex(), 0);  // the screen decides what is selected
}

}  // namespace
