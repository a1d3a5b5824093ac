// The cards of accountable persons: the current balance in the list and in the window, the
// refusal of a second card of one budget, the delete of a card with documents, the mass change
// of the budget, and the statement of a card's documents.
#include "AmbDBGrid.h"
#include "ArmFixture.h"
#include "DataSet.h"
#include "FltField.h"
#include "AmbPageControl.h"
#include "FldEdit.h"
#include "DBFlt.h"
#include "FltGrid.h"
#include "FltSelect.h"
#include "FormRspIni.h"
#include "GridRspCard.h"
#include "ChildFormAvto.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "RefClass.h"
#include "RspOstByCbc.h"
#include "RspRecords.h"
#include "RspReportPeriod.h"
#include "AmbFldRefLookup.h"
#include "ScriptedPrompter.h"

#include <QtCore/QQueue>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

namespace {

TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

class RspCardTest : public ArmTest {
protected:
  void SetUp() override {
    ArmTest::SetUp();
    SavedChooser = RspCardHooks::ChooseRefValue;
    // The selection windows answer from the queue; an empty queue is a cancel.
    RspCardHooks::ChooseRefValue = [this](int Number, Variant& Key) {
      Asked << Number;
      if (Choices.isEmpty()) return false;
      Key = Variant(Choices.dequeue());
      return Key.ToInt() != 0;
    };
  }
  void TearDown() override {
    RspCardHooks::ChooseRefValue = SavedChooser;
    ArmTest::TearDown();
  }
  std::unique_ptr<TGridRspCard> Open() {
    auto grid = std::make_unique<TGridRspCard>();
    grid->AskFilter = false;
    grid->NonModal = true;
    grid->FltDateRest->SetIsOn(false);
    grid->resize(1000, 400);
    grid->Execute();
    if (grid->FltBudget) grid->FltBudget->SetIsOn(false);
    grid->Reopen();
    QApplication::processEvents();
    return grid;
  }
  static bool LocateKey(TGridRspCard& G, int Key) {
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("KeyRsp"))->AsInteger() == Key) return true;
    return false;
  }
  QString CardsText() {
    return Scalar(U("SELECT string_agg(KeyRsp || ':' || CodeEmp || '/' || COALESCE(BudCode::text, '-'), ' ' ORDER BY KeyRsp) FROM RSPCARD"));
  }
  std::function<bool(int, Variant&)> SavedChooser;
  QQueue<int> Choices;
  QList<int> Asked;
};

// A card without a date gets no document in the list (NULL never passes the date comparison),
// while its window, which leaves the date out, adds them all. A document without a direction
// counts as an issue in both, as in the documents themselves.
TEST_F(RspCardTest, CurrentBalanceListAgainstWindow) {
  Admin->Exec(U("INSERT INTO RSPCARD (KeyRsp, CodeEmp, BudCode, Reg, SumRest, DateRest) OVERRIDING SYSTEM VALUE VALUES"
                " (1, 9001, 1, 20, 100, NULL), (2, 9002, 1, 20, 10, '2024-03-01');"
                "INSERT INTO RSPDOC (CodeEmp, BudCode, DateReg, FlgDir, SumDoc) VALUES"
                " (9001, 1, '2023-05-01', 0, 50), (9001, 1, '2024-05-01', 1, 20), (9001, 1, '2024-06-01', NULL, 5),"
                " (9001, 2, '2024-06-01', 0, 1000),"
                " (9002, 1, '2024-02-01', 0, 999), (9002, 1, '2024-03-01', 0, 40), (9002, 1, '2024-03-02', NULL, 5),"
                " (9002, 1, '2024-04-01', 1, 15);"));
  auto grid = Open();
  TDataSet* ds = grid->GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  struct Case {
    int Key;
    const char* List;
    const char* Window;
  } const cases[] = {{1, "100.00", "135,00"}, {2, "40.00", "40,00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    ASSERT_TRUE(LocateKey(*grid, c.Key));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("SumCurRest"))->AsCurrency().ToString(2).toStdString(), c.List);
    TRspCardRec rec(Db->DatabaseName);
    ASSERT_TRUE(rec.ReadByKey(Variant(c.Key)));
    TFormRspCard form;
    form.SetModeAndRecord(actView, &rec);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.ECurRest->text().toStdString(), c.Window);
    form.close();
  }
  EXPECT_EQ(grid->LMess->text(), U(" Кол-во карточек: 2 Текущий остаток: 140,00"));
  grid->close();
}

