/*
 * Offers a filter and a choice of groupings, then turns both into a script that fills tmp_TmpA
 * with bills still owed. BuildQuery puts the statements of ReportSql into Query and lets Groups
 * complete it from the same table. PrepareQuery wraps the base class's run and drops the table
 * afterwards, whether the run succeeded or threw. ShowResult puts Query into a grid under a title
 * made of the place and the filter.
 */
#include "DebAnalysForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilFlt.h"
#include "BilPlace.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "Employee.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FltVigoPlace.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "WindowActions.h"

namespace {

// Shared by ReportSql and DropTmpA. Groups.BaseTable names its table separately, as #TmpA, so a
// rename has to touch both places.
const QString kTmpA = QStringLiteral("tmp_TmpA");

// Swallows every exception on purpose of its callers' flow: PrepareQuery calls it inside a catch
// block, where a new exception would hide the one being handled. It uses its own query, so the SQL
// and result of Query are not disturbed.
void DropTmpA(const QString& DatabaseName) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  q.SetParamCheck(false);
  try {
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + kTmpA});
  } catch (...) {
  }
}

}  // namespace

TDebAnalysForm::TDebAnalysForm(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("DebAnalysForm"));
  setWindowTitle(QStringLiteral("Анализ по дебиторам"));
  Query->SetDatabaseName(CurrentDatabaseName());
  Query->SetParamCheck(false);
  // Counted anew at each call, so a filter created with it goes after those already there. The
  // inspector and the place are given fixed positions instead.
  const auto at = [this] { return FltFieldCount(flt, nullptr); };
  // Creates a filter on a column of the alias bil and switches it off. The field is returned so
  // that the caller can switch it on again, as is done for FlgDir.
  const auto make = [&](const char* Class, const char* Column, const char* Title, const char* Name) {
    TFltField* f = CreateFltField(QLatin1String(Class), flt, nullptr, QLatin1String(Column), QStringLiteral("bil"), QString::fromUtf8(Title),
                                  QLatin1String(Name), at());
    f->SetIsOn(false);
    return f;
  };
  make("TFltDate", "DateReg", "Дата регистрации", "FltDateReg");
  AddCorRefSelect(flt, nullptr, at(), QStringLiteral("FltCodePay"), QStringLiteral("Корреспондент"), QStringLiteral("bil.SprPay"),
                  QStringLiteral("bil.CodePay"), false)
      ->SetIsOn(false);
  AddFltString(flt, nullptr, at(), QStringLiteral("FltNumDem"), QStringLiteral("Договор"), QStringLiteral("bil"), QStringLiteral("NumDem"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr))
      ->SetIsOn(false);
  make("TFltDate", "DateDem", "Дата договора", "FltDateDem");
  make("TFltIntSimple", "FlgDir", "Направление", "FltFlgDir")->SetIsOn(true);
  TFltSelect* emp = AddEmployeeFilter(flt, nullptr, 1, QStringLiteral("Bil.EmpCode"), QStringLiteral("Инспектор"), QStringLiteral("FltEmpCode"));
  emp->SetIsOn(false);
  FltPlace = AddVigoPlaceFilter(flt, nullptr, 0, QStringLiteral("Bil.place"));
  // Finds the payer filter by its object name, so it must already have been created above and the
  // two names must agree; otherwise findChild gives a null pointer.
  FltPlace->SetPayerFilter(qobject_cast<TFltSelect*>(flt->findChild<TFltSelect*>(QStringLiteral("FltCodePay"))));

  Groups.BaseTable = QStringLiteral("#TmpA");
  Groups.IsGo = true;
  // The second part of each entry is a column of tmp_TmpA and has to exist in the CREATE statement
  // of ReportSql. DateReg there is the date as text, not the timestamp, which is kept in DateR.
  Groups.GrpFields().LoadFromStrings({QStringLiteral("Инспектор;EmpName;GEmpName"), QStringLiteral("Корреспондент;CorName;GCorName"),
                                      QStringLiteral("Договор;Dem;GDem"), QStringLiteral("Дата;DateReg;GDateReg"),
                                      QStringLiteral("№;NumReg;GNumReg")});
  Groups.SumFields().LoadFromStrings({QStringLiteral("Начислено;SumPrc;GSumPrc;curr"), QStringLiteral("Сторнировано;SumStr;GSumStr;curr"),
                                      QStringLiteral("Оплачено;SumPay;GSumPay;curr"), QStringLiteral("Долг;SumOst;GSumOst;curr")});
  Groups.SetReportId(QStringLiteral("DebAnalys"));
  Groups.CanAutoRead = true;
  GroupEditor()->SetGroups(&Groups);
  GroupEditor()->show();
}

