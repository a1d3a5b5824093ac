// Item lines and additional agreements of a procurement on the real test cluster: the
// price and sum rule, the pages of the procurement window driven through their buttons, lines
// copied from a stock document, COSGU set on marked lines, agreements in number order and an
// agreement's breakdown going with it.
#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FormZakHdr.h"
#include "GridZakDop.h"
#include "GridZakLst.h"
#include "GuiTest.h"
#include "LogRecAvto.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "ZakPageTestFixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Pins how ZakLineRecalc returns a price and sum from a typed price and quantity. The sum is price
// times quantity, so 3.3333 x 3 gives 9.9999. At quantity 0.01 the price comes back as 0 while the
// sum is still 0.1; at 0.02 the price 10 survives with sum 0.2. A zero quantity or a zero price
// clears both.
TEST(ZakLineRecalc, PriceAndSumToFourDecimals) {
  // Values are kept as text and parsed into Currency and Quantity, so no binary rounding enters
  // the comparison.
  struct Case {
    const char* Cost;
    const char* Qty;
    const char* WantCost;
    const char* WantSum;
  } cases[] = {
      {"10", "1", "10", "10"},        {"10", "3", "10", "30"},      {"10", "0.01", "0", "0.1"},
      {"10", "0.02", "10", "0.2"},    {"10", "0", "0", "0"},        {"0", "3", "0", "0"},
      {"3.3333", "3", "3.3333", "9.9999"},
  };
  for (const Case& c : cases) {
    const TZakLineSums r = ZakLineRecalc(Currency::Parse(QLatin1String(c.Cost)), Quantity::Parse(QLatin1String(c.Qty)));
    EXPECT_EQ(r.Cost, Currency::Parse(QLatin1String(c.WantCost))) << c.Cost << " x " << c.Qty;
    EXPECT_EQ(r.SumAll, Currency::Parse(QLatin1String(c.WantSum))) << c.Cost << " x " << c.Qty;
  }
}

// Gives each test procurement 8101 with no lines or agreements of its own, next to a neighbour
// 8102 that has one line. The database connections, the Rec record and the ShowChanging and Scalar
// helpers come from the base fixture.
class ZakLstPagesTest : public ZakPageTestFixture {
protected:
  void SetUp() override {
    Connect();
    // Rows are removed both by procurement and by fixed Id. Lines added through the windows get
    // Ids the tests do not choose, so only HdrCode finds them, while an agreement's lines carry
    // the agreement's number in HdrCode and are found by the range 9601 to 9610. Lines inserted by
    // hand in a test should stay in that range.
    Admin->Exec(U("DELETE FROM ZakLst WHERE HdrCode BETWEEN 8101 AND 8103 OR Id BETWEEN 9601 AND 9610;"
                  "DELETE FROM ZakDopHdr WHERE ZakCode IN (8101, 8102);"
                  "DELETE FROM ZakHdr WHERE Id IN (8101, 8102);"
                  "DELETE FROM storlsn WHERE DocCode=9701; DELETE FROM stordoc WHERE KeyDoc=9701;"
                  "INSERT INTO ZakHdr (Id, NumReg, DateReg, TypeCode, Ord) VALUES (8101, 21, '2026-03-01', 1, NULL),"
                  " (8102, 22, '2026-03-02', 1, NULL);"
                  "INSERT INTO stordoc (KeyDoc, NumReg, DateReg, SumDem) VALUES (9701, '5', '2026-03-03', 70);"
                  "INSERT INTO storlsn (DocCode, NomSrc, Cbc, PacSrc, CntSrc, CostSrc, SumSrc) VALUES"
                  " (9701, NULL, '111', NULL, 2.5, 20, 50), (9701, NULL, '112', NULL, 1, 20, 20);"
                  // Another procurement's line keeps its COSGU whatever is marked here.
                  "INSERT INTO ZakLst (Id, HdrCode, HdrKind, Descr, COSGU, Quantity, Cost, SumAll) VALUES"
                  " (9601, 8102, 1, 'Чужая', '225', 1, 5, 5)"));
    // Comes after the inserts because row 8101 must exist to be opened. A fatal failure here makes
    // googletest skip the test body.
    ASSERT_TRUE(OpenOn(8101));
  }
  // Turns to a page by clicking its tab as a user would and returns the first T found inside it,
  // or null when there is none, so callers assert the result before using it.
  template <class T>
  T* OpenPage(TFormZakHdr& Form, QWidget* Page) {
    QTabBar* bar = Form.Pages->tabBar();
    // A hidden tab has an empty rectangle and the click below would miss it. EXPECT is used
    // because the ASSERT macros cannot stand in a function that returns a value.
    EXPECT_TRUE(Form.Pages->isTabVisible(Form.Pages->indexOf(Page)));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Form.Pages->indexOf(Page)).center());
    QApplication::processEvents();
    // Searched only after the click and its events are handled, so a page built on first showing
    // is found too.
    return Page->findChild<T*>();
  }
  // The rows as "first column|sum", the totals row by its caption.
  static QStringList Rows(TFormDataSet* Page, const char* First) {
    // Walks the list to its end and leaves the cursor there; a caller that needs a certain row
    // must move to it afterwards.
    QStringList rows;
    TDataSet* ds = Page->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QLatin1String(First))->DisplayText().trimmed() + QLatin1Char('|') +
                  ds->FieldByName(QStringLiteral("SumAll"))->AsString();
    return rows;
  }
};

