// Writing an XML backup of the whole benchmark dataset, and restoring it (parse, delete, insert
// everything in one transaction).
#include <benchmark/benchmark.h>

#include <fstream>

#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/Backup/XMLWriter.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/UserService.h"
#include "bench/BenchDataset.h"
#include "platform/foundation/Home.h"

namespace {

bool datasetReady(benchmark::State& state) {
  auto& data = bench::BenchDataset::shared();
  if (!data.ok()) state.SkipWithError(data.error().c_str());
  return data.ok();
}

void BackupWrite(benchmark::State& state) {
  if (!datasetReady(state)) return;
  size_t bytes = 0;
  for (auto _ : state) {
    Ref<XMLWriter> writer = BackupService::sharedInstance().createXmlBackup2();
    bytes = writer->data().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

// The backup restored in every iteration: written once with whole seconds, so that restoring it
// leaves the dataset as it was for the benchmarks that run later.
std::string backupOfDataset() {
  Ref<DAO> dao = UserService::sharedInstance().dao();
  const bool seconds = dao->secondsPrecision();
  dao->setSecondsPrecision(true);
  const std::string data = BackupService::sharedInstance().createXmlBackup2()->data();
  dao->setSecondsPrecision(seconds);
  const std::string path = Home::documents() + "/bench.znr2bkp";
  std::ofstream(path, std::ios::binary) << data;
  return path;
}

void BackupRestore(benchmark::State& state) {
  if (!datasetReady(state)) return;
  static const std::string path = backupOfDataset();
  for (auto _ : state) {
    Error error;
    if (!BackupService::sharedInstance().restoreBackup(path, &error)) {
      state.SkipWithError((error.description + ": " + error.failureReason).c_str());
      break;
    }
  }
  state.counters["intervals"] = static_cast<double>(bench::BenchDataset::shared().intervalCount());
}

}  // namespace

BENCHMARK(BackupWrite)->Name("Backup/Write")->Unit(benchmark::kMillisecond);
BENCHMARK(BackupRestore)->Name("Backup/Restore")->Unit(benchmark::kMillisecond);
