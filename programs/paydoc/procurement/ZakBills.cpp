/*
 * Links bills to procurements through TblToTbl and copies a bill's lines into ZakLst. Attaching
 * and copying follow one path: InTransaction opens a query, the bill row is locked, a check looks
 * for an earlier use, and only then is anything written. The row lock lasts until the transaction
 * ends, so a second call for the same bill waits and then sees the first one's result. Detaching
 * is a single DELETE.
 */
#include "ZakBills.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "DataSet.h"
#include "SqlUtils.h"

#include <functional>

namespace {

void Exec(TAmbQuery& Q, const QString& Sql) {
  Q.Close();
  Q.SQL().Assign({Sql});
  Q.ExecSQL();
}

// No row and a null both come back as 0, so this suits only queries in which 0 can mean nothing
// found.
int Int(TAmbQuery& Q, const QString& Sql) {
  Q.Close();
  Q.SQL().Assign({Sql});
  RunQuery(&Q, true);
  const int v = Q.Eof() || Q.Fields(0)->IsNull() ? 0 : Q.Fields(0)->AsInteger();
  Q.Close();
  return v;
}

template <class R>
R InTransaction(const std::function<R(TAmbQuery&)>& Body) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  R r{};
  // Body must run its statements on the query it is given, as the transaction is opened on that
  // one.
  RunInTransaction(&q, [&] { r = Body(q); });
  return r;
}

QString LockBill(int KeyBill) { return QStringLiteral("SELECT KeyBill FROM bill WHERE KeyBill=%1 FOR UPDATE").arg(SqlIntLiteral(KeyBill)); }

}  // namespace

int ZakAttachBill(int ZakCode, int KeyBill) {
  return InTransaction<int>([&](TAmbQuery& q) {
    Exec(q, LockBill(KeyBill));
    const int holder = Int(q, QStringLiteral("SELECT SrcId FROM TblToTbl WHERE DstTbl='bill' AND DstId=%1 AND SrcTbl='zakhdr'"
                                             " ORDER BY SrcId LIMIT 1")
                                  .arg(SqlIntLiteral(KeyBill)));
    // The holder may be ZakCode itself: if procurement 12 holds bill 7, attaching it again to 12
    // answers 12, not 0.
    if (holder) return holder;
    Exec(q, QStringLiteral("INSERT INTO TblToTbl(DstId,DstTbl,SrcId,SrcTbl) VALUES (%1,'bill',%2,'zakhdr')")
                .arg(SqlIntLiteral(KeyBill), SqlIntLiteral(ZakCode)));
    return 0;
  });
}

void ZakDetachBills(int ZakCode, const QList<int>& Keys) {
  // An empty list would produce IN (), which is a syntax error.
  if (Keys.isEmpty()) return;
  QStringList keys;
  for (int k : Keys) keys << SqlIntLiteral(k);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  Exec(q, QStringLiteral("DELETE FROM TblToTbl WHERE SrcId=%1 AND SrcTbl='zakhdr' AND DstTbl='bill' AND DstId IN (%2)")
              .arg(SqlIntLiteral(ZakCode), keys.join(QLatin1Char(','))));
}

QString ZakCopyBillToItemLines(int ZakCode, int KeyBill) {
  return InTransaction<QString>([&](TAmbQuery& q) -> QString {
    Exec(q, LockBill(KeyBill));
    q.Close();
    q.SQL().Assign({QStringLiteral("SELECT Hdr.Id, Hdr.NumReg FROM ZakLst Lst JOIN ZakHdr Hdr ON Hdr.Id=Lst.HdrCode"
                                   " AND Lst.HdrKind=1 WHERE Lst.SrcDocCode=%1 ORDER BY Hdr.Id LIMIT 1")
                        .arg(SqlIntLiteral(KeyBill))});
    RunQuery(&q, true);
    if (!q.Eof()) {
      const int id = q.Fields(0)->AsInteger();
      const QString num = q.Fields(1)->AsString().trimmed();
      q.Close();
      if (id == ZakCode) return QStringLiteral("Номенклатура из СФ уже экспортировалась в закупку!");
      return QStringLiteral("Номенклатура из СФ уже экспортировалась в закупку №") + num + QLatin1Char('!');
    }
    q.Close();
    // Line keys are MAX + 1 under the table's lock, taken in a statement of its own.
    Exec(q, QStringLiteral("SELECT AmbSerialize('zaklst')"));
    // At read committed isolation a statement sees what was committed before it began, so MAX
    // counts lines committed during the wait for the lock. With MAX 40, three lines get 41, 42 and
    // 43. The LEFT JOIN keeps lines whose CodeNom has no nomenclature entry, with OKDP, Ord and
    // OKPD null.
    Exec(q, QStringLiteral(
                "INSERT INTO ZakLst(Id,HdrCode,HdrKind,NomCode,Descr,COSGU,Cbc,OKDP,Ord,OKPD,Model,EDIzm,Quantity,Cost,SumAll,SrcDocCode)"
                " SELECT (SELECT COALESCE(MAX(Id),0) FROM ZakLst) + row_number() OVER (ORDER BY Lsn.ctid),"
                " Hdr.Id, 1, Lsn.CodeNom, Lsn.Descr, Hdr.COSGU, Hdr.Cbc, Nom.OKDP::varchar(7),"
                " (SELECT Src.Ord FROM BuhOKDP Src WHERE Src.Shifr=Nom.OKDP ORDER BY Src.Id LIMIT 1),"
                " Nom.OKPD, '', Lsn.EdIzm, Lsn.Quantity, Lsn.Cost, Lsn.SumAll, Lsn.KeyBill"
                " FROM listnom Lsn JOIN ZakHdr Hdr ON Hdr.Id=%2"
                " LEFT JOIN Nomenclature Nom ON Nom.keyNom=Lsn.CodeNom WHERE Lsn.KeyBill=%1")
                .arg(SqlIntLiteral(KeyBill), SqlIntLiteral(ZakCode)));
    return QString();
  });
}
