/*
 * Passes log messages through one spdlog logger to console, file and in-memory sinks, which share
 * a line format. A write first checks an atomic flag and threshold, then takes its own reference
 * to the logger under the state mutex and logs after releasing it. Adding a sink builds a new
 * logger from the old sinks plus the new one, so a write already under way keeps the set it
 * started with. Messages are stamped from Clock, and the file sink rolls by those stamps.
 */
#include "platform/foundation/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <mutex>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/LogFileManager.h"
#include "platform/foundation/LogFormatter.h"
#include "platform/foundation/SharedInstances.h"

namespace {
// Verbose leaves the switch and shares the final return, so it travels through spdlog as trace.
spdlog::level::level_enum toSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Verbose:
      break;
  }
  return spdlog::level::trace;
}

// Reverses toSpdlog for the formatter. Critical, which toSpdlog does not produce, is folded into
// Error.
int toFlag(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::critical:
    case spdlog::level::err:
      return static_cast<int>(LogLevel::Error);
    case spdlog::level::warn:
      return static_cast<int>(LogLevel::Warning);
    case spdlog::level::info:
      return static_cast<int>(LogLevel::Info);
    case spdlog::level::debug:
      return static_cast<int>(LogLevel::Debug);
    default:
      return static_cast<int>(LogLevel::Verbose);
  }
}

Date toDate(spdlog::log_clock::time_point time) {
  return Date(std::chrono::duration<double>(time.time_since_epoch()).count());
}

spdlog::log_clock::time_point toTimePoint(Date date) {
  // The cast cuts the fractional seconds down to whole ticks of spdlog's clock.
  return spdlog::log_clock::time_point(std::chrono::duration_cast<spdlog::log_clock::duration>(
      std::chrono::duration<double>(date.timeIntervalSince1970())));
}

// Gives each sink the lines of its own LogFormatter.
class LineFormatter : public spdlog::formatter {
 public:
  void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
    LogMessage m;
    m.flag = toFlag(msg.level);
    m.timestamp = toDate(msg.time);
    // spdlog leaves these pointers null for a message without a source location, so they become
    // empty text.
    m.file = msg.source.filename ? msg.source.filename : "";
    m.function = msg.source.funcname ? msg.source.funcname : "";
    m.line = msg.source.line;
    m.threadID = std::to_string(msg.thread_id);
    m.message.assign(msg.payload.data(), msg.payload.size());
    const std::string line = formatter_.formatLogMessage(m) + "\n";
    dest.append(line.data(), line.data() + line.size());
  }
  std::unique_ptr<spdlog::formatter> clone() const override {
    return std::make_unique<LineFormatter>();
  }

 private:
  LogFormatter formatter_;
};

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit CaptureSink(std::shared_ptr<LogCapture> capture) : capture_(std::move(capture)) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t buf;
    formatter_->format(msg, buf);
    std::string line(buf.data(), buf.size());
    // LineFormatter ends every line with a newline for the stream sinks; captured entries are
    // stored without it.
    if (!line.empty() && line.back() == '\n') line.pop_back();
    capture_->append(std::move(line));
  }
  void flush_() override {}

 private:
  std::shared_ptr<LogCapture> capture_;
};

// Writes into the manager's newest file and begins a new one once the current file is
// `frequency` seconds old by the message's (Clock) time. A file still young enough is taken up
// again after a restart, so a day's lines stay in one file.
class RollingFileSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  RollingFileSink(std::shared_ptr<LogFileManager> manager, double frequency)
      : manager_(std::move(manager)), frequency_(frequency) {}
  ~RollingFileSink() override {
    if (file_) std::fclose(file_);
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const Date now = toDate(msg.time);
    // With a frequency of 86400, a file begun at second 0 still takes a message stamped 86399,
    // while one stamped 86400 opens the next file. A null file_ also leads here, so a failed open
    // is tried again at the next message.
    if (!file_ || now.timeIntervalSinceDate(begun_) >= frequency_) open(now);
    if (!file_) return;
    spdlog::memory_buf_t buf;
    formatter_->format(msg, buf);
    std::fwrite(buf.data(), 1, buf.size(), file_);
    std::fflush(file_);  // a crash must not lose the lines that explain it
  }
  void flush_() override {
    if (file_) std::fflush(file_);
  }

 private:
  void open(Date now) {
    // Only a sink without an open file may take up an existing one; a roll has just outgrown its
    // file and must begin another.
    const bool first = !file_;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::string path;
    if (first) {
      auto files = manager_->sortedLogFileInfos();
      // A file dated after `now` is passed over: its negative age would satisfy the frequency
      // test, and lines would keep going into it until the clock had caught up.
      if (!files.empty() && files.front().creationDate <= now &&
          now.timeIntervalSinceDate(files.front().creationDate) < frequency_) {
        path = files.front().filePath;
        // Keeping the original creation date means a restart does not extend the period: a file 20
        // hours old with a frequency of 24 hours has 4 left.
        begun_ = files.front().creationDate;
      }
    }
    if (path.empty()) {
      path = manager_->createNewLogFile(now);
      begun_ = now;
    }
    // Append mode preserves the lines of a file that is taken up again.
    if (!path.empty()) file_ = std::fopen(path.c_str(), "ab");
  }

  std::shared_ptr<LogFileManager> manager_;
  double frequency_;
  std::FILE* file_ = nullptr;
  Date begun_;
};

