// The mail compose sheet as a local recorder. A screen asks canSendMail(), then presents a
// message; the sheet stays open until the person finishes it (finish() with the result), which
// calls the screen's completion. Its Cancel first asks what becomes of the draft. Every presented message is kept for the tests and the shell.
// Nothing is sent anywhere. Forgotten on a SharedInstances reset. Main thread.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

struct MailAttachment {
  std::string data;
  std::string mimeType;
  std::string fileName;
};

struct MailMessage {
  std::string subject;
  std::string body;
  bool bodyIsHTML = false;
  std::vector<std::string> toRecipients;
  std::vector<MailAttachment> attachments;
};

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

class MailComposer {
 public:
  using Completion = std::function<void(MailComposeResult, const std::optional<Error>&)>;

  // Whether a mail account is set up (YES unless a test or the shell says otherwise).
  static bool canSendMail();
  static void setCanSendMail(bool can);

  // Shows the sheet with the message; `completion` runs when the person finishes it.
  static void present(const MailMessage& message, Completion completion);
  static bool isPresenting();
  // The person sends, saves, cancels, or the sending fails; false when no sheet is open.
  static bool finish(MailComposeResult result, std::optional<Error> error = std::nullopt);
  // The person touches Cancel: the sheet asks whether to delete the draft or save it, or to go
  // on writing; false when no sheet is open.
  static bool cancel();
  static bool draftQuestionOnShow();
  // The person goes on writing: the question closes and the sheet stays.
  static bool keepWriting();
  // Messages presented in this process, oldest first.
  static std::vector<MailMessage> history();
  // The message presented last (the one the sheet shows while open), unchanged while kept;
  // null before the first.
  static std::shared_ptr<const MailMessage> presented();
};
