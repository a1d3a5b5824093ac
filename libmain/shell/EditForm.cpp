#include "EditForm.h"

#include "AmbFormIni.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TEditForm::TEditForm(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("EditForm"));
  setWindowTitle(QStringLiteral("EditForm"));
  AmbFormIni1 = new TAmbFormIni(this);
  AmbFormIni1->SetAutoSave(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FClient = new QWidget(this);
  FClient->setObjectName(QStringLiteral("ClientArea"));
  layout->addWidget(FClient, 1);

  PanelBtn = new QFrame(this);
  PanelBtn->setObjectName(QStringLiteral("PanelBtn"));
  PanelBtn->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PanelBtn->setMinimumHeight(33);
  auto* buttons = new QHBoxLayout(PanelBtn);
  buttons->setContentsMargins(4, 4, 4, 4);
  buttons->addStretch(1);
  BtnOk = new QPushButton(QStringLiteral("Сохранить"), PanelBtn);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnCancel = new QPushButton(QStringLiteral("Отказ"), PanelBtn);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  for (QPushButton* b : {BtnOk, BtnCancel}) {
    b->setMinimumSize(94, 25);
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addWidget(PanelBtn);
  SetButtonModalResult(BtnOk, mrOk);
  SetButtonModalResult(BtnCancel, mrCancel);
  // Outside a modal show the buttons close the window themselves.
  connect(BtnCancel, &QPushButton::clicked, this, [this] {
    if (!InModal()) close();
  });
}

void TEditForm::Loaded() {
  TAmbForm::Loaded();
  AmbFormIni1->ScaleToFont();
}

void TEditForm::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  AmbFormIni1->SetAutoSave(true);
}
