// The schema of individuals and links: the view of all correspondents, the history trigger,
// the merge log and the catalogue rows.
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace {

using amb::pg::PgConnection;

// Opens a new connection on each call, with the test database's default login; tests that need an
// ordinary user pass a login name to ConnInfo instead.
PgConnection Admin() { return PgConnection(amb::test::TestDatabase::Instance().ConnInfo()); }

// The same code 9101 is used in three tables on purpose: the view keeps the rows apart by CodeSpr,
// 1 for Firm, 2 for Flat and 3 for Employee.
TEST(IndividualsSchemaTest, AllRefListsEachKindOfCorrespondent) {
  PgConnection admin = Admin();
  // Old rows are deleted first because the test leaves its own behind. Person 9102 has neither FIO
  // nor patronymic, which makes the view build the name from its parts.
  admin.Exec(QString::fromUtf8(
      "DELETE FROM Firm WHERE code = 9101; DELETE FROM Flat WHERE keycnt IN (9101, 9102);"
      "DELETE FROM Employee WHERE keyemp = 9101;"
      "INSERT INTO Firm (code, shifr, name) VALUES (9101, 'F1', 'ООО Ромашка');"
      "INSERT INTO Flat (keycnt, numcnt, FIO, family, Name, Patronymic) VALUES"
      " (9101, 'L1', 'Иванов И.И.', 'Иванов', 'Иван', 'Иванович'),"
      " (9102, 'L2', NULL, 'Петров', 'Пётр', NULL);"
      "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (9101, 'T1', 'Сидоров', 'Семён', 'Ильич');"));
  // FIO is used where it is filled, giving "Иванов И.И."; otherwise the parts are joined, and a
  // missing patronymic leaves no trailing space, as in "Петров Пётр".
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT string_agg(CodeSpr || ':' || Code || ':' || Shifr || ':' || Name, '|' "
                                        "ORDER BY CodeSpr, Code) FROM AllRef WHERE Code IN (9101, 9102)")),
            QString::fromUtf8("1:9101:F1:ООО Ромашка|2:9101:L1:Иванов И.И.|2:9102:L2:Петров Пётр|3:9101:T1:Сидоров Семён Ильич"));
}

TEST(IndividualsSchemaTest, FlatHistoryRecordsChangesWithUserAndTime) {
  PgConnection admin = Admin();
  // User code 77 is tied to the login amb_t_user1, so that the trigger can turn the login of the
  // writing connection into the UserId expected below.
  admin.Exec(QStringLiteral("DELETE FROM FlatHistory WHERE KeyCnt = 9201; DELETE FROM Flat WHERE keycnt = 9201;"
                            "DELETE FROM UsrList WHERE UsrCode = 77;"
                            "INSERT INTO UsrList (UsrCode, UsrName) VALUES (77, 'amb_t_user1');"
                            "INSERT INTO Flat (keycnt, numcnt, FIO, Phone) VALUES (9201, 'N1', 'Old', '1')"));
  // The updates go through this second connection because the history must name the user who
  // wrote, not the administrator who prepared the rows.
  PgConnection user(amb::test::TestDatabase::Instance().ConnInfo(QStringLiteral("amb_t_user1")));
  // A write that changes nothing tracked leaves no history step.
  user.Exec(QStringLiteral("UPDATE Flat SET Phone = '1', Account = 5 WHERE keycnt = 9201"));
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT count(*) FROM FlatHistory WHERE KeyCnt = 9201")), QStringLiteral("0"));
  user.Exec(QStringLiteral("UPDATE Flat SET FIO = 'New' WHERE keycnt = 9201"));
  // The step holds the state after the change, with the untouched NumCnt and Phone copied too. The
  // time may differ from the server's clock by less than 60 seconds in either direction.
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT NumCnt || '/' || FIO || '/' || Phone || '/' || UserId || '/' || "
                                        "(abs(extract(epoch FROM LOCALTIMESTAMP - DateChange)) < 60) FROM FlatHistory "
                                        "WHERE KeyCnt = 9201")),
            QStringLiteral("N1/New/1/77/true"));
  // The users themselves cannot write the history.
  EXPECT_ANY_THROW(user.Exec(QStringLiteral("INSERT INTO FlatHistory (KeyCnt) VALUES (9201)")));
  admin.Exec(QStringLiteral("DELETE FROM UsrList WHERE UsrCode = 77"));
}

