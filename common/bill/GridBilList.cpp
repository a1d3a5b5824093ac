/*
 * Gathers the blocks, nomenclature lines, fees and taxes of one invoice into a temporary work
 * table and shows them as one grid. The table is rebuilt on every opening of the query, and each
 * row keeps its kind in FlgType and its source key in KeyRec. Editing goes back through that pair:
 * the kind picks the record and the form, the key picks the stored row. The four kinds also serve
 * as action numbers for the add commands. The master record supplies the invoice key and the paid
 * sum that locks the contents.
 */
#include "GridBilList.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbDBGridModel.h"
#include "AmbQuery.h"
#include "BilRecords.h"
#include "BillLinesOrder.h"
#include "DataSet.h"
#include "FormBilBlc.h"
#include "FormBilLine.h"
#include "FormBilLsn.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "TempTableBuild.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <cmath>

namespace {

const QString kTemp = QStringLiteral("tmp_tblbill");

// A missing dataset, a missing field and NULL all read as 0, so callers take 0 as "no kind" or "no
// block".
int IntOf(TDataSet* Ds, const char* Field) {
  TField* f = Ds ? Ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Does nothing when the record or the field is absent, so one call serves records with different
// fields.
void SetInt(TFldsRec* Rec, const char* Field, int Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Field)) : nullptr) f->SetAsInteger(Value);
}

// Relies on the four kinds being consecutive numbers from kindBlock to kindTax, as do the loops
// over them further down.
bool IsAddKind(int Action) { return Action >= TGridBilList::kindBlock && Action <= TGridBilList::kindTax; }

}  // namespace

TGridBilList::TGridBilList(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Содержание"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // KeyRec alone may repeat, since the rows come from four tables; only together with the kind
  // does it name one row.
  KeyFields = QStringLiteral("FlgType,KeyRec");
  SetVariantKey(true);
  TableName = kTemp;
  SetAutoSave(true);
  SetStoreColumns(true);
  // Each inserted at the front, so that they stand in the order of adding nomenclature, tax, fee, block.
  BtnAddBlc = AddButton("BtnAddBlc", QStringLiteral("Добавить блок"), QStringLiteral("Добавить блок"), 1000 + kindBlock);
  BtnAddFee = AddButton("BtnAddFee", QStringLiteral("Добавить нач-ие"), QStringLiteral("Добавить начисление"), 2000 + kindFee);
  BtnAddTax = AddButton("BtnAddTax", QStringLiteral("Добавить налог"), QStringLiteral("Добавить налог"), 2000 + kindTax);
  BtnAddNom = AddButton("BtnAddNom", QStringLiteral("Добавить ном."), QStringLiteral("Добавить номенклатуру"), 2000 + kindNom);
  for (QAction* a : {BtnAddBlc, BtnAddFee, BtnAddTax, BtnAddNom}) {
    ButtonBar->removeAction(a);
    // Read afresh on each pass, so that the next button goes before the one just placed; on an
    // empty bar the null position appends.
    const QList<QAction*> items = ButtonBar->actions();
    ButtonBar->insertAction(items.isEmpty() ? nullptr : items.first(), a);
  }
  // Blocks are drawn bold, fees and taxes italic. Nomenclature rows, and rows whose kind reads as
  // 0, keep the default drawing.
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    const int kind = RowKindAt(Row);
    if (kind != kindBlock && kind != kindFee && kind != kindTax) {
      G->DefaultDrawCell(P, {Col, Row}, R, State);
      return;
    }
    const QPalette& pal = G->palette();
    QFont f = G->font();
    if (kind == kindBlock) f.setBold(true);
    else f.setItalic(true);
    G->DrawCellStyled(P, {Col, Row}, R, (State & gdSelected) ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base),
                      (State & gdSelected) ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text), f);
  };
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  resize(760, 300);
}

TGridBilList::~TGridBilList() = default;

int TGridBilList::RowKindAt(int Row) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return 0;
  const int row = Grid->GridModel()->DataSetRow(Row);
  if (row < 0) return 0;
  // The kind is read from the dataset's active row, so the scope must live until IntOf has
  // returned.
  TActiveRowScope scope(*ds, row);
  return IntOf(ds, "FlgType");
}

int TGridBilList::CurrentKind() {
  TDataSet* ds = GetDataSet();
  return ds && ds->Active() && HasRecords() ? IntOf(ds, "FlgType") : 0;
}

// Gives 0 while the master key is null, as for an invoice not stored yet.
int TGridBilList::BillKey() {
  Variant key;
  GetMasterKey(key);
  return key.IsNull() ? 0 : key.ToInt();
}

