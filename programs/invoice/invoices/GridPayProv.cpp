/*
 * Shows accounting entries next to the payments or invoices they belong to, with totals by
 * correspondent and overall. PrepareQuery has BuildRows fill a temporary table, opens the select
 * over it and drops it. Rows are told apart by NN: 0 is a correspondent's total, 1 a document, 2
 * an account pair, 3 a correspondent's pair totals, 4 the grand total and 5 the pair totals
 * overall. SetByBill picks the mode and rebuilds the filter, so it comes before Execute. The
 * filter's switches decide which rows, columns and sort levels appear, and the table, the select
 * and the columns must be made under the same switch values.
 */
#include "GridPayProv.h"

#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "Budget.h"
#include "BuhGetText.h"
#include "BuhSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormBill.h"
#include "GridPrvPay.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

namespace {

// Shared by BuildRows, which fills it, and BuildQuery, which reads it; PrepareQuery drops it after
// success and failure alike.
const QString kPayProv = QStringLiteral("tmp_PayProv");

QString Num(int N) { return QString::number(N); }

// The field name is the key without its first three characters: "FltByDoc" gives "ByDoc". ToSQL is
// off because no column stands behind the switch; its value is read through Checked.
TFltBoolean* AddSwitch(TDBFlt* Flt, const QString& Title, const QString& Key) {
  auto* f = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), Flt, nullptr, Key.mid(3), QString(), Title, Key, FltFieldCount(Flt, nullptr)));
  f->ToSQL = false;
  return f;
}

// A switch that is missing, turned off or without a value counts as unchecked.
bool Checked(const TFltBoolean* F) { return F && F->GetIsOn() && !F->IsNull && F->Value; }

}  // namespace

