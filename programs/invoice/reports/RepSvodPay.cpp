/*
 * Lists payments with their allocated, reversed and remaining sums, grouped as the user chooses.
 * PrepareQuery creates a temporary table named for the window, runs the base preparation and drops
 * the table again, while BuildQuery supplies the script that fills it and the grouped query over
 * it. Employee, funding source and correspondent name columns are optional: the constructor finds
 * out once which exist, and the filters, the groups, the table definition and the INSERT all have
 * to follow the same flags.
 */
#include "RepSvodPay.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BilRecords.h"
#include "Budget.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QAtomicInt>

namespace {

// Is not lowered when a window closes, so a number is not handed out again. The old value is
// returned by the increment, hence the +1: the first window gets TmpPays_1. Relaxed ordering is
// enough, as no other data depends on the counter.
QAtomicInt GWindowNo;

}  // namespace

TRepSvodPay::TRepSvodPay(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("RepSvodPay"));
  Query->SetDatabaseName(CurrentDatabaseName());
  Query->SetParamCheck(false);
  {
    TPayRec probe(Query->DatabaseName());
    // A missing field means the payments have no employee column, and naming it in the SQL would
    // fail. The inner block frees the probe record as soon as the answer is known.
    FHasEmpCode = probe.FindField(QStringLiteral("EmpCode")) != nullptr;
  }
  TBilCustomSection* section = BilSectionOrNull();
  // Without a section both flags stay false and the report does without these columns.
  FHasSrcFin = section && section->HasPaySrcFin();
  FHasCorNames = section && section->HasPayCorNames();
  // Each window its own table: two statements open at once never fill each other's.
  FTable = QStringLiteral("TmpPays_") + QString::number(GWindowNo.fetchAndAddRelaxed(1) + 1);

  const auto at = [this] { return FltFieldCount(flt, nullptr); };
  FltPayFlgDir = AddPayDirFilter(flt, nullptr, QStringLiteral("Pay.FlgDir"));
  FltPayFlgDir->SetIsOn(true);
  // The user can't change the direction; ShowSvodPay sets it before the form opens.
  FltPayFlgDir->UsrEdit = false;
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Pay.DateReg"));
  FltDateReg->SetIsOn(true);
  AddPayCodeTypeFilter(flt, nullptr, QStringLiteral("Pay.CodeType"));
  AddPayCorNameFilter(flt, QStringLiteral("Pay.FlgDir"));
  if (FHasCorNames) AddBilPayerGroupFilter(flt, QStringLiteral("Pay."));
  else AddBilPayerFilter(flt, QStringLiteral("Pay."));
  AddBilRecipientFilter(flt, QStringLiteral("Pay."));
  if (FHasCorNames) AddBilConsigneeGroupFilter(flt, QStringLiteral("Pay."));
  else AddBilConsigneeFilter(flt, QStringLiteral("Pay."));
  AddBilShipperFilter(flt, QStringLiteral("Pay."));
  AddBilNumRegFilter(flt, QStringLiteral("Pay.NumReg"));
  AddBilNumDemFilter(flt, QStringLiteral("Pay.NumDem"));
  AddPayNumRecFilter(flt, QStringLiteral("Pay.NumRec"));
  AddBilCommFilter(flt, QStringLiteral("Pay.Comm"));
  if (FHasEmpCode) AddBilEmpFilter(flt, QStringLiteral("Pay.EmpCode"));
  FltPayFullPay = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("FullPay"), QString(),
                                                           QStringLiteral("Неразнесённые"), QStringLiteral("FltPayFullPay"), at()));
  FltPayFullPay->Value = true;
  // FullPay is not a column. ReportScript applies this choice to the filled table, where the
  // remainder has already been worked out.
  FltPayFullPay->ToSQL = false;
  FltPayFullPay->CanInvert = false;
  // Written out over the payment's own columns, because the filter acts while rows are being
  // selected, before SumRest exists.
  CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("COALESCE(Pay.sumprc,0)-COALESCE(Pay.sumpay,0)-COALESCE(Pay.sumstr,0)"),
                 QString(), QStringLiteral("Неоплаченный остаток"), QStringLiteral("FltSumRest"), at());
  AddFltString(flt, nullptr, at(), QStringLiteral("FltPacket"), QStringLiteral("Пакет"), QString(), QStringLiteral("Pay.Packet"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  if (FHasSrcFin) AddSrcFinFilter(flt, nullptr, at(), QStringLiteral("Pay.SrcFin"));
  flt->SetCanSave(true);
  flt->SetAutoRead(true);

  Groups.BaseTable = QLatin1Char('#') + FTable;
  Groups.IsGo = true;
  // These names are columns of the working table, not of pay, so a new group needs its column in
  // PrepareQuery and its value in ReportScript as well.
  QStringList groups{QStringLiteral("Дата;DateRegName;DateReg"), QStringLiteral("Номер;NumReg;NumReg"), QStringLiteral("Тип;TypeName;TypeName"),
                     QStringLiteral("Корреспондент;CorName;CorName"), QStringLiteral("Место;Place;Place"), QStringLiteral("Пакет;Packet;Packet")};
  if (FHasEmpCode) groups << QStringLiteral("Через кого;EmpName;EmpName");
  if (FHasSrcFin) groups << QStringLiteral("Ист.фин.;SrcFin;SrcFin");
  Groups.GrpFields().LoadFromStrings(groups);
  Groups.SumFields().LoadFromStrings({QStringLiteral("Сумма;SumPrc;SumPrc;curr"), QStringLiteral("Разнесено;SumPay;SumPay;curr"),
                                      QStringLiteral("Остаток;SumRest;SumRest;curr"), QStringLiteral("Сторно;SumStr;SumStr;curr")});
  Groups.CanAutoRead = true;
  GroupEditor()->SetGroups(&Groups);
  GroupEditor()->show();
  QString caption;
  GetCaptionText(caption);
  setWindowTitle(caption);
}

void TRepSvodPay::GetCaptionText(QString& Text) {
  Text = QStringLiteral("Сводная ведомость по платежам");
  if (CurrentBudCode() != 0) {
    const QString name = CurrentBudName().trimmed();
    if (!name.isEmpty()) Text += QStringLiteral(" (") + name + QLatin1Char(')');
  }
}

// Yields batches separated by GO: the INSERT under the filter, the updates that need its rows, and
// last the optional DELETE. The table must already exist, which PrepareQuery sees to.
QStringList TRepSvodPay::ReportScript() {
  const QString t = QStringLiteral("pg_temp.") + TempTableName(QLatin1Char('#') + FTable);
  QString where;
  GetWhereClause(where);
  // Matched with the values by position, so an addition or a move has to be made in both lists at
  // the same place.
  QString columns = QStringLiteral("FlgDir,DateReg,NumReg,NumRec,DateRec,CorName,SumPrc,SumPay,SumStr,SumRest,Packet,Place,Comm,FlgSts,keygroup,keypay,CorPayName,TypeName");
  // For a sum of 1000 with 600 allocated and 100 reversed the remainder is 1000-600-100=300; with
  // 1000 allocated it is 0. ABS lets negative payments work the same way: -1000 with -600
  // allocated and nothing reversed leaves -400.
  QString values = QStringLiteral("Pay.FlgDir,Pay.DateReg,Pay.NumReg,Pay.NumRec,Pay.DateRec,") + CorNameSql(QStringLiteral("Pay.FlgDir")) +
                   QStringLiteral(",Pay.SumPrc,Pay.SumPay,"
                                  // A payment of another's group shows no storno below status 2.
                                  "CASE WHEN COALESCE(Pay.keygroup,0)<>COALESCE(Pay.keypay,0) AND COALESCE(Pay.keygroup,0)<>0"
                                  " AND COALESCE(Pay.FlgSts,0)<2 THEN 0 ELSE Pay.SumStr END,"
                                  // Nothing is left once the allocated sum reaches the sum.
                                  "CASE WHEN ABS(COALESCE(Pay.SumPrc,0))>ABS(COALESCE(Pay.SumPay,0))"
                                  " THEN COALESCE(Pay.SumPrc,0)-COALESCE(Pay.SumPay,0)-COALESCE(Pay.SumStr,0) ELSE 0 END,"
                                  "Pay.Packet,Pay.Place,Pay.Comm,Pay.FlgSts,Pay.keygroup,Pay.keypay,") +
                   (FHasCorNames ? QStringLiteral("Pay.CorPayName") : QStringLiteral("''")) + QStringLiteral(",Typ.Name");
  if (FHasEmpCode) {
    columns += QStringLiteral(",EmpName");
    values += QStringLiteral(",Emp.Name");
  }
  if (FHasSrcFin) {
    columns += QStringLiteral(",SrcFin");
    values += QStringLiteral(",Pay.SrcFin");
  }
  // The outer join keeps payments whose type is not in the reference; they get an empty type name.
  QStringList sql{QStringLiteral("INSERT INTO ") + t + QLatin1Char('(') + columns + QStringLiteral(") SELECT ") + values, QStringLiteral("FROM pay Pay"),
                  CorPayRecJoinsSql(QStringLiteral("Pay.")), QStringLiteral("LEFT OUTER JOIN Reference Typ ON Typ.Code=Pay.CodeType")};
  if (FHasEmpCode) sql << QStringLiteral("LEFT OUTER JOIN AllRef Emp ON Emp.CodeSpr=3 AND Emp.Code=Pay.EmpCode");
  // The date as text for grouping, always day first: 5 March 2024 becomes 05.03.2024, ten
  // characters, just what DateRegName holds.
  sql << where << QStringLiteral("GO") << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET DateRegName=to_char(DateReg,'DD.MM.YYYY')")
      << QStringLiteral("GO");
  if (FHasCorNames) sql << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET CorName=CorPayName WHERE FlgDir=0") << QStringLiteral("GO");
  // Remainders under 0.009 count as none, and so does NULL. With the value true a row with 0 left
  // is deleted and one with 400 left stays; with false NOT turns the test round and the opposite
  // happens.
  if (FltPayFullPay->GetIsOn())
    sql << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ") + (FltPayFullPay->Value ? QString() : QStringLiteral("NOT ")) +
               QStringLiteral("COALESCE(SumRest,0)<0.009")
        << QStringLiteral("GO");
  return sql;
}

QString TRepSvodPay::ReportTitle() {
  QString title = windowTitle();
  if (flt->IsActive()) title += QStringLiteral("\rФильтр: ") + flt->GetCaptionText();
  return title;
}

// Assign replaces the whole query text, so the script has to go in before the grouping adds its
// part.
void TRepSvodPay::BuildQuery() {
  Query->SQL().Assign(ReportScript());
  Groups.BuildQuery(*Query);
}

// Uses a query of its own, leaving the text and result of Query alone. Errors are swallowed
// because PrepareQuery also calls this while handling an exception, and a second one would hide
// the first. A table that stays behind is dropped at the next preparation.
void TRepSvodPay::DropTable() {
  TAmbQuery q;
  q.SetDatabaseName(Query->DatabaseName());
  q.SetParamCheck(false);
  try {
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + TempTableName(QLatin1Char('#') + FTable)});
  } catch (...) {
  }
}

