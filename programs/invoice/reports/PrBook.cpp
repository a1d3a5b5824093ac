/*
 * Prints the sales and purchase books as band forms and fills their Excel versions and the invoice
 * journals from templates. The band form builds its columns in the constructor, gets its query
 * from SetBook and fills its labels in BeforePrint handlers while printing. The Excel classes
 * differ mainly in flags and texts set by their constructors; Prepare turns these into report
 * parameters and a row source. TPrBookXls offers the six reports as submenus, and one index from 0
 * to 5 links caption, visibility and report class. DeleteFirstColumn is registered as a macro that
 * Prepare names for some reports.
 */
#include "PrBook.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BandLabel.h"
#include "BilCustomSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "GridBilBook.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "UsrRights.h"
#include "XLReport.h"
#include "XLWorkbook.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace {

QString U(const char* Text) { return QString::fromUtf8(Text); }

// The order matters: the money columns of both band layouts stand in this same order, and
// FillFooter pairs LTotals[i] with kTotals[i]. A new sum has to be added here, in both column
// lists and in the loop bounds of nine.
const char* const kTotals[9] = {"SumAll", "SumAll18", "NDS18", "SumAll10", "NDS10", "SumAll0", "SumAll20", "NDS20", "SumFree"};

// The own organisation's name and INN, with its KPP after "\" when it has one.
QString FirmTitleSql() {
  // COALESCE sends a NULL KPP to the first branch; joined with ||, it would make the whole text
  // NULL. INN 123 with KPP 45 gives 123\45, and without a KPP just 123.
  return QStringLiteral("SELECT name, CASE WHEN COALESCE(KPP,'')='' THEN Inn ELSE Inn||'\\'||KPP END Inn FROM firm WHERE Code=") +
         SqlIntLiteral(CurrentFirmCode());
}

const TAmbFrameTypes kBox = AmbFrLeft | AmbFrRight | AmbFrTop | AmbFrBottom;

QString Money(double Value) { return FormatFloat(MoneyDisplayFormat(), Value); }

