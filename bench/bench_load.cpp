// Fifty and then a hundred workstations on one server: each a process of its own on the office
// data set, logged in as a clerk whose saves the server checks, saving documents through the
// programs' own save routines with a pause of 0 to 400 ms between saves (a payment order under
// its obligation's remainder check, a cash order posted by its operation template, an invoice
// with a block, lines and an allocation, a fund distribution with its lines, the last as the
// fund's clerk, whom the server counts among the administrators). The times of each kind of
// save, p50, p95 and p99, beside those of one workstation alone on the same server.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BilRecords.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "Disp.h"
#include "FormPlp.h"
#include "KasOrdLogic.h"
#include "KasRecords.h"
#include "PgConnection.h"
#include "PlpRec.h"
#include "Prompter.h"
#include "Verdict.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <libpq-fe.h>

namespace {

// The crowds judged, each beside the one workstation alone; each takes places of its own.
constexpr int kCrowds[] = {50, 100};
constexpr int kPlaces = 50 + 100 + 1;
// Cycles of every kind of save; the first of each workstation warms its connection and is not
// counted. The lone workstation saves enough for its 95th percentile to be more than its slowest
// save.
constexpr int kCyclesTogether = 6;
constexpr int kCyclesAlone = 41;
constexpr int kMaxPauseMs = 400;
// No workstation starts a cycle after this long, and none is waited for longer than the limit.
constexpr int kWorkstationSeconds = 120;
constexpr int kRunLimitMs = 180000;
constexpr double kP99GoalMs = 20;
constexpr double kP95AgainstAlone = 2.0;

// Keys of the run's own rows, above the office's.
constexpr int kKeyBase = 9900000;
constexpr int kTemplate = 990001;

const QString kClerk = QStringLiteral("amb_load_clerk");
// The fund's distributions know no centre and ask no right: the server keeps them for the
// administrators, so the fund's clerk is one and saves them on a connection of his own.
const QString kFundClerk = QStringLiteral("amb_load_fund");
const QString kFundDatabase = QStringLiteral("Fund");

const char* const kKinds[] = {"payment order", "cash order", "invoice", "invoice line", "allocation", "fund distribution"};

// What a workstation is given: its number, the budget of its entries and its correspondent.
struct TPlace {
  int No = 0;
  int BudCode = 0;
  int Firm = 0;
};

void Exec(TAmbDatabase* Db, const char* Sql) {
  PGresult* r = PQexec(Db->Handle(), Sql);
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  const std::string error = ok ? std::string() : PQerrorMessage(Db->Handle());
  PQclear(r);
  if (!ok) throw std::runtime_error(Sql + (": " + error));
}

// A payment order saved as its window saves one bound to an obligation: the obligation's row
// locked and its remainder checked, then the order, in one transaction.
void SavePaymentOrder(const TPlace& P, int Seq) {
  TAmbDatabase* db = CurrentDatabase();
  db->FinishPending();
  TPlpRec rec;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("NumDoc"))->SetAsInteger(Seq);
  rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2025, 12, 15));
  rec.FieldByName(QStringLiteral("CodePay"))->SetAsInteger(P.Firm);
  rec.FieldByName(QStringLiteral("CntCode"))->SetAsInteger(kKeyBase + P.No);
  rec.FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(Currency::Parse(QStringLiteral("1250.50")));
  Exec(db, "BEGIN");
  try {
    if (!CheckBoRemainder(kKeyBase + P.No, 0, Currency::Parse(QStringLiteral("1250.50"))) || !rec.InsertRaising())
      throw std::runtime_error("the payment order was refused");
  } catch (...) {
    Exec(db, "ROLLBACK");
    throw;
  }
  Exec(db, "COMMIT");
}

