// The day tree driven as a user drives it: its three levels and their look, the action checks,
// the "ПП" submenu, the payer change, the CLR mark and the unlink; and "Генерация/Привязка ПП"
// opened from it.
#include "AmbDX.h"
#include "AmbDBGridView.h"
#include "AmbDBGridModel.h"
#include "DMBmp.h"
#include "FormSetPlp.h"
#include "GuiTest.h"
#include "MTable.h"
#include "SedBooksFixture.h"
#include "TreeSedLst.h"
#include "WindowActions.h"

#include <QtWidgets/QScrollBar>
#include <QtGui/QFont>
#include <QtGui/QBrush>
#include <QtGui/QIcon>
#include <QtTest/QAbstractItemModelTester>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtTest/QTest>
#include <QtCore/QTimer>

using sedtest::U;

namespace {

// Outgoing documents of day 1:
//  10 with its statement document and its linked order (three levels);
//  11 without a statement document (bold, no children);
//  12 whose recipient 9 is no legal entity (red), with a statement document and no order;
//  13 with two statement documents of its GUID, one with a payment;
//  14 whose order exists but which has no statement document.
class SedTreeDb : public sedtest::SedBooksDb {
protected:
  void SetUp() override {
    SedBooksDb::SetUp();
    Doc(10, 2, G(10), 1, 2, QStringLiteral("5"), QStringLiteral("2024-03-14"), QStringLiteral("100"));
    Doc(11, 2, G(11), 1, 2, QStringLiteral("6"), QStringLiteral("2024-03-14"), QStringLiteral("200"));
    Doc(12, 2, G(12), 1, 9, QStringLiteral("7"), QStringLiteral("2024-03-14"), QStringLiteral("300"));
    Doc(13, 2, G(13), 1, 2, QStringLiteral("8"), QStringLiteral("2024-03-14"), QStringLiteral("400"));
    Doc(14, 2, G(14), 1, 2, QStringLiteral("9"), QStringLiteral("2024-03-14"), QStringLiteral("500"));
    Doc(15, 1, G(15), 2, 1, QStringLiteral("1"), QStringLiteral("2024-03-14"), QStringLiteral("1"));  // the other page
    Bnk10 = Bnk(G(10), 2, QStringLiteral("100"));
    Bnk(G(12), 2, QStringLiteral("300"));
    Bnk(G(13), 2, QStringLiteral("200"), 77);
    Bnk(G(13), 2, QStringLiteral("200"));
    Admin->Exec(QStringLiteral("INSERT INTO pay (KeyGroup) VALUES (77)"));
    Plp10 = Plp(5, QStringLiteral("2024-03-14"), QStringLiteral("100"), 1, 2, 1, G(10));
    Admin->Exec(QStringLiteral("UPDATE BANKDORDER SET PlpCode = %1 WHERE code = %2").arg(Plp10).arg(Bnk10));
    Plp(9, QStringLiteral("2024-03-14"), QStringLiteral("500"), 1, 2, 1, G(14));
  }
  std::unique_ptr<TTreeSedLst> Open(int Dir = 2, bool Exported = true) {
    auto w = std::make_unique<TTreeSedLst>();
    w->SetDay(1, Dir, Exported);
    w->show();
    QApplication::processEvents();
    return w;
  }
  static int NodeOfDoc(TTreeSedLst& W, int LstID, int Ord = 1) {
    for (int n = 0; n < W.Tree->Count(); ++n)
      if (const TSedTreeRow r = W.RowOfNode(n); r.LstID == LstID && r.Ord == Ord) return n;
    return -1;
  }
  static QVariant Cell(TTreeSedLst& W, int Node, const char* Field, int Role) {
    TAmbDBTreeModel* m = W.Tree->TreeModel();
    for (int c = 0; c < m->ColumnCount(); ++c)
      if (m->Column(c)->FieldName().compare(QLatin1String(Field), Qt::CaseInsensitive) == 0)
        return m->data(m->IndexOf(m->NodeAt(Node), c), Role);
    return {};
  }
  void Focus(TTreeSedLst& W, int Node) {
    W.Tree->FocusNode(Node);
    QApplication::processEvents();
  }
  int Bnk10 = 0, Plp10 = 0;
};

// Clicks the window's toolbar button of A as a user does; a submenu it opens is closed again.
void ClickToolbar(TTreeSedLst& W, QAction* A) {
  QWidget* button = W.ButtonBar->widgetForAction(A);
  ASSERT_NE(button, nullptr) << A->text().toStdString();
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  closer.start(50);
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
}

TEST_F(SedTreeDb, ShowsThreeLevelsByGuidWithTheirLook) {
  // 14's payer code names no legal entity.
  Admin->Exec(QStringLiteral("UPDATE AmbSedLst SET PayCode = 8 WHERE ID = 14"));
  auto w = Open();
  ASSERT_TRUE(w->IsDataSetActive());
  QAbstractItemModelTester tester(w->Tree->TreeModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Five documents, four statement documents, one order: 14's order shows nowhere.
  EXPECT_EQ(w->Tree->Count(), 10);
  const int d10 = NodeOfDoc(*w, 10), d11 = NodeOfDoc(*w, 11), d12 = NodeOfDoc(*w, 12), d13 = NodeOfDoc(*w, 13), d14 = NodeOfDoc(*w, 14);
  ASSERT_GE(d10, 0);
  EXPECT_EQ(w->Tree->NodeLevel(NodeOfDoc(*w, 10, 3)), 2);
  EXPECT_EQ(w->Tree->NodeText(d10, 0), U("Документ  №5 от 14.03.2024"));
  EXPECT_EQ(w->Tree->NodeText(NodeOfDoc(*w, 10, 2), 0), U("Выписка № 1 от 15.03.2024"));
  EXPECT_EQ(w->Tree->NodeText(NodeOfDoc(*w, 10, 3), 0), U("П/П № 5 от 14.03.2024"));
  EXPECT_FALSE(w->Tree->NodeHasChildren(d14));
  EXPECT_EQ(NodeOfDoc(*w, 15), -1);
  const TSedTreeRow r10 = w->RowOfNode(d10), r13 = w->RowOfNode(d13);
  EXPECT_EQ(r10.PlpID, Plp10);
  EXPECT_EQ(r10.BnkID, Bnk10);
  EXPECT_EQ(r13.LstCnt, 2);
  EXPECT_EQ(r13.PayCnt, 1);
  // Bold without a child, red without a payer's or recipient's name, plain otherwise.
  struct TLook {
    int Node;
    bool Bold, Red;
  };
  for (const TLook& l : {TLook{d10, false, false}, TLook{d11, true, false}, TLook{d12, false, true}, TLook{d14, true, true}}) {
    const QVariant font = Cell(*w, l.Node, "PosName", Qt::FontRole);
    EXPECT_EQ(font.isValid() && font.value<QFont>().bold(), l.Bold) << l.Node;
    const QVariant brush = Cell(*w, l.Node, "PosName", Qt::ForegroundRole);
    EXPECT_EQ(brush.isValid() && brush.value<QBrush>().color() == QColor(Qt::red), l.Red) << l.Node;
  }
  // The correction kind: a text and a struck-out font.
  Admin->Exec(QStringLiteral("UPDATE AmbSedLst SET FlgCorr = 3 WHERE ID = 11"));
  w->Reopen();
  EXPECT_EQ(Cell(*w, NodeOfDoc(*w, 11), "FlgCorr", Qt::DisplayRole).toString(), U("Удалена"));
  EXPECT_TRUE(Cell(*w, NodeOfDoc(*w, 11), "FlgCorr", Qt::FontRole).value<QFont>().strikeOut());
  EXPECT_EQ(Cell(*w, NodeOfDoc(*w, 10), "FlgCorr", Qt::DisplayRole).toString(), QString());
  // Each node shows the picture its row names, a child its document's; the other columns none.
  TAmbDBTreeModel* model = w->Tree->TreeModel();
  for (int node : {d10, NodeOfDoc(*w, 10, 3), d13}) {
    const QModelIndex first = model->IndexOf(model->NodeAt(node), 0);
    const QVariant icon = model->data(first, Qt::DecorationRole);
    ASSERT_TRUE(icon.canConvert<QIcon>() && !icon.value<QIcon>().isNull()) << node;
    TDataSet* ds = w->GetDataSet();
    TActiveRowScope scope(*ds, model->NodeAt(node)->Row);
    const int index = ds->FieldByName(QStringLiteral("TreeIndex"))->AsInteger();
    EXPECT_EQ(icon.value<QIcon>().pixmap(16, 16).toImage(), DMBmp->ImageList.Icon(index).pixmap(16, 16).toImage()) << node;
    EXPECT_FALSE(model->data(model->IndexOf(model->NodeAt(node), 1), Qt::DecorationRole).isValid());
  }
  EXPECT_TRUE(amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_sed_tree.png")));
  // The commands of the outgoing page of an exported day.
  EXPECT_EQ(w->BtnExport->text(), U("Выписки"));
  EXPECT_TRUE(w->BtnExportSel->isVisible());
  EXPECT_TRUE(w->BtnExportSel->isEnabled());
  EXPECT_FALSE(w->BtnCLR->isVisible());
  EXPECT_FALSE(w->BtnExport->isEnabled());
}

// The action checks: a document with a statement document is not deleted; a document whose
// statement document has payments is only viewed.
TEST_F(SedTreeDb, ActionChecksRefuseOrDowngrade) {
  auto w = Open();
  struct TCase {
    int LstID, Ord, Action, Result;
    const char* Message;
  };
  const TCase cases[] = {
      {10, 1, actDelete, actNone, "Вначале удалите подчинённые документы"},
      {13, 1, actChange, actView, "У документа в выписке есть проводки/платежи/разноски CLR. Изменение невозможно"},
      {10, 2, actDelete, actView, ""},
      {10, 3, actDelete, actView, ""},
      {11, 1, actChange, actChange, ""},
  };
  for (const TCase& c : cases) {
    Focus(*w, NodeOfDoc(*w, c.LstID, c.Ord));
    Script.Clear();
    if (*c.Message) Script.Answer(IDOK);
    int action = c.Action;
    w->CheckAction(action, Variant(c.LstID));
    EXPECT_EQ(action, c.Result) << c.LstID << "/" << c.Ord;
    EXPECT_EQ(Script.Texts(), *c.Message ? QStringList{U(c.Message)} : QStringList()) << c.LstID << "/" << c.Ord;
  }
}

// Opening "ПП" leaves only eligible rows selected; "Все" takes every eligible document.
TEST_F(SedTreeDb, PlpSubmenuKeepsOnlyEligibleRows) {
  auto w = Open();
  // 12 is eligible by its codes although its recipient is unknown; 13 has no order either.
  w->Tree->SelectAll();
  Focus(*w, NodeOfDoc(*w, 10));
  w->Tree->SelectAll();
  w->BtnExportSelClick();
  QList<int> selected;
  for (int i = 0; i < w->Tree->SelectedNodeCount(); ++i) selected << w->RowOfNode(w->Tree->SelectedNode(i)).LstID;
  EXPECT_EQ(selected, (QList<int>{12, 13}));
  EXPECT_FALSE(w->BtnCur->isEnabled());  // 10 has its order
  EXPECT_TRUE(w->BtnSel->isEnabled());
  EXPECT_TRUE(w->BtnAll->isEnabled());
  QList<int> all;
  for (const TSedPlpSource& s : w->PlpSources(3)) all << s.SedID;
  EXPECT_EQ(all, (QList<int>{12, 13}));
  EXPECT_EQ(w->PlpSources(3)[1].WasPay, 1);
  // Without eligible rows the selection empties.
  Admin->Exec(QStringLiteral("UPDATE AmbSedLst SET PayCode = NULL WHERE ID IN (12, 13)"));
  w->Reopen();
  w->Tree->SelectAll();
  Focus(*w, NodeOfDoc(*w, 12));
  w->BtnExportSelClick();
  EXPECT_EQ(w->Tree->SelectedNodeCount(), 0);
  EXPECT_TRUE(w->BtnCur->isEnabled());
  EXPECT_FALSE(w->BtnSel->isEnabled());
  EXPECT_FALSE(w->BtnAll->isEnabled());
}

// The payer change skips documents with payments; the unlink frees the order and keeps the
// statement document's key.
TEST_F(SedTreeDb, PayerChangeAndUnlink) {
  auto w = Open();
  w->ChooseFirm = [](int& Code, QString& Account) {
    Code = 3;
    Account = QStringLiteral("40703");
    return true;
  };
  w->Tree->ClearNodeSelection();
  w->Tree->SelectNode(NodeOfDoc(*w, 10), true);
  w->Tree->SelectNode(NodeOfDoc(*w, 13), true);
  Script.AnswerYes().Answer(IDOK);
  w->BtnContClick();
  EXPECT_EQ(Script.Texts(), (QStringList{U("Выделено записей: 2 Заменить плательщика?"), U("Плательщики изменены")}));
  EXPECT_EQ(One(QStringLiteral("SELECT string_agg(ID || ':' || PayCode, ',' ORDER BY ID) FROM AmbSedLst WHERE IsDeb = 2")),
            QStringLiteral("10:3,11:1,12:1,13:1,14:1"));
  EXPECT_EQ(One(QStringLiteral("SELECT CodePay FROM plp WHERE keyplp = %1").arg(Plp10)), QStringLiteral("3"));
  EXPECT_EQ(One(QStringLiteral("SELECT KorrCode || '|' || KorrAcc FROM BANKDORDER WHERE code = %1").arg(Bnk10)), QStringLiteral("3|40703"));

  Script.Clear();
  w->Tree->ClearNodeSelection();
  Focus(*w, NodeOfDoc(*w, 10, 2));
  Script.AnswerYes().Answer(IDOK);
  w->nUnsetPlpClick();
  EXPECT_EQ(Script.Texts(), (QStringList{U("Убрать связь с 1 ПП?"), U("Изменения применены")}));
  EXPECT_EQ(One(QStringLiteral("SELECT COALESCE(ImpCode::text, '-') || '|' || FlgExec || '|' || COALESCE(DateExec::text, '-') || '|'"
                               " || COALESCE(NumSed, '-') FROM plp WHERE keyplp = %1").arg(Plp10)),
            QStringLiteral("-|0|-|-"));
  EXPECT_EQ(One(QStringLiteral("SELECT PlpCode FROM BANKDORDER WHERE code = %1").arg(Bnk10)), QString::number(Plp10));
  EXPECT_EQ(NodeOfDoc(*w, 10, 3), -1);
  Script.Clear();
  w->Tree->ClearNodeSelection();
  Focus(*w, NodeOfDoc(*w, 11));
  Script.Answer(IDOK);
  w->nUnsetPlpClick();
  EXPECT_EQ(Script.Texts(), QStringList{U("Нечего убирать")});
}

// On the incoming page the CLR mark flips per document, skipping those with statement documents
// on a day that is not a correction.
TEST_F(SedTreeDb, ClrToggleSkipsExportedDocumentsOfAPlainDay) {
  Doc(16, 1, G(16), 2, 1, QStringLiteral("2"), QStringLiteral("2024-03-14"), QStringLiteral("2"), 1);
  Bnk(G(15), 1, QStringLiteral("1"));
  auto w = Open(1, false);
  EXPECT_TRUE(w->BtnCLR->isVisible());
  EXPECT_EQ(w->BtnExport->text(), U("Экспорт"));
  w->Tree->SelectAll();
  Script.AnswerYes().Answer(IDOK);
  w->BtnCLRClick();
  EXPECT_EQ(Script.Texts(), (QStringList{U("Выделено записей: 1 Сменить признак \"Обработка в CLR\"?"), U("Признаки изменены")}));
  EXPECT_EQ(One(QStringLiteral("SELECT string_agg(ID || ':' || COALESCE(CLR, 0), ',' ORDER BY ID) FROM AmbSedLst WHERE IsDeb = 1")),
            QStringLiteral("15:0,16:0"));
}

// "Генерация/Привязка ПП" for every eligible document: 12 is proposed no order (generated),
// 13 the order of its sum and accounts; the user picks one by hand for 12 and OK writes.
TEST_F(SedTreeDb, SetPlpDialogProposesAndWrites) {
  Admin->Exec(QStringLiteral("UPDATE AmbSedLst SET RecCode = 2, INN_RCP = '7700000002', BS_RCP = '40702' WHERE ID = 12"));
  const int o13 = Plp(8, QStringLiteral("2024-03-14"), QStringLiteral("400"), 1, 2);
  const int byHand = Plp(70, QStringLiteral("2024-03-01"), QStringLiteral("1"), 1, 4);
  auto w = Open();
  TFormSetPlp form;
  form.Setup(3, w.get());
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(form.windowTitle().startsWith(U("Генерация/Привязка ПП"))) << form.windowTitle().toStdString();
  EXPECT_EQ(form.BtnOk->text(), U("Ок"));
  ASSERT_EQ(form.mtPay->RecordCount(), 2);
  const QList<TSedPlpRow> rows = PlpRowsOf(*form.mtPay);
  EXPECT_EQ(rows[0].SedID, 12);
  EXPECT_EQ(rows[0].ResName, U("Совпадений не найдено"));
  EXPECT_EQ(rows[1].PlpCode, o13);
  EXPECT_EQ(rows[1].PlpName, U("8 от 14.03.2024"));
  // The two header bands.
  THeaderSections& top = form._TGrid->Grid->HeaderSections();
  QStringList bands;
  for (int i = 0; i < top.Count(); ++i)
    if (!top.Items(i)->IsLeaf()) bands << top.Items(i)->Caption;
  EXPECT_EQ(bands, (QStringList{U("Получатель"), U("Плательщик")}));
  form.resize(1400, 360);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/paydoc_set_plp.png")));
  // The number, date and sum stay while the user scrolls to the payer's columns.
  form.resize(700, 360);
  TAmbDBGridView* grid = form._TGrid->Grid;
  grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
  QApplication::processEvents();
  ASSERT_NE(grid->FrozenView(), nullptr);
  QStringList fixed;
  for (int c = 0; c < grid->Columns().Count(); ++c)
    if (!grid->FrozenView()->isColumnHidden(c)) fixed << grid->Columns()[c]->FieldName();
  EXPECT_EQ(fixed, (QStringList{QStringLiteral("NUM_PP"), QStringLiteral("DATE_PP"), QStringLiteral("SUM_PP")}));
  EXPECT_TRUE(grid->FrozenView()->isVisible());
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/paydoc_set_plp_scrolled.png")));
  // The order of 13 taken by hand for 12: a duplicate; then 13's emptied.
  SetPlpHooks::ChooseOrder = [o13](const TSedPlpRow& Row, int& Key, QString& Name, int& Pay, int& Rec) {
    EXPECT_EQ(Row.SedID, 12);
    Key = o13;
    Name = U("8 от 14.03.2024");
    Pay = 1;
    Rec = 2;
    return true;
  };
  form.mtPay->First();
  form._TGrid->ChooseOrder();
  Script.Clear();
  Script.Answer(IDOK);
  form.BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(Script.Texts(), QStringList{U("Дублируются ПП - 8 от 14.03.2024")});
  EXPECT_TRUE(form.isVisible());
  // A typed text is put back to the order's name; an emptied cell removes the order.
  form.mtPay->Last();
  form.mtPay->Edit();
  form.mtPay->FieldByName(QStringLiteral("PlpName"))->SetAsString(QStringLiteral("xyz"));
  form.mtPay->Post();
  EXPECT_EQ(PlpRowsOf(*form.mtPay)[1].PlpName, U("8 от 14.03.2024"));
  form.mtPay->Last();
  form._TGrid->ClearOrder();
  EXPECT_EQ(PlpRowsOf(*form.mtPay)[1].Res, 9);
  EXPECT_EQ(PlpRowsOf(*form.mtPay)[0].Res, 10);
  form._TGrid->FlipChange(QStringLiteral("Change_Pay"));  // on row 13: no order, nothing happens to the books
  ASSERT_TRUE(form.ValidateRecord());
  SetPlpHooks::ChooseOrder = nullptr;
  EXPECT_EQ(One(QStringLiteral("SELECT ImpCode FROM plp WHERE keyplp = %1").arg(o13)), G(12));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM plp WHERE ImpCode = '%1'").arg(G(13))), QStringLiteral("0"));
  EXPECT_EQ(One(QStringLiteral("SELECT COALESCE(ImpCode::text, '-') FROM plp WHERE keyplp = %1").arg(byHand)), QStringLiteral("-"));
}

// The day's own buttons do their work and leave the window open (a button of its own once
// closed the window as well).
TEST_F(SedTreeDb, OwnButtonsDoTheirWorkAndKeepTheWindow) {
  {
    auto w = Open(2, true);
    w->Tree->SelectAll();
    Focus(*w, NodeOfDoc(*w, 10));
    w->Tree->SelectAll();
    int shown = 0;
    QObject::connect(w->PopupPlp, &QMenu::aboutToShow, [&shown] { ++shown; });
    ClickToolbar(*w, w->BtnExportSel);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(w->isVisible()) << "ПП";
    // The submenu's opening kept only the eligible rows selected.
    QList<int> selected;
    for (int i = 0; i < w->Tree->SelectedNodeCount(); ++i) selected << w->RowOfNode(w->Tree->SelectedNode(i)).LstID;
    EXPECT_EQ(selected, (QList<int>{12, 13}));
    EXPECT_FALSE(w->BtnCur->isEnabled());
  }
  {
    auto w = Open(2, false);
    int chosen = 0;
    w->ChooseFirm = [&chosen](int&, QString&) {
      ++chosen;
      return false;
    };
    w->Tree->SelectAll();
    ClickToolbar(*w, w->BtnCont);
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(w->isVisible()) << "Смена корреспондента";
    Script.Answer(IDOK);
    ClickToolbar(*w, w->BtnExport);
    EXPECT_EQ(Script.Texts().size(), 1) << "Выписки";
    EXPECT_TRUE(w->isVisible()) << "Выписки";
  }
  {
    Script.Clear();
    auto w = Open(1, false);
    w->Tree->SelectAll();
    Script.AnswerNo();
    ClickToolbar(*w, w->BtnCLR);
    EXPECT_EQ(Script.Texts().size(), 1) << "CLR";
    EXPECT_TRUE(w->isVisible()) << "CLR";
  }
}

}  // namespace