// The filter must exist before the actions are collected and the grid runs, so payment mode is set
// up here; a caller wanting invoices calls SetByBill(true) afterwards.
TGridPayProv::TGridPayProv(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridPayProv"));
  setWindowTitle(QStringLiteral("Проводки по платежам"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  qSelect->SetParamCheck(false);
  AskFilter = true;
  SetStoreColumns(true);
  SetActions(MakeActionSet({actView, actFilter}));
  SetRights(MakeActionSet({actView, actFilter}));
  FDebText = std::make_unique<TAccGetText>();
  FCreText = std::make_unique<TAccGetText>();
  SetByBill(false);
  CollectActions();
  resize(1000, 520);
}

TGridPayProv::~TGridPayProv() = default;

QString TGridPayProv::WorkTable() { return kPayProv; }

// Names the key column in the source table and in the temporary table, and also the grid's key
// field.
QString TGridPayProv::Key() const { return FByBill ? QStringLiteral("KeyBill") : QStringLiteral("KeyPay"); }
// Serves both as the table to read and as the value compared with the lower-cased HTable_Id of an
// entry, so it has to stay in lower case.
QString TGridPayProv::Source() const { return FByBill ? QStringLiteral("bill") : QStringLiteral("pay"); }

// Invoices always have the source of finance; payments have it only with budgets in use and a
// section that asks for it. BilBudgetsInUse is a hook that may be unset, which counts as no
// budgets. The table definition, the inserts, the select and the columns all depend on this answer
// and have to agree.
bool TGridPayProv::SrcFinUsed() const {
  if (FByBill) return true;
  TBilCustomSection* s = BilSectionOrNull();
  return BilBudgetsInUse && BilBudgetsInUse() && s && s->HasPaySrcFin();
}

// Can be called again to switch modes. The old filter is released later and Flt cleared, so that
// EnsureDBFlt makes a new one and the member pointers below are assigned afresh. The conditions
// use the alias Pay in both modes, because BuildRows gives that alias to whichever table it reads.
void TGridPayProv::SetByBill(bool ByBill) {
  FByBill = ByBill;
  KeyFields = Key();
  setWindowTitle(ByBill ? QStringLiteral("Проводки по счетам") : QStringLiteral("Проводки по платежам"));
  // The filter is built for the mode: the invoice mode offers the invoice kinds.
  if (Flt) Flt->deleteLater();
  Flt = nullptr;
  TDBFlt* flt = EnsureDBFlt(this);
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Pay.DateReg"));
  SetMainDateFilter(FltDateReg);
  FltCodeType = ByBill ? AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Pay.CodeType")) : AddPayCodeTypeFilter(flt, nullptr, QStringLiteral("Pay.CodeType"));
  FltCorr = AddBilPayerFilter(flt, QString());
  FltCorr->SetTitle(QStringLiteral("Корреспондент"));
  // Cleared first, since the mode may not offer this filter and the old pointer belongs to the
  // discarded one.
  FltSrcFin = nullptr;
  if (SrcFinUsed()) {
    FltSrcFin = AddSrcFinFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Pay.SrcFin"));
    if (FltSrcFin) {
      FltSrcFin->setObjectName(QStringLiteral("FltSrcFinPay"));
      FltSrcFin->SetTitle(QStringLiteral("Ист.фин.платежа"));
    }
  }
  FltByDoc = AddSwitch(flt, QStringLiteral("Расшифровывать по документам"), QStringLiteral("FltByDoc"));
  FltWithPrvAll = AddSwitch(flt, QStringLiteral("Показывать итого по проводкам"), QStringLiteral("FltWithPrvAll"));
  FltShowComm = AddSwitch(flt, QStringLiteral("Показывать содерж.проводки"), QStringLiteral("FltShowComm"));
  // Builds the same set of account filters for the debit or the credit side; Side becomes part of
  // the column names, so "Deb" gives Prv.Deb, Prv.DebCBC and Prv.DebCOSGU.
  const auto group = [flt](const QString& Title, const QString& Key, const char* Side) {
    auto* g = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), flt, nullptr, QString(), QString(), Title, Key, FltFieldCount(flt, nullptr)));
    g->SelectInJoin = true;
    // These conditions concern entries, while GetWhere selects documents from a query without Prv.
    // GroupSql fetches them separately for the step that joins the entries.
    g->ToSQL = false;
    const QString side = QLatin1String(Side);
    AddAccountFilter(flt, g, -1, QStringLiteral("Flt") + side, QStringLiteral("Счет"), QString(), QStringLiteral("Prv.") + side, true);
    if (TFltBits* src = AddSrcFinFilter(flt, g, -1, side + QStringLiteral(".SrcFin"))) {
      src->setObjectName(QStringLiteral("FltSrcFin") + side);
      src->SetTitle(side == QLatin1String("Deb") ? QStringLiteral("Ист.фин.дебета") : QStringLiteral("Ист.фин.кредита"));
    }
    AddAccCbcFilter(flt, g, QStringLiteral("Prv.") + side + QStringLiteral("CBC"), QStringLiteral("Flt") + side + QStringLiteral("CBC"), QStringLiteral("Код бюдж.класс."));
    AddCosguFilter(flt, g, QStringLiteral("Flt") + side + QStringLiteral("COSGU"), QStringLiteral("Prv.") + side + QStringLiteral("COSGU"));
    return g;
  };
  FltGrpDeb = group(QStringLiteral("Дебет"), QStringLiteral("FltGrpDeb"), "Deb");
  FltGrpCre = group(QStringLiteral("Кредит"), QStringLiteral("FltGrpCre"), "Cre");
  // The two modes get different form subtypes, apart from the subtype that ApplySubType sets by
  // document detail.
  SetFormSubType(ByBill ? QStringLiteral("Bil") : QString());
}

// The three switches are read from the filter at each call and not cached, so a changed filter
// takes effect at the next rebuild.
bool TGridPayProv::ByDoc() const { return Checked(FltByDoc); }
bool TGridPayProv::WithPrvAll() const { return Checked(FltWithPrvAll); }
bool TGridPayProv::ShowComm() const { return Checked(FltShowComm); }

void TGridPayProv::ApplySubType() { SetSubType(ByDoc() ? QStringLiteral("1") : QStringLiteral("0")); }

