/*
 * Writes cells to a libxlsxwriter worksheet as they come and keeps a copy of their values, styles
 * and merged areas, because the library cannot read back what it was given and column widths and
 * row heights are worked out from it. Widths and heights gather in maps until Finish hands them
 * over, which has to happen before the workbook is closed. Measuring uses Qt fonts and so needs a
 * QGuiApplication; without one rough estimates take its place. Labels are added separately, to the
 * bytes of the finished workbook.
 */
#include "ExcelSheet.h"

#include "AmbError.h"
#include "AmbFormat.h"
#include "DataToExcel.h"
#include "ZipPackage.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <algorithm>
#include <cmath>
#include <xlsxwriter.h>

namespace {

// Vertical resolution, as it serves to turn heights into points. At the fallback of 96, a height
// of 20 pixels is 15 points.
double ScreenDpiY() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 96;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96;
}

bool CanMeasure() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

QFont StyleFont(const TExcelCellStyle* Style) {
  QFont font(Style && !Style->FontName.isEmpty() ? Style->FontName : QString::fromLatin1(ExcelStandardFont));
  font.setPointSizeF(Style && Style->FontSize > 0 ? Style->FontSize : ExcelStandardFontSize);
  return font;
}

// Pixels a cell's text keeps clear of its sides.
constexpr int CellPadding = 4;

double PixelsToPoints(double Pixels) { return Pixels * 72.0 / ScreenDpiY(); }

// The separator keeps neighbouring fields apart: alignments 1 and 12 would otherwise read like 11
// and 2. A new style field that Format uses must be added here and to IsPlainStyle, or different
// styles would share one format.
QByteArray StyleKey(const TExcelCellStyle& S) {
  return (S.NumberFormat + QChar(1) + QString::number(S.HAlign) + QChar(1) + QString::number(S.VAlign) + QChar(1) +
          QString::number(S.WordWrap) + QChar(1) + QString::number(S.Borders) + QChar(1) + S.FontName + QChar(1) +
          QString::number(S.FontSize))
      .toUtf8();
}

bool IsPlainStyle(const TExcelCellStyle& S) {
  return S.NumberFormat.isEmpty() && S.HAlign == 0 && S.VAlign == 0 && !S.WordWrap && S.Borders == 0 &&
         S.FontName.isEmpty() && S.FontSize <= 0;
}

// The codes are Excel's own alignment constants. Any other code, 0 included, leaves the alignment
// unset. Centre has the same code in both directions, but the library has a separate value for
// each.
uint8_t LxwHAlign(int Code) {
  switch (Code) {
    case -4152:
      return LXW_ALIGN_RIGHT;
    case -4108:
      return LXW_ALIGN_CENTER;
    case -4131:
      return LXW_ALIGN_LEFT;
    default:
      return LXW_ALIGN_NONE;
  }
}

uint8_t LxwVAlign(int Code) {
  switch (Code) {
    case -4160:
      return LXW_ALIGN_VERTICAL_TOP;
    case -4108:
      return LXW_ALIGN_VERTICAL_CENTER;
    case -4107:
      return LXW_ALIGN_VERTICAL_BOTTOM;
    default:
      return LXW_ALIGN_NONE;
  }
}

QString NumberText(double Value) {
  // 15 significant digits hide the noise of binary fractions: 0.1 + 0.2 gives 0.3.
  QString s = QString::number(Value, 'g', 15);
  s.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
  return s;
}

}  // namespace

// Whole pixels; 0 means that no measure is to be had, and callers then fall back to estimates.
int AverageCharWidth(const QString& FontName, double Size) {
  if (FontName.size() > 31 || !CanMeasure()) return 0;
  QFont font(FontName);
  font.setPointSizeF(Size);
  return QFontMetrics(font).averageCharWidth();
}

namespace {

// The standard font's average width, measured once a desktop is there.
int StandardCharWidth() {
  // Just a positive width is kept, so a call made before the application object exists does not
  // fix the result at 0.
  static int width = 0;
  if (width < 1) width = AverageCharWidth(QString::fromLatin1(ExcelStandardFont), ExcelStandardFontSize);
  return width;
}

}  // namespace

