// The server's text functions the Excel bill documents read: word wrap and dates in words.
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class ExcelBillTextsTest : public ::testing::Test {
protected:
  void SetUp() override { Db = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo()); }
  QString Scalar(const QString& Sql) { return Db->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Db;
};

// Lines break at blanks within the width, the last line keeps the rest, an over-long word is
// cut, lines past the text or past the count are empty.
TEST_F(ExcelBillTextsTest, PilimSlovaWrapsWords) {
  struct Row {
    const char* Text;
    int Width, Lines, Line;
    const char* Expected;
  };
  const Row rows[] = {
      {"Общество с ограниченной ответственностью Охранное агентство Щит", 20, 3, 1, "Общество с"},
      {"Общество с ограниченной ответственностью Охранное агентство Щит", 20, 3, 2, "ограниченной"},
      {"Общество с ограниченной ответственностью Охранное агентство Щит", 20, 3, 3, "ответственностью Охранное агентство Щит"},
      {"Общество с ограниченной ответственностью Охранное агентство Щит", 20, 3, 4, ""},
      {"abcde fghij", 5, 2, 1, "abcde"},
      {"abcde fghij", 5, 2, 2, "fghij"},
      {"  short   text ", 50, 4, 1, "short text"},
      {"  short   text ", 50, 4, 2, ""},
      {"Сверхдлиннословобезпробелов abc", 10, 3, 1, "Сверхдлинн"},
      {"Сверхдлиннословобезпробелов abc", 10, 3, 2, "ословобезп"},
      {"", 10, 2, 1, ""},
  };
  for (const Row& r : rows) {
    const QString got = Scalar(QStringLiteral("SELECT PilimSlova('%1', %2, %3, %4)")
                                   .arg(U(r.Text))
                                   .arg(r.Width)
                                   .arg(r.Lines)
                                   .arg(r.Line));
    EXPECT_EQ(got, U(r.Expected)) << r.Text << " line " << r.Line;
  }
}

// A date in words; the empty date is the blank form with the current century, or the blank
// year the caller gives.
TEST_F(ExcelBillTextsTest, DatesInWords) {
  const QString century = QString::number(QDate::currentDate().year()).left(2);
  struct Row {
    const char* Sql;
    QString Expected;
  };
  const Row rows[] = {
      {"SELECT MyDateProp('2024-01-05')", U("« 05 » января 2024 г.")},
      {"SELECT MyDateProp('2026-12-31 13:00')", U("« 31 » декабря 2026 г.")},
      {"SELECT MyDateProp(NULL)", U("«    »            ") + century + U("    г.")},
      {"SELECT MyDateProp('1899-12-30')", U("«    »            ") + century + U("    г.")},
      {"SELECT MyDatePropDef(NULL, '20   ')", U("«    »            20   г.")},
      {"SELECT MyDatePropDef('2012-02-29', '20   ')", U("« 29 » февраля 2012 г.")},
  };
  for (const Row& r : rows) EXPECT_EQ(Scalar(QString::fromLatin1(r.Sql)), r.Expected) << r.Sql;
}

}  // namespace
