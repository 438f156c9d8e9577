/*
 * Converts Value trees to XML property lists and reads XML or binary ones back, with libplist
 * doing the parsing and printing. Writing runs toNode over the Value, then has the library print
 * the node tree. Reading passes the raw bytes through inputProblem first, which looks for shapes
 * that must not reach the library; after that the buffer is parsed and fromNode copies the nodes
 * into Values. Dates use 32-bit seconds where these suffice and ISO 8601 text beyond that, so both
 * directions lean on the same calendar helpers. No state is kept between calls.
 */
#include "platform/foundation/PropertyList.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {
// Property-list dates count from 2001-01-01T00:00:00Z.
constexpr int64_t kReferenceDate = 978307200;

// Lets a Node free a whole tree through its root, so an early return also drops the children
// already attached to a half-built container.
struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, PlistFree>;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so January and February belong to the year before and the leap day
  // falls last. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097
  // + 135080 - 719468 gives 0.
  y -= m <= 2;
  // The 399 makes the division round down for negative years: -1 gives era -1, not 0, which keeps
  // yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0, 31,
  // 61, 92 and so on.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, on the same March-based years. Day 0 gives doe 135080, yoe 369,
// doy 306 and mp 10, which is January, so the year goes up by one to 1970.
void civilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing by 365; otherwise the last days of an era would spill
  // into a year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

Error readError(const std::string& reason) {
  return Error::errorWithDomain(PropertyList::kErrorDomain, PropertyList::kReadCorruptError,
                                "The data couldn't be read because it isn't in the correct format.",
                                reason);
}

// Fractions of a second are dropped downwards, so half a second before 1970 becomes -1, not 0. The
// 32-bit path reaches from 1932 to 2069.
plist_t dateNode(Date date) {
  const double whole = std::floor(date.timeIntervalSince1970());
  const double since2001 = whole - static_cast<double>(kReferenceDate);
  if (since2001 >= std::numeric_limits<int32_t>::min() &&
      since2001 <= std::numeric_limits<int32_t>::max())
    return plist_new_date(static_cast<int32_t>(since2001), 0);
  // The library's date setter takes 32-bit seconds, but its reader keeps any date: let it read
  // ours.
  std::string xml =
      "<plist version=\"1.0\"><date>" + PropertyList::iso8601(Date(whole)) + "</date></plist>";
  plist_t node = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
  return node;
}

bool readDate(plist_t node, Date* out) {
  int32_t sec = 0, usec = 0;
  plist_get_date_val(node, &sec, &usec);
  // Both extreme values are taken as out of range, so a date lying exactly on one of them also
  // goes through the text path.
  if (sec != std::numeric_limits<int32_t>::min() && sec != std::numeric_limits<int32_t>::max()) {
    *out = Date(static_cast<double>(kReferenceDate) + sec + usec / 1e6);
    return true;
  }
  // Beyond what the 32-bit getter answers: read the date back from its own text form.
  Node copy(plist_copy(node));
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(copy.get(), &xml, &length);
  if (!xml) return false;
  std::string text(xml, length);
  plist_to_xml_free(xml);
  // The printed document wraps the date in other markup, so just the text between the tags is
  // parsed.
  auto open = text.find("<date>"), close = text.find("</date>");
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  return PropertyList::parseISO8601(std::string_view(text).substr(open + 6, close - open - 6), out);
}

