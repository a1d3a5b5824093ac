// Taxes, fees and entries of stock documents: the sum rule, the price-kind list, the shares a line
// or a fee row sees of the document's taxes, the tax and fee windows, the completion of entries
// and the entries by documents, driven on the real test cluster.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "AmbPageControl.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FormDefineProv.h"
#include "FormStorDoc.h"
#include "FormTaxFee.h"
#include "GridStorDoc.h"
#include "GridStorLsf.h"
#include "GridStorLst.h"
#include "GridStorPrvByDoc.h"
#include "GridProvAll.h"
#include "FltFlags.h"
#include "FltField.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "StorDef.h"
#include "StorDocFixture.h"
#include "StorFormFee.h"
#include "StorRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using stortest::Trigger;
using stortest::Type;
using stortest::U;

// Text goes through Latin-1, so only plain ASCII numbers with a decimal point fit here, such as
// "-18.5". Comparing Currency values instead of text keeps the checks free of display formats.
Currency C(const char* Text) { return Currency::Parse(QLatin1String(Text)); }
// Lists show thousands apart by a no-break space, written "~" here.
QString N(const char* Utf8) { return QString::fromUtf8(Utf8).replace(QLatin1Char('~'), QChar(0x00A0)); }

// Clicks the middle of the tab with the mouse instead of setting the index, so the page change
// takes the path a user would cause. Index counts tabs from 0 in the bar's own numbering. The
// events are pumped so that work the click queued is done before the caller looks at the page.
void ClickTab(TAmbPageControl* Pages, int Index) {
  QTest::mouseClick(Pages->tabBar(), Qt::LeftButton, Qt::NoModifier, Pages->tabBar()->tabRect(Index).center());
  QApplication::processEvents();
}

// Setting the index from code does not make Qt emit activated, which reports a user's choice, so
// the signal is sent by hand. Without it, handlers tied to activated would not run and the sum
// would not follow the new price kind.
void Choose(TFldComboBox* Box, int Index) {
  Box->setCurrentIndex(Index);
  emit Box->activated(Index);
  QApplication::processEvents();
}

// Pins the arithmetic of one operation, argument and base. Division by zero gives 0 instead of
// failing, an empty or unknown operation gives 0, and a single blank acts like "=", giving the
// argument whatever the base. Results keep four decimals: 0.333 % of 0.5 is 0.001665, which rounds
// to 0.0017, and 10 / 3 gives 3.3333.
TEST(StorTaxSum, OperationsOnTheBase) {
  struct Case {
    const char* Op;
    const char* Arg;
    const char* Base;
    const char* Sum;
  } cases[] = {{"%", "10", "250.00", "25.0000"}, {"/", "0", "250.00", "0.0000"},   {"*", "2", "12.3456", "24.6912"},
               {"=", "7", "100", "7.0000"},      {" ", "7", "100", "7.0000"},      {"/", "3", "10", "3.3333"},
               {"", "7", "100", "0.0000"},       {"x", "7", "100", "0.0000"},      {"%", "18", "-100", "-18.0000"},
               {"%", "0.333", "0.5", "0.0017"}};
  for (const Case& c : cases) {
    // Names the operation, argument and base in a failure, since every case fails on the same
    // source line.
    SCOPED_TRACE(std::string(c.Op) + " " + c.Arg + " " + c.Base);
    EXPECT_EQ(StorTaxFeeSum(QLatin1String(c.Op), C(c.Arg), C(c.Base)).ToString(4), QLatin1String(c.Sum));
  }
}

TEST(StorTaxSum, PriceKindList) {
  // The order is fixed by the labels below: input price, output price, difference. The position is
  // also the number after the semicolon in each item, the price kind a row stores. Negative bases
  // are used so that the handling of the sign shows.
  const Currency bases[3] = {C("-1000"), C("1200"), C("-200")};
  Currency kept[3];
  // The second argument is the highest kind offered: 0 gives one item and 2 gives three. The last
  // parameter receives the bases as the list shows them, and these must agree with the text, so
  // both are checked.
  EXPECT_EQ(StorCstTypeItems(bases, 0, false, kept), QStringList{N("-1~000,00;0")});
  EXPECT_EQ(kept[0], C("-1000")) << "one base keeps its sign";
  EXPECT_EQ(StorCstTypeItems(bases, 2, false, kept),
            (QStringList{N("1~000,00  По вх.цене;0"), N("1~200,00  По вых.цене;1"), N("200,00  По разнице цен;2")}));
  EXPECT_EQ(kept[0], C("1000")) << "several bases are absolute";
  EXPECT_EQ(kept[2], C("200"));
  // For a fee the single base gets its label and loses its sign, unlike the unlabelled single base
  // of a tax above: -1000 is listed as 1 000,00.
  EXPECT_EQ(StorCstTypeItems(bases, 0, true, kept), QStringList{N("1~000,00  По вх.цене;0")}) << "a fee labels its one base";
}

