/*
 * Edits the automatic posting switches for invoices and payments in a small dialog. The
 * constructor shows the values held by BilSection; okClick writes the choice both to that section,
 * for the running program, and to the settings store under "Buh". Cancelling writes nothing.
 */
#include "FormOrCfg.h"

#include "AmbSqlIniFile.h"
#include "BilCustomSection.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

TFormOrCfg::TFormOrCfg(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormOrCfg"));
  setWindowTitle(QStringLiteral("Настройка на проводки"));
  auto* top = new QVBoxLayout(this);
  EAutoProvBill = new QGroupBox(QStringLiteral(" Автогенерация проводок по счетам "), this);
  EAutoProvBill->setObjectName(QStringLiteral("EAutoProvBill"));
  auto* items = new QVBoxLayout(EAutoProvBill);
  FItems = new QButtonGroup(this);
  // The button ids follow the order of the texts, 0 to 2, and okClick relies on these numbers.
  int id = 0;
  for (const char* text : {"Нет", "По типу блока", "По типу документа"}) {
    auto* b = new QRadioButton(QString::fromUtf8(text), EAutoProvBill);
    b->setObjectName(QStringLiteral("EAutoProvBill%1").arg(id));
    FItems->addButton(b, id++);
    items->addWidget(b);
  }
  top->addWidget(EAutoProvBill);
  eAutoProvPay = new QCheckBox(QStringLiteral("Автогенерация проводок по платежам"), this);
  eAutoProvPay->setObjectName(QStringLiteral("eAutoProvPay"));
  top->addWidget(eAutoProvPay);
  auto* buttons = new QHBoxLayout;
  BtnOk = new QPushButton(QStringLiteral("С о х р а н и т ь"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnCancel = new QPushButton(QStringLiteral("В ы х о д"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addStretch();
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnCancel);
  top->addLayout(buttons);
  connect(BtnOk, &QPushButton::clicked, this, [this] { okClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  TBilCustomSection* s = BilSection();
  // Two flags fold into one choice: AutoProvBill off gives 0 whatever ProvByDocType says; on, it
  // gives 2 with ProvByDocType set and 1 without. A missing section also gives 0.
  SetItemIndex(!s || !s->AutoProvBill ? 0 : s->ProvByDocType ? 2 : 1);
  eAutoProvPay->setChecked(s && s->AutoProvPay);
}

// checkedId is -1 when no button is checked; that reads as 0, no automatic posting.
int TFormOrCfg::ItemIndex() const { return std::max(FItems->checkedId(), 0); }

// An index without a button leaves the selection unchanged.
void TFormOrCfg::SetItemIndex(int Index) {
  if (QAbstractButton* b = FItems->button(Index)) b->setChecked(true);
}

// Choice 1 stores AutoProvBill on and ProvByDocType off, choice 2 stores both on, choice 0 both
// off. The section and the store are each skipped when absent, and the dialog is accepted either
// way.
void TFormOrCfg::okClick() {
  const int item = ItemIndex();
  if (TBilCustomSection* s = BilSection()) {
    s->AutoProvBill = item != 0;
    s->AutoProvPay = eAutoProvPay->isChecked();
    s->ProvByDocType = item == 2;
  }
  if (TAmbSqlIniFile* store = SettingsStore()) {
    const QString buh = QStringLiteral("Buh");
    store->WriteInteger(buh, QStringLiteral("AutoProvBill"), item != 0 ? 1 : 0);
    store->WriteInteger(buh, QStringLiteral("AutoProvPay"), eAutoProvPay->isChecked() ? 1 : 0);
    store->WriteInteger(buh, QStringLiteral("ProvByDocType"), item == 2 ? 1 : 0);
  }
  accept();
}

// True means the user pressed the save button.
bool ShowAutoPostingSettings(QWidget* Parent) {
  TFormOrCfg form(Parent);
  return form.exec() == QDialog::Accepted;
}
