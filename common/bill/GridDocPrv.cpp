/*
 * Lists a document's accounting entries under the pieces they belong to and lets the user add,
 * post, change or delete them. Opening the list builds a temporary table, lets the virtual
 * FillDocTempTable write one row per piece, joins in the matching BuhProv entries, reads the
 * result and drops the table. A piece row is told from an entry by its empty KeyProv, and drawing,
 * locating and the actions all rely on that. Actions take their data from the current row, then
 * reopen the list and return to the row by piece and key. The totals run the same fill but group
 * the entries by account pair.
 */
#include "GridDocPrv.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbQuery.h"
#include "BillPosting.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DataSet.h"
#include "FormProv.h"
#include "GridRowFont.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <memory>

namespace {

// The table belongs to the database session, so the queries that fill, read and drop it must share
// one.
const QString kTemp = QStringLiteral("tmp_BilPrv");

QString Q(const QString& S) { return SqlStrLiteral(S); }
QString N(int V) { return SqlIntLiteral(V); }

// A missing dataset, an absent field and NULL all give 0. The tests for piece rows depend on this,
// as their KeyProv is NULL.
int IntOf(TDataSet* Ds, const char* Field) {
  TField* f = Ds ? Ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

TDateTime OpenFrom(int Budget) {
  if (TBuhSection* s = BuhSection()) return s->FirstOpenDate(Budget);
  TBuhSection plain;
  return plain.FirstOpenDate(Budget);
}

// Each insert that uses this list must give its values in this order. The last three columns
// repeat the piece's date, sum and text on its entries, so an action started from an entry still
// knows its piece.
const QString kCols = QStringLiteral("Doc_Id,Table_Id,Bloc_Id,Bloc_Type,DateReg,SumPrv,Comm,Bloc_Date,Bloc_Sum,Bloc_Comm");

}  // namespace

TGridDocPrv::TGridDocPrv(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Проводки по документу"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("Bloc_Type,Bloc_Id,KeyProv");
  TableName = QStringLiteral("BUHPROV");
  SetAutoSave(true);
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actRefresh}));
  if (BtnCopy) {
    BtnCopy->setText(QStringLiteral("По шаблону"));
    BtnCopy->setToolTip(QStringLiteral("Добавить по шаблону"));
  }
  if (BtnRefresh) {
    BtnRefresh->setText(QStringLiteral("Итого"));
    BtnRefresh->setToolTip(QStringLiteral("Итого по проводкам"));
  }
  amb::bill::DrawRowsInFont(Grid, [this](int Row) { return PieceRowAt(Row) ? amb::bill::TRowFont::Bold : amb::bill::TRowFont::Plain; });
  CollectActions();
  resize(760, 300);
}

QString TGridDocPrv::DocTempTableName() { return kTemp; }

TFldRec* TGridDocPrv::DocField(const QString& Name) { return MasterRecord ? MasterRecord->FindField(Name) : nullptr; }

int TGridDocPrv::DocBudCode() {
  TFldRec* f = DocField(QStringLiteral("BudCode"));
  return f ? f->GetAsInteger() : 0;
}

// Row is a grid row and must be translated to a dataset row first; a negative result means there
// is no record behind it. IntOf reads the active row, hence the scope object before the test.
bool TGridDocPrv::PieceRowAt(int Row) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return false;
  const int row = Grid->GridModel()->DataSetRow(Row);
  if (row < 0) return false;
  TActiveRowScope scope(*ds, row);
  return IntOf(ds, "KeyProv") == 0;
}

bool TGridDocPrv::IsPieceRow() {
  TDataSet* ds = GetDataSet();
  return ds && ds->Active() && HasRecords() && IntOf(ds, "KeyProv") == 0;
}

TFldsRec* TGridDocPrv::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TProvRec(BuhDatabaseName());
}

void TGridDocPrv::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата пров.;DateReg;12") << QStringLiteral("Дебет;Deb;15") << QStringLiteral("Кредит;Cre;15")
       << QStringLiteral("Сумма;SumPrv;12") << QStringLiteral("Операция;Comm;30") << QStringLiteral("З;Sign;3") << QStringLiteral("Коэфф-т;Value;10");
}

