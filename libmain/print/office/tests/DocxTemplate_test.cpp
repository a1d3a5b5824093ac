// Text documents filled the way agreement templates are: markers split by the editor, stories of
// headers and footers, template rows of tables, ranges cut and copied.
#include "AmbError.h"
#include "DocxTemplate.h"
#include "OfficeConvert.h"
#include "OfficeSession.h"
#include "OfficeSkip.h"
#include "ZipPackage.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Markers and expected texts are Cyrillic UTF-8 literals; decoding them in one place keeps the
// comparisons on whole QString characters.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Each part's root element needs both declarations: the body, header and footer use the w: prefix,
// and the section's references to header and footer use r:id. An undeclared prefix is an error to
// a namespace-aware reader.
const char* const W = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// The body is encoded with toUtf8 because the declaration in front of it promises UTF-8.
QByteArray Xml(const QString& Body) { return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + Body.toUtf8(); }

// Text and Props go in unescaped, so a caller may pass quotes but no < or & in Text, and Props
// must be well-formed elements such as <w:b/>. xml:space="preserve" keeps spaces at a run's edges,
// which matter once a sentence is cut into several runs. The two-argument arg() fills both places
// in one pass, so a %1 inside the text would stay as it is.
QString TextRun(const char* Text, const char* Props = "") {
  return U("<w:r><w:rPr>%1</w:rPr><w:t xml:space=\"preserve\">%2</w:t></w:r>").arg(U(Props), U(Text));
}
QString Para(const QString& Runs) { return QStringLiteral("<w:p>") + Runs + QStringLiteral("</w:p>"); }
QString Cell(const char* Text) { return QStringLiteral("<w:tc>") + Para(TextRun(Text)) + QStringLiteral("</w:tc>"); }
// Every cell holds one paragraph with one run, so a row of two cells adds two paragraphs to the
// story's list, even when a text is empty.
QString Row(std::initializer_list<const char*> Cells) {
  QString s = QStringLiteral("<w:tr>");
  for (const char* c : Cells) s += Cell(c);
  return s + QStringLiteral("</w:tr>");
}
// The grid declares two columns, so the rows passed in should have two cells each.
QString Table(const QString& Rows) {
  return QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4000\"/>"
                        "<w:gridCol w:w=\"4000\"/></w:tblGrid>") +
         Rows + QStringLiteral("</w:tbl>");
}

// A document of the body's paragraphs, with one page header and one page footer.
QByteArray MakeDocx(const QString& Body, const QString& Header = Para(TextRun("")), const QString& Footer = Para(TextRun(""))) {
  // The Default for xml says only application/xml, so the document, header and footer each need an
  // Override that names their real kind.
  const QString ct = QStringLiteral(
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
      "<Override PartName=\"/word/header1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
      "<Override PartName=\"/word/footer1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/></Types>");
  // This relationship leads from the package to word/document.xml as its main part.
  const QString rels = QStringLiteral(
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"word/document.xml\"/></Relationships>");
  // The ids rId1 and rId2 must match the r:id values in the section settings below; a header or
  // footer part without such a reference belongs to no page.
  const QString docRels = QStringLiteral(
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
      "Target=\"header1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" "
      "Target=\"footer1.xml\"/></Relationships>");
  // The section settings stand last in the body, after all paragraphs and tables, and there they
  // apply to the whole document.
  const QString doc = QStringLiteral("<w:document %1><w:body>%2<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/>"
                                     "<w:footerReference w:type=\"default\" r:id=\"rId2\"/></w:sectPr></w:body></w:document>")
                          .arg(QLatin1String(W), Body);
  return ZipPackage({{"[Content_Types].xml", Xml(ct)},
                     {"_rels/.rels", Xml(rels)},
                     {"word/document.xml", Xml(doc)},
                     {"word/_rels/document.xml.rels", Xml(docRels)},
                     {"word/header1.xml", Xml(QStringLiteral("<w:hdr %1>%2</w:hdr>").arg(QLatin1String(W), Header))},
                     {"word/footer1.xml", Xml(QStringLiteral("<w:ftr %1>%2</w:ftr>").arg(QLatin1String(W), Footer))}});
}

