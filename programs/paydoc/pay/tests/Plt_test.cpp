// Payment demands on the test database: the list from the menu, new and copied demands, the edit
// window's purpose, number, budget classification code, correspondents and sales tax, the invoice
// title filled from a demand, and the printed demand and collection order.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbSpeedButton.h"
#include "BankArm.h"
#include "FltNumeric.h"
#include "GridPrintParms.h"
#include "PaydocWorkstation.h"
#include "PreviewPrinting.h"
#include "PrnGridStruct.h"
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "CbSettings.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "DataSet.h"
#include "FakePrinterBackend.h"
#include "Firm.h"
#include "FldEdit.h"
#include "FldMemoEdit.h"
#include "FldRec.h"
#include "FormRows.h"
#include "FormPlt.h"
#include "GridPlt.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MainForm.h"
#include "PSchVForm.h"
#include "PaySection.h"
#include "PgConnection.h"
#include "PrIncPorForm.h"
#include "PrPltTrebByPltForm.h"
#include "PlpRec.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "RepCfgSchV.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

using namespace prtest;

namespace {

// Drives the list of payment demands, the edit window, the filling of an invoice title and the
// printed forms on seeded rows, and checks records, table contents and drawn texts. Each test
// starts from the demands in kRows with firm 901 as the current one and numbering by the last key.
// OpenList reaches the list through the main menu, and GoTo places its cursor before a print
// action runs. Printed pages land in the box of a TPreviewPrinting, from which the tests collect
// the texts. The print tests save the money format or copy count they change and put it back at
// their end.
QString U(const char* s) { return QString::fromUtf8(s); }

// Firm 901 is the own entity, 902 the payer, and 903 a consignee without bank details. Demand 1 is
// taxed at 18 and has both correspondents, demand 2 has rate 0 and none, and demand 3 has kopecks
// and another recipient. Demand 3 has the highest key but the lowest number, which tells the two
// numberings apart. The budget code ended in 2012, long before the demands' dates. Setting the
// sequence to 100 gives new rows keys from 101, clear of the fixed ones.
const char* kRows =
    "DELETE FROM plt; DELETE FROM Firm WHERE code IN (901, 902, 903); DELETE FROM CBCRef WHERE Shifr LIKE '182106%';"
    "INSERT INTO Firm (code, shifr, name, del, Inn, Kpp, Account, NameBank, Mfo, Kabank, Address) VALUES"
    " (901, 'СВ', 'Школа № 9', 0, '5902290999', '590201001', '40702810000000000901', 'Отделение Пермь', '045773001',"
    "  '30101810000000000001', 'г. Пермь, ул. Ленина, 1'),"
    " (902, 'ПЛ', 'ООО Покупатель', 0, '5904000902', '590401001', '40702810000000000902', 'Банк Урал', '045773902',"
    "  '30101810000000000902', 'г. Пермь, ул. Мира, 2'),"
    " (903, 'ГП', 'Склад получателя', 0, '5904000903', '590401001', '', '', '', '', 'г. Кунгур');"
    "INSERT INTO CBCRef (Shifr, Name, BegDate, EndDate, Del) VALUES"
    " ('18210601010031000110', 'Налог старый', '2010-01-01', '2012-12-31', 0);"
    "INSERT INTO plt (keyplt, NumDoc, datereg, CodePay, CodeRec, CodeSrc, CodeDst, sumdoc, Fix, FixText, NdsRate, StrList, OKDP, Cntr,"
    " Post, PayCond, AcceptDay) VALUES"
    " (1, 7, '2026-03-05', 902, 901, 901, 903, 118, 'Оплата', 'Оплата по договору', 18, 'Услуги', '0112', 'Россия', 'почтой',"
    "  'Без акцепта', '5 дней'),"
    " (2, 8, '2026-03-06', 902, 901, NULL, NULL, 1500, 'Без НДС', 'Без НДС', 0, NULL, NULL, NULL, NULL, NULL, NULL),"
    " (3, 3, '2026-03-07', 902, 903, NULL, NULL, 1500.25, 'Копейки', 'Копейки', 10, NULL, NULL, NULL, NULL, NULL, NULL);"
    "UPDATE plt SET BClasCode = '18210601010031000110', PayType = 'НС' WHERE keyplt = 3;"
    "SELECT setval(pg_get_serial_sequence('plt', 'keyplt'), 100);";

class PltTest : public PaydocWorkstationTest {
protected:
  void SetUp() override {
    OpenWorkstationOn(kRows);
    // The code that new demands take as recipient and consignor, so the expected 901 in the tests
    // comes from here.
    SetCurrentFirmCode(901);
    // The numbering is global and EditWindow switches it, so it is set here and again in TearDown.
    SetPayNumbering(TPayNumbering::ByLastKey);
  }
  void TearDown() override {
    SetPayNumbering(TPayNumbering::ByLastKey);
    PaydocWorkstationTest::TearDown();
  }
  // Opens the list by its menu item and returns the same list through OpenPltList. The date filter
  // is switched off and the data reopened because the seeded dates are fixed days, which a filter
  // by date could hide depending on the day of the run. Pending events are processed after each
  // step so that the windows are ready for the next.
  TGridPlt* OpenList() {
    Main->show();
    QApplication::processEvents();
    Main->nPlt->trigger();
    QApplication::processEvents();
    TGridPlt* list = Main->OpenPltList();
    list->FltDateReg->SetIsOn(false);
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  // Walks from the first row and stops with the cursor on the demand with this key, which the
  // print actions then take. An unknown key raises no failure: the cursor just ends up behind the
  // last row.
  void GoTo(TGridPlt* List, int Key) {
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("keyPlt"))->AsInteger() == Key) return;
  }
};

