/*
 * Shows the journal of cash orders, receipts and expenses, and runs the commands on them: adding,
 * deleting, handing an order to an advance report, changing marked orders and printing. The list
 * is read in two stages: PrepareQuery has BuildWorkTable collect the matching orders with their
 * entry totals and source links into a temporary table, and BuildQuery then selects from that
 * table. GetWhere decides which orders enter it, depending on a fixed condition, a master document
 * or the filters. Rights and button states follow the order's Stat. The printed journal reuses
 * BuildWorkTable with its own query.
 */
#include "GridKasOrd.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CashRefs.h"
#include "ChildFormAvto.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "DateUtils.h"
#include "Firm.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormBudSel.h"
#include "FormKOChg.h"
#include "FormKasOrd.h"
#include "GridRspDoc.h"
#include "GridRspMis.h"
#include "GridTemplate.h"
#include "KasPrint.h"
#include "KasRecords.h"
#include "KasSection.h"
#include "PrKOForm.h"
#include "Prompter.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "Workplace.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <libpq-fe.h>
#include <xlsxwriter.h>

namespace {

QString L(const char* Utf8) { return QString::fromUtf8(Utf8); }

// This is the value that marks cash orders in the Table_id column of BUHPROV and RSPDOC. Entries
// and advance documents are found by this value together with the order's Code, so the two must be
// used as a pair.
const QString kKorder = QStringLiteral("korder");

bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

// Does nothing when the record is null or has no such field, so callers can set fields that not
// every database has. The price is that a misspelt name goes unnoticed.
void Set(TFldsRec* Rec, const char* Name, const Variant& Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetValue(Value);
}

int IntOf(const TFldsRec* Rec, const char* Name) { return FieldIntOf(Rec, QLatin1String(Name)); }

void Run(TAmbQuery* Query, const QStringList& Lines, bool Open = false) {
  // The query is closed first because callers reuse one object for several statements, and its
  // previous result may still be open.
  Query->Close();
  RunQueryLines(Query, Open, Lines);
}

// Gives an empty string both for no row and for NULL. Callers that convert the result to a number
// therefore see 0 in either case, which CheckAction reads as "no advance document".
QString Scalar(TAmbQuery* Query, const QStringList& Lines) {
  Run(Query, Lines, true);
  const QString s = Query->IsEmpty() || Query->Fields(0)->IsNull() ? QString() : Query->Fields(0)->AsString();
  Query->Close();
  return s;
}

// Turns a failure to get the cash section into null. The journal then still opens, and callers
// have to test the pointer and fall back on defaults, such as a setting of 0 or the general set of
// record actions.
TKasSection* KasOrNull() {
  try {
    return KasSection();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The name of a row of the common reference table.
QString ReferenceName(TAmbQuery* Query, int Code) {
  // Code 0 means that nothing was chosen, so the answer is empty and no query is run.
  if (Code == 0) return {};
  return Scalar(Query, {QStringLiteral("SELECT Name FROM Reference WHERE Code=") + SqlIntLiteral(Code)}).trimmed();
}

// The name of a row of reference Kind of the common view.
QString AllRefName(TAmbQuery* Query, int Kind, int Code) {
  if (Code == 0) return {};
  return Scalar(Query, {QStringLiteral("SELECT Name FROM AllRef WHERE CodeSpr=") + SqlIntLiteral(Kind) + QStringLiteral(" AND Code=") +
                        SqlIntLiteral(Code)})
      .trimmed();
}

// "В подотчет": the advance reports of the order's person as a selector under the order.
bool SelectAdvanceReportOf(TGridKasOrd& Journal, TFldsRec& Order, int& Report) {
  // The list lives only for the duration of the selection. The function returns false when the
  // user cancels, leaving Report untouched, and also when the chosen key is 0, so a true result
  // guarantees a usable report number.
  TGridRspMis list(&Journal);
  list.SetupCashOrderSelector(&Order);
  Variant key;
  if (!list.ExecuteSelect(key)) return false;
  Report = key.ToInt();
  return Report != 0;
}

// "Из кассы" of an advance report: this journal as a selector of the person's orders.
int SelectCashOrderOf(QWidget* Owner, const QString& Condition) {
  // The constructor has already set a state mode, rights and buttons, so the selector's own
  // settings have to come after it. FixedWhere must be in place before ExecuteSelect, because
  // GetWhere then uses it instead of the filters, the current budget and the place list. The
  // result is 0 when nothing was chosen.
  TGridKasOrd journal(Owner);
  journal.SetSubType(QStringLiteral("RspSel"));
  journal.SetActions(MakeActionSet({actSelect, actSort}));
  journal.FixedWhere = Condition;
  journal.BtnAcc->setVisible(false);
  Variant key;
  return journal.ExecuteSelect(key) ? key.ToInt() : 0;
}

}  // namespace

// Has to run before the two commands are used. BtnAccClick, for one, quietly does nothing while
// its hook is empty.
void InstallKasOrdJournalHooks() {
  KasOrdJournalHooks::SelectAdvanceReport = SelectAdvanceReportOf;
  RspDocHooks::SelectCashOrder = SelectCashOrderOf;
}

// ==== the journal ====

TGridKasOrd::TGridKasOrd(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridKasOrd"));
  DesignCaption = L("Кассовые ордера");
  setWindowTitle(DesignCaption);
  // CreateFilters casts Flt to TDBFlt without a test, so a filter of another class is replaced
  // here first. The old object is deleted only after Flt points to the new one, so the member
  // never refers to a destroyed filter.
  if (!qobject_cast<TDBFlt*>(Flt)) {
    TCustomDBFlt* old = Flt;
    Flt = new TDBFlt(this);
    Flt->setObjectName(QStringLiteral("Flt"));
    delete old;
  }
  TKasSection* kas = KasOrNull();
  qSelect->SetDatabaseName(kas && !kas->GetDatabaseName().isEmpty() ? kas->GetDatabaseName() : CurrentDatabaseName());
  // QTmp builds the temporary table and qSelect reads it. A PostgreSQL temporary table is visible
  // only in the session that created it, so both queries have to work on the same database.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  TableName = QStringLiteral("KASSORDER");
  KeyFields = QStringLiteral("Code");
  EditFormClass = TFormClass::Of<TFormKasOrd>();
  SetStoreColumns(true);
  SetAutoSave(true);
  DefaultOrder = QStringLiteral("Ord.DateReg,Ord.NumDoc,Ord.KorrName");
  GridTemplate->Version = 3;
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort, actPrint, actAddExpense}));

  // "Приход" is the add button; "Расход" adds an expense order.
  if (BtnAdd) {
    BtnAdd->setText(L("Приход"));
    BtnAdd->setToolTip(L("Добавить приход"));
  }
  BtnAddOut = new QAction(L("Расход"), this);
  BtnAddOut->setObjectName(QStringLiteral("BtnAddOut"));
  BtnAddOut->setToolTip(L("Добавить расходный ордер"));
  connect(BtnAddOut, &QAction::triggered, this, [this] { RunCommand([this] { AddExpenseClick(); }); });
  BtnAcc = new QAction(L("В подотчет"), this);
  BtnAcc->setObjectName(QStringLiteral("BtnAcc"));
  BtnAcc->setToolTip(L("Создать документ подотчета"));
  connect(BtnAcc, &QAction::triggered, this, [this] { RunCommand([this] { BtnAccClick(); }); });
  QAction* after = BtnChange ? BtnChange : qobject_cast<QAction*>(FindActionControl(actChange));
  // BtnAddOut goes in front of the change button, next to the add button, and BtnAcc in front of
  // the filter button. If the action to insert before is missing, Qt appends the new one at the
  // end of the bar.
  ButtonBar->insertAction(after, BtnAddOut);
  ButtonBar->insertAction(qobject_cast<QAction*>(FindActionControl(actFilter)), BtnAcc);

  NBudMenu = AddMenu("NBudMenu", L("Бюджет"), 0);
  NBudget = AddMenuItem(NBudMenu, "NBudget", L("Бюджет"), 0);
  connect(NBudget, &QAction::triggered, this, [this] { RunCommand([this] { NBudgetClick(); }); });
  nUtil = AddMenu("nUtil", L("Утилиты"), 0);
  NChgMarked = AddMenuItem(nUtil, "NChgMarked", L("Изменение отмеченных..."), 2000);
  connect(NChgMarked, &QAction::triggered, this, [this] { RunCommand([this] { ChangeMarked(); }); });
  NUnposted = AddMenuItem(nUtil, "NUnposted", L("Непроведенные"), 0);
  connect(NUnposted, &QAction::triggered, this, [this] { RunCommand([this] { NUnpostedClick(); }); });

  // The print entries at the top of the print menu.
  RegisterKOPrintConfigs();
  // One menu item serves several kinds of output. The kind is read from the item that sent the
  // signal and passed on to Run, so PrintOrder and PrintKO3 learn from that number whether to
  // print or to open settings.
  auto printItem = [this](const char* Name, const QString& Caption, const QList<int>& Kinds, const std::function<void(int)>& Run) {
    TRepMenuItem* item = RepCfgList().CreateMenuItem(
        this, Caption, [this, Run](QObject* Sender) {
          const int kind = static_cast<TRepMenuItem*>(Sender)->Kind;
          RunCommand([Run, kind] { Run(kind); });
        },
        Kinds);
    item->setObjectName(QLatin1String(Name));
    item->setText(Caption);
    item->setProperty("tag", 2000);
    SetControlTag(item, 2000);
    return item;
  };
  // The former first entry is remembered before the new ones are placed. Inserting each of the
  // three before that same action keeps them in their listed order, and the separator then falls
  // between them and the older entries. In an empty menu first is null, so the items are appended
  // and no separator is needed.
  QAction* first = nPrints->actions().isEmpty() ? nullptr : nPrints->actions().first();
  NPrintOrder = printItem("NPrintOrder", L("Печать кассового ордера"), {1, 2, 6}, [this](int k) { PrintOrder(k, false); });
  NPrintNoDate = printItem("NPrintNoDate", L("Печать ордера без даты"), {1, 2, 6}, [this](int k) { PrintOrder(k, true); });
  NPrintKO3 = printItem("NPrintKO3", L("Журнал регистрации приходных и расходных кассовых ордеров"), {1, 2, 6, 8},
                        [this](int k) { PrintKO3(k); });
  for (QAction* a : {NPrintOrder, NPrintNoDate, NPrintKO3}) nPrints->insertAction(first, a);
  if (first) nPrints->insertSeparator(first);

  CreateFilters();
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawCell(G, Col, Row, P, R, S); };
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    const QString f = Column->FieldName();
    if (Same(f, "Stat") || Same(f, "RegCode")) Alignment = taLeftJustify;
    else if (Same(f, "FondStat")) Alignment = taCenter;
  };
  // Must follow CreateFilters and the creation of the buttons, because SetStateMode writes to
  // StatFilter and BtnAcc. Without a cash section the journal starts in mode 0, posted orders.
  SetStateMode(kas ? kas->SettingInt(QStringLiteral("KOAddStat")) : 0);
  CollectActions();
  resize(1100, 560);
}

