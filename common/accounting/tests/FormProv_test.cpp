// The entry window driven as a user drives it, on the real database.
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BuhRecords.h"
#include "DateEdit.h"
#include "EntryPagesFixture.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "QueryUtils.h"
#include "ChartLockWatch.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <atomic>
#include <thread>

using entrytest::U;

namespace {

class FormProvTest : public entrytest::EntryPagesTest {
protected:
  // A new entry of document 5 as the entries page prepares it.
  void NewEntry(TProvRec& Rec, const char* Deb = "101.1", const char* Cre = "201") {
    Rec.ClearValues();
    auto set = [&](const char* F, const QString& V) { Rec.FieldByName(QLatin1String(F))->SetAsString(V); };
    set("NumDoc", QStringLiteral("A-1"));
    Rec.FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(D(6, 1));
    Rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(6, 1));
    set("Table_Id", QStringLiteral("tst_prvdoc"));
    Rec.FieldByName(QStringLiteral("Doc_Id"))->SetAsInteger(5);
    set("Deb", QString::fromUtf8(Deb));
    set("Cre", QString::fromUtf8(Cre));
    set("DebCOSGU", QStringLiteral("211"));
    set("CreCOSGU", QStringLiteral("211"));
    for (const char* f : {"DebReg", "CreReg", "Reg"}) Rec.FieldByName(QLatin1String(f))->SetAsInteger(7);
    Rec.FieldByName(QStringLiteral("ZhoCode"))->SetAsInteger(3);
    Rec.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(5);
    Rec.FieldByName(QStringLiteral("SumPrv"))->SetAsCurrency(Currency::Parse(QStringLiteral("100")));
  }
  static void Ok(TFormProv* F) { F->BtnOk->click(); }
};

// Refusals keep the window open with the message and the focus on the control at fault.
TEST_F(FormProvTest, SaveChecksRefuseInTheirOrder) {
  struct TCase {
    const char* Name;
    const char* Deb;
    const char* Cre;
    int DebReg, CreReg;
    const char* Message;
    const char* Focus;
  };
  const TCase cases[] = {
      {"placeholder", "ДБ", "201", 7, 7, "Введите счет", "EDeb"},
      {"pattern", "101*", "201", 7, 7, "Введите счет", "EDeb"},
      {"unknown", "999", "201", 7, 7, "Нет счета 999", "EDeb"},
      {"parent account", "101", "201", 7, 7, "Введите субсчет для счета 101", "EDeb"},
      {"parent credit", "101.1", "101", 7, 7, "Введите субсчет для счета 101", "ECre"},
      {"budget account without CBC", "201.11", "201", 7, 7, "Введите КБК", "EDebCBC"},
      {"centres elsewhere", "101.1", "201", 20, 20, "Хоть один ЦОУ должен быть 7 - ", "EDebReg"},
      {"forbidden pair", "401.10", "201", 7, 7, "Недопустимая проводка", "EDeb"},
  };
  for (const TCase& c : cases) {
    TProvRec rec;
    NewEntry(rec, c.Deb, c.Cre);
    rec.FieldByName(QStringLiteral("DebReg"))->SetAsInteger(c.DebReg);
    rec.FieldByName(QStringLiteral("CreReg"))->SetAsInteger(c.CreReg);
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    QString focus;
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TFormProv*>(W);
      ASSERT_NE(f, nullptr);
      Ok(f);
      EXPECT_TRUE(f->isVisible()) << c.Name << ": a refused entry keeps its window";
      focus = f->focusWidget() ? f->focusWidget()->objectName() : QString();
      f->BtnCancelClick();
    });
    EXPECT_FALSE(ShowEntryForm(actAdd, &rec, false, false)) << c.Name;
    EXPECT_EQ(prompter.Texts().size(), 1) << c.Name;
    EXPECT_TRUE(prompter.Texts().value(0).startsWith(U(c.Message))) << c.Name << ": " << prompter.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(focus, QLatin1String(c.Focus)) << c.Name;
    EXPECT_EQ(Entries(), QString()) << c.Name;
  }
}

// A sum changed within the kopeck keeps the template's rule; a sum changed more is the user's.
TEST_F(FormProvTest, ChangedSumBecomesTheUsersOwn) {
  struct TCase {
    const char* Typed;
    const char* Expected;
  };
  const TCase cases[] = {{"100,004", "101.1>201=100.00 %/18 "}, {"100,01", "101.1>201=100.01 =/0 "}};
  for (const TCase& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE BUHPROV"));
    TProvRec rec;
    NewEntry(rec);
    rec.FieldByName(QStringLiteral("Sign"))->SetAsString(QStringLiteral("%"));
    rec.FieldByName(QStringLiteral("Value"))->SetAsCurrency(Currency::Parse(QStringLiteral("18")));
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TFormProv*>(W);
      f->eSumPrv->setText(QLatin1String(c.Typed));
      Ok(f);
    });
    EXPECT_TRUE(ShowEntryForm(actAdd, &rec, false, false)) << c.Typed;
    EXPECT_EQ(Entries(), U(c.Expected)) << c.Typed;
  }
}