// Type 11 receives with taxes (default tax 9061, 18 %) and entries; type 13 has no taxes.
class StorTaxesTest : public stortest::StorDocTest {
protected:
  // The stock tables and BUHPROV are emptied, so fixed keys can be inserted again for each run.
  // Tax, Fee and Nomenclature are not emptied; ON CONFLICT DO NOTHING leaves rows with these keys
  // as they stand, so the expected sums rely on them holding 18 % and 5 %. In storplace, CodeDef 1
  // matches the card type, while 11 and 13 match the document types.
  QString FixtureSql() const override {
    return U("TRUNCATE storcarddef, stordocdef, storplace, storapdef, storcard, stordoc, storlsn, storlst, storlsf, BUHPROV;"
             "DELETE FROM AmbIniFile; DELETE FROM AmbLocks;"
             "INSERT INTO storcarddef (KeyCard, Name, Cost) VALUES (1, 'Материалы', 1);"
             "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, accsrc, accdst, costsrc, costdst, nlg, nlgcode) VALUES"
             " (11, 'Приходная накладная', 0, 1, 1, 1, 1, 1, 1, 9061), (13, 'Без налогов', 0, 1, 0, 0, 1, 1, 0, 0);"
             "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1), ('W1', 2, 11), ('W1', 2, 13);"
             "INSERT INTO Tax (keyTax, shifr, name, del, path, flggrp, Operation, Argument) VALUES"
             " (9061, 'НДС', 'НДС', 0, '\\', ' ', '%', 18), (9062, 'АКЦ', 'Акциз', 0, '\\', ' ', '%', 5) ON CONFLICT DO NOTHING;"
             "INSERT INTO Fee (keyFee, shifr, name, del, path, flggrp, Operation, Argument) VALUES"
             " (9071, 'ТР', 'Транспорт', 0, '\\', ' ', '%', 5) ON CONFLICT DO NOTHING;"
             "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, CodeIzm) VALUES"
             " (40, 'БУМ', 'Бумага', 0, '\\', ' ', 0), (41, 'КЛЕЙ', 'Клей', 0, '\\', ' ', 0) ON CONFLICT DO NOTHING;");
  }
  // "name sum nomname" of the rows the page of an owner shows, in the page's order.
  QString Rows(int Doc, int Owner, int ForLsf) {
    // Joining text with NULL gives NULL in SQL, and string_agg skips NULLs, so a row without a sum
    // or name would vanish from the result. The inner COALESCE calls turn such values into "-",
    // and the outer one gives an empty string when there are no rows at all. Sorting by tfname
    // makes the text repeatable.
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(tfname || ' ' || COALESCE(sumall::numeric(19,2)::text, '-') || ' ' ||"
                                 " COALESCE(nomname, '-'), ';' ORDER BY tfname), '') FROM StorTaxRows(%1,%2,%3)")
                      .arg(Doc)
                      .arg(Owner)
                      .arg(ForLsf));
  }
};

