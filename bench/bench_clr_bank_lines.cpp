// The settlement centre's statement lines list "Выписки" over the office's lines (some 200 000,
// all of them the centre's here, a part in every tenth), all remainder states: its first screen
// with the entry and part counts of each line, against its own statement read by a plain query.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "ProgramBench.h"
#include "BenchMain.h"
#include "DataSet.h"
#include "GridBankLst.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {}, [&](TAmbDatabase* db, TAmbQuery& q) {
    RunQueryLines(&q, false,
                  {QStringLiteral("UPDATE BANKDORDER SET CLR=1;"),
                   QStringLiteral("INSERT INTO ClrPay (BnkCode, RegionCode, SumAll, Del) SELECT code, 7, (SumDeb+SumCre)/2, 0 FROM BANKDORDER"
                                  " WHERE code % 10 = 0;"),
                   QStringLiteral("UPDATE BANKDORDER b SET SumClr=(b.SumDeb+b.SumCre)/2 WHERE code % 10 = 0;"), QStringLiteral("ANALYZE;")});
    RunQueryLines(&q, true, {QStringLiteral("SELECT count(*) FROM BANKDORDER WHERE CLR=1")});
    std::printf("statement lines of the centre: %d\n", q.Fields(0)->AsInteger());
    q.Close();
    TGridBankLst list;
    list.SetClrState(TGridBankLst::csAll);
    list.Reopen();
    // The list's own statement read by a plain query: the same rows, counts and order.
    const QString bare = list.qSelect->SQL().Text();
    TAmbQuery first;
    first.SetDatabaseName(db->DatabaseName);
    amb::bench::Judge(
        QStringLiteral("clr: statement lines list, first screen of all lines with their counts"), amb::bench::kListGoal,
        [&] {
          list.Reopen();
          for (int i = 0; i < 40 && !list.GetDataSet()->Eof(); ++i) list.GetDataSet()->Next();
        },
        [&] {
          // Kept open as the list keeps its rows.
          first.Close();
          first.SQL().SetText(bare);
          first.Open();
          for (int i = 0; i < 40 && !first.Eof(); ++i) first.Next();
        },
        5,
        [&] {
          // The rest of each result materialises untimed: neither side's reopening waits for what
          // the other left on the server, as a clerk's next opening does not.
          db->FinishPending();
          db->FinishListsPending();
        });
  });
}
