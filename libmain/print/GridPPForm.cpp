/*
 * Edits a set of grid print parameters in a dialog. ReadParms copies FParms into FRec, the
 * controls work on FRec by field name, and WriteParms copies a record back, on saving or for the
 * length of one print run. The system printer is shared state: picking a printer here switches it
 * at once, so that the paper list fits, and FormClose switches it back. FOpening keeps the record
 * as it was at the show and undoes the write made for printing. The defaults mode has to be set
 * before the show, because ReadParms and WriteParms depend on it.
 */
#include "GridPPForm.h"

#include "AmbEditCustom.h"
#include "AmbSpeedButton.h"
#include "AmbLocalServer.h"
#include "CustomArm.h"
#include "DMBmp.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "PreviewForm.h"
#include "PrinterBackend.h"
#include "SystemPrinter.h"
#include "TableRec.h"

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Each line is the shown text, a semicolon and the code that is stored in the parameters.
const QStringList kPositions{QStringLiteral("Вверху;0"), QStringLiteral("Внизу;1")};
const QStringList kAlignments{QStringLiteral("Влево;0"), QStringLiteral("Вправо;1"), QStringLiteral("По центру;2")};

// The control is tied to its record field by name alone, so Field must match a name declared for
// FRec in the constructor.
TFldComboBox* Choice(QWidget* Parent, const char* Name, const char* Field, const QStringList& Lines) {
  auto* e = new TFldComboBox(Parent);
  e->setObjectName(QString::fromLatin1(Name));
  e->SetFieldName(QString::fromLatin1(Field));
  e->SetIsNumeric(true);
  e->SetChoiceList(Lines);
  return e;
}

TFldCheckBox* Check(QWidget* Parent, const char* Name, const char* Field, const QString& Caption) {
  auto* e = new TFldCheckBox(Parent);
  e->setObjectName(QString::fromLatin1(Name));
  e->SetFieldName(QString::fromLatin1(Field));
  e->setText(Caption);
  return e;
}

TAmbEditCustom* Edit(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TAmbEditCustom(Parent);
  e->setObjectName(QString::fromLatin1(Name));
  e->SetFieldName(QString::fromLatin1(Field));
  return e;
}

QGroupBox* Group(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* g = new QGroupBox(Caption, Parent);
  g->setObjectName(QString::fromLatin1(Name));
  return g;
}

int Flag(bool Value) { return Value ? 1 : 0; }

// A combo posts its "-1" row as an empty field.
int ChoiceCode(const TFldRec* Field) { return Field->IsNull() ? -1 : Field->GetAsInteger(); }

}  // namespace

// A relative folder is taken from the settings folder, while an absolute one is returned as it is:
// with settings in /app, "tpl" gives /app/tpl and "/x/tpl" stays.
QString ReportTemplatesFolder() {
  return QDir(TAmbLocalServer::SettingsFolder()).absoluteFilePath(PrnReportTemplatesDir);
}

