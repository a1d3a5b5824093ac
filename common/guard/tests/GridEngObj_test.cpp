// The list of guarded objects and flats over a small tree on the real test cluster: the tree and
// "Свернутая", states at a date, the personnel, equipment and agreement filters, the add rule
// under long paths, flat names, the copy with its work-desk equipment, "Кто обслуживает", the
// captions and columns, and the card.
#include "AgrSets.h"
#include "AmbDBGrid.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbError.h"
#include "AmbFormList.h"
#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "EngFixture.h"
#include "EngRecords.h"
#include "EngRights.h"
#include "FldRec.h"
#include "TableRec.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FldEdit.h"
#include "FldMemoEdit.h"
#include "FormEngObj.h"
#include "GridEngApr.h"
#include "GridEngObj.h"
#include "GridEngZamer.h"
#include "GuiTest.h"
#include "IAmbDBGrid.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtTest/QTest>

#include <memory>

namespace {

// The tree: 1 "Банк" > 2 "Касса" > 3 "Сейф"; 4 "Аптека"; 6 "Архив" (removed); flat 5.
class GridEngObjTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    Admin->Exec(U("TRUNCATE Firm, EngWhoSrv, EngObjCluMns, EngObjPnt RESTART IDENTITY;"
                  "DELETE FROM reference WHERE code BETWEEN 9801 AND 9803;"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (9801, 'улицы', 'Л', 'ул. Ленина', 0),"
                  " (9802, 'участки', 'У1', 'Первый', 0), (9803, 'города', 'Г', 'Город', 0);"
                  "INSERT INTO Firm (code, shifr, name, del, path, flggrp) VALUES (1, 'OX', 'ООО Охрана', 0, '\\', ' '),"
                  " (2, 'BN', 'АО Банк', 0, '\\', ' ');"
                  "INSERT INTO EngWhoSrv (FrmCode) VALUES (1);"
                  "INSERT INTO EngObj (ObjKey, Kind, Path, Name, OwnCode, StrCode, BldNum, AprNum, PrtCode, TwnCode, BegDate, FlgRoom) VALUES"
                  " (1, 1, '', 'Банк', 2, 9801, '1', '', 9802, 9803, '2024-01-01', 1),"
                  " (2, 1, '       1', 'Касса', 2, 9801, '1', '', 9802, 9803, '2024-01-01', 2),"
                  " (3, 1, '       1       2', 'Сейф', 2, 9801, '1', '', 9802, 9803, '2024-05-01', 2),"
                  " (4, 1, '', 'Аптека', 1, 9801, '7', '', 0, 0, '2024-01-01', 1),"
                  " (5, 2, '', 'ул. Ленина 3-9', 0, 9801, '3', '9', 0, 0, '2024-01-01', 1),"
                  " (6, 1, '', 'Архив', 1, 0, '', '', 0, 0, '2023-01-01', 1);"
                  "SELECT setval(pg_get_serial_sequence('engobj','objkey'), 6);"
                  "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) VALUES"
                  " (1, 0, '2024-01-10', 0), (1, 0, '2024-06-01', 2), (2, 0, '2024-02-01', 0),"
                  " (4, 0, '2024-01-01', 0), (4, 0, '2024-03-01', 3), (6, 0, '2023-01-01', 0), (6, 0, '2023-02-01', 3);"));
    if (!FormList()) CreateFormList();
    OpenArm();
  }
  void TearDown() override {
    EngObjHooks::CopyStepHook = nullptr;
    Admin->Exec(QStringLiteral("DO $$ BEGIN IF to_regclass('agrexprec') IS NULL AND to_regclass('agrexprec_aside') IS NOT NULL THEN ALTER TABLE agrexprec_aside RENAME TO agrexprec; END IF; END $$; TRUNCATE AgrExpRec"));
    EngDbTest::TearDown();
  }
  static TDateTime D(int Y, int M, int Dd) { return TDateTime::EncodeDate(Y, M, Dd); }

  // An objects list (Kind 1, 2 or 0 for both), not yet opened.
  std::unique_ptr<TGridEngObj> List(int Kind = 1) {
    auto g = std::make_unique<TGridEngObj>();
    if (Kind) g->SetAgreementKind(Kind);
    g->AskFilter = false;
    g->SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
    g->resize(1000, 300);
    return g;
  }
  static void Open(TGridEngObj& G) {
    G.NonModal = true;
    G.Execute();
    QApplication::processEvents();
    G.Reopen();
    QApplication::processEvents();
  }
  // "key:state" per row in list order.
  static QString Rows(TGridEngObj& G) {
    QStringList rows;
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("ObjKey"))->AsString() + QLatin1Char(':') +
                  ds->FieldByName(QStringLiteral("StatCode"))->AsString();
    return rows.join(QLatin1Char(' '));
  }
  static QString Keys(TGridEngObj& G) {
    QStringList rows;
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) rows << ds->FieldByName(QStringLiteral("ObjKey"))->AsString();
    return rows.join(QLatin1Char(','));
  }
  int Count(const QString& Table) { return Int(QStringLiteral("SELECT count(*) FROM ") + Table); }
};

