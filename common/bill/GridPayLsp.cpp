/*
 * Shows and edits the allocations of one payment to invoices, and shows its accounting entries
 * summed by debit and credit account. The master record supplies the payment's key, which filters
 * the list, and its sums, which decide whether an allocation can be added. Every action first
 * saves the master; the refresh action then rebuilds the entries and opens the summary window on
 * the same key. The summary reads a temporary table, so opening it means filling that table,
 * running the query and dropping the table, in that order.
 */
#include "GridPayLsp.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilRecords.h"
#include "BuhSection.h"
#include "Currency.h"
#include "DataSet.h"
#include "FldRec.h"
#include "GridBilLsp.h"
#include "GridBilRst.h"
#include "PayPosting.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "WriteJournal.h"

#include <QtWidgets/QToolBar>

bool PayAllocationsMakeEntries = false;

namespace {

// A missing record and a missing field both read as zero, so callers need no checks of their own.
Currency Money(TFldsRec* Rec, const char* Field) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->GetAsCurrency() : Currency();
}

const QString kSum = QStringLiteral("tmp_ProvSum");

// A computed sum has no money type of its own to be shown by.
void ShowAsMoney(TFormDataSet* Window, TDataSet* DataSet, const char* Field) {
  if (TField* f = DataSet ? DataSet->FindField(QLatin1String(Field)) : nullptr) {
    QString format;
    Window->GetMoneyFormat(format);
    f->SetDisplayFormat(format);
  }
}

}  // namespace

// The remainder must have the payment's own sign. With SumPrc 100 and SumPay 120 the rest is -20
// and the answer is false; with SumPrc -100 and SumPay -40 the rest is -60 and the answer is true.
// A payment within the tolerance of zero takes no allocation.
bool CanAddAllocation(TFldsRec* Pay) {
  if (!Pay) return false;
  const Currency amount = Money(Pay, "SumPrc");
  const Currency rest = amount - Money(Pay, "SumStr") - Money(Pay, "SumPay");
  // One raw unit is 0.0001, so 90 of them make 0.009; a rest of 0.005 counts as settled.
  const Currency tolerance = Currency::FromRaw(90);
  if (amount > tolerance) return rest > tolerance;
  if (amount < -tolerance) return rest < -tolerance;
  return false;
}

// ---- the allocations ----

TGridPayLsp::TGridPayLsp(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridPayLsp"));
  setWindowTitle(QStringLiteral("Разноска платежа"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("listpay");
  KeyFields = QStringLiteral("keylsp");
  SetMasterField(QStringLiteral("keypay"));
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormLsp>();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actRefresh}));
  SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actRefresh}));
  // The refresh button is reused for the entries command, which is why ExecuteAction treats
  // actRefresh separately.
  BtnRefresh->setText(QStringLiteral("Генер.проводок"));
  BtnRefresh->setToolTip(QString());
  SetControlTag(BtnRefresh, 2013);
  CollectActions();
  resize(760, 260);
}

TGridPayLsp::~TGridPayLsp() = default;

// A null or empty master key becomes 0, so the SQL built from it stays valid.
int TGridPayLsp::PayKey() {
  Variant key;
  GetMasterKey(key);
  return key.IsNull() || key.IsEmpty() ? 0 : key.ToInt();
}

TFldsRec* TGridPayLsp::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TLspRec(qSelect->DatabaseName());
}

void TGridPayLsp::SetMasterRecord(TFldsRec* Rec) {
  // As a page the list never runs Execute, which makes the record.
  if (!DataRec) {
    // FRec owns the record and SetRecord gets the bare pointer. This happens once; later calls
    // change only the master.
    FRec.reset(CreateRecord());
    SetRecord(FRec.get());
  }
  TGridToolBar::SetMasterRecord(Rec);
}

// The leading :: is needed: the member's name hides the free function inside the class.
bool TGridPayLsp::CanAddAllocation() { return ::CanAddAllocation(MasterRecord); }

void TGridPayLsp::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridToolBar::GetCommandEnabled(Control, Enabled);
  // The base class decides first, and this code can only withdraw permission from the Add button,
  // not grant it.
  if (Control != BtnAdd || !Enabled) return;
  const TFldRec* place = MasterRecord ? MasterRecord->FindField(QStringLiteral("Place")) : nullptr;
  // A payment whose Place is "аванс", whatever its letter case or outer blanks, takes no new
  // allocations. A master without that field is not held back.
  Enabled = CanAddAllocation() && !(place && place->GetAsString().trimmed().compare(QStringLiteral("аванс"), Qt::CaseInsensitive) == 0);
}