// A procurement opened to view turns its pages, and what its pages offer works: the lines list
// sorts, the agreements page opens.
TEST_F(ZakLstPagesTest, ViewedProcurementTurnsItsPagesAndSorts) {
  // Inserted before the window opens, so the page reads both lines when it first loads.
  Admin->Exec(U("INSERT INTO ZakLst (Id, HdrCode, HdrKind, Descr, COSGU, Quantity, Cost, SumAll) VALUES"
                " (9602, 8101, 1, 'Бумага', '340', 1, 10, 10), (9603, 8101, 1, 'Тонер', '340', 2, 30, 60)"));
  TFormZakHdr form;
  form.SetModeAndRecord(actView, Rec.get());
  form.show();
  QApplication::processEvents();
  EXPECT_FALSE(form.EDateBeg->isEnabled()) << "a view takes no input";
  auto* page = OpenPage<TGridZakLstZak>(form, form.PgLst);
  ASSERT_NE(page, nullptr) << "the lines page opens in a view";
  ASSERT_EQ(form.Pages->currentWidget(), form.PgLst);
  EXPECT_FALSE(page->BtnAdd->isVisible());
  ASSERT_TRUE(page->BtnSort->isVisible());
  ASSERT_TRUE(page->BtnSort->isEnabled());
  QString sorter;
  // The answer is set before the button is triggered, because a modal window holds trigger() until
  // it closes. If no window appears, sorter stays empty and the title check fails.
  amb::test::onModal([&](QWidget* W) {
    sorter = W->windowTitle();
    W->close();
  });
  page->BtnSort->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(sorter.startsWith(U("Настройка таблицы"))) << sorter.toStdString();
  EXPECT_NE(OpenPage<TGridZakDop>(form, form.PgDop), nullptr);
  EXPECT_EQ(form.Pages->currentWidget(), form.PgDop);
}

// The lines name their unit as a clerk reads it: by its symbol, by its code while it has none.
TEST_F(ZakLstPagesTest, LinesShowTheUnitBySymbol) {
  // Unit 9621 has both a symbol and a code and must show the symbol; 9622 has a NULL StdName and
  // must fall back to its code 112.
  Admin->Exec(U("DELETE FROM reference WHERE code IN (9621, 9622);"
                "INSERT INTO reference (code, type, shifr, name, StdName) VALUES (9621, 'ед.изм.', '796', 'Штука', 'шт'),"
                " (9622, 'ед.изм.', '112', 'Литр', NULL);"
                "INSERT INTO ZakLst (Id, HdrCode, HdrKind, Descr, EDIzm, Quantity, Cost, SumAll) VALUES"
                " (9602, 8101, 1, 'Бумага', 9621, 1, 10, 10), (9603, 8101, 1, 'Тонер', 9622, 2, 30, 60)"));
  TFormZakHdr form;
  form.SetModeAndRecord(actView, Rec.get());
  form.show();
  QApplication::processEvents();
  auto* page = OpenPage<TGridZakLstZak>(form, form.PgLst);
  ASSERT_NE(page, nullptr);
  QStringList units;
  TDataSet* ds = page->GetDataSet();
  // The totals row, marked by a nonzero IsAll, names no unit and is passed over.
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("IsAll"))->AsInteger() == 0)
      units << ds->FieldByName(QStringLiteral("Descr"))->DisplayText() + QLatin1Char('|') + ds->FieldByName(QStringLiteral("EiShifr"))->DisplayText();
  // Sorted so that the check does not depend on the order of the lines in the list.
  units.sort();
  EXPECT_EQ(units, (QStringList{U("Бумага|шт"), U("Тонер|112")}));
  // SetUp does not clear the reference table, so the test removes its own units. The delete at the
  // start covers a run that stopped before reaching this line.
  Admin->Exec(U("DELETE FROM reference WHERE code IN (9621, 9622)"));
}

