#include "AmbError.h"
#include "Currency.h"
#include "Dbf.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TDbf SampleTable(bool WinFormat) {
  TDbf t;
  t.WinFormat = WinFormat;
  t.AddField(QStringLiteral("Name"), 'C', 20);
  t.AddField(QStringLiteral("Summa"), 'N', 12, 2);
  t.AddField(QStringLiteral("Qty"), 'N', 5);
  t.AddField(QStringLiteral("Dat"), 'D', 8);
  t.AddField(QStringLiteral("Ok"), 'L', 1);
  t.AddField(QStringLiteral("Rate"), 'F', 14, 6);
  t.Rows = {
      {Variant(QStringLiteral("Иванов Пётр №1")), Variant(Currency::Parse(QStringLiteral("1234.5"))),
       Variant(std::int64_t(42)), Variant(TDateTime::EncodeDate(2024, 3, 15)), Variant(true), Variant(0.125)},
      {Variant(QStringLiteral("Ёлка")), Variant(Currency::Parse(QStringLiteral("-0.75"))), Variant::Null(),
       Variant(TDateTime()), Variant(false), Variant::Null()},
      {Variant(QString()), Variant(Currency()), Variant(std::int64_t(0)), Variant(TDateTime::EncodeDate(1999, 12, 31)),
       Variant::Null(), Variant(-3.5)},
  };
  return t;
}

// Values as text, so rows compare whatever number type came back.
QStringList RowTexts(const std::vector<Variant>& Row) {
  QStringList out;
  for (const Variant& v : Row) out << (v.IsNull() ? QStringLiteral("<null>") : v.ToString());
  return out;
}

}  // namespace

// A file written in either page and read back has the columns and rows it was given, and its
// header names the page.
TEST(Dbf, WrittenAndReadBackEqualsTheRows) {
  QTemporaryDir dir;
  for (bool win : {false, true}) {
    const TDbf t = SampleTable(win);
    const QString name = dir.filePath(win ? QStringLiteral("w.dbf") : QStringLiteral("d.dbf"));
    t.SaveToFile(name);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(quint8(bytes[0]), 0x03);
    EXPECT_EQ(quint8(bytes[29]), win ? 0xC9 : 0x26);
    EXPECT_EQ(bytes.back(), '\x1A');
    // "Ёлка" in the page's bytes.
    EXPECT_TRUE(bytes.contains(win ? QByteArray("\xA8\xEB\xEA\xE0") : QByteArray("\xF0\xAB\xAA\xA0"))) << win;

    TDbf back;
    back.WinFormat = !win;  // the header decides
    back.LoadFromFile(name);
    EXPECT_EQ(back.WinFormat, win);
    ASSERT_EQ(back.Fields.size(), t.Fields.size());
    for (int i = 0; i < t.Fields.size(); ++i) {
      EXPECT_EQ(back.Fields[i].Name, t.Fields[i].Name.toUpper());
      EXPECT_EQ(back.Fields[i].Type, t.Fields[i].Type);
      EXPECT_EQ(back.Fields[i].Length, t.Fields[i].Length);
      EXPECT_EQ(back.Fields[i].Decimals, t.Fields[i].Decimals);
    }
    ASSERT_EQ(back.Rows.size(), t.Rows.size());
    for (size_t r = 0; r < t.Rows.size(); ++r) EXPECT_EQ(RowTexts(back.Rows[r]), RowTexts(t.Rows[r])) << win << " row " << r;
  }
}

// A file made by another program in the DOS page reads right.
TEST(Dbf, ReadsAnIbm866Fixture) {
  TDbf t;
  t.WinFormat = true;
  t.LoadFromFile(QStringLiteral(AMB_SOURCE_DIR "/libmain/db/tests/data/ibm866.dbf"));
  EXPECT_FALSE(t.WinFormat);
  ASSERT_EQ(t.Fields.size(), 5);
  EXPECT_EQ(t.FieldIndex(QStringLiteral("summa")), 1);
  EXPECT_EQ(t.Fields[1].Decimals, 2);
  ASSERT_EQ(t.Rows.size(), 3u);
  EXPECT_EQ(t.Rows[0][0].ToString(), QStringLiteral("Иванов Пётр №1"));
  EXPECT_EQ(t.Rows[0][1].ToCurrency(), Currency::Parse(QStringLiteral("1234.5")));
  EXPECT_EQ(t.Rows[0][2].ToInt(), 42);
  EXPECT_EQ(t.Rows[0][3].ToDateTime(), TDateTime::EncodeDate(2024, 3, 15));
  EXPECT_TRUE(t.Rows[0][4].ToBool());
  EXPECT_EQ(t.Rows[1][0].ToString(), QStringLiteral("Ёлка"));
  EXPECT_EQ(t.Rows[1][1].ToCurrency(), Currency::Parse(QStringLiteral("-0.75")));
  EXPECT_TRUE(t.Rows[1][2].IsNull());
  EXPECT_TRUE(t.Rows[1][3].ToDateTime().IsZero());
  EXPECT_FALSE(t.Rows[1][4].ToBool());
  EXPECT_TRUE(t.Rows[2][4].IsNull());
}