// A cash order stored and then posted by its operation's template, the entries of an earlier
// posting cleared first, as the order's window posts it.
void SaveCashOrder(const TPlace& P, int Seq) {
  TKasOrdRec rec;
  rec.ClearValues();
  const TDateTime day = TDateTime::EncodeDate(2025, 12, 15);
  rec.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(0);
  rec.FieldByName(QStringLiteral("NumDoc"))->SetAsInteger(Seq);
  rec.FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(day);
  rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(day);
  rec.FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(Currency::Parse(QStringLiteral("700.00")));
  rec.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(P.BudCode);
  rec.FieldByName(QStringLiteral("CodeType"))->SetAsInteger(kTemplate);
  if (!rec.InsertRaising()) throw std::runtime_error("the cash order was refused");
  const int code = rec.FieldByName(QStringLiteral("Code"))->GetAsInteger();
  int first = 0;
  RunOrderTransaction(CurrentDatabaseName(), [&] {
    QStringList lines;
    AddDelDocEntriesSql(lines, kKasOrdTable, code);
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, false, lines);
    first = PostEntriesByTemplate(QString::number(Seq), kKasOrdTable, code, day, day, kKasOrdTable, code, Currency::Parse(QStringLiteral("700.00")),
                                  QString(), QString(), 0, kTemplate, P.BudCode, QString(), QString(), QString(), QString(), 0, false);
  });
  if (first == 0) throw std::runtime_error("the cash order was not posted");
}

// A fund distribution with its cells, written in the header's batch.
void SaveDistribution(int Seq) {
  TDispRec rec;
  rec.SetDatabaseName(kFundDatabase);
  rec.Reopen();
  rec.SetKeyFields(QStringLiteral("ID"), QString());
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("Dir"))->SetAsInteger(1);
  rec.FieldByName(QStringLiteral("ParCode"))->SetAsInteger(1);
  rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2025, 12, 15));
  rec.FieldByName(QStringLiteral("NPlt"))->SetAsString(QString::number(Seq));
  rec.FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(Currency::Parse(QStringLiteral("300.00")));
  rec.SetPendingLines({{1, 11, Currency::Parse(QStringLiteral("100.00"))},
                       {2, 11, Currency::Parse(QStringLiteral("120.00"))},
                       {20, 12, Currency::Parse(QStringLiteral("80.00"))}});
  if (!rec.InsertRaising()) throw std::runtime_error("the distribution was refused");
}

int NewBill(const TPlace& P, int Seq) {
  TBilRec rec;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(0);
  rec.FieldByName(QStringLiteral("Place"))->SetAsString(QStringLiteral("НАГР"));
  rec.FieldByName(QStringLiteral("NumReg"))->SetAsString(QStringLiteral("Н%1-%2").arg(P.No).arg(Seq));
  rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2025, 12, 15));
  rec.FieldByName(QStringLiteral("SprPay"))->SetAsInteger(1);
  rec.FieldByName(QStringLiteral("CodePay"))->SetAsInteger(P.Firm);
  rec.FieldByName(QStringLiteral("SprSrc"))->SetAsInteger(1);
  rec.FieldByName(QStringLiteral("CodeSrc"))->SetAsInteger(P.Firm);
  if (!rec.InsertRaising()) throw std::runtime_error("the invoice was refused");
  const int bill = rec.FieldByName(QStringLiteral("keybill"))->GetAsInteger();
  TBlcRec blc;
  blc.ClearValues();
  blc.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(bill);
  blc.FieldByName(QStringLiteral("CodeType"))->SetAsInteger(381);
  if (!blc.InsertRaising()) throw std::runtime_error("the invoice's block was refused");
  return bill;
}

int BlockOf(int Bill) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT keyBlc FROM listblc WHERE KeyBill=%1").arg(Bill)});
  const int blc = q.Fields(0)->AsInteger();
  q.Close();
  return blc;
}

// A line written as the invoice's line list writes it: with the invoice's recalculation in its
// transaction.
void SaveLine(int Bill, int Block, int N) {
  TLsnRec rec;
  rec.RecalcBillOnWrite = true;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(Bill);
  rec.FieldByName(QStringLiteral("keyBlc"))->SetAsInteger(Block);
  rec.FieldByName(QStringLiteral("Descr"))->SetAsString(QStringLiteral("Услуга %1").arg(N));
  rec.FieldByName(QStringLiteral("Quantity"))->SetAsFloat(N);
  rec.FieldByName(QStringLiteral("Cost"))->SetAsCurrency(Currency::Parse(QStringLiteral("100.00")));
  rec.FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(Currency::Parse(QString::number(100 * N)));
  if (!rec.InsertRaising()) throw std::runtime_error("the invoice line was refused");
}

