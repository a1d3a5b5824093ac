// Stock documents through their windows on the real test cluster: a receipt and issues typed
// as a clerk types them, the cards and entries they leave, and the header rules of the window.
#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbSpeedButton.h"
#include "AmbPageControl.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FltField.h"
#include "FltSelect.h"
#include "FldEdit.h"
#include "FormDate.h"
#include "FormDocStorno.h"
#include "FormStorDoc.h"
#include "FormStorLsn.h"
#include "FormToMFCard.h"
#include "FormString.h"
#include "ProvDiffCostForm.h"
#include "MfRec.h"
#include "FormAmbStyle.h"
#include "GridBilRefs.h"
#include "GridLsnAct.h"
#include "GridSMLsnEdit.h"
#include "GridStorCard.h"
#include "GridStorDoc.h"
#include "GridStorDocLsn.h"
#include "GridStorMoveNom.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "StorDef.h"
#include "StorDocFixture.h"
#include "StorRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "XLReportPoints.h"
#include "XLRun.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using stortest::OnModalOf;
using stortest::Trigger;
using stortest::Type;
using stortest::U;

// A card typed by the beginning of its nomenclature code, as a clerk picks it from the drop-down.
void TypeCard(TFormStorLsn* L, const QString& Code) {
  QApplication::setActiveWindow(L);
  L->eCardSrc->setFocus();
  L->eCardSrc->selectAll();
  amb::test::typeText(L->eCardSrc, Code);
  QTest::keyClick(L->eCardSrc, Qt::Key_Return);
}

// Card file 1 priced per card; type 11 receives into it (with entries by the template the
// document proposes), 12 issues from it. Template 1 posts a line three ways.
class StorDocWindowsTest : public stortest::StorDocTest {
protected:
  QString FixtureSql() const override {
    return U("TRUNCATE storcarddef, stordocdef, storplace, storapdef, storcard, stordoc, storlsn, storlst, storlsf, BUHPROV, buhdoper;"
             "DELETE FROM AmbIniFile; DELETE FROM AmbLocks;"
             "INSERT INTO storcarddef (KeyCard, Name, Cost) VALUES (1, 'Материалы', 1);"
             "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, accsrc, accdst, costsrc, costdst, acclstsrc, acclstdst,"
             " defaccs, defaccd, DefOper, sprsrc, rspsrc, sklsrc) VALUES"
             " (11, 'Приходная накладная', 0, 1, 1, 1, 0, 1, 0, 1, '302.34', '105.36', 1, 1, 0, 0),"
             " (12, 'Требование', 1, 0, 1, 1, 1, 0, 1, 0, '105.36', '401.20', 0, 0, 1, 1);"
             "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1), ('W1', 2, 11), ('W1', 2, 12);"
             "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, CodeIzm) VALUES (40, 'БУМ', 'Бумага', 0, '\\', ' ', 0)"
             " ON CONFLICT DO NOTHING;"
             "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm) VALUES"
             " (1, 1, 'ДБ', 'КР', NULL, NULL, 'Поступление'), (2, 1, '401.20', 'КР', '%', 18, 'НДС'),"
             " (3, 1, 'ДБ', '302.00', '/', 0, 'Деление');"
             // Posting accounts, so that saving asks nothing about the entries.
             "DELETE FROM buhplan WHERE Plan_Id='P1';"
             "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub) VALUES ('P1','105.36','36','Запасы',0),"
             " ('P1','302.34','34','Расчеты',0), ('P1','401.20','20','Расходы',0), ('P1','302.00','00','Расчеты',0);");
  }
  QString Card() { return Scalar(QStringLiteral("SELECT COALESCE(string_agg(CntPac || '/' || CurSum::numeric(19,2), ';'), '') FROM storcard")); }

  // The document window's lines page, brought to the front; null when the window has none.
  static TGridStorDocLsn* ShowLines(TFormStorDoc* Doc) {
    Doc->PageControl->setCurrentIndex(1);
    QApplication::processEvents();
    return Doc->LinesPage();
  }

  // In the document window: adds lines through the lines page, Fill typing each one.
  static void AddLine(TFormStorDoc* Doc, const std::function<void(TFormStorLsn*)>& Fill) {
    TGridStorDocLsn* lines = ShowLines(Doc);
    ASSERT_NE(lines, nullptr);
    amb::test::onModal([Fill](QWidget* W) {
      auto* line = qobject_cast<TFormStorLsn*>(W);
      ASSERT_NE(line, nullptr) << W->windowTitle().toStdString();
      Fill(line);
    });
    Trigger(lines->FindActionControl(actAdd));
    QApplication::processEvents();
  }
};

TEST_F(StorDocWindowsTest, ReceiptThenIssuesThroughTheWindows) {
  amb::test::ScriptedPrompter prompter;
  // The receipt: a new document of the journal, one line of 10 at 12.50.
  auto receipts = Journal(11);
  amb::test::onModal([&](QWidget* W) {
    auto* doc = qobject_cast<TFormStorDoc*>(W);
    ASSERT_NE(doc, nullptr) << W->windowTitle().toStdString();
    EXPECT_EQ(FieldTextOf(doc->Record, "AccDst").trimmed(), QStringLiteral("105.36")) << "the type's default debit";
    EXPECT_EQ(FieldIntOf(doc->Record, "NumReg"), 1);
    AddLine(doc, [](TFormStorLsn* L) {
      EXPECT_FALSE(L->eCardSrc->isVisibleTo(L)) << "a receipt names its item, not a card";
      L->ENomSrc->SetKeyValue(Variant(40));
      ASSERT_TRUE(L->ENomSrc->PostToField());
      Type(L->ECostDst, QStringLiteral("12,5"));
      Type(L->ECntSrc, QStringLiteral("10"));
      Type(L->ECbc, QStringLiteral("КБК1"));
      EXPECT_EQ(FieldTextOf(L->Record, "SumDst"), QStringLiteral("125"));
      EXPECT_TRUE(amb::test::grabPng(L, amb::test::screensFolder() + QStringLiteral("/stor_line_window.png")));
      L->BtnOk->click();
    });
    EXPECT_EQ(doc->LinesPage()->EShowCount->text(), QStringLiteral(" 1 "));
    EXPECT_TRUE(amb::test::grabPng(doc, amb::test::screensFolder() + QStringLiteral("/stor_document_window.png")));
    doc->BtnOk->click();
  });
  Trigger(receipts->FindActionControl(actAdd));
  QApplication::processEvents();
  EXPECT_EQ(Card(), QStringLiteral("10.000/125.00"));
  const int receipt = Scalar(QStringLiteral("SELECT max(KeyDoc) FROM stordoc WHERE DefCode=11")).toInt();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumDst::numeric(19,2) || '/' || SumAll::numeric(19,2) FROM stordoc WHERE KeyDoc=%1").arg(receipt)),
            QStringLiteral("125.00/125.00"));
  // 125.00 by template 1: the line's own accounts, 18 % of it, and a "/" 0 line that posts 0.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Deb || '/' || Cre || ' ' || SumPrv::numeric(19,2), ';' ORDER BY KeyProv)"
                                  " FROM BUHPROV WHERE HDoc_Id=%1 AND HTable_Id='stordoc'").arg(receipt)),
            QStringLiteral("105.36/302.34 125.00;401.20/302.34 22.50;105.36/302.00 0.00"));
  receipts->Reopen();
  EXPECT_EQ(receipts->GetRecordCount(), 1);
  EXPECT_TRUE(amb::test::grabPng(receipts.get(), amb::test::screensFolder() + QStringLiteral("/stor_document_journal.png")));

  // The issue: 4 from the card, then 7 more, which the card no longer holds.
  const int card = Scalar(QStringLiteral("SELECT KeyCard FROM storcard")).toInt();
  auto issues = Journal(12);
  prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* W) {
    auto* doc = qobject_cast<TFormStorDoc*>(W);
    ASSERT_NE(doc, nullptr);
    AddLine(doc, [card](TFormStorLsn* L) {
      // The card is chosen in the card file: its filter first, then the list.
      QStringList offered;
      OnModalOf<TFormAmbStyle>([](TFormAmbStyle* F) { F->BtnOk->click(); });
      OnModalOf<TGridStorCard>([&offered, card](TGridStorCard* G) {
        TDataSet* ds = G->GetDataSet();
        for (ds->First(); !ds->Eof(); ds->Next()) offered << ds->FieldByName(QStringLiteral("KeyCard"))->AsString();
        ASSERT_TRUE(ds->Locate(QStringLiteral("KeyCard"), Variant(card), 0));
        G->PerformAction(actSelect, false);
      });
      QApplication::setActiveWindow(L);
      L->eCardSrc->setFocus();
      L->eCardSrc->Button()->click();
      QApplication::processEvents();
      EXPECT_EQ(offered, QStringList{QString::number(card)});
      EXPECT_EQ(FieldIntOf(L->Record, "CardSrc"), card);
      EXPECT_EQ(L->OstCnt->text(), QStringLiteral("10,0"));
      EXPECT_EQ(FieldFloatOf(L->Record, "CPacSrc"), 10.0) << "a chosen card offers its whole remainder";
      Type(L->ECntSrc, QStringLiteral("4"));
      EXPECT_EQ(FieldTextOf(L->Record, "SumSrc"), QStringLiteral("50"));
      L->BtnOk->click();
    });
    EXPECT_FALSE(doc->ESklSrc->isEnabled()) << "the source warehouse is locked while lines exist";
    AddLine(doc, [card](TFormStorLsn* L) {
      TypeCard(L, U("бу"));
      EXPECT_EQ(FieldIntOf(L->Record, "CardSrc"), card);
      EXPECT_EQ(L->eCardSrc->text(), U("БУМ"));
      EXPECT_EQ(L->lCardSrcName->text(), U("Бумага"));
      Type(L->ECntSrc, QStringLiteral("7"));
      EXPECT_EQ(FieldFloatOf(L->Record, "CPacSrc"), 7.0) << L->ECntSrc->text().toStdString();
      L->BtnOk->click();
      QApplication::processEvents();
      EXPECT_TRUE(L->isVisible()) << "the refused line stays in its window";
      amb::test::leaveWithoutSaving([L] { L->BtnCancel->click(); });
    });
    doc->BtnOk->click();
  });
  Trigger(issues->FindActionControl(actAdd));
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("НЕЛЬЗЯ СПИСАТЬ!!!\r\nНа карточке останется отрицательное количество: -1,0")});
  EXPECT_EQ(Card(), QStringLiteral("6.000/75.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) || '/' || sum(CPacSrc) FROM storlsn WHERE DefCode=12")), QStringLiteral("1/4.000"));
}

