// XML backups: writing the current types and activities, and restoring a backup file.

#include <charconv>
#include <string>
#include <unordered_set>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/GUID.h"
#include "Classes/Model/InputRange.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/Backup/BackupStore.h"
#include "Classes/Service/Backup/XMLDocument.h"
#include "Classes/Service/Backup/XMLWriter.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/Sync/SyncWire.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Localization.h"
#include "platform/sqlite/DatabaseQueue.h"

namespace {

// A GUID from a file that can serve as a key: 1 to 64 letters, digits and hyphens.
bool isUsableGuid(const std::string& guid) {
  if (guid.empty() || guid.size() > 64) return false;
  for (char c : guid)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-'))
      return false;
  return true;
}

// The whole text as a decimal integer, nothing else around it.
bool strictInteger(const std::string& text, int64_t* out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool cannotSave(Error* error, const char* what) {
  return setError(error, Error{"", BackupService::kErrorCannotSave, LocalizedString(what), ""});
}

}  // namespace

// --- Writing ---

Ref<XMLWriter> BackupService::createXmlBackup2() {
  auto writer = std::make_shared<XMLWriter>();
  writer->startDocument("1.0", "UTF-8");
  writer->startElement("backup");
  Totals totals;
  writer->startElement("categories");
  const std::vector<Ref<LogCategory>> items = CategoryService::sharedInstance().categories();
  for (const auto& item : items) writeXMLElementForCategoryOrGroup(item, totals, *writer, 0);
  writer->endElement();
  writer->writeElement("numberOfCategories", std::to_string(items.size()));
  writer->writeElement("numberOfLogs", std::to_string(totals.numberOfLogs));
  writer->writeElement("timeLogged", std::to_string(totals.timeLogged));
  writer->endElement();
  writer->endDocument();
  return writer;
}

void BackupService::writeXMLElementForCategoryOrGroup(const Ref<LogCategory>& item, Totals& extra,
                                                      XMLWriter& writer, int depth) {
  if (!item) return;
  if (item->kind() == ModelKind::CategoryGroup) {
    const auto& group = static_cast<const CategoryGroup&>(*item);
    writer.startElement("group");
    writeInfoForCategoryOrGroup(item, writer);
    // The type tree has no cycles; the bound only keeps a damaged tree from recursing forever.
    if (!group.children.empty() && depth < kMaxGroupDepth) {
      writer.startElement("children");
      for (const auto& child : group.children)
        writeXMLElementForCategoryOrGroup(child, extra, writer, depth + 1);
      writer.endElement();
    }
    writer.endElement();
    return;
  }
  writer.startElement("category");
  writeInfoForCategoryOrGroup(item, writer);
  writeLogsElementForCategory(item, extra, writer);
  writer.endElement();
}

void BackupService::writeInfoForCategoryOrGroup(const Ref<LogCategory>& item, XMLWriter& writer) {
  writer.writeElement("guid", item->guid.value_or(""));
  writer.writeElement("name", item->name.value_or(""));
  writer.writeElement("color", std::to_string(static_cast<int32_t>(item->color & 0xFFFFFF)));
  writer.writeElement("imageGuid", item->imageGuid.value_or(""));
}

void BackupService::writeLogsElementForCategory(const Ref<LogCategory>& category, Totals& extra,
                                                XMLWriter& writer) {
  writer.startElement("logs");
  int64_t timeLogged = 0;
  // Every activity is written once, whole, in one `log` element, in GUID order.
  if (dao_) {
    dao_->eachLogOfCategory(category, [&](const Ref<TimeLog>& log) {
      ++extra.numberOfLogs;
      writer.startElement("log");
      writer.writeElement("guid", log->guid.value_or(""));
      writer.writeElement("comment", log->comment.value_or(""));
      writer.startElement("intervals");
      for (const auto& interval : log->timeIntervals) {
        if (!interval || !interval->range) continue;
        writer.startElement("interval");
        writer.writeElement("guid", interval->guid.value_or(""));
        // Whole seconds in 64 bits: the same text as 32 bits until 2038, and correct after.
        writer.writeElement("from", std::to_string(interval->range->fromDateSeconds()));
        writer.writeElement("to", std::to_string(interval->range->toDateSeconds()));
        writer.endElement();
        timeLogged += interval->range->duration();
      }
      writer.endElement();
      writer.endElement();
    });
  }
  extra.timeLogged += timeLogged;
  writer.endElement();
}

// --- Restoring ---

bool BackupService::restoreBackup(const std::string& path, Error* error) {
  std::string data;
  if (!readBackupFile(path, &data, error)) return false;
  XMLDocument::Failure failure = XMLDocument::Failure::None;
  std::string problem;
  Ref<XMLDocument> document = XMLDocument::parse(data, &failure, &problem);
  if (!document) {
    if (failure == XMLDocument::Failure::DeclaresEntities)
      return restoreFailed(error,
                           LocalizedString("The file declares XML entities; backups never do"));
    return setError(error,
                    Error{kErrorDomain, kErrorInvalidXml, LocalizedString("Invalid xml"), problem});
  }
  return restoreBackupFromXMLDocument(*document, error);
}

bool BackupService::restoreBackupFromXMLDocument(const XMLDocument& document, Error* error) {
  XMLElement root = document.rootElement();
  if (!root || root.name() != "backup")
    return setError(error, Error{"", kErrorWrongXml, LocalizedString("Wrong xml"),
                                 LocalizedString("Xml root element must be '<backup>'")});
  if (document.version() != "1.0")
    return restoreFailed(
        error, LocalizedString("Unsupported XML version") + " \"" + document.version() + "\"");
  if (!dao_ || !dao_->dbQueue())
    return restoreFailed(error, LocalizedString("The database is not available"));

  const std::vector<XMLElement> items = root.firstChildElement("categories").childElements();
  RestoreState state;
  state.now = static_cast<int64_t>(Clock::now().timeIntervalSince1970());
  Error failure;
  bool failed = false;
  Error transactionError;
  const bool committed = dao_->dbQueue()->inTransaction(
      [&](Database& db, bool& rollback) {
        const bool indexed = BackupStore::loadInBulk(db, rollback, [&] {
          if (!dao_->deleteActivitiesAndTypes(db, rollback)) {
            failed = true;
            restoreFailed(&failure, LocalizedString("The old data could not be removed"));
            rollback = true;
            return;
          }
          // Every element is tried so that the error names the last failure; one failure is
          // enough to roll everything back.
          for (const auto& item : items) {
            if (!saveCategoryOrGroupFromXMLElement(item, std::nullopt, &failure, db, rollback,
                                                   state, 0)) {
              failed = true;
              rollback = true;
            }
          }
        });
        if (!indexed && !rollback) {
          restoreFailed(&failure, LocalizedString("The database refused the restore"));
          rollback = true;
        }
        if (rollback) failed = true;
      },
      &transactionError);
  if (!committed) {
    if (failed) return setError(error, failure);
    return restoreFailed(error,
                         transactionError.description.empty()
                             ? LocalizedString("The database refused the restore")
                             : transactionError.description + " " + transactionError.failureReason);
  }
  didRestore();
  return true;
}

Ref<LogCategory> BackupService::categoryOrGroupFromXMLElement(
    const XMLElement& element, const std::optional<std::string>& parentGiud) {
  Ref<LogCategory> item = element.name() == "group" ? std::make_shared<CategoryGroup>()
                                                    : std::make_shared<LogCategory>();
  const std::vector<XMLElement> guids = element.childElements("guid");
  if (guids.size() == 1) {
    std::string guid = upperCasedGUID(guids.front().text());
    if (isUsableGuid(guid)) item->guid = std::move(guid);
  }
  // Without exactly one usable GUID the type still gets an identity of its own.
  if (!item->hasGuid()) item->guid = generateGUID();
  item->parentGuid = parentGiud;
  if (XMLElement name = element.firstChildElement("name")) item->name = name.text();
  item->color =
      static_cast<uint64_t>(integerValue(element.firstChildElement("color").text())) & 0xFFFFFF;
  if (XMLElement image = element.firstChildElement("imageGuid")) {
    std::string icon = image.text();
    // Icon names become file names; anything but a known form shows the default icon.
    item->imageGuid = icon.empty() || SyncWire::isAcceptableIconName(icon) ? icon : std::string();
  }
  return item;
}

bool BackupService::saveCategoryOrGroupFromXMLElement(const XMLElement& element,
                                                      const std::optional<std::string>& parentGiud,
                                                      Error* error, Database& db, bool& rollback,
                                                      RestoreState& state, int depth) {
  if (depth > kMaxGroupDepth) {
    rollback = true;
    return restoreFailed(error, LocalizedString("Groups are nested too deeply"));
  }
  if (XMLElement color = element.firstChildElement("color");
      color && !InputRange::isColor(integerValue(color.text()))) {
    rollback = true;
    return restoreFailed(error, LocalizedString("An activity type has a colour out of range") +
                                    " (" + color.text().substr(0, 32) + ")");
  }
  Ref<LogCategory> item = categoryOrGroupFromXMLElement(element, parentGiud);
  if (!dao_->saveCategory(item, db, rollback)) {
    rollback = true;
    return cannotSave(error, "Cannot save category");
  }
  const std::vector<XMLElement> children = element.childElements("children");
  if (!children.empty()) {
    for (const auto& child : children.back().childElements()) {
      const std::string name = child.name();
      if (name != "category" && name != "group") continue;
      if (!saveCategoryOrGroupFromXMLElement(child, item->guid, error, db, rollback, state,
                                             depth + 1))
        return false;
    }
    return true;
  }
  return saveTimeLogsFromXMLElement(element, item, error, db, rollback, state);
}

bool BackupService::saveTimeLogsFromXMLElement(const XMLElement& element,
                                               const Ref<LogCategory>& category, Error* error,
                                               Database& db, bool& rollback, RestoreState& state) {
  std::unordered_set<std::string> seen;
  for (const auto& logElement : element.firstChildElement("logs").childElements("log")) {
    std::string guid = upperCasedGUID(logElement.firstChildElement("guid").text());
    if (isUsableGuid(guid)) {
      if (!seen.insert(guid).second) continue;  // the first copy of an activity wins
    } else {
      guid = generateGUID();
    }
    auto log = std::make_shared<TimeLog>();
    log->guid = guid;
    log->setCategoryGuid(category->guid);
    if (XMLElement comment = logElement.firstChildElement("comment")) log->comment = comment.text();

    std::vector<Ref<TimeInterval>> intervals;
    for (const auto& intervalElement :
         logElement.firstChildElement("intervals").childElements("interval")) {
      int64_t from = 0, to = 0;
      if (!strictInteger(intervalElement.firstChildElement("from").text(), &from) ||
          !strictInteger(intervalElement.firstChildElement("to").text(), &to)) {
        rollback = true;
        return restoreFailed(
            error, LocalizedString("An interval has no readable time") + " (" + guid + ")");
      }
      if (!InputRange::isTime(from) || !InputRange::isTime(to) || from > to) {
        rollback = true;
        return restoreFailed(
            error,
            LocalizedString("An interval ends before it starts or lies outside 1970 to 9999") +
                " (" + guid + ")");
      }
      auto interval = std::make_shared<TimeInterval>();
      // Intervals keep their identity, so a later sync does not see every interval twice.
      std::string intervalGuid = upperCasedGUID(intervalElement.firstChildElement("guid").text());
      if (!isUsableGuid(intervalGuid) || state.intervalGuids.count(intervalGuid))
        intervalGuid = generateGUID();
      state.intervalGuids.insert(intervalGuid);
      interval->guid = intervalGuid;
      interval->logGuid = guid;
      interval->range =
          DateRange::dateRangeFrom(Date(static_cast<double>(from)), Date(static_cast<double>(to)));
      intervals.push_back(interval);
    }

    if (!dao_->saveLog(log, db, rollback)) {
      rollback = true;
      return cannotSave(error, "Cannot save time log");
    }
    for (const auto& interval : intervals) {
      if (!BackupStore::insertInterval(db, *interval, *log, state.now)) {
        rollback = true;
        return cannotSave(error, "Cannot save time log");
      }
    }
  }
  return true;
}
