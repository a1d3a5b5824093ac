#pragma once
// The fixture of the bill print tests: legal entities, goods and units on the test cluster, a
// fake printer, and the recorded pages of the last print read back as texts.
#include "GuiTest.h"
#include "AmbDatabase.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "BillLinesOrder.h"
#include "BillPrint.h"
#include "LibMainHooks.h"
#include "PrintFormFixture.h"
#include "PSFStdForm.h"
#include "PdfText.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "FakePrinterBackend.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace billprint {

using namespace prtest;

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Seller 501 (a full name besides its short one), buyer 601, consignor 602, an individual 7 and
// units and goods; bills are added by each test.
inline const char* const kRefs =
    "DELETE FROM bill; DELETE FROM listblc; DELETE FROM listnom; DELETE FROM listtax; DELETE FROM pay;"
    " DELETE FROM listpay; DELETE FROM Firm WHERE code IN (501, 601, 602, 603); DELETE FROM Flat WHERE keycnt = 7;"
    " DELETE FROM Nomenclature WHERE keynom IN (1, 2, 3); DELETE FROM reference WHERE code IN (11, 12);"
    "INSERT INTO Firm (code, shifr, name, FullName, Inn, KPP, Account, NameBank, MFO, Kabank, address, Phone, CorFirm) VALUES"
    " (501, 'S', 'ООО Продавец', 'Общество с ограниченной ответственностью Продавец', '7300000011', '730001001',"
    "  '40702810000000000001', 'ПАО Банк', '047308602', '30101810000000000602', 'г. Ульяновск, ул. Гончарова, 1', '', 0),"
    " (601, 'B', 'МБОУ Школа № 1', '', '7325000000', '732501001', '40201810000000000009', 'Отделение Ульяновск',"
    "  '047308001', '', 'г. Ульяновск, ул. Ленина, 5', '', 0),"
    " (602, 'C', 'ООО Склад', NULL, '7326000000', NULL, NULL, NULL, NULL, NULL, 'г. Димитровград', NULL, 0),"
    " (603, 'K', 'ООО Клиент', NULL, '7327000000', '732701001', '111', 'Банк клиента', '999', '222', 'Клиентская, 3', '', 601);"
    "INSERT INTO Flat (keycnt, numcnt, FIO, Address, Passport, Phone) VALUES (7, '7', 'Иванов Иван Иванович',"
    " 'Садовая, 1', '7300 123456', '55-55-55');"
    "INSERT INTO reference (code, type, shifr, name, StdName) VALUES (11, 'ед.изм.', '796', 'Штука', 'шт'),"
    " (12, 'ед.изм.', '166', 'Килограмм', 'кг');"
    "INSERT INTO Nomenclature (keynom, shifr, name, okdp) VALUES (1, '001', 'Бумага офисная', '2112'),"
    " (2, '002', 'Ручка шариковая', NULL), (3, '003', 'Ремонт принтера', NULL);";

class BillPrintTest : public amb::test::PrintFormTest {
protected:
  void SetUp() override {
    OpenPrintEnvironment(kRefs);
    if (HasFatalFailure()) return;
    RegisterSFPrintConfigs();
    for (TRepCfgSF* cfg : {SFConfig(), SFShortConfig()}) {
      cfg->PrintPril = false;
      cfg->PrintSrcUsl = false;
      cfg->CountFromUser = false;
    }
    BillLinesOrder = 1;
  }
  void TearDown() override {
    ClosePrintEnvironment();
  }
  // A bill of the seller to the buyer with its blocks: {key, base, tax, taxes} and lines
  // {key, block, nomenclature, unit, sum}.
  void Bill(const char* Values) { Admin->Exec(U(Values)); }
  // The texts of every recorded page of the last print.
  QStringList Printed() {
    QStringList texts;
    for (int i = 0; i < P().PageCount(); ++i) texts << Texts(Walk(P().GetPagePicture(i)));
    return texts;
  }
  // Prints the full invoice of a bill on a form the test keeps.
  void PrintFull(TPSFStdForm& Form, int Key) {
    Form.CfgName = QStringLiteral("SchFac");
    ASSERT_TRUE(PrepareSFPrint(&Form, false));
    FillInvoiceData(&Form, Key);
  }
  std::vector<Currency> LineSums(TPSFStdForm& Form, const char* Field) {
    std::vector<Currency> sums;
    for (int row = 0; row < Form.MLines->RowCount(); ++row) {
      TActiveRowScope scope(*Form.MLines, row);
      sums.push_back(Form.MLines->FieldByName(QString::fromLatin1(Field))->AsCurrency());
    }
    return sums;
  }
  QString Head(TPSFStdForm& Form, const char* Field) {
    Form.MTitle->First();
    return Form.MTitle->FieldByName(QString::fromLatin1(Field))->AsString();
  }

  amb::test::ScriptedPrompter Prompter;
  TFakePrinterBackend Office{{Printer("Office")}};
};

inline Currency M(const char* Text) { return Currency::Parse(QString::fromLatin1(Text)); }

using prtest::PdfTextAndPng;

}  // namespace billprint
