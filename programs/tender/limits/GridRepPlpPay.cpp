/*
 * Collects payment orders into the temporary table tmp_Tmp, adds summary rows to it and shows the
 * result as one flat sorted list. PrepareQuery fills the table under the filter conditions, to
 * which GetWhere contributes, and opens the SELECT made by BuildQuery. Source table and work table
 * both go by the alias Plp, so a name such as Plp.NumDoc works in either statement. Two flags tell
 * the rows apart: IsCbc 1 is a code's subtotal, IsAll 1 the grand total. GetOrderBy sorts by them
 * and SetupFields picks the cell text by them.
 */
#include "GridRepPlpPay.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridTemplate.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"
#include "WindowActions.h"

namespace {
const QString kTmp = QStringLiteral("#Tmp");
}  // namespace

TGridRepPlpPay::TGridRepPlpPay(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridRepPlpPay"));
  setWindowTitle(QStringLiteral("Отчет по оплатам"));
  GridTemplate->Version = 1;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetAutoSave(true);
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("Plp.NumDoc");
  SetActions(MakeActionSet({actFilter, actSort}));
  auto* flt = EnsureDBFlt(this);
  // The current field count serves as the next position, so filters keep the order of their
  // creation and one can be inserted without renumbering the rest.
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  const auto make = [&](const char* Class, const QString& Column, const char* Title, const char* Name) {
    return CreateFltField(QString::fromLatin1(Class), flt, nullptr, Column, QString(), QString::fromUtf8(Title), QString::fromLatin1(Name), next());
  };
  FltDateReg = static_cast<TFltDate*>(make("TFltDate", QStringLiteral("Plp.DateReg"), "Дата документа", "FltDateReg"));
  FltDateReg->SetIsOn(true);
  SetMainDateFilter(FltDateReg);
  AddFltString(flt, nullptr, next(), QStringLiteral("FltNumDoc"), QStringLiteral("№ документа"), QString(), QStringLiteral("CAST(Plp.NumDoc AS TEXT)"),
               FltOpt(fsoSubLStr));
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltCodePay"), QStringLiteral("Плательщик"), QString(), QStringLiteral("Plp.CodePay"), kFirmRef,
               true);
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltCodeRec"), QStringLiteral("Получатель"), QString(), QStringLiteral("Plp.CodeRec"), kFirmRef,
               true);
  AddFltString(flt, nullptr, next(), QStringLiteral("FltFix"), QStringLiteral("Назначение"), QString(), QStringLiteral("Plp.Fix"), FltOpt(fsoSubMStr));
  FltFlgExec = static_cast<TFltBoolean*>(make("TFltBoolean", QStringLiteral("Plp.FlgExec"), "Проведено банком", "FltFlgExec"));
  FltFlgExec->Value = true;
  FltFlgExec->IsNull = false;
  FltFlgExec->SetIsOn(true);
  make("TFltDate", QStringLiteral("Plp.DateExec"), "Дата проведения", "FltDateExec");
  // "Бюджетополучатель" is not offered: its field belongs to a table this report does not read.
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltBCCFix"), QStringLiteral("КБК назначения"), QString(), QStringLiteral("CBCRef.Id"), 38, true);
  FltCou = AddCouFilter(flt, QStringLiteral("Plp.RegCode"));
  AskFilter = true;
  resize(760, 480);
}

void TGridRepPlpPay::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  QString cou;
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Plp.RegCode"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
}

// The fixed keys go before the user's sort, which therefore reorders orders inside one code but
// cannot pull a subtotal away from its group. A code with two orders comes out as IsCbc 1, 0, 0;
// the IsAll 1 row follows all codes.
void TGridRepPlpPay::GetOrderBy(QString& Text) {
  QString user;
  TGridTools::GetOrderBy(user);
  // The old server sorted a missing code first.
  Text = QStringLiteral("Plp.IsAll, Plp.BCCFix NULLS FIRST, Plp.IsCbc DESC");
  if (!user.trimmed().isEmpty()) Text += QStringLiteral(", ") + user;
}

