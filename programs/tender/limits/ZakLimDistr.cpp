/*
 * Builds and shows how the limits received in a year were distributed, and edits those
 * distributions. The grid turns its filters into parameters, ZakLimDistrFillSql turns these into
 * statements that fill the temporary table tmp_Tmp, and PrepareQuery runs them before the list
 * query reads that table. The two procurement commands go from MarkedPairs to MoveZakCodes, which
 * changes ZakCbcNoZak, and then reopen the list so that everything is summed anew. MoveZakCodes
 * uses the name tmp_Tmp for a table of its own, so a list has to be refilled before it is read
 * again. The remaining functions build filters and editors for the list and its edit window.
 */
#include "ZakLimDistr.h"

#include "AmbDBGrid.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridTemplate.h"
#include "LogRecAvto.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"
#include "UserRef.h"
#include "WindowActions.h"
#include "ZakRules.h"
#include "ZakSection.h"
#include "ZakSqlParts.h"
#include "TenderLists.h"

#include <QtCore/QDate>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

std::function<void()> MoveZakCodesStepHook;

namespace {

const QString kTmp = QStringLiteral("#Tmp");

// Reuses one query object for each statement in turn; the temporary table of MoveZakCodes exists
// only in the session that made it, so its steps must share a connection.
void Exec(TAmbQuery& Q, const QString& Sql) {
  Q.Close();
  Q.SQL().Assign(QStringList{Sql});
  RunQuery(&Q, false);
}

}  // namespace

// ---- statements ----

