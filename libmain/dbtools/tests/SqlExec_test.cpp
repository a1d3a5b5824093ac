/*
 * Drives the SQL console form, its batch splitter and the generators of CREATE and fill scripts
 * against a live PostgreSQL test database. Tables are made over an administrator connection, then
 * read through the program's own current database, as a user of the console would. A script is cut
 * at its GO lines, each batch is run, and what comes back is checked in the text page or in the
 * list of result grids. Dialogs would block a test, so their answers come from
 * TScriptTable::RunDialog, onModal or a ScriptedPrompter, set up before the call that opens the
 * dialog. Consoles share one query list, SqlExecData(), and their settings outlive the window, so
 * several tests look at both after a console has closed.
 */
#include "DbToolsTestSupport.h"
#include "MTable.h"
#include "PgConnection.h"
#include "SqlEditor.h"
#include "SqlExec.h"
#include "SqlObjects.h"
#include "SqlScripts.h"
#include "AmbUtils.h"
#include "gridStrings.h"
#include "AmbSqlIniFile.h"
#include "AmbIniFile.h"
#include "TextCodec.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include "AmbDBGrid.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>

using namespace dbtoolstest;

namespace {

// Holds two connections at once: Db is the program's current database, which queries without a
// database name of their own use, and Admin makes the tables through Exec(). A table that only a
// query sees through Db thus also proves that the program's login may read it.
class SqlConsoleTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Called for its effect alone: the shared test database has to be there before the current
    // database is opened on it and before ConnInfo() is asked for below.
    amb::test::TestDatabase::Instance();
    CloseAliasesFile();
    Db = amb::test::OpenCurrentOnTest();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
  }
  void TearDown() override {
    // The hook is static and outlives the test. Some tests install a lambda that captures local
    // variables by reference, which would be called with dead references if a later test opened
    // the dialog.
    TScriptTable::RunDialog = nullptr;
    FreeCurrentDatabase();
  }
  // Tables are made by the cluster's administrator and used by the program's login.
  void Exec(const QString& Sql) { Admin->Exec(Sql); }
  // The console in text or grid mode, on the current database.
  static std::unique_ptr<TformSqlExec> Console(bool Grid) {
    auto form = std::make_unique<TformSqlExec>();
    form->show();
    // The mode is a stored setting, so a new form may come up in either one. The only way to
    // change it is a toggle, hence the comparison first: an unconditional call would turn a right
    // mode into the wrong one.
    if (form->ResultAsGrid() != Grid) form->ToggleResultAsGrid();
    return form;
  }
  // Not owned by the fixture: FreeCurrentDatabase() in TearDown ends it, so it must not be deleted
  // or used after that.
  TAmbDatabase* Db = nullptr;
  // Destroyed with the fixture object, which happens after TearDown, so the administrator's
  // connection is the last of the two to go.
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// A separator is a line that holds only GO in any case, with trailing blanks allowed; "GO 2" and
// an indented "  GO" stay ordinary text. Empty lines at the end of a batch are dropped, and a
// batch with nothing left vanishes. In the third case "SELECT 1", "", "" shrinks to "SELECT 1",
// while "", "  " survives whole, because its last line holds blanks and is therefore not empty.
TEST(SqlConsoleSplit, GoLinesEndBatches) {
  struct Case {
    QStringList Lines;
    QList<QStringList> Batches;
  } cases[] = {
      {{"SELECT 1", "go  "}, {{"SELECT 1"}}},
      {{"SELECT 1", "GO 2", "SELECT 2"}, {{"SELECT 1", "GO 2", "SELECT 2"}}},
      {{"SELECT 1", "", "", "Go", "", "  ", "GO", "SELECT 2", ""}, {{"SELECT 1"}, {"", "  "}, {"SELECT 2"}}},
      {{"", "GO", "", ""}, {}},
      {{"  GO"}, {{"  GO"}}},
  };
  for (const Case& c : cases) {
    // Names the failing case by its lines, since the comparison below prints only the batches.
    SCOPED_TRACE(c.Lines.join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(TformSqlExec::SplitBatches(c.Lines), c.Batches);
  }
}

// A failing batch must not stop the ones after it: the second fails, and the third still has to
// deliver its result. Both display modes run the same script, with separators in upper and lower
// case.
TEST_F(SqlConsoleTest, ThreeBatchesShowBothResultsAndTheError) {
  for (bool grid : {false, true}) {
    SCOPED_TRACE(grid ? "grids" : "text");
    auto form = Console(grid);
    form->RunScript(QStringLiteral("SELECT 1 AS first_col\nGO\nSELECT * FROM no_such_table\ngo\nSELECT 'x' AS second_col\n"));
    const QString text = form->eRes->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("no_such_table"))) << text;
    // Holds in grid mode too, although two good grids are there to show; otherwise the error would
    // go unnoticed behind them.
    EXPECT_EQ(form->Pages->currentWidget(), form->pgText) << "an error brings the text page to the front";
    if (grid) {
      // Two grids for three batches: the failed one adds none. This has to be an ASSERT, because
      // the lines below index the list.
      ASSERT_EQ(form->GridList().size(), 2u);
      EXPECT_EQ(form->GridList()[0].Grid->Table()->Fields(0)->FieldName(), QStringLiteral("first_col"));
      EXPECT_EQ(form->GridList()[1].Grid->Table()->Fields(0)->AsString(), QStringLiteral("x"));
      EXPECT_TRUE(form->Pages->isTabVisible(1));
    } else {
      EXPECT_TRUE(text.contains(QStringLiteral("first_col"))) << text;
      // The dashes are as wide as the column: second_col has ten letters, its only value one, so
      // ten dashes stand above the x.
      EXPECT_TRUE(text.contains(QStringLiteral("second_col\n----------\nx"))) << text;
      // One count for each batch that succeeded; the failed batch adds no line of its own.
      EXPECT_EQ(text.count(QStringLiteral("(1 row(s) affected)")), 2) << text;
      EXPECT_FALSE(form->Pages->isTabVisible(1));
    }
  }
}

