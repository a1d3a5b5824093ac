/*
 * Edits an xlsx package in memory: it unzips to a list of named parts, and a part is parsed into a
 * pugixml document the first time Xml is asked for it. The sheet, style and string methods go
 * through Xml, so they work on the same cached trees and see each other's edits at once. Save
 * turns those trees back into bytes and zips the list. Sheets are addressed by zero-based position
 * in the workbook's sheet list, which SheetPath resolves to a part. Free functions below handle
 * cell addresses and rewrite references in formulas.
 */
#include "XLWorkbook.h"

#include "AmbError.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <cmath>

namespace {

// pugixml hands its output over in pieces, so write appends to Data and must not replace it.
struct TByteWriter : pugi::xml_writer {
  QByteArray Data;
  void write(const void* data, size_t size) override { Data.append(static_cast<const char*>(data), qsizetype(size)); }
};

QString Text(const pugi::xml_node& N) { return QString::fromUtf8(N.text().get()); }

// Relationship targets are relative to the folder of the part that holds them.
QByteArray ResolveTarget(const QByteArray& Base, const QByteArray& Target) {
  // A leading slash means the path counts from the package root. Otherwise the last segment of
  // Base, the file itself, is dropped first: "worksheets/sheet1.xml" in "xl/workbook.xml" gives
  // "xl/worksheets/sheet1.xml", and "../docProps/app.xml" gives "docProps/app.xml". Extra ".."
  // steps stop at the root.
  if (Target.startsWith('/')) return Target.mid(1);
  QList<QByteArray> parts = Base.split('/');
  parts.removeLast();
  for (const QByteArray& p : Target.split('/')) {
    if (p == "..") {
      if (!parts.isEmpty()) parts.removeLast();
    } else if (p != ".") {
      parts << p;
    }
  }
  return parts.join('/');
}

}  // namespace

TXLWorkbook::TXLWorkbook() = default;
TXLWorkbook::~TXLWorkbook() = default;

void TXLWorkbook::Load(const QByteArray& Data) {
  FParts = UnzipPackage(Data);
  // The parsed documents and shared strings belong to the package held before; left in place, Xml
  // would answer with its trees.
  FDocs.clear();
  FShared.clear();
  FSharedRead = false;
  // Any zip archive gets as far as this line. A text document is one too, so the workbook part
  // decides.
  if (!HasPart(QByteArrayLiteral("xl/workbook.xml"))) throw EAmbError(QStringLiteral("Файл не является книгой xlsx"));
}

void TXLWorkbook::LoadFromFile(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) throw EAmbError(QStringLiteral("Невозможно открыть файл ") + FileName);
  Load(f.readAll());
}

// Parts that were not asked for through Xml have no entry in FDocs and go into the archive with
// the bytes they were loaded with. The order of the parts is kept as well.
QByteArray TXLWorkbook::Save() {
  for (auto& [path, doc] : FDocs) {
    TByteWriter w;
    // Raw format adds no indents or line breaks, so saving brings no new whitespace into the
    // texts.
    doc->save(w, "", pugi::format_raw, pugi::encoding_utf8);
    for (auto& part : FParts)
      if (part.first == path) part.second = w.Data;
  }
  return ZipPackage(FParts);
}