QStringList ZakLimDistrFillSql(const TZakLimDistrParams& P) {
  const QString y1 = SqlDateLiteral(TDateTime::EncodeDate(P.Year, 1, 1));
  // The upper bound is exclusive: year 2024 takes entries from 2024-01-01 up to but not including
  // 2025-01-01, so an entry with a time of day on 31 December still counts.
  const QString y2 = SqlDateLiteral(TDateTime::EncodeDate(P.Year + 1, 1, 1));
  // Budget 0 leaves this text empty; both conditions below then get an empty part, which SqlAnd
  // drops, and every budget is read.
  const QString bud = P.BudCode != 0 ? QString::number(P.BudCode) : QString();
  QStringList s;
  // Row kinds in this table: IsRec 1 is a distribution row and the only kind with an Id, IsRec 0
  // is a code row, and the total row has IsAll 1 with IsRec null. Nn tells partial code rows (1)
  // from finished ones (0). The leading drop lets the same session fill the table again.
  s << QStringLiteral("DROP TABLE IF EXISTS tmp_Tmp")
    << QStringLiteral(
           "CREATE TEMP TABLE tmp_Tmp (Nn SMALLINT NULL, IsAll SMALLINT NULL, IsRec SMALLINT NULL, Id INT NULL,"
           " BudCode INT NULL, Reg SMALLINT NULL, CBC VARCHAR(25) NULL, COSGU VARCHAR(3) NULL, OKPD VARCHAR(12) NULL,"
           " SumRep NUMERIC(19,4) NULL, SumAll NUMERIC(19,4) NULL, SumDif NUMERIC(19,4) NULL, SumOst NUMERIC(19,4) NULL,"
           " UserID INT NULL, ChgDate TIMESTAMP(0) NULL)")
    << QStringLiteral("CREATE INDEX ON tmp_Tmp (Id)") << QStringLiteral("CREATE INDEX ON tmp_Tmp (CBC, COSGU)");
  // An entry counts as received only if its debit account meets the first account condition and
  // its credit account the second, within the chosen budget, centre and year.
  const QString prvCond =
      SqlAnd({PlanIdCondSql(QStringLiteral("Prv.Plan_Id")), bud.isEmpty() ? QString() : QStringLiteral("Prv.BudCode=") + bud, P.PrvCouCond,
           AccOrSubAccCondSql(QStringLiteral("Prv.Deb"), P.Acc501_05), AccOrSubAccCondSql(QStringLiteral("Prv.Cre"), P.Acc_501_12),
           QStringLiteral("Prv.DateReg>=") + y1, QStringLiteral("Prv.DateReg<") + y2});
  // Null codes are stored as empty strings because the later steps match codes with plain
  // equality, and in SQL null equals nothing.
  s << QStringLiteral(
           "INSERT INTO tmp_Tmp (Nn, IsRec, BudCode, Reg, CBC, COSGU, SumRep) SELECT 1, 0, Prv.BudCode, Prv.DebReg,"
           " COALESCE(Prv.DebCBC,''), COALESCE(Prv.DebCOSGU,''), SUM(Prv.SumPrv) FROM BUHPROV Prv WHERE ") +
           prvCond + QStringLiteral(" GROUP BY Prv.BudCode, Prv.DebReg, COALESCE(Prv.DebCBC,''), COALESCE(Prv.DebCOSGU,'')");
  const QString distrCond = SqlAnd({PlanIdCondSql(QStringLiteral("Plan_Id")), bud.isEmpty() ? QString() : QStringLiteral("BudCode=") + bud,
                                 P.DistrCouCond, QStringLiteral("y=") + QString::number(P.Year)});
  // Nn is left null here. Together with IsRec 1 this keeps the distribution rows out of the later
  // delete of partial rows.
  s << QStringLiteral(
           "INSERT INTO tmp_Tmp (IsRec, Id, BudCode, Reg, CBC, COSGU, OKPD, SumAll, UserID, ChgDate)"
           " SELECT 1, Id, BudCode, Reg, CBC, COSGU, OKPD, SumAll, UserID, ChgDate FROM ZakLimDistr WHERE ") +
           distrCond;
  // Has to run before the sums are made, so that code rows and the total cover only the codes that
  // stay. 1 removes the codes listed in ZakCbcNoZak, 0 removes those not listed, and -1 adds no
  // statement.
  if (P.Procurement == 1)
    s << QStringLiteral("DELETE FROM tmp_Tmp Dst USING ZakCbcNoZak Src WHERE Src.COSGU=Dst.COSGU AND Src.Cbc=Dst.CBC");
  else if (P.Procurement == 0)
    s << QStringLiteral(
        "DELETE FROM tmp_Tmp Dst WHERE NOT EXISTS (SELECT 1 FROM ZakCbcNoZak Src WHERE Src.COSGU=Dst.COSGU AND Src.Cbc=Dst.CBC)");
  // Received and distributed sums first stand as separate partial rows, which are then folded into
  // one row per code. Received 100 with distributions of 30 and 50 gives partials 100 and 80,
  // whose differences 100 and -80 add up to a remainder of 20; COALESCE keeps a one-sided partial
  // from giving null. The partials must be gone before the update, so that each code has one
  // source row, and 20 lands on the code row and both distributions. The total comes last and adds
  // code rows only, or the distributions would count twice.
  s << QStringLiteral(
           "INSERT INTO tmp_Tmp (Nn, IsRec, BudCode, Reg, CBC, COSGU, SumAll) SELECT 1, 0, BudCode, Reg, CBC, COSGU, SUM(SumAll)"
           " FROM tmp_Tmp WHERE IsRec=1 GROUP BY BudCode, Reg, CBC, COSGU")
    << QStringLiteral(
           "INSERT INTO tmp_Tmp (Nn, IsRec, BudCode, Reg, CBC, COSGU, SumRep, SumAll, SumDif) SELECT 0, 0, BudCode, Reg, CBC, COSGU,"
           " SUM(SumRep), SUM(SumAll), SUM(COALESCE(SumRep,0)-COALESCE(SumAll,0)) FROM tmp_Tmp WHERE IsRec=0"
           " GROUP BY BudCode, Reg, CBC, COSGU")
    << QStringLiteral("DELETE FROM tmp_Tmp WHERE IsRec=0 AND Nn<>0")
    // Plain equality on purpose: a row without a budget or centre gets no remainder.
    << QStringLiteral(
           "UPDATE tmp_Tmp Tmp SET SumOst=Cod.SumDif FROM tmp_Tmp Cod WHERE Cod.IsRec=0 AND Cod.BudCode=Tmp.BudCode"
           " AND Cod.Reg=Tmp.Reg AND Cod.CBC=Tmp.CBC AND Cod.COSGU=Tmp.COSGU")
    << QStringLiteral(
           "INSERT INTO tmp_Tmp (IsAll, SumRep, SumAll, SumDif) SELECT 1, SUM(SumRep), SUM(SumAll), SUM(SumDif) FROM tmp_Tmp"
           " WHERE IsRec=0");
  // The order of the list is binding, since each statement works on the rows the earlier ones
  // left. Even an empty selection yields a total row, because an aggregate without GROUP BY
  // returns one row.
  return s;
}

