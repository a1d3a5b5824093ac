// The single-contract file on the test cluster: the whole file of a flat contract byte for byte,
// a file name that cannot leave its folder, and a character windows-1251 lacks.
#include "AgrFile.h"
#include "AgrFileImport.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "ContractsFixture.h"
#include "FormAgrImport.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "TextCodec.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Seeds one flat contract, key 1, through Admin and gives each test the query object Q for the
// writer and the importer. The tests then compare file bytes, parsed fields or rows read back
// through Admin with these values, so a change to one seeded value has to be carried into the
// expected strings below.
class AgrFileTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    // The seed holds rows that must stay out of the file. Object 10 has a step 0 row with the
    // phone 'старый' beside the step 5 row with 23-40-11, and the file takes step 5. Parameter X
    // has Agr_ID 4 and is left out, while СРОК has 0 and is written. The keys 1 and 10 are given
    // by hand, which does not move the sequences, so the closing setval calls do it; without them
    // an import would draw a key that is already taken.
    Admin->Exec(U(
        "TRUNCATE AgrObjSch, AgrTrust, AgrPrvlg, AgrParValue RESTART IDENTITY;"
        "DELETE FROM Flat WHERE keycnt=9801; DELETE FROM Firm WHERE code=9801; DELETE FROM Employee WHERE keyemp=9801;"
        "DELETE FROM Reference WHERE code IN (9801, 9802, 9803);"
        "INSERT INTO Flat (keycnt, numcnt, family, name, patronymic, FIO, Address, Passport, Phone, Account) VALUES"
        " (9801, 'Л-1', 'Соколова', 'Мария', 'Петровна', 'Соколова Мария Петровна', 'ул. Садовая, 4-5', '12 34 567890', '22-14-07', 77);"
        "INSERT INTO Firm (code, name) VALUES (9801, 'ОВО');"
        "INSERT INTO Employee (keyemp, family, Name, Patronymic) VALUES (9801, 'Инспекторов', 'Иван', 'Ильич');"
        "INSERT INTO Reference (code, type, shifr, name) VALUES (9801, 108, 'Г', 'Город'), (9802, 109, 'Р', 'Центральный'),"
        " (9803, 103, 'С', 'Садовая');"
        "INSERT INTO AgrType (KeyAgrType, Name, Kind, Agr_id) VALUES (60, 'Охрана квартир', 2, 0);"
        "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, BegDate, RecCode, CorSpr, CorCode, InspectCode, Only1Obj, CurStat, HstCode)"
        " VALUES (1, 2, 60, '12/К', '2025-02-10', 9801, 2, 9801, 9801, 1, 16, 0);"
        "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, TwnCode, RgnCode, StrCode, BldNum, FlrNum, AprNum, EntNum) VALUES"
        " (10, 1, 2, 9801, 9802, 9803, '4', '2', '5', '1');"
        "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, Phone, HasDog, NeedM, Comm) VALUES (1, 10, 0, 'старый', 0, 0, ''),"
        " (1, 10, 5, '23-40-11', 1, 0, 'код 12');"
        "INSERT INTO AgrTrust (AgrCode, TrsKind, Name, Address, HomePhone, WorkPhone, Comm) VALUES"
        " (1, 1, 'Соколов П.И.', 'ул. Садовая, 4-5', '22-14-07', NULL, 'муж'), (1, 2, 'Орлов ''Игорь''', NULL, NULL, '5-55', NULL);"
        "INSERT INTO AgrParValue (AgrCode, ParName, ParComm, ParValue, Agr_ID) VALUES (1, 'СРОК', 'Срок', '12', 0), (1, 'X', '', 'y', 4);"
        "INSERT INTO AgrPrvlg (Prvkey, AgrCode, PrvCode, DocNum) VALUES (3, 1, 4501, 'У-117');"
        "SELECT setval(pg_get_serial_sequence('agrhdr','agrkey'), 1), setval(pg_get_serial_sequence('agrobj','objkey'), 10);"));
    // Q has to point at the database Admin has just seeded, so its name is taken after the base
    // SetUp.
    Q.SetDatabaseName(CurrentDatabaseName());
  }
  TAmbQuery Q;
};

