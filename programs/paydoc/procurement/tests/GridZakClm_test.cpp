// Procurement claims on the real test cluster: numbering, totals and rights of the register,
// the selector of drawn-up claims, the two versions of claim lines and their confirmation, the
// line window's sums, and a procurement taking claims (merged, skipped, locked, all or nothing).
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FormZakHdr.h"
#include "GridZakClm.h"
#include "GridZakClmLst.h"
#include "GridZakLst.h"
#include "GuiTest.h"
#include "LogRecAvto.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "ZakSection.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <future>
#include <memory>
#include <thread>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class ZakClaimTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE ZakClaim, ZakClaimLst, ZakLst, ZakHdr;"
                  "INSERT INTO ZakHdr (Id, NumReg, DateReg, TypeCode) VALUES (8201, 5, '2026-03-01', 1), (8202, 6, '2026-03-02', 1)"));
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
    Zak = static_cast<TZakSection*>(Arm->AddSection(ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection")));
    SetProcurementRight(true);
  }
  void TearDown() override {
    Arm.reset();
    FreeCurrentDatabase();
  }
  void SetProcurementRight(bool On) {
    const TActionSet all = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort, actPrint});
    Zak->ZakRights = On ? all : MakeActionSet({actView});
    Zak->ClaimRights = all;
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  static QStringList Column(TFormDataSet& List, const char* Field) {
    QStringList r;
    TDataSet* ds = List.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) r << ds->FieldByName(QLatin1String(Field))->DisplayText();
    return r;
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
  TZakSection* Zak = nullptr;
};

TEST_F(ZakClaimTest, RegisterNumbersTotalsAndRights) {
  TGridZakClm grid;
  grid.AskFilter = false;
  grid.NonModal = true;
  grid.resize(1100, 300);
  grid.Execute();
  QApplication::processEvents();
  EXPECT_TRUE(grid.GetDataSet()->IsEmpty()) << "an empty register has no totals row";

  // Last year's numbers do not count for this year's first claim.
  Admin->Exec(U("INSERT INTO ZakClaim (Id, Reg, NumReg, DateReg, Status, ZakCode) VALUES (1, 20, 7, '2025-06-01', 1, 0)"));
  grid.Reopen();
  QString proposed;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormZakClm*>(W);
    ASSERT_NE(form, nullptr) << W->metaObject()->className();
    proposed = form->ENumReg->text().trimmed();
    EXPECT_EQ(form->EStatus->count(), 3) << "the procurement right offers the status accepted";
    form->BtnOk->click();
  });
  grid.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(proposed, QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumReg || '/' || Reg || '/' || (DateReg = CURRENT_DATE) FROM ZakClaim WHERE Id <> 1")),
            QStringLiteral("1/20/true"));

  // A copy keeps its date and takes the next number of that year.
  ASSERT_TRUE(grid.GetDataSet()->Locate(QStringLiteral("Id"), Variant(1), 0));
  QString copied;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormZakClm*>(W);
    ASSERT_NE(form, nullptr);
    copied = form->EDateReg->text().trimmed() + QLatin1Char('/') + form->ENumReg->text().trimmed();
    form->BtnOk->click();
  });
  grid.BtnCopy->trigger();
  QApplication::processEvents();
  EXPECT_EQ(copied, QStringLiteral("01.06.2025/8"));

  // The claimed sum counts every line, the confirmed one only the confirmed values.
  Admin->Exec(U("UPDATE ZakClaim SET Status = 2, ZakCode = 8201 WHERE Id = 1;"
                "INSERT INTO ZakClaimLst (Id, HdrCode, Confirm, Descr, SumAll, NewSumAll) VALUES"
                " (1, 1, 1, 'Бумага', 100, 80), (2, 1, 0, 'Ручки', 50, NULL)"));
  grid.Reopen();
  QApplication::processEvents();
  EXPECT_EQ(Column(grid, "Status").join(QLatin1Char('|')), U("принятый|оформленный|предварительная|ИТОГО:"));
  TDataSet* ds = grid.GetDataSet();
  ds->Last();
  EXPECT_EQ(ds->FieldByName(QStringLiteral("LstSumAll"))->AsString() + QLatin1Char('/') + ds->FieldByName(QStringLiteral("ConSumAll"))->AsString(),
            QStringLiteral("150/80"));
  grid.RefreshActionControls();
  EXPECT_FALSE(grid.BtnView->isEnabled()) << "the totals row";
  EXPECT_TRUE(amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/paydoc_procurement_claims.png")));

  // An accepted claim is only seen by the procurement right's holders.
  ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(1), 0));
  struct Case {
    const char* Name;
    bool Right;
    int ZakCode;
    bool View, Change;
  } cases[] = {
      {"accepted, with the right", true, 8201, true, true},
      {"accepted, without the right", false, 8201, false, false},
      {"status 2 without a procurement, without the right", false, 0, true, false},
  };
  for (const Case& c : cases) {
    SetProcurementRight(c.Right);
    Admin->Exec(QStringLiteral("UPDATE ZakClaim SET ZakCode = %1 WHERE Id = 1").arg(c.ZakCode));
    grid.Reopen();
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(1), 0));
    grid.RefreshActionControls();
    EXPECT_EQ(grid.BtnView->isEnabled(), c.View) << c.Name;
    EXPECT_EQ(grid.BtnChange->isEnabled(), c.Change) << c.Name;
    EXPECT_EQ(grid.BtnDelete->isEnabled(), c.Change) << c.Name;
    EXPECT_EQ(grid.BtnCopy->isEnabled(), c.Change) << c.Name;
  }
  // A deleted claim takes its lines with it.
  SetProcurementRight(true);
  grid.Reopen();
  ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(1), 0));
  amb::test::onModal([](QWidget* W) {
    if (auto* f = qobject_cast<TChildFormAvto*>(W)) f->BtnOk->click();
  });
  grid.BtnDelete->trigger();
  QApplication::processEvents();
  amb::test::cancelModalAnswers();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM ZakClaim WHERE Id = 1) || '/' || (SELECT COUNT(*) FROM ZakClaimLst)")),
            QStringLiteral("0/0"));
  Admin->Exec(U("INSERT INTO ZakClaim (Id, Reg, NumReg, DateReg, Status, ZakCode) VALUES (1, 20, 7, '2025-06-01', 2, 8201)"));
  SetProcurementRight(false);

  // Its window leaves the status alone.
  auto rec = std::make_unique<TLogRecAvto>(QStringLiteral("ZakClaim"));
  rec->FindField(QStringLiteral("Id"))->SetValue(Variant(1));
  ASSERT_TRUE(rec->Read());
  TFormZakClm form;
  form.SetModeAndRecord(actChange, rec.get());
  EXPECT_FALSE(form.EStatus->isEnabled());
  EXPECT_EQ(form.EStatus->count(), 3) << "an accepted claim keeps its status in the list";
}

