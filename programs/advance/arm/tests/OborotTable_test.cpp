// The turnover statement of accountable persons over the report period, on cards and
// documents of the real test cluster.
#include "AmbPreviewBox.h"
#include "ArmFixture.h"
#include "FakePrinterBackend.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "SystemPrinter.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "BuhSection.h"
#include "ChildFormAvto.h"
#include "DataSet.h"
#include "GridBuhPrvOb.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridRspDoc.h"
#include "ScriptedPrompter.h"
#include "GuiTest.h"
#include "OborotTable.h"
#include "RspReportPeriod.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtCore/QFileInfo>
#include <QtWidgets/QLabel>
#include <ostream>

namespace {

TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

class OborotTableTest : public ArmTest {
protected:
  void SetUp() override {
    ArmTest::SetUp();
    // Akimov: a card and documents either side of April; Belova: no card, a return in March;
    // Vasin: a card of 0 and nothing else; budget 2 is not the current one.
    Admin->Exec(U("INSERT INTO RSPCARD (CodeEmp, BudCode, Reg, SumRest, DateRest) VALUES"
                  " (9001, 1, 20, 100, '2024-03-01'), (9003, 1, 20, 0, '2024-01-01'), (9001, 2, 20, 500, '2024-01-01');"
                  "INSERT INTO RSPDOC (CodeEmp, BudCode, Reg, FlgDir, SumDoc, DateReg) VALUES"
                  " (9001, 1, 20, 0, 50, '2024-03-10'), (9001, 1, 20, 1, 30, '2024-04-05 14:30'),"
                  " (9001, 1, 20, 0, 7, '2024-02-20'),"
                  " (9002, 1, 20, 1, 80, '2024-03-01'), (9001, 2, 20, 0, 999, '2024-04-10'), (9002, 1, 20, 0, 1500, '2024-04-15');"));
    Saved = ReportPeriod();
  }
  void TearDown() override {
    ReportPeriod() = Saved;
    ArmTest::TearDown();
  }
  // The rows as "name: six sums".
  static QStringList Rows(TFormOborotTable& W) {
    QStringList rows;
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList sums;
      for (const char* f : {"DbBeg", "CrBeg", "DbOb", "CrOb", "DbEnd", "CrEnd"}) {
        TField* field = ds->FieldByName(QLatin1String(f));
        sums << QString::number(field->IsNull() ? 0.0 : field->AsCurrency().ToDouble(), 'f', 2);
      }
      rows << ds->FieldByName(QStringLiteral("EmpName"))->AsString().section(QLatin1Char(' '), 0, 0) + QStringLiteral(": ") +
                  sums.join(QLatin1Char(' '));
    }
    return rows;
  }
  TRspReportPeriod Saved;
};

// The opening balance is the card's plus the documents from its date to the period start (the
// earlier document before the card counts nothing); a negative one is a credit; a person without
// movement or balance is absent; the other budget stays out.
TEST_F(OborotTableTest, BalancesAndTurnoverOfThePeriod) {
  ReportPeriod() = {D(2024, 4, 1), D(2024, 4, 30)};
  TFormOborotTable w;
  w.show();
  w.Reopen();
  QApplication::processEvents();
  EXPECT_EQ(Rows(w), (QStringList{U("Акимов: 150.00 0.00 0.00 30.00 120.00 0.00"), U("Белова: 0.00 80.00 1500.00 0.00 1420.00 0.00")}));
  EXPECT_TRUE(w.windowTitle().startsWith(U("Оборотная ведомость "))) << w.windowTitle().toStdString();
  EXPECT_EQ(w.LTotals->text(), U(" Итого: 150,00   80,00   1\u00a0500,00   30,00   1\u00a0540,00   0,00"));
  EXPECT_EQ(Scalar(U("SELECT COUNT(*) FROM pg_class WHERE relname = 'tmp_oborot' AND relpersistence = 't'")), QStringLiteral("0"))
      << "the work table is dropped once the list is open";

  // March: the card, the issue in the period, the return before any card of Belova's.
  ReportPeriod() = {D(2024, 3, 1), D(2024, 3, 31)};
  TFormOborotTable march;
  march.show();
  march.Reopen();
  EXPECT_EQ(Rows(march), (QStringList{U("Акимов: 100.00 0.00 50.00 0.00 150.00 0.00"), U("Белова: 0.00 0.00 0.00 80.00 0.00 80.00")}));
}

