// The main book and the totals by journals on the real test cluster: a chart of an active
// account with two sub-accounts, a passive one, an active-passive one and an unused one; three
// journals (the third without entries), two centres, entries before the period, in February and
// March, and one without a journal. The figures are computed by hand from the fixture.
#include "AccReportUtils.h"
#include "AmbDBGrid.h"
#include "AmbDBGridView.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FormFltMBook.h"
#include "GridJO0511802Pril.h"
#include "GridMB0511811ZhOp.h"
#include "GridMainBook.h"
#include "GridProv.h"
#include "GridProvDblClick.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "QueryUtils.h"
#include "ReportTestFixture.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

class MainBookTest : public ReportTestFixture {
protected:
  void SetUp() override {
    Connect();
    Admin->Exec(U(
        "TRUNCATE buhplan, buhost, BUHPROV, BUHZHO;"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo) VALUES"
        " ('P1','101','101','Активный',1,0,0), ('P1','101.1','1','Первый',0,0,0), ('P1','101.2','2','Второй',0,0,0),"
        " ('P1','201','201','Пассивный',0,1,0), ('P1','401','401','Результат',1,2,0), ('P1','401.10','10','Текущий',0,2,0),"
        " ('P1','601','601','Пустой',0,0,0),"
        " ('P1','602','602','Сторно',0,0,0), ('P1','603','603','Встречный',0,0,0);"
        "INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) VALUES (11,'P1','1','Касса'), (12,'P1','2','Банк'), (13,'P1','3','Без оборотов'),"
        " (14,'P2','1','Чужой план');"
        "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, DebBeg, CreBeg) VALUES"
        " ('P1','101.1','2025-01-01',1,20,1000,0), ('P1','201','2025-01-01',1,20,0,500), ('P1','401.10','2025-01-01',1,20,50,0);"
        // Key, debit, credit, sum, date, debit and credit centre, journal.
        "INSERT INTO BUHPROV (KeyProv, Plan_Id, Deb, Cre, SumPrv, DateReg, DebReg, CreReg, ZhoCode, BudCode) VALUES"
        " (1,'P1','101.1','201',300,'2025-02-01',20,20,11,1),"
        " (2,'P1','101.2','101.1',40,'2025-02-10',7,20,11,1),"
        " (3,'P1','401.10','101.1',25,'2025-02-10',20,20,12,1),"
        " (4,'P1','101.1','401.10',15,'2025-03-05',20,20,12,1),"
        " (5,'P1','101.1','201',7,'2025-01-20',20,20,11,1),"
        " (6,'P1','201','101.2',10,'2025-02-20',7,7,NULL,1),"
        " (7,'P2','101.1','201',999,'2025-02-10',20,20,14,1),"
        // Reversed in another journal: no turnover in all, but in each journal.
        " (8,'P1','602','603',5,'2025-02-11',20,20,11,1), (9,'P1','602','603',-5,'2025-02-12',20,20,12,1);"));
    OpenWorkstation();
    BuhRepDateBeg() = D(2025, 2, 1);
    BuhRepDateEnd() = D(2025, 3, 31);
  }

  // Money as a plain number, an empty amount as 0.
  static QString Cell(TField* F) {
    if (F->DataType() == ftBCD || F->DataType() == ftFMTBcd || F->DataType() == ftCurrency || F->DataType() == ftFloat)
      return F->IsNull() ? QStringLiteral("0") : QString::number(F->AsCurrency().ToDouble());
    QString text;
    if (F->OnGetText) F->OnGetText(*F, text, true);
    else text = F->AsString();
    return text.trimmed();
  }
  static QStringList Rows(TDataSet* Ds, const QStringList& Fields) { return ReportTestFixture::Rows(Ds, Fields, Cell); }
  static QStringList Titles(TAmbDBGrid* Grid) {
    QStringList out;
    for (int i = 0; i < Grid->Columns().Count(); ++i) out << Grid->Columns()[i]->Caption();
    return out;
  }
};

const QStringList kBookCols =
    QStringLiteral("Path Name DbBeg CrBeg DbSum1 CrSum1 DbSum2 CrSum2 DbObor CrObor DbEnd CrEnd").split(QLatin1Char(' '));

