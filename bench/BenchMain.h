#pragma once
// A benchmark program's frame: its figures run under the application it needs, and its exit code
// told by their verdicts.
#include "Verdict.h"
#include <QtCore/QCoreApplication>
#include <cstdio>
#include <exception>
#include <type_traits>

namespace amb::bench {

// Figures run under an application of TApp (a window benchmark's QApplication opens on the
// offscreen platform unless QT_QPA_PLATFORM names another). Returns VerdictExitCode(), or 1 with
// the failure printed when Figures throws.
template <class TApp = QCoreApplication, class TFigures>
int RunBenchmark(int argc, char** argv, const TFigures& Figures) {
  // A value the figures returned would be lost: the exit code is their verdicts'.
  static_assert(std::is_void_v<std::invoke_result_t<const TFigures&>>, "the figures return nothing");
  if constexpr (!std::is_same_v<TApp, QCoreApplication>) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  TApp app(argc, argv);
  try {
    Figures();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return VerdictExitCode();
}

}  // namespace amb::bench
