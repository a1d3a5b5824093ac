/*
 * Shows the inventory list of assets and prints the inventory statement from the same rows. On
 * each Reopen the filtered cards are grouped into a temporary table and numbered in the window's
 * sort order; the grid then reads that table, and the statement gets its name. One class serves
 * two modes, the current cards (MFCard) and the archive (MFLoss joined to MFCard), and the mode
 * decides the table name, the filter columns and the FROM clause. Facts about the filter, and
 * later the dialog's entries, pass to printing through the shared InventoryPrintState, which must
 * therefore be filled before the texts are collected.
 */
#include "GridMFInv.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormInvPrn.h"
#include "FormMain.h"
#include "InventoryPrintState.h"
#include "CustomMainForm.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "PrInvExc.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "DateEdit.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

namespace {

// Gives the helper statements a query of their own, so that they leave the grid's qSelect alone.
std::unique_ptr<TAmbQuery> NewQuery() {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  return q;
}

// Position and name joined by a blank, an empty part left out.
QString Signatory(const QString& Dol, const QString& Fio) {
  QString s = Dol.trimmed();
  AppendDelimited(s, QStringLiteral(" "), Fio.trimmed());
  return s;
}

}  // namespace

// Builds the filters and print menu once for both modes. The filters are first bound to Los, and
// the closing SetArchiveMode(false) puts the window in the current mode; OpenInventoryStatement
// then sets the mode asked for.
TGridMFInv::TGridMFInv(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridMFInv"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("n");
  DefaultOrder = QStringLiteral("MF.name");
  auto* flt = EnsureDBFlt(this);
  const QString los = QStringLiteral("Los");
  FltCalcMY = CreateFltField(QStringLiteral("TFltPeriod"), flt, nullptr, QStringLiteral("CalcMY"), los, QStringLiteral("Период"),
                             QStringLiteral("FltCalcMY"), 0);
  AddMfAttrFields(flt, F, -1, QStringLiteral("Los."));
  F.FltEmp->Title = QStringLiteral("Мат.-отв.лицо");
  F.FltAnl->Title = QStringLiteral("Шифр аналит.учета");
  F.FltEqp->Title = QStringLiteral("Шифр оборудования");
  F.FltAmr->Title = QStringLiteral("Шифр норм амор.");
  F.FltAmrGroup->Title = QStringLiteral("Группа амортизации");
  if (AddMfPlaceFilter(flt, F, FltFieldCount(flt, nullptr), QStringLiteral("Los.Place"))) F.FltPlace->setObjectName(QStringLiteral("FltWrp"));
  FltFlgExit = AddMfFlgExitFilter(flt, -1, QStringLiteral("Los.FlgExit"));
  if (auto* exit = qobject_cast<TFltBoolean*>(FltFlgExit)) {
    // Assets whose accounting has ended are left out unless the clerk asks for them.
    exit->Value = false;
    // IsNull has to be cleared along with Value and the filter switched on, so that \"false\" acts
    // as a real condition and not as an unset one.
    exit->IsNull = false;
    exit->SetIsOn(true);
  }
  AddMfCouFilter(flt, F, QStringLiteral("Los.Reg"));
  AddMfCbcFilter(flt, F, QStringLiteral("Los.CBC"));
  F.FltName = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltName"), QStringLiteral("Наименование"), QString(),
                           QStringLiteral("Los.Name"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  FltCost = CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("Cost"), los, QStringLiteral("Стоимость"),
                           QStringLiteral("Cost"), FltFieldCount(flt, nullptr));

  SetActions(MakeActionSet({actFilter, actSort}));
  SetRights(MakeActionSet({actView, actFilter, actSort}));

  const struct {
    const char* Name;
    const char* Caption;
    bool Title;
  } items[] = {{"nInvVed", "Инвентаризационная ведомость", false}, {"nInvVedTit", "Инвентаризационная ведомость с тит. листом", true}};
  // Items are inserted before the action that was first at this point, so they precede the
  // existing entries and keep their own order. With an empty menu the null position makes
  // insertAction append.
  QAction* before = nPrints->actions().isEmpty() ? nullptr : nPrints->actions().first();
  for (const auto& it : items) {
    const bool title = it.Title;
    // Kind is read from the clicked item and StatementDate() is called at the click, so the
    // statement gets the period as it stands then, not as it was at construction.
    TRepMenuItem* item = RepCfgList().CreateMenuItem(this, kInvenVedCfg, [this, title](QObject* Sender) {
      const int kind = static_cast<TRepMenuItem*>(Sender)->Kind;
      RunCommand([this, kind, title] { PrintInventoryStatement(this, kind, title, StatementDate()); });
    }, {1, 2, 6});
    item->setObjectName(QLatin1String(it.Name));
    item->setText(QString::fromUtf8(it.Caption));
    nPrints->insertAction(before, item);
    (title ? nInvVedTit : nInvVed) = item;
  }
  InvExc1 = new TpInvExc(this, 0);
  InvExc18 = new TpInvExc(this, 1);
  for (TpInvExc* h : {InvExc1, InvExc18})
    if (QAction* a = h->CreateMenuItem(this, {1, 2, 6, 7})) nPrints->insertAction(before, a);
  CollectActions();
  SetArchiveMode(false);
}

