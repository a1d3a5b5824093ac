// fund's windows driven as a user drives them: the lists by direction, an expense document's
// distribution table, and the pictures of both.
#include "AmbDBGridModel.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "ClrRef.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FundArm.h"
#include "FundRefForms.h"
#include "FldEdit.h"
#include "SessionSettings.h"
#include "FundRefs.h"
#include "FltField.h"
#include "FltSelect.h"
#include "GridDisp.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

void ClickTab(TAmbPageControl* Pages, int Index) {
  QTest::mouseClick(Pages->tabBar(), Qt::LeftButton, Qt::NoModifier, Pages->tabBar()->tabRect(Index).center());
  QApplication::processEvents();
}

// The main window without the workstation's start (the test's database is already open).
class TTestMainForm : public TMainForm {
public:
  bool StartWorkstation() override { return true; }
};

class FundWindowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFundRefState();
    ResetClrRefState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("DELETE FROM AmbDispLst; DELETE FROM AmbDisp; DELETE FROM AmbParAnalitic; DELETE FROM AmbParagraf;"
                  "INSERT INTO AmbParagraf (ID, Shifr, Name, Del) VALUES (1, '0100', 'Содержание помещений', 0);"
                  "INSERT INTO AmbParAnalitic (ID, Shifr, Name, Del, ParCode) VALUES"
                  " (11, 'АР', 'Аренда', 0, 1), (12, 'КУ', 'Коммунальные', 0, 1), (13, 'РМ', 'Ремонт', 1, 1);"
                  "INSERT INTO AmbDisp (ID, Dir, DateReg, ParCode, SumAll, NPlt, Comm, UserName) VALUES"
                  " (1, 1, '2026-10-05', 1, 175, '101', 'Аренда за октябрь', 'admin'),"
                  " (2, 0, '2026-10-01', 1, 500, NULL, 'Поступление', 'admin');"
                  "INSERT INTO AmbDispLst (HdrCode, SubCode, Reg, SumAll) VALUES (1, 11, 1, 100), (1, 12, 20, 50.25), (1, 13, 2, 24.75);"
                  // New rows draw keys past the ones given here.
                  "SELECT setval(pg_get_serial_sequence('ambparagraf', 'id'), 100);"
                  "SELECT setval(pg_get_serial_sequence('ambparanalitic', 'id'), 100);"
                  "SELECT setval(pg_get_serial_sequence('ambdisp', 'id'), 100);"));
    amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallLibMainHooks();
  }
  void TearDown() override {
    ResetFundRefState();
    ResetClrRefState();
    FreeCurrentDatabase();
  }
  // Document Id in its window, opened for a change from Main's list of direction Dir
  // (0 income, 1 expense).
  // The test main window, shown.
  static void ShowMain(TTestMainForm& Main) {
    Main.show();
    QApplication::processEvents();
  }
  static std::unique_ptr<TFormDisp> OpenDocument(TTestMainForm& Main, int Dir, int Id) {
    auto* list = qobject_cast<TGridDisp*>(Main.OpenDisp(Dir));
    if (!list) return nullptr;
    auto* rec = dynamic_cast<TDispRec*>(list->DataRec);
    if (!rec) return nullptr;
    rec->FieldByName(QStringLiteral("ID"))->SetAsInteger(Id);
    if (!rec->Read()) return nullptr;
    std::unique_ptr<TFormDisp> form(TChildFormAvto::CreateForRecord<TFormDisp>(nullptr, actChange, rec));
    form->show();
    QApplication::processEvents();
    return form;
  }
  // The grid column of the table's field, -1 when none.
  static int GridColumn(TGridDispLst* Lines, const char* Field) {
    TAmbDBGridModel* model = Lines->Grid->GridModel();
    for (int c = 0; c < model->columnCount(); ++c)
      if (model->Column(c)->FieldName().compare(QLatin1String(Field), Qt::CaseInsensitive) == 0) return c;
    return -1;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// "Приход" twice brings the same window; "Расход" another; only the expense list has "№ п/п".
TEST_F(FundWindowsTest, ListsByDirection) {
  TTestMainForm main;
  main.resize(1000, 620);
  main.show();
  QApplication::processEvents();
  QWidget* income = main.OpenDisp(0);
  QWidget* again = main.OpenDisp(0);
  QWidget* expense = main.OpenDisp(1);
  QApplication::processEvents();
  EXPECT_EQ(income, again);
  EXPECT_NE(income, expense);
  auto* in = qobject_cast<TGridDisp*>(income);
  auto* out = qobject_cast<TGridDisp*>(expense);
  ASSERT_TRUE(in && out);
  // Side by side, each list says which it is.
  EXPECT_EQ(in->windowTitle(), U("Распределение средств — приход"));
  EXPECT_EQ(out->windowTitle(), U("Распределение средств — расход"));
  QStringList inCols, outCols;
  in->GetColumns(inCols);
  out->GetColumns(outCols);
  EXPECT_FALSE(inCols.join(QLatin1Char('\n')).contains(U("№ п/п")));
  // The income list names its date and article as the document does, never as an expense.
  EXPECT_EQ(inCols.mid(0, 2), (QStringList{U("Дата;Disp.DateReg;15"), U("Статья;Par.Shifr;20")}));
  EXPECT_EQ(outCols.mid(0, 2), (QStringList{U("Дата расхода;Disp.DateReg;15"), U("Статья расхода;Par.Shifr;20")}));
  EXPECT_EQ(in->FltRegDate->Title, U("Дата"));
  EXPECT_EQ(out->FltParCode->Title, U("Статья расхода"));
  EXPECT_TRUE(outCols.join(QLatin1Char('\n')).contains(U("№ п/п")));
  ASSERT_TRUE(out->GetDataSet() && out->GetDataSet()->Active());
  EXPECT_EQ(out->GetRecordCount(), 1);
  EXPECT_EQ(in->GetRecordCount(), 1);
  if (auto* frame = qobject_cast<QMdiSubWindow*>(out->parentWidget())) frame->resize(900, 360);
  main.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(out->parentWidget()));
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&main, amb::test::screensFolder() + QStringLiteral("/fund_main_expense_list.png")));
}

