// Address, owner and contract-link pieces of the technical lists.
#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "EngObjSql.h"
#include "FltString.h"
#include "GridTools.h"
#include "SetOrder.h"
#include "PgConnection.h"
#include "TableRec.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the SQL-building helpers of the technical lists against a real test database and compares
// the rows they leave or return. Each database test starts from the same seeded tables, written
// through Admin, while the helpers work through Query on the current database. Several helpers
// only append statements to a string list; Run executes that list and Value reads the outcome back
// as one cell. Temporary tables belong to a session, so the statements that create, fill and read
// them all go through Query.
QString U(const char* s) { return QString::fromUtf8(s); }

class EngObjSqlTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetAgrRefState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Contracts 8 and 9 share kind and number, and contract 10 names counterparty 99, which has no
    // Firm row; the lookup cases depend on both. Object 2's single link carries loop code 44, so
    // it is no whole-object link, while codes 0 and NULL both count as one. The reference table is
    // not truncated: only row 9801 is replaced.
    Admin->Exec(U("TRUNCATE AgrHdr, AgrObj, AgrObjSch, EngObj, EngObjCluMns, EngObjPrs, Firm, AgrAPP RESTART IDENTITY;"
                  "DELETE FROM reference WHERE code = 9801;"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (9801, 'улицы', 'Л', 'ул. Ленина', 0);"
                  "INSERT INTO Firm (code, shifr, name, del, path, flggrp) VALUES (1, 'OX', 'ООО Охрана', 0, '\\', ' ');"
                  "INSERT INTO AgrAPP (AppKey, Kind, Name) VALUES (1, 2, 'Иванов И.И.');"
                  // Contracts 3 and 7 of object 1 (linked in the order 7, 3), 5 with an empty number.
                  "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, AppCode) VALUES"
                  " (7, 1, 'n7', 1, 1, 0), (3, 1, 'n3', 1, 1, 0), (5, 1, '', 1, 1, 0),"
                  " (8, 2, 'n8', 0, 0, 1), (9, 2, 'n8', 0, 0, 1), (10, 1, 'n10', 1, 99, 0);"
                  "INSERT INTO AgrObj (ObjKey, AgrCode, ObjName) VALUES (70, 7, 'a'), (30, 3, 'b'), (50, 5, 'c'), (31, 3, 'd');"
                  "INSERT INTO EngObj (ObjKey, Kind, Name, OwnCode, StrCode, BldNum, AprNum) VALUES"
                  " (1, 1, 'Склад', 1, 9801, '12', ''), (2, 2, '', 0, 9801, '5а', '17'), (3, 1, 'Гараж', 1, 9801, '3', NULL);"
                  "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES"
                  " (1, 0, 70), (1, NULL, 30), (1, 0, 31), (3, 0, 50), (3, 0, 30), (2, 44, 70);"
                  "INSERT INTO AgrObjSch (SchKey, AgrCode, ObjCode, HstCode, Comm) VALUES"
                  " (12, 3, 30, 0, 'второй'), (11, 3, 30, 0, 'первый'), (13, 3, 30, 4, 'шаг');"));
    // The current database has to be open before Query takes its name on the next line.
    amb::test::OpenCurrentOnTest();
    Query.SetDatabaseName(CurrentDatabaseName());
  }
  void TearDown() override {
    // Query works on the current database, so it is closed before that database is freed.
    Query.Close();
    ResetAgrRefState();
    FreeCurrentDatabase();
  }
  // Gives the first column of the first row. An empty result and an SQL NULL both come back as
  // "<null>", which keeps them apart from an empty string but not from each other. Query is closed
  // again so that the next statement can use it.
  QString Value(const QString& Sql) {
    RunQueryLines(&Query, true, {Sql});
    const QString v = Query.IsEmpty() || Query.Fields(0)->IsNull() ? QStringLiteral("<null>") : Query.Fields(0)->AsString();
    Query.Close();
    return v;
  }
  void Run(const QStringList& Lines) { RunQueryLines(&Query, false, Lines); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbQuery Query;
};

