// The precious-metal reports' figures on the real test cluster: the settings, the inventory
// list's lines and pages, the balance and movement rows, over small fixture cards.
#include "../../register/tests/AssetsFixture.h"
#include "AmbSchema.h"

#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "ScriptedPrompter.h"
#include "DataSet.h"
#include "AmbFldRefLookup.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FltConfig.h"
#include "FltSelect.h"
#include "DragMetReports.h"
#include "GuiTest.h"
#include "MonthYearEdit.h"
#include "OfficeSkip.h"
#include "SqlUtils.h"
#include "XLObjectSimple.h"
#include "XLReport.h"
#include "WorkbookRows.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

using assetstest::U;

TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

using prtest::SheetRows;

class DragMetTest : public assetstest::AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Exec(U("DELETE FROM AmbSqlIniFile WHERE Kind = 2 AND lower(Section) IN ('mfdragmetsect', 'mfrepsect'); TRUNCATE MFMove;"
           "INSERT INTO reference (code, type, shifr, name) VALUES (11, 'DragMet', 'Au', 'Золото'), (12, 'DragMet', 'Ag', 'Серебро'),"
           " (13, 'DragMet', 'Pt', 'Платина'), (14, 'DragMet', 'Pd', 'Палладий'), (15, 'DragMet', 'Rh', 'Родий')"
           " ON CONFLICT (code) DO UPDATE SET type = EXCLUDED.type, shifr = EXCLUDED.shifr, name = EXCLUDED.name"));
    Prompter = std::make_unique<amb::test::ScriptedPrompter>();
    ASSERT_TRUE(OpenSettingsStore());
    FreeDragMetRepCfg();
    // Gold 11, silver 12, platinum 13, the group 14; 15 is another metal.
    for (int i = 0; i < 4; ++i) DragMetCfgSet(i, QString::number(11 + i));
  }
  void TearDown() override {
    XLPrintWorkbookHook = nullptr;
    DropDragMetTable();
    FreeDragMetRepCfg();
    FreeSettingsStore();
    Prompter.reset();
    AssetsTest::TearDown();
  }
  void Card(int Key, const char* Name, const char* BegDate, const char* ActMy = "NULL", const char* ExitMy = "NULL", int Reg = 20) {
    Exec(QStringLiteral("INSERT INTO MFCard (OfcKey, OfcNum, Name, InvNum, Cost, Plan_Id, Reg, BegDate, ActMy, ExitMy, Place)"
                        " VALUES (%1, %1, '%2', 'И-%1', 100, 'P1', %3, '%4', %5, %6, '04')")
             .arg(Key).arg(U(Name)).arg(Reg).arg(QLatin1String(BegDate), QLatin1String(ActMy), QLatin1String(ExitMy)));
  }
  void Metal(int Card, int Kind, const char* Weight) {
    Exec(QStringLiteral("INSERT INTO MFDragMet (CardKey, VidMet, Weight) VALUES (%1, %2, %3)").arg(Card).arg(Kind).arg(QLatin1String(Weight)));
  }
  void Move(int Card, int Dir, const char* Date) {
    Exec(QStringLiteral("INSERT INTO MFMove (OfcCode, FlgDir, DocDate, DocMY) VALUES (%1, %2, '%3', date_trunc('month', '%3'::date))")
             .arg(Card).arg(Dir).arg(QLatin1String(Date)));
  }
  // The demo templates, the own legal entity and the filled workbook kept at Book.
  void Templates() {
    Exec(U("DELETE FROM XLReportHdr WHERE upper(Arm) = 'ASSETS' AND Name IN ('DragMetOpis', 'RepMoveDragMet');") +
         AmbSchema::DemoScript(QStringLiteral("410_drag_met_templates.sql")));
    Exec(U("INSERT INTO Firm (code, shifr, name, address, phone, FIO, BuhFIO, BuhDol, OKPO, Okato) VALUES (1, 'У', 'Управление образования',"
           " 'г. Пермь, ул. Ленина, 5', '22-33-44', 'Смирнов О.О.', 'Кузнецова М.П.', 'Главный бухгалтер', '02104567', '57401000000')"
           " ON CONFLICT (code) DO UPDATE SET name = EXCLUDED.name, address = EXCLUDED.address, phone = EXCLUDED.phone, FIO = EXCLUDED.FIO,"
           " BuhFIO = EXCLUDED.BuhFIO, BuhDol = EXCLUDED.BuhDol, OKPO = EXCLUDED.OKPO, Okato = EXCLUDED.Okato"));
    SetCurrentFirmCode(1);
    XLPrintWorkbookHook = [this](QWidget*, const QString& File, int, bool, TOfficeSession*) {
      Book = Temp.filePath(QStringLiteral("book.xlsx"));
      QFile::remove(Book);
      return QFile::copy(File, Book);
    };
  }
  // Whether the report's work table is still there on the program's connection.
  bool TableLeft() {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT to_regclass('pg_temp.tmp_tmpmet') IS NOT NULL")});
    q.Open();
    return q.Fields(0)->AsBoolean();
  }
  static void TypeOver(QWidget* Edit, const QString& Text) {
    Edit->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(Edit)) e->selectAll();
    amb::test::typeText(Edit, Text);
  }
  std::unique_ptr<amb::test::ScriptedPrompter> Prompter;
  QTemporaryDir Temp;
  QString Book;
  QString Stored(const char* Key) { return SettingsStore()->ReadString(QStringLiteral("MfDragMetSect"), U(Key), QString()); }
  // The temporary table's rows as text (empty values left out), read on the program's own
  // connection.
  QString Rows(const QString& Columns, const QString& Order) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT COALESCE(string_agg(concat_ws('|', ") + Columns + QStringLiteral("), ' ' ORDER BY ") + Order +
                    QStringLiteral("), '') FROM tmp_TmpMet")});
    q.Open();
    return q.Fields(0)->AsString();
  }
};

