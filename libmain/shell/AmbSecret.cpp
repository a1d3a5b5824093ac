#include "AmbSecret.h"
#include "AmbError.h"
#include "AmbLocalServer.h"
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QRandomGenerator>
#include <QtCore/QtEndian>

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 16;
constexpr int kTagSize = 16;
const QLatin1String kPrefix("{AMBSEC1}");

QByteArray RandomBytes(int n) {
  QByteArray b(n, Qt::Uninitialized);
  QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(b.data()),
                                       reinterpret_cast<quint32*>(b.data()) + n / 4);
  return b;
}

QString KeyFileName() { return TAmbLocalServer::SettingsFolder() + QStringLiteral("/secret.key"); }

QByteArray ReadKey(const QString& name) {
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray key = f.read(kKeySize + 1);
  return key.size() == kKeySize ? key : QByteArray();
}

// The user's key; Create makes it when missing. A second program making it at the same moment
// loses the race and reads the winner's key.
QByteArray UserKey(bool create) {
  const QString name = KeyFileName();
  QByteArray key = ReadKey(name);
  if (!key.isEmpty() || !create) return key;
  const QString temp = name + QStringLiteral(".%1").arg(QRandomGenerator::system()->generate());
  {
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
      throw EAmbError(QStringLiteral("Не могу создать файл ключа ") + name);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray fresh = RandomBytes(kKeySize);
    if (f.write(fresh) != kKeySize || !f.flush()) {
      f.remove();
      throw EAmbError(QStringLiteral("Не могу создать файл ключа ") + name);
    }
  }
  if (!QFile::rename(temp, name)) QFile::remove(temp);
  key = ReadKey(name);
  if (key.isEmpty()) throw EAmbError(QStringLiteral("Не могу прочитать файл ключа ") + name);
  return key;
}

// SHA-256 in counter mode over key and nonce.
QByteArray KeyStream(const QByteArray& key, const QByteArray& nonce, qsizetype size) {
  QByteArray stream;
  for (quint32 counter = 0; stream.size() < size; ++counter) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(key);
    h.addData(nonce);
    const quint32 be = qToBigEndian(counter);
    h.addData(QByteArrayView(reinterpret_cast<const char*>(&be), sizeof be));
    stream += h.result();
  }
  stream.truncate(size);
  return stream;
}

QByteArray Tag(const QByteArray& key, const QByteArray& data) {
  return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256).left(kTagSize);
}

bool SameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff = char(diff | (a[i] ^ b[i]));
  return diff == 0;
}

QByteArray Xor(QByteArray data, const QByteArray& stream) {
  for (qsizetype i = 0; i < data.size(); ++i) data[i] = char(data[i] ^ stream[i]);
  return data;
}

}  // namespace

bool IsProtectedSecret(const QString& Stored) { return Stored.startsWith(kPrefix); }

QString ProtectSecret(const QString& Plain) {
  if (Plain.isEmpty()) return QString();
  const QByteArray key = UserKey(true);
  const QByteArray nonce = RandomBytes(kNonceSize);
  const QByteArray plain = Plain.toUtf8();
  const QByteArray cipher = Xor(plain, KeyStream(key, nonce, plain.size()));
  const QByteArray body = nonce + cipher;
  return kPrefix + QString::fromLatin1((body + Tag(key, body)).toBase64());
}

QString UnprotectSecret(const QString& Stored) {
  if (!IsProtectedSecret(Stored)) return Stored;
  const QByteArray raw = QByteArray::fromBase64(Stored.mid(kPrefix.size()).toLatin1());
  if (raw.size() < kNonceSize + kTagSize) return QString();
  const QByteArray key = UserKey(false);
  if (key.isEmpty()) return QString();
  const QByteArray body = raw.left(raw.size() - kTagSize);
  if (!SameBytes(Tag(key, body), raw.right(kTagSize))) return QString();
  const QByteArray nonce = body.left(kNonceSize);
  const QByteArray cipher = body.mid(kNonceSize);
  return QString::fromUtf8(Xor(cipher, KeyStream(key, nonce, cipher.size())));
}
