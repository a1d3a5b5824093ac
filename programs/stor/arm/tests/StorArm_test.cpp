// stor's workstation and main window on the real test cluster: the start with its workplace
// dialog, the menus of the workplace's card files and document types, the workplace change,
// and the precious metals of the nomenclature.
#include "AliasFile.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbFldRefLookup.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "AmbLocalServer.h"
#include "AmbPageControl.h"
#include "AmbSqlIniFile.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "Firm.h"
#include "FormNomStor.h"
#include "FormStorMain.h"
#include "GuiTest.h"
#include "AmbQuery.h"
#include "GridNom.h"
#include "Nomenclature.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "ShellSettings.h"
#include "StartTest.h"
#include "StorArm.h"
#include "StorDef.h"
#include "StorMenu.h"
#include "TestDatabase.h"
#include "XLReportPoints.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <iostream>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Card files 1 and 2 of group 1 and 3 of group 2; types 11 and 12. Workplace "W1" uses card
// file 1 and both types, "W2" card files 1, 2 and 3, "W3" nothing.
const char* kFixture =
    "TRUNCATE storcarddef, stordocdef, storplace, storcard, NomDragMet;"
    "DELETE FROM AmbIniFile;"
    "INSERT INTO storcarddef (KeyCard, Name, Cost, GrpNum) VALUES (1, 'Материалы', 1, 1), (2, 'Запчасти', 2, 1),"
    " (3, 'Хозинвентарь', 1, 2);"
    "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst) VALUES (11, 'Приход', 0, 1), (12, 'Расход', 1, 0);"
    "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1), ('W1', 2, 11), ('W1', 2, 12),"
    " ('W2', 1, 1), ('W2', 1, 2), ('W2', 1, 3);"
    "DELETE FROM wrkplace; INSERT INTO wrkplace (place, name) VALUES ('W1', 'Склад 1'), ('W2', 'Склад 2'), ('W3', 'Склад 3');"
    "DELETE FROM ClrRegion; INSERT INTO ClrRegion (Code, Name) VALUES (20, 'Город');"
    "INSERT INTO reference (code, type, shifr, name, del) VALUES (51, 'DragMet', 'Au', 'Золото', 0) ON CONFLICT DO NOTHING;";

void ResetProcess() {
  amb::test::ResetStartState();
  ProgramId.clear();
  SetCurrentFirmCode(0);
  ResetNomenclatureState();
}

// The whole start of the program: without a workplace the dialog asks for one; cancelling it
// ends the start, choosing one keeps it for the next start.
void RunStart(const bool choose) {
  ResetProcess();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Exec(U(kFixture));
  admin.Exec(U("DELETE FROM UsrList; DELETE FROM UsrRights; DELETE FROM DefRights;"
               "INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (5, 'amb_t_admin', 'adm');"));
  ASSERT_TRUE(amb::test::WriteProgramIni("[Aliases]\nMainDB=Test\n"));

  {
    SetStorOptions();
    EXPECT_EQ(ProgramId, U("Stor"));
    CheckVersionOnStart = false;
    amb::test::ScriptedPrompter prompter;
    QString caption;
    amb::test::onModal([&](QWidget* Window) {
      caption = Window->windowTitle();
      auto* form = qobject_cast<TFormStorInit*>(Window);
      ASSERT_NE(form, nullptr);
      if (choose) {
        form->EPlace->SetKeyValue(Variant(U("W1")));
        form->BtnOk->click();
      } else {
        form->BtnCancel->click();
      }
    });
    {
      TFormMain main;
      main.show();
      QApplication::processEvents();
      EXPECT_TRUE(caption.startsWith(U("Конфигурация  АРМа"))) << caption.toStdString();
      EXPECT_EQ(main.Arm->Started, choose) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
      if (choose) {
        EXPECT_EQ(StorSection()->GetPlace(), U("W1"));
        EXPECT_EQ(main.Arm->GetArmLabel(), U("STOR"));
        EXPECT_NE(main.Arm->FindSection(U("Бухгалтерия")), nullptr);
        EXPECT_NE(main.Arm->FindSection(U("RSP")), nullptr);
        EXPECT_TRUE(main.EPlace->text().endsWith(U("W1")));
        EXPECT_NE(XLReportPoints()->FindPoint(U("DocPoint")), nullptr);
        EXPECT_NE(XLReportPoints()->FindPoint(U("MainMenuPoint")), nullptr);
        main.close();
        QApplication::processEvents();
      }
    }
    ResetProcess();
  }
}