// "Добавить еще" three times, then a cancel: three lines stay and the list stands on the third.
TEST_F(StorDocWindowsTest, AddNextThreeTimesThenCancel) {
  auto receipts = Journal(11);
  std::function<void(TFormStorLsn*, int)> fill = [&fill](TFormStorLsn* L, int N) {
    if (N == 3) {
      L->BtnCancel->click();
      return;
    }
    L->ENomSrc->SetKeyValue(Variant(40));
    ASSERT_TRUE(L->ENomSrc->PostToField());
    Type(L->ECostDst, QStringLiteral("2"));
    Type(L->ECntSrc, QString::number(N + 1));
    Type(L->ECbc, QStringLiteral("КБК1"));
    OnModalOf<TFormStorLsn>([&fill, N](TFormStorLsn* next) {
      EXPECT_EQ(FieldIntOf(next->Record, "NomSrc"), 40) << "the next line keeps the item";
      EXPECT_EQ(FieldFloatOf(next->Record, "CPacSrc"), 0.0) << "but not the quantity";
      fill(next, N + 1);
    }, L);
    L->BtnAddNext->click();
  };
  int lastKey = -1;
  amb::test::onModal([&](QWidget* W) {
    auto* doc = qobject_cast<TFormStorDoc*>(W);
    ASSERT_NE(doc, nullptr);
    AddLine(doc, [&fill](TFormStorLsn* L) { fill(L, 0); });
    lastKey = FieldIntOf(doc->LinesPage()->DataRec, "keylsn");
    EXPECT_EQ(doc->LinesPage()->EShowCount->text(), QStringLiteral(" 3 "));
    doc->BtnOk->click();
  });
  Trigger(receipts->FindActionControl(actAdd));
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(CPacSrc::text, ',' ORDER BY KeyLsn) FROM storlsn")), QStringLiteral("1.000,2.000,3.000"));
  EXPECT_EQ(lastKey, Scalar(QStringLiteral("SELECT max(KeyLsn) FROM storlsn")).toInt());
  EXPECT_EQ(Card(), QStringLiteral("6.000/12.00"));
}

// A new header equal to another document's: the question comes once; "No" keeps editing and
// saves without asking again.
TEST_F(StorDocWindowsTest, DuplicateHeaderAskedOnce) {
  Admin->Exec(QStringLiteral("INSERT INTO stordoc (DefCode, NumReg, NumDem, DateReg, SprSrc, CodeSrc, AccSrc, AccDst, BudCode, Plan_Id, Reg)"
                             " VALUES (11, '1', '1', CURRENT_DATE, 1, 0, '302.34', '105.36', 1, 'P1', 0)"));
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo();
  auto receipts = Journal(11);
  amb::test::onModal([&](QWidget* W) {
    auto* doc = qobject_cast<TFormStorDoc*>(W);
    ASSERT_NE(doc, nullptr);
    Type(doc->eNumReg, QStringLiteral("1"));
    Type(doc->eNumDoc, QStringLiteral("1"));
    doc->BtnOk->click();
  });
  Trigger(receipts->FindActionControl(actAdd));
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Уже есть документ с таким заголовком.\r\nБудете дальше редактировать?")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM stordoc WHERE NumReg='1'")), QStringLiteral("2"));
}

// "Изменение выделенных" with nothing ticked is refused; with only "Дебет" ticked it moves the
// marked lines to a card of the new account and changes nothing else.
TEST_F(StorDocWindowsTest, MassChangeOfTheDebit) {
  Admin->Exec(U("UPDATE stordocdef SET acclstsrc=1 WHERE keydoc=11;"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, AccSrc, AccDst, BudCode, Plan_Id, Reg)"
                " VALUES (900, 11, '5', CURRENT_DATE, '302.34', '105.36', 1, 'P1', 0);"
                "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, BudCode, NomSrc, NomDst, AccSrc, AccDst, Cbc, Oper,"
                " CPacSrc, CntSrc, CntPac, Cnt, CostDst, SumDst) VALUES"
                " (901, 900, 11, 2, 1, 40, 40, '302.34', '105.36', 'К1', 1, 10, 10, 10, 10, 2, 20),"
                " (902, 900, 11, 2, 1, 40, 40, '302.34', '105.36', 'К1', 1, 5, 5, 5, 5, 2, 10);"
                "SELECT StorLsnCardAdd(901); SELECT StorLsnCardAdd(902); SELECT StorDocCalcSum(900);"));
  Section->SetPlace(U("W2"));
  Section->SetPlace(U("W1"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  auto receipts = Journal(11);
  ASSERT_EQ(receipts->GetRecordCount(), 1);
  amb::test::onModal([&](QWidget* W) {
    auto* doc = qobject_cast<TFormStorDoc*>(W);
    ASSERT_NE(doc, nullptr);
    TGridStorDocLsn* lines = doc->LinesPage();
    const bool ready = lines && lines->nChgSel->isEnabled();
    EXPECT_TRUE(ready) << "the utility is offered on a changeable list";
    if (!ready) {
      doc->BtnCancel->click();
      return;
    }
    // The current (first) line only.
    OnModalOf<TFormLsnChg>([](TFormLsnChg* Chg) {
      Chg->BtnOk->click();
      QApplication::processEvents();
      EXPECT_TRUE(Chg->isVisible()) << "nothing ticked: the dialog stays";
      Chg->LAccDst->setChecked(true);
      Chg->EAccDst->setFocus();
      Chg->EAccDst->selectAll();
      amb::test::typeText(Chg->EAccDst, QStringLiteral("105.34"));
      Chg->EAccDst->SetKeyValue(Variant(QStringLiteral("105.34")));
      ASSERT_TRUE(Chg->EAccDst->PostToField());
      Chg->ECbc->setText(QStringLiteral("ЧУЖОЙ"));
      Chg->BtnOk->click();
    });
    lines->nChgSel->trigger();
    QApplication::processEvents();
    doc->BtnOk->click();
  });
  Trigger(receipts->FindActionControl(actChange));
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет отмеченных")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyLsn || ':' || AccSrc || '/' || AccDst || '/' || Cbc || '/' || Oper, ';' ORDER BY KeyLsn)"
                                  " FROM storlsn")),
            QStringLiteral("901:302.34/105.34/К1/1;902:302.34/105.36/К1/1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Account || ':' || CntPac, ';' ORDER BY Account) FROM storcard")),
            QStringLiteral("105.34:10.000;105.36:5.000"));
}

// Rows of the journal: one handed to an accountable person or accepted elsewhere cannot be
// changed; one with invoices opens for viewing only, saying why.
TEST_F(StorDocWindowsTest, JournalRowRules) {
  Admin->Exec(U("INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, RspDoc, DocSrc, DstReg) VALUES"
                " (801, 11, '1', CURRENT_DATE, 1, 'P1', 0, 0, 0, 0), (802, 11, '2', CURRENT_DATE, 1, 'P1', 0, 1, 0, 0),"
                " (803, 11, '3', CURRENT_DATE, 1, 'P1', 0, 0, 5, 7), (804, 11, '4', CURRENT_DATE, 1, 'P1', 0, 0, 0, 0);"
                "TRUNCATE BillRefs; DELETE FROM bill WHERE keybill=9901;"
                "INSERT INTO bill (keybill) VALUES (9901);"
                "INSERT INTO BillRefs (KeyBill, Tbl_Id, Doc_Id) VALUES (9901, 'StorDoc', 804);"));
  auto journal = Journal(11);
  ASSERT_EQ(journal->GetRecordCount(), 4);
  EXPECT_TRUE(TGridStorDoc::HasBills(804));
  EXPECT_FALSE(TGridStorDoc::HasBills(801));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Tbl_Id FROM BillRefs")), QStringLiteral("stordoc")) << "table ids are kept lower case";
  struct Case {
    int Key;
    bool Changeable;
    const char* Message;
  } cases[] = {{801, true, ""}, {802, false, ""}, {803, false, ""}, {804, true, "Изменения невозможны - есть счет-фактуры."}};
  for (const Case& c : cases) {
    TDataSet* ds = journal->GetDataSet();
    for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("KeyDoc"))->AsInteger() != c.Key;) ds->Next();
    ASSERT_FALSE(ds->Eof()) << c.Key;
    QApplication::processEvents();
    auto* change = qobject_cast<QAction*>(journal->FindActionControl(actChange));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->isEnabled(), c.Changeable) << c.Key;
    if (!c.Changeable) continue;
    amb::test::ScriptedPrompter prompter;
    if (*c.Message) prompter.Answer(IDOK);
    int mode = -1;
    amb::test::onModal([&mode](QWidget* W) {
      auto* doc = qobject_cast<TFormStorDoc*>(W);
      ASSERT_NE(doc, nullptr);
      mode = doc->Mode;
      doc->BtnCancel->click();
    });
    change->trigger();
    QApplication::processEvents();
    EXPECT_EQ(mode, *c.Message ? actView : actChange) << c.Key;
    EXPECT_EQ(prompter.Texts().join(QLatin1Char('|')), U(c.Message)) << c.Key;
  }
  EXPECT_EQ(TGridStorDoc::NoticeText(3), QStringLiteral("><"));
}

