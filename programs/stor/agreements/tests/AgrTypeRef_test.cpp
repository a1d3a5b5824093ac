// The agreement records, the Word object's blobs and the agreement-type reference on the real
// test database: keys, parameter definitions by kind, parameter values of an agreement, query
// parameters, template references and the area's main query.
#include "AgrFixture.h"
#include "AgrRecords.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "FldRec.h"
#include "LzhPack.h"
#include "MSBlob.h"
#include "GuiTest.h"
#include "OleContainer.h"
#include "ParReplaceForm.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "OfficeAutomation.h"
#include "ZipPackage.h"
#include "WParList.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// Runs the agreement records, the shared Word object and the agreement-type reference against real
// tables, then checks both the returned values and the rows left behind. Tests insert rows through
// the superuser connection, call the class under test, and read the result back with Scalar. The
// fixture empties the tables and restarts identities before each test, so literal keys such as 1
// or 2 can be relied on. Dialogs and messages are answered by a scripted prompter or a modal
// callback, which must be set up before the call that shows them.
class AgrTypeRefTest : public AgrDbTest {};

// A document's bytes as the server holds them.
QString Hex(const QByteArray& B) { return QString::fromLatin1(B.toHex()); }

// Builds an agreement record in memory; nothing is written to the database. CorSpr is declared but
// given no value, so a test that depends on the correspondent sets it itself. The caller owns the
// record and must keep it as long as the reference uses it.
std::unique_ptr<TTableRec> Agreement(int Code, int TypeCode) {
  auto rec = std::make_unique<TTableRec>();
  rec->DeclareFields({"AgrCode INTEGER", "TypeCode INTEGER", "CorSpr INTEGER", "Agr_ID INTEGER"});
  rec->FieldByName(QStringLiteral("AgrCode"))->SetAsInteger(Code);
  rec->FieldByName(QStringLiteral("TypeCode"))->SetAsInteger(TypeCode);
  rec->FieldByName(QStringLiteral("Agr_ID"))->SetAsInteger(6);
  return rec;
}

}  // namespace

TEST_F(AgrTypeRefTest, RecordsTakeTheirKeys) {
  // A row inserted by hand took identity 1 with a key of its own.
  Admin->Exec(QStringLiteral("INSERT INTO AgrMaket (KeyMkt, Name) VALUES (77, 'старый'); INSERT INTO AgrParm (KeyPar, Name) VALUES (10, 'X')"));
  // The template's key follows the identity column, not the largest key: after the row with key 77
  // and identity 1 the new row gets 2 in both columns, not 78.
  TWMaketRec maket;
  maket.ClearValues();
  maket.FieldByName(QStringLiteral("Name"))->SetAsString(U("Договор"));
  ASSERT_TRUE(maket.InsertRaising());
  EXPECT_EQ(maket.FieldByName(QStringLiteral("KeyMkt"))->GetAsInteger(), 2);
  EXPECT_EQ(Scalar(U("SELECT KeyMkt || '/' || Mkt_id FROM AgrMaket WHERE Name='Договор'")), QStringLiteral("2/2"));
  TWParmRec parm;
  parm.ClearValues();
  parm.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Y"));
  ASSERT_TRUE(parm.InsertRaising());
  // A parameter's key is one more than the largest present: 10 is taken by the row above, so this
  // one gets 11.
  EXPECT_EQ(parm.FieldByName(QStringLiteral("KeyPar"))->GetAsInteger(), 11);
  TWDocRec doc;
  doc.ClearValues();
  ASSERT_TRUE(doc.InsertRaising());
  // The difference of zero says that a document's key equals its identity, whatever number that
  // is.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT KeyAgrDoc - AgrDoc_id FROM AgrDoc")), QStringLiteral("0"));
}

