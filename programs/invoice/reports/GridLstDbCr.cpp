/*
 * Compares the invoices and payments of a run of months per correspondent and lists those whose
 * balance falls on the chosen side. A refresh enters through SetQueryActive, which hands over to
 * PrepareQuery; that fills tmp_q through FillTable and only then opens the list that BuildQuery
 * selects from it. DocCondition writes the whole WHERE text for either document table, so the
 * filter fields stay out of the list's own query. The flags IsAll and IsPrv mark total and entry
 * rows, and the sorting, the cell texts and the later inserts depend on them.
 */
#include "GridLstDbCr.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridPrintParms.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StatementParts.h"
#include "StrUtils.h"
#include "TempTableBuild.h"
#include "WindowActions.h"
#include "Workplace.h"

namespace {

// PostgreSQL returns unquoted names in lower case, so "Shifr" has to match "shifr" here.
bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }
// The hook BilBudgetsInUse may be unset; budgets then count as in use.
bool BudgetsOn() { return !BilBudgetsInUse || BilBudgetsInUse(); }

// A missing or switched-off filter gives an empty text, which DocCondition skips. FltSrcFin relies
// on this, since it may stay null.
QString Cond(TFltField* F) { return F && F->GetIsOn() ? F->GetSql() : QString(); }

// Cuts a date to the first of its month: 17.03.2024 gives 01.03.2024. An invalid date falls back
// to the current month; on the 17th, addDays(1 - 17) goes back 16 days to the 1st.
QDate MonthOf(double Value) {
  const QDate d = TDateTime(Value).ToDate();
  return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate::currentDate().addDays(1 - QDate::currentDate().day());
}

// Null and absent fields read as 0, so the row flags, left NULL on ordinary rows, can be compared
// directly.
int IntOf(TField* F) { return F && !F->IsNull() ? F->AsInteger() : 0; }

}  // namespace

TGridLstDbCr::TGridLstDbCr(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridLstDbCr"));
  DesignCaption = QStringLiteral("Список кредиторов");
  setWindowTitle(DesignCaption);
  // A PostgreSQL temp table is visible only to the session that created it, so the list query and
  // QTmp have to work over one connection.
  UseWorkQuery(qSelect, QTmp.get());
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter}));
  SetRights(MakeActionSet({actFilter}));
  if (auto* parms = dynamic_cast<TGridPrintParms*>(PrintParms)) parms->Totals.Enabled = false;

  TDBFlt* flt = EnsureDBFlt(this);
  // Counted at the moment of the call, so a new filter is placed after those already added.
  const auto at = [flt] { return FltFieldCount(flt, nullptr); };
  FltPeriod = AddMonthFilter(flt);
  // ToSQL is off for the filters here because their conditions belong inside the sums of
  // FillTable; the list query sees only tmp_q, which has no Doc columns.
  FltPeriod->ToSQL = false;
  FltBilCodeType = AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Doc.CodeType"));
  FltBilCodeType->SetTitle(QStringLiteral("Тип счета"));
  FltBilCodeType->ToSQL = false;
  FltPayCodeType = AddPayCodeTypeFilter(flt, nullptr, QStringLiteral("Doc.CodeType"));
  FltPayCodeType->SetTitle(QStringLiteral("Тип платежа"));
  FltPayCodeType->ToSQL = false;
  FltCodePay = AddBilPayerFilter(flt, QStringLiteral("Doc."));
  FltCodePay->SetTitle(QStringLiteral("Корреспондент"));
  FltCodePay->ToSQL = false;
  TBilCustomSection* s = BilSectionOrNull();
  // FltSrcFin is created only for a section that has the source and with budgets in use; elsewhere
  // it stays null and its users must allow for that.
  if (BudgetsOn() && s && s->HasPaySrcFin()) {
    FltSrcFin = AddSrcFinFilter(flt, nullptr, at(), QStringLiteral("COALESCE(Doc.SrcFin,0)"));
    if (FltSrcFin) FltSrcFin->ToSQL = false;
  }
  FltShowProv = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QString(), QString(),
                                                         QStringLiteral("Показывать проводки"), QStringLiteral("FltShowProv"), at()));
  FltShowProv->CanInvert = false;
  FltShowProv->ToSQL = false;

  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Same(Column->FieldName(), "Shifr")) Alignment = taRightJustify;
  };
  AskFilter = true;
  CollectActions();
  resize(900, 520);
}