int TGridPayProv::Execute() {
  // The correspondent is the recipient for a bill direction other than 0.
  TBilCustomSection* s = BilSectionOrNull();
  // With no section the direction counts as 0, and the correspondent is the payer. The columns are
  // set before the base runs, because the filter may be asked for and applied there.
  const bool rec = s && s->FlgDirBill != 0;
  FltCorr->FldSprNum = rec ? QStringLiteral("Pay.SprRec") : QStringLiteral("Pay.SprPay");
  FltCorr->FieldName = rec ? QStringLiteral("Pay.CodeRec") : QStringLiteral("Pay.CodePay");
  ApplySubType();
  return TGridTools::Execute();
}

bool TGridPayProv::EditFilter() {
  // Remembered before the dialog, so the subtype is switched only when the document detail really
  // changed.
  const bool before = ByDoc();
  if (!TGridTools::EditFilter()) return false;
  // Each state of "Расшифровывать по документам" keeps its own column layout.
  if (ByDoc() != before) ApplySubType();
  return true;
}

// Yields the condition for documents only. The base text is put in brackets so that an OR inside
// it cannot swallow the parts joined with AND. The direction is added unconditionally, so the
// result is never empty; with no section it is 0.
void TGridPayProv::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  QStringList parts;
  if (!Text.trimmed().isEmpty()) parts << QLatin1Char('(') + Text + QLatin1Char(')');
  TBilCustomSection* s = BilSectionOrNull();
  // The workplaces come from the section's invoice or payment list according to the mode; no
  // section means an empty list.
  const QString places = PlaceListCondition(QStringLiteral("Pay.Place"), s ? (FByBill ? s->FltPlaceBill : s->FltPlacePay) : QString());
  if (!places.trimmed().isEmpty()) parts << places;
  if (BilBudgetsInUse && BilBudgetsInUse() && CurrentBudCode() != 0) parts << QStringLiteral("Pay.BudCode=") + SqlIntLiteral(CurrentBudCode());
  parts << QStringLiteral("Pay.FlgDir=") + SqlIntLiteral(s ? s->FlgDirBill : 0);
  Text = parts.join(QStringLiteral(" AND "));
}

// An empty result means the side sets no condition, and BuildRows relies on this to decide whether
// documents without matching entries are removed.
QString TGridPayProv::GroupSql(TFltField* Group) {
  if (!Group || !Group->GetIsOn()) return {};
  return Group->GetSql().trimmed();
}

