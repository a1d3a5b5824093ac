// The procurement register window on the real test cluster: its rows, the totals row with its
// text and disabled buttons, the colour marks and their legend.
#include "AmbDBGrid.h"
#include "AmbDBGridView.h"
#include "AmbPreviewBox.h"
#include "FltNumeric.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "SystemPrinter.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FormZakHdr.h"
#include "AmbFldRefLookup.h"
#include "GridZakHdr.h"
#include "TableRec.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "ZakTypeRef.h"

#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class GridZakHdrTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(
        "TRUNCATE ZakHdr, ZakLst, ZakDopHdr, ZakByCont, TblToTbl, AmbContract, plp, PlpOsnovanie;"
        "INSERT INTO AmbContract (KeyCnt, NumCnt, IsBO, IsLong, BOCode) VALUES (10, 'A', 1, 0, 0);"
        "INSERT INTO ZakHdr (Id, NumReg, DateReg, DateBeg, DateEnd, Cbc, COSGU, Cost, Comm, Status, Reg, SMP, SingleSrc, Ord) VALUES"
        " (1, 1, '2024-01-10', '2024-01-10', '2024-03-31', '07507020000000000', '221', 1000, 'Бумага', 1, 20, 1, 1, 12),"
        " (2, 2, '2024-02-10', '2024-02-10', '2099-12-31', '07507020000000000', '221', 500, 'Связь', 0, 20, 0, 0, NULL),"
        " (3, 3, '2024-03-10', '2024-03-10', '2099-12-31', '07507020000000000', '221', 100, 'Картриджи', 2, 20, 0, 0, NULL);"
        "INSERT INTO ZakByCont VALUES (3, 10);"
        "INSERT INTO plp (keyplp, CntCode, FlgExec, BCCFix, Cosgu, SumDoc, DateReg) VALUES"
        " (1, 10, 1, '07507020000000000', '221', 150, '2024-04-01');"
        "INSERT INTO ZakLst (Id, HdrCode, HdrKind, SumAll) VALUES (1, 1, 1, 600), (2, 1, 1, 400);"
        "DELETE FROM UsrList WHERE UsrCode = 931;"
        "INSERT INTO UsrList (UsrCode, UsrName, Comm) VALUES (931, 'zak_clerk', 'Петрова Анна Сергеевна');"
        "UPDATE ZakHdr SET UserID = 931, ChgDate = '2024-01-11 09:30:00' WHERE Id = 1;"
        "UPDATE ZakHdr SET UserID = NULL, ChgDate = '2024-02-11 10:00:00' WHERE Id = 2;"));
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
  }
  void TearDown() override {
    Arm.reset();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
};