// Covers a window destroyed without passing through DropCardTable; the flag prevents a second drop
// after a normal close.
TGridMFInv::~TGridMFInv() {
  if (FTableMade) DropMfTable(CurrentDatabaseName(), CardTable());
}

// Each mode has its own name, so a current and an archive window can be open together without
// sharing rows.
QString TGridMFInv::CardTable() const { return FArchive ? QStringLiteral("#MFCardInv1") : QStringLiteral("#MFCardInv0"); }

// Must be called before the table is created: CardTable() depends on FArchive, and a later switch
// would make the drop look for the other name.
void TGridMFInv::SetArchiveMode(bool Archive) {
  FArchive = Archive;
  TMfSection* s = SectionAssets();
  const bool placeColumns = s && s->HasPlaceColumns();
  // In the archive query Los is MFLoss and MF is the card; in the current query Los is the card
  // itself and MF does not exist. The place is taken from MF only in the archive, and only when
  // the section has no place columns.
  BindMfColumn(F.FltPlace, (Archive && !placeColumns ? QStringLiteral("MF") : QStringLiteral("Los")) + QStringLiteral(".Place"));
  BindMfColumn(F.FltCou, Archive ? QStringLiteral("MF.Reg") : QStringLiteral("Los.Reg"));
  BindMfColumn(F.FltName, Archive ? QStringLiteral("MF.Name") : QStringLiteral("Los.Name"));
  // The period can be edited and takes part in the SQL only in the archive, because the current
  // cards are not kept by period here.
  FltCalcMY->SetUsrEdit(Archive);
  FltCalcMY->ToSQL = Archive;
  PresetPeriod();
  SetSubType(Archive ? QStringLiteral("1") : QStringLiteral("0"));
  QString caption = Archive ? QStringLiteral("Инвентаризационная ведомость по архиву") : QStringLiteral("Инвентаризационная ведомость");
  if (CurrentBudCode() != 0) caption += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(caption);
}

void TGridMFInv::PresetPeriod() {
  // The period always starts at the calculation month, whatever a saved configuration held.
  auto* period = static_cast<TFltNumeric*>(FltCalcMY);
  // Both bounds are set to the first day of the calculation month, so the preset covers one month.
  // If there is no calculation period the bounds stay as they were.
  const TDateTime calc = MfMonthStart(CalcPeriod());
  if (calc.Value() > 0) {
    period->SetMinValue(calc.Value());
    period->SetMaxValue(calc.Value());
  }
  FltCalcMY->SetIsOn(FArchive);
}

// An empty date in the current mode makes the print dialog offer today; the archive offers the
// first month of the chosen period.
TDateTime TGridMFInv::StatementDate() const {
  if (!FArchive) return TDateTime();
  return MfMonthStart(TDateTime(static_cast<TFltNumeric*>(FltCalcMY)->MinValue()));
}