// The rows and columns of the main book: the journal without entries has no columns, the
// unused account goes, an account whose entries cancel out across journals stays, the totals sum the top-level accounts; with a base account there is no
// total row and a journal that only credits it shows only its "Кр" column; the head centre's
// choice of one centre leaves the other centre's entries out.
TEST_F(MainBookTest, RowsAndColumns) {
  const QStringList fixed{U("Счет"), U("Название счета"), U("Дб Нач.сальдо"), U("Кр Нач.сальдо")};
  const QStringList tail{U("Дб Итого"), U("Кр Итого"), U("Дб Кон.сальдо"), U("Кр Кон.сальдо")};
  struct Case {
    const char* Name;
    QString Account;
    bool OnlyOwnCou;
    QStringList Journals;
    QStringList Rows;
  } cases[] = {
      {"whole chart",
       {},
       false,
       {U("Дб 1"), U("Кр 1"), U("Дб 2"), U("Кр 2")},
       {U("101|Активный|1007|0|340|40|15|25|355|75|1287|0"), U("101.1|Первый|1007|0|300|40|15|25|315|65|1257|0"),
        U("101.2|Второй|0|0|40|0|0|0|40|10|30|0"), U("201|Пассивный|0|507|0|300|0|0|10|300|0|797"),
        U("401|Результат|50|0|0|0|25|15|25|15|60|0"), U("401.10|Текущий|50|0|0|0|25|15|25|15|60|0"),
        U("602|Сторно|0|0|5|0|-5|0|0|0|0|0"), U("603|Встречный|0|0|0|5|0|-5|0|0|0|0"),
        U("|ИТОГО|1057|507|345|345|35|35|390|390|1347|797")}},
      {"base account credited by one journal", QStringLiteral("201"), false, {U("Кр 1")}, {U("201|Пассивный|0|507|0|300|0|0|10|300|0|797")}},
      {"one centre of the head's choice",
       QStringLiteral("101"),
       true,
       {U("Дб 1"), U("Кр 1"), U("Дб 2"), U("Кр 2")},
       {U("101|Активный|1007|0|300|40|15|25|315|65|1257|0"), U("101.1|Первый|1007|0|300|40|15|25|315|65|1257|0")}},
  };
  for (const Case& c : cases) {
    BuhRepAcc() = c.Account;
    TGridMainBook w;
    ASSERT_NE(w.FltCou, nullptr);
    // Switched off, the head centre reports on every centre.
    w.FltCou->SetIsOn(false);
    if (c.OnlyOwnCou) w.FltCou->SetItemChecked(20, true);
    w.show();
    w.Reopen();
    EXPECT_EQ(Titles(w.Grid), fixed + c.Journals + tail) << c.Name;
    EXPECT_EQ(Rows(w.GetDataSet(), kBookCols), c.Rows) << c.Name;
    EXPECT_TRUE(NoWorkTables(TGridMainBook::WorkTables())) << c.Name;
  }
}

// A chart without journals gives the fixed columns only, the balances and turnovers still in
// them; a row whose only turnover was in journals goes.
TEST_F(MainBookTest, WithoutJournals) {
  Admin->Exec(QStringLiteral("DELETE FROM BUHZHO WHERE Plan_Id='P1'"));
  TGridMainBook w;
  w.FltCou->SetIsOn(false);
  w.show();
  w.Reopen();
  EXPECT_EQ(Titles(w.Grid), (QStringList{U("Счет"), U("Название счета"), U("Дб Нач.сальдо"), U("Кр Нач.сальдо"), U("Дб Итого"), U("Кр Итого"),
                                         U("Дб Кон.сальдо"), U("Кр Кон.сальдо")}));
  EXPECT_EQ(Rows(w.GetDataSet(), QStringLiteral("Path Name DbBeg CrBeg DbObor CrObor DbEnd CrEnd").split(QLatin1Char(' '))),
            (QStringList{U("101|Активный|1007|0|355|75|1287|0"), U("101.1|Первый|1007|0|315|65|1257|0"), U("101.2|Второй|0|0|40|10|30|0"),
                         U("201|Пассивный|0|507|10|300|0|797"), U("401|Результат|50|0|25|15|60|0"), U("401.10|Текущий|50|0|25|15|60|0"),
                         U("|ИТОГО|1057|507|390|390|1347|797")}));
  EXPECT_TRUE(NoWorkTables(TGridMainBook::WorkTables()));
}

