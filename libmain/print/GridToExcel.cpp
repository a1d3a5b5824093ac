#include "GridToExcel.h"
#include "FormPlacement.h"

#include "AmbError.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "GridCustomDataSet.h"
#include "GridPrintParms.h"
#include "IAmbDBGrid.h"
#include "OfficeAutomation.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "SavedGridReports.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TextCodec.h"
#include "WaitCursor.h"

#include <QtCore/QSaveFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <functional>
#include <memory>
#include <xlsxwriter.h>

namespace {

TDataSet* GridDataSet(IAmbDBGrid* Grid) {
  TDataSource* source = Grid ? Grid->GetDataSource() : nullptr;
  return source ? source->DataSet() : nullptr;
}

bool HasRecords(TDataSet* DataSet) { return DataSet && DataSet->Active() && !DataSet->IsEmpty(); }

// Keeps the data set's row and its controls still while rows are walked; puts both back, also
// after a failure.
class TKeepPosition {
public:
  explicit TKeepPosition(TDataSet* DataSet) : FDataSet(DataSet), FBookmark(DataSet->GetBookmark()) {
    FDataSet->DisableControls();
  }
  ~TKeepPosition() {
    try {
      if (!FBookmark.isEmpty() && FDataSet->BookmarkValid(FBookmark)) FDataSet->GotoBookmark(FBookmark);
    } catch (...) {
    }
    FDataSet->EnableControls();
  }
  TKeepPosition(const TKeepPosition&) = delete;
  TKeepPosition& operator=(const TKeepPosition&) = delete;

private:
  TDataSet* FDataSet;
  TBookmark FBookmark;
};

// Runs Visit on every marked row (in row order) when Marked, else on every row from the first.
void ForEachRow(IAmbDBGrid* Grid, TDataSet* DataSet, bool Marked, const std::function<void()>& Visit) {
  if (Marked) {
    const int count = Grid->GetSelectedCount();
    for (int i = 0; i < count; ++i) {
      const TBookmark b = Grid->GetSelectedBookmark(i);
      if (!DataSet->BookmarkValid(b)) continue;
      DataSet->GotoBookmark(b);
      Visit();
    }
    return;
  }
  for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) Visit();
}

bool IsDateTimeType(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime || T == ftTimeStamp; }

TExcelAlignment ToExcelAlignment(int Alignment) {
  switch (Alignment) {
    case taRightJustify:
      return eaRight;
    case taCenter:
      return eaCenter;
    default:
      return eaLeft;
  }
}

unsigned BordersOf(TAmbFrameTypes Frame) {
  unsigned b = 0;
  if (Frame & AmbFrLeft) b |= ebLeft;
  if (Frame & AmbFrRight) b |= ebRight;
  if (Frame & AmbFrTop) b |= ebTop;
  if (Frame & AmbFrBottom) b |= ebBottom;
  return b;
}

double ScreenDpiY() {
  const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                                         : nullptr;
  return screen ? screen->logicalDotsPerInchY() : 96;
}

double CentimetresToPoints(double Cm) { return Cm / 2.54 * 72; }

}  // namespace

// ==== TGridToExcel ====

TGridToExcel::TGridToExcel(QObject* Owner) : TDataToExcel(Owner) {}

TExcelCellStyle TGridToExcel::GridFontStyle() const {
  TExcelCellStyle style;
  if (!UseGridLook || !Grid) return style;
  const QFont font = Grid->GetFont();
  style.FontName = font.family();
  style.FontSize = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / ScreenDpiY();
  return style;
}