// With acts in use, "Списано с актов" of the document lists the act lines written off into any
// of its lines, that of a line window those of the line; neither offers a command.
TEST_F(StorDocWindowsTest, ActWriteOffsOfTheDocumentAndOfALine) {
  StorActHooks::ActsInUse = [] { return true; };
  Admin->Exec(U("TRUNCATE StorLsnJoin, SmHdr, SmLsn;"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg) VALUES (900, 12, '7', CURRENT_DATE, 1, 'P1', 0);"
                "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, NomSrc, CPacSrc, CostSrc, SumSrc) VALUES"
                " (9001, 900, 12, 40, 12, 5, 60), (9002, 900, 12, 40, 1, 5, 5);"
                "INSERT INTO SmHdr (HdrKey, DocKind, RegNum, RegDate) VALUES (500, 2, 'A-1', '2024-03-01'), (501, 2, 'A-2', '2024-03-02');"
                "INSERT INTO SmLsn (LsnKey, HdrCode, NomCode, Cnt, Cost) VALUES (5001, 500, 40, 10, 6), (5002, 500, 40, 2, 6), (5101, 501, 40, 1, 6);"
                "INSERT INTO StorLsnJoin (DocCode, LsnCode, SrcTbl, HSrcId, SrcId, Cnt) VALUES (900, 9001, 'SmLsn', 500, 5001, 10),"
                " (900, 9001, 'SmLsn', 500, 5002, 2), (900, 9002, 'SmLsn', 501, 5101, 1);"));
  const auto rows = [](TGridLsnAct* G) {
    QStringList out;
    if (!G) return out;
    TDataSet* ds = G->GetDataSet();
    for (ds->First(); ds->Active() && !ds->Eof(); ds->Next())
      out << ds->FieldByName(QStringLiteral("RegNum"))->AsString() + QLatin1Char('/') + ds->FieldByName(QStringLiteral("Cnt"))->AsString();
    out.sort();
    return out;
  };
  auto journal = Journal(12);
  QStringList docRows, lineRows;
  bool docCommands = true, lineCommands = true;
  amb::test::onModal([&](QWidget* W) {
    auto* doc = qobject_cast<TFormStorDoc*>(W);
    ASSERT_NE(doc, nullptr);
    int at = -1;
    for (int i = 0; i < doc->PageControl->count(); ++i)
      if (doc->PageControl->tabText(i) == U("Списано с актов")) at = i;
    ASSERT_GE(at, 0);
    ASSERT_TRUE(doc->PageControl->isTabVisible(at));
    QTest::mouseClick(doc->PageControl->tabBar(), Qt::LeftButton, {}, doc->PageControl->tabBar()->tabRect(at).center());
    QApplication::processEvents();
    auto* acts = doc->findChild<TGridLsnAct*>();
    docRows = rows(acts);
    doc->resize(900, 420);
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(doc, amb::test::screensFolder() + QStringLiteral("/stor_doc_act_writeoffs.png")));
    docCommands = acts && (acts->FindActionControl(actAdd) || acts->FindActionControl(actDelete)) &&
                  (acts->BtnAdd->isVisible() || acts->BtnDelete->isVisible());
    TGridStorDocLsn* lines = ShowLines(doc);
    ASSERT_NE(lines, nullptr);
    TDataSet* ds = lines->GetDataSet();
    for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("keylsn"))->AsInteger() != 9001;) ds->Next();
    amb::test::onModal([&](QWidget* L) {
      auto* line = qobject_cast<TFormStorLsn*>(L);
      ASSERT_NE(line, nullptr);
      lineRows = rows(line->GridAct);
      lineCommands = line->GridAct && (line->GridAct->BtnAdd->isVisible() || line->GridAct->BtnDelete->isVisible());
      line->BtnCancel->click();
    });
    Trigger(lines->FindActionControl(actView));
    QApplication::processEvents();
    doc->BtnCancel->click();
  });
  Trigger(journal->FindActionControl(actView));
  QApplication::processEvents();
  StorActHooks::ActsInUse = nullptr;
  EXPECT_EQ(docRows, (QStringList{"A-1/10", "A-1/2", "A-2/1"}));
  EXPECT_EQ(lineRows, (QStringList{"A-1/10", "A-1/2"}));
  EXPECT_FALSE(docCommands);
  EXPECT_FALSE(lineCommands);
}

// The lines page offers each bulk command only for the types it fits.
TEST_F(StorDocWindowsTest, BulkCommandsFollowTheType) {
  Admin->Exec(U("INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, accsrc, accdst, costsrc, costdst) VALUES"
                " (13, 'Выдача с ценами', 1, 0, 1, 1, 1, 1);"
                "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 2, 13);"
                "INSERT INTO storapdef (DefCode, ApType, Src, Dst) VALUES (13, 8, 1, 1);"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, RspDoc, DocSrc) VALUES"
                " (821, 11, '1', CURRENT_DATE, 1, 'P1', 0, 0, 0), (822, 12, '2', CURRENT_DATE, 1, 'P1', 0, 0, 0),"
                " (823, 13, '3', CURRENT_DATE, 1, 'P1', 0, 0, 0);"));
  Section->DocDefs().Load();
  struct TCase {
    int Type;
    const char* Shown;
  } cases[] = {
      {11, "BtnFromMF,BtnAddBill"},
      {12, "BtnMove,BtnAddMarked"},
      {13, "BtnAllPrizn,BtnReval,BtnMove,BtnToMF,BtnAddMarked,BtnPrvDiff"},
  };
  for (const TCase& c : cases) {
    auto journal = Journal(c.Type);
    ASSERT_EQ(journal->GetRecordCount(), 1) << c.Type;
    QStringList shown;
    amb::test::onModal([&](QWidget* W) {
      auto* doc = qobject_cast<TFormStorDoc*>(W);
      ASSERT_NE(doc, nullptr);
      if (TGridStorDocLsn* lines = ShowLines(doc))
        for (QAction* a : {lines->BtnAllPrizn, lines->BtnReval, lines->BtnMove, lines->BtnToMF, lines->BtnAddMarked, lines->BtnFromMF,
                           lines->BtnAddBill, lines->BtnSmLsn, lines->BtnPrvDiff})
          if (a->isVisible()) shown << a->objectName();
      doc->BtnCancel->click();
    });
    Trigger(journal->FindActionControl(actChange));
    QApplication::processEvents();
    EXPECT_EQ(shown.join(QLatin1Char(',')), QString::fromLatin1(c.Shown)) << c.Type;
  }
}

