// The book of entries and the journal of operations over a small fixture of entries, driven
// through their actions on the real database.
#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhGetText.h"
#include "ComponentUtils.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "EntryPagesFixture.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FormBudSel.h"
#include "FormLegend.h"
#include "GridBuhDoc.h"
#include "GridChange.h"
#include "GridParProv.h"
#include "GridProv.h"
#include "GridProvAll.h"
#include "GridProvDblClick.h"
#include "GridProvOper.h"
#include "GuiTest.h"
#include "IAmbDBGrid.h"
#include "PrvAll_.h"
#include "ScriptedPrompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QAbstractButton>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

using entrytest::U;

namespace {

// One entry of the fixture; the defaults make a sound entry of chart P1, budget 5, centre 7.
struct E {
  const char* Comm = "";
  const char* Deb = "101.1";
  const char* Cre = "201";
  const char* Sum = "100";
  const char* DebCBC = "0702";
  const char* CreCBC = "0702";
  const char* DebCosgu = "211";
  const char* CreCosgu = "211";
  int Zho = 3;
  int Bud = 5;
  int Reg = 7;
  int DebReg = 7;
  int CreReg = 7;
  const char* Table = "";
  int Doc = 0;
  const char* HTable = "";
  int HDoc = 0;
  int Day = 1;
  const char* Plan = "P1";
};

QString NullOr(const char* Text) { return Text ? SqlStrLiteral(U(Text)) : QStringLiteral("NULL"); }
QString NullOr(int N) { return N ? QString::number(N) : QStringLiteral("NULL"); }

class GridProvTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    Admin->Exec(U("DELETE FROM BuhSrcFin; INSERT INTO BuhSrcFin (Id, shifr, name) VALUES (5,'5','Областной'), (6,'6','Городской');"
                  "DELETE FROM AmbSqlIniFile;"));
    ASSERT_TRUE(OpenSettingsStore());
    SetCurrentBudCode(5);
  }
  void TearDown() override {
    Book.reset();
    Oper.reset();
    ShowOperationWindowHook = nullptr;
    SelectEntriesHook = nullptr;
    SetCurrentBudCode(0);
    FreeSettingsStore();
    EntryPagesTest::TearDown();
  }
  int Add(const E& e) {
    const QString date = Iso(6, e.Day);
    return Scalar(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, NumDoc, DateDoc, DateReg, Deb, Cre, DebCBC, CreCBC, DebCOSGU, CreCOSGU,"
                                 " SumPrv, Comm, ZhoCode, BudCode, Reg, DebReg, CreReg, Table_Id, Doc_Id, HTable_Id, HDoc_Id)"
                                 " VALUES (%1,'N-1','%2','%2',%3,%4,%5,%6,%7,%8,%9,%10,%11,%12,%13,%14,%15,%16,%17,%18,%19) RETURNING KeyProv")
                      .arg(NullOr(e.Plan), date, NullOr(e.Deb), NullOr(e.Cre), NullOr(e.DebCBC), NullOr(e.CreCBC), NullOr(e.DebCosgu),
                           NullOr(e.CreCosgu), QLatin1String(e.Sum))
                      .arg(NullOr(e.Comm), NullOr(e.Zho), QString::number(e.Bud), QString::number(e.Reg), QString::number(e.DebReg),
                           QString::number(e.CreReg), NullOr(e.Table), NullOr(e.Doc), NullOr(e.HTable))
                      .arg(NullOr(e.HDoc)))
        .toInt();
  }
  template <class T>
  T* Open(std::unique_ptr<T>& Window, const std::function<void(T*)>& Before = {}) {
    Window = std::make_unique<T>();
    Window->NonModal = true;
    Window->AskFilter = false;
    Window->KeepAskFilter = false;
    if (Before) Before(Window.get());
    Window->Execute();
    QApplication::processEvents();
    return Window.get();
  }
  TGridProv* OpenBook(const std::function<void(TGridProv*)>& Before = {}) { return Open(Book, Before); }
  // The texts of the list's rows in list order.
  static QStringList Comms(TFormDataSet* List) {
    QStringList comms;
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) comms << ds->FieldByName(QStringLiteral("Comm"))->AsString().trimmed();
    return comms;
  }
  static QStringList Sorted(QStringList L) {
    L.sort();
    return L;
  }
  static bool Locate(TFormDataSet* List, const QString& Comm) {
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("Comm"))->AsString().trimmed() == Comm) return true;
    return false;
  }
  void Filter(TGridProv* W, TFltBoolean* F, bool On, bool Value) {
    F->SetIsOn(On);
    F->Value = Value;
    W->Reopen();
  }
  std::unique_ptr<TGridProv> Book;
  std::unique_ptr<TGridProvOper> Oper;
};

