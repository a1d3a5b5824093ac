// The in-memory table on a million rows (integer key, text, money): sorting and locating,
// next to a plain vector of structs with std::stable_sort and a linear find of the same rows.
// Each case reports the process's peak resident memory (rss_MB); run one case per process
// (--benchmark_filter) to see what that case alone costs.
#include "MTable.h"
#include <QtCore/QCollator>
#include <QtCore/QLocale>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <numeric>
#include <random>
#include <sys/resource.h>

namespace {

// Builds one fixed set of pseudo-random rows and times filling, sorting and searching it in the
// table, then the same work on a vector. The rows, the table and the sortable vector are
// function-local statics, built on first use and kept for the whole process, so cases run together
// share them. A sort case leaves its order behind in the table or the vector, while the source
// rows stay const. Each case ends in the same report of counters.
constexpr int kRows = 1000000;

struct TRowData {
  int Id;
  QString Name;
  Currency Sum;
};

// The fixed seed gives both sides the same rows on each run of a build. Ids may repeat, since
// nothing removes duplicates.
const std::vector<TRowData>& SourceRows() {
  static const std::vector<TRowData> rows = [] {
    static const char* const words[] = {"Альфа", "Бета", "Вектор", "Гранит", "Дельта", "Енисей", "Ёлка", "Заря",
                                        "Исток", "Кедр", "Лотос", "Меридиан", "Нива", "Орион", "Полюс", "Радуга"};
    std::mt19937 rng(12345);
    std::vector<TRowData> out;
    out.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
      const int id = static_cast<int>(rng() % 1000000000);
      const QString name = QString::fromUtf8(words[rng() % 16]) + QStringLiteral(" ") +
                           QString::fromUtf8(words[rng() % 16]) + QStringLiteral(" №") + QString::number(rng() % 100000);
      out.push_back({id, name, Currency::FromRaw(static_cast<std::int64_t>(rng() % 10000000000ULL))});
    }
    return out;
  }();
  return rows;
}

// On Linux ru_maxrss is in kilobytes, so 524288 gives 512 MB. It is a high-water mark and does not
// fall when memory is freed.
double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Built once and not deleted, so the table outlives all the cases.
TMTable& Table() {
  static TMTable* table = [] {
    auto* t = new TMTable;
    t->CreateField(QStringLiteral("Id"), ftInteger);
    t->CreateField(QStringLiteral("Name"), ftString, 60);
    t->CreateField(QStringLiteral("Sum"), ftCurrency);
    t->Open();
    t->DisableControls();
    // The values go in the order the fields were created: Id, Name, Sum. Changing one list means
    // changing the other.
    for (const TRowData& r : SourceRows()) t->AppendRecord({Variant(r.Id), Variant(r.Name), Variant(r.Sum)});
    t->EnableControls();
    return t;
  }();
  return *table;
}

// A permutation of 0 to n-1, each index exactly once; the same seed repeats it.
std::vector<int> Shuffled(int n, unsigned seed) {
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  return order;
}

void Report(benchmark::State& state) {
  state.counters["rss_MB"] = PeakRssMb();
  state.counters["rows"] = kRows;
}

void BM_MTable_Fill(benchmark::State& state) {
  // The first call does the work, inside the timing: it fills the table and, if no case has asked
  // for them yet, generates the source rows too.
  for (auto _ : state) benchmark::DoNotOptimize(Table().RowCount());
  state.counters["store_MB"] = static_cast<double>(Table().Store().MemoryUsed()) / (1024.0 * 1024.0);
  Report(state);
}

void SortTable(benchmark::State& state, const QString& fields) {
  // Fetched before the loop, so a fill started here stays out of the sort's time.
  TMTable& t = Table();
  unsigned seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    // Without a new shuffle the second iteration would sort rows already in order. Three
    // iterations use seeds 1, 2 and 3, and the shuffling is not timed.
    t.Store().Reorder(Shuffled(t.Store().Count(), seed++));
    t.IndexFields = fields;
    state.ResumeTiming();
    t.SortRecords();
  }
  Report(state);
}

void BM_MTable_SortInt(benchmark::State& state) { SortTable(state, QStringLiteral("Id")); }
void BM_MTable_SortText(benchmark::State& state) { SortTable(state, QStringLiteral("Name")); }
void BM_MTable_SortCurrency(benchmark::State& state) { SortTable(state, QStringLiteral("Sum")); }