// By centre each account is followed by its centres' rows with their own journal turnovers; the
// total row counts the accounts only.
TEST_F(MainBookTest, ByCentre) {
  BuhRepAcc() = QStringLiteral("101");
  TGridMainBook w;
  w.FltCou->SetIsOn(false);
  w.ByBranch = true;
  w.show();
  w.Reopen();
  const QStringList rows = Rows(w.GetDataSet(), QStringLiteral("Path Reg DbSum1 CrSum1 DbSum2 CrSum2 DbObor CrObor").split(QLatin1Char(' ')));
  EXPECT_EQ(rows, (QStringList{U("101||340|40|15|25|355|75"), U("|7|40|0|0|0|40|10"), U("|20|300|40|15|25|315|65"),
                               U("101.1||300|40|15|25|315|65"), U("|20|300|40|15|25|315|65"), U("101.2||40|0|0|0|40|10"),
                               U("|7|40|0|0|0|40|10")}));
  w.resize(1100, 360);
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/chiefacc_main_book.png")));
  TDataSet* ds = w.GetDataSet();
  ds->First();
  ds->Next();
  TField* name = ds->FieldByName(QStringLiteral("Name"));
  QString text;
  name->OnGetText(*name, text, true);
  EXPECT_EQ(text, QStringLiteral("  ") + CouNumberText(7));
}

// A journal column opens the entries of that journal with the row's account or a sub-account on
// its side within the period; the fixed columns and the total row open nothing.
TEST_F(MainBookTest, DrillDown) {
  QStringList seen;
  AccReportDrillHook = [&](TGridProvDblClick* Drill) { seen << DrillKeys(Drill).join(QLatin1Char(',')); };
  TGridMainBook w;
  w.FltCou->SetIsOn(false);
  w.show();
  w.Reopen();
  TDataSet* ds = w.GetDataSet();
  const auto click = [&](const char* Path, const char* Field) {
    for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("Path"))->AsString().trimmed() != QLatin1String(Path); ds->Next()) {
    }
    ASSERT_FALSE(ds->Eof()) << Path;
    w.Grid->SetSelectedField(ds->FieldByName(QLatin1String(Field)));
    w.GridDblClick();
  };
  click("101", "DbSum1");
  click("101", "CrSum2");
  click("201", "CrSum1");
  click("101.1", "DbSum2");
  click("101", "DbObor");
  click("", "DbSum1");
  EXPECT_EQ(seen, (QStringList{QStringLiteral("1,2"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("4")}));
  // A centre row opens its own centre's entries; the head's choice of a centre is tested on the
  // column's side, as the book counted it.
  seen.clear();
  BuhRepAcc() = QStringLiteral("101");
  w.ByBranch = true;
  w.Reopen();
  for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("Reg"))->AsInteger() != 7; ds->Next()) {
  }
  ASSERT_FALSE(ds->Eof());
  w.Grid->SetSelectedField(ds->FieldByName(QStringLiteral("DbSum1")));
  w.GridDblClick();
  w.ByBranch = false;
  w.FltCou->SetItemChecked(20, true);
  w.Reopen();
  click("101", "DbSum1");
  EXPECT_EQ(seen, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
}

// The filter shows the shared parameters and the centres of the window's choice; "Выключить все"
// clears the list and "Применить" writes it back with the breakdown and the period.
TEST_F(MainBookTest, Filter) {
  TGridMainBook w;
  ASSERT_NE(w.FltCou, nullptr);
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* f = qobject_cast<TFormFltMBook*>(QApplication::activeModalWidget());
    ASSERT_NE(f, nullptr);
    shown = true;
    EXPECT_EQ(f->ERegEdit->text(), U("20 - ") + CouName(20));
    EXPECT_TRUE(f->ERegList->isEnabled());
    f->N2Click();
    EXPECT_EQ(f->ERegEdit->text(), QString());
    for (int i = 0; i < f->ERegList->count(); ++i)
      if (f->ERegList->item(i)->data(Qt::UserRole).toInt() == 7) f->ERegList->item(i)->setCheckState(Qt::Checked);
    f->EByBranch->setChecked(true);
    f->BtnOk->click();
  });
  ASSERT_TRUE(w.EditFilter());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(w.ByBranch);
  EXPECT_TRUE(w.FltCou->GetItemByCode(7).Checked);
  EXPECT_FALSE(w.FltCou->GetItemByCode(20).Checked);
  EXPECT_EQ(BuhRepDateEnd(), D(2025, 3, 31));
}

