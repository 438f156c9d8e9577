/*
 * Turns intervals and duration nodes into a finished report, either as CSV text or by filling a
 * mustache template for XML or HTML. An export of statistics first picks the node list that suits
 * the format, then joins the path that interval exports take. Both formats share the name lookups
 * and percent formatting, but each computes its own total and guards its own text: CSV through
 * field quoting, templates through the renderer's escape function. CSV bytes pass through a
 * temporary file before they are returned. A failed export logs the cause and gives no value.
 */
#include "Classes/Service/ReportService.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <kainjow/mustache.hpp>
#include <sstream>
#include <unordered_set>

#include "Classes/Model/LogCategory.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/LogsStatistics.h"
#include "Classes/Service/UserService.h"
#include "Classes/Service/ZNRTree.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/SharedInstances.h"

namespace mustache = kainjow::mustache;

namespace {
// Can be null, so each caller supplies its own default.
Ref<User> settings() { return UserService::sharedInstance().user(); }

std::string joined(std::vector<std::string> names) {
  // The names are sorted, not the GUIDs they came from, so the label follows the alphabet: "Work"
  // and "Eat" give "Eat+Work".
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += '+';
    out += n;
  }
  return out;
}

// The markup escapes, and no control characters that XML cannot carry even escaped.
std::string escapeMarkup(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // The test is on the unsigned byte, so the bytes of multi-byte UTF-8 characters, all 0x80 or
    // above, pass through unchanged.
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    if (c == 0x7F) continue;
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// Converts recursively into the renderer's own data type. Booleans become true or false sections,
// while integers are turned into text because the renderer holds no number type.
mustache::data toMustache(const Value& v) {
  if (v.isDictionary()) {
    mustache::data d{mustache::data::type::object};
    for (const auto& [key, value] : v.asDictionary()) d.set(key, toMustache(value));
    return d;
  }
  if (v.isArray()) {
    mustache::data list{mustache::data::type::list};
    for (const Value& item : v.asArray()) list.push_back(toMustache(item));
    return list;
  }
  if (v.isBool())
    return mustache::data{v.asBool() ? mustache::data::type::bool_true
                                     : mustache::data::type::bool_false};
  if (v.isInteger()) return mustache::data{std::to_string(v.asInteger())};
  return mustache::data{v.asString()};
}

// Returns false and leaves the output untouched if the file cannot be opened. An empty file is a
// success with an empty string.
bool readFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  *out = s.str();
  return true;
}

// Length in whole seconds, 0 without a range. A range whose end precedes its start gives a
// negative number.
int64_t seconds(const Ref<DateRange>& r) {
  return r ? r->toDateSeconds() - r->fromDateSeconds() : 0;
}
}  // namespace

ReportService& ReportService::sharedInstance() {
  static ReportService* instance = [] {
    auto* made = new ReportService();
    // The object itself lives as long as the process; a reset only drops the cached separator, so
    // the next export works it out again from the locale of that moment.
    SharedInstances::registerReset([made] { made->csvSeparator_.reset(); });
    return made;
  }();
  return *instance;
}

const std::string& ReportService::csvSeparator() {
  // Decimal numbers in the file use the locale's separator, so the field separator must differ.
  if (!csvSeparator_) {
    NumberFormatter formatter(NumberFormatterStyle::Decimal);
    formatter.setLocale(Locale::currentLocale());
    // A locale that writes 1.5 gets a comma between fields; one that writes 1,5 gets a semicolon.
    csvSeparator_ = formatter.decimalSeparator() == "." ? "," : ";";
  }
  return *csvSeparator_;
}

// --- Names --------------------------------------------------------------------------------------

std::string ReportService::nameForCategory(const std::string& guid) {
  Ref<LogCategory> type = CategoryService::sharedInstance().categoryByGUID(guid);
  // A type without a name reads as unknown here, whereas the full path below keeps an empty part
  // for it.
  if (!type || !type->name) return L("Unknown");
  return *type->name;
}

