/*
 * Builds a supplier settlements journal in temporary tables and shows it as a grid with banded
 * headers. BuildJournal gathers the documents, their accounting entries and the opening balances,
 * and writes one report table whose TypeNN tells the row kinds apart: 1 a correspondent, 2 a
 * document, 3 the grand total. The debit and credit columns are not fixed: each distinct account
 * triple found in the entries gets its own Db or Cr column, numbered from 0. DebAccounts and
 * CreAccounts carry those numbers over to SetupFields, which labels the columns, and
 * RebuildColumns then splits the labels into header levels. BuildQuery only reads the report
 * table, so the journal must have been built before its query is opened.
 */
#include "GridZhoBil.h"

#include "AmbDBGridView.h"
#include "AmbQuery.h"
#include "BandLabel.h"
#include "Budget.h"
#include "BuhSql.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "Firm.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtCore/QHash>

namespace {

// These are session tables shared by the steps of the build. QTmp reads some that Q created, so
// both queries have to run on one connection, as a temporary table is visible only to the session
// that made it.
const QString kFltDoc = QStringLiteral("tmp_FltDoc");
const QString kSaldo = QStringLiteral("tmp_saldo");
const QString kPrv = QStringLiteral("tmp_FltPrv");
const QString kAccDb = QStringLiteral("tmp_ZhoAccDb");
const QString kAccCr = QStringLiteral("tmp_ZhoAccCr");
const QString kReport = QStringLiteral("tmp_ZhoReport");

QString Num(int N) { return QString::number(N); }

// Sets each of Columns of the rows of kind To to the sum of that column over the rows of kind From
// (the documents of a correspondent, or all correspondents).
QString Rollup(const QStringList& Columns, int From, int To) {
  // For Columns = {Db0}, From = 2, To = 1 the statement sets Db0=S.Db0 from SELECT
  // CodePay,SprPay,SUM(Db0) Db0 over the TypeNN=2 rows, grouped and matched by CodePay and SprPay.
  // A correspondent without documents has no group, so its columns keep their NULLs.
  QStringList sets, sums;
  for (const QString& c : Columns) {
    sets << c + QStringLiteral("=S.") + c;
    sums << QStringLiteral("SUM(") + c + QStringLiteral(") ") + c;
  }
  // Only correspondents need a key. For the total the subquery has no GROUP BY, so it yields
  // exactly one row even when there is nothing to sum, and the total's columns then become NULL,
  // which the balance formulas read as 0.
  const bool perCorr = To == 1;
  return QStringLiteral("UPDATE ") + kReport + QStringLiteral(" Dst SET ") + sets.join(QLatin1Char(',')) + QStringLiteral(" FROM (SELECT ") +
         (perCorr ? QStringLiteral("CodePay,SprPay,") : QString()) + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kReport +
         QStringLiteral(" WHERE TypeNN=") + Num(From) + (perCorr ? QStringLiteral(" GROUP BY CodePay,SprPay") : QString()) +
         QStringLiteral(") S WHERE Dst.TypeNN=") + Num(To) +
         (perCorr ? QStringLiteral(" AND Dst.CodePay=S.CodePay AND Dst.SprPay=S.SprPay") : QString());
}

}  // namespace

TGridToExcel_::TGridToExcel_(QObject* Owner) : TGridToExcel(Owner) { AutoFitColumns = true; }

TGridZhoBil::TGridZhoBil(QWidget* Parent) : TGridMO6Bil(Parent) {
  setObjectName(QStringLiteral("GridZhoBil"));
  DesignCaption = BaseCaption();
  setWindowTitle(BaseCaption());
  // The plain grid print: the title and footer bands belong to memorial order 6.
  UseStandardPrint = true;
}

QString TGridZhoBil::BaseCaption() const { return QStringLiteral("Журнал операций расчетов с поставщиками и подрядчиками"); }