// Several statements without GO between them go to the server as one batch and can bring several
// results. The listing walks through them until a statement without rows or an error ends it.
TEST_F(SqlConsoleTest, SeveralResultsOfOneBatch) {
  Exec(QStringLiteral("CREATE TABLE multi_t(a INT)"));
  auto form = Console(false);
  form->RunScript(QStringLiteral("SELECT 1 AS one;\nSELECT 2 AS two"));
  QString text = form->eRes->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("one")) && text.contains(QStringLiteral("two"))) << text;
  form->RunScript(QStringLiteral("SELECT 1 AS one;\nUPDATE multi_t SET a = 1;\nSELECT 2 AS two"));
  text = form->eRes->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("one"))) << text;
  EXPECT_FALSE(text.contains(QStringLiteral("two"))) << "a statement without rows ends the listing: " << text;
  // With no result set at all the page shows a fixed text instead of staying empty.
  form->RunScript(QStringLiteral("UPDATE multi_t SET a = 2"));
  EXPECT_EQ(form->eRes->toPlainText(), TformSqlExec::NoDataText());
  // An error after a first result is shown after it.
  form->RunScript(QStringLiteral("SELECT 1 AS one;\nSELECT 1/0"));
  text = form->eRes->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("one")) && text.contains(QStringLiteral("division by zero"))) << text;
  // Hidden empty results leave the query page in front.
  form->ToggleResultOnlySucces();
  // Earlier runs have left another page in front. Without this line the check below could not tell
  // a console that stays on the query page from one that switches to it.
  form->Pages->setCurrentWidget(form->pgSql);
  form->RunScript(QStringLiteral("UPDATE multi_t SET a = 3"));
  EXPECT_EQ(form->Pages->currentWidget(), form->pgSql);
  // Undoes the toggle above, so the form closes with the option as the test found it.
  form->ToggleResultOnlySucces();
}

TEST_F(SqlConsoleTest, TextShowsAtMost256Columns) {
  QStringList columns;
  // Both %1 marks take the same number, so i = 7 gives "7 AS c7": every value tells its own
  // column.
  for (int i = 1; i <= 300; ++i) columns << QStringLiteral("%1 AS c%1").arg(i);
  auto form = Console(false);
  form->RunScript(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
  const QStringList lines = form->eRes->toPlainText().split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 3);
  // Neither the names nor the values contain blanks, so splitting at blanks and skipping empty
  // parts counts the columns. The 300 selected ones are cut to the first 256, in the header as
  // well as in the row.
  EXPECT_EQ(lines[0].split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 256);
  EXPECT_TRUE(lines[0].trimmed().endsWith(QStringLiteral("c256"))) << lines[0].right(20);
  EXPECT_EQ(lines[2].split(QLatin1Char(' '), Qt::SkipEmptyParts).last(), QStringLiteral("256"));
}

