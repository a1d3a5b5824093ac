/*
 * Lists, edits and bulk-loads the lines of ZakLst, which hang on a procurement or an agreement by
 * HdrCode and HdrKind. Each opening of the list copies one owner's lines of one kind into a
 * temporary table, adds a totals row there and selects from that table, so the grid shows a
 * snapshot that has to be reopened after a write. The page commands let the user choose claims, a
 * stock document or a COSGU code, pass the keys to free functions that write in one transaction
 * each, then reopen the list at the line it stood on. The single-line form works out sum and price
 * from each other and fills a line from the chosen nomenclature item. New line keys in the bulk
 * inserts come from MAX(Id), so those inserts have to take the counter lock first.
 */
#include "GridZakLst.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "BuhCombos.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FltNumeric.h"
#include "FltField.h"
#include "FormZakHdr.h"
#include "GridTemplate.h"
#include "GridZakClm.h"
#include "GridZakNom.h"
#include "OkdpRef.h"
#include "Ord273Ref.h"
#include "QueryUtils.h"
#include "RefClass.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "TempTableBuild.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

// The SQL in PrepareQuery and BuildQuery spells this name out as well, so it has to be changed in
// all of them together; otherwise the drop would look for a different table than the one created.
const QString kTmp = QStringLiteral("tmp_ZakLst");
// Line keys are MAX + 1 under the lock the record layer takes for the table's counter.
const QString kLineCounterLock = QStringLiteral("SELECT AmbSerialize('amb counter zaklst ')");

// For statements without parameters: the text is replaced as a whole and parameter checking is
// left as it stands. Callers that bind values switch SetParamCheck on before they assign their
// SQL.
void Exec(TAmbQuery& Q, const QString& Sql) {
  Q.Close();
  Q.SQL().Assign({Sql});
  Q.ExecSQL();
}

// The body gets the one query object the transaction was started on and should run its statements
// through it. The counter lock and the ON COMMIT DROP tables of the claims depend on sharing that
// transaction.
void InTransaction(const std::function<void(TAmbQuery&)>& Body) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunInTransaction(&q, [&] { Body(q); });
}

// The text form of a PostgreSQL integer array, to be bound as one parameter and cast: the keys 3,
// 7 and 12 give {3,7,12}. An empty list gives {}, which matches no row, though both callers return
// before that.
QString KeyArray(const QList<int>& Keys) {
  QStringList parts;
  for (int k : Keys) parts << QString::number(k);
  return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

}  // namespace

// The preset is a global, so it reaches the edit window without being passed along.
TNomOrderScope::TNomOrderScope(int Order) { NomOrderPreset = Order; }
// The preset goes back to 0 and not to its earlier value, so scopes must not be nested: the end of
// an inner one would clear the outer one's order as well.
TNomOrderScope::~TNomOrderScope() { NomOrderPreset = 0; }

// Both steps round half away from zero, so the price can come back slightly different. Price
// 0.3333 at quantity 0.5 gives 0.16665, rounded to the sum 0.1667, and 0.1667 / 0.5 makes the
// price 0.3334; a second pass then changes nothing. At quantity 0.01 and price 100 the sum is
// 1.0000 and the price becomes 0. The threshold also keeps a zero quantity out of the division.
TZakLineSums ZakLineRecalc(Currency Cost, Quantity Qty) {
  // The quantity's three decimals widened to money's four.
  const Currency q = Currency::FromRaw(Qty.Raw() * 10);
  TZakLineSums r;
  r.SumAll = Cost.Mul(q, TRoundMode::HalfAway);
  r.Cost = Qty > Quantity::Parse(QStringLiteral("0.01")) ? r.SumAll.Div(q, TRoundMode::HalfAway) : Currency();
  return r;
}

// The values are kept as the fields' own text, so comparing them needs no rounding rule. A missing
// field counts as an empty text.
void TZakLineInputs::Remember(const TFldRec* CostField, const TFldRec* QtyField) {
  Cost = CostField ? CostField->GetAsString() : QString();
  Qty = QtyField ? QtyField->GetAsString() : QString();
}

bool TZakLineInputs::Changed(const TFldRec* CostField, const TFldRec* QtyField) const {
  return (CostField ? CostField->GetAsString() : QString()) != Cost || (QtyField ? QtyField->GetAsString() : QString()) != Qty;
}

