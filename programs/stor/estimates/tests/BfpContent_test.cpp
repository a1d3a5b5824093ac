// The contents of a bill for payment driven through its buttons and line windows, on the real
// database: where a new line goes, the line sums the windows compute and the block sums the
// database keeps.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbFormat.h"
#include "AmbFldRefLookup.h"
#include "AmbError.h"
#include "BfpContent.h"
#include "BfpRecords.h"
#include "CustomArm.h"
#include "LibMainHooks.h"
#include "DataSet.h"
#include "FeeRef.h"
#include "FldComboBox.h"
#include "FldLabel.h"
#include "FldEdit.h"
#include "FormBfp.h"
#include "FltFlags.h"
#include "GridBfp.h"
#include "SmRec.h"
#include "ScriptedPrompter.h"
#include "GuiTest.h"
#include "Nomenclature.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "Tax.h"
#include "TestDatabase.h"
#include "TestQueries.h"
#include "TypeInField.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

void Type(TFldEdit* E, const QString& Text) { amb::test::typeAndLeave(E, Text); }

class BfpContentTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetNomenclatureState();
    ResetTaxState();
    ResetFeeState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Bill 70: block 700 with materials of 1000, block 701 with a tax line only.
    Admin->Exec(U("TRUNCATE bfplsn, bfplsf, bfplst, bfpblock, bfpbill;"
                  "DELETE FROM Nomenclature WHERE keyNom IN (9201, 9202);"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, cost) VALUES"
                  " (9201, 'Z1', 'Даром', 0, '\\', ' ', 0), (9202, 'Z2', 'Краска', 0, '\\', ' ', 40);"
                  "INSERT INTO bfpbill (keybill, NumReg, DateReg, CodeType) VALUES (70, 'С-70', '2024-05-02', 0);"
                  "INSERT INTO bfpblock (keyblc, keybill, CodeType) VALUES (700, 70, 0), (701, 70, 0);"
                  "INSERT INTO bfplsn (keylsn, keyblc, keybill, codenom, cnt, cost, sumall) VALUES (5001, 700, 70, 9202, 25, 40, 1000);"
                  "INSERT INTO bfplst (keylst, keyblc, keybill, Operation, Argument, sumall) VALUES (5001, 701, 70, '=', 5, 5);"
                  "UPDATE bfpblock SET keyblc=keyblc;"));
    amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
  }
  void TearDown() override {
    Grid.reset();
    Bill.reset();
    ResetNomenclatureState();
    ResetTaxState();
    ResetFeeState();
    FreeCurrentDatabase();
  }
  void OpenList() {
    Bill = std::make_unique<TBfpBillRec>();
    ASSERT_TRUE(Bill->ReadByKey(Variant(70)));
    Grid = std::make_unique<TGridBfpList>();
    Grid->SetMasterRecord(Bill.get());
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
  }
  QString Field(const char* Name) { return amb::test::ShownText(Grid->GetDataSet(), Name); }
  QStringList Rows() { return amb::test::ShownPairs(Grid->GetDataSet(), "RecType", "RecCode"); }
  bool Go(int Type, int Key) {
    TDataSet* ds = Grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (Field("RecType").toInt() == Type && Field("RecCode").toInt() == Key) return true;
    return false;
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TBfpBillRec> Bill;
  std::unique_ptr<TGridBfpList> Grid;
};

