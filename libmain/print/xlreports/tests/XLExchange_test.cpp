/*
 * Checks that a report definition survives the way out to a folder of XML files and back into a
 * database. MakeReport stores a full report, the cases export and import it through TXLObject, and
 * Stored or plain counts read the tables back, so the comparison rests on saved rows and not on
 * objects in memory. The program label and the two print point hooks are global: SetUp saves and
 * replaces them and TearDown restores them. Reports made in the test database are noted in Made
 * and deleted at the end, while imports into another database are left out of it.
 */
#include "XLExchange.h"
#include "XLReportPoints.h"
#include "XLObject.h"

#include "AmbQuery.h"
#include "SavedGridReports.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The label the running program takes during these cases. It decides which points count as its
// own, and imported points are stored under it.
const QString kArm = QStringLiteral("xltest");

// Runs a text on a query that may have been used before, so it is closed first. Values are bound
// by position as p1, p2 and so on; one used twice in the text, like :p2 for three points, is
// passed once.
TAmbQuery& Sql(TAmbQuery& q, const QStringList& Lines, const std::vector<Variant>& Params = {}, bool Open = true) {
  q.Close();
  // With no values the parsing of parameters stays off, so a cast such as 'x'::varchar is not
  // taken for a parameter.
  q.SetParamCheck(!Params.empty());
  q.SQL().Assign(Lines);
  for (size_t i = 0; i < Params.size(); ++i) q.SetParamValue(QStringLiteral("p%1").arg(i + 1), Params[i]);
  // Open is false for statements that return no rows, such as DELETE or a plain INSERT.
  RunQuery(&q, Open);
  return q;
}

int Scalar(const QString& Text, const std::vector<Variant>& Params = {}) {
  TAmbQuery q;
  Sql(q, {Text}, Params);
  return q.Eof() ? 0 : q.Fields(0)->AsInteger();
}

