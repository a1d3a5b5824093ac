// The contract exchange archive on the test cluster: the Info block with an injected clock and
// user, the tables carried in their order, literals that keep a comma and a quote in one value,
// references only of the exported contracts, and one entry in a rewritten archive.
#include "AgrExchange.h"
#include "AmbQuery.h"
#include "ContractsFixture.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "TextCodec.h"
#include "ZipPackage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {

class AgrExchangeTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    // Contract 3, with its firm 9812 and object 30, is the control that must not reach the
    // archive. Contract 1 brings in firm 9811, and contract 2 brings in a trusted person and a
    // privilege. Firm and Privilege lose only the test's own keys, so their other rows stay while
    // the inserts can be repeated.
    Admin->Exec(U("TRUNCATE AgrObjSch, AgrObjPrp, AgrTrust, AgrPrvlg, AgrClaim, AgrSuit, AgrObjLstCng RESTART IDENTITY;"
                  "DELETE FROM Firm WHERE code IN (9811, 9812); DELETE FROM Privilege WHERE keyPriv=9811;"
                  "INSERT INTO Firm (code, name) VALUES (9811, 'ООО \"Ромашка\", филиал'), (9812, 'Чужая');"
                  "INSERT INTO Privilege (keyPriv, shifr, name, prc) VALUES (9811, 'В', 'Ветераны', 50);"
                  "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, CurStat, HstCode) VALUES"
                  " (1, 1, '1', 1, 9811, 0, 0), (2, 2, '2', 0, 0, 0, 0), (3, 1, '3', 1, 9812, 0, 0);"
                  "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Comm) VALUES (10, 1, 1, 'склад, ''северный'''), (30, 3, 1, 'x');"
                  "INSERT INTO AgrTrust (AgrCode, TrsKind, Name) VALUES (2, 1, 'Соколова');"
                  "INSERT INTO AgrPrvlg (AgrCode, PrvCode, DocNum) VALUES (2, 9811, 'У-1');"));
    Q.SetDatabaseName(CurrentDatabaseName());
    Info.UserName = U("admin amb_t_admin");
    Info.FullUserName = U("Администратор");
    // A date and a time of day are parts of one number, so their sum is the full moment.
    Info.Date = TDateTime(TDateTime::EncodeDate(2026, 3, 5).Value() + TDateTime::EncodeTime(14, 5, 9, 0).Value());
    Info.ProgramName = U("Расчеты");
    Info.ServerName = U("localhost");
    Info.ServerVersion = U("15");
    Info.DatabaseName = U("amb");
  }
  // The export returns windows-1251 bytes; decoding them allows comparison with ordinary strings.
  QString Xml() { return TTextCodec::Win1251().Decode(AgreementsExchangeXml(&Q, {1, 2}, Info)); }
  TAmbQuery Q;
  TAgrExchangeInfo Info;
};

TEST_F(AgrExchangeTest, InfoTablesAndLiterals) {
  const QString xml = Xml();
  // ProgramParam was not set in the fixture and still appears, as an empty element.
  EXPECT_TRUE(xml.startsWith(U("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Dogovora_obmen>\r\n<Info>\r\n<Version>1.0</Version>\r\n"
                               "<UserName>admin amb_t_admin</UserName>\r\n<FullUserName>Администратор</FullUserName>\r\n"
                               "<Date>05.03.2026 14:05:09</Date>\r\n<ProgramName>Расчеты</ProgramName>\r\n<ProgramParam></ProgramParam>\r\n"
                               "<ServerName>localhost</ServerName>\r\n<ServerVersion>15</ServerVersion>\r\n<DatabaseName>amb</DatabaseName>\r\n"
                               "<DocCount>2</DocCount>\r\n</Info>\r\n<Doc>\r\n<AgrHdr>\r\n<Fields>")))
      << xml.left(600).toStdString();
  // The tables with rows, in their order; none for a table without rows.
  QStringList tables;
  // The closing bracket in the search text keeps AgrObj from matching AgrObjLst.
  for (const QString& t : {U("AgrHdr"), U("AgrObj"), U("AgrHst"), U("AgrObjLst"), U("AgrPrvlg"), U("AgrClaim"), U("AgrTrust"), U("Firm"),
                           U("Flat"), U("Privilege")})
    if (xml.contains(QLatin1Char('<') + t + QStringLiteral(">\r\n"))) tables << t;
  EXPECT_EQ(tables, (QStringList{U("AgrHdr"), U("AgrObj"), U("AgrPrvlg"), U("AgrTrust"), U("Firm"), U("Privilege")}));
  EXPECT_TRUE(xml.contains(U("'склад, ''северный'''"))) << "a comma and a quote stay inside one literal";
  EXPECT_TRUE(xml.contains(U("'ООО \"Ромашка\", филиал'")));
  EXPECT_FALSE(xml.contains(U("Чужая"))) << "a firm of a contract not exported";
  // Each row is an element such as <_1>, and closing tags start with "</", so this counts rows:
  // two contracts and one each of object, privilege link, person, firm and privilege, 7 in all.
  EXPECT_EQ(xml.count(U("<_")), 2 + 1 + 1 + 1 + 1 + 1);
}