// The expense document's table: live codes only, typed amounts, totals, the article locked
// while lines exist and the stored lines replaced on save.
TEST_F(FundWindowsTest, DistributionTableOfAnExpenseDocument) {
  TTestMainForm main;
  ShowMain(main);
  std::unique_ptr<TFormDisp> form = OpenDocument(main, 1, 1);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->LineCount, 3);
  EXPECT_FALSE(form->EParCode->isEnabled());
  ClickTab(form->Pages, 1);
  TGridDispLst* lines = form->LinesPage();
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->AnalyticShifrs, (QStringList{U("АР"), U("КУ")}));
  EXPECT_EQ(lines->Table.RecordCount(), 12);
  EXPECT_EQ(lines->Total().ToString(), QStringLiteral("150.25"));

  // "1 234,50" for department 2 under "АР"; "abc" is refused and stores nothing.
  ASSERT_TRUE(lines->Table.Locate(QStringLiteral("Reg"), Variant(2), 0));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // Typed into the grid's cell, as the in-place editor hands it over.
  QApplication::processEvents();
  TAmbDBGridModel* model = lines->Grid->GridModel();
  const int column = GridColumn(lines, "An_0");
  ASSERT_GE(column, 0) << model->columnCount();
  EXPECT_TRUE(model->setData(model->index(lines->Table.CurrentRow(), column), U("1 234,50"), Qt::EditRole));
  EXPECT_FALSE(lines->SetCellText(lines->Table.FieldByName(QStringLiteral("An_1")), QStringLiteral("abc")));
  EXPECT_TRUE(prompter.Texts().join(QLatin1Char('\n')).contains(U("Ошибка сохранения значения")));
  EXPECT_EQ(lines->Table.FieldByName(QStringLiteral("SumAll"))->AsCurrency().ToString(), QStringLiteral("1234.5"));
  EXPECT_EQ(lines->Total().ToString(), QStringLiteral("1384.75"));
  EXPECT_EQ(lines->LineCount(), 3);
  form->resize(860, 520);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/fund_expense_document_lines.png")));

  form->BtnOk->click();
  QApplication::processEvents();
  // The deleted code's amount goes with the save.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Reg || ':' || SubCode || ':' || SumAll, ',' ORDER BY Reg) FROM AmbDispLst WHERE HdrCode = 1")).toStdString(),
            "1:11:100.0000,2:11:1234.5000,20:12:50.2500");
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT SumAll FROM AmbDisp WHERE ID = 1")).toStdString(), "1384.7500");
}

