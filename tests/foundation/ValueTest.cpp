/*
 * Pins down how Value trees behave in memory and how they pass through the XML, binary and JSON
 * forms. The tests share one nested sample: each form is written, read back and compared by deep
 * equality, so a type or a byte lost on the way shows as a mismatch. Refusals are tested with an
 * output value filled beforehand, which must come back unchanged along with the right error code.
 * Binary lists come either from the plist library or from small builders that lay out the bytes by
 * hand, so that broken object graphs can be made too.
 */
#include <plist/plist.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/JSON.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"
#include "tests/support/ZentrelTest.h"

namespace {
// Every kind of value, nested, with text outside ASCII in keys and strings.
Value sample() {
  // The bytes of "data" need the explicit length 10: they begin with a NUL, at which a plain C
  // string would end. The two int64_t limits catch a detour through double, which cannot hold the
  // largest one exactly.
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

// The checks in here do not stop the test. After a failed write or read the caller still gets a
// Value, and its own comparison then fails as well.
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
  // Out of range clamps to the nearest limit, since a plain cast of 1e300 to int64_t would be
  // undefined.
  EXPECT_EQ(Value(1e300).asInteger(), std::numeric_limits<int64_t>::max());
  EXPECT_TRUE(v["bool"].asBool());
  EXPECT_TRUE(Value(3).asBool());
  EXPECT_EQ(v["int"].asString("fallback"), "fallback");  // numbers are not strings
  EXPECT_EQ(Value("12").asInteger(7), 7);                // nor strings numbers
  EXPECT_EQ(v["missing"], Value());
  // An index past the end reads as null, just as a missing key does, so lookups can be chained
  // without checks.
  EXPECT_TRUE(v["array"][9].isNull());
  EXPECT_TRUE(v["string"].asArray().empty());
  EXPECT_EQ(v["data"].size(), 10u);

  // Equality is exact in type, deep in content.
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_NE(Value(1), Value(true));
  EXPECT_EQ(Value(sample()), sample());
  Value copy = v;
  // Comparing addresses, not contents: both values must hand out the very same dictionary object.
  EXPECT_EQ(&copy.asDictionary(), &v.asDictionary());
  EXPECT_TRUE(sample().isPropertyList());
  // One null anywhere inside makes the whole tree unfit for a property list, which has no null.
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
  // Fractions go down, not toward zero: -0.5 becomes -1, where truncation would give 0.
  EXPECT_EQ(xmlRoundTrip(Date(-0.5)), Value(Date(-1)));
}

TEST_F(ValueTest, XmlRefusesNullAndMalformedInput) {
  Error error;
  EXPECT_EQ(PropertyList::writeXML(Value::Dictionary{{"a", Value()}}, &error), "");
  EXPECT_EQ(error.code, PropertyList::kWriteInvalidError);

  // Filled beforehand, so that a reader storing a partial result before it fails would be noticed.
  Value out = "untouched";
  for (std::string_view bad : {"", "garbage", "<?xml version=\"1.0\"?><plist><dict><key>a</key>",
                               "<plist version=\"1.0\"><integer>1</integer"}) {
    // Cleared on each round, or the code left by the previous input could satisfy the check below.
    error = {};
    EXPECT_FALSE(PropertyList::readXML(bad, &out, &error)) << bad;
    EXPECT_EQ(error.code, PropertyList::kReadCorruptError);
  }
  EXPECT_EQ(out, Value("untouched"));
}

TEST_F(ValueTest, ReadsBinaryPropertyLists) {
  // The library turns our XML into the binary form, so the reader is tested against bytes that
  // this code did not lay out itself.
  std::string xml = PropertyList::writeXML(sample());
  plist_t node = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
  ASSERT_NE(node, nullptr);
  char* bin = nullptr;
  uint32_t length = 0;
  plist_to_bin(node, &bin, &length);
  plist_free(node);
  // Copied by length, because binary lists contain NUL bytes, and before the library's buffer is
  // freed.
  std::string binary(bin, length);
  plist_to_bin_free(bin);

  Value back;
  // The same entry point takes both forms; the caller does not say which one it passes.
  ASSERT_TRUE(PropertyList::readXML(binary, &back));
  EXPECT_EQ(back, sample());
}

namespace {
// A binary property list of hand-made objects; object 0 is the top, references are two bytes.
std::string binaryPlist(const std::vector<std::string>& objects) {
  std::string out = "bplist00";
  // Each offset is noted before its object is appended, so the first is 8, right after the header.
  // For the objects A2 00 01 00 01 and 54 "same" the offsets are 8 and 13, and the table starts at
  // 18.
  std::vector<uint32_t> offsets;
  for (const auto& object : objects) {
    offsets.push_back(static_cast<uint32_t>(out.size()));
    out += object;
  }
  const uint64_t table = out.size();
  // Most significant byte first, as the format wants: put(13, 4) appends 00 00 00 0D.
  auto put = [&](uint64_t v, int width) {
    for (int k = width - 1; k >= 0; --k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
  };
  for (uint32_t offset : offsets) put(offset, 4);
  // From here on the 32-byte trailer: 6 + 1 + 1 + 8 + 8 + 8. The two single bytes give the widths
  // of an offset (4) and of a reference (2), and must match what put and container write.
  out += std::string(6, '\0');
  put(4, 1);
  put(2, 1);
  put(objects.size(), 8);
  put(0, 8);
  put(table, 8);
  return out;
}
// The low four bits of the marker hold the count, so this suits fewer than 15 entries. A
// dictionary lists its key references first, then its values, and counts pairs: 0xD0 with {1, 2}
// gives D1 00 01 00 02.
std::string container(unsigned marker, const std::vector<uint16_t>& refs) {
  std::string out(1, static_cast<char>(marker | (marker == 0xD0 ? refs.size() / 2 : refs.size())));
  for (uint16_t r : refs) out += {static_cast<char>(r >> 8), static_cast<char>(r & 0xFF)};
  return out;
}
// Same limit of fewer than 15 characters. The length comes from the view, so a NUL inside the text
// is kept.
std::string ascii(std::string_view text) {
  return std::string(1, static_cast<char>(0x50 | text.size())) + std::string(text);
}
}  // namespace

// Outside buffers are checked before the parser sees them: a NUL inside a string or key, deep
// nesting, self-containing or exploding object graphs are refused, never crash or hang.
TEST_F(ValueTest, RefusesHostileBuffersBeforeParsing) {
  using namespace std::literals;
  const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  auto nested = [&](int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) open += "<array>", close += "</array>";
    return head + open + close + "</plist>";
  };
  // Each level holds its next level twice: 2^40 elements once expanded.
  std::vector<std::string> doubling;
  // Object 0 refers twice to object 1, and so on up to object 39, which refers twice to the leaf,
  // object 40. The file stays tiny; only expanding it explodes.
  for (uint16_t i = 0; i < 40; ++i) doubling.push_back(container(0xA0, {uint16_t(i + 1), uint16_t(i + 1)}));
  doubling.push_back(ascii("leaf"));
  std::vector<std::string> deepBinary;
  // A plain chain without sharing, so depth alone must be the reason for refusal. Its indexes
  // reach 600, which would not fit one-byte references.
  for (uint16_t i = 0; i < 600; ++i) deepBinary.push_back(container(0xA0, {uint16_t(i + 1)}));
  deepBinary.push_back(ascii("leaf"));

