#pragma once
// A statement day of the treasury with its legal entities, settlement account and orders, shared
// by the tests of the day's books.
#include "AmbDatabase.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QString>
#include <gtest/gtest.h>
#include <memory>

namespace sedtest {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Firms: 1 the organisation (INN 7700000001, account 40101), 2 a supplier (7700000002, 40702),
// 3 another one (7700000003, 40703), 4 one with the supplier's account (7700000004, 40702). Day 1: 15.03.2024 on the settlement account 40101 (BANKACC 1,
// budget 7), GUID 00000000-0000-0000-0000-0000000000d1.
class SedBooksDb : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral(
        "TRUNCATE AmbSedHdr, AmbSedLst, plp, BANKDORDER, BANKHORDER, BANKACC, ClrPay, pay, BUHPROV CASCADE;"
        "DELETE FROM Firm WHERE code IN (1,2,3,4);"
        "INSERT INTO Firm (code, name, Inn, Account) VALUES (1, 'Организация', '7700000001', '40101'),"
        " (2, 'Поставщик', '7700000002', '40702'), (3, 'Другой', '7700000003', '40703'), (4, 'Двойник', '7700000004', '40702');"
        "INSERT INTO BANKACC (Id, Account, BudCode) VALUES (1, '40101', 7), (2, '40999', 8);"
        "INSERT INTO AmbSedHdr (ID, Kind, ImpCode, DateReg, Account, FlgCorr)"
        " VALUES (1, 0, '00000000-0000-0000-0000-0000000000d1', '2024-03-15', '40101', 0);"));
    Db = amb::test::OpenCurrentOnTest();
  }
  void TearDown() override { FreeCurrentDatabase(); }

  // An outgoing (Dir 2) or incoming (Dir 1) document of day 1 from Pay to Rec, with the firms'
  // INN and accounts; Guid empty for none.
  void Doc(int Id, int Dir, const QString& Guid, int Pay, int Rec, const QString& Num, const QString& Date, const QString& Sum,
           int Clr = 0) {
    const auto firm = [](int Code, const char* What) {
      if (Code == 0) return QStringLiteral("NULL");
      return QStringLiteral("(SELECT %1 FROM Firm WHERE code = %2)").arg(QLatin1String(What)).arg(Code);
    };
    Admin->Exec(QStringLiteral("INSERT INTO AmbSedLst (ID, HdrCode, ImpCode, IsDeb, PayCode, RecCode, NUM_SED, NUM_PP, DATE_PP, SUM_PP,"
                               " INN_PAY, BS_PAY, CNAME_PAY, INN_RCP, BS_RCP, CNAME_RCP, PURPOSE, VID_PL, CLR)"
                               " VALUES (%1, 1, %2, %3, %4, %5, 'T%1', '%6', '%7', %8, %9, %10, %11, %12, %13, %14, 'Оплата %1', 3, %15)")
                    .arg(Id)
                    .arg(Guid.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + Guid + QLatin1Char('\''))
                    .arg(Dir)
                    .arg(Pay == 0 ? QStringLiteral("NULL") : QString::number(Pay))
                    .arg(Rec == 0 ? QStringLiteral("NULL") : QString::number(Rec))
                    .arg(Num, Date, Sum, firm(Pay, "Inn"), firm(Pay, "Account"), firm(Pay, "name"), firm(Rec, "Inn"),
                         firm(Rec, "Account"), firm(Rec, "name"))
                    .arg(Clr));
  }
  // A statement document made from the document of Guid.
  int Bnk(const QString& Guid, int Dir, const QString& Sum, int KeyPay = 0) {
    return Admin
        ->Rows(QStringLiteral("INSERT INTO BANKDORDER (hcode, ImpCode, IsDeb, SumDeb, SumCre, NumDoc, DateReg, KeyPay)"
                              " VALUES (99, '%1', %2, %3, %4, '1', '2024-03-15', %5) RETURNING code")
                   .arg(Guid)
                   .arg(Dir)
                   .arg(Dir == 1 ? Sum : QStringLiteral("0"), Dir == 1 ? QStringLiteral("0") : Sum)
                   .arg(KeyPay == 0 ? QStringLiteral("NULL") : QString::number(KeyPay)))[0][0]
        .toInt();
  }
  // A payment order; Guid empty for one not linked.
  int Plp(int Num, const QString& Date, const QString& Sum, int Pay, int Rec, int CurStat = 1, const QString& Guid = QString()) {
    return Admin
        ->Rows(QStringLiteral("INSERT INTO plp (NumDoc, DateReg, SumDoc, CodePay, CodeRec, CurStat, ImpCode)"
                              " VALUES (%1, '%2', %3, %4, %5, %6, %7) RETURNING keyplp")
                   .arg(Num)
                   .arg(Date, Sum)
                   .arg(Pay)
                   .arg(Rec)
                   .arg(CurStat)
                   .arg(Guid.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + Guid + QLatin1Char('\'')))[0][0]
        .toInt();
  }
  QString One(const QString& Sql) {
    const auto rows = Admin->Rows(Sql);
    return rows.empty() || rows[0].isEmpty() ? QString() : rows[0][0];
  }
  // The whole of the tables an export writes, as text, to compare before and after.
  QString Snapshot() {
    QString s;
    for (const char* t : {"SELECT * FROM BANKHORDER ORDER BY Code", "SELECT * FROM BANKDORDER ORDER BY code",
                          "SELECT * FROM plp ORDER BY keyplp", "SELECT ID, ImpCode, PayCode, RecCode, CLR FROM AmbSedLst ORDER BY ID"})
      for (const QStringList& r : Admin->Rows(QString::fromLatin1(t))) s += r.join(QLatin1Char('|')) + QLatin1Char('\n');
    return s;
  }
  static QString G(int N) { return QStringLiteral("00000000-0000-0000-0000-%1").arg(N, 12, 10, QLatin1Char('0')); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  amb::test::ScriptedPrompter Script;
};

}  // namespace sedtest
