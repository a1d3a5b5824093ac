/*
 * Shows bills in two lists over one temporary table: those attached to a procurement, and a
 * selector of those not attached to any. On each reading PrepareQuery fills tmp_ZakBil, adds a
 * totals row and opens the list's SELECT on it before the table is dropped. Commands of the
 * attached list arrive in RunEditForm, which passes them on to attaching, copying or detaching.
 * Attaching runs the selector with presets from the master record, and the chosen key waits in
 * FAttached until GetNewRecordKey hands it out.
 */
#include "GridBilByZak.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilFlt.h"
#include "BilRecords.h"
#include "ChildFormAvto.h"
#include "CouListFilter.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormBill.h"
#include "FormZakHdr.h"
#include "GridZakLst.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"
#include "WindowActions.h"
#include "ZakBills.h"


namespace {

// The SQL texts below spell this name out themselves, so a new name has to go into them as well.
const QString kTmp = QStringLiteral("tmp_ZakBil");
// The order must match the SELECT list in ZakBillRowsSql, whose leading 0 fills IsAll.
const QString kColumns = QStringLiteral("IsAll,KeyBill,DateReg,NumReg,CodeRec,SprRec,SumPrc,SumPay");

// Intersects the two sets, so an action outside Allowed is dropped even when a caller asks for it.
// If Set holds actAdd and actFilter, the attached list keeps actAdd alone.
TActionSet Only(const TActionSet& Set, std::initializer_list<int> Allowed) {
  TActionSet r;
  for (int a : Allowed)
    if (InActionSet(a, Set)) r.set(size_t(a));
  return r;
}

void Columns(QStringList& List) {
  List.clear();
  // Each item is caption, field and width. RecName has no Bil prefix because it is the alias of
  // the joined name in ZakBillListSql.
  List << QStringLiteral("Дата;Bil.DateReg;10") << QStringLiteral("Номер;Bil.NumReg;10") << QStringLiteral("Продавец;RecName;30")
       << QStringLiteral("Сумма;Bil.SumPrc;12") << QStringLiteral("Оплачено;Bil.SumPay;12");
}

// Bill numbers are text, so "10" would sort before "9". Right-aligned to 30 places, the width of
// NumReg in the temporary table, "9" comes first.
QString DefaultBillOrder() { return QStringLiteral("Bil.DateReg,") + SqlRightAlignExpr(QStringLiteral("Bil.NumReg"), 30); }

void SetupBillFields(TDataSet* DataSet) {
  if (!DataSet) return;
  TField* date = DataSet->FindField(QStringLiteral("DateReg"));
  TField* all = DataSet->FindField(QStringLiteral("IsAll"));
  // The handler reads IsAll from the same data set, so it sees the flag of the row being drawn.
  // The totals row has no date, and its label takes that place.
  if (date && all)
    date->OnGetText = [all](TField& F, QString& Text, bool Display) {
      Text = all->AsInteger() == 1 ? QStringLiteral("ИТОГО:") : F.DefaultText(Display);
    };
}

void RightAlignNumbers(TAmbDBGrid* Grid) {
  if (!Grid) return;
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QStringLiteral("NumReg"), Qt::CaseInsensitive) == 0) Alignment = taRightJustify;
  };
}

// Runs Body on the list's connection with tmp_ZakBil made first and dropped on every path.
void WithBillTable(TAmbQuery* Select, const QString& From, const QString& Where, const std::function<void()>& Open) {
  TAmbQuery q;
  // A temporary table is visible just to the connection that made it, so the helper query must use
  // the list's own database name.
  q.SetDatabaseName(Select->DatabaseName());
  // A table left over from an earlier run would make CREATE TEMP TABLE fail.
  DropTableQuiet(&q, kTmp);
  RunDroppingTable(&q, kTmp, [&] {
    for (const QString& stmt : ZakBillRowsSql(From, Where)) RunQueryLines(&q, false, {stmt});
    // The list has to be opened inside this block, because its SELECT reads the table that is
    // dropped when the block ends.
    Open();
  });
}

}  // namespace