TEST_F(AgrFileTest, TheWholeFileOfAFlatContract) {
  // Each line is a code, an underscore and the value, closed by CRLF. A trusted person is one 100_
  // line with a leading empty field, then name, kind, address, home phone, work phone and comment.
  // NULL becomes '' there, and a quote inside a text is doubled, as in 'Орлов ''Игорь'''. A
  // parameter takes three lines, 200_ to 202_, and a privilege one 300_ line.
  const QString golden = U(
      "1_12/К\r\n2_10.02.2025\r\n3_ОВО\r\n4_Охрана квартир\r\n5_Соколова Мария Петровна\r\n6_Инспекторов Иван Ильич\r\n7_Город\r\n"
      "8_Центральный\r\n9_Садовая\r\n10_4\r\n11_2\r\n12_5\r\n13_1\r\n14_23-40-11\r\n15_1\r\n16_1\r\n17_0\r\n18_код 12\r\n19_Л-1\r\n"
      "20_Соколова\r\n21_Мария\r\n22_Петровна\r\n23_Соколова Мария Петровна\r\n24_ул. Садовая, 4-5\r\n25_12 34 567890\r\n26_22-14-07\r\n"
      "27_77\r\n"
      "100_,'Соколов П.И.',1,'ул. Садовая, 4-5','22-14-07','','муж'\r\n"
      "100_,'Орлов ''Игорь''',2,'','','5-55',''\r\n"
      "200_СРОК\r\n201_Срок\r\n202_12\r\n"
      "300_,3,1,4501,'У-117'\r\n");
  QTemporaryDir dir;
  // Outer spaces are trimmed and the slash becomes an underscore, so " 12/К " gives 12_К. The two
  // dots before agr are right: the first one ends the owner's initials.
  const QString file = QDir(dir.path()).filePath(AgreementFileName(U(" 12/К "), U(" Соколова М.П. ")));
  EXPECT_EQ(QFileInfo(file).fileName(), U("12_К_Соколова М.П..agr"));
  WriteAgreementFile(&Q, 1, file);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // Decoded text is compared first because a mismatch then prints as readable lines; the byte
  // comparison after it is the strict one and also covers the encoding.
  EXPECT_EQ(TTextCodec::Win1251().Decode(bytes).toStdString(), golden.toStdString());
  EXPECT_EQ(bytes, TTextCodec::Win1251().Encode(golden));
}

TEST_F(AgrFileTest, FileNamesStayInTheirFolder) {
  // In the second case ".." becomes "_.", the joining underscore follows, and "\..\x" becomes
  // "_.._x", which together give "_.__.._x.agr". Dots inside a name may stay once the separators
  // are gone and the name no longer begins with one.
  const struct {
    const char* Num;
    const char* Owner;
    const char* Name;
  } cases[] = {{"1/2", "Иванов", "1_2_Иванов.agr"}, {"..", "\\..\\x", "_.__.._x.agr"}, {"5", "a:b*c?", "5_a_b_c_.agr"}};
  for (const auto& c : cases) EXPECT_EQ(AgreementFileName(U(c.Num), U(c.Owner)), U(c.Name)) << c.Num;
}

TEST_F(AgrFileTest, ACharacterWithoutAByteWritesNoFile) {
  // The bad character sits in the second trusted person, late in the file. Many lines before it
  // can be encoded, so a writer that put lines on disk as it went would leave a partial file for
  // the last check to find.
  Admin->Exec(U("UPDATE AgrTrust SET Comm='☎' WHERE TrsKind=2"));
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(QStringLiteral("a.agr"));
  try {
    WriteAgreementFile(&Q, 1, file);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    // The message has to start with the contract number, so that the user learns which contract
    // could not be written.
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(U("Договор № 12/К"))) << e.what();
  }
  EXPECT_FALSE(QFile::exists(file));
}