// An entry of a closed period opens for view after the closing message.
TEST_F(FormProvTest, ClosedPeriodEntryOpensForView) {
  CloseBefore(3, 1);
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (KeyProv, Plan_Id, Deb, Cre, SumPrv, DateReg, DateDoc, BudCode, Table_Id, Doc_Id)"
                             " VALUES (40, 'P1', '101.1', '201', 5, '") + Iso(2, 1) + QStringLiteral("', '") + Iso(2, 1) +
              QStringLiteral("', 5, 'tst_prvdoc', 5)"));
  TProvRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(40)));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  int mode = -1;
  bool okShown = true;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormProv*>(W);
    mode = f->Mode;
    okShown = f->BtnOk->isVisible();
    f->BtnCancelClick();
  });
  EXPECT_FALSE(ShowEntryForm(actChange, &rec, false, false));
  EXPECT_EQ(mode, int(actView));
  EXPECT_FALSE(okShown);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Дата регистрации меньше даты\nпоследнего закрытого периода проводок")});
}

// Repeat mode: each save opens a fresh window with the sum cleared; the cancel answers the last.
TEST_F(FormProvTest, RepeatModeSavesUntilCancelled) {
  amb::test::ScriptedPrompter prompter;
  TProvRec rec;
  NewEntry(rec);
  int shown = 0;
  QStringList sums;
  std::function<void(QWidget*)> step = [&](QWidget* W) {
    auto* f = qobject_cast<TFormProv*>(W);
    ASSERT_NE(f, nullptr);
    // A window that is closing may still be the modal one for a moment.
    if (f->property("seen").toBool()) {
      amb::test::onModal(step);
      return;
    }
    f->setProperty("seen", true);
    ++shown;
    sums << f->eSumPrv->text();
    if (shown > 3) {
      f->BtnCancelClick();
      return;
    }
    amb::test::onModal(step);
    f->eSumPrv->setText(QString::number(shown * 10));
    f->eSumPrv->PostToField();  // as leaving the edit does
    Ok(f);
  };
  amb::test::onModal(step);
  EXPECT_TRUE(ShowEntryForm(actAdd, &rec, true, false));
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(prompter.Texts(), QStringList());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(SumPrv::numeric(19,0)::text, ' ' ORDER BY KeyProv) FROM BUHPROV")), QStringLiteral("10 20 30"));
  EXPECT_EQ(QString::number(rec.FieldByName(QStringLiteral("KeyProv"))->GetAsInteger()), Scalar(QStringLiteral("SELECT MAX(KeyProv) FROM BUHPROV")));
  EXPECT_EQ(rec.FieldByName(QStringLiteral("SumPrv"))->GetAsCurrency(), Currency::Parse(QStringLiteral("30")));
  // Number and date are the entries' own in repeat mode.
  EXPECT_EQ(sums.value(1), QStringLiteral("0,00"));

  TProvRec none;
  NewEntry(none);
  amb::test::onModal([](QWidget* W) { qobject_cast<TFormProv*>(W)->BtnCancelClick(); });
  EXPECT_FALSE(ShowEntryForm(actAdd, &none, true, false));
}

