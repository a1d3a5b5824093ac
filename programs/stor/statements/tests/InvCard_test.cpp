// The inventory card 0511109 on the real test cluster: its lines per date with the running
// balance, and the current card or the marked ones printed as one job.
#include "AmbDatabase.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "GuiTest.h"
#include "InvCard.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Runs the inventory card against rows inserted into the test cluster and checks it from two
// sides. One test reads the card's detail dataset directly and compares it as joined text; the
// other prints two cards into a PDF and reads the text back through pdftotext. SetUp refills the
// tables over its own connection and then opens the current database, which TearDown frees again.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Card 1 opens on 1 March with 5 units worth 50; card 2 opens with 3 units and no sum. Lines of
// card 1: a receipt before its opening date, two receipts on 10 March, an issue on 12 March.
class InvCardTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE storcard, stordoc, storlsn;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES (9140, 'БУМ', 'Бумага', 0, '\\', ' ') ON CONFLICT DO NOTHING;"
                  "INSERT INTO storcard (KeyCard, DefCode, NomCode, Account, RestDate, RestCntPac, RestCnt, RestSum) VALUES"
                  " (1, 1, 9140, '101.34', '2026-03-01', 5, 5, 50), (2, 1, 9140, '101.34', '2026-03-01', 3, 3, 0);"
                  "INSERT INTO stordoc (KeyDoc, DateReg) VALUES (1, '2026-02-01'), (2, '2026-03-10'), (3, '2026-03-10'), (4, '2026-03-12');"
                  "INSERT INTO storlsn (DocCode, CardSrc, CardDst, CntSrc, SumSrc, Cnt, SumDst) VALUES"
                  " (1, 0, 1, 0, 0, 7, 70), (2, 0, 1, 0, 0, 1, 10), (3, 0, 1, 0, 0, 2, 20), (4, 1, 0, 4, 40, 0, 0),"
                  " (4, 0, 2, 0, 0, 1, 12);"));
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    InstallLibMainHooks();
  }
  void TearDown() override { FreeCurrentDatabase(); }
  // The key must be set before the detail query runs. Fields are joined with a bar and rows with a
  // space, so a field that reads as empty text still keeps its place: the opening row 5|50|||5|50
  // has nothing in the issue columns.
  static QString Lines(int Key) {
    TInvCard card;
    card.SetDocKey(Key);
    TDataSet* d = card.DetailQR.get();
    RunQuery(card.DetailQR.get(), true);
    QStringList rows;
    for (d->First(); !d->Eof(); d->Next()) {
      QStringList cells;
      for (const char* f : {"DateReg", "CntDst", "SumDst", "CntSrc", "SumSrc", "CntOst", "SumOst"})
        cells << d->FieldByName(QLatin1String(f))->AsString();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(' '));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

TEST_F(InvCardTest, LinesPerDateWithTheRunningBalance) {
  struct Case {
    const char* Name;
    int Key;
    const char* Expected;
  };
  // Card 1 starts at 5 and 50. The two receipts of 10 March merge into one row, 1+2=3 units and
  // 10+20=30, giving 8 and 80; the issue of 4 for 40 leaves 4 and 40. Card 2 has 3 opening units
  // but no sum, so its balance starts from nothing and shows 1 and 12.
  const Case cases[] = {
      {"opening row, two documents on one date, an issue; the early receipt left out", 1,
       "01.03.2026|5|50|||5|50 10.03.2026|3|30|||8|80 12.03.2026|||4|40|4|40"},
      {"no opening row without an opening sum", 2, "12.03.2026|1|12|||1|12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Lines(c.Key), QString::fromLatin1(c.Expected));
  }
}

TEST_F(InvCardTest, TwoCardsPrintAsOneJob) {
  QTemporaryDir dir;
  ASSERT_TRUE(OpenSettingsStore());
  SettingsStore()->WriteInteger(QStringLiteral("Printer"), QStringLiteral("NoPrinterMessaged"), 1);
  amb::test::ScriptedPrompter prompter;
  InstallPrintHooks();
  TAmbPreviewBox box;
  // The previous printer is kept because box is a local object: it has to be put back before the
  // test ends.
  TPrinterPreview* previous = ReplacePreviewPrinter(box.Printer());
  TPrinterPreview* printer = box.Printer();
  printer->PdfFileName = dir.filePath(QStringLiteral("card.pdf"));
  // Both cards are printed between BeginBatch and EndBatch, so they land in the same card.pdf.
  printer->BeginBatch();
  for (int k : {1, 2}) TPrTitleForm::PrintByKey([] { return std::make_unique<TInvCard>(); }, k);
  printer->EndBatch();
  printer->PdfFileName.clear();
  // Global state is restored before the process is started, so a failing assertion below cannot
  // leave the local printer installed.
  ReplacePreviewPrinter(previous);
  FreeSettingsStore();
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), dir.filePath(QStringLiteral("card.pdf")), QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  // The form's heading must occur once per card; a count of 1 would mean that a card was lost from
  // the job.
  EXPECT_EQ(text.count(U("Инвентарная карточка группового учета основных средств")), 2) << text.toStdString();
  EXPECT_TRUE(text.contains(U("Бумага"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("12.03.2026"))) << text.toStdString();
}

}  // namespace