// "Свернутая" with and without a parent, and the state at a date against the latest; objects
// begun after the date are dropped.
TEST_F(GridEngObjTest, TreeAndStates) {
  struct Case {
    const char* Name;
    bool Collapsed;
    int Parent;
    TDateTime Date;
    const char* Rows;
  };
  const Case cases[] = {
      {"top level by name", true, 0, {}, "4:48 6:48 1:32"},
      {"whole tree in tree order", false, 0, {}, "1:32 2:16 3:0 4:48 6:48"},
      {"children of 1", true, 1, {}, "2:16"},
      {"descendants of 1", false, 1, {}, "2:16 3:0"},
      {"at 15.02.2024", false, 0, D(2024, 2, 15), "1:16 2:16 4:16 6:48"},
      {"at 15.03.2024 below 1", false, 1, D(2024, 3, 15), "2:16"},
  };
  for (const Case& c : cases) {
    auto g = List();
    g->FltCollapsed->Value = c.Collapsed;
    g->FltCollapsed->SetIsOn(c.Collapsed);
    g->ParentKey = c.Parent;
    g->ParentPath = QString();
    if (c.Date.Value() != 0) {
      g->FltStateDate->SetMinValue(c.Date.Value());
      g->FltStateDate->SetIsOn(true);
    }
    Open(*g);
    EXPECT_EQ(Rows(*g), QLatin1String(c.Rows)) << c.Name;
    // The work tables are gone after every build.
    EXPECT_EQ(Value(QStringLiteral("SELECT CASE WHEN to_regclass('pg_temp.tmp_engobj') IS NULL THEN 'gone' END")), QStringLiteral("gone"))
        << c.Name;
  }
  // The main list hides removed objects.
  TGridEngObjAllFirm all;
  all.AskFilter = false;
  all.resize(1000, 300);
  Open(all);
  EXPECT_EQ(Rows(all), QStringLiteral("1:32"));
  EXPECT_EQ(all.windowTitle(), U("Объекты"));
}

// The state filter names each of the four states by its own code, and ticking one keeps it.
TEST_F(GridEngObjTest, StateFilterChoices) {
  auto g = List();
  const char* names[] = {"предварит.", "на охране", "приостановл.", "расторгнут"};
  ASSERT_EQ(g->FltState->GetItemCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g->FltState->GetItemTitle(i), U(names[i])) << i;
    EXPECT_EQ(g->FltState->GetItem(i).Code, i * 16) << i;
  }
  g->FltCollapsed->SetIsOn(false);
  g->FltState->SetItemChecked(32, true);
  Open(*g);
  EXPECT_EQ(Rows(*g), QStringLiteral("1:32"));
}