// The lines are appended as they are, with the document's own price and sum and without a search
// for equal lines, so taking the same document twice adds its lines twice.
void ZakAddStockDocumentLines(int ZakCode, int DocCode) {
  InTransaction([&](TAmbQuery& q) {
    // The lock comes before the insert and lasts with the transaction: two clerks reading the same
    // MAX(Id) would otherwise hand out the same keys.
    Exec(q, kLineCounterLock);
    q.Close();
    q.SetParamCheck(true);
    // With a highest key of 40, three document lines get 41, 42 and 43 in the order of KeyLsn; in
    // an empty table they start at 1. The left join keeps a line whose item is not found, with its
    // description and codes left NULL. The literal 1 is the kind ZakLstItems.
    q.SQL().Assign({QStringLiteral("INSERT INTO ZakLst(Id,HdrCode,HdrKind,NomCode,Descr,Cbc,OKDP,OKPD,EDIzm,Quantity,Cost,SumAll)"),
                    QStringLiteral("SELECT (SELECT COALESCE(MAX(Id),0) FROM ZakLst) + row_number() OVER (ORDER BY Lsn.KeyLsn),"),
                    QStringLiteral(":zak,1,Lsn.NomSrc,Nom.Name,Lsn.Cbc,Nom.OKDP,Nom.OKPD,Lsn.PacSrc,Lsn.CntSrc,Lsn.CostSrc,Lsn.SumSrc"),
                    QStringLiteral("FROM StorLsn Lsn"), SqlLeftJoin(QStringLiteral("Nomenclature Nom"), QStringLiteral("Nom.keyNom=Lsn.NomSrc")),
                    QStringLiteral("WHERE Lsn.DocCode=:doc")});
    q.SetParamValue(QStringLiteral("zak"), Variant(ZakCode));
    q.SetParamValue(QStringLiteral("doc"), Variant(DocCode));
    q.ExecSQL();
    q.Close();
  });
}

// The order of the statements matters. The claims are fixed and locked first, and the later steps
// read that set, so a claim accepted by someone else meanwhile adds nothing. The merged lines then
// get the Id of an equal stored line or keep NULL, and that Id decides between adding to a line
// and inserting one. The status changes last. IS NOT DISTINCT FROM is needed because a plain =
// between two NULLs is not true and would insert such a line again.
QStringList ZakTakeClaimsSql() {
  // Empty values are equal too: a line without an item, a model or an order merges as any other.
  const QString same = QStringLiteral(
      "d.NomCode IS NOT DISTINCT FROM s.NomCode AND d.Descr IS NOT DISTINCT FROM s.Descr"
      " AND d.COSGU IS NOT DISTINCT FROM s.COSGU AND COALESCE(d.Cbc,'')=COALESCE(s.Cbc,'')"
      " AND d.OKDP IS NOT DISTINCT FROM s.OKDP AND d.Ord IS NOT DISTINCT FROM s.Ord"
      " AND COALESCE(d.OKPD,'')=COALESCE(s.OKPD,'') AND d.Model IS NOT DISTINCT FROM s.Model"
      " AND d.EDIzm IS NOT DISTINCT FROM s.EDIzm AND d.Quantity IS NOT DISTINCT FROM s.Quantity"
      " AND d.Cost IS NOT DISTINCT FROM s.Cost");
  // Example: two equal confirmed lines of 100 and 50 become one line of 150 with the quantity of
  // either; an equal stored line of 200 then becomes 350, and without one a new line of 150 is
  // inserted. Groups whose sum is 0 or NULL are dropped. If several stored lines are equal, the
  // update settles on one of them, so the sum is added once. A locked claim gets status 2 even
  // when none of its lines was confirmed.
  return {
      // The chosen claims still drawn up, locked: a second clerk waits here and then finds
      // them accepted.
      QStringLiteral("CREATE TEMP TABLE tmp_ClmTake ON COMMIT DROP AS"
                     " SELECT Id FROM ZakClaim WHERE Id = ANY (CAST(:keys AS INTEGER[])) AND Status=1 FOR UPDATE"),
      kLineCounterLock,
      // Equal confirmed lines merge into one with the summed sum; the quantity is not summed.
      QStringLiteral("CREATE TEMP TABLE tmp_ClmLst ON COMMIT DROP AS"
                     " SELECT CAST(NULL AS INTEGER) Id,s.NewNomCode NomCode,s.NewDescr Descr,s.NewCOSGU COSGU,s.NewCbc Cbc,"
                     "s.NewOKDP OKDP,s.NewOrd Ord,s.NewOKPD OKPD,s.NewModel Model,s.NewEDIzm EDIzm,s.NewQuantity Quantity,"
                     "s.NewCost Cost,SUM(s.NewSumAll) SumAll"
                     " FROM tmp_ClmTake t JOIN ZakClaimLst s ON s.HdrCode=t.Id WHERE s.Confirm<>0"
                     " GROUP BY s.NewNomCode,s.NewDescr,s.NewCOSGU,s.NewCbc,s.NewOKDP,s.NewOrd,s.NewOKPD,s.NewModel,s.NewEDIzm,"
                     "s.NewQuantity,s.NewCost HAVING SUM(s.NewSumAll)<>0"),
      QStringLiteral("UPDATE tmp_ClmLst d SET Id=s.Id FROM ZakLst s WHERE s.HdrCode=:zak AND s.HdrKind=1 AND ") + same,
      // Two merged lines may fall on one existing line: each adds its sum.
      QStringLiteral("UPDATE ZakLst d SET SumAll=COALESCE(d.SumAll,0)+s.SumAll"
                     " FROM (SELECT Id,SUM(SumAll) SumAll FROM tmp_ClmLst WHERE Id IS NOT NULL GROUP BY Id) s WHERE d.Id=s.Id"),
      QStringLiteral("INSERT INTO ZakLst(Id,HdrCode,HdrKind,NomCode,Descr,COSGU,Cbc,OKDP,Ord,OKPD,Model,EDIzm,Quantity,Cost,SumAll)"
                     " SELECT (SELECT COALESCE(MAX(Id),0) FROM ZakLst) + row_number() OVER (ORDER BY NomCode,Descr),"
                     ":zak,1,NomCode,Descr,COSGU,Cbc,OKDP,Ord,OKPD,Model,EDIzm,Quantity,Cost,SumAll FROM tmp_ClmLst WHERE Id IS NULL"),
      QStringLiteral("UPDATE ZakClaim SET Status=2,ZakCode=:zak WHERE Id IN (SELECT Id FROM tmp_ClmTake)"),
  };
}