// Parms is kept as a pointer and written to, so it must outlive the dialog. Either callback may be
// empty; FormShow fits the print button to what is there.
TGridPPForm::TGridPPForm(TGridPrintParms* Parms, TGridPrintCallback PrintSelection, TGridPrintCallback PrintAll,
                         QWidget* Parent)
    : TChildFormAvto(Parent), FParms(Parms), FPrintSelection(std::move(PrintSelection)), FPrintAll(std::move(PrintAll)) {
  setObjectName(QStringLiteral("GridPPForm"));
  setWindowTitle(QStringLiteral("Параметры печати"));
  DesignCaption = windowTitle();
  FixedCaptions = true;
  WritesRecord = false;

  // The print button stands alone in a toolbar above the parameters.
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  BtnPrint = new QToolButton(bar);
  BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
  BtnPrint->setText(QStringLiteral("Печать"));
  BtnPrint->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  DMBmp->AssignButtonGlyph(7, BtnPrint);
  // A widget in a toolbar is shown or hidden through the action returned here, not through the
  // widget itself; FormShow uses it for that.
  FPrintItem = bar->addWidget(BtnPrint);
  BtnPrintAll = new QAction(QStringLiteral("Печать"), this);
  BtnPrintAll->setObjectName(QStringLiteral("BtnPrintAll"));
  BtnPrintSel = new QAction(QStringLiteral("По выделенным"), this);
  BtnPrintSel->setObjectName(QStringLiteral("BtnPrintSel"));
  connect(BtnPrintAll, &QAction::triggered, this, [this] { PrintFromDialog(false); });
  connect(BtnPrintSel, &QAction::triggered, this, [this] { PrintFromDialog(true); });
  connect(BtnPrint, &QToolButton::clicked, this, [this] {
    // With a menu attached the button's default action prints, and answering the click as well
    // would print twice. Without one, a single callback is present: if FPrintAll is empty the
    // argument is true and the selection is printed, otherwise it is false.
    if (!BtnPrint->menu()) PrintFromDialog(!FPrintAll);
  });
  AddControl(bar);

  PMain = Group(this, "PMain", QStringLiteral(" Основные параметры "));
  auto* mainLayout = new QGridLayout(PMain);
  auto* top = new QFormLayout;
  ECaption = Edit(PMain, "ECaption", "Caption");
  top->addRow(QStringLiteral("Заголовок"), ECaption);
  EOrientation = Choice(PMain, "EOrientation", "Orientation", {QStringLiteral("Книжная;0"), QStringLiteral("Альбомная;1")});
  top->addRow(QStringLiteral("Ориентация страницы"), EOrientation);
  // Only the default line for now; FillPrinters adds the printers below, as FillPapers does for
  // the paper list.
  EPrinterIndex = Choice(PMain, "EPrinterIndex", "PrinterIndex", {QStringLiteral("По умолчанию;-1")});
  top->addRow(QStringLiteral("Принтер"), EPrinterIndex);
  EPaperSize = Choice(PMain, "EPaperSize", "PaperSize", {QStringLiteral("По умолчанию;-1")});
  top->addRow(QStringLiteral("Размер бумаги"), EPaperSize);
  mainLayout->addLayout(top, 0, 0, 1, 2);
  ERepeatFirstColumn = Check(PMain, "ERepeatFirstColumn", "RepeatFirstColumn", QStringLiteral("Повторять первый столбец"));
  EIsShowPreview = Check(PMain, "EIsShowPreview", "IsShowPreview", QStringLiteral("Предварительный просмотр"));
  EDirectToPrinter = Check(PMain, "EDirectToPrinter", "DirectToPrinter", QStringLiteral("Печать напрямую"));
  ePrintSqlCaption = Check(PMain, "ePrintSqlCaption", "PrintSqlCaption", QStringLiteral("Печатать условия фильтрации"));
  ECutColumn = Check(PMain, "ECutColumn", "CutColumn", QStringLiteral("Резать столбцы"));
  EDetailAutoHeight = Check(PMain, "EDetailAutoHeight", "DetailAutoHeight", QStringLiteral("Автовысота"));
  EDetailAutoHeight->setToolTip(QStringLiteral("Автоматический подбор высоты печати записи"));
  eIsLargeCaption = Check(PMain, "eIsLargeCaption", "IsLargeCaption", QStringLiteral("Заголовок крупно"));
  EByPageWidth = Check(PMain, "EByPageWidth", "ByPageWidth", QStringLiteral("По ширине страницы"));
  EByPageWidth->setToolTip(QStringLiteral("Автоматический подбор ширины колонок по ширине страницы"));
  // "Печать напрямую" last: hidden without its switch, it leaves no gap.
  const QList<QWidget*> checks{ERepeatFirstColumn, EIsShowPreview, ePrintSqlCaption, ECutColumn,
                               EDetailAutoHeight,  eIsLargeCaption, EByPageWidth,     EDirectToPrinter};
  // Two boxes to a row, below the form in row 0: index 5 goes to row 3, column 1. Eight boxes fill
  // rows 1 to 4, which is why the note under them is in row 5; another pair of boxes would need it
  // moved.
  for (int i = 0; i < checks.size(); ++i) mainLayout->addWidget(checks.at(i), 1 + i / 2, i % 2);
  EWarning = new QLabel(PMain);
  EWarning->setObjectName(QStringLiteral("EWarning"));
  mainLayout->addWidget(EWarning, 5, 0, 1, 2);
  AddControl(PMain);

  PDirTmp = Group(this, "PDirTmp", QStringLiteral(" Каталог шаблонов отчетов(документов) "));
  auto* dirLayout = new QHBoxLayout(PDirTmp);
  EPrnDirTmp = Edit(PDirTmp, "EPrnDirTmp", "PrnDirTmp");
  EPrnDirTmp->SetButtonEditStyle(AmbBESCustom);
  // The glyph is set after the edit style, which is what can give the field its button.
  if (EPrnDirTmp->Button()) DMBmp->AssignButtonGlyph(36, EPrnDirTmp->Button());
  EPrnDirTmp->OnButtonClick = [this](QObject*) { PrnDirTmpButtonClick(); };
  dirLayout->addWidget(EPrnDirTmp);
  AddControl(PDirTmp);

  gbCurrentDate = Group(this, "gbCurrentDate", QStringLiteral(" Текущая дата "));
  auto* dateLayout = new QFormLayout(gbCurrentDate);
  ECurrentDateOptions = Check(gbCurrentDate, "ECurrentDateOptions", "CurrentDateOptions", QStringLiteral("Печатать"));
  dateLayout->addRow(ECurrentDateOptions);
  ECurrentDatePosition = Choice(gbCurrentDate, "ECurrentDatePosition", "CurrentDatePosition", kPositions);
  dateLayout->addRow(QStringLiteral("Позиция"), ECurrentDatePosition);
  ECurDatText = Edit(gbCurrentDate, "ECurDatText", "CurDatText");
  dateLayout->addRow(QStringLiteral("Текст"), ECurDatText);
  ECurrentDateAlignment = Choice(gbCurrentDate, "ECurrentDateAlignment", "CurrentDateAlignment", kAlignments);
  dateLayout->addRow(QStringLiteral("Выравнивание"), ECurrentDateAlignment);

  PBounds = Group(this, "PBounds", QStringLiteral(" Отступы "));
  auto* bounds = new QFormLayout(PBounds);
  ELMargin = Edit(PBounds, "ELMargin", "LMargin");
  ERMargin = Edit(PBounds, "ERMargin", "RMargin");
  ETMargin = Edit(PBounds, "ETMargin", "TMargin");
  EBMargin = Edit(PBounds, "EBMargin", "BMargin");
  ECaptionBMargin = Edit(PBounds, "ECaptionBMargin", "CaptionBMargin");
  EBetweenLine = Edit(PBounds, "EBetweenLine", "BetweenLine");
  bounds->addRow(QStringLiteral("Левый"), ELMargin);
  bounds->addRow(QStringLiteral("Правый"), ERMargin);
  bounds->addRow(QStringLiteral("Верхний"), ETMargin);
  bounds->addRow(QStringLiteral("Нижний"), EBMargin);
  bounds->addRow(QStringLiteral("После заголовка"), ECaptionBMargin);
  bounds->addRow(QStringLiteral("Межстрочный интервал"), EBetweenLine);

  auto* upper = new QWidget(this);
  auto* upperLayout = new QHBoxLayout(upper);
  upperLayout->setContentsMargins(0, 0, 0, 0);
  upperLayout->addWidget(gbCurrentDate, 1);
  upperLayout->addWidget(PBounds, 1);
  AddControl(upper);

  auto* lower = new QWidget(this);
  lower->setObjectName(QStringLiteral("PBottom"));
  auto* lowerLayout = new QHBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  PLeft = new QFrame(lower);
  PLeft->setObjectName(QStringLiteral("PLeft"));
  auto* leftLayout = new QVBoxLayout(PLeft);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  gbPagination = Group(PLeft, "gbPagination", QStringLiteral(" Нумерация страниц "));
  auto* pages = new QFormLayout(gbPagination);
  EPagination = Check(gbPagination, "EPagination", "Pagination", QStringLiteral("Печатать"));
  pages->addRow(EPagination);
  EPgNmbPosition = Choice(gbPagination, "EPgNmbPosition", "PgNmbPosition", kPositions);
  pages->addRow(QStringLiteral("Позиция"), EPgNmbPosition);
  EPgNmbAlignment = Choice(gbPagination, "EPgNmbAlignment", "PgNmbAlignment", kAlignments);
  pages->addRow(QStringLiteral("Выравнивание"), EPgNmbAlignment);
  leftLayout->addWidget(gbPagination);
  gbTotals = Group(PLeft, "gbTotals", QStringLiteral(" Итоги по столбцам "));
  auto* totals = new QFormLayout(gbTotals);
  ETotals = Check(gbTotals, "ETotals", "Totals", QStringLiteral("Печатать"));
  totals->addRow(ETotals);
  ETotText = Edit(gbTotals, "ETotText", "TotText");
  totals->addRow(QStringLiteral("Текст"), ETotText);
  ETotFrmt = Edit(gbTotals, "ETotFrmt", "TotFrmt");
  totals->addRow(QStringLiteral("Числовой формат"), ETotFrmt);
  leftLayout->addWidget(gbTotals);
  lowerLayout->addWidget(PLeft);
  PLines = new QFrame(lower);
  PLines->setObjectName(QStringLiteral("PLines"));
  auto* lines = new QFormLayout(PLines);
  EDrawType = Choice(PLines, "EDrawType", "DrawType",
                     {QStringLiteral("По умолчанию;0"), QStringLiteral("Горизонтальные;1"), QStringLiteral("Вертикальные;2"),
                      QStringLiteral("Таблица;3")});
  lines->addRow(QStringLiteral("Тип линий"), EDrawType);
  lowerLayout->addWidget(PLines, 1);
  AddControl(lower);

  btnDefault = new QPushButton(QStringLiteral("По умолчанию"), PanelBtn);
  btnDefault->setObjectName(QStringLiteral("btnDefault"));
  BtnPrinter = new QPushButton(QStringLiteral("Принтер ..."), PanelBtn);
  BtnPrinter->setObjectName(QStringLiteral("BtnPrinter"));
  // Places 0 and 1 put both buttons ahead of those the panel already has.
  if (auto* buttons = qobject_cast<QBoxLayout*>(PanelBtn->layout())) {
    buttons->insertWidget(0, btnDefault);
    buttons->insertWidget(1, BtnPrinter);
  }
  connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
  connect(BtnPrinter, &QPushButton::clicked, this, [this] { BtnPrinterClick(); });

  FRec = std::make_unique<TTableRec>();
  // These names are the contract between the controls, ReadParms and WriteParms; a parameter added
  // in one place must be added in all. PrinterName has no control of its own and is set by code
  // whenever the printer changes.
  FRec->DeclareFields({"Caption VARCHAR(255)", "TotText VARCHAR(255)", "TotFrmt VARCHAR(255)", "CurDatText VARCHAR(255)",
                       "RepeatFirstColumn TINYINT", "CutColumn TINYINT", "IsShowPreview TINYINT", "IsLargeCaption TINYINT",
                       "Pagination TINYINT", "Totals TINYINT", "CurrentDateOptions TINYINT", "DirectToPrinter TINYINT",
                       "CaptionBMargin INT", "BetweenLine INT", "PaperSize INT", "PrinterIndex INT",
                       "PrinterName VARCHAR(255)", "DetailAutoHeight INT", "ByPageWidth INT", "LMargin INT", "RMargin INT",
                       "TMargin INT", "BMargin INT", "Orientation INT", "CurrentDatePosition INT",
                       "CurrentDateAlignment INT", "PgNmbPosition INT", "PgNmbAlignment INT", "DrawType INT",
                       "PrnDirTmp VARCHAR(255)", "PrintSqlCaption INT"});
  EWarning->setText(QStringLiteral("Все расстояния измеряются в сотых долях миллиметра \r\n(100 = 1мм)"));
  TSystemPrinter& system = SystemPrinter();
  // Remembered so that FormClose can undo the switching done while the dialog is open; -1 stands
  // for no printers.
  FSavedPrinterIndex = system.HasPrinters() ? system.PrinterIndex() : -1;
  FillPrinters();

  // Attached after the first FillPrinters, so that filling the list cannot start
  // PrinterIndexChanged.
  EPrinterIndex->OnChange = [this](QObject*) { PrinterIndexChanged(); };
  EDirectToPrinter->OnClick = [this](QObject*) { DirectToPrinterChanged(); };
  SetDefaultsMode(false);
}

