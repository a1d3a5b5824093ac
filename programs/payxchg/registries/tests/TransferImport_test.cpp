// The import of the bank's transfer registry files: fixtures of real bytes (windows-1251, CR LF
// or LF) imported on the test database, as a table of files and what they leave behind.
#include "AmbError.h"
#include "PayxchgTestUtil.h"
#include "ScriptedPrompter.h"
#include "TextCodec.h"
#include "TransferImport.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

using payxchg_test::U;

namespace {

// Every line gets an ending, the last one included. The text is encoded as a whole, so the file on
// disk has one byte per letter, as windows-1251 does.
QByteArray FileBytes(const QStringList& Lines, bool CrLf) {
  const QString eol = CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QString text;
  for (const QString& l : Lines) text += l + eol;
  return TTextCodec::Win1251().Encode(text);
}

class TransferImportTest : public payxchg_test::DbTest {
protected:
  // Opening for writing truncates, so a name used again starts empty. The file is closed when f
  // goes out of scope, and its bytes are on disk before the import opens the path.
  QString Write(const QString& Name, const QByteArray& Bytes) {
    const QString path = Dir.filePath(Name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return path;
  }
  // The expected extension is fixed at ab12. Today is passed in because the year in a file name is
  // one digit and is completed from that date.
  int Import(const QString& Path, double Percent, TDateTime Today) {
    return ImportTransferRegistryFile(Query.get(), Path, QStringLiteral("ab12"), Percent, Today);
  }
  // The stored lines of a header, ordered by key: one text per line.
  QString Lines(int Hdr) {
    // concat_ws leaves out NULL arguments together with their separator, so a NULL column would
    // shift the fields after it. DateExp is expected to be NULL and is shown as a dash for that
    // reason.
    return Scalar(QStringLiteral("SELECT string_agg(concat_ws('|', CodeCou, to_char(DatePay,'DD.MM.YYYY'), CodePay, NamePay, AddressPay,"
                                 " Place, SumPay::numeric(19,2), SumPure::numeric(19,2), to_char(MYPay,'DD.MM.YYYY'), CbId, NumPay,"
                                 " COALESCE(DateExp::text,'-')), E'\\n' ORDER BY Id) FROM flCbTpLst WHERE HdrCode=%1")
                      .arg(Hdr));
  }
  // string_agg over no rows is NULL; COALESCE turns that into the empty text which the tables of
  // cases use for no header.
  QString Headers() {
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(to_char(DateReg,'DD.MM.YYYY') || '#' || DayNn || ' ' ||"
                                 " to_char(DateIncome,'DD.MM.YYYY') || ' ' || COALESCE(IsClr::text,'-'), ';' ORDER BY Id), '')"
                                 " FROM flCbTpHdr"));
  }
};

const TDateTime kMarch2009 = TDateTime::EncodeDate(2009, 3, 20);

TEST_F(TransferImportTest, FilesAsTheyComeFromTheBank) {
  // One case of the table. An empty Header means that the file must be refused and the import must
  // return 0.
  struct Row {
    const char* Case;
    const char* Name;
    QStringList Lines;
    bool CrLf;
    double Percent;
    TDateTime Today;
    QStringList Messages;  // what the user is told
    const char* Header;    // the stored header, empty when none
    const char* Stored;    // its lines
  };
  // The fields are payment date, three digits of branch with the payer after them, kind, kopecks,
  // period, an empty field, the bank's id, name, address and number. The four lines differ on
  // purpose: kinds 2 and 4 are stored as flat and errflat, while 3 and an empty kind stay as they
  // are. The period comes as 032009, 3.2009 or 03.2009 and is stored as the first day of the
  // month. A missing or unreadable number becomes 0, and an extra field is ignored.
  const QString l1 = U("15032009|0011501|2|100000|032009||3301-1|Иванов Петр|ул. Ленина, 5|17|extra");
  const QString l2 = U("15032009|0012207|4|33333|3.2009||3301-2|Петрова Анна|пр. Мира, 21");
  const QString l3 = U("16032009|0121630|3|5000|03.2009||3301-3|Сидоров|ул. Садовая|x");
  const QString l4 = U("16032009|0033012||100|122008||3301-4|Кузнецова Ё.|ул. Лесная|5");
  QStringList huge;
  // A hundred such lines add up to 9223372036854775800, just 7 below the largest signed 64-bit
  // value, and the 101st passes it. A sum that wrapped would be -9131138316486228058, exactly the
  // trailer in the first case, and the file would be accepted.
  for (int i = 0; i < 101; ++i) huge << U("15032009|0011501|2|92233720368547758|032009||3301-1|Иванов Петр|ул. Ленина, 5");
  // The NUL is joined on as a QChar because a C string would end at it. A reader that stopped
  // there would see the amount 1, which agrees with the trailer of that case.
  const QString nul = U("15032009|0011501|2|1") + QChar(0) + U(" 7|032009||3301-1|Иванов Петр|ул. Ленина, 5");
  // A name reads as TP, day, month, last digit of the year and an optional number, in either
  // letter case: TP150391 is 15.03.2009, number 1. The digit falls into the decade of Today, so 0
  // read in 2011 is 2010 and 9 read in 2010 is 2019. A day past the end of its month carries over,
  // 31 February 2009 becoming 3 March, but a zero day or month is refused. In the case with four
  // lines the stored order follows the payers' names, not the file.
  const Row rows[] = {
      {"a total past 64 bits meets the wrapped trailer", "TP150391.ab12", huge + QStringList{U("=|101|-9131138316486228058")},
       true, 0, kMarch2009, {U("Файл попорчен. Общая сумма не совпадает!")}, "", ""},
      {"a NUL inside an amount", "TP150391.ab12", {nul, U("=|1|1")}, true, 0, kMarch2009,
       {U("Файл попорчен. Недопустимый символ в строке 1!")}, "", ""},
      {"kinds, periods, CR LF", "tp150391.AB12", {l1, l2, l3, l4, U("=|4|138433")}, true, 1.5, kMarch2009, {},
       "15.03.2009#1 20.03.2009 -",
       "1|15.03.2009|1501|Иванов Петр|ул. Ленина, 5|flat|1000.00|985.00|01.03.2009|3301-1|17|-\n"
       "3|16.03.2009|3012|Кузнецова Ё.|ул. Лесная||1.00|0.98|01.12.2008|3301-4|5|-\n"
       "1|15.03.2009|2207|Петрова Анна|пр. Мира, 21|errflat|333.33|328.33|01.03.2009|3301-2|0|-\n"
       "12|16.03.2009|1630|Сидоров|ул. Садовая|3|50.00|49.25|01.03.2009|3301-3|0|-"},
      {"LF, no trailer, year ending 0, no number", "TP01020.ab12", {l2}, false, 1.2, TDateTime::EncodeDate(2011, 5, 5), {},
       "01.02.2010#0 05.05.2011 -", "1|15.03.2009|2207|Петрова Анна|пр. Мира, 21|errflat|333.33|329.33|01.03.2009|3301-2|0|-"},
      {"last year of a decade after it turned", "TP150399.ab12", {l1}, true, 0, TDateTime::EncodeDate(2010, 1, 10), {},
       "15.03.2019#9 10.01.2010 -", "1|15.03.2009|1501|Иванов Петр|ул. Ленина, 5|flat|1000.00|1000.00|01.03.2009|3301-1|17|-"},
      {"day and month carry over", "TP310291.ab12", {}, true, 0, kMarch2009, {}, "03.03.2009#1 20.03.2009 -", ""},
      {"trailer only", "TP150391.ab12", {U("=|0|0")}, true, 1.5, kMarch2009, {}, "15.03.2009#1 20.03.2009 -", ""},
      {"lines after the trailer are not read", "TP150392.ab12", {l1, U("=|1|100000"), U("garbage")}, true, 0, kMarch2009, {},
       "15.03.2009#2 20.03.2009 -", "1|15.03.2009|1501|Иванов Петр|ул. Ленина, 5|flat|1000.00|1000.00|01.03.2009|3301-1|17|-"},
      {"count one too high", "TP150391.ab12", {l1, l2, U("=|3|133333")}, true, 1.5, kMarch2009,
       {U("Файл попорчен. Неправильное кол-во строк!")}, "", ""},
      {"sum checked on full kopecks", "TP150391.ab12", {l1, l2, U("=|2|131666")}, true, 1.5, kMarch2009,
       {U("Файл попорчен. Общая сумма не совпадает!")}, "", ""},
      {"wrong extension", "TP150391.txt", {l1}, true, 0, kMarch2009, {U("Расширение файла не совпадает с \"ab12\"")}, "", ""},
      {"no TP", "XP150391.ab12", {l1}, true, 0, kMarch2009, {U("Файл должен начинаться с \"TP\"")}, "", ""},
      {"zero day", "TP000391.ab12", {l1}, true, 0, kMarch2009, {U("Дата должна быть в формате \"ddmmy\"")}, "", ""},
      {"zero month", "TP150091.ab12", {l1}, true, 0, kMarch2009, {U("Дата должна быть в формате \"ddmmy\"")}, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Case);
    // Several cases use the same date and number; a header left from an earlier one would bring up
    // the question about a repeated import.
    Admin->Exec(QStringLiteral("TRUNCATE flCbTpHdr, flCbTpLst RESTART IDENTITY;"));
    amb::test::ScriptedPrompter prompter;
    // One OK is queued for each expected message, so a case that expects none has no answer ready.
    for (int i = 0; i < r.Messages.size(); ++i) prompter.Answer(IDOK);
    const QString path = Write(QString::fromLatin1(r.Name), r.Lines.isEmpty() ? QByteArray() : FileBytes(r.Lines, r.CrLf));
    const int id = Import(path, r.Percent, r.Today);
    EXPECT_EQ(prompter.Texts(), r.Messages);
    EXPECT_EQ(Headers(), U(r.Header));
    // The returned id is nonzero exactly when a header is expected, even for an empty file, which
    // stores a header without lines.
    EXPECT_EQ(id != 0, *r.Header != 0);
    if (id) {
      EXPECT_EQ(Lines(id), U(r.Stored));
    }
    // to_regclass gives NULL for a missing table instead of an error. The temporary table must be
    // gone after a refused file as well as after a stored one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT to_regclass('pg_temp.tmp_tmp') IS NULL")), QStringLiteral("t"));
  }
}

// Nothing reaches the tables before the whole file is read: a bad middle line stores nothing
// and names its line.
TEST_F(TransferImportTest, BadMiddleLineStoresNothing) {
  // The trailer is right for the three lines, 100000 + 100 + 100000 = 200100, so in the cases with
  // a readable amount the faulty field is the sole reason to refuse the file.
  const QString good = U("15032009|0011501|2|100000|032009||1|Иванов|ул. Ленина|1");
  struct Row {
    const char* Bad;
    const char* Message;
  };
  // Line numbers count from 1. A payment date of 31 February is an error here, unlike the same day
  // in a file name, which carries over.
  const Row rows[] = {{"15032009|0011502|2|12a00|032009||2|Петров|ул. Мира|2", "Строка 2: неверная сумма \"12a00\""},
                      {"31022009|0011502|2|100|032009||2|Петров|ул. Мира|2", "Строка 2: неверная дата оплаты \"31022009\""},
                      {"15032009|00x1502|2|100|032009||2|Петров|ул. Мира|2", "Строка 2: неверный код филиала \"00x\""},
                      {"15032009|001|2|100|032009||2|Петров|ул. Мира|2", "Строка 2: неверный код плательщика \"\""},
                      {"15032009|0011502|2|100|132009||2|Петров|ул. Мира|2", "Строка 2: неверный период оплаты \"132009\""}};
  for (const Row& r : rows) {
    amb::test::ScriptedPrompter prompter;
    const QString path = Write(QStringLiteral("TP150391.ab12"), FileBytes({good, U(r.Bad), good, U("=|3|200100")}, true));
    // Caught by hand rather than with EXPECT_THROW because the text of the message is what has to
    // match.
    try {
      Import(path, 1.5, kMarch2009);
      ADD_FAILURE() << r.Message;
    } catch (const EAmbError& e) {
      EXPECT_EQ(e.Message(), U(r.Message));
    }
    // The tables are not cleared between the cases, so a row stored by one of them would also fail
    // those after it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM flCbTpHdr) + (SELECT COUNT(*) FROM flCbTpLst)")), QStringLiteral("0"));
  }
}

TEST_F(TransferImportTest, RepeatIsAskedAndYesMakesASecondHeader) {
  const QString path = Write(QStringLiteral("TP150391.AB12"), FileBytes({U("15032009|0011501|2|100000|032009||1|Иванов|ул. Ленина|1")}, true));
  amb::test::ScriptedPrompter prompter;
  // No answer is queued yet: a first import must not ask, which the count of two questions below
  // confirms.
  const int first = Import(path, 0, kMarch2009);
  ASSERT_NE(first, 0);
  prompter.AnswerNo();
  // Answering No returns 0, the same result as a refused file, and stores nothing.
  EXPECT_EQ(Import(path, 0, kMarch2009), 0);
  prompter.AnswerYes();
  const int second = Import(path, 0, kMarch2009);
  EXPECT_GT(second, first);
  ASSERT_EQ(prompter.Asked().size(), 2);
  EXPECT_EQ(prompter.Asked().at(0).Text, U("Реестр №1 за 15.03.2009 импортирован ранее!\r\nИмпортируем повторно?"));
  EXPECT_EQ(prompter.Asked().at(1).Flags & MB_DEFBUTTON2, 0);  // Yes is the default
  // Both headers carry the same date and number, so that pair does not identify a header; only the
  // id does.
  EXPECT_EQ(Headers(), U("15.03.2009#1 20.03.2009 -;15.03.2009#1 20.03.2009 -"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM flCbTpLst")), QStringLiteral("2"));
}

TEST_F(TransferImportTest, EmptyPayerDataComesFromTheSaldoRegistryOfTheBranch) {
  // Payer 1501 exists in branch 1 and payer 1777 in branch 3, which lets the lines below tell a
  // lookup by branch and payer from one by payer alone.
  Admin->Exec(U("INSERT INTO flSaldoSmsHdr (Id, CodeCou, DateReg) VALUES (1, 1, '2009-03-01'), (2, 3, '2009-03-01');"
                "INSERT INTO flSaldoSmsLst (IDHdr, CodePay, NamePay, AddressPay) VALUES"
                " (1, 1501, 'Иванов Петр Сергеевич', 'ул. Ленина, 5, кв. 1'), (2, 1777, 'Орлов Д.Ю.', 'ул. Лесная, 1');"));
  // Name and address are filled in separately: the first line takes the name from the registry and
  // keeps its own address. The third names payer 1501 in branch 3, where there is none, and stays
  // empty.
  const QString path = Write(QStringLiteral("TP150391.ab12"),
                             FileBytes({U("15032009|0011501|2|100|032009||1||Новый адрес|1"),
                                        U("15032009|0011501|2|100|032009||2|Свой|Свой адрес|2"),
                                        U("15032009|0031501|2|100|032009||3|||3"),
                                        U("15032009|0031777|2|100|032009||4|||4")},
                                       true));
  amb::test::ScriptedPrompter prompter;
  const int id = Import(path, 0, kMarch2009);
  // Without COALESCE a NULL name would make the whole concatenation NULL, and string_agg would
  // drop that line from the result.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(NumPay || ':' || COALESCE(NamePay,'') || '/' || COALESCE(AddressPay,''), ';' ORDER BY NumPay)"
                                  " FROM flCbTpLst WHERE HdrCode=%1")
                       .arg(id)),
            U("1:Иванов Петр Сергеевич/Новый адрес;2:Свой/Свой адрес;3:/;4:Орлов Д.Ю./ул. Лесная, 1"));
}

}  // namespace
