/*
 * Adds the StdName symbol to the units list, as a column with its select field, and to the edit
 * window, where the row shows only for records that have the field.
 */
#include "GridEdIzm.h"

#include "FldEdit.h"
#include "RefFormRows.h"
#include "TableRec.h"

TGridEdIzm::TGridEdIzm(QWidget* Parent) : TGridSpr(Parent) {}

void TGridEdIzm::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  AddRefColumn(List, QStringLiteral("StdName"), 12, true, QStringLiteral("Обозначение"));
}

QString TGridEdIzm::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  AddSelectField(list, QStringLiteral("StdName"));
  return list;
}

TFormEdIzm::TFormEdIzm(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Единица измерения");
  EStdName = AddRefFormEdit(this, QStringLiteral("Обозначение"), QStringLiteral("EStdName"), QStringLiteral("StdName"));
}

void TFormEdIzm::SetRecord(TFldsRec* Rec) {
  // Runs for each record bound, so a later one with StdName shows the row again; a null record
  // also leaves it visible.
  TFormRef::SetRecord(Rec);
  RefFormLine(EStdName)->setVisible(!Rec || Rec->FindField(QStringLiteral("StdName")));
}
