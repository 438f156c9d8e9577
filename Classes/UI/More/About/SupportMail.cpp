/*
 * Composes support mails and makes copies of a database for attaching or saving. Both copy
 * routines go through BackupStore::copyDatabase: one reads a temporary copy into memory and
 * deletes it, the other leaves its copy in Documents. They return nothing on failure, while the
 * mail routine reports its own problems in alerts.
 */
#include "Classes/UI/More/About/SupportMail.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/Service/Backup/BackupStore.h"
#include "Classes/Service/Utils.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Localization.h"
#include "platform/services/MailComposer.h"
#include "platform/uikit/AlertController.h"

namespace fs = std::filesystem;

void SupportMail::sendEmailTo(ui::ViewController& from, const std::string& to,
                              const std::string& subject, const std::string& message,
                              const std::vector<std::string>& attachments,
                              const std::vector<std::string>& fileNames,
                              const std::string& mimeType) {
  if (!MailComposer::canSendMail()) {
    auto alert = ui::AlertController::alertControllerWithTitle(
        LocalizedString("Error"), LocalizedString("The device cannot send mail"),
        ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle(LocalizedString("OK"),
                                                      ui::AlertActionStyle::Cancel, nullptr));
    from.presentViewController(alert, true);
    return;
  }
  MailMessage mail;
  mail.subject = subject;
  mail.body = message;
  mail.toRecipients = {to};
  // An attachment without a matching name still goes out, with an empty name: two attachments and
  // one name give the second "".
  for (size_t i = 0; i < attachments.size(); ++i)
    mail.attachments.push_back(
        {attachments[i], mimeType, i < fileNames.size() ? fileNames[i] : std::string()});
  MailComposer::present(mail, [](MailComposeResult, const std::optional<Error>& error) {
    if (error) showAlertView(*error);
  });
}

std::string SupportMail::sharedDatabasePath() {
  return Utils::groupedPathByAppendingFileName(kDatabaseFileName);
}

std::optional<std::string> SupportMail::databaseCopyData(const std::string& path, Error* error) {
  std::error_code ec;
  fs::create_directories(Home::tmp(), ec);
  // The process id keeps two processes that share this directory apart. Within one process the
  // name is the same for each call, so calls must not overlap.
  const std::string copy =
      Home::tmp() + "/mail-" + std::to_string(::getpid()) + "-" + kDatabaseFileName;
  if (!BackupStore::copyDatabase(path, copy, error)) return std::nullopt;
  std::ifstream in(copy, std::ios::binary);
  std::ostringstream data;
  data << in.rdbuf();
  // A copy that could not be opened leaves the stream failed without end-of-file, which makes this
  // false. It is taken before close, which can change the stream's state.
  const bool ok = bool(in) || in.eof();
  in.close();
  // Removed before the result is checked, so the temporary copy goes on both outcomes.
  fs::remove(copy, ec);
  if (!ok) {
    if (error) *error = Error{"Backup", 8, "Cannot read the database copy", copy};
    return std::nullopt;
  }
  return data.str();
}

std::optional<std::string> SupportMail::saveDatabaseCopyToDocuments(const std::string& path,
                                                                    Error* error) {
  const std::string base = Home::documents() + "/database-" +
                           std::to_string(int64_t(Clock::now().timeIntervalSince1970()));
  std::error_code ec;
  std::string target = base + ".sqlite";
  // Whole seconds can repeat, so taken names are counted up from 2: database-100.sqlite, then
  // database-100-2.sqlite, then database-100-3.sqlite.
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n) + ".sqlite";
  fs::create_directories(Home::documents(), ec);
  if (!BackupStore::copyDatabase(path, target, error)) return std::nullopt;
  return target;
}