// Rows of a query as "a|b|c" lines, the values as text.
QStringList Rows(const QString& Text, int Id) {
  TAmbQuery q;
  // Id is bound as :p1, so the text has to use that name.
  Sql(q, {Text}, {Variant(Id)});
  QStringList out;
  for (q.First(); !q.Eof(); q.Next()) {
    QStringList cells;
    // Nulls get a mark of their own; otherwise a null turned into an empty string by the import
    // would go unnoticed.
    for (int i = 0; i < q.FieldCount(); ++i) cells << (q.Fields(i)->IsNull() ? QStringLiteral("<null>") : q.Fields(i)->AsString());
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

// What a definition is, without its identifiers: the header, the template's bytes and the
// trees with each row's parent named.
struct TDefinition {
  QStringList Hdr, Qry, Flt, Par, Point;
  QByteArray Template;
  bool operator==(const TDefinition&) const = default;
};
TDefinition Stored(int Id) {
  TDefinition d;
  d.Hdr = Rows(QStringLiteral("SELECT Arm, Name, Comm, Title, QueryBefore, QueryAfter, MacroBefore, MacroAfter, ActiveSheet, "
                              "CSVMode, FixFltWhere, Version, AutoMode FROM XLReportHdr WHERE ID=:p1"),
               Id);
  // An import gives rows new IDs, so the parent is compared by name through a join on the same
  // table. The LEFT JOIN keeps the top rows, whose parent then reads as null.
  d.Qry = Rows(QStringLiteral("SELECT c.Ord, c.AliasName, c.RangeName, c.MasterAlias, c.MacroBefore, c.MacroAfter, c.Disabled, "
                              "c.Body, p.AliasName FROM XLReportQry c LEFT JOIN XLReportQry p ON p.ID=c.ParentID "
                              "WHERE c.HdrCode=:p1 ORDER BY c.Ord"),
               Id);
  d.Flt = Rows(QStringLiteral("SELECT c.Ord, c.Name, c.Title, c.FieldName, c.FltType, c.ToSql, c.Required, c.RegSection, "
                              "c.RegName, c.Options, p.Name FROM XLReportFlt c LEFT JOIN XLReportFlt p ON p.ID=c.ParentID "
                              "WHERE c.HdrCode=:p1 ORDER BY c.Ord"),
               Id);
  d.Par = Rows(QStringLiteral("SELECT Ord, Name, ParType, DefValue, FltName, Required FROM XLReportPar WHERE HdrCode=:p1 ORDER BY Ord"), Id);
  d.Point = Rows(QStringLiteral("SELECT Arm, PointID, Options FROM XLReportPoint WHERE RepCode=:p1 ORDER BY Arm, PointID"), Id);
  TAmbQuery q;
  Sql(q, {QStringLiteral("SELECT Template FROM XLReportHdr WHERE ID=:p1")}, {Variant(Id)});
  // Read as bytes, since the template is binary and holds a zero byte that text handling could cut
  // or change.
  d.Template = q.Fields(0)->AsBytes();
  return d;
}

void DeleteReport(int Id) {
  TAmbQuery q;
  // The rows that refer to the report go first and the header last, so no step leaves rows
  // pointing at a deleted header. An ID that is already gone simply matches nothing.
  for (const char* sql : {"DELETE FROM XLReportQry WHERE HdrCode=:p1", "DELETE FROM XLReportFlt WHERE HdrCode=:p1",
                          "DELETE FROM XLReportPar WHERE HdrCode=:p1", "DELETE FROM XLReportPoint WHERE RepCode=:p1",
                          "DELETE FROM XLReportHdr WHERE ID=:p1"})
    Sql(q, {QString::fromLatin1(sql)}, {Variant(Id)}, false);
}

class XLExchangeTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(amb::test::OpenCurrentOnTest());
    SavedArmLabel = CurArmLabel;
    CurArmLabel = kArm;
    SavedRegistered = XLPointRegisteredHook;
    SavedReload = XLReloadPointsHook;
    // Two point names count as registered; "Other.Only" is left out so that an import can be seen
    // to drop it.
    XLPointRegisteredHook = [](const QString& Id) { return Id == QLatin1String("Own.Print") || Id == QLatin1String("Shared"); };
    ASSERT_TRUE(Dir.isValid());
  }
  void TearDown() override {
    XLPointRegisteredHook = SavedRegistered;
    XLReloadPointsHook = SavedReload;
    // The IDs belong to the test database, so a case that switches to another one must have
    // switched back before this runs.
    for (int id : Made) DeleteReport(id);
    // An import reloads the print points under this case's workstation label.
    FreeXLReportPoints();
    // Put back last, after the points loaded under this case's label have been freed.
    CurArmLabel = SavedArmLabel;
  }

  QString SavedArmLabel;

  // Besides being restored at the end, the saved hooks let one case run with the program's own
  // behaviour in place of the stubs.
  std::function<bool(const QString&)> SavedRegistered;
  std::function<void()> SavedReload;

  // A report of the running program with a template, scripts, a query tree, a filter group
  // holding a field, two parameters and points of this and another program.
  int MakeReport(const QString& Name, bool WithFilters = true) {
    TAmbQuery q;
    // The template has a zero byte inside, so its length is given outright: 15 characters plus the
    // closing zero make 16.
    Sql(q,
        {QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Comm, Title, Template, QueryBefore, QueryAfter, MacroBefore, "
                        "ActiveSheet, CSVMode, FixFltWhere, Version, AutoMode)"),
         QStringLiteral("VALUES (:p1, :p2, 'Комментарий', 'Заголовок', :p3, 'SELECT 1', 'SELECT 2', 'Prepare', 'Лист1', 1, "
                        "'Qty > 0', 3, 1) RETURNING ID")},
        {Variant(kArm), Variant(Name), Variant(QByteArray("PK\x03\x04\x00\xff template", 16))});
    const int id = q.Fields(0)->AsInteger();
    // Noted at once, so the report is deleted even if a later step of the case fails.
    Made << id;
    TXLObject x;
    x.SetHdrCode(id);
    auto* grp = static_cast<TXLQueryItem*>(x.Queries.AddItem());
    grp->Name = QStringLiteral("Grp");
    grp->RangeName = QStringLiteral("Groups");
    // Two lines with Cyrillic text, to see that line breaks and encoding come through the XML
    // unchanged.
    grp->Lines = {QStringLiteral("SELECT 1 AS GrpId"), QStringLiteral("-- вторая строка")};
    auto* item = static_cast<TXLQueryItem*>(x.Queries.AddItem());
    item->Name = QStringLiteral("Item");
    item->MasterAlias = QStringLiteral("Grp");
    item->Disabled = true;
    // The link is made by the ID the parent has in memory; Stored shows by the parent's name
    // whether it still holds after saving and after importing.
    item->ParentID = grp->ID;
    item->Ord = 1;
    if (WithFilters) {
      auto* look = static_cast<TXLFltItem*>(x.Filters.AddItem());
      look->Name = QStringLiteral("Look");
      look->Title = QStringLiteral("Группа");
      look->FltType = 14;
      look->Lines = {QStringLiteral("UsrIsOn=1")};
      auto* sum = static_cast<TXLFltItem*>(x.Filters.AddItem());
      sum->Name = QStringLiteral("Sum");
      sum->FltType = 6;
      sum->FieldName = QStringLiteral("Amount");
      sum->Required = true;
      sum->ParentID = look->ID;
      sum->Ord = 1;
    }
    auto* title = static_cast<TXLParamItem*>(x.Params.AddItem());
    title->Name = QStringLiteral("Title");
    title->DefValue = QStringLiteral("Остатки");
    auto* dt = static_cast<TXLParamItem*>(x.Params.AddItem());
    dt->Name = QStringLiteral("OnDate");
    dt->ParType = 1;
    dt->DefValue = QStringLiteral("31.12.2008");
    dt->FltName = QStringLiteral("Sum");
    dt->Ord = 1;
    EXPECT_TRUE(x.SaveDefinition());
    // One point is under this program's label and two under another's. With the stub in place an
    // import keeps "Own.Print" and "Shared", both under the program's label.
    Sql(q,
        {QStringLiteral("INSERT INTO XLReportPoint (Arm, RepCode, PointID, Options) VALUES"),
         QStringLiteral("(:p1, :p2, 'Own.Print', 'Copies=2'), ('other', :p2, 'Shared', 'Separated=1'),"),
         QStringLiteral("('other', :p2, 'Other.Only', NULL)")},
        {Variant(kArm), Variant(id)}, false);
    return id;
  }

  // Sorted by name, so the result can be compared with a fixed list.
  QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir Dir;
  QList<int> Made;
};

