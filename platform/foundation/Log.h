// Levelled logging for the whole process. Call through the macros, which take fmt-style format
// strings and capture the file, function and line:
//   ZLOG_INFO("started {} at {}", name, start);
// Nothing is formatted when the level is off or no logger is installed. Loggers (console, rolling
// files, a capture for tests) are added once at start-up; each writes the lines of LogFormatter.
// Thread-safe.
#pragma once
#include <fmt/core.h>

#include <memory>
#include <string>
#include <string_view>

// The values are the flags of the logging scheme the line format is defined on.
enum class LogLevel : int { Error = 1, Warning = 2, Info = 4, Debug = 8, Verbose = 16 };

class LogCapture;
class LogFileManager;

class Log {
 public:
  static constexpr double kDailyRolling = 86400;

  static void write(LogLevel level, const char* file, const char* function, int line,
                    std::string_view message);
  // Whether a message of `level` would reach any logger.
  static bool isEnabled(LogLevel level);
  // Messages up to `lowest` pass (Verbose: all; the default).
  static void setLevel(LogLevel lowest);
  static LogLevel level();

  static void addConsoleLogger();
  // Rolling files in `folder`: a new file every `rollingFrequency` seconds of Clock time, at most
  // `maximumNumberOfLogFiles` files kept (0: no limit), named after `program`. The manager lists
  // the files.
  static std::shared_ptr<LogFileManager> addFileLogger(const std::string& folder,
                                                       int maximumNumberOfLogFiles,
                                                       double rollingFrequency = kDailyRolling,
                                                       const std::string& program = "zentrel");
  // Collects the formatted lines in memory (tests).
  static std::shared_ptr<LogCapture> addCaptureLogger();
  static void removeAllLoggers();
  static void flush();
};

#define ZLOG_AT(lvl, ...)                                                       \
  do {                                                                          \
    if (::Log::isEnabled(lvl))                                                  \
      ::Log::write(lvl, __FILE__, static_cast<const char*>(__func__), __LINE__, \
                   ::fmt::format(__VA_ARGS__));                                 \
  } while (0)
#define ZLOG_ERROR(...) ZLOG_AT(::LogLevel::Error, __VA_ARGS__)
#define ZLOG_WARN(...) ZLOG_AT(::LogLevel::Warning, __VA_ARGS__)
#define ZLOG_INFO(...) ZLOG_AT(::LogLevel::Info, __VA_ARGS__)
#define ZLOG_DEBUG(...) ZLOG_AT(::LogLevel::Debug, __VA_ARGS__)
#define ZLOG_VERBOSE(...) ZLOG_AT(::LogLevel::Verbose, __VA_ARGS__)
