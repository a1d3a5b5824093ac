#include "PasswordDlg.h"

#include "AmbSecret.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "ArmTestSupport.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"

#include <QtCore/QFile>
#include <QtCore/QStringEncoder>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

class PasswordDlgTest : public ::testing::Test {
protected:
  void SetUp() override {
    armtest::ResetProcessState();
    FAliases.reset(new QTemporaryDir);
    FSavedAliases = qgetenv("AMBREL_ALIASES");
    qputenv("AMBREL_ALIASES", QFile::encodeName(FAliases->path()));
    CloseAliasesFile();
    WriteAliasParams(QStringLiteral("Бухгалтерия"), {QStringLiteral("Data Source=db.local"),
                                                     QStringLiteral("Initial Catalog=buh")});
    WriteAliasParams(QStringLiteral("Archive"), {QStringLiteral("Data Source=db.local"),
                                                 QStringLiteral("Initial Catalog=arc")});
  }
  void TearDown() override {
    armtest::ResetProcessState();
    if (FSavedAliases.isEmpty()) qunsetenv("AMBREL_ALIASES");
    else qputenv("AMBREL_ALIASES", FSavedAliases);
    CloseAliasesFile();
  }
  // Shows the login dialog; Script runs inside it once it is up.
  bool Show(std::function<void(TPasswordDlg*)> Script, bool withAlias, QString& alias, QString& password,
            QString& login) {
    amb::test::onModal([Script](QWidget* w) {
      auto* dlg = qobject_cast<TPasswordDlg*>(w);
      ASSERT_NE(dlg, nullptr);
      EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
      Script(dlg);
    });
    return ShowLoginDialog(nullptr, withAlias, alias, QString(), password, login);
  }
  static void Key(TPasswordDlg* dlg, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : dlg, key, mods);
  }
  std::unique_ptr<QTemporaryDir> FAliases;
  QByteArray FSavedAliases;
};

}  // namespace

// Two recent names: the first in the name field, the focus on the password; typed keys and
// Enter log in with the name and the password entered.
TEST_F(PasswordDlgTest, EnterLogsInWithTheRecentName) {
  GlbPasswordSelectUsers = true;
  QString alias = QStringLiteral("Бухгалтерия"), password = QStringLiteral("из алиаса"), login = QStringLiteral("b,A,c");
  QString focused, caption, shownName, echo;
  int offered = 0;
  const bool ok = Show(
      [&](TPasswordDlg* dlg) {
        caption = dlg->windowTitle();
        shownName = dlg->EName->currentText();
        offered = dlg->EName->count();
        focused = dlg->EPassword->hasFocus() ? QStringLiteral("EPassword") : QString();
        echo = QString::number(dlg->EPassword->echoMode());
        amb::test::typeText(dlg->EPassword, QStringLiteral("Пароль-1"));
        Key(dlg, Qt::Key_Return);
      },
      false, alias, password, login);
  EXPECT_TRUE(ok);
  EXPECT_EQ(caption, QStringLiteral("Вход в систему"));
  EXPECT_EQ(shownName, QStringLiteral("b"));
  EXPECT_EQ(offered, 3);
  EXPECT_EQ(focused, QStringLiteral("EPassword"));
  EXPECT_EQ(echo, QString::number(QLineEdit::Password));
  EXPECT_EQ(login, QStringLiteral("b"));
  EXPECT_EQ(password, QStringLiteral("Пароль-1"));
  EXPECT_EQ(alias, QStringLiteral("Бухгалтерия"));
}

// With the recent-users panel: the list holds the focus on the current name; Enter there takes
// the chosen name and moves to the password; Esc leaves and changes nothing.
TEST_F(PasswordDlgTest, RecentUsersPanelAndEsc) {
  ShowLastUsers = true;
  QString alias, password, login = QStringLiteral("b,A,c");
  QString focusedFirst, focusedAfter;
  bool ok = Show(
      [&](TPasswordDlg* dlg) {
        focusedFirst = dlg->lstUserlist->hasFocus() ? dlg->lstUserlist->currentItem()->text() : QString();
        Key(dlg, Qt::Key_Down);
        Key(dlg, Qt::Key_Return);
        focusedAfter = dlg->EPassword->hasFocus() ? dlg->EName->currentText() : QString();
        amb::test::typeText(dlg->EPassword, QStringLiteral("x"));
        Key(dlg, Qt::Key_Return);
      },
      false, alias, password, login);
  EXPECT_TRUE(ok);
  EXPECT_EQ(focusedFirst, QStringLiteral("b"));
  EXPECT_EQ(focusedAfter, QStringLiteral("A"));
  EXPECT_EQ(login, QStringLiteral("A"));

  login = QStringLiteral("b,A,c");
  password = QStringLiteral("keep");
  ok = Show([&](TPasswordDlg* dlg) { Key(dlg, Qt::Key_Escape); }, false, alias, password, login);
  EXPECT_FALSE(ok);
  EXPECT_EQ(login, QStringLiteral("b,A,c"));
  EXPECT_EQ(password, QStringLiteral("keep"));
}

