// The journal-order over advance reports and its filter dialog, on a small fixture of reports,
// documents and entries.
#include "BuhSql.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "EntryPagesFixture.h"
#include "FldEdit.h"
#include "FormFltRspMisRep.h"
#include "GridRspMisRep.h"
#include "GuiTest.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "ScriptedPrompter.h"

#include "AmbSqlIniFile.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>

using entrytest::U;

namespace {

// Gives each test a settings store in its own temporary folder and the same rows in the database.
// The report options are reached through a global function and outlive a window or a test, so they
// are reset on both sides of every test.
class RspMisRepTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    ASSERT_TRUE(Dir.isValid());
    ASSERT_TRUE(OpenSettingsStore(Dir.path()));
    // The reset comes after the store is opened because the options take their Isp and Prov texts
    // from it; with the new folder open, texts of an earlier test cannot get in.
    ResetRspMisRepOptions();
    // Reports: 1 closed with an opening balance, 2 closed with nothing but an entry, 3 open with
    // one entry on 208 in the period (and one on 2080), 4 open with two entries.
    Admin->Exec(U("TRUNCATE RSPDOC, RspMission, Employee;"
                  "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, SrcFin) VALUES ('P1','208.21','21','Подотчет',0,1),"
                  " ('P1','2080','2080','Прочее',0,1);"
                  "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (1,'11','Иванов','',''), (2,'12','Петров','',''),"
                  " (3,'13','Сидоров','',''), (4,'14','Кузнецов','','');"
                  "INSERT INTO RspMission (Id, DateReg, DateRep, CodeEmp, Closed, SrcFin) VALUES"
                  " (1, '") + Iso(1, 10) + U("', '") + Iso(1, 20) + U("', 1, 1, 2), (2, '") + Iso(3, 2) + U("', '") + Iso(3, 4) +
                U("', 2, 1, 2), (3, '") + Iso(3, 5) + U("', '") + Iso(3, 25) + U("', 3, 0, 1), (4, '") + Iso(3, 6) + U("', '") + Iso(3, 26) +
                U("', 4, 0, 1);"
                  "INSERT INTO RSPDOC (Code, NumDoc, DateReg, SumDoc, FlgDir, CodeEmp, Table_Id, CodeDoc, RspMis) VALUES"
                  " (11, 1, '") + Iso(1, 15) + U("', 100, 0, 1, 'rspdoc', 11, 1), (21, 2, '") + Iso(3, 3) + U("', 0, 0, 2, 'rspdoc', 21, 2),"
                  " (31, 3, '") + Iso(3, 10) + U("', 50, 0, 3, 'rspdoc', 31, 3), (41, 4, '") + Iso(3, 11) +
                U("', 70, 0, 4, 'korder', 9, 4), (42, 5, '") + Iso(3, 12) + U("', 30, 1, 4, 'rspdoc', 42, 4);"
                  "INSERT INTO BUHPROV (Plan_Id, NumDoc, DateDoc, DateReg, Deb, Cre, SumPrv, HTable_Id, HDoc_Id, Table_Id, Doc_Id) VALUES"
                  " ('P1','1','") + Iso(1, 15) + U("','") + Iso(1, 15) + U("','208.21','201',100,'rspdoc',11,'rspdoc',11),"
                  " ('P1','2','") + Iso(3, 3) + U("','") + Iso(3, 3) + U("','208','201',5,'rspdoc',21,'rspdoc',21),"
                  " ('P1','3','") + Iso(3, 10) + U("','") + Iso(3, 14) + U("','208.21','201',50,'rspdoc',31,'rspdoc',31),"
                  " ('P1','3','") + Iso(3, 10) + U("','") + Iso(3, 14) + U("','2080','201',7,'rspdoc',31,'rspdoc',31),"
                  " ('P1','9','") + Iso(3, 11) + U("','") + Iso(3, 11) + U("','208','201',70,'korder',9,'korder',9),"
                  " ('P1','5','") + Iso(3, 12) + U("','") + Iso(3, 12) + U("','201','208',30,'rspdoc',42,'rspdoc',42);"));
    // The period is March. Document 11 and its entry, both of 15 January, lie before it and form
    // the opening balance of 100 of report 1; what is dated 3 to 12 March counts as turnover.
    TRspMisRepOptions& o = RspMisRepOptions();
    o.DateBeg = D(3, 1);
    o.DateEnd = D(3, 31);
  }
  // Undoes SetUp in reverse: the options first, then the store, then the base fixture.
  void TearDown() override {
    ResetRspMisRepOptions();
    FreeSettingsStore();
    EntryPagesTest::TearDown();
  }
  // The rows as "name|report date|entry date|debit>credit|doc: beg in out end|entries: beg deb cre end".
  QStringList Rows(TGridRspMisRep& W) {
    QStringList rows;
    TDataSet* ds = W.GetDataSet();
    // NULL becomes "-", so the expected rows tell a missing sum from a real zero: "50 0 50" has a
    // zero turnover, "50 - 50" has none at all.
    const auto money = [ds](const char* F) {
      TField* f = ds->FieldByName(QLatin1String(F));
      return f->IsNull() ? QStringLiteral("-") : f->AsCurrency().ToString(0);
    };
    const auto date = [ds](const char* F) {
      TField* f = ds->FieldByName(QLatin1String(F));
      return f->IsNull() ? QString() : f->AsDateTime().ToDate().toString(QStringLiteral("MM-dd"));
    };
    // Starts from the first row each time, so it can be called twice on one window, and leaves the
    // dataset at its end. The first five characters of the report date are day and month, as in
    // 20.01, which keeps the year out of the expected texts.
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("EmpName"))->DisplayText() + QLatin1Char('|') +
                  ds->FieldByName(QStringLiteral("DateRep"))->DisplayText().left(5) + QLatin1Char('|') + date("DateReg") + QLatin1Char('|') +
                  ds->FieldByName(QStringLiteral("Deb"))->DisplayText() + QLatin1Char('>') + ds->FieldByName(QStringLiteral("Cre"))->DisplayText() +
                  QLatin1Char('|') + QStringList{money("SumBegDoc"), money("SumInDoc"), money("SumOutDoc"), money("SumEndDoc")}.join(' ') +
                  QLatin1Char('|') + QStringList{money("SumBegPrv"), money("SumDebPrv"), money("SumCrePrv"), money("SumEndPrv")}.join(' ');
    return rows;
  }
  QTemporaryDir Dir;
};

