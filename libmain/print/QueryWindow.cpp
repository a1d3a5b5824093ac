#include "QueryWindow.h"

#include <QtGui/QShowEvent>
#include <QtWidgets/QMenu>

#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "MTable.h"
#include "ReportsListForm.h"
#include "SavedGridReports.h"
#include "WaitCursor.h"

QString ShowQueryPrintName;

namespace {

QStringList TitleLines(const QString& Title) {
  QString t = Title;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QChar('\r'), QChar('\n'));
  return t.split(QChar('\n'));
}

}  // namespace

TShowQueryForm::TShowQueryForm(QWidget* parent) : TGridTools(parent) {
  setObjectName(QStringLiteral("ShowQueryForm"));
  if (BtnFilter) {
    BtnFilter->setVisible(false);
    BtnFilter->setToolTip(QString());
  }
  if (Grid) Grid->SetUserStyle(false);
  SetActions(TActionSet());
  nLoadReport = new QAction(QStringLiteral("Загрузить отчет"), this);
  nLoadReport->setObjectName(QStringLiteral("nLoadReport"));
  connect(nLoadReport, &QAction::triggered, this, [this] { LoadReport(); });
  QMenu* menu = nSave ? qobject_cast<QMenu*>(nSave->parent()) : nullptr;
  if (!menu) menu = nSetup;
  if (menu) {
    const QList<QAction*> items = menu->actions();
    const qsizetype at = items.indexOf(nSave);
    menu->insertAction(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr, nLoadReport);
  }
}

TShowQueryForm::~TShowQueryForm() {
  if (Grid) Grid->SetDataSource(nullptr);
  if (FReport && GetDataSet() == FReport.get()) SetDataSet(nullptr);
}

void TShowQueryForm::SetTitle(const QString& Title) {
  GridTitle = Title;
  QString caption = Title;
  caption.replace(QChar('\n'), QChar(' '));
  caption.replace(QChar('\r'), QChar(' '));
  setWindowTitle(caption);
}

void TShowQueryForm::showEvent(QShowEvent* event) {
  TGridTools::showEvent(event);
  if (!FFirstShow) return;
  FFirstShow = false;
  TDataSet* ds = GetDataSet();
  const bool loading = !ds || (ds == qSelect && qSelect->SQL().Text().trimmed().isEmpty());
  nLoadReport->setVisible(loading);
  if (loading) LoadReport();
}

void TShowQueryForm::LoadReport() {
  QString name;
  int no = 0;
  bool isNew = true;
  if (!ExecuteReportsList(true, name, no, isNew)) return;
  TWaitCursor wait;
  if (TDataSet* ds = GetDataSet()) ds->Close();
  if (!FReport) FReport = std::make_unique<TMTable>();
  TLoadedReport report;
  if (!ReadGridReport(ReportsDir, no, FReport.get(), report)) return;
  PrintHeader = report.PrintHeader;
  if (GetDataSet() != FReport.get()) SetDataSet(FReport.get());
  IAmbDBGrid* grid = GetGridIntf();
  if (grid && report.AlignmentSaved) {
    for (int i = 0; i < grid->GetColumnCount(); ++i) {
      TField* f = grid->GetColumnField(i);
      if (!f) continue;
      const size_t k = static_cast<size_t>(f->Index());
      if (k < report.Columns.size()) grid->SetColumnAlignment(i, static_cast<TAlignment>(report.Columns[k].Alignment));
    }
  }
  SetTitle(report.Name);
}

TShowQueryForm* ShowQueryWindow(TDataSet* Query, const QString& Caption) {
  auto* form = new TShowQueryForm();
  try {
    form->PrintHeader = TitleLines(Caption);
    form->SetTitle(Caption);
    // No query: the window is the viewer of saved reports and asks for one when shown.
    if (Query) {
      if (!Query->Active()) Query->Open();
      form->SetDataSet(Query);
    }
  } catch (...) {
    delete form;
    throw;
  }
  return form;
}

void ShowQueryGrid(TDataSet* Query, const QString& Caption, TShowQueryForm* Form) {
  const QString printName = ShowQueryPrintName;
  ShowQueryPrintName.clear();
  std::unique_ptr<TShowQueryForm> own;
  if (!Form) {
    own.reset(ShowQueryWindow(Query, Caption));
    Form = own.get();
  }
  const QString section = QStringLiteral("ShowQuery_") + printName;
  if (!printName.isEmpty() && Form->PrintParms) Form->PrintParms->Load(section);
  Form->Execute();
  if (!printName.isEmpty() && Form->PrintParms) Form->PrintParms->Save(section);
}

void InstallSavedReportHooks() {
  GridWindowHooks::SaveReport = [](TGridCustomDataSet* window) {
    QString title;
    window->GetGridTitle(title);
    QStringList header = TitleLines(title);
    if (auto* query = qobject_cast<TShowQueryForm*>(window)) header = query->PrintHeader;
    SaveGridReport(window->GetGridIntf(), window->windowTitle(), header);
  };
}