TEST_F(XLExchangeTest, ExportedDefinitionImportsEqualFieldByField) {
  const int id = MakeReport(QStringLiteral("Обмен"));
  // Taken before the export, to have something to compare with once the connection points at
  // another database.
  TDefinition before = Stored(id);
  TXLObject x;
  ASSERT_TRUE(x.ExportDefinition(id, Dir.path()));
  EXPECT_EQ(Files(), QStringList({QStringLiteral("XLReportFlt.xml"), QStringLiteral("XLReportHdr.xml"), QStringLiteral("XLReportPar.xml"),
                                  QStringLiteral("XLReportPoint.xml"), QStringLiteral("XLReportQry.xml")}));
  EXPECT_EQ(x.LastDir, Dir.path());

  // The import goes into a fresh database; the original stays where it was.
  struct TBackOnTest {
    // Done in a destructor so that an early return from a failed ASSERT also goes back to the test
    // database, where TearDown has to delete the report.
    ~TBackOnTest() { amb::test::OpenCurrentOnTest(); }
  } back;
  ASSERT_TRUE(amb::test::OpenCurrentOn(amb::test::TestDatabase::CreateExtra()));
  ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM XLReportHdr")), 0);
  int reloads = 0;
  XLReloadPointsHook = [&] { ++reloads; };
  int newId = 0;
  TXLObject y;
  // A first argument of 0 asks for a new report; another value names the report to overwrite.
  const int got = y.ImportDefinition(0, newId, Dir.path());
  // Not added to Made: this ID belongs to the extra database and could match an unrelated report
  // in the test one.
  ASSERT_NE(got, 0);
  EXPECT_EQ(newId, got);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM XLReportHdr")), 1);
  const TDefinition after = Stored(got);
  // Joined into one text so that a failure prints the rows that differ in readable form.
  EXPECT_EQ(after.Hdr.join(QLatin1Char('\n')).toStdString(), before.Hdr.join(QLatin1Char('\n')).toStdString());
  EXPECT_EQ(after.Template, before.Template);
  EXPECT_EQ(after.Qry.join(QLatin1Char('\n')).toStdString(), before.Qry.join(QLatin1Char('\n')).toStdString());
  EXPECT_EQ(after.Flt.join(QLatin1Char('\n')).toStdString(), before.Flt.join(QLatin1Char('\n')).toStdString());
  EXPECT_EQ(after.Par.join(QLatin1Char('\n')).toStdString(), before.Par.join(QLatin1Char('\n')).toStdString());
  // Only the points this program registers, all under its own label.
  EXPECT_EQ(after.Point, QStringList({kArm + QStringLiteral("|Own.Print|Copies=2"), kArm + QStringLiteral("|Shared|Separated=1")}));
}