// "Доб.по СФ" through the receipt's window: the filter asked, the incoming invoice chosen, its
// items become lines, the invoice is linked and its sums are the document's demanded ones; a
// second time the document is refused.
TEST_F(StorDocWindowsTest, LinesFromAnInvoiceThroughTheWindow) {
  Admin->Exec(U("TRUNCATE BillRefs; DELETE FROM listnom WHERE KeyBill IN (9907, 9908); DELETE FROM listtax WHERE KeyBill IN (9907, 9908);"
                "DELETE FROM bill WHERE keybill IN (9907, 9908);"
                "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SumPrc, Reg, BudCode) VALUES"
                " (9907, 1, 'СФ-7', CURRENT_DATE, 36, 0, 1), (9908, 0, 'СФ-8', CURRENT_DATE, 10, 0, 1);"
                "INSERT INTO listtax (keylst, KeyBill, SumAll) VALUES (99079, 9907, 6);"
                "INSERT INTO listnom (keylsn, KeyBill, CodeNom, EdIzm, Quantity, Cost, SumAll) VALUES (99071, 9907, 40, 0, 3, 12, 36);"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, RspDoc, DocSrc) VALUES (831, 11, '31', CURRENT_DATE, 1, 'P1', 0, 0, 0);"));
  auto journal = Journal(11);
  ASSERT_TRUE(journal->GetDataSet()->Locate(QStringLiteral("KeyDoc"), Variant(831), 0));
  QStringList offered, refused;
  amb::test::ScriptedPrompter prompter;
  amb::test::onModal([&](QWidget* W) {
    auto* doc = qobject_cast<TFormStorDoc*>(W);
    ASSERT_NE(doc, nullptr);
    TGridStorDocLsn* lines = ShowLines(doc);
    ASSERT_NE(lines, nullptr);
    // The filter comes first, then the invoices no document has.
    OnModalOf<TFormAmbStyle>([&](TFormAmbStyle* F) {
      OnModalOf<TGridBilNotRefs>([&](TGridBilNotRefs* L) {
        TDataSet* ds = L->GetDataSet();
        for (ds->First(); !ds->Eof(); ds->Next()) offered << ds->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed();
        ASSERT_TRUE(ds->Locate(QStringLiteral("KeyBill"), Variant(9907), 0));
        Trigger(L->FindActionControl(actSelect));
      });
      F->BtnOk->click();
    });
    Trigger(lines->BtnAddBill);
    QApplication::processEvents();
    // Once linked, the command refuses before any list.
    prompter.Answer(IDOK);
    Trigger(lines->BtnAddBill);
    refused = prompter.Texts();
    // The header was stored with the lines: the clerk leaves by "Сохранить".
    doc->BtnOk->click();
  });
  Trigger(journal->FindActionControl(actChange));
  QApplication::processEvents();
  EXPECT_EQ(offered, QStringList{U("СФ-7")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(NomSrc || ' ' || Cnt::numeric(9,0) || ' ' || SumDst::numeric(9,2), ',') FROM storlsn WHERE DocCode=831")),
            QStringLiteral("40 3 36.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyBill || ':' || Doc_Id, ',') FROM BillRefs")), QStringLiteral("9907:831"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumDem::numeric(9,2) || '/' || TaxDem::numeric(9,2) FROM stordoc WHERE KeyDoc=831")), QStringLiteral("36.00/6.00"));
  EXPECT_EQ(refused, QStringList{U("Уже есть присоедененные счета-фактуры.")});
}

// "Переоценка" and "Разница цен" through the document's window: a coefficient of 0 is refused,
// 1,5 revalues the chosen card (those of another centre not offered), and the difference's
// template goes with the header.
TEST_F(StorDocWindowsTest, RevaluationAndPriceDifferenceThroughTheWindow) {
  Admin->Exec(U("INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, accsrc, accdst, costsrc, costdst) VALUES (14, 'Переоценка', 1, 1, 1, 1, 1, 1);"
                "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 2, 14);"
                "INSERT INTO storcard (KeyCard, DefCode, NomCode, PacCode, EdPac, Cost, CntPac, CurSum, RestCntPac, Account, Plan_Id, BudCode, Reg) VALUES"
                " (841, 1, 40, 0, 1, 10, 3, 30, 3, '105.36', 'P1', 1, 1), (843, 1, 40, 0, 1, 10, 1, 10, 1, '105.36', 'P1', 1, 2);"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, RspDoc, DocSrc, AccDst) VALUES"
                " (842, 14, '42', CURRENT_DATE, 1, 'P1', 1, 0, 0, '105.36');"
                // A difference template with its accounts named.
                "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm) VALUES (5, 5, '105.36', '401.20', NULL, NULL, 'Дооценка');"
                // The clerk works in every centre.
                "DELETE FROM CouHdrRights; INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (") +
              QString::number(CurrentDatabase()->GetUserCode()) + QStringLiteral(", 2);"));
  ResetCouRights();
  Section->DocDefs().Load();
  auto journal = Journal(14);
  ASSERT_TRUE(journal->GetDataSet()->Locate(QStringLiteral("KeyDoc"), Variant(842), 0));
  amb::test::ScriptedPrompter prompter;
  QStringList asked, cards;
  QString diff;
  amb::test::onModal([&](QWidget* W) {
    auto* doc = qobject_cast<TFormStorDoc*>(W);
    ASSERT_NE(doc, nullptr);
    TGridStorDocLsn* lines = ShowLines(doc);
    ASSERT_NE(lines, nullptr);
    const auto coefficient = [&](const QString& Text, std::function<void()> Then) {
      OnModalOf<TFormString>([&asked, Text, Then](TFormString* F) {
        asked << F->windowTitle();
        F->EValue->setText(Text);
        F->EValue->PostToField();
        if (Then) Then();
        F->BtnOk->click();
      });
    };
    prompter.Answer(IDOK);
    coefficient(QStringLiteral("0"), nullptr);
    Trigger(lines->BtnReval);
    QApplication::processEvents();
    // The filter of the source card file, then its cards of the document's centre.
    coefficient(QStringLiteral("1,5"), [&cards] {
      OnModalOf<TFormAmbStyle>([&cards](TFormAmbStyle* F) {
        OnModalOf<TGridStorCard>([&cards](TGridStorCard* L) {
          TDataSet* ds = L->GetDataSet();
          for (ds->First(); !ds->Eof(); ds->Next()) cards << ds->FieldByName(QStringLiteral("KeyCard"))->AsString();
          ds->First();
          QObject* select = L->FindActionControl(actSelect);
          Trigger(select);
        });
        F->BtnOk->click();
      });
    });
    Trigger(lines->BtnReval);
    QApplication::processEvents();
    OnModalOf<TProvDiffCostForm>([&diff](TProvDiffCostForm* F) {
      diff = F->ESumDif->text();
      F->EPrvDiff->SetKeyValue(Variant(5));
      F->BtnOk->click();
    });
    Trigger(lines->BtnPrvDiff);
    QApplication::processEvents();
    doc->BtnOk->click();
  });
  Trigger(journal->FindActionControl(actChange));
  QApplication::processEvents();
  EXPECT_EQ(asked, (QStringList{U("Введите коэффициент"), U("Введите коэффициент")}));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Недопустимое значение")});
  EXPECT_EQ(cards, QStringList{QStringLiteral("841")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(CardSrc || ' ' || CostDst::numeric(9,2) || ' ' || SumDst::numeric(9,2), ',') FROM storlsn WHERE DocCode=842")),
            QStringLiteral("841 15.00 45.00"));
  EXPECT_TRUE(diff.contains(QStringLiteral("15"))) << diff.toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT PrvDiff FROM stordoc WHERE KeyDoc=842")), QStringLiteral("5"));
  Admin->Exec(QStringLiteral("DELETE FROM CouHdrRights;"));
  ResetCouRights();
}

// "Утилиты" is there for issues that carry both prices; the marked documents and the current
// one become cards, and each one done loses its mark.
TEST_F(StorDocWindowsTest, JournalSendsIssuesToAssets) {
  Admin->Exec(U("INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, accsrc, accdst, costsrc, costdst) VALUES"
                " (13, 'Передача в эксплуатацию', 1, 0, 1, 1, 1, 1);"
                "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 2, 13);"
                "DELETE FROM TblToTbl WHERE SrcTbl='storlsn'; DELETE FROM MFCard WHERE Comm LIKE 'Док.STOR%';"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, RspDoc, DocSrc, RspSrc) VALUES"
                " (811, 13, '1', CURRENT_DATE, 1, 'P1', 0, 0, 0, 7), (812, 13, '2', CURRENT_DATE, 1, 'P1', 0, 0, 0, 7),"
                " (813, 13, '3', CURRENT_DATE, 1, 'P1', 0, 0, 0, 7);"
                "INSERT INTO storlsn (KeyLsn, DocCode, BudCode, NomSrc, Cnt, CostDst) VALUES"
                " (8111, 811, 1, 40, 2, 10), (8121, 812, 1, 40, 1, 20), (8131, 813, 1, 40, 1, 30);"));
  // The section learns the new type.
  Section->DocDefs().Load();
  for (int type : {11, 12}) {
    auto other = Journal(type);
    EXPECT_FALSE(other->NUtil->menuAction()->isVisible()) << type;
  }
  auto journal = Journal(13);
  ASSERT_TRUE(journal->NUtil->menuAction()->isVisible());
  ASSERT_EQ(journal->GetRecordCount(), 3);
  TDataSet* ds = journal->GetDataSet();
  TAmbDBGrid* grid = journal->DataGrid();
  const auto go = [&](int Key) {
    for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("KeyDoc"))->AsInteger() != Key;) ds->Next();
  };
  go(813);
  grid->SelectedRows().SetCurrentRowSelected(true);
  go(811);
  QString caption;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormToMFCard*>(W);
    ASSERT_NE(form, nullptr);
    caption = form->windowTitle();
    form->Card()->FieldByName(QStringLiteral("Account"))->SetAsString(QStringLiteral("105.36"));
    form->EAccount->ShowFieldValue();
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  journal->NToAssets->trigger();
  QApplication::processEvents();
  EXPECT_EQ(caption, U("Карточка основного средства"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(l.DocCode || ':' || c.Cost::numeric(19,0) || ':' || c.Account, ',' ORDER BY c.OfcNum)"
                                  " FROM MFCard c JOIN TblToTbl t ON t.DstTbl='mfcard' AND t.DstID=c.i_key JOIN storlsn l ON l.KeyLsn=t.SrcID")),
            QStringLiteral("811:10:105.36,811:10:105.36,813:30:105.36"));
  EXPECT_EQ(grid->SelectedRows().Count(), 0);
  Admin->Exec(QStringLiteral("DELETE FROM TblToTbl WHERE SrcTbl='storlsn'; DELETE FROM MFCard WHERE Comm LIKE 'Док.STOR%';"));
}

