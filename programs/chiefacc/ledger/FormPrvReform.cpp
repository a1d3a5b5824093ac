/*
 * Collects the choices for a reformation in a modal dialog whose editors are bound by field name
 * to FRec, a record the dialog owns itself. Setup has to run before the dialog is shown: it fills
 * FRec and hands it to the base window. Date, Account and Template read the same record back after
 * the user accepts. CheckBeforeSave adds the closed-period test to the base checks, using the
 * budget that Setup stored.
 */
#include "FormPrvReform.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "DateEdit.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

// With no running section a temporary one answers, so the date is checked in either case.
bool DateOpen(int Budget, const QString& Caption, TDateTime Date) {
  if (TBuhSection* s = BuhSection()) return s->CheckDateOpen(Budget, Caption, Date);
  TBuhSection plain;
  return plain.CheckDateOpen(Budget, Caption, Date);
}

}  // namespace

TFormPrvReform::TFormPrvReform(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormPrvReform"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Формирование проводок");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("PrvReform"));
  // Setup, the getters and the editors find these fields by name, so a renamed field has to change
  // in all of them.
  FRec.DeclareFields(QStringList{QStringLiteral("DateReg DATETIME"), QStringLiteral("Acc VARCHAR(30)"), QStringLiteral("Oper INTEGER")});

  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  auto* lDate = new QLabel(QStringLiteral("Остаток на начало"), PMain);
  EDateReg = new TDateEdit(PMain);
  EDateReg->setObjectName(QStringLiteral("EDateReg"));
  EDateReg->SetFieldName(QStringLiteral("DateReg"));
  EDateReg->SetLabelControl(lDate);
  grid->addWidget(lDate, 0, 0);
  grid->addWidget(EDateReg, 0, 1);
  // Makes one row of label, code editor and name display. All three belong to PMain, so the
  // destructor frees them with it.
  const auto lookup = [&](const char* Name, const char* Field, const QString& Caption, int Row) {
    auto* label = new QLabel(Caption, PMain);
    auto* e = new TAmbFldRefLookup(PMain);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(110);
    auto* name = new TAmbLabel(PMain);
    name->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
    name->SetBevelInner(bvLowered);
    name->setMinimumWidth(220);
    e->SetDisplayControl(name);
    e->SetLabelControl(label);
    grid->addWidget(label, Row, 0);
    grid->addWidget(e, Row, 1);
    grid->addWidget(name, Row, 2);
    return e;
  };
  EAcc = lookup("EAcc", "Acc", QStringLiteral("По счету"), 1);
  EOper = lookup("EOper", "Oper", QStringLiteral("По шаблону"), 2);
  grid->setColumnStretch(2, 1);
  AddControl(PMain);
  resize(480, 10);
}

TFormPrvReform::~TFormPrvReform() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PMain;
  PMain = nullptr;
}

// An empty account and template 0 are stored as null rather than as values, so both fields start
// out blank.
void TFormPrvReform::Setup(int Budget, TDateTime Date, const QString& Account, int Template) {
  BudCode = Budget;
  FRec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(Date);
  if (Account.isEmpty()) FRec.FieldByName(QStringLiteral("Acc"))->Clear();
  else FRec.FieldByName(QStringLiteral("Acc"))->SetAsString(Account);
  if (Template == 0) FRec.FieldByName(QStringLiteral("Oper"))->Clear();
  else FRec.FieldByName(QStringLiteral("Oper"))->SetAsInteger(Template);
  // Filling the fields above is not an edit by the user, so the mark is taken off before the
  // window gets the record.
  FRec.SetModified(false);
  if (TPlanRefClass* plan = BuhPlanRef()) EAcc->SetupForRef(plan, EAcc->width(), nullptr, true, 4);
  if (THboRefClass* hbo = BuhHboRef()) EOper->SetupForRef(hbo, EOper->width(), nullptr, true, 4);
  SetModeAndRecord(actChange, &FRec);
}

TDateTime TFormPrvReform::Date() const { return FRec.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(); }
// Trimming turns an account of blanks into an empty text, which ReformBalances takes as no account
// filter.
QString TFormPrvReform::Account() const { return FRec.FieldByName(QStringLiteral("Acc"))->GetAsString().trimmed(); }
int TFormPrvReform::Template() const { return FRec.FieldByName(QStringLiteral("Oper"))->GetAsInteger(); }

// The account is left out here because it is optional.
void TFormPrvReform::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  EDateReg->Required = Active;
  EOper->Required = Active;
}

// The date is tested only once the base check has passed, and focus moves only to an editor that
// can take it.
bool TFormPrvReform::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (DateOpen(BudCode, QStringLiteral("Дата"), Date())) return true;
  if (EDateReg->isEnabled() && EDateReg->isVisible()) EDateReg->setFocus();
  return false;
}

void TFormPrvReform::GetModeName(QString& Text) { Text.clear(); }

void TFormPrvReform::GetOkCaption(QString& Text) { Text = QStringLiteral("Применить"); }
