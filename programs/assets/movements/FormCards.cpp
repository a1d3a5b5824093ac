#include "FormCards.h"
#include "FormAssetsCardChg.h"

#include "AssetRefNumbers.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbEditCustom.h"
#include "BuhCombos.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "MonthYearEdit.h"
#include "Prompter.h"
#include "ShpzRef.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

namespace {

void SetRequired(QWidget* Editor, bool On) {
  if (auto* e = qobject_cast<TAmbEditCustom*>(Editor)) e->Required = On;
  if (auto* e = qobject_cast<TFldComboBox*>(Editor)) e->Required = On;
  if (auto* e = qobject_cast<TMonthYearEdit*>(Editor)) e->Required = On;
}

}  // namespace

TFormCards::TFormCards(QWidget* Parent) : TFormMfDocSel(Parent) {
  setObjectName(QStringLiteral("FormCards"));
  DesignCaption = QStringLiteral("Карточка основного средства");
  setWindowTitle(DesignCaption);
  ChooserSubType = QStringLiteral("FormReValue");
  auto* box = new QGroupBox(QStringLiteral("Значения"), this);
  box->setObjectName(QStringLiteral("Значения"));
  auto* g = new QGridLayout(box);
  int row = 0;
  const auto tick = [&](const char* Name, const QString& Caption, const char* Column, QWidget* Editor, bool WithName = false) {
    auto* c = new QCheckBox(Caption, box);
    c->setObjectName(QLatin1String(Name));
    g->addWidget(c, row, 0);
    if (Editor) {
      g->addWidget(Editor, row, 1, 1, WithName ? 1 : 2, WithName ? Qt::Alignment() : Qt::AlignLeft);
      if (auto* lookup = qobject_cast<TAmbFldRefLookup*>(Editor)) {
        auto* name = new TAmbLabel(box);
        name->SetBevelInner(bvLowered);
        name->setMinimumWidth(200);
        lookup->SetDisplayControl(name);
        g->addWidget(name, row, 2);
      }
    }
    FTicks << TTick{c, Column, Editor};
    ++row;
    return c;
  };
  const auto lookup = [&](const char* Name, const char* Field) {
    auto* e = new TAmbFldRefLookup(box);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(110);
    return e;
  };
  const auto monthYear = [&](const char* Name, const char* Field) {
    auto* e = new TMonthYearEdit(box);
    e->setObjectName(QLatin1String(Name));
    e->SetFldRecName(QLatin1String(Field));
    e->setMinimumWidth(180);
    return e;
  };
  EBegDate = new TDateEdit(box);
  EBegDate->setObjectName(QStringLiteral("EBegDate"));
  EBegDate->SetFieldName(QStringLiteral("BegDate"));
  EBegDate->setFixedWidth(110);
  lDate = tick("lDate", QStringLiteral("Дата приобр. ОС"), "BegDate", EBegDate);
  EBudCode = lookup("EBudCode", "BudCode");
  LBudCode = tick("LBudCode", QStringLiteral("Бюджет"), "BudCode", EBudCode, true);
  ECbc = new TFldEdit(box);
  ECbc->setObjectName(QStringLiteral("ECbc"));
  ECbc->SetFieldName(QStringLiteral("Cbc"));
  ECbc->SetButtonEditStyle(AmbBESCustom);
  ECbc->OnButtonClick = [this](QObject*) { ECbcButtonClick(); };
  ECbc->setMinimumWidth(220);
  LCbc = tick("LCbc", QStringLiteral("Код бюдж. классификации"), "Cbc", ECbc);
  EAccount = lookup("EAccount", "Account");
  LAccount = tick("LAccount", QStringLiteral("Балансовый счет"), "Account", EAccount, true);
  EAccLoss = lookup("EAccLoss", "AccLoss");
  LAccLoss = tick("LAccLoss", QStringLiteral("Балансовый счет износа"), "AccLoss", EAccLoss, true);
  ESbdCode = lookup("ESbdCode", "SbdCode");
  LSbdCode = tick("LSbdCode", QStringLiteral("Подразделение"), "SbdCode", ESbdCode, true);
  EEmpCode = lookup("EEmpCode", "EmpCode");
  LEmpCode = tick("LEmpCode", QStringLiteral("МОЛ"), "EmpCode", EEmpCode, true);
  EEqpCode = lookup("EEqpCode", "EqpCode");
  LEqpCode = tick("LEqpCode", QStringLiteral("Шифр оборудования"), "EqpCode", EEqpCode, true);
  EAmrCode = lookup("EAmrCode", "AmrCode");
  LAmrCode = tick("LAmrCode", QStringLiteral("Шифр норм амор."), "AmrCode", EAmrCode, true);
  EAnlCode = lookup("EAnlCode", "AnlCode");
  LAnlCode = tick("LAnlCode", QStringLiteral("Шифр аналит.учета"), "AnlCode", EAnlCode, true);
  ELosCode = lookup("ELosCode", "LosCode");
  LLosCode = tick("LLosCode", QStringLiteral("Шифр затрат"), "LosCode", ELosCode, true);
  EPlace = lookup("EPlace", "Place");
  lPlace = tick("lPlace", QStringLiteral("Рабочее место"), "Place", EPlace, true);
  EFlgNoCalc = new TFldComboBox(box);
  EFlgNoCalc->setObjectName(QStringLiteral("EFlgNoCalc"));
  EFlgNoCalc->SetFieldName(QStringLiteral("FlgNoCalc"));
  EFlgNoCalc->SetIsNumeric(true);
  EFlgNoCalc->SetChoiceList({QStringLiteral("Да;0"), QStringLiteral("Нет;1")});
  LFlgNoCalc = tick("LFlgNoCalc", QStringLiteral("Начислять амортизацию"), "FlgNoCalc", EFlgNoCalc);
  eAmrMY = monthYear("eAmrMY", "AmrMY");
  LAmrMY = tick("LAmrMY", QStringLiteral("Начало амортизации"), "AmrMY", eAmrMY);
  ELastMY = monthYear("ELastMY", "LastMY");
  LLastMY = tick("LLastMY", QStringLiteral("Период последней амортизации"), "LastMY", ELastMY);
  ELoss = new TFldEdit(box);
  ELoss->setObjectName(QStringLiteral("ELoss"));
  ELoss->setFixedWidth(110);
  LLoss = tick("LLoss", QStringLiteral("Износ (процент от начальной стоимости)"), "Loss", ELoss);
  NoNalPanel = new QWidget(box);
  NoNalPanel->setObjectName(QStringLiteral("NoNalPanel"));
  NoNalPanel->hide();
  g->setColumnStretch(2, 1);
  AddControl(box, 1);
  resize(640, 640);
}

