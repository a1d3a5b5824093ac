/*
 * Unpacks a .docx package, parses its main text, page headers and footers into XML trees, edits
 * those trees in place and packs them again. Positions are counted in the joined text of a
 * paragraph, so a marker split over several runs can be found; a search that hits one gathers it
 * into a single node and so changes the tree. Markers and tables are handles into the trees and go
 * stale when their nodes are removed or another document is opened. Open comes first, then
 * searches and edits, and Save may be called between them.
 */
#include "DocxTemplate.h"

#include "AmbError.h"
#include "ZipPackage.h"

#include <cstring>

namespace {

bool Is(pugi::xml_node N, const char* Name) { return N && std::strcmp(N.name(), Name) == 0; }

QString TextOf(pugi::xml_node T) { return QString::fromUtf8(T.text().get()); }

// Word drops blanks at the ends of a w:t unless xml:space is "preserve", and cutting at a marker
// leaves such ends: "Sum [X]" without its marker is "Sum " with a trailing blank.
void SetText(pugi::xml_node T, const QString& S) {
  T.text().set(S.toUtf8().constData());
  pugi::xml_attribute space = T.attribute("xml:space");
  if (!space) space = T.append_attribute("xml:space");
  space.set_value("preserve");
}

// The paragraph that holds N directly (text boxes hold paragraphs of their own).
pugi::xml_node OwnParagraph(pugi::xml_node N) {
  for (pugi::xml_node p = N.parent(); p; p = p.parent())
    if (Is(p, "w:p")) return p;
  return {};
}

// Adds the paragraphs below N in document order, an outer one before those in its text boxes. N
// itself is not added, so a caller whose N may be a paragraph adds it first.
void CollectParagraphs(pugi::xml_node N, std::vector<pugi::xml_node>& Out) {
  for (pugi::xml_node c = N.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (Is(c, "w:p")) Out.push_back(c);
    CollectParagraphs(c, Out);
  }
}

// Nested paragraphs are not entered, so the words of a text box do not mix with those of the
// paragraph that carries it. Tabs and line breaks add no character: "a", w:br, "b" reads as "ab".
void CollectTexts(pugi::xml_node P, pugi::xml_node N, std::vector<pugi::xml_node>& Out) {
  for (pugi::xml_node c = N.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (Is(c, "w:t")) {
      if (OwnParagraph(c) == P) Out.push_back(c);
    } else if (!Is(c, "w:p")) {
      CollectTexts(P, c, Out);
    }
  }
}

// The text nodes of a paragraph and where each begins in the paragraph's text.
struct TParaText {
  // Nodes and Starts run in parallel: the pieces "Dear [Na" and "me]," have the starts 0 and 8. It
  // is a snapshot, so after an edit of the paragraph a new one has to be built.
  std::vector<pugi::xml_node> Nodes;
  std::vector<int> Starts;
  QString Text;
  explicit TParaText(pugi::xml_node P) {
    CollectTexts(P, P, Nodes);
    for (pugi::xml_node t : Nodes) {
      Starts.push_back(static_cast<int>(Text.size()));
      Text += TextOf(t);
    }
  }
  int StartOf(pugi::xml_node T) const {
    for (size_t i = 0; i < Nodes.size(); ++i)
      if (Nodes[i] == T) return Starts[i];
    return -1;
  }
  // The node holding the character at Pos.
  int NodeAt(int Pos) const {
    // An empty node shares its start with the next one but holds no position, so it is passed
    // over. A Pos past the end gives -1.
    for (size_t i = Nodes.size(); i-- > 0;)
      if (Starts[i] <= Pos && Pos < Starts[i] + TextOf(Nodes[i]).size()) return static_cast<int>(i);
    return -1;
  }
};

// A run left without text goes, so that an emptied piece of a split marker leaves no trace.
void DropText(pugi::xml_node T) {
  pugi::xml_node run = T.parent();
  run.remove_child(T);
  if (!Is(run, "w:r")) return;
  // A tab, break or picture left in the run keeps it; formatting (w:rPr) alone does not.
  for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && !Is(c, "w:rPr")) return;
  run.parent().remove_child(run);
}

