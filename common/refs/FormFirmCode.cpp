/*
 * Asks the user for one organisation in a small modal window and hands its code back. The window
 * edits a private one-field record instead of a table row: Setup loads the code, the lookup
 * changes it, and FirmCode reads it after the dialog closes. FirmCodeDialog wraps these steps, and
 * ChooseCurrentFirm uses it to change and save the current organisation.
 */
#include "FormFirmCode.h"

#include "AmbFldRefLookup.h"
#include "Firm.h"
#include "WindowActions.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TFormFirmCode::TFormFirmCode(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFirmCode"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Реквизиты предприятия");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("FirmCode"));
  FRec.DeclareFields({"FirmCode INT"});
  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  auto* row = new QHBoxLayout(PTop);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(8);
  LFirmCode = new QLabel(QStringLiteral("Реквизиты по умолчанию"), PTop);
  LFirmCode->setObjectName(QStringLiteral("LFirmCode"));
  EFirmCode = new TAmbFldRefLookup(PTop);
  EFirmCode->setObjectName(QStringLiteral("EFirmCode"));
  EFirmCode->SetFieldName(QStringLiteral("FirmCode"));
  row->addWidget(LFirmCode);
  row->addWidget(EFirmCode, 1);
  AddControl(PTop);
  resize(520, 10);
}

TFormFirmCode::~TFormFirmCode() {
  // The editor is bound to FRec, which goes before the base class frees it.
  delete PTop;
  PTop = nullptr;
}

// Must run before ShowModal. The value is loaded and the lookup given its reference before the
// record is attached in change mode; clearing the modified mark keeps the preset code from
// counting as an edit.
void TFormFirmCode::Setup(int Code, bool Required, const QString& Title, const QString& LabelText) {
  SetRecordTitle(Title);
  LFirmCode->setText(LabelText);
  EFirmCode->Required = Required;
  FRec.FieldByName(QStringLiteral("FirmCode"))->SetAsInteger(Code);
  FRec.SetModified(false);
  EFirmCode->SetupForRef(FirmRef(), BtnOk->minimumWidth(), LFirmCode, true, 4);
  SetModeAndRecord(actChange, &FRec);
}

int TFormFirmCode::FirmCode() const { return FRec.FieldByName(QStringLiteral("FirmCode"))->GetAsInteger(); }

void TFormFirmCode::FormShow() {
  TChildFormAvto::FormShow();
  // Keeps the width but fits the height to the content, replacing the constructor's nominal 10.
  resize(width(), sizeHint().height());
  EFirmCode->setFocus();
}

// Code is both the preset and the result; it is left untouched unless the window closes with mrOk.
bool FirmCodeDialog(int& Code, bool Required, const QString& Title, const QString& LabelText) {
  TFormFirmCode form;
  form.Setup(Code, Required, Title, LabelText);
  if (form.ShowModal() != mrOk) return false;
  Code = form.FirmCode();
  return true;
}

bool ChooseCurrentFirm() {
  int code = CurrentFirmCode();
  if (!FirmCodeDialog(code, true, QStringLiteral("Реквизиты предприятия"), QStringLiteral("Выбор юр.лица"))) return false;
  // The save call takes no code, so the new one must be made current first. After a cancel neither
  // step runs.
  SetCurrentFirmCode(code);
  SaveCurrentFirmCode();
  return true;
}