void SaveAllocation(const TPlace& P, int Bill) {
  TLspRec rec;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(Bill);
  rec.FieldByName(QStringLiteral("KeyPay"))->SetAsInteger(kKeyBase + P.No);
  rec.FieldByName(QStringLiteral("SumPay"))->SetAsCurrency(Currency::Parse(QStringLiteral("300.00")));
  rec.FieldByName(QStringLiteral("DatePay"))->SetAsDateTime(TDateTime::EncodeDate(2025, 12, 15));
  if (!rec.InsertRaising()) throw std::runtime_error("the allocation was refused");
}

// A workstation has nobody to answer a message: it ends the run with its text.
class TFailingPrompter : public TAmbPrompter {
public:
  int MessageBox(const QString& Text, const QString&, int) override { throw std::runtime_error(Text.toStdString()); }
  bool SelectFileName(QString&, const QString&, const QString&, const QString&, const QString&, bool) override { return false; }
  bool ChooseFont(QFont&) override { return false; }
};

// One workstation: says "ready" once connected, starts at a line on its input, prints
// "<kind>\t<ms>" for every save counted.
int Workstation(const QString& ConnInfo, const QString& FundConnInfo, const TPlace& P, int Cycles) {
  amb::bench::OpenCurrentDatabase(ConnInfo);
  TAmbDatabase fund;
  fund.DatabaseName = kFundDatabase;
  fund.ErrOnNoUsr = false;
  fund.ConnectionString = QString(FundConnInfo).replace(QLatin1Char(' '), QLatin1Char(';'));
  fund.Open();
  TFailingPrompter prompter;
  SetPrompter(&prompter);
  // The office's chart, as the programs have it from their section.
  SetCurrentPlanId(QStringLiteral("P1"));
  std::mt19937 random(unsigned(P.No) * 7919u + 17u);
  std::uniform_int_distribution<int> pause(0, kMaxPauseMs);
  std::printf("ready\n");
  std::fflush(stdout);
  std::string go;
  std::getline(std::cin, go);
  QElapsedTimer running;
  running.start();
  int seq = P.No * 1000;
  for (int c = 0; c < Cycles && running.elapsed() < kWorkstationSeconds * 1000; ++c) {
    const auto save = [&](int Kind, const std::function<void()>& Step) {
      std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
      const double ms = amb::bench::Ms(Step);
      if (c > 0) std::printf("%d\t%.3f\n", Kind, ms);
    };
    ++seq;
    save(0, [&] { SavePaymentOrder(P, seq); });
    save(1, [&] { SaveCashOrder(P, seq); });
    int bill = 0;
    save(2, [&] { bill = NewBill(P, seq); });
    const int block = BlockOf(bill);
    for (int n = 1; n <= 3; ++n) save(3, [&] { SaveLine(bill, block, n); });
    save(4, [&] { SaveAllocation(P, bill); });
    save(5, [&] { SaveDistribution(seq); });
  }
  std::fflush(stdout);
  return 0;
}