TEST_F(ZakClaimTest, SelectorOffersOnlyDrawnUpClaims) {
  Admin->Exec(U("INSERT INTO ZakClaim (Id, Reg, NumReg, DateReg, Status) VALUES"
                " (1, 20, 1, '2026-01-10', 0), (2, 20, 2, '2026-01-11', 1), (3, 20, 3, '2026-01-12', 2), (4, 20, 4, '2026-01-13', 1)"));
  TGridZakClmWork selector;
  selector.AskFilter = false;
  // A filter kept from another time asks for the other statuses.
  ASSERT_NE(selector.FltStatus, nullptr);
  selector.FltStatus->SetItemChecked(0, true);
  selector.FltStatus->SetItemChecked(2, true);
  selector.FltStatus->ToSQL = true;
  selector.show();
  selector.Reopen();
  EXPECT_EQ(Column(selector, "NumReg").join(QLatin1Char(',')), QStringLiteral("2,4,"));
  selector.LoadFilter();
  EXPECT_TRUE(selector.FltStatus->UsrReadOnly);
  EXPECT_FALSE(selector.FltStatus->ToSQL);
}

class ZakClaimLinesTest : public ZakClaimTest {
protected:
  void SetUp() override {
    ZakClaimTest::SetUp();
    Admin->Exec(U(
        "INSERT INTO ZakClaim (Id, Reg, NumReg, DateReg, Status, Comm) VALUES (1, 20, 1, '2026-02-01', 1, 'Канцелярия');"
        "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES (8301, 'Б1', 'Бумага офисная', 0, '\\', ' '),"
        " (8302, 'Р1', 'Ручка шариковая', 0, '\\', ' '), (8303, 'С1', 'Скрепки', 0, '\\', ' ') ON CONFLICT DO NOTHING;"
        "INSERT INTO ZakClaimLst (Id, HdrCode, Confirm, NomCode, Descr, COSGU, Model, Quantity, Cost, SumAll,"
        " NewNomCode, NewDescr, NewCOSGU, NewModel, NewQuantity, NewCost, NewSumAll) VALUES"
        // Confirmed unchanged (no model on either side), confirmed with another quantity, and
        // two waiting.
        " (11, 1, 1, 8301, 'А4, 500 листов', '340', NULL, 10, 5, 50, 8301, 'А4, 500 листов', '340', NULL, 10, 5, 50),"
        " (12, 1, 1, 8302, 'Синие', '340', 'B2', 20, 2, 40, 8302, 'Синие', '340', 'B2', 15, 2, 30),"
        " (13, 1, 0, 8303, 'Малые', '340', NULL, 3, 1, 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        " (14, 1, 0, NULL, 'Клей', '340', NULL, 2, 4, 8, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    Rec = std::make_unique<TLogRecAvto>(QStringLiteral("ZakClaim"));
    Rec->FindField(QStringLiteral("Id"))->SetValue(Variant(1));
    ASSERT_TRUE(Rec->Read());
  }
  TGridZakClmLst* OpenLines(TFormZakClm& Form) {
    Form.SetModeAndRecord(actChange, Rec.get());
    Form.resize(1100, 420);
    Form.show();
    QApplication::processEvents();
    QTabBar* bar = Form.Pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Form.Pages->indexOf(Form.PgLst)).center());
    QApplication::processEvents();
    return Form.PgLst->findChild<TGridZakClmLst*>();
  }
  static QStringList Rows(TGridZakClmLst& List) {
    QStringList r;
    TDataSet* ds = List.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      r << ds->FieldByName(QStringLiteral("IsConfirm"))->AsString() + QLatin1Char('|') +
               ds->FieldByName(QStringLiteral("Descr"))->DisplayText() + QLatin1Char('|') +
               ds->FieldByName(QStringLiteral("Quantity"))->DisplayText() + QLatin1Char('|') +
               ds->FieldByName(QStringLiteral("NomName"))->DisplayText() + QLatin1Char('|') + ds->FieldByName(QStringLiteral("SumAll"))->AsString();
    return r;
  }
  std::unique_ptr<TLogRecAvto> Rec;
};

TEST_F(ZakClaimLinesTest, TwoVersionsAndBulkConfirmation) {
  TFormZakClm form;
  TGridZakClmLst* lines = OpenLines(form);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(Rows(*lines), (QStringList{U("1|А4, 500 листов|10|Бумага офисная|50"), U("1|Синие|15|Ручка шариковая|30"),
                                       U("0|  Синие|20|  Ручка шариковая|40"), U("0|Малые|3|Скрепки|3"), U("0|Клей|2||8"),
                                       U("1|||Подтверждено:|80"), U("0|||Заявлено:|101")}));
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/paydoc_procurement_claim_lines.png")));
  QStringList order;
  for (QAction* a : lines->ButtonBar->actions())
    if (a->isVisible() && !a->text().isEmpty()) order << a->text();
  EXPECT_EQ(order.indexOf(U("Подтвердить")), order.indexOf(U("Изменить")) + 1);

  // Marked: a line confirmed with changes and a waiting one; only the waiting one changes.
  TAmbDBGrid* grid = lines->DataGrid();
  TDataSet* ds = lines->GetDataSet();
  for (int id : {12, 13}) {
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(id), 0));
    grid->SelectedRows().SetCurrentRowSelected(true);
  }
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  lines->BtnConfirm->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts().value(0), U("Отмечено записей: 2.\nПодтвердить их все?"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Id || ':' || Confirm || '/' || COALESCE(NewQuantity::text, '-') || '/' ||"
                                  " COALESCE(NewSumAll::text, '-'), ',' ORDER BY Id) FROM ZakClaimLst")),
            QStringLiteral("11:1/10.000/50.0000,12:1/15.000/30.0000,13:1/3.000/3.0000,14:0/-/-"));

  // Without confirmed sums there is no confirmed total; without any sum, no totals at all.
  Admin->Exec(U("UPDATE ZakClaimLst SET Confirm = 0, NewQuantity = NULL, NewCost = NULL, NewSumAll = NULL, NewDescr = NULL,"
                " NewCOSGU = NULL, NewModel = NULL"));
  lines->Reopen();
  EXPECT_EQ(Rows(*lines).last(), U("0|||Заявлено:|101"));
  Admin->Exec(U("UPDATE ZakClaimLst SET SumAll = 0"));
  lines->Reopen();
  EXPECT_FALSE(Rows(*lines).join(QLatin1Char(',')).contains(U("Заявлено:")));
  {
    // Left unsaved, what its pages stored is asked about and taken back.
    amb::test::ScriptedPrompter leaving;
    if (form.MustAskSave()) leaving.Answer(IDNO);
    form.BtnCancel->click();
  }
}

