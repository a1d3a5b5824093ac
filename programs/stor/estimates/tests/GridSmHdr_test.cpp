// The estimates and acts journals and windows on the real test cluster: a new estimate
// calculated through its window, the journal's act, name and wage columns, the delete refused
// while bills hang on it, acts opened for viewing once written off, stages copied into a new act
// in one transaction, and the written-off sum the database keeps.
#include "FormIssHdr.h"
#include "FormSoder.h"
#include "GridActHdr.h"
#include "GridSmHdr.h"
#include "AppRefs.h"
#include "BfpSection.h"
#include "FormBfp.h"
#include "GridBfp.h"
#include "SmFixture.h"
#include "SmRec.h"

#include "AmbPageControl.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FltField.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {

// Each test fills the estimate tables over the Admin connection, opens a journal without blocking,
// presses its buttons and compares the journal's rows and the database with expected values.
// Windows that block are driven by a callback handed to onModal, which has to be registered before
// the click that opens the window. Estimates and acts share the table SmHdr: DocKind 1 is an
// estimate, DocKind 2 an act whose HdrCode holds the key of its estimate. The fixture for acts
// derives from the one for estimates, adds a ready estimate 1 and uses the same helpers to open
// lists, find rows and click tabs.
class GridSmHdrTest : public SmFixture {
protected:
  void SetUp() override {
    SmFixture::SetUp();
    RaiseRecordErrors = false;
    StartArm();
    // With all six actions granted in each of the three sets, a window that opens in actView does
    // so because of the record's state, not because a right is missing.
    const TActionSet all = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actPrint});
    EstimateSection()->SmRights = all;
    EstimateSection()->ActRights = all;
    EstimateSection()->TmplRights = all;
  }
  template <class T>
  void Open(T& List) {
    // The rows of the fixtures carry no registration date.
    if (auto* flt = dynamic_cast<TDBFlt*>(List.GetFilter()))
      if (TFltField* d = flt->FindFieldByColumn(QStringLiteral("Hdr"), QStringLiteral("RegDate"))) d->SetIsOn(false);
    // NonModal lets Execute return with the window still open, so the test can go on working with
    // the list; the caller closes it at the end. The RegDate condition has to be off by then,
    // since Execute reads the rows.
    List.AskFilter = false;
    List.NonModal = true;
    List.Execute();
    QApplication::processEvents();
  }
  // Walks the rows from the first one and leaves the cursor on the match, which is the row that
  // the journal's buttons then act on. When it returns false the cursor stands at the end, so
  // callers assert the result before they press anything.
  static bool Locate(TFormDataSet& List, int Key) {
    TDataSet* ds = List.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("HdrKey"))->AsInteger() == Key) return true;
    return false;
  }
  // Gives a missing row and a NULL field texts of their own, so neither can pass for an empty
  // string or a zero. It moves the current row as a side effect.
  static QString Cell(TFormDataSet& List, int Key, const char* Field) {
    if (!Locate(List, Key)) return QStringLiteral("<no row>");
    TField* f = List.GetDataSet()->FieldByName(QLatin1String(Field));
    return f->IsNull() ? QStringLiteral("NULL") : f->AsString();
  }
  // Sends a real mouse click to the middle of the tab, so the page changes the way it does for a
  // user, with whatever the form does on that change. Index counts from 0.
  static void ClickTab(TAmbPageControl* Pages, int Index) {
    QTabBar* tabs = Pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Index).center());
    QApplication::processEvents();
  }
};

