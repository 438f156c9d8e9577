/*
 * Draws 1000 identifiers and checks their length, form and uniqueness.
 */
#include <regex>
#include <set>
#include <string>

#include "platform/foundation/UUID.h"
#include "tests/support/ZentrelTest.h"

class UUIDTest : public ZentrelTest {};

TEST_F(UUIDTest, VersionFourUpperCaseAndUnique) {
  // The third group starts with version digit 4, the fourth with the variant digit, 8 to B.
  const std::regex shape("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string id = UUID::UUIDString();
    ASSERT_EQ(id.size(), 36u);
    ASSERT_TRUE(std::regex_match(id, shape)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 1000u);
}
