/*
 * Turns the rows of a tree's data set into an Excel workbook or into column totals. For a
 * workbook, Export calls Prepare, which stores each cell as a quoted text and a local number
 * format in Table, then Fill, which copies Table to the sheet; the file is then closed, given its
 * labels and shown. For totals, ShowTotals calls Prepare, which picks the columns and adds up the
 * rows, then opens a window. Both tree classes walk rows by moving the data set's cursor, so they
 * hold a TTreeLock meanwhile.
 */
#include "DataToExcel.h"

#include "AmbError.h"
#include "AmbFormat.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "DocumentViewer.h"
#include "GridSelTotSum.h"
#include "MTable.h"
#include "OfficeAutomation.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WaitCursor.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryFile>
#include <QtGui/QGuiApplication>
#include <algorithm>
#include <xlsxwriter.h>

namespace DataToExcelHooks {
// While this is empty, Export falls back to OpenWrittenDocument. The bool it returns is not used
// there.
std::function<bool(const QUrl&)> ShowWorkbook;
}

namespace {

// Keeps the tree and its data set still while rows are walked, and puts them back.
class TTreeLock {
public:
  // The bookmark is taken before the walk moves the cursor. Tree and data set must outlive the
  // lock, which keeps plain pointers to both.
  TTreeLock(ITreeExportList* Tree, TDataSet* DataSet) : FTree(Tree), FDataSet(DataSet) {
    FTree->BeginUpdate();
    FBookmark = FDataSet->GetBookmark();
    FDataSet->DisableControls();
  }
  ~TTreeLock() {
    // A destructor must not let an exception out, and a failed return to the old row must not keep
    // the controls disabled or the tree in its update, so the error is swallowed here.
    try {
      if (!FBookmark.isEmpty() && FDataSet->BookmarkValid(FBookmark)) FDataSet->GotoBookmark(FBookmark);
    } catch (...) {
    }
    FDataSet->EnableControls();
    FTree->EndUpdate();
  }
  // A copy would call EnableControls and EndUpdate a second time for a single start.
  TTreeLock(const TTreeLock&) = delete;
  TTreeLock& operator=(const TTreeLock&) = delete;

private:
  ITreeExportList* FTree;
  TDataSet* FDataSet;
  TBookmark FBookmark;
};

// The nodes to walk: the selected ones in tree order when there are at least MinSelected,
// else all of them.
std::vector<int> NodesToWalk(ITreeExportList* Tree, int MinSelected) {
  std::vector<int> nodes;
  const int selected = Tree->SelectedCount();
  // The export passes 1 and the totals pass 2. With one node selected the export writes just that
  // row, while the totals take the whole tree, since the sum of a single row tells nothing new.
  if (selected < MinSelected) {
    for (int n = Tree->FirstNode(); n >= 0; n = Tree->NextNode(n)) nodes.push_back(n);
  } else {
    for (int i = 0; i < selected; ++i) nodes.push_back(Tree->SelectedNode(i));
    std::sort(nodes.begin(), nodes.end());
  }
  return nodes;
}

// Focuses the node and puts its data set on the node's row.
bool GoToNode(ITreeExportList* Tree, TDataSet* DataSet, int Node) {
  Tree->FocusNode(Node);
  // False when no row has the node's key; callers then skip the node, as the cursor is not on its
  // row.
  return DataSet->Locate(Tree->KeyFieldName(), Tree->NodeKeyValue(Node), 0);
}

// Quotes inside the text are doubled so that they don't end the cell: 10" pipe becomes "10""
// pipe". An empty text gives a pair of quotes, not an empty string.
QString QuoteDoubled(const QString& Text) {
  QString s = Text;
  s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

bool IsTextType(TFieldType T) {
  switch (T) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString:
      return true;
    default:
      return false;
  }
}

bool IsPlainValueType(TFieldType T) {
  switch (T) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftBoolean:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftAutoInc:
    case ftLargeint:
      return true;
    default:
      return false;
  }
}

bool IsPlaceholder(QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('0'); }

