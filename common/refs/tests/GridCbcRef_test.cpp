// The CBC list window: validity and user filters, the list delete, the utilities menu.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "Dbf.h"
#include "FldEdit.h"
#include "FormDbfExport.h"
#include "FormCbcRef.h"
#include "GridCbcRef.h"
#include "RefWindowTest.h"
#include "SelLstForm.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives the CBC list window, its edit window, its check list and its load from a DBF file against
// the table CBCRef in a test database. The fixture seeds the table through Admin, and the tests
// read the outcome from the window's dataset or by SQL through Admin. The stored text FltUsrCbc
// links two parts: the check list writes it, and the user filter reads it on reopening. Answers to
// modal windows and messages are set up before the call that raises them.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class GridCbcRefTest : public amb::test::RefWindowTest {
protected:
  void SetUp() override {
    ResetBudgetState();
    ConnectAdmin();
    // RESTART IDENTITY numbers the rows 1 to 5 in the order given, and the tests name them by
    // these Ids. Row 3 ended in 2019; row 4 ends 30 days from now, a relative date, so it has an
    // end date yet counts as valid whenever the tests run.
    Admin->Exec(U("TRUNCATE CBCRef RESTART IDENTITY;"
                  "INSERT INTO CBCRef (Shifr, Name, Del, UsrName, BegDate, EndDate) VALUES"
                  " ('00201040020400500', 'Функционирование администраций', 0, '002 04 00 500', '2024-01-01', NULL),"
                  " ('00207024210000244', 'Общее образование', 0, '421 00 00 244', '2024-01-01', NULL),"
                  " ('00201040020400244', 'Прочая закупка (закрыт)', 0, '002 04 00 244', '2018-01-01', '2019-12-31'),"
                  " ('00301130920300851', 'Уплата налогов', 0, '092 03 00 851', '2024-01-01', LOCALTIMESTAMP + interval '30 day'),"
                  " ('00201040020400500000', 'Администрации (расширенный)', 0, '002 04 00 500 000', '2025-01-01', NULL);"));
    OpenWindows(true);
  }
  void TearDown() override {
    ResetBudgetState();
    CloseWindows();
  }
  // The caller owns the window, so it is destroyed at the end of the test body, before TearDown
  // runs CloseWindows.
  std::unique_ptr<TGridCbcRef> Open() {
    auto w = std::make_unique<TGridCbcRef>();
    w->SetRef(CbcRef());
    w->resize(1000, 420);
    w->show();
    QApplication::processEvents();
    return w;
  }
  // Walks the window's own dataset, so the cursor ends up past the last row. The sort makes the
  // result independent of the list's order.
  static QList<int> Ids(TGridCbcRef& W) {
    QList<int> ids;
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) ids << ds->FieldByName(QStringLiteral("Id"))->AsInteger();
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_F(GridCbcRefTest, Filters) {
  EXPECT_EQ(CbcRef()->GridClass, &TGridCbcRef::staticMetaObject);
  auto w = Open();
  ASSERT_TRUE(w->FltActual && w->FltUsr && w->FltBegDate);
  EXPECT_EQ(w->FltActual->objectName(), QStringLiteral("FltActual"));
  EXPECT_EQ(Ids(*w), (QList<int>{1, 2, 4, 5}));  // valid codes only
  // The filter stays on and only its value turns over, so the list shows just the code that is not
  // valid. The change takes effect with Reopen.
  w->FltActual->Value = false;
  w->Reopen();
  EXPECT_EQ(Ids(*w), QList<int>{3});
  w->FltActual->SetIsOn(false);
  // The user's own list: only its integer keys count.
  SettingsStore()->WriteString(QStringLiteral("Boot"), QStringLiteral("FltUsrCbc"), QStringLiteral("2,5) OR (1=1"));
  // Of the stored text only 2 is a whole integer between commas; 5) OR (1=1 is not, so row 5 stays
  // out and the rest does not widen the condition.
  w->FltUsr->Value = true;
  w->FltUsr->SetIsOn(true);
  w->Reopen();
  EXPECT_EQ(Ids(*w), QList<int>{2});
  SettingsStore()->WriteString(QStringLiteral("Boot"), QStringLiteral("FltUsrCbc"), QString());
  // With no keys stored the filter restricts nothing though it is still on; row 3 is back as well
  // because FltActual was switched off above.
  w->Reopen();
  EXPECT_EQ(Ids(*w), (QList<int>{1, 2, 3, 4, 5}));
}