// Binary and long text columns never show their content: "(BLOB)" stands for a value and "(blob)"
// for NULL, so only the case of the letters differs. Other types show NULL as "(null)".
TEST_F(SqlConsoleTest, NullsBlobsAndUnnamedColumns) {
  Exec(QStringLiteral("CREATE TABLE blob_t(b BYTEA, t TEXT)"));
  Exec(QStringLiteral("INSERT INTO blob_t VALUES (NULL, 'long text'), ('\\x01'::bytea, NULL)"));
  TAmbQuery q;
  // "1 + 1" has no alias. PostgreSQL reports such a column as ?column?, which must not reach the
  // header.
  q.SQL().SetText(QStringLiteral("SELECT b, t, 1 + 1, CAST(NULL AS INT) AS n FROM blob_t"));
  q.Open();
  const QStringList text = TformSqlExec::ResultText(&q);
  // A column without a name has a blank header.
  EXPECT_EQ(text[0], QStringLiteral("b      t        n     "));
  // Widths follow the longest cell: six for "(blob)" and "(null)", one for the unnamed column with
  // its 2. That single blank header between two separators is why eight blanks follow the t above.
  EXPECT_EQ(text[1], QStringLiteral("------ ------ - ------"));
  EXPECT_EQ(text[2], QStringLiteral("(blob) (BLOB) 2 (null)"));
  EXPECT_EQ(text[3], QStringLiteral("(BLOB) (blob) 2 (null)"));
  EXPECT_EQ(text[5], QStringLiteral("(2 row(s) affected)"));
}

// Switching entries has to store the editor's text under the entry being left before it loads the
// chosen one. Here "SELECT 2" is typed, entry 0 is chosen, and dropping that entry brings "SELECT
// 2" back.
TEST_F(SqlConsoleTest, QueryListKeepsTextsAndDropLeavesAFreshOne) {
  auto form = Console(false);
  form->eSql->setPlainText(QStringLiteral("SELECT 1"));
  form->NewQuery(true);
  EXPECT_EQ(form->eQuerys->count(), 2);
  EXPECT_EQ(form->eQuerys->itemText(1), U("№ 2 Новый запрос"));
  form->eSql->setPlainText(QStringLiteral("SELECT 2"));
  form->ChooseQuery(0);
  EXPECT_EQ(form->eSql->toPlainText(), QStringLiteral("SELECT 1"));
  form->DropQuery();
  EXPECT_EQ(form->eQuerys->count(), 1);
  EXPECT_EQ(form->eSql->toPlainText(), QStringLiteral("SELECT 2"));
  // Drops the last entry. The list is never left empty while the console is open: a new one takes
  // its place, and numbering starts again from 1 although the dropped one was number 2.
  form->DropQuery();
  ASSERT_EQ(SqlExecData().Items.size(), 1u);
  EXPECT_EQ(SqlExecData().Items[0].Number, 1);
  EXPECT_EQ(form->eQuerys->itemText(0), U("№ 1 Новый запрос"));
}

