/*
 * Builds a small modal dialog around a month and year editor and wraps it in one call.
 * PickMonthYear seeds the editor, runs the form and writes the caller's date only when the answer
 * is accepted.
 */
#include "MYForm.h"

#include "MonthYearEdit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TMYForm::TMYForm(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("MYForm"));
  setWindowTitle(QStringLiteral("Выбор периода"));
  auto* layout = new QVBoxLayout(this);
  Label = new QLabel(QStringLiteral("Выберите период"), this);
  Label->setObjectName(QStringLiteral("Label1"));
  Label->setAlignment(Qt::AlignCenter);
  layout->addWidget(Label);
  eMY = new TMonthYearEdit(this);
  eMY->setObjectName(QStringLiteral("eMY"));
  eMY->setMinimumWidth(200);
  layout->addWidget(eMY);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  BtnOk = new QPushButton(QStringLiteral("Выбрать"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnOk->setDefault(true);
  BtnCancel = new QPushButton(QStringLiteral("Отказ"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnCancel);
  buttons->addStretch();
  layout->addLayout(buttons);
  SetButtonModalResult(BtnOk, mrOk);
  SetButtonModalResult(BtnCancel, mrCancel);
}

bool PickMonthYear(const QString& Caption, TDateTime& Month, bool Flag) {
  TMYForm form;
  if (!Caption.isEmpty()) form.setWindowTitle(Caption);
  // The day is dropped on the way in: 17 March opens as 1 March.
  const QDate start = Month.IsZero() ? QDate::currentDate() : Month.ToDate();
  form.eMY->SetYearMonthDay(start.year(), start.month(), 1);
  form.eMY->Required = Flag;
  // OK alone is not enough: a zero year or an empty month counts as a cancel, even with Flag
  // false.
  const bool ok = form.ShowModal() == mrOk && form.eMY->GetYear() > 0 && !form.eMY->IsMonthEmpty();
  if (ok) Month = TDateTime::EncodeDate(form.eMY->GetYear(), form.eMY->GetMonth(), 1);
  // Pending events are handled before the caller goes on, while the form still exists.
  QCoreApplication::processEvents();
  return ok;
}
