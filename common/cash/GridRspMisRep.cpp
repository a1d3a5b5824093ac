/*
 * Builds and prints a journal of advance reports: opening balance, turnover and closing balance of
 * each, by documents and by accounting entries side by side. Reopen keeps a temporary table for
 * one build; PrepareQuery fills it through the ordered statements of RspMisRepStatements, and
 * BuildQuery selects the finished rows. NN gives a row's kind: 0 a report, 1 an entry, 2 the grand
 * total, 3 an account total, while 10 and 11 are work rows removed on the way. OrdNN sorts these
 * kinds and is null on the work rows. The options are shared with the list that opens this window
 * and with the filter form.
 */
#include "GridRspMisRep.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhGetText.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "Employee.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"

namespace {

QString L(const char* Utf8) { return QString::fromUtf8(Utf8); }

// The order matters: the insert of the report rows uses this list for its target columns and,
// through SumsOf, for its values, which are matched by position.
const QString kSixSums = QStringLiteral("SumBegDoc,SumInDoc,SumOutDoc,SumBegPrv,SumDebPrv,SumCrePrv");
const QString kEightSums = kSixSums + QStringLiteral(",SumEndDoc,SumEndPrv");

// Turns "SumInDoc,SumOutDoc" into "SUM(SumInDoc),SUM(SumOutDoc)", keeping the order.
QString SumsOf(const QString& List) {
  QStringList items;
  for (const QString& f : List.split(QLatin1Char(','))) items << QStringLiteral("SUM(") + f + QLatin1Char(')');
  return items.join(QLatin1Char(','));
}

// Null counts as zero. The alias is passed with its dot, so "U." gives "COALESCE(U.SumInDoc,0)=0".
QString AllZero(const QString& List, const QString& Alias) {
  QStringList items;
  for (const QString& f : List.split(QLatin1Char(','))) items << QStringLiteral("COALESCE(") + Alias + f + QStringLiteral(",0)=0");
  return items.join(QStringLiteral(" AND "));
}

// The advance documents with the table and key their entries are posted under: an own document
// (or one without a source key) posts under its own key.
QString DocsWithSource() {
  // One test drives both CASEs, so a table and a key always come from the same side. A document
  // with Code 8, another table and CodeDoc 55 looks for entries under that table and key 55; with
  // CodeDoc 0 it looks under 'rspdoc' and key 8. The subquery passes on DateReg but not SumDoc or
  // FlgDir, so the date conditions work on it and the direction ones do not.
  const QString own = QStringLiteral("Doc.Table_Id='rspdoc' OR COALESCE(Doc.CodeDoc,0)=0");
  return QStringLiteral("(SELECT Doc.Code,Doc.RspMis,Doc.DateReg,CASE WHEN ") + own +
         QStringLiteral(" THEN 'rspdoc' ELSE Doc.Table_Id END SrcTable,CASE WHEN ") + own +
         QStringLiteral(" THEN Doc.Code ELSE Doc.CodeDoc END SrcKey FROM RSPDOC Doc) Doc");
}

QString EntriesOfDocs() { return QStringLiteral("JOIN BUHPROV Prv ON Prv.Table_Id=Doc.SrcTable AND Prv.Doc_ID=Doc.SrcKey"); }

}  // namespace

// Matches the account itself or anything below it after a dot. With a base account of 208, "208"
// and "208.12" match while "2081" does not. The base is escaped, so its own characters are not
// read as wildcards.
QString RspAccount208Cond(const QString& Expr) {
  const QString acc = AdvanceBaseAccount();
  return QLatin1Char('(') + Expr + QLatin1Char('=') + SqlStrLiteral(acc) + QStringLiteral(" OR ") +
         SqlLikeCond(Expr, SqlLikeEscape(acc + QLatin1Char('.'), TLikeMode::Literal) + QLatin1Char('%')) + QLatin1Char(')');
}