TEST_F(StorTaxesTest, SharesOfTheDocumentTaxes) {
  // LsnCode in storlst is 0 for the document's own taxes, a storlsn key when ForLsf is 0 and a
  // storlsf key when ForLsf is 1. PersNlg 1 marks an owner with taxes of its own. CstType ties a
  // tax or a fee to a price kind, so in document 900 tax 9061 belongs to kind 0 and 9062 to kind
  // 1.
  Admin->Exec(U(
      // 900: lines of 25 and 75, a fee of the output price, taxes of either kind and a fee's own.
      "INSERT INTO storlsn (KeyLsn, DocCode, NomSrc, SumProv, SumSrc, SumDst, PersNlg) VALUES"
      " (901, 900, 40, 25, 25, 0, 0), (902, 900, 41, 75, 75, 0, 0), (911, 910, 40, 40, 40, 40, 0),"
      " (921, 920, 40, 50, 50, 0, 0), (922, 920, 41, -50, -50, 0, 0), (931, 930, 40, 10, 10, 0, 1);"
      "INSERT INTO storlsf (KeyLsf, DocCode, FeeCode, CstType, SumAll, PersNlg) VALUES (903, 900, 9071, 1, 10, 0), (904, 900, 9071, 0, 30, 1);"
      "INSERT INTO storlst (DocCode, LsnCode, TaxCode, Operation, Argument, SumAll, ForLsf, CstType) VALUES"
      " (900, 0, 9061, '%', 18, 18, 0, 0), (900, 0, 9062, '%', 5, 5, 0, 1), (900, 904, 9061, '%', 10, 3, 1, 0),"
      " (910, 0, 9061, '%', 18, 18, 0, 0), (920, 0, 9061, '%', 18, 18, 0, 0), (930, 0, 9061, '%', 18, 18, 0, 0),"
      " (930, 931, 9062, '=', 2, 2, 0, 0);"));
  struct Case {
    const char* What;
    int Doc, Owner, ForLsf;
    const char* Rows;
  } cases[] = {
      {"a quarter of the lines", 900, 901, 0, "Акциз 0.00 -;НДС 4.50 -"},
      {"the only line", 910, 911, 0, "НДС 18.00 -"},
      {"a fee sees its own kind only", 900, 903, 1, "Акциз 5.00 -"},
      {"a fee with its own taxes", 900, 904, 1, "НДС 3.00 Транспорт"},
      {"a line with its own taxes", 930, 931, 0, "Акциз 2.00 Бумага"},
      {"the document's own page", 900, 0, 0, "Акциз 5.00 Документ;НДС 18.00 Документ"},
      {"a zero document total", 920, 921, 0, "НДС - -"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.Doc, c.Owner, c.ForLsf), U(c.Rows)) << c.What;
}

// "По умолчанию" on the document's page: the type's tax replaces the document's, lines and fees
// lose their own taxes, and the sums follow.
TEST_F(StorTaxesTest, DefaultTaxOfTheType) {
  // Document and line start with tax 9062 at fixed sums, and line and fee have PersNlg 1, so each
  // part of the reset leaves a visible trace. The fee's sum is 0 and so adds nothing to the total
  // checked at the end.
  Admin->Exec(U("INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, NlgType) VALUES (810, 11, '1', CURRENT_DATE, 1, 'P1', 0, 0);"
                "INSERT INTO storlsn (KeyLsn, DocCode, NomSrc, CardDef, SumProv, SumSrc, SumDst, PersNlg) VALUES (811, 810, 40, 2, 100, 100, 100, 1);"
                "INSERT INTO storlsf (KeyLsf, DocCode, FeeCode, CstType, SumAll, PersNlg) VALUES (812, 810, 9071, 0, 0, 1);"
                "INSERT INTO storlst (DocCode, LsnCode, TaxCode, Operation, Argument, ForLsf) VALUES (810, 0, 9062, '=', 3, 0), (810, 811, 9062, '=', 1, 0);"));
  auto journal = Journal(11);
  amb::test::ScriptedPrompter prompter;
  // The handler has to be set before the action is triggered, because the modal window holds
  // Trigger until it closes. An ASSERT inside leaves only this lambda, not the whole test.
  amb::test::onModal([](QWidget* W) {
    auto* doc = qobject_cast<TFormStorDoc*>(W);
    ASSERT_NE(doc, nullptr);
    // Tab 2 holds the taxes and tab 3 the fees; both must show for type 11, which is defined with
    // taxes.
    ASSERT_TRUE(doc->PageControl->isTabVisible(2));
    EXPECT_TRUE(doc->PageControl->isTabVisible(3));
    ClickTab(doc->PageControl, 2);
    auto* taxes = qobject_cast<TGridStorDocLst*>(doc->GetPageForm(2));
    ASSERT_NE(taxes, nullptr);
    EXPECT_TRUE(taxes->BtnRecalc->isVisible());
    ASSERT_TRUE(taxes->BtnDefault->isVisible());
    // Passes both when the page has no copy action and when it has one that is hidden; only a
    // visible one fails.
    EXPECT_FALSE(taxes->FindActionControl(actCopy) && taxes->FindActionControl(actCopy)->property("visible").toBool());
    Trigger(taxes->BtnDefault);
    QApplication::processEvents();
    EXPECT_EQ(taxes->GetRecordCount(), 1);
    doc->BtnOk->click();
  });
  Trigger(journal->FindActionControl(actChange));
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(LsnCode || ':' || TaxCode || ':' || SumAll::numeric(19,2), ';') FROM storlst")),
            QStringLiteral("0:9061:18.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT PersNlg FROM storlsn) || '/' || (SELECT PersNlg FROM storlsf)")), QStringLiteral("0/0"));
  // The line's 100 plus the new tax of 18; the old fixed tax of 3 would have given 103.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumFull::numeric(19,2) FROM stordoc WHERE KeyDoc=810")), QStringLiteral("118.00"));
}

