#include "AmbIniFile.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include "AmbError.h"
#include "TextCodec.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& name = QStringLiteral("test.ini")) const { return FDir.path() + QLatin1Char('/') + name; }

  void Put(const QByteArray& bytes, const QString& name = QStringLiteral("test.ini")) const {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QByteArray Get(const QString& name = QStringLiteral("test.ini")) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  static QByteArray Cp1251(const QString& text) { return TTextCodec::Win1251().Encode(text); }

  QTemporaryDir FDir;
};

// Unrelated lines, comments, blank lines and odd bytes stay as they were; a changed key is
// rewritten in place, a new key goes after the last key of its section, a new section to the end.
TEST_F(IniFileTest, Cp1251RewriteKeepsEveryOtherLine) {
  QByteArray before =
      Cp1251(QStringLiteral("; Заметка\r\n"
                            "\r\n"
                            "[Настройки]\r\n"
                            "Ключ = Значение\r\n"
                            "Другой=2\r\n"
                            "\r\n"
                            "; конец раздела\r\n"
                            "[Прочее]\r\n"
                            "строка без равенства\r\n"
                            "Ё=ёж"));
  before.insert(2, '\x98');  // a byte windows-1251 leaves undefined
  Put(before);

  TAmbIniFile ini(Path());
  EXPECT_EQ(ini.ReadString(QStringLiteral("НАСТРОЙКИ"), QStringLiteral("ключ"), {}), QStringLiteral("Значение"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("прочее"), QStringLiteral("ё"), {}), QStringLiteral("ёж"));

  ini.WriteString(QStringLiteral("настройки"), QStringLiteral("КЛЮЧ"), QStringLiteral("Новое"));
  ini.WriteString(QStringLiteral("Настройки"), QStringLiteral("Третий"), QStringLiteral("три"));
  ini.WriteString(QStringLiteral("Новый раздел"), QStringLiteral("Имя"), QStringLiteral("Юля"));

  QByteArray expected =
      Cp1251(QStringLiteral("; Заметка\r\n"
                            "\r\n"
                            "[Настройки]\r\n"
                            "Ключ=Новое\r\n"
                            "Другой=2\r\n"
                            "Третий=три\r\n"
                            "\r\n"
                            "; конец раздела\r\n"
                            "[Прочее]\r\n"
                            "строка без равенства\r\n"
                            "Ё=ёж\r\n"
                            "[Новый раздел]\r\n"
                            "Имя=Юля\r\n"));
  expected.insert(2, '\x98');
  EXPECT_EQ(Get(), expected);

  TAmbIniFile again(Path());
  QStringList sections;
  again.ReadSections(sections);
  EXPECT_EQ(sections,
            (QStringList{QStringLiteral("Настройки"), QStringLiteral("Прочее"), QStringLiteral("Новый раздел")}));
  QStringList values;
  again.ReadSectionValues(QStringLiteral("настройки"), values);
  EXPECT_EQ(values,
            (QStringList{QStringLiteral("Ключ=Новое"), QStringLiteral("Другой=2"), QStringLiteral("Третий=три")}));
}

