// The head centre's opening stock from the nomenclature workbook: the sheet staged for centre
// 100 with its derived rows, replaced by a re-run, refused after a finished card, and nothing
// written for a bad cell.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFormList.h"
#include "BuhSection.h"
#include "CardWorkbook.h"
#include "CentreImportFixture.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FormSTORImport.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MessageForm.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "XLWorkbook.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <xlsxwriter.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

struct TRow {
  const char* Cells[9];
};

// Name, code, unit code, unit, warehouse code, warehouse, quantity, sum, account.
const std::vector<TRow> kRows{
    {{"Бумага", "12000345678", "796", "шт", "7", "Склад 7", "10", "1 000,00", "105.36"}},
    {{"Бумага", "12000345678", "796", "шт", "8", "Склад 8", "5", "", "105.36"}},
    {{"Дрель", "44", "796", "шт", "7", "Склад 7", "1", "3 500,5 руб.", "101.34"}},
    {{"Бумага", "12000345678", "796", "шт", "0", "", "5", "500", "105.36"}},
};

class FormSTORImportTest : public stortest::CentreImportTest {
protected:
  FormSTORImportTest() : CentreImportTest(100) {}
  QString FixtureSql() const override {
    return U("TRUNCATE CouReference, CouNomenclature, Coustorcarddef, Coustorcard, CouEmployee, CouBuhSrcFin, Coubuhplan, TmpStorHead,"
             " TmpOsBex;"
             // the card workbook staged by the importing login itself
             "INSERT INTO TmpOsBex (Name, KodOs, CMOKOd, CMOName, EmpKOd, EmpName, Kolvo, Ost, Acc, IsOs, UsrName) VALUES"
             " ('Шкаф', 'OS1', 7, 'Склад 7', 31, 'Петров Петр Петрович', 1, 900, '101.36', 1, 'amb_t_admin'),"
             " ('Лампа', 'M1', 9, 'Склад 9', 32, 'Сидорова Анна', 4, 100, '105.36', NULL, 'amb_t_admin');");
  }
  QString Write(const std::vector<TRow>& Rows, const char* Header = "Наименование") {
    const QString path = NextFile(QStringLiteral(".xlsx"));
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet* s = workbook_add_worksheet(wb, "Stock");
    worksheet_write_string(s, 0, 0, Header, nullptr);
    for (size_t r = 0; r < Rows.size(); ++r)
      for (int c = 0; c < 9; ++c)
        if (*Rows[r].Cells[c]) worksheet_write_string(s, lxw_row_t(r + 1), lxw_col_t(c), Rows[r].Cells[c], nullptr);
    workbook_close(wb);
    return path;
  }
  // Runs the import of the workbook's first visible sheet, closing the review grid.
  bool Load(const QString& Path) {
    std::unique_ptr<TXLWorkbook> book = LoadImportWorkbook(Path);
    amb::test::onModal([](QWidget* w) { w->close(); });
    const bool ok = LoadHeadStockToStaging(TWorkbookSheet(*book, VisibleSheet(*book, 1)));
    amb::test::cancelModalAnswers();
    return ok;
  }
  QString Cards() {
    return Scalar(U("SELECT string_agg(concat_ws('/', c.defcode, c.rspcode, c.sklcode, c.account, n.shifr, c.paccode, c.cost, c.cnt, c.cursum,"
                    " to_char(c.restdate, 'DD.MM.YYYY')), ';' ORDER BY c.defcode, n.shifr, c.sklcode)"
                    " FROM Coustorcard c LEFT JOIN CouNomenclature n ON n.cou = 100 AND n.keynom = c.nomcode WHERE c.cou = 100"));
  }
};

TEST(StorHeadCodes, ALongCodeLosesItsFirstTripleZero) {
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {{"12000345678", "12345678"}, {"1000000000000", "1000000000"}, {"0001234567", "0001234567"}, {"12345678901", "12345678901"}};
  for (const auto& c : cases) EXPECT_EQ(ShortenNomCode(U(c.In)), U(c.Out)) << c.In;
}