// What the writer wrote reads back whole; the owner's telephone stands in only for a missing one.
TEST_F(AgrFileTest, ReadBackWhole) {
  // The writer's output goes straight to the parser without a disk file, so this checks that the
  // two agree on codes, quoting and encoding.
  const TAgrFileData d = ParseAgreementFile(AgreementFileText(&Q, 1));
  EXPECT_EQ(d.Values.value(U("AgrNum")), U("12/К"));
  EXPECT_EQ(d.Values.value(U("Phone")), U("23-40-11"));
  EXPECT_EQ(d.Values.value(U("FIO")), U("Соколова Мария Петровна"));
  EXPECT_EQ(d.Values.value(U("Account")), U("77"));
  // An assertion that ends the test, because the elements are indexed right after it.
  ASSERT_EQ(d.Trust.size(), 2u);
  // The doubled quotes of the file come back as single ones.
  EXPECT_EQ(d.Trust[1].Name, U("Орлов 'Игорь'"));
  EXPECT_EQ(d.Trust[1].TrsKind, 2);
  EXPECT_EQ(d.Trust[1].WorkPhone, U("5-55"));
  EXPECT_EQ(d.Trust[0].Address, U("ул. Садовая, 4-5"));
  // One parameter comes back although two are seeded: the row with Agr_ID 4 was not written.
  ASSERT_EQ(d.Params.size(), 1u);
  EXPECT_EQ(d.Params[0].Name + d.Params[0].Comm + d.Params[0].Value, U("СРОКСрок12"));
  EXPECT_TRUE(d.HasPrivileges);

  // With 14_ empty the phone is taken from 26_, the owner's own. In the full file above both lines
  // are filled and 14_ wins. Only1Obj reads as "0" here, not as an empty text.
  const TAgrFileData empty = ParseAgreementFile(TTextCodec::Win1251().Encode(U("14_\r\n15_\r\n26_22-14-07\r\n")));
  EXPECT_EQ(empty.Values.value(U("Phone")), U("22-14-07"));
  EXPECT_EQ(empty.Values.value(U("Only1Obj")), U("0"));
}