// Before any period is chosen the statement opens with its filter, set to the whole current
// month; the period accepted there becomes the reports' period (the CBC statement is the same
// window with more conditions).
TEST_F(OborotTableTest, FirstOpeningAsksTheMonth) {
  const QDate today = QDate::currentDate();
  const QDate first(today.year(), today.month(), 1), last(today.year(), today.month(), today.daysInMonth());
  ReportPeriod() = {};
  TFormOborotTable w;
  w.NonModal = true;
  EXPECT_EQ(TDateTime(w.FltBeg->Value()).ToDate(), first);
  EXPECT_EQ(TDateTime(w.FltEnd->Value()).ToDate(), last);
  bool asked = false;
  amb::test::onModal([&](QWidget* Window) {
    asked = true;
    auto* settings = qobject_cast<TChildFormAvto*>(Window);
    if (settings) QTest::mouseClick(settings->BtnOk, Qt::LeftButton);
    if (Window->isVisible()) Window->close();
  });
  amb::test::ScriptedPrompter prompter;
  w.Execute();
  QApplication::processEvents();
  EXPECT_TRUE(asked) << "the filter was not asked " << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(ReportPeriod().Start.ToDate(), first);
  EXPECT_EQ(ReportPeriod().End.ToDate(), last);
  w.close();
}

// A second card of the same budget, dated earlier: its balance adds, the documents from the
// earlier date on count once each.
TEST_F(OborotTableTest, ASecondCardCountsNoDocumentTwice) {
  Admin->Exec(QStringLiteral("INSERT INTO RSPCARD (CodeEmp, BudCode, Reg, SumRest, DateRest) VALUES (9001, 1, 20, 5, '2024-02-01')"));
  ReportPeriod() = {D(2024, 4, 1), D(2024, 4, 30)};
  TFormOborotTable w;
  w.show();
  w.Reopen();
  EXPECT_EQ(Rows(w).value(0), U("Акимов: 162.00 0.00 0.00 30.00 132.00 0.00"));
}

}  // namespace

namespace {

// Akimov's entries on the base account match his documents, Belova's miss 50.00 of hers; the
// CBC of both expired in March.
class OborotCbcTest : public OborotTableTest {
protected:
  void SetUp() override {
    OborotTableTest::SetUp();
    Admin->Exec(U("TRUNCATE RSPCARD, RSPDOC; DELETE FROM BUHPROV WHERE HTable_Id='rspdoc'; DELETE FROM CBCRef WHERE Shifr IN ('K1','K2');"
                  "INSERT INTO CBCRef (Shifr, Name, EndDate) VALUES ('K1', 'Старый', '2024-03-31'), ('K2', 'Новый', NULL);"
                  "INSERT INTO RSPDOC (Code, CodeEmp, BudCode, Reg, FlgDir, SumDoc, DateReg, Table_Id) VALUES"
                  " (801, 9001, 1, 20, 0, 100, '2024-04-03', 'rspdoc'), (802, 9002, 1, 20, 0, 200, '2024-04-04', 'rspdoc'),"
                  " (803, 9001, 1, 20, 1, 40, '2024-04-20', 'rspdoc');") +
                QStringLiteral("INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, DebCBC, CreCBC, SumPrv, HTable_Id, HDoc_Id) VALUES"
                               " ('%1', '2024-04-03', '208.11', '201.34', 'K1', 'K2', 100, 'rspdoc', 801),"
                               " ('%1', '2024-04-04', '208.12', '201.34', 'K2', 'K2', 150, 'rspdoc', 802),"
                               " ('%1', '2024-04-20', '201.34', '208.11', 'K2', 'K1', 40, 'rspdoc', 803);")
                    .arg(CurrentPlanId()));
    BuhState().CurBaseAcc = QStringLiteral("208");
    ReportPeriod() = {D(2024, 4, 1), D(2024, 4, 30)};
  }
  static QStringList Lines(TFormOborotCbcTable& W) {
    QStringList rows;
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QString line = ds->FieldByName(QStringLiteral("EmpName"))->AsString().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
      if (ds->FieldByName(QStringLiteral("IsNot"))->AsInteger()) line += QLatin1Char('!');
      if (ds->FieldByName(QStringLiteral("IsOld"))->AsInteger()) line += QLatin1Char('~');
      for (const char* f : {"DbOb", "CrOb", "DbEnd"}) {
        TField* field = ds->FieldByName(QLatin1String(f));
        line += QLatin1Char(' ') + QString::number(field->IsNull() ? 0.0 : field->AsCurrency().ToDouble(), 'f', 2);
      }
      rows << line;
    }
    return rows;
  }
};

