#pragma once
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

// A real FTP server on a free loopback port (Debian's pyftpdlib), serving a temporary folder
// for the users given, for the length of a test. Options make it misbehave on purpose:
// "--truncate NAME" sends only the first half of NAME on download while SIZE gives all of it,
// "--short-store NAME" drops the first byte of an upload of NAME, "--unreadable NAME" refuses
// to send NAME while SIZE and listings still show it.
class TFtpServer {
public:
  explicit TFtpServer(const QStringList& Options) {
    static const char* script = R"PY(
import io, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
root, args = sys.argv[1], sys.argv[2:]
auth = DummyAuthorizer()
truncate, short_store, unreadable = set(), set(), set()
i = 0
while i < len(args):
    if args[i] == '--user':
        auth.add_user(args[i + 1], args[i + 2], root, perm='elradfmwMT'); i += 3
    elif args[i] == '--truncate':
        truncate.add(args[i + 1]); i += 2
    elif args[i] == '--short-store':
        short_store.add(args[i + 1]); i += 2
    elif args[i] == '--unreadable':
        unreadable.add(args[i + 1]); i += 2
    else:
        i += 1
class Short:
    def __init__(self, f):
        self.f, self.name, self.first = f, f.name, True
    def write(self, data):
        if self.first and data:
            data, self.first = data[1:], False
        return self.f.write(data)
    def close(self):
        self.f.close()
    @property
    def closed(self):
        return self.f.closed
class FS(AbstractedFS):
    def open(self, filename, mode):
        base = os.path.basename(filename)
        if 'r' in mode and base in unreadable:
            raise PermissionError(13, 'Permission denied', filename)
        f = super().open(filename, mode)
        if 'r' in mode and base in truncate:
            data = f.read(); f.close()
            b = io.BytesIO(data[:len(data) // 2]); b.name = filename
            return b
        if 'w' in mode and base in short_store:
            return Short(f)
        return f
handler = FTPHandler
handler.authorizer = auth
handler.abstracted_fs = FS
server = FTPServer(('127.0.0.1', 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)PY";
    Root = FRoot.path();
    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    // Debian's interpreter: the package is installed for it, whatever python3 comes first on PATH.
    FProcess.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral("-c"), QString::fromUtf8(script), Root} + Options);
    if (!FProcess.waitForStarted(10000)) {
      ADD_FAILURE() << "python3 did not start";
      return;
    }
    while (!FProcess.canReadLine() && FProcess.waitForReadyRead(10000)) {
    }
    Port = FProcess.readLine().trimmed().toInt();
    if (Port <= 0)
      ADD_FAILURE() << "the FTP server did not start (python3-pyftpdlib missing?): "
                    << FProcess.readAllStandardError().toStdString();
  }
  ~TFtpServer() {
    FProcess.kill();
    FProcess.waitForFinished(5000);
  }
  TFtpServer(const TFtpServer&) = delete;
  TFtpServer& operator=(const TFtpServer&) = delete;

  QString Path(const QString& Name) const { return Root + QLatin1Char('/') + Name; }

  QString Root;
  int Port = 0;

private:
  QTemporaryDir FRoot;
  QProcess FProcess;
};
