#include "GridStorCard.h"
#include "StorPrintHooks.h"
#include "GridStorMoveNom.h"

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
#include "Prompter.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorFlt.h"
#include "StorRec.h"
#include "StorUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <memory>

namespace {

Currency CurrencyOf(TAmbQuery* Q, int Index) { return Q->Fields(Index)->IsNull() ? Currency() : Q->Fields(Index)->AsCurrency(); }

QString Money2(const Currency& Value) {
  return FormatFloat(QStringLiteral("#,##0.##"), Value.Round(2, TRoundMode::HalfAway).ToDouble());
}

}  // namespace

QString StorCardTotalsText(const TStorCardTotals& Totals, bool Priced) {
  QString text = QStringLiteral(" Кол-во : ") + QString::number(Totals.Count);
  if (Priced) text += QStringLiteral("  Цена : ") + Money2(Totals.CostSum) + QStringLiteral("  Сумма : ") + Money2(Totals.RestSum);
  return text;
}

TGridStorCard::TGridStorCard(QWidget* Parent) : TGridTools(Parent) {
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

bool TGridStorCard::UsesAttr(const QString& Name) const {
  return !FCardType || DefUsesAttr(FCardType->Record(), Name);
}

int TGridStorCard::CostKind() const { return FCardType ? FCardType->IntOf(QStringLiteral("Cost")) : 1; }

void TGridStorCard::SetCardType(int Code) {
  if (Code == FCardCode && FCardType) return;
  TStorSection* s = StorSection();
  TStorCardType* type = s->CardDefs().FindCard(Code);
  if (!type) throw EAmbError(QStringLiteral("Нет описания типа: ") + QString::number(Code));
  FCardCode = Code;
  FCardType = type;
  SetSubType(QString::number(Code));
  SetRebuildColumns(true);
  SetAutoSave(true);
  SetStoreColumns(true);
  Filter()->Title = QStringLiteral("Фильтр картотеки ") + type->GetName();
  BuildFilter();
  UpdateCaption();
}

void TGridStorCard::BuildFilter() {
  TDBFlt* flt = Filter();
  flt->ClearFields(true);
  const TFldsRec* def = FCardType ? FCardType->Record() : nullptr;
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
  for (TFltField* f : {FltRspCode, FltSklCode, FltAccount})
    if (!f->UsrEdit) f->SetUsrVisible(false);
  FltCBC = AddCbc20Filter(flt, nullptr, QStringLiteral("Card.CBC"), QStringLiteral("Код бюдж.класс."), QStringLiteral("FltCBC"));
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
    if (BudCode != 0) AppendAndCond(Value, QStringLiteral("Card.BudCode=") + SqlIntLiteral(BudCode));
    AppendAndCond(Value, PlanIdCondSql(QStringLiteral("Card.Plan_Id")));
  };
}

void TGridStorCard::SetRspFilter(int Code) {
  auto* f = qobject_cast<TFltSelect*>(FltRspCode);
  if (!f) return;
  f->SetMultiSelected(false);
  f->SetValue(Variant(Code));
  f->SetIsOn(true);
  f->SetUsrEdit(false);
}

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
  f->SetValueByShifr(Text);
  f->SetIsOn(true);
  f->SetUsrEdit(false);
}

void TGridStorCard::SetAccountFilter(const QString& Text) {
  auto* f = qobject_cast<TFltSelect*>(FltAccount);
  if (!f) return;
  f->SetValueByShifr(Text);
  f->SetIsOn(!Text.isEmpty());
  f->CanRestored = false;
}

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

