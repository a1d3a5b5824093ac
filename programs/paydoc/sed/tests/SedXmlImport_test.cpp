// The XML import of treasury notices and payment registers on the real test cluster, from
// fixture files written byte by byte (registers in UTF-8, notices in ISO-8859-5).
#include "AmbDatabase.h"
#include "PgConnection.h"
#include "SedXmlImport.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const kGuidA = "0000000a-0000-4000-8000-00000000000a";
const char* const kGuidB = "0000000b-0000-4000-8000-00000000000b";

// ISO-8859-5 bytes of a text of Russian letters, digits and Latin characters.
QByteArray Iso5(const QString& s) {
  QByteArray b;
  for (const QChar ch : s) {
    const char16_t c = ch.unicode();
    if (c >= 0x410 && c <= 0x44F) b.append(static_cast<char>(0xB0 + (c - 0x410)));
    else if (c == 0x401) b.append(static_cast<char>(0xA1));
    else if (c == 0x451) b.append(static_cast<char>(0xF1));
    else b.append(static_cast<char>(c));
  }
  return b;
}

// A register of payments: one RegPP per sum in kopecks.
QByteArray Register(const QByteArray& number, const QList<QByteArray>& kopecks, const QByteArray& guid = kGuidA,
                    const QByteArray& encoding = "UTF-8", const QByteArray& payDate = "2024-03-14") {
  QByteArray x = "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<ProcessRegPayOrder>"
                 "<ApplicationArea><UserArea><Group/></UserArea></ApplicationArea>"
                 "<DataArea><Header><CreateDateTime>2024-03-15T10:00:00</CreateDateTime><Report>"
                 "<NOM_PP>" + number + "</NOM_PP><Date_PP>2024-03-15</Date_PP><GUID_FK>" + guid + "</GUID_FK>"
                 "<KBK>00011302990000000130</KBK><OKATO>45000</OKATO>";
  int i = 0;
  for (const QByteArray& k : kopecks)
    x += "<RegPP><SUM_REESTR_PP>" + k + "</SUM_REESTR_PP><DATE_PAY_DOC>" + payDate + "</DATE_PAY_DOC>"
         "<FIO_PLAT>" + U("Иванов И.").toUtf8() + QByteArray::number(++i) + "</FIO_PLAT><ADRESS_PLAT>" +
         U("ул. Мира, 1").toUtf8() + "</ADRESS_PLAT><PURPOSE>" + U("Охрана").toUtf8() + "</PURPOSE></RegPP>";
  return x + "</Report></Header></DataArea></ProcessRegPayOrder>";
}

// A notice of one payment: the lines as (document name, budget code).
QByteArray Notice(const QList<std::pair<QString, QByteArray>>& lines, const QByteArray& date = "2024-03-16") {
  QByteArray x = "<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?>\n<ProcessAdminDoc01><DataArea><AdminDoc01><Header>"
                 "<DocDate>" + date + "</DocDate><PaCode>03123</PaCode><RequestNum>R-5</RequestNum>"
                 "<DocNumber>77</DocNumber><docGUID>" + QByteArray(kGuidB) + "</docGUID><PayerName>" +
                 Iso5(U("ООО Ёлка")) + "</PayerName><PayerInn>7700000001</PayerInn>";
  for (const auto& l : lines)
    x += "<Line><Amount>120.50</Amount><DocName>" + Iso5(l.first) + "</DocName><Bcc>" + l.second +
         "</Bcc><ReceiverName>" + Iso5(U("Школа")) + "</ReceiverName></Line>";
  return x + "</Header></AdminDoc01></DataArea></ProcessAdminDoc01>";
}

class SedXmlImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE AmbSedHdr, AmbSedLst, flCbTpHdr, flCbTpLst"));
    Db = amb::test::OpenCurrentOnTest();
    In.Folder = Dir.path();
    In.RegCode = 3;
  }
  void TearDown() override { FreeCurrentDatabase(); }

  void Write(const QString& name, const QByteArray& text) {
    QFile f(QDir(Dir.path()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  TSedXmlResult Run() {
    Messages.clear();
    return ImportSedXmlFolder(In, [this](const QString& t) { Messages << t; });
  }
  QString Scalar(const QString& sql) { return Admin->Scalar(sql); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QTemporaryDir Dir;
  TSedXmlInput In;
  QStringList Messages;
};

// A register of 100.00, 50.00 and 25.50 becomes one register 7 of its day with three lines and
// the report; the same folder again makes nothing and says nothing.
TEST_F(SedXmlImportTest, RegisterStoredOnceWithReport) {
  Write(QStringLiteral("r1.xml"), Register("7", {"10000", "5000", "2550"}));
  const TSedXmlResult r = Run();
  EXPECT_EQ(r.Imported, 1);
  EXPECT_EQ(Messages, QStringList{U("Сформированы реестры СБ :7 за 15.03.24")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) || ' ' || min(DayNn) || ' ' || min(DateReg::date) FROM flCbTpHdr")),
            QStringLiteral("1 7 2024-03-15"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) || ' ' || SUM(SumPure) || ' ' || SUM(SumPay) FROM flCbTpLst L"
                                  " JOIN flCbTpHdr H ON H.Id = L.HdrCode")),
            QStringLiteral("3 175.5000 175.5000"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NamePay || '|' || AddressPay || '|' || MYPay::date || '|' || DatePay::date"
                                  " || '|' || CbId || '|' || NumPay FROM flCbTpLst WHERE SumPure = 50")),
            U("Иванов И.2|ул. Мира, 1 Иванов И.2|2024-03-14|2024-03-15|0|0"));

  Run();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM flCbTpHdr")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM flCbTpLst")), QStringLiteral("3"));
}

// An unnumbered register already stored with the same count and total is a repeat too; one of a
// different total is not.
TEST_F(SedXmlImportTest, UnnumberedRepeatByCountAndTotal) {
  Admin->Exec(QStringLiteral("INSERT INTO flCbTpHdr (Id, DateReg, DayNn) OVERRIDING SYSTEM VALUE VALUES (500, '2024-03-15', NULL);"
                             "INSERT INTO flCbTpLst (HdrCode, SumPure) VALUES (500, 100), (500, 50)"));
  Write(QStringLiteral("a.xml"), Register("", {"10000", "5000"}));
  Write(QStringLiteral("b.xml"), Register("9", {"10000", "5000"}));
  Write(QStringLiteral("c.xml"), Register("", {"10000", "5001"}, kGuidA, "UTF-8", "2024-03-13"));
  Run();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(COALESCE(DayNn::text,'-'), ',' ORDER BY Id) FROM flCbTpHdr")),
            QStringLiteral("-,-"));
  EXPECT_EQ(Messages, QStringList{U("Сформированы реестры СБ : за 15.03.24")});
}

// Lines that repeat a stored notice (same identifier and sum) extend its purpose and make no
// register line; the others form the register.
TEST_F(SedXmlImportTest, LineOfStoredNoticeExtendsItsPurpose) {
  Admin->Exec(QStringLiteral("INSERT INTO AmbSedHdr (ID, Kind, IsUved, DateReg) OVERRIDING SYSTEM VALUE VALUES (1, 0, 1, '2024-03-15');"
                             "INSERT INTO AmbSedLst (HdrCode, ImpCode, SUM_PP, PURPOSE) VALUES (1, '") +
              QLatin1String(kGuidA) + QStringLiteral("', 50, 'N1')"));
  Write(QStringLiteral("r.xml"), Register("8", {"10000", "5000"}));
  Run();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT PURPOSE FROM AmbSedLst")), U("N1 ул. Мира, 1 Иванов И.2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) || ' ' || SUM(SumPure) FROM flCbTpLst")), QStringLiteral("1 100.0000"));
}

