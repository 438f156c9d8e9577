/*
 * Exercises the SQLite wrapper against real database files: binding and reading values, failure
 * results, statement reuse, savepoints, and the queue that runs blocks in transactions. The first
 * tests use a Database directly; the later ones go through DatabaseQueue, whose blocks ask for a
 * rollback by setting a bool reference. The tests that need a table create t themselves, so they
 * rely on the path holding no such table at the start.
 */
#include <thread>

#include "platform/sqlite/Database.h"
#include "platform/sqlite/DatabaseQueue.h"
#include "tests/support/ZentrelTest.h"

class SqliteWrapperTest : public ZentrelTest {
 protected:
  std::string path() const { return home() + "/w.sqlite"; }
};

TEST_F(SqliteWrapperTest, TypedBindsAndReadsRoundTrip) {
  auto db = Database::open(path());
  ASSERT_TRUE(db);
  EXPECT_EQ(db->busyTimeoutMs(), Database::kDefaultBusyTimeoutMs);
  ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (i INTEGER, d INTEGER, s TEXT)"));
  const int64_t big = 4102444800LL * 1000;  // past 32 bits
  // The .25 is exact in binary, so the date can be compared for equality after the round trip. An
  // INTEGER column in SQLite still stores a number with a fraction as a real, so the quarter
  // second isn't cut off. The empty optional stands for a typed NULL.
  ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (?, ?, ?)",
                                {big, Date(1772442000.25), std::optional<std::string>()}));
  // Pasted into the SQL, this text would close the literal and comment out the rest; as a bound
  // value it has to come back unchanged.
  ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (?, ?, ?)", {nullptr, nullptr, "x'; --"}));
  ResultSet rs = db->executeQuery("SELECT i, d, s FROM t ORDER BY rowid");
  ASSERT_TRUE(rs.next());
  EXPECT_EQ(rs.int64For("i"), big);
  EXPECT_EQ(rs.dateAt(1), Date(1772442000.25));
  EXPECT_FALSE(rs.stringAt(2).has_value());
  ASSERT_TRUE(rs.next());
  EXPECT_EQ(rs.int64At(0), 0);  // NULL reads 0
  EXPECT_FALSE(rs.dateAt(1).has_value());
  // The column was declared as a lower-case s, so this also checks that lookup by name ignores
  // case.
  EXPECT_EQ(rs.stringFor("S"), "x'; --");
  EXPECT_FALSE(rs.next());
  // next() returns false at the end of the rows, and hadError() tells that apart from a failed
  // step.
  EXPECT_FALSE(rs.hadError());
}

TEST_F(SqliteWrapperTest, FailuresAreReportedNotThrown) {
  auto db = Database::open(path());
  ASSERT_TRUE(db);
  EXPECT_FALSE(db->executeUpdate("INSERT INTO missing VALUES (1)"));
  EXPECT_NE(db->lastErrorMessage().find("no such table"), std::string::npos);
  EXPECT_FALSE(db->executeQuery("SELECT * FROM missing").valid());
  ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (a)"));
  EXPECT_FALSE(db->executeUpdate("INSERT INTO t VALUES (?)", {1, 2}));  // wrong argument count
  // SQLite can create a missing database file but not the missing directories above it.
  EXPECT_FALSE(Database::open(home() + "/no/such/dir/x.sqlite"));
  // The directory is the one where the other tests create their databases, so it is the open mode
  // that makes this fail.
  EXPECT_FALSE(
      Database::open(home() + "/absent.sqlite", nullptr, Database::OpenMode::kExistingOnly));
}

// Both loops run the same SQL text at once. If they shared one prepared statement, stepping the
// inner loop would move the outer one's position; with separate copies, 3 outer rows times 3 inner
// rows give 9.
TEST_F(SqliteWrapperTest, CachedStatementNestedInItselfGetsASecondCopy) {
  auto db = Database::open(path());
  ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (a)"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (?)", {i}));
  int pairs = 0;
  ResultSet outer = db->executeQuery("SELECT a FROM t");
  while (outer.next()) {
    ResultSet inner = db->executeQuery("SELECT a FROM t");
    while (inner.next()) ++pairs;
  }
  EXPECT_EQ(pairs, 9);
}