// The statements must run in this order: create, copy the bills with IsAll 0, then add their sums
// with IsAll 1. SUM without GROUP BY yields one row even for no bills, with null sums. Bills of
// 100 and 50, with 30 and 0 paid, give a totals row of 150 and 30.
QStringList ZakBillRowsSql(const QString& From, const QString& Where) {
  return {QStringLiteral("CREATE TEMP TABLE tmp_ZakBil (IsAll SMALLINT NULL, KeyBill INT NULL, FlgDir SMALLINT NULL, DateReg TIMESTAMP NULL,"
                         " NumReg VARCHAR(30) NULL, CodeRec INT NULL, SprRec SMALLINT NULL, SumPrc NUMERIC(19,4) NULL, SumPay NUMERIC(19,4) NULL)"),
          QStringLiteral("INSERT INTO tmp_ZakBil (") + kColumns +
              QStringLiteral(") SELECT 0,Bil.KeyBill,Bil.DateReg,Bil.NumReg,Bil.CodeRec,Bil.SprRec,Bil.SumPrc,Bil.SumPay ") + From +
              (Where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + Where),
          QStringLiteral("INSERT INTO tmp_ZakBil (IsAll,SumPrc,SumPay) SELECT 1,SUM(SumPrc),SUM(SumPay) FROM tmp_ZakBil")};
}

// IsAll leads the order, so the totals row stays last whatever order is chosen. The outer join
// keeps that row, which has no CodeRec, and bills whose partner is not in AllRef.
QStringList ZakBillListSql(const QString& Order) {
  return {QStringLiteral("SELECT Bil.IsAll,Bil.KeyBill,Bil.DateReg,Bil.NumReg,Bil.CodeRec,Bil.SprRec,Bil.SumPrc,Bil.SumPay,"),
          QStringLiteral("CorRec.Name RecName"), QStringLiteral("FROM tmp_ZakBil Bil"),
          QStringLiteral("LEFT OUTER JOIN AllRef CorRec ON CorRec.CodeSpr=Bil.SprRec AND CorRec.Code=Bil.CodeRec"),
          QStringLiteral("ORDER BY Bil.IsAll") + (Order.trimmed().isEmpty() ? QString() : QStringLiteral(",") + Order)};
}

// ---- TGridBilByZak ----

TGridZakBills::TGridZakBills(QWidget* Parent) : TGridTools(Parent) {
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("bill");
  KeyFields = QStringLiteral("KeyBill");
  DefaultOrder = DefaultBillOrder();
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormBill>();
}

TFldsRec* TGridZakBills::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBilRec(CurrentDatabaseName());
}

void TGridZakBills::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderBy(order);
  // Replaces the base class's SQL as a whole. No filter appears here because PrepareQuery has
  // already applied the conditions while filling the table.
  qSelect->SQL().Assign(ZakBillListSql(order));
}

void TGridZakBills::GetColumns(QStringList& List) { Columns(List); }

void TGridZakBills::GetOrderBy(QString& Text) {
  TGridTools::GetOrderBy(Text);
  if (Text.trimmed().isEmpty()) Text = DefaultOrder;
}

TGridBilByZak::TGridBilByZak(QWidget* Parent) : TGridZakBills(Parent) {
  setObjectName(QStringLiteral("GridBilByZak"));
  setWindowTitle(QStringLiteral("СФ"));
  BtnAdd->setText(QStringLiteral("Присоединить"));
  BtnDelete->setText(QStringLiteral("Отсоединить"));
  BtnCopy->setText(QStringLiteral("В спецификации"));
  if (DMBmp) DMBmp->AssignItemImage(BtnCopy, 51, false);
  RightAlignNumbers(DataGrid());
  CollectActions();
  SetActions(MakeActionSet({actAdd, actDelete, actView, actCopy, actSort}));
}

TGridBilByZak::~TGridBilByZak() = default;

// Answers 0 without a master record or while its Id is null; attaching, copying and detaching all
// refuse to run on 0.
int TGridBilByZak::ZakCode() const {
  const TFldRec* id = MasterRecord ? MasterRecord->FindField(QStringLiteral("Id")) : nullptr;
  return id && !id->IsNull() ? id->GetAsInteger() : 0;
}

void TGridBilByZak::SetActions(const TActionSet& Set) { TGridZakBills::SetActions(Only(Set, {actAdd, actDelete, actView, actCopy, actSort})); }