// The refusals: each file says why and the next follows; nothing of a refused file is stored.
TEST_F(SedXmlImportTest, RefusedFilesStoreNothing) {
  struct Case {
    const char* Name;
    QByteArray Text;
    QString Message;
  } cases[] = {
      {"a.xml", Register("7", {"10000"}, kGuidA, "windows-1251"), U("Неверный формат")},
      {"b.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcessRegPayOrder/>", U("Файл пуст")},
      {"c.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Other><x/></Other>", U("Неверный формат")},
      {"d.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcessRegPayOrder><DataArea/></ProcessRegPayOrder>",
       U("Файл не содержит информацию")},
      {"e.xml", "<?xml version=\"1.0\"?><ProcessAdminDoc01><x/></ProcessAdminDoc01>", U("Файл не содержит системную информацию")},
      {"f.xml", "<?xml version=\"1.0\"?><ProcessAdminDoc01><DataArea><AdminDoc01/></DataArea></ProcessAdminDoc01>",
       U("Файл не содержит информацию")},
      {"g.xml", Register("7a", {"10000"}), QString()},
  };
  for (const Case& c : cases) Write(QString::fromLatin1(c.Name), c.Text);
  const TSedXmlResult r = Run();
  EXPECT_EQ(r.Files, 7);
  EXPECT_EQ(r.Imported, 0);
  ASSERT_EQ(Messages.size(), 7) << Messages.join(QLatin1Char('\n')).toStdString();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Messages[i], cases[i].Message) << cases[i].Name;
  EXPECT_TRUE(Messages[6].contains(QStringLiteral("\"7a\""))) << Messages[6].toStdString();
  EXPECT_TRUE(Messages[6].contains(QStringLiteral("g.xml")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT count(*) FROM flCbTpHdr) + (SELECT count(*) FROM AmbSedLst)")), QStringLiteral("0"));
}

// A notice whose first line is the payment order's: the destination code from it, the code from
// the next line; the letters of ISO-8859-5 read right; the day of notices gets the account.
TEST_F(SedXmlImportTest, AdminNoticeTakesBothBudgetCodes) {
  Write(QStringLiteral(".hidden.xml"),
        Notice({{U("ПЛАТЕЖНОЕ поручение"), "11111111111111111111"}, {U("Уведомление"), "22222222222222222222"}}));
  const TSedXmlResult r = Run();
  EXPECT_EQ(r.Imported, 1);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT KBKDST || '|' || KBK || '|' || BS_RCP || '|' || CNAME_PAY || '|' || CNAME_RCP"
                                  " || '|' || NUM_PP || '|' || DATE_PP::date || '|' || SUM_PP || '|' || NUM_SED || '|' ||"
                                  " ImpCode || '|' || IsDeb || '|' || RegCode FROM AmbSedLst")),
            U("11111111111111111111|22222222222222222222|22222222222222222222|ООО Ёлка|Школа|77|2024-03-16|120.5000|R-5|") +
                QLatin1String(kGuidB) + QStringLiteral("|1|3"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Kind || ' ' || IsUved || ' ' || Account || ' ' || DateReg::date FROM AmbSedHdr")),
            QStringLiteral("0 1 03123 2024-03-16"));
}

// A date that does not convert stops the run at its file: the earlier file stays, nothing of the
// stopped one is stored and the files after it are not read.
TEST_F(SedXmlImportTest, BadDateStopsAtItsFile) {
  Write(QStringLiteral("1.xml"), Register("1", {"100"}));
  Write(QStringLiteral("2.xml"), Register("2", {"200"}, kGuidA, "UTF-8", "2024-13-45"));
  Write(QStringLiteral("3.xml"), Register("3", {"300"}));
  const TSedXmlResult r = Run();
  EXPECT_TRUE(r.Stopped);
  EXPECT_EQ(r.Imported, 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DayNn::text, ',') FROM flCbTpHdr")), QStringLiteral("1"));
  ASSERT_EQ(Messages.size(), 2);
  EXPECT_TRUE(Messages[1].contains(QStringLiteral("2024-13-45")));
}

// Archiving moves each file once its reader succeeded; a refused file stays.
TEST_F(SedXmlImportTest, ArchivesImportedFilesOnly) {
  QTemporaryDir arc;
  Write(QStringLiteral("ok.xml"), Register("4", {"100"}));
  Write(QStringLiteral("bad.xml"), "<Other><x/></Other>");
  In.Archive = true;
  In.ArchiveDir = arc.path();
  Run();
  EXPECT_TRUE(QFile::exists(QDir(arc.path()).filePath(QStringLiteral("ok.xml"))));
  EXPECT_FALSE(QFile::exists(QDir(Dir.path()).filePath(QStringLiteral("ok.xml"))));
  EXPECT_TRUE(QFile::exists(QDir(Dir.path()).filePath(QStringLiteral("bad.xml"))));
}

}  // namespace

