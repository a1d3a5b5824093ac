/*
 * Runs a grouped report from a two-page window: one page edits the filter in Flt, the other the
 * columns in Groups, and the OK button turns both into SQL whose result opens in a separate
 * window. EnsureCreated does the overridable setup on the first show or run, because virtual calls
 * made in the constructor would not reach a descendant. FormShow then reloads the column lines and
 * binds the editor to them. RunReport checks the filter, takes the editor's state, builds and runs
 * the script, shows the result, and then drops the base table and frees the window.
 */
#include "FormCustGrpReport.h"
#include "FormPlacement.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "CustomArm.h"
#include "UsrRights.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltConfig.h"
#include "FltForm.h"
#include "IAmbDBGrid.h"
#include "Prompter.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "ShowReportForm.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// Names are trimmed and blank parts dropped: " A, ,B," gives A and B, and an empty text gives an
// empty list.
QStringList CommaList(const QString& Text) {
  QStringList names;
  for (const QString& n : Text.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!n.trimmed().isEmpty()) names << n.trimmed();
  return names;
}

}  // namespace

TFormCustGrpReport::TFormCustGrpReport(QWidget* Parent) : TChildFormAvto(Parent), Query(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("FormCustGrpReport"));
  setWindowTitle(QStringLiteral("Групповой отчет"));
  FixedCaptions = true;
  WritesRecord = false;
  Mode = actView;
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  pgFlt = Pages->AddPage(QStringLiteral("Фильтр"), QStringLiteral("pgFlt"));
  pgGroup = Pages->AddPage(QStringLiteral("Группировка"), QStringLiteral("pgGroup"));
  AddControl(Pages, 1);
  Flt = new TDBFlt(this);
  Flt->setObjectName(QStringLiteral("Flt"));
  Query->SetName(QStringLiteral("Query"));
  BtnOk->setText(QStringLiteral("Выполнить"));
  BtnCancel->setText(QStringLiteral("Выход"));
  // "Выполнить" runs the report and keeps the window.
  SetButtonModalResult(BtnOk, mrNone);
  // Removes the connections from this signal to this window, so that a click runs the lambda below
  // and no slot of the window connected earlier.
  disconnect(BtnOk, &QPushButton::clicked, this, nullptr);
  connect(BtnOk, &QPushButton::clicked, this, [this] {
    try {
      RunReport();
    } catch (...) {
      // An exception must not travel from a slot into Qt's event loop, so it ends here. RunReport
      // has done its own clean-up by then.
      TAmbApplication::HandleException(std::current_exception());
    }
  });
  resize(720, 480);
}

// The subscription was made with this window's pointer, so it has to end before the object is
// gone.
TFormCustGrpReport::~TFormCustGrpReport() { EndRightsNotify(); }

void TFormCustGrpReport::EnsureCreated() {
  if (FCreated) return;
  // Set before the steps, so a step that leads back here returns at once instead of starting them
  // again.
  FCreated = true;
  SetDefaultRights();
  Pages->setCurrentIndex(0);
  Groups.CanAutoRead = true;
  SetupFilter();
  // Comes after SetupFilter, where a descendant can give the filter the fields that the stored
  // configuration refers to.
  RestoreFilterConfig(Flt);
  // Last, because RightsChanged may be called at once: run earlier, SetDefaultRights would
  // overwrite what it had set.
  RenewRightsNotify();
}

// ---- virtual operations ----

void TFormCustGrpReport::SetDefaultRights() {
  WindowRights = MakeActionSet({actView, actPrint, actExport});
  ResultActions = MakeActionSet({actPrint, actExport});
}

void TFormCustGrpReport::RightsChanged(TUsrRights& Rights) { (void)Rights; }

// May be called at any time: an empty name means there is no subscription. The database is looked
// up by name rather than kept as a pointer, so one that can no longer be found is skipped.
void TFormCustGrpReport::EndRightsNotify() {
  if (FRightsDatabase.isEmpty()) return;
  if (TAmbDatabase* db = FindAmbDatabase(FRightsDatabase))
    db->Rights().RemoveNotify(&RightsNotifyOf<TFormCustGrpReport, &TFormCustGrpReport::RightsChanged>, this);
  FRightsDatabase.clear();
}

