// The values of a contract's text: one read-only query over the contract, its counterparty and
// its first object, the parameters a template names (or all), coded strings, the computed
// money parameters through the workstation's commission, and the types' usage counts.
#include "AgrRecords.h"
#include "AgrRef.h"
#include "AgrTypeRef.h"
#include "ContractsFixture.h"
#include "FldRec.h"
#include "QueryException.h"
#include "RefRegList.h"
#include "SetlParameters.h"
#include "WParList.h"
#include "DocxTemplate.h"
#include "GridWordDoc.h"
#include "MSBlob.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"
#include "ZipPackage.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <ostream>

// googletest looks for PrintTo in the namespace of the printed type, so this stands outside the
// anonymous one. With it a failed comparison shows readable UTF-8 text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class AgrTextValuesTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    // The rows are chosen so that a wrong pick shows in the text. The person's Name differs from
    // FIO, the line of 999 is in state 12 and must not enter the sum, and one parameter belongs to
    // kind 1 while the contract is of kind 2. 'Срок' has no row in AgrDefPar: it exists only as a
    // value stored with the contract.
    Admin->Exec(U("INSERT INTO reference (code, type, name) VALUES (9101, 'STR', 'ул. Ленина');"
                  "INSERT INTO Flat (keycnt, family, Name, FIO) VALUES (9201, 'Иная', 'Иная', 'Петрова Анна Борисовна');"
                  "INSERT INTO Firm (code, name) VALUES (9301, 'ООО Охрана');"
                  "INSERT INTO AgrType (KeyAgrType, Shifr, Name, Kind, Agr_id) VALUES (1, 'КВ', 'Квартира', 2, 0), (2, 'ЮЛ', 'Фирма', 1, 0);"
                  "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat) VALUES"
                  " (1, 2, 1, '17/К', 9301, 2, 9201, 0);"
                  "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, StrCode, BldNum, AprNum) VALUES (1, 1, 2, 9101, '5', '12');"
                  "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, SqnStat, LstSum) VALUES"
                  " (1, 1, 0, 0, 100), (1, 1, 0, 0, 50.5), (1, 1, 0, 12, 999);"
                  "INSERT INTO AgrParStr (Section, Name, Value, IntVal) VALUES ('Строковые значения параметров', 'Состояние', 'предварительный', 0);"
                  "INSERT INTO AgrDefPar (AgrID, Name, FName, Kind, FFlg) VALUES"
                  " (0, 'Собственник', 'p.Name', 0, 0), (0, 'Номер', 'a.AgrNum', 0, 0), (0, 'Сумма', 'v.SumWrk', 0, 7),"
                  " (0, 'Адрес', 'v.Adr', 2, 0), (0, 'Исполнитель', 'r.Name', 1, 0), (0, 'Станция', 'r.STATION', 0, 0),"
                  " (0, 'Состояние', 'a.CurStat', 0, 2), (0, 'Доверенные', '[IsTable]0', 2, 0);"
                  "INSERT INTO AgrParValue (AgrCode, Agr_Id, ParName, ParValue) VALUES (1, 0, 'Срок', '1 год')"));
    LoadParamStrings();
    // The reference comes from the database's own list and is not deleted here. Hdr, in contrast,
    // belongs to the fixture, and Types works on it through a plain pointer, so it has to live as
    // long as Types is used.
    Types = dynamic_cast<TAgrTypeRefClass*>(CurrentDatabase()->RefList().FindOrCreate(kAgrTypeRef));
    ASSERT_NE(Types, nullptr);
    Hdr = std::make_unique<TAgrHRec>();
    ASSERT_TRUE(Hdr->ReadByKey(Variant(1)));
    Types->SetAgreementRecord(Hdr.get());
    // Needs the contract record set just before, since the type to load is that of the contract.
    ASSERT_TRUE(Types->LoadAgreementType());
  }
  void TearDown() override {
    DoneSqlStrAnd();
    ContractsDbTest::TearDown();
  }
  // Returns the "[name]=value" lines for a template key, sorted, so that the expectations do not
  // depend on the order in which the query delivers them. The other two lists are not looked at.
  QStringList Collect(int Template) {
    QStringList lines, l1, l2;
    // Tests add AgrDefPar rows after SetUp, so the parameters are read again before each
    // collection.
    Types->ReloadParams();
    EXPECT_TRUE(Types->CollectValues(lines, l1, Template, l2));
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  TAgrTypeRefClass* Types = nullptr;
  std::unique_ptr<TAgrHRec> Hdr;
};

