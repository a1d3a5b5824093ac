/*
 * Runs the card file of one card type: the filtered list with its totals, the defaults of new
 * cards, and the commands that recalculate, merge, delete, change or import cards. SetCardType
 * comes first, because the type decides the filter fields, the columns and whether prices are
 * shown. GetWhere joins type, balance state, budget, chart and user filter, and FromLines puts
 * that into the joins that BuildQuery and Totals share. The commands work by SQL on storcard and
 * its lines in storlsn and then read the list again, returning to a row by key. A change of
 * attributes can make a card equal to another one, in which case the two are merged.
 */
#include "GridStorCard.h"
#include "GridDocCard.h"
#include "StorPrintHooks.h"
#include "GridStorMoveNom.h"
#include "GridMove_.h"
#include "FormEditStrings.h"
#include "RefClass.h"
#include "RefDepend.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "DisplayFormats.h"
#include "GridTemplate.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FormBudSel.h"
#include "FormStorCard.h"
#include "FormStorCards.h"
#include "IAmbDBGrid.h"
#include "TempTableBuild.h"
#include "StorCardRoutines.h"
#include "Prompter.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorFlt.h"
#include "StorRec.h"
#include "StorListWindows.h"
#include "StorUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenuBar>
#include <memory>

namespace {

// SUM over no rows is NULL in SQL; it is read here as zero.
Currency CurrencyOf(TAmbQuery* Q, int Index) { return Q->Fields(Index)->IsNull() ? Currency() : Q->Fields(Index)->AsCurrency(); }

// Rounds to two decimals, halves away from zero, while the value is still a Currency and before it
// becomes a double.
QString Money2(const Currency& Value) {
  return FormatFloat(QStringLiteral("#,##0.##"), Value.Round(2, TRoundMode::HalfAway).ToDouble());
}

}  // namespace

// The count is the number of cards, not a quantity of goods. Price and sum are left out for card
// types without prices.
QString StorCardTotalsText(const TStorCardTotals& Totals, bool Priced) {
  QString text = QStringLiteral(" Кол-во : ") + QString::number(Totals.Count);
  if (Priced) text += QStringLiteral("  Цена : ") + Money2(Totals.CostSum) + QStringLiteral("  Сумма : ") + Money2(Totals.RestSum);
  return text;
}

TGridStorCard::TGridStorCard(QWidget* Parent) : TGridTools(Parent) {
  // The filter object has to exist before SetCardType, since Filter() casts Flt to it without
  // creating it.
  EnsureDBFlt(this);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("storcard");
  KeyFields = QStringLiteral("KeyCard");
  DefaultOrder = QStringLiteral("Nom.Shifr,Nom.Name");
  if (GridTemplate) GridTemplate->Version = 1;
  SelectorForLine = false;
  AskFilter = true;

  TActionSet actions;
  GetActions(actions);
  actions.reset(size_t(actRefresh));
  SetActions(actions);
  // Without the right to edit opening balances, the actions that add, change, copy or delete cards
  // are withdrawn. When no stock section is found the rights are left as they are.
  if (TStorSection* s = FindStorSection(); s && !s->CanEditOpening) {
    TActionSet rights;
    GetActions(rights);
    for (int a : {actAdd, actChange, actDelete, actCopy}) rights.reset(size_t(a));
    SetRights(rights);
  }

  LTotals = new QLabel(this);
  LTotals->setObjectName(QStringLiteral("LTotals"));
  LTotals->setContentsMargins(4, 2, 4, 2);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->addWidget(LTotals);

  if (MenuBar) {
    nBud = MenuBar->addAction(QStringLiteral("Бюджет"));
    nBud->setObjectName(QStringLiteral("NBud"));
    connect(nBud, &QAction::triggered, this, [this] { nBudClick(); });
  }
  if (MenuBar) {
    nMoveNom = MenuBar->addAction(QStringLiteral("Движение материалов"));
    nMoveNom->setObjectName(QStringLiteral("nMoveNom"));
    connect(nMoveNom, &QAction::triggered, this, [this] { RunCommand([this] { nMoveNomClick(); }); });
  }
  if (MenuBar) {
    nUtils = AddMenu("nUtils", QStringLiteral("Утилиты"), 0);
    nRecalcOst = AddMenuItem(nUtils, "nRecalcOst", QStringLiteral("Пересчет остатков по отмеченным"), 2000);
    NUnionCards = AddMenuItem(nUtils, "NUnionCards", QStringLiteral("Объединение одинаковых карточек по выделенным..."), 2000);
    nDelNullCards = AddMenuItem(nUtils, "nDelNullCards", QStringLiteral("Удаление пустых карточек"), 2000);
    NDelEmptyCards = AddMenuItem(nUtils, "NDelEmptyCards", QStringLiteral("Удаление отмеченных карточек без движения..."), 2000);
    NChgSel = AddMenuItem(nUtils, "NChgSel", QStringLiteral("Изменение выделенных..."), 2000);
    BtnImpAssets = AddMenuItem(nUtils, "BtnImpAssets", QStringLiteral("Импорт из основных средств"), 1000);
    connect(BtnImpAssets, &QAction::triggered, this, [this] { RunCommand([this] { BtnImpAssetsClick(); }); });
    connect(nRecalcOst, &QAction::triggered, this, [this] { RunCommand([this] { nRecalcOstClick(); }); });
    connect(NUnionCards, &QAction::triggered, this, [this] { RunCommand([this] { NUnionCardsClick(); }); });
    connect(nDelNullCards, &QAction::triggered, this, [this] { RunCommand([this] { nDelNullCardsClick(); }); });
    connect(NDelEmptyCards, &QAction::triggered, this, [this] { RunCommand([this] { NDelEmptyCardsClick(); }); });
    connect(NChgSel, &QAction::triggered, this, [this] { RunCommand([this] { NChgSelClick(); }); });
  }
  NDocs = AddPopupItem("NDocs", QStringLiteral("Документы"), 0);
  // The same action serves the popup menu and the menu bar, so hiding it in Execute hides it in
  // both.
  if (MenuBar) MenuBar->addAction(NDocs);
  connect(NDocs, &QAction::triggered, this, [this] { RunCommand([this] { NDocsClick(); }); });
  if (CardsHaveInvNum() && MenuBar) {
    BtnInvNum = MenuBar->addAction(QStringLiteral("Инв.номер"));
    BtnInvNum->setObjectName(QStringLiteral("BtnInvNum"));
    connect(BtnInvNum, &QAction::triggered, this, [this] { BtnInvNumClick(); });
  }
  // The card forms of the print forms' library.
  if (nPrints && StorPrintHooks::CardPrintItems) StorPrintHooks::CardPrintItems(this);
  resize(1000, 480);
}

TGridStorCard::~TGridStorCard() = default;

TDBFlt* TGridStorCard::Filter() { return static_cast<TDBFlt*>(Flt); }

// Before a card type is bound every attribute counts as used.
bool TGridStorCard::UsesAttr(const QString& Name) const {
  return !FCardType || DefUsesAttr(FCardType->Record(), Name);
}

// Zero means the type has no prices, and the price columns and filters are left out. With 2 the
// price follows from sum and quantity: it is cleared on a copy and averaged on a merge. Without a
// type 1 is assumed.
int TGridStorCard::CostKind() const { return FCardType ? FCardType->IntOf(QStringLiteral("Cost")) : 1; }

