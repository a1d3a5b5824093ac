// Vehicle trips: seasonal norms, fuel sums, "Добавить ", the list's new trip, one trip per
// vehicle, date and driver, and the trailers, on the real test cluster.
#include "AmbFldRefLookup.h"
#include "AssetsFixture.h"
#include "AvtMoves.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridAvtMove.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace assetstest;

namespace {

class AvtMoveTest : public AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Prompter = std::make_unique<amb::test::ScriptedPrompter>();
    Exec(U("TRUNCATE avtmoves, avtpricep, avtnorm;"
           "DELETE FROM OfCard WHERE keyOfc BETWEEN 7001 AND 7010;"
           "INSERT INTO Employee (keyemp, tabnum, family, Name) VALUES (11, '9011', 'Петров', 'Иван'),"
           " (12, '9012', 'Сидоров', 'Пётр') ON CONFLICT DO NOTHING;"
           "DELETE FROM reference WHERE code IN (9101, 9102, 9201, 9202);"
           "INSERT INTO reference (code, type, shifr, name) VALUES (9101, 'avtype', '1', 'ГАЗ-3110'),"
           " (9102, 'avtype', '2', 'УАЗ-469'), (9201, 'avgroups', '1', 'Город'), (9202, 'avgroups', '2', 'Трасса');"
           "INSERT INTO OfCard (keyOfc, name, gosnum, AvType) VALUES (7001, 'Волга', 'А001АА', 9101),"
           " (7002, 'УАЗ', 'В002ВВ', 9102), (7003, 'Прицеп 1', NULL, NULL), (7004, 'Прицеп 2', NULL, NULL);"
           "INSERT INTO avtnorm (keyavn, avtype, avgrp, normtype, divid, scnt, wcnt) VALUES"
           " (501, 9101, 9201, 0, 100, 10, 12), (502, 9102, 9201, 0, 100, 15, 17), (503, 9102, 9202, 0, 100, 14, 16);"));
  }
  void TearDown() override {
    Form.reset();
    Rec.reset();
    Prompter.reset();
    AssetsTest::TearDown();
  }
  TFormAvtMove* Open(int Mode, const QDate& Date, int Avt = 0, int Rsp = 0) {
    Rec = std::make_unique<TAvtMoveRec>();
    Rec->FieldByName(QStringLiteral("docdate"))->SetAsDateTime(TDateTime::FromDate(Date));
    if (Avt) Rec->FieldByName(QStringLiteral("avtcode"))->SetAsInteger(Avt);
    if (Rsp) Rec->FieldByName(QStringLiteral("rspcode"))->SetAsInteger(Rsp);
    Form.reset(TChildFormAvto::CreateForRecord<TFormAvtMove>(nullptr, Mode, Rec.get()));
    Form->show();
    QApplication::processEvents();
    return Form.get();
  }
  // Types Text into the edit and leaves it, as the clerk does.
  void Type(TAmbEditCustom* Edit, const QString& Text) {
    Edit->setEnabled(true);
    Edit->setFocus();
    Edit->selectAll();
    Edit->setText(Text);
    Edit->PostToField();
    QApplication::processEvents();
  }
  // A row chosen in the lookup's reference, as its selection window hands it over.
  void Choose(TAmbFldRefLookup* Lookup, const char* Field, int Code) {
    Rec->FieldByName(QLatin1String(Field))->SetAsInteger(Code);
    Lookup->ShowFieldValue();
    Lookup->DoUpdateRecord();
    QApplication::processEvents();
  }
  // Leaves the window without saving; what the test typed is dropped by "Нет" to the question.
  void Cancel(bool Typed = false) {
    if (Typed) Prompter->AnswerNo();
    const int asked = int(Prompter->Asked().size());
    Form->BtnCancel->click();
    QApplication::processEvents();
    EXPECT_EQ(Prompter->Texts().mid(asked), Typed ? QStringList{U("Сохранить?")} : QStringList());
    Form.reset();
  }
  QString Num(const char* Name) {
    const TFldRec* f = Rec->FieldByName(QLatin1String(Name));
    return f->IsNull() ? QStringLiteral("null") : QString::number(f->GetAsFloat());
  }
  int AddTrip(const char* Date, int Avt, int Rsp) {
    return Scalar(QStringLiteral("INSERT INTO avtmoves (avtcode, docdate, rspcode, cnt) VALUES (%1, '%2', %3, 10) RETURNING i_key")
                      .arg(Avt).arg(QLatin1String(Date)).arg(Rsp)).toInt();
  }
  std::unique_ptr<TAvtMoveRec> Rec;
  std::unique_ptr<TFormAvtMove> Form;
  std::unique_ptr<amb::test::ScriptedPrompter> Prompter;
};