void TGridMFInv::CreateCardTable() {
  TMfSection* s = SectionAssets();
  // The widths follow the settings, with 20 and 48 used when a setting is missing or not positive.
  // Account takes %1 and InvNum %2, so the order of the two arg calls matters.
  const int inv = s && s->InvNumWidth() > 0 ? s->InvNumWidth() : 20;
  const int acc = AccPathSize() > 0 ? AccPathSize() : 48;
  const QString t = TempTableName(CardTable());
  auto q = NewQuery();
  // The table is dropped first if it exists, so a leftover from the same session does not stop the
  // creation.
  RunQueryLines(q.get(), false,
                {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                 QStringLiteral("CREATE TEMP TABLE ") + t +
                     QStringLiteral(" (n INT NOT NULL DEFAULT 0, NumStr INT NULL, NumStr1 INT NULL, NumStr2 INT NULL, Name VARCHAR(60) NULL,"
                                    " account VARCHAR(%1) NULL, OfcNum INT NULL, MnfDate TIMESTAMP(0) NULL, InvNum VARCHAR(%2) NULL,"
                                    " SerNum VARCHAR(10) NULL, Passport VARCHAR(15) NULL, Reg SMALLINT NULL, Cost NUMERIC(19,4) NULL,"
                                    " Cnt INT NULL)")
                         .arg(acc)
                         .arg(inv)});
  FTableMade = true;
}

void TGridMFInv::DropCardTable() {
  if (!FTableMade) return;
  // The flag is cleared before the drop, so if the drop throws, the destructor does not try again.
  FTableMade = false;
  DropMfTable(CurrentDatabaseName(), CardTable());
}

int TGridMFInv::Execute() {
  // A window already on screen has its table, and making it again would empty the rows it shows.
  // Otherwise the table must exist before the base opens the list, and it is dropped again if
  // opening fails.
  if (isVisible()) return TGridTools::Execute();
  CreateCardTable();
  try {
    return TGridTools::Execute();
  } catch (...) {
    DropCardTable();
    throw;
  }
}

bool TGridMFInv::LoadFilter() {
  const bool loaded = TGridTools::LoadFilter();
  // A configuration restored at the opening never moves the period.
  PresetPeriod();
  return loaded;
}

void TGridMFInv::FormClose(TCloseAction& Action) {
  TGridTools::FormClose(Action);
  // caNone means that the window stays open and still needs its table.
  if (Action != caNone) DropCardTable();
}

void TGridMFInv::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // The budget and plan conditions are put on the table that holds the rows of the mode, under the
  // alias of the FROM clause in FillCardTable.
  const QString a = FArchive ? QStringLiteral("MF") : QStringLiteral("Los");
  if (CurrentBudCode() != 0) AppendAndCond(Text, a + QStringLiteral(".BudCode=") + SqlIntLiteral(CurrentBudCode()));
  AppendAndCond(Text, PlanIdCondSql(a + QStringLiteral(".Plan_Id")));
}

