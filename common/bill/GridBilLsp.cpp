/*
 * Lists the payments allocated to one bill and shows a single allocation in a form. The list reads
 * a temporary table that SetQueryActive builds, opens and drops again, so the text set by
 * BuildQuery can run only inside that call. The bill comes in as MasterRecord and must be there
 * before the query opens, because its key selects the rows. Adding does not use the form:
 * ExecuteAction saves the bill, opens the window of unallocated payments and then calls
 * DoDataChanged, which rereads the bill unless the list is embedded.
 */
#include "GridBilLsp.h"

#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilRecords.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FieldControls.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridBilRst.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

// Temporary tables belong to one database session, so the fixed name does not clash between users.
// Lists on the same connection share it, which is why the script drops the table before creating
// it.
const QString kTemp = QStringLiteral("tmp_Lsp");

// The presence of the field in the bill record switches the tax part of the list on.
// SetQueryActive and GetColumns both ask here and must agree.
bool BillHasTaxPay() {
  TBilRec rec;
  return rec.FindField(QStringLiteral("TaxPayRate"));
}

// The entries are pieces of one script and a statement may span several of them, so a statement
// followed by another has to end with its own semicolon.
void RunLines(const QStringList& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false, Sql);
}

}  // namespace

TGridBilLsp::TGridBilLsp(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridBilLsp"));
  setWindowTitle(QStringLiteral("Оплата требования"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("listpay");
  KeyFields = QStringLiteral("keylsp");
  SetMasterField(QStringLiteral("keybill"));
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormLsp>();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
  SetRights(MakeActionSet({actAdd, actChange, actDelete, actView}));
  BtnAdd->setText(QStringLiteral("Добавить оплату"));
  BtnDelete->setText(QStringLiteral("Удалить оплату"));
  // "Удалить" right after "Добавить", "Копия" right after "Просмотр".
  ButtonBar->removeAction(BtnDelete);
  // Taken after the removal, so the positions no longer count BtnDelete. Given nullptr,
  // insertAction appends, which covers BtnAdd being the last item.
  const QList<QAction*> items = ButtonBar->actions();
  const int add = int(items.indexOf(BtnAdd));
  ButtonBar->insertAction(add + 1 < items.size() ? items[add + 1] : nullptr, BtnDelete);
  ButtonBar->removeAction(BtnCopy);
  // Read again because the insertion above shifted the positions.
  const QList<QAction*> after = ButtonBar->actions();
  const int view = int(after.indexOf(BtnView));
  ButtonBar->insertAction(view + 1 < after.size() ? after[view + 1] : nullptr, BtnCopy);
  ToolbarDock = 4;
  CollectActions();
  SetButtonsDisplayMode(2, true);
  resize(760, 260);
}

TFldsRec* TGridBilLsp::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TLspRec(qSelect->DatabaseName());
}

// Gives 0 without a bill or without the field, so the list then asks for keybill=0.
int TGridBilLsp::BillInt(const char* Field) const {
  const TFldRec* f = MasterRecord ? MasterRecord->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

// Without a record supplied from outside the list makes its own, before the base sees the bill;
// FRec keeps it for the life of the list.
void TGridBilLsp::SetMasterRecord(TFldsRec* Rec) {
  if (!DataRec) {
    FRec.reset(CreateRecord());
    SetRecord(FRec.get());
  }
  TGridTools::SetMasterRecord(Rec);
}

// Replaces the base's text. Undated allocations come first, and keylsp keeps the order stable
// within one date.
void TGridBilLsp::BuildQuery() {
  TGridTools::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kTemp + QStringLiteral(" ORDER BY datepay NULLS FIRST,keylsp")});
}

