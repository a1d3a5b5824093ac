/*
 * Shows a yearly table of triggers per cause, where each month's column holds the count from
 * January up to that month. The year filter is kept out of the ordinary filter SQL; YearCondition
 * turns it into date bounds that BuildQuery puts inside the first subquery, before the counting.
 * GetColumns and RebuildColumns rely on the names M1 to M12 that the query gives its month
 * columns.
 */
#include "GridFalseCall.h"

#include "AmbDBGridView.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtCore/QDate>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }
QString YearStart(int Year) { return SqlDateLiteral(TDateTime::EncodeDate(Year, 1, 1)); }

}  // namespace

TGridFalseCall::TGridFalseCall(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridFalseCall"));
  setWindowTitle(U("Ложные сработки . Годовой отчет"));
  UseStandardPrint = true;
  EnsureDBFlt(this);
  SetActions(MakeActionSet({actPrint, actFilter, actRefresh}));
  SetStoreColumns(true);
  AskFilter = true;
  auto* flt = static_cast<TDBFlt*>(Flt);
  // The filter holds years as whole numbers although it names a date column, so its own SQL would
  // compare a date with a number; YearCondition makes the real condition instead.
  FltPer = static_cast<TFltInteger*>(CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("Srb.SrbDate"), QString(), U("Год"),
                                                    QStringLiteral("FltPer"), FltFieldCount(flt, nullptr)));
  const int year = QDate::currentDate().year();
  FltPer->SetMinValue(year);
  FltPer->SetMaxValue(year);
  FltPer->SetValueOn(1, true);
  FltPer->SetValueOn(2, true);
  FltPer->ToSQL = false;
  Grid->HeaderLines = 1;
}

// Turns the years into a half-open span of dates: 2024 to 2024 gives SrbDate>= 1 January 2024 and
// < 1 January 2025, so times late on 31 December still count. A bound that is off or zero adds
// nothing.
QString TGridFalseCall::YearCondition() const {
  QStringList c;
  if (FltPer->MinOn() && int(FltPer->MinValue()) != 0) c << QStringLiteral("Srb.SrbDate>=") + YearStart(int(FltPer->MinValue()));
  if (FltPer->MaxOn() && int(FltPer->MaxValue()) != 0) c << QStringLiteral("Srb.SrbDate<") + YearStart(int(FltPer->MaxValue()) + 1);
  return c.join(QStringLiteral(" AND "));
}

void TGridFalseCall::BuildQuery() {
  TGridPrint::BuildQuery();
  // The group caption contains the year, so the columns and header are rebuilt for a new query.
  SetRebuildColumns(true);
  const QString cond = YearCondition();
  // One statement: the month counts per cause, their running sums, and the total row; a trigger
  // without a cause counts under an empty cause, so the total row is the sum of the rows shown.
  QStringList running, totals;
  // With 2 triggers in January and 1 in March, M1 is 2, M2 is 2 and M3 to M12 are 3. COALESCE
  // gives 0 for the months before a cause's first trigger.
  for (int m = 1; m <= 12; ++m) {
    const QString n = QString::number(m);
    running << QStringLiteral("COALESCE(SUM(CNT) FILTER (WHERE MonthDate<=") + n + QStringLiteral("),0)::int M") + n;
    totals << QStringLiteral("COALESCE(SUM(M") + n + QStringLiteral("),0)::int");
  }
  // Pr is 1 on cause rows and 2 on the total, which sorts the total last. The total sums Itog
  // without GROUP BY, so it appears with zeros even when there are no triggers. Both halves of the
  // UNION must keep the same number and order of columns.
  qSelect->SQL().Assign(
      {QStringLiteral("WITH TempSrb AS (SELECT COALESCE(Cau.Shifr,'')::varchar(20) Shifr,COALESCE(Cau.Name,'')::varchar(50) Name,"
                      "EXTRACT(MONTH FROM Srb.SrbDate)::int MonthDate,COUNT(*)::int CNT"),
       QStringLiteral("FROM EngSrb Srb LEFT OUTER JOIN reference Cau ON Cau.code=Srb.CauCode") +
           (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) + QStringLiteral(" GROUP BY 1,2,3),"),
       QStringLiteral("Itog AS (SELECT Shifr,Name,") + running.join(QLatin1Char(',')) + QStringLiteral(",1::smallint Pr FROM TempSrb GROUP BY Shifr,Name)"),
       QStringLiteral("SELECT * FROM (SELECT * FROM Itog UNION ALL SELECT NULL::varchar(20),") + SqlStrLiteral(U("Всего(Общее количество)")) +
           QStringLiteral("::varchar(50),") + totals.join(QLatin1Char(',')) + QStringLiteral(",2::smallint FROM Itog) t"),
       QStringLiteral("ORDER BY Pr,Shifr NULLS FIRST,Name")});
}

void TGridFalseCall::GetColumns(QStringList& List) {
  List.clear();
  List << U("Причина;Name;30");
  for (int m = 1; m <= 12; ++m) List << MonthNameNominative(m) + QStringLiteral(";M") + QString::number(m) + QStringLiteral(";10");
}

void TGridFalseCall::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  // Both serve only the ordering of the rows and are hidden from the user.
  for (const char* f : {"Shifr", "Pr"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetVisible(false);
}

// Lays a two-level header over the columns: the months stand under one common caption, the other
// columns get a section two lines high.
void TGridFalseCall::RebuildColumns() {
  TGridPrint::RebuildColumns();
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  TDBGridColumns& columns = Grid->Columns();
  THeaderSection* months = nullptr;
  for (int i = 0; i < columns.Count(); ++i) {
    const QString f = columns[i]->FieldName().toLower();
    THeaderSection* s = nullptr;
    // A month column is "m" followed by a number; text that is not a number converts to 0 and
    // fails the test.
    if (f.size() > 1 && f[0] == QLatin1Char('m') && f.mid(1).toInt() >= 1) {
      // The common section is made at the first month column, so it stands where the months begin.
      if (!months) {
        months = top.Add();
        months->Caption = U("Данные по нарастающей за ") + QString::number(int(FltPer->MinValue())) + U(" г.");
        months->Alignment = taCenter;
      }
      s = months->Sections.Add();
      s->Caption = MonthNameNominative(f.mid(1).toInt());
    } else {
      s = top.Add();
      s->Caption = f == QLatin1String("name") ? U("Причина сработки") : columns[i]->Caption();
      s->Lines = 2;
    }
    s->Alignment = taCenter;
    // Ties the lowest section to its grid column; the common month section gets no index.
    s->ColumnIndex = i;
  }
  Grid->HeaderChanged();
}
