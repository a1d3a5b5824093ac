// The definition editor on the real test database: pages driven through their commands and
// inspector rows, saves checked in the tables and read back in a fresh window.
#include "FormXLBuild.h"

#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbFldUpDown.h"
#include "DBFlt.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FltDef.h"
#include "FltField.h"
#include "FltForm.h"
#include "GridToolBarStyle.h"
#include "GuiTest.h"
#include "OfficeAutomation.h"
#include "OfficeSession.h"
#include "ScriptedPrompter.h"
#include "ShellSettings.h"
#include "SqlEditor.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "XLDemoDefinition.h"
#include "XLExchange.h"
#include "XLObject.h"
#include "XLPages.h"
#include "XLObjectSimple.h"
#include "XLReportGrid.h"
#include "XLReportPoints.h"
#include "XLSqlEdit.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using amb::test::ScriptedPrompter;

namespace {

using xltest::Scalar;

// The first field of the first row as text. A query without rows gives an empty string, so a test
// that expects an empty field should know by other means that the row exists.
QString Text(const QString& Sql) {
  TAmbQuery q;
  q.SQL().Assign({Sql});
  RunQuery(&q, true);
  return q.Eof() ? QString() : q.Fields(0)->AsString();
}

void Exec(const QString& Sql) {
  TAmbQuery q;
  XLExec(q, {Sql});
}

// A statement the test user may not run (schema changes), as the cluster's superuser on Db.
void SuperExec(const QString& Sql, const QString& Db = QString()) {
  // Without Db the statement goes to the suite's own test database. With Db it goes to another
  // database of the same cluster, as the extra database of the header test needs.
  const QString info = Db.isEmpty() ? amb::test::TestDatabase::Instance().ConnInfo()
                                    : amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + Db + QStringLiteral(" user=postgres");
  PGconn* c = PQconnectdb(info.toUtf8().constData());
  PGresult* r = PQexec(c, Sql.toUtf8().constData());
  // Only statements without a result set pass; a SELECT ends with another status and would be
  // reported as failed.
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  // The message belongs to the connection and the status to the result, so both are taken before
  // PQclear and PQfinish release them.
  const QString error = QString::fromUtf8(PQerrorMessage(c));
  PQclear(r);
  PQfinish(c);
  // ASSERT leaves only this helper. The failure is recorded, but the calling test goes on with its
  // next line.
  ASSERT_TRUE(ok) << error.toStdString();
}

// The texts of a tree, one "indent+text" line per node in tree order.
QStringList TreeLines(QTreeWidget* Tree) {
  // Two blanks per level make the nesting part of the compared text: a detail Item under Grp reads
  // "Список", "  Grp", "    Item", so one list comparison checks order and parentage together.
  QStringList lines;
  // A std::function and not a plain lambda, because the walk calls itself by name.
  std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* N, int Depth) {
    lines << QString(Depth * 2, QLatin1Char(' ')) + N->text(0);
    for (int i = 0; i < N->childCount(); ++i) walk(N->child(i), Depth + 1);
  };
  for (int i = 0; i < Tree->topLevelItemCount(); ++i) walk(Tree->topLevelItem(i), 0);
  return lines;
}

// Compares the whole caption, including case, and answers the first match, or nullptr when there
// is none. The tests look a node up again for each step and do not keep it, since a drop rebuilds
// the tree.
TXLTreeNode* NodeByText(TCustomXLLstForm* Page, const QString& Text) {
  for (TAmbTreeNode* n : Page->eTree->AllNodes())
    if (n->text(0) == Text) return static_cast<TXLTreeNode*>(n);
  return nullptr;
}

// The SQL editor answered: Text saved into the caller's lines.
void AnswerSql(const QString& Text) {
  // The hook takes the place of the modal run. Text is captured by value because the hook outlives
  // this call: it answers every later opening of the editor until the next AnswerSql or TearDown.
  XLSqlEditExecHook = [Text](TFormXLSqlEdit& Form) {
    Form.eSql->setPlainText(Text);
    // Saving through the button's action, not by writing the lines, runs the editor's own save
    // code.
    Form.BtnSave->trigger();
  };
}

// Gives each test a connection, four known users and empty shared objects, and owns the records
// and windows made through its helpers until TearDown.
class FormXLBuildTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(amb::test::OpenCurrentOnTest());
    // XLObject() is one object shared by the window and the test, so one left from earlier would
    // bring its queries and filters into this test.
    FreeXLObject();
    // Nothing removes these users at the end of a test, so each start deletes them before
    // inserting them again; otherwise the second test would meet the rows of the first.
    Exec(QStringLiteral("DELETE FROM UsrList WHERE UsrCode BETWEEN 9101 AND 9104"));
    Exec(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm) VALUES "
                        "(9101, 'xl_u1', 'Ив', 'Иванов'), (9102, 'xl_u2', 'Пет', 'Петров'), "
                        "(9103, 'xl_u3', 'Сид', 'Сидоров'), (9104, 'xl_u4', 'Куз', 'Кузнецов')"));
  }
  void TearDown() override {
    // Windows go before records, as each window was given a pointer to its record.
    Forms.clear();
    Recs.clear();
    XLSqlEditExecHook = nullptr;
    // Hooks are globals, and the icon hook of a test refers to local variables of that test, so it
    // must not stay set after it.
    XLChooseIconHook = nullptr;
    // Tests count the registered points and address them by row, so points of one test must not
    // reach the next.
    FreeXLReportPoints();
    FreeXLObject();
  }

  // The editor on Rec in Mode, shown offscreen as a list window would show it.
  TFormXLBuild* Open(int Mode, TXLHdrRec& Rec) {
    auto form = std::make_unique<TFormXLBuild>();
    // The mode and the record are set before the window is shown. The window keeps working on Rec,
    // which therefore has to live as long as it does.
    form->SetModeAndRecord(Mode, &Rec);
    form->show();
    QApplication::processEvents();
    // The vector holds pointers, so its growth does not move the window and the returned pointer
    // stays good until Forms is cleared.
    Forms.push_back(std::move(form));
    return Forms.back().get();
  }
  // A new header of this program named Name.
  TXLHdrRec& NewRec(const QString& Name = QString()) {
    // Held by pointer for the same reason: a reference handed out earlier survives further calls.
    // The record is only filled in memory; storing it is up to the test or the window.
    Recs.push_back(std::make_unique<TXLHdrRec>());
    TXLHdrRec& rec = *Recs.back();
    rec.ClearValues();
    rec.FindField(QStringLiteral("Arm"))->SetValue(Variant(QStringLiteral("test")));
    // Without a name the field keeps its cleared value, for tests that type the name into the
    // window or want it missing.
    if (!Name.isEmpty()) rec.FindField(QStringLiteral("Name"))->SetValue(Variant(Name));
    return rec;
  }
  TXLHdrRec& StoredRec(int ID) {
    TXLHdrRec& rec = NewRec();
    rec.FindField(QStringLiteral("ID"))->SetValue(Variant(ID));
    // EXPECT, as ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(rec.Read());
    return rec;
  }
  // Presses OK as a user would and tells success by the window having gone; a refused save leaves
  // it open. Callers thus check both outcomes by the one answer.
  static bool Save(TFormXLBuild* Form) {
    QTest::mouseClick(Form->BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    return !Form->isVisible();
  }
  // The page numbers are the tab order: queries, filter, parameters, points. The cast gives
  // nullptr if another page stands there.
  static TFormXLQuery* Queries(TFormXLBuild* F) { return qobject_cast<TFormXLQuery*>(F->GetPageForm(0)); }
  static TFormXLFlt* Filter(TFormXLBuild* F) { return qobject_cast<TFormXLFlt*>(F->GetPageForm(1)); }
  static TFormXLParam* Params(TFormXLBuild* F) { return qobject_cast<TFormXLParam*>(F->GetPageForm(2)); }
  static TFormXLPoint* Points(TFormXLBuild* F) { return qobject_cast<TFormXLPoint*>(F->GetPageForm(3)); }

  // A query added with its alias, range and SQL.
  static void AddQuery(TFormXLQuery* Page, const QString& Alias, const QString& Range, const QString& Sql) {
    // The new query becomes the selected one, so the inspector rows below belong to it: 0 is the
    // alias, 1 the range, 6 the button that opens the SQL.
    Page->BtnNew->trigger();
    ASSERT_TRUE(Page->Prop->CommitText(0, Alias));
    ASSERT_TRUE(Page->Prop->CommitText(1, Range));
    // The answer has to be in place before the button is pressed, because the press opens the
    // editor and returns only when it is done.
    AnswerSql(Sql);
    Page->Prop->PressButton(6);
  }

  std::vector<std::unique_ptr<TXLHdrRec>> Recs;
  std::vector<std::unique_ptr<TFormXLBuild>> Forms;
};

// ---- the whole definition ----