// Null makes the whole write fail: a property list has no way to say it.
plist_t toNode(const Value& value, std::string* problem) {
  // The caller owns the returned node until a container takes it. A null return climbs through the
  // recursion, and each Node on the way frees what it had built.
  switch (value.type()) {
    case Value::Type::Null:
      *problem = "a null value has no property-list form";
      return nullptr;
    case Value::Type::Bool:
      return plist_new_bool(value.asBool() ? 1 : 0);
    case Value::Type::Integer:
      // A negative integer passes as its 64-bit pattern, -1 as 2^64 - 1; the cast in fromNode
      // turns that pattern back into -1.
      return plist_new_uint(static_cast<uint64_t>(value.asInteger()));
    case Value::Type::Real:
      return plist_new_real(value.asReal());
    case Value::Type::String:
      return plist_new_string(value.asString().c_str());
    case Value::Type::Data: {
      const auto& bytes = value.asData();
      return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case Value::Type::Date:
      return dateNode(value.asDate());
    case Value::Type::Array: {
      Node array(plist_new_array());
      for (const auto& item : value.asArray()) {
        plist_t child = toNode(item, problem);
        if (!child) return nullptr;
        // The array takes over `child`, so it must not be freed separately.
        plist_array_append_item(array.get(), child);
      }
      return array.release();
    }
    case Value::Type::Dictionary: {
      Node dict(plist_new_dict());
      for (const auto& [key, item] : value.asDictionary()) {
        plist_t child = toNode(item, problem);
        if (!child) return nullptr;
        plist_dict_set_item(dict.get(), key.c_str(), child);
      }
      return dict.release();
    }
  }
  return nullptr;
}

// Deeper nesting than any of our documents is refused rather than recursed into.
constexpr int kMaxDepth = 512;
// More elements than this are refused before parsing (each costs memory twice: library node and
// Value); the largest documents we read (legacy backups) hold a few hundred thousand.
constexpr uint64_t kMaxElements = 8'000'000;

// The property-list library recurses once per nesting level while parsing, copies shared objects
// of a binary list once per reference, and aborts on a string or key that holds a NUL character.
// So a buffer from outside is scanned first, without recursion, and refused when it nests too
// deeply, expands to too many elements, or would hand the library a NUL inside a string.

bool startsWith(std::string_view text, size_t at, std::string_view prefix) {
  // `at` must not exceed the text's size, or the subtraction wraps round.
  return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// XML: element depth and count by tags, NUL as a raw byte or a character reference.
std::string xmlProblem(std::string_view d) {
  if (d.find('\0') != std::string_view::npos) return "a NUL character";
  int depth = 0;
  uint64_t elements = 0;
  // Without a closing mark the scan jumps to the end of the buffer and the loop stops; judging the
  // malformed text is then left to the library.
  auto skipPast = [&](size_t from, std::string_view end) {
    const size_t at = d.find(end, from);
    return at == std::string_view::npos ? d.size() : at + end.size();
  };
  for (size_t i = 0; i < d.size();) {
    const char c = d[i];
    if (c == '&') {
      if (startsWith(d, i, "&#")) {
        size_t j = i + 2;
        const bool hex = j < d.size() && (d[j] == 'x' || d[j] == 'X');
        if (hex) ++j;
        uint64_t value = 0;
        bool digits = false;
        for (; j < d.size(); ++j) {
          const char h = d[j];
          int v = -1;
          if (h >= '0' && h <= '9') v = h - '0';
          else if (hex && h >= 'a' && h <= 'f') v = h - 'a' + 10;
          else if (hex && h >= 'A' && h <= 'F') v = h - 'A' + 10;
          if (v < 0) break;
          digits = true;
          // Capped at 2^40 so that a long run of digits cannot wrap round: 18446744073709551616 is
          // 2^64 and would otherwise count as 0.
          value = std::min<uint64_t>(value * (hex ? 16 : 10) + static_cast<uint64_t>(v),
                                     uint64_t{1} << 40);
        }
        // `digits` tells "&#0;" from "&#;", which names no character.
        if (digits && value == 0) return "a NUL character";
      }
      ++i;
      continue;
    }
    if (c != '<') {
      ++i;
      continue;
    }
    // What looks like a tag inside a comment or CDATA section is not one, so these are skipped
    // whole. They are tested before "<!", which they also begin with.
    if (startsWith(d, i, "<!--")) {
      i = skipPast(i + 4, "-->");
    } else if (startsWith(d, i, "<![CDATA[")) {
      i = skipPast(i + 9, "]]>");
    } else if (startsWith(d, i, "<?")) {
      i = skipPast(i + 2, "?>");
    } else if (startsWith(d, i, "<!")) {
      // A declaration, with an internal subset in brackets when present.
      int brackets = 0;
      // A '>' inside the brackets closes an inner declaration, not this one.
      for (++i; i < d.size(); ++i) {
        if (d[i] == '[') ++brackets;
        else if (d[i] == ']') --brackets;
        else if (d[i] == '>' && brackets <= 0) break;
      }
      ++i;
    } else if (startsWith(d, i, "</")) {
      --depth;
      i = skipPast(i + 2, ">");
    } else {
      // A '>' inside a quoted attribute value does not end the tag, so each quote is followed to
      // its match.
      char quote = 0;
      size_t j = i + 1;
      for (; j < d.size(); ++j) {
        if (quote) {
          if (d[j] == quote) quote = 0;
        } else if (d[j] == '"' || d[j] == '\'') {
          quote = d[j];
        } else if (d[j] == '>') {
          break;
        }
      }
      // An element such as <dict/> has no closing tag to lower `depth` again, so it is counted but
      // does not raise it.
      const bool empty = j < d.size() && d[j - 1] == '/';
      // The enclosing plist element takes a level of its own, hence the 1 added to kMaxDepth.
      if (!empty && ++depth > kMaxDepth + 1) return "nested too deeply";
      if (++elements > kMaxElements) return "too many elements";
      i = j + 1;
    }
  }
  return "";
}

// `width` may be at most 8, which fills the result, and the caller must have checked that the
// bytes lie inside `d`. The bytes 01 00 give 256.
uint64_t bigEndian(std::string_view d, size_t at, size_t width) {
  uint64_t v = 0;
  for (size_t k = 0; k < width; ++k) v = (v << 8) | static_cast<unsigned char>(d[at + k]);
  return v;
}

// Binary: the object graph from the top object, walked with an explicit stack; a cycle, a bad
// offset or reference, too deep a path or too large an expansion is refused.
std::string binaryProblem(std::string_view d) {
  // The trailer is the last 32 bytes: byte 6 is the width of an offset table entry, byte 7 the
  // width of a reference, then come three 8-byte numbers, the object count, the top object and the
  // start of the offset table.
  constexpr size_t kHeader = 8, kTrailer = 32;
  if (d.size() < kHeader + kTrailer + 1) return "a truncated binary property list";
  const size_t trailer = d.size() - kTrailer;
  const size_t offsetSize = static_cast<unsigned char>(d[trailer + 6]);
  const size_t refSize = static_cast<unsigned char>(d[trailer + 7]);
  const uint64_t count = bigEndian(d, trailer + 8, 8);
  const uint64_t top = bigEndian(d, trailer + 16, 8);
  const uint64_t table = bigEndian(d, trailer + 24, 8);
  // Dividing avoids the overflow that count * offsetSize could have. Once this test passes, each
  // index below `count` has a whole table entry, and the vectors sized by `count` have fewer
  // entries than the input has bytes.
  if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || count == 0 ||
      top >= count || table < kHeader || table > trailer || count > (trailer - table) / offsetSize)
    return "a damaged binary property list";
  auto offsetOf = [&](uint64_t object, size_t* out) {
    const uint64_t at = bigEndian(d, table + object * offsetSize, offsetSize);
    // Objects lie between the header and the table, so an accepted offset has at least its marker
    // byte before the table.
    if (at < kHeader || at >= table) return false;
    *out = static_cast<size_t>(at);
    return true;
  };
  // Reads an object's length: the low nibble, or a following integer object when it is 0xF.
  auto lengthAt = [&](size_t at, uint64_t* length, size_t* body) {
    // An array of 20 items starts AF 10 14: the nibble F sends us to the next object, 10 marks a
    // one-byte integer and 14 is 20, so `body` ends three bytes past `at`.
    const unsigned info = static_cast<unsigned char>(d[at]) & 0xF;
    *body = at + 1;
    if (info != 0xF) {
      *length = info;
      return true;
    }
    if (*body >= table) return false;
    const unsigned marker = static_cast<unsigned char>(d[*body]);
    if ((marker >> 4) != 0x1 || (marker & 0xF) > 3) return false;
    const size_t width = size_t{1} << (marker & 0xF);
    if (*body + 1 + width > table) return false;
    *length = bigEndian(d, *body + 1, width);
    *body += 1 + width;
    return true;
  };

  // Per object: 0 not seen, 1 on the current path, 2 done (height and expansion known).
  std::vector<uint8_t> state(static_cast<size_t>(count), 0);
  std::vector<uint32_t> height(static_cast<size_t>(count), 0);
  std::vector<uint64_t> expansion(static_cast<size_t>(count), 0);
  // An open container on the path from the top object. A dictionary has a key and a value
  // reference per entry, so its `total` is twice its length.
  struct Frame {
    uint64_t object;
    size_t refs;     // where the references start
    uint64_t total;  // how many references
    uint64_t next;   // the next one to visit
  };
  std::vector<Frame> stack;
  // Handles an object when it is first met. Strings are checked for NUL, and whatever is not a
  // container is done at once with height 0 and expansion 1. A container is pushed and stays in
  // state 1 until its references have been visited. False means `problem` is set.
  auto enter = [&](uint64_t object, std::string* problem) {
    size_t at = 0;
    if (!offsetOf(object, &at)) return *problem = "a damaged binary property list", false;
    const unsigned type = static_cast<unsigned char>(d[at]) >> 4;
    uint64_t length = 0;
    size_t body = 0;
    switch (type) {
      case 0x5:
      case 0x6:
      case 0x7: {
        if (!lengthAt(at, &length, &body)) return *problem = "a damaged binary property list", false;
        // Type 6 strings hold two-byte units. `length` alone is tested first below, because a
        // doubled length that wrapped round could pass the second test.
        const uint64_t bytes = type == 0x6 ? length * 2 : length;
        if (length > table || bytes > table - body)
          return *problem = "a damaged binary property list", false;
        for (uint64_t k = 0; k < length; ++k) {
          // In two-byte text just a unit with both bytes zero is a NUL; a single zero byte is
          // ordinary, as in 00 41 for "A".
          const bool nul = type == 0x6 ? d[body + 2 * k] == '\0' && d[body + 2 * k + 1] == '\0'
                                       : d[body + k] == '\0';
          if (nul) return *problem = "a NUL character", false;
        }
        break;
      }
      case 0xA:
      case 0xC:
      case 0xD: {
        if (!lengthAt(at, &length, &body)) return *problem = "a damaged binary property list", false;
        const uint64_t refs = type == 0xD ? length * 2 : length;
        if (length > table || refs > (table - body) / refSize)
          return *problem = "a damaged binary property list", false;
        state[object] = 1;
        stack.push_back({object, body, refs, 0});
        // One more than kMaxDepth, because fromNode counts the root as depth 0.
        if (stack.size() > static_cast<size_t>(kMaxDepth) + 1)
          return *problem = "nested too deeply", false;
        return true;
      }
      default:
        break;
    }
    state[object] = 2;
    height[object] = 0;
    expansion[object] = 1;
    return true;
  };

  // Each reference takes at least a byte, so a tree without shared containers expands to fewer
  // elements than twice its bytes; more than that is a graph built to blow up.
  const uint64_t maxElements = std::min<uint64_t>(kMaxElements, 2 * uint64_t{d.size()} + 1024);
  std::string problem;
  if (!enter(top, &problem)) return problem;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    // The children are done, so this object's numbers follow from theirs. A shared object is
    // walked once yet counted for each reference: 30 nested arrays, each referring twice to the
    // next and the last twice to a number, would expand to over two billion elements.
    if (frame.next == frame.total) {
      uint32_t h = 0;
      uint64_t e = 1;
      for (uint64_t k = 0; k < frame.total; ++k) {
        // No range check is needed here: each of these references was compared with `count` when
        // it was visited.
        const uint64_t child = bigEndian(d, frame.refs + k * refSize, refSize);
        h = std::max(h, height[child] + 1);
        // Held at one above the limit, which is enough to refuse the list and keeps the sum from
        // overflowing.
        e = std::min(e + expansion[child], maxElements + 1);
      }
      // The stack's size does not show depth that runs through a shared object already done, since
      // that object is not entered again; the heights do.
      if (h > static_cast<uint32_t>(kMaxDepth)) return "nested too deeply";
      if (e > maxElements) return "too many elements";
      state[frame.object] = 2;
      height[frame.object] = h;
      expansion[frame.object] = e;
      stack.pop_back();
      continue;
    }
    const uint64_t child = bigEndian(d, frame.refs + frame.next * refSize, refSize);
    // Must come before enter, whose push_back may move the frames and leave `frame` dangling.
    ++frame.next;
    if (child >= count) return "a damaged binary property list";
    // State 1 means the child is still open further up the stack, so following it would go round
    // forever.
    if (state[child] == 1) return "an object that contains itself";
    if (state[child] == 2) continue;
    if (!enter(child, &problem)) return problem;
  }
  return "";
}

