// The journal of operations on the real test cluster: a bank account 201.01 with a closed balance
// of 100, the sub-accounts of 401.10, the bank journal (kind 2 on 201.01) and a journal without
// accounts; a statement line linked to a payment order carrying two entries, and one without.
#include "AccReportUtils.h"
#include "AmbDBGrid.h"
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
#include "Firm.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridJO0511802.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "PrnGridStruct.h"
#include "PrZhoOper.h"
#include "PrvFilters.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportTestFixture.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WorkbookRows.h"
#include "XLObject.h"
#include "XLObjectSimple.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

class JO0511802Test : public ReportTestFixture {
protected:
  void SetUp() override {
    Connect();
    Admin->Exec(U(
        "TRUNCATE buhplan, buhost, BUHPROV, BUHZHO, BANKDORDER, plp CASCADE;"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo) VALUES"
        " ('P1','201','201','Денежные средства',1,0,0), ('P1','201.01','01','Счет в банке',0,0,0),"
        " ('P1','401','401','Результат',1,2,0), ('P1','401.10','10','Текущий',1,2,0),"
        " ('P1','401.10.1','1','Доходы',0,2,0), ('P1','401.10.2','2','Расходы',0,2,0);"
        "INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name, Kind, Path, Acc) VALUES"
        " (21,'P1','2','Банк',2,'201.01','201.01'), (22,'P1','3','Прочий',0,NULL,'');"
        "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg) VALUES"
        " ('P1','201.01','2025-01-01',1,20,'','',100,0);"
        "INSERT INTO plp (keyplp, DateReg, Name_Rec) VALUES (601, '2025-01-30', 'ООО Получатель');"
        "INSERT INTO BANKDORDER (code, DateReg, Comm, PlpCode) VALUES (501, '2025-02-03', 'Оплата', 601), (503, '2025-02-05', 'Возврат', 0);"
        "INSERT INTO BUHPROV (KeyProv, Plan_Id, Deb, Cre, SumPrv, DateReg, DateDoc, NumDoc, DebReg, CreReg, ZhoCode, BudCode, HTable_Id, HDoc_Id, Table_Id, Doc_Id, Comm) VALUES"
        " (1,'P1','401.10.1','201.01',40,'2025-02-03','2025-02-03','7',20,20,21,1,'border',501,'border',501,'a'),"
        " (2,'P1','401.10.2','201.01',60,'2025-02-03','2025-02-03','7',20,20,21,1,'border',501,'border',501,'a'),"
        " (3,'P1','201.01','401.10.1',30,'2025-02-05','2025-02-05','8',20,20,21,1,'border',503,'border',503,'b');"));
    OpenWorkstation();
    SetCurrentBudCode(1);
    BuhRepDateBeg() = D(2025, 2, 1);
    BuhRepDateEnd() = D(2025, 2, 28);
  }
  void TearDown() override {
    SetCurrentBudCode(0);
    ReportTestFixture::TearDown();
  }

  static QString Money(TField* F) { return F->IsNull() ? QStringLiteral("0") : QString::number(F->AsCurrency().ToDouble()); }
  // Дата операции | Наименование | показатель | содержание | Дебет | Кредит | the five sums.
  static QStringList Rows(TGridJO0511802& W) {
    QStringList out;
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList cells{W.FieldText(ds->FieldByName(QStringLiteral("Acc"))).trimmed(), W.FieldText(ds->FieldByName(QStringLiteral("HTable_Id"))).trimmed()};
      for (const char* f : {"Ind", "Comm", "Deb", "Cre"}) cells << ds->FieldByName(QLatin1String(f))->AsString().trimmed();
      for (const char* f : {"SumDebBeg", "SumCreBeg", "SumPrv", "SumDebEnd", "SumCreEnd"}) cells << Money(ds->FieldByName(QLatin1String(f)));
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  static void Open(TGridJO0511802& W) {
    if (W.FltCou) W.FltCou->SetIsOn(false);
    W.FltDateReg->SetMinValue(D(2025, 2, 1).Value());
    W.FltDateReg->SetMaxValue(D(2025, 2, 28).Value());
    W.FltDateReg->SetIsOn(true);
    ASSERT_TRUE(W.ApplyFilter());
    W.show();
    W.Reopen();
  }
};

