// The tax-office files of the books from a book table on the real test cluster: bytes against
// golden files, the project's schemas through xmllint, the refusals and the file names.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BookXml.h"
#include "Firm.h"
#include "PgConnection.h"
#include "ReferenceCaches.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "TextCodec.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Saves into Folder under the proposed file name, and keeps every proposal.
class SavePrompter : public amb::test::ScriptedPrompter {
public:
  // Both folders of the fixture are temporary, so a test sets this before the first export.
  QString Folder;
  // The names as they came in, with any folder in them. Prompter.Clear() belongs to the base class
  // and leaves this list alone, so the entries of several exports add up within a test.
  QStringList Proposed;
  bool Cancel = false;
  bool SelectFileName(QString& FileName, const QString& Title, const QString& InitialDir, const QString& DefaultExt,
                      const QString& Filter, bool) override {
    // Recorded before the name is replaced below and before the cancel, so a cancelled dialog
    // leaves its proposal here too.
    Proposed << FileName;
    LastInitialDir = InitialDir;
    LastDefaultExt = DefaultExt;
    LastFilter = Filter;
    Titles << Title;
    if (Cancel) return false;
    // FileName is both the proposal and the answer. Only its last part is kept, so a proposal that
    // already names a folder still lands in Folder.
    FileName = QDir(Folder).filePath(QFileInfo(FileName).fileName());
    return true;
  }
  QStringList Titles;
};

// Invoice 1 by two payment rows of a legal entity at 18%; invoice 2 of a person wholly
// tax-free; invoice 3 of a legal entity at 18% and 10%. Id numbers the rows by date and
// number, as the window's book does, whatever order they were written in.
const char* kBook =
    "DROP TABLE IF EXISTS tmp_book_7;"
    "CREATE TEMP TABLE tmp_book_7 (Id INTEGER, NumReg VARCHAR(10), DateReg TIMESTAMP(0), Inn VARCHAR(12), KPP VARCHAR(15), SprRec INTEGER,"
    " SumAll NUMERIC(19,4), SumAll18 NUMERIC(19,4), NDS18 NUMERIC(19,4), SumAll10 NUMERIC(19,4), NDS10 NUMERIC(19,4),"
    " SumAll0 NUMERIC(19,4), SumAll20 NUMERIC(19,4), NDS20 NUMERIC(19,4), SumFree NUMERIC(19,4));"
    "INSERT INTO tmp_book_7 VALUES"
    " (4, '       3', '2024-03-02', '7701000003', '770101003', 1, 173, 100, 18, 50, 5, NULL, 0, 0, 0),"
    " (1, '       1', '2024-03-01', '7701000001', '770101001', 1, 59, 50, 9, 0, 0, NULL, 0, 0, 0),"
    " (2, '       1', '2024-03-01', '7701000001', '770101001', 1, 59, 50, 9, 0, 0, NULL, 0, 0, 0),"
    " (3, '       2', '2024-03-02', '500100000001', '', 2, 40, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 40);";

