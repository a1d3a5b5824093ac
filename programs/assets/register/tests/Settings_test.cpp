// The calculation period, the asset settings and the configuration window.
#include "ArmCfgForm.h"
#include "AssetsFixture.h"
#include "EditSqlStrings.h"
#include "FormMain.h"
#include "GridCustomDataSet.h"
#include "GridSpr.h"
#include "GuiTest.h"
#include "MYForm.h"
#include "MonthYearEdit.h"
#include "ScriptedPrompter.h"
#include "SqlTStrings.h"
#include "StrUtils.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace assetstest;

namespace {

// The fixture supplies centre 20, workplace 04 and chart P1, and the stored section names are
// built from them: 'Рабочее место20 04' belongs to the workplace and 'Рабочее место20 04\P1' to
// one chart there. A test that spells the name differently stores a period that the loader does
// not find.
class SettingsTest : public AssetsTest {};

TEST_F(SettingsTest, PeriodPrefersTheChartSectionAndAsksWithoutOne) {
  // Both sections hold a period, March for the workplace and May for the chart, so the May result
  // below shows which one wins. The doubled backslash is C++ escaping; the database receives a
  // single one.
  Exec(U("INSERT INTO MFIniFile (Section, Name, Value) VALUES ('Рабочее место20 04','Расчетный период','01.03.2026'),"
         " ('Рабочее место20 04\\P1','Расчетный период','01.05.2026')"));
  int asked = 0;
  // This hook stands in for the month dialog. It gives July and counts its calls, so a load that
  // asked needlessly would show up both in the count and in the month.
  PickCalcPeriodHook = [&](const QString& Caption, TDateTime& Month) {
    ++asked;
    EXPECT_EQ(Caption, U("Расчетный период"));
    Month = TDateTime::EncodeDate(2026, 7, 15);
    return true;
  };
  ASSERT_TRUE(LoadCalcPeriod(false));
  EXPECT_EQ(CalcPeriod(), TDateTime::EncodeDate(2026, 5, 1));
  EXPECT_EQ(asked, 0);

  // Chart P2 has none: the latest charged month of its register is offered, the choice stored.
  SetCurrentPlanId(QStringLiteral("P2"));
  Exec(U("INSERT INTO MFCard (Name, Place, Reg, Plan_Id, LastMY) VALUES ('a','04',20,'P2','2026-02-01')"));
  // Month works both ways: it arrives holding the offered month, here February from the card's
  // LastMY, and leaves holding the choice. The choice is the 15th on purpose, because the period
  // is kept as the first of the month: 15.07.2026 becomes 01.07.2026 in memory and in the table.
  PickCalcPeriodHook = [&](const QString&, TDateTime& Month) {
    ++asked;
    EXPECT_EQ(Month, TDateTime::EncodeDate(2026, 2, 1));
    Month = TDateTime::EncodeDate(2026, 7, 15);
    return true;
  };
  // The count goes from 0 to 1 here, since the first load found its period without calling the
  // hook.
  ASSERT_TRUE(LoadCalcPeriod(true));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(CalcPeriod(), TDateTime::EncodeDate(2026, 7, 1));
  EXPECT_EQ(Scalar(U("SELECT Value FROM MFIniFile WHERE Section='Рабочее место20 04\\P2'")), QStringLiteral("01.07.2026"));

  // Cancelled, nothing changes.
  Exec(U("DELETE FROM MFIniFile WHERE Section LIKE '%P2'"));
  // The stored row has just been deleted, so the load has to ask again. The refusal makes it
  // return false, while the July period already in memory stays as it was.
  PickCalcPeriodHook = [](const QString&, TDateTime&) { return false; };
  EXPECT_FALSE(LoadCalcPeriod(true));
  EXPECT_EQ(CalcPeriod(), TDateTime::EncodeDate(2026, 7, 1));
}

TEST_F(SettingsTest, LoadAssetsSettingsLoadsTheListsOfTheCentre) {
  // The chart's period is stored beforehand, so the load can take April from it. The enterprise
  // row carries the centre number 20 in IntVal.
  Exec(U("INSERT INTO MFIniFile (Section, Name, Value, IntVal) VALUES ('Параметры предприятия','CurFirmCode','0',20),"
         " ('Рабочее место20 04\\P1','Расчетный период','01.04.2026',NULL)"));
  ASSERT_TRUE(LoadAssetsSettings());
  ASSERT_NE(EnterpriseParams(), nullptr);
  EXPECT_EQ(EnterpriseParams()->Count(), 2);
  ASSERT_NE(PaymentDocParams(), nullptr);
  EXPECT_EQ(PaymentDocParams()->Count(), 9);
  EXPECT_EQ(CalcPeriod(), TDateTime::EncodeDate(2026, 4, 1));
  // Without a workplace and no choice the start ends.
  Section->SetPlace(QString());
  // With the workplace emptied, the load turns to this hook for one. Its false return must come
  // back as false from LoadAssetsSettings, which tells the program not to go on.
  ChooseWorkplaceHook = [](QString&) { return false; };
  EXPECT_FALSE(LoadAssetsSettings());
}

// The settings item opens the payment-document list in the parameter editor and saves it.
TEST_F(SettingsTest, PaymentParametersItemEditsTheList) {
  Exec(U("INSERT INTO MFIniFile (Section, Name, Value, IntVal) VALUES ('Параметры предприятия','CurFirmCode','0',20),"
         " ('Рабочее место20 04\\P1','Расчетный период','01.04.2026',NULL)"));
  ASSERT_TRUE(LoadAssetsSettings());
  TFormMain main;
  main.ApplyVisibility();
  EXPECT_TRUE(main.nPayParams->isVisible());
  // The handler is registered before trigger() because the editor opens as a modal window inside
  // that call. It does the user's part: column 0 holds the parameter name, column 1 its value, and
  // BtnOk ends the window so that trigger() can return.
  amb::test::onModal([](QWidget* Window) {
    TSqlStrEditGrid* grid = SqlStrEditGridOf(Window);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->item(0, 0)->text(), U("Вид платежа"));
    grid->item(0, 1)->setText(U("почтой"));
    Window->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
  });
  main.nPayParams->trigger();
  // The value is read back from the table and not from the list in memory, so the test covers the
  // saving as well as the editing.
  EXPECT_EQ(Scalar(U("SELECT Value FROM MFIniFile WHERE Section='Параметры платежных документов' AND Name='Вид платежа'")),
            U("почтой"));
}