// The run's obligations and payments, one of each per workstation, and the cash template.
TPlace Prepare(amb::pg::PgConnection& Db) {
  TPlace p;
  p.BudCode = Db.Scalar(QStringLiteral("SELECT min(BudCode) FROM BUHPROV WHERE COALESCE(BudCode,0)<>0")).toInt();
  p.Firm = Db.Scalar(QStringLiteral("SELECT min(code) FROM Firm")).toInt();
  const QString accounts = QStringLiteral("SELECT Path FROM buhplan WHERE Plan_Id='P1' AND TypeSub=0 ORDER BY Path LIMIT 1 OFFSET %1");
  const QString deb = Db.Scalar(accounts.arg(0)), cre = Db.Scalar(accounts.arg(1));
  // The data set writes its keys itself: every key sequence goes past the keys there are, as
  // after a clerk's own saves.
  Db.Exec(QStringLiteral("DO $$ DECLARE c record; BEGIN"
                         " FOR c IN SELECT table_name t, column_name k FROM information_schema.columns"
                         "  WHERE table_schema = 'public' AND (is_identity = 'YES' OR column_default LIKE 'nextval%') LOOP"
                         "  EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, %L), GREATEST((SELECT max(%I) FROM %I), 1))', c.t, c.k, c.k, c.t);"
                         " END LOOP; END $$"));
  Db.Exec(QStringLiteral("INSERT INTO AmbContract (KeyCnt, NumCnt, SumRub, IsBO) SELECT %1+g, 'НАГР-'||g, 1000000000, 1"
                         " FROM generate_series(0, %2) g;"
                         "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumRec, DateReg, SumPrc)"
                         " SELECT %1+g, %1+g, 1, 0, 'НАГР', DATE '2025-12-01', 1000000000 FROM generate_series(0, %2) g;"
                         "INSERT INTO buhhoper (code, Plan_Id, name) VALUES (%3, 'P1', 'Нагрузка');"
                         "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, Sign, Value, Comm) VALUES"
                         " (%3, 'P1', '%4', '%5', '%', 80, 'Основная часть'), (%3, 'P1', '%4', '%5', '%', 20, 'Остаток');"
                         "ANALYZE AmbContract; ANALYZE pay;")
              .arg(kKeyBase)
              .arg(kPlaces - 1)
              .arg(kTemplate)
              .arg(deb, cre));
  // The workstations are clerks of the suite, not its owner: every save passes the server's
  // checks of centres and actions. A clerk of the head office, every centre his, with every
  // action on the documents he saves, as a site gives them.
  amb::bench::EnsureUserLogin(Db, kClerk);
  amb::bench::EnsureUserLogin(Db, kFundClerk);
  Db.Exec(QStringLiteral("GRANT amb_admin TO %1").arg(kFundClerk));
  Db.Exec(QStringLiteral(
      "DELETE FROM UsrList WHERE UsrCode = 9052;"
      "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm) VALUES (9052, '%1', 'load', 'Бухгалтер');"
      "DELETE FROM CouHdrRights WHERE UsrCode = 9052;"
      "INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (9052, 2);"
      "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)"
      " SELECT v.rkey, v.name, v.path, v.kind, v.varlst, v.defval, v.isgrp FROM (VALUES"
      "  (9320, 'Касса', '', 0, NULL, NULL, 1),"
      "  (9321, 'Ордера', 'Касса', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),"
      "  (9330, 'Инвойсы', '', 0, NULL, NULL, 1),"
      "  (9331, 'Счета', 'Инвойсы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр', 0),"
      "  (9332, 'Платежи', 'Инвойсы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр', 0))"
      "  v (rkey, name, path, kind, varlst, defval, isgrp)"
      " WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = v.path AND d.name = v.name);"
      "DELETE FROM UsrRights WHERE usr = 9052;"
      "INSERT INTO UsrRights (usr, defcode, value)"
      " SELECT 9052, min(d.rkey), v.value FROM (VALUES ('ЦОУ', 'Текущий', 'Город'),"
      "  ('Бланкорий', 'Платежные поручения', 'Просмотр;Добавление;Изменение;Удаление'),"
      "  ('Касса', 'Ордера', 'Просмотр;Добавление;Изменение;Удаление'),"
      "  ('Инвойсы', 'Счета', 'Просмотр;Добавление;Изменение;Удаление'),"
      "  ('Инвойсы', 'Платежи', 'Просмотр;Добавление;Изменение;Удаление')) v (path, name, value)"
      " JOIN DefRights d ON COALESCE(d.path, '') = v.path AND d.name = v.name GROUP BY v.value, v.path, v.name;")
              .arg(kClerk));
  return p;
}

// Starts Count workstations from First, lets them go together once all are connected, and
// gathers their figures by kind.
std::vector<std::vector<double>> RunWorkstations(const QString& ConnInfo, const TPlace& P, int First, int Count, int Cycles) {
  std::vector<std::unique_ptr<QProcess>> procs;
  for (int i = 0; i < Count; ++i) {
    auto proc = std::make_unique<QProcess>();
    proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc->start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--workstation"), ConnInfo, QString::number(First + i), QString::number(P.BudCode), QString::number(P.Firm),
                 QString::number(Cycles)});
    if (!proc->waitForStarted(30000)) throw std::runtime_error("a workstation did not start");
    procs.push_back(std::move(proc));
  }
  std::vector<QByteArray> out(procs.size());
  for (size_t i = 0; i < procs.size(); ++i) {
    while (!out[i].contains("ready\n")) {
      if (!procs[i]->waitForReadyRead(60000)) throw std::runtime_error("a workstation did not connect");
      out[i] += procs[i]->readAllStandardOutput();
    }
  }
  for (auto& p : procs) {
    p->write("go\n");
    p->waitForBytesWritten(10000);
  }
  QElapsedTimer limit;
  limit.start();
  for (size_t i = 0; i < procs.size(); ++i) {
    const int left = std::max(1000, int(kRunLimitMs - limit.elapsed()));
    if (!procs[i]->waitForFinished(left)) {
      for (auto& p : procs) p->kill();
      for (auto& p : procs) p->waitForFinished();
      throw std::runtime_error("a workstation ran past the run's limit");
    }
    out[i] += procs[i]->readAllStandardOutput();
    if (procs[i]->exitStatus() != QProcess::NormalExit || procs[i]->exitCode() != 0) throw std::runtime_error("a workstation failed");
  }
  std::vector<std::vector<double>> byKind(std::size(kKinds));
  for (const QByteArray& o : out)
    for (const QByteArray& line : o.split('\n')) {
      const QList<QByteArray> cells = line.split('\t');
      if (cells.size() == 2) byKind.at(size_t(cells[0].toInt())).push_back(cells[1].toDouble());
    }
  return byKind;
}