QStringList TDebAnalysForm::ReportSql() {
  QString where;
  GetWhereClause(where);
  // Without a registered employee reference a fixed join on AllRef is used. Both joins are bound
  // to the alias Emp, and empName goes into the select list and into GROUP BY alike, so it has to
  // be the same expression in both.
  TCustomRef* emp = FindRefByNumber(kEmployeeRef);
  const QString empJoin = emp ? emp->GetJoin(QStringLiteral("Emp"), QStringLiteral("bil.EmpCode"))
                              : QStringLiteral("LEFT OUTER JOIN AllRef Emp ON Emp.CodeSpr=3 AND Emp.Code=bil.EmpCode");
  const QString empName = emp ? emp->QualifiedName(QStringLiteral("Emp")) : QStringLiteral("Emp.Name");
  // The statements depend on their order: sums are inserted first, the texts and SumOst are
  // computed from them, and rows without debt are deleted last. A bill of 1000 with 200 reversed
  // and 300 paid keeps SumOst 500; with 800 paid it comes to 0 and goes. A NULL sum counts as 0.
  // The left() calls cut values to the column widths, since a longer text would make the INSERT
  // fail. The payer is joined by an outer join, so a bill without a match in AllRef stays.
  return {QStringLiteral("DROP TABLE IF EXISTS ") + kTmpA,
          QStringLiteral("CREATE TEMP TABLE ") + kTmpA +
              QStringLiteral("(NumReg VARCHAR(30) NULL, DateR TIMESTAMP(3) NULL, DateReg VARCHAR(14) NULL, NumDem VARCHAR(10) NULL,"
                             " DateDem TIMESTAMP(3) NULL, Dem VARCHAR(44) NULL, EmpName VARCHAR(90) NULL, CorName VARCHAR(255) NULL,"
                             " SumPrc NUMERIC(19,4) NULL, SumStr NUMERIC(19,4) NULL, SumPay NUMERIC(19,4) NULL, SumOst NUMERIC(19,4) NULL)"),
          QStringLiteral("INSERT INTO ") + kTmpA + QStringLiteral("(NumReg,DateR,NumDem,DateDem,EmpName,CorName,SumPrc,SumStr,SumPay)") +
              QStringLiteral(" SELECT bil.NumReg,bil.DateReg,left(bil.NumDem,10),bil.DateDem,left(") + empName +
              QStringLiteral(",90),left(Frm.Name,255),SUM(bil.SumPrc),SUM(bil.SumStr),SUM(bil.SumPay) FROM Bill bil ") + empJoin +
              QStringLiteral(" LEFT OUTER JOIN AllRef Frm ON (Frm.CodeSpr=Bil.SprPay AND Frm.Code=Bil.CodePay) ") + where +
              QStringLiteral(" GROUP BY bil.NumReg,bil.DateReg,bil.NumDem,bil.DateDem,") + empName + QStringLiteral(",Frm.Name"),
          // A bill without a contract date keeps no contract text: the concatenation with NULL is NULL.
          QStringLiteral("UPDATE ") + kTmpA + QStringLiteral(" SET DateReg=to_char(DateR,'DD.MM.YYYY'),") +
              QStringLiteral(" Dem='№ '||NumDem||' от '||to_char(DateDem,'DD.MM.YYYY'),") +
              QStringLiteral(" SumOst=COALESCE(SumPrc,0)-COALESCE(SumStr,0)-COALESCE(SumPay,0)"),
          QStringLiteral("DELETE FROM ") + kTmpA + QStringLiteral(" WHERE SumOst<=0")};
}

QString TDebAnalysForm::ReportTitle() {
  QString title = PlaceCaption(QStringLiteral("Анализ по дебиторам"), FltPlace->Value.ToString());
  // The filter part is added only when there is text for it, after a carriage return that
  // separates it from the place.
  const QString filter = flt->GetCaptionText();
  if (!filter.isEmpty()) title += QStringLiteral("\rФильтр: ") + filter;
  return title;
}

void TDebAnalysForm::BuildQuery() {
  QStringList script;
  // Each statement is followed by a GO line, which marks where it ends in the script.
  for (const QString& s : ReportSql()) script << s << QStringLiteral("GO");
  Query->SQL().Assign(script);
  // Groups receives Query with the script already in it, so the Assign has to come first.
  Groups.BuildQuery(*Query);
}

void TDebAnalysForm::PrepareQuery() {
  // The place filter is switched on before every run, even if it was turned off; ReportTitle also
  // always names the place.
  FltPlace->SetIsOn(true);
  try {
    TFormReport::PrepareQuery();
  } catch (...) {
    DropTmpA(Query->DatabaseName());
    // Passes on the original error, which DropTmpA cannot replace.
    throw;
  }
  DropTmpA(Query->DatabaseName());
}

void TDebAnalysForm::GetCaptionText(QString& Text) { Text = QStringLiteral("Анализ по дебиторам"); }

void TDebAnalysForm::ShowResult() { ShowQueryGrid(Query.get(), ReportTitle()); }

void ShowDebtorAnalysis(QWidget* Owner) {
  TDebAnalysForm form(Owner);
  // Gives the form a window of its own although Owner is its parent.
  form.setWindowFlag(Qt::Window, true);
  // The report edits no record, hence view mode and a null one.
  form.SetModeAndRecord(actView, nullptr);
  form.ShowModal();
}