// Fills the table step by step, and later steps read what earlier ones left, so their order is
// part of the logic. The switches are read once at the start for the optional columns; BuildQuery
// and GetColumns read them again and must find the same values.
void TGridPayProv::BuildRows(TAmbQuery* Q) {
  const QString k = Key(), t = kPayProv;
  const bool comm = ShowComm(), src = SrcFinUsed();
  // The column is as wide as an account path, but at least 1, because VARCHAR(0) is not valid: a
  // size of 0 gives VARCHAR(1).
  const QString acc = QStringLiteral("VARCHAR(") + Num(qMax(AccPathSize(), 1)) + QStringLiteral(") NULL");
  // The leading drop clears a table left in the session by an earlier run. Comm and SrcFin exist
  // only when wanted, and the statements below name them under the same conditions.
  RunQueryLines(Q, false,
                {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                 QStringLiteral("CREATE TEMP TABLE ") + t +
                     QStringLiteral(" (IsAll SMALLINT NULL, IsDoc SMALLINT NULL, IsPrv SMALLINT NULL, NN SMALLINT NULL, FlgDir SMALLINT NULL,"
                                    " DateReg TIMESTAMP(0) NULL, DateRec TIMESTAMP(0) NULL, NumReg VARCHAR(10) NULL, NumRec VARCHAR(10) NULL,"
                                    " SprRec INT NULL, CodeRec INT NULL, SprPay INT NULL, CodePay INT NULL, Deb ") +
                     acc + QStringLiteral(", Cre ") + acc +
                     QStringLiteral(", DebCBC VARCHAR(20) NULL, CreCBC VARCHAR(20) NULL, DebCOSGU VARCHAR(3) NULL, CreCOSGU VARCHAR(3) NULL,"
                                    " SumPrv NUMERIC(19,4) NULL,") +
                     (comm ? QStringLiteral(" Comm VARCHAR(140) NULL,") : QString()) + QStringLiteral(" SumPrc NUMERIC(19,4) NULL, ") + k +
                     QStringLiteral(" INT NULL, KeyGroup INT NULL, Doc_Id INT NULL, Table_Id VARCHAR(30) NULL, Cnt INT NULL") +
                     (src ? QStringLiteral(", SrcFin INT NULL") : QString()) + QLatin1Char(')')});
  QString where;
  GetWhere(where);
  // One NN=1 row is written per selected document. Missing correspondent codes become 0, so later
  // steps have plain values to group by. An invoice has no group document, and its KeyGroup is set
  // to 0.
  RunQueryLines(Q, false,
                {QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (NN,IsDoc,FlgDir,DateReg,NumReg,DateRec,NumRec,SprRec,CodeRec,SprPay,CodePay,SumPrc,") + k +
                     QStringLiteral(",KeyGroup") + (src ? QStringLiteral(",SrcFin") : QString()) + QLatin1Char(')'),
                 QStringLiteral("SELECT 1,1,Pay.FlgDir,Pay.DateReg,left(Pay.NumReg,10),Pay.DateRec,left(Pay.NumRec,10),"
                                "COALESCE(Pay.SprRec,0),COALESCE(Pay.CodeRec,0),COALESCE(Pay.SprPay,0),COALESCE(Pay.CodePay,0),Pay.SumPrc,Pay.") +
                     k + (FByBill ? QStringLiteral(",0") : QStringLiteral(",Pay.KeyGroup")) + (src ? QStringLiteral(",Pay.SrcFin") : QString()),
                 QStringLiteral("FROM ") + Source() + QStringLiteral(" Pay"), where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where});
  if (!FByBill) {
    // The group document of a payment: a bank order, a cash order or an advance report.
    const std::pair<const char*, const char*> groups[] = {{"BANKDORDER", "border"}, {"KASSORDER", "korder"}, {"RSPDOC", "rspdoc"}};
    // The Doc_Id IS NULL test lets the first table that matches win, in the order of the list.
    // KeyGroup 0 means no group and is skipped. Table_Id is stored in lower case because it is
    // later compared with lower(HTable_Id).
    for (const auto& [table, id] : groups)
      RunQueryLines(Q, false,
                    {QStringLiteral("UPDATE ") + t + QStringLiteral(" Dst SET Doc_Id=Src.Code, Table_Id=") + QuoteSqlStr(QLatin1String(id)) +
                     QStringLiteral(" FROM ") + QLatin1String(table) + QStringLiteral(" Src WHERE Dst.KeyGroup=Src.KeyPay AND Dst.KeyGroup<>0 AND Dst.Doc_Id IS NULL")});
  }
  const QString deb = GroupSql(FltGrpDeb), cre = GroupSql(FltGrpCre);
  const bool groups = !deb.isEmpty() || !cre.isEmpty();
  const QString own = QStringLiteral("Prv.HDoc_Id=Pay.") + k + QStringLiteral(" AND lower(Prv.HTable_Id)=") + QuoteSqlStr(Source());
  const QString grouped = QStringLiteral("COALESCE(Pay.Doc_Id,0)<>0 AND Prv.HDoc_Id=Pay.Doc_Id AND lower(Prv.HTable_Id)=Pay.Table_Id");
  const QString commCol = comm ? QStringLiteral("Prv.Comm,") : QString();
  // Entries may be headed by the document itself or, for a payment, by its group document. Each
  // case has its own insert, so a pair found in both ways gives two NN=2 rows and is counted twice
  // in Cnt.
  QStringList bases{own};
  if (!FByBill) bases << grouped;
  for (const QString& base : bases) {
    QStringList cond{base};
    if (!deb.isEmpty()) cond << deb;
    if (!cre.isEmpty()) cond << cre;
    // Sums the entries of a document by account pair with its classification codes, and by text
    // when texts are shown, so the same pair with two texts makes two rows. Date, number and key
    // are copied from the document so that these rows sort right beneath it. WHERE Pay.NN=1 keeps
    // the second insert from reading rows added by the first.
    RunQueryLines(Q, false,
                  {QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (NN,IsDoc,IsPrv,FlgDir,") + (comm ? QStringLiteral("Comm,") : QString()) +
                       QStringLiteral("SprRec,CodeRec,SprPay,CodePay,SumPrv,Deb,Cre,DebCBC,DebCOSGU,CreCBC,CreCOSGU,DateReg,NumReg,") + k + QLatin1Char(')'),
                   QStringLiteral("SELECT 2,1,1,Pay.FlgDir,") + (comm ? QStringLiteral("left(Prv.Comm,140),") : QString()) +
                       QStringLiteral("Pay.SprRec,Pay.CodeRec,Pay.SprPay,Pay.CodePay,SUM(Prv.SumPrv),Prv.Deb,Prv.Cre,left(Prv.DebCBC,20),Prv.DebCOSGU,"
                                      "left(Prv.CreCBC,20),Prv.CreCOSGU,Pay.DateReg,Pay.NumReg,Pay.") + k,
                   QStringLiteral("FROM ") + t + QStringLiteral(" Pay JOIN BUHPROV Prv ON ") + cond.join(QStringLiteral(" AND ")),
                   // An account missing from the chart fails only a source-of-finance condition.
                   groups ? QStringLiteral("LEFT JOIN buhplan Deb ON Deb.Path=Prv.Deb AND Prv.Plan_Id=Deb.Plan_Id LEFT JOIN buhplan Cre ON Cre.Path=Prv.Cre AND Prv.Plan_Id=Cre.Plan_Id")
                          : QString(),
                   QStringLiteral("WHERE Pay.NN=1"),
                   QStringLiteral("GROUP BY Pay.FlgDir,") + commCol +
                       QStringLiteral("Pay.SprRec,Pay.CodeRec,Pay.SprPay,Pay.CodePay,Prv.Deb,Prv.Cre,Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,Prv.CreCOSGU,"
                                      "Pay.DateReg,Pay.NumReg,Pay.") + k});
  }
  // Gives a document the sum and the number of its pair rows. One without entries gets Cnt 0 and a
  // NULL sum.
  QStringList steps{QStringLiteral("UPDATE ") + t + QStringLiteral(" Dst SET SumPrv=(SELECT SUM(Src.SumPrv) FROM ") + t + QStringLiteral(" Src WHERE Src.") + k +
                    QStringLiteral("=Dst.") + k + QStringLiteral(" AND Src.NN=2), Cnt=(SELECT COUNT(*) FROM ") + t + QStringLiteral(" Src WHERE Src.") + k +
                    QStringLiteral("=Dst.") + k + QStringLiteral(" AND Src.NN=2) WHERE Dst.NN=1;")};
  // With an account filter on, documents that have no matching entry are removed. This comes
  // before the totals, so these cover only the documents that remain.
  if (groups) steps << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE COALESCE(Cnt,0)=0 AND NN=1;");
  // Shared by the copy and the delete below, which must hit the same pairs of rows. A document
  // with one pair of 500 ends as one row showing the accounts and 500; with two pairs it keeps its
  // own row and both pair rows. Cnt stays 1 as a mark that the pair was folded in.
  const QString single = QStringLiteral(" WHERE Src.") + k + QStringLiteral("=Dst.") + k + QStringLiteral(" AND Src.NN=2 AND Dst.NN=1 AND Dst.Cnt=1");
  if (ByDoc())
    // A document with one entry pair carries it on its own row.
    steps << QStringLiteral("UPDATE ") + t + QStringLiteral(" Dst SET ") + (comm ? QStringLiteral("Comm=Src.Comm,") : QString()) +
                 QStringLiteral("DebCBC=Src.DebCBC,DebCOSGU=Src.DebCOSGU,CreCBC=Src.CreCBC,CreCOSGU=Src.CreCOSGU,Deb=Src.Deb,Cre=Src.Cre FROM ") + t +
                 QStringLiteral(" Src") + single + QLatin1Char(';')
          << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" Src USING ") + t + QStringLiteral(" Dst") + single + QLatin1Char(';');
  // Has to run while the document rows still exist. SUM skips NULLs: documents of 100 with entries
  // of 100 and of 50 with none give SumPrc 150 and SumPrv 100.
  steps << QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (NN,FlgDir,Cnt,SprRec,CodeRec,SprPay,CodePay,SumPrc,SumPrv) SELECT 0,Pay.FlgDir,COUNT(*),"
                                                       "Pay.SprRec,Pay.CodeRec,Pay.SprPay,Pay.CodePay,SUM(Pay.SumPrc),SUM(Pay.SumPrv) FROM ") +
               t + QStringLiteral(" Pay WHERE Pay.NN=1 GROUP BY Pay.FlgDir,Pay.SprRec,Pay.CodeRec,Pay.SprPay,Pay.CodePay;");
  // Without document detail the pairs are summed again per correspondent. The document rows go
  // first, which frees NN=1 to mark the new sums while NN=2 still holds the old ones; then the old
  // rows are deleted and the new ones renumbered to 2. The new rows have no date, number or
  // document key.
  if (!ByDoc()) {
    const QString cols = QStringLiteral("Prv.FlgDir,") + commCol + QStringLiteral("Prv.SprRec,Prv.CodeRec,Prv.SprPay,Prv.CodePay,Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,Prv.CreCOSGU,");
    steps << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE NN=1;")
          << QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (NN,IsDoc,IsPrv,FlgDir,") + (comm ? QStringLiteral("Comm,") : QString()) +
                 QStringLiteral("SprRec,CodeRec,SprPay,CodePay,DebCBC,DebCOSGU,CreCBC,CreCOSGU,SumPrv,Deb,Cre) SELECT 1,1,1,") + cols +
                 QStringLiteral("SUM(Prv.SumPrv),Prv.Deb,Prv.Cre FROM ") + t + QStringLiteral(" Prv WHERE NN=2 GROUP BY ") + cols + QStringLiteral("Prv.Deb,Prv.Cre;")
          << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE NN=2;") << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET NN=2 WHERE NN=1;");
  }
  // Adds up the correspondents' totals alone, so each document counts once. An aggregate without
  // GROUP BY returns a row even over nothing, so an empty selection still gets a grand total line
  // with empty sums.
  steps << QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (IsAll,NN,SumPrc,SumPrv) SELECT 1,4,SUM(SumPrc),SUM(SumPrv) FROM ") + t + QStringLiteral(" WHERE NN=0;");
  if (WithPrvAll()) {
    // The pairs folded onto single-entry document rows count too.
    const QString accCols = QStringLiteral("Pay.Deb,Pay.Cre,Pay.DebCBC,Pay.DebCOSGU,Pay.CreCBC,Pay.CreCOSGU");
    // IsDoc 2 sorts a correspondent's pair totals below its documents, which have 1. The overall
    // pair totals are summed from these NN=3 rows, so the second insert has to follow the first.
    // Their IsPrv 1 places them after the grand total, where it is NULL. Entry texts are left out
    // of the grouping, so pairs that differ only in text merge here.
    steps << QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (NN,IsDoc,IsPrv,FlgDir,SprRec,CodeRec,SprPay,CodePay,Deb,Cre,DebCBC,DebCOSGU,CreCBC,CreCOSGU,SumPrv)"
                                                          " SELECT 3,2,1,Pay.FlgDir,Pay.SprRec,Pay.CodeRec,Pay.SprPay,Pay.CodePay,") +
                 accCols + QStringLiteral(",SUM(Pay.SumPrv) FROM ") + t + QStringLiteral(" Pay WHERE Pay.NN=2 OR (Pay.NN=1 AND Pay.Cnt=1)") +
                 QStringLiteral(" GROUP BY Pay.FlgDir,Pay.SprRec,Pay.CodeRec,Pay.SprPay,Pay.CodePay,") + accCols + QLatin1Char(';')
          << QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (NN,IsAll,IsPrv,Deb,Cre,DebCBC,DebCOSGU,CreCBC,CreCOSGU,SumPrv) SELECT 5,1,1,") + accCols +
                 QStringLiteral(",SUM(Pay.SumPrv) FROM ") + t + QStringLiteral(" Pay WHERE Pay.NN=3 GROUP BY ") + accCols;
  }
  RunQueryLines(Q, false, steps);
}

