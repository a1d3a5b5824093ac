// The saldo-turnover statement's double click on the real test cluster: the column's side picks
// the invoice and payment lists by the ticked directions, saldo columns and the total open
// nothing, and the row narrows the lists by document, type, correspondent or INN.
#include "StatementFixture.h"

#include "FltFlags.h"
#include "FltNumeric.h"
#include "FormViewDoc.h"
#include "BuhSection.h"
#include "GridSFSO.h"
#include "GridUniRepCliCbc.h"

#include <QtTest/QTest>

namespace {

using stmt::U;

// March 2024: Альфа (21) and Бета (22) share INN 7701. Invoice С-81 issued to Альфа (type 391),
// С-82 received from it (no type), payment П-91 from it (type 392); С-87 issued to Бета; Гамма
// (23) issued С-85 and paid П-92.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (21, 22, 23, 90);"
    "INSERT INTO Firm (code, shifr, name, inn, del) VALUES (21, 'А21', 'Альфа', '7701', 0), (22, 'Б22', 'Бета', '7701', 0),"
    " (23, 'Г23', 'Гамма', '7702', 0), (90, 'МЫ', 'Учреждение', '7700', 0);"
    "DELETE FROM reference WHERE code IN (391, 392);"
    "INSERT INTO reference (code, type, shifr, name) VALUES (391, 'счета', 'УСЛ', 'Услуги'), (392, 'платежи', 'ОПЛ', 'Оплата');"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SumPrc, CodeType, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (81, 0, 'С-81', '2024-03-05', 100, 391, 1, 21, 1, 90), (82, 1, 'С-82', '2024-03-06', 40, NULL, 1, 90, 1, 21),"
    " (83, 0, 'С-83', '2024-02-10', 30, 391, 1, 22, 1, 90), (85, 0, 'С-85', '2024-03-08', 20, 391, 1, 23, 1, 90),"
    " (87, 0, 'С-87', '2024-03-12', 10, 391, 1, 22, 1, 90);"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SumPrc, CodeType, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (91, 0, 0, 'П-91', '2024-03-10', 150, 392, 1, 21, 1, 90), (92, 0, 1, 'П-92', '2024-03-20', 5, NULL, 1, 90, 1, 23);";

// Open shows a statement for March 2024 and Click drives it with real mouse events, both through
// the fixture's Window. A statement must therefore be shown before each Click.
class SfsoDrillTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    // Runs before any window is opened, so every statement in the tests finds these rows when it
    // loads.
    Sql(kFixture);
  }
  // The returned pointer does not own the window: Show takes it over, and Click reaches it through
  // Window. All filters are set before Show.
  TGridSFSO* Open(int Cut, bool Analytics = false, bool AllDirections = true) {
    auto w = std::make_unique<TGridSFSO>();
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
    // Outgoing invoices and incoming payments, and with AllDirections the other two.
    w->FltBilFlgDir->SetItemChecked(0, true);
    // Item 0 matches FlgDir 0 in the fixture and item 1 matches FlgDir 1. With AllDirections
    // false, С-82 and П-92 drop out, which leaves invoices on the debit side and payments on the
    // credit side.
    w->FltBilFlgDir->SetItemChecked(1, AllDirections);
    w->FltPayFlgDir->SetItemChecked(0, true);
    w->FltPayFlgDir->SetItemChecked(1, AllDirections);
    if (w->FltCou) w->FltCou->SetIsOn(false);
    w->FltDetail->Value = Variant(std::int64_t(Cut));
    w->FltDetailTypeDoc->Value = Analytics;
    TGridSFSO* shown = Show(std::move(w));
    // Wide enough for the turnover columns to be on screen; the pending events then let the grid
    // lay itself out before Click asks for a cell's rectangle.
    shown->resize(1600, 500);
    QApplication::processEvents();
    return shown;
  }
  // Double-clicks the cell of Field in the row whose RowField reads RowText; answers the numbers
  // of the invoices and of the payments shown, "none" when no window opened.
  std::string Click(const char* RowField, const char* RowText, const char* Field) {
    // The cast is unchecked, so Window must hold a TGridSFSO or a class derived from it.
    auto* w = static_cast<TGridSFSO*>(Window.get());
    TDataSet* ds = w->GetDataSet();
    bool found = false;
    // The loop stops with the dataset standing on the wanted row, and that position decides which
    // row is clicked later.
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QLatin1String(RowField))->DisplayText().trimmed() == U(RowText)) {
        found = true;
        break;
      }
    // A fatal ASSERT cannot be used in a function that returns a string, so a missing row is
    // reported here and the click still goes ahead.
    EXPECT_TRUE(found) << RowText;
    w->Grid->SetSelectedField(ds->FieldByName(QLatin1String(Field)));
    QApplication::processEvents();
    // Only the modal handler below overwrites this, so it survives when the double click opens
    // nothing.
    std::string shown = "none";
    // Registered before the click because a modal window runs its own event loop: the double click
    // does not return until the handler has closed the window.
    amb::test::onModal([&shown](QWidget* W) {
      auto* view = qobject_cast<TFormViewDoc*>(W);
      const auto numbers = [](QWidget* Panel) {
        QStringList out;
        // A hidden panel gives "-", while a visible panel with no rows gives an empty string. This
        // separates "С-81 / -", payments not offered, from "С-81 / ", payments offered but none
        // found.
        if (!Panel->isVisible()) return QStringLiteral("-");
        for (TFormDataSet* list : Panel->findChildren<TFormDataSet*>()) {
          TDataSet* d = list->GetDataSet();
          for (d->First(); !d->Eof(); d->Next()) out << d->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed();
        }
        // Sorting frees the expected text from the lists' own row order, as in "С-81,С-87".
        out.sort();
        return out.join(QLatin1Char(','));
      };
      // A modal window of another class gives "?", which matches no expected value, so an
      // unexpected message box cannot pass for "none".
      shown = view ? (numbers(view->pBill) + QStringLiteral(" / ") + numbers(view->pPay)).toStdString() : "?";
      W->close();
    });
    // The current index combines the row found by the scan with the column chosen by
    // SetSelectedField, so the click lands on their crossing.
    const QRect cell = w->Grid->visualRect(w->Grid->currentIndex());
    QTest::mouseDClick(w->Grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
    // When nothing opened, the handler is still waiting and holds a reference to the local shown;
    // it must be gone before this function returns.
    amb::test::cancelModalAnswers();
    return shown;
  }
};