TEST(IndividualsSchemaTest, HistoryTriggerSurvivesMissingOptionalColumns) {
  PgConnection admin = Admin();
  // Neither the trigger nor the view keeps an optional column from being dropped.
  admin.Exec(QStringLiteral("BEGIN; ALTER TABLE Flat DROP COLUMN FIO; ALTER TABLE Flat DROP COLUMN Passport;"
                            "ALTER TABLE Employee DROP COLUMN tabnum;"
                            "INSERT INTO Flat (keycnt, family, Name) VALUES (9301, 'A', 'X'); UPDATE Flat SET family = 'B' WHERE keycnt = 9301;"));
  // The update is still recorded without the dropped columns: the family is the new 'B', and FIO
  // in the history row is left NULL.
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT Family || '/' || (FIO IS NULL) FROM FlatHistory WHERE KeyCnt = 9301")),
            QStringLiteral("B/true"));
  // With FIO gone, the view falls back to family and name, giving "B X".
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT Name FROM AllRef WHERE CodeSpr = 2 AND Code = 9301")), QStringLiteral("B X"));
  // PostgreSQL undoes table changes in a transaction like any others, so this brings the three
  // dropped columns back and removes person 9301. All statements since BEGIN therefore have to run
  // on this one connection.
  admin.Exec(QStringLiteral("ROLLBACK"));
}

TEST(IndividualsSchemaTest, MergeLogAndCatalogueRows) {
  // The log row is written as an ordinary user, who needs the right to insert. DstID may be NULL,
  // and RegDate is not given, so the table has to fill it.
  PgConnection user(amb::test::TestDatabase::Instance().ConnInfo(QStringLiteral("amb_t_user1")));
  user.Exec(QStringLiteral("INSERT INTO AmbTablesLink (Arm, SrcTBL, SrcCode, SrcID, DstTBL, DstCode, DstID, UserID) "
                           "VALUES ('t', 'Firm', 1, gen_random_uuid(), 'Firm', 2, NULL, 1)"));
  PgConnection admin = Admin();
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT count(*) FROM AmbTablesLink WHERE Arm = 't' AND RegDate IS NOT NULL")),
            QStringLiteral("1"));
  // Each row names a column that refers to the source table and the condition under which it does:
  // SprCor=1 marks a firm and SprCor=2 an individual, the same numbers as CodeSpr in the view.
  // COALESCE matters because a NULL condition would make the whole text NULL, and string_agg would
  // silently skip that row.
  EXPECT_EQ(admin.Scalar(QStringLiteral(
                "SELECT string_agg(SrcTbl || '.' || DstTbl || '.' || DstCol || ':' || COALESCE(DstWhere, ''), ',' "
                "ORDER BY SrcTbl, DstTbl, DstCol) FROM AmbDepend WHERE upper(DstTbl) = 'AMBCONTRACT'")),
            QStringLiteral("Firm.AmbContract.CodeCor:SprCor=1,Firm.AmbContract.CodeRec:SprRec=1,"
                           "Flat.AmbContract.CodeCor:SprCor=2,Flat.AmbContract.CodeRec:SprRec=2"));
  // Bills and payments: four correspondent pairs of three kinds, and the employee.
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT string_agg(SrcTbl || ':' || DstCol || ':' || COALESCE(DstWhere, ''), ',' "
                                        "ORDER BY SrcTbl, DstCol) FROM AmbDepend WHERE DstTbl = 'pay'")),
            QStringLiteral("Employee:CodeDst:SprDst=3,Employee:CodePay:SprPay=3,Employee:CodeRec:SprRec=3,Employee:CodeSrc:SprSrc=3,"
                           "Employee:EmpCode:,Firm:CodeDst:SprDst=1,Firm:CodePay:SprPay=1,Firm:CodeRec:SprRec=1,Firm:CodeSrc:SprSrc=1,"
                           "Flat:CodeDst:SprDst=2,Flat:CodePay:SprPay=2,Flat:CodeRec:SprRec=2,Flat:CodeSrc:SprSrc=2"));
}

}  // namespace

