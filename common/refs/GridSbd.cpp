#include "GridSbd.h"

#include "CustomRef.h"

TGridSbd::TGridSbd(QWidget* Parent) : TGridSpr(Parent) { KeepSort = true; }

TGridSbd::~TGridSbd() { SetRecord(nullptr); }

void TGridSbd::GetDefaultSortFields(QStringList& List) {
  TGridSpr::GetDefaultSortFields(List);
  const QString group = QStringLiteral("Группа;FullPath");
  List.removeAll(group);
  List.prepend(group);
}

TTableRec* TGridSbd::GetEditRecord() {
  FEditRec = Ref()->CreateRecord();
  return FEditRec ? FEditRec.get() : TGridSpr::GetEditRecord();
}