std::string ReportService::fullNameForCategory(const std::string& guid) {
  CategoryService& types = CategoryService::sharedInstance();
  Ref<LogCategory> type = types.categoryByGUID(guid);
  if (!type) return L("Unknown");
  std::string path = type->name.value_or("");
  // Starts with the type itself, so a type that is its own parent ends the walk at once. If A has
  // parent B and B has parent A, the path of A is "B/A".
  std::unordered_set<std::string> visited{guid};
  // Stored parents come from sync: stop at one that is missing or already on the path.
  while (type->parentGuid && visited.insert(*type->parentGuid).second) {
    Ref<LogCategory> parent = types.categoryByGUID(*type->parentGuid);
    if (!parent) break;
    // Each ancestor goes in front, so the path reads from the root down to the type.
    path = parent->name.value_or("") + "/" + path;
    type = parent;
  }
  return path;
}

// Uses full paths, which tell apart types of the same name under different parents. The CSV
// statistics rows use this form.
std::string ReportService::nameForCategories(const std::set<std::string>& guids) {
  std::vector<std::string> names;
  for (const std::string& g : guids) names.push_back(fullNameForCategory(g));
  return joined(std::move(names));
}

// The short form, without parents, used by the templates, where the padding of each row shows its
// depth.
std::string ReportService::shortNameForCategories(const std::set<std::string>& guids) {
  std::vector<std::string> names;
  for (const std::string& g : guids) names.push_back(nameForCategory(g));
  return joined(std::move(names));
}

// --- Formatting ---------------------------------------------------------------------------------

std::string ReportService::csvFormatDuration(int64_t seconds) {
  Ref<User> user = settings();
  // Without a user the format is 0.
  return FormatterService::csvFormatDuration(seconds, user ? user->csvDurationFormat : 0);
}

std::string ReportService::formatPercent(float fraction) {
  // Scales to percent and adds no sign: 0.25 is formatted as 25.
  return FormatterService::decimalFormatter().stringFromNumber(static_cast<double>(fraction) * 100);
}

std::string ReportService::formatDate(Date date) {
  return FormatterService::sharedInstance().formatDateTime(date);
}

Value ReportService::formattedIntervals(const std::vector<Ref<TimeInterval>>& intervals) {
  FormatterService& formatter = FormatterService::sharedInstance();
  Value::Array out;
  for (const Ref<TimeInterval>& interval : intervals) {
    if (!interval || !interval->range) continue;
    const DateRange& r = *interval->range;
    // Where the range has no date object for an end, the date is rebuilt from its seconds, so both
    // columns are filled.
    Value::Dictionary d{
        {"category", Value(nameForCategory(interval->categoryGuid.value_or("")))},
        {"fromDate", Value(formatDate(r.fromDate().value_or(Date(r.fromDateSeconds()))))},
        {"toDate", Value(formatDate(r.toDate().value_or(Date(r.toDateSeconds()))))},
        {"duration", Value(formatter.formatDuration(seconds(interval->range)))}};
    // The key is left out for an empty comment, so a template section on it renders nothing.
    if (interval->comment && !interval->comment->empty()) d["comment"] = Value(*interval->comment);
    out.emplace_back(std::move(d));
  }
  return out;
}

Value ReportService::formattedStatistics(const std::vector<Ref<CategoryDuration>>& nodes,
                                         int64_t total) {
  FormatterService& formatter = FormatterService::sharedInstance();
  Value::Array out;
  for (const Ref<CategoryDuration>& node : nodes) {
    if (!node) continue;
    const float fraction =
        total > 0 ? static_cast<float>(static_cast<double>(node->duration) / total) : 0;
    // The padding grows by 8 per level: 8 for level 0, 24 for level 2. With no total there is
    // nothing to divide by, and the percent is left empty.
    out.emplace_back(
        Value::Dictionary{{"categories", Value(shortNameForCategories(node->categories))},
                          {"padding", Value(int64_t{8} * node->level + 8)},
                          {"duration", Value(formatter.formatDuration(node->duration))},
                          {"percent", Value(total > 0 ? formatPercent(fraction) : std::string())}});
  }
  return out;
}

// --- CSV ----------------------------------------------------------------------------------------

