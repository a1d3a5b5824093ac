// The day's books on the real cluster: the cascade that proposes payment orders, the checks and
// the writing of OK (with a second workstation in between), and the statement export.
#include "SedBooks.h"
#include "SedBooksFixture.h"

#include <stdexcept>

using sedtest::SedBooksDb;
using sedtest::U;

namespace {

TSedPlpSource Source(int Id, int Pay = 1, int Rec = 2, int WasPay = 0) { return TSedPlpSource{Id, WasPay, Pay, Rec}; }

}  // namespace

// Each row: the orders on file, and what the one outgoing document (№ 5, 15.03.2024, 100.00,
// from 1 to 2) is proposed.
TEST_F(SedBooksDb, CascadeProposesTheOrderOfTheTightestSingleMatch) {
  struct TOrder {
    int Num;
    const char* Date;
    const char* Sum;
    int Pay, Rec, CurStat;
    bool Linked;
  };
  struct TCase {
    const char* Name;
    std::vector<TOrder> Orders;
    int Res;
    int Chosen;  // index into Orders, -1 none
    const char* ResName;
  };
  const TCase cases[] = {
      {"all five agree", {{5, "2024-03-15", "100", 1, 2, 1, false}}, 1, 0, "Полное совпадение"},
      {"another date", {{5, "2024-03-14", "100", 1, 2, 1, false}}, 2, 0, "Не совпадает дата"},
      {"another number", {{6, "2024-03-15", "100", 1, 2, 1, false}}, 3, 0, "Не совпадает номер"},
      {"number and date differ", {{6, "2024-03-10", "100", 1, 2, 1, false}}, 4, 0, "Не совпадает номер и дата"},
      {"two equal candidates", {{7, "2024-03-10", "100", 1, 2, 1, false}, {8, "2024-03-11", "100", 1, 2, 1, false}}, 0, -1,
       "Совпадений не найдено"},
      {"the better of two", {{7, "2024-03-10", "100", 1, 2, 1, false}, {5, "2024-03-11", "100", 1, 2, 1, false}}, 2, 1,
       "Не совпадает дата"},
      {"a draft is never proposed", {{5, "2024-03-15", "100", 1, 2, 0, false}}, 0, -1, "Совпадений не найдено"},
      {"a linked order is never proposed", {{5, "2024-03-15", "100", 1, 2, 1, true}}, 0, -1, "Совпадений не найдено"},
      {"a draft beside a looser match", {{5, "2024-03-15", "100", 1, 2, 0, false}, {9, "2024-03-01", "100", 1, 2, 1, false}}, 4, 1,
       "Не совпадает номер и дата"},
      {"another recipient's INN", {{5, "2024-03-15", "100", 1, 4, 1, false}}, 5, 0, "Совпадают только сумма и счета"},
      {"another recipient's account", {{5, "2024-03-15", "100", 1, 3, 1, false}}, 0, -1, "Совпадений не найдено"},
      {"another sum", {{5, "2024-03-15", "100.01", 1, 2, 1, false}}, 0, -1, "Совпадений не найдено"},
  };
  for (const TCase& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE AmbSedLst, plp CASCADE"));
    Doc(10, 2, G(10), 1, 2, QStringLiteral("5"), QStringLiteral("2024-03-15"), QStringLiteral("100"));
    std::vector<int> keys;
    for (const TOrder& o : c.Orders)
      keys.push_back(Plp(o.Num, QString::fromLatin1(o.Date), QString::fromLatin1(o.Sum), o.Pay, o.Rec, o.CurStat,
                         o.Linked ? G(77) : QString()));
    const QList<TSedPlpRow> rows = BuildPlpProposal({Source(10)});
    ASSERT_EQ(rows.size(), 1) << c.Name;
    EXPECT_EQ(rows[0].Res, c.Res) << c.Name;
    EXPECT_EQ(rows[0].PlpCode, c.Chosen < 0 ? 0 : keys[size_t(c.Chosen)]) << c.Name;
    EXPECT_EQ(rows[0].ResName, U(c.ResName)) << c.Name;
    if (c.Chosen < 0) {
      EXPECT_EQ(rows[0].PlpName, U("Генерация")) << c.Name;
    }
    if (c.Chosen >= 0) {
      const TOrder& o = c.Orders[size_t(c.Chosen)];
      const QString date = QString::fromLatin1(o.Date);
      EXPECT_EQ(rows[0].PlpName, QStringLiteral("%1 от %2.%3.%4").arg(o.Num).arg(date.mid(8, 2), date.mid(5, 2), date.left(4))) << c.Name;
    }
  }
}

