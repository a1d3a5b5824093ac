/*
 * Shows invoice blocks with their accounting entries in one grid and regenerates those entries on
 * demand. PrepareQuery gathers blocks and entries into a temporary table named in FEnd, BuildQuery
 * selects from it, and the totals window reads the same table. Generate walks the block rows of
 * the open grid and hands each to PostBlockEntries, which checks the open period, deletes the old
 * entries and posts new ones between BEGIN and COMMIT. In that table no=0 marks a block row and
 * no=1 an entry row, and sorting, drawing, totals and generation all depend on this flag.
 */
#include "GridPrvBlc.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BillPosting.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "FeeRef.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormBill.h"
#include "GridPayLsp.h"
#include "PostingGridRows.h"
#include "PostingRules.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "Tax.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>
#include <memory>

namespace {

QString N(int V) { return SqlIntLiteral(V); }

// Numbers grow for the life of the process, so each grid window gets a work table name of its own:
// the first uses tmp_TablEnd1, the second tmp_TablEnd2.
int NextEndNumber() {
  static int n = 0;
  return ++n;
}

// Failures are swallowed here because the callers are already on an error path: an exception from
// ROLLBACK would otherwise replace the one being rethrown, or prevent the refusal from being
// reported.
void Rollback(TAmbQuery* Query) {
  try {
    Query->Close();
    RunQueryLines(Query, false, {QStringLiteral("ROLLBACK")});
  } catch (...) {
  }
}

// A missing field and a NULL both read as 0, so a caller cannot tell them from a stored zero.
int IntOf(TDataSet* Ds, const char* Name) {
  const TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

}  // namespace

// Only appends the statements and runs nothing; both callers execute them inside a transaction.
// The tables covered here, listfee, listtax and listblc, must stay the same as those checked for
// closed entries in PostBlockEntries.
void AddDelBlockEntriesSql(QStringList& Lines, int KeyBlc) {
  AddDelDetailEntriesSql(Lines, QStringLiteral("listfee"), KeyBlc, QStringLiteral("listfee"), QStringLiteral("keylsf"), QStringLiteral("keyblc"));
  AddDelDetailEntriesSql(Lines, QStringLiteral("listtax"), KeyBlc, QStringLiteral("listtax"), QStringLiteral("keylst"), QStringLiteral("keyblc"));
  AddDelDocEntriesSql(Lines, QStringLiteral("listblc"), KeyBlc);
}

// The deletes for fees, taxes and the block itself run as one transaction, so a failure in one
// does not leave the block with part of its entries.
void DeleteBlockEntries(QWidget* Window, int KeyBlc) {
  (void)Window;
  QStringList l;
  AddDelBlockEntriesSql(l, KeyBlc);
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunInTransaction(q.get(), [&] { RunQueryLines(q.get(), false, l); });
}

// Returns true only when the block's own template produced entries. False therefore has several
// meanings: automatic posting is off, the block was refused, or no rule exists for the block
// although its tax and fee lines were processed. Refused singles out the second case. Query is
// optional and serves the reads; a null one is replaced by a local query. Rule is a work object
// whose values are overwritten.
bool PostBlockEntries(QWidget* Window, TAmbQuery* Query, tORrec& Rule, int BudCode, int BlockType, int Direction, Currency Sum,
                      TDateTime DateReg, TDateTime DateDoc, const QString& NumDoc, int KeyBlc, bool* Refused) {
  (void)Window;
  // Reset before the first return, so a caller reusing one flag never sees the answer for an
  // earlier block.
  if (Refused) *Refused = false;
  TBilCustomSection* bil = BilSection();
  if (!bil || !bil->AutoProvBill) return false;
  std::unique_ptr<TAmbQuery> own;
  if (!Query) {
    own.reset(NewBuhQuery());
    Query = own.get();
  }
  const QString key = N(KeyBlc);

  // Closed entries are never deleted: the posting date and every existing entry of the block
  // and its lines must lie in the open period.
  TBuhSection plain;
  // Without a global accounting section a default-constructed one supplies the first open date, so
  // the period check below is still made.
  TBuhSection* section = BuhSection() ? BuhSection() : &plain;
  const TDateTime open = section->FirstOpenDate(BudCode);
  Query->Close();
  // Counts entries dated before the open period in three places: on the block, on its tax lines
  // and on its fee lines. One such entry is enough to refuse the whole block, since regeneration
  // would have to delete it.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT COUNT(*) FROM BUHPROV p"),
                 QStringLiteral("WHERE p.DateReg<") + SqlDateLiteral(open),
                 QStringLiteral("AND ((p.Table_Id='listblc' AND p.Doc_Id=") + key + QLatin1Char(')'),
                 QStringLiteral(" OR (p.Table_Id='listtax' AND p.Doc_Id IN (SELECT keylst FROM listtax WHERE keyblc=") + key + QStringLiteral("))"),
                 QStringLiteral(" OR (p.Table_Id='listfee' AND p.Doc_Id IN (SELECT keylsf FROM listfee WHERE keyblc=") + key + QStringLiteral(")))")});
  const int closed = Query->IsEmpty() ? 0 : Query->Fields(0)->AsInteger();
  Query->Close();
  // With the period open from 1 March, a block dated 28 February is refused and one dated 1 March
  // passes. A block dated 5 March is still refused if one of its tax lines has an entry of 10
  // February. Nothing has been deleted at this point, so returning needs no rollback.
  if (DateReg.IsZero() || DateReg < open || closed > 0) {
    if (Refused) *Refused = true;
    return false;
  }

  // The rule's type: the invoice's when postings go by document type.
  int ruleType = BlockType;
  // Replaces only the type used to find the block's own rule; the tax and fee lines below still
  // receive BlockType. If the block or its invoice is not found, the type becomes 0.
  if (bil->ProvByDocType) {
    RunQueryLines(Query, true, {QStringLiteral("SELECT COALESCE(b.CodeType,0) FROM listblc l JOIN bill b ON b.keybill=l.keybill"),
                                QStringLiteral("WHERE l.keyblc=") + key});
    ruleType = Query->IsEmpty() ? 0 : Query->Fields(0)->AsInteger();
    Query->Close();
  }
  struct TLine {
    int Key, Code, Bill;
    Currency Sum;
  };
  // Each SELECT passed in must return key, code, sum and invoice key in that order. TLine declares
  // Bill before Sum, which is why field 3 is read ahead of field 2.
  const auto lines = [&](const char* Sql) {
    std::vector<TLine> out;
    RunQueryLines(Query, true, {QLatin1String(Sql), QStringLiteral("WHERE keyblc=") + key, QStringLiteral("ORDER BY 1")});
    for (Query->First(); !Query->Eof(); Query->Next())
      out.push_back({Query->Fields(0)->AsInteger(), Query->Fields(1)->AsInteger(), Query->Fields(3)->AsInteger(), Query->Fields(2)->AsCurrency()});
    Query->Close();
    return out;
  };
  // Both lists are read completely into memory before the transaction starts, so Query is closed
  // and free by the time posting begins.
  const std::vector<TLine> taxes = lines("SELECT keylst,codetax,sumall,keybill FROM listtax");
  const std::vector<TLine> fees = lines("SELECT keylsf,codefee,sumall,keybill FROM listfee");

  std::unique_ptr<TAmbQuery> tx(NewBuhQuery());
  // BEGIN travels in the same batch as the deletes and is run inside the try block, so a failing
  // delete also ends in Rollback.
  QStringList del{QStringLiteral("BEGIN;")};
  AddDelBlockEntriesSql(del, KeyBlc);
  bool posted = false;
  try {
    RunQueryLines(tx.get(), false, del);
    // Generate passes the same Rule for block after block, and the line postings use it too;
    // without clearing, values from the previous search could remain in this one.
    Rule.ClearValues();
    Rule.set_table_id(QStringLiteral("billListBlc"));
    Rule.set_ref_id(ruleType);
    Rule.set_account(QString());
    Rule.set_flgdir(Direction);
    // Having no rule is not a refusal: the block gets no entries of its own, the old ones stay
    // deleted, and the tax and fee lines are still processed.
    if (Rule.Read() && Rule.code() != 0) {
      posted = PostEntriesByTemplate(NumDoc, QStringLiteral("listblc"), KeyBlc, DateDoc, DateReg, QStringLiteral("listblc"), KeyBlc, Sum, QString(),
                                     QString(), 0, Rule.code(), BudCode, QString(), QString(), QString(), QString(), OwnCouNo(), true) != 0;
      // A refused template keeps the block as it was.
      if (!posted) {
        Rollback(tx.get());
        if (Refused) *Refused = true;
        return false;
      }
    }
    // Line postings leave posted untouched, so the result keeps describing the block's own entries
    // only.
    for (const TLine& l : taxes)
      PostLineByRule(Rule, NumDoc, QStringLiteral("bill"), BudCode, false, TaxRef(), l.Code, QStringLiteral("BillTax"), BlockType,
                     QStringLiteral("billListBlc"), Direction, l.Key, QStringLiteral("listtax"), l.Bill, l.Sum, DateReg, DateDoc);
    for (const TLine& l : fees)
      PostLineByRule(Rule, NumDoc, QStringLiteral("bill"), BudCode, false, FeeRef(), l.Code, QStringLiteral("BillFee"), BlockType,
                     QStringLiteral("billListBlc"), Direction, l.Key, QStringLiteral("listfee"), l.Bill, l.Sum, DateReg, DateDoc);
    tx->Close();
    RunQueryLines(tx.get(), false, {QStringLiteral("COMMIT")});
  } catch (...) {
    // The transaction is closed before the exception travels on, so the caller gets the original
    // error and no open transaction.
    Rollback(tx.get());
    throw;
  }
  return posted;
}