TEST_F(IniFileTest, LineEndsOfTheFileAreKept) {
  Put("[A]\nx=1\n\n[B]\ny=2");
  TAmbIniFile ini(Path());
  ini.WriteString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"));
  ini.WriteString(QStringLiteral("B"), QStringLiteral("w"), QStringLiteral("4"));
  EXPECT_EQ(Get(), QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\nw=4\n"));
}

// Duplicate sections and keys: the first one is what reads see; deletes leave nothing that
// would show up in its place.
TEST_F(IniFileTest, FirstMatchWinsAndDeletesLeaveNoShadow) {
  Put("[S]\r\nk=first\r\nK=second\r\n[s]\r\nk=third\r\nonly=here\r\n[T]\r\nk=t\r\n");
  TAmbIniFile ini(Path());

  EXPECT_EQ(ini.ReadString(QStringLiteral(" s "), QStringLiteral(" K "), {}), QStringLiteral("first"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("only"), QStringLiteral("none")),
            QStringLiteral("none"));
  QStringList list;
  ini.ReadSections(list);
  EXPECT_EQ(list, (QStringList{QStringLiteral("S"), QStringLiteral("T")}));
  ini.ReadSection(QStringLiteral("S"), list);
  EXPECT_EQ(list, QStringList{QStringLiteral("k")});

  ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new"));
  EXPECT_EQ(Get(), QByteArray("[S]\r\nk=new\r\nK=second\r\n[s]\r\nk=third\r\nonly=here\r\n[T]\r\nk=t\r\n"));

  ini.DeleteKey(QStringLiteral("s"), QStringLiteral("k"));
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("k")));
  EXPECT_EQ(Get(), QByteArray("[S]\r\n[s]\r\nk=third\r\nonly=here\r\n[T]\r\nk=t\r\n"));

  ini.EraseSection(QStringLiteral("S"));
  EXPECT_EQ(Get(), QByteArray("[T]\r\nk=t\r\n"));
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("S")));
  EXPECT_TRUE(ini.SectionExists(QStringLiteral("t")));
}

TEST_F(IniFileTest, ValuesAsTheProfileReadGivesThem) {
  const QString longValue(3000, QLatin1Char('x'));
  Put(QByteArray("[S]\r\n"
                 "  blanks  =  a b  \r\n"
                 "dq=\" both \"\r\n"
                 "sq='q'\r\n"
                 "mixed=\"a'\r\n"
                 "inner=a \"b\" c\r\n"
                 "lone=\"\r\n"
                 "empty=\r\n"
                 "; note=1\r\n"
                 "long=") +
      longValue.toLatin1() + "\r\n");
  TAmbIniFile ini(Path());
  struct Row {
    const char* key;
    QString expected;
  };
  const Row rows[] = {
      {"blanks", QStringLiteral("a b")},
      {"dq", QStringLiteral(" both ")},
      {"sq", QStringLiteral("q")},
      {"mixed", QStringLiteral("\"a'")},
      {"inner", QStringLiteral("a \"b\" c")},
      {"lone", QStringLiteral("\"")},
      {"empty", QString()},
      {"; note", QStringLiteral("def")},
      {"missing", QStringLiteral("def")},
      {"long", longValue},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QLatin1String(r.key), QStringLiteral("def")), r.expected) << r.key;
}

// Whatever a write puts in, a read (also by a new object, as at the next start) gives back:
// a value the reader would unquote or trim gets one more pair of quotes on disk.
TEST_F(IniFileTest, WrittenValuesReadBackEqual) {
  struct Row {
    QString value;
    QByteArray stored;  // the key's line in the file
  };
  const Row rows[] = {
      {QStringLiteral("\"Ромашка\""), "k=\"\"\xD0\xEE\xEC\xE0\xF8\xEA\xE0\"\""},
      {QStringLiteral("'q'"), "k=\"'q'\""},
      {QStringLiteral("\"\""), "k=\"\"\"\""},
      {QStringLiteral("\"a'"), "k=\"a'"},
      {QStringLiteral("\""), "k=\""},
      {QStringLiteral("a \"b\" c"), "k=a \"b\" c"},
      {QStringLiteral(" lead"), "k=\" lead\""},
      {QStringLiteral("trail "), "k=\"trail \""},
      {QStringLiteral("plain"), "k=plain"},
      {QString(), "k="},
  };
  for (const Row& r : rows) {
    QFile::remove(Path());
    {
      TAmbIniFile ini(Path());
      ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), r.value);
      EXPECT_EQ(Get(), QByteArray("[S]\r\n") + r.stored + "\r\n") << r.value.toStdString();
    }
    TAmbIniFile again(Path());
    EXPECT_EQ(again.ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("dflt")), r.value)
        << r.value.toStdString();
  }
  // Long values come back whole: the old 2047-character limit is gone.
  QString codes;
  for (int i = 0; i < 300; ++i) codes += QString::number(1000000 + i) + QLatin1Char(',');
  TAmbIniFile ini(Path());
  ini.WriteString(QStringLiteral("S"), QStringLiteral("codes"), codes);
  EXPECT_EQ(TAmbIniFile(Path()).ReadString(QStringLiteral("S"), QStringLiteral("codes"), QString()), codes);
}