TEST(StorStart, CancellingTheWorkplaceEndsTheStart) { RunStart(false); }

TEST(StorStart, TheChosenWorkplaceIsKept) { RunStart(true); }

class StorMainTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetProcess();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kFixture));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    StorMainHooks::OpenCardFile = [this](int Code) { Opened << Code; };
    StorMainHooks::OpenDocJournal = [this](int Code) { Opened << -Code; };
    Main = std::make_unique<TFormMain>();
    Main->Arm->Started = true;
    auto* cou = static_cast<TCouSection*>(Main->Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    cou->CouNo = 20;
    Section = static_cast<TStorSection*>(Main->Arm->AddSection(ArmSectionClass<TStorSection>(), kStorSectionName));
    Section->SetDatabase(Db);
    ASSERT_TRUE(Section->Open());
    Section->SetPlace(U("W1"));
    Section->IsUsed();
  }
  void TearDown() override {
    Main.reset();
    StorMainHooks::OpenCardFile = nullptr;
    StorMainHooks::OpenDocJournal = nullptr;
    ResetProcess();
  }
  QStringList BarTexts() {
    QStringList texts;
    for (QAction* a : Main->menuBar()->actions())
      if (a->isVisible()) texts << a->text();
    return texts;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  // The item window of Item in Mode with its page of precious metals open; the page's grid.
  static TGridNomDragMet* OpenMetalsPage(TFormNomStor& Form, TCustomRef* Nom, TTableRec* Item, int Mode) {
    Form.SetRef(Nom);
    Form.SetModeAndRecord(Mode, Item);
    Form.show();
    QApplication::processEvents();
    QTest::mouseClick(Form.Pages->tabBar(), Qt::LeftButton, {}, Form.Pages->tabBar()->tabRect(1).center());
    QApplication::processEvents();
    return qobject_cast<TGridNomDragMet*>(Form.GetOrCreatePageForm(1));
  }
  std::unique_ptr<TFormMain> Main;
  TStorSection* Section = nullptr;
  QList<int> Opened;
};

// One used card file is one item, two or more a submenu with a separator between groups;
// a user without documents sees neither menu; items of later windows stay hidden.
TEST_F(StorMainTest, MenusOfTheWorkplace) {
  Main->show();
  QApplication::processEvents();
  ASSERT_NE(Main->nCard, nullptr);
  EXPECT_EQ(Main->nCard->menu(), nullptr);
  EXPECT_EQ(BarTexts().mid(0, 2), (QStringList{U("Картотека"), U("Документы")}));
  Main->nCard->trigger();
  ASSERT_NE(Main->nDocs->menu(), nullptr);
  Main->nDocs->menu()->actions().at(1)->trigger();
  EXPECT_EQ(Opened, (QList<int>{1, -12}));
  // Windows of later layers: hidden, and their menus with them.
  EXPECT_FALSE(Main->nBills->isVisible());
  EXPECT_FALSE(Main->nPayDocs->menuAction()->isVisible());
  EXPECT_FALSE(Main->nSpr->menuAction()->isVisible());
  for (QAction* a : Main->InactiveItems) EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
  EXPECT_TRUE(Main->nProv->isVisible());
  EXPECT_TRUE(Main->nArmCfg->isVisible());
  EXPECT_TRUE(Main->windowTitle().contains(ArmTitle));
  EXPECT_TRUE(amb::test::grabPng(Main.get(), amb::test::screensFolder() + QStringLiteral("/stor_main_window.png")));

  Section->SetPlace(U("W2"));
  Main->BuildCardMenu();
  Main->BuildDocMenu();
  ASSERT_NE(Main->nCard, nullptr);
  QMenu* cards = Main->nCard->menu();
  ASSERT_NE(cards, nullptr);
  QStringList items;
  for (QAction* a : cards->actions()) items << (a->isSeparator() ? U("-") : a->text());
  EXPECT_EQ(items, (QStringList{U("Запчасти"), U("Материалы"), U("-"), U("Хозинвентарь")}));
  EXPECT_EQ(Main->nDocs, nullptr);
  EXPECT_EQ(BarTexts().first(), U("Картотека"));

  Section->DocLevel = 0;
  Section->SetPlace(U("W1"));
  Main->BuildCardMenu();
  Main->BuildDocMenu();
  EXPECT_EQ(Main->nCard, nullptr);
  EXPECT_EQ(Main->nDocs, nullptr);
  EXPECT_FALSE(BarTexts().contains(U("Картотека")));
  EXPECT_FALSE(BarTexts().contains(U("Документы")));
}