// The whole journal-order: a closed report with an opening balance stays, the closed one with
// nothing but an entry goes, a single-entry report is one line with that entry, 208.21 counts
// and 2080 does not, a report with two entries lists them under it.
TEST_F(RspMisRepTest, JournalOrderRows) {
  TGridRspMisRep w;
  w.Reopen();
  // Кузнецов took 70 by document 41 and gave back 30 by document 42, which leaves 40. Сидоров
  // shows 50 and not 57, since the entry of 7 on 2080 is left out, and its date is DateReg, the
  // 14th, not DateDoc, the 10th. The total closes at 100 + 40 + 50 = 190.
  const QStringList expected{
      U("Иванов|20.01||>|100 - - 100|100 - - 100"),
      U("Кузнецов|26.03||>|- 70 30 40|- 70 30 40"),
      U("||03-11|208>201|- - - -|- 70 0 -"),
      U("||03-12|201>208|- - - -|- 0 30 -"),
      U("Сидоров|25.03|03-14|208.21>201|- 50 - 50|- 50 0 50"),
      U("ИТОГО|||>|100 120 30 190|100 120 30 190"),
  };
  EXPECT_EQ(Rows(w), expected);
  EXPECT_FALSE(TableExists(w.WorkTable())) << "the working table is dropped";
  EXPECT_TRUE(w.windowTitle().startsWith(U("Журнал-ордер "))) << w.windowTitle().toStdString();
}

// The switches: closed reports kept, sources of finance (none ticked: no condition), totals by
// account pairs.
TEST_F(RspMisRepTest, OptionsChangeTheRows) {
  // Names holds the first column of every expected row; an empty string stands for a row without
  // an employee, which is an entry under its report or an account total.
  struct Case {
    const char* Name;
    bool WithClosed;
    int SrcFinMask;
    bool AccTotals;
    QStringList Names;
  };
  // Source n is bit n-1 of the mask. Mask 1 keeps reports 3 and 4, which have SrcFin 1; mask 3
  // adds SrcFin 2 and so report 1, while report 2 still drops out as closed.
  const Case cases[] = {
      {"with closed", true, 0, false, {U("Иванов"), U("Кузнецов"), QString(), QString(), U("Петров"), U("Сидоров"), U("ИТОГО")}},
      {"budget source", false, 1, false, {U("Кузнецов"), QString(), QString(), U("Сидоров"), U("ИТОГО")}},
      {"two sources", false, 3, false, {U("Иванов"), U("Кузнецов"), QString(), QString(), U("Сидоров"), U("ИТОГО")}},
      {"account totals", false, 0, true, {U("Иванов"), U("Кузнецов"), QString(), QString(), U("Сидоров"), U("ИТОГО"), QString(), QString(), QString()}},
  };
  for (const Case& c : cases) {
    // This is a reference to the shared options, so each pass sets all three switches again;
    // otherwise one case would run with the settings of the one before.
    TRspMisRepOptions& o = RspMisRepOptions();
    o.WithClosed = c.WithClosed;
    o.SrcFinMask = c.SrcFinMask;
    o.AccTotals = c.AccTotals;
    TGridRspMisRep w;
    w.Reopen();
    QStringList names;
    for (const QString& row : Rows(w)) names << row.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(names, c.Names) << c.Name;
    if (c.AccTotals) {
      const QStringList rows = Rows(w);
      // Six rows come before the account totals: three reports, two entries under Кузнецов and the
      // grand total. The totals hold the turnover of the period only, so 208.21>201 gives 50 and
      // not 150 with the January entry.
      EXPECT_EQ(rows.mid(6), (QStringList{U("|||201>208|- - - -|- 0 30 -"), U("|||208>201|- - - -|- 70 0 -"),
                                          U("|||208.21>201|- - - -|- 50 0 -")}))
          << c.Name;
    }
  }
}

