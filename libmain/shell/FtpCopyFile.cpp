/*
 * Sends one file, with an optional MD5 companion, or a list of files to a folder or an FTP server.
 * Send first settles the names and the destination for its mode, then IsLocalFolder picks between
 * plain copying and an FTP session set up from the parsed address and the colon-separated
 * parameters. Both ways compare sizes after each file and delete the source only when they match.
 * Progress and warnings go out through the virtual Report methods, while FTP failures surface as
 * exceptions.
 */
#include "FtpCopyFile.h"
#include "AmbError.h"
#include "AmbIdFTP.h"
#include "CopyExe.h"
#include "TextCodec.h"
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

const QChar q(u'"');

// A number counts as true unless it is zero; empty or unknown text is false.
bool IsTrue(const QString& Text) {
  const QString t = Text.trimmed();
  bool ok = false;
  const int n = t.toInt(&ok);
  if (ok) return n != 0;
  return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
         t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || t.compare(QStringLiteral("да"), Qt::CaseInsensitive) == 0;
}

int PortNumber(const QString& Text) {
  bool ok = false;
  const int n = Text.trimmed().toInt(&ok);
  return ok ? n : 0;
}

QString WithSlash(const QString& Folder) {
  return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

// -1 marks a missing file, which keeps it apart from an empty one of size 0.
qint64 LocalSize(const QString& Path) {
  const QFileInfo info(Path);
  return info.exists() ? info.size() : -1;
}

// Closes the FTP connection on every way out.
class TFtpSession {
public:
  TAmbIdFTP Ftp;
  ~TFtpSession() { Ftp.Disconnect(); }
};

}  // namespace

QString Md5Hex(const QByteArray& Text) {
  return QString::fromLatin1(QCryptographicHash::hash(Text, QCryptographicHash::Md5).toHex());
}

bool TFtpCopyFile::IsLocalFolder(const QString& Destination) {
  const QString d = Destination.trimmed();
  if (d.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) return false;
  return !d.contains(QLatin1Char('/')) || d.startsWith(QLatin1Char('/')) || d.startsWith(QLatin1Char('.')) ||
         d.startsWith(QLatin1Char('~'));
}

TFtpCopyFile::TFtpAddress TFtpCopyFile::ParseFtpAddress(const QString& Destination) {
  TFtpAddress a;
  QString d = Destination.trimmed();
  if (d.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) d = d.mid(6);
  const qsizetype slash = d.indexOf(QLatin1Char('/'));
  QString host = slash < 0 ? d : d.left(slash);
  a.Path = slash < 0 ? QStringLiteral("/") : d.mid(slash);
  if (host.count(QLatin1Char('@')) == 1) {
    const QString credentials = host.section(QLatin1Char('@'), 0, 0);
    host = host.section(QLatin1Char('@'), 1);
    const qsizetype colon = credentials.indexOf(QLatin1Char(':'));
    a.User = colon < 0 ? credentials : credentials.left(colon);
    // Only the first colon separates, so the password may hold more of them.
    a.Password = colon < 0 ? QString() : credentials.mid(colon + 1);
  }
  const qsizetype colon = host.indexOf(QLatin1Char(':'));
  if (colon >= 0) {
    const QString rest = host.mid(colon + 1);
    host = host.left(colon);
    qsizetype digits = 0;
    while (digits < rest.size() && rest[digits].isDigit()) ++digits;
    a.Port = rest.left(digits).toInt();
    if (digits < rest.size()) a.Path = QLatin1Char('/') + rest.mid(digits) + a.Path;
  }
  a.Host = host;
  return a;
}

