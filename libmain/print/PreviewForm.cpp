/*
 * Builds the preview window around one TAmbPreviewBox and keeps the program's shared printer
 * object, which belongs to that box. PreviewPrinter makes the window and its printer on first use,
 * and documents are then recorded into that printer. The box drives the window through callbacks:
 * it asks it to open, reports the start and end of printing, and asks it to close. Finish clears
 * the shared pointers before the window is deleted, so the next PreviewPrinter call starts afresh.
 * The free functions below check the printer, name its jobs and convert between screen pixels,
 * printer dots and layout units.
 */
#include "PreviewForm.h"

#include "AmbSqlIniFile.h"
#include "DMBmp.h"
#include "Prompter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

bool PrnReportTemplates = false;
QString PrnReportTemplatesDir = QStringLiteral("Reports");

namespace {

// A QPointer turns null by itself when the window is destroyed. GlobalPrinter is a plain pointer
// into that window's box, so Finish and the destructor have to clear it.
QPointer<TPreviewForm> GlobalForm;
TPrinterPreview* GlobalPrinter = nullptr;
// False until the stored flag has been read; PrinterUnavailable reads it once and then works with
// the copy in memory.
bool PrinterMessagedLoaded = false;
bool PrinterMessaged = false;

const QString PreviewCaption = QStringLiteral("Предварительный просмотр");

}  // namespace

TPreviewWordHooks& PreviewWordHooks() {
  static TPreviewWordHooks hooks;
  return hooks;
}

