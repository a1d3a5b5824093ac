/*
 * Shows one fitter's service schedule for a month: a row per object, a column per day, with the
 * list of fitters docked on the left. The filter gives the month, kept as First and Last; the
 * month and the filter give the fitters in QFit, and the current row of QFit decides whose objects
 * fill the temporary table that the grid selects from. Moving to another fitter reopens the grid.
 * FShownFitter records whose rows are loaded, so both the row handler and batch printing can tell
 * whether a reload is due. Printing moves QFit from fitter to fitter and prints the grid after
 * each move.
 */
#include "GridFitGraph.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "EngObjSql.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridPrintParms.h"
#include "MessageForm.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>

namespace {

// Dropped and created anew at each fill, because its day columns depend on the length of the
// month.
const QString kTmp = QStringLiteral("tmp_FitGraph");


QString U8(const char* s) { return QString::fromUtf8(s); }

// Builds a column description as "title;field;width": Col("УУ", "Wgh", 7) gives "УУ;Wgh;7". A
// semicolon inside the title would shift the parts.
QString Col(const char* Title, const char* Field, int Width) {
  return U8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// A switched-off month counts as 0, which FilterError rejects as outside 1..12.
int MonthOf(const TFltSelectValue* F) { return F->GetIsOn() ? F->Value.ToInt() : 0; }

}  // namespace

// FFitSource is built from QFit.get(), so QFit must be declared before it in the class: members
// are initialised in the order of declaration, not of this list.
TGridFitGraph::TGridFitGraph(QWidget* Parent)
    : TGridWorkTable(Parent), QFit(std::make_unique<TAmbQuery>()),
      FFitSource(std::make_unique<TDataSource>(QFit.get())) {
  setObjectName(QStringLiteral("GridFitGraph"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  QFit->SetDatabaseName(qSelect->DatabaseName());
  QFit->SetParamCheck(false);
  KeyFields = QStringLiteral("ObjCode");
  DefaultOrder = QStringLiteral("AgrNum");
  DesignCaption = QStringLiteral("График обслуживания");
  setWindowTitle(DesignCaption);
  SetStoreColumns(true);

  // Must precede the cast below, which is unchecked and relies on Flt already holding a TDBFlt.
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр (График обслуживания)");
  // Counted afresh at each call, so every new field goes after the ones already added.
  const auto end = [flt] { return FltFieldCount(flt, nullptr); };
  FltFitter = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltFitter"), QStringLiteral("Монтер"), QStringLiteral("Emp"),
                           QStringLiteral("keyemp"), 3, false);
  FltMonth = static_cast<TFltSelectValue*>(CreateFltField(QStringLiteral("TFltSelectValue"), flt, nullptr, QString(), QString(),
                                                          QStringLiteral("Месяц"), QStringLiteral("FltMonth"), end()));
  QStringList months;
  // Entries have the form name=number with numbers 1 to 12; MonthOf reads the number back.
  for (int m = 0; m < 12; ++m) months << MonthNameNominative(m + 1) + QLatin1Char('=') + QString::number(m + 1);
  FltMonth->SetStrings(months);
  const QDate today = QDate::currentDate();
  FltMonth->Value = Variant(today.month());
  FltMonth->SetIsOn(true);
  FltYear = static_cast<TFltIntSimple*>(CreateFltField(QStringLiteral("TFltIntSimple"), flt, nullptr, QString(), QString(),
                                                       QStringLiteral("Год"), QStringLiteral("FltYear"), end()));
  FltYear->SetValue(today.year());
  FltYear->SetIsOn(true);
  FltState = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("StatCode"), QString(),
                                                   QStringLiteral("Состояние"), QStringLiteral("FltState"), end()));
  // Each entry is "label;code". The codes of the checked items go into the state condition of
  // FillStatements, so they must match what EngGetObjStatus returns.
  const QStringList states{QStringLiteral("На охране;16"), QStringLiteral("Приостановлен;32"), QStringLiteral("Расторгнут;48")};
  FltState->SetChoiceList(&states);
  FltState->SetItemChecked(16, true);
  // The window builds its statements from these values itself.
  for (TFltField* f : std::initializer_list<TFltField*>{FltFitter, FltMonth, FltYear, FltState}) f->ToSQL = false;