// One section of a local number format in file notation.
QString FileSection(const QString& S) {
  // First pass: a section counts as numeric when it has a # or 0 outside quotes. Only then are
  // separators and blanks translated, so a date section such as dd.mm.yyyy keeps its dots and
  // letters.
  bool numeric = false;
  bool quoted = false;
  for (QChar c : S) {
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (!quoted && IsPlaceholder(c)) numeric = true;
  }
  const QChar sep = FormatSettings().DecimalSeparator;
  QString out;
  QString literal;
  // Neighbouring literal characters are collected and quoted as one piece. They must be flushed
  // before anything else is written, or the output would change order.
  auto flush = [&] {
    if (literal.isEmpty()) return;
    out += QLatin1Char('"') + literal + QLatin1Char('"');
    literal.clear();
  };
  for (int i = 0; i < S.size(); ++i) {
    const QChar c = S.at(i);
    if (c == QLatin1Char('"')) {
      flush();
      const int end = S.indexOf(QLatin1Char('"'), i + 1);
      // A quoted piece is copied unchanged; without a closing quote it runs to the end of the
      // section. The index stops one short because the loop advances it.
      const int stop = end < 0 ? S.size() : end + 1;
      out += S.mid(i, stop - i);
      i = stop - 1;
      continue;
    }
    // A backslash and the character it escapes stay together, so that character is not translated.
    if (c == QLatin1Char('\\') && i + 1 < S.size()) {
      flush();
      out += S.mid(i, 2);
      ++i;
      continue;
    }
    const bool cyrillicOrOther = c.unicode() > 127;
    if (numeric) {
      // Only a separator outside a literal is the decimal point. Once a literal has begun, as
      // after a currency letter, the same character belongs to that literal.
      if (c == sep && literal.isEmpty()) {
        out += QLatin1Char('.');
        continue;
      }
      // A blank is digit grouping only between two placeholders: "# ###" becomes "#,###", while
      // the blank in "0 %" stays a blank.
      if (c == QLatin1Char(' ') && !out.isEmpty() && IsPlaceholder(out.back()) && i + 1 < S.size() &&
          IsPlaceholder(S.at(i + 1))) {
        out += QLatin1Char(',');
        continue;
      }
      // Latin E is left bare because it marks the exponent in formats such as 0.00E+00; other
      // letters would be read as format codes and are quoted.
      const bool letter = c.isLetter() && c != QLatin1Char('E') && c != QLatin1Char('e');
      if (cyrillicOrOther || letter || c == QLatin1Char('.') || (c == sep && !literal.isEmpty())) {
        literal += c;
        continue;
      }
    } else if (cyrillicOrOther) {
      literal += c;
      continue;
    }
    flush();
    out += c;
  }
  flush();
  return out;
}

// Cutting at CR first and then at LF handles all three line endings.
QString FirstLine(const QString& S) {
  const int cr = S.indexOf(QLatin1Char('\r'));
  QString line = cr < 0 ? S : S.left(cr);
  const int lf = line.indexOf(QLatin1Char('\n'));
  return lf < 0 ? line : line.left(lf);
}

}  // namespace

int ExcelHAlign(TExcelAlignment Alignment) {
  switch (Alignment) {
    case eaRight:
      return -4152;
    case eaCenter:
      return -4108;
    default:
      return -4131;
  }
}

int ExcelVAlign(TExcelLayout Layout) {
  switch (Layout) {
    case elCenter:
      return -4108;
    case elBottom:
      return -4107;
    default:
      return -4160;
  }
}

int ExcelOrientation(bool Landscape) { return Landscape ? 2 : 1; }

QString FieldToCsvText(TField* Field, bool UseDisplayText) {
  if (!Field) return {};
  // A field with its own text handler is exported as the user sees it. Line breaks become a bare
  // LF, which is how Excel breaks lines within a cell.
  if (UseDisplayText && Field->OnGetText) {
    QString text = Field->DisplayText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return QuoteDoubled(text);
  }
  const TFieldType t = Field->DataType();
  if (IsTextType(t)) return QuoteDoubled(Field->Text());
  if (IsPlainValueType(t)) return QLatin1Char('"') + Field->Text() + QLatin1Char('"');
  // Other field types, such as binary ones, give an empty cell text without quotes.
  return {};
}