// The tax window: a chosen tax brings its operation and argument, the sum follows at once.
TEST_F(StorTaxesTest, TaxWindowComputesTheSum) {
  TStorRecLst rec;
  // The record exists only in memory and no document 700 is stored: the window gets its amounts
  // from the bases passed to EditTax.
  SetFieldOf(&rec, "DocCode", Variant(700));
  const Currency bases[3] = {C("250"), C("300"), C("-50")};
  bool shown = false;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormTaxFee*>(W);
    ASSERT_NE(f, nullptr);
    shown = true;
    EXPECT_EQ(f->windowTitle().left(5), U("Налог"));
    EXPECT_EQ(f->ECstType->count(), 3);
    EXPECT_TRUE(f->PHboCode->isVisibleTo(f)) << "the type posts entries";
    EXPECT_FALSE(f->eSum->isEnabled());
    // Setting the key alone is not enough for this check: PostToField passes the choice to the
    // record, after which operation and argument are those of tax 9062. 5 % of the first base,
    // 250, gives 12,50.
    f->ETaxCode->SetKeyValue(Variant(9062));
    ASSERT_TRUE(f->ETaxCode->PostToField());
    EXPECT_EQ(FieldTextOf(f->Record, "operation"), QStringLiteral("%"));
    EXPECT_EQ(f->eSum->text(), QStringLiteral("12,50"));
    Type(f->eArg, QStringLiteral("10"));
    EXPECT_EQ(f->Record->FieldByName(QStringLiteral("sumall"))->GetAsCurrency(), C("25"));
    // A blank operation is a fixed amount, as in the fee window: one reading of the rule.
    SetFieldOf(f->Record, "operation", Variant(QStringLiteral(" ")));
    // The operation was changed in the record, not through a control, so the sum is checked only
    // after an argument is typed, which makes the window compute again.
    Type(f->eArg, QStringLiteral("7"));
    EXPECT_EQ(f->Record->FieldByName(QStringLiteral("sumall"))->GetAsCurrency(), C("7")) << "a blank gives the argument";
    SetFieldOf(f->Record, "operation", Variant(QStringLiteral("%")));
    Type(f->eArg, QStringLiteral("10"));
    // The third base is -50. The window takes its absolute value, so 10 % gives 5 and not -5.
    Choose(f->ECstType, 2);
    EXPECT_EQ(f->Record->FieldByName(QStringLiteral("sumall"))->GetAsCurrency(), C("5")) << "the absolute difference";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM storlst")), QStringLiteral("0")) << "nothing stored before OK";
    f->BtnOk->click();
  });
  EXPECT_TRUE(EditTax(&rec, bases, Section->DocDefs().FindDoc(11), 0, actAdd, 2));
  // If the window had not opened, the expectations in the handler would not have run and could not
  // fail; the flag catches that.
  EXPECT_TRUE(shown);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT TaxCode || ' ' || CstType || ' ' || SumAll::numeric(19,2) FROM storlst")), QStringLiteral("9062 2 5.00"));
}