QStringList ZakLimDistrListSql() {
  TCustomRef* bud = BudgetRef();
  TCustomRef* cou = CouRef();
  TCustomRef* usr = UserRef();
  QStringList l;
  // A reference that is not available is replaced by a null column under the same name, so the
  // grid columns and field handlers that look for BudName, CouName or UsrName still find a field.
  l << QStringLiteral("SELECT Tmp.ID, Tmp.IsAll, Tmp.IsRec, Tmp.BudCode, ") +
           (bud ? bud->NameSelectItem(QStringLiteral("Bud")) : QStringLiteral("NULL BudName")) + QStringLiteral(", Tmp.Reg, ") +
           (cou ? cou->NameSelectItem(QStringLiteral("Cou")) : QStringLiteral("NULL CouName")) +
           QStringLiteral(", Tmp.CBC, Tmp.COSGU, Tmp.OKPD, Tmp.SumAll, Tmp.SumRep, Tmp.SumDif, Tmp.SumOst, ") +
           (usr ? usr->QualifiedName(QStringLiteral("Usr")) : QStringLiteral("NULL")) + QStringLiteral(" UsrName, Tmp.ChgDate")
    << QStringLiteral("FROM tmp_Tmp Tmp");
  // The aliases must be the ones used in the select list above, and a join is added under the same
  // test as its name column.
  if (bud) l << bud->GetJoin(QStringLiteral("Bud"), QStringLiteral("Tmp.BudCode"));
  if (cou) l << cou->GetJoin(QStringLiteral("Cou"), QStringLiteral("Tmp.Reg"));
  if (usr) l << usr->GetJoin(QStringLiteral("Usr"), QStringLiteral("Tmp.UserID"));
  // The old server sorted NULL first: code rows (no OKPD) lead, the total row (IsAll 1) ends.
  l << QStringLiteral(
      "ORDER BY Tmp.IsAll NULLS FIRST, Tmp.BudCode NULLS FIRST, Tmp.Reg NULLS FIRST, Tmp.CBC NULLS FIRST, Tmp.COSGU NULLS FIRST,"
      " Tmp.IsRec NULLS FIRST, Tmp.OKPD NULLS FIRST");
  return l;
}

