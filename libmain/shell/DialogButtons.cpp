#include "DialogButtons.h"

#include "AmbForm.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

void AddOkCancelRow(TAmbForm* Form, QBoxLayout* Layout, const QString& OkCaption, const QString& CancelCaption, QPushButton*& Ok,
                    QPushButton*& Cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  Ok = new QPushButton(OkCaption, Form);
  Ok->setObjectName(QStringLiteral("BtnOk"));
  Ok->setDefault(true);
  Cancel = new QPushButton(CancelCaption, Form);
  Cancel->setObjectName(QStringLiteral("BtnCancel"));
  row->addWidget(Ok);
  row->addWidget(Cancel);
  Layout->addLayout(row);
  Form->SetButtonModalResult(Ok, mrOk);
  Form->SetButtonModalResult(Cancel, mrCancel);
}