// Choosing the vehicle applies its make's single norm by the season of the trip's date; a make
// with two norms leaves the norm as it was.
TEST_F(AvtMoveTest, VehicleChoiceAppliesTheSeasonalNorm) {
  const struct {
    QDate Date;
    int Avt;
    const char* Norm;
    int NormKey;
  } cases[] = {{QDate(2026, 3, 31), 7001, "12", 501},
               {QDate(2026, 4, 1), 7001, "10", 501},
               {QDate(2026, 10, 31), 7001, "10", 501},
               {QDate(2026, 11, 1), 7001, "12", 501},
               {QDate(2026, 6, 1), 7002, "0", 0}};
  for (const auto& c : cases) {
    Open(actAdd, c.Date, 0, 0);
    Choose(Form->EAvt, "avtcode", c.Avt);
    EXPECT_EQ(Rec->FieldByName(QStringLiteral("avtcode"))->GetAsInteger(), c.Avt) << c.Date.toString().toStdString();
    EXPECT_EQ(Num("pnorm"), QLatin1String(c.Norm)) << c.Date.toString().toStdString();
    EXPECT_EQ(Form->NormKey(), c.NormKey) << c.Date.toString().toStdString();
    if (c.NormKey) {
      EXPECT_EQ(Num("pdiv"), QStringLiteral("100"));
    }
    Cancel(true);
  }
}

// Quantity or price gives the sum; the sum gives the price from the quantity, else the
// quantity from the price, and with neither it changes nothing.
TEST_F(AvtMoveTest, FuelSumsFollowTheLeftField) {
  const struct {
    const char* Qty;
    const char* Price;
    const char* Edit;  // the field left: q, p or s
    const char* Value;
    const char* WantQty;
    const char* WantPrice;
    const char* WantSum;
  } cases[] = {{"20", "0", "p", "45,5", "20", "45.5", "910"},
               {"0", "50", "q", "3", "3", "50", "150"},
               {"40", "0", "s", "1000", "40", "25", "1000"},
               {"0", "50", "s", "250", "5", "50", "250"},
               {"0", "0", "s", "100", "0", "0", "100"}};
  for (const auto& c : cases) {
    Open(actAdd, QDate(2026, 5, 5), 7001, 11);
    Rec->FieldByName(QStringLiteral("petrcnt"))->SetAsFloat(QString::fromLatin1(c.Qty).toDouble());
    Rec->FieldByName(QStringLiteral("cost"))->SetAsFloat(QString::fromLatin1(c.Price).toDouble());
    Form->EPetrCnt->ShowFieldValue();
    Form->ECost->ShowFieldValue();
    TFldEdit* e = *c.Edit == 'q' ? Form->EPetrCnt : *c.Edit == 'p' ? Form->ECost : Form->EDocSum;
    Type(e, QLatin1String(c.Value));
    EXPECT_EQ(Num("petrcnt"), QLatin1String(c.WantQty)) << c.Edit << c.Value;
    EXPECT_EQ(Num("cost"), QLatin1String(c.WantPrice)) << c.Edit << c.Value;
    EXPECT_EQ(Num("docsum"), QLatin1String(c.WantSum)) << c.Edit << c.Value;
    Cancel(true);
  }
}

// "Добавить " stores the trip and starts the next with the same values but the driver;
// cancelling the third leaves the list on the second.
TEST_F(AvtMoveTest, AddTwiceThenCancelStandsOnTheSecondTrip) {
  Open(actAdd, QDate(2026, 5, 5), 7001, 11);
  ASSERT_TRUE(Form->BtnAdd->isVisible());
  EXPECT_EQ(Form->BtnAdd->text(), U("Добавить "));
  Form->BtnAdd->click();
  QApplication::processEvents();
  const int first = Scalar(QStringLiteral("SELECT max(i_key) FROM avtmoves")).toInt();
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("rspcode"))->GetAsInteger(), 0);
  Choose(Form->ERsp, "rspcode", 12);
  Form->BtnAdd->click();
  QApplication::processEvents();
  const int second = Scalar(QStringLiteral("SELECT max(i_key) FROM avtmoves")).toInt();
  ASSERT_NE(first, second);
  Form->BtnCancel->click();
  QApplication::processEvents();
  EXPECT_EQ(Form->ModalResult(), mrOk);
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("i_key"))->GetAsInteger(), second);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(avtcode || '/' || rspcode || '/' || to_char(docdate, 'DD.MM'), ' ' ORDER BY i_key)"
                                  " FROM avtmoves")),
            QStringLiteral("7001/11/05.05 7001/12/05.05"));
}

// A list filtered to one day, one vehicle and one driver gives a new trip those three; an
// open period gives today.
TEST_F(AvtMoveTest, NewTripTakesTheListFilters) {
  TGridAvtMove list;
  const QDate previous = QDate::currentDate().addMonths(-1);
  EXPECT_EQ(TDateTime(list.FltPeriod->MinValue()).ToDate(), QDate(previous.year(), previous.month(), 1));
  EXPECT_TRUE(list.FltPeriod->GetIsOn());
  std::unique_ptr<TFldsRec> rec(list.CreateRecord());
  list.DataRec = rec.get();
  int action = actAdd;
  list.CheckAction(action, Variant());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("docdate"))->GetAsDateTime().ToDate(), QDate::currentDate());

  const double day = TDateTime::EncodeDate(2026, 2, 14).Value();
  list.FltPeriod->SetMinValue(day);
  list.FltPeriod->SetMaxValue(day);
  list.FltAvt->SelectedCode = Variant(7001);
  list.FltAvt->SetIsOn(true);
  list.FltRsp->SelectedCode = Variant(11);
  list.FltRsp->SetIsOn(true);
  rec->ClearValues();
  action = actAdd;
  list.CheckAction(action, Variant());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("docdate"))->GetAsDateTime().ToDate(), QDate(2026, 2, 14));
  EXPECT_EQ(rec->FieldByName(QStringLiteral("avtcode"))->GetAsInteger(), 7001);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("rspcode"))->GetAsInteger(), 11);
  list.DataRec = nullptr;
}