  FitGrid = new TAmbDBGrid(this);
  FitGrid->setObjectName(QStringLiteral("FitGrid"));
  FitGrid->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection |
                      dgMultiSelect);
  FitGrid->SetReadOnly(true);
  FitGrid->SetDataSource(FFitSource.get());
  FitDock = new QDockWidget(QStringLiteral("Монтеры"), PanelGrid);
  FitDock->setObjectName(QStringLiteral("FitDock"));
  // Without features the dock can't be closed, floated or moved, so the list that drives the grid
  // stays in view.
  FitDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  FitDock->setWidget(FitGrid);
  FitDock->setMinimumWidth(200);
  PanelGrid->addDockWidget(Qt::LeftDockWidgetArea, FitDock);
  // Reloads when the new row means another fitter. While the grid is closed nothing is done:
  // PrepareQuery reads the current fitter itself when it opens.
  connect(FitGrid->GridModel(), &TAmbDBGridModel::CurrentRowChanged, this, [this](int) {
    if (CurrentFitter() != FShownFitter && IsDataSetActive()) Reopen();
  });
  auto* fitMenu = new QMenu(FitGrid);
  QAction* selAll = fitMenu->addAction(QStringLiteral("Выделить все"));
  selAll->setObjectName(QStringLiteral("nFitSelAll"));
  connect(selAll, &QAction::triggered, this, [this] { FitGrid->MarkAll(); });
  QAction* invert = fitMenu->addAction(QStringLiteral("Инвертировать выделение"));
  invert->setObjectName(QStringLiteral("nFitInvert"));
  // Collects the unmarked rows first and changes the marks afterwards, since the test reads the
  // same selection. With A, B, C listed and B marked, A and C end up marked. The walk moves QFit,
  // so the starting row is restored at the end.
  connect(invert, &QAction::triggered, this, [this] {
    if (!QFit->Active()) return;
    const TBookmark keep = QFit->GetBookmark();
    std::vector<TBookmark> marks;
    for (QFit->First(); !QFit->Eof(); QFit->Next()) {
      const TBookmark b = QFit->GetBookmark();
      if (!FitGrid->SelectedRows().Contains(b)) marks.push_back(b);
    }
    FitGrid->SelectedRows().Clear();
    FitGrid->SelectedRows().InsertAll(marks);
    QFit->GotoBookmark(keep);
  });
  FitGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FitGrid, &QWidget::customContextMenuRequested, this, [fitMenu, this](const QPoint& At) { fitMenu->popup(FitGrid->viewport()->mapToGlobal(At)); });

  nPrintCur = AddMenuItem(nPrints, "nPrintCur", QStringLiteral("График текущего монтера"), 0);
  nPrintSelFit = AddMenuItem(nPrints, "nPrintSelFit", QStringLiteral("Графики выделенных монтеров"), 0);
  nPrintAllFit = AddMenuItem(nPrints, "nPrintAllFit", QStringLiteral("Графики всех монтеров"), 0);
  connect(nPrintCur, &QAction::triggered, this, [this] { PrintCurrent(); });
  connect(nPrintSelFit, &QAction::triggered, this, [this] { PrintSchedules(true); });
  connect(nPrintAllFit, &QAction::triggered, this, [this] { PrintSchedules(false); });
  // Both stay disabled until OpenFitters finds at least one fitter.
  nPrintSelFit->setEnabled(false);
  nPrintAllFit->setEnabled(false);

  CollectActions();
  SetActions(MakeActionSet({actFilter}));
  AskFilter = true;
  // The base made and loaded the parameters before this window's defaults existed.
  LoadPrintParms();
}