TEST_F(GridZakHdrTest, RowsTotalsAndMarks) {
  TGridZakHdr grid;
  grid.AskFilter = false;
  grid.resize(1200, 260);
  grid.show();
  grid.Reopen();
  QApplication::processEvents();
  TDataSet* ds = grid.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  QStringList rows;
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << ds->FieldByName(QStringLiteral("Status"))->DisplayText() + QLatin1Char('|') +
                ds->FieldByName(QStringLiteral("Ord"))->DisplayText() + QLatin1Char('|') +
                ds->FieldByName(QStringLiteral("SumOst"))->AsString() + QLatin1Char('|') +
                QString::number(grid.RowMark(ds->RecNo() - 1, TDateTime::EncodeDate(2024, 6, 1))) + QLatin1Char('|') +
                ds->FieldByName(QStringLiteral("UsrName"))->DisplayText();
  // The last change: the writer's surname and initials, a comma and the time; the time alone
  // when no user is known.
  EXPECT_EQ(rows.join(QLatin1Char('/')).toStdString(),
            "выставлен|12\nЕП|1000|1|Петрова А. С.,11.01.2024 9:30:00/сформирован||500|2|11.02.2024 10:00:00/"
            "выполнен||-50|3|/ИТОГО:||1450|0|");
  // On the totals row the record buttons are off.
  ds->Last();
  grid.RefreshActionControls();
  EXPECT_FALSE(grid.BtnView->isEnabled());
  EXPECT_FALSE(grid.BtnChange->isEnabled());
  EXPECT_EQ(grid.FillLegend(), 3);
  EXPECT_EQ(grid.Legend[0].Text, U("Срок закончился, но есть остаток"));
  // The bands over their columns' titles; every other title stands alone at the top.
  QStringList bands;
  THeaderSections& top = grid.Grid->HeaderSections();
  for (int i = 0; i < top.Count(); ++i) {
    THeaderSection* s = top.Items(i);
    if (s->IsLeaf()) continue;
    QStringList leaves;
    for (int j = 0; j < s->Sections.Count(); ++j) leaves << s->Sections.Items(j)->Caption;
    bands << s->Caption + QLatin1Char('[') + leaves.join(QLatin1Char(',')) + QLatin1Char(']');
  }
  EXPECT_EQ(bands.join(QLatin1Char('|')), U("Спецификация[Позиций,Сумма]|Доп. соглашения[Количество,Сумма]|Срок действия[с,по]|"
                                            "Поставщик[ИНН,Наименование,Адрес]"));
  EXPECT_EQ(top.Count(), 22);
  EXPECT_EQ(grid.Grid->SectionsMaxLevel(), 1);
  ds->First();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/paydoc_procurement_register.png")));
  // Its right end, with the supplier, the centre and the last change.
  grid.DataGrid()->horizontalScrollBar()->setValue(grid.DataGrid()->horizontalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/paydoc_procurement_register_right.png")));
  // An empty list has no totals row.
  grid.FixedCondition = QStringLiteral("Hdr.Id < 0");
  grid.Reopen();
  EXPECT_TRUE(grid.GetDataSet()->IsEmpty());
}

}  // namespace

