#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QFontMetricsF>
#include <map>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// Sides of a cell's border.
enum TExcelBorder : unsigned { ebLeft = 1, ebRight = 2, ebTop = 4, ebBottom = 8, ebAll = 15 };

// How a written cell looks. Alignments are Excel's codes (ExcelHAlign, ExcelVAlign); 0 leaves
// the sheet's default.
struct TExcelCellStyle {
  QString NumberFormat;  // local notation ("# ##0,00", "@")
  int HAlign = 0;
  int VAlign = 0;
  bool WordWrap = false;
  unsigned Borders = 0;
  QString FontName;  // empty: the standard font
  double FontSize = 0;  // points; 0: the standard size
};

// A text label over the sheet's top-left corner (the export's title).
struct TExcelLabel {
  double WidthPt = 0;
  double HeightPt = 0;
  QString Text;  // lines separated by "\n"
  double FontSize = 0;  // points; 0: the standard size
};

// The workbook's standard font, which column widths count in.
inline constexpr const char* ExcelStandardFont = "Calibri";
inline constexpr double ExcelStandardFontSize = 11;
inline constexpr double ExcelDefaultColumnWidth = 8.43;
inline constexpr double ExcelDefaultRowHeight = 15;

// The average character width in pixels of a font of FontName at Size points on the desktop;
// 0 when the face name is longer than 31 characters or there is no desktop to measure on.
int AverageCharWidth(const QString& FontName, double Size);
// The width in pixels of a column of Excel width W (in characters of the standard font).
int ExcelColumnPixelWidth(double W);

// The first sheet of a workbook being written. The writing library reads nothing back, so the
// sheet keeps what was written (values, styles, merged ranges, widths, heights) for the steps
// that fit widths and heights to the content.
class TExcelSheet {
public:
  TExcelSheet(lxw_workbook* Book, lxw_worksheet* Sheet);
  ~TExcelSheet();
  TExcelSheet(const TExcelSheet&) = delete;
  TExcelSheet& operator=(const TExcelSheet&) = delete;

  lxw_worksheet* Handle() const { return FSheet; }

  // A cell (0-based) from a pasted cell text: quoted text loses its quotes, and unless the
  // number format is text ("@") a number or a date keeps its kind as a paste gives it.
  void WriteCell(int Row, int Col, const QString& Text, const TExcelCellStyle& Style);
  // A merged range holding Text, every cell of it with Style.
  void MergeCells(int Row1, int Col1, int Row2, int Col2, const QString& Text, const TExcelCellStyle& Style);

  // The merged range holding the cell, or false.
  bool MergeArea(int Row, int Col, int& Row1, int& Col1, int& Row2, int& Col2) const;
  // A written cell's value: a number, or else its text; Kind 'n', 's', or 0 for a blank cell.
  char CellKind(int Row, int Col) const;
  double CellNumber(int Row, int Col) const;
  QString CellString(int Row, int Col) const;
  const TExcelCellStyle* CellStyle(int Row, int Col) const;
  // The text a written cell shows (a formatted number), which fitting widths measures.
  void SetShownText(int Row, int Col, const QString& Text);
  // The last row written (0-based), -1 for an empty sheet.
  int LastRow() const { return FLastRow; }

  double ColumnWidth(int Col) const;
  void SetColumnWidth(int Col, double Width);
  double RowHeight(int Row) const;
  void SetRowHeight(int Row, double Points);
  // Every row of the sheet at this height unless set on its own.
  void SetDefaultRowHeight(double Points);

  // Widths of columns FirstCol..LastCol fitted to the texts of rows FirstRow..LastRow, merged
  // cells left out.
  void AutoFitColumns(int FirstCol, int LastCol, int FirstRow, int LastRow);
  // The height the row's texts need at the current widths (wrapped ones over their lines).
  double FittedRowHeight(int Row) const;
  // The height a text needs in Style over a width of Pixels.
  double TextHeight(const QString& Text, const TExcelCellStyle& Style, int Pixels) const;

  void AddLabel(const TExcelLabel& Label) { FLabels.push_back(Label); }
  const std::vector<TExcelLabel>& Labels() const { return FLabels; }

  // Hands widths and heights to the library; runs once before the workbook is closed.
  void Finish();

private:
  struct TCell {
    QString Text;  // the value as written
    QString Shown;  // as shown, when it differs
    double Number = 0;
    char Kind = 0;
    int Style = -1;
  };
  struct TRange {
    int Row1, Col1, Row2, Col2;
  };
  int StyleIndex(const TExcelCellStyle& Style);
  lxw_format* Format(int Style);
  TCell& Cell(int Row, int Col);
  const TCell* FindCell(int Row, int Col) const;
  double TextWidth(const QString& Text, const TExcelCellStyle* Style) const;
  // Style is one of FStyles or nullptr (the standard font).
  const QFontMetricsF& Metrics(const TExcelCellStyle* Style) const;
  mutable std::map<int, QFontMetricsF> FMetrics;

  lxw_workbook* FBook;
  lxw_worksheet* FSheet;
  std::vector<TExcelCellStyle> FStyles;
  std::vector<lxw_format*> FFormats;
  QHash<QByteArray, int> FStyleKeys;
  std::vector<std::vector<TCell>> FRows;
  std::vector<TRange> FMerges;
  std::map<int, double> FWidths;
  std::map<int, double> FHeights;
  double FDefaultHeight = ExcelDefaultRowHeight;
  bool FDefaultHeightSet = false;
  int FLastRow = -1;
  std::vector<TExcelLabel> FLabels;
};

// The trimmed text of a cell's value; empty for a blank cell and for a zero.
QString CellValueText(const TExcelSheet& Sheet, int Row, int Col);
// Fits the row height of a cell with wrapped text to that text, over the whole width of its
// merged range; a row never gets lower. Nothing for a cell without text.
void AutoFitMergedRow(TExcelSheet& Sheet, int Row, int Col);

// Adds the sheet's labels as text boxes to the written workbook package Data (.xlsx bytes).
QByteArray AddSheetLabels(const QByteArray& Data, const std::vector<TExcelLabel>& Labels);
