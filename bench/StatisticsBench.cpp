// Statistics read from the database as the History screen asks for them, per-day totals over a
// year, and the progress of a week goal, on the benchmark dataset.
#include <benchmark/benchmark.h>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/Goal.h"
#include "Classes/Model/MonthInterval.h"
#include "Classes/Model/YearInterval.h"
#include "Classes/Service/GoalService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/StatisticsService.h"
#include "bench/BenchDataset.h"

namespace {

// Callers must return on false, because SkipWithError only marks the run as failed and does not
// leave the benchmark function.
bool ready(benchmark::State& state) {
  auto& data = bench::BenchDataset::shared();
  if (!data.ok()) state.SkipWithError(data.error().c_str());
  return data.ok();
}

// The periods end at the last day of the data: the last month, the last year, everything.
Ref<DateRange> lastMonth() {
  // One second back keeps an end that falls exactly on a boundary in the month it closes: 1 March
  // 00:00 becomes 28 or 29 February 23:59:59, so February is measured and not an empty March.
  return MonthInterval(bench::BenchDataset::shared().lastEnd().dateByAddingTimeInterval(-1))
      .dateRange();
}
Ref<DateRange> lastYear() {
  return YearInterval(bench::BenchDataset::shared().lastEnd().dateByAddingTimeInterval(-1))
      .dateRange();
}
Ref<DateRange> everything() {
  auto& data = bench::BenchDataset::shared();
  // Whole days: data ending at 14:30 is covered up to 86400 seconds after that day's start.
  return DateRange::dateRangeFrom(
      DateExtension::dayStart(data.firstStart()),
      DateExtension::dayStart(data.lastEnd()).dateByAddingTimeInterval(86400));
}

// The range is worked out by the caller, outside the timed loop; each pass asks the service for
// the statistics again.
void statistics(benchmark::State& state, const Ref<DateRange>& range) {
  size_t intervals = 0;
  for (auto _ : state) {
    auto s = StatisticsService::logStatisticsForDateRange(range);
    intervals = s->timeIntervals.size();
    benchmark::DoNotOptimize(s->loggedDuration);
  }
  // The count from the last pass; it stays 0 if the loop never ran.
  state.counters["intervals"] = static_cast<double>(intervals);
  // kIsRate divides by the measured time and kInvert flips the result into seconds per interval:
  // 1000 intervals over 50 passes in 2 s give 25000 per second, shown as 40 microseconds.
  state.counters["per_interval"] =
      benchmark::Counter(static_cast<double>(intervals) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void StatisticsMonth(benchmark::State& state) {
  if (ready(state)) statistics(state, lastMonth());
}
void StatisticsYear(benchmark::State& state) {
  if (ready(state)) statistics(state, lastYear());
}
void StatisticsFiveYears(benchmark::State& state) {
  if (ready(state)) statistics(state, everything());
}

// Times reading the logs together with splitting them into days; the range and its day bounds are
// prepared once, before the loop.
void DayTotalsYear(benchmark::State& state) {
  if (!ready(state)) return;
  auto range = lastYear();
  const DateComponents from = DateExtension::dayComponent(*range->fromDate());
  // A range ending on 1 January 00:00 gives 31 December as its last day, so no extra day is
  // totalled.
  const DateComponents to =
      DateExtension::dayComponent(range->toDate()->dateByAddingTimeInterval(-1));
  size_t days = 0;
  for (auto _ : state) {
    auto intervals = LogService::sharedInstance().logsForDateRange(range);
    auto totals = StatisticsService::statisticsByDaysForIntervals(intervals, from, to);
    days = totals.size();
    benchmark::DoNotOptimize(totals.data());
  }
  state.counters["days"] = static_cast<double>(days);
}

void GoalProgressWeek(benchmark::State& state) {
  if (!ready(state)) return;
  auto& types = bench::BenchDataset::shared().types();
  auto goal = std::make_shared<Goal>();
  goal->name = "Focus";
  goal->goalDurationType = Goal::kPerWeek;
  goal->duration = 20 * 3600;
  // Takes the mapped values of the first two types, so the dataset must hold at least two.
  goal->categories =
      std::vector<std::string>{types.begin()->second, std::next(types.begin())->second};
  for (auto _ : state) {
    GoalTime t = GoalService::sharedInstance().goalTimeForGoal(goal);
    benchmark::DoNotOptimize(t.leftTime);
  }
}

}  // namespace

// The shared prefix lets a benchmark filter of "Statistics/" pick these three periods together.
BENCHMARK(StatisticsMonth)->Name("Statistics/Month")->Unit(benchmark::kMillisecond);
BENCHMARK(StatisticsYear)->Name("Statistics/Year")->Unit(benchmark::kMillisecond);
BENCHMARK(StatisticsFiveYears)->Name("Statistics/FiveYears")->Unit(benchmark::kMillisecond);
BENCHMARK(DayTotalsYear)->Name("DayTotals/Year")->Unit(benchmark::kMillisecond);
BENCHMARK(GoalProgressWeek)->Name("GoalProgress/Week")->Unit(benchmark::kMillisecond);
