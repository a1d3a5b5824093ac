// The payments of a billing place and the list of allocations on the real test cluster: the
// payer filter follows the place, a new payment takes the place's rate and payer reference, the
// allocation list opens on incoming payments and never adds or copies.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltVigoPlace.h"
#include "FormPay.h"
#include "GridAgrPay.h"
#include "GridPayLsps.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "AmbDBGrid.h"
#include "SessionSettings.h"
#include "SetlPayFixture.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class GridAgrPayTest : public SetlPayTest {
protected:
  void SetUp() override {
    SetlPayTest::SetUp();
    // Payments 30 (incoming) and 31 (outgoing) of the guard place, 32 of the flats; each
    // allocated to a bill of its place.
    Admin->Exec(U("TRUNCATE pay, listpay, BUHPROV;"
                  "DELETE FROM bill WHERE keybill IN (500, 501, 502);"
                  "INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, SumPrc) VALUES"
                  " (500, 0, 'guard', '7', '2026-01-05', 100), (501, 1, 'guard', '8', '2026-01-06', 200),"
                  " (502, 0, 'flat', '9', '2026-01-07', 300);"
                  "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, Reg, Place, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec,"
                  " SumPrc, SumPay, SumStr) VALUES"
                  " (30, 30, 0, 0, 7, 'guard', '30', '2026-01-10', 1, 11, 1, 12, 100, 40, 0),"
                  " (31, 31, 1, 0, 7, 'guard', '31', '2026-01-11', 1, 12, 1, 11, 200, 200, 0),"
                  " (32, 32, 0, 0, 7, 'flat', '32', '2026-01-12', 2, 7, 1, 12, 300, 300, 0);"
                  "INSERT INTO listpay (keylsp, keypay, keybill, sumpay, datepay) VALUES"
                  " (1, 30, 500, 40, '2026-01-20'), (2, 31, 501, 200, '2026-01-15'), (3, 32, 502, 300, '2026-01-12');"
                  "DELETE FROM Firm WHERE code IN (11, 12);"
                  "INSERT INTO Firm (code, shifr, name) VALUES (11, 'К11', 'ООО \"Вектор\"'), (12, 'К12', 'ФГКУ УВО');"
                  "DELETE FROM Flat WHERE keycnt=7; INSERT INTO Flat (keycnt, FIO) VALUES (7, 'Петров Пётр Ильич');"
                  "SELECT setval(pg_get_serial_sequence('pay', 'keypay'), 100);"));
    OpenWorkstation();
    PlaceList().Load();
  }
  // The incoming payments of the place, of every date, paid in full or not, in the plain list.
  static void ShowIncoming(TGridAgrPay* W, const QString& Place) {
    OpenPlacePayments(W, Place);
    W->SetDirection(0);
    W->FltDateReg->SetIsOn(false);
    W->FltPayFullPay->SetIsOn(false);
    W->ShowPlain();
    W->Reopen();
    QApplication::processEvents();
  }
  static std::string Keys(TDataSet* Ds, const char* Field) {
    QStringList out;
    for (Ds->First(); !Ds->Eof(); Ds->Next()) out << Ds->FieldByName(QLatin1String(Field))->AsString();
    std::sort(out.begin(), out.end());
    return out.join(QLatin1Char(' ')).toStdString();
  }
};

// A place of individuals switches a payer filter set to a legal entity to individuals, empty and
// off; a place of the filter's own reference leaves it as it was.
TEST_F(GridAgrPayTest, PayerFilterFollowsThePlace) {
  struct TCase {
    const char* Place;
    int Ref;
    bool On;
  };
  for (const TCase& c : {TCase{"flat", 2, false}, TCase{"guard", 1, true}}) {
    TGridAgrPay w;
    TFltSelect* payer = w.PayerFilter();
    ASSERT_NE(payer, nullptr);
    payer->ChangeSprNum(1);
    payer->SetValue(Variant(11));
    payer->SetIsOn(true);
    OpenPlacePayments(&w, QString::fromLatin1(c.Place));
    EXPECT_EQ(w.Place(), QString::fromLatin1(c.Place));
    EXPECT_EQ(payer->SprNum(), c.Ref) << c.Place;
    EXPECT_EQ(payer->GetIsOn(), c.On) << c.Place;
    EXPECT_EQ(!payer->GetValueText(1).trimmed().isEmpty(), c.On) << c.Place;
  }
}

