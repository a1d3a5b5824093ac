#include "FldLabel.h"

#include "FldRec.h"

TFldLabel::TFldLabel(QWidget* Parent) : TAmbLabel(Parent), TWidgetFldControl(this) {
  FWatch.OnGone = [this] { SetRecord(nullptr); };
}

void TFldLabel::SetFieldName(const QString& Name) {
  if (Name == FFieldName) return;
  FFieldName = Name;
  Bind();
}

void TFldLabel::SetRecord(TFldsRec* Rec) {
  FRec = Rec;
  FWatch.Watch(Rec);
  Bind();
}

void TFldLabel::Bind() {
  if (!FRec) {
    FField = nullptr;
    setText(QString());
    return;
  }
  FField = FRec->FindField(FFieldName);
  if (OnDisplayValue) OnDisplayValue(this, FRec, FField, FFieldName);
  if (FField) FField->WriteToControl(this);
}
