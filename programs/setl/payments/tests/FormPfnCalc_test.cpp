// The accrual window driven as a clerk drives it, on the real test cluster.
#include "AmbDatabase.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormPfnCalc.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Kept outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup,
// which for QString searches the global namespace. It makes failure messages show the text itself.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

// Gives each test one guard bill that can earn a penalty and one fine bill that already occupies a
// label. Admin looks at the tables over its own connection, apart from the one the window uses.
class FormPfnCalcTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Bill 1 is 1000 at 0.1 percent a day from 1 March 2026, unpaid. Bill 2 exists for its label
    // "ЗАНЯТ", which the taken-label case runs into. The sequence moves to 100 so that bills added
    // by an accrual don't meet these keys.
    Admin->Exec(U("TRUNCATE bill, listpay, listfine RESTART IDENTITY;"
                  "DELETE FROM Firm WHERE code = 901;"
                  "INSERT INTO Firm (code, name, del) VALUES (901, 'ООО Альфа', 0);"
                  "INSERT INTO bill (keybill, place, sprpay, codepay, keycnt, numdem, pmonth, pyear, sumprc, sumstr, sumpay, fine,"
                  " datefine, flgfull) VALUES (1, 'guard', 1, 901, 1, 'Д-1', 3, 2026, 1000, 0, 0, 0.1, '2026-03-01', 0);"
                  "INSERT INTO bill (keybill, place, packet, sprpay, codepay) VALUES (2, 'fine', 'ЗАНЯТ', 1, 901);"
                  "SELECT setval(pg_get_serial_sequence('bill','keybill'), 100)"));
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
  }
  void TearDown() override { FreeCurrentDatabase(); }
  // Focus into Edit, its text replaced by typing, and the focus on to Next.
  static void Type(QWidget* Edit, const QString& Text, QWidget* Next) {
    Edit->setFocus();
    static_cast<QLineEdit*>(Edit)->selectAll();
    amb::test::typeText(Edit, Text);
    // Leaving the control is what sets off its checks and the label's update, so the focus has to
    // move on; processEvents then lets queued work finish before the test looks at the result.
    Next->setFocus();
    QApplication::processEvents();
  }
  // Keyboard focus belongs to the active window, so the form is activated explicitly before a test
  // types or asks for the focus widget.
  static void Show(TFormPfnCalc& F) {
    F.show();
    F.activateWindow();
    QApplication::setActiveWindow(&F);
    QApplication::processEvents();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// The label follows the registration date while it is the default; a label of the clerk's own
// stays.
TEST_F(FormPfnCalcTest, LabelFollowsTheRegistrationDate) {
  TFormPfnCalc f;
  f.SetDefaults(D(2026, 12, 16), D(2026, 12, 1), D(2026, 12, 31));
  Show(f);
  // The default label is "П" with the registration date as day, month and two-digit year:
  // 16.12.2026 gives П161226.
  EXPECT_EQ(f.ePacket->text(), U("П161226"));
  EXPECT_EQ(f.EMinMonth->text(), QStringLiteral("12"));
  EXPECT_EQ(f.EMaxYear->text(), QStringLiteral("2026"));
  EXPECT_EQ(f.EDateBegin->text(), QStringLiteral("01.12.2026"));
  // The date is typed as digits alone; the control supplies the dots.
  Type(f.eDateReg, QStringLiteral("17122026"), f.ePacket);
  EXPECT_EQ(f.Values().FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), D(2026, 12, 17));
  EXPECT_EQ(f.ePacket->text(), U("П171226"));
  // From here the label no longer equals the default for the date, so the next change of date must
  // leave it alone.
  Type(f.ePacket, U("МОЙ"), f.eDateReg);
  Type(f.eDateReg, QStringLiteral("18122026"), f.ePacket);
  EXPECT_EQ(f.ePacket->text(), U("МОЙ"));
}

