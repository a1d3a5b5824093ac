// The kind-to-account maps: the rows of the current chart only, several accounts of one kind,
// a kind gone from its reference, and a new row taking its chart and side unseen.
#include "AmbFldRefLookup.h"
#include "FldRec.h"
#include "GridDocTypeAcc.h"
#include "ScriptedPrompter.h"
#include "StatementFixture.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

using stmt::U;

class DocTypeAccTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    InstallListWindowHooks();
    Sql("TRUNCATE AmbBilTypeAcc;"
        "DELETE FROM buhplan WHERE Plan_Id IN ('T1', 'T2');"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance) VALUES"
        " ('T1', '205.31', '31', 'Расчеты по услугам', 0, 0), ('T1', '205.32', '32', 'Расчеты по аренде', 0, 0),"
        " ('T2', '205.31', '31', 'Другой план', 0, 0);"
        "DELETE FROM reference WHERE code BETWEEN 9901 AND 9903;"
        "INSERT INTO reference (code, type, shifr, name, del) VALUES"
        " (9901, 'счета', 'ОХР', 'Охрана', 0), (9902, 'оплаты', 'БАНК', 'Банк', 0);"
        // 4: a kind deleted from its reference; 3: another chart's row; 5: a payment kind.
        "INSERT INTO AmbBilTypeAcc (Id, RefCode, Acc, ByPay, Plan_Id) VALUES"
        " (1, 9901, '205.31', 0, 'T1'), (2, 9901, '205.32', 0, 'T1'), (3, 9901, '205.32', 0, 'T2'),"
        " (4, 9903, '205.31', 0, 'T1'), (5, 9902, '205.31', 1, 'T1');");
    SetCurrentPlanId(QStringLiteral("T1"));
  }
  void TearDown() override {
    SetCurrentPlanId(QString());
    StatementTest::TearDown();
  }
  QString Scalar(const char* Sql) { return Admin->Scalar(U(Sql)); }
};

TEST_F(DocTypeAccTest, RowsOfTheCurrentChart) {
  auto* w = Open(std::make_unique<TGridBilTypeAcc>());
  EXPECT_EQ(w->windowTitle(), U("Настройка типов счетов на бух.счета"));
  EXPECT_EQ(Rows({QStringLiteral("Id"), QStringLiteral("RefName"), QStringLiteral("Acc"), QStringLiteral("AccName")}),
            "1|Охрана|205.31|Расчеты по услугам; 2|Охрана|205.32|Расчеты по аренде; 4|-|205.31|Расчеты по услугам");
  EXPECT_EQ(Captions(w->Grid), "Тип|Счет|Наименование счета");
  EXPECT_TRUE(amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/invoice_type_acc.png")));
  EXPECT_EQ(Scalar("SELECT Acc FROM AmbBilTypeAcc WHERE Id = 3"), QStringLiteral("205.32"));
}

// The payment-kinds window lists its own side; "Сохранить" without a kind is refused and writes
// nothing, and the saved row carries ByPay 1 and the current chart though the window shows
// neither.
TEST_F(DocTypeAccTest, NewPaymentKindRow) {
  auto* w = Open(std::make_unique<TGridPayTypeAcc>());
  EXPECT_EQ(w->windowTitle(), U("Настройка типов платежей на бух.счета"));
  EXPECT_EQ(Rows({QStringLiteral("Id"), QStringLiteral("RefName")}), "5|Банк");
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  QString refused;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormBilTypeAcc*>(W);
    ASSERT_NE(form, nullptr) << W->metaObject()->className();
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/invoice_type_acc_form.png")));
    refused = Scalar("SELECT count(*) FROM AmbBilTypeAcc");
    TFldsRec* r = form->GetRecord();
    SetFieldOf(r, QStringLiteral("RefCode"), Variant(9902));
    SetFieldOf(r, QStringLiteral("Acc"), Variant(QStringLiteral("205.32")));
    form->ERefCode->ShowFieldValue();
    form->EAcc->ShowFieldValue();
    form->BtnOk->click();
  });
  Press(actAdd);
  EXPECT_EQ(refused, QStringLiteral("5"));
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts().at(0).startsWith(U("Обязательный ввод!"))) << prompter.Texts().at(0).toStdString();
  EXPECT_EQ(Scalar("SELECT string_agg(RefCode || ' ' || Acc || ' ' || ByPay || ' ' || Plan_Id, ';') FROM AmbBilTypeAcc WHERE Id > 5"),
            QStringLiteral("9902 205.32 1 T1"));
  EXPECT_EQ(Rows({QStringLiteral("RefName"), QStringLiteral("Acc")}), "Банк|205.31; Банк|205.32");
}

}  // namespace
