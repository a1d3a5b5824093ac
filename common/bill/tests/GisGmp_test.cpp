// The payment-information messages on the test database: the charge and payment files against
// golden copies, the identifiers, the checks of each document, and the export's file and log.
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "GisGmp.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "TextCodec.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Drives the charge and payment writers over a small set of rows and compares identifiers, error
// texts, whole files and log rows with fixed expectations. The fixture loads the rows through its
// own connection, opens the current database for the code under test and stops the clock, so that
// each database test begins from the same state. A test then either feeds documents one by one to
// a writer and reads back its bytes or error text, or runs the whole export command with scripted
// dialog answers. The SQL that loads the rows clears the old ones first, so it can be run again in
// the middle of a test.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }
// The literals here are UTF-8 while the written documents are windows-1251. A search in raw bytes
// therefore needs its text encoded first, and a search as text needs the document decoded by
// FromWin.
QByteArray Win(const QString& S) { return TTextCodec::Win1251().Encode(S); }
QString FromWin(const QByteArray& B) { return TTextCodec::Win1251().Decode(B); }

// Recipient 1 with its treasury body; legal-entity payers 2 (10-digit INN), 3 (12 digits) and
// 4 (neither INN nor KPP); individuals 5 (with an identifier) and 6 (without). Bills 41..43 and
// payments 51, 52 are ready to send.
const char* kRows =
    "TRUNCATE bill, pay, BilGisGmp;"
    "DELETE FROM Firm WHERE code BETWEEN 1 AND 4; DELETE FROM Flat WHERE keycnt IN (5, 6); DELETE FROM reference WHERE code = 900;"
    "INSERT INTO reference (code, type, name) VALUES (900, 'ОФК', 'УФК по г. Москве');"
    "INSERT INTO Firm (code, shifr, name, Inn, KPP, Account, MFO, OKTMO, NameBank, Kabank, OFKCode) VALUES"
    " (1, 'Ц', 'ГБУ \"Центр\" & Ко', '7701000001', '770101001', '40601810000000000001', '044525000', '45000000',"
    "  'ГУ Банка России', '30101810000000000000', 900),"
    " (2, 'П', 'ООО \"Плательщик\"', '1234567890', '123456789', NULL, NULL, NULL, NULL, NULL, NULL),"
    " (3, 'ИП', 'ИП Сидоров', '123456789012', NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
    " (4, 'Б', 'Без ИНН', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
    "INSERT INTO Flat (keycnt, FIO, GisGmpInn) VALUES (5, 'Иванов И.И.', '0100000000004500123456643'), (6, 'Петров П.П.', NULL);"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, DateTrb, SumPrc, BClasCode, SprRec, CodeRec, SprPay, CodePay) VALUES"
    " (41, 0, '17', '2015-03-01', '2015-03-01', 1234.56, '00011302990000000130', 1, 1, 1, 2),"
    " (42, 0, '18', '2015-03-02', '2015-03-01 14:05:09', 100, NULL, 1, 1, 2, 5),"
    " (43, 0, '19', '2015-03-03', '2015-03-03', 5, NULL, 1, 1, 1, 3);"
    "INSERT INTO pay (keypay, FlgDir, NumReg, DateReg, SumPrc, SprRec, CodeRec, SprPay, CodePay) VALUES"
    " (51, 0, '7', '2015-03-05', 500.5, 1, 1, 1, 2),"
    " (52, 0, '8', '2015-03-06 10:00:00', 0.01, 1, 1, 2, 5);";

