// The bank directory import from a workbook on the test database: the sheet read from an .xlsx
// and from the same sheet converted to .xls, the columns that need no mapping, blank and repeated
// BICs, the run without the directory table, a failed run that changes nothing, and the window.
#include "OfficeSkip.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BankImport.h"
#include "FormImpBank.h"
#include "GuiTest.h"
#include "OfficeConvert.h"
#include "OfficeSkip.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "TestDatabase.h"
#include "XLWorkbook.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QString Fixture() { return QStringLiteral(AMB_SOURCE_DIR "/programs/paydoc/pay/tests/fixtures/banks.xlsx"); }

class BankImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("DELETE FROM Firm WHERE code BETWEEN 951 AND 955; DELETE FROM AmbBank;"
                  "INSERT INTO Firm (code, shifr, name, del, Mfo, NameBank, Kabank) VALUES"
                  " (951, 'А', 'Первая', 0, '045773001', 'Старое имя', '1'),"
                  " (952, 'Б', 'Вторая', 0, '045773902', 'Старый Урал', '2'),"
                  " (953, 'В', 'Без БИК', 0, '', 'Свой банк', '3'),"
                  " (954, 'Г', 'Без БИК тоже', 0, NULL, 'Свой банк', '4');"
                  "INSERT INTO AmbBank (ID, Name, Del, MFO, Kabank) VALUES (1, 'Старое имя', 0, '045773001', '1');"));
    Db = amb::test::OpenCurrentOnTest();
  }
  void TearDown() override {
    BankImportStep = nullptr;
    Admin->Exec(QStringLiteral("ALTER TABLE IF EXISTS AmbBank_Away RENAME TO AmbBank"));
    FreeCurrentDatabase();
  }
  TBankSheet Sheet(const QString& File) {
    TBankWorkbook book;
    book.Open(File);
    EXPECT_EQ(book.SheetNames(), (QStringList{U("Банки"), U("Другой")}));
    return book.Sheet(0);
  }
  static TBankImportMap DefaultMap(const TBankSheet& S) {
    TBankImportMap m;
    m.MFO = DefaultBankColumn(U("БИК"), S.Columns);
    m.Name = DefaultBankColumn(U("Наименование"), S.Columns);
    m.Kabank = DefaultBankColumn(U("Корсчет"), S.Columns);
    return m;
  }
  QString Firms() {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(code || ':' || COALESCE(NameBank,'-') || ':' || COALESCE(Kabank,'-'), '|' ORDER BY code)"
                                        " FROM Firm WHERE code BETWEEN 951 AND 955"));
  }
  QString Directory() {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(COALESCE(MFO,'-') || ':' || COALESCE(Name,'-') || ':' || COALESCE(Kabank,'-'), '|' ORDER BY MFO)"
                                        " FROM AmbBank"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

// The reader: names from the first row, strings, whole numbers in full, dates as dd.mm.yyyy.
TEST_F(BankImportTest, SheetAsATable) {
  TXLWorkbook book;
  book.LoadFromFile(Fixture());
  EXPECT_EQ(book.SheetColumnNames(0), (QStringList{U("БИК"), U("Наименование"), U("Корсчет"), U("Дата")}));
  const QList<QStringList> rows = book.SheetRecords(0);
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0], (QStringList{QStringLiteral("045773001"), U("Отделение Пермь новое"), QStringLiteral("30101810000000000001"),
                                  QStringLiteral("20.03.2026")}));
  EXPECT_EQ(rows[1][0], QString());
  EXPECT_EQ(rows[4][0], QStringLiteral("146015001"));
  EXPECT_EQ(rows[4][3], QStringLiteral("1250.5"));
}