// The nearest-rank percentile.
double Percentile(std::vector<double> V, double P) {
  if (V.empty()) return 0;
  std::sort(V.begin(), V.end());
  const size_t rank = size_t(std::ceil(P / 100 * double(V.size())));
  return V[std::min(V.size() - 1, rank == 0 ? 0 : rank - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  // A workstation of the run is a process of its own, whose exit code tells how its saves went.
  int workstation = 0;
  const int rc = amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 7 && args[1] == QLatin1String("--workstation")) {
      TPlace p;
      p.No = args[3].toInt();
      p.BudCode = args[4].toInt();
      p.Firm = args[5].toInt();
      const QString fund = QString(args[2]).replace(QStringLiteral(" user=") + kClerk, QStringLiteral(" user=") + kFundClerk);
      workstation = Workstation(args[2], fund, p, args[6].toInt());
      return;
    }
    amb::bench::TBenchCluster cluster;
    TPlace place;
    {
      amb::pg::PgConnection admin(cluster.ConnInfo());
      place = Prepare(admin);
    }
    const QString clerk = cluster.ConnInfo() + QStringLiteral(" user=") + kClerk;
    // The lone workstation takes the last place, the crowds the places before it, so that the
    // documents of each are their own.
    const auto alone = RunWorkstations(clerk, place, kPlaces - 1, 1, kCyclesAlone);
    int first = 0;
    for (const int crowd : kCrowds) {
      const auto together = RunWorkstations(clerk, place, first, crowd, kCyclesTogether);
      first += crowd;
      std::printf("saves of %d workstations at once beside one alone, pauses of 0-%d ms (p50 / p95 / p99 ms, count)\n", crowd, kMaxPauseMs);
      std::vector<double> allAlone, allTogether;
      for (size_t k = 0; k < std::size(kKinds); ++k) {
        const auto& a = alone[k];
        const auto& t = together[k];
        allAlone.insert(allAlone.end(), a.begin(), a.end());
        allTogether.insert(allTogether.end(), t.begin(), t.end());
        std::printf("  %-18s %3d at once %6.2f %6.2f %6.2f (%zu), alone %6.2f %6.2f %6.2f (%zu)\n", kKinds[k], crowd, Percentile(t, 50),
                    Percentile(t, 95), Percentile(t, 99), t.size(), Percentile(a, 50), Percentile(a, 95), Percentile(a, 99), a.size());
      }
      std::printf("  %-18s %3d at once %6.2f %6.2f %6.2f (%zu), alone %6.2f %6.2f %6.2f (%zu)\n", "all", crowd, Percentile(allTogether, 50),
                  Percentile(allTogether, 95), Percentile(allTogether, 99), allTogether.size(), Percentile(allAlone, 50),
                  Percentile(allAlone, 95), Percentile(allAlone, 99), allAlone.size());
      for (size_t k = 0; k < std::size(kKinds); ++k) {
        const QString kind = QString::fromUtf8(kKinds[k]);
        amb::bench::JudgeAbsolute(QStringLiteral("load: %1 save, p99 of %2 workstations").arg(kind).arg(crowd), Percentile(together[k], 99),
                                  kP99GoalMs);
        amb::bench::JudgeFigures(QStringLiteral("load: %1 save, p95 of %2 workstations against one alone").arg(kind).arg(crowd),
                                 Percentile(together[k], 95), Percentile(alone[k], 95), kP95AgainstAlone);
      }
    }
  });
  return workstation != 0 ? workstation : rc;
}
