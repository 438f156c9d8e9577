/*
 * Checks how model objects turn into sync JSON and back, then how a whole change set is read and
 * an upload body is written. The tests feed literal JSON to the SyncWire readers, or filled-in
 * models to toJSON, and compare the results. GUIDs are upper case in the models and lower case on
 * the wire, so both directions are checked. A single object is read tolerantly, with defaults for
 * what is missing or mistyped, while SyncChanges refuses the entire set over one bad revision or
 * out-of-range number.
 */
#include <nlohmann/json.hpp>

#include "Classes/Model/Goal.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/Sync/SyncChanges.h"
#include "Classes/Service/Sync/SyncResult.h"
#include "Classes/Service/Sync/SyncWire.h"
#include "tests/support/ZentrelTest.h"

using nlohmann::json;

class SyncWireTest : public ZentrelTest {};

TEST_F(SyncWireTest, TypeReadsTolerantlyAndWritesExactly) {
  auto c = SyncWire::categoryFromJSON(json::parse(R"({
      "guid": "aa-bb", "name": "Work", "imageId": null, "parentGuid": "pp-qq", "group": true,
      "order": 3, "color": 16711680, "updateRevision": 7, "modifiedBy": "dev-1",
      "updatedOn": null})"));
  EXPECT_EQ(c->guid, "AA-BB");
  EXPECT_EQ(c->parentGuid, "PP-QQ");
  // An explicit null imageId becomes a present, empty string, whereas the missing parentGuid
  // further down stays unset.
  EXPECT_EQ(c->imageGuid, "");
  EXPECT_TRUE(c->is_group);
  EXPECT_FALSE(c->deleted);
  EXPECT_EQ(c->order, 3u);
  // The wire carries the colour as a plain decimal number: 16711680 is 255 * 65536, that is
  // 0xFF0000.
  EXPECT_EQ(c->color, 0xFF0000u);
  EXPECT_EQ(c->revision, 7u);
  EXPECT_EQ(c->modifiedBy, "dev-1");
  EXPECT_EQ(c->updatedOn, 0u);
  EXPECT_EQ(c->syncStatus, 0);

  // Missing keys and wrong types never fail: they read as the defaults.
  auto empty =
      SyncWire::categoryFromJSON(json::parse(R"({"name": 5, "group": "yes", "order": "x"})"));
  EXPECT_FALSE(empty->guid);
  EXPECT_FALSE(empty->name);
  EXPECT_FALSE(empty->parentGuid);
  EXPECT_FALSE(empty->is_group);
  EXPECT_EQ(empty->order, 0u);
  // Even a top level that is not an object gives back a category to read from, just one without a
  // guid.
  EXPECT_FALSE(SyncWire::categoryFromJSON(json::array())->guid);

  LogCategory top;
  top.guid = "AB-CD";
  top.name = "Top";
  top.imageGuid = "cat_3";
  top.color = 0x00FF00;
  top.order = 2;
  top.revision = 5000000000;  // beyond 32 bits: written exactly
  top.modifiedBy = "me";
  top.archived = true;
  json w = SyncWire::toJSON(top);
  // The whole object is compared, so an extra key fails too: archived and modifiedBy are set above
  // yet must not go up. The GUID is lower-cased, and 0x00FF00 is written as 65280.
  EXPECT_EQ(w, json::parse(R"({"guid": "ab-cd", "name": "Top", "imageId": "cat_3",
      "parentGuid": null, "group": false, "order": 2, "color": 65280,
      "updateRevision": 5000000000, "deleted": false})"));
  // updatedOn was absent from the comparison above because it had not been set; with a value it is
  // written.
  top.updatedOn = 1772442000;
  EXPECT_EQ(SyncWire::toJSON(top)["updatedOn"], 1772442000);
}