// ==== TGridPrvBlc ====

TGridPrvBlc::TGridPrvBlc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridPrvBlc"));
  setWindowTitle(QStringLiteral("Проводки по блокам счетов"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("keybill");
  AskFilter = true;
  FEnd = QStringLiteral("tmp_TablEnd%1").arg(NextEndNumber());
  SetActions(MakeActionSet({actChange, actView, actFilter}));
  SetAutoWidth(true);

  TDBFlt* flt = EnsureDBFlt(this);
  // The filter conditions use the aliases Bil and Blc, so the FROM clause in PrepareQuery has to
  // keep those names.
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Bil.DateReg"));
  FltCodeType = AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Blc.CodeType"));
  FltPrvExist = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("PrvExist"), QString(),
                                                          QStringLiteral("Наличие проводок"), QStringLiteral("FltPrvExist"), FltFieldCount(flt, nullptr)));
  // Kept out of the generated WHERE text: whether entries exist is known only after they are
  // collected, so PrepareQuery applies this filter by deleting from its work tables.
  FltPrvExist->ToSQL = false;

  BtnProv = AddPostingButton(this, "BtnProv", QStringLiteral("Проводки"), QStringLiteral("Итого проводок"),
                             [this] { RunCommand([this] { ShowEntryTotals(); }); });
  NProvStart = AddPostingButton(this, "NProvStart", QStringLiteral("Генерация"), QStringLiteral("Запуск генерации проводок"),
                                [this] { RunCommand([this] { Generate(); }); });

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PSum"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 2, 4, 2);
  // Builds one captioned read-only field of the totals panel; the fields are filled by
  // PrepareQuery and Generate.
  const auto edit = [panel, row](const char* Label, const char* Name, int Width) {
    row->addWidget(new QLabel(QString::fromUtf8(Label), panel));
    auto* e = new QLineEdit(panel);
    e->setObjectName(QLatin1String(Name));
    e->setReadOnly(true);
    e->setFixedWidth(Width);
    e->setAlignment(Qt::AlignRight);
    row->addWidget(e);
    return e;
  };
  eSumPrv = edit("Сумма по проводкам", "eSumPrv", 120);
  eBlcNum = edit("Блоков", "eBlcNum", 60);
  eBlcNo = edit("Тек.блок", "eBlcNo", 60);
  row->addStretch();
  if (layout()) layout()->addWidget(panel);

  // Entries in navy, blocks in black.
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    DrawPostingCell(G, Col, Row, P, R, State, EntryRowAt(Row));
  };
  CollectActions();
  resize(860, 420);
}