// The four buttons stand first in the bar; a material line added on the tax row of block 701
// goes into 701, its sum 3 × 10.005 kept to four decimals; the block's sums are the database's.
TEST_F(BfpContentTest, NewLineJoinsTheBlockOfTheCurrentRow) {
  OpenList();
  EXPECT_EQ(Rows(), (QStringList{U("100:700"), U("101:5001"), U("100:701"), U("103:5001")}));
  const QList<QAction*> bar = Grid->ButtonBar->actions();
  ASSERT_GE(bar.size(), 4);
  EXPECT_EQ(bar[0]->text() + U("|") + bar[1]->text() + U("|") + bar[2]->text() + U("|") + bar[3]->text(),
            U("Добавить ном.|Добавить налог|Добавить нач-ие|Добавить блок"));
  ASSERT_TRUE(Go(103, 5001));
  bool seen = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBfpLsn*>(Window);
    if (!form) {
      ADD_FAILURE() << "unexpected window " << Window->metaObject()->className() << " " << (qobject_cast<QMessageBox*>(Window) ? qobject_cast<QMessageBox*>(Window)->text().toStdString() : std::string());
      Window->close();
      return;
    }
    seen = true;
    form->GetRecord()->FieldByName(U("codenom"))->SetAsInteger(9202);
    form->ECodeNom->ShowFieldValue();
    form->ECodeNomUpdateRecord();
    Type(form->ECnt, U("3"));
    Type(form->ECost, U("10.005"));
    form->BtnOk->click();
    if (form->isVisible()) form->BtnCancel->click();
  });
  Grid->BtnAddNom->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(seen);
  EXPECT_EQ(Scalar(U("SELECT keyblc||' '||sumall::numeric(19,4) FROM bfplsn WHERE keylsn<>5001")), U("701 30.0150"));
  EXPECT_EQ(Scalar(U("SELECT sumnom::numeric(19,4)||' '||sumall::numeric(19,4) FROM bfpblock WHERE keyblc=701")), U("30.0150 35.0150"));
  const QString current = Field("RecType") + U(":") + Field("RecCode");
  EXPECT_TRUE(current.startsWith(U("101:")));
  const QStringList rows = Rows();
  EXPECT_EQ(rows.indexOf(current), rows.indexOf(U("100:701")) + 1);
}

// Choosing a nomenclature takes its price unless the line holds only a lump sum.
TEST_F(BfpContentTest, MaterialLineNomenclatureChoice) {
  struct Case {
    double Cnt;
    double Cost, Sum;
    int Nom;
    const char* After;  // cost sum
  } const cases[] = {
      {2, 7, 14, 9201, "0 0"},
      {0, 0, 500, 9202, "0 500"},
      {0, 0, 500, 9201, "0 500"},
      {2, 0, 0, 9202, "40 80"},
  };
  TBfpLsnRec line;
  ASSERT_TRUE(line.ReadByKey(Variant(5001)));
  TFormBfpLsn form;
  form.SetModeAndRecord(actChange, &line);
  form.ShowPlain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Nom);
    line.FieldByName(U("cnt"))->SetAsFloat(c.Cnt);
    line.FieldByName(U("cost"))->SetAsCurrency(Currency::FromDouble(c.Cost));
    line.FieldByName(U("sumall"))->SetAsCurrency(Currency::FromDouble(c.Sum));
    line.FieldByName(U("codenom"))->SetAsInteger(c.Nom);
    form.ECodeNomUpdateRecord();
    EXPECT_EQ(line.FieldByName(U("cost"))->GetAsCurrency().ToString() + U(" ") + line.FieldByName(U("sumall"))->GetAsCurrency().ToString(),
              QString::fromLatin1(c.After));
  }
}

