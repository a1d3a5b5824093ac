// The main book of the state form on the real test cluster: a passive account and an
// active-passive one with collapsed balances (split into one sub-account kept by COSGU), two
// journals, two centres, balances closed on 1 January by CBC and COSGU, an entry in January and
// three in February and March. The figures are computed by hand from the fixture.
#include "AccReportUtils.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "Firm.h"
#include "GridMB0511811.h"
#include "GridProvDblClick.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportTestFixture.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

class MB0511811Test : public ReportTestFixture {
protected:
  void SetUp() override {
    Connect();
    ResetMB0511811Options();
    Admin->Exec(U(
        "TRUNCATE buhplan, buhost, BUHPROV, BUHZHO;"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, ByCosgu) VALUES"
        " ('P1','201','201','Пассивный',0,1,0,0), ('P1','401','401','Результат',1,2,0,0), ('P1','401.10','10','Текущий',0,2,0,1);"
        "INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) VALUES (11,'P1','1','Касса'), (12,'P1','2','Банк');"
        // The account totals stand in the rows without COSGU, their COSGU parts beside them.
        "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg) VALUES"
        " ('P1','201','2025-01-01',1,20,'K1','',0,500), ('P1','401.10','2025-01-01',1,20,'K2','',80,0),"
        " ('P1','401.10','2025-01-01',1,20,'K2','211',80,0);"
        "INSERT INTO BUHPROV (KeyProv, Plan_Id, Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU, SumPrv, DateReg, DebReg, CreReg, ZhoCode, BudCode) VALUES"
        " (1,'P1','201','K1',NULL,'401.10','K2','211',600,'2025-01-15',20,20,11,1),"
        " (2,'P1','401.10','K2','211','201','K1',NULL,30,'2025-02-10',20,20,11,1),"
        " (3,'P1','401.10','K2','212','201','K1',NULL,20,'2025-02-20',7,7,12,1),"
        " (4,'P1','201','K1','130','401.10','K2','211',10,'2025-03-05',20,20,12,1);"));
    OpenWorkstation();
    SetCurrentBudCode(1);
    BuhRepDateBeg() = D(2025, 2, 1);
    BuhRepDateEnd() = D(2025, 3, 31);
    MB0511811Options().YearBeg = D(2025, 1, 1);
  }
  void TearDown() override {
    SetCurrentBudCode(0);
    ResetMB0511811Options();
    ReportTestFixture::TearDown();
  }

  static QString Money(TField* F) { return F->IsNull() ? QStringLiteral("0") : QString::number(F->AsCurrency().ToDouble()); }
  static QStringList Rows(TGridMB0511811& W) {
    QStringList out;
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList cells{W.PathGetText().trimmed()};
      for (const char* f : {"DbBegYear", "CrBegYear", "DbBegMonth", "CrBegMonth", "DebSum", "CreSum", "DbEndMonth", "CrEndMonth"})
        cells << Money(ds->FieldByName(QLatin1String(f)));
      cells << ds->FieldByName(QStringLiteral("ZhoShifr"))->AsString().trimmed();
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  static void Open(TGridMB0511811& W) {
    if (W.FltCou) W.FltCou->SetIsOn(false);
    W.show();
    W.Reopen();
  }
};

