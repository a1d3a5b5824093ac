/*
 * Shows a modal window with two number boxes and moves a pair of scale values between them and
 * CommonStyle. Execute fills the boxes, runs the window and writes the pair back after OK, while
 * CloseQuery keeps the window open as long as either number is zero. A cancelled window leaves
 * CommonStyle untouched.
 */
#include "ScaleSizeForm.h"

#include "AmbStyle.h"
#include "Prompter.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

TScaleSizeForm::TScaleSizeForm(QWidget* Parent) : TEditForm(Parent) {
  setObjectName(QStringLiteral("ScaleSizeForm"));
  setWindowTitle(QStringLiteral("Пропорциональное изменение"));
  resize(380, 150);
  auto* grid = new QGridLayout(ClientArea());
  grid->setContentsMargins(8, 8, 8, 8);
  auto* text1 = new QLabel(QStringLiteral("Задайте значения для пропорционального изменения "), ClientArea());
  auto* text2 = new QLabel(QStringLiteral("размеров, положения и шрифтов визуальных элементов"), ClientArea());
  grid->addWidget(text1, 0, 0, 1, 2);
  grid->addWidget(text2, 1, 0, 1, 2);
  eOld = new QSpinBox(ClientArea());
  eOld->setObjectName(QStringLiteral("eOld"));
  eNew = new QSpinBox(ClientArea());
  eNew->setObjectName(QStringLiteral("eNew"));
  int row = 2;
  for (auto [caption, edit] : {std::pair{QStringLiteral("Старое значение"), eOld},
                               std::pair{QStringLiteral("Новое значение"), eNew}}) {
    // Set before Execute fills in the values: a spin box clamps to its range, so a stored 1500
    // would show as 999.
    edit->setRange(0, 999);
    auto* label = new QLabel(caption, ClientArea());
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    ++row;
  }
  grid->setRowStretch(row, 1);
}

bool TScaleSizeForm::Execute() {
  TScaleSizeForm form;
  form.eOld->setValue(CommonStyle->OldScaleSize);
  form.eNew->setValue(CommonStyle->NewScaleSize);
  if (form.ShowModal() != mrOk) return false;
  CommonStyle->OldScaleSize = form.eOld->value();
  CommonStyle->NewScaleSize = form.eNew->value();
  CommonStyle->SaveScale();
  return true;
}

void TScaleSizeForm::CloseQuery(bool& CanClose) {
  // The base decides first and its refusal stands. The zero check runs for OK alone, so a window
  // with zeros can still be cancelled.
  TEditForm::CloseQuery(CanClose);
  if (CanClose && ModalResult() == mrOk && (eOld->value() == 0 || eNew->value() == 0)) {
    ShowMessage(QStringLiteral("Нельзя задавать нулевые значения!"));
    CanClose = false;
  }
}
