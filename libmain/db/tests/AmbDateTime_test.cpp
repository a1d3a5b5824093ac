#include "AmbDateTime.h"
#include "AmbError.h"
#include "AmbVariant.h"
#include <gtest/gtest.h>

namespace {

TEST(TDateTime, CountsDaysFromTheEpochWithTimeAsFraction) {
  EXPECT_EQ(TDateTime::EncodeDate(1899, 12, 30).Value(), 0.0);
  EXPECT_EQ(TDateTime::EncodeDate(1900, 1, 1).Value(), 2.0);
  EXPECT_EQ(TDateTime::EncodeDate(2024, 3, 15).Value(), 45366.0);
  const TDateTime t = TDateTime::Combine(TDateTime::EncodeDate(2024, 3, 15), TDateTime::EncodeTime(14, 5, 9, 120));
  int y, m, d, h, n, s, z;
  t.DecodeDateTime(y, m, d, h, n, s, z);
  EXPECT_EQ(QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, h, n, s, z), QStringLiteral("2024-03-15 14:05:09.120"));
  EXPECT_EQ(t.ToDateTime(), QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9, 120)));
  EXPECT_EQ(TDateTime::FromDateTime(t.ToDateTime()), t);
}

TEST(TDateTime, NegativeDaysKeepTheTimeAsMagnitude) {
  const TDateTime t(-1.25);
  EXPECT_EQ(t.ToDateTime(), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  EXPECT_EQ(TDateTime::Combine(TDateTime(-1), TDateTime::EncodeTime(6, 0, 0, 0)).Value(), -1.25);
}

TEST(TDateTime, RoundsToTheMillisecondWithCarry) {
  const TDateTime t(45366.0 + 86399.9996 / 86400.0);
  EXPECT_EQ(t.ToDateTime(), QDateTime(QDate(2024, 3, 16), QTime(0, 0)));
  EXPECT_TRUE(TDateTime().ToDate().isNull());
  EXPECT_THROW(TDateTime::EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(TDateTime::EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_EQ(TDateTime::EncodeDate(2024, 3, 18).DayOfWeekMonday(), 1);
}

TEST(Variant, KeepsTypeTagsAndConvertsAsThePlatformDid) {
  EXPECT_EQ(Variant().VarType(), varEmpty);
  EXPECT_EQ(Variant::Null().VarType(), varNull);
  EXPECT_EQ(Variant(5).VarType(), varInteger);
  EXPECT_EQ(Variant(std::int64_t(5)).VarType(), varInt64);
  EXPECT_EQ(Variant(QByteArray("ab")).VarType(), TVarType(varArray | varByte));
  EXPECT_EQ(Variant(2.5).ToString(), QStringLiteral("2,5"));
  EXPECT_EQ(Variant(true).ToInt(), -1);
  EXPECT_EQ(Variant(QStringLiteral(" 12 ")).ToInt(), 12);
  EXPECT_EQ(Variant(QStringLiteral("1,5")).ToDouble(), 1.5);
  EXPECT_EQ(Variant(2.5).ToInt(), 2);  // to even
  EXPECT_THROW(Variant(QStringLiteral("abc")).ToInt(), EConvertError);
  EXPECT_EQ(Variant(TDateTime::EncodeDate(2024, 3, 15)).ToString(), QStringLiteral("15.03.2024"));
  EXPECT_TRUE(Variant(3) == Variant(3.0));
  EXPECT_FALSE(Variant(QStringLiteral("a")) == Variant(QStringLiteral("A")));
  EXPECT_TRUE(Variant::Null() == Variant::Null());
  EXPECT_FALSE(Variant::Null() == Variant());
  EXPECT_FALSE(Variant(QByteArray("ab")) == Variant(QByteArray("ac")));
}

}  // namespace
