/*
 * Asks for a period and a correspondent in a modal dialog and runs the reconciliation loop around
 * it. The dialog edits an in-memory record: Ask writes the caller's values into it, the bound
 * controls change it, and only an accepted dialog copies the values back. RunCorReconciliation
 * feeds it a choice kept in a function-local static, so an accepted choice is offered again next
 * time, and hands a copy to the primary documents window.
 */
#include "DateAndKorrForm.h"

#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "BilCustomSection.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "FieldControls.h"
#include "FldRec.h"
#include "FormRefPay.h"
#include "InputValidation.h"
#include "TableRec.h"

#include <QtCore/QDate>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

struct TChoice {
  TDateTime DateBeg, DateEnd;
  int SprNum = 0;
  int Code = 0;
};

// Built on first use, with both dates set to that day. Returning a reference lets the loop and the
// reset change the kept choice in place.
TChoice& Remembered() {
  static TChoice choice = [] {
    TChoice c;
    c.DateBeg = c.DateEnd = TDateTime::Today();
    return c;
  }();
  return choice;
}

}  // namespace

TDateAndKorrForm::TDateAndKorrForm(QWidget* Parent) : TChildFormAvto(Parent), FRec(std::make_unique<TTableRec>()) {
  setObjectName(QStringLiteral("DateAndKorrForm"));
  FixedCaptions = true;
  WritesRecord = false;
  DesignCaption = QStringLiteral("Фильтр на корреспондента");
  setWindowTitle(DesignCaption);
  // These names tie the record to the controls: the SetFieldName calls below and the FieldByName
  // calls in Ask rely on the same spelling.
  FRec->DeclareFields({"DateBeg DATETIME", "DateEnd DATETIME", "SprRec INTEGER", "CodeRec INTEGER"});
  auto* body = new QWidget(this);
  auto* g = new QGridLayout(body);
  eDateBeg = new TDateEdit(body);
  eDateBeg->setObjectName(QStringLiteral("eDateBeg"));
  eDateBeg->SetFieldName(QStringLiteral("DateBeg"));
  eDateEnd = new TDateEdit(body);
  eDateEnd->setObjectName(QStringLiteral("eDateEnd"));
  eDateEnd->SetFieldName(QStringLiteral("DateEnd"));
  ESprRec = new TAmbFldCorRef(body);
  ESprRec->setObjectName(QStringLiteral("ESprRec"));
  ESprRec->SetRefNumbers({1, 2, 3});
  ESprRec->SetFieldName(QStringLiteral("SprRec"));
  ESprRec->setFixedWidth(160);
  ECodeRec = new TAmbFldRefLookup(body);
  ECodeRec->setObjectName(QStringLiteral("ECodeRec"));
  ECodeRec->RefControl = ESprRec;
  ECodeRec->SetFieldName(QStringLiteral("CodeRec"));
  ECodeRec->SetFieldNameRef(QStringLiteral("SprRec"));
  ECodeRec->setFixedWidth(110);
  ECodeRecName = new QLabel(body);
  ECodeRecName->setObjectName(QStringLiteral("ECodeRecName"));
  ECodeRecName->setFrameShape(QFrame::Panel);
  ECodeRecName->setFrameShadow(QFrame::Sunken);
  ECodeRecName->setMinimumWidth(240);
  // The label is more than decoration: Ask returns its text as the correspondent's name.
  ECodeRec->SetDisplayControl(ECodeRecName);
  ESprRec->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ESprRecUpdateRecord(); };
  g->addWidget(new QLabel(QStringLiteral("Период с"), body), 0, 0);
  g->addWidget(eDateBeg, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("по"), body), 0, 2);
  g->addWidget(eDateEnd, 0, 3);
  g->addWidget(new QLabel(QStringLiteral("Корреспондент"), body), 1, 0);
  g->addWidget(ESprRec, 1, 1);
  g->addWidget(ECodeRec, 1, 2, 1, 2);
  g->addWidget(ECodeRecName, 2, 0, 1, 4);
  AddControl(body);
  resize(520, 150);
}

// FRec is destroyed before the base class part of the form, so the form lets go of the record
// first.
TDateAndKorrForm::~TDateAndKorrForm() { SetRecord(nullptr); }

void TDateAndKorrForm::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  for (TAmbEditCustom* e : std::initializer_list<TAmbEditCustom*>{eDateBeg, eDateEnd, ESprRec, ECodeRec}) e->Required = Active;
}