// Follows one list from empty through two copies of stock document 9701 to COSGU set on two of the
// four lines; each step relies on the rows left by the one before.
TEST_F(ZakLstPagesTest, ItemLinesTakeStockLinesAndSetCosguOnMarked) {
  TFormZakHdr form;
  ShowChanging(form);
  auto* page = OpenPage<TGridZakLstZak>(form, form.PgLst);
  ASSERT_NE(page, nullptr);
  // With no lines the list still has its totals row, with an empty sum.
  EXPECT_EQ(Rows(page, "NomName"), QStringList{U("ИТОГО:|")});
  EXPECT_FALSE(page->BtnChange->isEnabled()) << "the totals row is not a line";
  QStringList order;
  for (QAction* a : page->ButtonBar->actions())
    if (a->isVisible() && !a->text().isEmpty()) order << a->text();
  EXPECT_EQ(order.mid(0, 5), (QStringList{U("Добавить"), U("Из заявок"), U("Из stor"), U("Копия"), U("Изменить")}));
  // A missing COSGU button fails here as well, since indexOf would then give -1.
  EXPECT_EQ(order.indexOf(U("КОСГУ")), order.indexOf(U("Изменить")) + 1);

  // Copied twice, the document's lines stand twice.
  for (int run = 0; run < 2; ++run) {
    amb::test::onModal([](QWidget* W) {
      auto* selector = qobject_cast<TGridStorDocSelect*>(W);
      ASSERT_NE(selector, nullptr) << W->metaObject()->className();
      // When the document is not in the list the selector is rejected, so the modal window still
      // closes and the test goes on to report the failure.
      if (!selector->GetDataSet()->Locate(QStringLiteral("KeyDoc"), Variant(9701), 0)) {
        ADD_FAILURE() << "document 9701 not offered";
        selector->reject();
        return;
      }
      selector->BtnSelect->trigger();
    });
    page->BtnFromStor->trigger();
    QApplication::processEvents();
  }
  // Ordered by Id, the second copy follows the first: the lines are added again, not merged into
  // doubled quantities.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Cbc || '/' || Quantity || '/' || SumAll, ',' ORDER BY Id) FROM ZakLst WHERE HdrCode=8101")),
            QStringLiteral("111/2.500/50.0000,112/1.000/20.0000,111/2.500/50.0000,112/1.000/20.0000"));
  // Two copies of 50 + 20 make 140; the totals row has no Cbc, hence the empty first part.
  EXPECT_EQ(Rows(page, "Cbc").last(), QStringLiteral("|140"));
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/paydoc_procurement_item_lines.png")));

  // Two lines marked, the COSGU goes to them alone.
  TAmbDBGrid* grid = page->DataGrid();
  TDataSet* ds = page->GetDataSet();
  // Marking acts on the current row, so the cursor is set to the first line, marked, moved on and
  // marked again. Rows() above had left it past the end.
  ds->First();
  grid->SelectedRows().SetCurrentRowSelected(true);
  ds->Next();
  grid->SelectedRows().SetCurrentRowSelected(true);
  // Stands in for the code selection window: it fills in the code, and returning true accepts it.
  page->OnCosguDialog = [](Variant& Code) {
    Code = Variant(QStringLiteral("310"));
    return true;
  };
  page->BtnCosgu->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(COALESCE(COSGU,'-'), ',' ORDER BY Id) FROM ZakLst WHERE HdrCode IN (8101, 8102)")),
            QStringLiteral("225,310,310,-,-"));
  {
    // Left unsaved, what its pages stored is asked about and taken back.
    amb::test::ScriptedPrompter leaving;
    if (form.MustAskSave()) leaving.Answer(IDNO);
    form.BtnCancel->click();
  }
}