// The fee window: its price-kind list, its sum, and "Налоги отдельно" with both answers.
TEST_F(StorTaxesTest, FeeWindowAndItsTaxes) {
  // Document 821 has SumProv 700 but SumSrc 1000, so its list shows that the input price is taken
  // from SumProv. Document 820 has a tax of each of the kinds 0 and 1, so copying the taxes for a
  // fee of kind 1 must bring 9062 and leave 9061 out.
  Admin->Exec(U("INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, NlgType) VALUES"
                " (820, 11, '1', CURRENT_DATE, 1, 'P1', 0, 0), (821, 11, '2', CURRENT_DATE, 1, 'P1', 0, 1), (822, 13, '3', CURRENT_DATE, 1, 'P1', 0, 0);"
                "INSERT INTO storlsn (DocCode, NomSrc, CardDef, SumProv, SumSrc, SumDst) VALUES"
                " (820, 40, 2, 1000, 1000, 1200), (821, 40, 2, 700, 1000, 700), (822, 40, 2, 1000, 1000, 1200);"
                "INSERT INTO storlst (DocCode, LsnCode, TaxCode, Operation, Argument, ForLsf, CstType) VALUES"
                " (820, 0, 9061, '%', 18, 0, 0), (820, 0, 9062, '%', 5, 0, 1);"));
  amb::test::ScriptedPrompter prompter;
  struct {
    int Doc;
    QStringList Items;
  } lists[] = {{821, {U("700,00  По вх.цене;0")}}, {820, {N("1~000,00  По вх.цене;0"), N("1~200,00  По вых.цене;1"), N("200,00  По разнице цен;2")}}};
  for (const auto& l : lists) {
    auto journal = Journal(11);
    // The change action opens the journal's current row, so the cursor must stand on the wanted
    // document first.
    ASSERT_TRUE(journal->GetDataSet()->Locate(QStringLiteral("keydoc"), Variant(l.Doc), 0));
    amb::test::onModal([&](QWidget* W) {
      auto* doc = qobject_cast<TFormStorDoc*>(W);
      ASSERT_NE(doc, nullptr);
      ClickTab(doc->PageControl, 3);
      auto* fees = qobject_cast<TGridStorLsf*>(doc->GetPageForm(3));
      ASSERT_NE(fees, nullptr);
      // The second handler is set inside the first because the fee window opens while the document
      // window is still up. It must be in place before the add action further down, which returns
      // only when the fee window has closed.
      amb::test::onModal([&](QWidget* F) {
        auto* fee = qobject_cast<TStorFormFee*>(F);
        ASSERT_NE(fee, nullptr) << F->windowTitle().toStdString();
        EXPECT_EQ(fee->ECstType->ChoiceList(), l.Items) << l.Doc;
        EXPECT_EQ(FieldIntOf(fee->Record, "keylsf"), 0) << "a new fee row is stored at save or when its taxes need its key";
        // This pass checks only the list. Cancelling must leave no row behind, which the query on
        // storlsf after the loop confirms.
        if (l.Doc == 821) {
          fee->BtnCancel->click();
          return;
        }
        fee->EFeeCode->SetKeyValue(Variant(9071));
        ASSERT_TRUE(fee->EFeeCode->PostToField());
        EXPECT_EQ(fee->Record->FieldByName(QStringLiteral("sumall"))->GetAsCurrency(), C("50")) << "5 % of 1 000.00";
        // The fee is 5 %, so moving from the input price of 1000 to the output price of 1200 takes
        // the sum from 50 to 60 without retyping anything.
        Choose(fee->ECstType, 1);
        EXPECT_EQ(fee->Record->FieldByName(QStringLiteral("sumall"))->GetAsCurrency(), C("60")) << "at once on the output price";
        ASSERT_TRUE(fee->EPersNlg->isVisibleTo(fee));
        ASSERT_TRUE(fee->PageControl1->isVisibleTo(fee));
        // Ticked, No: the document's taxes of its kind are copied.
        prompter.AnswerNo();
        // The click asks its question at once, so the answer has to be queued before it; the same
        // holds for every click on this box below.
        fee->EPersNlg->click();
        QApplication::processEvents();
        // Read only after the click: until then the key is 0, and ticking the box stores the fee
        // row, because its taxes refer to it by LsnCode.
        const int key = FieldIntOf(fee->Record, "keylsf");
        EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(TaxCode::text, ',') FROM storlst WHERE ForLsf=1 AND LsnCode=%1").arg(key)),
                  QStringLiteral("9062"));
        ASSERT_NE(fee->TaxesPage(), nullptr);
        fee->TaxesPage()->Reopen();
        QApplication::processEvents();
        EXPECT_EQ(fee->TaxesPage()->GetRecordCount(), 1);
        EXPECT_TRUE(amb::test::grabPng(fee, amb::test::screensFolder() + QStringLiteral("/stor_fee_window.png")));
        // Cleared, No: stays ticked with its taxes.
        prompter.AnswerNo();
        fee->EPersNlg->click();
        QApplication::processEvents();
        EXPECT_TRUE(fee->EPersNlg->isChecked());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM storlst WHERE ForLsf=1 AND LsnCode=%1").arg(key)), QStringLiteral("1"));
        // Cleared, Yes, then ticked, Yes: an empty page where taxes may be added.
        prompter.AnswerYes();
        // Yes on clearing deletes the fee's taxes. Ticking again with Yes then starts from an
        // empty list instead of copying the document's taxes, so the count stays 0.
        fee->EPersNlg->click();
        QApplication::processEvents();
        prompter.AnswerYes();
        fee->EPersNlg->click();
        QApplication::processEvents();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM storlst WHERE ForLsf=1 AND LsnCode=%1").arg(key)), QStringLiteral("0"));
        auto* taxes = fee->TaxesPage();
        ASSERT_NE(taxes, nullptr);
        taxes->Reopen();
        EXPECT_EQ(taxes->GetRecordCount(), 0);
        QObject* add = taxes->FindActionControl(actAdd);
        ASSERT_NE(add, nullptr);
        // FindActionControl returns a plain QObject, so the state is read through Qt properties
        // instead of through a widget or action class.
        EXPECT_TRUE(add->property("visible").toBool() && add->property("enabled").toBool());
        EXPECT_GE(fee->PageControl1->height(), 200);
        fee->BtnOk->click();
      });
      Trigger(fees->FindActionControl(actAdd));
      QApplication::processEvents();
      // Reached only after the fee window has closed, since Trigger waits for it; the document is
      // then saved with its new fee.
      doc->BtnOk->click();
    });
    Trigger(journal->FindActionControl(actChange));
    QApplication::processEvents();
  }
  // Only the fee of document 820 is left. It keeps kind 1, the sum 60 and PersNlg 1 even though
  // its tax list is empty, so having its own taxes does not require that there be any.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DocCode || ':' || CstType || ':' || SumAll::numeric(19,2) || ':' || PersNlg, ';') FROM storlsf")),
            QStringLiteral("820:1:60.00:1"));

  // A type without taxes: neither the box nor the page.
  TStorRecLsf rec;
  SetFieldOf(&rec, "DocCode", Variant(822));
  // All three bases are given, so the missing box and page come from document type 13 and not from
  // a lack of amounts.
  const Currency bases[3] = {C("1000"), C("1200"), C("200")};
  amb::test::onModal([&](QWidget* W) {
    auto* fee = qobject_cast<TStorFormFee*>(W);
    ASSERT_NE(fee, nullptr);
    EXPECT_FALSE(fee->EPersNlg->isVisibleTo(fee));
    EXPECT_FALSE(fee->PageControl1->isVisibleTo(fee));
    EXPECT_LT(fee->height(), 300) << "only as tall as its fields";
    fee->BtnCancel->click();
  });
  EditFee(&rec, bases, false, Section->DocDefs().FindDoc(13), 0, actAdd, 2);
}

}  // namespace

