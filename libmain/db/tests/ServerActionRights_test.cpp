// Documents written by a clerk with a client of his own: a plain role of the centre "Нагорный"
// (7) whose rights stop at viewing until a case gives him more; the technical objects on the
// demo rows (objects 5001-5007, flats 5011-5014).
#include "ClerkAnswer.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// A write of the clerk's under the rights named (GiveOnly) and what it must answer.
struct TRightsCase {
  const char* What;
  // One statement whose single value is the answer, usually built by Counted so that it tells the
  // number of rows written.
  QString Sql;
  // Text for a VALUES list of (defcode, value) rows, such as "(381, 'Просмотр')". An empty string
  // leaves the clerk with his centre alone.
  const char* Rights;
  // Either "refused" or the text of the value the statement returns.
  const char* Answer;
};

// Holds two connections to one database: Admin prepares rows and rights, Clerk makes the writes
// under test. Rights are switched in two ways that do not mix within a test. GiveRights updates
// the rows 4590 and 4591 that SetUp inserted, whereas GiveOnly deletes whatever is not 101; after
// it GiveRights would match no row and silently change nothing.
class ServerActionRights : public ::testing::Test {
protected:
  // Runs before each test, so a test starts from the two viewing rights set here and not from what
  // another test gave the clerk.
  void SetUp() override {
    const QString base = amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + amb::test::TestDatabase::CreateDemo();
    Admin = std::make_unique<amb::pg::PgConnection>(base);
    // User 50 carries the login name amb_t_user1, the same name the second connection uses below.
    // 101 is his centre, 4590 his right to objects and 4591 his right to flats.
    Admin->Exec(QStringLiteral(
        "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm) VALUES (50, 'amb_t_user1', 'clerk', 'Clerk');"
        "INSERT INTO UsrRights (usr, defcode, value) VALUES (50, 101, 'Нагорный'), (50, 4590, 'Просмотр'), (50, 4591, 'Просмотр');"));
    Clerk = std::make_unique<amb::pg::PgConnection>(base + QStringLiteral(" user=amb_t_user1"));
  }

  // Runs the statements in order on the clerk's connection; the expected answer is the value of
  // the last one. Cases reuse the same keys, adding 99002 again and again or changing 99001 after
  // another case deleted it, so the tables depend on a call leaving no rows behind.
  QString AsClerk(const QStringList& Statements) { return amb::test::ClerkAnswer(*Clerk, Statements); }

  void GiveRights(const QString& Objects, const QString& Flats) {
    // Both values go in through one arg() call, which replaces the markers in a single pass, so
    // text from the first value is never taken for a marker.
    Admin->Exec(QStringLiteral("UPDATE UsrRights SET value = %1 WHERE usr = 50 AND defcode = 4590;"
                               "UPDATE UsrRights SET value = %2 WHERE usr = 50 AND defcode = 4591;")
                    .arg(SqlLiteral(Objects), SqlLiteral(Flats)));
  }

  static QString SqlLiteral(const QString& Text) { return QLatin1Char('\'') + Text + QLatin1Char('\''); }

  // The clerk keeps his centre and gets only the rights named, as (defcode, value) rows.
  void GiveOnly(const char* Rights) {
    // 101 stays because the rows under test belong to centre 7; without it a refusal could come
    // from the centre and not from the right being tested.
    Admin->Exec(QStringLiteral("DELETE FROM UsrRights WHERE usr = 50 AND defcode <> 101"));
    // An empty list has to skip the INSERT, since VALUES with no rows is a syntax error in SQL.
    if (*Rights)
      Admin->Exec(QStringLiteral("INSERT INTO UsrRights (usr, defcode, value) SELECT 50, v.d, v.s FROM (VALUES %1) v (d, s)")
                      .arg(QString::fromUtf8(Rights)));
  }

  // A write that answers how many rows it wrote.
  static QString Counted(const char* Write) {
    // RETURNING 1 yields a row for each row written and the outer SELECT counts them. An UPDATE
    // that matches nothing therefore answers "0", which differs both from "1" and from "refused".
    // Write must be one INSERT, UPDATE or DELETE with no RETURNING or semicolon of its own.
    return QStringLiteral("WITH w AS (%1 RETURNING 1) SELECT count(*) FROM w").arg(QString::fromUtf8(Write));
  }