void MoveZakCodes(TAmbQuery* Query, const QList<TZakCodePair>& Pairs, bool Out, int UserCode) {
  // Each tuple is written as (Cbc, COSGU), the order of the insert's column list below and not
  // that of the table definition.
  QStringList values;
  for (const TZakCodePair& p : Pairs)
    if (!p.first.trimmed().isEmpty() && !p.second.trimmed().isEmpty())
      values << QLatin1Char('(') + SqlStrLiteral(p.first.trimmed()) + QLatin1Char(',') + SqlStrLiteral(p.second.trimmed()) + QLatin1Char(')');
  // Leaves before the transaction starts, so an empty selection does not touch tmp_Tmp either.
  if (values.isEmpty()) return;
  TAmbQuery& q = *Query;
  // The delete and the insert belong together: a failure between them must not lose the pairs.
  RunInTransaction(&q, [&] {
    Exec(q, QStringLiteral("DROP TABLE IF EXISTS tmp_Tmp"));
    Exec(q, QStringLiteral("CREATE TEMP TABLE tmp_Tmp (COSGU VARCHAR(3) NULL, Cbc VARCHAR(25) NULL)"));
    Exec(q, QStringLiteral("CREATE INDEX ON tmp_Tmp (Cbc, COSGU)"));
    // Sent in blocks of 500 to bound the length of a statement: 1200 pairs make inserts of 500,
    // 500 and 200 rows.
    for (qsizetype i = 0; i < values.size(); i += 500)
      Exec(q, QStringLiteral("INSERT INTO tmp_Tmp (Cbc, COSGU) VALUES ") + values.mid(i, 500).join(QLatin1Char(',')));
    // Done in both directions. For Out it means that a pair already listed is replaced with the
    // new user and time instead of appearing twice.
    Exec(q, QStringLiteral("DELETE FROM ZakCbcNoZak Dst USING tmp_Tmp Src WHERE Src.COSGU=Dst.COSGU AND Src.Cbc=Dst.Cbc"));
    if (MoveZakCodesStepHook) MoveZakCodesStepHook();
    if (Out) {
      // New keys as the record layer makes them: MAX + 1 under its counter lock of the table,
      // taken in a statement of its own.
      Exec(q, QStringLiteral("SELECT AmbSerialize('amb counter zakcbcnozak ')"));
      // With a highest Id of 40, three distinct pairs get 41, 42 and 43; an empty table starts at
      // 1. DISTINCT is needed because a code row and its distribution rows carry the same pair, as
      // do rows of different budgets or centres, and the marked rows are passed on without
      // removing repeats.
      Exec(q, QStringLiteral("INSERT INTO ZakCbcNoZak (Id, COSGU, Cbc, UserID, ChgDate)"
                             " SELECT (SELECT COALESCE(MAX(Id),0) FROM ZakCbcNoZak) + ROW_NUMBER() OVER (ORDER BY Cbc, COSGU),"
                             " COSGU, Cbc, ") +
                  QString::number(UserCode) +
                  QStringLiteral(", LOCALTIMESTAMP(0) FROM (SELECT DISTINCT COSGU, Cbc FROM tmp_Tmp) Src"));
    }
    Exec(q, QStringLiteral("DROP TABLE tmp_Tmp"));
  });
}

// ---- the list ----

TGridZakLimDistr::TGridZakLimDistr(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridZakLimDistr"));
  setWindowTitle(QStringLiteral("Распределение лимитов"));
  GridTemplate->Version = 1;
  auto* flt = EnsureDBFlt(this);
  // The year serves all three sources; the conditions are written by the list itself.
  AddLimitYearCouFilters(flt, QString(), FltYear, FltCou);
  FltZakup = AddZakupFilter(flt);
  AskFilter = true;

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ZakLimDistr");
  // Code rows and the total row have a null Id, so only distribution rows can be addressed by this
  // key.
  KeyFields = QStringLiteral("Id");
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormZakLimDistr>();

  // Both commands carry the change button's tag, so they follow the change right.
  const QVariant tag = BtnChange->property("tag");
  // Makes one toolbar command. Each is inserted directly before the exit button, so the commands
  // stand in the order of the calls below; Out is captured by value and tells MoveMarked the
  // direction.
  auto command = [this, tag](const char* Name, const char* Caption, const char* Hint, int Picture, bool Out) {
    auto* a = new QAction(QString::fromUtf8(Caption), this);
    a->setObjectName(QLatin1String(Name));
    a->setToolTip(QString::fromUtf8(Hint));
    a->setProperty("tag", tag);
    if (DMBmp) DMBmp->AssignItemImage(a, Picture, false);
    ButtonBar->insertAction(BtnExit, a);
    SetItemDisplayMode(a, 1, true);
    connect(a, &QAction::triggered, this, [this, Out] { RunCommand([this, Out] { MoveMarked(Out); }); });
    return a;
  };
  BtnNoZak = command("BtnNoZak", "Не закупки", "Установить,что КБК не закупка", 1, true);
  BtnToZak = command("BtnToZak", "В закупки", "Установить,что КБК - закупка", 2, false);

  CollectActions();
  SetTenderListActions(this, {actSelect, actSort, actRefresh});
  // Moving between code, distribution and total rows switches the record buttons.
  auto previous = DataSource->OnDataChange;
  // The handler found here is kept and called first, so its work is not lost. A null Field means
  // the change concerns the row as a whole; a change of a single field does not need the buttons
  // checked again.
  DataSource->OnDataChange = [this, previous](TDataSource& Source, TField* Field) {
    if (previous) previous(Source, Field);
    if (!Field) RefreshActionControls();
  };
  resize(1000, 520);
}

