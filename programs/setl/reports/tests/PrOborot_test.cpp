// The printed turnover sheet read back from its PDF: the form by the place's payers, its order
// and the headings of the period.
#include "AmbDatabase.h"
#include "AmbPreviewBox.h"
#include "BilPlace.h"
#include "CustomArm.h"
#include "FakePrinterBackend.h"
#include "GridBPObor.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "PrnGridStruct.h"
#include "PrintTestSupport.h"
#include "Prompter.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The Cyrillic literals in this source are UTF-8, so they are decoded explicitly before they go
// into SQL or a search.
QString U(const char* S) { return QString::fromUtf8(S); }

// Returns standard output alone. A program that does not start or runs past 60 seconds records a
// nonfatal failure, and the caller still gets whatever was read.
QString Output(const QString& Program, const QStringList& Args) {
  QProcess p;
  p.start(Program, Args);
  EXPECT_TRUE(p.waitForFinished(60000));
  return QString::fromUtf8(p.readAllStandardOutput());
}

class PrOborotTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The keys are picked so that a wrong order shows: firm 11 has shifr 2 and firm 12 shifr 10,
    // so sorting by name or by shifr as text would put 12 first. Individual 22 precedes 21 by name
    // but not by key.
    Admin->Exec(U("DELETE FROM bill; TRUNCATE pay, listpay;"
                  "DELETE FROM Firm WHERE code IN (11,12); DELETE FROM Flat WHERE keycnt IN (21,22);"
                  "INSERT INTO Firm (code, shifr, name) VALUES (11,'2','Яхонт'), (12,'10','Азимут');"
                  "INSERT INTO Flat (keycnt, numcnt, family) VALUES (21,'1','Яковлев'), (22,'2','Андреев');"
                  "INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc, PMonth, PYear) VALUES"
                  " (1,0,'guard','1','2026-01-20',1,11,100,1,2026), (2,0,'guard','2','2026-01-21',1,12,40,1,2026),"
                  " (3,0,'flat','3','2026-01-20',2,21,30,1,2026), (4,0,'flat','4','2026-01-21',2,22,20,1,2026);"));
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    InstallPrintHooks();
    SystemPrinter().SelectPrinter(0);
    Previous = ReplacePreviewPrinter(Box.Printer());
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    PlaceList().Load();
  }
  void TearDown() override {
    // The preview printer is put back here because Box is a member and is destroyed after
    // TearDown; the replaced pointer must not outlive it.
    ReplacePreviewPrinter(Previous);
    amb::test::ForgetPrintHooks();
    Arm.reset();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  TFakePrinterBackend Office{{prtest::Printer("Office")}};
  TAmbPreviewBox Box;
  TPrinterPreview* Previous = nullptr;
};

TEST_F(PrOborotTest, PrintedSheet) {
  struct TCase {
    const char* Place;
    int ByDateReg;
    bool Landscape;
    std::vector<const char*> InOrder;
  };
  // The totals are 30 + 20 = 50,00 for flat and 100 + 40 = 140,00 for guard. In the last case the
  // closing balance is headed by the day after DateRegMax, so 14.02 gives 15.02.
  const TCase cases[] = {
      // Individuals by name, portrait; legal entities by shifr, landscape.
      {"flat", 0, false, {"Остаток на 01.01.2026г.", "Обороты за Январь", "Остаток на 01.02.2026г.", "Андреев", "Яковлев", "Итого:", "50,00"}},
      {"guard", 0, true, {"Обороты за Январь", "Яхонт", "Азимут", "Итого:", "140,00"}},
      // From the 15th to the 14th both pairs are headed by the 15th.
      {"guard", 1, true, {"Остаток на 15.01.2026г.", "Обороты за период", "Остаток на 15.02.2026г."}},
  };
  QTemporaryDir temp;
  int no = 0;
  for (const TCase& c : cases) {
    TGridBPObor w;
    TOborotFilter f;
    f.MinYear = f.MaxYear = 2026;
    f.MinMonth = f.MaxMonth = 1;
    // The months and the dates are both filled in for each case; this switch decides which of them
    // the headings follow.
    f.ByDateReg = c.ByDateReg;
    f.DateRegMin = TDateTime::EncodeDate(2026, 1, 15);
    f.DateRegMax = TDateTime::EncodeDate(2026, 2, 14);
    f.Place = QLatin1String(c.Place);
    f.PaySpr = -1;
    w.SetFilter(f);
    w.Reopen();
    const QString pdf = temp.filePath(QStringLiteral("sheet%1.pdf").arg(++no));
    Box.Printer()->PdfFileName = pdf;
    w.nPrintOb->trigger();
    Box.Printer()->PdfFileName.clear();
    // Collapsing whitespace lets a heading match however pdftotext pads or breaks it.
    const QString text = Output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).simplified();
    int at = 0;
    for (const char* t : c.InOrder) {
      // The search resumes where the last match began, so a text may not start before the one
      // listed ahead of it. A missing text leaves the position alone, and the rest are still
      // checked.
      const int found = text.indexOf(U(t), at);
      EXPECT_GE(found, 0) << no << ": " << t << " in " << text.toStdString();
      if (found >= 0) at = found;
    }
    const QString info = Output(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    // Without a match both captures would convert to 0, and 0 > 0 would pass for portrait.
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    EXPECT_EQ(m.captured(1).toDouble() > m.captured(2).toDouble(), c.Landscape) << no;
  }
}

}  // namespace
