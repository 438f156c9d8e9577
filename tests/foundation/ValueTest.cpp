#include <plist/plist.h>

#include <cmath>
#include <limits>

#include "platform/foundation/JSON.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"
#include "tests/support/ZentrelTest.h"

namespace {
// Every kind of value, nested, with text outside ASCII in keys and strings.
Value sample() {
  return Value::Dictionary{
      {"bool", true},
      {"false", false},
      {"int", int64_t{-42}},
      {"max", std::numeric_limits<int64_t>::max()},
      {"min", std::numeric_limits<int64_t>::min()},
      {"real", 0.1},
      {"string", "Zürich <&> \"quoted\" 日本語 😀\ttab\nline"},
      {"empty", ""},
      {"data", Value::data(std::string_view("\x00\x01\xff binary", 10))},
      {"noData", Value::data(std::string_view())},
      {"date", Date(1772442000)},
      {"array", Value::Array{1, "two", 3.5, Value::Array{}, Value::Dictionary{}}},
      {"ключ", Value::Dictionary{{"nested", Value::Array{Value::Dictionary{{"deep", "ünïcödé"}}}}}},
  };
}

Value xmlRoundTrip(const Value& v) {
  Error error;
  std::string xml = PropertyList::writeXML(v, &error);
  EXPECT_FALSE(xml.empty()) << error.failureReason;
  Value back;
  EXPECT_TRUE(PropertyList::readXML(xml, &back, &error)) << error.failureReason << "\n" << xml;
  return back;
}
}  // namespace

class ValueTest : public ZentrelTest {};

TEST_F(ValueTest, AccessorsConvertNumbersOnlyAndCopiesShareStorage) {
  Value v = sample();
  EXPECT_EQ(v["int"].asInteger(), -42);
  EXPECT_EQ(v["real"].asInteger(), 0);
  EXPECT_EQ(Value(-2.9).asInteger(), -2);  // toward zero
  EXPECT_EQ(Value(1e300).asInteger(), std::numeric_limits<int64_t>::max());
  EXPECT_TRUE(v["bool"].asBool());
  EXPECT_TRUE(Value(3).asBool());
  EXPECT_EQ(v["int"].asString("fallback"), "fallback");  // numbers are not strings
  EXPECT_EQ(Value("12").asInteger(7), 7);                // nor strings numbers
  EXPECT_EQ(v["missing"], Value());
  EXPECT_TRUE(v["array"][9].isNull());
  EXPECT_TRUE(v["string"].asArray().empty());
  EXPECT_EQ(v["data"].size(), 10u);

  // Equality is exact in type, deep in content.
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_NE(Value(1), Value(true));
  EXPECT_EQ(Value(sample()), sample());
  Value copy = v;
  EXPECT_EQ(&copy.asDictionary(), &v.asDictionary());
  EXPECT_TRUE(sample().isPropertyList());
  EXPECT_FALSE(Value(Value::Array{1, Value()}).isPropertyList());
}

TEST_F(ValueTest, XmlRoundTripKeepsEveryType) {
  EXPECT_EQ(xmlRoundTrip(sample()), sample());
  // Scalars at the top, dates before the reference date and beyond 32-bit seconds on both sides.
  const Value cases[] = {Value(0),
                         Value(-1.5e-300),
                         Value("x"),
                         Value(Date(0)),
                         Value(Date(631152000)),    // 1990
                         Value(Date(32503680000)),  // 3000-01-01
                         Value(Date(-2208988800)),  // 1900-01-01
                         Value(Date::distantFuture()),
                         Value(Date::distantPast()),
                         Value(Value::Array{})};
  for (const auto& c : cases) EXPECT_EQ(xmlRoundTrip(c), c) << c;
  // The XML form keeps whole seconds.
  EXPECT_EQ(xmlRoundTrip(Date(1772442000.75)), Value(Date(1772442000)));
  EXPECT_EQ(xmlRoundTrip(Date(-0.5)), Value(Date(-1)));
}