// Why the buffer must not reach the library, or "".
std::string inputProblem(std::string_view data) {
  if (data.size() > PropertyList::kMaxInputSize) return "too large";
  if (startsWith(data, 0, "bplist00")) return binaryProblem(data);
  return xmlProblem(data);
}

// Copies a node and its children into `out`, with `depth` 0 at the root. On failure `problem` is
// set and `out` stays as it was, since containers are built in locals and moved out last.
bool fromNode(plist_t node, Value* out, std::string* problem, int depth) {
  if (depth > kMaxDepth) {
    *problem = "nested too deeply";
    return false;
  }
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      *out = Value(b != 0);
      return true;
    }
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      *out = Value(static_cast<int64_t>(u));
      return true;
    }
    // A UID becomes a plain integer, so writing the value again gives an integer and not a UID.
    case PLIST_UID: {
      uint64_t u = 0;
      plist_get_uid_val(node, &u);
      *out = Value(static_cast<int64_t>(u));
      return true;
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      *out = Value(d);
      return true;
    }
    case PLIST_STRING: {
      uint64_t length = 0;
      const char* s = plist_get_string_ptr(node, &length);
      const std::string_view text(s ? s : "", s ? length : 0);
      if (text.find('\0') != std::string_view::npos) {
        *problem = "a NUL character";
        return false;
      }
      *out = Value(std::string(text));
      return true;
    }
    case PLIST_DATA: {
      char* bytes = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &bytes, &length);
      *out = Value::data(std::string_view(bytes ? bytes : "", bytes ? length : 0));
      // The getter hands over an allocated copy, which is ours to free once the Value is made.
      std::free(bytes);
      return true;
    }
    case PLIST_DATE: {
      Date date;
      if (!readDate(node, &date)) {
        *problem = "a date cannot be read";
        return false;
      }
      *out = Value(date);
      return true;
    }
    case PLIST_ARRAY: {
      Value::Array array;
      const uint32_t count = plist_array_get_size(node);
      array.reserve(count);
      for (uint32_t i = 0; i < count; ++i) {
        Value item;
        if (!fromNode(plist_array_get_item(node, i), &item, problem, depth + 1)) return false;
        array.push_back(std::move(item));
      }
      *out = Value(std::move(array));
      return true;
    }
    case PLIST_DICT: {
      Value::Dictionary dict;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      for (;;) {
        char* key = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(node, it, &key, &child);
        // A null child marks the end of the dictionary. Keys and the iterator are ours to free,
        // also when a child fails.
        if (!child) {
          std::free(key);
          break;
        }
        Value item;
        bool ok = fromNode(child, &item, problem, depth + 1);
        if (ok) dict[key ? key : ""] = std::move(item);
        std::free(key);
        if (!ok) {
          std::free(it);
          return false;
        }
      }
      std::free(it);
      *out = Value(std::move(dict));
      return true;
    }
    default:
      *problem = "an element of an unknown kind";
      return false;
  }
}
}  // namespace