// The menu item opens the kept list; its "Получатель" column shows the payer; a new demand
// gets today, the own entity as recipient and consignor, "почтой" and FlgExec 0; a copy keeps
// the recipient.
TEST_F(PltTest, ListNewAndCopiedDemands) {
  TGridPlt* list = OpenList();
  // A second call must give the list already open and not build another.
  EXPECT_EQ(Main->OpenPltList(), list);
  EXPECT_EQ(list->GetRecordCount(), 3);
  GoTo(list, 1);
  EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("FrmName"))->AsString(), U("ООО Покупатель"));
  EXPECT_TRUE(list->windowTitle().startsWith(U("Платежные требования")));

  int action = actAdd;
  // The record is examined as CheckAction leaves it in DataRec, before anything is saved. Key 0
  // stands for no source demand when adding.
  list->CheckAction(action, Variant(0));
  TFldsRec* rec = list->DataRec;
  ASSERT_TRUE(rec);
  const auto i = [rec](const char* F) { return rec->FindField(QString::fromLatin1(F))->GetAsInteger(); };
  EXPECT_EQ(rec->FindField(QStringLiteral("datereg"))->GetAsDateTime().Value(), TDateTime::Today().Value());
  EXPECT_EQ(i("CodeRec"), 901);
  EXPECT_EQ(i("CodeSrc"), 901);
  EXPECT_EQ(rec->FindField(QStringLiteral("Post"))->GetAsString(), U("почтой"));
  // Checked apart from the value, so that a null cannot pass for the 0 expected next.
  EXPECT_FALSE(rec->FindField(QStringLiteral("FlgExec"))->IsNull());
  EXPECT_EQ(i("FlgExec"), 0);
  EXPECT_EQ(rec->FindField(QStringLiteral("place"))->GetAsString(), CurrentPlace());

  action = actCopy;
  // Demand 3 is copied because its recipient is 903: had the copy taken the default of a new
  // demand, 901 would show instead. Its own date of 2026-03-07 must give way to today.
  list->CheckAction(action, Variant(3));
  // Read again, since the second CheckAction may have put another record in place. The lambda
  // above captured the earlier pointer, so the checks below go through rec.
  rec = list->DataRec;
  EXPECT_EQ(rec->FindField(QStringLiteral("datereg"))->GetAsDateTime().Value(), TDateTime::Today().Value());
  EXPECT_EQ(rec->FindField(QStringLiteral("CodeRec"))->GetAsInteger(), 903);
  EXPECT_EQ(rec->FindField(QStringLiteral("shuser"))->GetAsString(), Db->GetUserName());
  EXPECT_EQ(rec->FindField(QStringLiteral("Fix"))->GetAsString(), U("Копейки"));
}