// Two connections work here: Admin puts the organisations into the real Firm table, while Query
// creates the book on the current database. The book is a temporary table, which PostgreSQL shows
// only to the session that made it, so the exports must run on that same session.
class BookXmlTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Organisation 7 has blanks around its INN, and the file names expected below hold it without
    // them: 10 digits of INN and 9 of KPP make the 19 characters the export asks for. Organisation
    // 8 has 12 digits and a NULL KPP, so it is refused. The DELETE lets the rows be inserted again
    // for each test.
    Admin->Exec(QStringLiteral("DELETE FROM Firm WHERE code IN (7, 8);"
                               "INSERT INTO Firm (code, name, del, Inn, KPP) VALUES (7, 'Учреждение', 0, ' 7702000002 ', '770201001'),"
                               " (8, 'Предприниматель', 0, '770300000003', NULL);"));
    amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore(Settings.path()));
    // The first test expects its first proposal to be a bare file name, so no folder may be
    // remembered at the start.
    SettingsStore()->EraseSection(QStringLiteral("NO_NDS_SaveDir"));
    SetCurrentFirmCode(7);
    Query = std::make_unique<TAmbQuery>();
    Query->SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(Query.get(), false, {QString::fromUtf8(kBook)});
    Prompter.Folder = Out.path();
    // Taken before the hooks are replaced, since TearDown puts these copies back.
    Saved = Hooks();
    // Keeps the date the export proposes, then answers with another one, so a test can tell the
    // two apart: 10 April is proposed, 15 April goes into the file name.
    BookXmlHooks::AskDate = [this](TDateTime& Date) {
      Proposed = Date;
      Date = TDateTime::EncodeDate(2024, 4, 15);
      return !CancelDate;
    };
    BookXmlHooks::Today = [] { return TDateTime::EncodeDate(2024, 4, 10); };
    // The counter fills the last hex digit alone: the first export of a test ends in 3c40, the
    // next in 3c41. One digit leaves room for ten exports in a test.
    BookXmlHooks::NewGuid = [this] { return QUuid(QStringLiteral("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4%1}").arg(Guids++)); };
    // Read at the time of the call, so a test may change Code after SetUp.
    BookXmlHooks::TaxOfficeCode = [this] { return Code; };
  }
  void TearDown() override {
    // The replaced hooks capture this fixture and must not outlive it. The order in the tie has to
    // match the one in Hooks().
    std::tie(BookXmlHooks::AskDate, BookXmlHooks::Today, BookXmlHooks::NewGuid, BookXmlHooks::TaxOfficeCode) = Saved;
    SetCurrentFirmCode(0);
    // The query goes before the current database it works on is freed.
    Query.reset();
    // The store's folder goes with the case.
    FreeSettingsStore();
    amb::test::ResetReferenceCaches();
    FreeCurrentDatabase();
  }
  using THooks = std::tuple<decltype(BookXmlHooks::AskDate), decltype(BookXmlHooks::Today), decltype(BookXmlHooks::NewGuid),
                            decltype(BookXmlHooks::TaxOfficeCode)>;
  // The tuple holds values, not references, so the result keeps the old hooks after new ones are
  // assigned.
  static THooks Hooks() { return {BookXmlHooks::AskDate, BookXmlHooks::Today, BookXmlHooks::NewGuid, BookXmlHooks::TaxOfficeCode}; }

  // Sorted by name. Exports of one kind with the same date and organisation differ only in the
  // GUID, so they come in the order they were made.
  QStringList Files() const { return QDir(Out.path()).entryList(QDir::Files, QDir::Name); }
  QByteArray Read(const QString& Name) const {
    QFile f(QDir(Out.path()).filePath(Name));
    // A file that cannot be read gives empty bytes, while Golden gives a text in that case; two
    // missing files therefore never compare equal.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QByteArray Golden(const char* Name) {
    QFile f(QStringLiteral(AMB_SOURCE_DIR "/programs/invoice/reports/tests/data/") + QLatin1String(Name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing golden file");
  }
  // xmllint's verdict against the project's schema; empty when the file is valid.
  QString SchemaErrors(const QString& File, const char* Xsd) const {
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                        QStringLiteral(AMB_SOURCE_DIR "/programs/invoice/reports/xsd/") + QLatin1String(Xsd),
                                        QDir(Out.path()).filePath(File)});
    // Also false when xmllint could not be started, so a machine without it fails the test instead
    // of passing it.
    if (!p.waitForFinished(30000)) return QStringLiteral("xmllint did not finish");
    // The exit code decides, because xmllint writes a line to the error stream for a valid file
    // too.
    return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TAmbQuery> Query;
  QTemporaryDir Settings, Out;
  SavePrompter Prompter;
  THooks Saved;
  TDateTime Proposed;
  bool CancelDate = false;
  // The test framework builds a new fixture for each test, so the count starts at 0 and both
  // folders start empty.
  int Guids = 0;
  QString Code = QStringLiteral("7702");
};