// Defined here because deleting the records held by unique_ptr needs the full TTableRec type.
TGridPPForm::~TGridPPForm() = default;

// The template folder is shown only when the default parameters are being edited and templates are
// in use. The flag is kept because ReadParms and WriteParms handle the folder only then. The reset
// button makes no sense for the defaults themselves and is hidden.
void TGridPPForm::SetDefaultsMode(bool Defaults) {
  FTemplatesShown = Defaults && PrnReportTemplates;
  PDirTmp->setVisible(FTemplatesShown);
  btnDefault->setVisible(!Defaults);
}

void TGridPPForm::FillPrinters() {
  QStringList lines{QStringLiteral("По умолчанию;-1")};
  const QStringList printers = SystemPrinter().Printers();
  // The code of a printer is its place in the system list, so a choice can go straight to
  // SelectPrinter: the second printer "B" becomes "B;1".
  for (int i = 0; i < printers.size(); ++i) lines << printers.at(i) + QLatin1Char(';') + QString::number(i);
  EPrinterIndex->SetChoiceList(lines);
}

// Lists the papers of the printer selected at the moment, so select the printer first. A semicolon
// in a name becomes a comma, because the semicolon separates text from code; the code is the
// Windows paper id, as in "A4;9". Without printers only the default line remains.
void TGridPPForm::FillPapers() {
  QStringList lines{QStringLiteral("По умолчанию;-1")};
  TSystemPrinter& system = SystemPrinter();
  if (system.HasPrinters())
    for (const QPageSize& paper : system.Papers())
      lines << paper.name().left(64).replace(QLatin1Char(';'), QLatin1Char(',')) + QLatin1Char(';') +
                   QString::number(paper.windowsId());
  EPaperSize->SetChoiceList(lines);
}

