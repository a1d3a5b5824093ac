// The clients' balances by CBC: the six values unique also against a second workstation, the
// server's stamps, and the list on the city head centre's workstation by budget and centre.
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "Budget.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridCliOstByCbc.h"
#include "OstByCbcCases.h"
#include "ScriptedPrompter.h"
#include "StatementFixture.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

using stmt::U;

TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

class CliOstByCbcTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    InstallListWindowHooks();
    Sql("TRUNCATE AmbCliOstByCbc; DELETE FROM CouHdrRights;"
        "DELETE FROM AmbReg WHERE Id IN (7, 20); INSERT INTO AmbReg (Id, Shifr, Name, IsClose) VALUES"
        " (7, '007', 'Нагорный', 0), (20, '020', 'Город', 0);"
        "DELETE FROM Firm WHERE code BETWEEN 9101 AND 9103;"
        "INSERT INTO Firm (code, shifr, name, del, path, flggrp, Kind) VALUES"
        " (9101, 'ШК', 'Школа', 0, '\\', '', 0), (9102, 'САД', 'Детский сад', 0, '\\', '', 0);");
    static_cast<TCouSection*>(Arm->FindSection(QStringLiteral("Cou")))->CouNo = 20;
    ResetCouCaches();
    ResetCouRights();
    SetCurrentBudCode(1);
  }
  void TearDown() override {
    SetCurrentBudCode(0);
    ResetCouRights();
    ResetCouCaches();
    StatementTest::TearDown();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // A new balance of client 9101 in budget 1 at the city centre.
  void Fill(TCliOstByCbcRec& Rec, const char* Acc, double Sum) {
    Rec.ClearValues();
    SetFieldOf(Rec, QStringLiteral("BudCode"), Variant(1));
    SetFieldOf(Rec, QStringLiteral("Reg"), Variant(20));
    SetFieldOf(Rec, QStringLiteral("FirmCode"), Variant(9101));
    SetFieldOf(Rec, QStringLiteral("CBC"), Variant(QStringLiteral("00011302994040000130")));
    SetFieldOf(Rec, QStringLiteral("Acc"), Acc ? Variant(QString::fromLatin1(Acc)) : Variant());
    SetFieldOf(Rec, QStringLiteral("DateRest"), Variant(D(2026, 1, 1)));
    SetFieldOf(Rec, QStringLiteral("SumRest"), Variant(Currency::FromDouble(Sum)));
  }
  // Opens a new row with the values of Fill in the edit window, then sets the account to Acc,
  // checks and saves it as its OK does.
  bool Save(const char* OpenAcc, const char* Acc, double Sum, const std::function<void()>& BetweenCheckAndSave = {}) {
    TCliOstByCbcRec rec(CurrentDatabaseName());
    Fill(rec, OpenAcc, Sum);
    return ostbycbctest::SaveAsNew<TFormCliOstByCbc>(rec, Acc, BetweenCheckAndSave, Stamped);
  }
  bool Stamped = false;
};

// Rows that differ only in the account coexist; the same six values are refused by the
// window's check, and by the index when another workstation saved them after the check (an
// empty account counts as equal). A saved row carries the server's stamps.
TEST_F(CliOstByCbcTest, SixValuesUnique) {
  amb::test::ScriptedPrompter prompter;
  ASSERT_TRUE(Save("205.31", "205.31", 100));
  EXPECT_TRUE(Stamped);
  EXPECT_EQ(Scalar(U("SELECT (UserID = ") + QString::number(CurrentDatabase()->GetUserCode()) +
                   U(")::text || ' ' || (ChgDate > LOCALTIMESTAMP - interval '1 hour')::text FROM AmbCliOstByCbc WHERE Acc = '205.31'")),
            QStringLiteral("true true"));
  ASSERT_TRUE(Save("205.32", "205.32", 50));
  EXPECT_TRUE(prompter.Texts().isEmpty());

  const auto otherSaves = [this] {
    Sql("INSERT INTO AmbCliOstByCbc (Id, BudCode, Reg, FirmCode, CBC, Acc, DateRest, SumRest) VALUES"
        " (900, 1, 20, 9101, '00011302994040000130', NULL, '2026-01-01', 5)");
  };
  const auto save = [this](const char* OpenAcc, const char* Acc, const std::function<void()>& Between) {
    return Save(OpenAcc, Acc, 70, Between);
  };
  ostbycbctest::ExpectRepeatsRefused(prompter,
                                     {{"the window's check", "205.99", "205.31", false},
                                      {"another workstation after the check, empty account", "205.98", nullptr, true}},
                                     kCliOstByCbcDuplicate, save, otherSaves);
  EXPECT_EQ(Scalar(U("SELECT string_agg(COALESCE(Acc, '-') || '=' || SumRest::int, ' ' ORDER BY Acc NULLS FIRST) FROM AmbCliOstByCbc")),
            QStringLiteral("-=5 205.31=100 205.32=50"));
}

