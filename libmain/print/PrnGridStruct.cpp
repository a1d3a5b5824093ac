#include "PrnGridStruct.h"

#include "GridToExcel.h"
#include "SelLstForm.h"

#include "AmbSqlIniFile.h"
#include "ArmHooks.h"
#include "CustomMainForm.h"
#include "FormEditStrings.h"
#include "GridPPForm.h"
#include "AmbDBGrid.h"
#include "GridTools.h"
#include "MTable.h"
#include "TreeWindowHooks.h"
#include "DataToExcel.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "IAmbDBGrid.h"
#include "OfficeAutomation.h"
#include "PreviewForm.h"
#include "PreviewToWord.h"
#include "QueryWindow.h"
#include "ReportConfig.h"
#include "SqlUtils.h"

#include <QtCore/QPointer>
#include <numeric>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHeaderView>

namespace {

int LineHeight(const QFont& Font) { return QFontMetrics(Font).height(); }

// The grid's fonts come from the application's defaults with nothing marked as set, and a
// widget given such a font keeps what it inherits; the bands must take them as set.
// Band heights here are client heights: the band's frame comes on top of them.
void SetClientHeight(QWidget& Band, int Height) {
  Band.resize(Band.width(), Height + Band.height() - Band.contentsRect().height());
}

// A band that got something to show takes its height and one more; an empty one is hidden.
void FitOrHide(QWidget& Band, bool Placed, int Height) {
  if (Placed)
    SetClientHeight(Band, Height + 1);
  else
    Band.hide();
}

QFont ExplicitFont(QFont Font) {
  Font.setResolveMask(QFont::AllPropertiesResolved);
  return Font;
}

bool IsNumericField(const TField* Field) { return Field && IsNumericFieldType(Field->DataType()); }

TAlignment ToAlignment(int Value) {
  return Value == 1 ? taRightJustify : Value == 2 ? taCenter : taLeftJustify;
}

// The hourglass for the length of a print.
class TWaitCursor {
public:
  TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Runs Action when the scope ends, also after a failure.
template <class F>
class TFinally {
public:
  explicit TFinally(F Action) : FAction(std::move(Action)) {}
  ~TFinally() { FAction(); }
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;

private:
  F FAction;
};

// Places a cell of a band: one pixel wider with side lines and one taller with top and bottom
// lines, so that neighbours share their lines. It paints no background: its edge pixels are its
// neighbours' lines, the row above's printed before it.
void PlaceCell(TPrCustomLabel* Label, int X, int Y, int Width, int Height) {
  const TAmbFrameTypes frame = Label->FrameType();
  Label->SetAutoSize(false);
  Label->SetTransparent(true);
  Label->setGeometry(X, Y, Width + ((frame & (AmbFrLeft | AmbFrRight)) ? 1 : 0),
                     Height + ((frame & (AmbFrTop | AmbFrBottom)) ? 1 : 0));
  Label->SetLayout(tlCenter);
  Label->SetTruncate(true);
  Label->SetFitWidth(true);
}

// Grows a record line to its tallest wrapped cell.
void AutoHeightBand(TPrintPanel& Band) {
  if (Band.Part != rpDetail)
    return;
  const QList<TPrCustomLabel*> labels = Band.findChildren<TPrCustomLabel*>(Qt::FindDirectChildrenOnly);
  int height = 0;
  for (TPrCustomLabel* label : labels) {
    const QFontMetrics fm(label->font());
    const QStringList wrapped = WrapTextLines(fm, label->GetLabelText(), label->ByWord(), label->width() - 2 * label->HMargin());
    const int h = qMax(1, int(wrapped.size())) * fm.height();
    height = qMax(height, h);
  }
  if (height <= 0)
    return;
  for (TPrCustomLabel* label : labels)
    label->resize(label->width(), height + ((label->FrameType() & (AmbFrTop | AmbFrBottom)) ? 1 : 0) - label->y());
  SetClientHeight(Band, height);
}

// The room left at the end of a sheet cut from a wide page: no cell stands in it.
bool IsGap(const TPrnPageColumn& Column) { return Column.Column < 0 && !Column.Section; }

// A caller's band designed wider than the sheet is laid out to the sheet's printable width for
// the print, its controls' places and widths shrunk in proportion and their texts squeezed to
// them, so that nothing of it stands past the sheet's edge; it is put back after the print.
class TFitBand {
public:
  TFitBand(TPrintPanel* Band, int Width) {
    if (!Band || Width <= 0)
      return;
    QList<QWidget*> controls;
    int extent = 0;
    for (QWidget* control : Band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Hidden on purpose, a control does not print; never shown with its band, it does.
      if (control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide))
        continue;
      controls << control;
      extent = qMax(extent, control->x() + control->width());
    }
    if (extent <= Width)
      return;
    for (QWidget* control : controls) {
      auto* label = dynamic_cast<TPrCustomLabel*>(control);
      FSaved << TSaved{control, control->geometry(), label && label->FitWidth()};
      const int left = MulDiv(control->x(), Width, extent);
      const int right = MulDiv(control->x() + control->width(), Width, extent);
      control->setGeometry(left, control->y(), qMax(1, right - left), control->height());
      if (label)
        label->SetFitWidth(true);
    }
  }
  ~TFitBand() {
    for (const TSaved& saved : FSaved) {
      if (!saved.Control)
        continue;
      saved.Control->setGeometry(saved.Geometry);
      if (auto* label = dynamic_cast<TPrCustomLabel*>(saved.Control.data()))
        label->SetFitWidth(saved.FitWidth);
    }
  }
  TFitBand(const TFitBand&) = delete;
  TFitBand& operator=(const TFitBand&) = delete;

private:
  struct TSaved {
    QPointer<QWidget> Control;
    QRect Geometry;
    bool FitWidth = false;
  };
  QList<TSaved> FSaved;
};

}  // namespace