// Opening has three steps: fill the table, let the base open the query, drop the table. The drop
// follows at once, so the dataset must already hold its rows when the base call returns. Closing
// needs no table.
void TGridBilLsp::SetQueryActive(bool Active) {
  if (!Active) {
    TGridTools::SetQueryActive(false);
    return;
  }
  // Tax is the payment's tax in proportion to the allocated part: 300 out of a payment of 1200
  // with tax 200 gives 50. SumTax stands last both in the insert's columns and in the select, so
  // the two stay aligned with or without it.
  const bool tax = BillHasTaxPay();
  QStringList sql;
  // sumrest is what the payment had left before the allocation's date, counting its allocations to
  // other bills too. For a payment of 1000 with 300 allocated on the 1st and 200 on the 5th, the
  // rows show 1000 and 700; allocations of the same date do not reduce each other. The condition
  // on pay.sumprc also drops allocations whose payment is not found, in spite of the outer join.
  sql << QStringLiteral("DROP TABLE IF EXISTS ") + kTemp + QLatin1Char(';')
      << QStringLiteral("CREATE TEMP TABLE ") + kTemp +
             QStringLiteral("(keylsp INT NULL, keypay INT NULL, datepay TIMESTAMP(0) NULL, sumpay NUMERIC(19,4) NULL, SumTax NUMERIC(19,4) NULL,"
                            " daterec TIMESTAMP(0) NULL, numrec VARCHAR(30) NULL, sumprc NUMERIC(19,4) NULL, sumrest NUMERIC(19,4) NULL,"
                            " numreg VARCHAR(30) NULL, datereg TIMESTAMP(0) NULL, Period VARCHAR(8) NULL);")
      << QStringLiteral("INSERT INTO ") + kTemp + QStringLiteral("(keylsp,keypay,datepay,sumpay,daterec,numrec,sumprc,numreg,datereg") +
             (tax ? QStringLiteral(",SumTax)") : QStringLiteral(")"))
      << QStringLiteral("SELECT lsp.keylsp,lsp.keypay,lsp.datepay,lsp.sumpay,Pay.daterec,Pay.numrec,Pay.sumprc,Pay.numreg,Pay.datereg") +
             (tax ? QStringLiteral(",round(lsp.sumpay*(COALESCE(pay.TaxPaySum,0)/NULLIF(pay.sumprc,0)),4)") : QString())
      << QStringLiteral("FROM listpay lsp LEFT OUTER JOIN pay pay ON pay.keypay=lsp.keypay")
      << QStringLiteral("WHERE lsp.keybill=") + SqlIntLiteral(BillInt("keybill")) + QStringLiteral(" AND COALESCE(pay.sumprc,0)<>0;")
      << QStringLiteral("UPDATE ") + kTemp + QStringLiteral(" t SET sumrest=COALESCE(t.sumprc,0)-COALESCE(") +
             QStringLiteral("(SELECT SUM(p.sumpay) FROM listpay p WHERE p.datepay<t.datepay AND p.keypay=t.keypay),0);");
  RunLines(sql);
  // A failed opening must not leave the table in the session; the error still goes on to the
  // caller.
  try {
    TGridTools::SetQueryActive(true);
  } catch (...) {
    RunLines({QStringLiteral("DROP TABLE IF EXISTS ") + kTemp});
    throw;
  }
  RunLines({QStringLiteral("DROP TABLE IF EXISTS ") + kTemp});
}

void TGridBilLsp::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Разнесено;datepay;10") << QStringLiteral("Сумма;sumpay;14");
  if (BillHasTaxPay()) List << QStringLiteral("Налог;SumTax;10");
  // The comment column has no field in the query: it is left out.
  List << QStringLiteral("Оплачено;daterec;10") << QStringLiteral("По;numrec;10") << QStringLiteral("Всего;sumprc;14")
       << QStringLiteral("Регистр;numreg;10") << QStringLiteral("Дата;datereg;10") << QStringLiteral("Остаток;SumRest;14");
}

// An empty list allows adding even when the bill has nothing open. Otherwise the open sum must
// differ from zero: 1000 with SumPay 600 and SumStr 400 leaves 0 and refuses, while a negative
// remainder passes.
bool TGridBilLsp::CanAddPayment() {
  if (!MasterRecord) return false;
  const TFldRec* place = MasterRecord->FindField(QStringLiteral("Place"));
  if (place && place->GetAsString().trimmed() == QStringLiteral("АВАНС")) return false;
  auto money = [this](const char* F) {
    const TFldRec* f = MasterRecord->FindField(QLatin1String(F));
    return f ? f->GetAsCurrency() : Currency();
  };
  return !HasRecords() || !(money("SumPrc") - money("SumPay") - money("SumStr")).IsZero();
}