// Each refusal of the start names its reason and leaves the window open on the control at fault.
TEST_F(FormPfnCalcTest, StartChecks) {
  // A lower bound of month 0 and year 0 passes the date checks, as the label cases show, whereas
  // month 0 with year 2026 is refused. The label cases have valid dates, so that the label is what
  // stops them.
  struct TCase {
    const char* Name;
    const char* MinMonth;
    const char* MinYear;
    const char* MaxMonth;
    const char* Packet;
    const char* Message;
    const char* Focus;
  } cases[] = {
      {"upper bound no date", "", "", "13", "П1", "Неправильная дата!", "EMaxMonth"},
      {"lower bound no date", "0", "2026", "3", "П1", "Неправильная дата!", "EMinMonth"},
      {"lower after upper", "4", "2026", "3", "П1", "Начальная дата больше конечной!", "EMinMonth"},
      {"label taken", "0", "0", "3", "ЗАНЯТ", "Такой пакет расчета уже есть!", "ePacket"},
      {"label empty", "0", "0", "3", "", "Обязательный ввод!", "ePacket"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFormPfnCalc f;
    f.SetDefaults(D(2026, 3, 16), D(2026, 3, 1), D(2026, 3, 31));
    // Set before the window is shown and without typing, so the check on leaving a field doesn't
    // step in first and the start button has to find the fault.
    f.EMinMonth->setText(U(c.MinMonth));
    f.EMinYear->setText(U(c.MinYear));
    f.EMaxMonth->setText(U(c.MaxMonth));
    f.ePacket->setText(U(c.Packet));
    Show(f);
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    f.bCalc->click();
    QApplication::processEvents();
    // value(0) gives an empty string when no message came, so the check fails instead of reading
    // past the list. Only the beginning is compared, which leaves room for further text in the
    // message.
    EXPECT_TRUE(prompter.Texts().value(0).startsWith(U(c.Message))) << prompter.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), QLatin1String(c.Focus));
    EXPECT_TRUE(f.isVisible());
    // A refused start must not have written a single penalty row.
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM listfine")), QStringLiteral("0"));
  }
}

// A month out of range takes the focus back when the clerk leaves it.
TEST_F(FormPfnCalcTest, MonthOutOfRangeKeepsTheFocus) {
  TFormPfnCalc f;
  f.SetDefaults(D(2026, 3, 16), D(2026, 3, 1), D(2026, 3, 31));
  Show(f);
  // Type hands the focus to the year, so finding it on the month afterwards means the form took it
  // back. With 03 it stays on the year.
  Type(f.EMaxMonth, QStringLiteral("13"), f.EMaxYear);
  EXPECT_EQ(QApplication::focusWidget(), f.EMaxMonth);
  Type(f.EMaxMonth, QStringLiteral("03"), f.EMaxYear);
  EXPECT_EQ(QApplication::focusWidget(), f.EMaxYear);
}

// An accrual that ran ends with its message and makes its period the next opening's default; a
// window closed without one changes nothing.
TEST_F(FormPfnCalcTest, AccrualRunsAndItsPeriodIsRemembered) {
  amb::test::ScriptedPrompter prompter;
  // Answers the closing message of the accrual; without it that message would have no reply.
  prompter.Answer(IDOK);
  QString shown;
  // ShowPenaltyAccrual holds the test until its window closes, so the typing is prepared
  // beforehand and runs inside the modal window.
  amb::test::onModal([&](QWidget* W) {
    auto* f = static_cast<TFormPfnCalc*>(W);
    QApplication::processEvents();
    Type(f->EMaxMonth, QStringLiteral("03"), f->EMaxYear);
    Type(f->EMaxYear, QStringLiteral("2026"), f->EDateBegin);
    // Zeros in month and year leave the period without a lower bound.
    Type(f->EMinMonth, QStringLiteral("00"), f->EMinYear);
    Type(f->EMinYear, QStringLiteral("0000"), f->EDateBegin);
    Type(f->EDateBegin, QStringLiteral("01032026"), f->eDateEnd);
    Type(f->eDateEnd, QStringLiteral("31032026"), f->ePacket);
    Type(f->ePacket, QStringLiteral("T1"), f->bCalc);
    f->bCalc->click();
  });
  EXPECT_TRUE(ShowPenaltyAccrual());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Начисление окончено.")});
  // 1000 at 0.1 percent for 31 days is 31.00. The server counts the end day here, while the
  // client's tCFines leaves it out and reckons 30 days for the same dates.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(numday||' '||sumcalc::numeric(19,2), ';') FROM listfine")),
            QStringLiteral("31 31.00"));

  // The first pass types another start date and cancels; the second types nothing and must still
  // find 01.03.2026, which shows that a cancelled window isn't remembered.
  for (const char* begin : std::initializer_list<const char*>{"05032026", nullptr}) {
    amb::test::onModal([&](QWidget* W) {
      auto* f = static_cast<TFormPfnCalc*>(W);
      QApplication::processEvents();
      // Read before any typing, so it holds the defaults the window opened with.
      shown = f->EDateBegin->text() + QLatin1Char(' ') + f->eDateEnd->text();
      if (begin) Type(f->EDateBegin, QLatin1String(begin), f->eDateEnd);
      f->bCancel->click();
    });
    EXPECT_FALSE(ShowPenaltyAccrual());
    EXPECT_EQ(shown, QStringLiteral("01.03.2026 31.03.2026"));
  }
}

TEST_F(FormPfnCalcTest, Picture) {
  TFormPfnCalc f;
  f.SetDefaults(D(2026, 12, 16), D(2026, 12, 1), D(2026, 12, 31));
  Show(f);
  EXPECT_TRUE(amb::test::grabPng(&f, amb::test::screensFolder() + QStringLiteral("/FormPfnCalc.png")));
}

}  // namespace
