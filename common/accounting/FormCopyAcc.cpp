#include "FormCopyAcc.h"

#include "AmbQuery.h"
#include "BuhAccTransfer.h"
#include "BuhSection.h"
#include "Prompter.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

TFormCopyAcc::TFormCopyAcc(const QString& Path, QWidget* Parent) : TFormAccPair(Parent) {
  setObjectName(QStringLiteral("FormCopyAcc"));
  setWindowTitle(QStringLiteral("Копирование субсчетов"));
  ESrc = new QLineEdit(Path, this);
  ESrc->setObjectName(QStringLiteral("ESrc"));
  EDst = new QLineEdit(Path, this);
  EDst->setObjectName(QStringLiteral("EDst"));
  for (QLineEdit* e : {ESrc, EDst}) e->setMaxLength(AccPathSize());
  BtnOk = new QPushButton(QStringLiteral("OK"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Старый счет"), ESrc);
  form->addRow(QStringLiteral("Новый счет"), EDst);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BtnOk);
  buttons->addWidget(btnCancel);
  auto* box = new QVBoxLayout(this);
  box->addLayout(form);
  box->addLayout(buttons);
  connect(BtnOk, &QPushButton::clicked, this, [this] { Accept(); });
  SetButtonModalResult(btnCancel, mrCancel);
}

void TFormCopyAcc::Accept() {
  const QString src = ESrc->text().trimmed(), dst = EDst->text().trimmed();
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  try {
    int field = 0;
    const QString refusal = CopySubAccountsRefusal(&q, src, dst, field);
    if (!refusal.isEmpty()) {
      ShowMessage(refusal);
      (field == 0 ? ESrc : EDst)->setFocus();
      return;
    }
    CopySubAccounts(&q, src, dst);
  } catch (const EBuhException& e) {
    ShowMessage(e.Message());
    EDst->setFocus();
    return;
  }
  SetModalResult(mrOk);
}

bool ShowCopySubAccountsDialog(const QString& Path) {
  TFormCopyAcc form(Path);
  return form.ShowModal() == mrOk;
}
