/*
 * Checks that an error built from optional texts keeps plain strings, and that showing an error
 * leaves one alert in the shared AlertRecorder, which the cases read back. A null error must leave
 * that recorder empty.
 */
#include <optional>
#include <string>

#include "platform/foundation/AlertRecorder.h"
#include "platform/foundation/ErrorExtension.h"
#include "tests/support/ZentrelTest.h"

class ErrorExtensionTest : public ZentrelTest {};

TEST_F(ErrorExtensionTest, ErrorsCarryTheirTextsAndAbsentTextsBecomeEmpty) {
  EXPECT_EQ(errorWithDomain("GoalErrorDomain", 101, "Name is empty", "Enter a name"),
            (Error{"GoalErrorDomain", 101, "Name is empty", "Enter a name"}));
  // Absent domain and texts come out as empty strings, so the error equals one built with "" in
  // their place.
  EXPECT_EQ(errorWithDomain(std::nullopt, 10, std::nullopt, std::nullopt), (Error{"", 10, "", ""}));
}

TEST_F(ErrorExtensionTest, AlertShowsDescriptionReasonAndOneCloseButton) {
  const struct {
    Error error;
    RecordedAlert alert;
  } cases[] = {
      {Error{"CategoryError", 102, "Name is taken", "Choose another name"},
       RecordedAlert{"Name is taken", "Choose another name", {"Close"}, 0}},
      {Error{"", 10, "Activity type should be selected", ""},
       RecordedAlert{"Activity type should be selected", "", {"Close"}, 0}},
  };
  for (const auto& c : cases) {
    // The recorder is shared by both rounds; without this the second round would count two alerts.
    AlertRecorder::sharedInstance().clear();
    showAlertView(c.error);
    // An ASSERT, because the next line dereferences lastAlert, which has no value when nothing was
    // recorded.
    ASSERT_EQ(AlertRecorder::sharedInstance().alerts().size(), 1u);
    EXPECT_EQ(*AlertRecorder::sharedInstance().lastAlert(), c.alert);
  }
}

TEST_F(ErrorExtensionTest, NullErrorShowsNothing) {
  showAlertView(static_cast<const Error*>(nullptr));
  EXPECT_TRUE(AlertRecorder::sharedInstance().alerts().empty());
  EXPECT_FALSE(AlertRecorder::sharedInstance().lastAlert().has_value());
}