// BuildJournal drops this list before it starts. Its CREATE TEMP TABLE statements have no IF NOT
// EXISTS, so a table added to the build but left out here would make the second build in a session
// fail.
QStringList TGridZhoBil::ZhoTables() { return {kReport, kAccDb, kAccCr, kPrv, kSaldo, kFltDoc}; }

QObject* TGridZhoBil::CreateExcelExporter() { return new TGridToExcel_(this); }

// The steps depend on each other: the documents select the entries, the entries decide the account
// columns, the columns shape the report table, and only then can rows be inserted and summed.
// FillDocuments has to leave tmp_FltDoc behind and FillOpeningBalances tmp_saldo, since both are
// read here but not created here.
void TGridZhoBil::BuildJournal(TAmbQuery* Q) {
  RunQueryLines(Q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + ZhoTables().join(QLatin1Char(','))});
  FillDocuments(Q);
  // The "C" collation compares accounts byte by byte, so the numbering of the account columns does
  // not change with the database's locale.
  const QString acc = QStringLiteral("VARCHAR(48) COLLATE \"C\" NULL");
  RunQueryLines(Q, false,
                {QStringLiteral("CREATE TEMP TABLE ") + kPrv + QStringLiteral(" (HDoc_Id INT NULL, FlgDir SMALLINT NULL, IsBill SMALLINT NULL, Deb ") + acc +
                 QStringLiteral(", DebCBC VARCHAR(25) NULL, DebCOSGU VARCHAR(3) NULL, Cre ") + acc +
                 QStringLiteral(", CreCBC VARCHAR(25) NULL, CreCOSGU VARCHAR(3) NULL, SumPrv NUMERIC(19,4) NULL)")});
  // A current budget code of 0 means no restriction: the string stays empty and adds nothing to
  // the WHERE clauses it is appended to.
  const QString budget = CurrentBudCode() != 0 ? QStringLiteral("AND Prv.BudCode=") + SqlIntLiteral(CurrentBudCode()) : QString();
  const QString into = QStringLiteral("INSERT INTO ") + kPrv + QStringLiteral(" (HDoc_Id,FlgDir,IsBill,Deb,DebCBC,DebCOSGU,Cre,CreCBC,CreCOSGU,SumPrv)");
  // NULL parts become empty strings because the triples are later joined back with plain equality.
  // NULL = NULL is not true in SQL, so an entry with a missing code would otherwise match no
  // column and drop out of the sums.
  const QString accounts = QStringLiteral("COALESCE(Prv.Deb,''),COALESCE(Prv.DebCBC,''),COALESCE(Prv.DebCOSGU,''),"
                                          "COALESCE(Prv.Cre,''),COALESCE(Prv.CreCBC,''),COALESCE(Prv.CreCOSGU,'')");
  // Grouping leaves one row per document and pair of debit and credit triples, so several entries
  // of one document on the same accounts arrive as a single sum.
  const QString group = QStringLiteral("GROUP BY Doc.Code,Doc.flgdir,Doc.isbill,") + accounts;
  for (const bool bill : {true, false}) {
    // A kind of document is skipped only if neither of its directions is chosen.
    if (!DirChosen(bill, 0) && !DirChosen(bill, 1)) continue;
    RunQueryLines(Q, false,
                  {into, QStringLiteral("SELECT Doc.Code,Doc.flgdir,Doc.isbill,") + accounts + QStringLiteral(",SUM(Prv.SumPrv)"),
                   QStringLiteral("FROM ") + kFltDoc + QStringLiteral(" Doc JOIN BUHPROV Prv ON Prv.HDoc_Id=Doc.Code AND lower(Prv.HTable_Id)=") +
                       (bill ? QStringLiteral("'bill'") : QStringLiteral("'pay'")),
                   QStringLiteral("WHERE Doc.isbill=") + Num(bill ? 1 : 0), budget, group});
  }
  // The entries of a group's bank statement order go to the group's first payment, once.
  if (DirChosen(false, 0) || DirChosen(false, 1))
    RunQueryLines(Q, false,
                  {into, QStringLiteral("SELECT Doc.Code,Doc.flgdir,Doc.isbill,") + accounts + QStringLiteral(",SUM(Prv.SumPrv)"),
                   QStringLiteral("FROM ") + kFltDoc + QStringLiteral(" Doc JOIN BANKDORDER Bnk ON Bnk.KeyPay=Doc.KeyGroup"),
                   QStringLiteral("JOIN BUHPROV Prv ON Prv.HDoc_Id=Bnk.code AND lower(Prv.HTable_Id)='border'"),
                   QStringLiteral("WHERE Doc.isbill=0 AND COALESCE(Doc.KeyGroup,0)<>0"),
                   QStringLiteral("AND Doc.Code=(SELECT First.Code FROM ") + kFltDoc +
                       QStringLiteral(" First WHERE First.isbill=0 AND First.KeyGroup=Doc.KeyGroup ORDER BY First.datereg NULLS LAST,First.Code LIMIT 1)"),
                   budget, group});
  // The account triples, each numbered for its column.
  RunQueryLines(Q, false,
                {QStringLiteral("CREATE TEMP TABLE ") + kAccDb + QStringLiteral(" AS SELECT (row_number() OVER (ORDER BY Deb,DebCBC,DebCOSGU))-1 AS n,") +
                     QStringLiteral(" Deb,DebCBC,DebCOSGU FROM (SELECT DISTINCT Deb,DebCBC,DebCOSGU FROM ") + kPrv + QStringLiteral(") A;"),
                 QStringLiteral("CREATE TEMP TABLE ") + kAccCr + QStringLiteral(" AS SELECT (row_number() OVER (ORDER BY Cre,CreCBC,CreCOSGU))-1 AS n,") +
                     QStringLiteral(" Cre,CreCBC,CreCOSGU FROM (SELECT DISTINCT Cre,CreCBC,CreCOSGU FROM ") + kPrv + QStringLiteral(") A")});
  // The lists outlive a build, so they are emptied first. Reading in the order of n keeps the rule
  // the rest relies on: the item at index i describes column Db<i> or Cr<i>. Field 0 is n itself,
  // hence the triple starts at field 1.
  DebAccounts.clear();
  CreAccounts.clear();
  for (int side = 0; side < 2; ++side) {
    RunQueryLines(QTmp.get(), true, {QStringLiteral("SELECT * FROM ") + (side == 0 ? kAccDb : kAccCr) + QStringLiteral(" ORDER BY n")});
    for (QTmp->First(); !QTmp->Eof(); QTmp->Next())
      (side == 0 ? DebAccounts : CreAccounts) << TAccount{QTmp->Fields(1)->AsString(), QTmp->Fields(2)->AsString(), QTmp->Fields(3)->AsString()};
    QTmp->Close();
  }

  // This flag decides both whether the report table has a SubAccount column and whether the later
  // update fills it; the two must agree or that update would name a column that does not exist.
  FHasSubAccount = false;
  if (TCustomRef* firm = FirmRef()) FHasSubAccount = firm->FieldByRole(QStringLiteral("SubAccount")) != nullptr;
  QStringList db, cr;
  for (int i = 0; i < DebAccounts.size(); ++i) db << QStringLiteral("Db") + Num(i);
  for (int i = 0; i < CreAccounts.size(); ++i) cr << QStringLiteral("Cr") + Num(i);
  // BuildQuery selects Rep.*, so the order written here is also the order of the fields: opening
  // balances, debit accounts with their totals, credit accounts with their totals, closing
  // balances. The columns that share a header band therefore have to stay next to each other.
  QString columns = QStringLiteral("TypeNN SMALLINT NULL, CodePay INT NULL, SprPay SMALLINT NULL,");
  if (FHasSubAccount) columns += QStringLiteral(" SubAccount VARCHAR(20) NULL,");
  columns += QStringLiteral(" CodeDst INT NULL, SprDst SMALLINT NULL, DateDoc TIMESTAMP(0) NULL, NumDoc VARCHAR(10) NULL, DocCode INT NULL,"
                            " IsBill SMALLINT NULL, IsAll SMALLINT NULL, IsDoc SMALLINT NULL, CntDoc INT NULL, DbBeg NUMERIC(19,4) NULL, CrBeg NUMERIC(19,4) NULL,");
  for (const QString& c : db) columns += QLatin1Char(' ') + c + QStringLiteral(" NUMERIC(19,4) NULL,");
  columns += QStringLiteral(" DbProv NUMERIC(19,4) NULL, DbObor NUMERIC(19,4) NULL,");
  for (const QString& c : cr) columns += QLatin1Char(' ') + c + QStringLiteral(" NUMERIC(19,4) NULL,");
  columns += QStringLiteral(" CrProv NUMERIC(19,4) NULL, CrObor NUMERIC(19,4) NULL, DbEnd NUMERIC(19,4) NULL, CrEnd NUMERIC(19,4) NULL");
  const QString r = kReport;
  RunQueryLines(Q, false,
                {QStringLiteral("CREATE TEMP TABLE ") + r + QStringLiteral(" (") + columns + QStringLiteral(");"),
                 QStringLiteral("CREATE INDEX ON ") + r + QStringLiteral(" (CodePay,SprPay);"),
                 QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (TypeNN,CodePay,SprPay) SELECT DISTINCT 1,CodePay,SprPay FROM ") + kFltDoc});
  // At this point the report holds one row per correspondent that has documents. The balances are
  // merged into those rows next.
  FillOpeningBalances(Q);
  // Matched balances are copied, then deleted from tmp_saldo, and only the rest is inserted as new
  // correspondents; without the delete a correspondent with both documents and a balance would get
  // two rows. Each document's sum goes to one side by its direction, a NULL direction counting as
  // 0: sumdoc 150 with flgdir 0 gives DbObor 150 and CrObor 0. The last delete needs CntDoc and
  // drops correspondents with no documents whose opening rounds to zero, such as 0.004. The total
  // row is exempt, being of kind 3.
  RunQueryLines(Q, false,
                {QStringLiteral("UPDATE ") + r + QStringLiteral(" Dst SET DbBeg=Src.dbsum, CrBeg=Src.crsum FROM ") + kSaldo +
                     QStringLiteral(" Src WHERE Dst.SprPay=Src.SprPay AND Dst.CodePay=Src.CodePay;"),
                 QStringLiteral("DELETE FROM ") + kSaldo + QStringLiteral(" Dst USING ") + r + QStringLiteral(" Src WHERE Src.SprPay=Dst.SprPay AND Src.CodePay=Dst.CodePay;"),
                 QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (TypeNN,DbBeg,CrBeg,SprPay,CodePay) SELECT 1,dbsum,crsum,SprPay,CodePay FROM ") + kSaldo + QLatin1Char(';'),
                 QStringLiteral("DROP TABLE ") + kSaldo + QLatin1Char(';'),
                 QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (TypeNN,IsDoc,CodePay,SprPay,CodeDst,SprDst,DocCode,IsBill,NumDoc,DateDoc,DbObor,CrObor)"),
                 QStringLiteral("SELECT 2,1,Doc.CodePay,Doc.SprPay,Doc.CodeDst,Doc.SprDst,Doc.Code,Doc.isbill,btrim(Doc.numreg),Doc.datereg,"),
                 QStringLiteral("CASE COALESCE(Doc.flgdir,0) WHEN 0 THEN Doc.sumdoc ELSE 0 END,CASE COALESCE(Doc.flgdir,0) WHEN 0 THEN 0 ELSE Doc.sumdoc END"),
                 QStringLiteral("FROM ") + r + QStringLiteral(" Rep JOIN ") + kFltDoc + QStringLiteral(" Doc ON Rep.CodePay=Doc.CodePay AND Rep.SprPay=Doc.SprPay WHERE Rep.TypeNN=1;"),
                 QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (TypeNN,IsAll) VALUES (3,1);"),
                 QStringLiteral("UPDATE ") + r + QStringLiteral(" Dst SET CntDoc=(SELECT COUNT(*) FROM ") + r +
                     QStringLiteral(" Src WHERE Src.TypeNN=2 AND Src.CodePay=Dst.CodePay AND Src.SprPay=Dst.SprPay) WHERE Dst.TypeNN=1;"),
                 QStringLiteral("DELETE FROM ") + r + QStringLiteral(" WHERE TypeNN=1 AND COALESCE(CntDoc,0)=0 AND ROUND(COALESCE(DbBeg,0),2)=0 AND ROUND(COALESCE(CrBeg,0),2)=0")});
  // The document rows' entries by account triple, and by the document's side.
  QStringList sets, sums;
  // This turns entry rows into columns. An entry of 100 with debit triple 0 and credit triple 2
  // adds 100 to Db0 and also 100 to Cr2. CASE has no ELSE, so an account the document does not use
  // stays NULL instead of becoming 0.
  for (int i = 0; i < db.size(); ++i) {
    sets << db[i] + QStringLiteral("=S.") + db[i];
    sums << QStringLiteral("SUM(CASE WHEN Ad.n=") + Num(i) + QStringLiteral(" THEN P.SumPrv END) ") + db[i];
  }
  for (int i = 0; i < cr.size(); ++i) {
    sets << cr[i] + QStringLiteral("=S.") + cr[i];
    sums << QStringLiteral("SUM(CASE WHEN Ac.n=") + Num(i) + QStringLiteral(" THEN P.SumPrv END) ") + cr[i];
  }
  // Unlike the account columns, these two take an entry on one side only, by the document's
  // direction: the 100 above goes to DbProv if FlgDir is 0 or NULL, else to CrProv. So the Db
  // columns need not add up to DbProv. The two are present even when no entries were found, which
  // keeps the SET list from being empty.
  sets << QStringLiteral("DbProv=S.DbProv") << QStringLiteral("CrProv=S.CrProv");
  sums << QStringLiteral("SUM(CASE WHEN COALESCE(P.FlgDir,0)=0 THEN P.SumPrv END) DbProv")
       << QStringLiteral("SUM(CASE WHEN COALESCE(P.FlgDir,0)<>0 THEN P.SumPrv END) CrProv");
  // Entries are matched by document code together with IsBill, because bills and payments are told
  // apart by that flag and not by the code alone. A payment's own entries and those of its bank
  // order are separate rows in tmp_FltPrv and are added together here.
  RunQueryLines(Q, false,
                {QStringLiteral("UPDATE ") + r + QStringLiteral(" Dst SET ") + sets.join(QLatin1Char(',')),
                 QStringLiteral("FROM (SELECT P.HDoc_Id,P.IsBill,") + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kPrv + QStringLiteral(" P"),
                 QStringLiteral("JOIN ") + kAccDb + QStringLiteral(" Ad ON Ad.Deb=P.Deb AND Ad.DebCBC=P.DebCBC AND Ad.DebCOSGU=P.DebCOSGU"),
                 QStringLiteral("JOIN ") + kAccCr + QStringLiteral(" Ac ON Ac.Cre=P.Cre AND Ac.CreCBC=P.CreCBC AND Ac.CreCOSGU=P.CreCOSGU"),
                 QStringLiteral("GROUP BY P.HDoc_Id,P.IsBill) S WHERE Dst.TypeNN=2 AND S.HDoc_Id=Dst.DocCode AND S.IsBill=Dst.IsBill")});
  if (FHasSubAccount)
    RunQueryLines(Q, false,
                  {QStringLiteral("UPDATE ") + r + QStringLiteral(" Dst SET SubAccount=left(Src.SubAccount,20) FROM Firm Src WHERE Dst.SprPay=1 AND Dst.CodePay=Src.Code AND Dst.TypeNN=1")});
  // The final statements must run in this order. Documents are summed into correspondents and
  // those into the total before any closing balance is computed, and the document rows are deleted
  // last. A correspondent with exactly one document takes over its number, date and consignee, and
  // the document's own row goes; deleting it earlier would lose its sums.
  QStringList turnovers = db;
  turnovers << QStringLiteral("DbProv") << QStringLiteral("DbObor") << cr << QStringLiteral("CrProv") << QStringLiteral("CrObor");
  QStringList all = turnovers;
  // Opening balances exist only on correspondent rows, so they take part only in the roll-up to
  // the total. In the first roll-up, the sum over document rows would be NULL and would wipe them
  // out. Example for the total: openings of 300 debit and 500 credit are netted to 200 credit;
  // with a debit turnover of 100 DbEnd is 0-200+100 = -100, which is then turned into DbEnd 0 and
  // CrEnd 100. That swap works in one UPDATE because its right-hand sides read the old values.
  all << QStringLiteral("DbBeg") << QStringLiteral("CrBeg");
  // The total's opening is netted to one side and its closing follows from it; a correspondent
  // keeps the side of its own balance.
  RunQueryLines(Q, false,
                {Rollup(turnovers, 2, 1) + QLatin1Char(';'), Rollup(all, 1, 3) + QLatin1Char(';'),
                 QStringLiteral("UPDATE ") + r +
                     QStringLiteral(" SET DbBeg=CASE WHEN COALESCE(DbBeg,0)>COALESCE(CrBeg,0) THEN COALESCE(DbBeg,0)-COALESCE(CrBeg,0) ELSE 0 END,"
                                    " CrBeg=CASE WHEN COALESCE(DbBeg,0)>COALESCE(CrBeg,0) THEN 0 ELSE -COALESCE(DbBeg,0)+COALESCE(CrBeg,0) END WHERE TypeNN=3;"),
                 QStringLiteral("UPDATE ") + r +
                     QStringLiteral(" SET DbEnd=COALESCE(DbBeg,0)-COALESCE(CrBeg,0)+COALESCE(DbObor,0)-COALESCE(CrObor,0) WHERE TypeNN IN (1,3);"),
                 QStringLiteral("UPDATE ") + r + QStringLiteral(" SET DbEnd=0, CrEnd=-DbEnd WHERE TypeNN IN (1,3) AND COALESCE(DbEnd,0)<0;"),
                 QStringLiteral("UPDATE ") + r + QStringLiteral(" Dst SET NumDoc=Src.NumDoc, DateDoc=Src.DateDoc, CodeDst=Src.CodeDst, SprDst=Src.SprDst FROM ") + r +
                     QStringLiteral(" Src WHERE Dst.TypeNN=1 AND Src.TypeNN=2 AND Src.CodePay=Dst.CodePay AND Src.SprPay=Dst.SprPay AND Dst.CntDoc=1;"),
                 QStringLiteral("DELETE FROM ") + r + QStringLiteral(" Src USING ") + r +
                     QStringLiteral(" Dst WHERE Dst.TypeNN=1 AND Src.TypeNN=2 AND Src.CodePay=Dst.CodePay AND Src.SprPay=Dst.SprPay AND Dst.CntDoc=1")});
}

// Replaces the SQL left by the base call. Cor is looked up by the correspondent's SprPay and
// CodePay, Crg by the row's SprDst and CodeDst.
void TGridZhoBil::BuildQuery() {
  TGridPrint::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT Cor.Shifr CorShifr,Cor.Name Korr,Crg.Name Cargo,Rep.*"), QStringLiteral("FROM ") + kReport + QStringLiteral(" Rep"),
                         SqlLeftJoinAllRef(QStringLiteral("Cor"), QStringLiteral("Rep.SprPay"), QStringLiteral("Rep.CodePay")),
                         SqlLeftJoinAllRef(QStringLiteral("Crg"), QStringLiteral("Rep.SprDst"), QStringLiteral("Rep.CodeDst")), order});
}

