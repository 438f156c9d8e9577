// Screens in a navigation controller inside a window: appearance order, push and pop, tapping a
// row and an alert button, and the dump a person reads.
#include <string>
#include <vector>

#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/CollectionView.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenDump.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

using Log = std::vector<std::string>;

// Writes its name with each callback into a log that several screens can share, so one list shows
// how their callbacks interleave. The log is a plain pointer that the screen does not own: it must
// outlive the screen, since a callback during teardown would still write to it.
class Recorder : public ViewController {
 public:
  // The title is taken from name_, not name, because the parameter has already been moved from
  // when the body runs.
  Recorder(std::string name, Log* log) : name_(std::move(name)), log_(log) { setTitle(name_); }
  void viewDidLoad() override { log_->push_back(name_ + ".didLoad"); }
  void viewWillAppear(bool) override { log_->push_back(name_ + ".willAppear"); }
  void viewDidAppear(bool) override { log_->push_back(name_ + ".didAppear"); }
  void viewWillDisappear(bool) override { log_->push_back(name_ + ".willDisappear"); }
  void viewDidDisappear(bool) override { log_->push_back(name_ + ".didDisappear"); }

 protected:
  std::string name_;
  Log* log_;
};

// A list of two rows; tapping "Remove" asks first, tapping "Open" pushes a detail screen.
class ListScreen : public Recorder, TableViewDataSource, TableViewDelegate {
 public:
  using Recorder::Recorder;
  std::vector<std::string> rows{"Open", "Remove"};
  Ref<TableView> table;

  // The table itself is the screen's view. The two table interfaces are inherited privately, so
  // converting this to them compiles inside the class but not from a test.
  void loadView() override {
    table = std::make_shared<TableView>(Rect(0, 0, 375, 600), TableViewStyle::Grouped);
    table->dataSource = this;
    table->delegate = this;
    setView(table);
  }
  // The base version must still be called, or "List.didLoad" would drop out of the log that the
  // tests compare whole.
  void viewDidLoad() override {
    Recorder::viewDidLoad();
    navigationItem().setRightBarButtonItem(
        BarButtonItem::withSystemItem(BarButtonSystemItem::Edit, nullptr));
  }
  int numberOfRowsInSection(TableView&, int) override { return int(rows.size()); }
  std::optional<std::string> titleForHeaderInSection(TableView&, int) override { return "Things"; }
  // The two labels and the accessory make up a row's line in the dump: row 0 reads "Open | row 0
  // >".
  Ref<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath p) override {
    ++asked;
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Value1);
    cell->textLabel()->text = rows[size_t(p.row)];
    cell->detailTextLabel()->text = "row " + std::to_string(p.row);
    cell->accessoryType = TableViewCellAccessoryType::DisclosureIndicator;
    return cell;
  }
  // The choice goes by the row's text, not its index, so it still holds after a removal has
  // shifted the rows. The pushed screen gets the same log, which puts its callbacks in order with
  // the list's.
  void didSelectRowAtIndexPath(TableView& t, IndexPath p) override {
    if (rows[size_t(p.row)] == "Open") {
      navigationController()->pushViewController(std::make_shared<Recorder>("Detail", log_), true);
      return;
    }
    auto alert = AlertController::alertControllerWithTitle("Remove?", "It goes for good.",
                                                           AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("Cancel", AlertActionStyle::Cancel, nullptr));
    // The handler runs later, when the button is tapped, so the index path is copied while the
    // table is held by reference. The row is erased before the reload because the reload asks for
    // the row count again.
    alert->addAction(AlertAction::actionWithTitle("Remove", AlertActionStyle::Destructive,
                                                  [this, &t, p](AlertAction&) {
                                                    rows.erase(rows.begin() + p.row);
                                                    t.reloadData();
                                                  }));
    presentViewController(alert, true);
  }
  // Counts the cells asked for; with two rows, showing the list once brings it to 2.
  int asked = 0;
};

// The order of the members matters: the list takes the address of log and the controller takes the
// list. Destruction runs the other way, so the log goes last.
class NavigationTest : public ZentrelTest {
 protected:
  Log log;
  std::shared_ptr<ListScreen> list = std::make_shared<ListScreen>("List", &log);
  std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(list);
  std::shared_ptr<Window> window = std::make_shared<Window>(Screen::mainScreen().bounds());

  // Kept apart from the construction so that a test can first act on a controller that is in no
  // window.
  void show() {
    window->rootViewController = nav;
    window->makeKeyAndVisible();
  }
};

TEST_F(NavigationTest, AppearancePushAndPopInPlatformOrder) {
  EXPECT_FALSE(list->isViewLoaded());  // nothing loads before it is shown
  show();
  EXPECT_EQ(log, (Log{"List.didLoad", "List.willAppear", "List.didAppear"}));
  log.clear();

  // Row 0 is "Open", which pushes the detail screen. Its view loads first, then both screens get
  // their "will" calls before either gets its "did" call, the leaving screen ahead of the arriving
  // one.
  ASSERT_TRUE(list->table->tapRow(IndexPath{0, 0}));
  ASSERT_EQ(nav->viewControllers().size(), 2u);
  EXPECT_EQ(log, (Log{"Detail.didLoad", "List.willDisappear", "Detail.willAppear",
                      "List.didDisappear", "Detail.didAppear"}));
  EXPECT_EQ(nav->backButtonTitle(), "List");
  log.clear();

  EXPECT_TRUE(nav->goBack());
  // No didLoad here: the list kept its view while it was covered.
  EXPECT_EQ(log, (Log{"Detail.willDisappear", "List.willAppear", "Detail.didDisappear",
                      "List.didAppear"}));
  EXPECT_FALSE(nav->goBack());  // the root has no back button
  EXPECT_EQ(nav->topViewController(), list);
}