TGridLstDbCr::~TGridLstDbCr() = default;

// Without a section the kind is 0. The kind picks the document direction, the correspondent
// columns and the sign of the balance.
int TGridLstDbCr::DocKind() const {
  TBilCustomSection* s = BilSectionOrNull();
  return s ? s->FlgDirBill : 0;
}

bool TGridLstDbCr::EditFilter() {
  if (!TGridTools::EditFilter()) return false;
  // The period is switched on again after the dialog, because DocCondition and PeriodCaption read
  // its bounds without asking whether it is on.
  FltPeriod->SetIsOn(true);
  return true;
}

// The text refers to the document table as Doc, so each statement that uses it must give bill or
// pay that alias. The filters' column names are changed on the way, so the condition has to be
// taken as text before the next call.
QString TGridLstDbCr::DocCondition(bool Bills) {
  TBilCustomSection* s = BilSectionOrNull();
  const int kind = DocKind();
  QString w = QStringLiteral("Doc.FlgDir=") + SqlIntLiteral(kind);
  if (s) {
    const QString places = PlaceListCondition(QStringLiteral("Doc.Place"), Bills ? s->FltPlaceBill : s->FltPlacePay);
    if (!places.trimmed().isEmpty()) AppendAndCond(w, places);
  }
  const QString type = Cond(Bills ? FltBilCodeType : FltPayCodeType);
  if (!type.isEmpty()) AppendAndCond(w, type);
  // For kind 1 the correspondent stands in CodeRec and SprRec, for kind 0 in CodePay and SprPay.
  // The filter must be pointed at the right pair before Cond asks for its SQL.
  FltCodePay->FieldName = kind == 1 ? QStringLiteral("Doc.CodeRec") : QStringLiteral("Doc.CodePay");
  FltCodePay->FldSprNum = kind == 1 ? QStringLiteral("Doc.SprRec") : QStringLiteral("Doc.SprPay");
  const QString cor = Cond(FltCodePay);
  if (!cor.isEmpty()) AppendAndCond(w, cor);
  const QDate first = MonthOf(FltPeriod->MinValue()), last = MonthOf(FltPeriod->MaxValue());
  if (Bills) {
    // The accrual month, or the month of registration when the accrual month is unset.
    const QString month = QStringLiteral("(CASE WHEN COALESCE(Doc.pMonth,0)=0 OR COALESCE(Doc.pYear,0)=0"
                                         " THEN EXTRACT(YEAR FROM Doc.DateReg)*12+EXTRACT(MONTH FROM Doc.DateReg)"
                                         " ELSE Doc.pYear*12+Doc.pMonth END)");
    // Months are compared as year*12+month, which runs on without a gap over New Year: December
    // 2023 is 24288, January 2024 is 24289. A period from January to March 2024 becomes BETWEEN
    // 24289 AND 24291.
    AppendAndCond(w, month + QStringLiteral(" BETWEEN ") + QString::number(first.year() * 12 + first.month()) + QStringLiteral(" AND ") +
                         QString::number(last.year() * 12 + last.month()));
  } else {
    // Payments go by their date in a half-open range: for January to March 2024 it is from 1
    // January up to, but without, 1 April, so a payment on 31 March at 15:00 still counts.
    AppendAndCond(w, QStringLiteral("Doc.DateReg>=") + SqlDateLiteral(TDateTime::FromDate(first)) + QStringLiteral(" AND Doc.DateReg<") +
                         SqlDateLiteral(TDateTime::FromDate(last.addMonths(1))));
  }
  // Budget code 0 means no restriction by budget.
  if (BudgetsOn() && CurrentBudCode() != 0) AppendAndCond(w, QStringLiteral("Doc.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  const QString fin = Cond(FltSrcFin);
  if (!fin.isEmpty()) AppendAndCond(w, fin);
  return w;
}

// Makes tmp_q in stages told apart by NN: 0 marks partial sums, 1 marks finished rows. Invoices
// and payments are first inserted as separate rows per correspondent, then merged into one row,
// after which the partial rows are deleted.
void TGridLstDbCr::FillTable() {
  const int kind = DocKind();
  const QString t = WorkTable();
  const QString x = kind == 0 ? QStringLiteral("Doc.CodePay,Doc.SprPay") : QStringLiteral("Doc.CodeRec,Doc.SprRec");
  const QString match = kind == 0 ? QStringLiteral("Doc.CodePay=Tmp.Code AND Doc.SprPay=Tmp.Spr") : QStringLiteral("Doc.CodeRec=Tmp.Code AND Doc.SprRec=Tmp.Spr");
  // True when invoices must exceed payments. Creditor with kind 1 gives true (the organisation
  // owes), Creditor with kind 0 gives false (the customer overpaid); with Creditor off both
  // answers turn round.
  const bool owed = Creditor != (kind != 1);
  const QString bills = DocCondition(true), pays = DocCondition(false);
  // With invoices of 1000 and payments of 700, the merged row passes the ">" test and gets SumRest
  // 300; when owed is false the test and the sign are reversed, so the rest is positive again.
  // COALESCE is needed because a correspondent with payments only has SumBil NULL. Equal sums pass
  // neither test, so settled correspondents drop out.
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + t +
          QStringLiteral(" (IsAll SMALLINT NULL, NN SMALLINT NULL, Code INT NULL, Spr INT NULL, IsPrv SMALLINT NULL, Deb VARCHAR(") +
          QString::number(AccPathSize()) + QStringLiteral(") NULL, Cre VARCHAR(") + QString::number(AccPathSize()) +
          QStringLiteral(") NULL, DebCBC VARCHAR(25) NULL, CreCBC VARCHAR(25) NULL, DebCOSGU VARCHAR(3) NULL, CreCOSGU VARCHAR(3) NULL,"
                         " SumBil NUMERIC(19,4) NULL, SumPay NUMERIC(19,4) NULL, SumRest NUMERIC(19,4) NULL);"),
      // Each document rounded to kopecks before it is summed.
      QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (Code,Spr,NN,SumBil) SELECT ") + x +
          QStringLiteral(",0,SUM(ROUND(Doc.sumprc,2)) FROM bill Doc WHERE ") + bills + QStringLiteral(" GROUP BY ") + x + QLatin1Char(';'),
      QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (Code,Spr,NN,SumPay) SELECT ") + x +
          QStringLiteral(",0,SUM(ROUND(Doc.sumprc,2)) FROM pay Doc WHERE ") + pays + QStringLiteral(" GROUP BY ") + x + QLatin1Char(';'),
      QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (Code,Spr,NN,SumBil,SumPay,SumRest) SELECT Code,Spr,1,SUM(SumBil),SUM(SumPay),") +
          (owed ? QStringLiteral("COALESCE(SUM(SumBil),0)-COALESCE(SUM(SumPay),0)") : QStringLiteral("-COALESCE(SUM(SumBil),0)+COALESCE(SUM(SumPay),0)")) +
          QStringLiteral(" FROM ") + t + QStringLiteral(" GROUP BY Code,Spr HAVING COALESCE(SUM(SumBil),0)") +
          (owed ? QStringLiteral(">") : QStringLiteral("<")) + QStringLiteral("COALESCE(SUM(SumPay),0);"),
      QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE NN<>1;"),
      // The total row comes before any entry row, so it sums the correspondents only.
      QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (IsAll,SumBil,SumPay,SumRest) SELECT 1,SUM(SumBil),SUM(SumPay),SUM(SumRest) FROM ") + t +
          QLatin1Char(';')};
  // The box must be on, hold a value and be ticked; otherwise the list ends with the
  // correspondents and their total.
  if (FltShowProv->GetIsOn() && !FltShowProv->IsNull && FltShowProv->Value) {
    // The column list is left open so that each insert can name SumBil or SumPay as the target of
    // its sum.
    const QString cols = QStringLiteral("(Code,Spr,NN,IsPrv,Deb,Cre,DebCBC,DebCOSGU,CreCBC,CreCOSGU,");
    const QString pick = QStringLiteral(" SELECT Tmp.Code,Tmp.Spr,0,1,Prv.Deb,Prv.Cre,Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,Prv.CreCOSGU,SUM(Prv.SumPrv) FROM ") +
                         t + QStringLiteral(" Tmp ");
    // Joins to the correspondent rows only. Entry rows added by an earlier insert carry the same
    // Code and Spr, so without the IsPrv test they would match as well and multiply the sums of
    // the next insert.
    const QString tail = QStringLiteral(" AND COALESCE(Tmp.IsAll,0)=0 AND COALESCE(Tmp.IsPrv,0)=0"
                                        " GROUP BY Tmp.Code,Tmp.Spr,Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,Prv.CreCOSGU,Prv.Deb,Prv.Cre;");
    sql << QStringLiteral("INSERT INTO ") + t + cols + QStringLiteral("SumBil)") + pick + QStringLiteral("JOIN bill Doc ON ") + match +
               QStringLiteral(" JOIN BUHPROV Prv ON Doc.KeyBill=Prv.HDoc_Id AND Prv.HTable_Id='bill' WHERE ") + bills + tail
        << QStringLiteral("INSERT INTO ") + t + cols + QStringLiteral("SumPay)") + pick + QStringLiteral("JOIN pay Doc ON ") + match +
               QStringLiteral(" JOIN BUHPROV Prv ON Doc.KeyPay=Prv.HDoc_Id AND Prv.HTable_Id='pay' WHERE ") + pays + tail;
    // Entries may also hang on a document of these tables, tied to the payment through its
    // KeyGroup. The second name is the mark such entries carry in HTable_Id, which differs from
    // the table name. KeyGroup 0 is excluded, so payments without a group match nothing here.
    const std::pair<const char*, const char*> sources[] = {{"BANKDORDER", "border"}, {"KASSORDER", "korder"}, {"RSPDOC", "rspdoc"}};
    for (const auto& [table, id] : sources)
      sql << QStringLiteral("INSERT INTO ") + t + cols + QStringLiteral("SumPay)") + pick + QStringLiteral("JOIN pay Doc ON ") + match +
                 QStringLiteral(" JOIN ") + QLatin1String(table) + QStringLiteral(" Src ON Src.KeyPay=Doc.KeyGroup AND Doc.KeyGroup<>0") +
                 QStringLiteral(" JOIN BUHPROV Prv ON Src.Code=Prv.HDoc_Id AND Prv.HTable_Id='") + QLatin1String(id) +
                 QStringLiteral("' WHERE ") + pays + tail;
    // Brings the partial entry rows together by correspondent and account pair, so an invoice
    // entry and a payment entry on the same accounts share one row. The partial rows, still at NN
    // 0, are then deleted; SumRest stays NULL on entry rows.
    sql << QStringLiteral("INSERT INTO ") + t + cols +
               QStringLiteral("SumBil,SumPay) SELECT Code,Spr,1,1,Deb,Cre,DebCBC,DebCOSGU,CreCBC,CreCOSGU,SUM(SumBil),SUM(SumPay) FROM ") + t +
               QStringLiteral(" WHERE IsPrv<>0 GROUP BY Code,Spr,DebCBC,DebCOSGU,CreCBC,CreCOSGU,Deb,Cre;")
        << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE IsPrv<>0 AND COALESCE(NN,0)=0;");
  }
  QTmp->Close();
  RunQueryLines(QTmp.get(), false, sql);
}

void TGridLstDbCr::PrepareQuery() {
  // The table has to be filled before the base class prepares and opens the list over it. The base
  // SetQueryActive is named explicitly, since this class's override could lead back into
  // PrepareQuery.
  FTmpBuild.Run(QTmp.get(), WorkTable(), [this] {
    FillTable();
    TGridTools::PrepareQuery();
    TGridTools::SetQueryActive(true);
  });
}

void TGridLstDbCr::SetQueryActive(bool Active) {
  // PrepareQuery opens the list itself, so nothing is left to do after it; other calls go straight
  // to the base class.
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TGridLstDbCr::BuildQuery() {
  TGridTools::BuildQuery();
  // Ascending order in PostgreSQL puts NULL last, so NULLS FIRST is what keeps the total (IsAll 1)
  // below the correspondents and each correspondent above its entries (IsPrv 1). Spr and Code come
  // before IsPrv so that entries of two correspondents with the same name don't mix.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Ref.Shifr,Ref.Name,Tmp.IsAll,"), QStringLiteral("Tmp.IsPrv,Tmp.Deb,Tmp.Cre,"),
                         QStringLiteral("Tmp.DebCBC,Tmp.DebCOSGU,Tmp.CreCBC,Tmp.CreCOSGU,"), QStringLiteral("Tmp.SumBil,Tmp.SumPay,Tmp.SumRest"),
                         QStringLiteral("FROM ") + WorkTable() + QStringLiteral(" Tmp"),
                         SqlLeftJoinAllRef(QStringLiteral("Ref"), QStringLiteral("Tmp.spr"), QStringLiteral("Tmp.code")),
                         QStringLiteral("ORDER BY Tmp.IsAll NULLS FIRST,Ref.Name NULLS FIRST,Tmp.Spr NULLS FIRST,Tmp.Code NULLS FIRST,Tmp.IsPrv NULLS FIRST,"
                                        "Tmp.DebCBC,Tmp.Deb,Tmp.DebCOSGU,Tmp.CreCBC,Tmp.Cre,Tmp.CreCOSGU")});
}

