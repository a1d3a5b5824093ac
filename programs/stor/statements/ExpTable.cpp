/*
 * Keeps the list of result columns read from a query and turns it into the pieces of SQL text and
 * the labels that a statement over those columns needs. LoadFromQuery fills the list, and the text
 * builders walk it in load order, so declarations, sums and names line up with one another. While
 * the list is empty they return an empty string.
 */
#include "ExpTable.h"

#include "DataSet.h"

#include <QtCore/QStringList>

TExpTabField* TExpTabCollection::Add() {
  FItems.push_back(std::make_unique<TExpTabField>());
  return FItems.back().get();
}

TExpTable::TExpTable(QObject* Owner) : QObject(Owner), FFields(this) {}

void TExpTable::LoadFromQuery(TDataSet* Query) {
  FFields.Clear();
  // Looked up once before the loop; each then gives the value of the row the query stands on.
  TField* isDeb = Query->FieldByName(QStringLiteral("isdeb"));
  TField* acc = Query->FieldByName(QStringLiteral("acc"));
  TField* id = Query->FieldByName(QStringLiteral("fldid"));
  for (Query->First(); !Query->Eof(); Query->Next()) {
    TExpTabField* f = FFields.Add();
    f->IsDeb = isDeb->AsInteger() == 1;
    f->AccIsNull = acc->IsNull();
    f->Acc = acc->AsString();
    f->FldId = id->AsString();
  }
}

QString TExpTable::ColumnDecls(const QString& Type) const {
  QStringList items;
  for (int i = 0; i < FFields.Count(); ++i) items << FFields.Items(i)->FldId + QLatin1Char(' ') + Type + QStringLiteral(" NULL");
  return items.join(QStringLiteral(",\n"));
}

QString TExpTable::SumSelectList() const {
  QStringList items;
  // Columns "d1" and "d2" give "SUM(d1) sd1,SUM(d2) sd2".
  for (int i = 0; i < FFields.Count(); ++i) items << QStringLiteral("SUM(") + FFields.Items(i)->FldId + QStringLiteral(") ") + FFields.Items(i)->SumAlias();
  return items.join(QLatin1Char(','));
}

QString TExpTable::FieldList() const {
  QStringList items;
  for (int i = 0; i < FFields.Count(); ++i) items << FFields.Items(i)->FldId;
  return items.join(QLatin1Char(','));
}

void TExpTable::SetDisplayLabels(TDataSet* DataSet) const {
  for (int i = 0; i < FFields.Count(); ++i)
    if (TField* f = DataSet->FindField(FFields.Items(i)->FldId)) f->SetDisplayLabel(FFields.Items(i)->DisplayLabel());
}
