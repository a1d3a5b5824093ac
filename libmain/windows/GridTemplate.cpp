/*
 * Turns text lines that describe columns into a list of templates, builds the grid's columns from
 * them and keeps the user's layout in the settings file. Lines pass through ParseColumnLine into
 * FItems, are sorted by index and are then applied to the grid. SaveLayout and LoadLayout exchange
 * widths, colours, visibility and order with the file; for hidden columns the template entry holds
 * width and colours. The remaining functions answer questions about a grid's fields and columns or
 * fit widths to the contents.
 */
#include "GridTemplate.h"

#include "AmbError.h"
#include "AmbIniFile.h"
#include "ColorText.h"
#include "DataSet.h"
#include "ShellSettings.h"
#include "StrUtils.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QWidget>
#include <algorithm>

namespace {

[[noreturn]] void FormatError(const QString& line) {
  throw EAmbError(QStringLiteral("Неверный формат в строке ") + line + QStringLiteral(".Должно быть ") +
                  QLatin1Char('"') + QLatin1String(ColumnLineFormat) + QLatin1Char('"'));
}

bool IsAscii(const QString& s) {
  for (const QChar c : s)
    if (c.unicode() >= 128) return false;
  return true;
}

// A column line's colour: a name or a number; a number without a name gives Default.
TColor LineColor(const QString& token, TColor Default) {
  const QString text = token.trimmed();
  if (text.isEmpty()) return Default;
  // Text that StringToColor cannot read raises EConvertError, which is passed on to the caller;
  // only LoadLayout catches it for stored colours.
  const TColor color = StringToColor(text);
  QString name;
  return ColorToIdent(color, name) ? color : Default;
}

// A trailing " DESC" goes when the name (trimmed at the right) is longer than 5 characters.
QString WithoutDesc(const QString& name) {
  QString s = name;
  while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
  // The length test keeps a name from vanishing altogether: "Code DESC" becomes "Code".
  if (s.size() > 5 && s.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) s.chop(5);
  return s;
}

int ToInt(const QString& text, bool& ok) { return text.trimmed().toInt(&ok); }

}  // namespace

// ==== column lines ====

void ParseColumnLine(const QString& Line, int CharWidth, QString& Title, QString& FieldName, int& Width, int& Index,
                     bool& Visible, TColor& TextColor, TColor& FonColor) {
  const QString delim = QStringLiteral(";");
  // NextToken carries pos along the line, so the calls below must follow the sequence of the
  // line's parts.
  int pos = 1;
  Title = NextToken(Line, delim, pos);
  FieldName = NextToken(Line, delim, pos).trimmed();
  // Only a pure ASCII name loses its prefix up to the first dot, as in "t.Code" to "Code"; a name
  // with other letters keeps its dots.
  if (IsAscii(FieldName)) {
    const qsizetype dot = FieldName.indexOf(QLatin1Char('.'));
    if (dot >= 0) FieldName = FieldName.mid(dot + 1).trimmed();
  }
  bool ok = false;
  // The line gives the width in characters: 10 at a CharWidth of 8 makes 80 pixels. A missing or
  // unreadable number is an error, not a default.
  Width = ToInt(NextToken(Line, delim, pos), ok) * CharWidth;
  if (!ok) FormatError(Line);
  // -1 marks a line without an index; BuildFrom then puts in the line's position.
  Index = -1;
  Visible = true;
  TextColor = clWindowText;
  FonColor = clWindow;
  const QString fourth = NextToken(Line, delim, pos).trimmed();
  QString visibility;
  // The fourth part is either the hiding mark or an index. "Шифр;Code;10;v" hides the column
  // without giving an index, while "Шифр;Code;10;3;v" gives index 3 and takes the mark from the
  // fifth part. The colours follow after that.
  if (fourth.compare(QLatin1String("v"), Qt::CaseInsensitive) == 0) {
    visibility = fourth;
  } else if (!fourth.isEmpty()) {
    Index = ToInt(fourth, ok);
    if (!ok) FormatError(Line);
    visibility = NextToken(Line, delim, pos).trimmed();
  }
  Visible = visibility != QLatin1String("v");
  TextColor = LineColor(NextToken(Line, delim, pos), clWindowText);
  FonColor = LineColor(NextToken(Line, delim, pos), clWindow);
}

// ==== grid functions ====