// Removes the characters [From, To) of the paragraph's text.
void DeleteChars(pugi::xml_node P, int From, int To) {
  TParaText pt(P);
  // Starts goes on describing the text before the cut while the nodes shrink; this works because a
  // node is edited once, against its own old start.
  for (size_t i = 0; i < pt.Nodes.size(); ++i) {
    const QString s = TextOf(pt.Nodes[i]);
    // The cut in this node's own characters: removing [2, 5) from "abc" and "def" gives a = 2, b =
    // 3 in the first ("ab" stays) and a = 0, b = 2 in the second ("f" stays). To may lie past the
    // end of the text.
    const int a = std::max(From - pt.Starts[i], 0);
    const int b = std::min(To - pt.Starts[i], static_cast<int>(s.size()));
    if (a >= b) continue;
    const QString rest = s.left(a) + s.mid(b);
    if (rest.isEmpty())
      DropText(pt.Nodes[i]);
    else
      SetText(pt.Nodes[i], rest);
  }
}

// Text into T, line feeds as line breaks of the same run; the last text node written.
pugi::xml_node WriteLines(pugi::xml_node T, const QString& Before, const QString& Value, const QString& After,
                          int& LastOffset, int& LastLength) {
  QString v = Value;
  // The pair goes first: if single carriage returns were replaced before it, a Windows line end
  // would become two breaks.
  v.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Control characters have no place in XML text: a value holding one would spoil the document.
  v.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t'); });
  const QStringList lines = v.split(QLatin1Char('\n'));
  if (lines.size() == 1) {
    SetText(T, Before + v + After);
    LastOffset = static_cast<int>(Before.size());
    LastLength = static_cast<int>(v.size());
    return T;
  }
  // Before stays with the first line and After moves behind the last. A value of the lines "A" and
  // "B" between "To " and "!" gives "To A", a break and "B!"; the result is the node "B!" with
  // offset 0 and length 1.
  SetText(T, Before + lines.first());
  pugi::xml_node run = T.parent();
  pugi::xml_node at = T;
  for (int i = 1; i < lines.size(); ++i) {
    at = run.insert_child_after("w:br", at);
    at = run.insert_child_after("w:t", at);
    SetText(at, i + 1 == lines.size() ? lines[i] + After : lines[i]);
  }
  LastOffset = 0;
  LastLength = static_cast<int>(lines.last().size());
  return at;
}

// The characters [S, E) of the paragraph gathered into the text node of the first one; the
// marker (without its story and paragraph) over them. Later pieces lose what they held of it.
TDocxMarker MarkerAt(const TParaText& Pt, int S, int E) {
  // Needs S < E within the text, so that both lookups find a node. E is exclusive.
  const int a = Pt.NodeAt(S), b = Pt.NodeAt(E - 1);
  pugi::xml_node t = Pt.Nodes[static_cast<size_t>(a)];
  if (a != b) {
    // "Dear [Na" and "me]," with S = 5 and E = 11 become "Dear [Name]" and ",". The marker takes
    // the formatting of the run it began in, and Pt is out of date from here on.
    const QString head = TextOf(t).left(S - Pt.Starts[static_cast<size_t>(a)]);
    SetText(t, head + Pt.Text.mid(S, E - S));
    for (int k = a + 1; k < b; ++k) DropText(Pt.Nodes[static_cast<size_t>(k)]);
    pugi::xml_node last = Pt.Nodes[static_cast<size_t>(b)];
    const QString tail = TextOf(last).mid(E - Pt.Starts[static_cast<size_t>(b)]);
    if (tail.isEmpty())
      DropText(last);
    else
      SetText(last, tail);
  }
  // Story stays -1, so the marker does not count as found until the caller sets it.
  TDocxMarker m;
  m.Text = t;
  m.Offset = S - Pt.Starts[static_cast<size_t>(a)];
  m.Length = E - S;
  return m;
}