// "Сохранить" on a document the clerk did not change writes nothing (no new stamp, the lines
// untouched); a "№ п/п" typed just before turning to "Содержание" is stored.
TEST_F(FundWindowsTest, SavingWritesOnlyWhatChanged) {
  // Without the amount of the deleted code the document agrees with its lines.
  Admin->Exec(QStringLiteral("DELETE FROM AmbDispLst WHERE SubCode = 13; UPDATE AmbDisp SET SumAll = 150.25 WHERE ID = 1"));
  const QString stamp = QStringLiteral("SELECT COALESCE(ChgDate::text, '-') || '/' || (SELECT string_agg(xmin::text, ',' ORDER BY Reg)"
                                       " FROM AmbDispLst WHERE HdrCode = 1) FROM AmbDisp WHERE ID = 1");
  const QString before = Admin->Scalar(stamp);
  struct Case {
    const char* Name;
    const char* Typed;
    const char* Stored;
  } const cases[] = {{"unchanged", nullptr, "101"}, {"number typed before the page turns", "202", "202"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestMainForm main;
    ShowMain(main);
    std::unique_ptr<TFormDisp> form = OpenDocument(main, 1, 1);
    ASSERT_TRUE(form);
    QApplication::setActiveWindow(form.get());
    if (c.Typed) {
      form->ENPlt->setFocus();
      form->ENPlt->selectAll();
      QTest::keyClicks(form->ENPlt, QString::fromLatin1(c.Typed));
    }
    ClickTab(form->Pages, 1);
    ClickTab(form->Pages, 0);
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT NPlt FROM AmbDisp WHERE ID = 1")), QString::fromLatin1(c.Stored));
    if (!c.Typed) {
      EXPECT_EQ(Admin->Scalar(stamp), before);
    }
  }
}

// A typed cell leaves "Выход" on: "Нет" to the question closes the window and keeps nothing of
// the cell.
TEST_F(FundWindowsTest, EditedCellStillLeavesTheWindow) {
  TTestMainForm main;
  ShowMain(main);
  std::unique_ptr<TFormDisp> form = OpenDocument(main, 1, 1);
  ASSERT_TRUE(form);
  ClickTab(form->Pages, 1);
  TGridDispLst* lines = form->LinesPage();
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(lines->Table.Locate(QStringLiteral("Reg"), Variant(3), 0));
  const int column = GridColumn(lines, "An_0");
  ASSERT_GE(column, 0);
  TAmbDBGridModel* model = lines->Grid->GridModel();
  EXPECT_TRUE(model->setData(model->index(lines->Table.CurrentRow(), column), QStringLiteral("10"), Qt::EditRole));
  QApplication::processEvents();
  EXPECT_TRUE(form->BtnCancel->isEnabled());
  amb::test::leaveWithoutSaving([&] {
    QTest::mouseClick(form->BtnCancel, Qt::LeftButton);
    QApplication::processEvents();
  });
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbDispLst WHERE HdrCode = 1 AND Reg = 3")), QStringLiteral("0"));
}

// "Статья" shows the article's name beside its code.
TEST_F(FundWindowsTest, ArticleShowsItsName) {
  TTestMainForm main;
  ShowMain(main);
  std::unique_ptr<TFormDisp> form = OpenDocument(main, 1, 1);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->EParCode->text(), QStringLiteral("0100"));
  auto* name = qobject_cast<QLabel*>(form->EParCode->DisplayControl());
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->isVisible());
  EXPECT_EQ(name->text().trimmed(), U("Содержание помещений"));
  // Beside the code, not under it: the layout leaves the name its own room.
  const QRect code = form->EParCode->geometry(), shown = name->geometry();
  EXPECT_GE(name->mapTo(form.get(), QPoint(0, 0)).x(), form->EParCode->mapTo(form.get(), QPoint(code.width(), 0)).x());
  EXPECT_GT(shown.width(), 100);

  // The analytics window names its article too.
  TParAnRef* analytics = ParAnRef();
  ASSERT_NE(analytics, nullptr);
  ASSERT_TRUE(analytics->ReadByCode(Variant(11)));
  std::unique_ptr<TFormParAnRef> an(TChildFormAvto::CreateForRecord<TFormParAnRef>(nullptr, actView, analytics->Record()));
  an->SetRef(analytics);
  an->show();
  QApplication::processEvents();
  auto* article = qobject_cast<QLabel*>(an->EParCode->DisplayControl());
  ASSERT_NE(article, nullptr);
  EXPECT_TRUE(article->isVisible());
  EXPECT_GT(article->width(), 50);
  EXPECT_EQ(article->text().trimmed(), U("Содержание помещений"));
  EXPECT_TRUE(amb::test::grabPng(an.get(), amb::test::screensFolder() + QStringLiteral("/fund_analytics_article.png")));
  an->BtnCancelClick();
}