void TXLWorkbook::SaveToFile(const QString& FileName) {
  // Packing comes before the file is opened: if it raises, the truncating open has not happened
  // yet and an existing file keeps its content.
  const QByteArray data = Save();
  QFile f(FileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
    throw EAmbError(QStringLiteral("Невозможно записать файл ") + FileName);
}

// Paths are compared exactly, including case, and are written without a leading slash.
bool TXLWorkbook::HasPart(const QByteArray& Path) const {
  for (const auto& p : FParts)
    if (p.first == Path) return true;
  return false;
}

// The reference points into a document owned through a unique_ptr, so parsing or adding further
// parts does not move it. It ends with RemovePart for this path or with the next Load.
pugi::xml_document& TXLWorkbook::Xml(const QByteArray& Path) {
  auto it = FDocs.find(Path);
  if (it != FDocs.end()) return *it->second;
  for (const auto& p : FParts)
    if (p.first == Path) {
      auto doc = std::make_unique<pugi::xml_document>();
      // The whitespace flag keeps a blank that is the only content of its element. Without it a
      // string such as one single space would be lost on parsing and then on saving.
      const pugi::xml_parse_result r =
          doc->load_buffer(p.second.constData(), size_t(p.second.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
      // Raised before the document enters FDocs, so a part that failed to parse is not cached half
      // read.
      if (!r) throw EAmbError(QStringLiteral("Повреждена часть книги ") + QString::fromUtf8(Path));
      return *FDocs.emplace(Path, std::move(doc)).first->second;
    }
  throw EAmbError(QStringLiteral("В книге нет части ") + QString::fromUtf8(Path));
}

// Both stores are cleared: a tree left in FDocs would still be answered by Xml although the part
// is gone. Relationships and content types that name the part are up to the caller.
void TXLWorkbook::RemovePart(const QByteArray& Path) {
  FDocs.erase(Path);
  std::erase_if(FParts, [&](const auto& p) { return p.first == Path; });
}

int TXLWorkbook::SheetCount() {
  int n = 0;
  for (pugi::xml_node s : WorkbookXml().child("workbook").child("sheets").children("sheet")) {
    (void)s;
    ++n;
  }
  return n;
}

// An index outside the list gives an empty string, not an error.
QString TXLWorkbook::SheetName(int Index) {
  int i = 0;
  for (pugi::xml_node s : WorkbookXml().child("workbook").child("sheets").children("sheet"))
    if (i++ == Index) return QString::fromUtf8(s.attribute("name").value());
  return {};
}

int TXLWorkbook::SheetIndex(const QString& Name) {
  const int n = SheetCount();
  for (int i = 0; i < n; ++i)
    if (SheetName(i).compare(Name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Goes from position to relationship id to target, because the file name of a sheet says nothing
// about its position: the first sheet may well be stored in sheet3.xml. The message counts sheets
// from 1, hence Index + 1.
QByteArray TXLWorkbook::SheetPath(int Index) {
  int i = 0;
  QByteArray rid;
  for (pugi::xml_node s : WorkbookXml().child("workbook").child("sheets").children("sheet"))
    if (i++ == Index) rid = s.attribute("r:id").value();
  if (rid.isEmpty()) throw EAmbError(QStringLiteral("В книге нет листа %1").arg(Index + 1));
  for (pugi::xml_node r : Xml(QByteArrayLiteral("xl/_rels/workbook.xml.rels")).child("Relationships").children("Relationship"))
    if (rid == r.attribute("Id").value()) return ResolveTarget(QByteArrayLiteral("xl/workbook.xml"), r.attribute("Target").value());
  throw EAmbError(QStringLiteral("В книге нет листа %1").arg(Index + 1));
}

// A missing state attribute means visible. Other values, "hidden" and "veryHidden" among them,
// count as not visible, and so does an index outside the list.
bool TXLWorkbook::SheetVisible(int Index) {
  int i = 0;
  for (pugi::xml_node s : WorkbookXml().child("workbook").child("sheets").children("sheet"))
    if (i++ == Index) {
      const QByteArray st = s.attribute("state").value();
      return st.isEmpty() || st == "visible";
    }
  return false;
}

void TXLWorkbook::SetSheetVisible(int Index, bool Visible) {
  int i = 0;
  for (pugi::xml_node s : WorkbookXml().child("workbook").child("sheets").children("sheet"))
    if (i++ == Index) {
      // Visible is the default state, so showing a sheet just removes the attribute.
      if (Visible)
        s.remove_attribute("state");
      else
        (s.attribute("state") ? s.attribute("state") : s.append_attribute("state")).set_value("hidden");
    }
  // The active tab must be a visible one.
  pugi::xml_node view = WorkbookXml().child("workbook").child("bookViews").child("workbookView");
  // A missing activeTab reads as 0, the first sheet. When the active sheet was the one hidden, the
  // first visible sheet takes its place; with no visible sheet left nothing changes.
  if (view && !SheetVisible(view.attribute("activeTab").as_int()))
    for (int k = 0; k < SheetCount(); ++k)
      if (SheetVisible(k)) {
        SetActiveSheet(k);
        break;
      }
}

void TXLWorkbook::SetActiveSheet(int Index) {
  pugi::xml_node wb = WorkbookXml().child("workbook");
  pugi::xml_node views = wb.child("bookViews");
  // The workbook schema fixes the order of the children, and bookViews has to stand before sheets.
  if (!views) views = wb.insert_child_before("bookViews", wb.child("sheets"));
  pugi::xml_node view = views.child("workbookView");
  if (!view) view = views.append_child("workbookView");
  (view.attribute("activeTab") ? view.attribute("activeTab") : view.append_attribute("activeTab")).set_value(Index);
  // The first tab shown in the tab bar must not lie to the right of the active one, or the active
  // tab would be scrolled out of view.
  if (view.attribute("firstSheet").as_int() > Index) view.attribute("firstSheet").set_value(Index);
  const int n = SheetCount();
  // tabSelected is kept in each sheet by itself. Two selected sheets would open as a group in
  // which typing changes both, so the mark is cleared on all others. This parses every sheet of
  // the book.
  for (int i = 0; i < n; ++i) {
    pugi::xml_node sv = SheetXml(i).child("worksheet").child("sheetViews").child("sheetView");
    if (!sv) continue;
    (sv.attribute("tabSelected") ? sv.attribute("tabSelected") : sv.append_attribute("tabSelected")).set_value(i == Index ? 1 : 0);
  }
}

// Read on first use and kept. Cells refer to these strings by position, so every si element adds
// exactly one entry, even an empty one.
const QStringList& TXLWorkbook::SharedStrings() {
  if (!FSharedRead) {
    FSharedRead = true;
    if (HasPart(QByteArrayLiteral("xl/sharedStrings.xml")))
      for (pugi::xml_node si : Xml(QByteArrayLiteral("xl/sharedStrings.xml")).child("sst").children("si")) {
        QString s;
        if (si.child("t"))
          s = Text(si.child("t"));
        else
          for (pugi::xml_node r : si.children("r")) s += Text(r.child("t"));
        FShared << s;
      }
  }
  return FShared;
}

QString TXLWorkbook::CellString(const pugi::xml_node& Cell) {
  const QByteArray t = Cell.attribute("t").value();
  if (t == "s") {
    // A cell without v gives -1, and an index outside the table gives an empty string.
    const int i = Cell.child("v").text().as_int(-1);
    const QStringList& ss = SharedStrings();
    return i >= 0 && i < ss.size() ? ss[i] : QString();
  }
  if (t == "inlineStr") {
    pugi::xml_node is = Cell.child("is");
    if (is.child("t")) return Text(is.child("t"));
    QString s;
    for (pugi::xml_node r : is.children("r")) s += Text(r.child("t"));
    return s;
  }
  if (t == "str") return Text(Cell.child("v"));
  return {};
}

// StyleIndex is the "s" attribute of a cell, a position in cellXfs. The table of flags is built on
// the first call; an index outside it, such as the -1 of a cell without style, is no date.
bool TXLWorkbook::IsDateStyle(int StyleIndex) {
  if (!FStylesRead) {
    FStylesRead = true;
    if (HasPart(QByteArrayLiteral("xl/styles.xml"))) {
      pugi::xml_node ss = Xml(QByteArrayLiteral("xl/styles.xml")).child("styleSheet");
      QMap<int, bool> custom;
      for (pugi::xml_node f : ss.child("numFmts").children("numFmt")) {
        // A date format has day, month or year letters outside quoted text and brackets.
        const QString code = QString::fromUtf8(f.attribute("formatCode").value());
        // bare collects the format code without quoted text, bracketed parts and escaped
        // characters. "[Red]0.00" leaves "0.00" and is a number although Red has a d;
        // "[$-419]dd.mm.yyyy" leaves "dd.mm.yyyy" and is a date.
        QString bare;
        QChar close;
        for (int i = 0; i < code.size(); ++i) {
          const QChar ch = code[i];
          // close holds the character that ends the part being skipped, or null outside such a
          // part.
          if (!close.isNull()) {
            if (ch == close) close = QChar();
          } else if (ch == QLatin1Char('"')) {
            close = QLatin1Char('"');
          } else if (ch == QLatin1Char('[')) {
            close = QLatin1Char(']');
          } else if (ch == QLatin1Char('\\')) {
            // A backslash makes the next character literal, so that one is stepped over.
            ++i;
          } else {
            bare += ch;
          }
        }
        custom.insert(f.attribute("numFmtId").as_int(), bare.contains(QRegularExpression(QStringLiteral("[dDmMyY]"))));
      }
      for (pugi::xml_node xf : ss.child("cellXfs").children("xf")) {
        // Ids 14 to 22 and 45 to 47 are built-in date and time formats, which a file uses without
        // listing them in numFmts.
        const int id = xf.attribute("numFmtId").as_int();
        // One flag per xf in file order keeps the position equal to the style index of the cells.
        FDateStyles << ((id >= 14 && id <= 22) || (id >= 45 && id <= 47) || custom.value(id, false));
      }
    }
  }
  return StyleIndex >= 0 && StyleIndex < FDateStyles.size() && FDateStyles[StyleIndex];
}

// Without a "t" attribute the value is a number. Under a date style it counts days from
// 30.12.1899: 44260.75 gives 05.03.2021, the fraction being the time of day, which is dropped.
QString TXLWorkbook::CellText(const pugi::xml_node& Cell) {
  const QByteArray t = Cell.attribute("t").value();
  if (t == "s" || t == "inlineStr" || t == "str") return CellString(Cell);
  const QString v = Text(Cell.child("v"));
  if (v.isEmpty()) return {};
  if (t == "b") return v == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
  if (t == "e") return v;
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (ok && IsDateStyle(Cell.attribute("s").as_int(-1)))
    return QDate(1899, 12, 30).addDays(qint64(std::floor(d))).toString(QStringLiteral("dd.MM.yyyy"));
  // Large whole numbers (accounts, codes) come back in full, not in exponent form.
  if (ok && std::floor(d) == d && std::fabs(d) < 1e15) return QString::number(qint64(d));
  // Fifteen digits hide the rounding noise of binary fractions: a stored 0.30000000000000004 comes
  // back as 0.3. A value that is no number is handed on as written.
  return ok ? QString::number(d, 'g', 15) : v;
}

// The column comes from the cell address, as empty cells may be left out: a row with only A1 and
// D1 gives four names, the middle two empty. A cell without address follows the one before it.
QStringList TXLWorkbook::SheetColumnNames(int Index) {
  QStringList names;
  pugi::xml_node row = SheetXml(Index).child("worksheet").child("sheetData").child("row");
  for (pugi::xml_node c : row.children("c")) {
    int col = 0, r = 0;
    if (!SplitCellRef(QString::fromLatin1(c.attribute("r").value()), col, r)) col = int(names.size()) + 1;
    while (names.size() < col - 1) names << QString();
    names << CellText(c).trimmed();
  }
  return names;
}

QList<QStringList> TXLWorkbook::SheetRecords(int Index) {
  // The first row fixes the width. Cells of later rows to the right of it are ignored, so every
  // record has as many texts as there are column names.
  const int width = int(SheetColumnNames(Index).size());
  QList<QStringList> rows;
  bool first = true;
  int last = 1;
  for (pugi::xml_node row : SheetXml(Index).child("worksheet").child("sheetData").children("row")) {
    // A row without number follows the previous one. After row 2 a row numbered 5 first adds two
    // empty records, for rows 3 and 4.
    const int number = row.attribute("r").as_int(last + 1);
    if (first) {
      first = false;
      last = number;
      continue;
    }
    // Rows the file leaves out stand empty between those it has.
    for (int gap = last + 1; gap < number; ++gap) rows << QStringList(width, QString());
    last = number;
    QStringList cells(width, QString());
    int next = 1;
    for (pugi::xml_node c : row.children("c")) {
      int col = 0, r = 0;
      if (!SplitCellRef(QString::fromLatin1(c.attribute("r").value()), col, r)) col = next;
      next = col + 1;
      if (col >= 1 && col <= width) cells[col - 1] = CellText(c);
    }
    rows << cells;
  }
  return rows;
}

// Letters count as digits 1 to 26 of base 26: "AB12" gives 1 * 26 + 2 = 28 and row 12. Col and Row
// are overwritten even when the answer is false, as for "12", "AB" or "A0".
bool SplitCellRef(const QString& Ref, int& Col, int& Row) {
  Col = 0;
  Row = 0;
  int i = 0;
  while (i < Ref.size() && Ref[i].isLetter()) Col = Col * 26 + (Ref[i++].toUpper().unicode() - 'A' + 1);
  bool ok = false;
  Row = Ref.mid(i).toInt(&ok);
  return Col > 0 && ok && Row > 0;
}

QString ColumnLetters(int Col) {
  QString s;
  while (Col > 0) {
    // There is no letter for zero, hence Col - 1: 28 gives remainder 1, "B", then 27 / 26 = 1
    // gives "A", together "AB"; 26 gives "Z" and stops. Zero or less gives an empty string.
    const int r = (Col - 1) % 26;
    s.prepend(QChar('A' + r));
    Col = (Col - 1) / 26;
  }
  return s;
}

QString RewriteFormulaRefs(const QString& Formula, const TXLRefMap& Map) {
  // A cell or range, optionally after a sheet prefix; the look-arounds keep function names
  // (LOG10) and defined names out.
  static const QRegularExpression kRef(QStringLiteral(
      R"((?<![\p{L}\p{N}_.$'!])((?:'(?:[^']|'')+'|[\p{L}_][\p{L}\p{N}_.]*)!)?(\$?)([A-Z]{1,3})(\$?)(\d+)(?::(\$?)([A-Z]{1,3})(\$?)(\d+))?(?![\p{L}\p{N}_(]))"),
      QRegularExpression::UseUnicodePropertiesOption);
  QString out;
  int pos = 0;
  const int n = int(Formula.size());
  // Each turn rewrites the text up to the next double quote and then copies the literal behind it.
  // A doubled quote inside a literal reads as two adjoining literals with an empty chunk between
  // them, so it is copied unchanged too.
  while (pos < n) {
    // String literals are copied as they are.
    const int quote = int(Formula.indexOf(QLatin1Char('"'), pos));
    const int end = quote < 0 ? n : quote;
    const QString chunk = Formula.mid(pos, end - pos);
    int last = 0;
    auto it = kRef.globalMatch(chunk);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      out += chunk.mid(last, m.capturedStart() - last);
      last = int(m.capturedEnd());
      QString prefix = m.captured(1);
      // The prefix goes to OnSheet without its "!" but with its apostrophes, if any: 'Sheet 1'!A1
      // asks for 'Sheet 1' in quotes.
      if (!Map.OnSheet(prefix.isEmpty() ? QString() : prefix.left(prefix.size() - 1))) {
        out += m.captured(0);
        continue;
      }
      const bool range = !m.captured(7).isEmpty();
      // ci is the group of the first "$" of a corner: 2 for the first, 6 for the second. The
      // letters, the row's "$" and the row follow it, so the dollar signs are put back where they
      // stood.
      auto cell = [&](int ci, int role) {
        int col = 0, row = 0;
        // The "1" only completes the letters to an address SplitCellRef accepts; the real row is
        // read on the next line.
        SplitCellRef(m.captured(ci + 1) + QStringLiteral("1"), col, row);
        row = m.captured(ci + 3).toInt();
        const int newRow = Map.Row(row, role);
        const int newCol = Map.Col ? Map.Col(col) : col;
        return m.captured(ci) + ColumnLetters(newCol) + m.captured(ci + 2) + QString::number(newRow);
      };
      out += prefix + cell(2, range ? 1 : 0);
      if (range) out += QLatin1Char(':') + cell(6, 2);
    }
    out += chunk.mid(last);
    if (quote < 0) break;
    const int close = int(Formula.indexOf(QLatin1Char('"'), quote + 1));
    // A literal that is not closed runs to the end of the formula.
    const int stop = close < 0 ? n : close + 1;
    out += Formula.mid(quote, stop - quote);
    pos = stop;
  }
  return out;
}

// Names of Latin letters, digits, "_" and "." that do not start with a digit or dot stay bare.
// Others, Cyrillic ones included, go into apostrophes with inner ones doubled: Bob's gives
// 'Bob''s'.
QString TXLWorkbook::QuotedSheetName(const QString& Name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
  if (plain.match(Name).hasMatch()) return Name;
  return QLatin1Char('\'') + QString(Name).replace(QStringLiteral("'"), QStringLiteral("''")) + QLatin1Char('\'');
}

namespace {

// The text of a defined name with its sheet prefix OldQuoted replaced.
// Old is matched quoted, and bare where it stands at the start or after an operator.
QString ReplaceSheetPrefix(const QString& Text, const QString& Old, const QString& NewQuoted) {
  QString t = Text;
  t.replace(QLatin1Char('\'') + QString(Old).replace(QStringLiteral("'"), QStringLiteral("''")) + QStringLiteral("'!"), NewQuoted + QLatin1Char('!'));
  // The character before a bare name has to be an operator, a separator or the start, so renaming
  // Sheet leaves MySheet!A1 alone. It is captured and put back by the replacement.
  const QRegularExpression bare(QStringLiteral("(^|[=,;(:+\\-*/ ])") + QRegularExpression::escape(Old) + QStringLiteral("!"));
  // A backslash in a replacement starts a group reference, so those of the new name are doubled.
  t.replace(bare, QStringLiteral("\\1") + QString(NewQuoted).replace(QLatin1Char('\\'), QStringLiteral("\\\\")) + QLatin1Char('!'));
  return t;
}

}  // namespace

// A sheet is known in four places: its part, the workbook relationships, the content types and the
// sheet list. All four are filled here, as a book that lacks one of them does not open properly.
int TXLWorkbook::CopySheet(int Index, const QString& Name) {
  const QByteArray source = SheetPath(Index);
  const QString oldName = SheetName(Index);
  TByteWriter w;
  // Copying through text gives a document of its own and includes edits not yet saved.
  Xml(source).save(w, "", pugi::format_raw, pugi::encoding_utf8);
  auto copy = std::make_unique<pugi::xml_document>();
  copy->load_buffer(w.Data.constData(), size_t(w.Data.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
  // The copy has no relationships of its own: drop what would point through them.
  pugi::xml_node ws = copy->child("worksheet");
  for (const char* n : {"drawing", "legacyDrawing", "legacyDrawingHF", "picture", "tableParts", "hyperlinks", "oleObjects", "controls"})
    while (ws.child(n)) ws.remove_child(n);
  if (pugi::xml_node ps = ws.child("pageSetup")) ps.remove_attribute("r:id");
  // The source may be the selected tab; a copy that kept the mark would be grouped with it.
  for (pugi::xml_node v : ws.child("sheetViews").children("sheetView")) v.remove_attribute("tabSelected");
  int n = 1;
  QByteArray path;
  do path = QByteArrayLiteral("xl/worksheets/sheet") + QByteArray::number(n++) + QByteArrayLiteral(".xml");
  while (HasPart(path));
  // The bytes stay empty until Save writes the tree from FDocs into this entry, so both must use
  // the same path.
  FParts.emplace_back(path, QByteArray());
  FDocs.emplace(path, std::move(copy));

  pugi::xml_node rels = Xml(QByteArrayLiteral("xl/_rels/workbook.xml.rels")).child("Relationships");
  QByteArray rid;
  n = 1;
  const auto ridTaken = [&rels](const QByteArray& Id) {
    for (pugi::xml_node r : rels.children("Relationship"))
      if (Id == r.attribute("Id").value()) return true;
    return false;
  };
  do rid = QByteArrayLiteral("rIdSheetCopy") + QByteArray::number(n++);
  while (ridTaken(rid));
  pugi::xml_node rel = rels.append_child("Relationship");
  rel.append_attribute("Id").set_value(rid.constData());
  rel.append_attribute("Type").set_value("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet");
  // mid(3) cuts "xl/", since targets are relative to the folder of workbook.xml.
  rel.append_attribute("Target").set_value(path.mid(3).constData());

  pugi::xml_node types = Xml(QByteArrayLiteral("[Content_Types].xml")).child("Types");
  pugi::xml_node o = types.append_child("Override");
  o.append_attribute("PartName").set_value(("/" + path).constData());
  o.append_attribute("ContentType").set_value("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");

  pugi::xml_node book = WorkbookXml().child("workbook");
  pugi::xml_node sheets = book.child("sheets");
  // sheetId must be unique but need not follow the position, so the highest one plus 1 is taken.
  unsigned maxId = 0;
  for (pugi::xml_node s : sheets.children("sheet")) maxId = std::max(maxId, s.attribute("sheetId").as_uint());
  pugi::xml_node s = sheets.append_child("sheet");
  s.append_attribute("name").set_value(Name.toUtf8().constData());
  s.append_attribute("sheetId").set_value(maxId + 1);
  s.append_attribute("r:id").set_value(rid.constData());
  // The copy stands last, so the positions of the other sheets, which localSheetId refers to, stay
  // right.
  const int index = SheetCount() - 1;

  pugi::xml_node names = book.child("definedNames");
  // Collected first, so that the loop does not walk over the copies appended to the same parent.
  std::vector<pugi::xml_node> own;
  for (pugi::xml_node d : names.children("definedName"))
    if (d.attribute("localSheetId") && d.attribute("localSheetId").as_int() == Index) own.push_back(d);
  for (pugi::xml_node d : own) {
    pugi::xml_node c = names.append_copy(d);
    c.attribute("localSheetId").set_value(index);
    const QString t = ReplaceSheetPrefix(QString::fromUtf8(d.text().get()), oldName, QuotedSheetName(Name));
    c.text().set(t.toUtf8().constData());
  }
  return index;
}

void TXLWorkbook::RenameSheet(int Index, const QString& Name) {
  // Read before the attribute changes; afterwards SheetName would answer the new name and no
  // prefix would be found. Only defined names are rewritten, not formulas in cells.
  const QString oldName = SheetName(Index);
  int i = 0;
  for (pugi::xml_node s : WorkbookXml().child("workbook").child("sheets").children("sheet"))
    if (i++ == Index) s.attribute("name").set_value(Name.toUtf8().constData());
  for (pugi::xml_node d : WorkbookXml().child("workbook").child("definedNames").children("definedName")) {
    const QString t = ReplaceSheetPrefix(QString::fromUtf8(d.text().get()), oldName, QuotedSheetName(Name));
    d.text().set(t.toUtf8().constData());
  }
}
