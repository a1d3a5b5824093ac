/*
 * Lays out and fills three printed forms of one stock document: the invoice, the warehouse
 * requisition and the write-off act, plus the dialog that asks for the act's commission and order.
 * Each constructor sets a heading query and a lines query on the same :Key, places labels on the
 * bands and hooks a filler to BeforePrint. The title filler clears the running total, each detail
 * row adds its sum and the footer shows the result, so the bands must print in that order. The act
 * first runs the dialog when ResetCount is set, saves the answers to the report settings and keeps
 * the order's number and date in a static that later acts reuse.
 */
#include "PrStorForms.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "DateTexts.h"
#include "Firm.h"
#include "PrintBands.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace prband;

namespace {

// Band width of the two narrower forms. The column widths of each must add up to it: 330 + 70 + 90
// + 100 + 130 = 720 on the invoice, and 30 + 300 + 60 + 70 + 70 + 80 + 110 = 720 on the
// requisition.
constexpr int kW = 720;

// The document's recipient is its destination person, or where the type names a destination
// party, that party.
QString RecipientJoin(const QString& Alias) {
  // Needs stordoc as u and stordocdef as d earlier in the FROM. With d.SprDst null or 0 and
  // u.RspDst = 15 it takes the AllRef row with CodeSpr 3 and Code 15; otherwise it matches
  // u.SprDst and u.CodeDst. A missing type row also falls into the first case, through COALESCE.
  // AND binds tighter than OR, so a condition appended to this text would restrict only the second
  // branch.
  return QStringLiteral("LEFT JOIN AllRef ") + Alias + QStringLiteral(" ON (COALESCE(d.SprDst, 0) = 0 AND ") + Alias +
         QStringLiteral(".CodeSpr = 3 AND ") + Alias + QStringLiteral(".Code = u.RspDst) OR (COALESCE(d.SprDst, 0) <> 0 AND ") +
         Alias + QStringLiteral(".CodeSpr = u.SprDst AND ") + Alias + QStringLiteral(".Code = u.CodeDst)");
}

// A scalar subquery rather than a join, so it can't change the number of heading rows; a firm code
// without a row gives a null name. The code is written into the SQL when the form is constructed,
// so the text stays tied to the firm that was current then.
QString CurFirmColumn(const char* Alias) {
  return QStringLiteral("(SELECT f.Name FROM Firm f WHERE f.Code = ") + SqlIntLiteral(CurrentFirmCode()) + QStringLiteral(") ") +
         QString::fromLatin1(Alias);
}

// The outer joins keep a line whose item or unit is not found, so its sum still reaches the total.
// ORDER BY KeyLsn fixes the row order, which the requisition's row numbers depend on. Only the act
// asks for the accounts and the line comment; reading those fields needs WithAccounts set.
QStringList LinesSql(bool WithAccounts) {
  return {QStringLiteral("SELECT n.Name, n.Shifr, UnitSymbol(r.StdName, r.Shifr) Edizm, l.CntPac Quantity, l.CostDst Cost, l.SumDst SumAll") +
              (WithAccounts ? QStringLiteral(", l.AccDst, l.AccSrc, l.Comm") : QString()),
          QStringLiteral("FROM storlsn l"), QStringLiteral("LEFT OUTER JOIN nomenclature n ON n.KeyNom = l.NomDst"),
          QStringLiteral("LEFT OUTER JOIN reference r ON r.Code = l.PacDst"),
          QStringLiteral("WHERE l.DocCode = :Key ORDER BY l.KeyLsn")};
}

// The warehouse, followed by the source person after ", " (or the person alone).
QString SourceText(const QString& Warehouse, const QString& Person) {
  // With "Main" and "Petrov" the result is "Main, Petrov"; with either one empty the other stands
  // without a comma, and with both empty the result is empty, which the invoice tests for.
  if (Person.isEmpty()) return Warehouse;
  return Warehouse.isEmpty() ? Person : Warehouse + QStringLiteral(", ") + Person;
}

// Each constructor calls this before assigning its SQL, so the database and parameter checking are
// already set when the text with :Key arrives.
void PrepareQueries(TPrDetailForm* F) {
  for (TAmbQuery* q : {F->TitleQR.get(), F->DetailQR.get()}) {
    q->SetDatabaseName(CurrentDatabaseName());
    q->SetParamCheck(true);
  }
}

// The lines band of the three forms: each column a framed cell.
struct TCol {
  // Null draws no heading cell for this column, which leaves room for the caller to place a
  // two-level heading there.
  const char* Caption;
  int X, W;
  TAlignment Align;
};

// Cells come back in the order of Cols and the callers pick them by position, so inserting or
// moving a column means renumbering every index taken from the result. The heading band becomes
// HeadH high and the row band 18, matching the cells so that the frames of successive rows meet.
QList<TprLabel*> Columns(TPrDetailForm* F, const QList<TCol>& Cols, int HeadH) {
  QList<TprLabel*> cells;
  for (const TCol& c : Cols) {
    if (c.Caption) Lbl(F->PageHeaderPP, c.X, 0, c.W, HeadH, QString::fromUtf8(c.Caption), kBox, taCenter)->SetLayout(tlCenter);
    cells << Lbl(F->DetailPP, c.X, 0, c.W, 18, QString(), kBox, c.Align);
  }
  F->PageHeaderPP->resize(F->PageHeaderPP->width(), HeadH);
  F->DetailPP->resize(F->DetailPP->width(), 18);
  return cells;
}

// The form's title line at Y across Width, large and bold.
TprLabel* TitleLine(TPrintPanel* Band, int Y, int Width) {
  TprLabel* l = Lbl(Band, 0, Y, Width, 20, QString(), 0, taCenter);
  QFont big = Band->font();
  big.setPixelSize(14);
  big.setBold(true);
  l->setFont(big);
  return l;
}

// "Итого:" right of X and its framed total cell W wide after it.
TprLabel* TotalCell(TPrintPanel* Band, int X, int CaptionW, int W) {
  Lbl(Band, X, 0, CaptionW, 18, QStringLiteral("Итого:"), 0, taRightJustify);
  return Lbl(Band, X + CaptionW, 0, W, 18, QString(), kBox, taRightJustify);
}

// A line to sign for each caption from Y; the height they take up to the next.
int SignLines(TPrintPanel* Band, int Y, std::initializer_list<const char*> Captions) {
  for (const char* s : Captions) {
    Lbl(Band, 0, Y, 150, 15, QString::fromUtf8(s));
    Lbl(Band, 150, Y, 200, 15, QString(), AmbFrBottom);
    Y += 25;
  }
  return Y;
}

// What the act's last confirmed dialog left for the titles of the series.
struct TActOrder {
  QString Num, Day, Month, Year;
};
// One instance for the whole process, shared by all act forms. An act printed without the dialog
// takes its order number and date from here, even if another form object asked for them.
TActOrder& ActOrder() {
  static TActOrder order;
  return order;
}

}  // namespace

