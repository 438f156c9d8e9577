#include "Classes/Model/LogCategory.h"
#include "Classes/Model/SyncSettings.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Service/Sync/SyncMerger.h"
#include "Classes/Service/Sync/SyncResult.h"
#include "tests/support/ZentrelTest.h"

namespace {

// A type whose name decides agreement (the record's own merge compares name, colour, icon).
Ref<LogCategory> type(const std::string& guid, const std::string& name) {
  auto c = std::make_shared<LogCategory>();
  c->guid = guid;
  c->name = name;
  c->imageGuid = "cat_1";
  return c;
}

std::vector<std::string> names(const std::vector<Ref<LogCategory>>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(*r->guid + "=" + *r->name);
  return out;
}

}  // namespace

class SyncMergerTest : public ZentrelTest {};

TEST_F(SyncMergerTest, PairingTable) {
  struct Case {
    const char* what;
    int strategy;
    std::vector<Ref<LogCategory>> client, server;
    // Per pair: client guid, resolved name ("" open), autoResolve.
    std::vector<std::tuple<std::string, std::string, bool>> pairs;
  } cases[] = {
      {"agreeing versions are kept local even under manual",
       ConflictResolveStrategyManual,
       {type("A", "x")},
       {type("A", "x")},
       {{"A", "x", true}}},
      {"manual leaves a difference open",
       ConflictResolveStrategyManual,
       {type("A", "mine")},
       {type("A", "theirs")},
       {{"A", "", false}}},
      {"local wins",
       ConflictResolveStrategyLocal,
       {type("A", "mine")},
       {type("A", "theirs")},
       {{"A", "mine", true}}},
      {"remote wins",
       ConflictResolveStrategyRemote,
       {type("A", "mine")},
       {type("A", "theirs")},
       {{"A", "theirs", true}}},
      {"unknown strategy counts as manual",
       7,
       {type("A", "mine")},
       {type("A", "theirs")},
       {{"A", "", false}}},
      {"rows on one side only make no pair",
       ConflictResolveStrategyManual,
       {type("A", "a"), type("B", "b")},
       {type("C", "c")},
       {}},
      {"an empty server list makes no pair",
       ConflictResolveStrategyRemote,
       {type("A", "a")},
       {},
       {}},
      {"a client row without GUID is skipped",
       ConflictResolveStrategyRemote,
       {type("", "a"), type("B", "b")},
       {type("", "z"), type("B", "c")},
       {{"B", "c", true}}},
      {"the later server row of a GUID wins; client order kept",
       ConflictResolveStrategyRemote,
       {type("B", "b"), type("A", "a")},
       {type("A", "first"), type("B", "c"), type("A", "second")},
       {{"B", "c", true}, {"A", "second", true}}},
  };
  for (auto& c : cases) {
    int reads = 0;
    SyncMerger merger([&] {
      ++reads;
      return c.strategy;
    });
    auto pairs = merger.lookupMergeConflicts(c.client, c.server);
    ASSERT_EQ(pairs.size(), c.pairs.size()) << c.what;
    for (size_t i = 0; i < pairs.size(); ++i) {
      const auto& [guid, resolved, autoResolve] = c.pairs[i];
      EXPECT_EQ(*pairs[i]->clientObject->guid, guid) << c.what;
      EXPECT_EQ(*pairs[i]->serverObject->guid, guid) << c.what;
      EXPECT_EQ(pairs[i]->autoResolve, autoResolve) << c.what;
      if (resolved.empty()) {
        EXPECT_FALSE(pairs[i]->resolvedSyncObject) << c.what;
      } else {
        ASSERT_TRUE(pairs[i]->resolvedSyncObject) << c.what;
        EXPECT_EQ(*std::static_pointer_cast<LogCategory>(pairs[i]->resolvedSyncObject)->name,
                  resolved)
            << c.what;
      }
    }
    EXPECT_LE(reads, 1) << c.what;  // read once per pairing
  }
}

