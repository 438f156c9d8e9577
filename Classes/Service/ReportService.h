// Turns the statistics of a date range into a report file: CSV, or HTML or XML rendered from the
// templates "template_html" and "template_xml" of the resource folder. The report screens send
// the returned bytes by mail, save them or share them.
//
// CSV fields that a spreadsheet would run as a formula (a name or comment starting with "=", "+",
// "-" or "@") are quoted and prefixed with a single quote, so they stay text. Template values
// are always escaped. A failed template, render or file write is logged and gives no bytes.
//
// The separator is chosen once, on first use: "," unless the locale's decimal separator is not
// ".", then ";" (a SharedInstances reset chooses again). Called on the main thread.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Classes/Model/DateRange.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Service/CategoryDuration.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/Value.h"

class LogsStatistics;

// 0 CSV, 2 XML; 1 and any other value HTML.
enum ReportFormat : int { ReportFormatCSV = 0, ReportFormatHTML = 1, ReportFormatXML = 2 };

class ReportService {
 public:
  static ReportService& sharedInstance();

  // The report of the statistics' intervals and nodes (the top level, with the other entry when
  // the statistics show it); no bytes when it could not be made.
  std::optional<std::string> exportStatistics(const Ref<LogsStatistics>& statistics,
                                              const Ref<DateRange>& dateRange, int format);
  std::optional<std::string> exportIntervals(
      const std::vector<Ref<TimeInterval>>& intervals,
      const std::vector<Ref<CategoryDuration>>& categoryStatistics, const Ref<DateRange>& dateRange,
      int format);

  // The type's own name; the localised "Unknown" for a GUID that names no type.
  std::string nameForCategory(const std::string& guid);
  // "Group/Sub/Type" up the stored parents; a missing or repeated parent ends the path.
  std::string fullNameForCategory(const std::string& guid);
  // Full names, or own names, of the types joined by "+" (in name order).
  std::string nameForCategories(const std::set<std::string>& guids);
  std::string shortNameForCategories(const std::set<std::string>& guids);

  // The template dictionaries of intervals and of statistics nodes.
  Value formattedIntervals(const std::vector<Ref<TimeInterval>>& intervals);
  Value formattedStatistics(const std::vector<Ref<CategoryDuration>>& nodes, int64_t total);
  // The settings' CSV duration format applied to the seconds.
  std::string csvFormatDuration(int64_t seconds);
  // The fraction times 100 with one fraction digit, in the locale's separator.
  std::string formatPercent(float fraction);
  std::string formatDate(Date date);

  const std::string& csvSeparator();
  void setCsvSeparator(std::string separator) { csvSeparator_ = std::move(separator); }

  // One CSV field. Text written by people (names, comments) is made inert when it starts like a
  // formula; `userText` false leaves numbers and dates as they are.
  static std::string csvField(const std::string& text, const std::string& separator, bool userText);

 private:
  ReportService() = default;
  std::optional<std::string> exportCSV(const std::vector<Ref<TimeInterval>>& intervals,
                                       const std::vector<Ref<CategoryDuration>>& nodes);
  std::optional<std::string> exportTemplate(const std::vector<Ref<TimeInterval>>& intervals,
                                            const std::vector<Ref<CategoryDuration>>& nodes,
                                            const Ref<DateRange>& dateRange, int format);

  std::optional<std::string> csvSeparator_;  // chosen on first use
};
