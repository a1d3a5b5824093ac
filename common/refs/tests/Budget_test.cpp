// Budgets, sources of finance, the budget classification codes and their loader.
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "CbcLoad.h"
#include "Dbf.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Gives each test two known budgets, an empty code table, an open settings store and a log of the
// SQL texts that queries start.
class BudgetTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBudgetState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // RESTART IDENTITY makes the codes' Id begin at 1 again; the bulk statement test relies on its
    // rows being 1, 2 and 3.
    Admin->Exec(U("TRUNCATE BuhSrcFin; TRUNCATE CBCRef RESTART IDENTITY;"
                  "INSERT INTO BuhSrcFin (Id, shifr, name, del) VALUES (1, '01', 'Городской', 0), (2, '02', 'Областной', 0);"));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    // The hook holds this fixture's address, so TearDown has to clear it before the fixture is
    // destroyed.
    AmbHooks::MonitorStatementStart = [this](TAmbQuery* q) { Statements << q->SQL().Text(); };
  }
  void TearDown() override {
    AmbHooks::MonitorStatementStart = nullptr;
    ResetBudgetState();
    // The settings store is freed while the database is still open.
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // The default "-" tells a missing entry from a stored one.
  QString StoredCode() { return SettingsStore()->ReadString(QStringLiteral("Type budget"), QStringLiteral("Code"), QStringLiteral("-")); }
  // The shifrs of a CBC reference's rows under its base condition.
  QString Shifrs(TCustomRef* Ref, const QString& Extra = QString()) {
    // Joins the base condition and the extra one with AND only when both exist, and leaves out
    // WHERE when neither does. The alias in the query is needed because the base condition may use
    // it.
    QString where = Ref->GetBaseWhere();
    if (!Extra.isEmpty()) where = where.isEmpty() ? Extra : where + QStringLiteral(" AND ") + Extra;
    TAmbQuery q;
    q.SetDatabaseName(Db->DatabaseName);
    q.SQL().Assign({QStringLiteral("SELECT string_agg(Shifr, ',' ORDER BY Shifr) FROM CBCRef ") + Ref->Alias(),
                    where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where});
    RunQuery(&q, true);
    return q.Fields(0)->AsString();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QStringList Statements;
};

TEST_F(BudgetTest, CurrentBudget) {
  // Setting the code must read the matching shifr and name from the reference and also store the
  // code in the settings.
  SetCurrentBudCode(2);
  EXPECT_EQ(CurrentBudCode(), 2);
  EXPECT_EQ(CurrentBudShifr(), QStringLiteral("02"));
  EXPECT_EQ(CurrentBudName(), U("Областной"));
  EXPECT_EQ(StoredCode(), QStringLiteral("2"));
  // The same value again: nothing read, nothing stored.
  SettingsStore()->WriteString(QStringLiteral("Type budget"), QStringLiteral("Code"), QStringLiteral("7"));
  // Cleared so that the log shows only what the repeated call does.
  Statements.clear();
  SetCurrentBudCode(2);
  EXPECT_TRUE(Statements.isEmpty());
  EXPECT_EQ(StoredCode(), QStringLiteral("7"));
  // Zero means no budget, so both texts must become empty.
  SetCurrentBudCode(0);
  EXPECT_EQ(CurrentBudShifr(), QString());
  EXPECT_EQ(CurrentBudName(), QString());
  // Stored as the default: the 7 written above is gone.
  EXPECT_EQ(SettingsStore()->ReadInteger(QStringLiteral("Type budget"), QStringLiteral("Code"), 0), 0);
  EXPECT_NE(StoredCode(), QStringLiteral("7"));
  // A code the reference does not know clears the texts too.
  SetCurrentBudCode(9);
  EXPECT_EQ(CurrentBudName(), QString());
  EXPECT_TRUE(BudgetRef()->HasDateClose());
}

TEST_F(BudgetTest, SourcesOfFinance) {
  struct Case {
    QList<int> Codes;
    const char* Sql;
  };
  // One code gives an equality, several give a sorted IN list ({3, 1} becomes 1,3), and an empty
  // set gives no condition.
  const Case cases[] = {{{2}, "SrcFin=2"}, {{3, 1}, "SrcFin IN (1,3)"}, {{}, ""}};
  for (const Case& c : cases) EXPECT_EQ(SrcFinSetCondition(c.Codes, QStringLiteral("SrcFin")), QString::fromUtf8(c.Sql));
  EXPECT_EQ(SrcFinName(3), U("ЦС и БП"));
  EXPECT_EQ(SrcFinName(4), QString());
  QStringList list;
  FillSrcFinList(list);
  EXPECT_EQ(list, (QStringList{QStringLiteral(";0"), U("Бюджет;1"), U("ПД;2"), U("ЦС и БП;3")}));
  // 5 is binary 101: the first and third bits are set, giving codes 1 and 3. In the other
  // direction code 2 is the second bit, value 2, and code 0 has no bit.
  EXPECT_EQ(SrcFinBitsToSet(5), (QList<int>{1, 3}));
  EXPECT_EQ(SrcFinBit(2), 2);
  EXPECT_EQ(SrcFinBit(0), 0);

  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  // The rows hold 2, then 5, which is no known source, then NULL; n serves only to fix their
  // order.
  q.SQL().Assign({QStringLiteral("SELECT v AS SrcFin FROM (VALUES (1, 2), (2, 5), (3, NULL)) t(n, v) ORDER BY n")});
  RunQuery(&q, true);
  TSrcFinGetText text;
  // The field exists only once the query is open, so the text handler is attached after RunQuery.
  text.AttachField(q.FieldByName(QStringLiteral("SrcFin")));
  QStringList shown;
  for (q.First(); !q.Eof(); q.Next()) shown << q.FieldByName(QStringLiteral("SrcFin"))->DisplayText();
  // Only the known code gets a text; the unknown code and NULL both show as empty rather than as a
  // number.
  EXPECT_EQ(shown, (QStringList{U("ПД"), QString(), QString()}));
}

TEST_F(BudgetTest, CodesByLengthAndValidity) {
  // The rows cover three code lengths, an end date in the past, one in the future and none, and a
  // row with Del 2, which must appear in none of the lists below.
  Admin->Exec(QStringLiteral(
      "INSERT INTO CBCRef (Shifr, Name, Del, EndDate) VALUES"
      " ('0000000000000000001', 'n19', 0, NULL), ('00000000000000000020', 'n20', 0, NULL),"
      " ('00000000000000000023000', 'n23', 0, NULL), ('00000000000000000021', 'old', 0, LOCALTIMESTAMP - interval '1 day'),"
      " ('00000000000000000022', 'future', 0, LOCALTIMESTAMP + interval '1 day'), ('00000000000000000099', 'gone', 2, NULL)"));
  // Here length decides and validity does not: the 20-character codes all appear, the expired and
  // the future one included, while those of 19 and 23 characters stay out.
  EXPECT_EQ(Shifrs(Cbc17Ref()), QStringLiteral("00000000000000000020,00000000000000000021,00000000000000000022"));
  EXPECT_EQ(Shifrs(Cbc20Ref()), QStringLiteral("00000000000000000023000"));
  // False selects the codes whose end date has passed, here the one that ended yesterday.
  EXPECT_EQ(Shifrs(CbcRef(), CbcActualCondition(false)), QStringLiteral("00000000000000000021"));
  // Of the five rows not marked with Del 2, only the expired one drops out, so four remain; an end
  // date still ahead counts as valid.
  EXPECT_EQ(Shifrs(CbcRef(), CbcActualCondition(true)).split(QLatin1Char(',')).size(), 4);
  // The limit lies between 19 characters, which gives the message, and 20, which passes; longer
  // codes pass too.
  EXPECT_EQ(CbcShifrLengthMessage(QStringLiteral("0000000000000000001")), U("Длина шифра должна быть не менее 20 символов!"));
  EXPECT_EQ(CbcShifrLengthMessage(QStringLiteral("00000000000000000020")), QString());
  EXPECT_EQ(CbcShifrLengthMessage(QStringLiteral("00000000000000000023000")), QString());
}

// Stored key lists keep only integers; nothing marked gives no statement at all.
TEST_F(BudgetTest, UserFilterAndBulkStatements) {
  // The repeated 3 is dropped and the order of first appearance is kept. The result begins with a
  // space.
  EXPECT_EQ(CbcUserCondition(QStringLiteral("3, 1,3")), QStringLiteral(" ID IN (3,1)"));
  // The text is split at commas, and a part that is not wholly an integer is dropped; here nothing
  // is left, so there is no condition.
  EXPECT_EQ(CbcUserCondition(QStringLiteral("1) OR (1=1")), QString());
  EXPECT_EQ(CbcUserCondition(QStringLiteral("2,1);DROP TABLE CBCRef;--")), QStringLiteral(" ID IN (2)"));
  EXPECT_EQ(CbcUserCondition(QString()), QString());
  EXPECT_TRUE(CbcEndDateSql({}, TDateTime::EncodeDate(2024, 1, 1)).isEmpty());
  EXPECT_TRUE(CbcFlipDelSql(QStringLiteral("CBCRef"), QStringLiteral("Id"), {}).isEmpty());
  // Del starts as 0, 1 and NULL, so the flip is tested on each of them.
  Admin->Exec(QStringLiteral("INSERT INTO CBCRef (Shifr, Del) VALUES ('A', 0), ('B', 1), ('C', NULL)"));
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  q.SQL().Assign(CbcFlipDelSql(QStringLiteral("CBCRef"), QStringLiteral("Id"), {1, 2, 3}));
  RunQuery(&q, false);
  q.SQL().Assign(CbcEndDateSql({1}, TDateTime::EncodeDate(2024, 3, 5)));
  RunQuery(&q, false);
  // Del goes from 0 to 1, from 1 to 0 and from NULL to 1, and only row 1 gets the end date.
  // COALESCE is needed because joining a NULL date would make the whole item NULL, and string_agg
  // would then skip it.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Shifr || Del || COALESCE(to_char(EndDate,'YYYY-MM-DD'),'-'), ',' ORDER BY Id) FROM CBCRef")),
            QStringLiteral("A12024-03-05,B0-,C1-"));
}