TEST_F(FormXLBuildTest, NewDefinitionSavedAndReadBackTheSame) {
  ScriptedPrompter prompter;
  TFormXLBuild* f = Open(actAdd, NewRec());
  f->eName->setFocus();
  QTest::keyClicks(f->eName, QStringLiteral("Report A"));
  // The same order as for the query page: first the answer, then the click that asks for it.
  AnswerSql(QStringLiteral("UPDATE t SET x = 1"));
  QTest::mouseClick(f->BtnQueryBefore, Qt::LeftButton);
  EXPECT_EQ(f->eQueryBefore->text(), QStringLiteral("UPDATE t SET x = 1"));

  TFormXLQuery* q = Queries(f);
  AddQuery(q, QStringLiteral("Grp"), QStringLiteral("Groups"), QStringLiteral("SELECT 1 AS GrpId"));
  AddQuery(q, QStringLiteral("Item"), QStringLiteral("Items"), QStringLiteral("SELECT 2"));
  // The last argument stands for the Ctrl key: true drops Item into Grp as its detail, false would
  // place it beside Grp.
  ASSERT_TRUE(q->DragDrop(NodeByText(q, QStringLiteral("Item")), NodeByText(q, QStringLiteral("Grp")), true));
  // Steps the yes/no row once; it is checked after reading back, where row 5 has to show "Да".
  q->Prop->SelectNext(5);

  TFormXLFlt* flt = Filter(f);
  flt->StdMenu->actions()[4]->trigger();  // "Целое"
  // The field created by the menu is selected, so the commits go to it: row 1 is its name, row 2
  // its title, row 3 the column it filters.
  ASSERT_TRUE(flt->Prop->CommitText(1, QStringLiteral("MinQty")));
  ASSERT_TRUE(flt->Prop->CommitText(2, QStringLiteral("Количество")));
  ASSERT_TRUE(flt->Prop->CommitText(3, QStringLiteral("Qty")));

  TFormXLParam* par = Params(f);
  par->BtnNew->trigger();
  // The type comes before the value: changing the type empties the default, so in the other order
  // the date would be lost.
  ASSERT_TRUE(par->Prop->CommitText(2, QStringLiteral("Дата")));
  ASSERT_TRUE(par->Prop->CommitText(3, QStringLiteral("05.03.2021")));
  EXPECT_EQ(par->Prop->CellText(3), QStringLiteral("05.03.2021"));

  // On failure the texts the program put to the user are printed, which usually name the check
  // that refused.
  ASSERT_TRUE(Save(f)) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  const int id = Scalar(QStringLiteral("SELECT ID FROM XLReportHdr WHERE Name = 'Report A'"));
  ASSERT_GT(id, 0);
  EXPECT_EQ(Text(QStringLiteral("SELECT QueryBefore FROM XLReportHdr WHERE ID = %1").arg(id)), QStringLiteral("UPDATE t SET x = 1"));
  EXPECT_FALSE(Text(QStringLiteral("SELECT ChgDate FROM XLReportHdr WHERE ID = %1").arg(id)).isEmpty()) << "stamped";

  // A fresh object and window read it back.
  FreeXLObject();
  TFormXLBuild* g = Open(actChange, StoredRec(id));
  EXPECT_EQ(g->eName->text(), QStringLiteral("Report A"));
  EXPECT_EQ(g->eQueryBefore->text(), QStringLiteral("UPDATE t SET x = 1"));
  EXPECT_EQ(TreeLines(Queries(g)->eTree), (QStringList{QStringLiteral("Список"), QStringLiteral("  Grp"), QStringLiteral("    Item")}));
  Queries(g)->eTree->setCurrentItem(NodeByText(Queries(g), QStringLiteral("Item")));
  QStringList rows;
  // The seven rows in order: alias, range, master alias, two empty ones, the yes/no row and the
  // SQL. The SQL row shows "(SQL)" when there is a text, not the text itself.
  for (int r = 0; r < 7; ++r) rows << Queries(g)->Prop->CellText(r);
  EXPECT_EQ(rows, (QStringList{QStringLiteral("Item"), QStringLiteral("Items"), QStringLiteral("Grp"), QString(), QString(),
                               QStringLiteral("Да"), QStringLiteral("(SQL)")}));
  EXPECT_EQ(TreeLines(Filter(g)->eTree), (QStringList{QStringLiteral("Поля фильтра"), QStringLiteral("  Количество")}));
  Filter(g)->eTree->setCurrentItem(NodeByText(Filter(g), QStringLiteral("Количество")));
  EXPECT_EQ(Filter(g)->Prop->CellText(1), QStringLiteral("MinQty"));
  EXPECT_EQ(Filter(g)->Prop->CellText(3), QStringLiteral("Qty"));
  // The parameter was not renamed, so it is found by the name it got when it was created.
  Params(g)->eTree->setCurrentItem(NodeByText(Params(g), QStringLiteral("Параметр")));
  EXPECT_EQ(Params(g)->Prop->CellText(2), QStringLiteral("Дата"));
  EXPECT_EQ(Params(g)->Prop->CellText(3), QStringLiteral("05.03.2021"));
}

// Without the office program the template buttons stay offered and work, as the suite reads and
// writes workbooks itself: choosing a template asks for its file. The definition's import and
// export, which need no office program either, are offered too.
TEST_F(FormXLBuildTest, TemplateButtonsWorkWithoutTheOfficeProgram) {
  // Kept to be put back at the end, since the hook is shared by the whole test program.
  const auto saved = OfficeSetup::FindProgramHook;
  // An empty path plays a machine without the office program. Availability is reset after the hook
  // changes and again after it is restored, so that neither state is carried over.
  OfficeSetup::FindProgramHook = [] { return QString(); };
  ResetOfficeAvailability();
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("NoOffice")));
  EXPECT_TRUE(f->BtnImport->isEnabled() && f->BtnExport->isEnabled());
  EXPECT_TRUE(f->BtnBrowse->isEnabled() && f->BtnTemplate->isEnabled());
  {
    amb::test::ScriptedPrompter prompter;
    // The file question is answered with no file, as if the user had cancelled. The test only
    // wants to see that it was asked, once and as a file question.
    prompter.AnswerFile(QString());
    f->BtnBrowse->click();
    QApplication::processEvents();
    ASSERT_EQ(prompter.Asked().size(), 1);
    EXPECT_EQ(prompter.Asked()[0].Kind, QStringLiteral("file"));
  }
  OfficeSetup::FindProgramHook = saved;
  ResetOfficeAvailability();
}

// Each case breaks exactly one rule, and the save has to be refused with that rule's message and
// without a header row in the table.
TEST_F(FormXLBuildTest, QueryChecksRefuseTheSave) {
  struct Case {
    const char* Name;
    QString Range, Sql;
    bool Detail;
    QString Message;
  };
  const Case cases[] = {
      {"top query without SQL", QStringLiteral("R"), QString(), false, QStringLiteral("Запрос Alias должен содержать SQL запрос")},
      {"detail with SQL but no range", QString(), QStringLiteral("SELECT 1"), true,
       QStringLiteral("Подчиненный запрос Alias1 не должен содержать пустой области")},
      {"detail with range but no SQL", QStringLiteral("R"), QString(), true, QStringLiteral("Запрос Alias1 должен содержать SQL запрос")},
  };
  for (const Case& c : cases) {
    // All cases run in one test, so the shared object is emptied between them; otherwise the
    // second case would start with the query of the first and get other names.
    FreeXLObject();
    ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("Checks")));
    TFormXLQuery* q = Queries(f);
    if (c.Detail) {
      // The master is complete, with range and SQL, so that only the detail can be the reason for
      // the refusal.
      AddQuery(q, QStringLiteral("Alias"), QStringLiteral("M"), QStringLiteral("SELECT 1"));
      q->BtnNew->trigger();
      // The second new query is called Alias1, as Alias is taken. Dropped with Ctrl it becomes a
      // detail, to which other rules apply than to a top query.
      q->DragDrop(NodeByText(q, QStringLiteral("Alias1")), NodeByText(q, QStringLiteral("Alias")), true);
      // Committed without ASSERT, unlike in AddQuery: the values are meant to be wrong together,
      // and it is the save that has to judge them.
      q->Prop->CommitText(1, c.Range);
      AnswerSql(c.Sql);
      q->Prop->PressButton(6);
    } else {
      AddQuery(q, QStringLiteral("Alias"), c.Range, c.Sql);
    }
    EXPECT_FALSE(Save(f)) << c.Name;
    // Comparing the whole list also shows that one message came, not one per check.
    EXPECT_EQ(prompter.Texts(), QStringList{c.Message}) << c.Name;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM XLReportHdr WHERE Name = 'Checks'")), 0) << c.Name;
  }
}

TEST_F(FormXLBuildTest, EmptyNameIsRefused) {
  ScriptedPrompter prompter;
  // One answer for the one message expected.
  prompter.Answer(IDOK);
  TFormXLBuild* f = Open(actAdd, NewRec());
  EXPECT_FALSE(Save(f));
  EXPECT_TRUE(f->isVisible());
}

// ---- access rows and the one transaction ----