  // Each case's write under its rights alone.
  template <std::size_t N>
  void ExpectAnswers(const TRightsCase (&Cases)[N]) {
    // The rights are replaced before each write, so a right given to one case cannot let the next
    // one through. EXPECT_EQ keeps the loop going after a failure, and What tells which case it
    // was.
    for (const TRightsCase& c : Cases) {
      GiveOnly(c.Rights);
      EXPECT_EQ(AsClerk({c.Sql}), QString::fromUtf8(c.Answer)) << c.What;
    }
  }

  std::unique_ptr<amb::pg::PgConnection> Admin, Clerk;
};

// Each write of the objects' and the flats' windows: refused while the clerk may only view them,
// let through by the right of the row's kind, never by the other kind's right.
TEST_F(ServerActionRights, TechnicalObjectsFollowTheObjectsAndFlatsRights) {
  struct TCase {
    const char* What;
    // A list, because an UPDATE without RETURNING has no value to show; such a case adds a SELECT
    // that reads the result back.
    QStringList Sql;
    const char* Objects;  // the clerk's rights "Объекты" and "Квартиры" for the case
    const char* Flats;
    const char* Answer;
  };
  // RETURNING Kind makes the answer the kind of the new row: "1" here, "2" for a flat and "3" for
  // the other kind.
  const QString addObject = QStringLiteral("INSERT INTO EngObj (Kind, Name) VALUES (1, 'x') RETURNING Kind");
  const QString addFlat = QStringLiteral("INSERT INTO EngObj (Kind, Name) VALUES (2, 'x') RETURNING Kind");
  // Kind 3 goes with the objects' right, as the table below shows: "Изменение" for objects is
  // enough to add it.
  const QString addOther = QStringLiteral("INSERT INTO EngObj (Kind, Name) VALUES (3, 'x') RETURNING Kind");
  // Name keeps its value, yet the viewing case still expects a refusal: for this table an update
  // that changes nothing needs the right as well.
  const QString renameObject =
      QStringLiteral("WITH u AS (UPDATE EngObj SET Name = Name WHERE ObjKey = 5001 RETURNING 1) SELECT count(*) FROM u");
  // Two keys are named, so a permitted write answers "2"; a "1" would mean that one of the objects
  // was passed over.
  const QString whoServes =
      QStringLiteral("WITH u AS (UPDATE EngObj SET WhoSrvCode = 0 WHERE ObjKey IN (5001, 5002) RETURNING 1) SELECT count(*) FROM u");
  const QString dropFlat = QStringLiteral("WITH d AS (DELETE FROM EngObj WHERE ObjKey = 5014 RETURNING 1) SELECT count(*) FROM d");
  // Changing the kind touches both rights, the one for the row as it was and the one for what it
  // becomes. With "Изменение" for objects alone it is refused; with both rights the SELECT that
  // follows reads Kind 2.
  const QString objectToFlat = QStringLiteral("UPDATE EngObj SET Kind = 2 WHERE ObjKey = 5007");
  // The viewing cases come first and show each write refused. The later ones raise one right at a
  // time, and the pairs that swap the two columns show that neither right stands in for the other.
  const TCase cases[] = {
      {"adds an object, viewing only", {addObject}, "Просмотр", "Просмотр", "refused"},
      {"adds a flat, viewing only", {addFlat}, "Просмотр", "Просмотр", "refused"},
      {"adds an object of another kind, viewing only", {addOther}, "Просмотр", "Просмотр", "refused"},
      {"renames an object, viewing only", {renameObject}, "Просмотр", "Просмотр", "refused"},
      {"sets who serves the marked objects, viewing only", {whoServes}, "Просмотр", "Просмотр", "refused"},
      {"deletes a flat, viewing only", {dropFlat}, "Просмотр", "Просмотр", "refused"},
      {"adds an object", {addObject}, "Изменение", "Просмотр", "1"},
      {"adds an object of another kind", {addOther}, "Изменение", "Просмотр", "3"},
      {"renames an object", {renameObject}, "Изменение", "Нет доступа", "1"},
      {"sets who serves the marked objects", {whoServes}, "Изменение", "Просмотр", "2"},
      {"adds a flat under the objects' right", {addFlat}, "Изменение", "Просмотр", "refused"},
      {"turns an object into a flat under the objects' right", {objectToFlat}, "Изменение", "Просмотр", "refused"},
      {"adds a flat", {addFlat}, "Просмотр", "Изменение", "2"},
      {"deletes a flat", {dropFlat}, "Нет доступа", "Изменение", "1"},
      {"adds an object under the flats' right", {addObject}, "Просмотр", "Изменение", "refused"},
      {"turns an object into a flat", {objectToFlat, QStringLiteral("SELECT Kind FROM EngObj WHERE ObjKey = 5007")}, "Изменение",
       "Изменение", "2"},
  };
  for (const TCase& c : cases) {
    GiveRights(QString::fromUtf8(c.Objects), QString::fromUtf8(c.Flats));
    EXPECT_EQ(AsClerk(c.Sql), QString::fromUtf8(c.Answer)) << c.What;
  }
  // The refusal says what the programs say.
  GiveRights(QStringLiteral("Просмотр"), QStringLiteral("Просмотр"));
  // Calls Exec directly because AsClerk reduces a refusal to one word and the message is wanted
  // here. The last case of the table left both rights at "Изменение", so they had to be set back
  // to viewing first, or the insert would succeed.
  try {
    Clerk->Exec(addObject);
    ADD_FAILURE() << "an object added without the right";
  } catch (const EPgError& e) {
    // Looks for the phrase inside the message, so other text around it does not matter.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Нет доступа!"))) << qPrintable(e.Message());
  }
}

