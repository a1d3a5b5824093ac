/*
 * Shows invoices together with their postings in one grid, fed from a temporary table that belongs
 * to the window. PrepareQuery fills that table: first invoice rows (isprv=0), then summed entry
 * rows (isprv=1) that borrow the invoice's date and number so that sorting keeps them together.
 * BuildQuery then only selects from it, and the drawing, the sum panel and the totals window rely
 * on the same isprv mark or the same table. The table has to be filled before the main query
 * opens, and it is dropped with the window.
 */
#include "GridBilProv.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BuhSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "FltNumeric.h"
#include "PostingGridRows.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormBill.h"
#include "GridProvAll.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "StatementParts.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QLineEdit>
#include <memory>

namespace {

// The number only grows while the program runs, so two open windows get different table names and
// do not overwrite each other's rows.
int NextTablNumber() {
  static int n = 0;
  return ++n;
}

// Holds the raw entries between reading and summing. The name is fixed, unlike FTabl, because the
// table is dropped and created anew on each filling and nothing is read from it afterwards.
const QString kPrv = QStringLiteral("tmp_BilTablPrv");

}  // namespace

TGridBilProv::TGridBilProv(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridBilProv"));
  setWindowTitle(QStringLiteral("Проводки по счетам"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("KeyBill");
  // Entry rows carry their invoice's DateDoc and NumDoc, so the first three keys tie within one
  // invoice and isprv puts the invoice (0) above its entries (1). Removing isprv would let entries
  // appear before their heading.
  DefaultOrder = QStringLiteral("DateDoc,NumDoc,KeyBill,isprv");
  AskFilter = true;
  SetStoreColumns(true);
  SetActions(MakeActionSet({actChange, actView, actFilter}));
  FTabl = QStringLiteral("tmp_Tabl%1").arg(NextTablNumber());

  TDBFlt* flt = EnsureDBFlt(this);
  FltDir = AddBilDirFilter(flt, nullptr, QStringLiteral("Bil.FlgDir"));
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("DateReg"));
  FltDateReg->SetPrefix(QStringLiteral("Bil"));
  AddMonthFilter(flt, QStringLiteral("Bil.PMonth"));
  AddYearFilter(flt, QStringLiteral("Bil.PYear"));
  AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Bil.CodeType"));
  AddBilCorNameFilter(flt, QStringLiteral("Bil.FlgDir"));
  // Without a section, or with one that has no correspondent names, the plain payer and consignee
  // filters are used instead of the group ones.
  const bool names = BilSection() && BilSection()->HasCorNames();
  if (names) AddBilPayerGroupFilter(flt, QStringLiteral("Bil."));
  else AddBilPayerFilter(flt, QStringLiteral("Bil."));
  AddBilRecipientFilter(flt, QStringLiteral("Bil."));
  if (names) AddBilConsigneeGroupFilter(flt, QStringLiteral("Bil."));
  else AddBilConsigneeFilter(flt, QStringLiteral("Bil."));
  AddBilShipperFilter(flt, QStringLiteral("Bil."));
  AddBilNumRegFilter(flt, QStringLiteral("Bil.NumReg"));
  AddBilNumTrbFilter(flt, QStringLiteral("Bil.NumTrb"));
  AddBilNumRecFilter(flt, QStringLiteral("Bil.NumRec"));
  AddBilNumDemFilter(flt, QStringLiteral("Bil.NumDem"));
  AddBilCommFilter(flt, QStringLiteral("Bil.Comm"));
  // The workplaces close the invoice fields.
  FltPlace = AddBilPlaceFilter(flt, nullptr, QStringLiteral("Bil.Place"));
  // The entry filters are written into the entry statements, not the invoice condition.
  TFltPrvShuser* user = AddPrvUserFilter(flt, QStringLiteral("Shuser"));
  // The prefix must match the alias p that PrepareQuery gives BUHPROV in its entry statements; the
  // same goes for p.ZhoCode, p.Deb and p.Cre below.
  user->SetPrefix(QStringLiteral("p"));
  user->DateFilter = FltDateReg;
  user->SetIsOn(false);
  FltUser = user;
  FltZho = AddPrvZhoFilter(flt, QStringLiteral("p.ZhoCode"));
  FltDeb = AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltDeb"), QStringLiteral("Дебет"), QString(), QStringLiteral("p.Deb"), false);
  FltCre = AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltCre"), QStringLiteral("Кредит"), QString(), QStringLiteral("p.Cre"), false);
  // With ToSQL off these four stay out of GetWhereClause, whose text goes into a statement where
  // no alias p exists. PrepareQuery asks each of them for its SQL separately.
  for (TFltField* f : std::initializer_list<TFltField*>{FltUser, FltZho, FltDeb, FltCre})
    if (f) f->ToSQL = false;

  BtnProv = AddPostingButton(this, "BtnProv", QStringLiteral("Проводки"), QStringLiteral("Итого проводок"),
                             [this] { RunCommand([this] { ShowEntryTotals(); }); });
  eSumPrv = AddPostingSumPanel(this);

  // Invoices bold, entries regular.
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    DrawBoldRowCell(G, Col, Row, P, R, State, InvoiceRowAt(Row));
  };
  CollectActions();
  resize(960, 440);
}

