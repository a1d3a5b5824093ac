/*
 * Builds a read-only card of one wear charge and, on its second page, a grid with the postings of
 * the distribution document that took the charge. The constructor lays out the editors and gathers
 * them in FLabels; RecordChanged ties the lookups to their references on its first run and shows
 * the vehicle group by the object's type. For the postings page GetPageFormClass names the grid
 * class and InitPageForm hands the grid its document number, from which GetWhere makes the filter.
 * ApplyModeToControls keeps the editors shut while the pages stay reachable.
 */
#include "FormLossCard.h"

#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbLabel.h"
#include "CardFormGrid.h"
#include "CustomRef.h"
#include "BuhCombos.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridParProv.h"
#include "NewWidget.h"
#include "ShpzRef.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFormLossCard::TFormLossCard(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormLossCard"));
  DesignCaption = QStringLiteral("Запись о начислении износа");
  setWindowTitle(DesignCaption);
  PMain = NewNamed<QWidget>(this, QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(6, 6, 6, 6);
  auto* top = new QWidget(PMain);
  QGridLayout* grid = CardFormGrid(top);
  // Two editors a row: the second column ends it.
  auto add = [this](QWidget* Owner, QGridLayout* G, int& Row, int Col, auto* Editor, const QString& Caption, const char* Name,
                    const char* Field) {
    // FLabels goes along with each editor because two later steps live on it: RecordChanged reads
    // a lookup's label from it, and ApplyModeToControls takes its keys as the list of fields to
    // shut.
    PlaceCardEditor(Owner, G, Row, Col, Editor, Caption, Name, Field, FLabels);
    if (Col == 1) ++Row;
    return Editor;
  };
  int row = 0;
  eName = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Наименование"), "eName", "Name");
  eName->setFixedWidth(300);
  // eName stands alone in column 0, so the lambda has not moved the row on. Without this step
  // eOfcNum would land in the same cell; with it eOfcNum and eInvNum share row 1 and the row then
  // becomes 2.
  ++row;
  eOfcNum = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Номер карточки"), "eOfcNum", "OfcNum");
  eInvNum = add(top, grid, row, 1, new TFldEdit(top), QStringLiteral("Инвентарный №"), "eInvNum", "InvNum");
  eCost = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Перв. стоимость"), "eCost", "Cost");
  eLoss = add(top, grid, row, 1, new TFldEdit(top), QStringLiteral("Износ"), "eLoss", "Loss");
  EAccount = add(top, grid, row, 0, new TAmbFldRefLookup(top), QStringLiteral("Балансовый счет"), "EAccount", "Account");
  EAccLoss = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Баланс. счет износа"), "EAccLoss", "AccLoss");
  ESbdCode = add(top, grid, row, 0, new TAmbFldRefLookup(top), QStringLiteral("Подразделение"), "ESbdCode", "SbdCode");
  EEmpCode = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("МОЛ"), "EEmpCode", "EmpCode");
  EEqpCode = add(top, grid, row, 0, new TAmbFldRefLookup(top), QStringLiteral("Шифр оборудования"), "EEqpCode", "EqpCode");
  EAmrCode = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Шифр норм амор."), "EAmrCode", "AmrCode");
  EAnlCode = add(top, grid, row, 0, new TAmbFldRefLookup(top), QStringLiteral("Шифр аналит.учета"), "EAnlCode", "AnlCode");
  EAmrGroup = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Шифр группы амор."), "EAmrGroup", "AmrGroup");
  eAmrMonth = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Срок амортизации"), "eAmrMonth", "AmrMonth");
  eAmrNormCur = add(top, grid, row, 1, new TFldEdit(top), QStringLiteral("Годовая норма"), "eAmrNormCur", "AmrNormCur");
  eCbc = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Код бюдж.класс."), "eCbc", "Cbc");
  eCbc->setFixedWidth(200);
  eCbc->SetButtonEditStyle(AmbBESCustom);
  eCbc->OnButtonClick = [this](QObject*) { SelectCbcForEdit(eCbc, false); };
  ELosCode = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Шифр затрат"), "ELosCode", "LosCode");
  v->addWidget(top);

  auto* pages = new TAmbPageControl(PMain);
  pages->setObjectName(QStringLiteral("Page"));
  QWidget* more = pages->AddPage(QStringLiteral("Доп. характеристики"), QStringLiteral("pgMore"));
  auto* mg = new QGridLayout(more);
  GAuto = new QGroupBox(QStringLiteral(" Автотранспорт "), more);
  GAuto->setObjectName(QStringLiteral("GAuto"));
  auto* ag = new QGridLayout(GAuto);
  int arow = 0;
  eRace = add(GAuto, ag, arow, 0, new TFldEdit(GAuto), QStringLiteral("Полный пробег на момент начисления"), "eRace", "Race");
  ++arow;
  eRaceMY = add(GAuto, ag, arow, 0, new TFldEdit(GAuto), QStringLiteral("Пробег за последний расчетный период"), "eRaceMY", "RaceMY");
  auto* last = new QGroupBox(QStringLiteral(" Последнее начисление "), more);
  auto* lg = new QGridLayout(last);
  int lrow = 0;
  eLastSum = add(last, lg, lrow, 0, new TFldEdit(last), QStringLiteral("Сумма"), "eLastSum", "LastSum");
  eLastMon = add(last, lg, lrow, 1, new TFldEdit(last), QStringLiteral("Число месяцев"), "eLastMon", "LastMon");
  eLastNorm = add(last, lg, lrow, 0, new TFldEdit(last), QStringLiteral("Годовая норма"), "eLastNorm", "LastNorm");
  auto* corr = new QGroupBox(QStringLiteral(" Поправочная норма "), more);
  auto* cg = new QGridLayout(corr);
  int crow = 0;
  eAmrNorm = add(corr, cg, crow, 0, new TFldEdit(corr), QStringLiteral("Ставка (%)"), "eAmrNorm", "AmrNorm");
  mg->addWidget(GAuto, 0, 0);
  mg->addWidget(last, 1, 0);
  mg->addWidget(corr, 2, 0);
  mg->setRowStretch(3, 1);
  // The order of the AddPage calls fixes the page numbers: this page is index 1, the number
  // GetPageFormClass answers to.
  pages->AddPage(QStringLiteral("Проводки"), QStringLiteral("pgProv"));
  pages->setCurrentIndex(0);
  v->addWidget(pages, 1);
  AddControl(PMain, 1);
  SetPageControl(pages);
  resize(860, 520);
}