TEST_F(SfsoDrillTest, SideColumnAndRowPickTheLists) {
  struct Case {
    const char* Why;
    int Cut;
    bool Analytics, AllDirections;
    const char* RowField;
    const char* Row;
    const char* Field;
    const char* Shown;
  };
  // С-83 is dated February, so it appears in no expected list. The INN row 7701 joins Альфа's С-81
  // with Бета's С-87, and Гамма's debit side holds invoice С-85 and outgoing payment П-92.
  // Analytic columns are named by side and type code, with 0 for no type: Db391 gives С-81, Cr0
  // gives С-82.
  const Case cases[] = {
      {"debit turnover, outgoing invoices and incoming payments ticked: invoices only", TGridSFSO::cutCorr, false, false, "Korr", "Альфа", "DbObor",
       "С-81 / -"},
      {"credit turnover of the same: payments only", TGridSFSO::cutCorr, false, false, "Korr", "Альфа", "CrObor", "- / П-91"},
      {"an opening saldo column opens nothing", TGridSFSO::cutCorr, false, true, "Korr", "Бета", "DbBeg", "none"},
      {"a closing saldo column opens nothing", TGridSFSO::cutCorr, false, true, "Korr", "Альфа", "CrEnd", "none"},
      {"the total row opens nothing", TGridSFSO::cutCorr, false, true, "Korr", "ИТОГО", "DbObor", "none"},
      {"a payment row of the cut by documents shows that payment", TGridSFSO::cutDocs, false, true, "NumDoc", "П-91", "CrObor", "- / П-91"},
      {"an analytic column narrows to its type", TGridSFSO::cutCorr, true, true, "Korr", "Альфа", "Db391", "С-81 / "},
      {"the untyped column shows the documents without a type", TGridSFSO::cutCorr, true, true, "Korr", "Альфа", "Cr0", "С-82 / "},
      {"the INN cut finds every entity of that INN", TGridSFSO::cutInn, false, true, "Shifr", "7701", "DbObor", "С-81,С-87 / "},
      {"a correspondent row of the cut by correspondents and documents narrows to the correspondent", TGridSFSO::cutCorrDocs, false, true, "Korr",
       "Гамма", "DbObor", "С-85 / П-92"},
  };
  for (const Case& c : cases) {
    Open(c.Cut, c.Analytics, c.AllDirections);
    EXPECT_EQ(Click(c.RowField, c.Row, c.Field), U(c.Shown).toStdString()) << c.Why;
  }
}