// A clerk's estimate from the menu's journal to its calculated total.
TEST_F(GridSmHdrTest, NewEstimateIsCalculatedThroughItsWindow) {
  TGridSmHdr list;
  Open(list);
  QString total, savedFirst;
  // The callback runs while BtnAdd's trigger is still waiting for the window, so total and
  // savedFirst are captured by reference and checked once it has closed. An ASSERT in here leaves
  // the callback only, not the test.
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormSmHdr*>(W);
    ASSERT_NE(form, nullptr);
    form->ERegNum->setText(QStringLiteral("С-1"));
    form->ERegNum->PostToField();
    // Opening the contents stores the header first.
    ClickTab(form->PageControl1, 1);
    // Read while the window is still open and before BtnOk, so a row found here can only have been
    // stored by the change of tab.
    savedFirst = Scalar("SELECT RegNum || '/' || DocKind FROM SmHdr WHERE DocKind=1");
    TFormSoder* soder = form->Contents();
    ASSERT_NE(soder, nullptr);
    // The section's window opens inside the click on soder->BtnAdd and needs its own callback,
    // registered while the outer one is still running.
    amb::test::onModal([](QWidget* S) {
      auto* section = qobject_cast<TFormIssHdr*>(S);
      ASSERT_NE(section, nullptr);
      section->eName->setEditText(QStringLiteral("Кровля"));
      section->BtnOk->click();
    });
    soder->BtnAdd->click();
    QApplication::processEvents();
    const QString key = Scalar("SELECT HdrKey FROM SmHdr WHERE RegNum='С-1'");
    // The calculated value goes straight into the table, past the window, so BtnCalc has to pick
    // it up from the database. The section has no works or materials, so СумРазд(0) gives 0 and
    // the total is 0 + 125 = 125.
    Admin->Exec(QStringLiteral("INSERT INTO SmLst (HdrCode, IssNum, CalcNum, MainSpr, Body, InSmeta) VALUES (") + key +
                QStringLiteral(", 0, 1, 7, 'НАЧАЛО СуммаВсего = СумРазд(0) + 125; КОНЕЦ', 'Итог');"));
    form->BtnCalc->click();
    QApplication::processEvents();
    total = form->eAllSum->text();
    if (amb::test::screensFolder().size() > 0) amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/FormSmHdr.png"));
    form->BtnOk->click();
  });
  list.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(savedFirst, QStringLiteral("С-1/1"));
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmIssues i JOIN SmHdr h ON h.HdrKey=i.HdrCode WHERE h.RegNum='С-1' AND i.Name='Кровля'"), "1");
  // The cast to float8 drops trailing zeros, so the text is 125 whatever scale the column has. The
  // window's own text is compared by its beginning only, which leaves room for decimals.
  EXPECT_EQ(Scalar("SELECT AllSum::float8 FROM SmHdr WHERE RegNum='С-1'"), "125");
  EXPECT_TRUE(total.startsWith(QStringLiteral("125"))) << total.toStdString();
  // The row is read again from the database, so the journal's sum is the stored one.
  list.Reopen();
  EXPECT_EQ(Cell(list, Scalar("SELECT HdrKey FROM SmHdr WHERE RegNum='С-1'").toInt(), "AllSum").toDouble(), 125.0);
  list.close();
}

// A copy takes the source's sections, lines and parameter values when it is stored; "Выход"
// leaves nothing of it.
TEST_F(GridSmHdrTest, CopiedEstimateIsStoredWithItsContents) {
  // One row in each of the four contents tables makes the check simple: a stored copy doubles each
  // count from 1 to 2, a cancelled one leaves them at 1.
  Admin->Exec(QStringLiteral(
      "INSERT INTO SmHdr (HdrKey, DocKind, RegNum, ObjName) VALUES (1, 1, 'С-1', 'Дом');"
      "INSERT INTO SmIssues (HdrCode, IssNum, Name) VALUES (1, 1, 'Кровля');"
      "INSERT INTO SmLsw (HdrCode, IssNum, WrkCode, Cnt) VALUES (1, 1, 5, 1);"
      "INSERT INTO SmLsn (HdrCode, IssNum, NomCode, Cnt) VALUES (1, 1, 8, 2);"
      "INSERT INTO AgrParValue (AgrCode, Agr_Id, ParName, ParValue) VALUES (1, 6, 'Срок', '10 дней');"));
  TGridSmHdr list;
  Open(list);
  // The cancelled copy goes first. After a stored one С-2 would already exist, and the empty key
  // and the counts of 1 could no longer be expected.
  for (const bool ok : {false, true}) {
    ASSERT_TRUE(Locate(list, 1));
    CopyHeader(list.BtnCopy, &TFormSmHdr::ERegNum, QStringLiteral("С-2"), ok);
    const QString copy = Scalar("SELECT HdrKey FROM SmHdr WHERE RegNum='С-2'");
    EXPECT_EQ(copy.isEmpty(), !ok);
    // The tables are counted as a whole, not by header, so rows written for a copy that was then
    // given up would show even if no header owned them.
    EXPECT_EQ(Scalar("SELECT (SELECT count(*) FROM SmIssues) || '/' || (SELECT count(*) FROM SmLsw) || '/' || (SELECT count(*) FROM SmLsn)"
                     " || '/' || (SELECT count(*) FROM AgrParValue WHERE Agr_Id=6)"),
              ok ? "2/2/2/2" : "1/1/1/1")
        << ok;
    if (ok) {
      EXPECT_EQ(Scalar("SELECT ParValue FROM AgrParValue WHERE AgrCode=" + copy), QStringLiteral("10 дней"));
    }
  }
  list.close();
}