TGridZakLimDistr::~TGridZakLimDistr() = default;

int TGridZakLimDistr::Year() const {
  auto* y = static_cast<TFltNumeric*>(FltYear);
  // The cast relies on AddLimitYearCouFilters having created the field as a numeric filter. A
  // missing filter, one that is off and a value of zero or less all lead to the current year.
  const int v = y && y->GetIsOn() ? int(y->Value()) : 0;
  return v > 0 ? v : QDate::currentDate().year();
}

TZakLimDistrParams TGridZakLimDistr::Params() const {
  TZakLimDistrParams p;
  p.Year = Year();
  p.BudCode = CurrentBudCode();
  // One centre filter serves two tables, so its condition is written twice: on DebReg for the
  // ledger entries and on Reg for the distributions.
  p.PrvCouCond = FltCondOn(FltCou, QStringLiteral("Prv.DebReg"));
  p.DistrCouCond = FltCondOn(FltCou, QStringLiteral("Reg"));
  // Three states: filter on with yes gives 1, on with no gives 0, and off or absent gives -1.
  p.Procurement = FltZakup && FltZakup->GetIsOn() ? (FltZakup->Value ? 1 : 0) : -1;
  p.Acc501_05 = RptAcc501_05();
  p.Acc_501_12 = RptAcc_501_12();
  return p;
}

TFldsRec* TGridZakLimDistr::CreateRecord() { return new TLogRecAvto(QStringLiteral("ZakLimDistr"), QStringLiteral("Id"), qSelect->DatabaseName()); }

int TGridZakLimDistr::RowInt(const char* Name) const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  TField* f = ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString TGridZakLimDistr::RowText(const char* Name) const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return QString();
  TField* f = ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

void TGridZakLimDistr::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // The base class goes first and may change the action, so the defaults are filled in only if it
  // is still an add and there is a record to fill.
  if (Action != actAdd || !DataRec) return;
  // A distribution belongs to a budget: without one the clerk is told, rather than the button
  // greyed without a word.
  if (CurrentBudCode() == 0) {
    ShowMessage(QStringLiteral("Не определен бюджет"));
    Action = actNone;
    return;
  }
  // A field the record does not have is passed over silently.
  auto set = [this](const char* Name, const std::function<void(TFldRec*)>& Body) {
    if (TFldRec* f = DataRec->FindField(QLatin1String(Name))) Body(f);
  };
  const int bud = CurrentBudCode();
  // Budget and centre come from the current settings and not from the row under the cursor; only
  // the codes below are copied from that row.
  const int reg = OwnCouNo();
  set("Plan_Id", [](TFldRec* f) { f->SetAsString(CurrentPlanId()); });
  set("BudCode", [bud](TFldRec* f) { bud ? f->SetAsInteger(bud) : f->Clear(); });
  set("Reg", [reg](TFldRec* f) { f->SetAsInteger(reg); });
  set("y", [this](TFldRec* f) { f->SetAsInteger(Year()); });
  // A distribution row only hides its codes: they are still the row's own.
  for (const char* name : {"CBC", "COSGU"}) {
    const QString v = RowText(name);
    set(name, [v](TFldRec* f) { v.isEmpty() ? f->Clear() : f->SetAsString(v); });
  }
  TDataSet* ds = GetDataSet();
  TField* budF = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("BudCode")) : nullptr;
  TField* regF = budF ? ds->FindField(QStringLiteral("Reg")) : nullptr;
  TField* ost = budF ? ds->FindField(QStringLiteral("SumOst")) : nullptr;
  // The remainder is offered as the new sum only if the current row has the same budget and centre
  // as the new record. On a code with 100 received and 80 distributed the editor starts at 20. The
  // total row has no budget and so offers nothing.
  if (budF && regF && ost && !budF->IsNull() && !regF->IsNull() && budF->AsInteger() == bud && regF->AsInteger() == reg && !ost->IsNull())
    set("SumAll", [ost](TFldRec* f) { f->SetAsCurrency(ost->AsCurrency()); });
}