// A table copied through its CREATE script and its fill script into an empty database has the
// same columns, identity, indexes and rows, and its identity goes on after the copied keys.
TEST_F(SqlConsoleTest, CreateAndFillScriptsCopyATable) {
  // One column for each kind of value the scripts must write, with an identity that neither starts
  // at 1 nor steps by 1, so that a copy with default sequence options would be noticed.
  Exec(QStringLiteral(
      "CREATE TABLE copy_src(id INT GENERATED BY DEFAULT AS IDENTITY (START WITH 10 INCREMENT BY 5), name VARCHAR(20) NOT NULL,"
      " amount NUMERIC(12,2), whole NUMERIC(7), note TEXT, made TIMESTAMP(3), flag SMALLINT, raw BYTEA)"));
  Exec(QStringLiteral("CREATE UNIQUE INDEX copy_src_name ON copy_src(name)"));
  Exec(QStringLiteral("CREATE INDEX copy_src_amount ON copy_src(amount, made)"));
  // Each value has a purpose: trailing blanks, a quote to double, an empty text beside a NULL one,
  // a fraction below zero, a zero byte, and the date that stands for "none". The keys 1, 2 and 5
  // are given by hand, so they do not come from the sequence.
  Exec(QStringLiteral("INSERT INTO copy_src OVERRIDING SYSTEM VALUE VALUES (1, 'Иванов  ', 12.5, 7, 'текст', '2024-03-05 10:11:12.5', 1, '\\x00ff'),"
                      " (2, 'O''Brien', NULL, NULL, NULL, '1900-01-01', NULL, NULL), (5, 'c', -0.01, 0, '', NULL, 0, NULL)"));

  TSqlTable table;
  table.ObjectName = QStringLiteral("copy_src");
  TAmbQuery q;
  // Reads columns and indexes by ObjectName, which therefore has to be set first; GetScript()
  // below works from what was read here.
  table.Load(&q);
  ASSERT_TRUE(table.HasIdentity());
  // Column names are looked up without regard to case: the column is called name.
  ASSERT_NE(table.FindColumn(QStringLiteral("NAME")), nullptr);
  EXPECT_EQ(table.FindColumn(QStringLiteral("whole"))->Precision, 7);
  EXPECT_EQ(table.Indexes.size(), 2u);
  QString create;
  table.GetScript(create);
  EXPECT_TRUE(create.contains(QStringLiteral("  whole NUMERIC(7) NULL"))) << create.toStdString();
  EXPECT_TRUE(create.contains(QStringLiteral("  name CHARACTER VARYING(20) NOT NULL"))) << create.toStdString();

  q.SQL().SetText(QStringLiteral("SELECT * FROM copy_src ORDER BY id"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("id"))->DataType(), ftAutoInc);
  QStringList fill;
  int dialogs = 0;
  // Stands in for the modal field dialog and accepts it as it comes up. It sees the form fully
  // filled, so its starting state is checked here: eight entries, one for each column of copy_src.
  // The counter proves that the dialog was asked for once.
  TScriptTable::RunDialog = [&dialogs](TFormFieldsTable* Form) {
    ++dialogs;
    EXPECT_EQ(Form->ListFields->count(), 8);
    EXPECT_EQ(Form->ListFields->item(0)->checkState(), Qt::Checked) << "the counter starts ticked";
    return int(mrOk);
  };
  ASSERT_TRUE(GenerateFillScript(fill, nullptr, &q, 4, 0, true, true, false, true, QStringLiteral("copy_src")));
  EXPECT_EQ(dialogs, 1);
  const QString fillText = fill.join(QLatin1Char('\n'));
  EXPECT_TRUE(fillText.contains(QStringLiteral("OVERRIDING SYSTEM VALUE"))) << fillText.toStdString();
  EXPECT_TRUE(fillText.contains(QStringLiteral("'Иванов',"))) << "trailing blanks go";
  // In the second row the NULL note is written as an empty text, while the NULL numbers and bytes
  // stay NULL. The date of 1 January 1900 turns into NULL as well, hence three of them at the end.
  EXPECT_TRUE(fillText.contains(QStringLiteral("'O''Brien',NULL,NULL,'',NULL,NULL,NULL"))) << fillText.toStdString();

  // Without its counter the script writes no identity values.
  TScriptTable::RunDialog = [](TFormFieldsTable*) { return int(mrOk); };
  QStringList plain;
  ASSERT_TRUE(GenerateFillScript(plain, nullptr, &q, 4, 0, true, false, false, false, QStringLiteral("copy_src")));
  EXPECT_FALSE(plain.join(QLatin1Char('\n')).contains(QStringLiteral("OVERRIDING"))) << plain.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(plain.join(QLatin1Char('\n')).contains(QStringLiteral("setval")));
  // The field list is the fifth line of the script. With id left out, seven of the eight names
  // remain, in the order of the query.
  EXPECT_EQ(plain[4], QStringLiteral("name,amount,whole,note,made,flag,raw"));

  // Into an empty database, batch by batch.
  const QString extra = amb::test::TestDatabase::CreateExtra();
  // The database name goes through ConnInfoValue(), as blanks or quotes in it would otherwise
  // break the connection string.
  auto conninfo = [](const QString& Name) {
    return amb::test::ClusterConnInfo() + QStringLiteral(" dbname=%1").arg(amb::pg::ConnInfoValue(Name));
  };
  amb::pg::PgConnection target(conninfo(extra));
  // GetScript() returns one text with CRLF line ends, the fill script is already a list of lines;
  // joined, they pass through the console's own splitter. The server does not know GO, so the
  // separators have to be gone before Exec().
  for (const QStringList& batch : TformSqlExec::SplitBatches(create.split(QStringLiteral("\r\n")) + fill))
    target.Exec(batch.join(QLatin1Char('\n')));
  amb::pg::PgConnection source(conninfo(amb::test::TestDatabase::Instance().Name()));
  // Read from the catalog to compare more than names: format_type with atttypmod includes lengths
  // and precisions, and attidentity tells what kind of identity a column is. System and dropped
  // columns are left out.
  const QString columns = QStringLiteral(
      "SELECT attname, format_type(atttypid, atttypmod), attnotnull, attidentity FROM pg_attribute "
      "WHERE attrelid = 'copy_src'::regclass AND attnum > 0 AND NOT attisdropped ORDER BY attnum");
  EXPECT_EQ(target.Rows(columns), source.Rows(columns));
  const QString indexes = QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE tablename = 'copy_src' ORDER BY 1");
  EXPECT_EQ(target.Rows(indexes), source.Rows(indexes));
  const QString rows = QStringLiteral(
      "SELECT id, name, amount, whole, note, made, flag, raw FROM copy_src ORDER BY id");
  // A copy to be adjusted: two values change on purpose on their way through the script, and are
  // put here as the target should hold them. Index 1 is name and index 5 is made.
  auto sourceRows = source.Rows(rows);
  sourceRows[0][1] = QStringLiteral("Иванов");  // written without its trailing blanks
  sourceRows[1][5] = QString();                  // 1 January 1900 is written as NULL
  // (A null text comes back empty, which the comparison of texts does not tell apart.)
  EXPECT_EQ(target.Rows(rows), sourceRows);
  // The sequence moved past the copied keys: 5 + the increment.
  EXPECT_EQ(target.Scalar(QStringLiteral("INSERT INTO copy_src(name) VALUES ('next') RETURNING id")), QStringLiteral("10"));
}

