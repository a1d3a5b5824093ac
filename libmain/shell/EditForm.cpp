/*
 * Builds the common frame of small dialogs: a client area that takes the spare height above a
 * raised strip with an OK and a cancel button. The constructor lays these out and gives the
 * buttons their modal results. The TAmbFormIni child has its auto-save switched off during
 * construction and on in showEvent, with the font scaling done in Loaded between building and use.
 */
#include "EditForm.h"

#include "AmbFormIni.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// Ok and Cancel come back as children of the panel: the panel owns them, and the pointers die with
// it.
QFrame* MakeButtonPanel(QWidget* Parent, const QString& OkText, const QString& CancelText, QPushButton*& Ok,
                        QPushButton*& Cancel) {
  auto* panel = new QFrame(Parent);
  panel->setObjectName(QStringLiteral("PanelBtn"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setMinimumHeight(33);
  auto* buttons = new QHBoxLayout(panel);
  buttons->setContentsMargins(4, 4, 4, 4);
  buttons->addStretch(1);
  Ok = new QPushButton(OkText, panel);
  Ok->setObjectName(QStringLiteral("BtnOk"));
  Cancel = new QPushButton(CancelText, panel);
  Cancel->setObjectName(QStringLiteral("BtnCancel"));
  for (QPushButton* b : {Ok, Cancel}) {
    b->setMinimumSize(94, 25);
    // A push button in a QDialog is auto-default, so Enter could press whichever one has the
    // focus; this turns that off.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  return panel;
}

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

  PanelBtn = MakeButtonPanel(this, QStringLiteral("Сохранить"), QStringLiteral("Отказ"), BtnOk, BtnCancel);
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