// Only narrows the base's answer: a button disabled there stays disabled.
void TGridBilLsp::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (Control == BtnAdd && Enabled) Enabled = CanAddPayment();
}

// The bill is saved before the window opens because the new allocations refer to its key. For
// adding, true means that at least one allocation was written.
bool TGridBilLsp::ExecuteAction(int Action) {
  if (Action != actAdd) return TGridTools::ExecuteAction(Action);
  if (!CanAddPayment() || !SaveMaster()) return false;
  // The window compares this date with the date of a payment's advance invoice, so an undated bill
  // stops here.
  const TFldRec* date = MasterRecord->FindField(QStringLiteral("DateReg"));
  if (!date || date->GetAsDateTime().IsZero()) {
    ShowMessage(QStringLiteral("Не определено поле даты основной даты"));
    return false;
  }
  if (!ShowBillRestWindow(MasterRecord, PlaceText)) return false;
  DoDataChanged();
  return true;
}

// Reads the bill again before the base handles the change, so CanAddPayment works with the stored
// sums and not with those from before it.
void TGridBilLsp::DoDataChanged() {
  if (!Embedded)
    if (auto* bill = dynamic_cast<TTableRec*>(MasterRecord))
      if (const TFldRec* key = bill->FindField(QStringLiteral("keybill"))) bill->ReadByKey(key->Value());
  TGridTools::DoDataChanged();
}

// ---- one allocation ----