QString NumberFormatWithDecimals(const QString& Decimals) {
  // The closing semicolon leaves the third section empty, so Excel shows nothing for a zero. With
  // "000" and a comma as separator the result is "# ###,000;-# ###,000;".
  if (Decimals.isEmpty()) return QStringLiteral("# ###;-# ###;");
  const QString sep = FormatSettings().DecimalSeparator;
  return QStringLiteral("# ###") + sep + Decimals + QStringLiteral(";-# ###") + sep + Decimals + QLatin1Char(';');
}

QString NumberFormatForType(TFieldType FieldType) {
  if (IsTextType(FieldType)) return QStringLiteral("@");
  switch (FieldType) {
    case ftFloat:
    case ftBCD:
    case ftFMTBcd:
      return NumberFormatWithDecimals(QStringLiteral("000"));
    case ftCurrency: {
      const QString sep = FormatSettings().DecimalSeparator;
      const QString cur = FormatSettings().CurrencyString;
      return QStringLiteral("# ###") + sep + QStringLiteral("00") + cur + QStringLiteral(";-# ###") + sep +
             QStringLiteral("00") + cur + QLatin1Char(';');
    }
    default:
      // Whole numbers, dates and flags get no format here and are left to the cell's default.
      return {};
  }
}

QString NumberFormatForField(TField* Field, bool UseDisplayText) {
  if (!Field) return {};
  // Display text made by a handler need not be a number, so the cell is marked as text. This is
  // tested first and overrides the field's own display format.
  if (UseDisplayText && Field->OnGetText) return QStringLiteral("@");
  if (IsNumericFieldType(Field->DataType()) && !Field->DisplayFormat().isEmpty())
    return DisplayFormatToExcel(Field->DisplayFormat(), FieldNumValue(Field));
  return NumberFormatForType(Field->DataType());
}

// Builds the positive and negative sections from the first section and takes the zero section from
// the third; a negative section in DisplayFormat is ignored. With a comma as separator, "#,##0.00"
// becomes "# ##0,00;-# ##0,00;". The format depends on Value: for 0, "#,##0.##" gives "# ##0;-#
// ##0;", so it has to be worked out per cell, not once per column.
QString DisplayFormatToExcel(const QString& DisplayFormat, double Value) {
  const QStringList sections = DisplayFormat.split(QLatin1Char(';'));
  QString positive = sections.value(0);
  QString zero = sections.value(2);
  while (!zero.isEmpty() && zero.front().isSpace()) zero.remove(0, 1);
  const QString cur = FormatSettings().CurrencyString;
  const int at = cur.isEmpty() ? -1 : positive.indexOf(cur);
  // The currency string goes to the end untouched: its own "." is no decimal point.
  const QString tail = at >= 0 ? cur : QString();
  if (at >= 0) positive = positive.left(at);
  QString out;
  for (int i = 0; i < positive.size(); ++i) {
    const QChar c = positive.at(i);
    if (c == QLatin1Char(',')) {
      out += QLatin1Char(' ');
    } else if (c == QLatin1Char('.')) {
      if (Value == 0 && i + 1 < positive.size() && positive.at(i + 1) == QLatin1Char('#')) {
        // A zero shows without decimals: drop the decimal places, keep what follows them.
        while (i + 1 < positive.size() && IsPlaceholder(positive.at(i + 1))) ++i;
      } else {
        out += FormatSettings().DecimalSeparator;
      }
    } else {
      out += c;
    }
  }
  out += tail;
  return out + QStringLiteral(";-") + out + QLatin1Char(';') + zero;
}

