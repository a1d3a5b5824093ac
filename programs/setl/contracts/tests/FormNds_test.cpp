/*
 * Drives the VAT window over a contract header: it types a tax amount, leaves the field, and
 * compares the record, the total shown and, after OK, the stored row. The window edits the header
 * record in place, so the recalculated amount can be read from the record before anything is
 * saved.
 */
#include "AgrRecords.h"
#include "ContractsFixture.h"
#include "FldEdit.h"
#include "FormNds.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

class FormNdsTest : public ContractsDbTest {};

// With a rate the amount is the rate's (an exact half kopeck dropped), with rate 0 a typed
// amount stays; OK writes the header.
TEST_F(FormNdsTest, RateGivesTheAmount) {
  // 18% of 100.25 is 18.045 and gives 18.04, while 18% of 100.03 is 18.0054 and gives 18.01. In
  // both the typed 1 is overwritten.
  struct Case {
    const char* Sum;
    const char* Rate;
    const char* Typed;
    const char* WantTax;
    const char* WantTotal;
  } Cases[] = {
      {"100.25", "18", "1", "18.04", "118,29"},
      {"100.03", "18", "1", "18.01", "118,04"},
      {"100", "0", "15,55", "15.55", "115,55"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Sum);
    // Restarting the numbering gives the new header key 1, which is read below.
    Admin->Exec(QStringLiteral("TRUNCATE AgrHdr RESTART IDENTITY"));
    Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrNum, ObjSum, TaxRate, TaxSum) VALUES ('1', %1, %2, 0)")
                    .arg(QString::fromLatin1(C.Sum), QString::fromLatin1(C.Rate)));
    TAgrHRec Hdr;
    Hdr.FieldByName(QStringLiteral("AgrKey"))->SetAsInteger(1);
    ASSERT_TRUE(Hdr.Read());
    std::unique_ptr<TFormNds> Form(TChildFormAvto::CreateForRecord<TFormNds>(nullptr, actChange, &Hdr));
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->eTaxSum->setFocus();
    Form->eTaxSum->selectAll();
    amb::test::typeText(Form->eTaxSum, QString::fromUtf8(C.Typed));
    // Moving the focus away ends the edit, and that is when the amount is worked out.
    Form->eTaxRate->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Hdr.FieldByName(QStringLiteral("TaxSum"))->GetAsCurrency().ToString(), QString::fromLatin1(C.WantTax));
    EXPECT_EQ(Form->eTotal->text(), QString::fromUtf8(C.WantTotal));
    amb::test::ScriptedPrompter Prompter;
    Form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(Prompter.Texts(), QStringList());
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT TaxSum FROM AgrHdr")).toDouble(), QString::fromLatin1(C.WantTax).toDouble());
  }
}