// The temporary table would otherwise live as long as the database session, since its name is not
// used again by later windows.
TGridBilProv::~TGridBilProv() { DropPostingWorkTable(FTabl); }

bool TGridBilProv::InvoiceRowAt(int Row) { return PostingRowInt(Grid, GetDataSet(), Row, "isprv") == 0; }

void TGridBilProv::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // Shows DateDocShow and NumDocShow rather than DateDoc and NumDoc: the latter are also filled on
  // entry rows for sorting, and showing them would repeat the invoice's date and number on each
  // entry.
  List << QStringLiteral("Напр.;FlgDirStr;6") << QStringLiteral("Дата;DateDocShow;12") << QStringLiteral("Номер;NumDocShow;12")
       << QStringLiteral("Тип;TypeName;10") << QStringLiteral("Корреспондент;CorName;22") << QStringLiteral("Дебет;deb;12")
       << QStringLiteral("Кредит;cre;12") << QStringLiteral("Сумма;SumPrv;14") << QStringLiteral("Пользователь;Shuser;8")
       << ZhoNumCaption() + QStringLiteral(";ZhoShifr;8");
}

void TGridBilProv::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("SumPrv")) : nullptr) {
    QString format;
    GetMoneyFormat(format);
    f->SetDisplayFormat(format);
  }
}

