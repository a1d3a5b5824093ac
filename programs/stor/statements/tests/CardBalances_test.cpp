// Balances of a small card file at several dates, computed on the real test cluster: the day
// itself not counted, lines before the opening date ignored, transfers between listed cards,
// lines whose two sides use different packages, and agreement with the cards' own balances.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "CardBalances.h"
#include "PgConnection.h"
#include "QueryUtils.h"
#include "StorCardRoutines.h"
#include "TestDatabase.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

TDateTime Day(int Y, int M, int D) { return TDateTime::FromDate(QDate(Y, M, D)); }

// Cards 1 and 2 open on 1 January with 10 and 5 packages; card 3 has no lines; card 4 opens on
// 1 March; card 5 belongs to another chart. Lines: a receipt into 1 before its opening date, a
// transfer 1 → 2 on 10 January, a transfer 1 → 2 in packages of ten on 1 February (3 packages
// leave, 0.3 arrive), a receipt into 2 on 15 February.
class CardBalancesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE storcard, stordoc, storlsn;"
                  "INSERT INTO reference (code, type, shifr, name, StdName) VALUES (9105, 'EDIZM', '796', 'Штука', 'шт') ON CONFLICT DO NOTHING;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, CodeIzm) VALUES"
                  " (9140, 'БУМ', 'Бумага', 0, '\\', ' ', 9105), (9141, 'КАР', 'Картон', 0, '\\', ' ', NULL) ON CONFLICT DO NOTHING;"
                  "INSERT INTO storcard (KeyCard, DefCode, NomCode, EdPac, Plan_Id, RestDate, RestCntPac, RestCnt, RestSum) VALUES"
                  " (1, 1, 9140, 1, 'P1', '2026-01-01', 10, 10, 100), (2, 1, 9141, 10, 'P1', '2026-01-01', 5, 50, 50),"
                  " (3, 1, 9140, 1, 'P1', '2025-12-01', 7, 7, 70), (4, 1, 9140, 1, 'P1', '2026-03-01', 1, 1, 9),"
                  " (5, 1, 9140, 1, 'P2', '2025-01-01', 1, 1, 1);"
                  "INSERT INTO stordoc (KeyDoc, DateReg) VALUES (1, '2025-12-15'), (2, '2026-01-10 09:30'), (3, '2026-02-01'), (4, '2026-02-15');"
                  "INSERT INTO storlsn (DocCode, CardSrc, CardDst, CPacSrc, CntSrc, SumSrc, CntPac, Cnt, SumDst) VALUES"
                  " (1, 0, 1, 0, 0, 0, 100, 100, 1000), (2, 1, 2, 2, 2, 20, 2, 20, 20),"
                  " (3, 1, 2, 3, 3, 30.004, 0.3, 3, 30.004), (4, 0, 2, 0, 0, 0, 4, 40, 40);"));
    amb::test::OpenCurrentOnTest();
    SetCurrentPlanId(QStringLiteral("P1"));
    Q.reset(NewBuhQuery());
  }
  void TearDown() override {
    if (Q) DropTableQuiet(Q.get(), QStringLiteral("#tmpcards"));
    Q.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  // "key:packages/units/sum" of every row of the table, on the query's own connection.
  QString Balances(const QString& Extra = QString()) {
    Q->Close();
    Q->SQL().Assign({QStringLiteral("SELECT string_agg(keycard||':'||restcntpac::float8||'/'||restcnt::float8||'/'||sumcard::float8") + Extra +
                     QStringLiteral(", ' ' ORDER BY keycard) FROM ") + CardBalancesTable()});
    RunQuery(Q.get(), true);
    const QString s = Q->Fields(0)->AsString();
    Q->Close();
    return s;
  }
  std::unique_ptr<TAmbQuery> Q;
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

TEST_F(CardBalancesTest, BalancesAtDates) {
  struct Case {
    const char* Name;
    TDateTime Date;
    const char* Expected;
  };
  const Case cases[] = {
      {"a document dated D is not counted; one before the opening date is ignored", Day(2026, 1, 10),
       "1:10/10/100 2:5/50/50 3:7/7/70"},
      {"a transfer between two listed cards moves quantity and sum", Day(2026, 1, 11), "1:8/8/80 2:7/70/70 3:7/7/70"},
      {"different packages: the source leaves by its own quantity", Day(2026, 2, 2), "1:5/5/50 2:7.3/73/100 3:7/7/70"},
      {"after every document; a later card joins, another chart stays out", Day(2026, 3, 1),
       "1:5/5/50 2:11.3/113/140 3:7/7/70 4:1/1/9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FillCardBalancesAtDate(Q.get(), c.Date, nullptr);
    EXPECT_EQ(Balances(), QString::fromLatin1(c.Expected));
    DropTableQuiet(Q.get(), QStringLiteral("#tmpcards"));
  }
}

TEST_F(CardBalancesTest, NameCarriesTheUnitAndTheCardsOwnBalanceAgrees) {
  CreateCardRecalcTable(Q.get(), QStringLiteral("tmp_Recalc"));
  RunQueryLines(Q.get(), false, {QStringLiteral("INSERT INTO tmp_Recalc(KeyCard) SELECT KeyCard FROM storcard")});
  RecalcCardBalances(Q.get(), QStringLiteral("tmp_Recalc"));
  FillCardBalancesAtDate(Q.get(), Day(2030, 1, 1), nullptr);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(KeyCard||':'||CntPac::float8||'/'||Cnt::float8||'/'||CurSum::float8, ' '"
                                         " ORDER BY KeyCard) FROM storcard WHERE Plan_Id='P1'")),
            Balances());
  EXPECT_EQ(Balances(QStringLiteral("||'/'||nname")), U("1:5/5/50/Бумага (шт) 2:11.3/113/140/Картон 3:7/7/70/Бумага (шт) 4:1/1/9/Бумага (шт)"));
}

}  // namespace