// Only appends statements; the caller runs them. The leading drop clears a table left by an
// earlier run. Columns are nullable because piece rows have no KeyProv, Deb or Cre, and entry rows
// get no Sign or Value.
void TGridDocPrv::CreateDocTempTable(QStringList& Sql) {
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(AccPathSize()) + QStringLiteral(") COLLATE \"C\" NULL");
  Sql << QStringLiteral("DROP TABLE IF EXISTS ") + kTemp + QLatin1Char(';')
      << QStringLiteral("CREATE TEMP TABLE ") + kTemp +
             QStringLiteral(" (Bloc_Id INT NULL, Bloc_Type SMALLINT NULL, Bloc_Sum NUMERIC(19,4) NULL, Bloc_Comm VARCHAR(140) NULL,"
                            " Bloc_Date TIMESTAMP(0) NULL, KeyProv INT NULL, DateReg TIMESTAMP(0) NULL, Deb ") +
             acc + QStringLiteral(", Cre ") + acc +
             QStringLiteral(", SumPrv NUMERIC(19,4) NULL, Comm VARCHAR(140) NULL, Sign VARCHAR(1) NULL, Value REAL NULL,"
                            " Doc_Id INT NULL, Table_Id VARCHAR(30) NULL);");
}

// Creates and fills the table, then runs Tail in the same batch, so Tail can already read the
// piece rows.
void TGridDocPrv::RunBatch(const QStringList& Tail) {
  QStringList sql;
  CreateDocTempTable(sql);
  FillDocTempTable(sql);
  sql << Tail;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), false, sql);
}

void TGridDocPrv::BuildQuery() {
  TGridTools::BuildQuery();
  // NULLS FIRST puts a piece row ahead of the entries that share its Bloc_Id and Bloc_Type. A
  // piece with Bloc_Id 0 comes before those with positive numbers.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM ") + kTemp,
                         QStringLiteral("ORDER BY Bloc_Id,Bloc_Type,KeyProv NULLS FIRST")});
}

// Each opening rebuilds the table from the document's current data, and the drop follows as soon
// as the base class has opened the select. Closing touches no table.
void TGridDocPrv::SetQueryActive(bool Active) {
  if (!Active) {
    TGridTools::SetQueryActive(false);
    return;
  }
  // Errors are swallowed here so that a failed drop can't replace the exception being rethrown
  // below. A table left behind is removed by the next CreateDocTempTable.
  auto drop = [] {
    try {
      std::unique_ptr<TAmbQuery> q(NewBuhQuery());
      RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + kTemp});
    } catch (...) {
    }
  };
  try {
    // Every entry takes the Bloc_ values of the piece it was posted for. With a piece of Table_Id
    // 'listfee', Doc_Id 31 and Bloc_Id 5, the entries stored under 'listfee' and 31 come out with
    // Bloc_Id 5. The statement reads the table as it stood before the insert, so added entries
    // aren't joined again.
    RunBatch({QStringLiteral("INSERT INTO ") + kTemp + QLatin1Char('(') + kCols + QStringLiteral(",KeyProv,Deb,Cre)"),
              QStringLiteral("SELECT Tmp.Doc_Id,Tmp.Table_Id,Tmp.Bloc_Id,Tmp.Bloc_Type,Src.DateReg,Src.SumPrv,Src.Comm,"
                             "Tmp.Bloc_Date,Tmp.Bloc_Sum,Tmp.Bloc_Comm,Src.KeyProv,Src.Deb,Src.Cre"),
              QStringLiteral("FROM ") + kTemp + QStringLiteral(" Tmp,BuhProv Src"),
              QStringLiteral("WHERE Src.Table_Id=Tmp.Table_Id AND Src.Doc_Id=Tmp.Doc_Id")});
    TGridTools::SetQueryActive(true);
  } catch (...) {
    drop();
    throw;
  }
  drop();
}

void TGridDocPrv::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet->FindField(QStringLiteral("Value"))) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
}