QString ColorName(const QColor& C) { return C.isValid() ? C.name() : QStringLiteral("-"); }

// Each kind of fault paints its cells; "Цветные проводки" keeps exactly the painted entries
// (yes) or the others (no), and the two halves make the whole list.
TEST_F(GridProvTest, ColouredEntries) {
  Add({.Comm = "A"});
  Add({.Comm = "B", .Deb = "101"});
  Add({.Comm = "C", .Deb = "999"});
  Add({.Comm = "D", .Cre = "201.11"});
  Add({.Comm = "E", .CreCBC = "0801"});
  Add({.Comm = "F", .Zho = 0});
  Add({.Comm = "G", .CreReg = 8});
  Add({.Comm = "H", .DebCBC = "ab", .CreCBC = "AB"});
  TGridProv* w = OpenBook();
  const QString red = QColor(255, 0, 0).name(), green = QColor(0, 128, 0).name(), cbc = QColor(64, 128, 128).name();
  const QString desk = w->palette().color(QPalette::Active, QPalette::Dark).name();
  struct Case {
    const char* Comm;
    QString Deb, Cre, Zho, DebReg;
  };
  const Case cases[] = {
      {"A", "-", "-", "-", "-"},     {"B", red, "-", "-", "-"},   {"C", red, green, "-", "-"},     {"D", green, green, "-", "-"},
      {"E", cbc, cbc, "-", "-"},     {"F", "-", "-", red, "-"},   {"G", "-", "-", "-", desk},    {"H", "-", "-", "-", "-"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Locate(w, QLatin1String(c.Comm))) << c.Comm;
    EXPECT_EQ(ColorName(w->CellColor(QStringLiteral("Deb"))), c.Deb) << c.Comm;
    EXPECT_EQ(ColorName(w->CellColor(QStringLiteral("Cre"))), c.Cre) << c.Comm;
    EXPECT_EQ(ColorName(w->CellColor(QStringLiteral("ZhoShifr"))), c.Zho) << c.Comm;
    EXPECT_EQ(ColorName(w->CellColor(QStringLiteral("DebReg"))), c.DebReg) << c.Comm;
  }
  EXPECT_EQ(w->FillLegend(), 5);
  EXPECT_EQ(w->Legend[2].Text, U("Разные КБК"));
  EXPECT_EQ(w->Legend[2].Color.name(), cbc);
  EXPECT_EQ(w->Legend[4].Text, U("План счетов № Ж/О отличается от текущего"));
  // Wide enough for the journal and centre columns.
  w->resize(1900, 300);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/book-of-entries.png")));
  TFormLegend legend;
  legend.resize(320, 100);
  legend.SetEntries(QList<TLegendRecord>(w->Legend.begin(), w->Legend.end()));
  EXPECT_TRUE(amb::test::grabPng(&legend, amb::test::screensFolder() + QStringLiteral("/book-of-entries-legend.png")));

  Filter(w, w->FltColor, true, true);
  EXPECT_EQ(Sorted(Comms(w)), (QStringList{"B", "C", "D", "E", "F"}));
  Filter(w, w->FltColor, true, false);
  EXPECT_EQ(Sorted(Comms(w)), (QStringList{"A", "G", "H"}));
  // "Есть субсчета" of the debit names the debit account's column among the joined charts.
  w->FltColor->SetIsOn(false);
  Filter(w, w->FltDebTypeSub, true, true);
  EXPECT_EQ(Comms(w), QStringList{"B"});
}

// On a new workstation the debit and credit read whole with their CBC and COSGU, without the
// clerk widening the columns.
TEST_F(GridProvTest, AccountColumnsShowTheWholeAccount) {
  Add({.Comm = "long", .Deb = "101.34", .DebCBC = "00201040000000000244", .DebCosgu = "310"});
  TGridProv* w = OpenBook();
  IAmbDBGrid* g = w->GetGridIntf();
  ASSERT_TRUE(g);
  TDataSet* ds = w->GetDataSet();
  ASSERT_TRUE(Locate(w, QStringLiteral("long")));
  const QFontMetrics metrics(w->Grid->font());
  int seen = 0;
  for (int i = 0; i < g->GetColumnCount(); ++i) {
    TField* f = g->GetColumnField(i);
    if (!f || (f->FieldName().compare(QLatin1String("Deb"), Qt::CaseInsensitive) != 0 &&
               f->FieldName().compare(QLatin1String("Cre"), Qt::CaseInsensitive) != 0))
      continue;
    ++seen;
    const QString text = ds->FieldByName(f->FieldName())->DisplayText();
    EXPECT_GE(g->GetColumnWidth(i), metrics.horizontalAdvance(text)) << f->FieldName().toStdString() << " «" << text.toStdString() << "»";
  }
  EXPECT_EQ(seen, 2);
}

