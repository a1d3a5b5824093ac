// The decoding texts of a fixture contract, written through the chooser as a clerk asks for
// them, against golden copies (windows-1251, byte for byte).
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "AmbHooks.h"
#include "BilPlace.h"
#include "DateEdit.h"
#include "DogTexts.h"
#include "FldRec.h"
#include "FormDogFlt.h"
#include "FormTextFile.h"
#include "GridDog.h"
#include "GuiTest.h"
#include "PenaltyAccrual.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "QueryException.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "TextCodec.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }
QString GoldenDir() { return QStringLiteral(AMB_SOURCE_DIR "/programs/setl/payments/tests/golden"); }

// Each test starts from the same freshly filled tables. The tests work through the chooser window,
// while Admin is a separate connection for preparing and disturbing the data behind it.
class DogTextsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Contract Д-7 of 01.12.2025: Р-1 paid 400 and 100, Р-2 refused in part and without rate,
    // Р-3 without payments, Р-4 registered after the date asked for.
    Admin->Exec(U("TRUNCATE bill, listpay, listfine, pay RESTART IDENTITY;"
                  "DELETE FROM Firm WHERE code = 901;"
                  "INSERT INTO Firm (code, name, del) VALUES (901, 'ООО Альфа', 0);"
                  "INSERT INTO bill (keybill, place, sprpay, codepay, keycnt, numdem, datedem, numreg, datereg, pmonth, pyear,"
                  " sumprc, sumstr, sumpay, fine, datefine, flgfull) VALUES"
                  " (1, 'guard', 1, 901, 7, '  Д-7', '2025-12-01', 'Р-1', '2026-03-01', 3, 2026, 1000, 0, 500, 0.1, '2026-03-01', 0),"
                  " (2, 'guard', 1, 901, 7, '  Д-7', '2025-12-01', 'Р-2', '2026-03-05', 3, 2026, 500, 100, 0, NULL, NULL, 0),"
                  " (3, 'guard', 1, 901, 7, '  Д-7', '2025-12-01', 'Р-3', '2026-03-15', 3, 2026, 300, 0, 0, 0.2, '2026-03-20', 0),"
                  " (4, 'guard', 1, 901, 7, '  Д-7', '2025-12-01', 'Р-4', '2026-04-15', 4, 2026, 300, 0, 0, 0.2, '2026-04-20', 0),"
                  " (5, 'guard', 1, 901, 8, 'Д-8', '2026-01-10', 'Р-5', '2026-03-01', 3, 2026, 100, 0, 0, 0.1, '2026-03-01', 0);"
                  "INSERT INTO pay (keypay, numreg, datereg, sumprc, sumstr) VALUES"
                  " (11, 'П-11', '2026-03-10', 400, 0), (13, 'П-13', '2026-03-25', 150, 0);"
                  "INSERT INTO listpay (keylsp, keybill, keypay, datepay, sumpay) VALUES"
                  " (1, 1, 11, '2026-03-10', 400), (2, 1, 13, '2026-03-25', 100);"
                  "SELECT setval(pg_get_serial_sequence('bill','keybill'), 100)"));
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    PlaceList().Load();
    // The accrual runs before the texts are asked for, so they have calculated penalties to show.
    // A failed assertion here keeps the test body from running.
    ASSERT_TRUE(RunPenaltyAccrual(0, 0, 3, 2026, D(2026, 3, 1), D(2026, 3, 31), D(2026, 3, 31), QStringLiteral("fine"),
                                  QStringLiteral("П310326"), 0));
    // Takes the viewer's place and records the bare file name, so tests can tell which texts were
    // offered and in what order.
    ShowDogTextHook = [this](const QString& FileName) { Shown << QFileInfo(FileName).fileName(); };
  }
  void TearDown() override {
    // The hook captured this fixture, so it must go before the fixture does.
    ShowDogTextHook = nullptr;
    PlaceList().Clear();
    FreeCurrentDatabase();
  }
  // The chooser with payer 901 and the contract picked from its list (the last row, Д-8, is
  // where the list starts; the clerk goes up to Д-7).
  std::unique_ptr<TFormDogFlt> Chooser(bool PickFirst = true) {
    auto f = std::make_unique<TFormDogFlt>();
    // The payer is set in the record behind the form, so the edit has to be told to show it.
    f->Values().FieldByName(QStringLiteral("Payer"))->SetAsInteger(901);
    f->EPayer->ShowFieldValue();
    f->eDateEnd->SetDate(D(2026, 3, 31));
    f->show();
    // Set up before the click below, because the contract list is modal and the handler has to act
    // while it is open.
    amb::test::onModal([&](QWidget* W) {
      auto* g = static_cast<TGridDog*>(W);
      // Counted inside the handler, while the list and its query still exist.
      Listed = g->Query->RecordCount();
      if (PickFirst) g->Query->First();
      g->BtnSelect->click();
    });
    f->f2dog->click();
    return f;
  }
  static QByteArray Read(const QString& Name) {
    // A file that can't be opened reads as empty, which then shows up as a difference from the
    // golden copy.
    QFile f(QDir(DogTextFolder()).filePath(Name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void ExpectGolden(const QString& Name) {
    const QByteArray got = Read(Name);
    QFile golden(GoldenDir() + QLatin1Char('/') + Name + QStringLiteral(".txt"));
    // With this variable set, the golden file is overwritten with the current output and nothing
    // is compared, so look through the changed files before keeping them.
    if (qEnvironmentVariableIsSet("AMB_UPDATE_GOLDEN")) {
      ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
      golden.write(got);
      return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << Name.toStdString();
    const QByteArray want = golden.readAll();
    // The comparison is on raw bytes; the decoded text serves only to make a failure readable.
    EXPECT_EQ(got, want) << TTextCodec::Win1251().Decode(got).toStdString();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  QStringList Shown;
  int Listed = 0;
};

TEST_F(DogTextsTest, BothTextsOfAContract) {
  auto f = Chooser();
  // Payer 901 has two contracts, Д-7 and Д-8, however many bills each carries.
  EXPECT_EQ(Listed, 2);
  // The leading spaces come through the choice unchanged, since they are part of the stored
  // number.
  EXPECT_EQ(f->eNumDem->text(), U("  Д-7"));
  EXPECT_EQ(f->eDateDem->text(), QStringLiteral("01.12.2025"));
  f->BtnGuard->click();
  f->BtnPay->click();
  EXPECT_EQ(Shown, (QStringList{QStringLiteral("dogguard.tmp"), QStringLiteral("dogpay.tmp")}));
  ExpectGolden(QStringLiteral("dogguard.tmp"));
  ExpectGolden(QStringLiteral("dogpay.tmp"));
}

// A contract without bills or payments up to the date has its message and no viewer.
TEST_F(DogTextsTest, NothingFound) {
  // Without the move to the first row the choice falls on Д-8, whose single bill Р-5 is registered
  // on 1 March 2026 and has no payments. A date of 1 February therefore leaves both texts empty.
  auto f = Chooser(false);
  f->eDateEnd->SetDate(D(2026, 2, 1));
  amb::test::ScriptedPrompter prompter;
  // Two answers, one for the message of each button.
  prompter.Answer(IDOK).Answer(IDOK);
  f->BtnGuard->click();
  f->BtnPay->click();
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Треб.по охране по договору не найдены"), U("Документы оплат по договору не найдены")}));
  EXPECT_TRUE(Shown.isEmpty());
}

// A query that fails is shown as the database's error; the viewer does not start.
TEST_F(DogTextsTest, FailingQueryShowsNoViewer) {
  auto f = Chooser();
  QStringList errors;
  // The hook is global, so the earlier one is kept and put back before the checks.
  auto previous = AmbHooks::ShowDatabaseError;
  AmbHooks::ShowDatabaseError = [&](const EQueryException& E) { errors << E.SqlState(); };
  // Renaming the table makes a query of the text fail on the server with 42P01, PostgreSQL's code
  // for an undefined table.
  Admin->Exec(QStringLiteral("ALTER TABLE listfine RENAME TO listfine_gone"));
  f->BtnGuard->click();
  // Renamed back straight after the click: SetUp truncates listfine, so the following tests would
  // fail without it.
  Admin->Exec(QStringLiteral("ALTER TABLE listfine_gone RENAME TO listfine"));
  AmbHooks::ShowDatabaseError = previous;
  EXPECT_EQ(errors, QStringList{QStringLiteral("42P01")});
  EXPECT_TRUE(Shown.isEmpty());
  // What was written before the failure stays in the file; the summary is not there.
  const QString text = TTextCodec::Win1251().Decode(Read(QStringLiteral("dogguard.tmp")));
  EXPECT_TRUE(text.contains(U("Расшифровка оплаты")));
  EXPECT_FALSE(text.contains(U("требований")));
}

// Needs no fixture, as no database is touched. An unknown place gives an empty caption, which the
// payments text replaces with "Требов.".
TEST(DogTexts, ShortPlaceCaptions) {
  EXPECT_EQ(ShortPlaceCaption(QStringLiteral("guard")), U("Охр.об."));
  EXPECT_EQ(ShortPlaceCaption(QStringLiteral("flat")), U("Охр.кв."));
  EXPECT_EQ(ShortPlaceCaption(QStringLiteral("errflat")), U("Возмещ.кв."));
  EXPECT_EQ(ShortPlaceCaption(QStringLiteral("fine")), U("Пеня"));
  EXPECT_EQ(ShortPlaceCaption(QStringLiteral("errguard")), U("Возмещ.об."));
  EXPECT_EQ(ShortPlaceCaption(QStringLiteral("other")), QString());
}

}  // namespace

namespace {

// The chooser after the pick, and the requirements text in its window.
TEST_F(DogTextsTest, Pictures) {
  auto f = Chooser();
  EXPECT_TRUE(amb::test::grabPng(f.get(), amb::test::screensFolder() + QStringLiteral("/FormDogFlt.png")));
  // Writes the file that the text window loads below.
  f->BtnGuard->click();
  TFormTextFile text;
  ASSERT_TRUE(text.LoadFile(QDir(DogTextFolder()).filePath(QStringLiteral("dogguard.tmp"))));
  EXPECT_EQ(text.windowTitle(), QStringLiteral("dogguard.tmp"));
  // Finding Cyrillic words in the memo also shows that the windows-1251 file was decoded on
  // loading.
  EXPECT_TRUE(text.Memo->toPlainText().contains(U("Расчетная пеня  -- НЕТ --")));
  EXPECT_TRUE(amb::test::grabPng(&text, amb::test::screensFolder() + QStringLiteral("/FormTextFile.png")));
}

}  // namespace