// A viewed claim shows each of its lines read-only through "Просмотр".
TEST_F(ZakClaimLinesTest, ViewedClaimShowsItsLine) {
  TFormZakClm form;
  form.SetModeAndRecord(actView, Rec.get());
  form.show();
  QApplication::processEvents();
  QTabBar* bar = form.Pages->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form.Pages->indexOf(form.PgLst)).center());
  QApplication::processEvents();
  auto* lines = form.PgLst->findChild<TGridZakClmLst*>();
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(lines->BtnView->isVisible());
  EXPECT_FALSE(form.EComm->isEnabled()) << "the header stays read-only";
  lines->GetDataSet()->First();
  QString shown;
  amb::test::onModal([&](QWidget* W) {
    auto* line = qobject_cast<TFormZakClmLst*>(W);
    ASSERT_NE(line, nullptr) << W->metaObject()->className();
    shown = line->Requested.EDescr->text();
    EXPECT_FALSE(line->Requested.EDescr->isEnabled() && !line->Requested.EDescr->isReadOnly());
    line->BtnCancel->click();
  });
  QTest::mouseClick(lines->ButtonBar->widgetForAction(lines->BtnView), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(shown, U("А4, 500 листов"));
  amb::test::cancelModalAnswers();
  {
    // Left unsaved, what its pages stored is asked about and taken back.
    amb::test::ScriptedPrompter leaving;
    if (form.MustAskSave()) leaving.Answer(IDNO);
    form.BtnCancel->click();
  }
}

