// Keeps the one Live Activity in step with the running activity started last: requests it when
// something starts running, updates it when the running activity or its type changes, and ends
// it when nothing runs any more (or the data to show is incomplete). The Live Activities held by
// the system are the only state.
//
// Made once at start-up on a phone; from then on it reacts to "LogAddedNotificaiton" and
// "CategoryUpdatedNotification". Requests, updates and ends are made one after the other in call
// order, so an end can never overtake the update before it. Runs on the posting thread (the main
// thread in practice).
#pragma once
#include "bridge/ActivityAttribute.h"

class LogService;
class CategoryService;

class LiveActivityManager {
 public:
  static LiveActivityManager& shared();
  virtual ~LiveActivityManager();

  LogService& activityManager() const { return activityManager_; }
  CategoryService& typeManager() const { return typeManager_; }

  virtual void update();
  // Brings the Live Activity in line with the current running activity.
  virtual void activityUpdated();
  // Requests a new Live Activity showing the state; a refused request ends every one.
  virtual void add(const ActivityAttribute::ContentState& state);
  // Ends every Live Activity of the type at once, with no final content.
  virtual void close();

 protected:
  LiveActivityManager(LogService& activityManager, CategoryService& typeManager);

 private:
  LogService& activityManager_;
  CategoryService& typeManager_;
};