// The work table outlives each refresh and is dropped only with the window.
TGridPrvBlc::~TGridPrvBlc() { DropPostingWorkTable(FEnd); }

bool TGridPrvBlc::EntryRowAt(int Row) { return PostingRowInt(Grid, GetDataSet(), Row, "no") == 1; }

// Visibility is decided at each launch instead of in the constructor, so it follows the current
// AutoProvBill setting.
int TGridPrvBlc::Execute() {
  TBilCustomSection* bil = BilSection();
  NProvStart->setVisible(bil && bil->AutoProvBill);
  return TGridTools::Execute();
}

void TGridPrvBlc::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // Each item is caption, field name and width; the field names must match columns of the table
  // created in PrepareQuery.
  List << QStringLiteral("Дата;datereg;10") << QStringLiteral("Номер;numreg;10") << QStringLiteral("Тип;TypeShifr;10") << QStringLiteral("Сумма;sumall;12")
       << QStringLiteral("Дебет;Deb;10") << QStringLiteral("Кредит;Cre;10") << QStringLiteral("Комментарий;comm;30");
}

void TGridPrvBlc::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("sumall")) : nullptr) {
    QString format;
    GetMoneyFormat(format);
    f->SetDisplayFormat(format);
  }
}

// Rebuilds the work table in stages: blocks, their entries, the existence filter, the merge, the
// totals; only then is the grid query opened. The posting date comes from the invoice's period:
// registered on 5 April 2024 with period 3/2024, it becomes 1 March plus a month minus a day, 31
// March 2024. A zero or NULL month or year makes the product 0 and keeps the registration date.
void TGridPrvBlc::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // At least 1, because PostgreSQL rejects VARCHAR(0).
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(qMax(AccPathSize(), 1)) + QStringLiteral(") COLLATE \"C\" NULL");
  const QString blc = QStringLiteral("tmp_TablBlc");
  const QString prv = QStringLiteral("tmp_TablPrv");
  TBilCustomSection* bil = BilSection();
  const int dir = bil ? bil->FlgDirBill : 0;
  QStringList w{QStringLiteral("bil.flgdir=") + N(dir), QStringLiteral("Bil.keybill=Blc.keybill")};
  if (const QString places = PlaceListCondition(QStringLiteral("bil.place"), bil ? bil->FltPlaceBill : QString()); !places.isEmpty()) w << places;
  QString flt;
  GetWhere(flt);
  // The parentheses keep an OR inside the user's filter from overriding the direction and join
  // conditions joined by AND.
  if (!flt.trimmed().isEmpty()) w << QLatin1Char('(') + flt + QLatin1Char(')');
  FillPostingWorkTable(q.get(), {blc, prv}, [&] {
    // The window's own table is created once and then emptied, whereas the two helper tables have
    // fixed names common to all windows and are dropped and created anew on each refresh.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + FEnd +
                       QStringLiteral(" (no SMALLINT NULL,BudCode INT NULL,datedoc TIMESTAMP(0) NULL,keybill INT NULL,keyblc INT NULL,codetype INT NULL,"
                                      "datereg TIMESTAMP(0) NULL,numreg VARCHAR(10) NULL,TypeShifr VARCHAR(8) NULL,sumall NUMERIC(19,4) NULL,deb ") +
                       acc + QStringLiteral(",cre ") + acc + QStringLiteral(",comm VARCHAR(80) NULL);"),
                   QStringLiteral("TRUNCATE TABLE ") + FEnd + QLatin1Char(';'), QStringLiteral("DROP TABLE IF EXISTS ") + blc + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + blc +
                       QStringLiteral(" (keybill INT NULL,BudCode INT NULL,numreg VARCHAR(10) NULL,datedoc TIMESTAMP(0) NULL,datereg TIMESTAMP(0) NULL,"
                                      "keyblc INT NULL,codetype INT NULL,sumall NUMERIC(19,4) NULL);"),
                   QStringLiteral("DROP TABLE IF EXISTS ") + prv + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + prv +
                       QStringLiteral(" (keybill INT NULL,datedoc TIMESTAMP(0) NULL,datereg TIMESTAMP(0) NULL,keyblc INT NULL,codetype INT NULL,"
                                      "sumprv NUMERIC(19,4) NULL,deb ") +
                       acc + QStringLiteral(",cre ") + acc + QStringLiteral(",comm VARCHAR(80) NULL);")});
    // The posting date: the registration date without a period or inside it, else the
    // period's last day.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("INSERT INTO ") + blc + QStringLiteral("(keybill,numreg,datedoc,datereg,BudCode,keyblc,codetype,sumall)"),
                   QStringLiteral("SELECT Bil.keybill,Bil.numreg,Bil.datereg,"),
                   QStringLiteral("CASE WHEN COALESCE(Bil.pmonth,0)*COALESCE(Bil.pyear,0)=0 OR"),
                   QStringLiteral("(extract(month FROM Bil.datereg)=Bil.pmonth AND extract(year FROM Bil.datereg)=Bil.pyear)"),
                   QStringLiteral("THEN Bil.datereg ELSE"),
                   QStringLiteral("(make_date(Bil.pyear,Bil.pmonth,1)+INTERVAL '1 month'-INTERVAL '1 day')::timestamp(0) END,"),
                   QStringLiteral("Bil.BudCode,Blc.keyblc,Blc.codetype,Blc.sumall"), QStringLiteral("FROM bill Bil,listblc Blc"),
                   QStringLiteral("WHERE ") + w.join(QStringLiteral(" AND "))});
    // Block entries match by doc_id directly, tax entries reach their block through listtax. Both
    // take keybill, keyblc and the document date from the block, which later sorts them beneath
    // it, but keep the posting date of the entry.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("INSERT INTO ") + prv + QStringLiteral("(keybill,datedoc,datereg,keyblc,codetype,sumprv,deb,cre,comm)"),
                   QStringLiteral("SELECT b.keybill,b.datedoc,p.datereg,b.keyblc,b.codetype,p.sumprv,p.deb,p.cre,left(p.comm,80)"),
                   QStringLiteral("FROM ") + blc + QStringLiteral(" b,BUHPROV p WHERE b.keyblc=p.doc_id AND p.table_id='listblc';"),
                   QStringLiteral("INSERT INTO ") + prv + QStringLiteral("(keybill,datedoc,datereg,keyblc,codetype,sumprv,deb,cre,comm)"),
                   QStringLiteral("SELECT b.keybill,b.datedoc,p.datereg,b.keyblc,b.codetype,p.sumprv,p.deb,p.cre,left(p.comm,80)"),
                   QStringLiteral("FROM ") + blc + QStringLiteral(" b,listtax l,BUHPROV p"),
                   QStringLiteral("WHERE b.keyblc=l.keyblc AND l.keylst=p.doc_id AND p.table_id='listtax';")});
    // "Yes" removes blocks without collected entries; "no" or an unset value removes blocks that
    // have them. The second delete then drops entries whose block is gone. With block A having two
    // entries and block B none, "yes" leaves A with both entries, "no" leaves B alone.
    if (FltPrvExist->GetIsOn()) {
      const bool with = !FltPrvExist->IsNull && FltPrvExist->Value;
      RunQueryLines(q.get(), false,
                    {QStringLiteral("DELETE FROM ") + blc + QStringLiteral(" WHERE ") + (with ? QStringLiteral("NOT ") : QString()) +
                         QStringLiteral("EXISTS(SELECT 1 FROM ") + prv + QStringLiteral(" p WHERE p.keyblc=") + blc + QStringLiteral(".keyblc);"),
                     QStringLiteral("DELETE FROM ") + prv + QStringLiteral(" WHERE NOT EXISTS(SELECT 1 FROM ") + blc + QStringLiteral(" p WHERE p.keyblc=") +
                         prv + QStringLiteral(".keyblc);")});
    }
    // Blocks go in first and get their type code and name from reference; entries follow with
    // their own comment. Entry rows leave BudCode, numreg and TypeShifr NULL, and sumall holds the
    // entry amount there.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("INSERT INTO ") + FEnd + QStringLiteral("(no,BudCode,datedoc,keybill,keyblc,codetype,datereg,numreg,sumall)"),
                   QStringLiteral("SELECT 0,BudCode,datedoc,keybill,keyblc,codetype,datereg,numreg,sumall FROM ") + blc + QLatin1Char(';'),
                   QStringLiteral("UPDATE ") + FEnd + QStringLiteral(" e SET TypeShifr=left(r.shifr,8),comm=left(r.name,80)"),
                   QStringLiteral("FROM reference r WHERE r.code=e.codetype AND e.no=0;"),
                   QStringLiteral("INSERT INTO ") + FEnd + QStringLiteral("(no,datedoc,keybill,keyblc,codetype,datereg,sumall,deb,cre,comm)"),
                   QStringLiteral("SELECT 1,datedoc,keybill,keyblc,codetype,datereg,sumprv,deb,cre,comm FROM ") + prv + QLatin1Char(';')});
    // Block and entry amounts share the sumall column, so the sum must be limited to no=1: a block
    // of 120 with entries of 100 and 20 gives 120, not 240.
    RunQueryLines(q.get(), true,
                  {QStringLiteral("SELECT (SELECT SUM(sumall) FROM ") + FEnd + QStringLiteral(" WHERE no=1),(SELECT COUNT(*) FROM ") + FEnd +
                   QStringLiteral(" WHERE no=0)")});
    ShowPostingSum(eSumPrv, q.get());
    eBlcNum->setText(QString::number(q->Fields(1)->AsInteger()));
    q->Close();
  });
  PrepareAndOpenQuery();
}

