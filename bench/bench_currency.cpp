// Money arithmetic and parsing: the fixed-point type beside plain doubles doing the same work
// (the doubles' figures show what exactness costs; no goal is set on them).
#include "Currency.h"
#include <benchmark/benchmark.h>

static void BM_CurrencyParse(benchmark::State& state) {
  const QString text = QStringLiteral("1234567.8912");
  for (auto _ : state) benchmark::DoNotOptimize(Currency::Parse(text));
}
BENCHMARK(BM_CurrencyParse);

static void BM_DoubleParse(benchmark::State& state) {
  const QString text = QStringLiteral("1234567.8912");
  for (auto _ : state) benchmark::DoNotOptimize(text.toDouble());
}
BENCHMARK(BM_DoubleParse);

static void BM_CurrencySum(benchmark::State& state) {
  Currency step = Currency::Parse(QStringLiteral("0.01"));
  for (auto _ : state) {
    Currency total;
    for (int i = 0; i < 1000; ++i) total += step;
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_CurrencySum);

static void BM_DoubleSum(benchmark::State& state) {
  double step = 0.01;
  benchmark::DoNotOptimize(step);
  for (auto _ : state) {
    double total = 0;
    for (int i = 0; i < 1000; ++i) total += step;
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_DoubleSum);

BENCHMARK_MAIN();
