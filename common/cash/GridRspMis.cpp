/*
 * Lists advance reports with their income, expense and remainder, and serves as a selector of one
 * report. PrepareQuery fills a temporary table from RspMission and the RSPDOC sums, reads the
 * totals and opens the list; BuildQuery supplies the select over the same table. Filtering has two
 * stages: GetWhere limits the reports that enter the table, SumCondition the filled rows.
 * MasterKind steers both stages and the defaults of a new report, so Execute works it out before
 * the base class runs. The filter fields are made on demand, and code that reads their pointers
 * outside the selector setup tests them for null.
 */
#include "GridRspMis.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CashFilters.h"
#include "CashRefs.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Employee.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormBudSel.h"
#include "FormFltRspMisRep.h"
#include "FormRspMis.h"
#include "GridRspDoc.h"
#include "GridRspMisRep.h"
#include "GridTemplate.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RspRecords.h"
#include "RspSection.h"
#include "SqlUtils.h"
#include "Subdivision.h"
#include "TempTableBuild.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace {

const QString kCaption = QStringLiteral("Авансовые отчеты");
// True for a row with a remainder or with no sums at all. Income 100 and expense 40 leave 60 and
// pass; 100 and 100 leave 0 and fail; a new report without documents has nothing in any of the
// three sums and passes. COALESCE makes null count as zero, so the condition is never null itself
// and can be negated.
const QString kNonZeroRest =
    QStringLiteral("(COALESCE(Mis.SumDif,0)<>0 OR (COALESCE(Mis.SumIn,0)=0 AND COALESCE(Mis.SumOut,0)=0 AND COALESCE(Mis.SumDif,0)=0))");

// A null column matches no name, so the grid handlers need no test of their own.
bool IsColumn(const TColumn* Column, const char* Field) {
  return Column && Column->FieldName().compare(QLatin1String(Field), Qt::CaseInsensitive) == 0;
}

bool IsTable(const TFldsRec* Rec, const QString& Table) {
  return Rec && Rec->GetTableName().compare(Table, Qt::CaseInsensitive) == 0;
}

// A missing record, a missing field and a null value all give the empty date, which the callers
// test with IsZero.
TDateTime DateOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsDateTime() : TDateTime();
}

}  // namespace

TGridRspMis::TGridRspMis(QWidget* Parent) : TGridRspList(Parent) {
  setObjectName(QStringLiteral("GridRspMis"));
  DesignCaption = kCaption;
  setWindowTitle(kCaption);
  InstallRspDocumentsPage();
  TableName = QStringLiteral("RspMission");
  KeyFields = QStringLiteral("Id");
  EditFormClass = TFormClass::Of<TFormRspMis>();
  DefaultOrder = QStringLiteral("Mis.DateReg,FIO");
  if (GridTemplate) GridTemplate->Version = 3;

  NReports = AddMenu("NReports", QStringLiteral("Отчеты"), 0);
  NJournalOrder = AddMenuItem(NReports, "NJournalOrder", QStringLiteral("Журнал-ордер"), 0);
  connect(NJournalOrder, &QAction::triggered, this, [this] { RunCommand([this] { OpenJournalOrder(); }); });
  NReports->menuAction()->setVisible(false);
  NUtils = AddMenu("NUtils", QStringLiteral("Утилиты"), 0);
  NUtils->menuAction()->setVisible(false);

  AddTotalsLabel();

  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (IsColumn(Column, "Closed")) Alignment = taCenter;
    else if (IsColumn(Column, "Reg")) Alignment = taLeftJustify;
  };
  // A closed report's "*" shows as a check mark; texts, prints and exports keep the "*".
  Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    QString text;
    G->GetCellText({Col, Row}, text);
    // The star comes from the handler SetupFields puts on Closed. If the character changes there,
    // it must change here too, or closed reports fall back to the default drawing.
    if (!IsColumn(G->GridModel()->Column(Col), "Closed") || text != QLatin1String("*")) {
      G->DefaultDrawCell(P, {Col, Row}, R, State);
      return;
    }
    const QPalette& pal = G->palette();
    const bool selected = State & gdSelected;
    // The pen and font set here are undone by restore, so they do not carry over to the cells
    // drawn next with the same painter.
    P->save();
    P->fillRect(R, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    P->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    P->setFont(G->font());
    P->drawText(R, Qt::AlignCenter, QString(QChar(0x2713)));
    P->restore();
  };

  SetRights(RspSection()->DocRights);
  DropSelectAndRefresh();
  // Until Execute or a selector setup gives a kind, GetWhere adds no budget or card condition and
  // SumCondition is empty.
  MasterKind = -1;
  resize(1000, 480);
}

