#include "FldComboBox.h"

#include "AmbError.h"
#include "FldRec.h"
#include "InputValidation.h"
#include "Prompter.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QLineEdit>

namespace {

bool IsComboIntegerType(TFieldType T) { return T == ftSmallint || T == ftInteger || T == ftWord; }
bool IsComboTextType(TFieldType T) { return T == ftString || T == ftFixedChar || T == ftWideString; }

}  // namespace

TFldComboBox::TFldComboBox(QWidget* Parent) : QComboBox(Parent), TWidgetFldControl(this) {
  setMaxVisibleItems(8);
  FWatch.OnGone = [this] { SetRecord(nullptr); };
  connect(this, &QComboBox::activated, this, &TFldComboBox::UserChanged);
}

std::vector<TFldComboBox::TChoice> TFldComboBox::Parse(const QStringList& Lines, bool Numeric) const {
  std::vector<TChoice> choices;
  for (const QString& line : Lines) {
    const QStringList parts = line.split(QLatin1Char(';'));
    TChoice c;
    c.Text = parts.at(0);
    c.Value = parts.size() > 1 ? parts.at(1) : QString();
    if (c.Value.trimmed().isEmpty()) c.Value = c.Text;
    if (Numeric) {
      const QString codeText = parts.size() > 2 ? parts.mid(2).join(QLatin1Char(';')) : parts.value(1);
      bool ok = false;
      c.Code = codeText.trimmed().toInt(&ok);
      if (!ok) {
        ShowMessage(QStringLiteral("Неверно задан код %1!").arg(codeText));
        throw EAbort();
      }
    }
    choices.push_back(c);
  }
  return choices;
}

void TFldComboBox::Rebuild() {
  FChoices = Parse(FChoiceList, FIsNumeric);
  QSignalBlocker block(this);
  clear();
  for (const TChoice& c : FChoices) addItem(c.Text);
  setCurrentIndex(-1);
}

void TFldComboBox::SetChoiceList(const QStringList& Lines) {
  FChoiceList = Lines;
  try {
    Rebuild();
  } catch (const EAbort&) {
    FChoices.clear();
    QSignalBlocker block(this);
    clear();
    throw;
  }
}

void TFldComboBox::SetIsNumeric(bool Value) {
  const bool old = FIsNumeric;
  FIsNumeric = Value;
  if (Value) SetStyle(csDropDownList);
  try {
    Rebuild();
  } catch (const EAbort&) {
    FIsNumeric = old;
    Rebuild();
  }
}

void TFldComboBox::SetStyle(TComboBoxStyle Value) {
  if (FIsNumeric) Value = csDropDownList;
  FStyle = Value;
  setEditable(Value != csDropDownList);
  if (lineEdit()) {
    lineEdit()->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TFldComboBox::UserChanged, Qt::UniqueConnection);
  }
}

void TFldComboBox::SetMaxLength(int Length) {
  FMaxLength = Length > 0 ? Length : 0;
  if (lineEdit()) lineEdit()->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
}

void TFldComboBox::SetRecord(TFldsRec* Rec) {
  FRec = Rec;
  FWatch.Watch(Rec);
  if (!Rec) {
    FField = nullptr;
    setCurrentIndex(-1);
    SelectChoice(-1, QString());
    return;
  }
  FField = Rec->FindField(FFieldName);
  if (const auto* text = dynamic_cast<const TFldString*>(FField)) SetMaxLength(text->Size());
  ShowField();
}

void TFldComboBox::ShowField() {
  if (OnDisplayValue) OnDisplayValue(this, FRec, FField, FFieldName);
  if (!FField) return;
  setCurrentIndex(-1);
  const TFieldType t = FField->DataType();
  const bool integer = IsComboIntegerType(t) || t == ftAutoInc;
  SelectChoice(integer ? FField->GetAsInteger() : -1, FField->GetAsString());
}

void TFldComboBox::SelectChoice(int Code, const QString& Value) {
  int index = -1;
  if (FIsNumeric) {
    for (size_t i = 0; i < FChoices.size() && index < 0; ++i)
      if (FChoices[i].Code == Code) index = int(i);
  } else if (FStyle == csDropDownList) {
    for (size_t i = 0; i < FChoices.size() && index < 0; ++i)
      if (FChoices[i].Value.compare(Value, Qt::CaseInsensitive) == 0) index = int(i);
  } else {
    setEditText(Value);
    return;
  }
  if (index >= 0) setCurrentIndex(index);
}

void TFldComboBox::GetChoice(int& Code, QString& Value) const {
  if (FStyle != csDropDownList) {
    Code = -1;
    Value = currentText();
    return;
  }
  const int index = currentIndex();
  if (index < 0 || index >= int(FChoices.size())) {
    Code = -1;
    Value.clear();
    return;
  }
  const TChoice& c = FChoices[size_t(index)];
  Code = FIsNumeric ? c.Code : -1;
  Value = c.Value;
}

void TFldComboBox::Check() {
  int code = -1;
  QString value;
  GetChoice(code, value);
  if (Required && ((FStyle == csDropDownList && currentIndex() < 0) || currentText().isEmpty()))
    throw EAmbError(QStringLiteral("Обязательный ввод!"));
  if (!FField) return;
  const TFieldType t = FField->DataType();
  if (IsComboIntegerType(t)) {
    if (Required && code == -1) throw EAmbError(QStringLiteral("Обязательное значение!"));
    return;
  }
  if (!IsComboTextType(t))
    throw EAmbError(QStringLiteral("Недопустимый тип=%1 Name=%2").arg(int(t)).arg(FField->FieldName()));
  if (Required && ((FIsNumeric && code == -1) || value.trimmed().isEmpty()))
    throw EAmbError(QStringLiteral("Обязательное значение!"));
}

void TFldComboBox::Post() {
  int code = -1;
  QString value;
  GetChoice(code, value);
  if (FField) {
    const TFieldType t = FField->DataType();
    if (IsComboIntegerType(t)) {
      if (code == FField->GetAsInteger()) return;
      if (code == -1)
        FField->Clear();
      else
        FField->SetAsInteger(code);
    } else if (IsComboTextType(t)) {
      const QString v = FIsNumeric ? (code == -1 ? QString() : QString::number(code)) : value.trimmed();
      if (v.compare(FField->GetAsString(), Qt::CaseInsensitive) == 0) return;
      if (v.isEmpty())
        FField->Clear();
      else
        FField->SetAsString(v);
    }
  }
  if (OnUpdateRecord) OnUpdateRecord(this, FRec, FField, FFieldName);
}

bool TFldComboBox::ValidateAndPost() {
  try {
    Check();
  } catch (const EAbort&) {
    return false;
  } catch (const EAmbError& e) {
    ShowControlMessage(e.Message(), this);
    if (::IsControlAccessible(this)) FocusControlBack(this);
    return false;
  }
  Post();
  return true;
}

void TFldComboBox::UserChanged() {
  if (OnChange) {
    OnChange(this);
    return;
  }
  if (FStyle == csDropDownList && CanFocusControl(this)) ValidateAndPost();
}

void TFldComboBox::focusOutEvent(QFocusEvent* Event) {
  if (!RunExitCheck(this, Event, [this] { return ValidateAndPost(); })) return;
  QComboBox::focusOutEvent(Event);
}