// The card window's "Таб.номер" shows the person's personnel number, the name beside it (the
// program keeps the number as the look-ups' code: AdvanceOptions).
TEST_F(RspCardTest, PersonnelNumberInTheCardWindow) {
  Admin->Exec(U("INSERT INTO RSPCARD (KeyRsp, CodeEmp, BudCode, Reg, SumRest) OVERRIDING SYSTEM VALUE VALUES (1, 9001, 1, 20, 0)"));
  const bool saved = TabnumIsShifr;
  TabnumIsShifr = true;
  TRspCardRec rec(Db->DatabaseName);
  ASSERT_TRUE(rec.ReadByKey(Variant(1)));
  TFormRspCard form;
  form.SetModeAndRecord(actView, &rec);
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.ECodeEmp->text(), QStringLiteral("901"));
  EXPECT_TRUE(form.ECodeEmp->DisplayControl()->property("text").toString().startsWith(U("Акимов Иван")))
      << form.ECodeEmp->DisplayControl()->property("text").toString().toStdString();
  form.close();
  TabnumIsShifr = saved;
}

// One card per person and budget: the add asks the budget when the filter has none and then the
// person; a second card of the same budget is refused before any window opens, another budget
// opens the window with the new card's defaults and saves it; cancelling the budget asks nothing
// more. The card window refuses the duplicate by itself too.
TEST_F(RspCardTest, SecondCardOfOneBudgetRefused) {
  Admin->Exec(U("INSERT INTO RSPCARD (KeyRsp, CodeEmp, BudCode, Reg, SumRest, DateRest) OVERRIDING SYSTEM VALUE VALUES"
                " (1, 9001, 1, 20, 0, '2024-01-01');"));
  amb::test::ScriptedPrompter prompter;
  auto grid = Open();
  struct Case {
    const char* Name;
    QList<int> Choices;
    QList<int> Asked;
    const char* Message;
    const char* Cards;
  } const cases[] = {
      {"same budget", {1, 9001}, {kBudgetRef, kEmployeeRef}, "Есть карточка на этого подотчетника!", "1:9001/1"},
      {"budget cancelled", {}, {kBudgetRef}, nullptr, "1:9001/1"},
      {"another budget", {2, 9001}, {kBudgetRef, kEmployeeRef}, nullptr, "1:9001/1 101:9001/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Choices = QQueue<int>();
    for (int v : c.Choices) Choices.enqueue(v);
    Asked.clear();
    prompter.Clear();
    if (c.Message) prompter.Answer(IDOK);
    QString shown;
    if (!c.Message && !c.Choices.isEmpty())
      amb::test::onModal([&shown](QWidget* W) {
        auto* form = qobject_cast<TFormRspCard*>(W);
        ASSERT_TRUE(form);
        TFldsRec* r = form->GetRecord();
        shown = QStringLiteral("%1 %2 %3 %4").arg(FieldIntOf(r, QStringLiteral("CodeEmp"))).arg(FieldIntOf(r, QStringLiteral("BudCode")))
                    .arg(FieldIntOf(r, QStringLiteral("Reg")))
                    .arg(r->FieldByName(QStringLiteral("DateRest"))->GetAsDateTime().Value() == TDateTime::Today().Value());
        form->BtnOk->click();
        QApplication::processEvents();
        if (form->isVisible()) {
          ADD_FAILURE() << "the card window did not close";
          form->BtnCancel->click();
        }
      });
    grid->BtnAdd->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Asked, c.Asked);
    EXPECT_EQ(prompter.Texts().join(QLatin1Char('|')), c.Message ? U(c.Message) : QString());
    EXPECT_EQ(CardsText().toStdString(), c.Cards);
    if (!c.Message && !c.Choices.isEmpty()) {
      EXPECT_EQ(shown, QStringLiteral("9001 2 20 1"));
    }
  }
  TRspCardRec rec(Db->DatabaseName);
  rec.ClearValues();
  SetFieldOf(rec, QStringLiteral("CodeEmp"), Variant(9001));
  SetFieldOf(rec, QStringLiteral("BudCode"), Variant(1));
  TFormRspCard form;
  form.SetModeAndRecord(actAdd, &rec);
  prompter.Clear();
  prompter.Answer(IDOK);
  EXPECT_FALSE(form.ValidateRecord());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Есть карточка на этого подотчетника!")});
  grid->close();
}

