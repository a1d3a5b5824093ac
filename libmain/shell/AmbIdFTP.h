#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

// One entry of a detailed folder listing.
struct TFtpListEntry {
  QString Name;
  qint64 Size = -1;
  bool IsFile = true;
};

// The suite's FTP client (libcurl): binary transfers, a 1 s connection time-out and 30 s for
// replies and for a stalled transfer. One control connection is kept from Connect to
// Disconnect. Failures raise EAmbError with the server's reply (or libcurl's text).
class TAmbIdFTP {
public:
  TAmbIdFTP();
  virtual ~TAmbIdFTP();
  TAmbIdFTP(const TAmbIdFTP&) = delete;
  TAmbIdFTP& operator=(const TAmbIdFTP&) = delete;

  QString Host;
  int Port = 21;
  QString Username;
  QString Password;
  bool Passive = true;
  // Local ports for the data connections of active mode (0: any).
  int DataPortMin = 0;
  int DataPortMax = 0;
  // A firewall that logs on as "USER user@proxyuser@host", "PASS password@proxypassword".
  QString ProxyHost;
  int ProxyPort = 0;
  QString ProxyUsername;
  QString ProxyPassword;

  int ReadTimeout = 30000;
  int ConnectTimeout = 1000;
  int TransferTimeout = 30000;
  // Milliseconds to sleep after each finished transfer; 0 none.
  int Delay = 0;

  // Transfer progress: the size when known (0 otherwise), the bytes so far, the end.
  std::function<void(qint64 Max)> OnWorkBegin;
  std::function<void(qint64 Count)> OnWork;
  std::function<void()> OnWorkEnd;

  void Connect();
  void Disconnect();
  bool Connected() const { return FConnected; }

  // The folder the following names are relative to (a leading "/" makes it absolute).
  const QString& CurrentDir() const { return FDir; }
  void ChangeDir(const QString& Folder);
  // As ChangeDir, except that a refusal saying that the folder already is the current one
  // ("\"/folder\" is current directory.") is no failure.
  void ChangeDirTolerant(const QString& Folder);

  // The lines of a LIST of Name (empty: the current folder).
  QStringList List(const QString& Name);
  // Parsed entries of a detailed listing of the current folder.
  QList<TFtpListEntry> DirectoryListing();
  // The server's size of a file; -1 when it does not tell.
  qint64 Size(const QString& Name);
  // Downloads Name into LocalFile. Without CanOverwrite an existing local file raises.
  void Get(const QString& Name, const QString& LocalFile, bool CanOverwrite);
  // A small file's bytes.
  QByteArray GetBytes(const QString& Name);
  void Put(const QString& LocalFile, const QString& Name);
  void Delete(const QString& Name);

  int LastReplyCode() const { return FLastCode; }
  const QString& LastReplyText() const { return FLastReply; }

  // Unix ("-rw-r--r-- 1 u g 6 Dec 17 20:29 name") and MS-DOS ("12-17-24 08:29PM 6 name") lines.
  static bool ParseListLine(const QString& Line, TFtpListEntry& Entry);

protected:
  // Size of the download about to start (for progress when the server reports none).
  virtual qint64 ExpectedSize() const { return 0; }

private:
  struct TTransfer;
  void* Handle();
  // The handle on Url with the options every command shares; the caller adds its own, then
  // Perform.
  void* Prepare(TTransfer& T, const QByteArray& Url);
  void Perform(TTransfer& T);
  QByteArray Url(const QString& Name) const;
  QByteArray DirUrl(const QString& Folder) const;
  static size_t WriteCallback(char* Data, size_t Size, size_t Count, void* User);
  static size_t ReadCallback(char* Data, size_t Size, size_t Count, void* User);
  static int ProgressCallback(void* User, qint64 DlTotal, qint64 DlNow, qint64 UlTotal, qint64 UlNow);
  static int DebugCallback(void* Handle, int Type, char* Data, size_t Size, void* User);

  void* FCurl = nullptr;
  bool FConnected = false;
  QString FDir;
  int FLastCode = 0;
  QString FLastReply;
  TTransfer* FActive = nullptr;
  QByteArray FError;
};

// The client of the program update: it also knows the size of the file it fetches.
class TIdFTP_ : public TAmbIdFTP {
public:
  qint64 RemoteSize = -1;

protected:
  qint64 ExpectedSize() const override { return RemoteSize > 0 ? RemoteSize : 0; }
};
