// The card form 0504041 filled for two cards on the real test cluster: each card's lines in
// the order of their primary documents, a transfer showing only its own side, the filling date.
#include "../../core/tests/StorArmStart.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "Firm.h"
#include "GridStorCard.h"
#include "GuiTest.h"
#include "StorPrintHooks.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RepKart0504041.h"
#include "StorDef.h"
#include "TestDatabase.h"
#include "WorkbookRows.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>
#include <ostream>
#include <xlsxwriter.h>

// Fills the card form for two cards from a small template that the test builds itself and compares
// the rows of the resulting workbook. Template writes the workbook with libxlsxwriter, and SetUp
// stores its bytes in the database, where LoadTemplate is expected to find them. Build then sets
// the cards and the filling date, prepares the report and reads the saved file back. A second test
// checks that the card file window offers the form in its print menu.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// A card's title row and its lines below, the filling date and signature under them.
QByteArray Template() {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("kart.xlsx")).toLocal8Bit();
  // The library writes to a path, so the template goes through a temporary file and is read back
  // as bytes. Its cell calls count rows and columns from zero, while the defined names below use
  // ordinary cell addresses.
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  worksheet_write_string(ws, 0, 0, "{Ttl.NomName}", nullptr);
  worksheet_write_string(ws, 0, 1, "{Ttl.FirmName}", nullptr);
  worksheet_write_string(ws, 1, 0, "{Lst.NumDem}", nullptr);
  worksheet_write_string(ws, 1, 1, "{Lst.LsnCntDst}", nullptr);
  worksheet_write_string(ws, 1, 2, "{Lst.LsnCntSrc}", nullptr);
  worksheet_write_string(ws, 2, 0, "{@DateFill}", nullptr);
  worksheet_write_string(ws, 2, 1, "{@Dol}", nullptr);
  worksheet_write_string(ws, 2, 2, "{@Podp}", nullptr);
  // The title range encloses the row of lines: rows 1 to 3 repeat for each card, and row 2 inside
  // them repeats for each line.
  workbook_define_name(wb, "Ttl", "=Sheet1!$A$1:$C$3");
  workbook_define_name(wb, "Lst", "=Sheet1!$A$2:$C$2");
  // Closing is what writes the file, so it has to come before the reading.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RepKart0504041Test : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Cards 801 (paper) and 802 (board); a receipt to 801 (П-2), a transfer 801 → 802 (П-1,
    // registered later but dated earlier) and a line from 801 to itself (П-3).
    Admin->Exec(U("TRUNCATE storcard, stordoc, storlsn, stordocdef; DELETE FROM AmbIniFile; DELETE FROM XLReportHdr;"
                  "INSERT INTO Firm (code, shifr, name) VALUES (1, 'С', 'ГБУ Центр снабжения') ON CONFLICT DO NOTHING;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES (40, 'БУМ', 'Бумага', 0, '\\', ' '),"
                  " (41, 'КАР', 'Картон', 0, '\\', ' ') ON CONFLICT DO NOTHING;"
                  "INSERT INTO stordocdef (keydoc, name) VALUES (1, 'Приход'), (2, 'Перемещение');"
                  "INSERT INTO storcard (KeyCard, DefCode, NomCode, CntPac, Cnt) VALUES (801, 1, 40, 8, 8), (802, 1, 41, 3, 3);"
                  "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, NumDem, DateDem) VALUES"
                  " (901, 1, '1', '2026-02-01', 'П-2', '2026-02-10'), (902, 2, '2', '2026-02-20', 'П-1', '2026-02-05'),"
                  " (903, 2, '3', '2026-02-21', 'П-3', '2026-02-15');"
                  "INSERT INTO storlsn (DocCode, CardSrc, CardDst, CntSrc, Cnt) VALUES (901, 0, 801, 0, 10), (902, 801, 802, 3, 3),"
                  " (903, 801, 801, 1, 1);"));
    // The bytes are passed as a PostgreSQL hex literal. The text is joined piece by piece, with
    // the template in front of the closing cast.
    Admin->Exec(QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('STOR', ") + U("'Карточка МЦ (ф. 0504041)'") +
                QStringLiteral(", '\\x") + QString::fromLatin1(Template().toHex()) + QStringLiteral("'::bytea)"));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    stortest::StartStorFormsArm(Arm);
  }
  void TearDown() override { stortest::CloseStorFormsArm(Arm); }
  QStringList Build(TDateTime Fill) {
    TRepKart0504041 rep;
    EXPECT_TRUE(rep.LoadTemplate());
    rep.Cards = {801, 802};
    // The cards and the date are assigned before Prepare, which comes before the build. Both calls
    // in the test write to the same out.xlsx, so the rows are read before the next build.
    rep.FillDate = Fill;
    rep.Prepare();
    const QString file = Temp.filePath(QStringLiteral("out.xlsx"));
    rep.BuildReport(false, file, false, false);
    return prtest::SheetRows(file);
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  QTemporaryDir Temp;
};

TEST_F(RepKart0504041Test, TwoCardsInOneWorkbook) {
  // Keeps three digits of the current year, for example 202 for 2026; the blank form leaves the
  // last digit to be written by hand.
  const QString year = QString::number(QDate::currentDate().year()).left(3);
  const QStringList rows = Build(TDateTime::EncodeDate(2026, 3, 2));
  // П-1 comes before П-2 because its own date is 5 February against 10 February, although it was
  // registered later. The transfer of 3 shows as an issue on the paper card and as a receipt on
  // the board card. The line from card 801 to itself has both sides there, 1 and 1.
  EXPECT_EQ(rows, (QStringList{U("Бумага|ГБУ Центр снабжения"), U("П-1|0|3"), U("П-2|10|0"), U("П-3|1|1"),
                               U("\"02\" марта 2026г.|Кладовщик|/Иванова А.А./"), U("Картон|ГБУ Центр снабжения"), U("П-1|3|0"),
                               U("\"02\" марта 2026г.|Кладовщик|/Иванова А.А./")}));
  // An empty filling date prints the blank form with the decade of this year.
  const QStringList blank = Build(TDateTime());
  // Index 4 is the date row of the first card: its title and three lines come before it.
  ASSERT_GE(blank.size(), 5);
  EXPECT_TRUE(blank.at(4).startsWith(QStringLiteral("\""))) << blank.at(4).toStdString();
  EXPECT_TRUE(blank.at(4).contains(year + QLatin1Char(' '))) << blank.at(4).toStdString();
}

}  // namespace

namespace {

TEST_F(RepKart0504041Test, CardFileWindowOffersTheForm) {
  // The statements are installed before the window is created, so that the window can pick up
  // their print items.
  InstallStorStatements();
  TGridStorCard cards;
  ASSERT_NE(cards.nPrints, nullptr);
  QAction* item = nullptr;
  for (QAction* a : cards.nPrints->actions())
    if (a->objectName() == QLatin1String("nKart0504041")) item = a;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), U("Карточка МЦ (ф. 0504041)"));
  ASSERT_NE(item->menu(), nullptr);
  QStringList kinds;
  for (QAction* a : item->menu()->actions()) kinds << a->text();
  // The list of sub-items is printed on failure, which shows what the menu offered instead.
  EXPECT_TRUE(kinds.contains(U("Печать выбранных"))) << kinds.join(QLatin1Char(',')).toStdString();
  // The hook is static, so it is reset to keep the installed items out of windows created by later
  // tests.
  StorPrintHooks::CardPrintItems = nullptr;
}

}  // namespace
