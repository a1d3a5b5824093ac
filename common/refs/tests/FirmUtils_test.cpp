// The legal entities' maintenance commands: the move to individuals, the usage check, the
// clean-up, the bank change, and the search conditions of the correction windows.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CorrectFirm.h"
#include "CustomArm.h"
#include "Firm.h"
#include "FirmUtils.h"
#include "Flat.h"
#include "GridFirm.h"
#include "AmbDBGrid.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefWindowTest.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Seeds the same three entities for each test and drives either the maintenance functions directly
// or the list and bank windows. The prompter answers questions in the order they are scripted, and
// onModal acts inside a window that would otherwise block the test, so both must be set up before
// the command runs.
class FirmUtilsTest : public amb::test::RefWindowTest {
protected:
  void SetUp() override {
    ResetFirmState();
    ResetFlatState();
    ConnectAdmin();
    // The rows are tied together. Entity 22 names 21 as its head; contract 1 uses 23 as a legal
    // entity (SprCor 1), contract 2 uses the same code 23 as an individual (SprCor 2), and
    // contract 3 uses 22. Flat already holds key 23, so a moved entity cannot keep its code. The
    // INN is empty in 21, NULL in 22 and filled in 23, and only 21 and 22 share a bank.
    Admin->Exec(U("TRUNCATE Firm; TRUNCATE Flat; TRUNCATE AmbTablesLink; TRUNCATE AmbContract;"
                  "INSERT INTO Firm (code, shifr, name, del, path, flggrp, Inn, NameBank, MFO, Kabank, CorFirm) VALUES"
                  " (21, 'F21', 'ООО Головная', 0, '\\', ' ', '', 'Банк А', '111', 'K1', NULL),"
                  " (22, 'F22', 'ООО Дочерняя', 0, '\\', ' ', NULL, 'Банк А', '111', 'K1', 21),"
                  " (23, 'F23', 'Иванов Иван Иванович', 0, '\\', ' ', '7707', 'Банк Б', '222', 'K2', NULL);"
                  "INSERT INTO Flat (keycnt, numcnt, FIO, del, path) VALUES (23, 'P23', 'Другой человек', 0, '\\');"
                  "INSERT INTO AmbContract (KeyCnt, NumCnt, SprCor, CodeCor) VALUES (1, 'A', 1, 23), (2, 'B', 2, 23), (3, 'C', 1, 22);"));
    OpenWindows(true);
  }
  // The legal entities' list, shown with its rows.
  static void ShowList(TGridFirm& List) {
    List.SetRef(FirmRef());
    List.show();
    List.Execute();
    QApplication::processEvents();
  }
  void TearDown() override {
    ResetFirmState();
    ResetFlatState();
    CloseWindows();
  }
};