namespace {

// Builds the panel of one document. Prefix starts the object name of every control, which keeps
// equal fields of the two panels apart: PBillNumReg and PPayNumReg. Bill selects the fields of the
// second row and the type reference; the other fields are common to both documents.
QGroupBox* DocPanel(QWidget* Parent, const QString& Title, const char* Prefix, bool Bill) {
  auto* box = new QGroupBox(Title, Parent);
  box->setObjectName(QLatin1String(Prefix));
  auto* g = new QGridLayout(box);
  const QString p = QLatin1String(Prefix);
  auto edit = [&](const char* Name, const char* Field, int Width) {
    auto* e = new TFldEdit(box);
    e->setObjectName(p + QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setReadOnly(true);
    if (Width) e->setFixedWidth(Width);
    return e;
  };
  auto date = [&](const char* Name, const char* Field) {
    auto* e = new TDateEdit(box);
    e->setObjectName(p + QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setReadOnly(true);
    e->setFixedWidth(100);
    return e;
  };
  auto pair = [&](int Row, const QString& Caption, QWidget* A, QWidget* B) {
    g->addWidget(new QLabel(Caption, box), Row, 0);
    g->addWidget(A, Row, 1);
    if (B) g->addWidget(B, Row, 2);
  };
  pair(0, QStringLiteral("Регистрационный №"), edit("NumReg", "NumReg", 100), date("DateReg", "DateReg"));
  if (Bill) pair(1, QStringLiteral("№ счета"), edit("NumTrb", "NumTrb", 100), date("DateTrb", "datetrb"));
  else pair(1, QStringLiteral("№ оплаты"), edit("NumRec", "NumRec", 100), date("DateRec", "DateRec"));
  pair(2, QStringLiteral("№ договора"), edit("NumDem", "NumDem", 100), date("DateDem", "DateDem"));
  pair(3, QStringLiteral("Общая сумма"), edit("SumPrc", "SumPrc", 100), nullptr);
  // Unlike the edits above, lookups get no read-only flag; ApplyModeToControls is what disables
  // them.
  auto ref = [&](const char* Name, const char* Field, int SysNo) {
    auto* e = new TAmbFldRefLookup(box);
    e->setObjectName(p + QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->SetSysNo(SysNo);
    return e;
  };
  pair(4, QStringLiteral("Место"), ref("Place", "Place", 9), nullptr);
  pair(5, QStringLiteral("Тип"), ref("CodeType", "CodeType", Bill ? 101 : 102), nullptr);
  int row = 6;
  // One row for each party: the first control shows the reference field, the second the code, tied
  // to it by SetFieldNameRef. Afterwards row is the first free row and takes the stretch.
  for (const auto& [caption, refField, codeField] :
       {std::tuple{"Плательщик", "SprPay", "CodePay"}, std::tuple{"Получатель", "SprRec", "CodeRec"}}) {
    auto* r = new TAmbFldCorRef(box);
    r->setObjectName(p + QLatin1String(refField));
    r->SetRefNumbers({1, 2});
    r->SetFieldName(QLatin1String(refField));
    auto* c = new TAmbFldRefLookup(box);
    c->setObjectName(p + QLatin1String(codeField));
    c->SetFieldName(QLatin1String(codeField));
    c->SetFieldNameRef(QLatin1String(refField));
    pair(row++, QString::fromUtf8(caption), r, c);
  }
  g->setRowStretch(row, 1);
  return box;
}

}  // namespace

TFormLsp::TFormLsp(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormLsp"));
  DesignCaption = QStringLiteral("Запись разнесения оплаты");
  setWindowTitle(DesignCaption);
  auto* top = new QWidget(this);
  auto* h = new QHBoxLayout(top);
  h->addWidget(new QLabel(QStringLiteral("Разнесено"), top));
  auto* date = new TDateEdit(top);
  date->setObjectName(QStringLiteral("EDatePay"));
  date->SetFieldName(QStringLiteral("datepay"));
  date->setFixedWidth(100);
  h->addWidget(date);
  h->addWidget(new QLabel(QStringLiteral("Сумма"), top));
  auto* sum = new TFldEdit(top);
  sum->setObjectName(QStringLiteral("ESumPay"));
  sum->SetFieldName(QStringLiteral("SumPay"));
  sum->setFixedWidth(120);
  h->addWidget(sum);
  h->addStretch(1);
  AddControl(top, 0);
  auto* docs = new QWidget(this);
  auto* d = new QHBoxLayout(docs);
  PBill = DocPanel(docs, QStringLiteral("Счет"), "PBill", true);
  PPay = DocPanel(docs, QStringLiteral("Платеж"), "PPay", false);
  d->addWidget(PBill, 1);
  d->addWidget(PPay, 1);
  AddControl(docs, 1);
  resize(820, 380);
}

// Defined here because unique_ptr needs the complete record types to delete FBill and FPay, and
// the header only declares them.
TFormLsp::~TFormLsp() = default;

// Keeps the panels out of the base's binding: their field names, such as NumReg and SumPrc, mean
// the bill or the payment and not the allocation.
void TFormLsp::AcceptFieldControl(QWidget* Control, bool& Accept) {
  if (PBill->isAncestorOf(Control) || PPay->isAncestorOf(Control)) Accept = false;
}

// The base binds the date and sum to the allocation; then its two keys fetch the documents, and
// each panel is bound to its own record. The records are members because the controls stay bound
// to them after this call.
void TFormLsp::BindControls() {
  TChildFormAvto::BindControls();
  TFldsRec* rec = GetRecord();
  auto key = [rec](const char* F) {
    const TFldRec* f = rec ? rec->FindField(QLatin1String(F)) : nullptr;
    return f ? f->GetAsInteger() : 0;
  };
  FBill = std::make_unique<TBilRec>();
  FPay = std::make_unique<TPayRec>();
  // A missing key is read as 0. A document that cannot be read is cleared, so its panel shows
  // empty fields.
  if (!FBill->ReadByKey(Variant(key("keybill")))) FBill->ClearValues();
  if (!FPay->ReadByKey(Variant(key("keypay")))) FPay->ClearValues();
  BindControlsToRecord(PBill, FBill.get(), nullptr);
  BindControlsToRecord(PPay, FPay.get(), nullptr);
}

// The disabling comes after the base call, which sets the controls by the form's mode and could
// enable them again.
void TFormLsp::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // The documents are shown, never edited here.
  for (QGroupBox* box : {PBill, PPay})
    for (QWidget* w : box->findChildren<QWidget*>()) w->setEnabled(false);
}