// "Сч.-фактуры" shows the invoices of the current document; a link removed there clears the
// row's invoice mark once the window is closed.
TEST_F(StorDocWindowsTest, JournalBillsFollowTheDocument) {
  Admin->Exec(U("INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg) VALUES (885, 11, '5', CURRENT_DATE, 1, 'P1', 0);"
                "TRUNCATE BillRefs; DELETE FROM bill WHERE keybill=9905;"
                "INSERT INTO bill (keybill) VALUES (9905);"
                "INSERT INTO BillRefs (KeyBill, Tbl_Id, Doc_Id) VALUES (9905, 'stordoc', 885);"));
  auto journal = Journal(11);
  ASSERT_TRUE(journal->BtnBill->isVisible());
  ASSERT_TRUE(journal->GetDataSet()->Locate(QStringLiteral("KeyDoc"), Variant(885), 0));
  EXPECT_EQ(journal->GetDataSet()->FieldByName(QStringLiteral("IsBill"))->AsString(), QStringLiteral("*"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDYES);
  QString title;
  int before = -1, after = -1;
  amb::test::onModal([&](QWidget* W) {
    auto* bills = qobject_cast<TGridBilRefsByStorDoc*>(W);
    ASSERT_NE(bills, nullptr);
    title = bills->windowTitle();
    before = bills->GetRecordCount();
    bills->BtnDisconnect->trigger();
    after = bills->GetRecordCount();
    bills->close();
  });
  journal->BtnBill->trigger();
  QApplication::processEvents();
  EXPECT_EQ(title, U("Счета-фактуры документа № 5"));
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BillRefs")), QStringLiteral("0"));
  EXPECT_EQ(journal->GetDataSet()->FieldByName(QStringLiteral("KeyDoc"))->AsInteger(), 885);
  EXPECT_EQ(journal->GetDataSet()->FieldByName(QStringLiteral("IsBill"))->AsString(), QString()) << "the journal was read again";
}

// The journal's nomenclature filter keeps the documents with a line of a matching item.
TEST_F(StorDocWindowsTest, JournalFiltersByNomenclature) {
  Admin->Exec(U("INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, CodeIzm) VALUES (41, 'РУЧ', 'Ручка', 0, '\\', ' ', 0)"
                " ON CONFLICT DO NOTHING;"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg) VALUES"
                " (811, 11, '1', CURRENT_DATE, 1, 'P1', 0), (812, 11, '2', CURRENT_DATE, 1, 'P1', 0), (813, 11, '3', CURRENT_DATE, 1, 'P1', 0);"
                "INSERT INTO storlsn (KeyLsn, DocCode, NomSrc, NomDst) VALUES (8111, 811, 40, 40), (8121, 812, 41, 41), (8122, 812, 40, 40);"));
  auto journal = Journal(11);
  ASSERT_EQ(journal->GetRecordCount(), 3);
  auto* flt = static_cast<TDBFlt*>(journal->Flt);
  struct Case {
    const char* Field;
    const char* Text;
    const char* Keys;
  } cases[] = {{"FltNomName", "бум", "811,812"}, {"FltNomShifr", "РУ", "812"}, {"FltNomName", "клей", ""}};
  for (const Case& c : cases) {
    for (const char* name : {"FltNomName", "FltNomShifr"}) flt->FindFieldByName(QLatin1String(name), QStringLiteral("TFltString"))->SetIsOn(false);
    TFltField* f = flt->FindFieldByName(QLatin1String(c.Field), QStringLiteral("TFltString"));
    ASSERT_NE(f, nullptr) << c.Field;
    f->SetValueText(0, U(c.Text));
    f->SetIsOn(true);
    journal->Reopen();
    QStringList keys;
    TDataSet* ds = journal->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("KeyDoc"))->AsString();
    keys.sort();
    EXPECT_EQ(keys.join(QLatin1Char(',')), QLatin1String(c.Keys)) << c.Field << " " << c.Text;
  }
  // The type's account filters qualify their column once.
  for (const char* name : {"FltNomName", "FltNomShifr"}) flt->FindFieldByName(QLatin1String(name), QStringLiteral("TFltString"))->SetIsOn(false);
  Admin->Exec(QStringLiteral("UPDATE stordoc SET AccDst=CASE KeyDoc WHEN 813 THEN '401.20' ELSE '105.36' END"));
  auto* acc = qobject_cast<TFltSelect*>(flt->FindFieldByName(QStringLiteral("FltAccDst"), QStringLiteral("TFltAccSelect")));
  ASSERT_NE(acc, nullptr);
  acc->SetValueByShifr(QStringLiteral("401.20"));
  acc->SetIsOn(true);
  journal->Reopen();
  ASSERT_EQ(journal->GetRecordCount(), 1);
  EXPECT_EQ(journal->GetDataSet()->FieldByName(QStringLiteral("KeyDoc"))->AsInteger(), 813);
}

// "Налоги" switched to "Выделяются" takes every fee and tax back to the input price and stores
// the header at once.
TEST_F(StorDocWindowsTest, ExtractedTaxesResetThePriceKinds) {
  Admin->Exec(U("UPDATE stordocdef SET nlg=1 WHERE keydoc=11;"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, NlgType) VALUES (810, 11, '1', CURRENT_DATE, 1, 'P1', 0, 0);"
                "INSERT INTO storlsf (DocCode, CstType) VALUES (810, 1), (810, 2);"
                "INSERT INTO storlst (DocCode, CstType, Operation, Argument) VALUES (810, 2, '=', 1);"));
  Section->SetPlace(U("W2"));
  Section->SetPlace(U("W1"));
  auto journal = Journal(11);
  amb::test::ScriptedPrompter prompter;
  amb::test::onModal([](QWidget* W) {
    auto* doc = qobject_cast<TFormStorDoc*>(W);
    ASSERT_NE(doc, nullptr);
    doc->PageControl->setCurrentIndex(0);
    ASSERT_TRUE(doc->CBNlgType->isVisibleTo(doc->PDoc));
    doc->CBNlgType->setCurrentIndex(1);
    emit doc->CBNlgType->activated(1);
    QApplication::processEvents();
    doc->BtnOk->click();
  });
  Trigger(journal->FindActionControl(actChange));
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NlgType FROM stordoc WHERE KeyDoc=810")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT string_agg(CstType::text, ',') FROM storlsf) || '/' || (SELECT string_agg(CstType::text, ',') FROM storlst)")),
            QStringLiteral("0,0/0"));
}

// Visibility codes of the header: 0 hides, 1 shows, 2 makes the field and its kind mandatory.
TEST_F(StorDocWindowsTest, HeaderVisibilityCodes) {
  Admin->Exec(QStringLiteral("INSERT INTO stordocdef (keydoc, name, CDefDst, sprsrc, sprpay, skldst, SrcCou, DstCou) VALUES"
                             " (21, 'Ноль', 1, 0, 0, 0, 0, 0), (22, 'Один', 1, 1, 1, 1, 1, 1), (23, 'Два', 1, 2, 2, 2, 2, 2);"
                             "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 2, 21), ('W1', 2, 22), ('W1', 2, 23);"));
  Section->SetPlace(U("W2"));
  Section->SetPlace(U("W1"));
  ASSERT_NE(Section->DocDefs().FindDoc(23), nullptr);
  struct Case {
    int Type;
    bool Visible, Mandatory;
  } cases[] = {{21, false, false}, {22, true, false}, {23, true, true}};
  for (const Case& c : cases) {
    TStorDocRec rec;
    rec.FieldByName(QStringLiteral("DefCode"))->SetAsInteger(c.Type);
    TFormStorDoc form;
    form.SetMode(actView);
    form.SetRecord(&rec);
    form.show();
    QApplication::processEvents();
    for (TAmbEditCustom* e : {static_cast<TAmbEditCustom*>(form.ECodeSrc), static_cast<TAmbEditCustom*>(form.ESprSrc),
                              static_cast<TAmbEditCustom*>(form.ECodePay), static_cast<TAmbEditCustom*>(form.ESprPay),
                              static_cast<TAmbEditCustom*>(form.ESklDst), static_cast<TAmbEditCustom*>(form.ESrcReg),
                              static_cast<TAmbEditCustom*>(form.EDstReg)}) {
      EXPECT_EQ(e->isVisibleTo(form.PDoc), c.Visible) << c.Type << " " << e->objectName().toStdString();
      EXPECT_EQ(e->Required, c.Mandatory) << c.Type << " " << e->objectName().toStdString();
    }
    EXPECT_FALSE(form.ERspSrc->isVisibleTo(form.PDoc)) << "no code hides";
    form.SetRecord(nullptr);
  }
}