// Fitters "В наличии": open assignments, or those valid at the date; a chosen fitter.
TEST_F(GridEngObjTest, PersonnelFilter) {
  Admin->Exec(QStringLiteral("INSERT INTO EngObjPrs (GrpCode, EmpCode, ObjCode, BegDate, EndDate) VALUES"
                             " (1, 100, 1, '2024-01-01', NULL), (1, 101, 2, '2024-01-01', '2024-03-01'), (2, 100, 4, '2024-01-01', NULL)"));
  struct Case {
    const char* Name;
    bool Have;
    int Fitter;
    TDateTime Date;
    const char* Keys;
  };
  const Case cases[] = {
      {"present now", true, 0, {}, "1"},
      {"absent now", false, 0, {}, "2,3,4,6"},
      {"present at 15.02.2024", true, 0, D(2024, 2, 15), "1,2"},
      {"fitter 101 at 15.02.2024", true, 101, D(2024, 2, 15), "2"},
  };
  for (const Case& c : cases) {
    auto g = List();
    g->FltCollapsed->SetIsOn(false);
    g->FltFit->SetIsOn(true);
    g->FltFitHave->Value = c.Have;
    g->FltFitHave->SetIsOn(true);
    if (c.Fitter) g->FltFitCode->SetCodeAndText(Variant(std::int64_t(c.Fitter)), QStringLiteral("fitter"));
    if (c.Date.Value() != 0) {
      g->FltStateDate->SetMinValue(c.Date.Value());
      g->FltStateDate->SetIsOn(true);
    }
    Open(*g);
    EXPECT_EQ(Keys(*g), QLatin1String(c.Keys)) << c.Name;
  }
}