TGridRspMis::~TGridRspMis() = default;

TDBFlt* TGridRspMis::Filter() { return static_cast<TDBFlt*>(Flt); }

QString TGridRspMis::WorkTable() const { return TempTableName(QStringLiteral("#RspMission")); }

// FHasNumReg is -1 until the first call, then 0 or 1, so the record is built once per list. The
// answer decides whether NumReg appears in the working table, its insert, the list's select and
// the grid columns; these four must agree, or a statement would name a column that is not there.
bool TGridRspMis::HasNumReg() {
  if (FHasNumReg < 0) {
    TRspMisRec rec(qSelect->DatabaseName());
    FHasNumReg = rec.FindField(QStringLiteral("NumReg")) ? 1 : 0;
  }
  return FHasNumReg == 1;
}

int TGridRspMis::ListBudget() { return CurrentBudCode(); }

// The selection window opens only when no current budget is set. A missing budget reference, a
// cancelled window and a null key all give 0, which CheckAction takes as a reason to drop the
// addition.
int TGridRspMis::BudgetForNew() {
  if (const int list = ListBudget(); list != 0) return list;
  TBudgetRef* ref = BudgetRef();
  if (!ref) return 0;
  Variant key(0);
  QString text, name;
  if (!ref->SelectInWindow(key, text, nullptr, false, false, true, name) || key.IsNull()) return 0;
  return key.ToInt();
}

// The table name of the master record decides the kind. A card or an unknown master gets no filter
// fields here, so the Flt pointers stay null unless a selector setup made the fields earlier.
void TGridRspMis::FindMasterKind() {
  if (IsTable(MasterRecord, QStringLiteral("RSPCARD"))) MasterKind = 1;
  else if (IsTable(MasterRecord, QStringLiteral("KASSORDER"))) MasterKind = 2;
  else MasterKind = MasterRecord ? -1 : 0;
  if (MasterKind == 0 || MasterKind == 2) CreateFilterFields();
}