// An add in the receiving journal accepts the document sent to this centre. Two clerks accept
// it at once: the one whose mark comes second is told who has it, his accepting document stays.
TEST_F(StorDocWindowsTest, AcceptanceMarksTheSourceOnce) {
  const QString own = QString::number(OwnCouNo());
  Admin->Exec(U("INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, accsrc, accdst, costsrc, costdst, acclstsrc, acclstdst, DocDefCode)"
                " VALUES (13, 'Прием', 0, 1, 1, 1, 0, 1, 0, 1, 14), (14, 'Передача', 1, 0, 1, 1, 1, 0, 1, 0, 0);"
                "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 2, 13), ('W1', 2, 14);"
                "INSERT INTO storcard (KeyCard, DefCode, NomCode, EdPac, CntPac, Cnt, Cost, CurSum, Account, BudCode, Plan_Id)"
                " VALUES (951, 1, 40, 1, 10, 10, 12.5, 125, '105.36', 1, 'P1');"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, DstReg, DocSrc, AccSrc, AccDst) VALUES"
                " (941, 14, '1', CURRENT_DATE, 1, 'P1', 5, ") + own + U(", 0, '105.36', '401.20'),"
                " (999, 13, '1', CURRENT_DATE, 1, 'P1', 5, 0, 0, '401.20', '105.36');"
                "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, BudCode, NomSrc, NomDst, CardSrc, AccSrc, AccDst, EdpSrc, EdpDst,"
                " CPacSrc, CntSrc, CntPac, Cnt, CostSrc, CostDst, SumSrc, SumDst) VALUES"
                " (9411, 941, 14, 1, 1, 40, 40, 951, '105.36', '401.20', 1, 1, 3, 3, 3, 3, 12.5, 12.5, 37.5, 37.5);"));
  Section->SetPlace(U("W2"));
  Section->SetPlace(U("W1"));
  auto journal = Journal(13);
  struct Case {
    bool OtherFirst;
    const char* Message;
    const char* DocSrc;
  } cases[] = {{true, "Уже принято в ЦОУ 5", "999"}, {false, "", "new"}};
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("UPDATE stordoc SET DocSrc=0 WHERE KeyDoc=941"));
    amb::test::ScriptedPrompter prompter;
    if (*c.Message) prompter.Answer(IDOK);
    int accepting = 0;
    OnModalOf<TGridStorDoc>([](TGridStorDoc* Picker) {
      ASSERT_TRUE(Picker->GetDataSet()->Locate(QStringLiteral("KeyDoc"), Variant(941), 0));
      Picker->PerformAction(actSelect, false);
    });
    OnModalOf<TFormStorDoc>([&](TFormStorDoc* D) {
      accepting = FieldIntOf(D->Record, "KeyDoc");
      EXPECT_EQ(D->Mode, actChange);
      EXPECT_EQ(FieldTextOf(D->Record, "AccSrc").trimmed() + QLatin1Char('>') + FieldTextOf(D->Record, "AccDst").trimmed(),
                QStringLiteral("401.20>105.36"));
      Type(D->eDateReg, TDateTime::Today().ToDate().toString(QStringLiteral("dd.MM.yyyy")));
      // The other clerk's acceptance lands while this one is still open.
      if (c.OtherFirst) Admin->Exec(QStringLiteral("UPDATE stordoc SET DocSrc=999 WHERE KeyDoc=941"));
      D->BtnOk->click();
    }, journal.get());
    Trigger(journal->FindActionControl(actAdd));
    QApplication::processEvents();
    ASSERT_NE(accepting, 0) << c.OtherFirst;
    EXPECT_EQ(prompter.Texts().join(QLatin1Char('|')), U(c.Message)) << c.OtherFirst;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocSrc FROM stordoc WHERE KeyDoc=941")),
              *c.Message ? QLatin1String(c.DocSrc) : QString::number(accepting))
        << c.OtherFirst;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) || '/' || sum(CntPac) FROM storlsn WHERE DocCode=%1").arg(accepting)), QStringLiteral("1/3.000"))
        << "the accepting document stays with its line";
  }
}

// The register: a document without entries is one row with its sum; a second account pair shows
// neither date nor number; an equal date with another number shows the number only; a number
// and a date of more than one row close with their subtotal; a document of zero sum stays.
TEST_F(StorDocWindowsTest, RegisterBlanksRepeatedDateAndNumber) {
  Admin->Exec(U("INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, Place, SumFull) VALUES"
                " (861, 11, '1', date_trunc('month', CURRENT_DATE), 1, 'P1', 0, 'W1', 100),"
                " (862, 11, '2', date_trunc('month', CURRENT_DATE) + interval '1 day', 1, 'P1', 0, 'W1', 50),"
                " (863, 11, '3', date_trunc('month', CURRENT_DATE) + interval '1 day', 1, 'P1', 0, 'W1', 7),"
                " (864, 12, '4', date_trunc('month', CURRENT_DATE) + interval '1 day', 1, 'P1', 0, 'W1', 9),"
                " (865, 11, '5', date_trunc('month', CURRENT_DATE) + interval '2 day', 1, 'P1', 0, 'W1', 0);"
                "INSERT INTO BUHPROV (Table_Id, Doc_Id, HTable_Id, HDoc_Id, Deb, Cre, SumPrv) VALUES"
                " ('storlsn', 1, 'stordoc', 862, '105.36', '302.34', 20), ('storlsn', 2, 'stordoc', 862, '105.36', '302.34', 10),"
                " ('storlst', 3, 'stordoc', 862, '401.20', '302.34', 20);"));
  amb::test::ScriptedPrompter prompter;
  auto journal = Journal(11);
  journal->NReestr->trigger();
  QApplication::processEvents();
  TGridDocReestr_* reg = journal->Register();
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(reg->windowTitle(), U("Реестр документов Приходная накладная"));
  reg->Reopen();
  QStringList rows;
  TDataSet* ds = reg->GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList cells;
    for (const char* f : {"datereg", "numreg", "deb", "cre", "sumall", "sumdoc"}) cells << ds->FieldByName(QLatin1String(f))->DisplayText().trimmed();
    rows << cells.join(QLatin1Char('|'));
  }
  // The register's date filter starts on the current month.
  const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
  EXPECT_EQ(rows.join(QLatin1Char(';')), first.toString(QStringLiteral("dd.MM.yyyy")) + U("|1||||100,00;") +
                                             first.addDays(1).toString(QStringLiteral("dd.MM.yyyy")) +
                                             U("|2||||50,00;||105.36|302.34|30,00|;||401.20|302.34|20,00|;|Всего по 2|||50,00|50,00;|3||||7,00;Всего по ") +
                                             first.addDays(1).toString(QStringLiteral("dd.MM.yyyy")) + U("||||50,00|57,00;") +
                                             first.addDays(2).toString(QStringLiteral("dd.MM.yyyy")) + U("|5||||0,00"));
  // A date's subtotal caption is shown whole in its column.
  TAmbDBGrid* grid = reg->DataGrid();
  int dateCol = -1;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()->headerData(c, Qt::Horizontal).toString() == U("Рег.дата")) dateCol = c;
  ASSERT_GE(dateCol, 0);
  const QString subtotal = U("Всего по ") + first.addDays(1).toString(QStringLiteral("dd.MM.yyyy"));
  EXPECT_GE(grid->columnWidth(dateCol), grid->fontMetrics().horizontalAdvance(subtotal) + 4);
  ds->First();
  EXPECT_TRUE(amb::test::grabPng(reg, amb::test::screensFolder() + QStringLiteral("/stor_document_register.png")));
  reg->close();
}

// The movement list: an issue, a receipt and a transfer as one row each, a line without cards
// left out, a package size of 0 counted as 1; without priced types no price columns.
TEST_F(StorDocWindowsTest, MovementListsIssuesReceiptsAndTransfers) {
  Admin->Exec(U("INSERT INTO storcard (KeyCard, DefCode, NomCode, EdPac, CntPac, Cnt, Cost, CurSum, BudCode, Plan_Id) VALUES"
                " (971, 1, 40, 1, 0, 0, 10, 0, 1, 'P1'), (972, 1, 40, 1, 0, 0, 5, 0, 1, 'P1');"
                "INSERT INTO Firm (code, shifr, name) VALUES (7871, 'П', 'Поставщик') ON CONFLICT DO NOTHING;"
                "DELETE FROM reference WHERE code=99871; INSERT INTO reference (code, type, shifr, name, del) VALUES (99871, 'Склад', 'С', 'Склад №1', 0);"
                "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (9871, '1', 'Петров', 'Петр', 'Петрович') ON CONFLICT DO NOTHING;"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, Place, SprSrc, CodeSrc, SklSrc, RspSrc)"
                " VALUES (871, 12, '1', CURRENT_DATE, 1, 'P1', 0, 'W1', 1, 7871, 99871, 9871);"
                "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardSrc, CardDst, NomSrc, NomDst, EdpSrc, EdpDst, CntSrc, Cnt, CostSrc, CostDst)"
                " VALUES (9711, 871, 12, 971, 0, 40, 40, 0, 1, 2, 0, 10, 0), (9712, 871, 11, 0, 972, 40, 40, 1, 1, 0, 3, 0, 5),"
                " (9713, 871, 12, 971, 972, 40, 40, 1, 1, 1, 1, 10, 5), (9714, 871, 12, 0, 0, 40, 40, 1, 1, 9, 9, 1, 1);"));
  struct Case {
    bool Priced;
    const char* Rows;
  } cases[] = {{true, "9711:2.000/:20/;9712:/3.000:/15;9713:1.000/1.000:10/5"}, {false, "9711:2.000/;9712:/3.000;9713:1.000/1.000"}};
  for (const Case& c : cases) {
    if (!c.Priced) {
      Admin->Exec(QStringLiteral("UPDATE stordocdef SET costsrc=0, costdst=0"));
      Section->SetPlace(U("W2"));
      Section->SetPlace(U("W1"));
    }
    TGridStorMoveNom list;
    list.AskFilter = false;
    list.ShowPlain();
    list.Reopen();
    QStringList cols;
    list.GetColumns(cols);
    EXPECT_EQ(cols.join(QLatin1Char('|')).contains(QStringLiteral("sumsrc")), c.Priced);
    QStringList rows;
    TDataSet* ds = list.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      auto num = [ds](const char* F, int Digits) {
        TField* f = ds->FindField(QLatin1String(F));
        return f && !f->IsNull() ? QString::number(f->AsFloat(), 'f', Digits) : QString();
      };
      QString row = ds->FieldByName(QStringLiteral("keylsn"))->AsString() + QLatin1Char(':') + num("cntsrc", 3) + QLatin1Char('/') + num("cnt", 3);
      if (c.Priced) row += QLatin1Char(':') + num("sumsrc", 0) + QLatin1Char('/') + num("sumdst", 0);
      rows << row;
    }
    rows.sort();
    EXPECT_EQ(rows.join(QLatin1Char(';')), QLatin1String(c.Rows)) << c.Priced;
    // A line's sums read as money, as the prices beside them do.
    if (c.Priced) {
      for (const char* f : {"sumsrc", "sumdst"}) EXPECT_EQ(ds->FieldByName(QLatin1String(f))->DataType(), ftCurrency) << f;
    }
    ds->First();
    QStringList names;
    for (const char* f : {"SrcName", "SklSName", "RspSName"}) names << ds->FieldByName(QLatin1String(f))->AsString().trimmed();
    EXPECT_EQ(names.join(QLatin1Char('|')), U("Поставщик|Склад №1|Петров")) << "the names of the used attributes";
  }
  // From the card file window the list keeps to that card file, which the clerk cannot change.
  TGridStorCard cards;
  cards.AskFilter = false;
  cards.SetCardType(1);
  cards.nMoveNom->trigger();
  QApplication::processEvents();
  TGridStorMoveNom* fixed = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<TGridStorMoveNom*>(w); m && m->isVisible()) fixed = m;
  ASSERT_NE(fixed, nullptr);
  EXPECT_TRUE(fixed->FltCardDef->GetIsOn());
  EXPECT_FALSE(fixed->FltCardDef->UsrEdit);
  EXPECT_EQ(fixed->GetRecordCount(), 3);
  fixed->close();
}

