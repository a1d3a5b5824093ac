#include "PlpDialogs.h"

#include "AmbFldRefLookup.h"
#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "BuhRefs.h"
#include "DateEdit.h"
#include "Prompter.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>
#include <memory>

namespace {

QDialogButtonBox* Buttons(QDialog* Dialog, const char* Ok, const char* Cancel) {
  auto* b = new QDialogButtonBox(Dialog);
  b->addButton(QString::fromUtf8(Ok), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("BtnOk"));
  b->addButton(QString::fromUtf8(Cancel), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("BtnCancel"));
  QObject::connect(b, &QDialogButtonBox::rejected, Dialog, &QDialog::reject);
  return b;
}

// A whole number typed in the copy dialog (a fraction is rounded).
bool ReadWhole(const QString& Text, int& Value) {
  bool ok = false;
  const double v = QString(Text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok || std::abs(v) > 2e9) return false;
  Value = int(std::lround(v));
  return true;
}

std::unique_ptr<TFormCopyTo>& CopyDialog() {
  static std::unique_ptr<TFormCopyTo> d;
  return d;
}

std::unique_ptr<TFormReplace>& KeptReplace() {
  static std::unique_ptr<TFormReplace> d;
  return d;
}

std::unique_ptr<TFormChangeDateReg>& TaxDialog() {
  static std::unique_ptr<TFormChangeDateReg> d;
  return d;
}

const QString kReplaceSection = QStringLiteral("FormReplace");

}  // namespace

// ---- copy ----

TFormCopyTo::TFormCopyTo(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormCopyTo"));
  setWindowTitle(QStringLiteral("Копирование платежных поручений"));
  auto* v = new QVBoxLayout(this);
  auto* h = new QHBoxLayout;
  auto* what = new QGroupBox(QStringLiteral(" Копировать "), this);
  auto* wv = new QVBoxLayout(what);
  RbCurrent = new QRadioButton(QStringLiteral("Текущее п/п"), what);
  RbMarked = new QRadioButton(QStringLiteral("Отмеченные"), what);
  RbAll = new QRadioButton(QStringLiteral("Всей выборке"), what);
  for (QRadioButton* r : {RbCurrent, RbMarked, RbAll}) wv->addWidget(r);
  auto* reg = new QGroupBox(QStringLiteral(" Регистрация "), this);
  auto* g = new QGridLayout(reg);
  EDate = new TDateEdit(reg);
  EDate->setObjectName(QStringLiteral("EDate"));
  ENumber = new QLineEdit(reg);
  ENumber->setObjectName(QStringLiteral("ENumber"));
  EStep = new QLineEdit(reg);
  EStep->setObjectName(QStringLiteral("EStep"));
  g->addWidget(new QLabel(QStringLiteral("На дату:"), reg), 0, 0);
  g->addWidget(EDate, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Начиная с №:"), reg), 1, 0);
  g->addWidget(ENumber, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("С шагом.........:"), reg), 2, 0);
  g->addWidget(EStep, 2, 1);
  h->addWidget(what, 1);
  h->addWidget(reg, 1);
  v->addLayout(h);
  auto* b = Buttons(this, "Копировать", "Отказ");
  connect(b, &QDialogButtonBox::accepted, this, &TFormCopyTo::BtnCopyClick);
  v->addWidget(b);
}

bool TFormCopyTo::ReadValues(TDateTime& Date, int& Number, int& Step) {
  int number = 0, step = 0;
  if (!ReadWhole(ENumber->text(), number) || !ReadWhole(EStep->text(), step)) {
    ShowMessage(QStringLiteral("Недопустимое значение!"));
    return false;
  }
  Date = EDate->Date();
  Number = number;
  Step = step;
  return true;
}

void TFormCopyTo::BtnCopyClick() {
  TDateTime d;
  int n = 0, s = 0;
  if (EDate->Date().IsZero()) {
    ShowMessage(QStringLiteral("Недопустимое значение!"));
    EDate->setFocus();
    return;
  }
  if (ReadValues(d, n, s)) accept();
}