// Call this after changing FRec from code, so that the controls show the new values. Preview can
// be chosen only while direct printing is off.
void TGridPPForm::ShowFields() {
  BindControls();
  EIsShowPreview->setEnabled(FRec->FieldByName(QStringLiteral("DirectToPrinter"))->GetAsInteger() == 0);
}

void TGridPPForm::ReadParms() {
  TGridPrintParms& p = *FParms;
  TTableRec& r = *FRec;
  auto set = [&r](const char* Name, const Variant& Value) { r.FieldByName(QString::fromLatin1(Name))->SetValue(Value); };
  TVirtualArm* arm = CurrentVirtualArm();
  // Decided before the values are set: with the box hidden, DirectToPrinter is loaded as 0
  // whatever the parameters say. The later test uses isHidden, because isVisible would also be
  // false while the window itself is not yet shown.
  EDirectToPrinter->setVisible(arm && arm->HasSwitch(QStringLiteral("DirectToPrinter")));
  set("Caption", Variant(p.Title));
  set("TotText", Variant(p.Totals.Text));
  set("TotFrmt", Variant(p.Totals.Format));
  set("CurDatText", Variant(p.CurrentDate.Text));
  set("RepeatFirstColumn", Variant(Flag(p.RepeatFirstColumn)));
  set("CutColumn", Variant(Flag(p.CutColumn)));
  set("IsShowPreview", Variant(Flag(p.IsShowPreview)));
  set("IsLargeCaption", Variant(Flag(p.IsLargeCaption)));
  set("Pagination", Variant(Flag(p.Pagination.Enabled)));
  set("Totals", Variant(Flag(p.Totals.Enabled)));
  set("CurrentDateOptions", Variant(Flag(p.CurrentDate.Enabled)));
  set("DirectToPrinter", Variant(Flag(!EDirectToPrinter->isHidden() && p.DirectToPrinter)));
  set("CaptionBMargin", Variant(p.CaptionBMargin));
  set("BetweenLine", Variant(p.BetweenLine));
  set("PrinterName", Variant(p.PrinterName));
  set("DetailAutoHeight", Variant(Flag(p.DetailAutoHeight())));
  set("ByPageWidth", Variant(Flag(p.ByPageWidth)));
  set("LMargin", Variant(p.LMargin));
  set("RMargin", Variant(p.RMargin));
  set("TMargin", Variant(p.TMargin));
  set("BMargin", Variant(p.BMargin));
  set("Orientation", Variant(int(p.Orientation)));
  set("CurrentDatePosition", Variant(int(p.CurrentDate.Position)));
  set("CurrentDateAlignment", Variant(int(p.CurrentDate.Alignment)));
  set("PgNmbPosition", Variant(int(p.Pagination.Position)));
  set("PgNmbAlignment", Variant(int(p.Pagination.Alignment)));
  set("DrawType", Variant(int(p.DrawingType)));
  set("PrnDirTmp", Variant(FTemplatesShown ? PrnReportTemplatesDir : QString()));
  set("PrintSqlCaption", Variant(Flag(p.PrintFilter)));

  TSystemPrinter& system = SystemPrinter();
  // The parameters keep the printer's name, and its index is found anew each time. A printer that
  // is no longer installed gives -1 and is shown as the default.
  const int index = p.PrinterName.isEmpty() ? -1 : system.Printers().indexOf(p.PrinterName);
  // Must come before FillPapers, which lists the papers of the selected printer. The paper code is
  // set after that, when its line is in the list.
  if (index >= 0 && index != system.PrinterIndex()) system.SelectPrinter(index);
  set("PrinterIndex", Variant(index));
  FillPapers();
  set("PaperSize", Variant(p.PaperSize));
  ShowFields();
}

