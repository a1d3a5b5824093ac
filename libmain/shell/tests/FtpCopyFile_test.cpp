// The file sender against a real FTP server on loopback, and into a local folder.
#include "AmbError.h"
#include "AmbIdFTP.h"
#include "FtpCopyFile.h"
#include "FtpServer.h"
#include "VersionFiles.h"
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A sender that keeps its reports as text in the order they were made, so that a test can compare
// the whole course of a run with one list.
class TRecordingSender : public TFtpCopyFile {
public:
  QStringList Reports;
  int RunTimes = 0;
  // Counts the call and still passes it on, so the base class does its own work with the time.
  void SetLastRunTime(TDateTime Time) override {
    ++RunTimes;
    TFtpCopyFile::SetLastRunTime(Time);
  }
  // Both reports are kept here and not passed to the base class; the prefix tells the two kinds
  // apart.
  void ReportWarning(const QString& Text) override { Reports << QStringLiteral("warning: ") + Text; }
  void ReportInfo(const QString& Text) override { Reports << QStringLiteral("info: ") + Text; }
};

// Dir is the sending side and the server has a folder of its own, so a file found under
// Server->Path has really travelled. GoogleTest builds a new fixture for each test, so Sender
// starts with default settings and no reports.
class FtpCopyFileTest : public ::testing::Test {
protected:
  // Extra options follow the standard user. The server script reads its arguments in sequence, so
  // they may add a second user as well as make an upload go wrong.
  void Start(const QStringList& options = {}) {
    Server = std::make_unique<TFtpServer>(QStringList{QStringLiteral("--user"), QStringLiteral("exp"), QStringLiteral("pw")} +
                                          options);
    ASSERT_GT(Server->Port, 0);
    ASSERT_TRUE(QDir().mkpath(Server->Path(QStringLiteral("in"))));
  }
  QString Local(const QString& name) const { return Dir.path() + QLatin1Char('/') + name; }
  // The path brings its own leading slash: port 2121 and "/in" give an address that ends in
  // ":2121/in".
  QString FtpUrl(const QString& path) const {
    return QStringLiteral("ftp://exp:pw@127.0.0.1:%1%2").arg(Server->Port).arg(path);
  }

  QTemporaryDir Dir;
  std::unique_ptr<TFtpServer> Server;
  TRecordingSender Sender;
  // The text takes 17 bytes in UTF-8, so this is 340000 bytes, far more than one network packet
  // carries.
  const QByteArray Data = QByteArray("выгрузка;").repeated(20000);
};