void TGridStorCard::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  auto set = [this](const char* Name, auto Value) {
    if (TFldRec* f = DataRec->FindField(QString::fromLatin1(Name))) f->SetValue(Variant(Value));
  };
  set("Reg", OwnCouNo());
  if (Action == actAdd) {
    if (BudCode == 0) {
      ShowMessage(QStringLiteral("Не определен бюджет"));
      Action = actNone;
      return;
    }
    if (CurrentPlanId().isEmpty()) {
      ShowMessage(QStringLiteral("Не определен план счетов"));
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
  for (const char* name : {"CntPac", "Cnt", "CurSum", "RestCntPac", "RestCnt", "RestSum"}) set(name, 0);
  if (CostKind() == 2) set("Cost", 0);
  if (DataRec->FindField(QStringLiteral("SrcCode"))) set("SrcCode", 0);
}

void TGridStorCard::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  QString money;
  GetMoneyFormat(money);
  if (TField* f = DataSet->FindField(QStringLiteral("Summa"))) f->SetDisplayFormat(money);
  if (TField* f = DataSet->FindField(QStringLiteral("cntpac"))) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
}

void TGridStorCard::GetWhere(QString& Text) {
  Text.clear();
  if (FCardCode != 0) AppendAndCond(Text, QStringLiteral("Card.DefCode=") + SqlIntLiteral(FCardCode));
  if (FltNulOst && FltNulOst->GetIsOn()) {
    const bool empty = static_cast<TFltBoolean*>(FltNulOst.data())->Value;
    AppendAndCond(Text, empty ? QStringLiteral("(Card.CurSum=0 AND Card.cntpac=0)") : QStringLiteral("(Card.CurSum<>0 OR Card.cntpac<>0)"));
  }
  QString flt;
  TGridTools::GetWhere(flt);
  if (!flt.trimmed().isEmpty()) AppendAndCond(Text, QLatin1Char('(') + flt + QLatin1Char(')'));
}

QStringList TGridStorCard::FromLines() {
  QStringList sql{QStringLiteral("FROM storcard Card"),
                  QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.keynom=Card.NomCode"),
                  QStringLiteral("LEFT OUTER JOIN AllRef  Emp ON Emp.Code=Card.RspCode AND Emp.CodeSpr=3"),
                  QStringLiteral("LEFT OUTER JOIN Reference Skl ON Skl.Code=Card.SklCode"),
                  QStringLiteral("LEFT OUTER JOIN Reference Pac ON Pac.Code=Card.PacCode")};
  if (TCustomRef* cou = FindRefByNumber(kCouRef)) sql << cou->GetJoin(QStringLiteral("Reg"), QStringLiteral("Card.Reg"));
  sql << QStringLiteral("LEFT OUTER JOIN TblToTbl Lnk ON Lnk.DstID=Card.KeyCard AND Lnk.DstTbl=") + SqlStrLiteral(QStringLiteral("storcard")) +
             QStringLiteral(" AND Lnk.SrcTbl=") + SqlStrLiteral(QStringLiteral("MFMove"));
  QString where;
  GetWhere(where);
  if (!where.trimmed().isEmpty()) sql << QStringLiteral("WHERE ") + where;
  return sql;
}

void TGridStorCard::BuildQuery() {
  TGridTools::BuildQuery();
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
  if (CardsHaveInvNum()) sql << QStringLiteral("Card.InvNum,");
  sql << QStringLiteral("Card.PacCode,Pac.Name PacName,Lnk.SrcID AssetsImp,Card.Mesto");
  sql << FromLines();
  QString order;
  GetOrderBy(order);
  if (!order.trimmed().isEmpty()) sql << QStringLiteral("ORDER BY ") + order;
  qSelect->SQL().Assign(sql);
}

void TGridStorCard::GetOrderBy(QString& Text) {
  TGridTools::GetOrderBy(Text);
  if (Text.trimmed().isEmpty()) Text = DefaultOrder;
}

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
    TGridTools::AddColumn(List, Title, SqlRightAlignExpr(QStringLiteral("Card.InvNum"), 20));
    return;
  }
  TGridTools::AddColumn(List, Title, FieldName);
}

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
    if (TCustomRef* bud = FindRefByNumber(kBudgetRef); bud && bud->ReadByCode(Variant(BudCode)))
      caption += QStringLiteral(" (") + bud->GetFieldValue(RefRoleName).ToString().trimmed() + QLatin1Char(')');
  }
  setWindowTitle(caption);
}