// An unknown name gives empty bytes, so a check for some content in a part that was not written
// fails instead of passing.
QByteArray PartOf(const QByteArray& Docx, const QByteArray& Name) {
  for (const auto& p : UnzipPackage(Docx))
    if (p.first == Name) return p.second;
  return {};
}

// Cells are counted for each row anew, so a row that lost or gained a cell shows up as a list of
// another length in the comparison.
std::vector<QStringList> Rows(const TDocxTable& T) {
  std::vector<QStringList> out;
  for (int r = 0; r < T.RowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < T.CellCount(r); ++c) cells << T.CellText(r, c);
    out.push_back(cells);
  }
  return out;
}

}  // namespace

// The three runs join to "[НаиМЕНОВание]", so the marker exists only in the paragraph's joined
// text and in none of the runs alone.
TEST(DocxTemplate, MarkerSplitOverThreeRunsIsReplacedInTheFirstRunsFormatting) {
  TDocxTemplate doc;
  doc.Open(MakeDocx(Para(TextRun("Поставщик: [Наи", "<w:b/>") + TextRun("МЕНОВ") + TextRun("ание] (полное)", "<w:i/>"))));
  // The name is given without brackets and in lower case: the search adds the brackets and ignores
  // case.
  TDocxMarker m = doc.FindMarker(0, U("наименование"));
  ASSERT_TRUE(m.Found());
  doc.Replace(m, U("ООО \"Ромашка\""));
  EXPECT_FALSE(doc.FindMarker(0, U("Наименование")).Found());

  TDocxTemplate back;
  back.Open(doc.Save());
  EXPECT_EQ(back.StoryParagraphs(0), QStringList{U("Поставщик: ООО \"Ромашка\" (полное)")});
  // The value sits in the bold run, the rest of the third run keeps its italics, the emptied
  // middle run is gone.
  const QByteArray xml = PartOf(doc.Save(), "word/document.xml");
  // pugixml drops text made only of spaces by default; the extra flag keeps it when it is the only
  // child, so a w:t holding one space would still be seen.
  pugi::xml_document x;
  ASSERT_TRUE(x.load_buffer(xml.constData(), static_cast<size_t>(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata_single));
  QStringList runs;
  // Each run becomes one entry tagged by its formatting: b: for bold, i: for italics, -: for
  // neither. A leftover empty middle run would add a third entry "-:" and fail the comparison.
  for (pugi::xml_node r = x.child("w:document").child("w:body").child("w:p").child("w:r"); r; r = r.next_sibling("w:r")) {
    const pugi::xml_node pr = r.child("w:rPr");
    runs << (pr.child("w:b") ? U("b:") : pr.child("w:i") ? U("i:") : U("-:")) + QString::fromUtf8(r.child("w:t").text().get());
  }
  EXPECT_EQ(runs, (QStringList{U("b:Поставщик: ООО \"Ромашка\""), U("i: (полное)")}));
}

TEST(DocxTemplate, ReplaceAllAndLineBreaks) {
  TDocxTemplate doc;
  doc.Open(MakeDocx(Para(TextRun("[Дата] и [дата]")) + Para(TextRun("[ДАТА]"))));
  // Three spellings in two paragraphs give 3. The value is itself a marker, so a search that went
  // back over inserted text would count on without end; the next call finds the same three again.
  EXPECT_EQ(doc.ReplaceAll(0, U("Дата"), U("[Дата]")), 3);  // a value holding the marker is not found again
  EXPECT_EQ(doc.ReplaceAll(0, U("Дата"), U("01.02.2026\nвторая")), 3);
  // The line feed becomes a break inside the run. It adds no character to the paragraph's text,
  // hence "01.02.2026вторая", and does not split the paragraph, hence still two entries.
  EXPECT_EQ(doc.StoryParagraphs(0), (QStringList{U("01.02.2026вторая и 01.02.2026вторая"), U("01.02.2026вторая")}));
  EXPECT_TRUE(PartOf(doc.Save(), "word/document.xml").contains("<w:br"));
  // A control character of a value is dropped, so the document stays readable.
  doc.Open(MakeDocx(Para(TextRun("[Код]"))));
  // The literal is cut in two because a hex escape takes every hex digit that follows: "\x01B"
  // would be one character. XML 1.0 allows neither of these two control characters, so keeping
  // them would make the saved part unreadable.
  EXPECT_EQ(doc.ReplaceAll(0, U("Код"), QStringLiteral("A\x01" "B\x1F")), 1);
  TDocxTemplate back;
  back.Open(doc.Save());
  EXPECT_EQ(back.StoryParagraphs(0), QStringList{QStringLiteral("AB")});
}

TEST(DocxTemplate, HeaderAndFooterMarkersAreReachedOnlyThroughTheirStories) {
  TDocxTemplate doc;
  doc.Open(MakeDocx(Para(TextRun("Текст договора")), Para(TextRun("Договор [Номер]")), Para(TextRun("Подпись: [Подпись]"))));
  // One story each for the body, the header and the footer; story 0 is the body.
  ASSERT_EQ(doc.StoryCount(), 3);
  EXPECT_EQ(doc.StoryKind(0), dsMain);
  const std::vector<int> headers = doc.Stories(dsHeader), footers = doc.Stories(dsFooter);
  ASSERT_EQ(headers.size(), 1u);
  ASSERT_EQ(footers.size(), 1u);
  // The body search must not reach into the header or footer, and the header search must not reach
  // into the footer; otherwise a count for one story would include another's markers.
  EXPECT_FALSE(doc.FindMarker(0, U("Номер")).Found());
  EXPECT_FALSE(doc.FindMarker(0, U("Подпись")).Found());
  EXPECT_FALSE(doc.FindMarker(headers[0], U("Подпись")).Found());
  EXPECT_EQ(doc.ReplaceAll(headers[0], U("номер"), U("15/2026")), 1);
  // The count is the sum over all stories; only the footer holds this marker, so 1 comes from
  // there.
  EXPECT_EQ(doc.ReplaceEverywhere(U("Подпись"), U("Иванов")), 1);

  TDocxTemplate back;
  back.Open(doc.Save());
  // The stories are looked up by kind again, as the numbers found before belong to the other
  // object.
  EXPECT_EQ(back.StoryParagraphs(back.Stories(dsHeader)[0]), QStringList{U("Договор 15/2026")});
  EXPECT_EQ(back.StoryParagraphs(back.Stories(dsFooter)[0]), QStringList{U("Подпись: Иванов")});
}

namespace {
// The marker paragraph stands directly before the table, which is how the table is found. Row 0 is
// the heading, row 1 the template row with markers, row 2 the total that must stay below the rows
// added.
QByteArray TableDocument() {
  return MakeDocx(Para(TextRun("Смета")) + Para(TextRun("[Строки]")) +
                  Table(Row({"№", "Наименование"}) + Row({"[№]", "[Строки_Имя]"}) + Row({"Итого", ""})) +
                  Para(TextRun("Конец")));
}
}  // namespace

TEST(DocxTemplate, TableAfterAMarkerGrowsFromItsTemplateRow) {
  TDocxTemplate doc;
  doc.Open(TableDocument());
  TDocxMarker m = doc.FindMarker(0, U("Строки"));
  ASSERT_TRUE(m.Found());
  // The table is taken while the marker is still in the text; the handle keeps working after the
  // marker is replaced, as the rows read below show.
  TDocxTable t = doc.TableAfter(m);
  ASSERT_TRUE(t.Valid());
  // An empty value removes the marker but leaves its paragraph, which appears as the empty second
  // entry in the reopened story.
  doc.Replace(m, QString());
  EXPECT_EQ(Rows(t), (std::vector<QStringList>{{U("№"), U("Наименование")}, {U("[№]"), U("[Строки_Имя]")}, {U("Итого"), U("")}}));

  // last is the row after which the next copy goes, at first the template row itself. Gvozdi's
  // copy lands in row 2 and gets number 2 - 1 = 1; the next lands in row 3 and gets number 2.
  // Passing last on keeps the rows in the order of the list.
  int last = 1;
  for (const char* name : {"Гвозди", "Шурупы"}) {
    last = t.CloneRowAfter(1, last);
    t.SetCellText(last, 0, QString::number(last - 1));
    t.SetCellText(last, 1, U(name));
  }
  // The template row goes only after the loop, since each copy is made from row 1. The copies then
  // move up from rows 2 and 3 to rows 1 and 2.
  t.DeleteRow(1);
  EXPECT_EQ(Rows(t), (std::vector<QStringList>{{U("№"), U("Наименование")}, {U("1"), U("Гвозди")}, {U("2"), U("Шурупы")},
                                               {U("Итого"), U("")}}));
  TDocxTemplate back;
  back.Open(doc.Save());
  // The story lists cell paragraphs in reading order among the body's own, and the empty cell
  // beside the total counts as an entry too.
  EXPECT_EQ(back.StoryParagraphs(0),
            (QStringList{U("Смета"), U(""), U("№"), U("Наименование"), U("1"), U("Гвозди"), U("2"), U("Шурупы"), U("Итого"),
                         U(""), U("Конец")}));
  // No table follows the last paragraph.
  EXPECT_FALSE(back.TableAfter(back.FindText(0, U("Конец"))).Valid());
}

TEST(DocxTemplate, RangesAreDeletedAndCopied) {
  TDocxTemplate doc;
  doc.Open(MakeDocx(Para(TextRun("Начало [Раздел] первый")) + Para(TextRun("средний")) + Para(TextRun("последний [Конец параметра] хвост")) +
                    Para(TextRun("Абзац А")) + Para(TextRun("Абзац Б"))));
  const TDocxMarker a = doc.FindText(0, U("Абзац А")), b = doc.FindText(0, U("Абзац Б"));
  ASSERT_TRUE(a.Found() && b.Found());
  // The first two arguments are the first and last paragraph to copy, the third is the one they go
  // after. Five paragraphs become seven.
  EXPECT_TRUE(doc.CopyParagraphsAfter(a.Paragraph, b.Paragraph, b.Paragraph));
  // The range takes in both markers and all between them. What is left of the first and third
  // paragraph joins into one, with the space from each side, so "Начало " and " хвост" give two
  // spaces and seven paragraphs become five.
  doc.DeleteRange(doc.FindMarker(0, U("раздел")), doc.FindMarker(0, U("конец параметра")));
  EXPECT_EQ(doc.StoryParagraphs(0), (QStringList{U("Начало  хвост"), U("Абзац А"), U("Абзац Б"), U("Абзац А"), U("Абзац Б")}));
  // An end before its start is refused and changes nothing.
  const QStringList before = doc.StoryParagraphs(0);
  EXPECT_THROW(doc.DeleteRange(doc.FindText(0, U("Абзац Б")), doc.FindText(0, U("Абзац А"))), EAmbError);
  EXPECT_EQ(doc.StoryParagraphs(0), before);
}

TEST(DocxTemplate, DamagedDocumentRaises) {
  TDocxTemplate doc;
  // Three kinds of damage end in the same exception: bytes that are no zip, a main part whose
  // elements are not closed, and a zip without word/document.xml.
  EXPECT_THROW(doc.Open(QByteArray("not a zip")), EAmbError);
  EXPECT_THROW(doc.Open(ZipPackage({{"word/document.xml", "<w:document><w:body>"}})), EAmbError);
  EXPECT_THROW(doc.Open(ZipPackage({{"other.xml", "<a/>"}})), EAmbError);
}

TEST(DocxTemplate, EmptiedTablesLeaveADocumentTheOfficeProgramConverts) {
  TDocxTemplate doc;
  doc.Open(TableDocument());
  TDocxMarker m = doc.FindMarker(0, U("Строки"));
  TDocxTable t = doc.TableAfter(m);
  ASSERT_TRUE(t.Valid());
  // The total row is the last of three, so two remain and its text must not come back in the PDF.
  t.DeleteRow(t.RowCount() - 1);
  EXPECT_EQ(t.RowCount(), 2);
  // One row of three columns, placed between the marker's paragraph and the old table. Cell (0, 2)
  // is therefore its last one, and the two before it stay empty.
  TDocxTable added = doc.InsertTableAfter(m, 1, 3);
  added.SetCellText(0, 2, U("Новая ячейка"));
  // Deleting the table makes its handle invalid, while the marker found before these changes can
  // still be replaced.
  t.Delete();
  EXPECT_FALSE(t.Valid());
  doc.Replace(m, U("Без таблицы"));
  const QByteArray bytes = doc.Save();
  TDocxTemplate back;
  back.Open(bytes);
  EXPECT_EQ(back.StoryParagraphs(0), (QStringList{U("Смета"), U("Без таблицы"), U(""), U(""), U("Новая ячейка"), U("Конец")}));

  // The checks above need no LibreOffice and have run by now; only the conversion below depends on
  // it.
  AMB_SKIP_WITHOUT_OFFICE();
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("filled.docx")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  // Closing flushes the bytes to disk before another program reads the file.
  f.close();
  const QString pdf = dir.filePath(QStringLiteral("filled.pdf"));
  ConvertOfficeDocument(f.fileName(), pdf);
  QProcess p;
  // The "-" sends the text to standard output. The wait also fails when pdftotext cannot be
  // started, so a machine with LibreOffice needs this tool as well.
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains(U("Без таблицы")) && text.contains(U("Новая ячейка")) && text.contains(U("Конец"))) << text.toStdString();
  EXPECT_FALSE(text.contains(U("Итого")));
}