TEST_F(AgrFileTest, ABadLineIsNamedByItsNumber) {
  const struct {
    const char* Text;
    const char* Error;
  } cases[] = {
      {"1_5\r\nx_1\r\n", "Ошибка в строке 2 файла"},
      {"1_5\r\n\r\n_skipped\r\n16_да\r\n", "Ошибка в строке 4 файла"},
      {"100_,'a',1,'b'\r\n", "Ошибка в строке 1 файла"},
      {"100_,'a,1,'','','',''\r\n", "Ошибка в строке 1 файла"},
      {"1_5\r\nбез кода\r\n999_x\r\n", ""},
  };
  for (const auto& c : cases) {
    // Stays empty when the parser does not throw, which is what the last case expects.
    QString error;
    try {
      ParseAgreementFile(TTextCodec::Win1251().Encode(U(c.Text)));
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(error, U(c.Error)) << c.Text;
  }
}

// A file read back becomes a new preliminary contract from the type's template, in one
// transaction: a failing part writes nothing.
TEST_F(AgrFileTest, ImportWritesTheWholeContractOrNothing) {
  // The template supplies what the file lacks: the cost 900, the sum 300, two list lines and the
  // parameter defaults. СРОК has the default 1 here and 12 in the file, so the result shows which
  // of the two wins.
  Admin->Exec(U("TRUNCATE AgrObjSh, AgrObjLstSh, AgrParm RESTART IDENTITY;"
                "INSERT INTO AgrObjSh (AgrCode, ObjCost, MonthTime, LstSum, TaxSum, TaxRate) VALUES (60, 900, 10, 300, 0, 0);"
                "INSERT INTO AgrObjLstSh (AgrCode, MnsCode, LstSum, SectGrd) VALUES (60, 5, 100, 'T5'), (60, 6, 200, 'T6');"
                "INSERT INTO AgrParm (KeyPar, AgrTypeCode, Name, Comm, DefValue) VALUES (1, 60, 'СРОК', 'Срок', '1'), (2, 60, 'ДОП', '', 'нет');"));
  const TAgrFileData file = ParseAgreementFile(AgreementFileText(&Q, 1));
  // The file carries names, not keys, so the caller passes the matched keys separately. Here they
  // are set by hand; in the import window they come from its fields.
  TAgrImportCodes codes;
  codes.CorCode = 9801;
  codes.RecCode = 9801;
  codes.TypeCode = 60;
  codes.TwnCode = 9801;
  codes.StrCode = 9803;
  QString warning;
  const int key = ImportAgreementData(&Q, file, codes, warning);
  // The seed holds key 1 and its setval makes the sequence go on from there, so a new contract
  // gets a greater key.
  ASSERT_GT(key, 1);
  EXPECT_TRUE(warning.isEmpty());
  const QString k = QString::number(key);
  // Reads as Kind 2, CurStat 0 (preliminary, though the source contract had 16), CorSpr 2, CorCode
  // and DstCode 9801, the number 12/К with its own slash, the date and type 60. A NULL in one
  // column would turn the whole joined text into NULL, so this also proves that each of them is
  // filled.
  EXPECT_EQ(Admin->Scalar(U("SELECT Kind||'/'||CurStat||'/'||CorSpr||'/'||CorCode||'/'||DstCode||'/'||AgrNum||'/'||BegDate::date||'/'||TypeCode"
                            " FROM AgrHdr WHERE AgrKey=") + k),
            U("2/0/2/9801/9801/12/К/2025-02-10/60"));
  EXPECT_EQ(Admin->Scalar(U("SELECT StrCode||'/'||BldNum||'/'||AprNum||'/'||LstSum::int FROM AgrObj WHERE AgrCode=") + k), U("9803/4/5/300"));
  // One row mixes both sources: the phone and the dog flag come from the file, the cost 900 from
  // the template. It is written as step 0.
  EXPECT_EQ(Admin->Scalar(U("SELECT HstCode||'/'||Oper||'/'||Phone||'/'||HasDog||'/'||ObjCost::int FROM AgrObjSch WHERE AgrCode=") + k),
            U("0/1/23-40-11/1/900"));
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(MnsCode||':'||SectGrd, ',' ORDER BY MnsCode) FROM AgrObjLst WHERE HstCode=0 AND AgrCode=") + k),
            U("5:T5,6:T6"));
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(Name, ',' ORDER BY KeyTrs) FROM AgrTrust WHERE AgrCode=") + k), U("Соколов П.И.,Орлов 'Игорь'"));
  // СРОК keeps the file's 12 over the template's 1, while ДОП, absent from the file, takes its
  // default.
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(ParName||'='||ParValue, ',' ORDER BY ParName) FROM AgrParValue WHERE AgrCode=") + k),
            U("ДОП=нет,СРОК=12"));

  // A failing trusted person: nothing of the contract stays.
  const QString before = Admin->Scalar(U("SELECT (SELECT count(*) FROM AgrHdr)||'/'||(SELECT count(*) FROM AgrObj)||'/'||(SELECT count(*) FROM AgrTrust)"));
  // The trigger breaks the import at the trusted persons. A header or object written outside the
  // common transaction would then remain and raise the counts.
  Admin->Exec(U("CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'сбой'; END $$;"
                "CREATE TRIGGER t_fail BEFORE INSERT ON AgrTrust FOR EACH ROW EXECUTE FUNCTION t_fail();"));
  EXPECT_ANY_THROW(ImportAgreementData(&Q, file, codes, warning));
  EXPECT_EQ(Admin->Scalar(U("SELECT (SELECT count(*) FROM AgrHdr)||'/'||(SELECT count(*) FROM AgrObj)||'/'||(SELECT count(*) FROM AgrTrust)")),
            before);
  // Has to go before the next import, which inserts the same trusted persons. The trigger is
  // dropped first because it depends on the function.
  Admin->Exec(U("DROP TRIGGER t_fail ON AgrTrust; DROP FUNCTION t_fail();"));

  // A type without a template: the sums are 0 and the clerk is told.
  codes.TypeCode = 61;
  Admin->Exec(U("INSERT INTO AgrType (KeyAgrType, Name, Kind, Agr_id) VALUES (61, 'Без шаблона', 2, 0)"));
  const int other = ImportAgreementData(&Q, file, codes, warning);
  EXPECT_EQ(warning, U("Нет шаблона для договоровБез шаблона"));
  EXPECT_EQ(Admin->Scalar(U("SELECT LstSum::int FROM AgrObj WHERE AgrCode=") + QString::number(other)), U("0"));
}