void TFormCards::RecordChanged() {
  TFormMfDocSel::RecordChanged();
  if (FRefsBound) return;
  FRefsBound = true;
  const std::pair<TAmbFldRefLookup*, int> refs[] = {{EBudCode, kBudgetRefNo}, {EAccount, kChartRefNo},   {EAccLoss, kChartRefNo},
                                                    {ESbdCode, kSbdRefNo},     {EEmpCode, kMolRefNo},     {EEqpCode, kEqpRefNo},
                                                    {EAmrCode, kAmrShifrRefNo}, {EAnlCode, kAnlRefNo},    {ELosCode, kShpzRef},
                                                    {EPlace, kPlaceRefNo}};
  for (const auto& [editor, number] : refs)
    if (TCustomRef* ref = FindRefByNumber(number)) editor->SetupForRef(ref, 110, nullptr, true, 4);
}

void TFormCards::SetChecking(bool Active) {
  TFormMfDocSel::SetChecking(Active);
  for (const TTick& t : FTicks)
    if (t.Editor && t.Editor != ELoss) SetRequired(t.Editor, Active && t.Box->isChecked());
}

bool TFormCards::CheckBeforeSave() {
  SetChecking(true);
  const bool inherited = TFormMfDocSel::CheckBeforeSave();
  SetChecking(false);
  return inherited && AnyColumnTicked(TickedColumns());
}

void TFormCards::ECbcButtonClick() { SelectCbcForEdit(ECbc, false); }

QStringList TFormCards::TickedColumns() const {
  QStringList columns;
  for (const TTick& t : FTicks)
    if (t.Box->isChecked()) columns << QLatin1String(t.Column);
  return columns;
}

double TFormCards::LossPercent() const {
  QString text = ELoss->text().trimmed();
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  return text.toDouble();
}