// Types into a new line's window and notes price and sum after each field, so every expected pair
// depends on the values left by the previous step.
TEST_F(ZakLstPagesTest, LineWindowRecalculatesAsTyped) {
  TFormZakHdr form;
  ShowChanging(form);
  auto* page = OpenPage<TGridZakLstZak>(form, form.PgLst);
  ASSERT_NE(page, nullptr);
  QStringList seen;
  amb::test::onModal([&](QWidget* W) {
    auto* line = qobject_cast<TFormZakLst*>(W);
    ASSERT_NE(line, nullptr) << W->metaObject()->className();
    // Tab leaves the field and so posts the typed value; price and sum are read only after that
    // and its events are done.
    auto type = [&](TFldEdit* E, const QString& Text) {
      E->setFocus();
      E->selectAll();
      QTest::keyClicks(E, Text);
      QTest::keyClick(E, Qt::Key_Tab);
      QApplication::processEvents();
      seen << line->ECost->text().trimmed() + QLatin1Char('/') + line->ESumAll->text().trimmed();
    };
    seen << line->EQuantity->text().trimmed();
    line->activateWindow();
    // Qt gives keyboard focus only within the active window, and without it setFocus() would not
    // bring the focus changes that post a value.
    QApplication::setActiveWindow(line);
    QApplication::processEvents();
    type(line->ECost, QStringLiteral("10"));
    type(line->EQuantity, QStringLiteral("3"));
    type(line->EQuantity, QStringLiteral("0,01"));
    type(line->EQuantity, QStringLiteral("0,02"));
    type(line->ECost, QStringLiteral("10"));
    // A sum typed by hand stays: saving posts every editor again, changed or not.
    type(line->ESumAll, QStringLiteral("7"));
    line->EDescr->setFocus();
    line->EDescr->setText(U("Бумага"));
    QTest::keyClick(line->EDescr, Qt::Key_Tab);
    line->BtnOk->click();
  });
  page->BtnAdd->trigger();
  QApplication::processEvents();
  // One initial quantity and six typed values. The check also guards the indexing below in case
  // the window never opened or its handler stopped early.
  ASSERT_EQ(seen.size(), 7);
  EXPECT_EQ(seen[0], QStringLiteral("1"));
  for (int i : {1, 2, 3, 4, 5, 6}) seen[i].remove(QLatin1Char(' '));
  // Quantity 0,01 clears the price and leaves the sum 0,10. The next quantity 0,02 therefore
  // multiplies a price of 0 and gives 0,00/0,00, until 10 is typed again and the sum becomes 0,20.
  EXPECT_EQ(seen.mid(1).join(QLatin1Char(' ')).toStdString(), "10,00/10,00 10,00/30,00 0,00/0,10 0,00/0,00 10,00/0,20 10,00/7,00");
  // The stored sum is the typed 7, not 10 x 0.02 = 0.2, so saving has not recalculated it.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Descr || '/' || HdrKind || '/' || Quantity || '/' || Cost || '/' || SumAll FROM ZakLst WHERE HdrCode=8101")),
            U("Бумага/1/0.020/10.0000/7.0000"));
  {
    // Left unsaved, what its pages stored is asked about and taken back.
    amb::test::ScriptedPrompter leaving;
    if (form.MustAskSave()) leaving.Answer(IDNO);
    form.BtnCancel->click();
  }
}