void TGridRspMis::CreateFilterFields() {
  // Both the selector setup and Execute come here; without this guard the second call would add
  // every field again and replace the pointers whose values were already set.
  if (FFiltersMade) return;
  FFiltersMade = true;
  TDBFlt* flt = Filter();
  // The number of a new field is the count of fields already there, so the order of the calls
  // below gives the numbering.
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  const auto make = [&](const char* Class, const QString& Column, const QString& Title, const char* Key) {
    TFltField* f = CreateFltField(QString::fromLatin1(Class), flt, nullptr, Column, QString(), Title, QString::fromLatin1(Key), next());
    f->SetIsOn(false);
    return f;
  };
  AddFltString(flt, nullptr, next(), QStringLiteral("FltNumReg"), QStringLiteral("Рег.номер"), QString(), QStringLiteral("Mis.NumReg"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr))
      ->SetIsOn(false);
  FltDateReg = static_cast<TFltDate*>(make("TFltDate", QStringLiteral("Mis.DateReg"), QStringLiteral("Период"), "FltDateReg"));
  // The helper above switches its fields off; the period is the one switched on again.
  FltDateReg->SetIsOn(true);
  SetMainDateFilter(FltDateReg);
  make("TFltDate", QStringLiteral("Mis.DateRep"), QStringLiteral("Отч.дата"), "FltDateRep");
  AddRspCodeTypeFilter(flt, QStringLiteral("Mis.CodeType"))->SetIsOn(false);
  FltEmp = AddRspEmpFilter(flt, QStringLiteral("Mis.CodeEmp"));
  FltEmp->SetIsOn(false);
  AddSubdivisionFilter(flt, nullptr, next(), QStringLiteral("Emp.SbdCode"), QStringLiteral("FltSbdCode"))->SetIsOn(false);
  // The remainder switches act on the filled table (SumCondition), not on the reports.
  FltSumRest = static_cast<TFltNumeric*>(make("TFltReal", QStringLiteral("COALESCE(Mis.SumDif,0)"), QStringLiteral("Остаток"), "FltSumRest"));
  // SumDif is computed while the working table is filled, so this condition fits only queries
  // where Mis is that table. In GetWhere the alias Mis means RspMission, which is why the field is
  // kept out of the general SQL.
  FltSumRest->ToSQL = false;
  FltSumRestExist = static_cast<TFltBoolean*>(make("TFltBoolean", QString(), QStringLiteral("Ненулевой остаток"), "FltSumRestExist"));
  FltSumRestExist->ToSQL = false;
  FltSumRestExist->IsNull = false;
  AddFltString(flt, nullptr, next(), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), QString(), QStringLiteral("Mis.Comm"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike))
      ->SetIsOn(false);
  AddSrcFinFilter(flt, nullptr, next(), QStringLiteral("Mis.SrcFin"))->SetIsOn(false);
  make("TFltBoolean", QStringLiteral("Mis.Closed"), QStringLiteral("Закрытые"), "FltClosed");
  FltCou = AddCouFilter(flt, QStringLiteral("Mis.Reg"));
}

TFldsRec* TGridRspMis::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TRspMisRec(qSelect->DatabaseName());
}

// The order becomes the master record, so CheckAction can later take a new report's centre and
// date from it. Execute works the kind out again from that same record.
void TGridRspMis::SetupCashOrderSelector(TFldsRec* Order) {
  SetMasterRecord(Order);
  MasterKind = 2;
  SetupPersonSelector(FieldIntOf(Order, QStringLiteral("CodeKor")));
}

// Puts selection back among the actions, since the constructor drops it, and makes the filter
// fields before touching them: this runs ahead of Execute, when the pointers may still be null.
void TGridRspMis::SetupPersonSelector(int Person) {
  TActionSet actions;
  GetActions(actions);
  actions.set(actSelect);
  SetActions(actions);
  CreateFilterFields();
  FltEmp->SetMultiSelected(false);
  FltEmp->SetValue(Variant(Person));
  FltEmp->SetIsOn(true);
  // The locked field has a second use: CheckAction takes its person as the default of a new report
  // because UsrEdit is off.
  FltEmp->SetUsrEdit(false);
  FltEmp->CanRestored = false;
  // True picks the reports with a remainder or without sums; false would pick the opposite set,
  // see SumCondition.
  FltSumRestExist->Value = true;
  FltSumRestExist->SetIsOn(true);
  FltDateReg->SetMinValue(0);
  FltDateReg->SetMaxValue(0);
  FltDateReg->SetMinOn(false);
  FltDateReg->SetMaxOn(false);
  // On a workstation that is not the head centre's, the centre filter stays as AddCouFilter made
  // it.
  if (FltCou && OwnCouNo() == HeadCouNo()) FltCou->SetIsOn(false);
}

int SelectAdvanceReportOfPerson(QWidget* Owner, int Person) {
  TGridRspMis list(Owner);
  list.SetupPersonSelector(Person);
  Variant key;
  return list.ExecuteSelect(key) ? key.ToInt() : 0;
}