// "Приборы пустые" counts signed equipment only; the agreement-number filter keeps the objects
// linked as a whole to a matching agreement, whose number the column shows.
TEST_F(GridEngObjTest, EquipmentAndAgreementFilters) {
  Apr(1, 7, 0, 1, 0, 1, 0.5);
  Apr(2, 0, 0, 1, 0, 1, 0.5);
  Admin->Exec(U("INSERT INTO EngObjHst (HstKey, GrpCode, ObjCode, HstDate, Wgh) VALUES (7, 7, 1, '2024-01-10', 2.5);"
                "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode) VALUES (5001, 1, 'Д-1', 1, 2), (5002, 1, 'Д-2', 1, 1);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, ObjName) VALUES (5101, 5001, 'банк'), (5102, 5002, 'аптека');"
                "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 0, 5101), (4, 0, 5102), (2, 9, 5101);"));
  for (auto [value, keys] : {std::pair{true, "2,3,4,6"}, std::pair{false, "1"}}) {
    auto g = List();
    g->FltCollapsed->SetIsOn(false);
    g->FltEmpty->Value = value;
    g->FltEmpty->SetIsOn(true);
    Open(*g);
    EXPECT_EQ(Keys(*g), QLatin1String(keys)) << value;
  }
  auto g = List();
  g->FltCollapsed->SetIsOn(false);
  g->FltAgrNum->Value = U("Д-1");
  g->FltAgrNum->SetIsOn(true);
  Open(*g);
  EXPECT_EQ(Keys(*g), QStringLiteral("1"));
  TDataSet* ds = g->GetDataSet();
  EXPECT_EQ(ds->FieldByName(QStringLiteral("AgrNum"))->AsString(), U("Д-1"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Wgh"))->DisplayText(), QStringLiteral("2,5"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("OwnName"))->AsString(), U("АО Банк"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("PrtName"))->AsString(), U("Первый"));
}

// A new object under a parent takes its path and address; no add under a path of ten keys.
TEST_F(GridEngObjTest, NewRecordsAndLongPaths) {
  AgrSets().Town = 9803;
  auto g = List();
  g->FltCollapsed->SetIsOn(false);
  g->ParentKey = 2;
  g->ParentPath = QStringLiteral("       1");
  Open(*g);
  int action = actAdd;
  g->ReadRecordForAction(action, Variant(0));
  ASSERT_EQ(action, actAdd);
  EXPECT_EQ(FieldTextOf(g->DataRec, QStringLiteral("Path")), QStringLiteral("       1       2"));
  EXPECT_EQ(FieldIntOf(g->DataRec, QStringLiteral("PrtCode")), 9802);
  EXPECT_EQ(FieldIntOf(g->DataRec, QStringLiteral("OwnCode")), 2);
  EXPECT_EQ(FieldIntOf(g->DataRec, QStringLiteral("Kind")), 1);
  EXPECT_EQ(FieldIntOf(g->DataRec, QStringLiteral("FlgRoom")), 1);
  AgrSets().Town = 0;

  QString path;
  for (int i = 1; i <= 10; ++i) path += QStringLiteral("%1").arg(100 + i, 8);
  ASSERT_EQ(path.size(), 80);
  for (auto [len, enabled] : {std::pair{72, true}, std::pair{80, false}}) {
    g->ParentKey = 111;
    g->ParentPath = path.left(len);
    bool on = true;
    g->GetCommandEnabled(g->FindActionControl(actAdd), on);
    EXPECT_EQ(on, enabled) << len;
    int a = actAdd;
    g->ReadRecordForAction(a, Variant(0));
    EXPECT_EQ(a, enabled ? int(actAdd) : int(actNone)) << len;
  }
  // A key that would not fit in 8 characters is refused by the table.
  EXPECT_THROW(Admin->Exec(QStringLiteral("INSERT INTO EngObj (ObjKey, Name) VALUES (100000000, 'x')")), std::exception);
}

TEST(EngFlatName, Parts) {
  struct Case {
    const char* Street;
    const char* Building;
    const char* Flat;
    const char* Name;
  } const cases[] = {
      {"ул. Ленина", "3", "9", "ул. Ленина 3-9"},
      {"ул. Ленина ", "", "9", "ул. Ленина-9"},
      {"ул. Ленина", "3", "", "ул. Ленина 3"},
      {"", "3", "9", "3-9"},
      {"", "", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EngFlatName(QString::fromUtf8(c.Street), QString::fromUtf8(c.Building), QString::fromUtf8(c.Flat)),
              QString::fromUtf8(c.Name))
        << c.Street << "|" << c.Building << "|" << c.Flat;
}

// "Копия" is written by its window's "Сохранить", not when the window opens: the copy takes the
// work desk (not the signings) with its group structure. "Выход" leaves nothing, and a failure
// while the work desk is copied leaves nothing either and keeps the window open.
TEST_F(GridEngObjTest, CopyWithWorkDesk) {
  const int d1 = Apr(1, 0, 0, 1, 11, 1, 0.5, 5101);
  const int l1 = Apr(1, 0, d1, 2, 12, 1, 0.2, 5101);
  Apr(1, 0, l1, 1, 13, 2, 0.1, 5101);
  Apr(1, 7, 0, 1, 14, 1, 0.5);
  const int objects = Count(QStringLiteral("EngObj"));
  const int rows = Count(QStringLiteral("EngObjApr"));
  auto g = List();
  g->FltCollapsed->SetIsOn(false);
  Open(*g);
  enum { Leave, Refused, Save };
  for (const int step : {int(Leave), int(Refused), int(Save)}) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(g->GetDataSet()->Locate(QStringLiteral("ObjKey"), Variant(std::int64_t(1)), {}));
    if (step == Refused) EngObjHooks::CopyStepHook = [] { throw EAmbError(QStringLiteral("injected")); };
    amb::test::ScriptedPrompter prompter;
    if (step == Refused) prompter.Answer(IDOK);
    int during = -1;
    bool stays = false;
    amb::test::onModal([&](QWidget* w) {
      auto* form = qobject_cast<TFormEngObj*>(w);
      ASSERT_NE(form, nullptr) << w->metaObject()->className();
      during = Count(QStringLiteral("EngObj"));
      if (step != Leave) QTest::mouseClick(form->BtnOk, Qt::LeftButton);
      QApplication::processEvents();
      stays = step != Leave && form->isVisible();
      if (form->isVisible()) QTest::mouseClick(form->BtnCancel, Qt::LeftButton);
    });
    g->BtnCopy->trigger();
    QApplication::processEvents();
    EngObjHooks::CopyStepHook = nullptr;
    EXPECT_EQ(during, objects) << "nothing is written while the copy's window is open";
    EXPECT_EQ(stays, step == Refused);
    if (step != Save) {
      EXPECT_EQ(Count(QStringLiteral("EngObj")), objects);
      EXPECT_EQ(Count(QStringLiteral("EngObjApr")), rows);
    }
  }
  const int copy = Int(QStringLiteral("SELECT max(ObjKey) FROM EngObj"));
  ASSERT_GT(copy, 6);
  EXPECT_EQ(Count(QStringLiteral("EngObj")), objects + 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Name || '/' || Path || '/' || OwnCode FROM EngObj WHERE ObjKey=%1").arg(copy)), U("Банк//2"));
  // Parent's NomCode per row, the key as lineage, no contract object.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(a.NomCode || '<' || COALESCE(p.NomCode::text, '-') || '/' || (a.UniCode=a.AprKey)"
                                  " || '/' || a.AgrObjCode, ' ' ORDER BY a.NomCode)"
                                  " FROM EngObjApr a LEFT JOIN EngObjApr p ON p.AprKey=a.GrpCode AND p.ObjCode=a.ObjCode"
                                  " WHERE a.ObjCode=%1")
                       .arg(copy)),
            QStringLiteral("11<-/true/0 12<11/true/0 13<12/true/0"));
}