// Numbers that do not fit, and files that are no dBase files, are refused.
TEST(Dbf, Refusals) {
  QTemporaryDir dir;
  TDbf t;
  t.AddField(QStringLiteral("N"), 'N', 4, 1);
  t.Rows = {{Variant(std::int64_t(123))}};
  EXPECT_THROW(t.SaveToFile(dir.filePath(QStringLiteral("n.dbf"))), EAmbError);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("n.dbf"))));
  t.Rows = {{Variant(Currency::Parse(QStringLiteral("12.34")))}};
  t.SaveToFile(dir.filePath(QStringLiteral("n.dbf")));
  TDbf back;
  back.LoadFromFile(dir.filePath(QStringLiteral("n.dbf")));
  EXPECT_EQ(back.Rows[0][0].ToCurrency(), Currency::Parse(QStringLiteral("12.3")));

  QFile junk(dir.filePath(QStringLiteral("junk.dbf")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a table at all, just text that is long enough");
  junk.close();
  EXPECT_THROW(back.LoadFromFile(junk.fileName()), EAmbError);
  EXPECT_THROW(back.LoadFromFile(dir.filePath(QStringLiteral("missing.dbf"))), EAmbError);
}

// A header length one byte off the descriptors' end, as some writers leave it (192 for 193 with
// five columns, 224 for 225 with six, 194 for 193): every record is read at the descriptors' end,
// or, when the sizes leave no single reading, the file is refused whole; never read shifted.
TEST(Dbf, HeaderLengthOffByOneIsReadByTheDescriptors) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("h.dbf"));
  struct Case {
    int Columns;
    int Rows;
    int Delta;
  } cases[] = {{5, 31, -1}, {6, 3, -1}, {5, 31, +1}, {6, 3, +1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Columns) + " columns, header " + std::to_string(c.Delta));
    TDbf t;
    for (int k = 0; k < c.Columns; ++k) t.AddField(QStringLiteral("F%1").arg(k), k == 0 ? 'C' : 'N', k == 0 ? 7 : 4);
    for (int r = 0; r < c.Rows; ++r) {
      std::vector<Variant> row{Variant(QStringLiteral("K%1").arg(r, 3, 10, QLatin1Char('0')))};
      for (int k = 1; k < c.Columns; ++k) row.push_back(Variant(std::int64_t(r * 10 + k)));
      t.Rows.push_back(row);
    }
    t.SaveToFile(name);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    const int header = quint8(b[8]) | (quint8(b[9]) << 8);
    ASSERT_EQ(header, 32 * c.Columns + 33);
    b[8] = char(header + c.Delta);
    b[9] = char((header + c.Delta) >> 8);
    f.seek(0);
    f.write(b);
    f.close();
    TDbf back;
    back.LoadFromFile(name);
    ASSERT_EQ(back.Rows.size(), size_t(c.Rows));
    for (int r = 0; r < c.Rows; ++r) {
      EXPECT_EQ(back.Rows[size_t(r)][0].ToString(), QStringLiteral("K%1").arg(r, 3, 10, QLatin1Char('0'))) << r;
      EXPECT_EQ(back.Rows[size_t(r)][size_t(c.Columns - 1)].ToString(), QString::number(r * 10 + c.Columns - 1)) << r;
    }
  }
}

// A file that disagrees with itself is refused whole: fewer records than the header promises,
// a NUL inside a text or a number. Trailing NUL padding of a text is no damage.
TEST(Dbf, DamagedFilesAreRefusedWhole) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("t.dbf"));
  TDbf t;
  t.AddField(QStringLiteral("Code"), 'C', 6);
  t.AddField(QStringLiteral("Qty"), 'N', 5);
  t.Rows = {{Variant(QStringLiteral("AAA")), Variant(std::int64_t(1))},
            {Variant(QStringLiteral("BBB")), Variant(std::int64_t(2))}};
  t.SaveToFile(name);
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray good = f.readAll();
  f.close();
  const int header = quint8(good[8]) | (quint8(good[9]) << 8);
  const int record = quint8(good[10]) | (quint8(good[11]) << 8);
  auto patched = [&](int at, const QByteArray& bytes) {
    QByteArray b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  struct Case {
    const char* What;
    QByteArray Bytes;
    bool Refused;
  } cases[] = {
      {"cut inside the second record", good.left(header + record + 3), true},
      {"header promises three", patched(4, QByteArray("\x03\x00\x00\x00", 4)), true},
      {"NUL inside a code", patched(header + record + 2, QByteArray("\0", 1)), true},
      {"NUL inside a number", patched(header + 1 + 6 + 3, QByteArray("\0", 1)), true},
      {"NUL padding after a code", patched(header + 1 + 3, QByteArray("\0\0\0", 3)), false},
      // A header length that ends inside the descriptors: read by the descriptors when they
      // agree with the record length, refused when they do not.
      {"header length short by one field", patched(8, QByteArray(1, char(header - 32)) + QByteArray(1, char((header - 32) >> 8))), false},
      {"header length short, record length off",
       patched(8, QByteArray(1, char(header - 32)) + QByteArray(1, char((header - 32) >> 8)) + QByteArray(1, char(record + 1)) +
                      QByteArray(1, char((record + 1) >> 8))),
       true},
      {"no terminator of the descriptors", good.left(32 + 32 + 10), true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.Bytes);
    f.close();
    TDbf back;
    if (c.Refused) {
      try {
        back.LoadFromFile(name);
        ADD_FAILURE() << c.What << ": read";
      } catch (const EAmbError& e) {
        EXPECT_TRUE(e.Message().contains(name)) << c.What << ": " << e.Message().toStdString();
      }
    } else {
      back.LoadFromFile(name);
      ASSERT_EQ(back.Rows.size(), 2u) << c.What;
      EXPECT_EQ(back.Rows[0][0].ToString(), QStringLiteral("AAA")) << c.What;
    }
  }
}