TEST_F(IniFileTest, TypedReadsAndWrites) {
  Put("[N]\r\ndec=-42\r\nhex=$1F\r\nhex0x=0x10\r\nbad=12a\r\nbig=3000000000\r\nbool2=2\r\n"
      "date=05.03.2024\r\ndatetime=05.03.2024 7:08:09\r\nbaddate=31.02.2024\r\n"
      "float=1,5\r\nfloatdot=1.5\r\nfloatexp=-2,5E2\r\n");
  TAmbIniFile ini(Path());
  const QString n = QStringLiteral("N");
  EXPECT_EQ(ini.ReadInteger(n, QStringLiteral("dec"), 7), -42);
  EXPECT_EQ(ini.ReadInteger(n, QStringLiteral("hex"), 7), 31);
  EXPECT_EQ(ini.ReadInteger(n, QStringLiteral("hex0x"), 7), 16);
  EXPECT_EQ(ini.ReadInteger(n, QStringLiteral("bad"), 7), 7);
  EXPECT_EQ(ini.ReadInteger(n, QStringLiteral("big"), 7), 7);
  EXPECT_TRUE(ini.ReadBool(n, QStringLiteral("bool2"), false));
  EXPECT_FALSE(ini.ReadBool(n, QStringLiteral("bad"), false));
  EXPECT_TRUE(ini.ReadBool(n, QStringLiteral("missing"), true));
  EXPECT_EQ(ini.ReadDate(n, QStringLiteral("date"), TDateTime()), TDateTime::EncodeDate(2024, 3, 5));
  EXPECT_EQ(ini.ReadDate(n, QStringLiteral("datetime"), TDateTime(1)), TDateTime(1));
  EXPECT_EQ(ini.ReadDate(n, QStringLiteral("baddate"), TDateTime(1)), TDateTime(1));
  EXPECT_EQ(ini.ReadDateTime(n, QStringLiteral("datetime"), TDateTime()),
            TDateTime::Combine(TDateTime::EncodeDate(2024, 3, 5), TDateTime::EncodeTime(7, 8, 9, 0)));
  EXPECT_DOUBLE_EQ(ini.ReadFloat(n, QStringLiteral("float"), 0), 1.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat(n, QStringLiteral("floatdot"), 9), 9);
  EXPECT_DOUBLE_EQ(ini.ReadFloat(n, QStringLiteral("floatexp"), 0), -250);
  EXPECT_DOUBLE_EQ(ini.ReadFloatDot(n, QStringLiteral("floatdot"), 9), 1.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloatDot(n, QStringLiteral("bad"), 9), 0);
  EXPECT_DOUBLE_EQ(ini.ReadFloatDot(n, QStringLiteral("missing"), 9), 9);

  const QString w = QStringLiteral("W");
  ini.WriteInteger(w, QStringLiteral("i"), -5);
  ini.WriteBool(w, QStringLiteral("b"), true);
  ini.WriteDate(w, QStringLiteral("d"), TDateTime::EncodeDate(2001, 2, 3));
  ini.WriteDate(w, QStringLiteral("zero"), TDateTime());
  ini.WriteFloat(w, QStringLiteral("f"), 2.25);
  QStringList values;
  ini.ReadSectionValues(w, values);
  EXPECT_EQ(values, (QStringList{QStringLiteral("i=-5"), QStringLiteral("b=1"), QStringLiteral("d=03.02.2001"),
                                 QStringLiteral("zero=30.12.1899"), QStringLiteral("f=2,25")}));
  EXPECT_EQ(ini.ReadDate(w, QStringLiteral("zero"), TDateTime(5)), TDateTime());
}

