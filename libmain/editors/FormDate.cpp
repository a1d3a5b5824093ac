#include "FormDate.h"

#include "AmbApplication.h"
#include "DateEdit.h"
#include "InputValidation.h"
#include "Prompter.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

TFormDate::TFormDate(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormDate"));
  setWindowTitle(QStringLiteral("Ввод даты"));
  // A dialog over no record: OK checks the date, nothing is written.
  Mode = actChange;
  ResultMode = actChange;
  WritesRecord = false;
  FixedCaptions = true;
  BtnOk->setText(QStringLiteral("Выбрать"));
  BtnCancel->setText(QStringLiteral("Выход"));
  BtnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PanelDate"));
  auto* row = new QHBoxLayout(panel);
  Label1 = new QLabel(QStringLiteral("Введите дату:"), panel);
  Label1->setObjectName(QStringLiteral("Label1"));
  eDate = new TDateEdit(panel);
  eDate->setObjectName(QStringLiteral("eDate"));
  eDate->SetLabelControl(Label1);
  row->addWidget(Label1);
  row->addWidget(eDate, 1);
  AddControl(panel);
  resize(260, 90);
}

bool TFormDate::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (!Required || !eDate->Date().IsZero()) return true;
  ShowMessage(FormatControlMessage(QStringLiteral("Обязательный ввод!"), eDate));
  eDate->setFocus(Qt::OtherFocusReason);
  return false;
}

bool InputDate(const QString& Caption, TDateTime& Date, bool Required) {
  TFormDate form(TAmbApplication::MainForm());
  form.setWindowTitle(Caption);
  form.Required = Required;
  form.eDate->SetDate(Date);
  if (form.ShowModal() != mrOk) return false;
  Date = form.eDate->Date();
  return true;
}

bool InputRequiredDate(const QString& Caption, TDateTime& Date) { return InputDate(Caption, Date, true); }