QString ExcelFileNumberFormat(const QString& LocalFormat) {
  if (LocalFormat.isEmpty()) return {};
  QStringList sections = LocalFormat.split(QLatin1Char(';'));
  // Each section is judged numeric or not on its own. With a comma as separator, "# ###,000;-#
  // ###,000;" becomes "#,###.000;-#,###.000;", and the empty last section is kept.
  for (QString& s : sections) s = FileSection(s);
  return sections.join(QLatin1Char(';'));
}

// ==== TDataToExcel ====

TDataToExcel::TDataToExcel(QObject* Owner) : QObject(Owner), Table(std::make_unique<TMTable>()) {}

// Defined here because the header only declares TMTable, and unique_ptr needs the complete type to
// delete it.
TDataToExcel::~TDataToExcel() = default;

QString TDataToExcel::GetTitle() { return Title; }

bool TDataToExcel::Prepare() {
  // Drops the fields of the previous export, so the same object can export again with other
  // columns.
  if (Table->Active()) Table->Close();
  Table->DestroyFields();
  Table->FieldDefs().Clear();
  return true;
}

void TDataToExcel::AddColumnFields(int Index) {
  // Fields are found by position later: column i has its text at 2 * i and its format at 2 * i +
  // 1. Columns must therefore be added in order, starting at 0.
  Table->CreateField(QStringLiteral("Data") + QString::number(Index), ftString, 255);
  Table->CreateField(QStringLiteral("Format") + QString::number(Index), ftString, 50);
}

void TDataToExcel::AppendCellRow(const std::vector<TField*>& Fields, bool WithFormats) {
  Table->Append();
  for (size_t i = 0; i < Fields.size(); ++i) {
    TField* field = Fields[i];
    QString text = FieldToCsvText(field, true);
    // The handler gets the text already quoted and may get a null field, for a column that has
    // none.
    if (OnGetCellText) OnGetCellText(this, field, text, false);
    Table->Fields(static_cast<int>(2 * i))->SetAsString(text);
    if (!WithFormats) continue;
    QString format = NumberFormatForField(field, true);
    if (OnGetCellText) OnGetCellText(this, field, format, true);
    Table->Fields(static_cast<int>(2 * i + 1))->SetAsString(format);
  }
  Table->Post();
}

void TDataToExcel::Export(bool Show) {
  if (!ExcelAvailable()) {
    ShowMessage(QStringLiteral("В системе не обнаружен Excel"));
    return;
  }
  // Rows are gathered before any file exists, so a refusal here leaves nothing to clean up.
  if (!Prepare()) return;
  TWaitCursor wait;
  TOfficeSession& session = TOfficeSession::Start();
  QString path;
  {
    QTemporaryFile file(session.WorkDir() + QStringLiteral("/XXXXXX.xlsx"));
    // The temporary file only reserves a unique name. It is closed at the end of this block but
    // stays on disk, for the workbook library to write over.
    file.setAutoRemove(false);
    if (!file.open()) throw EAmbError(QStringLiteral("Не удалось создать файл в ") + session.WorkDir());
    path = file.fileName();
  }
  const QByteArray native = QFile::encodeName(path);
  Excel = workbook_new(native.constData());
  if (!Excel) {
    QFile::remove(path);
    throw EAmbError(QStringLiteral("Не удалось создать файл ") + path);
  }
  // The properties point into this array, so it must live until the call below has copied the
  // title.
  const QByteArray title = FirstLine(GetTitle()).toUtf8();
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>(title.constData());
  if (!title.isEmpty()) workbook_set_properties(Excel, &properties);
  FSheet = std::make_unique<TExcelSheet>(Excel, workbook_add_worksheet(Excel, nullptr));
  Sheet = FSheet.get();
  std::vector<TExcelLabel> labels;
  try {
    Fill();
    Sheet->Finish();
    labels = Sheet->Labels();
  } catch (...) {
    // Closing is also what frees the workbook, and it may still write the file, so the file is
    // removed only afterwards.
    workbook_close(Excel);
    Excel = nullptr;
    Sheet = nullptr;
    FSheet.reset();
    QFile::remove(path);
    throw;
  }
  // The workbook is freed even when closing fails, so the pointers are cleared before the error is
  // checked. The labels were copied earlier because the sheet goes too.
  const lxw_error error = workbook_close(Excel);
  Excel = nullptr;
  Sheet = nullptr;
  FSheet.reset();
  if (error != LXW_NO_ERROR) {
    QFile::remove(path);
    throw EAmbError(QStringLiteral("Не удалось записать файл ") + path + QStringLiteral(": ") +
                    QString::fromUtf8(lxw_strerror(error)));
  }
  if (!labels.empty()) {
    // The writing library has no text boxes: they go into the written package.
    try {
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) throw EAmbError(QStringLiteral("Не удалось прочитать файл ") + path);
      const QByteArray data = AddSheetLabels(file.readAll(), labels);
      file.close();
      // QSaveFile replaces the workbook only on commit, so a failed write can't leave half a
      // package under its name.
      QSaveFile out(path);
      if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        throw EAmbError(QStringLiteral("Не удалось записать файл ") + path + QStringLiteral(": ") + out.errorString());
    } catch (...) {
      QFile::remove(path);
      throw;
    }
  }
  // Set only after everything has been written; a failed export leaves the name of the previous
  // one.
  FFileName = path;
  session.AddDocument(path);
  if (!Show) return;
  const QUrl url = QUrl::fromLocalFile(path);
  if (DataToExcelHooks::ShowWorkbook)
    DataToExcelHooks::ShowWorkbook(url);
  else
    OpenWrittenDocument(path);
}

