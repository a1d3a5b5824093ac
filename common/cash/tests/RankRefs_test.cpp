// Ranks, services and employee categories: user codes unique within a reference also against a
// second workstation, and the rank-category links seen from both sides.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "CashTestSupport.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "ModalEdit.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RankRefs.h"
#include "RefRegList.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class RankRefsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE RefWithC; DELETE FROM TblToTbl WHERE SrcTbl='refwithc';"
                  "INSERT INTO RefWithC (Code, Shifr, Name, Del, Type, UsrCode, FlgGrp) VALUES"
                  " (1, '01', 'Лейтенант', 0, 257, 5, NULL), (2, '02', 'Капитан', 0, 257, 6, NULL),"
                  " (3, '01', 'Патрульная', 0, 255, 9, NULL),"
                  " (4, '01', 'Офицеры', 0, 212, 1, NULL), (5, '02', 'Рядовые', 0, 212, 2, NULL), (6, 'G', 'Группа', 0, 212, 3, '*');"));
    Guard = std::make_unique<amb::test::ScriptedPrompter>();
    Db = amb::test::OpenCurrentOnTest();
    Arm = cashtest::RefWindowsArm();
  }
  void TearDown() override {
    Guard.reset();
    Arm.reset();
    FreeCurrentDatabase();
  }
  std::unique_ptr<TGridRefUserCode> Open(int Number) {
    auto grid = std::make_unique<TGridRefUserCode>();
    TCustomRef* ref = FindRefByNumber(Number);
    // Categories are open to everyone; the clerk here holds the rights of the other two.
    if (Number != kKatRef) ref->SetAccessLevel(4);
    grid->SetRef(ref);
    grid->resize(600, 300);
    grid->show();
    QApplication::processEvents();
    return grid;
  }
  static QStringList Column(TGridTools& Grid, const char* Field) {
    QStringList values;
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) values << ds->FieldByName(QLatin1String(Field))->AsString().trimmed();
    return values;
  }
  // Runs Action of the list; Body fills the edit window, which is then confirmed. True when it
  // closed saved.
  template <class F>
  bool Edit(TGridRefUserCode& Grid, int Action, int Key, const std::function<void(F&)>& Body) {
    if (Key) {
      EXPECT_TRUE(Grid.GetDataSet()->Locate(Grid.KeyFields, Variant(Key), 0)) << Key;
    }
    return amb::test::editInModal<F>([&] { Grid.PerformAction(Action, true); }, Body);
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<amb::test::ScriptedPrompter> Guard;
};

TEST_F(RankRefsTest, RegisteredAndListed) {
  const struct {
    int Number;
    const char* Name;
    const char* Rows;
  } cases[] = {{257, "Rank", "Капитан,Лейтенант"}, {255, "RankType", "Патрульная"}, {212, "kateg", "Офицеры,Рядовые"}};
  for (const auto& c : cases) {
    EXPECT_EQ(RefRegList().ItemByNumber(c.Number).TableName, QLatin1String(c.Name));
    auto grid = Open(c.Number);
    QStringList names = Column(*grid, "Name");
    names.sort();
    EXPECT_EQ(names.join(QLatin1Char(',')), U(c.Rows)) << c.Number << " (the category group row left out)";
    QStringList columns;
    grid->GetColumns(columns);
    EXPECT_TRUE(columns.contains(U("Код;usrcode;10"))) << columns.join(QLatin1Char('|')).toStdString();
  }
}