TEST_F(GridSmHdrTest, JournalColumnsAndFilters) {
  // Acts 11 and 12 belong to estimate 1 and their sums 3 + 4 give its ActSum 7; the wages 2 + 5 of
  // its two sections give ZpSum 7. Estimate 2 has neither acts nor sections.
  Admin->Exec(QStringLiteral(
      "INSERT INTO AgrApp (AppKey, Kind, Name) VALUES (901, 1, 'ООО Заявитель'), (902, 2, 'Петров П.П.') ON CONFLICT DO NOTHING;"
      "INSERT INTO SmCnt (CntKey, RegNum, CorSpr, CorCode) VALUES (7, 'Д-7', 206, 902);"
      "INSERT INTO SmHdr (HdrKey, DocKind, RegNum, CorSpr, CorCode, CntCode, AllSum) VALUES"
      " (1, 1, 'A', 205, 901, 7, 10), (2, 1, 'B', 206, 902, 0, 20),"
      " (11, 2, 'A1', 0, 0, 0, 3), (12, 2, 'A2', 0, 0, 0, 4);"
      "UPDATE SmHdr SET HdrCode=1 WHERE HdrKey IN (11, 12);"
      "INSERT INTO SmIssues (HdrCode, IssNum, Name, ZpSum) VALUES (1, 1, 'x', 2), (1, 2, 'y', 5);"));
  TGridSmHdr list;
  Open(list);
  // OwnName follows the estimate's own CorSpr and CorCode, CorName those of the SmCnt row in
  // CntCode, so the two differ for estimate 1. An estimate without acts or sections shows NULL in
  // the sums and the count, not 0.
  const struct {
    int Key;
    const char* Field;
    const char* Value;
  } cells[] = {
      {1, "ActSum", "7"},  {1, "ActCount", "2"},       {2, "ActSum", "NULL"},        {2, "ActCount", "NULL"},
      {1, "ZpSum", "7"},   {2, "ZpSum", "NULL"},       {1, "OwnName", "ООО Заявитель"}, {2, "OwnName", "Петров П.П."},
      {1, "CorName", "Петров П.П."}, {1, "CntRegNum", "Д-7"},
  };
  for (const auto& c : cells) EXPECT_EQ(Cell(list, c.Key, c.Field), QString::fromUtf8(c.Value)) << c.Key << ' ' << c.Field;
  // SmHdr holds four rows here; the two with DocKind 2 must stay out of this journal.
  EXPECT_EQ(list.GetRecordCount(), 2) << "estimates only";

  // "Без актов" = "Да" keeps the estimate without acts.
  auto* flt = dynamic_cast<TDBFlt*>(list.GetFilter());
  auto* without = qobject_cast<TFltBoolean*>(flt->FindFieldByColumn(QStringLiteral("Cnt"), QStringLiteral("ActCount")));
  ASSERT_NE(without, nullptr);
  // Changing the filter field does not touch the open rows; the condition is applied by the Reopen
  // below. Estimate 1 has two acts and drops out, which leaves estimate 2.
  without->Value = true;
  without->SetIsOn(true);
  list.Reopen();
  EXPECT_EQ(list.GetRecordCount(), 1);
  EXPECT_TRUE(Locate(list, 2));
  list.close();
}