TEST_F(SyncMergerTest, ListsForServerAndClient) {
  // Client changed A (differs), B (agrees), D (local only); server changed A, B, C (server only).
  auto build = [] {
    auto r = std::make_shared<SyncResult>();
    r->clientChanges->categories = {type("A", "mine"), type("B", "same"), type("D", "new")};
    r->serverChanges->categories = {type("A", "theirs"), type("B", "same"), type("C", "other")};
    return r;
  };
  struct Case {
    int strategy;
    bool mergeAnswer;
    std::vector<std::string> server, client;
  } cases[] = {
      {ConflictResolveStrategyLocal,
       true,
       {"A=mine", "B=same", "D=new"},
       {"A=mine", "B=same", "C=other"}},
      {ConflictResolveStrategyRemote,
       true,
       {"A=theirs", "B=same", "D=new"},
       {"A=theirs", "B=same", "C=other"}},
      // An open pair keeps its server version out of the client-only list.
      {ConflictResolveStrategyManual, false, {"A=mine", "B=same", "D=new"}, {"B=same", "C=other"}},
  };
  for (const auto& c : cases) {
    auto r = build();
    EXPECT_EQ(SyncMerger([&] { return c.strategy; }).merge(*r), c.mergeAnswer);
    EXPECT_EQ(names(r->typesToUpdateOnServer()), c.server) << c.strategy;
    EXPECT_EQ(names(r->typesToUpdateOnClientOnly()), c.client) << c.strategy;
  }

  // The user picks the server version of the open pair: it is uploaded and stored through the
  // server list only.
  auto r = build();
  SyncMerger([] { return int(ConflictResolveStrategyManual); }).merge(*r);
  ASSERT_EQ(r->conflicts.size(), 1u);
  ASSERT_EQ(r->autoResolved.size(), 1u);
  const SyncResult::Key a{SyncResult::Kind::Type, "A"};
  r->conflicts[a]->resolvedSyncObject = r->conflicts[a]->serverObject;
  EXPECT_EQ(names(r->typesToUpdateOnServer()),
            (std::vector<std::string>{"A=theirs", "B=same", "D=new"}));
  EXPECT_EQ(names(r->typesToUpdateOnClientOnly()), (std::vector<std::string>{"B=same", "C=other"}));

  SyncResult nothing;
  EXPECT_TRUE(SyncMerger([] { return 2; }).merge(nothing));
}

TEST_F(SyncMergerTest, ConflictEquality) {
  SyncMergeConflict a, b;
  a.clientObject = type("A", "x");
  a.serverObject = type("A", "y");
  b.clientObject = type("A", "z");
  b.serverObject = type("A", "w");
  EXPECT_TRUE(a.isEqual(b));
  EXPECT_EQ(a.hash(), b.hash());
  b.serverObject = type("B", "w");
  EXPECT_FALSE(a.isEqual(b));
}

// Rows of two kinds may share a GUID (a server can send anything): each pairs only with its own
// kind, the upload carries each as its own kind, and a server row whose GUID names only a local
// row of another kind is dropped rather than stored as a second record under that GUID.
TEST_F(SyncMergerTest, SharedGuidAcrossKindsNeverMixesThem) {
  auto interval = [](const std::string& guid, int64_t from) {
    auto i = std::make_shared<TimeInterval>();
    i->guid = guid;
    i->logGuid = "L";
    i->categoryGuid = guid;
    i->range = DateRange::dateRangeFrom(Date(static_cast<double>(from)), Date(from + 600.0));
    return i;
  };
  SyncResult r;
  r.clientChanges->categories = {type("G", "ReadLocal"), type("K", "Kept")};
  r.clientChanges->timeIntervals = {interval("G", 1000)};
  r.serverChanges->categories = {type("G", "ReadServer")};
  r.serverChanges->timeIntervals = {interval("G", 2000), interval("K", 3000)};
  SyncMerger([] { return int(ConflictResolveStrategyLocal); }).merge(r);

  EXPECT_EQ(r.autoResolved.size(), 2u);
  EXPECT_TRUE(r.autoResolved.count({SyncResult::Kind::Type, "G"}));
  EXPECT_TRUE(r.autoResolved.count({SyncResult::Kind::Interval, "G"}));
  EXPECT_EQ(names(r.typesToUpdateOnServer()),
            (std::vector<std::string>{"G=ReadLocal", "K=Kept"}));
  ASSERT_EQ(r.intervalsToUpdateOnServer().size(), 1u);
  EXPECT_EQ(r.intervalsToUpdateOnServer()[0]->range->fromDateSeconds(), 1000);
  // K is a type here and an interval on the server only: the interval is not taken.
  EXPECT_EQ(names(r.typesToUpdateOnClientOnly()), std::vector<std::string>{"G=ReadLocal"});
  ASSERT_EQ(r.intervalsToUpdateOnClientOnly().size(), 1u);
  EXPECT_EQ(r.intervalsToUpdateOnClientOnly()[0]->guid, "G");
  // The upload body serialises each row as its own kind.
  const std::string body = r.toJSON();
  EXPECT_NE(body.find("\"name\":\"ReadLocal\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"start\":1000"), std::string::npos) << body;
}