TEST_F(OborotCbcTest, DocumentsBesideEntriesByCbc) {
  TFormOborotCbcTable w;
  w.resize(1000, 360);
  w.show();
  w.Reopen();
  QApplication::processEvents();
  EXPECT_EQ(Lines(w), (QStringList{U("Акимов 100.00 40.00 60.00"), U("K1~ 100.00 40.00 60.00"), U("208.11~ 100.00 40.00 60.00"),
                                   U("Белова! 200.00 0.00 200.00"), U("K2 150.00 0.00 150.00"), U("208.12 150.00 0.00 150.00")}));
  EXPECT_EQ(w.DocTotals[2].ToDouble(), 300.0);
  EXPECT_EQ(w.CbcTotals[2].ToDouble(), 250.0);
  amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/advance-oborot-cbc.png"));

  // Only the turnover of a person row opens its documents.
  amb::test::ScriptedPrompter prompter;
  ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("RowNo"), w.GetDataSet()->FieldByName(QStringLiteral("RowNo"))->AsVariant(), 0));
  w.GetDataSet()->First();
  QStringList seen;
  amb::test::onModal([&](QWidget* Window) {
    if (auto* docs = qobject_cast<TGridRspDoc*>(Window)) {
      TDataSet* ds = docs->GetDataSet();
      for (ds->First(); ds->Active() && !ds->Eof(); ds->Next())
        if (TField* f = ds->FindField(QStringLiteral("Code"))) seen << f->AsString();
    }
    Window->close();
  });
  w.DrillDown(QStringLiteral("DbOb"));
  EXPECT_EQ(seen, QStringList{QStringLiteral("801")}) << "the issue of April, not the return";
  w.GetDataSet()->Next();
  prompter.Answer(IDOK);
  w.DrillDown(QStringLiteral("DbOb"));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нельзя развернуть")});
}

// A person with two cards of one budget: a document before the period counts once.
TEST_F(OborotCbcTest, ASecondCardCountsNoDocumentTwice) {
  Admin->Exec(U("INSERT INTO RSPCARD (CodeEmp, BudCode, Reg, SumRest, DateRest) VALUES (9001, 1, 20, 10, '2024-01-01'),"
                " (9001, 1, 20, 5, '2024-02-01');"
                "INSERT INTO RSPDOC (Code, CodeEmp, BudCode, Reg, FlgDir, SumDoc, DateReg, Table_Id) VALUES"
                " (805, 9001, 1, 20, 0, 20, '2024-03-05', 'rspdoc');"));
  TFormOborotCbcTable w;
  w.show();
  w.Reopen();
  EXPECT_EQ(Lines(w).value(0), U("Акимов! 100.00 40.00 95.00"));
}

// Without a base account the statement is not built.
TEST_F(OborotCbcTest, NeedsBaseAccount) {
  BuhState().CurBaseAcc.clear();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TFormOborotCbcTable w;
  EXPECT_EQ(w.Execute(), 0);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не выбран базовый счет")});
}

}  // namespace

namespace {

// The entries of the documents of the period only, of the current budget; the list of documents
// is gone afterwards.
TEST_F(OborotCbcTest, EntriesOfThePeriodsDocuments) {
  Admin->Exec(U("UPDATE RSPDOC SET CodeDoc=Code;"
                "INSERT INTO RSPDOC (Code, CodeEmp, BudCode, Reg, FlgDir, SumDoc, DateReg, Table_Id, CodeDoc) VALUES"
                " (804, 9001, 1, 20, 0, 70, '2024-05-02', 'rspdoc', 804);") +
              QStringLiteral("INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, SumPrv, HTable_Id, HDoc_Id) VALUES"
                             " ('%1', '2024-05-02', '208.13', '201.34', 70, 'rspdoc', 804);")
                  .arg(CurrentPlanId()));
  TGridBuhPrvOb w;
  ShowAdvanceEntries(w, U("Оборотная ведомость по счетам"), D(2024, 4, 1), D(2024, 4, 30), 0);
  QStringList accounts;
  for (const auto& a : w.Accounts()) accounts << QString::number(a.No) + QLatin1Char(':') + a.Acc;
  accounts.sort();
  EXPECT_FALSE(accounts.join(QLatin1Char(' ')).contains(QStringLiteral("208.13"))) << accounts.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(accounts.join(QLatin1Char(' ')).contains(QStringLiteral("208.11"))) << accounts.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(w.windowTitle().startsWith(U("Оборотная ведомость по счетам "))) << w.windowTitle().toStdString();
  EXPECT_EQ(Scalar(U("SELECT COUNT(*) FROM pg_class WHERE relname = 'tmp_doctable' AND relpersistence = 't'")), QStringLiteral("0"));
}

}  // namespace