// The totals by journals: months in order, one column per journal present ordered by its code,
// the entries without a journal in the bare column "F" left empty, "ИТОГО" last; an entry with
// both sides under the account counts once; a period without entries gives no journal columns.
TEST_F(MainBookTest, TotalsByJournals) {
  struct Case {
    const char* Name;
    QString Account;
    TDateTime Beg, End;
    QStringList Titles;
    QStringList Rows;
  } cases[] = {
      {"whole chart",
       {},
       D(2025, 2, 1),
       D(2025, 3, 31),
       {U("Период"), U("ж/о №1"), U("ж/о №2"), U("ж/о №")},
       {U("фев.2025|345|20|0"), U("мар.2025|0|15|0"), U("ИТОГО|345|35|0")}},
      {"both sides under the account", QStringLiteral("101"), D(2025, 2, 1), D(2025, 2, 28), {U("Период"), U("ж/о №1"), U("ж/о №2"), U("ж/о №")},
       {U("фев.2025|340|25|0"), U("ИТОГО|340|25|0")}},
      {"no entries", {}, D(2024, 2, 1), D(2024, 2, 28), {U("Период")}, {}},
  };
  for (const Case& c : cases) {
    BuhRepAcc() = c.Account;
    BuhRepDateBeg() = c.Beg;
    BuhRepDateEnd() = c.End;
    TGridMB0511811ZhOp w;
    if (w.FltCou) w.FltCou->SetIsOn(false);
    w.show();
    w.Reopen();
    EXPECT_EQ(Titles(w.Grid), c.Titles) << c.Name;
    QStringList fields{QStringLiteral("DateMY")};
    for (const auto& j : w.Journals()) fields << j.Column();
    EXPECT_EQ(Rows(w.GetDataSet(), fields), c.Rows) << c.Name;
    EXPECT_TRUE(NoWorkTables(TGridMB0511811ZhOp::WorkTables())) << c.Name;
  }
}

}  // namespace