namespace {

// Damaged files are refused whole with the place of the damage; a very deep one is read without
// exhausting the stack. Nothing of any of them is stored.
TEST_F(SedXmlImportTest, DamagedFilesAreRefusedWhole) {
  const QByteArray full = Register("8", {"10000", "20000", "30000"});
  const int cut = full.indexOf("<RegPP>", full.indexOf("<RegPP>", full.indexOf("<RegPP>") + 1) + 1) + 20;
  QByteArray deep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ProcessRegPayOrder>"
                    "<ApplicationArea><UserArea/></ApplicationArea><DataArea>";
  const int levels = 1000000;
  deep.reserve(deep.size() + levels * 7 + 100);
  for (int i = 0; i < levels; ++i) deep += "<a>";
  for (int i = 0; i < levels; ++i) deep += "</a>";
  deep += "</DataArea></ProcessRegPayOrder>";
  QByteArray crossed = full;
  crossed.replace("</RegPP></Report>", "</Report></RegPP>");
  Write(QStringLiteral("1.xml"), full.left(cut));
  Write(QStringLiteral("2.xml"), crossed);
  Write(QStringLiteral("3.xml"), deep);
  const TSedXmlResult r = Run();
  EXPECT_EQ(r.Files, 3);
  EXPECT_EQ(r.Imported, 0);
  ASSERT_EQ(Messages.size(), 3) << Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Messages[0].startsWith(U("Файл ") + QDir(Dir.path()).filePath(QStringLiteral("1.xml")) +
                                     U(" поврежден: ошибка разбора XML в строке 2, позиция ")))
      << Messages[0].toStdString();
  EXPECT_TRUE(Messages[1].contains(U("ошибка разбора XML"))) << Messages[1].toStdString();
  EXPECT_EQ(Messages[2], U("Файл не содержит информацию"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT count(*) FROM flCbTpHdr) + (SELECT count(*) FROM flCbTpLst)"
                                  " + (SELECT count(*) FROM AmbSedLst)")),
            QStringLiteral("0"));
}

// An identifier is read whole: one with a tail after its 36 characters, or cut short, is refused
// with the file named, in a notice as in a register, and nothing is stored.
TEST_F(SedXmlImportTest, IdentifierThatIsNotAWholeGuidIsRefused) {
  struct Row {
    const char* Name;
    bool Register;
    QByteArray Guid;
  };
  const Row rows[] = {
      {"notice, tail -ffff", false, QByteArray(kGuidB) + "-ffff"},
      {"notice, tail x", false, QByteArray(kGuidB) + "x"},
      {"notice, tail }", false, QByteArray(kGuidB) + "}"},
      {"notice, cut in braces", false, "{0000000a-0000-4000-8000-00000"},
      {"notice, cut", false, "00000000-0000-0000-0000-000000"},
      {"register, cut in braces", true, "{0000000a-0000-4000-8000-00000"},
      {"register, cut", true, "00000000-0000-0000-0000-000000"},
      {"register, tail", true, QByteArray(kGuidA) + "0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    QByteArray text;
    if (row.Register) {
      text = Register("12", {"1000"}, row.Guid);
    } else {
      text = Notice({{U("Уведомление"), "22222222222222222222"}});
      text.replace(QByteArray(kGuidB), row.Guid);
    }
    Write(QStringLiteral("n.xml"), text);
    const TSedXmlResult r = Run();
    EXPECT_EQ(r.Imported, 0);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(U("Неверный идентификатор документа")) &&
                Messages[0].contains(QDir(Dir.path()).filePath(QStringLiteral("n.xml"))))
        << Messages[0].toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT count(*) FROM AmbSedLst) + (SELECT count(*) FROM flCbTpLst)")),
              QStringLiteral("0"));
  }
}

// A notice without identifier is stored once, however often its file comes.
TEST_F(SedXmlImportTest, NoticeWithoutIdentifierIsStoredOnce) {
  QByteArray text = Notice({{U("Уведомление"), "22222222222222222222"}});
  text.replace(QByteArray(kGuidB), QByteArray());
  Write(QStringLiteral("n.xml"), text);
  EXPECT_EQ(Run().Imported, 1);
  EXPECT_EQ(Run().Imported, 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) || ' ' || count(ImpCode) FROM AmbSedLst")), QStringLiteral("1 0"));
}

}  // namespace
