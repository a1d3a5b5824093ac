// The program update from a real FTP server on loopback.
#include "AmbError.h"
#include "AmbSecret.h"
#include "AmbSqlIniFile.h"
#include "AmbVersion.h"
#include "CopyExe.h"
#include "CustomMainForm.h"
#include "FtpCopyFile.h"
#include "FtpServer.h"
#include "FtpUpdate.h"
#include "ScriptedPrompter.h"
#include "VersionFiles.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Holds a colon and Cyrillic letters: cut at the colon or sent in Latin-1, it would fail the
// logon.
const QString kPassword = QStringLiteral("pw-42:секрет");

// Three copies of the program are in play: Program is the one that runs, Upd is the update copy,
// and the third lies on the server. UpdateFromFtp brings the server's copy to Upd;
// SelfUpdateFromFile later takes Upd over to Program. Their contents differ, so reading the bytes
// tells which copy ended up where. The settings store, the program name and the restart hook
// belong to the process, not to the fixture, and have to be put back after each test.
class FtpUpdateTest : public ::testing::Test {
protected:
  void Start(const QStringList& options = {}) {
    // A second Start in the same test replaces the server: the old one is stopped and its folder
    // goes with it, so nothing published before remains.
    Server = std::make_unique<TFtpServer>(QStringList{QStringLiteral("--user"), QStringLiteral("upd"), kPassword} + options);
    ASSERT_GT(Server->Port, 0);
    Program = Dir.path() + QStringLiteral("/bin/ambprog");
    Upd = Dir.path() + QStringLiteral("/upd/ambprog");
    ASSERT_TRUE(WriteBytes(Program, ProgramBytes(QStringLiteral("1.0.0.1"), "running program")));
    ASSERT_TRUE(WriteBytes(Upd, OldCopy));
    SetProgramFileName(Program);
    // A settings file of the case's own: the process's one keeps no update settings for later cases.
    ASSERT_TRUE(OpenSettingsStore(Dir.path()));
    TAmbIniFile* store = SettingsStore();
    // The path is stored with blanks around it; the tests look at the plain path, so the reader
    // has to trim the value.
    store->WriteString(QStringLiteral("boot"), QStringLiteral("UpdateFromFile"), QStringLiteral(" ") + Upd + QStringLiteral(" "));
    store->WriteString(QStringLiteral("boot"), QStringLiteral("FtpHost"), QStringLiteral("127.0.0.1:%1").arg(Server->Port));
    store->WriteString(QStringLiteral("boot"), QStringLiteral("FtpUsername"), QStringLiteral("upd"));
    store->WriteString(QStringLiteral("boot"), QStringLiteral("FtpDir"), QStringLiteral("pub/upd"));
    // The password does not go through WriteString like the other values, because WriteFtpPassword
    // stores it in protected form.
    WriteFtpPassword(kPassword);
  }
  // An empty md5Text means that no checksum file is published at all. A case that needs an empty
  // checksum file has to write it itself.
  void Publish(const QByteArray& program, const QByteArray& md5Text = {}) {
    ASSERT_TRUE(WriteBytes(Server->Path(QStringLiteral("pub/upd/ambprog")), program));
    if (!md5Text.isEmpty()) {
      ASSERT_TRUE(WriteBytes(Server->Path(QStringLiteral("pub/upd/ambprog.MD5")), md5Text));
    }
  }
  // Runs while Dir still exists, so the store is closed before its folder is removed. The hook
  // must be restored because a test may have set a lambda that refers to its own local list.
  void TearDown() override {
    FreeSettingsStore();
    SetProgramFileName(QString());
    RestartProgramHook = SavedRestart;
  }
  // Nothing of the update copy was touched.
  void ExpectUntouched(const char* name) {
    EXPECT_EQ(ReadBytes(Upd), OldCopy) << name;
    EXPECT_FALSE(QFileInfo::exists(Upd + QStringLiteral(".new"))) << name;
    EXPECT_FALSE(QFileInfo::exists(Upd + QStringLiteral(".old"))) << name;
  }

  QTemporaryDir Dir;
  std::unique_ptr<TFtpServer> Server;
  QString Program, Upd;
  const QByteArray OldCopy = ProgramBytes(QStringLiteral("1.0.0.1"), "update copy");
  // Has a higher version than both local copies, and a body of 300000 bytes.
  const QByteArray Fresh = ProgramBytes(QStringLiteral("2.0.0.0"), QByteArray(300000, 'p'));
  // Taken when the fixture is built, before a test can change the hook.
  decltype(RestartProgramHook) SavedRestart = RestartProgramHook;
};