namespace {

// Entries left on group accounts: only those can change, each must become a posting account.
TEST_F(StorTaxesTest, CompletingTheEntries) {
  // TypeSub 1 marks 105 as a group account; the other three are posting accounts. Document 851 has
  // only posting accounts, while 850 has one complete entry and one with debit 105, the price
  // difference from stordiff.
  Admin->Exec(U("DELETE FROM buhplan WHERE Plan_Id='P1';"
                "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub) VALUES ('P1','105','105','Материальные запасы',1),"
                " ('P1','105.36','36','Прочие запасы',0), ('P1','302.34','34','Расчеты',0), ('P1','401.20','20','Расходы',0);"
                "INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, SumPrv, HTable_Id, HDoc_Id, Table_Id, Doc_Id) VALUES"
                " ('P1', CURRENT_DATE, '105.36', '302.34', 10, 'stordoc', 851, 'storlsn', 1),"
                " ('P1', CURRENT_DATE, '105.36', '302.34', 10, 'stordoc', 850, 'storlsn', 1),"
                " ('P1', CURRENT_DATE, '105', '302.34', 25, 'stordoc', 850, 'stordiff', 850);"));
  Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия"))->SetDatabase(Db);
  // No modal handler is set yet, so this call has to finish without any window.
  EXPECT_TRUE(DefineDocEntries(851)) << "every account a posting account: no dialog";
  amb::test::ScriptedPrompter prompter;
  bool shown = false;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormDefineProv*>(W);
    ASSERT_NE(f, nullptr) << W->windowTitle().toStdString();
    shown = true;
    // Document 850 has two entries, but only the one on a group account is listed.
    ASSERT_EQ(f->Grid->rowCount(), 1);
    EXPECT_EQ(f->Grid->item(0, 1)->text(), U("Разница цен"));
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/stor_define_entries.png")));
    // A good credit typed over comes back; the parent debit is refused.
    f->Grid->item(0, 3)->setText(QStringLiteral("401.20"));
    EXPECT_EQ(f->Grid->item(0, 3)->text(), QStringLiteral("302.34"));
    f->Grid->item(0, 2)->setText(QStringLiteral("105"));
    EXPECT_TRUE(f->Rows[0].DebBad);
    // OK must leave the window open while DebBad is set. The same button closes it once the debit
    // is 105.36.
    f->BtnOk->click();
    EXPECT_TRUE(f->isVisible()) << "refused while a group account is left";
    f->Grid->item(0, 2)->setText(QStringLiteral("105.36"));
    EXPECT_FALSE(f->Rows[0].DebBad);
    f->BtnOk->click();
  });
  EXPECT_TRUE(DefineDocEntries(850));
  EXPECT_TRUE(shown);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Deb || '/' || Cre, ';' ORDER BY KeyProv) FROM BUHPROV WHERE HDoc_Id=850")),
            QStringLiteral("105.36/302.34;105.36/302.34"));
}

}  // namespace