// FFitSource and QFit are members and die before the base class deletes the child widgets, so the
// grid is detached here while its source still exists.
TGridFitGraph::~TGridFitGraph() { FitGrid->SetDataSource(nullptr); }

// Both ends count: 1 to 28 February gives 27 + 1 = 28. Returns 0 until a month is taken, and then
// no day columns are made.
int TGridFitGraph::Days() const {
  return First.Value() == 0 ? 0 : int(Last.Value() - First.Value()) + 1;
}

// Returns the message for the first problem found, or an empty string when TakeMonth may run. A
// switched-off year counts as 0 and is reported as missing, while 1899 is reported as an
// inadmissible date.
QString TGridFitGraph::FilterError() const {
  const int month = MonthOf(FltMonth);
  if (month < 1 || month > 12) return QStringLiteral("Не определен месяц");
  const int year = FltYear->GetIsOn() ? int(FltYear->Value()) : 0;
  if (year == 0) return QStringLiteral("Не определен год");
  if (!QDate(year, month, 1).isValid() || year < 1900 || year > 9999) return QStringLiteral("Недопустимая дата");
  return QString();
}

// Call after FilterError has returned empty, as the date is not checked again. February 2024 gives
// 1 February and, 28 days later, 29 February. FMonthTaken then stops PrepareQuery from taking the
// month again, so later values take effect through EditFilter.
void TGridFitGraph::TakeMonth() {
  const QDate first(int(FltYear->Value()), MonthOf(FltMonth), 1);
  First = TDateTime::FromDate(first);
  Last = TDateTime::FromDate(first.addDays(first.daysInMonth() - 1));
  FMonthTaken = true;
}

// Repeats the dialog until the month and year are usable. Cancelling returns false and leaves
// First, Last and the list of fitters as they were.
bool TGridFitGraph::EditFilter() {
  for (;;) {
    if (!TGridTools::EditFilter()) return false;
    const QString error = FilterError();
    if (error.isEmpty()) break;
    ShowMessage(error);
  }
  TakeMonth();
  // Months differ in length, so the day columns have to be made again; PrepareQuery does it before
  // the fill.
  SetRebuildColumns(true);
  nPrintSelFit->setEnabled(false);
  nPrintAllFit->setEnabled(false);
  QFit->Close();
  OpenFitters();
  return true;
}

// With the fitter filter on, lists the chosen employees whether or not they have objects this
// month. Otherwise takes those whose assignment overlaps the month: for March 2010 one ending on 1
// March counts, one starting on 1 April does not. Code 0 is left out because CurrentFitter uses it
// for "no fitter"; the outer join keeps a fitter with no Employee row. First and Last must be set
// beforehand.
void TGridFitGraph::OpenFitters() {
  QFit->Close();
  QStringList sql;
  if (FltFitter->GetIsOn()) {
    sql << QStringLiteral("SELECT DISTINCT Emp.keyemp AS EmpCode, ") + EmployeeNameExpr(QStringLiteral("Emp")) +
               QStringLiteral(" AS FitName FROM Employee Emp WHERE ") + FltFitter->GetSql() + QStringLiteral(" ORDER BY FitName");
  } else {
    sql << QStringLiteral("SELECT p.EmpCode, ") + EmployeeNameExpr(QStringLiteral("Emp")) +
               QStringLiteral(" AS FitName FROM (SELECT DISTINCT EmpCode FROM EngObjPrs WHERE GrpCode=1 AND BegDate<=") +
               SqlDateLiteral(Last) + QStringLiteral(" AND (EndDate IS NULL OR EndDate>=") + SqlDateLiteral(First) +
               QStringLiteral(") AND COALESCE(EmpCode,0)<>0) p LEFT OUTER JOIN Employee Emp ON Emp.keyemp=p.EmpCode ORDER BY FitName");
  }
  RunQueryLines(QFit.get(), true, sql);
  FitGrid->Columns().Clear();
  TColumn* c = FitGrid->Columns().Add();
  c->SetFieldName(QStringLiteral("FitName"));
  c->SetCaption(QStringLiteral("Монтеры"));
  c->SetWidth(170);
  const bool rows = !QFit->IsEmpty();
  nPrintSelFit->setEnabled(rows);
  nPrintAllFit->setEnabled(rows);
  QFit->First();
  // Differs from the 0 that CurrentFitter gives for an empty list, so even "no fitter" counts as
  // not yet shown.
  FShownFitter = -1;
}