// "Добавить" opens a demand with the next number already in its editor (the demand with the
// highest key is number 3), and that number is what the save stores.
TEST_F(PltTest, NewDemandComesNumbered) {
  TGridPlt* list = OpenList();
  QString shown;
  // Registered before BtnAdd is triggered, because the window is modal and the trigger does not
  // return until it closes.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormPlt*>(Window);
    ASSERT_NE(form, nullptr);
    shown = form->ENumDoc->text();
    form->BtnOk->click();
    // If the save is refused, the window stays open after OK; Cancel then closes it so that the
    // test fails on its checks instead of hanging.
    if (form->isVisible()) form->BtnCancel->click();
  });
  list->BtnAdd->trigger();
  QApplication::processEvents();
  // By the last key the proposal is 3 + 1 = 4, although demand 2 already carries number 8.
  EXPECT_EQ(shown, QStringLiteral("4"));
  // Seeded keys end at 3, so only the new row is counted. Joining the numbers also exposes a
  // double save, which would give "4,4" or similar, while no save at all gives an empty result.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(NumDoc::text, ',') FROM plt WHERE keyplt > 3")), QStringLiteral("4"));
}

// The edit window: a standard purpose after an empty one starts with a blank; the payer fills
// an empty consignee only; the number proposal in both numberings; an out-of-date code warns
// and is kept; the sales tax follows its rate.
TEST_F(PltTest, EditWindow) {
  // Demand 2 has neither consignor nor consignee, so the filling of both can be observed. The
  // record is declared before the form and so destroyed after it, which matters because the form
  // works on this record.
  auto rec = std::make_unique<TPltRec>(CurrentDatabaseName());
  ASSERT_TRUE(rec->ReadByKey(Variant(2)));
  // An empty purpose is the special case here: the chosen "X" must become " X", with the blank in
  // front even though nothing precedes it.
  rec->FieldByName(QStringLiteral("FixText"))->SetAsString(QString());
  std::unique_ptr<TFormPlt> form(TChildFormAvto::CreateForRecord<TFormPlt>(nullptr, actChange, rec.get()));
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(form->windowTitle().startsWith(U("Платежное требование")));
  EXPECT_EQ(form->ENdsRate->FieldName(), QStringLiteral("NdsRate"));
  EXPECT_EQ(form->EFix->FieldName(), QStringLiteral("FixText"));
  EXPECT_TRUE(form->f2fix->isVisible());

  // Replaces the choice of a standard purpose, so the click needs no second window; returning true
  // reports that a name was chosen.
  form->ChoosePurpose = [](QString& Name) {
    Name = QStringLiteral("X");
    return true;
  };
  QTest::mouseClick(form->f2fix, Qt::LeftButton);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("FixText"))->GetAsString(), QStringLiteral(" X"));
  EXPECT_EQ(form->EFix->toPlainText(), QStringLiteral(" X"));

  // The payer fills the empty consignee; a consignee already there stays.
  rec->FieldByName(QStringLiteral("CodePay"))->SetAsInteger(902);
  // The handler is called by hand because the field was set through the record and not typed into
  // the editor.
  form->ECodePay->OnUpdateRecord(form->ECodePay, rec.get(), rec->FieldByName(QStringLiteral("CodePay")), QString());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("CodeDst"))->GetAsInteger(), 902);
  // This is the Inn of firm 902, which shows that the label beside the payer was refreshed as
  // well.
  EXPECT_TRUE(form->LPay->text().contains(QStringLiteral("5904000902")));
  // Now a consignee other than the payer is present, and the same call must not overwrite it with
  // 902.
  rec->FieldByName(QStringLiteral("CodeDst"))->SetAsInteger(903);
  form->ECodePay->OnUpdateRecord(form->ECodePay, rec.get(), rec->FieldByName(QStringLiteral("CodePay")), QString());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("CodeDst"))->GetAsInteger(), 903);
  // Emptied again to test the other side: the recipient of demand 2 is 901, and its handler must
  // copy that code to the consignor.
  rec->FieldByName(QStringLiteral("CodeSrc"))->Clear();
  form->ECodeRec->OnUpdateRecord(form->ECodeRec, rec.get(), rec->FieldByName(QStringLiteral("CodeRec")), QString());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("CodeSrc"))->GetAsInteger(), 901);

  // By the last key: the demand with the highest key is 3 (number 3); per recipient: the
  // largest number of recipient 901 is 8.
  form->eNumDocButtonClick();
  EXPECT_EQ(rec->FieldByName(QStringLiteral("NumDoc"))->GetAsInteger(), 4);
  EXPECT_EQ(form->ENumDoc->text(), QStringLiteral("4"));
  // The setting is read at each press of the button, so the open form changes its answer without
  // being rebuilt. Recipient 901 has numbers 7 and 8, which gives 9; number 3 belongs to recipient
  // 903 and does not count.
  SetPayNumbering(TPayNumbering::MaxPerPayer);
  form->eNumDocButtonClick();
  EXPECT_EQ(rec->FieldByName(QStringLiteral("NumDoc"))->GetAsInteger(), 9);

  amb::test::ScriptedPrompter prompter;
  // Queued before the click, because the warning is raised and answered inside it.
  prompter.Answer(IDOK);
  // Only the beginning of the code is typed. The seed deleted the codes starting with 182106 and
  // inserted one, so this beginning can match that row alone, and the button completes it to all
  // twenty digits.
  form->EBClasCode->setText(QStringLiteral("1821060101003"));
  form->EBClasCode->Button()->click();
  // The code is valid from 2010 to 2012 and the demand is dated 2026-03-06, hence the warning. The
  // next check shows that the code is stored all the same.
  EXPECT_EQ(prompter.Texts(), QStringList{U("Даты документа и КВК не соответствуют!")});
  EXPECT_EQ(rec->FieldByName(QStringLiteral("BClasCode"))->GetAsString(), QStringLiteral("18210601010031000110"));

  rec->FieldByName(QStringLiteral("TaxPayRate"))->SetAsFloat(5);
  form->ETaxPayRate->OnUpdateRecord(form->ETaxPayRate, rec.get(), rec->FieldByName(QStringLiteral("TaxPayRate")), QString());
  // 5 percent of the sum of 1500 is 75.
  EXPECT_EQ(rec->FieldByName(QStringLiteral("TaxPaySum"))->GetAsCurrency(), Currency::FromInt(75));

  form->resize(860, 720);
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/paydoc-payment-demand.png")));
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// The invoice title from a demand: 118.00 at 18 splits into 100.00 and 18.00; at rate 0 the
// base is the whole sum and the form notes "no VAT"; correspondents and the nomenclature line.
TEST_F(PltTest, InvoiceTitleFromADemand) {
  TPSchVForm form;
  // Expected values per demand, with an empty tax standing for null. The tax is contained in the
  // sum: for demand 3, 1500.25 / 1.10 gives 1363.86 after rounding, and the remaining 136.39 is
  // the tax, so both parts add up to the sum again.
  struct Row {
    int key;
    const char* base;
    const char* tax;
    bool taxed;
  } rows[] = {{1, "100", "18", true}, {2, "1500", "", false}, {3, "1363.86", "136.39", true}};
  for (const Row& r : rows) {
    // One form serves all three demands, so the title is reset before each to keep out values of
    // the one before.
    form.ResetTitle();
    // Starts as true, so demand 2 passes only if the function really writes false.
    bool taxed = true;
    ASSERT_TRUE(FillPltInvoiceTitle(form.MTitle.get(), r.key, true, taxed)) << r.key;
    TDataSet* t = form.MTitle.get();
    // A missing field and a null one both read as an empty text, so a failed check prints a plain
    // difference.
    const auto v = [t](const char* F) {
      TField* f = t->FindField(QString::fromLatin1(F));
      return f && !f->IsNull() ? f->AsString() : QString();
    };
    // With -1 the amount is written without padding, as "100" or "1363.86"; the last check of this
    // test asks for two places and gets "100.00".
    EXPECT_EQ(t->FieldByName(QStringLiteral("BaseSum"))->AsCurrency().ToString(-1, QLatin1Char('.')), QString::fromLatin1(r.base)) << r.key;
    // Null is turned into an empty text, so demand 2 must have no tax at all: a stored zero would
    // read as "0" and fail.
    EXPECT_EQ(t->FieldByName(QStringLiteral("TaxSum"))->IsNull() ? QString()
                                                                   : t->FieldByName(QStringLiteral("TaxSum"))->AsCurrency().ToString(-1, QLatin1Char('.')),
              QString::fromLatin1(r.tax))
        << r.key;
    EXPECT_EQ(taxed, r.taxed) << r.key;
    EXPECT_EQ(v("NamePay"), U("ООО Покупатель")) << r.key;
    // Only demand 1 has a consignor, a consignee, a nomenclature code and a country in the seed.
    if (r.key == 1) {
      EXPECT_EQ(v("NameRec"), U("Школа № 9"));
      // The consignee is the name of firm 903 followed by its address, joined with a blank.
      EXPECT_EQ(v("NameDst"), U("Склад получателя г. Кунгур"));
      EXPECT_EQ(v("ExtCode"), U("Номенклатурный код: 0112"));
      EXPECT_EQ(v("Country"), U("Россия"));
      EXPECT_TRUE(v("NameBankRec").contains(QStringLiteral("045773001"))) << v("NameBankRec").toStdString();
    }
  }
  EXPECT_FALSE(FillPltInvoiceTitle(form.MTitle.get(), 99, true, *std::make_unique<bool>().get()));
  // The tax is taken out of the sum and not added: 118 * 100 / (100 + 18) = 100.
  EXPECT_EQ(VatBaseSum(Currency::FromInt(118), 18).ToString(2, QLatin1Char('.')), QStringLiteral("100.00"));
}