void TGridStorCard::DoAfterReopen() {
  TGridTools::DoAfterReopen();
  UpdateCaption();
  FTotalsText = StorCardTotalsText(Totals(), CostKind() != 0);
  LTotals->setText(FTotalsText);
}

void TGridStorCard::UpdateCommands() {
  TGridTools::UpdateCommands();
  const bool editable = CardEditable();
  for (int a : {actChange, actDelete})
    if (QObject* c = GetActionControl(a)) {
      if (auto* act = qobject_cast<QAction*>(c)) act->setEnabled(act->isEnabled() && editable);
      else if (auto* w = qobject_cast<QWidget*>(c)) w->setEnabled(w->isEnabled() && editable);
    }
}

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
  PrepareSelectorFilter();
  return TGridTools::EditFilter();
}

int TGridStorCard::Execute() {
  TActionSet actions;
  GetActions(actions);
  const bool selecting = actions.test(size_t(actSelect));
  if (nBud) nBud->setVisible(!selecting);
  if (!selecting) BudCode = CurrentBudCode();
  return TGridTools::Execute();
}

void TGridStorCard::nMoveNomClick() {
  TGridStorMoveNom* list = OpenStorMoveNom(FCardCode, false);
  if (!list) return;
  // The card file's own centre choice goes with it.
  if (FltCou && list->FltCou) {
    QStringList state;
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
  GetCurrentKey(key);
  SetQueryActive(false);
  SetQueryActive(true);
  LocateKey(key);
}

void TGridStorCard::BtnInvNumClick() {
  Variant key;
  GetCurrentKey(key);
  if (key.IsNull()) return;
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
  if (!GridWindowHooks::InputQuery || !GridWindowHooks::InputQuery(QStringLiteral("Карточка"), QStringLiteral("Инв.номер"), value)) return;
  q.SQL().Assign({QStringLiteral("UPDATE storcard SET"), QStringLiteral("InvNum=") + SqlStrLiteral(value.left(20)),
                  QStringLiteral("WHERE KeyCard=") + SqlIntLiteral(key.ToInt())});
  RunQuery(&q, false);
  SetQueryActive(false);
  SetQueryActive(true);
  LocateKey(key);
}

// ---- the main-menu item ----

TMICard_::TMICard_(int CardCode, const QString& Caption, QObject* Parent) : QAction(Caption, Parent), FCardCode(CardCode) {
  connect(this, &QAction::triggered, this, [this] { Click(); });
}

TMICard_::~TMICard_() {
  if (FGrid) FGrid->deleteLater();
}

void TMICard_::Click() {
  if (!FGrid) {
    FGrid = new TGridStorCard(nullptr);
    FGrid->AskFilter = true;
    FGrid->SetCardType(FCardCode);
    TActionSet actions;
    FGrid->GetActions(actions);
    actions.reset(size_t(actSelect));
    FGrid->SetActions(actions);
  }
  FGrid->Execute();
}

TGridStorCard* OpenStorCardList(int CardCode) {
  // One list per card file, kept by the main window's window list: a window freed on close is
  // made again on the next click, never run once more.
  auto* main = qobject_cast<TCustomMainForm*>(TAmbApplication::MainForm());
  TGridStorCard* g = nullptr;
  bool made = true;
  if (main) {
    made = main->FindOrCreateWindow(g, CardCode);
  } else {
    g = new TGridStorCard(nullptr);
    g->setAttribute(Qt::WA_DeleteOnClose);
  }
  if (!g) return nullptr;
  if (made) {
    g->SetCardType(CardCode);
    TActionSet actions;
    g->GetActions(actions);
    actions.reset(size_t(actSelect));
    g->SetActions(actions);
  }
  QPointer<TGridStorCard> guard(g);
  g->Execute();
  return guard.data();
}