TEST_F(ZakClaimLinesTest, LineWindowSumsAndConfirmedPanel) {
  Admin->Exec(U("DELETE FROM ZakClaimLst"));
  TFormZakClm form;
  TGridZakClmLst* lines = OpenLines(form);
  ASSERT_NE(lines, nullptr);
  QStringList seen;
  amb::test::onModal([&](QWidget* W) {
    auto* line = qobject_cast<TFormZakClmLst*>(W);
    ASSERT_NE(line, nullptr) << W->metaObject()->className();
    line->activateWindow();
    QApplication::setActiveWindow(line);
    QApplication::processEvents();
    auto type = [&](TFldEdit* E, const QString& Text, const TFormZakClmLst::TPanel& P) {
      E->setFocus();
      E->selectAll();
      QTest::keyClicks(E, Text);
      QTest::keyClick(E, Qt::Key_Tab);
      QApplication::processEvents();
      QString shown = P.ECost->text() + QLatin1Char('/') + P.ESumAll->text();
      seen << shown.remove(QLatin1Char(' '));
    };
    seen << line->Requested.EQuantity->text().trimmed();
    EXPECT_FALSE(line->Confirmed.EQuantity->isEnabled()) << "not confirmed yet";
    type(line->Requested.ECost, QStringLiteral("10"), line->Requested);
    type(line->Requested.EQuantity, QStringLiteral("0,005"), line->Requested);
    line->Requested.EDescr->setFocus();
    line->Requested.EDescr->setText(U("Бумага"));
    QTest::keyClick(line->Requested.EDescr, Qt::Key_Tab);
    // Ticked: the requested values are copied and may be changed by the procurement right.
    QTest::mouseClick(line->EConfirm, Qt::LeftButton, {}, QPoint(6, line->EConfirm->height() / 2));
    QApplication::processEvents();
    seen << line->Confirmed.EDescr->text() + QLatin1Char('/') + line->Requested.ESumAll->text() + QLatin1Char('/') + line->Confirmed.ESumAll->text();
    EXPECT_TRUE(line->Confirmed.EQuantity->isEnabled());
    type(line->Confirmed.EQuantity, QStringLiteral("3"), line->Confirmed);
    type(line->Confirmed.ECost, QStringLiteral("0"), line->Confirmed);
    line->BtnOk->click();
  });
  lines->BtnAdd->trigger();
  QApplication::processEvents();
  ASSERT_EQ(seen.size(), 6);
  EXPECT_EQ(seen.join(QLatin1Char(' ')).toStdString(), U("1 10,00/10,00 0,00/0,05 Бумага/0,05/0,05 0,00/0,00 0,00/0,00").toStdString());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Confirm || '/' || Quantity || '/' || Cost || '/' || SumAll || '/' || NewQuantity || '/' ||"
                                  " NewCost || '/' || NewSumAll || '/' || NewDescr FROM ZakClaimLst WHERE HdrCode = 1")).toStdString(),
            U("1/0.005/0.0000/0.0500/3.000/0.0000/0.0000/Бумага").toStdString());
  {
    // Left unsaved, what its pages stored is asked about and taken back.
    amb::test::ScriptedPrompter leaving;
    if (form.MustAskSave()) leaving.Answer(IDNO);
    form.BtnCancel->click();
  }
}