void TGridZhoBil::GetSortFields(QStringList& List) { List << QStringLiteral("Наименование поставщика;Korr") << QStringLiteral("Шифр;Cor.Shifr"); }

// IsAll is set only on the total, so NULLS FIRST puts that row at the bottom whatever sort is
// chosen. CodePay keeps the rows of namesakes apart. A correspondent with several documents has no
// consignee of its own, so it sorts first by Cargo, and IsDoc settles the tie with documents that
// have none either.
void TGridZhoBil::GetOrderBy(QString& Text) {
  TGridPrint::GetOrderBy(Text);
  QString order = QStringLiteral("Rep.IsAll NULLS FIRST");
  AppendDelimited(order, QStringLiteral(","), Text.trimmed().isEmpty() ? QStringLiteral("Korr,Cor.Shifr") : Text.trimmed());
  AppendDelimited(order, QStringLiteral(","), QStringLiteral("Rep.CodePay,Cargo NULLS FIRST,Rep.IsDoc NULLS FIRST,Rep.DateDoc NULLS FIRST,Rep.NumDoc NULLS FIRST"));
  Text = order;
}

void TGridZhoBil::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  for (const char* f : {"DocCode", "IsBill", "CodePay", "SprPay", "CodeDst", "SprDst", "IsAll", "IsDoc", "TypeNN", "CntDoc"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetVisible(false);
  // The "\r\n" between the budget code and the account is a marker as well as a line break:
  // RebuildColumns splits the title at it. The fixed labels below use a bare "\n" and so stay
  // whole.
  const auto label = [](const QList<TAccount>& List, int N) {
    const TAccount& a = List.at(N);
    return a.Cbc.trimmed() + QStringLiteral("\r\n") + FullAccountText(QString(), a.Acc.trimmed(), a.Cosgu.trimmed());
  };
  // Fields whose names start with db or cr are the sums and get the money format. What follows the
  // prefix tells account columns from the rest: "cr3" gives 3 and the label of CreAccounts[3],
  // while "dbbeg" does not parse as a number and is labelled from the table below.
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    const QString n = f->FieldName().toLower();
    if (!n.startsWith(QLatin1String("db")) && !n.startsWith(QLatin1String("cr"))) continue;
    f->SetDisplayFormat(money);
    f->SetDisplayWidth(12);
    bool ok = false;
    const int k = n.mid(2).toInt(&ok);
    if (ok && k >= 0) {
      const QList<TAccount>& list = n.startsWith(QLatin1String("db")) ? DebAccounts : CreAccounts;
      if (k < list.size()) f->SetDisplayLabel(label(list, k));
    }
  }
  const std::pair<const char*, const char*> labels[] = {
      {"DbProv", "Итого\nпо проводкам"}, {"CrProv", "Итого\nпо проводкам"}, {"DbObor", "По документу"}, {"CrObor", "По документу"},
      {"DbBeg", "дебет"}, {"DbEnd", "дебет"}, {"CrBeg", "кредит"}, {"CrEnd", "кредит"}, {"Korr", "Наименование поставщика"},
      {"SubAccount", "Лиц.счет"}, {"Cargo", "Грузополучатель/\n Грузоотправитель"}, {"CorShifr", "Шифр"}, {"DateDoc", "Дата"},
      {"NumDoc", "Номер\nдокумента"}};
  // Fields the query did not return are passed over; SubAccount, for one, is there only when
  // FHasSubAccount is set.
  for (const auto& [field, text] : labels)
    if (TField* f = DataSet->FindField(QLatin1String(field))) f->SetDisplayLabel(QString::fromUtf8(text));
  const std::pair<const char*, int> widths[] = {{"CorShifr", 6}, {"SubAccount", 8}, {"Korr", 22}, {"Cargo", 16}, {"DateDoc", 10}, {"NumDoc", 10}};
  for (const auto& [field, width] : widths)
    if (TField* f = DataSet->FindField(QLatin1String(field))) f->SetDisplayWidth(width);
  if (TField* f = DataSet->FindField(QStringLiteral("DateDoc"))) f->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
  // The sub-account stands right after the shifr.
  if (TField* f = DataSet->FindField(QStringLiteral("SubAccount")))
    if (TField* shifr = DataSet->FindField(QStringLiteral("CorShifr"))) f->SetIndex(shifr->Index() + 1);
  for (const char* name : {"Korr", "CorShifr"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) {
      const bool korr = QLatin1String(name) == QLatin1String("Korr");
      // The text depends on the kind of the current row. Document rows show neither name nor
      // shifr, so these appear once, on the correspondent's row above; the total shows its caption
      // under Korr only. The handler keeps the DataSet pointer, so it must not be called after the
      // data set is gone.
      f->OnGetText = [DataSet, korr](TField& F, QString& Text, bool) {
        TField* type = DataSet->FindField(QStringLiteral("TypeNN"));
        const int t = type ? type->AsInteger() : 0;
        Text = t == 1 ? F.AsString() : (t == 3 && korr ? QStringLiteral("ИТОГО") : QString());
      };
    }
}

// Rebuilds the header tree from scratch after the base class has made the columns. It relies on
// the labels given in SetupFields, both for the captions and for the place where an account title
// is split.
void TGridZhoBil::RebuildColumns() {
  TGridPrint::RebuildColumns();
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  THeaderBands band(top);
  TDBGridColumns& columns = Grid->Columns();
  for (int i = 0; i < columns.Count(); ++i) {
    const QString f = columns[i]->FieldName().toLower();
    THeaderSection* parent = nullptr;
    // The balances are tested before the bare prefixes; otherwise dbbeg and dbend would fall into
    // the turnover band, as they start with db too.
    if (f == QLatin1String("dbbeg") || f == QLatin1String("crbeg")) parent = band(QStringLiteral("Начальный остаток"));
    else if (f == QLatin1String("dbend") || f == QLatin1String("crend")) parent = band(QStringLiteral("Конечный остаток"));
    else if (f.startsWith(QLatin1String("db"))) parent = band(QStringLiteral("Дебет"));
    else if (f.startsWith(QLatin1String("cr"))) parent = band(QStringLiteral("Кредит"));
    const QString title = columns[i]->Caption();
    const int br = title.indexOf(QStringLiteral("\r\n"));
    // A break at position 0 counts as well: an account with an empty budget code still gets its
    // two levels, the upper one blank.
    const bool split = parent && br >= 0 && f != QLatin1String("dbprov") && f != QLatin1String("crprov") &&
                       (f.startsWith(QLatin1String("db")) || f.startsWith(QLatin1String("cr")));
    THeaderSection* leaf = parent ? parent->Sections.Add() : top.Add();
    leaf->Alignment = taCenter;
    if (split) {
      // The code over its account: the column's band shows the code, its sub-band the account.
      leaf->Caption = title.left(br);
      leaf->WordWrap = true;
      THeaderSection* sub = leaf->Sections.Add();
      sub->Caption = title.mid(br + 2);
      sub->Alignment = taCenter;
      sub->WordWrap = true;
      // Only the lowest section is tied to the grid column; the code's section above it just holds
      // the sub-band.
      sub->ColumnIndex = i;
      // The column's own caption keeps only the code, the account now being shown by the sub-band.
      columns[i]->SetCaption(title.left(br));
      continue;
    }
    leaf->Caption = title;
    leaf->ColumnIndex = i;
    leaf->WordWrap = f == QLatin1String("numdoc") || f == QLatin1String("korr") || f == QLatin1String("cargo") || f == QLatin1String("dbprov") ||
                     f == QLatin1String("crprov");
  }
  // Three levels are the deepest case: the debit or credit band, the budget code, the account.
  Grid->HeaderLines = 3;
  Grid->HeaderChanged();
  // The supplier and what stands before it stay in place while the sums scroll sideways.
  Grid->SetFixedCols(columns.IndexOf(columns.FindByFieldName(QStringLiteral("Korr"))) + 1);
}