// A copy asks its registration date: cancelled, the document opens for viewing; given, the copy
// with its lines, on their cards, under the next free number, opens in copy mode: "Нет" takes
// all of it back, "Сохранить" keeps it, its sums those of its lines.
TEST_F(StorDocWindowsTest, JournalCopyCarriesItsLines) {
  Admin->Exec(U("INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, SumAll, SumFull, SumSrc, SumDst, Comm) VALUES"
                " (831, 11, '3', CURRENT_DATE, 1, 'P1', 0, 50, 50, 0, 50, 'Образец');"
                "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, NomSrc, NomDst, AccDst, CntPac, Cnt, CostDst, SumDst, BudCode)"
                " VALUES (8311, 831, 11, 2, 40, 40, '105.36', 4, 4, 12.5, 50, 1);"
                "SELECT StorLsnCardAdd(8311);"));
  const auto tables = [this] {
    return Scalar(QStringLiteral("SELECT (SELECT count(*) FROM stordoc)||'/'||(SELECT count(*) FROM storlsn)||'/'||"
                                 "(SELECT string_agg(KeyCard||':'||CntPac::float8||':'||CurSum::float8, ',' ORDER BY KeyCard) FROM storcard)"));
  };
  const QString before = tables();
  auto journal = Journal(11);
  auto* copy = qobject_cast<QAction*>(journal->FindActionControl(actCopy));
  ASSERT_NE(copy, nullptr);
  struct Case {
    bool Confirm, Save;
    int Mode;
  } cases[] = {{false, false, actView}, {true, false, actCopy}, {true, true, actCopy}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Confirm + c.Save);
    journal->GetDataSet()->Locate(QStringLiteral("KeyDoc"), Variant(831), 0);
    int mode = -1;
    QString whileOpen;
    amb::test::ScriptedPrompter prompter;
    OnModalOf<TFormDate>([&c](TFormDate* F) {
      if (!c.Confirm) {
        F->BtnCancel->click();
        return;
      }
      F->eDate->SetDate(TDateTime::EncodeDate(2024, 5, 6));
      F->BtnOk->click();
    });
    OnModalOf<TFormStorDoc>([&](TFormStorDoc* D) {
      mode = D->Mode;
      whileOpen = Scalar(QStringLiteral("SELECT NumReg||'/'||(SELECT count(*) FROM storlsn l WHERE l.DocCode=d.KeyDoc) FROM stordoc d WHERE KeyDoc<>831"));
      if (D->Mode == actCopy && c.Save) {
        D->BtnOk->click();
      } else {
        prompter.Answer(IDNO);
        D->BtnCancel->click();
        prompter.Clear();
      }
    });
    copy->trigger();
    QApplication::processEvents();
    EXPECT_EQ(mode, c.Mode);
    if (c.Confirm) {
      EXPECT_EQ(whileOpen, QStringLiteral("4/1")) << "the next free number, with its line";
    }
    if (!c.Save) {
      EXPECT_EQ(tables(), before);
    }
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('|', NumReg, DateReg::date, SumDst::numeric(19,2), Comm,"
                                  " (SELECT string_agg(CntPac::float8||'/'||SumDst::numeric(19,2), ',') FROM storlsn l WHERE l.DocCode=d.KeyDoc))"
                                  " FROM stordoc d WHERE KeyDoc<>831")),
            U("4|2024-05-06|50.00|Образец|4/50.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(CntPac::float8||':'||CurSum::float8, ',') FROM storcard")), QStringLiteral("8:100"))
      << "the copy's line is on the card too";
}

// "Сторно" asks the date and number; a date of a closed period writes nothing, an open one the
// cancelling document, which the journal then stands on.
TEST_F(StorDocWindowsTest, JournalStornoChecksTheEnteredDate) {
  Admin->Exec(U("DELETE FROM BuhSrcFin WHERE Id=1; INSERT INTO BuhSrcFin (Id, shifr, DateClose) VALUES (1, '1', '2024-03-31');"
                "TRUNCATE AmbPointer;"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, SumAll, SumDst) VALUES"
                " (821, 11, '9', CURRENT_DATE, 1, 'P1', 0, 50, 50);"
                "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, BudCode, NomSrc, NomDst, AccDst, EdpSrc, EdpDst, CPacSrc, CntSrc,"
                " CntPac, Cnt, CostDst, SumDst) VALUES (8211, 821, 11, 2, 1, 40, 40, '105.36', 1, 1, 4, 4, 4, 4, 12.5, 50);"
                "SELECT StorLsnCardAdd(8211);"));
  static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")))->SetDatabase(Db);
  auto journal = Journal(11);
  ASSERT_TRUE(journal->BtnStorno->isVisible());
  struct Case {
    QString Date;
    const char* Message;
    const char* Cards;
  } cases[] = {{QStringLiteral("20.03.2024"), "Дата документа меньше даты\nпоследнего закрытого периода проводок", "4.000/50.00"},
               {TDateTime::Today().ToDate().toString(QStringLiteral("dd.MM.yyyy")), "", "0.000/0.00"}};
  for (const Case& c : cases) {
    journal->GetDataSet()->Locate(QStringLiteral("KeyDoc"), Variant(821), 0);
    QApplication::processEvents();
    ASSERT_TRUE(journal->BtnStorno->isEnabled()) << c.Date.toStdString();
    amb::test::ScriptedPrompter prompter;
    if (*c.Message) prompter.Answer(IDOK);
    amb::test::onModal([&c](QWidget* W) {
      auto* form = qobject_cast<TFormDocStorno*>(W);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle(), U("Сторнирование документа"));
      Type(form->EDateReg, c.Date);
      Type(form->eNumReg, U("С7"));
      if (!*c.Message) {
        EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/stor_document_storno.png")));
      }
      form->BtnOk->click();
    });
    journal->BtnStorno->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts().join(QLatin1Char('|')), U(c.Message)) << c.Date.toStdString();
    EXPECT_EQ(Card(), QLatin1String(c.Cards)) << c.Date.toStdString();
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM stordoc WHERE NumReg='С7'")), QStringLiteral("1"));
  EXPECT_EQ(journal->GetDataSet()->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed(), U("С7"))
      << "the journal stands on the storno";
}

// A type with an asset attribute on its source side stores the chosen value with the line's
// quantity, unit price and sum, and shows it again when the line is opened.
TEST_F(StorDocWindowsTest, AttributePageKeepsTheSourceValue) {
  Admin->Exec(U("INSERT INTO storapdef (DefCode, ApType, Src, Dst) VALUES (12, 8, 1, 0);"
                "INSERT INTO storcard (KeyCard, DefCode, NomCode, PacCode, EdPac, CntPac, Cnt, Cost, CurSum, Account, BudCode, Plan_Id)"
                " VALUES (901, 1, 40, 0, 2, 10, 20, 12.5, 125, '105.36', 1, 'P1');"));
  Section->SetPlace(U("W2"));
  Section->SetPlace(U("W1"));
  auto issues = Journal(12);
  amb::test::onModal([&](QWidget* W) {
    auto* doc = qobject_cast<TFormStorDoc*>(W);
    ASSERT_NE(doc, nullptr);
    AddLine(doc, [](TFormStorLsn* L) {
      EXPECT_TRUE(L->pgPrizn->isVisibleTo(L));
      EXPECT_TRUE(L->EOFSrc->isEnabled());
      EXPECT_FALSE(L->EOFDst->isEnabled()) << "the destination side is not filled in";
      TypeCard(L, U("БУМ"));
      ASSERT_EQ(FieldIntOf(L->Record, "CardSrc"), 901);
      Type(L->ECntSrc, QStringLiteral("4"));
      L->EOFSrc->SetKeyValue(Variant(5));
      L->BtnOk->click();
    });
    doc->BtnOk->click();
  });
  Trigger(issues->FindActionControl(actAdd));
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT flgdir || '/' || ApVal || '/' || Cnt::numeric(19,3) || '/' || Cost::numeric(19,2) || '/' ||"
                                  " ValSum::numeric(19,2) || '/' || ValCode FROM storapval WHERE lower(Tbl_Id)='storlsn'")),
            QStringLiteral("0/5/8.000/6.25/50.00/40"));
  const int line = Scalar(QStringLiteral("SELECT KeyLsn FROM storlsn WHERE DefCode=12")).toInt();
  TStorLsnRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(line)));
  TFormStorLsn form;
  form.SetMode(actView);
  TStorDocRec doc;
  ASSERT_TRUE(doc.ReadByKey(Variant(FieldIntOf(&rec, "DocCode"))));
  form.SetDocRec(&doc);
  form.SetRecord(&rec);
  EXPECT_EQ(form.EOFSrc->GetKeyValue().ToInt(), 5);
  form.SetRecord(nullptr);
}

