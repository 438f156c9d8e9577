// The desktop window's keyboard: keys reach only the field or text view being edited, through
// the same change checks as the phone's keyboard.
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextView.h"
#include "tests/support/ZentrelTest.h"

namespace {

class KeyboardTest : public ZentrelTest {};

TEST_F(KeyboardTest, KeysGoToTheFieldBeingEditedAndBackspaceTakesOneCharacter) {
  auto fieldRef = std::make_shared<ui::TextField>();
  ui::TextField& field = *fieldRef;
  // Nothing is being edited: the keys go nowhere.
  EXPECT_FALSE(ui::Keyboard::type("x"));
  EXPECT_FALSE(ui::Keyboard::backspace());
  EXPECT_FALSE(ui::Keyboard::pressReturn());
  EXPECT_EQ(field.text, "");

  ASSERT_TRUE(field.becomeFirstResponder());
  int returns = 0;
  field.shouldReturn = [&returns](ui::TextField&) { return ++returns > 0; };
  EXPECT_TRUE(ui::Keyboard::type("Caf\xC3\xA9"));  // the last character takes two bytes
  EXPECT_TRUE(ui::Keyboard::backspace());
  EXPECT_EQ(field.text, "Caf");
  EXPECT_TRUE(ui::Keyboard::pressReturn());
  EXPECT_EQ(returns, 1);
  // A field that refuses a change keeps its text.
  field.shouldChangeCharacters = [](ui::TextField&, size_t, size_t, const std::string&) {
    return false;
  };
  EXPECT_FALSE(ui::Keyboard::backspace());
  EXPECT_EQ(field.text, "Caf");
  field.shouldChangeCharacters = nullptr;
  for (int i = 0; i < 4; ++i) ui::Keyboard::backspace();
  EXPECT_EQ(field.text, "");
  EXPECT_FALSE(ui::Keyboard::backspace());
  ASSERT_TRUE(field.resignFirstResponder());

  // A text view: return is a new line.
  auto viewRef = std::make_shared<ui::TextView>();
  ui::TextView& view = *viewRef;
  ASSERT_TRUE(view.becomeFirstResponder());
  EXPECT_TRUE(ui::Keyboard::type("a"));
  EXPECT_TRUE(ui::Keyboard::pressReturn());
  EXPECT_TRUE(ui::Keyboard::type("b"));
  EXPECT_EQ(view.text, "a\nb");
  ASSERT_TRUE(view.resignFirstResponder());
}

}  // namespace
