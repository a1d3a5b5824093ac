/*
 * Gives the bill print tests a seeded database, a fake printer and a fixed act period, and reads
 * the recorded pages back as texts. SetUp opens the environment with kRefs and then resets the
 * settings that would change a sheet; TearDown frees the options window before closing the
 * environment. A test fills an in-memory title table with FillRow, prints, and compares PageTexts,
 * or PlacedTexts where positions matter too.
 */
#pragma once
// The fixture of setl's bill print tests: seller 501, buyers 601 and 603 and their bills on the
// test cluster, a fake printer, the act options window's dates, and the recorded pages read back.
#include "AmbDatabase.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "FormActPS.h"
#include "GuardParams.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MTable.h"
#include "PdfText.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "FakePrinterBackend.h"
#include "PrintFormFixture.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "ScriptedPrompter.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace setlprint {

using namespace prtest;

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// Takes Latin-1 text, so it suits plain numbers such as "1180"; Cyrillic text goes through U.
inline Currency M(const char* Text) { return Currency::Parse(QString::fromLatin1(Text)); }

// Bill 21 of seller 501 to 603 (a long name) with VAT, 22 to 601 without.
inline const char* const kRefs =
    "DELETE FROM bill; DELETE FROM listblc; DELETE FROM Firm WHERE code IN (501, 601, 603);"
    "INSERT INTO Firm (code, shifr, name, Inn, KPP, Account, NameBank, MFO, Kabank, address, BankManager, CorFirm) VALUES"
    " (501, 'S', 'ООО Охрана', '7300000011', '730001001', '40702810000000000001', 'ПАО Банк', '047308602',"
    "  '30101810000000000602', 'г. Ульяновск, ул. Гончарова, 1', NULL, 0),"
    " (601, 'B', 'МБОУ Школа № 1', '7325000000', '732501001', '40201810000000000009', 'Отделение Ульяновск',"
    "  '047308001', '', 'г. Ульяновск, ул. Ленина, 5', 'Управляющему отделением Петрову П.П.', 0),"
    " (603, 'K', 'Областное государственное бюджетное учреждение культуры Ульяновский областной театр кукол"
    " имени народной артистки СССР Валентины Михайловны Леонтьевой и его филиалы в городах области',"
    "  '7327000000', '732701001', '40603810000000000111', 'Банк клиента с очень длинным именем филиала', '999', '222',"
    "  'Клиентская, 3', 'Управляющему банком клиента', 0);"
    "INSERT INTO bill (keybill, NumReg, DateReg, SprSrc, CodeSrc, SprDst, CodeDst, SprPay, CodePay, SprRec, CodeRec, NumDem,"
    " DateDem, SumPrc, KeyCnt) VALUES"
    " (21, '12', '2012-02-29', 1, 501, 1, 603, 1, 603, 1, 501, 'Д-7', '2012-02-01', 1180, 0),"
    " (22, '13', '2012-02-29', 1, 501, 1, 601, 1, 601, 1, 501, '15', NULL, 500, 0);"
    "INSERT INTO listblc (keyblc, keybill, SumAll, SumBase, SumTax) VALUES (211, 21, 1180, 1000, 180), (221, 22, 500, 500, 0);";

class SetlPrintTest : public amb::test::PrintFormTest {
protected:
  void SetUp() override {
    OpenPrintEnvironment(kRefs);
    // A fatal assertion inside OpenPrintEnvironment returns from that function only, so without
    // this check the lines below would run on a half-opened environment.
    if (HasFatalFailure()) return;
    // The probe and the flag below are reset for each test, so that no answer found by an earlier
    // one decides what this one prints.
    amb::bill::ForgetAgrTablesProbe();
    ContentColumnsPresent = false;
    TFormActPS* options = ActOptionsForm();
    // The act date is the day both seeded bills are registered, 29 February 2012, and the period
    // is that whole month.
    options->SetActDate(TDateTime::EncodeDate(2012, 2, 29));
    options->SetDateBeg(TDateTime::EncodeDate(2012, 2, 1));
    options->SetDateEnd(TDateTime::EncodeDate(2012, 2, 29));
    for (int i = 0; i < RepCfgList().Count(); ++i) {
      // One copy for each report, with no count from the user, keeps the number of recorded pages
      // the same whatever the stored settings were.
      RepCfgList().Items(i)->CountFromUser = false;
      RepCfgList().Items(i)->DocCount = 1;
    }
  }
  void TearDown() override {
    FreeActOptionsForm();
    ClosePrintEnvironment();
  }
  // Pages count from 0. The positions are dropped here; PlacedTexts keeps them.
  QStringList PageTexts(int Page) { return Texts(Walk(P().GetPagePicture(Page))); }
  // The texts of a page with their base lines, for comparing two sheets.
  QStringList PlacedTexts(int Page) {
    // A text at 120.3, 339.8 comes out as its words followed by " @120,340". Rounding to whole
    // units keeps tiny drawing differences from making two equal sheets unequal.
    QStringList out;
    for (const TDrawn& d : Walk(P().GetPagePicture(Page)))
      if (d.Kind == QLatin1String("text"))
        out << d.Text + QStringLiteral(" @") + QString::number(qRound(d.At.x())) + QLatin1Char(',') +
                   QString::number(qRound(d.At.y()));
    return out;
  }
  // One row of an in-memory title table: the previous one goes.
  static void FillRow(TMTable* T, const QList<std::pair<const char*, Variant>>& Values) {
    // The table holds a single row after this call. A column missing from Values keeps whatever
    // Append gave it, not the value of the row before.
    T->DeleteAllRecords();
    T->Append();
    for (const auto& [name, value] : Values) T->FieldByName(QString::fromLatin1(name))->SetAsVariant(value);
    T->Post();
  }

  // As members, the prompter and the printer are built before SetUp and destroyed after TearDown,
  // so they outlive the print environment opened between the two.
  amb::test::ScriptedPrompter Prompter;
  TFakePrinterBackend Office{{Printer("Office")}};
};

using prtest::PdfTextAndPng;

}  // namespace setlprint