void TGridZakLimDistr::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  // Code rows and the total row are not records.
  if (Control == BtnChange || Control == BtnDelete || Control == BtnView || Control == BtnCopy)
    Enabled = Enabled && RowInt("Id") != 0;
}

void TGridZakLimDistr::BuildQuery() {
  TGridTools::BuildQuery();
  // Replaces whatever text the base class built. The filters are not in this query, as they
  // already took effect when the temporary table was filled.
  qSelect->SQL().Assign(ZakLimDistrListSql());
}

void TGridZakLimDistr::GetColumns(QStringList& List) {
  List.clear();
  // SumOst has no column although the list selects it: CheckAction reads it for the default sum.
  // IsAll and IsRec likewise only serve the display handlers and the sort order.
  List << QStringLiteral("Бюджет;BudName;10;v") << QStringLiteral("ЦОУ;CouName;10;v") << QStringLiteral("КБК;Tmp.CBC;12")
       << QStringLiteral("КОСГУ;Tmp.COSGU;10") << QStringLiteral("ОКПД;Tmp.OKPD;18") << QStringLiteral("Получено;Tmp.SumRep;14")
       << QStringLiteral("Распределено;Tmp.SumAll;14") << QStringLiteral("Остаток;Tmp.SumDif;14")
       << QStringLiteral("Последнее изменение;UsrName;15");
}

void TGridZakLimDistr::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // Filling and opening both happen inside the callback, so the table is there while the list
  // query is opened. The helper query uses the database name of qSelect because a temporary table
  // cannot be seen from another session.
  RunDroppingTable(&q, kTmp, [&] {
    if (TAmbDatabase* db = FindAmbDatabase(qSelect->DatabaseName())) EnsureCouTable(db);
    for (const QString& stmt : ZakLimDistrFillSql(Params())) RunQueryLines(&q, false, {stmt});
    PrepareAndOpenQuery();
  });
}

void TGridZakLimDistr::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // Looks at the row the dataset stands on when the text is asked for, so one handler serves all
  // rows.
  auto flag = [DataSet](const char* Name) {
    TField* f = DataSet->FindField(QLatin1String(Name));
    return f && !f->IsNull() && f->AsInteger() != 0;
  };
  ShowZakLastChange(DataSet);
  // Changes the displayed text only. MarkedPairs and RowText read AsString, so they still get the
  // code of a distribution row whose cell looks blank. IsAll is tested first, which labels the
  // total row.
  if (TField* f = DataSet->FindField(QStringLiteral("CBC")))
    f->OnGetText = [flag](TField& F, QString& Text, bool) {
      Text = flag("IsAll") ? QStringLiteral("ВСЕГО") : flag("IsRec") ? QString() : F.AsString();
    };
  for (const char* name : {"BudName", "CouName", "COSGU"})
    if (TField* f = DataSet->FindField(QLatin1String(name)))
      f->OnGetText = [flag](TField& F, QString& Text, bool) { Text = flag("IsRec") ? QString() : F.AsString(); };
}

QList<TZakCodePair> TGridZakLimDistr::MarkedPairs() {
  QList<TZakCodePair> pairs;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !grid || !ds->Active() || ds->IsEmpty()) return pairs;
  // With nothing marked, the command works on the row under the cursor.
  if (grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  // The walk moves the cursor through the whole list, so the position is saved and the controls
  // are detached until it is restored.
  const TBookmark at = ds->GetBookmark();
  ds->DisableControls();
  // Pairs come out in list order and may repeat when several rows of one code are marked.
  for (ds->First(); !ds->Eof(); ds->Next())
    if (grid->SelectedRows().Contains(ds->GetBookmark())) {
      const QString cbc = ds->FieldByName(QStringLiteral("CBC"))->AsString().trimmed();
      const QString cosgu = ds->FieldByName(QStringLiteral("COSGU"))->AsString().trimmed();
      if (!cbc.isEmpty() && !cosgu.isEmpty()) pairs << TZakCodePair(cbc, cosgu);
    }
  ds->GotoBookmark(at);
  ds->EnableControls();
  return pairs;
}