TEST_F(BookXmlTest, ThreeFilesEqualTheGoldenFilesAndPassTheSchemas) {
  struct Case {
    bool (*Write)(const QString&);
    const char* Name;
    const char* Golden;
    const char* Xsd;
  };
  // The order matters: the GUIDs are handed out in turn, so the three names end in 40, 41 and 42.
  // The date in them is the one answered, not the one proposed.
  const Case cases[] = {
      {WriteSalesBookXml, "NO_NDS.9_7702_7702_7702000002770201001_20240415_{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C40}.XML", "sales.XML",
       "NO_NDS.9.xsd"},
      {WritePurchaseBookXml, "NO_NDS.8_7702_7702_7702000002770201001_20240415_{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C41}.XML",
       "purchase.XML", "NO_NDS.8.xsd"},
      {WriteIssuedInvoicesJournalXml, "NO_NDS.12_7702_7702_7702000002770201001_20240415_{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C42}.XML",
       "journal.XML", "NO_NDS.12.xsd"},
  };
  for (const Case& c : cases) {
    Prompter.Clear();
    // The one answer is for the message that the file is written, checked at the end of the loop.
    Prompter.Answer(IDOK);
    ASSERT_TRUE(c.Write(QStringLiteral("#book_7"))) << c.Golden;
    const QString name = QString::fromUtf8(c.Name);
    ASSERT_TRUE(Files().contains(name)) << c.Golden << ": " << Files().join(QLatin1Char(' ')).toStdString();
    // Compared as raw bytes, so the encoding and the line ends count as well as the text.
    EXPECT_EQ(Read(name), Golden(c.Golden)) << c.Golden;
    EXPECT_EQ(SchemaErrors(name, c.Xsd), QString()) << c.Golden;
    EXPECT_EQ(Prompter.Texts(), QStringList{U("Файл ") + QDir(Out.path()).filePath(name) + U(" записан")});
  }
  EXPECT_EQ(Proposed.Value(), TDateTime::EncodeDate(2024, 4, 10).Value());
  EXPECT_EQ(Prompter.Titles.value(0), U("Сохранить файл"));
  EXPECT_EQ(Prompter.LastFilter, U("Файлы экспорта *.xml|*.xml"));
  EXPECT_EQ(Prompter.LastDefaultExt, QStringLiteral("xml"));
  // The folder saved in is proposed next time.
  EXPECT_EQ(Prompter.Proposed.value(0), QFileInfo(QString::fromUtf8(cases[0].Name)).fileName());
  // Canonical paths, since one temporary folder may be spelled in several ways, for instance
  // through a symbolic link.
  EXPECT_EQ(QDir(Prompter.LastInitialDir).canonicalPath(), QDir(Out.path()).canonicalPath());
  EXPECT_EQ(QFileInfo(Prompter.Proposed.value(1)).dir().canonicalPath(), QDir(Out.path()).canonicalPath());
}

TEST_F(BookXmlTest, RefusalsAndCancelsWriteNothing) {
  struct Case {
    const char* Why;
    QString Code;
    int Firm;
    bool CancelDate;
    bool CancelSave;
    const char* Message;
  };
  // An empty message means that no box is expected, as after a cancel by the user. SetUp adds no
  // organisation 99.
  const Case cases[] = {
      {"no tax office code", QString(), 7, false, false, "Не заполнен код налогового органа"},
      {"no current organisation", QStringLiteral("7702"), 99, false, false, "Не выбраны текущие реквизиты"},
      {"a 12-digit INN without KPP", QStringLiteral("7702"), 8, false, false,
       "Поля \"ИНН\" и \"КПП\" в параметрах предприятия должны в сумме давать 19 символов"},
      {"the date cancelled", QStringLiteral("7702"), 7, true, false, ""},
      {"the save cancelled", QStringLiteral("7702"), 7, false, true, ""},
  };
  for (const Case& c : cases) {
    Prompter.Clear();
    Code = c.Code;
    SetCurrentFirmCode(c.Firm);
    // Every switch is set anew for each case, so nothing carries over from the one before.
    CancelDate = c.CancelDate;
    Prompter.Cancel = c.CancelSave;
    if (*c.Message) Prompter.Answer(IDOK);
    EXPECT_FALSE(WriteSalesBookXml(QStringLiteral("#book_7"))) << c.Why;
    EXPECT_EQ(Prompter.Texts(), *c.Message ? QStringList{U(c.Message)} : QStringList()) << c.Why;
    // Each case must leave the folder empty, so one check of the whole folder serves them all.
    EXPECT_EQ(Files(), QStringList()) << c.Why;
  }
}

