/*
 * Shows the running activities and the types that can be started in one collection view, and turns
 * taps into changes of the shared database. attachDatabase() builds that view once the file
 * exists; loadData() reads both lists, and loadCollectionView() turns them into sections_, from
 * which the view's callbacks draw. A stored change is donated, and reloadAfterChange() then reads
 * everything again. A failed read or a refused change hides the lists behind a notice. While the
 * widget is on screen, a one-second timer ticks the rows and polls for messages.
 */
#include "extensions/today/lib/TodayViewController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "bridge/Kickvane.h"
#include "bridge/PauseIntent.h"
#include "bridge/ResumeIntent.h"
#include "bridge/StopIntent.h"
#include "extensions/intents/lib/ActionOnStart.h"
#include "extensions/today/lib/TodayApp.h"
#include "extensions/today/lib/WidgetActivityViewCell.h"
#include "extensions/today/lib/WidgetTypeViewCell.h"
#include "extensions/widget/lib/SystemVersion.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/intents/Interaction.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Screen.h"

namespace {

// Both heights serve the layout of the cells and contentHeight(), so the height asked of the host
// fits what is laid out.
constexpr double kActivityRowHeight = 56;
constexpr double kTileHeight = 75;
constexpr double kRefusalShownSeconds = 4;  // how long a refused change is told of

// May be null; the caller falls back to default settings then.
Ref<UserDefaults> appGroup() { return UserDefaults::initWithSuiteName(Home::kAppGroup); }

bool isGroup(const Ref<WidgetType>& t) { return t && t->kind() == WidgetModel::Kind::Group; }

std::vector<Ref<WidgetType>> withGoBack(const Ref<WidgetGroup>& group) {
  // The way back is the first tile, so a group without children still shows a tile that leads out
  // of it.
  std::vector<Ref<WidgetType>> out{WidgetType::upType()};
  if (group && group->children)
    out.insert(out.end(), group->children->begin(), group->children->end());
  return out;
}

// Donations exist from iOS 12; a failure is only logged.
void donate(const Ref<Intent>& intent, const char* errorMessage) {
  if (!SystemVersion::atLeast(12)) return;
  // The completion's lines name this function: a lambda's own name ("operator()") tells nothing.
  const char* const function = __func__;
  Interaction(intent, nullptr).donateInteraction([errorMessage, function](const Error* error) {
    const LogLevel level = error ? LogLevel::Error : LogLevel::Debug;
    if (Log::isEnabled(level))
      Log::write(level, __FILE__, function, __LINE__,
                 error ? errorMessage : "Donated successfully");
  });
}

// Order counts, and a null entry makes the lists differ, so doubt is reported as a change.
template <class T>
bool sameList(const std::vector<Ref<T>>& a, const std::vector<Ref<T>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!a[i] || !b[i] || !a[i]->isEqual(*b[i])) return false;
  return true;
}

}  // namespace

TodayViewController::TodayViewController(WidgetExtensionContext& context) : context_(context) {
  // Gives this controller a new manager in TodayApp, which attachDatabase() adopts once the file
  // exists.
  TodayApp::sharedInstance().initLogger();
}

TodayViewController::~TodayViewController() {
  ZLOG_INFO("dealloc");
  if (activityTimer) activityTimer->invalidate();
  // The listener holds a plain pointer to this controller, so it is taken off before the object
  // goes.
  if (messageChannel) messageChannel->stopListeningForMessageWithIdentifier(kWatchUpdateMessage);
}

// --- Life cycle ---------------------------------------------------------------------------------

void TodayViewController::viewDidLoad() {
  ZLOG_INFO("viewDidLoad");
  if (!messageChannel) {
    messageChannel = std::make_unique<AppGroupMessageChannel>(Home::kAppGroup);
    // The callback uses `this` only after the weak pointer shows that the controller still lives.
    // weak_from_this() needs an owning shared_ptr, so this cannot be done in the constructor.
    std::weak_ptr<ViewController> weak = weak_from_this();
    messageChannel->listenForMessageWithIdentifier(kWatchUpdateMessage, [this, weak] {
      if (weak.expired()) return;
      // A database made meanwhile (the application's first run) is picked up here as well.
      if (!widgetManager && !attachDatabase()) return;
      loadData();
      resetContentSize();
    });
  }
  if (!attachDatabase()) showNoData();
}