// Fills the table anew, because the list drops its own after opening. Only piece rows are in it
// here, and the entries come straight from BUHPROV: two of 100 and 50 with the same debit and
// credit make one line of 150. The table is dropped before the result is shown.
void TGridDocPrv::ShowEntryTotals() {
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  QStringList sql;
  CreateDocTempTable(sql);
  FillDocTempTable(sql);
  RunQueryLines(&q, false, sql);
  try {
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT"), QStringLiteral("p.Deb Дебет,p.Cre Кредит,SUM(p.SumPrv) Сумма"),
                   QStringLiteral("FROM BUHPROV p,") + kTemp + QStringLiteral(" t"),
                   QStringLiteral("WHERE p.Table_Id=t.Table_Id AND p.Doc_Id=t.Doc_Id"), QStringLiteral("GROUP BY p.Deb,p.Cre"),
                   QStringLiteral("ORDER BY p.Deb,p.Cre")});
  } catch (...) {
    TAmbQuery d;
    d.SetDatabaseName(BuhDatabaseName());
    RunQueryLines(&d, false, {QStringLiteral("DROP TABLE IF EXISTS ") + kTemp});
    throw;
  }
  TAmbQuery d;
  d.SetDatabaseName(BuhDatabaseName());
  RunQueryLines(&d, false, {QStringLiteral("DROP TABLE IF EXISTS ") + kTemp});
  ShowQueryGrid(&q, QStringLiteral("Итого проводок"));
}

bool TGridDocPrv::ExecuteAction(int Action) {
  // The refresh button carries the totals in this list, so the base class doesn't get this action.
  if (Action == actRefresh) {
    ShowEntryTotals();
    return false;
  }
  return TGridTools::ExecuteAction(Action);
}

// Entries dated before FirstOpen stay. With FirstOpen at 1 March, one of 28 February is kept and
// one of 1 March is deleted.
void TGridDocPrv::DeletePieceEntries(const QString& TableId, int DocId, TDateTime FirstOpen) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), false,
                {QStringLiteral("DELETE FROM BuhProv"), QStringLiteral("WHERE Table_Id=") + Q(TableId), QStringLiteral("AND Doc_Id=") + N(DocId),
                 QStringLiteral("AND DateReg>=") + SqlDateLiteral(FirstOpen)});
}

// Leaves the dataset on the first matching row, or on the first row of the list if none matches. A
// KeyProv of 0 finds the piece row, since IntOf reads its NULL as 0.
void TGridDocPrv::LocateRow(int BlocType, int BlocId, int KeyProv) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return;
  ds->First();
  while (!ds->Eof()) {
    if (IntOf(ds, "Bloc_Type") == BlocType && IntOf(ds, "Bloc_Id") == BlocId && IntOf(ds, "KeyProv") == KeyProv) return;
    ds->Next();
  }
  ds->First();
}

