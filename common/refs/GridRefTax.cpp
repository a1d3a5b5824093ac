/*
 * Shows the tax list with its rule and argument and edits them in a window that refuses an
 * argument the rule can't take. CheckArgument is the single test, run both when the argument edit
 * loses focus and again when the record is validated, so a bad value is reported early and still
 * can't be saved.
 */
#include "GridRefTax.h"

#include "DataSet.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "Prompter.h"
#include "Tax.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

TGridRefTax::TGridRefTax(QWidget* Parent) : TGridSpr(Parent) {}

void TGridRefTax::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  // The rule and its argument come third and fourth, after the visible code and name.
  QStringList extra;
  AddRefColumn(extra, QStringLiteral("Operation"), 2, true, QStringLiteral("Ф"));
  AddRefColumn(extra, QStringLiteral("Argument"), 10, true, QStringLiteral("Аргумент"));
  // Skips past the first two visible columns; lines ending in ";v" are passed over without being
  // counted. With one hidden line first, the rule lands at place 3 and the argument at 4.
  int at = 0, visible = 0;
  while (at < List.size() && visible < 2) {
    if (!List.at(at).endsWith(QLatin1String(";v"))) ++visible;
    ++at;
  }
  for (const QString& line : extra) List.insert(at++, line);
}

QString TGridRefTax::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  AddSelectField(list, QStringLiteral("Operation"));
  AddSelectField(list, QStringLiteral("Argument"));
  return list;
}

// The format has three sections split by semicolons, and the last one, used for zero, holds just a
// space. The optional ### digits show 1.5 without trailing zeros.
void TGridRefTax::SetupFields(TDataSet* DataSet) {
  TGridSpr::SetupFields(DataSet);
  // A zero argument shows nothing.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("Argument")) : nullptr)
    f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
}

TFormTax::TFormTax(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Налог");
  auto* line = new QWidget(PMain);
  line->setObjectName(QStringLiteral("pFormula"));
  auto* grid = FormulaGrid = new QGridLayout(line);
  grid->setContentsMargins(0, 0, 0, 0);
  LOperation = new QLabel(QStringLiteral("Формула(*,/,%,=)"), line);
  LOperation->setObjectName(QStringLiteral("LOperation"));
  EOperation = new TFldComboBox(line);
  EOperation->setObjectName(QStringLiteral("EOperation"));
  EOperation->SetFieldName(QStringLiteral("Operation"));
  // The first choice is a blank, for a tax with no rule.
  EOperation->SetChoiceList({QStringLiteral(" "), QStringLiteral("*"), QStringLiteral("/"), QStringLiteral("%"),
                             QStringLiteral("=")});
  LArgument = new QLabel(QStringLiteral("Аргумент"), line);
  LArgument->setObjectName(QStringLiteral("LArgument"));
  EArgument = new TFldEdit(line);
  EArgument->setObjectName(QStringLiteral("EArgument"));
  EArgument->SetFieldName(QStringLiteral("Argument"));
  EArgument->SetLabelControl(LArgument);
  grid->addWidget(LOperation, 0, 0);
  grid->addWidget(EOperation, 1, 0);
  grid->addWidget(LArgument, 0, 1);
  grid->addWidget(EArgument, 1, 1);
  // The empty third column takes the spare width, which keeps both editors together on the left.
  grid->setColumnStretch(2, 1);
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(line);
  EArgument->installEventFilter(this);
}

// True also when the record or either field is missing, as there is nothing to test then. A NULL
// argument counts as 0, so "/" with an empty argument gives the message just as "/" with 0 does.
bool TFormTax::CheckArgument() {
  TFldsRec* rec = GetRecord();
  const TFldRec* op = rec ? rec->FindField(QStringLiteral("Operation")) : nullptr;
  const TFldRec* arg = rec ? rec->FindField(QStringLiteral("Argument")) : nullptr;
  if (!op || !arg || TaxArgumentValid(op->GetAsString(), arg->IsNull() ? 0.0 : arg->GetAsFloat())) return true;
  ShowMessage(QStringLiteral("Деление на 0"));
  // Focus goes back only to an edit that can take it.
  if (EArgument->isVisible() && EArgument->isEnabled()) EArgument->setFocus();
  return false;
}

// The base checks come first, and a window opened just for viewing is not held up by the argument.
bool TFormTax::ValidateRecord() {
  if (!TFormRef::ValidateRecord()) return false;
  return !IsEditMode(Mode) || CheckArgument();
}

// The check waits for the next turn of the event loop, and having the window as the timer's
// context drops it if the window is destroyed meanwhile.
bool TFormTax::eventFilter(QObject* Watched, QEvent* Event) {
  // After the argument edit wrote its value on leaving.
  if (Watched == EArgument && Event->type() == QEvent::FocusOut && IsEditMode(Mode) && isVisible())
    QTimer::singleShot(0, this, [this] {
      // A value that could not be posted is not checked, since the record would still hold the old
      // one.
      if (EArgument->PostToField()) CheckArgument();
    });
  return TFormRef::eventFilter(Watched, Event);
}
