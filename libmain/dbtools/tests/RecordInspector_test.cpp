/*
 * Opens the record inspector on table records and on a query, and checks what its grid shows and
 * what its menu actions write. The fixture creates the table t_insp over a connection of its own,
 * Admin, and reads results back through it, so the tests see what reached the database and not
 * what the inspector holds. Rec loads a row, Inspect opens the window and runs the test's code
 * inside it, SetRow fills the grid and Row reads the stored row. The last test covers the text
 * form of date values alone.
 */
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "GridRecEdit.h"
#include "FormEditStrings.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TestDatabase.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class RecordInspectorTest : public ::testing::Test {
protected:
  void SetUp() override {
    amb::test::TestDatabase::Instance();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("DROP TABLE IF EXISTS t_insp; CREATE TABLE t_insp(id INT PRIMARY KEY, name VARCHAR(20), d TIMESTAMP(3));"
                               "INSERT INTO t_insp VALUES (1, 'abc', NULL), (2, NULL, NULL)"));
    Db = amb::test::OpenCurrentOnTest();
    // Some tests add a switch to this object to allow editing; a new one for each test keeps that
    // switch from carrying over.
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    Arm.reset();
    // DROP TABLE needs an exclusive lock, which a transaction left open on the current database
    // would hold up, so that database is freed before the drop.
    FreeCurrentDatabase();
    Admin->Exec(QStringLiteral("DROP TABLE IF EXISTS t_insp"));
  }
  std::unique_ptr<TTableRec> Rec(int Id) {
    auto rec = CreateTableRec(Db->DatabaseName, QStringLiteral("t_insp"), QStringLiteral("id"), QString());
    EXPECT_TRUE(rec->ReadByKey(Variant(Id)));
    return rec;
  }
  // Opens the inspector on Rec and lets Action work in it.
  static void Inspect(TTableRec* Rec, std::function<void(TGridRecEdit*)> Action) {
    // ShowRecordInfo blocks while the window is open, so the handler is registered first. It
    // closes the grid if Action has not, or the call would not return.
    amb::test::onModal([Action](QWidget* w) {
      auto* grid = qobject_cast<TGridRecEdit*>(w);
      ASSERT_NE(grid, nullptr);
      Action(grid);
      if (grid->isVisible()) grid->close();
    });
    ShowRecordInfo(Rec);
  }
  // Fills the grid row whose FieldName is Field, with "Да" or "Нет" as IsNull. The tests then
  // trigger a menu action to carry the values to the database.
  static void SetRow(TGridRecEdit* Grid, const char* Field, const QString& Value, const QString& IsNull) {
    ASSERT_TRUE(Grid->Table.Locate(QStringLiteral("FieldName"), Variant(QString::fromUtf8(Field)), TLocateOptions(loCaseInsensitive)));
    Grid->Table.Edit();
    Grid->Table.FieldByName(QStringLiteral("Value"))->SetAsString(Value);
    Grid->Table.FieldByName(QStringLiteral("IsNull"))->SetAsString(IsNull);
    Grid->Table.Post();
  }
  // Gives name and d joined by a bar. NULL is spelled out, so it can be told from an empty string:
  // nothing before the bar means an empty name.
  QString Row(int Id) {
    return Admin->Scalar(QStringLiteral("SELECT coalesce(name, '<null>') || '|' || coalesce(d::text, '<null>') FROM t_insp WHERE id = %1").arg(Id));
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  amb::test::ScriptedPrompter Prompter;
};

TEST_F(RecordInspectorTest, OutsideEditModeNothingChanges) {
  Db->IsAdmin = true;  // without the switch "Ambrel" still no edit mode
  auto rec = Rec(1);
  Inspect(rec.get(), [](TGridRecEdit* grid) {
    EXPECT_TRUE(grid->Table.ReadOnly);
    EXPECT_EQ(grid->nSaveRec, nullptr);
    EXPECT_FALSE(grid->Table.FieldByName(QStringLiteral("Visible"))->Visible()) << "a record has no Visible column";
    EXPECT_TRUE(grid->windowTitle().contains(QStringLiteral("(t_insp)-"))) << grid->windowTitle().toStdString();
    EXPECT_EQ(grid->Table.RowCount(), 3);
    // Rows can neither be added nor removed.
    const int rows = grid->Table.RowCount();
    grid->Table.RefuseRowChanges = true;
    EXPECT_THROW(grid->Table.Delete(), EAmbError);
    EXPECT_EQ(grid->Table.RowCount(), rows);
  });
  EXPECT_EQ(Row(1), QStringLiteral("abc|<null>"));
  EXPECT_EQ(rec->FieldByName(QStringLiteral("name"))->GetAsString(), QStringLiteral("abc"));
}

