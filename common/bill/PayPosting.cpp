/*
 * Turns payment allocations into accounting entries by way of a temporary table. Its rows pass
 * through stages marked by the column no: 0 for seeded payments, 1 for their allocations, 2 for
 * one row per allocation and invoice block, which carries the accounts and sum of an entry.
 * GeneratePayProvEntries runs the steps in the order they need. The steps hand data on through
 * that table alone, so they must all run on one connection.
 */
#include "PayPosting.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "AmbSqlIniFile.h"
#include "SqlUtils.h"
#include "WriteJournal.h"

#include <libpq-fe.h>

namespace {

const QString kTable = QStringLiteral("tmp_PayProv");

void Run(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

// Swallows whatever the statement raises: it cleans up inside a catch block, where a second error
// would replace the one being handled.
void Quietly(TAmbQuery* Query, const QString& Sql) {
  try {
    Run(Query, {Sql});
  } catch (...) {
  }
}

}  // namespace

void CreatePayProvTable(TAmbQuery* Query) {
  // PostgreSQL rejects VARCHAR(0), so a path size of 0 still gives a column of width 1.
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(qMax(AccPathSize(), 1)) + QStringLiteral(") COLLATE \"C\" NULL");
  // A table left on the connection by an earlier run is dropped first, since the CREATE fails when
  // the name is taken.
  Run(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + kTable + QLatin1Char(';'),
              QStringLiteral("CREATE TEMP TABLE ") + kTable + QLatin1Char('('),
              QStringLiteral("no SMALLINT NULL, BudCode INT NULL, Reg SMALLINT NULL,"),
              QStringLiteral("keylsp INT NULL, keypay INT NULL, keybill INT NULL, keyblc INT NULL,"),
              QStringLiteral("dirpay SMALLINT NULL, dirbill SMALLINT NULL, typepay INT NULL, typeblc INT NULL,"),
              QStringLiteral("shifrpay VARCHAR(10) NULL, shifrblc VARCHAR(10) NULL,"),
              QStringLiteral("numpay VARCHAR(30) NULL, datepay TIMESTAMP(0) NULL, datelsp TIMESTAMP(0) NULL,"),
              QStringLiteral("sumlsp NUMERIC(19,4) NULL, sumbill NUMERIC(19,4) NULL, sumblc NUMERIC(19,4) NULL,"),
              QStringLiteral("deb ") + acc + QStringLiteral(", cre ") + acc + QLatin1Char(','),
              QStringLiteral("sumprv NUMERIC(19,4) NULL, comm VARCHAR(140) NULL)")});
}