// Returns true only when entries were posted, changed or deleted. Even adding needs a current row,
// as it tells which piece the entry belongs to; an empty list gives false. The row's values are
// copied first because Reopen replaces the rows they come from.
bool TGridDocPrv::RunActionAndLocate(int Action) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || !HasRecords()) return false;
  const int blocType = IntOf(ds, "Bloc_Type");
  const int blocId = IntOf(ds, "Bloc_Id");
  const int keyProv = IntOf(ds, "KeyProv");
  const int docId = IntOf(ds, "Doc_Id");
  const QString tableId = ds->FieldByName(QStringLiteral("Table_Id"))->AsString().trimmed();
  const TDateTime blocDate = ds->FieldByName(QStringLiteral("Bloc_Date"))->AsDateTime();
  const Currency blocSum = ds->FieldByName(QStringLiteral("Bloc_Sum"))->AsCurrency();
  const QString blocComm = ds->FieldByName(QStringLiteral("Bloc_Comm"))->AsString().trimmed();
  Variant master;
  GetMasterKey(master);
  const int masterKey = master.IsNull() ? 0 : master.ToInt();
  auto doc = [this](const char* Name) { return DocField(QLatin1String(Name)); };

  // A record made here is owned by FOwnRec and DataRec only points to it, so it is reused by later
  // actions. That is why its values are cleared each time.
  if (!DataRec) {
    FOwnRec.reset(CreateRecord());
    DataRec = FOwnRec.get();
  }
  if (!DataRec) return false;
  DataRec->ClearValues();
  auto set = [this](const char* Name, const Variant& V) {
    if (TFldRec* f = DataRec->FindField(QLatin1String(Name))) f->SetValue(V);
  };
  // A new entry starts from the piece, not from the entry under the cursor: on an entry of 40
  // within a piece of 100 the proposed sum is 100. Document number, date and Reg are taken only if
  // the master record has those fields.
  if (Action == actAdd || Action == actCopy) {
    set("plan_id", Variant(CurrentPlanId()));
    set("place", Variant(CurrentPlace()));
    if (Action == actAdd) {
      set("BudCode", Variant(DocBudCode()));
      set("DebCBC", Variant(BuhState().CurCBC));
      set("CreCBC", Variant(BuhState().CurCBC));
    }
    set("shuser", Variant(CurrentLoginName()));
    if (TFldRec* f = doc("DateReg")) set("datedoc", Variant(f->GetAsDateTime()));
    if (TFldRec* f = doc("NumReg")) set("numdoc", Variant(f->GetAsString().trimmed()));
    set("DateReg", Variant(blocDate));
    set("SumPrv", Variant(blocSum));
    set("Comm", Variant(blocComm));
    set("Doc_Id", Variant(docId));
    set("Table_Id", Variant(tableId));
    // The link to the head document is written only when both its table and its key are known.
    if (!HTableId.isEmpty() && masterKey != 0) {
      set("HDoc_Id", Variant(masterKey));
      set("HTable_Id", Variant(HTableId));
    }
    if (TFldRec* f = doc("Reg")) {
      set("DebReg", Variant(f->GetAsInteger()));
      set("CreReg", Variant(f->GetAsInteger()));
    }
    set("Reg", Variant(OwnCouNo()));
  } else if (keyProv != 0) {
    // The entry is read from its own table by key, not from the list's columns. The cast requires
    // DataRec to be a TTableRec descendant.
    if (!static_cast<TTableRec*>(DataRec)->ReadByKey(Variant(keyProv))) {
      ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
      return false;
    }
  }

  bool result = false;
  // Posting by template bypasses the entry form. The choice starts from the last template used and
  // the piece's date and sum; the template is remembered only once the choice is confirmed. A zero
  // key from the posting counts as failure and leaves the list as it was.
  if (Action == actCopy) {
    THboRefClass* ref = BuhHboRef();
    if (!ref) return false;
    int code = BuhState().LastTemplateCode;
    TDateTime date = blocDate;
    Currency sum = blocSum;
    if (!ref->SelectTemplate(code, true, date, true, sum, 0, DocBudCode())) return false;
    BuhState().LastTemplateCode = code;
    TFldRec* num = doc("NumReg");
    TFldRec* dateDoc = doc("DateReg");
    const int key = PostEntriesByTemplate(num ? num->GetAsString().trimmed() : QString(), HTableId, masterKey,
                                          dateDoc ? dateDoc->GetAsDateTime() : TDateTime(), date, tableId, docId, sum, QString(), QString(), 0,
                                          code, DocBudCode(), QString(), QString(), QString(), QString(), OwnCouNo(), true);
    result = key != 0;
    if (result) {
      Reopen();
      LocateRow(blocType, blocId, key);
    }
    return result;
  }
  // A piece row allows only adding, copying and deleting. Deleting removes the piece's entries
  // from the first open date on, while the row itself comes back on reopening, so the cursor
  // returns to it with key 0.
  if (keyProv == 0 && Action != actAdd) {
    if (Action != actDelete) return false;
    if (!AskYesNo(QStringLiteral("Удалить проводки(") + blocComm + QStringLiteral(")?"), QString(), true)) return false;
    DeletePieceEntries(tableId, docId, OpenFrom(DocBudCode()));
    Reopen();
    LocateRow(blocType, blocId, 0);
    return true;
  }
  result = ShowEntryForm(Action, DataRec, false, false);
  if (result) {
    // After a deletion there is no entry to return to, so key 0 selects its piece row.
    const int key = Action == actDelete ? 0 : DataRec->FieldByName(QStringLiteral("KeyProv"))->GetAsInteger();
    Reopen();
    LocateRow(blocType, blocId, key);
  }
  return result;
}

