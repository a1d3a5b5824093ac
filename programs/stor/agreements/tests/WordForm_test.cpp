// The template and text windows on the real test database: the names a template's save writes,
// the type's default template, a text copied without being opened, a text made by template,
// and the generated text converted by the office program.
#include "AgrFixture.h"
#include "AgrRecords.h"
#include "DefParForm.h"
#include "DocxTemplate.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "DataSet.h"
#include "GridMaket.h"
#include "GuiTest.h"
#include "OfficeAutomation.h"
#include "OfficeConvert.h"
#include "OfficeSkip.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "WordForm.h"
#include "ZipPackage.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {

// The paragraph holds one run with one text node, so a marker such as [Имя] is never split between
// runs. Text is put in unescaped: pass no &, < or >. The preserve attribute keeps leading and
// trailing spaces, and an empty Text still gives a paragraph.
QString P(const char* Text) { return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(QString::fromUtf8(Text)); }

// Builds the smallest package that still has two stories, a body and a page header. Body and
// Header are ready paragraph markup, as P returns it. The header is reached through the id rIdH,
// which must be the same in the section properties and in document.xml.rels; otherwise the header
// part is in the package but belongs to no section.
QByteArray Docx(const QString& Body, const QString& Header) {
  const QString ns = QStringLiteral("xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"");
  // Both values go into one arg call, which replaces them in a single pass, so a %1 or %2 inside
  // Body would stay as text.
  const QString doc = QStringLiteral("<w:document %1><w:body>%2<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/>"
                                     "</w:sectPr></w:body></w:document>")
                          .arg(ns, Body);
  return ZipPackage(
      {{"[Content_Types].xml",
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/header1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
        "</Types>"},
       {"_rels/.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
       {"word/document.xml", doc.toUtf8()},
       {"word/_rels/document.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rIdH\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" Target=\"header1.xml\"/></Relationships>"},
       {"word/header1.xml", QStringLiteral("<w:hdr %1>%2</w:hdr>").arg(ns, Header).toUtf8()}});
}

// Lower-case hex serves both ways: after \x it is a bytea literal for an INSERT, and it compares
// directly with what encode(Doc,'hex') returns.
QString Hex(const QByteArray& B) { return QString::fromLatin1(B.toHex()); }

class WordFormTest : public AgrDbTest {
protected:
  void SetUp() override {
    AgrDbTest::SetUp();
    // The type's default is template 9, which is not created here: a test that needs it adds it,
    // and a test with template 5 sees a default that is some other template. Срок has two values
    // on purpose, 10 дней as the type's default and 20 дней for agreement 10, so a generated text
    // shows which of them was taken.
    Admin->Exec(U("INSERT INTO AgrType (KeyAgrType, Name, Kind, Agr_id, DefMktCode) VALUES (1, 'Смета', 1, 6, 9);"
                  "INSERT INTO AgrDefPar (AgrID, Name, FName, Comm, MainName, Kind, FFlg, pType, Path) VALUES"
                  " (6,'Имя','dname','имя заказчика','',0,0,0,'\\'), (6,'Сумма','summa','сумма','',0,6,0,'\\'),"
                  " (6,'Раздел','n','раздел','',0,0,3,'\\Разделы\\');"
                  "INSERT INTO AgrBody (AgrID, ParName, Kind, Body) VALUES (6,'',0,'SELECT ''ООО \"Ромашка\"'' AS dname, 1234.5 AS summa'),"
                  " (6,'Раздел',0,'SELECT 1 AS n');"
                  "INSERT INTO AgrParm (KeyPar, AgrTypeCode, Name, Comm, DefValue) VALUES (1, 1, 'Срок', 'срок работ', '10 дней');"
                  "INSERT INTO AgrParValue (AgrCode, Agr_Id, ParName, ParComm, ParValue) VALUES (10, 6, 'Срок', 'срок работ', '20 дней')"));
    // The windows are given this reference standing on type 1, so the row must be read before a
    // test opens a form.
    Ref = MakeRef();
    ASSERT_TRUE(Ref->ReadByCode(Variant(1)));
  }
  // The template always belongs to type 1 and has the same name; tests tell templates apart by
  // Key. Key is filled in first, then the name and the hex together.
  void AddTemplate(int Key, const QByteArray& Data) {
    Admin->Exec(QStringLiteral("INSERT INTO AgrMaket (KeyMkt, AgrTypeCode, Name, Maket) VALUES (%1, 1, '%2', '\\x%3')")
                    .arg(Key)
                    .arg(U("Договор подряда"), Hex(Data)));
  }
  // A new text Rec of Agreement in Form, shown.
  void ShowNewText(TWordDocForm& Form, TFldsRec* Agreement, TWDocRec& Rec) {
    // The type and agreement are set before the mode and record, and the window is shown last. The
    // pending events are run so that the caller finds the controls in their final state. Callers
    // declare the agreement and Rec before the form, so both outlive it.
    Form.SetupForType(actAdd, Agreement, Ref, &Rec);
    Form.SetModeAndRecord(actAdd, &Rec);
    Form.show();
    QApplication::processEvents();
  }
  // The template window changing Rec, shown.
  void Show(TMaketForm& Form, TWMaketRec& Rec) {
    // The same order as for a text: first the type, then the record, then show.
    Form.SetAgrType(Ref);
    Form.SetModeAndRecord(actChange, &Rec);
    Form.show();
    QApplication::processEvents();
  }
  TTestAgrTypeRC* Ref = nullptr;
};

}  // namespace

// Saves template 5 twice. The first save has the default ticked and a document handed back to the
// office object, which counts as an edit though the bytes are the same; the second has the tick
// removed and the document untouched. The names are read in ctid order, the physical order of
// freshly inserted rows, and chr(1), the header mark, is shown as #1 to make it readable.
TEST_F(WordFormTest, SavingATemplateWritesItsNamesByStoryAndMovesTheDefault) {
  // Markers stand only in the header, so a name without the mark would mean that the body was
  // credited with it. The marker [срок] is in lower case while the parameter is Срок: the stored
  // name must have the parameter's spelling.
  AddTemplate(5, Docx(P("Без меток"), P("Заказчик [Имя], срок [срок]")));
  TWMaketRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(5)));
  {
    // The inner block destroys this window before the record is read again for the second one.
    TMaketForm form;
    Show(form, rec);
    EXPECT_EQ(form.eType->text(), U("Смета"));
    EXPECT_FALSE(form.chkDefault->isChecked());  // the type's default is another template
    EXPECT_EQ(form.Tree->Grid->topLevelItemCount(), 2);  // "Параметры документа" and the folder "Разделы"
    EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/stor_agr_template.png")));
    form.chkDefault->setChecked(true);
    // The clerk edited the document in the office program.
    WordObject()->SetDocument(WordObject()->CurrentDocument());
    form.BtnOk->click();
    QApplication::processEvents();
  }
  // The version line first; the markers of the page header only, marked as header names.
  EXPECT_EQ(Scalar(U("SELECT string_agg(replace(ParName, chr(1), '#1'), '|' ORDER BY ctid) FROM ParRefs WHERE MktCode=5")),
            U("AmbrelWordLib Version 1.0|Имя#1|Срок#1"));
  EXPECT_EQ(Scalar(U("SELECT DefMktCode FROM AgrType WHERE KeyAgrType=1")), QStringLiteral("5"));

  // Cleared on the default template, the type has no default; the document unchanged is not written.
  Admin->Exec(U("UPDATE AgrMaket SET Name='Договор' WHERE KeyMkt=5"));
  // The name was changed by SQL, past the record, so the row is read again before the second
  // window gets it.
  ASSERT_TRUE(rec.ReadByKey(Variant(5)));
  TMaketForm form;
  Show(form, rec);
  EXPECT_TRUE(form.chkDefault->isChecked());
  form.chkDefault->setChecked(false);
  // The table is emptied so that a rewrite of the names would show: after this save the count must
  // still be 0.
  Admin->Exec(U("DELETE FROM ParRefs"));
  form.BtnOk->click();
  QApplication::processEvents();
  // Zero in DefMktCode stands for a type without a default.
  EXPECT_EQ(Scalar(U("SELECT DefMktCode FROM AgrType WHERE KeyAgrType=1")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM ParRefs")), QStringLiteral("0"));
}

// A new template ticked as the default is the type's default under the key it is stored with.
TEST_F(WordFormTest, NewTemplateTickedAsDefaultBecomesTheDefault) {
  TWMaketRec rec;
  rec.ClearValues();
  // A new row carries nothing after ClearValues, so its type is set by hand; the window is then
  // opened on a template of type 1.
  rec.FieldByName(QStringLiteral("AgrTypeCode"))->SetAsInteger(1);
  TMaketForm form;
  form.SetAgrType(Ref);
  form.SetModeAndRecord(actAdd, &rec);
  form.show();
  QApplication::processEvents();
  amb::test::typeText(form.eName, U("Новый шаблон"));
  // The row has no key at this moment, so a default written before the row is stored could not
  // match the key found below.
  form.chkDefault->setChecked(true);
  form.BtnOk->click();
  QApplication::processEvents();
  // The key is not known beforehand, so the row is found by its unique name.
  const QString key = Scalar(U("SELECT KeyMkt FROM AgrMaket WHERE Name='Новый шаблон'"));
  ASSERT_FALSE(key.isEmpty());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DefMktCode FROM AgrType WHERE KeyAgrType=1")), key);
}

// The copy is confirmed without touching the document. The test then needs two rows, the new one
// with the source's bytes and row 3 unchanged.
TEST_F(WordFormTest, TextCopiedWithoutOpeningKeepsItsDocument) {
  const QByteArray source = Docx(P("Текст источника"), P(""));
  // MktCode is 0, so the copy's document can come only from the source row and not from a
  // template.
  Admin->Exec(QStringLiteral("INSERT INTO AgrDoc (KeyAgrDoc, AgrCode, Agr_ID, Comm, MktCode, Doc) VALUES (3, 10, 6, 'исходный', 0, '\\x%1')")
                  .arg(Hex(source)));
  auto agreement = AgreementOfType1();
  TWDocRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(3)));
  TWordDocForm form;
  form.SetupForType(actCopy, agreement.get(), Ref, &rec);
  form.SetModeAndRecord(actCopy, &rec);
  form.show();
  QApplication::processEvents();
  form.BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AgrDoc")), QStringLiteral("2"));
  // With two rows in the table, the one whose key is not 3 is the copy.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT encode(Doc,'hex') FROM AgrDoc WHERE KeyAgrDoc<>3")), Hex(source));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT encode(Doc,'hex') FROM AgrDoc WHERE KeyAgrDoc=3")), Hex(source));
}