// On the head centre's workstation the list shows the chosen budget's rows of every centre up to
// the city's; a row of a centre the user may not change keeps copy, change and delete disabled.
// A new row takes the own centre, the budget and the current row's date (today in an empty
// list); without a budget nothing is added; a copy saved unchanged is a duplicate.
TEST_F(CliOstByCbcTest, ListOnTheHeadCentre) {
  Sql("INSERT INTO AmbCliOstByCbc (Id, BudCode, Reg, FirmCode, CBC, Acc, DateRest, SumRest, UserID, ChgDate) VALUES"
      " (1, 1, 20, 9101, '00011302994040000130', '205.31', '2026-02-01', 10, 1, '2026-02-03 10:15'),"
      " (2, 1, 7, 9102, '00011302994040000130', '205.31', '2026-03-01', 20, NULL, NULL),"
      " (3, 2, 20, 9101, '00011302994040000130', '205.31', '2026-02-01', 30, NULL, NULL);");
  amb::test::ScriptedPrompter prompter;
  auto grid = std::make_unique<TGridCliOstByCbc>();
  ASSERT_NE(grid->FltCou, nullptr);
  grid->FltCou->SetIsOn(false);
  TGridCliOstByCbc* w = Open(std::move(grid));
  EXPECT_EQ(w->windowTitle(), U("Остатки клиентов по КБК"));
  EXPECT_EQ(Captions(w->Grid), "Дата|ЦОУ|Клиент|КБК|Счет|Сумма|Изменил");
  TDataSet* ds = w->GetDataSet();
  QStringList rows;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QApplication::processEvents();
    rows << QStringLiteral("%1:%2%3%4").arg(ds->FieldByName(QStringLiteral("Id"))->AsInteger())
                .arg(w->BtnCopy->isEnabled() ? "c" : "-").arg(w->BtnChange->isEnabled() ? "w" : "-").arg(w->BtnDelete->isEnabled() ? "d" : "-");
  }
  EXPECT_EQ(rows.join(QLatin1Char(' ')), QStringLiteral("1:cwd 2:---"));
  EXPECT_TRUE(amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/invoice_cli_ost_by_cbc.png")));
  ds->First();
  EXPECT_TRUE(ds->FieldByName(QStringLiteral("UsrName"))->DisplayText().startsWith(U("03.02.2026 10:15")))
      << ds->FieldByName(QStringLiteral("UsrName"))->DisplayText().toStdString();

  SetCurrentBudCode(0);
  prompter.Answer(IDOK);
  Press(actAdd);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не определен бюджет")});

  const auto added = [&](int Budget, bool Last) {
    SetCurrentBudCode(Budget);
    w->Reopen();
    QApplication::processEvents();
    if (Last) w->GetDataSet()->Last();
    QString shown;
    amb::test::onModal([&shown](QWidget* W) {
      auto* form = qobject_cast<TFormCliOstByCbc*>(W);
      ASSERT_TRUE(form);
      TFldsRec* r = form->GetRecord();
      shown = QStringLiteral("%1 %2 %3").arg(FieldIntOf(r, QStringLiteral("Reg"))).arg(FieldIntOf(r, QStringLiteral("BudCode")))
                  .arg(r->FieldByName(QStringLiteral("DateRest"))->GetAsDateTime().ToDate().toString(Qt::ISODate));
      form->BtnCancel->click();
    });
    Press(actAdd);
    return shown;
  };
  EXPECT_EQ(added(1, true), QStringLiteral("20 1 ") + QStringLiteral("2026-03-01"));
  EXPECT_EQ(added(3, false), QStringLiteral("20 3 ") + QDate::currentDate().toString(Qt::ISODate));
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM AmbCliOstByCbc")), QStringLiteral("3"));

  SetCurrentBudCode(1);
  w->Reopen();
  QApplication::processEvents();
  w->GetDataSet()->First();
  prompter.Clear();
  prompter.Answer(IDOK);
  QString copied;
  amb::test::onModal([&copied](QWidget* W) {
    auto* form = qobject_cast<TFormCliOstByCbc*>(W);
    ASSERT_TRUE(form);
    TFldsRec* r = form->GetRecord();
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/invoice_cli_ost_by_cbc_form.png")));
    copied = QStringLiteral("%1 %2 %3").arg(FieldIntOf(r, QStringLiteral("FirmCode"))).arg(r->FieldByName(QStringLiteral("CBC"))->GetAsString())
                 .arg(r->FieldByName(QStringLiteral("UserID"))->IsNull() ? "unstamped" : "stamped");
    form->BtnOk->click();
    QApplication::processEvents();
    form->BtnCancel->click();
  });
  Press(actCopy);
  EXPECT_EQ(copied, QStringLiteral("9101 00011302994040000130 unstamped"));
  EXPECT_EQ(prompter.Texts(), QStringList{kCliOstByCbcDuplicate});
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM AmbCliOstByCbc")), QStringLiteral("3"));
}

}  // namespace

namespace {

// Another centre's workstation has no centre filter and lists its own centre's rows only.
TEST_F(CliOstByCbcTest, ListOnAnotherCentre) {
  Sql("INSERT INTO AmbCliOstByCbc (Id, BudCode, Reg, FirmCode, CBC, Acc, DateRest, SumRest) VALUES"
      " (1, 1, 20, 9101, '00011302994040000130', '205.31', '2026-02-01', 10),"
      " (2, 1, 7, 9102, '00011302994040000130', '205.31', '2026-03-01', 20);");
  static_cast<TCouSection*>(Arm->FindSection(QStringLiteral("Cou")))->CouNo = 7;
  ResetCouCaches();
  ResetCouRights();
  auto grid = std::make_unique<TGridCliOstByCbc>();
  EXPECT_EQ(grid->FltCou, nullptr);
  TGridCliOstByCbc* w = Open(std::move(grid));
  TDataSet* ds = w->GetDataSet();
  QStringList ids;
  for (ds->First(); !ds->Eof(); ds->Next()) ids << ds->FieldByName(QStringLiteral("Id"))->AsString();
  EXPECT_EQ(ids.join(QLatin1Char(',')), QStringLiteral("2"));
}

}  // namespace