void ZakTakeClaims(int ZakCode, const QList<int>& Claims) {
  if (Claims.isEmpty()) return;
  // All the statements share this transaction: the temporary tables vanish at commit, and the row
  // locks on the claims end with it.
  InTransaction([&](TAmbQuery& q) {
    for (const QString& sql : ZakTakeClaimsSql()) {
      q.Close();
      q.SetParamCheck(true);
      q.SQL().Assign({sql});
      // Each statement is given just the parameters its text names, so a new statement in the list
      // can use :zak or :keys without a change here.
      if (sql.contains(QStringLiteral(":zak"))) q.SetParamValue(QStringLiteral("zak"), Variant(ZakCode));
      if (sql.contains(QStringLiteral(":keys"))) q.SetParamValue(QStringLiteral("keys"), Variant(KeyArray(Claims)));
      q.ExecSQL();
    }
    q.Close();
  });
}

// The lines are found by key alone, whatever their owner or kind, so the caller answers for the
// choice of keys.
void ZakSetLinesCosgu(const QList<int>& Keys, const QString& Code) {
  if (Keys.isEmpty()) return;
  InTransaction([&](TAmbQuery& q) {
    q.Close();
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("UPDATE ZakLst SET COSGU=:cosgu WHERE Id = ANY (CAST(:keys AS INTEGER[]))")});
    q.SetParamValue(QStringLiteral("cosgu"), Variant(Code));
    q.SetParamValue(QStringLiteral("keys"), Variant(KeyArray(Keys)));
    q.ExecSQL();
    q.Close();
  });
}

// ---- TGridZakLst ----

TGridZakLst::TGridZakLst(QWidget* Parent) : TGridZakPage(Parent) {
  setObjectName(QStringLiteral("GridZakLst"));
  setWindowTitle(QStringLiteral("Спецификация"));
  GridTemplate->Version = 1;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ZakLst");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Lst.Id");
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormZakLst>();
  // A new owner's first line is typed before the owner is saved: both go in with that line.
  MasterWithFirstRow = true;
  // Marking several rows is what MarkedKeys and the bulk commands built on it rely on.
  if (Grid) Grid->SetMultiSelected(true);
  CollectActions();
}

TFldsRec* TGridZakLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // The record is released from its smart pointer, so the caller takes over its ownership.
  return CreateTableRec(CurrentDatabaseName(), QStringLiteral("ZakLst"), QStringLiteral("Id"), QStringLiteral("Id")).release();
}

// The base goes first and may leave no record, hence the test. A new line gets its owner, the kind
// of this list and quantity 1. A copy keeps the values but drops SrcDocCode, which ties a line to
// a bill, so that the copy does not show the bill number of its source.
void TGridZakLst::CheckAction(int& Action, const Variant& Key) {
  TGridZakPage::CheckAction(Action, Key);
  if (!DataRec) return;
  if (Action == actAdd) {
    if (TFldRec* f = DataRec->FindField(QStringLiteral("HdrCode"))) f->SetAsInteger(OwnerCode());
    if (TFldRec* f = DataRec->FindField(QStringLiteral("HdrKind"))) f->SetAsInteger(Kind);
    if (TFldRec* f = DataRec->FindField(QStringLiteral("Quantity"))) f->SetAsInteger(1);
  } else if (Action == actCopy) {
    if (TFldRec* f = DataRec->FindField(QStringLiteral("SrcDocCode"))) f->Clear();
  }
}

