// Office packages made in memory come back part for part; a damaged archive is refused.
#include "AmbError.h"
#include "ZipPackage.h"

#include <gtest/gtest.h>

// Packs named parts in memory and unpacks them again, expecting the same names, bytes and order,
// an empty part included; broken archives must make UnzipPackage throw EAmbError.
TEST(ZipPackage, PartsRoundTripInOrder) {
  QByteArray big(300000, '\0');
  for (qsizetype i = 0; i < big.size(); ++i) big[i] = char(i * 7 % 251);
  const TZipParts parts{{"[Content_Types].xml", "<Types/>"},
                        {"xl/worksheets/sheet1.xml", QString::fromUtf8("<v>Лист1</v>").toUtf8()},
                        {"empty", QByteArray()},
                        {"bin", big}};
  const QByteArray zip = ZipPackage(parts);
  ASSERT_TRUE(zip.startsWith("PK\x03\x04"));
  EXPECT_EQ(UnzipPackage(zip), parts);
}

TEST(ZipPackage, DamagedArchiveRaises) {
  QByteArray zip = ZipPackage({{"a.xml", QByteArray(1000, 'a')}});
  // Half an archive lacks the central directory a zip keeps at its end. Empty input must raise
  // too, and not pass for a package without parts.
  for (const QByteArray& bad : {QByteArray("not a zip"), zip.left(zip.size() / 2), QByteArray()}) {
    EXPECT_THROW(UnzipPackage(bad), EAmbError) << bad.size();
  }
}