// The same trip stored from another connection first is refused in the system's words; the
// window's check sees it too.
TEST_F(AvtMoveTest, TheSameTripIsStoredOnce) {
  AddTrip("2026-05-05", 7001, 11);
  TAvtMoveRec rec;
  rec.FieldByName(QStringLiteral("avtcode"))->SetAsInteger(7001);
  rec.FieldByName(QStringLiteral("rspcode"))->SetAsInteger(11);
  rec.FieldByName(QStringLiteral("docdate"))->SetAsDateTime(TDateTime::EncodeDate(2026, 5, 5));
  Prompter->Answer(IDOK);
  EXPECT_FALSE(rec.Insert());
  ASSERT_FALSE(Prompter->Texts().isEmpty());
  EXPECT_EQ(Prompter->Texts().last(), U("Такие данные уже есть"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM avtmoves")), QStringLiteral("1"));
  EXPECT_TRUE(TripExists(7001, QDate(2026, 5, 5), 11, 0));
  EXPECT_FALSE(TripExists(7001, QDate(2026, 5, 6), 11, 0));
}

// Trailers: an add, a change that replaces the current one, a delete; deleting the trip takes
// its trailers with it and leaves another trip's.
TEST_F(AvtMoveTest, TrailersGoWithTheirTrip) {
  const int trip = AddTrip("2026-05-05", 7001, 11);
  AddTrip("2026-05-06", 7001, 11);
  const QDate d5(2026, 5, 5), d6(2026, 5, 6);
  SetTrailer(7001, d5, 11, 7003, 0);
  SetTrailer(7001, d5, 11, 7003, 0);
  SetTrailer(7001, d6, 11, 7003, 0);
  const QString list = QStringLiteral("SELECT COALESCE(string_agg(to_char(docdate, 'DD') || ':' || pcode, ' ' ORDER BY docdate, pcode), '')"
                                      " FROM avtpricep");
  EXPECT_EQ(Scalar(list), QStringLiteral("05:7003 06:7003"));
  SetTrailer(7001, d5, 11, 7004, 7003);
  EXPECT_EQ(Scalar(list), QStringLiteral("05:7004 06:7003"));
  SetTrailer(7001, d5, 11, 7003, 0);
  DeleteTrailer(7001, d5, 11, 7004);
  EXPECT_EQ(Scalar(list), QStringLiteral("05:7003 06:7003"));
  TAvtMoveRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(trip)));
  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(Scalar(list), QStringLiteral("06:7003"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM avtmoves")), QStringLiteral("1"));
}

}  // namespace

namespace {

// The trip list and a trip with its trailer on the page "Прицепы", as pictures.
TEST_F(AvtMoveTest, ScreensOfTheTripListAndWindow) {
  const int trip = AddTrip("2026-05-05", 7001, 11);
  AddTrip("2026-05-06", 7002, 12);
  SetTrailer(7001, QDate(2026, 5, 5), 11, 7003, 0);
  TGridAvtMove list;
  list.FltPeriod->SetMinValue(TDateTime::EncodeDate(2026, 5, 1).Value());
  list.FltPeriod->SetMaxValue(TDateTime::EncodeDate(2026, 5, 31).Value());
  list.resize(900, 360);
  list.Reopen();
  EXPECT_EQ(list.qSelect->RecordCount(), 2);
  EXPECT_TRUE(amb::test::grabPng(&list, amb::test::screensFolder() + QStringLiteral("/GridAvtMove.png")));

  Rec = std::make_unique<TAvtMoveRec>();
  ASSERT_TRUE(Rec->ReadByKey(Variant(trip)));
  Form.reset(TChildFormAvto::CreateForRecord<TFormAvtMove>(nullptr, actChange, Rec.get()));
  Form->show();
  QApplication::processEvents();
  auto* pricep = Form->findChild<TGridPricep*>();
  ASSERT_NE(pricep, nullptr);
  pricep->Reopen();
  EXPECT_EQ(pricep->qSelect->RecordCount(), 1);
  // A trip with trailers keeps its vehicle, date and driver.
  EXPECT_FALSE(Form->EAvt->isEnabled());
  EXPECT_TRUE(amb::test::grabPng(Form.get(), amb::test::screensFolder() + QStringLiteral("/FormAvtMove.png")));
  Cancel();
}

}  // namespace
