#include "AmbIdFTP.h"
#include "AmbError.h"
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <curl/curl.h>
#include <mutex>

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray EncodePath(const QString& Path) {
  QByteArray out;
  if (Path.startsWith(QLatin1Char('/'))) out = "%2F";
  for (const QString& part : Path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (!out.isEmpty() && !out.endsWith('/') && out != "%2F") out += '/';
    out += QUrl::toPercentEncoding(part);
  }
  return out;
}

QString JoinFolder(const QString& Current, const QString& Folder) {
  if (Folder.startsWith(QLatin1Char('/')) || Current.isEmpty()) return Folder;
  QString base = Current;
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base + Folder;
}

const QStringList& MonthNames() {
  static const QStringList months = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                     QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                     QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                     QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
  return months;
}

// The blank-separated words of a line with where each starts.
QList<QPair<int, QString>> Words(const QString& Line) {
  QList<QPair<int, QString>> words;
  int i = 0;
  const int n = int(Line.size());
  while (i < n) {
    while (i < n && Line[i].isSpace()) ++i;
    if (i >= n) break;
    const int start = i;
    while (i < n && !Line[i].isSpace()) ++i;
    words.append({start, Line.mid(start, i - start)});
  }
  return words;
}

}  // namespace

struct TAmbIdFTP::TTransfer {
  QByteArray Buffer;
  QFile* File = nullptr;
  bool Progress = false;
  bool Begun = false;
};

TAmbIdFTP::TAmbIdFTP() { GlobalInit(); }

TAmbIdFTP::~TAmbIdFTP() {
  if (FCurl) curl_easy_cleanup(static_cast<CURL*>(FCurl));
}

void* TAmbIdFTP::Handle() {
  if (!FCurl) FCurl = curl_easy_init();
  if (!FCurl) throw EAmbError(QStringLiteral("Не удалось создать FTP-клиент"));
  return FCurl;
}

QByteArray TAmbIdFTP::DirUrl(const QString& Folder) const {
  const QString host = ProxyHost.isEmpty() ? Host : ProxyHost;
  const int port = ProxyHost.isEmpty() ? Port : ProxyPort;
  QByteArray url = "ftp://";
  url += host.contains(QLatin1Char(':')) ? "[" + host.toUtf8() + "]" : host.toUtf8();
  if (port > 0) url += ":" + QByteArray::number(port);
  url += '/';
  const QByteArray path = EncodePath(Folder);
  if (!path.isEmpty()) url += path + '/';
  return url;
}

QByteArray TAmbIdFTP::Url(const QString& Name) const {
  QByteArray url = DirUrl(FDir);
  url += QUrl::toPercentEncoding(Name);
  return url;
}

size_t TAmbIdFTP::WriteCallback(char* Data, size_t Size, size_t Count, void* User) {
  auto* t = static_cast<TTransfer*>(User);
  const qint64 n = qint64(Size * Count);
  if (t->File) return t->File->write(Data, n) == n ? size_t(n) : 0;
  t->Buffer.append(Data, n);
  return size_t(n);
}

size_t TAmbIdFTP::ReadCallback(char* Data, size_t Size, size_t Count, void* User) {
  auto* t = static_cast<TTransfer*>(User);
  const qint64 n = t->File->read(Data, qint64(Size * Count));
  return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

int TAmbIdFTP::ProgressCallback(void* User, qint64 DlTotal, qint64 DlNow, qint64 UlTotal, qint64 UlNow) {
  Q_UNUSED(DlTotal);
  Q_UNUSED(UlTotal);
  auto* self = static_cast<TAmbIdFTP*>(User);
  if (self->FActive && self->FActive->Progress && self->OnWork) self->OnWork(DlNow > 0 ? DlNow : UlNow);
  return 0;
}

int TAmbIdFTP::DebugCallback(void* Handle, int Type, char* Data, size_t Size, void* User) {
  Q_UNUSED(Handle);
  if (Type != CURLINFO_HEADER_IN) return 0;
  auto* self = static_cast<TAmbIdFTP*>(User);
  const QString text = QString::fromUtf8(Data, qsizetype(Size));
  for (QString line : text.split(QLatin1Char('\n'))) {
    while (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // The last line of a reply is its code and a blank.
    if (line.size() >= 4 && line[0].isDigit() && line[1].isDigit() && line[2].isDigit() && line[3] == QLatin1Char(' ')) {
      self->FLastCode = line.left(3).toInt();
      self->FLastReply = line;
    }
  }
  return 0;
}

void* TAmbIdFTP::Prepare(TTransfer& T, const QByteArray& Url) {
  CURL* c = static_cast<CURL*>(Handle());
  // A reset keeps the open connection; only the options go.
  curl_easy_reset(c);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &TAmbIdFTP::DebugCallback);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
  QByteArray user = Username.toUtf8();
  QByteArray pass = Password.toUtf8();
  if (!ProxyHost.isEmpty()) {
    user += "@";
    if (!ProxyUsername.isEmpty()) user += ProxyUsername.toUtf8() + "@";
    user += Host.toUtf8();
    if (Port > 0 && Port != 21) user += ":" + QByteArray::number(Port);
    if (!ProxyPassword.isEmpty()) pass += "@" + ProxyPassword.toUtf8();
  }
  // libcurl keeps its own copies of string options.
  curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
  // libcurl's connect phase runs up to the end of the login; the server's greeting and its
  // replies to the login come under the read time-out.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(ConnectTimeout) + long(ReadTimeout));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long((ReadTimeout + 999) / 1000));
  curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, long(TransferTimeout));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long((TransferTimeout + 999) / 1000));
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
  if (!Passive) {
    QByteArray port = "-";
    if (DataPortMin > 0) {
      port += ":" + QByteArray::number(DataPortMin);
      if (DataPortMax > DataPortMin) port += "-" + QByteArray::number(DataPortMax);
    }
    curl_easy_setopt(c, CURLOPT_FTPPORT, port.constData());
  }
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &TAmbIdFTP::WriteCallback);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &T);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &TAmbIdFTP::ProgressCallback);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
  FError.fill('\0', CURL_ERROR_SIZE);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, FError.data());
  curl_easy_setopt(c, CURLOPT_URL, Url.constData());
  return c;
}