// The three invoice fields test the invoice totals of each estimate: 1 has an unpaid invoice
// among its two (150, paid 100), 2 one paid in full (30), 3 none.
TEST_F(GridSmHdrTest, InvoiceFilters) {
  // The three bill keys are deleted first, so rows already in the table cannot collide with the
  // insert.
  Admin->Exec(QStringLiteral(
      "INSERT INTO SmHdr (HdrKey, DocKind, RegNum) VALUES (1, 1, 'A'), (2, 1, 'B'), (3, 1, 'C');"
      "DELETE FROM bill WHERE keybill IN (811, 812, 813);"
      "INSERT INTO bill (keybill, numreg, SumPrc, SumPay) VALUES (811, '1', 100, 100), (812, '2', 50, 0), (813, '3', 30, 30);"
      "INSERT INTO TblToTbl (SrcTbl, SrcId, DstTbl, DstId) VALUES ('smhdr', 1, 'bill', 811), ('smhdr', 1, 'bill', 812),"
      " ('smhdr', 2, 'bill', 813);"));
  TGridSmHdr list;
  Open(list);
  auto* flt = dynamic_cast<TDBFlt*>(list.GetFilter());
  // The fields are looked up by name and class name. A field of another type becomes null in the
  // cast, and the assertion below stops the test before any of the three is used.
  auto* sum = qobject_cast<TFltReal*>(flt->FindFieldByName(QStringLiteral("FltSumPrc"), QStringLiteral("TFltReal")));
  auto* has = qobject_cast<TFltBoolean*>(flt->FindFieldByName(QStringLiteral("FltBilCnt"), QStringLiteral("TFltBoolean")));
  auto* unpaid = qobject_cast<TFltBoolean*>(flt->FindFieldByName(QStringLiteral("FltBilNotPay"), QStringLiteral("TFltBoolean")));
  ASSERT_TRUE(sum && has && unpaid);
  EXPECT_EQ(sum->Title, QStringLiteral("Cумма СФ"));
  // Estimate 3 has no invoices, so it counts as having none unpaid and comes back together with 2,
  // both for the value false and for the inverted true. The range from 100 to 1000 takes estimate
  // 1 with 100 + 50 = 150 and leaves out 2 with 30.
  const struct {
    const char* Case;
    TFltField* Field;
    bool Value;
    bool Inverted;
    std::vector<int> Keys;
  } cases[] = {
      {"has invoices", has, true, false, {1, 2}},
      {"has none", has, false, false, {3}},
      {"unpaid", unpaid, true, false, {1}},
      {"none unpaid", unpaid, false, false, {2, 3}},
      {"unpaid inverted", unpaid, true, true, {2, 3}},
      {"sum 100 to 1000", sum, true, false, {1}},
  };
  for (const auto& c : cases) {
    // The same filter objects serve all the cases, so each pass starts with the three switched
    // off; otherwise the condition of the previous case would narrow this one too.
    for (TFltField* f : {static_cast<TFltField*>(sum), static_cast<TFltField*>(has), static_cast<TFltField*>(unpaid)})
      f->SetIsOn(false);
    // For the sum the cast gives null and the case's Value is not used; its bounds are set in the
    // branch below instead.
    if (auto* b = qobject_cast<TFltBoolean*>(c.Field)) b->Value = c.Value;
    if (c.Field == sum) {
      sum->SetMinValue(100);
      sum->SetMinOn(true);
      sum->SetMaxValue(1000);
    }
    c.Field->SetInverted(c.Inverted);
    c.Field->SetIsOn(true);
    list.Reopen();
    std::vector<int> keys;
    TDataSet* ds = list.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys.push_back(ds->FieldByName(QStringLiteral("HdrKey"))->AsInteger());
    // The expected keys are listed in ascending order, and the journal's own sorting is not what
    // is tested here.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, c.Keys) << c.Case << " " << c.Field->GetSql().toStdString();
    c.Field->SetInverted(false);
  }
  list.close();
}

TEST_F(GridSmHdrTest, DeleteRefusedWhileBillsHangOnTheEstimate) {
  // Estimate 1 is linked to both kinds of bill and estimate 2 to a bfpbill only. The expected text
  // for 1 names the invoices, so with both links present theirs is the first refusal shown.
  Admin->Exec(QStringLiteral(
      "INSERT INTO SmHdr (HdrKey, DocKind, RegNum) VALUES (1, 1, 'A'), (2, 1, 'B');"
      "INSERT INTO bill (keybill, numreg) VALUES (801, '1') ON CONFLICT DO NOTHING;"
      "INSERT INTO bfpbill (keybill, numreg) VALUES (802, '2') ON CONFLICT DO NOTHING;"
      "INSERT INTO TblToTbl (SrcTbl, SrcId, DstTbl, DstId) VALUES ('smhdr', 1, 'bill', 801), ('smhdr', 1, 'bfpbill', 802),"
      " ('smhdr', 2, 'bfpbill', 802);"));
  TGridSmHdr list;
  Open(list);
  for (const auto& [key, text] : {std::pair{1, "Есть счета-фактуры"}, std::pair{2, "Есть счета"}}) {
    ASSERT_TRUE(Locate(list, key));
    // A new prompter for each estimate keeps its list of texts empty at the start, so value(0) is
    // the message of this very deletion.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    int mode = 0;
    // The refusal does not end the action: the estimate's window still opens, for viewing only,
    // and has to be closed here or the trigger would not return.
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormSmHdr*>(W);
      ASSERT_NE(form, nullptr);
      mode = form->Mode;
      form->BtnCancel->click();
    });
    list.BtnDelete->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts().value(0), QString::fromUtf8(text)) << key;
    EXPECT_EQ(mode, actView) << key;
  }
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmHdr"), "2");
  list.close();
}

