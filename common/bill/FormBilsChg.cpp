/*
 * Lays out a window of tick boxes, each beside the field holding a new value, and builds the
 * UPDATE that puts such values into many invoices at once. The ticks drive everything: they give
 * the column list, decide which fields must be filled, and stop the save when none is set.
 */
#include "FormBilsChg.h"

#include "AmbFldRefLookup.h"
#include "BilFormControls.h"
#include "BillKinds.h"
#include "Budget.h"
#include "FldComboBox.h"
#include "MonthYearEdit.h"
#include "Prompter.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kPlaceRef = 9;

QCheckBox* Box(const QString& Caption, const char* Name, QWidget* Parent) {
  auto* b = new QCheckBox(Caption, Parent);
  b->setObjectName(QLatin1String(Name));
  return b;
}

// The label takes its object name from the field, as ECodeType gives ECodeTypeName, so the field
// must be named and parented before this call.
QLabel* NameOf(TAmbFldRefLookup* Edit, int Width) {
  auto* l = new QLabel(Edit->parentWidget());
  l->setObjectName(Edit->objectName() + QStringLiteral("Name"));
  l->setFrameShape(QFrame::StyledPanel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(220);
  Edit->setFixedWidth(Width);
  Edit->SetDisplayControl(l);
  return l;
}

}  // namespace

TFormBilsChg::TFormBilsChg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBilsChg"));
  DesignCaption = QStringLiteral("Изменение счетов-фактур");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  FitToButtons = true;

  QGridLayout* g = NewBilTopGrid(this);
  QWidget* top = g->parentWidget();
  CbPeriod = Box(QStringLiteral("Отчетный период"), "CbPeriod", top);
  EMY = new TMonthYearEdit(top);
  EMY->setObjectName(QStringLiteral("EMY"));
  EMY->SetFldMonthName(QStringLiteral("PMonth"));
  EMY->SetFldYearName(QStringLiteral("PYear"));
  EMY->setFixedWidth(190);
  CbSrcFin = Box(QStringLiteral("Ист.финансирования"), "CbSrcFin", top);
  ESrcFin = NewBilSrcFin(top);
  QStringList srcFin;
  FillSrcFinList(srcFin);
  ESrcFin->SetChoiceList(srcFin);
  CbCodeType = Box(QStringLiteral("Тип"), "CbCodeType", top);
  ECodeType = NewBilRef(top, "ECodeType", "CodeType", kBillKindRef);
  CbPlace = Box(QStringLiteral("Рабочее место"), "CbPlace", top);
  EPlace = NewBilRef(top, "EPlace", "Place", kPlaceRef);
  g->addWidget(CbPeriod, 0, 0);
  g->addWidget(EMY, 0, 1);
  g->addWidget(CbSrcFin, 1, 0);
  g->addWidget(ESrcFin, 1, 1);
  g->addWidget(CbCodeType, 2, 0);
  g->addWidget(BilControlRow(top, {ECodeType, NameOf(ECodeType, BtnOk->sizeHint().width())}), 2, 1);
  g->addWidget(CbPlace, 3, 0);
  g->addWidget(BilControlRow(top, {EPlace, NameOf(EPlace, BtnOk->sizeHint().width())}), 3, 1);
  g->setColumnStretch(1, 1);
  AddControl(top, 1);
}

QStringList TFormBilsChg::TickedColumns() const {
  QStringList columns;
  // One tick yields two columns, since month and year are separate fields of EMY; the names must
  // match those given to it in the constructor.
  if (CbPeriod->isChecked()) columns << QStringLiteral("PMonth") << QStringLiteral("PYear");
  if (CbSrcFin->isChecked()) columns << QStringLiteral("SrcFin");
  if (CbCodeType->isChecked()) columns << QStringLiteral("CodeType");
  if (CbPlace->isChecked()) columns << QStringLiteral("Place");
  return columns;
}

// A field is required only while checking is active and its box is ticked, so unticked ones may
// stay empty; passing false lifts the requirement from all four.
void TFormBilsChg::SetChecking(bool Active) {
  EMY->Required = Active && CbPeriod->isChecked();
  ESrcFin->Required = Active && CbSrcFin->isChecked();
  ECodeType->Required = Active && CbCodeType->isChecked();
  EPlace->Required = Active && CbPlace->isChecked();
}

bool TFormBilsChg::CheckBeforeSave() {
  if (TickedColumns().isEmpty()) {
    ShowMessage(QStringLiteral("Нет отмеченных"));
    return false;
  }
  return TChildFormAvto::CheckBeforeSave();
}

// Columns PMonth, PYear with keys 5, 8 give "UPDATE bill SET PMonth=:PMonth,PYear=:PYear WHERE
// KeyBill IN (5,8)". The values stay named parameters for the caller to bind, one per column and
// under its name.
QString BillsChangeSql(const QStringList& Columns, const QList<int>& Keys) {
  // Either list being empty would leave a broken SET or IN clause, so a null string comes back and
  // the caller has to test for it.
  if (Columns.isEmpty() || Keys.isEmpty()) return QString();
  QStringList set, keys;
  for (const QString& c : Columns) set << c + QStringLiteral("=:") + c;
  for (int k : Keys) keys << QString::number(k);
  return QStringLiteral("UPDATE bill SET ") + set.join(QLatin1Char(',')) + QStringLiteral(" WHERE KeyBill IN (") + keys.join(QLatin1Char(',')) +
         QLatin1Char(')');
}