TGridKasOrd::~TGridKasOrd() {
  // The reading query is closed before the table is dropped, because it may still be fetching rows
  // from it. Exceptions are swallowed since one that leaves a destructor ends the program.
  try {
    if (qSelect) qSelect->Close();
    DropWorkTable(QTmp.get());
  } catch (...) {
    // Closing a window never fails on its scratch table.
  }
}

// The name is the same for every journal window, and the printed journal uses it too. Code that
// needs the table has to build it through BuildWorkTable first.
QString TGridKasOrd::WorkTable() { return TempTableName(QStringLiteral("#Ord")); }

QString TGridKasOrd::EntriesTable() { return TempTableName(QStringLiteral("#OrdPrv")); }

// ---- filters ----

void TGridKasOrd::CreateFilters() {
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = L("Фильтр по кассовым ордерам");
  // The current number of filters is the index just past the last one, so each new filter is
  // appended. The order of the calls below is therefore the order of the filters.
  const auto atEnd = [flt] { return FltFieldCount(flt, nullptr); };
  auto boolField = [&](const char* Key, const QString& Title, const QString& Field) {
    auto* f = static_cast<TFltBoolean*>(
        CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, Field, QString(), Title, QLatin1String(Key), atEnd()));
    return f;
  };

  FltDateReg = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("DateReg"), QStringLiteral("Ord"),
                                                     L("Дата пров."), QStringLiteral("FltDateReg"), atEnd()));
  FltDateReg->CanRestored = false;
  // The date filter is on from the start, so the first opening does not read the orders of all
  // years.
  FltDateReg->SetIsOn(true);
  SetMainDateFilter(FltDateReg);
  StatFilter = AddPostedFilter(flt, QStringLiteral("Ord"));
  CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("NumDoc"), QStringLiteral("Ord"), L("Номер"),
                 QStringLiteral("FltNumDoc"), atEnd());
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("DateDoc"), QStringLiteral("Ord"), L("Дата док-та"),
                 QStringLiteral("FltDateDoc"), atEnd());
  AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltCodeType"), L("Назначение"), QString(), QStringLiteral("Ord.CodeType"),
               kKasTypeRef, true);
  auto* dir = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("Ord.FlgDir"), QString(),
                                                    L("Направление"), QStringLiteral("FltFlgDir"), atEnd()));
  const QStringList dirs{L("Приходные;0"), L("Расходные;1")};
  dir->SetChoiceList(&dirs);
  AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltKorrName"), L("Корреспондент"), QString(), QStringLiteral("Ord.KorrName"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  AddFltSelectMultiRef(flt, nullptr, atEnd(), QStringLiteral("FltCodeKor"), L("Корреспондент из справочника"), QStringLiteral("Ord.SprKor"),
                       QStringLiteral("Ord.CodeKor"), {1, 2, 3, 0}, 1, false);
  AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltKorrRep"), L("Представитель"), QString(), QStringLiteral("Ord.KorrRep"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltComm"), L("Приложение"), QString(), QStringLiteral("Ord.Comm"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltOsnov"), L("Основание"), QString(), QStringLiteral("Ord.Osnov"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("SumDoc"), QStringLiteral("Ord"), L("Сумма"),
                 QStringLiteral("FltSumDoc"), atEnd());
  // The account filters restrict the orders to those with such an entry.
  auto account = [&](const char* Key, const QString& Title, const char* Column) {
    // The condition is written against the alias Prv, which does not exist in the outer query over
    // the orders. OnSqlValue below has to wrap it in a subquery that introduces this alias.
    TFltField* f = AddAccountFilter(flt, nullptr, atEnd(), QLatin1String(Key), Title, QString(), QStringLiteral("Prv.") + QLatin1String(Column), false);
    f->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
      // An empty condition leaves Value and Replace as they were. Otherwise the text is replaced
      // by an EXISTS over the order's entries, with the inversion placed outside it. Take an order
      // with entries on accounts A and B: "not A" drops it, because an A entry exists, whereas a
      // negation inside the subquery would keep it on account of B.
      const QString cond = F->BuildSql();
      if (cond.isEmpty()) return;
      Value = (F->GetInverted() ? QStringLiteral("NOT ") : QString()) + QStringLiteral("EXISTS (SELECT Prv.Doc_id FROM BUHPROV Prv") +
              QStringLiteral(" WHERE Prv.Doc_id=ord.Code AND Prv.Table_id=") + SqlStrLiteral(kKorder) + QStringLiteral(" AND ") + cond +
              QLatin1Char(')');
      Replace = rsReplace;
    };
    return f;
  };
  FltDeb = account("FltDeb", L("Дебет"), "Deb");
  FltCre = account("FltCre", L("Кредит"), "Cre");
  FltCou = AddCouFilter(flt, QStringLiteral("Ord.RegCode"));
  // The filter is not turned into SQL by itself. GetWhere passes it to CouCondition, which
  // combines it with the own number, and the restriction would otherwise be applied twice.
  if (FltCou) FltCou->ToSQL = false;
  FltChkSumPrv = boolField("FltChkSumPrv", L("Несовпадение с суммой проводок"), QStringLiteral("PrvSum"));
  FltPrvExist = boolField("FltPrvExist", L("Есть проводки"), QStringLiteral("PrvCount"));
  boolField("FltFlgAcc", L("Подотчет"), QStringLiteral("Ord.FlgAcc"));
  FltSrcTbl = AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltSrcTbl"), L("Из документа"), QString(),
                           QStringLiteral("COALESCE(SrcTbl,'')"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  const QStringList sources{L("Пл.ведомость"), L("Депонент")};
  FltSrcTbl->SetChoiceList(&sources);
  AddSrcFinFilter(flt, nullptr, atEnd(), QStringLiteral("Ord.SrcFin"));
  FltBadSrcFin = boolField("FltBadSrcFin", L("Плохой ист.фин."), QStringLiteral("Ord.BadSrcFin"));
  CreateFltField(QStringLiteral("TFltIntSimple"), flt, nullptr, QStringLiteral("Code"), QStringLiteral("Ord"), L("Код"), QStringLiteral("FltCode"),
                 atEnd());
  // These filters refer to values that are computed or linked in while the work table is built, so
  // they cannot be part of the condition on KASSORDER. BuildWorkTable applies three of them by
  // deleting rows, and BuildQuery applies FltBadSrcFin when it reads the table.
  for (TFltField* f : std::initializer_list<TFltField*>{FltChkSumPrv, FltPrvExist, FltSrcTbl, FltBadSrcFin}) {
    f->ToSQL = false;
    f->SetIsOn(false);
  }
  // A yes/no filter can already ask for the opposite through its value. FltPrvExist and
  // FltChkSumPrv are read by that value directly in BuildWorkTable, where an inversion would have
  // no effect.
  for (TFltBoolean* f : {FltChkSumPrv, FltPrvExist, FltBadSrcFin}) f->CanInvert = false;
  flt->SetCanSave(true);
  flt->SetAutoRead(true);
}

