/*
 * Checks how rights turn into action numbers, how report names become folder names, how reports go
 * out to folders and come back, and how the report list window behaves. The database tests share
 * one fixture: Make writes a report under the Arm in kArm, Count and Drop address it by name, and
 * TearDown removes what is left. SetUp has to open the test database and set CurArmLabel before a
 * test body touches either. The window tests also install a settings object that lives on their
 * own stack, so they end by deleting the window and then setting that pointer back to null.
 */
#include "XLReportGrid.h"

#include "AmbEditCustom.h"
#include "AmbForm.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "FltConfig.h"
#include "AmbIniFile.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "ShellSettings.h"
#include "TestDatabase.h"
#include "XLExchange.h"
#include "XLObject.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

namespace {

// The SQL in TearDown, Count and Drop spells this label out as a literal, so a new value here has
// to be repeated there or the rows are neither counted nor removed.
const QString kArm = QStringLiteral("xlgrid");

// Walks the bits upwards, so the expected vectors have to be in ascending order: bits 8, 1 and 4
// come out as {1, 4, 8}.
std::vector<int> Codes(const TActionSet& S) {
  std::vector<int> out;
  for (size_t i = 0; i < S.size(); ++i)
    if (S.test(i)) out.push_back(int(i));
  return out;
}

TEST(XLReportRights, LevelsAndSetsMapToActions) {
  const QStringList levels{QStringLiteral("Нет"), QStringLiteral("Просмотр"), QStringLiteral("Добавление"),
                           QStringLiteral("Изменение"), QStringLiteral("Удаление"), QStringLiteral("Импорт"), QStringLiteral("Экспорт")};
  // N is an index into levels, Codes the actions expected for it. Index 4, "Удаление", gives {1,
  // 2, 3, 4, 8} and still no 14 or 15; these appear at index 6.
  struct Level {
    int N;
    std::vector<int> Codes;
  };
  // The level list holds "Импорт", so import and export come only with their own levels.
  for (const Level& c : {Level{0, {}}, Level{1, {4}}, Level{2, {1, 4, 8}}, Level{4, {1, 2, 3, 4, 8}}, Level{6, {1, 2, 3, 4, 8, 14, 15}}}) {
    TRGroupRight r(nullptr);
    r.SetVarList(&levels);
    r.SetAsString(levels[c.N]);
    EXPECT_EQ(Codes(XLReportRightsOf(&r)), c.Codes) << c.N;
  }
  // An older level list without import: adding brings import and export along.
  const QStringList old{QStringLiteral("Нет"), QStringLiteral("Просмотр"), QStringLiteral("Добавление")};
  // The same word "Добавление" that gave {1, 4, 8} above gives 14 and 15 as well here, because the
  // result depends on the whole list and not just on the chosen level.
  TRGroupRight r(nullptr);
  r.SetVarList(&old);
  r.SetAsString(old[2]);
  EXPECT_EQ(Codes(XLReportRightsOf(&r)), (std::vector<int>{1, 4, 8, 14, 15}));

  // A set differs from a level: items are joined with semicolons and a higher item does not
  // include the lower ones. "Экспорт" alone yields 14 without the 4 of "Просмотр".
  const QStringList items{QStringLiteral("Просмотр"), QStringLiteral("Добавление"), QStringLiteral("Изменение"),
                          QStringLiteral("Удаление"), QStringLiteral("Импорт"), QStringLiteral("Экспорт")};
  TSetOfRight s(nullptr);
  s.SetVarList(&items);
  s.SetAsString(QStringLiteral("Просмотр;Добавление"));
  EXPECT_EQ(Codes(XLReportRightsOf(&s)), (std::vector<int>{1, 4, 8}));
  s.SetAsString(QStringLiteral("Экспорт"));
  EXPECT_EQ(Codes(XLReportRightsOf(&s)), (std::vector<int>{14}));
  // With no right object at all, action 4 is still granted, the one that the level "Просмотр"
  // gives.
  EXPECT_TRUE(XLReportRightsOf(nullptr).test(4));
}

TEST(XLReportFolderName, KeepsWordsBlankAndPunctuation) {
  // Each forbidden character becomes one underscore and the length is kept: "1/2:" turns into
  // "1_2_".
  EXPECT_EQ(XLReportFolderName(QStringLiteral("Отчет 1/2: итоги")), QStringLiteral("Отчет 1_2_ итоги"));
  // Blanks are cut at both ends only, and this punctuation passes unchanged.
  EXPECT_EQ(XLReportFolderName(QStringLiteral(" a!#$%&()*+,-.<=>?@[]{|} ")), QStringLiteral("a!#$%&()*+,-.<=>?@[]{|}"));
  EXPECT_EQ(XLReportFolderName(QStringLiteral("a\\b\"c'd~e")), QStringLiteral("a_b_c_d_e"));
  // A name of blanks alone ends up empty; the export test below relies on this for its refusal.
  EXPECT_EQ(XLReportFolderName(QStringLiteral("   ")), QString());
}

class XLReportGridTest : public ::testing::Test {
protected:
  // A failed ASSERT here makes gtest skip the test body, while TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(amb::test::OpenCurrentOnTest());
    CurArmLabel = kArm;
    ASSERT_TRUE(Dir.isValid());
  }
  // The query rows go first, because they are found through their headers; with the headers
  // deleted, the subselect would return no IDs.
  void TearDown() override {
    TAmbQuery q;
    q.SQL().Assign({QStringLiteral("DELETE FROM XLReportQry WHERE HdrCode IN (SELECT ID FROM XLReportHdr WHERE Arm='xlgrid');"),
                    QStringLiteral("DELETE FROM XLReportHdr WHERE Arm='xlgrid'")});
    RunQuery(&q, false);
  }
  // Inserts the header by SQL to obtain its ID, then lets TXLObject save a single query named
  // "Data" under that ID. The order is fixed, since the definition needs the header code.
  int Make(const QString& Name, const QString& Body = QStringLiteral("SELECT 1")) {
    TAmbQuery q;
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Comm, ActiveSheet, MacroBefore, Template, Version)"),
                    QStringLiteral("VALUES (:arm, :name, 'Сводка по складу', 'Лист1', 'Prepare', '\\x504b'::bytea, 2) RETURNING ID")});
    q.SetParamValue(QStringLiteral("arm"), Variant(kArm));
    q.SetParamValue(QStringLiteral("name"), Variant(Name));
    // The second argument is true where rows are read back, here the ID from RETURNING, and false
    // for plain deletes.
    RunQuery(&q, true);
    const int id = q.Fields(0)->AsInteger();
    TXLObject x;
    x.SetHdrCode(id);
    auto* item = static_cast<TXLQueryItem*>(x.Queries.AddItem());
    item->Name = QStringLiteral("Data");
    item->Lines = {Body};
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(x.SaveDefinition());
    return id;
  }
  int Count(const QString& Name) {
    TAmbQuery q;
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("SELECT COUNT(*) FROM XLReportHdr WHERE Arm='xlgrid' AND Name=:name")});
    q.SetParamValue(QStringLiteral("name"), Variant(Name));
    RunQuery(&q, true);
    return q.Fields(0)->AsInteger();
  }
  void Drop(const QString& Name) {
    TAmbQuery q;
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("DELETE FROM XLReportHdr WHERE Arm='xlgrid' AND Name=:name")});
    q.SetParamValue(QStringLiteral("name"), Variant(Name));
    RunQuery(&q, false);
  }
  QTemporaryDir Dir;
};

