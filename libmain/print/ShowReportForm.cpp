/*
 * Shows a report's result in the query window, optionally adding columns built from the data set's
 * visible fields; switching that option rebuilds the columns.
 */
#include "ShowReportForm.h"

#include "AmbQuery.h"
#include "DataSet.h"

TShowReportForm::TShowReportForm(QWidget* Parent) : TShowQueryForm(Parent) {
  setObjectName(QStringLiteral("ShowReportForm"));
  SetAutoWidth(false);
  SetStoreColumns(true);
}

void TShowReportForm::SetFieldColumns(bool Value) {
  FFieldColumns = Value;
  // The rebuild is requested first, because the next call acts only if needed.
  SetRebuildColumns(true);
  RebuildColumnsIfNeeded();
}

void TShowReportForm::GetColumns(QStringList& List) {
  TShowQueryForm::GetColumns(List);
  if (!FFieldColumns) return;
  TDataSet* ds = GetDataSet();
  if (!ds) return;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    const TField* f = ds->Fields(i);
    if (!f->Visible()) continue;
    List << f->DisplayLabel() + QLatin1Char(';') + f->FieldName() + QLatin1Char(';') + QString::number(f->DisplayWidth());
  }
}