// An amount typed into a cell of "Содержание" goes into the table through the cell's editor,
// which opens over the cell (not the list's search box over the header), and is stored.
TEST_F(FundWindowsTest, TypingIntoALinesCell) {
  TTestMainForm main;
  ShowMain(main);
  std::unique_ptr<TFormDisp> form = OpenDocument(main, 1, 1);
  ASSERT_TRUE(form);
  QApplication::setActiveWindow(form.get());
  ClickTab(form->Pages, 1);
  TGridDispLst* lines = form->LinesPage();
  ASSERT_NE(lines, nullptr);
  TAmbDBGridModel* model = lines->Grid->GridModel();
  const int column = GridColumn(lines, "An_0");
  ASSERT_GE(column, 0);
  ASSERT_TRUE(lines->Table.Locate(QStringLiteral("Reg"), Variant(3), 0));
  const QModelIndex cell = model->index(lines->Table.CurrentRow(), column);
  lines->Grid->setFocus();
  lines->Grid->setCurrentIndex(cell);
  QApplication::processEvents();
  // The first key opens the cell's editor, which takes the rest.
  QTest::keyClick(lines->Grid, Qt::Key_7);
  QApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_5);
  ASSERT_NE(editor, nullptr);
  const QRect shown(editor->mapTo(lines->Grid, QPoint(0, 0)), editor->size());
  EXPECT_TRUE(lines->Grid->visualRect(cell).translated(lines->Grid->viewport()->pos()).intersects(shown))
      << editor->metaObject()->className() << " " << shown.x() << "," << shown.y() << " cell " << lines->Grid->visualRect(cell).x() << "," << lines->Grid->visualRect(cell).y();
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_TRUE(lines->Table.Locate(QStringLiteral("Reg"), Variant(3), 0));
  EXPECT_EQ(lines->Table.FieldByName(QStringLiteral("An_0"))->AsCurrency().ToString(), QStringLiteral("75"));
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT SumAll FROM AmbDispLst WHERE HdrCode = 1 AND Reg = 3 AND SubCode = 11")).toStdString(),
            "75.0000");
}

// The main window's menus after the start: the three references, the hidden items, the
// disabled bottom bar; no program identifier.
TEST_F(FundWindowsTest, MainWindowMenus) {
  TTestMainForm main;
  ShowMain(main);
  EXPECT_TRUE(ProgramId.isEmpty());
  EXPECT_EQ(main.Arm->GetArmLabel(), QStringLiteral("Fund"));
  for (int n : {kClrRegionRef, kPargRef, kParAnRef}) EXPECT_NE(main.FindRefMenuItem(n), nullptr) << n;
  EXPECT_FALSE(main.NMFConfig->menuAction()->isVisible());
  EXPECT_FALSE(main.BottomBar->isEnabled());
  EXPECT_TRUE(main.LUser->text().startsWith(U("Пользователь: ")));
  EXPECT_EQ(main.NIncome->property("tag").toInt(), 0);
  EXPECT_EQ(main.NExpense->property("tag").toInt(), 1);
  EXPECT_TRUE(main.NRepCollapsed->text().startsWith(U("Свернутый Отчет по расходу средств на финансирование подразделений ")));
}