// As a program runs: the import links the points its windows registered and no other.
TEST_F(XLExchangeTest, ImportLinksTheProgramsRegisteredPoints) {
  // The stubs from SetUp give way to the hooks the program had, so the real list of registered
  // points decides.
  XLPointRegisteredHook = SavedRegistered;
  XLReloadPointsHook = SavedReload;
  const int id = MakeReport(QStringLiteral("Точки"));
  TXLObject x;
  ASSERT_TRUE(x.ExportDefinition(id, Dir.path()));
  struct TBackOnTest {
    ~TBackOnTest() {
      FreeXLReportPoints();
      amb::test::OpenCurrentOnTest();
    }
  } back;
  ASSERT_TRUE(amb::test::OpenCurrentOn(amb::test::TestDatabase::CreateExtra()));
  // Empties the list left from before, so the one point registered next is the whole of it and
  // "Shared", kept in the previous case, is dropped here.
  FreeXLReportPoints();
  XLReportPoints()->RegisterPoint(QStringLiteral("Own.Print"), QStringLiteral("Печать"), false);
  int newId = 0;
  TXLObject y;
  const int got = y.ImportDefinition(0, newId, Dir.path());
  ASSERT_NE(got, 0);
  EXPECT_EQ(Stored(got).Point, QStringList({kArm + QStringLiteral("|Own.Print|Copies=2")}));
}

TEST_F(XLExchangeTest, ReportWithoutFiltersExportsFourFilesAndImportsNoStaleRows) {
  const int id = MakeReport(QStringLiteral("Без фильтра"), false);
  TXLObject x;
  ASSERT_TRUE(x.ExportDefinition(id, Dir.path()));
  EXPECT_FALSE(Files().contains(QStringLiteral("XLReportFlt.xml")));
  // Header, queries, parameters and points; an empty filter list writes no file.
  EXPECT_EQ(Files().size(), 4);

  // The object still holds another report's filter rows when the import starts.
  const int other = MakeReport(QStringLiteral("С фильтром"));
  // Reuses the exporting object and loads two filter rows into it. With no filter file to replace
  // them, the import has to clear them itself.
  x.SetHdrCode(other);
  ASSERT_TRUE(x.LoadDefinition());
  ASSERT_EQ(x.Filters.Count(), 2);
  amb::test::ScriptedPrompter prompter;
  // The exported report is still in this database under the same name, so the import asks, and No
  // adds a second one.
  prompter.AnswerNo();
  int newId = 0;
  Made << x.ImportDefinition(0, newId, Dir.path());
  ASSERT_NE(newId, 0);
  EXPECT_EQ(x.Filters.Count(), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM XLReportFlt WHERE HdrCode=:p1"), {Variant(newId)}), 0);
  // The two queries come from the files, which shows that the clearing did not cost the new report
  // its own rows.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM XLReportQry WHERE HdrCode=:p1"), {Variant(newId)}), 2);
}

TEST_F(XLExchangeTest, DuplicateQuestionAnswers) {
  // Yes replaces the report and keeps its ID, No adds another so that two share the name, and
  // Cancel returns 0 and changes nothing.
  struct Case {
    int Answer;
    bool Imported;
    bool SameId;
    int Reports;
  };
  for (const Case& c : {Case{IDYES, true, true, 1}, Case{IDNO, true, false, 2}, Case{IDCANCEL, false, false, 1}}) {
    SCOPED_TRACE(c.Answer);
    // The answer is part of the name, because reports of earlier rounds are deleted only in
    // TearDown and would otherwise be counted or asked about.
    const QString name = QStringLiteral("Дубль %1").arg(c.Answer);
    const int id = MakeReport(name);
    TXLObject x;
    ASSERT_TRUE(x.ExportDefinition(id, Dir.path()));
    TAmbQuery q;
    // Changed after the export, so the files and the table differ: if the mark is gone, the old
    // row was overwritten.
    Sql(q, {QStringLiteral("UPDATE XLReportHdr SET Comm='изменен' WHERE ID=:p1")}, {Variant(id)}, false);
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(c.Answer);
    int newId = 0;
    const int got = x.ImportDefinition(0, newId, Dir.path());
    // With Yes this is an ID already noted; deleting it twice does no harm, as the second pass
    // finds no rows.
    if (got) Made << got;
    ASSERT_EQ(prompter.Asked().size(), 1);
    EXPECT_EQ(prompter.Asked()[0].Caption, QStringLiteral("Дублирование отчетов"));
    EXPECT_EQ(prompter.Asked()[0].Text,
              QStringLiteral("Отчет с именем \"%1\" уже есть.\nЧтобы заменить отчет нажмите \"Да\", \n"
                             "Добавить новый нажмите \"Нет\", \nОтменить импорт нажмите \"Отказ\"")
                  .arg(name));
    EXPECT_EQ(got != 0, c.Imported);
    EXPECT_EQ(got == id, c.SameId);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM XLReportHdr WHERE Name=:p1"), {Variant(name)}), c.Reports);
    // Yes overwrites the old row; Cancel leaves it as it was.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM XLReportHdr WHERE ID=:p1 AND Comm='изменен'"), {Variant(id)}),
              c.Answer == IDYES ? 0 : 1);
    if (c.Answer == IDYES) {
      // Still 2 and not 4: overwriting replaces the old query rows and does not add to them.
      EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM XLReportQry WHERE HdrCode=:p1"), {Variant(id)}), 2);
    }
  }
}

