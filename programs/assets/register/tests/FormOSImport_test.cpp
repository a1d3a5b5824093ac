// The head centre's card workbooks: the classifier and characteristics into their work tables,
// the card workbook staged for centre 100 with its codes, groups, vehicles and lines; a re-run
// replaces, a transferred card or a bad cell stops it with nothing written.
#include "AmbError.h"
#include "AssetsFixture.h"
#include "CardWorkbook.h"
#include "FormOSImport.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "XLWorkbook.h"

#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <xlsxwriter.h>

namespace {

using namespace assetstest;

using TCells = QMap<int, const char*>;  // column (from 1) -> text

// Feeds small generated workbooks to the sheet imports and to the import window, then reads the
// result back with SQL. Write builds a workbook, and Run loads it and hands its visible sheet to
// the chosen import function. The classifier and the characteristics must go in before the cards:
// the card import is refused without the classifier, and it takes plates, makes and lines from the
// characteristics. Questions and refusals are answered by a scripted prompter, whose recorded
// texts are checked too. SetUp empties the work and staging tables, so the joined strings and
// counts compare their whole content.
class FormOSImportTest : public AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Cou->CouNo = 100;
    // The two groups have year ranges that don't overlap, so a card's months select exactly one:
    // 60 months is 5 years and falls in 9911 (3 to 5), 24 months is 2 years and falls in 9912 (1
    // to 2).
    Exec(U("TRUNCATE TmpOsOKOF, TmpOsDop, TmpOsBex, CouMFCard, CouMFCardLst, Cousubdivision, CouEmployee, Coubuhplan, CouReference, ConvShz;"
           "DELETE FROM MfAmrShifr WHERE Shifr LIKE '14%';"
           "DELETE FROM MfAmrGroups WHERE Id IN (9911, 9912);"
           "INSERT INTO MfAmrGroups (Id, Shifr, Name, BegYear, EndYear) VALUES (9911, '3', 'Третья', 3, 5), (9912, '2', 'Вторая', 1, 2);"));
  }
  // Cells are written as text, numbers and dates included, so the imports have to parse them. Row
  // 0 is the header, which puts Rows[0] on sheet row 2. With HiddenFirst both sheets carry the
  // header but the rows go to the second, so an import that took the first sheet would find no
  // data.
  QString Write(const char* Header, const QList<TCells>& Rows, bool HiddenFirst = false) {
    const QString path = Dir.filePath(QStringLiteral("b%1.xlsx").arg(++Files));
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet* first = workbook_add_worksheet(wb, "Лист1");
    lxw_worksheet* s = HiddenFirst ? workbook_add_worksheet(wb, "Лист2") : first;
    if (HiddenFirst) worksheet_write_string(first, 0, 0, Header, nullptr);
    worksheet_write_string(s, 0, 0, Header, nullptr);
    for (int r = 0; r < Rows.size(); ++r)
      for (auto it = Rows[r].cbegin(); it != Rows[r].cend(); ++it) worksheet_write_string(s, lxw_row_t(r + 1), lxw_col_t(it.key() - 1), it.value(), nullptr);
    if (HiddenFirst) {
      // A new workbook opens on its first sheet, and Excel doesn't allow the active sheet to be
      // hidden, so the second one is activated before the first is hidden.
      worksheet_activate(s);
      worksheet_hide(first);
    }
    workbook_close(wb);
    return path;
  }
  // Runs Import on the first visible sheet of the workbook, closing the review grid.
  bool Run(bool (*Import)(const TWorkbookSheet&), const QString& Path) {
    std::unique_ptr<TXLWorkbook> book = LoadImportWorkbook(Path);
    // The handler is set before Import, which blocks while the review grid is open. An import that
    // is refused opens no grid, so the handler is cancelled afterwards and can't close a window of
    // a later step.
    amb::test::onModal([](QWidget* w) { w->close(); });
    const bool ok = Import(TWorkbookSheet(*book, VisibleSheet(*book, 1)));
    amb::test::cancelModalAnswers();
    return ok;
  }
  // Gives the OS9 vehicle a plate (kind 1), a make (kind 2) and a line whose kind "x" is no
  // number, and OS1 a colour with no kind. It returns void because the ASSERT_ macros need that.
  void LoadOkofAndExtras() {
    amb::test::ScriptedPrompter p;
    ASSERT_TRUE(Run(ImportOkofSheet, Write("ОКОФКод", {{{1, "14 2922"}, {2, "Станки"}, {3, "14"}, {4, "Машины"}}})));
    ASSERT_TRUE(Run(ImportExtraSheet, Write("ОсновноеСредствоКод", {{{1, "OS1"}, {4, "Цвет"}, {5, "серый"}},
                                                                    {{1, "OS9"}, {4, "Номер"}, {5, "А123ВС"}, {6, "1"}},
                                                                    {{1, "OS9"}, {4, "Марка"}, {5, "ГАЗ"}, {6, "2"}},
                                                                    {{1, "OS9"}, {4, "ТП"}, {5, "77ТТ"}, {6, "x"}}})));
    EXPECT_EQ(p.Texts(), QStringList{});
  }
  // Joins the staged cards into one string, fields parted by "/" and cards by ";", in order of
  // InvNum. concat_ws drops NULLs, which would shift the later fields, so COALESCE turns each into
  // an empty one. The cast to text also makes the last comparison read "true", where a bare
  // boolean in concat_ws reads "t".
  QString StagedCards() {
    QStringList cols;
    for (const char* c : {"InvNum", "OfcNum", "Oftype", "Cost", "Loss", "Account", "AccLoss", "SbdCode", "EmpCode", "AmrGroup", "AmrMonth",
                          "round(AmrNormCur::numeric, 2)", "FlgNoCalc", "to_char(AmrMY, 'DD.MM.YYYY')", "to_char(BegDate, 'DD.MM.YYYY')",
                          "to_char(ExitMY, 'DD.MM.YYYY')", "FlgExit", "GosNum", "TPNum", "Place", "Plan_Id", "OfcKey = i_key"})
      cols << QStringLiteral("COALESCE((%1)::text, '')").arg(QLatin1String(c));
    return Scalar(QStringLiteral("SELECT string_agg(concat_ws('/', %1), ';' ORDER BY InvNum) FROM CouMFCard WHERE Cou = 100").arg(cols.join(QLatin1Char(','))));
  }

  QTemporaryDir Dir;
  int Files = 0;
};