// Statement lines and their distribution. The clerk's statements right and his centre operator
// right vary by case; a line (9001, a second one 9002) and a part of it stand in no centre.
TEST_F(ServerActionRights, StatementLinesFollowTheStatementsAndOperatorRights) {
  Admin->Exec(QStringLiteral(
      "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
      " (4790, 'Банковские выписки', 'Бланкорий', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Нет доступа', 0);"
      "INSERT INTO UsrRights (usr, defcode, value) VALUES (50, 4790, 'Просмотр'), (50, 471, 'Нет');"
      "INSERT INTO BANKDORDER (code, NumDoc, IsDeb, SumDeb, KorrCode, KorrAcc) VALUES (9001, '1', 1, 10, 1, '40702'), (9002, '2', 1, 5, 1, '40702');"
      "INSERT INTO ClrPay (ID, BnkCode, SumAll, Del, NotPay, KorName, DocDate, SprPay, CodePay)"
      " VALUES ('7d0c1f5e-0000-4000-8000-000000000001', 9001, 10, 0, 0, 'payer', '2026-03-01 10:20:30.456', 0, '');"));
  // Sets the two rights together, 4790 for statements and 471 for the centre's operator, so that
  // nothing remains from the case before.
  const auto give = [&](const char* Statements, const char* Operator) {
    Admin->Exec(QStringLiteral("UPDATE UsrRights SET value = %1 WHERE usr = 50 AND defcode = 4790;"
                               "UPDATE UsrRights SET value = %2 WHERE usr = 50 AND defcode = 471;")
                    .arg(SqlLiteral(QString::fromUtf8(Statements)), SqlLiteral(QString::fromUtf8(Operator))));
  };
  // Wraps a write as Counted does, but takes a QString, since several statements here are joined
  // with the condition on the part.
  const auto count = [](const QString& Write) { return QStringLiteral("WITH w AS (%1 RETURNING 1) SELECT count(*) FROM w").arg(Write); };
  const QString part = QStringLiteral("ID = '7d0c1f5e-0000-4000-8000-000000000001'");
  const QString addLine = count(QStringLiteral("INSERT INTO BANKDORDER (NumDoc, IsDeb, SumDeb) VALUES ('3', 1, 1)"));
  const QString renumberLine = count(QStringLiteral("UPDATE BANKDORDER SET NumDoc = '9' WHERE code = 9001"));
  // Deletes 9002, the line without a part, so the answer depends on the right alone and not on
  // rows that refer to the line.
  const QString dropLine = count(QStringLiteral("DELETE FROM BANKDORDER WHERE code = 9002"));
  // The correspondent's two columns can be set even with "Нет доступа". Both lines match, hence
  // the answer "2".
  const QString lineCorrespondent = count(QStringLiteral("UPDATE BANKDORDER SET KorrCode = 2, KorrAcc = '40703' WHERE code IN (9001, 9002)"));
  const QString lineOrderAndError = count(QStringLiteral("UPDATE BANKDORDER SET PlpCode = 7, FlgErr = 1 WHERE code = 9001"));
  // Adds SumDeb, going from 10 to 11, to a correspondent change that would pass alone. One column
  // outside the permitted set refuses the whole statement, even for the chief operator while
  // statements are at viewing.
  const QString correspondentAndSum = count(QStringLiteral("UPDATE BANKDORDER SET KorrCode = 2, SumDeb = 11 WHERE code = 9001"));
  const QString rekeyLine = count(QStringLiteral("UPDATE BANKDORDER SET code = 9003 WHERE code = 9002"));
  // Needs at least viewing of statements. The operator right does not replace it: "Нет доступа"
  // with "Да" is refused.
  const QString lineForCentre = count(QStringLiteral("UPDATE BANKDORDER SET CLR = 1 WHERE code = 9001"));
  // These columns belong to the operator: with statements at viewing, "Да" lets the write through
  // and "Нет" refuses it.
  const QString operatorMarks = count(QStringLiteral("UPDATE BANKDORDER SET OperCode = 50, NotOk = 1, LastOper = 50, SumClr = 10 WHERE code = 9001"));
  const QString addPart = count(QStringLiteral("INSERT INTO ClrPay (BnkCode, SumAll, Del) VALUES (9001, 1, 0)"));
  // Cancelling is an update of Del and follows the operator right, unlike a real DELETE of the
  // same row.
  const QString cancelPart = count(QStringLiteral("UPDATE ClrPay SET Del = 1 WHERE ") + part);
  // Refused even with "Удаление" for statements and "Главный оператор" together, the highest pair
  // of rights in this table.
  const QString dropPart = count(QStringLiteral("DELETE FROM ClrPay WHERE ") + part);
  const QString partPayer = count(QStringLiteral("UPDATE ClrPay SET CodePay = '5', SprPay = 1 WHERE ") + part);
  const QString partNoPay = count(QStringLiteral("UPDATE ClrPay SET NotPay = 1 WHERE ") + part);
  // A record's save writes every column, most of them with the values they hold.
  const QString savePartPayer = count(
      QStringLiteral("UPDATE ClrPay SET BnkCode = 9001, RegionCode = NULL, SumAll = 10.0000, Comm = NULL, Del = 0, NotPay = 0,"
                     " KorName = 'payer', DocDate = '2026-03-01 10:20:30.456', SprPay = 1, CodePay = '5' WHERE ") + part);
  // SumAll goes from 10 to 1. The save above also names SumAll but writes 10.0000, an equal value,
  // and passes. What counts is whether a value differs, not whether its column is listed; DocDate
  // is repeated there to the millisecond for the same reason.
  const QString payerAndSum = count(QStringLiteral("UPDATE ClrPay SET CodePay = '5', SumAll = 1 WHERE ") + part);
  struct TCase {
    const char* What;
    QString Sql;
    const char* Statements;
    const char* Operator;
    const char* Answer;
  };
  // The first group climbs the statement levels with the operator right off, each write tried one
  // level too low and then at its own. The rest vary the operator right, or take both rights away
  // to show which columns stay open without them.
  const TCase cases[] = {
      {"adds a line, viewing only", addLine, "Просмотр", "Нет", "refused"},
      {"changes a line, viewing only", renumberLine, "Просмотр", "Нет", "refused"},
      {"deletes a line, viewing only", dropLine, "Просмотр", "Нет", "refused"},
      {"adds a part, viewing only", addPart, "Просмотр", "Нет", "refused"},
      {"cancels a part, viewing only", cancelPart, "Просмотр", "Нет", "refused"},
      {"deletes a part, viewing only", dropPart, "Просмотр", "Нет", "refused"},
      {"changes a line's key, viewing only", rekeyLine, "Просмотр", "Нет", "refused"},
      {"adds a line", addLine, "Добавление", "Нет", "1"},
      {"changes a line under the right to add", renumberLine, "Добавление", "Нет", "refused"},
      {"changes a line", renumberLine, "Изменение", "Нет", "1"},
      {"deletes a line under the right to change", dropLine, "Изменение", "Нет", "refused"},
      {"deletes a line", dropLine, "Удаление", "Нет", "1"},
      {"marks a line for the centre, viewing only", lineForCentre, "Просмотр", "Нет", "1"},
      {"marks a line for the centre, no access", lineForCentre, "Нет доступа", "Да", "refused"},
      // The treasury documents' and setl's changes, under no right.
      {"sets two lines' correspondent", lineCorrespondent, "Нет доступа", "Нет", "2"},
      {"sets a line's order and error flag", lineOrderAndError, "Нет доступа", "Нет", "1"},
      {"sets a line's correspondent and its sum", correspondentAndSum, "Просмотр", "Нет", "refused"},
      {"sets a part's payer", partPayer, "Нет доступа", "Нет", "1"},
      {"marks a part not to pay", partNoPay, "Нет доступа", "Нет", "1"},
      {"saves a part with a new payer", savePartPayer, "Нет доступа", "Нет", "1"},
      {"sets a part's payer and its sum", payerAndSum, "Просмотр", "Нет", "refused"},
      // The centre's operators.
      {"marks and assigns a line, no operator", operatorMarks, "Просмотр", "Нет", "refused"},
      {"marks and assigns a line", operatorMarks, "Просмотр", "Да", "1"},
      {"changes a line's sum as operator", correspondentAndSum, "Просмотр", "Главный оператор", "refused"},
      {"adds a part", addPart, "Нет доступа", "Да", "1"},
      {"cancels a part", cancelPart, "Нет доступа", "Да", "1"},
      {"deletes a part as operator", dropPart, "Удаление", "Главный оператор", "refused"},
  };
  // Order carries no meaning here: "deletes a line" removes 9002, yet a later case still expects
  // two lines to be updated, which holds because the delete does not stay.
  for (const TCase& c : cases) {
    give(c.Statements, c.Operator);
    EXPECT_EQ(AsClerk({c.Sql}), QString::fromUtf8(c.Answer)) << c.What;
  }
}

