// The one object through which the extensions (and the application's Live Activity buttons)
// read and change activities in the shared database without the application's services: the
// type tree, look-ups by GUID and by name, start, stop, pause and resume with the minimum-duration
// rule, and the remind-me notifications the Today widget schedules while it is on screen.
//
// Each extension object makes its own manager (and with it its own connection) on the path of
// "database.sqlite" in the app-group container; nothing is shared or cached between managers.
// Every read goes to the database; results are new objects. Every change answers whether it was
// stored, and a stored change raises the app-group flag "widgetUpdatedActivity". The settings
// the application mirrors into the app-group suite ("activityMinDuration", "pauseEnabled",
// "actionOnNewActivity", "notifySettings") are read afresh on every use; absent keys are normal.
//
// Caller's thread; one manager is used from one thread at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Model/NotifySettings.h"
#include "bridge/WidgetActivity.h"
#include "bridge/WidgetDAO.h"
#include "bridge/WidgetType.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Ref.h"
#include "platform/graphics/Image.h"

class WidgetManager {
 public:
  static constexpr const char* kRemindIdentifierPrefix = "remind-";
  static constexpr size_t kMaxReminders = 20;

  // "database.sqlite" in the app-group container as a plain filesystem path; "" without a
  // container.
  static std::string defaultDatabasePath();

  explicit WidgetManager(const std::string& path);
  WidgetManager() : WidgetManager(defaultDatabasePath()) {}

  WidgetDAO& dao() { return *dao_; }

  // --- Reading ---
  std::vector<Ref<WidgetActivity>> findActivities();
  std::vector<Ref<WidgetActivity>> findRunningActivities();  // state 1, latest start first
  // Every live type and group by order_num, groups with their children attached (nested types
  // also stay in the list at their own place).
  std::vector<Ref<WidgetType>> findAllTypes();
  std::vector<Ref<WidgetType>> findRoot();  // the top-level elements of findAllTypes
  // Pre-order walk below the elements; sets each child's nesting level from its group's.
  static std::vector<Ref<WidgetType>> flatten(const std::vector<Ref<WidgetType>>& types);
  std::vector<Ref<WidgetType>> findCategoriesOnly();  // plain types of the tree, in tree order
  // The type or group with that GUID (any letter case); empty when there is none.
  Ref<WidgetType> findById(const std::string& guid);
  // The same look-ups in types already read (from findAllTypes), for a caller with several.
  static Ref<WidgetType> typeWithId(const std::vector<Ref<WidgetType>>& types,
                                    const std::string& guid);
  static Ref<WidgetType> typeNamed(const std::vector<Ref<WidgetType>>& types,
                                   const std::string& name);
  // The first type or group whose name equals `name` ignoring case, in tree order.
  Ref<WidgetType> findByName(const std::string& name);

  // --- Changing (true when stored) ---
  // Each change reads the activity inside the exclusive transaction that writes it and decides
  // from what is stored, not from the caller's copy (which may be stale).
  //
  // Told, after the commit, of each running activity a start or resume paused (true) or stopped.
  using OthersChanged = std::function<void(const Ref<WidgetActivity>& activity, bool paused)>;
  // A new running activity of a live type or group; refused for an unknown GUID. Running
  // activities are not touched.
  bool startActivity(const std::string& typeGuid);
  // The same, and in the same transaction `action` (0 nothing, 1 stop, 2 pause; see
  // actionOnNewActivity()) applied to the activities running as stored then.
  bool startActivity(const std::string& typeGuid, int action, const OthersChanged& changed);
  // The same for a type or group the caller has just read (with its GUID), not read again.
  bool startActivity(const Ref<WidgetType>& type, int action, const OthersChanged& changed);
  // A running activity's stretch becomes an interval unless shorter than minDuration(): then it
  // is dropped, or, when the activity has no other interval, the whole activity is removed. The
  // caller reloads to see the result. A stop of an activity stopped meanwhile writes nothing and
  // succeeds; a pause of one paused meanwhile too; a pause of a stopped one, and either of a
  // removed one, is refused. Pausing is refused while the application has pauses disabled.
  bool stopActivity(const Ref<WidgetActivity>& activity);
  bool pauseActivity(const Ref<WidgetActivity>& activity);
  // Runs a paused activity again from now; anything else (as handed over or as stored) is
  // refused. The second form applies `action` to the other running activities in the same
  // transaction.
  bool resumeActivity(const Ref<WidgetActivity>& activity);
  bool resumeActivity(const Ref<WidgetActivity>& activity, int action,
                      const OthersChanged& changed);
  // Whether the last stop, pause or resume was refused because another process had closed the
  // activity (stopped, removed, or for a resume also run it again) since the caller read it:
  // nothing failed, the caller's copy was stale.
  bool changedElsewhere() const { return changedElsewhere_; }
  // Whether the last stop or pause removed the activity: its only stretch was shorter than
  // minDuration(), so nothing of it was kept.
  bool removedAsTooShort() const { return removedAsTooShort_; }
  // The types of the running activities the last start or resume stopped or paused before their
  // start (a start moved into the future): nothing of them ran, so they were removed, as too short.
  const std::vector<std::string>& othersRemovedBeforeStart() const {
    return othersRemovedBeforeStart_;
  }
  // Whether the last failure was another process holding the data past the busy timeout (a read
  // that failed for that reason answered empty).
  bool dataBusy() const;
  // Whether the last read failed (its empty answer means nothing about the data).
  bool lastReadFailed() const { return dao_->lastReadFailed(); }
  // Whether the last read failed for a reason other than busy (a damaged or unreadable file), and
  // that reason in SQLite's words.
  bool dataUnreadable() const { return dao_->lastReadFailed() && !dao_->busy(); }
  const std::string& failureReason() const { return dao_->failureReason(); }
  // The name of the type or group with that GUID as stored, archived ones included; empty when
  // there is none (or the read failed).
  std::optional<std::string> storedTypeName(const std::string& guid);