// Has no WHERE because the filters apply where PrepareQuery inserts the orders. Without the firm
// reference RecName is still selected, as NULL, since GetColumns names it.
void TGridRepPlpPay::BuildQuery() {
  TGridTools::BuildQuery();
  TCustomRef* firm = FirmRef();
  QString order;
  GetOrderByClause(order);
  QStringList l{QStringLiteral("SELECT Plp.IsAll, Plp.IsCbc, Plp.BCCFix, Plp.KeyPlp, Plp.NumDoc, Plp.DateReg, Plp.SumDoc, Plp.CodeRec, ") +
                    (firm ? firm->NameSelectItem(QStringLiteral("Rec")) : QStringLiteral("NULL RecName")),
                QStringLiteral("FROM tmp_Tmp Plp")};
  if (firm) l << firm->GetJoin(QStringLiteral("Rec"), QStringLiteral("Plp.CodeRec"));
  l << order;
  qSelect->SQL().Assign(l);
}

void TGridRepPlpPay::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("КБК;Plp.BCCFix;20") << QStringLiteral("№ п/п;Plp.NumDoc;10") << QStringLiteral("Дата;Plp.DateReg;10")
       << QStringLiteral("Получатель;RecName;30") << QStringLiteral("Сумма;Plp.SumDoc;14");
}

// The order of the inserts matters. Orders go in first, so the subtotal insert can read the whole
// table; the grand total then sums the IsCbc 1 rows alone, or each order would count twice. Orders
// of 100 and 50 under one code and 30 under another give subtotals 150 and 30 and a total of 180.
// With no orders there are no subtotals, yet the total row still appears, with a NULL sum.
void TGridRepPlpPay::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunDroppingTable(&q, kTmp, [&] {
    if (TAmbDatabase* db = FindAmbDatabase(qSelect->DatabaseName())) EnsureCouTable(db);
    QString where;
    GetWhereClause(where);
    // The outer join to CBCRef serves the filter on CBCRef.Id and keeps orders whose code is not
    // in that reference.
    for (const QString& s :
         {QStringLiteral("DROP TABLE IF EXISTS tmp_Tmp"),
          QStringLiteral("CREATE TEMP TABLE tmp_Tmp (IsAll SMALLINT NULL, IsCbc SMALLINT NULL, BCCFix VARCHAR(30) NULL, KeyPlp INT NULL,"
                         " NumDoc INT NULL, DateReg TIMESTAMP(3) NULL, CodeRec INT NULL, SumDoc NUMERIC(19,4) NULL)"),
          QStringLiteral("INSERT INTO tmp_Tmp (IsAll, IsCbc, BCCFix, KeyPlp, NumDoc, DateReg, CodeRec, SumDoc) SELECT 0, 0, Plp.BCCFix, Plp.KeyPlp,"
                         " Plp.NumDoc, Plp.DateReg, Plp.CodeRec, Plp.SumDoc FROM plp Plp LEFT OUTER JOIN CBCRef ON Plp.BCCFix=CBCRef.shifr ") +
              where,
          QStringLiteral("INSERT INTO tmp_Tmp (IsAll, IsCbc, BCCFix, SumDoc) SELECT 0, 1, BCCFix, SUM(SumDoc) FROM tmp_Tmp GROUP BY BCCFix"),
          QStringLiteral("INSERT INTO tmp_Tmp (IsAll, SumDoc) SELECT 1, SUM(SumDoc) FROM tmp_Tmp WHERE IsCbc<>0")})
      RunQueryLines(&q, false, {s});
    PrepareAndOpenQuery();
  });
}

void TGridRepPlpPay::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // Reads the dataset's current row; NULL counts as unset, as with IsCbc on the grand total row.
  auto flag = [DataSet](const char* Name) {
    TField* f = DataSet->FindField(QLatin1String(Name));
    return f && !f->IsNull() && f->AsInteger() != 0;
  };
  for (const char* f : {"IsAll", "IsCbc", "KeyPlp", "CodeRec"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetVisible(false);
  if (TField* f = DataSet->FindField(QStringLiteral("NumDoc"))) f->SetDisplayFormat(QStringLiteral("###0;; "));
  if (TField* f = DataSet->FindField(QStringLiteral("BCCFix")))
    f->OnGetText = [flag](TField& F, QString& Text, bool) {
      // The code is shown once per group, on its subtotal row; the orders below leave the cell
      // empty.
      Text = flag("IsAll") ? QStringLiteral("ВСЕГО") : flag("IsCbc") ? F.AsString() : QString();
    };
}
