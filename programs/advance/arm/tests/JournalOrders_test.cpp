// Journal-orders No 3 and No 7 and the entries turnover of advance documents, on cards,
// documents and entries of the real test cluster.
#include "AmbFldLookup.h"
#include "ArmFixture.h"
#include "BuhSection.h"
#include "ChildFormAvto.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "FltNumeric.h"
#include "FormAmbStyle.h"
#include "FltSelect.h"
#include "FormFltRspBuhObor.h"
#include "GridBuhPrvOb.h"
#include "GridRspPrvOb.h"
#include "GridRspZho.h"
#include "GuiTest.h"
#include "OborotTable.h"
#include "PrintTestSupport.h"
#include "QueryInGrid.h"
#include "RspReportPeriod.h"
#include "ScriptedPrompter.h"
#include "TestQueries.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

namespace {

TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

QString Money(TField* F) { return F->IsNull() ? QStringLiteral("-") : QString::number(F->AsCurrency().ToDouble(), 'f', 2); }

// Akimov has cards in two budgets, an own document whose CodeDoc was never filled, one made by a
// cash order and one whose entry misses the base account; Belova has a card of 0 and nothing
// else; Vasin returns 150.00 to the cash desk without having had any.
class JournalOrderTest : public ArmTest {
protected:
  void SetUp() override {
    ArmTest::SetUp();
    SetCurrentBudCode(0);
    BuhState().CurBaseAcc = QStringLiteral("208");
    Admin->Exec(U("DELETE FROM BUHPROV WHERE HTable_Id IN ('rspdoc','korder');"
                  "INSERT INTO RSPCARD (CodeEmp, BudCode, Reg, SumRest, DateRest) VALUES"
                  " (9001, 1, 20, 100, '2024-01-01'), (9001, 2, 20, 50, '2024-01-01'), (9002, 1, 20, 0, '2024-01-01'),"
                  " (9003, 1, 20, 0, '2024-01-01');"
                  "INSERT INTO RSPDOC (Code, CodeEmp, BudCode, Reg, FlgDir, SumDoc, DateReg, NumDoc, CodeType, Table_Id, CodeDoc, Comm) VALUES"
                  " (901, 9001, 1, 20, 0, 20, '2024-03-10', 1, 0, 'rspdoc', 901, 'март'),"
                  " (902, 9001, 2, 20, 1, 15, '2024-04-05', 2, 0, 'rspdoc', 0, 'отчет'),"
                  " (905, 9001, 2, 20, 0, 30, '2024-04-05 14:30', 3, 0, 'korder', 77, 'из кассы'),"
                  " (903, 9001, 1, 20, 0, 999, '2024-04-07', 4, 0, 'rspdoc', 903, 'мимо'),"
                  " (904, 9003, 1, 20, 1, 150, '2024-04-30 16:00', 5, 0, 'rspdoc', 904, 'возврат'),"
                  " (906, 9002, 1, 20, 0, 40, '2024-04-12', 6, 0, 'rspdoc', 906, 'без проводок');") +
                QStringLiteral("INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, SumPrv, HTable_Id, HDoc_Id, Comm) VALUES"
                               " ('%1', '2024-03-10', '208.11', '201.04', 20, 'rspdoc', 901, 'выдача'),"
                               " ('%1', '2024-04-05', '201.34.1', '208.12', 10, 'rspdoc', 902, 'расход'),"
                               " ('%1', '2024-04-05', '201.34.2', '208.11', 5, 'rspdoc', 902, 'расход'),"
                               " ('%1', '2024-04-05', '208.12', '201.04', 30, 'korder', 77, 'выдача'),"
                               " ('%1', '2024-04-07', '401.20', '302.11', 999, 'rspdoc', 903, 'прочее'),"
                               " ('%1', '2024-04-30', '201.04', '208.11', 150, 'rspdoc', 904, 'возврат');"
                               "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance) VALUES"
                               " ('%1', '201.04', '04', 'Касса', 0, 0), ('%1', '201.34', '34', 'Расходы', 0, 0), ('%1', '208', '208', 'Подотчет', 0, 0),"
                               " ('%1', '201.34.1', '1', 'Расходы 1', 0, 0),"
                               " ('%1', '201.34.2', '2', 'Расходы 2', 0, 0), ('%1', '208.11', '11', 'Подотчет 11', 0, 0),"
                               " ('%1', '208.12', '12', 'Подотчет 12', 0, 0) ON CONFLICT DO NOTHING;")
                    .arg(CurrentPlanId()));
    Saved = ReportPeriod();
    ReportPeriod() = {D(2024, 4, 1), D(2024, 4, 30)};
  }
  void TearDown() override {
    QueryInGridHooks::Shown = nullptr;
    ReportPeriod() = Saved;
    ArmTest::TearDown();
  }
  // The rows as "surname: the fields' sums" ("-" for an empty one).
  static QStringList Rows(TDataSet* Ds, const QStringList& Fields) {
    QStringList rows;
    for (Ds->First(); !Ds->Eof(); Ds->Next()) {
      QStringList sums;
      for (const QString& f : Fields) sums << Money(Ds->FieldByName(f));
      rows << Ds->FieldByName(QStringLiteral("namekorr"))->AsString().section(QLatin1Char(' '), 0, 0) + QStringLiteral(": ") + sums.join(QLatin1Char(' '));
    }
    return rows;
  }
  QString TempTables() { return Scalar(U("SELECT COUNT(*) FROM pg_class WHERE relpersistence = 't' AND relname LIKE 'tmp\\_%table%'")); }
  TRspReportPeriod Saved;
};

// No 3: the two cards of a person make one row; the document beside the base account adds
// nothing; 201.34.1 and 201.34.2 share the column of 201.34; the cash desk's issues and returns
// stand apart; a person whose amounts are all 0 has no row.
TEST_F(JournalOrderTest, JournalOrder3) {
  TGridRspZho w;
  EXPECT_EQ(w.PeriodStart(), D(2024, 4, 1)) << "the filter starts from the report period";
  w.resize(1000, 300);
  w.show();
  w.Reopen();
  QApplication::processEvents();
  amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/advance-journal-order-3.png"));
  ASSERT_EQ(w.Accounts().size(), 1);
  EXPECT_EQ(w.Accounts().first().Acc, QStringLiteral("201.34"));
  EXPECT_EQ(w.Accounts().first().IsCre, 1);
  TDataSet* ds = w.GetDataSet();
  const QString acc = w.Accounts().first().Field;
  EXPECT_EQ(Rows(ds, {QStringLiteral("ostbeg"), QStringLiteral("allout"), QStringLiteral("kordout"), QStringLiteral("allin"), acc,
                      QStringLiteral("kordin"), QStringLiteral("ostend")}),
            (QStringList{U("Акимов: 170.00 - 30.00 15.00 15.00 - 185.00"), U("Васин: 0.00 - - - - 150.00 -150.00"),
                         U("ИТОГО: 170.00 - 30.00 15.00 15.00 150.00 35.00")}));
  EXPECT_EQ(ds->FieldByName(acc)->DisplayLabel(), U("Сч.201.34"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("kordout"))->DisplayLabel(), U("Выд.из кассы"));
  EXPECT_FALSE(ds->FieldByName(QStringLiteral("CodeEmp"))->Visible());
  // The columns in their order: the debit turnover, then the credit one.
  QStringList order;
  for (int i = 0; i < ds->FieldCount(); ++i) order << ds->Fields(i)->FieldName();
  EXPECT_EQ(order.join(QLatin1Char(',')).toStdString(), "no,codeemp,shifrkorr,namekorr,ostbeg,allout,kordout,allin,acc1,kordin,ostend");
  EXPECT_EQ(w.windowTitle(), U("Журнал-ордер №3 ") + PeriodText(false, D(2024, 4, 1), D(2024, 4, 30)));
  EXPECT_EQ(TempTables(), QStringLiteral("0")) << "the work tables are dropped once the list is open";

  // The filter's dates go back into the report period.
  w.FltBeg->SetValue(D(2024, 5, 1).Value());
  w.FltEnd->SetValue(D(2024, 5, 31).Value());
  amb::test::onModal([](QWidget* Window) {
    auto* settings = qobject_cast<TFormAmbStyle*>(Window);
    ASSERT_NE(settings, nullptr);
    settings->BtnOk->click();
  });
  ASSERT_TRUE(w.EditFilter());
  EXPECT_EQ(ReportPeriod().Start, D(2024, 5, 1));
  EXPECT_EQ(ReportPeriod().End, D(2024, 5, 31));
  w.FltBeg->SetValue(D(2024, 4, 1).Value());
  w.FltEnd->SetValue(D(2024, 4, 30).Value());

  // The current budget narrows cards and documents.
  SetCurrentBudCode(2);
  w.Reopen();
  EXPECT_EQ(Rows(w.GetDataSet(), {QStringLiteral("ostbeg"), QStringLiteral("kordout"), QStringLiteral("allin"), QStringLiteral("ostend")}),
            (QStringList{U("Акимов: 50.00 30.00 15.00 65.00"), U("ИТОГО: 50.00 30.00 15.00 65.00")}));
}

// A person with a second card of the same budget: each document counts once, on one card, in
// both journal-orders.
TEST_F(JournalOrderTest, ASecondCardOfAPersonCountsNoDocumentTwice) {
  Admin->Exec(QStringLiteral("INSERT INTO RSPCARD (CodeEmp, BudCode, Reg, SumRest, DateRest) VALUES (9001, 1, 20, 5, '2024-02-01')"));
  TGridRspZho w;
  w.resize(1000, 300);
  w.show();
  w.Reopen();
  QApplication::processEvents();
  const QString acc = w.Accounts().value(0).Field;
  ASSERT_FALSE(acc.isEmpty());
  EXPECT_EQ(Rows(w.GetDataSet(), {QStringLiteral("ostbeg"), QStringLiteral("kordout"), acc, QStringLiteral("ostend")}).value(0),
            U("Акимов: 175.00 30.00 15.00 190.00"));
  QStringList rows;
  QueryInGridHooks::Shown = [&](TGridTools& W) {
    rows = Rows(W.GetDataSet(), {QStringLiteral("debbeg"), QStringLiteral("sumdeb"), QStringLiteral("sumcre"), QStringLiteral("debend")});
  };
  amb::test::onModal([](QWidget* Window) { static_cast<TChildFormAvto*>(Window)->BtnOk->click(); });
  RunJournalOrder7(U("Журнал-ордер №7"));
  EXPECT_EQ(rows.value(0), U("Акимов: 175.00 30.00 15.00 190.00"));
}

// No 7 after its dialog: balances split by sign, every account in a column (the cash desk's
// too) labelled with its side, a person without amounts kept with zeros.
TEST_F(JournalOrderTest, JournalOrder7) {
  QStringList rows, labels;
  QString caption;
  QueryInGridHooks::Shown = [&](TGridTools& W) {
    W.resize(1000, 300);
    amb::test::grabPng(&W, amb::test::screensFolder() + QStringLiteral("/advance-journal-order-7.png"));
    caption = W.windowTitle();
    TDataSet* ds = W.GetDataSet();
    for (int i = 0; i < ds->FieldCount(); ++i)
      if (ds->Fields(i)->Visible()) labels << ds->Fields(i)->DisplayLabel();
    rows = Rows(ds, {QStringLiteral("debbeg"), QStringLiteral("crebeg"), QStringLiteral("F0"), QStringLiteral("sumdeb"), QStringLiteral("F1"),
                     QStringLiteral("F2"), QStringLiteral("sumcre"), QStringLiteral("debend"), QStringLiteral("creend")});
  };
  bool applied = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormFltRspBuhObor*>(Window);
    ASSERT_NE(form, nullptr);
    applied = form->BtnOk->text() == U("Применить") && form->windowTitle() == U("Фильтр ");
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/advance-journal-order-7-filter.png"));
    form->BtnOk->click();
  });
  RunJournalOrder7(U("Журнал-ордер №7"));
  EXPECT_TRUE(applied);
  EXPECT_EQ(rows, (QStringList{U("Акимов: 170.00 0.00 30.00 30.00 - 15.00 15.00 185.00 0.00"), U("Белова: 0.00 0.00 - 0.00 - - 0.00 0.00 0.00"),
                               U("Васин: 0.00 0.00 - 0.00 150.00 - 150.00 0.00 150.00"),
                               U("ИТОГО: 170.00 0.00 30.00 30.00 150.00 15.00 165.00 185.00 150.00")}));
  EXPECT_EQ(labels.join(QLatin1Char(',')),
            U("Таб.номер,Ф.И.О.,Нач.Дб.,Нач.Кр.,Кр.201.04,Итого Кр.,Дб.201.04,Дб.201.34,Итого Дб.,Кон.Дб.,Кон.Кр."));
  EXPECT_EQ(caption, U("Журнал-ордер №7 ") + PeriodText(false, D(2024, 4, 1), D(2024, 4, 30)));
  EXPECT_EQ(Scalar(U("SELECT COUNT(*) FROM pg_class WHERE relpersistence = 't' AND relname IN ('tmp_end','tmp_cols','tmp_rsptableost')")),
            QStringLiteral("0"));
}