TEST_F(FormXLBuildTest, AccessRowsGoUnderTheNewKeyAndAFailureLeavesNothing) {
  ScriptedPrompter prompter;
  // Opens a new definition with exactly three of the four test users ticked. All others in the
  // table, known to the test or not, are unticked, so the stored list can be compared as a whole.
  auto open = [&](const QString& Name) {
    TFormXLBuild* f = Open(actAdd, NewRec(Name));
    for (int i = 0; i < f->Grid->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = f->Grid->topLevelItem(i);
      // The user's code is kept in the data of the first column; the shown texts are not used to
      // tell users apart.
      const int code = it->data(0, Qt::UserRole).toInt();
      it->setCheckState(0, code >= 9101 && code <= 9103 ? Qt::Checked : Qt::Unchecked);
    }
    // The parameter gives the save a row to insert into XLReportPar, which is where the trigger
    // below makes it fail.
    Params(f)->BtnNew->trigger();
    return f;
  };
  ASSERT_TRUE(Save(open(QStringLiteral("Access"))));
  const int id = Scalar(QStringLiteral("SELECT ID FROM XLReportHdr WHERE Name = 'Access'"));
  // The header had no key when the users were ticked. Finding the rows under the stored ID shows
  // that the key given on insert was passed on to them.
  EXPECT_EQ(Text(QStringLiteral("SELECT string_agg(SrcID::text, ',' ORDER BY SrcID) FROM TblToTbl WHERE SrcTbl = 'usrlist' "
                                "AND DstTbl = 'xlreporthdr' AND DstID = %1").arg(id)),
            QStringLiteral("9101,9102,9103"));

  // The parameters go last but one: a failure there undoes the header and the access rows.
  SuperExec(QStringLiteral("CREATE OR REPLACE FUNCTION xl_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "RAISE EXCEPTION 'сбой'; END $$"));
  SuperExec(QStringLiteral("CREATE TRIGGER xl_fail BEFORE INSERT ON XLReportPar FOR EACH ROW EXECUTE FUNCTION xl_fail()"));
  // Counted over the whole table, so a row left under any key, even a wrong one, would be noticed.
  const int links = Scalar(QStringLiteral("SELECT count(*) FROM TblToTbl"));
  TFormXLBuild* f = open(QStringLiteral("Broken"));
  prompter.Clear();
  prompter.Answer(IDOK);
  const bool saved = Save(f);
  // Dropped right after the save and before any check, because other tests insert parameters as
  // well and an early exit would leave the trigger in the database.
  SuperExec(QStringLiteral("DROP TRIGGER xl_fail ON XLReportPar"));
  EXPECT_FALSE(saved);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM XLReportHdr WHERE Name = 'Broken'")), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM TblToTbl")), links);
  EXPECT_FALSE(prompter.Texts().isEmpty()) << "the failure is told";
  // Mended, the same window saves.
  prompter.Clear();
  // The failed attempt must not leave the window believing that its header is stored: the second
  // save has to insert it, exactly once.
  EXPECT_TRUE(Save(f));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM XLReportHdr WHERE Name = 'Broken'")), 1);
}

// Removing the last user is a case of its own: there is then nothing to insert, yet the old rows
// still have to be deleted.
TEST_F(FormXLBuildTest, ClearingEveryAccessRemovesTheRows) {
  ScriptedPrompter prompter;
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("Clear")));
  f->BtnSetAll->trigger();
  ASSERT_TRUE(Save(f));
  const int id = Scalar(QStringLiteral("SELECT ID FROM XLReportHdr WHERE Name = 'Clear'"));
  const QString count = QStringLiteral("SELECT count(*) FROM TblToTbl WHERE DstTbl = 'xlreporthdr' AND DstID = %1").arg(id);
  // At least four, since SetUp inserts four users and the table may hold more.
  EXPECT_GE(Scalar(count), 4);
  TFormXLBuild* g = Open(actChange, StoredRec(id));
  // First makes sure the reopened window ticked what was stored. If it had come up empty, the zero
  // at the end would not show that clearing works.
  EXPECT_EQ(g->CheckedUsers().size(), Scalar(count));
  g->BtnClearAll->trigger();
  ASSERT_TRUE(Save(g));
  EXPECT_EQ(Scalar(count), 0);
}

// ---- the header ----

TEST_F(FormXLBuildTest, HeaderWithoutOptionalColumnsSaves) {
  ScriptedPrompter prompter;
  // The columns are dropped in a separate database, because the shared one is used by the other
  // tests with its full tables.
  const QString extra = amb::test::TestDatabase::CreateExtra();
  SuperExec(QStringLiteral("ALTER TABLE XLReportHdr DROP COLUMN Picture, DROP COLUMN Version, DROP COLUMN CSVMode"), extra);
  ASSERT_TRUE(amb::test::OpenCurrentOn(extra));
  {
    // Record and window live in this block so that they are gone before the connection is switched
    // back. The window is declared second and therefore destroyed first, while its record still
    // exists.
    TXLHdrRec rec;
    rec.ClearValues();
    rec.FindField(QStringLiteral("Arm"))->SetValue(Variant(QStringLiteral("test")));
    TFormXLBuild f;
    f.SetModeAndRecord(actAdd, &rec);
    f.show();
    // A control whose column is missing must be hidden, as its value could not be stored.
    EXPECT_FALSE(f.pIco->isVisible());
    EXPECT_FALSE(f.EVersion->isVisible());
    EXPECT_FALSE(f.eCSVMode->isVisible());
    f.eName->setFocus();
    QTest::keyClicks(f.eName, QStringLiteral("Bare"));
    // EXPECT and not ASSERT: the lines after the block must run even when the save fails, or the
    // following tests would stay on the reduced database.
    EXPECT_TRUE(Save(&f)) << prompter.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM XLReportHdr WHERE Name = 'Bare'")), 1);
  }
  // The shared object was filled from the reduced database, so it is dropped before the usual one
  // is opened.
  FreeXLObject();
  ASSERT_TRUE(amb::test::OpenCurrentOnTest());
}

TEST_F(FormXLBuildTest, IconMustBeSixteenSquareAndIsStored) {
  ScriptedPrompter prompter;
  QTemporaryDir dir;
  // Real files, as the hook replaces only the choice of the file; reading and measuring it stay
  // with the window.
  const QString big = dir.filePath(QStringLiteral("big.png")), small = dir.filePath(QStringLiteral("small.png"));
  QImage(32, 32, QImage::Format_ARGB32).save(big);
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::red);
  img.save(small);
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("Icon")));
  // Returns the path a user would have chosen.
  XLChooseIconHook = [&](QWidget*) { return big; };
  prompter.Answer(IDOK);
  QTest::mouseClick(f->IcoImage, Qt::LeftButton);
  // The 32 x 32 image is refused with a message and Picture stays empty, so the rejected icon is
  // not kept for a later save.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Размер картинки должен быть 16х16")});
  EXPECT_TRUE(f->Picture.isEmpty());
  XLChooseIconHook = [&](QWidget*) { return small; };
  QTest::mouseClick(f->IcoImage, Qt::LeftButton);
  EXPECT_FALSE(f->Picture.isEmpty());
  ASSERT_TRUE(Save(f));
  // The size of the stored bytes is enough here: it shows that the icon went to the table and not
  // just to the window.
  EXPECT_GT(Scalar(QStringLiteral("SELECT length(Picture) FROM XLReportHdr WHERE Name = 'Icon'")), 0);
}

TEST_F(FormXLBuildTest, LongScriptShowsItsFirst200Characters) {
  ScriptedPrompter prompter;
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("Long")));
  // 7 + 300 = 307 characters in the first line, well over the 200 that are shown.
  const QString line = QStringLiteral("SELECT ") + QString(300, QLatin1Char('x'));
  AnswerSql(line + QStringLiteral("\nFROM t"));
  // A double click on the field opens the editor too, not only the button beside it.
  QTest::mouseDClick(f->eQueryAfter, Qt::LeftButton);
  EXPECT_EQ(f->eQueryAfter->text(), line.left(200));
  ASSERT_TRUE(Save(f));
  // The shortened text is for display only. Both lines have to reach the table in full, or saving
  // would cut the script.
  EXPECT_EQ(Text(QStringLiteral("SELECT QueryAfter FROM XLReportHdr WHERE Name = 'Long'")), line + QStringLiteral("\nFROM t"));
}

TEST_F(FormXLBuildTest, ViewModeDisablesEveryPageCommand) {
  ScriptedPrompter prompter;
  TXLHdrRec& rec = NewRec(QStringLiteral("Seen"));
  // The header is inserted directly, without the window, and then read back by its key, as a list
  // would open it.
  ASSERT_TRUE(rec.Insert());
  TFormXLBuild* f = Open(actView, StoredRec(rec.FindField(QStringLiteral("ID"))->GetAsInteger()));
  // Pages 0 to 3 share the base class with tree and toolbar; the access page after them does not
  // belong to this loop.
  for (int p = 0; p < 4; ++p) {
    auto* page = qobject_cast<TCustomXLLstForm*>(f->GetPageForm(p));
    ASSERT_TRUE(page) << p;
    EXPECT_FALSE(page->CanEdit()) << p;
    // Every action is checked, so a command added to a toolbar later is covered as well.
    for (QAction* a : page->ButtonBar->actions()) EXPECT_FALSE(a->isEnabled()) << p << a->text().toStdString();
  }
  const int before = XLObject()->Queries.Count();
  // The key is tried too, since it could reach the command without passing the disabled button.
  QTest::keyClick(Queries(f)->eTree, Qt::Key_Insert);
  EXPECT_EQ(XLObject()->Queries.Count(), before);
}

