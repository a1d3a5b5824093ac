/*
 * Edits one stock card, with its documents and precious metals on further pages. The card file
 * found by the record's DefCode steers the window: it decides which rows are shown, which fields
 * make a card unique and how the price behaves. RecordChanged and ApplyModeToControls both look it
 * up again; the latter also counts the document lines of the card and locks the fields they depend
 * on. Editor callbacks work on Record and keep count, price and sum in step. Recalculation is the
 * exception to saving on OK, as it stores the card at once and reads it back.
 */
#include "FormStorCard.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "BuhCombos.h"
#include "GridDocCard.h"
#include "GridStorDragMet.h"
#include "NewWidget.h"
#include "QueryUtils.h"
#include "StorCardRoutines.h"
#include "TempTableBuild.h"
#include "AmbQuery.h"
#include "CheckUniq.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Numbers by which SetupLookups finds the reference behind each lookup; if none is found, that
// lookup stays unbound.
constexpr int kBudgetRefNo = 31;
constexpr int kChartRefNo = 110;
constexpr int kWarehouseRefNo = 120;
constexpr int kMolRefNo = 23;
constexpr int kUnitRefNo = 121;
constexpr int kNomRefNo = 5;

// A missing record, a missing field and a NULL all read as zero, so the handlers below can
// calculate without testing each value.
Currency Money(TFldsRec* Rec, const char* Name) {
  TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

// Rounds to two decimals, halves away from zero: 2.345 is stored as 2.35 and -2.345 as -2.35. A
// field the record lacks is ignored.
void SetMoney(TFldsRec* Rec, const char* Name, const Currency& Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr) f->SetAsCurrency(Value.Round(2, TRoundMode::HalfAway));
}

}  // namespace