TEST_F(IniFileTest, WriteUnlessDefault) {
  TAmbIniFile ini(Path());
  const QString s = QStringLiteral("S");
  // Each pair: the first call writes the key, the second (value equal to the default) removes it.
  ini.WriteStringUnlessDefault(s, QStringLiteral("str"), QStringLiteral("abc"), QString());
  ini.WriteIntegerUnlessDefault(s, QStringLiteral("int"), 3, 0);
  ini.WriteBoolUnlessDefault(s, QStringLiteral("bool"), false, true);
  ini.WriteDateUnlessDefault(s, QStringLiteral("date"), TDateTime::EncodeDate(2020, 1, 9), TDateTime());
  ini.WriteFloatUnlessDefault(s, QStringLiteral("float"), 2.5, 0, 2);
  ini.WriteFloatUnlessDefault(s, QStringLiteral("float3"), 1.23456, 0, 3);
  QStringList values;
  ini.ReadSectionValues(s, values);
  EXPECT_EQ(values, (QStringList{QStringLiteral("str=abc"), QStringLiteral("int=3"), QStringLiteral("bool=0"),
                                 QStringLiteral("date=09.01.2020"), QStringLiteral("float=2.5"),
                                 QStringLiteral("float3=1.235")}));

  ini.WriteStringUnlessDefault(s, QStringLiteral("str"), QStringLiteral("abc"), QStringLiteral("ABC"));
  ini.WriteIntegerUnlessDefault(s, QStringLiteral("int"), 0, 0);
  ini.WriteBoolUnlessDefault(s, QStringLiteral("bool"), true, true);
  ini.WriteDateUnlessDefault(s, QStringLiteral("date"), TDateTime(), TDateTime());
  ini.WriteFloatUnlessDefault(s, QStringLiteral("float"), 0, 0, 2);
  ini.WriteStringUnlessDefault(s, QStringLiteral("float3"), QString(), QString());
  EXPECT_FALSE(ini.SectionExists(s));
  EXPECT_EQ(Get(), QByteArray("[S]\r\n"));

  ini.WriteStringUnlessDefault(QStringLiteral("Кириллица"), QStringLiteral("ключ"), QStringLiteral("ёлка"),
                               QStringLiteral("ЁЛКА"));
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("Кириллица"), QStringLiteral("ключ")));

  ini.WriteIntegerUnlessDefault(QStringLiteral("  "), QStringLiteral("K"), 5, 0);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("No Section"), QStringLiteral("K"), 0), 5);
  ini.WriteIntegerUnlessDefault(QStringLiteral("T"), QString(), 1, 0);
  QStringList keys;
  ini.ReadSection(QStringLiteral("T"), keys);
  ASSERT_EQ(keys.size(), 1);
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d{1,2}:\\d\\d:\\d\\d$")).match(keys[0]).hasMatch())
      << keys[0].toStdString();
}

TEST_F(IniFileTest, Utf8FileStaysUtf8) {
  const QByteArray before = QStringLiteral("[Раздел]\nИмя=Пётр\n; комментарий\n").toUtf8();
  Put(before);
  TAmbIniFile ini(Path());
  EXPECT_EQ(ini.ReadString(QStringLiteral("раздел"), QStringLiteral("имя"), {}), QStringLiteral("Пётр"));
  ini.WriteString(QStringLiteral("Раздел"), QStringLiteral("Город"), QStringLiteral("Тверь"));
  EXPECT_EQ(Get(), QStringLiteral("[Раздел]\nИмя=Пётр\nГород=Тверь\n; комментарий\n").toUtf8());

  // With a byte order mark the mark stays too.
  Put(QByteArray("\xEF\xBB\xBF") + before, QStringLiteral("bom.ini"));
  TAmbIniFile bom(Path(QStringLiteral("bom.ini")));
  bom.WriteString(QStringLiteral("раздел"), QStringLiteral("имя"), QStringLiteral("Иван"));
  EXPECT_EQ(Get(QStringLiteral("bom.ini")),
            QByteArray("\xEF\xBB\xBF") + QStringLiteral("[Раздел]\nИмя=Иван\n; комментарий\n").toUtf8());
}