// Without recent names the focus is on the name, which is typed (Cyrillic too).
TEST_F(PasswordDlgTest, EmptyRecentTextFocusesTheName) {
  QString alias, password, login;
  bool nameFocused = false;
  const bool ok = Show(
      [&](TPasswordDlg* dlg) {
        nameFocused = dlg->EName->hasFocus();
        amb::test::typeText(QApplication::focusWidget(), QStringLiteral("иванов"));
        amb::test::typeText(dlg->EPassword, QStringLiteral("1"));
        Key(dlg, Qt::Key_F2);
      },
      false, alias, password, login);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(nameFocused);
  EXPECT_EQ(login, QStringLiteral("иванов"));
  EXPECT_EQ(password, QStringLiteral("1"));
}

// With LockLoginName the last user's name cannot be changed, unless the program was started
// with the switch Ambrel.
TEST_F(PasswordDlgTest, LockLoginName) {
  LockLoginName = true;
  for (const char* sw : {"", "/Ambrel"}) {
    TAmbApplication::SetRawArguments({QStringLiteral("prog"), QString::fromUtf8(sw)});
    armtest::TTestArm arm;
    arm.SetAsCurrent();
    QString alias, password, login = QStringLiteral("a");
    bool enabled = true;
    Show([&](TPasswordDlg* dlg) {
      enabled = dlg->EName->isEnabled();
      Key(dlg, Qt::Key_Escape);
    }, false, alias, password, login);
    EXPECT_EQ(enabled, *sw != 0) << sw;
  }
}

// With the alias line, an alias missing from the alias file keeps the dialog open with the
// message; Alt+A hides the line and the check then ignores the alias.
TEST_F(PasswordDlgTest, AliasMustBeInTheAliasFile) {
  QString alias = QStringLiteral("Нет такого"), password, login = QStringLiteral("a");
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  bool stayedOpen = false, hidden = false;
  QStringList offered;
  const bool ok = Show(
      [&](TPasswordDlg* dlg) {
        for (int i = 0; i < dlg->EAlias->count(); ++i) offered << dlg->EAlias->itemText(i);
        Key(dlg, Qt::Key_Return);
        stayedOpen = dlg->isVisible();
        Key(dlg, Qt::Key_A, Qt::AltModifier);
        hidden = !dlg->EAlias->isVisible() && !dlg->BtnEdit->isVisible();
        Key(dlg, Qt::Key_Return);
      },
      true, alias, password, login);
  EXPECT_TRUE(ok);
  EXPECT_EQ(offered, (QStringList{QStringLiteral("Archive"), QStringLiteral("Бухгалтерия")}));
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Нет алиаса: Нет такого")});
}

// An alias over the network that does not check the server's certificate is named as such while
// it is the chosen one; the embedded database's socket and a checking alias are not.
TEST_F(PasswordDlgTest, AWeakAliasIsToldBeforeThePasswordIsTyped) {
  WriteAliasParams(QStringLiteral("Слабый"), {QStringLiteral("Data Source=db.office.lan,5432"), QStringLiteral("sslmode=require")});
  WriteAliasParams(QStringLiteral("Local"), {QStringLiteral("Data Source=/run/ambrel,5432"), QStringLiteral("sslmode=disable")});
  TPasswordDlg dlg;
  dlg.SetAliasVisible(true);
  dlg.show();
  auto* note = dlg.findChild<QLabel*>(QStringLiteral("LWeakTls"));
  ASSERT_NE(note, nullptr);
  const struct {
    const char* Alias;
    bool Told;
  } rows[] = {{"Слабый", true}, {"Бухгалтерия", false}, {"Local", false}};
  for (const auto& row : rows) {
    dlg.EAlias->setEditText(QString());
    amb::test::typeText(dlg.EAlias->lineEdit(), QString::fromUtf8(row.Alias));
    EXPECT_EQ(note->isVisible(), row.Told) << row.Alias;
  }
  dlg.EAlias->setEditText(QStringLiteral("Слабый"));
  EXPECT_TRUE(note->text().contains(QStringLiteral("sslmode=require"))) << note->text().toStdString();
  dlg.resize(dlg.sizeHint());
  EXPECT_TRUE(amb::test::grabPng(&dlg, amb::test::screensFolder() + QStringLiteral("/login-weak-tls.png")));
  dlg.close();
}

