// XML backups: writing the current types and activities, and restoring a backup file.

#include <charconv>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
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
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/Sync/SyncWire.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessThreads.h"
#include "platform/sqlite/DatabaseQueue.h"

namespace {

// A GUID from a file that can serve as a key: 1 to 64 letters, digits and hyphens.
bool isUsableGuid(std::string_view guid) {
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

// What the restore reads of one `interval`, `log` and `category`/`group` element: for each field
// the text of the element the restore takes it from (the first of its name; for a type's GUID
// the only one), absent where the restore tells "no element" from "empty".
struct BackupService::XmlInterval {
  std::string guid, from, to;  // guid upper-cased
};

struct BackupService::XmlLog {
  std::string guid;  // upper-cased
  std::optional<std::string> comment;
  std::vector<XmlInterval> intervals;  // of the first `intervals`
};

struct BackupService::XmlItem {
  bool isGroup = false;
  int guidCount = 0;
  std::string guid;
  std::optional<std::string> name, color, imageGuid;
  // A type with a `children` element takes the types of the last one and none of its
  // activities; otherwise it takes the activities of its first `logs`.
  bool hasChildren = false;
  std::vector<XmlItem> children;  // the `category` and `group` elements of the last `children`
  std::vector<XmlLog> logs;
};

struct BackupService::RestoreState {
  std::unordered_set<std::string_view> intervalGuids;  // of the file's records or generatedGuids
  std::deque<std::string> generatedGuids;
  int64_t now = 0;
};

// Collects XmlItems from the elements as they are read: the element children of the root's
// first `categories`, with what lies below them.
class BackupService::XmlItemReader : public XMLDocument::Visitor {
 public:
  std::vector<XmlItem> items;

  Content startElement(const XMLElement& element) override {
    const std::string name = element.name();
    if (open_.empty()) return enter(Kind::kRoot, name == "backup");
    Open& parent = open_.back();
    switch (parent.kind) {
      case Kind::kRoot:
        return enter(Kind::kCategories, name == "categories" && !parent.once(1));
      case Kind::kCategories:
        items.emplace_back().isGroup = name == "group";
        return enter(Kind::kItem, &items.back());
      case Kind::kChildren: {
        if (name != "category" && name != "group") return Content::kNothing;
        auto& list = *static_cast<std::vector<XmlItem>*>(parent.target);
        list.emplace_back().isGroup = name == "group";
        return enter(Kind::kItem, &list.back());
      }
      case Kind::kItem: {
        auto& item = *static_cast<XmlItem*>(parent.target);
        if (name == "guid") return ++item.guidCount == 1 ? whole(&item.guid) : Content::kNothing;
        if (name == "name") return wholeIfFirst(item.name);
        if (name == "color") return wholeIfFirst(item.color);
        if (name == "imageGuid") return wholeIfFirst(item.imageGuid);
        if (name == "children") {
          // Only the last one counts, and it hides every activity.
          item.hasChildren = true;
          item.children.clear();
          item.logs = {};
          return enter(Kind::kChildren, &item.children);
        }
        if (name == "logs") return enter(Kind::kLogs, &item, !parent.once(1) && !item.hasChildren);
        return Content::kNothing;
      }
      case Kind::kLogs:
        if (name != "log") return Content::kNothing;
        return enter(Kind::kLog, &static_cast<XmlItem*>(parent.target)->logs.emplace_back());
      case Kind::kLog: {
        auto& log = *static_cast<XmlLog*>(parent.target);
        if (name == "guid") return wholeIfFirst(parent, 1, log.guid, true);
        if (name == "comment") return wholeIfFirst(log.comment);
        if (name == "intervals") return enter(Kind::kIntervals, &log, !parent.once(2));
        return Content::kNothing;
      }
      case Kind::kIntervals:
        if (name != "interval") return Content::kNothing;
        return enter(Kind::kInterval,
                     &static_cast<XmlLog*>(parent.target)->intervals.emplace_back());
      case Kind::kInterval: {
        auto& interval = *static_cast<XmlInterval*>(parent.target);
        if (name == "guid") return wholeIfFirst(parent, 1, interval.guid, true);
        if (name == "from") return wholeIfFirst(parent, 2, interval.from);
        if (name == "to") return wholeIfFirst(parent, 4, interval.to);
        return Content::kNothing;
      }
      case Kind::kText:
      case Kind::kGuid:
        break;
    }
    return Content::kNothing;
  }

  void endElement(const XMLElement& element) override {
    const Open& open = open_.back();
    if (open.kind == Kind::kText || open.kind == Kind::kGuid) {
      std::string& text = *static_cast<std::string*>(open.target);
      text = element.text();
      if (open.kind == Kind::kGuid) text = upperCasedGUID(std::move(text));
    }
    open_.pop_back();
  }

 private:
  enum class Kind {
    kRoot,
    kCategories,
    kItem,
    kChildren,
    kLogs,
    kLog,
    kIntervals,
    kInterval,
    kText,
    kGuid  // text of an activity's or interval's GUID, upper-cased
  };
  struct Open {
    Kind kind;
    void* target;
    unsigned seen = 0;
    // Whether a child of the kind `bit` names was seen before; notes it.
    bool once(unsigned bit) {
      const bool before = (seen & bit) != 0;
      seen |= bit;
      return before;
    }
  };

  Content enter(Kind kind, void* target, bool wanted = true) {
    if (!wanted) return Content::kNothing;
    open_.push_back(Open{kind, target});
    return Content::kChildren;
  }
  Content enter(Kind kind, bool wanted) { return enter(kind, nullptr, wanted); }
  Content whole(std::string* text, bool guid = false) {
    open_.push_back(Open{guid ? Kind::kGuid : Kind::kText, text});
    return Content::kWhole;
  }
  // The first element of its name (absent before it) or of the kind `bit` names in `parent`.
  Content wholeIfFirst(std::optional<std::string>& text) {
    if (text) return Content::kNothing;
    return whole(&text.emplace());
  }
  Content wholeIfFirst(Open& parent, unsigned bit, std::string& text, bool guid = false) {
    return parent.once(bit) ? Content::kNothing : whole(&text, guid);
  }

  std::vector<Open> open_;
};

bool BackupService::restoreBackup(const std::string& path, Error* error) {
  std::ifstream in;
  size_t size = 0;
  if (!openBackupFile(path, &in, &size, error)) return false;
  // Read a piece at a time, element by element: a backup of many years never stands in memory
  // whole, as bytes or as a tree. The file is read on a thread of its own while the restore's
  // transaction clears the old rows, which are kept unless the file reads as a backup.
  XmlItemReader reader;
  Ref<XMLDocument> document;
  XMLDocument::Failure failure = XMLDocument::Failure::None;
  std::string problem;
  auto parse = [&] { document = XMLDocument::parse(in, size, reader, &failure, &problem); };
  std::optional<ProcessThreads::Thread> reading;
  try {
    reading = ProcessThreads::start("backup reading", parse);
  } catch (const std::system_error&) {
    parse();  // no thread to spare: read it first
  }
  auto read = [&](Error* readError) {
    if (reading) reading->stopAndJoin();
    if (!document) {
      if (failure == XMLDocument::Failure::DeclaresEntities)
        return restoreFailed(readError,
                             LocalizedString("The file declares XML entities; backups never do"));
      // A parser limit is told in words a person understands; the parser's own line (kept in
      // the log) speaks of its options.
      if (failure == XMLDocument::Failure::TooDeep || failure == XMLDocument::Failure::TooLarge) {
        ZLOG_WARN("Backup refused by a parser limit: {}", problem);
        problem = LocalizedString(failure == XMLDocument::Failure::TooDeep
                                      ? "The file is nested too deeply"
                                      : "The file is too large to read");
      }
      return setError(readError, Error{kErrorDomain, kErrorInvalidXml,
                                       LocalizedString("Invalid xml"), problem});
    }
    return isXmlBackup(*document, readError);
  };
  const bool restored = restoreXmlItems(read, reader.items, error);
  if (reading) reading->stopAndJoin();
  return restored;
}

bool BackupService::restoreBackupFromXMLDocument(const XMLDocument& document, Error* error) {
  XmlItemReader reader;
  document.visit(reader);
  return restoreXmlItems([&](Error* readError) { return isXmlBackup(document, readError); },
                         reader.items, error);
}

bool BackupService::isXmlBackup(const XMLDocument& document, Error* error) {
  XMLElement root = document.rootElement();
  if (!root || root.name() != "backup")
    return setError(error, Error{"", kErrorWrongXml, LocalizedString("Wrong xml"),
                                 LocalizedString("Xml root element must be '<backup>'")});
  if (document.version() != "1.0")
    return restoreFailed(
        error, LocalizedString("Unsupported XML version") + " \"" + document.version() + "\"");
  return true;
}

bool BackupService::restoreXmlItems(const std::function<bool(Error*)>& read,
                                    const std::vector<XmlItem>& items, Error* error) {
  if (!dao_ || !dao_->dbQueue()) {
    if (!read(error)) return false;
    return restoreFailed(error, LocalizedString("The database is not available"));
  }
  // The file's faults come first, then the database's.
  Error readError;
  std::optional<bool> readable;
  auto isReadable = [&] {
    if (!readable) readable = read(&readError);
    return *readable;
  };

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
          if (!isReadable()) {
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
  if (!isReadable()) return setError(error, readError);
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
    const XmlItem& element, const std::optional<std::string>& parentGiud) {
  Ref<LogCategory> item =
      element.isGroup ? std::make_shared<CategoryGroup>() : std::make_shared<LogCategory>();
  if (element.guidCount == 1) {
    std::string guid = upperCasedGUID(element.guid);
    if (isUsableGuid(guid)) item->guid = std::move(guid);
  }
  // Without exactly one usable GUID the type still gets an identity of its own.
  if (!item->hasGuid()) item->guid = generateGUID();
  item->parentGuid = parentGiud;
  if (element.name) item->name = *element.name;
  item->color = static_cast<uint64_t>(integerValue(element.color.value_or(""))) & 0xFFFFFF;
  if (element.imageGuid) {
    const std::string& icon = *element.imageGuid;
    // Icon names become file names; anything but a known form shows the default icon.
    item->imageGuid = icon.empty() || SyncWire::isAcceptableIconName(icon) ? icon : std::string();
  }
  return item;
}

bool BackupService::saveCategoryOrGroupFromXMLElement(const XmlItem& element,
                                                      const std::optional<std::string>& parentGiud,
                                                      Error* error, Database& db, bool& rollback,
                                                      RestoreState& state, int depth) {
  if (depth > kMaxGroupDepth) {
    rollback = true;
    return restoreFailed(error, LocalizedString("Groups are nested too deeply"));
  }
  if (element.color && !InputRange::isColor(integerValue(*element.color))) {
    rollback = true;
    return restoreFailed(error, LocalizedString("An activity type has a colour out of range") +
                                    " (" + element.color->substr(0, 32) + ")");
  }
  Ref<LogCategory> item = categoryOrGroupFromXMLElement(element, parentGiud);
  if (!dao_->saveCategory(item, db, rollback)) {
    rollback = true;
    return cannotSave(error, "Cannot save category");
  }
  if (element.hasChildren) {
    for (const auto& child : element.children) {
      if (!saveCategoryOrGroupFromXMLElement(child, item->guid, error, db, rollback, state,
                                             depth + 1))
        return false;
    }
    return true;
  }
  return saveTimeLogsFromXMLElement(element, item, error, db, rollback, state);
}

bool BackupService::saveTimeLogsFromXMLElement(const XmlItem& element,
                                               const Ref<LogCategory>& category, Error* error,
                                               Database& db, bool& rollback, RestoreState& state) {
  const std::string categoryGuid = category->guid.value_or("");
  BackupStore::RestoreWriter writer(db, categoryGuid, state.now);
  // GUIDs read from the file are upper-cased already; those made here stay in the state.
  std::unordered_set<std::string_view> seen;
  struct Checked {
    int64_t from, to;
    std::string_view guid;
  };
  std::vector<Checked> intervals;
  // "<type>, <date and time of its first start>": what a person can look for, unlike a GUID.
  auto activityNamed = [&](const auto& logElement) {
    std::string named = category->name.value_or(LocalizedString("Activity"));
    std::optional<int64_t> first;
    for (const auto& i : logElement.intervals) {
      int64_t from = 0;
      if (strictInteger(i.from, &from) && InputRange::isBackupTime(from) && (!first || from < *first))
        first = from;
    }
    if (first)
      named += ", " + FormatterService::sharedInstance().formatDateTime(
                          Date(static_cast<double>(*first)));
    return named;
  };
  for (const auto& logElement : element.logs) {
    std::string_view guid = logElement.guid;
    if (isUsableGuid(guid)) {
      if (!seen.insert(guid).second) continue;  // the first copy of an activity wins
    } else {
      guid = state.generatedGuids.emplace_back(generateGUID());
    }
    const std::optional<std::string>& comment = logElement.comment;

    // Every interval is checked before the activity is written. A refusal names what the
    // person can find: the activity's type and when it happened.
    intervals.clear();
    for (const auto& intervalElement : logElement.intervals) {
      int64_t from = 0, to = 0;
      if (!strictInteger(intervalElement.from, &from) || !strictInteger(intervalElement.to, &to)) {
        rollback = true;
        return restoreFailed(error, LocalizedString("An interval has no readable time") + " (" +
                                        activityNamed(logElement) + ")");
      }
      if (InputRange::isBackupTime(from) && InputRange::isBackupTime(to) &&
          DAO::isRepairableBackwards(static_cast<double>(from), static_cast<double>(to))) {
        ZLOG_WARN("Restore: interval of activity {} ended {} s before it started; stored as zero "
                  "length",
                  guid, from - to);
        to = from;
      }
      if (!InputRange::isBackupTime(from) || !InputRange::isBackupTime(to) || from > to) {
        rollback = true;
        return restoreFailed(
            error,
            LocalizedString("An interval ends before it starts or lies outside the years 1 to 9999") +
                " (" + activityNamed(logElement) + ")");
      }
      // Intervals keep their identity, so a later sync does not see every interval twice.
      std::string_view intervalGuid = intervalElement.guid;
      if (!isUsableGuid(intervalGuid) || state.intervalGuids.count(intervalGuid))
        intervalGuid = state.generatedGuids.emplace_back(generateGUID());
      state.intervalGuids.insert(intervalGuid);
      intervals.push_back(Checked{from, to, intervalGuid});
    }

    if (!writer.insertLog(guid, comment)) {
      rollback = true;
      return cannotSave(error, "Cannot save time log");
    }
    for (const auto& interval : intervals) {
      if (!writer.insertInterval(interval.guid, interval.from, interval.to, guid, comment)) {
        rollback = true;
        return cannotSave(error, "Cannot save time log");
      }
    }
  }
  return true;
}