// Without a master record the contents are locked. Otherwise a paid sum of either sign locks them
// once it exceeds 0.009: 0.01 or -0.01 locks, 0 does not. A master without the sumpay field leaves
// them open.
bool TGridBilList::ContentsLocked() {
  if (!MasterRecord) return true;
  const TFldRec* paid = MasterRecord->FindField(QStringLiteral("sumpay"));
  return paid && std::abs(paid->GetAsCurrency().ToDouble()) > 0.009;
}

namespace {

// A line written from the list recalculates its invoice in the line's own transaction.
TBillLineRec* WithRecalc(TBillLineRec* Rec) {
  Rec->RecalcBillOnWrite = true;
  return Rec;
}

}  // namespace

// Each kind's record is created on first use and then reused, so it holds the values of the
// previous action until they are cleared. The list keeps ownership. Another kind, such as the 0 of
// an empty list, gives null.
TFldsRec* TGridBilList::LineRecord(int Kind) {
  auto make = [](std::unique_ptr<TFldsRec>& Own, auto Create) {
    if (!Own) Own.reset(Create());
    return Own.get();
  };
  // Taken when a record is created; a record that already exists is not moved to another database.
  const QString db = qSelect->DatabaseName();
  switch (Kind) {
    case kindBlock:
      // A block record set in FBlockRec takes precedence over the list's own one. Blocks do not
      // get the recalculation flag that the three line records carry.
      return FBlockRec ? FBlockRec : make(FOwnBlock, [&] { return new TBlcRec(db); });
    case kindNom:
      return make(FLsn, [&] { return WithRecalc(new TLsnRec(db)); });
    case kindFee:
      return make(FLsf, [&] { return WithRecalc(new TLsfRec(db)); });
    case kindTax:
      return make(FLst, [&] { return WithRecalc(new TLstRec(db)); });
    default:
      return nullptr;
  }
}

TFldsRec* TGridBilList::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // The rows come from four tables: each kind has its own record (LineRecord).
  return nullptr;
}

void TGridBilList::SetMasterRecord(TFldsRec* Rec) {
  TGridTools::SetMasterRecord(Rec);
  // Only a default: a master field chosen beforehand stays.
  if (MasterField.isEmpty()) SetMasterField(QStringLiteral("keybill"));
}

void TGridBilList::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Шифр;Shifr;10") << QStringLiteral("Наименование;Name;26") << QStringLiteral("ЕИ;EiName;4")
       << QStringLiteral("Кол-во;Qnt;11") << QStringLiteral("О;Oper;3") << QStringLiteral("Цена;Cost;10") << QStringLiteral("Сумма;SumRec;12")
       << QStringLiteral("ОКДП;Okdp;10");
}

void TGridBilList::BuildQuery() {
  TGridTools::BuildQuery();
  const QString order = BillLinesOrder == 1 ? QStringLiteral("Shifr") : BillLinesOrder == 2 ? QStringLiteral("Name") : QStringLiteral("KeyRec");
  // A block row carries its own key in KeyBlc and has the lowest FlgType, so it stands above its
  // lines: block 7 comes as 100, then its 101, 102 and 103 rows. Lines with a NULL block come
  // before all blocks. N, the order of insertion, settles ties.
  qSelect->SQL().Assign({QStringLiteral("SELECT *"), QStringLiteral("FROM ") + kTemp,
                         QStringLiteral("ORDER BY KeyBlc NULLS FIRST,FlgType,") + order + QStringLiteral(" NULLS FIRST,N")});
}