TFormStorCard::TFormStorCard(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormStorCard"));
  DesignCaption = QStringLiteral("Карточка");
  setWindowTitle(DesignCaption);
  // A new card is written by "Сохранить", not when the window opens.
  NoModeCheck = true;
  PMain = NewNamed<QWidget>(this, QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(6, 6, 6, 6);
  auto* attrs = new QWidget(PMain);
  auto* grid = new QGridLayout(attrs);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setColumnStretch(2, 1);
  int row = 0;
  // Adds one caption and editor row. The label is remembered in FLabels so that ShowRow can hide
  // it with its editor and SetupLookups can pass it on.
  auto add = [&](auto* Editor, const QString& Caption, const char* Name, const char* Field, bool Display) {
    auto* label = new QLabel(Caption, attrs);
    Editor->setObjectName(QString::fromLatin1(Name));
    Editor->SetFieldName(QString::fromLatin1(Field));
    Editor->SetLabelControl(label);
    Editor->setFixedWidth(120);
    grid->addWidget(label, row, 0);
    grid->addWidget(Editor, row, 1);
    FLabels.insert(Editor, label);
    // Decided at compile time, so the display control code has to compile for lookups only and the
    // same lambda also serves plain editors.
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(Editor)>, TAmbFldRefLookup>) {
      if (Display) {
        auto* name = new TAmbLabel(attrs);
        name->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Name"));
        name->SetBevelInner(bvLowered);
        name->setMinimumWidth(220);
        Editor->SetDisplayControl(name);
        grid->addWidget(name, row, 2);
      }
    }
    ++row;
    return Editor;
  };
  ENomCode = add(new TAmbFldRefLookup(attrs), QStringLiteral("Наименование"), "ENomCode", "NomCode", true);
  // A card is a stock of one nomenclature item: it is never stored without one.
  ENomCode->Required = true;
  EPacCode = add(new TAmbFldRefLookup(attrs), QStringLiteral("Ед.изм."), "EPacCode", "PacCode", true);
  EBudCode = add(new TAmbFldRefLookup(attrs), QStringLiteral("Бюджет"), "EBudCode", "BudCode", true);
  EAccount = add(new TAmbFldRefLookup(attrs), QStringLiteral("Балансовый счет"), "EAccount", "Account", true);
  ECbc = add(new TFldEdit(attrs), QStringLiteral("Код бюдж.класс."), "ECbc", "Cbc", false);
  ECbc->setFixedWidth(200);
  ECbc->SetButtonEditStyle(AmbBESCustom);
  ECbc->OnButtonClick = [this](QObject*) { ECbcButtonClick(); };
  ERspCode = add(new TAmbFldRefLookup(attrs), QStringLiteral("Подотчетник"), "ERspCode", "RspCode", true);
  ESklCode = add(new TAmbFldRefLookup(attrs), QStringLiteral("Склад"), "ESklCode", "SklCode", true);
  EInvNum = add(new TFldEdit(attrs), QStringLiteral("Инв.номер"), "EInvNum", "InvNum", false);
  EMesto = add(new TFldEdit(attrs), QStringLiteral(" Местоположения"), "EMesto", "Mesto", false);
  ECost = add(new TFldEdit(attrs), QStringLiteral("Цена ед.изм."), "ECost", "Cost", false);
  v->addWidget(attrs);

  auto group = [&](const QString& Caption, const char* Name) {
    auto* g = new QGroupBox(Caption, PMain);
    g->setObjectName(QString::fromLatin1(Name));
    v->addWidget(g);
    return g;
  };
  // The first call creates the group's grid and later ones reuse it. Column n takes grid columns
  // 2n and 2n+1, so column 2 fills 4 and 5, and the recalculation button goes into 6. An empty
  // Field leaves the editor unbound, as for the minimum date, which is filled from a query.
  auto groupRow = [&](QGroupBox* G, QWidget* Editor, const QString& Caption, const char* Name, const char* Field, int Column) {
    auto* gl = qobject_cast<QGridLayout*>(G->layout());
    if (!gl) gl = new QGridLayout(G);
    auto* label = new QLabel(Caption, G);
    Editor->setObjectName(QString::fromLatin1(Name));
    if (auto* e = qobject_cast<TAmbEditCustom*>(Editor)) {
      if (*Field) e->SetFieldName(QString::fromLatin1(Field));
      e->SetLabelControl(label);
    }
    Editor->setFixedWidth(120);
    gl->addWidget(label, 0, Column * 2);
    gl->addWidget(Editor, 0, Column * 2 + 1);
    FLabels.insert(Editor, label);
  };
  GRest = group(QStringLiteral(" Начальный остаток "), "GRest");
  ERestDate = new TDateEdit(GRest);
  groupRow(GRest, ERestDate, QStringLiteral("Дата"), "ERestDate", "restdate", 0);
  ERestCntPac = new TFldEdit(GRest);
  groupRow(GRest, ERestCntPac, QStringLiteral("Кол-во"), "ERestCntPac", "RestCntPac", 1);
  ERestSum = new TFldEdit(GRest);
  groupRow(GRest, ERestSum, QStringLiteral("Сумма"), "ERestSum", "RestSum", 2);
  GCur = group(QStringLiteral(" Текущий остаток "), "GCur");
  ECntPac = new TFldEdit(GCur);
  groupRow(GCur, ECntPac, QStringLiteral("Кол-во"), "ECntPac", "CntPac", 0);
  ECurSum = new TFldEdit(GCur);
  groupRow(GCur, ECurSum, QStringLiteral("Сумма"), "ECurSum", "CurSum", 1);
  EMinDate = new TDateEdit(GCur);
  groupRow(GCur, EMinDate, QStringLiteral("Мин.дата по документам"), "EMinDate", "", 2);
  BtnRecalc = new QPushButton(QStringLiteral("Пересчитать"), GCur);
  BtnRecalc->setObjectName(QStringLiteral("BtnRecalc"));
  qobject_cast<QGridLayout*>(GCur->layout())->addWidget(BtnRecalc, 0, 6);
  connect(BtnRecalc, &QPushButton::clicked, this, [this] { BtnRecalcClick(); });
  v->addStretch(1);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  auto* rest = new QVBoxLayout(Pages->AddPage(QStringLiteral("Остатки"), QStringLiteral("TabRest")));
  rest->setContentsMargins(0, 0, 0, 0);
  // PMain was built as a child of the window before the pages existed; here it moves to the first
  // page.
  PMain->setParent(rest->parentWidget());
  rest->addWidget(PMain);
  Pages->AddPage(QStringLiteral("Документы"), QStringLiteral("TabDocs"));
  Pages->AddPage(QStringLiteral("Зарезервировано"), QStringLiteral("TabReserved"));
  // Hidden rather than left out: the metals page must keep index 3, which GetPageFormClass and
  // GetPageActions test.
  Pages->setTabVisible(2, false);
  FHasMetals = ::TableExists(QStringLiteral("NomDragMet"));
  if (FHasMetals) Pages->AddPage(QStringLiteral("Драг.металлы"), QStringLiteral("TabDragMet"));
  AddControl(Pages, 1);
  SetPageControl(Pages);

  ENomCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { NomChanged(); };
  ECost->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { CostChanged(); };
  ERestCntPac->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RestCntChanged(); };
  ERestSum->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RestSumChanged(); };
  EPacCode->OnKillFocus = [this](QObject*) { PPacCodeExit(); };
  resize(760, 420);
}