bool TodayViewController::attachDatabase() {
  // Makes repeated calls cheap: appearing and updating both call this, and the collection view is
  // built only once.
  if (widgetManager) return true;
  auto& app = TodayApp::sharedInstance();
  const std::string path = app.dbPath();
  std::error_code ec;
  // With the error code, exists() answers false instead of throwing when the path cannot be
  // examined.
  if (path.empty() || !std::filesystem::exists(path, ec)) return false;
  // A manager made before the file existed never sees it: make a new one.
  if (!app.widgetManager || !app.widgetManager->dao().db()) app.initLogger();
  widgetManager = app.widgetManager;

  if (noDataView_) {
    noDataView_->removeFromSuperview();
    noDataView_.reset();
    noDataButton_.reset();
  }
  collectionView_ = std::make_shared<ui::CollectionView>(view()->bounds());
  // The host sizes the widget's view to the platter less its margins after loading it.
  collectionView_->autoresizingMask = ui::kAutoresizingFlexibleSize;
  collectionView_->minimumInteritemSpacing = 0;
  collectionView_->minimumLineSpacing = 0;
  collectionView_->sectionInset = ui::EdgeInsets{};
  collectionView_->backgroundColor = ui::Color::clearColor();
  // These callbacks read sections_, not `types` or `activities`, so a change shows only after
  // loadCollectionView() has rebuilt the sections.
  collectionView_->numberOfSections = [this](ui::CollectionView&) {
    return static_cast<int>(sections_.size());
  };
  collectionView_->numberOfItemsInSection = [this](ui::CollectionView&, int section) {
    return section < int(sections_.size()) ? int(sections_[size_t(section)].items.size()) : 0;
  };
  collectionView_->cellForItem = [this](ui::CollectionView&, ui::IndexPath p) {
    Ref<ui::CollectionViewCell> cell;
    // configureCell() casts the cell by the same rule, section 0 or not, so the two must be
    // changed together.
    if (p.section == 0)
      cell = std::make_shared<WidgetActivityViewCell>();
    else
      cell = std::make_shared<WidgetTypeViewCell>();
    const ui::Size size = sizeForItemAtIndexPath(p);
    cell->setFrame(ui::Rect(0, 0, size.width, size.height));
    configureCell(*cell, p);
    return cell;
  };
  collectionView_->sizeForItemAtIndexPath = [this](ui::CollectionView&, ui::IndexPath p) {
    return sizeForItemAtIndexPath(p);
  };
  collectionView_->didSelectItemAtIndexPath = [this](ui::CollectionView&, ui::IndexPath p) {
    didSelectItemAtIndexPath(p);
  };
  view()->addSubview(collectionView_);
  context_.widgetLargestAvailableDisplayMode = WidgetDisplayMode::Expanded;
  // Comes last: reading needs the manager, and showing the result, as lists or as a notice, needs
  // the collection view.
  loadData();
  return true;
}

void TodayViewController::showNoData() {
  // A second call keeps the view that is already there.
  if (noDataView_) return;
  noDataView_ = std::make_shared<ui::View>(ui::Rect(0, 0, view()->bounds().width(), 60));
  noDataButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, noDataView_->bounds());
  noDataView_->autoresizingMask = ui::kAutoresizingFlexibleWidth;
  noDataButton_->autoresizingMask = ui::kAutoresizingFlexibleWidth;
  noDataButton_->setTitle(L("No data. Please run application first"));
  noDataButton_->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onNoDataTouch(); });
  noDataView_->addSubview(noDataButton_);
  view()->addSubview(noDataView_);
}

void TodayViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  ZLOG_DEBUG("viewWillAppear");
  // Appearing again retries what the widget could not show: a database made meanwhile, and lists
  // that a busy or unreadable file, or a refused change, left behind a notice.
  if (widgetManager && notice_)
    loadData();
  else
    attachDatabase();
  // Counterpart of viewWillDisappear(), which schedules these notifications for the time the
  // widget is out of sight.
  if (widgetManager) widgetManager->cancelRemindMeNotifications();
  // Appearing twice without disappearing between would otherwise leave two timers ticking.
  if (activityTimer) activityTimer->invalidate();
  std::weak_ptr<ViewController> weak = weak_from_this();
  activityTimer = Timer::scheduledTimerWithTimeInterval(1.0, true, [this, weak] {
    if (!weak.expired()) onTick();
  });
  // Brings the rows and messages up to date at once instead of after the timer's first second.
  onTick();
  // From here on resetContentSize() may change the preferred size.
  viewWillAppearCalled = true;
}

void TodayViewController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  if (activityTimer) activityTimer->invalidate();
  activityTimer.reset();
  if (widgetManager) widgetManager->scheduleRemindMeNotifications();
}

void TodayViewController::viewDidLayoutSubviews() { ZLOG_INFO("viewDidLayoutSubviews"); }

void TodayViewController::didReceiveMemoryWarning() { ZLOG_WARN("memory warning"); }

// --- Content ------------------------------------------------------------------------------------

void TodayViewController::loadData() {
  ZLOG_INFO("loadData");
  // A reload starts again at the top level: the open group is forgotten, so a change made inside a
  // group leads back out of it.
  group.reset();
  types.clear();
  activities.clear();
  if (widgetManager) {
    // Lists from a read that failed would show a false picture (no types, or activities without
    // the tiles to start others): the widget says what is wrong instead.
    auto readTypes = categoriesAndGroupsOrCategoriesOnly();
    // The state is asked for after each read. When the first fails, the second is skipped, so the
    // notice tells of the first failure.
    bool failed = widgetManager->lastReadFailed();
    auto readActivities = failed ? decltype(activities){} : widgetManager->findActivities();
    failed = failed || widgetManager->lastReadFailed();
    if (failed) {
      showNotice(widgetManager->dataBusy()
                     ? L("Zentrel's data is busy right now. Try again in a moment.")
                     : LFormat("Zentrel's data cannot be read: %@", widgetManager->failureReason()));
    } else {
      hideNotice();
      types = std::move(readTypes);
      activities = std::move(readActivities);
    }
  }
  // Runs after a failure too: the lists are empty by then, so no old rows stay behind the notice.
  loadCollectionView();
}

void TodayViewController::showNotice(const std::string& text) {
  // A notice already on show keeps its label and only changes its text.
  if (!notice_) {
    notice_ = std::make_shared<ui::Label>(ui::Rect(10, 0, view()->bounds().width() - 20, 60));
    notice_->numberOfLines = 0;
    notice_->textAlignment = ui::TextAlignment::Center;
    notice_->font = ui::Font::systemFontOfSize(15);
    view()->addSubview(notice_);
  }
  notice_->text = text;
  // Hidden and not removed, so hideNotice() can bring the same view back.
  if (collectionView_) collectionView_->hidden = true;
}

void TodayViewController::hideNotice() {
  if (!notice_) return;
  notice_->removeFromSuperview();
  notice_.reset();
  if (collectionView_) collectionView_->hidden = false;
}

std::vector<Ref<WidgetType>> TodayViewController::categoriesAndGroupsOrCategoriesOnly() {
  if (!widgetManager) return {};
  auto defaults = appGroup();
  // A missing suite counts as order 0, which leaves the lists as they were read.
  const auto order =
      static_cast<int32_t>(defaults ? defaults->integerForKey("categoryOrderStyle") : 0);
  // Flat only when the setting is stored and false; a setting never stored means that groups are
  // shown.
  const bool flat = defaults && !defaults->objectForKey("activityShowGroup").isNull() &&
                    !defaults->boolForKey("activityShowGroup");
  return sortIfNeeded(flat ? widgetManager->findCategoriesOnly() : widgetManager->findRoot(),
                      order);
}