// Source can be the record being saved, FRec for printing, or FOpening for putting things back, so
// read from Source here and never from the controls or FRec.
void TGridPPForm::WriteParms(TFldsRec* Source) {
  TGridPrintParms& p = *FParms;
  auto str = [Source](const char* Name) { return Source->FieldByName(QString::fromLatin1(Name))->GetAsString(); };
  auto num = [Source](const char* Name) { return Source->FieldByName(QString::fromLatin1(Name))->GetAsInteger(); };
  p.Title = str("Caption");
  p.Totals.Text = str("TotText");
  p.Totals.Format = str("TotFrmt");
  p.Totals.Enabled = num("Totals") != 0;
  p.CurrentDate.Text = str("CurDatText");
  p.CurrentDate.Enabled = num("CurrentDateOptions") != 0;
  // The list codes run from 0 to 3 at most, so they fit the byte-sized parameters.
  p.CurrentDate.Position = quint8(num("CurrentDatePosition"));
  p.CurrentDate.Alignment = quint8(num("CurrentDateAlignment"));
  p.Pagination.Enabled = num("Pagination") != 0;
  p.Pagination.Position = quint8(num("PgNmbPosition"));
  p.Pagination.Alignment = quint8(num("PgNmbAlignment"));
  p.DrawingType = quint8(num("DrawType"));
  p.RepeatFirstColumn = num("RepeatFirstColumn") != 0;
  p.CutColumn = num("CutColumn") != 0;
  p.IsShowPreview = num("IsShowPreview") != 0;
  p.IsLargeCaption = num("IsLargeCaption") != 0;
  p.DirectToPrinter = num("DirectToPrinter") != 0;
  p.CaptionBMargin = num("CaptionBMargin");
  p.BetweenLine = num("BetweenLine");
  // The default line arrives as an empty field, which ChoiceCode turns back into -1.
  p.PaperSize = ChoiceCode(Source->FieldByName(QStringLiteral("PaperSize")));
  // The name is saved and the index is not, since the place of a printer in the system list can
  // change.
  p.PrinterName = str("PrinterName");
  p.SetDetailAutoHeight(num("DetailAutoHeight") != 0);
  p.ByPageWidth = num("ByPageWidth") != 0;
  p.LMargin = num("LMargin");
  p.RMargin = num("RMargin");
  p.TMargin = num("TMargin");
  p.BMargin = num("BMargin");
  p.Orientation = quint8(num("Orientation"));
  p.PrintFilter = num("PrintSqlCaption") != 0;
  // This is a program-wide setting, not part of FParms. Without the test, the empty text that
  // ReadParms loads for a hidden folder would wipe it.
  if (FTemplatesShown) PrnReportTemplatesDir = str("PrnDirTmp");
}