// A card with documents of its budget is not deleted: the delete turns into viewing it.
TEST_F(RspCardTest, DeleteOfCardWithDocumentsBecomesView) {
  Admin->Exec(U("INSERT INTO RSPCARD (KeyRsp, CodeEmp, BudCode, Reg, SumRest, DateRest) OVERRIDING SYSTEM VALUE VALUES"
                " (1, 9001, 1, 20, 0, '2024-01-01'), (2, 9002, 1, 20, 0, '2024-01-01');"
                "INSERT INTO RSPDOC (CodeEmp, BudCode, DateReg, FlgDir, SumDoc) VALUES (9001, 1, '2024-02-01', 0, 10), (9002, 2, '2024-02-01', 0, 10);"));
  amb::test::ScriptedPrompter prompter;
  auto grid = Open();
  ASSERT_TRUE(LocateKey(*grid, 1));
  int viewed = 0;
  prompter.Answer(IDOK);
  amb::test::onModal([&viewed](QWidget* W) {
    auto* form = qobject_cast<TFormRspCard*>(W);
    ASSERT_TRUE(form);
    viewed = form->Mode;
    form->BtnCancel->click();
  });
  grid->ExecuteRecordAction(actDelete);
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Есть документы по этой карточке")});
  EXPECT_EQ(viewed, int(actView));
  // The other card's only document is of another budget: it goes.
  prompter.Clear();
  ASSERT_TRUE(LocateKey(*grid, 2));
  amb::test::onModal([](QWidget* W) {
    auto* form = qobject_cast<TFormRspCard*>(W);
    ASSERT_TRUE(form);
    form->BtnOk->click();
    QApplication::processEvents();
    if (form->isVisible()) {
      ADD_FAILURE() << "the card window did not close";
      form->BtnCancel->click();
    }
  });
  grid->ExecuteRecordAction(actDelete);
  QApplication::processEvents();
  EXPECT_EQ(CardsText().toStdString(), "1:9001/1");
  grid->close();
}