namespace {

// Of a person's balances of one CBC and account only the latest counts; the card balance is the
// person's opening balance from the documents, so the two agree.
TEST_F(OborotCbcTest, LatestCbcBalanceAgainstTheCard) {
  Admin->Exec(U("INSERT INTO RSPCARD (CodeEmp, BudCode, Reg, SumRest, DateRest) VALUES (9003, 1, 20, 50, '2024-03-01');"
                "INSERT INTO AmbRspOstByCbc (DateRest, CodeEmp, BudCode, Reg, CBC, Acc, SumRest) VALUES"
                " ('2024-01-01', 9003, 1, 20, 'K2', '208.12', 30), ('2024-03-01', 9003, 1, 20, 'K2', '208.12', 50);"));
  TFormOborotCbcTable w;
  w.show();
  w.Reopen();
  QStringList vasin;
  TDataSet* ds = w.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("CodeEmp"))->AsInteger() == 9003)
      vasin << ds->FieldByName(QStringLiteral("EmpName"))->AsString().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) +
                   (ds->FieldByName(QStringLiteral("IsNot"))->AsInteger() ? QStringLiteral("!") : QString()) + QLatin1Char(' ') +
                   QString::number(ds->FieldByName(QStringLiteral("DbBeg"))->AsCurrency().ToDouble(), 'f', 2);
  EXPECT_EQ(vasin, (QStringList{U("Васин 50.00"), U("K2 50.00"), U("208.12 50.00")}));
}

}  // namespace

namespace {

class OborotPrintTest : public OborotCbcTest {
protected:
  void SetUp() override {
    OborotCbcTest::SetUp();
    InstallLibMainHooks();
    InstallPrintHooks();
    SystemPrinter().SelectPrinter(0);
    FPrevious = ReplacePreviewPrinter(Box.Printer());
  }
  void TearDown() override {
    amb::test::ForgetPrintHooks();
    ReplacePreviewPrinter(FPrevious);
    OborotCbcTest::TearDown();
  }
  QStringList Pages() {
    QStringList pages;
    for (int i = 0; i < Box.Printer()->PageCount(); ++i)
      pages << prtest::Texts(prtest::Walk(Box.Printer()->GetPagePicture(i))).join(QLatin1Char('|'));
    return pages;
  }
  TFakePrinterBackend Office{{prtest::Printer("Office")}};
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
};

// The printed CBC statement: title with the period, heads with the dates at both ends, a line per
// row, the persons' totals and those by CBC; the PDF holds the same texts.
TEST_F(OborotPrintTest, PrintedStatement) {
  TFormOborotCbcTable w;
  w.show();
  w.Reopen();
  const QString pdf = amb::test::screensFolder() + QStringLiteral("/oborot-cbc.pdf");
  Box.Printer()->PdfFileName = pdf;
  ASSERT_TRUE(w.PrintStatement(false));
  Box.Printer()->PdfFileName.clear();
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  const QStringList texts = pages.first().split(QLatin1Char('|'));
  for (const char* t : {"Остаток на 01.04.2024г.", "Остаток на 01.05.2024г.", "Обороты за период", "Ф.И.О. подотчетного лица",
                        "Белова Нина Ивановна", "208.12", "Итого", "300,00", "Итого по КБК", "250,00"})
    EXPECT_TRUE(texts.contains(U(t))) << t << " in " << pages.first().toStdString();
  EXPECT_TRUE(pages.first().contains(U("Оборотная ведомость по подотчетным лицам за апрель 2024 г."))) << pages.first().toStdString();
  EXPECT_FALSE(pages.first().contains(U("за за"))) << pages.first().toStdString();
  EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

}  // namespace

namespace {

// The person filter narrows every source; the account filter the documents' and balances' CBC
// breakdown, so Belova's account row from the entries stays with her differing figures.
TEST_F(OborotCbcTest, PersonFilter) {
  TFormOborotCbcTable w;
  auto* emp = qobject_cast<TFltSelect*>(w.FltEmp);
  ASSERT_NE(emp, nullptr);
  emp->SetValue(Variant(9002));
  emp->SetIsOn(true);
  w.show();
  w.Reopen();
  EXPECT_EQ(Lines(w), (QStringList{U("Белова! 200.00 0.00 200.00"), U("K2 150.00 0.00 150.00"), U("208.12 150.00 0.00 150.00")}));
}

}  // namespace