namespace {

QStringList PrilRows(TGridJO0511802Pril& W) {
  QStringList out;
  TDataSet* ds = W.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList cells{W.AccText().trimmed()};
    for (const char* f : {"DebSum", "CreSum"}) {
      TField* F = ds->FieldByName(QLatin1String(f));
      cells << (F->IsNull() ? QStringLiteral("0") : QString::number(F->AsCurrency().ToDouble()));
    }
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

}  // namespace

// The appendix's rows: journal headers and totals only when no journal is chosen; by day a
// header and a total per day; correspondents only with an account; account totals; the centre
// tested on the other side of the entry; every total over the account rows only.
TEST_F(MainBookTest, AppendixRows) {
  const QString z = ZhoNumCaption() + QLatin1Char(' ');
  struct Case {
    const char* Name;
    QString Account;
    int Zho, Cou;
    bool ByDay, AccTotals;
    QStringList Rows;
  } cases[] = {
      {"every journal",
       {},
       0,
       0,
       false,
       false,
       {z + U("1|0|0"), U("101.1|300|40"), U("101.2|40|0"), U("201|0|300"), U("602|5|0"), U("603|0|5"), U("Итого по ") + z + U("1|345|345"), z + U("2|0|0"),
        U("101.1|15|25"), U("401.10|25|15"), U("602|-5|0"), U("603|0|-5"), U("Итого по ") + z + U("2|35|35"), z.trimmed() + U("|0|0"), U("101.2|0|10"),
        U("201|10|0"), U("Итого по ") + z.trimmed() + U("|10|10"), U("ВСЕГО|390|390")}},
      {"one journal by day with an account",
       QStringLiteral("101"),
       12,
       0,
       true,
       true,
       {U("10.02.2025|0|0"), U("101.1|0|25"), U("401.10|0|25"), U("Итого по 101.1|0|25"), U("Итого за 10.02.2025|0|25"), U("05.03.2025|0|0"),
        U("101.1|15|0"), U("401.10|15|0"), U("Итого по 101.1|15|0"), U("Итого за 05.03.2025|15|0"), U("ВСЕГО|15|25")}},
      {"centre on the other side",
       {},
       0,
       7,
       false,
       false,
       {z + U("1|0|0"), U("101.1|0|40"), U("Итого по ") + z + U("1|0|40"), z.trimmed() + U("|0|0"), U("101.2|0|10"), U("201|10|0"), U("Итого по ") + z.trimmed() + U("|10|10"),
        U("ВСЕГО|10|50")}},
  };
  for (const Case& c : cases) {
    ResetPrilParams();
    BuhRepAcc() = c.Account;
    PrilZhoCode() = c.Zho;
    PrilByDay() = c.ByDay;
    PrilAccTotals() = c.AccTotals;
    TGridJO0511802Pril w;
    w.CouNo = c.Cou;
    w.show();
    w.Reopen();
    QStringList want = c.Rows;
    for (QString& r : want) r = r.trimmed();
    QStringList got = PrilRows(w);
    for (QString& r : got) r = r.trimmed();
    EXPECT_EQ(got, want) << c.Name;
    if (c.ByDay) {
      EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/chiefacc_jo_appendix.png")));
    }
    EXPECT_TRUE(NoWorkTables(TGridJO0511802Pril::WorkTables())) << c.Name;
  }
}

// The appendix's drill-down opens the entries of the row's account, CBC, COSGU and journal, an
// empty CBC only the entries without one; a correspondent's row adds the correspondent; the
// account column, an empty amount, a journal header and the grand total open nothing.
TEST_F(MainBookTest, AppendixDrillDown) {
  Admin->Exec(U("INSERT INTO BUHPROV (KeyProv, Plan_Id, Deb, Cre, SumPrv, DateReg, DebReg, CreReg, ZhoCode, BudCode, DebCBC) VALUES"
                " (10,'P1','101.1','201',50,'2025-04-02',20,20,11,1,'K1')"));
  QStringList seen;
  AccReportDrillHook = [&](TGridProvDblClick* Drill) { seen << DrillKeys(Drill).join(QLatin1Char(',')); };
  ResetPrilParams();
  BuhRepDateEnd() = D(2025, 4, 30);
  TGridJO0511802Pril w;
  w.CouNo = 0;
  w.show();
  w.Reopen();
  TDataSet* ds = w.GetDataSet();
  const auto click = [&](int Zho, int NN, const char* Acc, const char* Cbc, const char* Field) {
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("ZhoCode"))->AsInteger() == Zho && ds->FieldByName(QStringLiteral("NN"))->AsInteger() == NN &&
          ds->FieldByName(QStringLiteral("Acc"))->AsString().trimmed() == QLatin1String(Acc) &&
          ds->FieldByName(QStringLiteral("AccCBC"))->AsString().trimmed() == QLatin1String(Cbc))
        break;
    ASSERT_FALSE(ds->Eof()) << Acc;
    w.Grid->SetSelectedField(ds->FieldByName(QLatin1String(Field)));
    w.GridDblClick();
  };
  click(11, 2, "101.1", "", "DebSum");
  click(11, 2, "101.1", "K1", "DebSum");
  click(0, 2, "201", "", "DebSum");
  click(11, 2, "101.1", "", "Acc");
  click(11, 2, "101.2", "", "CreSum");
  click(11, 0, "", "", "DebSum");
  click(0, 7, "", "", "DebSum");
  click(11, 6, "", "", "DebSum");
  EXPECT_EQ(seen, (QStringList{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("1,2,8,10")}));
  seen.clear();
  BuhRepAcc() = QStringLiteral("101");
  PrilZhoCode() = 12;
  w.Reopen();
  for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("NN"))->AsInteger() != 3; ds->Next()) {
  }
  ASSERT_FALSE(ds->Eof());
  w.Grid->SetSelectedField(ds->FieldByName(QStringLiteral("CreSum")));
  w.GridDblClick();
  // A correspondent's row under an account without CBC leaves out that account's entries with
  // one (the April entry), as the row's amount does.
  PrilZhoCode() = 11;
  w.Reopen();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("NN"))->AsInteger() == 3 && ds->FieldByName(QStringLiteral("Cor"))->AsString().trimmed() == QLatin1String("201") &&
        ds->FieldByName(QStringLiteral("AccCBC"))->AsString().trimmed().isEmpty())
      break;
  ASSERT_FALSE(ds->Eof());
  EXPECT_EQ(ds->FieldByName(QStringLiteral("DebSum"))->AsCurrency().ToDouble(), 300);
  w.Grid->SetSelectedField(ds->FieldByName(QStringLiteral("DebSum")));
  w.GridDblClick();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("3"), QStringLiteral("1")}));
}