TEST(FtpCopyFileParts, Md5AndAddresses) {
  EXPECT_EQ(Md5Hex(QByteArray()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_EQ(Md5Hex("abc"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_EQ(Md5Hex("message digest"), QStringLiteral("f96b697d7cb7938d525a2f31aaf161d0"));

  struct Row {
    const char* Destination;
    const char* Host;
    int Port;
    const char* User;
    const char* Password;
    const char* Path;
  };
  // Port 0 and empty credentials mean that the address names none. The scheme is optional and
  // matched in either case, and a missing path becomes "/". In the last row the port takes the
  // leading digits, 21, and the "x" left over becomes the start of the path, "/x/in".
  const Row rows[] = {
      {"ftp://bank.example/in/day", "bank.example", 0, "", "", "/in/day"},
      {"bank.example", "bank.example", 0, "", "", "/"},
      {"FTP://u:p@bank.example:2121/in", "bank.example", 2121, "u", "p", "/in"},
      {"u@bank.example/in", "bank.example", 0, "u", "", "/in"},
      {"a@b@bank.example/in", "a@b@bank.example", 0, "", "", "/in"},  // two "@": no credentials
      {"bank.example:21x/in", "bank.example", 21, "", "", "/x/in"},
  };
  for (const Row& r : rows) {
    const auto a = TFtpCopyFile::ParseFtpAddress(QString::fromUtf8(r.Destination));
    EXPECT_EQ(a.Host, QString::fromUtf8(r.Host)) << r.Destination;
    EXPECT_EQ(a.Port, r.Port) << r.Destination;
    EXPECT_EQ(a.User, QString::fromUtf8(r.User)) << r.Destination;
    EXPECT_EQ(a.Password, QString::fromUtf8(r.Password)) << r.Destination;
    EXPECT_EQ(a.Path, QString::fromUtf8(r.Path)) << r.Destination;
  }
  // A missing scheme does not make a destination local: "export" is a folder, while
  // "bank.example/in" is a host with a path.
  EXPECT_TRUE(TFtpCopyFile::IsLocalFolder(QStringLiteral("/srv/export")));
  EXPECT_TRUE(TFtpCopyFile::IsLocalFolder(QStringLiteral("export")));
  EXPECT_FALSE(TFtpCopyFile::IsLocalFolder(QStringLiteral("bank.example/in")));
  EXPECT_FALSE(TFtpCopyFile::IsLocalFolder(QStringLiteral("ftp://bank.example")));
}

TEST_F(FtpCopyFileTest, SendsTheFileAndItsMd5Companion) {
  Start();
  ASSERT_TRUE(WriteBytes(Local(QStringLiteral("day.zip")), Data));
  // A companion left from an earlier run must be written anew; if it were sent as it is, the
  // server would get "stale".
  ASSERT_TRUE(WriteBytes(Local(QStringLiteral("day.MD5")), "stale"));
  // An older copy on the server is replaced.
  ASSERT_TRUE(WriteBytes(Server->Path(QStringLiteral("in/day.zip")), "an older, longer copy of the file"));
  Sender.SourceFolder = Dir.path();
  // With the suffix given apart, the companion's text says "day". Where the whole "day.zip" is the
  // name, as in the local folder case below, the text says "day.zip", while the companion file is
  // called day.MD5 in both.
  Sender.FileName = QStringLiteral("day");
  Sender.FileSuffix = QStringLiteral(".zip");
  Sender.Destination = FtpUrl(QStringLiteral("/in"));
  Sender.ConnectionParams = QStringLiteral("1:0:0");
  Sender.DeleteAfterSend = true;
  ASSERT_TRUE(Sender.Send()) << Sender.Reports.join(QLatin1Char('\n')).toStdString();

  const QByteArray companion = "day " + Md5Hex(Data).toLatin1() + "\r\n";
  EXPECT_EQ(ReadBytes(Server->Path(QStringLiteral("in/day.zip"))), Data);
  EXPECT_EQ(ReadBytes(Server->Path(QStringLiteral("in/day.MD5"))), companion);
  EXPECT_FALSE(QFileInfo::exists(Local(QStringLiteral("day.zip"))));
  EXPECT_FALSE(QFileInfo::exists(Local(QStringLiteral("day.MD5"))));
  // One run counts once, although two files were sent.
  EXPECT_EQ(Sender.RunTimes, 1);
  const QString zip = Local(QStringLiteral("day.zip")), md5 = Local(QStringLiteral("day.MD5"));
  // Each file is announced, confirmed and deleted before the next one starts, so a failure on the
  // companion would find the main file already gone. The connection line shows host and folder but
  // neither user nor password.
  EXPECT_EQ(Sender.Reports, (QStringList{
                                QStringLiteral("info: Подключение к 127.0.0.1/in"),
                                QStringLiteral("info: Передается файл ") + zip,
                                QStringLiteral("info: Файл ") + zip + QStringLiteral(" передан."),
                                QStringLiteral("info: Удаление файла - \"") + zip + QStringLiteral("\"."),
                                QStringLiteral("info: Передается файл ") + md5,
                                QStringLiteral("info: Файл ") + md5 + QStringLiteral(" передан."),
                                QStringLiteral("info: Удаление файла - \"") + md5 + QStringLiteral("\"."),
                            }));
}

// The server drops the first byte of the upload, so it holds 339999 bytes of 340000. The sender
// has to compare sizes after the transfer and raise an error, not just return false.
TEST_F(FtpCopyFileTest, AFileThatArrivesWithAnotherSizeRaisesAndStays) {
  Start({QStringLiteral("--short-store"), QStringLiteral("day.zip")});
  ASSERT_TRUE(WriteBytes(Local(QStringLiteral("day.zip")), Data));
  Sender.SourceFolder = Dir.path();
  Sender.FileName = QStringLiteral("day.zip");
  Sender.WriteMd5 = false;
  Sender.DeleteAfterSend = true;
  Sender.Destination = FtpUrl(QStringLiteral("/in"));
  Sender.ConnectionParams = QStringLiteral("1");
  try {
    Sender.Send();
    FAIL() << "no size error";
  } catch (const EAmbError& e) {
    // The first number is the local size, the second the size found on the server.
    EXPECT_EQ(e.Message(), QStringLiteral("Ошибка: Размер переданного Файл %1 изменился с %2 на %3")
                               .arg(Local(QStringLiteral("day.zip")))
                               .arg(Data.size())
                               .arg(Data.size() - 1));
  }
  // Deletion was asked for, so the file that is still here shows that the source is removed after
  // the size check and not before it.
  EXPECT_EQ(ReadBytes(Local(QStringLiteral("day.zip"))), Data);
}

TEST_F(FtpCopyFileTest, MultiModeInActiveModeStopsAtAMissingFile) {
  Start();
  ASSERT_TRUE(WriteBytes(Local(QStringLiteral("a.txt")), "first"));
  Sender.SourceFolder = Dir.path();
  Sender.MultiFile = true;
  // Names are taken from left to right: a.txt is already on the server when nope.txt is found
  // missing, and it stays there.
  Sender.FileName = QStringLiteral("a.txt;nope.txt;");
  // Multi mode has its own destination and connection settings; the single-file ones stay unset in
  // this case.
  Sender.MultiDestination = FtpUrl(QStringLiteral("/in/"));
  Sender.MultiConnectionParams = QStringLiteral("0:0:0");
  EXPECT_FALSE(Sender.Send());
  EXPECT_EQ(ReadBytes(Server->Path(QStringLiteral("in/a.txt"))), QByteArray("first"));
  EXPECT_EQ(Sender.Reports.last(), QStringLiteral("warning: Не найден файл \"%1\"").arg(Local(QStringLiteral("nope.txt"))));
  // WriteMd5 has its default value here, the same that gives a companion in the single-file case,
  // yet a.txt gets none in multi mode.
  EXPECT_FALSE(QFileInfo::exists(Server->Path(QStringLiteral("in/a.MD5"))));
  // A run that stops half way does not count as done, even though one file was delivered.
  EXPECT_EQ(Sender.RunTimes, 0);
}

// The logon joins the user, the firewall's user and the real host with "@", and likewise the two
// passwords. Names under ".invalid" are reserved and do not resolve, so the file can arrive only
// if the sender connects to the proxy's address instead of the destination's.
TEST_F(FtpCopyFileTest, ThroughAFirewallThatTakesTheHostInTheUserName) {
  // The server plays the firewall: it knows the combined logon.
  Start({QStringLiteral("--user"), QStringLiteral("exp@fw@bank.invalid"), QStringLiteral("pw@fwpw")});
  ASSERT_TRUE(WriteBytes(Local(QStringLiteral("r.txt")), "report"));
  Sender.SourceFolder = Dir.path();
  Sender.FileName = QStringLiteral("r.txt");
  Sender.WriteMd5 = false;
  Sender.Destination = QStringLiteral("exp:pw@bank.invalid/in");
  Sender.ConnectionParams = QStringLiteral("1");
  // The order of the fields is host, port, user, password.
  Sender.ProxyParams = QStringLiteral("127.0.0.1:%1:fw:fwpw").arg(Server->Port);
  ASSERT_TRUE(Sender.Send()) << Sender.Reports.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(ReadBytes(Server->Path(QStringLiteral("in/r.txt"))), QByteArray("report"));
}

TEST_F(FtpCopyFileTest, IntoALocalFolder) {
  const QString target = Local(QStringLiteral("out"));
  ASSERT_TRUE(QDir().mkpath(target));
  ASSERT_TRUE(WriteBytes(Local(QStringLiteral("day.zip")), Data));
  Sender.SourceFolder = Dir.path();
  Sender.FileName = QStringLiteral("day.zip");
  Sender.Destination = target;
  ASSERT_TRUE(Sender.Send());
  EXPECT_EQ(ReadBytes(target + QStringLiteral("/day.zip")), Data);
  EXPECT_EQ(ReadBytes(target + QStringLiteral("/day.MD5")), "day.zip " + Md5Hex(Data).toLatin1() + "\r\n");
  // The blank at the end is part of the message. It is the first report, so no connection was
  // announced for a local folder.
  EXPECT_EQ(Sender.Reports.first(), QStringLiteral("info: Файл %1 передан в %2/day.zip ").arg(Local(QStringLiteral("day.zip")), target));
  // DeleteAfterSend was not set, so the source file stays.
  EXPECT_TRUE(QFileInfo::exists(Local(QStringLiteral("day.zip"))));

  // Multi mode: a missing name ends the run.
  TRecordingSender multi;
  multi.SourceFolder = Dir.path();
  multi.MultiFile = true;
  // The missing name stands first. The single warning shows that the run ended there and did not
  // go on to day.zip, which exists.
  multi.FileName = QStringLiteral("nope.txt;day.zip");
  multi.MultiDestination = target;
  EXPECT_FALSE(multi.Send());
  EXPECT_EQ(multi.Reports, QStringList{QStringLiteral("warning: Не найден файл \"%1\"").arg(Local(QStringLiteral("nope.txt")))});
}

TEST(FtpCopyFileParts, ListingLines) {
  struct Row {
    const char* Line;
    bool Parsed;
    const char* Name;
    qint64 Size;
    bool IsFile;
  };
  // Both Unix and DOS style listings are read. A Unix line may lack the group, so the size has no
  // fixed place among the fields; a name may hold blanks; a link gives the name before the arrow
  // and is no file. A DOS folder has no size and gets 0. Summary and empty lines are refused.
  const Row rows[] = {
      {"-rw-r--r--   1 root     root       300021 Dec 17 20:29 ambprog", true, "ambprog", 300021, true},
      {"-rw-r--r--   1 ftp      ftp            12 Jan  5  2023 отчёт за май.txt", true, "отчёт за май.txt", 12, true},
      {"drwxr-xr-x   2 ftp ftp 4096 Dec 17 20:29 in", true, "in", 4096, false},
      {"-rw-r--r-- 1 owner 77 Mar 01 10:00 nogroup.dat", true, "nogroup.dat", 77, true},
      {"lrwxrwxrwx   1 root root 7 Dec 17 20:29 cur -> ambprog", true, "cur", 7, false},
      {"12-17-24  08:29PM               300021 ambprog", true, "ambprog", 300021, true},
      {"12-17-24  08:29PM       <DIR>          in", true, "in", 0, false},
      {"total 12", false, "", -1, true},
      {"", false, "", -1, true},
  };
  for (const Row& r : rows) {
    TFtpListEntry e;
    ASSERT_EQ(TAmbIdFTP::ParseListLine(QString::fromUtf8(r.Line), e), r.Parsed) << r.Line;
    // For a refused line just the return value counts; the entry is not looked at.
    if (!r.Parsed) continue;
    EXPECT_EQ(e.Name, QString::fromUtf8(r.Name)) << r.Line;
    EXPECT_EQ(e.Size, r.Size) << r.Line;
    EXPECT_EQ(e.IsFile, r.IsFile) << r.Line;
  }
}

// A sender with no file name returns false without a warning, so an unset task is passed over
// quietly.
TEST(FtpCopyFileParts, NothingToSendWithoutAName) {
  TRecordingSender sender;
  EXPECT_FALSE(sender.Send());
  EXPECT_TRUE(sender.Reports.isEmpty());
}

}  // namespace
