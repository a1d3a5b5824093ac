/*
 * Builds and runs a modal filter dialog whose answers live in two places. The dates and the centre
 * pass through FRec, an in-memory record the editors are bound to by field name, while the check
 * box and the radio buttons are read straight from the widgets. A caller runs Setup first, then
 * Run, and reads the accessors after OK.
 */
#include "FormFltLimExec.h"

#include "AmbFldLookup.h"
#include "CouSection.h"
#include "DateEdit.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TFormFltLimExec::TFormFltLimExec(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFltLimExec"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Состояние на дату");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("FltLimExec"));
  // The names must match the SetFieldName calls below, which tie the editors to these fields. Reg
  // is text because the lookup edits text; Reg() turns it into a number.
  FRec.DeclareFields(QStringList{QStringLiteral("DateBeg DATETIME"), QStringLiteral("DateEnd DATETIME"), QStringLiteral("Reg VARCHAR(100)")});

  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->addWidget(new QLabel(QStringLiteral("За период"), PMain), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("c"), PMain), 0, 1);
  EDateBeg = new TDateEdit(PMain);
  EDateBeg->setObjectName(QStringLiteral("EDateBeg"));
  EDateBeg->SetFieldName(QStringLiteral("DateBeg"));
  grid->addWidget(EDateBeg, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("по"), PMain), 0, 3);
  eDateEnd = new TDateEdit(PMain);
  eDateEnd->setObjectName(QStringLiteral("eDateEnd"));
  eDateEnd->SetFieldName(QStringLiteral("DateEnd"));
  grid->addWidget(eDateEnd, 0, 4);
  EIsKazn = new QCheckBox(QStringLiteral("Казначейский счет"), PMain);
  EIsKazn->setObjectName(QStringLiteral("EIsKazn"));
  grid->addWidget(EIsKazn, 1, 0, 1, 5);
  auto* lReg = new QLabel(QStringLiteral("ЦОУ"), PMain);
  EReg = new TAmbFldLookup(PMain);
  EReg->setObjectName(QStringLiteral("EReg"));
  EReg->SetFieldName(QStringLiteral("Reg"));
  EReg->SetLabelControl(lReg);
  grid->addWidget(lReg, 2, 0);
  grid->addWidget(EReg, 2, 1, 1, 4);
  RGClose = new QGroupBox(QStringLiteral("Состояние ЦОУ"), PMain);
  RGClose->setObjectName(QStringLiteral("RGClose"));
  auto* box = new QVBoxLayout(RGClose);
  // The position in this list is the value that Setup takes and ClosedMode returns: 0 for not
  // closed, 1 for closed, 2 for all. Reordering the captions changes the meaning for callers.
  const char* items[] = {"Не закрытые", "Закрытые", "Все"};
  for (int i = 0; i < 3; ++i) {
    RGCloseItems[i] = new QRadioButton(QString::fromUtf8(items[i]), RGClose);
    box->addWidget(RGCloseItems[i]);
  }
  RGCloseItems[0]->setChecked(true);
  grid->addWidget(RGClose, 3, 0, 1, 5);
  AddControl(PMain);
  // Other workstations always report on their own centre.
  EReg->setEnabled(OwnCouNo() == HeadCouNo());
  FillCouDropDown(EReg, OwnCouNo(), 0, OwnCouNo() == HeadCouNo(), false, false);
  resize(420, 10);
}

TFormFltLimExec::~TFormFltLimExec() {
  // The editors are bound to FRec, a member that is destroyed before the base class deletes child
  // widgets. Deleting the panel here removes them while the record still exists.
  delete PMain;
  PMain = nullptr;
}

void TFormFltLimExec::Setup(TDateTime DateBeg, TDateTime DateEnd, bool IsKazn, int Reg, int ClosedMode) {
  const auto date = [this](const char* Name, TDateTime D) {
    // A zero date means no limit, so the field is cleared and the editor stays empty instead of
    // showing a date.
    if (D.IsZero()) FRec.FieldByName(QLatin1String(Name))->Clear();
    else FRec.FieldByName(QLatin1String(Name))->SetAsDateTime(D);
  };
  date("DateBeg", DateBeg);
  date("DateEnd", DateEnd);
  FRec.FieldByName(QStringLiteral("Reg"))->SetAsString(QString::number(Reg));
  // The starting values are not the user's edits, so the modified mark is taken off before the
  // record is handed to the form.
  FRec.SetModified(false);
  EIsKazn->setChecked(IsKazn);
  // A mode outside 0 to 2 falls back to the first button; 3, for example, selects 0. Checking one
  // button unchecks the others of the group.
  RGCloseItems[ClosedMode >= 0 && ClosedMode < 3 ? ClosedMode : 0]->setChecked(true);
  SetModeAndRecord(actChange, &FRec);
}

bool TFormFltLimExec::Run() { return ShowModal() == mrOk; }

TDateTime TFormFltLimExec::DateBeg() const { return FRec.FieldByName(QStringLiteral("DateBeg"))->GetAsDateTime(); }
TDateTime TFormFltLimExec::DateEnd() const { return FRec.FieldByName(QStringLiteral("DateEnd"))->GetAsDateTime(); }
bool TFormFltLimExec::IsKazn() const { return EIsKazn->isChecked(); }

// Blanks around the number are dropped, so " 12 " gives 12, while "12 a" gives 0 because toInt
// needs the whole text to be a number.
int TFormFltLimExec::Reg() const {
  bool ok = false;
  const int n = FRec.FieldByName(QStringLiteral("Reg"))->GetAsString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

int TFormFltLimExec::ClosedMode() const {
  for (int i = 0; i < 3; ++i)
    if (RGCloseItems[i]->isChecked()) return i;
  return 0;
}

void TFormFltLimExec::GetModeName(QString& Text) { Text.clear(); }
