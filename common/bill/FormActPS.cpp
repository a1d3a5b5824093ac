/*
 * Asks for the options of an act and keeps them in public members that the caller reads after the
 * print button. Showing the window copies the dates from the members to the editors, and
 * BtnOkClick copies all the editors back, so the members change on that click or through the
 * setters. The constructor loads the three drop-down lists from the user's settings, and
 * BtnOkClick reorders and saves them. ActOptionsForm and FreeActOptionsForm manage the one shared
 * window.
 */
#include "FormActPS.h"

#include "AmbSqlIniFile.h"
#include "DateEdit.h"
#include "FldEdit.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFormActPS* FormActPS = nullptr;

namespace {

const QString kSection = QStringLiteral("FormActPS");

TDateEdit* DateEdit(QWidget* Parent, const char* Name) {
  auto* e = new TDateEdit(Parent);
  e->setObjectName(QString::fromLatin1(Name));
  return e;
}

QComboBox* Combo(QWidget* Parent, const char* Name) {
  auto* c = new QComboBox(Parent);
  c->setObjectName(QString::fromLatin1(Name));
  c->setEditable(true);
  // Keeps Qt from adding a typed text on Enter; entries come from LoadList and BtnOkClick instead.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMinimumWidth(260);
  return c;
}

}  // namespace

TFormActPS::TFormActPS(QWidget* Parent) : TEditForm(Parent) {
  setObjectName(QStringLiteral("FormActPS"));
  setWindowTitle(QStringLiteral("Акт"));
  BtnOk->setText(QStringLiteral("Печать"));

  auto* layout = new QVBoxLayout(ClientArea());
  PDateForAct = new QFrame(ClientArea());
  PDateForAct->setObjectName(QStringLiteral("PDateForAct"));
  auto* dates = new QFormLayout(PDateForAct);
  EDateCur = DateEdit(PDateForAct, "EDateCur");
  EDateBeg = DateEdit(PDateForAct, "EDateBeg");
  EDateEnd = DateEdit(PDateForAct, "EDateEnd");
  EDocCount = new TFldEdit(PDateForAct);
  EDocCount->setObjectName(QStringLiteral("EDocCount"));
  EDocCount->IsNumeric = true;
  EBrTyt = new QCheckBox(QStringLiteral("Брать отсюда"), PDateForAct);
  EBrTyt->setObjectName(QStringLiteral("EBrTyt"));
  EActComm = Combo(PDateForAct, "EActComm");
  dates->addRow(QStringLiteral("Дата акта"), EDateCur);
  dates->addRow(QStringLiteral("Период с "), EDateBeg);
  dates->addRow(QStringLiteral("по"), EDateEnd);
  dates->addRow(QStringLiteral("Кол-во копий"), EDocCount);
  dates->addRow(EBrTyt);
  dates->addRow(QStringLiteral("Примечание"), EActComm);
  layout->addWidget(PDateForAct);

  PCapts = new QGroupBox(QStringLiteral("Содержание счета"), ClientArea());
  PCapts->setObjectName(QStringLiteral("PCapts"));
  auto* phrases = new QVBoxLayout(PCapts);
  EFirstPhrase = Combo(PCapts, "EFirstPhrase");
  ESecondPhrase = Combo(PCapts, "ESecondPhrase");
  phrases->addWidget(EFirstPhrase);
  phrases->addWidget(ESecondPhrase);
  layout->addWidget(PCapts);

  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });

  // The period starts as the whole current month: on 15 February 2024 it runs from 1 to 29
  // February.
  ActDate = TDateTime::Today();
  int y = 0, m = 0, d = 0;
  ActDate.DecodeDate(y, m, d);
  DateBeg = TDateTime::EncodeDate(y, m, 1);
  DateEnd = TDateTime::EncodeDate(y, m, QDate(y, m, 1).daysInMonth());
  LoadList(EFirstPhrase, "FirstPhrase");
  LoadList(ESecondPhrase, "SecondPhrase");
  LoadList(EActComm, "ActComm");
  SetDocCount(DocCount);
}

void TFormActPS::SetActDate(TDateTime Date) {
  // The member must be set along with the editor, because showEvent refills the editor from the
  // member.
  ActDate = Date;
  EDateCur->SetDate(Date);
}

