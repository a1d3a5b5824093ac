/*
 * Lets the user choose the current chart, workplace, base account and CBC in one modal window.
 * ShowBuhSettingsDialog drives it: Setup copies the shared accounting state into the form's own
 * record, the bound editors work on that record, and Apply carries the values back and stores them
 * after OK. The current chart is the exception, since it already changes while the window is open
 * so that the account list matches it; leaving without OK has to put the remembered chart back.
 */
#include "FormIniBuh.h"
#include "AmbFldDBLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "BuhCombos.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "FldEdit.h"
#include "SessionSettings.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtCore/QEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <memory>

namespace {

QLabel* MakeLabel(const char* Name, const QString& Text, QWidget* Parent) {
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(QLatin1String(Name));
  l->setMinimumWidth(90);
  return l;
}

// The name of the chosen row, beside its lookup.
TAmbLabel* MakeNameLabel(const char* Name, QWidget* Parent) {
  auto* l = new TAmbLabel(Parent);
  l->setObjectName(QLatin1String(Name));
  l->SetBevelInner(bvLowered);
  l->setMinimumWidth(200);
  return l;
}

}  // namespace

TFormIniBuh::TFormIniBuh(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormIniBuh"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка на план счетов");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("IniBuh"));
  // VARCHAR needs a length of at least 1, so an account path size of 0 still gives a valid
  // declaration, VARCHAR(1).
  FRec.DeclareFields(QStringList{QStringLiteral("CurPlan CHAR(8)"), QStringLiteral("CurPlace CHAR(8)"),
                                 QStringLiteral("CurBaseAcc VARCHAR(%1)").arg(qMax(AccPathSize(), 1))});

  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);

  LPlan = MakeLabel("LPlan", QStringLiteral("План счетов"), PMain);
  EPlan = new TAmbFldSqlLookup(PMain);
  EPlan->setObjectName(QStringLiteral("EPlan"));
  EPlan->SetLookupDatabaseName(BuhDatabaseName());
  // buhplan has a row per account, so without DISTINCT a chart would be offered once for each of
  // its accounts.
  EPlan->SQL().Assign({QStringLiteral("SELECT DISTINCT"), QStringLiteral("Plan_Id"), QStringLiteral("FROM buhplan"),
                       QStringLiteral("ORDER BY Plan_Id")});
  EPlan->EditFieldName = QStringLiteral("Plan_Id");
  EPlan->DropDownFieldNames = QStringLiteral("Plan_Id");
  EPlan->DropDownKeyName = QStringLiteral("Plan_Id");
  EPlan->SetLabelControl(LPlan);
  EPlan->SetFieldName(QStringLiteral("CurPlan"));

  LPlace = MakeLabel("LPlace", QStringLiteral("Рабочее место"), PMain);
  EPlace = new TAmbFldRefLookup(PMain);
  EPlace->setObjectName(QStringLiteral("EPlace"));
  EPlace->SetFieldName(QStringLiteral("CurPlace"));
  EPlace->SetDisplayControl(MakeNameLabel("LPlaceName", PMain));

  LAcc = MakeLabel("LAcc", QStringLiteral("Баз.счет"), PMain);
  EAcc = new TAmbFldRefLookup(PMain);
  EAcc->setObjectName(QStringLiteral("EAcc"));
  EAcc->SetFieldName(QStringLiteral("CurBaseAcc"));
  EAcc->SetDisplayControl(MakeNameLabel("LAccName", PMain));
  EAcc->installEventFilter(this);
  // The button opens the list by another route than keyboard focus, which eventFilter handles;
  // both must set the chart first.
  EAcc->OnBeforeButtonClick = [this](QObject*) { UsePlanForAccounts(); };

  LCBC = MakeLabel("LCBC", QStringLiteral("КБК"), PMain);
  // No field name is given here: Setup puts the text in and Apply reads it straight from the
  // editor, past FRec.
  ECBC = new TFldEdit(PMain);
  ECBC->setObjectName(QStringLiteral("ECBC"));
  ECBC->SetLabelControl(LCBC);
  ECBC->SetButtonEditStyle(AmbBESCustom);
  ECBC->SetButtonImage(32);
  ECBC->OnButtonClick = [this](QObject*) { SelectCbcForEdit(ECBC, true); };

  for (QWidget* e : std::initializer_list<QWidget*>{EPlan, EPlace, EAcc}) e->setFixedWidth(130);
  ECBC->setMinimumWidth(220);
  grid->addWidget(LPlan, 0, 0);
  grid->addWidget(EPlan, 0, 1);
  grid->addWidget(LPlace, 1, 0);
  grid->addWidget(EPlace, 1, 1);
  grid->addWidget(EPlace->DisplayControl(), 1, 2);
  grid->addWidget(LAcc, 2, 0);
  grid->addWidget(EAcc, 2, 1);
  grid->addWidget(EAcc->DisplayControl(), 2, 2);
  grid->addWidget(LCBC, 3, 0);
  grid->addWidget(ECBC, 3, 1, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(2, 1);
  AddControl(PMain);
  resize(520, 10);
}