// No 7 opening: a card dated after the start counts the entries before the start instead of its
// balance; a card dated on the start keeps its balance.
TEST_F(JournalOrderTest, JournalOrder7Opening) {
  Admin->Exec(U("UPDATE RSPCARD SET DateRest='2024-04-10', SumRest=1000 WHERE CodeEmp=9001 AND BudCode=1;"
                "UPDATE RSPCARD SET DateRest='2024-04-01', SumRest=7 WHERE CodeEmp=9002;"));
  QStringList rows;
  QueryInGridHooks::Shown = [&](TGridTools& W) { rows = Rows(W.GetDataSet(), {QStringLiteral("debbeg")}); };
  amb::test::onModal([](QWidget* Window) { static_cast<TChildFormAvto*>(Window)->BtnOk->click(); });
  RunJournalOrder7(U("Журнал-ордер №7"));
  EXPECT_EQ(rows, (QStringList{U("Акимов: 70.00"), U("Белова: 7.00"), U("Васин: 0.00"), U("ИТОГО: 77.00")}));
}

// The dialog refuses a start after the end and takes nothing over; cancelled, nothing is shown.
// A district's workstation cannot choose another centre.
TEST_F(JournalOrderTest, JournalOrder7Dialog) {
  Cou->CouNo = 7;
  bool shown = false, district = false;
  QueryInGridHooks::Shown = [&](TGridTools&) { shown = true; };
  QStringList texts;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = static_cast<TFormFltRspBuhObor*>(Window);
    district = !form->EReg->isEnabled() && form->Reg() == 7;
    form->EDateBeg->setText(QStringLiteral("01.05.2024"));
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    form->BtnOk->click();
    QApplication::processEvents();
    texts = prompter.Texts();
    form->BtnCancel->click();
  });
  RunJournalOrder7(U("Журнал-ордер №7"));
  EXPECT_EQ(texts, QStringList{U("Начальная дата больше конечной!")});
  EXPECT_TRUE(district);
  EXPECT_FALSE(shown);
  EXPECT_EQ(ReportPeriod().Start, D(2024, 4, 1));
}