class GridActHdrTest : public GridSmHdrTest {
protected:
  // Estimate 1 has two sections and lines of stages 1 and 3, plus one work whose stage is NULL.
  // Its SmLst row has IssNum 0, which stands for the whole estimate and not for a section. These
  // rows are the source that the copied acts are counted against.
  void SetUp() override {
    GridSmHdrTest::SetUp();
    Admin->Exec(QStringLiteral(
        "INSERT INTO SmHdr (HdrKey, DocKind, RegNum, ObjName, AllSum) VALUES (1, 1, 'С-1', 'Дом', 100);"
        "INSERT INTO SmIssues (HdrCode, IssNum, Name, AllSum) VALUES (1, 1, 'Кровля', 60), (1, 2, 'Стены', 40);"
        "INSERT INTO SmLsw (HdrCode, IssNum, WrkCode, Cnt, sPart) VALUES (1, 1, 5, 1, 1), (1, 2, 6, 1, 3), (1, 2, 7, 1, NULL);"
        "INSERT INTO SmLsn (HdrCode, IssNum, NomCode, Cnt, Cost, sPart) VALUES (1, 1, 8, 2, 5, 1), (1, 2, 9, 1, 4, 3);"
        "INSERT INTO SmLst (HdrCode, IssNum, CalcNum, MainSpr, InSmeta) VALUES (1, 0, 1, 7, 'НДС');"));
  }
  // A new act made in the estimate's page "Акты": Untick stages unticked, values as asked.
  QStringList MakeAct(const QStringList& Untick, bool Values, bool Ok = true) {
    // The list gets a pointer to this record, so the record is declared first: locals are
    // destroyed in reverse order, and the window goes before the estimate it points to.
    TSmHdrRec estimate(Db->DatabaseName);
    EXPECT_TRUE(estimate.ReadByKey(Variant(1)));
    TGridActHdr acts;
    acts.SetMasterRecord(&estimate);
    Open(acts);
    QStringList offered;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormCopyToAct*>(W);
      ASSERT_NE(form, nullptr);
      for (int i = 0; i < form->clbParts->count(); ++i) {
        QListWidgetItem* item = form->clbParts->item(i);
        // The tick is noted before it is changed, so the returned list shows what the dialog
        // offered, such as "Этап 1+", and not what the test made of it.
        offered << item->text() + (item->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"));
        if (Untick.contains(item->text())) item->setCheckState(Qt::Unchecked);
      }
      form->cbLst->setChecked(Values);
      Caption = form->windowTitle();
      (Ok ? static_cast<QAbstractButton*>(form->BtnOk) : static_cast<QAbstractButton*>(form->BtnCancel))->click();
      QApplication::processEvents();
      // A refused copy keeps the dialog open: the clerk gives up.
      if (form->isVisible()) amb::test::leaveWithoutSaving([form] { form->BtnCancel->click(); });
    });
    acts.BtnAdd->trigger();
    QApplication::processEvents();
    acts.close();
    return offered;
  }
  QString Caption;
  // Takes the highest key among the acts as the newest act, which relies on new headers getting
  // growing keys.
  QString Act() { return Scalar("SELECT max(HdrKey) FROM SmHdr WHERE DocKind=2"); }
  // Counts the rows an act owns in its four contents tables, joined by slashes in the order
  // sections, works, materials, values.
  QString Lines(const QString& Act) {
    return Scalar("SELECT (SELECT count(*) FROM SmIssues WHERE HdrCode=" + Act + ") || '/' || (SELECT count(*) FROM SmLsw WHERE HdrCode=" + Act +
                  ") || '/' || (SELECT count(*) FROM SmLsn WHERE HdrCode=" + Act + ") || '/' || (SELECT count(*) FROM SmLst WHERE HdrCode=" + Act + ")");
  }
};