TEST_F(FtpUpdateTest, AGoodUpdateIsInstalledAndTheProgramRestarts) {
  Start();
  // The same form that TFtpCopyFile gives its companion: name, blank, digest, CR LF.
  Publish(Fresh, "ambprog " + Md5Hex(Fresh).toLatin1() + "\r\n");
  // The password is kept protected in the settings file.
  const QString stored = SettingsStore()->ReadString(QStringLiteral("boot"), QStringLiteral("FtpPassword"), QString());
  EXPECT_TRUE(IsProtectedSecret(stored));
  // Looks for the ASCII beginning of the password, which would read the same in UTF-8 and in
  // Latin-1.
  EXPECT_FALSE(ReadBytes(SettingsStore()->FileName()).contains("pw-42"));
  EXPECT_EQ(ReadFtpUpdateSettings().Password, kPassword);
  ASSERT_TRUE(FtpUpdateConfigured());

  amb::test::ScriptedPrompter prompter;
  ASSERT_TRUE(UpdateFromFtp()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  // A good update asks and reports nothing by itself; the message about success comes from the
  // menu command, as the help menu case shows.
  EXPECT_TRUE(prompter.Asked().isEmpty());
  EXPECT_EQ(ReadBytes(Upd), Fresh);
  // The download is first written as ".new". Once accepted it takes the name of the update copy,
  // and the former copy is kept as ".old".
  EXPECT_EQ(ReadBytes(Dir.path() + QStringLiteral("/upd/ambprog.old")), OldCopy);
  EXPECT_FALSE(QFileInfo::exists(Dir.path() + QStringLiteral("/upd/ambprog.new")));

  // The next start takes the new copy over and starts it.
  QStringList started;
  // Records the program instead of starting it; the file at that path is made-up test data.
  RestartProgramHook = [&started](const QString& program, const QStringList&) { started << program; };
  ASSERT_TRUE(SelfUpdateFromFile(Upd, Program));
  EXPECT_EQ(started, QStringList{Program});
  EXPECT_EQ(ReadBytes(Program), Fresh);
}

TEST_F(FtpUpdateTest, AShortDownloadIsRefused) {
  Start({QStringLiteral("--truncate"), QStringLiteral("ambprog")});
  // Published without a checksum file, so the size comparison alone has to catch the loss.
  Publish(Fresh);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(UpdateFromFtp());
  ASSERT_EQ(prompter.Texts().size(), 1);
  // The server still reports the full size but sends half of the bytes, rounded down just as the
  // division here does.
  EXPECT_EQ(prompter.Texts()[0], QStringLiteral("Размер загруженного файла %1 (%2) не совпадает с размером на FTP (%3)")
                                     .arg(Dir.path() + QStringLiteral("/upd/ambprog.new"))
                                     .arg(Fresh.size() / 2)
                                     .arg(Fresh.size()));
  ExpectUntouched("short");
}

// A checksum file beside the program must give the program's checksum: a wrong, empty, blank,
// garbled or unreadable one refuses the update and leaves the update copy alone.
TEST_F(FtpUpdateTest, AnUpdateWithoutAGoodChecksumIsRefused) {
  QByteArray corrupt = Fresh;
  // XOR with a non-zero value is sure to change the byte, while the length stays the same. The
  // size check therefore passes, and the checksum is what has to refuse the file.
  corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x55);
  const QByteArray good = "ambprog " + Md5Hex(Fresh).toLatin1() + "\r\n";
  const QString wrong = QStringLiteral("Контрольная сумма загруженного файла %1 не совпадает с ambprog.MD5")
                            .arg(Dir.path() + QStringLiteral("/upd/ambprog.new"));
  const QString unread = QStringLiteral("Не удалось прочитать контрольную сумму из ambprog.MD5");
  struct Row {
    const char* Name;
    QByteArray Program;
    QByteArray Md5;
    bool Unreadable;
    QString Message;
  };
  // The last three rows publish an intact program: the checksum file alone is the reason for the
  // refusal. An empty file counts as unreadable, not as absent.
  const Row rows[] = {
      {"wrong checksum", corrupt, good, false, wrong},
      {"empty file", corrupt, "", false, unread},
      {"blank line", Fresh, " \r\n", false, unread},
      {"no digest", Fresh, "ambprog\r\n", false, unread},
      {"unreadable", Fresh, good, true, unread},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    Start(r.Unreadable ? QStringList{QStringLiteral("--unreadable"), QStringLiteral("ambprog.MD5")} : QStringList{});
    Publish(r.Program);
    // Written directly, since Publish would leave out the empty text of the second row.
    ASSERT_TRUE(WriteBytes(Server->Path(QStringLiteral("pub/upd/ambprog.MD5")), r.Md5));
    // A new prompter for each row, so that its texts hold this row's message and no earlier one.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    EXPECT_FALSE(UpdateFromFtp());
    EXPECT_EQ(prompter.Texts(), QStringList{r.Message});
    ExpectUntouched(r.Name);
    // Closes this row's store before the next Start opens one in the same folder.
    FreeSettingsStore();
  }
}

TEST_F(FtpUpdateTest, NoFileOnTheServer) {
  Start();
  // The folder exists but is empty, so the message is about the missing file and not about a
  // folder that cannot be entered.
  ASSERT_TRUE(QDir().mkpath(Server->Path(QStringLiteral("pub/upd"))));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(UpdateFromFtp());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("На FTP нет файла: ambprog")});
  ExpectUntouched("absent");
}