TGridColumnItem* FindColumnByFieldName(IAmbDBGrid* Grid, const QString& FieldName) {
  if (!Grid) return nullptr;
  for (int i = 0; i < Grid->GetColumnCount(); ++i) {
    QString name;
    Grid->GetColumnFieldName(i, name);
    if (name.compare(FieldName, Qt::CaseInsensitive) == 0) return Grid->GetColumn(i);
  }
  return nullptr;
}

namespace {

// Field and column numbers are unrelated, since columns can be moved, left out or repeated, so the
// match goes by name without regard to case. The first matching column wins; -1 means that the
// field has none.
int ColumnOfField(IAmbDBGrid* Grid, int FieldIndex) {
  TField* field = Grid ? Grid->GetField(FieldIndex) : nullptr;
  if (!field) return -1;
  for (int i = 0; i < Grid->GetColumnCount(); ++i) {
    QString name;
    Grid->GetColumnFieldName(i, name);
    if (name.compare(field->FieldName(), Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

}  // namespace

void GetFieldCaption(IAmbDBGrid* Grid, int FieldIndex, QString& Caption) {
  const int col = ColumnOfField(Grid, FieldIndex);
  if (col >= 0) {
    Grid->GetColumnCaption(col, Caption);
    return;
  }
  // A field without a column still has a caption, its display label; an unknown field gives an
  // empty string.
  TField* field = Grid ? Grid->GetField(FieldIndex) : nullptr;
  Caption = field ? field->DisplayLabel() : QString();
}

bool IsFieldColumnVisible(IAmbDBGrid* Grid, int FieldIndex) {
  const int col = ColumnOfField(Grid, FieldIndex);
  // A field that has no column counts as not visible.
  return col >= 0 && Grid->GetColumnVisible(col);
}

TAlignment GetFieldAlignment(IAmbDBGrid* Grid, int FieldIndex) {
  const int col = ColumnOfField(Grid, FieldIndex);
  if (col >= 0) return Grid->GetColumnAlignment(col);
  return FieldAlignment(Grid ? Grid->GetField(FieldIndex) : nullptr);
}

int CountVisibleColumns(IAmbDBGrid* Grid) {
  int n = 0;
  for (int i = 0; Grid && i < Grid->GetColumnCount(); ++i)
    if (Grid->GetColumnVisible(i)) ++n;
  return n;
}

int CountVisibleSectionColumns(IAmbDBGrid* Grid, TGridHeaderSection* Section) {
  if (!Grid || !Section) return 0;
  int n = 0;
  // The section's range is cut to the existing columns. A section reaching from 2 to 4 in a grid
  // of four columns checks 2 and 3.
  const int last = std::min(Grid->GetSectionColumnIndex(Section), Grid->GetColumnCount() - 1);
  for (int i = std::max(0, Grid->GetSectionFirstColumnIndex(Section)); i <= last; ++i)
    if (Grid->GetColumnVisible(i)) ++n;
  return n;
}

namespace {

// A column of N characters must show N digits and the cell's margins: dates and sums are what
// lists hold most, and the average letter is narrower than a digit.
int GridCharWidth(const QFont& Font, QPaintDevice* Canvas) {
  const QFontMetrics fm(Font, Canvas);
  // The wider of average letter and digit counts, plus one pixel. If "Woqi" takes 30 pixels and
  // "0" takes 8, the result is max(7, 8) + 1 = 9.
  return std::max(fm.horizontalAdvance(QStringLiteral("Woqi")) / 4, fm.horizontalAdvance(QLatin1Char('0'))) + 1;
}

}  // namespace

void FillViewColumnsFromFields(IAmbDBGrid* View) {
  if (!View) return;
  View->BeginColumnsUpdate();
  try {
    // Clearing happens even when no open data set follows, so the grid then ends up without
    // columns.
    View->ClearColumns();
    TDataSource* source = View->GetDataSource();
    TDataSet* ds = source ? source->DataSet() : nullptr;
    if (ds && ds->Active()) {
      const int charWidth = GridCharWidth(View->GetFont(), View->GetCanvas());
      for (int i = 0; i < ds->FieldCount(); ++i) {
        TField* f = ds->Fields(i);
        if (!f->Visible()) continue;
        View->AddColumn();
        // The column just added is the last one.
        const int col = View->GetColumnCount() - 1;
        View->SetColumnFieldName(col, f->FieldName());
        View->SetColumnCaption(col, f->DisplayLabel());
        View->SetColumnWidth(col, f->DisplayWidth() * charWidth);
        View->SetColumnAlignment(col, FieldAlignment(f));
      }
    }
  } catch (...) {
    // The update begun above must be ended on failure too, before the error goes on.
    View->EndColumnsUpdate();
    throw;
  }
  View->EndColumnsUpdate();
}

// ==== TGridTemplate ====

TGridTemplate::TGridTemplate(QObject* Owner) : QObject(Owner) {}

TGridTemplate::~TGridTemplate() = default;

void TGridTemplate::SetGrid(QObject* Value) {
  if (Value == FGrid) return;
  IAmbDBGrid* intf = nullptr;
  // The check precedes any change, so an unsuitable object raises an error and the former grid
  // stays connected.
  if (Value && !SupportsAmbDBGrid(Value, intf)) throw EAmbError(QStringLiteral("(TGridTemplate) not Component is IAmbDBGrid"));
  if (FGrid) disconnect(FGrid, nullptr, this, nullptr);
  FGrid = Value;
  FIntf = intf;
  if (FGrid) {
    // FIntf is a plain pointer into the grid, so both pointers are cleared when the grid is
    // destroyed; later calls then find no grid and do nothing.
    connect(FGrid, &QObject::destroyed, this, [this] {
      FGrid = nullptr;
      FIntf = nullptr;
    });
    ApplyTemplate(false);
  }
}

int TGridTemplate::CharWidth() const {
  IAmbDBGrid* g = GridIntf();
  // Without a grid there is no font to measure, so ten pixels stand for a character.
  if (!g) return 10;
  return GridCharWidth(g->GetFont(), g->GetCanvas());
}

// Replaces all items with those parsed from the lines. One bad line empties the list and passes
// the error on, so a half-built set never remains. With Apply false the items are neither sorted
// nor shown.
void TGridTemplate::BuildFrom(const QStringList& Lines, bool Apply) {
  FItems.clear();
  const int charWidth = CharWidth();
  try {
    for (int i = 0; i < Lines.size(); ++i) {
      const QString line = amb::TrimBlanks(Lines[i]);
      if (line.isEmpty()) continue;
      TColTemplate e;
      ParseColumnLine(line, charWidth, e.Title, e.FieldName, e.Width, e.Index, e.Visible, e.TextColor, e.FonColor);
      // The position counts blank lines too: a third line without an index gets 2 even if the
      // second is blank.
      if (e.Index == -1) e.Index = i;
      e.FieldName = WithoutDesc(e.FieldName);
      FItems.push_back(std::make_unique<TColTemplate>(e));
    }
  } catch (...) {
    FItems.clear();
    throw;
  }
  if (Apply) {
    SortEntries();
    ApplyTemplate(false);
  }
}

void TGridTemplate::SetDefFields(const QStringList& Lines) {
  if (&Lines == &FDefFields || Lines == FDefFields) return;
  // This first pass only tests the lines: a bad one throws before FDefFields or the grid's columns
  // change. The second pass builds from the stored copy and applies it.
  BuildFrom(Lines, false);
  FDefFields = Lines;
  BuildFrom(FDefFields, true);
}

void TGridTemplate::ClearDefFields() {
  FDefFields.clear();
  BuildFrom(FDefFields, true);
}

void TGridTemplate::SetDefFieldsFrom(const QStringList* Lines) {
  if (!Lines) {
    ClearDefFields();
    return;
  }
  // The template's own list is applied at once. Another list goes through the test pass first and
  // is then stored and applied, even when its contents equal the present ones.
  BuildFrom(*Lines, Lines == &FDefFields);
  if (Lines != &FDefFields) {
    FDefFields = *Lines;
    BuildFrom(FDefFields, true);
  }
}

void TGridTemplate::SetAutoWidth(bool Value) {
  if (FAutoWidth == Value) return;
  FAutoWidth = Value;
  // Columns are fitted at the moment the switch goes on; turning it off leaves the widths alone.
  if (Value) AutoFitColumns();
}

TColTemplate* TGridTemplate::FindColTemplate(const QString& FieldName) const {
  for (const auto& e : FItems)
    if (e->FieldName.compare(FieldName, Qt::CaseInsensitive) == 0) return e.get();
  return nullptr;
}

// The entry goes to the end without sorting. The returned pointer survives further additions,
// because the vector holds owning pointers, but ends when BuildFrom clears the items.
TColTemplate* TGridTemplate::AddEntry(const TColTemplate& Entry) {
  FItems.push_back(std::make_unique<TColTemplate>(Entry));
  return FItems.back().get();
}

void TGridTemplate::SortEntries() {
  // A stable sort keeps entries with equal indexes in the sequence of their lines.
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) { return a->Index < b->Index; });
}

namespace {

int CaptionWordWidth(IAmbDBGrid* Grid, const QString& Caption) {
  const QFontMetrics fm(Grid->GetTitleFont());
  int width = 0;
  for (const QString& word : Caption.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    width = std::max(width, fm.horizontalAdvance(word));
  // Only the longest word counts, not the whole caption, with 8 pixels of margin; an empty caption
  // asks for no width.
  return width > 0 ? width + 8 : 0;
}

}  // namespace

void TGridTemplate::ApplyColumnWidth(int ColumnIndex, int Width) {
  IAmbDBGrid* g = GridIntf();
  if (!g) return;
  // A negative width counts by its size, and zero becomes ten characters, so no column set through
  // here gets zero width.
  if (Width < 0) Width = -Width;
  if (Width == 0) Width = 10 * CharWidth();
  g->SetColumnWidth(ColumnIndex, Width);
}

void TGridTemplate::ApplyTemplate(bool ForceVisible) {
  IAmbDBGrid* g = GridIntf();
  if (!g) return;
  g->BeginColumnsUpdate();
  try {
    g->ClearColumns();
    // Columns are added in the list's present sequence, which is why BuildFrom sorts before it
    // applies.
    for (const auto& e : FItems) {
      g->AddColumn();
      const int col = g->GetColumnCount() - 1;
      g->SetColumnFieldName(col, e->FieldName);
      g->SetColumnCaption(col, e->Title);
      ApplyColumnWidth(col, e->Width);
      // A designed width narrower than its caption's longest word widens to it: a "Шифр" of
      // three-digit codes must still say "Шифр".
      g->SetColumnWidth(col, std::max(g->GetColumnWidth(col), CaptionWordWidth(g, e->Title)));
      g->SetColumnVisible(col, ForceVisible || e->Visible);
      g->SetColumnFontColor(col, e->TextColor);
      g->SetColumnColor(col, e->FonColor);
    }
  } catch (...) {
    g->EndColumnsUpdate();
    throw;
  }
  g->EndColumnsUpdate();
}

// Joins the owner's class name, the grid's name and, if given, the subtype with underscores.
// Saving and loading find the same section only with the same subtype and unchanged names.
QString TGridTemplate::LayoutSection(const QString& SubTypeName) const {
  IAmbDBGrid* g = GridIntf();
  QString name;
  if (g) g->GetName(name);
  QString section = ClassNameWithoutT(g ? g->GetOwner() : nullptr) + QLatin1Char('_') + name;
  if (!SubTypeName.isEmpty()) section += QLatin1Char('_') + SubTypeName;
  return section;
}

void TGridTemplate::SaveLayout(const QString& SubTypeName) {
  TAmbIniFile* file = ShellUserSettingsFile();
  IAmbDBGrid* g = GridIntf();
  if (!file || !g) return;
  const QString section = LayoutSection(SubTypeName);
  // Old entries go first, so columns the grid no longer has leave nothing behind, and the keys
  // follow the grid's present order, from which LoadLayout restores positions.
  file->EraseSection(section);
  if (Version > 0) file->WriteInteger(section, QStringLiteral("__Version"), Version);
  const auto colours = [](TColor text, TColor back) {
    // Default colours are left out, so an ordinary visible column is stored as a bare width such
    // as "120".
    if (text == clWindowText && back == clWindow) return QString();
    return QLatin1Char(';') + ColorToString(text) + QLatin1Char(';') + ColorToString(back);
  };
  for (int i = 0; i < g->GetColumnCount(); ++i) {
    QString name;
    g->GetColumnFieldName(i, name);
    name = name.trimmed();
    if (name.isEmpty()) continue;
    QString value;
    if (g->GetColumnVisible(i)) {
      value = QString::number(g->GetColumnWidth(i)) + colours(g->GetColumnFontColor(i), g->GetColumnColor(i));
    } else if (const TColTemplate* e = FindColTemplate(name)) {
      // A hidden column takes its width and colours from the template entry, where HideColumn and
      // LoadLayout put them, giving for example "120;v".
      value = QString::number(e->Width) + QStringLiteral(";v") + colours(e->TextColor, e->FonColor);
    } else {
      value = QString::number(g->GetColumnWidth(i)) + QStringLiteral(";v");
    }
    file->WriteString(section, name, value);
  }
}

void TGridTemplate::LoadLayout(const QString& SubTypeName) {
  TAmbIniFile* file = ShellUserSettingsFile();
  IAmbDBGrid* g = GridIntf();
  if (!file || !g) return;
  const QString section = LayoutSection(SubTypeName);
  const int stored = file->ReadInteger(section, QStringLiteral("__Version"), 0);
  // A layout saved under a lower version is ignored as a whole, so raising Version makes windows
  // start from their designed columns again.
  if (stored < Version) return;
  QStringList keys;
  file->ReadSection(section, keys);
  const auto columnOf = [g](const QString& name) {
    for (int i = 0; i < g->GetColumnCount(); ++i) {
      QString n;
      g->GetColumnFieldName(i, n);
      if (n.compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
  };
  // A colour the file spoils (a missing or unreadable entry) falls back to its default: a
  // damaged settings file must not keep the window from opening.
  const auto readColor = [](const QStringList& tokens, int at, TColor def) {
    if (at >= tokens.size()) return def;
    try {
      return StringToColor(tokens[at].trimmed());
    } catch (const EConvertError&) {
      return def;
    }
  };
  g->BeginColumnsUpdate();
  try {
    // With a stored version one key is "__Version" itself, so two keys are needed before at least
    // one column is known. An empty section therefore does not touch visibility.
    if (keys.size() >= (stored == 0 ? 1 : 2)) {
      const int n = std::min(Count(), g->GetColumnCount());
      for (int i = 0; i < n; ++i) {
        QString name;
        g->GetColumnFieldName(i, name);
        const bool inKeys = std::any_of(keys.cbegin(), keys.cend(),
                                        [&](const QString& k) { return k.compare(name, Qt::CaseInsensitive) == 0; });
        // A column the file does not mention is hidden, or shown when UsrColumns is set.
        if (!inKeys) g->SetColumnVisible(i, UsrColumns);
      }
    }
    for (int i = 0; i < keys.size(); ++i) {
      const int col = columnOf(keys[i]);
      // This skips "__Version" as well as columns that the grid no longer has.
      if (col < 0) continue;
      const QString value = file->ReadString(section, keys[i], QString());
      bool ok = false;
      if (!value.contains(QLatin1Char(';'))) {
        // A bare number means a visible column; if it cannot be read, the present width stays.
        g->SetColumnVisible(col, true);
        const int width = ToInt(value, ok);
        g->SetColumnWidth(col, ok ? width : g->GetColumnWidth(col));
      } else {
        const QStringList tokens = value.split(QLatin1Char(';'));
        const int n = int(tokens.size());
        const bool hidden = n >= 2 && tokens[1].trimmed().compare(QLatin1String("v"), Qt::CaseInsensitive) == 0;
        // The stored hiding mark takes effect only when UsrColumns is off; otherwise the column is
        // shown.
        if (hidden) g->SetColumnVisible(col, UsrColumns);
        int width = ToInt(tokens[0], ok);
        if (!ok) width = g->GetColumnWidth(col);
        ApplyColumnWidth(col, width);
        TColor text = clWindowText, back = clWindow;
        if (n == 3 || n == 4) {
          // The hiding mark shifts the colours by one place: "120;clRed;clBlue" has them from
          // position 1, "120;v;clRed;clBlue" from position 2.
          const int first = hidden ? 2 : 1;
          text = readColor(tokens, first, clWindowText);
          back = readColor(tokens, first + 1, clWindow);
          g->SetColumnFontColor(col, text);
          g->SetColumnColor(col, back);
        }
        // SaveLayout reads a hidden column's values from its entry, so they are copied there;
        // otherwise the next save would lose the stored width and colours.
        if (!g->GetColumnVisible(col)) {
          QString name;
          g->GetColumnFieldName(col, name);
          if (TColTemplate* e = FindColTemplate(name)) {
            e->Width = width;
            e->TextColor = text;
            e->FonColor = back;
          }
        }
      }
      if (!UsrColumns) {
        TGridColumnItem* item = g->GetColumn(col);
        // The position in the file becomes the column's position. Because i also counts the
        // version key and skipped names, it is capped at the last column.
        item->SetIndex(std::min(i, g->GetColumnCount() - 1));
      }
    }
  } catch (...) {
    g->EndColumnsUpdate();
    throw;
  }
  g->EndColumnsUpdate();
}

void TGridTemplate::HideColumn(int ColumnIndex) {
  IAmbDBGrid* g = GridIntf();
  // The grid's sole column cannot be hidden.
  if (!g || ColumnIndex < 0 || ColumnIndex >= g->GetColumnCount() || g->GetColumnCount() <= 1) return;
  QString name;
  g->GetColumnFieldName(ColumnIndex, name);
  // The width is noted before hiding, since SaveLayout takes it from the entry for a column that
  // is not visible.
  if (TColTemplate* e = FindColTemplate(name)) e->Width = g->GetColumnWidth(ColumnIndex);
  g->SetColumnVisible(ColumnIndex, false);
}

void TGridTemplate::ShowAllColumns() {
  IAmbDBGrid* g = GridIntf();
  if (!g) return;
  for (int i = 0; i < g->GetColumnCount(); ++i) {
    g->SetColumnVisible(i, true);
    // A column of zero width would stay unseen even when made visible, so it gets ten characters.
    if (g->GetColumnWidth(i) == 0) g->SetColumnWidth(i, 10 * CharWidth());
  }
}

// Measures captions and a sample of the rows already read, then sets the widths in one update.
// Hidden columns are measured too, and without an open data set the captions alone decide.
void TGridTemplate::AutoFitColumns() {
  IAmbDBGrid* g = GridIntf();
  if (!g) return;
  const int limit = CharWidth() * MaxWidth;
  const QFontMetrics fm(g->GetFont(), g->GetCanvas());
  const int columns = g->GetColumnCount();
  std::vector<int> measure(size_t(columns), 0);
  for (int i = 0; i < columns; ++i) {
    QString caption;
    g->GetColumnCaption(i, caption);
    if (g->GetColumnWordWrap(i)) {
      // A caption that may wrap needs only the width of its longest line; line breaks are first
      // reduced to a single character for the split.
      for (const QString& line : caption.replace(QLatin1String("\r\n"), QLatin1String("\r")).split(QLatin1Char('\r')))
        measure[size_t(i)] = std::max(measure[size_t(i)], fm.horizontalAdvance(line));
    } else {
      measure[size_t(i)] = fm.horizontalAdvance(caption);
    }
  }
  TDataSource* source = g->GetDataSource();
  TDataSet* ds = source ? source->DataSet() : nullptr;
  if (ds && ds->Active()) {
    // Only rows already read, and at most a sample of them: a long list is never read for this.
    const int rows = ds->RowCount();
    // Fewer rows than the sample size would give a step of 0 and an endless loop, hence the
    // minimum of 1. With a sample size of 100, 250 rows would give a step of 2.
    const int step = std::max(1, rows / AutoFitSampleRows);
    std::vector<TField*> fields(static_cast<size_t>(columns), nullptr);
    for (int i = 0; i < columns; ++i) fields[size_t(i)] = g->GetColumnField(i);
    for (int row = 0; row < rows; row += step) {
      // The row is made the active one within this block, so DisplayText returns that row's text.
      TActiveRowScope scope(*ds, row);
      for (int i = 0; i < columns; ++i)
        if (TField* f = fields[size_t(i)]) measure[size_t(i)] = std::max(measure[size_t(i)], fm.horizontalAdvance(f->DisplayText()));
    }
  }
  g->BeginColumnsUpdate();
  for (int i = 0; i < columns; ++i) {
    int width = measure[size_t(i)];
    // A limit of 0 means no limit. The margin of 6 pixels comes on top of the cap: 420 measured
    // under a limit of 300 gives 306.
    if (limit != 0) width = std::min(width, limit);
    g->SetColumnWidth(i, width + 6);
  }
  g->EndColumnsUpdate();
}
