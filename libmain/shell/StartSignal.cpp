/*
 * Ends the program from a zero-delay timer, flushing the line before the event loop is told to
 * exit.
 */
#include "StartSignal.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <cstdio>

void SignalStartedWhenAsked(QObject* Context) {
  if (!qEnvironmentVariableIsSet("AMB_EXIT_WHEN_STARTED")) return;
  QTimer::singleShot(0, Context, [] {
    std::fputs("main window up\n", stdout);
    std::fflush(stdout);
    QCoreApplication::exit(0);
  });
}
