// The report parameters window: runs its query as often as the user presses "Выполнить",
// shows the result with the report's caption and never writes or asks to save.
#include "FormReport.h"

#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltForm.h"
#include "FltString.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "QGrpEdtForm.h"
#include "QueryWindow.h"
#include "ScriptedPrompter.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The temporary tables created through here are visible only to the database session that made
// them, so the report's own query has to run in that same session to read them.
void Exec(const QString& Sql) {
  TAmbQuery q;
  q.SQL().SetText(Sql);
  q.ExecSQL();
}

// Reads the first column of the first row without checking for an empty result, so the SQL must
// return a row, as count(*) does even on an empty table.
int Count(const QString& Sql) {
  TAmbQuery q;
  q.SQL().SetText(Sql);
  q.Open();
  return q.Fields(0)->AsInteger();
}

// Payments by city: two filter fields, one grouping column, one summed column.
class TPayReport : public TFormReport {
public:
  // Two aliases tie the parts together: r in "#rp r" serves the grouping expressions r.city and
  // r.amount, while p in the filters must match "rep_pays p" in BuildQuery. The last names, City
  // and Amount, are the result columns that Run reads.
  TPayReport() {
    setWindowTitle(U("Платежи по городам"));
    Groups.BaseTable = QStringLiteral("#rp r");
    Groups.IsGo = true;
    Groups.GrpFields().LoadFromStrings({U("Город;r.city;City")});
    Groups.SumFields().LoadFromStrings({U("Сумма;r.amount;Amount;curr")});
    City = AddFltString(flt, nullptr, 0, QStringLiteral("FltCity"), U("Город"), QStringLiteral("p"), QStringLiteral("city"),
                        FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
    Kind = AddFltString(flt, nullptr, 1, QStringLiteral("FltKind"), U("Вид"), QStringLiteral("p"), QStringLiteral("kind"),
                        FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  }
  void BuildQuery() override {
    // Stays empty when no filter is on, and the SELECT below then copies the whole of rep_pays.
    // The WHERE keyword comes with the clause.
    QString where;
    GetWhereClause(where);
    // The temporary table outlives a run, so without the DROP a second press would fail on CREATE.
    // Assign replaces the previous SQL, which is why the grouping is built after it.
    Query->SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmp_rp;"),
                         QStringLiteral("CREATE TEMP TABLE tmp_rp AS SELECT * FROM rep_pays p ") + where + QLatin1Char(';')});
    Groups.BuildQuery(*Query);
    ++Builds;
  }
  TFltString* City;
  TFltString* Kind;
  int Builds = 0;
};

class FormReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    amb::test::OpenCurrentOnTest();
    InstallLibMainHooks();
    User = std::make_unique<TAmbIniFile>(Dir.filePath(QStringLiteral("user.usr")));
    SetShellUserSettingsFile(User.get());
    // Тула has 100 + 50 = 150 and Орел 25. rep_base starts empty, so a single row found there
    // later means the report wrote its record.
    Exec(QStringLiteral("DROP TABLE IF EXISTS rep_pays; DROP TABLE IF EXISTS rep_base;"
                        "CREATE TEMP TABLE rep_pays(city VARCHAR(40), kind VARCHAR(20), amount NUMERIC(19,4));"
                        "CREATE TEMP TABLE rep_base(id INT, basetable VARCHAR(40));") +
         U("INSERT INTO rep_pays VALUES ('Тула','аванс',100),('Тула','расчет',50),('Орел','аванс',25)"));
  }
  // The shell holds a raw pointer to User, which is destroyed with the fixture after TearDown, so
  // the pointer is cleared first.
  void TearDown() override {
    SetShellUserSettingsFile(nullptr);
    FreeCurrentDatabase();
  }

  // Presses the run button; the result window answers with its caption and rows and closes.
  void Run(TFormReport& W) {
    // Without clearing, a run that opened no window could pass on the results of the one before.
    Caption.clear();
    Rows.clear();
    // The handler must be in place before the click, because a modal window keeps click() from
    // returning until it closes. The caption is taken from whatever window appears, the rows only
    // from a query window.
    amb::test::onModal([this](QWidget* Window) {
      Caption = Window->windowTitle();
      if (auto* grid = qobject_cast<TShowQueryForm*>(Window)) {
        TDataSet* ds = grid->GetDataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
          Rows << ds->FieldByName(QStringLiteral("City"))->AsString().trimmed() + QLatin1Char('=') +
                      ds->FieldByName(QStringLiteral("Amount"))->AsString();
      }
      Window->close();
    });
    W.BtnOk->click();
    QApplication::processEvents();
  }

  // Declared before User, so the folder is removed only after the settings file object is gone.
  QTemporaryDir Dir;
  std::unique_ptr<TAmbIniFile> User;
  QString Caption;
  QStringList Rows;
};

