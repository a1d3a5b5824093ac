// Nomenclature kinds and the extension record written with its row.
#include "AmbDatabase.h"
#include "Nomenclature.h"
#include "PgConnection.h"
#include "RefRegList.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The two numbers only need to agree between SetUp, which registers a class under each, and the
// tests, which fetch that class again with RefByNumber.
constexpr int kKindRef = 9507;
constexpr int kExtRef = 9508;

// A program's nomenclature with its own extension table.
class TNomWithExt : public TNomRefClass {
public:
  using TNomRefClass::TNomRefClass;
  // Makes the extension record on the first call and returns the same object afterwards. The test
  // relies on this: it fills the note through the pointer it got, and the insert must see those
  // values.
  TTableRec* GetExtRecord() override {
    if (!FExt) FExt = CreateTableRec(GetDatabaseName(), QStringLiteral("nom_ext"), QStringLiteral("keyNom"), QString());
    return FExt.get();
  }
  std::unique_ptr<TTableRec> FExt;
};

class NomenclatureTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterRefClass<TNomRefClass>(kKindRef, QStringLiteral("Nomenclature7"), QStringLiteral("Вид 7"));
    RegisterRefClass<TNomWithExt>(kExtRef, QStringLiteral("Nomenclature"), QStringLiteral("С расширением"));
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The new table has no default for keyNom, so an extension row can only exist if the writer
    // supplies the key. The CHECK gives the tests a value that the table refuses, 'bad', which
    // still fits VARCHAR(3). Of the two rows, 'A' has nomType 0 and 'B' has 7, one for each side
    // of the kind filter.
    Admin->Exec(QString::fromUtf8(
        "TRUNCATE Nomenclature;"
        "DROP TABLE IF EXISTS nom_ext; CREATE TABLE nom_ext (keyNom INTEGER PRIMARY KEY, note VARCHAR(3) CHECK (note <> 'bad'));"
        "GRANT ALL ON nom_ext TO amb_user;"
        "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, nomType) VALUES"
        " (1, 'A', 'Болт', 0, '\\', ' ', 0), (2, 'B', 'Гайка', 0, '\\', ' ', 7);"));
    amb::test::OpenCurrentOnTest();
  }
  void TearDown() override {
    // The current database is freed before nom_ext is dropped, so the table outlasts the records
    // that work on it.
    FreeCurrentDatabase();
    Admin->Exec(QStringLiteral("DROP TABLE IF EXISTS nom_ext"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

TEST_F(NomenclatureTest, KindListsAndCreatesItsRows) {
  auto* ref = dynamic_cast<TNomRefClass*>(CurrentDatabase()->RefList().RefByNumber(kKindRef));
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->NomType, 7);
  EXPECT_EQ(NomenclatureRef()->NomType, 0);
  // The search stays within the kind: 'B' has nomType 7 and is found, while 'A' exists in the same
  // table with nomType 0 and is not.
  EXPECT_TRUE(ref->FindRecord(QStringLiteral("B"), false, true, false));
  EXPECT_FALSE(ref->FindRecord(QStringLiteral("A"), false, true, false));
  TTableRec* rec = ref->Record();
  rec->ClearValues();
  rec->FieldByName(QStringLiteral("shifr"))->SetAsString(QStringLiteral("C"));
  EXPECT_TRUE(rec->Insert());
  // The test filled only shifr, so the 7 in the stored row was added on the way to the table.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT nomType FROM Nomenclature WHERE shifr='C'")), QStringLiteral("7"));
}

TEST_F(NomenclatureTest, ExtensionWrittenWithTheRow) {
  auto* ref = dynamic_cast<TNomWithExt*>(CurrentDatabase()->RefList().RefByNumber(kExtRef));
  ASSERT_NE(ref, nullptr);
  TTableRec* rec = ref->Record();
  TTableRec* ext = ref->GetExtRecord();
  rec->ClearValues();
  rec->FieldByName(QStringLiteral("shifr"))->SetAsString(QStringLiteral("D"));
  ext->FieldByName(QStringLiteral("note"))->SetAsString(QStringLiteral("ok"));
  EXPECT_TRUE(rec->Insert());
  // The inner join gives a row only if the extension was stored under the key of the new
  // nomenclature row, a key the test never sets itself.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT n.shifr || ':' || e.note FROM Nomenclature n JOIN nom_ext e USING (keyNom)")),
            QStringLiteral("D:ok"));
  // An extension the table refuses takes the new row back with it.
  rec->ClearValues();
  rec->FieldByName(QStringLiteral("shifr"))->SetAsString(QStringLiteral("E"));
  ext->FieldByName(QStringLiteral("note"))->SetAsString(QStringLiteral("bad"));
  // RaiseRecordErrors is shared state, so the old value is put back after the insert.
  // EXPECT_ANY_THROW does not leave the test when it fails, so the restoring line is still
  // reached.
  const bool saved = RaiseRecordErrors;
  RaiseRecordErrors = true;
  EXPECT_ANY_THROW(rec->Insert());
  RaiseRecordErrors = saved;
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM Nomenclature WHERE shifr='E'")), QStringLiteral("0"));
}

}  // namespace
