// Money arithmetic and parsing: the fixed-point type against plain doubles.
#include "Currency.h"
#include <benchmark/benchmark.h>

static void BM_CurrencyParse(benchmark::State& state) {
  const QString text = QStringLiteral("1234567.8912");
  for (auto _ : state) benchmark::DoNotOptimize(Currency::Parse(text));
}
BENCHMARK(BM_CurrencyParse);

static void BM_CurrencySum(benchmark::State& state) {
  Currency step = Currency::Parse(QStringLiteral("0.01"));
  for (auto _ : state) {
    Currency total;
    for (int i = 0; i < 1000; ++i) total += step;
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_CurrencySum);

BENCHMARK_MAIN();