// Binds the list to a card type and rebuilds whatever depends on it. Filter values set earlier are
// lost in BuildFilter, so SetRspFilter, SetSklFilter, SetCbcFilter and SetAccountFilter belong
// after this call.
void TGridStorCard::SetCardType(int Code) {
  if (Code == FCardCode && FCardType) return;
  TStorSection* s = StorSection();
  TStorCardType* type = s->CardDefs().FindCard(Code);
  // The type is looked up before anything is assigned, so an unknown code leaves the list with its
  // former type.
  if (!type) throw EAmbError(QStringLiteral("Нет описания типа: ") + QString::number(Code));
  FCardCode = Code;
  FCardType = type;
  SetSubType(QString::number(Code));
  SetRebuildColumns(true);
  SetAutoSave(true);
  SetStoreColumns(true);
  Filter()->Title = QStringLiteral("Фильтр картотеки ") + type->GetName();
  // FCardType is already set at this point; BuildFilter reads the type's record and flags from it.
  BuildFilter();
  UpdateCaption();
}

// Builds the filter from nothing for the current card type. Fields that other methods need later
// are kept in members, and those methods test them before use.
void TGridStorCard::BuildFilter() {
  TDBFlt* flt = Filter();
  flt->ClearFields(true);
  const TFldsRec* def = FCardType ? FCardType->Record() : nullptr;
  // Counting at each call puts every new field after the existing ones, including those that the
  // helper functions have added in between.
  auto at = [flt] { return FltFieldCount(flt, nullptr); };
  auto make = [&](const char* Class, const QString& Column, const QString& Title, const char* Name) {
    return CreateFltField(QString::fromLatin1(Class), flt, nullptr, Column, QString(), Title, QString::fromLatin1(Name), at());
  };
  FltNomCode = AddStorNomListFilter(flt, QStringLiteral("Card.NomCode"));
  AddStorNomShifrFilter(flt, QStringLiteral("Nom.Shifr"));
  AddStorNomNameFilter(flt, QStringLiteral("Nom.Name"));
  if (CardsHaveInvNum())
    AddFltString(flt, nullptr, at(), QStringLiteral("FltInvNum"), QStringLiteral("Инв.номер"), QString(), QStringLiteral("Card.InvNum"),
                 FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  FltCou = AddCouFilter(flt, QStringLiteral("Card.Reg"));
  AddStorNomClassFilter(flt, QStringLiteral("Nom.Classifier"));
  FltRspCode = AddStorRspCodeFilter(def, flt, QStringLiteral("Card."), QStringLiteral("RspCode"));
  FltSklCode = AddStorSklCodeFilter(def, flt, QStringLiteral("Card."), QStringLiteral("SklCode"));
  FltAccount = AddStorAccountFilter(def, flt, QStringLiteral("Card."), QStringLiteral("Account"));
  // A field that the user may not edit is hidden from the filter window as well.
  for (TFltField* f : {FltRspCode, FltSklCode, FltAccount})
    if (!f->UsrEdit) f->SetUsrVisible(false);
  FltCBC = AddCbc20Filter(flt, nullptr, QStringLiteral("Card.CBC"), QStringLiteral("Код бюдж.класс."), QStringLiteral("FltCBC"));
  // A type without prices gets no filter by price or by remaining sum.
  if (CostKind() != 0) {
    make("TFltReal", QStringLiteral("Card.Cost"), QStringLiteral("Цена"), "FltCost");
    make("TFltReal", QStringLiteral("Card.CurSum"), QStringLiteral("Сумма остатка"), "FltSumRest");
  }
  auto* cnt = static_cast<TFltNumeric*>(make("TFltReal", QStringLiteral("Card.cnt"), QStringLiteral("Количество"), "FltCnt"));
  cnt->IncBounds = false;
  cnt->Round = 3;
  cnt->SetMinOn(false);
  FltCnt = cnt;
  auto* nul = static_cast<TFltBoolean*>(make("TFltBoolean", QString(), QStringLiteral("Пустые остатки"), "FltNulOst"));
  // This flag writes no SQL of its own; GetWhere reads it and forms the condition. Switched on
  // with the value false, it lists by default only cards that still hold a quantity or a sum.
  nul->ToSQL = false;
  nul->Value = false;
  nul->IsNull = false;
  nul->SetIsOn(true);
  FltNulOst = nul;
  make("TFltDate", QStringLiteral("Card.restdate"), QStringLiteral("Дата создания"), "Fltrestdate");
  if (FCardType && FCardType->Flag(QStringLiteral("IsMesto")))
    AddFltString(flt, nullptr, at(), QStringLiteral("FltMesto"), QStringLiteral("Местоположения"), QString(), QStringLiteral("Card.Mesto"),
                 FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  // The budget and the chart go into the filter's condition, not into a field of their own.
  flt->OnSqlValue = [this](TDBFlt*, QString& Value) {
    // The handler reads BudCode when the condition is built, so after a change of budget it is
    // enough to run the query again. Zero means no budget limit.
    if (BudCode != 0) AppendAndCond(Value, QStringLiteral("Card.BudCode=") + SqlIntLiteral(BudCode));
    AppendAndCond(Value, PlanIdCondSql(QStringLiteral("Card.Plan_Id")));
  };
}

// Fixes the filter to a single code that the user cannot change. When the field is missing or is
// not a selection field, nothing happens and the list is not limited.
void TGridStorCard::SetRspFilter(int Code) {
  auto* f = qobject_cast<TFltSelect*>(FltRspCode);
  if (!f) return;
  f->SetMultiSelected(false);
  f->SetValue(Variant(Code));
  f->SetIsOn(true);
  f->SetUsrEdit(false);
}

// Works as SetRspFilter does, for the field FltSklCode.
void TGridStorCard::SetSklFilter(int Code) {
  auto* f = qobject_cast<TFltSelect*>(FltSklCode);
  if (!f) return;
  f->SetMultiSelected(false);
  f->SetValue(Variant(Code));
  f->SetIsOn(true);
  f->SetUsrEdit(false);
}

void TGridStorCard::SetCbcFilter(const QString& Text) {
  auto* f = qobject_cast<TFltSelect*>(FltCBC);
  if (!f) return;
  f->SetMultiSelected(false);
  // The value is found by its textual code here, not by a numeric key.
  f->SetValueByShifr(Text);
  f->SetIsOn(true);
  f->SetUsrEdit(false);
}

void TGridStorCard::SetAccountFilter(const QString& Text) {
  auto* f = qobject_cast<TFltSelect*>(FltAccount);
  if (!f) return;
  f->SetValueByShifr(Text);
  // Unlike the filters above, this one stays open to the user, and an empty text switches it off
  // instead of searching for an empty account.
  f->SetIsOn(!Text.isEmpty());
  f->CanRestored = false;
}

// Tells whether the current row may be changed: there has to be one, and its Reg has to pass
// CouAllowed. A data set without the field Reg imposes no limit.
bool TGridStorCard::CardEditable() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  TField* reg = ds->FindField(QStringLiteral("Reg"));
  return !reg || CouAllowed(reg->AsInteger());
}

TFldsRec* TGridStorCard::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TStorCardRec(CurrentDatabaseName());
}

TFormClass TGridStorCard::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormStorCard>();
}