// With "Выводить КБК" the accounts show with their CBC and COSGU, and the account totals keep
// the codes apart.
TEST_F(RspMisRepTest, ByCbcShowsCodes) {
  // Only the debit side of the 208.21 entry of document 31 gets codes. The other accounts stay
  // without them, so coded and plain texts are compared in one run.
  Admin->Exec(QStringLiteral("UPDATE BUHPROV SET DebCBC='07501234567890123244', DebCOSGU='211' WHERE Doc_Id=31 AND Deb='208.21'"));
  TRspMisRepOptions& o = RspMisRepOptions();
  o.ByCbc = true;
  o.AccTotals = true;
  TGridRspMisRep w;
  w.Reopen();
  TDataSet* ds = w.GetDataSet();
  QStringList debits;
  // Rows with NN 1 are the two entries under Кузнецов. Leaving them out turns nine rows into
  // seven: three reports, the grand total and three account totals.
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("NN"))->AsInteger() != 1) debits << ds->FieldByName(QStringLiteral("Deb"))->DisplayText();
  const QString coded = FullAccountText(QStringLiteral("07501234567890123244"), QStringLiteral("208.21"), QStringLiteral("211"));
  // If the codes did not change the text, the list below would match even with the codes lost, so
  // this is checked first.
  EXPECT_NE(coded, QStringLiteral("208.21"));
  // Rows without an account pass through the same formatting, so their expected text is taken from
  // FullAccountText and not assumed to be empty.
  const QString none = FullAccountText(QString(), QString(), QString());
  EXPECT_EQ(debits, (QStringList{none, none, coded, none, FullAccountText(QString(), QStringLiteral("201"), QString()),
                                 FullAccountText(QString(), QStringLiteral("208"), QString()), coded}));
}

TEST(RspAccount208, LiteralPrefix) {
  // The dot belongs to the prefix: 208 and 208.21 match, 2080 does not. The doubled backslash is
  // one character in the SQL.
  EXPECT_EQ(RspAccount208Cond(QStringLiteral("Prv.Deb")), QStringLiteral("(Prv.Deb='208' OR Prv.Deb LIKE '208.%' ESCAPE '\\')"));
}

// The dialog refuses a period that ends before it begins; OK keeps the options and stores the
// two texts.
TEST_F(RspMisRepTest, FilterDialog) {
  TFormFltRspMisRep form;
  form.Setup(RspMisRepOptions());
  form.ShowPlain();
  QApplication::processEvents();
  EXPECT_EQ(form.BtnOk->text(), U("Применить"));
  amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/cash-rsp-mis-rep-filter.png"));
  // 1 April is later than the end of the period, 31 March, so OK has to refuse.
  form.EDateBeg->setText(QDate(Y, 4, 1).toString(QStringLiteral("dd.MM.yyyy")));
  {
    // The answer is queued before the click that raises the message. The block ends the prompter
    // before the second OK, which is expected to ask nothing.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    form.BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Начальная дата больше конечной!")});
  }
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(RspMisRepOptions().DateBeg, D(3, 1)) << "nothing taken over";
  form.EDateBeg->setText(QDate(Y, 2, 1).toString(QStringLiteral("dd.MM.yyyy")));
  // The third source alone is bit 2, hence the mask of 4 below.
  form.ESrcFin3->setChecked(true);
  form.EAccTotals->setChecked(true);
  form.EIsp->setText(U("Бухгалтер Орлова"));
  form.EProv->setText(U("Главный бухгалтер Лебедева"));
  form.BtnOk->click();
  QApplication::processEvents();
  EXPECT_FALSE(form.isVisible());
  const TRspMisRepOptions& o = RspMisRepOptions();
  EXPECT_EQ(o.DateBeg, D(2, 1));
  EXPECT_EQ(o.SrcFinMask, 4);
  EXPECT_TRUE(o.AccTotals);
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("RspMisRep"), QStringLiteral("Isp"), QString()), U("Бухгалтер Орлова"));
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("RspMisRep"), QStringLiteral("Prov"), QString()), U("Главный бухгалтер Лебедева"));
  // A new run reads the texts back.
  ResetRspMisRepOptions();
  EXPECT_EQ(RspMisRepOptions().Prov, U("Главный бухгалтер Лебедева"));
}

// The window with its rows, and the footer texts of its printout.
TEST_F(RspMisRepTest, WindowAndFooter) {
  TRspMisRepOptions& o = RspMisRepOptions();
  o.Isp = U("Орлова");
  o.Prov = U("Лебедева");
  TGridRspMisRep w;
  w.Reopen();
  w.show();
  QApplication::processEvents();
  amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/cash-rsp-mis-rep.png"));
  // Called directly, so the footer captions are filled without printing. Each is a fixed word
  // followed by the text from the options.
  w.BeforePrintGrid();
  EXPECT_EQ(w.LIsp->Caption(), U("Исполнитель Орлова"));
  EXPECT_EQ(w.LProv->Caption(), U("Проверил Лебедева"));
}

}  // namespace