TEST_F(NavigationTest, PushWhileOffScreenCallsNoAppearance) {
  nav->pushViewController(std::make_shared<Recorder>("Detail", &log), false);
  // The push loads the new screen's view at once, but the appearance calls wait until the
  // controller is in a visible window.
  EXPECT_EQ(log, (Log{"Detail.didLoad"}));
  log.clear();
  show();
  EXPECT_EQ(log, (Log{"Detail.willAppear", "Detail.didAppear"}));
  // Detail was already on top when the stack was first shown, so the list underneath had no reason
  // to load.
  EXPECT_FALSE(list->isViewLoaded());
}

TEST_F(NavigationTest, RowTapAlertAnswerAndDump) {
  show();
  EXPECT_EQ(list->asked, 2);  // every row was asked for
  EXPECT_EQ(ScreenDump::dump(*window),
            "[Nav] \"List\" | [Edit] #1\n"
            "-- Things --\n"
            "  #2 Open | row 0 >\n"
            "  #3 Remove | row 1 >\n");

  ASSERT_TRUE(list->table->tapRow(IndexPath{0, 1}));
  // The alert floats over the list, which stays on screen.
  EXPECT_TRUE(list->isVisible());
  // The numbers run on from the screen below: #1 is Edit, #2 and #3 are the rows, so the alert's
  // buttons get #4 and #5. The dump is kept in a variable because a target is looked up in it
  // further down.
  ScreenDump dump(*window);
  EXPECT_NE(dump.text().find("[Alert] Remove?\n  It goes for good.\n  (Cancel) (cancel) #4\n"
                             "  (Remove) (destructive) #5\n"),
            std::string::npos)
      << dump.text();
  ASSERT_EQ(AlertController::history().size(), 1u);
  EXPECT_EQ(AlertController::history()[0].actions, (std::vector<std::string>{"Cancel", "Remove"}));

  // "Remove" matches both the row and the alert button: the alert wins.
  const ScreenDump::Target* target = dump.find("Remove");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->kind, ScreenDump::Kind::AlertAction);
  // The tap closes the alert and runs the handler from the list screen, which erases row 1 and
  // reloads the table.
  ASSERT_TRUE(target->tap());
  EXPECT_EQ(nav->presentedViewController(), nullptr);
  EXPECT_EQ(list->rows, (std::vector<std::string>{"Open"}));
  // A fresh dump is taken, as the earlier one describes the screen with the alert still open.
  EXPECT_EQ(ScreenDump::dump(*window),
            "[Nav] \"List\" | [Edit] #1\n"
            "-- Things --\n"
            "  #2 Open | row 0 >\n");
}

TEST_F(NavigationTest, FullScreenModalHidesThePresenterUntilDismissed) {
  show();
  log.clear();
  auto modal = std::make_shared<Recorder>("Modal", &log);
  // The list does the presenting, yet the navigation controller that holds it is the one that
  // reports the modal.
  list->presentViewController(modal, true);
  EXPECT_EQ(nav->presentedViewController(), modal);  // presented from the root of the chain
  EXPECT_EQ(log, (Log{"Modal.didLoad", "List.willDisappear", "Modal.willAppear",
                      "List.didDisappear", "Modal.didAppear"}));
  log.clear();
  modal->dismissViewControllerAnimated(true);
  // Dismissal mirrors the presentation, and the list comes back without loading again.
  EXPECT_EQ(
      log, (Log{"Modal.willDisappear", "List.willAppear", "Modal.didDisappear", "List.didAppear"}));
  // The window hands back a plain pointer, hence the get().
  EXPECT_EQ(window->topViewController(), list.get());
}

}  // namespace

namespace {

TEST_F(NavigationTest, SwipeActionsAndCollectionItems) {
  show();
  // The list allows no editing: no swipe actions.
  EXPECT_TRUE(list->table->swipeActions(IndexPath{0, 0}).empty());
  // A delete by swipe is refused as well, so the rows stay as they were.
  EXPECT_FALSE(list->table->swipeToDelete(IndexPath{0, 0}));

  // The grid starts 130 points wide, narrower than one item of 150, so the layout checked below
  // can come only from the width the table gives it.
  auto grid = std::make_shared<CollectionView>(Rect(0, 0, 130, 200));
  grid->itemSize = Size{150, 50};
  std::vector<int> tapped;
  grid->numberOfItemsInSection = [](CollectionView&, int) { return 3; };
  grid->cellForItem = [](CollectionView&, IndexPath p) {
    auto cell = std::make_shared<CollectionViewCell>();
    // The cell holds no text, so this label is the name by which the dump can find it.
    cell->accessibilityLabel = "icon " + std::to_string(p.row);
    return cell;
  };
  grid->didSelectItemAtIndexPath = [&](CollectionView&, IndexPath p) { tapped.push_back(p.row); };
  list->table->tableHeaderView = grid;
  list->table->reloadData();
  // The table widens its header to 375 points: two items of 150 fit a line, the third wraps.
  grid->layoutIfNeeded();
  // Three items would need 450 points of the 375. The third therefore starts a second line at y =
  // 60: 50 for the first line's height and 10 for the gap between lines.
  EXPECT_EQ(grid->cellForItemAtIndexPath({0, 2})->frame(), Rect(0, 60, 150, 50));
  ScreenDump dump(*window);
  const ScreenDump::Target* item = dump.find("icon 2");
  ASSERT_NE(item, nullptr) << dump.text();
  // The tap goes from the dump's target through the grid to its selection callback, which records
  // index 2.
  EXPECT_TRUE(item->tap());
  EXPECT_EQ(tapped, (std::vector<int>{2}));
}

}  // namespace
