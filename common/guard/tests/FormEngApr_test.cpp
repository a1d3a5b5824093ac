// The device and loop window on the real test cluster: units following quantity and rule as the
// user types, the loop length rule, and what a detector in a loop and a snapshot row may edit.
#include "AmbFormList.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "EngFixture.h"
#include "EngRecords.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormEngApr.h"
#include "GridEngAprs.h"
#include "GuiTest.h"
#include "Prompter.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

// Drives the device and loop window against equipment rows that each test inserts through the
// fixture. Open reads a row into a record and shows a window on that same record, Type puts text
// into an edit and posts it, and the checks read the record's fields beside the state of the
// controls. The window gets a pointer to the record, so a test declares the record first and the
// window is destroyed before it.
constexpr int kPanel = 300, kDetector = 301, kSiren = 302;

class FormEngAprTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    DeviceTypes(kPanel, kDetector, kSiren);
    Obj = Object(U("Склад"));
  }
  // The read is checked with EXPECT because gtest's ASSERT macros need a function returning void;
  // a failed read is reported and the window still opens.
  std::unique_ptr<TformEngApr> Open(TEngObjAprRec& Rec, int Key, int Mode) {
    EXPECT_TRUE(Rec.ReadByKey(Variant(Key)));
    std::unique_ptr<TformEngApr> f(TChildFormAvto::CreateForRecord<TformEngApr>(nullptr, Mode, &Rec));
    f->show();
    QApplication::processEvents();
    return f;
  }
  // Selecting everything first makes the typed text replace the old value, and PostToField carries
  // it to the record without waiting for the focus to move on.
  static void Type(TFldEdit* Edit, const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    amb::test::typeText(Edit, Text);
    Edit->PostToField();
  }
  static double Value(TEngObjAprRec& Rec, const char* Name) { return Rec.FieldByName(QLatin1String(Name))->GetAsFloat(); }
  int Obj = 0;
};

TEST_F(FormEngAprTest, DeviceUnitsFollowTheRule) {
  const int siren = Apr(Obj, 0, 0, 1, kSiren, 1, 0, 0, U("PlnWgh=0"));
  TEngObjAprRec rec;
  auto f = Open(rec, siren, 2);
  EXPECT_FALSE(f->eWgh->isReadOnly());
  Type(f->eWgh, U("4"));
  EXPECT_EQ(Value(rec, "Wgh"), 4);
  Type(f->eQnt, U("3"));
  EXPECT_EQ(Value(rec, "Wgh"), 4);  // typed units stay without a rule
  // Two units a piece now make a rule: 3 pieces give 3 * 2 = 6, which replaces the typed 4 and
  // locks the units edit.
  Type(f->ePlnWgh, U("2"));
  EXPECT_EQ(Value(rec, "Wgh"), 6);
  EXPECT_TRUE(f->eWgh->isReadOnly());
  EXPECT_EQ(f->eWgh->text(), U("6"));
  amb::test::grabPng(f.get(), amb::test::screensFolder() + QStringLiteral("/eng-apr-device.png"));
}

TEST_F(FormEngAprTest, LoopLengthUnits) {
  const int loop = Apr(Obj, 0, 0, 2, 0, 1, 0.7, 0, U("BaseLoopLen=100,BaseLoopUU=1,OtherLoopLen=50,OtherLoopUU=0.5"));
  TEngObjAprRec rec;
  auto f = Open(rec, loop, 2);
  EXPECT_TRUE(f->PLoop->isVisible());
  EXPECT_EQ(f->lWgh->text(), U("УУ за вход"));
  // Above the base length of 100 each started 50 adds 0.5: 150 gives 1 + 0.5, while 150,02 starts
  // a second piece and gives 1 + 2 * 0.5 = 2. An excess of 0,005 is ignored, so 100,005 stays at
  // 1.
  const std::pair<const char*, double> cases[] = {{"0", 0}, {"100", 1}, {"100,005", 1}, {"150", 1.5}, {"150,02", 2}};
  for (const auto& [len, uu] : cases) {
    Type(f->eLoopLen, U(len));
    EXPECT_DOUBLE_EQ(Value(rec, "LoopWgh"), uu) << len;
  }
}

TEST_F(FormEngAprTest, DetectorInLoopAndSnapshotRow) {
  const int panel = Apr(Obj, 0, 0, 1, kPanel, 1, 2, 5);
  const int loop = Apr(Obj, 0, panel, 2, 0, 1, 0.7, 5);
  const int det = Apr(Obj, 0, loop, 1, kDetector, 3, 0, 5);
  {
    TEngObjAprRec rec;
    auto f = Open(rec, det, 2);
    EXPECT_FALSE(f->pAgrCode->isEnabled());
    EXPECT_TRUE(f->pComm->isEnabled());
    EXPECT_TRUE(f->eFlgAuto->isVisible());
  }
  const int old = Apr(Obj, 7, 0, 1, kSiren, 1, 0.25, 5);
  TEngObjAprRec rec;
  auto f = Open(rec, old, 4);
  for (QWidget* w : {f->pNumber, f->pComm, f->pQnt, f->pUU, f->pAgrCode, f->pDate, f->pInCtrl, f->PNomCode})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

// The parent of a loop is chosen among the panels of the object's desk; clearing the text
// takes the loop to the top.
TEST_F(FormEngAprTest, LoopParentChosenInTheDeviceList) {
  Admin->Exec(U("INSERT INTO nomenclature (keynom, name) VALUES (300, 'Прибор ППК') ON CONFLICT DO NOTHING"));
  if (!FormList()) CreateFormList();
  InstallPrompterHooks();
  TCustomArm arm;
  arm.SetAsCurrent();
  const int first = Apr(Obj, 0, 0, 1, kPanel, 1, 2, 0, U("Comm='первый'"));
  const int second = Apr(Obj, 0, 0, 1, kPanel, 1, 2, 0, U("Comm='второй'"));
  // The siren stands on the same desk and must be missing from the offered rows, which are panels.
  Apr(Obj, 0, 0, 1, kSiren, 1, 0.25, 0, U("Comm='сирена'"));
  const int loop = Apr(Obj, 0, first, 2, 0, 1, 0.7);
  TEngObjAprRec rec;
  auto f = Open(rec, loop, 2);
  EXPECT_TRUE(f->pGrpCode->isVisible());
  EXPECT_EQ(f->eGrpCode->text(), U("Прибор ППК"));
  QStringList offered;
  // The handler is set before the click, because the click returns only after the list has closed.
  amb::test::onModal([&](QWidget* W) {
    auto* list = qobject_cast<TgridEngAprs*>(W);
    ASSERT_NE(list, nullptr);
    TDataSet* ds = list->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) offered << ds->FieldByName(QStringLiteral("Comm"))->AsString().trimmed();
    ASSERT_TRUE(ds->Locate(QStringLiteral("AprKey"), Variant(second), TLocateOptions(0)));
    list->BtnSelect->trigger();
  });
  f->bGrpCode->click();
  offered.sort();
  EXPECT_EQ(offered.join(QLatin1Char(',')), U("второй,первый"));
  EXPECT_EQ(rec.FieldByName(QStringLiteral("GrpCode"))->GetAsInteger(), second);
  f->eGrpCode->clear();
  // In Qt a programmatic clear() does not emit textEdited, so the test sends the signal that the
  // user's typing would.
  emit f->eGrpCode->textEdited(QString());
  EXPECT_EQ(rec.FieldByName(QStringLiteral("GrpCode"))->GetAsInteger(), 0);
}

}  // namespace