// The refusals of OK, each row a set of proposal rows as the user left them.
TEST_F(SedBooksDb, OkRefusesDuplicatesCorrespondentChangesWithPaymentsAndAnEmptyChoice) {
  const auto row = [](int Plp, int Res, int WasPay = 0, int ChangeRec = 0) {
    TSedPlpRow r;
    r.SedID = 1;
    r.PlpCode = Plp;
    r.Res = Res;
    r.WasPay = WasPay;
    r.ChangeRec = ChangeRec;
    r.PlpName = Plp ? QStringLiteral("%1 от 15.03.2024").arg(Plp) : U("Генерация");
    return r;
  };
  struct TCase {
    const char* Name;
    QList<TSedPlpRow> Rows;
    const char* Refusal;
  };
  const TCase cases[] = {
      {"two rows on one order", {row(7, 1), row(8, 2), row(7, 10)}, "Дублируются ПП - 7 от 15.03.2024"},
      {"payments and a new recipient", {row(7, 1, 2, 1)}, "По данной выписке есть платежи\r\nЗамена корреспондента невозможна"},
      {"payments, recipient kept", {row(7, 1, 2, 0)}, ""},
      {"every order removed", {row(0, 9), row(0, 9)}, "Необходимо сопоставить/создать хотя бы одно ПП"},
      {"one removed, one to generate", {row(0, 9), row(0, 0)}, ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(CheckPlpChoice(c.Rows), U(c.Refusal)) << c.Name;
  // A refused OK writes nothing.
  QString message;
  const QString before = Snapshot();
  EXPECT_FALSE(ApplyPlpChoice(cases[0].Rows, message));
  EXPECT_EQ(message, U("Дублируются ПП - 7 от 15.03.2024"));
  EXPECT_EQ(Snapshot(), before);
}

// OK links the proposed order (taking its recipient), generates one for the document without a
// match and leaves the removed one alone.
TEST_F(SedBooksDb, OkLinksTheChosenOrdersAndGeneratesTheMissingOnes) {
  Doc(10, 2, G(10), 1, 3, QStringLiteral("5"), QStringLiteral("2024-03-15"), QStringLiteral("100"));
  Doc(11, 2, G(11), 1, 2, QStringLiteral("42"), QStringLiteral("2024-03-14"), QStringLiteral("250.5"));
  Admin->Exec(QStringLiteral("UPDATE AmbSedLst SET RegCode = 7 WHERE ID = 11"));
  Doc(12, 2, G(12), 1, 2, QStringLiteral("43"), QStringLiteral("2024-03-14"), QStringLiteral("300"));
  const int bnk10 = Bnk(G(10), 2, QStringLiteral("100"));
  const int bnk11 = Bnk(G(11), 2, QStringLiteral("250.5"));
  Bnk(G(12), 2, QStringLiteral("300"));
  // The document's recipient is 3, but its requisites are 2's: the order of 2 is proposed.
  Admin->Exec(QStringLiteral("UPDATE AmbSedLst SET INN_RCP = '7700000002', BS_RCP = '40702' WHERE ID = 10"));
  const int order = Plp(5, QStringLiteral("2024-03-15"), QStringLiteral("100"), 1, 2);
  QList<TSedPlpRow> rows = BuildPlpProposal({Source(10, 1, 3), Source(11), Source(12)});
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].PlpCode, order);
  EXPECT_EQ(rows[0].ChangeRec, 1);
  EXPECT_EQ(rows[0].ChangePay, 0);
  EXPECT_EQ(rows[1].Res, 0);
  rows[2].Res = 9;  // emptied by the user
  QString message;
  ASSERT_TRUE(ApplyPlpChoice(rows, message)) << message.toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT ImpCode || '|' || FlgExec || '|' || DateExec || '|' || NumSed FROM plp WHERE keyplp = %1").arg(order)),
            G(10) + QStringLiteral("|1|2024-03-15 00:00:00|T10"));
  EXPECT_EQ(One(QStringLiteral("SELECT PlpCode || '|' || KorrCode || '|' || KorrType || '|' || KorrAcc FROM BANKDORDER WHERE code = %1").arg(bnk10)),
            QStringLiteral("%1|2|1|40702").arg(order));
  EXPECT_EQ(One(QStringLiteral("SELECT PayCode || '|' || RecCode FROM AmbSedLst WHERE ID = 10")), QStringLiteral("1|2"));
  // The generated order.
  const auto gen = Admin->Rows(QStringLiteral(
      "SELECT keyplp, CurStat, FlgExec, DateExec, ImpCode, NumDoc, SumDoc, CodePay, CodeRec, NumSed, Post, RegCode FROM plp"
      " WHERE keyplp <> %1").arg(order));
  ASSERT_EQ(gen.size(), 1u);
  // The order keeps the document's centre, so a clerk of that centre sees it.
  EXPECT_EQ(gen[0].mid(1),
            (QStringList{"1", "1", "2024-03-15 00:00:00", G(11), "42", "250.5000", "1", "2", "T11", U("электронно"), "7"}));
  EXPECT_EQ(One(QStringLiteral("SELECT PlpCode FROM BANKDORDER WHERE code = %1").arg(bnk11)), gen[0][0]);
  // The removed row: no order, no link.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM plp WHERE ImpCode = '%1'").arg(G(12))), QStringLiteral("0"));
}