TFormStorCard::~TFormStorCard() {
  // The editors are bound to the list's record, which outlives the window's base class.
  delete PMain;
  // Deleting a Qt child removes it from its parent, so the base destructor does not delete it
  // again; clearing the pointer keeps it from dangling meanwhile.
  PMain = nullptr;
}

// Runs on each record change but binds once per window. The flag is set before the search, so a
// reference missing the first time is not looked for again.
void TFormStorCard::SetupLookups() {
  if (FRefsBound) return;
  FRefsBound = true;
  const std::pair<TAmbFldRefLookup*, int> refs[] = {{ENomCode, kNomRefNo},  {EPacCode, kUnitRefNo}, {EBudCode, kBudgetRefNo},
                                                    {EAccount, kChartRefNo}, {ERspCode, kMolRefNo},  {ESklCode, kWarehouseRefNo}};
  for (const auto& [lookup, number] : refs)
    if (TCustomRef* ref = FindRefByNumber(number)) lookup->SetupForRef(ref, 120, FLabels.value(lookup), true, 4);
}

// As used below, 0 hides the price and sums, 1 makes the price part of what identifies a card, and
// 2 leaves the price editable even when documents refer to the card. Without a card file 1 is
// assumed.
int TFormStorCard::CostKind() const { return FCardType ? FCardType->IntOf(QStringLiteral("Cost")) : 1; }

// With no card file known, every attribute counts as used, so its row stays visible.
bool TFormStorCard::Uses(const char* Attr) const {
  return !FCardType || DefUsesAttr(FCardType->Record(), QString::fromLatin1(Attr));
}

void TFormStorCard::ShowRow(QWidget* Editor, bool Visible) {
  Editor->setVisible(Visible);
  if (QLabel* l = FLabels.value(Editor)) l->setVisible(Visible);
  if (auto* lookup = qobject_cast<TAmbFldRefLookup*>(Editor))
    if (QWidget* name = lookup->DisplayControl()) name->setVisible(Visible);
}

// The pointer is cleared first, so a record without DefCode, or a section that is not found, does
// not keep the card file of the previous record.
void TFormStorCard::BindCardType() {
  FCardType = nullptr;
  if (Record)
    if (TFldRec* def = Record->FindField(QStringLiteral("DefCode")))
      if (TStorSection* s = FindStorSection()) FCardType = s->CardDefs().FindCard(def->GetAsInteger());
}

void TFormStorCard::RecordChanged() {
  TChildFormAvto::RecordChanged();
  BindCardType();
  SetupLookups();
  SetRecordTitle(FCardType ? FCardType->GetName() : QStringLiteral("Карточка"));
}

// Without a card file the location row is hidden, while account, warehouse and person are shown.
// The budget classification code has no setting of its own and follows the account.
void TFormStorCard::ApplyLayout() {
  ShowRow(EMesto, FCardType && FCardType->Flag(QStringLiteral("IsMesto")));
  ShowRow(EAccount, Uses("Account"));
  ShowRow(ECbc, Uses("Account"));
  ShowRow(ESklCode, Uses("SklCode"));
  ShowRow(ERspCode, Uses("RspCode"));
  const bool priced = CostKind() != 0;
  for (QWidget* w : {static_cast<QWidget*>(ECost), static_cast<QWidget*>(ERestSum), static_cast<QWidget*>(ECurSum)}) ShowRow(w, priced);
  ShowRow(EInvNum, CardsHaveInvNum());
}