void TGridBilList::SetQueryActive(bool Active) {
  if (!Active) {
    TGridTools::SetQueryActive(false);
    return;
  }
  const QString bill = SqlIntLiteral(BillKey());
  // The unit column of listnom is optional: without it the query selects a constant 0 and the unit
  // stays the one of the nomenclature.
  const bool units = ColumnExists(qSelect->DatabaseName(), QStringLiteral("listnom"), QStringLiteral("edizm"));
  // Text columns as wide as the columns they are copied from.
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS ") + kTemp + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kTemp +
          QStringLiteral(" (Shifr VARCHAR(30) NULL, Name VARCHAR(511) NULL, EiName VARCHAR(20) NULL, Qnt REAL NULL, Oper VARCHAR(1) NULL,"
                         " Cost NUMERIC(19,4) NULL DEFAULT 0, SumRec NUMERIC(19,4) NULL DEFAULT 0, Okdp VARCHAR(40) NULL, KeyRec INT NULL,"
                         " KeyBlc INT NULL, CodeType INT NULL DEFAULT 0, FlgType SMALLINT NULL DEFAULT 0, EIcode INT NULL DEFAULT 0,"
                         " N INT GENERATED BY DEFAULT AS IDENTITY);"),
      QStringLiteral("INSERT INTO ") + kTemp + QStringLiteral(" (Name,SumRec,KeyRec,KeyBlc,CodeType,FlgType,EIcode)"),
      QStringLiteral("SELECT Name,SumBase,keyBlc,keyBlc,CodeType,100,0 FROM listblc WHERE KeyBill=") + bill +
          QStringLiteral(" ORDER BY keyBlc;"),
      // The kind's name stands for the block's own.
      QStringLiteral("UPDATE ") + kTemp + QStringLiteral(" t SET Name=r.name,Shifr=r.shifr FROM reference r"),
      QStringLiteral("WHERE t.FlgType=100 AND r.code=t.CodeType;"),
      QStringLiteral("INSERT INTO ") + kTemp + QStringLiteral(" (Shifr,Name,Qnt,Cost,SumRec,Okdp,EiName,KeyRec,KeyBlc,FlgType,EIcode)"),
      QStringLiteral("SELECT n.shifr,COALESCE(n.name,'')||' '||COALESCE(l.Descr,''),l.Quantity,l.Cost,l.SumAll,n.OKDP,n.edizm,l.keylsn,"
                     "l.keyBlc,101,") +
          (units ? QStringLiteral("COALESCE(l.edizm,0)") : QStringLiteral("0")),
      QStringLiteral("FROM listnom l LEFT JOIN Nomenclature n ON n.keyNom=l.CodeNom WHERE l.KeyBill=") + bill +
          QStringLiteral(" ORDER BY l.keylsn;"),
  };
  // Runs after the nomenclature insert, whose rows it changes. A line with its own unit code shows
  // that unit's short name; code 0, or a code not found in reference, keeps the nomenclature's
  // unit.
  if (units)
    sql << QStringLiteral("UPDATE ") + kTemp + QStringLiteral(" t SET EiName=r.shifr FROM reference r")
        << QStringLiteral("WHERE t.FlgType=101 AND t.EIcode<>0 AND r.code=t.EIcode;");
  // The left joins keep a line in the list even when its fee or tax is not in the dictionary; its
  // code and name are then NULL. The literals 102 and 103 must agree with kindFee and kindTax.
  sql << QStringLiteral("INSERT INTO ") + kTemp + QStringLiteral(" (Shifr,Name,Qnt,Oper,Cost,SumRec,KeyRec,KeyBlc,FlgType)")
      << QStringLiteral("SELECT f.shifr,f.name,l.argument,l.operation,0,l.sumall,l.keylsf,l.keyblc,102")
      << QStringLiteral("FROM listfee l LEFT JOIN Fee f ON f.keyFee=l.codefee WHERE l.keybill=") + bill + QStringLiteral(" ORDER BY l.keylsf;")
      << QStringLiteral("INSERT INTO ") + kTemp + QStringLiteral(" (Shifr,Name,Qnt,Oper,Cost,SumRec,KeyRec,KeyBlc,FlgType)")
      << QStringLiteral("SELECT t.shifr,t.name,l.argument,l.operation,0,l.sumall,l.keylst,l.keyblc,103")
      << QStringLiteral("FROM listtax l LEFT JOIN Tax t ON t.keyTax=l.codetax WHERE l.keybill=") + bill + QStringLiteral(" ORDER BY l.keylst;");
  // A temporary table is visible only to the session that made it, so the filling query takes the
  // list's own database name. The list is opened inside this call, after the fill, while the table
  // exists.
  RunDroppingTable(qSelect->DatabaseName(), kTemp, [&] {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    RunQueryLines(&q, false, sql);
    TGridTools::SetQueryActive(true);
  });
}

void TGridBilList::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // The third section of the format is a space, so a zero quantity shows as blank.
  if (TField* f = DataSet->FindField(QStringLiteral("Qnt"))) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
}

// ---- actions ----

void TGridBilList::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  // The general add permission is spread over the four kinds, and plain add and copy are removed,
  // because an addition here has to say which kind of row it makes.
  const bool adding = s.test(actAdd);
  s.reset(actAdd);
  s.reset(actCopy);
  for (int kind = kindBlock; kind <= kindTax; ++kind) s.set(size_t(kind), adding);
  TGridTools::SetActions(s);
}

void TGridBilList::SetRights(const TActionSet& Set) {
  TActionSet s = Set;
  // Whoever may add may add all four kinds; unlike in SetActions, the add and copy rights
  // themselves are left as given.
  for (int kind = kindBlock; kind <= kindTax; ++kind) s.set(size_t(kind), Set.test(actAdd));
  TGridTools::SetRights(s);
}