// The table is dropped first in case an earlier opening left it behind, since CREATE would then
// fail. The list is opened inside the callback because the table has to exist until its rows are
// read.
void TGridZakLst::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  DropTableQuiet(&q, kTmp);
  RunDroppingTable(&q, kTmp, [&] {
    RunQueryLines(&q, false,
                  {QStringLiteral("CREATE TEMP TABLE tmp_ZakLst (IsAll SMALLINT NULL, Id INT NULL, NomCode INT NULL, Descr VARCHAR(255) NULL,"
                                  " COSGU VARCHAR(3) NULL, Cbc VARCHAR(25) NULL, OKDP VARCHAR(7) NULL, Ord INT NULL, OKPD VARCHAR(12) NULL,"
                                  " Model VARCHAR(15) NULL, EDIzm INT NULL, Quantity NUMERIC(19,3) NULL, Cost NUMERIC(19,4) NULL,"
                                  " SumAll NUMERIC(19,4) NULL, SrcDocCode INT NULL)")});
    // The owner and the kind are both needed: procurements and agreements number themselves
    // separately, so one HdrCode may stand for either.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO tmp_ZakLst (IsAll,Id,NomCode,Descr,COSGU,Cbc,OKDP,Ord,OKPD,Model,EDIzm,Quantity,Cost,SumAll,SrcDocCode)"
                                  " SELECT 0,Lst.Id,Lst.NomCode,Lst.Descr,Lst.COSGU,Lst.Cbc,Lst.OKDP,Lst.Ord,Lst.OKPD,Lst.Model,Lst.EDIzm,"
                                  "Lst.Quantity,Lst.Cost,Lst.SumAll,Lst.SrcDocCode FROM ZakLst Lst WHERE Lst.HdrCode=") +
                   SqlIntLiteral(OwnerCode()) + QStringLiteral(" AND Lst.HdrKind=") + SqlIntLiteral(Kind)});
    // The sum is taken while the table still holds nothing but ordinary lines, so the total does
    // not count itself. An aggregate without GROUP BY gives a row even for no input: an empty list
    // still shows a totals row, with a NULL sum. That row has no Id, by which the key functions
    // tell it apart.
    RunQueryLines(&q, false, {QStringLiteral("INSERT INTO tmp_ZakLst (IsAll,SumAll) SELECT 1,SUM(SumAll) FROM tmp_ZakLst")});
    PrepareAndOpenQuery();
  });
}

void TGridZakLst::BuildQuery() {
  TGridZakPage::BuildQuery();
  QString order;
  GetOrderBy(order);
  // The joins are outer joins so that lines without an item, a unit or a bill stay in the list,
  // and the totals row, which has none of them, does too.
  qSelect->SQL().Assign({QStringLiteral("SELECT Lst.Id,Lst.IsAll,Nom.Name NomName,Lst.Quantity,Lst.Cost,UnitSymbol(Ei.StdName,Ei.Shifr) EiShifr,"),
                         QStringLiteral("Lst.Descr,Lst.COSGU,Lst.Cbc,Lst.OKDP,Lst.Ord,Lst.OKPD,Lst.Model,Lst.SumAll,Lst.SrcDocCode,Bil.NumReg"),
                         QStringLiteral("FROM tmp_ZakLst Lst"), SqlLeftJoinReference(QStringLiteral("Ei"), QStringLiteral("Lst.EDIzm")),
                         SqlLeftJoin(QStringLiteral("Nomenclature Nom"), QStringLiteral("Nom.keyNom=Lst.NomCode")),
                         QStringLiteral("LEFT OUTER JOIN bill Bil ON Bil.KeyBill=Lst.SrcDocCode"), QStringLiteral("ORDER BY ") + order});
}

void TGridZakLst::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Наименование;NomName;30") << QStringLiteral("ОКДП;Lst.OKDP;7") << QStringLiteral("Приказ;Lst.Ord;7")
       << QStringLiteral("ОКПД;Lst.OKPD;12") << QStringLiteral("КОСГУ;Lst.COSGU;7") << QStringLiteral("Код бюдж.класс.;Lst.Cbc;18")
       << QStringLiteral("Кол-во;Lst.Quantity;8") << QStringLiteral("Ед.изм.;EiShifr;8") << QStringLiteral("Цена за единицу;Lst.Cost;12")
       << QStringLiteral("Сумма;Lst.SumAll;12") << QStringLiteral("Характеристики;Lst.Descr;40")
       << QStringLiteral("Марка/модель;Lst.Model;40") << QStringLiteral("№ СФ;Bil.NumReg;10");
}

// Sorting by IsAll first holds the totals row (1) below the lines (0) in whatever order the user
// picks: a sort by Lst.Cost DESC becomes Lst.IsAll,Lst.Cost DESC, and DESC applies to the cost
// alone. The text carries no ORDER BY; BuildQuery puts it in front.
void TGridZakLst::GetOrderBy(QString& Text) {
  TGridZakPage::GetOrderBy(Text);
  Text = QStringLiteral("Lst.IsAll,") + (Text.trimmed().isEmpty() ? DefaultOrder : Text);
}

void TGridZakLst::SetupFields(TDataSet* DataSet) {
  TGridZakPage::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("Quantity"))) f->SetDisplayFormat(QStringLiteral("###0.###;; "));
  if (TField* f = DataSet->FindField(QStringLiteral("Ord"))) f->SetDisplayFormat(QStringLiteral("###0;; "));
  TField* all = DataSet->FindField(QStringLiteral("IsAll"));
  // The totals row has no item name, so the caption is put in at display time. The handler keeps a
  // pointer to the IsAll field, which belongs to the same data set as the field it is set on.
  if (TField* f = DataSet->FindField(QStringLiteral("NomName")); f && all)
    f->OnGetText = [all](TField& F, QString& Text, bool Display) {
      Text = all->AsInteger() == 1 ? QStringLiteral("ИТОГО:") : F.DefaultText(Display);
    };
}