void TFormCustGrpReport::RenewRightsNotify() {
  // Ending the old subscription first keeps the window to one at a time, even when the current
  // database has changed since.
  EndRightsNotify();
  TVirtualArm* arm = CurrentVirtualArm();
  TAmbDatabase* db = CurrentDatabase();
  if (windowTitle().isEmpty() || !arm || arm->SectionCount() == 0 || !db) return;
  // Stored before AddNotify, which may call back at once; from here on EndRightsNotify knows which
  // database to leave.
  FRightsDatabase = db->DatabaseName;
  db->Rights().AddNotify(&RightsNotifyOf<TFormCustGrpReport, &TFormCustGrpReport::RightsChanged>, this);
}

void TFormCustGrpReport::SetupFilter() {
  Flt->SetCanSave(true);
  Flt->SetAutoRead(true);
}

void TFormCustGrpReport::SetupGroups() {
  try {
    QStringList lines;
    GetGroupLines(lines);
    Groups.GrpFields().LoadFromStrings(lines);
    // Works on the fields just loaded, so it must follow LoadFromStrings. A name that is not among
    // them is ignored by MarkNotText.
    for (const QString& name : CommaList(NotTextFields)) MarkNotText(name);
    // The list still holds the group lines here. An override has to clear or replace it, as the
    // base version does, or those lines would be loaded as sums too.
    GetSumLines(lines);
    Groups.SumFields().LoadFromStrings(lines);
  } catch (const EAbort&) {
    // Passed on without a message: EAbort already means a silent stop.
    throw;
  } catch (const std::exception& e) {
    // Shown here once; the show stops silently.
    ShowMessage(QString::fromUtf8(e.what()));
    throw EAbort();
  }
}

void TFormCustGrpReport::GetGroupLines(QStringList& List) { List.clear(); }

void TFormCustGrpReport::GetSumLines(QStringList& List) { List.clear(); }

void TFormCustGrpReport::PrepareBaseQuery(QStringList& SQL) { SQL.clear(); }

void TFormCustGrpReport::GetReportTitle(QString& Text) { Text = WindowCaptionLines(this); }

TShowReportForm* TFormCustGrpReport::CreateResultWindow() {
  auto* w = new TShowReportForm();
  QString sub = Groups.ReportId();
  // The layout name becomes part of the sub type: id "R" with layout "A" gives "RA", while the
  // layout "*" leaves "R".
  if (Groups.LayoutName != QLatin1String("*")) sub += Groups.LayoutName;
  w->SetFormSubType(sub);
  w->SetRights(WindowRights);
  w->SetActions(ResultActions);
  QString title;
  GetReportTitle(title);
  w->PrintHeader = title.split(QLatin1Char('\n'));
  w->SetTitle(title);
  // Same database as Query, which DropBaseTable also uses to find the table afterwards.
  w->qSelect->SetDatabaseName(Query->DatabaseName());
  return w;
}

void TFormCustGrpReport::FreeResultWindow(TShowReportForm* Window) { delete Window; }

// Binds the data and makes the columns first, since the alignment loop goes through the grid's
// columns. FRightAligned must be filled before the call; columns without a field are passed over.
void TFormCustGrpReport::BeforeShowResult(TShowReportForm* Window) {
  Window->SetDataSet(Window->qSelect);
  Window->SetFieldColumns(true);
  if (IAmbDBGrid* grid = Window->GetGridIntf()) {
    for (int i = 0; i < grid->GetColumnCount(); ++i) {
      const TField* f = grid->GetColumnField(i);
      if (f && FRightAligned.contains(f->FieldName(), Qt::CaseInsensitive)) grid->SetColumnAlignment(i, taRightJustify);
    }
  }
}

void TFormCustGrpReport::DropBaseTable() {
  // Takes the first word only, so a table given with an alias, such as "T1 a", is dropped as "T1".
  const QString table = Groups.BaseTable.trimmed().section(QLatin1Char(' '), 0, 0);
  if (table.isEmpty()) return;
  try {
    TAmbQuery q;
    q.SetDatabaseName(Query->DatabaseName());
    DropTableQuiet(&q, table);
  } catch (...) {
    // Dropping is tidying up; the report already said what went wrong.
  }
}

void TFormCustGrpReport::MarkNotText(const QString& FieldName) {
  if (TQGrouped* g = Groups.GrpFields().FindByFieldName(FieldName)) g->IsString = false;
}

// Stores the name as the data set spells it. A null data set or an unknown field adds nothing.
void TFormCustGrpReport::AlignRight(TDataSet* DataSet, const QString& FieldName) {
  // Fields carry no alignment of their own: the result window's columns take it.
  if (const TField* f = DataSet ? DataSet->FindField(FieldName) : nullptr) FRightAligned << f->FieldName();
}