// Takes over the caller's query: whatever it held is closed first, and it is closed again on
// return. A document without a registration gives no rows, and a registration without a payment
// gives a null KeyPay through the left join; both answer false.
bool AdvanceRegistrationPaid(TAmbQuery* Query, const QString& TableId, int DocId) {
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT Rsp.Code,Pay.KeyPay FROM RSPDOC Rsp LEFT JOIN Pay Pay ON Pay.KeyGroup=Rsp.KeyPay"),
                 QStringLiteral("WHERE Rsp.CodeDoc=") + SqlIntLiteral(DocId) + QStringLiteral(" AND Rsp.Table_Id=") + SqlStrLiteral(TableId) +
                     QStringLiteral(" AND COALESCE(Rsp.Code,0)<>0")});
  const bool paid = !Query->IsEmpty() && !Query->Fields(1)->IsNull() && Query->Fields(1)->AsInteger() != 0;
  Query->Close();
  return paid;
}

// The kind, and the filter fields that depend on it, must exist before the base class runs,
// because the conditions and the defaults of new records read them.
int TGridRspMis::Execute() {
  FindMasterKind();
  return TGridTools::Execute();
}

// Gives the condition on RspMission without the word WHERE, which PrepareQuery adds when the text
// is not blank. The parentheses keep an OR inside the filter's text from mixing with the
// conditions joined by AND after it.
void TGridRspMis::GetWhere(QString& Text) {
  Text.clear();
  QString flt;
  TGridTools::GetWhere(flt);
  if (!flt.trimmed().isEmpty()) AppendAndCond(Text, QLatin1Char('(') + flt + QLatin1Char(')'));
  // The current budget limits just the standalone list. A cash order's selector, kind 2, is not
  // limited by it.
  if (MasterKind == 0 && IsStandalone())
    if (const int bud = ListBudget(); bud != 0) AppendAndCond(Text, QStringLiteral("Mis.BudCode=") + SqlIntLiteral(bud));
  // The person comes from the card itself, and the balance date is the first one included: with
  // DateRest of 1 March, a report of 1 March stays and one of 28 February goes.
  if (MasterKind == 1) {
    AppendAndCond(Text, QStringLiteral("Mis.CodeEmp=") + SqlIntLiteral(FieldIntOf(MasterRecord, QStringLiteral("CodeEmp"))));
    // A card without a balance date holds every report of the person.
    if (const TDateTime rest = DateOf(MasterRecord, "DateRest"); !rest.IsZero())
      AppendAndCond(Text, QStringLiteral("Mis.DateReg>=") + SqlDateLiteral(rest));
  }
}

// Used by both the totals query and the list's select, so the totals line is computed under the
// same condition as the rows. Both queries must therefore give the working table the alias Mis.
// The two remainder switches are joined with AND when both are on.
QString TGridRspMis::SumCondition() {
  if (MasterKind != 0 && MasterKind != 2) return {};
  QString cond;
  if (FltSumRest && FltSumRest->GetIsOn())
    if (const QString s = FltSumRest->GetSql(); !s.isEmpty()) AppendAndCond(cond, s);
  // Switched on with a false value, the filter shows the settled reports: income 100 and expense
  // 100 pass, while 100 and 40 do not.
  if (FltSumRestExist && FltSumRestExist->GetIsOn())
    AppendAndCond(cond, FltSumRestExist->Value ? kNonZeroRest : QStringLiteral("(NOT (") + kNonZeroRest + QStringLiteral("))"));
  return cond.isEmpty() ? QString() : QStringLiteral("WHERE ") + cond;
}