// Several marked rows flip between live and deleted after one question; the bulk end date
// without marks changes nothing.
TEST_F(GridCbcRefTest, ListDeleteAndEndDate) {
  auto w = Open();
  TDataSet* ds = w->GetDataSet();
  for (int id : {1, 2}) {
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(id), 0));
    w->DataGrid()->SelectedRows().Insert(ds->GetBookmark());
  }
  EXPECT_EQ(w->MarkedKeys(), (QList<int>{1, 2}));
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  EXPECT_TRUE(w->ExecuteAction(actDelete));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Удалить 2 запись(и,ей)?")});
  // Deleting sets Del and leaves the rows in the table, so all five are still there, with 1 and 2
  // flagged.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Id || ':' || Del, ',' ORDER BY Id) FROM CBCRef")),
            QStringLiteral("1:1,2:1,3:0,4:0,5:0"));

  w->DataGrid()->SelectedRows().Clear();
  amb::test::onModal([](QWidget* Window) {
    if (auto* ok = Window->findChild<QAbstractButton*>(QStringLiteral("BtnOk"))) ok->click();
  });
  w->nSetEndDateClick();
  // The two are rows 3 and 4, which had an end date from the start.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM CBCRef WHERE EndDate IS NOT NULL")), QStringLiteral("2"));
}

TEST_F(GridCbcRefTest, UtilitiesMenu) {
  auto w = Open();
  const QList<QAction*> items = w->nUtil->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items.at(0)->text(), U("Создать фильтр по выделенным записям"));
  EXPECT_TRUE(items.at(2)->isSeparator());
  EXPECT_EQ(items.at(3)->text(), U("Загрузить справочник КВК из файла "));
  // The picture: the window with its "Утилиты" menu open.
  QAction* menuItem = w->nUtil->menuAction();
  QMenuBar* bar = w->MenuBar;
  ASSERT_NE(bar, nullptr);
  const QRect at = bar->actionGeometry(menuItem);
  w->nUtil->popup(bar->mapToGlobal(at.bottomLeft()));
  QApplication::processEvents();
  // The open menu is a top-level window of its own, so grabbing w leaves it out; it is grabbed
  // separately and painted over the picture at its place, turned from screen to window
  // coordinates.
  QPixmap shot = w->grab();
  {
    QPainter p(&shot);
    p.drawPixmap(w->mapFromGlobal(w->nUtil->geometry().topLeft()), w->nUtil->grab());
  }
  w->nUtil->hide();
  const QString path = amb::test::screensFolder() + QStringLiteral("/cbc-list.png");
  EXPECT_TRUE(shot.save(path, "PNG"));
}


// The edit window: a 19-character code is pointed out, 20 and 23 pass.
TEST_F(GridCbcRefTest, EditWindowChecksTheLength) {
  EXPECT_EQ(CbcRef()->EditFormClass, &TFormCbcRef::staticMetaObject);
  TFormCbcRef form;
  form.SetRef(CbcRef());
  form.show();
  EXPECT_EQ(form.EUsrNAme->objectName(), QStringLiteral("EUsrNAme"));
  const std::pair<const char*, bool> cases[] = {
      {"0020104002040050012", false}, {"00201040020400500123", true}, {"00201040020400500123456", true}};
  for (const auto& [code, ok] : cases) {
    // A new prompter for each code keeps Texts to the messages of that code; an answer is queued
    // only where a message is expected.
    amb::test::ScriptedPrompter prompter;
    if (!ok) prompter.Answer(IDOK);
    form.eShifr->setText(QString::fromUtf8(code));
    EXPECT_EQ(form.CheckShifrLength(), ok) << code;
    EXPECT_EQ(prompter.Texts(), ok ? QStringList() : QStringList{U("Длина шифра должна быть не менее 20 символов!")}) << code;
  }
}