TEST_F(GridActHdrTest, StagesCopiedIntoANewAct) {
  // Three works exist, but the one with a NULL stage is left behind, hence 2 with all stages
  // ticked. Without stage 3, one work and one material of stage 1 remain, and the ticked values
  // add the SmLst row. Both sections are copied even when no stage is.
  const struct {
    QStringList Untick;
    bool Values;
    const char* Lines;  // sections/works/materials/values
  } cases[] = {
      {{}, false, "2/2/2/0"},
      {{QStringLiteral("Этап 3")}, true, "2/1/1/1"},
      {{QStringLiteral("Этап 0"), QStringLiteral("Этап 1"), QStringLiteral("Этап 3")}, false, "2/0/0/0"},
  };
  // The acts of earlier passes stay in the table, so three exist after the loop, and the cancelled
  // attempt below must leave that number as it is.
  for (const auto& c : cases) {
    const QStringList offered = MakeAct(c.Untick, c.Values);
    // The stages come up ticked in each pass, so what was unticked for the previous act is not
    // carried over.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Этап 0+"), QStringLiteral("Этап 1+"), QStringLiteral("Этап 3+")}));
    const QString act = Act();
    EXPECT_EQ(Lines(act), QString::fromLatin1(c.Lines)) << c.Untick.join(',').toStdString() << " NULL stages are never copied";
    EXPECT_EQ(Scalar("SELECT HdrCode || '/' || DocKind || '/' || ObjName FROM SmHdr WHERE HdrKey=" + act), QStringLiteral("1/2/Дом"));
    EXPECT_EQ(Caption, QStringLiteral("Копирование списка работ в акт")) << "no mode in the caption";
  }
  MakeAct({}, false, false);
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmHdr WHERE DocKind=2"), "3") << "a cancelled dialog keeps no act";
}

// The trigger fires only for materials whose HdrCode is not 1, that is for those of the new act,
// and ends the session that inserts them. PostgreSQL then rolls back whatever that session had not
// committed, so the header, sections and works vanish together only if they were written in the
// same transaction as the materials.
TEST_F(GridActHdrTest, AKilledCopyLeavesNoLines) {
  // The backend dies between the sections and the materials.
  Admin->Exec(QStringLiteral(
      "CREATE FUNCTION f123_die() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$;"
      "CREATE TRIGGER f123_die BEFORE INSERT ON SmLsn FOR EACH ROW WHEN (NEW.HdrCode <> 1) EXECUTE FUNCTION f123_die();"));
  amb::test::ScriptedPrompter prompter;
  // One answer is queued for the question about connecting again, which comes up in the middle of
  // the copy.
  prompter.Answer(IDOK);
  MakeAct({}, true);
  EXPECT_EQ(prompter.Texts().value(0), QStringLiteral("Соединимся снова?")) << "the lost connection is told";
  // The trigger has to go before other code inserts materials for a header other than 1, or that
  // session would be ended as well.
  Admin->Exec(QStringLiteral("DROP TRIGGER f123_die ON SmLsn;"));
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmIssues WHERE HdrCode<>1") + "/" + Scalar("SELECT count(*) FROM SmLsw WHERE HdrCode<>1"), "0/0");
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmHdr WHERE DocKind=2"), "0") << "nor the act without them";
}

