// The legal entity reference, the current legal entity and its signatories.
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "Firm.h"
#include "GridFirm.h"
#include "GridSpr.h"
#include "DataSet.h"
#include "IAmbDBGrid.h"
#include <QtWidgets/QApplication>
#include "GridTreePath.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the legal entity code against a live PostgreSQL test database. Before each test a separate
// admin connection refills Firm, then the application's current database is opened and a fresh
// workstation object becomes current. A hook gathers the SQL of the application's queries, so a
// test can count UPDATEs, while stored rows are read back through the admin connection. The tests
// go from the signatories of the current entity to the INN + KPP check and end with the list
// window.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class FirmTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFirmState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Row 1 has an empty FIO and a NULL BuhFIO, so both kinds of missing name are covered; row 2
    // has both filled. The doubled backslash reaches the server as a single one.
    Admin->Exec(U("TRUNCATE Firm;"
                  "INSERT INTO Firm (code, shifr, name, del, path, flggrp, FIO, BuhFIO, Post) VALUES"
                  " (1, 'A', 'Альфа', 0, '\\', ' ', '', NULL, 'Директор'),"
                  " (2, 'B', 'Бета', 0, '\\', ' ', 'Бетов Б.Б.', 'Счетова С.С.', NULL);"));
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    AmbHooks::MonitorStatementStart = [this](TAmbQuery* q) { Statements << q->SQL().Text(); };
  }
  void TearDown() override {
    // The hook's lambda holds this fixture's pointer, so it is removed first: left in place, a
    // later query would append to a destroyed Statements.
    AmbHooks::MonitorStatementStart = nullptr;
    ResetFirmState();
    Arm.reset();
    FreeCurrentDatabase();
  }
  // concat_ws skips NULL but not an empty string, so "A|B" proves that both names are stored; a
  // NULL BuhFIO would leave no bar.
  QString Row(int Code) {
    return Admin->Scalar(QStringLiteral("SELECT concat_ws('|', FIO, BuhFIO) FROM Firm WHERE code=%1").arg(Code));
  }
  QStringList Updates() const { return Statements.filter(QStringLiteral("UPDATE")); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  QStringList Statements;
};

// Empty signatories of the new entity take the workstation's names in one UPDATE; then the
// workstation shows the entity's own; the same code again does nothing at all.
TEST_F(FirmTest, CurrentFirmFillsSignatories) {
  // Calling FirmRef before the clear keeps whatever its first use runs out of the count below.
  ASSERT_NE(FirmRef(), nullptr);
  Arm->HeadName = U("Главов Г.Г.");
  Arm->ChiefAccName = U("Бухова Б.Б.");
  Statements.clear();
  SetCurrentFirmCode(1);
  EXPECT_EQ(CurrentFirmCode(), 1);
  EXPECT_EQ(Updates().size(), 1);
  EXPECT_EQ(Row(1), U("Главов Г.Г.|Бухова Б.Б."));

  // Now the names flow the other way: row 2 has its own, so they replace the workstation's
  // "Главов" and "Бухова" and the row stays as it was.
  SetCurrentFirmCode(2);
  EXPECT_EQ(Arm->HeadName, U("Бетов Б.Б."));
  EXPECT_EQ(Arm->ChiefAccName, U("Счетова С.С."));
  EXPECT_EQ(Row(2), U("Бетов Б.Б.|Счетова С.С."));

  Statements.clear();
  SetCurrentFirmCode(2);
  // The whole list must be empty, not just its UPDATEs: repeating the current code may not even
  // read the row.
  EXPECT_TRUE(Statements.isEmpty());

  // 0 clears the entity and keeps the names; a code without a row writes nothing.
  SetCurrentFirmCode(0);
  EXPECT_EQ(CurrentFirmCode(), 0);
  EXPECT_EQ(Arm->HeadName, U("Бетов Б.Б."));
  Statements.clear();
  SetCurrentFirmCode(99);
  // The code becomes current although Firm has no such row; the names stay those of entity 2.
  EXPECT_EQ(CurrentFirmCode(), 99);
  EXPECT_TRUE(Updates().isEmpty());
  EXPECT_EQ(Arm->HeadName, U("Бетов Б.Б."));
}

// A table without BuhFIO: that column is neither read nor written.
TEST_F(FirmTest, MissingColumnIsSkipped) {
  // The column goes before Load runs, so HasBuhFIO reflects the altered table.
  Admin->Exec(QStringLiteral("ALTER TABLE Firm DROP COLUMN BuhFIO"));
  Arm->HeadName = U("Главов Г.Г.");
  Arm->ChiefAccName = U("Бухова Б.Б.");
  TFirmAttr attr;
  // The attributes work both ways: names set here go into the row where its own are empty, and
  // Post comes back from the row.
  attr.FIO = Arm->HeadName;
  attr.BuhFIO = Arm->ChiefAccName;
  Statements.clear();
  ASSERT_TRUE(attr.Load(1));
  EXPECT_FALSE(attr.HasBuhFIO);
  EXPECT_TRUE(attr.HasFIO);
  EXPECT_EQ(attr.Post, U("Директор"));
  ASSERT_EQ(Updates().size(), 1);
  EXPECT_FALSE(Updates().first().contains(QStringLiteral("BuhFIO")));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT FIO FROM Firm WHERE code=1")), U("Главов Г.Г."));
  // Code 0 and a code without a row both make Load return false.
  TFirmAttr none;
  EXPECT_FALSE(none.Load(0));
  EXPECT_FALSE(none.Load(42));
}