// The button beside "Шаблон" chooses among the type's templates; the choice becomes the text's
// template and the type's default, and the drop-down shows it.
TEST_F(WordFormTest, TemplateButtonChoosesAmongTheTypesTemplates) {
  // Template 9 is the type's default and has a document; template 12 has a name only. Choosing 12
  // therefore changes both the text's template and the default.
  AddTemplate(9, Docx(P("Договор"), P("")));
  Admin->Exec(U("INSERT INTO AgrMaket (KeyMkt, AgrTypeCode, Name) VALUES (12, 1, 'Дополнительное соглашение')"));
  auto agreement = AgreementOfType1();
  TWDocRec rec;
  rec.ClearValues();
  TWordDocForm form;
  ShowNewText(form, agreement.get(), rec);
  int offered = -1;
  // The handler is set before the click, because the click opens a modal list and does not return
  // until it is closed. If the window is of another class, the ASSERT leaves only the lambda and
  // offered stays -1, which fails the check below.
  amb::test::onModal([&](QWidget* W) {
    auto* list = qobject_cast<TGridMaket*>(W);
    ASSERT_TRUE(list) << W->metaObject()->className();
    TDataSet* ds = list->GetDataSet();
    offered = ds->RecordCount();
    // Walks to the row with key 12; the end of the data stops the loop too.
    for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("KeyMkt"))->AsInteger() != 12;) ds->Next();
    list->BtnSelect->trigger();
  });
  form.eTemplateButton->click();
  QApplication::processEvents();
  EXPECT_EQ(offered, 2);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("MktCode"))->GetAsInteger(), 12);
  EXPECT_EQ(form.eTemplate->currentText(), U("Дополнительное соглашение"));
  // The text has not been saved yet: the choice alone has already written the type's default.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DefMktCode FROM AgrType WHERE KeyAgrType=1")), QStringLiteral("12"));
  amb::test::leaveWithoutSaving([&form] { form.BtnCancelClick(); });
}