// ---- the invoice ----

TGridBilPrv::TGridBilPrv(QWidget* Parent) : TGridDocPrv(Parent) { HTableId = QStringLiteral("bill"); }

void TGridBilPrv::FillDocTempTable(QStringList& Sql) {
  auto field = [this](const char* Name) { return DocField(QLatin1String(Name)); };
  auto intOf = [&](const char* Name) { TFldRec* f = field(Name); return f ? f->GetAsInteger() : 0; };
  TFldRec* reg = field("DateReg");
  // This fitted date, not the raw DateReg, becomes the date of all the invoice's pieces and so the
  // date proposed for new entries.
  const TDateTime fit = FitDateToPeriod(intOf("PMonth"), intOf("PYear"), reg ? reg->GetAsDateTime() : TDateTime());
  const int key = intOf("KeyBill");
  TFldRec* sumF = field("SumPrc");
  const QString sum = SqlCurrLiteral(sumF ? sumF->GetAsCurrency() : Currency());
  const QString d = SqlDateLiteral(fit);
  const QString comm = Q(QStringLiteral("Проводки по документу"));
  const QString head = QStringLiteral("INSERT INTO ") + kTemp + QLatin1Char('(') + kCols;
  Sql << head + QStringLiteral(") VALUES (") + N(key) + QStringLiteral(",'bill',0,0,") + d + QLatin1Char(',') + sum + QLatin1Char(',') + comm +
             QLatin1Char(',') + d + QLatin1Char(',') + sum + QLatin1Char(',') + comm + QStringLiteral(");");
  // The Bloc_Type=0 filter keeps the join to the single header row. Without it in the inserts that
  // follow, an invoice with two blocks would list each fee line three times.
  Sql << head + QStringLiteral(") SELECT Src.KeyBlc,'listblc',Src.KeyBlc,1,Tmp.DateReg,Src.SumAll,Src.Name,Tmp.DateReg,Src.SumAll,Src.Name") +
             QStringLiteral(" FROM ") + kTemp + QStringLiteral(" Tmp,listblc Src WHERE Src.KeyBill=") + N(key) +
             QStringLiteral(" AND Tmp.Bloc_Type=0;");
  // The fee reference may be missing from a database: the lines then go without names.
  const bool fees = TableExists(QStringLiteral("fee"), BuhDatabaseName());
  const QString feeName = fees ? QStringLiteral("Ref.Name") : QStringLiteral("CAST(NULL AS VARCHAR(140))");
  // Doc_Id is the line's own key, by which its entries are found, while Bloc_Id is the key of its
  // block, so the line sorts below that block.
  Sql << head + QStringLiteral(",Sign,Value) SELECT Src.KeyLsf,'listfee',Src.KeyBlc,3,Tmp.DateReg,Src.SumAll,") + feeName +
             QStringLiteral(",Tmp.DateReg,Src.SumAll,") + feeName + QStringLiteral(",Src.Operation,Src.Argument FROM ") + kTemp +
             QStringLiteral(" Tmp CROSS JOIN listfee Src") +
             (fees ? QStringLiteral(" LEFT JOIN fee Ref ON Ref.keyfee=Src.codefee") : QString()) + QStringLiteral(" WHERE Src.KeyBill=") + N(key) +
             QStringLiteral(" AND Tmp.Bloc_Type=0;");
  // The left join keeps a tax line whose code isn't in Tax; its name is then NULL.
  Sql << head + QStringLiteral(",Sign,Value) SELECT Src.KeyLst,'listtax',Src.KeyBlc,4,Tmp.DateReg,Src.SumAll,Ref.Name,") +
             QStringLiteral("Tmp.DateReg,Src.SumAll,Ref.Name,Src.Operation,Src.Argument FROM ") + kTemp +
             QStringLiteral(" Tmp CROSS JOIN listtax Src LEFT JOIN Tax Ref ON Ref.KeyTax=Src.CodeTax WHERE Src.KeyBill=") + N(key) +
             QStringLiteral(" AND Tmp.Bloc_Type=0;");
}