// ---- column groups ----

TPrnGridPageColumns SplitPageColumns(const TPrnPageColumns& Columns, int PageWidth, int RepeatCount) {
  TPrnGridPageColumns groups;
  if (Columns.isEmpty())
    return groups;
  const TPrnPageColumns head = Columns.mid(0, qMax(0, RepeatCount));
  int headWidth = 0;
  for (const TPrnPageColumn& column : head)
    headWidth += column.Width;
  const bool repeat = !head.isEmpty() && headWidth < PageWidth / 2;
  TPrnPageColumns group;
  int width = 0;
  bool onlyRepeated = false;  // the open group holds nothing but the repeated columns
  auto startGroup = [&] {
    group.clear();
    width = 0;
    onlyRepeated = false;
    if (repeat && !groups.isEmpty()) {
      group << head;
      width = headWidth;
      onlyRepeated = true;
    }
  };
  for (int i = 0; i < Columns.size(); ++i) {
    TPrnPageColumn column = Columns.at(i);
    if (width + column.Width < PageWidth) {
      group << column;
      width += column.Width;
      onlyRepeated = false;
      continue;
    }
    if (!group.isEmpty() && !onlyRepeated) {
      groups << group;
      startGroup();
      --i;  // the column goes to the next group
      continue;
    }
    column.Width = PageWidth - width;
    group << column;
    groups << group;
    startGroup();
    if (i + 1 >= Columns.size())
      group.clear();
  }
  if (!group.isEmpty() && !(onlyRepeated && group.size() == head.size()))
    groups << group;
  return groups;
}

// ---- TPrnGridStruct ----

TPrnGridStruct::TPrnGridStruct(TGridCustomDataSet* Window_) : Window(Window_), Parms(std::make_unique<TGridPrintParms>()) {
  Parms->DrawingType = 2;
  Parms->Totals.Enabled = false;
}

TPrnGridStruct::~TPrnGridStruct() = default;

void TPrnGridStruct::AssignParms(const TGridPrintParms* Value) {
  if (Value)
    Parms->Assign(*Value);
}

void TPrnGridStruct::LayoutColumns() {
  PageColumns.clear();
  ColumnGroups.clear();
  TGridSectionList* root = Grid->GetHeaderSections();
  UseSections = Parms->CutColumn && root && Grid->GetSectionCount(root) > 0;
  if (UseSections) {
    for (int i = 0; i < Grid->GetSectionCount(root); ++i) {
      TGridHeaderSection* section = Grid->GetSection(root, i);
      const int width = Grid->GetSectionWidth(section);
      if (Grid->GetSectionVisible(section) && width > 0)
        PageColumns << TPrnPageColumn{Grid->GetSectionFirstColumnIndex(section), section, width};
    }
  } else {
    QList<int> indexes;
    if (!ColumnList.trimmed().isEmpty()) {
      for (const QString& part : ColumnList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int index = part.trimmed().toInt(&ok);
        if (ok && index >= 0 && index < Grid->GetColumnCount())
          indexes << index;
      }
    } else {
      for (int i = 0; i < Grid->GetColumnCount(); ++i)
        indexes << i;
    }
    for (int index : indexes) {
      const int width = Grid->GetColumnWidth(index);
      if (Grid->GetColumnVisible(index) && width > 0)
        PageColumns << TPrnPageColumn{index, nullptr, width};
    }
  }
  if (Parms->CutColumn) {
    // The wide page is cut into sheets at fixed widths: a column that would run over a sheet's
    // edge begins the next sheet after a gap, and a column wider than a sheet is printed a sheet
    // wide, so that no value is split between two sheets and each sheet's table is closed.
    const int sheet = PreviewPrinter()->GetPageWidth() - LayoutUnitsToPrinterX(Parms->LMargin) -
                      LayoutUnitsToPrinterX(Parms->RMargin);
    if (sheet > 0) {
      // Every sheet after the first opens with the key columns, so that its rows are known.
      const TPrnPageColumns keys = PageColumns.mid(0, KeyColumnCount(PageColumns, PrinterToScreenX(sheet)));
      TPrnPageColumns laid;
      int x = 0;
      for (int k = 0; k < PageColumns.size(); ++k) {
        TPrnPageColumn column = PageColumns.at(k);
        // A cell with side lines is one pixel wider than its column.
        if (!UseSections && ScreenToPrinterX(column.Width + 1) > sheet) {
          column.Width = PrinterToScreenX(sheet) - 1;
          while (column.Width > 1 && ScreenToPrinterX(column.Width + 1) > sheet)
            --column.Width;
        }
        const int left = ScreenToPrinterX(x);
        const int edge = (left / sheet + 1) * sheet;
        bool newSheet = x > 0 && left % sheet == 0;
        if (x > 0 && left % sheet != 0 && ScreenToPrinterX(x + column.Width + 1) > edge) {
          int start = x;
          while (ScreenToPrinterX(start) < edge)
            ++start;
          laid << TPrnPageColumn{-1, nullptr, start - x};
          x = start;
          newSheet = true;
        }
        if (newSheet && k >= keys.size()) {
          for (const TPrnPageColumn& key : keys) {
            laid << key;
            x += key.Width;
          }
          // What is left of the sheet beside the keys is the most a column gets there.
          const int room = (ScreenToPrinterX(x) / sheet + 1) * sheet;
          if (!UseSections)
            while (column.Width > 1 && ScreenToPrinterX(x + column.Width + 1) > room)
              --column.Width;
        }
        laid << column;
        x += column.Width;
      }
      PageColumns = laid;
    }
    PageWidth = 0;
    for (const TPrnPageColumn& column : PageColumns)
      PageWidth += column.Width;
    if (!PageColumns.isEmpty())
      ColumnGroups << PageColumns;
  } else {
    PageWidth = PrinterToScreenX(PreviewPrinter()->GetPageWidth()) - LayoutUnitsToScreen(Parms->LMargin) -
                LayoutUnitsToScreen(Parms->RMargin);
    ColumnGroups = SplitPageColumns(PageColumns, PageWidth, KeyColumnCount(PageColumns, PageWidth));
  }
}