// A user code is unique within its reference only; a code another workstation stores between
// the window's check and its save is refused by the index with the same words.
TEST_F(RankRefsTest, UserCodeUniqueWithinReference) {
  const struct {
    int Number;
    const char* Name;
    int Code;
    bool Saved;
  } cases[] = {{257, "Майор", 5, false}, {255, "Дорожная", 5, true}, {257, "Майор", 7, true}, {212, "Прочие", 2, false}};
  for (const auto& c : cases) {
    auto grid = Open(c.Number);
    // A refused code is left unsaved: "Нет" to the question.
    if (!c.Saved) Guard->Answer(IDOK).AnswerNo();
    const bool saved = Edit<TFormRefUserCode>(*grid, actAdd, 0, [&](TFormRefUserCode& f) {
      f.eName->setText(U(c.Name));
      f.eUsrCode->setText(QString::number(c.Code));
    });
    EXPECT_EQ(saved, c.Saved) << c.Name << c.Code;
    if (!c.Saved) {
      EXPECT_EQ(Guard->Texts().value(0), U("Код ") + QString::number(c.Code) + U(" уже задействован"));
    }
    Guard.reset();
    Guard = std::make_unique<amb::test::ScriptedPrompter>();
  }
  EXPECT_EQ(Scalar(U("SELECT string_agg(Type||':'||UsrCode, ' ' ORDER BY Type, UsrCode) FROM RefWithC WHERE Name IN ('Майор','Дорожная')")),
            QStringLiteral("255:5 257:7"));

  // Between the window's check and its save a second connection takes the code.
  TCustomRef* ref = FindRefByNumber(kRankRef);
  auto* rec = static_cast<TTableRec*>(ref->Record());
  rec->ClearValues();
  TFormRefUserCode form;
  form.SetRef(ref);
  form.SetModeAndRecord(actAdd, rec);
  form.ShowPlain();
  QApplication::processEvents();
  form.eName->setText(U("Полковник"));
  form.eUsrCode->setText(QStringLiteral("8"));
  rec->FieldByName(QStringLiteral("Type"))->SetAsInteger(kRankRef);
  ASSERT_TRUE(form.CheckBeforeSave() && form.ValidateRecord());
  Admin->Exec(U("INSERT INTO RefWithC (Code, Name, Del, Type, UsrCode) VALUES (50, 'Чужой', 0, 257, 8)"));
  Guard->Answer(IDOK);
  EXPECT_FALSE(form.SaveRecord(actAdd, rec));
  EXPECT_EQ(Guard->Texts().value(0), U("Код 8 уже задействован"));
  form.CancelRecord(actNone, rec);
  EXPECT_EQ(Scalar(U("SELECT COUNT(*) FROM RefWithC WHERE Name='Полковник'")), QStringLiteral("0"));
}

// A category added to a rank twice is linked once; each side's page lists exactly the other's
// rows that list it; a deleted link goes from both.
TEST_F(RankRefsTest, RankCategoryLinks) {
  const auto select = TRefClass::RunSelectWindow;
  int pick = 0;
  TRefClass::RunSelectWindow = [&](TRefClass&, const TRefSelectRequest&) { return Variant(pick); };
  auto ranks = Open(257);
  for (int kat : {4, 4, 5}) {
    pick = kat;
    EXPECT_TRUE(Edit<TFormRank>(*ranks, actChange, 1, [&](TFormRank& f) {
      ASSERT_NE(f.Links(), nullptr);
      f.Links()->PerformAction(actAdd, true);
    }));
  }
  EXPECT_EQ(Scalar(U("SELECT string_agg(SrcId||'>'||DstId, ' ' ORDER BY DstId) FROM TblToTbl WHERE SrcTbl='refwithc'")),
            QStringLiteral("1>4 1>5"));
  pick = 4;
  EXPECT_TRUE(Edit<TFormRank>(*ranks, actChange, 2, [&](TFormRank& f) { f.Links()->PerformAction(actAdd, true); }));

  QStringList rankKats;
  EXPECT_TRUE(Edit<TFormRank>(*ranks, actChange, 1, [&](TFormRank& f) { rankKats = Column(*f.Links(), "PrpName"); }));
  EXPECT_EQ(rankKats, (QStringList{U("Офицеры"), U("Рядовые")}));

  auto kats = Open(212);
  const struct {
    int Kat;
    QStringList Ranks;
  } cases[] = {{4, {U("Лейтенант"), U("Капитан")}}, {5, {U("Лейтенант")}}};
  for (const auto& c : cases) {
    QStringList ranksOfKat;
    EXPECT_TRUE(Edit<TFormKat>(*kats, actChange, c.Kat, [&](TFormKat& f) {
      ASSERT_NE(f.Links(), nullptr);
      ranksOfKat = Column(*f.Links(), "PrpName");
    }));
    EXPECT_EQ(ranksOfKat, c.Ranks) << c.Kat << " (by user code)";
  }
  // Removed from the category's side, the link leaves the rank's page too.
  Guard->Answer(IDYES);
  EXPECT_TRUE(Edit<TFormKat>(*kats, actChange, 5, [&](TFormKat& f) { f.Links()->PerformAction(actDelete, true); }));
  EXPECT_EQ(Guard->Texts().value(0), U("Удалить позицию?"));
  EXPECT_TRUE(Edit<TFormRank>(*ranks, actChange, 1, [&](TFormRank& f) { rankKats = Column(*f.Links(), "PrpName"); }));
  EXPECT_EQ(rankKats, QStringList{U("Офицеры")});
  TRefClass::RunSelectWindow = select;
}

}  // namespace