// Returns "" on failure, with the cause in `error`. Either step can fail: building the nodes, for
// which `problem` names the cause when toNode gives one, or printing them.
std::string PropertyList::writeXML(const Value& value, Error* error) {
  std::string problem;
  Node root(toNode(value, &problem));
  if (!root) {
    setError(error,
             Error::errorWithDomain(kErrorDomain, kWriteInvalidError,
                                    "The data couldn't be written: " + problem + ".", problem));
    return "";
  }
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(root.get(), &xml, &length);
  if (!xml) {
    setError(error, Error::errorWithDomain(kErrorDomain, kWriteInvalidError,
                                           "The data couldn't be written.", ""));
    return "";
  }
  // Copied before the library's buffer goes back through the library's own free function.
  std::string text(xml, length);
  plist_to_xml_free(xml);
  return text;
}

// Takes binary lists as well as XML. The scan has to pass before plist_from_memory sees the bytes.
// `out` is assigned last, so a failed read leaves it unchanged; with a null `out` the data is just
// checked.
bool PropertyList::readXML(std::string_view data, Value* out, Error* error) {
  if (data.empty()) return setError(error, readError("empty data"));
  if (std::string problem = inputProblem(data); !problem.empty())
    return setError(error, readError(problem));
  plist_t parsed = nullptr;
  plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &parsed);
  if (!parsed) return setError(error, readError("not a property list"));
  Node root(parsed);
  Value value;
  std::string problem;
  if (!fromNode(root.get(), &value, &problem, 0)) return setError(error, readError(problem));
  if (out) *out = std::move(value);
  return true;
}