// Prepares the record for a new or copied card. An added card gets its defaults from the list; a
// copy keeps its attributes but starts without balances. Other actions leave the record alone.
void TGridStorCard::CheckAction(int& Action, const Variant& Key) {
  // The base method goes first because it receives Action by reference; the tests below then see
  // what it decided.
  TGridTools::CheckAction(Action, Key);
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  auto set = [this](const char* Name, auto Value) {
    // Fields that the record does not have are skipped, so one list of names serves differing
    // records.
    if (TFldRec* f = DataRec->FindField(QString::fromLatin1(Name))) f->SetValue(Variant(Value));
  };
  set("Reg", OwnCouNo());
  if (Action == actAdd) {
    // A card cannot be added without a budget and a chart; actNone cancels the action.
    if (!StorBudgetAndChartChosen(BudCode)) {
      Action = actNone;
      return;
    }
    set("BudCode", BudCode);
    set("Plan_Id", CurrentPlanId());
    set("DefCode", FCardCode);
    set("Place", StorSection()->GetPlace());
    set("EdPac", 1);
    if (TFldRec* f = DataRec->FindField(QStringLiteral("RestDate"))) f->SetAsDateTime(TDateTime::Today());
    return;
  }
  set("KeyCard", 0);
  // A copy is a new card: with key 0 and without the quantities and sums that belong to the
  // movements of the original.
  for (const char* name : {"CntPac", "Cnt", "CurSum", "RestCntPac", "RestCnt", "RestSum"}) set(name, 0);
  // A price that follows from sum and quantity has no basis once both are zero.
  if (CostKind() == 2) set("Cost", 0);
  if (DataRec->FindField(QStringLiteral("SrcCode"))) set("SrcCode", 0);
}

void TGridStorCard::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  QString money;
  GetMoneyFormat(money);
  // Summa is the alias that BuildQuery gives to Card.CurSum.
  if (TField* f = DataSet->FindField(QStringLiteral("Summa"))) f->SetDisplayFormat(money);
  if (TField* f = DataSet->FindField(QStringLiteral("cntpac"))) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
}

// Builds the complete condition for both the list and its totals, so a condition added here acts
// on both.
void TGridStorCard::GetWhere(QString& Text) {
  Text.clear();
  if (FCardCode != 0) AppendAndCond(Text, QStringLiteral("Card.DefCode=") + SqlIntLiteral(FCardCode));
  if (FltNulOst && FltNulOst->GetIsOn()) {
    const bool empty = static_cast<TFltBoolean*>(FltNulOst.data())->Value;
    // With the value true, cards are listed where sum and quantity are both zero; with false,
    // those where at least one is not. A card with quantity 0 and sum 5 therefore counts as not
    // empty. When the filter is off, neither condition is added.
    AppendAndCond(Text, empty ? QStringLiteral("(Card.CurSum=0 AND Card.cntpac=0)") : QStringLiteral("(Card.CurSum<>0 OR Card.cntpac<>0)"));
  }
  QString flt;
  TGridTools::GetWhere(flt);
  // The parentheses keep an OR in the filter's own text from loosening the conditions on type and
  // balance.
  if (!flt.trimmed().isEmpty()) AppendAndCond(Text, QLatin1Char('(') + flt + QLatin1Char(')'));
}

// Returns everything from FROM to WHERE. BuildQuery and Totals both use it, so the totals cover
// the same cards as the list, whatever filter is set.
QStringList TGridStorCard::FromLines() {
  QStringList sql{QStringLiteral("FROM storcard Card"),
                  QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.keynom=Card.NomCode"),
                  QStringLiteral("LEFT OUTER JOIN AllRef  Emp ON Emp.Code=Card.RspCode AND Emp.CodeSpr=3"),
                  QStringLiteral("LEFT OUTER JOIN Reference Skl ON Skl.Code=Card.SklCode"),
                  QStringLiteral("LEFT OUTER JOIN Reference Pac ON Pac.Code=Card.PacCode")};
  if (TCustomRef* cou = FindRefByNumber(kCouRef)) sql << cou->GetJoin(QStringLiteral("Reg"), QStringLiteral("Card.Reg"));
  // The link to mfmove shows that a card was imported from the fixed assets; BuildQuery returns
  // its source key as AssetsImp.
  sql << QStringLiteral("LEFT OUTER JOIN TblToTbl Lnk ON Lnk.DstID=Card.KeyCard AND Lnk.DstTbl=") + SqlStrLiteral(QStringLiteral("storcard")) +
             QStringLiteral(" AND Lnk.SrcTbl=") + SqlStrLiteral(QStringLiteral("mfmove"));
  QString where;
  GetWhere(where);
  if (!where.trimmed().isEmpty()) sql << QStringLiteral("WHERE ") + where;
  return sql;
}

void TGridStorCard::BuildQuery() {
  TGridTools::BuildQuery();
  // The name can be selected only if FromLines has joined the reference, and both places test the
  // same lookup. NULL keeps the column RegName in the result when the reference is not there.
  QString regName = QStringLiteral("NULL");
  if (TCustomRef* cou = FindRefByNumber(kCouRef)) regName = cou->QualifiedName(QStringLiteral("Reg"));
  QStringList sql{QStringLiteral("SELECT"),
                  QStringLiteral("Card.KeyCard,Card.DefCode,Card.place,"),
                  QStringLiteral("Card.edpac,Card.cntpac,Card.cnt,"),
                  QStringLiteral("Card.CurSum Summa,"),
                  QStringLiteral("Card.restdate,"),
                  QStringLiteral("Card.Cost,"),
                  QStringLiteral("Card.NomCode,Nom.Name NomName,Nom.Shifr NomShifr,Nom.EdIzm NomEdIzm,Nom.Classifier NomClass,"),
                  QStringLiteral("Card.RspCode,Emp.Name EmpName,"),
                  QStringLiteral("Card.Account,"),
                  QStringLiteral("Card.BudCode,Card.Cbc,"),
                  QStringLiteral("Card.Reg,") + regName + QStringLiteral(" RegName,"),
                  QStringLiteral("Card.SklCode,Skl.Name SklName,")};
  // The column is named only where the database has it; the filter, the columns and the menu item
  // follow the same test.
  if (CardsHaveInvNum()) sql << QStringLiteral("Card.InvNum,");
  sql << QStringLiteral("Card.PacCode,UnitSymbol(Pac.StdName,Pac.Name) PacName,Lnk.SrcID AssetsImp,Card.Mesto");
  sql << FromLines();
  QString order;
  GetOrderBy(order);
  if (!order.trimmed().isEmpty()) sql << QStringLiteral("ORDER BY ") + order;
  qSelect->SQL().Assign(sql);
}

void TGridStorCard::GetOrderBy(QString& Text) {
  TGridTools::GetOrderBy(Text);
  // When the user has chosen no order, the list is sorted by code and then by name.
  if (Text.trimmed().isEmpty()) Text = DefaultOrder;
}

// Each entry holds a title, a field and a width. The fields are those selected by BuildQuery,
// under the alias where one is given, so the two have to change together.
void TGridStorCard::GetColumns(QStringList& List) {
  List.clear();
  const bool priced = CostKind() != 0;
  List << QStringLiteral("Шифр;NomShifr;9");
  if (CardsHaveInvNum()) List << QStringLiteral("Инв.номер;Card.InvNum;10");
  List << QStringLiteral("Наименование;NomName;20") << QStringLiteral("ЦОУ;RegName;10") << QStringLiteral("Классификатор;NomClass;20");
  if (UsesAttr(QStringLiteral("RspCode"))) List << QStringLiteral("Подотчетник;EmpName;20");
  if (UsesAttr(QStringLiteral("SklCode"))) List << QStringLiteral("Склад;SklName;20");
  if (UsesAttr(QStringLiteral("Account"))) List << QStringLiteral("Бал.счет;Card.Account;12") << QStringLiteral("КБК;Card.Cbc;12");
  List << QStringLiteral("Ед.изм.;PacName;10") << QStringLiteral("Кол-во;Card.cntpac;10");
  if (priced) List << QStringLiteral("Цена;Card.Cost;10") << QStringLiteral("Сумма;Summa;10");
  List << QStringLiteral("Дата создания;Card.restdate;10") << QStringLiteral("Импорт;AssetsImp;5");
  if (FCardType && FCardType->Flag(QStringLiteral("IsMesto"))) List << QStringLiteral("Местоположения;Card.Mesto;10");
}