// A null or zero CodeSrc matches nothing, so the party's name comes back null while the document
// row stays. The query must already have stordoc as u.
QString StorSourcePartyJoin(const QString& Alias) {
  return QStringLiteral("LEFT OUTER JOIN AllRef ") + Alias + QStringLiteral(" ON ") + Alias + QStringLiteral(".CodeSpr = u.SprSrc AND ") +
         Alias + QStringLiteral(".Code = u.CodeSrc AND COALESCE(u.CodeSrc, 0) <> 0");
}

// ---- "Фактура" ----

TprFactForm::TprFactForm() {
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) SetupBand(band, kW, band->height());
  PrepareQueries(this);
  TitleQR->SQL().Assign({QStringLiteral("SELECT u.NumReg, u.DateReg, u.Comm, u.SumAll, r.Name SklName,"),
                         QStringLiteral("aSrc.Name NameRspSrc, aDst.Name NameRspDst, pSrc.Name SrcParty, ") + CurFirmColumn("CurFirmName"),
                         QStringLiteral("FROM stordoc u LEFT JOIN stordocdef d ON d.KeyDoc = u.DefCode"),
                         QStringLiteral("LEFT OUTER JOIN AllRef aSrc ON aSrc.CodeSpr = 3 AND aSrc.Code = u.RspSrc"),
                         RecipientJoin(QStringLiteral("aDst")), StorSourcePartyJoin(QStringLiteral("pSrc")),
                         QStringLiteral("LEFT OUTER JOIN Reference r ON r.Code = u.SklSrc"), QStringLiteral("WHERE u.KeyDoc = :Key")});
  // The invoice has no account or reason columns, so the short field list is enough.
  DetailQR->SQL().Assign(LinesSql(false));
  TPrintPanel* t = TitlePP;
  Lbl(t, 0, 0, 170, 15, QStringLiteral("Наименование учреждения"));
  LCurFirm = Lbl(t, 170, 0, kW - 170, 15, QString(), AmbFrBottom);
  LTitle = TitleLine(t, 25, kW);
  Lbl(t, 0, 55, 70, 15, QStringLiteral("От кого"));
  lSrcName = Lbl(t, 70, 55, kW - 70, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 75, 70, 15, QStringLiteral("Кому"));
  LRecipient = Lbl(t, 70, 75, kW - 70, 15, QString(), AmbFrBottom);
  t->resize(kW, 100);
  // The heading fields are read when the band prints, not when the form is built, so TitleQR must
  // be open on the document's row by then.
  t->BeforePrint = [this](TPrintPanel&) { TitleQRAfterOpen(); };
  const QList<TprLabel*> c = Columns(this,
                                     {{"Наименование товара", 0, 330, taLeftJustify},
                                      {"Ед. изм.", 330, 70, taCenter},
                                      {"Кол-во", 400, 90, taRightJustify},
                                      {"Цена", 490, 100, taRightJustify},
                                      {"Сумма", 590, 130, taRightJustify}},
                                     20);
  // These positions follow the column list above and must change together with it.
  CName = c[0];
  CEdizm = c[1];
  CQuantity = c[2];
  CCost = c[3];
  CSum = c[4];
  DetailPP->BeforePrint = [this](TPrintPanel&) { DetailPPBeforePrint(); };
  TPrintPanel* f = FooterPP;
  lTot = TotalCell(f, 490, 100, 130);
  Lbl(f, 0, 26, 80, 15, QStringLiteral("Дополнение"));
  lComm = Lbl(f, 80, 26, kW - 80, 15, QString(), AmbFrBottom);
  // The height comes from SignLines, so adding a caption to the list also makes the band taller.
  f->resize(kW, SignLines(f, 56, {"Отпустил", "Получил", "Начальник", "Гл.(ст.) бухгалтер"}));
  f->BeforePrint = [this](TPrintPanel&) { FooterPPBeforePrint(); };
  PageFooterPP->resize(kW, 0);
  PageFooterPP->hide();
}