// A second workstation links the proposed order between the proposal and OK: OK refuses, naming
// the order, and writes nothing (not even the order it would generate).
TEST_F(SedBooksDb, OkRefusesAnOrderLinkedMeanwhileAndWritesNothing) {
  Doc(10, 2, G(10), 1, 2, QStringLiteral("5"), QStringLiteral("2024-03-15"), QStringLiteral("100"));
  Doc(11, 2, G(11), 1, 2, QStringLiteral("42"), QStringLiteral("2024-03-14"), QStringLiteral("250"));
  Bnk(G(10), 2, QStringLiteral("100"));
  Bnk(G(11), 2, QStringLiteral("250"));
  const int order = Plp(5, QStringLiteral("2024-03-15"), QStringLiteral("100"), 1, 2);
  const QList<TSedPlpRow> rows = BuildPlpProposal({Source(10), Source(11)});
  ASSERT_EQ(rows[0].PlpCode, order);
  amb::pg::PgConnection other(amb::test::TestDatabase::Instance().ConnInfo());
  other.Exec(QStringLiteral("UPDATE plp SET ImpCode = '%1' WHERE keyplp = %2").arg(G(99)).arg(order));
  const QString before = Snapshot();
  QString message;
  EXPECT_FALSE(ApplyPlpChoice(rows, message));
  EXPECT_EQ(message, U("ПП 5 от 15.03.2024 уже связано с другим документом"));
  EXPECT_EQ(Snapshot(), before);
}