// A UTF-8 file whose last character was cut on the way is still read and written as UTF-8: the
// other values keep their letters after a write.
TEST_F(IniFileTest, Utf8FileCutInItsLastCharacterStaysUtf8) {
  const QByteArray whole = QStringLiteral("[Раздел]\nИмя=Пётр\nГород=Тверь").toUtf8();
  for (const QByteArray& mark : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
    Put(mark + whole.left(whole.size() - 1));
    {
      TAmbIniFile ini(Path());
      EXPECT_EQ(ini.ReadString(QStringLiteral("раздел"), QStringLiteral("имя"), {}), QStringLiteral("Пётр"));
      ini.WriteString(QStringLiteral("Раздел"), QStringLiteral("Улица"), QStringLiteral("Мира"));
    }
    TAmbIniFile again(Path());
    EXPECT_EQ(again.ReadString(QStringLiteral("раздел"), QStringLiteral("имя"), {}), QStringLiteral("Пётр"));
    EXPECT_EQ(again.ReadString(QStringLiteral("раздел"), QStringLiteral("улица"), {}), QStringLiteral("Мира"));
    EXPECT_TRUE(Get().startsWith(mark + QStringLiteral("[Раздел]\nИмя=Пётр\n").toUtf8()));
  }
}

// A UTF-8 file with its mark, cut short anywhere in its last line: a write of one key keeps
// every other line as it was read, and the other sections read back the same.
TEST_F(IniFileTest, CutUtf8FileKeepsTheLinesAWriteDoesNotChange) {
  const QByteArray mark("\xEF\xBB\xBF");
  const QByteArray whole = QStringLiteral("[Первый]\r\nИмя=Пётр\r\n[Второй]\r\nГород=Тверь\r\nУлица=Мира").toUtf8();
  const qsizetype lastLine = whole.lastIndexOf('\n') + 1;
  for (qsizetype cut = lastLine + 1; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    const QByteArray before = mark + whole.left(cut);
    Put(before);
    QString second, last;
    {
      TAmbIniFile ini(Path());
      second = ini.ReadString(QStringLiteral("Второй"), QStringLiteral("Город"), {});
      last = ini.ReadString(QStringLiteral("Второй"), QStringLiteral("Улица"), QStringLiteral("-"));
      ini.WriteString(QStringLiteral("Первый"), QStringLiteral("Дом"), QStringLiteral("5"));
    }
    TAmbIniFile again(Path());
    EXPECT_EQ(again.ReadString(QStringLiteral("Первый"), QStringLiteral("Имя"), {}), QStringLiteral("Пётр"));
    EXPECT_EQ(again.ReadString(QStringLiteral("Первый"), QStringLiteral("Дом"), {}), QStringLiteral("5"));
    EXPECT_EQ(again.ReadString(QStringLiteral("Второй"), QStringLiteral("Город"), {}), second);
    EXPECT_EQ(again.ReadString(QStringLiteral("Второй"), QStringLiteral("Улица"), QStringLiteral("-")), last);
    const QByteArray inserted = QStringLiteral("Дом=5\r\n").toUtf8();
    const qsizetype at = mark.size() + whole.indexOf("[\xD0\x92");
    EXPECT_EQ(Get(), before.left(at) + inserted + before.mid(at));
    // A key after the cut line puts it inside the file: the file stays UTF-8 for every key.
    again.WriteString(QStringLiteral("Второй"), QStringLiteral("Дом"), QStringLiteral("7"));
    TAmbIniFile third(Path());
    EXPECT_EQ(third.ReadString(QStringLiteral("Первый"), QStringLiteral("Имя"), {}), QStringLiteral("Пётр"));
    EXPECT_EQ(third.ReadString(QStringLiteral("Второй"), QStringLiteral("Город"), {}), second);
    EXPECT_EQ(third.ReadString(QStringLiteral("Второй"), QStringLiteral("Улица"), QStringLiteral("-")), last);
    EXPECT_EQ(third.ReadString(QStringLiteral("Второй"), QStringLiteral("Дом"), {}), QStringLiteral("7"));
  }
}