// A template that names nothing takes every parameter of the type's kind; the bank-station
// expressions and the other kind's parameters are left out; the individual is named by the
// reference's name; the coded state reads its string.
TEST_F(AgrTextValuesTest, EveryParameterOfTheKind) {
  // No ParRefs row names template 77, which is what makes it take everything. The sum is 100 +
  // 50.5 = 150,50 without the 999 in state 12, and state 0 is shown by its string from AgrParStr.
  EXPECT_EQ(Collect(77), (QStringList{U("[Адрес]=ул. Ленина, 5-12"), U("[Номер]=17/К"), U("[Собственник]=Петрова Анна Борисовна"),
                                      U("[Состояние]=предварительный"), U("[Срок]=1 год"), U("[Сумма]=150,50")}));
  // The bank-station parameter is missing from the parameter list itself, not only from the
  // collected lines.
  EXPECT_LT(Types->ParamList()->IndexOfName(U("Станция")), 0);
}

// A template that names two parameters gets those two only.
TEST_F(AgrTextValuesTest, OnlyTheNamedParameters) {
  // 'Номер' is defined in AgrDefPar and 'Срок' is stored with the contract, so the choice by name
  // is checked for both sources.
  Admin->Exec(U("INSERT INTO ParRefs (MktCode, ParName) VALUES (5, 'Номер'), (5, 'Срок')"));
  EXPECT_EQ(Collect(5), (QStringList{U("[Номер]=17/К"), U("[Срок]=1 год")}));
}

// A failing stored expression fails the collection; the data query writes nothing.
TEST_F(AgrTextValuesTest, ExpressionsOnlyRead) {
  // The grant rules out a missing execute right as the cause of the failure, which leaves the
  // write inside the function.
  Admin->Exec(U("CREATE FUNCTION agr_t_write() RETURNS int LANGUAGE sql AS $$ UPDATE AgrHdr SET AgrNum='X' RETURNING 1 $$;"
                "GRANT EXECUTE ON FUNCTION agr_t_write() TO PUBLIC;"
                "INSERT INTO AgrDefPar (AgrID, Name, FName) VALUES (0, 'Запись', 'agr_t_write()')"));
  QStringList lines, l1, l2;
  Types->ReloadParams();
  EXPECT_FALSE(Types->CollectValues(lines, l1, 77, l2));
  EXPECT_EQ(Admin->Scalar(U("SELECT AgrNum FROM AgrHdr WHERE AgrKey=1")), U("17/К"));
}

// The computed money parameters by the workstation's gross-up; without it their texts are empty.
TEST_F(AgrTextValuesTest, ComputedMoneyWithoutCommissionAreEmpty) {
  // The hook is global and outlives the test, so its value is put back at the end; the check in
  // between is an EXPECT, which does not leave the test early.
  auto saved = AgrCommissionHook;
  AgrCommissionHook = nullptr;
  Admin->Exec(U("INSERT INTO AgrDefPar (AgrID, Name, FName) VALUES (0, 'Договор_Сумма', '10000'), (0, 'Договор_Общая сумма', '0')"));
  const QStringList lines = Collect(77);
  // The line keeps its name with nothing after the equals sign. The stored expression '0' is not
  // shown, as the text comes from the computation that needs the hook.
  EXPECT_TRUE(lines.contains(U("[Договор_Общая сумма]="))) << lines.join(QLatin1Char('|')).toStdString();
  AgrCommissionHook = saved;
}

// A type counts its contracts, else its templates, else its template flat's lines.
TEST_F(AgrTextValuesTest, UsageCounts) {
  // The rows build on each other and their order matters, because each Setup stays in force for
  // the next. In the third row type 2 has two templates and one flat line and still counts 2, so
  // the lines are not added. Type 1 counts the contract from SetUp.
  const struct {
    const char* Setup;
    int Type;
    int Count;
  } cases[] = {
      {"", 2, 0},
      {"INSERT INTO AgrMaket (AgrTypeCode, Name) VALUES (2, 'a'), (2, 'b')", 2, 2},
      {"INSERT INTO AgrObjLstSh (AgrCode, ObjCode) VALUES (2, 1)", 2, 2},
      {"", 1, 1},
  };
  for (const auto& c : cases) {
    if (*c.Setup) Admin->Exec(U(c.Setup));
    ASSERT_TRUE(Types->ReadByCode(Variant(c.Type))) << c.Setup;
    EXPECT_EQ(Types->UsageCount(), c.Count) << c.Setup;
  }
  // With the templates gone the count falls through to the single line in AgrObjLstSh.
  Admin->Exec(U("DELETE FROM AgrMaket"));
  ASSERT_TRUE(Types->ReadByCode(Variant(2)));
  EXPECT_EQ(Types->UsageCount(), 1);
  // Both rows name the same contract and claim type and both are counted, giving 2: the claim
  // reference counts rows of AgrClaim, not distinct contracts.
  Admin->Exec(U("INSERT INTO AgrClaim (AgrCode, ClmCode) VALUES (1, 7), (1, 7)"));
  auto* claims = dynamic_cast<TClaimTypeRefClass*>(CurrentDatabase()->RefList().FindOrCreate(kClaimTypeRef));
  ASSERT_NE(claims, nullptr);
  Admin->Exec(U("INSERT INTO AgrType (KeyAgrType, Name, Kind, Agr_id) VALUES (7, 'Долг', 1, 3)"));
  ASSERT_TRUE(claims->ReadByCode(Variant(7)));
  EXPECT_EQ(claims->UsageCount(), 2);
}