TEST_F(DragMetTest, CodesReadZeroWhenBlankAndAreWrittenOnlyOnAChange) {
  for (const char* k : {"Aurum", "Argentum", "Platinum", "МПГ"}) SettingsStore()->WriteString(QStringLiteral("MfDragMetSect"), U(k), QStringLiteral(" "));
  FreeDragMetRepCfg();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(DragMetCfgGet(i), QStringLiteral("0")) << i;
  DragMetCfgSet(0, QStringLiteral("ab"));
  EXPECT_EQ(DragMetRepCfg()->Code(0), 0);
  SettingsStore()->WriteString(QStringLiteral("MfDragMetSect"), QStringLiteral("Aurum"), QStringLiteral("marker"));
  DragMetCfgSet(0, QStringLiteral("AB"));
  EXPECT_EQ(Stored("Aurum"), QStringLiteral("marker"));
  DragMetCfgSet(3, QStringLiteral("14"));
  FreeDragMetRepCfg();
  EXPECT_EQ(DragMetCfgGet(3), QStringLiteral("14"));
  EXPECT_EQ(Stored("МПГ"), QStringLiteral("14"));
}

// Gold in two rows on one line; only other metals, not listed; the service and write-off dates
// at the inventory date 1 June 2024.
TEST_F(DragMetTest, InventoryListsTheAssetsInUseWithTheirMetals) {
  Card(1, "Аппарат", "2024-01-10");
  Metal(1, 11, "2.5");
  Metal(1, 11, "1.25");
  Metal(1, 12, "3");
  Card(2, "Бур", "2024-01-10");
  Metal(2, 15, "9");
  Card(3, "Весы", "2024-06-01");  // acquired on the date
  Metal(3, 13, "1");
  Card(4, "Генератор", "2024-05-31");  // the day before
  Metal(4, 13, "1");
  Card(5, "Датчик", "2024-01-10", "NULL", "'2024-06-01'");  // written off from June
  Metal(5, 14, "0.5");
  Card(6, "Ёмкость", "2024-01-10", "NULL", "'2024-05-01'");  // written off in May
  Metal(6, 14, "0.5");
  Card(7, "Жезл", "2024-07-10", "'2024-05-01'");  // the act month counts, not the acquisition
  Metal(7, 11, "1");
  FillDragMetInventory(D(2024, 6, 1), QString(), 0);
  EXPECT_EQ(Rows(QStringLiteral("Ord, Pg, PgTot, Name, Aurum, Argentum, Platinum, MPG"), QStringLiteral("Ord")),
            U("1|1|4|Аппарат|3.75|3 2|1|4|Генератор|1 3|1|4|Датчик|0.5 4|1|4|Жезл|1"));
}