// A new procurement takes its first line before it is saved: the head goes in with that line, and
// left unsaved it takes both back.
TEST_F(ZakLstPagesTest, NewProcurementIsStoredWithItsFirstLine) {
  // Counts whole tables, so the test notices a head or line left behind under any Id.
  const QString counts = QStringLiteral("SELECT (SELECT count(*) FROM ZakHdr) || '/' || (SELECT count(*) FROM ZakLst)");
  const QString before = Scalar(counts);
  Admin->Exec(U("INSERT INTO ZakType (Id, name, del, ByKotir) VALUES (2, 'Запрос котировок', 0, 1) ON CONFLICT DO NOTHING"));
  // Declared before the form that holds its address, so it is destroyed after the form.
  TLogRecAvto rec(QStringLiteral("ZakHdr"));
  rec.ClearValues();
  TFormZakHdr form;
  form.SetModeAndRecord(actAdd, &rec);
  form.show();
  QApplication::processEvents();
  // The clerk chooses the procurement's kind.
  form.ETypeCode->SetKeyValue(Variant(2));
  auto* page = OpenPage<TGridZakLstZak>(form, form.PgLst);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->BtnAdd->isEnabled()) << "a new procurement's first line is typed before the procurement is saved";
  QString whileOpen;
  amb::test::onModal([&](QWidget* W) {
    auto* line = qobject_cast<TFormZakLst*>(W);
    ASSERT_NE(line, nullptr) << W->metaObject()->className();
    whileOpen = Scalar(counts);
    line->EDescr->setText(U("Бумага"));
    line->BtnOk->click();
  });
  // The click goes to the toolbar's real button, not to the action; widgetForAction gives null if
  // the action is not on that bar.
  auto* button = qobject_cast<QToolButton*>(page->findChild<QToolBar*>()->widgetForAction(page->BtnAdd));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(whileOpen, before) << "nothing is written while the line window is open";
  // The Id is read from the caller's own record, which the saving of the head must have filled. A
  // zero Id becomes an empty string and stops the test before it is joined into the SQL below.
  const QString head = FieldIntOf(&rec, QStringLiteral("Id")) ? QString::number(FieldIntOf(&rec, QStringLiteral("Id"))) : QString();
  ASSERT_FALSE(head.isEmpty());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Descr || '/' || HdrKind, ',') FROM ZakLst WHERE HdrCode=") + head), U("Бумага/1"));
  {
    amb::test::ScriptedPrompter leaving;
    // The refusal is queued without asking MustAskSave first: here the window has certainly stored
    // something and is expected to ask.
    leaving.Answer(IDNO);
    form.BtnCancel->click();
    QApplication::processEvents();
  }
  EXPECT_EQ(Scalar(counts), before);
}

TEST_F(ZakLstPagesTest, AgreementsSortByNumberAndTakeTheirBreakdown) {
  Admin->Exec(U("INSERT INTO ZakDopHdr (Id, ZakCode, NumReg, DateReg, SoglRast, SumAll) VALUES"
                " (9801, 8101, '10', '2026-03-05', 0, 100), (9802, 8101, '2', '2026-03-05', 1, 20), (9803, 8101, '9', '2026-03-05', 0, 3);"
                "INSERT INTO ZakLst (Id, HdrCode, HdrKind, Descr, Quantity, Cost, SumAll) VALUES"
                " (9602, 9802, 2, 'Расшифровка', 1, 20, 20), (9603, 9802, 1, 'Чужой вид', 1, 1, 1)"));
  TFormZakHdr form;
  ShowChanging(form);
  auto* page = OpenPage<TGridZakDop>(form, form.PgDop);
  ASSERT_NE(page, nullptr);
  // Sorted as text, 10 would come before 2; the expected order is numeric. The totals row adds 20
  // + 3 + 100 = 123.
  EXPECT_EQ(Rows(page, "NumReg"), (QStringList{QStringLiteral("2|20"), QStringLiteral("9|3"), QStringLiteral("10|100"), QStringLiteral("|123")}));
  TDataSet* ds = page->GetDataSet();
  ds->Last();
  // On this page the totals caption stands in the SoglRast column, which otherwise shows words for
  // 1 and nothing for 0.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SoglRast"))->DisplayText(), U("ИТОГО:"));
  ds->First();
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SoglRast"))->DisplayText(), U("по соглашению сторон"));
  ds->Next();
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SoglRast"))->DisplayText(), QString());

  // Deleting works on the current row, and the checks above have moved the cursor to agreement 9.
  ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(9802), 0));
  amb::test::onModal([](QWidget* W) {
    if (auto* f = qobject_cast<TChildFormAvto*>(W)) f->BtnOk->click();
  });
  page->BtnDelete->trigger();
  QApplication::processEvents();
  amb::test::cancelModalAnswers();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ZakDopHdr WHERE Id=9802")), QStringLiteral("0"));
  // Only the kind 2 line goes with its agreement; a delete by HdrCode alone would take 9603 as
  // well.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Id::text, ',') FROM ZakLst WHERE Id IN (9602, 9603)")), QStringLiteral("9603"));
  {
    // Left unsaved, what its pages stored is asked about and taken back.
    amb::test::ScriptedPrompter leaving;
    if (form.MustAskSave()) leaving.Answer(IDNO);
    form.BtnCancel->click();
  }
}

}  // namespace