// The picture of the dialog with every line shown, for a person to look at.
TEST_F(PasswordDlgTest, Screenshot) {
  GlbPasswordSelectUsers = true;
  ShowLastUsers = true;
  TPasswordDlg dlg;
  dlg.SetAliasVisible(true);
  for (const QString& n : {QStringLiteral("иванова"), QStringLiteral("петров"), QStringLiteral("admin")}) {
    dlg.EName->addItem(n);
    dlg.lstUserlist->addItem(n);
  }
  dlg.EName->setEditText(QStringLiteral("иванова"));
  dlg.EAlias->setEditText(QStringLiteral("Бухгалтерия"));
  dlg.show();
  amb::test::typeText(dlg.EPassword, QStringLiteral("секрет"));
  dlg.resize(dlg.sizeHint());
  EXPECT_TRUE(amb::test::grabPng(&dlg, amb::test::screensFolder() + QStringLiteral("/login.png")));
  EXPECT_EQ(dlg.EPassword->displayText(), QString(6, QLatin1Char('*')));
  dlg.close();
}

namespace {

// The whole login against a server that checks passwords: a private cluster whose login role
// amb_pw must give its password (scram), reached through the alias "Pwd".
class PasswordLoginTest : public PasswordDlgTest {
protected:
  void SetUp() override {
    PasswordDlgTest::SetUp();
    ASSERT_TRUE(FCluster.Valid());
    TAmbLocalServer server(FCluster.Options);
    server.EnsureDatabase(QStringLiteral("ambrel"), false);
    {
      amb::pg::PgConnection db(server.ConnInfo(QStringLiteral("ambrel")));
      db.Exec(QStringLiteral("CREATE ROLE amb_pw LOGIN PASSWORD 'Верный-1' IN ROLE amb_user;"
                             "INSERT INTO UsrList (UsrCode, UsrName) VALUES (3, 'amb_pw');"));
      const QString hba = FCluster.Options.DataDir + QStringLiteral("/pg_hba.conf");
      QFile f(hba);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      const QByteArray old = f.readAll();
      f.seek(0);
      f.write("local all amb_pw scram-sha-256\n" + old);
      f.close();
      db.Exec(QStringLiteral("SELECT pg_reload_conf()"));
    }
    WriteAliasParams(QStringLiteral("Pwd"), {QStringLiteral("Data Source=%1:%2").arg(FCluster.Options.SocketDir).arg(server.Port()),
                                             QStringLiteral("Initial Catalog=ambrel"), QStringLiteral("User ID=amb_pw")});
    armtest::WriteStore(QStringLiteral("[Aliases]\nMainDB=Pwd\n[boot]\nshuser=amb_pw\n"));
    TAmbApplication::SetRawArguments({QStringLiteral("prog"), QStringLiteral("/Alias")});
  }
  // Starts a workstation whose login dialog gets Name (when given) and Password typed and Enter.
  // Then runs on the dialog that comes next, if one does.
  bool Start(armtest::TTestArm& arm, const QString& password, const QString& name = QString(),
             std::function<void(QWidget*)> Then = nullptr) {
    arm.SetAsCurrent();
    amb::test::onModal([password, name, Then](QWidget* w) {
      auto* dlg = qobject_cast<TPasswordDlg*>(w);
      ASSERT_NE(dlg, nullptr);
      if (Then) amb::test::onModal(Then);
      EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
      if (!name.isEmpty()) {
        dlg->EName->lineEdit()->clear();
        amb::test::typeText(dlg->EName->lineEdit(), name);
      }
      amb::test::typeText(dlg->EPassword, password);
      QTest::keyClick(dlg->EPassword, Qt::Key_Return);
    });
    return arm.RunStart();
  }
  armtest::TPrivateCluster FCluster;
};

}  // namespace