// A copy stored for a page and left unsaved goes with its work desk, unless something else
// was written for it meanwhile.
TEST_F(GridEngObjTest, UnsavedCopyGoesUnlessUsed) {
  Apr(1, 0, 0, 1, 11, 1, 0.5, 5101);
  const int objects = Count(QStringLiteral("EngObj"));
  const int rows = Count(QStringLiteral("EngObjApr"));
  const auto copy = [&] {
    const int key = Int(QStringLiteral("INSERT INTO EngObj (Kind, Path, Name) SELECT Kind, Path, Name FROM EngObj WHERE ObjKey=1 RETURNING ObjKey"));
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    TGridEngObj::CopyWorkDesk(&q, 1, key);
    return key;
  };
  EXPECT_TRUE(TGridEngObj::DropUnsavedCopy(copy()));
  EXPECT_EQ(Count(QStringLiteral("EngObj")), objects);
  EXPECT_EQ(Count(QStringLiteral("EngObjApr")), rows);
  const int kept = copy();
  Admin->Exec(QStringLiteral("INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) VALUES (%1, 0, '2024-07-01', 0)").arg(kept));
  EXPECT_FALSE(TGridEngObj::DropUnsavedCopy(kept));
  EXPECT_EQ(Count(QStringLiteral("EngObj")), objects + 1);
}

