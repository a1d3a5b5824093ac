/*
 * Builds a small question window in the client area of TEditForm and holds no logic: the answer is
 * the window's result together with the state of SaveCheckBox.
 */
#include "ParReplaceForm.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TParReplaceForm::TParReplaceForm(QWidget* Parent) : TEditForm(Parent) {
  setObjectName(QStringLiteral("ParReplaceForm"));
  setWindowTitle(QStringLiteral("Параметры по договору"));
  auto* v = new QVBoxLayout(ClientArea());
  lMsg = new QLabel(QStringLiteral("Обновить список параметров?"), ClientArea());
  lMsg->setObjectName(QStringLiteral("lMsg"));
  lMsg->setWordWrap(true);
  // Starts unchecked, so old values are kept only at the user's request.
  SaveCheckBox = new QCheckBox(QStringLiteral("Сохранить старые значения"), ClientArea());
  SaveCheckBox->setObjectName(QStringLiteral("SaveCheckBox"));
  v->addWidget(lMsg);
  v->addWidget(SaveCheckBox);
  BtnOk->setText(QStringLiteral("Применить"));
  setMinimumWidth(320);
}