// "Конфигурация АРМа": the same workplace in other letter case reloads nothing; another one
// reloads both lists and rebuilds the menus and the status line.
TEST_F(StorMainTest, WorkplaceChange) {
  Main->show();
  QApplication::processEvents();
  TStorDefItem* firstCard = Section->CardDefs().Items(0);
  QAction* cardItem = Main->nCard;
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormStorInit*>(Window);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetRecord()->FieldByName(U("Place"))->GetAsString().trimmed(), U("W1"));
    form->EPlace->SetKeyValue(Variant(U("w1")));
    form->BtnOk->click();
  });
  Main->nArmCfg->trigger();
  EXPECT_EQ(Section->CardDefs().Items(0), firstCard);
  EXPECT_EQ(Main->nCard, cardItem);
  EXPECT_EQ(Section->GetPlace(), U("W1"));

  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormStorInit*>(Window);
    ASSERT_NE(form, nullptr);
    form->EPlace->SetKeyValue(Variant(U("W3")));
    form->EShowProvEnd->setChecked(true);
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/stor_config_dialog.png")));
    form->BtnOk->click();
  });
  Main->nArmCfg->trigger();
  EXPECT_EQ(Section->GetPlace(), U("W3"));
  EXPECT_EQ(Section->GetShowProvEnd(), 1);
  EXPECT_EQ(Section->CardDefs().UsedCount(), 0);
  EXPECT_EQ(Main->nCard, nullptr);
  EXPECT_EQ(Main->nDocs, nullptr);
  EXPECT_EQ(Main->EPlace->text(), U("Раб.место: W3"));
  // Saved for the next start.
  EXPECT_EQ(SettingsStore()->ReadString(kStorSectionName, U("Place"), QString()).trimmed(), U("W3"));
}

// Without NomDragMet the common nomenclature window stays; with it the window has the page
// "Драг.металлы" with the metals of the item.
TEST_F(StorMainTest, PreciousMetalsOfNomenclature) {
  Admin->Exec(U("ALTER TABLE NomDragMet RENAME TO NomDragMetAway"));
  ASSERT_TRUE(Main->Arm->InitProgramObjects());
  EXPECT_FALSE(Main->Arm->UseDragMet);
  EXPECT_EQ(GlbNomFormClass, &TFormNom::staticMetaObject);
  Admin->Exec(U("ALTER TABLE NomDragMetAway RENAME TO NomDragMet"));
  ASSERT_TRUE(Main->Arm->InitProgramObjects());
  EXPECT_TRUE(Main->Arm->UseDragMet);
  EXPECT_EQ(GlbNomFormClass, &TFormNomStor::staticMetaObject);
  {
    TFormNomStor form;
    ASSERT_EQ(form.Pages->count(), 2);
    EXPECT_EQ(form.Pages->tabText(1), U("Драг.металлы"));
    EXPECT_EQ(form.GetPageFormClass(1).Meta(), &TGridNomDragMet::staticMetaObject);
  }
  UseNomStorForm(false);
}