// The demand and the collection order printed from the list, and the blank collection order.
TEST_F(PltTest, PrintedDemandAndCollectionOrder) {
  TPreviewPrinting printing;
  // The money format is global to the program, so the three values are kept here and restored in
  // the last lines.
  const QChar sep = CbSeparator;
  const QString zero = CbZero;
  const bool required = CbRequired;
  CbSeparator = QLatin1Char('-');
  CbZero = QStringLiteral("=");
  CbRequired = false;
  // Collects the texts from all pages the box holds at the moment of the call, so it must be
  // called again after each print.
  const auto texts = [&] {
    QStringList all;
    for (int i = 0; i < printing.Box.Printer()->PageCount(); ++i) all << Texts(Walk(printing.Box.Printer()->GetPagePicture(i)));
    return all;
  };
  {
    TGridPlt* list = OpenList();
    // Without this the print action could stop at a preview window.
    if (TGridPrintParms* p = DefaultGridPrintParms()) p->IsShowPreview = false;
    GoTo(list, 2);
    list->NPrnPltTreb->trigger();
    QStringList t = texts();
    EXPECT_TRUE(t.contains(QStringLiteral("1500="))) << t.join('|').toStdString();
    // On the list, contains() wants one drawn piece equal to the whole text, which suits the sum.
    // The amount in words may be only part of a piece or run over several, so it is searched for
    // in the joined texts.
    EXPECT_TRUE(t.join(' ').contains(U("Одна тысяча пятьсот рублей"))) << t.join('|').toStdString();
    EXPECT_FALSE(t.join(' ').contains(U("копеек"))) << t.join('|').toStdString();
    // Same demand, other setting: the sum of 1500 has no kopecks, and they must be named in words
    // only when this is on.
    CbRequired = true;
    list->NPrnPltTreb->trigger();
    t = texts();
    EXPECT_TRUE(t.join(' ').contains(U("00 копеек"))) << t.join('|').toStdString();
    CbRequired = false;
    // Each value in the row of its caption on form 0401061.
    GoTo(list, 1);
    list->NPrnPltTreb->trigger();
    // Demand 1 is used because both of its sides have complete bank details, which gives each row
    // a value to find. Positions come from the picture of the first page.
    const QList<TDrawn> page = Walk(printing.Box.Printer()->GetPagePicture(0));
    EXPECT_TRUE(SameRow(page, QStringLiteral("118="), QStringLiteral("5904000902")));
    EXPECT_TRUE(SameRow(page, QStringLiteral("40702810000000000902"), U("ООО Покупатель")));
    EXPECT_TRUE(SameRow(page, QStringLiteral("045773902"), U("Банк Урал")));
    EXPECT_TRUE(SameRow(page, QStringLiteral("30101810000000000902"), U("Банк плательщика")));
    EXPECT_TRUE(SameRow(page, QStringLiteral("045773001"), U("Отделение Пермь")));
    EXPECT_TRUE(SameRow(page, QStringLiteral("30101810000000000001"), U("Банк получателя")));
    EXPECT_TRUE(SameRow(page, QStringLiteral("40702810000000000901"), QStringLiteral("5902290999")));
    EXPECT_TRUE(RowBetween(page, U("Вид оп."), U("Школа № 9"), U("Получатель")));
    EXPECT_TRUE(SameRow(page, U("Код"), U("Получатель")));
    GoTo(list, 3);
    // Demand 3 supplies what demand 2 lacks: kopecks, so 1500.25 prints as "1500-25", and a budget
    // code.
    list->NPrnInPor->trigger();
    t = texts();
    EXPECT_TRUE(t.contains(QStringLiteral("1500-25"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("0401071"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(U("ИНКАССОВОЕ ПОРУЧЕНИЕ №"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("18210601010031000110"))) << t.join('|').toStdString();
    // Its own form: none of the demand's acceptance terms.
    for (const char* demandOnly : {"Условие оплаты", "Срок для акцепта", "Оконч. срока акцепта"})
      EXPECT_FALSE(t.contains(U(demandOnly))) << demandOnly;
    EXPECT_TRUE(t.contains(U("Назначение платежа"))) << t.join('|').toStdString();
    EXPECT_TRUE(printing.Box.Printer()->PageImage(0, 100).save(amb::test::screensFolder() + QStringLiteral("/paydoc_collection_order.png")));
    // A blank has no sum, words or date.
    Main->nBlankInPor->trigger();
    // Read again after the blank was printed. The box held demand 3 before, so its sum appearing
    // here would mean that the blank was filled or the old pages stayed.
    t = texts();
    EXPECT_TRUE(t.contains(QStringLiteral("0401071"))) << t.join('|').toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("1500-25"))) << t.join('|').toStdString();
    // The stem is enough to catch the word in whatever ending the amount requires.
    EXPECT_FALSE(t.join(' ').contains(U("рубл"))) << t.join('|').toStdString();
  }
  CbSeparator = sep;
  CbZero = zero;
  CbRequired = required;
}

}  // namespace

namespace {

// "Schet" of paydoc keeps its note with "$$" for line breaks and asks the date when told; its
// settings window shows both.
TEST_F(PltTest, InvoiceConfiguration) {
  // The cast also checks that the configuration registered under this name is the program's own
  // class and not a general one.
  auto* cfg = dynamic_cast<TRepCfgSchV*>(RepCfgList().FindCfg(QStringLiteral("Schet")));
  ASSERT_NE(cfg, nullptr);
  cfg->Comm = QStringLiteral("first\nsecond");
  cfg->AskDateDoc = true;
  cfg->Save();
  // The store holds the note on a single line, with "$$" for the line break, and Load must turn it
  // back.
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Schet"), QStringLiteral("Comm"), QString()), QStringLiteral("first$$second"));
  // Both fields are wiped first, so the values checked after Load can only come from the store.
  cfg->Comm.clear();
  cfg->AskDateDoc = false;
  cfg->Load();
  EXPECT_EQ(cfg->Comm, QStringLiteral("first\nsecond"));
  EXPECT_TRUE(cfg->AskDateDoc);
  std::unique_ptr<TFormRepCfg> form = cfg->EditFormClass();
  auto* own = dynamic_cast<TFormRepCfgSchV*>(form.get());
  ASSERT_NE(own, nullptr);
  // The report is named first, and only then is the record of its configuration requested and
  // handed to the form.
  form->SetReportName(QStringLiteral("Schet"));
  form->SetModeAndRecord(actChange, form->ConfigRecord());
  EXPECT_TRUE(own->EAskDateDoc->isChecked());
  EXPECT_EQ(own->EAskDateDoc->text(), U("запрашивать дату документа"));
  EXPECT_EQ(own->EComm->toPlainText(), QStringLiteral("first\nsecond"));
  // The collection order and the VAT invoice must be found under their names as well; the next
  // test reads "SchFac" from the same list.
  EXPECT_TRUE(RepCfgList().FindCfg(QStringLiteral("InPor")) != nullptr);
  EXPECT_TRUE(RepCfgList().FindCfg(QStringLiteral("SchFac")) != nullptr);
}

}  // namespace

namespace {

// The invoice and the VAT invoice printed from the list: three copies on two sheets, the rate
// text from the demand, "(НДС не облагается)" on a demand without tax.
TEST_F(PltTest, InvoicesPrintedFromTheList) {
  TPreviewPrinting printing;
  TRepCfg* cfg = RepCfgList().FindCfg(QStringLiteral("SchFac"));
  ASSERT_NE(cfg, nullptr);
  // The configuration is reached through the shared list and outlives this test, so its two values
  // are kept and put back at the end.
  const int count = cfg->DocCount;
  const bool ask = cfg->CountFromUser;
  cfg->DocCount = 3;
  // Switched off so that the number of copies is taken from DocCount and not asked for during
  // printing.
  cfg->CountFromUser = false;
  {
    TGridPlt* list = OpenList();
    if (TGridPrintParms* p = DefaultGridPrintParms()) p->IsShowPreview = false;
    const auto texts = [&] {
      QStringList all;
      for (int i = 0; i < printing.Box.Printer()->PageCount(); ++i) all << Texts(Walk(printing.Box.Printer()->GetPagePicture(i)));
      return all;
    };
    GoTo(list, 1);
    list->NPrnSchet->trigger();
    EXPECT_EQ(printing.Box.Printer()->PageCount(), 2);
    QStringList t = texts();
    EXPECT_TRUE(t.contains(U("СЧЕТ №"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.join(' ').contains(U("Школа № 9"))) << t.join('|').toStdString();
    // Demand 1 is taxed at 18, so the note must be absent here, while demand 2 with rate 0 must
    // show it below.
    EXPECT_FALSE(t.contains(U("(НДС не облагается)"))) << t.join('|').toStdString();
    GoTo(list, 2);
    list->NPrnSchFac->trigger();
    t = texts();
    EXPECT_TRUE(t.contains(U("СЧЕТ-ФАКТУРА №"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(U("(НДС не облагается)"))) << t.join('|').toStdString();
  }
  cfg->DocCount = count;
  cfg->CountFromUser = ask;
}

}  // namespace

namespace {

// A demand table without a rate column prints the invoice with an empty rate and no tax.
TEST_F(PltTest, InvoiceTitleWithoutRateColumns) {
  // Renaming hides the column from the program but keeps its data, so the change can be undone
  // completely.
  Admin->Exec(QStringLiteral("ALTER TABLE plt RENAME COLUMN NdsRate TO NdsRate_off"));
  // Renames the column back in its destructor, which also runs when an ASSERT leaves the test
  // early. Without that, later tests would meet a table without NdsRate, and the seed itself could
  // not be inserted.
  struct TBack {
    amb::pg::PgConnection* A;
    ~TBack() { A->Exec(QStringLiteral("ALTER TABLE plt RENAME COLUMN NdsRate_off TO NdsRate")); }
  } back{Admin.get()};
  TPSchVForm form;
  form.ResetTitle();
  // Starts as true, so the final check proves that the function sets it to false.
  bool taxed = true;
  ASSERT_TRUE(FillPltInvoiceTitle(form.MTitle.get(), 1, true, taxed));
  TDataSet* t = form.MTitle.get();
  // The rate must stay null and not become 0, so that the invoice shows an empty rate.
  EXPECT_TRUE(t->FieldByName(QStringLiteral("TaxRate"))->IsNull());
  // With no rate nothing is taken out: the base is the whole 118, where the same demand gives 100
  // when its rate of 18 can be read.
  EXPECT_EQ(t->FieldByName(QStringLiteral("BaseSum"))->AsCurrency(), Currency::FromInt(118));
  EXPECT_FALSE(taxed);
}

}  // namespace