// Eight assets: pages 1 and 2 with seven and one line; a centre narrows the list.
TEST_F(DragMetTest, SevenLinesAPage) {
  for (int i = 1; i <= 8; ++i) {
    Card(i, "Прибор", "2024-01-10", "NULL", "NULL", i == 8 ? 7 : 20);
    Metal(i, 11, "1");
  }
  FillDragMetInventory(D(2024, 6, 1), QString(), 0);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT string_agg(Pg || ':' || PgTot || ':' || n, ' ' ORDER BY Pg), MAX(Pg) + 2 FROM"
                                 " (SELECT Pg, PgTot, count(*) n FROM tmp_TmpMet GROUP BY Pg, PgTot) s")});
  q.Open();
  EXPECT_EQ(q.Fields(0)->AsString(), QStringLiteral("1:7:7 2:1:1"));
  EXPECT_EQ(q.Fields(1)->AsInteger(), 4);  // "PageTotal"
  q.Close();
  FillDragMetInventory(D(2024, 6, 1), QString(), 20);
  EXPECT_EQ(Rows(QStringLiteral("Ord"), QStringLiteral("Ord")), QStringLiteral("1 2 3 4 5 6 7"));
}

// March to May 2024: a receipt of 31 May counts in the receipts and in the closing stock, of
// 1 June in neither; an asset received and written off inside the period counts in both
// movements and neither stock; no centre covers all centres; two settings of one code give two
// equal rows.
TEST_F(DragMetTest, MovementOverMonths) {
  Card(1, "Старый", "2023-01-10");
  Metal(1, 11, "2");
  Card(2, "Май", "2024-05-31");
  Metal(2, 11, "5");
  Move(2, 1, "2024-05-31");
  Card(3, "Июнь", "2024-06-01");
  Metal(3, 11, "7");
  Move(3, 1, "2024-06-01");
  Card(4, "Транзит", "2024-03-10", "NULL", "'2024-04-01'", 7);
  Metal(4, 11, "1");
  Move(4, 1, "2024-03-10");
  Move(4, 3, "2024-04-15");
  DragMetCfgSet(1, QStringLiteral("11"));
  FillDragMetMovement(D(2024, 3, 1), D(2024, 5, 31), 0);
  EXPECT_EQ(Rows(QStringLiteral("CodeMet, Name, BegSum, InSum, OutSum, EndSum"), QStringLiteral("Line")),
            U("11|Золото|2|6|1|7 11|Серебро|2|6|1|7 13|Платина 14|Металлы платиновой группы"));
  FillDragMetMovement(D(2024, 3, 1), D(2024, 5, 31), 20);
  EXPECT_EQ(Rows(QStringLiteral("CodeMet, BegSum, InSum, OutSum, EndSum"), QStringLiteral("Line")),
            QStringLiteral("11|2|5|7 11|2|5|7 13 14"));
}