// A wrong password is refused by the server with the connection message and the login dialog
// comes back; cancelled, the start ends; the right one logs in. The password shows in no
// statement and in no settings file.
TEST_F(PasswordLoginTest, WrongPasswordIsRefused) {
  QStringList monitored;
  AmbHooks::MonitorStatementStart = [&](TAmbQuery* q) { monitored << q->SQL().Text(); };
  {
    armtest::TTestArm arm;
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    bool again = false;
    EXPECT_FALSE(Start(arm, QStringLiteral("неверный"), QString(), [&again](QWidget* w) {
      again = qobject_cast<TPasswordDlg*>(w) != nullptr;
      w->close();
    }));
    EXPECT_TRUE(again);
    ASSERT_EQ(prompter.Texts().size(), 1);
    const QString text = prompter.Texts().front();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Нет связи с базой Pwd\r"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("password authentication failed for user \"amb_pw\""))) << text.toStdString();
    EXPECT_EQ(arm.TerminateCode, 1);
    EXPECT_FALSE(CurrentDatabase()->Connected());
  }
  armtest::ResetProcessState();
  TAmbApplication::SetRawArguments({QStringLiteral("prog"), QStringLiteral("/Alias")});
  // The recent names are offered; the name typed goes in front of them at stop.
  armtest::WriteStore(QStringLiteral("[Aliases]\nMainDB=Pwd\nGlbPasswordSelectUsers=1\n[boot]\nshuser=b,AMB_PW,c\n"));
  {
    armtest::TTestArm arm;
    amb::test::ScriptedPrompter prompter;
    EXPECT_TRUE(Start(arm, QStringLiteral("Верный-1"), QStringLiteral("amb_pw"))) << prompter.Texts().join('\n').toStdString();
    EXPECT_TRUE(CurrentDatabase()->Connected());
    EXPECT_EQ(CurrentDatabase()->LoginName(), QStringLiteral("amb_pw"));
    EXPECT_EQ(CurrentDatabase()->UsrCode, 3);
    arm.Stop();
  }
  EXPECT_EQ(armtest::ReadStore(QStringLiteral("boot"), QStringLiteral("shuser")), QStringLiteral("amb_pw,b,c"));
  AmbHooks::MonitorStatementStart = nullptr;
  EXPECT_FALSE(monitored.isEmpty());
  for (const QString& sql : monitored) {
    EXPECT_FALSE(sql.contains(QStringLiteral("Верный"))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("неверный"))) << sql.toStdString();
  }
  QStringEncoder cp1251("windows-1251");
  const QByteArray in1251 = cp1251.encode(QStringLiteral("ерный"));
  for (const QString& file : {armtest::StorePath(), FAliases->path() + QStringLiteral("/Aliases.ini")}) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains(QStringLiteral("ерный").toUtf8()) || bytes.contains(in1251)) << file.toStdString();
  }
  armtest::ResetProcessState();
}

// A stored login (the first recent name) with its stored password logs in without the dialog;
// the password may be kept protected, or in quotes that are dropped.
TEST_F(PasswordLoginTest, StoredPasswordSkipsTheDialog) {
  TAmbApplication::SetRawArguments({QStringLiteral("prog")});
  for (const QString& stored : {ProtectSecret(QStringLiteral("Верный-1")), QStringLiteral("'Верный-1'")}) {
    armtest::WriteStore(QStringLiteral("[Aliases]\nMainDB=Pwd\n[boot]\nshuser=amb_pw,b\nPassword=") + stored +
                        QStringLiteral("\n"));
    StoredPassword = true;
    armtest::TTestArm arm;
    arm.SetAsCurrent();
    amb::test::ScriptedPrompter prompter;
    EXPECT_TRUE(arm.RunStart()) << stored.toStdString() << prompter.Texts().join('\n').toStdString();
    EXPECT_TRUE(CurrentDatabase()->Connected());
    EXPECT_EQ(CurrentDatabase()->LoginName(), QStringLiteral("amb_pw"));
    armtest::ResetProcessState();
  }
}