void TGridStorCard::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  // Inventory numbers sort by value: right-aligned text puts "9" before "10".
  if (FieldName.compare(QStringLiteral("Card.InvNum"), Qt::CaseInsensitive) == 0) {
    // The width of 20 equals the length to which BtnInvNumClick cuts an entered number.
    TGridTools::AddColumn(List, Title, SqlRightAlignExpr(QStringLiteral("Card.InvNum"), 20));
    return;
  }
  TGridTools::AddColumn(List, Title, FieldName);
}

// Asks the server for the count and sums with the list's own joins and condition, so rows not yet
// fetched are included. CostSum adds up the prices of the cards without weighting them by
// quantity.
TStorCardTotals TGridStorCard::Totals() {
  QStringList sql{QStringLiteral("SELECT COUNT(*),SUM(Card.Cost),SUM(Card.CurSum)")};
  sql << FromLines();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SQL().Assign(sql);
  TStorCardTotals t;
  RunQuery(&q, true);
  if (!q.Eof()) t = {q.Fields(0)->AsInteger(), CurrencyOf(&q, 1), CurrencyOf(&q, 2)};
  q.Close();
  return t;
}

void TGridStorCard::UpdateCaption() {
  QString caption = FCardType ? FCardType->GetName() : QString();
  if (BudCode != 0) {
    // The budget's name is added only if the budget can be read; otherwise the caption is just the
    // name of the type.
    if (TCustomRef* bud = FindRefByNumber(kBudgetRef); bud && bud->ReadByCode(Variant(BudCode)))
      caption += QStringLiteral(" (") + bud->GetFieldValue(RefRoleName).ToString().trimmed() + QLatin1Char(')');
  }
  setWindowTitle(caption);
}

// Each reopening runs the totals as a second query, so the label always belongs to the filter now
// in force.
void TGridStorCard::DoAfterReopen() {
  TGridTools::DoAfterReopen();
  UpdateCaption();
  FTotalsText = StorCardTotalsText(Totals(), CostKind() != 0);
  LTotals->setText(FTotalsText);
}

void TGridStorCard::UpdateCommands() {
  // The base method sets visibility and enabling first; the code below only narrows what it
  // allowed.
  TGridTools::UpdateCommands();
  // Merging, deleting and changing marked cards are offered only while the change button itself is
  // visible.
  const bool canChange = BtnChange && BtnChange->isVisible();
  if (NUnionCards) NUnionCards->setVisible(canChange);
  if (NDelEmptyCards) NDelEmptyCards->setVisible(canChange);
  // The import adds cards: offered to whoever may add them.
  if (BtnImpAssets) {
    auto* add = qobject_cast<QAction*>(FindActionControl(actAdd));
    BtnImpAssets->setVisible(add && add->isVisible());
  }
  if (NChgSel) {
    TStorSection* s = FindStorSection();
    NChgSel->setVisible(canChange && (!s || s->CanEditSelected));
  }
  // The centre of the current card counts as well: change and delete are disabled on a row that
  // CardEditable rejects.
  const bool editable = CardEditable();
  for (int a : {actChange, actDelete})
    if (QObject* c = FindActionControl(a)) {
      // An action's control can be a QAction or a widget, so both are tried. Combining with the
      // present state keeps a disabled control disabled.
      if (auto* act = qobject_cast<QAction*>(c)) act->setEnabled(act->isEnabled() && editable);
      else if (auto* w = qobject_cast<QWidget*>(c)) w->setEnabled(w->isEnabled() && editable);
    }
}

// When a card is chosen for a document line, the quantity has to lie above 0. The filter for empty
// cards is then switched off, since it would add a second condition on the balances. Cards that
// hold only a sum are left out this way.
void TGridStorCard::PrepareSelectorFilter() {
  if (SelectorForLine) {
    if (auto* cnt = static_cast<TFltNumeric*>(FltCnt.data())) {
      cnt->IncBounds = false;
      cnt->SetMinValue(0);
      cnt->SetMinOn(true);
    }
    if (FltNulOst) FltNulOst->SetIsOn(false);
  }
}

bool TGridStorCard::EditFilter() {
  // The settings are applied each time the filter window is opened, so they replace whatever the
  // user changed there before.
  PrepareSelectorFilter();
  return TGridTools::EditFilter();
}

int TGridStorCard::Execute() {
  TActionSet actions;
  GetActions(actions);
  const bool selecting = actions.test(size_t(actSelect));
  if (nBud) nBud->setVisible(!selecting);
  if (NDocs) NDocs->setVisible(!selecting);
  // As a plain list the window takes the current budget; as a selector it keeps the BudCode that
  // its caller has set.
  if (!selecting) BudCode = CurrentBudCode();
  return TGridTools::Execute();
}

void TGridStorCard::nMoveNomClick() {
  TGridStorMoveNom* list = OpenStorMoveNom(FCardCode, false);
  if (!list) return;
  // The card file's own centre choice goes with it.
  if (FltCou && list->FltCou) {
    QStringList state;
    // The state of the centre filter is passed on as text lines, and before Execute, so that the
    // other list already opens with it.
    FltCou->SaveToStrings(&state);
    bool partial = false;
    list->FltCou->LoadFromStrings(state, partial);
  }
  list->Execute();
}

void TGridStorCard::nBudClick() {
  if (!ChangeBudgetDialog()) return;
  BudCode = CurrentBudCode();
  UpdateCaption();
  Variant key;
  // The key is taken while the old rows are still open, because closing the query loses the
  // position. If the card is not in the new budget, there is no such row to return to.
  GetCurrentKey(key);
  SetQueryActive(false);
  SetQueryActive(true);
  LocateKey(key);
}

void TGridStorCard::BtnInvNumClick() {
  Variant key;
  GetCurrentKey(key);
  if (key.IsNull()) return;
  // The number is read from the table again instead of from the row shown, so the user edits the
  // value now stored.
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("InvNum"), QStringLiteral("FROM storcard"),
                  QStringLiteral("WHERE KeyCard=") + SqlIntLiteral(key.ToInt())});
  RunQuery(&q, true);
  if (q.Eof()) {
    q.Close();
    throw EAmbError(QStringLiteral("Не могу прочитать запись"));
  }
  QString value = q.Fields(0)->AsString();
  q.Close();
  // Leaves without a change when no input window is installed or when the user cancels.
  if (!GridWindowHooks::InputQuery || !GridWindowHooks::InputQuery(QStringLiteral("Карточка"), QStringLiteral("Инв.номер"), value)) return;
  q.SQL().Assign({QStringLiteral("UPDATE storcard SET"), QStringLiteral("InvNum=") + SqlStrLiteral(value.left(20)),
                  QStringLiteral("WHERE KeyCard=") + SqlIntLiteral(key.ToInt())});
  RunQuery(&q, false);
  SetQueryActive(false);
  SetQueryActive(true);
  LocateKey(key);
}