// A fixture file in the DOS page: the row without Vid is skipped, the others loaded each once;
// a second load inserts nothing and reopens closed codes.
TEST_F(BudgetTest, LoaderReadsEveryRowOnce) {
  QTemporaryDir dir;
  // The extension is in capitals, so this load also shows that its letter case does not matter.
  const QString file = dir.filePath(QStringLiteral("cbc.DBF"));
  {
    TDbf dbf;
    dbf.AddField(QStringLiteral("Name"), 'C', 60);
    dbf.AddField(QStringLiteral("Glava"), 'C', 3);
    dbf.AddField(QStringLiteral("PodRazdel"), 'C', 4);
    dbf.AddField(QStringLiteral("Statia"), 'C', 10);
    dbf.AddField(QStringLiteral("Vid"), 'C', 3);
    // The values stand in the order in which the fields were added. The second row has an empty
    // Vid, and the last one carries a trailing space that must not reach the stored code.
    const char* rows[][5] = {{"Первая строка", "002", "0104", "0020400", "500"},
                             {"Без вида", "002", "0104", "0020400", ""},
                             {"Образование", "002", "0702", "4210000", "244"},
                             {"Последняя", "003", "0113", "0920300", "851 "}};
    for (const auto& r : rows) {
      const int i = dbf.AppendRow();
      for (int c = 0; c < 5; ++c) dbf.Rows[size_t(i)][size_t(c)] = Variant(QString::fromUtf8(r[c]));
    }
    dbf.SaveToFile(file);
  }
  int max = 0, steps = 0;
  // The first callback receives the number of rows to expect and the second is called as the rows
  // are worked through.
  TCbcLoadResult r = LoadCbcFromDbf(file, false, [&max](int m) { max = m; }, [&steps] { ++steps; });
  EXPECT_EQ(r.Messages, QStringList{U("Загрузка закончена")});
  EXPECT_EQ(r.Inserted, 3);
  // Progress counts all four rows, the skipped one too, although only three are inserted.
  EXPECT_EQ(max, 4);
  EXPECT_EQ(steps, 4);
  // The code joins Glava, PodRazdel, Statia and Vid: 002, 0104, 0020400 and 500 give
  // 00201040020400500. UsrName leaves out the first two and splits Statia into 3, 2 and 2 digits:
  // "002 04 00 500".
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Shifr || '|' || UsrName || '|' || Name, ';' ORDER BY Shifr) FROM CBCRef")),
            U("00201040020400500|002 04 00 500|Первая строка;00207024210000244|421 00 00 244|Образование;"
              "00301130920300851|092 03 00 851|Последняя"));
  // New codes are valid from the first day of the current year.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM CBCRef WHERE BegDate = date_trunc('year', LOCALTIMESTAMP)")),
            QStringLiteral("3"));

  // Closes the single code of Glava 003, so the second load has exactly one to reopen.
  Admin->Exec(QStringLiteral("UPDATE CBCRef SET EndDate='2020-01-01' WHERE Shifr LIKE '003%'"));
  r = LoadCbcFromDbf(file, false);
  EXPECT_EQ(r.Inserted, 0);
  EXPECT_EQ(r.Reopened, 1);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM CBCRef WHERE EndDate IS NOT NULL")), QStringLiteral("0"));
  // Still three rows: the second load recognised its codes instead of adding them again.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM CBCRef")), QStringLiteral("3"));

  // No such file is created; the name alone leads to the refusal. The closing message still
  // follows, unlike in the structure check below.
  const QString txt = dir.filePath(QStringLiteral("cbc.txt"));
  r = LoadCbcFromDbf(txt, false);
  EXPECT_EQ(r.Messages, (QStringList{U("Выбирайте, пожалуйста только файлы dbf!"), U("Загрузка закончена")}));
  {
    TDbf other;
    // A valid table that lacks the code columns stops with the structure message alone.
    other.AddField(QStringLiteral("Name"), 'C', 10);
    other.SaveToFile(dir.filePath(QStringLiteral("other.dbf")));
  }
  r = LoadCbcFromDbf(dir.filePath(QStringLiteral("other.dbf")), false);
  EXPECT_EQ(r.Messages, QStringList{U("Не та структура файла!")});
}