// The loaded rows, the current database and the replaced clock are shared state beyond the object
// itself. Rows stay in the tables after a test; it is the next SetUp that resets them, not
// TearDown.
class GisGmpTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Must come before any writer runs. It also empties BilGisGmp, so log counts in a test start
    // from zero.
    Admin->Exec(U(kRows));
    Db = amb::test::OpenCurrentOnTest();
    // GisGmpClock is global, so the previous function is kept and put back in TearDown; otherwise
    // later tests in the process would go on seeing 10 March 2015.
    OldClock = GisGmpClock;
    // A fixed moment makes repeated runs comparable byte for byte with the golden files. The half
    // second is there on purpose, giving the time a nonzero fraction.
    GisGmpClock = [] { return TDateTime::Combine(TDateTime::EncodeDate(2015, 3, 10), TDateTime::EncodeTime(9, 30, 0, 500)); };
    ASSERT_TRUE(Folder.isValid());
  }
  void TearDown() override {
    GisGmpClock = OldClock;
    FreeCurrentDatabase();
  }
  // Gives a writer ready for AddDocument. The three hosts are set to constants before
  // BeginMessage, so the golden files do not depend on configured addresses. Every call makes a
  // fresh writer with no documents or errors from an earlier one.
  template <class W>
  std::unique_ptr<W> Writer() {
    auto w = std::make_unique<W>();
    w->SchemaHost = QStringLiteral("gis.test");
    w->SmevHost = QStringLiteral("smev.test");
    w->SampleHost = QStringLiteral("sample.test");
    w->BeginMessage();
    return w;
  }
  // Returns the stored copy, or an empty array when the file cannot be read, which fails the
  // comparison because a written message is not empty.
  static QByteArray Golden(const char* Name, const QByteArray& Written) {
    const QString path = QStringLiteral(AMB_SOURCE_DIR "/common/bill/tests/data/") + QString::fromLatin1(Name);
    QFile f(path);
    // With AMB_WRITE_GOLDEN set, the new bytes replace the stored copy and are then read back, so
    // the comparison passes by construction. Such a run only renews the files; it checks nothing
    // about their content.
    if (qEnvironmentVariableIsSet("AMB_WRITE_GOLDEN") && f.open(QIODevice::WriteOnly)) f.write(Written);
    // Needed before the second open: a QFile that is still open for writing refuses to be opened
    // again, and the function would return an empty array.
    f.close();
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  int LogRows() { return Admin->Scalar(QStringLiteral("SELECT count(*) FROM BilGisGmp")).toInt(); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::function<TDateTime()> OldClock;
  QTemporaryDir Folder;
};

TEST(GisGmpTexts, IdentifiersAndDates) {
  // The key is padded with zeros to four digits but never cut: 42 gives 0042, while 123456 keeps
  // all six.
  EXPECT_EQ(TGisGmp::MakeDocumentId(42), QStringLiteral("ID_0042"));
  EXPECT_EQ(TGisGmp::MakeDocumentId(123456), QStringLiteral("ID_123456"));
  const struct {
    int Key;
    const char* Id;
  } bills[] = {{42, "0000016100000000000000423"}, {1, "0000016100000000000000015"}, {1234, "0000016100000000000012349"}};
  for (const auto& b : bills) EXPECT_EQ(TGisGmpBil::MakeSupplierBillId(b.Key), QString::fromLatin1(b.Id)) << b.Key;
  // A character that is not a digit gives -1 rather than a digit that could be taken for a real
  // one.
  EXPECT_EQ(UinCheckDigit(QStringLiteral("12a")), -1);
  EXPECT_EQ(TGisGmpPay::MakeSystemIdentifier(5), QStringLiteral("3000Test0000000000000000000000005"));
  // The length of the INN picks the form. Ten digits give 2, the INN and the KPP; twelve give 4
  // and the INN, with the KPP dropped even when it is filled in. With both empty the bare 2
  // remains, so the result is never empty here.
  EXPECT_EQ(TGisGmp::MakeUnifiedPayerId(QStringLiteral("1234567890"), QStringLiteral("123456789")), QStringLiteral("21234567890123456789"));
  EXPECT_EQ(TGisGmp::MakeUnifiedPayerId(QStringLiteral("123456789012"), QStringLiteral("1")), QStringLiteral("4123456789012"));
  EXPECT_EQ(TGisGmp::MakeUnifiedPayerId(QString(), QString()), QStringLiteral("2"));
  EXPECT_EQ(GisDateTimeText(TDateTime::EncodeDate(2015, 3, 1)), QStringLiteral("2015-03-01"));
  // A value at midnight is written as a date alone, any other with its time. The fraction is not
  // carried over: 750 ms still comes out as .0 and does not round the second up.
  EXPECT_EQ(GisDateTimeText(TDateTime::Combine(TDateTime::EncodeDate(2015, 3, 1), TDateTime::EncodeTime(14, 5, 9, 750))),
            QStringLiteral("2015-03-01T14:05:09.0Z"));
  // Halves go to the even kopeck: 0.005 is half a kopeck and gives 0, 0.015 is one and a half and
  // gives 2. Ordinary rounding would give 1 for the first.
  const struct {
    const char* Sum;
    std::int64_t Kopecks;
  } sums[] = {{"1234.56", 123456}, {"0.004", 0}, {"0.005", 0}, {"0.015", 2}, {"-10", -1000}};
  for (const auto& s : sums) EXPECT_EQ(GisKopecks(Currency::Parse(QString::fromLatin1(s.Sum))), s.Kopecks) << s.Sum;
  const char* statuses[] = {"", "новое", "уточнение", "аннулирование", "деаннулирование", "", "", ""};
  // Only 1 to 4 have a text; 0 and the numbers above give an empty string instead of failing.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ChangeStatusText(i), U(statuses[i])) << i;
}

// Three charges (a legal entity, an individual with a timed accrual date and no budget code,
// an entrepreneur) and two payments, byte for byte; the text in windows-1251.
TEST_F(GisGmpTest, FilesEqualTheGoldenCopies) {
  auto bills = Writer<TGisGmpBil>();
  for (int key : {41, 42, 43}) bills->AddDocument(key);
  // A refused document would also spoil the comparison below; stopping here shows its error text
  // instead of two long files that differ.
  ASSERT_EQ(bills->ErrorText, QString());
  const QByteArray charge = bills->DocumentBytes();
  EXPECT_EQ(charge, Golden("gisgmp_charge.xml", charge));
  // These two checks do not depend on the stored copy, so they still hold the heading, the
  // escaping and the encoding when the golden files are being renewed. The quotes in the name stay
  // as they are and only the ampersand is escaped.
  EXPECT_TRUE(charge.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?><soapenv:Envelope xmlns:inc="));
  EXPECT_TRUE(charge.contains(Win(U("<org:Name>ГБУ \"Центр\" &amp; Ко</org:Name>"))))
      << "names are escaped and in windows-1251";

  auto ahead = Writer<TGisGmpBil>();
  // Prefetch takes the same keys before the first AddDocument. It may change how rows are fetched,
  // but not a byte of the result.
  ahead->Prefetch({41, 42, 43});
  for (int key : {41, 42, 43}) ahead->AddDocument(key);
  EXPECT_EQ(ahead->DocumentBytes(), charge) << "rows read ahead make the same file";

  auto pays = Writer<TGisGmpPay>();
  for (int key : {51, 52}) pays->AddDocument(key);
  ASSERT_EQ(pays->ErrorText, QString());
  const QByteArray payment = pays->DocumentBytes();
  EXPECT_EQ(payment, Golden("gisgmp_payment.xml", payment));
}

// Each row changes the fixture by SQL, adds bill 41 (or payment 51), and expects the error text
// or a piece of the document.
TEST_F(GisGmpTest, DocumentCases) {
  // The heading of an error text is built from NumReg and DateReg of the document, and the errors
  // follow it, separated by line breaks.
  const char* const head = "№ 17 от 01.03.2015: \r\n";
  const struct {
    const char* Name;
    bool Payment;
    // May hold several statements; an empty string leaves the fixture as loaded.
    const char* Sql;
    // Compared in full together with the heading, so an extra, missing or reordered message fails
    // the row. Charges and payments differ: a charge of -10 is accepted where a payment of -1 is
    // refused, and a missing OKTMO becomes 0 in a charge but is an error in a payment. An amount
    // of 0.004 rounds to 0 kopecks and counts as absent in both.
    const char* Error;  // null: accepted
    const char* Piece;
  } cases[] = {
      {"amount in kopecks", false, "", nullptr, "<chg:TotalAmount>123456</chg:TotalAmount>"},
      {"less than a kopeck", false, "UPDATE bill SET SumPrc=0.004 WHERE keybill=41", "Сумма начисления - обязательна!", nullptr},
      {"negative written negative", false, "UPDATE bill SET SumPrc=-10 WHERE keybill=41", nullptr, "<chg:TotalAmount>-1000</chg:TotalAmount>"},
      {"no codes", false, "UPDATE bill SET BClasCode='' WHERE keybill=41; UPDATE Firm SET OKTMO=NULL WHERE code=1", nullptr,
       "<chg:KBK>0</chg:KBK><chg:OKTMO>0</chg:OKTMO>"},
      {"outside the code page", false, "UPDATE Firm SET name='Ōmega 😀' WHERE code=1", nullptr, "<org:Name>&#332;mega &#128512;</org:Name>"},
      {"legal entity", false, "", nullptr, "<chg:UnifiedPayerIdentifier>21234567890123456789</chg:UnifiedPayerIdentifier>"},
      {"entrepreneur", false, "UPDATE bill SET CodePay=3 WHERE keybill=41", nullptr, "<chg:UnifiedPayerIdentifier>4123456789012<"},
      {"neither INN nor KPP", false, "UPDATE bill SET CodePay=4 WHERE keybill=41", nullptr, "<chg:UnifiedPayerIdentifier>2</chg:"},
      {"individual", false, "UPDATE bill SET SprPay=2, CodePay=5 WHERE keybill=41", nullptr,
       "<chg:AltPayerIdentifier>0100000000004500123456643</chg:AltPayerIdentifier>"},
      {"individual without identifier", false, "UPDATE bill SET SprPay=2, CodePay=6 WHERE keybill=41",
       "Идентификатор плательщика (ИНН...) - обязателен!", nullptr},
      {"date alone", false, "", nullptr, "billDate=\"2015-03-01\""},
      {"date and time", false, "UPDATE bill SET DateTrb='2015-03-01 14:05:09' WHERE keybill=41", nullptr, "billDate=\"2015-03-01T14:05:09.0Z\""},
      {"not issued", false, "UPDATE bill SET FlgDir=1 WHERE keybill=41", "Не выставление!", nullptr},
      {"every check", false, "UPDATE bill SET DateTrb=NULL, SumPrc=0, SprPay=3 WHERE keybill=41;"
                             " UPDATE Firm SET name=NULL, Inn='', KPP=NULL, Account=NULL, MFO=NULL, OFKCode=NULL WHERE code=1",
       "Дата начисления - обязательна!\r\nИмя получателя средств - обязательно!\r\nИНН получателя средств - обязательно!\r\n"
       "КПП получателя средств - обязательно!\r\nРасчетный счет получателя средств - обязателен!\r\n"
       "БИК банка получателя средств - обязателен!\r\nСумма начисления - обязательна!\r\n"
       "Идентификатор плательщика (ИНН...) - обязателен!\r\nСокращенное наименование ТОФК - обязательно!",
       nullptr},
      {"payment under a kopeck", true, "UPDATE pay SET SumPrc=0.004 WHERE keypay=51", "Сумма - обязательна!", nullptr},
      {"negative payment", true, "UPDATE pay SET SumPrc=-1 WHERE keypay=51", "Сумма - обязательна!", nullptr},
      {"payment not received", true, "UPDATE pay SET FlgDir=1 WHERE keypay=51", "Не приход денег!", nullptr},
      {"payment without OKTMO", true, "UPDATE Firm SET OKTMO=NULL WHERE code=1", "Код ОКТМО - обязателен!", nullptr},
      {"payment without bank name", true, "UPDATE Firm SET NameBank=NULL, Kabank=NULL WHERE code=1",
       "Наименование банка получателя средств - обязателен!", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Undoes the change made by the previous row; without it the updates would pile up and the
    // result would depend on the order of the cases.
    Admin->Exec(U(kRows));
    if (*c.Sql) Admin->Exec(U(c.Sql));
    std::unique_ptr<TGisGmp> w;
    if (c.Payment) w = Writer<TGisGmpPay>();
    else w = Writer<TGisGmpBil>();
    w->AddDocument(c.Payment ? 51 : 41);
    if (c.Error) {
      const QString expected = c.Payment ? U("№ 7 от 05.03.2015: \r\n") + U(c.Error) : U(head) + U(c.Error);
      EXPECT_EQ(w->ErrorText, expected);
      continue;
    }
    ASSERT_EQ(w->ErrorText, QString());
    const QString text = FromWin(w->DocumentBytes());
    if (c.Piece) {
      EXPECT_TRUE(text.contains(U(c.Piece))) << text.toStdString();
    }
  }
  // The payer's name is cut to 160 characters; the payee's would be at 500, past the column.
  Admin->Exec(U(kRows));
  // One update is enough for both names: payment 51 goes from payer 2 to recipient 1.
  Admin->Exec(QStringLiteral("UPDATE Firm SET name=repeat('Я', 200) WHERE code IN (1, 2)"));
  auto w = Writer<TGisGmpPay>();
  w->AddDocument(51);
  const QString text = FromWin(w->DocumentBytes());
  // The closing tag right after the 160th letter shows the cut, and the payee's 200 letters right
  // below show that the same limit is not applied to it.
  EXPECT_TRUE(text.contains(QStringLiteral("<pi:PayerName>") + QString(160, QChar(0x42F)) + QStringLiteral("</pi:PayerName>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<pi:PayeeName>") + QString(200, QChar(0x42F)) + QStringLiteral("</pi:PayeeName>")));
  auto missing = Writer<TGisGmpBil>();
  // An unknown key does not throw; it leaves a message without the usual heading, as there is no
  // number or date to put there.
  missing->AddDocument(77);
  EXPECT_EQ(missing->ErrorText, U("Нет документа с кодом 77"));
}

// The command: the dialog, the remembered file, the log of the bills; payments log nothing; a
// refused bill leaves neither file nor log and says why.
TEST_F(GisGmpTest, ExportWritesFileAndLog) {
  ASSERT_TRUE(OpenSettingsStore());
  OpenUserSettingsFile();
  ASSERT_TRUE(UserSettingsFile());
  // A file name remembered by an earlier run would otherwise still be in the section.
  UserSettingsFile()->EraseSection(QStringLiteral("GisGmp"));
  const QString file = Folder.filePath(QStringLiteral("out.xml"));
  {
    amb::test::ScriptedPrompter prompter;
    // Answers are used in the order of the questions: first the file dialog, then No to showing
    // the file.
    prompter.AnswerFile(file).AnswerNo();
    ExportGisGmpKeys({41, 43}, false);
    EXPECT_EQ(prompter.LastFilter, U("Файлы ГИС ГМП (*.xml)|*.xml"));
    // Guards the at() calls below, which need both entries to exist.
    ASSERT_GE(prompter.Asked().size(), 2);
    EXPECT_EQ(prompter.Asked().at(0).Text, U("Экспорт в файл ГИС ГМП"));
    EXPECT_EQ(prompter.Asked().at(1).Text, U("Показать сформированный файл?"));
  }
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(UserSettingsFile()->ReadString(QStringLiteral("GisGmp"), QStringLiteral("LastFile"), QString()), file);
  // concat_ws skips NULL, so the empty place between 1 and t means that ChangeStatusReason holds
  // an empty string; a NULL would give 1|t. The totals are in kopecks: 1234.56 is logged as 123456
  // and 5 as 500.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(concat_ws('|', BilCode, BilNum, to_char(BilDate, 'YYYY-MM-DD'), TotalAmount,"
                                         " ChangeStatusMeaning, ChangeStatusReason, DateReg IS NOT NULL), ';' ORDER BY BilCode) FROM BilGisGmp")),
            QStringLiteral("41|17|2015-03-01|123456|1||t;43|19|2015-03-03|500|1||t"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT to_regclass('pg_temp.tmp_gisgmp') IS NULL")), QStringLiteral("t"));

  // Removed so that the file found after the next export can only come from that export.
  QFile::remove(file);
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerFile(file).AnswerNo();
    ExportGisGmpKeys({51, 52}, true);
    // The dialog now opens in the folder of the file remembered by the first export.
    EXPECT_EQ(prompter.LastInitialDir, Folder.path());
  }
  EXPECT_TRUE(QFile::exists(file));
  // Still the two rows of bills 41 and 43, so the payments added none.
  EXPECT_EQ(LogRows(), 2);

  QFile::remove(file);
  // The refused bill stands between two good ones, which shows that one refusal stops the whole
  // export and not just its own document.
  Admin->Exec(QStringLiteral("UPDATE bill SET FlgDir=1 WHERE keybill=42"));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerFile(file).Answer(IDOK);
    ExportGisGmpKeys({41, 42, 43}, false);
    // Exactly two: the file dialog and the error. The question about showing the file must not
    // come after a refusal.
    ASSERT_EQ(prompter.Asked().size(), 2);
    EXPECT_EQ(prompter.Asked().at(1).Text, U("№ 18 от 02.03.2015: \r\nНе выставление!"));
  }
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(LogRows(), 2);
  // The remembered path lies in a temporary folder that goes away with the fixture, so it is
  // erased, and this has to happen while the settings are still open.
  UserSettingsFile()->EraseSection(QStringLiteral("GisGmp"));
  FreeSettingsStore();
}

}  // namespace