// Every entries list of the ledger gives its accounts the whole account's width.
TEST_F(GridProvTest, EntriesListsGiveAccountsTheirWidth) {
  TGridBuhDoc docs;
  TGridChange changes;
  TGridProvAll_ all;
  for (TFormDataSet* w : std::initializer_list<TFormDataSet*>{&docs, &changes, &all}) {
    QStringList columns;
    w->GetColumns(columns);
    const QStringList accounts = columns.filter(QRegularExpression(QStringLiteral("^(Дебет|Кредит);[^;]*\\.?(deb|cre);"),
                                                                   QRegularExpression::CaseInsensitiveOption));
    SCOPED_TRACE(w->metaObject()->className());
    ASSERT_EQ(accounts.size(), 2) << columns.join(QLatin1Char('|')).toStdString();
    for (const QString& line : accounts)
      EXPECT_TRUE(line.endsWith(QLatin1Char(';') + QString::number(AccountTextWidth()))) << line.toStdString();
  }
}

TEST_F(GridProvTest, DifferentCosgu) {
  Add({.Comm = "same"});
  Add({.Comm = "other", .CreCosgu = "310"});
  Add({.Comm = "empty", .DebCosgu = nullptr, .CreCosgu = ""});
  TGridProv* w = OpenBook();
  Filter(w, w->FltDifCosgu, true, true);
  EXPECT_EQ(Comms(w), QStringList{"other"});
  Filter(w, w->FltDifCosgu, true, false);
  EXPECT_EQ(Sorted(Comms(w)), (QStringList{"empty", "same"}));
  Filter(w, w->FltDifCosgu, false, false);
  EXPECT_EQ(Comms(w).size(), 3);
}

// Entries of a document are changed in the document; one is deleted here only once its header
// document is gone (or never was).
TEST_F(GridProvTest, EntriesOfDocuments) {
  Admin->Exec(QStringLiteral("INSERT INTO bill (keybill) VALUES (50)"));
  Add({.Comm = "live", .Table = "bill", .Doc = 50, .HTable = "bill", .HDoc = 50});
  Add({.Comm = "gone", .Table = "bill", .Doc = 51, .HTable = "bill", .HDoc = 51});
  Add({.Comm = "nohead", .Table = "bill", .Doc = 52});
  TGridProv* w = OpenBook();
  struct Case {
    const char* Comm;
    int Action;
    bool Refused;
  };
  const Case cases[] = {{"live", actChange, true}, {"live", actDelete, true},
                        {"gone", actChange, true}, {"gone", actDelete, false}, {"nohead", actDelete, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Locate(w, QLatin1String(c.Comm))) << c.Comm;
    amb::test::ScriptedPrompter prompter;
    bool opened = false;
    if (c.Refused) {
      prompter.Answer(IDOK);
    } else {
      amb::test::onModal([&](QWidget* W) {
        opened = true;
        qobject_cast<TFormProv*>(W)->BtnOk->click();
      });
    }
    w->PerformAction(c.Action, false);
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), c.Refused ? QStringList{U("Проводка добавлена из документа")} : QStringList{}) << c.Comm << c.Action;
    EXPECT_EQ(opened, !c.Refused) << c.Comm << c.Action;
  }
  EXPECT_EQ(Comms(w), QStringList{"live"});
}