void TGridPrvBlc::BuildQuery() {
  TGridTools::BuildQuery();
  // Sorting by no last puts each block row (0) directly above its entries (1).
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + FEnd, QStringLiteral("ORDER BY datedoc NULLS FIRST,keybill,keyblc,no")});
}

void TGridPrvBlc::AfterReopen() {
  TGridTools::AfterReopen();
  TBilCustomSection* bil = BilSection();
  // Any nonzero direction is titled as incoming; zero, or no section at all, as outgoing.
  const bool in = bil && bil->FlgDirBill != 0;
  setWindowTitle((in ? QStringLiteral("Проводки по входящим счетам ") : QStringLiteral("Проводки по исходящим счетам ")) +
                 (FltDateReg && FltDateReg->GetIsOn() ? FltDateReg->GetSqlCaption() : QString()));
}

bool TGridPrvBlc::ExecuteAction(int Action) {
  if (Action != actChange && Action != actView) return TGridTools::ExecuteAction(Action);
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || !HasRecords()) return false;
  TFormBill form;
  // Entry rows carry the keybill of their block, so the invoice opens from either kind of row.
  form.EditByKey(IntOf(ds, "keybill"), Action == actChange);
  return false;
}

void TGridPrvBlc::ShowEntryTotals() {
  TGridProvSum_ totals(this);
  totals.qSelect->SetDatabaseName(BuhDatabaseName());
  totals.SetRowsTable(FEnd);
  // The totals window is a local object reading this grid's work table, so it must finish before
  // the method returns.
  totals.NonModal = false;
  totals.Execute();
}