TEST_F(BookXmlTest, EmptyBookTwoGuidsAndForeignCharacters) {
  RunQueryLines(Query.get(), false, {QStringLiteral("DELETE FROM tmp_book_7")});
  Prompter.Answer(IDOK).Answer(IDOK);
  ASSERT_TRUE(WriteSalesBookXml(QStringLiteral("#book_7")));
  ASSERT_TRUE(WriteSalesBookXml(QStringLiteral("#book_7")));
  const QStringList files = Files();
  ASSERT_EQ(files.size(), 2) << "two exports, two GUIDs";
  const QByteArray empty = Read(files.value(0));
  // With no rows the totals are still written, as 0.00, and only the row elements are left out.
  EXPECT_TRUE(empty.contains(TTextCodec::Win1251().Encode(U("    <КнигаПрод>\r\n      <СтПродБезНДС18>0.00</СтПродБезНДС18>\r\n"))));
  EXPECT_FALSE(empty.contains(TTextCodec::Win1251().Encode(U("КнПродСтр"))));
  EXPECT_EQ(SchemaErrors(files.value(0), "NO_NDS.9.xsd"), QString());

  // A character windows-1251 lacks refuses the file instead of writing '?'.
  RunQueryLines(Query.get(), false, {U("INSERT INTO tmp_book_7 (NumReg, DateReg, Inn, KPP, SprRec, SumAll) VALUES ('№ 5 漢字', '2024-03-05', '1', '2', 1, 1)")});
  // No answer is prepared: the refusal comes as an exception, not as a message box.
  Prompter.Clear();
  try {
    WriteSalesBookXml(QStringLiteral("#book_7"));
    ADD_FAILURE() << "no error";
  } catch (const EAmbError& e) {
    // Two characters are counted, 漢 and 字; the sign № has a byte in windows-1251 and is not among
    // them.
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral(": 2"))) << e.what();
  }
  // Still the two files of the empty book: the refused export left none.
  EXPECT_EQ(Files().size(), 2);
}

TEST_F(BookXmlTest, EmptyJournalAndTheTextOfSums) {
  // An element that gets no children is closed in its own tag.
  RunQueryLines(Query.get(), false, {QStringLiteral("DELETE FROM tmp_book_7")});
  Prompter.Answer(IDOK);
  ASSERT_TRUE(WriteIssuedInvoicesJournalXml(QStringLiteral("#book_7")));
  EXPECT_TRUE(Read(Files().value(0)).contains(TTextCodec::Win1251().Encode(U("    <ВыстСчФ_173.5/>\r\n  </Документ>\r\n</Файл>\r\n"))));

  struct Case {
    const char* Sum;
    const char* Text;
  };
  // Kopecks rounded half away from zero; a sum that rounds to nothing has no sign.
  const Case cases[] = {{"-12.345", "-12.35"}, {"12.345", "12.35"}, {"0.004", "0.00"}, {"-0.004", "0.00"}, {"1234567.8", "1234567.80"}};
  for (const Case& c : cases) {
    // Each export gets a new GUID and so a new name; without this Files().value(0) would go on
    // giving the first case's file.
    for (const QString& f : Files()) QFile::remove(QDir(Out.path()).filePath(f));
    // QString::arg replaces every %1 at once, so the same sum goes into all three columns.
    RunQueryLines(Query.get(), false, {QStringLiteral("DELETE FROM tmp_book_7;"
                                                      "INSERT INTO tmp_book_7 (Id, NumReg, DateReg, Inn, KPP, SprRec, SumAll, SumAll18, NDS18, SumFree)"
                                                      " VALUES (1, ' 9', '2024-03-09', '7701000001', '770101001', 1, %1, %1, %1, 0)")
                                           .arg(QLatin1String(c.Sum))});
    Prompter.Clear();
    Prompter.Answer(IDOK);
    ASSERT_TRUE(WriteSalesBookXml(QStringLiteral("#book_7"))) << c.Sum;
    const QString text = TTextCodec::Win1251().Decode(Read(Files().value(0)));
    const QString t = QLatin1String(c.Text);
    // The book has a single row, so its total must read the same as the row's own sum.
    EXPECT_TRUE(text.contains(U("<СтПродБезНДС18>") + t + U("</СтПродБезНДС18>"))) << c.Sum;
    // The number was stored as ' 9' and comes out without its blank.
    EXPECT_TRUE(text.contains(U("        <НомСчФПрод>9</НомСчФПрод>\r\n        <ДатаСчФПрод>09.03.2024</ДатаСчФПрод>\r\n"))) << c.Sum;
    EXPECT_TRUE(text.contains(U("<СтоимПродСФ18>") + t + U("</СтоимПродСФ18>\r\n        <СумНДССФ18>") + t + U("</СумНДССФ18>"))) << c.Sum;
  }
}

}  // namespace