// The incoming page of day 1: a document with both correspondents, one for the settlement centre
// without any, and one without a GUID. The export makes one header on the day's account with the
// opening balance 0, three statement documents and orders for the two that have correspondents;
// a repeat finds nothing to do and changes nothing.
TEST_F(SedBooksDb, ExportMakesTheStatementAndTheOrdersOnceOnly) {
  Doc(10, 1, G(10), 2, 1, QStringLiteral("5"), QStringLiteral("2024-03-14"), QStringLiteral("100"));
  Doc(11, 1, G(11), 0, 0, QStringLiteral("6"), QStringLiteral("2024-03-14"), QStringLiteral("20"), 1);
  Doc(12, 1, QString(), 3, 1, QStringLiteral("7"), QStringLiteral("2024-03-14"), QStringLiteral("3"));
  Doc(13, 2, G(13), 1, 2, QStringLiteral("8"), QStringLiteral("2024-03-14"), QStringLiteral("1000"));  // the other page
  SedBooksHooks::StatementOwnerCode = [] { return 44; };
  QString message;
  ASSERT_EQ(ExportSedDay(1, 1, message), TSedExportResult::Done);
  SedBooksHooks::StatementOwnerCode = nullptr;
  EXPECT_EQ(message, U("Экспорт завершён"));
  EXPECT_EQ(One(QStringLiteral("SELECT string_agg(DateReg || '|' || AccCode || '|' || SumBeg || '|' || SumDeb || '|' || SumCre || '|' || SumEnd"
                               " || '|' || ImpCode, ';') FROM BANKHORDER")),
            QStringLiteral("2024-03-15 00:00:00|1|0.0000|123.0000|0.0000|123.0000|") + QStringLiteral("00000000-0000-0000-0000-0000000000d1"));
  const QString guid12 = One(QStringLiteral("SELECT ImpCode FROM AmbSedLst WHERE ID = 12"));
  EXPECT_FALSE(guid12.isEmpty());
  const auto docs = Admin->Rows(QStringLiteral(
      "SELECT B.ImpCode, B.DateReg, B.NumDoc, B.SumDeb, B.BudCode, B.BaseCode, COALESCE(B.KorrCode, 0), COALESCE(B.KorrAcc, ''),"
      " COALESCE(B.C_INN, ''), COALESCE(B.CLR, 0), COALESCE(CAST(P.NumDoc AS TEXT), '-') FROM BANKDORDER B"
      " LEFT JOIN plp P ON P.keyplp = B.PlpCode ORDER BY B.NumDoc"));
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0], (QStringList{G(10), "2024-03-15 00:00:00", "5", "100.0000", "7", "44", "2", "40702", "7700000002", "0", "5"}));
  EXPECT_EQ(docs[1], (QStringList{G(11), "2024-03-15 00:00:00", "6", "20.0000", "7", "44", "0", "", "", "1", "-"}));
  EXPECT_EQ(docs[2], (QStringList{guid12, "2024-03-15 00:00:00", "7", "3.0000", "7", "44", "3", "40703", "7700000003", "0", "7"}));
  EXPECT_EQ(One(QStringLiteral("SELECT string_agg(ImpCode || '|' || CurStat || '|' || FlgExec || '|' || DateExec || '|' || CodePay || '|' || CodeRec,"
                               " ';' ORDER BY NumDoc) FROM plp")),
            G(10) + QStringLiteral("|1|1|2024-03-15 00:00:00|2|1;") + guid12 + QStringLiteral("|1|1|2024-03-15 00:00:00|3|1"));
  // Documents without a centre give their orders the workstation's.
  EXPECT_EQ(One(QStringLiteral("SELECT count(*) FROM plp WHERE RegCode IS NULL")), QStringLiteral("0"));
  const QString after = Snapshot();
  EXPECT_EQ(ExportSedDay(1, 1, message), TSedExportResult::NothingToDo);
  EXPECT_EQ(message, U("Нечего экспортировать"));
  EXPECT_EQ(Snapshot(), after);
}

// A day without a date is refused in the system's words and nothing is written.
TEST_F(SedBooksDb, ExportOfADayWithoutDateIsRefused) {
  Doc(10, 1, G(10), 2, 1, QStringLiteral("5"), QStringLiteral("2024-03-14"), QStringLiteral("100"));
  Admin->Exec(QStringLiteral("UPDATE AmbSedHdr SET DateReg = NULL WHERE ID = 1"));
  const QString before = Snapshot();
  QString message;
  EXPECT_EQ(ExportSedDay(1, 1, message), TSedExportResult::NoHeader);
  EXPECT_EQ(message, U("Не задана дата выписки. Экспорт невозможен."));
  EXPECT_EQ(Snapshot(), before);
}

