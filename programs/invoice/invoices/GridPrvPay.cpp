/*
 * Fills a temporary table with payments and their accounting entries and shows it as one grid.
 * PrepareQuery puts in the filtered payments as rows with no = 0, then adds the entries found for
 * them as rows with no = 1, each carrying the payment's key in keydoc. BuildQuery, the entry sum,
 * the totals window and Generate all read that table, whose name, FPay, is set in the constructor.
 * The destructor drops the table.
 */
#include "GridPrvPay.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BilRecords.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FltNumeric.h"
#include "FormPay.h"
#include "GridPayLsp.h"
#include "PayPosting.h"
#include "PostingGridRows.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QLineEdit>
#include <memory>

namespace {

// Numbers the windows within the process, so that two open at once fill separate tables:
// tmp_TablPay1 for the first, tmp_TablPay2 for the second.
int NextPayNumber() {
  static int n = 0;
  return ++n;
}

// Allocations of the listed payments. Every window uses the same name, which works because
// PrepareQuery drops and recreates the table on each fill.
const QString kLsp = QStringLiteral("tmp_TablLsp");

// Zero also stands for a workstation without this section. Any other value is treated below as
// outgoing, with the recipient as correspondent.
int Direction() {
  TBilCustomSection* s = BilSection();
  return s ? s->FlgDirBill : 0;
}

}  // namespace

bool EditPaymentByKey(int Mode, int& KeyPay, const QString& InvoicePlaces) {
  auto rec = std::make_unique<TPayRec>();
  if (!rec->ReadByKey(Variant(KeyPay))) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись"));
    return false;
  }
  // Declared after the record and so destroyed before it: the form gets only a raw pointer, and
  // the record must outlive it.
  TFormPay form;
  form.PlaceText = InvoicePlaces;
  form.SetModeAndRecord(Mode, rec.get());
  form.CheckModeOrAbort();
  return form.ShowModal() == mrOk;
}

TGridPrvPay::TGridPrvPay(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridPrvPay"));
  setWindowTitle(QStringLiteral("Проводки по оплатам"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("keydoc");
  AskFilter = true;
  SetStoreColumns(true);
  SetActions(MakeActionSet({actChange, actView, actFilter}));
  FPay = QStringLiteral("tmp_TablPay%1").arg(NextPayNumber());

  // The fields carry the prefix Pay. because their conditions go into the SELECT from pay Pay in
  // PrepareQuery, not into the query that reads the work table.
  TDBFlt* flt = EnsureDBFlt(this);
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Pay.DateReg"));
  AddPayCodeTypeFilter(flt, nullptr, QStringLiteral("Pay.CodeType"));
  AddBilPayerFilter(flt, QStringLiteral("Pay."));
  AddBilRecipientFilter(flt, QStringLiteral("Pay."));
  AddBilConsigneeFilter(flt, QStringLiteral("Pay."));
  AddBilShipperFilter(flt, QStringLiteral("Pay."));
  AddBilNumRegFilter(flt, QStringLiteral("Pay.NumReg"));
  AddBilNumDemFilter(flt, QStringLiteral("Pay.NumDem"));
  AddPayNumRecFilter(flt, QStringLiteral("Pay.NumRec"));
  AddBilCommFilter(flt, QStringLiteral("Pay.Comm"));
  auto* full = static_cast<TFltBilFullPay*>(CreateFltField(QStringLiteral("TFltBilFullPay"), flt, nullptr, QStringLiteral("BilFullPay"), QStringLiteral("Pay"),
                                                            QStringLiteral("Неоплаченные"), QStringLiteral("FltBilFullPay"), FltFieldCount(flt, nullptr)));
  (void)full;
  if (CurrentBudCode() != 0 && BilSection() && BilSection()->HasPaySrcFin()) {
    FltSrcFin = AddSrcFinFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Pay.SrcFin"));
    if (FltSrcFin) {
      FltSrcFin->setObjectName(QStringLiteral("FltSrcFinPay"));
      FltSrcFin->SetTitle(QStringLiteral("Ист.фин.платежа"));
    }
  }

  BtnProv = AddPostingButton(this, "BtnProv", QStringLiteral("Проводки"), QStringLiteral("Итого проводок"),
                             [this] { RunCommand([this] { ShowEntryTotals(); }); });
  NProvStart = AddPostingButton(this, "NProvStart", QStringLiteral("Генерация"), QStringLiteral("Запуск генерации проводок"),
                                [this] { RunCommand([this] { Generate(); }); });
  eSumPrv = AddPostingSumPanel(this);

  // Entries in navy, payments in black.
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    DrawPostingCell(G, Col, Row, P, R, State, EntryRowAt(Row));
  };
  CollectActions();
  resize(900, 420);
}

TGridPrvPay::~TGridPrvPay() { DropPostingWorkTable(FPay); }

bool TGridPrvPay::EntryRowAt(int Row) { return PostingRowInt(Grid, GetDataSet(), Row, "no") == 1; }

int TGridPrvPay::Execute() {
  TBilCustomSection* bil = BilSection();
  NProvStart->setVisible(bil && bil->AutoProvPay);
  return TGridTools::Execute();
}

// Joins the user's filter with the workstation's own limits. The filter is bracketed because AND
// binds tighter than OR: without brackets, a OR b with Pay.flgdir=1 would let through every
// payment matching a, whatever its direction.
void TGridPrvPay::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  QStringList parts;
  if (!Text.trimmed().isEmpty()) parts << QLatin1Char('(') + Text + QLatin1Char(')');
  TBilCustomSection* bil = BilSection();
  if (const QString places = PlaceListCondition(QStringLiteral("Pay.Place"), bil ? bil->FltPlacePay : QString()); !places.isEmpty()) parts << places;
  parts << QStringLiteral("Pay.flgdir=") + SqlIntLiteral(Direction());
  if (CurrentBudCode() != 0) parts << QStringLiteral("Pay.BudCode=") + SqlIntLiteral(CurrentBudCode());
  Text = parts.join(QStringLiteral(" AND "));
}