// ---- the query page ----

TEST_F(FormXLBuildTest, QueryNamesRenumberingRenameAndDrops) {
  ScriptedPrompter prompter;
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("Q")));
  TFormXLQuery* q = Queries(f);
  // Names are made from Alias and the first free number: Alias, Alias1, Alias2.
  for (int i = 0; i < 3; ++i) q->BtnNew->trigger();
  EXPECT_EQ(TreeLines(q->eTree), (QStringList{QStringLiteral("Список"), QStringLiteral("  Alias"), QStringLiteral("  Alias1"),
                                              QStringLiteral("  Alias2")}));
  // Alias2 becomes Alias's detail: depth-first order Alias, Alias2, Alias1.
  ASSERT_TRUE(q->DragDrop(NodeByText(q, QStringLiteral("Alias2")), NodeByText(q, QStringLiteral("Alias")), true));
  // Looks the query up by name on each call, so the numbers are read after the drop and not from a
  // remembered item.
  auto ord = [](const QString& Name) { return XLObject()->Queries.ItemByName(Name)->Ord; };
  EXPECT_EQ(ord(QStringLiteral("Alias")), 0);
  EXPECT_EQ(ord(QStringLiteral("Alias2")), 1);
  EXPECT_EQ(ord(QStringLiteral("Alias1")), 2);
  // The master is held as an alias, not as a pointer, which is why the rename below has to reach
  // the details as well.
  EXPECT_EQ(static_cast<TXLQueryItem*>(XLObject()->Queries.ItemByName(QStringLiteral("Alias2")))->MasterAlias, QStringLiteral("Alias"));

  // Renaming the master renames its detail's master alias.
  q->eTree->setCurrentItem(NodeByText(q, QStringLiteral("Alias")));
  ASSERT_TRUE(q->Prop->CommitText(0, QStringLiteral("Master")));
  EXPECT_EQ(static_cast<TXLQueryItem*>(XLObject()->Queries.ItemByName(QStringLiteral("Alias2")))->MasterAlias, QStringLiteral("Master"));
  // A duplicate alias is refused and the old one kept.
  prompter.Answer(IDOK);
  // Written in lower case on purpose: alias1 and Alias1 count as the same name.
  EXPECT_FALSE(q->Prop->CommitText(0, QStringLiteral("alias1")));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Алиас должен быть уникальным")});
  EXPECT_EQ(q->Prop->CellText(0), QStringLiteral("Master"));

  // A query dropped on its own child or on its parent is refused; on the root it becomes the
  // first top query.
  EXPECT_FALSE(q->DragDrop(NodeByText(q, QStringLiteral("Master")), NodeByText(q, QStringLiteral("Alias2")), false));
  EXPECT_FALSE(q->DragDrop(NodeByText(q, QStringLiteral("Alias1")), q->RootNode(), false));
  ASSERT_TRUE(q->DragDrop(NodeByText(q, QStringLiteral("Alias2")), q->RootNode(), false));
  EXPECT_EQ(TreeLines(q->eTree), (QStringList{QStringLiteral("Список"), QStringLiteral("  Alias2"), QStringLiteral("  Master"),
                                              QStringLiteral("  Alias1")}));
  // At the top level a query has no master, so the alias left from its time as a detail has to be
  // emptied.
  EXPECT_TRUE(static_cast<TXLQueryItem*>(XLObject()->Queries.ItemByName(QStringLiteral("Alias2")))->MasterAlias.isEmpty());
  // Without Ctrl a drop makes a sibling placed before the target.
  ASSERT_TRUE(q->DragDrop(NodeByText(q, QStringLiteral("Alias1")), NodeByText(q, QStringLiteral("Master")), false));
  EXPECT_EQ(TreeLines(q->eTree), (QStringList{QStringLiteral("Список"), QStringLiteral("  Alias2"), QStringLiteral("  Alias1"),
                                              QStringLiteral("  Master")}));

  // A deleted name is free again.
  q->eTree->setCurrentItem(NodeByText(q, QStringLiteral("Alias1")));
  // The delete asks first; Yes is queued before the command runs.
  prompter.AnswerYes();
  q->BtnDel->trigger();
  EXPECT_EQ(NodeByText(q, QStringLiteral("Alias1")), nullptr);
  // Alias2 and Master are left at this point. Alias became free by the rename and Alias1 by the
  // delete, so the two new queries take just these names.
  q->BtnNew->trigger();
  q->BtnNew->trigger();
  EXPECT_NE(NodeByText(q, QStringLiteral("Alias")), nullptr);
  EXPECT_NE(NodeByText(q, QStringLiteral("Alias1")), nullptr);
}

// ---- the filter page ----

TEST_F(FormXLBuildTest, FilterRowsPerKindAndNames) {
  ScriptedPrompter prompter;
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("F")));
  TFormXLFlt* flt = Filter(f);
  struct Case {
    int Kind;
    int Rows;
  };
  // Pairs of kind and expected number of inspector rows. The kind is the position both in the menu
  // and in KindCaptions, so a kind inserted in the middle shifts both this table and the menu
  // positions used in the other tests.
  const Case cases[] = {{0, 13}, {1, 12}, {2, 9}, {3, 9}, {4, 11}, {5, 8}, {6, 12}, {7, 9}, {8, 10},
                        {9, 12}, {10, 9}, {11, 11}, {12, 8}, {13, 10}, {14, 6}, {15, 8}, {16, 12}, {17, 9}};
  for (const Case& c : cases) {
    // Back to the root before each step, so that the new field is created from there and not from
    // the field or group made just before.
    flt->eTree->setCurrentItem(flt->RootNode());
    flt->StdMenu->actions()[c.Kind]->trigger();
    EXPECT_EQ(flt->Prop->rowCount(), c.Rows) << TFormXLFlt::KindCaptions()[c.Kind].toStdString();
    EXPECT_EQ(flt->Prop->CellText(0), TFormXLFlt::KindCaptions()[c.Kind]);
  }
  // Fields are numbered like queries: the plain name first, then 1 and so on.
  EXPECT_NE(XLObject()->Filters.ItemByName(QStringLiteral("Поле")), nullptr);
  EXPECT_NE(XLObject()->Filters.ItemByName(QStringLiteral("Поле1")), nullptr);
  // The root shows the additional condition only.
  flt->eTree->setCurrentItem(flt->RootNode());
  EXPECT_EQ(flt->Prop->rowCount(), 1);
  // Lower case "(sql)" stands for an empty condition; once there is a text the row shows "(SQL)".
  EXPECT_EQ(flt->Prop->CellText(0), QStringLiteral("(sql)"));

  flt->eTree->setCurrentItem(NodeByText(flt, flt->eTree->topLevelItem(0)->child(0)->text(0)));
  // Two answers, one for each of the two refused names.
  prompter.Answer(IDOK).Answer(IDOK);
  // Both names differ in case from what they collide with: filtersql from the reserved word, ПОЛЕ1
  // from the existing Поле1. The second one shows that the comparison holds for Cyrillic letters
  // too.
  EXPECT_FALSE(flt->Prop->CommitText(1, QStringLiteral("filtersql")));
  EXPECT_FALSE(flt->Prop->CommitText(1, QStringLiteral("ПОЛЕ1")));
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Имя поля не должно совпадать с зарезервированными функциями"),
                                          QStringLiteral("Имя поля должно быть уникально")}));
}

TEST_F(FormXLBuildTest, FilterValuesStepAndGroupDrops) {
  ScriptedPrompter prompter;
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("F2")));
  TFormXLFlt* flt = Filter(f);
  flt->StdMenu->actions()[8]->trigger();  // "Список"
  // The pointer is used throughout the test: the item stays the same while drops rebuild the tree
  // around it.
  auto* sel = XLObject()->Filters.Flt(0);
  ASSERT_TRUE(flt->Prop->ChooseItem(5, 4));
  EXPECT_EQ(flt->Prop->CellText(5), QStringLiteral("Строковый"));
  // After the last value the step goes on with the first, so "Строковый" is followed by
  // "Неопределенный".
  flt->Prop->SelectNext(5);
  EXPECT_EQ(flt->Prop->CellText(5), QStringLiteral("Неопределенный"));
  flt->eTree->setCurrentItem(flt->RootNode());
  flt->StdMenu->actions()[13]->trigger();  // "Набор"
  ASSERT_TRUE(flt->Prop->ChooseItem(6, 1));
  // The cast relies on the kind chosen above; for an item made by another menu position it would
  // be wrong.
  EXPECT_FALSE(static_cast<TFltBits*>(XLObject()->Filters.Flt(1)->Field)->AsList);
  // A field dropped on a group without Ctrl lands beside it; with Ctrl inside it.
  flt->eTree->setCurrentItem(flt->RootNode());
  flt->StdMenu->actions()[14]->trigger();  // "Группа"
  // A drop rebuilds the tree: nodes are found again by key after it.
  const int groupKey = flt->SelectedNode()->Key;
  ASSERT_TRUE(flt->DragDrop(flt->FindNodeByKey(sel->ID, nullptr), flt->FindNodeByKey(groupKey, nullptr), false));
  // 0 is the parent of fields at the top level: without Ctrl the list stands beside the group.
  EXPECT_EQ(sel->ParentID, 0);
  ASSERT_TRUE(flt->DragDrop(flt->FindNodeByKey(sel->ID, nullptr), flt->FindNodeByKey(groupKey, nullptr), true));
  EXPECT_EQ(sel->ParentID, XLObject()->Filters.Flt(2)->ID);
  // The parent is kept twice, as an ID in the item and as a link between the filter fields. Both
  // have to follow the drop.
  EXPECT_EQ(sel->Field->ParentField(), XLObject()->Filters.Flt(2)->Field);
}