void TRepSvodPay::PrepareQuery() {
  try {
    TAmbQuery q;
    q.SetDatabaseName(Query->DatabaseName());
    q.SetParamCheck(false);
    // Has to hold every column the INSERT names, plus DateRegName, which is filled by a later
    // UPDATE.
    QString cols = QStringLiteral(
        "FlgDir SMALLINT NULL, DateReg TIMESTAMP(0) NULL, DateRegName VARCHAR(10) NULL, NumReg VARCHAR(30) NULL, NumRec VARCHAR(30) NULL,"
        " DateRec TIMESTAMP(0) NULL, CorName VARCHAR(255) NULL, CorPayName VARCHAR(255) NULL, TypeName VARCHAR(255) NULL,"
        " SumPrc NUMERIC(19,4) NULL, SumPay NUMERIC(19,4) NULL, SumStr NUMERIC(19,4) NULL, SumRest NUMERIC(19,4) NULL,"
        " Packet VARCHAR(30) NULL, Place VARCHAR(10) NULL, Comm VARCHAR(255) NULL, FlgSts SMALLINT NULL, keygroup INT NULL, keypay INT NULL");
    if (FHasEmpCode) cols += QStringLiteral(", EmpName VARCHAR(255) NULL");
    if (FHasSrcFin) cols += QStringLiteral(", SrcFin INT NULL");
    const QString t = QStringLiteral("pg_temp.") + TempTableName(QLatin1Char('#') + FTable);
    // A temporary table is visible only in its own session, so this query takes the database name
    // of Query. The drop clears what an earlier failed run may have left.
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'), QStringLiteral("CREATE TEMP TABLE ") + TempTableName(QLatin1Char('#') + FTable) + QStringLiteral(" (") + cols + QLatin1Char(')')});
    TFormReport::PrepareQuery();
  } catch (...) {
    DropTable();
    // Passes the original error on once the table is gone.
    throw;
  }
  DropTable();
}

void TRepSvodPay::ShowResult() { ShowQueryGrid(Query.get(), ReportTitle()); }

void ShowSvodPay(QWidget* Owner) {
  TRepSvodPay form(Owner);
  form.setWindowFlag(Qt::Window, true);
  TBilCustomSection* section = BilSectionOrNull();
  // Set after construction, since the constructor only switches the field on; without a section
  // the direction is 0.
  form.FltPayFlgDir->Value = Variant(std::int64_t(section ? section->FlgDirBill : 0));
  form.Groups.SetReportId(QStringLiteral("СводВедПлатеж"));
  form.SetModeAndRecord(actView, nullptr);
  form.ShowModal();
}
