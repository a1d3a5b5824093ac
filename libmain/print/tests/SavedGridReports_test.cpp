/*
 * Drives the saved-report code end to end: rows from a live query are written to a folder, read
 * back into a TMTable and compared as text and by field definition. A report is a pair of files
 * sharing one number, a label file with the name and a data file with the rows, and several tests
 * write only the halves they need. The tests share two globals, the folder ReportsDir and the
 * format switch SavedReportsXml, which the fixtures set before a test starts. Dialogs and message
 * boxes are answered by a ScriptedPrompter or an onModal handler, which has to be in place before
 * the call that opens them.
 */
#include "SavedGridReports.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "GuiTest.h"
#include "MTable.h"
#include "ReportsListForm.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

namespace {

// Cyrillic literals go through fromUtf8 explicitly, so the expected texts do not depend on a
// default codec.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Every row of a data set as text, the fields in the given order.
QStringList Rows(TDataSet* ds, const QStringList& fields) {
  // The walk restarts at the first row and leaves the data set at its end, so a test that cares
  // about the current position has to check it before calling this.
  QStringList out;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList cells;
    for (const QString& f : fields) {
      TField* fld = ds->FieldByName(f);
      // A null is spelled out, which keeps it apart from an empty string: a row of 4 and a null
      // gives "4|<null>", while 4 and an empty text give "4|".
      cells << (fld->IsNull() ? QStringLiteral("<null>") : fld->AsString());
    }
    out << cells.join(QChar('|'));
  }
  return out;
}

// Gives each test an empty temporary folder as ReportsDir. It needs no database, so tests on label
// files, the list form and the settings use it directly.
class SavedGridReportsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    ReportsDir = Dir.path();
    // Some tests leave the switch on XML after their last pass, so it is put back to the binary
    // form before each test.
    SavedReportsXml = false;
  }
  // The folder goes away with Dir, and the global must not keep pointing at it afterwards.
  void TearDown() override { ReportsDir.clear(); }

  // Creates just the label half of a report, an ini file with the name under Caption/Caption.
  // There is no data file beside it, which is enough for listing but not for reading the report.
  void WriteLabel(const QString& file, const QString& name) {
    TAmbIniFile ini(QDir(Dir.path()).filePath(file));
    ini.WriteString(QStringLiteral("Caption"), QStringLiteral("Caption"), name);
  }

  // Owns the folder on disk and removes it when the fixture is destroyed.
  QTemporaryDir Dir;
};

// Adds an open three-row query shown in a grid, with column settings that differ from the query's
// own field order so that the two orders cannot be confused.
class SavedGridReportsDbTest : public SavedGridReportsTest {
protected:
  void SetUp() override {
    SavedGridReportsTest::SetUp();
    Q.SetDatabaseName(amb::test::OpenCurrentOnTest()->DatabaseName);
    // The rows carry the awkward cases: a comma and quotes inside a name, a negative and a zero
    // amount, and nulls in the name, date, flag and note. ORDER BY fixes the order, since the
    // results are compared row by row.
    Q.SQL().Assign({S("SELECT * FROM (VALUES (1, 'Альфа', 12.3456::numeric(19,4), "
                      "TIMESTAMP '2026-01-02 10:30:00', true, NULL::text), "
                      "(2, 'Бета, \"кавычки\"', -0.5::numeric(19,4), NULL::timestamp, false, 'x'), "
                      "(3, NULL, 0::numeric(19,4), TIMESTAMP '1999-12-31 00:00:00', NULL::boolean, 'y')) "
                      "v(id, name, amt, dt, flag, note) ORDER BY id")});
    Q.Open();
    // The chain is query, data source, grid, interface; the columns below are added through the
    // interface once the grid already has its data.
    Src.SetDataSet(&Q);
    Grid.SetDataSource(&Src);
    Intf = std::make_unique<TAmbDBGridInterface>(&Grid);
    // The grid shows name (captioned), amt, a hidden id; dt, flag and note have no column.
    Intf->ClearColumns();
    // Added columns go to the end, so the last index is the one just created: name becomes column
    // 0, amt 1 and id 2. The caption and visibility calls below rely on these numbers.
    for (const char* f : {"name", "amt", "id"}) {
      Intf->AddColumn();
      Intf->SetColumnFieldName(Intf->GetColumnCount() - 1, QString::fromUtf8(f));
    }
    Intf->SetColumnCaption(0, S("Наименование"));
    Intf->SetColumnVisible(2, false);
  }
  // Takes the chain apart from the grid's end: the interface goes first, then the grid lets go of
  // the source, and the query is closed while its database still exists.
  void TearDown() override {
    Intf.reset();
    Grid.SetDataSource(nullptr);
    Q.Close();
    FreeCurrentDatabase();
    SavedGridReportsTest::TearDown();
  }

