#include "FormAssetsCardChg.h"

#include "AmbEditCustom.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "BuhCombos.h"
#include "CustomRef.h"
#include "FldEdit.h"
#include "Prompter.h"
#include "ShpzRef.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QPushButton>

TFormAssetsCardChg::TFormAssetsCardChg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAssetsCardChg"));
  DesignCaption = QStringLiteral("Карточка");
  setWindowTitle(DesignCaption);
  // The caller writes the lines; the dialog only edits its record.
  WritesRecord = false;
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  int row = 0;
  const auto tick = [&](const char* Name, const QString& Caption, QWidget* Editor) {
    auto* c = new QCheckBox(Caption, main);
    c->setObjectName(QLatin1String(Name));
    g->addWidget(c, row, 0);
    g->addWidget(Editor, row, 1, 1, qobject_cast<TAmbFldRefLookup*>(Editor) ? 1 : 2);
    if (auto* lookup = qobject_cast<TAmbFldRefLookup*>(Editor)) {
      auto* name = new TAmbLabel(main);
      name->SetBevelInner(bvLowered);
      name->setMinimumWidth(200);
      lookup->SetDisplayControl(name);
      g->addWidget(name, row, 2);
    }
    FTicks << std::make_pair(c, Editor);
    ++row;
    return c;
  };
  const auto lookup = [&](const char* Name, const char* Field) {
    auto* e = new TAmbFldRefLookup(main);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(110);
    return e;
  };
  EKrAccount = lookup("EKrAccount", "KrAccount");
  LKrAccount = tick("LKrAccount", QStringLiteral("Балансовый счет"), EKrAccount);
  EKrEmpCode = lookup("EKrEmpCode", "KrEmpCode");
  LKrEmpCode = tick("LKrEmpCode", QStringLiteral("Материально-отв. лицо"), EKrEmpCode);
  EKrLosCode = lookup("EKrLosCode", "KrLosCode");
  LKrLosCode = tick("LKrLosCode", QStringLiteral("Шифр затрат"), EKrLosCode);
  EKrSbdCode = lookup("EKrSbdCode", "KrSbdCode");
  LKrSbdCode = tick("LKrSbdCode", QStringLiteral("Подразделение"), EKrSbdCode);
  EKrCbc = new TFldEdit(main);
  EKrCbc->setObjectName(QStringLiteral("EKrCbc"));
  EKrCbc->SetFieldName(QStringLiteral("KrCbc"));
  EKrCbc->SetButtonEditStyle(AmbBESCustom);
  EKrCbc->OnButtonClick = [this](QObject*) { EKrCbcButtonClick(); };
  LKrCbc = tick("LKrCbc", QStringLiteral("Код бюдж.класс."), EKrCbc);
  EKrAccLoss = lookup("EKrAccLoss", "KrAccLoss");
  LKrAccLoss = tick("LKrAccLoss", QStringLiteral("Балансовый счет износа"), EKrAccLoss);
  g->setColumnStretch(2, 1);
  AddControl(main, 1);
  resize(560, 10);
}

void TFormAssetsCardChg::RecordChanged() {
  TChildFormAvto::RecordChanged();
  if (FRefsBound) return;
  FRefsBound = true;
  const std::pair<TAmbFldRefLookup*, int> refs[] = {{EKrAccount, 110}, {EKrEmpCode, 23}, {EKrLosCode, kShpzRef},
                                                    {EKrSbdCode, 10},  {EKrAccLoss, 110}};
  // Each lookup's label as wide as the OK button.
  for (const auto& [editor, number] : refs)
    if (TCustomRef* ref = FindRefByNumber(number)) editor->SetupForRef(ref, BtnOk->width(), nullptr, true, 4);
}

void TFormAssetsCardChg::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  for (const auto& [box, editor] : FTicks)
    if (auto* e = qobject_cast<TAmbEditCustom*>(editor)) e->Required = Active && box->isChecked();
}

bool TFormAssetsCardChg::CheckBeforeSave() {
  SetChecking(true);
  const bool inherited = TChildFormAvto::CheckBeforeSave();
  SetChecking(false);
  return inherited && AnyColumnTicked(TickedColumns());
}

bool AnyColumnTicked(const QStringList& Columns) {
  if (!Columns.isEmpty()) return true;
  ShowMessage(QStringLiteral("Нет отмеченных"));
  return false;
}

void TFormAssetsCardChg::EKrCbcButtonClick() { SelectCbcForEdit(EKrCbc, false); }

QStringList TFormAssetsCardChg::TickedColumns() const {
  QStringList columns;
  for (const auto& [box, editor] : FTicks)
    if (box->isChecked())
      if (auto* e = dynamic_cast<TAmbEditCustom*>(editor)) columns << e->FieldName();
  return columns;
}
