// The treasury exchange text files: lines, envelope, values, cleaning, names and the layouts read.
#include "AmbError.h"
#include "TextCodec.h"
#include "TxFile.h"
#include "TxRecords.h"

#include <gtest/gtest.h>

namespace {

const QString Env = QStringLiteral("FK|TXVP|p|1||\r\nFROM|1|a|b|\r\nTO|c|d|\r\n");

TTxFile Text(const QString& body) { return TTxFile::FromText(Env + body); }

// Each row gives a line, its expected field count and one field to read. Fields count from 0, the
// record's mark being field 0. Only one closing separator is swallowed: "A||" still has two
// fields, the second of them empty.
TEST(TxLine, FieldsAtSeparators) {
  struct Row {
    const char* line;
    int count;
    int field;
    const char* value;
  };
  const Row rows[] = {
      {"A|b||d", 4, 2, ""},       // two adjacent separators hold an empty field
      {"A|b|c|", 3, 2, "c"},      // a closing separator adds no empty field
      {"A|b|c|", 3, 3, ""},
      {"A|b", 2, 9, ""},          // a field past the end reads as empty
      {"A||", 2, 1, ""},
      {"A", 1, 0, "A"},
  };
  for (const Row& r : rows) {
    const TTxLine l(QString::fromUtf8(r.line), 1);
    EXPECT_EQ(l.Count(), r.count) << r.line;
    EXPECT_EQ(l.Field(r.field), QString::fromUtf8(r.value)) << r.line << " field " << r.field;
  }
}

// Sums and integers are read leniently, and text that does not parse gives zero. Dates are strict:
// an empty field is the zero date, but a day that does not exist throws. A GUID comes back in
// braces, and an empty one stays an empty string.
TEST(TxLine, ValueFormats) {
  const TTxLine l(QStringLiteral("X|1250.5|||abc|1,5|07.03.2024|3|z|0f8fad5b-d9cb-469f-a165-70867728950e|31.02.2024"), 5);
  EXPECT_EQ(l.Money(1), Currency::Parse(QStringLiteral("1250.5")));
  EXPECT_TRUE(l.Money(2).IsZero());
  EXPECT_TRUE(l.Money(4).IsZero());
  EXPECT_TRUE(l.Money(5).IsZero());  // "," is not the separator of these files
  EXPECT_EQ(l.Date(6), TDateTime::EncodeDate(2024, 3, 7));
  EXPECT_TRUE(l.Date(2).IsZero());
  EXPECT_EQ(l.Int(7), 3);
  EXPECT_EQ(l.Int(8), 0);
  EXPECT_EQ(l.Guid(9), QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
  EXPECT_EQ(l.Guid(2), QString());
  EXPECT_THROW(l.Date(10), EConvertError);
}

TEST(TxFile, SplitsAtAnyLineEndAndChecksTheEnvelope) {
  // The bytes mix all three line ends: CR LF counts as one end, a lone CR or LF as one each, and
  // the last line needs none. That makes four lines, not five.
  const TTxFile f = TTxFile::FromBytes("FK|x||\r\nFROM|1|\rTO|2|\nVP|g|");
  ASSERT_EQ(f.LineCount(), 4);
  EXPECT_EQ(f.Line(3).Text(), QStringLiteral("VP|g|"));
  // Line() takes an index from 0 while LineNo() counts from 1, as a user would see it in an
  // editor.
  EXPECT_EQ(f.Line(3).LineNo(), 4);
  EXPECT_TRUE(f.EnvelopeOk(QStringLiteral("VP|")));
  EXPECT_FALSE(f.EnvelopeOk(QStringLiteral("VT|")));
  // Three lines are no file of any kind.
  const TTxFile three = TTxFile::FromBytes("FK|x||\r\nFROM|1|\r\nTO|2|\r\n");
  EXPECT_FALSE(three.EnvelopeOk());
  // A bad envelope makes every reader throw. A bad value inside a record is reported differently,
  // through Ok(), Error and ErrorLine of the result, so callers have to handle both ways.
  EXPECT_THROW(ReadTxStatement(three), EAmbError);
  EXPECT_THROW(ReadTxQueries(three), EAmbError);
  EXPECT_THROW(ReadTxNotices(three), EAmbError);
  EXPECT_THROW(ReadTxAppendix(three, true), EAmbError);
  // Envelope prefixes stand in upper case; the header needs two fields.
  EXPECT_FALSE(TTxFile::FromText(QStringLiteral("fk|\nFROM|\nTO|\nVP|g")).EnvelopeOk());
  // The prefix asked for does match here, so the refusal comes from the field count alone: "VP"
  // without a separator is a single field.
  EXPECT_FALSE(TTxFile::FromText(QStringLiteral("FK|\nFROM|\nTO|\nVP")).EnvelopeOk(QStringLiteral("VP")));
  // The throw itself is already asserted above; this block reads the message, which names the kind
  // of file.
  try {
    ReadTxStatement(three);
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Неверный формат файла выписок"));
  }
}

QString VpHeader() {
  QStringList f(87);
  f[0] = QStringLiteral("VP");
  f[1] = QStringLiteral("11111111-2222-3333-4444-555555555555");
  f[2] = QStringLiteral("03451000010");
  f[3] = QStringLiteral("01.03.2024");
  f[61] = QStringLiteral("10");
  f[66] = QStringLiteral("100.25");
  f[67] = QStringLiteral("90.25");
  f[86] = QStringLiteral("20");
  return f.join(QLatin1Char('|')) + QLatin1Char('|');
}

// Field 7 of the four VPSMOP lines is "0", empty, "x" and "12.5". The first three read as zero and
// are taken; the fourth is left out. The third also shows that record marks match in any case,
// unlike the envelope's. VPPP is taken whatever its field 7 holds, here 77.
TEST(TxStatement, VpTakesVpsmopOnlyWhenFieldSevenReadsZero) {
  const QString body = VpHeader() + QStringLiteral(
      "\r\nVPSMOP|1|01.03.2024|aaaaaaaa-0000-0000-0000-000000000001|11||5.5|0|\r\n"
      "VPSMOP|2|01.03.2024|aaaaaaaa-0000-0000-0000-000000000002|12||6||\r\n"
      "vpsmop|3|01.03.2024|aaaaaaaa-0000-0000-0000-000000000003|13||7|x|\r\n"
      "VPSMOP|4|01.03.2024|aaaaaaaa-0000-0000-0000-000000000004|14||8|12.5|\r\n"
      "   \r\n"
      "OTHER|5|\r\n"
      "VPPP|6|02.03.2024|aaaaaaaa-0000-0000-0000-000000000006|16||9|77|\r\n");
  const TTxReadResult r = ReadTxStatement(Text(body));
  ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
  EXPECT_EQ(r.Header.ImpCode, QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
  EXPECT_EQ(r.Header.DateReg, TDateTime::EncodeDate(2024, 3, 1));
  EXPECT_EQ(r.Header.KrSum, Currency::FromInt(10));
  EXPECT_EQ(r.Header.BegSum, Currency::Parse(QStringLiteral("100.25")));
  EXPECT_EQ(r.Header.EndSum, Currency::Parse(QStringLiteral("90.25")));
  EXPECT_EQ(r.Header.DbSum, Currency::FromInt(20));
  ASSERT_EQ(r.Docs.size(), 4);
  const char* nums[] = {"1", "2", "3", "6"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.Docs[i].Text(QStringLiteral("NUM_SED")), QLatin1String(nums[i]));
  // The record's mark decides this value: VPSMOP gives 1, VPPP gives 2.
  EXPECT_EQ(r.Docs[0].Int(QStringLiteral("IsDeb")), 1);
  EXPECT_EQ(r.Docs[3].Int(QStringLiteral("IsDeb")), 2);
  EXPECT_EQ(r.Docs[3].Text(QStringLiteral("NUM_PP")), QStringLiteral("16"));
  EXPECT_EQ(r.Docs[3].Money(QStringLiteral("SUM_PP")), Currency::FromInt(9));
  EXPECT_EQ(r.Docs[3].Date(QStringLiteral("DATE_PP")), TDateTime::EncodeDate(2024, 3, 2));
  EXPECT_EQ(r.Docs[3].LineNo, 11);
}

// A VT file states no turnover, so DbSum is worked out from VTSUM as field 6 less field 1: 250 -
// 100 = 150, and KrSum stays zero. A VTOPER line has one number, field 3, which fills both NUM_SED
// and NUM_PP.
TEST(TxStatement, VtDebitIsTheBalanceDifference) {
  const QString body = QStringLiteral(
      "VT|11111111-2222-3333-4444-555555555555|acc|05.03.2024|\r\n"
      "VTSUM|100|||||250|\r\n"
      "VTOPER|aaaaaaaa-0000-0000-0000-000000000001||777|04.03.2024||||1000|\r\n");
  const TTxReadResult r = ReadTxStatement(Text(body));
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Header.DbSum, Currency::FromInt(150));
  EXPECT_TRUE(r.Header.KrSum.IsZero());
  ASSERT_EQ(r.Docs.size(), 1);
  EXPECT_EQ(r.Docs[0].Text(QStringLiteral("NUM_SED")), QStringLiteral("777"));
  EXPECT_EQ(r.Docs[0].Text(QStringLiteral("NUM_PP")), QStringLiteral("777"));
  EXPECT_EQ(r.Docs[0].Money(QStringLiteral("SUM_PP")), Currency::FromInt(1000));
}

TEST(TxStatement, BadDateStopsAtItsLineKeepingWhatCameBefore) {
  const QString body = VpHeader() + QStringLiteral(
      "\r\nVPPP|1|01.03.2024|aaaaaaaa-0000-0000-0000-000000000001|1||5|\r\n"
      "VPPP|2|32.03.2024|aaaaaaaa-0000-0000-0000-000000000002|2||5|\r\n"
      "VPPP|3|01.03.2024|aaaaaaaa-0000-0000-0000-000000000003|3||5|\r\n");
  const TTxReadResult r = ReadTxStatement(Text(body));
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.ErrorLine, 6);
  EXPECT_EQ(r.Docs.size(), 1);
}

// Builds a BDPD record of 42 fields. Both identifier fields, 40 and 41, are parameters so that a
// test can fill one and leave the other empty, and so show which of them is the key.
QString Bdpd(const QString& num, const QString& id40, const QString& id41) {
  QStringList f(42);
  f[0] = QStringLiteral("BDPD");
  f[1] = num;
  f[3] = QStringLiteral("12.34");
  f[4] = QStringLiteral("3");
  f[10] = QStringLiteral("Плательщик");
  f[17] = QStringLiteral("Получатель");
  f[25] = QStringLiteral("Назначение");
  f[38] = QStringLiteral("5");
  f[40] = id40;
  f[41] = id41;
  return f.join(QLatin1Char('|')) + QLatin1Char('|');
}

// KBK0 comes before any BDPD and is dropped, KBK1 belongs to the first document, and the second
// has no detail, so its field is absent rather than empty. The second document fills field 40
// alone, and its ImpCode stays empty.
TEST(TxAppendix, DetailsGoToTheNearestDocumentAboveAndTheKeyIsField41) {
  const QString body = QStringLiteral("BD|||11111111-2222-3333-4444-555555555555|\r\n") +
                       QStringLiteral("BDPDST|KBK0|\r\n") + Bdpd(QStringLiteral("1"), QString(),
                       QStringLiteral("aaaaaaaa-0000-0000-0000-000000000001")) +
                       QStringLiteral("\r\nBDPDST|KBK1|\r\n") +
                       Bdpd(QStringLiteral("2"), QStringLiteral("x"), QString()) + QStringLiteral("\r\n");
  // The same text is read under both flags; of the values checked here, SUM_OST_PO alone depends
  // on the flag.
  for (bool ofVp : {true, false}) {
    const TTxReadResult r = ReadTxAppendix(Text(body), ofVp);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.StatementId, QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    ASSERT_EQ(r.Docs.size(), 2);
    EXPECT_EQ(r.Docs[0].Text(QStringLiteral("KBKDST")), QStringLiteral("KBK1"));
    EXPECT_FALSE(r.Docs[1].Has(QStringLiteral("KBKDST")));
    EXPECT_EQ(r.Docs[0].Text(QStringLiteral("ImpCode")), QStringLiteral("{aaaaaaaa-0000-0000-0000-000000000001}"));
    EXPECT_EQ(r.Docs[1].Text(QStringLiteral("ImpCode")), QString());
    EXPECT_EQ(r.Docs[0].Text(QStringLiteral("CNAME_PAY")), QStringLiteral("Плательщик"));
    EXPECT_EQ(r.Docs[0].Text(QStringLiteral("CNAME_RCP")), QStringLiteral("Получатель"));
    EXPECT_EQ(r.Docs[0].Int(QStringLiteral("VID_PL")), 3);
    EXPECT_EQ(r.Docs[0].Has(QStringLiteral("SUM_OST_PO")), ofVp);
  }
}

// Head and detail disagree on purpose: the sum is 5 against 7, and the purpose texts differ. The
// detail's values win, while the key and DateReg come from the head.
TEST(TxQueries, HeadAndDetailPair) {
  QStringList head(32), det(39);
  head[0] = QStringLiteral("ZF");
  head[1] = QStringLiteral("aaaaaaaa-0000-0000-0000-000000000001");
  head[3] = QStringLiteral("01.03.2024");
  head[30] = QStringLiteral("5");
  head[31] = QStringLiteral("из заголовка");
  det[0] = QStringLiteral("ZF_PP");
  det[1] = QStringLiteral("N1");
  det[3] = QStringLiteral("7");
  det[24] = QStringLiteral("из документа");
  det[26] = QStringLiteral("KBK");
  const QString h = head.join(QLatin1Char('|')), d = det.join(QLatin1Char('|'));
  // The second head differs from the first in its GUID alone, so ImpCode shows which of them the
  // detail was paired with.
  QString second = h;
  second.replace(QStringLiteral("000000000001"), QStringLiteral("000000000002"));
  // A detail with no head is skipped; a head while one is open is skipped.
  const QString body = d + QStringLiteral("\r\n") + h + QStringLiteral("\r\n") + second +
                       QStringLiteral("\r\n") + d + QStringLiteral("\r\n");
  const TTxReadResult r = ReadTxQueries(Text(body));
  ASSERT_TRUE(r.Ok());
  ASSERT_EQ(r.Docs.size(), 1);
  EXPECT_EQ(r.Docs[0].Text(QStringLiteral("ImpCode")), QStringLiteral("{aaaaaaaa-0000-0000-0000-000000000001}"));
  EXPECT_EQ(r.Docs[0].Money(QStringLiteral("SUM_PP")), Currency::FromInt(7));
  EXPECT_EQ(r.Docs[0].Text(QStringLiteral("PURPOSE")), QStringLiteral("из документа"));
  EXPECT_EQ(r.Docs[0].Text(QStringLiteral("KBK")), QStringLiteral("KBK"));
  EXPECT_EQ(r.Docs[0].Date(QStringLiteral("DateReg")), TDateTime::EncodeDate(2024, 3, 1));
}

// Unlike the queries, a second head here does not get skipped: it supplies ImpCode, NUM_SED and
// DATE_PP. The first head's date, account and number are kept beside them under the TxOpen names,
// so both heads leave a trace in the one document.
TEST(TxNotices, DetailBeforeAnyHeadStoresNothingAndTheLatestHeadCompletes) {
  auto head = [](const char* id, const char* date, const char* acc, const char* sed) {
    QStringList f(20);
    f[0] = QStringLiteral("UF");
    f[1] = QString::fromLatin1(id);
    f[2] = QStringLiteral("N");
    f[3] = QString::fromLatin1(date);
    f[6] = QString::fromLatin1(acc);
    f[15] = QString::fromLatin1(sed);
    return f.join(QLatin1Char('|')) + QStringLiteral("\r\n");
  };
  const QString det = QStringLiteral("UFPP_N||Получатель|123|456|OK|x|KBK7|||9.5|\r\n");
  EXPECT_TRUE(ReadTxNotices(Text(det)).Docs.isEmpty());
  const QString body = det + head("aaaaaaaa-0000-0000-0000-000000000001", "01.03.2024", "A1", "S1") +
                       head("aaaaaaaa-0000-0000-0000-000000000002", "02.03.2024", "A2", "S2") + det;
  const TTxReadResult r = ReadTxNotices(Text(body));
  ASSERT_TRUE(r.Ok());
  ASSERT_EQ(r.Docs.size(), 1);
  const TTxDoc& d = r.Docs[0];
  EXPECT_EQ(d.Text(QStringLiteral("ImpCode")), QStringLiteral("{aaaaaaaa-0000-0000-0000-000000000002}"));
  EXPECT_EQ(d.Text(QStringLiteral("NUM_SED")), QStringLiteral("S2"));
  EXPECT_EQ(d.Date(QStringLiteral("DATE_PP")), TDateTime::EncodeDate(2024, 3, 2));
  EXPECT_EQ(d.Date(QString::fromLatin1(TxOpenDateReg)), TDateTime::EncodeDate(2024, 3, 1));
  EXPECT_EQ(d.Text(QString::fromLatin1(TxOpenAccount)), QStringLiteral("A1"));
  EXPECT_EQ(d.Text(QString::fromLatin1(TxOpenNumSed)), QStringLiteral("S1"));
  EXPECT_EQ(d.Text(QStringLiteral("KBK")), QStringLiteral("KBK7"));
  EXPECT_EQ(d.Text(QStringLiteral("BS_RCP")), QStringLiteral("KBK7"));
  EXPECT_EQ(d.Money(QStringLiteral("SUM_PP")), Currency::Parse(QStringLiteral("9.5")));
}

// A separator inside a value would shift the fields after it, so it is removed. A CR becomes a
// space and takes the character after it along, whereas a lone LF vanishes without a space. The
// two flags act separately: one keeps "_", the other turns "№" into "#".
TEST(TxWriter, CleaningTable) {
  struct Row {
    const char* in;
    bool keepUnderscore, nomer;
    const char* out;
  };
  const Row rows[] = {
      {"a|b", false, false, "ab"},
      {"a\r\nb", false, false, "a b"},
      {"a\rxb", false, false, "a b"},
      {"a\nb", false, false, "ab"},
      {"a_b", false, false, "ab"},
      {"a_b", true, false, "a_b"},
      {"№ 5", false, false, "№ 5"},
      {"№ 5", false, true, "# 5"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(TxClean(QString::fromUtf8(r.in), {r.keepUnderscore, r.nomer}), QString::fromUtf8(r.out)) << r.in;
}

TEST(TxWriter, ValuesNamesAndBytes) {
  // TxMoney rounds to two places and drops trailing zeros, so 0.125 gives 0.13. TxKopecks cuts
  // instead of rounding: 12.3456 gives 1234, not 1235.
  EXPECT_EQ(TxMoney(Currency::Parse(QStringLiteral("1250.50"))), QStringLiteral("1250.5"));
  EXPECT_EQ(TxMoney(Currency::FromInt(3)), QStringLiteral("3"));
  EXPECT_EQ(TxMoney(Currency::Parse(QStringLiteral("0.125"))), QStringLiteral("0.13"));
  EXPECT_EQ(TxKopecks(Currency::Parse(QStringLiteral("12.3456"))), QStringLiteral("1234"));
  EXPECT_EQ(TxDate(TDateTime::EncodeDate(2024, 3, 7)), QStringLiteral("07.03.2024"));
  EXPECT_EQ(TxDate(TDateTime()), QString());
  EXPECT_EQ(TxPostCode(QStringLiteral("Электронно")), 3);
  EXPECT_EQ(TxPostCode(QStringLiteral("курьером")), 0);
  // Day, number and month are written in base 32 with digits 0-9 and A-V: day 31 is V, number 32
  // is the two digits "10", and month 12 is the C that closes the extension. The folder's slash is
  // added when it is missing.
  EXPECT_EQ(TxFileName(QStringLiteral("/x"), QStringLiteral("01234"), TDateTime::EncodeDate(2024, 12, 31), 32,
                       QStringLiteral("ZR")),
            QStringLiteral("/x/01234V10.ZRC"));
  // Small values show the padding: number 1 becomes "01", while day 9 and month 1 stay single
  // digits. A slash already present is not doubled.
  EXPECT_EQ(TxFileName(QStringLiteral("/x/"), QStringLiteral("7"), TDateTime::EncodeDate(2024, 1, 9), 1,
                       QStringLiteral("PP")),
            QStringLiteral("/x/7901.PP1"));

  TTxWriter w;
  w.AddEnvelopeFk(QStringLiteral("TXZR160328"), QStringLiteral("Prod"), QStringLiteral("1.2"));
  w.AddRecord({QStringLiteral("ZR"), QString(), QStringLiteral("Ф")});
  w.AddEmptyLine();
  QByteArray bytes;
  ASSERT_TRUE(w.ToBytes(bytes));
  // Text is written in Windows-1251, where "Ф" is the byte D4. Each record gets a closing
  // separator and CR LF; the empty line is a bare CR LF.
  EXPECT_EQ(bytes, QByteArray("FK|TXZR160328|Prod|1.2||\r\nZR||\xD4|\r\n\r\n"));
  w.AddRecord({QStringLiteral("ZR"), QString::fromUtf8("€ ok ✓")});
  int bad = 0;
  // "€" exists in Windows-1251 but "✓" does not, so the conversion fails as a whole. The number
  // returned is that of the line, the fourth one added, and the buffer filled by the earlier call
  // is emptied so that no partial file can be written from it.
  EXPECT_FALSE(w.ToBytes(bytes, &bad));
  EXPECT_EQ(bad, 4);
  EXPECT_TRUE(bytes.isEmpty());
}

}  // namespace