// The statement by clients and codes: a code row or an account row opens the documents of its
// correspondent on the clicked side, as the correspondent's own row does.
TEST_F(SfsoDrillTest, ClientsAndCodesDrillByCorrespondent) {
  // Types 391 and 392 are tied to account 205.01, for invoices and payments in turn. The postings
  // put С-81 and П-91 on code K1 and С-85 on K2.
  Sql("DELETE FROM AmbBilTypeAcc; DELETE FROM AmbCliOstByCbc;"
      "INSERT INTO AmbBilTypeAcc (Id, RefCode, Acc, ByPay, Plan_Id) VALUES (901, 391, '205.01', 0, 'T1'), (902, 392, '205.01', 1, 'T1');"
      "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Deb, DebCBC, Cre, CreCBC, SumPrv) VALUES ('bill', 81, '205.01', 'K1', '401.10', NULL, 100),"
      " ('pay', 91, '201.01', NULL, '205.01', 'K1', 150), ('bill', 85, '205.01', 'K2', '401.10', NULL, 20);");
  // Must equal the Plan_Id of the rows above and be set before the statements load.
  SetCurrentPlanId(QStringLiteral("T1"));
  struct Case {
    const char* Why;
    const char* Row;
    const char* Field;
    const char* Shown;
  };
  // Гамма's row K2 shows "-" for payments here, since П-92 is outgoing and that direction is left
  // unticked below.
  const Case cases[] = {
      {"the code row's debit turnover: the correspondent's outgoing invoices", "K1", "DbObor", "С-81 / -"},
      {"the code row's credit turnover: its incoming payments", "K1", "CrObor", "- / П-91"},
      {"another correspondent's code row", "K2", "DbObor", "С-85 / -"},
      {"an opening saldo column opens nothing", "K1", "DbBeg", "none"},
      {"the total by codes opens nothing", "ИТОГО по КБК", "DbObor", "none"},
  };
  for (const Case& c : cases) {
    auto w = std::make_unique<TGridUniRepCliCbc>();
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
    w->FltBilFlgDir->SetItemChecked(0, true);
    w->FltBilFlgDir->SetItemChecked(1, false);
    w->FltPayFlgDir->SetItemChecked(0, true);
    w->FltPayFlgDir->SetItemChecked(1, false);
    if (w->FltCou) w->FltCou->SetIsOn(false);
    w->FltDetailTypeDoc->Value = false;
    Show(std::move(w))->resize(1600, 500);
    QApplication::processEvents();
    EXPECT_EQ(Click("Korr", c.Row, c.Field), U(c.Shown).toStdString()) << c.Why;
  }
  // The plan is set outside the fixture's window, so it is cleared by hand; the EXPECT checks
  // above do not leave the test early, so this line is still reached after a mismatch.
  SetCurrentPlanId(QString());
}

}  // namespace