void TprFactForm::TitleQRAfterOpen() {
  TDataSet* q = TitleQR.get();
  // Cleared with the title so that printing the form again does not add to the previous total.
  FTotal = Currency();
  LCurFirm->SetCaption(Text(q, "CurFirmName"));
  LTitle->SetCaption(QStringLiteral("Фактура № ") + Text(q, "NumReg") + QStringLiteral(" от ") + DateTextLong(Date(q, "DateReg")));
  const QString source = SourceText(Text(q, "SklName"), Text(q, "NameRspSrc"));
  // The source party is used only when the document has neither a warehouse nor a source person;
  // if either exists, the party is not shown.
  lSrcName->SetCaption(source.isEmpty() ? Text(q, "SrcParty") : source);
  LRecipient->SetCaption(Text(q, "NameRspDst"));
  lComm->SetCaption(Text(q, "Comm"));
}

void TprFactForm::DetailPPBeforePrint() {
  TDataSet* q = DetailQR.get();
  CName->SetCaption(Text(q, "Name"));
  CEdizm->SetCaption(Text(q, "Edizm"));
  CQuantity->SetCaption(QtyText(Num(q, "Quantity")));
  CCost->SetCaption(MoneyText(Money(q, "Cost"), true));
  CSum->SetCaption(MoneyText(Money(q, "SumAll")));
  // The total is built up from the rows as they print, so this filler must run exactly once per
  // line.
  FTotal += Money(q, "SumAll");
}

void TprFactForm::FooterPPBeforePrint() { lTot->SetCaption(MoneyText(FTotal)); }

// ---- "Требование на склад" ----

