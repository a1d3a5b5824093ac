/*
 * Builds a grid of tick boxes paired with editors bound to a record, and accepts the dialog only
 * when something is ticked. The constructor creates the rows; SetCardFile then shows or hides the
 * account, person and warehouse rows to suit the card file. CheckBeforeSave turns the ticks into
 * mandatory flags just for the time of the base class check. The outcome is left in the boxes and
 * in the bound record for the caller.
 */
#include "FormStorCards.h"

#include "AmbFldRefLookup.h"
#include "BuhCombos.h"
#include "CustomRef.h"
#include "FldEdit.h"
#include "Prompter.h"
#include "StorDef.h"
#include "StorUtils.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kBudgetRefNo = 31;
constexpr int kChartRefNo = 110;
constexpr int kMolRefNo = 23;
constexpr int kWarehouseRefNo = 120;
constexpr int kSubdivisionRefNo = 10;
constexpr int kWorkplaceRefNo = 9;

}  // namespace

TFormStorCards::TFormStorCards(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormStorCards"));
  DesignCaption = QStringLiteral("Карточка");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  NoModeCheck = true;
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setColumnStretch(2, 1);
  int row = 0;
  auto add = [&](QCheckBox*& Box, const char* BoxName, const QString& Caption, auto*& Editor, const char* Name, const char* Field,
                 int RefNo) {
    Box = new QCheckBox(Caption, PMain);
    Box->setObjectName(QString::fromLatin1(BoxName));
    // The class to create comes from the declared type of the member passed in: ECbc yields a
    // TFldEdit, EBudCode a TAmbFldRefLookup.
    Editor = new std::remove_reference_t<decltype(*Editor)>(PMain);
    Editor->setObjectName(QString::fromLatin1(Name));
    Editor->SetFieldName(QString::fromLatin1(Field));
    Editor->setFixedWidth(120);
    grid->addWidget(Box, row, 0);
    grid->addWidget(Editor, row, 1);
    // Settled at compile time, so the TFldEdit row never touches the lookup calls and its RefNo of
    // 0 is not used.
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(*Editor)>, TAmbFldRefLookup>) {
      if (TCustomRef* ref = FindRefByNumber(RefNo)) Editor->SetupForRef(ref, 120, nullptr, true, 4);
      if (QWidget* name = Editor->DisplayControl()) {
        name->setMinimumWidth(BtnOk ? BtnOk->sizeHint().width() * 2 : 160);
        grid->addWidget(name, row, 2);
      }
    }
    ++row;
  };
  add(LBudCode, "LBudCode", QStringLiteral("Бюджет"), EBudCode, "EBudCode", "BudCode", kBudgetRefNo);
  add(LCbc, "LCbc", QStringLiteral("Код бюдж.класс."), ECbc, "ECbc", "Cbc", 0);
  // Has to follow add, which creates the editor and fixes its width at 120.
  ECbc->setFixedWidth(200);
  ECbc->SetButtonEditStyle(AmbBESCustom);
  ECbc->OnButtonClick = [this](QObject*) { ECbcButtonClick(); };
  add(LAccount, "LAccount", QStringLiteral("Балансовый счет"), EAccount, "EAccount", "Account", kChartRefNo);
  add(lRspCode, "lRspCode", QStringLiteral("Подотчетник"), ERspCode, "ERspCode", "RspCode", kMolRefNo);
  add(lSklCode, "lSklCode", QStringLiteral("Склад"), ESklCode, "ESklCode", "SklCode", kWarehouseRefNo);
  add(lSbdCode, "lSbdCode", QStringLiteral("Подразделение"), ESbdCode, "ESbdCode", "SbdCode", kSubdivisionRefNo);
  add(LPlace, "LPlace", QStringLiteral("Место"), EPlace, "EPlace", "Place", kWorkplaceRefNo);
  // The subdivision row exists but stays hidden, and CheckBeforeSave leaves it out of its list, so
  // its tick never counts.
  for (QWidget* w : {static_cast<QWidget*>(lSbdCode), static_cast<QWidget*>(ESbdCode)}) w->setVisible(false);
  if (QWidget* name = ESbdCode->DisplayControl()) name->setVisible(false);
  AddControl(PMain, 1);
  resize(520, 10);
}

TFormStorCards::~TFormStorCards() {
  // The editors are bound to the list's record.
  delete PMain;
  PMain = nullptr;
}

void TFormStorCards::SetCardFile(TStorCardType* CardFile) {
  FCardFile = CardFile;
  SetRecordTitle(CardFile ? CardFile->GetName() : QString());
  // The name shown beside a code is a separate widget in the third column, so it must be switched
  // together with the box and the editor.
  auto show = [](QCheckBox* Box, TAmbFldRefLookup* Editor, bool Visible) {
    Box->setVisible(Visible);
    Editor->setVisible(Visible);
    if (QWidget* name = Editor->DisplayControl()) name->setVisible(Visible);
  };
  show(LAccount, EAccount, CardFileSplitsBy(CardFile, QStringLiteral("account")));
  show(lRspCode, ERspCode, CardFileSplitsBy(CardFile, QStringLiteral("rspcode")));
  show(lSklCode, ESklCode, CardFileSplitsBy(CardFile, QStringLiteral("sklcode")));
  EPlace->setEnabled(false);
}

void TFormStorCards::ECbcButtonClick() { SelectCbcForEdit(ECbc, true); }

bool TFormStorCards::CheckBeforeSave() {
  const std::pair<QCheckBox*, TAmbEditCustom*> rows[] = {
      {LBudCode, EBudCode}, {LCbc, ECbc}, {LAccount, EAccount}, {lRspCode, ERspCode}, {lSklCode, ESklCode}};
  bool any = false;
  for (const auto& [box, editor] : rows) {
    // isHidden tells whether the row itself was hidden, so a tick left on a row the card file does
    // not use is ignored.
    const bool ticked = !box->isHidden() && box->isChecked();
    editor->Required = ticked;
    any = any || ticked;
  }
  bool ok = false;
  // Required must not outlive this check, so the flags are dropped on an exception too before it
  // travels on.
  try {
    ok = TChildFormAvto::CheckBeforeSave();
  } catch (...) {
    for (const auto& [box, editor] : rows) editor->Required = false;
    throw;
  }
  for (const auto& [box, editor] : rows) editor->Required = false;
  if (!ok) return false;
  // A tick on the workplace row alone is enough to pass; that row is not in the list above, so its
  // editor is not made mandatory.
  if (any || LPlace->isChecked()) return true;
  ShowMessage(QStringLiteral("Нет отмеченных"));
  return false;
}