void TFormStorCard::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // The mode may be applied before the record is announced: the card file follows the record.
  BindCardType();
  ApplyLayout();
  // Reset before the query, because a new or copied card skips it and would otherwise keep the
  // answer for the record shown before.
  FHasLines = false;
  EMinDate->SetDate(TDateTime());
  const int key = Record && Record->FindField(QStringLiteral("KeyCard")) ? Record->FieldByName(QStringLiteral("KeyCard"))->GetAsInteger() : 0;
  // The mode is tested as well as the key, so that a copy is not judged by documents of a key its
  // record may still carry.
  if (!ModeIn(Mode, {actAdd, actCopy}) && key != 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // A line refers to the card as source or as destination. The aggregate returns one row even
    // with no lines: the count is then 0 and the date NULL, which leaves the date editor empty.
    q.SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("MIN(Doc.DateReg),COUNT(*)"), QStringLiteral("FROM stordoc Doc,storlsn Lsn"),
                    QStringLiteral("WHERE (Lsn.CardDst=") + SqlIntLiteral(key) + QStringLiteral(" OR Lsn.CardSrc=") + SqlIntLiteral(key) +
                        QLatin1Char(')'),
                    QStringLiteral("AND Doc.KeyDoc=Lsn.DocCode")});
    RunQuery(&q, true);
    if (!q.Eof()) {
      FHasLines = q.Fields(1)->AsInteger() > 0;
      if (!q.Fields(0)->IsNull()) EMinDate->SetDate(q.Fields(0)->AsDateTime());
    }
    q.Close();
  }
  EMinDate->setEnabled(false);
  BtnRecalc->setEnabled(!ModeIn(Mode, {actAdd, actCopy, actDelete, actView}));
  const bool editing = ModeIn(Mode, {actAdd, actChange, actCopy});
  GRest->setEnabled(editing);
  GCur->setEnabled(editing);
  // These fields say what the card is a stock of, so they lock as soon as one document line refers
  // to it.
  for (QWidget* w : {static_cast<QWidget*>(EAccount), static_cast<QWidget*>(ESklCode), static_cast<QWidget*>(ERspCode),
                     static_cast<QWidget*>(ENomCode), static_cast<QWidget*>(EPacCode)})
    SetControlEnabled(w, editing && !FHasLines);
  // For a card being changed that has document lines, price kind 1 locks the price and the opening
  // sum, while kind 2 leaves both open. Without lines both are open for either kind.
  const bool priceFree = editing && (!FHasLines || CostKind() == 2);
  SetControlEnabled(ECost, priceFree);
  SetControlEnabled(ERestSum, priceFree);
  // The current balance follows the documents; it is only shown.
  SetControlEnabled(ECntPac, false);
  SetControlEnabled(ECurSum, false);
  // The window still opens for a card in use, but its OK button is disabled, so the deletion
  // cannot be confirmed there.
  if (Mode == actDelete && FHasLines) {
    QApplication::beep();
    ShowMessage(QStringLiteral("Запись удалить нельзя - есть ссылки."));
    if (QWidget* ok = GetOkButton()) ok->setEnabled(false);
  }
}

// Builds the field list for the uniqueness check from the card file. One that splits by person and
// account, with price kind 1, gives
// defcode;nomcode;paccode;edpac;BudCode;rspcode;account;cost;Plan_Id;Cbc;Reg. With another price
// kind, cards differing in price alone count as duplicates.
QString TFormStorCard::UniqueFields() const {
  QString fields = QStringLiteral("defcode;nomcode;paccode;edpac;BudCode");
  for (const char* attr : {"rspcode", "sklcode", "account"})
    if (FCardType && CardFileSplitsBy(FCardType, QString::fromLatin1(attr))) fields += QLatin1Char(';') + QString::fromLatin1(attr);
  if (CostKind() == 1) fields += QStringLiteral(";cost");
  fields += QStringLiteral(";Plan_Id");
  if (FCardType && CardFileSplitsBy(FCardType, QStringLiteral("account"))) fields += QStringLiteral(";Cbc");
  return fields + QStringLiteral(";Reg");
}

// The inherited check runs first, so the query for duplicates is spared while mandatory fields are
// empty. A record that is not a TTableRec passes without the duplicate check.
bool TFormStorCard::CheckMandatoryInput() {
  if (!TChildFormAvto::CheckMandatoryInput()) return false;
  auto* rec = dynamic_cast<TTableRec*>(Record);
  if (!rec || TCheckUniq::IsUnique(rec, QStringLiteral("keycard"), UniqueFields())) return true;
  ShowMessage(QStringLiteral("Уже есть карточка с такими характеристиками."));
  return false;
}

TFormClass TFormStorCard::GetPageFormClass(int Index) {
  if (Index == 1) return TFormClass::Of<TGridDocCard>();
  if (Index == 3 && FHasMetals) return TFormClass::Of<TGridStorDragMet>();
  return TChildFormAvto::GetPageFormClass(Index);
}

// Both lists are for reading: documents can be viewed, filtered and sorted, metals just sorted.
// Other pages get the inherited answer.
bool TFormStorCard::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  if (Index == 1) {
    Result = MakeActionSet({actView, actFilter, actSort});
    return false;
  }
  if (Index == 3) {
    Result = MakeActionSet({actSort});
    return false;
  }
  return TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
}

void TFormStorCard::ECbcButtonClick() { SelectCbcForEdit(ECbc, true); }

