/*
 * Builds a two-tab demonstration in which each tab has its own navigation stack. The list keeps
 * its names in items_ and answers the table's questions from it, so a change to items_ has to be
 * followed by the matching call on the table. Choosing an item pushes a detail screen, where the
 * text typed passes through an alert into a label.
 */
#include "platform/uikit/DemoScreen.h"

#include <string>
#include <vector>

#include "platform/uikit/AlertController.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Switch.h"
#include "platform/uikit/TabBarController.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/TextField.h"

namespace ui {

namespace {

class DemoDetail : public ViewController {
 public:
  // The title is taken from item_ because the parameter has already been moved from.
  explicit DemoDetail(std::string item) : item_(std::move(item)) { setTitle(item_); }

  void viewDidLoad() override {
    field_ = std::make_shared<TextField>(Rect(20, 20, 280, 31));
    field_->placeholder = "Name";
    view()->addSubview(field_);
    auto button = Button::buttonWithType(ButtonType::System);
    button->setTitle("Greet");
    button->setFrame(Rect(20, 70, 100, 44));
    button->addTarget(kTouchUpInside, [this](Control&) { askToGreet(); });
    view()->addSubview(button);
    greeting_ = std::make_shared<Label>(Rect(20, 120, 280, 21));
    view()->addSubview(greeting_);
  }

 private:
  // Reached only through the button made in viewDidLoad(), so field_ and greeting_ exist by then.
  void askToGreet() {
    std::string name = field_->text.empty() ? "nobody" : field_->text;
    auto alert = AlertController::alertControllerWithTitle("Greet " + name + "?", item_,
                                                           AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("Cancel", AlertActionStyle::Cancel, nullptr));
    // name is captured by value, so the greeting matches the question asked even if the field
    // changes meanwhile. With an empty field the alert asks "Greet nobody?" and OK shows "Hello,
    // nobody!".
    alert->addAction(AlertAction::actionWithTitle(
        "OK", AlertActionStyle::Default,
        [this, name](AlertAction&) { greeting_->text = "Hello, " + name + "!"; }));
    presentViewController(alert, true);
  }

  std::string item_;
  Ref<TextField> field_;
  Ref<Label> greeting_;
};

// The two table interfaces are inherited privately, so this converts to them only inside the
// class, as loadView() does.
class DemoList : public ViewController, TableViewDataSource, TableViewDelegate {
 public:
  DemoList() { setTitle("List"); }

  // The table itself is the screen's view, and viewDidLoad() and the add button rely on table_
  // being set here.
  void loadView() override {
    table_ = std::make_shared<TableView>(Rect(0, 0, 375, 600), TableViewStyle::Grouped);
    table_->dataSource = this;
    table_->delegate = this;
    setView(table_);
  }

  void viewDidLoad() override {
    navigationItem().setRightBarButtonItem(
        BarButtonItem::withSystemItem(BarButtonSystemItem::Add, [this](BarButtonItem&) {
          // The number comes from the present count: after Alpha and Beta the first addition is
          // "Item 3". The reload also brings the footer's count up to date.
          items_.push_back("Item " + std::to_string(items_.size() + 1));
          table_->reloadData();
        }));
    // Held by the screen and not by a cell, since cellForRowAtIndexPath() makes a new cell at each
    // call and the switch must keep its state.
    enabled_ = std::make_shared<Switch>();
    enabled_->setOn(true);
  }

  int numberOfSectionsInTableView(TableView&) override { return 2; }
  int numberOfRowsInSection(TableView&, int section) override {
    return section == 0 ? int(items_.size()) : 1;
  }
  std::optional<std::string> titleForHeaderInSection(TableView&, int section) override {
    return section == 0 ? "Items" : "Settings";
  }
  std::optional<std::string> titleForFooterInSection(TableView&, int section) override {
    if (section == 0) return std::to_string(items_.size()) + " items";
    return std::nullopt;
  }
  Ref<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath p) override {
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Value1);
    if (p.section == 0) {
      cell->textLabel()->text = items_[size_t(p.row)];
      cell->accessoryType = TableViewCellAccessoryType::DisclosureIndicator;
    } else {
      cell->textLabel()->text = "Enabled";
      cell->accessoryView = enabled_;
      cell->selectionStyle = TableViewCellSelectionStyle::None;
    }
    return cell;
  }
  bool canEditRowAtIndexPath(TableView&, IndexPath p) override { return p.section == 0; }
  void commitEditingStyle(TableView& t, TableViewCellEditingStyle, IndexPath p) override {
    // canEditRowAtIndexPath() admits section 0 alone, so the row is an index into items_. The item
    // goes first, so that the row count is already right when the table removes its row.
    items_.erase(items_.begin() + p.row);
    t.deleteRowsAtIndexPaths({p});
  }
  void didSelectRowAtIndexPath(TableView& t, IndexPath p) override {
    // Done before the section check so that the settings row does not stay selected either.
    t.deselectRowAtIndexPath(p);
    if (p.section != 0) return;
    navigationController()->pushViewController(std::make_shared<DemoDetail>(items_[size_t(p.row)]),
                                               true);
  }

 private:
  Ref<TableView> table_;
  Ref<Switch> enabled_;
  std::vector<std::string> items_{"Alpha", "Beta"};
};

class DemoAbout : public ViewController {
 public:
  DemoAbout() { setTitle("About"); }
  void viewDidLoad() override {
    auto label = std::make_shared<Label>(Rect(20, 20, 300, 21));
    label->text = "A demonstration of the screen layer.";
    view()->addSubview(label);
  }
};

}  // namespace

// The navigation controller around DemoList is what its didSelectRowAtIndexPath() pushes onto;
// without it there would be no stack for the detail screen. The tab titles are set on the
// navigation controllers because those are the tab bar's direct children.
Ref<ViewController> DemoScreen::makeRoot() {
  auto tabs = std::make_shared<TabBarController>();
  auto list = std::make_shared<NavigationController>(std::make_shared<DemoList>());
  list->tabBarItem().title = "List";
  auto about = std::make_shared<NavigationController>(std::make_shared<DemoAbout>());
  about->tabBarItem().title = "About";
  tabs->setViewControllers({list, about});
  return tabs;
}

}  // namespace ui