namespace {

// Entries by documents: one row per entry, or per document and account pair when grouped.
TEST_F(StorTaxesTest, EntriesByDocuments) {
  // The entries 10 and 15 of document 860 share one account pair but differ in date and in the
  // case of HTable_Id ("stordoc" and "StorDoc"). Both must be found, so the owner's table name has
  // to be matched without regard to case.
  Admin->Exec(U("INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, Place) VALUES"
                " (860, 11, '5', CURRENT_DATE, 1, 'P1', 0, 'W1'), (861, 11, '6', CURRENT_DATE, 1, 'P1', 0, 'W1');"
                "INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, SumPrv, HTable_Id, HDoc_Id, Table_Id, Doc_Id) VALUES"
                " ('P1', CURRENT_DATE - 2, '105.36', '302.34', 10, 'stordoc', 860, 'storlsn', 1),"
                " ('P1', CURRENT_DATE - 1, '105.36', '302.34', 15, 'StorDoc', 860, 'storlsn', 2),"
                " ('P1', CURRENT_DATE, '401.20', '302.34', 5, 'stordoc', 860, 'storlst', 3),"
                " ('P1', CURRENT_DATE, '105.36', '302.34', 7, 'stordoc', 861, 'storlsn', 4);"));
  // Held by a unique_ptr so that the test can destroy the window before its end and then look for
  // what it left in the database. The reference g must not be used after that.
  auto window = std::make_unique<TGridStorPrvByDoc>();
  TGridStorPrvByDoc& g = *window;
  g.AskFilter = false;
  // Every filter but the grouping one is switched off, so that no period or other condition hides
  // entries, which lie on three different dates.
  for (TFltField* f : g.findChildren<TFltField*>())
    if (f != g.FltPrvGrp) f->SetIsOn(false);
  g.show();
  // The window receives a raw pointer, and the record stays owned here. It is still in scope when
  // window.reset() runs, so the window does not outlive it there.
  std::unique_ptr<TFldsRec> rec(g.CreateRecord());
  g.SetRecord(rec.get());
  // Each document starts with a row of its own, where IsPrv is 0, written "860:-"; its entries
  // follow. Grouped, 10 and 15 on 105.36/302.34 become one row of 25.00, while the 5.00 on 401.20
  // stays apart. The order of the rows is part of the check.
  struct Case {
    bool Grouped;
    const char* Rows;
  } cases[] = {{true, "860:-;860:105.36 25.00;860:401.20 5.00;861:-;861:105.36 7.00"},
               {false, "860:-;860:105.36 10.00;860:105.36 15.00;860:401.20 5.00;861:-;861:105.36 7.00"}};
  for (const Case& c : cases) {
    g.FltPrvGrp->Value = c.Grouped;
    g.Reopen();
    QApplication::processEvents();
    QStringList rows;
    TDataSet* ds = g.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("keydoc"))->AsString() + QLatin1Char(':') +
                  (ds->FieldByName(QStringLiteral("IsPrv"))->AsInteger() == 0
                       ? QStringLiteral("-")
                       : ds->FieldByName(QStringLiteral("deb"))->AsString().trimmed() + QLatin1Char(' ') +
                             ds->FieldByName(QStringLiteral("SumPrv"))->AsCurrency().ToString(2));
    EXPECT_EQ(rows.join(QLatin1Char(';')), QLatin1String(c.Rows)) << c.Grouped;
  }
  EXPECT_TRUE(amb::test::grabPng(&g, amb::test::screensFolder() + QStringLiteral("/stor_entries_by_documents.png")));
  // The loop ended ungrouped, and the row of 25 looked up next exists only when grouped.
  g.FltPrvGrp->Value = true;
  g.Reopen();
  {
    TDataSet* ds = g.GetDataSet();
    // 25 occurs only as the sum of 10 and 15, so the amount alone finds the pair. Its entries are
    // dated two days ago and yesterday, and yesterday is expected.
    ASSERT_TRUE(ds->Locate(QStringLiteral("SumPrv"), Variant(Currency::FromInt(25)), 0));
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy"), ds->FieldByName(QStringLiteral("PrvDateReg"))->AsDateTime()),
              Scalar(QStringLiteral("SELECT to_char(CURRENT_DATE - 1, 'DD.MM.YYYY')")))
        << "the latest date of the pair";
  }
  bool shown = false;
  amb::test::onModal([&](QWidget* W) {
    auto* t = qobject_cast<TGridProvAll_*>(W);
    ASSERT_NE(t, nullptr) << W->windowTitle().toStdString();
    shown = true;
    QStringList rows;
    TDataSet* ds = t->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("deb"))->AsString().trimmed() + QLatin1Char('/') + ds->FieldByName(QStringLiteral("cre"))->AsString().trimmed() +
                  QLatin1Char(' ') + ds->FieldByName(QStringLiteral("SumPrv"))->AsCurrency().ToString(2);
    // The totals run over all the documents shown: 25 of document 860 plus 7 of 861 make 32.00 for
    // the first pair, and the second pair has only the 5.00.
    EXPECT_EQ(rows.join(QLatin1Char(';')), QStringLiteral("105.36/302.34 32.00;401.20/302.34 5.00"));
    t->close();
  });
  Trigger(g.BtnProv);
  EXPECT_TRUE(shown);
  // Destroyed here and not at the end of the scope, because the next query must run after the
  // window is gone. pg_class also lists temporary tables of other sessions in the database, so a
  // leftover would be seen from any connection.
  window.reset();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname LIKE 'tmp_storprvbydoc%'")), QStringLiteral("0"))
      << "the window's table goes with it";
}

}  // namespace