// The widgets and actions are made first, then connected, and the closing UpdateStatus already
// reads the box and its printer.
TPreviewForm::TPreviewForm(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("PreviewForm"));
  setWindowTitle(PreviewCaption);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  resize(900, 700);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  PreviewBox = new TAmbPreviewBox(this);
  Status = new QStatusBar(this);
  Status->setObjectName(QStringLiteral("Status"));
  Status->setSizeGripEnabled(false);
  layout->addWidget(ToolBar);
  layout->addWidget(PreviewBox, 1);
  layout->addWidget(Status);

  // Makes an action owned by the window but places it nowhere; the toolbar order is set by the
  // addAction calls further down.
  auto action = [this](const char* Name, const QString& Caption, int Picture) {
    auto* a = new QAction(Caption, this);
    a->setObjectName(QString::fromLatin1(Name));
    DMBmp->AssignItemImage(a, Picture, false);
    return a;
  };
  BtnPrint = action("BtnPrint", QStringLiteral("Печать"), 7);
  BtnPrint->setToolTip(QStringLiteral("Печать"));

  auto* scaleMenu = new QMenu(this);
  FZoomGroup = new QActionGroup(this);
  FZoomGroup->setExclusive(true);
  // The row order is the scale mode number: 500% is 0, 100% is 3, full page is 9. ZoomItem finds
  // items by this position, so a row moved or inserted here changes what a mode means.
  const struct {
    QAction** Item;
    const char* Name;
    QString Caption;
  } zooms[] = {
      {&mni500, "mni500", QStringLiteral("500%")},
      {&mni200, "mni200", QStringLiteral("200%")},
      {&mni150, "mni150", QStringLiteral("150%")},
      {&mni100, "mni100", QStringLiteral("100%")},
      {&mni75, "mni75", QStringLiteral("75%")},
      {&mni50, "mni50", QStringLiteral("50%")},
      {&mni25, "mni25", QStringLiteral("25%")},
      {&mni10, "mni10", QStringLiteral("10%")},
      {&mniWidth, "mniWidth", QStringLiteral("По ширине страницы")},
      {&mniFull, "mniFull", QStringLiteral("Вся страница")},
  };
  int tag = 0;
  for (const auto& z : zooms) {
    auto* a = new QAction(z.Caption, this);
    a->setObjectName(QString::fromLatin1(z.Name));
    a->setCheckable(true);
    a->setData(tag);
    a->setProperty("Tag", tag);
    FZoomGroup->addAction(a);
    scaleMenu->addAction(a);
    // The tag is captured by value, so an item keeps its own number although the loop goes on
    // counting.
    connect(a, &QAction::triggered, this, [this, tag] {
      PreviewBox->SetScaleMode(tag);
      PreviewBox->LayoutPage();
    });
    *z.Item = a;
    ++tag;
  }
  // Checking an item in code does not emit triggered, so this marks the menu without touching the
  // box's scale.
  mniFull->setChecked(true);

  BtnFirst = action("BtnFirst", QStringLiteral("В начало"), 68);
  BtnPrior = action("BtnPrior", QStringLiteral("Предыдущ."), 70);
  BtnNext = action("BtnNext", QStringLiteral("Следующ."), 71);
  BtnLast = action("BtnLast", QStringLiteral("На конец"), 69);
  BtnPrnSet = action("BtnPrnSet", QStringLiteral("Настройка"), 10);
  NToClipboard = action("NToClipboard", QStringLiteral("Копировать"), 40);
  NToClipboard->setToolTip(QStringLiteral("Текущую страницу копировать в буфер обмена"));
  NToWord = action("NToWord", QStringLiteral("В Word"), 56);
  NToWord->setToolTip(QStringLiteral("Сохранить в Word"));
  BtnStop = action("BtnStop", QStringLiteral("Стоп"), 72);
  BtnClose = action("BtnClose", QStringLiteral("Закрыть"), 25);

  ToolBar->addAction(BtnPrint);
  BtnScale = new QToolButton(ToolBar);
  BtnScale->setObjectName(QStringLiteral("BtnScale"));
  BtnScale->setText(QStringLiteral("Масштаб"));
  BtnScale->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  BtnScale->setPopupMode(QToolButton::InstantPopup);
  BtnScale->setMenu(scaleMenu);
  {
    // AssignItemImage works on an action, while the scale button is a QToolButton; a temporary
    // action fetches the icon for it.
    QAction probe;
    DMBmp->AssignItemImage(&probe, 9, false);
    BtnScale->setIcon(probe.icon());
  }
  ToolBar->addWidget(BtnScale);
  ToolBar->addSeparator();
  for (QAction* a : {BtnFirst, BtnPrior, BtnNext, BtnLast})
    ToolBar->addAction(a);
  ToolBar->addSeparator();
  for (QAction* a : {BtnPrnSet, NToClipboard, NToWord})
    ToolBar->addAction(a);
  ToolBar->addSeparator();
  ToolBar->addAction(BtnStop);
  ToolBar->addAction(BtnClose);
  const TPreviewWordHooks& word = PreviewWordHooks();
  // Decided once, when the window is made, so the hooks have to be filled before that. Both are
  // tested first because calling an empty std::function throws.
  NToWord->setVisible(word.WordAvailable && word.ExportPages && word.WordAvailable());

  connect(BtnPrint, &QAction::triggered, this, [this] { PreviewBox->PrintPages(); });
  connect(BtnFirst, &QAction::triggered, this, [this] { PreviewBox->GoToSheet(1); });
  // The number is passed on unchecked; UpdateStatus keeps this button disabled on the first sheet
  // and the next button disabled on the last.
  connect(BtnPrior, &QAction::triggered, this, [this] { PreviewBox->GoToSheet(PreviewBox->CurrentSheetNo() - 1); });
  connect(BtnNext, &QAction::triggered, this, [this] { PreviewBox->GoToSheet(PreviewBox->CurrentSheetNo() + 1); });
  connect(BtnLast, &QAction::triggered, this, [this] { PreviewBox->GoToSheet(PreviewBox->Printer()->SheetCount()); });
  connect(PreviewBox, &TAmbPreviewBox::SheetChanged, this, &TPreviewForm::UpdateStatus);
  connect(BtnPrnSet, &QAction::triggered, this, [this] { PreviewBox->PrinterSetup(); });
  connect(NToClipboard, &QAction::triggered, this, [this] { CopyToClipboard(); });
  connect(NToWord, &QAction::triggered, this, [this] { ExportToWord(); });
  // Drops the running job and puts the buttons back into their idle state at once.
  connect(BtnStop, &QAction::triggered, this, [this] {
    SystemPrinter().Abort();
    SetPrintingButtons(false);
  });
  connect(BtnClose, &QAction::triggered, this, [this] { close(); });

  // The callbacks capture this window, which owns the box as its child.
  PreviewBox->OnBeforeOpenPreview = [this] { BeforeOpenPreview(); };
  PreviewBox->OnBeginPrinting = [this] { SetPrintingButtons(true); };
  PreviewBox->OnEndPrinting = [this] { SetPrintingButtons(false); };
  PreviewBox->OnChangeScale = [this] {
    if (QAction* a = ZoomItem(PreviewBox->ScaleMode()))
      a->setChecked(true);
  };
  PreviewBox->ShowOwnerModal = [this] { return ShowModal(); };
  PreviewBox->CloseOwner = [this] { Finish(); };
  UpdateStatus();
}