// Asset, its wear row, a group of three and its wear, and a vehicle without inventory number.
const QList<TCells> kCards{
    {{1, "Станок"}, {2, "OS1"}, {3, "1"}, {4, "120 000,00"}, {5, "101.34"}, {9, "2"}, {10, "14 2922"}, {20, "5"}, {22, "INV5"}, {26, "104.34"},
     {32, "60"}, {41, "271"}, {46, "31"}, {47, "Петров  Петр"}, {48, "3"}, {49, "Цех"}, {52, "01.02.09"}, {53, "12.03.09"}},
    {{1, "Станок"}, {2, "OS1"}, {3, "1"}, {4, "30 000"}, {5, "104.34"}, {9, "2"}, {20, "5"}},
    {{1, "Стул"}, {2, "OS7"}, {3, "3"}, {4, "1 000,00"}, {5, "101.36"}, {9, "2"}, {10, "14"}, {17, "TRUE"}, {20, "7"}, {22, "A7"}, {32, "24"},
     {41, "271"}, {48, "3"}, {49, "Цех"}},
    {{1, "Стул"}, {2, "OS7"}, {3, "3"}, {4, "300"}, {5, "104.36"}, {9, "2"}, {20, "7"}},
    {{1, "Автомобиль"}, {2, "OS9"}, {3, "1"}, {4, "500000"}, {5, "101.35"}, {9, "2"}, {20, "9"}, {51, "B9"}, {54, "5.1.2010"}},
};

// The classifier twice: "Нет" keeps the first table; the characteristics' kinds as numbers.
TEST_F(FormOSImportTest, TheClassifierAndCharacteristicsFillTheirWorkTables) {
  LoadOkofAndExtras();
  // The space inside the code is dropped on import: "14 2922" is stored as 142922. The card rows
  // write the code with the same space and are matched to this form.
  EXPECT_EQ(Scalar(U("SELECT concat_ws('/', OKOf, Name, GOKOf, GName) FROM TmpOsOKOF")), U("142922/Станки/14/Машины"));
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws('/', Kod, GName, Value, Code), ';' ORDER BY ID) FROM TmpOsDop")),
            U("OS1/Цвет/серый/0;OS9/Номер/А123ВС/1;OS9/Марка/ГАЗ/2;OS9/ТП/77ТТ/0"));
  amb::test::ScriptedPrompter p;
  p.Answer(IDNO);
  EXPECT_FALSE(Run(ImportOkofSheet, Write("ОКОФКод", {{{1, "99"}, {2, "Другое"}}})));
  EXPECT_EQ(p.Texts(), QStringList{U("Таблица справочник ОКОФ уже есть, заменить?")});
  EXPECT_EQ(Scalar(U("SELECT string_agg(OKOf, ';') FROM TmpOsOKOF")), U("142922"));
}

