// Alarm triggers on the real test cluster: the object found from key, call sign and time, what
// the object fills, the completion of marked triggers, the trigger window's lookup and its
// zones list.
#include "CustomArm.h"
#include "DataSet.h"
#include "EngFixture.h"
#include "EngRecords.h"
#include "EngSrb.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

class EngSrbTest : public EngArmTest {
protected:
  void SetUp() override {
    EngArmTest::SetUp();
    Admin->Exec(U(
        "TRUNCATE EngSrb, EngSrbLst, EngObjCluMns RESTART IDENTITY;"
        "INSERT INTO EngObj (ObjKey, Kind, Name, OwnCode, PrtCode) VALUES (1, 1, 'Банк', 70, 603),"
        " (2, 1, 'Склад', 71, 0), (3, 1, 'Аптека', 72, 0), (4, 2, 'Квартира', 73, 0), (5, 1, 'Старый', 74, 0),"
        " (6, 1, 'Новый', 75, 604), (7, 1, 'Два ключа', 76, 0), (8, 1, 'Два договора', 77, 0);"
        // Objects on guard since January; the warehouse suspended in June.
        "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) SELECT k, 0, DATE '2025-01-01', 0 FROM generate_series(1,8) k;"
        "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) VALUES (2, 0, DATE '2025-06-01', 2);"
        // Keys (call sign 9): 10 the bank's, 20 the warehouse's, 30 shared by two objects, 40 moved
        // from 5 to 6 on 10 March at 9:00, 50 twice on object 7, 60 on the object of two contracts.
        "INSERT INTO EngObjClu (CluKey, ObjCode, PswCode, Clue, BegDate, EndDate) VALUES"
        " (1, 1, 9, 10, DATE '2025-01-01', NULL), (2, 2, 9, 20, DATE '2025-01-01', NULL),"
        " (3, 3, 9, 30, DATE '2025-01-01', NULL), (4, 4, 9, 30, DATE '2025-01-01', NULL),"
        " (5, 5, 9, 40, DATE '2025-01-01', TIMESTAMP '2025-03-10 09:00'), (6, 6, 9, 40, TIMESTAMP '2025-03-10 09:00', NULL),"
        " (7, 7, 9, 50, DATE '2025-01-01', NULL), (8, 7, 9, 50, DATE '2025-01-01', NULL),"
        " (9, 8, 9, 60, DATE '2025-01-01', NULL), (10, 1, 9, 11, DATE '2025-05-01', NULL);"
        "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) SELECT ObjCode, CluKey, BegDate, 0 FROM EngObjClu;"
        // Fitters: the bank has one open fitter and an ended one; object 6 two open ones.
        "INSERT INTO EngObjPrs (GrpCode, EmpCode, ObjCode, BegDate, EndDate) VALUES (1, 11, 1, DATE '2025-01-01', NULL),"
        " (1, 12, 1, DATE '2024-01-01', DATE '2024-12-31'), (2, 13, 1, DATE '2025-01-01', NULL),"
        " (1, 14, 6, DATE '2025-01-01', NULL), (1, 15, 6, DATE '2025-01-01', NULL);"
        // Contracts: the bank's 100 on guard with one guard kind, its 101 suspended; object 8 has
        // two on guard; object 6's contract has two guard kinds.
        "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CurStat, HstCode) VALUES (100, 1, 'Б-1', 16, 5), (101, 1, 'Б-2', 32, 6),"
        " (102, 1, 'Д-1', 16, 7), (103, 1, 'Д-2', 16, 8), (104, 1, 'Н-1', 16, 9);"
        "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, ObjName) VALUES (200, 100, 1, 'a'), (201, 101, 1, 'b'), (202, 102, 1, 'c'),"
        " (203, 103, 1, 'd'), (204, 104, 1, 'e');"
        "INSERT INTO AgrObjLst (HstCode, AgrCode, ObjCode, MnsCode) VALUES (5, 100, 200, 118), (4, 100, 200, 119),"
        " (9, 104, 204, 118), (9, 104, 204, 119);"
        "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 0, 200), (1, 0, 201), (1, 1, 200),"
        " (8, 0, 202), (8, NULL, 203), (6, 0, 204)"));
  }
  void TearDown() override {
    TFormEngSrb::ChooseObject = nullptr;
    Admin->Exec(QStringLiteral("DO $$ BEGIN IF to_regclass('agrexprec') IS NULL AND to_regclass('agrexprec_aside') IS NOT NULL THEN ALTER TABLE agrexprec_aside RENAME TO agrexprec; END IF; END $$;"));
    EngDbTest::TearDown();
  }
  static TDateTime At(int Y, int M, int D, int H = 12) { return TDateTime(TDateTime::EncodeDate(Y, M, D).Value() + H / 24.0); }
  int Trigger(int Clue, const char* When) {
    return Int(QStringLiteral("INSERT INTO EngSrb (PswCode, Clue, SrbDate) VALUES (9, %1, TIMESTAMP '%2') RETURNING SrbKey")
                   .arg(Clue)
                   .arg(QLatin1String(When)));
  }
};