// The mass change of the budget: confirming with nothing ticked says so and keeps the dialog;
// the marked cards get the new budget except the one whose person has a card of that budget
// already, which stays marked.
TEST_F(RspCardTest, MassBudgetChangeLeavesDuplicatesMarked) {
  Admin->Exec(U("INSERT INTO RSPCARD (KeyRsp, CodeEmp, BudCode, Reg, SumRest, DateRest) OVERRIDING SYSTEM VALUE VALUES"
                " (1, 9001, 1, 20, 0, '2024-01-01'), (2, 9001, 2, 20, 0, '2024-01-01'), (3, 9002, 1, 20, 0, '2024-01-01'),"
                " (4, 9003, 3, 20, 0, '2024-01-01');"));
  amb::test::ScriptedPrompter prompter;
  auto grid = Open();
  TDataSet* ds = grid->GetDataSet();
  TBookmarkList& marks = grid->DataGrid()->SelectedRows();
  for (int key : {1, 3, 4}) {
    ASSERT_TRUE(LocateKey(*grid, key));
    marks.Insert(ds->GetBookmark());
  }
  ASSERT_TRUE(LocateKey(*grid, 1));
  prompter.Answer(IDOK);
  amb::test::onModal([&prompter](QWidget* W) {
    auto* form = qobject_cast<TFormRspCards*>(W);
    ASSERT_TRUE(form);
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8("Нет отмеченных")});
    EXPECT_TRUE(form->isVisible());
    form->CBudCode->setChecked(true);
    form->GetRecord()->FieldByName(QStringLiteral("BudCode"))->SetAsInteger(2);
    form->EBudCode->ShowFieldValue();
    form->BtnOk->click();
    QApplication::processEvents();
    if (form->isVisible()) {
      ADD_FAILURE() << "the dialog did not close";
      form->BtnCancel->click();
    }
  });
  grid->NChgSel->trigger();
  QApplication::processEvents();
  EXPECT_EQ(CardsText().toStdString(), "1:9001/1 2:9001/2 3:9002/2 4:9003/2");
  ASSERT_EQ(marks.Count(), 1);
  ds->GotoBookmark(marks.Items(0));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("KeyRsp"))->AsInteger(), 1);
  grid->close();
}

// The statement of a card's documents: a period from DateRest opens at SumRest; the next one
// opens at the closing balance and shows a negative balance as a positive "Расход". A start
// before DateRest is refused and asked again from DateRest.
TEST_F(RspCardTest, StatementFromDateRest) {
  Admin->Exec(U("INSERT INTO RSPDOC (CodeEmp, BudCode, DateReg, FlgDir, SumDoc, NumDoc, Comm) VALUES"
                " (9001, 1, '2024-02-01', 0, 1000, 1, 'до сальдо'), (9001, 1, '2024-03-05', 0, 50, 2, 'выдано'),"
                " (9001, 1, '2024-03-10', 1, 30, 3, 'возврат'), (9001, 1, '2024-04-02', 1, 500, 4, 'отчет'),"
                " (9001, 2, '2024-03-06', 0, 7, 5, 'другой бюджет');"));
  const auto rows = [](TGridRspSODoc_& G) {
    QStringList l;
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const auto money = [ds](const char* F) {
        TField* f = ds->FieldByName(QLatin1String(F));
        return f->IsNull() ? QStringLiteral("-") : QString::number(f->AsCurrency().ToDouble(), 'f', 2);
      };
      l << ds->FieldByName(QStringLiteral("Comm"))->AsString().trimmed() + QLatin1Char(' ') + money("SumIn") + QLatin1Char(' ') + money("SumOut");
    }
    return l.join(QStringLiteral(" | "));
  };
  amb::test::ScriptedPrompter prompter;
  TGridRspSODoc_ st;
  st.Setup(U("Сальдо-оборотная ведомость по документам"), QStringLiteral("901"), U("Акимов Иван Петрович"), D(2024, 3, 1), 9001, 1,
           Currency::FromDouble(100));
  st.AskFilter = false;
  st.NonModal = true;
  ReportPeriod() = {D(2024, 3, 1), D(2024, 3, 31)};
  st.Execute();
  QApplication::processEvents();
  EXPECT_EQ(rows(st).toStdString(),
            "Нач.сальдо: 100.00 0.00 | выдано 50.00 - | возврат - 30.00 | ИТОГО: 50.00 30.00 | Кон.сальдо: 120.00 0.00");
  ReportPeriod() = {D(2024, 4, 1), D(2024, 4, 30)};
  st.Reopen();
  EXPECT_EQ(rows(st).toStdString(), "Нач.сальдо: 120.00 0.00 | отчет - 500.00 | ИТОГО: 0.00 500.00 | Кон.сальдо: 0.00 380.00");
  EXPECT_TRUE(st.windowTitle().contains(U(" таб.№ 901 подотчетник: Акимов Иван Петрович")));

  prompter.Answer(IDOK);
  TDateTime second;
  std::shared_ptr<std::function<void(QWidget*)>> Keep;
  amb::test::onModal([&second, &Keep](QWidget* W) {
    auto* first = qobject_cast<TFormDateFlt*>(W);
    ASSERT_TRUE(first);
    first->SetPeriod(D(2024, 2, 1), D(2024, 3, 31));
    first->BtnOk->click();
    // The period is asked again once the refusal is shown; until then the poll may still
    // meet the first window, which holds the refused start.
    auto answer = std::make_shared<std::function<void(QWidget*)>>();
    std::weak_ptr<std::function<void(QWidget*)>> self = answer;
    *answer = [&second, self](QWidget* W2) {
      auto* again = qobject_cast<TFormDateFlt*>(W2);
      ASSERT_TRUE(again);
      if (again->Start().Value() == D(2024, 2, 1).Value()) {
        if (auto next = self.lock()) amb::test::onModal(*next);
        return;
      }
      second = again->Start();
      again->BtnOk->click();
    };
    Keep = answer;
    amb::test::onModal(*answer);
  });
  EXPECT_TRUE(st.EditFilter());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Начало периода меньше даты начального сальдо!")});
  EXPECT_EQ(second.Value(), D(2024, 3, 1).Value());
  EXPECT_EQ(ReportPeriod().Start.Value(), D(2024, 3, 1).Value());
  EXPECT_EQ(ReportPeriod().End.Value(), D(2024, 3, 31).Value());
  ReportPeriod() = {};
  st.close();
}

}  // namespace

