#pragma once
#include "AmbDateTime.h"
#include <QtCore/QByteArray>
#include <QtCore/QString>

// Lowercase hexadecimal MD5 of a byte string.
QString Md5Hex(const QByteArray& Text);

// Puts files on an FTP server or into a folder and checks that each arrived whole. In single
// mode it sends FileName + FileSuffix and, with WriteMd5, a ".MD5" file beside it ("<FileName>
// <digest>"); in multi mode FileName is a ";" list sent to the Multi... destination.
//
// Destination: an FTP address "[ftp://][user:password@]host[:port][/path]", or a local folder
// (an absolute path, or a name without "/"). ConnectionParams "passive:lowport:highport";
// ProxyParams "host:port:user:password" (a firewall that takes "user@proxyuser@host").
class TFtpCopyFile {
public:
  TFtpCopyFile() = default;
  virtual ~TFtpCopyFile() = default;

  QString SourceFolder;
  QString FileName;
  QString FileSuffix;
  QString Destination;
  QString ConnectionParams;
  QString ProxyParams;
  bool MultiFile = false;
  QString MultiDestination;
  QString MultiConnectionParams;
  QString MultiProxyParams;
  bool WriteMd5 = true;
  bool DeleteAfterSend = false;
  int Delay = 0;
  TDateTime LastRunTime;

  virtual void SetLastRunTime(TDateTime Time) { LastRunTime = Time; }
  virtual void ReportWarning(const QString& Text) { (void)Text; }
  virtual void ReportInfo(const QString& Text) { (void)Text; }

  // True when every file was sent. A file that arrives with another size raises EAmbError.
  bool Send();

  // The parts of an FTP destination.
  struct TFtpAddress {
    QString Host;
    int Port = 0;
    QString User;
    QString Password;
    QString Path;
  };
  static TFtpAddress ParseFtpAddress(const QString& Destination);
  static bool IsLocalFolder(const QString& Destination);
};