TEST_F(FtpUpdateTest, TheHelpMenuUpdatesAndClosesTheMainWindow) {
  Start();
  // No checksum file is published here, and the update goes through without one.
  Publish(Fresh);
  TCustomMainForm main;
  main.show();
  // The menu is not really opened: emitting the signal by hand runs the code that decides whether
  // the item is shown.
  emit main.nHelp->aboutToShow();
  EXPECT_TRUE(main.NFtpLoadExe->isVisible());
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  main.NFtpLoadExe->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Программа успешно скопировалась.\r\nНужно будет запусть ее по новой")});
  EXPECT_FALSE(main.isVisible());
  EXPECT_EQ(ReadBytes(Upd), Fresh);

  // Without an update copy the item is hidden.
  SettingsStore()->DeleteKey(QStringLiteral("boot"), QStringLiteral("UpdateFromFile"));
  // Visibility is worked out again at each opening, so a changed setting takes effect without a
  // new window.
  emit main.nHelp->aboutToShow();
  EXPECT_FALSE(main.NFtpLoadExe->isVisible());
}

TEST(FtpSettings, ConfiguredNeedsAStoreAnUpdateFileAndAHost) {
  // The store is shared by the process, so one left open by another test is closed first to get
  // the state without a store.
  FreeSettingsStore();
  EXPECT_FALSE(FtpUpdateConfigured());
  ASSERT_TRUE(OpenSettingsStore());
  TAmbIniFile* store = SettingsStore();
  EXPECT_FALSE(FtpUpdateConfigured());
  // Blanks count as no file name, so the host written next is not enough by itself.
  store->WriteString(QStringLiteral("boot"), QStringLiteral("UpdateFromFile"), QStringLiteral("  "));
  store->WriteString(QStringLiteral("boot"), QStringLiteral("FtpHost"), QStringLiteral("ftp.example"));
  EXPECT_FALSE(FtpUpdateConfigured());
  store->WriteString(QStringLiteral("boot"), QStringLiteral("UpdateFromFile"), QStringLiteral("/opt/upd/paydoc"));
  EXPECT_TRUE(FtpUpdateConfigured());
  store->DeleteKey(QStringLiteral("boot"), QStringLiteral("FtpHost"));
  EXPECT_FALSE(FtpUpdateConfigured());
  FreeSettingsStore();
}

// The protected password still makes an existing settings file private (0644 before).
TEST(FtpSettings, ThePasswordMakesTheSettingsFilePrivate) {
  ASSERT_TRUE(OpenSettingsStore());
  TAmbIniFile* store = SettingsStore();
  store->WriteString(QStringLiteral("boot"), QStringLiteral("FtpHost"), QStringLiteral("ftp.example"));
  // Qt reports the rights of the current user beside those of the owner. Without the two User
  // flags the comparison below would fail even for a private file.
  const QFileDevice::Permissions owner =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
  ASSERT_TRUE(QFile::setPermissions(store->FileName(), owner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  WriteFtpPassword(kPassword);
  EXPECT_EQ(QFile::permissions(store->FileName()), owner);
  // This store was opened without a folder of the test's own, so the password is cleared again
  // before it is closed.
  WriteFtpPassword(QString());
  FreeSettingsStore();
}

}  // namespace

// The settings window's connection test: the right user and folder pass, a wrong password
// fails with the server's reason.
TEST_F(FtpUpdateTest, ConnectionTestLogsOnAndEntersTheFolder) {
  Start();
  ASSERT_TRUE(QDir().mkpath(Server->Path(QStringLiteral("pub/upd"))));
  TFtpUpdateSettings s = ReadFtpUpdateSettings();
  // Blanks around the host, as a person may type them into the field, must not spoil the
  // connection.
  s.Host = QStringLiteral(" ") + s.Host + QStringLiteral(" ");
  EXPECT_NO_THROW(FtpTestConnection(s));
  s.Password = QStringLiteral("wrong");
  EXPECT_THROW(FtpTestConnection(s), EAmbError);
  // Read again to get the right password back, so that the folder is the one thing wrong in the
  // last check.
  s = ReadFtpUpdateSettings();
  s.Dir = QStringLiteral("no/such/folder");
  EXPECT_THROW(FtpTestConnection(s), EAmbError);
}

// A host that accepts the connection and never answers is given up after the time-out instead
// of holding the window forever.
TEST(FtpSettings, ConnectionTestGivesUpOnASilentServer) {
  // Listening is enough: the kernel completes the connection, nobody ever writes.
  const int silent = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(silent, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  // The port stays 0, so bind picks a free one; getsockname below reads which one it was.
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(listen(silent, 4), 0);
  ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&at), &size), 0);
  TFtpUpdateSettings s;
  s.Host = QStringLiteral("127.0.0.1:%1").arg(ntohs(at.sin_port));
  s.UserName = QStringLiteral("upd");
  QElapsedTimer timer;
  timer.start();
  EXPECT_THROW(FtpTestConnection(s, 1000), EAmbError);
  // The limit is ten times the time-out asked for: it leaves room for a slow machine and still
  // catches a call that ignores the time-out.
  EXPECT_LT(timer.elapsed(), 10000);
  // Closed after the call has returned. Closed earlier, the port would refuse the connection at
  // once and the time-out would not be tried.
  close(silent);
}
