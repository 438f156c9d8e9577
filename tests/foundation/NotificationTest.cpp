/*
 * Checks the process-wide notification center: who hears a post, in what order, and what happens
 * when registrations change in the middle of one or on other threads. A post runs the matching
 * blocks before it returns, so the cases can compare their counters and lists right after it.
 * Since the center is shared, the cases count on the fixture handing it over without observers.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "tests/support/ZentrelTest.h"

class NotificationTest : public ZentrelTest {
 protected:
  NotificationCenter& center = NotificationCenter::defaultCenter();
};

TEST_F(NotificationTest, DeliversSynchronouslyByNameInRegistrationOrder) {
  std::vector<std::string> heard;
  int sender = 42;
  center.addObserver(kCategoryUpdatedNotification, [&](const Notification& n) {
    heard.push_back("first " + n.userInfo["categoryGuid"].asString());
    // The sender travels as a std::any, so the cast must name the exact pointer type that was
    // posted.
    EXPECT_EQ(std::any_cast<int*>(n.object), &sender);
  });
  center.addObserver(kCategoryUpdatedNotification,
                     [&](const Notification& n) { heard.push_back("second " + n.name); });
  center.addObserver(kLogAddedNotification, [&](const Notification&) { heard.push_back("log"); });

  center.post(kCategoryUpdatedNotification, &sender,
              Value(Value::Dictionary{{"categoryGuid", "ABC"}}));
  EXPECT_EQ(heard, (std::vector<std::string>{"first ABC", "second CategoryUpdatedNotification"}));
  heard.clear();
  center.post(kLogAddedNotification);
  center.post("SomethingElse");
  EXPECT_EQ(heard, (std::vector<std::string>{"log"}));
}

TEST_F(NotificationTest, RemovalByTokenAndByOwner) {
  int a = 0, b = 0, c = 0;
  int ownerOne, ownerTwo;
  auto tokenA = center.addObserver(kGoalUpdatedNotification, &ownerOne, [&](auto&) { ++a; });
  center.addObserver(kGoalUpdatedNotification, &ownerOne, [&](auto&) { ++b; });
  center.addObserver(kThemeUpdatedNotification, &ownerOne, [&](auto&) { ++b; });
  center.addObserver(kGoalUpdatedNotification, &ownerTwo, [&](auto&) { ++c; });

  center.removeObserver(tokenA);
  center.post(kGoalUpdatedNotification);
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 1, 1}));

  center.removeObserver(&ownerOne, kGoalUpdatedNotification);
  center.post(kGoalUpdatedNotification);
  center.post(kThemeUpdatedNotification);
  // The goal post now reaches only c, while ownerOne's theme block, left in place, raises b to 2.
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 2, 2}));

  center.removeObserver(&ownerOne);
  center.removeObserver(static_cast<const void*>(nullptr));  // removes nothing
  center.removeObserver(NotificationCenter::Token());        // removes nothing
  center.post(kThemeUpdatedNotification);
  center.post(kGoalUpdatedNotification);
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 2, 3}));
}

TEST_F(NotificationTest, ObserversMayChangeRegistrationsDuringDelivery) {
  std::vector<std::string> heard;
  NotificationCenter::Token self, victim;
  // The block holds self and victim by reference, because both get their tokens only after it is
  // created. The first post starts with two observers, yet victim, removed before its turn, is not
  // called, and late, added during the post, has to wait for the next one.
  self = center.addObserver(kTimerTickNotification, [&](auto&) {
    heard.push_back("self");
    center.removeObserver(self);
    center.removeObserver(victim);
    center.addObserver(kTimerTickNotification, [&](auto&) { heard.push_back("late"); });
  });
  victim = center.addObserver(kTimerTickNotification, [&](auto&) { heard.push_back("victim"); });
  center.post(kTimerTickNotification);
  EXPECT_EQ(heard, (std::vector<std::string>{"self"}));
  center.post(kTimerTickNotification);
  EXPECT_EQ(heard, (std::vector<std::string>{"self", "late"}));
}

TEST_F(NotificationTest, PostsAndRegistrationsFromManyThreads) {
  std::atomic<int> heard{0};
  center.addObserver(kSyncFinishedNotification, [&](auto&) { ++heard; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        auto token = center.addObserver(kSyncFinishedNotification, [](auto&) {});
        center.post(kSyncFinishedNotification);
        center.removeObserver(token);
      }
    });
  }
  for (auto& t : threads) t.join();
  // Four threads post 200 times each and the lasting observer hears each post once: 800. The empty
  // observers may be called by another thread's post around the time they are removed.
  EXPECT_EQ(heard, 800);
  EXPECT_EQ(center.observerCount(kSyncFinishedNotification), 1u);
}

TEST_F(NotificationTest, MisspelledNamesAreKeptAsShared) {
  // Observers and posts match by the text of the name, so respelling it in one place would part it
  // from code that uses the shared spelling.
  EXPECT_STREQ(kLogAddedNotification, "LogAddedNotificaiton");
  EXPECT_STREQ(kActivityAlertNotification, "ActivityAlertNotificaiton");
}
