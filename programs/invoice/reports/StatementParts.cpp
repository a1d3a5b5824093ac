/*
 * Shared building steps for statement windows: filter conditions, the query pair and the totals
 * labels. The functions keep no state of their own and work on the objects the caller passes in.
 * Those that create something return it, so the caller can adjust it further.
 */
#include "StatementParts.h"

#include "AmbDatabase.h"
#include "AmbDateTime.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltNumeric.h"

#include <QtCore/QDate>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TFltField* AddFilterGroup(TDBFlt* Flt, const QString& Title, const QString& Key) {
  // The count of top-level fields, taken before the new one exists, is its index, which puts it
  // last.
  TFltField* g = CreateFltField(QStringLiteral("TFltLook"), Flt, nullptr, QString(), QString(), Title, Key, FltFieldCount(Flt, nullptr));
  g->Visible = true;
  g->Zoomed = true;
  g->CanInvert = false;
  return g;
}

TFltPeriod* AddMonthFilter(TDBFlt* Flt) {
  auto* f = static_cast<TFltPeriod*>(CreateFltField(QStringLiteral("TFltPeriod"), Flt, nullptr, QString(), QString(), QStringLiteral("Период"),
                                                    QStringLiteral("FltPeriod"), FltFieldCount(Flt, nullptr)));
  // Stepping back by the day number less one gives the first: on the 17th, addDays(-16).
  const double month = TDateTime::FromDate(QDate::currentDate().addDays(1 - QDate::currentDate().day())).Value();
  f->SetMinValue(month);
  f->SetMaxValue(month);
  f->SetMinOn(true);
  f->SetMaxOn(true);
  f->CanInvert = false;
  return f;
}

void SetDirectionFilter(TFltSelectValue* Filter, int Direction) {
  // Only the switch changes here; the filter's earlier Value stays.
  if (Direction > 1) {
    Filter->SetIsOn(false);
  } else {
    Filter->Value = Variant(Direction);
    Filter->SetIsOn(true);
  }
}

void UseWorkQuery(TAmbQuery* Select, TAmbQuery* Tmp) {
  Select->SetDatabaseName(CurrentDatabaseName());
  Select->SetParamCheck(false);
  // Taken from Select, so both queries name the same database.
  Tmp->SetDatabaseName(Select->DatabaseName());
  Tmp->SetParamCheck(false);
}

QLabel* AddTotal(QWidget* Panel, QHBoxLayout* Row, const char* Caption, const char* Name, int MinWidth, const QString& Text) {
  Row->addWidget(new QLabel(QString::fromUtf8(Caption), Panel));
  // Panel owns both labels as their parent; the returned pointer must not outlive it.
  auto* value = new QLabel(Text, Panel);
  value->setObjectName(QLatin1String(Name));
  value->setFrameShape(QFrame::StyledPanel);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value->setMinimumWidth(MinWidth);
  Row->addWidget(value);
  return value;
}