void TGridRspMis::PrepareQuery() {
  const QString t = WorkTable();
  const bool numReg = HasNumReg();
  // Everything that reads the table has to happen inside this body, the opening of the list
  // included, because the table is dropped with it.
  RunDroppingTable(qSelect->DatabaseName(), t, [&] {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    // A temporary table lasts as long as its session, so one left under this name would make
    // CREATE fail; hence the drop first.
    RunQueryLines(&q, false,
                  {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + t +
                       QStringLiteral(" (Id INT NULL, BudCode INT NULL, SrcFin INT NULL, Reg SMALLINT NULL,") +
                       (numReg ? QStringLiteral(" NumReg VARCHAR(10) NULL,") : QString()) +
                       QStringLiteral(" DateReg TIMESTAMP(0) NULL, DateRep TIMESTAMP(0) NULL, CodeEmp INT NULL, SumIn NUMERIC(19,4) NULL,"
                                      " SumOut NUMERIC(19,4) NULL, SumDif NUMERIC(19,4) NULL, CodeType INT NULL, Comm VARCHAR(140) NULL,"
                                      " Closed SMALLINT NULL);")});
    // The condition may name Emp.SbdCode through the subdivision filter. That is why the insert
    // joins Employee although it stores no column of it; the outer join keeps reports whose
    // employee is not found.
    QString where;
    GetWhere(where);
    // NumReg must stand at the same place in the insert list and in the select, between Reg and
    // CodeType. Documents of 500 in and 320 out give a remainder of 180; a report without
    // documents gets null income and expense and a remainder of 0, a case kNonZeroRest lets
    // through.
    const QString num = numReg ? QStringLiteral("NumReg,") : QString();
    // The reports with their documents' sums in one pass, rather than a sum per report.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO ") + t + QStringLiteral("(Id,DateReg,DateRep,CodeEmp,BudCode,SrcFin,Reg,") + num +
                       QStringLiteral("CodeType,Comm,Closed,SumIn,SumOut,SumDif)"),
                   QStringLiteral("SELECT Mis.Id,Mis.DateReg,Mis.DateRep,Mis.CodeEmp,Mis.BudCode,Mis.SrcFin,Mis.Reg,") +
                       (numReg ? QStringLiteral("Mis.NumReg,") : QString()) +
                       QStringLiteral("Mis.CodeType,Mis.Comm,Mis.Closed,Rsp.SumIn,Rsp.SumOut,COALESCE(Rsp.SumIn,0)-COALESCE(Rsp.SumOut,0)"),
                   QStringLiteral("FROM RspMission Mis"), QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.KeyEmp=Mis.CodeEmp"),
                   QStringLiteral("LEFT JOIN LATERAL (SELECT SUM(CASE WHEN Doc.FlgDir=0 THEN Doc.SumDoc END) SumIn,"
                                  "SUM(CASE WHEN Doc.FlgDir=1 THEN Doc.SumDoc END) SumOut FROM RSPDOC Doc WHERE Doc.RspMis=Mis.Id) Rsp ON true"),
                   where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where});
    // The totals are read by position, so the count, the income and the expense must keep this
    // order.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT COUNT(*),SUM(Mis.SumIn) SumIn,SUM(Mis.SumOut) SumOut FROM ") + t + QStringLiteral(" Mis"),
                   SumCondition()});
    OpenWithTotals(q);
  });
}