namespace {

// The contract's page attaches through the selector, which offers only procurements of the
// obligation's year that no contract has, and detaches the link only.
TEST_F(GridZakHdrTest, ContractPageAttachAndDetach) {
  // The obligation's counterparty is a legal entity: the selector offers only its procurements.
  Admin->Exec(U("DELETE FROM Firm WHERE code = 701;"
                "INSERT INTO Firm (code, shifr, name, del, path, flggrp) VALUES (701, 'R1', 'ООО Связь', 0, '\\\\', ' ');"
                "UPDATE AmbContract SET DateBO = '2024-05-01', SprCor = 1, CodeCor = 701 WHERE KeyCnt = 10;"
                "UPDATE ZakHdr SET SupCode = 701 WHERE Id IN (1, 2, 3);"
                "INSERT INTO ZakHdr (Id, NumReg, DateReg, Cost, SupCode) VALUES (4, 1, '2023-05-05', 10, 701),"
                " (5, 4, '2024-06-01', 10, NULL)"));
  TGridZakByCont page;
  page.AskFilter = false;
  page.SetMaster(10);
  page.show();
  page.Reopen();
  auto ids = [](TGridZakHdr& G) {
    QStringList r;
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      r << (ds->FieldByName(QStringLiteral("IsAll"))->AsInteger() ? QStringLiteral("T") : ds->FieldByName(QStringLiteral("Id"))->AsString());
    return r.join(QLatin1Char(','));
  };
  EXPECT_EQ(ids(page), QStringLiteral("3,T"));
  EXPECT_EQ(page.BtnAdd->text(), U("Присоединить"));
  EXPECT_EQ(page.BtnDelete->text(), U("Отсоединить"));
  QString offered;
  const auto saved = RunZakSelector;
  RunZakSelector = [&](TGridZakHdrSel* Sel) {
    EXPECT_EQ(Sel->windowTitle(), U("Выбор закупки"));
    Sel->Reopen();
    offered = ids(*Sel);
    return 2;
  };
  EXPECT_TRUE(page.ExecuteRecordAction(actAdd));
  EXPECT_EQ(offered, QStringLiteral("1,2,T"));
  EXPECT_EQ(ids(page), QStringLiteral("2,3,T"));
  // Detaching asks and removes the link only.
  amb::test::ScriptedPrompter prompter;
  page.GetDataSet()->First();
  prompter.AnswerYes();
  EXPECT_TRUE(page.ExecuteRecordAction(actDelete));
  EXPECT_EQ(prompter.Texts().value(0), U("Отцепить заказ?"));
  EXPECT_EQ(ids(page), QStringLiteral("3,T"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM ZakHdr WHERE Id = 2")), QStringLiteral("1"));
  RunZakSelector = saved;
}

}  // namespace

namespace {

TEST_F(GridZakHdrTest, TypeReferenceReadsByKey) {
  Admin->Exec(U("TRUNCATE ZakType; INSERT INTO ZakType (Id, name, del, ByKotir) VALUES (1, 'Котировки', 0, 1), (2, 'Аукцион', 0, 2)"));
  TZakTypeRef* ref = ZakTypeRef();
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->GetCaption(), U("Типы закупки"));
  ASSERT_TRUE(ref->ReadByCode(::Variant(2)));
  EXPECT_EQ(ref->GetFieldValue(RefRoleName).ToString(), U("Аукцион"));
}

}  // namespace

namespace {

// Add registers today with the next number of this year, in the workstation's centre; a copy keeps its date and is numbered
// in that date's year.
TEST_F(GridZakHdrTest, NumberProposedOnAddAndCopy) {
  const int year = TDateTime::Today().Year();
  Admin->Exec(QStringLiteral("INSERT INTO ZakHdr (Id, NumReg, DateReg) VALUES (9, 41, '%1-01-02')").arg(year));
  TGridZakHdr grid;
  std::unique_ptr<TFldsRec> rec(grid.CreateRecordFor(&grid));
  auto* table = dynamic_cast<TTableRec*>(rec.get());
  ASSERT_TRUE(table);
  table->ClearValues();
  grid.DataRec = rec.get();
  int action = actAdd;
  grid.CheckAction(action, Variant());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("NumReg"))->GetAsInteger(), 42);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime().Value(), TDateTime::Today().Value());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("Reg"))->GetAsInteger(), 20) << "the workstation's own centre";
  ASSERT_TRUE(table->ReadByKey(Variant(2)));  // registered 10.02.2024, the year's numbers run to 3
  action = actCopy;
  grid.CheckAction(action, Variant(2));
  EXPECT_EQ(rec->FieldByName(QStringLiteral("NumReg"))->GetAsInteger(), 4);
  grid.DataRec = nullptr;
}

}  // namespace