  // --- App-group settings ---
  // Seconds of the "activityMinDuration" index: 1, 2, 3 give 10, 60, 300; anything else 0.
  int32_t minDuration();
  static int32_t minDurationForIndex(int64_t index);
  // "pauseEnabled"; absent: true.
  bool pauseEnabled();
  // What a start or resume does to the running activities: 0 nothing, 1 stop them, 2 pause them.
  // Absent means 2; 2 while pauses are disabled and any unknown value mean 1.
  int actionOnNewActivity();

  // --- Icons ---
  // The type's icon tinted with its colour: a resource icon (a name shorter than 21 characters,
  // falling back to "cat_1.png") or a custom icon file under customImagesPath(). A reference that
  // is not a valid icon name, or a custom icon whose file is gone, gives the question-mark icon.
  // Loaded afresh, so a deleted icon is never drawn again.
  Ref<ui::Image> imageForType(const Ref<WidgetType>& type);
  Ref<ui::Image> imageForGuid(const std::optional<std::string>& iconReference, int32_t color);
  // "custom_images" in the app-group container; "" without a container.
  static std::string customImagesPath();
  // The folder joined with the file name; "" for a name that is not a valid icon name.
  static std::string pathForCustomImageGuid(const std::string& name);
  // "cat_1.png" for an absent or empty reference, the reference itself when it ends in ".png",
  // otherwise the reference with ".png" appended.
  static std::string iconName(const std::optional<std::string>& iconReference);

  // --- Remind-me notifications ---
  NotifySettings notifySettings();
  // The reminder dates of the next day (at most 20): the data core's rule on these settings and
  // on whether something runs now.
  std::vector<Date> notifyHours();
  // Removes the pending "remind-" requests, then adds one per reminder date when reminders are on.
  // Dates and the running type are worked out here, on the caller's thread.
  void scheduleRemindMeNotifications();
  // Removes the pending requests whose userInfo "type" contains "notify".
  void cancelRemindMeNotifications();

  // --- Utilities ---
  static std::string generateGUID();
  static Date addDayTo(Date date);
  static DateComponents weekdayTimeComponentsForDate(Date date);
  // Whether the process is a phone application running on a desktop; never on this platform.
  bool isiOSAppOnMac() const { return false; }
  // Tells a desktop-hosted application that the extension changed data; nothing to do here
  // (see isiOSAppOnMac).
  void sendUpdateToApp();

 private:
  // Inside a transaction: closes the stored activity's running stretch into `newState`.
  // *beforeStart (when given) tells whether it was removed because its start was still to come.
  bool closeStored(const Ref<WidgetActivity>& stored, int32_t newState, Date now, bool* removed,
                   bool* beforeStart = nullptr);
  // Inside a transaction: applies `action` to the running activities but `except`.
  bool closeOthers(int action, const std::optional<std::string>& except, Date now,
                   std::vector<std::pair<Ref<WidgetActivity>, bool>>* changed);

  std::unique_ptr<WidgetDAO> dao_;
  bool changedElsewhere_ = false;
  bool removedAsTooShort_ = false;
  std::vector<std::string> othersRemovedBeforeStart_;
};
