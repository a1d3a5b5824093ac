/*
 * Builds a report window's print and Excel menus and carries out their commands. Each menu item
 * calls PrintReport or ExportReport with a number, and that number picks the whole table, the
 * selection or, for printing, the parameters dialog. A print sizes the two bands to the page, lets
 * the subclass fill them, then hands them to a print structure that does the output. PrintParms is
 * shared by all of this: it gives the page orientation and margins, and the fund export receives
 * it too.
 */
#include "GridPrint.h"

#include "AmbDBGridView.h"
#include "DMBmp.h"
#include "GridPrintParms.h"
#include "GridToExcel.h"
#include "PreviewForm.h"
#include "PrintPanel.h"
#include "PrnGridStruct.h"
#include "SystemPrinter.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace {

// The bands are designed this wide and laid out to the page before each print.
constexpr int kDesignWidth = 768;

}  // namespace

TGridPrint::TGridPrint(QWidget* Parent) : TGridDBGridView(Parent) {
  PReport = new QWidget(this);
  PReport->setObjectName(QStringLiteral("PReport"));
  PReport->hide();
  TitlePP = new TPrintPanel(PReport);
  TitlePP->setObjectName(QStringLiteral("TitlePP"));
  TitlePP->resize(kDesignWidth, 40);
  FooterPP = new TPrintPanel(PReport);
  FooterPP->setObjectName(QStringLiteral("FooterPP"));
  FooterPP->resize(kDesignWidth, 40);

  QMenu* printMenu = nullptr;
  BtnPrint = AddMenuButton("BtnPrint", QStringLiteral("Печать"), 2006, 7, printMenu);
  BtnPrintAll = AddItem(printMenu, "BtnPrintAll", QStringLiteral("Вся таблица"), 7, [this] { PrintReport(1); });
  BtnPrintSel = AddItem(printMenu, "BtnPrintSel", QStringLiteral("Выделенный фрагмент"), 18, [this] { PrintReport(3); });
  BtnSetPP = AddItem(printMenu, "BtnSetPP", QStringLiteral("Параметры"), 10, [this] { PrintReport(6); });
  SetControlTag(BtnSetPP, 9000);
  QMenu* excelMenu = nullptr;
  BtnExcel = AddMenuButton("BtnExcel", QStringLiteral("Excel"), 2014, 39, excelMenu);
  BtnExcelAll = AddItem(excelMenu, "BtnExcelAll", QStringLiteral("Вся таблица"), 7, [this] { ExportReport(1); });
  BtnExcelSel = AddItem(excelMenu, "BtnExcelSel", QStringLiteral("Выделенный фрагмент"), 18, [this] { ExportReport(3); });
  printMenu->setDefaultAction(BtnPrintAll);
  excelMenu->setDefaultAction(BtnExcelAll);

  SetActions(MakeActionSet({actPrint, actFilter, actExport}));
  SetAutoWidth(true);
  Grid->SetMultiSelect(true);
  // The base made its parameters before this class existed.
  delete PrintParms;
  // The base constructor's virtual call could not reach this class's override, so the parameters
  // are made again here. Loading comes after, so that stored values overwrite the report defaults
  // and not the reverse.
  PrintParms = CreatePrintParms();
  LoadPrintParms();
}

TGridPrint::~TGridPrint() = default;

void TGridPrint::SetFundVariant() {
  FFund = true;
  SetActions(MakeActionSet({actFilter}));
}

// Menu is an output: the caller passes it on to AddItem and then sets its default action. The
// click handler captures a copy of the pointer, because the reference names a local of the
// constructor that is gone by the time of a click.
QAction* TGridPrint::AddMenuButton(const char* Name, const QString& Caption, int Tag, int Picture, QMenu*& Menu) {
  auto* action = new QAction(Caption, this);
  action->setObjectName(QLatin1String(Name));
  SetControlTag(action, Tag);
  DMBmp->AssignItemImage(action, Picture, true);
  Menu = new QMenu(this);
  action->setMenu(Menu);
  ButtonBar->addAction(action);
  if (auto* button = qobject_cast<QToolButton*>(ButtonBar->widgetForAction(action)))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  // The button itself runs the menu's default item.
  connect(action, &QAction::triggered, this, [Menu = Menu] {
    // The default item is looked up at click time; with none set, the click does nothing.
    if (QAction* item = Menu->defaultAction()) item->trigger();
  });
  return action;
}

QAction* TGridPrint::AddItem(QMenu* Menu, const char* Name, const QString& Caption, int Picture,
                             const std::function<void()>& Body) {
  QAction* item = Menu->addAction(Caption);
  item->setObjectName(QLatin1String(Name));
  DMBmp->AssignItemImage(item, Picture, true);
  // Body is captured by value, since the caller's temporary function dies when AddItem returns.
  connect(item, &QAction::triggered, this, [this, Body] { RunCommand(Body); });
  return item;
}

TCustomGridPrintParms* TGridPrint::CreatePrintParms() {
  TCustomGridPrintParms* parms = TGridDBGridView::CreatePrintParms();
  // The report defaults apply only to a TGridPrintParms; parameters of another type keep what the
  // base gave them.
  if (auto* p = dynamic_cast<TGridPrintParms*>(parms)) {
    p->CutColumn = true;
    p->DrawingType = 3;
    p->Totals.Enabled = false;
    p->Orientation = 1;
  }
  return parms;
}