void TGridPPForm::FormShow() {
  // Loads the record on each show, and has to run before FOpening is copied from it.
  ReadParms();
  FPrintItem->setVisible(FPrintAll || FPrintSelection);
  // With both callbacks the button gets a menu, and its main part prints everything. With one
  // callback it stays a plain button, with none it is hidden.
  if (FPrintAll && FPrintSelection) {
    auto* menu = new QMenu(BtnPrint);
    menu->addAction(BtnPrintAll);
    menu->addAction(BtnPrintSel);
    BtnPrint->setMenu(menu);
    BtnPrint->setPopupMode(QToolButton::MenuButtonPopup);
    BtnPrint->setDefaultAction(BtnPrintAll);
    // setDefaultAction takes text and icon from the action, which has no icon, so the button's own
    // are set again afterwards.
    BtnPrint->setText(QStringLiteral("Печать"));
    DMBmp->AssignButtonGlyph(7, BtnPrint);
  }
  // A copy, not a reference: the user's edits go on changing FRec while this one keeps the opening
  // values.
  FOpening = std::make_unique<TTableRec>(*FRec);
  TChildFormAvto::FormShow();
}

bool TGridPPForm::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // The parameters are written before the base class finishes the save; without a record they stay
  // as they are.
  if (Rec) WriteParms(Rec);
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}