QString TGridKasOrd::BoolCond(TFltField* Field) const {
  // An empty result means no restriction, whether the filter is missing, switched off or has no
  // condition to give. The brackets make NOT cover the whole condition, even if it has several
  // parts joined by OR.
  if (!Field || !Field->GetIsOn()) return {};
  QString cond = Field->BuildSql();
  if (!cond.isEmpty() && Field->GetInverted()) cond = QStringLiteral("NOT (") + cond + QLatin1Char(')');
  return cond;
}

// ---- state modes ----

void TGridKasOrd::SetStateMode(int Mode) {
  // Mode 0 shows posted orders, 1 unposted ones, and another value, such as -1, switches the
  // filter off and shows both. GetStateMode reads the mode back from the same filter, so no
  // separate copy has to be kept in step.
  if (StatFilter) {
    if (Mode == 0 || Mode == 1) {
      StatFilter->Value = Mode == 0;
      StatFilter->SetIsOn(true);
    } else {
      StatFilter->SetIsOn(false);
    }
  }
  SetSubType(Mode == 1 ? QStringLiteral("1") : QString());
  TKasSection* kas = KasOrNull();
  // The rights depend on the mode, because the section may allow a user to change unposted orders
  // but not posted ones. Without a section the general record actions apply.
  TActionSet rights = kas ? kas->OrderRights(Mode) : RecordActionSet();
  // Adding an expense needs the same right as adding a receipt, and the extra action is given only
  // to a standalone journal. Filtering and sorting below are allowed whatever the rights are.
  if (IsStandalone() && rights.test(size_t(actAdd))) rights.set(size_t(actAddExpense));
  rights.set(size_t(actFilter));
  rights.set(size_t(actSort));
  SetRights(rights);
  if (BtnAcc) BtnAcc->setVisible(IsStandalone() && (!kas || kas->AdvanceRight(Mode)));
  UpdateCaption();
}

int TGridKasOrd::GetStateMode() const {
  // Gives -1 when both states are listed. Callers have to treat that as a third case, as
  // CheckAction does when it chooses the Stat of a new order.
  if (!StatFilter || !StatFilter->GetIsOn()) return -1;
  return StatFilter->Value ? 0 : 1;
}

void TGridKasOrd::UpdateUnpostedButton() {
  TKasSection* kas = KasOrNull();
  // The button is pointless in a window that already lists unposted orders, and it stays hidden if
  // the user may not view them or there is no cash section to ask.
  NUnposted->setVisible(GetStateMode() != 1 && kas && kas->OrderRights(1).test(size_t(actView)));
}

void TGridKasOrd::UpdateCaption() {
  // The parts are added one after another, so a standalone journal in mode 0 with a budget chosen
  // reads "Кассовые ордера (Проведенные) (name of the budget)". With both states shown the middle
  // part is left out.
  QString text = FondMode == 1 ? L("Фондовые ордера") : DesignCaption;
  const int mode = GetStateMode();
  if (mode == 0) text += L(" (Проведенные)");
  else if (mode == 1) text += L(" (Непроведенные)");
  if (IsStandalone() && CurrentBudCode() != 0) text += QStringLiteral(" (") + CurrentBudName().trimmed() + QLatin1Char(')');
  setWindowTitle(text);
}

// ---- building the list ----

void TGridKasOrd::GetWhere(QString& Text) {
  Text.clear();
  // There are three cases. A fixed condition replaces the rest; under a master document no filter
  // applies, because BuildWorkTable restricts the orders by a join to TblToTbl; otherwise the
  // filters, the current budget, the permitted places and the RegCode restriction are joined by
  // AND.
  if (!FixedWhere.isEmpty()) {
    Text = FixedWhere;
  } else if (!HasMasterLink()) {
    TGridTools::GetWhere(Text);
    if (IsStandalone() && CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("Ord.BudCode=") + SqlIntLiteral(CurrentBudCode()));
    TKasSection* kas = KasOrNull();
    const QString places = PlaceListCondition(QStringLiteral("Ord.Place"), kas ? kas->SettingText(QStringLiteral("FltPlaceKord")) : QString());
    if (!places.isEmpty()) AppendAndCond(Text, places);
    QString cou;
    CouCondition(QString(), OwnCouNo(), FltCou, cou, QStringLiteral("Ord.RegCode"));
    if (!cou.isEmpty()) AppendAndCond(Text, cou);
  }
  // The fund restriction stands outside the cases above, so it also narrows a selector and a list
  // under a document. COALESCE makes an order without a FondStat count as 0, and a negative
  // FondMode switches the restriction off.
  if (HasFondStat() && FondMode >= 0) AppendAndCond(Text, QStringLiteral("COALESCE(Ord.FondStat,0)=") + SqlIntLiteral(FondMode));
}