// 0 stands for a closed or empty list; PrepareQuery then opens an empty schedule.
int TGridFitGraph::CurrentFitter() const {
  if (!QFit->Active() || QFit->IsEmpty()) return 0;
  return QFit->FieldByName(QStringLiteral("EmpCode"))->AsInteger();
}

void TGridFitGraph::GetColumns(QStringList& List) {
  List.clear();
  List << Col("№ Дог.", "AgrNum", 30) << Col("Наименование объекта", "Name", 30) << Col("Адрес", "Address", 30) << Col("УУ", "Wgh", 7);
  // Day 5 becomes "5;D5;3". The names D1, D2 and so on must agree with the table of FillStatements
  // and the select of BuildQuery.
  for (int i = 1; i <= Days(); ++i) List << QString::number(i) + QStringLiteral(";D") + QString::number(i) + QStringLiteral(";3");
}

// Returns the statements in the order they must run, since later ones read what earlier ones
// wrote. The first two must remain the DROP and the CREATE: PrepareQuery cuts the list after them
// when there is no fitter.
QStringList TGridFitGraph::FillStatements(int Fitter) {
  QString days;
  for (int i = 1; i <= Days(); ++i) days += QStringLiteral(", D") + QString::number(i) + QStringLiteral(" VARCHAR(1) NULL");
  const QString first = SqlDateLiteral(First), last = SqlDateLiteral(Last);
  // Uses the same overlap test as OpenFitters. DISTINCT keeps an object to one row even if the
  // fitter was assigned to it twice within the month.
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS ") + kTmp + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kTmp +
          QStringLiteral(" (ObjCode INT, HstCode INT, StatCode INT, Wgh DOUBLE PRECISION, Kind SMALLINT, Name VARCHAR(60),"
                         " StrCode INT, BldNum VARCHAR(16), AprNum VARCHAR(16), ") +
          AddressColumnDecl() + days + QStringLiteral(");"),
      QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral(" (ObjCode) SELECT DISTINCT ObjCode FROM EngObjPrs WHERE GrpCode=1 AND EmpCode=") +
          SqlIntLiteral(Fitter) + QStringLiteral(" AND BegDate<=") + last + QStringLiteral(" AND (EndDate IS NULL OR EndDate>=") + first +
          QStringLiteral(");")};
  // The state is taken on the last day of the month, and an object without one counts as 0. With
  // nothing checked the list becomes -1, because an empty NOT IN () is a syntax error; objects in
  // any of the offered states are then removed. With the filter off, StatCode stays NULL and no
  // object is dropped for its state.
  if (FltState->GetIsOn()) {
    QStringList codes;
    for (int i = 0; i < FltState->GetItemCount(); ++i)
      if (FltState->GetItem(i).Checked) codes << QString::number(FltState->GetItem(i).Code);
    sql << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET StatCode=EngGetObjStatus(ObjCode,") + last + QStringLiteral(");")
        << QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" WHERE COALESCE(StatCode,0) NOT IN (") +
               (codes.isEmpty() ? QStringLiteral("-1") : codes.join(QLatin1Char(','))) + QStringLiteral(");");
  }
  // An object missing from EngObj gets no Kind and goes with the delete that follows. HstCode is
  // looked up for the first day of the month and must be set before Wgh is read through it. BldNum
  // carries a leading space and a non-empty AprNum gets its dash before Address is joined: "Мира",
  // " 5" and "-12" give "Мира 5-12". The table is joined to itself as x because PostgreSQL doesn't
  // let the updated table take part in the outer join; this way objects without a street keep
  // their address.
  sql << QStringLiteral("UPDATE ") + kTmp +
             QStringLiteral(" t SET Kind=COALESCE(o.Kind,0), Name=o.Name, StrCode=o.StrCode, BldNum=' '||COALESCE(o.BldNum,''),"
                            " AprNum=COALESCE(o.AprNum,'') FROM EngObj o WHERE o.ObjKey=t.ObjCode;")
      // Flats are never in a schedule (nor are objects gone from the table).
      << QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" WHERE COALESCE(Kind,0)<>1;")
      << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET HstCode=h.p_hstkey FROM (SELECT ObjCode, (EngGetObjHstPrevDate(ObjCode,") +
             first + QStringLiteral(")).p_hstkey FROM ") + kTmp + QStringLiteral(") h WHERE h.ObjCode=t.ObjCode;")
      << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET Wgh=h.Wgh FROM EngObjHst h WHERE h.HstKey=t.HstCode;")
      << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET AprNum='-'||AprNum WHERE AprNum<>'';")
      << QStringLiteral("UPDATE ") + kTmp +
             QStringLiteral(" t SET Address=left(TRIM(COALESCE(s.Name,''))||t.BldNum||t.AprNum,255) FROM ") + kTmp +
             QStringLiteral(" x LEFT OUTER JOIN reference s ON s.code=x.StrCode WHERE x.ObjCode=t.ObjCode;");
  // Comes last, so agreements are collected for the objects that survived the deletes.
  QStringList agr;
  CollectObjectAgreements(agr, true, kTmp, QStringLiteral("ObjCode"));
  sql << agr;
  return sql;
}

// Replaces the statement with a select from the filled table. An object without an agreement gets
// an empty number, and ObjCode settles the order among equal numbers.
void TGridFitGraph::BuildQuery() {
  TGridTools::BuildQuery();
  QString dayList;
  for (int i = 1; i <= Days(); ++i) dayList += QStringLiteral(", Tmp.D") + QString::number(i);
  qSelect->SQL().Assign({QStringLiteral("SELECT Tmp.ObjCode, COALESCE(Agh.AgrNum,'') AS AgrNum, Tmp.Name, Tmp.Address, Tmp.Wgh") + dayList +
                             QStringLiteral(" FROM ") + kTmp + QStringLiteral(" Tmp ") + ObjectAgreementsJoin(QStringLiteral("Tmp.ObjCode")),
                         QStringLiteral("ORDER BY AgrNum, Tmp.ObjCode")});
}

// The order matters: the month fixes the dates, the dates choose the fitters and the number of
// columns, and the current fitter fills the table. Without a usable month it returns with nothing
// opened.
void TGridFitGraph::PrepareQuery() {
  if (!FMonthTaken) {
    if (!FilterError().isEmpty()) return;
    TakeMonth();
  }
  // An already open list is kept, so a reload stays on the current fitter.
  if (!QFit->Active()) OpenFitters();
  RebuildColumnsIfNeeded();
  const int fitter = CurrentFitter();
  // Set before the grid opens, so a row change signalled meanwhile for the same fitter doesn't
  // start another reload.
  FShownFitter = fitter;
  RunDroppingTable(QTmp.get(), QStringLiteral("tmp_TcoAghSrc"), [&] {
    RunDroppingTable(QTmp.get(), QStringLiteral("tmp_TcoAghDst"), [&] {
      BuildAndOpen(kTmp, [&] {
        // For fitter 0, mid(0, 2) keeps the DROP and the CREATE; the agreement tables are then
        // created empty by hand, because the statements from CollectObjectAgreements are cut off
        // too.
        QStringList sql = FillStatements(fitter);
        // No fitter: the table stays empty, its columns still make the grid's.
        if (fitter == 0) sql = sql.mid(0, 2) << QStringLiteral("CREATE TEMP TABLE tmp_TcoAghDst (TcoCode INT, AghCode INT, AgrNum VARCHAR(255));")
                                              << QStringLiteral("CREATE TEMP TABLE tmp_TcoAghSrc (TcoCode INT);");
        return sql;
      });
    });
  });
  UpdateCaption();
}

void TGridFitGraph::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("Wgh"))) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
  // Hidden but still selected, as KeyFields identifies the rows by it.
  if (TField* f = DataSet->FindField(QStringLiteral("ObjCode"))) f->SetVisible(false);
}

