#include "FormStringCheck.h"

#include "AmbEditCustom.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <memory>

TFormStringCheck::TFormStringCheck(QWidget* Parent) : TFormString(Parent) {
  setObjectName(QStringLiteral("FormStringCheck"));
  CheckBoxKBK = new QCheckBox(QStringLiteral("КБК из счета"), ClientArea());
  CheckBoxKBK->setObjectName(QStringLiteral("CheckBoxKBK"));
  const int top = EValue->y() + EValue->height() + 6;
  CheckBoxKBK->move(EValue->x(), top);
  CheckBoxKBK->adjustSize();
  ClientArea()->setMinimumHeight(top + CheckBoxKBK->height() + 4);
  resize(width(), height() + CheckBoxKBK->height() + 6);
  // The check box's state goes with the text only when OK accepts it.
  disconnect(BtnOk, &QPushButton::clicked, this, nullptr);
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkCheckClick(); });
}

void TFormStringCheck::BtnOkCheckClick() {
  const bool editable = EValue->isEnabled();
  BtnOkClick();
  if (editable && ModalResult() == mrOk) KbkChecked = CheckBoxKBK->isChecked();
}

bool TFormStringCheck::Execute(const QString& Caption, const QString& LabelText, int Mode, bool Required,
                               const QStringList* Items, QString& Value, bool& KbkChecked) {
  auto form = std::make_unique<TFormStringCheck>(QApplication::activeWindow());
  form->SetActionKind(Mode);
  form->setWindowTitle(Caption);
  form->SetPrompt(LabelText);
  form->EValue->SetButtonEditStyle(AmbBESCustom);
  form->EValue->SetButtonImage(32);
  form->SetChoices(Items);
  form->SetValue(Value);
  form->Required = Required;
  form->KbkChecked = KbkChecked;
  form->CheckBoxKBK->setChecked(KbkChecked);
  if (form->ShowModal() != mrOk) return false;
  Value = form->Value;
  KbkChecked = form->KbkChecked;
  return true;
}
