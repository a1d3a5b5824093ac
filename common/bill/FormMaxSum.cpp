/*
 * Asks the user for a sum and holds it within a limit. Setup gives the value and the limit,
 * ValidateSum turns the text into the value when the field is left and again on OK, and Execute
 * hands a changed result back to the caller.
 */
#include "FormMaxSum.h"

#include "DialogButtons.h"
#include "DisplayFormats.h"
#include "InputValidation.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFormMaxSum::TFormMaxSum(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormMaxSum"));
  setWindowTitle(QStringLiteral(" "));
  auto* v = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Сумма"), this));
  ESum = new QLineEdit(this);
  ESum->setObjectName(QStringLiteral("ESum"));
  ESum->setAlignment(Qt::AlignRight);
  row->addWidget(ESum);
  v->addLayout(row);
  AddOkCancelRow(this, v, QStringLiteral("OK"), QStringLiteral("Отмена"), BtnOk, BtnCancel);
  connect(ESum, &QLineEdit::editingFinished, this, [this] {
    // With Enter the field keeps the focus; the text is then checked by CloseQuery on OK.
    if (ESum->hasFocus() || !isVisible()) return;
    ValidateSum();
  });
}

void TFormMaxSum::Setup(Currency Value, Currency Limit) {
  FValue = Value;
  FLimit = Limit;
  ShowValue();
}

void TFormMaxSum::ShowValue() { ESum->setText(FormatFloat(QStringLiteral("###0.##;; "), FValue.ToDouble()).trimmed()); }

bool TFormMaxSum::ValidateSum() {
  double v = 0;
  if (!ValidateEditFloat(v, ESum, false)) return false;
  FValue = Currency::FromDouble(v, TRoundMode::HalfAway);
  bool corrected = false;
  // With a limit of -100, 50 becomes 0, -150 becomes -100 and -80 stays. A zero limit skips the
  // sign test, and a sum other than 0 is then cut to 0 below.
  if (!FValue.IsZero() && !FLimit.IsZero() && (FValue < Currency()) != (FLimit < Currency())) {
    FValue = Currency();
    corrected = true;
  } else if (FValue.Abs() > FLimit.Abs()) {
    FValue = FLimit;
    corrected = true;
  }
  if (corrected) {
    ShowValue();
    ESum->setFocus();
    ESum->selectAll();
  }
  return !corrected;
}

void TFormMaxSum::CloseQuery(bool& CanClose) {
  TAmbForm::CloseQuery(CanClose);
  // A corrected sum refuses the close, so the user has to confirm the new value with a second OK.
  if (CanClose && ModalResult() == mrOk) CanClose = ValidateSum();
}

bool TFormMaxSum::Execute(Currency& Value, Currency Limit) {
  TFormMaxSum form;
  form.Setup(Value, Limit);
  if (form.ShowModal() != mrOk || form.Value() == Value) return false;
  Value = form.Value();
  return true;
}