// Rebuilds the window table in a strict order: invoices, their raw entries, removal of invoices
// without a match, summed entries, then the total for the panel. The steps before the summing
// count on the table holding invoice rows only, so the entry rows may not be inserted earlier. The
// grid's own query is opened last.
void TGridBilProv::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // The minimum of 1 keeps the declaration valid when the path size is 0, as VARCHAR(0) is an
  // error in PostgreSQL.
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(qMax(AccPathSize(), 1)) + QStringLiteral(") COLLATE \"C\" NULL");
  QString where;
  GetWhereClause(where);
  QStringList entryConds;
  for (TFltField* f : std::initializer_list<TFltField*>{FltUser, FltZho, FltDeb, FltCre})
    if (f && f->GetIsOn())
      if (const QString sql = f->GetSql().trimmed(); !sql.isEmpty()) entryConds << QLatin1Char('(') + sql + QLatin1Char(')');
  // Begins with AND because it is appended to a finished WHERE condition; that is why the callers
  // of entries pass TRUE when they have no condition of their own. Left empty when no entry filter
  // is on, which also switches off the removal of invoices further down.
  const QString e = entryConds.isEmpty() ? QString() : QStringLiteral("AND ") + entryConds.join(QStringLiteral(" AND "));
  // Makes one INSERT into the raw table. From has to supply the alias t with KeyBill and the alias
  // p for BUHPROV, since the select list, the journal join and the filter conditions use them.
  const auto entries = [&](const QString& From, const QString& Cond) {
    return QStringList{QStringLiteral("INSERT INTO ") + kPrv + QStringLiteral("(KeyBill,table_id,doc_id,deb,cre,SumPrv,Shuser,ZhoShifr)"),
                       QStringLiteral("SELECT t.KeyBill,p.table_id,p.doc_id,p.deb,p.cre,p.SumPrv,p.Shuser,left(Z.Shifr,8)"), QStringLiteral("FROM ") + From,
                       QStringLiteral("LEFT OUTER JOIN BUHZHO Z ON Z.Id=p.ZhoCode"), QStringLiteral("WHERE ") + Cond, e + QLatin1Char(';')};
  };
  // The window's table is made on the first reading (and again after a reconnect lost it).
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT to_regclass(") + SqlStrLiteral(QStringLiteral("pg_temp.") + FTabl.toLower()) + QStringLiteral(") IS NULL")});
  // to_regclass gives NULL instead of an error for an unknown name, so a lost table is detected
  // without a failed statement.
  const bool missing = q->Fields(0)->AsBoolean();
  q->Close();
  if (missing)
    RunQueryLines(q.get(), false,
                  {QStringLiteral("CREATE TEMP TABLE ") + FTabl +
                       QStringLiteral(" (FlgDir SMALLINT NULL,isprv SMALLINT NULL,KeyBill INT NULL,DateDoc TIMESTAMP(0) NULL,DateDocShow TIMESTAMP(0) NULL,"
                                      "NumDoc VARCHAR(10) NULL,NumDocShow VARCHAR(10) NULL,codetype INT NULL,TypeName VARCHAR(8) NULL,SprPay SMALLINT NULL,"
                                      "CodePay INT NULL,SprRec SMALLINT NULL,CodeRec INT NULL,CorName VARCHAR(") +
                       QString::number(qMax(AllRefNameSize(), 1)) + QStringLiteral(") NULL,deb ") + acc + QStringLiteral(",cre ") + acc +
                       QStringLiteral(",SumPrv NUMERIC(19,4) NULL,Shuser VARCHAR(8) NULL,ZhoShifr VARCHAR(8) NULL);"),
                   QStringLiteral("CREATE INDEX ON ") + FTabl + QStringLiteral("(KeyBill);")});
  FillPostingWorkTable(q.get(), {kPrv}, [&] {
    // The window table is only emptied, so its structure and index survive from one reading to the
    // next, while the raw table is made afresh.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("TRUNCATE TABLE ") + FTabl + QLatin1Char(';'), QStringLiteral("DROP TABLE IF EXISTS ") + kPrv + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + kPrv + QStringLiteral(" (KeyBill INT NULL,table_id VARCHAR(30) NULL,doc_id INT NULL,deb ") + acc +
                       QStringLiteral(",cre ") + acc + QStringLiteral(",SumPrv NUMERIC(19,4) NULL,Shuser VARCHAR(8) NULL,ZhoShifr VARCHAR(8) NULL);"),
                   QStringLiteral("CREATE INDEX ON ") + kPrv + QStringLiteral("(KeyBill);")});
    // The invoice condition applies here alone; the later statements reach the invoices through
    // this table. A zero invoice sum becomes NULL and so shows as blank, and the name and type are
    // cut to the width of their columns.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("INSERT INTO ") + FTabl + QStringLiteral("(FlgDir,isprv,KeyBill,DateDoc,DateDocShow,NumDoc,NumDocShow,"),
                   QStringLiteral("codetype,SprPay,CodePay,SprRec,CodeRec,SumPrv,CorName,TypeName)"),
                   QStringLiteral("SELECT Bil.FlgDir,0,Bil.KeyBill,Bil.datereg,Bil.datereg,Bil.numreg,Bil.numreg,COALESCE(Bil.codetype,0),"),
                   QStringLiteral("Bil.SprPay,Bil.CodePay,Bil.SprRec,Bil.CodeRec,NULLIF(Bil.sumprc,0),"),
                   QStringLiteral("left(") + BilCorNameSql(QStringLiteral("Bil.FlgDir")) + QLatin1Char(',') + QString::number(qMax(AllRefNameSize(), 1)) +
                       QStringLiteral("),left(Typ.Shifr,8)"),
                   QStringLiteral("FROM bill Bil"), CorPayRecJoinsSql(QStringLiteral("Bil.")), QStringLiteral("LEFT OUTER JOIN reference Typ ON Typ.code=Bil.codetype"), where});
    QStringList l;
    // Entries come from three places: the invoice itself, its listblc rows and its listtax rows.
    // All are brought to the invoice's KeyBill by joining the window table, which must not contain
    // entry rows yet, or the join would match an invoice several times and multiply its sums.
    l << entries(FTabl + QStringLiteral(" t JOIN BUHPROV p ON p.table_id='bill' AND p.doc_id=t.KeyBill"), QStringLiteral("TRUE"))
      << entries(QStringLiteral("listblc b JOIN ") + FTabl + QStringLiteral(" t ON b.KeyBill=t.KeyBill JOIN BUHPROV p ON p.table_id='listblc' AND p.doc_id=b.keyblc"),
                 QStringLiteral("TRUE"))
      << entries(QStringLiteral("listtax b JOIN ") + FTabl + QStringLiteral(" t ON b.KeyBill=t.KeyBill JOIN BUHPROV p ON p.table_id='listtax' AND p.doc_id=b.keylst"),
                 QStringLiteral("TRUE"));
    RunQueryLines(q.get(), false, l);
    // Runs only with an entry filter on; otherwise invoices that have no entries at all stay in
    // the list.
    if (!e.isEmpty())
      RunQueryLines(q.get(), false,
                    {QStringLiteral("DELETE FROM ") + FTabl + QStringLiteral(" WHERE NOT EXISTS(SELECT 1 FROM ") + kPrv + QStringLiteral(" Prv WHERE Prv.KeyBill=") +
                     FTabl + QStringLiteral(".KeyBill)")});
    // Entries that agree in invoice, accounts, user and journal become one row: 100 and 50 with
    // the same five values give a single 150. The closing UPDATE copies the invoice's date and
    // number into the sort columns only, leaving the Show columns NULL.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("INSERT INTO ") + FTabl + QStringLiteral("(isprv,KeyBill,deb,cre,SumPrv,Shuser,ZhoShifr)"),
                   QStringLiteral("SELECT 1,KeyBill,deb,cre,SUM(SumPrv),Shuser,ZhoShifr FROM ") + kPrv, QStringLiteral("GROUP BY KeyBill,deb,cre,Shuser,ZhoShifr;"),
                   QStringLiteral("TRUNCATE TABLE ") + kPrv + QLatin1Char(';'),
                   QStringLiteral("UPDATE ") + FTabl + QStringLiteral(" e SET DateDoc=s.DateDoc,NumDoc=s.NumDoc FROM ") + FTabl +
                       QStringLiteral(" s WHERE s.isprv=0 AND s.KeyBill=e.KeyBill AND e.isprv=1;")});
    // Invoice rows keep their own amount in the same SumPrv column, so without isprv=1 the total
    // would mix invoice sums with postings.
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT SUM(SumPrv) FROM ") + FTabl + QStringLiteral(" WHERE isprv=1")});
    ShowPostingSum(eSumPrv, q.get());
    q->Close();
  });
  PrepareAndOpenQuery();
}