// The bank journal: every entry under 201.01 with the account's subtotal and balances; the
// statement line linked to a payment order shows the order's date, "Заявка на кассовый
// расход" and its recipient, the other line no counterparty. A negative closing balance moves to
// the credit column; another journal moving the account leaves the journal without balances.
TEST_F(JO0511802Test, BankJournal) {
  const QString a = U("|Заявка на кассовый расход|ООО Получатель|Оплата|");
  struct Case {
    const char* Name;
    const char* Extra;
    QStringList Rows;
  } cases[] = {
      {"balances of the journal's own entries",
       "",
       {U("201.01||||||100|0|130|30|0"), U("03.02.2025") + a + U("401.10.1|201.01|0|0|40|0|0"), U("03.02.2025") + a + U("401.10.2|201.01|0|0|60|0|0"),
        U("05.02.2025|||Возврат|201.01|401.10.1|0|0|30|0|0"), U("|||||Итого|100|0|130|30|0")}},
      {"negative closing balance",
       "INSERT INTO BUHPROV (KeyProv, Plan_Id, Deb, Cre, SumPrv, DateReg, DateDoc, NumDoc, DebReg, CreReg, ZhoCode, BudCode, Comm) VALUES"
       " (4,'P1','401.10.1','201.01',200,'2025-02-10','2025-02-10','9',20,20,21,1,'c')",
       {U("201.01||||||100|0|330|0|170"), U("03.02.2025") + a + U("401.10.1|201.01|0|0|40|0|0"), U("03.02.2025") + a + U("401.10.2|201.01|0|0|60|0|0"),
        U("05.02.2025|||Возврат|201.01|401.10.1|0|0|30|0|0"), U("10.02.2025|||c|401.10.1|201.01|0|0|200|0|0"), U("|||||Итого|100|0|330|0|170")}},
      {"another journal moves the account",
       "INSERT INTO BUHPROV (KeyProv, Plan_Id, Deb, Cre, SumPrv, DateReg, DateDoc, NumDoc, DebReg, CreReg, ZhoCode, BudCode, Comm) VALUES"
       " (5,'P1','201.01','401.10.2',5,'2025-02-12','2025-02-12','10',20,20,22,1,'d')",
       {U("201.01||||||0|0|130|0|0"), U("03.02.2025") + a + U("401.10.1|201.01|0|0|40|0|0"), U("03.02.2025") + a + U("401.10.2|201.01|0|0|60|0|0"),
        U("05.02.2025|||Возврат|201.01|401.10.1|0|0|30|0|0"), U("|||||Итого|0|0|130|0|0")}},
  };
  for (const Case& c : cases) {
    Admin->Exec(U("DELETE FROM BUHPROV WHERE KeyProv>3"));
    if (*c.Extra) Admin->Exec(U(c.Extra));
    TGridJO0511802ByBank w;
    ASSERT_TRUE(w.BankMode) << c.Name;
    EXPECT_EQ(w.ZhoPath, QStringLiteral("201.01"));
    Open(w);
    EXPECT_EQ(Rows(w), c.Rows) << c.Name;
    TDataSet* ds = w.GetDataSet();
    ds->First();
    ds->Next();
    // The statement line's document date is the payment order's.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("DateDoc"))->AsDateTime().DayNumber(), D(2025, 1, 30).DayNumber()) << c.Name;
    if (!*c.Extra) {
      w.resize(1300, 360);
      // Two lines a row, so the wrapped texts show.
      EXPECT_EQ(w.DataGrid()->verticalHeader()->defaultSectionSize(), 2 * (QFontMetrics(w.DataGrid()->font()).height() + 4));
      EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/chiefacc_journal_of_operations.png")));
    }
  }
}

// The journals of the cash desk and of the accountable persons keep to their own journal's
// account, as the bank's does; without a journal of the kind the journal is the plain one.
TEST_F(JO0511802Test, CashDeskAndAccountablePersonsJournals) {
  Admin->Exec(U("INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name, Kind, Path, Acc) VALUES (23,'P1','1','Касса',1,'201.34','201.34')"));
  TGridJO0511802ByKas kas;
  EXPECT_TRUE(kas.BankMode);
  EXPECT_EQ(kas.ZhoPath, QStringLiteral("201.34"));
  EXPECT_EQ(kas.ChosenZhoCode(), 23);
  EXPECT_EQ(kas.FltAcc, nullptr);
  TGridJO0511802ByRsp rsp;
  EXPECT_FALSE(rsp.BankMode);
  EXPECT_EQ(rsp.ChosenZhoCode(), 0);
  Admin->Exec(U("INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name, Kind, Path, Acc) VALUES (24,'P1','4','Подотчет',3,'208','208')"));
  TGridJO0511802ByRsp rsp2;
  EXPECT_TRUE(rsp2.BankMode);
  EXPECT_EQ(rsp2.ZhoPath, QStringLiteral("208"));
  EXPECT_EQ(rsp2.ChosenZhoCode(), 24);
}

// The journal by its account list: the debit side wins; collapsing 401.10 turns the debits of its
// sub-accounts into one row of 401.10 with the account's name as content; a journal without
// accounts is refused.
TEST_F(JO0511802Test, AccountListAndCollapse) {
  amb::test::ScriptedPrompter prompter;
  TGridJO0511802 w;
  ASSERT_NE(w.FltZhoByAcc, nullptr);
  w.FltZho->SetValue(Variant(21));
  w.FltZho->SetIsOn(true);
  w.FltZhoByAcc->Value = true;
  w.FltZhoByAcc->IsNull = false;
  w.FltZhoByAcc->SetIsOn(true);
  w.FltAccZoom->SetValueByShifr(QStringLiteral("401.10"));
  w.FltAccZoom->SetIsOn(true);
  ASSERT_EQ(w.FltAccZoom->GetValueShifr(), QStringLiteral("401.10"));
  Open(w);
  EXPECT_EQ(Rows(w), (QStringList{U("201.01||||||100|0|130|30|0"), U("03.02.2025|Заявка на кассовый расход|ООО Получатель|Текущий|401.10|201.01|0|0|100|0|0"),
                                  U("05.02.2025|||Возврат|201.01|401.10.1|0|0|30|0|0"), U("|||||Итого|100|0|130|30|0")}));
  EXPECT_TRUE(w.windowTitle().startsWith(U("Журнал операций Банк"))) << w.windowTitle().toStdString();

  prompter.Answer(IDOK);
  w.FltZho->SetValue(Variant(22));
  EXPECT_FALSE(w.ApplyFilter());
  EXPECT_TRUE(prompter.Texts().join(QLatin1Char('\n')).contains(U("Нет счетов для журнала"))) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
}