TFormLossCard::~TFormLossCard() {
  // The editors are children of PMain and go with it here, while the members of this class still
  // exist, not later in the base destructors.
  delete PMain;
  PMain = nullptr;
}

void TFormLossCard::RecordChanged() {
  TChildFormAvto::RecordChanged();
  if (TFldsRec* rec = GetRecord()) {
    const TFldRec* type = rec->FindField(QStringLiteral("Oftype"));
    // Vehicles have Oftype 2. A record without that field hides the group, while with no record at
    // all the group keeps its last state.
    GAuto->setVisible(type && type->GetAsInteger() == 2);
  }
  if (FRefsBound) return;
  // Set before the loop, so the lookups are bound once however many records are shown. A reference
  // not found at that time leaves its lookup unbound for the life of the form.
  FRefsBound = true;
  const std::pair<TAmbFldRefLookup*, int> refs[] = {{EAccount, 110}, {EAccLoss, 110}, {ESbdCode, 10},  {EEmpCode, 23},
                                                    {EEqpCode, 153}, {EAmrCode, 154}, {EAnlCode, 151}, {EAmrGroup, 158},
                                                    {ELosCode, kShpzRef}};
  for (const auto& [lookup, number] : refs)
    if (TCustomRef* ref = FindRefByNumber(number)) lookup->SetupForRef(ref, 110, FLabels.value(lookup), true, 4);
}

TGridLossProv::TGridLossProv(QWidget* Parent) : TGridParProv(Parent) { setObjectName(QStringLiteral("GridLossProv")); }

// Calls the TGridTools version directly, passing over any filter of the parent class TGridParProv.
// With HTableId "MfShzHdr" and ShzDocCode 57 the added condition is Prv.HTable_Id='mfshzhdr' AND
// Prv.HDoc_ID=57.
void TGridLossProv::GetWhere(QString& Text) {
  // By the document's header, not by a row of its own.
  TGridTools::GetWhere(Text);
  const QString own = QStringLiteral("Prv.HTable_Id=") + SqlStrLiteral(HTableId.toLower()) + QStringLiteral(" AND Prv.HDoc_ID=") +
                      SqlIntLiteral(ShzDocCode);
  // The brackets matter when the inherited text holds an OR: in "a OR b AND own" the document
  // condition would bind to b alone and rows of other documents would come through a.
  Text = Text.trimmed().isEmpty() ? own : QLatin1Char('(') + Text + QStringLiteral(") AND ") + own;
}

TFormClass TFormLossCard::GetPageFormClass(int Index) {
  if (Index == 1) return TFormClass::Of<TGridLossProv>();
  return {};
}

void TFormLossCard::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  auto* entries = qobject_cast<TGridLossProv*>(Form);
  // A page form of another class gets the base set-up and nothing more.
  if (!entries) return;
  // The postings of the distribution document that took this charge, only to be looked at.
  const TFldRec* doc = GetRecord() ? GetRecord()->FindField(QStringLiteral("ShzDocCode")) : nullptr;
  entries->SetHTableId(QStringLiteral("MfShzHdr"));
  entries->SetTableId(QStringLiteral("MfShzLst"));
  // A charge not yet taken by a document, or no record at all, gives 0, so the filter asks for
  // document 0 instead of dropping the condition.
  entries->ShzDocCode = doc && !doc->IsNull() ? doc->GetAsInteger() : 0;
  entries->SetHDocId(entries->ShzDocCode);
  entries->SetGridName(QStringLiteral("MFLoss"));
  entries->SetActions(MakeActionSet({actView}));
  entries->SetRights(MakeActionSet({actView}));
}

void TFormLossCard::ApplyModeToControls() {
  // The base goes first so that the two settings below have the last word over what it enables or
  // disables.
  TChildFormAvto::ApplyModeToControls();
  // The pages sit inside the main panel: it stays enabled so that "Проводки" can be opened;
  // the fields themselves are what stays shut.
  SetControlEnabled(PMain, true);
  // A snapshot is the run's: it is only looked at.
  for (QWidget* w : FLabels.keys()) SetControlEnabled(w, false);
}