// Compares without regard to case and decides in FillRow whether a field is formatted as an amount
// or printed as text.
bool IsMoney(const QString& Name) {
  for (const char* t : kTotals)
    if (Name.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool MayEditTemplates() {
  TAmbDatabase* db = CurrentDatabase();
  // Without a database, or when the right is not found, editing is denied.
  if (!db) return false;
  const TUsrRight* right = db->Rights().FindRight(QStringLiteral("Справочники"), QStringLiteral("Редакция шаблонов отчетов"));
  return right && right->IsIn(QStringLiteral("Да"));
}

}  // namespace

// ---- band forms ----

struct TPrNewBookSalesForm::TColumn {
  const char* Head;
  int Width;
  // The detail band is as high as the longest of these lists needs.
  QStringList Fields;  // one line each, over each other
  // Aligns the cell to the right and gives the column a footer total; at most nine columns may set
  // it, one for each entry of kTotals.
  bool Money;
};

TPrNewBookSalesForm::TPrNewBookSalesForm() : TPrNewBookSalesForm(false) {}

TPrNewBookSalesForm::TPrNewBookSalesForm(bool Purchase) : FPurchase(Purchase) {
  Orientation = 1;
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(9);
  QFont bold = font;
  bold.setBold(true);
  bold.setPixelSize(13);
  // Both lists name fields of the book table, apart from InnKpp and Country, which FillRow treats
  // by name. The first column must not be a money column, since the footer puts its "ВСЕГО" there.
  std::vector<TColumn> columns;
  if (!Purchase)
    columns = {{"Дата и номер счета-фактуры продавца", 80, {"DateReg", "NumReg"}, false},
               {"Наименование покупателя", 170, {"Name"}, false},
               {"ИНН покупателя", 85, {"Inn"}, false},
               {"КПП покупателя", 75, {"KPP"}, false},
               {"Дата оплаты счета-фактуры продавца", 75, {"DatePay", "FPart"}, false},
               {"Всего продаж, включая НДС", 80, {"SumAll", "FStr"}, true},
               {"18%: стоимость продаж без НДС", 70, {"SumAll18"}, true},
               {"18%: сумма НДС", 60, {"NDS18"}, true},
               {"10%: стоимость продаж без НДС", 70, {"SumAll10"}, true},
               {"10%: сумма НДС", 60, {"NDS10"}, true},
               {"0%: стоимость продаж", 65, {"SumAll0"}, true},
               {"20%: стоимость продаж без НДС", 70, {"SumAll20"}, true},
               {"20%: сумма НДС", 60, {"NDS20"}, true},
               {"Продажи, освобождаемые от налога", 65, {"SumFree"}, true}};
  else
    columns = {{"№ п/п", 35, {"NN"}, false},
               {"Дата и номер счета-фактуры продавца", 75, {"DateTrb", "NumTrb"}, false},
               {"Дата и номер документа, подтверждающего уплату налога", 75, {"DateCom", "DatePay", "FPart"}, false},
               {"Дата принятия на учет товаров (работ, услуг)", 70, {"DateAcc"}, false},
               {"Наименование продавца", 150, {"Name"}, false},
               {"ИНН/КПП поставщика", 110, {"InnKpp"}, false},
               {"Страна происхождения товара, номер таможенной декларации", 70, {"Country"}, false},
               {"Всего покупок, включая НДС", 75, {"SumAll"}, true},
               {"18%: стоимость покупок без НДС", 65, {"SumAll18"}, true},
               {"18%: сумма НДС", 55, {"NDS18"}, true},
               {"10%: стоимость покупок без НДС", 65, {"SumAll10"}, true},
               {"10%: сумма НДС", 55, {"NDS10"}, true},
               {"0%: стоимость покупок", 60, {"SumAll0"}, true},
               {"20%: стоимость покупок без НДС", 65, {"SumAll20"}, true},
               {"20%: сумма НДС", 55, {"NDS20"}, true},
               {"Покупки, освобождаемые от налога", 60, {"SumFree"}, true}};
  // The column widths alone set the page width: they add up to 1085 for sales and 1140 for
  // purchases. The bands must share that width for headings, cells and totals to stand under each
  // other.
  int width = 0;
  for (const TColumn& c : columns) width += c.Width;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(width, band->height());
  }
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  TitleQR->SetParamCheck(false);
  TitleQR->SQL().Assign({FirmTitleSql()});

  // ---- title ----
  TPrintPanel* t = TitlePP;
  auto* title = BandLabel(t, 0, 0, width, 22, Purchase ? U("Книга покупок") : U("Книга продаж"), 0, taCenter);
  title->setFont(bold);
  BandLabel(t, 0, 28, 200, 16, Purchase ? U("Покупатель") : U("Продавец"));
  // Left empty here and filled by FillTitle from the firm query when the band prints.
  LName = BandLabel(t, 200, 28, width - 200, 16, QString());
  BandLabel(t, 0, 46, 600, 16,
      Purchase ? U("Идентификационный номер и код причины постановки на учет налогоплательщика-покупателя")
               : U("Идентификационный номер и код причины постановки на учет налогоплательщика-продавца"));
  LInnTitle = BandLabel(t, 600, 46, 300, 16, QString());
  BandLabel(t, 0, 64, 150, 16, Purchase ? U("Покупки за период с") : U("Продажа за период с"));
  DateB = BandLabel(t, 150, 64, 90, 16, QString());
  BandLabel(t, 240, 64, 30, 16, U("по"));
  DateE = BandLabel(t, 270, 64, 90, 16, QString());
  t->resize(width, 86);
  // The band is filled when it is about to print, because the constructor has not opened the title
  // query.
  t->BeforePrint = [this](TPrintPanel&) { FillTitle(); };

  // ---- page header and detail ----
  const int headH = 60, line = 13;
  int maxLines = 1;
  // Finds the tallest cell: two lines for sales and three for purchases, which gives a row height
  // of 2*13+4=30 or 3*13+4=43.
  for (const TColumn& c : columns) maxLines = qMax(maxLines, int(c.Fields.size()));
  int x = 0;
  for (const TColumn& c : columns) {
    BandLabel(PageHeaderPP, x, 0, c.Width, headH, U(c.Head), kBox, taCenter);
    // Cells get the full row height even with one line of text, so their frames meet without gaps.
    TprLabel* cell = BandLabel(DetailPP, x, 0, c.Width, maxLines * line + 4, QString(), kBox, c.Money ? taRightJustify : taLeftJustify);
    // Keeps the label with its field names, so FillRow needs no knowledge of which book it prints.
    FCells.emplace_back(cell, c.Fields);
    if (c.Fields.first() == QLatin1String("InnKpp")) LInn = cell;
    x += c.Width;
  }
  PageHeaderPP->resize(width, headH);
  DetailPP->resize(width, maxLines * line + 4);
  DetailPP->BeforePrint = [this](TPrintPanel&) { FillRow(); };

  // ---- footer ----
  TPrintPanel* f = FooterPP;
  x = 0;
  int money = 0;
  for (const TColumn& c : columns) {
    if (c.Money) {
      // The running x follows the same widths as the header and the detail, which puts each total
      // under its column.
      LTotals[money] = BandLabel(f, x, 0, c.Width, 18, QString(), kBox, taRightJustify);
      ++money;
    } else if (money == 0 && x == 0) {
      // Fits in front of the totals: the first money column starts at 485 in the sales layout and
      // at 585 in the purchase layout.
      BandLabel(f, 0, 0, 200, 18, U("ВСЕГО"));
    }
    x += c.Width;
  }
  BandLabel(f, 0, 40, 220, 16, U("Главный бухгалтер"));
  BandLabel(f, 220, 40, 150, 16, QString(), AmbFrBottom);
  BandLabel(f, 380, 40, 220, 16, QString(), AmbFrBottom);
  BandLabel(f, 220, 57, 150, 14, U("(подпись)"), 0, taCenter);
  BandLabel(f, 380, 57, 220, 14, U("(ф. и. о. )"), 0, taCenter);
  f->resize(width, 74);
  f->BeforePrint = [this](TPrintPanel&) { FillFooter(); };
  // The page footer is hidden and takes no height; the signatures belong to the closing footer
  // band.
  PageFooterPP->resize(width, 0);
  PageFooterPP->hide();

  QStringList sums;
  for (const char* s : kTotals) sums << QLatin1String(s);
  // These names must be registered for GetSum in FillFooter to find its totals.
  SetSumFields(sums);
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetParamCheck(false);
}