void TGridPPForm::PrintFromDialog(bool Selection) {
  // Runs before anything is written, so an exception here leaves FParms untouched.
  ValidateControlsInput(this);
  WriteParms(FRec.get());
  // The print callback works from FParms, so the edits are lent to it for one run. The destructor
  // puts the opening values back on return and on an exception alike. A title "A" edited to "B"
  // prints as "B"; then FParms holds "A" again, while FRec keeps "B" for a later OK.
  struct TPutBack {
    TGridPPForm* Form;
    ~TPutBack() {
      if (Form->FOpening) Form->WriteParms(Form->FOpening.get());
    }
  } putBack{this};
  const TGridPrintCallback& print = Selection ? FPrintSelection : FPrintAll;
  // An empty callback prints nothing, and the values are still put back.
  if (print) print();
}

void TGridPPForm::PrinterIndexChanged() {
  // Stays -1, the default printer, unless GetChoice supplies another code.
  int index = -1;
  QString value;
  EPrinterIndex->GetChoice(index, value);
  FRec->FieldByName(QStringLiteral("PrinterIndex"))->SetAsInteger(index);
  TSystemPrinter& system = SystemPrinter();
  // The system printer is switched first, because the paper list is then built from it.
  if (system.HasPrinters()) system.SelectPrinter(index);
  // value() returns an empty string for an index outside the list, so the lookup cannot fail.
  FRec->FieldByName(QStringLiteral("PrinterName"))->SetAsString(index < 0 ? QString() : system.Printers().value(index));
  FillPapers();
  // The old paper code belonged to another printer's list, so the choice goes back to the default.
  FRec->FieldByName(QStringLiteral("PaperSize"))->SetAsInteger(-1);
  ShowFields();
}