// The width in characters plus 5 pixels of margin: with an average of 7 a width of 10 gives 75.
// AutoFitColumns does the reverse.
int ExcelColumnPixelWidth(double W) {
  const int average = StandardCharWidth();
  if (average < 1) return 0;
  return static_cast<int>(std::lround(average * W + 5));
}

// ==== TExcelSheet ====

TExcelSheet::TExcelSheet(lxw_workbook* Book, lxw_worksheet* Sheet) : FBook(Book), FSheet(Sheet) {}

TExcelSheet::~TExcelSheet() = default;

// Equal styles share one index and so one format of the library. FStyles and FFormats grow
// together and stay parallel. Adding a style can move the list, so a pointer from CellStyle must
// not be kept across this call.
int TExcelSheet::StyleIndex(const TExcelCellStyle& Style) {
  const QByteArray key = StyleKey(Style);
  auto it = FStyleKeys.find(key);
  if (it != FStyleKeys.end()) return it.value();
  FStyles.push_back(Style);
  FFormats.push_back(nullptr);
  const int index = static_cast<int>(FStyles.size()) - 1;
  FStyleKeys.insert(key, index);
  return index;
}

// The format is made at first use and remembered through the reference into FFormats. A negative
// index or a plain style gives nullptr, which the library takes as its default format. The formats
// belong to the workbook.
lxw_format* TExcelSheet::Format(int Style) {
  if (Style < 0) return nullptr;
  lxw_format*& format = FFormats[static_cast<size_t>(Style)];
  const TExcelCellStyle& s = FStyles[static_cast<size_t>(Style)];
  if (format || IsPlainStyle(s)) return format;
  format = workbook_add_format(FBook);
  const QString code = ExcelFileNumberFormat(s.NumberFormat);
  if (!code.isEmpty()) format_set_num_format(format, code.toUtf8().constData());
  if (LxwHAlign(s.HAlign) != LXW_ALIGN_NONE) format_set_align(format, LxwHAlign(s.HAlign));
  if (LxwVAlign(s.VAlign) != LXW_ALIGN_NONE) format_set_align(format, LxwVAlign(s.VAlign));
  if (s.WordWrap) format_set_text_wrap(format);
  if (s.Borders & ebLeft) format_set_left(format, LXW_BORDER_THIN);
  if (s.Borders & ebRight) format_set_right(format, LXW_BORDER_THIN);
  if (s.Borders & ebTop) format_set_top(format, LXW_BORDER_THIN);
  if (s.Borders & ebBottom) format_set_bottom(format, LXW_BORDER_THIN);
  if (!s.FontName.isEmpty()) format_set_font_name(format, s.FontName.toUtf8().constData());
  if (s.FontSize > 0) format_set_font_size(format, s.FontSize);
  return format;
}

// Grows the table as needed; rows may differ in length. The reference holds until the next call
// that grows the table, and WriteCell can keep it because StyleIndex and Format leave FRows alone.
TExcelSheet::TCell& TExcelSheet::Cell(int Row, int Col) {
  if (static_cast<size_t>(Row) >= FRows.size()) FRows.resize(static_cast<size_t>(Row) + 1);
  auto& row = FRows[static_cast<size_t>(Row)];
  if (static_cast<size_t>(Col) >= row.size()) row.resize(static_cast<size_t>(Col) + 1);
  FLastRow = std::max(FLastRow, Row);
  return row[static_cast<size_t>(Col)];
}

// Unlike Cell, this does not grow the table: a place not reached so far gives nullptr.
const TExcelSheet::TCell* TExcelSheet::FindCell(int Row, int Col) const {
  if (Row < 0 || Col < 0 || static_cast<size_t>(Row) >= FRows.size()) return nullptr;
  const auto& row = FRows[static_cast<size_t>(Row)];
  return static_cast<size_t>(Col) < row.size() ? &row[static_cast<size_t>(Col)] : nullptr;
}

