// Agreement texts generated on the real test database from templates made here: the extracted
// paragraphs of the main text, the page header and the page footer against golden texts.
#include "AgrFixture.h"
#include "AgrTextGeneration.h"
#include "AmbQuery.h"
#include "DateTexts.h"
#include "DocxTemplate.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "ZipPackage.h"

#include <QtWidgets/QWidget>

namespace {

// Builds small word-processing packages in memory, stores them as templates and compares the
// generated document with golden paragraph lists. The markup helpers make the body, header and
// footer, Docx zips them, AddTemplate saves the bytes together with the parameter names the
// template uses, and Generate produces the document and reads it back. SetUp fills one area whose
// query rows are deliberately out of order, repeated or missing, so the expected lists show how
// rows are picked. A scripted prompter has to exist before the generation, since the messages are
// part of what is checked.
QString P(const QString& Text) { return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(Text); }
QString P(const char* Text) { return P(QString::fromUtf8(Text)); }
// A paragraph whose marker the editor split over two runs.
QString PSplit(const char* A, const char* B) {
  // The second run is bold, so the two halves of the marker cannot be taken for one run. Both
  // texts go in through one arg call, which leaves a percent sequence inside either of them alone.
  return QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>%2</w:t></w:r></w:p>")
      .arg(QString::fromUtf8(A), QString::fromUtf8(B));
}
// A cell holds its text as a paragraph of its own, so in the golden lists a row of two cells shows
// up as two entries, such as "1" and "r2a".
QString Tr(std::initializer_list<const char*> Cells) {
  QString s = QStringLiteral("<w:tr>");
  for (const char* c : Cells) s += QStringLiteral("<w:tc>") + P(c) + QStringLiteral("</w:tc>");
  return s + QStringLiteral("</w:tr>");
}
QString Tbl(const QString& Rows) { return QStringLiteral("<w:tbl>") + Rows + QStringLiteral("</w:tbl>"); }

const char* const Ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Body, Header and Footer are ready markup, not plain text: they are pasted in unescaped, so they
// must be well-formed fragments that use the w prefix.
QByteArray Docx(const QString& Body, const QString& Header, const QString& Footer) {
  const QString ns = QString::fromLatin1(Ns);
  // The section properties close the body and tie it to the header and footer by relationship id;
  // without these references the two parts would lie in the package unused.
  const QString doc = QStringLiteral("<w:document %1><w:body>%2<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/>"
                                     "<w:footerReference w:type=\"default\" r:id=\"rIdF\"/></w:sectPr></w:body></w:document>")
                          .arg(ns, Body);
  // The ids here must equal those in the section properties, and the targets are relative to the
  // word folder, so header1.xml means word/header1.xml.
  const QByteArray rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rIdH\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" Target=\"header1.xml\"/>"
      "<Relationship Id=\"rIdF\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" Target=\"footer1.xml\"/>"
      "</Relationships>";
  const QByteArray types =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
      "<Override PartName=\"/word/header1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
      "<Override PartName=\"/word/footer1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
      "</Types>";
  // The package-level relationship is what leads a reader from the archive to the main document
  // part.
  const QByteArray root =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
      "</Relationships>";
  // Part names must agree with the content types and the relationship targets above; renaming one
  // means changing it in all of these places.
  return ZipPackage({{"[Content_Types].xml", types},
                     {"_rels/.rels", root},
                     {"word/document.xml", doc.toUtf8()},
                     {"word/_rels/document.xml.rels", rels},
                     {"word/header1.xml", QStringLiteral("<w:hdr %1>%2</w:hdr>").arg(ns, Header).toUtf8()},
                     {"word/footer1.xml", QStringLiteral("<w:ftr %1>%2</w:ftr>").arg(ns, Footer).toUtf8()}});
}

QStringList L(std::initializer_list<const char*> Lines) {
  QStringList out;
  for (const char* l : Lines) out << QString::fromUtf8(l);
  return out;
}

class AgrTextGenerationTest : public AgrDbTest {
protected:
  // The base SetUp must run first: it empties the tables and opens the current database, on which
  // the reference is then made.
  void SetUp() override {
    AgrDbTest::SetUp();
    // Area 6: plain values from the main query, a section S with its field SF and its table T2,
    // an empty section Z, a table T with two row types, an empty table E, areas AR and OPEN.
    Admin->Exec(U(
        "INSERT INTO AgrType (KeyAgrType, Name, Kind, Agr_id) VALUES (1, 'Смета', 1, 6);"
        "INSERT INTO AgrDefPar (AgrID, Name, FName, Comm, MainName, Kind, FFlg, pType, Path) VALUES"
        " (6,'Имя','dname','имя','',0,0,0,'\\'), (6,'Same','same','то же','',0,0,0,'\\'),"
        " (6,'A','nest','вложенный','',0,0,0,'\\'), (6,'Other','oth','другой','',0,0,0,'\\'),"
        " (6,'Сумма','summa','сумма','',0,6,0,'\\'), (6,'Юрлицо','dname','только юрлиц','',1,0,0,'\\'),"
        " (6,'S','num','раздел','',0,0,3,'\\'), (6,'SF','txt','поле','S',0,0,5,'\\'),"
        " (6,'T2','rt','таблица раздела','S',0,0,1,'\\'), (6,'T2_V','v','колонка','T2',0,0,2,'\\'),"
        " (6,'Z','num','пустой раздел','',0,0,3,'\\'),"
        " (6,'T','rt','таблица','',0,0,1,'\\'), (6,'T_N','n','колонка','T',0,0,2,'\\'),"
        " (6,'TT1','','тип 1','T',0,1,4,'\\'), (6,'TT2','','тип 2','T',0,2,4,'\\'),"
        " (6,'E','','пустая','',0,0,1,'\\'),"
        " (6,'AR','','область','',0,0,6,'\\'), (6,'F','fv','поле области','AR',0,0,7,'\\'),"
        " (6,'OPEN','','открытая','',0,0,6,'\\');"
        "INSERT INTO AgrBody (AgrID, ParName, Kind, Body) VALUES"
        " (6,'',0,'SELECT ''doc'' AS dname, ''Д'' AS same, ''[Other]'' AS nest, ''x'' AS oth, 1234.5 AS summa WHERE :AgrCode=10'),"
        " (6,'S',0,'SELECT * FROM (VALUES (1,''a''),(2,''b''),(2,''b2''),(3,''c''),(4,''d'')) v(num, txt)'),"
        " (6,'T2',0,'SELECT * FROM (VALUES (2,''r2a''),(4,''r4''),(2,''r2b''),(3,''r3'')) t(num, v)'),"
        " (6,'Z',0,'SELECT 1 AS num WHERE false'),"
        " (6,'T',0,'SELECT * FROM (VALUES (2,''two''),(1,''one''),(3,''three'')) t(rt, n)'),"
        " (6,'E',0,'SELECT 1 AS rt WHERE false'),"
        " (6,'AR',0,'SELECT * FROM (VALUES (''f1''),(''f2'')) a(fv)'),"
        " (6,'OPEN',0,'SELECT 1 AS fv');"
        "INSERT INTO AgrParValue (AgrCode, Agr_Id, ParName, ParComm, ParValue) VALUES (10, 6, 'Same', NULL, 'agr');"));
    // The main query has a row only for agreement 10, which is the number this record carries. The
    // reference gets a plain pointer, so the record is kept in the fixture for the length of the
    // test.
    Rec = AgreementOfType1();
    Ref = MakeRefOf(Rec.get());
  }
  // The document goes in as a hex bytea literal and each name as a ParRefs row of the template.
  // Names are pasted into the SQL as they are, so they must not contain a single quote. An empty
  // list leaves the template without references, which changes how it is filled.
  void AddTemplate(int Key, const QByteArray& Data, const QStringList& Names) {
    Admin->Exec(QStringLiteral("INSERT INTO AgrMaket (KeyMkt, AgrTypeCode, Name, Maket) VALUES (%1, 1, 'ш', '\\x%2')")
                    .arg(Key)
                    .arg(QString::fromLatin1(Data.toHex())));
    for (const QString& n : Names)
      Admin->Exec(QStringLiteral("INSERT INTO ParRefs (ParName, MktCode) VALUES ('%1', %2)").arg(n).arg(Key));
  }
  // The generated document's paragraphs: main text, header, footer.
  std::vector<QStringList> Generate(int Key) {
    // The form has to live through the generation; the result is then read from the shared Word
    // object, not from the form.
    QWidget form;
    GenerateIntoForm(Ref, Key, &form);
    TDocxTemplate doc;
    doc.Open(WordObject()->CurrentDocument());
    // Story 0 is the main text. The templates made here have one header and one footer, so the
    // first story of each kind is the whole of it.
    return {doc.StoryParagraphs(0), doc.StoryParagraphs(doc.Stories(dsHeader).at(0)),
            doc.StoryParagraphs(doc.Stories(dsFooter).at(0))};
  }
  std::unique_ptr<TTableRec> Rec;
  TTestAgrTypeRC* Ref = nullptr;
};

}  // namespace

