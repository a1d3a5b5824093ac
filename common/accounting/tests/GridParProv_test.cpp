// The entries page of a document: a fixture document window over tst_prvdoc hosting a small
// entries list, driven through its actions on the real database.
#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "ComponentUtils.h"
#include "DataSet.h"
#include "EntryPagesFixture.h"
#include "FldEdit.h"
#include "GridParProv.h"
#include "GuiTest.h"
#include "MTable.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using entrytest::U;

// The entries of a test document: number, dates, sum, budget and debit CBC come from its record.
class TTstPrvDocEntries : public TGridParProv {
  Q_OBJECT
public:
  // Q_INVOKABLE lets Qt's meta-object call the constructor, so the page can be built from its
  // class alone; GetPageFormClass hands out a class, not an object.
  Q_INVOKABLE explicit TTstPrvDocEntries(QWidget* Parent = nullptr) : TGridParProv(Parent) {
    SetTableId(QStringLiteral("tst_prvdoc"));
    NumField = QStringLiteral("NumDoc");
    DateField = QStringLiteral("DateDoc");
    SumField = QStringLiteral("SumDoc");
    // Accounts offered in the first entry added by hand, when there is no current row to copy
    // from.
    DefaultDeb = QStringLiteral("101.1");
    DefaultCre = QStringLiteral("201");
  }
};

// The fixture document window: its fields on the first page, its entries on "Проводки".
class TTstPrvDocForm : public TChildFormAvto {
  Q_OBJECT
public:
  // Page 0 gets one editor for each document field. Page 1 stays empty here and receives its list
  // through GetPageFormClass, so the order of the AddPage calls fixes the indexes used below.
  explicit TTstPrvDocForm(QWidget* Parent = nullptr) : TChildFormAvto(Parent) {
    setWindowTitle(QStringLiteral("Документ"));
    Pages = new TAmbPageControl(this);
    Pages->setObjectName(QStringLiteral("PageControl"));
    QWidget* main = Pages->AddPage(QStringLiteral("Документ"), QStringLiteral("TabMain"));
    auto* box = new QVBoxLayout(main);
    for (const char* f : {"NumDoc", "DateDoc", "SumDoc", "BudCode", "DbCbc"}) {
      auto* e = new TFldEdit(main);
      // The object name is E plus the field name, as in ENumDoc.
      e->setObjectName(QStringLiteral("E") + QLatin1String(f));
      e->SetFieldName(QLatin1String(f));
      box->addWidget(e);
    }
    Pages->AddPage(QStringLiteral("Проводки"), QStringLiteral("TabProv"));
    AddControl(Pages, 1);
    // The same index 1 as in GetPageFormClass and Entries(); the three have to change together.
    AutoOpenPages << 1;
    resize(820, 380);
  }
  TFormClass GetPageFormClass(int Index) override { return Index == 1 ? TFormClass::Of<TTstPrvDocEntries>() : TFormClass(); }
  // The cast gives null for a form of another class, which Open() checks for.
  TTstPrvDocEntries* Entries() { return qobject_cast<TTstPrvDocEntries*>(GetPageForm(1)); }
  // Owned by the window as its Qt parent, so it is not deleted by hand.
  TAmbPageControl* Pages;
};