// ---- card movements ----

void TGridStorCard::NDocsClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || !DataRec) return;
  // The document list takes its card key from DataRec as master record, so the key of the current
  // row has to be written into it before the list opens.
  if (TFldRec* f = DataRec->FindField(QStringLiteral("keycard"))) f->SetAsInteger(ds->FieldByName(QStringLiteral("KeyCard"))->AsInteger());
  auto list = std::make_unique<TGridDocCard>(nullptr);
  list->SetActions(MakeActionSet({actView, actFilter, actSort}));
  list->SetMasterField(QStringLiteral("keycard"));
  // DataRec is lent, not handed over; the list is destroyed at the end of this method while the
  // record stays with this window.
  list->SetMasterRecord(DataRec);
  list->Execute();
}

// ---- utilities ----

namespace {

// Gives a field's value as SQL text. A missing or null field and blank text all become NULL, so "
// " clears a column instead of storing spaces. Whatever is not text is written as an integer,
// which suits codes but not amounts.
QString FieldLiteral(TFldsRec* Rec, const char* Name) {
  TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr;
  if (!f || f->IsNull()) return QStringLiteral("NULL");
  if (f->DataType() == ftString || f->DataType() == ftWideString || f->DataType() == ftMemo) {
    const QString text = f->GetAsString().trimmed();
    return text.isEmpty() ? QStringLiteral("NULL") : SqlStrLiteral(text);
  }
  return SqlIntLiteral(f->GetAsInteger());
}

void Exec(TAmbQuery* Q, const QStringList& Lines) {
  // The same query object runs several statements in turn, so the previous result is closed first.
  Q->Close();
  RunQueryLines(Q, false, Lines);
}

}  // namespace

// Tells which attributes are to be changed and where the new values stand. Values points to a
// record owned elsewhere, which has to live until the last card is done.
struct TGridStorCard::TCardChange {
  bool Bud = false, Cbc = false, Account = false, Rsp = false, Skl = false, Place = false;
  TFldsRec* Values = nullptr;
  bool Any() const { return Bud || Cbc || Account || Rsp || Skl || Place; }
};

// Collects the keys of the marked cards whose centre passes CouAllowed; others are left out
// without a message. With no marks the current row is marked and used, and MarkedCurrent tells the
// caller so, who may then remove that mark.
QList<int> TGridStorCard::EditableMarkedKeys(bool* MarkedCurrent) {
  QList<int> keys;
  if (MarkedCurrent) *MarkedCurrent = false;
  TDataSet* ds = GetDataSet();
  IAmbDBGrid* g = GetGridIntf();
  if (!ds || !ds->Active() || ds->IsEmpty() || !g) return keys;
  if (g->GetSelectedCount() == 0) {
    g->SetCurrentRowSelected(true);
    if (MarkedCurrent) *MarkedCurrent = true;
  }
  const TBookmark here = ds->GetBookmark();
  for (int i = 0, n = g->GetSelectedCount(); i < n; ++i) {
    const TBookmark b = g->GetSelectedBookmark(i);
    // A mark can point to a row that is no longer there; such bookmarks are skipped.
    if (!ds->BookmarkValid(b)) continue;
    ds->GotoBookmark(b);
    TField* reg = ds->FindField(QStringLiteral("Reg"));
    if (reg && !CouAllowed(reg->AsInteger())) continue;
    keys << ds->FieldByName(QStringLiteral("KeyCard"))->AsInteger();
  }
  // The walk moved the cursor, so the user's row is restored.
  if (ds->BookmarkValid(here)) ds->GotoBookmark(here);
  return keys;
}

// Recalculates the balances of the marked cards. Their keys go into a working table that
// RecalcCardBalances reads, and afterwards the list is read again with its marks and current row
// restored.
void TGridStorCard::nRecalcOstClick() {
  const QList<int> keys = EditableMarkedKeys();
  if (keys.isEmpty()) return;
  const QString table = QStringLiteral("tmp_StorCards");
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // A table left over from an earlier run would make the creation fail.
  Exec(&q, {QStringLiteral("DROP TABLE IF EXISTS ") + table});
  CreateCardRecalcTable(&q, table);
  RunDroppingTable(&q, table, [&] {
    Exec(&q, {QStringLiteral("INSERT INTO ") + table + QStringLiteral("(KeyCard)"),
              QStringLiteral("SELECT Card.KeyCard FROM storcard Card WHERE ") + SqlKeyListCond(QStringLiteral("Card.KeyCard"), keys)});
    RecalcCardBalances(&q, table);
  });
  // The marks stay: the rows are marked again after the list is read anew.
  QList<int> marked;
  TDataSet* ds = GetDataSet();
  IAmbDBGrid* g = GetGridIntf();
  const int current = ds->FieldByName(QStringLiteral("KeyCard"))->AsInteger();
  // Bookmarks belong to the open result, so the marks are noted as keys before the list is closed.
  // Cards of other centres are included here, since only the recalculation left them out.
  for (int i = 0, n = g->GetSelectedCount(); i < n; ++i) {
    const TBookmark b = g->GetSelectedBookmark(i);
    if (!ds->BookmarkValid(b)) continue;
    ds->GotoBookmark(b);
    marked << ds->FieldByName(QStringLiteral("KeyCard"))->AsInteger();
  }
  SetQueryActive(false);
  SetQueryActive(true);
  // Data set and grid are fetched again after the reopening instead of reusing the earlier
  // pointers.
  ds = GetDataSet();
  g = GetGridIntf();
  if (!ds || !ds->Active() || !g) return;
  const QString keyField = QStringLiteral("KeyCard");
  for (int k : marked)
    if (ds->Locate(keyField, Variant(k), TLocateOptions(0))) g->SetCurrentRowSelected(true);
  // Restoring the marks moved the cursor; this brings it back to the row that was current.
  ds->Locate(keyField, Variant(current), TLocateOptions(0));
}

void TGridStorCard::NUnionCardsClick() {
  if (!AskYesNo(QStringLiteral("Объединить одинаковые карточки по выделенным?"), QString(), true)) return;
  const QList<int> keys = EditableMarkedKeys();
  if (keys.isEmpty()) return;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // Only the marked cards that may be edited take part, not everything that the filter shows.
  MergeDuplicateCards(&q, SqlKeyListCond(QStringLiteral("Card.KeyCard"), keys));
  ShowMessage(QStringLiteral("Процесс закончен"));
  ReopenAtCurrentRow();
}

// Works on the whole card type within the current chart and the user's own centre; neither the
// marks nor the filter limit it.
void TGridStorCard::nDelNullCardsClick() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  DeleteEmptyCards(&q, QStringLiteral("Dst.DefCode=") + SqlIntLiteral(FCardCode) + QStringLiteral(" AND ") +
                           PlanIdCondSql(QStringLiteral("Dst.Plan_Id")) + QStringLiteral(" AND Dst.Reg=") + SqlIntLiteral(OwnCouNo()));
  ReopenAtCurrentRow();
}