// The main path: totals give the price of the row without a sum, the row without a warehouse
// only counts in the totals, account 105 goes to card file 1 and the rest to file 2 with the
// card workbook's non-asset row; references and cards are staged for centre 100.
TEST_F(FormSTORImportTest, TheSheetIsStagedForTheHeadCentreAndReplacedUntilACardIsFinished) {
  amb::test::ScriptedPrompter p;
  ASSERT_TRUE(Load(Write(kRows)));
  EXPECT_EQ(p.Texts(), QStringList{});
  // Paper: 20 pieces for 1 500 give 75 a piece, so the row of 5 at warehouse 8 is worth 375.
  EXPECT_EQ(Cards(), U("1/31/7/105.36.1/12345678/796/75.0000/10.000/1000.0000/01.08.2012;"
                       "1/8/8/105.36.1/12345678/796/75.0000/5.000/375.0000/01.08.2012;"
                       "2/31/7/101.34.1/44/796/3500.5000/1.000/3500.5000/01.08.2012;"
                       "2/32/9/105.36.1/M1/25.0000/4.000/100.0000/01.08.2012"));
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws('/', type, code, name), ';' ORDER BY type, code) FROM CouReference WHERE cou = 100")),
            U("ед.изм./796/шт;СКЛАДЫ/7/Склад 7;СКЛАДЫ/8/Склад 8;СКЛАДЫ/9/Склад 9"));
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws('/', keyemp, family, name, patronymic), ';' ORDER BY keyemp) FROM CouEmployee WHERE cou = 100")),
            U("8/Склад/8;31/Петров/Петр/Петрович;32/Сидорова/Анна"));
  EXPECT_EQ(Scalar(U("SELECT string_agg(name, ';' ORDER BY keycard) FROM Coustorcarddef WHERE cou = 100")), U("КАРТОТЕКА;Количественный учет"));
  EXPECT_EQ(Scalar(U("SELECT string_agg(path, ';' ORDER BY path) FROM Coubuhplan WHERE cou = 100")), U("101.34.1;105.36.1"));

  // Again before the finishing: the unfinished cards are replaced, not added.
  std::vector<TRow> fewer(kRows.begin(), kRows.begin() + 1);
  p.Answer(IDYES);
  ASSERT_TRUE(Load(Write(fewer)));
  EXPECT_EQ(p.Texts(), QStringList{U("Таблица остатков уже есть, заменить?")});
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM Coustorcard WHERE cou = 100")), QStringLiteral("2"));

  // "Нет" keeps the work table; a finished card stops a later run before the question.
  p.Answer(IDNO);
  EXPECT_FALSE(Load(Write(kRows)));
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM TmpStorHead")), QStringLiteral("3"));
  Admin->Exec(U("UPDATE Coustorcard SET newcouid = 5 WHERE cou = 100 AND defcode = 1"));
  amb::test::ScriptedPrompter after;
  after.Answer(IDOK);
  EXPECT_FALSE(Load(Write(kRows)));
  EXPECT_EQ(after.Texts(), QStringList{U("Картотека ЦОУ 100 уже загружена")});
}

// A cell that does not convert names its row and column, and no table changes, nor does a code
// given to a unit and a warehouse; "Отмена" in the
// progress window keeps the rows read so far and stages them.
TEST_F(FormSTORImportTest, ABadCellWritesNothingAndCancelKeepsTheRowsRead) {
  std::vector<TRow> bad = kRows;
  bad[2].Cells[7] = "1.2.3";
  {
    amb::test::ScriptedPrompter p;
    try {
      Load(Write(bad));
      ADD_FAILURE();
    } catch (const EAmbError& e) {
      EXPECT_EQ(e.Message(), U("Недопустимое значение: 1.2.3 (строка 4, колонка 8)"));
    }
  }
  // Units and warehouses share the staged reference's keys: a code for both is refused whole.
  std::vector<TRow> shared = kRows;
  shared[2].Cells[2] = "7";
  {
    amb::test::ScriptedPrompter p;
    try {
      Load(Write(shared));
      ADD_FAILURE();
    } catch (const EAmbError& e) {
      EXPECT_EQ(e.Message(), U("Код 7 назначен и складу, и единице измерения"));
    }
  }
  EXPECT_EQ(Scalar(U("SELECT (SELECT count(*) FROM TmpStorHead) + (SELECT count(*) FROM Coustorcard) + (SELECT count(*) FROM CouReference)")),
            QStringLiteral("0"));
  QTimer::singleShot(0, [] {
    if (MessageForm) MessageForm->BtnBreak->click();
  });
  amb::test::ScriptedPrompter p;
  ASSERT_TRUE(Load(Write(kRows)));
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws('/', Name, SklCode, DefCode), ';' ORDER BY ID) FROM TmpStorHead WHERE DefCode <> 10")),
            U("Бумага/7/1;Лампа/9/2"));
}

// The window: a workbook of another kind is refused; "Импорт" runs the import and reports it.
TEST_F(FormSTORImportTest, TheWindowChecksTheHeaderAndImportsOnItsButton) {
  {
    TFormSTORImport form;
    form.EFileName->setText(Write(kRows, "Код"));
    amb::test::ScriptedPrompter p;
    p.Answer(IDOK);
    EXPECT_FALSE(form.OpenStorWorkbook());
    EXPECT_EQ(p.Texts(), QStringList{U("Файл не является номенклатурой")});
  }
  TFormSTORImport form;
  form.EFileName->setText(Write(kRows, "НАИМЕНОВАНИЕ"));
  ASSERT_TRUE(form.OpenStorWorkbook());
  EXPECT_EQ(form.windowTitle(), U("Импорт STOR из Excel"));
  EXPECT_EQ(form.BtnOk->text(), U("Импорт"));
  amb::test::ScriptedPrompter p;
  p.Answer(IDOK);
  form.show();
  amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/stor_import_1c.png"));
  amb::test::onModal([](QWidget* w) { w->close(); });
  form.BtnOk->click();
  amb::test::cancelModalAnswers();
  EXPECT_EQ(p.Texts(), QStringList{U("Файл записан в базу данных")});
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM Coustorcard WHERE cou = 100")), QStringLiteral("4"));
}

}  // namespace