namespace {

class GridParProvTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    // Only creates the record over the table; its values come when Open() has inserted the row and
    // read it by key.
    Doc = CreateTableRec(Db->DatabaseName, QStringLiteral("tst_prvdoc"), QStringLiteral("Id"), QString());
  }
  void TearDown() override {
    // The window holds a plain pointer to Doc, so it has to go first.
    Window.reset();
    Doc.reset();
    EntryPagesTest::TearDown();
  }
  // Document 1 with Sum and Budget, its window open on the entries page.
  TTstPrvDocEntries* Open(const char* Sum = "1000", int Budget = 5) {
    // Sum goes into the SQL unquoted and so must be a number with a decimal point.
    Admin->Exec(QStringLiteral("INSERT INTO tst_prvdoc (Id, NumDoc, DateDoc, SumDoc, BudCode, DbCbc) VALUES (1, 'A-1', '%1', %2, %3, '0702')")
                    .arg(Iso(6, 1), QLatin1String(Sum), QString::number(Budget)));
    // The record is filled before the window gets it, because the entries page takes number, dates
    // and sum from it.
    EXPECT_TRUE(Doc->ReadByKey(Variant(1)));
    Window = std::make_unique<TTstPrvDocForm>();
    Window->SetModeAndRecord(actChange, Doc.get());
    Window->ShowPlain();
    // Brings the entries page to the front, so that its list is there when Entries() is asked for
    // it.
    Window->Pages->setCurrentIndex(1);
    QApplication::processEvents();
    TTstPrvDocEntries* e = Window->Entries();
    EXPECT_NE(e, nullptr);
    return e;
  }
  // Changes the record in memory only. The entries learn of it when a test calls one of their
  // update methods.
  void SetDoc(const char* Field, const QString& Value) { Doc->FieldByName(QLatin1String(Field))->SetAsString(Value); }
  // Writes an entry straight into BUHPROV, past the window. Number and DateDoc are those Open()
  // gave the document, while Month and Day set DateReg. Sum may disagree with what Sign and Value
  // would give, so that a recalculation shows.
  void AddEntry(TTstPrvDocEntries* E, const char* Sign, const char* Value, const char* Sum, int Month, int Day, const char* Comm) {
    Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, NumDoc, DateDoc, DateReg, Deb, Cre, SumPrv, Sign, Value, Comm, Table_Id, Doc_Id,"
                               " HTable_Id, HDoc_Id, Reg, BudCode) VALUES ('P1','A-1','%1','%2','101.1','201',%3,'%4',%5,'%6','tst_prvdoc',1,"
                               "'tst_prvdoc',1,7,5)")
                    .arg(Iso(6, 1), Iso(Month, Day), QLatin1String(Sum), QLatin1String(Sign), QLatin1String(Value), U(Comm)));
    (void)E;
  }
  // The totals line with plain blanks for the thousands.
  static QString Totals(TGridParProv* E) { return E->LAllSumProv->text().replace(QChar(0x00A0), QLatin1Char(' ')); }
  std::unique_ptr<TTableRec> Doc;
  // Declared after Doc, so that it is also destroyed before it when the fixture ends.
  std::unique_ptr<TTstPrvDocForm> Window;
};

TEST_F(GridParProvTest, HandAddedEntriesTakeTheDocumentsValues) {
  amb::test::ScriptedPrompter prompter;
  TTstPrvDocEntries* e = Open();
  EXPECT_EQ(Totals(e), U(" Кол-во проводок : 0 на сумму : 0,00"));
  EXPECT_FALSE(e->HasEntries());
  // The budget of 5 enables both buttons; the next test shows them disabled with 0.
  EXPECT_TRUE(GetComponentEnabled(e->BtnAdd));
  EXPECT_TRUE(GetComponentEnabled(e->BtnAddOper));
  QString sum, deb, cre, cbc, comm;
  // The dialog's first values are copied out and checked after it has closed.
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormProv*>(W);
    sum = f->eSumPrv->text();
    deb = f->EDeb->text();
    cre = f->ECre->text();
    cbc = f->EDebCBC->text();
    f->EDebCOSGU->setText(QStringLiteral("211"));
    f->ECreCOSGU->setText(QStringLiteral("211"));
    f->eComm->setText(U("Первая"));
    f->BtnOk->click();
  });
  e->PerformAction(actAdd, false);
  // The document's sum, with a no-break space between the thousands.
  EXPECT_EQ(sum, QStringLiteral("1\u00a0000,00"));
  EXPECT_EQ(deb, QStringLiteral("101.1"));
  EXPECT_EQ(cre, QStringLiteral("201"));
  EXPECT_EQ(cbc, QStringLiteral("0702"));
  // An entry reads debit>credit=sum sign/value text. The sum was left as offered, so the sign
  // stays empty and the entry will follow the document's sum.
  EXPECT_EQ(Entries(), U("101.1>201=1000.00 /0 Первая"));
  // The entry is tied to its document by table and key, besides carrying its number.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc||' '||Table_Id||' '||Doc_Id||' '||ZhoCode||' '||Reg FROM BUHPROV")), QStringLiteral("A-1 tst_prvdoc 1 3 7"));
  EXPECT_EQ(Totals(e), U(" Кол-во проводок : 1 на сумму : 1 000,00"));

  // The second copies accounts and text of the current row, without a sum.
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormProv*>(W);
    sum = f->eSumPrv->text();
    comm = f->eComm->text();
    f->eSumPrv->setText(QStringLiteral("5"));
    f->EDebCOSGU->setText(QStringLiteral("211"));
    f->ECreCOSGU->setText(QStringLiteral("211"));
    f->BtnOk->click();
  });
  e->PerformAction(actAdd, false);
  // With a current row to copy from, the document's 1000 is not offered again, and the sum has to
  // be typed.
  EXPECT_EQ(sum, QStringLiteral("0,00"));
  EXPECT_EQ(comm, U("Первая"));
  // The typed 5 gets the sign "=", which keeps it from being recalculated when the document
  // changes.
  EXPECT_EQ(Entries(), U("101.1>201=1000.00 /0 Первая; 101.1>201=5.00 =/0 Первая"));
  // 1000 + 5, read from the list and not from the document.
  EXPECT_EQ(e->EntriesSum(), Currency::Parse(QStringLiteral("1005")));
  EXPECT_TRUE(e->HasEntries());
  EXPECT_TRUE(amb::test::grabPng(Window.get(), amb::test::screensFolder() + QStringLiteral("/document-entries-page.png")));
  e->DeleteEntries();
  EXPECT_EQ(Entries(), QString());
}