// A person's name typed into the filter's "Сотрудник" row narrows the list to that person's
// cards and stays in the filter, with nothing asked; so does a subdivision.
TEST_F(RspCardTest, FilterByTypedPersonAndSubdivision) {
  Admin->Exec(U("DELETE FROM subdivision WHERE keysbd BETWEEN 9001 AND 9002;"
                "INSERT INTO subdivision (keysbd, shifr, name, del, flggrp) VALUES (9001, '9001', 'Бухгалтерия', 0, 0),"
                " (9002, '9002', 'Склад', 0, 0);"
                "UPDATE Employee SET SbdCode = 9001 WHERE keyemp = 9001; UPDATE Employee SET SbdCode = 9002 WHERE keyemp = 9002;"
                "INSERT INTO RSPCARD (KeyRsp, CodeEmp, BudCode, Reg, SumRest) OVERRIDING SYSTEM VALUE VALUES"
                " (1, 9001, 1, 20, 100), (2, 9002, 1, 20, 10)"));
  // The filter window comes with the framework's hooks, as the program installs them; a
  // selection window would mean the typed text was not taken.
  InstallLibMainHooks();
  QString selection;
  TRefClass::RunSelectWindow = [&selection](TRefClass& Ref, const TRefSelectRequest&) {
    selection = Ref.GetCaption();
    return Variant();
  };
  const bool savedByCode = TabnumIsShifr;
  TabnumIsShifr = false;
  struct Case {
    const char* Row;
    const char* Typed;
    int Card;
  } const cases[] = {{"Сотрудник", "Белова", 2}, {"Подразделение", "9001", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Row);
    auto grid = Open();
    amb::test::ScriptedPrompter prompter;
    QString kept;
    amb::test::onModal([&c, &kept](QWidget* W) {
      // The filter is a page of the list's settings window.
      TFltGrid* fg = W->findChild<TFltGrid*>();
      if (!fg) {
        ADD_FAILURE() << "no filter in " << W->metaObject()->className();
        W->close();
        return;
      }
      W->activateWindow();
      QApplication::setActiveWindow(W);
      fg->setFocus();
      QApplication::processEvents();
      const auto key = [fg](Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(fg->InplaceEditor(), K, M); };
      key(Qt::Key_Home, Qt::ControlModifier);
      for (int i = 0; i < 40 && !fg->GetCurrentRow()->ValueTitle().startsWith(U(c.Row)); ++i) key(Qt::Key_Down);
      QStringList titles;
      for (int i = 0; i < fg->Rows()->ShownCount(); ++i) titles << fg->Rows()->ShownRow(i)->ValueTitle();
      EXPECT_TRUE(fg->GetCurrentRow()->ValueTitle().startsWith(U(c.Row))) << titles.join(QLatin1Char('|')).toStdString();
      amb::test::typeText(fg->InplaceEditor(), U(c.Typed));
      // Moving on commits the text.
      key(Qt::Key_Down);
      key(Qt::Key_Up);
      kept = fg->InplaceEditor()->text();
      auto* settings = qobject_cast<TChildFormAvto*>(W);
      if (settings) QTest::mouseClick(settings->BtnOk, Qt::LeftButton);
      if (W->isVisible()) {
        ADD_FAILURE() << "the filter window stays open";
        W->close();
      }
    });
    grid->BtnFilter->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(selection.isEmpty()) << "the selection window of " << selection.toStdString() << " opened";
    selection.clear();
    EXPECT_TRUE(kept.contains(U(c.Typed))) << kept.toStdString();
    QStringList keys;
    TDataSet* ds = grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("KeyRsp"))->AsString();
    EXPECT_EQ(keys, QStringList{QString::number(c.Card)});
    grid->close();
  }
  TabnumIsShifr = savedByCode;
  TRefClass::RunSelectWindow = nullptr;
}