// GO lines are placed by size, not by number of rows. The rows come from a table in memory, so no
// query is involved.
TEST_F(SqlConsoleTest, FillScriptGoEvery35000CharactersAndNothingTicked) {
  TMTable t;
  t.CreateField(QStringLiteral("Code"), ftInteger);
  t.CreateField(QStringLiteral("Name"), ftString, 20);
  t.Open();
  for (int i = 0; i < 1000; ++i) t.AppendRecord({Variant(i), Variant(QStringLiteral("name %1").arg(i))});
  TScriptTable::RunDialog = [](TFormFieldsTable*) { return int(mrOk); };
  QStringList lines;
  ASSERT_TRUE(GenerateFillScript(lines, nullptr, &t, 3, 0, true, true, true, false, QStringLiteral("t")));
  // Here the eighth argument is true and the TRUNCATE stands as a live statement, at the very
  // start of the script.
  EXPECT_EQ(lines[0], QStringLiteral("  TRUNCATE TABLE t;"));
  int count = 0, gos = 0, longest = 0;
  for (const QString& l : lines) {
    if (l == QLatin1String("GO")) {
      ++gos;
      // Taken only at a GO, so text after the last one would not count towards the longest batch.
      longest = std::max(longest, count);
      count = 0;
    } else {
      // The 2 is for the line break that follows each line when the script is written out.
      count += int(l.size()) + 2;
    }
  }
  EXPECT_GE(gos, 2);
  // The limit is a mark to pass, not a maximum: a batch grows beyond 35000 characters, and its GO
  // comes only after the statement that did so. Cutting earlier would split a statement in two.
  // The 200 leaves room for that last short INSERT.
  EXPECT_GT(longest, 35000);
  EXPECT_LT(longest, 35000 + 200) << "a GO follows the statement that passed the mark";

  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // Accepts the dialog with every field unticked. That has to end in a message, false and an
  // untouched list instead of an INSERT without columns.
  TScriptTable::RunDialog = [](TFormFieldsTable* Form) {
    for (int i = 0; i < Form->ListFields->count(); ++i) Form->ListFields->item(i)->setCheckState(Qt::Unchecked);
    return int(mrOk);
  };
  QStringList none;
  EXPECT_FALSE(GenerateFillScript(none, nullptr, &t, 3, 0, true, true, false, false, QStringLiteral("t")));
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет отмеченных полей")});
  // Cancelling gives the same false, and no answer is queued for a second message.
  TScriptTable::RunDialog = [](TFormFieldsTable*) { return int(mrCancel); };
  EXPECT_FALSE(GenerateFillScript(none, nullptr, &t, 3, 0, true, true, false, false, QStringLiteral("t")));
}

// Mode 1 quotes every name, mode 0 only those that need it: "Code" would be folded to lower case
// by PostgreSQL, "user" is a reserved word, and a blank or a quote cannot stand in a bare name. A
// quote inside is doubled, so a"b becomes "a""b".
TEST(SqlScriptNames, QuotingModes) {
  struct Case {
    const char* Name;
    int Mode;
    const char* Quoted;
  } cases[] = {{"code", 0, "code"}, {"code", 1, "\"code\""}, {"Code", 0, "\"Code\""}, {"user", 0, "\"user\""},
               {"a\"b", 0, "\"a\"\"b\""}, {"my table", 0, "\"my table\""}};
  for (const Case& c : cases)
    EXPECT_EQ(QuoteScriptName(QString::fromUtf8(c.Name), c.Mode), QString::fromUtf8(c.Quoted)) << c.Name << " " << c.Mode;
}

TEST_F(SqlConsoleTest, MissingTableAndPictures) {
  TSqlTable table;
  table.ObjectName = QStringLiteral("no_table_here");
  TAmbQuery q;
  try {
    table.Load(&q);
    // Reached only if Load() returns normally; without it the test would pass when nothing is
    // raised.
    FAIL() << "a missing table raises";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("SQL-объект \"no_table_here\" не найден"));
  }

  Exec(QStringLiteral("CREATE TABLE pic_t(id INT, name VARCHAR(30), amount NUMERIC(12,2))"));
  Exec(QStringLiteral("INSERT INTO pic_t VALUES (1, 'Альфа', 10.5), (2, 'Бета', NULL), (3, NULL, 7)"));
  for (bool grid : {true, false}) {
    auto form = Console(grid);
    form->resize(900, 560);
    form->eSql->setPlainText(QStringLiteral("SELECT * FROM pic_t ORDER BY id\nGO\nSELECT count(*) AS total FROM pic_t"));
    // Takes its script from the editor, unlike the RunScript() calls elsewhere, so the picture
    // shows query and results belonging together.
    form->ExecClick();
    // Lets layout and painting of the new results finish before the window is grabbed.
    QApplication::processEvents();
    const QString name = grid ? QStringLiteral("sql_console_grids.png") : QStringLiteral("sql_console_text.png");
    EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QLatin1Char('/') + name));
  }
}