// The card workbook on a hidden first sheet: the asset takes its wear and code, the group of
// three gives A7_1..A7_3 at a third of cost and wear, the vehicle its plate and make; the
// references and the characteristic lines (a kind that is no number is an ordinary one) are staged for centre 100.
TEST_F(FormOSImportTest, TheCardWorkbookIsStagedForTheHeadCentre) {
  {
    // This prompter lives in its own block, so it is gone before LoadOkofAndExtras sets up another
    // one.
    amb::test::ScriptedPrompter p;
    p.Answer(IDOK);
    EXPECT_FALSE(Run(ImportCardSheet, Write("НаименованиеОС", kCards)));
    EXPECT_EQ(p.Texts(), QStringList{U("Не загружен справочник ОКОФ")});
  }
  LoadOkofAndExtras();
  amb::test::ScriptedPrompter p;
  ASSERT_TRUE(Run(ImportCardSheet, Write("НаименованиеОС", kCards, true)));
  EXPECT_EQ(p.Texts(), QStringList{});
  // The yearly norm is 1200 divided by the months: 60 gives 20.00 and 24 gives 50.00. For the
  // group, 1 000,00 over three is 333.33 and the wear 300 is 100 a card. B9 has no wear row, so
  // its Loss stays empty, and its number comes from column 51 because column 22 is blank. Its exit
  // date 5.1.2010 also sets FlgExit to 1.
  const QString expected =
      U("A7_1/7/1/333.3300/100.0000/101.36.2/.2/3/0/9912/24/50.00/0////0///ОСН/ЕПС2011/true;"
        "A7_2/7/1/333.3300/100.0000/101.36.2/.2/3/0/9912/24/50.00/0////0///ОСН/ЕПС2011/true;"
        "A7_3/7/1/333.3300/100.0000/101.36.2/.2/3/0/9912/24/50.00/0////0///ОСН/ЕПС2011/true;"
        "B9/9/2/500000.0000//101.35.2/.2/0/0//0//1///05.01.2010/1/А123ВС//ОСН/ЕПС2011/true;"
        "INV5/5/1/120000.0000/30000.0000/101.34.2/104.34.2/3/31/9911/60/20.00/0/01.02.2009/12.03.2009//0///ОСН/ЕПС2011/true");
  EXPECT_EQ(StagedCards(), expected);
  EXPECT_EQ(Scalar(U("SELECT concat_ws('/', s.Name, s.AmrGroup, c.NewCode = s.Id) FROM ConvShz c JOIN MfAmrShifr s ON s.Shifr = c.Acc"
                     " WHERE c.Reg = 100 AND c.Acc = '142922'")),
            U("Станки/9911/t"));
  EXPECT_EQ(Scalar(U("SELECT concat_ws('/', c.AmrCode = v.Code, c.AvType = r.code, r.name) FROM CouMFCard c"
                     " LEFT JOIN ConvShz v ON v.Reg = 100 AND v.Acc = '142922' LEFT JOIN CouReference r ON r.cou = 100 AND r.type = 'avtype'"
                     " WHERE c.Cou = 100 AND c.InvNum IN ('INV5', 'B9') ORDER BY c.InvNum DESC LIMIT 1")),
            U("t/ГАЗ"));
  EXPECT_EQ(Scalar(U("SELECT concat_ws('/', ikey, shifr, name) FROM Cousubdivision WHERE cou = 100")), U("3/ГБУ/Цех"));
  // "Петров  Петр" has two spaces in the workbook, and the split into family and name must not
  // leave an empty part between them.
  EXPECT_EQ(Scalar(U("SELECT concat_ws('/', keyemp, family, name) FROM CouEmployee WHERE cou = 100")), U("31/Петров/Петр"));
  // The five paths are the five different accounts of the rows, wear accounts included, each with
  // the 2 of column 9 appended: 101.34 becomes 101.34.2.
  EXPECT_EQ(Scalar(U("SELECT string_agg(Path, ';' ORDER BY Path) FROM Coubuhplan WHERE cou = 100")),
            U("101.34.2;101.35.2;101.36.2;104.34.2;104.36.2"));
  // The plate and the make of OS9 went into card fields, so of its three characteristics just the
  // one without a numeric kind shows up as a line.
  const QString lines = U("SELECT string_agg(concat_ws('/', c.InvNum, l.Name1, l.Name2, l.cou), ';' ORDER BY c.InvNum DESC) FROM CouMFCardLst l"
                          " JOIN CouMFCard c ON c.cou = 100 AND c.OfcKey = l.OfcCode");
  EXPECT_EQ(Scalar(lines), U("INV5/Цвет/серый/0;B9/ТП/77ТТ/0"));

  // Again: the unfinished staged rows are replaced, lines included.
  p.Answer(IDYES);
  ASSERT_TRUE(Run(ImportCardSheet, Write("НаименованиеОС", kCards)));
  EXPECT_EQ(p.Texts(), QStringList{U("Таблица картотеки ОС уже есть, заменить?")});
  EXPECT_EQ(StagedCards(), expected);
  EXPECT_EQ(Scalar(lines), U("INV5/Цвет/серый/0;B9/ТП/77ТТ/0"));
  // The joined query above can't show lines whose card has been replaced, since the join drops
  // them. The plain count does: leftovers from the first run would make it more than 2.
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM CouMFCardLst")), QStringLiteral("2"));

  // A bad cell names its place and changes nothing; a transferred card stops a later run.
  QList<TCells> bad = kCards;
  // Index 2 is the third data row, which is sheet row 4 below the header, and the map key is the
  // column counted from 1. The message must name this same place, row 4 and column 19.
  bad[2][19] = "1.2.3";
  p.Answer(IDYES);
  try {
    Run(ImportCardSheet, Write("НаименованиеОС", bad));
    // Reached when the import returns without throwing, which would otherwise pass unnoticed.
    ADD_FAILURE();
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Недопустимое значение: 1.2.3 (строка 4, колонка 19)"));
  }
  EXPECT_EQ(StagedCards(), expected);
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM TmpOsBex")), QStringLiteral("5"));
  // One transferred card out of five is enough to refuse the run for the whole centre, and no
  // replace question is asked first.
  Exec(U("UPDATE CouMFCard SET NewCouId = 1 WHERE InvNum = 'B9'"));
  // A second prompter starts with an empty list of texts, while p already holds the replace
  // questions of the runs above.
  amb::test::ScriptedPrompter after;
  after.Answer(IDOK);
  EXPECT_FALSE(Run(ImportCardSheet, Write("НаименованиеОС", kCards)));
  EXPECT_EQ(after.Texts(), QStringList{U("ЦОУ 100: картотека уже загружена")});
}