// The marked codes get the end date; the load runs from the file dialog to its last message.
TEST_F(GridCbcRefTest, EndDateOfMarkedAndLoadFromFile) {
  auto w = Open();
  TDataSet* ds = w->GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(2), 0));
  w->DataGrid()->SelectedRows().Insert(ds->GetBookmark());
  amb::test::onModal([](QWidget* Window) {
    if (auto* ok = Window->findChild<QAbstractButton*>(QStringLiteral("BtnOk"))) ok->click();
  });
  w->nSetEndDateClick();
  // Accepting the window unchanged gives today's date. Row 4 ends a month ahead and row 3 in 2019,
  // so only the marked row can match.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Id::text, ',' ORDER BY Id) FROM CBCRef"
                                         " WHERE EndDate::date = CURRENT_DATE")),
            QStringLiteral("2"));

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("kbk.dbf"));
  {
    TDbf dbf;
    for (const char* f : {"Name", "Glava", "PodRazdel", "Statia", "Vid"}) dbf.AddField(QString::fromUtf8(f), 'C', 40);
    const int i = dbf.AppendRow();
    const char* values[] = {"Новый код", "004", "0501", "1230000", "611"};
    // Values stand in the order of the fields added above. The code is joined from Glava,
    // PodRazdel, Statia and Vid: 004 + 0501 + 1230000 + 611 gives 00405011230000611, and UsrName
    // is Statia split 3-2-2 and then Vid, 123 00 00 611.
    for (int c = 0; c < 5; ++c) dbf.Rows[size_t(i)][size_t(c)] = Variant(QString::fromUtf8(values[c]));
    dbf.SaveToFile(file);
  }
  QString title;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormDbfExport*>(Window);
    if (!form) return;
    title = form->windowTitle();
    EXPECT_FALSE(form->eWinFormat->isChecked());
    form->SetFileName(file);
    form->BtnOk->click();
  });
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  w->nZagrCbcClick();
  EXPECT_TRUE(title.startsWith(U("Загрузка справочника КВК"))) << title.toStdString();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Загрузка закончена")});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT UsrName FROM CBCRef WHERE Shifr='00405011230000611'")), U("123 00 00 611"));
}


// The own list is chosen in the check list of codes and kept as integer keys.
TEST_F(GridCbcRefTest, OwnListFromTheCheckList) {
  auto w = Open();
  SettingsStore()->WriteString(QStringLiteral("Boot"), QStringLiteral("FltUsrCbc"), QStringLiteral("2"));
  // The value -1 remains if the handler never reaches the list, so the checks below then fail.
  int shown = -1, ticked = -1;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TSelLstForm*>(Window);
    ASSERT_TRUE(form);
    shown = form->LView->topLevelItemCount();
    ticked = 0;
    for (int i = 0; i < form->LView->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = form->LView->topLevelItem(i);
      if (item->checkState(0) == Qt::Checked) ++ticked;
      // The tick is counted before this line changes it, so ticked holds just what was preset from
      // the stored 2. The prefix 003 fits row 4 alone, which makes the stored list 2,4.
      if (item->text(0).startsWith(QStringLiteral("003"))) item->setCheckState(0, Qt::Checked);
    }
    form->BtnOk->click();
  });
  w->nCreFltClick();
  EXPECT_EQ(shown, 5);
  EXPECT_EQ(ticked, 1);
  EXPECT_EQ(StoredCbcUserFilter(), QStringLiteral("2,4"));
}

}  // namespace