// A metal added on the page "Драг.металлы" of item 17's window hangs on item 17 and keeps its
// grams to the seventh decimal.
TEST_F(StorMainTest, MetalAddedOnAnItemStoresItsCode) {
  Admin->Exec(U("DELETE FROM Nomenclature WHERE keyNom=17;"
                "INSERT INTO Nomenclature (keyNom, shifr, name, del, flggrp) VALUES (17, '17', 'Припой', 0, '0');"));
  ASSERT_TRUE(Main->Arm->InitProgramObjects());
  TCustomRef* nom = FindRefByNumber(kNomenclatureRef);
  ASSERT_NE(nom, nullptr);
  std::unique_ptr<TTableRec> item = nom->CreateRecord();
  ASSERT_TRUE(item->ReadByKey(Variant(17)));
  amb::test::ScriptedPrompter prompter;
  TFormNomStor form;
  auto* grid = OpenMetalsPage(form, nom, item.get(), actChange);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->NomKey(), 17);
  bool shown = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* metal = qobject_cast<TFormNomDragMet*>(Window);
    if (!metal) {
      Window->close();
      return;
    }
    shown = true;
    metal->EVidMet->SetKeyValue(Variant(51));
    metal->EWeight->setText(U("0,0000125"));
    metal->BtnOk->click();
    if (metal->isVisible()) metal->BtnCancel->click();
  });
  grid->RunActionAndLocate(actAdd);
  EXPECT_TRUE(shown);
  EXPECT_EQ(prompter.Texts(), QStringList()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(concat_ws(':', NomCode, VidMet, Weight), ',') FROM NomDragMet")), U("17:51:0.0000125"));
  grid->Reopen();
  TDataSet* ds = grid->GetDataSet();
  ASSERT_FALSE(ds->IsEmpty());
  EXPECT_EQ(ds->FieldByName(U("Weight"))->DisplayText(), U("0,0000125"));
  // The grid's cell shows the grams as the field does.
  TAmbDBGridModel* model = grid->Grid->GridModel();
  QStringList cells;
  for (int c = 0; c < model->columnCount(); ++c) cells << model->CellText(0, c);
  EXPECT_TRUE(cells.contains(U("0,0000125"))) << cells.join(QLatin1Char('|')).toStdString();
  UseNomStorForm(false);
}

// An item viewed shows its metals' grams on the page "Драг.металлы", the smallest too, within the
// page's width.
TEST_F(StorMainTest, MetalsPageShowsTheGramsOfAViewedItem) {
  Admin->Exec(U("DELETE FROM Nomenclature WHERE keyNom=9004; DELETE FROM NomDragMet;"
                "INSERT INTO Nomenclature (keyNom, shifr, name, del, flggrp) VALUES (9004, 'КОНТ-Au', 'Контакты', 0, '0');"
                "INSERT INTO reference (code, type, shifr, name, del) VALUES (51, 'DragMet', 'Au', 'Золото', 0) ON CONFLICT DO NOTHING;"
                "INSERT INTO NomDragMet (NomCode, VidMet, Weight) VALUES (9004, 51, 0.0000125)"));
  ASSERT_TRUE(Main->Arm->InitProgramObjects());
  TCustomRef* nom = FindRefByNumber(kNomenclatureRef);
  ASSERT_NE(nom, nullptr);
  std::unique_ptr<TTableRec> item = nom->CreateRecord();
  ASSERT_TRUE(item->ReadByKey(Variant(9004)));
  TFormNomStor form;
  auto* grid = OpenMetalsPage(form, nom, item.get(), actView);
  ASSERT_NE(grid, nullptr);
  TAmbDBGridModel* model = grid->Grid->GridModel();
  ASSERT_GT(model->rowCount(), 0);
  QStringList cells;
  for (int c = 0; c < model->columnCount(); ++c) cells << model->CellText(0, c);
  const int weight = int(cells.indexOf(U("0,0000125")));
  ASSERT_GE(weight, 0) << cells.join(QLatin1Char('|')).toStdString();
  // The grams are right-aligned: the whole column must lie within the page, not past its edge.
  const QRect cell = grid->Grid->visualRect(model->index(0, weight));
  EXPECT_LE(cell.right(), grid->Grid->viewport()->width()) << cell.right() << " > " << grid->Grid->viewport()->width();
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/stor_nom_metals_view.png")));
  UseNomStorForm(false);
}

