// The nomenclature line window: quantity, price and sum as the clerk types them, and the
// nomenclature choice, on lines read from the real database.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormat.h"
#include "BilRecords.h"
#include "FldEdit.h"
#include "FormBilLsn.h"
#include "GuiTest.h"
#include "Nomenclature.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "TypeInField.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class FormBilLsnTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetNomenclatureState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE Nomenclature, bill, listblc, listnom;"
                  "DELETE FROM reference WHERE code IN (7, 8);"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (7, 'ед.изм.', 'шт', 'Штука', 0), (8, 'ед.изм.', 'кг', 'Килограмм', 0);"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, edizm, CodeIzm, cost) VALUES"
                  " (1, 'N1', 'Бумага', 0, '\\', ' ', 'шт', 7, 25), (2, 'N2', 'Песок', 0, '\\', ' ', NULL, NULL, 3.5);"
                  "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SumPay) VALUES (50, 1, 'N50', '2024-03-10', 0);"
                  "INSERT INTO listblc (keyBlc, KeyBill, Name) VALUES (10, 50, 'Б');"
                  "INSERT INTO listnom (keylsn, KeyBill, keyBlc, Quantity, Cost, SumAll, EdIzm) VALUES (1, 50, 10, 0, 0, 0, 0);"));
    amb::test::OpenCurrentOnTest();
    Line = std::make_unique<TLsnRec>();
    ASSERT_TRUE(Line->ReadByKey(Variant(1)));
    OpenForm();
  }
  void OpenForm() {
    Form = std::make_unique<TFormBilLsn>();
    Form->SetModeAndRecord(actChange, Line.get());
    Form->ShowPlain();
    QApplication::processEvents();
  }
  void TearDown() override {
    Form.reset();
    Line.reset();
    ResetNomenclatureState();
    FreeCurrentDatabase();
  }
  // The line's values as the clerk left them before the case.
  void Start(const char* Quantity, const char* Cost, const char* Sum) {
    Line->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(QString::fromLatin1(Quantity).toDouble());
    Line->FieldByName(QStringLiteral("Cost"))->SetAsCurrency(Currency::Parse(QString::fromLatin1(Cost)));
    Line->FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(Currency::Parse(QString::fromLatin1(Sum)));
    for (TFldEdit* e : {Form->EQuantity, Form->ECost, Form->ESumAll}) e->ShowFieldValue();
  }
  static void Type(TFldEdit* E, const QString& Text) { amb::test::typeAndLeave(E, Text); }
  void ChooseNom(int Code) {
    Line->FieldByName(QStringLiteral("CodeNom"))->SetAsInteger(Code);
    Form->ECodeNom->ShowFieldValue();
    Form->ECodeNomUpdateRecord();
  }
  // "quantity cost sum" as the record holds them.
  QString Values() {
    return QString::number(Line->FieldByName(QStringLiteral("Quantity"))->GetAsFloat()) + QLatin1Char(' ') +
           Line->FieldByName(QStringLiteral("Cost"))->GetAsCurrency().ToString() + QLatin1Char(' ') +
           Line->FieldByName(QStringLiteral("SumAll"))->GetAsCurrency().ToString();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TLsnRec> Line;
  std::unique_ptr<TFormBilLsn> Form;
};

TEST_F(FormBilLsnTest, QuantityPriceAndSum) {
  struct Case {
    const char *Q, *C, *S;  // before
    char Field;             // typed: q, c or s
    const char* Value;
    const char* After;  // quantity cost sum
  } const cases[] = {
      // A typed sum gives the missing price, or the missing quantity.
      {"4", "0", "0", 's', "100", "4 25 100"},
      {"0", "25", "0", 's', "100", "4 25 100"},
      // A sum no quantity and price give clears both: the sum stands alone.
      {"4", "25", "100", 's', "90", "0 0 90"},
      {"4", "25", "100", 's', "100.005", "4 25 100.005"},
      {"0", "0", "0", 's', "70", "0 0 70"},
      // A negative quantity without price: the price follows, never a division by zero.
      {"-5", "0", "0", 's', "100", "-5 -20 100"},
      // Price or quantity make the sum their product, in four decimals.
      {"3", "0", "0", 'c', "2.5", "3 2.5 7.5"},
      {"1.5", "0", "0", 'c', "0.0001", "1.5 0.0001 0.0002"},
      {"0", "5", "0", 'q', "3", "3 5 15"},
      {"0.333", "3", "0", 'c', "3", "0.333 3 0.999"},
      // A sum alone survives a quantity typed without price, not a price.
      {"0", "0", "100", 'q', "0", "0 0 100"},
      {"0", "0", "100", 'q', "4", "4 0 0"},
      {"0", "0", "100", 'c', "4", "0 4 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Q) + " " + c.C + " " + c.S + " " + c.Field + "=" + c.Value);
    Start(c.Q, c.C, c.S);
    TFldEdit* e = c.Field == 'q' ? Form->EQuantity : c.Field == 'c' ? Form->ECost : Form->ESumAll;
    Type(e, QString::fromLatin1(c.Value));
    EXPECT_EQ(Values(), QString::fromLatin1(c.After));
  }
}

// Choosing a nomenclature takes its price (and its unit where the line has none), unless the
// line holds only a typed sum.
TEST_F(FormBilLsnTest, NomenclatureChoice) {
  EXPECT_TRUE(Form->PEdIzm->isVisible());
  struct Case {
    const char *Q, *C, *S;
    int Unit, Nom;
    const char* After;
    int UnitAfter;
  } const cases[] = {
      {"0", "0", "100", 0, 1, "0 0 100", 7},
      {"2", "0", "0", 0, 1, "2 25 50", 7},
      {"2", "0", "0", 8, 1, "2 25 50", 8},
      {"0", "4", "0", 0, 2, "0 3.5 0", 0},
      {"0", "0", "0", 0, 2, "0 3.5 0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Q) + " " + c.C + " " + c.S + " nom " + std::to_string(c.Nom));
    // Each case is the line's first choice: a window applies a nomenclature once.
    Line->FieldByName(QStringLiteral("CodeNom"))->SetAsInteger(0);
    OpenForm();
    Start(c.Q, c.C, c.S);
    Line->FieldByName(QStringLiteral("EdIzm"))->SetAsInteger(c.Unit);
    ChooseNom(c.Nom);
    EXPECT_EQ(Values(), QString::fromLatin1(c.After));
    EXPECT_EQ(Line->FieldByName(QStringLiteral("EdIzm"))->GetAsInteger(), c.UnitAfter);
  }
  // Stored as shown.
  Type(Form->EDescr, U("мешок"));
  Form->BtnOk->click();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT CodeNom||' '||Descr||' '||Cost::numeric(19,2) FROM listnom")), U("2 мешок 3.50"));
}

TEST_F(FormBilLsnTest, Picture) {
  Start("4", "25", "100");
  ChooseNom(1);
  Type(Form->EDescr, QStringLiteral("A4"));
  EXPECT_TRUE(amb::test::grabPng(Form.get(), amb::test::screensFolder() + QStringLiteral("/bill-nomenclature-line.png")));
}

}  // namespace