// The box is still alive here, since child widgets go later, in the QWidget destructor. The
// comparison leaves alone a printer that ReplacePreviewPrinter has put in place of this one.
TPreviewForm::~TPreviewForm() {
  if (GlobalPrinter == PreviewBox->Printer())
    GlobalPrinter = nullptr;
}

// The group lists its actions in the order they were added, so the index equals the mode. A mode
// outside the list gives null, which callers have to test.
QAction* TPreviewForm::ZoomItem(int Mode) const {
  const QList<QAction*> items = FZoomGroup->actions();
  return Mode >= 0 && Mode < items.size() ? items[Mode] : nullptr;
}

// On sheet 1 of 3, first and previous are off, next and last are on. Without pages, going back,
// copying and the Word export are off too.
void TPreviewForm::UpdateStatus() {
  TPrinterPreview* printer = PreviewBox->Printer();
  const int sheet = PreviewBox->CurrentSheetNo();
  const int sheets = printer->SheetCount();
  const bool hasPages = PreviewBox->PageCount > 0;
  BtnFirst->setEnabled(hasPages && sheet > 1);
  BtnPrior->setEnabled(hasPages && sheet > 1);
  BtnLast->setEnabled(sheet < sheets);
  BtnNext->setEnabled(sheet < sheets);
  NToClipboard->setEnabled(hasPages);
  NToWord->setEnabled(hasPages);
  Status->showMessage(QStringLiteral("Страница %1 из %2").arg(sheet).arg(sheets));
}

// Stop is enabled exactly when the other three are not. Print and setup additionally need an
// installed printer.
void TPreviewForm::SetPrintingButtons(bool Printing) {
  const bool printers = SystemPrinter().HasPrinters();
  BtnStop->setEnabled(Printing);
  BtnClose->setEnabled(!Printing);
  BtnPrint->setEnabled(!Printing && printers);
  BtnPrnSet->setEnabled(!Printing && printers);
}

namespace {
QString ProgramJobPrefix() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(" - "); }
}  // namespace

// The title is cut at its first carriage return: program file amb.exe and title "Invoice\rNo 5"
// give "amb - Invoice".
QString PrintJobTitle(const QString& DocumentTitle) { return ProgramJobPrefix() + DocumentTitle.section(QLatin1Char('\r'), 0, 0); }

// Undoes PrintJobTitle: "amb - Invoice" gives "Invoice". A name without the program's prefix is
// kept whole, apart from trimmed spaces.
QString PrintJobDocument(const QString& JobTitle) {
  const QString prefix = ProgramJobPrefix();
  return (JobTitle.startsWith(prefix) ? JobTitle.mid(prefix.size()) : JobTitle).trimmed();
}

// A job may already be running when the window opens, so the buttons start from the printer's real
// state. An untitled document leaves the plain caption without a dangling dash.
void TPreviewForm::BeforeOpenPreview() {
  SetPrintingButtons(SystemPrinter().Printing());
  if (QAction* a = ZoomItem(PreviewBox->ScaleMode()))
    a->setChecked(true);
  const QString document = PrintJobDocument(PreviewBox->Printer()->GetTitle());
  setWindowTitle(document.isEmpty() ? PreviewCaption : PreviewCaption + QStringLiteral(" - ") + document);
  UpdateStatus();
}