void TGridToExcel::Fill() {
  if (!Grid) return;
  FVisible.clear();
  FDataColumns.clear();
  for (int i = 0; i < Grid->GetColumnCount(); ++i) {
    if (!Grid->GetColumnVisible(i)) continue;
    FVisible << i;
    if (Grid->GetColumnField(i)) FDataColumns << i;
  }
  if (UseGridLook) {
    Sheet->SetDefaultRowHeight(RowHeight() * 72.0 / ScreenDpiY());
    for (int k = 0; k < FVisible.size(); ++k) {
      // The width whose pixels match the grid's, found as Excel would be asked for it.
      const int pixels = Grid->GetColumnWidth(FVisible[k]);
      double w = Sheet->ColumnWidth(k);
      for (int round = 0; round < 4; ++round) {
        if (w == 0) w = 100;
        const int current = ExcelColumnPixelWidth(w);
        if (current > 0) w = w / current * pixels;
        Sheet->SetColumnWidth(k, w);
        if (ExcelColumnPixelWidth(Sheet->ColumnWidth(k)) == pixels) break;
      }
    }
  }
  Row = 1;
  PageSetup();
  HeaderRow = Row;
  WriteTitle();
  HeaderRow = Row;
  WriteCaptions();
  DataRow = Row;
  WriteData();
  FLastRow = Row - 1;
  AfterFill();
  // Merged captions are left out of the fitting, so they do not widen their columns; a caption of
  // one column counts like a data cell.
  if (AutoFitColumns && !FVisible.isEmpty() && FLastRow >= HeaderRow)
    Sheet->AutoFitColumns(0, static_cast<int>(FVisible.size()) - 1, HeaderRow - 1, FLastRow - 1);
  // Captions of several lines get the height they need.
  for (int r = HeaderRow; r < DataRow; ++r)
    for (int c = 0; c < FVisible.size(); ++c) AutoFitMergedRow(*Sheet, r - 1, c);
  if (UseGridLook && FitRowHeights)
    for (int r = DataRow; r <= FLastRow; ++r)
      for (int c = 0; c < FDataColumns.size(); ++c) AutoFitMergedRow(*Sheet, r - 1, c);
  worksheet_set_selection(Sheet->Handle(), 0, 0, 0, 0);
}

void TGridToExcel::PageSetup() {
  if (!Parms) return;
  worksheet_set_margins(Sheet->Handle(), Parms->LMargin / 1000.0 / 2.54, Parms->RMargin / 1000.0 / 2.54,
                        Parms->TMargin / 1000.0 / 2.54, Parms->BMargin / 1000.0 / 2.54);
  if (ExcelOrientation(Parms->Orientation == 1) == 2)
    worksheet_set_landscape(Sheet->Handle());
  else
    worksheet_set_portrait(Sheet->Handle());
}

void TGridToExcel::WriteTitle() {
  QString title = GetTitle();
  if (!GetWithCaptions() || title.isEmpty()) return;
  const bool landscape = Parms && Parms->Orientation == 1;
  double cm = landscape ? 28.5 : 19.8;
  if (Parms) cm -= Parms->LMargin / 1000.0 + Parms->RMargin / 1000.0;
  cm -= 3;
  QStringList lines = title.split(QLatin1Char('\r'));
  for (QString& line : lines)
    if (line.startsWith(QLatin1Char('\n'))) line.remove(0, 1);
  double height = lines.size() * Sheet->RowHeight(0);
  if (Parms && Parms->CaptionBMargin > 0) height += CentimetresToPoints(Parms->CaptionBMargin / 1000.0);
  const bool large = Parms && Parms->IsLargeCaption;
  if (large) height *= 2;
  Sheet->SetRowHeight(0, height);
  TExcelLabel label;
  label.WidthPt = CentimetresToPoints(cm);
  label.HeightPt = height;
  label.Text = lines.join(QLatin1Char('\n'));
  label.FontSize = large ? 12 : 0;
  Sheet->AddLabel(label);
  Row = 2;
}

int TGridToExcel::HeaderRowCount() { return (Grid->GetSectionsMaxLevel() + 1) * Grid->GetHeaderLineCount(); }

bool TGridToExcel::HasNoSections() {
  TGridSectionList* root = Grid->GetHeaderSections();
  return !root || Grid->GetSectionCount(root) == 0;
}

void TGridToExcel::WriteCaptions() {
  if (!GetWithCaptions() || FVisible.isEmpty()) return;
  if (HasNoSections()) {
    TExcelCellStyle style = GridFontStyle();
    style.Borders = ebAll;
    for (int k = 0; k < FVisible.size(); ++k) {
      QString caption;
      Grid->GetColumnCaption(FVisible[k], caption);
      Sheet->MergeCells(Row - 1, k, Row - 1, k, caption, style);
    }
    ++Row;
    return;
  }
  TGridSectionList* root = Grid->GetHeaderSections();
  int col = 0;
  for (int i = 0; i < Grid->GetSectionCount(root); ++i) col += WriteSection(Grid->GetSection(root, i), Row, col);
  Row += HeaderRowCount();
}

