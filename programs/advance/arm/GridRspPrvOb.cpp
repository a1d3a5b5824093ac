/*
 * Lists the accounting entries of the filtered advance documents, then their sums per account pair
 * and a grand total, all from one temporary table whose column no marks the block: 0 documents, 1
 * entries, 2 pairs, 3 total. PrepareQuery drives a reopen: it drops a leftover table, lets
 * BuildTable fill a new one, opens the grid's query over it and drops it again. Conditions travel
 * by two ways: GetWhere gathers those on documents, while BuildTable itself applies the debit,
 * credit and entry text filters when it joins BUHPROV. Later blocks are computed from earlier
 * ones, so the order of the statements matters.
 */
#include "GridRspPrvOb.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhGetText.h"
#include "BuhSection.h"
#include "CashFilters.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Employee.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "RspSettings.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace {

const QString kTmp = QStringLiteral("#Tmp");
const QString kCaption = QStringLiteral("Оборотная ведомость");

QString T() { return TempTableName(kTmp); }

// The query is closed first because BuildTable sends its whole chain of statements through one
// object. The false passed on stands for statements that return no rows.
void Exec(TAmbQuery* Q, const QStringList& Lines) {
  Q->Close();
  RunQueryLines(Q, false, Lines);
}

}  // namespace

TGridRspPrvOb_::TGridRspPrvOb_(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridRspPrvOb_"));
  DesignCaption = kCaption;
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter, actSort}));
  SetRights(MakeActionSet({actView, actFilter, actSort}));
  DefaultOrder = QStringLiteral("datereg,numdoc");

  TDBFlt* flt = EnsureDBFlt(this);
  // Counted anew at each call, so a filter created with it lands behind those already added.
  const auto atEnd = [flt] { return FltFieldCount(flt, nullptr); };
  FltDateReg = CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("d.DateReg"), QString(), QStringLiteral("Период"),
                              QStringLiteral("FltDateReg"), atEnd());
  // Documents carry a time of day: the period's last day counts whole.
  if (auto* d = qobject_cast<TCustomFltDate*>(FltDateReg)) d->WithTime = true;
  // The period starts switched on, while type, direction and person start off, so the first list
  // is bounded by dates.
  FltDateReg->SetIsOn(true);
  SetMainDateFilter(FltDateReg);
  AddRspCodeTypeFilter(flt, QStringLiteral("d.CodeType"))->SetIsOn(false);
  AddRspFlgDirFilter(flt, QStringLiteral("d.FlgDir"))->SetIsOn(false);
  AddRspEmpFilter(flt, QStringLiteral("d.CodeEmp"))->SetIsOn(false);
  FltDeb = AddAccountFilter(flt, nullptr, atEnd(), QStringLiteral("FltDeb"), QStringLiteral("Дебет"), QString(), QStringLiteral("p.Deb"), false);
  FltCre = AddAccountFilter(flt, nullptr, atEnd(), QStringLiteral("FltCre"), QStringLiteral("Кредит"), QString(), QStringLiteral("p.Cre"), false);
  FltPrvComm = AddPrvCommFilter(flt, QStringLiteral("p.Comm"));
  FltCou = AddCouFilter(flt, QStringLiteral("d.Reg"));
  // The entry filters choose entries, the centre goes through the centre rules.
  for (TFltField* f : {FltDeb, FltCre, FltPrvComm, FltCou})
    if (f) f->ToSQL = false;
  resize(1000, 500);
}

TGridRspPrvOb_::~TGridRspPrvOb_() = default;

QStringList TGridRspPrvOb_::WorkTables() { return {kTmp}; }