void TGridZakLst::GetCommandEnabled(QObject* Control, bool& Enabled) {
  if (Control != BtnAdd) return TGridZakPage::GetCommandEnabled(Control, Enabled);
  // For the add button the answer of TGridZakPage is passed over and that of TGridTools is the
  // starting point, to which the owner condition is then added.
  TGridTools::GetCommandEnabled(Control, Enabled);
  // A new procurement is stored with its first line; a list outside its owner's window has no
  // owner to take one.
  Enabled = Enabled && (OwnerCode() != 0 || MasterWindow);
}

// Reads OwnerCode() again at the time of the call. CheckAction may have put 0 into HdrCode while
// the owner was not yet stored.
void TGridZakLst::TakeMasterKey(TFldsRec* Row) { SetFieldOf(Row, QStringLiteral("HdrCode"), Variant(std::int64_t(OwnerCode()))); }

// Blanks around the number are ignored. Text that is not a number, or one too large for an int,
// fails the conversion and counts as no order; a null window fails the cast and does the same.
int ZakOrderOfWindow(TAmbForm* Window) {
  auto* form = qobject_cast<TFormZakHdr*>(Window);
  if (!form || !form->EOrd) return 0;
  bool ok = false;
  const int order = form->EOrd->text().trimmed().toInt(&ok);
  return ok ? order : 0;
}

bool TGridZakLst::RunEditForm(int Action, Variant& Key) {
  // The agreement list has set the preset already for its whole window.
  if (Kind != ZakLstItems) return TGridZakPage::RunEditForm(Action, Key);
  // The scope has to outlive the call below, as the edit form runs inside it.
  TNomOrderScope scope(ZakOrderOfWindow(MasterWindow.data()));
  return TGridZakPage::RunEditForm(Action, Key);
}

// Rows without a key are skipped, which leaves out the totals row. If that row alone is marked,
// the answer is an empty list and not the current line, because the fallback applies when nothing
// is marked. Callers must therefore handle an empty answer.
QList<int> ZakMarkedKeys(TGridCustomDataSet& List, const QString& KeyField) {
  QList<int> keys;
  TDataSet* ds = List.GetDataSet();
  TAmbDBGrid* grid = List.DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty()) return keys;
  auto key = [ds, &KeyField] {
    TField* f = ds->FindField(KeyField);
    return f && !f->IsNull() ? f->AsInteger() : 0;
  };
  const int count = grid ? grid->SelectedRows().Count() : 0;
  if (count == 0) {
    if (const int k = key()) keys << k;
    return keys;
  }
  // Reading the keys moves the data set's cursor from mark to mark, so the position is saved and
  // the controls are held still. Every DisableControls needs its EnableControls, and the position
  // goes back before the grid follows the data set again.
  const TBookmark here = ds->GetBookmark();
  ds->DisableControls();
  for (int i = 0; i < count; ++i) {
    ds->GotoBookmark(grid->SelectedRows().Items(i));
    if (const int k = key()) keys << k;
  }
  ds->GotoBookmark(here);
  ds->EnableControls();
  return keys;
}

QList<int> TGridZakLst::MarkedKeys() { return ZakMarkedKeys(*this); }

// ---- TGridZakLstZak ----

TGridZakLstZak::TGridZakLstZak(QWidget* Parent) : TGridZakLst(Parent) {
  setObjectName(QStringLiteral("GridZakLstZak"));
  Kind = ZakLstItems;
  // Moves a button to just behind another one. The neighbour is looked up before the removal; when
  // After is missing or last, the null position makes Qt append the button at the end.
  auto place = [this](QAction* Item, QAction* After) {
    const QList<QAction*> now = ButtonBar->actions();
    const int at = now.indexOf(After);
    ButtonBar->removeAction(Item);
    ButtonBar->insertAction(at >= 0 && at + 1 < now.size() ? now.at(at + 1) : nullptr, Item);
  };
  // Rights are tested here once, at construction: without the right the button is not created and
  // its pointer stays null, so code using these buttons must test them.
  if (InActionSet(actChange, Rights)) {
    BtnCosgu = AddButton("BtnCosgu", QStringLiteral("КОСГУ"), QStringLiteral("Изменить КОСГУ у отмеченных"), 0);
    SetControlTag(BtnCosgu, ControlTag(BtnChange));
    if (DMBmp) DMBmp->AssignItemImage(BtnCosgu, 18, false);
    place(BtnCosgu, BtnChange);
    connect(BtnCosgu, &QAction::triggered, this, [this] { RunCommand([this] { ChangeCosgu(); }); });
  }
  if (InActionSet(actAdd, Rights)) {
    BtnFromStor = AddButton("BtnFromStor", QStringLiteral("Из stor"), QStringLiteral("Из stor"), 0);
    SetControlTag(BtnFromStor, ControlTag(BtnAdd));
    if (DMBmp) DMBmp->AssignItemImage(BtnFromStor, 52, false);
    place(BtnFromStor, BtnAdd);
    connect(BtnFromStor, &QAction::triggered, this, [this] { RunCommand([this] { AddFromStockDocument(); }); });
    BtnFromClaims = AddButton("BtnFromClaims", QStringLiteral("Из заявок"), QStringLiteral("Из заявок"), 0);
    SetControlTag(BtnFromClaims, ControlTag(BtnAdd));
    if (DMBmp) DMBmp->AssignItemImage(BtnFromClaims, 52, false);
    // Placed behind BtnAdd after BtnFromStor was, so the bar reads add, from claims, from stock.
    place(BtnFromClaims, BtnAdd);
    connect(BtnFromClaims, &QAction::triggered, this, [this] { RunCommand([this] { AddFromClaims(); }); });
  }
  CollectActions();
}