bool TGridPayLsp::RunEditForm(int Action, Variant& Key) {
  // Adding opens the window of unallocated invoices instead of an edit form, and its result
  // becomes the result of the action.
  if (Action == actAdd) return ShowPayRestWindow(MasterRecord, PlaceText);
  if (Action != actDelete) return TGridToolBar::RunEditForm(Action, Key);
  TTableRec* rec = DataTableRec();
  if (!rec) return false;
  // No edit window shows the allocation first: the clerk confirms it here.
  if (!AskYesNo(QStringLiteral("Удалить запись?"), QStringLiteral("Удаление"), true)) return false;
  rec->ClearValues();
  // Delete works on the record's values, so the row must be read first; a failed read ends the
  // action with nothing removed.
  if (!rec->ReadByKey(Key)) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    return false;
  }
  // The allocation's entries go with it, then the routine removes it and its sums.
  return rec->Delete();
}

void TGridPayLsp::DoDataChanged() {
  TGridToolBar::DoDataChanged();
  Changed = true;
  // In a window of its own the list rereads the payment, because CanAddAllocation and the tax rate
  // use the sums held in the master record.
  if (IsStandalone())
    if (auto* pay = dynamic_cast<TTableRec*>(MasterRecord)) pay->ReadByKey(Variant(PayKey()));
}

void TGridPayLsp::BuildQuery() {
  TGridToolBar::BuildQuery();
  // The tax share of the payment, written as money (0.0525 reads 0.05).
  Currency rate;
  const Currency amount = Money(MasterRecord, "SumPrc");
  // A zero payment sum would be a divisor of zero; the rate then stays 0. For a payment of 1000
  // with tax of 50 the rate is 0.05, and an allocation of 200 shows a tax of 10.
  if (MasterRecord && MasterRecord->FindField(QStringLiteral("TaxPayRate")) && !amount.IsZero())
    rate = Currency::FromDouble(Money(MasterRecord, "TaxPaySum").ToDouble() / amount.ToDouble());
  // The outer join keeps an allocation in the list even when its invoice row is not found. The
  // rate is written into the text, so it is as old as the last BuildQuery.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("lsp.datepay,lsp.sumpay,lsp.sumpay*") + SqlCurrLiteral(rate) + QStringLiteral(" SumTax,"),
                         QStringLiteral("bil.numtrb,bil.datetrb,bil.numreg,bil.datereg,bil.sumprc,"), QStringLiteral("bil.place,bil.comm,lsp.keylsp"),
                         QStringLiteral("FROM listpay lsp"), QStringLiteral("LEFT OUTER JOIN bill bil ON bil.keybill=lsp.keybill"),
                         QStringLiteral("WHERE lsp.keypay=") + SqlIntLiteral(PayKey())});
}

void TGridPayLsp::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  List << QStringLiteral("Разнесено;lsp.datepay;10") << QStringLiteral("Сумма;lsp.sumpay;14") << QStringLiteral("Налог;SumTax;10")
       << QStringLiteral("№ счета;bil.numtrb;8") << QStringLiteral("От;bil.datetrb;10") << QStringLiteral("Рег;bil.numreg;5")
       << QStringLiteral("Дата;bil.datereg;10") << QStringLiteral("Всего;bil.sumprc;14") << QStringLiteral("Место;bil.place;8")
       << QStringLiteral("Комментарий;bil.comm;30");
}

void TGridPayLsp::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  ShowAsMoney(this, DataSet, "SumTax");
}

bool TGridPayLsp::ExecuteAction(int Action) {
  // A failed save of the payment stops every action, so no allocation or entry is made for an
  // unsaved payment.
  if (Action == actNone || !SaveMaster()) return false;
  if (Action != actRefresh) return TGridToolBar::ExecuteAction(Action);
  if (!GenerateEntries) return true;
  const int key = PayKey();
  {
    // The journal scope covers the generation alone and closes before the summary window opens.
    TWriteJournalScope journal(DocumentJournal());
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    GeneratePayProvEntries(&q, PayProvSeedSql(key));
  }
  TGridProvSum_ sums;
  sums.SetMasterKey(Variant(key));
  sums.Execute();
  return true;
}

// ---- the entries summary ----

TGridProvSum_::TGridProvSum_(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridProvSum_"));
  setWindowTitle(QStringLiteral("Проводки по документу"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetStoreColumns(true);
  SetActions(TActionSet());
  CollectActions();
  resize(480, 260);
}

// Call this before opening, since the columns, the query and the table's filling all depend on
// RowsTable. An empty name returns the window to the payment's entries.
void TGridProvSum_::SetRowsTable(const QString& Table, const QString& SumColumn, int CommChars) {
  RowsTable = Table;
  RowsSumColumn = SumColumn;
  RowsCommChars = CommChars;
  setWindowTitle(Table.isEmpty() ? QStringLiteral("Проводки по документу") : QStringLiteral("Итого проводок"));
}

void TGridProvSum_::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  List << QStringLiteral("Дебет;Deb;10") << QStringLiteral("Кредит;Cre;10") << QStringLiteral("Сумма;SumPrv;14");
  if (!RowsTable.isEmpty()) List << QStringLiteral("Комментарий;Comm;30");
}

void TGridProvSum_::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  ShowAsMoney(this, DataSet, "SumPrv");
}