// Returns the statements as text and runs nothing. They depend on the rows left by the ones
// before, so neither their order nor the NN and OrdNN values can be changed one at a time.
QStringList RspMisRepStatements(const QString& Table, const TRspMisRepOptions& Options, int Budget) {
  const QString t = Table;
  const QString b = SqlDateLiteral(Options.DateBeg);
  // The end is the day after, used with a strict less-than: for a period ending 31 March, a
  // document at 15:00 that day is still inside.
  const QString e = SqlDateLiteral(Options.DateEnd.AddDays(1));
  QString mis;
  // A budget of 0 means no limit, and an empty source condition adds nothing.
  if (Budget != 0) mis += QStringLiteral(" AND Mis.BudCode=") + SqlIntLiteral(Budget);
  if (const QString src = SrcFinSetCondition(SrcFinBitsToSet(Options.SrcFinMask), QStringLiteral("Mis.SrcFin")); !src.isEmpty())
    mis += QStringLiteral(" AND ") + src;
  // Entries are placed in time by the date of their document, not their own: an entry made in
  // April for a March document counts in March.
  const QString before = QStringLiteral("Doc.DateReg<") + b;
  const QString within = QStringLiteral("Doc.DateReg>=") + b + QStringLiteral(" AND Doc.DateReg<") + e;
  const QString deb208 = RspAccount208Cond(QStringLiteral("Prv.Deb"));
  const QString cre208 = RspAccount208Cond(QStringLiteral("Prv.Cre"));
  // A document without a direction counts as incoming here.
  const QString incoming = QStringLiteral("COALESCE(Doc.FlgDir,0)=0");
  const QString outgoing = QStringLiteral("Doc.FlgDir=1");
  const QString misGroup = QStringLiteral(" GROUP BY Mis.Id,Mis.Closed,Mis.CodeEmp,Mis.DateRep");
  const QString accCols = QStringLiteral("Deb,DebCBC,DebCOSGU,Cre,CreCBC,CreCOSGU");
  // Documents before the period make rows of kind 10 and those inside it rows of kind 11. The
  // entry sums are then written onto these rows by update, so entries alone do not bring a report
  // in.
  QStringList sql;
  // Opening balance by documents.
  sql << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,Id,Closed,CodeEmp,DateRep,SumBegDoc) SELECT 10,Mis.Id,Mis.Closed,Mis.CodeEmp,Mis.DateRep,") +
             QStringLiteral("SUM(CASE WHEN ") + incoming + QStringLiteral(" THEN Doc.SumDoc WHEN ") + outgoing +
             QStringLiteral(" THEN -Doc.SumDoc END) FROM RspMission Mis JOIN RSPDOC Doc ON Doc.RspMis=Mis.Id WHERE ") + before + mis + misGroup;
  // Opening balance by entries.
  sql << QStringLiteral("UPDATE ") + t + QStringLiteral(" W SET SumBegPrv=S.Sm FROM (SELECT Doc.RspMis,") +
             QStringLiteral("SUM(CASE WHEN ") + deb208 + QStringLiteral(" THEN Prv.SumPrv ELSE 0 END)-SUM(CASE WHEN ") + cre208 +
             QStringLiteral(" THEN Prv.SumPrv ELSE 0 END) Sm FROM ") + DocsWithSource() + QLatin1Char(' ') + EntriesOfDocs() +
             QStringLiteral(" WHERE ") + before + QStringLiteral(" GROUP BY Doc.RspMis) S WHERE W.NN=10 AND W.Id=S.RspMis");
  // Turnover by documents.
  sql << QStringLiteral("INSERT INTO ") + t +
             QStringLiteral("(NN,Id,Closed,CodeEmp,DateRep,SumInDoc,SumOutDoc) SELECT 11,Mis.Id,Mis.Closed,Mis.CodeEmp,Mis.DateRep,") +
             QStringLiteral("SUM(CASE WHEN ") + incoming + QStringLiteral(" THEN Doc.SumDoc END),SUM(CASE WHEN ") + outgoing +
             QStringLiteral(" THEN Doc.SumDoc END) FROM RspMission Mis JOIN RSPDOC Doc ON Doc.RspMis=Mis.Id WHERE ") + within + mis + misGroup;
  // Closed reports without document sums go.
  if (!Options.WithClosed)
    sql << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" W WHERE COALESCE(W.Closed,0)<>0 AND NOT EXISTS (SELECT 1 FROM ") + t +
               QStringLiteral(" U WHERE U.Id=W.Id AND NOT (") + AllZero(QStringLiteral("SumBegDoc,SumInDoc,SumOutDoc"), QStringLiteral("U.")) +
               QStringLiteral("))");
  // The entries on account 208 of the period's documents.
  sql << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(OrdNN,NN,Id,CodeEmp,DateRep,DateReg,") + accCols +
             QStringLiteral(",SumDebPrv,SumCrePrv) SELECT 0,1,W.Id,W.CodeEmp,W.DateRep,Prv.DateReg,") +
             QStringLiteral("Prv.Deb,Prv.DebCBC,Prv.DebCOSGU,Prv.Cre,Prv.CreCBC,Prv.CreCOSGU,") + QStringLiteral("CASE WHEN ") + deb208 +
             QStringLiteral(" THEN Prv.SumPrv ELSE 0 END,CASE WHEN ") + cre208 + QStringLiteral(" THEN Prv.SumPrv ELSE 0 END FROM ") + t +
             QStringLiteral(" W JOIN ") + DocsWithSource() + QStringLiteral(" ON Doc.RspMis=W.Id ") + EntriesOfDocs() +
             QStringLiteral(" WHERE W.NN=11 AND ") + within + QStringLiteral(" AND (") + deb208 + QStringLiteral(" OR ") + cre208 + QLatin1Char(')');
  // Rolls the entry rows up onto the report's turnover row. The entry rows keep their own sums,
  // since they are shown and used for the account totals later.
  sql << QStringLiteral("UPDATE ") + t + QStringLiteral(" W SET SumDebPrv=S.D,SumCrePrv=S.C FROM (SELECT Id,SUM(SumDebPrv) D,SUM(SumCrePrv) C FROM ") + t +
             QStringLiteral(" WHERE NN=1 GROUP BY Id) S WHERE W.NN=11 AND W.Id=S.Id");
  // One row per report from its work rows.
  sql << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(OrdNN,NN,Id,CodeEmp,DateRep,") + kSixSums +
             QStringLiteral(") SELECT 0,0,Id,MAX(CodeEmp),MAX(DateRep),") + SumsOf(kSixSums) + QStringLiteral(" FROM ") + t +
             QStringLiteral(" WHERE OrdNN IS NULL GROUP BY Id");
  // The inserts of kinds 10 and 11 leave OrdNN unset, which is how they are told from the finished
  // rows. They can go only after the report rows have been summed from them.
  sql << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE OrdNN IS NULL");
  // A report with a single entry shows it on its own line.
  sql << QStringLiteral("UPDATE ") + t + QStringLiteral(" W SET CntPrv=(SELECT COUNT(*) FROM ") + t +
             QStringLiteral(" U WHERE U.NN=1 AND U.Id=W.Id) WHERE W.NN=0");
  // Copies the date and accounts of the single entry onto the report row. This has to run before
  // the next statement deletes that entry. CntPrv stays 1 and later marks the row as standing for
  // its entry.
  sql << QStringLiteral("UPDATE ") + t +
             QStringLiteral(" W SET DateReg=U.DateReg,Deb=U.Deb,DebCBC=U.DebCBC,DebCOSGU=U.DebCOSGU,Cre=U.Cre,CreCBC=U.CreCBC,CreCOSGU=U.CreCOSGU FROM ") +
             t + QStringLiteral(" U WHERE W.NN=0 AND W.CntPrv=1 AND U.NN=1 AND U.Id=W.Id");
  sql << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE NN=1 AND Id IN (SELECT Id FROM ") + t +
             QStringLiteral(" WHERE NN=0 AND CntPrv=1)");
  // An opening 100, income 500 and expense 450 close at 150. This precedes the grand total, which
  // adds up the closing balances as well.
  sql << QStringLiteral("UPDATE ") + t +
             QStringLiteral(" SET SumEndDoc=COALESCE(SumBegDoc,0)+COALESCE(SumInDoc,0)-COALESCE(SumOutDoc,0),") +
             QStringLiteral("SumEndPrv=COALESCE(SumBegPrv,0)+COALESCE(SumDebPrv,0)-COALESCE(SumCrePrv,0) WHERE NN=0");
  // Removes a report together with its entry rows, by Id, when all six sums are zero. The closing
  // balance is not tested: 100 in and 100 out close at 0, yet the report stays because it had
  // turnover.
  sql << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE Id IN (SELECT Id FROM ") + t + QStringLiteral(" WHERE NN=0 AND ") +
             AllZero(kSixSums, QString()) + QLatin1Char(')');
  // Sums the report rows alone; taking the entry rows too would count their debit and credit
  // twice. Having no GROUP BY, it adds a total row even when no report is left.
  sql << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(OrdNN,NN,") + kEightSums + QStringLiteral(") SELECT 1,2,") + SumsOf(kEightSums) +
             QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE NN=0");
  if (Options.AccTotals) {
    // With ByCbc the totals split by all six account columns, otherwise by the debit and credit
    // account pair.
    const QString keys = Options.ByCbc ? accCols : QStringLiteral("Deb,Cre");
    // Takes each entry once: from its own row, or from the report row it was merged into. A report
    // row with several entries is left out because its sums repeat theirs. The same key list
    // serves the insert, the select and the grouping.
    sql << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(OrdNN,NN,") + keys + QStringLiteral(",SumDebPrv,SumCrePrv) SELECT 2,3,") + keys +
               QStringLiteral(",SUM(SumDebPrv),SUM(SumCrePrv) FROM ") + t + QStringLiteral(" WHERE NN=1 OR (NN=0 AND CntPrv=1) GROUP BY ") + keys;
  }
  return sql;
}

// ==== the window ====

TGridRspMisRep::TGridRspMisRep(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridRspMisRep"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("Id");
  SetActions(MakeActionSet({actFilter}));
  AskFilter = true;
  LIsp = new TprLabel(FooterPP);
  LIsp->setObjectName(QStringLiteral("LIsp"));
  LIsp->setGeometry(10, 8, 360, 20);
  LProv = new TprLabel(FooterPP);
  LProv->setObjectName(QStringLiteral("LProv"));
  LProv->setGeometry(400, 8, 360, 20);
  // The labels start at 8 and are 20 high, ending at 28, so a footer of 32 holds them.
  FooterPP->resize(FooterPP->width(), 32);
  UpdateCaption();
  resize(1100, 500);
}

TGridRspMisRep::~TGridRspMisRep() = default;

// The advance reports list asks for its working table by the same name. Each drops it before
// creating its own, with different columns, so neither can count on finding rows left from its
// last build.
QString TGridRspMisRep::WorkTable() const { return TempTableName(QStringLiteral("#RspMission")); }

void TGridRspMisRep::BuildTable() {
  const TRspMisRepOptions& o = RspMisRepOptions();
  const QString t = WorkTable();
  // The "C" collation makes the ordering by Deb and Cre follow byte order, whatever the database's
  // locale.
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(AccPathSize()) + QStringLiteral(") COLLATE \"C\" NULL");
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  DropTableQuiet(&q, t);
  // All columns accept null because the kinds of rows fill different ones: the grand total, for
  // instance, has no Id, date or account.
  QStringList sql{QStringLiteral("CREATE TEMP TABLE ") + t + QStringLiteral(" (OrdNN SMALLINT NULL, NN SMALLINT NULL, Closed SMALLINT NULL,") +
                  QStringLiteral(" CntPrv INT NULL, Id INT NULL, DateReg TIMESTAMP(0) NULL, DateRep TIMESTAMP(0) NULL, CodeEmp INT NULL,") +
                  QStringLiteral(" Deb ") + acc + QStringLiteral(", DebCBC VARCHAR(25) NULL, DebCOSGU VARCHAR(3) NULL, Cre ") + acc +
                  QStringLiteral(", CreCBC VARCHAR(25) NULL, CreCOSGU VARCHAR(3) NULL,") +
                  QStringLiteral(" SumBegDoc NUMERIC(19,4) NULL, SumInDoc NUMERIC(19,4) NULL, SumOutDoc NUMERIC(19,4) NULL, SumEndDoc NUMERIC(19,4) NULL,") +
                  QStringLiteral(" SumBegPrv NUMERIC(19,4) NULL, SumDebPrv NUMERIC(19,4) NULL, SumCrePrv NUMERIC(19,4) NULL, SumEndPrv NUMERIC(19,4) NULL)")};
  sql << RspMisRepStatements(t, o, CurrentBudCode());
  // The statements go one by one in list order, the table's creation first, since each later one
  // works on rows already there.
  for (const QString& s : sql) RunQueryLines(&q, false, {s});
}

void TGridRspMisRep::PrepareQuery() {
  BuildTable();
  TGridPrint::PrepareQuery();
}

void TGridRspMisRep::BuildQuery() {
  TGridPrint::BuildQuery();
  TEmpRefClass* emp = EmployeeRef();
  // Entry rows carry their report's person and report date, so sorting by name, date and Id keeps
  // them with the report. The row of a report with several entries has no DateReg, and NULLS FIRST
  // therefore puts it above them. OrdNN places the grand total after all reports and the account
  // totals last. The fallback for a missing employee reference keeps the EmpName alias that the
  // order and the columns name.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Mis.Id,Mis.NN,Mis.DateReg,Mis.DateRep,") +
           (emp ? emp->NameSelectItem(QStringLiteral("Emp")) : QStringLiteral("CAST(NULL AS VARCHAR(1)) EmpName")) + QLatin1Char(','),
       QStringLiteral("Mis.Deb,Mis.DebCBC,Mis.DebCOSGU,Mis.Cre,Mis.CreCBC,Mis.CreCOSGU,"),
       QStringLiteral("Mis.SumBegDoc,Mis.SumInDoc,Mis.SumOutDoc,Mis.SumEndDoc,Mis.SumBegPrv,Mis.SumDebPrv,Mis.SumCrePrv,Mis.SumEndPrv"),
       QStringLiteral("FROM ") + WorkTable() + QStringLiteral(" Mis"), emp ? emp->GetJoin(QStringLiteral("Emp"), QStringLiteral("Mis.CodeEmp")) : QString(),
       QStringLiteral("ORDER BY Mis.OrdNN NULLS FIRST,EmpName NULLS FIRST,Mis.DateRep NULLS FIRST,Mis.Id NULLS FIRST,") +
           QStringLiteral("Mis.DateReg NULLS FIRST,Mis.Deb NULLS FIRST,Mis.Cre NULLS FIRST")});
}

void TGridRspMisRep::Reopen() {
  // The working table lives for one build: the grid's rows are read by then.
  RunDroppingTable(qSelect->DatabaseName(), WorkTable(), [this] { TGridPrint::Reopen(); });
}

void TGridRspMisRep::GetColumns(QStringList& List) {
  TGridPrint::GetColumns(List);
  List << L("Фамилия;EmpName;30") << L("Дата отч.;Mis.DateRep;10") << L("Дата пров.;Mis.DateReg;10") << AccountColumn(L("Дебет"), QStringLiteral("Mis.Deb"))
       << AccountColumn(L("Кредит"), QStringLiteral("Mis.Cre")) << L("Док.Нач.сальдо;Mis.SumBegDoc;12") << L("Док.приход;Mis.SumInDoc;12")
       << L("Док.расход;Mis.SumOutDoc;12") << L("Док.Кон.сальдо;Mis.SumEndDoc;12") << L("Пров.Нач.сальдо;Mis.SumBegPrv;12")
       << L("Пров.дебет;Mis.SumDebPrv;12") << L("Пров.кредит;Mis.SumCrePrv;12") << L("Пров.Кон.сальдо;Mis.SumEndPrv;12");
}

void TGridRspMisRep::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  // The handlers below capture this field to learn the kind of the row being shown. Without it
  // they are not installed.
  TField* nn = DataSet ? DataSet->FindField(QStringLiteral("NN")) : nullptr;
  if (!nn) return;
  if (TField* f = DataSet->FindField(QStringLiteral("EmpName")))
    f->OnGetText = [nn](TField& F, QString& Text, bool) {
      // Reports show the person and the grand total its word; entries and account totals stay
      // blank. The null test keeps a row without a kind from passing for a report, whose kind is
      // 0.
      const int kind = nn->AsInteger();
      Text = kind == 0 && !nn->IsNull() ? F.AsString().trimmed() : kind == 2 ? L("ИТОГО") : QString();
    };
  if (TField* f = DataSet->FindField(QStringLiteral("DateRep")))
    f->OnGetText = [nn](TField& F, QString& Text, bool) {
      // Entry rows hold the report date for sorting only, so it is shown on the report row alone.
      const bool report = !nn->IsNull() && nn->AsInteger() == 0;
      Text = report && !F.IsNull() ? F.AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
    };
  // Cleared before the option is tested, so a reopen with ByCbc switched off keeps nothing from an
  // earlier one.
  FDebText.reset();
  FCreText.reset();
  if (!RspMisRepOptions().ByCbc) return;
  const auto acc = [DataSet](const char* Side) { return TAccGetText::ForSide(DataSet, Side); };
  FDebText = acc("Deb");
  FCreText = acc("Cre");
}