struct State {
  // Guards the logger pointer; the two atomics below are read without it, which keeps a disabled
  // log call cheap.
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> logger;  // replaced, never changed, when a sink is added
  std::atomic<bool> hasLoggers{false};
  std::atomic<int> threshold{static_cast<int>(LogLevel::Verbose)};
};

State& state() {
  // Never deleted, so logging still works while other static objects are destroyed at exit.
  static State* s = [] {
    auto* made = new State();
    SharedInstances::registerReset([] {
      Log::removeAllLoggers();
      Log::setLevel(LogLevel::Verbose);
    });
    return made;
  }();
  return *s;
}

std::shared_ptr<spdlog::logger> currentLogger() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.logger;
}

void addSink(spdlog::sink_ptr sink, spdlog::level::level_enum lowest = spdlog::level::trace) {
  // Format and level are set before the sink joins a logger, so no write can reach it half
  // configured.
  sink->set_formatter(std::make_unique<LineFormatter>());
  sink->set_level(lowest);
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<spdlog::sink_ptr> sinks;
  if (s.logger) sinks = s.logger->sinks();
  sinks.push_back(std::move(sink));
  auto logger = std::make_shared<spdlog::logger>("zentrel", sinks.begin(), sinks.end());
  // A new spdlog logger starts at info, which would drop debug and trace lines before the sinks'
  // own levels were consulted.
  logger->set_level(spdlog::level::trace);
  s.logger = std::move(logger);
  s.hasLoggers = true;
}
}  // namespace

void Log::write(LogLevel level, const char* file, const char* function, int line,
                std::string_view message) {
  if (!isEnabled(level)) return;
  auto logger = currentLogger();
  // The loggers may have been removed since the check above.
  if (!logger) return;
  // The time is passed explicitly because spdlog would otherwise stamp the message from the system
  // clock.
  logger->log(toTimePoint(Clock::now()), spdlog::source_loc{file, line, function}, toSpdlog(level),
              spdlog::string_view_t(message.data(), message.size()));
}

bool Log::isEnabled(LogLevel level) {
  State& s = state();
  // Relies on LogLevel's values rising from Error to Verbose: a threshold of Warning admits Error
  // and Warning.
  return s.hasLoggers && static_cast<int>(level) <= s.threshold;
}

void Log::setLevel(LogLevel lowest) { state().threshold = static_cast<int>(lowest); }
LogLevel Log::level() { return static_cast<LogLevel>(state().threshold.load()); }

void Log::addConsoleLogger() {
  // The terminal stands in for the device console, which nobody holding the phone reads: it
  // shows what needs attention, and every line only when asked for.
  auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  const char* wanted = std::getenv("ZENTREL_LOG");
  const bool everything = wanted && std::string_view(wanted) == "debug";
  addSink(std::move(sink), everything ? spdlog::level::trace : spdlog::level::warn);
}

std::shared_ptr<LogFileManager> Log::addFileLogger(const std::string& folder,
                                                   int maximumNumberOfLogFiles,
                                                   double rollingFrequency,
                                                   const std::string& program) {
  auto manager = std::make_shared<LogFileManager>(folder, maximumNumberOfLogFiles, program);
  addSink(std::make_shared<RollingFileSink>(manager, rollingFrequency));
  return manager;
}

std::shared_ptr<LogCapture> Log::addCaptureLogger() {
  auto capture = std::make_shared<LogCapture>();
  addSink(std::make_shared<CaptureSink>(capture));
  return capture;
}

void Log::removeAllLoggers() {
  // Locals are destroyed in reverse order, so declaring this before the lock releases the mutex
  // first. A write still holding the logger delays the closing of its sinks until it finishes.
  std::shared_ptr<spdlog::logger> old;  // closed outside the lock
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.hasLoggers = false;
  old = std::move(s.logger);
}

void Log::flush() {
  if (auto logger = currentLogger()) logger->flush();
}