namespace {

// A table is not printed smaller than this; past it its columns go to further pages.
constexpr double kMinPrintPoints = 6.0;

double FontPoints(const QFont& Font) {
  return Font.pointSizeF() > 0 ? Font.pointSizeF() : Font.pixelSize() * 72.0 / ScreenPixelsPerInch();
}

// Widths are measured in the font as the printer draws it, then taken to the screen pixels
// the bands are laid out in: the screen's hinted widths fall short of the print's.
int PrintedWidth(const QFontMetrics& PrinterMetrics, const QString& Text) {
  return PrinterToScreenX(PrinterMetrics.horizontalAdvance(Text)) + 1;
}

int LongestWordWidth(const QFontMetrics& PrinterMetrics, QString Text) {
  Text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  int width = 0;
  for (const QString& word : Text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    width = qMax(width, PrintedWidth(PrinterMetrics, word));
  return width;
}

// The lines of a column caption wrapped at words within Width; the screen's metrics are a little
// narrower than the printer's, so the width is taken with some room to spare.
QStringList CaptionLines(const QFontMetrics& Metrics, const QString& Caption, int Width) {
  return WrapTextLines(Metrics, Caption, true, qMax(1, Width * 9 / 10));
}

}  // namespace

void TPrnGridStruct::FitColumnsToPage() {
  if (PageColumns.isEmpty())
    return;
  TPrinterPreview* printer = PreviewPrinter();
  const int margins = LayoutUnitsToScreen(Parms->LMargin) + LayoutUnitsToScreen(Parms->RMargin);
  const int hmargin = (FrameTypeFor(Parms->DrawingType, true) & (AmbFrLeft | AmbFrRight)) ? 3 : 2;
  QStringList captions;
  for (const TPrnPageColumn& column : PageColumns) {
    QString caption;
    Grid->GetColumnCaption(column.Column, caption);
    captions << caption;
  }
  TPrnPageColumns natural = PageColumns;
  auto widthsAt = [&](double Scale) {
    FFontScale = Scale;
    const QFontMetrics fm(PrintCanvasFont(PrintFont(Grid->GetTitleFont())));
    QList<int> widths;
    for (int i = 0; i < natural.size(); ++i) {
      const int word = LongestWordWidth(fm, captions.at(i));
      widths << qMax(qRound(natural.at(i).Width * Scale), word + word / 16 + 2 * hmargin + 2);
    }
    return widths;
  };
  auto sum = [](const QList<int>& Widths) { return std::accumulate(Widths.begin(), Widths.end(), 0); };
  auto available = [&](QPageLayout::Orientation Orientation) {
    printer->SetOrientation(Orientation);
    return PrinterToScreenX(printer->GetPageWidth()) - margins;
  };
  auto apply = [&](QPageLayout::Orientation Orientation, const QList<int>& Widths, int Available) {
    printer->SetOrientation(Orientation);
    Parms->Orientation = Orientation == QPageLayout::Landscape ? 1 : 0;
    for (int i = 0; i < PageColumns.size(); ++i)
      PageColumns[i].Width = Widths.at(i);
    PageWidth = Available;
    ColumnGroups = SplitPageColumns(PageColumns, PageWidth, KeyColumnCount(PageColumns, PageWidth));
  };

  QList<QPageLayout::Orientation> orientations{QPageLayout::Landscape};
  if (Parms->Orientation != 1)
    orientations.prepend(QPageLayout::Portrait);
  const QList<int> content = ContentWidths();
  // A column narrower on screen than its values takes their width while the page keeps its
  // orientation, so that no value is squeezed into tiny type; lines that grow to their wrapped
  // text keep the widths as shown.
  TPrnPageColumns widened = natural;
  if (!Parms->DetailAutoHeight())
    for (int i = 0; i < widened.size(); ++i)
      widened[i].Width = qMax(widened.at(i).Width, content.at(i));
  std::swap(natural, widened);
  QList<int> full = widthsAt(1.0);
  if (sum(full) >= available(orientations.first())) {
    std::swap(natural, widened);
    full = widthsAt(1.0);
  }
  if (sum(full) >= available(orientations.first())) {
    // Too wide as shown: a column needs no more than its widest value, and one drawn narrower
    // than its values takes their width up to a third of a landscape sheet, so that the table
    // shrinks as a whole rather than one column's values into tiny type.
    const int third = available(QPageLayout::Landscape) / 3;
    for (int i = 0; i < natural.size(); ++i) {
      const int shown = natural.at(i).Width;
      natural[i].Width = Parms->DetailAutoHeight() || content.at(i) <= shown ? qMin(shown, content.at(i)) : qMin(content.at(i), qMax(shown, third));
    }
    full = widthsAt(1.0);
  }
  for (QPageLayout::Orientation o : orientations) {
    const int width = available(o);
    if (sum(full) < width) {
      apply(o, full, width);
      return;
    }
  }
  const int width = available(QPageLayout::Landscape);
  const double floor = ReadableScale();
  double scale = qMax(floor, double(width - 1) / sum(full));
  QList<int> widths = widthsAt(scale);
  for (int i = 0; i < 4 && sum(widths) >= width && scale > floor; ++i) {
    scale = qMax(floor, scale * (width - 1) / sum(widths));
    widths = widthsAt(scale);
  }
  apply(QPageLayout::Landscape, widths, width);
}

double TPrnGridStruct::ReadableScale() {
  const double smallest = qMin(FontPoints(Grid->GetTitleFont()), FontPoints(Grid->GetFont()));
  return smallest > kMinPrintPoints ? kMinPrintPoints / smallest : 1.0;
}

int TPrnGridStruct::KeyColumnCount(const TPrnPageColumns& Columns, int SheetWidth) {
  int count = 0;
  int width = 0;
  for (const TPrnPageColumn& column : Columns) {
    if (IsGap(column) || column.Column < 0)
      break;
    TField* field = Grid->GetColumnField(column.Column);
    QString caption;
    Grid->GetColumnCaption(column.Column, caption);
    // Below half the sheet, as the split repeats them: a third would leave out the name of the
    // rows behind the group columns of a grouped report.
    if (IsTotalledColumn(field, caption) || 2 * (width + column.Width) >= SheetWidth)
      break;
    width += column.Width;
    ++count;
  }
  if (count == Columns.size())
    count = 0;  // nothing is left to follow them
  return Parms->RepeatFirstColumn ? qMax(1, count) : count;
}

void TPrnGridStruct::FitCutColumnsToSheet(const std::function<void(int, int)>& SetWidth) {
  TPrinterPreview* printer = PreviewPrinter();
  const int margins = LayoutUnitsToScreen(Parms->LMargin) + LayoutUnitsToScreen(Parms->RMargin);
  auto sheetAt = [&](QPageLayout::Orientation Orientation) {
    printer->SetOrientation(Orientation);
    return PrinterToScreenX(printer->GetPageWidth()) - margins;
  };
  QList<int> columns;
  int total = 0;
  for (int i = 0; i < Grid->GetColumnCount(); ++i)
    if (Grid->GetColumnVisible(i) && Grid->GetColumnWidth(i) > 0) {
      columns << i;
      total += Grid->GetColumnWidth(i);
    }
  const QPageLayout::Orientation asked = Parms->Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (columns.isEmpty() || total + 1 < sheetAt(asked))
    return;
  Parms->Orientation = 1;
  const int sheet = sheetAt(QPageLayout::Landscape);
  if (total + 1 < sheet)
    return;
  // Narrowed with its fonts down to readable type; what is still wider is cut into sheets.
  const double scale = qMax(ReadableScale(), double(sheet - 1 - columns.size()) / total);
  if (scale >= 1.0)
    return;
  for (int index : columns)
    SetWidth(index, qMax(1, int(Grid->GetColumnWidth(index) * scale)));
  FFontScale = scale;
}

QList<int> TPrnGridStruct::ContentWidths() {
  // Enough rows to know a column by; a value past them that is wider is squeezed to its cell.
  constexpr int kRowsMeasured = 5000;
  TDataSet* data = Grid->GetDataSource()->DataSet();
  const QFontMetrics fm(PrintCanvasFont(PrintFont(Grid->GetFont())));
  const int hmargin = (FrameTypeFor(Parms->DrawingType, false) & (AmbFrLeft | AmbFrRight)) ? 2 : 0;
  QList<TField*> fields;
  QList<int> widths;
  for (const TPrnPageColumn& column : PageColumns) {
    fields << Grid->GetColumnField(column.Column);
    widths << 0;
  }
  const TBookmark bookmark = data->GetBookmark();
  data->DisableControls();
  TFinally back([&] {
    if (data->BookmarkValid(bookmark))
      data->GotoBookmark(bookmark);
    data->EnableControls();
  });
  data->First();
  for (int row = 0; row < kRowsMeasured && !data->Eof(); ++row, data->Next())
    for (int i = 0; i < fields.size(); ++i)
      if (fields.at(i))
        widths[i] = qMax(widths.at(i), PrintedWidth(fm, fields.at(i)->DisplayText()));
  for (int& width : widths)
    width += width / 16 + 2 * hmargin + 2;
  return widths;
}

void TPrnGridStruct::Print() {
  TPrinterPreview* printer = PreviewPrinter();
  const bool savedPreview = printer->PreviewMode;
  const bool savedDirect = printer->DirectMode();
  TFinally restoreModes([&] {
    printer->PreviewMode = savedPreview;
    if (!printer->GetPrinting())
      printer->SetDirectMode(savedDirect);
  });
  printer->PreviewMode = Parms->IsShowPreview;
  printer->SetDirectMode(Parms->DirectToPrinter);

  if (!Grid || PrinterUnavailable())
    return;
  TDataSource* source = Grid->GetDataSource();
  TDataSet* data = source ? source->DataSet() : nullptr;
  if (!data || !data->Active())
    return;
  printer->SetOrientation(Parms->Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);

  // The printer and paper asked for come first: the columns are fitted to their page.
  const int savedIndex = printer->GetPrinters().isEmpty() ? -1 : printer->GetPrinterIndex();
  const int savedPaper = Parms->PaperSize != -1 ? GetPrinterPaperSize() : -1;
  bool indexChanged = false;
  TFinally restorePrinter([&] {
    if (indexChanged)
      printer->SetPrinterIndex(savedIndex);
    if (Parms->PaperSize != -1 && savedPaper != -1)
      SetPrinterPaperSize(savedPaper);
  });
  PrinterNoOp();
  if (!Parms->PrinterName.isEmpty()) {
    const int index = printer->GetPrinters().indexOf(Parms->PrinterName);
    if (index >= 0 && index != savedIndex) {
      printer->SelectPrinter(index);
      indexChanged = true;
    }
  }
  if (Parms->PaperSize != -1)
    SetPrinterPaperSize(Parms->PaperSize);

  Grid->BeginPaintLock();
  TFinally endLock([&] { Grid->EndPaintLock(); });

  // Every width the print changes on the grid goes back afterwards, also after a failure.
  QList<QPair<int, int>> changed;
  TFinally restoreWidths([&] {
    for (auto it = changed.crbegin(); it != changed.crend(); ++it)
      Grid->SetColumnWidth(it->first, it->second);
  });
  auto setWidth = [&](int Index, int Width) {
    changed << qMakePair(Index, Grid->GetColumnWidth(Index));
    Grid->SetColumnWidth(Index, Width);
  };
  TFinally resetScale([&] { FFontScale = 1.0; });
  if (Parms->ByPageWidth) {
    const int available = PrinterToScreenX(printer->GetPageWidth()) - LayoutUnitsToScreen(Parms->LMargin) -
                          LayoutUnitsToScreen(Parms->RMargin);
    QList<int> shown;
    int total = 0;
    for (int i = 0; i < Grid->GetColumnCount(); ++i)
      if (Grid->GetColumnVisible(i) && Grid->GetColumnWidth(i) > 0) {
        shown << i;
        total += Grid->GetColumnWidth(i);
      }
    if (total > 0)
      for (int index : shown)
        setWidth(index, MulDiv(Grid->GetColumnWidth(index), available, total) - 1);
    // Narrowed columns take a smaller font with them, so that their values still fit.
    if (total > available && available > 0)
      FFontScale = double(available) / total;
  }

  // Cut into sheets, a column narrower on screen than its values prints as wide as they are,
  // up to a third of a sheet, rather than squeezing them into tiny type; a longer text keeps
  // the width it has. The table then shrinks as a whole to fit one sheet while it stays readable.
  if (Parms->CutColumn && !Parms->ByPageWidth) {
    if (!Parms->DetailAutoHeight()) {
      PageColumns.clear();
      for (int i = 0; i < Grid->GetColumnCount(); ++i)
        if (Grid->GetColumnVisible(i) && Grid->GetColumnWidth(i) > 0)
          PageColumns << TPrnPageColumn{i, nullptr, Grid->GetColumnWidth(i)};
      const QList<int> content = ContentWidths();
      const int widest = (PrinterToScreenX(printer->GetPageWidth()) - LayoutUnitsToScreen(Parms->LMargin) -
                          LayoutUnitsToScreen(Parms->RMargin)) / 3;
      for (int k = 0; k < PageColumns.size(); ++k)
        if (content.at(k) > PageColumns.at(k).Width && content.at(k) <= widest)
          setWidth(PageColumns.at(k).Column, content.at(k));
    }
    FitCutColumnsToSheet(setWidth);
    printer->SetOrientation(Parms->Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
  }

  if (OnPrepare)
    OnPrepare(*this);
  LayoutColumns();
  if (!Parms->CutColumn && !Parms->ByPageWidth)
    FitColumnsToPage();
  if (PageColumns.isEmpty() || ColumnGroups.isEmpty())
    return;
  const TBookmark bookmark = data->GetBookmark();
  TFinally back([&] {
    if (data->Active() && data->BookmarkValid(bookmark))
      data->GotoBookmark(bookmark);
  });
  PrintGroups();
}

void TPrnGridStruct::PrintGroups() {
  TPrinterPreview* printer = PreviewPrinter();
  TFinally endCut([&] { printer->EndCutMode(); });
  if (Parms->CutColumn) {
    printer->VirtualWidth = ScreenToPrinterX(PageWidth);
    printer->LeftMargin = LayoutUnitsToPrinterX(Parms->LMargin);
    printer->RightMargin = LayoutUnitsToPrinterX(Parms->RMargin);
    printer->TopMargin = LayoutUnitsToPrinterY(Parms->TMargin);
    printer->BottomMargin = LayoutUnitsToPrinterY(Parms->BMargin);
    printer->CutMode = true;
    printer->SetPagination(&Parms->Pagination);
    const QFont font = Grid->GetFont();
    printer->SetNumberFont(&font);
  }

  printer->BeginBatch();
  TFinally endBatch([&] { printer->EndBatch(); });
  for (int i = 0; i < ColumnGroups.size(); ++i)
    PrintGroup(i);
}

void TPrnGridStruct::PrintGroup(int GroupIndex) {
  auto form = std::make_unique<TPrGridForm>();
  Form = form.get();
  TFinally forget([&] { Form = nullptr; });
  form->TitlePP->SetQuery(nullptr);
  if (TitlePanel)
    form->TitlePanel = TitlePanel;
  if (FooterPanel)
    form->FooterPanel = FooterPanel;
  form->UseClientHeight = true;
  form->Title = Parms->Title;
  if (SelectedOnly)
    form->Selection = Grid;
  form->Parms = Parms.get();
  form->Orientation = Parms->Orientation;
  if (Parms->CutColumn) {
    form->LMargin = form->TMargin = form->BMargin = 0;
    form->Pagination.Enabled = false;
  } else {
    form->LMargin = Parms->LMargin;
    form->TMargin = Parms->TMargin;
    form->BMargin = Parms->BMargin;
    form->Pagination.Assign(Parms->Pagination);
  }

  TDataSet* data = Grid->GetDataSource()->DataSet();
  form->DetailDS->SetDataSet(data);
  for (TPrintPanel* band : {form->TitlePP, form->PageHeaderPP, form->DetailPP, form->PageFooterPP, form->FooterPP})
    band->resize(PageWidth, band->height());
  form->PageHeaderPP->setFont(ExplicitFont(PrintFont(Grid->GetTitleFont())));
  form->DetailPP->setFont(ExplicitFont(PrintFont(Grid->GetFont())));
  form->DetailPP->SetQuery(data);
  form->PageFooterPP->setFont(ExplicitFont(PrintFont(Grid->GetTitleFont())));
  form->PageFooterPP->SetQuery(data);
  form->PageFooterPP->hide();

  BuildPage(GroupIndex);
  BuildPageHeader(GroupIndex);
  BuildDetail(GroupIndex);
  BuildFooter(GroupIndex);
  const int sheetWidth = PrinterToScreenX(PreviewPrinter()->PrintableSheetWidth()) -
                         (Parms->CutColumn ? 0 : LayoutUnitsToScreen(Parms->LMargin) + LayoutUnitsToScreen(Parms->RMargin));
  const TFitBand title(TitlePanel, sheetWidth);
  const TFitBand footer(FooterPanel, sheetWidth);
  TPrForm::RunPrint({}, false, form.get());
}

QFont TPrnGridStruct::PrintFont(const QFont& Font) const {
  if (FFontScale >= 1.0)
    return Font;
  QFont font = Font;
  // Not below 4 points: smaller print cannot be read; FitWidth squeezes what still does not fit.
  if (Font.pixelSize() > 0)
    font.setPixelSize(qMax(5, qRound(Font.pixelSize() * FFontScale)));
  else
    font.setPointSizeF(qMax(4.0, Font.pointSizeF() * FFontScale));
  return font;
}

TAmbFrameTypes FrameTypeFor(quint8 DrawingType, bool Header) {
  TAmbFrameTypes frame = 0;
  if (DrawingType == 2 || DrawingType == 3)
    frame |= AmbFrLeft | AmbFrRight;
  if (DrawingType == 1 || DrawingType == 3 || Header)
    frame |= AmbFrTop | AmbFrBottom;
  return frame;
}

namespace {

bool HasSides(TAmbFrameTypes Frame) { return Frame & (AmbFrLeft | AmbFrRight); }

}  // namespace

TprLabel* TPrnGridStruct::DateLabel(TPrintPanel* Band, int Top, int GroupIndex) {
  if (!Parms->CurrentDate.Enabled)
    return nullptr;
  auto* label = new TprLabel(Band, Parms->CurrentDate.Text + QLatin1Char(' ') + DateTextLong(TDateTime::Today()));
  label->setFont(ExplicitFont(Grid->GetFont()));
  label->SetAutoSize(false);
  label->setGeometry(0, Top, PrinterToScreenX(PreviewPrinter()->PrintableSheetWidth()) -
                                 (Parms->CutColumn ? 0 : LayoutUnitsToScreen(Parms->LMargin) + LayoutUnitsToScreen(Parms->RMargin)),
                     LineHeight(Grid->GetFont()));
  label->SetAlignment(ToAlignment(Parms->CurrentDate.Alignment));
  label->setVisible(GroupIndex == 0);
  return label;
}

void TPrnGridStruct::BuildPage(int GroupIndex) {
  if (TitlePanel)
    return;
  TPrintPanel* band = Form->TitlePP;
  QFont font = Grid->GetTitleFont();
  if (Parms->IsLargeCaption) {
    if (font.pixelSize() > 0)
      font.setPixelSize(font.pixelSize() + 2);
    else
      font.setPointSizeF(font.pointSizeF() + 2);
    font.setBold(true);
  }
  band->setFont(ExplicitFont(font));
  // The sheet's printable width; outside cut mode the form's own margins stand on the sheet.
  const int width = PrinterToScreenX(PreviewPrinter()->PrintableSheetWidth()) -
                    (Parms->CutColumn ? 0 : LayoutUnitsToScreen(Parms->LMargin) + LayoutUnitsToScreen(Parms->RMargin));
  int height = 0;
  bool placed = false;
  if (!Parms->Title.isEmpty()) {
    const QStringList lines = Parms->Title.split(QLatin1Char('\r'));
    auto* label = new TprLabel(band, lines.join(QStringLiteral("\r\n")));
    label->SetAutoSize(false);
    label->SetAlignment(taCenter);
    label->SetWordWrap(lines.size() > 1);
    label->setGeometry(0, 0, width, LineHeight(font) * int(lines.size()));
    label->setVisible(GroupIndex == 0);
    height = label->height() + LayoutUnitsToScreen(Parms->CaptionBMargin);
    placed = true;
  }
  if (Parms->CurrentDate.Position == 0)
    if (TprLabel* date = DateLabel(band, height, GroupIndex)) {
      height += date->height();
      placed = true;
    }
  FitOrHide(*band, placed, height);
}

QList<TGridHeaderSection*> TPrnGridStruct::LeafSections(TGridHeaderSection* Section) {
  QList<TGridHeaderSection*> leaves;
  TGridSectionList* below = Grid->GetSubSections(Section);
  const int count = below ? Grid->GetSectionCount(below) : 0;
  if (count == 0)
    return {Section};
  for (int i = 0; i < count; ++i) {
    TGridHeaderSection* sub = Grid->GetSection(below, i);
    if (Grid->GetSectionVisible(sub))
      leaves << LeafSections(sub);
  }
  return leaves;
}

void TPrnGridStruct::BuildPageHeader(int GroupIndex) {
  TPrintPanel* band = Form->PageHeaderPP;
  const TPrnPageColumns& group = ColumnGroups.at(GroupIndex);
  const TAmbFrameTypes frame = FrameTypeFor(Parms->DrawingType, true);
  if (UseSections) {
    int x = 0;
    std::function<void(TGridHeaderSection*, int)> place = [&](TGridHeaderSection* section, int Offset) {
      if (!Grid->GetSectionVisible(section))
        return;
      const QRect r = Grid->GetSectionRect(section);
      QString caption;
      Grid->GetSectionCaption(section, caption);
      auto* label = new TprLabel(band, caption);
      label->SetFrameType(frame);
      PlaceCell(label, r.left() + Offset, r.top(), r.width(), r.height());
      label->SetAlignment(Grid->GetSectionAlignment(section));
      label->SetWordWrap(Grid->GetSectionWordWrap(section));
      label->SetHMargin(HasSides(frame) ? 3 : 2);
      SetupDataLabel(label);
      if (TGridSectionList* below = Grid->GetSubSections(section))
        for (int i = 0; i < Grid->GetSectionCount(below); ++i)
          place(Grid->GetSection(below, i), Offset);
    };
    for (const TPrnPageColumn& column : group) {
      if (!IsGap(column))
        place(column.Section, x - Grid->GetSectionRect(column.Section).left());
      x += column.Width;
    }
    SetClientHeight(*band, Grid->GetHeaderSectionHeight() * Grid->GetHeaderLineCount() * (Grid->GetSectionsMaxLevel() + 1));
    return;
  }
  // Captions wrap at words within their columns; the band is as tall as the tallest.
  const QFont font = PrintFont(Grid->GetTitleFont());
  const QFontMetrics fm(font);
  const int hmargin = HasSides(frame) ? 3 : 2;
  int lines = 1;
  QStringList captions;
  for (const TPrnPageColumn& column : group) {
    QString caption;
    if (!IsGap(column))
      Grid->GetColumnCaption(column.Column, caption);
    captions << caption;
    lines = qMax(lines, int(CaptionLines(fm, caption, column.Width - 2 * hmargin).size()));
  }
  const int height = LineHeight(font) * lines + 2;
  int x = 0;
  for (int i = 0; i < group.size(); ++i) {
    const TPrnPageColumn& column = group.at(i);
    if (IsGap(column)) {
      x += column.Width;
      continue;
    }
    auto* label = new TprLabel(band, captions.at(i));
    label->SetFrameType(frame);
    PlaceCell(label, x, 0, column.Width, height);
    label->SetAlignment(taLeftJustify);
    label->SetWordWrap(lines > 1);
    label->SetHMargin(hmargin);
    label->SetByWord(true);
    SetupDataLabel(label);
    x += column.Width;
  }
  SetClientHeight(*band, height);
}

void TPrnGridStruct::BuildDetail(int GroupIndex) {
  TPrintPanel* band = Form->DetailPP;
  const TPrnPageColumns& group = ColumnGroups.at(GroupIndex);
  const TAmbFrameTypes frame = FrameTypeFor(Parms->DrawingType, false);
  auto makeText = [&](int Column, int X, int Width, int Height, bool WordWrap) {
    auto* text = new TprDBText(band);
    text->SetFrameType(frame);
    PlaceCell(text, X, 0, Width, Height);
    text->SetDataSource(Form->DetailDS.get());
    QString field;
    Grid->GetColumnFieldName(Column, field);
    text->SetDataField(field);
    text->SetAlignment(Grid->GetColumnAlignment(Column));
    text->SetWordWrap(WordWrap);
    text->SetByWord(!Parms->DetailAutoHeight());
    if (HasSides(frame))
      text->SetHMargin(2);
    SetupDataLabel(text);
  };
  int height = 0;
  if (UseSections) {
    height = Grid->GetRowHeight();
    int x = 0;
    for (const TPrnPageColumn& column : group) {
      if (!IsGap(column)) {
        const int left = Grid->GetSectionRect(column.Section).left();
        for (TGridHeaderSection* leaf : LeafSections(column.Section)) {
          const QRect r = Grid->GetSectionRect(leaf);
          const int index = Grid->GetSectionColumnIndex(leaf);
          makeText(index, x + r.left() - left, r.width(), height, Grid->GetColumnWordWrap(index));
        }
      }
      x += column.Width;
    }
  } else {
    height = LineHeight(PrintFont(Grid->GetFont())) + LayoutUnitsToScreen(Parms->BetweenLine);
    int x = 0;
    for (const TPrnPageColumn& column : group) {
      if (!IsGap(column))
        makeText(column.Column, x, column.Width, height, Parms->DetailAutoHeight());
      x += column.Width;
    }
  }
  SetClientHeight(*band, height);
  if (Parms->DetailAutoHeight())
    band->BeforePrint = AutoHeightBand;
}

void TPrnGridStruct::BuildFooter(int GroupIndex) {
  if (FooterPanel)
    return;
  TPrintPanel* band = Form->FooterPP;
  band->setFont(ExplicitFont(PrintFont(Grid->GetTitleFont())));
  int height = 0;
  bool placed = false;
  if (Parms->Totals.Enabled) {
    Form->Totals = TNumericItems();
    const TAmbFrameTypes frame = FrameTypeFor(Parms->DrawingType, false);
    const int lineHeight = LineHeight(PrintFont(Grid->GetTitleFont()));
    struct TCell {
      int Column;
      int X;
      int Width;
    };
    QList<TCell> cells;
    int x = 0;
    for (const TPrnPageColumn& column : ColumnGroups.at(GroupIndex)) {
      if (UseSections && !IsGap(column)) {
        const int left = Grid->GetSectionRect(column.Section).left();
        for (TGridHeaderSection* leaf : LeafSections(column.Section)) {
          const QRect r = Grid->GetSectionRect(leaf);
          cells << TCell{Grid->GetSectionColumnIndex(leaf), x + r.left() - left, r.width()};
        }
      } else if (!IsGap(column)) {
        cells << TCell{column.Column, x, column.Width};
      }
      x += column.Width;
    }
    TDataSet* data = Grid->GetDataSource()->DataSet();
    for (int i = 0; i < cells.size(); ++i) {
      const TCell& cell = cells.at(i);
      auto* label = new TprLabel(band);
      label->SetFrameType(frame);
      PlaceCell(label, cell.X, 0, cell.Width, lineHeight);
      label->SetAlignment(Grid->GetColumnAlignment(cell.Column));
      if (HasSides(frame))
        label->SetHMargin(2);
      SetupDataLabel(label);
      TField* field = Grid->GetColumnField(cell.Column);
      QString caption;
      Grid->GetColumnCaption(cell.Column, caption);
      const bool totalled = TotalFields.isEmpty() ? IsTotalledColumn(field, caption)
                                                  : IsNumericField(field) && TotalFields.contains(field->FieldName(), Qt::CaseInsensitive);
      if (totalled) {
        const QString name = field->FieldName();
        if (!Form->Totals.FindByName(name))
          Form->Totals.Add(name);
        TPrGridForm* form = Form;
        TGridPrintParms* parms = Parms.get();
        label->OnBeforePrint = [form, parms, data, name](TPrCustomLabel& Label) {
          const TNumericItem* total = form->Totals.FindByName(name);
          const QString format = TotalFormat(data->FindField(name), parms->Totals.Format);
          static_cast<TprLabel&>(Label).SetCaption(FormatFloat(format, total ? total->Value : 0));
        };
      } else if (i == 0 && !Parms->Totals.Text.isEmpty()) {
        auto* text = new TprLabel(band, Parms->Totals.Text);
        text->SetFrameType(frame);
        text->SetAutoSize(false);
        text->setGeometry(label->geometry());
        text->SetLayout(tlCenter);
        text->SetHMargin(label->HMargin());
        text->SetAlignment(label->Alignment());
        text->setVisible(GroupIndex == 0);
        label->setVisible(GroupIndex != 0);
      }
    }
    if (!cells.isEmpty()) {
      height = lineHeight;
      placed = true;
    }
  }
  if (Parms->CurrentDate.Position != 0)
    if (TprLabel* date = DateLabel(band, height, GroupIndex)) {
      height += date->height();
      placed = true;
    }
  FitOrHide(*band, placed, height);
}

// ---- entry points ----

void PrintGrid(QObject* Grid, const QString& Title, const TGridPrintParms* Parms) { PrintGridEx(Grid, false, Title, Parms); }

void PrintGridEx(QObject* Grid, bool SelectedOnly, const QString& Title, const TGridPrintParms* Parms) {
  IAmbDBGrid* grid = nullptr;
  if (!Grid || !SupportsAmbDBGrid(Grid, grid) || !grid)
    return;
  if (SelectedOnly && grid->GetSelectedCount() == 0)
    return;
  TWaitCursor wait;
  TPrnGridStruct print;
  print.SetGrid(grid);
  print.SelectedOnly = SelectedOnly;
  print.AssignParms(Parms);
  print.Parms->Title = Title;
  print.Print();
}

void PrintLog(const QString& Caption, const QStringList& Lines, const QFont& Font) {
  TMTable table;
  TField* line = table.CreateField(QStringLiteral("f1"), ftString, 255);
  line->SetDisplayLabel(QStringLiteral(" "));
  table.Open();
  for (const QString& text : Lines)
    table.AppendRecord({Variant(text)});
  table.First();
  // A list window of its own, so that the lines print as any list does.
  TGridToolBar window;
  window.setWindowTitle(Caption);
  window.SetActions(MakeActionSet({}));
  window.Grid->setFont(Font);
  window.Grid->horizontalHeader()->setFont(Font);
  window.SetDataSet(&table);
  PrintGrid(window.Grid, Caption);
  window.Grid->SetDataSource(nullptr);
  window.SetDataSet(nullptr);
}

void InstallPrintHooks() {
  GridWindowHooks::CreatePrintParms = [](QObject* Owner) -> TCustomGridPrintParms* { return new TGridPrintParms(Owner); };
  GridWindowHooks::CreatePrintStruct = [](TGridCustomDataSet* Window) -> TPrnGridStruct* {
    TPrnGridStruct* print = Window->PrintStructClass ? Window->PrintStructClass(Window) : new TPrnGridStruct(Window);
    if (!print)
      return nullptr;
    print->SetGrid(Window->GetGridIntf());
    print->AssignParms(dynamic_cast<TGridPrintParms*>(Window->PrintParms));
    return print;
  };
  GridWindowHooks::PrintGrid = [](TGridCustomDataSet* Window, const TGridPrintRequest& Request) {
    IAmbDBGrid* grid = Window ? Window->GetGridIntf() : nullptr;
    if (!grid || (Request.SelectionOnly && grid->GetSelectedCount() == 0))
      return;
    std::unique_ptr<TPrnGridStruct> print(Window->CreatePrintStruct());
    if (!print)
      return;
    print->SelectedOnly = Request.SelectionOnly;
    print->Parms->Title = Request.Title;
    print->Print();
  };
  GridWindowHooks::ShowPrintDialog = [](TGridCustomDataSet* Window) {
    auto* parms = dynamic_cast<TGridPrintParms*>(Window->PrintParms);
    QPointer<TGridCustomDataSet> window(Window);
    return ShowGridPrintDialog(
        parms, [window] { if (window) window->PrintGrid(3); }, [window] { if (window) window->PrintGrid(1); });
  };
  MainFormHooks::EditGridPrintParams = [] { ShowDefaultGridPrintDialog(); };
  SelListHooks::EditPrintParms = [](TCustomGridPrintParms* Parms) {
    auto* parms = dynamic_cast<TGridPrintParms*>(Parms);
    return parms && ShowGridPrintDialog(parms);
  };
  ArmHooks::LoadDefaultGridPrintParms = [] { return LoadDefaultGridPrintParms(); };
  PrintLogHook = [](const QString& Caption, const QStringList& Lines, const QFont& Font) { PrintLog(Caption, Lines, Font); };
  PrnDefaultShowPreview = [] { return DefaultGridPrintParms()->IsShowPreview; };
  InstallSavedReportHooks();
  InstallReportConfigHooks();
  PreviewWordHooks().WordAvailable = [] { return WordAvailable(); };
  PreviewWordHooks().ExportPages = [](TPrinterPreview& Printer) { ExportPreviewToWord(Printer); };
  InstallTreeWindowHooks();
  InstallGridExportHooks();
}
