// The Today widget: one collection with the open activities (running, then paused) as rows with a
// live timer and their buttons, and below them the activity types as tiles. A group tile opens
// the group (with a "Go back" tile first), a type tile starts an activity of that type at once,
// after the action on start has paused or stopped the running ones. Every change goes straight
// to the shared database through the controller's own manager and is donated as an intent once
// it is stored. While on screen the widget runs a one-second tick and takes the remind-me
// notifications over from the application. Without a database it shows one button that opens
// the application, and tries again when it appears or hears "watchUpdate". When the database is
// there but cannot be read (busy past the wait, damaged), it says so in place of the lists.
//
// Made by the host with the host's context (not owned; it outlives the controller). Main thread.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/WidgetGroup.h"
#include "bridge/WidgetManager.h"
#include "platform/notifications/AppGroupMessageChannel.h"
#include "extensions/today/lib/WidgetActivityViewCellDelegate.h"
#include "extensions/today/lib/WidgetExtensionContext.h"
#include "platform/foundation/Timer.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/CollectionView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/ViewController.h"

class TodayViewController : public ui::ViewController, public WidgetActivityViewCellDelegate {
 public:
  static constexpr const char* kTodayURL = "zentrel2://today";
  static constexpr const char* kWatchUpdateMessage = "watchUpdate";
  static constexpr const char* kActivitySection = "activity";
  static constexpr const char* kTypeSection = "type";
  static constexpr const char* kActivityCellIdentifier = "activityCollectionViewCell";
  static constexpr const char* kTypeCellIdentifier = "typeCollectionViewCell";

  enum class UpdateResult { NewData, NoData, Failed };

  // One item of the collection's data model.
  struct Item {
    std::string identifier;
    std::string reuseIdentifier;
    Ref<WidgetModel> data;
  };
  struct Section {
    std::string name;
    std::vector<Item> items;
  };

  // What the host's scene does: set up the loggers and the manager.
  explicit TodayViewController(WidgetExtensionContext& context);
  ~TodayViewController() override;
  std::string kind() const override { return "TodayViewController"; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void didReceiveMemoryWarning() override;

  // Content.
  void loadData();
  void loadCollectionView();
  void resetContentSize();
  std::vector<Ref<WidgetType>> categoriesAndGroupsOrCategoriesOnly();
  // Order 1 sorts by name (ordinal, case-sensitive), inside groups as well; others keep the list.
  static std::vector<Ref<WidgetType>> sortIfNeeded(const std::vector<Ref<WidgetType>>& list,
                                                   int32_t order);
  // Tiles per line: 4 on a phone, 5 otherwise.
  static int32_t numberOfItemsInSection();

  // Collection callbacks.
  void configureCell(ui::CollectionViewCell& cell, ui::IndexPath indexPath);
  void didSelectItemAtIndexPath(ui::IndexPath indexPath);
  ui::Size sizeForItemAtIndexPath(ui::IndexPath indexPath) const;

  // Row buttons.
  void didStopActivity(const Ref<WidgetActivity>& activity) override;
  void didPauseActivity(const Ref<WidgetActivity>& activity) override;
  void didResumeActivity(const Ref<WidgetActivity>& activity) override;

  // Actions and donations.
  // Donates the intent of each running activity a start or resume paused or stopped.
  WidgetManager::OthersChanged donateChange();
  void callStopIntent();
  void callPauseIntent();
  void callResumeIntent(const Ref<WidgetActivity>& activity);
  void onNoDataTouch();

  // The host's widget protocol. An update reloads and answers whether anything changed (the
  // first lists after the no-data button or a notice are new), or that the data could not be
  // read.
  void widgetPerformUpdateWithCompletionHandler(
      const std::function<void(UpdateResult)>& completion);
  void widgetActiveDisplayModeDidChange(WidgetDisplayMode mode, ui::Size maxSize);
  ui::EdgeInsets widgetMarginInsetsForProposedMarginInsets(ui::EdgeInsets proposed) const;

  // Posts "widgetTimerTickNotification" and delivers pending app-group messages.
  void onTick();

  // The height the collection's content needs.
  double contentHeight() const;

  std::vector<Ref<WidgetType>> types;
  std::vector<Ref<WidgetActivity>> activities;
  Ref<Timer> activityTimer;
  Ref<WidgetGroup> group;
  bool showAll = false;
  bool viewWillAppearCalled = false;  // the first appearance happened
  std::shared_ptr<WidgetManager> widgetManager;
  std::unique_ptr<AppGroupMessageChannel> messageChannel;
  ui::Size preferredContentSize;

  const std::vector<Section>& dataModel() const { return sections_; }
  const Ref<ui::CollectionView>& collectionView() const { return collectionView_; }
  const Ref<ui::Button>& noDataButton() const { return noDataButton_; }
  // The notice shown in place of the lists while the data cannot be read, or for a moment after a
  // change another process kept out by holding the data; null otherwise.
  const Ref<ui::Label>& notice() const { return notice_; }

 private:
  // Takes a manager when the database file exists; sets the list up the first time.
  bool attachDatabase();
  void showNoData();
  // In place of the lists: says why the data cannot be read. hideNotice() brings them back.
  void showNotice(const std::string& text);
  void hideNotice();
  // Reads the lists again after a start, stop, pause or resume; one that was refused because
  // the data was busy says for a moment that nothing changed, then the lists come back.
  void reloadAfterChange(bool stored);
  Ref<WidgetType> typeOf(const Ref<WidgetActivity>& activity);

  WidgetExtensionContext& context_;
  Ref<ui::CollectionView> collectionView_;
  Ref<ui::View> noDataView_;
  Ref<ui::Button> noDataButton_;
  Ref<ui::Label> notice_;
  Ref<Timer> noticeTimer_;
  std::vector<Section> sections_;
};