// An entry of a document with three entries opens the operation window on the first of them,
// with the row's sum; a single entry opens the entry window. A new operation comes preset.
TEST_F(GridProvTest, OperationsOpenInTheOperationWindow) {
  const int first = Add({.Comm = "op1", .Sum = "10", .Day = 1});
  Admin->Exec(QStringLiteral("UPDATE BUHPROV SET Doc_Id=KeyProv, Table_Id='' WHERE KeyProv=") + QString::number(first));
  Add({.Comm = "op2", .Sum = "20", .Table = "", .Doc = first, .Day = 2});
  Add({.Comm = "op3", .Sum = "30", .Table = nullptr, .Doc = first, .Day = 3});
  Add({.Comm = "single", .Sum = "5", .Day = 4});
  int mode = -1, key = 0, reg = 0, budget = 0, zho = 0;
  QString sum;
  ShowOperationWindowHook = [&](int Mode, TFldsRec* Rec) {
    mode = Mode;
    key = Rec->FieldByName(QStringLiteral("KeyProv"))->GetAsInteger();
    sum = Rec->FieldByName(QStringLiteral("SumPrv"))->GetAsCurrency().ToString();
    reg = Rec->FieldByName(QStringLiteral("Reg"))->GetAsInteger();
    budget = Rec->FieldByName(QStringLiteral("BudCode"))->GetAsInteger();
    zho = Rec->FieldByName(QStringLiteral("ZhoCode"))->GetAsInteger();
    return false;
  };
  TGridProv* w = OpenBook();
  ASSERT_TRUE(Locate(w, QStringLiteral("op3")));
  w->PerformAction(actChange, false);
  EXPECT_EQ(mode, actChange);
  EXPECT_EQ(key, first);
  EXPECT_EQ(sum, QStringLiteral("30"));

  ASSERT_TRUE(Locate(w, QStringLiteral("single")));
  mode = -1;
  QString shown;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormProv*>(W);
    shown = f->eComm->text();
    f->BtnCancelClick();
  });
  w->PerformAction(actView, false);
  EXPECT_EQ(shown, QStringLiteral("single"));
  EXPECT_EQ(mode, -1);

  w->PerformAction(actAddOperation, false);
  EXPECT_EQ(mode, actAdd);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(reg, 7);
  EXPECT_EQ(budget, 5);
  EXPECT_EQ(zho, 3);
}

// Without a budget nothing can be added; change and delete follow the row's centre.
// "Документ" opens the document of the entry, or says why there is none.
TEST_F(GridProvTest, DocumentOfTheEntry) {
  Add({.Comm = "none", .Table = ""});
  Add({.Comm = "unknown", .Table = "tst", .Doc = 3});
  TGridProv* w = OpenBook();
  struct Case {
    const char* Comm;
    const char* Message;
  };
  const Case cases[] = {{"none", "Без документа"}, {"unknown", "Документ не реализован в системе"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Locate(w, QLatin1String(c.Comm)));
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    w->NDoc->trigger();
    EXPECT_EQ(prompter.Texts(), QStringList{U(c.Message)}) << c.Comm;
  }
}

TEST_F(GridProvTest, CommandsFollowBudgetAndCentre) {
  Add({.Comm = "own"});
  Add({.Comm = "other", .Reg = 8});
  SetCurrentBudCode(0);
  TGridProv* w = OpenBook();
  EXPECT_FALSE(GetComponentEnabled(w->BtnAdd));
  EXPECT_FALSE(GetComponentEnabled(w->btnOper));
  EXPECT_EQ(w->windowTitle(), U("КНИГА УЧЕТА ХОЗЯЙСТВЕННЫХ ОПЕРАЦИЙ "));
  SetCurrentBudCode(5);
  Book.reset();
  w = OpenBook();
  EXPECT_TRUE(GetComponentEnabled(w->BtnAdd));
  EXPECT_TRUE(GetComponentEnabled(w->btnOper));
  EXPECT_TRUE(w->windowTitle().endsWith(U(" (Областной)"))) << w->windowTitle().toStdString();
  ASSERT_TRUE(Locate(w, QStringLiteral("own")));
  w->RefreshActionControls();
  EXPECT_TRUE(GetComponentEnabled(w->BtnChange));
  ASSERT_TRUE(Locate(w, QStringLiteral("other")));
  w->RefreshActionControls();
  EXPECT_FALSE(GetComponentEnabled(w->BtnChange));
  EXPECT_FALSE(GetComponentEnabled(w->BtnDelete));
  EXPECT_TRUE(GetComponentEnabled(w->BtnView));
}