// Files in the OEM code page with "DOS"; failures named; settings of the window kept.
TEST_F(SqlConsoleTest, FilesAndSettings) {
  // The fixture opens no settings. The console reads its quoting mode from them when it is made,
  // so the store, the user's file and the stored 7 must all be in place before that.
  ASSERT_TRUE(OpenSettingsStore());
  OpenUserSettingsFile();
  UserSettingsFile()->WriteInteger(QStringLiteral("FormSqlExec"), QStringLiteral("ScriptQuoted"), 7);
  amb::test::ScriptedPrompter prompter;
  QTemporaryDir dir;
  const QString sqlFile = dir.filePath(QStringLiteral("q.SQL"));
  {
    // The inner block ends the console's life before the checks after it: the last file name, the
    // grid mode and the emptied query list are looked at once the window is gone.
    auto form = Console(false);
    EXPECT_EQ(form->QuoteMode(), 0) << "a stored 7 reads as 0";
    EXPECT_TRUE(form->nIdentNone->isChecked());
    form->nIdentQuoted->trigger();
    // Written at once by the menu item, while the window is still open.
    EXPECT_EQ(UserSettingsFile()->ReadInteger(QStringLiteral("FormSqlExec"), QStringLiteral("ScriptQuoted"), 0), 1);
    form->EDOS->setChecked(true);
    form->eSql->setPlainText(U("SELECT 'Привет'\nGO"));
    // The answer is queued before the click, because the save dialog asks for it during the call.
    prompter.AnswerFile(sqlFile);
    form->nSaveClick();
    QFile f(sqlFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte by byte: the editor's single line feed becomes CRLF, none is added after the
    // last line, and the letters are in code page 866 because EDOS is ticked.
    EXPECT_EQ(f.readAll(), TTextCodec::Ibm866().Encode(U("SELECT 'Привет'\r\nGO")));
    f.close();
    EXPECT_FALSE(form->eSql->document()->isModified());
    EXPECT_EQ(form->StatusFile->text(), sqlFile);
    // Replaced so that the load below has something to undo; EDOS is still ticked, so the file is
    // decoded as it was written.
    form->eSql->setPlainText(QStringLiteral("x"));
    prompter.AnswerFile(sqlFile);
    form->LoadClick();
    EXPECT_EQ(form->eSql->toPlainText(), U("SELECT 'Привет'\nGO"));
    // Two answers for one click: the file name, then the OK for the message that it could not be
    // read.
    prompter.AnswerFile(dir.filePath(QStringLiteral("missing.SQL")));
    prompter.Answer(IDOK);
    form->LoadClick();
    // The results page saves the results under their own name.
    form->RunScript(QStringLiteral("SELECT 1 AS a"));
    // Saving goes by the page in front, so this has to hold before the click: the same
    // nSaveClick() saved the query above.
    ASSERT_EQ(form->Pages->currentWidget(), form->pgText);
    // The folder does not exist, so the file cannot be created and the second message appears.
    prompter.AnswerFile(dir.filePath(QStringLiteral("no_folder/r.TXT")));
    prompter.Answer(IDOK);
    form->nSaveClick();
    // Leaves the console in grid mode for the check of the stored flag below.
    form->ToggleResultAsGrid();
  }
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Не могу считать с файла!"), U("Не могу сохранить в файл!")}));
  // The name chosen last is kept, also when the file could not be read.
  EXPECT_EQ(UserSettingsFile()->ReadString(QStringLiteral("formSqlExec"), QStringLiteral("SqlFileName"), QString()),
            dir.filePath(QStringLiteral("missing.SQL")));
  EXPECT_TRUE(UserSettingsFile()->ReadBool(QStringLiteral("formSqlExec"), QStringLiteral("SqlExecAsTabl"), false));
  EXPECT_TRUE(SqlExecData().Items.empty()) << "closing the console empties its query list";
  FreeSettingsStore();
}

// The grid's "Заполнение" opens a console with the fill script of the grid's rows.
TEST_F(SqlConsoleTest, FillButtonOfAResultGrid) {
  auto form = Console(true);
  form->RunScript(QStringLiteral("SELECT 1 AS code, 'a' AS name UNION ALL SELECT 2, 'b'"));
  ASSERT_EQ(form->GridList().size(), 1u);
  TGridQuery* grid = form->GridList()[0].Grid;
  EXPECT_EQ(grid->BtnAdd->text(), U("Заполнение"));
  EXPECT_EQ(grid->BtnAdd->toolTip(), U("Скрипт заполнения таблицы"));
  grid->Table()->First();
  // Marks the first of two rows. The script must then hold this row alone, which the missing 'b'
  // proves further down.
  grid->Grid->SelectedRows().SetCurrentRowSelected(true);
  QString script;
  // Plays the user in the field dialog: the result of a query has no table of its own, so the
  // target name is typed here and must turn up in the INSERT.
  TScriptTable::RunDialog = [](TFormFieldsTable* Dialog) {
    EXPECT_EQ(Dialog->windowTitle(), U("Копируемые поля"));
    Dialog->eTable->setText(QStringLiteral("dest"));
    EXPECT_TRUE(amb::test::grabPng(Dialog, amb::test::screensFolder() + QStringLiteral("/sql_fields_table.png")));
    return int(mrOk);
  };
  // Registered before the trigger, which does not return while the new console is open. The script
  // has to be copied out here, as the window is closed in the same step.
  amb::test::onModal([&script](QWidget* w) {
    auto* console = qobject_cast<TformSqlExec*>(w);
    ASSERT_NE(console, nullptr);
    script = console->eSql->toPlainText();
    console->close();
  });
  const size_t queries = SqlExecData().Items.size();
  grid->BtnAdd->trigger();
  EXPECT_GT(SqlExecData().Items.size(), queries) << "the console below keeps its queries";
  EXPECT_TRUE(script.startsWith(QStringLiteral("SET DateStyle"))) << script.toStdString();
  EXPECT_TRUE(script.contains(QStringLiteral("INSERT INTO dest(\ncode,name\n) VALUES (\n1,'a'\n);"))) << script.toStdString();
  EXPECT_FALSE(script.contains(QStringLiteral("'b'"))) << "only the marked row";
  // The statement that empties the target arrives commented out, so running the script as it is
  // only adds rows.
  EXPECT_TRUE(script.contains(QStringLiteral("/*\n  TRUNCATE TABLE dest;\n*/")));
}

// The console's own connection: the current database's login, no user check; closed after use.
TEST_F(SqlConsoleTest, OwnConnectionOnAnAlias) {
  TAmbDatabase* console = ConsoleDatabase();
  EXPECT_EQ(console->DatabaseName, QStringLiteral("SqlExecDatabase"));
  EXPECT_EQ(console->LoginName(), Db->LoginName());
  QString database;
  // Runs inside ShowSqlConsole() below, which returns once the form has been closed here. The name
  // of the database is carried out through the captured variable and compared afterwards.
  amb::test::onModal([&database](QWidget* w) {
    auto* form = qobject_cast<TformSqlExec*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->eAliases->isEnabled());
    EXPECT_EQ(form->eAliases->itemText(0), U("<Обновить>"));
    form->RunScript(QStringLiteral("SELECT current_database() AS db"));
    // An empty grid list gives an empty name, so a failed query shows up in the comparison instead
    // of as an index past the end.
    database = form->GridList().empty() ? QString() : form->GridList()[0].Grid->Table()->Fields(0)->AsString();
    form->close();
  });
  const QStringList lines{QStringLiteral("SELECT 1")};
  ShowSqlConsole(Db->AliasName(), QString(), true, &lines);
  EXPECT_EQ(database, amb::test::TestDatabase::Instance().Name());
  EXPECT_FALSE(console->Connected()) << "closed after the console";
}