void TFormActPS::SetDateBeg(TDateTime Date) {
  DateBeg = Date;
  EDateBeg->SetDate(Date);
}

void TFormActPS::SetDateEnd(TDateTime Date) {
  DateEnd = Date;
  EDateEnd->SetDate(Date);
}

void TFormActPS::SetDocCount(int N) {
  DocCount = N;
  EDocCount->SetCommittedText(QString::number(N));
}

bool TFormActPS::TakeFromHere() const { return EBrTyt->isChecked(); }

void TFormActPS::showEvent(QShowEvent* Event) {
  TEditForm::showEvent(Event);
  // Dates typed but not confirmed with the button are dropped here, since the members still hold
  // the earlier ones.
  EDateCur->SetDate(ActDate);
  EDateBeg->SetDate(DateBeg);
  EDateEnd->SetDate(DateEnd);
  // The phrases return to these fixed texts and the note to empty at each show; earlier confirmed
  // texts can be picked from the lists. The number of copies is left as it stands in its editor.
  EFirstPhrase->setCurrentText(QStringLiteral("За охрану объекта"));
  ESecondPhrase->setCurrentText(QStringLiteral("по договору"));
  EActComm->setCurrentText(QString());
  ShrinkToPanels();
}

void TFormActPS::resizeEvent(QResizeEvent* Event) {
  TEditForm::resizeEvent(Event);
  ShrinkToPanels();
}

// resize() leads back here through resizeEvent. That ends because the window is only ever made
// lower, and at the hinted height the condition fails.
void TFormActPS::ShrinkToPanels() {
  // With panels hidden the window is only as tall as what still shows.
  if (layout()) {
    // Recomputes the layout first, so that the hint counts a panel hidden just before.
    layout()->activate();
    const int height = layout()->sizeHint().height();
    if (height > 0 && this->height() > height) resize(width(), height);
  }
}

void TFormActPS::BtnOkClick() {
  ActDate = EDateCur->Date();
  DateBeg = EDateBeg->Date();
  DateEnd = EDateEnd->Date();
  FirstPhrase = EFirstPhrase->currentText();
  SecondPhrase = ESecondPhrase->currentText();
  ActComm = EActComm->currentText();
  bool ok = false;
  const int count = EDocCount->text().trimmed().toInt(&ok);
  // A text that is no whole number counts as 0 copies: " 3 " gives 3, "abc" or an empty text gives
  // 0.
  DocCount = ok ? count : 0;
  // The confirmed text moves to the top of its list: with A, B, C stored, confirming C leaves C,
  // A, B. A new text in a full list of ten pushes out the last one. An empty text is not added.
  for (auto [box, key] : {std::pair{EFirstPhrase, "FirstPhrase"}, std::pair{ESecondPhrase, "SecondPhrase"},
                          std::pair{EActComm, "ActComm"}}) {
    const QString text = box->currentText();
    if (!text.isEmpty()) {
      const int at = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (at >= 0) box->removeItem(at);
      box->insertItem(0, text);
    }
    while (box->count() > MaxListCount) box->removeItem(box->count() - 1);
    // Removing and inserting items can change what the box shows, so the text taken beforehand is
    // put back.
    box->setCurrentText(text);
    SaveList(box, key);
  }
}

void TFormActPS::LoadList(QComboBox* Box, const char* Key) {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return;
  // Entries are stored in one string, parted by semicolons. Skipping empty parts means an empty
  // setting adds no blank entry.
  Box->addItems(ini->ReadString(kSection, QString::fromLatin1(Key), QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts));
}

void TFormActPS::SaveList(QComboBox* Box, const char* Key) {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return;
  QStringList items;
  for (int i = 0; i < Box->count(); ++i) items << Box->itemText(i);
  ini->WriteStringUnlessDefault(kSection, QString::fromLatin1(Key), items.join(QLatin1Char(';')), QString());
}

TFormActPS* ActOptionsForm() {
  if (!FormActPS) FormActPS = new TFormActPS;
  return FormActPS;
}

void FreeActOptionsForm() {
  delete FormActPS;
  // Must be null after the delete, since ActOptionsForm tests it. The next window starts afresh
  // with today's month and one copy.
  FormActPS = nullptr;
}