// The import window shows the file beside what it matched; Cancel writes nothing, OK the contract.
TEST_F(AgrFileTest, ImportWindowWritesOnlyOnOk) {
  Admin->Exec(U("TRUNCATE AgrObjSh, AgrObjLstSh, AgrParm RESTART IDENTITY;"
                "INSERT INTO AgrObjSh (AgrCode, LstSum) VALUES (60, 300);"));
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(QStringLiteral("1.agr"));
  WriteAgreementFile(&Q, 1, file);
  // Queries the tables anew at each call, so it serves both before and after the import.
  const auto count = [&] { return Admin->Scalar(U("SELECT (SELECT count(*) FROM AgrHdr)||'/'||(SELECT count(*) FROM AgrTrust)")); };
  const QString before = count();
  struct {
    QString Num, Owner, Street, Type;
  } seen;
  // The handler is registered before the import because ImportAgreementFile does not return until
  // the window is closed. It copies the field values into seen, which outlives the window, and has
  // to press a button itself to end the modal loop.
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormAgrImport*>(W);
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    // The file has no 9801, 9803 or 60 in it, so these keys show that the window found the owner,
    // the street and the type by their texts.
    seen = {f->EAgrNum->text(), f->eCorCode->GetKeyValue().ToString(), f->EStrCode->GetKeyValue().ToString(),
            f->ETypeCode->GetKeyValue().ToString()};
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + U("/form-agr-import.png")));
    f->BtnCancel->click();
  });
  EXPECT_EQ(ImportAgreementFile(2, file), -1);
  EXPECT_EQ(seen.Num, U("12/К"));
  EXPECT_EQ(seen.Owner, U("9801"));
  EXPECT_EQ(seen.Street, U("9803"));
  EXPECT_EQ(seen.Type, U("60"));
  EXPECT_EQ(count(), before);

  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormAgrImport*>(W);
    ASSERT_NE(f, nullptr);
    f->BtnOk->click();
    // If OK left the window open, the import call would not return; the failure is recorded and
    // Cancel closes the window.
    if (f->isVisible()) {
      ADD_FAILURE() << "not saved";
      f->BtnCancel->click();
    }
  });
  amb::test::ScriptedPrompter prompter;
  // The answer is queued before the import asks its question. No keeps the file, which is checked
  // below.
  prompter.AnswerNo();
  const int key = ImportAgreementFile(2, file);
  EXPECT_GT(key, 1);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Договор добавлен. Удалить файл? ")});
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM AgrTrust WHERE AgrCode=") + QString::number(key)), U("2"));
}

// A bad line is reported by its number and no window opens.
TEST_F(AgrFileTest, ABadFileOpensNoWindow) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(QStringLiteral("bad.agr"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(TTextCodec::Win1251().Encode(U("1_5\r\n100_,'a'\r\n")));
  f.close();
  amb::test::ScriptedPrompter prompter;
  // No handler for a modal window is set up here; the error message is the one thing the test
  // answers.
  prompter.Answer(IDOK);
  EXPECT_EQ(ImportAgreementFile(2, file), -1);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Ошибка в строке 2 файла")});
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM AgrHdr")), U("1"));
}

// An owner the individuals lack is added from the file's values and becomes the owner.
TEST_F(AgrFileTest, AddTheOwnerToTheIndividuals) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(QStringLiteral("1.agr"));
  WriteAgreementFile(&Q, 1, file);
  // Runs after the file is written, so the file still carries the owner's data while the table no
  // longer has the row. The contract's CorCode is cleared as well and does not point at the
  // deleted owner.
  Admin->Exec(U("UPDATE AgrHdr SET CorCode=NULL; DELETE FROM Flat WHERE keycnt=9801"));
  QString owner, shown;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormAgrImport*>(W);
    ASSERT_NE(f, nullptr);
    // A key of -1 means that no owner was matched.
    EXPECT_EQ(f->eCorCode->GetKeyValue().ToInt(), -1);
    // The button writes the new individual at once, apart from the contract: the window is
    // cancelled afterwards and the import returns -1, yet the Flat row is found below with the key
    // the field showed.
    f->BtnAddFlat->click();
    owner = f->eCorCode->GetKeyValue().ToString();
    shown = f->EOwnPassport->text();
    f->BtnCancel->click();
  });
  EXPECT_EQ(ImportAgreementFile(2, file), -1);
  EXPECT_EQ(Admin->Scalar(U("SELECT keycnt::text FROM Flat WHERE FIO='Соколова Мария Петровна'")), owner);
  EXPECT_EQ(shown, U("12 34 567890"));
  EXPECT_EQ(Admin->Scalar(U("SELECT numcnt||'/'||Account FROM Flat WHERE FIO='Соколова Мария Петровна'")), U("Л-1/77"));
}

}  // namespace
