// Turnovers by correspondents and accounts on the real test cluster: a row per correspondent, a
// column per account side found in the entries, the total last.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "ExpTable.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MTable.h"
#include "PgConnection.h"
#include "QueryInGrid.h"
#include "GridTools.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "StatementFixture.h"
#include "StorDef.h"
#include "StorOAVed.h"
#include "FltSelect.h"
#include "TableRec.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Writes documents and ledger entries straight into the tables, runs the turnover window on them
// and compares the result it hands over with expected labels and cells, all as text. A test adds
// its rows through Doc and Entry, then calls Compose, which catches the result in the static
// OnResultShown hook and not from a visible grid. Such hooks belong to the whole process, so what
// one test sets stays until it is cleared. Runs with a result, without one and with a failure must
// all leave no working tables.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Card file 1 at workplace W1; type 1 takes from a supplier (source side), type 2 names a
// correspondent on both sides. Legal entities 10 "Альфа" and 20 "Бета".
class StorOAVedTest : public stortest::StatementTest<::testing::Test> {
public:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Firm is not emptied, so its two rows may remain from an earlier test; ON CONFLICT DO NOTHING
    // then skips them instead of failing. The other tables are emptied first, which lets the same
    // fixed keys be inserted for each test.
    Admin->Exec(U("TRUNCATE storcarddef, storplace, stordoc, storlsn, stordocdef, BUHPROV; DELETE FROM AmbIniFile;"
                  "INSERT INTO Firm (code, name) VALUES (10, 'Альфа'), (20, 'Бета') ON CONFLICT DO NOTHING;"
                  "INSERT INTO storcarddef (KeyCard, Name) VALUES (1, 'Материалы');"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1);"
                  "INSERT INTO stordocdef (KeyDoc, Name, CDefSrc, CDefDst, SprSrc, SprDst) VALUES (1, 'Приход', 0, 1, 1, 0), (2, 'Обмен', 1, 1, 1, 1);"));
    OpenWorkplace();
  }
  void TearDown() override {
    // Static hooks outlive the test object. The lambda that Compose leaves in OnResultShown refers
    // to locals of a call that has returned, so it must be gone before another test shows a
    // result.
    TStorOAVed::BeforeSecondBatch = nullptr;
    TStorOAVed::OnResultShown = nullptr;
    CloseWorkplace();
  }
  void Doc(int Key, int Def, int Src, int Dst) {
    // Both sides carry directory number 1, the number Compose also gives the correspondent filter,
    // so Src and Dst are codes from Firm. %1 occurs twice and the first arg fills both, which
    // makes the key the registration number too.
    Admin->Exec(QStringLiteral("INSERT INTO stordoc (KeyDoc, DefCode, Place, Plan_Id, NumReg, DateReg, SprSrc, CodeSrc, SprDst, CodeDst)"
                               " VALUES (%1, %2, 'W1', 'P1', '%1', LOCALTIMESTAMP(0), 1, %3, 1, %4)")
                    .arg(Key)
                    .arg(Def)
                    .arg(Src)
                    .arg(Dst));
  }
  void Entry(int Doc, const char* Deb, const char* Cre, int Sum) {
    // HTable_Id and HDoc_Id tie the entry to the document with key Doc; without them the sum would
    // belong to no correspondent.
    Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, SumPrv, HTable_Id, HDoc_Id) VALUES ('P1', LOCALTIMESTAMP(0), '%1', '%2', %3, 'StorDoc', %4)")
                    .arg(QLatin1String(Deb), QLatin1String(Cre))
                    .arg(Sum)
                    .arg(Doc));
  }
  // The header labels after "Наименование" and the rows as "name|cell|...".
  QStringList Compose(const QString& Base, QStringList* Labels, int Corr = 0) {
    QStringList rows;
    // Runs inside w.Compose(), while rows and Labels are alive. Labels is appended to and not
    // cleared, so a caller that compares it passes a fresh list. If no result is shown, rows comes
    // back empty.
    TStorOAVed::OnResultShown = [&](TMTable& T, TExpTable&) {
      for (int i = 1; i < T.FieldCount(); ++i) *Labels << T.Fields(i)->DisplayLabel();
      for (T.First(); !T.Eof(); T.Next()) {
        QStringList cells;
        for (int i = 0; i < T.FieldCount(); ++i) cells << T.Fields(i)->AsString();
        rows << cells.join(QLatin1Char('|'));
      }
    };
    TStorOAVed w;
    w.show();
    QApplication::processEvents();
    if (TFldsRec* r = w.GetRecord()) r->FieldByName(QStringLiteral("Account"))->SetAsString(Base);
    if (Corr != 0) {
      auto* corr = static_cast<TFltSelect*>(w.FltCorr);
      corr->SetSprNum(1);
      corr->SetValue(Variant(Corr));
      corr->SetIsOn(true);
    }
    w.Compose();
    return rows;
  }
  int TempTables() {
    // pg_class lists the temporary tables of every session in the database, so the admin
    // connection sees those the program's own connection left behind.
    return Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_tmpdoc','tmp_tmpprov','tmp_tmpaccs','tmp_rez')")).toInt();
  }
};

