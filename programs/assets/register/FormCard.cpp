#include "FormCard.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kCouRefNo = 799;
constexpr int kSbdRefNo = 10;
constexpr int kMolRefNo = 23;
constexpr int kPlaceRefNo = 9;
constexpr int kBudgetRefNo = 31;
constexpr int kChartRefNo = 110;

}  // namespace

TFormCard::TFormCard(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormCard"));
  DesignCaption = QStringLiteral("Карточка основного средства");
  setWindowTitle(DesignCaption);
  // A new card is written by "Сохранить", not when the window opens.
  NoModeCheck = true;
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(6, 6, 6, 6);
  auto* top = new QWidget(PMain);
  auto* grid = new QGridLayout(top);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(5, 1);
  int row = 0;
  int col = 0;
  // Two columns of labelled editors, a lookup with the chosen row's name beside it.
  auto add = [&](QWidget* Parent, QGridLayout* G, int& Row, int Col, auto* Editor, const QString& Caption, const char* Name,
                 const char* Field) {
    auto* label = new QLabel(Caption, Parent);
    Editor->setObjectName(QString::fromLatin1(Name));
    Editor->SetFieldName(QString::fromLatin1(Field));
    Editor->SetLabelControl(label);
    Editor->setFixedWidth(110);
    G->addWidget(label, Row, Col * 3);
    G->addWidget(Editor, Row, Col * 3 + 1);
    FLabels.insert(Editor, label);
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(Editor)>, TAmbFldRefLookup>) {
      auto* name = new TAmbLabel(Parent);
      name->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Name"));
      name->SetBevelInner(bvLowered);
      name->setMinimumWidth(140);
      Editor->SetDisplayControl(name);
      G->addWidget(name, Row, Col * 3 + 2);
    }
    ++Row;
    return Editor;
  };
  EReg = add(top, grid, row, col, new TAmbFldRefLookup(top), QStringLiteral("ЦОУ"), "EReg", "Reg");
  eName = add(top, grid, row, col, new TFldEdit(top), QStringLiteral("Наименование"), "eName", "Name");
  eName->setFixedWidth(260);
  eBegDateEdit = add(top, grid, row, col, new TDateEdit(top), QStringLiteral("Дата приобр. ОС"), "eBegDateEdit", "BegDate");
  eOfcNum = add(top, grid, row, col, new TFldEdit(top), QStringLiteral("Номер карточки"), "eOfcNum", "OfcNum");
  eInvNum = add(top, grid, row, col, new TFldEdit(top), QStringLiteral("Инвентарный №"), "eInvNum", "InvNum");
  eCost = add(top, grid, row, col, new TFldEdit(top), QStringLiteral("Перв. стоимость"), "eCost", "Cost");
  eLoss = add(top, grid, row, col, new TFldEdit(top), QStringLiteral("Износ"), "eLoss", "Loss");
  eBegLoss = add(top, grid, row, col, new TFldEdit(top), QStringLiteral("Перв. износ"), "eBegLoss", "BegLoss");
  row = 0;
  col = 1;
  ESbdCode = add(top, grid, row, col, new TAmbFldRefLookup(top), QStringLiteral("Подразделение"), "ESbdCode", "SbdCode");
  EEmpCode = add(top, grid, row, col, new TAmbFldRefLookup(top), QStringLiteral("МОЛ"), "EEmpCode", "EmpCode");
  EPlace = add(top, grid, row, col, new TAmbFldRefLookup(top), QStringLiteral("Рабочее место"), "EPlace", "Place");
  eAmrMonth = add(top, grid, row, col, new TFldEdit(top), QStringLiteral("Срок амортизации"), "eAmrMonth", "AmrMonth");
  EBudCode = add(top, grid, row, col, new TAmbFldRefLookup(top), QStringLiteral("Бюджет"), "EBudCode", "BudCode");
  EAccount = add(top, grid, row, col, new TAmbFldRefLookup(top), QStringLiteral("Балансовый счет"), "EAccount", "Account");
  eAmrNormCur = add(top, grid, row, col, new TFldEdit(top), QStringLiteral("Годовая норма"), "eAmrNormCur", "AmrNormCur");
  ECbc = add(top, grid, row, col, new TFldEdit(top), QStringLiteral("Код бюдж.класс."), "ECbc", "Cbc");
  ECbc->setFixedWidth(180);
  v->addWidget(top);

  auto* pages = new TAmbPageControl(PMain);
  pages->setObjectName(QStringLiteral("Page"));
  QWidget* more = pages->AddPage(QStringLiteral("Доп. характеристики"), QStringLiteral("pgMain"));
  auto* mg = new QGridLayout(more);
  mg->setColumnStretch(2, 1);
  int mrow = 0;
  EMaker = add(more, mg, mrow, 0, new TFldEdit(more), QStringLiteral("Изготовитель"), "EMaker", "Maker");
  EModel = add(more, mg, mrow, 0, new TFldEdit(more), QStringLiteral("Модель"), "EModel", "Model");
  ESerNum = add(more, mg, mrow, 0, new TFldEdit(more), QStringLiteral("Серийный №"), "ESerNum", "SerNum");
  EComm = add(more, mg, mrow, 0, new TFldEdit(more), QStringLiteral("Комментарий"), "EComm", "Comm");
  for (TFldEdit* e : {EMaker, EModel, ESerNum, EComm}) e->setFixedWidth(300);
  mg->setRowStretch(mrow, 1);
  v->addWidget(pages, 1);
  AddControl(PMain, 1);
  SetPageControl(pages);
  resize(860, 480);
}

TFormCard::~TFormCard() {
  // The editors are bound to the list's record, which outlives the window's base class.
  delete PMain;
  PMain = nullptr;
}

void TFormCard::RecordChanged() {
  TChildFormAvto::RecordChanged();
  if (FRefsBound) return;
  FRefsBound = true;
  const std::pair<TAmbFldRefLookup*, int> refs[] = {{EReg, kCouRefNo},       {ESbdCode, kSbdRefNo},    {EEmpCode, kMolRefNo},
                                                    {EPlace, kPlaceRefNo},   {EBudCode, kBudgetRefNo}, {EAccount, kChartRefNo}};
  for (const auto& [lookup, number] : refs)
    if (TCustomRef* ref = FindRefByNumber(number)) lookup->SetupForRef(ref, 110, FLabels.value(lookup), true, 4);
}

void TFormCard::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // The centre is the card's own; a card moves to another only by a movement document.
  SetControlEnabled(EReg, false);
}
