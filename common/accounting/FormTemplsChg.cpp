/*
 * Lets the user tick the template fields to change and enter their new values, then turns the
 * ticked ones into SQL assignments. BindControls keeps the record and sets the source boxes from
 * it, CheckBeforeSave refuses an empty choice and packs those boxes back into SrcFin, and SetList
 * reads the record afterwards. SetList therefore gives the new SrcFin only after a successful
 * check. UpdateTemplatesSql is separate from the window and applies such a list to a set of
 * template codes.
 */
#include "FormTemplsChg.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "NewWidget.h"
#include "Prompter.h"
#include "SqlUtils.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <memory>

namespace {

QCheckBox* MakeCheck(const char* Name, const QString& Caption, QWidget* Parent) {
  auto* c = new QCheckBox(Caption, Parent);
  c->setObjectName(QLatin1String(Name));
  return c;
}

}  // namespace

TFormTemplsChg::TFormTemplsChg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormTemplsChg"));
  DesignCaption = QStringLiteral("Шаблон операций");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  NoModeCheck = true;
  auto* main = NewNamed<QWidget>(this, QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  LAcc = MakeCheck("LAcc", QStringLiteral("Базовый счет"), main);
  EAcc = NewFldRefLookup(main, "EAcc", "BaseAcc", 120);
  LShifr = MakeCheck("LShifr", QStringLiteral("Шифр"), main);
  EShifr = new TFldComboBox(main);
  EShifr->setObjectName(QStringLiteral("EShifr"));
  EShifr->SetFieldName(QStringLiteral("shifr"));
  EShifr->SetStyle(csDropDown);
  LName = MakeCheck("LName", QStringLiteral("Название"), main);
  EName = new TFldEdit(main);
  EName->setObjectName(QStringLiteral("EName"));
  EName->SetFieldName(QStringLiteral("name"));
  LSrcFin = MakeCheck("LSrcFin", QStringLiteral("Источник финансирования"), main);
  PSrcFin = NewNamed<QWidget>(main, QStringLiteral("PSrcFin"));
  auto* s = new QHBoxLayout(PSrcFin);
  s->setContentsMargins(0, 0, 0, 0);
  ESrcFinBud = MakeCheck("ESrcFinBud", SrcFinName(1), PSrcFin);
  ESrcFinPD = MakeCheck("ESrcFinPD", SrcFinName(2), PSrcFin);
  ESrcFinCS = MakeCheck("ESrcFinCS", SrcFinName(3), PSrcFin);
  for (QCheckBox* c : {ESrcFinBud, ESrcFinPD, ESrcFinCS}) s->addWidget(c);
  s->addStretch(1);
  LBudCode = MakeCheck("LBudCode", QStringLiteral("Бюджет"), main);
  PBudCode = NewNamed<QWidget>(main, QStringLiteral("PBudCode"));
  auto* b = new QHBoxLayout(PBudCode);
  b->setContentsMargins(0, 0, 0, 0);
  EBudCode = NewFldRefLookup(PBudCode, "EBudCode", "BudCode", 80);
  b->addWidget(EBudCode);
  b->addWidget(EBudCode->DisplayControl(), 1);
  LPlace = MakeCheck("LPlace", QStringLiteral("Раб.место"), main);
  EPlace = new TFldEdit(main);
  EPlace->setObjectName(QStringLiteral("EPlace"));
  EPlace->SetFieldName(QStringLiteral("Place"));
  g->addWidget(LAcc, 0, 0);
  g->addWidget(EAcc, 0, 1);
  g->addWidget(EAcc->DisplayControl(), 0, 2);
  g->addWidget(LShifr, 1, 0);
  g->addWidget(EShifr, 1, 1);
  g->addWidget(LName, 2, 0);
  g->addWidget(EName, 2, 1, 1, 2);
  g->addWidget(LSrcFin, 3, 0);
  g->addWidget(PSrcFin, 3, 1, 1, 2);
  g->addWidget(LBudCode, 4, 0);
  g->addWidget(PBudCode, 4, 1, 1, 2);
  g->addWidget(LPlace, 5, 0);
  g->addWidget(EPlace, 5, 1);
  g->setColumnStretch(2, 1);
  AddControl(main, 1);

  EAcc->SetupForRef(BuhPlanRef(), EAcc->width(), nullptr, true, 4);
  EAcc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EAccUpdateRecord(); };
  EBudCode->SetupForRef(BudgetRef(), EBudCode->width(), nullptr, true, 4);
  EBudCode->SetByShifr(true);
  THboRefClass* hbo = BuhHboRef();
  // Both flags are read once, here. They decide what is visible, and through Offered they also
  // keep a hidden box out of the check and out of SetList.
  FHasSrcFin = hbo && hbo->HasSrcFin();
  FUsesBudget = hbo && hbo->UsesBudget();
  LSrcFin->setVisible(FHasSrcFin);
  PSrcFin->setVisible(FHasSrcFin);
  LBudCode->setVisible(FUsesBudget);
  PBudCode->setVisible(FUsesBudget);
  QComboBox codes;
  if (hbo) FillTemplateShifrCombo(&codes, nullptr);
  QStringList lines;
  // Each choice has the form "shown text;stored value". Both halves are the same code, so the text
  // picked is also what the field receives.
  for (int i = 0; i < codes.count(); ++i) lines << codes.itemText(i) + QLatin1Char(';') + codes.itemText(i);
  EShifr->SetChoiceList(lines);
  resize(560, 10);
}