// The status bar answers no click, yet its period, budget, workplace and user read as plain text.
TEST_F(SettingsTest, StatusBarReadsAsPlainText) {
  Exec(U("INSERT INTO MFIniFile (Section, Name, Value, IntVal) VALUES ('Параметры предприятия','CurFirmCode','0',20),"
         " ('Рабочее место20 04\\P1','Расчетный период','01.04.2026',NULL)"));
  ASSERT_TRUE(LoadAssetsSettings());
  TFormMain main;
  main.UpdateStatus();
  main.resize(900, 500);
  EXPECT_FALSE(main.StatusBar->isEnabled());
  // Qt normally paints a disabled widget with its greyed palette, which would make these texts
  // hard to read. The four items are measured one by one on the widget the bar made for each
  // action; widgetForAction gives null for an action that is not on the bar, hence the check
  // before measuring.
  for (QAction* item : {main.ECalcMY, main.EBudget, main.EPlace, main.EShuser}) {
    QWidget* shown = main.StatusBar->widgetForAction(item);
    ASSERT_NE(shown, nullptr) << item->objectName().toStdString();
    EXPECT_LT(amb::test::textInk(shown), 100) << item->objectName().toStdString() << " «" << item->text().toStdString() << "»";
  }
}

TEST_F(SettingsTest, CardNumberingShowsTheSecondKindOnlyForOne) {
  // Only a stored "1" selects the second entry. "0", the unlisted number "2" and the non-numeric
  // "x" all fall back to index 0, so an odd value in the table never leaves the box without a
  // selection.
  for (const auto& [stored, index] : {std::pair{"2", 0}, std::pair{"0", 0}, std::pair{"x", 0}, std::pair{"1", 1}}) {
    // The old row is deleted first, so each pass reads the value it has just inserted and not one
    // left by the pass before.
    Exec(QStringLiteral("DELETE FROM MFIniFile WHERE Name='OfcNumGen';"
                        "INSERT INTO MFIniFile (Section, Name, Value) VALUES ('Bill params by default','OfcNumGen','%1')")
             .arg(QLatin1String(stored)));
    // The defaults are held in memory by the section. They must be loaded again after the table
    // changes and before the form is built, or the box would show the earlier value.
    Section->BillDefaults()->Load();
    TArmCfgForm form(nullptr, true);
    EXPECT_EQ(form.EOfcNumGen->currentIndex(), index) << stored;
    if (index == 0) {
      EXPECT_EQ(form.EOfcNumGen->currentText(), U("По максимальному номеру")) << stored;
    }
  }
}