// A new item is stored for its metals page when a metal is added there; when the metal's window
// and then the item's are left by "Выход", neither is kept, nor the item's extension row where
// its kind has one.
TEST_F(StorMainTest, ANewItemLeftUnsavedAfterItsMetalsPageIsNotKept) {
  Admin->Exec(U("DROP TABLE IF EXISTS nom_side; CREATE TABLE nom_side (keyNom INTEGER PRIMARY KEY, note VARCHAR(10));"
                "GRANT ALL ON nom_side TO amb_user;"));
  ASSERT_TRUE(Main->Arm->InitProgramObjects());
  TCustomRef* nom = FindRefByNumber(kNomenclatureRef);
  ASSERT_NE(nom, nullptr);
  for (const bool withExt : {false, true}) {
    SCOPED_TRACE(withExt ? "with an extension row" : "without one");
    Admin->Exec(U("DELETE FROM NomDragMet; DELETE FROM Nomenclature WHERE name = 'Контакт'; DELETE FROM nom_side;"));
    const QString before = Admin->Scalar(U("SELECT count(*) FROM Nomenclature"));
    std::unique_ptr<TTableRec> item = nom->CreateRecord();
    std::unique_ptr<TTableRec> ext = CreateTableRec(CurrentDatabaseName(), U("nom_side"), U("keyNom"), QString());
    if (withExt) {
      dynamic_cast<TNomRec&>(*item).Ext = ext.get();
      ext->FieldByName(U("note"))->SetAsString(U("боковая"));
    }
    item->ClearValues();
    amb::test::ScriptedPrompter prompter;
    TFormNomStor form;
    form.SetRef(nom);
    form.SetModeAndRecord(actAdd, item.get());
    form.show();
    QApplication::processEvents();
    amb::test::typeText(form.eShifr, U("К-1"));
    amb::test::typeText(form.eName, U("Контакт"));
    QTest::mouseClick(form.Pages->tabBar(), Qt::LeftButton, {}, form.Pages->tabBar()->tabRect(1).center());
    QApplication::processEvents();
    auto* grid = qobject_cast<TGridNomDragMet*>(form.GetOrCreatePageForm(1));
    ASSERT_NE(grid, nullptr);
    QString during;
    amb::test::onModal([&](QWidget* Window) {
      during = Admin->Scalar(U("SELECT count(*) || '/' || (SELECT count(*) FROM nom_side) FROM Nomenclature WHERE name = 'Контакт'"));
      if (auto* metal = qobject_cast<TChildFormAvto*>(Window)) QTest::mouseClick(metal->BtnCancel, Qt::LeftButton);
      else Window->close();
    });
    grid->BtnAdd->trigger();
    QApplication::processEvents();
    EXPECT_EQ(during, withExt ? U("1/1") : U("1/0")) << "the metal hangs on the item's key";
    amb::test::leaveWithoutSaving([&] { QTest::mouseClick(form.BtnCancel, Qt::LeftButton); });
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM Nomenclature")), before);
    EXPECT_EQ(Admin->Scalar(U("SELECT (SELECT count(*) FROM NomDragMet) || '/' || (SELECT count(*) FROM nom_side)")), U("0/0"));
    EXPECT_EQ(prompter.Texts(), QStringList()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  }
  Admin->Exec(U("DROP TABLE nom_side"));
  UseNomStorForm(false);
}

// The definition menu alone: no used definition adds nothing; the previous item is freed.
TEST(StorDefMenu, NothingForNoUsedDefinition) {
  QMenuBar bar;
  QAction* item = bar.addAction(U("старый"));
  TCardDefList empty;
  BuildDefMenu(empty, &bar, U("Картотека"), nullptr, item, 0);
  EXPECT_EQ(item, nullptr);
  EXPECT_TRUE(bar.actions().isEmpty());
}

}  // namespace