// windows-1251 cannot hold the character: the whole file turns UTF-8 and nothing is lost.
TEST_F(IniFileTest, UnencodableCharacterTurnsTheFileUtf8) {
  Put(Cp1251(QStringLiteral("; Старое\r\n[А]\r\nб=в\r\n")));
  TAmbIniFile ini(Path());
  ini.WriteString(QStringLiteral("А"), QStringLiteral("знак"), QStringLiteral("≥ 5 €"));
  const QByteArray after = Get();
  EXPECT_EQ(after, QStringLiteral("; Старое\r\n[А]\r\nб=в\r\nзнак=≥ 5 €\r\n").toUtf8());
  TAmbIniFile again(Path());
  EXPECT_EQ(again.ReadString(QStringLiteral("а"), QStringLiteral("ЗНАК"), {}), QStringLiteral("≥ 5 €"));
  EXPECT_EQ(again.ReadString(QStringLiteral("а"), QStringLiteral("Б"), {}), QStringLiteral("в"));

  // A pure ASCII file takes Cyrillic as windows-1251.
  Put("[a]\r\nb=c\r\n", QStringLiteral("ascii.ini"));
  TAmbIniFile ascii(Path(QStringLiteral("ascii.ini")));
  ascii.WriteString(QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("Ж"));
  EXPECT_EQ(Get(QStringLiteral("ascii.ini")), QByteArray("[a]\r\nb=c\r\nd=\xC6\r\n"));
}

TEST_F(IniFileTest, SecondObjectSeesEveryWrite) {
  TAmbIniFile a(Path());
  TAmbIniFile b(Path());
  EXPECT_EQ(b.ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("none")), QStringLiteral("none"));
  // Same size, same second: the contents tell the versions apart.
  for (int i = 0; i < 20; ++i) {
    a.WriteInteger(QStringLiteral("S"), QStringLiteral("k"), i % 10);
    ASSERT_EQ(b.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), -1), i % 10) << i;
    b.WriteInteger(QStringLiteral("S"), QStringLiteral("other"), i % 10);
    ASSERT_EQ(a.ReadInteger(QStringLiteral("S"), QStringLiteral("other"), -1), i % 10) << i;
  }
  a.EraseSection(QStringLiteral("S"));
  EXPECT_FALSE(b.SectionExists(QStringLiteral("S")));
  QFile::remove(Path());
  EXPECT_EQ(a.ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("gone")), QStringLiteral("gone"));
}

TEST_F(IniFileTest, NewFileIsPrivateAndFailedWriteChangesNothing) {
  TAmbIniFile ini(Path());
  ini.EraseSection(QStringLiteral("qwaszx"));  // the probe makes the missing file
  ASSERT_TRUE(QFile::exists(Path()));
  EXPECT_EQ(QFile::permissions(Path()),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

  TAmbIniFile nowhere(FDir.path() + QStringLiteral("/missing/dir/x.ini"));
  EXPECT_THROW(nowhere.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")), EAmbError);
  EXPECT_EQ(nowhere.ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("none")),
            QStringLiteral("none"));
  EXPECT_THROW(nowhere.EraseSection(QStringLiteral("qwaszx")), EAmbError);
}

// A file that gets a password is made private whatever mode it had; other writes leave an
// existing file's mode alone.
TEST_F(IniFileTest, AFileWithAPasswordIsPrivate) {
  const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                        QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  const QFileDevice::Permissions owner =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
  struct Row {
    const char* Name;
    const char* Existing;  // the file's text before the write, 0644
    const char* Section;
    const char* Ident;
    bool Private;
  };
  const Row rows[] = {
      {"FTP password", "[boot]\r\nFtpHost=h\r\n", "boot", "FtpPassword", true},
      {"other spelling", "[x]\r\n", "db", "PWD", true},
      {"plain key", "[boot]\r\nFtpHost=h\r\n", "boot", "FtpUsername", false},
      {"a password already there", "[boot]\r\nFtpPassword={AMBSEC1}x\r\n", "boot", "FtpDir", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    const QString name = QString::fromLatin1(r.Name) + QStringLiteral(".ini");
    Put(QByteArray(r.Existing), name);
    ASSERT_TRUE(QFile::setPermissions(Path(name), open));
    TAmbIniFile ini(Path(name));
    ini.WriteString(QString::fromLatin1(r.Section), QString::fromLatin1(r.Ident), QStringLiteral("v"));
    EXPECT_EQ(QFile::permissions(Path(name)), r.Private ? owner : open);
  }
}

// A line break in a value must not open a line of its own (a key or a section).
TEST_F(IniFileTest, LineBreaksInNamesAndValuesStayOnTheLine) {
  TAmbIniFile ini(Path());
  ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a\r\n[Evil]\nPassword=x\ry"));
  EXPECT_EQ(Get(), QByteArray("[S]\r\nk=a [Evil] Password=x y\r\n"));
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("Evil")));
}