  // The sv literals and explicit lengths carry the NUL into the bytes; through a char pointer the
  // text would end there and the case would test something else.
  const std::pair<const char*, std::string> cases[] = {
      {"NUL in a string", head + std::string("<dict><key>name</key><string>a\0b</string></dict></plist>"sv)},
      {"NUL in a key", head + std::string("<dict><key>a\0b</key><string>x</string></dict></plist>"sv)},
      {"NUL as a reference", head + "<dict><key>k</key><string>a&#0;b</string></dict></plist>"},
      {"NUL as a hex reference", head + "<dict><key>a&#x000;</key><true/></dict></plist>"},
      {"200,000 levels", nested(200000)},
      {"binary NUL in a string", binaryPlist({container(0xA0, {1}), ascii(std::string("a\0b", 3))})},
      {"binary NUL in a UTF-16 key",
       binaryPlist({container(0xD0, {1, 2}), std::string("\x62\x00\x61\x00\x00", 5), ascii("v")})},
      {"binary array holding itself", binaryPlist({container(0xA0, {0})})},
      {"binary reference past the end", binaryPlist({container(0xA0, {7})})},
      {"binary 600 levels", binaryPlist(deepBinary)},
      {"binary shared references", binaryPlist(doubling)},
  };
  for (const auto& [name, bytes] : cases) {
    Value out = "untouched";
    Error error;
    EXPECT_FALSE(PropertyList::readXML(bytes, &out, &error)) << name;
    EXPECT_EQ(error.code, PropertyList::kReadCorruptError) << name;
    EXPECT_EQ(out, Value("untouched")) << name;
  }

