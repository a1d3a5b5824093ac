/*
 * Holds two windows for the act of work: the options asked before a print, and the settings of its
 * report. The options window copies its dates from members to editors when shown and back when the
 * print button is clicked, while the works text lives in its editor alone. The settings window
 * extends the common one, hides most of its controls and moves three further values between its
 * editors and a TRepCfgActVR.
 */
#include "FormActVR.h"

#include "DateEdit.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "PrActVRForm.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

TFormActVR* FormActVR = nullptr;

TFormActVR::TFormActVR(TDateTime Date, QWidget* Parent) : TEditForm(Parent) {
  setObjectName(QStringLiteral("FormActVR"));
  setWindowTitle(QString());
  BtnOk->setText(QStringLiteral("Печать"));
  auto* form = new QFormLayout(ClientArea());
  auto date = [&](const char* Name, const char* Caption) {
    auto* e = new TDateEdit(ClientArea());
    e->setObjectName(QString::fromLatin1(Name));
    form->addRow(QString::fromUtf8(Caption), e);
    return e;
  };
  EDateCur = date("EDateCur", "Дата акта");
  EDateBeg = date("EDateBeg", "Период с ");
  EDateEnd = date("EDateEnd", "по");
  EWork = new QLineEdit(ClientArea());
  EWork->setObjectName(QStringLiteral("EWork"));
  EWork->setMaxLength(255);
  EWork->setMinimumWidth(320);
  form->addRow(QStringLiteral("Выполненные работы"), EWork);
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });

  ActDate = Date;
  int y = 0, m = 0, d = 0;
  // The period is the month of the given date, not of today: 10 April 2024 gives 1 to 30 April.
  ActDate.DecodeDate(y, m, d);
  DateBeg = TDateTime::EncodeDate(y, m, 1);
  DateEnd = TDateTime::EncodeDate(y, m, QDate(y, m, 1).daysInMonth());
}

// Reads the editor itself, so it also returns text typed before the window was cancelled.
QString TFormActVR::WorkText() const { return EWork->text(); }

void TFormActVR::showEvent(QShowEvent* Event) {
  TEditForm::showEvent(Event);
  // Unconfirmed dates are replaced by the members' values. EWork is not touched, which is how its
  // text carries over.
  EDateCur->SetDate(ActDate);
  EDateBeg->SetDate(DateBeg);
  EDateEnd->SetDate(DateEnd);
}

void TFormActVR::BtnOkClick() {
  ActDate = EDateCur->Date();
  DateBeg = EDateBeg->Date();
  DateEnd = EDateEnd->Date();
}

void FreeActVROptionsForm() {
  delete FormActVR;
  FormActVR = nullptr;
}

// ---- settings window ----

TFormRCActVR::TFormRCActVR(QWidget* Parent) : TFormRepCfg(Parent) {
  // Only printer and paper of the common settings.
  PNote->hide();
  const QList<QWidget*> hidden{ELMargin, ETMargin, EDocCount, EBlankCount, ECountFromUser, EOrientation};
  // The captions are found through their buddy links; a label whose buddy is not in the list stays
  // visible.
  for (QLabel* label : findChildren<QLabel*>())
    if (hidden.contains(label->buddy())) label->hide();
  // Hidden, not deleted, so the pointers the base class holds to these controls remain valid.
  for (QWidget* w : hidden) w->hide();

  auto* body = new QWidget(this);
  auto* form = new QFormLayout(body);
  form->setContentsMargins(0, 0, 0, 0);
  EWorkString = new QLineEdit(body);
  EWorkString->setObjectName(QStringLiteral("EWorkString"));
  EWorkString->setMaxLength(255);
  EWorkString->setMinimumWidth(300);
  EIspolnitel = new QLineEdit(body);
  EIspolnitel->setObjectName(QStringLiteral("EIspolnitel"));
  EPrActNum = new QCheckBox(QStringLiteral("Печатать номер акта в акте сдачи-приемки"), body);
  EPrActNum->setObjectName(QStringLiteral("EPrActNum"));
  form->addRow(QStringLiteral("Выполненные работы"), EWorkString);
  form->addRow(QStringLiteral("Расшифровка исполнителя"), EIspolnitel);
  form->addRow(EPrActNum);
  AddControl(body);
}

void TFormRCActVR::ReadFromCfg(TTableRec* Rec) {
  TFormRepCfg::ReadFromCfg(Rec);
  // When Cfg() is null or of another type the cast gives null: the common part has been read, and
  // the three editors here keep their contents.
  if (auto* cfg = dynamic_cast<TRepCfgActVR*>(Cfg())) {
    EWorkString->setText(cfg->WorkString);
    EIspolnitel->setText(cfg->Ispolnitel);
    EPrActNum->setChecked(cfg->PrActNum);
  }
}

void TFormRCActVR::WriteToCfg(TTableRec* Rec) {
  TFormRepCfg::WriteToCfg(Rec);
  // The same check as in reading; with another type of configuration the three values are not
  // written.
  if (auto* cfg = dynamic_cast<TRepCfgActVR*>(Cfg())) {
    cfg->WorkString = EWorkString->text();
    cfg->Ispolnitel = EIspolnitel->text();
    cfg->PrActNum = EPrActNum->isChecked();
  }
}