std::string PropertyList::iso8601(Date date) {
  const double t = date.timeIntervalSince1970();
  // Rounding down keeps the fraction from being negative before 1970: -0.25 becomes second -1 plus
  // 750 ms, written 1969-12-31T23:59:59.750Z.
  double whole = std::floor(t);
  int millis = static_cast<int>(std::lround((t - whole) * 1000));
  // 1.9996 rounds to 1000 ms, which three digits cannot hold, so it carries over to second 2.
  if (millis == 1000) {
    whole += 1;
    millis = 0;
  }
  const auto secs = static_cast<int64_t>(whole);
  int64_t days = secs / 86400, rem = secs % 86400;
  // Division truncates towards zero, so second -1 gives day 0 and remainder -1; this turns them
  // into day -1 and second 86399.
  if (rem < 0) {
    rem += 86400;
    days -= 1;
  }
  int64_t y;
  unsigned m, d;
  civilFromDays(days, &y, &m, &d);
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d",
                        static_cast<long long>(y), m, d, static_cast<int>(rem / 3600),
                        static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60));
  std::string out(buf, n);
  if (millis) {
    std::snprintf(buf, sizeof buf, ".%03d", millis);
    out += buf;
  }
  return out + "Z";
}

bool PropertyList::parseISO8601(std::string_view text, Date* out) {
  size_t pos = 0;
  // Reads exactly `digits` digits and, like `expect`, moves `pos` just on success.
  auto number = [&](size_t digits, int64_t* value) {
    if (pos + digits > text.size()) return false;
    int64_t v = 0;
    for (size_t i = 0; i < digits; ++i) {
      char c = text[pos + i];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    pos += digits;
    *value = v;
    return true;
  };
  auto expect = [&](char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
  };
  bool negativeYear = pos < text.size() && text[pos] == '-' && (++pos, true);
  // Four digits by the standard; the property-list library writes early years unpadded ("0-12-30").
  size_t yearDigits = 0;
  // Counting stops at six digits, so a longer year fails at the '-' expected next.
  while (pos + yearDigits < text.size() && yearDigits < 6 && text[pos + yearDigits] >= '0' &&
         text[pos + yearDigits] <= '9')
    ++yearDigits;
  int64_t y, mo, d, h, mi, s;
  if (yearDigits == 0 || !number(yearDigits, &y) || !expect('-') || !number(2, &mo) ||
      !expect('-') || !number(2, &d) || !expect('T') || !number(2, &h) || !expect(':') ||
      !number(2, &mi) || !expect(':') || !number(2, &s))
    return false;
  if (negativeYear) y = -y;
  // Second 60 is let through for leap seconds and counts as the first second of the next minute.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return false;
  double fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    double scale = 0.1;
    size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      fraction += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    // A decimal point needs at least one digit after it.
    if (pos == start) return false;
  }
  int64_t offset = 0;
  // The zone is required: a time with neither Z nor an offset is refused.
  if (expect('Z')) {
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    const int64_t sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int64_t oh, om;
    if (!number(2, &oh) || !expect(':') || !number(2, &om)) return false;
    offset = sign * (oh * 3600 + om * 60);
  } else {
    return false;
  }
  if (pos != text.size()) return false;
  // The offset says how far local time is ahead of UTC, so it is subtracted: 12:00:00+02:00 has
  // offset 7200 and gives 10:00:00Z.
  const int64_t secs =
      daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 +
      mi * 60 + s - offset;
  if (out) *out = Date(static_cast<double>(secs) + fraction);
  return true;
}