// Truncates, fills and numbers the table in one batch, so the statements before the last must keep
// their closing semicolons.
void TGridMFInv::FillCardTable() {
  if (!FTableMade) CreateCardTable();
  // The sort fields are set by the first BuildQuery; the numbering needs them before it.
  TGridTools::BuildQuery();
  QString where;
  GetWhereClause(where);
  QString order;
  GetOrderBy(order);
  // The order was written for the source query, but the numbering reads the temporary table under
  // the alias MF, where Los does not exist.
  order.replace(QStringLiteral("Los."), QStringLiteral("MF."), Qt::CaseInsensitive);
  const QString t = TempTableName(CardTable());
  QStringList sql{QStringLiteral("TRUNCATE TABLE ") + t + QLatin1Char(';')};
  // Cost is part of the GROUP BY in both branches, so rows merge only when their cost is equal
  // too. Three matching rows of 1000 give one row with Cnt 3 and Cost 3000; if one of them costs
  // 1200, it forms a row of its own.
  if (FArchive) {
    sql << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(Name,OfcNum,InvNum,Cost,Cnt,Passport,Reg,MnfDate,SerNum,account)")
        << QStringLiteral("SELECT MF.Name, MF.OfcNum, MF.InvNum, SUM(Los.Cost), COUNT(*), MF.Passport, MF.Reg, MF.MnfDate, MF.SerNum, MF.Account")
        << QStringLiteral("FROM MFLoss Los LEFT OUTER JOIN MFCard MF ON MF.OfcKey=Los.OfcCode") << where
        << QStringLiteral("GROUP BY MF.Name, MF.OfcNum, MF.MnfDate, MF.InvNum, MF.SerNum, MF.Account, MF.Passport, MF.Reg, Los.Cost;");
  } else {
    sql << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(Name,OfcNum,MnfDate,InvNum,SerNum,Account,Passport,Reg,Cost,Cnt)")
        << QStringLiteral("SELECT Los.Name, Los.OfcNum, Los.MnfDate, Los.InvNum, Los.SerNum, Los.Account, Los.Passport, Los.Reg, SUM(Los.Cost), COUNT(*)")
        << QStringLiteral("FROM MFCard Los") << where
        << QStringLiteral("GROUP BY Los.Name, Los.OfcNum, Los.MnfDate, Los.InvNum, Los.SerNum, Los.Account, Los.Passport, Los.Reg, Los.Cost;");
  }
  // The rows are numbered in the window's order on every refresh: an identity would go on
  // counting after TRUNCATE.
  sql << QStringLiteral("UPDATE ") + t + QStringLiteral(" d SET n=r.rn FROM (SELECT MF.ctid id, row_number() OVER (ORDER BY ") +
             (order.trimmed().isEmpty() ? QStringLiteral("MF.name") : order) + QStringLiteral(", MF.ctid) rn FROM ") + t +
             QStringLiteral(" MF LEFT OUTER JOIN AmbReg Reg ON Reg.Id=MF.Reg) r WHERE d.ctid=r.id");
  auto q = NewQuery();
  RunQueryLines(q.get(), false, sql);
}

// Must run on every refresh, since the statement prints the person, account and subdivision found
// here and does not work them out again.
void TGridMFInv::FillPrintState() {
  TInventoryPrintState& st = InventoryPrintState();
  // Cleared first, so a person found under an earlier filter does not remain when the new rows
  // have none or several.
  st.Person.clear();
  QString where;
  GetWhere(where);
  // This condition also ensures that the text after WHERE is never empty.
  AppendAndCond(where, QStringLiteral("Los.EmpCode<>0"));
  auto q = NewQuery();
  // Two codes are enough to tell one person from several, hence LIMIT 2: codes 7 and 9 give count
  // 2 and no name, while 7 alone gives count 1 and its name is looked up.
  q->SQL().Assign({QStringLiteral("SELECT DISTINCT Los.EmpCode"),
                   FArchive ? QStringLiteral("FROM MFLoss Los LEFT OUTER JOIN MFCard MF ON MF.OfcKey=Los.OfcCode") : QStringLiteral("FROM MFCard Los"),
                   QStringLiteral("WHERE ") + where, QStringLiteral("LIMIT 2")});
  RunQuery(q.get(), true);
  int code = 0, count = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    code = q->Fields(0)->AsInteger();
    ++count;
  }
  q->Close();
  if (count == 1) {
    q->SQL().Assign({QStringLiteral("SELECT ") + EmployeeNameExpr(QStringLiteral("e")) + QStringLiteral(" AS Name FROM EmpLoyee e WHERE e.KeyEmp=") +
                     SqlIntLiteral(code)});
    RunQuery(q.get(), true);
    if (!q->Eof()) st.Person = q->Fields(0)->AsString().trimmed();
  }
  if (auto* flt = qobject_cast<TDBFlt*>(GetFilter())) st.FilterCaption = flt->GetCaptionText();
  // A filter that is switched off gives an empty text, which also wipes the value of an earlier
  // refresh.
  st.Subdivision = F.FltSbd && F.FltSbd->GetIsOn() ? F.FltSbd->GetValueText(0) : QString();
  st.Account = F.FltAccount && F.FltAccount->GetIsOn() ? F.FltAccount->GetValueText(0) : QString();
}