// A fee's sum from the block's materials (1000), a tax's from the block's base; no block record
// is an error of the program, not a sum of 0.
TEST_F(BfpContentTest, FeeAndTaxSumsFromTheirBlock) {
  Admin->Exec(U("INSERT INTO bfplsf (keylsf, keyblc, keybill, sumall) VALUES (5001, 700, 70, 0);"));
  struct Case {
    const char *Op, *Arg, *Sum;
  } const cases[] = {{"%", "20", "200"}, {"/", "0", "0"}, {"/", "8", "125"}, {"", "5", "1000"}, {"=", "150", "150"}, {"*", "0.5", "500"}};
  TBfpLsfRec fee;
  ASSERT_TRUE(fee.ReadByKey(Variant(5001)));
  TFormBfpLsf form;
  form.SetModeAndRecord(actChange, &fee);
  form.ShowPlain();
  EXPECT_EQ(form.EBaseSum->text(), U("1000.00"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Op) + c.Arg);
    form.EOperation->setCurrentIndex(form.EOperation->findText(*c.Op ? QString::fromLatin1(c.Op) : U(" ")));
    ASSERT_TRUE(form.EOperation->ValidateAndPost());
    Type(form.EArgument, QString::fromLatin1(c.Arg));
    EXPECT_EQ(fee.FieldByName(U("sumall"))->GetAsCurrency().ToString(), QString::fromLatin1(c.Sum));
  }
  // The tax of block 701 takes its base, which holds no fees or materials: 0.
  TBfpLstRec tax;
  ASSERT_TRUE(tax.ReadByKey(Variant(5001)));
  TFormBfpLst taxForm;
  taxForm.SetModeAndRecord(actChange, &tax);
  EXPECT_EQ(taxForm.BaseSum(), Currency());
  taxForm.BlockRec = nullptr;
  EXPECT_THROW(taxForm.RecalcSum(), EAmbError);
}

// Choosing the type of a bill without blocks makes one block of that type; a later change of
// type makes none. The sides follow each other as the clerk fills them.
TEST_F(BfpContentTest, BillWindowFirstBlockAndSides) {
  Admin->Exec(U("DELETE FROM reference WHERE code IN (9001, 9002);"
                "INSERT INTO reference (code, type, shifr, name, del) VALUES (9001, 'счета', 'МАТ', 'Материалы', 0), (9002, 'счета', 'УСЛ', 'Услуги', 0);"
                "INSERT INTO bfpbill (keybill, NumReg, DateReg, SprDst, CodeDst, SprPay, CodePay, namedst, namepay)"
                " VALUES (71, 'С-71', '2024-05-03', 1, 3, 1, 3, 'Склад', 'Склад');"));
  TBfpBillRec bill;
  ASSERT_TRUE(bill.ReadByKey(Variant(71)));
  TFormBfp form;
  form.SetModeAndRecord(actChange, &bill);
  form.ShowPlain();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle().section(QLatin1Char(' '), 0, 0), U("Счёт"));
  EXPECT_FALSE(form.EFlgDir->isEnabled());
  for (int type : {9001, 9002}) {
    bill.FieldByName(U("CodeType"))->SetAsInteger(type);
    form.ECodeTypeUpdateRecord();
  }
  EXPECT_EQ(Scalar(U("SELECT string_agg(CodeType::text, ',') FROM bfpblock WHERE keybill=71")), U("9001"));
  ASSERT_TRUE(form.ContentsList());
  EXPECT_EQ(form.ContentsList()->CurrentKind(), int(TGridBfpList::kindBlock));
  form.ECodeType->SetRecord(&bill);
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + U("/bfp-window.png")));
  // A change reported by the contents page brings the database's total into the window.
  Admin->Exec(U("INSERT INTO bfplsn (keylsn, keyblc, keybill, codenom, cnt, cost, sumall)"
                " SELECT 5002, keyblc, 71, 9202, 2, 40, 80 FROM bfpblock WHERE keybill=71;"
                "UPDATE bfpblock SET keyblc=keyblc WHERE keybill=71;"));
  form.PageDataChanged(form.ContentsList());
  EXPECT_EQ(bill.FieldByName(U("SumAll"))->GetAsCurrency(), Currency::FromDouble(80));
  EXPECT_EQ(form.ESumAll->text().trimmed().remove(QLatin1Char(' ')).left(2), U("80"));

  bill.FieldByName(U("SprSrc"))->SetAsInteger(2);
  form.ESprSrc->DoUpdateRecord();
  bill.FieldByName(U("CodeSrc"))->SetAsInteger(5);
  form.ECodeSrc->DoUpdateRecord();
  EXPECT_EQ(bill.FieldByName(U("SprRec"))->GetAsInteger() * 100 + bill.FieldByName(U("CodeRec"))->GetAsInteger(), 205);
  // A payer that is the consignee takes the consignee's typed name; another kind clears both names.
  bill.FieldByName(U("namedst"))->SetAsString(U("Цех 2"));
  form.ENameDst->DoUpdateRecord();
  EXPECT_EQ(bill.FieldByName(U("namepay"))->GetAsString(), U("Цех 2"));
  bill.FieldByName(U("SprDst"))->SetAsInteger(2);
  form.ESprDst->DoUpdateRecord();
  EXPECT_EQ(bill.FieldByName(U("SprPay"))->GetAsInteger(), 2);
  EXPECT_EQ(bill.FieldByName(U("namedst"))->GetAsString() + bill.FieldByName(U("namepay"))->GetAsString(), QString());
}