// The table has to exist until the select has been opened, so it is dropped only afterwards, or on
// an error before the exception goes on. Columns are rebuilt at each run because the switches and
// the source of finance change their set.
void TGridPayProv::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SetParamCheck(false);
  try {
    BuildRows(&q);
    SetRebuildColumns(true);
    PrepareAndOpenQuery();
  } catch (...) {
    DropTableQuiet(&q, kPayProv);
    throw;
  }
  DropTableQuiet(&q, kPayProv);
}

void TGridPayProv::BuildQuery() {
  TGridTools::BuildQuery();
  const QString k = Key();
  // The sort relies on NULLs coming first. IsAll sends the grand totals to the end; within a
  // correspondent IsDoc puts the total (NULL) first, then documents and pairs (1), then pair
  // totals (2). Date, number and key hold a document together with its pairs, and IsPrv, NULL on
  // the document, puts it above them. For key 7 with two pairs this gives the document, then its
  // pairs ordered by debit and credit.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Pay.IsAll,Pay.IsDoc,Pay.NN,Pay.Cnt,Pay.") + k + QLatin1Char(','),
                         ShowComm() ? QStringLiteral("Pay.Comm,") : QString(), QStringLiteral("Pay.DateReg,Pay.NumReg,"), QStringLiteral("Pay.DateRec,Pay.NumRec,"),
                         CorNameSql(QStringLiteral("Pay.FlgDir")) + QStringLiteral(" CorName,"), QStringLiteral("Pay.SprRec,Pay.CodeRec,Pay.SprPay,Pay.CodePay,"),
                         QStringLiteral("Pay.SumPrc,"), QStringLiteral("Pay.DebCBC,Pay.DebCOSGU,Pay.CreCBC,Pay.CreCOSGU,"),
                         QStringLiteral("Pay.Deb,Pay.Cre,Pay.SumPrv") + (SrcFinUsed() ? QStringLiteral(",Pay.SrcFin") : QString()),
                         QStringLiteral("FROM ") + kPayProv + QStringLiteral(" Pay"), CorPayRecJoinsSql(QStringLiteral("Pay.")),
                         QStringLiteral("ORDER BY Pay.IsAll NULLS FIRST,CorName NULLS FIRST,Pay.SprRec NULLS FIRST,Pay.CodeRec NULLS FIRST,Pay.SprPay NULLS FIRST,"
                                        "Pay.CodePay NULLS FIRST,"),
                         QStringLiteral("Pay.IsDoc NULLS FIRST,"), QStringLiteral("Pay.DateReg NULLS FIRST,Pay.NumReg NULLS FIRST,"),
                         QStringLiteral("Pay.") + k + QStringLiteral(" NULLS FIRST,Pay.IsPrv NULLS FIRST,Pay.Deb NULLS FIRST,Pay.Cre NULLS FIRST")});
}