namespace {

QString PdfText(const QString& Pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(60000));
  return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

// The register print follows the list: each procurement at its price though it has an agreement,
// the totals row the sum of the prices printed, the supplier with its address, and a last row "ИТОГО" without a
// number; the title names the period of the start-date filter.
TEST_F(GridZakHdrTest, RegisterPrintInPdf) {
  Admin->Exec(U("DELETE FROM Firm WHERE code = 702;"
                "INSERT INTO Firm (code, shifr, name, del, path, flggrp, address) VALUES (702, 'R2', 'ООО Ромашка', 0, '\\\\', ' ', 'г. Иркутск');"
                "UPDATE ZakHdr SET SupCode = 702 WHERE Id = 2;"
                "INSERT INTO ZakDopHdr (Id, ZakCode, NumReg, DateReg, SumAll) VALUES (1, 2, '1', '2024-03-01', 650);"));
  InstallPrintHooks();
  TFakePrinterBackend office{{prtest::Printer("Office")}};
  SystemPrinter().SelectPrinter(0);
  TAmbPreviewBox box;
  TPrinterPreview* previous = ReplacePreviewPrinter(box.Printer());
  QTemporaryDir temp;
  TGridZakHdr grid;
  grid.AskFilter = false;
  auto* beg = dynamic_cast<TFltNumeric*>(grid.FltDateBeg);
  beg->SetMinValue(TDateTime::EncodeDate(2024, 1, 1).Value());
  beg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
  beg->SetMinOn(true);
  beg->SetMaxOn(true);
  grid.show();
  grid.Reopen();
  ASSERT_NE(grid.NPrintRegister, nullptr);
  ASSERT_NE(grid.BtnPrintRegister, nullptr);
  const QString pdf = temp.filePath(QStringLiteral("register.pdf"));
  box.Printer()->PdfFileName = pdf;
  grid.PrintRegister(2);
  box.Printer()->PdfFileName.clear();
  const std::string text = PdfText(pdf).toStdString();
  EXPECT_NE(text.find("Реестр закупок с января по март 2024 г."), std::string::npos) << text;
  EXPECT_NE(text.find("Сформирован: "), std::string::npos) << text;
  EXPECT_NE(text.find("1 Бумага 1 000,00 10.01.2024"), std::string::npos) << text;
  EXPECT_NE(text.find("2 Связь ООО Ромашка г. Иркутск 500,00 10.02.2024"), std::string::npos) << text;
  EXPECT_NE(text.find("3 Картриджи 100,00 10.03.2024"), std::string::npos) << text;
  // The totals row: the prices' total, not the agreements'.
  const std::string last = "10.03.2024 ИТОГО 1 600,00";
  EXPECT_EQ(text.substr(text.size() - std::min(text.size(), last.size())), last) << text;
  // Without the date filter the title ends with the period of two empty bounds.
  beg->SetMinOn(false);
  beg->SetMaxOn(false);
  grid.Reopen();
  const QString plain = temp.filePath(QStringLiteral("plain.pdf"));
  box.Printer()->PdfFileName = plain;
  grid.PrintRegister(2);
  box.Printer()->PdfFileName.clear();
  EXPECT_TRUE(PdfText(plain).startsWith(QStringLiteral("Реестр закупок Сформирован: "))) << PdfText(plain).toStdString();
  ReplacePreviewPrinter(previous);
  amb::test::ForgetPrintHooks();
}

}  // namespace

namespace {

// A clerk changes a procurement: the telephone typed is stored, and the order number and the
// telephone are left alone while neither the OKDP code nor the supplier changes.
TEST_F(GridZakHdrTest, ChangeKeepsUntouchedFieldsAndStoresTheTelephone) {
  Admin->Exec(U("TRUNCATE ZakType; INSERT INTO ZakType (Id, name, del) VALUES (1, 'Котировки', 0);"
                "DELETE FROM Firm WHERE code = 703;"
                "INSERT INTO Firm (code, shifr, name, del, path, flggrp, phone) VALUES (703, 'R3', 'ООО Тел', 0, '\\\\', ' ', '');"
                "UPDATE ZakHdr SET TypeCode = 1, SupCode = 703, OKDP = NULL WHERE Id = 1"));
  TGridZakHdr grid;
  grid.AskFilter = false;
  grid.FixedCondition = QStringLiteral("Hdr.Id = 1");
  grid.SetRights(MakeActionSet({actChange}));
  std::unique_ptr<TFldsRec> rec(grid.CreateRecordFor(&grid));
  grid.DataRec = rec.get();
  grid.show();
  grid.Reopen();
  ASSERT_TRUE(grid.BtnChange->isEnabled());
  InstallPrompterHooks();
  amb::test::ScriptedPrompter prompter;
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormZakHdr*>(W);
    ASSERT_NE(f, nullptr);
    QApplication::setActiveWindow(f);
    EXPECT_EQ(f->EOrd->text(), QStringLiteral("12"));
    f->ESupPhone->setFocus();
    amb::test::typeText(f->ESupPhone, QStringLiteral("555-12-34"));
    // Passing through the untouched OKDP and supplier edits posts them unchanged.
    for (QWidget* e : std::initializer_list<QWidget*>{f->EOKDP, f->ESupCode}) {
      e->setFocus();
      QTest::keyClick(e, Qt::Key_Tab);
    }
    // The OKDP edit reports its post as the supplier's does, changed or not.
    f->EOKDPUpdateRecord();
    f->BtnOk->click();
  });
  grid.BtnChange->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Ord || '|' || SupPhone FROM ZakHdr WHERE Id = 1")), QStringLiteral("12|555-12-34"));
  grid.DataRec = nullptr;
}

}  // namespace