// Bills, written by the programs that keep them. A bill of the clerk's centre (99001) and one of
// no centre (99003) stand ready; each case gives the clerk only the rights it names, as
// (defcode, value) rows.
TEST_F(ServerActionRights, BillsFollowTheRightsOfTheWindowsThatWriteThem) {
  // The two bills differ in Reg: 99001 belongs to centre 7, while 99003 has NULL, which the case
  // that assigns a centre needs.
  Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, Reg, SprPay, CodePay, SumPrc, SumPay) VALUES (99001, 7, 1, 1, 100, 0), (99003, NULL, 1, 1, 5, 0)"));
  const QString add = Counted("INSERT INTO bill (keybill, Reg, SprPay, CodePay, SumPrc) VALUES (99002, 7, 1, 1, 5)");
  // Changes NumReg and the total SumPrc, columns that no narrower permission covers, so it stands
  // for an ordinary edit of a bill.
  const QString change = Counted("UPDATE bill SET NumReg = '9', SumPrc = 1 WHERE keybill = 99001");
  const QString remove = Counted("DELETE FROM bill WHERE keybill = 99001");
  // The paid sum alone passes with no right at all, while the statement after it also sets SumPrc
  // and is refused.
  const QString paidSum = Counted("UPDATE bill SET SumPay = 40 WHERE keybill = 99001");
  const QString paidAndTotal = Counted("UPDATE bill SET SumPay = 40, SumPrc = 40 WHERE keybill = 99001");
  // Moves Reg from NULL to 7, the clerk's own centre, and passes with no right given.
  const QString centre = Counted("UPDATE bill SET Reg = 7 WHERE keybill = 99003");
  // The condition repeats the old payer, so the answer "1" also shows that the bill still pointed
  // at payer 1 before the change.
  const QString merge = Counted("UPDATE bill SET CodePay = 2 WHERE SprPay = 1 AND CodePay = 1 AND keybill = 99001");
  // Follows the stock documents' right 361 and not the bills' right: viewing under 361 is refused
  // even with "Изменение" under 381.
  const QString linkDoc = Counted("INSERT INTO BillRefs (KeyBill, Tbl_Id, Doc_Id) VALUES (99001, 'stordoc', 1)");
  // Viewing payments under 455 is enough for this date, but no right at all is not; this sets it
  // apart from the paid sum, the centre and the payer.
  const QString actDate = Counted("UPDATE bill SET DateSdActSpr = '2026-03-01' WHERE keybill = 99001");
  // Values come in two forms. Right 381 lists its permissions, so "Просмотр;Добавление" adds a
  // bill but cannot change one. Right 454 holds one level, and its "Изменение" is enough to add. A
  // few windows need just viewing: 453 adds a contract's bill and 403 changes one.
  const TRightsCase cases[] = {
      {"adds a bill, viewing payment orders only", add, "(301, 'Просмотр')", "refused"},
      {"changes a bill, viewing payment orders only", change, "(301, 'Просмотр')", "refused"},
      {"deletes a bill, viewing payment orders only", remove, "(301, 'Просмотр')", "refused"},
      {"changes a bill, viewing invoices only", change, "(381, 'Просмотр')", "refused"},
      // invoice
      {"invoice adds a bill", add, "(381, 'Просмотр;Добавление')", "1"},
      {"invoice changes a bill under the right to add", change, "(381, 'Просмотр;Добавление')", "refused"},
      {"invoice changes a bill", change, "(381, 'Просмотр;Изменение')", "1"},
      {"invoice deletes a bill", remove, "(381, 'Просмотр;Удаление')", "1"},
      // setl: the payments' lists, the claims (and their accruals), a contract being edited
      {"setl adds a bill under the payments of firms", add, "(454, 'Изменение')", "1"},
      {"setl deletes a bill under the right to change payments", remove, "(455, 'Изменение')", "refused"},
      {"setl deletes a bill", remove, "(455, 'Удаление')", "1"},
      {"setl changes a bill, viewing payments only", change, "(454, 'Просмотр')", "refused"},
      {"setl adds a bill of a contract, viewing claims", add, "(453, 'Просмотр')", "1"},
      {"setl changes a bill of a contract it edits", change, "(452, 'Изменение')", "1"},
      {"setl changes a bill of a contract it views", change, "(452, 'Просмотр')", "refused"},
      // the windows of other programs, at the right that opens them
      {"assets change a movement's bill", change, "(403, 'Просмотр')", "1"},
      {"stor adds a stock document's bill, viewing documents", add, "(361, 'Просмотр')", "refused"},
      {"stor adds a stock document's bill", add, "(361, 'Изменение')", "1"},
      {"links a bill to a stock document, viewing documents", linkDoc, "(361, 'Просмотр'), (381, 'Просмотр;Изменение')", "refused"},
      {"stor links a bill to a stock document", linkDoc, "(361, 'Изменение')", "1"},
      {"estimates delete a contract's bill", remove, "(366, 'Да')", "1"},
      {"estimates add a bill, stor without them", add, "(366, 'Нет'), (4501, 'Просмотр;Добавление')", "refused"},
      // column-limited changes
      {"allocations set the paid sum", paidSum, "", "1"},
      {"sets the paid sum and the total", paidAndTotal, "(301, 'Просмотр')", "refused"},
      {"sets the centre of a bill of none", centre, "", "1"},
      {"a merge points a bill at another payer", merge, "", "1"},
      {"stamps an act's date, viewing payments", actDate, "(455, 'Просмотр')", "1"},
      {"stamps an act's date under no right", actDate, "", "refused"},
  };
  ExpectAnswers(cases);
  // A bill invoice adds heads its group and takes the sums of its lines, all under the right to add.
  GiveOnly("(381, 'Просмотр;Добавление')");
  // The three statements go in one call because the updates need the bill that the first one adds.
  // The last returns keygroup, so "99002" proves that the update before it took effect too. The
  // same right refuses a change of the standing bill 99001 in the table above.
  EXPECT_EQ(AsClerk({add, QStringLiteral("UPDATE bill SET keygroup = keybill WHERE keybill = 99002"),
                     QStringLiteral("UPDATE bill SET SumPrc = 7, SumStr = 0, SumPay = 0 WHERE keybill = 99002 RETURNING keygroup")}),
            QStringLiteral("99002"));
}