void TGridStorCard::NDelEmptyCardsClick() {
  if (!AskYesNo(QStringLiteral("Удалить отмеченные карточки без движения?"), QString(), true)) return;
  bool markedCurrent = false;
  const QList<int> keys = EditableMarkedKeys(&markedCurrent);
  if (markedCurrent)
    if (IAmbDBGrid* g = GetGridIntf()) g->ClearSelection();
  if (keys.isEmpty()) return;
  const QString marked = SqlKeyListCond(QStringLiteral("Dst.KeyCard"), keys);
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The cards are locked first, so a line another clerk is booking on one of them is committed
  // before the check below reads the lines; the check and the delete are one statement.
  RunInTransaction(&q, [&] {
    Exec(&q, {QStringLiteral("SELECT 1 FROM storcard Dst WHERE ") + marked + QStringLiteral(" FOR UPDATE")});
    Exec(&q, {QStringLiteral("DELETE FROM storcard Dst"), QStringLiteral("WHERE ") + marked,
              QStringLiteral("AND NOT EXISTS (SELECT 1 FROM storlsn Lsn WHERE Lsn.CardSrc=Dst.KeyCard)"),
              QStringLiteral("AND NOT EXISTS (SELECT 1 FROM storlsn Lsn WHERE Lsn.CardDst=Dst.KeyCard)")});
  });
  ReopenAtCurrentRow();
}

// Changes the chosen attributes on all marked cards. One dialog, filled from the current card,
// supplies the values and tells through its check boxes which of them apply; ChangeOneCard then
// handles each card separately.
void TGridStorCard::NChgSelClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || !DataRec) return;
  auto* rec = dynamic_cast<TTableRec*>(DataRec);
  if (!rec || !rec->ReadByKey(Variant(ds->FieldByName(QStringLiteral("KeyCard"))->AsInteger())))
    ShowMessage(QStringLiteral("Не могу прочитать запись"));
  if (TFldRec* f = DataRec->FindField(QStringLiteral("Place"))) f->SetAsString(StorSection()->GetPlace());
  TCardChange change;
  {
    TFormStorCards form;
    form.SetModeAndRecord(actChange, DataRec);
    form.SetCardFile(FCardType);
    if (form.ShowModal() != mrOk) return;
    change.Bud = form.LBudCode->isChecked();
    change.Cbc = form.LCbc->isChecked();
    // After ShowModal the form is closed and its children no longer count as visible, so isVisible
    // would not help here. isHidden tells only whether the box itself was hidden, and a box that
    // was not offered cannot cause a change.
    change.Account = !form.LAccount->isHidden() && form.LAccount->isChecked();
    change.Rsp = !form.lRspCode->isHidden() && form.lRspCode->isChecked();
    change.Skl = !form.lSklCode->isHidden() && form.lSklCode->isChecked();
    change.Place = form.LPlace->isChecked();
  }
  change.Values = DataRec;
  IAmbDBGrid* g = GetGridIntf();
  if (!g) return;
  // The card on which the dialog was based takes part even if the user had not marked it.
  g->SetCurrentRowSelected(true);
  const TBookmark here = ds->GetBookmark();
  QList<TBookmark> rows;
  // The bookmarks are copied first because the loop removes marks; reading them by index meanwhile
  // would skip rows.
  for (int i = 0, n = g->GetSelectedCount(); i < n; ++i) rows << g->GetSelectedBookmark(i);
  bool changed = false;
  for (const TBookmark& b : rows) {
    if (!ds->BookmarkValid(b)) continue;
    ds->GotoBookmark(b);
    TField* reg = ds->FindField(QStringLiteral("Reg"));
    if (ChangeOneCard(ds->FieldByName(QStringLiteral("KeyCard"))->AsInteger(), reg ? reg->AsInteger() : 0, change)) {
      // A changed card loses its mark, so the marks that remain show the cards that were not
      // changed.
      g->SetCurrentRowSelected(false);
      changed = true;
    }
    // Lets the window repaint between the cards of a long run.
    QApplication::processEvents();
  }
  if (ds->BookmarkValid(here)) ds->GotoBookmark(here);
  if (changed) ReopenAtCurrentRow();
}