// Each stage is inserted from the one before, which is then deleted, so a value must be in place
// before the next INSERT copies it on. An entry's sum is the allocation times the block's share of
// the invoice: 300 allocated to an invoice of 1000 with blocks of 600 and 400 gives 180 and 120.
// Where the invoice's sum is zero or null, sumprv stays null.
void FillPayProv(TAmbQuery* Query) {
  const QString t = kTable;
  // Builds the UPDATE that puts the account of a matching rule into one column. Without a match
  // the column stays null, and InsertPayProvEntries passes the row over.
  auto rule = [&](const char* Column, const char* Kind, const char* RefColumn, const char* DirColumn) {
    return QStringList{QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET"), QString::fromLatin1(Column) + QStringLiteral("=o.account"),
                       QStringLiteral("FROM buhoperref o"), QStringLiteral("WHERE o.table_id=") + SqlStrLiteral(QLatin1String(Kind)),
                       QStringLiteral("AND o.ref_id=t.") + QLatin1String(RefColumn), QStringLiteral("AND COALESCE(o.dtable_id,'')=''"),
                       QStringLiteral("AND COALESCE(o.dref_id,0)=0"), QStringLiteral("AND o.flgdir=t.") + QLatin1String(DirColumn) + QLatin1Char(';')};
  };
  QStringList l;
  l << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET") << QStringLiteral("shifrpay=r.shifr") << QStringLiteral("FROM reference r")
    << QStringLiteral("WHERE r.code=") + t + QStringLiteral(".typepay;");
  // Allocations of the seeded payments.
  l << QStringLiteral("INSERT INTO ") + t + QLatin1Char('(') << QStringLiteral("no,BudCode,keypay,keylsp,keybill,")
    << QStringLiteral("dirpay,typepay,shifrpay,numpay,datepay,") << QStringLiteral("datelsp,sumlsp") << QStringLiteral(") SELECT")
    << QStringLiteral("1,t.BudCode,l.keypay,l.keylsp,l.keybill,") << QStringLiteral("t.dirpay,t.typepay,t.shifrpay,t.numpay,t.datepay,")
    << QStringLiteral("l.datepay,COALESCE(l.sumpay,0)") << QStringLiteral("FROM listpay l,") + t + QStringLiteral(" t")
    << QStringLiteral("WHERE l.keypay=t.keypay AND t.no=0;");
  l << QStringLiteral("DELETE FROM ") + t << QStringLiteral("WHERE no=0;");
  l << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET") << QStringLiteral("dirbill=b.flgdir,sumbill=COALESCE(b.sumprc,0)")
    << QStringLiteral("FROM bill b") << QStringLiteral("WHERE b.keybill=") + t + QStringLiteral(".keybill;");
  // Each allocation over the blocks of its invoice.
  l << QStringLiteral("INSERT INTO ") + t + QLatin1Char('(') << QStringLiteral("no,BudCode,keypay,keylsp,keybill,keyblc,")
    << QStringLiteral("dirpay,dirbill,typepay,shifrpay,typeblc,numpay,datepay,") << QStringLiteral("datelsp,sumlsp,")
    << QStringLiteral("sumbill,sumblc") << QStringLiteral(") SELECT") << QStringLiteral("2,t.BudCode,t.keypay,t.keylsp,t.keybill,b.keyblc,")
    << QStringLiteral("t.dirpay,t.dirbill,t.typepay,t.shifrpay,b.codetype,t.numpay,t.datepay,") << QStringLiteral("t.datelsp,t.sumlsp,")
    << QStringLiteral("t.sumbill,b.sumall") << QStringLiteral("FROM listblc b,") + t + QStringLiteral(" t")
    << QStringLiteral("WHERE b.keybill=t.keybill AND t.no=1;");
  l << QStringLiteral("DELETE FROM ") + t << QStringLiteral("WHERE no=1;");
  // The text is cut to the width of comm, as a longer one would raise an error. COALESCE keeps the
  // suffix when the name is null.
  l << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET") << QStringLiteral("shifrblc=r.shifr,comm=left(COALESCE(r.name,'')||'(Оплата)',140)")
    << QStringLiteral("FROM reference r") << QStringLiteral("WHERE r.code=") + t + QStringLiteral(".typeblc;");
  // Only rules without a detail, of the document's direction.
  l << rule("deb", "orpaytype", "typepay", "dirpay");
  l << rule("cre", "orbilltype", "typeblc", "dirbill");
  // The block's share, exact to the fourth decimal.
  l << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET") << QStringLiteral("sumprv=round(sumlsp*sumblc/sumbill,4)")
    << QStringLiteral("WHERE sumbill<>0;");
  l << QStringLiteral("UPDATE ") + t + QStringLiteral(" Dst SET") << QStringLiteral("Reg=Pay.Reg") << QStringLiteral("FROM pay Pay")
    << QStringLiteral("WHERE Pay.KeyPay=Dst.KeyPay;");
  Run(Query, l);
}

void DeletePayProvEntries(TAmbQuery* Query) {
  Run(Query, {QStringLiteral("DELETE FROM BUHPROV Prv"), QStringLiteral("USING ") + kTable + QStringLiteral(" Tmp"),
              QStringLiteral("WHERE Prv.table_id='listpay'"), QStringLiteral("AND Prv.doc_id=Tmp.keylsp")});
}

// The column list and the SELECT list match by position. The optional columns are added under the
// same flag at the same place in both, so a new column needs a change in both halves.
void InsertPayProvEntries(TAmbQuery* Query) {
  TProvRec rec(BuhDatabaseName());
  const bool exe = HasExeIdField(rec);
  const bool log = HasChangeLogFields(rec);
  TAmbDatabase* db = FindAmbDatabase(BuhDatabaseName());
  QStringList l;
  l << QStringLiteral("INSERT INTO BUHPROV(") << QStringLiteral("BudCode,") << QStringLiteral("Reg,DebReg,CreReg,")
    << QStringLiteral("plan_id,place,shuser,") << QStringLiteral("datereg,numdoc,datedoc,") << QStringLiteral("deb,cre,sumprv,")
    << QStringLiteral("sign,value,");
  if (exe) l << QStringLiteral("ExeId,");
  if (log) l << QStringLiteral("ChgDate,UserID,");
  // The entry's datereg is the date of the allocation and its datedoc that of the payment, so the
  // two differ when a payment is allocated later.
  l << QStringLiteral("table_id,doc_id,comm") << QStringLiteral(") SELECT") << QStringLiteral("BudCode,")
    << SqlIntLiteral(OwnCouNo()) + QStringLiteral(",Reg,Reg,") << SqlStrLiteral(CurrentPlanId()) + QLatin1Char(',')
    << SqlStrLiteral(CurrentPlace().left(8)) + QLatin1Char(',') << SqlStrLiteral(CurrentLoginName().left(8)) + QLatin1Char(',')
    << QStringLiteral("datelsp,left(numpay,10),datepay,") << QStringLiteral("deb,cre,sumprv,") << QStringLiteral("'',0,");
  if (exe) l << SqlIntLiteral(SettingsStore() ? SettingsStore()->FileId() : 0) + QLatin1Char(',');
  if (log) l << QStringLiteral("LOCALTIMESTAMP,") + SqlIntLiteral(db ? db->GetUserCode() : 0) + QLatin1Char(',');
  // A row without both accounts gives no entry. The test on sumprv drops zero sums and null ones
  // alike.
  l << QStringLiteral("'listpay',keylsp,comm") << QStringLiteral("FROM ") + kTable << QStringLiteral("WHERE COALESCE(deb,'')<>''")
    << QStringLiteral("AND COALESCE(cre,'')<>''") << QStringLiteral("AND sumprv<>0");
  Run(Query, l);
}