// The clerk prints the inventory list from its window: eight assets with gold on two pages of
// the demo template, with their page totals in words, the signatures and the organisation; the
// window's texts are kept and the work table is gone afterwards. The filled list is turned
// into PDF and a picture.
TEST_F(DragMetTest, TheInventoryListFillsItsTemplatePageByPage) {
  Templates();
  SettingsStore()->WriteString(QStringLiteral("MfRepSect"), QStringLiteral("MainDol"), U("Директор"));
  SettingsStore()->WriteString(QStringLiteral("MfRepSect"), QStringLiteral("MainFIO"), U("Иванов И.И."));
  for (int i = 1; i <= 8; ++i) {
    Card(i, QStringLiteral("Прибор %1").arg(i).toUtf8().constData(), "2024-01-10");
    Metal(i, 11, "1.25");
    Metal(i, 12, "0.5");
  }
  Exec(QStringLiteral("UPDATE MFCard SET SerNum = 'З-1', Passport = 'П-1', MnfDate = '2019-05-01' WHERE OfcKey = 1"));
  Card(9, "Бур", "2024-01-10");
  Metal(9, 15, "9");
  // The clerk narrows the list to the subdivision of the eight.
  Exec(QStringLiteral("UPDATE MFCard SET SbdCode = 3"));
  Card(10, "Весы", "2024-01-10");
  Metal(10, 11, "4");
  Exec(QStringLiteral("UPDATE MFCard SET SbdCode = 4 WHERE OfcKey = 10"));
  bool answered = false;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormDragOpis*>(W);
    ASSERT_NE(f, nullptr);
    answered = true;
    EXPECT_EQ(f->windowTitle(), U("Инвентарная опись по драг. металлам"));
    EXPECT_EQ(f->EMainFIO->text(), U("Иванов И.И."));
    EXPECT_EQ(f->BtnOk->text(), U("Печать")) << "not the edit window's \"Сохранить\"";
    EXPECT_EQ(f->Rec().FieldByName(QStringLiteral("Aurum"))->GetAsInteger(), 11);
    f->Pages->setCurrentIndex(1);
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/FormDragOpis.png")));
    f->FltSbd->SetValueWithText(Variant(3), U("Бухгалтерия"));
    f->FltSbd->SetIsOn(true);
    TypeOver(f->ENum, QStringLiteral("7"));
    TypeOver(f->EDate, QStringLiteral("01.06.2024"));
    TypeOver(f->ENNNFIO, U(" Петров П.П. "));
    f->BtnOk->click();
  });
  RunDragMetInventory(1);
  ASSERT_TRUE(answered);
  ASSERT_FALSE(Book.isEmpty());
  const QStringList rows = SheetRows(Book);
  const QString all = rows.join(QLatin1Char('\n'));
  for (const char* line : {"Управление образования", "г. Пермь, ул. Ленина, 5, тел.22-33-44", "ИНВЕНТАРИЗАЦИОННАЯ ОПИСЬ № 7",
                           "драгоценных металлов, содержащихся в основных средствах, на 01.06.2024", "Подразделение: Бухгалтерия",
                           "Лист 2", "Лист 3",
                           "1|Прибор 1|И-1|З-1|П-1|2019|1.25|0.5", "7|Прибор 7|И-7|1.25|0.5", "8|Прибор 8|И-8|1.25|0.5",
                           "Итого по листу|8.75|3.5", "Итого по листу|1.25|0.5", "Количество порядковых номеров на листе: 7 (семь)",
                           "Количество порядковых номеров на листе: 1 (один)", "Итого по описи порядковых номеров: восемь; листов: 4",
                           "Председатель комиссии|Директор|/ Иванов И.И. /", "Материально ответственное лицо|/ Петров П.П. /"})
    EXPECT_TRUE(rows.contains(U(line))) << line << "\n" << all.toStdString();
  EXPECT_FALSE(all.contains(U("Бур")));
  EXPECT_FALSE(all.contains(U("Весы")));
  EXPECT_FALSE(all.contains(QLatin1Char('{'))) << all.toStdString();
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("MfRepSect"), QStringLiteral("NNNFIO"), QString()), U("Петров П.П."));
  EXPECT_EQ(DragOpisChoice().Date, D(2024, 6, 1));
  EXPECT_FALSE(TableLeft());

  // The picture of the printed list: the office program makes the PDF.
  AMB_SKIP_WITHOUT_OFFICE();
  const QString pdf = Temp.filePath(QStringLiteral("opis.pdf"));
  XLConvertWorkbook(Book, pdf);
  QProcess png;
  png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-singlefile"), pdf,
                                         amb::test::screensFolder() + QStringLiteral("/assets_dragmet_opis")});
  ASSERT_TRUE(png.waitForFinished(60000));
  EXPECT_EQ(png.exitCode(), 0);
  if (qEnvironmentVariableIsSet("AMB_WRITE_SCREENS")) {
    const QString kept = amb::test::screensFolder() + QStringLiteral("/assets_dragmet_opis.pdf");
    QFile::remove(kept);
    QFile::copy(pdf, kept);
  }
}

// Nothing to list: one emptied page of the list and two sheets in all.
TEST_F(DragMetTest, AnEmptyInventoryListKeepsOneEmptiedPage) {
  Templates();
  DragOpisChoice() = {QStringLiteral("1"), D(2024, 6, 1), QString(), QString()};
  TDragMetOpisRep rep;
  ASSERT_TRUE(rep.LoadTemplate());
  rep.Execute(true, false);
  const QStringList rows = SheetRows(Book);
  EXPECT_TRUE(rows.contains(U("Лист "))) << rows.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(rows.contains(U("Итого по описи порядковых номеров: ноль; листов: 2")) ||
              rows.contains(U("Итого по описи порядковых номеров: ; листов: 2")))
      << rows.join(QLatin1Char('\n')).toStdString();
  // The template's width macro has no action here: it is reported and skipped.
  EXPECT_TRUE(rep.Report()->Messages().join(QLatin1Char(' ')).contains(QStringLiteral("SetWidth")));
  EXPECT_FALSE(TableLeft());
}