// The show-sum label and "Общая сумма" count and sum exactly the rows of the list's condition:
// the current chart, the budget limit and the own centre on either side.
TEST_F(GridProvTest, ShowSumMatchesTheList) {
  Add({.Comm = "a", .Sum = "1000.25"});
  Add({.Comm = "b", .Sum = "20.10", .DebReg = 8});
  Add({.Comm = "c", .Sum = "3", .DebReg = 8, .CreReg = 8});
  Add({.Comm = "d", .Sum = "4", .Bud = 6});
  Add({.Comm = "e", .Sum = "5", .Plan = "P2"});
  SettingsStore()->WriteString(QStringLiteral("buh"), QStringLiteral("BuhGridProvShowSum"), QStringLiteral("1"));
  TGridProv* w = OpenBook();
  EXPECT_TRUE(w->NBuhGridProvShowSum->isChecked());
  EXPECT_TRUE(w->LAllSumProv->isVisible());
  const QString expected = Scalar(QStringLiteral("SELECT COUNT(*)||'/'||SUM(SumPrv)::numeric(19,2) FROM BUHPROV"
                                                 " WHERE Plan_Id='P1' AND BudCode=5 AND (DebReg=7 OR CreReg=7)"));
  EXPECT_EQ(expected, QStringLiteral("2/1020.35"));
  EXPECT_EQ(w->LAllSumProv->text().replace(QChar(0x00A0), QLatin1Char(' ')), U(" Кол-во проводок : 2 на сумму : 1 020,35"));
  EXPECT_EQ(Sorted(Comms(w)), (QStringList{"a", "b"}));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  w->NAllSum->trigger();
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_EQ(prompter.Texts().first().replace(QChar(0x00A0), QLatin1Char(' ')), U("Сумма проводок по фильтру: 1 020,35"));
  // Switched off, the label goes and the setting follows.
  w->NBuhGridProvShowSum->trigger();
  EXPECT_FALSE(w->LAllSumProv->isVisible());
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("buh"), QStringLiteral("BuhGridProvShowSum"), QString()), QStringLiteral("0"));
}

