#include "FtpUpdate.h"
#include "AmbError.h"
#include "AmbIdFTP.h"
#include "AmbSecret.h"
#include "AmbSqlIniFile.h"
#include "AmbVersion.h"
#include "CopyExe.h"
#include "FtpCopyFile.h"
#include "MessageForm.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace {

const QString kBoot = QStringLiteral("boot");

// The progress window follows a download.
class TDownloadProgress {
public:
  explicit TDownloadProgress(TIdFTP_& Ftp) {
    Ftp.OnWorkBegin = [this, &Ftp](qint64 Max) {
      ShowProgressForm(int(qMin<qint64>(Max > 0 ? Max : Ftp.RemoteSize, std::numeric_limits<int>::max())));
      FShown = true;
    };
    Ftp.OnWork = [](qint64 Count) {
      if (!MessageForm) return;
      MessageForm->SetProgress(int(qMin<qint64>(Count, std::numeric_limits<int>::max())));
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    Ftp.OnWorkEnd = [this] { Close(); };
  }
  ~TDownloadProgress() { Close(); }
  TDownloadProgress(const TDownloadProgress&) = delete;
  TDownloadProgress& operator=(const TDownloadProgress&) = delete;

private:
  void Close() {
    if (FShown) CloseProgressForm();
    FShown = false;
  }
  bool FShown = false;
};

// The digest a ".MD5" file gives: the last word of its first line, 32 hexadecimal digits;
// empty when the file gives none.
QString DigestOfMd5File(const QByteArray& Text) {
  const QString line = QString::fromLatin1(Text).section(QLatin1Char('\n'), 0, 0).trimmed();
  const QString digest = line.section(QLatin1Char(' '), -1).trimmed().toLower();
  static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
  return hex.match(digest).hasMatch() ? digest : QString();
}

bool RemoteRefusal(int Code) { return Code == 450 || Code == 550; }

// "host:port" for a server off the standard port.
void SetFtpHost(TAmbIdFTP& Ftp, const QString& Host) {
  Ftp.Host = Host;
  const qsizetype colon = Host.lastIndexOf(QLatin1Char(':'));
  if (colon > 0 && Host.count(QLatin1Char(':')) == 1) {
    bool ok = false;
    const int port = Host.mid(colon + 1).toInt(&ok);
    if (ok && port > 0) {
      Ftp.Host = Host.left(colon);
      Ftp.Port = port;
    }
  }
}

}  // namespace

TFtpUpdateSettings ReadFtpUpdateSettings() {
  TFtpUpdateSettings s;
  TAmbIniFile* store = SettingsStore();
  if (!store) return s;
  s.UpdateFile = store->ReadString(kBoot, QStringLiteral("UpdateFromFile"), QString()).trimmed();
  s.Host = store->ReadString(kBoot, QStringLiteral("FtpHost"), FtpDefaultHost).trimmed();
  s.UserName = store->ReadString(kBoot, QStringLiteral("FtpUsername"), FtpDefaultUser).trimmed();
  s.Password = UnprotectSecret(store->ReadString(kBoot, QStringLiteral("FtpPassword"), QString()).trimmed());
  s.Dir = store->ReadString(kBoot, QStringLiteral("FtpDir"), FtpDefaultDir).trimmed();
  return s;
}

void WriteFtpPassword(const QString& Password, TAmbIniFile* Store) {
  if (TAmbIniFile* store = Store ? Store : SettingsStore()) {
    if (Password.isEmpty()) store->DeleteKey(kBoot, QStringLiteral("FtpPassword"));
    else store->WriteString(kBoot, QStringLiteral("FtpPassword"), ProtectSecret(Password));
  }
}

bool FtpUpdateConfigured() {
  if (!SettingsStore()) return false;
  const TFtpUpdateSettings s = ReadFtpUpdateSettings();
  return !s.UpdateFile.isEmpty() && !s.Host.isEmpty();
}