TEST_F(AgrTextGenerationTest, TemplateWithItsNamesIsFilledEverywhere) {
  // The section asks for numbers 2, 4 and 5: 2 and 4 exist, 5 has no row and is skipped. Number 2
  // occurs twice in the query, yet the section is printed once, with the first row's "b". Its
  // table takes just the rows of the same num, r2a and r2b for 2, although r4 stands between them,
  // and numbers them from 1 again in each section.
  const QString body =
      P("Договор [Имя] [Same] [A] [Сумма] [Юрлицо]") +
      P("[S]{2,4-5}") + P("Раздел [SF]") + P("[T2]") + Tbl(Tr({"№", "Знач"}) + Tr({"[№]", "[T2_V]"})) + P("[Конец параметра]") +
      P("[Z]") + P("пусто") + P("[Конец параметра]") +
      P("[T]") + Tbl(Tr({"[TT1][№]", "[T_N]"}) + Tr({"[TT2][№]", "[T_N]!"})) +
      P("[E]") + Tbl(Tr({"[№]"})) +
      PSplit("[A", "R]Значения: [F], [F], [F].[_AR]") +
      P("[OPEN] без конца") + P("конец");
  // Besides the parameters of the main text the list carries a version entry and names with a
  // trailing character: 1 for those used in the header, 2 for those in the footer. Nested names
  // such as SF, T2 and F are not listed and are filled through the section, table or area that
  // holds them.
  const QStringList names = {U("AmbrelWordLib Version 1.0"), U("Имя"), U("Same"), U("A"), U("Сумма"), U("S"), U("Z"), U("T"),
                             U("E"), U("AR"), U("OPEN"), U("Имя") + QChar(1), U("Same") + QChar(1), U("Сумма") + QChar(2),
                             U("Имя") + QChar(2)};
  AddTemplate(5, Docx(body, P("Шапка [Имя] [Same]"), P("Подвал [Сумма] [Имя]")), names);
  amb::test::ScriptedPrompter prompter;
  // One answer for the one message expected, about the area OPEN that has no closing marker.
  prompter.Answer(IDOK);
  const auto stories = Generate(5);
  // The unclosed area is reported and its marker stays in the text, while the areas and tables
  // before it are still filled.
  EXPECT_EQ(prompter.Texts(), QStringList{U("OPEN: отсутствует конец параметра.")});
  // The agreement value wins over the document parameter of the same name; [A] gives [Other],
  // filled on the next pass; the kind-1 parameter does not serve an agreement of kind 0.
  EXPECT_EQ(stories[0], L({"Договор doc agr x 1234 руб. 50 коп. ",
                           "Раздел b", "", "№", "Знач", "1", "r2a", "2", "r2b",
                           "Раздел d", "", "№", "Знач", "1", "r4",
                           "", "1", "two!", "2", "one",
                           "",
                           "Значения: f1, f2, .",
                           "[OPEN] без конца", "конец"}));
  // The same parameters serve the header and footer, and the agreement's own value "agr" replaces
  // "Д" there too.
  EXPECT_EQ(stories[1], L({"Шапка doc agr"}));
  EXPECT_EQ(stories[2], L({"Подвал 1234 руб. 50 коп. doc"}));
}