int TGridToExcel::WriteSection(TGridHeaderSection* Section, int TopRow, int FirstCol) {
  if (!Grid->GetSectionVisible(Section)) return 0;
  const int lineFactor = Grid->GetHeaderLineCount();
  const int lastHeaderRow = Row + HeaderRowCount() - 1;
  const int lines = Grid->GetSectionLines(Section);
  TGridSectionList* below = Grid->GetSubSections(Section);
  const int children = below ? Grid->GetSectionCount(below) : 0;
  int span = 0;
  if (children > 0) {
    const int childTop = TopRow + (lines > 0 ? lines : lineFactor);
    for (int i = 0; i < children; ++i) span += WriteSection(Grid->GetSection(below, i), childTop, FirstCol + span);
  } else {
    span = FVisible.contains(Grid->GetSectionColumnIndex(Section)) ? 1 : 0;
  }
  if (span == 0) return 0;
  // A section without sections below it reaches down to the data.
  const int bottom = children > 0 ? TopRow + (lines > 0 ? lines : lineFactor) - 1 : lastHeaderRow;
  QString caption;
  Grid->GetSectionCaption(Section, caption);
  caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  TExcelCellStyle style = GridFontStyle();
  style.NumberFormat = QStringLiteral("@");
  style.WordWrap = Grid->GetSectionWordWrap(Section);
  style.HAlign = ExcelHAlign(ToExcelAlignment(Grid->GetSectionAlignment(Section)));
  style.VAlign = ExcelVAlign(elCenter);
  style.Borders = BordersOf(FrameTypeFor(Parms ? Parms->DrawingType : 0, true));
  Sheet->MergeCells(TopRow - 1, FirstCol, std::max(TopRow, std::min(bottom, lastHeaderRow)) - 1, FirstCol + span - 1,
                    caption, style);
  return span;
}

QString TGridToExcel::CellText(int Column) {
  TField* field = Grid->GetColumnField(Column);
  QString text;
  if (UseGridLook && field && IsDateTimeType(field->DataType()))
    text = field->IsNull() ? QString() : QLatin1Char('"') + field->DisplayText() + QLatin1Char('"');
  else
    text = FieldToCsvText(field, true);
  if (OnGetCellText) OnGetCellText(this, field, text, false);
  return text;
}

QString TGridToExcel::CellNumberFormat(int Column) {
  TField* field = Grid->GetColumnField(Column);
  QString format = UseGridLook && field && IsDateTimeType(field->DataType()) ? QStringLiteral("@")
                                                                             : NumberFormatForField(field, true);
  if (OnGetCellText) OnGetCellText(this, field, format, true);
  return format;
}

bool TGridToExcel::ColumnWordWrap(int Column) { return UseGridLook && Grid->GetColumnWordWrap(Column); }

int TGridToExcel::ColumnVerticalAlignment(int Column) { return ColumnWordWrap(Column) ? elTop : elBottom; }

int TGridToExcel::ColumnAlignment(int Column) { return Grid->GetColumnAlignment(Column); }

int TGridToExcel::RowHeight() { return Grid->GetRowHeight(); }