bool TGridRspMisRep::EditFilter() {
  TFormFltRspMisRep form(this);
  form.Setup(RspMisRepOptions());
  return form.Run();
}

void TGridRspMisRep::UpdateCaption() {
  const TRspMisRepOptions& o = RspMisRepOptions();
  QString text = L("Журнал-ордер ") + PeriodText(false, o.DateBeg, o.DateEnd);
  // The centre is named only in a standalone window with a current centre; a blank stored name is
  // replaced by the one looked up by code.
  if (IsStandalone() && BuhState().CurReg != 0) {
    const QString name = BuhState().CurRegName.trimmed();
    text += QStringLiteral(" (") + (name.isEmpty() ? CouName(BuhState().CurReg) : name) + QLatin1Char(')');
  }
  setWindowTitle(text);
}

void TGridRspMisRep::AfterReopen() {
  TGridPrint::AfterReopen();
  // The period may have changed in the filter since the constructor set the title.
  UpdateCaption();
}

void TGridRspMisRep::BeforePrintGrid() {
  TGridPrint::BeforePrintGrid();
  // The names are read at print time, so the footer follows the options as they are then.
  const TRspMisRepOptions& o = RspMisRepOptions();
  LIsp->SetCaption(L("Исполнитель ") + o.Isp);
  LProv->SetCaption(L("Проверил ") + o.Prov);
}