// The lines hang on the procurement's key: a new procurement is stored first, as the page's own
// add stores it; a refused save has said why.
int TGridZakLstZak::StoredOwnerCode() {
  if (!OwnerCode() && !SaveMaster()) return 0;
  // Asked again because the key of a new procurement exists only after the save.
  return OwnerCode();
}

// The procurement is stored before the selector opens, so cancelling the choice still leaves it
// stored. True means that claims were chosen, not that lines were added: claims no longer in
// status 1 are passed over.
bool TGridZakLstZak::AddFromClaims() {
  const int zak = StoredOwnerCode();
  if (!zak) return false;
  TGridZakClmWork selector;
  TActionSet actions;
  selector.GetActions(actions);
  // The selection action and right are added to what the selector already has, so its other
  // actions stay as they were.
  actions.set(size_t(actSelect));
  selector.SetActions(actions);
  // Reached from the procurement, whose add right the button stands for: the claims rights
  // of paydoc's and chiefacc's clerks need not include the register.
  selector.SetRights(selector.Rights | MakeActionSet({actView, actSelect}));
  // The marks are read after the window closes.
  selector.KeepQueryOpen = true;
  if (OnClaimSelector) OnClaimSelector(selector);
  Variant chosen;
  if (!selector.ExecuteSelect(chosen)) return false;
  // The marked rows are what is taken; the single key in chosen is not used.
  const QList<int> claims = selector.MarkedKeys();
  if (claims.isEmpty()) return false;
  Variant here;
  // The current line is noted before the write and handed to LocateKey before Reopen, which
  // rebuilds the temporary table and would otherwise lose the place.
  GetCurrentKey(here);
  ZakTakeClaims(zak, claims);
  LocateKey(here);
  Reopen();
  DoDataChanged();
  return true;
}

// Takes one document at a time, by the key the selector answers; NULL and 0 count as no choice. As
// with the claims, a new procurement is stored before the selector opens.
bool TGridZakLstZak::AddFromStockDocument() {
  const int zak = StoredOwnerCode();
  if (!zak) return false;
  TGridStorDocSelect selector;
  if (OnStorSelector) OnStorSelector(selector);
  Variant chosen;
  if (!selector.ExecuteSelect(chosen) || chosen.IsNull() || chosen.ToInt() == 0) return false;
  Variant here;
  GetCurrentKey(here);
  ZakAddStockDocumentLines(zak, chosen.ToInt());
  LocateKey(here);
  Reopen();
  DoDataChanged();
  return true;
}

// Needs no stored-owner step, because it changes lines that already have keys. With just the
// totals row current or marked there are no keys, and nothing is written.
bool TGridZakLstZak::ChangeCosgu() {
  Variant code;
  const bool chosen = OnCosguDialog ? OnCosguDialog(code) : SelectRefValue(306, QStringLiteral("Выберите КОСГУ"), QStringLiteral("КОСГУ"), true, code);
  if (!chosen) return false;
  Variant here;
  GetCurrentKey(here);
  const QList<int> keys = MarkedKeys();
  if (keys.isEmpty()) return false;
  ZakSetLinesCosgu(keys, code.ToString().trimmed());
  DoDataChanged();
  LocateKey(here);
  Reopen();
  return true;
}

// ---- TGridZakLstDop ----

TGridZakLstDop::TGridZakLstDop(QWidget* Parent) : TGridZakLst(Parent) {
  setObjectName(QStringLiteral("GridZakLstDop"));
  // Both kinds share the table and the code of the base class. This value selects the agreement's
  // lines, goes into new ones, and keeps RunEditForm from setting the order preset.
  Kind = ZakLstAgreement;
}

// ---- TGridStorDocSelect ----