void TGridPrvPay::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата;datereg;10") << QStringLiteral("Номер;numreg;10") << QStringLiteral("Корреспондент;Comm;40") << QStringLiteral("Остаток;SumRest;12")
       << QStringLiteral("Сумма;sumprc;12") << QStringLiteral("Оплачено;sumpay;12") << QStringLiteral("Отказ;sumstr;12");
}

void TGridPrvPay::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString format;
  GetMoneyFormat(format);
  for (const char* name : {"SumRest", "sumprc", "sumpay", "sumstr"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(format);
  // An entry row reads its accounts with their codes, then the comment.
  if (TField* comm = DataSet->FindField(QStringLiteral("Comm")))
    comm->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      // The text is composed from the other columns of the current row, so the account columns
      // must stay in the SELECT of BuildQuery. Payment rows show the correspondent alone.
      const auto t = [DataSet](const char* N) { return DataSet->FieldByName(QLatin1String(N))->AsString().trimmed(); };
      if (DataSet->FieldByName(QStringLiteral("no"))->AsInteger() != 1) {
        Text = F.AsString().trimmed();
        return;
      }
      Text = FullAccountText(t("DebCBC"), t("Deb"), t("DebCOSGU")) + QStringLiteral(" - ") + FullAccountText(t("CreCBC"), t("Cre"), t("CreCOSGU")) +
             QStringLiteral(" - ") + F.AsString().trimmed();
    };
}