// A new bill's type chosen before its first save writes nothing; the save stores the bill and
// its first block of that type together.
TEST_F(BfpContentTest, NewBillGetsItsBlockWhenSaved) {
  Admin->Exec(U("DELETE FROM reference WHERE code=9001; DELETE FROM wrkplace WHERE place='Б72';"
                "INSERT INTO reference (code, type, shifr, name, del) VALUES (9001, 'счета', 'МАТ', 'Материалы', 0);"
                "INSERT INTO wrkplace (place, name, GrpPlace) VALUES ('Б72', 'Бухгалтерия', 'СЧЕТА');"
                "INSERT INTO Firm (code, shifr, name, del, path, flggrp) VALUES (9072, 'СК', 'Склад', 0, '\\', ' ') ON CONFLICT DO NOTHING;"));
  amb::test::ScriptedPrompter prompter;
  // The workstation's references resolve the place and the sides.
  InstallLibMainHooks();
  TCustomArm arm;
  arm.SetAsCurrent();
  TBfpBillRec bill;
  bill.ClearValues();
  bill.FieldByName(U("NumReg"))->SetAsString(U("С-72"));
  bill.FieldByName(U("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2024, 5, 3));
  bill.FieldByName(U("Place"))->SetAsString(U("Б72"));
  for (const char* side : {"Src", "Rec", "Dst", "Pay"}) {
    bill.FieldByName(U("Spr") + QLatin1String(side))->SetAsInteger(1);
    bill.FieldByName(U("Code") + QLatin1String(side))->SetAsInteger(9072);
  }
  std::unique_ptr<TFormBfp> form(TChildFormAvto::CreateForRecord<TFormBfp>(nullptr, actAdd, &bill));
  form->show();
  QApplication::processEvents();
  TFldsRec* rec = form->GetRecord();
  // The clerk chooses the type: the lookup shows it and reports the change.
  rec->FieldByName(U("CodeType"))->SetAsInteger(9001);
  form->ECodeType->ShowFieldValue();
  form->ECodeType->DoUpdateRecord();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM bfpblock WHERE keybill<>70")), U("0"));
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM bfpbill WHERE NumReg='С-72'")), U("0"));
  for (const char* name : {"namedst", "namepay"}) rec->FieldByName(QLatin1String(name))->SetAsString(U("Склад"));
  // The place and the sides, chosen in their lookups.
  for (TAmbFldRefLookup* e : form->findChildren<TAmbFldRefLookup*>()) e->ShowFieldValue();
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList());
  EXPECT_EQ(Scalar(U("SELECT string_agg(k.CodeType::text, ',') FROM bfpblock k JOIN bfpbill b ON b.keybill=k.keybill"
                     " WHERE b.NumReg='С-72'")),
            U("9001"));
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM bfpblock WHERE keybill<>70")), U("1"));
}

// A bill with an invoice made from it cannot be deleted: the window says so and only shows it.
TEST_F(BfpContentTest, BillWithInvoicesOpensForViewOnDelete) {
  Admin->Exec(U("TRUNCATE TblToTbl; DELETE FROM bill WHERE keybill=95;"
                "INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, Place) VALUES (95, 95, 0, 'Ф-95', 'А1');"
                "INSERT INTO TblToTbl (SrcTbl, SrcId, DstTbl, DstId, Kind) VALUES ('bfpbill', 70, 'bill', 95, 0);"));
  TBfpBillRec bill;
  ASSERT_TRUE(bill.ReadByKey(Variant(70)));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TFormBfp form;
  form.SetModeAndRecord(actDelete, &bill);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Есть счет-фактуры,созданные по счету\r\nУдаление невозможно.")});
  EXPECT_EQ(form.Mode, int(actView));
  Admin->Exec(U("TRUNCATE TblToTbl; DELETE FROM bill WHERE keybill=95;"));
}

}  // namespace