TEST_F(ValueTest, XmlRefusesNullAndMalformedInput) {
  Error error;
  EXPECT_EQ(PropertyList::writeXML(Value::Dictionary{{"a", Value()}}, &error), "");
  EXPECT_EQ(error.code, PropertyList::kWriteInvalidError);

  Value out = "untouched";
  for (std::string_view bad : {"", "garbage", "<?xml version=\"1.0\"?><plist><dict><key>a</key>",
                               "<plist version=\"1.0\"><integer>1</integer"}) {
    error = {};
    EXPECT_FALSE(PropertyList::readXML(bad, &out, &error)) << bad;
    EXPECT_EQ(error.code, PropertyList::kReadCorruptError);
  }
  EXPECT_EQ(out, Value("untouched"));
}

TEST_F(ValueTest, ReadsBinaryPropertyLists) {
  std::string xml = PropertyList::writeXML(sample());
  plist_t node = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
  ASSERT_NE(node, nullptr);
  char* bin = nullptr;
  uint32_t length = 0;
  plist_to_bin(node, &bin, &length);
  plist_free(node);
  std::string binary(bin, length);
  plist_to_bin_free(bin);

  Value back;
  ASSERT_TRUE(PropertyList::readXML(binary, &back));
  EXPECT_EQ(back, sample());
}

TEST_F(ValueTest, JsonRoundTripTurnsDatesAndDataIntoStrings) {
  Value back;
  ASSERT_TRUE(JSON::readJSON(JSON::writeJSON(sample()), &back));
  auto expected = sample().asDictionary();
  expected["date"] = "2026-03-02T09:00:00Z";
  expected["data"] = "AAH/IGJpbmFyeQ==";
  expected["noData"] = "";
  EXPECT_EQ(back, Value(expected));
  // Pretty output parses to the same value.
  ASSERT_TRUE(JSON::readJSON(JSON::writeJSON(sample(), 2), &back));
  EXPECT_EQ(back, Value(expected));

  EXPECT_EQ(JSON::writeJSON(Value::Array{Value(), Date(1772442000.25), std::nan(""), 1.5}),
            R"([null,"2026-03-02T09:00:00.250Z",null,1.5])");
  EXPECT_EQ(JSON::writeJSON(Value::Dictionary{{"b", 1}, {"a", 2}}), R"({"a":2,"b":1})");
}

TEST_F(ValueTest, JsonReadsNumbersByKindAndRefusesBadText) {
  Value v;
  ASSERT_TRUE(JSON::readJSON(R"({"i":-3,"u":18446744073709551615,"r":2.0,"n":null,"t":true})", &v));
  EXPECT_EQ(v["i"], Value(-3));
  EXPECT_TRUE(v["u"].isReal());
  EXPECT_EQ(v["r"], Value(2.0));
  EXPECT_TRUE(v.contains("n") && v["n"].isNull());
  EXPECT_EQ(v["t"], Value(true));

  Error error;
  Value out = 1;
  EXPECT_FALSE(JSON::readJSON("{\"a\":", &out, &error));
  EXPECT_EQ(error.code, JSON::kReadCorruptError);
  EXPECT_FALSE(JSON::readJSON(std::string(2000, '[') + std::string(2000, ']'), &out, &error));
  EXPECT_EQ(out, Value(1));
}

TEST_F(ValueTest, Iso8601DatesBothWays) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {-1, "1969-12-31T23:59:59Z"},
      {kPinnedNow + 0.25, "2026-03-02T09:00:00.250Z"},
      {951782400, "2000-02-29T00:00:00Z"},
      {Date::distantPast().timeIntervalSince1970(), "0000-12-30T00:00:00Z"},  // proleptic Gregorian
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PropertyList::iso8601(Date(c.seconds)), c.text);
    Date parsed;
    ASSERT_TRUE(PropertyList::parseISO8601(c.text, &parsed)) << c.text;
    EXPECT_EQ(parsed.timeIntervalSince1970(), c.seconds) << c.text;
  }
  Date parsed;
  ASSERT_TRUE(PropertyList::parseISO8601("2026-03-02T11:00:00+02:00", &parsed));
  EXPECT_EQ(parsed.timeIntervalSince1970(), kPinnedNow);
  for (const char* bad : {"2026-03-02", "2026-13-02T00:00:00Z", "2026-03-02T09:00:00", "x"})
    EXPECT_FALSE(PropertyList::parseISO8601(bad, &parsed)) << bad;
}