TEST_F(XLReportGridTest, ExportNamesFoldersAndBulkImportStopsAtTheBrokenReport) {
  const QStringList names{QStringLiteral("А: первый"), QStringLiteral("Б/второй"), QStringLiteral("В третий")};
  std::vector<std::pair<int, QString>> reports;
  for (const QString& n : names) reports.emplace_back(Make(n), n);
  ASSERT_TRUE(ExportXLReports(Dir.path(), reports));
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
            QStringList({QStringLiteral("А_ первый"), QStringLiteral("Б_второй"), QStringLiteral("В третий")}));
  // With the originals gone, a count of 1 after the import can only come from the imported folder.
  for (const QString& n : names) Drop(n);

  // The middle folder's header file is damaged.
  QFile broken(QDir(Dir.path()).filePath(QStringLiteral("Б_второй/XLReportHdr.xml")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("<not a record set");
  broken.close();
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  // Starts at 0, so a non-zero value after the failed import shows that the first folder, imported
  // before the damaged one, has set it.
  int last = 0;
  EXPECT_FALSE(ImportXLReportTree(Dir.path(), last));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Ошибка импортирования")});
  EXPECT_EQ(Count(names[0]), 1);
  EXPECT_EQ(Count(names[1]), 0);
  EXPECT_EQ(Count(names[2]), 0);
  EXPECT_NE(last, 0);

  // Texts() is compared as a whole list, so the earlier messages have to be cleared before each
  // new case.
  prompter.Clear();
  prompter.AnswerYes();
  QTemporaryDir empty;
  EXPECT_FALSE(ImportXLReportTree(empty.path(), last));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Отсутствуют файлы XLReportHdr.*")});

  prompter.Clear();
  prompter.AnswerYes();
  // The blank name leaves no folder name, so the export is refused with a message.
  EXPECT_FALSE(ExportXLReports(Dir.path(), {{reports[0].first, QStringLiteral(" ")}}));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Пустое название отчета")});
}

TEST_F(XLReportGridTest, ListShowsTheProgramsReportsWithTheUtilitiesMenu) {
  Make(QStringLiteral("Остатки на складе"), QStringLiteral("SELECT * FROM Stock"));
  Make(QStringLiteral("Движение товаров"), QStringLiteral("SELECT * FROM Moves"));
  {
    TAmbQuery q;
    // A report of another Arm, which must not turn up in listed.
    q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name) VALUES ('other', 'Чужой отчет')")});
    RunQuery(&q, false);
  }
  QTemporaryDir settings;
  TAmbIniFile user(settings.filePath(QStringLiteral("prog.usr")));
  SetShellUserSettingsFile(&user);
  TXLReportGrid* w = OpenXLReportList(nullptr, nullptr, QStringLiteral("Справочники"));
  ASSERT_TRUE(w);
  QApplication::processEvents();
  TDataSet* ds = w->GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  QStringList listed;
  for (ds->First(); !ds->Eof(); ds->Next()) listed << ds->FieldByName(QStringLiteral("Name"))->AsString();
  // Sorted here because the check concerns which reports are listed, not their order.
  listed.sort();
  EXPECT_EQ(listed, QStringList({QStringLiteral("Движение товаров"), QStringLiteral("Остатки на складе")}));
  EXPECT_TRUE(ds->FindField(QStringLiteral("Version")));
  EXPECT_TRUE(w->nUtils->menuAction()->isVisible());
  EXPECT_TRUE(w->nMultiImport->isVisible());
  EXPECT_TRUE(w->nMultiExport->isVisible());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Excel отчеты"));
  // Opening again with the same arguments returns the same window.
  EXPECT_EQ(OpenXLReportList(nullptr, nullptr, QStringLiteral("Справочники")), w);

  // The query text filter ignores case and can be turned around.
  auto names = [&] {
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(QStringLiteral("Name"))->AsString();
    return out;
  };
  // "from stock" matches the body "SELECT * FROM Stock" and not "SELECT * FROM Moves". Filter
  // changes take effect with Reopen, so each step calls it before reading names().
  w->FltBody->SetValueText(0, QStringLiteral("from stock"));
  w->FltBody->SetIsOn(true);
  w->Reopen();
  EXPECT_EQ(names(), QStringList{QStringLiteral("Остатки на складе")});
  w->FltBody->SetInverted(true);
  w->Reopen();
  EXPECT_EQ(names(), QStringList{QStringLiteral("Движение товаров")});
  // The inversion is still set here, yet both reports return: it counts only while the filter is
  // on.
  w->FltBody->SetIsOn(false);
  w->Reopen();
  EXPECT_EQ(names().size(), 2);

  // The window with its utilities menu dropped down under the menu bar item.
  w->resize(900, 360);
  QApplication::processEvents();
  QPixmap shot = w->grab();
  // A popup menu is a window of its own and is missing from the grab of w, so it is shown, grabbed
  // separately and painted below its menu bar item.
  w->nUtils->popup(QPoint(0, 0));
  QApplication::processEvents();
  const QRect item = w->MenuBar->actionGeometry(w->nUtils->menuAction());
  const QPoint at = w->MenuBar->mapTo(w, item.bottomLeft());
  QPainter p(&shot);
  p.drawPixmap(at, w->nUtils->grab());
  p.end();
  w->nUtils->hide();
  QDir().mkpath(amb::test::screensFolder());
  EXPECT_TRUE(shot.save(amb::test::screensFolder() + QStringLiteral("/xlreport-list.png")));
  w->close();
  QApplication::processEvents();
  // Closing keeps the list for reuse.
  EXPECT_TRUE(w->isHidden());
  delete w;
  SetShellUserSettingsFile(nullptr);
}