void TFormStorCard::BtnRecalcClick() {
  auto* rec = dynamic_cast<TTableRec*>(Record);
  // The checks made before saving run here too, because the next step writes the card to the
  // database.
  if (Mode != actChange || !rec || !CheckBeforeSave()) return;
  // The card is stored and recomputed for the window: left unsaved, it goes back as it was.
  TWriteJournalScope journal(&StoredJournal);
  // The entered values must be stored first, since the recalculation works in the database by card
  // key and does not see the record in memory.
  if (!rec->Update()) return;
  const int key = rec->FieldByName(QStringLiteral("KeyCard"))->GetAsInteger();
  const QString table = QStringLiteral("tmp_StorCards");
  TAmbQuery q;
  q.SetDatabaseName(rec->DatabaseName());
  // The work table has a fixed name, so one left over from an earlier run would make the creation
  // fail.
  RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + table});
  CreateCardRecalcTable(&q, table);
  RunDroppingTable(&q, table, [&] {
    RunQueryLines(&q, false, {QStringLiteral("INSERT INTO ") + table + QStringLiteral("(KeyCard) VALUES (") + SqlIntLiteral(key) + QLatin1Char(')')});
    RecalcCardBalances(&q, table);
  });
  // The new balances exist just in the database until the record is read again; the window is then
  // marked as modified explicitly.
  rec->ReadByKey(Variant(key));
  SetModified(true);
}

// Takes over the unit of the chosen item. If the item is not found or has no unit, the card keeps
// the unit it had; an EdPac of 0 becomes 1 in either case.
void TFormStorCard::NomChanged() {
  const int nom = Record ? Record->FieldByName(QStringLiteral("NomCode"))->GetAsInteger() : 0;
  if (nom == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT CodeIzm FROM Nomenclature WHERE keyNom=") + SqlIntLiteral(nom)});
  RunQuery(&q, true);
  if (!q.Eof() && !q.Fields(0)->IsNull()) Record->FieldByName(QStringLiteral("PacCode"))->SetAsInteger(q.Fields(0)->AsInteger());
  q.Close();
  if (TFldRec* ed = Record->FindField(QStringLiteral("EdPac")); ed && ed->GetAsInteger() == 0) ed->SetAsInteger(1);
}

void TFormStorCard::PPacCodeExit() {
  // A card counts at least one unit per package.
  TFldRec* ed = Record ? Record->FindField(QStringLiteral("EdPac")) : nullptr;
  TFldRec* pac = Record ? Record->FindField(QStringLiteral("PacCode")) : nullptr;
  // Also resets a filled value when no unit is chosen: with PacCode 0, an EdPac of 12 becomes 1.
  if (ed && pac && (ed->GetAsCurrency() == Currency() || pac->GetAsInteger() == 0)) ed->SetAsInteger(1);
}

// The price drives both sums. At 12.50, an opening count of 4 gives 50.00 and a current count of 3
// gives 37.50.
void TFormStorCard::CostChanged() {
  const Currency cost = Money(Record, "Cost");
  SetMoney(Record, "RestSum", Money(Record, "RestCntPac").Mul(cost, TRoundMode::HalfAway));
  if (ModeIn(Mode, {actAdd, actCopy})) SetMoney(Record, "CurSum", Money(Record, "RestSum"));
  SetMoney(Record, "CurSum", Money(Record, "CntPac").Mul(cost, TRoundMode::HalfAway));
}

// On a new or copied card the current balance follows the opening one; on an existing card the
// current count and sum stay as they are. The count is copied without SetMoney, so 3.125 is not
// rounded to two decimals.
void TFormStorCard::RestCntChanged() {
  if (ModeIn(Mode, {actAdd, actCopy}))
    if (TFldRec* f = Record->FindField(QStringLiteral("CntPac"))) f->SetAsCurrency(Money(Record, "RestCntPac"));
  SetMoney(Record, "RestSum", Money(Record, "RestCntPac").Mul(Money(Record, "Cost"), TRoundMode::HalfAway));
  if (ModeIn(Mode, {actAdd, actCopy})) SetMoney(Record, "CurSum", Money(Record, "RestSum"));
}

// Works backwards from sum to price: 100.00 for 3 gives 33.33, and the sum stays 100.00 instead of
// being recomputed as 99.99. A zero count gives a zero price, which avoids dividing by zero.
void TFormStorCard::RestSumChanged() {
  const Currency count = Money(Record, "RestCntPac");
  SetMoney(Record, "Cost", count == Currency() ? Currency() : Money(Record, "RestSum").Div(count, TRoundMode::HalfAway));
  if (ModeIn(Mode, {actAdd, actCopy})) SetMoney(Record, "CurSum", Money(Record, "RestSum"));
}