void TGridZakLimDistr::MoveMarked(bool Out) {
  if (!AskYesNo(Out ? QStringLiteral("Убрать отмеченные КБК,КОСГУ из закупки?") : QStringLiteral("Добавить отмеченные КБК,КОСГУ в закупки?"),
                QString(), false))
    return;
  // Key and pairs are read while the old rows are still open, and only after the clerk has agreed.
  const Variant key = CurrentKey();
  const QList<TZakCodePair> pairs = MarkedPairs();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  TAmbDatabase* db = FindAmbDatabase(qSelect->DatabaseName());
  // User code 0 is recorded when the database object is not found. If the move throws, the lines
  // below are not reached and the marks stay for another try.
  MoveZakCodes(&q, pairs, Out, db ? db->GetUserCode() : 0);
  // The marks are bookmarks into the rows about to be replaced, so they are dropped before the
  // list is reopened.
  if (TAmbDBGrid* grid = DataGrid()) grid->SelectedRows().Clear();
  LocateKey(key);
  Reopen();
  DoDataChanged();
}

// ---- the edit window ----

TAmbFldRefLookup* ZakLookup(QWidget* Parent, const char* Name, const char* Field, int SysNo) {
  auto* l = new TAmbFldRefLookup(Parent);
  l->setObjectName(QLatin1String(Name));
  l->SetFieldName(QLatin1String(Field));
  l->SetSysNo(SysNo);
  // Without a reference the lookup is still returned, just with no display field or code mode set.
  if (TCustomRef* ref = l->Ref()) {
    l->SetDisplayFieldName(ref->FieldName(RefRoleName));
    l->SetByShifr(ref->HasShifrField());
  }
  return l;
}

QWidget* ZakLookupWithName(TAmbFldRefLookup* Lookup, int SaveButtonWidth) {
  // The box is created under the lookup's present parent and then becomes the parent itself, so it
  // must be made before the lookup is moved. Callers place the returned box in their layout, not
  // the lookup.
  auto* box = new QWidget(Lookup->parentWidget());
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(4);
  Lookup->setParent(box);
  h->addWidget(Lookup, 1);
  auto* name = new QLabel(box);
  // The label is named after its lookup: "EReg" gets "ERegName".
  name->setObjectName(Lookup->objectName() + QStringLiteral("Name"));
  name->setFrameShape(QFrame::Panel);
  name->setFrameShadow(QFrame::Sunken);
  name->setFixedWidth(SaveButtonWidth);
  name->setFixedHeight(Lookup->sizeHint().height());
  h->addWidget(name);
  Lookup->SetDisplayControl(name);
  return box;
}

void AddLimitYearCouFilters(TDBFlt* Filter, const QString& YearTable, TFltField*& Year, TFltSelect*& Cou) {
  auto* year = static_cast<TFltNumeric*>(CreateFltField(QStringLiteral("TFltIntSimple"), Filter, nullptr, QStringLiteral("y"), YearTable,
                                                        QStringLiteral("Год"), QStringLiteral("FltYear"), FltFieldCount(Filter, nullptr)));
  year->SetValue(QDate::currentDate().year());
  year->SetIsOn(true);
  year->CanInvert = false;
  // Keeps the year out of the filter's generated SQL, since the ledger needs a date range where
  // the distributions compare the column y.
  year->ToSQL = false;
  Year = year;
  Cou = AddCouRefFilter(Filter, QStringLiteral("Reg"), nullptr, QString(), QStringLiteral("FltCou"));
  // The condition can still be obtained on request: Params asks for it through FltCondOn, once for
  // each table.
  Cou->ToSQL = false;
}