void DropPayProvTable(TAmbQuery* Query) { Run(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + kTable}); }

// Stage 0 must carry the payment's direction, kind, number and date, as FillPayProv copies them
// from there. An unknown key seeds nothing, and the generation then changes no entries.
QStringList PayProvSeedSql(int KeyPay) {
  return {QStringLiteral("INSERT INTO ") + kTable + QLatin1Char('('), QStringLiteral("BudCode,"),
          QStringLiteral("no,keypay,dirpay,typepay,numpay,datepay"), QStringLiteral(") SELECT"), QStringLiteral("BudCode,"),
          QStringLiteral("0,keypay,flgdir,codetype,numreg,datereg"), QStringLiteral("FROM pay"),
          QStringLiteral("WHERE keypay=") + SqlIntLiteral(KeyPay)};
}

// The allocations' entries the generation replaces, as a condition on BUHPROV without the
// session's own table, so that the document window open around it can take them back.
static QString ReplacedEntries(TAmbQuery* Query) {
  // The keys are written into the text itself: allocations 12 and 15 give a condition ending in
  // doc_id IN (12,15). Without keys the answer is empty, since IN () is not valid SQL.
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT DISTINCT keylsp::text FROM ") + kTable + QStringLiteral(" WHERE keylsp IS NOT NULL")});
  QStringList keys;
  for (Query->First(); !Query->Eof(); Query->Next()) keys << Query->Fields(0)->AsString();
  Query->Close();
  if (keys.isEmpty()) return {};
  return QStringLiteral("table_id='listpay' AND doc_id IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
}

void GeneratePayProvEntries(TAmbQuery* Query, const QStringList& Seed) {
  const bool own = !QueryInTransaction(Query);
  try {
    if (own) Run(Query, {QStringLiteral("BEGIN;"), ChartLockSql(false)});
    else Run(Query, {ChartLockSql(false)});
    CreatePayProvTable(Query);
    Run(Query, Seed);
    FillPayProv(Query);
    TWriteJournal* journal = TWriteJournal::Active();
    // The keys can be read only after FillPayProv has put the allocations into the table, and are
    // not read at all without an active journal.
    const QString replaced = journal ? ReplacedEntries(Query) : QString();
    const QString db = Query->DatabaseName();
    // The old rows are noted before the delete, the new ones after the insert. One condition finds
    // both, as it goes by allocation and not by entry key.
    if (!replaced.isEmpty()) journal->NoteRowsBefore(db, QStringLiteral("BUHPROV"), QStringLiteral("KeyProv"), replaced);
    DeletePayProvEntries(Query);
    InsertPayProvEntries(Query);
    if (!replaced.isEmpty()) journal->NoteRowsInserted(db, QStringLiteral("BUHPROV"), QStringLiteral("KeyProv"), replaced);
    if (own) Run(Query, {QStringLiteral("COMMIT")});
  } catch (...) {
    // The rollback takes the table made inside the transaction with it.
    if (own) Quietly(Query, QStringLiteral("ROLLBACK"));
    else Quietly(Query, QStringLiteral("DROP TABLE IF EXISTS ") + kTable);
    // A transaction that was open already is left for its owner to roll back. PostgreSQL refuses
    // the DROP in a failed transaction; that refusal is swallowed and the first error goes on.
    throw;
  }
  // A temporary table outlives COMMIT by default, so it is dropped explicitly on success.
  DropPayProvTable(Query);
}