TprInMoveForm::TprInMoveForm() {
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) SetupBand(band, kW, band->height());
  PrepareQueries(this);
  // MedName is the intermediary's name; where the document type has a destination party, the
  // document's comment follows it. COALESCE on the comment matters because joining a null to the
  // name would make the whole result null in standard SQL.
  TitleQR->SQL().Assign(
      {QStringLiteral("SELECT u.NumReg, u.DateReg, a.Name RspDstName, r.Name SklName, a2.Name RspSrcName,"),
       QStringLiteral("CASE WHEN COALESCE(d.SprDst, 0) = 0 THEN a1.Name ELSE a1.Name || ' ' || COALESCE(u.Comm, '') END MedName, ") +
           CurFirmColumn("FirmName"),
       QStringLiteral("FROM stordoc u LEFT JOIN stordocdef d ON d.KeyDoc = u.DefCode"), RecipientJoin(QStringLiteral("a")),
       QStringLiteral("LEFT OUTER JOIN AllRef a2 ON a2.CodeSpr = 3 AND a2.Code = u.RspSrc"),
       QStringLiteral("LEFT OUTER JOIN AllRef a1 ON a1.CodeSpr = u.MedSpr AND a1.Code = u.MedCode"),
       QStringLiteral("LEFT OUTER JOIN Reference r ON r.Code = u.SklSrc"), QStringLiteral("WHERE u.KeyDoc = :Key")});
  DetailQR->SQL().Assign(LinesSql(false));
  TPrintPanel* t = TitlePP;
  Lbl(t, 0, 0, 200, 15, QStringLiteral("Место для штампа"));
  Lbl(t, 0, 20, 170, 15, QStringLiteral("Наименование организации"));
  LFirmName = Lbl(t, 170, 20, kW - 170, 15, QString(), AmbFrBottom);
  LTitle = TitleLine(t, 45, kW);
  int y = 75;
  // Each pair holds a caption and the address of the member that receives its value label, so one
  // loop builds all three rows. Starting at 75 with a step of 20, y ends at 135 and the band is
  // 140 high.
  for (auto [caption, label] : {std::pair{"От кого", &lSrcName}, std::pair{"Через кого", &LMedName}, std::pair{"Кому", &LRecipient}}) {
    Lbl(t, 0, y, 80, 15, QString::fromUtf8(caption));
    *label = Lbl(t, 80, y, kW - 80, 15, QString(), AmbFrBottom);
    y += 20;
  }
  t->resize(kW, y + 5);
  t->BeforePrint = [this](TPrintPanel&) { TitleQRAfterOpen(); };
  // The two quantity columns have no caption here: their heading is drawn below as one cell of 140
  // over two of 70, each 18 high, which fills the heading height of 36.
  const QList<TprLabel*> c = Columns(this,
                                     {{"№", 0, 30, taCenter},
                                      {"Наименование", 30, 300, taLeftJustify},
                                      {"Ед. изм.", 330, 60, taCenter},
                                      {nullptr, 390, 70, taRightJustify},
                                      {nullptr, 460, 70, taRightJustify},
                                      {"Цена", 530, 80, taRightJustify},
                                      {"Сумма", 610, 110, taRightJustify}},
                                     36);
  Lbl(PageHeaderPP, 390, 0, 140, 18, QStringLiteral("Кол-во"), kBox, taCenter);
  Lbl(PageHeaderPP, 390, 18, 70, 18, QStringLiteral("затреб."), kBox, taCenter);
  Lbl(PageHeaderPP, 460, 18, 70, 18, QStringLiteral("отпущ."), kBox, taCenter);
  lNumber = c[0];
  lName = c[1];
  CEdizm = c[2];
  CQuantity = c[3];
  CQuantity2 = c[4];
  CCost = c[5];
  CSum = c[6];
  DetailPP->BeforePrint = [this](TPrintPanel&) { DetailPPBeforePrint(); };
  TPrintPanel* f = FooterPP;
  lTot = TotalCell(f, 530, 80, 110);
  f->resize(kW, SignLines(f, 30, {"Отпустил", "Начальник", "Получил", "Гл.(ст.) бухгалтер"}));
  f->BeforePrint = [this](TPrintPanel&) { FooterPPBeforePrint(); };
  PageFooterPP->resize(kW, 0);
  PageFooterPP->hide();
}

void TprInMoveForm::TitleQRAfterOpen() {
  TDataSet* q = TitleQR.get();
  // Each copy numbers its rows from 1.
  FNumber = 0;
  FTotal = Currency();
  LFirmName->SetCaption(Text(q, "FirmName"));
  LTitle->SetCaption(QStringLiteral("Требование № ") + Text(q, "NumReg") + QStringLiteral(" от ") + DateTextLong(Date(q, "DateReg")));
  lSrcName->SetCaption(SourceText(Text(q, "SklName"), Text(q, "RspSrcName")));
  LMedName->SetCaption(Text(q, "MedName"));
  LRecipient->SetCaption(Text(q, "RspDstName"));
}

void TprInMoveForm::DetailPPBeforePrint() {
  TDataSet* q = DetailQR.get();
  // Incremented before use, so the first row after the title shows 1.
  lNumber->SetCaption(QString::number(++FNumber));
  lName->SetCaption(Text(q, "Name"));
  CEdizm->SetCaption(Text(q, "Edizm"));
  CQuantity->SetCaption(QtyText(Num(q, "Quantity")));
  // The lines query has a single quantity, so the requested and the issued column show the same
  // value.
  CQuantity2->SetCaption(QtyText(Num(q, "Quantity")));
  CCost->SetCaption(MoneyText(Money(q, "Cost"), true));
  CSum->SetCaption(MoneyText(Money(q, "SumAll")));
  FTotal += Money(q, "SumAll");
}