TEST_F(AgrTextGenerationTest, TemplateWithoutNamesFillsOnlyPlainValuesOfTheMainText) {
  const QString body = P("[Имя] [Same]") + P("[T]") + Tbl(Tr({"[TT1][№]", "[T_N]"})) + P("[AR][F][_AR]");
  // No ParRefs rows are written, and this is the only thing that sets the template apart from one
  // with listed names.
  AddTemplate(6, Docx(body, P("Шапка [Имя]"), P("Подвал [Сумма]")), {});
  // No answers are scripted because no message is expected.
  amb::test::ScriptedPrompter prompter;
  const auto stories = Generate(6);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  // The table and the area are not filled: their markers stay for the clerk to see.
  EXPECT_EQ(stories[0], L({"doc agr", "[T]", "[TT1][№]", "[T_N]", "[AR][F][_AR]"}));
  // Without listed names even plain values are left unfilled outside the main text, though [Имя]
  // is filled in the body.
  EXPECT_EQ(stories[1], L({"Шапка [Имя]"}));
  EXPECT_EQ(stories[2], L({"Подвал [Сумма]"}));
}

TEST_F(AgrTextGenerationTest, NoTemplateAndBadSectionLists) {
  {
    // The inner block ends this prompter before the second one takes over, so the messages of the
    // two cases do not mix.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    QWidget form;
    // Key 0 stands for no template: the user is told so and the call returns.
    GenerateIntoForm(Ref, 0, &form);
    EXPECT_EQ(prompter.Texts(), QStringList{U("Отсутствует шаблон для генерации текста.")});
  }
  // A list that is no list prints every number; a section without its end stays as it is.
  const QString body = P("[S]{2,x}") + P("[SF]") + P("[Конец параметра]") + P("[Z]") + P("[SF]");
  AddTemplate(7, Docx(body, P(""), P("")), {U("S"), U("Z")});
  amb::test::ScriptedPrompter prompter;
  // Two messages are expected, first for the bad number list of S and then for the missing end of
  // Z.
  prompter.Answer(IDOK).Answer(IDOK);
  const auto stories = Generate(7);
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Неверно задан список номеров разделов"), U("Z: отсутствует конец параметра.")}));
  // The four letters are the sections 1 to 4, the repeated number 2 again giving only "b". The
  // last [SF] lies outside any closed section, so it is not filled.
  EXPECT_EQ(stories[0], L({"a", "b", "c", "d", "[Z]", "[SF]"}));
}