void TGridProvSum_::BuildQuery() {
  TGridToolBar::BuildQuery();
  if (!RowsTable.isEmpty()) {
    qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Deb,Cre,SumPrv,Comm"), QStringLiteral("FROM ") + kSum,
                           QStringLiteral("ORDER BY Deb NULLS FIRST,Cre NULLS FIRST")});
    return;
  }
  // Both Table_Id and Doc_Id must match, because a payment and an allocation may have the same
  // number.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("p.Deb,p.Cre,SUM(p.SumPrv) SumPrv"), QStringLiteral("FROM BUHPROV p,") + kSum + QStringLiteral(" t"),
                         QStringLiteral("WHERE p.Table_Id=t.Table_Id AND p.Doc_Id=t.Doc_Id"), QStringLiteral("GROUP BY p.Deb,p.Cre"),
                         QStringLiteral("ORDER BY p.Deb NULLS FIRST,p.Cre NULLS FIRST")});
}

void TGridProvSum_::SetQueryActive(bool Active) {
  if (!Active) {
    TGridToolBar::SetQueryActive(false);
    return;
  }
  Variant master;
  GetMasterKey(master);
  const QString key = SqlIntLiteral(master.IsNull() || master.IsEmpty() ? 0 : master.ToInt());
  // The length is at least 1 because VARCHAR(0) is not accepted. The "C" collation compares
  // accounts by bytes, whatever the database's locale.
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(qMax(AccPathSize(), 1)) + QStringLiteral(") COLLATE \"C\" NULL");
  TAmbQuery work;
  work.SetDatabaseName(qSelect->DatabaseName());
  // Errors are swallowed here so that a failed drop cannot replace the exception being rethrown;
  // the next opening drops the table first anyway.
  auto drop = [&work] {
    try {
      work.Close();
      RunQueryLines(&work, false, {QStringLiteral("DROP TABLE IF EXISTS ") + kSum});
    } catch (...) {
    }
  };
  if (!RowsTable.isEmpty()) {
    // A pair's comment is that of one of its entries; equal pairs sum whatever their comments.
    try {
      // Entries of 100 and 50 on one account pair give one row of 150. RowsCommChars must not
      // exceed 70, the width of Comm.
      RunQueryLines(&work, false,
                    {QStringLiteral("DROP TABLE IF EXISTS ") + kSum + QLatin1Char(';'),
                     QStringLiteral("CREATE TEMP TABLE ") + kSum + QStringLiteral("(Deb ") + acc + QStringLiteral(", Cre ") + acc +
                         QStringLiteral(", SumPrv NUMERIC(19,4) NULL, Comm VARCHAR(70) NULL);"),
                     QStringLiteral("INSERT INTO ") + kSum + QStringLiteral("(deb,cre,sumprv,comm) SELECT deb,cre,SUM(") + RowsSumColumn +
                         QStringLiteral("),left(MIN(comm),") + QString::number(RowsCommChars) + QLatin1Char(')'),
                     QStringLiteral("FROM ") + RowsTable + QStringLiteral(" WHERE no<>0 GROUP BY deb,cre;")});
      TGridToolBar::SetQueryActive(true);
    } catch (...) {
      drop();
      throw;
    }
    drop();
    return;
  }
  try {
    // The order of the inserts matters. Payment 7 with allocations 21 and 22 gives pay/7,
    // listpay/21, listpay/22 and paytax/7. Were the paytax row present before the listpay step,
    // that step would join both rows numbered 7 and count each allocation twice.
    RunQueryLines(&work, false,
                  {QStringLiteral("DROP TABLE IF EXISTS ") + kSum + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + kSum + QStringLiteral("(Deb ") + acc + QStringLiteral(", Cre ") + acc +
                       QStringLiteral(", SumPrv NUMERIC(19,4) NULL, Doc_Id INT NULL, Table_Id VARCHAR(30) NULL);"),
                   QStringLiteral("INSERT INTO ") + kSum + QStringLiteral("(table_id,doc_id) VALUES('pay',") + key + QStringLiteral(");"),
                   QStringLiteral("INSERT INTO ") + kSum + QStringLiteral("(table_id,doc_id) SELECT 'listpay',l.keylsp"),
                   QStringLiteral("FROM ") + kSum + QStringLiteral(" p,listpay l WHERE p.doc_id=l.keypay;"),
                   QStringLiteral("INSERT INTO ") + kSum + QStringLiteral("(table_id,doc_id) VALUES('paytax',") + key + QStringLiteral(");")});
    TGridToolBar::SetQueryActive(true);
  } catch (...) {
    drop();
    throw;
  }
  drop();
}
