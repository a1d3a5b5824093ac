// The quarterly limits on the real test cluster: the proposed year of a new and a copied row,
// the year checks of the edit window driven through "Добавить", the read-only list without the
// settings right, and two clerks saving one year at once.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridZakLimit.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TenderTestFixture.h"
#include "TestDatabase.h"
#include "UserRef.h"
#include "WindowActions.h"
#include "ZakSection.h"

#include <QtCore/QDate>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Runs Body when the modal edit window is up; a window still open afterwards is cancelled so
// that a failing case cannot hang the test, and what Body typed (Typed) is dropped by "Нет".
void WithEditWindow(QAction* Command, const std::function<void(TFormZakLim*)>& Body, bool Typed = false) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TFormZakLim*>(QApplication::activeModalWidget());
    if (!form) return;
    seen = true;
    Body(form);
    if (!form->isVisible()) return;
    if (Typed)
      amb::test::leaveWithoutSaving([form] { form->BtnCancel->click(); });
    else
      form->BtnCancel->click();
  });
  Command->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(seen) << "no edit window";
}

}  // namespace

class GridZakLimitTest : public TenderTestFixture {
protected:
  void SetUp() override {
    ResetUserRefState();
    Connect();
    Admin->Exec(QStringLiteral("TRUNCATE ZakLimit"));
    OpenWorkstation();
    Zak = static_cast<TZakSection*>(Arm->AddSection(ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection")));
    Zak->SettingFlag = true;
  }
  void TearDown() override {
    ZakLimSaveStepHook = nullptr;
    TenderTestFixture::TearDown();
  }

  template <class Grid>
  std::unique_ptr<Grid> Open() {
    auto grid = std::make_unique<Grid>();
    grid->NonModal = true;
    grid->Execute();
    QApplication::processEvents();
    return grid;
  }

  // Adds a row of Year through the edit window; the messages it gave.
  QStringList Add(TGridZakLimit& G, int Year) {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    WithEditWindow(G.BtnAdd, [&](TFormZakLim* F) {
      F->EY->setText(QString::number(Year));
      F->EQ1->setText(QStringLiteral("100"));
      F->BtnOk->click();
      QApplication::processEvents();
    }, true);
    if (prompter.Asked().isEmpty()) prompter.Clear();
    return prompter.Texts();
  }

  QString Years(int Kind) {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(Y::text, ' ' ORDER BY Y) FROM ZakLimit WHERE Kind=") + QString::number(Kind));
  }

};

// The first row of a kind proposes the current year, later ones the last + 1 across gaps; a
// copy keeps its quarters and gets the next year too; the other kind counts on its own.
TEST_F(GridZakLimitTest, ProposedYear) {
  auto grid = Open<TGridZakLimitDog>();
  EXPECT_EQ(grid->windowTitle(), U("Лимиты по договорам"));
  auto proposed = [&](QAction* Command) {
    QString year;
    WithEditWindow(Command, [&](TFormZakLim* F) { year = F->EY->text().trimmed() + QLatin1Char('/') + F->EQ2->text(); });
    return year.toStdString();
  };
  const QString now = QString::number(QDate::currentDate().year());
  EXPECT_EQ(proposed(grid->BtnAdd), (now + QStringLiteral("/0,00")).toStdString());
  Admin->Exec(QStringLiteral("INSERT INTO ZakLimit (Id, Kind, Y, Q2) VALUES (1, 0, 2019, 250), (2, 0, 2015, 0), (3, 1, 2030, 0)"));
  grid->Reopen();
  EXPECT_EQ(proposed(grid->BtnAdd), "2020/0,00");
  grid->GetDataSet()->Last();  // 2015, the oldest: a copy still takes the next year
  EXPECT_EQ(proposed(grid->BtnCopy), "2020/0,00");
  grid->GetDataSet()->First();
  EXPECT_EQ(proposed(grid->BtnCopy), "2020/250,00");
  auto zapr = Open<TGridZakLimitZapr>();
  EXPECT_EQ(proposed(zapr->BtnAdd), "2031/0,00");
}

// The bounds of the year and a taken year of the same kind are refused with their message
// and nothing is written; the other kind's year is free.
TEST_F(GridZakLimitTest, YearChecks) {
  Admin->Exec(QStringLiteral("INSERT INTO ZakLimit (Id, Kind, Y) VALUES (1, 0, 2050), (2, 1, 2060)"));
  auto grid = Open<TGridZakLimitDog>();
  struct Case {
    int Year;
    const char* Message;  // nullptr: saved
  } cases[] = {{2000, nullptr}, {2100, nullptr}, {1999, "Проверьте год"}, {2101, "Проверьте год"},
               {2050, "Такой год уже есть!"}, {2060, nullptr}};
  for (const Case& c : cases) {
    const QStringList said = Add(*grid, c.Year);
    const bool saved = Admin->Scalar(QStringLiteral("SELECT count(*) FROM ZakLimit WHERE Kind=0 AND Y=") + QString::number(c.Year)) ==
                       QLatin1String("1");
    if (c.Message) {
      EXPECT_EQ(said, QStringList{U(c.Message)}) << c.Year;
      EXPECT_TRUE(c.Year == 2050 || !saved) << c.Year;
    } else {
      EXPECT_TRUE(said.isEmpty()) << c.Year << ": " << said.join(QLatin1Char('|')).toStdString();
      EXPECT_TRUE(saved) << c.Year;
    }
  }
  EXPECT_EQ(Years(0), QStringLiteral("2000 2050 2060 2100"));
  EXPECT_EQ(Years(1), QStringLiteral("2060"));
  // The stamp of the last change reaches the list.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT bool_and(ChgDate IS NOT NULL) FROM ZakLimit WHERE Kind=0 AND Y<>2050")), QStringLiteral("t"));
  grid->SetRecord(nullptr);
}

// Changing a row to the year of another row of the same kind is refused as well.
TEST_F(GridZakLimitTest, ChangeToATakenYear) {
  Admin->Exec(QStringLiteral("INSERT INTO ZakLimit (Id, Kind, Y) VALUES (1, 0, 2050), (2, 0, 2051)"));
  auto grid = Open<TGridZakLimitDog>();
  grid->GetDataSet()->First();  // 2051
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  WithEditWindow(grid->BtnChange, [&](TFormZakLim* F) {
    F->EY->setText(QStringLiteral("2050"));
    F->BtnOk->click();
    QApplication::processEvents();
  }, true);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Такой год уже есть!")});
  EXPECT_EQ(Years(0), QStringLiteral("2050 2051"));
  grid->SetRecord(nullptr);
}

// Without the settings right the rows show and nothing can be added, changed, deleted or copied.
TEST_F(GridZakLimitTest, ReadOnlyWithoutSettingsRight) {
  Admin->Exec(QStringLiteral("INSERT INTO ZakLimit (Id, Kind, Y) VALUES (1, 0, 2050)"));
  Zak->SettingFlag = false;
  auto grid = Open<TGridZakLimitDog>();
  EXPECT_EQ(grid->GetDataSet()->RecordCount(), 1);
  grid->RefreshActionControls();
  for (QAction* a : {grid->BtnAdd, grid->BtnChange, grid->BtnDelete, grid->BtnCopy})
    EXPECT_FALSE(a && a->isEnabled() && a->isVisible()) << (a ? a->objectName().toStdString() : "none");
}

// Two clerks add one year: both pass the window's check, the unique index refuses the second,
// who is told the year is taken; one row stays.
TEST_F(GridZakLimitTest, TwoClerksAddingOneYear) {
  auto grid = Open<TGridZakLimitDog>();
  ZakLimSaveStepHook = [this] { Admin->Exec(QStringLiteral("INSERT INTO ZakLimit (Id, Kind, Y) VALUES (900, 0, 2040)")); };
  EXPECT_EQ(Add(*grid, 2040), QStringList{U("Такой год уже есть!")});
  ZakLimSaveStepHook = nullptr;
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Id || ':' || Y, ' ') FROM ZakLimit")), QStringLiteral("900:2040"));
  // The refused clerk's next year goes through on the same connection.
  EXPECT_TRUE(Add(*grid, 2041).isEmpty());
  EXPECT_EQ(Years(0), QStringLiteral("2040 2041"));
  grid->SetRecord(nullptr);
}