void TGridPPForm::BtnPrinterClick() {
  TSystemPrinter& system = SystemPrinter();
  TPrintJobSettings settings = system.Settings();
  // The dialog edits a copy of the settings; leaving it by Cancel changes neither the system
  // printer nor the record.
  if (!PrinterBackend()->SetupDialog(this, settings)) return;
  system.ApplySettings(settings);
  const int index = system.HasPrinters() ? system.PrinterIndex() : -1;
  TFldRec* printerIndex = FRec->FieldByName(QStringLiteral("PrinterIndex"));
  // Compared through ChoiceCode, since the default is stored as an empty field. If the printer is
  // the same, the chosen paper is kept; a different one resets it, as in PrinterIndexChanged.
  if (ChoiceCode(printerIndex) != index) {
    printerIndex->SetAsInteger(index);
    FRec->FieldByName(QStringLiteral("PrinterName"))->SetAsString(index < 0 ? QString() : system.Printers().value(index));
    FillPapers();
    FRec->FieldByName(QStringLiteral("PaperSize"))->SetAsInteger(-1);
  }
  // Taken over even when the printer is the same. The codes are those of the orientation list: 0
  // portrait, 1 landscape.
  FRec->FieldByName(QStringLiteral("Orientation"))->SetAsInteger(system.Orientation() == QPageLayout::Landscape ? 1 : 0);
  ShowFields();
}

// Direct printing and preview exclude each other: ticking the first clears and disables the
// second. Unticking enables the preview box again but does not bring back its earlier tick.
void TGridPPForm::DirectToPrinterChanged() {
  const bool direct = FRec->FieldByName(QStringLiteral("DirectToPrinter"))->GetAsInteger() != 0;
  if (direct) {
    FRec->FieldByName(QStringLiteral("IsShowPreview"))->SetAsInteger(0);
    EIsShowPreview->ShowValue();
  }
  EIsShowPreview->setEnabled(!direct);
}

void TGridPPForm::PrnDirTmpButtonClick() {
  // A relative folder is the program's, without moving the process's current folder there.
  const QString current = QDir(TAmbLocalServer::SettingsFolder()).absoluteFilePath(EPrnDirTmp->text());
  const QString chosen = QFileDialog::getExistingDirectory(this, QString(), current);
  // An empty path means the choice was cancelled, and the field keeps its value.
  if (chosen.isEmpty()) return;
  // Qt returns the path with forward slashes; it is stored in the platform's form, so C:/a becomes
  // C:\a on Windows.
  FRec->FieldByName(QStringLiteral("PrnDirTmp"))->SetAsString(QDir::toNativeSeparators(chosen));
  ShowFields();
}

// Resets FParms itself and reads it again, so the record, the paper list and the controls all
// follow.
void TGridPPForm::btnDefaultClick() {
  FParms->ResetToDefaults();
  ReadParms();
}

void TGridPPForm::FormClose(TCloseAction& Action) {
  TSystemPrinter& system = SystemPrinter();
  // Gives the rest of the program back the printer it had before the dialog, however the dialog is
  // closed. The user's choice lives on as a name in the parameters.
  if (system.HasPrinters() && system.PrinterIndex() != FSavedPrinterIndex) system.SelectPrinter(FSavedPrinterIndex);
  TChildFormAvto::FormClose(Action);
}

void TGridPPForm::resizeEvent(QResizeEvent* Event) {
  TChildFormAvto::resizeEvent(Event);
  // The left part takes half of the row and the stretching PLines the rest: a row 601 wide gives
  // 300.
  if (PLeft->parentWidget()) PLeft->setFixedWidth(PLeft->parentWidget()->width() / 2);
}

// ---- entry points ----

bool ShowGridPrintDialog(TGridPrintParms* Parms, TGridPrintCallback PrintSelection, TGridPrintCallback PrintAll) {
  if (!Parms) return false;
  (void)PrinterUnavailable();
  TGridPPForm form(Parms, std::move(PrintSelection), std::move(PrintAll));
  // The defaults are recognised by address, so a copy with the same values is treated as ordinary
  // parameters. This must precede ShowModal, whose FormShow reads the mode.
  form.SetDefaultsMode(Parms == DefaultGridPrintParms());
  form.SetModeAndRecord(actChange, form.Rec());
  // The call blocks until the dialog closes, so Parms has to stay valid until then. True means it
  // was closed with OK.
  return form.ShowModal() == mrOk;
}

void ShowDefaultGridPrintDialog() {
  // The defaults are stored only after OK.
  if (ShowGridPrintDialog(DefaultGridPrintParms())) SaveDefaultGridPrintParms();
}