TPrNewBookSalesForm::~TPrNewBookSalesForm() = default;

TPrNewBookBayForm::TPrNewBookBayForm() : TPrNewBookSalesForm(true) {}

// Order has to be a whole ORDER BY clause, as it becomes a line of the statement; its fields may
// use the alias b. A blank one falls back to the row id for purchases and to payment date,
// registration date and number for sales.
void TPrNewBookSalesForm::SetBook(const QString& BookTable, const QString& Order) {
  const QString order = Order.trimmed().isEmpty() ? (FPurchase ? QStringLiteral("ORDER BY b.Id") : QStringLiteral("ORDER BY b.DatePay,b.DateReg,b.NumReg"))
                                                  : Order;
  DetailQR->Close();
  // The book table carries the correspondent's name.
  DetailQR->SQL().Assign({QStringLiteral("SELECT b.*"), QStringLiteral("FROM ") + BookTable + QStringLiteral(" b"), order});
}

void TPrNewBookSalesForm::BeforePrint() {
  TPrDetailForm::BeforePrint();
  ApplyOrientation();
}

void TPrNewBookSalesForm::FillTitle() {
  LName->SetCaption(BandFieldText(TitleQR.get(), QStringLiteral("name")));
  LInnTitle->SetCaption(BandFieldText(TitleQR.get(), QStringLiteral("Inn")));
}