namespace {

// Reads an upgrade script from the program's Qt resources. A script that cannot be opened gives a
// null string, so the caller has to check for emptiness before running it.
QString SchemaScript(const QString& Name) {
  QFile f(QStringLiteral(":/db/schema/") + Name);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// A taxpayer number of regions 01-09 begins with 0: kept as text, and a database that kept it
// as a number gets the zero back when it is upgraded, its debt view still reading it.
TEST(IndividualsSchemaTest, TaxpayerNumberKeepsItsLeadingZero) {
  PgConnection admin = Admin();
  admin.Exec(QStringLiteral("DELETE FROM Flat WHERE keycnt IN (9401, 9402)"));
  // Twelve digits starting with 0; this row is committed before the transaction below and goes
  // through the upgrade as existing data.
  admin.Exec(QStringLiteral("INSERT INTO Flat (keycnt, INN) VALUES (9401, '012345678901')"));
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT INN FROM Flat WHERE keycnt = 9401")), QStringLiteral("012345678901"));
  // The letter at the end breaks the digits-only rule, so the insert fails and 9402 stays free for
  // the row added later.
  EXPECT_ANY_THROW(admin.Exec(QStringLiteral("INSERT INTO Flat (keycnt, INN) VALUES (9402, '01234567890X')")));

  // Loaded and checked before BEGIN, so a script that is not found ends the test before any table
  // is altered.
  const QString upgrade = SchemaScript(QStringLiteral("476_individual_inn_text.sql"));
  ASSERT_FALSE(upgrade.isEmpty());
  // The database as it was: the number as a BIGINT under the debt view.
  admin.Exec(QStringLiteral(
      "BEGIN; DO $$ DECLARE d TEXT := pg_get_viewdef('clrdebrep'::regclass); BEGIN DROP VIEW ClrDebRep;"
      " ALTER TABLE Flat DROP CONSTRAINT flat_inn_digits; ALTER TABLE Flat ALTER COLUMN INN TYPE BIGINT USING INN::BIGINT;"
      " EXECUTE 'CREATE VIEW ClrDebRep AS ' || d; END $$;"
      "INSERT INTO Flat (keycnt, INN) VALUES (9402, 771234567890);"));
  // Runs inside the open transaction, on a column just turned into BIGINT. PostgreSQL refuses to
  // change the type of a column that a view uses, which is why the preparation above drops
  // ClrDebRep and recreates it from its saved definition.
  admin.Exec(upgrade);
  // As a BIGINT the first number had shrunk to 12345678901, eleven digits, and must come back
  // padded to twelve; the second already has twelve and stays as it is.
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT string_agg(INN, ',' ORDER BY keycnt) FROM Flat WHERE keycnt IN (9401, 9402)")),
            QStringLiteral("012345678901,771234567890"));
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute "
                                        "WHERE attrelid = 'flat'::regclass AND attname = 'inn'")),
            QStringLiteral("character varying(12)"));
  // to_regclass gives NULL for a name that does not exist, where a cast to regclass would raise an
  // error, so a lost view shows as a failed check.
  EXPECT_FALSE(admin.Scalar(QStringLiteral("SELECT to_regclass('clrdebrep')")).isNull());
  admin.Exec(QStringLiteral("ROLLBACK"));
  // Row 9401 was inserted before BEGIN, so the rollback does not remove it and it has to be
  // deleted here.
  admin.Exec(QStringLiteral("DELETE FROM Flat WHERE keycnt IN (9401, 9402)"));
}