void TprInMoveForm::FooterPPBeforePrint() { lTot->SetCaption(MoneyText(FTotal)); }

// ---- "Акт о списании" ----

namespace {
// Band width of the act, whose ten columns add up to 1040. It is wider than kW because the act
// also shows the reason and both accounts.
constexpr int kActW = 1040;
}

TprActSpForm::TprActSpForm() {
  Orientation = 1;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) SetupBand(band, kActW, band->height());
  PrepareQueries(this);
  // Every document row stays, with its source person and warehouse where they exist.
  TitleQR->SQL().Assign({QStringLiteral("SELECT u.NumReg, u.DateReg, u.Comm, u.SumAll, r.Name Sklad, a.Name NameRsp, ") +
                             CurFirmColumn("CurFirmName"),
                         QStringLiteral("FROM stordoc u LEFT JOIN AllRef a ON a.Code = u.RspSrc AND a.CodeSpr = 3"),
                         QStringLiteral("LEFT JOIN Reference r ON r.Code = u.SklSrc"), QStringLiteral("WHERE u.KeyDoc = :Key")});
  // The act prints the line comment as the reason for write-off and both accounts, so it needs the
  // extended field list.
  DetailQR->SQL().Assign(LinesSql(true));
  TPrintPanel* t = TitlePP;
  Lbl(t, 760, 0, 280, 15, QStringLiteral("УТВЕРЖДАЮ"), 0, taCenter);
  EBoss = Lbl(t, 760, 18, 280, 15, QString(), AmbFrBottom, taRightJustify);
  Lbl(t, 760, 33, 100, 12, QStringLiteral("подпись"), 0, taCenter);
  Lbl(t, 880, 33, 160, 12, QStringLiteral("фамилия, и., о."), 0, taCenter);
  LTitle = TitleLine(t, 50, kActW);
  Lbl(t, 0, 70, kActW, 15, QStringLiteral("на списание материальных ценностей"), 0, taCenter);
  Lbl(t, 0, 92, 170, 15, QStringLiteral("Наименование учреждения"));
  LCurFirm = Lbl(t, 170, 92, 600, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 112, 170, 15, QStringLiteral("Мат. отв. лицо"));
  LRsp = Lbl(t, 170, 112, 400, 15, QString(), AmbFrBottom);
  Lbl(t, 600, 112, 60, 15, QStringLiteral("Склад"));
  LSklad = Lbl(t, 660, 112, 380, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 135, kActW, 15,
      QStringLiteral("Комиссия, назначенная приказом №_______ от \"____\" ________________________ _________г. осмотрела принятые "));
  // These four labels lie over the underscores of the sentence above, 3 higher than its text.
  // Their positions are matched to that wording, so changing the sentence means moving them. With
  // an empty caption the bare underscores remain to be filled in by hand.
  eNumPrik = Lbl(t, 178, 132, 50, 15, QString(), 0, taCenter);
  eDayPrik = Lbl(t, 250, 132, 30, 15, QString(), 0, taCenter);
  eMonthPrik = Lbl(t, 290, 132, 130, 15, QString(), 0, taCenter);
  eYearPrik = Lbl(t, 425, 132, 50, 15, QString(), 0, taCenter);
  Lbl(t, 0, 152, kActW, 15,
      QStringLiteral("за ____________________ ______г. находившиеся в эксплуатации материальные ценности и признала их "
                     "пришедшими в негодность и подлежащими сдаче в утиль."));
  t->resize(kActW, 175);
  t->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };
  // The order here must match the values list in DetailPPBeforePrint, which fills the cells by
  // index.
  FCells = Columns(this,
                   {{nullptr, 0, 280, taLeftJustify},
                    {nullptr, 280, 70, taLeftJustify},
                    {"Шифр", 350, 80, taLeftJustify},
                    {"Ед. изм.", 430, 50, taCenter},
                    {"Кол-во", 480, 70, taRightJustify},
                    {"Цена", 550, 80, taRightJustify},
                    {"Сумма", 630, 90, taRightJustify},
                    {"Причина списания", 720, 160, taLeftJustify},
                    {"Дебет", 880, 80, taCenter},
                    {"Кредит", 960, 80, taCenter}},
                   36);
  // This cell spans the first two columns, 280 + 70 = 350, and the two cells under it complete the
  // heading height of 36.
  Lbl(PageHeaderPP, 0, 0, 350, 18, QStringLiteral("Наименование предмета"), kBox, taCenter);
  Lbl(PageHeaderPP, 0, 18, 280, 18, QStringLiteral("Наименование"), kBox, taCenter);
  Lbl(PageHeaderPP, 280, 18, 70, 18, QStringLiteral("Код"), kBox, taCenter);
  DetailPP->BeforePrint = [this](TPrintPanel&) { DetailPPBeforePrint(); };
  TPrintPanel* f = FooterPP;
  lTot = TotalCell(f, 550, 80, 90);
  Lbl(f, 0, 25, 80, 15, QStringLiteral("Дополнение"));
  lComm = Lbl(f, 80, 25, 960, 15, QString(), AmbFrBottom);
  Lbl(f, 0, 48, 150, 15, QStringLiteral("Члены комиссии:"));
  int y = 48;
  // Seven rows, the same count as in the dialog, the settings and the footer filler; change all of
  // them together. From 48 in steps of 20, y ends at 188, where the small captions go, and the
  // band is 203 high.
  for (int i = 0; i < 7; ++i) {
    EDol << Lbl(f, 150, y, 250, 15, QString(), AmbFrBottom);
    Lbl(f, 410, y, 150, 15, QString(), AmbFrBottom);
    EFIO << Lbl(f, 570, y, 300, 15, QString(), AmbFrBottom);
    y += 20;
  }
  Lbl(f, 150, y, 250, 12, QStringLiteral("должность"), 0, taCenter);
  Lbl(f, 410, y, 150, 12, QStringLiteral("подпись"), 0, taCenter);
  Lbl(f, 570, y, 300, 12, QStringLiteral("фамилия, и., о."), 0, taCenter);
  f->resize(kActW, y + 15);
  f->BeforePrint = [this](TPrintPanel&) { FooterPPBeforePrint(); };
  PageFooterPP->resize(kActW, 0);
  PageFooterPP->hide();
  TCustomArm* arm = CurrentArm();
  // Set once at construction and not refreshed by the band fillers, so a form keeps the head it
  // was built with. Without a current arm an empty name is passed on.
  EBoss->SetCaption(Slashed(ShortenPersonName(arm ? arm->HeadName : QString())));
}

