/*
 * Builds a workbook from a template by replacing marks such as {q.Field}, {@Param} and
 * {Func(q.Field)} with data, and by repeating the rows of named ranges for the records of their
 * sources. TXLReport::BuildToFile loads the template, runs the opening macro and then fills either
 * one sheet per value (FillSheets) or the workbook as it stands, through TFiller. TFiller fills
 * parameters first, then each top source in turn; Generate recurses into detail ranges and records
 * where each template row went. Those records are then used to rewrite formulas, merges and
 * defined names, so the row mapping must be complete before references are touched. Macros and
 * functions come from process-wide registries that are filled by name and searched without regard
 * to case.
 */
#include "XLReport.h"

#include "AmbError.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DocumentViewer.h"
#include "OfficeConvert.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "SqlUtils.h"
#include "XLWorkbook.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <algorithm>
#include <deque>
#include <map>

namespace {

// Keys are lower-case names, so each access has to lower-case its name first. The map is a
// function-local static, which is created on first use; a registration made during static
// initialisation of another unit therefore finds it ready.
std::map<QString, TXLMacro>& Macros() {
  static std::map<QString, TXLMacro> m;
  return m;
}

struct TFunctionEntry {
  TXLFunctionInfo Info;
  TXLFunction Function;
};

// A vector keeps the order of registration, which is the order XLFunctions returns. Names are
// unique without regard to case because RegisterXLFunction replaces an entry of the same name.
std::vector<TFunctionEntry>& Functions() {
  static std::vector<TFunctionEntry> f;
  return f;
}

// A function call comes first, so that "{F(q.X)}" is not read as a field of a source "F(q".
const QRegularExpression& MarkRe() {
  // Capture 1 is the text between the braces: "q.Sum", "@Year" or "Upper(q.Name)". A source name
  // ends at the first dot, while the field part may contain more dots. "{abc}" has no dot, no @
  // and no call, so it is ordinary text.
  static const QRegularExpression re(QStringLiteral(R"(\{([A-Za-z_][A-Za-z0-9_]*\([^{}()]*\)|@[^{}]+|[^{}.@]+\.[^{}]+)\})"));
  return re;
}

// Applied to the text inside the braces: capture 1 is the name and capture 2 the argument, which
// may be empty. An argument cannot contain parentheses, so calls do not nest.
const QRegularExpression& CallRe() {
  static const QRegularExpression re(QStringLiteral(R"(^([A-Za-z_][A-Za-z0-9_]*)\(([^{}()]*)\)$)"));
  return re;
}

// What a mark stands for: a typed value, or nothing known (the mark stays as it is).
using TResolve = std::function<bool(const QString& Mark, Variant& Value)>;

// A function mark is known once its function is registered and its argument is known; the
// parameters' pass thus leaves a call on a field to the pass of its range.
bool ResolveMark(const QString& Mark, const TResolve& Resolve, Variant& V) {
  const QRegularExpressionMatch call = CallRe().match(Mark);
  if (!call.hasMatch()) return Resolve(Mark, V);
  const QString arg = call.captured(2).trimmed();
  Variant a;
  // "@Year" and "q.Name" are looked up, while "2.5", "-2.5" and "abc" are taken literally. The
  // front() calls are reached only when the argument contains a dot, so it is not empty there. A
  // literal is passed as text, even when it looks like a number, and an empty argument is passed
  // as Null.
  if (arg.startsWith(QLatin1Char('@')) || (arg.contains(QLatin1Char('.')) && !arg.front().isDigit() && arg.front() != QLatin1Char('-'))) {
    if (!Resolve(arg, a)) return false;
  } else {
    a = arg.isEmpty() ? Variant::Null() : Variant(arg);
  }
  return CallXLFunction(call.captured(1), a, V);
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
// QString::number ignores the user's locale, so the decimal separator is the dot that the file
// format expects.
QString NumberText(double V) { return QString::number(V, 'g', 15); }

// The cell gets Value with its type, keeping its style.
void SetCellValue(pugi::xml_node Cell, const Variant& V) {
  while (pugi::xml_node c = Cell.first_child()) Cell.remove_child(c);
  // A cell without t holds a number, which the date and numeric branches rely on. If "s" were left
  // behind, the number would be read as an index into the shared strings. The style attribute is
  // not touched, so an empty value still leaves a formatted cell.
  Cell.remove_attribute("t");
  if (V.IsEmptyOrNull()) return;
  if (V.VarType() == varBoolean) {
    Cell.append_attribute("t").set_value("b");
    Cell.append_child("v").text().set(V.ToBool() ? "1" : "0");
  } else if (V.VarType() == varDate) {
    // A date is stored as its plain number; the cell's own style decides whether it is displayed
    // as a date.
    Cell.append_child("v").text().set(NumberText(V.ToDateTime().Value()).toUtf8().constData());
  } else if (V.IsNumericType()) {
    Cell.append_child("v").text().set(NumberText(V.ToDouble()).toUtf8().constData());
  } else {
    // Text goes into the cell itself, so the shared string table need not grow. The preserve
    // attribute below keeps leading and trailing spaces.
    Cell.append_attribute("t").set_value("inlineStr");
    pugi::xml_node t = Cell.append_child("is").append_child("t");
    t.append_attribute("xml:space").set_value("preserve");
    t.text().set(V.ToString().toUtf8().constData());
  }
}

// Replaces the marks of a string cell that Resolve knows; false when the cell has none.
bool FillCell(TXLWorkbook& Book, pugi::xml_node Cell, const TResolve& Resolve) {
  // Only stored strings can hold marks. Numbers and the text results of formulas ("str") are
  // passed over.
  const QByteArray t = Cell.attribute("t").value();
  if (t != "s" && t != "inlineStr") return false;
  const QString text = Book.CellString(Cell);
  if (!text.contains(QLatin1Char('{'))) return false;
  // A cell that is nothing but one mark takes the value with its type: "{q.Sum}" becomes a number
  // that formulas can add up. "Total: {q.Sum}" goes through the loop below and becomes text.
  const QRegularExpressionMatch whole = MarkRe().match(text);
  if (whole.hasMatch() && whole.capturedStart() == 0 && whole.capturedLength() == text.size()) {
    Variant v;
    if (!ResolveMark(whole.captured(1), Resolve, v)) return false;
    SetCellValue(Cell, v);
    return true;
  }
  QString out;
  int last = 0;
  bool any = false;
  auto it = MarkRe().globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    Variant v;
    out += text.mid(last, m.capturedStart() - last);
    if (ResolveMark(m.captured(1), Resolve, v)) {
      any = true;
      out += v.IsEmptyOrNull() ? QString() : v.ToString();
    } else {
      // An unknown mark is copied as it stands so that a later pass can fill it: "{@Year}: {q.X}"
      // leaves the parameter pass as "2024: {q.X}".
      out += m.captured(0);
    }
    last = int(m.capturedEnd());
  }
  // With nothing resolved the cell is not rewritten and keeps its original string.
  if (!any) return false;
  out += text.mid(last);
  SetCellValue(Cell, Variant(out));
  return true;
}

Variant FieldValue(const TField* F, bool DisplayTexts) {
  // The display handler is asked before the null check, so a field that is null can still show a
  // text. A value obtained this way is a string, even for a number or a date.
  if (F && DisplayTexts && F->OnGetText) {
    const QString text = F->DisplayText();
    return text.isEmpty() ? Variant::Null() : Variant(text);
  }
  if (!F || F->IsNull()) return Variant::Null();
  const TFieldType t = F->DataType();
  if (IsDateFieldType(t)) return Variant(F->AsDateTime());
  if (IsIntegerFieldType(t)) return Variant(std::int64_t(F->AsFloat()));
  if (IsFloatFieldType(t)) return Variant(F->AsFloat());
  if (t == ftBoolean) return Variant(F->AsBoolean());
  return Variant(F->AsString());
}

int RowNumber(const pugi::xml_node& Row) { return Row.attribute("r").as_int(); }

// Changes the row's number together with the references of its cells: with R = 8, cell "B5"
// becomes "B8". A cell whose reference cannot be split is left as it is, and formulas are left to
// RewriteRow.
void SetRowNumber(pugi::xml_node Row, int R) {
  (Row.attribute("r") ? Row.attribute("r") : Row.append_attribute("r")).set_value(R);
  for (pugi::xml_node c : Row.children("c")) {
    int col = 0, row = 0;
    if (SplitCellRef(QString::fromUtf8(c.attribute("r").value()), col, row))
      c.attribute("r").set_value((ColumnLetters(col) + QString::number(R)).toUtf8().constData());
  }
}

// A range of a defined name: its sheet and rows.
struct TRangeRef {
  QString Sheet;
  int Row1 = 0, Row2 = 0;
  // Sheet rows count from 1, so a Row1 of 0 marks a text that did not parse.
  bool Valid() const { return Row1 > 0; }
};

// Inside quotes a doubled apostrophe stands for one: 'It''s' becomes It's.
QString UnquoteSheet(QString S) {
  if (S.startsWith(QLatin1Char('\'')) && S.endsWith(QLatin1Char('\''))) S = S.mid(1, S.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
  return S;
}

TRangeRef ParseRange(const QString& Text) {
  // "Sheet1!$A$5:$F$9" gives Sheet1 and rows 5 to 9, and "Sheet1!$A$5" gives row 5 twice. Columns
  // are matched but not kept, because whole rows are repeated. Whole-row references, lists of
  // areas and broken references do not match and give an invalid range.
  static const QRegularExpression re(QStringLiteral(R"(^((?:'(?:[^']|'')+')|[^!]+)!\$?[A-Z]{1,3}\$?(\d+)(?::\$?[A-Z]{1,3}\$?(\d+))?$)"));
  const QRegularExpressionMatch m = re.match(Text.trimmed());
  TRangeRef r;
  if (!m.hasMatch()) return r;
  r.Sheet = UnquoteSheet(m.captured(1));
  r.Row1 = m.captured(2).toInt();
  r.Row2 = m.captured(3).isEmpty() ? r.Row1 : m.captured(3).toInt();
  if (r.Row2 < r.Row1) std::swap(r.Row1, r.Row2);
  return r;
}

// A workbook-wide name wins over one local to a sheet; the first local one is the fallback. For an
// unknown name the result is a null node, whose text reads as empty, so ParseRange then returns an
// invalid range.
pugi::xml_node FindDefinedName(TXLWorkbook& Book, const QString& Name) {
  pugi::xml_node found;
  for (pugi::xml_node d : Book.WorkbookXml().child("workbook").child("definedNames").children("definedName"))
    if (QString::fromUtf8(d.attribute("name").value()).compare(Name, Qt::CaseInsensitive) == 0) {
      if (!d.attribute("localSheetId")) return d;
      if (!found) found = d;
    }
  return found;
}

// One filled copy of a range: where its own template rows went and where its detail ranges
// were expanded.
struct TInstance {
  const TInstance* Parent = nullptr;
  // Template row to filled row, for the rows this copy wrote itself. Rows that belong to a detail
  // range are recorded in Children instead.
  std::map<int, int> RowMap;
  // Row1 and Row2 are the detail's template rows; First and Last are the filled rows taken by all
  // its copies under this one master record.
  struct TChild {
    int Row1, Row2, First, Last;
  };
  std::vector<TChild> Children;
};

// The node already has its final row number, but its formulas still refer to template rows. Inst
// names the copy whose mapping will translate them.
struct TOutRow {
  pugi::xml_node Node;
  const TInstance* Inst;
};

// Maps template rows to rows of the filled sheet, for one top-level range.
struct TSheetMap {
  int Row1 = 0, Row2 = 0, First = 0, Last = 0, Delta = 0;
  // Role 1 asks for the start of an area, 2 for its end, and any other value for a single row,
  // which inside the range is taken in the first copy. With rows 5 to 6 filled for three records,
  // an area over 5:6 therefore stretches to 5:10, and row 7 moves to 11.
  int Map(int X, int Role) const {
    if (X < Row1) return X;
    if (X > Row2) return X + Delta;
    if (Role == 1) return First;
    if (Role == 2) return Last;
    return First + (X - Row1);
  }
  // Searches from the row's own copy outwards, so a formula finds the rows of its own record
  // before those of others. Take a master on rows 5 to 7 with a detail on row 6, where the first
  // record has three details and the second has two. The second copy is written to rows 10 to 13,
  // with its details on 11 and 12. From there, row 6 resolves to 11 as a start and to 12 as an
  // end.
  int Resolve(const TInstance* I, int X, int Role) const {
    for (const TInstance* in = I; in; in = in->Parent) {
      auto it = in->RowMap.find(X);
      if (it != in->RowMap.end()) return it->second;
      for (const TInstance::TChild& c : in->Children)
        if (X >= c.Row1 && X <= c.Row2) {
          if (Role == 1) return c.First;
          if (Role == 2) return c.Last;
          return std::min(c.First + (X - c.Row1), c.Last);
        }
    }
    return Map(X, Role);
  }
};

// The filling of one workbook.
class TFiller {
public:
  // The report, workbook, sources and parameters are held by reference, so they must outlive the
  // filler.
  TFiller(TXLReport& Report, TXLWorkbook& Book, std::vector<TXLDataSource>& Sources, const std::vector<std::pair<QString, Variant>>& Params,
          std::function<void(const QString&)> Message, std::function<void(TXLWorkbook&, const QString&)> RunMacro)
      : FReport(Report), FBook(Book), FSources(Sources), FParams(Params), FMessage(std::move(Message)), FRunMacro(std::move(RunMacro)) {}

  void Run() {
    const int sheets = FBook.SheetCount();
    for (int i = 0; i < sheets; ++i) {
      // Must come before any row is copied, since a dependent cell of a shared formula has no text
      // of its own to carry along.
      ExpandSharedFormulas(i);
      FillParams(i);
    }
    // Details are left out here: Generate reaches them through their master. The pointers stay
    // valid because FSources is not resized during the run.
    std::vector<TXLDataSource*> top;
    for (TXLDataSource& s : FSources)
      if (s.Enabled && s.MasterSourceAlias.trimmed().isEmpty()) top.push_back(&s);
    // The sources are opened before the first one is filled, so that the progress total is known
    // from the start. A negative record count adds nothing.
    FTotal = 0;
    for (TXLDataSource* s : top) {
      OpenSource(*s);
      FTotal += s->DataSet ? std::max(s->DataSet->RecordCount(), 0) : 0;
    }
    // The order of the sources matters: filling one range moves the rows below it, and FillTop
    // reads each range's defined name only when its turn comes.
    for (TXLDataSource* s : top) {
      if (!s->MacroBefore.isEmpty()) FRunMacro(FBook, s->MacroBefore);
      if (s->RangeName.trimmed().isEmpty())
        FillSingle(*s);
      else
        FillTop(*s);
      if (!s->MacroAfter.isEmpty()) FRunMacro(FBook, s->MacroAfter);
    }
    FinishCalc();
  }

private:
  void OpenSource(TXLDataSource& S) {
    // A data set that is already open is used as it is and is not run again.
    if (S.DataSet && !S.DataSet->Active()) S.DataSet->Open();
  }

  bool ResolveParam(const QString& Name, Variant& V) const {
    for (const auto& [n, v] : FParams)
      if (n.compare(Name, Qt::CaseInsensitive) == 0) {
        V = v;
        return true;
      }
    return false;
  }

  void FillParams(int Sheet) {
    pugi::xml_node data = FBook.SheetXml(Sheet).child("worksheet").child("sheetData");
    // Field marks are refused here and wait for their source. An unknown parameter is refused as
    // well, so its mark stays visible in the result.
    const TResolve resolve = [this](const QString& Mark, Variant& V) {
      return Mark.startsWith(QLatin1Char('@')) && ResolveParam(Mark.mid(1).trimmed(), V);
    };
    for (pugi::xml_node row : data.children("row"))
      for (pugi::xml_node c : row.children("c")) FillCell(FBook, c, resolve);
  }

  // A source without a range gives the values of its first row to its marks on every sheet.
  void FillSingle(TXLDataSource& S) {
    TDataSet* ds = S.DataSet;
    if (ds) ds->First();
    const TResolve resolve = [&](const QString& Mark, Variant& V) {
      if (Mark.startsWith(QLatin1Char('@'))) return false;
      if (Mark.section(QLatin1Char('.'), 0, 0).trimmed().compare(S.Alias, Qt::CaseInsensitive) != 0) return false;
      // Without a current record the mark is blanked, not left in the sheet. The field name is
      // whatever follows the first dot, so "q.A.B" asks for field "A.B".
      V = ds && ds->Active() && !ds->Eof() ? FieldValue(ds->FindField(Mark.section(QLatin1Char('.'), 1).trimmed()), S.DisplayTexts)
                                           : Variant::Null();
      return true;
    };
    const int sheets = FBook.SheetCount();
    for (int i = 0; i < sheets; ++i)
      for (pugi::xml_node row : FBook.SheetXml(i).child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node c : row.children("c")) FillCell(FBook, c, resolve);
  }

  // Shared formulas become plain ones, so that rows can be copied and moved one by one.
  void ExpandSharedFormulas(int Sheet) {
    pugi::xml_node data = FBook.SheetXml(Sheet).child("worksheet").child("sheetData");
    struct TMaster {
      QString Formula;
      int Col, Row;
    };
    // Keyed by the shared index si. The cell that carries the formula text is the master, and the
    // others of its group hold just the index.
    std::map<int, TMaster> masters;
    for (pugi::xml_node row : data.children("row"))
      for (pugi::xml_node c : row.children("c")) {
        pugi::xml_node f = c.child("f");
        if (!f || QByteArray(f.attribute("t").value()) != "shared") continue;
        int col = 0, r = 0;
        SplitCellRef(QString::fromUtf8(c.attribute("r").value()), col, r);
        const int si = f.attribute("si").as_int();
        const QString text = QString::fromUtf8(f.text().get());
        if (!text.isEmpty()) {
          masters[si] = {text, col, r};
        } else if (auto it = masters.find(si); it != masters.end()) {
          // The text is shifted by the distance from the master: with "A2*B2" in C2, the cell C5
          // is three rows down and gets "A5*B5".
          const int dr = r - it->second.Row, dc = col - it->second.Col;
          TXLRefMap map;
          map.OnSheet = [](const QString&) { return true; };
          map.Row = [dr](int R, int) { return R + dr; };
          map.Col = [dc](int C) { return C + dc; };
          f.text().set(RewriteFormulaRefs(it->second.Formula, map).toUtf8().constData());
        }
        // Master and dependents alike lose the sharing attributes, so each formula stands on its
        // own from here on.
        f.remove_attribute("t");
        f.remove_attribute("si");
        f.remove_attribute("ref");
      }
  }

  // Returns the first source with this alias, or null. Generate uses it so that a detail row can
  // also show fields of its master's current record.
  TXLDataSource* SourceByAlias(const QString& Alias) {
    for (TXLDataSource& s : FSources)
      if (s.Alias.compare(Alias, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
  }

  void FillTop(TXLDataSource& S) {
    // A name that is missing, unreadable or points to an unknown sheet is reported, and this
    // source is skipped while the rest of the report goes on.
    const pugi::xml_node name = FindDefinedName(FBook, S.RangeName);
    const TRangeRef range = name ? ParseRange(QString::fromUtf8(name.text().get())) : TRangeRef();
    const int sheet = range.Valid() ? FBook.SheetIndex(range.Sheet) : -1;
    if (sheet < 0) {
      FMessage(QStringLiteral("Область \"") + S.RangeName + QStringLiteral("\" не найдена в шаблоне"));
      return;
    }
    pugi::xml_document& doc = FBook.SheetXml(sheet);
    pugi::xml_node ws = doc.child("worksheet");
    pugi::xml_node data = ws.child("sheetData");
    // Rows as they stand; missing template rows inside the range are made empty.
    std::map<int, pugi::xml_node> rows;
    int seq = 0;
    for (pugi::xml_node r : data.children("row")) {
      // The row number is optional in the file: a row without one follows its predecessor, so
      // after row 3 it becomes row 4.
      seq = r.attribute("r") ? RowNumber(r) : seq + 1;
      if (!r.attribute("r")) SetRowNumber(r, seq);
      rows[seq] = r;
    }
    pugi::xml_document scratch;
    // Added rows live in a separate document so that the sheet itself stays unchanged. It has to
    // exist until Generate has finished copying from the map.
    pugi::xml_node spare = scratch.append_child("rows");
    for (int r = range.Row1; r <= range.Row2; ++r)
      if (!rows.count(r)) {
        pugi::xml_node n = spare.append_child("row");
        n.append_attribute("r").set_value(r);
        rows[r] = n;
      }

    pugi::xml_document outDoc;
    pugi::xml_node out = outDoc.append_child("rows");
    std::vector<TOutRow> outRows;
    // Output rows and child copies keep pointers to these elements. A deque does not move its
    // elements when one is appended, whereas a growing vector would.
    std::deque<TInstance> instances;
    int next = range.Row1;
    Generate(S, range.Row1, range.Row2, nullptr, rows, out, outRows, instances, next, false, true);

    TSheetMap map;
    map.Row1 = range.Row1;
    map.Row2 = range.Row2;
    map.First = range.Row1;
    map.Last = next - 1;
    // The number of rows gained: template rows 5 to 6 filled for three records end with next at
    // 11, so Delta is 6 - 2 = 4.
    map.Delta = (next - range.Row1) - (range.Row2 - range.Row1 + 1);

    // The new sheet data: rows above, the filled rows, rows below moved down.
    const QString sheetName = FBook.SheetName(sheet);
    // In a formula of this sheet a reference without a prefix means the sheet itself.
    auto thisSheet = [&](const QString& Prefix) {
      return Prefix.isEmpty() || UnquoteSheet(Prefix).compare(sheetName, Qt::CaseInsensitive) == 0;
    };
    // Placed right beside the old node, because the order of elements in a worksheet is fixed. The
    // old data is removed once its rows have been copied.
    pugi::xml_node newData = ws.insert_child_after("sheetData", data);
    // Rows above the range keep their numbers, but their formulas may refer to rows further down
    // and need rewriting too.
    for (auto& [r, node] : rows) {
      if (r >= range.Row1) break;
      pugi::xml_node n = newData.append_copy(node);
      RewriteRow(n, thisSheet, [&](int X, int Role) { return map.Map(X, Role); });
    }
    // Possible only now that Generate has finished: a heading row may refer to the end of a detail
    // range that was written after it.
    for (const TOutRow& o : outRows) {
      pugi::xml_node n = newData.append_copy(o.Node);
      RewriteRow(n, thisSheet, [&](int X, int Role) { return map.Resolve(o.Inst, X, Role); });
    }
    for (auto& [r, node] : rows) {
      if (r <= range.Row2) continue;
      pugi::xml_node n = newData.append_copy(node);
      SetRowNumber(n, r + map.Delta);
      RewriteRow(n, thisSheet, [&](int X, int Role) { return map.Map(X, Role); });
    }
    ws.remove_child(data);
    // The recorded extent of the sheet no longer fits; the element is optional.
    ws.remove_child("dimension");

    // Merged cells: those of a range follow each of its copies.
    if (pugi::xml_node merges = ws.child("mergeCells")) {
      QStringList refs;
      for (pugi::xml_node m : merges.children("mergeCell")) refs << QString::fromUtf8(m.attribute("ref").value());
      while (merges.first_child()) merges.remove_child(merges.first_child());
      auto add = [&](int C1, int R1, int C2, int R2) {
        merges.append_child("mergeCell").append_attribute("ref").set_value(
            (ColumnLetters(C1) + QString::number(R1) + QLatin1Char(':') + ColumnLetters(C2) + QString::number(R2)).toUtf8().constData());
      };
      for (const QString& ref : refs) {
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        if (!SplitCellRef(ref.section(QLatin1Char(':'), 0, 0), c1, r1) || !SplitCellRef(ref.section(QLatin1Char(':'), 1, 1), c2, r2))
          continue;
        if (r2 < range.Row1 || r1 > range.Row2) {
          add(c1, map.Map(r1, 0), c2, map.Map(r2, 0));
        } else if (r1 >= range.Row1 && r2 <= range.Row2) {
          // One merge is added for each copy that owns its first row: A5:A6 over three records
          // gives A5:A6, A7:A8 and A9:A10. The end is resolved with role 2, so a merge that ends
          // in a detail range reaches down to the last detail row.
          for (const TInstance& in : instances)
            if (auto it = in.RowMap.find(r1); it != in.RowMap.end()) add(c1, it->second, c2, map.Resolve(&in, r2, 2));
        } else {
          // A merge that crosses the edge of the range stays single and is stretched over the
          // copies.
          add(c1, map.Map(r1, 1), c2, map.Map(r2, 2));
        }
      }
      merges.remove_attribute("count");
      int count = 0;
      for (pugi::xml_node m : merges.children("mergeCell")) {
        (void)m;
        ++count;
      }
      merges.append_attribute("count").set_value(count);
    }

    // Conditional formats, validations and links cover what they covered; page breaks move.
    auto shiftRefs = [&](pugi::xml_attribute A) {
      if (!A) return;
      QStringList refs = QString::fromUtf8(A.value()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      TXLRefMap m{thisSheet, [&](int X, int Role) { return map.Map(X, Role); }, nullptr};
      // The attribute is a space-separated list of areas without sheet prefixes, which thisSheet
      // accepts as its own; each is rewritten like a reference in a formula.
      for (QString& r : refs) r = RewriteFormulaRefs(r, m);
      A.set_value(refs.join(QLatin1Char(' ')).toUtf8().constData());
    };
    for (pugi::xml_node cf : ws.children("conditionalFormatting")) shiftRefs(cf.attribute("sqref"));
    for (pugi::xml_node dv : ws.child("dataValidations").children("dataValidation")) shiftRefs(dv.attribute("sqref"));
    for (pugi::xml_node h : ws.child("hyperlinks").children("hyperlink")) shiftRefs(h.attribute("ref"));
    for (pugi::xml_node b : ws.child("rowBreaks").children("brk"))
      if (b.attribute("id").as_int() > range.Row2) b.attribute("id").set_value(b.attribute("id").as_int() + map.Delta);

    // Formulas of the other sheets and the defined names that point into this sheet.
    auto prefixed = [&](const QString& Prefix) {
      return !Prefix.isEmpty() && UnquoteSheet(Prefix).compare(sheetName, Qt::CaseInsensitive) == 0;
    };
    const int sheets = FBook.SheetCount();
    for (int i = 0; i < sheets; ++i) {
      if (i == sheet) continue;
      for (pugi::xml_node r : FBook.SheetXml(i).child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node c : r.children("c"))
          if (pugi::xml_node f = c.child("f")) {
            TXLRefMap m{prefixed, [&](int X, int Role) { return map.Map(X, Role); }, nullptr};
            f.text().set(RewriteFormulaRefs(QString::fromUtf8(f.text().get()), m).toUtf8().constData());
          }
    }
    // Sources still to be filled depend on this: their ranges on this sheet are looked up by name
    // and must already point to the moved rows. The name of the filled range now spans its copies,
    // so Generate has to read the names before this step.
    for (pugi::xml_node d : FBook.WorkbookXml().child("workbook").child("definedNames").children("definedName")) {
      TXLRefMap m{prefixed, [&](int X, int Role) { return map.Map(X, Role); }, nullptr};
      d.text().set(RewriteFormulaRefs(QString::fromUtf8(d.text().get()), m).toUtf8().constData());
    }
  }

  // Writes copies of rows Row1..Row2 for each row of S (one blank copy when S has none).
  void Generate(TXLDataSource& S, int Row1, int Row2, const TInstance* Parent, std::map<int, pugi::xml_node>& Rows,
                pugi::xml_node Out, std::vector<TOutRow>& OutRows, std::deque<TInstance>& Instances, int& Next, bool Blank,
                bool Top) {
    // Details of S whose ranges lie inside S's.
    struct TDetail {
      TXLDataSource* Source;
      int Row1, Row2;
    };
    std::vector<TDetail> details;
    const QString sheetOf = ParseRange(QString::fromUtf8(FindDefinedName(FBook, S.RangeName).text().get())).Sheet;
    for (TXLDataSource& d : FSources) {
      // The last test keeps an ordinary source from being taken for a detail when the alias of S
      // is itself empty.
      if (!d.Enabled || d.MasterSourceAlias.compare(S.Alias, Qt::CaseInsensitive) != 0 || d.MasterSourceAlias.isEmpty()) continue;
      const pugi::xml_node n = FindDefinedName(FBook, d.RangeName);
      const TRangeRef r = n ? ParseRange(QString::fromUtf8(n.text().get())) : TRangeRef();
      // A detail must lie on the same sheet and be strictly smaller than its master's range. Each
      // level thus works on fewer rows, which also ends the recursion when aliases refer to each
      // other in a circle. A refused range is reported and its rows are copied as plain rows of
      // the master.
      if (!r.Valid() || r.Sheet.compare(sheetOf, Qt::CaseInsensitive) != 0 || r.Row1 < Row1 || r.Row2 > Row2 ||
          (r.Row1 == Row1 && r.Row2 == Row2)) {
        FMessage(QStringLiteral("Область \"") + d.RangeName + QStringLiteral("\" не найдена в шаблоне"));
        continue;
      }
      details.push_back({&d, r.Row1, r.Row2});
    }
    TDataSet* ds = Blank ? nullptr : S.DataSet;
    if (ds) {
      OpenSource(S);
      ds->First();
    }
    // Without records one copy is still written with its field marks blanked, so the layout and
    // the formulas around the range keep their rows.
    const bool empty = !ds || ds->Eof();
    const TResolve resolve = [&](const QString& Mark, Variant& V) {
      if (Mark.startsWith(QLatin1Char('@'))) return ResolveParam(Mark.mid(1).trimmed(), V);
      const QString alias = Mark.section(QLatin1Char('.'), 0, 0).trimmed();
      const QString field = Mark.section(QLatin1Char('.'), 1).trimmed();
      TXLDataSource* src = SourceByAlias(alias);
      if (!src) return false;
      // In a blank copy the data set of S may still stand on a record of an earlier master, so its
      // value must not be read.
      if (src == &S && empty) {
        V = Variant::Null();
        return true;
      }
      if (!src->DataSet || !src->DataSet->Active() || src->DataSet->Eof()) {
        V = Variant::Null();
        return true;
      }
      V = FieldValue(src->DataSet->FindField(field), src->DisplayTexts);
      return true;
    };
    while (true) {
      // The reference stays valid while the nested calls below append further copies, thanks to
      // the deque.
      Instances.emplace_back();
      TInstance& inst = Instances.back();
      inst.Parent = Parent;
      // The loop has no step of its own: a plain row advances t by one, a detail jumps past its
      // whole range.
      for (int t = Row1; t <= Row2;) {
        const TDetail* det = nullptr;
        for (const TDetail& d : details)
          if (d.Row1 == t) det = &d;
        if (det) {
          // Comes before the nested call, which starts the detail at its first record. Under a
          // blank master the detail is not queried, and its own copy is blank too.
          if (!empty) PositionDetail(*det->Source, S);
          const int first = Next;
          Generate(*det->Source, det->Row1, det->Row2, &inst, Rows, Out, OutRows, Instances, Next, empty, false);
          // Next has moved on during the nested call, so first to Next - 1 covers what the detail
          // and its own details wrote.
          inst.Children.push_back({det->Row1, det->Row2, first, Next - 1});
          t = det->Row2 + 1;
          continue;
        }
        // A copy is filled, never the template row, whose marks are needed again for the next
        // record.
        pugi::xml_node n = Out.append_copy(Rows[t]);
        SetRowNumber(n, Next);
        for (pugi::xml_node c : n.children("c")) FillCell(FBook, c, resolve);
        inst.RowMap[t] = Next;
        OutRows.push_back({n, &inst});
        ++Next;
        ++t;
      }
      if (empty) break;
      // Details are not counted, as the total was taken from the top sources alone.
      if (Top) Progress();
      ds->Next();
      if (ds->Eof()) break;
    }
  }

  void PositionDetail(TXLDataSource& Detail, TXLDataSource& Master) {
    if (!Detail.DataSet || !Master.DataSet) return;
    // A handler replaces the default entirely and is then responsible for bringing the detail to
    // the records of the current master row.
    if (Detail.OnMasterRow) {
      Detail.OnMasterRow(Detail, *Master.DataSet);
      return;
    }
    auto* q = dynamic_cast<TAmbQuery*>(Detail.DataSet);
    // Any other data set stays as it is, and Generate goes through its records from the first one
    // again for each master row.
    if (!q || q->ParamCount() == 0) return;
    q->Close();
    for (int i = 0; i < q->ParamCount(); ++i) {
      TQueryParameter& p = q->ParamAt(i);
      // Parameters are matched to master fields by name: a parameter ORDER_ID takes the ORDER_ID
      // of the current master record. Without such a field, or with a null one, the parameter is
      // Null.
      const TField* f = Master.DataSet->FindField(p.Name);
      p.Value = f && !f->IsNull() ? f->AsVariant() : Variant::Null();
    }
    q->Open();
  }

  void RewriteRow(pugi::xml_node Row, const std::function<bool(const QString&)>& OnSheet, const std::function<int(int, int)>& Map) {
    for (pugi::xml_node c : Row.children("c"))
      if (pugi::xml_node f = c.child("f")) {
        // No column mapping is given, because filling moves rows only.
        TXLRefMap m{OnSheet, Map, nullptr};
        f.text().set(RewriteFormulaRefs(QString::fromUtf8(f.text().get()), m).toUtf8().constData());
      }
  }

  void Progress() {
    ++FDone;
    // The total is tested first, so there is no division by zero. The division is by integers: 3
    // of 8 records reports 37. The cap holds when more rows arrive than RecordCount promised.
    if (FReport.OnProgress && FTotal > 0) FReport.OnProgress(std::min(100, FDone * 100 / FTotal));
  }

  // Cached results are dropped and the workbook recalculates on opening.
  void FinishCalc() {
    const int sheets = FBook.SheetCount();
    for (int i = 0; i < sheets; ++i)
      for (pugi::xml_node r : FBook.SheetXml(i).child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node c : r.children("c"))
          if (c.child("f")) {
            c.remove_child("v");
            // The type described the result that was just removed, so it goes as well; "str" is
            // kept.
            if (QByteArray(c.attribute("t").value()) != "str") c.remove_attribute("t");
          }
    pugi::xml_node wb = FBook.WorkbookXml().child("workbook");
    pugi::xml_node calc = wb.child("calcPr");
    // The schema wants it right after the defined names (or the sheets).
    if (!calc) calc = wb.insert_child_after("calcPr", wb.child("definedNames") ? wb.child("definedNames") : wb.child("sheets"));
    (calc.attribute("fullCalcOnLoad") ? calc.attribute("fullCalcOnLoad") : calc.append_attribute("fullCalcOnLoad")).set_value("1");
    // A stale calculation chain makes the program repair the file.
    if (FBook.HasPart(QByteArrayLiteral("xl/calcChain.xml"))) {
      FBook.RemovePart(QByteArrayLiteral("xl/calcChain.xml"));
      // Removing the part is not enough: its relationship and its content type entry would still
      // point to it.
      pugi::xml_node rels = FBook.Xml(QByteArrayLiteral("xl/_rels/workbook.xml.rels")).child("Relationships");
      for (pugi::xml_node r = rels.first_child(); r;) {
        // The next node is fetched first, because a removed node can no longer be asked for its
        // sibling.
        pugi::xml_node nextNode = r.next_sibling();
        if (QByteArray(r.attribute("Target").value()).endsWith("calcChain.xml")) rels.remove_child(r);
        r = nextNode;
      }
      pugi::xml_node types = FBook.Xml(QByteArrayLiteral("[Content_Types].xml")).child("Types");
      for (pugi::xml_node o = types.first_child(); o;) {
        pugi::xml_node nextNode = o.next_sibling();
        if (QByteArray(o.attribute("PartName").value()).endsWith("calcChain.xml")) types.remove_child(o);
        o = nextNode;
      }
    }
  }

  // Used just to report progress; the sources and parameters come in through references of their
  // own.
  TXLReport& FReport;
  TXLWorkbook& FBook;
  std::vector<TXLDataSource>& FSources;
  const std::vector<std::pair<QString, Variant>>& FParams;
  std::function<void(const QString&)> FMessage;
  std::function<void(TXLWorkbook&, const QString&)> FRunMacro;
  int FTotal = 0;
  int FDone = 0;
};

}  // namespace

// Registering a name again replaces the earlier action.
void RegisterXLMacro(const QString& Name, TXLMacro Action) { Macros()[Name.toLower()] = std::move(Action); }
void UnregisterXLMacro(const QString& Name) { Macros().erase(Name.toLower()); }

void RegisterXLFunction(const QString& Name, const QString& Category, const QString& Description, TXLFunction Function) {
  for (TFunctionEntry& e : Functions())
    if (e.Info.Name.compare(Name, Qt::CaseInsensitive) == 0) {
      // Replaced in place, so the function keeps its position in the list that XLFunctions
      // returns.
      e = {{Name, Category, Description}, std::move(Function)};
      return;
    }
  Functions().push_back({{Name, Category, Description}, std::move(Function)});
}

void UnregisterXLFunction(const QString& Name) {
  auto& f = Functions();
  f.erase(std::remove_if(f.begin(), f.end(), [&](const TFunctionEntry& e) { return e.Info.Name.compare(Name, Qt::CaseInsensitive) == 0; }),
          f.end());
}

// The caller receives copies, which later registrations do not change.
std::vector<TXLFunctionInfo> XLFunctions() {
  std::vector<TXLFunctionInfo> r;
  for (const TFunctionEntry& e : Functions()) r.push_back(e.Info);
  return r;
}

// Returns false for an unknown name and leaves Result untouched, which keeps the mark in the cell.
// The entry is called in place, so a function must not register or unregister functions while it
// runs.
bool CallXLFunction(const QString& Name, const Variant& Argument, Variant& Result) {
  for (const TFunctionEntry& e : Functions())
    if (e.Info.Name.compare(Name, Qt::CaseInsensitive) == 0) {
      Result = e.Function(Argument);
      return true;
    }
  return false;
}

TXLReport::TXLReport(QObject* Owner) : QObject(Owner) {}
TXLReport::~TXLReport() = default;

// Only the pointer is stored: the data set stays with the caller and must live until the report
// has been built.
void TXLReport::AddSource(TDataSet* DataSet, const QString& Alias, const QString& RangeName) {
  TXLDataSource source;
  source.DataSet = DataSet;
  source.Alias = Alias;
  source.RangeName = RangeName;
  DataSources.push_back(source);
}

// A second call with the same name, in whatever case, replaces the value, so ResolveParam has one
// entry to find.
void TXLReport::SetParam(const QString& Name, const Variant& Value) {
  for (auto& p : FParams)
    if (p.first.compare(Name, Qt::CaseInsensitive) == 0) {
      p.second = Value;
      return;
    }
  FParams.emplace_back(Name, Value);
}

// Texts collect until the next BuildToFile clears them; the handler, when set, also receives each
// one at once.
void TXLReport::Message(const QString& Text) {
  FMessages << Text;
  if (OnMessage) OnMessage(Text);
}

void TXLReport::RunMacro(TXLWorkbook& Book, const QString& Name) {
  const QString key = Name.trimmed().toLower();
  if (key.isEmpty()) return;
  auto it = Macros().find(key);
  // A missing action is reported and passed over, so the report is still built without it.
  if (it == Macros().end()) {
    Message(QStringLiteral("Действие \"") + Name.trimmed() + QStringLiteral("\" не найдено и пропущено"));
    return;
  }
  it->second(Book);
}

// Returns false when the report is not split by sheets, and the caller then fills the workbook in
// the ordinary way. That works because each false return comes before the first change to the
// workbook.
bool TXLReport::FillSheets(TXLWorkbook& Book) {
  if (MultiSheetAlias.trimmed().isEmpty() || MultiSheetField.trimmed().isEmpty()) return false;
  TXLDataSource* src = nullptr;
  for (TXLDataSource& s : DataSources)
    if (s.Enabled && s.Alias.compare(MultiSheetAlias.trimmed(), Qt::CaseInsensitive) == 0) src = &s;
  if (!src || !src->DataSet) return false;
  const TRangeRef range = ParseRange(QString::fromUtf8(FindDefinedName(Book, src->RangeName).text().get()));
  const int sheet = range.Valid() ? Book.SheetIndex(range.Sheet) : -1;
  if (sheet < 0) return false;
  TDataSet* ds = src->DataSet;
  if (!ds->Active()) ds->Open();
  // Values are trimmed and null counts as empty, so null and blank records share one sheet.
  const auto valueOf = [this](TDataSet& D) {
    const TField* f = D.FindField(MultiSheetField.trimmed());
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
  };
  QStringList values;
  // Sheets follow the order in which the values first appear in the data.
  for (ds->First(); !ds->Eof(); ds->Next())
    if (!values.contains(valueOf(*ds))) values << valueOf(*ds);
  if (values.isEmpty()) return false;

  // Sheet names are unique, at most 31 characters, without []:*?/\ .
  QStringList names;
  for (const QString& v : values) {
    QString n = v;
    n.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral("_"));
    n = n.left(31);
    if (n.isEmpty()) n = QStringLiteral("_");
    const QString base = n;
    // "A/B" and "A?B" both become "A_B", so the second is named "A_B_2". Cutting to 28 characters
    // leaves room for the underscore and two digits within 31. The name of the template sheet
    // itself is not a clash, as that sheet is about to be renamed.
    for (int k = 2; names.contains(n, Qt::CaseInsensitive) || (Book.SheetIndex(n) >= 0 && Book.SheetIndex(n) != sheet); ++k)
      n = base.left(28) + QLatin1Char('_') + QString::number(k);
    names << n;
  }
  // Renamed before the names are collected, since the loop below looks for those that point to
  // names[0].
  Book.RenameSheet(sheet, names[0]);
  // The names that point into the sheet are moved onto each copy in turn.
  std::vector<std::pair<pugi::xml_node, QString>> moved;
  for (pugi::xml_node d : Book.WorkbookXml().child("workbook").child("definedNames").children("definedName")) {
    const QString text = QString::fromUtf8(d.text().get());
    if (!d.attribute("localSheetId") && ParseRange(text).Valid() && ParseRange(text).Sheet.compare(names[0], Qt::CaseInsensitive) == 0)
      moved.emplace_back(d, text.mid(text.indexOf(QLatin1Char('!'))));
  }
  std::vector<int> sheets{sheet};
  // The copies are made before anything is filled, so each one starts as the untouched template.
  for (qsizetype k = 1; k < values.size(); ++k) sheets.push_back(Book.CopySheet(sheet, names[k]));

  const bool wasFiltered = ds->Filtered();
  const TFilterRecordEvent wasHandler = ds->OnFilterRecord();
  struct TRestore {
    TDataSet* D;
    bool F;
    TFilterRecordEvent H;
    // Runs on an exception too, so the caller's data set gets back its handler and filter state.
    // Filtering is switched off first, so the handler is not exchanged under an active filter.
    ~TRestore() {
      D->SetFiltered(false);
      D->SetOnFilterRecord(H);
      D->SetFiltered(F);
    }
  } restore{ds, wasFiltered, wasHandler};
  ds->SetFiltered(false);
  for (qsizetype k = 0; k < values.size(); ++k) {
    // The previous round stretched and moved these names. Writing back the saved template rows
    // with the next sheet's name makes FillTop find the range on that sheet.
    for (auto& [node, rest] : moved) node.text().set((TXLWorkbook::QuotedSheetName(names[k]) + rest).toUtf8().constData());
    const QString value = values[k];
    // The value is captured by copy, valueOf by reference. The guard above is destroyed before
    // valueOf, so the handler does not outlive what it refers to.
    ds->SetOnFilterRecord([&valueOf, value](TDataSet& D, bool& Accept) { Accept = valueOf(D) == value; });
    ds->SetFiltered(true);
    // Each sheet has a new filler, so its progress count starts again from zero.
    TFiller filler(*this, Book, DataSources, FParams, [this](const QString& T) { Message(T); },
                   [this](TXLWorkbook& B, const QString& N) { RunMacro(B, N); });
    filler.Run();
    ds->SetFiltered(false);
  }
  return true;
}

void TXLReport::BuildToFile(const QString& FileName) {
  FMessages.clear();
  QFile f(XLSTemplate);
  if (!f.open(QIODevice::ReadOnly)) throw EAmbError(QStringLiteral("Файл шаблона ") + XLSTemplate + QStringLiteral(" не найден"));
  QByteArray data = f.readAll();
  f.close();
  // An old binary workbook is turned into the newer format first.
  if (TOleContainer::ClassNameOf(data) == QLatin1String("Excel.Sheet.8")) {
    // The directory vanishes with its files at the end of this block, so the converted workbook is
    // read into memory here.
    QTemporaryDir tmp;
    const QString xls = tmp.filePath(QStringLiteral("template.xls"));
    const QString xlsx = tmp.filePath(QStringLiteral("template.xlsx"));
    // The conversion works on a copy and leaves the template file alone.
    QFile::copy(XLSTemplate, xls);
    XLConvertWorkbook(xls, xlsx);
    QFile c(xlsx);
    if (!c.open(QIODevice::ReadOnly)) throw EAmbError(QStringLiteral("Невозможно открыть файл ") + xlsx);
    data = c.readAll();
  }
  TXLWorkbook book;
  book.Load(data);
  // Runs before the ranges are looked up, so the action may still change the layout or the names.
  RunMacro(book, MacroBefore);
  if (!FillSheets(book)) {
    TFiller filler(*this, book, DataSources, FParams, [this](const QString& T) { Message(T); },
                   [this](TXLWorkbook& B, const QString& N) { RunMacro(B, N); });
    filler.Run();
  }
  // Looked up after filling, when a sheet split by values already has its new name. An unknown
  // name is ignored.
  if (!ActiveSheet.trimmed().isEmpty()) {
    const int i = book.SheetIndex(ActiveSheet.trimmed());
    if (i >= 0) book.SetActiveSheet(i);
  }
  RunMacro(book, MacroAfter);
  if (OnProgress) OnProgress(100);
  // The target is not written before this point, so an error while filling leaves an existing file
  // as it was.
  book.SaveToFile(FileName);
}

QString TXLReport::BuildAndShow() {
  TOfficeSession& session = TOfficeSession::Start();
  QString name = QFileInfo(XLSTemplate).completeBaseName();
  if (name.isEmpty()) name = QStringLiteral("Report");
  QString file = QDir(session.WorkDir()).filePath(name + QStringLiteral(".xlsx"));
  // Earlier results in the work directory are kept: after "Act.xlsx" come "Act_1.xlsx" and
  // "Act_2.xlsx".
  for (int n = 1; QFile::exists(file); ++n) file = QDir(session.WorkDir()).filePath(name + QStringLiteral("_%1.xlsx").arg(n));
  // An exception here leaves the function at once, so an unfinished document is neither added to
  // the session nor opened.
  BuildToFile(file);
  session.AddDocument(file);
  OpenWrittenDocument(file);
  return file;
}

// Tests may put a recorder in the office layer's place.
std::function<void(const QString& Source, const QString& Target)> XLConvertWorkbookHook;

// A hook that is set does the whole conversion and must leave a file at Target, because
// BuildToFile opens it right afterwards.
void XLConvertWorkbook(const QString& Source, const QString& Target) {
  if (XLConvertWorkbookHook)
    XLConvertWorkbookHook(Source, Target);
  else
    ConvertOfficeDocument(Source, Target);
}