void TExcelSheet::WriteCell(int Row, int Col, const QString& Text, const TExcelCellStyle& Style) {
  QString value = Text;
  // A quoted value loses its outer quotes and its doubled quotes become single: "a ""b""" turns
  // into a "b".
  if (value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"')) {
    value = value.mid(1, value.size() - 2);
    value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
  }
  const lxw_row_t row = static_cast<lxw_row_t>(Row);
  const lxw_col_t col = static_cast<lxw_col_t>(Col);
  TCell& cell = Cell(Row, Col);
  // Cleared first, so that no number or shown text of an earlier write survives.
  cell = TCell();
  cell.Style = StyleIndex(Style);
  cell.Text = value;

  // A blank cell is written only for the sake of its format, such as borders; with a plain style
  // nothing goes into the sheet.
  if (value.isEmpty()) {
    if (lxw_format* format = Format(cell.Style)) worksheet_write_blank(FSheet, row, col, format);
    return;
  }
  // "@" is the text format: under it "00123" keeps its zeros, while under another format it
  // becomes the number 123.
  if (Style.NumberFormat != QLatin1String("@")) {
    // A pasted text becomes a number or a date where Excel would read one.
    QString number = value;
    // Blanks, the non-breaking one included, may group thousands: with a decimal comma "1 234,50"
    // is tested as "1234.50".
    number.remove(QLatin1Char(' '));
    number.remove(QChar(0x00A0));
    number.replace(FormatSettings().DecimalSeparator, QLatin1Char('.'));
    static const QRegularExpression numberRx(QStringLiteral("^[-+]?\\d+(\\.\\d*)?([eE][-+]?\\d+)?$"));
    if (numberRx.match(number).hasMatch()) {
      cell.Kind = 'n';
      cell.Number = number.toDouble();
      worksheet_write_number(FSheet, row, col, cell.Number, Format(cell.Style));
      return;
    }
    static const QRegularExpression dateRx(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression timeRx(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto dm = dateRx.match(value);
    const auto tm = dm.hasMatch() ? dm : timeRx.match(value);
    if (tm.hasMatch()) {
      const bool withDate = dm.hasMatch();
      // The hour is group 4 of the date pattern but group 1 of the time pattern; minutes and
      // seconds follow it in both.
      const int h0 = withDate ? 4 : 1;
      lxw_datetime when = {};  // year 0: a time of day only
      bool valid = true;
      if (withDate) {
        const QDate date(dm.captured(3).toInt(), dm.captured(2).toInt(), dm.captured(1).toInt());
        // The spreadsheet has no serial before 01.01.1900: such a date stays the text it was.
        valid = date.isValid() && date >= QDate(1900, 1, 1);
        when.year = date.year();
        when.month = date.month();
        when.day = date.day();
      }
      const bool withTime = !tm.captured(h0).isEmpty();
      // Parts that were not given read as 0. A time such as 24:00 is out of range and stays text.
      const int h = tm.captured(h0).toInt(), m = tm.captured(h0 + 1).toInt(), s = tm.captured(h0 + 2).toInt();
      if (h > 23 || m > 59 || s > 59) valid = false;
      if (valid) {
        when.hour = h;
        when.min = m;
        when.sec = s;
        // Without a date format the cell would show the bare serial number. "05.03.2024 14:30"
        // gets "dd.mm.yyyy hh:mm:ss" and "14:30" gets "hh:mm:ss"; a format given by the caller is
        // kept.
        if (Style.NumberFormat.isEmpty()) {
          TExcelCellStyle dated = Style;
          dated.NumberFormat = withDate ? QStringLiteral("dd.mm.yyyy") : QString();
          if (withTime) dated.NumberFormat += QLatin1String(withDate ? " hh:mm:ss" : "hh:mm:ss");
          cell.Style = StyleIndex(dated);
        }
        cell.Kind = 'n';
        // The library counts as the spreadsheet does, its 29.02.1900 included.
        cell.Number = lxw_datetime_to_excel_datetime(&when);
        worksheet_write_number(FSheet, row, col, cell.Number, Format(cell.Style));
        return;
      }
    }
  }
  // Lists keep numbers as text padded to the left for their order: the blanks are no part of it.
  value = value.trimmed();
  // A cell holds at most 32767 characters; a longer text is cut rather than lost.
  if (value.size() > 32767) value.truncate(32767);
  cell.Kind = 's';
  cell.Text = value;
  worksheet_write_string(FSheet, row, col, value.toUtf8().constData(), Format(cell.Style));
}

void TExcelSheet::MergeCells(int Row1, int Col1, int Row2, int Col2, const QString& Text,
                             const TExcelCellStyle& Style) {
  const int style = StyleIndex(Style);
  // The whole area takes the style and loses its old contents; the text belongs to the top left
  // cell. Row1 and Col1 must not exceed Row2 and Col2.
  for (int r = Row1; r <= Row2; ++r)
    for (int c = Col1; c <= Col2; ++c) {
      TCell& cell = Cell(r, c);
      cell = TCell();
      cell.Style = style;
    }
  TCell& first = Cell(Row1, Col1);
  first.Text = Text;
  first.Kind = Text.isEmpty() ? 0 : 's';
  // The library refuses to merge a single cell, so it is written as a plain text and not listed as
  // merged.
  if (Row1 == Row2 && Col1 == Col2) {
    worksheet_write_string(FSheet, static_cast<lxw_row_t>(Row1), static_cast<lxw_col_t>(Col1),
                           Text.toUtf8().constData(), Format(style));
    return;
  }
  FMerges.push_back({Row1, Col1, Row2, Col2});
  worksheet_merge_range(FSheet, static_cast<lxw_row_t>(Row1), static_cast<lxw_col_t>(Col1),
                        static_cast<lxw_row_t>(Row2), static_cast<lxw_col_t>(Col2), Text.toUtf8().constData(),
                        Format(style));
}

// The four results are set only when the cell lies in a merged area; otherwise they keep what they
// held.
bool TExcelSheet::MergeArea(int Row, int Col, int& Row1, int& Col1, int& Row2, int& Col2) const {
  for (const TRange& r : FMerges)
    if (Row >= r.Row1 && Row <= r.Row2 && Col >= r.Col1 && Col <= r.Col2) {
      Row1 = r.Row1;
      Col1 = r.Col1;
      Row2 = r.Row2;
      Col2 = r.Col2;
      return true;
    }
  return false;
}

char TExcelSheet::CellKind(int Row, int Col) const {
  const TCell* cell = FindCell(Row, Col);
  return cell ? cell->Kind : 0;
}

double TExcelSheet::CellNumber(int Row, int Col) const {
  const TCell* cell = FindCell(Row, Col);
  return cell && cell->Kind == 'n' ? cell->Number : 0;
}

QString TExcelSheet::CellString(int Row, int Col) const {
  const TCell* cell = FindCell(Row, Col);
  return cell && cell->Kind == 's' ? cell->Text : QString();
}

const TExcelCellStyle* TExcelSheet::CellStyle(int Row, int Col) const {
  const TCell* cell = FindCell(Row, Col);
  return cell && cell->Style >= 0 ? &FStyles[static_cast<size_t>(cell->Style)] : nullptr;
}

// The shown text replaces the cell's own when AutoFitColumns measures it and does not go into the
// file. It has to be set after WriteCell, which clears it, and counts only where the cell's text
// is not empty.
void TExcelSheet::SetShownText(int Row, int Col, const QString& Text) { Cell(Row, Col).Shown = Text; }

double TExcelSheet::ColumnWidth(int Col) const {
  auto it = FWidths.find(Col);
  return it == FWidths.end() ? ExcelDefaultColumnWidth : it->second;
}

// Kept within Excel's limit of 255 characters; row heights are likewise held to 409 points.
void TExcelSheet::SetColumnWidth(int Col, double Width) { FWidths[Col] = std::clamp(Width, 0.0, 255.0); }

double TExcelSheet::RowHeight(int Row) const {
  auto it = FHeights.find(Row);
  return it == FHeights.end() ? FDefaultHeight : it->second;
}

void TExcelSheet::SetRowHeight(int Row, double Points) { FHeights[Row] = std::clamp(Points, 0.0, 409.0); }

void TExcelSheet::SetDefaultRowHeight(double Points) {
  FDefaultHeight = std::clamp(Points, 0.0, 409.0);
  FDefaultHeightSet = true;
}

const QFontMetricsF& TExcelSheet::Metrics(const TExcelCellStyle* Style) const {
  // The key is the style's index, found from its address, so Style must be null or point into
  // FStyles. The standard font has the key -1.
  const int key = Style ? static_cast<int>(Style - FStyles.data()) : -1;
  auto it = FMetrics.find(key);
  if (it == FMetrics.end()) it = FMetrics.emplace(key, QFontMetricsF(StyleFont(Style))).first;
  return it->second;
}

double TExcelSheet::TextWidth(const QString& Text, const TExcelCellStyle* Style) const {
  // Without fonts, 7 pixels per character is assumed.
  if (!CanMeasure()) return Text.size() * 7.0;
  const QFontMetricsF& metrics = Metrics(Style);
  double width = 0;
  for (const QString& line : Text.split(QLatin1Char('\n'))) width = std::max(width, metrics.horizontalAdvance(line));
  return width;
}

double TExcelSheet::TextHeight(const QString& Text, const TExcelCellStyle& Style, int Pixels) const {
  if (!CanMeasure()) return FDefaultHeight * (Text.count(QLatin1Char('\n')) + 1);
  const QFontMetricsF metrics(StyleFont(&Style));  // Style may be a copy: no cached metrics
  double height = 0;
  // Wrapped text is laid out in the width less the padding, with practically unlimited height;
  // otherwise the line feeds are counted. Two lines of 16 pixels make 32 + 4 = 36 pixels, or 27
  // points at 96 dpi.
  if (Style.WordWrap && Pixels > CellPadding)
    height = metrics.boundingRect(QRectF(0, 0, Pixels - CellPadding, 1e6), Qt::TextWordWrap, Text).height();
  else
    height = metrics.lineSpacing() * (Text.count(QLatin1Char('\n')) + 1);
  return PixelsToPoints(std::ceil(height) + CellPadding);
}

void TExcelSheet::AutoFitColumns(int FirstCol, int LastCol, int FirstRow, int LastRow) {
  const int average = StandardCharWidth();
  for (int c = FirstCol; c <= LastCol; ++c) {
    // Stays -1 when the column has nothing to measure, and its width is then left alone.
    double widest = -1;
    for (int r = FirstRow; r <= LastRow; ++r) {
      const TCell* cell = FindCell(r, c);
      if (!cell || cell->Text.isEmpty()) continue;
      int r1, c1, r2, c2;
      // A title merged across several columns would otherwise widen the first of them to its full
      // length.
      if (MergeArea(r, c, r1, c1, r2, c2)) continue;
      QString shown = cell->Shown.isEmpty() ? cell->Text : cell->Shown;
      if (cell->Kind == 'n' && shown.isEmpty()) shown = NumberText(cell->Number);
      widest = std::max(widest, TextWidth(shown, CellStyle(r, c)));
    }
    if (widest < 0) continue;
    const double pixels = std::ceil(widest) + 2 * CellPadding;
    // The reverse of ExcelColumnPixelWidth, rounded up to a hundredth so that the text still fits:
    // 100 pixels at an average of 7 give 95 / 7 = 13.58, which turns back into 100 pixels.
    SetColumnWidth(c, average >= 1 ? std::ceil((pixels - 5) / average * 100) / 100 : pixels / 7);
  }
}

// Wrapping depends on the current column widths, so these must be set first. Merged cells are left
// out, as their text has more room than one column; AutoFitMergedRow deals with them. A row with
// no text to measure gets the default height.
double TExcelSheet::FittedRowHeight(int Row) const {
  double height = 0;
  if (static_cast<size_t>(Row) < FRows.size()) {
    const auto& row = FRows[static_cast<size_t>(Row)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      const TCell& cell = row[static_cast<size_t>(c)];
      int r1, c1, r2, c2;
      if (cell.Text.isEmpty() || MergeArea(Row, c, r1, c1, r2, c2)) continue;
      const TExcelCellStyle plain;
      const TExcelCellStyle& style = cell.Style >= 0 ? FStyles[static_cast<size_t>(cell.Style)] : plain;
      height = std::max(height, TextHeight(cell.Text, style, ExcelColumnPixelWidth(ColumnWidth(c))));
    }
  }
  return height > 0 ? height : FDefaultHeight;
}

// Must follow the last change of a width or height, since later ones stay in the maps and do not
// reach the file. The null formats leave the formatting of the cells as it was written.
void TExcelSheet::Finish() {
  if (FDefaultHeightSet) worksheet_set_default_row(FSheet, FDefaultHeight, LXW_FALSE);
  for (const auto& [col, width] : FWidths)
    worksheet_set_column(FSheet, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width, nullptr);
  for (const auto& [row, height] : FHeights) worksheet_set_row(FSheet, static_cast<lxw_row_t>(row), height, nullptr);
}

QString CellValueText(const TExcelSheet& Sheet, int Row, int Col) {
  switch (Sheet.CellKind(Row, Col)) {
    case 'n': {
      const double v = Sheet.CellNumber(Row, Col);
      // Zero counts as empty, so AutoFitMergedRow passes over such a cell.
      return v == 0 ? QString() : NumberText(v);
    }
    case 's':
      return Sheet.CellString(Row, Col).trimmed();
    default:
      return {};
  }
}

void AutoFitMergedRow(TExcelSheet& Sheet, int Row, int Col) {
  if (CellValueText(Sheet, Row, Col).isEmpty()) return;
  const TExcelCellStyle* style = Sheet.CellStyle(Row, Col);
  if (!style || !style->WordWrap) return;
  int r1, c1, r2, c2;
  const double old = Sheet.RowHeight(Row);
  double fitted = 0;
  if (Sheet.MergeArea(Row, Col, r1, c1, r2, c2)) {
    // As if unmerged with the whole width in its first column.
    double width = 0;
    // Widths are added up in characters and turned into pixels once: three columns of 10 give 30,
    // or 215 pixels at an average of 7, with the 5 pixel margin counted once.
    for (int c = c1; c <= c2; ++c) width += Sheet.ColumnWidth(c);
    fitted = Sheet.TextHeight(Sheet.CellString(r1, c1), *style, ExcelColumnPixelWidth(width));
    // The first row of the area takes the whole height, even when the area spans several rows.
    Row = r1;
  } else {
    fitted = Sheet.FittedRowHeight(Row);
  }
  // The row can grow here but does not shrink.
  Sheet.SetRowHeight(Row, std::max(old, fitted));
}

// ---- labels as text boxes of a drawing ----

namespace {

// A missing part and an empty one give the same empty result.
QByteArray PartData(const TZipParts& Parts, const QByteArray& Name) {
  for (const auto& p : Parts)
    if (p.first == Name) return p.second;
  return {};
}

// An existing part is overwritten in its place; a new one goes to the end.
void SetPart(TZipParts& Parts, const QByteArray& Name, const QByteArray& Data) {
  for (auto& p : Parts)
    if (p.first == Name) {
      p.second = Data;
      return;
    }
  Parts.emplace_back(Name, Data);
}

constexpr const char* RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

QByteArray DrawingXml(const std::vector<TExcelLabel>& Labels) {
  QString xml = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">");
  int id = 2;
  for (const TExcelLabel& label : Labels) {
    // Drawings measure in units of 1/12700 point: a width of 100 points is 1270000. Font sizes
    // below are in hundredths of a point, so 11 becomes 1100.
    const qint64 cx = std::llround(label.WidthPt * 12700);
    const qint64 cy = std::llround(label.HeightPt * 12700);
    const int size = static_cast<int>(std::lround((label.FontSize > 0 ? label.FontSize : ExcelStandardFontSize) * 100));
    QString paragraphs;
    // Each line becomes a centred paragraph of its own. The line and the font name are filled in
    // by one call, so a "%3" inside the label's text is not taken for a placeholder.
    for (const QString& line : label.Text.split(QLatin1Char('\n')))
      paragraphs += QStringLiteral("<a:p><a:pPr algn=\"ctr\"/><a:r><a:rPr lang=\"ru-RU\" sz=\"%1\"><a:latin typeface=\"%3\"/><a:cs typeface=\"%3\"/></a:rPr><a:t>%2</a:t></a:r></a:p>")
                        .arg(size)
                        .arg(line.toHtmlEscaped(), QString::fromLatin1(ExcelStandardFont));
    // The paragraphs are filled in last for the same reason: a "%1" in a label would otherwise be
    // replaced by the width. The label is anchored at the top left corner of the sheet.
    xml += QStringLiteral(
               "<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row>"
               "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"%1\" cy=\"%2\"/>"
               "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"%3\" name=\"Label %3\"/>"
               "<xdr:cNvSpPr txBox=\"1\"/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
               "<a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/>"
               "</xdr:spPr><xdr:txBody><a:bodyPr wrap=\"square\" anchor=\"ctr\"><a:spAutoFit/></a:bodyPr>"
               "<a:lstStyle/>%4</xdr:txBody></xdr:sp><xdr:clientData/></xdr:oneCellAnchor>")
               .arg(cx)
               .arg(cy)
               .arg(id)
               .arg(paragraphs);
    ++id;
  }
  xml += QStringLiteral("</xdr:wsDr>");
  return xml.toUtf8();
}

}  // namespace

QByteArray AddSheetLabels(const QByteArray& Data, const std::vector<TExcelLabel>& Labels) {
  if (Labels.empty()) return Data;
  TZipParts parts = UnzipPackage(Data);
  // Takes the first free number, so drawings already in the workbook stay: next to drawing1.xml
  // the labels go into drawing2.xml.
  int n = 1;
  while (!PartData(parts, "xl/drawings/drawing" + QByteArray::number(n) + ".xml").isEmpty()) ++n;
  const QByteArray drawing = "drawing" + QByteArray::number(n) + ".xml";
  SetPart(parts, "xl/drawings/" + drawing, DrawingXml(Labels));

  // The package must declare the type of the new part, or Excel would not accept it as a drawing.
  QByteArray types = PartData(parts, "[Content_Types].xml");
  const qsizetype typesEnd = types.lastIndexOf("</Types>");
  if (typesEnd < 0) throw EAmbError(QStringLiteral("Книга повреждена: нет [Content_Types].xml"));
  types.insert(typesEnd, "<Override PartName=\"/xl/drawings/" + drawing +
                             "\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>");
  SetPart(parts, "[Content_Types].xml", types);

  const QByteArray relsName = "xl/worksheets/_rels/sheet1.xml.rels";
  QByteArray rels = PartData(parts, relsName);
  // A sheet without links or pictures may have no relationships part, so an empty one is started.
  if (rels.isEmpty())
    rels = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "</Relationships>");
  // The prefix of its own keeps the id apart from the plain numbered ones already in use.
  const QByteArray relId = "rIdLabels" + QByteArray::number(n);
  rels.insert(rels.lastIndexOf("</Relationships>"),
              "<Relationship Id=\"" + relId + "\" Type=\"" + QByteArray(RelNs) + "/drawing\" Target=\"../drawings/" +
                  drawing + "\"/>");
  SetPart(parts, relsName, rels);

  QByteArray sheet = PartData(parts, "xl/worksheets/sheet1.xml");
  // Just the opening tag is searched for the r prefix. If it is not declared there, the new
  // element declares it itself, as the XML would otherwise be malformed.
  const qsizetype rootEnd = sheet.indexOf('>', sheet.indexOf("<worksheet"));
  const bool hasR = sheet.left(rootEnd).contains("xmlns:r=");
  const QByteArray element = hasR ? "<drawing r:id=\"" + relId + "\"/>"
                                  : "<drawing xmlns:r=\"" + QByteArray(RelNs) + "\" r:id=\"" + relId + "\"/>";
  // The drawing comes after the page set-up and before what the schema puts after it.
  qsizetype at = -1;
  // The names stand in the order the schema demands, so the first one present is also the earliest
  // in the sheet. The closing tag comes last and serves when there are none of the others.
  for (const char* next : {"<legacyDrawing", "<picture", "<oleObjects", "<controls", "<webPublishItems",
                           "<tableParts", "<extLst", "</worksheet>"}) {
    at = sheet.indexOf(next);
    if (at >= 0) break;
  }
  if (at < 0) throw EAmbError(QStringLiteral("Книга повреждена: лист без конца"));
  sheet.insert(at, element);
  SetPart(parts, "xl/worksheets/sheet1.xml", sheet);
  return ZipPackage(parts);
}