void BM_MTable_LocateInt(benchmark::State& state) {
  TMTable& t = Table();
  // Index 999990, the tenth row from the end in source order.
  const int key = SourceRows()[kRows - 10].Id;
  for (auto _ : state) {
    // Returns the cursor to the first row, so each search starts from the same place.
    t.First();
    benchmark::DoNotOptimize(t.Locate(QStringLiteral("Id"), Variant(key), 0));
  }
  Report(state);
}

void BM_MTable_LocateText(benchmark::State& state) {
  TMTable& t = Table();
  // Every generated name holds a "№" and a number, so this key matches none and the search ends in
  // a miss.
  const QString key = QStringLiteral("нет такого");
  for (auto _ : state) benchmark::DoNotOptimize(t.Locate(QStringLiteral("Name"), Variant(key), 0));
  Report(state);
}

void BM_MTable_LocateTextCaseInsensitive(benchmark::State& state) {
  TMTable& t = Table();
  const QString key = QStringLiteral("НЕТ ТАКОГО");
  for (auto _ : state) benchmark::DoNotOptimize(t.Locate(QStringLiteral("Name"), Variant(key), loCaseInsensitive));
  Report(state);
}

// ---- the plain vector ----

std::vector<TRowData>& Vector() {
  // A copy of its own, because sorting reorders it and the find cases read the source rows in
  // their original order. QString shares its text between copies, so mostly the structs are
  // duplicated.
  static std::vector<TRowData> rows = SourceRows();
  return rows;
}

template <class Less>
void SortVector(benchmark::State& state, Less less) {
  std::vector<TRowData>& v = Vector();
  unsigned seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    // Same rule as for the table: each iteration sorts freshly shuffled rows, with the shuffle
    // outside the timing.
    std::shuffle(v.begin(), v.end(), std::mt19937(seed++));
    state.ResumeTiming();
    std::stable_sort(v.begin(), v.end(), less);
  }
  Report(state);
}

void BM_Vector_SortInt(benchmark::State& state) {
  SortVector(state, [](const TRowData& a, const TRowData& b) { return a.Id < b.Id; });
}
void BM_Vector_SortText(benchmark::State& state) {
  // QString's operator< compares UTF-16 code units without a locale, so "Ёлка" (U+0401) comes
  // before "Альфа" (U+0410).
  SortVector(state, [](const TRowData& a, const TRowData& b) { return a.Name < b.Name; });
}
void BM_Vector_SortTextCollated(benchmark::State& state) {
  // Built once outside the loop, so the sort's time holds the comparisons by Russian rules but not
  // the collator's construction.
  QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
  SortVector(state, [&](const TRowData& a, const TRowData& b) { return collator.compare(a.Name, b.Name) < 0; });
}
void BM_Vector_SortCurrency(benchmark::State& state) {
  SortVector(state, [](const TRowData& a, const TRowData& b) { return a.Sum < b.Sum; });
}

void BM_Vector_FindInt(benchmark::State& state) {
  const std::vector<TRowData>& v = SourceRows();
  // The source rows are never reordered, so the scan passes 999,990 rows before this one, unless
  // an equal Id stands earlier.
  const int key = v[kRows - 10].Id;
  for (auto _ : state)
    benchmark::DoNotOptimize(std::find_if(v.begin(), v.end(), [&](const TRowData& r) { return r.Id == key; }));
  Report(state);
}

void BM_Vector_FindText(benchmark::State& state) {
  const std::vector<TRowData>& v = SourceRows();
  const QString key = QStringLiteral("нет такого");
  for (auto _ : state)
    benchmark::DoNotOptimize(std::find_if(v.begin(), v.end(), [&](const TRowData& r) { return r.Name == key; }));
  Report(state);
}

}  // namespace

// One iteration is required: a second would find the table already built and time only the reading
// of its row count.
BENCHMARK(BM_MTable_Fill)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MTable_SortInt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MTable_SortText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MTable_SortCurrency)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MTable_LocateInt)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MTable_LocateText)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MTable_LocateTextCaseInsensitive)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Vector_SortInt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Vector_SortText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Vector_SortTextCollated)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Vector_SortCurrency)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Vector_FindInt)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Vector_FindText)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