// ShowModal maximizes the window, so the page is laid out anew for the size the box has when
// shown.
void TPreviewForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  PreviewBox->LayoutPage();
}

// The close request is refused while a job is being sent; the user has to wait or press Stop
// first.
void TPreviewForm::closeEvent(QCloseEvent* Event) {
  if (SystemPrinter().Printing()) {
    Event->ignore();
    return;
  }
  QDialog::closeEvent(Event);
}

// Blocks until the window is closed; Finish then detaches it, so the window serves for one
// showing.
int TPreviewForm::ShowModal() {
  setWindowState(windowState() | Qt::WindowMaximized);
  const int result = exec();
  Finish();
  return result;
}

void TPreviewForm::Finish() {
  // The printer object dies with its window, but the caller's stack still runs in it: the
  // window goes at the next turn of the event loop; the next PreviewPrinter makes a new one.
  if (GlobalPrinter == PreviewBox->Printer())
    GlobalPrinter = nullptr;
  // Another window may have become the current one by now; its pointer must stay.
  if (GlobalForm == this)
    GlobalForm = nullptr;
  hide();
  deleteLater();
}

// A sheet can carry several pages, so the sheet number is first turned into a page number. That
// number counts from 1, while PageImage counts from 0.
void TPreviewForm::CopyToClipboard() {
  TPrinterPreview* printer = PreviewBox->Printer();
  if (printer->PageCount() == 0)
    return;
  const int page = PageOfSheet(PreviewBox->CurrentSheetNo(), printer->SheetsPerPage());
  QGuiApplication::clipboard()->setImage(printer->PageImage(page - 1, ScreenPixelsPerInch()));
}

void TPreviewForm::ExportToWord() {
  const TPreviewWordHooks& word = PreviewWordHooks();
  if (!word.ExportPages)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor restores the cursor even when the export throws; otherwise the wait cursor
  // would stay for the whole program.
  struct TRestore {
    ~TRestore() { QApplication::restoreOverrideCursor(); }
  } restore;
  word.ExportPages(*PreviewBox->Printer());
}

// The window has no parent and is freed through Finish. While a replacement printer is set, that
// one is returned and no window is made.
TPrinterPreview* PreviewPrinter() {
  if (!GlobalPrinter) {
    GlobalForm = new TPreviewForm;
    GlobalPrinter = GlobalForm->PreviewBox->Printer();
  }
  return GlobalPrinter;
}

// Swaps the pointer and nothing else: neither printer is freed and GlobalForm is left as it is.
// The caller keeps the result to put it back later; passing null makes the next PreviewPrinter
// call build a new window.
TPrinterPreview* ReplacePreviewPrinter(TPrinterPreview* Printer) {
  TPrinterPreview* previous = GlobalPrinter;
  GlobalPrinter = Printer;
  return previous;
}

TPreviewForm* CurrentPreviewForm() { return GlobalForm; }

// Three cases: no printers on the machine gives false, an unusable printer gives true, a usable
// one gives false. A true result is then withdrawn for preview mode or PDF output; that test may
// create the preview window through PreviewPrinter.
bool PrinterUnavailable() {
  if (!PrinterMessagedLoaded) {
    PrinterMessagedLoaded = true;
    if (!SettingsStore())
      OpenSettingsStore();
    // If the store cannot be opened, the flag counts as false.
    PrinterMessaged = SettingsStore() && SettingsStore()->ReadBool(QStringLiteral("Printer"),
                                                                    QStringLiteral("NoPrinterMessaged"), false);
  }
  // Remembered so that the setting is written only when its value has changed.
  const bool before = PrinterMessaged;
  bool result = false;
  TSystemPrinter& printer = SystemPrinter();
  if (printer.MachinePrinters().isEmpty()) {
    // Nothing to tell: the PDF file printer is always there and takes the jobs.
  } else if (!printer.IsUsable()) {
    if (!PrinterMessaged)
      ShowMessage(QStringLiteral("Неправильно определен принтер"));
    result = true;
  } else {
    // Printers are back: when they go again, the user is told again.
    PrinterMessaged = false;
  }
  // The preview and the PDF file need no printer.
  if (result && (PreviewPrinter()->PreviewMode || !PreviewPrinter()->PdfFileName.isEmpty()))
    result = false;
  if (PrinterMessaged != before)
    WriteSettingBool(QStringLiteral("Printer"), QStringLiteral("NoPrinterMessaged"), PrinterMessaged, false);
  return result;
}