TEST_F(AgrExchangeTest, ArchiveHoldsOnlyExpXml) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(QStringLiteral("a.zip"));
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // The file already holds a foreign entry and an older Exp.xml; the export must replace both and
  // not append to them.
  old.write(ZipPackage({{QByteArrayLiteral("old.txt"), QByteArrayLiteral("x")}, {QByteArrayLiteral("Exp.xml"), QByteArrayLiteral("y")}}));
  old.close();
  const auto keep = AgrExchangeInfoHook;
  // The hook is global and captures this fixture, so the previous one is put back before the test
  // ends.
  AgrExchangeInfoHook = [this] { return Info; };
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_TRUE(ExportAgreements(file, QStringLiteral("1,2")));
  AgrExchangeInfoHook = keep;
  EXPECT_EQ(prompter.Texts(), QStringList{U("Экспорт произведен.")});
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const TZipParts parts = UnzipPackage(f.readAll());
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].first, QByteArrayLiteral("Exp.xml"));
  // With the same Info and contracts the stored entry must equal the directly built text.
  EXPECT_EQ(TTextCodec::Win1251().Decode(parts[0].second), Xml());
}

TEST_F(AgrExchangeTest, ACharacterWithoutAByteNamesTheContract) {
  // This character has no code in windows-1251, so encoding the text can't succeed.
  Admin->Exec(U("UPDATE AgrObj SET Comm='☎' WHERE ObjKey=10"));
  try {
    AgreementsExchangeXml(&Q, {1, 2}, Info);
    // Without this line the test would pass if no exception came.
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    // The faulty text is in object 10, but the message names its contract, 1.
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(U("Договор с кодом 1"))) << e.what();
  }
}

// Export, change, import: the exported rows come back with their keys, identities go on past
// them, a table the archive lacks is left alone.
TEST_F(AgrExchangeTest, ImportReplacesTheCarriedTables) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(QStringLiteral("a.zip"));
  const auto keep = AgrExchangeInfoHook;
  AgrExchangeInfoHook = [this] { return Info; };
  {
    // The block ends this prompter before the one for the import is created.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    ASSERT_TRUE(ExportAgreements(file, QStringLiteral("1,2")));
  }
  AgrExchangeInfoHook = keep;
  // One text shows contracts, objects, people and the number of claims, so a single comparison
  // covers all four tables.
  const QString rows = U("SELECT (SELECT string_agg(AgrKey||':'||AgrNum, ',' ORDER BY AgrKey) FROM AgrHdr)||'/'||"
                         "(SELECT string_agg(ObjKey||':'||Comm, ',' ORDER BY ObjKey) FROM AgrObj)||'/'||"
                         "(SELECT string_agg(Name, ',') FROM AgrTrust)||'/'||(SELECT count(*) FROM AgrClaim)");
  // Each change tests something else: edited comments and the deleted person must be restored,
  // contract 7 must vanish, and the claim lies in a table the archive doesn't carry.
  Admin->Exec(U("UPDATE AgrObj SET Comm='изменено'; DELETE FROM AgrTrust; INSERT INTO AgrHdr (AgrKey, Kind, AgrNum) VALUES (7, 1, '7');"
                "INSERT INTO AgrClaim (AgrCode, DocNum) VALUES (3, 'П-1');"));
  {
    amb::test::ScriptedPrompter prompter;
    // The first answer confirms the deletion of current data, the second closes the report.
    prompter.AnswerYes().Answer(IDOK);
    EXPECT_TRUE(ImportAgreements(file));
    EXPECT_EQ(prompter.Texts().value(0), U("Импортировать 2 договоров?\r\nТекущие данные будут удалены"));
    EXPECT_TRUE(prompter.Texts().value(1).startsWith(U("-- Количество договоров: 2 --\r\n\r\n1,2\r\n"))) << prompter.Texts().value(1).toStdString();
  }
  // Contracts 3 and 7 and object 30 are gone because carried tables are replaced whole, not
  // merged; the final 1 is the claim that was left alone.
  EXPECT_EQ(Admin->Scalar(rows), U("1:1,2:2/10:склад, 'северный'/Соколова/1"));
  // The shared references stay without the exchange word; the privileges come back.
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM Firm WHERE code=9812")), U("1"));
  // The highest imported key is 2, so the next is 3, although key 7 was in use before the import.
  EXPECT_EQ(Admin->Scalar(U("INSERT INTO AgrHdr (Kind, AgrNum) VALUES (1, 'new') RETURNING AgrKey")), U("3"));
}