  TAmbQuery Q;
  TDataSource Src;
  TAmbDBGrid Grid;
  // Held by pointer because it is built in SetUp, after the grid has its source, and has to go
  // before the grid is detached.
  std::unique_ptr<TAmbDBGridInterface> Intf;
};

TEST_F(SavedGridReportsDbTest, SavedReportIsListedAndReopensWithTheSameRows) {
  Q.Next();  // the position survives the save
  WriteGridReport(ReportsDir, 0, S("Отчет 1"), {S("Строка один"), S("вторая, с запятой")}, &Q, Intf.get());
  // Checked before Rows runs over Q below, since that moves the cursor. One Next from the first
  // row gives record 2.
  EXPECT_EQ(Q.RecNo(), 2);

  const auto items = ListSavedReports(ReportsDir);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Name, S("Отчет 1"));
  EXPECT_EQ(items[0].No, 0);
  // The number in the file name is the one passed to WriteGridReport, here 0.
  EXPECT_TRUE(QFile::exists(QDir(ReportsDir).filePath(QStringLiteral("Rpt0.adtg"))));

  TMTable t;
  TLoadedReport r;
  ASSERT_TRUE(ReadGridReport(ReportsDir, 0, &t, r));
  EXPECT_EQ(r.Name, S("Отчет 1"));
  EXPECT_EQ(r.PrintHeader, QStringList({S("Строка один"), S("вторая, с запятой")}));
  // Grid columns first, then the other fields, hidden.
  const QStringList caps = {S("Наименование"), "amt", "id", "dt", "flag", "note"};
  // The id is hidden because its column was made invisible; the last three are hidden because the
  // grid has no column for them.
  const std::vector<bool> vis = {true, true, false, false, false, false};
  ASSERT_EQ(r.Columns.size(), 6u);
  ASSERT_EQ(t.FieldCount(), 6);
  // Fields in the saved table are named by position, not by source name: f0 is name, f1 is amt, f2
  // is id. The type is therefore looked up in Q through the source name at the same index.
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(r.Columns[size_t(k)].Caption, caps[k]);
    EXPECT_EQ(t.Fields(k)->DisplayLabel(), caps[k]);
    EXPECT_EQ(t.Fields(k)->Visible(), vis[size_t(k)]);
    EXPECT_EQ(t.Fields(k)->FieldName(), QStringLiteral("f%1").arg(k));
    EXPECT_EQ(t.Fields(k)->DataType(), Q.FieldByName(QStringList({"name", "amt", "id", "dt", "flag", "note"})[k])->DataType());
  }
  EXPECT_EQ(r.Columns[1].Alignment, 1);  // numbers stand right
  // The same rows are read under two sets of names, so a swapped pair of columns or a lost null
  // would show as a difference in the text.
  EXPECT_EQ(Rows(&t, {"f0", "f1", "f2", "f3", "f4", "f5"}),
            Rows(&Q, {"name", "amt", "id", "dt", "flag", "note"}));
}