TEST_F(FirmUtilsTest, MoveToIndividualsBlocksUsedEntitiesAndRepointsSharedColumns) {
  TCustomRef* ref = FirmRef();
  // Blocking holds the columns that keep an entity where it is, Repoint those that can be switched
  // to the individual. Both must be non-empty, or the checks below would prove nothing.
  const TMoveDepends depends = ReadMoveDependencies(*ref);
  ASSERT_FALSE(depends.Blocking.empty());
  ASSERT_FALSE(depends.Repoint.empty());
  // 21 is the head of 22 (a column only legal entities use): it stays.
  TMoveResult blocked = MoveFirmToFlat(*ref, depends, Variant(21));
  EXPECT_FALSE(blocked.Moved);
  EXPECT_EQ(blocked.Lines, QStringList{U("Таблица: Firm Поле: CorFirm Встречается: 1 раз(а)")});
  // 23 is used only by a contract as a legal entity: it becomes an individual.
  TMoveResult moved = MoveFirmToFlat(*ref, depends, Variant(23));
  ASSERT_TRUE(moved.Moved);
  const QString key = QString::number(moved.NewKey);
  EXPECT_EQ(moved.NewKey, 24);  // the next key of Flat
  // The code F23 becomes numcnt, and the one name is split at its spaces into surname, first name
  // and patronymic. In SQL a NULL part would make the whole concatenation NULL, so the match also
  // shows that each column was filled.
  EXPECT_EQ(Q(QStringLiteral("SELECT numcnt || '/' || FIO || '/' || family || '/' || Name || '/' || Patronymic || '/' || path "
                             "FROM Flat WHERE keycnt = ") + key),
            U("F23/Иванов Иван Иванович/Иванов/Иван/Иванович/\\"));
  // The contract row takes the individual and the individuals' kind; the individual 23 of
  // another contract and the contract of 22 keep theirs.
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(KeyCnt || ':' || SprCor || ':' || CodeCor, ',' ORDER BY KeyCnt) FROM AmbContract")),
            QStringLiteral("1:2:") + key + QStringLiteral(",2:2:23,3:1:22"));
  // The moved entity stays in Firm with del = 2, and AmbTablesLink records which Flat row replaced
  // it.
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(code || ':' || del, ',' ORDER BY code) FROM Firm")), QStringLiteral("21:0,22:0,23:2"));
  EXPECT_EQ(Q(QStringLiteral("SELECT SrcTBL || ':' || SrcCode || ':' || DstTBL || ':' || DstCode || ':' || (DstID IS NULL) FROM AmbTablesLink")),
            QStringLiteral("Firm:23:Flat:") + key + QStringLiteral(":true"));
  // The separator is recognised in either case but only as a whole word: the "and" inside "Band"
  // must survive, or the assignment list would be broken.
  EXPECT_EQ(ConditionAsAssignments(QStringLiteral("SprCor=2 AND Kind=3 and Band=1")), QStringLiteral("SprCor=2 , Kind=3 , Band=1"));
}

// The blocked entity 21 is marked ahead of 23, so the new row 24 in Flat shows that a refusal does
// not end the run. The question counts both, because it is asked before usage is known to block
// one of them.
TEST_F(FirmUtilsTest, MoveCommandGoesOnPastABlockedEntity) {
  amb::test::ScriptedPrompter prompter;
  TGridFirm list;
  ShowList(list);
  TDataSet* ds = list.GetDataSet();
  for (int key : {21, 23}) {
    // A bookmark stands for the current row, so the dataset has to be on the entity before it is
    // marked.
    ASSERT_TRUE(ds->Locate(QStringLiteral("code"), Variant(key), {}));
    list.DataGrid()->SelectedRows().Insert(ds->GetBookmark());
  }
  prompter.AnswerYes();
  list.ToFlatClick();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Начать пререброску 2 юр.лиц(а) в физические лица?")});
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(code || ':' || del, ',' ORDER BY code) FROM Firm")), QStringLiteral("21:0,22:0,23:2"));
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(keycnt || ':' || FIO, ',' ORDER BY keycnt) FROM Flat")),
            U("23:Другой человек,24:Иванов Иван Иванович"));
}

// With no row marked, the command works on one entity, as the count in the question shows. After
// the user agrees, nothing is moved: Flat keeps its single row and no entity gets del = 2.
TEST_F(FirmUtilsTest, MoveStopsWithoutIndividualsRowsInTheCatalogue) {
  Admin->Exec(QStringLiteral("DELETE FROM AmbDepend WHERE upper(SrcTbl) = 'FLAT'"));
  EXPECT_TRUE(ReadMoveDependencies(*FirmRef()).Repoint.empty());
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  TGridFirm list;
  ShowList(list);
  list.ToFlatClick();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Начать пререброску 1 юр.лиц(а) в физические лица?")});
  EXPECT_EQ(Q(QStringLiteral("SELECT count(*) FROM Flat")), QStringLiteral("1"));
  EXPECT_EQ(Q(QStringLiteral("SELECT count(*) FROM Firm WHERE del = 2")), QStringLiteral("0"));
}