// Clears the number and date shared by all act forms. Until the dialog is confirmed again, acts
// print the order line with blanks, and a confirmation with an empty date has no earlier date left
// to keep.
void TprActSpForm::ForgetOrder() { ActOrder() = TActOrder(); }

bool TprActSpForm::PrintDocument() {
  // Asks only when ResetCount is set; otherwise the act prints at once with the saved commission
  // and the order details kept in ActOrder.
  if (ResetCount) {
    TStorRepCfg* cfg = StorRepCfg();
    TFormStorCfgActSp dialog;
    for (int i = 0; i < 7; ++i) {
      // The settings number the members from 1 and the dialog's lists from 0, hence i + 1 here and
      // wherever the two meet.
      dialog.EDol[i]->setText(cfg->DolOf(i + 1));
      dialog.EFIO[i]->setText(cfg->FioOf(i + 1));
    }
    dialog.EDatePrik->setText(DateToStrDmy(StrToDateDmy(cfg->DatePrik())));
    dialog.ENumPrik->setText(cfg->NumPrik());
    dialog.PanelPrik->show();
    dialog.PInvVed->setMinimumHeight(200);
    // The dialog hides the sixth and seventh member by default, and the act has room for all
    // seven.
    for (QWidget* m : dialog.Members) m->show();
    // Cancelling returns before anything is stored and before the base class prints, so the
    // settings and the shared order keep their earlier values.
    if (!dialog.Run()) return false;
    for (int i = 0; i < 7; ++i) {
      cfg->SetDolOf(i + 1, dialog.EDol[i]->text().trimmed());
      cfg->SetFioOf(i + 1, dialog.EFIO[i]->text().trimmed());
    }
    const QString num = dialog.ENumPrik->text().trimmed();
    // Under its input mask an untouched box returns the two separators, "..", and not an empty
    // string. Whether a date was entered is therefore decided on the parsed value, not on the
    // text.
    const TDateTime date = StrToDateDmy(dialog.EDatePrik->text().trimmed());
    cfg->SetValue(QStringLiteral("NumPrik"), num);
    // A zero date is stored as an empty string, so the dialog next opens without a date. The
    // settings are written before printing starts and keep the answers whatever the printing
    // returns.
    cfg->SetValue(QStringLiteral("DatePrik"), date.IsZero() ? QString() : DateToStrDmy(date));
    TActOrder& order = ActOrder();
    // The number is replaced even when it was left empty, unlike the date parts below.
    order.Num = num;
    // An empty date keeps the day, month and year of the previous confirmation.
    if (!date.IsZero()) {
      int y = 0, m = 0, d = 0;
      date.DecodeDate(y, m, d);
      // The parts are kept as text for separate gaps in the sentence: 05.03.2024 gives Day "5"
      // without a leading zero, the genitive name of month 3, and Year "2024".
      order.Day = QString::number(d);
      order.Month = MonthNameGenitive(m);
      order.Year = QString::number(y);
    }
  }
  return TPrDetailForm::PrintDocument();
}