// The sums by account fold deeper paths into account and sub-account; by analytic account every
// path stays; both end with "ИТОГО".
TEST_F(GridProvTest, SumsByAccount) {
  Add({.Comm = "x", .Deb = "101.1.2", .Sum = "100"});
  Add({.Comm = "y", .Deb = "101.1", .Sum = "50"});
  Add({.Comm = "z", .Deb = "201", .Cre = "401.10", .Sum = "30"});
  TGridProv* w = OpenBook();
  const auto read = [&](QAction* Item) {
    QStringList lines;
    QString caption;
    amb::test::onModal([&](QWidget* W) {
      auto* sums = qobject_cast<TPrvAll_*>(W);
      caption = sums->windowTitle();
      TDataSet* ds = sums->GetDataSet();
      const auto money = [ds](const char* F) {
        TField* f = ds->FieldByName(QLatin1String(F));
        return f->IsNull() ? QStringLiteral("-") : f->AsCurrency().ToString();
      };
      for (ds->First(); !ds->Eof(); ds->Next())
        lines << ds->FieldByName(QStringLiteral("Path"))->AsString() + QLatin1Char(' ') + money("SumDeb") + QLatin1Char('/') + money("SumCre");
      sums->CloseWindow();
    });
    Item->trigger();
    EXPECT_TRUE(caption.startsWith(Item->text() + QLatin1Char(' '))) << caption.toStdString();
    return lines;
  };
  EXPECT_EQ(read(w->NAccSum), (QStringList{"101.1 150/-", "201 30/150", "401.10 -/30", U("ИТОГО 180/180")}));
  EXPECT_EQ(read(w->NSubSum), (QStringList{"101.1 50/-", "101.1.2 100/-", "201 30/150", "401.10 -/30", U("ИТОГО 180/180")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE tablename ILIKE 'tmp_prvsum%'")), QStringLiteral("0"));

  // Grouped, the two entries of one account pair and document fold into one line.
  Add({.Comm = "y2", .Deb = "101.1", .Sum = "7"});
  QStringList grouped;
  amb::test::onModal([&](QWidget* W) {
    auto* g = qobject_cast<TGridChange*>(W);
    TDataSet* ds = g->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      grouped << ds->FieldByName(QStringLiteral("Deb"))->AsString() + QLatin1Char('=') + ds->FieldByName(QStringLiteral("SumPrv"))->AsCurrency().ToString();
    g->CloseWindow();
  });
  w->GrupProv->trigger();
  EXPECT_EQ(Sorted(grouped), (QStringList{"101.1.2=100", "101.1=57", "201=30"}));
}

// The drill-down keeps the entries of the figure: a COSGU prefix, or with an empty one only the
// entries without a debit COSGU, empty or null alike (the reports sum both under the empty code).
TEST_F(GridProvTest, DrillDownByCosgu) {
  Add({.Comm = "211", .DebCosgu = "211"});
  Add({.Comm = "empty", .DebCosgu = ""});
  Add({.Comm = "310", .DebCosgu = "310"});
  Add({.Comm = "null", .DebCosgu = nullptr});
  Add({.Comm = "late", .DebCosgu = "", .Day = 20});
  struct Case {
    const char* Cosgu;
    QStringList Comms;
  };
  const Case cases[] = {{"", {"empty", "null"}}, {"2", {"211"}}, {"31", {"310"}}};
  for (const Case& c : cases) {
    TGridProvDblClick drill;
    drill.DateFrom = D(6, 1);
    drill.DateTo = D(6, 10);
    drill.SetDebCosgu(QLatin1String(c.Cosgu));
    drill.Execute();
    QApplication::processEvents();
    TGridProvBySum* list = drill.ProvList();
    ASSERT_TRUE(list->isVisible()) << c.Cosgu;
    const QStringList shown = Sorted(Comms(list));
    const QString where = list->WhereClause();
    EXPECT_EQ(shown, c.Comms) << c.Cosgu;
    if (!*c.Cosgu) {
      EXPECT_TRUE(where.contains(QStringLiteral("COALESCE(Prv.DebCosGU,'') = ''"))) << where.toStdString();
    }
  }
}

// The drill-down narrows the list to the figure: period bounds only where given, accounts by
// their value lists, sources of finance, the journal by code or by its number.
TEST_F(GridProvTest, DrillDownTakesTheFigure) {
  Admin->Exec(U("INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) VALUES (4,'P1','7','Банк')"));
  Add({.Comm = "early", .Day = 1});
  Add({.Comm = "late", .Day = 25});
  Add({.Comm = "cash", .Deb = "201", .Cre = "401.10", .Day = 5});
  Add({.Comm = "budget", .Deb = "201.11", .Cre = "201", .Day = 5});
  Add({.Comm = "bank", .Zho = 4, .Day = 5});
  struct Case {
    const char* Name;
    std::function<void(TGridProvDblClick&)> Set;
    QStringList Comms;
  };
  const Case cases[] = {
      {"from", [this](TGridProvDblClick& d) { d.DateFrom = D(6, 20); }, {"late"}},
      {"to", [this](TGridProvDblClick& d) { d.DateTo = D(6, 2); }, {"early"}},
      {"debit accounts", [](TGridProvDblClick& d) { d.DebAccounts = QStringLiteral("201*"); }, {"budget", "cash"}},
      {"credit account", [](TGridProvDblClick& d) { d.CreAccounts = QStringLiteral("401.10"); }, {"cash"}},
      {"debit source", [](TGridProvDblClick& d) { d.DebSrcFins = {1}; }, {"budget"}},
      {"journal code", [](TGridProvDblClick& d) { d.ZhoCode = 4; }, {"bank"}},
      {"journal number", [](TGridProvDblClick& d) { d.ZhoShifr = QStringLiteral("7"); }, {"bank"}},
  };
  for (const Case& c : cases) {
    TGridProvDblClick drill;
    c.Set(drill);
    drill.Execute();
    QApplication::processEvents();
    EXPECT_EQ(Sorted(Comms(drill.ProvList())), c.Comms) << c.Name;
  }
}

// A chart with account groups: the group join is made only while a group filter writes a
// condition, and then keeps the entries whose account lies in the group.
TEST_F(GridProvTest, AccountGroupJoins) {
  Admin->Exec(U("TRUNCATE BuhAccGrp;"
                "GRANT ALL ON BuhAccGrp TO PUBLIC;"
                "TRUNCATE BuhGrp, BuhPlanCfg;"
                "INSERT INTO BuhPlanCfg (Plan_Id, Kind) VALUES ('P1', 2011);"
                "INSERT INTO BuhGrp (Id, Plan_Id, Path, Name) VALUES (1, 'P1', 'G1', 'Основные');"
                "INSERT INTO BuhAccGrp (Id, Plan_Id, Grp, Acc) VALUES (1, 'P1', 'G1', '101');"));
  // The schema is looked at once per section: a new workstation sees the group tables.
  ResetBuhRefs();
  MakeArm();
  SetCurrentPlanId(QString());
  SetCurrentPlanId(QStringLiteral("P1"));
  ASSERT_TRUE(Section->UsesAccountGroups());
  Add({.Comm = "in"});
  Add({.Comm = "out", .Deb = "201", .Cre = "401.10"});
  TGridProv* w = OpenBook();
  ASSERT_NE(w->FltDebGrp, nullptr);
  EXPECT_FALSE(w->FromLines(false, false).join(QLatin1Char(' ')).contains(QStringLiteral("BuhAccGrp")));
  EXPECT_EQ(Sorted(Comms(w)), (QStringList{"in", "out"}));
  w->FltDebGrp->SetCodeAndText(Variant(0), w->FltDebGrp->MakeDisplayText(QStringLiteral("G1"), QString()));
  w->FltDebGrp->SetIsOn(true);
  w->Reopen();
  EXPECT_TRUE(w->FromLines(false, false).join(QLatin1Char(' ')).contains(QStringLiteral("BuhAccGrp GrpDeb")));
  EXPECT_FALSE(w->FromLines(false, false).join(QLatin1Char(' ')).contains(QStringLiteral("GrpCre")));
  EXPECT_EQ(Comms(w), QStringList{"in"});
}

// "Бюджет": the chosen budget becomes the list's limit and its caption, the list reopens on it.
TEST_F(GridProvTest, BudgetSwitch) {
  Add({.Comm = "five"});
  Add({.Comm = "six", .Bud = 6});
  TGridProv* w = OpenBook();
  EXPECT_TRUE(w->NBud->isVisible());
  EXPECT_EQ(Comms(w), QStringList{"five"});
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormBudSel*>(W);
    ASSERT_NE(form, nullptr);
    form->EBudCode->SetKeyValue(Variant(6));
    form->BtnOk->click();
  });
  w->NBud->trigger();
  EXPECT_EQ(w->BudgetLimit, 6);
  EXPECT_EQ(CurrentBudCode(), 6);
  EXPECT_TRUE(w->windowTitle().endsWith(U(" (Городской)"))) << w->windowTitle().toStdString();
  EXPECT_EQ(Comms(w), QStringList{"six"});
}

// On the head centre's workstation the drill-down shows the figure's centres only: those ticked
// in the caller's centre filter, or the one centre it names.
TEST_F(GridProvTest, DrillDownCentresOnTheHeadWorkstation) {
  Cou->CouNo = 20;
  Add({.Comm = "c5", .Reg = 5, .DebReg = 5, .CreReg = 5});
  Add({.Comm = "c7", .Reg = 7, .DebReg = 7, .CreReg = 7});
  Add({.Comm = "c20", .Reg = 20, .DebReg = 20, .CreReg = 20});
  TDBFlt caller;
  TFltCou* centres = AddHeadCouFilter(&caller, QStringLiteral("Reg"));
  ASSERT_NE(centres, nullptr);
  centres->SetItemChecked(20, false);
  centres->SetItemChecked(5, true);
  centres->SetItemChecked(7, true);
  struct Case {
    const char* Name;
    TFltField* Filter;
    int Centre;
    QStringList Comms;
  };
  const Case cases[] = {{"filter", centres, 0, {"c5", "c7"}}, {"one centre", nullptr, 7, {"c7"}}, {"none given", nullptr, 0, {"c20"}}};
  for (const Case& c : cases) {
    TGridProvDblClick drill;
    drill.CentreFilter = c.Filter;
    drill.CentreNo = c.Centre;
    ASSERT_NE(drill.ProvList()->FltHeadCou, nullptr);
    drill.Execute();
    QApplication::processEvents();
    EXPECT_EQ(Sorted(Comms(drill.ProvList())), c.Comms) << c.Name;
  }
}

// Three entries of one document, budget and centre make one bold operation showing its first
// entry; another budget or adding centre makes a row of its own, which another centre's user
// cannot change here.
TEST_F(GridProvTest, JournalOfOperations) {
  Add({.Comm = "first", .Sum = "1", .Table = "tst", .Doc = 9, .Day = 3});
  Add({.Comm = "second", .Sum = "2", .Table = "tst", .Doc = 9, .Day = 1});
  Add({.Comm = "third", .Sum = "4", .Table = "tst", .Doc = 9, .Day = 2});
  Add({.Comm = "budget6", .Sum = "8", .Bud = 6, .Table = "tst", .Doc = 9});
  Add({.Comm = "centre8", .Sum = "16", .Reg = 8, .Table = "tst", .Doc = 9});
  Add({.Comm = "alone", .Sum = "32", .Day = 5});
  SetCurrentBudCode(0);
  TGridProvOper* w = Open(Oper);
  EXPECT_TRUE(w->windowTitle().startsWith(U("Журнал операций ")));
  struct Row {
    QString Comm;
    int Cnt, Budget, Reg;
    QString Sum;
    bool Bold;
  };
  QList<Row> rows;
  TDataSet* ds = w->GetDataSet();
  int i = 0;
  for (ds->First(); !ds->Eof(); ds->Next(), ++i)
    rows << Row{ds->FieldByName(QStringLiteral("Comm"))->AsString(), ds->FieldByName(QStringLiteral("Cnt"))->AsInteger(),
                ds->FieldByName(QStringLiteral("BudCode"))->AsInteger(), ds->FieldByName(QStringLiteral("Reg"))->AsInteger(),
                ds->FieldByName(QStringLiteral("SumPrv"))->AsCurrency().ToString(), w->RowIsBold(i)};
  ASSERT_EQ(rows.size(), 4);
  int found = 0;
  for (const Row& r : rows) {
    if (r.Comm == QLatin1String("first")) {
      ++found;
      EXPECT_EQ(r.Cnt, 3);
      EXPECT_EQ(r.Sum, QStringLiteral("7"));
      EXPECT_TRUE(r.Bold);
    } else {
      EXPECT_EQ(r.Cnt, 1) << r.Comm.toStdString();
      EXPECT_FALSE(r.Bold) << r.Comm.toStdString();
    }
  }
  EXPECT_EQ(found, 1);
  EXPECT_EQ(Sorted(Comms(w)), (QStringList{"alone", "budget6", "centre8", "first"}));
  ASSERT_TRUE(Locate(w, QStringLiteral("centre8")));
  w->RefreshActionControls();
  EXPECT_FALSE(GetComponentEnabled(w->BtnChange));
  EXPECT_FALSE(GetComponentEnabled(w->BtnDelete));
  ASSERT_TRUE(Locate(w, QStringLiteral("alone")));
  w->RefreshActionControls();
  EXPECT_TRUE(GetComponentEnabled(w->BtnChange));
  EXPECT_FALSE(GetComponentEnabled(w->btnOper));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE tablename ILIKE 'tmp_provs'")), QStringLiteral("0"));
  EXPECT_TRUE(amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/journal-of-operations.png")));

  // The operation opens on its first entry in the operation window.
  int key = 0;
  ShowOperationWindowHook = [&](int, TFldsRec* Rec) {
    key = Rec->FieldByName(QStringLiteral("KeyProv"))->GetAsInteger();
    return false;
  };
  ASSERT_TRUE(Locate(w, QStringLiteral("first")));
  w->PerformAction(actView, false);
  EXPECT_EQ(QString::number(key), Scalar(QStringLiteral("SELECT MIN(KeyProv) FROM BUHPROV WHERE Doc_Id=9")));
}

// "По шаблону" over chosen entries: the book opens as a selector of the document's budget with
// its filter first, and answers the marked entries, or the current one when none is marked.
TEST_F(GridProvTest, BookAsSelectorOfEntries) {
  const int a = Add({.Comm = "a", .Day = 1});
  const int b = Add({.Comm = "b", .Day = 2});
  Add({.Comm = "budget6", .Bud = 6});
  InstallEntryBookHooks();
  struct Case {
    const char* Mark;
    std::vector<int> Keys;
  };
  const Case cases[] = {{"b", {b}}, {"", {a}}};
  for (const Case& c : cases) {
    QStringList seen;
    bool filterAsked = false;
    std::function<void(QWidget*)> answer = [&](QWidget* W) {
      auto* list = qobject_cast<TGridProv*>(W);
      if (!list) {
        // The filter comes first; the selector follows once it is applied.
        filterAsked = true;
        amb::test::onModal(answer);
        if (auto* ok = W->findChild<QAbstractButton*>(QStringLiteral("BtnOk"))) ok->click();
        return;
      }
      seen = Sorted(Comms(list));
      list->GetDataSet()->First();
      if (*c.Mark && Locate(list, QLatin1String(c.Mark))) list->GetGridIntf()->SetCurrentRowSelected(true);
      if (!*c.Mark) list->GetDataSet()->First();
      list->PerformAction(actSelect, false);
    };
    amb::test::onModal(answer);
    std::vector<int> keys;
    ASSERT_TRUE(SelectEntriesHook(nullptr, 5, keys)) << c.Mark;
    EXPECT_TRUE(filterAsked) << c.Mark;
    EXPECT_EQ(seen, (QStringList{"a", "b"})) << c.Mark;
    EXPECT_EQ(keys, c.Keys) << c.Mark;
  }
}

}  // namespace
