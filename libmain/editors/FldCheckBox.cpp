#include "FldCheckBox.h"

#include "AmbError.h"
#include "InputValidation.h"
#include "Prompter.h"
#include "RecSource.h"
#include "SessionSettings.h"
#include "TableRec.h"

#include <QtGui/QKeyEvent>

TFldCheckBox::TFldCheckBox(QWidget* Parent)
    : QCheckBox(Parent), TWidgetFldControl(this), FFieldLink(std::make_unique<TFieldRecLink>()) {
  FFieldLink->OnDataChange = [this](TFieldsRecLink*) {
    if (GetFldRec())
      ShowValue();
    else
      FValue = 0;
  };
  connect(this, &QCheckBox::clicked, this, &TFldCheckBox::UserClicked);
}

TFldCheckBox::~TFldCheckBox() {
  FFieldLink->OnDataChange = nullptr;
  FFieldLink.reset();
}

QString TFldCheckBox::FieldName() const { return FFieldLink->GetFieldName(0); }
void TFldCheckBox::SetFieldName(const QString& Name) { FFieldLink->SetFieldName(0, Name); }
TRecSource* TFldCheckBox::DataSource() const { return FFieldLink->Source(); }
void TFldCheckBox::SetDataSource(TRecSource* Source) { FFieldLink->SetSource(Source); }
TFldRec* TFldCheckBox::GetFldRec() const { return FFieldLink->GetField(0); }
TTableRec* TFldCheckBox::GetTableRec() const { return FFieldLink->GetTableRec(); }

void TFldCheckBox::SetRecord(TTableRec* Rec) {
  if (!FFieldLink->Source()) FFieldLink->SetTableRec(Rec);
}

void TFldCheckBox::SetRecord(TFldsRec* Rec) { SetRecord(dynamic_cast<TTableRec*>(Rec)); }

void TFldCheckBox::ShowValue() {
  TFldRec* field = GetFldRec();
  if (OnDisplayValue) OnDisplayValue(this, GetTableRec(), field, FieldName());
  if (field) setChecked(field->GetAsInteger() != MinValue);
}

void TFldCheckBox::SetValue(int V) {
  FValue = V;
  setChecked(V != MinValue);
  WriteValue();
  ShowValue();
}

void TFldCheckBox::SetChecked(bool On) {
  setChecked(On);
  WriteValue();
}

void TFldCheckBox::UserClicked() {
  SetValue(isChecked() ? MaxValue : MinValue);
  if (OnClick) OnClick(this);
}

bool TFldCheckBox::WriteValue() {
  TFldRec* field = GetFldRec();
  if (!field) return true;
  const int value = isChecked() ? MaxValue : MinValue;
  if (value == field->GetAsInteger()) return true;
  try {
    if (OnBeforeUpdateRecord) OnBeforeUpdateRecord(this, GetTableRec(), field, FieldName());
    field->SetAsInteger(value);
    if (OnAfterUpdateRecord) OnAfterUpdateRecord(this, GetTableRec(), field, FieldName());
  } catch (const EAbort&) {
    return false;
  } catch (const EAmbError& e) {
    // A refused write must say why: the window's save stops here.
    ShowControlMessage(e.Message(), this);
    FocusControlBack(this);
    return false;
  } catch (const std::exception& e) {
    ShowControlMessage(QString::fromUtf8(e.what()), this);
    FocusControlBack(this);
    return false;
  }
  return true;
}

void TFldCheckBox::keyPressEvent(QKeyEvent* Event) {
  const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
  if (enter && (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && GlbControlEnterAsTab) {
    Event->accept();
    if (hasFocus()) PressTabIfEnterAsTab();
    return;
  }
  QCheckBox::keyPressEvent(Event);
}