TEST_F(GridActHdrTest, WrittenOffActsOpenForViewing) {
  // Act 21 is written off to the cent, 0.01 against 0.01. Act 22 has materials for 5 and a NULL
  // written-off sum. Act 23 points to estimate 999, which does not exist.
  Admin->Exec(QStringLiteral(
      "INSERT INTO SmHdr (HdrKey, DocKind, HdrCode, RegNum, NomSum, WriSum) VALUES (21, 2, 1, 'W', 0.01, 0.01), (22, 2, 1, 'N', 5, NULL),"
      " (23, 2, 999, 'O', 0, 0);"));
  TGridActHdr acts;
  Open(acts);
  EXPECT_EQ(acts.GetRecordCount(), 3);
  // For the written-off act, change, delete and copy all turn into viewing; act 22 shows that
  // change stays change while something is left to write off.
  const struct {
    int Key;
    int Action;
    int Mode;
  } cases[] = {{21, actChange, actView}, {21, actDelete, actView}, {21, actCopy, actView}, {22, actChange, actChange}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Locate(acts, c.Key));
    // Neither starting value satisfies the checks below, so a window that never opened fails the
    // test.
    int mode = -1;
    bool estimatePage = false;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormActHdr*>(W);
      ASSERT_NE(form, nullptr);
      mode = form->Mode;
      estimatePage = form->PageControl1->isTabVisible(2);
      form->BtnCancel->click();
    });
    QAction* button = c.Action == actChange ? acts.BtnChange : c.Action == actDelete ? acts.BtnDelete : acts.BtnCopy;
    button->trigger();
    QApplication::processEvents();
    EXPECT_EQ(mode, c.Mode) << c.Key << ' ' << c.Action;
    EXPECT_TRUE(estimatePage) << "its estimate reads";
  }
  // An act whose estimate is gone has no page "Смета".
  ASSERT_TRUE(Locate(acts, 23));
  // Starts as true, the opposite of what is expected, so the check fails if the callback never
  // ran.
  bool estimatePage = true;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormActHdr*>(W);
    ASSERT_NE(form, nullptr);
    estimatePage = form->PageControl1->isTabVisible(2);
    if (amb::test::screensFolder().size() > 0) amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/FormActHdr.png"));
    form->BtnCancel->click();
  });
  acts.BtnView->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(estimatePage);

  // "Не списанные" = "Да": materials above the written-off sum.
  TFltBoolean* notWri = acts.GetNotWrittenOffFilter();
  ASSERT_NE(notWri, nullptr);
  // The NULL of act 22 counts as nothing written off, so 5 is above it. Act 21 is equal and act 23
  // has 0 against 0, so 22 alone remains.
  notWri->Value = true;
  notWri->SetIsOn(true);
  acts.Reopen();
  EXPECT_EQ(acts.GetRecordCount(), 1);
  EXPECT_TRUE(Locate(acts, 22));

  // "Наличие материала": the act's own lines, not its estimate's.
  notWri->SetIsOn(false);
  Admin->Exec(QStringLiteral("INSERT INTO SmLsn (HdrCode, IssNum, NomCode, Cnt, Cost) VALUES (23, 1, 77, 1, 1);"));
  auto* material = qobject_cast<TFltSelect*>(acts.FltNomCode);
  ASSERT_NE(material, nullptr);
  // Material 8 is a line of estimate 1, to which acts 21 and 22 belong. A search through the
  // estimate's lines would find those two, while the expected result is no row, written here as
  // key 0.
  for (const auto& [nom, key] : {std::pair{77, 23}, std::pair{8, 0}}) {
    material->SetCodeAndText(Variant(nom), QStringLiteral("Материал"));
    material->SetIsOn(true);
    acts.Reopen();
    EXPECT_EQ(acts.GetRecordCount(), key ? 1 : 0) << nom;
    if (key) {
      EXPECT_TRUE(Locate(acts, key)) << nom;
    }
  }
  acts.close();
}

TEST_F(GridActHdrTest, TheDatabaseKeepsTheWrittenOffSum) {
  Admin->Exec(QStringLiteral(
      "INSERT INTO SmHdr (HdrKey, DocKind, HdrCode, RegNum, NomSum) VALUES (31, 2, 1, 'A', 50);"
      "INSERT INTO SmLsn (LsnKey, HdrCode, IssNum, NomCode, Cnt, Cost) VALUES (9001, 31, 1, 8, 5, 10), (9002, 31, 1, 9, 3, 0.333);"));
  // The steps build on each other, so their order matters. 2 × 10 gives 20; the second line adds
  // 0.333 taken as 0.33; a row with another SrcTbl adds nothing; raising 2 to 3 gives 30 + 0.33.
  // Once rows 1 and 2 are deleted the row of 'Other' is still there, and the sum is 0.
  const struct {
    const char* Sql;
    const char* WriSum;
  } steps[] = {
      {"INSERT INTO StorLsnJoin (Id, DocCode, LsnCode, SrcTbl, HSrcId, SrcId, Cnt) VALUES (1, 1, 1, 'SmLsn', 31, 9001, 2)", "20.0000"},
      {"INSERT INTO StorLsnJoin (Id, DocCode, LsnCode, SrcTbl, HSrcId, SrcId, Cnt) VALUES (2, 1, 2, 'SmLsn', 31, 9002, 1)", "20.3300"},
      {"INSERT INTO StorLsnJoin (Id, DocCode, LsnCode, SrcTbl, HSrcId, SrcId, Cnt) VALUES (3, 1, 3, 'Other', 31, 9001, 7)", "20.3300"},
      {"UPDATE StorLsnJoin SET Cnt=3 WHERE Id=1", "30.3300"},
      {"DELETE FROM StorLsnJoin WHERE Id IN (1, 2)", "0.0000"},
  };
  for (const auto& s : steps) {
    // Plain SQL with no window or record class involved, so the sum can only be kept up to date by
    // the database itself.
    Admin->Exec(QString::fromLatin1(s.Sql));
    EXPECT_EQ(Scalar("SELECT WriSum FROM SmHdr WHERE HdrKey=31"), QString::fromLatin1(s.WriSum)) << s.Sql;
  }
}

}  // namespace

