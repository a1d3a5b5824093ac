// The balances by CBC: the six values unique also against a second workstation, the stamps of
// the server, and the list on a workstation that is not the head centre's, as a card's page.
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "BuhSection.h"
#include "AmbSpeedButton.h"
#include "GridSpr.h"
#include "ArmFixture.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "GridRspCard.h"
#include "GuiTest.h"
#include "OstByCbcCases.h"
#include "RspOstByCbc.h"
#include "RspRecords.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

class RspOstByCbcTest : public ArmTest {
protected:
  // A new balance row of person 9001 in budget 1 at the city centre.
  void Fill(TRspOstByCbcRec& Rec, const char* Acc, double Sum) {
    Rec.ClearValues();
    SetFieldOf(Rec, QStringLiteral("BudCode"), Variant(1));
    SetFieldOf(Rec, QStringLiteral("Reg"), Variant(20));
    SetFieldOf(Rec, QStringLiteral("CodeEmp"), Variant(9001));
    SetFieldOf(Rec, QStringLiteral("CBC"), Variant(QStringLiteral("00201040000000000500")));
    SetFieldOf(Rec, QStringLiteral("Acc"), Acc ? Variant(QString::fromLatin1(Acc)) : Variant());
    SetFieldOf(Rec, QStringLiteral("DateRest"), Variant(D(2024, 1, 1)));
    SetFieldOf(Rec, QStringLiteral("SumRest"), Variant(Currency::FromDouble(Sum)));
  }
  // Opens a new row with the values of Fill in the edit window, then sets the account to Acc,
  // checks and saves it as its OK does.
  bool Save(const char* OpenAcc, const char* Acc, double Sum, const std::function<void()>& BetweenCheckAndSave = {}) {
    TRspOstByCbcRec rec(Db->DatabaseName);
    Fill(rec, OpenAcc, Sum);
    return ostbycbctest::SaveAsNew<TFormRspOstByCbc>(rec, Acc, BetweenCheckAndSave, Stamped);
  }
  bool Stamped = false;
};

// Rows that differ only in the account coexist; the same six values are refused by the
// window's check, and by the index when another workstation saved them after the check (an
// empty account counts as equal). A saved row carries the server's stamps.
TEST_F(RspOstByCbcTest, SixValuesUnique) {
  amb::test::ScriptedPrompter prompter;
  ASSERT_TRUE(Save("208.11", "208.11", 100));
  EXPECT_TRUE(Stamped);
  EXPECT_EQ(Scalar(U("SELECT (UserID = ") + QString::number(Db->GetUserCode()) +
                   U(")::text || ' ' || (ChgDate > LOCALTIMESTAMP - interval '1 hour')::text FROM AmbRspOstByCbc WHERE Acc = '208.11'")),
            QStringLiteral("true true"));
  ASSERT_TRUE(Save("208.12", "208.12", 50));
  EXPECT_TRUE(prompter.Texts().isEmpty());
  // A saved row shows who changed it last.
  {
    TRspOstByCbcRec saved(Db->DatabaseName);
    ASSERT_TRUE(saved.ReadByKey(Variant(Scalar(U("SELECT Id FROM AmbRspOstByCbc WHERE Acc = '208.12'")).toInt())));
    TFormRspOstByCbc form;
    form.SetModeAndRecord(actView, &saved);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.LChange->text().startsWith(U("Менял: "))) << form.LChange->text().toStdString();
    EXPECT_GT(form.LChange->text().size(), 8);
    EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/advance_ost_by_cbc.png")));
    form.close();
  }

  const auto otherSaves = [this] {
    Admin->Exec(U("INSERT INTO AmbRspOstByCbc (BudCode, Reg, CodeEmp, CBC, Acc, DateRest, SumRest) VALUES"
                  " (1, 20, 9001, '00201040000000000500', NULL, '2024-01-01', 5)"));
  };
  const auto save = [this](const char* OpenAcc, const char* Acc, const std::function<void()>& Between) {
    return Save(OpenAcc, Acc, 70, Between);
  };
  ostbycbctest::ExpectRepeatsRefused(prompter,
                                     {{"the window's check", "208.99", "208.11", false},
                                      {"stored at once with the same values", "208.11", "208.11", false},
                                      {"another workstation after the check, empty account", "208.98", nullptr, true}},
                                     kRspOstByCbcDuplicate, save, otherSaves);
  EXPECT_EQ(Scalar(U("SELECT string_agg(COALESCE(Acc, '-') || '=' || SumRest::int, ' ' ORDER BY Acc NULLS FIRST) FROM AmbRspOstByCbc")),
            QStringLiteral("-=5 208.11=100 208.12=50"));
}