// The window as a user edits it: automatic text, propagated CBC, the proposed sum, the journal.
TEST_F(FormProvTest, EditingFollowsTheAccounts) {
  TProvRec rec;
  NewEntry(rec, "", "201");
  rec.FieldByName(QStringLiteral("Comm"))->Clear();
  TFormProv form;
  form.SetModeAndRecord(actAdd, &rec);
  form.show();
  QApplication::processEvents();
  EXPECT_FALSE(form.eNumDoc->isEnabled());
  EXPECT_FALSE(form.eDateDoc->isEnabled());
  EXPECT_EQ(form.lPlan->text(), U("План счетов: P1"));
  auto comm = [&] { return rec.FieldByName(QStringLiteral("Comm"))->GetAsString(); };
  auto choose = [&](TAmbFldRefLookup* E, const char* Account) {
    E->setFocus();
    E->setText(QLatin1String(Account));
    // Leaving the lookup resolves the typed account and writes it.
    E->IsValid();
  };
  choose(form.EDeb, "101.1");
  EXPECT_EQ(comm(), U("Здания-Касса"));
  choose(form.EDeb, "401.10");
  EXPECT_EQ(comm(), U("Доходы-Касса"));
  form.eComm->setText(U("Свой текст"));
  form.eComm->PostToField();
  choose(form.EDeb, "101.1");
  EXPECT_EQ(comm(), U("Свой текст"));
  EXPECT_EQ(form.EAllDeb->text(), QStringLiteral("101.1-310"));

  // The debit's code goes to an empty credit at once and to a filled one when the user agrees.
  amb::test::ScriptedPrompter prompter;
  form.EDebCBC->setText(QStringLiteral("0702"));
  form.EDebCBC->PostToField();
  EXPECT_EQ(rec.FieldByName(QStringLiteral("CreCBC"))->GetAsString(), QStringLiteral("0702"));
  EXPECT_EQ(form.ECreCBC->text(), QStringLiteral("0702"));
  prompter.AnswerNo();
  form.EDebCBC->setText(QStringLiteral("0801"));
  form.EDebCBC->PostToField();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Проставить 0801 в кредит?")});
  EXPECT_EQ(rec.FieldByName(QStringLiteral("CreCBC"))->GetAsString(), QStringLiteral("0702"));

  // In repeat mode the number and date are the entry's own; the entry date follows the
  // document date unless it was set apart.
  form.SingleEntry = false;
  form.ApplyModeToControls();
  EXPECT_TRUE(form.eDateDoc->isEnabled());
  form.eDateDoc->setText(QStringLiteral("03.06.") + QString::number(Y));
  form.eDateDoc->PostToField();
  EXPECT_EQ(rec.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), D(6, 3));
  rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(6, 20));
  form.eDateDoc->setText(QStringLiteral("04.06.") + QString::number(Y));
  form.eDateDoc->PostToField();
  EXPECT_EQ(rec.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), D(6, 20));

  form.eSumPrv->setText(QStringLiteral("55"));
  form.eSumPrv->PostToField();
  form.eSumPrvButtonClick();
  EXPECT_EQ(rec.FieldByName(QStringLiteral("SumPrv"))->GetAsCurrency(), Currency::Parse(QStringLiteral("100")));
  // The entry typed is left unsaved.
  prompter.AnswerNo();
  form.BtnCancelClick();
  EXPECT_EQ(prompter.Texts().last(), U("Сохранить?"));
}

// Saving takes the chart's shared lock: a closing that holds the chart makes it wait, and a
// closing date moved meanwhile refuses the entry.
TEST_F(FormProvTest, SaveWaitsForAClosingAndSeesItsDate) {
  amb::test::ChartHeldByClosing closing;
  TAmbQuery& cq = closing.Query;
  std::atomic<bool> waited{false};
  std::thread releaser([&] {
    amb::pg::PgConnection watch(amb::test::TestDatabase::Instance().ConnInfo());
    for (int i = 0; i < 400 && !waited; ++i) {
      waited = watch.Scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype IN ('transactionid', 'tuple') AND NOT granted"
                                                  " AND pid IN (SELECT pid FROM pg_stat_activity WHERE datname=current_database())")) != QLatin1String("0");
      if (!waited) QThread::msleep(25);
    }
    RunQueryLines(&cq, false, {QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','") + Iso(7, 1) +
                                   QStringLiteral("'); COMMIT")});
  });
  TProvRec rec;
  NewEntry(rec);
  amb::test::LockWatchingPrompter prompter;
  prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormProv*>(W);
    Ok(f);
    f->BtnCancelClick();
  });
  EXPECT_FALSE(ShowEntryForm(actAdd, &rec, false, false));
  releaser.join();
  EXPECT_TRUE(waited.load());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Дата регистрации меньше даты\nпоследнего закрытого периода проводок")});
  // Told after the refused save let go of the chart.
  EXPECT_EQ(prompter.HeldAtMessage, QStringList{QStringLiteral("0")});
  EXPECT_EQ(Entries(), QString());
}

// The window a person looks at.
TEST_F(FormProvTest, Picture) {
  TProvRec rec;
  NewEntry(rec);
  rec.FieldByName(QStringLiteral("DebCBC"))->SetAsString(QStringLiteral("07020000000000000111"));
  rec.FieldByName(QStringLiteral("Comm"))->SetAsString(U("Здания-Касса"));
  TFormProv form;
  form.SetModeAndRecord(actAdd, &rec);
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/entry-window.png")));
  form.BtnCancelClick();
}

}  // namespace
