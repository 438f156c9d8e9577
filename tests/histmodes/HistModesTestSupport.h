// Shared set-up of the pie-chart, calendar, plan, type-chooser and bulk-delete tests: the history
// fixture (real services on a fresh database, screens in a window) plus coloured types and the
// chart and calendar modes installed.
#pragma once
#include <string>

#include "Classes/UI/Logs/StandardHistoryModeViews.h"
#include "platform/uikit/Application.h"
#include "tests/history/HistoryTestSupport.h"

class HistModesTest : public HistoryTest {
 protected:
  void SetUp() override {
    HistoryTest::SetUp();
    StandardHistoryModeViews::install();
  }
  void TearDown() override {
    HistoryModeViews::setFactory(nullptr);
    HistoryTest::TearDown();
  }

  std::string colouredType(const std::string& name, uint64_t color,
                           const std::optional<std::string>& parent = {}) {
    auto c = std::make_shared<LogCategory>();
    c->guid = generateGUID();
    c->name = name;
    c->imageGuid = "cat_1";
    c->color = color;
    c->parentGuid = parent;
    EXPECT_TRUE(dao->saveCategory(c));
    CategoryService::sharedInstance().cleanCache();
    return *c->guid;
  }

  static size_t liveIntervals(const Ref<TimeLog>& log) {
    Ref<TimeLog> stored = LogService::sharedInstance().logByGUID(*log->guid);
    return stored && !stored->deleted ? stored->timeIntervals.size() : 0;
  }
};
