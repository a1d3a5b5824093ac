// libFuzzer target of the estimate formula language, built by hand (not by the suite):
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -Ilibmain/db \
//     -Iprograms/stor/estimates/formula $(pkg-config --cflags Qt6Core) bench/fuzz_formula.cpp \
//     programs/stor/estimates/formula/*.cpp -Lbuild/lib -Wl,-rpath,$PWD/build/lib -lamb_db \
//     $(pkg-config --libs Qt6Core) -o /tmp/fuzz_formula
//   ASAN_OPTIONS=quarantine_size_mb=64 /tmp/fuzz_formula -max_total_time=300 -timeout=10 -rss_limit_mb=2048 \
//     /tmp/formula_corpus bench/fuzz_formula_corpus
// Any text is checked and run with stub handlers without a crash or a hang; a failure names a
// place inside the text and says what it is. The corpus is replayed by the formula tests.
#include "tests/FormulaFuzzOne.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString fault =
      amb::fuzz::FormulaFuzzOne(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  if (!fault.isEmpty()) {
    std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
    std::abort();
  }
  return 0;
}