void TGridKasOrd::BuildWorkTable(TAmbQuery* Query) {
  const QString t = WorkTable();
  const bool fond = HasFondStat();
  TKasSection* kas = KasOrNull();
  // The same length is used for the korrname column and for the left() that fills it. PostgreSQL
  // refuses a value longer than its VARCHAR column, so if the two differed, one long name could
  // stop the whole list from loading.
  const int korr = kas && kas->KorrTextLength() > 0 ? kas->KorrTextLength() : 255;
  QStringList cols{QStringLiteral("Code INT"), QStringLiteral("flgdir SMALLINT"), QStringLiteral("Stat SMALLINT")};
  if (fond) cols << QStringLiteral("FondStat SMALLINT");
  cols << QStringLiteral("place VARCHAR(10)") << QStringLiteral("shuser VARCHAR(64)") << QStringLiteral("datereg TIMESTAMP(0)")
       << QStringLiteral("DateDoc TIMESTAMP(0)") << QStringLiteral("NumDoc INT") << QStringLiteral("SumDoc NUMERIC(19,4)")
       << QStringLiteral("FlgAcc SMALLINT") << QStringLiteral("SprKor INT") << QStringLiteral("CodeKor INT")
       << QStringLiteral("korrname VARCHAR(") + QString::number(korr) + QLatin1Char(')') << QStringLiteral("osnov VARCHAR(140)")
       << QStringLiteral("comm VARCHAR(140)") << QStringLiteral("TypeShifr VARCHAR(8)") << QStringLiteral("SumIn NUMERIC(19,4)")
       << QStringLiteral("SumOut NUMERIC(19,4)") << QStringLiteral("PrvCount INT") << QStringLiteral("PrvSum NUMERIC(19,4)")
       << QStringLiteral("BudCode INT") << QStringLiteral("SrcFin INT") << QStringLiteral("BadSrcFin SMALLINT")
       << QStringLiteral("RegCode SMALLINT") << QStringLiteral("SrcTbl VARCHAR(30)") << QStringLiteral("SrcId INT")
       << QStringLiteral("SrcHTbl VARCHAR(30)") << QStringLiteral("SrcHId INT");
  // The table is dropped and created anew on each build, so rows from an earlier filter cannot
  // survive, and FondStat appears in it only when the database has that column.
  Run(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
              QStringLiteral("CREATE TEMP TABLE ") + t + QStringLiteral(" (") + cols.join(QLatin1Char(',')) + QStringLiteral(");")});

  const QString k = SqlStrLiteral(kKorder);
  const QString plan = SqlStrLiteral(CurrentPlanId());
  // The orders of the restriction: the source of the list and of the entries read for it.
  QStringList source{QStringLiteral("FROM KASSORDER Ord")};
  // The join keeps only the orders linked to the master document. Table names are compared in
  // lower case on both sides, since links may have been written with differing case.
  if (HasMasterLink() && FixedWhere.isEmpty())
    source << QStringLiteral("JOIN TblToTbl Tbl ON lower(Tbl.SrcTbl)=") + SqlStrLiteral(SrcTbl.toLower()) +
                  QStringLiteral(" AND Tbl.SrcId=") + SqlIntLiteral(SrcId) + QStringLiteral(" AND lower(Tbl.DstTbl)=") +
                  SqlStrLiteral(KasOrdLinkName()) + QStringLiteral(" AND Tbl.DstId=Ord.Code");
  // The condition is used twice: in the subquery that selects the entries and in the INSERT. The
  // subquery joins neither Typ nor the totals, so the condition may name only the aliases found in
  // source.
  QString where;
  GetWhere(where);
  if (!where.isEmpty()) source << QStringLiteral("WHERE ") + where;
  // One pass over the orders' entries: their number and total, and the lowest and highest
  // source of finance of their accounts in the chart (an account outside it does not count).
  // A year's entries are the bulk of the work, so they are summed into a table of their own by a
  // statement the server may spread over parallel workers (an INSERT … SELECT never runs in
  // parallel, and the default costs keep an aggregate of this size on one worker).
  const auto srcOf = [](const char* Alias) {
    // Gives NULL for an account that was not found in the chart, which MIN and MAX skip, but 0 for
    // a known account without a source of finance. The two cases must stay apart, because only the
    // second can disagree with the order.
    return QStringLiteral("CASE WHEN ") + QLatin1String(Alias) + QStringLiteral(".Path IS NOT NULL THEN COALESCE(") + QLatin1String(Alias) +
           QStringLiteral(".SrcFin,0) END");
  };
  const QString prv = EntriesTable();
  // SET LOCAL ends with the transaction, so the lowered costs do not influence later statements of
  // the session. LEAST and GREATEST ignore NULL in PostgreSQL, so an entry with only one account
  // in the chart still yields a lowest and a highest source.
  Run(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + prv + QLatin1Char(';'),
              QStringLiteral("SET LOCAL parallel_setup_cost=10; SET LOCAL parallel_tuple_cost=0.001;"),
              QStringLiteral("CREATE TEMP TABLE ") + prv + QStringLiteral(" AS SELECT Prv.Doc_id,COUNT(Prv.keyprov) Cnt,SUM(Prv.SumPrv) Sm,") +
                  QStringLiteral("LEAST(MIN(") + srcOf("D") + QStringLiteral("),MIN(") + srcOf("C") + QStringLiteral(")) Mn,GREATEST(MAX(") +
                  srcOf("D") + QStringLiteral("),MAX(") + srcOf("C") + QStringLiteral(")) Mx FROM BUHPROV Prv") +
                  QStringLiteral(" LEFT OUTER JOIN buhplan D ON D.Path=Prv.Deb AND D.Plan_Id=") + plan +
                  QStringLiteral(" LEFT OUTER JOIN buhplan C ON C.Path=Prv.Cre AND C.Plan_Id=") + plan + QStringLiteral(" WHERE Prv.Table_id=") + k +
                  QStringLiteral(" AND Prv.Doc_id IN (SELECT Ord.Code ") + source.join(QLatin1Char(' ')) + QStringLiteral(") GROUP BY Prv.Doc_id;")});
  // The outer join keeps orders that have no entries. They get PrvCount 0 and an empty PrvSum.
  const QString entries = QStringLiteral("LEFT OUTER JOIN ") + prv + QStringLiteral(" Prv ON Prv.Doc_id=Ord.Code");
  // The two lists are matched by position in the INSERT, so a column added to one needs its value
  // at the same place in the other and its type in cols above. FondStat goes into all three under
  // the same test.
  QStringList names{QStringLiteral("Code"), QStringLiteral("flgdir"), QStringLiteral("FlgAcc"), QStringLiteral("Stat")};
  QStringList values{QStringLiteral("Ord.Code"), QStringLiteral("Ord.FlgDir"), QStringLiteral("Ord.FlgAcc"), QStringLiteral("Ord.Stat")};
  if (fond) {
    names << QStringLiteral("FondStat");
    values << QStringLiteral("Ord.FondStat");
  }
  names << QStringLiteral("place,shuser,datereg,DateDoc,NumDoc,SumDoc,SumIn,SumOut,SprKor,CodeKor,korrname,osnov,comm,TypeShifr,BudCode,SrcFin,RegCode,PrvCount,PrvSum,BadSrcFin");
  // SumDoc lands in one of two columns by direction: 500 with FlgDir 1 gives an empty SumIn and
  // 500 in SumOut, while a NULL direction counts as a receipt. BadSrcFin compares the order's
  // source with both ends of the range: source 2 and accounts with 2 and 3 give Mn 2 and Mx 3, and
  // since 3 differs from 2 the order is marked 1. An order without entries has NULL ends and stays
  // unmarked.
  values << QStringLiteral("left(Ord.Place,10),left(Ord.Shuser,64),Ord.DateReg,Ord.DateDoc,Ord.NumDoc,Ord.SumDoc")
         << QStringLiteral("CASE COALESCE(Ord.FlgDir,0) WHEN 0 THEN Ord.SumDoc ELSE NULL END")
         << QStringLiteral("CASE COALESCE(Ord.FlgDir,0) WHEN 0 THEN NULL ELSE Ord.SumDoc END")
         << QStringLiteral("Ord.SprKor,Ord.CodeKor")
         << QStringLiteral("left(RTRIM(COALESCE(Ord.KorrName,''))||' '||LTRIM(COALESCE(Ord.KorrRep,'')),") + QString::number(korr) + QLatin1Char(')')
         << QStringLiteral("left(Ord.Osnov,140),left(Ord.Comm,140),left(Typ.Shifr,8),Ord.BudCode,Ord.SrcFin,Ord.RegCode")
         << QStringLiteral("COALESCE(Prv.Cnt,0),Prv.Sm")
         << QStringLiteral("CASE WHEN Prv.Mn<>COALESCE(Ord.SrcFin,0) OR Prv.Mx<>COALESCE(Ord.SrcFin,0) THEN 1 ELSE NULL END");
  // source is split here because the clauses have a fixed order in SQL: its first element is the
  // FROM, the outer joins follow, and the rest, an optional join and the WHERE, must come after
  // them.
  QStringList insert{QStringLiteral("INSERT INTO ") + t + QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')'),
                     QStringLiteral("SELECT ") + values.join(QStringLiteral(",\n")), source.first(),
                     QStringLiteral("LEFT OUTER JOIN Reference Typ ON Typ.Code=Ord.codetype"), entries};
  insert << source.mid(1) << QStringLiteral(";");
  // The table of totals is needed only by this INSERT. It is dropped when the statement succeeds
  // and when it fails, and the original exception goes on to the caller.
  try {
    Run(Query, insert);
  } catch (...) {
    DropTableQuiet(Query, prv);
    throw;
  }
  DropTableQuiet(Query, prv);

  // These statements need the filled table and run in this order: the source links are written
  // first, links to deleted reports are then cleared, and only after that do the filters remove
  // rows. Filtering by source earlier would still see the dead links. CheckAction also reads the
  // result when it decides whether an order may be deleted here.
  QStringList steps;
  steps << QStringLiteral("UPDATE ") + t +
               QStringLiteral(" Dst SET SrcTbl=left(Tbl.SrcTbl,30),SrcId=Tbl.SrcId,SrcHTbl=left(Tbl.SrcHTbl,30),SrcHId=Tbl.SrcHId FROM TblToTbl Tbl") +
               QStringLiteral(" WHERE lower(Tbl.DstTbl)=") + SqlStrLiteral(KasOrdLinkName()) + QStringLiteral(" AND Tbl.DstId=Dst.Code;");
  // A link to an advance report that was deleted is no link.
  steps << QStringLiteral("UPDATE ") + t + QStringLiteral(" Dst SET SrcTbl='',SrcId=0,SrcHTbl='',SrcHId=0") +
               QStringLiteral(" WHERE lower(Dst.SrcTbl)='rspmission' AND lower(Dst.SrcHTbl)='rspmission' AND Dst.SrcId=Dst.SrcHId") +
               QStringLiteral(" AND COALESCE(Dst.SrcId,0)<>0 AND NOT EXISTS (SELECT 1 FROM RspMission Mis WHERE Mis.Id=Dst.SrcId);");
  // Rows that do not match are deleted, so the condition must not come out as NULL, for DELETE
  // would then keep the row. The filter's field is written as COALESCE(SrcTbl,'') for that reason.
  if (const QString src = BoolCond(FltSrcTbl); !src.isEmpty())
    steps << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE NOT (") + src + QStringLiteral(");");
  // The comparison looks reversed because it names the rows to remove: "yes" deletes the orders
  // with 0 entries and keeps the others, and "no" does the opposite.
  if (FltPrvExist && FltPrvExist->GetIsOn())
    steps << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE COALESCE(PrvCount,0)") +
                 (FltPrvExist->Value ? QStringLiteral("=0;") : QStringLiteral("<>0;"));
  // Again this names the rows to remove. With "yes", an order of 100 with entries of 100 differs
  // by 0 and is deleted, while one with entries of 90 differs by 10 and remains. An order without
  // entries is compared with 0, and differences under 0.01 count as equal.
  if (FltChkSumPrv && FltChkSumPrv->GetIsOn())
    steps << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ABS(COALESCE(SumDoc,0)-COALESCE(PrvSum,0))") +
                 (FltChkSumPrv->Value ? QStringLiteral("<0.01;") : QStringLiteral(">=0.01;"));
  Run(Query, steps);
  AfterFillTemp();
}

void TGridKasOrd::DropWorkTable(TAmbQuery* Query) { DropTableQuiet(Query, WorkTable()); }

void TGridKasOrd::PrepareQuery() {
  UpdateUnpostedButton();
  // The table lives until the next build or the window's end, so that the first rows show
  // while the server still reads the rest; a failed build drops it at once.
  FBuilding = true;
  // The flag is up during the whole sequence, so that the SetQueryActive call here opens the query
  // and does not start another build. It is lowered on failure as well; otherwise later openings
  // would read the table without rebuilding it.
  try {
    BuildWorkTable(QTmp.get());
    TGridTools::PrepareQuery();
    SetQueryActive(true);
  } catch (...) {
    FBuilding = false;
    DropWorkTable(QTmp.get());
    throw;
  }
  FBuilding = false;
}