void SetParagraphText(pugi::xml_node P, const QString& Text) {
  pugi::xml_node rPr;
  std::vector<pugi::xml_node> drop;
  for (pugi::xml_node c = P.first_child(); c; c = c.next_sibling()) {
    if (Is(c, "w:pPr")) continue;
    if (!rPr && Is(c, "w:r")) rPr = c.child("w:rPr");
    drop.push_back(c);
  }
  // The new run is built before the old children go, because rPr still belongs to one of them. The
  // copy precedes the text, as w:rPr has to come first in a run.
  pugi::xml_node run = P.append_child("w:r");
  if (rPr) run.append_copy(rPr);
  for (pugi::xml_node c : drop) P.remove_child(c);
  int o = 0, l = 0;
  WriteLines(run.append_child("w:t"), QString(), Text, QString(), o, l);
}

// A node that is no cell is left alone, so Delete can pass the table's parent whatever it is.
void EnsureCellParagraph(pugi::xml_node Cell) {
  if (Is(Cell, "w:tc") && !Cell.child("w:p")) Cell.append_child("w:p");
}

struct TStringWriter : pugi::xml_writer {
  std::string Out;
  void write(const void* Data, size_t Size) override { Out.append(static_cast<const char*>(Data), Size); }
};

// Part names in the package have no leading slash: with the base "word/" both "header1.xml" and
// "/word/header1.xml" become "word/header1.xml".
QByteArray RelTarget(const QByteArray& Base, const QString& Target) {
  if (Target.startsWith(QLatin1Char('/'))) return Target.mid(1).toUtf8();
  return Base + Target.toUtf8();
}

}  // namespace

// One parsed part; Part is the name under which Save finds the bytes to overwrite. Stories are
// held by pointer, so the trees, and the handles into them, stay in place while the list grows.
struct TDocxTemplate::TStory {
  QByteArray Part;
  TDocxStoryKind Kind = dsMain;
  pugi::xml_document Doc;
};

// ---- tables ----

int TDocxTable::RowCount() const {
  int n = 0;
  for (pugi::xml_node r = FTable.child("w:tr"); r; r = r.next_sibling("w:tr")) ++n;
  return n;
}

// Counts direct children from the start at each call, so an index shifts when a row above it is
// added or removed. A negative index throws too.
pugi::xml_node TDocxTable::RowNode(int Row) const {
  int n = 0;
  for (pugi::xml_node r = FTable.child("w:tr"); r; r = r.next_sibling("w:tr"))
    if (n++ == Row) return r;
  throw EAmbError(QStringLiteral("В таблице нет строки %1").arg(Row + 1));
}

// Counts w:tc elements, not grid columns: a cell merged across three columns is one cell.
int TDocxTable::CellCount(int Row) const {
  int n = 0;
  for (pugi::xml_node c = RowNode(Row).child("w:tc"); c; c = c.next_sibling("w:tc")) ++n;
  return n;
}

pugi::xml_node TDocxTable::CellNode(int Row, int Cell) const {
  int n = 0;
  for (pugi::xml_node c = RowNode(Row).child("w:tc"); c; c = c.next_sibling("w:tc"))
    if (n++ == Cell) return c;
  throw EAmbError(QStringLiteral("В строке %1 таблицы нет ячейки %2").arg(Row + 1).arg(Cell + 1));
}

QString TDocxTable::CellText(int Row, int Cell) const {
  QStringList lines;
  for (pugi::xml_node p = CellNode(Row, Cell).child("w:p"); p; p = p.next_sibling("w:p"))
    lines << TParaText(p).Text;
  return lines.join(QLatin1Char('\n'));
}