// Walks the save dialog for a name already taken: the question is asked once, the answer is yes,
// and the report keeps its number instead of getting a new one.
TEST_F(SavedGridReportsDbTest, SaveThroughTheDialogReplacesAnExistingReportUnderItsNumber) {
  WriteGridReport(ReportsDir, 0, S("Первый"), {}, &Q, Intf.get());
  // Number 3 rather than 1 makes the list position differ from the report number, so a mix-up of
  // the two would fail the test.
  WriteGridReport(ReportsDir, 3, S("Второй"), {}, &Q, Intf.get());
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  // The first save stored id as hidden. Showing it now gives the second save a visible difference
  // to look for in the file.
  Intf->SetColumnVisible(2, true);
  // The handler is registered ahead of SaveGridReport, which does not return until the modal form
  // is closed.
  amb::test::onModal([](QWidget* w) {
    auto* f = qobject_cast<TReportsListForm*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), S("Сохранение отчета"));
    EXPECT_EQ(f->ReportsList->count(), 2);
    // The trailing space is deliberate: the typed name still has to match the existing one.
    f->eDescr->setText(S("Второй "));
    f->BtnOk->click();
  });
  ASSERT_TRUE(SaveGridReport(Intf.get(), S("Заголовок"), {S("Шапка")}));
  EXPECT_EQ(prompter.Texts(), QStringList({S("Отчет с таким названием существует. Заменить его?")}));
  const auto items = ListSavedReports(ReportsDir);
  // Still two reports: the old one was replaced, not joined by a third.
  ASSERT_EQ(items.size(), 2u);
  TMTable t;
  TLoadedReport r;
  ASSERT_TRUE(ReadGridReport(ReportsDir, 3, &t, r));
  EXPECT_EQ(r.PrintHeader, QStringList({S("Шапка")}));
  // Proves that the column settings of number 3 were rewritten along with its header.
  EXPECT_TRUE(r.Columns[2].Visible);
}

// Both ways of saving return false on a query without rows, and neither leaves a file in the
// folder.
TEST_F(SavedGridReportsDbTest, EmptyDataSetIsNeverSaved) {
  TAmbQuery e;
  e.SQL().Assign({QStringLiteral("SELECT 1 AS id WHERE false")});
  e.Open();
  EXPECT_FALSE(SaveDataSetToFile(&e, QStringLiteral("empty"), ReportsDir));
  EXPECT_TRUE(QDir(ReportsDir).entryList(QDir::Files).isEmpty());
  TDataSource src(&e);
  TAmbDBGrid grid;
  grid.SetDataSource(&src);
  TAmbDBGridInterface intf(&grid);
  EXPECT_FALSE(SaveGridReport(&intf, S("Пусто"), {}));  // no dialog either
  grid.SetDataSource(nullptr);
}

