/*
 * Lets the user set a period, a base account and a centre, and holds the answers in FRec, a record
 * whose fields are declared in the constructor. The editors are tied to those fields by name. The
 * caller loads starting values with Setup, which also binds the record to the form, and afterwards
 * reads the answers through the const getters. The centre can be changed only where the
 * workstation's own centre is the head centre.
 */
#include "FormFltRspBuhObor.h"

#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DateEdit.h"
#include "FldCheckBox.h"
#include "FldRec.h"
#include "InputValidation.h"
#include "RspFormControls.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TFormFltRspBuhObor::TFormFltRspBuhObor(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFltRspBuhObor"));
  // The answers stay in FRec for the caller to read; the form has nothing of its own to store.
  WritesRecord = false;
  DesignCaption = QStringLiteral("Фильтр ");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("FltRspBuhObor"));
  // The account field takes its width from AccPathSize(), so it follows the chart's path length.
  // These names must match the SetFieldName calls below and the getters.
  FRec.DeclareFields(QStringList{QStringLiteral("CurBaseAcc VARCHAR(") + QString::number(AccPathSize()) + QLatin1Char(')'),
                                 QStringLiteral("DateBeg SMALLDATETIME"), QStringLiteral("DateEnd SMALLDATETIME"), QStringLiteral("Reg INT"),
                                 QStringLiteral("ByCou INT")});

  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  const TRspPeriodRow period = NewRspPeriodRow(PMain, QString());
  EDateBeg = period.EDateBeg;
  EDateEnd = period.EDateEnd;
  grid->addWidget(new QLabel(QStringLiteral("За период"), PMain), 0, 0);
  grid->addWidget(period.Row, 0, 1, 1, 2);

  auto* lAcc = new QLabel(QStringLiteral("Баз.счет"), PMain);
  EAcc = new TAmbFldRefLookup(PMain);
  EAcc->setObjectName(QStringLiteral("EAcc"));
  EAcc->SetFieldName(QStringLiteral("CurBaseAcc"));
  grid->addWidget(lAcc, 1, 0);
  grid->addWidget(EAcc, 1, 1);
  EAcc->SetupForRef(BuhPlanRef(), 110, lAcc, true, 4);
  if (QWidget* d = EAcc->DisplayControl()) grid->addWidget(d, 1, 2);

  auto* lReg = new QLabel(QStringLiteral("ЦОУ"), PMain);
  EReg = new TAmbFldLookup(PMain);
  EReg->setObjectName(QStringLiteral("EReg"));
  EReg->SetFieldName(QStringLiteral("Reg"));
  // A pick list: it shows the centre by number and name.
  EReg->setReadOnly(true);
  EReg->SetLabelControl(lReg);
  grid->addWidget(lReg, 2, 0);
  grid->addWidget(EReg, 2, 1, 1, 2);
  EByCou = new TFldCheckBox(PMain);
  EByCou->setObjectName(QStringLiteral("EByCou"));
  EByCou->setText(QStringLiteral("Расшифровывать по ЦОУ"));
  EByCou->SetFieldName(QStringLiteral("ByCou"));
  grid->addWidget(EByCou, 3, 1, 1, 2);
  grid->setColumnStretch(2, 1);
  AddControl(PMain);
  resize(440, 10);
}

// The editors are deleted while FRec still exists. Left to the base class, they would outlive the
// record they are bound to, because members are destroyed before bases.
TFormFltRspBuhObor::~TFormFltRspBuhObor() {
  delete PMain;
  PMain = nullptr;
}

// A zero date is stored as NULL, which the getters turn back into a zero date. The record is
// filled first, then marked unmodified, and bound last, so the starting values do not count as the
// user's changes.
void TFormFltRspBuhObor::Setup(TDateTime DateBeg, TDateTime DateEnd, const QString& BaseAcc, int Reg) {
  const auto date = [this](const char* Name, TDateTime D) {
    if (D.IsZero()) FRec.FieldByName(QLatin1String(Name))->Clear();
    else FRec.FieldByName(QLatin1String(Name))->SetAsDateTime(D);
  };
  date("DateBeg", DateBeg);
  date("DateEnd", DateEnd);
  FRec.FieldByName(QStringLiteral("CurBaseAcc"))->SetAsString(BaseAcc);
  FRec.FieldByName(QStringLiteral("Reg"))->SetAsInteger(Reg);
  FRec.FieldByName(QStringLiteral("ByCou"))->SetAsInteger(0);
  FRec.SetModified(false);
  SetModeAndRecord(actChange, &FRec);
}

TDateTime TFormFltRspBuhObor::DateBeg() const {
  const TFldRec* f = FRec.FieldByName(QStringLiteral("DateBeg"));
  return f->IsNull() ? TDateTime() : f->GetAsDateTime();
}

TDateTime TFormFltRspBuhObor::DateEnd() const {
  const TFldRec* f = FRec.FieldByName(QStringLiteral("DateEnd"));
  return f->IsNull() ? TDateTime() : f->GetAsDateTime();
}

// Surrounding blanks are cut off, so an account of blanks reads as an empty string.
QString TFormFltRspBuhObor::BaseAcc() const { return FRec.FieldByName(QStringLiteral("CurBaseAcc"))->GetAsString().trimmed(); }
int TFormFltRspBuhObor::Reg() const { return FRec.FieldByName(QStringLiteral("Reg"))->GetAsInteger(); }
bool TFormFltRspBuhObor::ByCou() const { return FRec.FieldByName(QStringLiteral("ByCou"))->GetAsInteger() != 0; }

void TFormFltRspBuhObor::GetOkCaption(QString& Text) { Text = QStringLiteral("Применить"); }

void TFormFltRspBuhObor::GetModeName(QString& Text) { Text.clear(); }

void TFormFltRspBuhObor::BindControls() {
  // The list first: the editor shows the centre's name only when it finds the value in it.
  FillCouDropDown(EReg, Reg(), 0, OwnCouNo() == HeadCouNo(), false, false);
  TChildFormAvto::BindControls();
}

// The centre is set after the base call, so that this rule has the last word on EReg.
void TFormFltRspBuhObor::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  SetControlEnabled(EReg, OwnCouNo() == HeadCouNo());
}

// Only the order of the two dates is checked here; the account and the centre add no condition.
bool TFormFltRspBuhObor::ValidateRecord() { return CheckDateRange(EDateBeg, EDateEnd); }
