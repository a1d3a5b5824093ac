/*
 * Reports how much of each outgoing bill was paid up to a date and what remains, grouped as the
 * clerk chooses. PrepareQuery makes the table tmp_TmpA, lets the base class prepare the report and
 * drops the table again; BuildQuery supplies the INSERT that fills it, followed by the grouping
 * over it. The table is temporary and so visible on one connection only, which is why each helper
 * query takes its database name from Query. The filter fields name the aliases Bil, Pay and Dst,
 * which ReportSql has to keep.
 */
#include "GridPayOfBil.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilFlt.h"
#include "BilPlace.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FltVigoPlace.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QDate>

namespace {

const QString kTmpA = QStringLiteral("tmp_TmpA");

// Runs on a query of its own, so the text and result held by the caller's Query are not disturbed.
// Errors are swallowed because this is also called while another exception is being handled, and
// that one must reach the caller; IF EXISTS covers a run that failed before the table was made.
void DropTmpA(TAmbQuery* Query) {
  TAmbQuery q;
  q.SetDatabaseName(Query->DatabaseName());
  q.SetParamCheck(false);
  try {
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + kTmpA});
  } catch (...) {
  }
}

}  // namespace

TGridPayOfBil::TGridPayOfBil(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("GridPayOfBil"));
  setWindowTitle(QStringLiteral("Оплата начислений"));
  Query->SetDatabaseName(CurrentDatabaseName());
  Query->SetParamCheck(false);
  // Counts the fields present at the moment of the call, so each new field goes to the end.
  const auto at = [this] { return FltFieldCount(flt, nullptr); };
  FltDate = static_cast<TFltDateSimple*>(CreateFltField(QStringLiteral("TFltDateSimple"), flt, nullptr, QStringLiteral("Lsp.DatePay"),
                                                        QString(), QStringLiteral("На дату"), QStringLiteral("FltDate"), at()));
  FltDate->SetValue(TDateTime::FromDate(QDate::currentDate()).Value());
  FltDate->SetIsOn(true);
  // The date limits the payments inside the statement, not the bills.
  FltDate->ToSQL = false;
  // ReportSql uses the date only as the upper limit "DatePay<=", and an inverted condition would
  // have no effect there.
  FltDate->CanInvert = false;
  AddBilDateRegFilter(flt, QStringLiteral("Bil.DateReg"))->SetIsOn(true);
  FltPlace = AddVigoPlaceFilter(flt, nullptr, at(), QStringLiteral("Bil.place"));
  AddFltString(flt, nullptr, at(), QStringLiteral("FltPayName"), QStringLiteral("Плательщик"), QString(), QStringLiteral("Pay.Name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr))
      ->SetIsOn(false);
  AddFltString(flt, nullptr, at(), QStringLiteral("FltDstName"), QStringLiteral("Грузополучатель"), QString(), QStringLiteral("Dst.Name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr))
      ->SetIsOn(false);
  // The pointer is kept because the place filter is linked to this payer field two statements
  // below.
  TFltSelect* payer = AddCorRefSelect(flt, nullptr, at(), QStringLiteral("FltPayFromSpr"), QStringLiteral("Плательщик из справочника"),
                                      QStringLiteral("Bil.SprPay"), QStringLiteral("Bil.CodePay"), true);
  payer->SetIsOn(false);
  FltPlace->SetPayerFilter(payer);
  AddCorRefSelect(flt, nullptr, at(), QStringLiteral("FltDstFromSpr"), QStringLiteral("Грузополучатель из справочника"),
                  QStringLiteral("Bil.SprDst"), QStringLiteral("Bil.CodeDst"), true)
      ->SetIsOn(false);
  FltNoPayed = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("Bil.SumPrc"), QString(),
                                                        QStringLiteral("Неоплаченные"), QStringLiteral("FltNoPayed"), at()));
  FltNoPayed->Value = true;
  FltNoPayed->IsNull = false;
  FltNoPayed->SetIsOn(true);
  // The comparison needs the sum of the payments, which a WHERE cannot hold; ReportSql writes it
  // as HAVING instead.
  FltNoPayed->ToSQL = false;
  FltNoPayed->CanInvert = false;
  flt->SetCanSave(true);
  flt->SetAutoRead(true);

  // In the group and sum lists the second part of an entry is a column of the working table. These
  // names must stay in step with CreateReportTable and with the column list of the INSERT in
  // ReportSql.
  Groups.BaseTable = QStringLiteral("#TmpA");
  Groups.IsGo = true;
  Groups.GrpFields().LoadFromStrings({QStringLiteral("Дата;DateReg;GDateReg"), QStringLiteral("№;NumReg;GNumReg"),
                                      QStringLiteral("Дата пени;DateFine;GDateFine"), QStringLiteral("Плательщик;PayName;GPayName"),
                                      QStringLiteral("Грузополучатель;DstName;GDstName")});
  Groups.SumFields().LoadFromStrings({QStringLiteral("Начислено;SumPrc;GSumPrc;curr"), QStringLiteral("Оплачено;SumPay;GSumPay;curr"),
                                      QStringLiteral("Остаток;SumOst;GSumOst;curr")});
  Groups.CanAutoRead = true;
  GroupEditor()->SetGroups(&Groups);
  GroupEditor()->show();
}

// The date limit stands in the ON part of the join, so a bill with no payment by that date still
// gives a row; in WHERE it would drop out. Such a bill has a NULL SumPay and its full sum as
// remainder, while one of 100 with 60 paid leaves 40. The filter text is put in parentheses so
// that an OR inside it cannot get round the FlgDir condition. Names are cut to 255 characters
// because PostgreSQL refuses a longer value for the column.
QString TGridPayOfBil::ReportSql() {
  QString where;
  GetWhere(where);
  const QString date = SqlDateLiteral(TDateTime(FltDate->Value()));
  QStringList sql{QStringLiteral("INSERT INTO ") + kTmpA + QStringLiteral("(NumReg,DateReg,DateFine,PayName,DstName,SumPrc,SumPay,SumOst)"),
                  QStringLiteral("SELECT bil.NumReg,to_char(bil.DateReg,'DD.MM.YYYY'),to_char(bil.DateFine,'DD.MM.YYYY'),"),
                  QStringLiteral("left(Pay.Name,255),left(Dst.Name,255),"),
                  QStringLiteral("COALESCE(bil.SumPrc,0),SUM(Lsp.SumPay),COALESCE(bil.SumPrc,0)-COALESCE(SUM(Lsp.SumPay),0)"),
                  QStringLiteral("FROM bill bil"),
                  QStringLiteral("LEFT OUTER JOIN listpay Lsp ON Lsp.KeyBill=Bil.KeyBill AND Lsp.DatePay<=") + date,
                  QStringLiteral("LEFT OUTER JOIN AllRef Pay ON Pay.CodeSpr=Bil.SprPay AND Pay.Code=Bil.CodePay"),
                  QStringLiteral("LEFT OUTER JOIN AllRef Dst ON Dst.CodeSpr=Bil.SprDst AND Dst.Code=Bil.CodeDst"),
                  QStringLiteral("WHERE ") + (where.trimmed().isEmpty() ? QString() : QLatin1Char('(') + where + QStringLiteral(") AND ")) +
                      QStringLiteral("Bil.FlgDir=0"),
                  // The bill's key keeps two bills that look alike apart, each with its own payments.
                  QStringLiteral("GROUP BY bil.KeyBill,bil.NumReg,bil.DateReg,bil.DateFine,Pay.Name,Dst.Name,bil.SumPrc")};
  // With the field on and true, a bill of 100 with 60 paid passes (100>60); with false, only bills
  // paid in full or over pass. Switched off, the field adds no condition and both sorts are
  // listed.
  if (FltNoPayed->GetIsOn())
    sql << QStringLiteral("HAVING COALESCE(bil.SumPrc,0)") + (FltNoPayed->Value ? QStringLiteral(">") : QStringLiteral("<=")) +
               QStringLiteral("COALESCE(SUM(Lsp.SumPay),0)");
  return sql.join(QLatin1Char('\n'));
}

QString TGridPayOfBil::ReportTitle() {
  QString title = PlaceCaption(windowTitle(), FltPlace->Value.ToString());
  const QString filter = flt->GetCaptionText();
  // The line break and the label are added only when there is a description, so an unfiltered
  // report keeps a title of one line.
  if (!filter.isEmpty()) title += QStringLiteral("\rФильтр: ") + filter;
  return title;
}

// Assign replaces the text of an earlier run, so repeated runs do not pile up INSERTs. The filling
// statement has to come before the grouping that reads its rows.
void TGridPayOfBil::BuildQuery() {
  Query->SQL().Assign({ReportSql()});
  Groups.BuildQuery(*Query);
}

// Dropping first clears a table left over from an earlier run on the same connection. Dates are
// kept as text of ten characters, the length of DD.MM.YYYY as ReportSql formats them.
void TGridPayOfBil::CreateReportTable(TAmbQuery* Target) {
  Target->Close();
  RunQueryLines(Target, false,
                {QStringLiteral("DROP TABLE IF EXISTS ") + kTmpA + QLatin1Char(';'), QStringLiteral("CREATE TEMP TABLE ") + kTmpA +
                     QStringLiteral("(NumReg VARCHAR(30) NULL, DateReg VARCHAR(10) NULL, DateFine VARCHAR(10) NULL,"
                                    " PayName VARCHAR(255) NULL, DstName VARCHAR(255) NULL, SumPrc NUMERIC(19,4) NULL,"
                                    " SumPay NUMERIC(19,4) NULL, SumOst NUMERIC(19,4) NULL)")});
}

// The table has to exist before the base class runs, since the INSERT from BuildQuery writes into
// it. After either exit it is gone, so later steps such as ShowResult must work from what Query
// holds and cannot read tmp_TmpA.
void TGridPayOfBil::PrepareQuery() {
  // tmp_TmpA lives for one run and is dropped on every path.
  try {
    TAmbQuery q;
    q.SetDatabaseName(Query->DatabaseName());
    q.SetParamCheck(false);
    CreateReportTable(&q);
    TFormReport::PrepareQuery();
  } catch (...) {
    DropTmpA(Query.get());
    throw;
  }
  DropTmpA(Query.get());
}

void TGridPayOfBil::ShowResult() { ShowQueryGrid(Query.get(), ReportTitle()); }

void ShowPayOfBil(QWidget* Owner) {
  // The form lives on the stack, so ShowModal has to return before it goes; it must not be set to
  // delete itself on closing. The window flag gives it a window of its own although it has a
  // parent.
  TGridPayOfBil form(Owner);
  form.setWindowFlag(Qt::Window, true);
  form.SetModeAndRecord(actView, nullptr);
  form.ShowModal();
}