// Covers the plain data-set file, which has no label and no number. Its fields keep their own
// names and order, unlike the f0, f1 names in a saved report.
TEST_F(SavedGridReportsDbTest, DataSetFileKeepsFieldsAndRowsAndStaysInItsFolder) {
  ASSERT_TRUE(SaveDataSetToFile(&Q, QStringLiteral("XLReportHdr"), ReportsDir));
  // The name was given without an extension; with the XML switch off the file ends in adtg.
  const QString file = QDir(ReportsDir).filePath(QStringLiteral("XLReportHdr.adtg"));
  TMTable t;
  LoadDataSetFromFile(&t, file);
  const QStringList all = {"id", "name", "amt", "dt", "flag", "note"};
  EXPECT_EQ(Rows(&t, all), Rows(&Q, all));

  // Names that step up, go into a subfolder, consist of the parent entry or contain a backslash
  // all have to throw, so a caller's name cannot choose another folder.
  for (const char* bad : {"../evil", "sub/evil.adtg", "..", "a\\b"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(SaveDataSetToFile(&Q, QString::fromUtf8(bad), ReportsDir), ESavedReportError);
  }
  // A file with the right extension but foreign content has to raise the error type of this
  // module, not load as an empty set.
  QFile garbage(QDir(ReportsDir).filePath(QStringLiteral("junk.adtg")));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("not a record set");
  garbage.close();
  EXPECT_THROW(LoadDataSetFromFile(&t, garbage.fileName()), ESavedReportError);
}

// Decimal columns keep their type, decimals and precision, and every digit of every value, in
// a data-set file and in a saved report alike; amounts and floats stay what they were.
TEST_F(SavedGridReportsDbTest, DecimalsKeepTheirDefinitionsAndEveryDigit) {
  TAmbQuery d;
  // The big column holds 21 digits before the point and 9 after, far more than a double can carry,
  // so a detour through floating point would change the text. The other rows add values at the
  // last decimal, a NaN, a tiny float and a row of nulls.
  d.SQL().Assign({S("SELECT id, frac::numeric(12,6) AS frac, amt::numeric(19,4) AS amt, big, flt::float8 AS flt "
                    "FROM (VALUES (1, 0.123456, 12.3456, 123456789012345678901.123456789, 0.1), "
                    "(2, 1.000001, -0.0001, -0.000000001, 1e-300), "
                    "(3, -0.000001, 0, 'NaN', -2.5), "
                    "(4, NULL, NULL, NULL, NULL)) v(id, frac, amt, big, flt) ORDER BY id")});
  d.Open();
  const QStringList names = {"id", "frac", "amt", "big", "flt"};
  // Values are expected with a decimal comma, as AsString gives them here: 0.123456 reads
  // "0,123456" and a zero amount reads "0".
  const QStringList expected = {
      S("1|0,123456|12,3456|123456789012345678901,123456789|0,1"),
      S("2|1,000001|-0,0001|-0,000000001|1E-300"),
      S("3|-0,000001|0|NaN|-2,5"),
      S("4|<null>|<null>|<null>|<null>"),
  };
  // The source is checked first and stops the test if it differs, so a later mismatch can be
  // blamed on the files.
  ASSERT_EQ(Rows(&d, names), expected);
  ASSERT_TRUE(SaveDataSetToFile(&d, QStringLiteral("dec"), ReportsDir));
  // Without a grid interface the fields are taken in data-set order, so f0 to f4 stand for id,
  // frac, amt, big and flt.
  WriteGridReport(ReportsDir, 5, S("Дроби"), {}, &d, nullptr);

  TMTable file, report;
  LoadDataSetFromFile(&file, QDir(ReportsDir).filePath(QStringLiteral("dec.adtg")));
  TLoadedReport r;
  ASSERT_TRUE(ReadGridReport(ReportsDir, 5, &report, r));
  // Pairs a reloaded table with the names its fields go by, so that one loop can check the
  // data-set file and the report alike.
  struct Case {
    const char* Name;
    TMTable* Table;
    QStringList Fields;
  };
  const Case cases[] = {{"data-set file", &file, names}, {"saved report", &report, {"f0", "f1", "f2", "f3", "f4"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Rows(c.Table, c.Fields), expected);
    for (int k = 0; k < names.size(); ++k) {
      SCOPED_TRACE(names[k].toStdString());
      // Fields are matched by index across the two name lists; type, size and precision are
      // compared with the live query, not with constants.
      const TField* src = d.FieldByName(names[k]);
      const TField* got = c.Table->FieldByName(c.Fields[k]);
      EXPECT_EQ(got->DataType(), src->DataType());
      EXPECT_EQ(got->Size(), src->Size());
      EXPECT_EQ(got->Precision(), src->Precision());
    }
  }
  // The loop above only shows that copy and source agree. These lines pin the actual values for
  // numeric(12,6): six decimals and a precision of 12.
  EXPECT_EQ(file.FieldByName(QStringLiteral("frac"))->DataType(), ftFMTBcd);
  EXPECT_EQ(file.FieldByName(QStringLiteral("frac"))->Size(), 6);
  EXPECT_EQ(file.FieldByName(QStringLiteral("frac"))->Precision(), 12);
}

// Five labels are written and two are listed: the part between Rpt and the extension has to be a
// whole number, so X, an empty part and 1a are passed over. No data files exist, so the listing
// does not ask for them.
TEST_F(SavedGridReportsTest, ListSkipsLabelFilesWithoutANumber) {
  WriteLabel(QStringLiteral("Rpt0.Lbl"), S("Ноль"));
  WriteLabel(QStringLiteral("Rpt12.Lbl"), S("Двенадцать"));
  WriteLabel(QStringLiteral("RptX.Lbl"), S("Икс"));
  WriteLabel(QStringLiteral("Rpt.Lbl"), S("Пусто"));
  WriteLabel(QStringLiteral("Rpt1a.Lbl"), S("Смесь"));
  const auto items = ListSavedReports(ReportsDir);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Name, S("Ноль"));
  EXPECT_EQ(items[1].No, 12);
}

// Runs the choice of a number without a form or files. The callback stands in for the replace
// question and simply returns the row's answer.
TEST(SavedGridReportsResolve, NumberChosenOnOk) {
  // The gap between 0 and 3 matters: a new report gets 4, one past the highest number, and does
  // not fill 1 or 2.
  const std::vector<TSavedReportItem> two = {{QStringLiteral("A"), 0}, {QStringLiteral("B"), 3}};
  struct Row {
    const char* Name;
    std::vector<TSavedReportItem> Items;
    QString Typed;
    bool OpenMode;
    bool Replace;
    bool Ok;
    int No;
    bool IsNew;
  } rows[] = {
      {"first in empty folder", {}, "New", false, false, true, 0, true},
      {"after 0 and 3", two, "C", false, false, true, 4, true},
      {"replace answered yes", two, "A ", false, true, true, 0, false},
      {"replace answered no", two, "A", false, false, false, 0, true},
      {"open existing", two, " B", true, false, true, 3, false},
      {"open unknown", two, "Z", true, false, false, 0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // Starts at a value no row expects, so a call that returns true without setting the number is
    // noticed.
    int no = -1;
    bool isNew = false;
    EXPECT_EQ(ResolveReportNo(r.Items, r.Typed, r.OpenMode, [&] { return r.Replace; }, no, isNew), r.Ok);
    // After a refusal the two outputs have no agreed meaning, so they are compared only when the
    // call succeeds.
    if (r.Ok) {
      EXPECT_EQ(no, r.No);
      EXPECT_EQ(isNew, r.IsNew);
    }
  }
}

// A label whose data file is gone gives one message and a false result, and the orphan label is
// deleted so that it is not listed again.
TEST_F(SavedGridReportsTest, MissingDataFileDropsTheLabelFile) {
  WriteLabel(QStringLiteral("Rpt5.Lbl"), S("Потерянный"));
  amb::test::ScriptedPrompter prompter;
  // The answer is queued before the read because the message box appears inside ReadGridReport.
  prompter.Answer(IDOK);
  TMTable t;
  TLoadedReport r;
  EXPECT_FALSE(ReadGridReport(ReportsDir, 5, &t, r));
  EXPECT_EQ(prompter.Texts(), QStringList({S("Отсутствует файл отчета.")}));
  EXPECT_FALSE(QFile::exists(QDir(ReportsDir).filePath(QStringLiteral("Rpt5.Lbl"))));
}

TEST_F(SavedGridReportsTest, DeleteButtonRemovesBothFilesAndSelectsTheNextItem) {
  // The data files are created empty, since this test lists and deletes reports but does not load
  // their rows.
  for (int n : {0, 1, 2}) {
    WriteLabel(QStringLiteral("Rpt%1.Lbl").arg(n), QStringLiteral("R%1").arg(n));
    QFile f(QDir(ReportsDir).filePath(QStringLiteral("Rpt%1.adtg").arg(n)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  // True puts the form in open mode, which the window title confirms. The list is filled from
  // ReportsDir, so the files had to be written first.
  TReportsListForm form(true);
  EXPECT_EQ(form.windowTitle(), S("Открытие отчета"));
  EXPECT_FALSE(form.BtnDel->isEnabled());
  // The delete button follows the selection: disabled with nothing selected, enabled once a row is
  // current.
  form.ReportsList->setCurrentRow(1);
  EXPECT_TRUE(form.BtnDel->isEnabled());
  form.BtnDel->click();
  ASSERT_EQ(prompter.Asked().size(), 1);
  EXPECT_EQ(prompter.Asked()[0].Text, S("Удалить отчет \"R1\"?"));
  EXPECT_EQ(prompter.Asked()[0].Caption, S("Удаление отчета"));
  EXPECT_FALSE(QFile::exists(QDir(ReportsDir).filePath(QStringLiteral("Rpt1.Lbl"))));
  EXPECT_FALSE(QFile::exists(QDir(ReportsDir).filePath(QStringLiteral("Rpt1.adtg"))));
  EXPECT_EQ(form.ReportsList->count(), 2);
  // Row 1 held R1; after its removal the selection lands on the report that followed it.
  EXPECT_EQ(form.ReportsList->currentItem()->text(), QStringLiteral("R2"));

  // An empty name is refused and a name from the list opens its number.
  prompter.Answer(IDOK);
  form.eDescr->setText(QStringLiteral("  "));
  form.BtnOk->click();
  EXPECT_EQ(prompter.Texts().last(), S("Введите название отчета!"));
  form.eDescr->setText(QStringLiteral("R2"));
  form.BtnOk->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // R2 now stands at row 1 of the list, but its number is still 2: the form returns the number in
  // the file name, not the position.
  EXPECT_EQ(form.ReportNo, 2);
}

// Going down into a subfolder and back up changes the global ReportsDir and refills the list from
// the new place each time.
TEST_F(SavedGridReportsTest, FolderListMovesTheReportsFolder) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("sub")));
  const QString sub = QDir(Dir.path()).filePath(QStringLiteral("sub"));
  // Written without WriteLabel, which puts its files in the top folder.
  TAmbIniFile(QDir(sub).filePath(QStringLiteral("Rpt2.Lbl")))
      .WriteString(QStringLiteral("Caption"), QStringLiteral("Caption"), S("Вложенный"));
  WriteLabel(QStringLiteral("Rpt0.Lbl"), S("Верхний"));
  TReportsListForm form(false);
  ASSERT_EQ(form.ReportsList->count(), 1);
  const auto items = form.DirectoryListBox1->findItems(QStringLiteral("sub"), Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1);
  // The signal is emitted by hand, as a double click or Enter on the item would do it.
  emit form.DirectoryListBox1->itemActivated(items[0]);
  // Both sides are compared in normalised form, because the spelling of a path may differ while
  // the folder is the same.
  EXPECT_EQ(ReportsDir, NormalizeReportsDir(sub));
  ASSERT_EQ(form.ReportsList->count(), 1);
  EXPECT_EQ(form.ReportsList->item(0)->text(), S("Вложенный"));
  const auto up = form.DirectoryListBox1->findItems(QStringLiteral(".."), Qt::MatchExactly);
  ASSERT_EQ(up.size(), 1);
  emit form.DirectoryListBox1->itemActivated(up[0]);
  EXPECT_EQ(ReportsDir, NormalizeReportsDir(Dir.path()));
  EXPECT_EQ(form.ReportsList->item(0)->text(), S("Верхний"));
}

// Without a settings store the read reports false; with one it takes Boot/ReportsDir and tidies
// the path.
TEST_F(SavedGridReportsTest, ReportsFolderComesFromTheSettingsStore) {
  FreeSettingsStore();
  EXPECT_FALSE(ReadReportsDir());
  ASSERT_TRUE(OpenSettingsStore(Dir.path()));
  // The stored path has a step up and a trailing slash on purpose: a/../rep/ has to come out as
  // rep.
  SettingsStore()->WriteString(QStringLiteral("Boot"), QStringLiteral("ReportsDir"), Dir.path() + QStringLiteral("/a/../rep/"));
  // Emptied so that the value checked below can only come from the read.
  ReportsDir.clear();
  EXPECT_TRUE(ReadReportsDir());
  EXPECT_EQ(ReportsDir, QDir::cleanPath(Dir.path() + QStringLiteral("/rep")));
  FreeSettingsStore();
  // Dropping trailing slashes must stop at the root, which would otherwise become an empty path.
  EXPECT_EQ(NormalizeReportsDir(QStringLiteral("/")), QStringLiteral("/"));
}

}  // namespace

// A saved report and a data-set file read back with the same fields and rows in either form;
// the XML form is text with one element per row and binary values in hex.
TEST_F(SavedGridReportsDbTest, BothFileFormsReloadTheSameFieldsAndRows) {
  TAmbQuery d;
  // The text has markup characters, quotes and a line break, and row 3 has spaces at both ends;
  // these are easily lost in XML. Row 2 sets an empty string beside nulls, and row 3 an empty
  // binary value, a negative fraction and a time on 1899-12-30.
  d.SQL().Assign({S("SELECT * FROM (VALUES (1, 'Строка <&> \"к\"\r\nвторая', '\\x00ff10'::bytea, 12.3456::numeric(19,4), "
                    "TIMESTAMP '2026-01-02 10:30:00.123', 0.25::float8, true, 1234567890123::bigint, 1.5::numeric(12,6)), "
                    "(2, '', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                    "(3, '  пробелы  ', ''::bytea, -0.0001::numeric(19,4), TIMESTAMP '1899-12-30 12:00:00', -1e-300::float8, "
                    "false, -1::bigint, -0.000001::numeric(12,6))) "
                    "v(id, txt, bin, amt, dt, flt, flag, big, frac) ORDER BY id")});
  d.Open();
  const QStringList names = {"id", "txt", "bin", "amt", "dt", "flt", "flag", "big", "frac"};
  const QStringList expected = Rows(&d, names);
  QStringList reportFields;
  for (int k = 0; k < names.size(); ++k) reportFields << QStringLiteral("f%1").arg(k);

  for (const bool xml : {false, true}) {
    SCOPED_TRACE(xml ? "xml" : "adtg");
    SavedReportsXml = xml;
    const QString ext = ReportFileExt(xml);
    ASSERT_TRUE(SaveDataSetToFile(&d, QStringLiteral("set.") + ext, ReportsDir));
    // Numbers 0 and 1 keep the two reports apart, so the pass in XML does not replace the one
    // before it.
    WriteGridReport(ReportsDir, xml ? 1 : 0, S("Отчет"), {S("Шапка")}, &d, nullptr);
    const QString dataFile = QDir(ReportsDir).filePath(QStringLiteral("Rpt%1.%2").arg(xml ? 1 : 0).arg(ext));
    QFile raw(dataFile);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // One check for both passes: the XML declaration has to be there in XML form and absent in the
    // other.
    EXPECT_EQ(bytes.startsWith("<?xml"), xml);
    if (xml) {
      EXPECT_TRUE(bytes.contains("<column name=\"f2\" type=\"VarBytes\"") || bytes.contains("<column name=\"f2\" type=\"Blob\""))
          << bytes.toStdString();
      // The three bytes 00, FF and 10 become six hex digits, and a leading zero byte is not
      // dropped.
      EXPECT_TRUE(bytes.contains("<v>00ff10</v>"));
      EXPECT_EQ(bytes.count("<row>"), 3);
    }

    TMTable set, report;
    LoadDataSetFromFile(&set, QDir(ReportsDir).filePath(QStringLiteral("set.") + ext));
    TLoadedReport r;
    ASSERT_TRUE(ReadGridReport(ReportsDir, xml ? 1 : 0, &report, r));
    EXPECT_EQ(Rows(&set, names), expected);
    EXPECT_EQ(Rows(&report, reportFields), expected);
    for (int k = 0; k < names.size(); ++k) {
      SCOPED_TRACE(names[k].toStdString());
      const TField* src = d.FieldByName(names[k]);
      for (const TField* got : {set.FieldByName(names[k]), report.FieldByName(reportFields[k])}) {
        EXPECT_EQ(got->DataType(), src->DataType());
        EXPECT_EQ(got->Size(), src->Size());
        EXPECT_EQ(got->Precision(), src->Precision());
      }
    }
    set.First();
    // The length is given because the value begins with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(set.FieldByName(QStringLiteral("bin"))->AsBytes(), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(set.FieldByName(QStringLiteral("txt"))->AsString(), S("Строка <&> \"к\"\r\nвторая"));
  }

  // A broken XML file is refused, never half read.
  QFile bad(QDir(ReportsDir).filePath(QStringLiteral("bad.xml")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Well-formed XML with a wrong value: 12x sits in an Integer column, so the load has to fail on
  // the content rather than on the syntax.
  bad.write("<?xml version=\"1.0\"?><rowset><columns><column name=\"a\" type=\"Integer\" size=\"0\" precision=\"0\" "
            "required=\"0\"/></columns><rows><row><v>12x</v></row></rows></rowset>");
  bad.close();
  TMTable t;
  EXPECT_THROW(LoadDataSetFromFile(&t, bad.fileName()), ESavedReportError);
}

// Replacing a report writes the new files first; a write that fails half-way leaves the old
// report whole and readable, and no stray file behind.
TEST_F(SavedGridReportsDbTest, FailedReplacementLeavesTheOldReportReadable) {
  // Both forms get the same treatment under number 2, each pass starting from an empty folder.
  for (const bool xml : {false, true}) {
    SCOPED_TRACE(xml ? "xml" : "adtg");
    SavedReportsXml = xml;
    WriteGridReport(ReportsDir, 2, S("Старый"), {S("Старая шапка")}, &Q, Intf.get());
    // The file list before the failed save is the yardstick: the same names must be there
    // afterwards, with nothing added.
    const QStringList before = QDir(ReportsDir).entryList(QDir::Files, QDir::Name);
    // Something in the way of the new data file: the save fails after the rows were read.
    const QString blocker = QDir(ReportsDir).filePath(QStringLiteral("Rpt2.%1.new").arg(ReportFileExt(xml)));
    // A directory with a child now stands at the temporary name of the data file, so a file cannot
    // be created there.
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/x")));
    EXPECT_THROW(WriteGridReport(ReportsDir, 2, S("Новый"), {S("Новая шапка")}, &Q, nullptr), ESavedReportError);
    // Removed before the lists are compared and before the second attempt, which needs this name
    // for itself.
    ASSERT_TRUE(QDir(blocker).removeRecursively());
    EXPECT_EQ(QDir(ReportsDir).entryList(QDir::Files, QDir::Name), before);
    TMTable t;
    TLoadedReport r;
    ASSERT_TRUE(ReadGridReport(ReportsDir, 2, &t, r));
    EXPECT_EQ(r.Name, S("Старый"));
    EXPECT_EQ(r.PrintHeader, QStringList({S("Старая шапка")}));
    // These are the grid's columns in the grid's order. The failed save passed no grid and would
    // have put id first, so a match shows the old data file.
    EXPECT_EQ(Rows(&t, {"f0", "f1", "f2"}), Rows(&Q, {"name", "amt", "id"}));

    // Once both new files are whole the report is the new one.
    WriteGridReport(ReportsDir, 2, S("Новый"), {}, &Q, nullptr);
    // Reuses the table and the report that already hold the old contents; a read has to replace
    // them.
    ASSERT_TRUE(ReadGridReport(ReportsDir, 2, &t, r));
    EXPECT_EQ(r.Name, S("Новый"));
    EXPECT_EQ(QDir(ReportsDir).entryList({QStringLiteral("*.new")}, QDir::Files | QDir::Dirs).size(), 0);
    // Both passes use number 2, so the files are cleared before the other form is written.
    for (const QString& f : QDir(ReportsDir).entryList(QDir::Files)) QFile::remove(QDir(ReportsDir).filePath(f));
  }
}

namespace {

// A NUMERIC column without a declared scale, as a sum gives it, comes back in either file form
// with its type and every decimal it was written with.
TEST_F(SavedGridReportsDbTest, UnscaledNumericKeepsEveryDecimal) {
  TAmbQuery d;
  // The small values cancel out, so the sum and the maximum are both 123456789012.123456. The
  // second row keeps -0.000001 in the first column, where a rounding to four decimals would give
  // zero.
  d.SQL().Assign({S("SELECT SUM(x) AS s, MAX(x) AS m FROM (VALUES (-0.000001::numeric), (0.000001), (123456789012.123456)) v(x)"
                    " UNION ALL SELECT -0.000001::numeric, 123456789012.123456::numeric")});
  d.Open();
  for (const bool xml : {false, true}) {
    SCOPED_TRACE(xml ? "xml" : "binary");
    SavedReportsXml = xml;
    WriteGridReport(ReportsDir, 7, S("Суммы"), {}, &d, nullptr);
    TMTable report;
    TLoadedReport r;
    ASSERT_TRUE(ReadGridReport(ReportsDir, 7, &report, r));
    EXPECT_EQ(Rows(&report, {"f0", "f1"}), (QStringList{S("123456789012,123456|123456789012,123456"), S("-0,000001|123456789012,123456")}));
    // With no declared scale there is no fixed figure to expect, so type and size are compared
    // with what the live query reports.
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(report.Fields(k)->DataType(), d.Fields(k)->DataType());
      EXPECT_EQ(report.Fields(k)->Size(), d.Fields(k)->Size());
    }
  }
}

}  // namespace