void TDocxTable::SetCellText(int Row, int Cell, const QString& Text) {
  pugi::xml_node cell = CellNode(Row, Cell);
  EnsureCellParagraph(cell);
  // The first paragraph keeps its settings, and the cell's properties before it stay as well; what
  // follows it, nested tables included, goes.
  pugi::xml_node first = cell.child("w:p");
  std::vector<pugi::xml_node> drop;
  for (pugi::xml_node c = first.next_sibling(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) drop.push_back(c);
  for (pugi::xml_node c : drop) cell.remove_child(c);
  SetParagraphText(first, Text);
}

// The copy includes the text and its markers. Rows below After move down by one: CloneRowAfter(3,
// 1) returns 2, and the source is then row 4.
int TDocxTable::CloneRowAfter(int Source, int After) {
  const pugi::xml_node source = RowNode(Source);
  FTable.insert_copy_after(source, RowNode(After));
  return After + 1;
}

// Removing the last row takes the table with it, so no w:tbl without rows stays behind, and
// Valid() is false from then on.
void TDocxTable::DeleteRow(int Row) {
  FTable.remove_child(RowNode(Row));
  if (RowCount() == 0) Delete();
}

// A second call does nothing. The parent is read before the removal, which cuts the table loose
// from it.
void TDocxTable::Delete() {
  if (!FTable) return;
  pugi::xml_node parent = FTable.parent();
  parent.remove_child(FTable);
  EnsureCellParagraph(parent);
  FTable = pugi::xml_node();
}

// ---- the document ----

TDocxTemplate::TDocxTemplate() = default;
TDocxTemplate::~TDocxTemplate() = default;

// Markers and tables taken from a document opened before lose their trees here. After an exception
// the set of stories may be incomplete, and a new Open is needed.
void TDocxTemplate::Open(const QByteArray& Data) {
  FStories.clear();
  FParts = UnzipPackage(Data);
  auto part = [this](const QByteArray& Name) -> const QByteArray* {
    for (const auto& p : FParts)
      if (p.first == Name) return &p.second;
    return nullptr;
  };
  auto load = [](pugi::xml_document& Doc, const QByteArray& Xml, const QByteArray& Name) {
    // parse_ws_pcdata_single keeps a text of blanks alone, such as a run holding just the space
    // between two words; without it the words would run together. parse_declaration keeps the XML
    // declaration for Save to write back.
    const pugi::xml_parse_result r = Doc.load_buffer(Xml.constData(), static_cast<size_t>(Xml.size()),
                                                     pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single);
    if (!r) throw EAmbError(QStringLiteral("Документ повреждён: %1 (%2)").arg(QString::fromUtf8(Name), QString::fromUtf8(r.description())));
  };

  QByteArray main = "word/document.xml";
  if (const QByteArray* rels = part("_rels/.rels")) {
    pugi::xml_document d;
    load(d, *rels, "_rels/.rels");
    // Types are compared by their ending, since the transitional and strict forms of the format
    // use different prefixes.
    for (pugi::xml_node r = d.child("Relationships").child("Relationship"); r; r = r.next_sibling("Relationship"))
      if (QByteArray(r.attribute("Type").value()).endsWith("/officeDocument"))
        main = RelTarget(QByteArray(), QString::fromUtf8(r.attribute("Target").value()));
  }
  const QByteArray* mainXml = part(main);
  if (!mainXml) throw EAmbError(QStringLiteral("Документ повреждён: нет основного текста"));
  auto add = [&](const QByteArray& Name, const QByteArray& Xml, TDocxStoryKind Kind) {
    auto s = std::make_unique<TStory>();
    s->Part = Name;
    s->Kind = Kind;
    load(s->Doc, Xml, Name);
    FStories.push_back(std::move(s));
  };
  // The main text goes in first: SetPaperA4 counts on its being story 0.
  add(main, *mainXml, dsMain);

  // For "word/document.xml" the base is "word/" and the relationships are in
  // "word/_rels/document.xml.rels". With no slash in the name the base is empty.
  const int slash = main.lastIndexOf('/');
  const QByteArray base = main.left(slash + 1);
  const QByteArray relsName = base + "_rels/" + main.mid(slash + 1) + ".rels";
  if (const QByteArray* rels = part(relsName)) {
    pugi::xml_document d;
    load(d, *rels, relsName);
    for (pugi::xml_node r = d.child("Relationships").child("Relationship"); r; r = r.next_sibling("Relationship")) {
      const QByteArray type = r.attribute("Type").value();
      const bool header = type.endsWith("/header"), footer = type.endsWith("/footer");
      if (!header && !footer) continue;
      const QByteArray name = RelTarget(base, QString::fromUtf8(r.attribute("Target").value()));
      if (const QByteArray* xml = part(name)) add(name, *xml, header ? dsHeader : dsFooter);
    }
  }
}

// Works on a copy of the parts, so the document can be edited further and saved again. Parts that
// are no story, such as styles and pictures, keep the bytes they came with.
QByteArray TDocxTemplate::Save() const {
  TZipParts parts = FParts;
  for (auto& p : parts)
    for (const auto& s : FStories)
      if (s->Part == p.first) {
        TStringWriter w;
        // Raw output: indentation would put blanks and line ends between the elements.
        s->Doc.save(w, "", pugi::format_raw);
        p.second = QByteArray(w.Out.data(), static_cast<qsizetype>(w.Out.size()));
      }
  return ZipPackage(parts);
}

TDocxStoryKind TDocxTemplate::StoryKind(int Story) const { return FStories.at(static_cast<size_t>(Story))->Kind; }

std::vector<int> TDocxTemplate::Stories(TDocxStoryKind Kind) const {
  std::vector<int> out;
  for (int i = 0; i < StoryCount(); ++i)
    if (StoryKind(i) == Kind) out.push_back(i);
  return out;
}

QStringList TDocxTemplate::StoryParagraphs(int Story) const {
  std::vector<pugi::xml_node> paras;
  CollectParagraphs(FStories.at(static_cast<size_t>(Story))->Doc, paras);
  QStringList out;
  for (pugi::xml_node p : paras) out << TParaText(p).Text;
  return out;
}

TDocxMarker TDocxTemplate::FindMarker(int Story, const QString& Name, const TDocxMarker* From) {
  return Search(Story, QLatin1Char('[') + Name + QLatin1Char(']'), From);
}

TDocxMarker TDocxTemplate::FindText(int Story, const QString& Text, const TDocxMarker* From) {
  return Search(Story, Text, From);
}

// Takes the paragraphs one by one, so a needle that runs across two of them is not found. A From
// of another story, or one whose paragraph is gone, counts as none.
TDocxMarker TDocxTemplate::Search(int Story, const QString& Needle, const TDocxMarker* From) {
  TDocxMarker result;
  if (Needle.isEmpty() || Story < 0 || Story >= StoryCount()) return result;
  std::vector<pugi::xml_node> paras;
  CollectParagraphs(FStories[static_cast<size_t>(Story)]->Doc, paras);
  size_t first = 0;
  int startPos = 0;
  if (From && From->Found() && From->Story == Story) {
    for (size_t i = 0; i < paras.size(); ++i)
      if (paras[i] == From->Paragraph) {
        first = i;
        // The search goes on behind the earlier hit: after "Ann" was written at offset 5 of a node
        // that starts at 0, it resumes at 8. If that node is gone, the paragraph is searched from
        // its beginning.
        const int at = TParaText(paras[i]).StartOf(From->Text);
        startPos = at < 0 ? 0 : at + From->Offset + From->Length;
        break;
      }
  }
  for (size_t i = first; i < paras.size(); ++i) {
    TParaText pt(paras[i]);
    const int s = static_cast<int>(pt.Text.indexOf(Needle, i == first ? startPos : 0, Qt::CaseInsensitive));
    if (s < 0) continue;
    result = MarkerAt(pt, s, s + static_cast<int>(Needle.size()));
    result.Story = Story;
    result.Paragraph = paras[i];
    return result;
  }
  return result;
}

int TDocxTemplate::ReplaceTextIn(pugi::xml_node First, pugi::xml_node Last, const QString& Text, const QString& Value,
                                 int Limit) {
  if (!First || !Last || Text.isEmpty() || First.parent() != Last.parent()) return 0;
  std::vector<pugi::xml_node> paras;
  for (pugi::xml_node n = First; n; n = n.next_sibling()) {
    if (Is(n, "w:p")) paras.push_back(n);
    CollectParagraphs(n, paras);
    if (n == Last) break;
  }
  int count = 0;
  for (pugi::xml_node p : paras) {
    int from = 0;
    for (;;) {
      // Checked before the search, so a Limit of 0 does not even gather split pieces.
      if (Limit >= 0 && count >= Limit) return count;
      const TParaText pt(p);
      const int s = static_cast<int>(pt.Text.indexOf(Text, from, Qt::CaseInsensitive));
      if (s < 0) break;
      TDocxMarker m = MarkerAt(pt, s, s + static_cast<int>(Text.size()));
      // Set just to make Found() true for Replace, which works on the text node alone.
      m.Story = 0;
      m.Paragraph = p;
      Replace(m, Value);
      ++count;
      // The next search begins behind the new value, so replacing "a" by "aa" comes to an end.
      // Positions are read anew, as Replace may have added text nodes.
      from = TParaText(p).StartOf(m.Text) + m.Offset + m.Length;
    }
  }
  return count;
}

QString TDocxTemplate::BlockText(pugi::xml_node Block) {
  if (!Block) return QString();
  std::vector<pugi::xml_node> paras;
  if (Is(Block, "w:p")) paras.push_back(Block);
  CollectParagraphs(Block, paras);
  QStringList lines;
  for (pugi::xml_node p : paras) lines << TParaText(p).Text;
  return lines.join(QLatin1Char('\n'));
}

void TDocxTemplate::Replace(TDocxMarker& Marker, const QString& Value) {
  if (!Marker.Found()) return;
  // Offset and Length must still fit the node, so no other edit of it may come between the search
  // and this call. After a value of several lines the marker covers the last line.
  const QString s = TextOf(Marker.Text);
  Marker.Text = WriteLines(Marker.Text, s.left(Marker.Offset), Value, s.mid(Marker.Offset + Marker.Length),
                           Marker.Offset, Marker.Length);
}

int TDocxTemplate::ReplaceAll(int Story, const QString& Name, const QString& Value) {
  int n = 0;
  TDocxMarker m = FindMarker(Story, Name);
  // Each round resumes behind the value just written, which ends the loop even when Value contains
  // "[Name]" itself.
  while (m.Found()) {
    Replace(m, Value);
    ++n;
    m = FindMarker(Story, Name, &m);
  }
  return n;
}

int TDocxTemplate::ReplaceEverywhere(const QString& Name, const QString& Value) {
  int n = 0;
  for (int i = 0; i < StoryCount(); ++i) n += ReplaceAll(i, Name, Value);
  return n;
}

void TDocxTemplate::DeleteRange(const TDocxMarker& From, const TDocxMarker& To) {
  if (!From.Found() || !To.Found()) return;
  if (From.Story != To.Story) throw EAmbError(QStringLiteral("Начало и конец фрагмента лежат в разных частях документа"));
  pugi::xml_node p1 = From.Paragraph, p2 = To.Paragraph;
  // Positions are read and checks made before anything is changed, so an exception leaves the
  // document as it was.
  const int start = TParaText(p1).StartOf(From.Text) + From.Offset;
  const int end = TParaText(p2).StartOf(To.Text) + To.Offset + To.Length;
  if (p1 == p2) {
    if (end > start) DeleteChars(p1, start, end);
    return;
  }
  if (p1.parent() != p2.parent())
    throw EAmbError(QStringLiteral("Начало и конец фрагмента лежат в разных таблицах или ячейках"));
  std::vector<pugi::xml_node> between;
  pugi::xml_node n = p1.next_sibling();
  // Runs off the end, leaving n empty, when p2 does not come after p1.
  for (; n && n != p2; n = n.next_sibling()) between.push_back(n);
  if (!n) throw EAmbError(QStringLiteral("Конец фрагмента стоит перед его началом"));
  DeleteChars(p1, start, static_cast<int>(TParaText(p1).Text.size()) + 1);
  pugi::xml_node parent = p1.parent();
  for (pugi::xml_node b : between) parent.remove_child(b);
  DeleteChars(p2, 0, end);
  // The rest of p2 moves into p1 without its w:pPr, so the first paragraph's settings win. "Keep
  // [A] x" and "y [B] end" become "Keep " followed by " end". To then points at a removed
  // paragraph.
  for (pugi::xml_node c = p2.first_child(); c; c = c.next_sibling())
    if (!Is(c, "w:pPr")) p1.append_copy(c);
  parent.remove_child(p2);
}

pugi::xml_node TDocxTemplate::CopyParagraphsAfter(pugi::xml_node First, pugi::xml_node Last, pugi::xml_node After) {
  if (!First || !Last || !After || First.parent() != Last.parent()) return {};
  std::vector<pugi::xml_node> nodes;
  // The nodes are listed before the first copy is made, so After may be Last or lie inside the
  // range without copies being copied again. If Last does not follow First, nothing is changed.
  for (pugi::xml_node n = First;; n = n.next_sibling()) {
    if (!n) return {};
    nodes.push_back(n);
    if (n == Last) break;
  }
  pugi::xml_node parent = After.parent(), at = After, firstCopy;
  for (pugi::xml_node n : nodes) {
    // Moving on to the new copy keeps the order: A and B placed after B give A, B, A', B', and the
    // result is A'.
    at = parent.insert_copy_after(n, at);
    if (!firstCopy) firstCopy = at;
  }
  return firstCopy;
}

void TDocxTemplate::SetPaperA4() {
  if (FStories.empty()) return;
  pugi::xml_node body = FStories[0]->Doc.child("w:document").child("w:body");
  if (!body) return;
  // A section before the last keeps its properties in the settings of its closing paragraph; those
  // of the last stand in the body itself.
  std::vector<pugi::xml_node> sections;
  for (pugi::xml_node p = body.child("w:p"); p; p = p.next_sibling("w:p"))
    if (pugi::xml_node s = p.child("w:pPr").child("w:sectPr")) sections.push_back(s);
  pugi::xml_node last = body.child("w:sectPr");
  if (!last) last = body.append_child("w:sectPr");
  sections.push_back(last);
  for (pugi::xml_node s : sections) {
    pugi::xml_node size = s.child("w:pgSz");
    if (!size) {
      // Page size follows the header and footer references and the note and break settings.
      pugi::xml_node after;
      for (pugi::xml_node c = s.first_child(); c; c = c.next_sibling())
        for (const char* n : {"w:headerReference", "w:footerReference", "w:footnotePr", "w:endnotePr", "w:type"})
          if (Is(c, n)) after = c;
      size = after ? s.insert_child_after("w:pgSz", after) : s.prepend_child("w:pgSz");
    }
    // Assigning to a missing attribute does nothing in pugixml, so the three are created first.
    for (const char* a : {"w:w", "w:h", "w:orient"})
      if (!size.attribute(a)) size.append_attribute(a);
    // Twentieths of a point: 210 mm / 25.4 * 1440 is about 11906, and 297 mm gives about 16838.
    // Both are set along with the orientation because a landscape page has them swapped.
    size.attribute("w:w") = "11906";
    size.attribute("w:h") = "16838";
    size.attribute("w:orient") = "portrait";
  }
}

// Climbs to the node that stands directly in the body, a cell, a header or a footer. A text box is
// none of these, so from inside one the climb goes on to the paragraph that carries it.
pugi::xml_node TDocxTemplate::BlockOf(pugi::xml_node Node) {
  pugi::xml_node block = Node;
  for (pugi::xml_node n = Node; n; n = n.parent()) {
    if (Is(n, "w:p") || Is(n, "w:tbl")) block = n;
    if (Is(n.parent(), "w:body") || Is(n.parent(), "w:tc") || Is(n.parent(), "w:hdr") || Is(n.parent(), "w:ftr"))
      return n;
  }
  return block;
}

TDocxTable TDocxTemplate::TableAfter(const TDocxMarker& Marker) const {
  if (!Marker.Found()) return {};
  // Document order from the paragraph on, past its own contents: the next table.
  auto next = [](pugi::xml_node n, bool descend) -> pugi::xml_node {
    // One step in document order: into the node if descend is set, else to the next sibling of it
    // or of its nearest ancestor that has one. From a marker in a cell this leads through the
    // later cells and then past the enclosing table, which is not returned.
    if (descend)
      for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return c;
    for (pugi::xml_node up = n; up; up = up.parent())
      for (pugi::xml_node s = up.next_sibling(); s; s = s.next_sibling())
        if (s.type() == pugi::node_element) return s;
    return {};
  };
  for (pugi::xml_node n = next(Marker.Paragraph, false); n; n = next(n, true))
    if (Is(n, "w:tbl")) return TDocxTable(n);
  return {};
}

TDocxTable TDocxTemplate::InsertTableAfter(const TDocxMarker& Marker, int Rows, int Cols) {
  if (!Marker.Found() || Rows < 1 || Cols < 1) return {};
  // The table goes behind the whole block; for a marker in a text box that is the paragraph
  // carrying the box.
  const pugi::xml_node block = BlockOf(Marker.Paragraph);
  pugi::xml_node tbl = block.parent().insert_child_after("w:tbl", block);
  pugi::xml_node pr = tbl.append_child("w:tblPr");
  pugi::xml_node w = pr.append_child("w:tblW");
  w.append_attribute("w:w") = "0";
  w.append_attribute("w:type") = "auto";
  pugi::xml_node borders = pr.append_child("w:tblBorders");
  for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
    pugi::xml_node b = borders.append_child(side);
    b.append_attribute("w:val") = "single";
    b.append_attribute("w:sz") = "4";
    b.append_attribute("w:space") = "0";
    b.append_attribute("w:color") = "auto";
  }
  // In twentieths of a point, about 15.9 cm in all. The division drops the remainder: 7 columns of
  // 1285 make 8995.
  const int width = 9000 / Cols;
  pugi::xml_node grid = tbl.append_child("w:tblGrid");
  for (int c = 0; c < Cols; ++c) grid.append_child("w:gridCol").append_attribute("w:w") = width;
  for (int r = 0; r < Rows; ++r) {
    pugi::xml_node tr = tbl.append_child("w:tr");
    for (int c = 0; c < Cols; ++c) {
      pugi::xml_node tc = tr.append_child("w:tc");
      pugi::xml_node tcw = tc.append_child("w:tcPr").append_child("w:tcW");
      tcw.append_attribute("w:w") = width;
      tcw.append_attribute("w:type") = "dxa";
      tc.append_child("w:p");
    }
  }
  // A cell ends with a paragraph, never with a table.
  if (Is(tbl.parent(), "w:tc") && !tbl.next_sibling("w:p")) tbl.parent().insert_child_after("w:p", tbl);
  return TDocxTable(tbl);
}