TEST_F(XLReportGridTest, ListIsRegisteredHiddenOnCloseAndReused) {
  Make(QStringLiteral("Остатки на складе"));
  QTemporaryDir settings;
  TAmbIniFile user(settings.filePath(QStringLiteral("prog.usr")));
  SetShellUserSettingsFile(&user);
  QWidget main;
  // The window is asked to hide on close, which the CloseAction check and the close() below
  // confirm.
  TXLReportGrid* w = OpenXLReportList(nullptr, &main, QStringLiteral("Справочники"), true, caHide);
  ASSERT_TRUE(w);
  ASSERT_TRUE(FormList());
  const TAmbFormItem* item = FormList()->FindItemByForm(w);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->ParentForm, &main);
  EXPECT_TRUE(w->NonModal);
  EXPECT_EQ(w->CloseAction, int(caHide));
  EXPECT_EQ(w->LocateField, QStringLiteral("Name"));
  EXPECT_TRUE(w->isVisible());
  w->close();
  QApplication::processEvents();
  EXPECT_TRUE(w->isHidden());
  // The hidden window comes back rather than a second one.
  EXPECT_EQ(OpenXLReportList(nullptr, &main, QStringLiteral("Справочники")), w);
  EXPECT_TRUE(w->isVisible());

  // Its filter keeps named configurations.
  auto* flt = qobject_cast<TDBFlt*>(w->Flt);
  ASSERT_TRUE(flt);
  EXPECT_TRUE(flt->CanSave);
  auto* name = qobject_cast<TFltString*>(flt->FindFieldByColumn(QStringLiteral("Hdr"), QStringLiteral("Name")));
  ASSERT_TRUE(name);
  name->SetValueText(0, QStringLiteral("склад"));
  name->SetIsOn(true);
  TIniFltList list(settings.filePath(QStringLiteral("prog.flt")));
  // What the window's start does on the program's store.
  RestoreFilterConfig(flt, &list);
  // Has to be set up before SaveConfigAs, whose modal dialog blocks until this handler types the
  // name and accepts it with F2.
  amb::test::onModal([](QWidget* dlg) {
    auto* e = dlg->findChild<TAmbEditCustom*>(QStringLiteral("EValue"));
    e->setFocus();
    amb::test::typeText(e, QStringLiteral("Склад"));
    QTest::keyClick(e, Qt::Key_F2);
  });
  ASSERT_TRUE(SaveConfigAs(flt, &list));
  // The section name is derived from the filter and the list together, so the lookup uses the same
  // pair as the save.
  const TIniFltItem* saved = list.FindItem(FilterSectionName(flt, &list));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->ConfigCount(), 1);
  delete w;
  SetShellUserSettingsFile(nullptr);
}

}  // namespace