void TGridBilList::GetRecordActions(TActionSet& Set) {
  TGridTools::GetRecordActions(Set);
  // Adding does not depend on the current row, so the four kinds are allowed whatever the base
  // class decided for it.
  for (int kind = kindBlock; kind <= kindTax; ++kind) Set.set(size_t(kind));
}

void TGridBilList::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  // Of the list's commands only viewing stays; printing and export are not the list's commands.
  const int action = TagAction(ControlTag(Control));
  const bool edits = action == actAdd || action == actChange || action == actDelete || action == actCopy || IsAddKind(action);
  // Only ever withdraws a command: one that the base class disabled stays disabled.
  if (Enabled && edits && ContentsLocked()) Enabled = false;
}

bool TGridBilList::ExecuteAction(int Action) {
  if (!IsAddKind(Action)) return TGridTools::ExecuteAction(Action);
  BeforeCommand();
  // Availability is checked here too, so a call that does not come from a button obeys the same
  // lock.
  if (!IsCommandAvailable(FindActionControl(Action))) return false;
  return ExecuteRecordAction(Action);
}

bool TGridBilList::RunActionAndLocate(int Action) {
  TDataSet* ds = GetDataSet();
  const bool rows = ds && ds->Active() && HasRecords();
  // Splits the action into kind and mode: kindFee becomes a fee in mode actAdd, while actChange on
  // a tax row becomes a tax in mode actChange. With no rows, an action other than adding gets kind
  // 0, finds no record and ends below.
  const int kind = IsAddKind(Action) ? Action : (rows ? IntOf(ds, "FlgType") : 0);
  const int mode = IsAddKind(Action) ? int(actAdd) : Action;
  auto* rec = dynamic_cast<TTableRec*>(LineRecord(kind));
  if (!rec) return false;
  // The record is shared by successive actions, so values of the last line must not reach a new
  // one.
  rec->ClearValues();
  if (mode == actAdd) {
    SetInt(rec, "KeyBill", BillKey());
    // A line joins the block of the row under the cursor.
    if (kind != kindBlock) SetInt(rec, "KeyBlc", rows ? IntOf(ds, "KeyBlc") : 0);
  } else if (!rec->ReadByKey(Variant(IntOf(ds, "KeyRec")))) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    return false;
  }
  if (mode != actView) {
    // The invoice is stored before its line is edited, and a failure here cancels the action
    // before a form opens. Viewing stores nothing.
    if (!SaveMaster()) return false;
    // A new invoice has its key only once it is stored.
    if (mode == actAdd) SetInt(rec, "KeyBill", BillKey());
  }

  std::unique_ptr<TChildFormAvto> form;
  switch (kind) {
    case kindBlock:
      form = std::make_unique<TFormBilBlc>(this);
      break;
    case kindNom:
      form = std::make_unique<TFormBilLsn>(this);
      break;
    case kindFee:
      form = std::make_unique<TFormBilLsf>(this);
      break;
    default:
      form = std::make_unique<TFormBilLst>(this);
      break;
  }
  form->ListWindow = this;
  form->MasterRecord = MasterRecord;
  // New fees and taxes start with the percent operation, set before the form receives the record.
  if (mode == actAdd && (kind == kindFee || kind == kindTax))
    if (TFldRec* op = rec->FindField(QStringLiteral("Operation"))) op->SetAsString(QStringLiteral("%"));
  form->SetModeAndRecord(mode, rec);
  const bool ok = form->ShowModal() == mrOk;
  form.reset();
  if (!ok) return false;
  // A deleted row stays until the caller reopens the list, so that the cursor can move to its
  // neighbour first.
  if (mode == actDelete) return true;
  // The parts follow the order of KeyFields. A fee stored under key 57 gives {102, 57}; for an
  // addition the key is read only now, after the form has closed with OK.
  const Variant key = Variant::Array({Variant(kind), Variant(rec->FieldByName(rec->PrimaryFields())->GetAsInteger())});
  LocateKey(key);
  Reopen();
  // Kept for the reopen that follows a command.
  LocateKey(key);
  return true;
}

// Walks the rows from the first and leaves the cursor on the match. When nothing matches, the
// cursor goes back to the first row, so the former position is lost either way.
bool TGridBilList::LocateRow(int Kind, int Key) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return false;
  ds->First();
  while (!ds->Eof()) {
    if (IntOf(ds, "FlgType") == Kind && IntOf(ds, "KeyRec") == Key) return true;
    ds->Next();
  }
  ds->First();
  return false;
}