void TGridBilProv::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // The direction text is given to invoice rows only; FlgDir 1 reads as incoming and any other
  // value, NULL included, as outgoing.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("CASE WHEN isprv=0 THEN CASE FlgDir WHEN 1 THEN 'Вход.' ELSE 'Исх.' END ELSE '' END FlgDirStr,"),
                         QStringLiteral("isprv,KeyBill,DateDoc,DateDocShow,NumDoc,NumDocShow,codetype,TypeName,"),
                         QStringLiteral("SprPay,CodePay,SprRec,CodeRec,CorName,deb,cre,SumPrv,Shuser,ZhoShifr"), QStringLiteral("FROM ") + FTabl, order});
}

void TGridBilProv::AfterReopen() {
  TGridTools::AfterReopen();
  QString t = QStringLiteral("Проводки по счетам");
  if (FltDateReg && FltDateReg->GetIsOn())
    t += QLatin1Char(' ') + PeriodText(false, TDateTime(FltDateReg->MinValue()), TDateTime(FltDateReg->MaxValue()));
  setWindowTitle(t);
}

bool TGridBilProv::ExecuteAction(int Action) {
  if (Action != actChange && Action != actView) return TGridTools::ExecuteAction(Action);
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || !HasRecords()) return false;
  TFormBill form;
  // Entry rows hold their invoice's KeyBill too, so the command works from either kind of row and
  // opens the invoice. The last argument allows editing for actChange and is false for actView.
  form.EditByKey(ds->FieldByName(QStringLiteral("KeyBill"))->AsInteger(), Action == actChange);
  return false;
}

void TGridBilProv::ApplySectionFilters(bool Direction) {
  TBilCustomSection* s = BilSection();
  // Without a section the direction is taken as 0, both directions, and the workplace list as
  // empty.
  if (Direction && FltDir) SetDirectionFilter(FltDir, s ? s->FlgDirBill : 0);
  if (FltPlace) FltPlace->SetPlaces(s ? s->FltPlaceBill : QString());
}

void TGridBilProv::ShowEntryTotals() {
  TGridProvAll_ totals(this);
  totals.SetDatabaseName(BuhDatabaseName());
  // The totals are taken from the rows of the last filling, so they follow the filters as they
  // were then. The totals window is a local object, hence NonModal is off: it must be finished
  // with before this method returns.
  totals.SourceTable = FTabl;
  totals.NonModal = false;
  totals.Execute();
}