void TGridMFInv::Reopen() {
  // The query is closed before its table is truncated and refilled, and the base reopens it only
  // when the new rows and print facts are in place.
  SetQueryActive(false);
  FillCardTable();
  FillPrintState();
  TGridTools::Reopen();
}

void TGridMFInv::BuildQuery() {
  // The base call sets the sort fields; the SQL is then replaced, since filtering and grouping are
  // already done in the table. Sorting by n repeats the order that FillCardTable numbered.
  TGridTools::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT MF.n, MF.name, MF.OfcNum, MF.MnfDate, MF.InvNum, MF.SerNum, MF.Passport, MF.Reg, Reg.Name RegName,"),
                         QStringLiteral("MF.Cnt, MF.Cost, MF.account"), QStringLiteral("FROM ") + TempTableName(CardTable()) + QStringLiteral(" MF"),
                         QStringLiteral("LEFT OUTER JOIN AmbReg Reg ON Reg.Id=MF.Reg"), QStringLiteral("ORDER BY MF.n")});
}

void TGridMFInv::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("N п/п;MF.n;5") << QStringLiteral("Счет;Account;10") << QStringLiteral("ЦОУ;RegName;10")
       << QStringLiteral("№ карточки;MF.OfcNum;10") << QStringLiteral("Наименование ОС;MF.name;30") << QStringLiteral("Год выпуска;MF.MnfDate;10")
       << QStringLiteral("Инвентарный номер;MF.InvNum;10") << QStringLiteral("Серийный номер;MF.SerNum;10") << QStringLiteral("Паспорт;MF.Passport;10")
       << QStringLiteral("Кол.;MF.Cnt;10") << QStringLiteral("Стоимость;Los.Cost;10");
}

// Derives the list from GetColumns, so a new column there becomes sortable by itself. Cost is
// listed there as Los.Cost but sorted as MF.Cost, the summed column of the temporary table.
void TGridMFInv::GetSortFields(QStringList& List) {
  // The row number and the count follow from the order; they are not sorted by.
  QStringList columns;
  GetColumns(columns);
  for (const QString& line : columns) {
    const QStringList p = line.split(QLatin1Char(';'));
    const QString field = p.value(1);
    if (field == QLatin1String("MF.n") || field == QLatin1String("MF.Cnt")) continue;
    AddColumn(List, p.value(0), field == QLatin1String("Los.Cost") ? QStringLiteral("MF.Cost") : field);
  }
}

void TGridMFInv::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // The column shows month and year only; the null checks allow for a missing data set or field.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("MnfDate")) : nullptr) f->SetDisplayFormat(QStringLiteral("mm.yyyy"));
}

// ---- the band statement ----

TInvenFormTexts AssetsInvenFormTexts(const QString& CardTable) {
  const TInventoryPrintState& st = InventoryPrintState();
  TInvenFormTexts t;
  t.Layout = TInvenLayout::Assets;
  t.Table = CardTable;
  t.Number = st.Number;
  t.Date = st.Date;
  t.Person = st.Person;
  t.Account = st.Account;
  t.Subdivision = st.Subdivision;
  t.Budget = CurrentBudCode() != 0;
  t.BudgetName = t.Budget ? CurrentBudName() : QString();
  t.PrintCurDate = st.PrintCurDate;
  t.PrintFilter = st.PrintFilter;
  t.FilterCaption = st.FilterCaption;
  t.FirmName = MfOrgName();
  TMfRepCfg* cfg = MfRepCfg();
  t.Head = Signatory(cfg->MainDol(), cfg->MainFIO());
  // Five entries are added even when some are blank, so a member's place in the list stays equal
  // to its number.
  for (int n = 1; n <= 5; ++n) t.Members << Signatory(cfg->MemberDol(n), cfg->MemberFIO(n));
  TMfInvTitRepCfg* tit = MfInvTitRepCfg();
  t.Osn = tit->Osn();
  t.Nalich = tit->Nalich();
  t.Mesto = tit->Mesto();
  return t;
}