// Boxes other than these two are offered whatever the section supports.
bool TFormTemplsChg::Offered(QCheckBox* Box) const {
  if (Box == LSrcFin) return FHasSrcFin;
  if (Box == LBudCode) return FUsesBudget;
  return true;
}

void TFormTemplsChg::BindControls() {
  TChildFormAvto::BindControls();
  // SetList works on this pointer, so the bound record must still exist when the caller asks for
  // the list.
  FRec = Record;
  const TFldRec* f = Record ? Record->FindField(QStringLiteral("SrcFin")) : nullptr;
  // SrcFin is a bit mask, one bit for each box: 5 ticks ESrcFinBud (1) and ESrcFinCS (4) and
  // leaves ESrcFinPD (2) clear. A missing field counts as 0.
  const int src = f ? f->GetAsInteger() : 0;
  ESrcFinBud->setChecked(src & 1);
  ESrcFinPD->setChecked(src & 2);
  ESrcFinCS->setChecked(src & 4);
}

// While checking is active, a ticked account, name or code must be filled in; when it is off
// nothing is mandatory. The source, budget and workplace fields are not made mandatory here, so
// they may be ticked and left empty.
void TFormTemplsChg::SetChecking(bool Active) {
  EAcc->Required = Active && LAcc->isChecked();
  EName->Required = Active && LName->isChecked();
  EShifr->Required = Active && LShifr->isChecked();
}

bool TFormTemplsChg::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  bool any = false;
  // At least one box that is both offered and ticked is needed, as otherwise there would be
  // nothing to assign.
  for (QCheckBox* c : {LAcc, LShifr, LName, LSrcFin, LBudCode, LPlace}) any = any || (Offered(c) && c->isChecked());
  if (!any) {
    ShowMessage(QStringLiteral("Нет отмеченных"));
    return false;
  }
  // The source boxes are not bound to a field, so their state is written to the record here: the
  // first and second ticked give 1 + 2 = 3. With LSrcFin unticked the record keeps its old value,
  // which SetList then leaves out.
  if (FHasSrcFin && LSrcFin->isChecked())
    if (TFldRec* f = Record ? Record->FindField(QStringLiteral("SrcFin")) : nullptr)
      f->SetAsInteger((ESrcFinBud->isChecked() ? 1 : 0) + (ESrcFinPD->isChecked() ? 2 : 0) + (ESrcFinCS->isChecked() ? 4 : 0));
  return true;
}

void TFormTemplsChg::EAccUpdateRecord() {
  const TFldRec* acc = Record ? Record->FindField(QStringLiteral("BaseAcc")) : nullptr;
  if (!acc || acc->GetAsString().trimmed().isEmpty()) return;
  const QString name = AccountNameOf(acc->GetAsString().trimmed());
  if (name.isEmpty()) return;
  // The name field changes even if LName is not ticked, but it reaches SetList only when that box
  // is ticked as well.
  if (TFldRec* f = Record->FindField(QStringLiteral("name"))) f->SetAsString(name);
  EName->ShowFieldValue();
}

QStringList TFormTemplsChg::SetList() const {
  QStringList list;
  auto add = [&](QCheckBox* Box, const char* Field) {
    if (!Offered(Box) || !Box->isChecked() || !FRec) return;
    // SqlLiteral supplies the value ready for SQL, so the items can be joined with commas into a
    // SET clause.
    if (const TFldRec* f = FRec->FindField(QLatin1String(Field))) list << QLatin1String(Field) + QLatin1Char('=') + f->SqlLiteral();
  };
  add(LAcc, "BaseAcc");
  add(LSrcFin, "SrcFin");
  add(LBudCode, "BudCode");
  add(LShifr, "Shifr");
  add(LName, "Name");
  add(LPlace, "Place");
  return list;
}

void UpdateTemplatesSql(TAmbQuery* Query, const QString& Table, const QStringList& SetList, const QList<int>& Keys) {
  // An empty list would give an UPDATE with nothing after SET, so the call ends before the query
  // is touched.
  if (SetList.isEmpty()) return;
  Query->SQL().Clear();
  // For the keys 7 and 9 and one assignment this makes two statements, ending in WHERE Code=7; and
  // WHERE Code=9;. Every template gets the same values.
  for (int key : Keys)
    AppendSqlBatch(Query, QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ") + SetList.join(QLatin1Char(',')) +
                              QStringLiteral(" WHERE Code=") + SqlIntLiteral(key) + QLatin1Char(';'));
  // Runs the statements still held in the query after the loop. With no keys the text is empty and
  // nothing is run.
  if (!Query->SQL().IsEmpty()) {
    RunQuery(Query, false);
    Query->SQL().Clear();
  }
}
