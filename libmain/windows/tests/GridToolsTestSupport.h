/*
 * Supplies the windows and fixtures that list window tests run on. One window keeps its rows in a
 * table of its own and needs no database. The other builds its SQL against a table of the test
 * database, which the fixture creates, empties and makes current. Both record the action codes
 * handed to them instead of running them, so a test can read which actions reached the window and
 * in what order. The guards save or replace process-wide state in their constructors and undo that
 * in their destructors, so they must be created before the windows they affect.
 */
#pragma once
// Toolbar list windows over in-memory tables and over a table of the test database.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbHooks.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "GridOptions.h"
#include "GridTools.h"
#include "GuiTest.h"
#include "MTable.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "SetOrder.h"
#include "ShellSettings.h"
#include "TestDatabase.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>
#include <memory>

// Window classes stand outside any namespace, as the program's do: their names are settings keys.
// A list window over an in-memory table (Id key, Code, Name, Sum) of N rows.
class TMemList : public TGridTools {
  Q_OBJECT
public:
  // The values follow from the row number, so tests can predict them: row 2 holds Id 2, Code
  // "K02", Name "Строка 2" and Sum 2.5. Rows = 0 gives an open but empty table.
  explicit TMemList(int Rows = 5, QWidget* Parent = nullptr) : TGridTools(Parent) {
    setWindowTitle(QStringLiteral("Документы"));
    Table.CreateField(QStringLiteral("Id"), ftInteger)->SetDisplayLabel(QStringLiteral("№"));
    Table.CreateField(QStringLiteral("Code"), ftString, 10)->SetDisplayLabel(QStringLiteral("Код"));
    Table.CreateField(QStringLiteral("Name"), ftString, 60)->SetDisplayLabel(QStringLiteral("Наименование"));
    Table.CreateField(QStringLiteral("Sum"), ftCurrency)->SetDisplayLabel(QStringLiteral("Сумма"));
    Table.Open();
    for (int i = 1; i <= Rows; ++i)
      Table.AppendRecord({Variant(i), Variant(QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0'))),
                          Variant(QStringLiteral("Строка %1").arg(i)), Variant(Currency::FromInt(i) + Currency::Parse("0.5"))});
    // Appending leaves the cursor on the last row; tests count on starting from row 1.
    Table.First();
    SetDataSet(&Table);
    KeyFields = QStringLiteral("Id");
    resize(640, 360);
  }
  // Table is a member, so it is destroyed before the TGridTools base. Grid and window must let go
  // of it here, while both still exist.
  ~TMemList() override {
    Grid->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  // The in-memory rows stay: nothing to rebuild.
  void PrepareQuery() override {}
  // Record actions are counted, not run through edit windows.
  bool ExecuteRecordAction(int Action) override {
    // The code is recorded before returning, so Performed keeps the order of the calls, repeats
    // included.
    Performed << Action;
    return false;
  }
  QList<int> Performed;
  TMTable Table;
};

// A list window over GtDoc.
class TDocList : public TGridTools {
  Q_OBJECT
public:
  // Takes the name of the current database, so one must be open before the window is made;
  // GridDbTest::SetUp sees to that.
  explicit TDocList(QWidget* Parent = nullptr) : TGridTools(Parent) {
    setWindowTitle(QStringLiteral("Документы"));
    qSelect->SetDatabaseName(CurrentDatabaseName());
    TableName = QStringLiteral("GtDoc");
    KeyFields = QStringLiteral("Code");
    resize(640, 360);
  }
  void GetColumns(QStringList& List) override {
    TGridTools::GetColumns(List);
    List << QStringLiteral("Код;Code;8") << QStringLiteral("Наименование;Name;20") << QStringLiteral("Сумма;Amount;12");
  }
  // WHERE and ORDER BY come from the base class as separate pieces and become lines of their own
  // after the SELECT. Each rebuild adds its full text to Texts, so a test can compare successive
  // queries.
  void BuildQuery() override {
    TGridTools::BuildQuery();
    QString where, order;
    GetWhereClause(where);
    GetOrderByClause(order);
    qSelect->SQL().Assign({QStringLiteral("SELECT Code, Name, Amount, Note FROM GtDoc"), where, order});
    Texts << qSelect->SQL().Text();
  }
  bool ExecuteRecordAction(int Action) override {
    Performed << Action;
    return false;
  }
  QList<int> Performed;
  QStringList Texts;
};

namespace gridtools {

using ::TDocList;
using ::TMemList;


// The process-wide switches of list windows, put back after each test.
class TOptionsGuard {
public:
  // Only takes a snapshot; the switches keep their values until the test changes them. A switch
  // added to the tests needs a field here, a line in this list and one in the destructor, or its
  // value leaks into later tests.
  TOptionsGuard()
      : FRefresh(GlbGridRefreshOnF5), FDbl(GlbGridDblClickAction), FActions(GlbGridActionsMenu), FPanel(GlbGridButtonPanel),
        FMulti(GlbGridMultiSelect), FNum(GlbGridNumerated), FSave(GlbGridSaveReport), FPrint(GlbGridCanPrint),
        FFile(GlbGridFileMenu), FTips(GlbGridCellTips), FQuick(GlbGridQuickSearch), FRestrict(GlbGridRestrictCopy),
        FCopy(GlbGridCopyAllowed), FTab(TabMode), FExport(GridCanExport()), FExportEnabled(GridCanExportEnabled()) {}
  ~TOptionsGuard() {
    GlbGridRefreshOnF5 = FRefresh;
    GlbGridDblClickAction = FDbl;
    GlbGridActionsMenu = FActions;
    GlbGridButtonPanel = FPanel;
    GlbGridMultiSelect = FMulti;
    GlbGridNumerated = FNum;
    GlbGridSaveReport = FSave;
    GlbGridCanPrint = FPrint;
    GlbGridFileMenu = FFile;
    GlbGridCellTips = FTips;
    GlbGridQuickSearch = FQuick;
    GlbGridRestrictCopy = FRestrict;
    GlbGridCopyAllowed = FCopy;
    TabMode = FTab;
    SetGridCanExport(FExport);
    SetGridCanExportEnabled(FExportEnabled);
  }

private:
  bool FRefresh;
  int FDbl;
  bool FActions, FPanel, FMulti, FNum, FSave, FPrint, FFile, FTips, FQuick, FRestrict, FCopy, FTab, FExport, FExportEnabled;
};

// Private settings files (the store and the per-user file) for a test.
struct TSettingsFiles {
  // Declared first because Store and User build their paths from it. Members are destroyed in
  // reverse order, so the directory is removed after both file objects are gone.
  QTemporaryDir Dir;
  std::unique_ptr<TAmbIniFile> Store;
  std::unique_ptr<TAmbIniFile> User;
  TSettingsFiles()
      : Store(std::make_unique<TAmbIniFile>(Dir.path() + QStringLiteral("/prog.ini"))),
        User(std::make_unique<TAmbIniFile>(Dir.path() + QStringLiteral("/prog.usr"))) {
    SetShellSettingsStore(Store.get());
    SetShellUserSettingsFile(User.get());
  }
  // The shell settings were given raw pointers, so they are reset before the unique_ptr members
  // free the files.
  ~TSettingsFiles() {
    SetShellSettingsStore(nullptr);
    SetShellUserSettingsFile(nullptr);
  }
};

// sendEvent delivers synchronously and straight to W, so the handlers have finished on return and
// W needs no keyboard focus. Text matters only for keys that should type something.
inline void SendKey(QWidget* W, int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = QString()) {
  QKeyEvent press(QEvent::KeyPress, Key, Mods, Text);
  QApplication::sendEvent(W, &press);
  QKeyEvent release(QEvent::KeyRelease, Key, Mods, Text);
  QApplication::sendEvent(W, &release);
}

inline int CurrentId(TDataSet* ds) { return ds->FieldByName(QStringLiteral("Id"))->AsInteger(); }

// The test database with the table GtDoc (Code key, Name, Amount) and the program's current
// database on it.
class GridDbTest : public ::testing::Test {
protected:
  // Tables left by an earlier run are reused and emptied, so each test starts with no rows. They
  // exist before the program's current database is opened on them.
  void SetUp() override {
    auto& tdb = amb::test::TestDatabase::Instance();
    Admin = std::make_unique<amb::pg::PgConnection>(tdb.ConnInfo());
    Admin->Exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS GtDoc (Code INTEGER PRIMARY KEY, Name VARCHAR(40), Amount NUMERIC(19,4), "
        "  Note VARCHAR(40));"
        "CREATE TABLE IF NOT EXISTS GtPair (A INTEGER, B INTEGER, PRIMARY KEY (A, B));"
        "DELETE FROM GtDoc; DELETE FROM GtPair;"));
    // The form list is made once and kept for later tests; TearDown does not free it.
    if (!FormList()) CreateFormList();
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    // The lambda captures this, so TearDown must clear the hook before the fixture is destroyed.
    AmbHooks::ShowDatabaseError = [this](const EQueryException& e) { DbErrors << e.Message(); };
  }
  void TearDown() override {
    FreeCurrentDatabase();
    AmbHooks::ShowDatabaseError = nullptr;
    AmbHooks::ShowMessage = nullptr;
    AmbHooks::AskYesNo = nullptr;
  }
  int Count(const QString& Sql) { return Admin->Scalar(Sql).toInt(); }
  // Sorted by key, so the result can be compared with a fixed list whatever order the rows were
  // written in.
  QStringList Codes() {
    QStringList codes;
    for (const QStringList& row : Admin->Rows(QStringLiteral("SELECT Code FROM GtDoc ORDER BY Code"))) codes << row[0];
    return codes;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  QStringList DbErrors;
  // As members these are set up before SetUp runs and undone after TearDown, so they cover the
  // whole test.
  TOptionsGuard Options;
  TSettingsFiles Settings;
};

}  // namespace gridtools
