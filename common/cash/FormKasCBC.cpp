/*
 * Edits one line of an order: its sum, CBC, COSGU and RegCode. Where the table KassCBCOper exists,
 * a combo box offers ready operations, and choosing one copies its CBC and COSGU into the record.
 * The constructor checks for the table once; each binding of a record then refills the combo and
 * preselects the operation that matches the line. The combo is not bound to a field, so the choice
 * itself is not kept, only the two codes it sets.
 */
#include "FormKasCBC.h"

#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BuhCombos.h"
#include "BuhRefs.h"
#include "CashRefs.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "KasSection.h"
#include "QueryUtils.h"
#include "RspFormControls.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "NewWidget.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

QLabel* Label(QWidget* Parent, const char* Name, const QString& Text) {
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(QLatin1String(Name));
  return l;
}

// Null without a workstation, without the section, or when the section is of another type; callers
// must check.
TKasSection* SectionOrNull() {
  TVirtualArm* arm = CurrentVirtualArm();
  return arm ? dynamic_cast<TKasSection*>(arm->FindSection(QStringLiteral("KASSA"))) : nullptr;
}

}  // namespace

// The section's own answer comes first; the table is looked up in the current database only when
// there is no such section.
bool TFormKasCBC::OperationsExist() {
  if (TKasSection* s = SectionOrNull()) return s->HasKassCBCOper();
  return TableExists(QStringLiteral("KassCBCOper"), CurrentDatabaseName());
}

TFormKasCBC::TFormKasCBC(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormKasCBC"));
  DesignCaption = QStringLiteral("КБК");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(PMain);
  ESumAll = NewFieldEditor<TFldEdit>(PMain, "ESumAll", "SumAll");
  ESumAll->setFixedWidth(120);
  LOper = Label(PMain, "LOper", QStringLiteral("Операции по КБК"));
  EOper = new QComboBox(PMain);
  EOper->setObjectName(QStringLiteral("EOper"));
  LCBC = Label(PMain, "LCBC", QStringLiteral("КБК"));
  const TCbcRow cbc = NewCbcRow(PMain, 20);
  ECBC = cbc.ECBC;
  BtnCBC = cbc.BtnCBC;
  ECOSGU = NewFldRefLookup(PMain, QStringLiteral("ECOSGU"), QStringLiteral("COSGU"), 60);
  ERegCode = new TAmbFldLookup(PMain);
  ERegCode->setObjectName(QStringLiteral("ERegCode"));
  ERegCode->SetFieldName(QStringLiteral("RegCode"));
  ERegCode->setFixedWidth(160);
  g->addWidget(Label(PMain, "LSumAll", QStringLiteral("Сумма")), 0, 0);
  g->addWidget(ESumAll, 0, 1, Qt::AlignLeft);
  g->addWidget(LOper, 1, 0);
  g->addWidget(EOper, 1, 1, 1, 2);
  g->addWidget(LCBC, 2, 0);
  g->addWidget(cbc.Row, 2, 1, 1, 2);
  g->addWidget(Label(PMain, "LCOSGU", QStringLiteral("КОСГУ")), 3, 0);
  g->addWidget(ECOSGU, 3, 1);
  g->addWidget(ECOSGU->DisplayControl(), 3, 2);
  g->addWidget(Label(PMain, "LRegCode", QStringLiteral("ЦОУ")), 4, 0);
  g->addWidget(ERegCode, 4, 1, Qt::AlignLeft);
  g->setColumnStretch(2, 1);
  AddControl(PMain, 1);
  ECOSGU->SetupForRef(BuhCosguRef(), ECOSGU->width(), nullptr, true, 4);
  // Without the table the row takes no place: the grid closes up over hidden widgets.
  FHasOper = OperationsExist();
  LOper->setVisible(FHasOper);
  EOper->setVisible(FHasOper);
  // The activated signal comes only from a user's choice. Setting the index in BindControls
  // therefore does not call OperChosen, and opening a line does not mark it as modified.
  connect(EOper, qOverload<int>(&QComboBox::activated), this, [this](int Index) { OperChosen(Index); });
  connect(BtnCBC, &QPushButton::clicked, this, [this] { CbcButtonClick(); });
  resize(460, 10);
}