// Claims taken into a procurement: equal confirmed lines merge and add to an equal line, other
// claims and lines summing to zero stay out, another procurement's line is never touched.
class ZakTakeClaimsTest : public ZakClaimTest {
protected:
  void SetUp() override {
    ZakClaimTest::SetUp();
    Admin->Exec(U(
        "INSERT INTO ZakClaim (Id, Reg, NumReg, DateReg, Status, ZakCode) VALUES"
        " (1, 20, 1, '2026-02-01', 1, 0), (2, 20, 2, '2026-02-02', 1, 0), (3, 20, 3, '2026-02-03', 0, 0), (4, 20, 4, '2026-02-04', 2, 8202);"
        "INSERT INTO ZakClaimLst (Id, HdrCode, Confirm, SumAll, NewNomCode, NewDescr, NewCOSGU, NewCbc, NewOKDP, NewOrd, NewOKPD, NewModel,"
        " NewEDIzm, NewQuantity, NewCost, NewSumAll) VALUES"
        " (1, 1, 1, 20, 7, 'Бумага', '340', NULL, '1', 1, NULL, 'A4', 1, 2, 10, 20),"
        " (2, 1, 1, -5, 7, 'Возврат', '340', NULL, '1', 1, NULL, 'A4', 1, 1, 5, -5),"
        " (3, 1, 1, 5, 7, 'Возврат', '340', NULL, '1', 1, NULL, 'A4', 1, 1, 5, 5),"
        " (4, 1, 0, 9, 7, 'Не подтверждено', '340', NULL, '1', 1, NULL, 'A4', 1, 1, 9, 9),"
        " (5, 2, 1, 20, 7, 'Бумага', '340', NULL, '1', 1, NULL, 'A4', 1, 2, 10, 20),"
        " (6, 3, 1, 7, 7, 'Предварительная', '340', NULL, '1', 1, NULL, 'A4', 1, 1, 7, 7),"
        " (7, 4, 1, 8, 7, 'Принятая', '340', NULL, '1', 1, NULL, 'A4', 1, 1, 8, 8);"
        "INSERT INTO ZakLst (Id, HdrCode, HdrKind, NomCode, Descr, COSGU, OKDP, Ord, Model, EDIzm, Quantity, Cost, SumAll) VALUES"
        " (100, 8202, 1, 7, 'Бумага', '340', '1', 1, 'A4', 1, 2, 10, 5)"));
  }
  QString Lines() {
    return Scalar(QStringLiteral("SELECT string_agg(HdrCode || ':' || Descr || '/' || Quantity || '/' || SumAll, ',' ORDER BY HdrCode, Descr)"
                                 " FROM ZakLst"));
  }
  QString Claims() {
    return Scalar(QStringLiteral("SELECT string_agg(Id || ':' || Status || '/' || ZakCode, ',' ORDER BY Id) FROM ZakClaim"));
  }
  // Form shown with its item lines page clicked open; that page's list.
  static TGridZakLstZak* ShowLinesPage(TFormZakHdr& Form) {
    Form.show();
    QApplication::processEvents();
    QTabBar* bar = Form.Pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Form.Pages->indexOf(Form.PgLst)).center());
    QApplication::processEvents();
    return Form.PgLst->findChild<TGridZakLstZak*>();
  }
};