TEST_F(WordFormTest, TextMadeByTemplateIsStoredAndConvertsToPdf) {
  // Имя stands in both stories, so the names added next list it twice, plain for the body and with
  // chr(1) for the header.
  AddTemplate(9, Docx(P("Договор с [Имя] на сумму [Сумма], срок [Срок]."), P("Заказчик: [Имя]")));
  // The names as the template's save writes them.
  Admin->Exec(U("INSERT INTO ParRefs (ParName, MktCode) VALUES ('AmbrelWordLib Version 1.0', 9), ('Имя', 9), ('Сумма', 9),"
                " ('Срок', 9), ('Имя' || chr(1), 9)"));
  auto agreement = AgreementOfType1();
  TWDocRec rec;
  rec.ClearValues();
  TWordDocForm form;
  ShowNewText(form, agreement.get(), rec);
  EXPECT_EQ(form.eTemplate->currentText(), U("Договор подряда"));  // the type's default
  amb::test::typeText(form.EComm, U("Основной текст"));
  {
    // Without a template: the message; with one and no stored text: made at once.
    amb::test::ScriptedPrompter prompter;
    // No answer is scripted, and the list of texts must stay empty: the first making of a text
    // asks nothing.
    form.BtnMaket->click();
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  }
  {
    // A text is there now: making it again is asked, and Cancel leaves it; another template is
    // taken only when the clerk agrees to lose the text.
    amb::test::ScriptedPrompter prompter;
    // Answers are used in the order of the questions: Cancel for making the text again, No for
    // changing the template.
    prompter.Answer(IDCANCEL).AnswerNo();
    const QByteArray made = WordObject()->CurrentDocument();
    form.BtnMaket->click();
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so the signal is emitted by hand.
    form.eTemplate->setCurrentIndex(0);
    emit form.eTemplate->activated(0);
    EXPECT_EQ(prompter.Texts(), (QStringList{U("Ранее созданный текст будет изменён. Создать текст заново?"), U("Текущий текст будет уничтожен?")}));
    EXPECT_EQ(WordObject()->CurrentDocument(), made);
    EXPECT_EQ(form.eTemplate->currentText(), U("Договор подряда"));
  }
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/stor_agr_text.png")));
  form.BtnOk->click();
  QApplication::processEvents();
  const QString key = Scalar(QStringLiteral("SELECT KeyAgrDoc FROM AgrDoc"));
  ASSERT_FALSE(key.isEmpty());
  TDocxTemplate doc;
  // The document is fetched as hex text and turned back into bytes before it is opened.
  doc.Open(QByteArray::fromHex(Scalar(QStringLiteral("SELECT encode(Doc,'hex') FROM AgrDoc")).toLatin1()));
  // Story 0 is the body, one paragraph here. The sum 1234.5 becomes 1234 руб. 50 коп., and the
  // term is the agreement's 20 дней, not the type's 10 дней.
  EXPECT_EQ(doc.StoryParagraphs(0), QStringList{U("Договор с ООО \"Ромашка\" на сумму 1234 руб. 50 коп., срок 20 дней.")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Comm || '/' || MktCode || '/' || AgrCode FROM AgrDoc")), U("Основной текст/9/10"));

  // The text as the office program prints it.
  AMB_SKIP_WITHOUT_OFFICE();
  // The checks of the stored text stand above the skip, so they run on a machine without the
  // office program as well.
  QTemporaryDir dir;
  QFile out(dir.path() + QStringLiteral("/text.docx"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(doc.Save());
  // Closed before the conversion: the converter opens the file by name and must find all the bytes
  // written.
  out.close();
  const QString pdf = dir.path() + QStringLiteral("/text.pdf");
  ConvertOfficeDocument(out.fileName(), pdf);
  QProcess text;
  // The dash sends the text to standard output. If the tool cannot be started, waitForFinished
  // returns false and the test stops at the next line.
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(printed.contains(U("Договор с ООО \"Ромашка\" на сумму 1234 руб. 50 коп., срок 20 дней."))) << printed.toStdString();
  // The header is checked in the printed text, since story 0 above did not include it.
  EXPECT_TRUE(printed.contains(U("Заказчик: ООО \"Ромашка\""))) << printed.toStdString();
  QProcess png;
  // With -singlefile only the first page is drawn and no page number is added to the name.
  png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"), pdf,
                                         amb::test::screensFolder() + QStringLiteral("/stor_agr_text_pdf")});
  EXPECT_TRUE(png.waitForFinished(30000));
}