// Saving for a workplace without a stored period asks the month; cancelling keeps the window.
TEST_F(SettingsTest, SavingForAWorkplaceWithoutPeriodAsksTheMonth) {
  int asked = 0;
  PickCalcPeriodHook = [&](const QString&, TDateTime&) {
    ++asked;
    // The first call answers as a cancelled dialog and later calls as an accepted one. Month is
    // left as it was offered, so the test checks that a period row exists and not which month it
    // holds.
    return asked > 1;
  };
  // The workplace is added only if it is absent, so the test works whether or not the reference
  // already has a row for 05.
  Exec(U("INSERT INTO wrkplace (place, name, GrpPlace) SELECT '05', 'Склад', 'СЧЕТА' WHERE NOT EXISTS (SELECT 1 FROM wrkplace WHERE place='05')"));
  TArmCfgForm form(nullptr, true);
  form.EPlace->setText(QStringLiteral("05"));
  bool stillOpen = false;
  amb::test::onModal([&](QWidget*) {
    // Both clicks happen while ShowModal is running. The first meets the cancelled month, and
    // processEvents lets a pending close take effect before isVisible is read; otherwise a window
    // about to close could pass for one that stayed open.
    form.BtnOk->click();
    QApplication::processEvents();
    stillOpen = form.isVisible();
    EXPECT_EQ(asked, 1);
    // The second answer gives a month: the window closes and the period is stored.
    form.BtnOk->click();
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Section->Place(), QStringLiteral("05"));
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM MFIniFile WHERE Section='Рабочее место20 05\\P1'")), QStringLiteral("1"));
  // The same save writes the numbering kind too, and the first entry of the box is stored as '0'.
  EXPECT_EQ(Scalar(U("SELECT Value FROM MFIniFile WHERE Section='Bill params by default' AND Name='OfcNumGen'")),
            QStringLiteral("0"));
}

// The legal entity is typed by its shifr and stored by its code; a workplace or legal entity
// that no reference row names, or a month left unchosen, keeps the window open and stores nothing.
TEST_F(SettingsTest, SavingChecksTheEnterpriseAndWorkplaceFirst) {
  // Deleting both shifrs first makes ЗЗ surely unknown and leaves УО with a single row. Its code
  // is one above the highest in use, so 7 gives 8, and COALESCE makes it 1 when the table is
  // empty.
  Exec(U("INSERT INTO wrkplace (place, name, GrpPlace) SELECT '05', 'Склад', 'СЧЕТА' WHERE NOT EXISTS (SELECT 1 FROM wrkplace WHERE place='05');"
         "DELETE FROM Firm WHERE shifr IN ('УО', 'ЗЗ');"
         "INSERT INTO Firm (code, shifr, name, del, path, flggrp) SELECT COALESCE(max(code), 0) + 1, 'УО', 'Управление образования', 0, '\\', ' ' FROM Firm"));
  const int firm = Scalar(U("SELECT code FROM Firm WHERE shifr='УО'")).toInt();
  ASSERT_GT(firm, 0);
  PickCalcPeriodHook = [](const QString&, TDateTime&) { return true; };
  ASSERT_TRUE(LoadAssetsSettings());
  struct Case {
    const char* Name;
    const char* Firm;
    const char* Place;
    bool MonthChosen;
    // An empty message means that no message box is expected: the user has just cancelled the
    // month and needs no explanation.
    const char* Message;
  } const cases[] = {
      {"unknown workplace", "УО", "99", true, "Запись не найдена!"},
      {"unknown legal entity", "ЗЗ", "05", true, "Запись не найдена!"},
      {"month cancelled", "УО", "05", false, ""},
  };
  // This joins everything a refused save might have touched into one string: the enterprise
  // parameters as Name=Value pairs, then a slash and the number of period rows for workplace 05
  // under any chart.
  const auto stored = [this] {
    return Scalar(U("SELECT COALESCE(string_agg(Name||'='||Value, ',' ORDER BY Name), '') FROM MFIniFile WHERE Section='Параметры предприятия'")) +
           QLatin1Char('/') + Scalar(U("SELECT count(*) FROM MFIniFile WHERE Section LIKE 'Рабочее место20 05%'"));
  };
  // The snapshot is taken after LoadAssetsSettings, so whatever the load itself stores does not
  // count as a change.
  const QString before = stored();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    amb::test::ScriptedPrompter prompter;
    // An answer is scripted just for the cases that show a message box.
    if (*c.Message) prompter.Answer(IDOK);
    PickCalcPeriodHook = [&c](const QString&, TDateTime&) { return c.MonthChosen; };
    TArmCfgForm form(nullptr, true);
    bool stayed = false;
    amb::test::onModal([&](QWidget*) {
      QApplication::setActiveWindow(&form);
      form.EFirmCode->setText(U(c.Firm));
      form.EPlace->setText(QString::fromLatin1(c.Place));
      form.BtnOk->click();
      QApplication::processEvents();
      // This is read between the refused OK and the Cancel click. After ShowModal returns the
      // window is closed in either case and could no longer tell whether OK had been refused.
      stayed = form.isVisible();
      form.BtnCancel->click();
    });
    EXPECT_NE(form.ShowModal(), mrOk);
    EXPECT_TRUE(stayed);
    if (*c.Message) {
      ASSERT_FALSE(prompter.Texts().isEmpty());
      EXPECT_TRUE(prompter.Texts().at(0).startsWith(U(c.Message))) << prompter.Texts().at(0).toStdString();
    }
    // The section must still be at 04: a refused save may not move the program to the workplace
    // typed in the box.
    EXPECT_EQ(Section->Place(), QStringLiteral("04"));
    EXPECT_EQ(stored(), before);
  }

  // The same input as in the last case, but with the month accepted, now goes through. This shows
  // that the refusals came from the one wrong entry in each case.
  PickCalcPeriodHook = [](const QString&, TDateTime&) { return true; };
  TArmCfgForm form(nullptr, true);
  amb::test::onModal([&](QWidget*) {
    form.EFirmCode->setText(U("УО"));
    form.EPlace->setText(QStringLiteral("05"));
    form.BtnOk->click();
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(Section->Place(), QStringLiteral("05"));
  // The box held the shifr УО, but the row holds the numeric code found for it.
  EXPECT_EQ(Scalar(U("SELECT Value FROM MFIniFile WHERE Section='Параметры предприятия' AND Name='CurFirmCode'")), QString::number(firm));
  EXPECT_EQ(CurrentFirmCode(), firm);
  // A new window has to go the opposite way, from the stored code back to the shifr and the name.
  TArmCfgForm again(nullptr, true);
  EXPECT_EQ(again.EFirmCode->text(), U("УО"));
  EXPECT_EQ(again.LFirmName->text(), U("Управление образования"));
}

// Each code box names its row, and its button chooses one in the reference's window.
TEST_F(SettingsTest, CodeBoxesNameAndChooseTheirRows) {
  Exec(U("INSERT INTO wrkplace (place, name, GrpPlace) SELECT '05', 'Склад', 'СЧЕТА' WHERE NOT EXISTS (SELECT 1 FROM wrkplace WHERE place='05');"
         "INSERT INTO wrkplace (place, name, GrpPlace) SELECT '04', 'Учет основных средств', 'СЧЕТА' WHERE NOT EXISTS (SELECT 1 FROM wrkplace WHERE place='04')"));
  // The hooks that open the reference windows must be in place before the button is clicked.
  InstallRefWindowHooks();
  TArmCfgForm form(nullptr, true);
  // The label is looked up by the edit's object name plus "Name", so EPlace is paired with
  // EPlaceName. A missing label gives "?", which fails the comparison instead of dereferencing
  // null.
  const auto name = [&form](const char* Edit) {
    auto* l = form.findChild<QLabel*>(QLatin1String(Edit) + QStringLiteral("Name"));
    return l ? l->text() : QStringLiteral("?");
  };
  EXPECT_EQ(form.EPlace->text(), QStringLiteral("04"));
  EXPECT_EQ(name("EPlace"), U("Учет основных средств"));
  bool located = false;
  amb::test::onModal([&](QWidget* W) {
    auto* grid = qobject_cast<TGridCustomDataSet*>(W);
    ASSERT_NE(grid, nullptr) << W->metaObject()->className();
    // Locate moves the grid's current row to 05, and BtnSelect then takes the current row. The
    // result is kept outside the handler, because a failed search would otherwise show up only as
    // a wrong code in the box.
    located = grid->GetDataSet()->Locate(QStringLiteral("place"), Variant(QStringLiteral("05")), {});
    grid->BtnSelect->trigger();
  });
  auto* button = form.findChild<QToolButton*>(QStringLiteral("EBilPlaceBtn"));
  ASSERT_NE(button, nullptr);
  button->click();
  QApplication::processEvents();
  EXPECT_TRUE(located);
  EXPECT_EQ(form.EBilPlace->text(), QStringLiteral("05"));
  EXPECT_EQ(name("EBilPlace"), U("Склад"));
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/assets_arm_settings.png")));
}

TEST_F(SettingsTest, MonthPickerScreen) {
  TDateTime month = TDateTime::EncodeDate(2026, 11, 1);
  bool cancelled = false;
  amb::test::onModal([&](QWidget* w) {
    auto* form = qobject_cast<TMYForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), U("Выбор периода"));
    EXPECT_EQ(form->eMY->GetMonth(), 11);
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/assets_month_picker.png"));
    form->BtnCancel->click();
    cancelled = true;
  });
  // Cancelling must leave the caller's month alone, so November 2026 is still there afterwards.
  // The flag proves that the handler really ran and pressed Cancel.
  EXPECT_FALSE(PickMonthYear(QString(), month));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(month, TDateTime::EncodeDate(2026, 11, 1));
  amb::test::onModal([&](QWidget* w) {
    auto* form = qobject_cast<TMYForm*>(w);
    // Year and month both change, so the result shows that the whole date is taken from the
    // editor.
    form->eMY->SetYearMonthDay(2027, 2, 1);
    form->BtnOk->click();
  });
  EXPECT_TRUE(PickMonthYear(U("Расчетный период"), month));
  EXPECT_EQ(month, TDateTime::EncodeDate(2027, 2, 1));
}

}  // namespace