bool TFtpCopyFile::Send() {
  if (FileName.isEmpty()) return false;
  QStringList names;
  QString destination, connection, proxy;
  if (!MultiFile) {
    const QString file = FileName + FileSuffix;
    names << file;
    if (WriteMd5) {
      const QString md5 = ReplaceFileExt(file, QStringLiteral(".MD5"));
      const QString md5Path = WithSlash(SourceFolder) + md5;
      if (QFileInfo::exists(md5Path)) QFile::remove(md5Path);
      QFile source(WithSlash(SourceFolder) + file);
      if (!source.open(QIODevice::ReadOnly)) throw EAmbError(QStringLiteral("Не могу открыть файл ") + source.fileName());
      // The digest covers the whole file, but the name written before it is FileName without
      // FileSuffix.
      const QString line = FileName + QLatin1Char(' ') + Md5Hex(source.readAll()) + QStringLiteral("\r\n");
      QFile companion(md5Path);
      if (!companion.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
          companion.write(TTextCodec::Win1251().Encode(line)) < 0)
        throw EAmbError(QStringLiteral("Не могу записать файл ") + md5Path);
      // Added after the main file, so over FTP the companion goes out only once the main file has
      // arrived with the right size.
      names << md5;
    }
    // Set before the transfer begins, so a sending that fails later still counts as a run. Multi
    // mode does not set it.
    SetLastRunTime(TDateTime::Now());
    destination = Destination;
    connection = ConnectionParams;
    proxy = ProxyParams;
  } else {
    // Blank entries are skipped: "a.txt; b.txt;;" gives two names.
    for (const QString& n : FileName.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      if (!n.trimmed().isEmpty()) names << n.trimmed();
    destination = MultiDestination;
    connection = MultiConnectionParams;
    proxy = MultiProxyParams;
  }

  if (IsLocalFolder(destination)) {
    const QString folder = WithSlash(destination.trimmed());
    for (const QString& name : names) {
      const QString local = WithSlash(SourceFolder) + name;
      // A missing file ends the whole multi run here; files earlier in the list have already been
      // sent.
      if (MultiFile && !QFileInfo::exists(local)) {
        ReportWarning(QStringLiteral("Не найден файл ") + q + local + q);
        return false;
      }
      const QString target = folder + name;
      // QFile::copy does not overwrite, so an existing target has to go first.
      if (QFileInfo::exists(target)) QFile::remove(target);
      QFile::copy(local, target);
      // The sizes decide, not the result of the copy. The first test keeps two missing files, both
      // -1, from passing as equal.
      if (LocalSize(local) >= 0 && LocalSize(local) == LocalSize(target)) {
        ReportInfo(QStringLiteral("Файл ") + local + QStringLiteral(" передан в ") + folder + name + QLatin1Char(' '));
        if (DeleteAfterSend) {
          ReportInfo(QStringLiteral("Удаление файла - ") + q + local + q + QLatin1Char('.'));
          QFile::remove(local);
        }
      } else {
        ReportWarning(QStringLiteral("Файл ") + local + QStringLiteral(" передан некорректно."));
      }
    }
    return true;
  }

  const TFtpAddress address = ParseFtpAddress(destination);
  // "1:5000:5100" means passive with data ports 5000 to 5100. Asking for a part that is not there
  // gives an empty string, so missing parts become false or 0.
  const QStringList conn = connection.split(QLatin1Char(':'));
  const QStringList prox = proxy.split(QLatin1Char(':'));
  TFtpSession session;
  TAmbIdFTP& ftp = session.Ftp;
  ftp.Delay = Delay;
  ftp.Host = address.Host;
  // Port 0 means the address named none, and the client keeps its own default.
  if (address.Port > 0) ftp.Port = address.Port;
  ftp.Username = address.User;
  ftp.Password = address.Password;
  ftp.Passive = IsTrue(conn.value(0));
  ftp.DataPortMin = PortNumber(conn.value(1));
  ftp.DataPortMax = PortNumber(conn.value(2));
  if (!prox.value(0).trimmed().isEmpty()) {
    ftp.ProxyHost = prox.value(0).trimmed();
    ftp.ProxyPort = PortNumber(prox.value(1));
    ftp.ProxyUsername = prox.value(2);
    // The split also cut a password at its colons; joining the rest restores it, so
    // "gate:2121:me:a:b" yields "a:b".
    ftp.ProxyPassword = prox.mid(3).join(QLatin1Char(':'));
  }
  ReportInfo(QStringLiteral("Подключение к ") + address.Host + address.Path);
  ftp.Connect();
  QString path = address.Path.trimmed();
  path = path.isEmpty() ? QStringLiteral("/") : WithSlash(path);
  // For "/" no change is made and the files go to the folder the login starts in.
  if (path != QLatin1String("/")) ftp.ChangeDirTolerant(path);
  QList<TFtpListEntry> listing;
  try {
    // This listing serves only to find old copies to delete; when it fails it stays empty and the
    // uploads go ahead without deleting.
    listing = ftp.DirectoryListing();
  } catch (const EAmbError&) {
    // A server that drops the connection over an empty folder's listing; the upload tells.
  }

  // Lists the folder anew on each call, because the listing above predates the upload. -1 means
  // the name is not there as a file.
  auto remoteSize = [&ftp](const QString& name) -> qint64 {
    for (const TFtpListEntry& e : ftp.DirectoryListing())
      if (e.IsFile && e.Name == name) return e.Size;
    return -1;
  };
  for (const QString& name : names) {
    const QString local = WithSlash(SourceFolder) + name;
    if (MultiFile && !QFileInfo::exists(local)) {
      ReportWarning(QStringLiteral("Не найден файл ") + q + local + q);
      return false;
    }
    for (const TFtpListEntry& e : listing) {
      if (e.Name != name) continue;
      try {
        ftp.Delete(name);
      } catch (const EAmbError&) {
        // Already gone, or the server closed the connection; the upload decides.
      }
      break;
    }
    ReportInfo(QStringLiteral("Передается файл ") + local);
    ftp.Put(local, name);
    const qint64 sent = remoteSize(name);
    const qint64 size = LocalSize(local);
    // A mismatch throws, so the remaining files are not sent and the local file stays; the
    // session's destructor still disconnects.
    if (sent != size) {
      if (sent < 0)
        throw EAmbError(QStringLiteral("Ошибка: Размер переданного файла ") + local + QStringLiteral(" не считывается."));
      throw EAmbError(QStringLiteral("Ошибка: Размер переданного Файл ") + local + QStringLiteral(" изменился с ") +
                      QString::number(size) + QStringLiteral(" на ") + QString::number(sent));
    }
    ReportInfo(QStringLiteral("Файл ") + local + QStringLiteral(" передан."));
    if (DeleteAfterSend && QFileInfo::exists(local)) {
      ReportInfo(QStringLiteral("Удаление файла - ") + q + local + q + QLatin1Char('.'));
      QFile::remove(local);
    }
  }
  return true;
}
