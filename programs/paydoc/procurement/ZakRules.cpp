#include "ZakRules.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "SqlUtils.h"


namespace {

TAmbQuery* NewQuery(TAmbQuery& q, const QStringList& Sql) {
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(Sql);
  return &q;
}

QList<int> Keys(const QStringList& Sql) {
  TAmbQuery q;
  RunQuery(NewQuery(q, Sql), true);
  QList<int> r;
  for (q.First(); !q.Eof(); q.Next()) r << q.Fields(0)->AsInteger();
  return r;
}

}  // namespace

int ZakNextNumReg(TDateTime DateReg) {
  const int year = DateReg.Year();
  TAmbQuery q;
  RunQuery(NewQuery(q, {QStringLiteral("SELECT"), QStringLiteral("MAX(NumReg)"), QStringLiteral("FROM ZakHdr"),
                        QStringLiteral("WHERE DateReg>=") + SqlDateLiteral(TDateTime::EncodeDate(year, 1, 1)),
                        QStringLiteral("AND DateReg<") + SqlDateLiteral(TDateTime::EncodeDate(year + 1, 1, 1))}),
           true);
  return (q.Eof() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger()) + 1;
}

QList<int> ZakContractKeys(int ZakCode) {
  return Keys({QStringLiteral("SELECT KeyCnt FROM ZakContracts WHERE ZakCode = ") + SqlIntLiteral(ZakCode),
               QStringLiteral("ORDER BY KeyCnt")});
}

QList<int> ZakPaidOrders(int ZakCode) {
  return Keys({QStringLiteral("SELECT keyplp FROM ZakPaidPlp WHERE ZakCode = ") + SqlIntLiteral(ZakCode),
               QStringLiteral("ORDER BY keyplp")});
}

TZakSums ZakSums(int ZakCode) {
  TZakSums s;
  TAmbQuery q;
  RunQuery(NewQuery(q, {QStringLiteral("SELECT LstCnt, LstSumAll, DopCnt, DopSumAll, SumPay, SumPP, CntPlp, SumOst"),
                        QStringLiteral("FROM ZakHdrSums WHERE Id = ") + SqlIntLiteral(ZakCode)}),
           true);
  if (q.Eof()) return s;
  auto money = [&](int i) { return q.Fields(i)->IsNull() ? Currency() : q.Fields(i)->AsCurrency(); };
  s.LstCnt = q.Fields(0)->AsInteger();
  s.LstSumAll = money(1);
  s.DopCnt = q.Fields(2)->AsInteger();
  s.DopSumAll = money(3);
  s.SumPay = money(4);
  s.HasSumPP = !q.Fields(5)->IsNull();
  s.SumPP = money(5);
  s.CntPlp = q.Fields(6)->AsInteger();
  s.SumOst = money(7);
  return s;
}

void ZakAttach(int ZakCode, int CntCode) {
  TAmbQuery q;
  NewQuery(q, {QStringLiteral("INSERT INTO ZakByCont (ZakCode, CntCode) VALUES (") + SqlIntLiteral(ZakCode) +
                   QStringLiteral(", ") + SqlIntLiteral(CntCode) + QLatin1Char(')')})
      ->ExecSQL();
}

void ZakDetach(int ZakCode, int CntCode) {
  TAmbQuery q;
  NewQuery(q, {QStringLiteral("DELETE FROM ZakByCont WHERE ZakCode = ") + SqlIntLiteral(ZakCode) +
                   QStringLiteral(" AND CntCode = ") + SqlIntLiteral(CntCode)})
      ->ExecSQL();
}