// Rebuilds the work table in an order that matters: payments go in first, allocations are taken
// from those rows, and entries are found through both. Lookups in the work table keep to no = 0,
// so entries already added do not pull in more.
void TGridPrvPay::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // PostgreSQL rejects VARCHAR(0), hence the minimum length of 1. The C collation sorts accounts
  // by byte value, whatever the database locale.
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(qMax(AccPathSize(), 1)) + QStringLiteral(") COLLATE \"C\" NULL");
  const bool rec = Direction() != 0;
  const QString spr = rec ? QStringLiteral("Pay.SprRec") : QStringLiteral("Pay.SprPay");
  const QString code = rec ? QStringLiteral("Pay.CodeRec") : QStringLiteral("Pay.CodePay");
  QString where;
  GetWhere(where);
  // Shared head of each entry insert. What follows must name the posting p and supply keydoc and
  // datedoc through t, be it the payments or the allocations. The comment is cut to 70 characters
  // to fit the Comm column.
  const QString entry = QStringLiteral("INSERT INTO ") + FPay +
                        QStringLiteral("(no,keydoc,datedoc,datereg,numreg,table_id,doc_id,Comm,sumprc,Deb,Cre,DebCBC,DebCOSGU,CreCBC,CreCOSGU,Place)"
                                       " SELECT 1,t.keydoc,t.datedoc,p.datereg,'*',p.table_id,p.doc_id,left(p.comm,70),p.sumprv,p.Deb,p.Cre,"
                                       "p.DebCBC,p.DebCOSGU,p.CreCBC,p.CreCOSGU,p.place");
  FillPostingWorkTable(q.get(), {kLsp}, [&] {
    // The payment table is created once per window and emptied on later fills, so reading again
    // does not pile up rows.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + FPay +
                       QStringLiteral(" (no SMALLINT NULL,keydoc INT NULL,KeyGroup INT NULL,datedoc TIMESTAMP(0) NULL,table_id VARCHAR(10) NULL,doc_id INT NULL,"
                                      "datereg TIMESTAMP(0) NULL,numreg VARCHAR(10) NULL,korrspr SMALLINT NULL,korrcode INT NULL,Comm VARCHAR(70) NULL,Deb ") +
                       acc + QStringLiteral(",Cre ") + acc +
                       QStringLiteral(",DebCBC VARCHAR(25) NULL,CreCBC VARCHAR(25) NULL,DebCOSGU VARCHAR(3) NULL,CreCOSGU VARCHAR(3) NULL,SumRest NUMERIC(19,4) NULL,"
                                      "sumprc NUMERIC(19,4) NULL,sumpay NUMERIC(19,4) NULL,sumstr NUMERIC(19,4) NULL,Place VARCHAR(8) NULL);"),
                   QStringLiteral("TRUNCATE TABLE ") + FPay + QLatin1Char(';'), QStringLiteral("DROP TABLE IF EXISTS ") + kLsp + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + kLsp + QStringLiteral(" (keydoc INT NULL,datedoc TIMESTAMP(0) NULL,table_id VARCHAR(10) NULL,doc_id INT NULL);")});
    // The rest is the sum less refusals and payments: 1000 - 100 - 650 leaves 250. Without
    // COALESCE a single null would make the whole rest null.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("INSERT INTO ") + FPay +
                       QStringLiteral("(no,keydoc,KeyGroup,datedoc,table_id,doc_id,datereg,numreg,korrspr,korrcode,SumRest,sumprc,sumpay,sumstr,Place,Comm)"),
                   QStringLiteral("SELECT 0,Pay.keypay,Pay.KeyGroup,Pay.datereg,'pay',Pay.keypay,Pay.datereg,Pay.numreg,") + spr + QLatin1Char(',') + code + QLatin1Char(','),
                   QStringLiteral("COALESCE(Pay.sumprc,0)-COALESCE(Pay.sumstr,0)-COALESCE(Pay.sumpay,0),Pay.sumprc,Pay.sumpay,Pay.sumstr,Pay.place,left(Kor.Name,70)"),
                   QStringLiteral("FROM pay Pay"), SqlLeftJoinAllRef(QStringLiteral("Kor"), spr, code),
                   where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where});
    // Allocations are posted under 'listpay' and their own key. If payment 12 has allocation 501,
    // a posting with doc_id 501 is found through tmp_TablLsp and gets keydoc 12, which places it
    // beneath the payment.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("INSERT INTO ") + kLsp + QStringLiteral("(keydoc,datedoc,table_id,doc_id) SELECT t.keydoc,t.datedoc,'listpay',b.keylsp"),
                   QStringLiteral("FROM listpay b,") + FPay + QStringLiteral(" t WHERE b.keypay=t.keydoc AND t.no=0;"),
                   entry, QStringLiteral("FROM BUHPROV p,") + FPay + QStringLiteral(" t WHERE t.no=0 AND p.table_id=t.table_id AND p.doc_id=t.keydoc;"), entry,
                   QStringLiteral("FROM BUHPROV p,") + kLsp + QStringLiteral(" t WHERE p.table_id=t.table_id AND p.doc_id=t.doc_id;")});
    // The group document's entries under each of its payments.
    for (const auto& [table, id] : {std::pair{"BANKDORDER", "border"}, std::pair{"KASSORDER", "korder"}, std::pair{"RSPDOC", "rspdoc"}})
      if (TableExists(QLatin1String(table), q->DatabaseName()))
        RunQueryLines(q.get(), false,
                      {entry, QStringLiteral("FROM ") + FPay + QStringLiteral(" t JOIN ") + QLatin1String(table) +
                                  QStringLiteral(" Src ON Src.KeyPay=t.KeyGroup AND t.KeyGroup<>0 JOIN BUHPROV p ON Src.Code=p.HDoc_Id AND p.HTable_Id=") +
                                  SqlStrLiteral(QLatin1String(id)),
                       QStringLiteral("WHERE t.no=0")});
    // Adds up the entry rows as listed, so a group document's entry of 300 standing under two
    // payments counts as 600. Payment rows stay out, as their sumprc is the payment's amount.
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT SUM(sumprc) FROM ") + FPay + QStringLiteral(" WHERE no=1")});
    ShowPostingSum(eSumPrv, q.get());
    q->Close();
  });
  PrepareAndOpenQuery();
}