void TGridPrvBlc::Generate() {
  TBilCustomSection* bil = BilSection();
  if (!bil || !bil->AutoProvBill) return;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return;
  struct TBlock {
    int BudCode, Type, Key;
    Currency Sum;
    TDateTime DateReg, DateDoc;
    QString NumReg, TypeShifr;
  };
  // Blocks are copied out before any posting, so the loop does not depend on the dataset's
  // position or on what happens to it while events are processed.
  std::vector<TBlock> blocks;
  // Remembered before First moves the cursor, to return to the same invoice after the reopen.
  Variant here = ds->FieldByName(QStringLiteral("keybill"))->AsVariant();
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // Entry rows are results of posting, not its source; only block rows are collected.
    if (IntOf(ds, "no") != 0) continue;
    blocks.push_back({IntOf(ds, "BudCode"), IntOf(ds, "codetype"), IntOf(ds, "keyblc"), ds->FieldByName(QStringLiteral("sumall"))->AsCurrency(),
                      ds->FieldByName(QStringLiteral("datereg"))->AsDateTime(), ds->FieldByName(QStringLiteral("datedoc"))->AsDateTime(),
                      ds->FieldByName(QStringLiteral("numreg"))->AsString().trimmed(), ds->FieldByName(QStringLiteral("TypeShifr"))->AsString().trimmed()});
  }
  Refused.clear();
  tORrec rule;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  int n = 0;
  for (const TBlock& b : blocks) {
    eBlcNo->setText(QString::number(++n));
    // Lets the block counter repaint during a long run; other pending events are handled here as
    // well.
    QApplication::processEvents();
    bool refused = false;
    // Each block has its own transaction, so blocks already committed stay posted if a later one
    // throws. The return value is ignored because only refusals are reported.
    PostBlockEntries(this, q.get(), rule, b.BudCode, b.Type, bil->FlgDirBill, b.Sum, b.DateReg, b.DateDoc, b.NumReg, b.Key, &refused);
    if (refused)
      Refused << QStringLiteral("Счет № %1 от %2, блок %3").arg(b.NumReg, FormatDateTime(QStringLiteral("dd.mm.yyyy"), b.DateDoc), b.TypeShifr);
  }
  eBlcNo->clear();
  QApplication::beep();
  Reopen();
  // The dataset is fetched again after Reopen instead of using the earlier pointer.
  if (TDataSet* now = GetDataSet(); now && now->Active()) now->Locate(QStringLiteral("keybill"), here, 0);
  if (!Refused.isEmpty())
    ShowMessage(QStringLiteral("Проводки блоков в закрытом периоде не изменены:\n") + Refused.join(QLatin1Char('\n')));
}