// "Кто обслуживает" writes every marked row at once and unmarks them; the user's own value is
// kept in section "eng" and removed at 0.
TEST_F(GridEngObjTest, WhoServes) {
  auto g = List();
  g->FltCollapsed->SetIsOn(false);
  Open(*g);
  IAmbDBGrid* grid = g->GetGridIntf();
  TDataSet* ds = g->GetDataSet();
  for (int key : {2, 4}) {
    ASSERT_TRUE(ds->Locate(QStringLiteral("ObjKey"), Variant(std::int64_t(key)), {}));
    grid->SetCurrentRowSelected(true);
  }
  ASSERT_TRUE(g->SetWhoServes(1));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(ObjKey::text, ',' ORDER BY ObjKey) FROM EngObj WHERE WhoSrvCode=1")),
            QStringLiteral("2,4"));
  EXPECT_EQ(grid->GetSelectedCount(), 0);
  ASSERT_TRUE(ds->Locate(QStringLiteral("ObjKey"), Variant(std::int64_t(4)), {}));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("WhoSrvName"))->AsString(), U("ООО Охрана"));

  QTemporaryDir dir;
  ASSERT_TRUE(OpenSettingsStore(dir.path()));
  OpenUserSettingsFile();
  WriteUserWhoSrvCode(7);
  EXPECT_EQ(UserWhoSrvCode(), 7);
  EXPECT_TRUE(UserSettingsFile()->ValueExists(QStringLiteral("eng"), QStringLiteral("WhoSrvCode")));
  WriteUserWhoSrvCode(0);
  EXPECT_FALSE(UserSettingsFile()->ValueExists(QStringLiteral("eng"), QStringLiteral("WhoSrvCode")));
  FreeSettingsStore();
}

// Captions and columns by kind; "Экспорт" only when the export table exists.
TEST_F(GridEngObjTest, CaptionsAndColumns) {
  struct Case {
    int Kind;
    const char* Caption;
    const char* First;
    const char* Last;
  } const cases[] = {{1, "Объекты", " ", "Кап.ремонт"}, {2, "Квартиры", "МХИГ", "Телефоны"}, {0, "Объекты и квартиры", "Статус объекта", "Кап.ремонт"}};
  // The schema makes the table; set aside, it is as on a database without the export.
  Admin->Exec(QStringLiteral("ALTER TABLE IF EXISTS AgrExpRec RENAME TO agrexprec_aside"));
  for (const Case& c : cases) {
    auto g = List(c.Kind);
    g->FltCollapsed->SetIsOn(false);
    Open(*g);
    EXPECT_EQ(g->windowTitle(), U(c.Caption));
    QStringList cols;
    g->GetColumns(cols);
    EXPECT_EQ(cols.first().section(QLatin1Char(';'), 0, 0), U(c.First)) << c.Caption;
    EXPECT_EQ(cols.last().section(QLatin1Char(';'), 0, 0), U(c.Last)) << c.Caption;
  }
  auto flats = List(2);
  flats->FltCollapsed->SetIsOn(false);
  Open(*flats);
  EXPECT_EQ(flats->GetDataSet()->FieldByName(QStringLiteral("MHIG"))->DisplayText(), QString());

  Admin->Exec(QStringLiteral("ALTER TABLE agrexprec_aside RENAME TO AgrExpRec; TRUNCATE AgrExpRec;"
                             "INSERT INTO AgrExpRec VALUES (4, 1, '2024-07-01'), (1, 2, '2024-07-01')"));
  auto g = List();
  g->FltCollapsed->SetIsOn(false);
  ASSERT_TRUE(g->FltExpDate);
  g->FltExpDate->Value = true;
  g->FltExpDate->SetIsOn(true);
  Open(*g);
  QStringList cols;
  g->GetColumns(cols);
  EXPECT_EQ(cols.last(), U("Экспорт;Tco.ExpDate;10"));
  EXPECT_EQ(Keys(*g), QStringLiteral("4"));
}

