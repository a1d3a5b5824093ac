/*
 * Adds a row with a confirming and a cancelling button at the end of a dialog's layout; for a
 * TAmbForm the buttons also get their modal results.
 */
#include "DialogButtons.h"

#include "AmbForm.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

void AddDialogButtonRow(QWidget* Dialog, QBoxLayout* Layout, const QString& OkCaption, const QString& CancelCaption, QPushButton*& Ok,
                        QPushButton*& Cancel) {
  auto* row = new QHBoxLayout;
  // The stretch takes the free width, which pushes both buttons to the right edge.
  row->addStretch(1);
  Ok = new QPushButton(OkCaption, Dialog);
  Ok->setObjectName(QStringLiteral("BtnOk"));
  Ok->setDefault(true);
  Cancel = new QPushButton(CancelCaption, Dialog);
  Cancel->setObjectName(QStringLiteral("BtnCancel"));
  row->addWidget(Ok);
  row->addWidget(Cancel);
  Layout->addLayout(row);
}

void AddOkCancelRow(TAmbForm* Form, QBoxLayout* Layout, const QString& OkCaption, const QString& CancelCaption, QPushButton*& Ok,
                    QPushButton*& Cancel) {
  AddDialogButtonRow(Form, Layout, OkCaption, CancelCaption, Ok, Cancel);
  Form->SetButtonModalResult(Ok, mrOk);
  Form->SetButtonModalResult(Cancel, mrCancel);
}