TEST_F(ZakTakeClaimsTest, FromTheItemLinesPageAndAgain) {
  auto rec = std::make_unique<TLogRecAvto>(QStringLiteral("ZakHdr"));
  rec->FindField(QStringLiteral("Id"))->SetValue(Variant(8201));
  ASSERT_TRUE(rec->Read());
  TFormZakHdr form;
  form.SetModeAndRecord(actChange, rec.get());
  auto* page = ShowLinesPage(form);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->BtnFromClaims, nullptr);
  QStringList offered;
  amb::test::onModal([&](QWidget* W) {
    auto* selector = qobject_cast<TGridZakClmWork*>(W);
    ASSERT_NE(selector, nullptr) << W->metaObject()->className();
    offered = Column(*selector, "NumReg");
    ASSERT_TRUE(selector->GetDataSet()->Locate(QStringLiteral("Id"), Variant(1), 0));
    selector->BtnSelect->trigger();
  });
  page->BtnFromClaims->trigger();
  QApplication::processEvents();
  EXPECT_EQ(offered.join(QLatin1Char(',')), QStringLiteral("1,2,"));
  EXPECT_EQ(Lines(), U("8201:Бумага/2.000/20.0000,8202:Бумага/2.000/5.0000"));
  EXPECT_EQ(Claims(), QStringLiteral("1:2/8201,2:1/0,3:0/0,4:2/8202"));

  // The second run adds to the first run's line; claims not drawn up are passed over.
  ZakTakeClaims(8201, {2, 3, 4, 1});
  EXPECT_EQ(Lines(), U("8201:Бумага/2.000/40.0000,8202:Бумага/2.000/5.0000"));
  EXPECT_EQ(Claims(), QStringLiteral("1:2/8201,2:2/8201,3:0/0,4:2/8202"));
  {
    // Left unsaved, what its pages stored is asked about and taken back.
    amb::test::ScriptedPrompter leaving;
    if (form.MustAskSave()) leaving.Answer(IDNO);
    form.BtnCancel->click();
  }
}

// A new procurement is stored when its lines are first taken from claims, as the page's own add
// stores it; a procurement that cannot be stored says why and offers no claims.
TEST_F(ZakTakeClaimsTest, ANewProcurementIsStoredFirst) {
  const struct {
    const char* Name;
    bool Typed;
  } cases[] = {{"typed", true}, {"without a type", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Admin->Exec(U("DELETE FROM ZakLst WHERE HdrCode NOT IN (8201, 8202); DELETE FROM ZakHdr WHERE Id NOT IN (8201, 8202);"
                  "UPDATE ZakClaim SET Status = 1, ZakCode = 0 WHERE Id = 1;"
                  "DELETE FROM ZakType WHERE Id = 1; INSERT INTO ZakType (Id, name, del, ByKotir) VALUES (1, 'Котировки', 0, 1)"));
    auto rec = std::make_unique<TLogRecAvto>(QStringLiteral("ZakHdr"));
    rec->ClearValues();
    rec->FindField(QStringLiteral("NumReg"))->SetAsInteger(7);
    rec->FindField(QStringLiteral("DateReg"))->SetValue(Variant(TDateTime::Today()));
    if (c.Typed) rec->FindField(QStringLiteral("TypeCode"))->SetAsInteger(1);
    TFormZakHdr form;
    form.SetModeAndRecord(actAdd, rec.get());
    auto* page = ShowLinesPage(form);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->BtnFromClaims, nullptr);
    bool offered = false;
    amb::test::ScriptedPrompter prompter;
    if (!c.Typed) prompter.Answer(IDOK);
    amb::test::onModal([&](QWidget* W) {
      auto* selector = qobject_cast<TGridZakClmWork*>(W);
      ASSERT_NE(selector, nullptr) << W->metaObject()->className();
      offered = true;
      ASSERT_TRUE(selector->GetDataSet()->Locate(QStringLiteral("Id"), Variant(1), 0));
      selector->BtnSelect->trigger();
    });
    QTest::mouseClick(page->ButtonBar->widgetForAction(page->BtnFromClaims), Qt::LeftButton);
    QApplication::processEvents();
    const QString stored = Scalar(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM ZakHdr WHERE Id NOT IN (8201, 8202)"));
    if (c.Typed) {
      EXPECT_TRUE(offered);
      EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
      ASSERT_NE(stored, QStringLiteral("0"));
      EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Descr || '/' || SumAll, ',') FROM ZakLst WHERE HdrCode = ") + stored),
                U("Бумага/20.0000"));
      EXPECT_EQ(Scalar(QStringLiteral("SELECT ZakCode FROM ZakClaim WHERE Id = 1")), stored);
    } else {
      EXPECT_FALSE(offered);
      EXPECT_TRUE(prompter.Texts().value(0).contains(U("Тип закупки"))) << prompter.Texts().join(QLatin1Char('|')).toStdString();
      EXPECT_EQ(stored, QStringLiteral("0"));
    }
    amb::test::cancelModalAnswers();
    {
      // Left unsaved, what its pages stored is asked about and taken back.
      amb::test::ScriptedPrompter leaving;
      if (form.MustAskSave()) leaving.Answer(IDNO);
      form.BtnCancel->click();
    }
    QApplication::processEvents();
  }
}