TEST_F(AgrTextGenerationTest, FormatParamValueByKind) {
  // FFlg selects the format. Format 6 drops the sign, so -12.3 gives 12 roubles 30 kopecks, and
  // turns NULL into a zero sum, whereas formats 0 and 1 turn NULL into an empty text. Format 2
  // gives nothing even for a filled value, and format 0 shortens a CR LF pair to a single CR.
  const struct {
    int FFlg;
    const char* Value;  // SQL
    QString Text;
  } cases[] = {
      {6, "1234.5", U("1234 руб. 50 коп.")},
      {6, "-12.3", U("12 руб. 30 коп.")},
      {6, "NULL::numeric", U("0 руб. 00 коп.")},
      {6, "0", U("0 руб. 00 коп.")},
      {3, "NULL::timestamp", DateTextQuotedOrBlank(U("20     "), TDateTime())},
      {3, "'2005-03-05'::timestamp", U("\"05\" марта 2005г.")},
      {2, "'abc'", QString()},
      {0, "E'a\\r\\nb'", U("a\rb")},
      {0, "NULL::text", QString()},
      {1, "21.01", U("Двадцать один рубль 01 копейка")},
      {1, "NULL::numeric", QString()},
      {5, "0", U("Ноль")},
      {7, "NULL::numeric", U("0,00")},
      {7, "1234.5", U("1\u00A0234,50")},
  };
  for (const auto& c : cases) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // The value is an SQL expression, so its cast decides the type of the column, also when it is
    // NULL.
    q.SQL().Assign({QStringLiteral("SELECT %1 AS v").arg(QString::fromUtf8(c.Value))});
    RunQuery(&q, true);
    // Starting from an old text proves that the output is overwritten, even where the result is
    // empty.
    QString text = U("старое");
    Ref->FormatParamValue(U("v"), q.FindField(U("v")), c.FFlg, text);
    EXPECT_EQ(text, c.Text) << c.FFlg << " " << c.Value;
    // Without the column every kind gives nothing.
    Ref->FormatParamValue(U("v"), nullptr, c.FFlg, text);
    // A missing column differs from a NULL one: format 6 gives "0 руб. 00 коп." for NULL but an
    // empty text here.
    EXPECT_EQ(text, QString()) << c.FFlg << " " << c.Value;
  }
}

// A section without a query is named only when the template uses it, and then stays unfilled
// with its marker and body as they were.
TEST_F(AgrTextGenerationTest, SectionWithoutQuery) {
  // The definition is added without an AgrBody row, which is what leaves the section with no
  // query.
  Admin->Exec(U("INSERT INTO AgrDefPar (AgrID, Name, FName, Comm, MainName, Kind, FFlg, pType, Path) VALUES (6,'NQ','num','без запроса','',0,0,3,'\\')"));
  // NQ is listed among the names but absent from the body, so no message may appear.
  AddTemplate(8, Docx(P("[Имя]"), P(""), P("")), {U("Имя"), U("NQ")});
  {
    amb::test::ScriptedPrompter prompter;
    EXPECT_EQ(Generate(8)[0], L({"doc"}));
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  }
  AddTemplate(9, Docx(P("[Имя]") + P("[NQ]") + P("x") + P("[Конец параметра]"), P(""), P("")), {U("Имя"), U("NQ")});
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // The missing query stops only this section: the plain value before it is still filled.
  EXPECT_EQ(Generate(9)[0], L({"doc", "[NQ]", "x", "[Конец параметра]"}));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Отсутствует текст запроса для раздела \"NQ\".")});
}
