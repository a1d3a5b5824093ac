/*
 * Exercises the alias list, the alias edit window, the functions that check or choose an alias,
 * and the connection dialog, against alias and settings files in temporary folders. The fixture
 * writes a known alias file before a test and redirects the environment to it. Modal windows are
 * driven by a handler registered with onModal before the call that opens the window, since that
 * call returns only after the window has closed. Results are then checked through the alias
 * functions, the raw file bytes and the message texts the scripted prompter recorded.
 */
#include "AliasFile.h"
#include "AmbIniFile.h"
#include "AmbLocalServer.h"
#include "ArmHooks.h"
#include "DbToolsHooks.h"
#include "FormAlias.h"
#include "FormDataLink.h"
#include "GridAlias.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// An alias file of its own (one alias holds a password, as an old file might) and a settings
// folder of its own for the data-link files.
class AliasEditorTest : public ::testing::Test {
protected:
  // The environment is redirected first and the aliases file closed last, so the next access opens
  // the file written here and not one left open by an earlier test. Main carries every kind of
  // parameter the tests look at, Other just the two needed to tell it apart.
  void SetUp() override {
    FOldAliases = qgetenv("AMBREL_ALIASES");
    FOldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("AMBREL_ALIASES", QFile::encodeName(FDir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
    ProgramSwitches.clear();
    QFile f(FDir.path() + QStringLiteral("/Aliases.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Main]\r\nData Source=db1:5433\r\nInitial Catalog=acc\r\nUser ID=ivan\r\nPassword=secret\r\n"
            "AmbCommandTimeout=120\r\nAmbConnectionTimeout=20\r\n"
            "[Other]\r\nData Source=db2\r\nInitial Catalog=other\r\n");
    f.close();
    CloseAliasesFile();
  }
  // The file is closed while the environment still points to the temporary folder. The folders are
  // members, so they are removed after this has run.
  void TearDown() override {
    CloseAliasesFile();
    ProgramSwitches.clear();
    qputenv("AMBREL_ALIASES", FOldAliases);
    qputenv("XDG_CONFIG_HOME", FOldConfig);
  }
  // Reads the file directly and not through the alias functions, so a password or a mask written
  // to disk would show up even if the reading code left it out.
  QByteArray FileBytes() {
    QFile f(FDir.path() + QStringLiteral("/Aliases.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Closing the file first makes the check rest on what was saved, not on what the grid left open.
  static QStringList Params(const QString& Alias) {
    CloseAliasesFile();
    QStringList list;
    ReadAliasParams(Alias, list);
    return list;
  }
  // Runs Action on the list's current row and answers the edit window with Answer.
  static void RunOnAlias(TGridAlias& Grid, const QString& Alias, QAction* Action, std::function<void(TFormAlias*)> Answer) {
    Grid.LocateAlias(Alias);
    // The handler must be in place before trigger(), which blocks until the window is closed.
    // Answer is captured by value because it runs inside that nested event loop.
    amb::test::onModal([Answer](QWidget* w) {
      auto* form = qobject_cast<TFormAlias*>(w);
      ASSERT_NE(form, nullptr);
      Answer(form);
      // A refused save leaves the window open; without this Cancel the modal loop would not end
      // and the test would hang.
      if (form->isVisible()) form->BtnCancel->click();
    });
    Action->trigger();
  }

  QTemporaryDir FDir, FConfig;
  QByteArray FOldAliases, FOldConfig;
  amb::test::ScriptedPrompter Prompter;
};

TEST_F(AliasEditorTest, ListShowsSortedAliasesWithoutPasswords) {
  TGridAlias grid;
  EXPECT_EQ(grid.windowTitle(), U("Алиасы"));
  ASSERT_EQ(grid.Table.RowCount(), 2);
  EXPECT_EQ(grid.CurrentAlias(), QStringLiteral("Main"));
  // The column shows the connection parameters, but neither the password nor the Amb settings,
  // which belong to separate fields of the editor.
  const QString conn = grid.Table.FieldByName(QStringLiteral("Connection"))->AsString();
  EXPECT_TRUE(conn.contains(QStringLiteral("Initial Catalog=acc"))) << conn.toStdString();
  EXPECT_FALSE(conn.contains(QStringLiteral("secret")));
  EXPECT_FALSE(conn.contains(QStringLiteral("AmbCommandTimeout")));
  EXPECT_EQ(grid.Table.FieldByName(QStringLiteral("Alias"))->DisplayLabel(), U("Псевдоним базы данных"));
  EXPECT_FALSE(grid.Table.FieldByName(QStringLiteral("NN"))->Visible());
  grid.resize(640, 300);
  EXPECT_TRUE(amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/alias-list.png")));
}

TEST_F(AliasEditorTest, RenamingKeepsTheParametersAndRemovesTheOldSection) {
  TGridAlias grid;
  RunOnAlias(grid, QStringLiteral("Main"), grid.BtnChange, [](TFormAlias* form) {
    EXPECT_TRUE(form->UseConnectionString->isChecked());
    EXPECT_EQ(form->BtnBuild->text(), U("Изменить"));
    EXPECT_EQ(form->ECommandTimeout->text(), QStringLiteral("120"));
    EXPECT_EQ(form->EConnectionTimeout->text(), QStringLiteral("20"));
    EXPECT_FALSE(form->EConnectionString->toPlainText().contains(QStringLiteral("secret")));
    // The editor shows that a password exists by a mask. The checks on the file below make sure
    // that neither the value nor the mask is saved.
    EXPECT_TRUE(form->EConnectionString->toPlainText().contains(QStringLiteral("Password=***")));
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/alias-editor.png")));
    // The surrounding spaces are there on purpose: the alias is expected under the trimmed name.
    form->eName->setText(QStringLiteral("  Work "));
    form->BtnOk->click();
  });
  // After saving, the list stands on the alias under its new name.
  EXPECT_EQ(grid.CurrentAlias(), QStringLiteral("Work"));
  EXPECT_FALSE(AliasExists(QStringLiteral("Main")));
  const QStringList params = Params(QStringLiteral("Work"));
  for (const char* line : {"Data Source=db1:5433", "Initial Catalog=acc", "User ID=ivan", "AmbCommandTimeout=120", "AmbConnectionTimeout=20"})
    EXPECT_TRUE(params.contains(QLatin1String(line))) << line;
  EXPECT_FALSE(FileBytes().contains("secret")) << "the editor never writes a password";
  EXPECT_FALSE(FileBytes().contains("***"));
}

TEST_F(AliasEditorTest, NameChecksBeforeSaving) {
  struct Case {
    const char* Name;
    const char* Message;  // empty: saved
  };
  // OTHER clashes with the existing Other because names are compared without regard to case. MAIN
  // differs from the edited alias just in case, so it is no clash and is saved. It comes last, as
  // it is the one case that changes the file.
  const Case cases[] = {{"OTHER", "Такой алиас уже есть!"}, {"", "Задайте алиас!"}, {"MAIN", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGridAlias grid;
    // An answer is queued just for the cases that bring up a message.
    if (*c.Message) Prompter.Answer(IDOK);
    bool stayed = false;
    RunOnAlias(grid, QStringLiteral("Main"), grid.BtnChange, [&](TFormAlias* form) {
      form->eName->setText(QString::fromUtf8(c.Name));
      form->BtnOk->click();
      // Must be read here, since RunOnAlias cancels a window that is still open when this lambda
      // returns.
      stayed = form->isVisible();
    });
    EXPECT_EQ(stayed, *c.Message != 0);
    if (*c.Message) {
      ASSERT_FALSE(Prompter.Texts().isEmpty());
      // The prompter keeps its texts over the loop, so the newest one belongs to this case.
      EXPECT_EQ(Prompter.Texts().last(), U(c.Message));
    }
    EXPECT_TRUE(AliasExists(QStringLiteral("Main"))) << "refused or renamed only in case, the alias stays";
    EXPECT_TRUE(AliasExists(QStringLiteral("Other")));
  }
  // The section is now named MAIN and is still found as Main, with its parameters intact.
  EXPECT_TRUE(Params(QStringLiteral("Main")).contains(QStringLiteral("Initial Catalog=acc")));
}

TEST_F(AliasEditorTest, AddingWithADataLinkFile) {
  QDir().mkpath(DataLinkFolder());
  // An empty file is enough, because the editor is expected to list it by name. The temporary
  // QFile closes it at once.
  QFile(DataLinkFolder() + QStringLiteral("/acc.udl")).open(QIODevice::WriteOnly);
  TGridAlias grid;
  // No parameters: refused; a file typed without a folder is stored with the data-link folder.
  Prompter.Answer(IDOK);
  RunOnAlias(grid, QString(), grid.BtnAdd, [](TFormAlias* form) {
    EXPECT_EQ(form->BtnBuild->text(), U("Создать"));
    EXPECT_EQ(form->DataLinkFile->count(), 1);
    form->eName->setText(QStringLiteral("Udl"));
    form->UseDataLinkFile->setChecked(true);
    // Building applies to a connection string and browsing to a file, so the choice of source
    // switches which button is enabled.
    EXPECT_FALSE(form->BtnBuild->isEnabled());
    EXPECT_TRUE(form->BtnBrowse->isEnabled());
    // The first OK comes with no file named: it uses up the queued answer and must leave the
    // window open for the second try.
    form->BtnOk->click();
    EXPECT_TRUE(form->isVisible());
    form->DataLinkFile->setEditText(QStringLiteral("acc.udl"));
    // Text that is no number does not block saving; the timeout is stored as 300, as checked
    // below.
    form->ECommandTimeout->setText(QStringLiteral("abc"));
    form->BtnOk->click();
  });
  EXPECT_EQ(Prompter.Texts().value(0), U("Определите параметры!"));
  const QStringList params = Params(QStringLiteral("Udl"));
  EXPECT_TRUE(params.contains(QStringLiteral("FILE NAME=") + DataLinkFolder() + QStringLiteral("/acc.udl"))) << params.join('|').toStdString();
  EXPECT_TRUE(params.contains(QStringLiteral("AmbCommandTimeout=300")));
  // Shown again: the file in the folder appears by its name alone.
  RunOnAlias(grid, QStringLiteral("Udl"), grid.BtnView, [](TFormAlias* form) {
    EXPECT_TRUE(form->UseDataLinkFile->isChecked());
    EXPECT_EQ(form->DataLinkFile->currentText(), QStringLiteral("acc.udl"));
    // Viewing keeps the button disabled even though the alias uses a data-link file, unlike in the
    // adding window above.
    EXPECT_FALSE(form->BtnBrowse->isEnabled());
  });
}

TEST_F(AliasEditorTest, CopyStartsFromTheSourceAndDeleteRemoves) {
  TGridAlias grid;
  RunOnAlias(grid, QStringLiteral("Other"), grid.BtnCopy, [](TFormAlias* form) {
    // The copy takes over the parameters but not the name, which has to be entered.
    EXPECT_TRUE(form->eName->text().isEmpty());
    form->eName->setText(QStringLiteral("Copy"));
    form->BtnOk->click();
  });
  EXPECT_TRUE(Params(QStringLiteral("Copy")).contains(QStringLiteral("Data Source=db2")));
  // Deleting goes through the same edit window, and OK there confirms it.
  RunOnAlias(grid, QStringLiteral("Other"), grid.BtnDelete, [](TFormAlias* form) { form->BtnOk->click(); });
  EXPECT_FALSE(AliasExists(QStringLiteral("Other")));
  // Two aliases at the start, one added by the copy and one deleted, make two again.
  EXPECT_EQ(grid.Table.RowCount(), 2);
}

TEST_F(AliasEditorTest, ReadOnlyAliasFileOffersViewOnly) {
  // QFile::copy does not create folders, so the target folder has to exist first.
  QDir().mkpath(TAmbLocalServer::SettingsFolder());
  QFile::copy(FDir.path() + QStringLiteral("/Aliases.ini"), TAmbLocalServer::SettingsFolder() + QStringLiteral("/Aliases.ini"));
  // The switch is set before the file is closed, so that the next opening takes place with it.
  // SetUp and TearDown clear it for the other tests.
  ProgramSwitches = QStringLiteral("Vosk");
  CloseAliasesFile();
  TGridAlias grid;
  TActionSet actions;
  grid.GetActions(actions);
  // Comparing the whole set proves that viewing is the sole action left, not merely that it is
  // present.
  EXPECT_EQ(actions, MakeActionSet({actView}));
}

TEST_F(AliasEditorTest, CheckOrChooseAlias) {
  QString alias;
  EXPECT_TRUE(CheckOrChooseAlias(alias, false, false, QString())) << "empty, not asked: no window";
  // Spaces around the name and a different case do not make the alias unknown. No handler is
  // registered, because no window is expected.
  alias = QStringLiteral(" other ");
  EXPECT_TRUE(CheckOrChooseAlias(alias, true, false, QString())) << "known: no window";
  // Unknown: the selector, positioned on the first name that begins with it.
  alias = QStringLiteral("Oth");
  QString caption;
  amb::test::onModal([&caption](QWidget* w) {
    auto* grid = qobject_cast<TGridAlias*>(w);
    ASSERT_NE(grid, nullptr);
    caption = grid->windowTitle();
    EXPECT_EQ(grid->CurrentAlias(), QStringLiteral("Other"));
    grid->BtnSelect->trigger();
  });
  // An empty caption argument gives the selector its default title, and the chosen name replaces
  // the typed beginning.
  EXPECT_TRUE(CheckOrChooseAlias(alias, false, false, QString()));
  EXPECT_EQ(alias, QStringLiteral("Other"));
  EXPECT_EQ(caption, U("Выберите Alias"));
  // The login dialog's hook always shows the selector; closing it chooses nothing.
  InstallDbToolsHooks();
  ASSERT_TRUE(bool(ArmHooks::CheckOrChooseAlias));
  amb::test::onModal([](QWidget* w) { w->close(); });
  // Main is a known alias, yet the hook asks. Closing the selector returns false and must leave
  // the variable as it was.
  alias = QStringLiteral("Main");
  EXPECT_FALSE(ArmHooks::CheckOrChooseAlias(alias, true));
  EXPECT_EQ(alias, QStringLiteral("Main"));
  // The hook is global and would otherwise stay installed for the tests that follow.
  ArmHooks::CheckOrChooseAlias = nullptr;
}

// A first start with one alias in the file takes it without asking; with two it asks.
TEST_F(AliasEditorTest, TheOnlyAliasIsTakenWithoutAsking) {
  TAmbIniFile ini(FConfig.path() + QStringLiteral("/prog.ini"));
  bool asked = false;
  amb::test::onModal([&asked](QWidget* w) {
    asked = true;
    auto* grid = qobject_cast<TGridAlias*>(w);
    ASSERT_NE(grid, nullptr);
    grid->LocateAlias(QStringLiteral("Main"));
    grid->BtnSelect->trigger();
  });
  // The settings file holds no alias yet, and with two to choose from the selector must appear.
  EXPECT_EQ(ReadOrChooseAlias(ini, QStringLiteral("Aliases"), QStringLiteral("MainDB"), QString()), QStringLiteral("Main"));
  EXPECT_TRUE(asked) << "two aliases: the clerk chooses";

  QFile f(FDir.path() + QStringLiteral("/Aliases.ini"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("[Only]\r\nData Source=db3\r\nInitial Catalog=only\r\n");
  f.close();
  CloseAliasesFile();
  // A second settings file is needed, since the first one already holds the choice made above.
  TAmbIniFile fresh(FConfig.path() + QStringLiteral("/fresh.ini"));
  QWidget* shown = nullptr;
  // Expected not to run during the call: it records a window that appears against expectation and
  // closes it, so the test would fail instead of hanging.
  amb::test::onModal([&shown](QWidget* w) {
    shown = w;
    w->close();
  });
  EXPECT_EQ(ReadOrChooseAlias(fresh, QStringLiteral("Aliases"), QStringLiteral("MainDB"), QString()), QStringLiteral("Only"));
  // The alias taken without a question is written to the settings just like a chosen one.
  EXPECT_EQ(fresh.ReadString(QStringLiteral("Aliases"), QStringLiteral("MainDB"), QString()), QStringLiteral("Only"));
  // Checked before the probe is shown, because the handler then stores the probe's address in this
  // variable.
  EXPECT_EQ(shown, nullptr);
  // The watch still waits: a modal window of no meaning ends it.
  QWidget probe;
  probe.setWindowModality(Qt::ApplicationModal);
  probe.show();
  // Runs the event loop so that the waiting handler meets the probe now. It refers to a local
  // variable and must not outlive the test.
  QTest::qWait(30);
}

TEST_F(AliasEditorTest, ReadOrChooseAliasWritesTheChoiceBack) {
  TAmbIniFile ini(FConfig.path() + QStringLiteral("/prog.ini"));
  ini.WriteString(QStringLiteral("Aliases"), QStringLiteral("MainDB"), QStringLiteral("Other"));
  // A stored alias that exists is returned without a window, so no handler is registered.
  EXPECT_EQ(ReadOrChooseAlias(ini, QStringLiteral("Aliases"), QStringLiteral("MainDB"), QString()), QStringLiteral("Other"));
  ini.WriteString(QStringLiteral("Aliases"), QStringLiteral("MainDB"), QStringLiteral("Gone"));
  QString caption;
  amb::test::onModal([&caption](QWidget* w) {
    auto* grid = qobject_cast<TGridAlias*>(w);
    ASSERT_NE(grid, nullptr);
    caption = grid->windowTitle();
    grid->LocateAlias(QStringLiteral("Main"));
    grid->BtnSelect->trigger();
  });
  // Gone is not in the file, so the stored value leads to the selector, this time under the
  // caption passed in. The choice then replaces the stale entry.
  EXPECT_EQ(ReadOrChooseAlias(ini, QStringLiteral("Aliases"), QStringLiteral("MainDB"), QStringLiteral("База")), QStringLiteral("Main"));
  EXPECT_EQ(caption, U("База"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("Aliases"), QStringLiteral("MainDB"), QString()), QStringLiteral("Main"));
}

TEST_F(AliasEditorTest, ConnectionDialogKeepsOtherKeywordsAndNeverAPassword) {
  TFormDataLink form;
  form.SetConnectionString(QStringLiteral("Provider=SQLOLEDB;Data Source=h:5432;Initial Catalog=acc;User ID=u;Password=p;sslmode=require"));
  EXPECT_EQ(form.EServer->text(), QStringLiteral("h:5432"));
  EXPECT_TRUE(form.EPassword->text().isEmpty());
  // Integrated security makes the user name pointless: the field is disabled and User ID is
  // missing from the result.
  form.CbIntegrated->setChecked(true);
  EXPECT_FALSE(form.EUser->isEnabled());
  // Keywords without a field of their own, here Provider and sslmode, survive and follow those the
  // dialog edits. The password is dropped, not merely hidden.
  EXPECT_EQ(form.GetConnectionString(),
            QStringLiteral("Data Source=h:5432;Initial Catalog=acc;Integrated Security=SSPI;Provider=SQLOLEDB;sslmode=require"));
}

}  // namespace