void TGridToExcel::WriteData() {
  TDataSet* ds = GridDataSet(Grid);
  if (!HasRecords(ds) || FDataColumns.isEmpty()) return;
  const bool marked = SelectedOnly && Grid->GetSelectedCount() > 0;
  const int rowCount = marked ? Grid->GetSelectedCount() : ds->RecordCount();
  if (rowCount == 0) return;
  TKeepPosition keep(ds);
  // Formats go by column, taken at the first row written.
  if (marked) {
    const TBookmark first = Grid->GetSelectedBookmark(0);
    if (ds->BookmarkValid(first)) ds->GotoBookmark(first);
  } else {
    ds->First();
  }
  const quint8 drawing = Parms ? Parms->DrawingType : 0;
  unsigned borders = 0;
  if (drawing == 2 || drawing == 3) borders |= ebLeft | ebRight;
  if (drawing == 1 || drawing == 3) borders |= ebTop | ebBottom;
  std::vector<TExcelCellStyle> styles;
  for (int column : FDataColumns) {
    TExcelCellStyle style = GridFontStyle();
    style.WordWrap = ColumnWordWrap(column);
    style.VAlign = ExcelVAlign(static_cast<TExcelLayout>(ColumnVerticalAlignment(column)));
    style.HAlign = ExcelHAlign(ToExcelAlignment(ColumnAlignment(column)));
    style.NumberFormat = CellNumberFormat(column);
    style.Borders = FrameCells ? unsigned(ebAll) : borders;
    styles.push_back(style);
  }
  int written = 0;
  ForEachRow(Grid, ds, marked, [&] {
    const int sheetRow = Row + written;
    for (int c = 0; c < FDataColumns.size(); ++c) {
      const int column = FDataColumns[c];
      WriteCell(sheetRow - 1, c, CellText(column), styles[static_cast<size_t>(c)]);
      if (TField* field = Grid->GetColumnField(column)) Sheet->SetShownText(sheetRow - 1, c, field->DisplayText());
      if (PerCellHook) CellHook(sheetRow, c + 1, column);
    }
    ++written;
  });
  Row += written;
}

// ==== TCalcGridTotal ====

int TCalcGridTotal::GetRecordCount() {
  TDataSet* ds = GridDataSet(Grid);
  return ds && ds->Active() ? ds->RecordCount() : 0;
}

int TCalcGridTotal::GetSelectedCount() { return Grid ? Grid->GetSelectedCount() : 0; }

bool TCalcGridTotal::Prepare() {
  if (!TCalcTotal::Prepare()) return false;
  TDataSet* ds = GridDataSet(Grid);
  if (!ds) return true;
  QList<TField*> taken;
  for (int i = 0; i < Grid->GetColumnCount(); ++i) {
    TField* field = Grid->GetColumnField(i);
    if (!Grid->GetColumnVisible(i) || !field || taken.contains(field) || !IsNumericFieldType(field->DataType()))
      continue;
    taken << field;
    QString caption;
    Grid->GetColumnCaption(i, caption);
    if (caption.isEmpty()) caption = field->DisplayLabel();
    bool include = IsTotalledColumn(field, caption);
    if (OnAddColumn) OnAddColumn(this, field, caption, include);
    if (include) AddItem(field, caption);
  }
  if (!HasRecords(ds)) return true;
  TKeepPosition keep(ds);
  ForEachRow(Grid, ds, Grid->GetSelectedCount() >= 2, [this] { AddCurrentRow(); });
  return true;
}

// ==== text file, clipboard, marks ====

void SaveGridToTextFile(IAmbDBGrid* Grid, const QString& Title) {
  TDataSet* ds = GridDataSet(Grid);
  if (!HasRecords(ds)) return;
  QString fileName;
  if (!SelectFileName(fileName, QString(), ReportsDir, QStringLiteral("txt"), QStringLiteral("Текстовые файлы|*.txt"),
                      false))
    return;
  TWaitCursor wait;
  QStringList lines;
  {
    TKeepPosition keep(ds);
    const int columns = Grid->GetColumnCount();
    std::vector<int> widths(static_cast<size_t>(columns), 1);
    QStringList captions;
    for (int i = 0; i < columns; ++i) {
      QString caption;
      Grid->GetColumnCaption(i, caption);
      captions << caption;
      widths[static_cast<size_t>(i)] = std::max(1, static_cast<int>(caption.size()));
    }
    const bool marked = Grid->GetSelectedCount() > 0;
    auto cellText = [&](int Column) {
      TField* field = Grid->GetColumnField(Column);
      return field ? field->DisplayText() : QString();
    };
    ForEachRow(Grid, ds, marked, [&] {
      for (int i = 0; i < columns; ++i) {
        const int length = Grid->GetColumnField(i) ? static_cast<int>(cellText(i).size()) : 1;
        widths[static_cast<size_t>(i)] = std::max(widths[static_cast<size_t>(i)], length);
      }
    });
    auto line = [&](const std::function<QString(int)>& Text) {
      QString s;
      for (int i = 0; i < columns; ++i) s += QLatin1Char(' ') + Text(i).leftJustified(widths[static_cast<size_t>(i)]);
      return s;
    };
    lines << Title.rightJustified(10);
    lines << line([&](int i) { return captions[i]; });
    ForEachRow(Grid, ds, marked, [&] { lines << line(cellText); });
  }
  const QByteArray data = TTextCodec::Win1251().Encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
    throw EAmbError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
}