void TDataToExcel::WriteCell(int Row, int Col, const QString& Text, const QString& Format) {
  TExcelCellStyle style;
  style.NumberFormat = Format;
  Sheet->WriteCell(Row, Col, Text, style);
}

void TDataToExcel::WriteCell(int Row, int Col, const QString& Text, const TExcelCellStyle& Style) {
  Sheet->WriteCell(Row, Col, Text, Style);
}

void TDataToExcel::Fill() {
  // With no rows the workbook keeps one blank sheet. This also keeps row - 1 below from becoming
  // negative.
  if (!Table->Active() || Table->IsEmpty()) return;
  const int columns = Table->FieldCount() / 2;
  if (columns < 1) return;
  int row = 0;
  for (Table->First(); !Table->Eof(); Table->Next(), ++row)
    for (int c = 0; c < columns; ++c)
      WriteCell(row, c, Table->Fields(2 * c)->AsString(), Table->Fields(2 * c + 1)->AsString());
  Sheet->AutoFitColumns(0, columns - 1, 0, row - 1);
  worksheet_set_selection(Sheet->Handle(), 0, 0, 0, 0);
}

// ==== TTreeToExcel ====

bool TTreeToExcel::Prepare() {
  if (!TDataToExcel::Prepare()) return false;
  if (!Tree) return false;
  TDataSet* ds = Tree->DataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  // Held until Prepare returns, so the user's row is back before Fill starts; Fill reads Table
  // alone.
  TTreeLock lock(Tree, ds);
  const int columns = Tree->ColumnCount();
  std::vector<TField*> fields;
  for (int i = 0; i < columns; ++i) {
    AddColumnFields(i);
    fields.push_back(Tree->ColumnField(i));
  }
  Table->Open();
  if (WithHeader) {
    Table->Append();
    // Header cells get a text but no format, and their captions are neither quoted nor passed
    // through OnGetCellText.
    for (int i = 0; i < columns; ++i) Table->Fields(2 * i)->SetAsString(Tree->ColumnCaption(i));
    Table->Post();
  }
  for (int node : NodesToWalk(Tree, 1))
    if (GoToNode(Tree, ds, node)) AppendCellRow(fields, true);
  return true;
}

// ==== TCalcTotal ====

bool IsTotalledColumn(const TField* Field, const QString& Caption) {
  // A yes/no flag adds up to nothing.
  if (!Field || !IsNumericFieldType(Field->DataType()) || Field->DataType() == ftBoolean) return false;
  // The caption is checked for whole-number columns only: a fractional column is totalled whatever
  // its name.
  if (!IsIntegerFieldType(Field->DataType())) return true;
  const QString c = Caption.trimmed();
  for (const char* head : {"№", "Код", "Номер", "Рег.", "Шифр", "Ключ"})
    if (c.startsWith(QString::fromUtf8(head), Qt::CaseInsensitive)) return false;
  // These two must match the whole caption, not just its start: "ID" is left out, but a column
  // named "Nights" is totalled.
  return c.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0 && c.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0;
}

