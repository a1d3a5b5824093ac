/*
 * Wraps a schedule editor as a page, binding it to each new record and letting it be edited only
 * in the edit modes.
 */
#include "FormWrkReg.h"

#include "ScheduleEditor.h"

#include <QtWidgets/QVBoxLayout>

TFormWrkReg::TFormWrkReg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormWrkReg"));
  DesignCaption = QStringLiteral("Режим работы");
  setWindowTitle(DesignCaption);
  Schedule = new TScheduleEditor(QStringLiteral("Праздники  рабочие"), false, this);
  AddControl(Schedule, 1);
}

TFormWrkReg::~TFormWrkReg() = default;

void TFormWrkReg::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  Schedule->Bind(Rec);
  Schedule->ShowRecord();
  Schedule->SetEditable(IsEditMode(Mode));
}

void TFormWrkReg::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  Schedule->SetEditable(IsEditMode(Mode));
}

bool TFormWrkReg::CheckBeforeSave() {
  // The editor's pending input must reach the record before the base checks it, so Commit comes
  // first.
  if (IsEditMode(Mode)) Schedule->Commit();
  return TChildFormAvto::CheckBeforeSave();
}