void TGridBilByZak::PrepareQuery() {
  // A link holds table names besides the two ids. Both names are tested, since equal ids could
  // also belong to a link between other tables.
  WithBillTable(qSelect, QStringLiteral("FROM TblToTbl Ttt JOIN bill Bil ON Bil.KeyBill=Ttt.DstId AND Ttt.DstTbl='bill'"),
                QStringLiteral("Ttt.SrcId=") + SqlIntLiteral(ZakCode()) + QStringLiteral(" AND Ttt.SrcTbl='zakhdr'"),
                [this] { PrepareAndOpenQuery(); });
}

void TGridBilByZak::SetupFields(TDataSet* DataSet) {
  TGridZakBills::SetupFields(DataSet);
  SetupBillFields(DataSet);
}

bool TGridBilByZak::OnTotalsRow() const {
  TDataSet* ds = GetDataSet();
  // A closed or empty list counts as the totals row, so the commands that need a bill are switched
  // off then too.
  if (!ds || !ds->Active() || ds->IsEmpty()) return true;
  TField* all = ds->FindField(QStringLiteral("IsAll"));
  return all && all->AsInteger() == 1;
}

void TGridBilByZak::GetCommandEnabled(QObject* Control, bool& Enabled) {
  // The base class decides first, and the lines below can just switch a command off, not on.
  TGridZakBills::GetCommandEnabled(Control, Enabled);
  if (Control == BtnChange || Control == BtnDelete || Control == BtnView || Control == BtnCopy) Enabled = Enabled && !OnTotalsRow();
  if (Control == BtnAdd) Enabled = Enabled && ZakCode() != 0;
}

QList<int> TGridBilByZak::MarkedKeys() { return ZakMarkedKeys(*this, QStringLiteral("KeyBill")); }

bool TGridBilByZak::AttachBill(Variant& Key) {
  const int zak = ZakCode();
  if (!zak || !MasterRecord) return false;
  TGridBilNoZak selector;
  auto date = [this](const char* Name) {
    const TFldRec* f = MasterRecord->FindField(QLatin1String(Name));
    // A missing or null date becomes a zero TDateTime, which makes Preset leave that bound open.
    return f && !f->IsNull() ? f->GetAsDateTime() : TDateTime();
  };
  const TFldRec* sup = MasterRecord->FindField(QStringLiteral("SupCode"));
  selector.Preset(date("DateBeg"), date("DateEnd"), sup && !sup->IsNull() ? sup->GetAsInteger() : 0);
  if (OnSelector) OnSelector(selector);
  Variant chosen;
  if (!selector.ExecuteSelect(chosen) || chosen.IsNull() || chosen.ToInt() == 0) return false;
  const int bill = chosen.ToInt();
  // The answer is 0 when the bill was attached, otherwise the code of the procurement that already
  // holds it; comparing it with zak picks the message.
  if (const int holder = ZakAttachBill(zak, bill)) {
    // Another clerk attached it meanwhile.
    ShowMessage(holder == zak ? QStringLiteral("Счет-фактура уже присоединен к этой закупке!")
                              : QStringLiteral("Счет-фактура уже присоединен к другой закупке!"));
    return false;
  }
  // The list stands on the attached bill once it is read again.
  FAttached = bill;
  Key = Variant(bill);
  return true;
}

bool TGridBilByZak::CopyToItemLines() {
  const int zak = ZakCode();
  TDataSet* ds = GetDataSet();
  // The totals row has a null KeyBill, so the test below turns it away even if the command gets
  // here. The result is false after a successful copy as well; success is reported through
  // DoDataChanged and the message.
  TField* key = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("KeyBill")) : nullptr;
  if (!zak || !key || key->IsNull()) return false;
  const QString refusal = ZakCopyBillToItemLines(zak, key->AsInteger());
  if (!refusal.isEmpty()) {
    ShowMessage(refusal);
    return false;
  }
  if (auto* form = qobject_cast<TFormZakHdr*>(MasterWindow.data())) form->MarkItemLinesRefresh();
  DoDataChanged();
  ShowMessage(QStringLiteral("Ок"));
  return false;
}

bool TGridBilByZak::DetachBills() {
  const int zak = ZakCode();
  const QList<int> keys = MarkedKeys();
  if (!zak || keys.isEmpty()) return false;
  // With at most one row marked, the question and the detaching concern a single bill, the first
  // key. With three marked, the question names 3 and all three are detached.
  const int n = DataGrid() && DataGrid()->SelectedRows().Count() > 1 ? keys.size() : 1;
  if (!AskYesNo(QStringLiteral("Отмечено записей: %1.\rУдалить их все?").arg(n), QStringLiteral("Удаление отмеченных"), true)) return false;
  ZakDetachBills(zak, n > 1 ? keys : QList<int>{keys.first()});
  if (DataGrid()) DataGrid()->SelectedRows().Clear();
  return true;
}

