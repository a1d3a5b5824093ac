/*
 * Asks how documents are to be renumbered, with one dialog class in two modes, and turns the
 * answers into plain values. AskNumsForm and AskRequirementNumsForm keep a window apiece, and the
 * two AskRenumbering overloads show it and read its controls. In the mode of requirements the
 * click handlers first change boxes and texts, then call UpdateEnabled to bring the enabled state
 * in line. Any change of the prefix that raises a signal is stored at once, so the handlers
 * silence the editor while they change it themselves.
 */
#include "FormAskNums.h"

#include "DialogButtons.h"
#include "AmbSqlIniFile.h"
#include "Prompter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kBoot = QStringLiteral("boot");
const QString kPrefSF = QStringLiteral("PrefSF");

QLineEdit* Edit(const char* Name, QWidget* Parent) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  return e;
}

// Zero means "not given", which the caller reports to the user: "12" gives 12, while "", "5a" and
// "0" give 0.
int WholeOrZero(const QString& Text) {
  bool ok = false;
  const int n = Text.trimmed().toInt(&ok);
  return ok ? n : 0;
}

QCheckBox* Box(const char* Name, const QString& Caption, QWidget* Parent) {
  auto* b = new QCheckBox(Caption, Parent);
  b->setObjectName(QLatin1String(Name));
  return b;
}

// Falls back to 1, because a step of 0 would repeat the same number. Negative numbers pass: "-2"
// gives -2.
int WholeOrOne(const QString& Text) {
  bool ok = false;
  const int n = Text.trimmed().toInt(&ok);
  return ok && n != 0 ? n : 1;
}

}  // namespace

TFormAskNums::TFormAskNums(QWidget* Parent, bool Requirements) : TAmbForm(Parent), FRequirements(Requirements) {
  setObjectName(Requirements ? QStringLiteral("FormAskNumsTrb") : QStringLiteral("FormAskNums"));
  setWindowTitle(Requirements ? QStringLiteral("Перенумерация требований") : QStringLiteral("Перенумерация документов"));
  auto* v = new QVBoxLayout(this);
  eBeg = Edit("eBeg", this);
  eStep = Edit("eStep", this);
  ePref = Edit("ePref", this);
  EInEnd = Box("EInEnd", QStringLiteral("преффикс в конце"), this);
  if (Requirements) {
    LCaption = new QLabel(QStringLiteral("Перенумеровать требования с текущей позиции"), this);
    LCaption->setObjectName(QStringLiteral("LCaption"));
    v->addWidget(LCaption);
    eByAgr = Box("eByAgr", QStringLiteral("По договору"), this);
    v->addWidget(eByAgr);
    ESF = Box("ESF", QStringLiteral("Счета_фактуры"), this);
    v->addWidget(ESF);
  } else {
    eBeg->setText(QStringLiteral("1"));
    eStep->setText(QStringLiteral("1"));
    // Loaded before the editor's textChanged is connected below, so loading does not write the
    // prefix back.
    if (TAmbIniFile* ini = SettingsStore()) ePref->setText(ini->ReadString(kBoot, kPrefSF, QString()));
    EInEnd->setChecked(true);
  }
  auto* f = new QFormLayout;
  f->addRow(QStringLiteral("Начальный номер..........:"), eBeg);
  f->addRow(QStringLiteral("Шаг нумерации..............:"), eStep);
  f->addRow(QStringLiteral("Преффикс для счет-фактуры"), ePref);
  f->addRow(QString(), EInEnd);
  v->addLayout(f);
  if (Requirements) {
    EShet = Box("EShet", QStringLiteral("Счета"), this);
    v->addWidget(EShet);
    eBegS = Edit("eBegS", this);
    EStepS = Edit("EStepS", this);
    auto* fs = new QFormLayout;
    fs->addRow(QStringLiteral("Начальный номер..........:"), eBegS);
    fs->addRow(QStringLiteral("Шаг нумерации..............:"), EStepS);
    v->addLayout(fs);
    // clicked is raised by the user and not by setChecked, so a handler that changes another box
    // does not set off that box's handler.
    connect(eByAgr, &QCheckBox::clicked, this, &TFormAskNums::eByAgrClick);
    connect(ESF, &QCheckBox::clicked, this, &TFormAskNums::ESFClick);
    connect(EShet, &QCheckBox::clicked, this, &TFormAskNums::EShetClick);
    // All boxes start unticked, so the number and prefix editors begin disabled.
    UpdateEnabled();
  }
  AddOkCancelRow(this, v, QStringLiteral("Выполнить"), QStringLiteral("Отказ"), BtnOk, BtnCancel);
  // The prefix as typed; quoting it here would make it grow quotes at every save.
  connect(ePref, &QLineEdit::textChanged, this, [](const QString& Text) {
    if (TAmbIniFile* ini = SettingsStore()) ini->WriteString(kBoot, kPrefSF, Text);
  });
}