// BuildUsageCheck leaves its result for UsageReport and UnusedCount to read, so DropUsageCheck has
// to come after both.
TEST_F(FirmUtilsTest, UsageCheckCountsInBatchesAndReportsTheColumns) {
  std::vector<Variant> keys;
  for (int i = 1; i <= 250; ++i) keys.push_back(Variant(i));
  std::vector<TDependItem> depends;
  int batches = 0;
  TCustomRef* ref = FirmRef();
  ASSERT_TRUE(BuildUsageCheck(*ref, keys, depends, &batches));
  // This count depends on the batch size; 250 keys need two full batches and a partly filled
  // third.
  EXPECT_EQ(batches, 3);
  int used = 0;
  const QStringList lines = UsageReport(*ref, depends, used);
  // Used are 21 (head of 22), 22 (contract 3) and 23 (contract 1). Keys without a Firm row count
  // as unused, which gives 250 - 3 = 247 below.
  EXPECT_EQ(used, 3);
  EXPECT_TRUE(lines.contains(U("Таблица: Firm Поле: CorFirm Встречается: 1 раз(а)"))) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lines.contains(U("Таблица: AmbContract Поле: CodeCor Встречается: 1 раз(а)")));
  // The report does not follow key order, which would put 21 first.
  EXPECT_EQ(lines.first(), U("Иванов Иван Иванович"));
  EXPECT_EQ(UnusedCount(*ref), 247);
  DropUsageCheck(*ref);
  // The removal of unused rows logs each one as removed, in one go.
  RemoveRefRows(*ref, {Variant(21), Variant(22)});
  // Both rows were in use and are removed all the same: RemoveRefRows does not check usage, so its
  // caller must choose the keys. The log has no target code for a removed row.
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(SrcCode || ':' || DstTBL || ':' || (DstCode IS NULL), ',' ORDER BY SrcCode) FROM AmbTablesLink")),
            U("21:Удален:true,22:Удален:true"));
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(code || ':' || del, ',' ORDER BY code) FROM Firm")), QStringLiteral("21:2,22:2,23:0"));
}

// Of the four marked entities only the added 24 has no references, so the check opens a second
// list with that row alone. Cleaning from there asks once more before it sets del = 2.
TEST_F(FirmUtilsTest, CleanUpListsTheUnusedAndRemovesTheMarked) {
  Admin->Exec(U("INSERT INTO Firm (code, shifr, name, del, path, flggrp) VALUES (24, 'F24', 'ООО Забытая', 0, '\\', ' ')"));
  amb::test::ScriptedPrompter prompter;
  TGridFirm list;
  ShowList(list);
  TDataSet* ds = list.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) list.DataGrid()->SelectedRows().Insert(ds->GetBookmark());
  prompter.AnswerYes().Answer(IDOK).AnswerYes();
  // Stays at -1 if no window opens, which an empty list could not be confused with.
  int listed = -1;
  amb::test::onModal([&](QWidget* Window) {
    auto* clean = qobject_cast<TGridFirm*>(Window);
    ASSERT_NE(clean, nullptr);
    EXPECT_TRUE(clean->CheckMode);
    listed = clean->GetRecordCount();
    clean->CleanSelClick();
    clean->close();
  });
  list.CleanClick();
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Начать проверку для очистки 4 юр.лиц(а)?"), U("Найдено 1 юр.лиц(а) подходящих для очистки"),
                                           U("Начать очистку 1 юр.лиц(а)?")}));
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(code || ':' || del, ',' ORDER BY code) FROM Firm")),
            QStringLiteral("21:0,22:0,23:0,24:2"));
  EXPECT_EQ(Q(QStringLiteral("SELECT SrcCode || ':' || DstTBL FROM AmbTablesLink")), U("24:Удален"));
}