// The load is the whole file or nothing: a code longer than its column refuses the file before
// anything is written, and a code the server refuses midway takes back the codes before it.
TEST_F(BudgetTest, LoaderStoresTheWholeFileOrNothing) {
  QTemporaryDir dir;
  auto write = [&dir](const QString& fileName, const QList<QStringList>& rows) {
    TDbf dbf;
    // Statia is 25 wide here, against 10 in the test above, so that a file can carry a code too
    // long for the table.
    dbf.AddField(QStringLiteral("Name"), 'C', 60);
    dbf.AddField(QStringLiteral("Glava"), 'C', 3);
    dbf.AddField(QStringLiteral("PodRazdel"), 'C', 4);
    dbf.AddField(QStringLiteral("Statia"), 'C', 25);
    dbf.AddField(QStringLiteral("Vid"), 'C', 3);
    for (const QStringList& r : rows) {
      const int i = dbf.AppendRow();
      for (int c = 0; c < 5; ++c) dbf.Rows[size_t(i)][size_t(c)] = Variant(r[c]);
    }
    const QString path = dir.filePath(fileName);
    dbf.SaveToFile(path);
    return path;
  };
  // The first row is valid and comes first, so a loader that wrote row by row would leave it in
  // the table.
  const QString longCode = write(QStringLiteral("long.dbf"), {{U("Первая"), "002", "0104", "0020400", "500"},
                                                             {U("Длинная"), "002", "0104", "002040000000000000000", "500"}});
  TCbcLoadResult r = LoadCbcFromDbf(longCode, false);
  EXPECT_EQ(r.Inserted, 0);
  // Fatal on purpose, because the next line reads the first message.
  ASSERT_EQ(r.Messages.size(), 1);
  // The message has to name the offending code in full, joined from its four parts, so that the
  // row can be found in the file.
  EXPECT_TRUE(r.Messages[0].contains(QStringLiteral("0020104002040000000000000000500"))) << r.Messages[0].toStdString();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM CBCRef")), QStringLiteral("0"));

  // The second code fails the table's own check, after the first one was inserted.
  Admin->Exec(QStringLiteral("ALTER TABLE CBCRef ADD CONSTRAINT cbc_no_999 CHECK (Shifr NOT LIKE '%999')"));
  // The second row's code ends in 999, which the constraint refuses; the first row's code ends in
  // 500 and is accepted.
  const QString refused = write(QStringLiteral("refused.dbf"), {{U("Первая"), "002", "0104", "0020400", "500"},
                                                               {U("Вторая"), "002", "0104", "0020400", "999"}});
  // A refusal by the server comes out as an exception, not as a text in Messages.
  EXPECT_ANY_THROW(LoadCbcFromDbf(refused, false));
  // The table outlives this test, so the constraint is removed again; the expectation above is
  // non-fatal and lets this line run in either case.
  Admin->Exec(QStringLiteral("ALTER TABLE CBCRef DROP CONSTRAINT cbc_no_999"));
  // Zero rows shows that the first code, already accepted, was rolled back with the second.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM CBCRef")), QStringLiteral("0"));
}

}  // namespace