// Each reference may be absent. The fallbacks then supply a plain column or a typed null under the
// same alias, because GetColumns and the default order name FIO, SbdName, TypName and BudName
// either way. A join is left out together with the columns that need it.
void TGridRspMis::BuildQuery() {
  TGridTools::BuildQuery();
  TEmpRefClass* emp = EmployeeRef();
  TSbdRefClass* sbd = SubdivisionRef();
  TBudgetRef* bud = BudgetRef();
  TKasTypeRef* typ = KasTypeRef();
  QStringList sql{QStringLiteral("SELECT"),
                  QStringLiteral("Mis.Id,Mis.DateReg,Mis.DateRep,Emp.TabNum,") +
                      (emp ? emp->QualifiedName(QStringLiteral("Emp")) : QStringLiteral("Emp.Family")) + QStringLiteral(" FIO,") +
                      (sbd ? sbd->QualifiedName(QStringLiteral("Sbd")) : QStringLiteral("CAST(NULL AS VARCHAR(1))")) + QStringLiteral(" SbdName,"),
                  QStringLiteral("Mis.SumIn,Mis.SumOut,Mis.SumDif,") +
                      (typ ? typ->QualifiedName(QStringLiteral("Typ")) : QStringLiteral("CAST(NULL AS VARCHAR(1))")) + QStringLiteral(" TypName,"),
                  QStringLiteral("Mis.Comm,Mis.Closed,") + (bud ? bud->QualifiedName(QStringLiteral("Bud")) : QStringLiteral("Bud.Name")) +
                      QStringLiteral(" BudName,Mis.SrcFin,Mis.Reg,Mis.CodeEmp,Mis.BudCode,Mis.CodeType") +
                      (HasNumReg() ? QStringLiteral(",Mis.NumReg") : QString()),
                  QStringLiteral("FROM ") + WorkTable() + QStringLiteral(" Mis")};
  if (typ) sql << typ->GetJoin(QStringLiteral("Typ"), QStringLiteral("Mis.CodeType"));
  sql << QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.KeyEmp=Mis.CodeEmp");
  if (sbd) sql << sbd->GetJoin(QStringLiteral("Sbd"), QStringLiteral("Emp.SbdCode"));
  sql << (bud ? bud->GetJoin(QStringLiteral("Bud"), QStringLiteral("Mis.BudCode"))
              : QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=Mis.BudCode"));
  // The condition has to follow the last join and come before the order, which AssignOrdered adds.
  // It is an empty line when no remainder switch applies.
  sql << SumCondition();
  AssignOrdered(sql);
}

// The middle part of each entry names a column or alias of BuildQuery's select, so renaming one
// there means renaming it here.
void TGridRspMis::GetColumns(QStringList& List) {
  List.clear();
  if (HasNumReg()) List << QStringLiteral("Номер;Mis.NumReg;10");
  List << QStringLiteral("Дата;Mis.DateReg;10") << QStringLiteral("Отч.дата;Mis.DateRep;10") << QStringLiteral("Назначение;TypName;10")
       << QStringLiteral("Таб.номер;Emp.TabNum;10") << QStringLiteral("Ф.И.О.;FIO;30") << QStringLiteral("Подразделение;SbdName;20")
       << QStringLiteral("Приход;Mis.SumIn;12") << QStringLiteral("Расход;Mis.SumOut;12") << QStringLiteral("Остаток;Mis.SumDif;12")
       << QStringLiteral("Комментарий;Mis.Comm;30") << QStringLiteral("Закрыта;Mis.Closed;6") << QStringLiteral("Бюджет;BudName;15")
       << QStringLiteral("Ист.фин.;Mis.SrcFin;8") << QStringLiteral("ЦОУ;Mis.Reg;12");
}

void TGridRspMis::SetupFields(TDataSet* DataSet) {
  TGridRspList::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("Closed"))) {
    // Null and 0 show as blank, any other value as a star. The grid's drawing handler looks for
    // exactly this text.
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = !F.IsNull() && F.AsInteger() != 0 ? QStringLiteral("*") : QString(); };
  }
  QString money;
  GetMoneyFormat(money);
  if (TField* f = DataSet->FindField(QStringLiteral("SumDif"))) f->SetDisplayFormat(money);
}