// An income document has no table page and needs its sum; an expense document without an
// article does not open its table.
TEST_F(FundWindowsTest, IncomeDocumentAndTheArticleCheck) {
  TTestMainForm main;
  ShowMain(main);
  {
    std::unique_ptr<TFormDisp> form = OpenDocument(main, 0, 2);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->Pages->isTabVisible(1));
    EXPECT_FALSE(form->ENPlt->isVisible());
    EXPECT_TRUE(form->ESumAll->isEnabled());
    EXPECT_TRUE(form->windowTitle().startsWith(U("(Приход) ")));
    form->SetChecking(true);
    EXPECT_TRUE(form->ESumAll->Required);
    form->SetChecking(false);
    form->BtnCancelClick();
  }
  Admin->Exec(QStringLiteral("INSERT INTO AmbDisp (ID, Dir, DateReg, ParCode, SumAll) VALUES (3, 1, '2026-10-07', NULL, 0)"));
  std::unique_ptr<TFormDisp> form = OpenDocument(main, 1, 3);
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->EParCode->isEnabled());
  EXPECT_FALSE(form->ESumAll->isEnabled());
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  ClickTab(form->Pages, 1);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Установите статью")});
  EXPECT_EQ(form->Pages->currentIndex(), 0);
  EXPECT_EQ(form->LinesPage(), nullptr);
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// Clearing every cell deletes the lines, sets the sum to 0 and frees the article.
TEST_F(FundWindowsTest, ClearingEveryCellFreesTheArticle) {
  TTestMainForm main;
  ShowMain(main);
  std::unique_ptr<TFormDisp> form = OpenDocument(main, 1, 1);
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->EParCode->isEnabled());
  ClickTab(form->Pages, 1);
  TGridDispLst* lines = form->LinesPage();
  ASSERT_NE(lines, nullptr);
  for (int reg : {1, 20})
    for (const char* field : {"An_0", "An_1"}) {
      ASSERT_TRUE(lines->Table.Locate(QStringLiteral("Reg"), Variant(reg), 0));
      EXPECT_TRUE(lines->SetCellText(lines->Table.FieldByName(QString::fromLatin1(field)), QStringLiteral(" ")));
    }
  EXPECT_EQ(lines->LineCount(), 0);
  EXPECT_TRUE(form->EParCode->isEnabled());
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbDispLst WHERE HdrCode = 1")).toStdString(), "0");
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT SumAll FROM AmbDisp WHERE ID = 1")).toStdString(), "0.0000");
}

// Analytics added on an article's page belong to it; a new article is stored before its page.
TEST_F(FundWindowsTest, AnalyticsOnTheArticlePage) {
  TPargRef* ref = PargRef();
  ASSERT_NE(ref, nullptr);
  ref->Record()->ClearValues();
  std::unique_ptr<TFormPargRef> form(TChildFormAvto::CreateForRecord<TFormPargRef>(nullptr, actAdd, ref->Record()));
  form->SetRef(ref);
  form->show();
  QApplication::processEvents();
  form->eShifr->setText(QStringLiteral("0300"));
  form->eName->setText(U("Транспорт"));
  ClickTab(form->Pages, 1);
  TGridParAnRef* page = form->AnalyticsPage();
  ASSERT_NE(page, nullptr);
  const QString article = Admin->Scalar(U("SELECT ID FROM AmbParagraf WHERE Shifr = '0300'"));
  ASSERT_FALSE(article.isEmpty());
  EXPECT_EQ(page->ArticleKey(), article.toInt());
  EXPECT_EQ(page->GetRecordCount(), 0);
  int action = actAdd;
  page->CheckAction(action, Variant(0));
  EXPECT_EQ(page->DataRec->FindField(QStringLiteral("ParCode"))->GetAsInteger(), article.toInt());
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// A new article stored only for its analytics page goes again with "Выход" and "Нет"; one that
// took an analytics line on its page stays with it.
TEST_F(FundWindowsTest, AnArticleLeftUnsavedAfterItsPageIsNotKept) {
  for (const bool addLine : {false, true}) {
    SCOPED_TRACE(addLine ? "with a line" : "without a line");
    Admin->Exec(U("DELETE FROM AmbParAnalitic WHERE ParCode IN (SELECT ID FROM AmbParagraf WHERE Shifr = '0400');"
                  "DELETE FROM AmbParagraf WHERE Shifr = '0400'"));
    TPargRef* ref = PargRef();
    ref->Record()->ClearValues();
    std::unique_ptr<TFormPargRef> form(TChildFormAvto::CreateForRecord<TFormPargRef>(nullptr, actAdd, ref->Record()));
    form->SetRef(ref);
    form->show();
    QApplication::processEvents();
    amb::test::typeText(form->eShifr, QStringLiteral("0400"));
    amb::test::typeText(form->eName, U("Связь"));
    ClickTab(form->Pages, 1);
    ASSERT_EQ(form->Pages->currentIndex(), 1);
    const QString article = Admin->Scalar(U("SELECT ID FROM AmbParagraf WHERE Shifr = '0400'"));
    ASSERT_FALSE(article.isEmpty()) << "the page needs the article's key";
    if (addLine) {
      Admin->Exec(U("INSERT INTO AmbParAnalitic (Shifr, Name, Del, ParCode) VALUES ('СВ', 'Связь', 0, %1)").arg(article));
      form->AnalyticsPage()->Reopen();
    }
    amb::test::leaveWithoutSaving([&] {
      QTest::mouseClick(form->BtnCancel, Qt::LeftButton);
      QApplication::processEvents();
    });
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM AmbParagraf WHERE Shifr = '0400'")).toStdString(), addLine ? "1" : "0");
  }
}

}  // namespace