TEST_F(EngSrbTest, KeyLookupAsATable) {
  const struct {
    int Clue;
    TDateTime When;
    const char* Objects;
  } cases[] = {
      {10, At(2025, 4, 1), "1"},
      // On guard at the trigger time, but the warehouse is suspended now.
      {20, At(2025, 3, 1), ""},
      // Shared by two objects: both found, nothing taken.
      {30, At(2025, 3, 1), "3,4"},
      // The key moved on the trigger's day: the holder at the trigger's time.
      {40, At(2025, 3, 10, 15), "6"},
      {40, At(2025, 3, 10, 8), "5"},
      // Before the key was installed.
      {11, At(2025, 4, 1), ""},
      {99, At(2025, 4, 1), ""},
  };
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  for (const auto& c : cases) {
    QStringList found;
    for (const TTriggerKey& k : FindTriggerKeys(&q, c.Clue, 9, c.When)) found << QString::number(k.ObjCode);
    EXPECT_EQ(found.join(QLatin1Char(',')).toStdString(), c.Objects) << "key " << c.Clue << " at " << c.When.Value();
  }
  EXPECT_TRUE(FindTriggerKeys(&q, 10, 8, At(2025, 4, 1)).empty()) << "another call sign";
}

TEST_F(EngSrbTest, ObjectFillsOnlyEmptyFields) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const struct {
    int Obj;
    int Prt, Fitter, Agr, Mns;
  } facts[] = {
      // One open fitter (the ended one and the engineer do not count), one contract on guard with
      // one guard kind in its current step.
      {1, 603, 11, 100, 118},
      // Two open fitters, a contract with two guard kinds.
      {6, 604, 0, 104, 0},
      // Two contracts on guard.
      {8, 0, 0, 0, 0},
  };
  for (const auto& c : facts) {
    const TTriggerObjectFacts f = ReadTriggerObjectFacts(&q, c.Obj, At(2025, 4, 1));
    EXPECT_TRUE(f.Found) << c.Obj;
    EXPECT_EQ(f.PrtCode, c.Prt) << c.Obj;
    EXPECT_EQ(f.Fitter, c.Fitter) << c.Obj;
    EXPECT_EQ(f.AgrCode, c.Agr) << c.Obj;
    EXPECT_EQ(f.MnsCode, c.Mns) << c.Obj;
  }
  const TTriggerObjectFacts bank = ReadTriggerObjectFacts(&q, 1, At(2025, 4, 1));
  const struct {
    int Mnt, Dmn, Sbd;
    int WantMnt, WantDmn, WantSbd;
  } rows[] = {
      {0, 0, 0, 11, 11, 603},
      // A fitter entered stays; the duty fitter is copied while empty.
      {21, 0, 0, 21, 11, 603},
      {0, 22, 5, 11, 22, 5},
      {21, 22, 0, 21, 22, 603},
  };
  for (const auto& r : rows) {
    TEngSrbRec rec(CurrentDatabaseName());
    rec.FieldByName(U("MntCode"))->SetAsInteger(r.Mnt);
    rec.FieldByName(U("DmnCode"))->SetAsInteger(r.Dmn);
    rec.FieldByName(U("SbdCode"))->SetAsInteger(r.Sbd);
    ApplyTriggerObjectFacts(&rec, bank);
    EXPECT_EQ(FieldIntOf(rec, U("MntCode")), r.WantMnt) << r.Mnt << "/" << r.Dmn;
    EXPECT_EQ(FieldIntOf(rec, U("DmnCode")), r.WantDmn) << r.Mnt << "/" << r.Dmn;
    EXPECT_EQ(FieldIntOf(rec, U("SbdCode")), r.WantSbd) << r.Mnt << "/" << r.Dmn;
    EXPECT_EQ(FieldIntOf(rec, U("AgrCode")), 100);
    EXPECT_EQ(FieldIntOf(rec, U("MnsCode")), 118);
  }
}

