// Instant messages between two workstations: the time from a sender's AmbSendMessage to the
// message in the receiving program's list (listener thread, read, queued hand-over), beside the
// bare LISTEN, the same send and the read on plain connections; and the listener's CPU time
// while it waits through an idle minute.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "MessageThread.h"
#include "PgConnection.h"
#include "Verdict.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/resource.h>

namespace {

constexpr int kIdleSeconds = 60;
constexpr double kIdleCpuGoalMs = 50;

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    const QString conninfo = cluster.ConnInfo();
    amb::pg::PgConnection sender(conninfo);
    amb::bench::OpenCurrentDatabase(conninfo);

    int delivered = 0;
    TMessageThread::Deliver = [&](const QString&, const QString&, const QString&, TDateTime, const QString&) { ++delivered; };
    TMessageThread listener;
    if (!listener.Open(QStringLiteral("Bench"))) throw std::runtime_error(listener.ErrorText().toStdString());
    const QString key = listener.WaitID();

    // The bare path: a plain connection listening on a registration of its own.
    const QString bareKey = sender.Scalar(QStringLiteral("SELECT gen_random_uuid()::text"));
    sender.Exec(QStringLiteral("INSERT INTO AmbMessageWait (ID, ARM, UserID) VALUES ('%1', 'Bare', 0)").arg(bareKey));
    amb::pg::PgConnection bare(conninfo);
    bare.Exec(QStringLiteral("LISTEN \"%1\"").arg(sender.Scalar(QStringLiteral("SELECT AmbMessageChannel($1)"), {bareKey})));

    std::printf("instant messages: one listener, one sender on the same server\n");
    amb::bench::Judge(
        QStringLiteral("messaging: delivery of an instant message between two connections"), amb::bench::kListGoal,
        [&] {
          const int before = delivered;
          sender.Rows(QStringLiteral("SELECT AmbSendMessage($1, 1, 'Bench', 'Тема', 'Текст сообщения')"), {key});
          while (delivered == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        },
        [&] {
          sender.Rows(QStringLiteral("SELECT AmbSendMessage($1, 1, 'Bench', 'Тема', 'Текст сообщения')"), {bareKey});
          PGconn* c = bare.Handle();
          PGnotify* n = nullptr;
          while (!(n = (PQconsumeInput(c), PQnotifies(c)))) {
            pollfd fd{PQsocket(c), POLLIN, 0};
            ::poll(&fd, 1, 1000);
          }
          const QString id = QString::fromUtf8(n->extra);
          PQfreemem(n);
          bare.Rows(QStringLiteral("SELECT * FROM AmbReadMessage($1::int, 0)"), {id});
        },
        20);

    // Idle: the listener waits in poll() and costs nothing until a message comes; the main
    // thread sleeps through the minute, so the process's CPU time is the listener's.
    const double cpuBefore = CpuMs();
    QThread::sleep(kIdleSeconds);
    const double cpu = CpuMs() - cpuBefore;
    amb::bench::JudgeAbsolute(QStringLiteral("messaging: listener CPU time over an idle minute"), cpu, kIdleCpuGoalMs);
    QElapsedTimer stop;
    stop.start();
    listener.Finit();
    std::printf("listener stop: %lld ms, registration left: %s\n", static_cast<long long>(stop.elapsed()),
                sender.Scalar(QStringLiteral("SELECT count(*) FROM AmbMessageWait WHERE ID = $1::uuid"), {key}).toUtf8().constData());
    TMessageThread::Deliver = nullptr;
  });
}
