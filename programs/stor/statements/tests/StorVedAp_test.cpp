// The statement of write-off to fixed assets through its window on the real test cluster: the
// period checked, the asset-to-asset line cancelling, types without attributes never counted,
// the price line and the sum only for priced card files.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "QueryWindow.h"
#include "ScriptedPrompter.h"
#include "StatementFixture.h"
#include "StorDef.h"
#include "StorVedAp.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Card file 1 (priced as the parameter says). Type 21 carries the asset attribute: its line 11
// took 2 of "Бумага" at 10 from asset 501 and put them on asset 502; its line 13 put 3 more on
// 502. Type 22 has no attributes: its line 12 on asset 503 never counts.
class StorVedApTest : public stortest::StatementTest<::testing::TestWithParam<int>> {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE storcarddef, storplace, stordocdef, storapdef, storapval, stordoc, storlsn; DELETE FROM AmbIniFile;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES (9140, 'БУМ', 'Бумага', 0, '\\', ' ') ON CONFLICT DO NOTHING;"
                  "INSERT INTO OfCard (keyOfc, path, flggrp, shifr, name, del) VALUES (501, '\\', ' ', 'И1', 'Склад', 0), (502, '\\', ' ', 'И2', 'Гараж', 0),"
                  " (503, '\\', ' ', 'И3', 'Клуб', 0) ON CONFLICT (keyOfc) DO UPDATE SET name=EXCLUDED.name;"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost) VALUES (1, 'Материалы', %1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1);"
                  "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst) VALUES (21, 'Передача', 1, 0), (22, 'Расход', 1, 0);"
                  "INSERT INTO storapdef (DefCode, ApType, Src, Dst) VALUES (21, 8, 1, 1);"
                  "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, Plan_Id, BudCode) VALUES (1, 21, '7', '2026-03-10', 'P1', 0), (2, 22, '8', '2026-03-11', 'P1', 0);"
                  "INSERT INTO storlsn (KeyLsn, DocCode) VALUES (11, 1), (13, 1), (12, 2);"
                  "INSERT INTO storapval (ApType, Tbl_Id, Doc_Id, FlgDir, ApVal, NumReg, DateReg, Cnt, Cost, ValSum, ValCode) VALUES"
                  " (8, 'storlsn', 11, 0, 501, '7', '2026-03-10', 2, 10, 20, 9140), (8, 'storlsn', 11, 1, 502, '7', '2026-03-10', 2, 10, 20, 9140),"
                  " (8, 'storlsn', 13, 1, 502, '7', '2026-03-10', 3, 10, 30, 9140), (8, 'storlsn', 12, 1, 503, '8', '2026-03-11', 5, 10, 50, 9140);")
                    .arg(GetParam()));
    OpenWorkplace();
  }
  void TearDown() override {
    CloseWorkplace();
  }
  // The columns and rows of the result for the period, by documents when asked.
  QStringList Compose(TDateTime Beg, TDateTime End, bool ByDocs = false) {
    TStorVedAp form;
    form.show();
    QApplication::processEvents();
    form.BegDate->SetDate(Beg);
    form.EndDate->SetDate(End);
    form.EByDocs->setChecked(ByDocs);
    QStringList rows;
    amb::test::onModal([&](QWidget* Window) {
      auto* result = qobject_cast<TShowQueryForm*>(Window);
      if (!result) {
        QStringList texts;
        for (QObject* o : Window->findChildren<QObject*>())
          if (o->property("text").isValid()) texts << o->property("text").toString();
        ADD_FAILURE() << texts.join(QStringLiteral(" | ")).toStdString();
        Window->close();
        return;
      }
      ASSERT_NE(result, nullptr) << Window->windowTitle().toStdString();
      rows = stortest::ResultRows(result->GetDataSet());
      result->close();
    });
    QTest::mouseClick(form.BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    amb::test::cancelModalAnswers();
    return rows;
  }
};

TEST_P(StorVedApTest, AssetsOfThePeriod) {
  const bool priced = GetParam() != 0;
  const QStringList rows = Compose(TDateTime::EncodeDate(2026, 3, 1), TDateTime::EncodeDate(2026, 3, 31));
  ASSERT_FALSE(rows.isEmpty());
  // The grouped cells after the engine's own four columns.
  QStringList cells;
  for (const QString& r : rows) cells << r.section(QLatin1Char('|'), 4);
  // The taken 2 count against the warehouse and the 5 put go to the garage: the grand total nets
  // them; the club's type has no attributes and never counts.
  const QStringList expected = priced ? QStringList{U("apname|nomname|cost|cnt|valsum"), U("Гараж|Бумага|10.0000|5|50"),
                                                    U("Склад|Бумага|10.0000|-2|-20"), U("|||3|30")}
                                      : QStringList{U("apname|nomname|cnt"), U("Гараж|Бумага|5"), U("Склад|Бумага|-2"), U("||3")};
  EXPECT_EQ(cells, expected);
  // By documents the document's date and number head its rows.
  const QString docs = Compose(TDateTime::EncodeDate(2026, 3, 1), TDateTime::EncodeDate(2026, 3, 31), true).join(QLatin1Char('\n'));
  EXPECT_TRUE(docs.contains(U("10.03.26 № 7"))) << docs.toStdString();
}

TEST_P(StorVedApTest, EqualDatesRefused) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TStorVedAp form;
  form.show();
  QApplication::processEvents();
  form.BegDate->SetDate(TDateTime::EncodeDate(2026, 3, 1));
  form.EndDate->SetDate(TDateTime::EncodeDate(2026, 3, 1));
  QTest::mouseClick(form.BtnOk, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Конечная дата должна быть больше начальной.")});
}

INSTANTIATE_TEST_SUITE_P(PricedOrNot, StorVedApTest, ::testing::Values(0, 1));

}  // namespace