// Only the clean-up command depends on the administrator flag; the check and the move stay
// enabled. The flag belongs to the shared database object, so its former value is put back.
TEST_F(FirmUtilsTest, CleaningNeedsAnAdministrator) {
  TGridFirm list;
  ShowList(list);
  const bool was = Db->IsAdmin;
  for (bool admin : {true, false}) {
    Db->IsAdmin = admin;
    // The commands take up a changed flag when they are updated.
    list.UpdateCommands();
    EXPECT_EQ(list.nClean->isEnabled(), admin) << admin;
    EXPECT_TRUE(list.nCheck->isEnabled());
    EXPECT_TRUE(list.nToFlat->isEnabled());
  }
  Db->IsAdmin = was;
  // In check mode the general clean-up command gives way to the one that cleans the rows found.
  list.SetCheckMode(true);
  EXPECT_FALSE(list.nClean->isVisible());
  EXPECT_TRUE(list.nCleanSel->isVisible());
}

TEST_F(FirmUtilsTest, SignatoriesFollowTheCurrentEntitysRow) {
  TCustomArm arm;
  arm.SetAsCurrent();
  SetCurrentFirmCode(21);
  // The names are written after the entity became current, so they can reach the workstation only
  // by a fresh read of the row.
  Admin->Exec(U("UPDATE Firm SET FIO = 'Новиков Н.Н.', BuhFIO = 'Бухова Б.Б.' WHERE code = 21"));
  RefreshCurrentFirmSignatories();
  EXPECT_EQ(arm.HeadName, U("Новиков Н.Н."));
  EXPECT_EQ(arm.ChiefAccName, U("Бухова Б.Б."));
}