  // What stays readable: moderate nesting, binary lists with shared objects, NUL inside data.
  Value out;
  EXPECT_TRUE(PropertyList::readXML(nested(100), &out));
  ASSERT_TRUE(PropertyList::readXML(
      binaryPlist({container(0xA0, {1, 1}), ascii("same")}), &out));
  // Object 1 is referred to twice and comes out as two elements, so sharing as such is no ground
  // for refusal.
  EXPECT_EQ(out, Value(Value::Array{"same", "same"}));
  ASSERT_TRUE(PropertyList::readXML(head + "<data>AGEA</data></plist>", &out));
  // AGEA decodes to 00 61 00. The ban on NUL concerns text, not data.
  EXPECT_EQ(out, Value::data(std::string_view("\0a\0", 3)));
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

  // JSON can hold null, unlike the XML form. NaN has no JSON number and becomes null too, and a
  // date shows milliseconds when it has a fraction.
  EXPECT_EQ(JSON::writeJSON(Value::Array{Value(), Date(1772442000.25), std::nan(""), 1.5}),
            R"([null,"2026-03-02T09:00:00.250Z",null,1.5])");
  // Keys come out sorted whatever the order given, so equal values give equal text.
  EXPECT_EQ(JSON::writeJSON(Value::Dictionary{{"b", 1}, {"a", 2}}), R"({"a":2,"b":1})");
}

TEST_F(ValueTest, JsonReadsNumbersByKindAndRefusesBadText) {
  Value v;
  // The value of "u" is 2^64 - 1, beyond int64_t, so it is read as a real. "r" stays real although
  // it is whole.
  ASSERT_TRUE(JSON::readJSON(R"({"i":-3,"u":18446744073709551615,"r":2.0,"n":null,"t":true})", &v));
  EXPECT_EQ(v["i"], Value(-3));
  EXPECT_TRUE(v["u"].isReal());
  EXPECT_EQ(v["r"], Value(2.0));
  // A missing key reads as null too, so contains is needed to prove that the entry exists.
  EXPECT_TRUE(v.contains("n") && v["n"].isNull());
  EXPECT_EQ(v["t"], Value(true));

  Error error;
  Value out = 1;
  EXPECT_FALSE(JSON::readJSON("{\"a\":", &out, &error));
  EXPECT_EQ(error.code, JSON::kReadCorruptError);
  // The brackets balance, so this is valid JSON, refused for its depth alone.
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
    // Exact comparison of doubles works here because the one fraction used, 0.25, has an exact
    // binary form.
    EXPECT_EQ(parsed.timeIntervalSince1970(), c.seconds) << c.text;
  }
  Date parsed;
  // 11:00 at two hours ahead of UTC is 09:00 UTC, the pinned time.
  ASSERT_TRUE(PropertyList::parseISO8601("2026-03-02T11:00:00+02:00", &parsed));
  EXPECT_EQ(parsed.timeIntervalSince1970(), kPinnedNow);
  // In turn: no time of day, month 13, no zone, no date at all.
  for (const char* bad : {"2026-03-02", "2026-13-02T00:00:00Z", "2026-03-02T09:00:00", "x"})
    EXPECT_FALSE(PropertyList::parseISO8601(bad, &parsed)) << bad;
}