// A document whose payer was set only after the first run: the second run reuses the day's
// header, makes the order and points the existing statement document to it.
TEST_F(SedBooksDb, ExportRepeatReusesTheHeaderAndLinksTheExistingStatementDocument) {
  Doc(10, 1, G(10), 2, 1, QStringLiteral("5"), QStringLiteral("2024-03-14"), QStringLiteral("100"));
  Doc(11, 1, G(11), 0, 1, QStringLiteral("6"), QStringLiteral("2024-03-14"), QStringLiteral("50"));
  QString message;
  ASSERT_EQ(ExportSedDay(1, 1, message), TSedExportResult::Done);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM plp")), QStringLiteral("1"));
  Admin->Exec(QStringLiteral("UPDATE AmbSedLst SET PayCode = 3 WHERE ID = 11"));
  ASSERT_EQ(ExportSedDay(1, 1, message), TSedExportResult::Done);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) || '|' || MAX(SumEnd) FROM BANKHORDER")), QStringLiteral("1|150.0000"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM BANKDORDER")), QStringLiteral("2"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM BANKDORDER B JOIN plp P ON P.keyplp = B.PlpCode AND P.ImpCode = B.ImpCode")),
            QStringLiteral("2"));
}

// The stops: missing correspondents on a document without a GUID, an unknown account, and a
// failure inside the run; each leaves the tables as they were.
TEST_F(SedBooksDb, ExportStopsLeaveNothingWritten) {
  Doc(10, 1, G(10), 2, 1, QStringLiteral("5"), QStringLiteral("2024-03-14"), QStringLiteral("100"));
  Doc(12, 2, QString(), 1, 0, QStringLiteral("7"), QStringLiteral("2024-03-14"), QStringLiteral("3"));
  const QString before = Snapshot();
  QString message;
  EXPECT_EQ(ExportSedDay(1, 2, message), TSedExportResult::NoCorrespondents);
  EXPECT_EQ(message, U("В документах должны быть проставлены Корреспонденты. Экспорт невозможен."));
  EXPECT_EQ(Snapshot(), before);
  for (int step : {1, 3, 4, 5, 6}) {
    SedBooksHooks::ExportStep = [step](int N) {
      if (N == step) throw std::runtime_error("injected");
    };
    EXPECT_THROW(ExportSedDay(1, 1, message), std::runtime_error) << step;
    SedBooksHooks::ExportStep = nullptr;
    EXPECT_EQ(Snapshot(), before) << step;
  }
  Admin->Exec(QStringLiteral("UPDATE AmbSedHdr SET Account = '40555'"));
  EXPECT_EQ(ExportSedDay(1, 1, message), TSedExportResult::NoAccount);
  EXPECT_EQ(message, QString());
  EXPECT_EQ(Snapshot(), before);
}

// The opening balance: the closing balance of the account's latest statement up to the day,
// a statement of the same date included, other accounts and later dates not.
TEST_F(SedBooksDb, ExportOpeningBalance) {
  struct TCase {
    const char* Name;
    const char* Earlier;  // rows of BANKHORDER (DateReg, AccCode, SumEnd)
    const char* SumBeg;
  };
  const TCase cases[] = {
      {"no earlier statement", "", "0.0000"},
      {"the same date counts", "('2024-03-10', 1, 70), ('2024-03-15', 1, 500)", "500.0000"},
      {"the latest earlier one", "('2024-03-10', 1, 70), ('2024-03-12', 1, 80)", "80.0000"},
      {"other accounts and later dates do not", "('2024-03-15', 2, 900), ('2024-03-16', 1, 999)", "0.0000"},
  };
  for (const TCase& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE BANKHORDER, BANKDORDER, plp CASCADE; DELETE FROM AmbSedLst;"));
    if (*c.Earlier)
      Admin->Exec(QStringLiteral("INSERT INTO BANKHORDER (DateReg, AccCode, SumEnd) VALUES ") + QString::fromLatin1(c.Earlier));
    Doc(10, 1, G(10), 2, 1, QStringLiteral("5"), QStringLiteral("2024-03-14"), QStringLiteral("100"));
    QString message;
    ASSERT_EQ(ExportSedDay(1, 1, message), TSedExportResult::Done) << c.Name;
    EXPECT_EQ(One(QStringLiteral("SELECT SumBeg FROM BANKHORDER WHERE ImpCode IS NOT NULL")), QString::fromLatin1(c.SumBeg)) << c.Name;
  }
}