TEST_F(SqlConsoleTest, TableScriptEdgeCases) {
  Exec(QStringLiteral("CREATE TABLE edge_t(\"Code\" INT NOT NULL, free VARCHAR, n NUMERIC(9,3))"));
  TSqlTable table;
  table.ObjectName = QStringLiteral("edge_t");
  table.QuoteMode = 1;
  // Without GO and line breaks the script is one line: each break turns into a blank and the two
  // blanks of indentation stay, which makes three before every column.
  table.WithGo = false;
  table.MultiLine = false;
  TAmbQuery q;
  table.Load(&q);
  EXPECT_TRUE(table.Indexes.empty());
  EXPECT_FALSE(table.HasIdentity());
  QString text;
  table.GetScript(text);
  EXPECT_EQ(text, QStringLiteral("CREATE TABLE \"edge_t\"(   \"Code\" INTEGER NOT NULL,   \"free\" CHARACTER VARYING NULL,"
                                 "   \"n\" NUMERIC(9,3) NULL );"));
  table.QuoteMode = 0;
  table.OrderByName = true;
  // Order and columns are settled while loading, so a changed OrderByName needs a new Load();
  // QuoteMode matters when the script is written.
  table.Load(&q);
  EXPECT_EQ(table.Columns[0].Name, QStringLiteral("Code"));
  EXPECT_EQ(table.Columns[1].Name, QStringLiteral("free"));
  table.GetScript(text);
  EXPECT_TRUE(text.startsWith(QStringLiteral("CREATE TABLE edge_t(   \"Code\" INTEGER"))) << text.toStdString();

  // A CREATE script of a query's fields: names in the chosen quoting, types never quoted.
  q.SQL().SetText(QStringLiteral("SELECT * FROM edge_t WHERE 1=0"));
  q.Open();
  TScriptTable::RunDialog = [](TFormFieldsTable*) { return int(mrOk); };
  QStringList lines;
  ASSERT_TRUE(GenerateCreateTableScript(lines, &q, QString(), 1, QStringLiteral("edge_copy")));
  // Names are padded to 14 characters and types to 16: "Code" with its quotes takes 6 and gets 8
  // blanks, INT gets 13. The script knows only the query's fields, so Code comes out as NULL
  // although edge_t declares it NOT NULL.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("CREATE TABLE \"edge_copy\"("),
                                QStringLiteral("  \"Code\"        INT             NULL,"),
                                QStringLiteral("  \"free\"        VARCHAR         NULL,"),
                                QStringLiteral("  \"n\"           NUMERIC(9,3)    NULL"), QStringLiteral(");")}));
}