// Rows and sides by hand. 201 is passive: its net debit of 100 at the period start shows as -100
// credit; 401.10 collapses its balances to the side of the sign. A COSGU row with one journal
// takes its code; the journal rows without COSGU stay under the CBC row; the total sums the
// account rows only. In March alone each CBC row has one journal row and takes it. Without a
// budget there are no COSGU rows; with "Сумма по счету" the split account stands beside its
// sub-account and the total leaves it out. By centre each account is followed by its centres,
// each with its CBC rows.
TEST_F(MB0511811Test, RowsAndSides) {
  const QString c7 = CouNumberText(7).trimmed();
  const QString c20 = CouNumberText(20).trimmed();
  struct Case {
    const char* Name;
    bool ByCOSGU, ByZho, SumByAcc, ByCBC, ByBranch;
    int Bud;
    TDateTime Beg, End;
    QStringList Rows;
  } cases[] = {
      {"by CBC, COSGU and journal",
       true,
       true,
       false,
       true,
       false,
       1,
       D(2025, 2, 1),
       D(2025, 3, 31),
       {U("201|0|500|0|-100|10|50|0|-60|"), U("K1|0|500|0|-100|10|50|0|-60|"), U("K1|0|0|0|0|0|30|0|0|1"), U("K1|0|0|0|0|0|20|0|0|2"),
        U("K1-130|0|0|0|0|10|0|0|0|2"), U("401.10|80|0|0|520|50|10|0|480|"), U("K2|80|0|0|520|50|10|0|480|"), U("K2-211|80|0|0|520|30|10|0|500|"),
        U("K2-211|0|0|0|0|30|0|0|0|1"), U("K2-211|0|0|0|0|0|10|0|0|2"), U("K2-212|0|0|0|0|20|0|20|0|2"), U("ИТОГО|80|500|0|420|60|60|0|420|")}},
      {"March by journal only",
       false,
       true,
       false,
       true,
       false,
       1,
       D(2025, 3, 1),
       D(2025, 3, 31),
       {U("201|0|500|0|-50|10|0|0|-60|"), U("K1|0|500|0|-50|10|0|0|-60|2"), U("401.10|80|0|0|470|0|10|0|480|"), U("K2|80|0|0|470|0|10|0|480|2"),
        U("ИТОГО|80|500|0|420|10|10|0|420|")}},
      {"no budget chosen",
       true,
       false,
       false,
       true,
       false,
       0,
       D(2025, 2, 1),
       D(2025, 3, 31),
       {U("201|0|500|0|-100|10|50|0|-60|"), U("K1|0|500|0|-100|10|50|0|-60|"), U("401.10|80|0|0|520|50|10|0|480|"), U("K2|80|0|0|520|50|10|0|480|"),
        U("ИТОГО|80|500|0|420|60|60|0|420|")}},
      {"sum by account",
       false,
       false,
       true,
       false,
       false,
       1,
       D(2025, 2, 1),
       D(2025, 3, 31),
       {U("201|0|500|0|-100|10|50|0|-60|"), U("401|80|0|0|520|50|10|0|480|"), U("401.10|80|0|0|520|50|10|0|480|"), U("ИТОГО|80|500|0|420|60|60|0|420|")}},
      {"by centre and CBC",
       false,
       false,
       false,
       true,
       true,
       1,
       D(2025, 2, 1),
       D(2025, 3, 31),
       {U("201|0|500|0|-100|10|50|0|-60|"), c7 + U("|0|0|0|0|0|20|0|20|"), U("K1|0|0|0|0|0|20|0|20|"), c20 + U("|0|500|0|-100|10|30|0|-80|"),
        U("K1|0|500|0|-100|10|30|0|-80|"), U("401.10|80|0|0|520|50|10|0|480|"), c7 + U("|0|0|0|0|20|0|20|0|"), U("K2|0|0|0|0|20|0|20|0|"),
        c20 + U("|80|0|0|520|30|10|0|500|"), U("K2|80|0|0|520|30|10|0|500|"), U("ИТОГО|80|500|0|420|60|60|0|420|")}},
  };
  for (const Case& c : cases) {
    SetCurrentBudCode(c.Bud);
    BuhRepDateBeg() = c.Beg;
    BuhRepDateEnd() = c.End;
    TGridMB0511811 w;
    TMB0511811Options& o = MB0511811Options();
    o.ByCBC = c.ByCBC;
    o.ByCOSGU = c.ByCOSGU;
    o.ByZho = c.ByZho;
    o.SumByAcc = c.SumByAcc;
    w.ByBranch = c.ByBranch;
    Open(w);
    EXPECT_EQ(Rows(w), c.Rows) << c.Name;
    for (const QString& t : TGridMB0511811::WorkTables()) EXPECT_FALSE(TableExists(t)) << c.Name << ' ' << t.toStdString();
    if (c.ByCOSGU && c.ByZho) {
      w.resize(1200, 420);
      EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/chiefacc_main_book_0504072.png")));
    }
  }
}

