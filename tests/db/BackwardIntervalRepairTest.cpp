// Intervals that earlier builds closed a little before they began (a time read before the write
// lock): each one ending at most 2 s early is stored as zero length, logged and marked for upload,
// at start-up and when a sync brings one; worse ones are not the race's.
#include "Classes/Service/DAO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "tests/db/DaoTestSupport.h"
#include "tests/support/ZentrelTest.h"

using namespace daotest;

namespace {

class BackwardIntervalRepairTest : public ZentrelTest {
 protected:
  std::string path() const { return home() + "/database.sqlite"; }
  static std::string row(Database& db, const std::string& guid) {
    ResultSet rs = db.executeQuery(
        "SELECT start, finish, start_m = finish_m, sync_status FROM time_intervals WHERE guid = ?",
        {guid});
    if (!rs.next()) return "missing";
    return std::to_string(rs.doubleAt(0)) + " " + std::to_string(rs.doubleAt(1)) + " " +
           std::to_string(rs.int64At(2)) + " " + std::to_string(rs.int64At(3));
  }
};

TEST_F(BackwardIntervalRepairTest, TheStartUpRepairTakesWhatTheRaceWroteAndLeavesTheRest) {
  { DAO first(path()); }
  {
    auto db = Database::open(path());
    ASSERT_TRUE(db->executeUpdate(
        "INSERT INTO logs (guid, category_guid, state, sync_status, is_deleted) VALUES "
        "('L', 'T', 0, 0, 0)"));
    // guid, start, finish, deleted
    ASSERT_TRUE(db->executeUpdate(
        "INSERT INTO time_intervals (guid, start, finish, start_m, finish_m, log_guid, "
        "sync_status, is_deleted) VALUES "
        "('within', 1772442000.5, 1772442000.1, 1772442000, 1772442000, 'L', 0, 0), "
        "('across', 1772443000.2, 1772442998.9, 1772442960, 1772442960, 'L', 0, 0), "
        "('at-limit', 1772444002, 1772444000, 1772443980, 1772443980, 'L', 0, 0), "
        "('worse', 1772445003.5, 1772445000, 1772444940, 1772444940, 'L', 0, 0), "
        "('deleted', 1772446000.5, 1772446000, 1772445960, 1772445960, 'L', 0, 1), "
        "('forward', 1772447000, 1772447060, 1772447000, 1772447060, 'L', 0, 0)"));
  }
  DAO dao(path());
  ASSERT_TRUE(dao.isReady());
  auto log = Log::addCaptureLogger();
  ASSERT_TRUE(dao.repairBackwardIntervals());
  auto db = peek(dao);
  EXPECT_EQ(row(*db, "within"), "1772442000.500000 1772442000.500000 1 1");
  EXPECT_EQ(row(*db, "across"), "1772443000.200000 1772443000.200000 1 1");
  EXPECT_EQ(row(*db, "at-limit"), "1772444002.000000 1772444002.000000 1 1");
  EXPECT_EQ(row(*db, "worse"), "1772445003.500000 1772445000.000000 1 0");
  EXPECT_EQ(row(*db, "deleted"), "1772446000.500000 1772446000.000000 1 0");
  EXPECT_EQ(row(*db, "forward"), "1772447000.000000 1772447060.000000 0 0");
  int repaired = 0, left = 0;
  for (const auto& l : log->lines()) {
    repaired += l.find("stored as zero length") != std::string::npos;
    left += l.find("left as it is") != std::string::npos;
  }
  EXPECT_EQ(repaired, 3);
  EXPECT_EQ(left, 1);

  // Once repaired, the next start finds nothing to do and writes nothing.
  const auto before = log->lines().size();
  const int64_t changes = db->int64ForQuery("PRAGMA data_version").value_or(-1);
  ASSERT_TRUE(dao.repairBackwardIntervals());
  EXPECT_EQ(log->lines().size(), before);
  EXPECT_EQ(db->int64ForQuery("PRAGMA data_version"), changes);

  // The look-up reads only the index of such rows, so a start with none costs next to nothing.
  ResultSet plan =
      db->executeQuery("EXPLAIN QUERY PLAN SELECT guid FROM time_intervals WHERE finish < start");
  std::string how;
  while (plan.next()) how += plan.stringAt(3).value_or("");
  EXPECT_NE(how.find("intervals_backwards"), std::string::npos) << how;
}

// A sync answer holding such intervals: stored as zero length and marked to go back up, a worse
// one not stored at all, a deleted one as it came.
TEST_F(BackwardIntervalRepairTest, IntervalsFromASyncAreRepairedBeforeTheyAreStored) {
  DAO dao(path());
  ASSERT_TRUE(dao.saveLog(log("L", "T")));
  struct Case {
    const char* guid;
    double from, to;
    bool deleted;
    const char* stored;
  };
  const Case cases[] = {
      {"A", 1772442001.0, 1772442000.0, false, "1772442001.000000 1772442001.000000 1 1"},
      {"B", 1772442010.0, 1772442000.0, false, "missing"},
      {"C", 1772442020.0, 1772442019.5, true, "1772442020.000000 1772442019.500000 1 0"},
      {"D", 1772442030.0, 1772442090.0, false, "1772442030.000000 1772442090.000000 0 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guid);
    auto i = interval(c.from, c.to, c.guid);
    i->logGuid = "L";
    i->deleted = c.deleted;
    i->revision = 7;
    ASSERT_TRUE(dao.write(
        "sync", [&](Database& db, bool& rollback) { return dao.syncInterval(i, db, rollback); }));
    auto db = peek(dao);
    EXPECT_EQ(row(*db, c.guid), c.stored);
  }
}

}  // namespace
