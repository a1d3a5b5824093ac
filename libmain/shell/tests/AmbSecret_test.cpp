#include "AmbLocalServer.h"
#include "AmbSecret.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

TEST(AmbSecret, ProtectedValuesComeBackOnlyWithTheUsersKey) {
  const QString secret = QStringLiteral("pw:42 пароль");
  const QString stored = ProtectSecret(secret);
  EXPECT_TRUE(IsProtectedSecret(stored));
  // Neither the text nor its plain base64 form shows (a short piece like "42" may turn up by chance).
  EXPECT_FALSE(stored.contains(QStringLiteral("pw:42")));
  EXPECT_FALSE(stored.contains(QString::fromLatin1(secret.toUtf8().toBase64()).left(12)));
  EXPECT_NE(ProtectSecret(secret), stored);  // a fresh nonce every time
  EXPECT_EQ(UnprotectSecret(stored), secret);
  EXPECT_EQ(ProtectSecret(QString()), QString());

  // The key file is the user's alone.
  const QString key = TAmbLocalServer::SettingsFolder() + QStringLiteral("/secret.key");
  EXPECT_EQ(QFileInfo(key).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

  // A value stored in clear earlier is still read; a damaged one gives nothing.
  EXPECT_EQ(UnprotectSecret(QStringLiteral("plain")), QStringLiteral("plain"));
  QString damaged = stored;
  damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  EXPECT_EQ(UnprotectSecret(damaged), QString());
  EXPECT_EQ(UnprotectSecret(QStringLiteral("{AMBSEC1}")), QString());

  // Another user's key (here: a new key) cannot read it.
  ASSERT_TRUE(QFile::remove(key));
  EXPECT_EQ(UnprotectSecret(stored), QString());
  EXPECT_EQ(UnprotectSecret(ProtectSecret(secret)), secret);
}