std::vector<Ref<WidgetType>> TodayViewController::sortIfNeeded(
    const std::vector<Ref<WidgetType>>& list, int32_t order) {
  // The list is copied, but its entries are shared: the groups in it get their children sorted in
  // place.
  std::vector<Ref<WidgetType>> out = list;
  if (order == 1) {
    // Stable, so equal names keep the order they were read in. Names compare by character code:
    // "Zoo" comes before "apple", and a type without a name comes first.
    std::stable_sort(out.begin(), out.end(),
                     [](const Ref<WidgetType>& a, const Ref<WidgetType>& b) {
                       return a->name.value_or("") < b->name.value_or("");
                     });
  }
  for (const auto& t : out) {
    // Each group sorts its own children by the same call, so nested groups are covered at any
    // depth.
    if (!isGroup(t)) continue;
    auto& g = static_cast<WidgetGroup&>(*t);
    if (g.children) g.children = sortIfNeeded(*g.children, order);
  }
  return out;
}

int32_t TodayViewController::numberOfItemsInSection() {
  return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone ? 4 : 5;
}

void TodayViewController::loadCollectionView() {
  Section activitySection{kActivitySection, {}};
  // Each row gets a clone, separate from the entry in `activities`.
  for (const auto& a : activities)
    activitySection.items.push_back(
        Item{a->guid.value_or(""), kActivityCellIdentifier, a->clone()});
  Section typeSection{kTypeSection, {}};
  // Types are passed on without cloning, because the "Go back" tile is recognised by being the
  // very object that upType() returns.
  for (const auto& t : types)
    typeSection.items.push_back(Item{t->guid.value_or(""), kTypeCellIdentifier, t});
  // The order is fixed: section 0 is activities and section 1 is types, and sizes, cells and taps
  // all rely on these indexes.
  sections_ = {std::move(activitySection), std::move(typeSection)};
  if (collectionView_) collectionView_->reloadData();
  resetContentSize();
}

double TodayViewController::contentHeight() const {
  const size_t rows = sections_.empty() ? 0 : sections_[0].items.size();
  const size_t tiles = sections_.size() < 2 ? 0 : sections_[1].items.size();
  const auto perLine = static_cast<size_t>(numberOfItemsInSection());
  // A partly filled line of tiles counts whole: 6 tiles at 4 a line give (6 + 3) / 4 = 2 lines.
  // With two activities the height is 2 * 56 + 2 * 75 = 262. No tiles give no line.
  return double(rows) * kActivityRowHeight + double((tiles + perLine - 1) / perLine) * kTileHeight;
}

void TodayViewController::resetContentSize() {
  // In compact mode the size the host gave stays, and before the first appearance nothing is
  // changed here.
  if (viewWillAppearCalled && showAll)
    preferredContentSize = ui::Size{preferredContentSize.width, contentHeight()};
}

ui::Size TodayViewController::sizeForItemAtIndexPath(ui::IndexPath p) const {
  const double width = collectionView_ ? collectionView_->bounds().width() : 0;
  if (p.section == 0) return ui::Size{width, kActivityRowHeight};
  // Tiles share the width evenly: 300 points on a phone give four tiles of 75.
  return ui::Size{width / numberOfItemsInSection(), kTileHeight};
}

Ref<WidgetType> TodayViewController::typeOf(const Ref<WidgetActivity>& activity) {
  // Null when there is no manager, activity or type guid; callers then leave out the name and
  // icon.
  if (!widgetManager || !activity || !activity->categoryGuid) return nullptr;
  return widgetManager->findById(*activity->categoryGuid);
}