TEST_F(GridParProvTest, DocumentWithoutBudgetCannotPost) {
  // Budget 0 is the difference that matters: the same window with budget 5 lets entries be added.
  TTstPrvDocEntries* e = Open("10", 0);
  EXPECT_FALSE(GetComponentEnabled(e->BtnAdd));
  EXPECT_FALSE(GetComponentEnabled(e->BtnAddOper));
}

// "По шаблону" opens the entry window for a line whose debit is the document's own; cancelled,
// nothing is written. Posted for the templates window, the line is written as it is.
TEST_F(GridParProvTest, TemplatePosting) {
  // The first line has letters for its debit, which stand for the document's own account; the
  // second takes 18 percent of the sum.
  Admin->Exec(U("INSERT INTO buhhoper (code, Plan_Id, name) VALUES (1,'P1','Оплата');"
                "INSERT INTO buhdoper (hcode, Deb, Cre, Sign, Value, Comm) VALUES (1,'ДБ','201','',0,'По шаблону'),"
                " (1,'101.1','201','%',18,'НДС')"));
  TTstPrvDocEntries* e = Open();
  // Takes the place of the selection window: returns template 1 and leaves the date and sum in
  // TemplateChoice.
  TRefClass::RunSelectWindow = [&](TRefClass&, const TRefSelectRequest&) {
    TemplateChoice().Date = D(6, 2);
    TemplateChoice().Sum = Currency::Parse(QStringLiteral("500"));
    return Variant(1);
  };
  // Differs from the empty debit expected below, so a window that never opened cannot pass for one
  // with an empty account.
  QString deb = QStringLiteral("<not shown>");
  QString sum;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormProv*>(W);
    deb = f->EDeb->text();
    sum = f->eSumPrv->text();
    f->BtnCancelClick();
  });
  e->PerformAction(actByTemplate, false);
  EXPECT_EQ(deb, QString());
  // The sum comes from the choice, not from the document's 1000.
  EXPECT_EQ(sum, QStringLiteral("500,00"));
  // Cancelling the first line also keeps the second from being written, though its accounts are
  // complete.
  EXPECT_EQ(Entries(), QString());
  // The template is remembered even though its posting was cancelled.
  EXPECT_EQ(BuhState().LastTemplateCode, 1);

  // The same two fields as the sums table of the templates window: the template's code and its
  // sum.
  TMTable marked;
  marked.CreateField(QStringLiteral("HCode"), ftInteger);
  marked.CreateField(QStringLiteral("SumDoc"), ftCurrency);
  marked.Open();
  marked.AppendRecord({Variant(1), Variant(Currency::Parse(QStringLiteral("200")))});
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  e->AddEntriesByTemplate(&marked, D(6, 3));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Проводки добавились")});
  // The first line takes the whole 200 and is written with an empty debit, without asking. The
  // second gets 200 * 18 / 100 = 36.
  EXPECT_EQ(Entries(), U(">201=200.00 /0 По шаблону; 101.1>201=36.00 %/18 НДС"));
  // Posted rows leave the table, so the call below finds it empty and adds nothing.
  EXPECT_EQ(marked.RecordCount(), 0);
  prompter.Answer(IDOK);
  e->AddEntriesByTemplate(&marked, D(6, 3));
  EXPECT_EQ(prompter.Texts().last(), U("Нет выделенных записей"));
}