// Applies the change to one card and to the document lines that refer to it. If another card
// already has the resulting attributes, lines and balances move to that card and this one is
// deleted. Returns false when the centre is not allowed, nothing is chosen or the card no longer
// exists.
bool TGridStorCard::ChangeOneCard(int Key, int Reg, const TCardChange& Change) {
  if (!CouAllowed(Reg) || !Change.Any()) return false;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT DefCode,BudCode,NomCode,RspCode,SklCode,PacCode,EdPac,Cost,Account,Cbc"),
                  QStringLiteral("FROM storcard WHERE KeyCard=") + SqlIntLiteral(Key)});
  RunQuery(&q, true);
  if (q.Eof()) {
    q.Close();
    return false;
  }
  // Reads a code by its position in the SELECT above, with NULL as 0; a new column there would
  // shift the numbers used here.
  auto num = [&](int I) { return q.Fields(I)->IsNull() ? 0 : q.Fields(I)->AsInteger(); };
  const int defCode = num(0);
  int bud = num(1);
  const int nom = num(2);
  int rsp = num(3);
  int skl = num(4);
  const int pac = num(5);
  // The quantity is parsed from text and so does not pass through a double.
  const Quantity edPac = q.Fields(6)->IsNull() ? Quantity() : Quantity::Parse(q.Fields(6)->AsString());
  const Currency cost = q.Fields(7)->IsNull() ? Currency() : q.Fields(7)->AsCurrency();
  QString account = q.Fields(8)->AsString().trimmed();
  QString cbc = q.Fields(9)->AsString().trimmed();
  q.Close();

  TFldsRec* v = Change.Values;
  auto text = [v](const char* Name) {
    TFldRec* f = v->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->GetAsString().trimmed() : QString();
  };
  auto integer = [v](const char* Name) {
    TFldRec* f = v->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->GetAsInteger() : 0;
  };
  // Three SET lists are collected: for the card, for lines that take from it, and for lines that
  // put onto it. The variables read above are updated alongside, because the search for an equal
  // card needs the attributes after the change.
  QStringList card, src, dst;
  if (Change.Bud) {
    bud = integer("BudCode");
    card << QStringLiteral("BudCode=") + FieldLiteral(v, "BudCode");
    src << QStringLiteral("BudCode=") + FieldLiteral(v, "BudCode");
    dst << QStringLiteral("BudCode=") + FieldLiteral(v, "BudCode");
  }
  if (Change.Cbc) {
    cbc = text("Cbc");
    card << QStringLiteral("Cbc=") + FieldLiteral(v, "Cbc");
    src << QStringLiteral("Cbc=") + FieldLiteral(v, "Cbc");
    dst << QStringLiteral("Cbc=") + FieldLiteral(v, "Cbc");
  }
  if (Change.Account) {
    account = text("Account");
    card << QStringLiteral("Account=") + FieldLiteral(v, "Account");
    // The account has a separate column for each side of a line: AccSrc where this card is the
    // source, AccDst where it is the target.
    src << QStringLiteral("AccSrc=") + FieldLiteral(v, "Account");
    dst << QStringLiteral("AccDst=") + FieldLiteral(v, "Account");
  }
  if (Change.Rsp) {
    rsp = integer("RspCode");
    // RspCode, like SklCode below, is changed on the card alone; the lines are not given it.
    card << QStringLiteral("RspCode=") + FieldLiteral(v, "RspCode");
  }
  if (Change.Skl) {
    skl = integer("SklCode");
    card << QStringLiteral("SklCode=") + FieldLiteral(v, "SklCode");
  }
  if (Change.Place) card << QStringLiteral("Place=") + FieldLiteral(v, "Place");
  // The comma at the end lets this text stand before the other assignments of the merge; without a
  // new place it is empty.
  const QString place = Change.Place ? QStringLiteral("Place=") + FieldLiteral(v, "Place") + QLatin1Char(',') : QString();
  // Gives the new place to every document that has a line taking from the card or putting onto it.
  auto docPlace = [&](int Card) {
    return QStringList{QStringLiteral("UPDATE stordoc Dst SET Place=") + FieldLiteral(v, "Place"), QStringLiteral("FROM storlsn Lsn"),
                       QStringLiteral("WHERE Lsn.DocCode=Dst.KeyDoc AND (Lsn.CardSrc=") + SqlIntLiteral(Card) +
                           QStringLiteral(" OR Lsn.CardDst=") + SqlIntLiteral(Card) + QLatin1Char(')')};
  };
  // Looks for a card that already has the attributes as they will be after the change; 0 means
  // there is none and the card is updated in place.
  const int twin = FindCardByAttributes(&q, Key, Reg, defCode, CostKind(), bud, nom, rsp, skl, pac, edPac, cost, account, cbc);
  const QString p = SqlIntLiteral(Key);
  RunInTransaction(&q, [&] {
    if (twin != 0) {
      const QString t = SqlIntLiteral(twin);
      // Both cards are locked before their lines and balances are touched, so the sums below are
      // not formed from values that another transaction is changing.
      Exec(&q, {QStringLiteral("SELECT 1 FROM storcard WHERE KeyCard IN (") + p + QLatin1Char(',') + t + QStringLiteral(") FOR UPDATE")});
      // The lines move to the remaining card and take the changed attributes in the same
      // statement, each side by its own column.
      Exec(&q, {QStringLiteral("UPDATE storlsn SET CardSrc=") + t + (src.isEmpty() ? QString() : QLatin1Char(',') + src.join(QLatin1Char(','))) +
                    QStringLiteral(" WHERE CardSrc=") + p + QLatin1Char(';'),
                QStringLiteral("UPDATE storlsn SET CardDst=") + t + (dst.isEmpty() ? QString() : QLatin1Char(',') + dst.join(QLatin1Char(','))) +
                    QStringLiteral(" WHERE CardDst=") + p + QLatin1Char(';')});
      // For price kind 2 the merged price is the combined sum over the combined quantity: sums 100
      // and 50 with quantities 4 and 2 give 150/6 = 25. A total quantity of 0 gives price 0 and
      // avoids the division. For other kinds the remaining card keeps its price.
      const QString costExpr =
          CostKind() == 2 ? QStringLiteral("CASE WHEN COALESCE(Dst.Cnt,0)+COALESCE(Src.Cnt,0)=0 THEN 0 "
                                           "ELSE ROUND((COALESCE(Dst.CurSum,0)+COALESCE(Src.CurSum,0))/(COALESCE(Dst.Cnt,0)+COALESCE(Src.Cnt,0)),2) END")
                          : QStringLiteral("Dst.Cost");
      // Adds the balances and opening balances of both cards, with NULL as 0. RestDate becomes the
      // earlier of the two dates; if one of them is NULL, the other is kept.
      Exec(&q, {QStringLiteral("UPDATE storcard Dst SET"), place + QStringLiteral("CntPac=COALESCE(Dst.CntPac,0)+COALESCE(Src.CntPac,0),"),
                QStringLiteral("Cnt=COALESCE(Dst.Cnt,0)+COALESCE(Src.Cnt,0),"),
                QStringLiteral("CurSum=COALESCE(Dst.CurSum,0)+COALESCE(Src.CurSum,0),"),
                QStringLiteral("RestDate=CASE WHEN Dst.RestDate<Src.RestDate THEN Dst.RestDate ELSE COALESCE(Src.RestDate,Dst.RestDate) END,"),
                QStringLiteral("RestCntPac=COALESCE(Dst.RestCntPac,0)+COALESCE(Src.RestCntPac,0),"),
                QStringLiteral("RestCnt=COALESCE(Dst.RestCnt,0)+COALESCE(Src.RestCnt,0),"),
                QStringLiteral("RestSum=COALESCE(Dst.RestSum,0)+COALESCE(Src.RestSum,0),"), QStringLiteral("Cost=") + costExpr,
                QStringLiteral("FROM storcard Src"), QStringLiteral("WHERE Dst.KeyCard=") + t + QStringLiteral(" AND Src.KeyCard=") + p});
      // The card goes last, once its lines point to the other card and its balances have been
      // added there.
      Exec(&q, {QStringLiteral("DELETE FROM storcard WHERE KeyCard=") + p});
      // The lines now refer to the remaining card, so the documents are found through its key.
      // Those that it already had get the new place too.
      if (Change.Place) Exec(&q, docPlace(twin));
    } else {
      // The list cannot be empty: Any() was true, and each of the six flags adds an entry to it.
      Exec(&q, {QStringLiteral("UPDATE storcard SET ") + card.join(QLatin1Char(',')) + QStringLiteral(" WHERE KeyCard=") + p});
      if (!src.isEmpty()) Exec(&q, {QStringLiteral("UPDATE storlsn SET ") + src.join(QLatin1Char(',')) + QStringLiteral(" WHERE CardSrc=") + p});
      if (!dst.isEmpty()) Exec(&q, {QStringLiteral("UPDATE storlsn SET ") + dst.join(QLatin1Char(',')) + QStringLiteral(" WHERE CardDst=") + p});
      if (Change.Place) Exec(&q, docPlace(Key));
    }
  });
  return true;
}

// ---- the main-menu item ----

TMICard_::TMICard_(int CardCode, const QString& Caption, QObject* Parent) : QAction(Caption, Parent), FCardCode(CardCode) {
  connect(this, &QAction::triggered, this, [this] { Click(); });
}

TMICard_::~TMICard_() {
  // The window was created without a parent, so the menu item has to release it.
  if (FGrid) FGrid->deleteLater();
}

void TMICard_::Click() {
  // The window is created at the first click and kept, so later clicks return to the same list
  // with its settings.
  if (!FGrid) {
    FGrid = new TGridStorCard(nullptr);
    FGrid->AskFilter = true;
    FGrid->SetCardType(FCardCode);
    TActionSet actions;
    FGrid->GetActions(actions);
    // Opened from the menu, the list is for work and not for choosing a card; Execute also tells
    // the two uses apart by this action.
    actions.reset(size_t(actSelect));
    FGrid->SetActions(actions);
  }
  FGrid->Execute();
}

// Opens the list of a card type through RunKeptList, with the type as key, and without the select
// action.
TGridStorCard* OpenStorCardList(int CardCode) {
  return RunKeptList<TGridStorCard>(CardCode, [CardCode](TGridStorCard& G) {
    G.SetCardType(CardCode);
    TActionSet actions;
    G.GetActions(actions);
    actions.reset(size_t(actSelect));
    G.SetActions(actions);
  });
}

namespace {

// The lines of write-off document Doc not yet taken into stock cards (a link whose card is gone
// does not count).
QStringList PendingAssetLines(int Doc) {
  return {QStringLiteral("SELECT"),
          QStringLiteral("  Mv.i_Key, Mv.OfcNum, Mv.DocNum, Mv.DocDate, Mv.DocMY, Mv.DocComm, Mv.KrCost, Mv.KrAccount,"),
          QStringLiteral("  Mv.KrCodeNom, Mv.KrEmpCode, Mv.KrSbdCode, Nom.CodeIzm"),
          QStringLiteral("FROM MFMove Mv"),
          QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.KeyNom = Mv.DbCodeNom"),
          QStringLiteral("WHERE Mv.DocCode=") + SqlIntLiteral(Doc) +
              QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM TblToTbl Lnk JOIN storcard Stor ON Stor.KeyCard=Lnk.DstID"
                             " WHERE Lnk.DstTbl='storcard' AND Lnk.SrcTbl='mfmove' AND Lnk.SrcID=Mv.i_Key)"),
          QStringLiteral("ORDER BY Mv.DocDate, Mv.DocMY, Mv.DocNum, Mv.i_Key")};
}

}  // namespace

