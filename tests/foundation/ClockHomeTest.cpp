/*
 * Checks that the pinned clock moves just when it is advanced, and that the home's folders exist
 * under the test's home with access for their owner alone.
 */
#include <filesystem>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Home.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

class ClockHomeTest : public ZentrelTest {};

TEST_F(ClockHomeTest, PinnedClockMovesOnlyByHand) {
  EXPECT_EQ(Clock::now().timeIntervalSince1970(), kPinnedNow);
  Clock::advance(90.5);
  EXPECT_EQ(Date::now().timeIntervalSince1970(), kPinnedNow + 90.5);
  EXPECT_EQ(Date(-1.7).seconds(), -1);  // truncated toward zero, as stored
  EXPECT_EQ(Date(4102444800.9).seconds(), 4102444800LL);  // past 2038
}

TEST_F(ClockHomeTest, HomeFoldersArePrivate) {
  ASSERT_TRUE(Home::ensure());
  for (const auto& dir : {Home::documents(), Home::library(), Home::tmp(), Home::appGroup(),
                          Home::keychain()}) {
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    // Masking with perms::all drops the file-type-independent extras outside the mode bits; what
    // remains must be exactly rwx for the owner.
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all) << dir;
    EXPECT_EQ(dir.rfind(home(), 0), 0u) << dir;
  }
  // An unknown group gets an empty path.
  EXPECT_EQ(Home::containerForApplicationGroup("group.other"), "");
}