// The conditions added here name alias d, which in BuildTable's first INSERT is RSPDOC, so the
// text fits that statement alone. A current budget code of 0 means no restriction by budget.
void TGridRspPrvOb_::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  if (const QString place = RspSettings().PlaceCondition(QStringLiteral("d.Place")); !place.isEmpty()) AppendAndCond(Text, place);
  if (CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("d.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  QString cou;
  CouCondition(QString(), OwnCouNo(), FltCou, cou, QStringLiteral("d.Reg"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
}

// A sort text of "datereg,numdoc" becomes "No,datereg,numdoc"; a blank one leaves "No".
void TGridRspPrvOb_::GetOrderBy(QString& Text) {
  TGridTools::GetOrderBy(Text);
  // Entries, pairs and the total keep their blocks whatever the user sorts by.
  Text = Text.trimmed().isEmpty() ? QStringLiteral("No") : QStringLiteral("No,") + Text;
}

// Expects that the table does not exist yet. Documents go in as no=0 and get their names, entries
// copy those rows as no=1, and the documents are deleted before the pairs are summed.
void TGridRspPrvOb_::BuildTable(TAmbQuery* Q) {
  const QString t = T();
  const QString path = QStringLiteral("VARCHAR(") + QString::number(AccPathSize()) + QLatin1Char(')');
  TEmpRefClass* emp = EmployeeRef();
  const QString name = emp ? emp->QualifiedName(QStringLiteral("e")) : QStringLiteral("e.family");
  QString where;
  GetWhere(where);
  // The entry conditions stay out of the document WHERE and are joined to the entries below. Each
  // is bracketed so that an OR inside one cannot swallow its neighbours.
  QStringList prv;
  for (TFltField* f : {FltDeb, FltCre, FltPrvComm})
    if (const QString c = f->GetIsOn() ? f->GetSql() : QString(); !c.isEmpty()) prv << QLatin1Char('(') + c + QLatin1Char(')');
  Exec(Q, {QStringLiteral("CREATE TEMP TABLE ") + t +
           QStringLiteral(" (no SMALLINT NULL, datereg TIMESTAMP(0) NULL, numdoc INT NULL, codekorr INT NULL, shifrkorr VARCHAR(10) NULL,"
                          " namekorr VARCHAR(70) NULL, codetype INT NULL, nametype VARCHAR(70) NULL, deb ") +
           path + QStringLiteral(" NULL, cre ") + path +
           QStringLiteral(" NULL, sumprv NUMERIC(19,4) NULL, comm VARCHAR(140) NULL, table_id VARCHAR(30) NULL, doc_id INT NULL,"
                          " prvcomm VARCHAR(140) NULL)")});
  // An own document names its entries by its own key, which its CodeDoc holds only after a
  // later save.
  Exec(Q, {QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (no,codekorr,codetype,datereg,numdoc,table_id,doc_id,comm)"),
           QStringLiteral("SELECT 0,d.CodeEmp,COALESCE(d.CodeType,0),d.DateReg,d.NumDoc,lower(d.Table_Id),"
                          "CASE WHEN lower(d.Table_Id)='rspdoc' THEN d.Code ELSE d.CodeDoc END,d.Comm"),
           QStringLiteral("FROM RSPDOC d"), where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where});
  // The names must be in place before the next INSERT, which copies them from the document row to
  // its entries. left() cuts to the column widths, since a longer value would make the statement
  // fail.
  Exec(Q, {QStringLiteral("UPDATE ") + t + QStringLiteral(" d SET shifrkorr=left(e.tabnum,10),namekorr=left(") + name +
               QStringLiteral(",70) FROM Employee e WHERE d.codekorr=e.keyemp;"),
           QStringLiteral("UPDATE ") + t + QStringLiteral(" d SET nametype=left(e.name,70) FROM Reference e WHERE d.codetype=e.code")});
  // The inner join gives one line per entry and drops a document that has none. The table name was
  // put in lower case on the document side, so the match counts on HTable_Id being lower case as
  // well.
  Exec(Q, {QStringLiteral("INSERT INTO ") + t +
               QStringLiteral(" (no,codekorr,codetype,datereg,numdoc,deb,cre,sumprv,table_id,doc_id,comm,shifrkorr,namekorr,nametype,prvcomm)"),
           QStringLiteral("SELECT 1,d.codekorr,d.codetype,d.datereg,d.numdoc,p.Deb,p.Cre,p.SumPrv,d.table_id,d.doc_id,d.comm,d.shifrkorr,"
                          "d.namekorr,d.nametype,left(p.Comm,140)"),
           QStringLiteral("FROM ") + t + QStringLiteral(" d JOIN BUHPROV p ON d.table_id=p.HTable_Id AND d.doc_id=p.HDoc_Id"),
           QStringLiteral("WHERE d.no=0") + (prv.isEmpty() ? QString() : QStringLiteral(" AND ") + prv.join(QStringLiteral(" AND ")))});
  // The document rows go first: they have no accounts, and the unfiltered GROUP BY would turn them
  // into a pair line of their own. Two entries of 100 and 50 with equal accounts give one pair
  // line of 150.
  Exec(Q, {QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE no=0;"),
           QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (no,deb,cre,sumprv) SELECT 2,deb,cre,SUM(sumprv) FROM ") + t +
               QStringLiteral(" GROUP BY deb,cre")});
  // A pair line names its other account when one filter side is the base account.
  const QString base = BuhState().CurBaseAcc.trimmed();
  // The result is used as a column name of the work table. When it is empty, the pair lines get
  // the plain label instead of an account name.
  const QString side = BaseAccountSide(base, FltDeb, FltCre);
  if (!side.isEmpty())
    Exec(Q, {QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET namekorr=left(p.name,70) FROM buhplan p WHERE t.no=2 AND p.plan_id=") +
             SqlStrLiteral(CurrentPlanId()) + QStringLiteral(" AND p.path=t.") + side});
  else Exec(Q, {QStringLiteral("UPDATE ") + t + QStringLiteral(" SET namekorr='ВСЕГО' WHERE no=2")});
  // Sums the pair lines alone; with the entry lines included, the 150 above would show as 300. The
  // aggregate has no GROUP BY, so the total line appears even when there are no entries, with an
  // empty sum.
  Exec(Q, {QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (no,namekorr,sumprv) SELECT 3,'ИТОГО',SUM(sumprv) FROM ") + t +
           QStringLiteral(" WHERE no=2")});
}

// Building runs on a query of its own, bound to the same database as qSelect, which is left to
// hold the result. On failure the table is dropped before the exception goes on, so the next
// reopen can create it again.
void TGridRspPrvOb_::PrepareQuery() {
  TAmbQuery work;
  work.SetDatabaseName(qSelect->DatabaseName());
  DropTableQuiet(&work, kTmp);
  try {
    BuildTable(&work);
    PrepareAndOpenQuery();
  } catch (...) {
    DropTableQuiet(&work, kTmp);
    throw;
  }
  // The open cursor keeps the rows without the table.
  DropTableQuiet(&work, kTmp);
}

void TGridRspPrvOb_::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT no,datereg,numdoc,shifrkorr,namekorr,deb,cre,sumprv,nametype,comm,table_id,doc_id,prvcomm"),
                         QStringLiteral("FROM ") + T(), order});
}

