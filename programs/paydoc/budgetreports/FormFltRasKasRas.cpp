/*
 * Builds and runs a modal filter dialog for a period, a centre and three switches. Setup writes
 * the dates and the centre to FRec and the switches to their check boxes, then binds the record;
 * Run shows the dialog, and the accessors read FRec back. The switches have no accessors, so a
 * caller reads the public check boxes instead.
 */
#include "FormFltRasKasRas.h"

#include "AmbFldLookup.h"
#include "CouSection.h"
#include "DateEdit.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

TFormFltRasKasRas::TFormFltRasKasRas(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFltRasKasRas"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Фильтр");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("FltRasKasRas"));
  // The fields exist only in memory and serve the editors bound below under the same names; a
  // renamed field has to be renamed in SetFieldName, Setup and the accessors too.
  FRec.DeclareFields(QStringList{QStringLiteral("DateMin DATETIME"), QStringLiteral("DateMax DATETIME"), QStringLiteral("Reg VARCHAR(100)")});

  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->addWidget(new QLabel(QStringLiteral("С"), PMain), 0, 0);
  EDateMin = new TDateEdit(PMain);
  EDateMin->setObjectName(QStringLiteral("EDateMin"));
  EDateMin->SetFieldName(QStringLiteral("DateMin"));
  // Both ends of the period are marked as required, so an open period is not meant to pass this
  // filter.
  EDateMin->Required = true;
  grid->addWidget(EDateMin, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("по"), PMain), 0, 2);
  EDateMax = new TDateEdit(PMain);
  EDateMax->setObjectName(QStringLiteral("EDateMax"));
  EDateMax->SetFieldName(QStringLiteral("DateMax"));
  EDateMax->Required = true;
  grid->addWidget(EDateMax, 0, 3);
  EIsKazn = new QCheckBox(QStringLiteral("Казначейский счет"), PMain);
  EIsKazn->setObjectName(QStringLiteral("EIsKazn"));
  grid->addWidget(EIsKazn, 1, 0, 1, 4);
  EByDay = new QCheckBox(QStringLiteral("По дням"), PMain);
  EByDay->setObjectName(QStringLiteral("EByDay"));
  grid->addWidget(EByDay, 2, 0, 1, 4);
  auto* lReg = new QLabel(QStringLiteral("ЦОУ"), PMain);
  EReg = new TAmbFldLookup(PMain);
  EReg->setObjectName(QStringLiteral("EReg"));
  EReg->SetFieldName(QStringLiteral("Reg"));
  EReg->SetLabelControl(lReg);
  grid->addWidget(lReg, 3, 0);
  grid->addWidget(EReg, 3, 1, 1, 3);
  EByCou = new QCheckBox(QStringLiteral("По ЦОУ"), PMain);
  EByCou->setObjectName(QStringLiteral("EByCou"));
  grid->addWidget(EByCou, 4, 0, 1, 4);
  AddControl(PMain);
  // Other workstations always report on their own centre.
  EReg->setEnabled(OwnCouNo() == HeadCouNo());
  FillCouDropDown(EReg, OwnCouNo(), 0, OwnCouNo() == HeadCouNo(), false, false);
  resize(380, 10);
}

TFormFltRasKasRas::~TFormFltRasKasRas() {
  // The panel goes first because its editors are bound to FRec, and members are destroyed before
  // the base class gets to delete child widgets.
  delete PMain;
  PMain = nullptr;
}

void TFormFltRasKasRas::Setup(TDateTime DateMin, TDateTime DateMax, bool IsKazn, bool ByDay, bool ByCou, int Reg) {
  const auto date = [this](const char* Name, TDateTime D) {
    // A zero date clears the field, and the required editor then starts empty for the user to fill
    // in.
    if (D.IsZero()) FRec.FieldByName(QLatin1String(Name))->Clear();
    else FRec.FieldByName(QLatin1String(Name))->SetAsDateTime(D);
  };
  date("DateMin", DateMin);
  date("DateMax", DateMax);
  FRec.FieldByName(QStringLiteral("Reg"))->SetAsString(QString::number(Reg));
  // Filling in the defaults must not count as a change by the user, so the mark is reset after the
  // last field is written.
  FRec.SetModified(false);
  EIsKazn->setChecked(IsKazn);
  EByDay->setChecked(ByDay);
  EByCou->setChecked(ByCou);
  // The record is bound last, when its fields already hold the values the editors are to show.
  SetModeAndRecord(actChange, &FRec);
}

bool TFormFltRasKasRas::Run() { return ShowModal() == mrOk; }

TDateTime TFormFltRasKasRas::DateMin() const { return FRec.FieldByName(QStringLiteral("DateMin"))->GetAsDateTime(); }
TDateTime TFormFltRasKasRas::DateMax() const { return FRec.FieldByName(QStringLiteral("DateMax"))->GetAsDateTime(); }

// Empty text or text that is not wholly a number gives 0, so 0 cannot be told apart from a typed
// zero.
int TFormFltRasKasRas::Reg() const {
  bool ok = false;
  const int n = FRec.FieldByName(QStringLiteral("Reg"))->GetAsString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

void TFormFltRasKasRas::GetModeName(QString& Text) { Text.clear(); }