// The list shows its place's payments under the place's caption; a new incoming payment takes
// the place's tax rate and its payer reference as payer and consignee kind.
TEST_F(GridAgrPayTest, ListAndNewPaymentFollowThePlace) {
  PlaceList().FindPlace(QStringLiteral("flat"))->SetTaxPayRate(18);
  TGridAgrPay w;
  ShowIncoming(&w, QStringLiteral("flat"));
  EXPECT_EQ(Keys(w.GetDataSet(), "keypay"), "32");
  EXPECT_EQ(w.windowTitle(), PlaceCaption(U("Платежи"), QStringLiteral("flat")));
  EXPECT_EQ(Bil->PlacePay, QStringLiteral("flat"));
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/setl_place_payments.png")));

  double rate = -1;
  int sprPay = -1, sprDst = -1, dir = -1;
  QString place;
  amb::test::onModal([&](QWidget* Window) {
    auto* f = dynamic_cast<TFormPay*>(Window);
    ASSERT_NE(f, nullptr);
    TFldsRec* rec = f->GetRecord();
    rate = rec->FindField(QStringLiteral("TaxPayRate"))->GetAsFloat();
    sprPay = rec->FindField(QStringLiteral("SprPay"))->GetAsInteger();
    sprDst = rec->FindField(QStringLiteral("SprDst"))->GetAsInteger();
    dir = rec->FindField(QStringLiteral("FlgDir"))->GetAsInteger();
    place = rec->FindField(QStringLiteral("Place"))->GetAsString();
    f->BtnCancelClick();
  });
  w.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(rate, 18.0);
  EXPECT_EQ(sprPay, 2);
  EXPECT_EQ(sprDst, 2);
  EXPECT_EQ(dir, 0);
  EXPECT_EQ(place, QStringLiteral("flat"));
}

// Several marked payments are deleted together, the allocated ones kept.
TEST_F(GridAgrPayTest, MassDeleteKeepsAllocatedPayments) {
  Admin->Exec(QStringLiteral("INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, Reg, Place, NumReg, DateReg, SprPay, CodePay, SumPrc, SumPay, SumStr)"
                             " VALUES (33, 33, 0, 0, 7, 'guard', '33', '2026-01-13', 1, 11, 70, 0, 0)"));
  TGridAgrPay w;
  ShowIncoming(&w, QStringLiteral("guard"));
  ASSERT_EQ(Keys(w.GetDataSet(), "keypay"), "30 33");
  TDataSet* ds = w.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) w.Grid->SelectedRows().SetCurrentRowSelected(true);
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  prompter.Answer(IDOK);
  w.BtnDelete->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(keypay::text, ' ' ORDER BY keypay) FROM pay")).toStdString(), "30 31 32");
}

// The allocation list opens on incoming payments; with "Исходящие" off both directions show.
// Add and copy stay off whatever rights it is given.
TEST_F(GridAgrPayTest, AllocationListOpensOnIncomingAndNeverAdds) {
  TGridPayLsps w;
  EXPECT_TRUE(w.Fltflgdir->GetIsOn());
  EXPECT_FALSE(w.Fltflgdir->Value);
  w.FltPlace->Value = Variant(QStringLiteral("guard"));
  w.FltPlace->DoChange();
  w.SetRights(RecordActionSet() | MakeActionSet({actCopy, actFilter}));
  w.ShowPlain();
  w.Reopen();
  QApplication::processEvents();
  EXPECT_EQ(Keys(w.GetDataSet(), "keylsp"), "1");
  EXPECT_EQ(w.GetDataSet()->FieldByName(QStringLiteral("PayRest"))->AsCurrency(), Currency::FromInt(60));
  w.Fltflgdir->SetIsOn(false);
  w.Reopen();
  QApplication::processEvents();
  EXPECT_EQ(Keys(w.GetDataSet(), "keylsp"), "1 2");
  for (QAction* a : {w.BtnAdd, w.BtnCopy}) EXPECT_FALSE(a && a->isVisible() && a->isEnabled());
  EXPECT_TRUE(w.BtnChange->isVisible() && w.BtnChange->isEnabled());
}

}  // namespace