void PrinterNoOp() {}

int GetPrinterPaperSize() {
  TSystemPrinter& printer = SystemPrinter();
  if (!printer.HasPrinters())
    return -1;
  return printer.Paper().windowsId();
}

void SetPrinterPaperSize(int Code) {
  if (Code == -1)
    return;
  TSystemPrinter& printer = SystemPrinter();
  if (!printer.HasPrinters())
    return;
  // Qt answers Custom for a code it does not know; the printer then keeps its present paper.
  const QPageSize::PageSizeId id = QPageSize::id(Code);
  if (id != QPageSize::Custom)
    printer.SetPaper(QPageSize(id));
}

// The product is taken in 64 bits, so it cannot overflow, but the result has to fit an int. Halves
// round away from zero: 5 * 1 / 2 becomes (5 + 1) / 2 = 3, and -5 gives -3. The sign is put back
// at the end. A zero denominator gives -1, which the converters below pass on.
int MulDiv(int Value, int Numerator, int Denominator) {
  if (Denominator == 0)
    return -1;
  const qint64 product = qint64(Value) * Numerator;
  const qint64 d = Denominator < 0 ? -qint64(Denominator) : qint64(Denominator);
  const qint64 magnitude = ((product < 0 ? -product : product) + d / 2) / d;
  return int((product < 0) != (Denominator < 0) ? -magnitude : magnitude);
}

// Without a screen, 96 is assumed, so the divisions by this value still work.
int ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
}

// Read from the system printer at each call, so converted values are valid only as long as the
// printer and its resolution stay the same.
int PrinterPixelsPerInchX() { return SystemPrinter().Geometry().DpiX; }
int PrinterPixelsPerInchY() { return SystemPrinter().Geometry().DpiY; }
// With a 96 dpi screen and a 300 dpi printer, 600 dots become 192 pixels. Converting there and
// back may lose a dot to rounding.
int PrinterToScreenX(int Value) { return MulDiv(Value, ScreenPixelsPerInch(), PrinterPixelsPerInchX()); }
int PrinterToScreenY(int Value) { return MulDiv(Value, ScreenPixelsPerInch(), PrinterPixelsPerInchY()); }
int ScreenToPrinterX(int Value) { return MulDiv(Value, PrinterPixelsPerInchX(), ScreenPixelsPerInch()); }
int ScreenToPrinterY(int Value) { return MulDiv(Value, PrinterPixelsPerInchY(), ScreenPixelsPerInch()); }
// At 600 dpi, 1000 units become 240 dots. Across and down are separate because a printer's two
// resolutions can differ.
int LayoutUnitsToPrinterX(int Value) { return MulDiv(Value, PrinterPixelsPerInchX(), 2500); }
int LayoutUnitsToPrinterY(int Value) { return MulDiv(Value, PrinterPixelsPerInchY(), 2500); }
int LayoutUnitsToScreen(int Value) { return MulDiv(Value, ScreenPixelsPerInch(), 2500); }
int CutLineGapY() { return LayoutUnitsToPrinterY(400); }

namespace amb::print {
// Clearing the first flag makes the next PrinterUnavailable call read the setting again.
void ForgetPrinterMessaged() {
  PrinterMessagedLoaded = false;
  PrinterMessaged = false;
}
}  // namespace amb::print