bool ShowPlpCopyDialog(bool Multi, TDateTime& Date, int& Number, int& Step) {
  auto& d = CopyDialog();
  if (!d) d = std::make_unique<TFormCopyTo>();
  (Multi ? d->RbMarked : d->RbCurrent)->setChecked(true);
  d->EDate->SetDate(Date);
  d->ENumber->setText(QString::number(Number));
  d->EStep->setText(QString::number(Step));
  d->ENumber->setFocus();
  if (d->exec() != QDialog::Accepted) return false;
  return d->ReadValues(Date, Number, Step);
}

// ---- replace ----

TFormReplace::TFormReplace(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormReplace"));
  setWindowTitle(QStringLiteral("Замена"));
  auto* g = new QGridLayout(this);
  EFind = new QComboBox(this);
  EFind->setObjectName(QStringLiteral("EFind"));
  EFind->setEditable(true);
  EReplace = new QComboBox(this);
  EReplace->setObjectName(QStringLiteral("EReplace"));
  EReplace->setEditable(true);
  g->addWidget(new QLabel(QStringLiteral("Искать текст"), this), 0, 0);
  g->addWidget(EFind, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Заменить на"), this), 1, 0);
  g->addWidget(EReplace, 1, 1);
  CbCase = new QCheckBox(QStringLiteral("Учитывать регистр"), this);
  CbCase->setObjectName(QStringLiteral("CbCase"));
  CbWhole = new QCheckBox(QStringLiteral("Слово целиком"), this);
  CbWhole->setObjectName(QStringLiteral("CbWhole"));
  CbAll = new QCheckBox(QStringLiteral("Заменить все"), this);
  CbAll->setObjectName(QStringLiteral("CbAll"));
  g->addWidget(CbCase, 2, 1);
  g->addWidget(CbWhole, 3, 1);
  g->addWidget(CbAll, 4, 1);
  auto* b = Buttons(this, "Заменить", "Отказ");
  connect(b, &QDialogButtonBox::accepted, this, &TFormReplace::BtnReplaceClick);
  g->addWidget(b, 5, 0, 1, 2);
  if (TAmbIniFile* ini = UserSettingsFile()) {
    const auto list = [ini](const char* Key) {
      return ini->ReadString(kReplaceSection, QString::fromLatin1(Key), QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    };
    EFind->addItems(list("FindList"));
    EReplace->addItems(list("ReplaceList"));
    EFind->setCurrentText(ini->ReadString(kReplaceSection, QStringLiteral("FindItem"), QString()));
    EReplace->setCurrentText(ini->ReadString(kReplaceSection, QStringLiteral("ReplaceItem"), QString()));
    CbWhole->setChecked(ini->ReadBool(kReplaceSection, QStringLiteral("WholeWords"), false));
    CbCase->setChecked(ini->ReadBool(kReplaceSection, QStringLiteral("CaseSensitive"), false));
    CbAll->setChecked(ini->ReadBool(kReplaceSection, QStringLiteral("ReplaceAll"), false));
  }
}

TFormReplace::~TFormReplace() { SaveSettings(); }

void TFormReplace::SaveSettings() {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return;
  ini->EraseSection(kReplaceSection);
  const auto flag = [ini](const char* Key, bool On) {
    if (On) ini->WriteBool(kReplaceSection, QString::fromLatin1(Key), true);
  };
  flag("WholeWords", CbWhole->isChecked());
  flag("CaseSensitive", CbCase->isChecked());
  flag("ReplaceAll", CbAll->isChecked());
  const auto items = [](QComboBox* Box) {
    QStringList out;
    for (int i = 0; i < Box->count(); ++i) out << Box->itemText(i);
    return out.join(QLatin1Char(';'));
  };
  ini->WriteString(kReplaceSection, QStringLiteral("FindList"), items(EFind));
  ini->WriteString(kReplaceSection, QStringLiteral("ReplaceList"), items(EReplace));
  if (!EFind->currentText().isEmpty()) ini->WriteString(kReplaceSection, QStringLiteral("FindItem"), EFind->currentText());
  if (!EReplace->currentText().isEmpty()) ini->WriteString(kReplaceSection, QStringLiteral("ReplaceItem"), EReplace->currentText());
}

void TFormReplace::PushHistory(QComboBox* Box, const QString& Text) {
  const int at = Box->findText(Text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at >= 0) Box->removeItem(at);
  Box->insertItem(0, Text);
  while (Box->count() > HistorySize) Box->removeItem(Box->count() - 1);
  Box->setCurrentIndex(0);
}

void TFormReplace::BtnReplaceClick() {
  if (EFind->currentText().isEmpty()) {
    ShowMessage(QStringLiteral("Задайте текст для поиска"));
    EFind->setFocus();
    return;
  }
  PushHistory(EFind, EFind->currentText());
  PushHistory(EReplace, EReplace->currentText());
  accept();
}

TFormReplace* ReplaceDialog() {
  auto& d = KeptReplace();
  if (!d) d = std::make_unique<TFormReplace>();
  return d.get();
}

void FreeReplaceDialog() { KeptReplace().reset(); }

bool ShowReplaceDialog(QString& FindText, QString& ReplaceText, bool& CaseSensitive, bool& WholeWord, bool& ReplaceAll) {
  TFormReplace* d = ReplaceDialog();
  if (d->exec() != QDialog::Accepted) return false;
  FindText = d->EFind->currentText();
  ReplaceText = d->EReplace->currentText();
  CaseSensitive = d->CbCase->isChecked();
  WholeWord = d->CbWhole->isChecked();
  ReplaceAll = d->CbAll->isChecked();
  return true;
}

// ---- tax period ----

TFormChangeDateReg::TFormChangeDateReg(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormChangeDateReg"));
  setWindowTitle(QStringLiteral("Изменение параметров"));
  auto* g = new QGridLayout(this);
  ETaxPeriod = new QLineEdit(this);
  ETaxPeriod->setObjectName(QStringLiteral("ETaxPeriod"));
  ETrbDate = new QLineEdit(this);
  ETrbDate->setObjectName(QStringLiteral("ETrbDate"));
  g->addWidget(new QLabel(QStringLiteral("Налоговый период"), this), 0, 0);
  g->addWidget(ETaxPeriod, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Дата требования"), this), 1, 0);
  g->addWidget(ETrbDate, 1, 1);
  auto* b = Buttons(this, "Изменить", "Отказ");
  connect(b, &QDialogButtonBox::accepted, this, &QDialog::accept);
  g->addWidget(b, 2, 0, 1, 2);
}

bool ShowChangeTaxPeriodDialog(QString& TaxPeriod, QString& TrbDate) {
  auto& d = TaxDialog();
  if (!d) d = std::make_unique<TFormChangeDateReg>();
  d->ETaxPeriod->setText(TaxPeriod);
  d->ETrbDate->setText(TrbDate);
  if (d->exec() != QDialog::Accepted) return false;
  TaxPeriod = d->ETaxPeriod->text();
  TrbDate = d->ETrbDate->text();
  return true;
}

// ---- COSGU of marked orders ----

TFormPlpChgCosgu::TFormPlpChgCosgu(QWidget* Parent) : TChildFormAvto(Parent) {
  setWindowTitle(QStringLiteral("Изменение отмеченных"));
  WritesRecord = false;
  auto* w = new QWidget(this);
  auto* h = new QHBoxLayout(w);
  CbCosgu = new QCheckBox(QStringLiteral("КОСГУ"), w);
  CbCosgu->setObjectName(QStringLiteral("CbCosgu"));
  ECOSGU = new TAmbFldRefLookup(w);
  ECOSGU->setObjectName(QStringLiteral("ECOSGU"));
  ECOSGU->SetFieldName(QStringLiteral("COSGU"));
  ECOSGU->SetSysNo(kBuhCosguRef);
  h->addWidget(CbCosgu);
  h->addWidget(ECOSGU, 1);
  auto* name = new QLabel(w);
  name->setFixedWidth(65);
  h->addWidget(name);
  ECOSGU->SetDisplayControl(name);
  AddControl(w);
  BtnOk->setText(QStringLiteral("Применить"));
  resize(420, 110);
}

void TFormPlpChgCosgu::SetChecking(bool Active) { ECOSGU->Required = Active && CbCosgu->isChecked(); }

bool TFormPlpChgCosgu::CheckBeforeSave() {
  if (!CbCosgu->isChecked()) {
    ShowMessage(QStringLiteral("Нет отмеченных"));
    return false;
  }
  return TChildFormAvto::CheckBeforeSave();
}
