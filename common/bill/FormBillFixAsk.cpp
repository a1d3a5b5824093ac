/*
 * Builds the two-choice dialog and runs it modally, passing the chosen radio button back through a
 * reference. Callers of AskBillFixMode share one window.
 */
#include "FormBillFixAsk.h"

#include "DialogButtons.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TFormBillFixAsk::TFormBillFixAsk(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormBillFixAsk"));
  setWindowTitle(QStringLiteral("Добавить корректирующий документ?"));
  auto* v = new QVBoxLayout(this);
  RbCopy = new QRadioButton(QStringLiteral("Копировать текущий"), this);
  RbCopy->setObjectName(QStringLiteral("RbCopy"));
  RbCopy->setChecked(true);
  RbEmpty = new QRadioButton(QStringLiteral("Добавить \"пустой\" документ"), this);
  RbEmpty->setObjectName(QStringLiteral("RbEmpty"));
  v->addWidget(RbCopy);
  v->addWidget(RbEmpty);
  AddOkCancelRow(this, v, QStringLiteral("Добавить"), QStringLiteral("Отказ"), BtnOk, BtnCancel);
}

TFormBillFixAsk* BillFixAskForm() {
  // The QPointer turns null when the form is destroyed, so whichever of the two connections below
  // runs first leaves nothing for the other to delete.
  static QPointer<TFormBillFixAsk> form;
  if (!form) {
    form = new TFormBillFixAsk;
    // Kept to the end of the run; gone before the application object.
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, form.data(), [] { delete form.data(); });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, form.data(), [] { delete form.data(); });
  }
  return form;
}

bool AskBillFixMode(bool& CopyCurrent) {
  TFormBillFixAsk* form = BillFixAskForm();
  // Any result but mrOk leaves CopyCurrent as the caller set it, so the return value must be
  // tested before it is used.
  if (form->ShowModal() != mrOk) return false;
  CopyCurrent = form->RbCopy->isChecked();
  return true;
}