TEST_F(EngSrbTest, CompletionLinksOnlyUnambiguousTriggers) {
  const int moved = Trigger(40, "2025-03-10 15:00");
  const int twoKeys = Trigger(50, "2025-04-01 12:00");
  const int filled = Trigger(10, "2025-04-01 12:00");
  const int noSign = Int(U("INSERT INTO EngSrb (PswCode, Clue, SrbDate) VALUES (0, 10, TIMESTAMP '2025-04-01 12:00') RETURNING SrbKey"));
  Admin->Exec(QStringLiteral("UPDATE EngSrb SET SbdCode=5, MntCode=31, AgrCode=77 WHERE SrbKey=%1").arg(filled));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  TTriggerCompletion r = CompleteTriggers(&q, {noSign});
  EXPECT_EQ(r.Complete, 0);
  r = CompleteTriggers(&q, {twoKeys});
  EXPECT_EQ(r.Complete, 1);
  EXPECT_EQ(r.Linked, 0);
  r = CompleteTriggers(&q, {moved, twoKeys, filled, noSign});
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(r.Complete, 3);
  EXPECT_EQ(r.Linked, 2);
  EXPECT_EQ(r.Written, 2);
  const auto row = [&](int Key) {
    return Scalar(QStringLiteral("SELECT concat_ws(',', ObjCode, Kind, SbdCode, MntCode, DmnCode, AgrCode, MnsCode) FROM EngSrb WHERE SrbKey=%1")
                      .arg(Key))
        .toStdString();
  };
  // The key's holder at the trigger time; its two open fitters give no fitter.
  EXPECT_EQ(row(moved), "6,1,604,0,0,104,0");
  EXPECT_EQ(row(twoKeys), "0,1,0,0,0,0,0");
  // Filled values stay; the guard kind of another contract than the one kept is not taken.
  EXPECT_EQ(row(filled), "1,1,5,31,11,77,0");
}