// The checks stop at the first failure: the base check, then the order of the dates, then the
// input of the controls.
bool TDateAndKorrForm::CheckBeforeSave() {
  return TChildFormAvto::CheckBeforeSave() && CheckDateRange(eDateBeg, eDateEnd) && ValidateControlsInput(this);
}

void TDateAndKorrForm::GetOkCaption(QString& Text) { Text = QStringLiteral("Выбрать"); }

void TDateAndKorrForm::GetCancelCaption(QString& Text) { Text = QStringLiteral("Выход"); }

void TDateAndKorrForm::ESprRecUpdateRecord() {
  // Another reference: the code no longer names the same correspondent. The lookup writes the
  // same kind along with its code, which is no change.
  const int spr = FRec->FieldByName(QStringLiteral("SprRec"))->GetAsInteger();
  // With FSpr at 1 and code 17, a write of 1 returns here and keeps 17; a write of 2 goes on and
  // clears it.
  if (spr == FSpr) return;
  FSpr = spr;
  if (TFldRec* code = FRec->FieldByName(QStringLiteral("CodeRec")); code && !code->IsNull()) {
    code->Clear();
    // The field was cleared directly, not through the control, so the control has to reload to
    // show it.
    ECodeRec->LoadFromField();
  }
}

// The arguments go in and out, except Name, which is only returned. On any result but mrOk they
// keep the caller's values.
bool TDateAndKorrForm::Ask(TDateTime& DateBeg, TDateTime& DateEnd, int& SprNum, QString& Name, int& Code) {
  FRec->FieldByName(QStringLiteral("DateBeg"))->SetAsDateTime(DateBeg);
  FRec->FieldByName(QStringLiteral("DateEnd"))->SetAsDateTime(DateEnd);
  FRec->FieldByName(QStringLiteral("SprRec"))->SetAsInteger(SprNum == 0 ? 1 : SprNum);
  // 0 means no correspondent and becomes NULL, so the field counts as empty rather than as code 0.
  if (Code != 0)
    FRec->FieldByName(QStringLiteral("CodeRec"))->SetAsInteger(Code);
  else
    FRec->FieldByName(QStringLiteral("CodeRec"))->Clear();
  FRec->SetModified(false);
  // Must equal the SprRec value written above: with a different FSpr, an update of that field
  // would pass for a change of reference and clear the code passed in.
  FSpr = SprNum == 0 ? 1 : SprNum;
  SetModeAndRecord(actChange, FRec.get());
  if (ShowModal() != mrOk) return false;
  DateBeg = FRec->FieldByName(QStringLiteral("DateBeg"))->GetAsDateTime();
  DateEnd = FRec->FieldByName(QStringLiteral("DateEnd"))->GetAsDateTime();
  SprNum = FRec->FieldByName(QStringLiteral("SprRec"))->GetAsInteger();
  Code = FRec->FieldByName(QStringLiteral("CodeRec"))->GetAsInteger();
  Name = ECodeRecName->text().trimmed();
  return true;
}

bool AskReconciliationFilter(TDateTime& DateBeg, TDateTime& DateEnd, int& SprNum, QString& Name, int& Code) {
  TDateAndKorrForm form;
  return form.Ask(DateBeg, DateEnd, SprNum, Name, Code);
}

void ResetReconciliationChoice() {
  TChoice& c = Remembered();
  c = TChoice();
  c.DateBeg = c.DateEnd = TDateTime::Today();
}

void RunCorReconciliation() {
  TChoice& c = Remembered();
  QString name;
  // The fields of the kept choice are passed by reference, so OK updates them for the next round
  // and the next call, while leaving the dialog ends the loop with them unchanged.
  while (AskReconciliationFilter(c.DateBeg, c.DateEnd, c.SprNum, name, c.Code)) {
    TRefPayChoice choice;
    choice.DateBeg = c.DateBeg;
    choice.DateEnd = c.DateEnd;
    choice.SprNum = c.SprNum;
    choice.Code = c.Code;
    // Without a section the direction and the place lists stay at the defaults of TRefPayChoice.
    if (TBilCustomSection* s = BilSectionOrNull()) {
      choice.Dir = s->FlgDirBill;
      choice.PlacesBill = s->FltPlaceBill;
      choice.PlacesPay = s->FltPlacePay;
    }
    TFormRefPay form(choice);
    form.lFirmName->setText(name);
    form.lDate->setText(QStringLiteral(" ") + PeriodText(false, c.DateBeg, c.DateEnd));
    form.ShowModal();
  }
}