TEST_F(FormReportTest, RunsTwiceWritesNothingAndStaysOpen) {
  amb::test::ScriptedPrompter prompter;  // any question fails the test
  TTableRec rec;
  rec.SetRecName(QStringLiteral("rep_base"));
  rec.DeclareFields({"id INT", "basetable VARCHAR(40)"});
  rec.SetKeyFields(QStringLiteral("id"), QString());
  rec.FieldByName(QStringLiteral("basetable"))->SetAsString(QStringLiteral("#rp r"));
  TPayReport w;
  // Emptied so that the check below proves the base table came from the record and not from the
  // constructor.
  w.Groups.BaseTable.clear();
  // An add mode would insert the record first in an ordinary edit window.
  w.SetModeAndRecord(actAdd, &rec);
  EXPECT_EQ(w.Groups.BaseTable, QStringLiteral("#rp r"));
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.BtnOk->text(), U("Выполнить"));
  EXPECT_EQ(w.windowTitle(), U("Платежи по городам"));
  EXPECT_TRUE(w.FilterForm()->isVisibleTo(&w));

  w.City->SetValueText(0, U("тул"));
  w.City->SetIsOn(true);
  Run(w);
  EXPECT_EQ(Caption, U("Платежи по городам"));
  // The sum may be printed with or without the four decimals of NUMERIC(19,4), so both spellings
  // pass.
  EXPECT_TRUE(Rows.contains(U("Тула=150")) || Rows.contains(U("Тула=150.0000"))) << Rows.join(' ').toStdString();
  EXPECT_FALSE(Rows.join(' ').contains(U("Орел")));
  EXPECT_FALSE(w.Query->Active());

  // The value "тул" stays in the filter; switching it off alone must bring Орел back.
  w.City->SetIsOn(false);
  Run(w);
  EXPECT_EQ(w.Builds, 2);
  EXPECT_TRUE(Rows.join(' ').contains(U("Орел"))) << Rows.join(' ').toStdString();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM rep_base")), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM rep_pays")), 3);

  w.close();
  QApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

TEST_F(FormReportTest, WhereClauseAndCaptions) {
  TPayReport w;
  QString text;
  w.GetWhereClause(text);
  EXPECT_TRUE(text.isEmpty()) << text.toStdString();
  w.Kind->SetValueText(0, U("аванс"));
  w.Kind->SetIsOn(true);
  w.GetWhereClause(text);
  EXPECT_TRUE(text.startsWith(QStringLiteral("WHERE "))) << text.toStdString();
  QString bare;
  // GetWhere gives the same condition without the keyword.
  w.GetWhere(bare);
  EXPECT_EQ(QStringLiteral("WHERE ") + bare, text);

  // A report id only names the stored layouts: the window and the result keep the caption.
  w.Groups.SetReportId(U("ПлатГород"));
  // With no record the base table set in the constructor stays in use. The filter on "аванс" is
  // still on, so the run below groups only the payments of 100 and 25.
  w.SetModeAndRecord(actView, nullptr);
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.windowTitle(), U("Платежи по городам"));
  EXPECT_TRUE(w.BtnOk->isVisible()) << "view mode hides the run button";
  Run(w);
  EXPECT_EQ(Caption, U("Платежи по городам"));
  EXPECT_EQ(Rows.size() >= 1, true);
  w.close();
}

TEST_F(FormReportTest, EmptyPagesAndMissingBaseTable) {
  TFormReport w;
  w.SetModeAndRecord(actView, nullptr);
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.windowTitle(), U("Отчет"));
  EXPECT_FALSE(w.FilterForm()->isVisibleTo(&w));
  EXPECT_FALSE(w.GroupEditor()->isVisibleTo(&w));
  w.close();

  // This record has no basetable field, and a report cannot take its base table from it: the call
  // throws.
  TTableRec rec;
  rec.SetRecName(QStringLiteral("rep_base"));
  rec.DeclareFields({"id INT"});
  TFormReport other;
  EXPECT_THROW(other.SetModeAndRecord(actView, &rec), EAmbError);
}

// A failing report SQL leaves the window open with its query closed.
TEST_F(FormReportTest, FailedRunClosesTheQuery) {
  // BuildQuery itself succeeds, since it only sets the text; the error comes when the SQL is
  // executed.
  class TBadReport : public TFormReport {
  public:
    void BuildQuery() override { Query->SQL().SetText(QStringLiteral("SELECT * FROM no_such_table")); }
  } w;
  w.SetModeAndRecord(actView, nullptr);
  w.show();
  QApplication::processEvents();
  // Called directly and not through the button, so the exception reaches the test without crossing
  // Qt's signal delivery, which does not support exceptions.
  EXPECT_ANY_THROW(w.RunReport());
  EXPECT_FALSE(w.Query->Active());
  EXPECT_TRUE(w.isVisible());
  w.close();
}

}  // namespace