TEST_F(AgrTypeRefTest, DocumentBlobsRoundTrip) {
  // The four rows get keys 1 to 4, and each serves one case below: new document, copy, save of an
  // emptied stream, packed value.
  Admin->Exec(QStringLiteral("INSERT INTO AgrMaket (Name) VALUES ('a'), ('b'), ('c'), ('d')"));
  // A container makes the sample document, so the bytes compared later are those of a complete
  // document.
  TOleContainer made;
  made.CreateObject(QStringLiteral("Word.Document"));
  QByteArray docx;
  made.SaveToStream(docx);
  ASSERT_FALSE(docx.isEmpty());

  // A new template: empty row, new document, filled and saved.
  TWordObject* w = WordObject();
  // The argument order is not the same in both directions: loading takes the key field before the
  // blob field, saving takes the blob field before the key field. All of them are strings, so a
  // swap would still compile.
  w->LoadFromDatabase(1, QStringLiteral("AgrMaket"), QStringLiteral("KeyMkt"), QStringLiteral("Maket"));
  EXPECT_FALSE(w->HasStoredDocument());
  // Preparing comes after loading and before attaching: it decides between the stored document and
  // a new one, and here, with an empty row, it makes a new one.
  ASSERT_TRUE(w->PrepareDocument());
  EXPECT_TRUE(w->NewDocument);
  ASSERT_TRUE(w->AttachToForm(nullptr, U("Шаблон")));
  // A freshly created document does not count as changed until something is put into it.
  EXPECT_FALSE(w->Modified());
  w->SetDocument(docx);
  ASSERT_TRUE(w->SaveDocument(QStringLiteral("AgrMaket"), QStringLiteral("Maket"), QStringLiteral("KeyMkt")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT encode(Maket,'hex') FROM AgrMaket WHERE KeyMkt=1")), Hex(docx));

  // Read back: the same bytes; a copy writes the loaded document under the new key.
  w->LoadFromDatabase(1, QStringLiteral("AgrMaket"), QStringLiteral("KeyMkt"), QStringLiteral("Maket"));
  EXPECT_EQ(w->DocumentStream, docx);
  ASSERT_TRUE(w->PrepareDocument());
  ASSERT_TRUE(w->AttachToForm(nullptr, U("Шаблон")));
  // The save goes to the row named by the blob's key, so changing the key after loading turns the
  // save into a copy, here from row 1 to row 2.
  w->Blob->KeyValue = Variant(2);
  ASSERT_TRUE(w->SaveDocument(QStringLiteral("AgrMaket"), QStringLiteral("Maket"), QStringLiteral("KeyMkt")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT encode(Maket,'hex') FROM AgrMaket WHERE KeyMkt=2")), Hex(docx));
  // The write emptied the stream: the next unchanged save writes NULL.
  Admin->Exec(QStringLiteral("UPDATE AgrMaket SET Maket='\\x01' WHERE KeyMkt=3"));
  // Row 3 is given a byte beforehand so that the NULL can be told from a save that did nothing.
  // Whoever copies one document to several rows must load or set it again before each save.
  w->Blob->KeyValue = Variant(3);
  ASSERT_TRUE(w->SaveDocument(QStringLiteral("AgrMaket"), QStringLiteral("Maket"), QStringLiteral("KeyMkt")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Maket IS NULL FROM AgrMaket WHERE KeyMkt=3")), QStringLiteral("t"));

  // A packed (LZHQ) value is read unpacked.
  QByteArray packed;
  PackStream(docx, packed);
  // Guards the case itself: without the packed prefix the load below would only repeat the plain
  // one.
  ASSERT_TRUE(packed.startsWith("LZHQ"));
  Admin->Exec(QStringLiteral("UPDATE AgrMaket SET Maket='\\x%1' WHERE KeyMkt=4").arg(Hex(packed)));
  w->LoadFromDatabase(4, QStringLiteral("AgrMaket"), QStringLiteral("KeyMkt"), QStringLiteral("Maket"));
  EXPECT_EQ(w->DocumentStream, docx);

  // A failed write is told with the document's caption and leaves the row.
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  w->Blob->KeyValue = Variant(4);
  // Puts content in, so that the save has something to write and fails on the column name alone.
  w->SetDocument(docx);
  EXPECT_FALSE(w->SaveDocument(QStringLiteral("AgrMaket"), QStringLiteral("NoSuchColumn"), QStringLiteral("KeyMkt")));
  ASSERT_EQ(prompter.Texts().size(), 1);
  // The caption in the message is the one given to AttachToForm earlier; loading another row did
  // not clear it.
  EXPECT_TRUE(prompter.Texts().first().startsWith(U("Ошибка при сохранении документа Шаблон\r\n")));
  // The row still holds the packed bytes, which also shows that reading a packed value does not
  // rewrite it.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT encode(Maket,'hex') FROM AgrMaket WHERE KeyMkt=4")), Hex(packed));
}

TEST_F(AgrTypeRefTest, DefinitionsByKind) {
  // The rows cover the kinds 0, 1, 2 and NULL, one definition of another area, and two queries for
  // the same parameter that differ only in kind.
  Admin->Exec(U("INSERT INTO AgrDefPar (AgrID, Name, FName, Comm, MainName, Kind, pType, Path) VALUES"
                " (6, 'Общий', 'f0', 'для всех', '', 0, 0, '\\'),"
                " (6, 'Юрлицо', 'f1', 'юр', '', 1, 0, '\\Стороны\\'),"
                " (6, 'Физлицо', 'f2', 'физ', '', 2, 0, NULL),"
                " (6, 'Пустой', 'f3', 'без вида', '', NULL, 4, ''),"
                " (7, 'Чужой', 'f4', 'другая область', '', 0, 0, '\\');"
                "INSERT INTO AgrBody (AgrID, ParName, Kind, Body) VALUES"
                " (6, 'Юрлицо', 1, 'SELECT 1'), (6, 'Юрлицо', 2, 'SELECT 2')"));
  // A list of kind 1 takes its own definitions and those of kind 0 or NULL; kind 0 takes just the
  // common ones; -1 takes all kinds of the area. The parameter of area 7 appears in none of them.
  const struct {
    int Kind;
    const char* Names;
  } cases[] = {{1, "Общий,Пустой,Юрлицо"}, {0, "Общий,Пустой"}, {-1, "Общий,Пустой,Физлицо,Юрлицо"}};
  for (const auto& c : cases) {
    TWParList list;
    // The area and the kind are the filter of the load, so both are set before it.
    list.AgrId = 6;
    list.Kind = c.Kind;
    ASSERT_TRUE(list.Load()) << c.Kind;
    QStringList names;
    for (int i = 0; i < list.Count(); ++i) names << list.GetItem(i)->Name;
    // Sorting keeps the check independent of the order in which the list was loaded.
    names.sort();
    EXPECT_EQ(names.join(QLatin1Char(',')), U(c.Names)) << c.Kind;
  }
  TWParList list;
  list.AgrId = 6;
  list.Kind = 1;
  ASSERT_TRUE(list.Load());
  // The name is looked up in lower case although it is stored with a capital, so the search
  // ignores case for Cyrillic too.
  const TWPar* legal = list.GetItem(list.IndexOfName(U("юрлицо")));
  // Of the two bodies for this parameter the list of kind 1 picks the one of kind 1.
  EXPECT_EQ(legal->Sql, QStringLiteral("SELECT 1"));
  EXPECT_EQ(legal->FieldName, QStringLiteral("f1"));
  EXPECT_EQ(legal->Path, U("\\Стороны\\"));
  EXPECT_EQ(list.GetItem(list.IndexOfName(U("Пустой")))->Path, QStringLiteral("\\"));  // a blank path is the top
  // The definitions here are plain or a row type without a table, so neither the tables nor the
  // compounds get an entry.
  EXPECT_EQ(list.Tables.Count() + list.Compounds.Count(), 0);
  EXPECT_FALSE(list.GetItem(list.IndexOfName(U("Пустой")))->Linked);

  // The plain parameters of a type are appended as kind -1.
  Admin->Exec(U("INSERT INTO AgrParm (KeyPar, AgrTypeCode, Name, Comm, DefValue) VALUES (1, 5, 'Срок', 'срок', '10')"));
  // Remembers where the appended parameters begin: the old count is the index of the first new
  // item.
  const int before = list.Count();
  list.LoadTypeParams(5);
  ASSERT_EQ(list.Count(), before + 1);
  EXPECT_EQ(list.GetItem(before)->Kind, -1);
  EXPECT_EQ(list.GetItem(before)->Path, QStringLiteral("\\"));
  // Deleting by kind -1 removes just the type's parameters and leaves the area's definitions, so
  // they can be loaded again for another type.
  list.DeleteKind(-1);
  EXPECT_EQ(list.Count(), before);
}

TEST_F(AgrTypeRefTest, CorrespondentKindOfTheAgreement) {
  TTestAgrTypeRC* ref = MakeRef();
  EXPECT_EQ(ref->GetCorrespondentKind(), 0);  // no agreement
  auto rec = Agreement(1, 1);
  ref->SetAgreementRecord(rec.get());
  // Two codes lead to each kind: 205 and 1 to kind 1, 206 and 2 to kind 2. NULL gives 0, the same
  // as having no agreement at all.
  const struct {
    int CorSpr;  // -1 NULL
    int Kind;
  } cases[] = {{205, 1}, {206, 2}, {2, 2}, {1, 1}, {-1, 0}};
  for (const auto& c : cases) {
    // The record is changed in place and not handed over again, so the reference has to read the
    // field on each call.
    TFldRec* f = rec->FieldByName(QStringLiteral("CorSpr"));
    if (c.CorSpr < 0)
      f->SetValue(Variant());
    else
      f->SetAsInteger(c.CorSpr);
    EXPECT_EQ(ref->GetCorrespondentKind(), c.Kind) << c.CorSpr;
  }
}

TEST_F(AgrTypeRefTest, ParameterValuesAreRefilledFromTheType) {
  // Parameter Z belongs to type 2, so it must not show up in the values of an agreement of type 1.
  Admin->Exec(U("INSERT INTO AgrType (KeyAgrType, Name, Kind, Agr_id) VALUES (1, 'Смета', 1, 6);"
                "INSERT INTO AgrParm (KeyPar, AgrTypeCode, Name, Comm, DefValue) VALUES"
                " (1, 1, 'P', 'пэ', 'p0'), (2, 1, 'Q', 'кью', 'q0'), (3, 2, 'Z', 'чужой', 'z0')"));
  TTestAgrTypeRC* ref = MakeRef();
  auto rec = Agreement(10, 1);
  ref->SetAgreementRecord(rec.get());
  // Joins the values in name order into one string, so that a missing, extra or changed parameter
  // shows in a single comparison. It looks only at area 6.
  auto values = [this](int Agr) {
    return Scalar(QStringLiteral("SELECT string_agg(ParName || '=' || ParValue, ',' ORDER BY ParName) FROM AgrParValue "
                                 "WHERE AgrCode=%1 AND Agr_Id=6").arg(Agr));
  };
  ref->RefillParValues(false);
  EXPECT_EQ(values(10), QStringLiteral("P=p0,Q=q0"));
  Admin->Exec(U("UPDATE AgrParValue SET ParValue='правка' WHERE ParName='P';"
                "DELETE FROM AgrParm WHERE Name='Q'; INSERT INTO AgrParm (KeyPar, AgrTypeCode, Name, Comm, DefValue) VALUES (4, 1, 'R', 'эр', 'r0')"));
  // With true the values of surviving names are kept: P stays as edited, Q goes because the type
  // no longer has it, and R comes in with its default.
  ref->RefillParValues(true);
  EXPECT_EQ(values(10), U("P=правка,R=r0"));
  ref->CopyParValues(Variant(10), Variant(11));
  EXPECT_EQ(values(11), U("P=правка,R=r0"));
  // With false the edit of P is lost and the defaults return, while the copy made for agreement 11
  // is a separate set.
  ref->RefillParValues(false);
  EXPECT_EQ(values(10), QStringLiteral("P=p0,R=r0"));
  // Another area's values of the same agreement are left alone.
  Admin->Exec(QStringLiteral("INSERT INTO AgrParValue (AgrCode, Agr_Id, ParName, ParValue) VALUES (10, 7, 'P', 'x')"));
  ref->RefillParValues(false);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ParValue FROM AgrParValue WHERE AgrCode=10 AND Agr_Id=7")), QStringLiteral("x"));

  // "Применить" with the old values kept, and a cancel that changes nothing.
  Admin->Exec(U("UPDATE AgrParValue SET ParValue='ещё' WHERE ParName='P' AND AgrCode=10 AND Agr_Id=6"));
  // Cancel runs first. Both passes leave the same values, since applying with the box ticked keeps
  // the edited P, so the two are told apart by the returned flag.
  for (const bool apply : {false, true}) {
    // The callback is registered before the question is asked, because the call below does not
    // return until the dialog is closed.
    amb::test::onModal([apply](QWidget* Window) {
      auto* form = qobject_cast<TParReplaceForm*>(Window);
      ASSERT_NE(form, nullptr);
      // The title is derived from the reference's caption: "Типы текстов смет" becomes "Параметры
      // текстов смет".
      EXPECT_EQ(form->windowTitle(), U("Параметры текстов смет"));
      EXPECT_EQ(form->lMsg->text(), U("Изменился тип корреспондента. Обновить список параметров?"));
      form->SaveCheckBox->setChecked(true);
      (apply ? static_cast<QAbstractButton*>(form->BtnOk) : form->BtnCancel)->click();
    });
    // The text passed in is the reason only; the dialog adds the question about refilling the list
    // after it.
    EXPECT_EQ(ref->AskRefillParValues(U("Изменился тип корреспондента. ")), apply);
    EXPECT_EQ(values(10), U("P=ещё,R=r0"));
  }
}

TEST_F(AgrTypeRefTest, QueryParametersBecomeLiterals) {
  TTestAgrTypeRC* ref = MakeRef();
  auto rec = Agreement(10, 1);
  ref->SetAgreementRecord(rec.get());
  // Extra values are name=value strings. Agr_IDX begins with the name Agr_ID, so a replacement
  // that did not compare whole names would turn it into "6X" instead of 7.
  ref->ExtraQueryValues << QStringLiteral("Agr_IDX=7") << QStringLiteral("RecCode=42");
  // The cases are a pair of similar names, a mix of an extra value and the area number, a text
  // without parameters, and an unknown name. In the second, 42 + 6 gives 48 when run.
  const struct {
    const char* Sql;
    const char* Result;  // the text after, or empty when refused
    const char* Row;
  } cases[] = {
      {"SELECT :Agr_ID AS a, :Agr_IDX AS b", "SELECT 6 AS a, 7 AS b", "6/7"},
      {"SELECT :RecCode + :Agr_ID AS a, 0 AS b", "SELECT 42 + 6 AS a, 0 AS b", "48/0"},
      {"SELECT 1 AS a, 2 AS b", "SELECT 1 AS a, 2 AS b", "1/2"},
      {"SELECT :Nope AS a, :Agr_ID AS b", "", ""},
  };
  for (const auto& c : cases) {
    amb::test::ScriptedPrompter prompter;
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({U(c.Sql)});
    // Only a refused query shows a message, so only then is an answer scripted.
    if (!*c.Result) prompter.Answer(IDOK);
    const bool ok = ref->ApplyQueryParams(&q);
    // Parameter checking is off afterwards even when the query was refused.
    EXPECT_FALSE(q.ParamCheck()) << c.Sql;
    if (!*c.Result) {
      EXPECT_FALSE(ok) << c.Sql;
      EXPECT_EQ(prompter.Texts(), QStringList{U("Nope: неверное имя переменной в запрос на заполнение параметров")});
      continue;
    }
    ASSERT_TRUE(ok) << c.Sql;
    // The SQL list may end its text with a line break, hence the trim before comparing.
    EXPECT_EQ(q.SQL().Text().trimmed(), U(c.Result)) << c.Sql;
    // Running the result proves that the literals form valid SQL, beyond matching the expected
    // text.
    RunQuery(&q, true);
    EXPECT_EQ(q.Fields(0)->AsString() + QLatin1Char('/') + q.Fields(1)->AsString(), U(c.Row)) << c.Sql;
  }
}

TEST_F(AgrTypeRefTest, TemplateReferencesAreReplacedInOneTransaction) {
  TTestAgrTypeRC* ref = MakeRef();
  auto refs = [this](int Mkt) {
    return Scalar(QStringLiteral("SELECT string_agg(ParName, ',' ORDER BY ParName) FROM ParRefs WHERE MktCode=%1").arg(Mkt));
  };
  Admin->Exec(QStringLiteral("INSERT INTO ParRefs VALUES ('old', 5), ('other', 6)"));
  // The name that begins with an underscore is not stored, while the repeated A is stored twice:
  // duplicates are not merged.
  ref->SaveTemplateParamNames({QStringLiteral("A"), QStringLiteral("_A"), QStringLiteral("A")}, 5);
  EXPECT_EQ(refs(5), QStringLiteral("A,A"));
  // The replacement is limited to the given template, so the references of template 6 stay.
  EXPECT_EQ(refs(6), QStringLiteral("other"));
  ref->SaveTemplateParamNames({}, 5);  // nothing to store: the references stay
  EXPECT_EQ(refs(5), QStringLiteral("A,A"));

  // A name the table cannot take fails the whole save: the old references stay.
  RaiseRecordErrors = true;
  // B comes first and would fit, the name of 101 characters does not. Neither B nor the removal of
  // the old rows may survive the failure.
  EXPECT_THROW(ref->SaveTemplateParamNames({QStringLiteral("B"), QString(101, QLatin1Char('x'))}, 5), EAmbError);
  RaiseRecordErrors = false;
  EXPECT_EQ(refs(5), QStringLiteral("A,A"));

  // Each name is taken once per generation, without regard to case.
  ref->TemplateParams = QStringList{QStringLiteral("Дата"), QStringLiteral("Номер")};
  // Taking a name removes it from the list, so a second request for it fails while "Номер"
  // remains.
  EXPECT_TRUE(ref->TakeTemplateParam(U("дата")));
  EXPECT_FALSE(ref->TakeTemplateParam(U("Дата")));
  EXPECT_EQ(ref->TemplateParams, QStringList{U("Номер")});
}

TEST_F(AgrTypeRefTest, MainQueryOfTheAreaAndCaptions) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrBody (AgrID, ParName, Kind, Body) VALUES"
                             " (6, '', 0, ' SELECT 0 '), (6, NULL, 1, 'SELECT 1'), (6, 'X', 2, 'SELECT x'), (7, '', 2, 'SELECT 7')"));
  TTestAgrTypeRC* ref = MakeRef();
  // The main query is a body with an empty or NULL parameter name. Kind 1 has its own; kind 2 has
  // none in this area, because its rows belong to parameter X or to area 7, so it falls back to
  // kind 0. The spaces around that text are cut off.
  const struct {
    int Kind;
    const char* Sql;
  } cases[] = {{-1, "SELECT 0"}, {1, "SELECT 1"}, {2, "SELECT 0"}};
  for (const auto& c : cases) {
    ref->SetCorrespondentKind(c.Kind);
    // A start value that is no query shows that the text is replaced in each case.
    QString sql = QStringLiteral("untouched");
    ref->LoadDocQueryText(sql);
    EXPECT_EQ(sql, U(c.Sql)) << c.Kind;
  }
  // The words after "Типы" are carried over to the other captions; with none, or only a trailing
  // space, the bare word is left without a space at its end.
  const struct {
    const char* Caption;
    const char* Params;
    const char* Templates;
  } captions[] = {{"Типы договоров", "Параметры договоров", "Шаблоны договоров"}, {"Типы", "Параметры", "Шаблоны"},
                  {"Типы ", "Параметры", "Шаблоны"}};
  for (const auto& c : captions) {
    TTestAgrTypeRC* r = MakeRef(c.Caption);
    EXPECT_EQ(r->GetParamsCaption(), U(c.Params)) << c.Caption;
    EXPECT_EQ(r->GetTemplatesCaption(), U(c.Templates)) << c.Caption;
    EXPECT_EQ(r->GetTypeCaption(), U("Тип договора"));
  }
  // The marker of a known parameter goes to the clipboard; an unknown name is refused.
  Admin->Exec(QStringLiteral("INSERT INTO AgrDefPar (AgrID, Name, Kind) VALUES (6, 'Dog_Num', 0)"));
  ref->SetCorrespondentKind(-1);
  // The definition was inserted after the reference was made, so the list is loaded again before
  // the marker is looked up.
  ref->ReloadParams();
  // The lookup ignores case: dog_num finds Dog_Num.
  EXPECT_TRUE(ref->InsertParamMarker(QStringLiteral("dog_num")));
  EXPECT_FALSE(ref->InsertParamMarker(QStringLiteral("nothing")));
}

TEST_F(AgrTypeRefTest, ShowingADocument) {
  OleOpenSettleMs = 0;
  QStringList opened;
  bool refuse = false;
  // The hook stands in for the outside application: it records the file and returns whether it
  // opened. It holds references to locals of this test, so it must not outlive them.
  OleContainerHooks::OpenDocument = [&](const QUrl& Url) {
    opened << Url.toLocalFile();
    return !refuse;
  };
  struct TReset {
    // Declared after the locals the hook uses, this object is destroyed before them, and it clears
    // the hook even when an ASSERT leaves the test early.
    ~TReset() { OleContainerHooks::OpenDocument = nullptr; }
  } reset;
  // Looks for the A4 page size in the main part, written in twentieths of a point: 11906 by 16838
  // is 210 by 297 mm. A package without that part gives false.
  auto paperOf = [](const QByteArray& Docx) {
    for (const auto& p : UnzipPackage(Docx))
      if (p.first == "word/document.xml") return p.second.contains("w:w=\"11906\" w:h=\"16838\"");
    return false;
  };

  // A row without a document: a new one, A4 on its first show only.
  Admin->Exec(QStringLiteral("INSERT INTO AgrDoc (AgrCode) VALUES (1)"));
  TWordObject* w = WordObject();
  w->LoadFromDatabase(1, QStringLiteral("AgrDoc"), QStringLiteral("KeyAgrDoc"), QStringLiteral("Doc"));
  ASSERT_TRUE(w->PrepareDocument());
  ASSERT_TRUE(w->AttachToForm(nullptr, U("Текст")));
  w->ShowWord();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(w->PaperSet);
  // Setting the paper is not counted as a change, so merely showing a new document does not make
  // it look edited.
  EXPECT_FALSE(w->Modified());
  // The file handed to the application is read back, which checks the page size in what the user
  // would see.
  QFile file(opened.first());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(paperOf(file.readAll()));
  w->ShowWord();
  EXPECT_EQ(opened.size(), 2);

  // The application cannot open it: asked whether to try again; No gives up.
  amb::test::ScriptedPrompter prompter;
  refuse = true;
  // Yes leads to a second attempt, which is refused as well, and No ends the loop; hence two
  // messages for one call.
  prompter.AnswerYes().AnswerNo();
  w->ShowWord();
  ASSERT_EQ(prompter.Texts().size(), 2);
  EXPECT_TRUE(prompter.Texts().first().startsWith(U("Ошибка при вызове MicrosoftWord: ")));
  EXPECT_TRUE(prompter.Texts().first().endsWith(U(". Повторить?")));

  // A list of texts opens the stored text, or a new document for an empty one.
  refuse = false;
  opened.clear();
  // One part is enough for the package here, since the hook only records the path and nothing
  // parses the document.
  Admin->Exec(QStringLiteral("UPDATE AgrDoc SET Doc='\\x%1' WHERE KeyAgrDoc=1").arg(Hex(ZipPackage({{"word/document.xml", "<w:document/>"}}))));
  QWidget grid;
  TOleContainer* container = nullptr;
  // The container pointer is passed as null and filled by the call, and the stored text is opened
  // once.
  ShowAgrDocText(&grid, container, 1);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->OleClassName(), QStringLiteral("Word.Document.12"));
  EXPECT_EQ(opened.size(), 1);
}