namespace {

// The journal of an estimate: only its linked bills, "СФ" blank until an invoice is made from
// one, "Есть счет-фактуры" = No leaving the bills without invoices; disconnecting keeps the bill.
TEST_F(BfpContentTest, EstimateJournalOfBills) {
  Admin->Exec(U("TRUNCATE TblToTbl, SmHdr; DELETE FROM bill WHERE keybill=96;"
                "INSERT INTO SmHdr (HdrKey, DocKind) VALUES (50, 1);"
                "INSERT INTO bfpbill (keybill, NumReg, DateReg) VALUES (72, '7', '2024-05-04'), (73, '12', '2024-05-04');"
                "INSERT INTO TblToTbl (SrcTbl, SrcId, DstTbl, DstId, Kind) VALUES ('smhdr', 50, 'bfpbill', 70, 0), ('smhdr', 50, 'bfpbill', 72, 0);"));
  TSmHdrRec hdr;
  ASSERT_TRUE(hdr.ReadByKey(Variant(50)));
  TGridSmHdrBfp list;
  list.AskFilter = false;
  list.SetMasterField(U("HdrKey"));
  list.SetMasterRecord(&hdr);
  auto rows = [&] {
    QStringList out;
    TDataSet* ds = list.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      out << ds->FieldByName(U("KeyBill"))->DisplayText() + U(":") + ds->FieldByName(U("HaveBill"))->DisplayText().trimmed();
    return out;
  };
  list.ShowPlain();
  list.Reopen();
  EXPECT_EQ(rows(), (QStringList{U("70:"), U("72:")}));
  EXPECT_EQ(list.GetDataSet()->FindField(U("SprCnt")), nullptr);
  Admin->Exec(U("INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, Place) VALUES (96, 96, 0, 'Ф-96', 'А1');"
                "INSERT INTO TblToTbl (SrcTbl, SrcId, DstTbl, DstId, Kind) VALUES ('bfpbill', 72, 'bill', 96, 0);"));
  list.Reopen();
  EXPECT_EQ(rows(), (QStringList{U("70:"), U("72:1")}));

  TGridBfp journal;
  journal.AskFilter = false;
  journal.FltFlgDir->SetIsOn(false);
  journal.FltHaveSF->Value = false;
  journal.FltHaveSF->SetIsOn(true);
  journal.ShowPlain();
  journal.Reopen();
  QStringList keys;
  for (journal.GetDataSet()->First(); !journal.GetDataSet()->Eof(); journal.GetDataSet()->Next())
    keys << journal.GetDataSet()->FieldByName(U("KeyBill"))->DisplayText();
  EXPECT_EQ(keys, (QStringList{U("70"), U("73")}));

  list.DeleteLink(70);
  list.Reopen();
  EXPECT_EQ(rows(), QStringList{U("72:1")});
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM bfpbill WHERE keybill=70")), U("1"));
  Admin->Exec(U("TRUNCATE TblToTbl; DELETE FROM bill WHERE keybill=96;"));
}

}  // namespace