void TGridFitGraph::LoadPrintParms() {
  TGridTools::LoadPrintParms();
  auto* parms = dynamic_cast<TGridPrintParms*>(PrintParms);
  if (!parms) return;
  QString section;
  GetPrintSection(section);
  // A schedule is printed across the sheet with all its lines, unless the user stored otherwise.
  if (parms->SectionExists(section)) return;
  parms->Orientation = 1;
  parms->DrawingType = 3;
}

void TGridFitGraph::UpdateCommands() {
  TGridTools::UpdateCommands();
  const bool rows = QFit && QFit->Active() && !QFit->IsEmpty();
  if (nPrintSelFit) nPrintSelFit->setEnabled(rows);
  if (nPrintAllFit) nPrintAllFit->setEnabled(rows);
}

// March 2010 gives "График обслуживания за март 2010 г."; until a month is taken the design
// caption stays.
void TGridFitGraph::UpdateCaption() {
  if (First.Value() == 0) return;
  const QDate d = First.ToDate();
  setWindowTitle(QStringLiteral("График обслуживания за ") + MonthNameNominative(d.month()).toLower() + QLatin1Char(' ') +
                 QString::number(d.year()) + QStringLiteral(" г."));
}

// The handler is optional and runs before printing, while the grid holds the schedule about to be
// printed.
void TGridFitGraph::PrintCurrent() {
  if (OnPrintSchedule) OnPrintSchedule(this);
  PrintGrid(1);
}