// A line without an item, a model, a code or an order merges into the equal line already taken.
TEST_F(ZakTakeClaimsTest, LinesWithEmptyValuesMergeAsOthers) {
  Admin->Exec(U("INSERT INTO ZakClaim (Id, Reg, NumReg, DateReg, Status, ZakCode) VALUES (10, 20, 10, '2026-02-10', 1, 0),"
                " (11, 20, 11, '2026-02-11', 1, 0);"
                "INSERT INTO ZakClaimLst (Id, HdrCode, Confirm, SumAll, NewNomCode, NewDescr, NewCOSGU, NewCbc, NewOKDP, NewOrd, NewOKPD,"
                " NewModel, NewEDIzm, NewQuantity, NewCost, NewSumAll) VALUES"
                " (10, 10, 1, 3, NULL, 'Ручка', '340', NULL, NULL, NULL, NULL, NULL, 1, 1, 3, 3),"
                " (11, 11, 1, 3, NULL, 'Ручка', '340', NULL, NULL, NULL, NULL, NULL, 1, 1, 3, 3)"));
  ZakTakeClaims(8201, {10});
  ZakTakeClaims(8201, {11});
  EXPECT_EQ(Scalar(U("SELECT count(*) || '/' || SUM(SumAll) FROM ZakLst WHERE HdrCode = 8201 AND Descr = 'Ручка'")),
            QStringLiteral("1/6.0000"));
}

TEST_F(ZakTakeClaimsTest, AFailureLeavesNothing) {
  Admin->Exec(U("CREATE FUNCTION zak_t_fail() RETURNS trigger LANGUAGE plpgsql AS $$"
                " BEGIN RAISE EXCEPTION 'отказ'; END $$;"
                "CREATE TRIGGER zak_t_fail BEFORE UPDATE ON ZakClaim FOR EACH ROW WHEN (NEW.Id = 2) EXECUTE FUNCTION zak_t_fail()"));
  EXPECT_THROW(ZakTakeClaims(8201, {1, 2}), EAmbError);
  Admin->Exec(U("DROP TRIGGER zak_t_fail ON ZakClaim; DROP FUNCTION zak_t_fail()"));
  EXPECT_EQ(Lines(), U("8202:Бумага/2.000/5.0000"));
  EXPECT_EQ(Claims(), QStringLiteral("1:1/0,2:1/0,3:0/0,4:2/8202"));
}

TEST_F(ZakTakeClaimsTest, TwoClerksTakeAClaimOnce) {
  // The other clerk runs the same statements on a connection of its own, holding the claim
  // while this one starts.
  std::promise<void> locked;
  std::thread other([&] {
    amb::pg::PgConnection conn(amb::test::TestDatabase::Instance().ConnInfo());
    conn.Exec(QStringLiteral("BEGIN"));
    bool first = true;
    for (QString sql : ZakTakeClaimsSql()) {
      sql.replace(QStringLiteral(":zak"), QStringLiteral("8201")).replace(QStringLiteral(":keys"), QStringLiteral("'{1}'"));
      conn.Exec(sql);
      if (first) {
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        first = false;
      }
    }
    conn.Exec(QStringLiteral("COMMIT"));
  });
  locked.get_future().wait();
  ZakTakeClaims(8201, {1});
  other.join();
  EXPECT_EQ(Lines(), U("8201:Бумага/2.000/20.0000,8202:Бумага/2.000/5.0000"));
  EXPECT_EQ(Claims(), QStringLiteral("1:2/8201,2:1/0,3:0/0,4:2/8202"));
}

}  // namespace