// The object window shows the stored description texts and stores what is typed into them; an
// object saved without a name is refused with the field named, and nothing is written.
TEST_F(GridEngObjTest, DescriptionTextsAndName) {
  Admin->Exec(U("UPDATE EngObj SET Porsh='С улицы Ленина', Penetrate='Окна первого этажа', Comm=NULL WHERE ObjKey=4"));
  auto g = List();
  g->FltCollapsed->SetIsOn(false);
  Open(*g);
  ASSERT_TRUE(g->GetDataSet()->Locate(QStringLiteral("ObjKey"), Variant(std::int64_t(4)), {}));
  QString porsh, penetrate;
  amb::test::onModal([&](QWidget* w) {
    auto* f = qobject_cast<TFormEngObj*>(w);
    ASSERT_NE(f, nullptr) << w->metaObject()->className();
    porsh = f->EPorsh->toPlainText();
    penetrate = f->EPenetrate->toPlainText();
    QApplication::setActiveWindow(f);
    f->EComm->setFocus();
    for (QChar c : U("Ключ у охраны")) QTest::sendKeyEvent(QTest::Click, f->EComm, Qt::Key_unknown, QString(c), Qt::NoModifier);
    f->EName->setFocus();
    f->BtnOk->click();
  });
  g->BtnChange->trigger();
  QApplication::processEvents();
  EXPECT_EQ(porsh, U("С улицы Ленина"));
  EXPECT_EQ(penetrate, U("Окна первого этажа"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Porsh||'/'||Penetrate||'/'||Comm FROM EngObj WHERE ObjKey=4")),
            U("С улицы Ленина/Окна первого этажа/Ключ у охраны"));

  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  bool stayed = false;
  amb::test::onModal([&](QWidget* w) {
    auto* f = qobject_cast<TFormEngObj*>(w);
    ASSERT_NE(f, nullptr);
    QApplication::setActiveWindow(f);
    f->EName->setFocus();
    f->EName->selectAll();
    QTest::keyClick(f->EName, Qt::Key_Delete);
    f->BtnOk->click();
    stayed = f->isVisible();
    amb::test::leaveWithoutSaving([&] { f->BtnCancel->click(); });
    if (f->isVisible()) f->close();
  });
  g->BtnChange->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(stayed);
  ASSERT_FALSE(prompter.Texts().isEmpty());
  EXPECT_TRUE(prompter.Texts().at(0).startsWith(U("Обязательный ввод!"))) << prompter.Texts().at(0).toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Name FROM EngObj WHERE ObjKey=4")), U("Аптека"));
}

// The card by key: the missing record's message, and the window in view mode titled by kind
// with its sub-objects page.
TEST_F(GridEngObjTest, CardAndScreens) {
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    ShowTechObject(999);
    EXPECT_EQ(prompter.Texts(), QStringList{U("Не могу прочитать запись!")});
  }
  QString title;
  int pages = 0;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormEngObj*>(W);
    ASSERT_NE(f, nullptr);
    title = f->windowTitle();
    f->Pages->setCurrentIndex(1);
    QApplication::processEvents();
    f->ActivateCurrentPage();
    QApplication::processEvents();
    if (auto* sub = qobject_cast<TGridEngObj*>(f->GetPageForm(1)); sub && sub->GetDataSet()->Active()) pages = sub->GetDataSet()->RecordCount();
    EXPECT_EQ(TFormEngObj::ContractObjectsOfPage(f)->RecordCount(), 0);
    amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/eng_object_window.png"));
    f->close();
  });
  ShowTechObject(1);
  EXPECT_TRUE(title.startsWith(U("Объект"))) << title.toStdString();
  EXPECT_EQ(pages, 2);

  auto g = List();
  g->FltCollapsed->SetIsOn(false);
  Open(*g);
  EXPECT_TRUE(amb::test::grabPng(g.get(), amb::test::screensFolder() + QStringLiteral("/eng_objects.png")));
}