TEST_F(FormXLBuildTest, LongAdditionalConditionIsStoredWithAWarning) {
  ScriptedPrompter prompter;
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("Cond")));
  TFormXLFlt* flt = Filter(f);
  flt->eTree->setCurrentItem(flt->RootNode());
  // 6 + 300 + 1 = 307 characters, over the limit of 255 named in the message.
  const QString cond = QStringLiteral("x IN (") + QString(300, QLatin1Char('1')) + QLatin1Char(')');
  AnswerSql(cond);
  prompter.Answer(IDOK);
  flt->Prop->PressButton(0);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Длина дополнительного условия не должна превышать длину 255 символов")});
  // The message is a warning and no refusal: the text is accepted, and the table has to hold all
  // of it.
  EXPECT_EQ(flt->Prop->CellText(0), QStringLiteral("(SQL)"));
  ASSERT_TRUE(Save(f));
  EXPECT_EQ(Text(QStringLiteral("SELECT FixFltWhere FROM XLReportHdr WHERE Name = 'Cond'")), cond);
}

// ---- parameters ----

TEST_F(FormXLBuildTest, ParameterTypesDefaultsAndTies) {
  ScriptedPrompter prompter;
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("P")));
  // Creates a filter field named "Поле", the one the parameter is tied to further down.
  Filter(f)->StdMenu->actions()[0]->trigger();
  TFormXLParam* p = Params(f);
  p->BtnNew->trigger();
  struct Case {
    QString Type, Typed, Stored, Shown;
  };
  // What is typed, what is kept and what is shown may all differ. A decimal comma is kept as a
  // point and shown as a comma again, "Да" is kept as 1, a date mask without digits counts as
  // empty, and text that is no integer becomes 0.
  const Case cases[] = {
      {QStringLiteral("Дата"), QStringLiteral("5.3.21"), QStringLiteral("05.03.2021"), QStringLiteral("05.03.2021")},
      {QStringLiteral("Дата"), QStringLiteral("  .  .    "), QString(), QString()},
      {QStringLiteral("Целый"), QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("0")},
      {QStringLiteral("Вещественный"), QStringLiteral("2,5"), QStringLiteral("2.5"), QStringLiteral("2,5")},
      {QStringLiteral("Логический"), QStringLiteral("Да"), QStringLiteral("1"), QStringLiteral("Да")},
  };
  TXLParamItem* item = XLObject()->Params.Param(0);
  for (const Case& c : cases) {
    // Set before the value in each turn, because the value is read according to the type.
    ASSERT_TRUE(p->Prop->CommitText(2, c.Type));
    ASSERT_TRUE(p->Prop->CommitText(3, c.Typed)) << c.Typed.toStdString();
    // Read from the item itself: the inspector alone could show the right text over a wrong stored
    // value.
    EXPECT_EQ(item->DefValue, c.Stored) << c.Typed.toStdString();
    EXPECT_EQ(p->Prop->CellText(3), c.Shown) << c.Typed.toStdString();
  }
  // A type change empties the default.
  p->Prop->SelectNext(2);
  EXPECT_EQ(p->Prop->CellText(2), QStringLiteral("Строковый"));
  EXPECT_TRUE(item->DefValue.isEmpty());
  // A name that is no filter field is dropped; tied, only name and tie can change.
  ASSERT_TRUE(p->Prop->CommitText(1, QStringLiteral("Nothing")));
  // The commit itself succeeds; an unknown field name simply leaves the parameter untied.
  EXPECT_TRUE(item->FltName.isEmpty());
  ASSERT_TRUE(p->Prop->CommitText(1, QStringLiteral("Поле")));
  EXPECT_EQ(item->FltName, QStringLiteral("Поле"));
  EXPECT_FALSE(p->Prop->CommitText(2, QStringLiteral("Дата")));
  // The answer of the commit is not trusted alone: the type must also be unchanged in the item.
  EXPECT_EQ(item->ParType, 0);
  prompter.Answer(IDOK);
  // The name row stays open on a tied parameter, yet reserved words are refused there too.
  EXPECT_FALSE(p->Prop->CommitText(0, QStringLiteral("ParValue")));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Параметр не должен совпадать с зарезервированными функциями")});
}

// ---- print points ----

TEST_F(FormXLBuildTest, PointLinksStoreTheirOptions) {
  ScriptedPrompter prompter;
  // Two points, so that linking one of them can be told from linking all.
  XLReportPoints()->RegisterPoint(QStringLiteral("XLBuildPoint"), QStringLiteral("Точка накладной"), false);
  XLReportPoints()->RegisterPoint(QStringLiteral("XLOtherPoint"), QStringLiteral("Другая точка"), false);
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("Linked")));
  TFormXLPoint* pt = Points(f);
  // An ASSERT, since the rows below are addressed by number.
  ASSERT_EQ(pt->GridList->count(), 2);
  pt->GridList->setCurrentRow(0);
  QTest::mouseClick(pt->BtnSel, Qt::LeftButton);
  ASSERT_EQ(pt->GridSel->count(), 1);
  // Seven rows for a linked point; an unlinked one shows five. Rows 4 and 5, used below, are the
  // number of copies and the separate printing.
  EXPECT_EQ(pt->Prop->rowCount(), 7);
  // Zero copies are raised to 1 and the entry is not refused, so the commit answers true.
  ASSERT_TRUE(pt->Prop->CommitText(4, QStringLiteral("0")));
  EXPECT_EQ(pt->Prop->CellText(4), QStringLiteral("1"));
  ASSERT_TRUE(pt->Prop->CommitText(4, QStringLiteral("3")));
  pt->Prop->SelectNext(5);
  EXPECT_EQ(pt->Prop->CellText(5), QStringLiteral("Да"));
  // One copy, not separated, is the default and is written as nothing. The options therefore name
  // only what differs, here Copies=3;Separated=1.
  EXPECT_EQ(TFormXLPoint::LinkOptions(1, false), QString());
  ASSERT_TRUE(Save(f));
  const int id = Scalar(QStringLiteral("SELECT ID FROM XLReportHdr WHERE Name = 'Linked'"));
  EXPECT_EQ(Text(QStringLiteral("SELECT PointID || ':' || Options FROM XLReportPoint WHERE RepCode = %1").arg(id)),
            QStringLiteral("XLBuildPoint:Copies=3;Separated=1"));
  // Unlinked from the list tab without a question, the row goes at the next save.
  TFormXLBuild* g = Open(actChange, StoredRec(id));
  TFormXLPoint* p2 = Points(g);
  ASSERT_EQ(p2->GridSel->count(), 1);
  // A current row is needed, as the button acts on the selected link.
  p2->GridSel->setCurrentRow(0);
  QTest::mouseClick(p2->BtnList, Qt::LeftButton);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(p2->GridSel->count(), 0);
  // Unlinking asks no question and changes no table yet, so the page has to be marked as modified
  // for the save to remove the row.
  EXPECT_TRUE(p2->Modified);
  ASSERT_TRUE(Save(g));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM XLReportPoint WHERE RepCode = %1").arg(id)), 0);
}

// ---- the SQL editor ----