TFormIniBuh::~TFormIniBuh() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PMain;
  PMain = nullptr;
}

void TFormIniBuh::Setup() {
  const QString plan = CurrentPlanId();
  const QString place = CurrentPlace();
  FRec.FieldByName(QStringLiteral("CurPlan"))->SetAsString(plan);
  FRec.FieldByName(QStringLiteral("CurPlace"))->SetAsString(place);
  FRec.FieldByName(QStringLiteral("CurBaseAcc"))->SetAsString(BuhState().CurBaseAcc);
  // Filling the fields counts as a change, so the mark is cleared before the user starts.
  FRec.SetModified(false);
  EPlace->SetupForRef(WorkplaceRef(), EPlace->width(), LPlace, true, 4);
  EAcc->SetupForRef(BuhPlanRef(), EAcc->width(), LAcc, true, 4);
  ECBC->SetCommittedText(BuhState().CurCBC);
  const TBuhRights* rights = BuhRights();
  // An unset chart can be chosen whatever the rights say, otherwise the workstation could not get
  // its first one. With a chart set and ChangePlan false the editor is locked. The workplace
  // follows the same rule.
  EPlan->setEnabled(plan.isEmpty() || !rights || rights->ChangePlan);
  EPlace->setEnabled(place.isEmpty() || !rights || rights->ChangePlace);
  SetModeAndRecord(actChange, &FRec);
}

// CHAR(8) values may carry trailing blanks; trimmed, an empty choice compares as empty and a code
// matches its plain form.
QString TFormIniBuh::CurPlan() const { return FRec.FieldByName(QStringLiteral("CurPlan"))->GetAsString().trimmed(); }
QString TFormIniBuh::CurPlace() const { return FRec.FieldByName(QStringLiteral("CurPlace"))->GetAsString().trimmed(); }
QString TFormIniBuh::CurBaseAcc() const { return FRec.FieldByName(QStringLiteral("CurBaseAcc"))->GetAsString().trimmed(); }

// The shared state is filled before the two Save calls, which take no arguments and so depend on
// it. The journal code is resolved last, when the new chart and workplace are in force.
void TFormIniBuh::Apply() {
  SetCurrentPlanId(CurPlan());
  SetCurrentPlace(CurPlace());
  SetBuhPlace(CurPlace());
  TBuhState& s = BuhState();
  s.CurBaseAcc = CurBaseAcc();
  s.CurCBC = ECBC->text().trimmed();
  SaveBuhSettings();
  SaveCurrentPlace();
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  ResolveCurZhoCode(q.get());
}

// Posts the editor into FRec before reading CurPlan, which looks at the field and would otherwise
// return the previous chart. The call affects the whole program, not just this window.
void TFormIniBuh::UsePlanForAccounts() {
  // The account list shows the accounts of the chart chosen above.
  EPlan->PostToField();
  SetCurrentPlanId(CurPlan());
}

bool TFormIniBuh::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == EAcc && Event->type() == QEvent::FocusIn) UsePlanForAccounts();
  return TChildFormAvto::eventFilter(Watched, Event);
}

// The constructor gives a height of 10 as a placeholder; the real one is taken from the contents
// once the base class has prepared the window.
void TFormIniBuh::FormShow() {
  TChildFormAvto::FormShow();
  resize(width(), sizeHint().height());
}

bool ShowBuhSettingsDialog() {
  TBuhState& s = BuhState();
  const QString remembered = CurrentPlanId();
  // Raised for as long as the window lives; both the normal path and the exception path must lower
  // it again.
  s.BuhSettingsOpen = true;
  bool confirmed = false;
  try {
    TFormIniBuh form;
    form.Setup();
    confirmed = form.ShowModal() == mrOk;
    if (confirmed) form.Apply();
  } catch (...) {
    s.BuhSettingsOpen = false;
    SetCurrentPlanId(remembered);
    throw;
  }
  s.BuhSettingsOpen = false;
  if (!confirmed) {
    SetCurrentPlanId(remembered);
    return false;
  }
  // Every observer of the chart hears the change, even when the chart is the same.
  const QString plan = CurrentPlanId();
  // Going through the empty value makes the second call a real change: with chart "A" current, the
  // value goes from "A" to empty and back to "A". The chart is read beforehand because this call
  // overwrites it.
  SetCurrentPlanId(QString());
  SetCurrentPlanId(plan);
  return true;
}