// Turns the lines of a chosen write-off document into stock cards. The lines are first checked as
// a whole, then the store is asked for, and only then are cards and links written in one
// transaction. Lines already linked to an existing card are not taken a second time.
void TGridStorCard::BtnImpAssetsClick() {
  int doc = 0;
  {
    TGridMove_ sel;
    sel.BudCode = BudCode;
    Variant key;
    if (!sel.ExecuteSelect(key) || key.IsNull()) return;
    doc = key.ToInt();
  }
  // Account and responsible person are required, and stored, only if this card type uses them.
  const bool account = UsesAttr(QStringLiteral("Account")), rsp = UsesAttr(QStringLiteral("RspCode"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, PendingAssetLines(doc));
  if (q.Eof()) {
    q.Close();
    ShowMessage(QStringLiteral("Нечего импортировать"));
    return;
  }
  QStringList log;
  for (q.First(); !q.Eof(); q.Next()) {
    // Gaps are gathered for all lines before anything is written, so the user sees them in one log
    // and a document with gaps creates no cards.
    QStringList gaps;
    if (q.FieldByName(QStringLiteral("KrCodeNom"))->AsInteger() == 0) gaps << QStringLiteral("Отсутствует номенклатура");
    if (account && q.FieldByName(QStringLiteral("KrAccount"))->AsString().trimmed().isEmpty()) gaps << QStringLiteral("Отсутствует Балансовый счет");
    if (rsp && q.FieldByName(QStringLiteral("KrEmpCode"))->AsInteger() == 0) gaps << QStringLiteral("Отсутствует МОЛ");
    if (gaps.isEmpty()) continue;
    log << QString() << QStringLiteral("Документ №") + q.FieldByName(QStringLiteral("DocNum"))->AsString() + QStringLiteral(" от ") +
                            q.FieldByName(QStringLiteral("DocDate"))->AsString() + QLatin1Char(' ') + q.FieldByName(QStringLiteral("DocComm"))->AsString() +
                            QStringLiteral(" Карточка №") + q.FieldByName(QStringLiteral("OfcNum"))->AsString()
        << QString(36, QLatin1Char('-')) << gaps;
  }
  q.Close();
  if (!log.isEmpty()) {
    ShowLog(QStringLiteral("Список документов с ошибками"), log);
    return;
  }
  Variant skl;
  if (!SelectRefValue(120, QStringLiteral("Склад"), QStringLiteral("Склад"), true, skl) || skl.IsNull()) return;
  // Every new card is stored with a budget and a chart, so the import ends here if either is not
  // chosen.
  if (BudCode == 0) {
    ShowMessage(QStringLiteral("Не определен бюджет"));
    return;
  }
  if (CurrentPlanId().isEmpty()) {
    ShowMessage(QStringLiteral("Не определен план счетов"));
    return;
  }
  const bool priced = CostKind() != 0;
  int last = 0;
  // The cards of one document and their links are one transaction. The document's lines are locked
  // first and read again by a later statement, which sees what another workstation took meanwhile.
  RunInTransaction(&q, [&] {
    q.Close();
    RunQueryLines(&q, false, {QStringLiteral("SELECT i_Key FROM MFMove WHERE DocCode=") + SqlIntLiteral(doc) + QStringLiteral(" ORDER BY i_Key FOR UPDATE")});
    q.Close();
    RunQueryLines(&q, true, PendingAssetLines(doc));
    struct TLine {
      int Key, Nom, Pac, Emp;
      QString Account, DocDate;
      Currency Cost;
    };
    // The lines are copied out because the same query object runs the inserts below, which would
    // end the reading after the first line.
    std::vector<TLine> lines;
    for (q.First(); !q.Eof(); q.Next())
      lines.push_back({q.FieldByName(QStringLiteral("i_Key"))->AsInteger(), q.FieldByName(QStringLiteral("KrCodeNom"))->AsInteger(),
                       q.FieldByName(QStringLiteral("CodeIzm"))->AsInteger(), q.FieldByName(QStringLiteral("KrEmpCode"))->AsInteger(),
                       q.FieldByName(QStringLiteral("KrAccount"))->AsString().trimmed(),
                       SqlDateLiteral(q.FieldByName(QStringLiteral("DocDate"))->AsDateTime()),
                       q.FieldByName(QStringLiteral("KrCost"))->AsCurrency()});
    q.Close();
    for (const TLine& l : lines) {
      // The lines were read anew after the check above and may have changed since; the exception
      // ends the import from inside the transaction.
      if (l.Nom == 0) throw EAmbError(QStringLiteral("Отсутствует номенклатура"));
      const Currency cost = priced ? l.Cost : Currency();
      // Each card is created with quantity 1, so its sum is the price rounded to two decimals,
      // while the price is stored exactly: 12.345 gives the sum 12.35.
      const QString sum = SqlCurrExactLiteral(cost.Round(2, TRoundMode::HalfAway));
      RunQueryLines(&q, true,
                    {QStringLiteral("INSERT INTO storcard (Reg,BudCode,Plan_Id,DefCode,Place,EdPac,SklCode,NomCode,PacCode,CntPac,RestCntPac,"
                                    "Account,RspCode,Cost,RestDate,RestSum,CurSum) VALUES (") +
                     QStringList{SqlIntLiteral(OwnCouNo()), SqlIntLiteral(BudCode), SqlStrLiteral(CurrentPlanId()), SqlIntLiteral(FCardCode),
                                 SqlStrLiteral(StorSection()->GetPlace()), QStringLiteral("1"), SqlIntLiteral(skl.ToInt()), SqlIntLiteral(l.Nom),
                                 SqlIntLiteral(l.Pac), QStringLiteral("1"), QStringLiteral("1"),
                                 account ? SqlStrLiteral(l.Account.left(30)) : QStringLiteral("NULL"), rsp ? SqlIntLiteral(l.Emp) : QStringLiteral("0"),
                                 SqlCurrExactLiteral(cost), l.DocDate, sum, sum}
                         .join(QLatin1Char(',')) +
                     QStringLiteral(") RETURNING KeyCard")});
      // RETURNING gives the key of the new card, which has to be read before the query is closed
      // and is needed for the link that follows.
      last = q.Fields(0)->AsInteger();
      q.Close();
      // This link marks the line as taken; PendingAssetLines leaves it out for as long as the card
      // exists.
      RunQueryLines(&q, false,
                    {QStringLiteral("INSERT INTO TblToTbl (SrcID, SrcTbl, DstID, DstTbl) VALUES (") + SqlIntLiteral(l.Key) +
                     QStringLiteral(",'mfmove',") + SqlIntLiteral(last) + QStringLiteral(",'storcard')")});
    }
  });
  ShowMessage(QStringLiteral("Импорт завершен"));
  // No card was created if the second reading found every line already taken, so there is no row
  // to go to.
  if (last == 0) return;
  // The key and the flag are set before the reopening, so that the list can be placed on the last
  // imported card.
  StoredKey = Variant(last);
  LocatePending = true;
  Reopen();
  DoDataChanged();
}