namespace {

// A balance row added on the card's "Остатки по КБК" page leaves the window open to "Выход",
// and "Нет" takes the row back.
TEST_F(RspCardTest, BalanceRowOfTheCardGoesWithNo) {
  Admin->Exec(U("INSERT INTO RSPCARD (KeyRsp, CodeEmp, BudCode, Reg, SumRest, DateRest) OVERRIDING SYSTEM VALUE VALUES"
                " (1, 9001, 1, 20, 0, '2024-01-01');"));
  const QString rows = QStringLiteral("SELECT count(*) FROM AmbRspOstByCbc");
  const QString before = Scalar(rows);
  TRspCardRec rec(Db->DatabaseName);
  ASSERT_TRUE(rec.ReadByKey(Variant(1)));
  TFormRspCard form;
  form.SetModeAndRecord(actChange, &rec);
  form.show();
  QApplication::processEvents();
  QTabBar* bar = form.PageControl1->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
  QApplication::processEvents();
  auto* page = qobject_cast<TGridRspOstByCbc*>(form.GetPageForm(1));
  ASSERT_NE(page, nullptr);
  amb::test::ScriptedPrompter prompter;
  bool saved = false;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormRspOstByCbc*>(W);
    ASSERT_NE(f, nullptr) << W->metaObject()->className();
    f->GetRecord()->FieldByName(QStringLiteral("CBC"))->SetAsString(QStringLiteral("18210102010011000110"));
    f->GetRecord()->FieldByName(QStringLiteral("SumRest"))->SetAsCurrency(Currency::Parse(QStringLiteral("100")));
    f->GetRecord()->FieldByName(QStringLiteral("BudCode"))->SetAsInteger(1);
    f->ECBC->ShowFieldValue();
    f->ESumRest->ShowFieldValue();
    f->BtnOk->click();
    QApplication::processEvents();
    saved = !f->isVisible();
    if (!saved) f->BtnCancel->click();
  });
  page->BtnAdd->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(saved) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  ASSERT_NE(Scalar(rows), before);
  EXPECT_TRUE(form.BtnCancel->isEnabled());
  prompter.AnswerNo();
  form.BtnCancel->click();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Scalar(rows), before);
}

}  // namespace