void TodayViewController::configureCell(ui::CollectionViewCell& cell, ui::IndexPath p) {
  // A path beyond the current sections leaves the cell as it was made.
  if (p.section >= int(sections_.size()) || p.row >= int(sections_[size_t(p.section)].items.size()))
    return;
  const Item& item = sections_[size_t(p.section)].items[size_t(p.row)];
  if (p.section == 0) {
    auto& row = static_cast<WidgetActivityViewCell&>(cell);
    auto activity = std::static_pointer_cast<WidgetActivity>(item.data);
    auto type = typeOf(activity);
    // The row reports its buttons to this controller, which handles them in didStopActivity(),
    // didPauseActivity() and didResumeActivity().
    row.delegate = this;
    row.pauseEnabled = widgetManager && widgetManager->pauseEnabled();
    row.setupWithActivity(activity, type,
                          widgetManager ? widgetManager->imageForType(type) : nullptr);
    row.accessibilityLabel = type && type->name ? *type->name : "";
    return;
  }
  auto& tile = static_cast<WidgetTypeViewCell&>(cell);
  auto type = std::static_pointer_cast<WidgetType>(item.data);
  // Compared by identity, ahead of the general case that takes name and icon from the stored type.
  if (type == WidgetType::upType()) {
    tile.nameLabel->text = "Go back";
    tile.typeIconView->image = ui::imageNamed("ca_iconBack_ios7.png");
    tile.numberOfChildrenLabel->hidden = true;
    return;
  }
  if (isGroup(type)) {
    const auto& g = static_cast<const WidgetGroup&>(*type);
    tile.numberOfChildrenLabel->hidden = false;
    // Counts direct children only, and shows 0 for a group whose children are null.
    tile.numberOfChildrenLabel->text = std::to_string(g.children ? g.children->size() : 0);
  } else {
    tile.numberOfChildrenLabel->hidden = true;
  }
  tile.nameLabel->text = type->name.value_or("");
  tile.typeIconView->image = widgetManager ? widgetManager->imageForType(type) : nullptr;
}

// --- Taps ---------------------------------------------------------------------------------------

void TodayViewController::didSelectItemAtIndexPath(ui::IndexPath p) {
  if (p.section == 0) {
    context_.openURL(kTodayURL);
    return;
  }
  // Taps index `types` directly, which works because section 1 was built from it in the same
  // order.
  if (p.section != 1 || p.row < 0 || p.row >= int(types.size()) || !widgetManager) return;
  const Ref<WidgetType> tapped = types[size_t(p.row)];
  // Opening a group reads nothing: its children came with the last load, and only the tiles change
  // while the activity rows stay.
  if (isGroup(tapped)) {
    group = std::static_pointer_cast<WidgetGroup>(tapped);
    types = withGoBack(group);
    loadCollectionView();
    return;
  }
  if (tapped == WidgetType::upType()) {
    Ref<WidgetType> parent;
    // A group without a parent guid, or whose parent is not found as a group, leads back to the
    // top level.
    if (group && group->parentGuid && !group->parentGuid->empty())
      parent = widgetManager->findById(*group->parentGuid);
    if (isGroup(parent)) {
      group = std::static_pointer_cast<WidgetGroup>(parent);
      types = withGoBack(group);
    } else {
      group.reset();
      types = widgetManager->findRoot();
    }
    loadCollectionView();
    return;
  }
  // A type without a guid is not started. donateChange() is handed over so that other activities
  // paused or stopped by the start are donated as well.
  const bool stored =
      tapped->guid && ActionOnStart::start(*widgetManager, *tapped->guid, donateChange());
  // Only a stored start is donated, so a refused tap leaves no intent behind.
  if (stored) {
    auto intent = std::make_shared<siri::Kickvane>();
    intent->type = tapped->name;
    donate(intent, "Error while donating");
  } else {
    ZLOG_ERROR("Start of {} not stored", tapped->name.value_or(""));
  }
  reloadAfterChange(stored);
}

void TodayViewController::reloadAfterChange(bool stored) {
  // Asked before loadData(), whose own reads can change the manager's answer.
  const bool refused = !stored && widgetManager && widgetManager->dataBusy();
  loadData();
  if (!refused) return;
  // Set after the reload, because a successful loadData() takes any notice away.
  showNotice(L("Zentrel's data is busy right now; nothing changed. Try again in a moment."));
  // A second refusal restarts the four seconds, so the older timer cannot cut the newer notice
  // short.
  if (noticeTimer_) noticeTimer_->invalidate();
  std::weak_ptr<ViewController> weak = weak_from_this();
  noticeTimer_ = Timer::scheduledTimerWithTimeInterval(kRefusalShownSeconds, false, [this, weak] {
    if (weak.expired()) return;
    noticeTimer_.reset();
    // A successful read removes the notice and shows the lists again; a failed one puts its own
    // text there.
    loadData();
  });
}

void TodayViewController::didStopActivity(const Ref<WidgetActivity>& activity) {
  const bool stored = widgetManager && widgetManager->stopActivity(activity);
  // Donated before the reload and only when the stop was stored; pause and resume below keep the
  // same order.
  if (stored) callStopIntent();
  reloadAfterChange(stored);
  resetContentSize();
}