TEST_F(FormXLBuildTest, SqlEditorCompletesAndMarksBrackets) {
  // The point is registered with a parameter name, which gives the completion list its last entry,
  // checked below.
  XLReportPoints()->RegisterPoint(QStringLiteral("XLBuildPoint"), QStringLiteral("Точка"), false, {QStringLiteral("DocID")});
  QStringList lines{QStringLiteral("SELECT ")};
  TFormXLSqlEdit form;
  // The editor writes into lines but does not own them, so they are declared before it and outlive
  // it.
  form.Lines = &lines;
  form.show();
  QApplication::processEvents();
  EXPECT_FALSE(form.BtnExec->isVisible());
  QTextCursor c = form.eSql->textCursor();
  // The caret starts at the front of the text; the typed "#" has to land after "SELECT ".
  c.movePosition(QTextCursor::End);
  form.eSql->setTextCursor(c);
  form.eSql->setFocus();
  QTest::keyClick(form.eSql, Qt::Key_NumberSign, Qt::NoModifier);
  QApplication::processEvents();
  ASSERT_TRUE(form.cpFunc->isVisible());
  EXPECT_EQ(form.cpFunc->List->currentItem()->text(1), QStringLiteral("<#GetPointName >"));
  // Counted from the end, so the check does not depend on how many functions and fields come
  // before the points.
  const int entries = form.cpFunc->List->topLevelItemCount();
  EXPECT_EQ(form.cpFunc->List->topLevelItem(entries - 1)->text(0), QStringLiteral("Пар.\"XLBuildPoint\""));
  QTest::keyClick(form.eSql, Qt::Key_Return);
  // The entry replaces the "#" that opened the list and is not put behind it; otherwise the text
  // would read "SELECT #<#GetPointName >".
  EXPECT_EQ(form.eSql->toPlainText(), QStringLiteral("SELECT <#GetPointName >"));

  form.eSql->setPlainText(QStringLiteral("f(x)"));
  c = form.eSql->textCursor();
  // Position 1 is between f and the opening bracket, so the bracket right after the caret is the
  // one to be matched.
  c.setPosition(1);
  form.eSql->setTextCursor(c);
  // Called directly, so the test does not wait for the editor to repaint.
  form.eSqlPaintTransient();
  const auto marks = form.eSql->extraSelections();
  ASSERT_EQ(marks.size(), 2);
  EXPECT_EQ(marks[0].cursor.selectedText(), QStringLiteral("("));
  // The closing bracket stands at position 3; both are marked as separate selections of one
  // character each.
  EXPECT_EQ(marks[1].cursor.selectedText(), QStringLiteral(")"));
  EXPECT_EQ(marks[0].format.foreground().color(), QColor(Qt::red));

  // A blank text saved empties the lines.
  form.eSql->setPlainText(QStringLiteral("   "));
  form.BtnSave->trigger();
  EXPECT_TRUE(form.Saved);
  EXPECT_TRUE(lines.isEmpty());
  form.close();
}

// ---- where the editor is opened ----

TEST_F(FormXLBuildTest, ListWindowAddsCopiesAndDeletesThroughTheEditor) {
  ScriptedPrompter prompter;
  TXLReportGrid* w = OpenXLReportList(nullptr, nullptr, QStringLiteral("Справочники"));
  ASSERT_TRUE(w);
  QApplication::processEvents();
  // The handler is set before the action is started: the action shows the editor modally and does
  // not return until it is closed.
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormXLBuild*>(W);
    // Leaves only the handler when the window is of another kind; the test itself goes on.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Mode, actAdd);
    f->eName->setFocus();
    QTest::keyClicks(f->eName, QStringLiteral("From list"));
    Queries(f)->BtnNew->trigger();
    Queries(f)->Prop->CommitText(1, QStringLiteral("R"));
    AnswerSql(QStringLiteral("SELECT 1"));
    Queries(f)->Prop->PressButton(6);
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
  });
  EXPECT_TRUE(w->RunActionAndLocate(actAdd));
  w->Reopen();
  const int id = Scalar(QStringLiteral("SELECT ID FROM XLReportHdr WHERE Name = 'From list'"));
  ASSERT_GT(id, 0);
  // Unlike the records made by NewRec, this header was created by the list window, which enters
  // the program's own label.
  EXPECT_EQ(Text(QStringLiteral("SELECT Arm FROM XLReportHdr WHERE ID = %1").arg(id)), XLArmLabel());
  // After the reload the list has to stand on the new definition; the copy below starts from the
  // current row.
  EXPECT_EQ(w->CurrentKey().ToInt(), id);

  // A copy takes the source's queries, scripts and icon under its own key.
  Exec(QStringLiteral("UPDATE XLReportHdr SET QueryBefore = 'SELECT 0', Picture = '\\x0102'::bytea WHERE ID = %1").arg(id));
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormXLBuild*>(W);
    ASSERT_TRUE(f);
    EXPECT_EQ(TreeLines(Queries(f)->eTree), (QStringList{QStringLiteral("Список"), QStringLiteral("  Alias")}));
    f->eName->setFocus();
    // The copy opens with the name of its source; selected, it is replaced by the typing.
    f->eName->selectAll();
    QTest::keyClicks(f->eName, QStringLiteral("Copied"));
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
  });
  EXPECT_TRUE(w->RunActionAndLocate(actCopy));
  w->Reopen();
  const int copy = Scalar(QStringLiteral("SELECT ID FROM XLReportHdr WHERE Name = 'Copied'"));
  ASSERT_GT(copy, id);
  // One row under each of the two keys: the query was copied for the new definition and not moved
  // away from the old one, which is checked at the end.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM XLReportQry WHERE HdrCode = %1").arg(copy)), 1);
  EXPECT_EQ(Text(QStringLiteral("SELECT QueryBefore FROM XLReportHdr WHERE ID = %1").arg(copy)), QStringLiteral("SELECT 0"));
  // The two bytes set above.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT length(Picture) FROM XLReportHdr WHERE ID = %1").arg(copy)), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM XLReportQry WHERE HdrCode = %1").arg(id)), 1);

  // A delete takes the definition's rows with it.
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormXLBuild*>(W);
    ASSERT_TRUE(f);
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
  });
  // The current row is the copy by now, so the source stays and the counts below ask for the
  // copy's key.
  EXPECT_TRUE(w->RunActionAndLocate(actDelete));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM XLReportHdr WHERE ID = %1").arg(copy)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM XLReportQry WHERE HdrCode = %1").arg(copy)), 0);
  w->close();
  delete w;
}

TEST_F(FormXLBuildTest, SimpleReportEditsOnlyItsTemplate) {
  ScriptedPrompter prompter;
  TXLObjectSimple report;
  // Program, comment and name come from the calling code. They identify the definition, which is
  // why the window shows the name read-only.
  report.Arm = QStringLiteral("test");
  report.Comm = QStringLiteral("Счет-фактура");
  report.SetReportName(QStringLiteral("Счет"));
  // Nothing is stored under this name yet; after the editing the same call has to succeed.
  EXPECT_FALSE(report.LoadTemplate());
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormXLReportSimple*>(W);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->eName->isReadOnly());
    // A simple report has no queries, filters or links of its own, so the pages, macros and import
    // are hidden and the template buttons are what is left.
    EXPECT_FALSE(f->Pages->isVisible());
    EXPECT_FALSE(f->eMacroBefore->isVisible());
    EXPECT_FALSE(f->BtnImport->isVisible());
    EXPECT_EQ(f->BtnBrowse->parentWidget(), f->PanelBtn);
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
  });
  EXPECT_TRUE(report.EditTemplate(actAdd));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM XLReportHdr WHERE Name = 'Счет' AND Arm = 'test'")), 1);
  EXPECT_TRUE(report.LoadTemplate());
}

// ---- the page base ----

TEST_F(FormXLBuildTest, PageWidthsAreKeptUnlessDefault) {
  QTemporaryDir dir;
  // A settings file of its own in a temporary folder, so the widths of the person running the
  // tests are neither read nor changed.
  TAmbIniFile ini(dir.filePath(QStringLiteral("prog.ini")));
  SetShellSettingsStore(&ini);
  struct Case {
    int Width;
    bool Stored;
  };
  // Both cases use the same settings file. The second window therefore has to remove the width 250
  // stored by the first, not just refrain from writing 200.
  for (const Case& c : {Case{250, true}, Case{200, false}}) {
    {
      TFormXLBuild* f = Open(actAdd, NewRec());
      TFormXLQuery* q = Queries(f);
      // The sizes are given for both sides: the right one gets the wanted width, the left one the
      // rest. The ASSERT below makes sure the layout really took it.
      q->Splitter1->setSizes({q->Splitter1->width() - c.Width, c.Width});
      QApplication::processEvents();
      ASSERT_EQ(q->pProp->width(), c.Width);
      // The width is written when the window goes, so it has to be destroyed before the file is
      // looked at.
      Forms.clear();
    }
    EXPECT_EQ(ini.ValueExists(QStringLiteral("FormXLQuery"), QStringLiteral("PropWidths")), c.Stored) << c.Width;
    // The column inside the inspector was not moved in either case, so nothing may be stored for
    // it.
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("FormXLQuery"), QStringLiteral("PropColumn")));
  }
  // The store is a local variable of this test; the global pointer to it must not outlive it.
  SetShellSettingsStore(nullptr);
}

TEST_F(FormXLBuildTest, HiddenToolbarPutsTheCommandsIntoTheTreeMenu) {
  ScriptedPrompter prompter;
  // The style is read while the window is built, so it is switched just around Open and put back
  // at once for the windows of other tests.
  DefaultToolBarStyle->SetVisible(false);
  TFormXLBuild* f = Open(actAdd, NewRec());
  DefaultToolBarStyle->SetVisible(true);
  TFormXLQuery* q = Queries(f);
  EXPECT_TRUE(q->CommandsInMenu());
  // The commands are moved and not doubled: what is in the menu is gone from the toolbar.
  EXPECT_TRUE(q->ButtonBar->actions().isEmpty());
  EXPECT_TRUE(q->eMenu->actions().contains(q->BtnNew));
  // Back to a visible toolbar: the commands return and the separator goes.
  q->ToolBarStyle->SetVisible(true);
  q->SetupToolbar();
  EXPECT_FALSE(q->CommandsInMenu());
  EXPECT_TRUE(q->ButtonBar->actions().contains(q->BtnNew));
  EXPECT_TRUE(q->eMenu->actions().isEmpty());
}