QString TotalFormat(const TField* Field, const QString& Format) {
  if (Field && IsIntegerFieldType(Field->DataType()))
    return Field->DisplayFormat().isEmpty() ? QStringLiteral("#,##0") : Field->DisplayFormat();
  if (!Format.isEmpty()) return Format;
  return Field ? Field->DisplayFormat() : QString();
}

TCalcTotal::TCalcTotal(QObject* Owner) : QObject(Owner) {}

TCalcTotal::~TCalcTotal() = default;

TCalcItem* TCalcTotal::AddItem(TField* Field, const QString& Caption) {
  auto item = std::make_unique<TCalcItem>();
  item->Field = Field;
  item->Name = Field ? Field->FieldName() : QString();
  item->Caption = Caption;
  // The list owns the item. The returned pointer survives further additions, since only the
  // unique_ptr moves, but not the next Prepare, which clears the list.
  Items.push_back(std::move(item));
  return Items.back().get();
}

bool TCalcTotal::Prepare() {
  Items.clear();
  return true;
}

void TCalcTotal::AddCurrentRow() {
  for (auto& item : Items) {
    double value = item->Field && IsNumericFieldType(item->Field->DataType()) ? FieldNumValue(item->Field) : 0;
    // Called for non-numeric and missing fields too, with 0 as the start value, so a handler can
    // supply figures for computed columns.
    if (OnGetValue) OnGetValue(this, item->Field, value);
    item->Value += value;
  }
}

void TCalcTotal::ShowTotals() {
  std::unique_ptr<TGridSelTotSum> window;
  {
    TWaitCursor wait;
    if (!Prepare()) return;
    window = std::make_unique<TGridSelTotSum>();
    window->SetTotalsCaption(QStringLiteral("Итоги (Отмечено ") + QString::number(GetSelectedCount()) +
                             QStringLiteral(" из ") + QString::number(GetRecordCount()) + QLatin1Char(')'));
    window->SetValueFormat(DisplayFormat);
    // The items exist only after Prepare. The wait cursor ends with this block, before the window
    // is run.
    for (auto& item : Items) window->AddTotal(item->Caption, item->Value, TotalFormat(item->Field, DisplayFormat));
  }
  ExecuteTotalsWindow(window.get());
}

// ==== TCalcTreeTotal ====

int TCalcTreeTotal::GetRecordCount() {
  TDataSet* ds = Tree ? Tree->DataSet() : nullptr;
  return ds && ds->Active() ? ds->RecordCount() : 0;
}

int TCalcTreeTotal::GetSelectedCount() { return Tree ? Tree->SelectedCount() : 0; }

bool TCalcTreeTotal::Prepare() {
  if (!TCalcTotal::Prepare()) return false;
  if (!Tree) return true;
  for (int i = 0; i < Tree->ColumnCount(); ++i) {
    TField* field = Tree->ColumnField(i);
    QString caption = Tree->ColumnCaption(i);
    bool include = IsTotalledColumn(field, caption);
    // The handler has the last word: it can rename a column, drop it, or add one that the rule
    // above left out.
    if (OnAddColumn) OnAddColumn(this, field, caption, include);
    if (include) AddItem(field, caption);
  }
  TDataSet* ds = Tree->DataSet();
  // Still a success: the window then shows the chosen columns without any row added.
  if (!ds || !ds->Active() || ds->IsEmpty()) return true;
  TTreeLock lock(Tree, ds);
  // The items must be complete by now, because AddCurrentRow adds each row to those already in the
  // list.
  for (int node : NodesToWalk(Tree, 2))
    if (GoToNode(Tree, ds, node)) AddCurrentRow();
  return true;
}