void CopyGridToClipboard(IAmbDBGrid* Grid, bool WithHeader, bool SelectedOnly) {
  TDataSet* ds = GridDataSet(Grid);
  if (!HasRecords(ds)) return;
  TWaitCursor wait;
  QList<int> columns;
  for (int i = 0; i < Grid->GetColumnCount(); ++i)
    if (Grid->GetColumnVisible(i) && Grid->GetColumnField(i)) columns << i;
  QStringList rows;
  if (WithHeader) {
    QStringList captions;
    for (int i : columns) {
      QString caption;
      Grid->GetColumnCaption(i, caption);
      captions << caption;
    }
    rows << captions.join(QLatin1Char('\t'));
  }
  {
    TKeepPosition keep(ds);
    ForEachRow(Grid, ds, SelectedOnly, [&] {
      QStringList cells;
      for (int i : columns) cells << Grid->GetColumnField(i)->DisplayText();
      rows << cells.join(QLatin1Char('\t'));
    });
  }
  CopyTextToClipboard(rows.join(QLatin1Char('\r')));
}

void SelectAllGridRows(IAmbDBGrid* Grid, bool Invert) {
  TDataSet* ds = GridDataSet(Grid);
  if (!ds || !ds->Active()) return;
  ds->DisableControls();
  try {
    for (ds->First(); !ds->Eof(); ds->Next()) Grid->SetCurrentRowSelected(Invert ? !Grid->GetCurrentRowSelected() : true);
    // Eof past the last row: the data set stays on it.
    if (!ds->IsEmpty()) ds->Last();
  } catch (...) {
    ds->EnableControls();
    throw;
  }
  ds->EnableControls();
}

void InstallGridExportHooks() {
  GridWindowHooks::IsExcelInstalled = [] { return ExcelAvailable(); };
  GridWindowHooks::ExportToExcel = [](TGridCustomDataSet* Window, bool SelectionOnly) {
    IAmbDBGrid* grid = Window ? Window->GetGridIntf() : nullptr;
    if (!grid) return;
    std::unique_ptr<QObject> made(Window->CreateExcelExporter());
    auto* exporter = qobject_cast<TGridToExcel*>(made.get());
    if (!exporter) {
      made = std::make_unique<TGridToExcel>();
      exporter = static_cast<TGridToExcel*>(made.get());
    }
    exporter->Title = WindowCaptionLines(Window);
    exporter->WithCaptions = true;
    exporter->Grid = grid;
    exporter->Parms = dynamic_cast<TGridPrintParms*>(Window->PrintParms);
    exporter->SelectedOnly = SelectionOnly;
    exporter->Export(true);
  };
  GridWindowHooks::ShowTotals = [](TGridCustomDataSet* Window) {
    IAmbDBGrid* grid = Window ? Window->GetGridIntf() : nullptr;
    if (!grid) return;
    std::unique_ptr<QObject> made(Window->CreateTotals());
    auto* totals = qobject_cast<TCalcGridTotal*>(made.get());
    if (!totals) {
      made = std::make_unique<TCalcGridTotal>();
      totals = static_cast<TCalcGridTotal*>(made.get());
    }
    totals->Grid = grid;
    if (auto* parms = dynamic_cast<TGridPrintParms*>(Window->PrintParms)) totals->DisplayFormat = parms->Totals.Format;
    totals->ShowTotals();
  };
  GridWindowHooks::CopyToClipboard = [](TGridCustomDataSet* Window, bool MarkedOnly) {
    if (IAmbDBGrid* grid = Window ? Window->GetGridIntf() : nullptr) CopyGridToClipboard(grid, true, MarkedOnly);
  };
  GridWindowHooks::SaveAsText = [](TGridCustomDataSet* Window) {
    if (IAmbDBGrid* grid = Window ? Window->GetGridIntf() : nullptr) SaveGridToTextFile(grid, Window->windowTitle());
  };
}