// Payments, their taxes and their allocations. A payment of the clerk's centre (99101) with a tax
// and an allocation to a bill, and a payment of no centre (99103), stand ready; the rights of the
// windows that keep payments are all defined, none given unless a case gives it.
TEST_F(ServerActionRights, PaymentsFollowTheRightsOfTheWindowsThatWriteThem) {
  // One list of levels serves six definitions, so the SELECT joins it to their keys, names and
  // paths. The sums agree with each other: allocation 99201 is 10, and both bill 99001 and payment
  // 99101 show 10 paid. Payment 99103 has no centre and heads a group of its own.
  Admin->Exec(QStringLiteral(
      "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) SELECT v.k, v.n, v.p, 2,"
      " 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Нет доступа', 0 FROM (VALUES"
      " (4790, 'Банковские выписки', 'Бланкорий'), (4791, 'Ордера', 'Касса'), (4792, 'Непроведенные ордера', 'Касса'),"
      " (4793, 'Документы', 'Касса'), (4794, 'Документы', 'Подотчетные лица'), (4795, 'Документы', 'Складской учет')) v (k, n, p);"
      "INSERT INTO bill (keybill, Reg, SprPay, CodePay, SumPrc, SumPay) VALUES (99001, 7, 1, 1, 100, 10);"
      "INSERT INTO pay (keypay, KeyGroup, Reg, FlgDir, SprPay, CodePay, SumPrc, SumPay) VALUES"
      " (99101, 99101, 7, 0, 1, 1, 100, 10), (99103, 99103, NULL, 0, 1, 1, 5, 0);"
      "INSERT INTO PayTax (ID, KeyPay, CodeTax, SumAll) VALUES (99301, 99101, 1, 1);"
      "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (99201, 99001, 99101, '2026-03-01', 10);"));
  const QString addPay = Counted("INSERT INTO pay (keypay, Reg, FlgDir, SumPrc) VALUES (99102, 7, 0, 5)");
  const QString changePay = Counted("UPDATE pay SET NumReg = '9', SumPrc = 1 WHERE keypay = 99101");
  // A bare DELETE of the payment row, whereas dropPayment further down goes through the routine.
  // Both are refused to a viewer.
  const QString removePay = Counted("DELETE FROM pay WHERE keypay = 99101");
  const QString addTax = Counted("INSERT INTO PayTax (KeyPay, CodeTax, SumAll) VALUES (99101, 2, 1)");
  const QString changeTax = Counted("UPDATE PayTax SET SumAll = 2 WHERE ID = 99301");
  const QString removeTax = Counted("DELETE FROM PayTax WHERE ID = 99301");
  const QString addLsp = Counted("INSERT INTO listpay (keylsp, KeyBill, KeyPay, SumPay) VALUES (99202, 99001, 99101, 1)");
  const QString changeLsp = Counted("UPDATE listpay SET SumPay = 2 WHERE keylsp = 99201");
  const QString removeLsp = Counted("DELETE FROM listpay WHERE keylsp = 99201");
  // The routine's result is compared with 99201, the key of the standing allocation, so a higher
  // new key gives true and the cast turns it into "1". The exact key does not matter.
  const QString allocate = QStringLiteral("SELECT (Ambaddlistpay(99001, 99101, '2026-03-02', 5) > 99201)::int");
  // Counts the rows of the call, so "1" says that the routine ran without a refusal; it does not
  // tell how many rows were deleted.
  const QString dropPayment = QStringLiteral("SELECT count(*) FROM (SELECT AmbDelPay(99101)) d");
  const QString paidSum = Counted("UPDATE pay SET SumPay = 40 WHERE keypay = 99101");
  const QString paidAndTotal = Counted("UPDATE pay SET SumPay = 40, SumPrc = 40 WHERE keypay = 99101");
  const QString centre = Counted("UPDATE pay SET Reg = 7 WHERE keypay = 99103");
  const QString merge = Counted("UPDATE pay SET CodePay = 2 WHERE SprPay = 1 AND CodePay = 1 AND keypay = 99101");
  // Moves 99103 from its own group into that of 99101. Unlike the centre and the payer, the group
  // is not free: it takes a right such as 457 with "Изменение", and with none it is refused.
  const QString group = Counted("UPDATE pay SET KeyGroup = 99101 WHERE keypay = 99103");
  // Viewing of statements together with the full set of permissions under 301. The cases that use
  // it expect a refusal, which shows that full rights in another window do not open payments.
  const char* viewer = "(4790, 'Просмотр'), (301, 'Просмотр;Добавление;Изменение;Удаление')";
  // Some neighbouring cases differ in one detail. Right 381 lets a bill's window allocate a
  // payment but not add one. Right 457 needs "Изменение" to make a payment, and even then cannot
  // change a payment's sum. "Изменение" deletes a payment under 455 but not under 454, where it
  // takes "Удаление".
  const TRightsCase cases[] = {
      {"adds a payment, viewing statements", addPay, viewer, "refused"},
      {"changes a payment, viewing statements", changePay, viewer, "refused"},
      {"deletes a payment, viewing statements", removePay, viewer, "refused"},
      {"adds a tax, viewing statements", addTax, viewer, "refused"},
      {"changes a tax, viewing statements", changeTax, viewer, "refused"},
      {"deletes a tax, viewing statements", removeTax, viewer, "refused"},
      {"adds an allocation, viewing statements", addLsp, viewer, "refused"},
      {"changes an allocation, viewing statements", changeLsp, viewer, "refused"},
      {"deletes an allocation, viewing statements", removeLsp, viewer, "refused"},
      {"allocates through the routine, viewing statements", allocate, viewer, "refused"},
      {"deletes a payment through the routine, viewing statements", dropPayment, viewer, "refused"},
      // invoice: its payments list, and the allocations page of its bills
      {"invoice adds a payment", addPay, "(382, 'Просмотр;Добавление')", "1"},
      {"invoice copies a payment for a storno", addPay, "(382, 'Просмотр;Изменение')", "1"},
      {"invoice changes a payment under the right to add", changePay, "(382, 'Просмотр;Добавление')", "refused"},
      {"invoice changes a payment", changePay, "(382, 'Просмотр;Изменение')", "1"},
      {"invoice changes a tax", changeTax, "(382, 'Просмотр;Изменение')", "1"},
      {"invoice allocates a payment it adds", allocate, "(382, 'Просмотр;Добавление')", "1"},
      {"invoice deletes a payment with its tax and allocation", dropPayment, "(382, 'Просмотр;Удаление')", "1"},
      {"invoice deletes a payment, viewing payments", dropPayment, "(382, 'Просмотр')", "refused"},
      {"invoice allocates from a bill's window", allocate, "(381, 'Просмотр;Добавление')", "1"},
      {"invoice adds a payment under the bills right", addPay, "(381, 'Просмотр;Добавление;Изменение;Удаление')", "refused"},
      // setl: the payments of firms and of individuals; its registries make payments
      {"setl adds a payment of firms", addPay, "(454, 'Изменение')", "1"},
      {"setl allocates a payment", allocate, "(454, 'Изменение')", "1"},
      {"setl changes a payment of individuals", changePay, "(455, 'Изменение')", "1"},
      {"setl deletes a payment of firms under the right to change", removePay, "(454, 'Изменение')", "refused"},
      {"setl deletes a payment of firms", dropPayment, "(454, 'Удаление')", "1"},
      {"a registry's payments page deletes a payment of individuals", dropPayment, "(455, 'Изменение')", "1"},
      {"setl changes a payment, viewing payments", changePay, "(454, 'Просмотр')", "refused"},
      {"a registry makes a payment", addPay, "(457, 'Просмотр;Изменение')", "1"},
      {"a registry makes a payment, adding only", addPay, "(457, 'Просмотр;Добавление')", "refused"},
      {"a registry makes a payment, viewed only", addPay, "(457, 'Просмотр')", "refused"},
      {"a registry's payment heads its group", group, "(457, 'Просмотр;Изменение')", "1"},
      {"a registry changes a payment's sum", changePay, "(457, 'Просмотр;Добавление;Изменение')", "refused"},
      // the payments pages of statements, cash orders and advance documents
      {"a statement being added takes a payment", addPay, "(4790, 'Добавление')", "1"},
      {"a statement being added drops an allocation", removeLsp, "(4790, 'Добавление')", "1"},
      {"a cash order deleted takes its payments", dropPayment, "(4791, 'Удаление')", "1"},
      {"an unposted cash order changes its payment", changePay, "(4792, 'Изменение')", "1"},
      {"an advance document takes a payment", addPay, "(4794, 'Добавление')", "1"},
      // column-limited changes under no right
      {"allocations set the paid sum", paidSum, "", "1"},
      {"sets the paid sum and the total", paidAndTotal, viewer, "refused"},
      {"sets the centre of a payment of none", centre, "", "1"},
      {"a merge points a payment at another payer", merge, "", "1"},
      {"sets a payment's group under no right", group, "", "refused"},
  };
  ExpectAnswers(cases);
  // A payment invoice adds heads its group and is allocated in its window, under the right to add.
  GiveOnly("(382, 'Просмотр;Добавление')");
  // The payment is added without a SumPay, then 5 is allocated to bill 99001, and the last SELECT
  // reads 5 back, so the routine itself updates the paid sum of the payment. The four statements
  // share one call because the later ones need payment 99102.
  EXPECT_EQ(AsClerk({addPay, QStringLiteral("UPDATE pay SET keygroup = keypay WHERE keypay = 99102"),
                     QStringLiteral("SELECT Ambaddlistpay(99001, 99102, '2026-03-02', 5)"),
                     QStringLiteral("SELECT SumPay::int FROM pay WHERE keypay = 99102")}),
            QStringLiteral("5"));
}

}  // namespace