TEST_F(SyncWireTest, IconNamesFromTheServerAreChecked) {
  struct {
    const char* name;
    bool ok;
  } cases[] = {{"cat_12", true},
               {"0F8FAD5B-D9CB-469F-A165-70867728950E", true},
               {"0F8FAD5B-D9CB-469F-A165-70867728950E.png", true},
               {"pack_icon.png", true},
               {"../../Library/Preferences/x", false},
               {"a/b.png", false},
               {"a\\b.png", false},
               {"..", false},
               {"cat_", false},
               {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(SyncWire::isAcceptableIconName(c.name), c.ok) << c.name;
    // Reading applies the same check. A refused name does not fail the category: imageGuid is
    // still present but empty, which is why it can be dereferenced for every row.
    auto read = SyncWire::categoryFromJSON({{"imageId", c.name}});
    EXPECT_EQ(*read->imageGuid, c.ok ? std::string(c.name) : "") << c.name;
  }
}

TEST_F(SyncWireTest, ActivityStateAndStartDate) {
  struct {
    json state;
    int32_t expected;
  } states[] = {{"RUNNING", 1}, {"PAUSED", 2}, {"STOPPED", 0}, {"running", 0},
                {"", 0},        {nullptr, 0},  {1, 0}};
  // The state arrives as a word, and only the exact upper-case spelling counts: "running" and the
  // number 1 both read as 0, the same as STOPPED.
  for (const auto& s : states) {
    json j = {{"guid", "l1"}, {"categoryGuid", "c1"}};
    // A null row in the table stands for a missing key, so nothing is put into the JSON for it.
    if (!s.state.is_null()) j["state"] = s.state;
    auto log = SyncWire::logFromJSON(j);
    EXPECT_EQ(log->state, s.expected) << s.state.dump();
  }
  auto log = SyncWire::logFromJSON(json::parse(
      R"({"guid": "ab", "categoryGuid": "cd", "startDate": 1772442000, "comment": null})"));
  EXPECT_EQ(log->categoryGuid(), "CD");
  ASSERT_TRUE(log->startDate);
  EXPECT_EQ(log->startDate->timeIntervalSince1970(), 1772442000.0);
  EXPECT_EQ(log->comment, "");
  EXPECT_TRUE(log->timeIntervals.empty());
  EXPECT_FALSE(SyncWire::logFromJSON({{"startDate", nullptr}})->startDate);

  // Whole seconds toward zero; the state goes up as a number.
  struct {
    double start;
    int64_t written;
  } starts[] = {{1.9, 1}, {-1.9, -1}, {4102444800.5, 4102444800}};
  // Truncation differs from rounding down below zero: -1.9 gives -1, where a floor would give -2.
  // The last row does not fit in 32 bits, so the value must stay 64-bit all the way.
  for (const auto& s : starts) {
    TimeLog l;
    l.guid = "AB";
    l.setCategoryGuid("CD");
    l.state = 2;
    l.startDate = Date(s.start);
    json w = SyncWire::toJSON(l);
    EXPECT_EQ(w["startDate"], s.written);
    EXPECT_EQ(w["state"], 2);
    EXPECT_EQ(w["categoryGuid"], "cd");
    EXPECT_TRUE(w["comment"].is_null());
    // contains is needed to test for absence, because operator[] on a non-const json would insert
    // the key as null.
    EXPECT_FALSE(w.contains("modifiedBy"));
  }
  TimeLog none;
  EXPECT_TRUE(SyncWire::toJSON(none)["startDate"].is_null());
  EXPECT_TRUE(SyncWire::toJSON(none)["guid"].is_null());
}

TEST_F(SyncWireTest, IntervalGuidsAreUpperCasedSoTheyLinkToLocalRows) {
  auto i = SyncWire::intervalFromJSON(json::parse(R"({"guid": "ii-1", "activityGuid": "ab-cd",
      "categoryGuid": "ef", "start": 100, "finish": 4102444800, "comment": null, "deleted": true})"));
  EXPECT_EQ(i->guid, "II-1");
  EXPECT_EQ(i->logGuid, "AB-CD");
  EXPECT_EQ(i->categoryGuid, "EF");
  EXPECT_EQ(i->range->fromDateSeconds(), 100);
  EXPECT_EQ(i->range->toDateSeconds(), 4102444800);  // past 2038
  // A null comment stays unset here, unlike a log's, which reads as an empty string. The written
  // object below therefore has no comment key.
  EXPECT_FALSE(i->comment);
  EXPECT_TRUE(i->deleted);
  json w = SyncWire::toJSON(*i);
  // The input had no updateRevision, so the default 0 goes up. The GUIDs return to the lower case
  // they arrived in.
  EXPECT_EQ(w, json::parse(R"({"guid": "ii-1", "activityGuid": "ab-cd", "categoryGuid": "ef",
      "start": 100, "finish": 4102444800, "updateRevision": 0, "deleted": true})"));
}

TEST_F(SyncWireTest, GoalAlertTypesAndSound) {
  auto g = SyncWire::goalFromJSON(json::parse(R"({"guid": "g", "name": "Read",
      "duration": 3600, "goalDurationType": 2, "goalType": 1, "activityTypes": ["a", "b"],
      "goalAlertSound": "alarm2.aiff", "order": 4})"));
  // The alert flag is derived from notifyMinutes: missing or 5 means on, -1 means off. Writing
  // uses -1 for off and 0 for on.
  EXPECT_TRUE(g->alert);  // no "notifyMinutes": on
  ASSERT_TRUE(g->categories);
  EXPECT_EQ(*g->categories, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(g->alertSoundFile, "alarm2.aiff");
  EXPECT_EQ(g->order, 4u);
  EXPECT_EQ(g->duration, 3600);
  EXPECT_FALSE(SyncWire::goalFromJSON({{"notifyMinutes", -1}})->alert);
  EXPECT_TRUE(SyncWire::goalFromJSON({{"notifyMinutes", 5}})->alert);
  // A sound name containing a path is replaced by an empty string, and a null type list becomes a
  // present, empty list.
  auto odd =
      SyncWire::goalFromJSON({{"goalAlertSound", "../../x.aiff"}, {"activityTypes", nullptr}});
  EXPECT_EQ(odd->alertSoundFile, "");
  ASSERT_TRUE(odd->categories);
  EXPECT_TRUE(odd->categories->empty());

  Goal out;
  out.guid = "G1";
  out.name = "Limit";
  out.alert = false;
  out.order = 3;
  json w = SyncWire::toJSON(out);
  EXPECT_EQ(w["notifyMinutes"], -1);
  // Unset optionals leave their keys out. Once set they are written, even when empty, as the empty
  // alertSoundFile below shows.
  EXPECT_FALSE(w.contains("activityTypes"));
  EXPECT_FALSE(w.contains("goalAlertSound"));
  EXPECT_EQ(w["order"], 3);
  out.alert = true;
  out.categories = std::vector<std::string>{"AB"};
  out.alertSoundFile = "";
  w = SyncWire::toJSON(out);
  EXPECT_EQ(w["notifyMinutes"], 0);
  EXPECT_EQ(w["activityTypes"], json::array({"ab"}));
  EXPECT_EQ(w["goalAlertSound"], "");
}

TEST_F(SyncWireTest, ChangeSetReadAndUploadBody) {
  Error error;
  // The reader takes raw JSON text. Lists missing from it, such as activityTypes here, are left
  // empty and are no error.
  auto set = SyncChanges::initWithDictionary(
      R"({"updateRevision": 12, "lastUpdateInSeconds": 99, "activities": [{"guid": "a"}, {"guid": "b"}]})",
      &error);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->revision, 12u);
  EXPECT_EQ(set->lastUpdateInSeconds, 99u);
  ASSERT_EQ(set->logs.size(), 2u);
  EXPECT_EQ(set->logs[1]->guid, "B");
  EXPECT_TRUE(set->categories.empty());
  EXPECT_TRUE(set->hasChanges());

  // The set's own revision must be a positive integer, so a missing key, 0, -3, 1.5 and the string
  // "7" are all refused. The later rows have a good set revision but one bad nested number; the
  // colour 16777216, for example, is one above 0xFFFFFF.
  const char* unusable[] = {
      "not json",
      "[]",
      "{}",
      R"({"updateRevision": 0})",
      R"({"updateRevision": -3})",
      R"({"updateRevision": 1.5})",
      R"({"updateRevision": "7"})",
      R"({"updateRevision": 3, "intervals": [{"guid": "x", "updateRevision": -1}]})",
      // Numbers out of range refuse the whole set; above 2^63-1 a revision would wrap.
      R"({"updateRevision": 9223372036854775809})",
      R"({"updateRevision": 3, "intervals": [{"guid": "x", "updateRevision": 9223372036854775808}]})",
      R"({"updateRevision": 3, "intervals": [{"guid": "x", "start": -5, "finish": 10}]})",
      R"({"updateRevision": 3, "intervals": [{"guid": "x", "start": 5, "finish": 253402300800}]})",
      R"({"updateRevision": 3, "activities": [{"guid": "x", "startDate": 1e300}]})",
      R"({"updateRevision": 3, "activityTypes": [{"guid": "x", "color": 16777216}]})",
      R"({"updateRevision": 3, "goals": [{"guid": "x", "duration": -1}]})"};
  for (const char* text : unusable) {
    // A fresh Error for each text keeps the code left by an earlier refusal from satisfying the
    // check.
    Error e;
    EXPECT_FALSE(SyncChanges::initWithDictionary(text, &e)) << text;
    EXPECT_EQ(e.code, 1) << text;
    EXPECT_EQ(e.domain, "");
  }

  // With nothing to upload the four lists are still written as empty arrays. 4294967296 is 2^32,
  // which would become 0 in 32 bits.
  SyncResult empty;
  empty.syncRevision = 4294967296;  // exact, not wrapped to 32 bits
  EXPECT_EQ(json::parse(empty.toJSON()), json::parse(R"({"updateRevision": 4294967296,
      "activityTypes": [], "activities": [], "intervals": [], "goals": []})"));
}
