#include "FormAskNums.h"

#include "AmbSqlIniFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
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

int WholeOrOne(const QString& Text) {
  bool ok = false;
  const int n = Text.trimmed().toInt(&ok);
  return ok && n != 0 ? n : 1;
}

}  // namespace

TFormAskNums::TFormAskNums(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormAskNums"));
  setWindowTitle(QStringLiteral("Перенумерация документов"));
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  eBeg = Edit("eBeg", this);
  eBeg->setText(QStringLiteral("1"));
  eStep = Edit("eStep", this);
  eStep->setText(QStringLiteral("1"));
  ePref = Edit("ePref", this);
  if (TAmbIniFile* ini = SettingsStore()) ePref->setText(ini->ReadString(kBoot, kPrefSF, QString()));
  EInEnd = new QCheckBox(QStringLiteral("преффикс в конце"), this);
  EInEnd->setObjectName(QStringLiteral("EInEnd"));
  EInEnd->setChecked(true);
  f->addRow(QStringLiteral("Начальный номер..........:"), eBeg);
  f->addRow(QStringLiteral("Шаг нумерации..............:"), eStep);
  f->addRow(QStringLiteral("Преффикс для счет-фактуры"), ePref);
  f->addRow(QString(), EInEnd);
  v->addLayout(f);
  auto* h = new QHBoxLayout;
  h->addStretch(1);
  BtnOk = new QPushButton(QStringLiteral("Выполнить"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnOk->setDefault(true);
  BtnCancel = new QPushButton(QStringLiteral("Отказ"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  h->addWidget(BtnOk);
  h->addWidget(BtnCancel);
  v->addLayout(h);
  SetButtonModalResult(BtnOk, mrOk);
  SetButtonModalResult(BtnCancel, mrCancel);
  // The prefix as typed; quoting it here would make it grow quotes at every save.
  connect(ePref, &QLineEdit::textChanged, this, [](const QString& Text) {
    if (TAmbIniFile* ini = SettingsStore()) ini->WriteString(kBoot, kPrefSF, Text);
  });
}

TFormAskNums* AskNumsForm() {
  static QPointer<TFormAskNums> form;
  if (!form) {
    form = new TFormAskNums;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, form.data(), [] { delete form.data(); });
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, form.data(), [] { delete form.data(); });
  }
  return form;
}

bool AskRenumbering(int& Start, int& Step, bool& InEnd, QString& Prefix) {
  TFormAskNums* form = AskNumsForm();
  if (form->ShowModal() != mrOk) return false;
  Start = WholeOrOne(form->eBeg->text());
  Step = WholeOrOne(form->eStep->text());
  InEnd = form->EInEnd->isChecked();
  Prefix = form->ePref->text();
  return true;
}

QString RenumberedNumber(int Number, const QString& Prefix, bool InEnd) {
  const QString n = QString::number(Number);
  return InEnd ? n + Prefix : Prefix + n;
}