void TodayViewController::didPauseActivity(const Ref<WidgetActivity>& activity) {
  const bool stored = widgetManager && widgetManager->pauseActivity(activity);
  if (stored) callPauseIntent();
  reloadAfterChange(stored);
  resetContentSize();
}

void TodayViewController::didResumeActivity(const Ref<WidgetActivity>& activity) {
  // Resuming can also pause or stop other activities, and the callback donates those changes.
  const bool stored =
      widgetManager && ActionOnStart::resume(*widgetManager, activity, donateChange());
  if (stored) callResumeIntent(activity);
  reloadAfterChange(stored);
  resetContentSize();
}

WidgetManager::OthersChanged TodayViewController::donateChange() {
  // Holds a plain `this`, so the callback must not outlive the controller. The flag decides
  // whether a pause or a stop is donated.
  return [this](const Ref<WidgetActivity>&, bool paused) {
    if (paused)
      callPauseIntent();
    else
      callStopIntent();
  };
}

void TodayViewController::callStopIntent() {
  donate(std::make_shared<siri::StopIntent>(), "Error while donating");
}

void TodayViewController::callPauseIntent() {
  donate(std::make_shared<siri::PauseIntent>(), "Error while donating");
}

void TodayViewController::callResumeIntent(const Ref<WidgetActivity>& activity) {
  auto intent = std::make_shared<siri::ResumeIntent>();
  // When the type is not found, the intent goes out without one.
  if (auto type = typeOf(activity)) intent->type = type->name;
  donate(intent, "Error while donating resume");
}

void TodayViewController::onNoDataTouch() { context_.openURL(kTodayURL); }

// --- Widget protocol ----------------------------------------------------------------------------

void TodayViewController::widgetPerformUpdateWithCompletionHandler(
    const std::function<void(UpdateResult)>& completion) {
  ZLOG_INFO("widgetPerformUpdate");
  // Attaching loads the lists at once, so what was on show is taken first: the no-data button
  // or a notice gives way to lists, which is new data even when they are empty.
  const bool listsShown = widgetManager && !notice_;
  // Copied, because loadData() clears both members before it reads.
  const auto oldTypes = types;
  const auto oldActivities = activities;
  const bool wasInGroup = group != nullptr;
  if (!attachDatabase()) {
    if (completion) completion(UpdateResult::NoData);
    return;
  }
  loadData();
  // After a load, a notice means that the read failed, since success removes it.
  if (notice_) {
    if (completion) completion(UpdateResult::Failed);
    return;
  }
  // loadData() has left any open group, so the tiles on show changed even if the data did not;
  // that counts as new data.
  const bool same = listsShown && !wasInGroup && sameList(oldTypes, types) &&
                    sameList(oldActivities, activities);
  if (completion) completion(same ? UpdateResult::NoData : UpdateResult::NewData);
}

void TodayViewController::widgetActiveDisplayModeDidChange(WidgetDisplayMode mode,
                                                           ui::Size maxSize) {
  if (mode == WidgetDisplayMode::Compact) {
    // Keeps resetContentSize() from replacing the host's compact size when the lists change later.
    showAll = false;
    preferredContentSize = maxSize;
    return;
  }
  showAll = true;
  // Only the width comes from the host's limit; the height is what the content needs and is not
  // capped here.
  preferredContentSize = ui::Size{maxSize.width, contentHeight()};
  ZLOG_DEBUG("expanded height: {:f}", preferredContentSize.height);
}

ui::EdgeInsets TodayViewController::widgetMarginInsetsForProposedMarginInsets(
    ui::EdgeInsets) const {
  // The proposal is ignored: an offer of 16 points a side is answered with 10.
  return ui::EdgeInsets{0, 10, 0, 10};
}

void TodayViewController::onTick() {
  NotificationCenter::defaultCenter().post(WidgetActivityViewCell::kTickNotification);
  // Messages are polled, so the listener set in viewDidLoad() runs from here, on a tick.
  if (messageChannel) messageChannel->checkForMessages();
}