TEST_F(XLExchangeTest, ImportFailingHalfWayLeavesNothing) {
  const QString name = QStringLiteral("Сбой");
  const int id = MakeReport(name);
  TXLObject x;
  ASSERT_TRUE(x.ExportDefinition(id, Dir.path()));
  // Removed so that the import finds no report of the same name and asks nothing.
  DeleteReport(id);
  // The header and its blobs are written by the time the point rows fail.
  XLPointRegisteredHook = [](const QString&) -> bool { throw EAmbError(QStringLiteral("сбой точки")); };
  int newId = 0;
  EXPECT_THROW(x.ImportDefinition(0, newId, Dir.path()), EAmbError);
  // The caller's ID must stay 0 on failure, as the header it would name has been rolled back.
  EXPECT_EQ(newId, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM XLReportHdr WHERE Name=:p1"), {Variant(name)}), 0);
  // Looks for query rows whose header is missing, which a count by report name would not find.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM XLReportQry q LEFT JOIN XLReportHdr h ON h.ID=q.HdrCode WHERE h.ID IS NULL")), 0);
  // The connection is usable and outside a transaction afterwards.
  XLPointRegisteredHook = nullptr;
  Made << x.ImportDefinition(0, newId, Dir.path());
  EXPECT_NE(newId, 0);
}

TEST_F(XLExchangeTest, BrokenFoldersAreRefusedWithTheirMessage) {
  struct Case {
    // The selects build a header file with one thing wrong: no Template column in one, and a
    // Template that is a number in the other.
    const char* HdrSelect;  // empty: no header file at all
    QString Message;
  };
  const Case cases[] = {
      {"", QStringLiteral("Отсутствуют файлы XLReportHdr.*")},
      {"SELECT 1 AS ID, 'x'::varchar AS Name, 'a'::text AS QueryBefore, 'b'::text AS QueryAfter",
       QStringLiteral("В таблице XLReportHdr не найдено поле Template")},
      {"SELECT 1 AS ID, 'x'::varchar AS Name, 5 AS Template, 'a'::text AS QueryBefore, 'b'::text AS QueryAfter",
       QStringLiteral("В таблице XLReportHdr поле Template неправильного типа")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message.toStdString());
    QTemporaryDir dir;
    if (*c.HdrSelect) {
      TAmbQuery q;
      Sql(q, {QString::fromLatin1(c.HdrSelect)});
      ASSERT_TRUE(SaveDataSetToFile(&q, QDir(dir.path()).filePath(QStringLiteral("XLReportHdr.xml"))));
    }
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerYes();  // the OK of the message
    const int before = Scalar(QStringLiteral("SELECT COUNT(*) FROM XLReportHdr"));
    TXLObject x;
    int newId = 0;
    EXPECT_EQ(x.ImportDefinition(0, newId, dir.path()), 0);
    // value(0) gives an empty text when no message was shown, so that case fails the comparison
    // and does not read past the end of the list.
    EXPECT_EQ(prompter.Texts().value(0), c.Message);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM XLReportHdr")), before);
  }
  // A report to overwrite that is not there.
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  QTemporaryDir dir;
  TAmbQuery q;
  // This header has no Template either, yet the message is about the record, so the report to
  // overwrite is looked up before the columns are checked.
  Sql(q, {QStringLiteral("SELECT 1 AS ID")});
  ASSERT_TRUE(SaveDataSetToFile(&q, QDir(dir.path()).filePath(QStringLiteral("XLReportHdr.xml"))));
  int newId = 0;
  TXLObject x;
  // No report has the ID -5, so there is nothing to overwrite and the import returns 0.
  EXPECT_EQ(x.ImportDefinition(-5, newId, dir.path()), 0);
  EXPECT_EQ(prompter.Texts().value(0), QStringLiteral("Невозможно прочитать запись"));
}

}  // namespace