// The .xlsx and the same sheet as .xls give one result: entities with a BIC refreshed, those
// without one untouched, one directory row per BIC with the sheet's last row standing.
TEST_F(BankImportTest, ImportFromXlsxAndXls) {
  QTemporaryDir dir;
  // An .xls is read through the office program; the .xlsx needs none.
  QStringList files{Fixture()};
  if (!FindOfficeProgram().isEmpty()) {
    files << dir.filePath(QStringLiteral("banks.xls"));
    ConvertOfficeDocument(Fixture(), files.last());
  }
  const QString firms = U("951:Отделение Пермь новое:30101810000000000001|952:Банк Урал:30101810000000000999|"
                          "953:Свой банк:3|954:Свой банк:4");
  const QString directory = U("045773001:Отделение Пермь новое:30101810000000000001|045773902:Банк Урал:30101810000000000999|"
                              "146015001:Банк Новый:30101810000000000015");
  for (const QString& file : files) {
    SetUp();
    const TBankSheet sheet = Sheet(file);
    const TBankImportMap map = DefaultMap(sheet);
    EXPECT_EQ(map.MFO, U("БИК")) << file.toStdString();
    EXPECT_EQ(map.Kabank, U("Корсчет"));
    QStringList log;
    const TBankImportResult res = ImportBanks(sheet, map, [&](const QString& L) { log << L; });
    ASSERT_TRUE(res.Ok) << res.Error.toStdString();
    EXPECT_EQ(res.Rows, 3);
    EXPECT_EQ(res.Skipped, 1);
    EXPECT_EQ(Firms(), firms) << file.toStdString();
    EXPECT_EQ(Directory(), directory) << file.toStdString();
    EXPECT_EQ(log.value(0), U("'045773001','Отделение Пермь новое','30101810000000000001'"));
  }
  // Again: nothing is added twice.
  ImportBanks(Sheet(Fixture()), DefaultMap(Sheet(Fixture())), nullptr);
  EXPECT_EQ(Directory(), directory);
  if (files.size() == 1) GTEST_SKIP() << AMB_OFFICE_SKIP_REASON << ": the .xls file was not read";
}

// Without the directory table only the legal entities change; a run that fails changes nothing.
TEST_F(BankImportTest, WithoutDirectoryAndFailedRun) {
  const TBankSheet sheet = Sheet(Fixture());
  BankImportStep = [] { throw EAmbError(QStringLiteral("сбой")); };
  const QString firms = Firms(), directory = Directory();
  TBankImportResult res = ImportBanks(sheet, DefaultMap(sheet), nullptr);
  EXPECT_FALSE(res.Ok);
  EXPECT_EQ(res.Error, U("сбой"));
  EXPECT_EQ(Firms(), firms);
  EXPECT_EQ(Directory(), directory);
  BankImportStep = nullptr;

  Admin->Exec(QStringLiteral("ALTER TABLE AmbBank RENAME TO AmbBank_Away"));
  res = ImportBanks(sheet, DefaultMap(sheet), nullptr);
  ASSERT_TRUE(res.Ok) << res.Error.toStdString();
  EXPECT_TRUE(Firms().startsWith(U("951:Отделение Пермь новое")));
  Admin->Exec(QStringLiteral("ALTER TABLE AmbBank_Away RENAME TO AmbBank"));
  EXPECT_EQ(Directory(), U("045773001:Старое имя:1"));
}

// The window: the file's sheets, the map preset by name, another sheet leaves it to the user,
// "Импорт" logs the run with its times and refreshes the data.
TEST_F(BankImportTest, Window) {
  ASSERT_TRUE(OpenSettingsStore());
  OpenUserSettingsFile();
  InstallPrompterHooks();
  TFormImpBank form;
  form.Setup();
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Импорт из Excel")) << "the product's name in Latin letters, none mixed into it";
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  form.OpenFile(QStringLiteral("/nonexistent/banks.xlsx"));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Файл /nonexistent/banks.xlsx не существует")});
  form.eFileName->setText(Fixture());
  form.OpenFile(Fixture());
  EXPECT_EQ(form.bxBooks->count(), 2);
  EXPECT_EQ(form.ColumnMap().Name, U("Наименование"));
  EXPECT_EQ(form.gExcel->rowCount(), 5);
  form.bxBooks->setCurrentIndex(1);
  EXPECT_EQ(form.ColumnMap().MFO, QString());
  form.bxBooks->setCurrentIndex(0);
  EXPECT_EQ(form.ColumnMap().MFO, U("БИК"));
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/paydoc-bank-import.png")));
  QTest::mouseClick(form.BtnOk, Qt::LeftButton);
  QApplication::processEvents();
  const QStringList lines = form.mProcess->toPlainText().split(QLatin1Char('\n'));
  EXPECT_TRUE(lines.first().contains(QRegularExpression(QStringLiteral("^>> \\d\\d\\.\\d\\d\\.\\d\\d - ")))) << lines.first().toStdString();
  EXPECT_TRUE(lines.first().endsWith(U("Начало импорта файла ") + Fixture()));
  EXPECT_TRUE(lines.last().endsWith(U("Окончание импорта")));
  EXPECT_TRUE(Firms().startsWith(U("951:Отделение Пермь новое")));
  EXPECT_EQ(UserSettingsFile()->ReadString(QStringLiteral("ImpComp"), QStringLiteral("Path"), QString()),
            QStringLiteral(AMB_SOURCE_DIR "/programs/paydoc/pay/tests/fixtures"));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.BtnCancel->text(), U("Закрыть"));
  form.BtnCancelClick();
  FreeSettingsStore();
}

}  // namespace