// Each item is title, field and width; the field must be in BuildQuery's select list. The name
// column holds the person on entry lines but an account name or a label on pair and total lines.
void TGridRspPrvOb_::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата;datereg;10") << QStringLiteral("Рег.№;numdoc;10") << QStringLiteral("Таб.№;shifrkorr;10")
       << QStringLiteral("ФИО;namekorr;30") << QStringLiteral("Дебет;deb;10") << QStringLiteral("Кредит;cre;10") << QStringLiteral("Сумма;sumprv;12")
       << QStringLiteral("Назначение;nametype;15") << QStringLiteral("Комментарий;comm;20") << QStringLiteral("Операция;prvcomm;20");
}

void TGridRspPrvOb_::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  if (TField* f = DataSet->FindField(QStringLiteral("sumprv"))) f->SetDisplayFormat(money);
  const auto text = [DataSet](const char* Field) {
    auto t = std::make_unique<TAccGetText>();
    t->FieldNames = QLatin1String(Field);
    t->SetQuery(DataSet);
    return t;
  };
  // The members own the text objects, so these outlive this call; another setup replaces them,
  // attaching the new object before the old one is destroyed.
  FDebText = text("deb");
  FCreText = text("cre");
}

// The title is composed from the constant and not from the present title, so repeated reopens do
// not pile up periods.
void TGridRspPrvOb_::AfterReopen() {
  TGridTools::AfterReopen();
  QString text = kCaption + QLatin1Char(' ') + (FltDateReg ? FltDateReg->GetValueCaption() : QString());
  if (CurrentBudCode() != 0) text += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(text);
}

void ShowEntriesTurnover() {
  TGridRspPrvOb_ window;
  window.Execute();
}