TEST_F(IniFileTest, LinesRoundTripAsCommaText) {
  struct Row {
    QString text;
    QByteArray stored;  // the key's line in the file
    QString back;       // what IniReadLines returns
  };
  const Row rows[] = {
      {QStringLiteral("a\r\nb\r\n"), "k=a,b", QStringLiteral("a\nb")},
      {QStringLiteral("one"), "k=one", QStringLiteral("one")},
      {QStringLiteral("x,y\nz"), "k=\"x,y\",z", QStringLiteral("x,y\nz")},
      {QStringLiteral("a b\nc"), "k=\"a b\",c", QStringLiteral("a b\nc")},
      {QStringLiteral("a b"), "k=\"\"a b\"\"", QStringLiteral("a b")},
      {QStringLiteral("a b\nc d"), "k=\"\"a b\",\"c d\"\"", QStringLiteral("a b\nc d")},
      {QStringLiteral("say \"hi\""), "k=\"\"say \"\"hi\"\"\"\"", QStringLiteral("say \"hi\"")},
      {QStringLiteral("'q'"), "k=\"'q'\"", QStringLiteral("'q'")},
      {QStringLiteral("a\n\nb"), "k=a,,b", QStringLiteral("a\n\nb")},
      {QStringLiteral(" lead\ttab"), "k=\"\" lead\ttab\"\"", QStringLiteral(" lead\ttab")},
      {QStringLiteral("Ёж,ель\rдуб"), "k=\"\xA8\xE6,\xE5\xEB\xFC\",\xE4\xF3\xE1", QStringLiteral("Ёж,ель\nдуб")},
      {QString(), "k=", QString()},
  };
  for (const Row& r : rows) {
    QFile::remove(Path());
    TAmbIniFile ini(Path());
    IniWriteLines(ini, QStringLiteral("L"), QStringLiteral("k"), r.text);
    EXPECT_EQ(Get(), QByteArray("[L]\r\n") + r.stored + "\r\n") << r.text.toStdString();
    EXPECT_EQ(IniReadLines(ini, QStringLiteral("L"), QStringLiteral("k"), QStringLiteral("dflt")), r.back)
        << r.text.toStdString();
  }
}

TEST_F(IniFileTest, ReadLinesSplitsCommaText) {
  struct Row {
    QByteArray stored;
    QString lines;
  };
  const Row rows[] = {
      {"a b, \"c,d\" ,e", QStringLiteral("a\nb\nc,d\ne")},
      {"a,", QStringLiteral("a\n")},
      {"\"x\"\"y\",\"unterminated", QStringLiteral("x\"y\nunterminated")},
      {"  ", QString()},
  };
  for (const Row& r : rows) {
    Put("[L]\nk=" + r.stored + "\n");
    TAmbIniFile ini(Path());
    EXPECT_EQ(IniReadLines(ini, QStringLiteral("L"), QStringLiteral("k"), {}), r.lines) << r.stored.constData();
  }
  TAmbIniFile ini(Path());
  EXPECT_EQ(IniReadLines(ini, QStringLiteral("L"), QStringLiteral("none"), QStringLiteral("p,q")),
            QStringLiteral("p\nq"));
  IniWriteLines(ini, QString(), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("No Section"), QStringLiteral("k"), {}), QStringLiteral("v"));
}

}  // namespace
