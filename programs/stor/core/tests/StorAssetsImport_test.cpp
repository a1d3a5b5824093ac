// Stock cards from a write-off document of the fixed-asset register, through the card file's
// "Утилиты": one card and one link per line, a repeat finds nothing, a line with a gap is listed
// and nothing is made.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "BuhSection.h"
#include "FltField.h"
#include "FormEditStrings.h"
#include "GridMove_.h"
#include "GridStorCard.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefClass.h"
#include "ScriptedPrompter.h"
#include "StorArmStart.h"
#include "StorDef.h"
#include "TestDatabase.h"

#include <QtCore/QThread>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <thread>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Card file 1 priced, by person and account; document 50 a write-off of chart P1 with two lines,
// document 51 one whose second line names no item.
class StorAssetsImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE storcarddef, storplace, storcard, TblToTbl, MfMoveDoc, MFMove;"
                  "DELETE FROM AmbIniFile;"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, SklCode, Account) VALUES (1, 'Материалы', 1, 1, 1, 1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1);"
                  "DELETE FROM Nomenclature WHERE keynom IN (9701, 9702);"
                  "INSERT INTO Nomenclature (keynom, name, CodeIzm) VALUES (9701, 'Лом', 796), (9702, 'Шт', 797);"
                  "INSERT INTO MfMoveDoc (i_key, FlgDir, DocNum, DocDate, DocMY, Comm, BudCode, Plan_Id) VALUES"
                  " (50, 3, '12', '2026-02-10', '2026-02-01', 'Списание станков', 5, 'P1'), (51, 3, '13', '2026-02-11', '2026-02-01', 'Другое', 5, 'P1'),"
                  " (52, 1, '14', '2026-02-12', '2026-02-01', 'Поступление', 5, 'P1');"
                  "INSERT INTO MFMove (i_Key, DocCode, OfcNum, DocNum, DocDate, DocMY, DocComm, KrCost, KrAccount, KrCodeNom, KrEmpCode, DbCodeNom) VALUES"
                  " (501, 50, 7, '12', '2026-02-10', '2026-02-01', 'Списание станков', 1234.567, ' 101.34 ', 9701, 31, 9701),"
                  " (502, 50, 8, '12', '2026-02-10', '2026-02-01', 'Списание станков', 10, '101.36', 9701, 32, 9702),"
                  " (511, 51, 9, '13', '2026-02-11', '2026-02-01', 'Другое', 5, '101.36', 9701, 33, 9701),"
                  " (512, 51, 10, '13', '2026-02-11', '2026-02-01', 'Другое', 5, '', 0, 0, 9701);"));
    ASSERT_NO_FATAL_FAILURE(stortest::OpenStorWorkplace(Arm, Db, Section));
    ASSERT_TRUE(Section->IsUsed());
    SetCurrentPlanId(QStringLiteral("P1"));
    SavedSelect = RefDialogHooks::RunSelectValue;
    RefDialogHooks::RunSelectValue = [](TCustomRef&, const QString&, const QString&, bool, Variant& Key) {
      Key = Variant(77);
      return true;
    };
    auto g = std::make_unique<TGridStorCard>();
    g->AskFilter = false;
    g->SetCardType(1);
    g->BudCode = 5;
    g->FltNulOst->SetIsOn(false);
    List = stortest::OpenList(std::move(g), Rec);
  }
  void TearDown() override {
    RefDialogHooks::RunSelectValue = SavedSelect;
    List.reset();
    Rec.reset();
    stortest::CloseStorWorkplace(Arm);
  }
  // Picks document Doc in the write-off list that the command opens; false when it is not offered.
  void Import(int Doc, bool* Offered = nullptr) {
    amb::test::onModal([Doc, Offered](QWidget* W) {
      auto* sel = qobject_cast<TGridMove_*>(W);
      ASSERT_NE(sel, nullptr) << W->metaObject()->className();
      const bool found = sel->GetDataSet() && sel->GetDataSet()->Locate(QStringLiteral("i_key"), Variant(Doc), 0);
      if (Offered) *Offered = found;
      if (!found) {
        W->close();
        return;
      }
      sel->BtnSelect->trigger();
    });
    List->BtnImpAssets->trigger();
    QApplication::processEvents();
    amb::test::cancelModalAnswers();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  QString Cards() {
    return Scalar(U("SELECT string_agg(concat_ws('/', l.SrcID, l.SrcTbl, l.DstTbl, c.DefCode, c.Reg IS NOT NULL, c.BudCode, c.Plan_Id, c.Place,"
                    " c.SklCode, c.NomCode, c.PacCode, c.CntPac, c.RestCntPac, c.Cnt, c.Account, c.RspCode, c.Cost, c.RestSum, c.CurSum,"
                    " to_char(c.RestDate, 'DD.MM.YYYY')), ';' ORDER BY l.SrcID) FROM storcard c JOIN TblToTbl l ON l.DstID = c.KeyCard"));
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TStorSection* Section = nullptr;
  std::unique_ptr<TGridStorCard> List;
  std::unique_ptr<TFldsRec> Rec;
  decltype(RefDialogHooks::RunSelectValue) SavedSelect;
};

// The write-offs alone are offered; each line becomes a card of the card file at the chosen
// warehouse, with the credit side's item and account and the debit side's unit, and its link;
// the second run finds nothing; a deleted card's line is offered again.
TEST_F(StorAssetsImportTest, EachLineBecomesOneLinkedCardOnce) {
  bool offered = true;
  {
    amb::test::ScriptedPrompter p;
    Import(52, &offered);
    EXPECT_FALSE(offered);
  }
  amb::test::ScriptedPrompter p;
  p.Answer(IDOK);
  Import(50);
  EXPECT_EQ(p.Texts(), QStringList{U("Импорт завершен")});
  EXPECT_EQ(Cards(), U("501/mfmove/storcard/1/t/5/P1/W1/77/9701/796/1.000/1.000/0.000/101.34/31/1234.5670/1234.5700/1234.5700/10.02.2026;"
                       "502/mfmove/storcard/1/t/5/P1/W1/77/9701/797/1.000/1.000/0.000/101.36/32/10.0000/10.0000/10.0000/10.02.2026"));
  EXPECT_EQ(List->GetDataSet()->FieldByName(QStringLiteral("AssetsImp"))->AsInteger(), 502);

  p.Answer(IDOK);
  Import(50);
  EXPECT_EQ(p.Texts().last(), U("Нечего импортировать"));
  Admin->Exec(U("DELETE FROM storcard WHERE KeyCard = (SELECT DstID FROM TblToTbl WHERE SrcID = 502)"));
  p.Answer(IDOK);
  Import(50);
  EXPECT_EQ(p.Texts().last(), U("Импорт завершен"));
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM storcard")), QStringLiteral("2"));
}

// Another workstation takes line 501 of the same document while this one asks for the warehouse:
// this one waits for it and makes the other line only.
TEST_F(StorAssetsImportTest, ALineAnotherWorkstationTookMeanwhileIsNotTakenTwice) {
  auto other = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
  std::thread commit;
  RefDialogHooks::RunSelectValue = [&](TCustomRef&, const QString&, const QString&, bool, Variant& Key) {
    other->Exec(U("BEGIN; SELECT i_Key FROM MFMove WHERE DocCode = 50 FOR UPDATE;"
                  "WITH c AS (INSERT INTO storcard (DefCode, NomCode) VALUES (1, 9701) RETURNING KeyCard)"
                  " INSERT INTO TblToTbl (SrcID, SrcTbl, DstID, DstTbl) SELECT 501, 'mfmove', KeyCard, 'storcard' FROM c"));
    commit = std::thread([&] {
      QThread::msleep(400);
      other->Exec(QStringLiteral("COMMIT"));
    });
    Key = Variant(77);
    return true;
  };
  amb::test::ScriptedPrompter p;
  p.Answer(IDOK);
  Import(50);
  if (commit.joinable()) commit.join();
  EXPECT_EQ(p.Texts(), QStringList{U("Импорт завершен")});
  EXPECT_EQ(Scalar(U("SELECT string_agg(SrcID::text, ',' ORDER BY SrcID) FROM TblToTbl")), U("501,502"));
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM storcard")), QStringLiteral("2"));
}

// A line without its item is listed under its document's header; no card is made.
TEST_F(StorAssetsImportTest, ALineWithAGapIsLoggedAndNothingIsMade) {
  QStringList log;
  bool shown = false;
  amb::test::ScriptedPrompter p;
  amb::test::onModal([Doc = 51](QWidget* W) {
    auto* sel = qobject_cast<TGridMove_*>(W);
    ASSERT_NE(sel, nullptr);
    ASSERT_TRUE(sel->GetDataSet()->Locate(QStringLiteral("i_key"), Variant(Doc), 0));
    sel->BtnSelect->trigger();
  });
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormEditLog*>(W);
    ASSERT_NE(f, nullptr) << W->metaObject()->className();
    shown = true;
    EXPECT_EQ(f->windowTitle(), U("Список документов с ошибками"));
    log = f->Memo->toPlainText().split(QLatin1Char('\n'));
    W->close();
  });
  List->BtnImpAssets->trigger();
  QApplication::processEvents();
  amb::test::cancelModalAnswers();
  EXPECT_TRUE(shown);
  EXPECT_EQ(log, (QStringList{QString(), U("Документ №13 от 11.02.2026 Другое Карточка №10"), QString(36, QLatin1Char('-')),
                              U("Отсутствует номенклатура"), U("Отсутствует Балансовый счет"), U("Отсутствует МОЛ")}));
  EXPECT_EQ(Scalar(U("SELECT (SELECT count(*) FROM storcard) + (SELECT count(*) FROM TblToTbl)")), QStringLiteral("0"));
}

}  // namespace