void TGridBilByZak::GetNewRecordKey(Variant& Key) {
  // The key is handed out once and then cleared, so a later call gets the base class's answer.
  if (FAttached) {
    Key = Variant(FAttached);
    FAttached = 0;
    return;
  }
  TGridZakBills::GetNewRecordKey(Key);
}

bool TGridBilByZak::RunEditForm(int Action, Variant& Key) {
  // Cleared before each command, so a key left from an earlier attach cannot be taken for the
  // result of another one.
  FAttached = 0;
  switch (Action) {
    case actAdd: return AttachBill(Key);
    case actCopy: return CopyToItemLines();
    case actDelete: return DetachBills();
    default: return TGridZakBills::RunEditForm(Action, Key);
  }
}

// ---- TGridBilNoZak ----

TGridBilNoZak::TGridBilNoZak(QWidget* Parent) : TGridZakBills(Parent) {
  setObjectName(QStringLiteral("GridBilNoZak"));
  setWindowTitle(QStringLiteral("СФ"));
  auto* flt = EnsureDBFlt(this);
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Bil.DateReg"));
  AddBilNumRegFilter(flt, QStringLiteral("Bil.NumReg"));
  FltCodeRec = AddBilRecipientFilter(flt, QStringLiteral("Bil."));
  FltBilPlace = AddBilPlaceFilter(flt, nullptr, QStringLiteral("Bil.Place"));
  FltCou = AddListCouFilter(flt, QStringLiteral("Bil.Reg"));
  RightAlignNumbers(DataGrid());
  CollectActions();
  SetActions(MakeActionSet({actView, actSelect, actFilter, actSort}));
}

TGridBilNoZak::~TGridBilNoZak() = default;

// A zero argument switches its filter off. DateBeg given with a zero DateEnd leaves a range open
// at the end, and SupCode 0 lets bills of any supplier through.
void TGridBilNoZak::Preset(TDateTime DateBeg, TDateTime DateEnd, int SupCode) {
  if (FltDateReg) {
    FltDateReg->SetMinValue(DateBeg.IsZero() ? 0 : DateBeg.Value());
    FltDateReg->SetMinOn(!DateBeg.IsZero());
    FltDateReg->SetMaxValue(DateEnd.IsZero() ? 0 : DateEnd.Value());
    FltDateReg->SetMaxOn(!DateEnd.IsZero());
    FltDateReg->CanRestored = false;
  }
  if (FltCodeRec) {
    FltCodeRec->ChangeSprNum(1);
    if (SupCode != 0) FltCodeRec->SetValue(Variant(SupCode));
    FltCodeRec->SetIsOn(SupCode != 0);
    FltCodeRec->CanRestored = false;
  }
}

void TGridBilNoZak::SetActions(const TActionSet& Set) { TGridZakBills::SetActions(Only(Set, {actView, actSelect, actFilter, actSort})); }

void TGridBilNoZak::GetWhere(QString& Text) {
  TGridZakBills::GetWhere(Text);
  AppendCouCondition(Text, FltCou, QStringLiteral("Bil.Reg"));
  AppendAndCond(Text, QStringLiteral("Bil.FlgDir=1"));
  // After the outer join in PrepareQuery, a null DstId marks a bill for which no procurement link
  // was found.
  AppendAndCond(Text, QStringLiteral("Ttt.DstId IS NULL"));
}

void TGridBilNoZak::PrepareQuery() {
  QString where;
  GetWhere(where);
  // The tests on the link's table names belong in ON. In WHERE they would drop exactly the
  // unattached bills, whose Ttt columns are null.
  WithBillTable(qSelect,
                QStringLiteral("FROM bill Bil LEFT OUTER JOIN TblToTbl Ttt ON Bil.KeyBill=Ttt.DstId AND Ttt.DstTbl='bill' AND Ttt.SrcTbl='zakhdr'"),
                where, [this] { PrepareAndOpenQuery(); });
}

void TGridBilNoZak::SetupFields(TDataSet* DataSet) {
  TGridZakBills::SetupFields(DataSet);
  SetupBillFields(DataSet);
}