void TGridPrint::LoadPrintParms() {
  QString section;
  GetPrintSection(section);
  if (PrintParms && PrintParms->SectionExists(section)) TGridDBGridView::LoadPrintParms();
}

void TGridPrint::ApplyRights() {
  TGridDBGridView::ApplyRights();
  // A null nPrintQuery or nImpExcel leaves the visibility as the base set it.
  if (nPrintQuery) SetControlVisible(BtnPrint, nPrintQuery->isVisible());
  if (nImpExcel) SetControlVisible(BtnExcel, nImpExcel->isVisible());
}

void TGridPrint::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridDBGridView::GetCommandEnabled(Control, Enabled);
  // This can only disable: a refusal by the base stands, and an unset IsExcelInstalled hook counts
  // as no Excel.
  if (Enabled && Control == BtnExcel) Enabled = GridWindowHooks::IsExcelInstalled && GridWindowHooks::IsExcelInstalled();
}

void TGridPrint::PrepareReportBands() {
  TSystemPrinter& system = SystemPrinter();
  const QPageLayout::Orientation saved = system.Orientation();
  // The system printer object is shared, so its orientation is changed only for the measurement;
  // the destructor puts it back on every way out.
  struct TRestore {
    TSystemPrinter& System;
    QPageLayout::Orientation Orientation;
    ~TRestore() { System.SetOrientation(Orientation); }
  } restore{system, saved};
  auto* parms = dynamic_cast<TGridPrintParms*>(PrintParms);
  if (parms) system.SetOrientation(parms->Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
  // The page width is read after the orientation is set, as it depends on it. Without
  // TGridPrintParms the margins count as 0.
  const int width = PrinterToScreenX(system.PageWidth()) - LayoutUnitsToScreen(parms ? parms->LMargin : 0) -
                    LayoutUnitsToScreen(parms ? parms->RMargin : 0);
  for (TPrintPanel* band : {TitlePP, FooterPP}) {
    // The frame is added so that the contents, not the outer panel, match the printable width: a
    // 768 wide band with 764 of contents is resized to width + 4.
    const int frame = band->width() - band->contentsRect().width();
    band->resize(width + frame, band->height());
  }
}

void TGridPrint::PrintReport(int Kind) {
  // The standard print takes over every Kind, 6 included, and skips BeforeCommand and FocusGrid
  // here.
  if (UseStandardPrint) {
    PrintGrid(Kind);
    return;
  }
  BeforeCommand();
  if (Kind == 1 || Kind == 3) {
    // Bands are sized before BeforePrintGrid because PlaceCaptionTitle, called from there, takes
    // its label width from the band.
    PrepareReportBands();
    BeforePrintGrid();
    std::unique_ptr<TPrnGridStruct> print(CreatePrintStruct());
    if (print) {
      print->SelectedOnly = Kind == 3;
      // Printing a selection with nothing selected falls back to the current row, provided there
      // are records.
      if (Kind == 3 && print->Grid && print->Grid->GetSelectedCount() == 0 && HasRecords())
        print->Grid->SetCurrentRowSelected(true);
      print->TitlePanel = TitlePP;
      print->FooterPanel = FooterPP;
      QApplication::setOverrideCursor(Qt::WaitCursor);
      struct TCursor {
        ~TCursor() { QApplication::restoreOverrideCursor(); }
      } cursor;
      print->Print();
    }
  } else if (Kind == 6) {
    ShowPrintDialog();
  }
  FocusGrid();
}

void TGridPrint::ExportReport(int Kind) {
  BeforeCommand();
  // Only the fund variant goes on to set up an exporter itself.
  if ((Kind == 1 || Kind == 3) && !FFund) {
    ExportToExcel(Kind == 3);
  } else if (Kind == 1 || Kind == 3) {
    std::unique_ptr<QObject> made(CreateExcelExporter());
    auto* exporter = qobject_cast<TGridToExcel*>(made.get());
    if (!exporter) {
      // Reached when CreateExcelExporter gives null or another type; the assignment deletes that
      // object, and made owns the new one until the export ends.
      made = std::make_unique<TGridToExcel>();
      exporter = static_cast<TGridToExcel*>(made.get());
    }
    GetGridTitle(exporter->Title);
    // The workbook carries its title and column captions, as every list's export does.
    exporter->WithCaptions = true;
    exporter->Grid = GetGridIntf();
    exporter->Parms = dynamic_cast<TGridPrintParms*>(PrintParms);
    exporter->SelectedOnly = Kind == 3;
    exporter->Export(true);
  }
  FocusGrid();
}

void TGridPrint::PlaceCaptionTitle() {
  // Looking the label up by name lets repeated prints reuse it, while its caption and width are
  // refreshed each time.
  auto* title = TitlePP->findChild<TprLabel*>(QStringLiteral("LReportTitle"));
  if (!title) {
    title = new TprLabel(TitlePP);
    title->setObjectName(QStringLiteral("LReportTitle"));
    title->SetAutoSize(false);
    title->SetTransparent(true);
    title->SetAlignment(taCenter);
    title->SetWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
  }
  title->SetCaption(windowTitle());
  title->setGeometry(0, 4, TitlePP->contentsRect().width(), 32);
  TitlePP->resize(TitlePP->width(), 40);
}

void TGridPrint::FocusGrid() {
  // Focus moves only when the grid can take it, for example not after a command run while the
  // window is hidden.
  if (isVisible() && Grid->isVisible() && Grid->isEnabled()) Grid->setFocus(Qt::OtherFocusReason);
}