// The clerk asks for March to May 2024: each metal's range shows its own row (also the two that
// share a code), the legal entity's requisites and the year; the centre stays the own one.
TEST_F(DragMetTest, TheMovementStatementFillsOneRangePerMetal) {
  Templates();
  Card(1, "Старый", "2023-01-10");
  Metal(1, 11, "2");
  Card(2, "Май", "2024-05-31");
  Metal(2, 11, "5");
  Move(2, 1, "2024-05-31");
  Card(4, "Чужой", "2023-01-10", "NULL", "NULL", 7);
  Metal(4, 11, "100");
  DragMetCfgSet(1, QStringLiteral("11"));
  bool answered = false;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormDragMove*>(W);
    ASSERT_NE(f, nullptr);
    answered = true;
    EXPECT_EQ(f->EBegMY->MonthEdit->currentIndex(), 1);
    EXPECT_EQ(f->EEndMY->MonthEdit->currentIndex(), 12);
    EXPECT_EQ(f->ECou->isEnabled(), OwnCouNo() == HeadCouNo());
    EXPECT_EQ(f->BtnOk->text(), U("Печать"));
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/FormDragMove.png")));
    f->EBegMY->MonthEdit->setCurrentIndex(3);
    TypeOver(f->EBegMY->YearEdit, QStringLiteral("2024"));
    f->EEndMY->MonthEdit->setCurrentIndex(5);
    TypeOver(f->EEndMY->YearEdit, QStringLiteral("2024"));
    TypeOver(f->EBuhFIO, U("Орлова О.О."));
    f->BtnOk->click();
  });
  RunDragMetMovement(1);
  ASSERT_TRUE(answered);
  EXPECT_EQ(DragMoveChoice().From, D(2024, 3, 1));
  EXPECT_EQ(DragMoveChoice().To, D(2024, 5, 31));
  EXPECT_EQ(DragMetRepCfg()->Cou, 20);
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("MfRepSect"), QStringLiteral("BuhFIO"), QString()), U("Орлова О.О."));
  ASSERT_FALSE(Book.isEmpty());
  const QStringList rows = SheetRows(Book);
  const QString all = rows.join(QLatin1Char('\n'));
  for (const char* line : {"Сведения об остатках, поступлении и расходе драгоценных металлов за 2024 год",
                           "Организация: Управление образования", "ОКПО 02104567   ОКАТО 57401000000", "Адрес: г. Пермь, ул. Ленина, 5",
                           "Золото|2|5|7", "Серебро|2|5|7", "Платина", "Металлы платиновой группы", "Руководитель организации|Смирнов О.О.",
                           "Главный бухгалтер|Кузнецова М.П."})
    EXPECT_TRUE(rows.contains(U(line))) << line << "\n" << all.toStdString();
  EXPECT_FALSE(all.contains(QLatin1Char('{'))) << all.toStdString();
  EXPECT_FALSE(TableLeft());
}

// The clerk's filter of the last list comes back with the window: the responsible person it
// names signs as member 9, in place of the stored name.
TEST_F(DragMetTest, TheResponsiblePersonOfTheFilterSignsAsMemberNine) {
  Templates();
  SettingsStore()->WriteString(QStringLiteral("MfRepSect"), QStringLiteral("NNNFIO"), U("Сидоров С.С."));
  OpenUserSettingsFile();
  {
    TFormDragOpis last;
    last.FltEmp->SetValueWithText(Variant(5), U("Петров П.П."));
    last.FltEmp->SetIsOn(true);
    WriteAutoSaveConfig(last.Flt, true);
    ASSERT_TRUE(SaveEmptyConfig(last.Flt));
  }
  QString member9;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormDragOpis*>(W);
    ASSERT_NE(f, nullptr);
    member9 = f->ENNNFIO->text();
    f->BtnCancel->click();
  });
  RunDragMetInventory(1);
  EXPECT_EQ(member9, U("Петров П.П."));
  TFormDragOpis clean;
  clean.FltEmp->SetIsOn(false);
  SaveEmptyConfig(clean.Flt);
  WriteAutoSaveConfig(clean.Flt, false);
}

}  // namespace