// The first entry is blank and carries no data, which is how OperChosen recognizes it. Every other
// entry carries three strings in a fixed order: Id, CBC, COSGU. Its text is the shifr and the name
// with a space between; the outer trim removes that space when one of them is empty. The budget
// condition is the one reference 308 applies, so both offer the same operations.
void TFormKasCBC::FillOperations() {
  EOper->clear();
  EOper->addItem(QString(), QVariant());
  if (!FHasOper) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  QString where;
  if (const int bud = CBCOperBudget(); bud != 0) where = QStringLiteral(" WHERE COALESCE(BudCode,0) IN (0,") + SqlIntLiteral(bud) + QLatin1Char(')');
  RunQueryLines(&q, true, {QStringLiteral("SELECT Id, COALESCE(shifr,''), COALESCE(Name,''), COALESCE(CBC,''), COALESCE(COSGU,'') FROM KassCBCOper") +
                               where + QStringLiteral(" ORDER BY shifr, Id")});
  for (q.First(); !q.Eof(); q.Next()) {
    const QString text = (q.Fields(1)->AsString().trimmed() + QLatin1Char(' ') + q.Fields(2)->AsString().trimmed()).trimmed();
    EOper->addItem(text, QStringList{q.Fields(0)->AsString(), q.Fields(3)->AsString(), q.Fields(4)->AsString()});
  }
  q.Close();
}

void TFormKasCBC::BindControls() {
  TChildFormAvto::BindControls();
  const TFldRec* reg = Record ? Record->FindField(QStringLiteral("RegCode")) : nullptr;
  // A record without RegCode, or no record at all, passes 0 as the current value.
  FillCouDropDown(ERegCode, reg ? reg->GetAsInteger() : 0, 1, false, false, true);
  FillOperations();
  // A new line keeps the blank entry, since it has no codes to match yet.
  if (!FHasOper || Mode == actAdd || !Record) return;
  // The first operation whose CBC and COSGU are the line's.
  const QString cbc = Record->FieldByName(QStringLiteral("CBC"))->GetAsString();
  const QString cosgu = Record->FieldByName(QStringLiteral("COSGU"))->GetAsString();
  // This search ignores the current budget. If the operation it finds belongs to another budget,
  // the combo does not hold its Id and the blank entry stays selected.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT Id FROM KassCBCOper WHERE CBC=") + SqlStrLiteral(cbc) + QStringLiteral(" AND COSGU=") +
                           SqlStrLiteral(cosgu) + QStringLiteral(" ORDER BY Id LIMIT 1")});
  const QString id = q.IsEmpty() ? QString() : q.Fields(0)->AsString();
  q.Close();
  int index = 0;
  // The search starts at 1 to pass over the blank entry, and an empty id ends it at once, leaving
  // index 0.
  for (int i = 1; i < EOper->count() && !id.isEmpty(); ++i)
    if (EOper->itemData(i).toStringList().value(0) == id) index = i;
  EOper->setCurrentIndex(index);
}

// In the editing modes RegCode can be changed only when the own and the head numbers are equal. In
// other modes the state set by the inherited method stands.
void TFormKasCBC::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  if (ModeIn(Mode, {actAdd, actChange, actCopy})) SetControlEnabled(ERegCode, OwnCouNo() == HeadCouNo());
}

// Choosing the blank entry leaves the record as it is: its data has fewer than three items. The
// codes are written straight to the record, so both editors must be told to show the new values,
// and the form is marked as modified explicitly.
void TFormKasCBC::OperChosen(int Index) {
  const QStringList data = EOper->itemData(Index).toStringList();
  if (data.size() < 3 || !Record) return;
  Record->FieldByName(QStringLiteral("CBC"))->SetAsString(data[1]);
  Record->FieldByName(QStringLiteral("COSGU"))->SetAsString(data[2]);
  ECBC->ShowFieldValue();
  ECOSGU->ShowFieldValue();
  SetModified(true);
}

void TFormKasCBC::CbcButtonClick() {
  // A selection that returns false does not mark the line as modified.
  if (SelectCbcForEdit(ECBC, false)) SetModified(true);
}