// Contract numbers of an object in ascending order of the contracts' keys; objects without a
// whole-object link keep no row.
TEST_F(EngObjSqlTest, ObjectAgreements) {
  Run({QStringLiteral("DROP TABLE IF EXISTS tmp_Objs; CREATE TEMP TABLE tmp_Objs AS SELECT ObjKey FROM EngObj;")});
  QStringList sql;
  CollectObjectAgreements(sql, true, QStringLiteral("tmp_Objs"), QStringLiteral("ObjKey"));
  Run(sql);
  // Object 1 reaches contract 3 through links 30 and 31 and contract 7 through 70, so n3 appears
  // once and comes first. Object 3 is linked to contracts 5 and 3, and the empty number of 5 adds
  // neither text nor a comma. Object 2 has only a loop link, so the join finds nothing and
  // COALESCE prints an empty string.
  EXPECT_EQ(Value(QStringLiteral("SELECT string_agg(o.ObjKey || '=' || COALESCE(Agh.AgrNum, ''), ';' ORDER BY o.ObjKey) "
                                 "FROM tmp_Objs o ") + ObjectAgreementsJoin(QStringLiteral("o.ObjKey"))),
            QStringLiteral("1=n3,n7;2=;3=n3"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM tmp_TcoAghDst")), QStringLiteral("2"));
  Run({DropObjectAgreementsSql()});
  // to_regclass gives NULL for a relation that does not exist, so "<null>" means the temporary
  // table is gone.
  EXPECT_EQ(Value(QStringLiteral("SELECT to_regclass('pg_temp.tmp_tcoaghdst')")), QStringLiteral("<null>"));
}

TEST_F(EngObjSqlTest, LinksAndAssignee) {
  QStringList sql;
  LinkObjectToAgreementObject(sql, true, 1, 2, 31);
  LinkObjectToAgreementObject(sql, false, 3, 1, 70);
  LinkObjectToAgreementObject(sql, false, 2, 1, 30);
  // The call with 2 as its third argument adds no statement, so three calls leave two entries.
  EXPECT_EQ(sql.size(), 2);
  Run(sql);
  // Against the seed, 2:0:31 is new and 1:0:70 is gone, while object 2's loop link 2:44:70 stays.
  // Link 1:0:30 was stored with a NULL loop code, which COALESCE prints as 0.
  EXPECT_EQ(Value(QStringLiteral("SELECT string_agg(EngObjCode || ':' || COALESCE(EngCluCode, 0) || ':' || AgrObjLstCode, ',' "
                                 "ORDER BY EngObjCode, AgrObjLstCode, EngCluCode) FROM EngObjCluMns")),
            QStringLiteral("1:0:30,1:0:31,2:0:31,2:44:70,3:0:30,3:0:50"));
  Admin->Exec(QStringLiteral("INSERT INTO EngObjPrs (ObjCode, GrpCode, EmpCode, BegDate, EndDate) VALUES"
                             " (1, 1, 11, '2024-01-01', NULL), (1, 1, 12, '2024-03-01', NULL),"
                             " (1, 1, 13, '2024-05-01', '2024-06-01'), (1, 2, 14, '2024-07-01', NULL)"));
  // Employee 13 began last but has an end date; of the two open rows, 12 began later than 11.
  EXPECT_EQ(CurrentAssignee(&Query, 1, 1), 12);
  EXPECT_EQ(CurrentAssignee(&Query, 1, 2), 14);
  // An object with no assignee rows gives 0.
  EXPECT_EQ(CurrentAssignee(&Query, 2, 1), 0);
}

TEST_F(EngObjSqlTest, KeepObjectsOfAgreementFilter) {
  TDBFlt flt;
  QStringList sql;
  EXPECT_FALSE(KeepObjectsOfAgreementFilter(sql, true, QStringLiteral("tmp_Objs"), &flt, QStringLiteral("ObjKey")));
  TFltString* num = AddFltString(&flt, nullptr, 0, QStringLiteral("FltAgrNum"), U("№ договора"), QStringLiteral("AgrHdr"),
                                 QStringLiteral("AgrNum"), FltOpt(fsoUpCase));
  // A filter item that exists but is not switched on counts the same as no item: the helper
  // returns false.
  EXPECT_FALSE(KeepObjectsOfAgreementFilter(sql, true, QStringLiteral("tmp_Objs"), &flt, QStringLiteral("ObjKey")));
  num->Value = QStringLiteral("n7");
  num->SetIsOn(true);
  Run({QStringLiteral("DROP TABLE IF EXISTS tmp_Objs; CREATE TEMP TABLE tmp_Objs AS SELECT ObjKey FROM EngObj;"
                      "INSERT INTO tmp_Objs VALUES (NULL);")});
  ASSERT_TRUE(KeepObjectsOfAgreementFilter(sql, true, QStringLiteral("tmp_Objs"), &flt, QStringLiteral("ObjKey")));
  Run(sql);
  // Object 2 also points at contract 7 through link 70, but for loop 44 only, so it is not kept.
  EXPECT_EQ(Value(QStringLiteral("SELECT string_agg(ObjKey::text, ',') FROM tmp_Objs")), QStringLiteral("1"));
}

// The address as the lists show it: a flat without a number shows street and building only.
TEST_F(EngObjSqlTest, Addresses) {
  const struct {
    const char *Street, *Building, *Flat, *Text;
  } cases[] = {{"ул. Ленина", "5а", "17", "ул. Ленина 5а-17"}, {"ул. Ленина", "12", "", "ул. Ленина 12"}};
  for (const auto& c : cases) EXPECT_EQ(FormatAddress(U(c.Street), U(c.Building), U(c.Flat)), U(c.Text));
  // Object 1 has an empty flat number and object 3 a NULL one; both end at the building, with no
  // trailing dash.
  EXPECT_EQ(Value(QStringLiteral("SELECT string_agg(") + AddressValueSql(QStringLiteral("o")) +
                  QStringLiteral(", ';' ORDER BY o.ObjKey) FROM EngObj o ") + StreetJoin(QStringLiteral("o.StrCode"))),
            U("ул. Ленина 12;ул. Ленина 5а-17;ул. Ленина 3"));
  QString name, address, owner;
  ASSERT_TRUE(ObjectTitle(&Query, 2, name, address, owner));
  // Object 2 has an empty name, so the title falls back to the name of its kind, 2.
  EXPECT_EQ(name, U("Квартира"));
  EXPECT_EQ(address, U("ул. Ленина 5а-17"));
  ASSERT_TRUE(ObjectTitle(&Query, 1, name, address, owner));
  EXPECT_EQ(name + QLatin1Char('|') + address + QLatin1Char('|') + owner, U("Склад|ул. Ленина 12|ООО Охрана"));
  EXPECT_FALSE(ObjectTitle(&Query, 99, name, address, owner));
  EXPECT_EQ(AgrNumColumnDecl(), QStringLiteral("AgrNum VARCHAR(30) NULL"));
  EXPECT_TRUE(AddressColumnsDecl().startsWith(QStringLiteral("StrName VARCHAR(100) NULL,BldNum")));
  EXPECT_EQ(AddressColumnDecl(), QStringLiteral("Address VARCHAR(132) NULL"));
}

// A contract found by number and kind or by key, only when it is the one and its counterparty
// exists.
TEST_F(EngObjSqlTest, FindAgreement) {
  // Number lookup ignores case (N7 finds n7) but the kind must match. n8 fails because two
  // contracts carry it, yet key 8 finds one of them, with its counterparty name taken from AgrAPP.
  // n10 fails for its absent counterparty, and key 42 matches no contract.
  const struct {
    bool ByNumber;
    int Kind;
    const char* Number;
    int Key;
    bool Found;
    const char* CorName;
  } cases[] = {
      {true, 1, "N7", 0, true, "ООО Охрана"}, {true, 2, "n7", 0, false, ""},  {true, 2, "n8", 0, false, ""},
      {false, 0, "", 8, true, "Иванов И.И."},  {true, 1, "n10", 0, false, ""}, {false, 0, "", 42, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Number + QString::number(c.Key).toStdString());
    // Number, key and cor are passed as variables of this pass, so nothing written to them reaches
    // the next case.
    QString number = QString::fromUtf8(c.Number), cor;
    int key = c.Key;
    EXPECT_EQ(FindAgreementByNumber(&Query, c.ByNumber, c.Kind, number, key, cor), c.Found);
    if (c.Found) {
      EXPECT_EQ(cor, U(c.CorName));
    }
  }
  QString number = QStringLiteral("n7"), cor;
  int key = 0;
  ASSERT_TRUE(FindAgreementByNumber(&Query, true, 1, number, key, cor));
  // A lookup by number also hands back the key of the contract found, here replacing 0.
  EXPECT_EQ(key, 7);
}

TEST_F(EngObjSqlTest, SchemeKindsAndColumns) {
  auto rec = CreateTableRec(CurrentDatabaseName(), QStringLiteral("AgrObjSch"), QStringLiteral("SchKey"), QString());
  ASSERT_TRUE(FindObjectScheme(30, 0, rec.get()));
  // Schemes 12 and 11 both fit object 30 with history code 0; the lower key wins although 12 was
  // inserted first. Scheme 13 belongs to history code 4.
  EXPECT_EQ(rec->FieldByName(QStringLiteral("Comm"))->GetAsString(), U("первый"));
  EXPECT_FALSE(FindObjectScheme(30, 9, rec.get()));
  EXPECT_EQ(KindName(1), U("Объект"));
  EXPECT_EQ(KindName(2), U("Квартира"));
  EXPECT_EQ(KindName(0), QString());
  EXPECT_EQ(TechColumn(TTechColumn::FrontierNum, QStringLiteral("FrnNum")), U("№ рубежа;FrnNum;9"));
  QStringList columns;
  AddObjectAddressColumns(columns, true, QStringLiteral("ObjName"), QString(), QStringLiteral("BldNum"),
                          QStringLiteral("StrName"), QString());
  // Street comes before building although the building field is passed first, and the fields
  // passed as empty strings get no column.
  EXPECT_EQ(columns, (QStringList{U("Объект;ObjName;30"), U("Улица;StrName;20"), U("Дом;BldNum;3")}));
}

// A technical list keeps its settings under its owner window's class and its kind.
TEST(SetListSubType, ByOwnerAndKind) {
  TAmbForm owner;
  auto* embedded = new TGridTools(&owner);
  SetListSubType(embedded, 1);
  // The owner's class name without its leading T is followed by the kind; a list without an owner,
  // as below, gets the kind alone.
  EXPECT_EQ(embedded->GetFormSubType(), QStringLiteral("AmbForm1"));
  EXPECT_TRUE(embedded->Order->AutoSave);
  EXPECT_TRUE(embedded->StoreColumns());
  TGridTools alone;
  SetListSubType(&alone, 2);
  EXPECT_EQ(alone.GetFormSubType(), QStringLiteral("2"));
}

}  // namespace