TEST_F(AgrExchangeTest, RefusalsAndABadLiteralWriteNothing) {
  const QString info = U("<Info><Version>1.0</Version><DocCount>%1</DocCount></Info>");
  // Contract 5 isn't in the database, so even a partly written import would change the key list
  // compared below.
  const QString hdr = U("<Doc><AgrHdr><Fields>AgrKey,AgrNum,Kind</Fields><_1>5,'5',1</_1></AgrHdr>%1</Doc>");
  // Each case gets past the checks that the cases above it fail. The last one spells the root in
  // lower case and is still accepted as far as its values. There 'x'||'y' is an SQL expression and
  // not a single literal, so it is refused, and the good AgrHdr row before it must not remain
  // either.
  const struct {
    const char* Name;
    QString Xml;
    const char* Message;
  } cases[] = {
      {"root", U("<Other>") + info.arg(1) + hdr.arg(QString()) + U("</Other>"), "Неверный формат"},
      {"no info", U("<Dogovora_obmen>") + hdr.arg(QString()) + U("</Dogovora_obmen>"), "Файл не содержит системную информацию"},
      {"DocCount 0", U("<Dogovora_obmen>") + info.arg(0) + hdr.arg(QString()) + U("</Dogovora_obmen>"),
       "Отсутствует информация о количестве документов"},
      {"no contracts", U("<Dogovora_obmen>") + info.arg(1) + U("<Doc><AgrObj><Fields>ObjKey</Fields><_1>1</_1></AgrObj></Doc></Dogovora_obmen>"),
       "Архив не содержит договоров"},
      {"a bad literal in the last table", U("<dogovora_obmen>") + info.arg(1) +
           hdr.arg(U("<AgrTrust><Fields>KeyTrs,AgrCode,Name</Fields><_1>1,5,'x'||'y'</_1></AgrTrust>")) + U("</dogovora_obmen>"),
       "Таблица AgrTrust, строка 1, поле Name: неверное значение"},
  };
  QTemporaryDir dir;
  const QString before = Admin->Scalar(U("SELECT string_agg(AgrKey::text, ',' ORDER BY AgrKey) FROM AgrHdr"));
  for (const auto& c : cases) {
    const QString file = QDir(dir.path()).filePath(QStringLiteral("b.zip"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ZipPackage({{QByteArrayLiteral("Exp.xml"), TTextCodec::Win1251().Encode(c.Xml)}}));
    f.close();
    amb::test::ScriptedPrompter prompter;
    // Only an archive that passes the checks asks before it changes anything.
    if (QString::fromUtf8(c.Message).startsWith(U("Таблица"))) prompter.AnswerYes();
    // This answers the message that ends each refused import.
    prompter.Answer(IDOK);
    EXPECT_FALSE(ImportAgreements(file)) << c.Name;
    // The refusal is the last text shown; last() must not be called on an empty list, hence the
    // check.
    EXPECT_EQ(prompter.Texts().isEmpty() ? QString() : prompter.Texts().last(), U(c.Message)) << c.Name;
    EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(AgrKey::text, ',' ORDER BY AgrKey) FROM AgrHdr")), before) << c.Name;
  }
}

}  // namespace