TEST_F(FirmTest, SmallRoutines) {
  // Only 0 to 2 have a text; values on either side, such as 3 and -1, give an empty string instead
  // of an error.
  const std::pair<int, const char*> kinds[] = {{0, "Юр.лицо"}, {1, "ПБОЮЛ"}, {2, "Частное лицо"}, {3, ""}, {-1, ""}};
  for (const auto& [kind, text] : kinds) EXPECT_EQ(FirmKindText(kind), U(text)) << kind;
  TCustomRef* ref = FirmRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetNumber(), kFirmRef);
  EXPECT_EQ(ref->Alias(), QStringLiteral("Frm"));
  EXPECT_TRUE(ref->IsTreeRef());
  // A window class is held as a pointer to its QMetaObject, so comparing addresses is enough.
  EXPECT_EQ(ref->TreePanelClass, &TGridTreePath::staticMetaObject);
  // The same width reappears in the column declaration below, VARCHAR(12).
  EXPECT_EQ(RefInnWidth(ref), 12);
  EXPECT_EQ(InnColumnDecl(ref, QStringLiteral("Inn")), QStringLiteral("Inn VARCHAR(12) NULL"));
  EXPECT_TRUE(BankTableExists());
}

}  // namespace

namespace {

// The INN + KPP pair: null matches null, the own row is excluded by its key, a new row
// (null key) excludes none; the question stops the save only on Yes.
TEST_F(FirmTest, InnKppDuplicates) {
  Admin->Exec(U("UPDATE Firm SET Inn='7701', KPP='7701001' WHERE code=1;"
                "UPDATE Firm SET Inn=NULL, KPP=NULL, Kind=2 WHERE code=2;"));
  ASSERT_NE(FirmRef(), nullptr);
  struct TCase {
    const char* Title;
    // No stored row has key 3, so that key excludes nothing, while key 1 removes row 1 from the
    // comparison.
    int Code;  // 0: a new row with a null key
    const char *Inn, *Kpp;  // null for a null field
    int Want;
  } const cases[] = {
      {"unique pair", 3, "7702", "7701001", 0},
      {"pair of another row", 3, "7701", "7701001", 1},
      {"own row excluded", 1, "7701", "7701001", 0},
      {"new row excludes none", 0, "7701", "7701001", 1},
      {"two persons without INN and KPP", 3, nullptr, nullptr, 1},
      {"null KPP against a filled one", 3, "7701", nullptr, 0},
      {"empty texts match null columns", 3, "", "", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    // A new record per case; after ClearValues a field that is not set stays null, which is how a
    // null key, INN or KPP is made. An empty string is a non-null pointer, so it is set as text.
    TFirmRec rec;
    rec.ClearValues();
    if (c.Code) rec.FieldByName(QStringLiteral("code"))->SetAsInteger(c.Code);
    if (c.Inn) rec.FieldByName(QStringLiteral("Inn"))->SetAsString(U(c.Inn));
    if (c.Kpp) rec.FieldByName(QStringLiteral("KPP"))->SetAsString(U(c.Kpp));
    EXPECT_EQ(FirmInnKppUsed(&rec), c.Want);
  }

  TFirmRec rec;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("code"))->SetAsInteger(3);
  rec.FieldByName(QStringLiteral("Inn"))->SetAsString(QStringLiteral("7701"));
  rec.FieldByName(QStringLiteral("KPP"))->SetAsString(QStringLiteral("7701001"));
  amb::test::ScriptedPrompter prompter;
  // Answers are used in order: Yes means "go back and correct", so the first call returns false;
  // No accepts the duplicate and the second returns true.
  prompter.AnswerYes().AnswerNo();
  EXPECT_FALSE(ConfirmFirmInnKpp(&rec));
  EXPECT_TRUE(ConfirmFirmInnKpp(&rec));
  ASSERT_EQ(prompter.Asked().size(), 2);
  EXPECT_EQ(prompter.Asked().at(0).Text, U("Пара \"ИНН\"+\"КПП\" уже задействована у других юр.лиц\r\nЖелаете исправить?"));
  EXPECT_EQ(prompter.Asked().at(0).Caption, U("Дублирование"));
  // No row has 7709, so the save is allowed without a question and the count stays at two.
  rec.FieldByName(QStringLiteral("Inn"))->SetAsString(QStringLiteral("7709"));
  EXPECT_TRUE(ConfirmFirmInnKpp(&rec));
  EXPECT_EQ(prompter.Asked().size(), 2);
}

// The list shows each entity's ИНН and КПП in their columns.
TEST_F(FirmTest, ListShowsInnAndKpp) {
  Admin->Exec(QStringLiteral("UPDATE Firm SET Inn='5902290123', Kpp='590201001' WHERE code=1"));
  TGridFirm w;
  w.SetRef(FirmRef());
  w.resize(900, 400);
  w.show();
  // Lets the work queued by show() finish before the data set is examined.
  QApplication::processEvents();
  TDataSet* ds = w.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  // DisplayText reads the current record, so the data set must stand on row 1 before the cells are
  // collected.
  ASSERT_TRUE(ds->Locate(QStringLiteral("code"), Variant(1), {}));
  IAmbDBGrid* grid = w.GetGridIntf();
  QStringList cells;
  for (int i = 0; i < grid->GetColumnCount(); ++i) {
    QString caption;
    grid->GetColumnCaption(i, caption);
    TField* f = grid->GetColumnField(i);
    // Caption and value are joined, as in "ИНН=5902290123", so a number shown under the wrong
    // heading would not match. A column without a field is marked instead of dereferenced.
    cells << caption + QLatin1Char('=') + (f ? f->DisplayText() : QStringLiteral("<none>"));
  }
  const QString all = cells.join(QLatin1Char('|'));
  EXPECT_TRUE(all.contains(U("ИНН=5902290123"))) << all.toStdString();
  EXPECT_TRUE(all.contains(U("КПП=590201001"))) << all.toStdString();
}

}  // namespace
