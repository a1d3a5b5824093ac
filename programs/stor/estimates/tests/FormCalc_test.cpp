// The editing aids: the calculation window shown only when a calculation left messages, the
// hints of formula words, and the listing of calculation codes against its golden file.
#include "FormCalc.h"
#include "GuiTest.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SmFixture.h"
#include "SmHintData.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPlainTextEdit>

namespace {

// Checks three separate aids: the text that explains a formula word, the window with a
// calculation's messages, and the file that lists calculation codes. The hint test fills its words
// by hand, while the other two put rows into the database and run the real function on them.
// Answers to windows are prepared before the call that opens them, since a modal window holds that
// call until it closes.
TEST(SmHintData, HintsByNameAndAlias) {
  TSmHintData hints;
  hints.AddHint(1, QStringLiteral("СумРазд"), QStringLiteral("(Номер раздела)"), QStringLiteral("СуммаРаздела"));
  hints.AddHint(2, QStringLiteral("СуммаВсего"), QString());
  hints.AddHint(6, QStringLiteral("Курс"), QStringLiteral("курс валюты"));
  hints.AddHint(4, QStringLiteral("Пр"), QString());
  EXPECT_TRUE(hints.LoadComments());
  // Added after LoadComments has gathered the words, so it is not found and its hint is empty.
  hints.AddHint(3, QStringLiteral("Поздно"), QStringLiteral("не собирается"));
  const struct {
    // Case does not matter: "сумразд" finds "СумРазд". Asked by name, the hint shows the alias in
    // brackets; asked by alias, it leaves it out. Blanks count in the comparison.
    const char* Word;
    const char* Hint;
  } cases[] = {
      {"сумразд", "Процедура  (СуммаРаздела)  (Номер раздела)"},
      {"СуммаРаздела", "Процедура   (Номер раздела)"},
      {"СуммаВсего", "Системная переменная"},
      {"Курс", "Глобальная переменная   курс валюты"},
      {"Пр", "Дополнительный признак   "},
      {"Поздно", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(hints.GetHint(QString::fromUtf8(c.Word)), QString::fromUtf8(c.Hint)) << c.Word;
}

class FormCalcTest : public SmFixture {};

TEST_F(FormCalcTest, WindowOnlyWhenThereAreMessages) {
  // The two calculations differ in the Печать call, the only source of a message.
  Admin->Exec(QStringLiteral(
      "INSERT INTO SmHdr (HdrKey, DocKind) VALUES (1, 1), (2, 1);"
      "INSERT INTO SmLst (HdrCode, IssNum, CalcNum, MainSpr, Body, InSmeta) VALUES"
      " (1, 0, 1, 7, 'НАЧАЛО СуммаВсего = 5; КОНЕЦ', 'Тихая'),"
      " (2, 0, 1, 7, 'НАЧАЛО СуммаВсего = 5; Печать(''Итог'', СуммаВсего) КОНЕЦ', 'Громкая');"));
  int shown = 0;
  QString text;
  amb::test::onModal([&](QWidget* W) {
    ++shown;
    if (auto* list = W->findChild<QPlainTextEdit*>(QStringLiteral("RList"))) text = list->toPlainText();
    amb::test::grabPng(W, amb::test::screensFolder() + QStringLiteral("/FormCalc.png"));
    // Closing ends the modal loop; until then RunEstimateCalculation does not return.
    W->close();
  });
  EXPECT_EQ(RunEstimateCalculation(1, 0), 1);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(RunEstimateCalculation(2, 0), 1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(text, QStringLiteral(": Итог СуммаВсего=5,00"));
  // The quiet calculation still stores its total.
  EXPECT_EQ(Scalar("SELECT AllSum::float8 FROM SmHdr WHERE HdrKey=1"), "5");
}

TEST_F(FormCalcTest, ListingOfCalculationCodes) {
  // Covers NULL and blank texts, a line break inside a body, a name over fifty characters, and a
  // Prz with only the sign bit of 32 set.
  Admin->Exec(QStringLiteral(
      "INSERT INTO SmPrz (KeyPrz, name, BitNum, UserPrz) VALUES (1, 'По правилу', 1, 0), (2, 'Последний', 31, 1), (3, 'Средний', 16, 1);"
      "INSERT INTO SmNU (Code, Name, NuType, Operation, Argument, Prz, Descr, Body) VALUES"
      " (1, 'Накладные расходы', 7, '%', 15, 2, ' Процент от работ ', NULL),"
      " (12, 'НДС с очень длинным названием, которое не помещается в пятьдесят знаков', 6, '%', 20, -2147483648, NULL,"
      "  'итог;' || chr(13) || chr(10) || 'НАЧАЛО СуммаВсего = СумРазд(0); КОНЕЦ'),"
      " (300, 'Итого', 0, NULL, 0, 0, '', '  ');"));
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/listing.txt");
  amb::test::ScriptedPrompter prompter;
  // Answers are queued in the order of the questions: the file name, then the closing message.
  prompter.AnswerFile(path).Answer(IDOK);
  SaveCalcCodeListing();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Операция выполнена успешно!")});
  QFile written(path), golden(QStringLiteral(AMB_SOURCE_DIR "/programs/stor/estimates/tests/golden/CalcCodeListing.txt"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "golden file";
  // Both files are opened without text mode, so line ends and encoding must match too.
  EXPECT_EQ(written.readAll(), golden.readAll());
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));
}

}  // namespace