TEST(DocxTemplate, ADocumentWrittenByTheOfficeProgramIsFilled) {
  AMB_SKIP_WITHOUT_OFFICE();
  // The office program writes the template anew (its own runs, styles and section settings).
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("made.docx")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The number marker is split between a bold and a plain run, so the search must still join runs
  // after the office program has written its own.
  f.write(MakeDocx(Para(TextRun("Смета № [Ном", "<w:b/>") + TextRun("ер] от [Дата]")) + Para(TextRun("[Строки]")) +
                       Table(Row({"№", "Наименование"}) + Row({"[№]", "[Строки_Имя]"})),
                   Para(TextRun("Организация [Фирма]")), Para(TextRun("Исполнитель [Подпись]"))));
  f.close();
  const QString odt = dir.filePath(QStringLiteral("made.odt")), docx = dir.filePath(QStringLiteral("office.docx"));
  // Going to ODT and back means the file opened below was written by the office program's exporter
  // and not by MakeDocx.
  ConvertOfficeDocument(f.fileName(), odt);
  ConvertOfficeDocument(odt, docx);
  QFile office(docx);
  ASSERT_TRUE(office.open(QIODevice::ReadOnly));

  TDocxTemplate doc;
  doc.Open(office.readAll());
  ASSERT_FALSE(doc.Stories(dsHeader).empty());
  ASSERT_FALSE(doc.Stories(dsFooter).empty());
  EXPECT_EQ(doc.ReplaceAll(0, U("номер"), U("17")), 1);
  EXPECT_EQ(doc.ReplaceAll(0, U("Дата"), U("01.03.2026")), 1);
  // How many header stories the exporter writes is not fixed here, so the counts are summed and at
  // least one is expected. The footers are not counted; the PDF text shows whether they were
  // filled.
  int inHeaders = 0;
  for (int s : doc.Stories(dsHeader)) inHeaders += doc.ReplaceAll(s, U("Фирма"), U("ГБУ \"Центр\""));
  EXPECT_GE(inHeaders, 1);
  for (int s : doc.Stories(dsFooter)) doc.ReplaceAll(s, U("Подпись"), U("Петров П.П."));
  TDocxMarker m = doc.FindMarker(0, U("Строки"));
  TDocxTable t = doc.TableAfter(m);
  ASSERT_TRUE(t.Valid());
  doc.Replace(m, QString());
  // The rows grow as in the table test, but here no total row follows the template row.
  int last = 1;
  for (const char* name : {"Кирпич", "Цемент"}) {
    last = t.CloneRowAfter(1, last);
    t.SetCellText(last, 0, QString::number(last - 1));
    t.SetCellText(last, 1, U(name));
  }
  t.DeleteRow(1);
  // The paper size is set before Save, so the converted PDF comes from the changed section
  // settings.
  doc.SetPaperA4();

  QFile filled(dir.filePath(QStringLiteral("filled.docx")));
  ASSERT_TRUE(filled.open(QIODevice::WriteOnly));
  filled.write(doc.Save());
  filled.close();
  const QString pdf = dir.filePath(QStringLiteral("filled.pdf"));
  ConvertOfficeDocument(filled.fileName(), pdf);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* want : {"Смета № 17 от 01.03.2026", "Организация ГБУ \"Центр\"", "Исполнитель Петров П.П.", "Кирпич", "Цемент"})
    EXPECT_TRUE(text.contains(U(want))) << want << "\n" << text.toStdString();
  // No value put in holds a bracket, so one left in the text means an unfilled marker or a
  // template row that was not deleted.
  EXPECT_FALSE(text.contains(QLatin1Char('['))) << text.toStdString();
}