// ---- pictures of the editor ----

TEST_F(FormXLBuildTest, Screens) {
  ScriptedPrompter prompter;
  // Fills every page with plausible data and saves a picture of each. Apart from the pictures
  // being written it checks little; how they look is judged by a person.
  XLReportPoints()->RegisterPoint(QStringLiteral("InvoicePrint"), QStringLiteral("Печать накладной"), false,
                                  {QStringLiteral("DocID")});
  XLReportPoints()->RegisterPoint(QStringLiteral("StockList"), QStringLiteral("Список остатков"), false);
  TFormXLBuild* f = Open(actAdd, NewRec());
  f->resize(860, 600);
  f->eName->setText(QStringLiteral("Остатки на складе"));
  f->eComm->setText(QStringLiteral("Остатки по группам товаров"));
  // The script and the field showing it are set separately, as the SQL editor, which does both, is
  // not opened here.
  f->QueryBefore = {QStringLiteral("DELETE FROM tmp_Stock")};
  f->eQueryBefore->setText(f->QueryBefore.first());
  TFormXLQuery* q = Queries(f);
  AddQuery(q, QStringLiteral("Grp"), QStringLiteral("Groups"), QStringLiteral("SELECT GrpId, Name FROM StockGroup"));
  AddQuery(q, QStringLiteral("Item"), QStringLiteral("Items"), QStringLiteral("SELECT * FROM Stock WHERE GrpId = :GrpId"));
  q->DragDrop(NodeByText(q, QStringLiteral("Item")), NodeByText(q, QStringLiteral("Grp")), true);
  TFormXLFlt* flt = Filter(f);
  flt->StdMenu->actions()[14]->trigger();
  flt->Prop->CommitText(2, QStringLiteral("Товар"));
  // The group made before is still selected, so this field goes into it. The period below starts
  // from the root again and stands beside the group.
  flt->StdMenu->actions()[0]->trigger();
  flt->Prop->CommitText(1, QStringLiteral("GoodName"));
  flt->Prop->CommitText(2, QStringLiteral("Наименование"));
  flt->Prop->CommitText(3, QStringLiteral("Name"));
  flt->eTree->setCurrentItem(flt->RootNode());
  flt->StdMenu->actions()[1]->trigger();
  flt->Prop->CommitText(1, QStringLiteral("Period"));
  flt->Prop->CommitText(2, QStringLiteral("Период"));
  flt->eTree->setCurrentItem(NodeByText(flt, QStringLiteral("Наименование")));
  TFormXLParam* par = Params(f);
  par->BtnNew->trigger();
  par->Prop->CommitText(0, QStringLiteral("OnDate"));
  par->Prop->CommitText(2, QStringLiteral("Дата"));
  par->Prop->CommitText(3, QStringLiteral("01.01.2027"));
  par->BtnNew->trigger();
  par->Prop->CommitText(0, QStringLiteral("Store"));
  // Ties the parameter to the filter field named above; the name has to exist by now or it would
  // be dropped.
  par->Prop->CommitText(1, QStringLiteral("GoodName"));
  TFormXLPoint* pt = Points(f);
  pt->GridList->setCurrentRow(0);
  QTest::mouseClick(pt->BtnSel, Qt::LeftButton);
  pt->Prop->CommitText(4, QStringLiteral("2"));
  const QString folder = amb::test::screensFolder();
  struct Shot {
    int Page;
    const char* File;
  };
  // Page 4 is the access list, the one page that is not reached through the helpers of the
  // fixture.
  for (const Shot& s : {Shot{0, "xlreport-editor-queries.png"}, Shot{1, "xlreport-editor-filter.png"},
                        Shot{2, "xlreport-editor-params.png"}, Shot{3, "xlreport-editor-points.png"},
                        Shot{4, "xlreport-editor-access.png"}}) {
    f->Pages->setCurrentIndex(s.Page);
    // Lets the page lay itself out and paint before it is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(f, folder + QLatin1Char('/') + QLatin1String(s.File))) << s.File;
  }
  f->Pages->setCurrentIndex(0);
  EXPECT_TRUE(amb::test::grabPng(f->pTop, folder + QStringLiteral("/xlreport-editor-header.png")));
  {
    TFormXLReportSimple simple;
    TXLHdrRec& rec = NewRec(QStringLiteral("Счет-фактура"));
    rec.FindField(QStringLiteral("Comm"))->SetValue(Variant(QStringLiteral("Форма по приказу")));
    simple.SetModeAndRecord(actAdd, &rec);
    simple.show();
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(&simple, folder + QStringLiteral("/xlreport-simple-template.png")));
    simple.eName->clear();
    simple.close();
  }

  QStringList lines{QStringLiteral("SELECT * FROM Stock"), QStringLiteral("WHERE ")};
  TFormXLSqlEdit sql;
  sql.Lines = &lines;
  sql.resize(760, 420);
  sql.show();
  QApplication::processEvents();
  QTextCursor c = sql.eSql->textCursor();
  c.movePosition(QTextCursor::End);
  sql.eSql->setTextCursor(c);
  sql.eSql->setFocus();
  // Opens the completion list, which belongs in the picture.
  QTest::keyClick(sql.eSql, Qt::Key_NumberSign);
  QApplication::processEvents();
  ASSERT_TRUE(sql.cpFunc->isVisible());
  // The list is a window of its own: both are painted into one picture.
  QPixmap shot(sql.size());
  shot.fill(Qt::white);
  {
    // The painter lives in a block of its own: it has to finish before the pixmap is saved.
    QPainter p(&shot);
    sql.render(&p);
    // The list's position is in screen coordinates, the painter's in those of the editor, hence
    // the mapping.
    sql.cpFunc->render(&p, sql.mapFromGlobal(sql.cpFunc->pos()));
  }
  EXPECT_TRUE(shot.save(folder + QStringLiteral("/xlreport-sql-completion.png")));
  sql.cpFunc->hide();
  // The typed "#" counts as a change; unmarked, the window closes without asking whether to save.
  sql.eSql->document()->setModified(false);
  sql.close();
}

TEST_F(FormXLBuildTest, RegisteredFieldAndFilterPreview) {
  ScriptedPrompter prompter;
  TFltDefList& defs = FltDefList();
  // Fields added after this line go into this group, which becomes a submenu of the same title.
  defs.CurrentGroup = QStringLiteral("Склад");
  auto* def = defs.Add<TFltDefString>();
  def->SetKey(QStringLiteral("XLGood"));
  def->SetName(QStringLiteral("GoodName"));
  def->SetTitle(QStringLiteral("Товар"));
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("Reg")));
  TFormXLFlt* flt = Filter(f);
  // The button for registered fields is offered once there is one to choose.
  ASSERT_TRUE(flt->BtnNewReg->isVisible());
  QMenu* group = flt->RegMenu->actions().value(0)->menu();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->title(), QStringLiteral("Склад"));
  group->actions().value(0)->trigger();
  // Few rows, as the definition itself is given by the program. The caption in the tree is the
  // title registered above.
  EXPECT_EQ(flt->Prop->rowCount(), 6);
  EXPECT_EQ(flt->Prop->CellText(0), QStringLiteral("Зарегистрированное в АРМе"));
  EXPECT_EQ(flt->SelectedNode()->text(0), QStringLiteral("Товар"));

  // A hand-made list without a drop-down query is the same after the preview; the preview
  // leaves the values as they were.
  flt->eTree->setCurrentItem(flt->RootNode());
  flt->StdMenu->actions()[0]->trigger();
  // Item 0 is the registered field, item 1 the one just made.
  TXLFltItem* str = XLObject()->Filters.Flt(1);
  const QStringList list{QStringLiteral("Один"), QStringLiteral("Два")};
  str->Field->SetChoiceList(&list);
  str->Field->SetIsOn(false);
  // The preview runs modally inside the command, so the window is closed from within. The hook is
  // static and is taken away right after the run.
  TFltForm::OnExecute = [](TFltForm*) {
    amb::test::onModal([](QWidget* W) {
      if (auto* form = qobject_cast<TFltForm*>(W)) form->close();
    });
  };
  flt->BtnFilter->trigger();
  TFltForm::OnExecute = nullptr;
  EXPECT_EQ(str->Field->ChoiceList, list);
  EXPECT_FALSE(str->Field->GetIsOn());
}

TEST_F(FormXLBuildTest, SqlEditorAsksBeforeUnsavedChangesAreLost) {
  struct Case {
    int Answer;
    bool Closed;
    QStringList Lines;
  };
  // Yes saves and closes, No closes and keeps the caller's lines, Cancel keeps both the window and
  // the lines.
  const Case cases[] = {{IDYES, true, {QStringLiteral("SELECT 2")}},
                        {IDNO, true, {QStringLiteral("SELECT 1")}},
                        {IDCANCEL, false, {QStringLiteral("SELECT 1")}}};
  for (const Case& c : cases) {
    ScriptedPrompter prompter;
    prompter.Answer(c.Answer);
    QStringList lines{QStringLiteral("SELECT 1")};
    TFormXLSqlEdit form;
    form.Lines = &lines;
    form.show();
    QApplication::processEvents();
    // Typing over the selection replaces the text as a user would and marks the document as
    // changed, which is what the question depends on.
    form.eSql->selectAll();
    QTest::keyClicks(form.eSql, QStringLiteral("SELECT 2"));
    form.close();
    EXPECT_EQ(!form.isVisible(), c.Closed) << c.Answer;
    EXPECT_EQ(lines, c.Lines) << c.Answer;
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Сохранить изменения в скрипте?")});
    // After Cancel the window is still open with its changes. Unmarked, the second close asks
    // nothing, for which no answer is queued.
    form.eSql->document()->setModified(false);
    form.close();
  }
}