// "Копия" of an expense document carries its distribution: saved with or without its lines page
// shown, the copy has the source's lines of the article's codes and the sum of them; "Нет"
// leaves nothing.
TEST_F(FundWindowsTest, CopyOfAnExpenseDocumentCarriesItsLines) {
  const QString lines = QStringLiteral("SELECT COALESCE(string_agg(Reg || ':' || SubCode || ':' || SumAll::numeric(19,2), ',' ORDER BY Reg), '-')"
                                       " FROM AmbDispLst WHERE HdrCode = ");
  struct Case {
    const char* Name;
    bool ShowLines;
    bool Save;
  } const cases[] = {{"left with Нет", true, false}, {"saved from the first page", false, true}, {"saved from the lines page", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Admin->Exec(QStringLiteral("DELETE FROM AmbDispLst WHERE HdrCode <> 1; DELETE FROM AmbDisp WHERE ID > 2"));
    TTestMainForm main;
    ShowMain(main);
    auto* list = qobject_cast<TGridDisp*>(main.OpenDisp(1));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("ID"), Variant(1), 0));
    amb::test::ScriptedPrompter prompter;
    bool seen = false;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormDisp*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      seen = true;
      if (c.ShowLines) {
        ClickTab(form->Pages, 1);
        ASSERT_NE(form->LinesPage(), nullptr);
        EXPECT_EQ(form->LinesPage()->Total().ToString(), QStringLiteral("150.25"));
      }
      EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbDisp")), QStringLiteral("2")) << "nothing while the copy stands open";
      if (c.Save) {
        form->BtnOk->click();
      } else {
        // Asked or not, the answer is "Нет".
        prompter.Answer(IDNO);
        form->BtnCancel->click();
        prompter.Clear();
      }
      QApplication::processEvents();
      if (form->isVisible()) form->reject();
    });
    auto* copy = qobject_cast<QAction*>(list->FindActionControl(actCopy));
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(seen);
    const QString made = Admin->Scalar(QStringLiteral("SELECT COALESCE(max(ID), 0) FROM AmbDisp WHERE ID > 2"));
    if (!c.Save) {
      EXPECT_EQ(made, QStringLiteral("0"));
      continue;
    }
    ASSERT_NE(made, QStringLiteral("0"));
    EXPECT_EQ(Admin->Scalar(lines + made), QStringLiteral("1:11:100.00,20:12:50.25"));
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT SumAll::numeric(19,2) FROM AmbDisp WHERE ID = ") + made), QStringLiteral("150.25"));
    EXPECT_EQ(Admin->Scalar(lines + QStringLiteral("1")), QStringLiteral("1:11:100.00,2:13:24.75,20:12:50.25")) << "the source keeps its own";
  }
}