// Form 0504071 printed to PDF: its code, the bands and the total.
TEST_F(JO0511802Test, PrintedForm) {
  QString text;
  {
    ReportPdfPrinter pdf;
    ASSERT_TRUE(pdf.Ready);
    TGridJO0511802ByBank w;
    w.resize(1100, 400);
    Open(w);
    QApplication::processEvents();
    text = pdf.Text(QStringLiteral("journal.pdf"), [&] { w.BtnPrint->trigger(); });
  }
  for (const char* word : {"Журнал операций Банк", "по 201.01", "0504071", "383", "Сальдо на начало", "Документ", "Итого", "130"})
    EXPECT_TRUE(text.contains(U(word))) << word << "\n" << text.toStdString();
}

// The workbook "Журнал операций" of the bank journal with its entries under one CBC: the
// account's row holds its CBC's row, which holds the entries with the window's texts; the grand
// total and the parameters fill the rest. Without a template "Нет шаблона"; an empty journal
// leaves no workbook. Empty sums leave their cells empty.
TEST_F(JO0511802Test, Workbook) {
  Admin->Exec(U("UPDATE BUHPROV SET DebCBC='K1', CreCBC='K1';"
                "INSERT INTO Firm (code, shifr, name, OKPO) VALUES (702, 'S', 'Школа № 7', '4455') ON CONFLICT DO NOTHING;"
                "DELETE FROM XLReportHdr WHERE Name = 'Журнал операций'"));
  SetCurrentFirmCode(702);
  Arm->SetArmLabel(QStringLiteral("chiefacc"));
  ResetXLReportTablesExist();
  QTemporaryDir dir;
  QStringList printed;
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    const QString copy = dir.filePath(QStringLiteral("print%1.xlsx").arg(printed.size()));
    QFile::copy(File, copy);
    printed << copy;
    return true;
  };
  amb::test::ScriptedPrompter prompter;
  TGridJO0511802ByBank w;
  ASSERT_NE(w.NZhoOper, nullptr);
  ASSERT_TRUE(w.NZhoOper->menu());
  QAction* print = nullptr;
  for (QAction* a : w.NZhoOper->menu()->actions())
    if (a->text() == U("Печать")) print = a;
  ASSERT_NE(print, nullptr);
  Open(w);
  prompter.Answer(IDOK);
  print->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});

  TAmbQuery q;
  q.SetParamCheck(true);
  q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('chiefacc', :n, :t)")});
  q.SetParamValue(QStringLiteral("n"), Variant(ZhoOperReportName()));
  q.SetParamValue(QStringLiteral("t"), Variant(ZhoOperDemoTemplate()));
  q.ExecSQL();
  print->trigger();
  ASSERT_EQ(printed.size(), 1);
  const QStringList rows = prtest::SheetRows(printed.first());
  const QString all = rows.join(QLatin1Char('\n'));
  const QString entry = QString::number(D(2025, 2, 3).Value(), 'f', 0) + QLatin1Char('|') + QString::number(D(2025, 1, 30).Value(), 'f', 0);
  for (const QString& row : {U("Школа № 7|КОДЫ"), U("ЖУРНАЛ ОПЕРАЦИЙ № 2 Банк|Форма по ОКУД|0504071"), U("за февраль 2025 г.|по ОКПО|4455"),
                             U("201.01|130|100|30"), U("K1|130|0|0|70"),
                             entry + U("|7|Заявка на кассовый расход|ООО Получатель|Оплата|K1-1.401.10|K1-201.01|40"),
                             entry + U("|7|Заявка на кассовый расход|ООО Получатель|Оплата|K1-2.401.10|K1-201.01|60"),
                             U("Итого|130|100|100|70")})
    EXPECT_TRUE(rows.contains(row)) << row.toStdString() << "\n" << all.toStdString();

  // A period without entries or balances: nothing to fill.
  w.FltDateReg->SetMinValue(D(2024, 2, 1).Value());
  w.FltDateReg->SetMaxValue(D(2024, 2, 28).Value());
  Admin->Exec(U("DELETE FROM buhost"));
  w.Reopen();
  print->trigger();
  EXPECT_EQ(printed.size(), 1);
  XLPrintWorkbookHook = nullptr;
  SetCurrentFirmCode(0);
}

}  // namespace