// "Объект" of the measurements and service works shows the current row's object; on a list
// without rows, as an object's page before it has any, it is not offered.
TEST_F(GridEngObjTest, WorksShowTheirObject) {
  Admin->Exec(QStringLiteral("TRUNCATE EngObjZamer, EngObjSrv RESTART IDENTITY;"
                             "INSERT INTO EngObjZamer (ObjCode, SrvDate, Value) VALUES (4, '2024-02-01', '12');"
                             "INSERT INTO EngObjSrv (ObjCode, SrvDate, Comm) VALUES (4, '2024-02-01', 'Осмотр')"));
  for (const bool zamer : {true, false}) {
    SCOPED_TRACE(zamer ? "measurements" : "service works");
    std::unique_ptr<TGridEngWorks> works;
    if (zamer) works = std::make_unique<TGridEngZamer>();
    else works = std::make_unique<TGridEngSrv>();
    works->ShowPlain();
    works->Reopen();
    QApplication::processEvents();
    ASSERT_EQ(works->GetDataSet()->RecordCount(), 1);
    auto* button = qobject_cast<QToolButton*>(works->ButtonBar->widgetForAction(works->BtnObject));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    QString shown;
    amb::test::onModal([&](QWidget* W) {
      if (auto* f = qobject_cast<TFormEngObj*>(W)) shown = f->windowTitle();
      W->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(shown.startsWith(U("Объект"))) << shown.toStdString();

    // A page of an object without works.
    auto rec = std::make_unique<TEngObjRec>();
    rec->FieldByName(QStringLiteral("ObjKey"))->SetAsInteger(1);
    works->SetMasterRecord(rec.get());
    works->Reopen();
    QApplication::processEvents();
    EXPECT_EQ(works->GetDataSet()->RecordCount(), 0);
    EXPECT_FALSE(button->isEnabled());
    works->SetMasterRecord(nullptr);
  }
}

// "Переподписать (УУ по справочнику)..." works on the list's rows: a list without any, as the
// sub-objects of an object that has none, does not offer it.
TEST_F(GridEngObjTest, ResignIsOfferedWithRows) {
  for (auto [parent, offered] : {std::pair{1, true}, std::pair{4, false}}) {
    auto g = List();
    g->FltCollapsed->SetIsOn(false);
    g->ParentKey = parent;
    g->ParentPath = QString();
    Open(*g);
    EXPECT_EQ(g->GetDataSet()->RecordCount() > 0, offered) << parent;
    EXPECT_EQ(g->nResign->isEnabled(), offered) << parent;
  }
}

// "Паспорт" of a new object's devices prints the card of a stored object: the object is stored
// first, and without its name it is refused with the field named and nothing is printed.
TEST_F(GridEngObjTest, NewObjectCardStoresTheObjectFirst) {
  QList<int> printed;
  const auto saved = TgridEngApr::PrintCard;
  TgridEngApr::PrintCard = [&](TgridEngApr* Tree) { printed << Tree->ObjCode; };
  auto g = List();
  g->FltCollapsed->SetIsOn(false);
  Open(*g);
  const int before = Count(QStringLiteral("EngObj"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* w) {
    auto* f = qobject_cast<TFormEngObj*>(w);
    ASSERT_NE(f, nullptr) << w->metaObject()->className();
    QApplication::setActiveWindow(f);
    auto* tabs = f->Pages->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    int index = -1;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == U("Приборы")) index = i;
    ASSERT_GE(index, 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QApplication::processEvents();
    auto* tree = f->findChild<TgridEngApr*>();
    ASSERT_NE(tree, nullptr);
    auto* card = qobject_cast<QToolButton*>(tree->ToolBar->widgetForAction(tree->ActCard));
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(printed.isEmpty());
    f->EName->setFocus();
    for (QChar c : U("Гараж")) QTest::sendKeyEvent(QTest::Click, f->EName, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::mouseClick(card, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_NE(printed.at(0), 0);
    EXPECT_EQ(Count(QStringLiteral("EngObj")), before + 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Name FROM EngObj WHERE ObjKey=") + QString::number(printed.at(0))), U("Гараж"));
    prompter.Answer(IDNO);
    f->close();
  });
  g->BtnAdd->trigger();
  QApplication::processEvents();
  TgridEngApr::PrintCard = saved;
  ASSERT_FALSE(prompter.Texts().isEmpty());
  EXPECT_TRUE(prompter.Texts().at(0).startsWith(U("Обязательный ввод!"))) << prompter.Texts().at(0).toStdString();
  EXPECT_EQ(printed.size(), 1);
}

}  // namespace