void TGridLstDbCr::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Шифр;Shifr;10") << QStringLiteral("Корреспондент;Name;30") << QStringLiteral("Выставлено;SumBil;12")
       << QStringLiteral("Оплачено;SumPay;12") << QStringLiteral("Остаток;SumRest;12");
}

void TGridLstDbCr::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  const auto row = [DataSet](const char* Name) { return IntOf(DataSet->FindField(QLatin1String(Name))); };
  const auto text = [DataSet](const char* Name) {
    TField* f = DataSet->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
  };
  if (TField* name = DataSet->FindField(QStringLiteral("Name"))) {
    // The texts depend on the flags of the current row. The total row has no correspondent and
    // gets a fixed caption; an entry row would repeat the correspondent's name and shows its debit
    // and credit accounts instead.
    name->OnGetText = [DataSet, row, text](TField& F, QString& Text, bool) {
      Text = F.DefaultText(true);
      if (DataSet->IsEmpty()) return;
      if (row("IsAll") == 1) Text = QStringLiteral("Итого:");
      else if (row("IsPrv") == 1)
        Text = FullAccountText(text("DebCBC"), text("Deb"), text("DebCOSGU")) + QStringLiteral(" - ") +
               FullAccountText(text("CreCBC"), text("Cre"), text("CreCOSGU"));
    };
  }
  if (TField* shifr = DataSet->FindField(QStringLiteral("Shifr"))) {
    // Entry rows find the same reference row as their correspondent, so the repeated Shifr is
    // blanked.
    shifr->OnGetText = [DataSet, row](TField& F, QString& Text, bool) {
      Text = F.DefaultText(true);
      if (!DataSet->IsEmpty() && row("IsPrv") == 1) Text.clear();
    };
  }
}

// Uses MonthOf just as DocCondition does, so the caption names exactly the months that were
// summed. The text starts with a space because AfterReopen appends it directly.
QString TGridLstDbCr::PeriodCaption() const {
  const QDate b = MonthOf(FltPeriod->MinValue()), e = MonthOf(FltPeriod->MaxValue());
  if (b == e) return QLatin1Char(' ') + MonthNameNominative(b.month()) + QLatin1Char(' ') + QString::number(b.year()) + QStringLiteral("г.");
  return QStringLiteral(" период с ") + MonthNameGenitive(b.month()) + QLatin1Char(' ') + QString::number(b.year()) + QStringLiteral("г. по ") +
         MonthNameNominative(e.month()) + QLatin1Char(' ') + QString::number(e.year()) + QStringLiteral("г.");
}

void TGridLstDbCr::AfterReopen() {
  TGridTools::AfterReopen();
  QString caption = QStringLiteral("Список") + (Creditor ? QStringLiteral(" кредиторов за") : QStringLiteral(" дебиторов за")) + PeriodCaption();
  // The budget is named under the same test that restricts the documents to it.
  if (BudgetsOn() && CurrentBudCode() != 0) caption += QStringLiteral("\r(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(caption);
}