TEST_F(StorOAVedTest, CorrespondentsByAccountColumns) {
  struct TCase {
    const char* Name;
    std::function<void(StorOAVedTest&)> Fill;
    const char* Base;
    QStringList Labels, Rows;
  };
  const std::vector<TCase> cases{
      {"a type naming both sides counts once for each correspondent",
       [](StorOAVedTest& T) {
         // One entry of 7 belongs to a document with 10 on one side and 20 on the other: each gets
         // a row with 7, and the total adds the rows to 14, twice the sum posted.
         T.Doc(1, 2, 10, 20);
         T.Entry(1, "105.1", "401", 7);
       },
       "",
       {U("Дб.105.1"), U("Кр.401")},
       {U("Альфа|7|7"), U("Бета|7|7"), U("Итого|14|14")}},
      {"with base 105 an entry 105.1/401 counts in the credit column of 401 only",
       [](StorOAVedTest& T) {
         T.Doc(1, 1, 10, 0);
         T.Entry(1, "105.1", "401", 5);
       },
       "105",
       {U("Кр.401")},
       {U("Альфа|5"), U("Итого|5")}},
      {"without base a document without entries gives a row of zeros under columns without account",
       [](StorOAVedTest& T) { T.Doc(1, 1, 10, 0); },
       "",
       {U("Кр."), U("Дб.")},
       {U("Альфа|0|0"), U("Итого|0|0")}},
      {"an account debited and credited gives two adjacent columns, credit first",
       [](StorOAVedTest& T) {
         T.Doc(1, 1, 10, 0);
         // Read by account, 105.1 is credited with 2 and debited with 3, while 401 is credited
         // with 3 and debited with 2, which gives 2|3|3|2.
         T.Entry(1, "105.1", "401", 3);
         T.Entry(1, "401", "105.1", 2);
       },
       "",
       {U("Кр.105.1"), U("Дб.105.1"), U("Кр.401"), U("Дб.401")},
       {U("Альфа|2|3|3|2"), U("Итого|2|3|3|2")}},
  };
  for (const TCase& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE stordoc, BUHPROV"));
    c.Fill(*this);
    QStringList labels;
    const QStringList rows = Compose(QString::fromUtf8(c.Base), &labels);
    EXPECT_EQ(labels, c.Labels) << c.Name;
    EXPECT_EQ(rows, c.Rows) << c.Name;
    EXPECT_EQ(TempTables(), 0) << c.Name;
  }
}

TEST_F(StorOAVedTest, TheCorrespondentFieldChoosesEitherSide) {
  // Type 2 takes from 10 and gives to 20; the field on 10 finds it on the source side only, on
  // 20 on the destination side only.
  Doc(1, 2, 10, 20);
  Entry(1, "105.1", "401", 7);
  QStringList labels;
  EXPECT_EQ(Compose(QString(), &labels, 10), (QStringList{U("Альфа|7|7"), U("Итого|7|7")}));
  EXPECT_EQ(Compose(QString(), &labels, 20), (QStringList{U("Бета|7|7"), U("Итого|7|7")}));
}

TEST_F(StorOAVedTest, NothingFoundAndAFailureLeaveNoTables) {
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    QStringList labels;
    EXPECT_TRUE(Compose(QString(), &labels).isEmpty());
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет проводок (или документов) с заданными параметрами")});
    EXPECT_EQ(TempTables(), 0);
  }
  Doc(1, 1, 10, 0);
  Entry(1, "105.1", "401", 5);
  // Stops the run partway, so the check for leftover tables covers the failure path. The hook is
  // cleared before the last Compose, which would throw as well; that run then shows the failed one
  // left nothing in its way.
  TStorOAVed::BeforeSecondBatch = [] { throw EAmbError(QStringLiteral("сбой")); };
  QStringList labels;
  EXPECT_ANY_THROW(Compose(QString(), &labels));
  EXPECT_EQ(TempTables(), 0);
  TStorOAVed::BeforeSecondBatch = nullptr;
  EXPECT_EQ(Compose(QString(), &labels), (QStringList{U("Альфа|5|5"), U("Итого|5|5")}));
  // The plain list window the clerk sees, with the title of the run.
  TStorOAVed::OnResultShown = nullptr;
  QString title;
  // TearDown does not clear this hook, and the lambda refers to title, a local of this test, so it
  // is reset right after the run.
  QueryInGridHooks::Shown = [&](TGridTools& W) {
    title = W.windowTitle();
    W.resize(600, 200);
    W.show();
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(&W, amb::test::screensFolder() + QStringLiteral("/stor_oaved.png")));
  };
  TStorOAVed w;
  w.show();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/stor_oaved_form.png")));
  w.Compose();
  QueryInGridHooks::Shown = nullptr;
  EXPECT_TRUE(title.startsWith(U("Обороты корреспондент-счета по счету "))) << title.toStdString();
}

}  // namespace