void TAmbIdFTP::Perform(TTransfer& T) {
  CURL* c = static_cast<CURL*>(Handle());
  FLastCode = 0;
  FLastReply.clear();
  FActive = &T;
  const CURLcode rc = curl_easy_perform(c);
  FActive = nullptr;
  if (rc == CURLE_OK) {
    FConnected = true;
    return;
  }
  if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_OPERATION_TIMEDOUT ||
      rc == CURLE_LOGIN_DENIED || rc == CURLE_SEND_ERROR || rc == CURLE_RECV_ERROR)
    FConnected = false;
  QString text = FLastCode >= 400 ? FLastReply : QString();
  // The clerk reads the connection's failures in Russian; the library's own text follows the
  // rarer ones.
  if (text.isEmpty()) switch (rc) {
      case CURLE_URL_MALFORMAT: text = QStringLiteral("Неправильный адрес сервера"); break;
      case CURLE_COULDNT_RESOLVE_HOST: text = QStringLiteral("Сервер не найден"); break;
      case CURLE_COULDNT_RESOLVE_PROXY: text = QStringLiteral("Прокси-сервер не найден"); break;
      case CURLE_COULDNT_CONNECT: text = QStringLiteral("Нет соединения с сервером"); break;
      case CURLE_OPERATION_TIMEDOUT: text = QStringLiteral("Сервер не ответил вовремя"); break;
      case CURLE_LOGIN_DENIED: text = QStringLiteral("Сервер отклонил имя пользователя или пароль"); break;
      default:
        text = QStringLiteral("Ошибка обмена с сервером: ") +
               QString::fromUtf8(FError.constData()[0] ? FError.constData() : curl_easy_strerror(rc));
    }
  throw EAmbError(text);
}

void TAmbIdFTP::Connect() {
  TTransfer t;
  FDir.clear();
  CURL* c = static_cast<CURL*>(Prepare(t, DirUrl(QString())));
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  Perform(t);
}

void TAmbIdFTP::Disconnect() {
  if (FCurl) curl_easy_cleanup(static_cast<CURL*>(FCurl));
  FCurl = nullptr;
  FConnected = false;
}

void TAmbIdFTP::ChangeDir(const QString& Folder) {
  const QString target = JoinFolder(FDir, Folder);
  TTransfer t;
  CURL* c = static_cast<CURL*>(Prepare(t, DirUrl(target)));
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  Perform(t);
  FDir = target;
}

void TAmbIdFTP::ChangeDirTolerant(const QString& Folder) {
  try {
    ChangeDir(Folder);
  } catch (const EAmbError& e) {
    QString folder = Folder;
    if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    const QString expected = QLatin1Char('"') + folder + QStringLiteral("\" is current directory.");
    QString message = e.Message();
    if (FLastCode > 0 && message.startsWith(QString::number(FLastCode))) message = message.mid(4);
    if (message.trimmed().compare(expected, Qt::CaseInsensitive) != 0) throw;
    FDir = JoinFolder(FDir, Folder);
  }
}

QStringList TAmbIdFTP::List(const QString& Name) {
  TTransfer t;
  CURL* c = static_cast<CURL*>(Prepare(t, DirUrl(FDir)));
  const QByteArray request = Name.isEmpty() ? QByteArray("LIST") : "LIST " + Name.toUtf8();
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.constData());
  Perform(t);
  if (Delay > 0) QThread::msleep(static_cast<unsigned long>(Delay));
  QStringList lines;
  for (QString line : QString::fromUtf8(t.Buffer).split(QLatin1Char('\n'))) {
    while (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!line.trimmed().isEmpty()) lines << line;
  }
  return lines;
}

