/*
 * Builds a report filter window on the shared account filter, adding a breakdown box and a check
 * list of centres that is mirrored in a read-only text line. CouFilter has to be set before the
 * window is shown: FormShow ticks the list from it, and ValidateRecord writes the ticks back to
 * the same object once the base checks pass. In between, the list widget alone holds the choice,
 * so a failed validation leaves the filter as it was.
 */
#include "FormFltMBook.h"

#include "AmbFldRefLookup.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DateEdit.h"
#include "FldRec.h"
#include "FltFlags.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>

namespace {

// Yields a field declaration such as "CurGrp VARCHAR(n)", with n taken from AccPathSize() so that
// both account fields follow the chart's path length.
QString AccDecl(const char* Name) { return QLatin1String(Name) + QStringLiteral(" VARCHAR(") + QString::number(AccPathSize()) + QLatin1Char(')'); }

}  // namespace

TFormFltMBook::TFormFltMBook(QWidget* Parent)
    : TFormFltMBook(Parent, "FormFltMBook", {QStringLiteral("DateBeg DATETIME"), QStringLiteral("DateEnd DATETIME"), QStringLiteral("ByBranch INT")}) {}

// The two account fields come first, then the caller's ExtraFields. SetByBranch looks up a
// ByBranch field, so a derived window that uses it must declare one as well.
TFormFltMBook::TFormFltMBook(QWidget* Parent, const char* Name, const QStringList& ExtraFields)
    : TFormFltAccCustom(Parent, Name, QStringLiteral("Фильтр"), QStringList{AccDecl("CurBaseAcc"), AccDecl("CurGrp")} + ExtraFields, false) {
  AddAccountGroupRows(1, 2);

  AddSrcFinBoxes(3);
  EByBranch = AddCheck("EByBranch", QStringLiteral("Расшифровывать по ЦОУ"));
  PlaceAt(EByBranch, 4);

  auto* lReg = new QLabel(QStringLiteral("ЦОУ"), PMain);
  ERegEdit = new QLineEdit(PMain);
  ERegEdit->setObjectName(QStringLiteral("ERegEdit"));
  ERegEdit->setReadOnly(true);
  ERegList = new QListWidget(PMain);
  ERegList->setObjectName(QStringLiteral("ERegList"));
  ERegList->setMaximumHeight(110);
  ERegList->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* menu = new QMenu(ERegList);
  QAction* n1 = menu->addAction(QStringLiteral("Включить все"));
  n1->setObjectName(QStringLiteral("N1"));
  QAction* n2 = menu->addAction(QStringLiteral("Выключить все"));
  n2->setObjectName(QStringLiteral("N2"));
  connect(n1, &QAction::triggered, this, [this] { N1Click(); });
  connect(n2, &QAction::triggered, this, [this] { N2Click(); });
  connect(ERegList, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& At) { menu->popup(ERegList->mapToGlobal(At)); });
  connect(ERegList, &QListWidget::itemChanged, this, [this] { UpdateRegText(); });
  Grid->addWidget(lReg, 5, 0);
  Grid->addWidget(ERegEdit, 5, 1, 1, 2);
  Grid->addWidget(ERegList, 6, 1, 1, 2);
  // Only the head centre reports on other centres.
  const bool head = OwnCouNo() == HeadCouNo();
  ERegEdit->setEnabled(head);
  ERegList->setEnabled(head);
  resize(480, 10);
}

// Writes both the record field and the box, because ByBranch() reads only the box: a Value of 5
// puts 5 in the field but is read back as 1.
void TFormFltMBook::SetByBranch(int Value) {
  Field("ByBranch")->SetAsInteger(Value);
  EByBranch->setChecked(Value != 0);
}
int TFormFltMBook::ByBranch() const { return EByBranch->isChecked() ? 1 : 0; }

void TFormFltMBook::FormShow() {
  TFormFltAccCustom::FormShow();
  // Filling the list would fire itemChanged item by item; with the signal blocked the text is
  // built once, by the explicit call below.
  const QSignalBlocker block(ERegList);
  CouChecksFromBits(ERegList, CouFilter);
  UpdateRegText();
}

bool TFormFltMBook::ValidateRecord() {
  if (!TFormFltAccCustom::ValidateRecord()) return false;
  if (CouFilter) CouChecksToBits(ERegList, CouFilter);
  return true;
}

// Signals stay on here, so the text line follows through itemChanged as the items change state.
void TFormFltMBook::N1Click() {
  for (int i = 0; i < ERegList->count(); ++i) ERegList->item(i)->setCheckState(Qt::Checked);
}

void TFormFltMBook::N2Click() {
  for (int i = 0; i < ERegList->count(); ++i) ERegList->item(i)->setCheckState(Qt::Unchecked);
}

void TFormFltMBook::UpdateRegText() { ERegEdit->setText(CouChecksText(ERegList)); }
