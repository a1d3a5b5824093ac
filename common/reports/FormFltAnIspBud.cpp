/*
 * Builds the filter dialog of the budget analysis in code and carries its values in and out. The
 * caller fills the editors through SetValues, shows the dialog and reads the choice back through
 * the getters, which look straight at the widgets. The apply button closes it only when the date
 * range passes the check. Sources and centre states are held as button lists in which the position
 * stands for the value.
 */
#include "FormFltAnIspBud.h"

#include "CouSection.h"
#include "DateEdit.h"
#include "InputValidation.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

// Beg and End are set for the caller, and the widgets belong to Dialog. The row takes grid columns
// 0 to 3, which is why the full-width rows below span four columns.
void AddAnIspBudPeriod(QDialog* Dialog, QGridLayout* G, const QString& Caption, TDateEdit*& Beg, TDateEdit*& End) {
  Beg = new TDateEdit(Dialog);
  Beg->setObjectName(QStringLiteral("EDateBeg"));
  End = new TDateEdit(Dialog);
  End->setObjectName(QStringLiteral("EDateEnd"));
  G->addWidget(new QLabel(Caption, Dialog), 0, 0);
  G->addWidget(Beg, 0, 1);
  G->addWidget(new QLabel(QStringLiteral("по"), Dialog), 0, 2);
  G->addWidget(End, 0, 3);
}

TFormFltAnIspBud::TFormFltAnIspBud(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormFltAnIspBud"));
  setWindowTitle(QStringLiteral("Фильтр \"Анализ использования бюджета\""));
  auto* g = new QGridLayout(this);
  AddAnIspBudPeriod(this, g, QStringLiteral("Период с"), EDateBeg, EDateEnd);
  const char* sources[] = {"Бюджет", "ПД (Предпринимательская деятельность)", "ЦС и БП (Целевые средства и безвозмездные поступления)"};
  int row = 1;
  // The source's number is its position plus one; SetValues and SrcFinSet rely on this order.
  for (int i = 0; i < 3; ++i) {
    auto* c = new QCheckBox(QString::fromUtf8(sources[i]), this);
    c->setObjectName(QStringLiteral("ESrcFin") + QString::number(i + 1));
    ESrcFin << c;
    g->addWidget(c, row++, 0, 1, 4);
  }
  EReg = new QSpinBox(this);
  EReg->setObjectName(QStringLiteral("EReg"));
  EReg->setRange(0, 32767);
  // Another workstation sees the centre it was given but cannot change it; Reg still returns the
  // value of the disabled editor.
  EReg->setEnabled(OwnCouNo() == HeadCouNo());
  g->addWidget(new QLabel(QStringLiteral("ЦОУ"), this), row, 0);
  g->addWidget(EReg, row++, 1);
  EByBranch = new QCheckBox(QStringLiteral("Расшифровывать по ЦОУ"), this);
  EByBranch->setObjectName(QStringLiteral("EByBranch"));
  g->addWidget(EByBranch, row++, 0, 1, 4);
  auto* box = new QGroupBox(QStringLiteral("Состояние ЦОУ"), this);
  box->setObjectName(QStringLiteral("RGClose"));
  auto* bl = new QHBoxLayout(box);
  // The order is the value of IsClose: 0 not closed, 1 closed, 2 all. Sharing the parent box makes
  // the radio buttons exclude one another.
  for (const char* t : {"Не закрытые", "Закрытые", "Все"}) {
    auto* r = new QRadioButton(QString::fromUtf8(t), box);
    RGClose << r;
    bl->addWidget(r);
  }
  g->addWidget(box, row++, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("Применить"), this);
  ok->setObjectName(QStringLiteral("BtnOk"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  cancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  g->addLayout(buttons, row, 0, 1, 4);
  connect(ok, &QPushButton::clicked, this, [this] {
    if (CheckBeforeSave()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Sources {1, 3} tick the first and third boxes. Close is clamped to the three buttons, so -1
// selects the first and 5 the last, and the spin box likewise keeps RegNo within 0 to 32767.
void TFormFltAnIspBud::SetValues(TDateTime Beg, TDateTime End, const QList<int>& SrcFin, int RegNo, bool Branch, int Close) {
  EDateBeg->SetDate(Beg);
  EDateEnd->SetDate(End);
  for (int i = 0; i < 3; ++i) ESrcFin[i]->setChecked(SrcFin.contains(i + 1));
  EReg->setValue(RegNo);
  EByBranch->setChecked(Branch);
  RGClose[qBound(0, Close, 2)]->setChecked(true);
}

TDateTime TFormFltAnIspBud::DateBeg() const { return EDateBeg->Date(); }
TDateTime TFormFltAnIspBud::DateEnd() const { return EDateEnd->Date(); }

QList<int> TFormFltAnIspBud::SrcFinSet() const {
  QList<int> set;
  for (int i = 0; i < 3; ++i)
    if (ESrcFin[i]->isChecked()) set << i + 1;
  return set;
}

int TFormFltAnIspBud::Reg() const { return EReg->value(); }
bool TFormFltAnIspBud::ByBranch() const { return EByBranch->isChecked(); }

// With no button selected, as before SetValues, the answer is 0, the same as for centres not
// closed.
int TFormFltAnIspBud::IsClose() const {
  for (int i = 0; i < RGClose.size(); ++i)
    if (RGClose[i]->isChecked()) return i;
  return 0;
}

bool TFormFltAnIspBud::CheckBeforeSave() { return CheckDateRange(EDateBeg, EDateEnd); }