bool UpdateFromFtp() {
  const TFtpUpdateSettings s = ReadFtpUpdateSettings();
  const QString upd = s.UpdateFile;
  if (upd.isEmpty()) return false;
  const QString newName = ReplaceFileExt(upd, QStringLiteral(".new"));
  const QString oldName = ReplaceFileExt(upd, QStringLiteral(".old"));
  const QString name = QFileInfo(ProgramFileName()).fileName();
  const QString md5Name = ReplaceFileExt(name, QStringLiteral(".MD5"));

  if (QFileInfo::exists(newName) && !QFile::remove(newName)) {
    ShowMessage(QStringLiteral("Не могу удалить: ") + newName);
    return false;
  }
  TIdFTP_ ftp;
  SetFtpHost(ftp, s.Host);
  ftp.Username = s.UserName;
  ftp.Password = s.Password;
  TDownloadProgress progress(ftp);
  ftp.Connect();
  if (!s.Dir.isEmpty()) ftp.ChangeDirTolerant(s.Dir);

  bool present = false;
  try {
    const QStringList listing = ftp.List(name);
    present = !listing.isEmpty();
    if (present) {
      ftp.RemoteSize = ftp.Size(name);
      TFtpListEntry entry;
      if (ftp.RemoteSize < 0 && TAmbIdFTP::ParseListLine(listing.first(), entry)) ftp.RemoteSize = entry.Size;
    }
  } catch (const EAmbError&) {
    // A server that refuses to list a missing name has no such file; anything else is an error.
    if (!RemoteRefusal(ftp.LastReplyCode())) ShowMessage(QStringLiteral("Ошибка"));
    present = false;
  }
  if (!present) {
    ShowMessage(QStringLiteral("На FTP нет файла: ") + name);
    ftp.Disconnect();
    return false;
  }
  // The size must be known to tell a whole download from a broken one.
  if (ftp.RemoteSize < 0) {
    ftp.Disconnect();
    ShowMessage(QStringLiteral("Не удалось узнать размер файла на FTP: ") + name);
    return false;
  }
  // A checksum file that is there must give a checksum: an empty or unreadable one is no
  // licence to install whatever came.
  QString expectedDigest;
  const bool withDigest = ftp.Size(md5Name) >= 0;
  if (withDigest) {
    try {
      expectedDigest = DigestOfMd5File(ftp.GetBytes(md5Name));
    } catch (const EAmbError&) {
      // refused by the server: no checksum, dealt with below
    }
    if (expectedDigest.isEmpty()) {
      ftp.Disconnect();
      ShowMessage(QStringLiteral("Не удалось прочитать контрольную сумму из %1").arg(md5Name));
      return false;
    }
  }
  ftp.Get(name, newName, false);
  ftp.Disconnect();

  const qint64 got = QFileInfo(newName).size();
  if (got != ftp.RemoteSize) {
    QFile::remove(newName);
    ShowMessage(QStringLiteral("Размер загруженного файла %1 (%2) не совпадает с размером на FTP (%3)")
                    .arg(newName)
                    .arg(got)
                    .arg(ftp.RemoteSize));
    return false;
  }
  if (withDigest) {
    QFile f(newName);
    const QString digest = f.open(QIODevice::ReadOnly) ? Md5Hex(f.readAll()) : QString();
    f.close();
    if (digest != expectedDigest) {
      QFile::remove(newName);
      ShowMessage(QStringLiteral("Контрольная сумма загруженного файла %1 не совпадает с %2").arg(newName, md5Name));
      return false;
    }
  }

  if (QFileInfo::exists(oldName) && !QFile::remove(oldName)) {
    ShowMessage(QStringLiteral("Не могу удалить: ") + oldName);
    return false;
  }
  if (QFileInfo::exists(upd) && !QFile::rename(upd, oldName)) {
    ShowMessage(QStringLiteral("Не могу переименовать: \r\n") + upd + QStringLiteral("\r\n") + QStringLiteral("на") +
                QStringLiteral("\r\n") + oldName);
    return false;
  }
  if (!QFile::rename(newName, upd)) {
    ShowMessage(QStringLiteral("Не могу переименовать: \r\n") + newName + QStringLiteral("\r\n") + QStringLiteral("на") +
                QStringLiteral("\r\n") + upd);
    return false;
  }
  return true;
}

void FtpTestConnection(const TFtpUpdateSettings& Settings, int ReadTimeout) {
  // The update's client, so a dead host fails after the update's time-outs, not never.
  TIdFTP_ ftp;
  if (ReadTimeout >= 0) ftp.ReadTimeout = ReadTimeout;
  SetFtpHost(ftp, Settings.Host.trimmed());
  ftp.Username = Settings.UserName.trimmed();
  ftp.Password = Settings.Password.trimmed();
  ftp.Connect();
  if (!Settings.Dir.trimmed().isEmpty()) ftp.ChangeDir(Settings.Dir.trimmed());
  ftp.Disconnect();
}