// The entries turnover: a line per entry of the period's documents, a document without entries
// left out; pairs named after the credit account with "Дебет" on the base account, else
// "ВСЕГО"; the total is the sum of the listed entries.
TEST_F(JournalOrderTest, EntriesTurnover) {
  struct Case {
    const char* Name;
    const char* Debit;
    const char* Rows;
  };
  const Case cases[] = {
      {"no account filter", nullptr,
       "1 2 Акимов 201.34.1 208.12 10.00; 1 2 Акимов 201.34.2 208.11 5.00; 1 3 Акимов 208.12 201.04 30.00; 1 4 Акимов 401.20 302.11 999.00;"
       " 1 5 Васин 201.04 208.11 150.00; 2 0 ВСЕГО 201.04 208.11 150.00; 2 0 ВСЕГО 201.34.1 208.12 10.00; 2 0 ВСЕГО 201.34.2 208.11 5.00;"
       " 2 0 ВСЕГО 208.12 201.04 30.00; 2 0 ВСЕГО 401.20 302.11 999.00; 3 0 ИТОГО   1194.00"},
      {"debit on the base account", "208",
       "1 3 Акимов 208.12 201.04 30.00; 2 0 Касса 208.12 201.04 30.00; 3 0 ИТОГО   30.00"},
      {"debit on another account", "201.34",
       "1 2 Акимов 201.34.1 208.12 10.00; 1 2 Акимов 201.34.2 208.11 5.00; 2 0 ВСЕГО 201.34.1 208.12 10.00; 2 0 ВСЕГО 201.34.2 208.11 5.00;"
       " 3 0 ИТОГО   15.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGridRspPrvOb_ w;
    auto* period = dynamic_cast<TFltNumeric*>(w.FltDateReg);
    ASSERT_NE(period, nullptr);
    period->SetValueText(1, QStringLiteral("01.04.2024"));
    period->SetValueText(2, QStringLiteral("30.04.2024"));
    if (c.Debit) {
      static_cast<TFltSelect*>(w.FltDeb)->SetValueByShifr(QLatin1String(c.Debit));
      w.FltDeb->SetIsOn(true);
    }
    w.ShowPlain();
    w.Reopen();
    QApplication::processEvents();
    QStringList rows = amb::test::DataSetRows(w.GetDataSet(), [](TDataSet* ds) {
      QStringList v;
      for (const char* f : {"no", "numdoc"}) v << QString::number(ds->FieldByName(QLatin1String(f))->AsInteger());
      v << ds->FieldByName(QStringLiteral("namekorr"))->AsString().section(QLatin1Char(' '), 0, 0);
      for (const char* f : {"deb", "cre"}) v << ds->FieldByName(QLatin1String(f))->AsString().trimmed();
      v << Money(ds->FieldByName(QStringLiteral("sumprv")));
      return v.join(QLatin1Char(' '));
    });
    // Lines of one document and the pair lines tie on the sort: compared in text order.
    rows.sort();
    EXPECT_EQ(rows.join(QStringLiteral("; ")).toStdString(), c.Rows);
    EXPECT_TRUE(w.windowTitle().startsWith(U("Оборотная ведомость "))) << w.windowTitle().toStdString();
    if (!c.Debit) amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/advance-entries-turnover.png"));
  }
  EXPECT_EQ(Scalar(U("SELECT COUNT(*) FROM pg_class WHERE relpersistence = 't' AND relname = 'tmp_tmp'")), QStringLiteral("0"));
}

// "Оборотная ведомость по счетам": after the filter of No 7 the entries of the chosen period's
// documents by account, the cash order's and the own document's alike.
TEST_F(JournalOrderTest, EntriesByAccountsAfterTheFilter) {
  QStringList accounts;
  QString caption;
  amb::test::onModal([](QWidget* Window) { static_cast<TChildFormAvto*>(Window)->BtnOk->click(); });
  amb::test::onModal([&](QWidget* Window) {
    auto* w = qobject_cast<TGridBuhPrvOb*>(Window);
    ASSERT_NE(w, nullptr);
    caption = w->windowTitle();
    for (const auto& a : w->Accounts()) accounts << QString::number(a.No) + QLatin1Char(':') + a.Acc;
    Window->close();
  });
  amb::test::ScriptedPrompter prompter;
  RunAdvanceEntries(U("Оборотная ведомость по счетам"));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char(';')).toStdString();
  accounts.sort();
  EXPECT_EQ(accounts.join(QLatin1Char(' ')).toStdString(),
            "0:201.04 0:201.34 0:208.12 0:401.20 1:201.04 1:208.11 1:208.12 1:302.11");
  EXPECT_EQ(caption, U("Оборотная ведомость по счетам ") + PeriodText(false, D(2024, 4, 1), D(2024, 4, 30)));
}

}  // namespace