// The list is built from scratch, without the base's columns. Document dates and numbers appear
// only with document detail, as the merged rows have none.
void TGridPayProv::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Корреспондент;CorName;30");
  if (ByDoc())
    List << QStringLiteral("Дата;Pay.DateReg;10") << QStringLiteral("Номер;Pay.NumReg;10") << QStringLiteral("Дата док.;Pay.DateRec;10")
         << QStringLiteral("Номер док.;Pay.NumRec;10");
  List << QStringLiteral("Дебет;Pay.Deb;10") << QStringLiteral("Кредит;Pay.Cre;10") << QStringLiteral("Сумма пров.;Pay.SumPrv;12")
       << QStringLiteral("Сумма док-та;Pay.SumPrc;12");
  if (SrcFinUsed()) List << QStringLiteral("Ист.фин.;Pay.SrcFin;10");
}

// Works on display text only; the stored values stay as they are, so the codes and sums can still
// be read from the data set.
void TGridPayProv::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  for (const char* f : {"SumPrv", "SumPrc"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetDisplayFormat(money);
  const bool comm = ShowComm();
  // The correspondent's name is shown once, on its total row; rows 3 to 5 get captions, and
  // documents and pairs show the indented entry text or nothing. The switch is captured by value,
  // so the text keeps matching the query that was opened even if the filter changes later.
  if (TField* f = DataSet->FindField(QStringLiteral("CorName")))
    f->OnGetText = [DataSet, comm](TField& F, QString& Text, bool) {
      switch (DataSet->FieldByName(QStringLiteral("NN"))->AsInteger()) {
        case 0: Text = F.AsString(); break;
        case 3: Text = QStringLiteral("  Итого проводок"); break;
        case 4: Text = QStringLiteral("ВСЕГО"); break;
        case 5: Text = QStringLiteral("  Всего проводок"); break;
        default: {
          TField* c = DataSet->FindField(QStringLiteral("Comm"));
          Text = comm && c ? QStringLiteral("    ") + c->AsString().trimmed() : QString();
        }
      }
    };
  // Pair rows carry the document's date and number for sorting, and repeating them under the
  // document would be noise, so they are blanked for NN above 1.
  for (const char* name : {"DateReg", "NumReg"})
    if (TField* f = DataSet->FindField(QLatin1String(name)))
      f->OnGetText = [DataSet](TField& F, QString& Text, bool Display) {
        const int nn = DataSet->FieldByName(QStringLiteral("NN"))->AsInteger();
        Text = nn == 0 || nn == 1 ? F.DefaultText(Display) : QString();
      };
  // Each side's helper is given the account field with its two classification fields, and is
  // attached again at each setup because the data set's fields may have been created anew.
  FDebText->FieldNames = QStringLiteral("Deb");
  FDebText->CbcFieldName = QStringLiteral("DebCBC");
  FDebText->CosguFieldName = QStringLiteral("DebCOSGU");
  FDebText->SetQuery(DataSet);
  FCreText->FieldNames = QStringLiteral("Cre");
  FCreText->CbcFieldName = QStringLiteral("CreCBC");
  FCreText->CosguFieldName = QStringLiteral("CreCOSGU");
  FCreText->SetQuery(DataSet);
}

// The title is composed from the plain caption each time, so parts of an earlier filter do not
// pile up. The period comes first, then the budget name in brackets and the source of finance, the
// last two only with budgets in use.
void TGridPayProv::AfterReopen() {
  TGridTools::AfterReopen();
  QString t = FByBill ? QStringLiteral("Проводки по счетам") : QStringLiteral("Проводки по платежам");
  if (FltDateReg && FltDateReg->GetIsOn()) t += QLatin1Char(' ') + PeriodText(false, TDateTime(FltDateReg->MinValue()), TDateTime(FltDateReg->MaxValue()));
  if (BilBudgetsInUse && BilBudgetsInUse()) {
    if (CurrentBudCode() != 0) t += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
    if (FltSrcFin && FltSrcFin->GetIsOn()) t += QLatin1Char(' ') + FltSrcFin->GetSqlCaption();
  }
  setWindowTitle(t);
}

// Only narrows what the base allows. Totals and merged pairs have no document key, so view is off
// there; pair rows under a document carry its key and can open it.
void TGridPayProv::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (!Enabled || GetControlAction(Control) != actView) return;
  // Only rows with a document key open it.
  TDataSet* ds = GetDataSet();
  TField* key = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(Key()) : nullptr;
  Enabled = key && !key->IsNull() && key->AsInteger() != 0;
}

// View opens the payment or the invoice behind the row, and other actions go to the base. It
// returns false when there is no current record or its key is NULL, as on total rows.
bool TGridPayProv::ExecuteAction(int Action) {
  if (Action != actView) return TGridTools::ExecuteAction(Action);
  TDataSet* ds = GetDataSet();
  TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(Key()) : nullptr;
  if (!f || f->IsNull()) return false;
  int key = f->AsInteger();
  TBilCustomSection* s = BilSectionOrNull();
  if (!FByBill) return EditPaymentByKey(actView, key, s ? s->FltPlaceBill : QString());
  auto form = std::make_unique<TFormBill>(this);
  return form->EditByKey(key, false);
}