// "Отчет" hands the window's document to the reports of "DocPoint" and lets go of the point
// when the window closes.
TEST_F(StorDocWindowsTest, ReportButtonGivesTheDocumentToDocPoint) {
  TXLReportPointItem* point = XLReportPoints()->FindPoint(QStringLiteral("DocPoint"));
  if (!point)
    point = XLReportPoints()->RegisterPoint(QStringLiteral("DocPoint"), U("Отчеты в документах"), false, {U("Документ")},
                                            {TXLPointParamItem::pkRecord});
  const int bound = point->Controls.Count();
  TStorDocRec rec;
  rec.FieldByName(QStringLiteral("DefCode"))->SetAsInteger(11);
  {
    TFormStorDoc form;
    form.SetMode(actView);
    form.SetRecord(&rec);
    form.show();
    QApplication::processEvents();
    TXLPointControlItem* b = point->Controls.FindControl(form.BtnXLReport);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->OnParams);
    b->OnParams(b, b->Params);
    ASSERT_GT(b->Params.Count(), 0);
    EXPECT_EQ(b->Params.Param(0)->Record, &rec);
    form.SetRecord(nullptr);
  }
  EXPECT_EQ(point->Controls.Count(), bound);
}

// A journal's "Отчет" is offered only while the clerk has a report at "DocPoint": with none it
// stays off over the rows, and comes on once a report is his.
TEST_F(StorDocWindowsTest, JournalReportButtonNeedsAReportOfTheClerk) {
  if (!XLReportPoints()->FindPoint(QStringLiteral("DocPoint")))
    XLReportPoints()->RegisterPoint(QStringLiteral("DocPoint"), U("Отчеты в документах"), false, {U("Документ")},
                                    {TXLPointParamItem::pkRecord});
  Admin->Exec(U("DELETE FROM XLReportPoint WHERE upper(PointID) = 'DOCPOINT';"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg) VALUES (887, 11, '7', CURRENT_DATE, 1, 'P1', 0)"));
  XLReportPoints()->ReloadReports(false);
  auto receipts = Journal(11);
  ASSERT_NE(receipts->NXLReport, nullptr);
  ASSERT_FALSE(receipts->GetDataSet()->IsEmpty());
  EXPECT_FALSE(receipts->NXLReport->isEnabled());

  Admin->Exec(QStringLiteral("WITH h AS (INSERT INTO XLReportHdr (Arm, Name) VALUES ($$%1$$, 'Акт приемки') RETURNING ID),"
                             " p AS (INSERT INTO XLReportPoint (Arm, RepCode, PointID, Options) SELECT $$%1$$, ID, 'DocPoint', '' FROM h)"
                             " INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID) SELECT 'usrlist', %2, 'xlreporthdr', ID FROM h")
                  .arg(CurrentVirtualArm() ? CurrentVirtualArm()->GetArmLabel() : QString())
                  .arg(Db->GetUserCode()));
  XLReportPoints()->ReloadReports(false);
  receipts->EnableActionControls(true);
  EXPECT_TRUE(receipts->NXLReport->isEnabled());
}

}  // namespace

// The type's procedure runs when the database knows it as a function of one integer; an unknown
// name or one carrying more statement text is refused and nothing else runs.
TEST_F(StorDocWindowsTest, JournalProcedureOnlyAKnownFunction) {
  Admin->Exec(U("INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, Comm) VALUES (886, 12, '6', CURRENT_DATE, 1, 'P1', 0, '');"
                "CREATE OR REPLACE FUNCTION stor_test_mark(p INTEGER) RETURNS void LANGUAGE sql AS"
                " $$ UPDATE stordoc SET Comm = Comm || 'x' WHERE KeyDoc = p $$;"));
  struct Case {
    const char* Proc;
    const char* Comm;
    const char* Message;
  } cases[] = {
      {"stor_test_mark", "x", ""},
      {"STOR_TEST_MARK", "xx", ""},
      {"nosuch_proc", "xx", "Нет процедуры nosuch_proc"},
      {"stor_test_mark(886); UPDATE stordoc SET Comm='hacked'; --", "xx",
       "Нет процедуры stor_test_mark(886); UPDATE stordoc SET Comm='hacked'; --"},
  };
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("UPDATE stordocdef SET BtnCaption='Отметить', ProcName=$$%1$$ WHERE keydoc=12").arg(QString::fromUtf8(c.Proc)));
    Section->SetPlace(QString());
    Section->SetPlace(U("W1"));
    auto journal = Journal(12);
    ASSERT_TRUE(journal->BtnProc->isVisible()) << c.Proc;
    EXPECT_EQ(journal->BtnProc->text(), U("Отметить"));
    ASSERT_TRUE(journal->GetDataSet()->Locate(QStringLiteral("KeyDoc"), Variant(886), 0));
    amb::test::ScriptedPrompter prompter;
    if (*c.Message) prompter.Answer(IDOK);
    journal->BtnProc->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts().join(QLatin1Char('|')), U(c.Message)) << c.Proc;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Comm FROM stordoc WHERE KeyDoc=886")), QLatin1String(c.Comm)) << c.Proc;
  }
}

// A document handed to an accountable person comes back only while no payment refers to its
// registration; then the registration goes with the mark.
TEST_F(StorDocWindowsTest, JournalTakesBackOnlyUnpaid) {
  Admin->Exec(U("UPDATE stordocdef SET rspdir=1, rspdst=1 WHERE keydoc=11;"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, RspDoc, RspDst) VALUES"
                " (887, 11, '7', CURRENT_DATE, 1, 'P1', 0, 1, 3);"
                "TRUNCATE RSPDOC; DELETE FROM pay WHERE keygroup=7707;"
                "INSERT INTO RSPDOC (Code, Table_Id, CodeDoc, KeyPay) VALUES (55, 'stordoc', 887, 7707);"
                "INSERT INTO pay (keygroup, SumPrc, SumPay) VALUES (7707, 10, 0);"));
  Section->SetPlace(QString());
  Section->SetPlace(U("W1"));
  auto journal = Journal(11);
  ASSERT_TRUE(journal->BtnToRsp->isVisible());
  ASSERT_TRUE(journal->GetDataSet()->Locate(QStringLiteral("KeyDoc"), Variant(887), 0));
  QApplication::processEvents();
  EXPECT_EQ(journal->BtnToRsp->text(), U("С подотчета"));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    journal->BtnToRsp->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts().value(0), U("Нельзя удалить подотчета пока по нему есть платеж."));
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT RspDoc||'/'||(SELECT count(*) FROM RSPDOC) FROM stordoc WHERE KeyDoc=887")), QStringLiteral("1/1"));
  Admin->Exec(QStringLiteral("DELETE FROM pay WHERE keygroup=7707"));
  amb::test::ScriptedPrompter quiet;
  journal->BtnToRsp->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT RspDoc||'/'||(SELECT count(*) FROM RSPDOC) FROM stordoc WHERE KeyDoc=887")), QStringLiteral("0/0"));
}

// A new receipt writes nothing while its line window stands open; the line's "Сохранить" stores
// the header with it and the header's sums follow the line; "Нет" to "Сохранить?" takes both back.
TEST_F(StorDocWindowsTest, NewReceiptIsStoredWithItsFirstLine) {
  amb::test::ScriptedPrompter prompter;
  const auto tables = [this] {
    return Scalar(QStringLiteral("SELECT (SELECT count(*) FROM stordoc)||'/'||(SELECT count(*) FROM storlsn)||'/'||(SELECT count(*) FROM storcard)"
                                 "||'/'||(SELECT count(*) FROM BUHPROV)"));
  };
  const QString before = tables();
  auto receipts = Journal(11);
  QString whileLineOpen, afterLine, sums;
  amb::test::onModal([&](QWidget* W) {
    auto* doc = qobject_cast<TFormStorDoc*>(W);
    ASSERT_NE(doc, nullptr);
    AddLine(doc, [&](TFormStorLsn* L) {
      whileLineOpen = tables();
      L->ENomSrc->SetKeyValue(Variant(40));
      ASSERT_TRUE(L->ENomSrc->PostToField());
      Type(L->ECostDst, QStringLiteral("102"));
      Type(L->ECntSrc, QStringLiteral("10"));
      Type(L->ECbc, QStringLiteral("КБК1"));
      L->BtnOk->click();
    });
    afterLine = tables();
    sums = doc->ESumSrc->text() + QLatin1Char('|') + doc->ESumDst->text();
    sums.replace(QChar(0x00A0), QLatin1Char(' '));
    EXPECT_EQ(FieldIntOf(doc->Record, "keydoc"), Scalar(QStringLiteral("SELECT max(keydoc) FROM stordoc")).toInt());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM storlsn l JOIN stordoc d ON d.keydoc=l.doccode")), QStringLiteral("1"))
        << "the line hangs on the stored header";
    prompter.Answer(IDNO);
    doc->BtnCancel->click();
  });
  Trigger(receipts->FindActionControl(actAdd));
  QApplication::processEvents();
  EXPECT_EQ(whileLineOpen, before);
  EXPECT_EQ(afterLine, QStringLiteral("1/1/1/0"));
  EXPECT_EQ(sums, U("1 020,00|1 020,00"));
  EXPECT_EQ(tables(), before) << "after Нет";
}