void TprActSpForm::TitlePPBeforePrint() {
  TDataSet* q = TitleQR.get();
  FTotal = Currency();
  LTitle->SetCaption(QStringLiteral("Акт № ") + Text(q, "NumReg") + QStringLiteral(" от ") + DateTextLong(Date(q, "DateReg")));
  LCurFirm->SetCaption(Text(q, "CurFirmName"));
  LRsp->SetCaption(Text(q, "NameRsp"));
  LSklad->SetCaption(Text(q, "Sklad"));
  // Read at print time and not in the constructor, because the dialog fills the order only after
  // the form has been built.
  const TActOrder& order = ActOrder();
  eNumPrik->SetCaption(order.Num);
  eDayPrik->SetCaption(order.Day);
  eMonthPrik->SetCaption(order.Month);
  eYearPrik->SetCaption(order.Year);
  lComm->SetCaption(Text(q, "Comm"));
}

void TprActSpForm::DetailPPBeforePrint() {
  TDataSet* q = DetailQR.get();
  // Ten values in the order of the columns. The empty second one stands for the code column and
  // keeps the later values under their headings.
  const QStringList values{Text(q, "Name"), QString(), Text(q, "Shifr"), Text(q, "Edizm"),
                           QtyText(Num(q, "Quantity")), MoneyText(Money(q, "Cost"), true), MoneyText(Money(q, "SumAll")),
                           Text(q, "Comm"), Text(q, "AccDst"), Text(q, "AccSrc")};
  // value(i) gives an empty string past the end of the list, where plain indexing would fail if
  // there were more cells than values.
  for (int i = 0; i < FCells.size(); ++i) FCells[i]->SetCaption(values.value(i));
  FTotal += Money(q, "SumAll");
}

void TprActSpForm::FooterPPBeforePrint() {
  lTot->SetCaption(MoneyText(FTotal));
  TStorRepCfg* cfg = StorRepCfg();
  for (int i = 0; i < 7; ++i) {
    // The commission is read from the settings on every print, so an act printed without the
    // dialog shows the members saved last. The names are stored as typed and pass through Slashed
    // only for printing.
    EDol[i]->SetCaption(cfg->DolOf(i + 1));
    EFIO[i]->SetCaption(Slashed(cfg->FioOf(i + 1)));
  }
}

// ---- "Параметры печати " ----