// "Просмотр таблицы ..." and "Скрипт создания таблицы..." offer the database's tables.
TEST_F(SqlConsoleTest, ViewingATableAndCreateScriptsOfMarkedTables) {
  Exec(QStringLiteral("CREATE TABLE gen_a(id INT, name VARCHAR(10)); INSERT INTO gen_a VALUES (1, 'x'), (2, 'y')"));
  Exec(QStringLiteral("CREATE TABLE gen_b(d TIMESTAMP(3))"));
  auto form = Console(true);
  // Arms the answer for the next table list and returns at once. The handler runs later, when the
  // dialog opens, so it has to hold the names by value.
  auto choose = [](std::initializer_list<const char*> Names) {
    QStringList names;
    for (const char* n : Names) names << QString::fromLatin1(n);
    amb::test::onModal([names](QWidget* window) {
      auto* w = qobject_cast<TgridStrings*>(window);
      ASSERT_TRUE(w);
      EXPECT_EQ(w->windowTitle(), U("Выберите таблицу"));
      for (const QString& n : names) {
        ASSERT_TRUE(w->MTable->Locate(QStringLiteral("Alias"), Variant(n), TLocateOptions(0))) << n.toStdString();
        // A single table is taken from the current row; only a choice of several needs each row
        // marked before Return accepts it.
        if (names.size() > 1) w->Grid->SelectedRows().SetCurrentRowSelected(true);
      }
      QTest::keyClick(w->Grid, Qt::Key_Return);
    });
  };
  choose({"gen_a"});
  form->ViewTable();
  ASSERT_EQ(form->GridList().size(), 1u);
  EXPECT_EQ(form->GridList()[0].Grid->Table()->RecordCount(), 2);
  EXPECT_EQ(form->Pages->currentWidget(), form->pgGrid);

  // The name of the chosen table is already filled in, so accepting the dialog untouched is
  // enough.
  TScriptTable::RunDialog = [](TFormFieldsTable* Dialog) {
    EXPECT_TRUE(Dialog->eTable->text().startsWith(QStringLiteral("gen_")));
    return int(mrOk);
  };
  // Emptied because the whole text is compared below, down to the last line.
  form->eSql->clear();
  choose({"gen_a", "gen_b"});
  form->GenSqlClick();
  EXPECT_EQ(form->eSql->toPlainText(), QStringLiteral("CREATE TABLE gen_a(\n"
                                                      "  id            INT             NULL,\n"
                                                      "  name          VARCHAR(10)     NULL\n"
                                                      ");\n"
                                                      "CREATE TABLE gen_b(\n"
                                                      "  d             TIMESTAMP(3)    NULL\n"
                                                      ");"));
  EXPECT_EQ(form->Pages->currentWidget(), form->pgSql);
}


// Outside developer mode the query runs with the lines.
TEST_F(SqlConsoleTest, RunOrShowInConsoleRunsTheQuery) {
  // In developer mode the call would take the other path, so the test makes sure of its ground
  // first.
  ASSERT_FALSE(DeveloperMode());
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("SELECT 0"));
  // The lines replace the query's own text, which is why the result is 5 and not the 0 of the text
  // set above.
  RunOrShowInConsole(&q, true, true, {QStringLiteral("SELECT 5 AS v"), QStringLiteral("WHERE 1=1")});
  EXPECT_EQ(q.SQL().Lines(), (QStringList{QStringLiteral("SELECT 5 AS v"), QStringLiteral("WHERE 1=1")}));
  ASSERT_TRUE(q.Active());
  EXPECT_EQ(q.Fields(0)->AsInteger(), 5);
}

}  // namespace
