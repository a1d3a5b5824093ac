/*
 * Hosts a filter editor and a grouping editor in one window and turns its OK button into a report
 * run. ValidateRecord copies the grouping lists into Groups and calls RunReport, which goes
 * through PrepareQuery and ShowResult. BuildQuery is empty here, so a descendant supplies the SQL
 * there or in its own PrepareQuery. The editors work on flt and Groups, and the query is built
 * from the same two objects.
 */
#include "FormReport.h"

#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "FldRec.h"
#include "FltConfig.h"
#include "FltForm.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "QueryWindow.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TFormReport::TFormReport(QWidget* Parent) : TChildFormAvto(Parent), Query(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("FormReport"));
  setWindowTitle(QStringLiteral("Отчет"));
  BtnOk->setText(QStringLiteral("Запустить"));
  // Nothing to store: OK only runs the report and closing never asks to save.
  WritesRecord = false;

  PageControl1 = new TAmbPageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PgFlt = PageControl1->AddPage(QStringLiteral("Фильтр"), QStringLiteral("PgFlt"));
  pFlt = new QWidget(PgFlt);
  pFlt->setObjectName(QStringLiteral("pFlt"));
  auto* fltLayout = new QVBoxLayout(PgFlt);
  fltLayout->setContentsMargins(0, 0, 0, 0);
  fltLayout->addWidget(pFlt);
  PgGrp = PageControl1->AddPage(QStringLiteral("Вид ведомости"), QStringLiteral("PgGrp"));
  auto* grpLayout = new QVBoxLayout(PgGrp);
  grpLayout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(PgGrp);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->hide();
  PageControl1->setCurrentIndex(0);
  AddControl(PageControl1, 1);

  Query->SetName(QStringLiteral("Query"));
  flt = new TDBFlt(this);
  flt->setObjectName(QStringLiteral("flt"));

  FFltForm = new TFltForm(nullptr);
  FFltForm->Embed(pFlt);
  FFltForm->SetFilter(flt);
  FGrpEdtForm = new TQGrpEdtForm(nullptr);
  FGrpEdtForm->Embed(PgGrp);
  // Hidden until it is bound to the grouping.
  FGrpEdtForm->hide();
  resize(640, 460);
}

TFormReport::~TFormReport() {
  // Groups is a member and is destroyed right after this body, before the base class deletes child
  // objects. The editors let go of it and of flt first, so that neither keeps a pointer to a
  // destroyed object.
  if (FFltForm) FFltForm->SetFilter(nullptr);
  if (FGrpEdtForm) FGrpEdtForm->SetGroups(nullptr);
}

void TFormReport::RunReport() {
  try {
    PrepareQuery();
    ShowResult();
  } catch (...) {
    CloseDataSet(Query.get());
    throw;
  }
  CloseDataSet(Query.get());
}

void TFormReport::GetReportId(QString& Text) {
  GetCaptionText(Text);
  if (Text.trimmed().isEmpty()) Text = Groups.ReportId();
}

void TFormReport::BuildQuery() {}

void TFormReport::PrepareQuery() {
  CloseDataSet(Query.get());
  BuildQuery();
  if (Groups.IsGo) RunQueryScript(Query.get(), true);
  else RunQuery(Query.get(), true);
  Groups.FormatFields(*Query);
}

void TFormReport::GetWhere(QString& Text) { Text = flt->GetSqlWhere(); }

void TFormReport::PrepareOverWorkTable(const QStringList& Fill, const QString& Table) {
  TAmbQuery q;
  // The filling query takes the database of Query because a temporary table is visible only in the
  // session that created it.
  q.SetDatabaseName(Query->DatabaseName());
  q.SetParamCheck(false);
  // The pg_temp prefix limits the drop to the session's temporary tables, so a permanent table of
  // the same name cannot be hit.
  const QString table = QStringLiteral("pg_temp.") + TempTableName(Table);
  try {
    RunQueryLines(&q, false, Fill);
    // The class name switches off virtual dispatch. A descendant whose PrepareQuery calls this
    // method would otherwise be called again from here without end.
    TFormReport::PrepareQuery();
  } catch (...) {
    DropTableQuiet(&q, table);
    throw;
  }
  DropTableQuiet(&q, table);
}

void TFormReport::BuildGroupedQuery() {
  Query->SQL().Clear();
  Groups.BuildQuery(*Query);
}

void TFormReport::ShowResult() {
  QString caption;
  GetReportId(caption);
  ShowQueryGrid(Query.get(), caption);
}

void TFormReport::GetWhereClause(QString& Text) {
  GetWhere(Text);
  if (!Text.trimmed().isEmpty()) Text = QStringLiteral("WHERE ") + Text;
  else Text.clear();
}

void TFormReport::UpdateButtons() {
  TChildFormAvto::UpdateButtons();
  // Comes after the base call so that OK stays visible whatever the base has decided, as it is the
  // button that starts the report.
  BtnOk->setVisible(true);
}

bool TFormReport::ValidateRecord() {
  if (TChildFormAvto::ValidateRecord()) {
    // The grouping editor's lists go into the engine before the script is written.
    if (FGrpEdtForm->Groups()) FGrpEdtForm->WriteBack();
    RunReport();
  }
  // False after a successful run too: it does not report a failure but keeps the window open.
  return false;
}

void TFormReport::GetModeName(QString& Text) { Text.clear(); }

void TFormReport::GetOkCaption(QString& Text) { Text = QStringLiteral("Выполнить"); }

void TFormReport::SetModeAndRecord(int NewMode, TFldsRec* Rec) {
  TChildFormAvto::SetModeAndRecord(NewMode, Rec);
  FGrpEdtForm->SetGroups(&Groups);
  if (Rec) Groups.BaseTable = Rec->FieldByName(QStringLiteral("BaseTable"))->GetAsString();
  FGrpEdtForm->show();
}

void TFormReport::FormShow() {
  TChildFormAvto::FormShow();
  UpdateButtons();
  if (flt->GetFieldCount() == 0) FFltForm->hide();
  if (Groups.GrpFields().Count() == 0) FGrpEdtForm->PanelGrp->hide();
  if (Groups.SumFields().Count() == 0) FGrpEdtForm->PanelSum->hide();
  // isHidden asks only whether the panel itself was hidden; isVisible would also be false while
  // the window is not on screen yet. The editor goes away as a whole only when both of its panels
  // are hidden.
  if (!FGrpEdtForm->PanelGrp->isHidden() || !FGrpEdtForm->PanelSum->isHidden()) FGrpEdtForm->SetupAutoRead(false);
  else FGrpEdtForm->hide();
  if (FFltForm->Filter() == flt) {
    // The editor is detached while the stored settings are read into flt and bound again
    // afterwards, so it takes up the restored state.
    FFltForm->SetFilter(nullptr);
    RestoreFilterConfig(flt);
    FFltForm->SetFilter(flt);
  }
}