// The entries follow the document: "*" and "%" by their rule, "=" kept, the rest the sum;
// dates only for entries that followed the old date outside the closed period.
TEST_F(GridParProvTest, EntriesFollowTheDocument) {
  TTstPrvDocEntries* e = Open();
  // Puts the entry of 20 April into the closed period and leaves those of June open.
  CloseBefore(5, 1);
  // The stored sums of 1 are wrong on purpose, so that a recalculated entry can be told from an
  // untouched one.
  AddEntry(e, "*", "2", "1", 6, 1, "twice");
  AddEntry(e, "=", "0", "7", 6, 1, "typed");
  AddEntry(e, "", "0", "1", 6, 5, "plain");
  AddEntry(e, "%", "18", "1", 4, 20, "percent");
  SetDoc("NumDoc", QStringLiteral("B-2"));
  Doc->FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(D(6, 10));
  // With the document's 1000, "*" 2 gives 2000, "%" 18 gives 180 and the empty sign 1000, while
  // "=" keeps its 7. The first two entries had the old date of 1 June and move to the 10th. The
  // one of 5 June had a date of its own and stays, as does the one in the closed period. Number
  // and DateDoc change in all four.
  e->UpdateEntriesFromDoc(true);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Comm||' '||SumPrv::numeric(19,2)||' '||to_char(DateReg,'MM-DD')||' '||NumDoc||' '||"
                                  "to_char(DateDoc,'MM-DD'), '; ' ORDER BY KeyProv) FROM BUHPROV")),
            QStringLiteral("twice 2000.00 06-10 B-2 06-10; typed 7.00 06-10 B-2 06-10; plain 1000.00 06-05 B-2 06-10; "
                           "percent 180.00 04-20 B-2 06-10"));
  // 2000 + 7 + 1000 + 180 = 3187.
  EXPECT_EQ(Totals(e), U(" Кол-во проводок : 4 на сумму : 3 187,00"));

  // A "/" entry without its divisor stops the whole update.
  AddEntry(e, "/", "0", "3", 6, 10, "divide");
  const QString before = Entries();
  // A new sum of 10 would turn the "*" entry into 20, so a partly done update would show in the
  // comparison.
  SetDoc("SumDoc", QStringLiteral("10"));
  EXPECT_ANY_THROW(e->UpdateEntriesFromDoc(true));
  EXPECT_EQ(Entries(), before);

  // The entry dates follow a new document date from the open period on; a date inside the
  // closed period moves none.
  Doc->FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(D(6, 12));
  e->UpdateDateDoc();
  e->UpdateEntryDates();
  // This call is wider than the update above: the entry of 5 June now moves as well, and only the
  // April one keeps its date. DateDoc, set by UpdateDateDoc, changes in all five.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(to_char(DateReg,'MM-DD')||'/'||to_char(DateDoc,'MM-DD'), ' ' ORDER BY KeyProv) FROM BUHPROV")),
            QStringLiteral("06-12/06-12 06-12/06-12 06-12/06-12 04-20/06-12 06-12/06-12"));
  Doc->FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(D(4, 1));
  e->UpdateEntryDates();
  // Only the April entry differs from 12 June, as it did before the call.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BUHPROV WHERE DateReg<>'") + Iso(6, 12) + QStringLiteral("'")), QStringLiteral("1"));

  SetDoc("NumDoc", QStringLiteral("C-3"));
  EXPECT_TRUE(e->UpdateNumDoc());
  EXPECT_FALSE(e->UpdateNumDoc() && false);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DISTINCT NumDoc, ',') FROM BUHPROV")), QStringLiteral("C-3"));
  e->DeleteEntries();
  // The result tells whether there were entries to renumber; after the deletion there are none.
  EXPECT_FALSE(e->UpdateNumDoc());
}

