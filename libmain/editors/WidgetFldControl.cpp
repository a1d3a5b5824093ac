/*
 * Presents a plain Qt widget to record fields as a control they can read, write and validate, and
 * adds helpers that refresh bound controls and notice a record's end. The wrapper forwards mostly
 * to free functions of the same names; the leading :: is needed because the members would
 * otherwise hide them. ShowFieldInControl lets the field write through the widget's own control
 * interface if it has one, else through a temporary wrapper.
 */
#include "WidgetFldControl.h"

#include "AmbEditCustom.h"
#include "DisplayFormats.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldLabel.h"
#include "FldMemoEdit.h"
#include "InputValidation.h"
#include "RecSource.h"
#include "TableRec.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

// ---- TWidgetFldControl ----

TFldControl::TControlKind TWidgetFldControl::ControlKind() const {
  if (qobject_cast<const QLineEdit*>(FWidget) || qobject_cast<const QPlainTextEdit*>(FWidget) ||
      qobject_cast<const QTextEdit*>(FWidget))
    return ckEdit;
  return ckOther;
}

QString TWidgetFldControl::ControlText() const { return GetControlText(FWidget); }
void TWidgetFldControl::SetControlText(const QString& Value) { ::SetControlText(FWidget, Value); }

int TWidgetFldControl::ControlMaxLength() const {
  // 32767 is QLineEdit's default limit, so it is reported as 0, no limit, while a limit of 20
  // comes back as 20.
  if (const auto* edit = qobject_cast<const QLineEdit*>(FWidget))
    return edit->maxLength() >= 32767 ? 0 : edit->maxLength();
  if (const auto* memo = dynamic_cast<const TFldMemoEdit*>(FWidget)) return memo->MaxLength();
  return 0;
}

void TWidgetFldControl::SetControlMaxLength(int Length) { ::SetControlMaxLength(FWidget, Length); }
bool TWidgetFldControl::IsControlAccessible() const { return ::IsControlAccessible(FWidget); }

void TWidgetFldControl::SetDateValue(TDateTime Value) {
  ::SetControlText(FWidget, Value.IsZero() ? QString() : FormatDateTime(QStringLiteral("dd.mm.yyyy"), Value));
}

bool TWidgetFldControl::ValidateEditText(QString& Text, bool Required, int MaxLength) {
  // A control the user cannot reach passes unchecked, even when Required, and Text keeps the
  // caller's value; the other checks below follow the same rule.
  return !IsControlAccessible() || ::ValidateEditString(Text, FWidget, Required, MaxLength);
}

bool TWidgetFldControl::ValidateEditCode(QString& Text, bool Required, int MaxLength) {
  return !IsControlAccessible() || ::ValidateEditShifr(Text, FWidget, false, MaxLength, Required);
}

bool TWidgetFldControl::ValidateEditInteger(int& Value, bool Required) {
  return !IsControlAccessible() || ::ValidateEditInteger(Value, FWidget, Required);
}

bool TWidgetFldControl::ValidateEditFloatDec(double& Value, int Decimals, bool Required) {
  return !IsControlAccessible() || ::ValidateEditFloatDec(Value, FWidget, Decimals, Required);
}

bool TWidgetFldControl::ValidateEditDate(TDateTime& Value, bool Required) {
  return !IsControlAccessible() || ::ValidateEditDate(Value, FWidget, Required);
}

TFldControl* FldControlOf(QWidget* Widget, TWidgetFldControl& Holder) {
  // The result may point to Holder, so Holder has to outlive its use.
  if (auto* control = dynamic_cast<TFldControl*>(Widget)) return control;
  return &Holder;
}

// ---- routines over controls ----

void RefreshControls(const QList<QWidget*>& Controls) {
  for (QWidget* w : Controls) {
    if (!w) continue;
    if (auto* edit = dynamic_cast<TAmbEditCustom*>(w)) {
      edit->ShowFieldValue();
    } else if (auto* box = dynamic_cast<TFldCheckBox*>(w)) {
      box->ShowValue();
    } else if (auto* combo = dynamic_cast<TFldComboBox*>(w)) {
      // The combo, memo and label are given the record they already hold, so the binding stays the
      // same.
      combo->SetRecord(combo->Rec());
    } else if (auto* memo = dynamic_cast<TFldMemoEdit*>(w)) {
      memo->SetRecord(memo->Rec());
    } else if (auto* label = dynamic_cast<TFldLabel*>(w)) {
      label->SetRecord(label->Rec());
    }
  }
}

bool ShowFieldInControl(TFldsRec* Rec, QWidget* Edit, const QString& FieldName, QWidget* Label) {
  if (!Edit) return false;
  if (const TFldRec* field = Rec ? Rec->FindField(FieldName) : nullptr) {
    TWidgetFldControl holder(Edit);
    field->WriteToControl(FldControlOf(Edit, holder));
    return true;
  }
  ::SetControlText(Edit, QString());
  // The successful branch does not show the widgets again; that is left to the caller.
  Edit->hide();
  if (Label) Label->hide();
  return false;
}

// ---- TRecGoneWatch ----

class TRecGoneWatch::TLink : public TRecLink {
public:
  explicit TLink(TRecGoneWatch* Owner) : FOwner(Owner) {}
  void RecordChanged() override {
    if (FWatching && !GetTableRec()) {
      // Cleared before the call so that one loss is told once and OnGone may itself start watching
      // another record.
      FWatching = false;
      if (FOwner->OnGone) FOwner->OnGone();
    }
  }
  void Watch(TTableRec* Rec) {
    // Off during the switch, so that replacing or dropping a record on purpose is not taken for
    // its destruction.
    FWatching = false;
    SetTableRec(Rec);
    FWatching = Rec != nullptr;
  }

private:
  TRecGoneWatch* FOwner;
  bool FWatching = false;
};

TRecGoneWatch::TRecGoneWatch() : FLink(std::make_unique<TLink>(this)) {}

TRecGoneWatch::~TRecGoneWatch() {
  // Taking the handler away first keeps OnGone silent while the watch is torn down.
  OnGone = nullptr;
  FLink->Watch(nullptr);
}

// A record that is not a TTableRec becomes null here, which also ends the watch on the previous
// one.
void TRecGoneWatch::Watch(TFldsRec* Rec) { FLink->Watch(dynamic_cast<TTableRec*>(Rec)); }