// "Счет" takes the account chosen in the chart of accounts as it takes a typed one: by its number.
TEST_F(RspOstByCbcTest, AccountChosenInTheChart) {
  Admin->Exec(U("DELETE FROM buhplan WHERE Plan_Id='T9';"
                "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance) VALUES"
                " ('T9','201','201','Касса',0,0), ('T9','208','208','Расчеты с подотчетными лицами',0,0)"));
  SetCurrentPlanId(QStringLiteral("T9"));
  InstallRefWindowHooks();
  amb::test::ScriptedPrompter prompter;
  TRspOstByCbcRec rec(Db->DatabaseName);
  Fill(rec, nullptr, 40);
  TFormRspOstByCbc form;
  form.SetModeAndRecord(actAdd, &rec);
  form.show();
  QApplication::processEvents();
  QApplication::setActiveWindow(&form);
  bool located = false;
  amb::test::onModal([&](QWidget* W) {
    auto* grid = qobject_cast<TGridCustomDataSet*>(W);
    ASSERT_NE(grid, nullptr) << W->metaObject()->className();
    located = grid->GetDataSet()->Locate(QStringLiteral("Path"), Variant(QStringLiteral("208")), {});
    grid->BtnSelect->trigger();
  });
  ASSERT_NE(form.EAcc->Button(), nullptr);
  form.EAcc->Button()->click();
  QApplication::processEvents();
  EXPECT_TRUE(located);
  EXPECT_EQ(form.EAcc->text(), QStringLiteral("208"));
  form.BtnOk->click();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Scalar(U("SELECT COALESCE(Acc, '-') FROM AmbRspOstByCbc WHERE SumRest=40")), QStringLiteral("208"));
  SetCurrentPlanId(QString());
}

// A card without balances by CBC: change, copy and delete are greyed, and nothing is said.
TEST_F(RspOstByCbcTest, EmptyPageOffersNothingToChange) {
  TRspCardRec card(Db->DatabaseName);
  card.ClearValues();
  SetFieldOf(card, QStringLiteral("CodeEmp"), Variant(9002));
  amb::test::ScriptedPrompter prompter;
  TGridRspOstByCbc grid;
  grid.AskFilter = false;
  grid.NonModal = true;
  grid.SetMasterField(QStringLiteral("CodeEmp"));
  grid.SetMasterRecord(&card);
  grid.Execute();
  QApplication::processEvents();
  ASSERT_TRUE(grid.GetDataSet()->IsEmpty());
  EXPECT_FALSE(grid.BtnChange->isEnabled());
  EXPECT_FALSE(grid.BtnCopy->isEnabled());
  EXPECT_FALSE(grid.BtnDelete->isEnabled());
  grid.BtnChange->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
}

// On the Nagorny centre's workstation the list has no centre filter and the rows of the city
// centre are read-only; as the page of a card it lists that person's rows, and a new row takes
// the own centre, the chosen budget, the current row's date and the card's person; without a
// budget nothing is added.
TEST_F(RspOstByCbcTest, PageOfACardOnAnotherCentre) {
  Cou->CouNo = 7;
  Admin->Exec(U("INSERT INTO AmbRspOstByCbc (Id, BudCode, Reg, CodeEmp, CBC, Acc, DateRest, SumRest) OVERRIDING SYSTEM VALUE VALUES"
                " (1, 1, 7, 9001, '00201040000000000500', '208.11', '2024-02-01', 10),"
                " (2, 1, 20, 9001, '00201040000000000500', '208.11', '2024-03-01', 20),"
                " (3, 1, 7, 9002, '00201040000000000500', '208.11', '2024-02-01', 30);"));
  TRspCardRec card(Db->DatabaseName);
  card.ClearValues();
  SetFieldOf(card, QStringLiteral("CodeEmp"), Variant(9001));
  amb::test::ScriptedPrompter prompter;
  TGridRspOstByCbc grid;
  EXPECT_EQ(grid.FltCou, nullptr);
  grid.AskFilter = false;
  grid.NonModal = true;
  grid.SetMasterField(QStringLiteral("CodeEmp"));
  grid.SetMasterRecord(&card);
  grid.resize(900, 300);
  grid.Execute();
  QApplication::processEvents();
  TDataSet* ds = grid.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  QStringList rows;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QApplication::processEvents();
    rows << QStringLiteral("%1:%2").arg(ds->FieldByName(QStringLiteral("Id"))->AsInteger()).arg(grid.BtnChange->isEnabled() ? "rw" : "ro");
  }
  EXPECT_EQ(rows.join(QLatin1Char(' ')), QStringLiteral("1:rw 2:ro"));

  SetCurrentBudCode(0);
  prompter.Answer(IDOK);
  grid.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не определен бюджет")});

  SetCurrentBudCode(2);
  ds->Last();
  QString shown, during;
  amb::test::onModal([this, &shown, &during](QWidget* W) {
    during = Scalar(U("SELECT count(*) FROM AmbRspOstByCbc"));
    auto* form = qobject_cast<TFormRspOstByCbc*>(W);
    ASSERT_TRUE(form);
    TFldsRec* r = form->GetRecord();
    shown = QStringLiteral("%1 %2 %3 %4").arg(FieldIntOf(r, QStringLiteral("Reg"))).arg(FieldIntOf(r, QStringLiteral("BudCode")))
                .arg(FieldIntOf(r, QStringLiteral("CodeEmp")))
                .arg(r->FieldByName(QStringLiteral("DateRest"))->GetAsDateTime().Value() == D(2024, 3, 1).Value());
    form->BtnCancel->click();
  });
  grid.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(shown, QStringLiteral("7 2 9001 1"));
  // The new balance is written by "Сохранить" only: a cancelled window leaves the table as it was.
  EXPECT_EQ(during, QStringLiteral("3"));
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM AmbRspOstByCbc")), QStringLiteral("3"));
  grid.SetMasterRecord(nullptr);
  grid.close();
}

}  // namespace