// "Добавить" on the page "Счета" of an estimate and of an act, as a clerk reaches it: the new
// bill's window holds the document's number, finance and sides; an act owner outside the
// references gives the name the act's window shows as consignee and payer.
TEST_F(GridActHdrTest, NewBillOnThePageTakesTheDocumentsPresets) {
  // Act 41 belongs to estimate 1 but has its own finance source and no BClasCode. Its owner is
  // given by reference 205 and key 9301, which is deleted first so that the insert cannot collide.
  Admin->Exec(QStringLiteral(
      "DELETE FROM AgrAPP WHERE AppKey=9301;"
      "INSERT INTO AgrAPP (AppKey, Kind, Name) VALUES (9301, 1, 'Заявитель Петров');"
      "UPDATE SmHdr SET SrcFin=3, BClasCode='Б-7' WHERE HdrKey=1;"
      "INSERT INTO SmHdr (HdrKey, DocKind, HdrCode, RegNum, CorSpr, CorCode, SrcFin) VALUES (41, 2, 1, 'А-41', 205, 9301, 2);"));
  RegisterApplicationRefs();
  // The bill's window belongs to another section, so that section is added with its own database
  // and rights before any page of bills is opened.
  auto* bfp = dynamic_cast<TBfpSection*>(Arm->AddSection(ArmSectionClass<TBfpSection>(), kBfpSectionName));
  ASSERT_NE(bfp, nullptr);
  bfp->SetDatabase(CurrentDatabase());
  bfp->Rights = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actPrint});
  // No answers are queued, because no question is expected; the check after the loop wants its
  // list of texts to be empty.
  amb::test::ScriptedPrompter prompter;
  // The estimate passes on its BClasCode but leaves both names empty. The act fills the names and
  // leaves the class empty, so it does not borrow Б-7 from the estimate it belongs to.
  const struct {
    int Key;
    const char* Expected;  // NumReg/SrcFin/BClasCode/namedst/namepay
  } cases[] = {{1, "С-1/3/Б-7//"}, {41, "А-41/2//Заявитель Петров/Заявитель Петров"}};
  for (const auto& c : cases) {
    // Both lists are created but only the one for this key is opened; the reference lets the rest
    // of the pass treat them alike.
    TGridSmHdr estimates;
    TGridActHdr acts;
    TGridCustomDataSet& list = c.Key == 1 ? static_cast<TGridCustomDataSet&>(estimates) : static_cast<TGridCustomDataSet&>(acts);
    if (c.Key == 1) Open(estimates);
    else Open(acts);
    ASSERT_TRUE(Locate(list, c.Key));
    QString got, owner;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormSmHdr*>(W);
      ASSERT_NE(form, nullptr);
      // The label is looked up by name because not each of the two windows need have it; without
      // it owner stays empty, and it is compared for the act only.
      if (auto* name = form->findChild<QLabel*>(QStringLiteral("EOwnCodeName"))) owner = name->text().trimmed();
      ClickTab(form->PageControl1, 3);
      auto* page = qobject_cast<TGridSmHdrBfp*>(form->GetPageForm(3));
      if (page) {
        amb::test::onModal([&](QWidget* B) {
          auto* bill = qobject_cast<TFormBfp*>(B);
          // An unexpected window is closed by hand after the failure is noted. Just returning
          // would leave it open, and the trigger that waits for it would never come back.
          if (!bill) {
            ADD_FAILURE() << "unexpected window " << B->metaObject()->className();
            B->close();
            return;
          }
          TFldsRec* rec = bill->GetRecord();
          // Each value but the first gets a slash in front, even when it is empty, so the position
          // of a value tells its field: "С-1/3/Б-7//" ends in two empty names.
          for (const char* f : {"NumReg", "SrcFin", "BClasCode", "namedst", "namepay"})
            got += (got.isEmpty() && QLatin1String(f) == QLatin1String("NumReg") ? QString() : QStringLiteral("/")) +
                   rec->FindField(QLatin1String(f))->GetAsString().trimmed();
          bill->BtnCancel->click();
        });
        page->BtnAdd->trigger();
        QApplication::processEvents();
      } else {
        ADD_FAILURE() << "no page of bills";
      }
      form->BtnCancel->click();
    });
    list.BtnChange->trigger();
    QApplication::processEvents();
    EXPECT_EQ(got, QString::fromUtf8(c.Expected)) << c.Key;
    if (c.Key == 41) {
      EXPECT_EQ(owner, QStringLiteral("Заявитель Петров"));
    }
  }
  EXPECT_EQ(prompter.Texts(), QStringList()) << "no section error on the way";
  EXPECT_EQ(Scalar("SELECT count(*) FROM bfpbill WHERE NumReg IN ('С-1','А-41')"), "0") << "cancelled bills are not kept";
}