// One paragraph with a single run, which keeps a marker such as [Номер] in one piece. The text
// goes into the XML unescaped, so it must not contain an ampersand or an angle bracket.
QString P(const char* Text) {
  return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(QString::fromUtf8(Text));
}

// Packs the body into a minimal docx of three parts. The relationship's target and the override's
// part name must both match the entry word/document.xml, or a reader cannot find the document.
QByteArray Docx(const QString& Body) {
  const QString doc = QStringLiteral("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                     "<w:body>%1<w:sectPr/></w:body></w:document>")
                          .arg(Body);
  const QByteArray types =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
      "</Types>";
  const QByteArray root =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
      "</Relationships>";
  return ZipPackage({{"[Content_Types].xml", types}, {"_rels/.rels", root}, {"word/document.xml", doc.toUtf8()}});
}

// The texts of a contract: made from the type's default template with its values and the
// trusted persons' table, nothing stored when the filling fails, printed from a folder that is
// gone afterwards.
class AgrWordDocTest : public AgrTextValuesTest {
protected:
  void SetUp() override {
    AgrTextValuesTest::SetUp();
    // Three uses of markers: inside a line, alone in a paragraph where a table is to appear, and
    // at the end of a line.
    const QByteArray maket = Docx(P("Договор № [Номер]") + P("[Доверенные]") + P("Собственник [Собственник]"));
    // The package travels as a hexadecimal bytea literal. Key 40 is also set as the default
    // template of type 1, and the tests find it again as MktCode.
    Admin->Exec(QStringLiteral("INSERT INTO AgrMaket (KeyMkt, AgrTypeCode, Name, Maket) VALUES (40, 1, 'Основной', '\\x%1'::bytea);"
                               "UPDATE AgrType SET DefMktCode=40 WHERE KeyAgrType=1;")
                    .arg(QString::fromLatin1(maket.toHex())));
    Admin->Exec(U("INSERT INTO AgrTrust (AgrCode, TrsKind, Name, Address, WorkPhone, HomePhone, RegAddress, MobilePhone) VALUES"
                  " (1, 2, 'Сидоров П.П.', 'ул. Мира, 1', '11-11', '22-22', 'ул. Мира, 2', '8900')"));
    // The type was loaded before DefMktCode was set, so it is loaded once more.
    ASSERT_TRUE(Types->LoadAgreementType());
    List = std::make_unique<TGridWordDoc>();
    List->SetTypeRef(Types);
    List->SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
    List->SetMasterRecord(Hdr.get());
    List->resize(700, 300);
    List->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The grid refers to Types and Hdr, so it is destroyed while both still exist.
    List.reset();
    AgrTextValuesTest::TearDown();
  }
  int DocCount() { return Admin->Scalar(U("SELECT COUNT(*) FROM AgrDoc")).toInt(); }
  std::unique_ptr<TGridWordDoc> List;
};

TEST_F(AgrWordDocTest, CreateFromTheDefaultTemplate) {
  ASSERT_TRUE(List->BtnCreate->isVisible());
  ASSERT_TRUE(List->BtnCreate->isEnabled());
  List->BtnCreate->trigger();
  ASSERT_EQ(DocCount(), 1);
  EXPECT_EQ(Admin->Scalar(U("SELECT AgrCode || '/' || Agr_ID || '/' || MktCode FROM AgrDoc")), U("1/0/40"));
  EXPECT_EQ(List->GetDataSet()->RecordCount(), 1);
  // The blob is addressed by table, key column and value column; KeyValue has to be set before
  // Load, as it selects the row.
  std::unique_ptr<TMSBlob> blob(TMSBlob::CreateWith(nullptr, true, U("KeyAgrDoc"), U("Doc"), U("AgrDoc"), CurrentDatabaseName()));
  blob->KeyValue = Variant(Admin->Scalar(U("SELECT KeyAgrDoc FROM AgrDoc")).toInt());
  blob->Load();
  TDocxTemplate doc;
  doc.Open(blob->Stream()->data());
  // The paragraphs of table cells are listed along with the others. An empty paragraph stands
  // where [Доверенные] was, followed by six headings, six values and the last line.
  EXPECT_EQ(doc.StoryParagraphs(0), (QStringList{U("Договор № 17/К"), U(""), U("Фамилия, имя, отчество"), U("Адрес фактического проживания"),
                                                 U("Адрес регистрации"), U("Раб. тел."), U("Дом. тел."), U("Моб.тел."),
                                                 U("Сидоров П.П."), U("ул. Мира, 1"), U("ул. Мира, 2"), U("11-11"), U("22-22"),
                                                 U("8900"), U("Собственник Петрова Анна Борисовна")}));
  const TDocxMarker m = doc.FindText(0, U("Договор № 17/К"));
  ASSERT_TRUE(m.Found());
  const TDocxTable t = doc.TableAfter(m);
  ASSERT_TRUE(t.Valid());
  // A heading row and one row for the single trusted person. The columns put the registration
  // address before the phones, unlike the order of the insert.
  ASSERT_EQ(t.RowCount(), 2);
  QStringList cells;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < t.CellCount(r); ++c) cells << t.CellText(r, c);
  EXPECT_EQ(cells, (QStringList{U("Фамилия, имя, отчество"), U("Адрес фактического проживания"), U("Адрес регистрации"), U("Раб. тел."),
                                U("Дом. тел."), U("Моб.тел."), U("Сидоров П.П."), U("ул. Мира, 1"), U("ул. Мира, 2"), U("11-11"),
                                U("22-22"), U("8900")}));
}