// Prints the marked fitters or all of them. With none marked it prints the current schedule, and
// up to one fitter is handled without the progress form.
void TGridFitGraph::PrintSchedules(bool Selected) {
  if (!QFit->Active() || QFit->IsEmpty()) return;
  // Bookmarks are copied out first, because the loop below unmarks rows as it prints and would
  // otherwise shift the list it walks.
  std::vector<TBookmark> fitters;
  if (Selected) {
    for (int i = 0; i < FitGrid->SelectedRows().Count(); ++i) fitters.push_back(FitGrid->SelectedRows().Items(i));
  } else {
    for (QFit->First(); !QFit->Eof(); QFit->Next()) fitters.push_back(QFit->GetBookmark());
  }
  if (fitters.size() <= 1) {
    if (fitters.size() == 1) QFit->GotoBookmark(fitters.front());
    PrintCurrent();
    return;
  }
  ShowProgressForm(int(fitters.size()));
  if (MessageForm) MessageForm->setWindowFlag(Qt::WindowStaysOnTopHint, true), MessageForm->show();
  int done = 0;
  for (const TBookmark& b : fitters) {
    // Lets the progress form receive the user's clicks. The form may be gone afterwards, so it is
    // checked again before use; stopping here leaves the fitters not yet printed marked.
    QApplication::processEvents();
    if (!MessageForm || MessageForm->Broken) break;
    QFit->GotoBookmark(b);
    // Moving the cursor may already have reloaded the grid through the row handler; if not, it is
    // done here, or the previous fitter's objects would be printed.
    if (CurrentFitter() != FShownFitter) Reopen();
    PrintCurrent();
    FitGrid->SelectedRows().Remove(b);
    if (MessageForm) MessageForm->SetProgress(++done);
  }
  CloseProgressForm();
}

// Once QFit is closed, a later PrepareQuery fetches the fitters anew.
void TGridFitGraph::FormClose(TCloseAction& Action) {
  QFit->Close();
  TGridTools::FormClose(Action);
}