TFormStorCfgActSp::TFormStorCfgActSp(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormStorCfgActSp"));
  // The dialog writes nothing by itself: its record has only a placeholder field and the caller
  // reads the edits after Run. That is why SaveRecord does nothing and reports success.
  WritesRecord = false;
  DesignCaption = QStringLiteral("Параметры печати ");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("StorCfgActSp"));
  FRec.DeclareFields({"Dummy INT"});
  auto edit = [](QWidget* Owner, const QString& Name) {
    auto* e = new QLineEdit(Owner);
    e->setObjectName(Name);
    return e;
  };
  PInvVed = new QWidget(this);
  PInvVed->setObjectName(QStringLiteral("PInvVed"));
  auto* g = new QGridLayout(PInvVed);
  g->addWidget(new QLabel(QStringLiteral("Должность"), PInvVed), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Расшифровка подписи"), PInvVed), 0, 2);
  const char* const dolNames[] = {"EFirstDol", "ESecondDol", "EThirdDol", "EDol4", "EDol5", "EDol6", "EDol7"};
  const char* const fioNames[] = {"EFirstFIO", "ESecondFIO", "EThirdFIO", "EFIO4", "EFIO5", "EFIO6", "EFIO7"};
  // Grid row 0 holds the column headings, so member i goes to row i + 1.
  for (int i = 0; i < 7; ++i) {
    auto* label = new QLabel(QString::number(i + 1) + QStringLiteral("-й член комиссии"), PInvVed);
    EDol << edit(PInvVed, QString::fromLatin1(dolNames[i]));
    EFIO << edit(PInvVed, QString::fromLatin1(fioNames[i]));
    g->addWidget(label, i + 1, 0);
    g->addWidget(EDol.last(), i + 1, 1);
    g->addWidget(EFIO.last(), i + 1, 2);
    // The label and both edits of the sixth and seventh member are collected in Members and
    // hidden, so a caller that needs all seven can show them with one loop.
    if (i >= 5)
      for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(EDol.last()), static_cast<QWidget*>(EFIO.last())}) {
        Members << w;
        w->hide();
      }
  }
  AddControl(PInvVed);
  pRab = new QWidget(this);
  pRab->setObjectName(QStringLiteral("pRab"));
  auto* r = new QGridLayout(pRab);
  r->addWidget(new QLabel(QStringLiteral("Кто заполнил"), pRab), 0, 0);
  eRabDol = edit(pRab, QStringLiteral("eRabDol"));
  eRabFio = edit(pRab, QStringLiteral("eRabFio"));
  r->addWidget(eRabDol, 0, 1);
  r->addWidget(eRabFio, 0, 2);
  AddControl(pRab);
  PanelPrik = new QWidget(this);
  PanelPrik->setObjectName(QStringLiteral("PanelPrik"));
  auto* p = new QGridLayout(PanelPrik);
  p->addWidget(new QLabel(QStringLiteral("№ приказа"), PanelPrik), 0, 0);
  ENumPrik = edit(PanelPrik, QStringLiteral("ENumPrik"));
  p->addWidget(ENumPrik, 0, 1);
  p->addWidget(new QLabel(QStringLiteral("Дата приказа"), PanelPrik), 0, 2);
  EDatePrik = edit(PanelPrik, QStringLiteral("EDatePrik"));
  // A 0 in a Qt input mask permits a digit without requiring it, so the date can be left empty or
  // partly filled; whoever reads it must allow for that.
  EDatePrik->setInputMask(QStringLiteral("00.00.0000;_"));
  p->addWidget(EDatePrik, 0, 3);
  // Hidden by default, like the fill-date panel further down. The caller shows the panel it needs
  // before Run, as the act does with this one.
  PanelPrik->hide();
  AddControl(PanelPrik);
  PDateFill = new QWidget(this);
  PDateFill->setObjectName(QStringLiteral("PDateFill"));
  auto* d = new QGridLayout(PDateFill);
  d->addWidget(new QLabel(QStringLiteral("Дата заполнения документа"), PDateFill), 0, 0);
  EDateFill = edit(PDateFill, QStringLiteral("EDateFill"));
  EDateFill->setInputMask(QStringLiteral("00.00.0000;_"));
  d->addWidget(EDateFill, 0, 1);
  PDateFill->hide();
  AddControl(PDateFill);
  resize(560, 10);
}

TFormStorCfgActSp::~TFormStorCfgActSp() = default;

bool TFormStorCfgActSp::SaveRecord(int, TFldsRec*) { return true; }

// The dialog is modal and its edits keep their text after it closes, so the caller can read them
// while the object exists. Only mrOk counts as confirmation; any other way of closing gives false.
bool TFormStorCfgActSp::Run() {
  SetModeAndRecord(actChange, GetRecord());
  return ShowModal() == mrOk;
}

// Must run before these forms can be found by name in the report registry. Each entry carries a
// factory instead of a form, so every call builds a new object with its own queries and running
// total. Captions are Cyrillic and are converted from UTF-8, while the names are plain ASCII, for
// which Latin-1 is enough.
void RegisterStorDocForms() {
  const struct {
    const char* Name;
    const char* Caption;
    TPrTitleFormClass Form;
  } forms[] = {{"Fact", "Фактура", [] { return std::make_unique<TprFactForm>(); }},
               {"InMove", "Требование на склад", [] { return std::make_unique<TprInMoveForm>(); }},
               {"ActSp", "Акт о списании", [] { return std::make_unique<TprActSpForm>(); }}};
  for (const auto& f : forms)
    RegisterRepCfg(QString::fromLatin1(f.Name), {.Caption = QString::fromUtf8(f.Caption), .FormClass = f.Form});
}