TEST_F(AgrWordDocTest, NothingStoredWhenFillingFails) {
  // The last row has no Undo and leaves the template empty, so a new case belongs above it.
  const struct {
    const char* Setup;
    const char* Undo;
    const char* Message;  // shown to the clerk; null: the database error window
  } cases[] = {
      {"UPDATE AgrType SET DefMktCode=0", "UPDATE AgrType SET DefMktCode=40", "Нет шаблона по умолчанию"},
      {"INSERT INTO AgrDefPar (AgrID, Name, FName) VALUES (0, 'Ошибка', '1/0')", "DELETE FROM AgrDefPar WHERE Name='Ошибка'", nullptr},
      {"UPDATE AgrMaket SET Maket=NULL", "", "Ошибка при работе с Microsoft Word\r\nШаблон пуст"},
  };
  QStringList dbErrors;
  // The lambda writes into the local list, so the hook must be cleared before the test returns.
  AmbHooks::ShowDatabaseError = [&](const EQueryException& e) { dbErrors << e.Message(); };
  for (const auto& c : cases) {
    Admin->Exec(U(c.Setup));
    dbErrors.clear();
    amb::test::ScriptedPrompter prompter;
    if (c.Message) prompter.Answer(IDOK);
    // The rows were changed in the tables with no reload here, so the expected outcome depends on
    // the button reading the default template and the parameters afresh.
    List->BtnCreate->trigger();
    EXPECT_EQ(DocCount(), 0) << c.Setup;
    EXPECT_EQ(prompter.Texts(), c.Message ? QStringList{U(c.Message)} : QStringList()) << c.Setup;
    // Each failure reaches the clerk by one way only: a message or the database error window, not
    // both.
    EXPECT_EQ(dbErrors.size(), c.Message ? 0 : 1) << c.Setup;
    if (*c.Undo) Admin->Exec(U(c.Undo));
  }
  AmbHooks::ShowDatabaseError = nullptr;
}

TEST_F(AgrWordDocTest, PrintLeavesNoFileBehind) {
  List->BtnCreate->trigger();
  Admin->Exec(U("UPDATE AgrDoc SET Comm='Договор'"));
  // The question quotes Comm, so the grid has to read the changed row first.
  List->Reopen();
  QApplication::processEvents();
  QString printed;
  bool existed = false;
  auto saved = WordDocPrintHook;
  // The file exists only while the hook runs, so its presence and size are noted here and not
  // after the action.
  WordDocPrintHook = [&](QWidget*, const QString& File, const QString&) {
    printed = File;
    existed = QFileInfo::exists(File) && QFileInfo(File).size() > 0;
    return true;
  };
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  ASSERT_TRUE(List->BtnPrint->isEnabled());
  List->BtnPrint->trigger();
  WordDocPrintHook = saved;
  EXPECT_EQ(prompter.Texts(), QStringList{U("Напечатать документ 'Договор' ?")});
  EXPECT_TRUE(existed);
  // An empty path does not exist either, so the next check would pass without a file ever having
  // been made.
  EXPECT_FALSE(printed.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(printed));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(printed).path()));
}

}  // namespace