// May change the requested action: a deletion can turn into a view, and an addition can be
// cancelled. For an addition or a copy it also fills fields of the record.
void TGridRspMis::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (!rec || Action == actNone) return;
  if (Action == actDelete) {
    TBuhSection* buh = BuhSection();
    // Without a current accounting section a default one answers for the first open date.
    TBuhSection plain;
    if (!buh) buh = &plain;
    const TDateTime open = buh->FirstOpenDate(FieldIntOf(rec, QStringLiteral("BudCode")));
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    // Counts the entries of the report's documents, posted under the documents' own table, that
    // are dated before the first open date. If that date is 1 April, an entry of 31 March blocks
    // the deletion and one of 1 April does not.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT"), QStringLiteral("COUNT(*)"), QStringLiteral("FROM BUHPROV Prv"),
                   QStringLiteral("JOIN RSPDOC Doc ON Doc.Code=Prv.Doc_ID"), QStringLiteral("AND Prv.Table_Id=") + SqlStrLiteral(kRspOwnTable),
                   QStringLiteral("WHERE Doc.RspMis=") + SqlIntLiteral(FieldIntOf(rec, QStringLiteral("Id"))),
                   QStringLiteral("AND Prv.DateReg<") + SqlDateLiteral(open)});
    const int closed = q.Fields(0)->AsInteger();
    q.Close();
    if (closed != 0) {
      ShowMessage(QStringLiteral("Есть проводки из закрытого периода проводок"));
      Action = actView;
    }
    return;
  }
  // A copy gets just its centre set here; the person, date and budget below are defaults for an
  // addition.
  if (Action != actAdd && Action != actCopy) return;
  const auto set = [rec](const char* Name, const Variant& Value) { SetFieldOf(rec, QLatin1String(Name), Value); };
  set("Reg", Variant(MasterKind == 2 ? FieldIntOf(MasterRecord, QStringLiteral("RegCode")) : OwnCouNo()));
  if (Action != actAdd) return;
  TFldRec* date = rec->FindField(QStringLiteral("DateReg"));
  // Nonzero only when the person filter is locked, as SetupPersonSelector leaves it. A person the
  // user picked in an ordinary filter does not become a default.
  const int fixedEmp = FltEmp && !FltEmp->UsrEdit && !FltEmp->SelectedCode.IsNull() ? FltEmp->SelectedCode.ToInt() : 0;
  if (MasterKind == 1) {
    set("CodeEmp", Variant(FieldIntOf(MasterRecord, QStringLiteral("CodeEmp"))));
    if (date) {
      // Starting at the card's balance date keeps the new report inside the card's own list, which
      // begins at that date. Without one the date is left empty.
      const TDateTime rest = DateOf(MasterRecord, "DateRest");
      if (rest.IsZero()) date->Clear();
      else date->SetAsDateTime(rest);
    }
  } else {
    if (fixedEmp != 0) set("CodeEmp", Variant(fixedEmp));
    // From a cash order the report takes the order's date, otherwise today's.
    if (date) date->SetAsDateTime(MasterKind == 2 ? DateOf(MasterRecord, "DateDoc") : TDateTime::Today());
  }
  // Comes last because it may open a window. No budget means no new report, whatever was filled in
  // above.
  const int budget = BudgetForNew();
  if (budget == 0) {
    Action = actNone;
    return;
  }
  set("BudCode", Variant(budget));
}

// The period appears only without a master record, and the budget's name in brackets only when a
// budget is current and its row is found.
QString TGridRspMis::ListCaption() {
  QString text = kCaption;
  if (!MasterRecord && FltDateReg) text += QLatin1Char(' ') + FltDateReg->GetValueCaption();
  if (const int bud = ListBudget(); bud != 0) {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT Name FROM BuhSrcFin WHERE Id=") + SqlIntLiteral(bud)});
    if (!q.IsEmpty()) text += QStringLiteral(" (") + q.Fields(0)->AsString().trimmed() + QLatin1Char(')');
    q.Close();
  }
  return text;
}

void TGridRspMis::OpenJournalOrder() {
  // The options are a shared object that the report window reads, so the period is copied before
  // the window is created. A bound that is switched off becomes an empty date; without filter
  // fields the earlier period stays.
  TRspMisRepOptions& o = RspMisRepOptions();
  if (FltDateReg) {
    o.DateBeg = FltDateReg->MinOn() ? TDateTime(FltDateReg->MinValue()) : TDateTime();
    o.DateEnd = FltDateReg->MaxOn() ? TDateTime(FltDateReg->MaxValue()) : TDateTime();
  }
  auto* w = new TGridRspMisRep();
  // The window has no parent, so closing it is what frees it.
  w->FreeOnClose = true;
  w->Execute();
}