TGridStorDocSelect::TGridStorDocSelect(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridStorDocSelect"));
  setWindowTitle(QStringLiteral("Документы"));
  auto* flt = EnsureDBFlt(this);
  // The current number of filter fields serves as the position, so the fields stand in the order
  // they are added here.
  auto add = [flt](const char* Class, const QString& Column, const char* Title, const char* Name) {
    return CreateFltField(QLatin1String(Class), flt, nullptr, Column, QString(), QString::fromUtf8(Title), QLatin1String(Name),
                          FltFieldCount(flt, nullptr));
  };
  FltType = add("TFltInteger", QStringLiteral("Doc.DefCode"), "Тип документа", "FltType");
  FltDate = qobject_cast<TFltDate*>(add("TFltDate", QStringLiteral("Doc.DateReg"), "Дата", "FltDate"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("stordoc");
  KeyFields = QStringLiteral("KeyDoc");
  DefaultOrder = QStringLiteral("Doc.DateReg,Doc.KeyDoc");
  SetAutoSave(true);
  CollectActions();
  // Set after the actions are collected, and without add, change or delete: the list is for
  // choosing a document.
  SetActions(MakeActionSet({actSelect, actFilter, actSort}));
}

TFldsRec* TGridStorDocSelect::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return CreateTableRec(CurrentDatabaseName(), QStringLiteral("stordoc"), QStringLiteral("KeyDoc"), QString()).release();
}

// Here the two clauses come with their keywords, unlike the bare text of GetOrderBy, so ORDER BY
// is written out just for the default order. The outer join keeps documents whose type has no
// entry in StorDocDef.
void TGridStorDocSelect::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT Doc.KeyDoc,Doc.DefCode,Def.Name DefName,Doc.DateReg,Doc.NumReg,Doc.SumDem"),
                         QStringLiteral("FROM stordoc Doc"), SqlLeftJoin(QStringLiteral("StorDocDef Def"), QStringLiteral("Def.keydoc=Doc.DefCode")),
                         where, order.isEmpty() ? QStringLiteral("ORDER BY ") + DefaultOrder : order});
}

void TGridStorDocSelect::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Тип;DefName;20") << QStringLiteral("Дата;Doc.DateReg;10") << QStringLiteral("Номер;Doc.NumReg;10")
       << QStringLiteral("Сумма;Doc.SumDem;12");
}

// ---- TFormZakLst ----

TFormZakLineBase::TFormZakLineBase(QWidget* Parent) : TFormZakWindow(Parent, QStringLiteral("Спецификация")) {
  // A line is written only when saved.
  NoModeCheck = true;
  FitToButtons = true;
}

TFormZakLst::TFormZakLst(QWidget* Parent) : TFormZakLineBase(Parent) {
  auto* grid = new QGridLayout(PMain);
  int row = 0;
  // Lays out one row per call and counts the rows through the captured variable, so the order of
  // the calls is the order on the form. Lookup editors also get a sunken label in the third column
  // that shows the name belonging to the code.
  auto add = [&](auto* Editor, const QString& Caption, const char* Name, const char* Field) {
    Editor->setObjectName(QString::fromLatin1(Name));
    Editor->SetFieldName(QString::fromLatin1(Field));
    grid->addWidget(new QLabel(Caption, PMain), row, 0);
    grid->addWidget(Editor, row, 1);
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(Editor)>, TAmbFldRefLookup>) {
      auto* name = new TAmbLabel(PMain);
      name->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Name"));
      name->SetBevelInner(bvLowered);
      name->setMinimumWidth(200);
      Editor->SetDisplayControl(name);
      grid->addWidget(name, row, 2);
    }
    ++row;
    return Editor;
  };
  ENomCode = add(new TAmbFldRefLookup(PMain), QStringLiteral("Наименование"), "ENomCode", "NomCode");
  EQuantity = add(new TFldEdit(PMain), QStringLiteral("Количество"), "EQuantity", "Quantity");
  EEdIzm = add(new TAmbFldRefLookup(PMain), QStringLiteral("Ед.изм"), "EEdIzm", "EdIzm");
  ECost = add(new TFldEdit(PMain), QStringLiteral("Цена"), "ECost", "Cost");
  ESumAll = add(new TFldEdit(PMain), QStringLiteral("Итого"), "ESumAll", "SumAll");
  EOKDP = add(new TFldEdit(PMain), QStringLiteral("ОКДП"), "EOKDP", "OKDP");
  EOrd = add(new TFldEdit(PMain), QStringLiteral("Приказ"), "EOrd", "Ord");
  ECOSGU = add(new TAmbFldRefLookup(PMain), QStringLiteral("КОСГУ"), "ECOSGU", "COSGU");
  EModel = add(new TFldEdit(PMain), QStringLiteral("Марка/модель"), "EModel", "Model");
  EDescr = add(new TFldEdit(PMain), QStringLiteral("Характеристика"), "EDescr", "Descr");
  ECbc = add(new TFldEdit(PMain), QStringLiteral("КБК "), "ECbc", "Cbc");
  EOKPD = add(new TFldEdit(PMain), QStringLiteral("ОКПД"), "EOKPD", "OKPD");
  grid->setColumnStretch(2, 1);
  ENomCode->SetSysNo(5);
  EEdIzm->SetSysNo(121);
  ECOSGU->SetSysNo(306);
  EDescr->Required = true;
  ECbc->SetButtonEditStyle(AmbBESCustom);
  ECbc->OnButtonClick = [this](QObject*) { SelectCbcForEdit(ECbc, true); };
  ENomCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ENomCodeUpdateRecord(); };
  // Quantity and price share one handler as both feed the sum. ESumAll has none, so typing a sum
  // does not change the price.
  EQuantity->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcSums(); };
  ECost->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcSums(); };
  EEdIzm->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ApplyModeToControls(); };
  AddControl(PMain, 1);
  resize(560, 400);
}

