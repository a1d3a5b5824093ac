#include "MonFltForm.h"
#include "SqlMonitor.h"

#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "Prompter.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("SqlMonitor");
constexpr int kHistory = 32;

QComboBox* MakeCombo(QWidget* Parent, const char* Name) {
  auto* c = new QComboBox(Parent);
  c->setObjectName(QString::fromLatin1(Name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMinimumWidth(220);
  return c;
}

void Fill(QComboBox* Box, const QStringList& Items, const QString& Text) {
  Box->clear();
  Box->addItems(Items);
  Box->setEditText(Text);
}

void Push(QStringList& History, const QString& Text) {
  if (Text.isEmpty()) return;
  History.removeAll(Text);
  History.prepend(Text);
  while (History.size() > kHistory) History.removeLast();
}

QStringList ReadList(TAmbIniFile& Ini, const QString& Key) {
  return Ini.ReadString(kSection, Key, QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts).mid(0, kHistory);
}

}  // namespace

TMonFltHistory& MonFltHistory() {
  static TMonFltHistory history;
  return history;
}

void ReadMonitorFilter(TAmbIniFile& Ini, TFltRec& F) {
  F.Kind = Ini.ReadString(kSection, QStringLiteral("Kind"), QString());
  F.Name = Ini.ReadString(kSection, QStringLiteral("Name"), QString());
  F.Action = Ini.ReadString(kSection, QStringLiteral("Action"), QString());
  F.Find = Ini.ReadString(kSection, QStringLiteral("Find"), QString());
  F.Numbers = Ini.ReadString(kSection, QStringLiteral("Numbers"), QString());
  if (!ExpandNumberList(F.Numbers, F.NumberList)) F.NumberList.clear();
  F.WholeWords = Ini.ReadBool(kSection, QStringLiteral("WholeWords"), false);
  F.CaseSensitive = Ini.ReadBool(kSection, QStringLiteral("CaseSensitive"), false);
  F.Equals = Ini.ReadBool(kSection, QStringLiteral("Equals"), true);
  F.TimeComp = Ini.ReadInteger(kSection, QStringLiteral("TimeComp"), 0);
  const QStringList t = Ini.ReadString(kSection, QStringLiteral("Time"), QString()).split(QLatin1Char(':'));
  F.Time = t.size() == 3 ? t[0].toInt() * 3600 + t[1].toInt() * 60 + t[2].toInt() : 0;
  TMonFltHistory& h = MonFltHistory();
  h.Kind = ReadList(Ini, QStringLiteral("KindItem"));
  h.Name = ReadList(Ini, QStringLiteral("NameItem"));
  h.Action = ReadList(Ini, QStringLiteral("ActionItem"));
  h.Find = ReadList(Ini, QStringLiteral("FindItem"));
  h.Num = ReadList(Ini, QStringLiteral("NumItem"));
}

void WriteMonitorFilter(TAmbIniFile& Ini, const TFltRec& F) {
  Ini.EraseSection(kSection);
  Ini.WriteStringUnlessDefault(kSection, QStringLiteral("Kind"), F.Kind, QString());
  Ini.WriteStringUnlessDefault(kSection, QStringLiteral("Name"), F.Name, QString());
  Ini.WriteStringUnlessDefault(kSection, QStringLiteral("Action"), F.Action, QString());
  Ini.WriteStringUnlessDefault(kSection, QStringLiteral("Find"), F.Find, QString());
  Ini.WriteStringUnlessDefault(kSection, QStringLiteral("Numbers"), F.Numbers, QString());
  Ini.WriteBoolUnlessDefault(kSection, QStringLiteral("WholeWords"), F.WholeWords, false);
  Ini.WriteBoolUnlessDefault(kSection, QStringLiteral("CaseSensitive"), F.CaseSensitive, false);
  Ini.WriteBoolUnlessDefault(kSection, QStringLiteral("Equals"), F.Equals, true);
  Ini.WriteIntegerUnlessDefault(kSection, QStringLiteral("TimeComp"), F.TimeComp, 0);
  if (F.Time != 0)
    Ini.WriteString(kSection, QStringLiteral("Time"), QString::asprintf("%02d:%02d:%02d", F.Time / 3600, F.Time / 60 % 60, F.Time % 60));
  const TMonFltHistory& h = MonFltHistory();
  Ini.WriteStringUnlessDefault(kSection, QStringLiteral("KindItem"), h.Kind.join(QLatin1Char(';')), QString());
  Ini.WriteStringUnlessDefault(kSection, QStringLiteral("NameItem"), h.Name.join(QLatin1Char(';')), QString());
  Ini.WriteStringUnlessDefault(kSection, QStringLiteral("ActionItem"), h.Action.join(QLatin1Char(';')), QString());
  Ini.WriteStringUnlessDefault(kSection, QStringLiteral("FindItem"), h.Find.join(QLatin1Char(';')), QString());
  Ini.WriteStringUnlessDefault(kSection, QStringLiteral("NumItem"), h.Num.join(QLatin1Char(';')), QString());
}

TMonFltForm::TMonFltForm(QWidget* Parent) : TEditForm(Parent) {
  setObjectName(QStringLiteral("MonFltForm"));
  setWindowTitle(QStringLiteral("Фильтр запросов"));
  auto* root = new QVBoxLayout(ClientArea());

  auto* gExt = new QGroupBox(QStringLiteral(" Расширенный поиск "), ClientArea());
  auto* le = new QGridLayout(gExt);
  eKind = MakeCombo(gExt, "eKind");
  eName = MakeCombo(gExt, "eName");
  eAction = MakeCombo(gExt, "eAction");
  le->addWidget(new QLabel(QStringLiteral("Kind"), gExt), 0, 0);
  le->addWidget(eKind, 0, 1);
  le->addWidget(new QLabel(QStringLiteral("Name"), gExt), 1, 0);
  le->addWidget(eName, 1, 1);
  le->addWidget(new QLabel(QStringLiteral("Action"), gExt), 2, 0);
  le->addWidget(eAction, 2, 1);
  root->addWidget(gExt);

  auto* findRow = new QHBoxLayout;
  auto* gFind = new QGroupBox(QStringLiteral(" Текст для поиска "), ClientArea());
  auto* lf = new QVBoxLayout(gFind);
  eFind = MakeCombo(gFind, "eFind");
  cbWholeWords = new QCheckBox(QStringLiteral("Целое слово"), gFind);
  cbWholeWords->setObjectName(QStringLiteral("cbWholeWords"));
  cbCaseSensitive = new QCheckBox(QStringLiteral("Учитывать регистр"), gFind);
  cbCaseSensitive->setObjectName(QStringLiteral("cbCaseSensitive"));
  lf->addWidget(eFind);
  lf->addWidget(cbWholeWords);
  lf->addWidget(cbCaseSensitive);
  findRow->addWidget(gFind, 1);
  auto* gMust = new QGroupBox(QStringLiteral(" Должно "), ClientArea());
  auto* lm = new QVBoxLayout(gMust);
  rbEquals = new QRadioButton(QStringLiteral("Совпадать"), gMust);
  rbEquals->setObjectName(QStringLiteral("rbEquals"));
  rbNotEquals = new QRadioButton(QStringLiteral("Не совпадать"), gMust);
  rbNotEquals->setObjectName(QStringLiteral("rbNotEquals"));
  lm->addWidget(rbEquals);
  lm->addWidget(rbNotEquals);
  lm->addStretch(1);
  findRow->addWidget(gMust);
  root->addLayout(findRow);

  auto* lastRow = new QHBoxLayout;
  auto* gTime = new QGroupBox(QStringLiteral(" Время "), ClientArea());
  auto* lt = new QHBoxLayout(gTime);
  eTimeComp = new QComboBox(gTime);
  eTimeComp->setObjectName(QStringLiteral("eTimeComp"));
  eTimeComp->addItems({QString(), QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"), QStringLiteral("<"),
                       QStringLiteral(">="), QStringLiteral("<=")});
  lt->addWidget(eTimeComp);
  auto spin = [gTime, lt](const char* Name, int Max) {
    auto* s = new QSpinBox(gTime);
    s->setObjectName(QString::fromLatin1(Name));
    s->setRange(0, Max);
    lt->addWidget(s);
    return s;
  };
  eHour = spin("eHour", 23);
  eMin = spin("eMin", 59);
  eSec = spin("eSec", 59);
  lastRow->addWidget(gTime);
  auto* gNum = new QGroupBox(QStringLiteral(" № запросов "), ClientArea());
  auto* ln = new QVBoxLayout(gNum);
  eNum = MakeCombo(gNum, "eNum");
  eNum->setMinimumWidth(140);
  eNum->setToolTip(QStringLiteral("№ запросов через зяпятую. Например 1,3,5-9"));
  ln->addWidget(eNum);
  lastRow->addWidget(gNum, 1);
  root->addLayout(lastRow);
  BtnOk->setText(QStringLiteral("OK"));
}

void TMonFltForm::LoadFrom(const TFltRec& F, const TMonFltHistory& H) {
  Fill(eKind, H.Kind, F.Kind);
  Fill(eName, H.Name, F.Name);
  Fill(eAction, H.Action, F.Action);
  Fill(eFind, H.Find, F.Find);
  Fill(eNum, H.Num, F.Numbers);
  cbWholeWords->setChecked(F.WholeWords);
  cbCaseSensitive->setChecked(F.CaseSensitive);
  (F.Equals ? rbEquals : rbNotEquals)->setChecked(true);
  eTimeComp->setCurrentIndex(std::clamp(F.TimeComp, 0, 6));
  eHour->setValue(F.Time / 3600);
  eMin->setValue(F.Time / 60 % 60);
  eSec->setValue(F.Time % 60);
}

bool TMonFltForm::SaveTo(TFltRec& F, TMonFltHistory& H) {
  QString list;
  const QString numbers = eNum->currentText().trimmed();
  if (!ExpandNumberList(numbers, list)) {
    ShowMessage(QStringLiteral("Неаправильный формат списка номеров"));
    eNum->setFocus();
    return false;
  }
  F.Kind = eKind->currentText().trimmed();
  F.Name = eName->currentText().trimmed();
  F.Action = eAction->currentText().trimmed();
  F.Find = eFind->currentText().trimmed();
  F.Numbers = numbers;
  F.NumberList = list;
  F.WholeWords = cbWholeWords->isChecked();
  F.CaseSensitive = cbCaseSensitive->isChecked();
  F.Equals = rbEquals->isChecked();
  F.TimeComp = eTimeComp->currentIndex();
  F.Time = eHour->value() * 3600 + eMin->value() * 60 + eSec->value();
  Push(H.Kind, F.Kind);
  Push(H.Name, F.Name);
  Push(H.Action, F.Action);
  Push(H.Find, F.Find);
  Push(H.Num, F.Numbers);
  return true;
}

void TMonFltForm::CloseQuery(bool& CanClose) {
  TEditForm::CloseQuery(CanClose);
  if (!CanClose || ModalResult() != mrOk) return;
  TSqlData& d = SqlMonitorData();
  TFltRec filter;
  {
    QMutexLocker lock(&d.Lock);
    filter = FltRec();
  }
  if (!SaveTo(filter, MonFltHistory())) {
    CanClose = false;
    return;
  }
  {
    QMutexLocker lock(&d.Lock);
    FltRec() = filter;
  }
  if (TAmbIniFile* ini = UserSettingsFile()) WriteMonitorFilter(*ini, filter);
}

bool TMonFltForm::Execute(QWidget* Parent) {
  TMonFltForm form(Parent);
  TFltRec filter;
  {
    TSqlData& d = SqlMonitorData();
    QMutexLocker lock(&d.Lock);
    filter = FltRec();
  }
  form.LoadFrom(filter, MonFltHistory());
  return form.ShowModal() == mrOk;
}