// A figure opens the entries of the period behind it, a year-start figure too; a COSGU row only
// its own code; a journal row its journal; the account column and the total row nothing.
TEST_F(MB0511811Test, DrillDown) {
  QStringList seen;
  AccReportDrillHook = [&](TGridProvDblClick* Drill) { seen << DrillKeys(Drill).join(QLatin1Char(',')); };
  TGridMB0511811 w;
  TMB0511811Options& o = MB0511811Options();
  o.ByCBC = true;
  o.ByCOSGU = true;
  o.ByZho = true;
  Open(w);
  TDataSet* ds = w.GetDataSet();
  const auto click = [&](const char* Text, const char* Zho, const char* Field) {
    for (ds->First(); !ds->Eof(); ds->Next())
      if (w.PathGetText().trimmed() == U(Text) && ds->FieldByName(QStringLiteral("ZhoShifr"))->AsString().trimmed() == QLatin1String(Zho)) break;
    ASSERT_FALSE(ds->Eof()) << Text;
    w.Grid->SetSelectedField(ds->FieldByName(QLatin1String(Field)));
    w.GridDblClick();
  };
  click("201", "", "CreSum");
  click("401.10", "", "DbBegYear");
  click("K2-211", "", "DebSum");
  click("K1", "1", "CreSum");
  click("K2-212", "2", "DbEndMonth");
  click("201", "", "Path");
  click("ИТОГО", "", "DebSum");
  EXPECT_EQ(seen, (QStringList{QStringLiteral("2,3"), QStringLiteral("2,3"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3")}));
}

// The filter: the year start, the print date, the breakdowns and the centres' state written
// back on "Применить"; COSGU switches CBC on, CBC off switches COSGU off, the sources decide CBC.
TEST_F(MB0511811Test, Filter) {
  TGridMB0511811 w;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* f = qobject_cast<TFormFltMB0511811*>(QApplication::activeModalWidget());
    ASSERT_NE(f, nullptr);
    shown = true;
    EXPECT_EQ(f->windowTitle(), U("Фильтр \"Главная книга\""));
    EXPECT_EQ(f->EDateYearMin->Date(), D(2025, 1, 1));
    f->ESrcFinPD->click();
    EXPECT_FALSE(f->EByCBC->isChecked());
    EXPECT_FALSE(f->EByCOSGU->isChecked());
    f->ESrcFinPD->click();
    EXPECT_TRUE(f->EByCBC->isChecked());
    f->EByCBC->setChecked(false);
    f->EByCOSGU->setChecked(true);
    EXPECT_TRUE(f->EByCBC->isChecked());
    f->ESumByAcc->setChecked(true);
    f->RGCloseItems[2]->setChecked(true);
    f->ECBC->setText(QStringLiteral("K"));
    f->EDateYearMin->SetDate(D(2024, 12, 31));
    f->BtnOk->click();
  });
  ASSERT_TRUE(w.EditFilter());
  EXPECT_TRUE(shown);
  const TMB0511811Options& o = MB0511811Options();
  EXPECT_TRUE(o.SumByAcc);
  EXPECT_TRUE(o.ByCOSGU);
  EXPECT_EQ(o.YearBeg, D(2024, 12, 31));
  EXPECT_EQ(w.IsClose, 2);
  EXPECT_EQ(w.CbcMask, QStringLiteral("K"));
  EXPECT_FALSE(w.DatePrint.IsZero());
}

// Form 0504072 printed to PDF: its title, the legal entity's ОКПО, the bands (their captions
// wrap) and the total.
TEST_F(MB0511811Test, PrintedForm) {
  Admin->Exec(U("TRUNCATE Firm; INSERT INTO Firm (code, shifr, name, del, path, flggrp, OKPO) VALUES (1, 'A', 'Учреждение Альфа', 0, '\\\\', ' ', '12345678')"));
  SetCurrentFirmCode(1);
  QString text;
  {
    ReportPdfPrinter pdf;
    ASSERT_TRUE(pdf.Ready);
    TGridMB0511811 w;
    MB0511811Options().ByCBC = true;
    MB0511811Options().ByZho = false;
    w.DatePrint = D(2025, 4, 2);
    w.resize(1100, 400);
    Open(w);
    QApplication::processEvents();
    text = pdf.Text(QStringLiteral("book.pdf"), [&] { w.BtnPrint->trigger(); });
  }
  SetCurrentFirmCode(0);
  for (const char* word : {"ГЛАВНАЯ КНИГА", "0504072", "383", "12345678", "Учреждение Альфа", "02.04.2025", "Остаток на начало",
                           "Оборот", "Остаток на конец", "ИТОГО", "420"})
    EXPECT_TRUE(text.contains(U(word))) << word << "\n" << text.toStdString();
}

}  // namespace