TEST_F(FirmUtilsTest, BankChange) {
  amb::test::ScriptedPrompter prompter;
  TCustomRef* ref = FirmRef();
  {
    // Two banks: the window only shows.
    prompter.Answer(IDOK);
    TFormChgBank form;
    form.SetKeys(ref, {Variant(21), Variant(23)});
    EXPECT_TRUE(form.ReadOnly());
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нужно выделить фирмы только с одним банком")});
  }
  {
    TFormChgBank form;
    form.SetKeys(ref, {Variant(21), Variant(22)});
    EXPECT_FALSE(form.ReadOnly());
    EXPECT_EQ(form.EOldNameBank->text(), U("Банк А"));
  }
  {
    // Nothing new, or all as before: the window stays open; a new BIC alone empties the name
    // and the account of every chosen row.
    prompter.Answer(IDOK).Answer(IDOK);
    TFormChgBank form;
    form.SetKeys(ref, {Variant(21), Variant(22)});
    // The first OK finds all three fields empty, the second finds them equal to the old bank, and
    // each gives its message without closing the window. The third differs in the BIC alone, which
    // is enough.
    amb::test::onModal([](QWidget* Window) {
      auto* f = qobject_cast<TFormChgBank*>(Window);
      ASSERT_NE(f, nullptr);
      f->BtnOk->click();
      for (auto [edit, text] : {std::pair{f->ENameBank, U("Банк А")}, std::pair{f->EMFO, QStringLiteral("111")},
                                std::pair{f->EKabank, QStringLiteral("K1")}}) {
        edit->setText(text);
        // Setting the text changes only the editor; posting passes it on to the field.
        edit->PostToField();
      }
      f->BtnOk->click();
      for (TFldEdit* edit : {f->ENameBank, f->EKabank}) {
        edit->setText(QString());
        edit->PostToField();
      }
      f->EMFO->setText(QStringLiteral("333"));
      f->EMFO->PostToField();
      f->BtnOk->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    // The prompter is shared by all the blocks, so the first text is the one from the two-bank
    // case.
    EXPECT_EQ(prompter.Texts().mid(1), (QStringList{U("Хотя бы одно поле должно быть заполнено"),
                                                    U("Хотя бы одно поле должно отличаться от старого")}));
  }
  // An empty key list must change nothing; otherwise "x" would show up in the rows read next.
  ChangeRowsBank(*ref, {}, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"));
  // The emptied name and account are stored as empty strings: a NULL would drop the whole row from
  // the aggregate.
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(code || ':' || NameBank || ':' || MFO || ':' || Kabank, ',' ORDER BY code) FROM Firm")),
            U("21::333:,22::333:,23:Банк Б:222:K2"));
}

TEST_F(FirmUtilsTest, SearchConditions) {
  TTableRec criteria;
  // The criteria hold switches for what to search by, while the row holds the values sought under
  // similar names. NameOpt picks the match: 0 from the left, 1 from the right, 2 anywhere, 3 the
  // whole name.
  criteria.DeclareFields({"Name SMALLINT", "Account SMALLINT", "INN SMALLINT", "KPP SMALLINT", "NameOpt SMALLINT"});
  TTableRec row;
  row.DeclareFields({"name VARCHAR(200)", "Inn VARCHAR(12)", "KPP VARCHAR(9)", "Account VARCHAR(20)"});
  struct TCase {
    const char* Label;
    int Name, Inn, Opt;
    const char* RowName;
    const char* Where;
  } cases[] = {
      {"inn only", 0, 1, 3, "x", "WHERE upper(COALESCE(Inn,'')) = upper('')"},
      {"left", 1, 0, 0, "Рога", "WHERE COALESCE(Name,'') ILIKE 'Рога%' ESCAPE '\\'"},
      {"right", 1, 0, 1, "Рога", "WHERE COALESCE(Name,'') ILIKE '%Рога' ESCAPE '\\'"},
      {"equal keeps wildcards", 1, 0, 3, "50%_скидка", "WHERE COALESCE(Name,'') ILIKE '50%_скидка' ESCAPE '\\'"},
      {"quote and backslash", 1, 1, 2, "O'Neil\\Co", "WHERE COALESCE(Name,'') ILIKE '%O''Neil\\\\Co%' ESCAPE '\\' AND upper(COALESCE(Inn,'')) = upper('')"},
      {"nothing", 0, 0, 3, "x", ""},
  };
  for (const TCase& c : cases) {
    criteria.ClearValues();
    criteria.FieldByName(QStringLiteral("Name"))->SetAsInteger(c.Name);
    criteria.FieldByName(QStringLiteral("INN"))->SetAsInteger(c.Inn);
    criteria.FieldByName(QStringLiteral("NameOpt"))->SetAsInteger(c.Opt);
    row.ClearValues();
    row.FieldByName(QStringLiteral("name"))->SetAsString(U(c.RowName));
    // Quotes and backslashes are doubled, so O'Neil\Co is searched for literally, while % and _
    // pass unchanged and still act as wildcards. With no switch set the condition is empty,
    // without even the word WHERE.
    EXPECT_EQ(FirmFindCondition(criteria, row), U(c.Where)) << c.Label;
  }
  // An empty INN finds the empty and the NULL ones.
  CreateCandidateTable(*FirmRef());
  // The row still has the name "x" from the last case, but with the name switch cleared it plays
  // no part.
  criteria.ClearValues();
  criteria.FieldByName(QStringLiteral("INN"))->SetAsInteger(1);
  FillCandidates(*FirmRef(), FirmFindCondition(criteria, row));
  TAmbQuery q;
  q.SQL().Assign({QStringLiteral("SELECT string_agg(ID::text, ',' ORDER BY ID) FROM tmp_TmpIDFirm")});
  RunQuery(&q, true);
  // COALESCE makes the NULL in 22 equal to the empty INN of 21; 23 has a number and is left out.
  EXPECT_EQ(q.Fields(0)->AsString(), QStringLiteral("21,22"));
  q.Close();
  DropCandidateTable(*FirmRef());
}

}  // namespace