void TFormZakLst::SetRecord(TFldsRec* Rec) {
  if (Rec)
    if (auto* f = dynamic_cast<TFldNumeric*>(Rec->FindField(QStringLiteral("Quantity")))) f->DisplayFormat = QStringLiteral("###0.###");
  // Remembered before the base class shows the record, so that merely opening a stored line and
  // leaving its editors does not recalculate a sum that was typed by hand.
  FInputs.Remember(Rec ? Rec->FindField(QStringLiteral("Cost")) : nullptr, Rec ? Rec->FindField(QStringLiteral("Quantity")) : nullptr);
  TFormZakLineBase::SetRecord(Rec);
}

// Works on the record's fields, not on the editors' text, so it has to run after a value was
// posted. An empty price or quantity counts as 0, which makes the sum 0, and an empty quantity
// also sets the price to 0.
void TFormZakLst::RecalcSums() {
  TFldsRec* rec = GetRecord();
  TFldRec* cost = rec ? rec->FindField(QStringLiteral("Cost")) : nullptr;
  TFldRec* qty = rec ? rec->FindField(QStringLiteral("Quantity")) : nullptr;
  TFldRec* sum = rec ? rec->FindField(QStringLiteral("SumAll")) : nullptr;
  if (!cost || !qty || !sum || !FInputs.Changed(cost, qty)) return;
  const Quantity q = qty->IsNull() ? Quantity() : Quantity::FromDouble(qty->GetAsFloat());
  const TZakLineSums r = ZakLineRecalc(cost->IsNull() ? Currency() : cost->GetAsCurrency(), q);
  sum->SetAsCurrency(r.SumAll);
  cost->SetAsCurrency(r.Cost);
  // Taken after the price was written back. With the price as typed, say 0.3333 where 0.3334 was
  // stored, the next post would look like a change and overwrite a sum entered since.
  FInputs.Remember(cost, qty);
  ESumAll->ShowFieldValue();
  ECost->ShowFieldValue();
}

// Prefix goes in front of the line's field names but not the item's: with the prefix New,
// NewNomCode is read and NewOKDP, NewOrd and the others are filled. Fields the record lacks are
// skipped. The caller posts the chosen code into the record first, as the item is looked up by
// that field.
bool ZakLineTakeNomenclature(TFldsRec* Rec, const QString& Prefix, TAmbFldRefLookup* NomEditor, bool UnitShown) {
  const TFldRec* nom = Rec ? Rec->FindField(Prefix + QStringLiteral("NomCode")) : nullptr;
  TCustomRef* ref = NomEditor->Ref();
  if (!nom || !ref || nom->IsNull() || nom->GetAsInteger() == 0) return false;
  TTableRec* item = ref->Record();
  // The lookup's own record is reused for the reading, so values of the item read before are
  // cleared first.
  item->ClearValues();
  item->FindField(ref->FieldName(RefRoleCode))->SetValue(nom->Value());
  if (!item->Read()) return false;
  auto text = [item](const char* Name) {
    const TFldRec* f = item->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->GetAsString().trimmed() : QString();
  };
  auto set = [Rec, &Prefix](const char* Name, const QString& Value) {
    if (TFldRec* f = Rec->FindField(Prefix + QLatin1String(Name))) f->SetAsString(Value);
  };
  TFldRec* ei = Rec->FindField(Prefix + QStringLiteral("EdIzm"));
  const TFldRec* codeIzm = item->FindField(QStringLiteral("CodeIzm"));
  // A unit already entered is kept, as is one whose editor is hidden; the other fields are
  // overwritten.
  if (ei && (ei->IsNull() || ei->GetAsInteger() == 0) && codeIzm && !codeIzm->IsNull() && UnitShown)
    ei->SetValue(codeIzm->Value());
  // An item without a code yields an empty text that is written too, so the codes of the item
  // chosen before do not stay on the line. The order is worked out from the same OKDP text to keep
  // the two in step.
  const QString okdp = text("OKDP");
  set("OKDP", okdp);
  if (TFldRec* f = Rec->FindField(Prefix + QStringLiteral("Ord"))) f->SetAsInteger(OkdpOrderOfCode(nullptr, okdp));
  set("OKPD", text("OKPD"));
  set("Descr", text("Name"));
  return true;
}

void TFormZakLst::ENomCodeUpdateRecord() {
  // If no item was read, the line and its editors stay as they are. Qt's isVisible is false while
  // the window itself is hidden, so the unit is filled only once the form is on screen.
  if (!ZakLineTakeNomenclature(GetRecord(), QString(), ENomCode, EEdIzm->isVisible())) return;
  // The values were written to the record behind the editors, which have to be told to show them.
  for (TAmbEditCustom* e : std::initializer_list<TAmbEditCustom*>{EEdIzm, EOKDP, EOrd, EOKPD, EDescr}) e->ShowFieldValue();
}