// The list set for an object, a key or a contract: only those triggers, the columns that would
// repeat the setting hidden, and a new trigger preset from the filter.
TEST_F(EngSrbTest, ListFollowsItsSetting) {
  const int a = Trigger(10, "2025-04-01 12:30");
  const int b = Trigger(20, "2025-04-02 08:00");
  Admin->Exec(QStringLiteral("UPDATE EngSrb SET ObjCode=1, AgrCode=100, FlgDraft=1 WHERE SrbKey=%1; UPDATE EngSrb SET ObjCode=2 WHERE SrbKey=%2")
                  .arg(a)
                  .arg(b));
  const struct {
    int Obj, Clue, Agr;
    const char* Keys;
    bool ObjectColumns, KeyColumns, AgrColumns;
  } cases[] = {
      {1, 0, 0, "1", false, true, true},
      {0, 20, 0, "2", true, false, true},
      {0, 0, 100, "1", true, true, false},
      {0, 0, 0, "1,2", true, true, true},
  };
  for (const auto& c : cases) {
    TGridEngSrb grid;
    grid.SetAgreement(c.Agr);
    grid.SetObject(c.Obj);
    grid.SetClue(c.Clue);
    grid.SetPswCode(c.Clue ? 9 : 0);
    grid.SetKind(1);
    grid.AskFilter = false;
    grid.NonModal = true;
    grid.Execute();
    grid.Reopen();
    QApplication::processEvents();
    QStringList keys;
    TDataSet* ds = grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys << QString::number(ds->FieldByName(U("SrbKey"))->AsInteger());
    EXPECT_EQ(keys.join(QLatin1Char(',')).toStdString(), c.Keys) << c.Obj << "/" << c.Clue << "/" << c.Agr;
    QStringList columns;
    grid.GetColumns(columns);
    const QString all = columns.join(QLatin1Char('|'));
    EXPECT_EQ(all.contains(U("Tmp.ObjName")), c.ObjectColumns) << c.Obj;
    EXPECT_EQ(all.contains(U("Tmp.Clue")), c.KeyColumns) << c.Clue;
    EXPECT_EQ(all.contains(U("Tmp.AgrNum")), c.AgrColumns) << c.Agr;
    EXPECT_EQ(grid.windowTitle(), U("Сработки по объектам"));
    if (c.Obj) {
      EXPECT_EQ(ds->FieldByName(U("SrbDate"))->DisplayText(), U("01.04.2025 12:30"));
    }
    if (c.Clue) {
      // A new trigger takes the key, call sign and kind of the filter.
      grid.FltDate->SetMinValue(At(2025, 5, 6, 0).Value());
      grid.FltDate->SetValueOn(1, true);
      grid.FltDraft->Value = true;
      grid.FltDraft->SetIsOn(true);
      int action = actAdd;
      grid.ReadRecordForAction(action, Variant(0));
      EXPECT_EQ(FieldIntOf(grid.DataRec, U("Clue")), 20);
      EXPECT_EQ(FieldIntOf(grid.DataRec, U("PswCode")), 9);
      EXPECT_EQ(FieldIntOf(grid.DataRec, U("Kind")), 1);
      EXPECT_EQ(FieldIntOf(grid.DataRec, U("FlgDraft")), 1);
      EXPECT_EQ(grid.DataRec->FieldByName(U("SrbDate"))->GetAsDateTime().ToDate(), QDate(2025, 5, 6));
    }
  }
  // "Сработки" keeps the triggers that belong to the chosen one.
  Admin->Exec(QStringLiteral("UPDATE EngSrb SET SrbCode=%1 WHERE SrbKey=%2").arg(a).arg(b));
  TGridEngSrb grid;
  grid.FltSrbCode->SetCodeAndText(Variant(std::int64_t(a)), QString());
  grid.AskFilter = false;
  grid.NonModal = true;
  grid.Execute();
  grid.Reopen();
  QApplication::processEvents();
  ASSERT_EQ(grid.GetDataSet()->RecordCount(), 1);
  EXPECT_EQ(grid.GetDataSet()->FieldByName(U("SrbKey"))->AsInteger(), b);
}

// With the export table the list shows the export date and filters by it; the table is only
// probed, never made.
TEST_F(EngSrbTest, ExportedOnlyWithTheExportTable) {
  const int a = Trigger(10, "2025-04-01 12:30");
  Trigger(20, "2025-04-02 08:00");
  // The schema makes the table; set aside, it is as on a database without the export.
  Admin->Exec(QStringLiteral("ALTER TABLE IF EXISTS AgrExpRec RENAME TO agrexprec_aside"));
  {
    TGridEngSrb plain;
    QStringList columns;
    plain.GetColumns(columns);
    EXPECT_FALSE(columns.join(QLatin1Char('|')).contains(U("Tmp.ExpDate")));
    EXPECT_EQ(plain.FltExported, nullptr);
  }
  EXPECT_EQ(Scalar(U("SELECT to_regclass('agrexprec')::text")), QString());
  Admin->Exec(QStringLiteral("ALTER TABLE agrexprec_aside RENAME TO AgrExpRec; TRUNCATE AgrExpRec;"
                             "INSERT INTO AgrExpRec VALUES (%1, 2, DATE '2025-04-05'), (%1, 4, DATE '2025-04-06')")
                  .arg(a));
  for (bool exported : {true, false}) {
    TGridEngSrb grid;
    ASSERT_NE(grid.FltExported, nullptr);
    grid.FltExported->Value = exported;
    grid.FltExported->SetIsOn(true);
    grid.AskFilter = false;
    grid.NonModal = true;
    grid.Execute();
    grid.Reopen();
    QApplication::processEvents();
    TDataSet* ds = grid.GetDataSet();
    ASSERT_EQ(ds->RecordCount(), 1) << exported;
    EXPECT_EQ(ds->FieldByName(U("SrbKey"))->AsInteger() == a, exported);
    EXPECT_EQ(ds->FieldByName(U("ExpDate"))->IsNull(), !exported);
  }
  Admin->Exec(U("TRUNCATE AgrExpRec"));
}