// The report's own SQL goes in first; the group engine then receives a query that already holds
// it.
void TFormCustGrpReport::BuildQuery(TAmbQuery& Q) {
  QStringList sql;
  PrepareBaseQuery(sql);
  Q.SQL().Assign(sql);
  Groups.BuildQuery(Q);
}

// ---- pages ----

TFormClass TFormCustGrpReport::GetPageFormClass(int Index) {
  // The numbers follow the AddPage order in the constructor, and FilterForm and GroupEditor use
  // the same ones.
  if (Index == 0) return TFormClass::Of<TFltForm>();
  if (Index == 1) return TFormClass::Of<TQGrpEdtForm>();
  return {};
}

void TFormCustGrpReport::InitPageForm(TAmbForm* Form, int Index) {
  (void)Index;
  if (auto* editor = qobject_cast<TQGrpEdtForm*>(Form)) editor->BtnAuto->setToolTip(QStringLiteral("Авто чтение/сохранение"));
}

void TFormCustGrpReport::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  (void)Index;
  (void)Rec;
  (void)PageMode;
  if (auto* filter = qobject_cast<TFltForm*>(Form)) {
    if (filter->Filter() != Flt) filter->SetFilter(Flt);
    filter->show();
  } else if (auto* editor = qobject_cast<TQGrpEdtForm*>(Form)) {
    // Reopening the page keeps the present binding. FormShow unbinds the editor to force a new one
    // after reloading the columns.
    if (editor->Groups() != &Groups) editor->SetGroups(&Groups);
    editor->show();
  }
}

// Callers must allow for null, which the cast gives for no form as well as for a form of another
// class.
TFltForm* TFormCustGrpReport::FilterForm() { return qobject_cast<TFltForm*>(GetPageForm(0)); }

TQGrpEdtForm* TFormCustGrpReport::GroupEditor() { return qobject_cast<TQGrpEdtForm*>(GetPageForm(1)); }

void TFormCustGrpReport::GetCaptionText(QString& Text) { Text = WindowCaptionLines(this); }

// ---- showing and closing ----

void TFormCustGrpReport::FormShow() {
  EnsureCreated();
  TChildFormAvto::FormShow();
  SetupGroups();
  // A new showing binds the editor to the columns just loaded.
  if (TQGrpEdtForm* editor = GroupEditor()) editor->SetGroups(nullptr);
  // The window can be shown again, so the page is added to the list once.
  if (!AutoOpenPages.contains(1)) AutoOpenPages << 1;
  OpenAutoPages();
  // Looked up anew, because the editor may not have existed before OpenAutoPages.
  if (TQGrpEdtForm* editor = GroupEditor()) editor->SetupAutoRead(false);
}

void TFormCustGrpReport::FormCloseQuery(bool& CanClose) {
  // The filter form lets go of Flt, which belongs to this window; OpenPageForm binds it again.
  if (TFltForm* filter = FilterForm()) filter->SetFilter(nullptr);
  TChildFormAvto::FormCloseQuery(CanClose);
}

void TFormCustGrpReport::FormClose(TCloseAction& Action) {
  TChildFormAvto::FormClose(Action);
  // Set after the base call so that it overrides the base's choice: an MDI child is freed on
  // closing.
  if (IsMdiChild()) Action = caFree;
}

// ---- "Выполнить" ----

void TFormCustGrpReport::RunReport() {
  // A run does not need a previous show, so the setup may happen here.
  EnsureCreated();
  if (!InActionSet(actView, WindowRights)) {
    ShowMessage(QStringLiteral("Нет права на просмотр."));
    return;
  }
  if (TFltForm* filter = FilterForm(); filter && !filter->CheckFields()) return;
  // Groups must hold what the page shows before the SQL is built from it.
  if (TQGrpEdtForm* editor = GroupEditor()) editor->WriteBack();
  TShowReportForm* window = CreateResultWindow();
  // Shared by the normal and the failing way out. The table has to stay until Execute is over,
  // since the window's query reads the result.
  const auto cleanUp = [&] {
    DropBaseTable();
    FreeResultWindow(window);
  };
  try {
    TAmbQuery& q = *window->qSelect;
    BuildQuery(q);
    RunQueryScript(&q, true);
    Groups.IsGo = true;
    Groups.FormatFields(q);
    // Names from an earlier run would otherwise align columns of this one.
    FRightAligned.clear();
    for (const QString& name : CommaList(RightAlignFields)) AlignRight(&q, name);
    BeforeShowResult(window);
    if (OnResultShown) OnResultShown(window);
    // The window is freed soon after this returns, so OnResultShown must not keep its pointer.
    window->Execute();
  } catch (...) {
    cleanUp();
    throw;
  }
  cleanUp();
}