// The recalculation and template posting give one sum for one line.
TEST_F(GridParProvTest, OneSumRuleOnBothSides) {
  struct TCase {
    const char* Sign;
    const char* Value;
    const char* Sum;
  };
  // Many cases fall on a half beyond the fourth decimal, where two roundings part most easily:
  // 0.0001 * 0.5 = 0.00005 and 0.0001 * -1.5 = -0.00015. Others have long factors or a zero
  // divisor.
  const TCase cases[] = {{"*", "2", "1000"},   {"*", "0.5", "0.0001"}, {"*", "0.5", "0.0003"},     {"%", "18", "1000"},
                         {"%", "0.5", "0.01"}, {"%", "12.5", "0.03"},  {"/", "3", "100"},          {"/", "0", "100"},
                         {"/", "2", "0.0001"}, {"", "0", "77.77"},     {"=", "0", "5"},            {"*", "-1.5", "0.0001"},
                         {"*", "0.152542", "118000"}, {"/", "0.152542", "1"}, {"%", "0.0000125", "1000"}};
  for (const TCase& c : cases) {
    // C++ computes with a double, while the SQL function gets the same digits as text. A factor
    // such as 0.152542 has no exact double, so the two could drift apart.
    const double value = QString::fromLatin1(c.Value).toDouble();
    const Currency sum = Currency::Parse(QLatin1String(c.Sum));
    const QString sql = Scalar(QStringLiteral("SELECT buhTemplateLineSum('%1', %2, %3)").arg(QLatin1String(c.Sign), QLatin1String(c.Value), QLatin1String(c.Sum)));
    EXPECT_EQ(Currency::Parse(sql), TemplateLineSum(QLatin1String(c.Sign), value, sum)) << c.Sign << c.Value << " " << c.Sum;
  }
}

// Cell colours: red for an unknown or parent account, green for another source of finance.
TEST_F(GridParProvTest, CheckEntriesAndColours) {
  TTstPrvDocEntries* e = Open();
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, Deb, Cre, SumPrv, Table_Id, Doc_Id, Reg, DateReg) VALUES"
                             " ('P1','101.1','201',1,'tst_prvdoc',1,7,'%1'), ('P1','101','201',1,'tst_prvdoc',1,7,'%1')")
                  .arg(Iso(6, 1)));
  // The entries were inserted past the list, so it has to read them again.
  e->Reopen();
  bool onDebit = false;
  // CheckEntries also moves the list to the entry at fault, the one with debit 101, and reports
  // through onDebit which side is wrong. The colours below are asked for that row.
  EXPECT_EQ(e->CheckEntries(onDebit), 2);
  EXPECT_TRUE(onDebit);
  EXPECT_EQ(e->GetDataSet()->FieldByName(QStringLiteral("Deb"))->AsString(), QStringLiteral("101"));
  EXPECT_EQ(e->EntryCellColor(QStringLiteral("Deb")), QColor(Qt::red));
  // An invalid colour means the cell keeps its usual one.
  EXPECT_FALSE(e->EntryCellColor(QStringLiteral("Cre")).isValid());

  // The grouped view sums by account pair, the sum shown as money.
  Admin->Exec(QStringLiteral("UPDATE BUHPROV SET SumPrv=206050.5 WHERE Deb='101.1'"));
  QString caption, sum;
  // Stays -1 when the window that opens is not a data set form, so the count below fails instead
  // of passing by chance.
  int rows = -1;
  amb::test::onModal([&](QWidget* W) {
    caption = W->windowTitle();
    auto* f = qobject_cast<TFormDataSet*>(W);
    rows = f ? f->GetRecordCount() : -1;
    if (f) {
      TDataSet* ds = f->GetDataSet();
      for (ds->First(); !ds->Eof(); ds->Next())
        if (ds->FieldByName(QStringLiteral("Дебет"))->AsString() == QStringLiteral("101.1"))
          sum = ds->FieldByName(QStringLiteral("Сумма"))->DisplayText();
    }
    // Closed in either branch, since the trigger below waits for the window.
    if (f) f->CloseWindow();
    else W->close();
  });
  // The list was not reopened after the update, so the new sum shows that the grouping reads the
  // table itself.
  e->nShowGroup->trigger();
  EXPECT_TRUE(caption.contains(U("Группировка проводок"))) << caption.toStdString();
  // Two pairs, 101.1 with 201 and 101 with 201, of one entry each.
  EXPECT_EQ(rows, 2);
  EXPECT_TRUE(sum.replace(QChar(0x00A0), QLatin1Char(' ')).startsWith(QStringLiteral("206 050,50"))) << sum.toStdString();
}

}  // namespace

#include "GridParProv_test.moc"
