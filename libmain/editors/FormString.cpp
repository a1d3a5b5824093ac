#include "FormString.h"

#include "AmbEditCustom.h"
#include "GridCustomDataSet.h"
#include "Prompter.h"
#include "WindowActions.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <memory>

TFormString::TFormString(QWidget* Parent) : TEditForm(Parent) {
  setObjectName(QStringLiteral("FormString"));
  resize(315, 105);

  LValue = new QLabel(ClientArea());
  LValue->setObjectName(QStringLiteral("LValue"));
  LValue->move(8, 4);
  EValue = new TAmbEditCustom(ClientArea());
  EValue->setObjectName(QStringLiteral("EValue"));
  EValue->setGeometry(8, 22, 289, EValue->sizeHint().height());
  EValue->OnButtonClick = [this](QObject*) { DropDownChoices(); };
  LValue->setBuddy(EValue);
  ClientArea()->setMinimumHeight(22 + EValue->sizeHint().height() + 4);

  BtnOk->setToolTip(QStringLiteral("F2"));
  BtnCancel->setToolTip(QStringLiteral("F10"));
  // OK first checks the input; only then does it close the window with OK.
  disconnect(BtnOk, &QAbstractButton::clicked, this, nullptr);
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });

  // The window sees the keys before its controls do.
  for (QWidget* w : {static_cast<QWidget*>(EValue), static_cast<QWidget*>(BtnOk), static_cast<QWidget*>(BtnCancel)})
    w->installEventFilter(this);
  FormResize();
}

bool TFormString::InputString(const QString& Caption, const QString& Prompt, int Action, bool Required,
                              QString& Value, TFormString* Form) {
  std::unique_ptr<TFormString> own;
  TFormString* form = Form;
  if (!form) {
    own = std::make_unique<TFormString>(QApplication::activeWindow());
    form = own.get();
  }
  form->SetActionKind(Action);
  form->setWindowTitle(Caption);
  form->SetPrompt(Prompt);
  form->EValue->SetButtonEditStyle(AmbBESNone);
  form->SetChoices(nullptr);
  form->SetValue(Value);
  form->Required = Required;
  if (form->ShowModal() != mrOk) return false;
  Value = form->Value;
  return true;
}

bool TFormString::InputStringFromList(const QString& Caption, const QString& Prompt, int Action, bool Required,
                                      const QStringList* Choices, QString& Value) {
  auto form = std::make_unique<TFormString>(QApplication::activeWindow());
  form->SetActionKind(Action);
  form->setWindowTitle(Caption);
  form->SetPrompt(Prompt);
  form->EValue->SetButtonEditStyle(AmbBESCustom);
  // The drop-down picture of the lookup editors.
  form->EValue->SetButtonImage(32);
  form->SetChoices(nullptr);
  if (Choices) form->SetChoices(Choices);
  form->SetValue(Value);
  form->Required = Required;
  if (form->ShowModal() != mrOk) return false;
  Value = form->Value;
  return true;
}

void TFormString::SetActionKind(int Kind) {
  ActionKind = Kind;
  switch (Kind) {
    case 1:
    case 8:
      BtnOk->setText(QStringLiteral("Добавить"));
      break;
    case 3:
      BtnOk->setText(QStringLiteral("Удалить"));
      break;
    case 6:
      BtnOk->setText(QStringLiteral("Печать"));
      break;
    default:
      BtnOk->setText(QStringLiteral("Сохранить"));
  }
  BtnOk->setVisible(Kind != 4);
  EValue->setEnabled(Kind != 3 && Kind != 4);
}

void TFormString::SetPrompt(const QString& Text) {
  LValue->setText(Text);
  LValue->adjustSize();
}

void TFormString::SetValue(const QString& Text) {
  Value = Text;
  EValue->SetCommittedText(Text);
}

void TFormString::SetChoices(const QStringList* List) {
  if (List) FChoices = *List;
  else FChoices.clear();
}

void TFormString::DropDownChoices() {
  if (FChoices.isEmpty() || !EValue->isEnabled()) return;
  delete FChoiceMenu;
  FChoiceMenu = new QMenu(this);
  FChoiceMenu->setObjectName(QStringLiteral("ChoiceList"));
  for (const QString& choice : FChoices)
    FChoiceMenu->addAction(choice, this, [this, choice] {
      EValue->setText(choice);
      EValue->setFocus();
    });
  FChoiceMenu->setMinimumWidth(EValue->width());
  FChoiceMenu->popup(EValue->mapToGlobal(QPoint(0, EValue->height())));
}

void TFormString::BtnOkClick() {
  if (EValue->isEnabled()) {
    if (Required && EValue->text().trimmed().isEmpty()) {
      ShowMessage(QStringLiteral("Обязательное значение"));
      EValue->setFocus();
      SetModalResult(mrNone);
      return;
    }
    Value = EValue->text();
  }
  SetModalResult(mrOk);
  if (!InModal()) close();
}

bool TFormString::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(Event))) return true;
  return TEditForm::eventFilter(Watched, Event);
}

void TFormString::keyPressEvent(QKeyEvent* Event) {
  if (!HandleKey(Event)) TEditForm::keyPressEvent(Event);
}

bool TFormString::HandleKey(QKeyEvent* Event) {
  const int key = Event->key();
  if (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
    Event->accept();
    if (BtnOk->isVisible()) {
      BtnOk->setFocus(Qt::TabFocusReason);
      // An input that refuses to let the focus go stops the confirmation.
      if (focusWidget() == BtnOk) BtnOk->click();
    }
    return true;
  }
  if (key == Qt::Key_Escape || key == Qt::Key_F10) {
    Event->accept();
    BtnCancel->click();
    return true;
  }
  return false;
}

void TFormString::resizeEvent(QResizeEvent* Event) {
  TEditForm::resizeEvent(Event);
  FormResize();
}

void TFormString::FormResize() {
  EValue->resize(ClientArea()->width() - 2 * EValue->x(), EValue->height());
  // Cancel ends where the edit ends; OK stands 4 pixels to its left.
  if (QLayout* buttons = PanelBtn->layout()) {
    const int right = width() - (EValue->x() + EValue->width());
    buttons->setContentsMargins(4, 4, std::max(0, right - PanelBtn->frameWidth()), 4);
    buttons->setSpacing(4);
  }
}

void InstallInputQueryHook() {
  GridWindowHooks::InputQuery = [](const QString& Caption, const QString& Prompt, QString& Value) {
    return TFormString::InputString(Caption, Prompt, actChange, false, Value);
  };
}