// Replaces the SQL set up by the base class. Entries share datedoc and keydoc with their payment,
// and no puts 0 before 1, so each payment is followed by its entries even when they were posted on
// another date.
void TGridPrvPay::BuildQuery() {
  TGridTools::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + FPay,
                         QStringLiteral("ORDER BY datedoc NULLS FIRST,keydoc,no,Deb NULLS FIRST,Cre NULLS FIRST,DebCBC NULLS FIRST,DebCOSGU NULLS FIRST,"
                                        "CreCBC NULLS FIRST,CreCOSGU NULLS FIRST")});
}

void TGridPrvPay::AfterReopen() {
  TGridTools::AfterReopen();
  QString t = Direction() != 0 ? QStringLiteral("Проводки по исходящим платежам ") : QStringLiteral("Проводки по входящим платежам ");
  if (FltDateReg && FltDateReg->GetIsOn()) t += FltDateReg->GetSqlCaption();
  if (CurrentBudCode() != 0) t += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
  if (FltSrcFin && FltSrcFin->GetIsOn()) t += QLatin1Char(' ') + FltSrcFin->GetSqlCaption();
  setWindowTitle(t);
}

// An entry row carries its payment's key, so either kind of row opens the payment. The list is
// read again only after OK.
bool TGridPrvPay::ExecuteAction(int Action) {
  if (Action != actChange && Action != actView) return TGridTools::ExecuteAction(Action);
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || !HasRecords()) return false;
  int key = ds->FieldByName(QStringLiteral("keydoc"))->AsInteger();
  TBilCustomSection* bil = BilSection();
  if (EditPaymentByKey(Action, key, bil ? bil->FltPlaceBill : QString())) Reopen();
  return false;
}

void TGridPrvPay::ShowEntryTotals() {
  TGridProvSum_ totals(this);
  totals.qSelect->SetDatabaseName(BuhDatabaseName());
  totals.SetRowsTable(FPay, QStringLiteral("sumprc"), 40);
  // The totals window is a local object, so it runs modally and is closed before the object goes
  // away.
  totals.NonModal = false;
  totals.Execute();
}

// Works on the payments last read into the table, not on a fresh run of the filter. Those deleted
// since then drop out, because the rows come from pay itself.
void TGridPrvPay::Generate() {
  TBilCustomSection* bil = BilSection();
  if (!bil || !bil->AutoProvPay) return;
  TDataSet* ds = GetDataSet();
  // Remembered so that the cursor can return to the same payment after the rebuild; null for an
  // empty list.
  const Variant here = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("keydoc"))->AsVariant() : Variant::Null();
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // All the listed payments or none.
  GeneratePayProvEntries(q.get(), {QStringLiteral("INSERT INTO tmp_PayProv (BudCode,no,keypay,dirpay,typepay,numpay,datepay)"),
                                   QStringLiteral("SELECT Pay.BudCode,0,Pay.keypay,Pay.flgdir,Pay.codetype,Pay.numreg,Pay.datereg FROM pay Pay"),
                                   QStringLiteral("WHERE Pay.keypay IN (SELECT DISTINCT keydoc FROM ") + FPay + QStringLiteral(" WHERE no=0)")});
  Reopen();
  if (TDataSet* now = GetDataSet(); now && now->Active() && !here.IsNull()) now->Locate(QStringLiteral("keydoc"), here, 0);
}