std::string ReportService::csvField(const std::string& text, const std::string& separator,
                                    bool userText) {
  // Spreadsheets run a cell that begins with one of these characters as a formula. Only user text
  // is checked, so a number such as -5 made by the program stays a number.
  const bool formula = userText && !text.empty() &&
                       (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
  // Besides the usual quotes, line breaks and separators, a leading # is quoted because some CSV
  // readers take such a line for a comment.
  const bool quote = formula || (!text.empty() && text[0] == '#') ||
                     text.find_first_of("\r\n\"\\") != std::string::npos ||
                     (!separator.empty() && text.find(separator) != std::string::npos);
  if (!quote) return text;
  std::string out = "\"";
  // The apostrophe makes the cell plain text: =1+1 is written as "'=1+1", quotes included.
  if (formula) out += '\'';
  for (char ch : text) {
    // Quotes and backslashes are both doubled, so a"b becomes "a""b".
    if (ch == '"' || ch == '\\') out += ch;
    out += ch;
  }
  out += '"';
  return out;
}

std::optional<std::string> ReportService::exportCSV(
    const std::vector<Ref<TimeInterval>>& intervals,
    const std::vector<Ref<CategoryDuration>>& nodes) {
  FormatterService& formatter = FormatterService::sharedInstance();
  // A copy, so the whole file uses one separator even if the cached one is dropped meanwhile.
  const std::string sep = csvSeparator();
  std::string text;
  // Writes one line. The flag beside each value says whether it is user text and so needs the
  // formula check.
  auto row = [&](std::initializer_list<std::pair<std::string, bool>> fields) {
    bool first = true;
    for (const auto& [value, userText] : fields) {
      if (!first) text += sep;
      first = false;
      text += csvField(value, sep, userText);
    }
    text += '\n';
  };

  row({{L("Activity type"), false},
       {L("Duration"), false},
       {L("From"), false},
       {L("To"), false},
       {L("Comment"), false}});
  for (const Ref<TimeInterval>& interval : intervals) {
    // An interval without a range has no times to print and gets no row.
    if (!interval || !interval->range) continue;
    const DateRange& r = *interval->range;
    row({{nameForCategory(interval->categoryGuid.value_or("")), true},
         {csvFormatDuration(seconds(interval->range)), false},
         // A custom date pattern is the user's own text: its literals could start a formula.
         {formatter.formatDateTimeCSV(r.fromDate().value_or(Date(r.fromDateSeconds()))), true},
         {formatter.formatDateTimeCSV(r.toDate().value_or(Date(r.toDateSeconds()))), true},
         {interval->comment.value_or(""), true}});
  }

  // The total is that of the rows as passed; with the hierarchy shown, child rows refer to it.
  int64_t total = 0;
  for (const auto& node : nodes)
    if (node) total += node->duration;
  Ref<User> user = settings();
  // Chosen after the sum, so that child rows do not add to it again. A parent of 3600 seconds with
  // a child of 1800 keeps the total at 3600, and the child shows 50 percent.
  const std::vector<Ref<CategoryDuration>> rows =
      user && user->showGroupPath ? ZNRTreeArray::allItems(nodes) : nodes;

  row({{L("Activity type"), false}, {L("Duration"), false}, {L("Percent"), false}});
  for (const Ref<CategoryDuration>& node : rows) {
    if (!node) continue;
    // A duration under one second or an empty total gives a plain 0, which also avoids dividing by
    // zero. The templates leave the percent empty instead.
    const std::string percent =
        node->duration < 1 || total <= 0
            ? "0"
            : formatPercent(static_cast<float>(static_cast<double>(node->duration) / total));
    row({{nameForCategories(node->categories), true},
         {csvFormatDuration(node->duration), false},
         {percent, false}});
  }
  row({{L("Total"), false}, {csvFormatDuration(total), false}});

  // A unique file per export, so exports in the same second never meet; removed once read.
  std::string path =
      Home::tmp() + "/report-" + std::to_string(Clock::now().seconds()) + "-XXXXXX.csv";
  // The 4 is the length of ".csv", which tells the call where the X characters end. It overwrites
  // them in place, so afterwards the path holds the real file name.
  const int fd = ::mkstemps(path.data(), 4);
  if (fd < 0) {
    ZLOG_ERROR("Could not create the report file: {}", std::strerror(errno));
    return std::nullopt;
  }
  size_t written = 0;
  // A write may take only part of the data, so the loop carries on from where the last one
  // stopped. An interrupted call is repeated; any other failure leaves the count short, which the
  // check after closing detects.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // Closing can report an error that the writes did not, so its result counts towards success.
  const bool closed = ::close(fd) == 0;
  std::string bytes;
  // The file is read back only if every byte was written and the close succeeded. Its removal
  // comes after this and before the error return, so neither outcome leaves the file behind.
  const bool ok = written == text.size() && closed && readFile(path, &bytes);
  ::unlink(path.c_str());
  if (!ok) {
    ZLOG_ERROR("Could not write the report file {}", path);
    return std::nullopt;
  }
  return bytes;
}

// --- Templates ----------------------------------------------------------------------------------

std::optional<std::string> ReportService::exportTemplate(
    const std::vector<Ref<TimeInterval>>& intervals,
    const std::vector<Ref<CategoryDuration>>& nodes, const Ref<DateRange>& dateRange, int format) {
  // Any format other than XML gets the HTML template.
  const std::string name = format == ReportFormatXML ? "template_xml" : "template_html";
  const std::string path = Localization::resourceDirectory() + "/" + name + ".mustache";
  std::string text;
  if (!readFile(path, &text)) {
    ZLOG_ERROR("Could not load the report template {}", path);
    return std::nullopt;
  }

  // Only level 0 counts, because the list may already hold the descendants as rows of their own. A
  // parent of 3600 seconds with a child of 1200 gives 3600, not 4800.
  int64_t total = 0;
  for (const Ref<CategoryDuration>& node : nodes)
    if (node && node->level == 0) total += node->duration;

  FormatterService& formatter = FormatterService::sharedInstance();
  // An open end of the range leaves its key out, and without a range the dictionary stays empty.
  Value::Dictionary range;
  if (dateRange) {
    if (dateRange->fromDate())
      range["fromDate"] = Value(formatter.formatDate(*dateRange->fromDate()));
    if (dateRange->toDate()) range["toDate"] = Value(formatter.formatDate(*dateRange->toDate()));
  }
  // These keys are the names the template's tags look up, so renaming one here blanks its tag in
  // the report.
  const Value data(Value::Dictionary{{"reportRange", Value(std::move(range))},
                                     {"intervals", formattedIntervals(intervals)},
                                     {"categoryStatistics", formattedStatistics(nodes, total)},
                                     {"totalDuration", Value(formatter.formatDuration(total))}});

  mustache::mustache renderer(text);
  // Must be set before rendering: it replaces the library's own escaping with one that also drops
  // the control characters XML forbids.
  renderer.set_custom_escape(escapeMarkup);
  if (!renderer.is_valid()) {
    ZLOG_ERROR("Report template {} is not valid: {}", name, renderer.error_message());
    return std::nullopt;
  }
  std::string rendered = renderer.render(toMustache(data));
  // Checked a second time because the first check covers parsing only, while errors met during
  // rendering are recorded by the render call.
  if (!renderer.is_valid()) {
    ZLOG_ERROR("Could not render the report template {}: {}", name, renderer.error_message());
    return std::nullopt;
  }
  return rendered;
}

// --- Exports ------------------------------------------------------------------------------------

std::optional<std::string> ReportService::exportIntervals(
    const std::vector<Ref<TimeInterval>>& intervals,
    const std::vector<Ref<CategoryDuration>>& categoryStatistics, const Ref<DateRange>& dateRange,
    int format) {
  // CSV takes no date range, since its rows carry their own dates and it prints no heading for the
  // period.
  if (format == ReportFormatCSV) return exportCSV(intervals, categoryStatistics);
  return exportTemplate(intervals, categoryStatistics, dateRange, format);
}

std::optional<std::string> ReportService::exportStatistics(const Ref<LogsStatistics>& statistics,
                                                           const Ref<DateRange>& dateRange,
                                                           int format) {
  if (!statistics) return std::nullopt;
  // This read includes the node for untracked time when the statistics are set to show it, so that
  // time also counts in the report's total.
  std::vector<Ref<CategoryDuration>> nodes = statistics->topLevelDurations();
  // Templates need every level as a flat list. CSV gets the top level only, because it sums all
  // the nodes it is given and expands them itself if the user's setting asks for it; flattening
  // here would count children twice in its total.
  if (format != ReportFormatCSV) nodes = ZNRTreeArray::allItems(nodes);
  return exportIntervals(statistics->timeIntervals, nodes, dateRange, format);
}