// The window's lookup: two objects leave everything empty and prefilter the object choice; one
// object fills the record; a zone added twice is one line.
TEST_F(EngSrbTest, WindowLooksTheKeyUp) {
  TFormEngSrb::TCandidates seen;
  TFormEngSrb::ChooseObject = [&](int& Kind, int& Key, const TFormEngSrb::TCandidates& C) {
    seen = C;
    Kind = 2;
    Key = 4;
    return true;
  };
  {
    TEngSrbRec rec(CurrentDatabaseName());
    rec.FieldByName(U("Clue"))->SetAsInteger(30);
    rec.FieldByName(U("PswCode"))->SetAsInteger(9);
    rec.FieldByName(U("SrbDate"))->SetAsDateTime(At(2025, 3, 1));
    TFormEngSrb form;
    form.SetModeAndRecord(actAdd, &rec);
    EXPECT_EQ(FieldIntOf(rec, U("ObjCode")), 0);
    EXPECT_EQ(FieldIntOf(rec, U("SbdCode")), 0);
    form.BtnObj->click();
    EXPECT_EQ(seen.Clue, 30);
    EXPECT_EQ(seen.PswCode, 9);
    // The chosen flat switches the kind without clearing what was chosen.
    EXPECT_EQ(FieldIntOf(rec, U("ObjCode")), 4);
    EXPECT_EQ(form.cbKind->currentIndex(), 1);
    EXPECT_EQ(form.EObj->text(), U("Квартира"));
    form.SetRecord(nullptr);
  }
  Admin->Exec(U("INSERT INTO reference (code, type, shifr, name) VALUES (9, 'позывные', '9', 'Пульт центральный'),"
                " (603, 'участки', '3', 'Участок Центр') ON CONFLICT DO NOTHING;"
                "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (11, '011', 'Сидоров', 'Пётр', 'Ильич'),"
                " (21, '021', 'Котов', 'Иван', 'Сергеевич') ON CONFLICT DO NOTHING"));
  TEngSrbRec rec(CurrentDatabaseName());
  rec.FieldByName(U("Clue"))->SetAsInteger(10);
  rec.FieldByName(U("PswCode"))->SetAsInteger(9);
  rec.FieldByName(U("SrbDate"))->SetAsDateTime(At(2025, 4, 1));
  rec.FieldByName(U("MntCode"))->SetAsInteger(21);
  TFormEngSrb form;
  form.SetModeAndRecord(actAdd, &rec);
  EXPECT_EQ(FieldIntOf(rec, U("ObjCode")), 1);
  EXPECT_EQ(FieldIntOf(rec, U("SbdCode")), 603);
  EXPECT_EQ(FieldIntOf(rec, U("MntCode")), 21);
  EXPECT_EQ(FieldIntOf(rec, U("DmnCode")), 11);
  EXPECT_EQ(FieldIntOf(rec, U("AgrCode")), 100);
  EXPECT_EQ(FieldIntOf(rec, U("MnsCode")), 118);
  EXPECT_EQ(form.EObj->text(), U("Банк"));
  form.show();
  QApplication::processEvents();
  amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/eng_alarm_trigger.png"));
  // "Тип" changed empties the object and what came from it.
  form.cbKind->setCurrentIndex(1);
  form.KindChanged(1);
  EXPECT_EQ(FieldIntOf(rec, U("ObjCode")) + FieldIntOf(rec, U("AgrCode")) + FieldIntOf(rec, U("MntCode")) + FieldIntOf(rec, U("DmnCode")), 0);
  amb::test::leaveWithoutSaving([&] { form.close(); });
  form.SetRecord(nullptr);
  TFormEngSrb::ChooseObject = nullptr;

  const int srb = Trigger(10, "2025-04-01 12:00");
  TEngSrbRec master(CurrentDatabaseName());
  ASSERT_TRUE(master.ReadByKey(Variant(std::int64_t(srb))));
  TGridEngSrbLst zones;
  zones.SetKind(1);
  zones.SetMasterRecord(&master);
  zones.Reopen();
  EXPECT_TRUE(zones.AddLine(606));
  EXPECT_FALSE(zones.AddLine(606));
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngSrbLst WHERE SrbCode=%1 AND Kind=1").arg(srb)), 1);
}

}  // namespace