QList<TFtpListEntry> TAmbIdFTP::DirectoryListing() {
  QList<TFtpListEntry> entries;
  for (const QString& line : List(QString())) {
    TFtpListEntry e;
    if (ParseListLine(line, e)) entries << e;
  }
  return entries;
}

qint64 TAmbIdFTP::Size(const QString& Name) {
  TTransfer t;
  CURL* c = static_cast<CURL*>(Prepare(t, Url(Name)));
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  try {
    Perform(t);
  } catch (const EAmbError&) {
    return -1;
  }
  curl_off_t size = -1;
  if (curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK) return -1;
  return size;
}

void TAmbIdFTP::Get(const QString& Name, const QString& LocalFile, bool CanOverwrite) {
  QFile file(LocalFile);
  if (!file.open(CanOverwrite ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::NewOnly))
    throw EAmbError(QStringLiteral("Не могу создать файл ") + LocalFile);
  TTransfer t;
  t.File = &file;
  t.Progress = true;
  CURL* c = static_cast<CURL*>(Prepare(t, Url(Name)));
  // A short download is the caller's to judge: it knows what size to expect.
  curl_easy_setopt(c, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
  if (OnWorkBegin) OnWorkBegin(ExpectedSize());
  try {
    Perform(t);
  } catch (...) {
    file.close();
    file.remove();
    if (OnWorkEnd) OnWorkEnd();
    throw;
  }
  file.close();
  if (OnWorkEnd) OnWorkEnd();
  if (Delay > 0) QThread::msleep(static_cast<unsigned long>(Delay));
}

QByteArray TAmbIdFTP::GetBytes(const QString& Name) {
  TTransfer t;
  Prepare(t, Url(Name));
  Perform(t);
  if (Delay > 0) QThread::msleep(static_cast<unsigned long>(Delay));
  return t.Buffer;
}

void TAmbIdFTP::Put(const QString& LocalFile, const QString& Name) {
  QFile file(LocalFile);
  if (!file.open(QIODevice::ReadOnly)) throw EAmbError(QStringLiteral("Не могу открыть файл ") + LocalFile);
  TTransfer t;
  t.File = &file;
  t.Progress = true;
  CURL* c = static_cast<CURL*>(Prepare(t, Url(Name)));
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, &TAmbIdFTP::ReadCallback);
  curl_easy_setopt(c, CURLOPT_READDATA, &t);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
  if (OnWorkBegin) OnWorkBegin(file.size());
  try {
    Perform(t);
  } catch (...) {
    if (OnWorkEnd) OnWorkEnd();
    throw;
  }
  if (OnWorkEnd) OnWorkEnd();
  if (Delay > 0) QThread::msleep(static_cast<unsigned long>(Delay));
}

void TAmbIdFTP::Delete(const QString& Name) {
  TTransfer t;
  CURL* c = static_cast<CURL*>(Prepare(t, DirUrl(FDir)));
  // A command after the transfer runs in the folder of the URL; there is no transfer here.
  const QByteArray command = "DELE " + Name.toUtf8();
  curl_slist* commands = curl_slist_append(nullptr, command.constData());
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(c, CURLOPT_POSTQUOTE, commands);
  try {
    Perform(t);
  } catch (...) {
    curl_slist_free_all(commands);
    throw;
  }
  curl_slist_free_all(commands);
}

bool TAmbIdFTP::ParseListLine(const QString& Line, TFtpListEntry& Entry) {
  const QList<QPair<int, QString>> w = Words(Line);
  if (w.size() < 4) return false;
  // MS-DOS: date, time, "<DIR>" or the size, name.
  static const QRegularExpression dosDate(QStringLiteral("^\\d{2}-\\d{2}-\\d{2,4}$"));
  if (dosDate.match(w[0].second).hasMatch()) {
    Entry.IsFile = w[2].second.compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) != 0;
    bool ok = true;
    Entry.Size = Entry.IsFile ? w[2].second.toLongLong(&ok) : 0;
    if (!ok) return false;
    Entry.Name = Line.mid(w[3].first);
    return !Entry.Name.isEmpty();
  }
  // Unix: the type letter, ..., size, month, day, time or year, name.
  const QChar kind = w[0].second[0];
  if (w[0].second.size() < 10 || !QStringLiteral("-dlbcps").contains(kind)) return false;
  for (int i = 2; i + 3 < w.size(); ++i) {
    if (!MonthNames().contains(w[i].second.toLower())) continue;
    bool ok = false;
    const qint64 size = w[i - 1].second.toLongLong(&ok);
    if (!ok) continue;
    Entry.Size = size;
    Entry.IsFile = kind == QLatin1Char('-');
    Entry.Name = Line.mid(w[i + 3].first);
    if (kind == QLatin1Char('l')) {
      const qsizetype arrow = Entry.Name.indexOf(QLatin1String(" -> "));
      if (arrow > 0) Entry.Name = Entry.Name.left(arrow);
    }
    return !Entry.Name.isEmpty();
  }
  return false;
}