void TPrNewBookSalesForm::FillRow() {
  TDataSet* q = DetailQR.get();
  for (auto& [cell, fields] : FCells) {
    // One line for each field of the cell, joined by line breaks at the end. Country reads no
    // field and stays blank.
    QStringList lines;
    for (const QString& name : fields) {
      if (name == QLatin1String("InnKpp")) {
        // The separator appears only with a KPP: 123 and 45 give "123 / 45", and 123 alone stays
        // "123".
        const QString kpp = BandFieldText(q, QStringLiteral("KPP"));
        lines << BandFieldText(q, QStringLiteral("Inn")) + (kpp.isEmpty() ? QString() : QStringLiteral(" / ") + kpp);
      } else if (name == QLatin1String("Country")) {
        lines << QString();
      } else if (IsMoney(name)) {
        // A missing or NULL amount leaves the cell blank, while a stored zero is still printed as
        // an amount.
        TField* f = q->FindField(name);
        lines << (f && !f->IsNull() ? Money(f->AsCurrency().ToDouble()) : QString());
      } else {
        lines << BandFieldText(q, name);
      }
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // Only blank lines at the end have been dropped. An empty DateCom above a filled DatePay keeps
    // its blank line, so the payment date stays on the second line.
    cell->SetCaption(lines.join(QLatin1Char('\n')));
  }
}

void TPrNewBookSalesForm::FillFooter() {
  for (int i = 0; i < 9; ++i)
    if (LTotals[i]) LTotals[i]->SetCaption(Money(GetSum(QLatin1String(kTotals[i]))));
}

// ---- Excel books ----

TRepPrBookXls::TRepPrBookXls(TGridBilBook* ABook, QObject* Owner) : TXLObjectSimple(Owner), Book(ABook), QLst(std::make_unique<TAmbQuery>()) {
  // The derived constructors run after this one and replace Comm and the report name; Arm stays
  // the same for them.
  Arm = QStringLiteral("INVOICE");
  Comm = U("Книга продаж по отгрузке");
  SetReportName(U("Книга продаж"));
}

TRepPrBookXls::~TRepPrBookXls() = default;

TRepPrBookXls14::TRepPrBookXls14(TGridBilBook* ABook, QObject* Owner) : TRepPrBookXls(ABook, Owner) {
  // Changes the texts and sets no flags, so the rows are chosen in the same way as in the base
  // class.
  Comm = U("Книга продаж по отгрузке 2014");
  SetReportName(U("Книга продаж 2014"));
}

TRepPrBookXls15::TRepPrBookXls15(TGridBilBook* ABook, QObject* Owner) : TRepPrBookXls(ABook, Owner) {
  Comm = U("0000090 5_04 Книга продаж по отгрузке 2015");
  SetReportName(U("0000090 5_04 Книга продаж"));
  // Layout2015 makes Prepare run its own query instead of taking the grid's, Clears resets the
  // report and asks for the first column to be deleted, and PaymentsList collects the payments of
  // each invoice.
  Layout2015 = Clears = PaymentsList = true;
}

TRepPrBookXls15Pok::TRepPrBookXls15Pok(TGridBilBook* ABook, QObject* Owner) : TRepPrBookXls(ABook, Owner) {
  Comm = U("0000080 5_04 Книга покупок");
  SetReportName(Comm);
  PeriodText = U("Покупка за период с ");
  // Having both Clears and WithNds is what marks the purchase book for the byTrb choice in
  // Prepare.
  Layout2015 = Clears = WithNds = true;
}

TRepPrBookXls15SFOut::TRepPrBookXls15SFOut(TGridBilBook* ABook, QObject* Owner) : TRepPrBookXls(ABook, Owner) {
  Comm = U("0000120 5_04 Журнал выст. счетов-фактур");
  SetReportName(Comm);
  // An empty text makes Prepare leave the PPer parameter out.
  PeriodText.clear();
  Layout2015 = WithNds = true;
}

TRepPrBookXls15SFIn::TRepPrBookXls15SFIn(TGridBilBook* ABook, QObject* Owner) : TRepPrBookXls(ABook, Owner) {
  Comm = U("0000110 5_04 Журнал полученных счетов-фактур");
  SetReportName(Comm);
  PeriodText = U("За период с ");
  Layout2015 = WithNds = true;
}

// Sets the parameters and the row source, and has to run before the report is built. The clearing
// comes first, since it would otherwise wipe the parameters set below it. QLst must stay open
// until the report has read its rows.
void TRepPrBookXls::Prepare() {
  TXLReport* r = Report();
  if (Clears) {
    r->ClearParams();
    r->DataSources.clear();
    // The two 2015 books lose their first column once filled.
    r->MacroAfter = QStringLiteral("DelFirstCol");
  }
  TAmbQuery firm;
  firm.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&firm, true, {FirmTitleSql()});
  // With no firm record the parameters become empty strings, so the template still gets a value
  // for them.
  r->SetParam(QStringLiteral("PName"), Variant(firm.IsEmpty() ? QString() : firm.FieldByName(QStringLiteral("name"))->AsString().trimmed()));
  r->SetParam(QStringLiteral("PInn"), Variant(firm.IsEmpty() ? QString() : firm.FieldByName(QStringLiteral("Inn"))->AsString().trimmed()));
  firm.Close();
  if (!PeriodText.isEmpty() && Book)
    r->SetParam(QStringLiteral("PPer"),
                Variant(PeriodText + DateTextLong(Book->PeriodBegin()) + QStringLiteral(" по ") + DateTextLong(Book->PeriodEnd())));
  TCustomArm* arm = CurrentArm();
  // Without a current workplace, or with a blank head name, Boss is empty and the slashes are left
  // out too.
  const QString boss = arm ? arm->HeadName.trimmed() : QString();
  r->SetParam(QStringLiteral("Boss"), Variant(boss.isEmpty() ? QString() : QStringLiteral("/ ") + PersonInitials(boss) + QStringLiteral(" /")));

  TDataSet* rows = nullptr;
  if (!Layout2015) {
    // This layout reads the dataset that the grid itself shows, so it has the grid's rows and
    // order.
    rows = Book ? Book->qSelect : nullptr;
  } else {
    QString order;
    if (Book) Book->GetOrderByClause(order);
    const QString b = Book ? Book->BookTable() : QString();
    TBilCustomSection* s = BilSectionOrNull();
    // True only for the purchase book, the one report here with both WithNds and Clears, and only
    // when the section's BookBuyByBill is 2. NumReg is then made from NumTrb and DateTrb.
    const bool byTrb = WithNds && Clears && s && s->BookBuyByBill == 2;
    // The 2015 texts: INN "/" KPP, the number ";" its date, the payments "number;date" by ",".
    QStringList cols{QStringLiteral("b.Id"),      QStringLiteral("b.NN"),       QStringLiteral("b.KeyField"), QStringLiteral("b.DateReg"),
                     QStringLiteral("b.DateRegSt"), QStringLiteral("b.CodVidOper"), QStringLiteral("b.DateTrb"), QStringLiteral("b.NumTrb"),
                     QStringLiteral("b.DateCom"), QStringLiteral("b.DatePay"), QStringLiteral("b.DatePaySt"), QStringLiteral("b.DateAcc"),
                     QStringLiteral("b.SprRec"),  QStringLiteral("b.CodeRec"), QStringLiteral("b.KPP"),      QStringLiteral("b.KeyBill"),
                     QStringLiteral("b.KeyPay"),  QStringLiteral("b.FStr"),    QStringLiteral("b.FPart")};
    for (const char* t : kTotals) cols << QStringLiteral("b.") + QLatin1String(t);
    cols << QStringLiteral("CASE WHEN COALESCE(b.KPP,'')='' THEN b.Inn ELSE b.Inn||'/'||b.KPP END AS Inn");
    // A missing date leaves the separator: number 17 without a date gives "17;". A NULL number
    // makes the whole text NULL.
    cols << (byTrb ? QStringLiteral("btrim(b.NumTrb)||';'||COALESCE(to_char(b.DateTrb,'DD.MM.YYYY'),'') AS NumReg")
                   : QStringLiteral("btrim(b.NumReg)||';'||COALESCE(to_char(b.DateReg,'DD.MM.YYYY'),'') AS NumReg"));
    // DISTINCT prints a payment once even if several listpay rows repeat its number and date, and
    // the list runs by date, then by text. Without matching payments string_agg gives NULL, and
    // the NumPay stored in the book is used instead.
    if (PaymentsList)
      cols << QStringLiteral("COALESCE((SELECT string_agg(x.t, ',' ORDER BY x.d, x.t) FROM (SELECT DISTINCT btrim(p.NumRec)||';'||"
                             "to_char(l.DatePay,'DD.MM.YYYY') t, l.DatePay d FROM listpay l JOIN pay p ON p.KeyPay=l.KeyPay"
                             " WHERE l.KeyBill=b.KeyBill AND p.KeyPay>0) x), b.NumPay) AS NumPay");
    else
      cols << QStringLiteral("b.NumPay");
    // The tax of the three rates in one figure, with NULL as 0: 18, NULL and 20 give 38.
    if (WithNds) cols << QStringLiteral("COALESCE(b.NDS18,0)+COALESCE(b.NDS10,0)+COALESCE(b.NDS20,0) AS Nds");
    cols << QStringLiteral("b.Name");
    QLst->Close();
    QLst->SetDatabaseName(CurrentDatabaseName());
    QLst->SetParamCheck(false);
    RunQueryLines(QLst.get(), true,
                  {QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')), QStringLiteral("FROM ") + b + QStringLiteral(" b"), order});
    rows = QLst.get();
  }
  // Emptied again for the reports without Clears, so that a second Prepare does not add the source
  // twice. The source is called QLst in both layouts, also when the rows come from the grid.
  r->DataSources.clear();
  r->AddSource(rows, QStringLiteral("QLst"), QStringLiteral("Lst_range"));
}

void TRepPrBookXls::Execute(bool Print, bool Dialog) {
  // The base class builds the report from what Prepare has set, and the query is closed only after
  // that. The preview in Click does not come through here and calls Prepare itself.
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
  QLst->Close();
}

// ---- the post-fill action ----

void DeleteFirstColumn(TXLWorkbook& Book) {
  // Tells RewriteFormulaRefs how to move references: the sheet test accepts any name, as all
  // sheets lose their column, rows stay, and columns move one to the left but not below 1. C5
  // becomes B5, and A5 stays A5.
  const TXLRefMap shift{[](const QString&) { return true; }, [](int Row, int) { return Row; }, [](int Col) { return Col > 1 ? Col - 1 : 1; }};
  for (int s = 0; s < Book.SheetCount(); ++s) {
    pugi::xml_node ws = Book.SheetXml(s).child("worksheet");
    for (pugi::xml_node row = ws.child("sheetData").child("row"); row; row = row.next_sibling("row")) {
      for (pugi::xml_node c = row.child("c"); c;) {
        // Taken before the cell may be removed, since a removed node no longer leads to its
        // neighbour.
        pugi::xml_node next = c.next_sibling("c");
        int col = 0, r = 0;
        // A cell whose reference cannot be split is left as it is.
        if (SplitCellRef(QString::fromUtf8(c.attribute("r").value()), col, r)) {
          if (col == 1) {
            row.remove_child(c);
          } else {
            // The address must follow the move: C7 becomes B7. The formula in the cell is
            // rewritten as well, or it would go on pointing at the old columns.
            c.attribute("r").set_value((ColumnLetters(col - 1) + QString::number(r)).toUtf8().constData());
            if (pugi::xml_node f = c.child("f"))
              f.text().set(RewriteFormulaRefs(QString::fromUtf8(f.text().get()), shift).toUtf8().constData());
          }
        }
        c = next;
      }
      // An optional hint on the columns used by the row, which would be out of date after the
      // move.
      row.remove_attribute("spans");
    }
    // Column widths move left with their cells.
    if (pugi::xml_node cols = ws.child("cols"))
      for (pugi::xml_node c = cols.child("col"); c;) {
        pugi::xml_node next = c.next_sibling("col");
        int min = c.attribute("min").as_int(), max = c.attribute("max").as_int();
        // A range that covers only column 1 disappears. Others shrink or move: 1 to 3 becomes 1 to
        // 2, and 4 to 4 becomes 3 to 3.
        if (max <= 1) {
          cols.remove_child(c);
        } else {
          c.attribute("min").set_value(qMax(1, min - 1));
          c.attribute("max").set_value(max - 1);
        }
        c = next;
      }
    if (pugi::xml_node merged = ws.child("mergeCells"))
      for (pugi::xml_node m = merged.child("mergeCell"); m;) {
        pugi::xml_node next = m.next_sibling("mergeCell");
        const QStringList ends = QString::fromUtf8(m.attribute("ref").value()).split(QLatin1Char(':'));
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        if (ends.size() == 2 && SplitCellRef(ends[0], c1, r1) && SplitCellRef(ends[1], c2, r2)) {
          // A merge inside column A goes with it. Others move or shrink: B2:D2 becomes A2:C2, and
          // A1:C1 becomes A1:B1.
          if (c2 <= 1) {
            merged.remove_child(m);
          } else {
            const QString ref = ColumnLetters(qMax(1, c1 - 1)) + QString::number(r1) + QLatin1Char(':') + ColumnLetters(c2 - 1) + QString::number(r2);
            m.attribute("ref").set_value(ref.toUtf8().constData());
          }
        }
        m = next;
      }
    // The stored extent of the sheet still counts the deleted column; the element is optional in
    // the format and can be left out.
    ws.remove_child("dimension");
  }
}

namespace {
// Registers the macro while static objects are initialised, so no start-up call is needed. The
// name must match the one Prepare puts into MacroAfter.
const bool gDelFirstColRegistered = [] {
  RegisterXLMacro(QStringLiteral("DelFirstCol"), [](TXLWorkbook& Book) { DeleteFirstColumn(Book); });
  return true;
}();
}  // namespace

// ---- menu items ----

TPrBookXls::TPrBookXls(TGridBilBook* ABook) : QObject(ABook), Book(ABook) {
  setObjectName(QStringLiteral("PrBookXls"));
  // The position in this list is the report index used by Click, CreateReport and
  // UpdateVisibility; a change of order has to be made in all of them.
  const char* captions[6] = {"Книга продаж в Excel", "Книга продаж в Excel 2014", "Книга продаж в Excel 2015", "Книга покупок в Excel 2015",
                             "Журнал выст. счетов-фактур в Excel 2015", "Журнал полученных счетов-фактур в Excel 2015"};
  static const QHash<int, QString> kinds{{1, U("Печать")}, {2, U("Просмотр")}, {6, U("Настройка")}, {7, U("Редакция шаблона")}};
  for (int i = 0; i < 6; ++i) {
    auto* menu = new QMenu(U(captions[i]), ABook);
    menu->setObjectName(QStringLiteral("nBookXls%1").arg(i));
    // The list fixes the order of the menu items, which a QHash does not keep.
    for (int kind : {1, 2, 6, 7}) {
      QAction* a = menu->addAction(kinds.value(kind));
      a->setProperty("Kind", kind);
      // The right is checked once, when the menu is built; a later change of rights does not show
      // until the object is made again.
      if (kind == 7) a->setVisible(MayEditTemplates());
      connect(a, &QAction::triggered, this, [this, i, kind] { Click(i, kind); });
    }
    // Holds the action of the whole submenu, so hiding it hides its four commands together.
    Items << menu->menuAction();
  }
}

void TPrBookXls::UpdateVisibility() {
  const int dir = Book ? Book->Direction() : 0;
  // The first two reports are offered for both directions, 2 and 4 only for direction 0, and 3 and
  // 5 only for direction 1.
  for (int i = 0; i < Items.size(); ++i) Items[i]->setVisible(i < 2 || ((i == 2 || i == 4) ? dir == 0 : dir == 1));
}

std::unique_ptr<TRepPrBookXls> TPrBookXls::CreateReport(int Index) const {
  switch (Index) {
    case 0: return std::make_unique<TRepPrBookXls>(Book);
    case 1: return std::make_unique<TRepPrBookXls14>(Book);
    case 2: return std::make_unique<TRepPrBookXls15>(Book);
    case 3: return std::make_unique<TRepPrBookXls15Pok>(Book);
    case 4: return std::make_unique<TRepPrBookXls15SFOut>(Book);
    // Stands for index 5, but takes any other value too.
    default: return std::make_unique<TRepPrBookXls15SFIn>(Book);
  }
}

void TPrBookXls::Click(int Index, int Kind) {
  if (!Book) return;
  // The report lives only for this call, so printing, preview and editing have to be finished with
  // it when Click returns.
  std::unique_ptr<TRepPrBookXls> rep = CreateReport(Index);
  const bool has = rep->LoadTemplate();
  if (Kind == 1 || Kind == 2) {
    // Printing and preview need a template; the settings and the template editor open without one.
    if (!has) {
      ShowMessage(U("Нет шаблона"));
      return;
    }
    if (Kind == 1) {
      rep->Execute(true, rep->DialogPrint);
    } else {
      // The preview skips Execute, so the parameters and rows have to be prepared here first.
      rep->Prepare();
      rep->BuildReport(true, QString(), false, false);
    }
  } else if (Kind == 6) {
    rep->EditPrintSettings();
  } else if (Kind == 7) {
    // The editor is told whether a template was loaded: 2 if so, 1 if there is none yet.
    rep->EditTemplate(has ? 2 : 1);
  }
}