// Kind 6 opens only the report's setup, 1 and 2 run the statement and differ in the last argument
// of RunInventoryStatement; other kinds do nothing.
void PrintInventoryStatement(TGridMFInv* Window, int Kind, bool WithTitle, TDateTime StatementDate) {
  TRepCfg* cfg = RepCfgList().FindCfg(kInvenVedCfg);
  if (!cfg || !Window) return;
  if (Kind == 6) {
    cfg->Setup();
    return;
  }
  if (Kind != 1 && Kind != 2) return;
  {
    TFormInvPrn dlg;
    dlg.SetUse(false, WithTitle);
    dlg.eDate->SetDate(StatementDate.IsZero() ? TDateTime::Today() : StatementDate);
    TMfRepCfg* sig = MfRepCfg();
    dlg.eComDol[0]->setText(sig->MainDol());
    // Row 0 of the dialog is the chairman and rows 1 to 5 are the members, the same numbering as
    // MemberDol and MemberFIO; the write-back below relies on it.
    dlg.eComFio[0]->setText(sig->MainFIO());
    for (int n = 1; n <= 5; ++n) {
      dlg.eComDol[n]->setText(sig->MemberDol(n));
      dlg.eComFio[n]->setText(sig->MemberFIO(n));
    }
    TMfInvTitRepCfg* tit = MfInvTitRepCfg();
    if (WithTitle) {
      dlg.EOsn->setText(tit->Osn());
      dlg.EMesto->setText(tit->Mesto());
      dlg.ENalich->setText(tit->Nalich());
    }
    // A cancelled dialog leaves the shared state and the signatures unchanged, as nothing is
    // written before this point.
    if (!dlg.Run()) return;
    TInventoryPrintState& st = InventoryPrintState();
    st.Date = dlg.eDate->Date();
    st.Number = dlg.eNum->text();
    st.PrintCurDate = dlg.ChkPrintCurDate->isChecked();
    st.PrintFilter = dlg.ChkPrintFlt->isChecked();
    sig->SetMainDol(dlg.eComDol[0]->text().trimmed());
    sig->SetMainFIO(dlg.eComFio[0]->text().trimmed());
    for (int n = 1; n <= 5; ++n) {
      sig->SetMemberDol(n, dlg.eComDol[n]->text().trimmed());
      sig->SetMemberFIO(n, dlg.eComFio[n]->text().trimmed());
    }
    // The title fields were filled only for the statement with a title page, so only then are they
    // written back; otherwise the saved texts would be overwritten by fields that were never
    // loaded.
    if (WithTitle) {
      tit->SetOsn(dlg.EOsn->text().trimmed());
      tit->SetMesto(dlg.EMesto->text().trimmed());
      tit->SetNalich(dlg.ENalich->text().trimmed());
    }
  }
  // Runs after the dialog's block has ended, so the dialog is already gone. It prints the rows of
  // the window's last refresh, because the table is not refilled here.
  RunInventoryStatement(AssetsInvenFormTexts(Window->CardTable()), WithTitle, Kind == 2);
}

void OpenInventoryStatement(TFormMain* Main, bool Archive) {
  TGridMFInv* list = nullptr;
  // The number 1 or 0 is the same subtype that SetArchiveMode stores as text, so an open archive
  // window is not taken for the current one.
  const bool made = Main->FindOrCreateWindow(list, Archive ? 1 : 0);
  if (!list) return;
  // Only a new window is set up; a found one keeps its mode, table and the period chosen in it.
  if (made) {
    list->SetArchiveMode(Archive);
    if (MainFormHooks::PrepareListWindow) MainFormHooks::PrepareListWindow(list, true, 2);
  }
  int result = 0;
  // Called for new and found windows alike; Execute itself tells the two apart by visibility.
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(list, result);
}
