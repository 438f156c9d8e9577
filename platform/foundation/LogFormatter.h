// Shapes one log message into one line:
//   "<time> [<LEVEL>][<file> <function>][<thread>] <message>"
// with the time as "yyyy/MM/dd HH:mm:ss:SSS" in the default time zone, the level word by flag
// (ERROR, WARN, INFO, DEBUG, anything else VERBOSE), and the file name without folder and
// extension. Stateless; each logger owns its own instance.
#pragma once
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"

struct LogMessage {
  int flag = 0;  // a LogLevel value
  Date timestamp;
  std::string file;
  std::string function;
  int line = 0;
  std::string threadID;
  std::string message;
};

class LogFormatter {
 public:
  std::string formatLogMessage(const LogMessage& message) const;

  static std::string levelWord(int flag);
  static std::string timestamp(Date date);
  static std::string fileName(std::string_view path);
};