TEST_F(RecordInspectorTest, EditModeWritesEmptyStringOrNullAsIsNullSays) {
  Db->IsAdmin = true;
  Arm->Switches << QStringLiteral("Ambrel");
  ASSERT_TRUE(InspectorEditMode());
  struct Case {
    int Id;
    const char* IsNull;
    const char* Expected;
  };
  // The first two cases write the same empty text and differ only in IsNull, which decides between
  // an empty string and NULL. The third fills a row where both columns are NULL; milliseconds
  // typed as ,500 come back as .5 because PostgreSQL drops trailing zeros.
  const Case cases[] = {{1, "Нет", "|<null>"}, {1, "Да", "<null>|<null>"}, {2, "Нет", "|2024-03-05 10:20:30.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.IsNull);
    auto rec = Rec(c.Id);
    Inspect(rec.get(), [&](TGridRecEdit* grid) {
      EXPECT_FALSE(grid->Table.ReadOnly);
      ASSERT_NE(grid->nSaveRec, nullptr);
      SetRow(grid, "name", QString(), U(c.IsNull));
      if (c.Id == 2) SetRow(grid, "d", QStringLiteral("05.03.2024 10:20:30,500"), U("Нет"));
      grid->nSaveRec->trigger();
    });
    EXPECT_EQ(Row(c.Id), QString::fromUtf8(c.Expected));
  }
}

TEST_F(RecordInspectorTest, AddAndDeleteFromTheMenu) {
  Db->IsAdmin = true;
  Arm->Switches << QStringLiteral("Ambrel");
  auto rec = Rec(1);
  Inspect(rec.get(), [](TGridRecEdit* grid) {
    SetRow(grid, "id", QStringLiteral("7"), U("Нет"));
    grid->nAddRec->trigger();
  });
  EXPECT_EQ(Row(7), QStringLiteral("abc|<null>"));
  // The same record object is used again and row 7 goes, so the object must have taken the new id
  // from the first window.
  Inspect(rec.get(), [](TGridRecEdit* grid) { grid->nDeleteRec->trigger(); });
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM t_insp WHERE id = 7")), QStringLiteral("0"));
}

TEST_F(RecordInspectorTest, DataSetRowsShowVisibilityAndDates) {
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("SELECT 5 AS n, CAST('x' AS VARCHAR(5)) AS s, TIMESTAMP '2024-03-05 10:20:30.5' AS d, CAST(NULL AS INT) AS z"));
  q.Open();
  q.FieldByName(QStringLiteral("n"))->SetVisible(false);
  amb::test::onModal([](QWidget* w) {
    auto* grid = qobject_cast<TGridRecEdit*>(w);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->Table.FieldByName(QStringLiteral("Visible"))->Visible());
    TMTable& t = grid->Table;
    QStringList rows;
    for (int r = 0; r < t.RowCount(); ++r) {
      t.SetRecNo(r + 1);
      rows << t.FieldByName(QStringLiteral("FieldName"))->AsString() + QLatin1Char('=') + t.FieldByName(QStringLiteral("Value"))->AsString() +
                  QLatin1Char(' ') + t.FieldByName(QStringLiteral("Visible"))->AsString() + QLatin1Char(' ') +
                  t.FieldByName(QStringLiteral("IsNull"))->AsString() + QLatin1Char(' ') + t.FieldByName(QStringLiteral("Size"))->AsString();
    }
    // Each entry is name=value, then Visible, IsNull and Size. The hidden n has "Нет" for Visible,
    // and the null z has no text but "Да" for IsNull. Size is 5 for the VARCHAR(5), 4 for an
    // integer and 8 for a timestamp.
    EXPECT_EQ(rows, (QStringList{U("n=5 Нет Нет 4"), U("s=x Да Нет 5"), U("d=05.03.2024 10:20:30,500 Да Нет 8"), U("z= Да Да 4")}));
    EXPECT_TRUE(grid->windowTitle().startsWith(QStringLiteral("TAmbQuery"))) << grid->windowTitle().toStdString();
    t.First();
    grid->resize(760, 260);
    EXPECT_TRUE(amb::test::grabPng(grid, amb::test::screensFolder() + QStringLiteral("/record-inspector.png")));
    grid->close();
  });
  ShowRecordInfo(&q);
  TAmbQuery closed;
  ShowRecordInfo(&closed);  // not open: no window
}

TEST_F(RecordInspectorTest, UtilitiesShowTheRecordsScripts) {
  auto rec = Rec(1);
  struct Case {
    bool Create;
    const char* Title;
    const char* Part;
  };
  const Case cases[] = {{true, "Запрос создания таблицы", "CREATE TABLE t_insp"}, {false, "Запрос создания записи", "INSERT INTO t_insp"}};
  for (const Case& c : cases) {
    QString title, text;
    Inspect(rec.get(), [&](TGridRecEdit* grid) {
      // The script window opens on top of the inspector, so its handler is registered inside the
      // outer one, before the menu action is triggered. If the window is of another class, text
      // stays empty and the check below fails.
      amb::test::onModal([&](QWidget* w) {
        title = w->windowTitle();
        if (auto* log = qobject_cast<TFormEditStrings*>(w)) text = log->Memo->toPlainText();
        w->close();
      });
      (c.Create ? grid->nCreateScript : grid->nInsertScript)->trigger();
    });
    EXPECT_EQ(title, U(c.Title));
    EXPECT_TRUE(text.contains(QLatin1String(c.Part))) << text.toStdString();
  }
}

TEST(RecordInspectorText, DateTimeValues) {
  struct Case {
    TDateTime Value;
    const char* Text;
  };
  // Parts that carry nothing are left out: midnight gives the date alone, 1 January 1900 the time
  // alone, and zero milliseconds are not shown. Twelve milliseconds are padded to ,012.
  const Case cases[] = {{TDateTime(), ""},
                        {TDateTime::EncodeDate(2024, 3, 5), "05.03.2024"},
                        {TDateTime::Combine(TDateTime::EncodeDate(2024, 3, 5), TDateTime::EncodeTime(7, 8, 9, 0)), "05.03.2024 07:08:09"},
                        {TDateTime::Combine(TDateTime::EncodeDate(1900, 1, 1), TDateTime::EncodeTime(7, 8, 9, 12)), "07:08:09,012"}};
  for (const Case& c : cases) EXPECT_EQ(InspectorDateTimeText(c.Value), QString::fromUtf8(c.Text));
}

}  // namespace
