/*
 * Checks what the voice intents answer with: first the code and type that each response factory
 * sets, then one intent taken through confirming, handling and donating. The second test keeps a
 * single answer variable that each step overwrites, and the donation takes the one left by
 * handling, so the order of the steps matters. The handler is a local stub that answers success at
 * once, so no activity is started.
 */
#include "bridge/KickvaneHandling.h"
#include "bridge/PauseIntentResponse.h"
#include "bridge/ResumeIntentResponse.h"
#include "bridge/StopIntentResponse.h"
#include "platform/intents/Interaction.h"
#include "tests/support/ZentrelTest.h"

namespace {

class IntentResponseTest : public ZentrelTest {};

TEST_F(IntentResponseTest, FactoriesCarryTheCodeAndTypeAndNoUserActivity) {
  using namespace siri;
  struct Case {
    const char* name;
    Ref<TypedIntentResponse> response;
    int64_t code;
  };
  // Success is 4 for all four intents, but the codes from 100 up belong to each class: 100 means
  // already running for a resume and nothing running for a stop or a pause. A code can therefore
  // be read only together with its response class.
  const Case cases[] = {
      {"start success", KickvaneResponse::successIntentResponseWithType("Read"), 4},
      {"start not found", KickvaneResponse::failureIntentResponseWithType("Read"), 5},
      {"stop success", StopIntentResponse::successIntentResponseWithType("Read"), 4},
      {"pause success", PauseIntentResponse::successIntentResponseWithType("Read"), 4},
      {"resume success", ResumeIntentResponse::successIntentResponseWithType("Read"), 4},
      {"resume already running",
       ResumeIntentResponse::failureRunningAlreadyIntentResponseWithType("Read"), 100},
      {"resume not found", ResumeIntentResponse::failureNotFoundIntentResponseWithType("Read"),
       101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.response->code(), c.code);
    EXPECT_EQ(c.response->type(), "Read");
    EXPECT_EQ(c.response->userActivity(), nullptr);
  }
  EXPECT_EQ(StopIntentResponse::kCodeFailureNothingRunning, 100);
  EXPECT_EQ(PauseIntentResponse::kCodeFailureNothingRunning, 100);
}

TEST_F(IntentResponseTest, ConfirmAnswersReadyAndDonationsAreRecorded) {
  // Only handleStart is overridden, so the ready answer below comes from the confirmStart that the
  // handling class supplies.
  struct Handler : siri::KickvaneHandling {
    void handleStart(const Ref<siri::Kickvane>& intent, const Completion& done) override {
      done(siri::KickvaneResponse::successIntentResponseWithType(intent->type.value_or("")));
    }
  } handler;
  auto intent = std::make_shared<siri::Kickvane>();
  intent->type = "Read";
  Ref<siri::KickvaneResponse> answer;
  handler.confirmStart(intent, [&](Ref<siri::KickvaneResponse> r) { answer = r; });
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->code(), IntentResponse::kCodeReady);
  handler.handleStart(intent, [&](Ref<siri::KickvaneResponse> r) { answer = r; });
  EXPECT_EQ(answer->code(), IntentResponse::kCodeSuccess);

  Interaction(intent, answer).donateInteraction();
  const auto donated = Interaction::donatedInteractions();
  // The exact count relies on no earlier donation being recorded when the test starts.
  ASSERT_EQ(donated.size(), 1u);
  EXPECT_EQ(donated[0].intent()->intentName(), "Kickvane");
}

}  // namespace