void TFormAskNums::eByAgrClick() {
  // Ticking the contract box clears the other choices; unticking it restores none of them and
  // merely enables their boxes again.
  if (eByAgr->isChecked()) {
    ESF->setChecked(false);
    EShet->setChecked(false);
    // The stored prefix stays for the next time the invoices are chosen.
    for (QLineEdit* e : {eBeg, eStep, ePref, eBegS, EStepS}) {
      // clear() raises textChanged, which for ePref would store an empty prefix.
      const QSignalBlocker quiet(e);
      e->clear();
    }
    EInEnd->setChecked(false);
  }
  UpdateEnabled();
}

void TFormAskNums::ESFClick() {
  if (ESF->isChecked()) {
    // The text comes from the store, so writing it back is suppressed. First number and step are
    // not filled in and must be typed.
    const QSignalBlocker quiet(ePref);
    if (TAmbIniFile* ini = SettingsStore()) ePref->setText(ini->ReadString(kBoot, kPrefSF, QString()));
    EInEnd->setChecked(true);
  } else {
    for (QLineEdit* e : {eBeg, eStep, ePref}) {
      const QSignalBlocker quiet(e);
      e->clear();
    }
    EInEnd->setChecked(false);
  }
  UpdateEnabled();
}

void TFormAskNums::EShetClick() {
  // No signal needs blocking here, as nothing in this class listens to these two editors.
  if (!EShet->isChecked()) {
    eBegS->clear();
    EStepS->clear();
  }
  UpdateEnabled();
}

void TFormAskNums::UpdateEnabled() {
  ESF->setEnabled(!eByAgr->isChecked());
  // Relies on the state set one line above, so both boxes follow eByAgr and the order matters.
  EShet->setEnabled(ESF->isEnabled());
  // The element type is spelled out because line edits and a check box have no common type the
  // loop could deduce.
  for (QWidget* w : std::initializer_list<QWidget*>{eBeg, eStep, ePref, EInEnd}) w->setEnabled(ESF->isChecked());
  eBegS->setEnabled(EShet->isChecked());
  EStepS->setEnabled(EShet->isChecked());
}

TFormAskNums* AskNumsForm() {
  // The QPointer becomes null when the window is deleted, so a later call makes a new one.
  static QPointer<TFormAskNums> form;
  if (!form) {
    form = new TFormAskNums;
    // Either signal may free the window, which has no parent to do it. Deleting it also breaks the
    // other connection, whose context object it is.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, form.data(), [] { delete form.data(); });
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, form.data(), [] { delete form.data(); });
  }
  return form;
}

bool AskRenumbering(int& Start, int& Step, bool& InEnd, QString& Prefix) {
  TFormAskNums* form = AskNumsForm();
  // On cancel the caller's variables keep their values.
  if (form->ShowModal() != mrOk) return false;
  Start = WholeOrOne(form->eBeg->text());
  Step = WholeOrOne(form->eStep->text());
  InEnd = form->EInEnd->isChecked();
  Prefix = form->ePref->text();
  return true;
}

TFormAskNums* AskRequirementNumsForm() {
  static QPointer<TFormAskNums> form;
  if (!form) {
    form = new TFormAskNums(nullptr, true);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, form.data(), [] { delete form.data(); });
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, form.data(), [] { delete form.data(); });
  }
  return form;
}

// The four numbers are all int and come step before start, bills before invoices, so swapped
// arguments would compile unnoticed.
bool AskRenumbering(bool& ByContract, bool& InEnd, QString& Prefix, int& TrbStep, int& TrbStart, int& SfStep, int& SfStart) {
  TFormAskNums* form = AskRequirementNumsForm();
  if (form->ShowModal() != mrOk) return false;
  ByContract = form->eByAgr->isChecked();
  InEnd = form->EInEnd->isChecked();
  Prefix = form->ePref->text();
  // A part that is not chosen yields 0 for both its numbers and skips the checks below. With
  // nothing ticked the result is true and all four are 0.
  const bool sf = form->ESF->isChecked() && !ByContract;
  const bool trb = form->EShet->isChecked() && !ByContract;
  SfStart = sf ? WholeOrZero(form->eBeg->text()) : 0;
  SfStep = sf ? WholeOrZero(form->eStep->text()) : 0;
  TrbStart = trb ? WholeOrZero(form->eBegS->text()) : 0;
  TrbStep = trb ? WholeOrZero(form->EStepS->text()) : 0;
  // The outputs are already written at this point, so the caller must go by the result. A first
  // number of 100 with an empty step leaves SfStart 100 and SfStep 0, shows the message and
  // returns false.
  if (sf && (SfStart == 0 || SfStep == 0)) {
    ShowMessage(QStringLiteral("Не заданы параметры для перенумерации счет-фактур"));
    return false;
  }
  if (trb && (TrbStart == 0 || TrbStep == 0)) {
    ShowMessage(QStringLiteral("Не заданы параметры для перенумерации счетов"));
    return false;
  }
  return true;
}

QString RenumberedNumber(int Number, const QString& Prefix, bool InEnd) {
  // With number 15 and prefix "A-" the result is "A-15", or "15A-" when InEnd is set. No separator
  // or padding is added.
  const QString n = QString::number(Number);
  return InEnd ? n + Prefix : Prefix + n;
}