namespace {

// The page "Проводки" rebuilds the entries only when a posting field of the header changed.
TEST_F(StorTaxesTest, EntriesPageRebuildsOnAChangedHeader) {
  Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия"))->SetDatabase(Db);
  // A null NewNumber means that nothing is typed. Stale is the expected count of the old entry: 1
  // when it is kept, 0 when a rebuild removed it.
  struct Case {
    const char* NewNumber;
    const char* Stale;
  } cases[] = {{nullptr, "1"}, {"77", "0"}};
  for (const Case& c : cases) {
    Admin->Exec(U("DELETE FROM stordoc; DELETE FROM BUHPROV;"
                  "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, AccSrc, AccDst) VALUES"
                  " (870, 11, '7', CURRENT_DATE, 1, 'P1', 0, '302.34', '105.36');"
                  // An entry generated before the header changed, which a rebuild takes away.
                  "INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, SumPrv, HTable_Id, HDoc_Id, Table_Id, Doc_Id) VALUES"
                  " ('P1', CURRENT_DATE, '105.36', '302.34', 10, 'stordoc', 870, 'storlsn', 99);"));
    auto journal = Journal(11);
    amb::test::ScriptedPrompter prompter;
    amb::test::onModal([&](QWidget* W) {
      auto* doc = qobject_cast<TFormStorDoc*>(W);
      ASSERT_NE(doc, nullptr);
      ClickTab(doc->PageControl, 0);
      if (c.NewNumber) Type(doc->eNumReg, QLatin1String(c.NewNumber));
      // Opening tab 4 is what decides on the rebuild. The database is queried right after it and
      // before OK, so the result cannot come from saving the window.
      ClickTab(doc->PageControl, 4);
      EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE HDoc_Id=870 AND Doc_Id=99")), QLatin1String(c.Stale))
          << (c.NewNumber ? "a changed number rebuilds" : "nothing changed, nothing rebuilt");
      // Holds after the number was changed too: opening the page stored the new header, so a
      // second visit would find nothing to rebuild.
      EXPECT_FALSE(doc->IsHeaderChanged()) << "the header copy follows the stored document";
      doc->BtnOk->click();
    });
    Trigger(journal->FindActionControl(actChange));
    QApplication::processEvents();
  }
  // Checks the last pass, the one that typed a number: 77 has replaced the 7 inserted before it.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumReg FROM stordoc WHERE KeyDoc=870")), QStringLiteral("77"));
}

}  // namespace