void TGridKasOrd::SetQueryActive(bool Active) {
  // An opening that does not come from PrepareQuery is sent there, because the SELECT reads a
  // table that has to be built first. A query that is already open, a closing, or a call during
  // the build goes straight to the base class.
  if (Active && !FBuilding && !IsDataSetActive()) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TGridKasOrd::BuildQuery() {
  // The base class runs first for its own preparation, and its SQL is then replaced as a whole by
  // Assign. The alias Ord now stands for the work table, not KASSORDER, so the column names of the
  // sort order and of the BadSrcFin filter still fit.
  TGridTools::BuildQuery();
  QStringList sql{QStringLiteral("SELECT Ord.Stat,")};
  if (HasFondStat()) sql << QStringLiteral("Ord.FondStat,");
  sql << QStringLiteral("Ord.datereg,Ord.DateDoc,Ord.NumDoc,Ord.TypeShifr,Ord.FlgAcc,Ord.SprKor,Ord.CodeKor,Ord.KorrName,Ord.SumIn,Ord.SumOut,")
      << QStringLiteral("Ord.Osnov,Ord.Comm,Ord.Place,Ord.Shuser,Ord.Code,Ord.FlgDir,Ord.BudCode,Bud.Name BudName,Ord.SrcFin,Ord.BadSrcFin,")
      << QStringLiteral("Ord.RegCode,Ord.PrvCount,Ord.PrvSum,Ord.SrcHTbl,Ord.SrcHId,Ord.SrcTbl,Ord.SrcId")
      << QStringLiteral("FROM ") + WorkTable() + QStringLiteral(" Ord")
      << QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=Ord.BudCode");
  // BadSrcFin is filtered while reading; the rows stay in the work table. The condition has to
  // come before the ORDER BY that is appended below.
  if (const QString bad = BoolCond(FltBadSrcFin); !bad.isEmpty()) sql << QStringLiteral("WHERE ") + bad;
  QString order;
  GetOrderByClause(order);
  sql << order;
  qSelect->SQL().Assign(sql);
}

void TGridKasOrd::GetColumns(QStringList& List) {
  List << L("Сост.;Ord.Stat;5") << L("Дата пров.;Ord.datereg;10") << L("Дата док.;Ord.DateDoc;10") << L("Рег.№;Ord.NumDoc;8")
       << L("Назначение;Ord.TypeShifr;8") << L("Корреспондент;Ord.KorrName;30") << L("Приход;Ord.sumin;12") << L("Расход;Ord.sumout;12")
       << L("Основание;Ord.Osnov;15") << L("Приложение;Ord.Comm;15") << L("Из документа;Ord.SrcTbl;10") << L("Проводок;Ord.PrvCount;8")
       << L("На сумму;Ord.PrvSum;12") << L("АРМ;Ord.Place;8") << L("Польз-ль;Ord.Shuser;8") << L("Бюджет;BudName;15")
       << L("Ист.фин.;Ord.SrcFin;8");
  // The column is offered under the same HasFondStat test that puts the field into BuildQuery, so
  // the grid never asks for a field the query lacks.
  if (HasFondStat()) List << L("Фондовый;FondStat;6");
  List << L("Для ЦОУ;Ord.RegCode;12") << L("Код;Ord.Code;0");
}

void TGridKasOrd::GetDefaultSortFields(QStringList& List) {
  TGridTools::GetDefaultSortFields(List);
  // The direction is not a column of the grid, so it has to be added here by hand to be available
  // for sorting.
  AddColumn(List, L("Направление"), QStringLiteral("Ord.FlgDir"));
}

void TGridKasOrd::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  // Each field is looked up and tested before use, because the set of fields depends on the query:
  // FondStat, for one, is selected only in some databases.
  for (const char* name : {"SumIn", "SumOut", "PrvSum"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(money);
  if (TField* f = DataSet->FindField(QStringLiteral("PrvCount"))) f->SetDisplayFormat(QStringLiteral("0;-0; "));
  // Only the value 1 is shown as preliminary; 0 and NULL both read as posted. UpdateCommands
  // treats Stat the same way when it asks for the rights on the row.
  if (TField* f = DataSet->FindField(QStringLiteral("Stat")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = !F.IsNull() && F.AsInteger() == 1 ? L("Предв.") : L("Провед."); };
  if (TField* f = DataSet->FindField(QStringLiteral("SrcFin")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : SrcFinName(F.AsInteger()); };
  if (TField* f = DataSet->FindField(QStringLiteral("FondStat")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = !F.IsNull() && F.AsInteger() != 0 ? QStringLiteral("V") : QString(); };
  if (TField* f = DataSet->FindField(QStringLiteral("RegCode")))
    ShowCouNumberText(f);
}

void TGridKasOrd::AfterReopen() {
  TGridTools::AfterReopen();
  UpdateCaption();
}

// ---- colour ----

void TGridKasOrd::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TDataSet* ds = G->GridModel()->DataSet();
  // The callback ignores the column, so the whole row takes one colour. Orders whose source of
  // finance disagrees with their accounts are green; for the rest it returns an invalid QColor,
  // meaning no colour of its own.
  G->DrawCellOnRowColour(P, {Col, Row}, R, State, [ds](TColumn*) {
    TField* f = ds->FindField(QStringLiteral("BadSrcFin"));
    return f && !f->IsNull() && f->AsInteger() != 0 ? QColor(Qt::green) : QColor();
  });
}

// ---- record actions ----

TFldsRec* TGridKasOrd::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TKasOrdRec(qSelect->DatabaseName());
}

void TGridKasOrd::EnsureRecord() {
  // A record set from outside is used as it is. Only when there is none does the journal create
  // one, which FOwnRec owns while the base class merely holds the pointer, so FOwnRec must not be
  // reset while that record is in use.
  if (DataRec) return;
  FOwnRec.reset(CreateRecord());
  SetRecord(FOwnRec.get());
}

TKasOrdRec* TGridKasOrd::OrderRec() {
  EnsureRecord();
  // The cast gives null if a record of another class was set from outside.
  return dynamic_cast<TKasOrdRec*>(DataRec);
}

void TGridKasOrd::CheckAction(int& Action, const Variant& Key) {
  EnsureRecord();
  // There are two ways to an expense order: the action actAddExpense, and AddExpenseClick, which
  // sets FExpense and performs a plain add. Both are reduced to actAdd with the flag.
  if (Action == actAddExpense) {
    Action = actAdd;
    FExpense = true;
  }
  // The flag is taken and cleared before the base class is called, which might refuse the action
  // or throw. Otherwise the next ordinary add would create an expense.
  const bool expense = FExpense;
  FExpense = false;
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (!rec || Action == actNone) return;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // A deletion passes three tests: the source of the order, the closed period and the advance
  // document. The first two turn it into viewing, and the last lets the user cancel it.
  if (Action == actDelete) {
    TDataSet* ds = GetDataSet();
    QString rowTbl;
    int rowId = 0;
    if (ds && ds->Active() && !ds->IsEmpty()) {
      if (TField* f = ds->FindField(QStringLiteral("SrcTbl"))) rowTbl = f->AsString().trimmed();
      if (TField* f = ds->FindField(QStringLiteral("SrcId"))) rowId = f->AsInteger();
    }
    // An order may be deleted only from the document it was added in. If the row is linked to
    // document 15 and this window has SrcId 0, the numbers differ, so the user sees the name of
    // the source and the order opens for viewing. The link comes from the row, since the work
    // table has already cleared links to deleted reports.
    if (rowId != SrcId || rowTbl.compare(SrcTbl, Qt::CaseInsensitive) != 0) {
      ShowMessage(L("Ордер добавлен в документе ") + rowTbl);
      Action = actView;
      return;
    }
    const int code = IntOf(rec, "Code");
    if (TBuhSection* buh = BuhSection()) {
      const TDateTime open = buh->FirstOpenDate(IntOf(rec, "BudCode"));
      const TFldRec* reg = rec->FindField(QStringLiteral("DateReg"));
      const TDateTime date = reg && !reg->IsNull() ? reg->GetAsDateTime() : TDateTime();
      // An early date alone does not block the deletion; the order must also have entries before
      // the first open date. The date is compared first, so orders of the open period cost no
      // query, and an order without a posting date passes.
      if (!date.IsZero() && date.Value() < open.Value() && CountDocEntriesBefore(&q, kKorder, 0, kKorder, code, open) > 0) {
        ShowMessage(L("Дата документа \rменьше даты последнего закрытого периода проводок"));
        Action = actView;
        return;
      }
    }
    // The document is looked for only if the order is flagged, and an empty result becomes 0
    // through toInt, so a flag without a document raises no question.
    if (IntOf(rec, "FlgAcc") != 0) {
      const int adv = Scalar(&q, {QStringLiteral("SELECT Code FROM RSPDOC WHERE CodeDoc=") + SqlIntLiteral(code) +
                                  QStringLiteral(" AND Table_Id=") + SqlStrLiteral(kKorder)})
                          .toInt();
      if (adv != 0 && !AskYesNo(L("Есть подотчет! Будем удалять?"), QString(), true)) Action = actNone;
    }
    return;
  }
  TKasSection* kas = KasOrNull();
  if (Action == actAdd) {
    // A new order takes the state of the list it is added from. When both states are shown there
    // is no such state, and the KOAddStat setting decides.
    const int mode = GetStateMode();
    Set(rec, "Stat", Variant(mode == 0 || mode == 1 ? mode : (kas ? kas->SettingInt(QStringLiteral("KOAddStat")) : 0)));
  }
  // If the user may not add orders in the chosen state, the other one is tried: with no right for
  // 0 but a right for 1, Stat becomes 1. This also applies to a copy, which brings the state of
  // its original.
  if ((Action == actAdd || Action == actCopy) && kas) {
    if (!kas->OrderRights(IntOf(rec, "Stat")).test(size_t(actAdd)))
      Set(rec, "Stat", Variant(kas->OrderRights(1).test(size_t(actAdd)) ? 1 : 0));
  }
  if (Action == actAdd) {
    // FlgDir and Stat have to be settled before InitNewOrder, which reads both to choose the
    // dates, the number and the defaults by direction.
    Set(rec, "FlgDir", Variant(expense ? 1 : 0));
    InitNewOrder(rec);
  }
  // A copy must not keep the KeyPay of its original, since that value belongs to the other order.
  if (Action == actCopy) Set(rec, "KeyPay", Variant(0));
  if (Action == actAdd || Action == actCopy) {
    if (HasFondStat() && FondMode >= 0) Set(rec, "FondStat", Variant(FondMode));
    // The new order receives the link of this window, so it will be listed under the same
    // document. CheckAction later compares this link when the order is to be deleted.
    if (auto* order = dynamic_cast<TKasOrdRec*>(rec)) {
      order->SrcTbl = SrcTbl;
      order->SrcId = SrcId;
      order->SrcHTbl = SrcHTbl;
      order->SrcHId = SrcHId;
    }
    Set(rec, "RegCode", Variant(OwnCouNo()));
  }
}

void TGridKasOrd::InitNewOrder(TFldsRec* Rec) {
  TKasSection* kas = KasOrNull();
  auto setting = [kas](const char* Name) { return kas ? kas->SettingInt(QLatin1String(Name)) : 0; };
  const TDateTime date = BuhCurDocDate();
  Set(Rec, "DateDoc", Variant(date));
  Set(Rec, "Place", Variant(CurrentPlace()));
  Set(Rec, "Shuser", Variant(CurrentLoginName()));
  Set(Rec, "BudCode", Variant(CurrentBudCode()));
  Set(Rec, "SrcFin", Variant(GetDefaultSrcFin()));
  Set(Rec, "RegCode", Variant(OwnCouNo()));
  // An unposted order has neither a posting date nor a number yet, so DateReg is cleared. A posted
  // one gets both, and the date is set before the section assigns the number.
  if (IntOf(Rec, "Stat") == 1) {
    if (TFldRec* f = Rec->FindField(QStringLiteral("DateReg"))) f->Clear();
  } else {
    Set(Rec, "DateReg", Variant(date));
    if (kas) kas->AssignNextOrderNumber(Rec);
  }
  Set(Rec, "CodeGlb", Variant(setting("CodeGlb")));
  Set(Rec, "CodeKas", Variant(setting("CodeKas")));
  const bool expense = IntOf(Rec, "FlgDir") != 0;
  // Settings ending in 1 are the defaults for expenses and those ending in 0 for receipts. A
  // missing section gives 0 for each of them.
  Set(Rec, "SprKor", Variant(setting(expense ? "KorrSpr1" : "KorrSpr0")));
  Set(Rec, "CodeDiv", Variant(setting(expense ? "CodeDiv1" : "CodeDiv0")));
  // An expense always starts with Arg 0. A receipt takes it from the settings, or 0 if the setting
  // is empty or absent, and keeps the record's own value when there is no section.
  if (expense) {
    Set(Rec, "Arg", Variant(0.0));
  } else if (kas) {
    const TFldRec* arg = kas->Settings() ? kas->Settings()->FindField(QStringLiteral("Arg")) : nullptr;
    Set(Rec, "Arg", arg && !arg->IsNull() ? arg->Value() : Variant(0.0));
  }
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // A setting of 0 means no default, and the field is left alone. The type supplies two fields at
  // once: its code goes to CodeType and its name to Osnov.
  if (const int comm = setting(expense ? "CodeComm1" : "CodeComm0")) Set(Rec, "Comm", Variant(ReferenceName(&q, comm)));
  if (const int type = setting(expense ? "CodeType1" : "CodeType0")) {
    Set(Rec, "CodeType", Variant(type));
    Set(Rec, "Osnov", Variant(ReferenceName(&q, type)));
  }
  // The rate is copied only when it is filled in, so an empty setting does not overwrite what the
  // record already holds.
  if (kas && kas->HasTaxPayRate() && kas->Settings())
    if (const TFldRec* rate = kas->Settings()->FindField(QStringLiteral("TaxPayRate")); rate && !rate->IsNull())
      Set(Rec, "TaxPayRate", rate->Value());
}

// ---- buttons ----

void TGridKasOrd::UpdateCommands() {
  TGridTools::UpdateCommands();
  const bool budget = CurrentBudCode() != 0;
  // The base class has already set the buttons, so this only narrows its answer: an order cannot
  // be added without a current budget, because InitNewOrder writes that budget into it.
  if (BtnAdd) BtnAdd->setEnabled(BtnAdd->isEnabled() && budget);
  const bool canAdd = Rights.test(size_t(actAdd)) && Actions.test(size_t(actAdd));
  BtnAddOut->setVisible(canAdd && (BtnAdd ? BtnAdd->isVisible() : true));
  BtnAddOut->setEnabled(canAdd && budget);
  if (BtnCopy) BtnCopy->setEnabled(HasRecords() && ((BtnAdd && BtnAdd->isVisible() && BtnAdd->isEnabled()) || BtnAddOut->isEnabled()));
  TKasSection* kas = KasOrNull();
  TDataSet* ds = GetDataSet();
  const bool row = HasRecords() && ds;
  int stat = 0, sprKor = 0, flgAcc = 0;
  if (row) {
    if (TField* f = ds->FindField(QStringLiteral("Stat"))) stat = f->AsInteger() == 1 ? 1 : 0;
    if (TField* f = ds->FindField(QStringLiteral("SprKor"))) sprKor = f->AsInteger();
    if (TField* f = ds->FindField(QStringLiteral("FlgAcc"))) flgAcc = f->AsInteger();
  }
  if (kas && row) {
    // The rights are asked for the state of the current row, not of the list. In a list with both
    // states the change and delete buttons can therefore switch as the user moves from one order
    // to the next.
    const TActionSet rights = kas->OrderRights(stat) & Actions;
    if (BtnChange) BtnChange->setEnabled(rights.test(size_t(actChange)));
    if (BtnDelete) BtnDelete->setEnabled(rights.test(size_t(actDelete)));
  }
  // An advance needs a correspondent from reference 3 and the right for the row's state. With no
  // cash section the right is not tested.
  BtnAcc->setEnabled(row && sprKor == 3 && (!kas || kas->AdvanceRight(stat)));
  // The caption follows the FlgAcc of the row, and BtnAccClick chooses its branch by the same
  // field after reading the order again. The two tests have to agree, or the button would do the
  // opposite of what it says.
  if (flgAcc != 0) {
    BtnAcc->setText(L("С подотчета"));
    BtnAcc->setToolTip(L("Удалить документ подотчета"));
  } else {
    BtnAcc->setText(L("В подотчет"));
    BtnAcc->setToolTip(L("Создать документ подотчета"));
  }
}

// ---- commands ----

void TGridKasOrd::AddExpenseClick() {
  // CheckAction normally consumes the flag. It is cleared here too, on success and on failure,
  // because PerformAction may end before reaching CheckAction, and the next plain add would then
  // become an expense.
  FExpense = true;
  try {
    // The add action's own path: the list shows the new order, on its row.
    PerformAction(actAdd, false);
  } catch (...) {
    FExpense = false;
    throw;
  }
  FExpense = false;
}

void TGridKasOrd::BtnAccClick() {
  if (!HasRecords()) return;
  TKasOrdRec* rec = OrderRec();
  const Variant key = CurrentKey();
  // The order is read from the database again, because the row shows the work table as it was at
  // the last build, and the flag may have changed since.
  rec->FieldByName(QStringLiteral("Code"))->SetValue(key);
  if (!rec->Read()) {
    ShowMessage(L("Не могу прочитать запись"));
    return;
  }
  const int code = IntOf(rec, "Code");
  if (IntOf(rec, "FlgAcc") != 0) {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    // An advance document with a payment against it must stay, so the flag is not removed and
    // nothing is saved.
    if (AdvanceRegistrationPaid(&q, kKorder, code)) {
      ShowMessage(L("Нельзя удалить подотчета пока по нему есть платеж."));
      return;
    }
    Set(rec, "FlgAcc", Variant(0));
    // This flag asks the record to bring the advance document into line with FlgAcc while saving.
    // It is set in both directions, for removing the document and for creating it.
    rec->SyncAdvanceDoc = true;
    if (!rec->Update()) return;
  } else {
    int report = 0;
    // Stops without a change if no selector is installed, the user cancels or the report number is
    // 0. Nothing has been set on the record up to this point.
    if (!KasOrdJournalHooks::SelectAdvanceReport || !KasOrdJournalHooks::SelectAdvanceReport(*this, *rec, report) || report == 0) return;
    Set(rec, "FlgAcc", Variant(1));
    rec->SyncAdvanceDoc = true;
    // The advance document is written and joins the report in the order's one transaction.
    rec->InSaveTransaction = [report, code](TKasOrdRec& R) {
      // The row of RSPDOC is found by the order's code and table mark. It has to exist when this
      // runs, so the update depends on the record writing the advance document earlier in the same
      // transaction.
      RunQueryLines(R.Query(), false,
                    {QStringLiteral("UPDATE RSPDOC SET RspMis=") + SqlIntLiteral(report) + QStringLiteral(" WHERE CodeDoc=") + SqlIntLiteral(code) +
                     QStringLiteral(" AND Table_Id=") + SqlStrLiteral(kKorder) + QLatin1Char(';')});
    };
    const bool ok = rec->Update();
    // The record is kept and used for other orders, while the callback holds this report and this
    // code. Left in place, it would run again at the next save.
    rec->InSaveTransaction = nullptr;
    if (!ok) return;
  }
  // The key is noted before reopening, so the list returns to the same order after the work table
  // has been rebuilt.
  LocateKey(key);
  Reopen();
  DoDataChanged();
}

void TGridKasOrd::ChangeMarked() {
  if (!HasRecords()) return;
  TKasOrdRec* rec = OrderRec();
  const Variant key = CurrentKey();
  rec->FieldByName(QStringLiteral("Code"))->SetValue(key);
  if (!rec->Read()) ShowMessage(L("Не могу прочитать запись"));
  // The window edits a copy, so the values typed for the whole group do not get into the journal's
  // own record. The copy starts with the current order's values as a suggestion.
  auto copy = std::make_unique<TKasOrdRec>(rec->DatabaseName());
  copy->AssignValues(*rec);
  QStringList assignments;
  {
    std::unique_ptr<TFormKOChg> form(TChildFormAvto::CreateForRecord<TFormKOChg>(this, actChange, copy.get()));
    if (form->ShowModal() != mrOk) return;
    // The window lets go of its record when it closes: the ticked fields are read off the copy.
    const std::pair<QCheckBox*, const char*> boxes[] = {{form->LSrcFin, "SrcFin"}, {form->LDateDoc, "DateDoc"}, {form->LDateReg, "DateReg"}};
    // Only ticked fields become assignments, each in the form Name=literal. The same names are
    // used for the columns of KASSORDER, so a new tick box needs a field of that name there.
    for (const auto& [box, name] : boxes)
      if (box->isChecked())
        if (const TFldRec* f = copy->FindField(QLatin1String(name))) assignments << QLatin1String(name) + QLatin1Char('=') + f->SqlLiteral();
  }
  if (assignments.isEmpty()) return;
  QString dateReg;
  QStringList dates;
  // The date assignments are collected apart because the accounting entries repeat the dates. With
  // DateDoc and SrcFin ticked, the order gets both and its entries only DateDoc.
  for (const QString& a : assignments) {
    if (a.startsWith(QStringLiteral("DateReg="), Qt::CaseInsensitive)) dateReg = a;
    if (a.startsWith(QStringLiteral("Date"), Qt::CaseInsensitive)) dates << a;
  }
  const TFldRec* newReg = copy->FindField(QStringLiteral("DateReg"));
  const TDateTime regDate = newReg && !newReg->IsNull() ? newReg->GetAsDateTime() : TDateTime();

  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !grid) return;
  // With nothing marked the command works on the current row, so it always has at least one order
  // to change.
  if (grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  std::vector<TBookmark> marks;
  // The bookmarks are copied out first, so the loop runs over a fixed list whatever happens to the
  // grid's selection. Changed orders are unmarked only after the transaction has succeeded.
  for (int i = 0; i < grid->SelectedRows().Count(); ++i) marks.push_back(grid->SelectedRows().Items(i));
  const TBookmark here = ds->GetBookmark();
  int skipped = 0;
  std::vector<TBookmark> done;
  QStringList batch;
  TBuhSection* buh = BuhSection();
  for (const TBookmark& mark : marks) {
    ds->GotoBookmark(mark);
    const int code = ds->FieldByName(QStringLiteral("Code"))->AsInteger();
    const int budget = ds->FieldByName(QStringLiteral("BudCode"))->AsInteger();
    // The new posting date is tested against each order's own budget, since periods are closed per
    // budget. This matters only if DateReg is being changed. A refused order is counted and keeps
    // its mark, so the user can see which ones are left.
    if (!dateReg.isEmpty() && buh && !buh->CheckDateOpen(budget, QString(), regDate)) {
      ++skipped;
      continue;
    }
    batch << QStringLiteral("UPDATE KASSORDER SET ") + assignments.join(QLatin1Char(',')) + QStringLiteral(" WHERE Code=") + SqlIntLiteral(code) +
                 QLatin1Char(';');
    // The entries are updated right after their order, and both statements go into the same batch,
    // so an order and its entries cannot end up with different dates.
    if (!dates.isEmpty())
      batch << QStringLiteral("UPDATE BUHPROV SET ") + dates.join(QLatin1Char(',')) + QStringLiteral(" WHERE Table_Id=") + SqlStrLiteral(kKorder) +
                   QStringLiteral(" AND Doc_ID=") + SqlIntLiteral(code) + QLatin1Char(';');
    done.push_back(mark);
  }
  // The loop moved the cursor from mark to mark, so the user's row is restored even when no order
  // can be changed.
  ds->GotoBookmark(here);
  if (!batch.isEmpty()) {
    // Every order of the change, or none: the batches run in one transaction.
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    RunInTransaction(&q, [&] {
      // Statements are gathered through AppendSqlBatch, and whatever text remains after the loop
      // is run here. An empty query is not sent.
      q.SQL().Clear();
      for (const QString& s : batch) AppendSqlBatch(&q, s);
      if (!q.SQL().Text().trimmed().isEmpty()) RunQuery(&q, false);
    });
    for (const TBookmark& mark : done) grid->SelectedRows().Remove(mark);
    LocateKey(key);
    Reopen();
  }
  // The message comes last, after the list shows the result. If 5 orders were marked and 2 were
  // refused, 3 are changed and the message says 2.
  if (skipped > 0) ShowMessage(L("Не изменено ") + QString::number(skipped) + L(" документов в закрытом периоде!"));
}

void TGridKasOrd::NUnpostedClick() {
  TGridKasOrd* child = nullptr;
  // With a form list an existing window may be found and used again, so its fund mode, state mode
  // and callback are set each time, not only for a new one.
  if (FormList()) FormList()->FindOrCreateForm(this, 0, this, false, child);
  else child = new TGridKasOrd(this);
  child->SetFondMode(FondMode);
  child->SetStateMode(1);
  // The flag is cleared before the child runs and tested once Execute returns. The list is rebuilt
  // only if something changed there, which saves reading the entries again after a mere look.
  ChangedByChild = false;
  child->OnDataChanged = [this](QObject*) { ChangedByChild = true; };
  SetupChildWindow(child);
  child->Execute();
  if (ChangedByChild) {
    LocateKey(CurrentKey());
    Reopen();
  }
}

void TGridKasOrd::NBudgetClick() {
  // The budget is part of the condition in GetWhere, so a change needs a new caption and a rebuilt
  // work table. Cancelling the dialog leaves both alone.
  if (!ChangeBudgetDialog()) return;
  UpdateCaption();
  LocateKey(CurrentKey());
  Reopen();
}

void TGridKasOrd::PrintOrder(int Kind, bool WithoutDate) {
  TDataSet* ds = GetDataSet();
  // The direction of the current row chooses between the two forms. In an empty journal it falls
  // to the receipt form, so the settings under kind 6 can be opened without any order.
  const bool expense = HasRecords() && ds && ds->FieldByName(QStringLiteral("FlgDir"))->AsInteger() != 0;
  KOPrintWithoutDate = WithoutDate;
  if (Kind == 6) {
    if (TRepCfgKO* cfg = expense ? RasKOConfig() : PriKOConfig()) cfg->Setup();
    return;
  }
  if (!HasRecords()) return;
  PrintKassOrder(CurrentKey().ToInt(), expense ? 1 : 0, Kind == 2, WithoutDate);
}

void TGridKasOrd::PrintKO3(int Kind) {
  TRepPrintOrder rep(this);
  // The template is loaded before the kinds are told apart, since editing it depends on whether
  // one exists. Kinds 6 and 8 return before Prepare, so they create no tables that would need
  // dropping.
  const bool has = rep.LoadTemplate();
  if (Kind == 6) {
    rep.EditPrintSettings();
    return;
  }
  if (Kind == 8) {
    rep.EditTemplate(has ? 2 : 1);
    return;
  }
  if (!has) {
    ShowMessage(L("Нет шаблона"));
    return;
  }
  rep.Prepare();
  // Prepare has left temporary tables and an open query behind. Finish therefore runs whether the
  // report succeeds or throws, and the exception is passed on after the clean-up.
  try {
    if (Kind == 2) rep.BuildReport(true, QString(), false, false);
    else rep.Execute(true, rep.DialogPrint);
  } catch (...) {
    rep.Finish();
    throw;
  }
  rep.Finish();
}

// ==== KO-3 ====

TRepPrintOrder::TRepPrintOrder(TGridKasOrd* Journal_, QObject* Owner)
    : TXLObjectSimple(Owner), Journal(Journal_), QLst(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("Kassa");
  SetReportName(L("КО-3"));
  Comm = L("Журнал регистрации приходных и расходных кассовых ордеров");
  // The report works on the journal's database, so that its query reads the same orders as the
  // list on the screen.
  QLst->SetDatabaseName(Journal ? Journal->qSelect->DatabaseName() : CurrentDatabaseName());
}

TRepPrintOrder::~TRepPrintOrder() = default;

void TRepPrintOrder::Prepare() {
  TAmbQuery* q = QLst.get();
  TXLReport* r = Report();
  // Parameters of an earlier run are removed first, as the sources are further down, so Prepare
  // can be called again on the same report.
  r->ClearParams();
  TKasSection* kas = KasOrNull();
  r->SetParam(QStringLiteral("CurFirm"), Variant(AllRefName(q, 1, CurrentFirmCode())));
  r->SetParam(QStringLiteral("Kassir"), Variant(AllRefName(q, 3, kas ? kas->SettingInt(QStringLiteral("CodeKas")) : 0)));
  r->SetParam(QStringLiteral("Cou"), Variant(CouName(OwnCouNo())));
  r->SetParam(QStringLiteral("FltDate"), Variant(Journal && Journal->FltDateReg ? Journal->FltDateReg->GetValueCaption() : QString()));
  r->SetParam(QStringLiteral("IsFond"), Variant(Journal && Journal->FondMode >= 1 ? L("ФОНДОВЫЙ") : QString()));
  // The journal's own method fills the table through the report's query, so the printout follows
  // the same filters, budget and master document as the list.
  Journal->BuildWorkTable(q);
  const QString t = TGridKasOrd::WorkTable();
  // Each side numbered by its own date and number order: the n-th receipt and the n-th expense
  // share a line.
  auto side = [&t](const char* Name, const char* Cond) {
    // Code is the last sort key, so orders with equal date and number still get a fixed sequence.
    // A NULL direction counts as a receipt, as it does in BuildWorkTable.
    return QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(Name) + QStringLiteral(";CREATE TEMP TABLE ") + QLatin1String(Name) +
           QStringLiteral(" AS SELECT ROW_NUMBER() OVER (ORDER BY DateDoc,NumDoc,Code) Id,DateDoc,NumDoc,SumDoc,Osnov FROM ") + t +
           QStringLiteral(" WHERE COALESCE(FlgDir,0)") + QLatin1String(Cond) + QStringLiteral(";");
  };
  Run(q, {side("tmp_Ko3In", "=0"), side("tmp_Ko3Ou", "<>0")});
  // The full join keeps the longer side whole: 3 receipts and 5 expenses give 5 lines, the last
  // two with an empty left half. Those lines have no I.Id, so the large substitute sorts them to
  // the end, where O.Id keeps them in order. The query stays open, because the report reads its
  // lines from it.
  Run(q,
      {QStringLiteral("SELECT I.DateDoc InDateDoc,I.NumDoc InNumDoc,I.SumDoc InSumDoc,I.Osnov InOsnov,"),
       QStringLiteral("O.DateDoc OuDateDoc,O.NumDoc OuNumDoc,O.SumDoc OuSumDoc,O.Osnov OuOsnov"), QStringLiteral("FROM tmp_Ko3In I"),
       QStringLiteral("FULL OUTER JOIN tmp_Ko3Ou O ON I.Id=O.Id"), QStringLiteral("ORDER BY COALESCE(I.Id,9999999),O.Id")},
      true);
  r->DataSources.clear();
  r->AddSource(q, QStringLiteral("Lst"), QStringLiteral("Lst"));
}

void TRepPrintOrder::Finish() {
  TAmbQuery drop;
  drop.SetDatabaseName(QLst->DatabaseName());
  // The query is closed before its tables go, and the drop runs through a separate one. The names
  // form a single comma-separated list, so the three tables are removed together.
  QLst->Close();
  DropTableQuiet(&drop, TGridKasOrd::WorkTable() + QStringLiteral(",tmp_Ko3In,tmp_Ko3Ou"));
}

QByteArray KO3DemoTemplate() {
  // The library writes to a file, so the template is made in a temporary directory that disappears
  // when the function returns. That is why the bytes are read into memory here. The path is passed
  // in the local 8-bit encoding and converted back the same way for reading.
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("ko3.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  // Receipts and expenses side by side on one landscape page width.
  worksheet_set_landscape(ws);
  worksheet_set_paper(ws, 9);
  // Zero for the height leaves the number of pages open, so a long journal runs on to further
  // pages and is not squeezed onto one.
  worksheet_fit_to_pages(ws, 1, 0);
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  lxw_format* head = workbook_add_format(wb);
  format_set_bold(head);
  format_set_border(head, LXW_BORDER_THIN);
  format_set_text_wrap(head);
  format_set_align(head, LXW_ALIGN_CENTER);
  lxw_format* cell = workbook_add_format(wb);
  format_set_border(cell, LXW_BORDER_THIN);
  lxw_format* date = workbook_add_format(wb);
  format_set_border(date, LXW_BORDER_THIN);
  format_set_num_format(date, "dd.mm.yyyy");
  lxw_format* money = workbook_add_format(wb);
  format_set_border(money, LXW_BORDER_THIN);
  format_set_num_format(money, "#,##0.00");
  // Rows and columns are counted from zero here, while sheet addresses count from one: row 6 in
  // this code is row 7 of the sheet.
  const auto put = [ws](int Row, int Col, const char* Text, lxw_format* F) { worksheet_write_string(ws, Row, Col, Text, F); };
  worksheet_set_column(ws, 0, 0, 11, nullptr);
  worksheet_set_column(ws, 1, 1, 8, nullptr);
  worksheet_set_column(ws, 2, 2, 13, nullptr);
  worksheet_set_column(ws, 3, 3, 28, nullptr);
  worksheet_set_column(ws, 4, 4, 11, nullptr);
  worksheet_set_column(ws, 5, 5, 8, nullptr);
  worksheet_set_column(ws, 6, 6, 13, nullptr);
  worksheet_set_column(ws, 7, 7, 28, nullptr);
  put(0, 0, "{@CurFirm}", bold);
  put(0, 6, "Форма КО-3", nullptr);
  put(1, 0, "{@Cou}", nullptr);
  put(2, 0, "ЖУРНАЛ РЕГИСТРАЦИИ ПРИХОДНЫХ И РАСХОДНЫХ КАССОВЫХ ДОКУМЕНТОВ {@IsFond}", bold);
  put(3, 0, "{@FltDate}", nullptr);
  put(4, 0, "Приход", head);
  // The heading over each side spans its four columns, 0 to 3 for receipts and 4 to 7 for
  // expenses. The loop below fills both halves with the same four titles by the offset of 4.
  worksheet_merge_range(ws, 4, 0, 4, 3, "Приход", head);
  worksheet_merge_range(ws, 4, 4, 4, 7, "Расход", head);
  const char* cols[] = {"Дата", "Номер", "Сумма", "Основание"};
  for (int i = 0; i < 4; ++i) {
    put(5, i, cols[i], head);
    put(5, i + 4, cols[i], head);
  }
  // The names after the dot must match the column aliases of the query in Prepare, and the prefix
  // must match the source name given to AddSource. The names with @ are the parameters set there.
  put(6, 0, "{Lst.InDateDoc}", date);
  put(6, 1, "{Lst.InNumDoc}", cell);
  put(6, 2, "{Lst.InSumDoc}", money);
  put(6, 3, "{Lst.InOsnov}", cell);
  put(6, 4, "{Lst.OuDateDoc}", date);
  put(6, 5, "{Lst.OuNumDoc}", cell);
  put(6, 6, "{Lst.OuSumDoc}", money);
  put(6, 7, "{Lst.OuOsnov}", cell);
  put(8, 0, "Кассир", nullptr);
  put(8, 2, "{@Kassir}", nullptr);
  // The named range marks the line to be repeated for each row of the source Lst. It covers
  // exactly the cells written in row 6 above, so moving that line or adding a column means
  // changing this address too.
  workbook_define_name(wb, "Lst", "=Sheet1!$A$7:$H$7");
  // Closing the workbook is what writes the file, so it has to come before the reading below. If
  // the file cannot be opened, the result is an empty array.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