// The window checks the header of its mode (letter case aside) and imports on "Импорт".
TEST_F(FormOSImportTest, TheWindowChecksTheHeaderOfItsModeAndImportsOnItsButton) {
  {
    TFormOSImport form;
    // Mode 0 expects the header of the card workbook, so a classifier header is turned down when
    // the file is opened, before any import.
    form.Mode = 0;
    form.EFileName->setText(Write("ОКОФКод", {}));
    amb::test::ScriptedPrompter p;
    p.Answer(IDOK);
    EXPECT_FALSE(form.OpenImportWorkbook());
    EXPECT_EQ(p.Texts(), QStringList{U("Файл не является ведомостью по ОС ")});
  }
  TFormOSImport form;
  form.Mode = 1;
  // The header is in lower case here, whereas the other tests write "ОКОФКод"; mode 1 has to
  // accept both.
  form.EFileName->setText(Write("окофкод", {{{1, "14 2922"}, {2, "Станки"}}}));
  ASSERT_TRUE(form.OpenImportWorkbook());
  form.resize(520, form.sizeHint().height());
  form.show();
  EXPECT_EQ(form.windowTitle(), U("Импорт ОС из Excel"));
  EXPECT_EQ(form.BtnOk->text(), U("Импорт"));
  amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/assets_excel_import.png"));
  amb::test::ScriptedPrompter p;
  // Both the answer and the handler are in place before the click, because click() runs the import
  // to its end: the review grid is closed by the handler and the closing message gets IDOK.
  p.Answer(IDOK);
  amb::test::onModal([](QWidget* w) { w->close(); });
  form.BtnOk->click();
  amb::test::cancelModalAnswers();
  EXPECT_EQ(p.Texts(), QStringList{U("Файл записан в базу данных")});
  EXPECT_EQ(Scalar(U("SELECT string_agg(Name, ';') FROM TmpOsOKOF")), U("Станки"));
}

}  // namespace