TEST_F(FormXLBuildTest, InspectorEditorsAsAUserUsesThem) {
  ScriptedPrompter prompter;
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("Typed")));
  TFormXLQuery* q = Queries(f);
  q->BtnNew->trigger();
  TXLPropGrid* grid = q->Prop;
  // Typing on the alias row opens its line; keys outside Latin letters, digits, "_" and "."
  // are dropped.
  grid->setCurrentCell(0, 1);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_F2);
  // The line exists only while the cell is being edited, so it is looked up after F2.
  auto* line = grid->findChild<QLineEdit*>();
  ASSERT_TRUE(line);
  line->selectAll();
  QTest::keyClicks(line, QStringLiteral("Ab_1.x"));
  // The Cyrillic letter has to be dropped by the line, leaving the text typed before it as it was.
  amb::test::typeText(line, QStringLiteral("Я"));
  QTest::keyClick(line, Qt::Key_Return);
  // The view commits after the key, the page takes the text after the commit.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(grid->CellText(0), QStringLiteral("Ab_1.x"));
  // The new alias has to appear in the tree as well, not just in the inspector.
  EXPECT_EQ(q->SelectedNode()->text(0), QStringLiteral("Ab_1.x"));
  // A double click steps the yes/no row.
  const QRect cell = grid->visualItemRect(grid->item(5, 1));
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(grid->CellText(5), QStringLiteral("Да"));
}

TEST_F(FormXLBuildTest, ExportThenImportOverAnotherDefinition) {
  ScriptedPrompter prompter;
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("Exported")));
  AddQuery(Queries(f), QStringLiteral("Src"), QStringLiteral("R"), QStringLiteral("SELECT 1"));
  ASSERT_TRUE(Save(f));
  const int id = Scalar(QStringLiteral("SELECT ID FROM XLReportHdr WHERE Name = 'Exported'"));
  // The target of the import: a stored header without any queries.
  TXLHdrRec& other = NewRec(QStringLiteral("Other"));
  ASSERT_TRUE(other.Insert());
  const int otherId = other.FindField(QStringLiteral("ID"))->GetAsInteger();

  QTemporaryDir dir;
  // Confirms the folder window as it stands. The folder itself comes from LastDir, and the handler
  // has to be set anew before each of the two commands.
  auto chooseFolder = [] {
    amb::test::onModal([](QWidget* W) {
      if (auto* form = qobject_cast<TChildFormAvto*>(W)) QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    });
  };
  FreeXLObject();
  TFormXLBuild* g = Open(actChange, StoredRec(id));
  // Set after FreeXLObject and Open, because it belongs to the shared object and would be lost
  // with the old one.
  XLObject()->LastDir = dir.path();
  chooseFolder();
  prompter.Answer(IDOK);
  g->BtnExportClick();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Экспорт произведен")});
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("XLReportHdr.xml"))));

  prompter.Clear();
  // The exported definition is dropped from memory, so the query can come back only from the
  // files.
  FreeXLObject();
  TFormXLBuild* h = Open(actChange, StoredRec(otherId));
  // Shows that the other definition starts without queries; otherwise finding Src at the end would
  // prove nothing.
  EXPECT_EQ(TreeLines(Queries(h)->eTree), QStringList{QStringLiteral("Список")});
  XLObject()->LastDir = dir.path();
  chooseFolder();
  prompter.Answer(IDOK);
  h->BtnImportClick();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Импорт произведен")});
  EXPECT_EQ(TreeLines(Queries(h)->eTree), (QStringList{QStringLiteral("Список"), QStringLiteral("  Src")}));
}

TEST_F(FormXLBuildTest, PointTreeAndListsFollowEachOther) {
  ScriptedPrompter prompter;
  XLReportPoints()->RegisterPoint(QStringLiteral("XLTreePoint"), QStringLiteral("Точка дерева"), false);
  TFormXLBuild* f = Open(actAdd, NewRec(QStringLiteral("Tree")));
  TFormXLPoint* pt = Points(f);
  pt->GridList->setCurrentRow(0);
  // Five rows while the point is not linked; the two options come with the link.
  EXPECT_EQ(pt->Prop->rowCount(), 5);
  // The tree tab takes the point chosen in the list; Insert links it there without a question.
  pt->Pages->setCurrentWidget(pt->tsOldStyle);
  // The selection follows from the list to the tree by the ID of the point, not by row number.
  auto* node = static_cast<TXLPointNode*>(pt->SelectedNode());
  ASSERT_TRUE(node);
  EXPECT_EQ(node->PointID, QStringLiteral("XLTreePoint"));
  pt->eTree->setFocus();
  QTest::keyClick(pt->eTree, Qt::Key_Insert);
  EXPECT_TRUE(pt->CurrentEditPoint()->Linked);
  EXPECT_EQ(pt->Prop->rowCount(), 7);
  EXPECT_TRUE(pt->Modified);
  // Back on the list tab the point stands in the linked list.
  pt->Pages->setCurrentWidget(pt->tsNewstyle);
  ASSERT_EQ(pt->GridSel->count(), 1);
  EXPECT_EQ(pt->GridSel->currentRow(), 0);
  // Unlinking from the tree asks; No keeps the link.
  pt->Pages->setCurrentWidget(pt->tsOldStyle);
  // Two answers in the order of the two key presses below: No first, then Yes.
  prompter.AnswerNo().AnswerYes();
  QTest::keyClick(pt->eTree, Qt::Key_Delete);
  EXPECT_TRUE(pt->CurrentEditPoint()->Linked);
  QTest::keyClick(pt->eTree, Qt::Key_Delete);
  EXPECT_FALSE(pt->CurrentEditPoint()->Linked);
  // The same question twice shows that the refusal did not switch the question off.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Отключить отчет от точки вызова \"Точка дерева\" ?"),
                                          QStringLiteral("Отключить отчет от точки вызова \"Точка дерева\" ?")}));
}

TEST_F(FormXLBuildTest, TreeMenuOffersDeleteOnlyOnANode) {
  ScriptedPrompter prompter;
  // With the toolbar hidden the menu carries the commands, so it has something to offer here. The
  // default is put back right after the window is built.
  DefaultToolBarStyle->SetVisible(false);
  TFormXLBuild* f = Open(actAdd, NewRec());
  DefaultToolBarStyle->SetVisible(true);
  TFormXLQuery* q = Queries(f);
  q->BtnNew->trigger();
  // No node stands for a click on the empty part of the tree. The selected query must not be
  // deleted from there, although there is one.
  q->ShowNodeMenu(nullptr, 5, 5);
  EXPECT_FALSE(q->BtnDel->isEnabled());
  q->eMenu->hide();
  q->ShowNodeMenu(q->SelectedNode(), 5, 5);
  EXPECT_TRUE(q->BtnDel->isEnabled());
  q->eMenu->hide();
}

TEST_F(FormXLBuildTest, AccessListNamesWorkersFromEmployeesWhereTheProgramKeepsThem) {
  ScriptedPrompter prompter;
  Exec(QStringLiteral("DELETE FROM Employee WHERE keyemp = 9201"));
  // The family name ends in a blank and the patronymic is NULL. The shown name must have one blank
  // between its parts, and the NULL must not make all of it empty, as it would in a plain SQL
  // concatenation.
  Exec(QStringLiteral("INSERT INTO Employee (keyemp, family, Name, Patronymic) VALUES (9201, 'Орлов ', 'Петр', NULL)"));
  Exec(QStringLiteral("UPDATE UsrList SET EmpCode = 9201 WHERE UsrCode = 9101"));
  // Finds the test user by code and answers the second column, the worker's name.
  auto worker = [](TFormXLBuild* F) {
    for (int i = 0; i < F->Grid->topLevelItemCount(); ++i)
      if (F->Grid->topLevelItem(i)->data(0, Qt::UserRole).toInt() == 9101) return F->Grid->topLevelItem(i)->text(1);
    return QString();
  };
  // With the switch off the name comes from the comment of the user, even though an employee is
  // linked.
  EXPECT_EQ(worker(Open(actAdd, NewRec())), QStringLiteral("Иванов"));
  XLReportSwitches::EmployeeNames = true;
  const QString name = worker(Open(actAdd, NewRec()));
  // The switch is global: it is on only while the window fills its list and is turned off before
  // the check.
  XLReportSwitches::EmployeeNames = false;
  EXPECT_EQ(name.trimmed(), QStringLiteral("Орлов Петр"));
}

}  // namespace