TEST_F(SqliteWrapperTest, SavepointRollsBackOnlyItsOwnChanges) {
  auto db = Database::open(path());
  ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (a)"));
  ASSERT_TRUE(db->beginExclusiveTransaction());
  db->executeUpdate("INSERT INTO t VALUES (1)");
  EXPECT_FALSE(db->inSavepoint("inner", [&](bool& rollback) {
    db->executeUpdate("INSERT INTO t VALUES (2)");
    rollback = true;
  }));
  EXPECT_TRUE(
      db->inSavepoint("inner", [&](bool&) { db->executeUpdate("INSERT INTO t VALUES (3)"); }));
  ASSERT_TRUE(db->commit());
  // 1 from the outer transaction plus 3 from the second savepoint makes 4. A sum of 6 would mean
  // the 2 had survived its rollback, and 3 that the rollback had taken the outer insert with it.
  EXPECT_EQ(db->int64ForQuery("SELECT SUM(a) FROM t"), 4);
  EXPECT_FALSE(db->startSavepoint("x; DROP TABLE t"));
}

TEST_F(SqliteWrapperTest, QueueRefusesReentryInsteadOfDeadlocking) {
  auto queue = DatabaseQueue::open(path());
  ASSERT_TRUE(queue);
  // The starting values are the opposite of a refused call's result for innerResult, and the
  // expected one for innerRan, so an assignment has to happen for the first and must not for the
  // second.
  bool innerRan = false, innerResult = true;
  EXPECT_TRUE(queue->inTransaction([&](Database& db, bool&) {
    db.executeUpdate("CREATE TABLE t (a)");
    EXPECT_TRUE(queue->isCurrentThreadInside());
    Error error;
    innerResult = queue->inTransaction([&](Database&, bool&) { innerRan = true; }, &error);
    EXPECT_EQ(error.description, "Database queue re-entered");
  }));
  EXPECT_FALSE(innerRan);
  EXPECT_FALSE(innerResult);
  EXPECT_FALSE(queue->isCurrentThreadInside());
}

TEST_F(SqliteWrapperTest, QueueRollsBackWhenAsked) {
  auto queue = DatabaseQueue::open(path());
  queue->inTransaction([](Database& db, bool&) { db.executeUpdate("CREATE TABLE t (a)"); });
  // The table was created in an earlier transaction, so this rollback removes the row and leaves t
  // in place to be counted.
  EXPECT_FALSE(queue->inTransaction([](Database& db, bool& rollback) {
    db.executeUpdate("INSERT INTO t VALUES (1)");
    rollback = true;
  }));
  // Starting at -1, and falling back to it, keeps a block that never ran or a query that failed
  // from passing as an empty table.
  int64_t count = -1;
  queue->inDatabase(
      [&](Database& db) { count = db.int64ForQuery("SELECT COUNT(*) FROM t").value_or(-1); });
  EXPECT_EQ(count, 0);
}

TEST_F(SqliteWrapperTest, TwoConnectionsWriteConcurrentlyWithoutLosingRows) {
  {
    auto db = Database::open(path());
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (a)"));
  }
  auto a = DatabaseQueue::open(path());
  auto b = DatabaseQueue::open(path());
  constexpr int kEach = 200;
  // A failed insert sets rollback, so inTransaction returns false and the write isn't tallied.
  // Each thread has its own counter, read only after the joins, so plain ints are enough.
  auto writer = [&](DatabaseQueue* q, int base, int* ok) {
    for (int i = 0; i < kEach; ++i)
      if (q->inTransaction([&](Database& db, bool& rollback) {
            rollback = !db.executeUpdate("INSERT INTO t VALUES (?)", {base + i});
          }))
        ++*ok;
  };
  int okA = 0, okB = 0;
  std::thread ta(writer, a.get(), 0, &okA), tb(writer, b.get(), 10000, &okB);
  ta.join();
  tb.join();
  // Both get their writes in turn. On a machine loaded enough that one write waits past the
  // busy timeout, that write says it failed: what counts is that every write reported as stored
  // is there and no other is.
  EXPECT_GT(okA, kEach / 2);
  EXPECT_GT(okB, kEach / 2);
  int64_t count = 0;
  a->inDatabase(
      [&](Database& db) { count = db.int64ForQuery("SELECT COUNT(*) FROM t").value_or(0); });
  // With no failures this is 200 + 200 = 400; if one write of the second thread timed out, both
  // sides should be 399.
  EXPECT_EQ(count, okA + okB);
}