TFltBoolean* AddZakupFilter(TDBFlt* Filter) {
  auto* zak = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), Filter, nullptr, QStringLiteral("Zakup"), QString(),
                                                       QStringLiteral("Закупки (КБК)"), QStringLiteral("FltZakup"),
                                                       FltFieldCount(Filter, nullptr)));
  // These settings make the list open with procurement codes only, which Params reports as 1.
  zak->Value = true;
  zak->IsNull = false;
  zak->SetIsOn(true);
  zak->CanInvert = false;
  zak->ToSQL = false;
  return zak;
}

TFldEdit* ZakFieldEdit(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  return e;
}

TFldEdit* ZakCbcEdit(QWidget* Parent, const char* Name, const char* Field) {
  TFldEdit* e = ZakFieldEdit(Parent, Name, Field);
  e->SetButtonEditStyle(TAmbButtonEditStyle(1));
  // The captured pointer is the editor that owns the handler, so it is valid whenever the button
  // is clicked.
  e->OnButtonClick = [e](QObject*) { SelectCbcForEdit(e, true); };
  return e;
}

bool ZakCbcAccepted(TFldEdit* Edit) {
  const QString code = Edit->text().trimmed();
  // Surrounding blanks are ignored, but the length must be exactly 20, so an empty code is
  // refused. The letter tests follow Unicode, so Cyrillic capitals pass as well as Latin ones; one
  // small letter is enough to refuse the code.
  bool valid = code.size() == 20;
  for (const QChar c : code) valid = valid && (c.isDigit() || (c.isLetter() && c.isUpper()));
  if (valid) return true;
  Edit->setFocus();
  ShowMessage(QStringLiteral("КБК должен состоять из 20 цифр или заглавных букв"));
  return false;
}

TFormZakLimDistr::TFormZakLimDistr(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormZakLimDistr"));
  setWindowTitle(QStringLiteral("Распределение лимитов"));
  auto* w = new QWidget(this);
  auto* g = new QGridLayout(w);
  // The save button comes from the base class constructor, so its width can be measured here
  // before the form is shown.
  const int nameWidth = BtnOk->sizeHint().width();
  EY = ZakFieldEdit(w, "EY", "y");
  EBudCode = ZakLookup(w, "EBudCode", "BudCode", kBudgetRef);
  EReg = ZakLookup(w, "EReg", "Reg", kCouRef);
  ECbc = ZakCbcEdit(w, "ECbc", "Cbc");
  ECOSGU = ZakLookup(w, "ECOSGU", "COSGU", kBuhCosguRef);
  // The OKPD classifier is not in this build: the code is typed.
  EOKPD = ZakFieldEdit(w, "EOKPD", "OKPD");
  ESumAll = ZakFieldEdit(w, "ESumAll", "SumAll");
  int row = 0;
  // Caption and editor share a grid row; the counter moves on only after the editor is placed, so
  // the calls below set the order from top to bottom.
  auto add = [&](const char* Caption, QWidget* Editor) {
    g->addWidget(new QLabel(QString::fromUtf8(Caption), w), row, 0);
    g->addWidget(Editor, row++, 1);
  };
  add("Год", EY);
  add("Бюджет", ZakLookupWithName(EBudCode, nameWidth));
  add("ЦОУ", ZakLookupWithName(EReg, nameWidth));
  add("КБК ", ECbc);
  add("КОСГУ", ZakLookupWithName(ECOSGU, nameWidth));
  add("ОКПД", EOKPD);
  add("Сумма", ESumAll);
  g->setColumnStretch(1, 1);
  AddControl(w, 1);
  resize(460, 300);
}

void TFormZakLimDistr::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  // The fields are mandatory only while checking is active. Budget and centre are not among them;
  // for new rows CheckAction already refuses to start without a budget.
  for (TFldEdit* e : {EY, ECbc, EOKPD, ESumAll}) e->Required = Active;
  ECOSGU->Required = Active;
}

// The code is examined only after the base class has accepted the record, so its message does not
// come on top of a refusal from there.
bool TFormZakLimDistr::ValidateRecord() { return TChildFormAvto::ValidateRecord() && ZakCbcAccepted(ECbc); }
