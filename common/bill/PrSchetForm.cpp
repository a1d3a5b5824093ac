/*
 * Builds the printable invoice for payment and keeps its settings. The form's constructor lays out
 * the labels and writes two queries, one returning the bill with its four sides, the other its
 * goods, fees and taxes, both selected by the parameter :Key. While printing, the bands'
 * BeforePrint handlers copy the current record into the captions. The title's handler also
 * reshapes the columns for orientation and missing gross weight, and the detail and footer bands
 * share that geometry. The settings object carries the comment between the settings store, the
 * settings window and the footer.
 */
#include "PrSchetForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BillPrint.h"
#include "CustomArm.h"
#include "DataSetUtils.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FormLabel.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

// Read in the form's constructor while the title query is composed, so it has to be set before the
// form is created; a later change doesn't reach an existing form.
bool SchetNumFromReg = false;

namespace {

const QString kName = QStringLiteral("Schet");
constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;
constexpr int kLine = 15;
// Landscape: the name column widens (mark 2) and the columns right of it move (mark 1).
constexpr int kWiden = TprSchetForm::LandscapeWiden;
enum { kMove = TprSchetForm::MarkMove, kStretch = TprSchetForm::MarkStretch };

// Columns: shifr, name, gross weight, unit, quantity, price, sum.
constexpr int kX[] = {0, 80, 370, 430, 480, 540, 620};
// Each column starts where the one before it ends, and the last ends at kWidth: 620 + 90 = 710.
// Changing one width means moving every start to its right.
constexpr int kW[] = {80, 290, 60, 50, 60, 80, 90};
constexpr int kWidth = 710;

// Mark is stored as a dynamic property only when nonzero. A label without it reads back as 0 in
// the layout steps and therefore keeps its place and width.
TprLabel* Lbl(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame = 0,
              TAlignment Align = taLeftJustify, int Mark = 0) {
  TprLabel* l = amb::bill::FormLabel(Band, X, Y, W, H, Text, Frame, Align);
  if (Mark) l->setProperty("Mark", Mark);
  return l;
}

QString Text(TDataSet* D, const char* Field) { return DataSetFieldStr(D, QLatin1String(Field)); }
QString Trimmed(TDataSet* D, const char* Field) { return Text(D, Field).trimmed(); }
TDateTime Date(TDataSet* D, const char* Field) { return DataSetFieldDate(D, QLatin1String(Field)); }
double Num(TDataSet* D, const char* Field) { return DataSetFieldFloat(D, QLatin1String(Field)); }

// Hides the empty removable lines and closes the band up beneath each (positions kept from the
// layout so every print starts from the whole band).
void CloseUp(TPrintPanel* Band, const QList<TprLabel*>& Removable) {
  // Direct children only, because the positions compared and changed below are relative to the
  // band itself.
  const auto children = Band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : children) {
    // The first call records each control's designed y and later calls return to it, so lines
    // removed for one print don't add up with those of the next. The x is kept as it is, which
    // preserves any column shift.
    if (!w->property("LayoutY").isValid()) w->setProperty("LayoutY", w->y());
    w->move(w->x(), w->property("LayoutY").toInt());
    // Only controls hidden by this function are shown again; one hidden for another reason, such
    // as a dropped column, stays hidden.
    if (w->property("Removed").toBool()) {
      w->setProperty("Removed", false);
      w->show();
    }
  }
  if (!Band->property("LayoutH").isValid()) Band->setProperty("LayoutH", Band->height());
  int height = Band->property("LayoutH").toInt();
  QList<TprLabel*> gone;
  for (TprLabel* l : Removable)
    if (l->Caption().trimmed().isEmpty()) gone << l;
  // From the bottom up, a removal moves only what lies below it, so the labels still waiting to be
  // removed keep their laid-out tops.
  std::sort(gone.begin(), gone.end(), [](QWidget* A, QWidget* B) { return A->y() > B->y(); });
  for (TprLabel* w : gone) {
    const int top = w->y();
    w->setProperty("Removed", true);
    w->hide();
    // Controls on the removed label's own row stay; those starting at or below its bottom edge
    // rise by its height. Removing the second supplier line (y 15, height 15) takes the address
    // row from 32 to 17 and 15 off the band.
    for (QWidget* c : children)
      if (c != w && c->y() >= top + w->height()) c->move(c->x(), c->y() - w->height());
    height -= w->height();
  }
  Band->resize(Band->width(), height);
}

// Clears all the labels first, so one that the new text doesn't reach can't keep words from an
// earlier print. CloseUp later recognises unused lines by their empty captions.
void Split(const QList<TprLabel*>& Labels, const QString& Text) {
  for (TprLabel* l : Labels) l->SetCaption(QString());
  SplitTextToLabels(Labels, Text);
}

// An unknown name gives an empty caption rather than a pair of bare slashes.
QString Signature(const QString& Name) { return Name.isEmpty() ? QString() : QStringLiteral("/ ") + Name + QStringLiteral(" /"); }

// A correspondent's address and phone by kind, for alias A of the bill's side Side.
QString SideColumns(const QString& Side, const QString& A, bool WithFirm) {
  // Side is both the suffix of the bill's columns and of the result names: for Rec with alias r
  // the first column is "CASE b.SprRec WHEN 1 THEN rf.Address WHEN 2 THEN rp.Address END
  // AddressRec". The CASE has no ELSE, so a kind that isn't listed gives NULL; kind 3 has a phone
  // but no address.
  const QString spr = QStringLiteral("b.Spr") + Side;
  QStringList cols{
      QStringLiteral("CASE ") + spr + QStringLiteral(" WHEN 1 THEN ") + A + QStringLiteral("f.Address WHEN 2 THEN ") + A +
          QStringLiteral("p.Address END Address") + Side,
      QStringLiteral("CASE ") + spr + QStringLiteral(" WHEN 1 THEN ") + A + QStringLiteral("f.Phone WHEN 2 THEN ") + A +
          QStringLiteral("p.Phone WHEN 3 THEN ") + A + QStringLiteral("e.Phone END Phone") + Side};
  // These columns come from the Firm join alone, which matches kind 1, so for the other kinds they
  // are NULL.
  if (WithFirm)
    for (const char* f : {"City", "Inn", "KPP", "Okonh", "Okpo", "Okato", "Oktmo", "Account", "Mfo", "NameBank", "Kabank"})
      cols << A + QStringLiteral("f.") + QString::fromLatin1(f) + QLatin1Char(' ') + QString::fromLatin1(f) + Side;
  return cols.join(QStringLiteral(", "));
}

// Joins the name and the details of one side. The kind is tested inside each ON condition, so at
// most one of Firm, Flat and Employee can match, and the LEFT JOINs keep the bill's row when a
// side is empty. The same tests in WHERE would lose such a bill.
QString SideJoins(const QString& Side, const QString& A) {
  const QString spr = QStringLiteral("b.Spr") + Side, code = QStringLiteral("b.Code") + Side;
  return QStringLiteral(" LEFT JOIN AllRef ") + A + QStringLiteral("r ON ") + A + QStringLiteral("r.CodeSpr = ") + spr +
         QStringLiteral(" AND ") + A + QStringLiteral("r.Code = ") + code + QStringLiteral(" LEFT JOIN Firm ") + A +
         QStringLiteral("f ON ") + spr + QStringLiteral(" = 1 AND ") + A + QStringLiteral("f.Code = ") + code +
         QStringLiteral(" LEFT JOIN Flat ") + A + QStringLiteral("p ON ") + spr + QStringLiteral(" = 2 AND ") + A +
         QStringLiteral("p.KeyCnt = ") + code + QStringLiteral(" LEFT JOIN Employee ") + A + QStringLiteral("e ON ") + spr +
         QStringLiteral(" = 3 AND ") + A + QStringLiteral("e.KeyEmp = ") + code;
}

}  // namespace

// ---- settings ----

bool TRepCfgSchet::Load() {
  TRepCfg::Load();
  bool handled = false;
  // A handler may supply the value itself. If it reports so, the settings store isn't read and
  // Comm stays as it is after the call.
  if (OnReadValue) OnReadValue(this, QStringLiteral("Comm"), handled);
  if (!handled && SettingsStore())
    Comm = SettingsStore()->ReadString(Name(), QStringLiteral("Comm"), QString()).replace(QStringLiteral("$$"), QStringLiteral("\n"));
  return true;
}

// Mirrors Load: the common settings first, then the handler's chance to take the comment over, and
// only then the store.
void TRepCfgSchet::Save() {
  TRepCfg::Save();
  bool handled = false;
  if (OnWriteValue) OnWriteValue(this, QStringLiteral("Comm"), handled);
  if (handled) return;
  QString stored = Comm;
  // The two-character break has to be replaced first; otherwise replacing the bare "\n" would
  // leave a stray "\r" before each mark. Both "a\r\nb" and "a\nb" are stored as "a$$b".
  stored.replace(QStringLiteral("\r\n"), QStringLiteral("$$")).replace(QLatin1Char('\n'), QStringLiteral("$$"));
  WriteSettingString(Name(), QStringLiteral("Comm"), stored, QString());
}

// The form and the window are passed as factories, so registering creates no widget. That matters
// because registration happens during static initialisation, when Qt doesn't yet allow widgets to
// be constructed.
TRepCfgSchet* SchetConfig() {
  return RegisterRepCfg<TRepCfgSchet>(kName, {.Caption = QStringLiteral("Счет"),
                                              .FormClass = [] { return std::make_unique<TprSchetForm>(); },
                                              .EditFormClass = [] { return std::make_unique<TFormRepCfgSch>(); }});
}

namespace {
// Registers the configuration at program start without anyone calling for it. It relies on kName,
// which is initialised earlier because it stands above in the same source.
const bool kRegistered = [] {
  SchetConfig();
  return true;
}();
}  // namespace

// ---- the form ----

TprSchetForm::TprSchetForm() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(kWidth, band->height());
  }
  // Both CASEs test the same condition, so the number and the date come from the same pair. A bill
  // with just one of NumTrb and DateTrb filled keeps that pair, with the other part blank.
  const QString num = SchetNumFromReg ? QStringLiteral("CASE WHEN b.NumTrb IS NULL AND b.DateTrb IS NULL THEN b.NumReg ELSE"
                                                       " b.NumTrb END NumTrb, CASE WHEN b.NumTrb IS NULL AND b.DateTrb IS"
                                                       " NULL THEN b.DateReg ELSE b.DateTrb END DateTrb")
                                      : QStringLiteral("b.NumTrb, b.DateTrb");
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  TitleQR->SetParamCheck(true);
  // Aliases are the side's letter followed by the table's: pr is the payer's AllRef row, while rp
  // is the recipient's Flat row. QntBrt adds absolute weights, so weights of opposite sign can't
  // cancel out and make FillTitle drop a column that has values.
  TitleQR->SQL().Assign(
      {QStringLiteral("SELECT b.NumReg, b.DateReg, ") + num + QStringLiteral(", b.Comm, b.DateRec, b.DateDem, b.NumDem,"
                                                                          " b.DostCond, b.SumPrc, b.BClasCode,"),
       QStringLiteral("(SELECT SUM(abs(l.QntBrt)) FROM listnom l WHERE l.KeyBill = b.KeyBill) QntBrt,"),
       QStringLiteral("rr.Name NameRec, ") + SideColumns(QStringLiteral("Rec"), QStringLiteral("r"), true) + QLatin1Char(','),
       QStringLiteral("pr.Name NamePay, ") + SideColumns(QStringLiteral("Pay"), QStringLiteral("p"), true) + QLatin1Char(','),
       QStringLiteral("sr.Name NameSrc, CASE b.SprSrc WHEN 1 THEN sf.Address WHEN 2 THEN sp.Address END AdrSrc,"),
       QStringLiteral("dr.Name NameDst, CASE b.SprDst WHEN 1 THEN df.Address WHEN 2 THEN dp.Address END AdrDst"),
       QStringLiteral("FROM bill b") + SideJoins(QStringLiteral("Rec"), QStringLiteral("r")) +
           SideJoins(QStringLiteral("Pay"), QStringLiteral("p")) + SideJoins(QStringLiteral("Src"), QStringLiteral("s")) +
           SideJoins(QStringLiteral("Dst"), QStringLiteral("d")),
       QStringLiteral("WHERE b.KeyBill = :Key")});

  // Goods are marked n = 1, fees 2 and taxes 3. The first SELECT names the columns of the union,
  // so the argument of a fee or tax arrives as quantity; each branch must keep the same number and
  // order of columns.
  QStringList detail{QStringLiteral("SELECT * FROM ("),
                     QStringLiteral("SELECT l.keyblc tkeyblc, 1 n, ") + SqlRightAlignExpr(QStringLiteral("nm.shifr"), 10) +
                         QStringLiteral(" shifr, nm.name, l.Descr, UnitSymbol(r.StdName, r.shifr) edizm, l.quantity, l.cost, l.sumall,"
                                        " NULL::varchar operation, l.QntBrt"),
                     QStringLiteral("FROM listnom l LEFT JOIN Nomenclature nm ON nm.keynom = l.CodeNom"
                                    " LEFT JOIN reference r ON r.code = l.EdIzm WHERE l.KeyBill = :Key")};
  // The Fee table may be absent from a database, and a query naming it would then fail, so its
  // branch is added only after a check on the current database.
  if (TableExists(QStringLiteral("Fee"), CurrentDatabaseName()))
    detail << QStringLiteral("UNION ALL SELECT l.keyblc, 2, ") + SqlRightAlignExpr(QStringLiteral("f.shifr"), 10) +
                  QStringLiteral(", f.name, NULL, NULL, l.argument, NULL, l.sumall, l.operation, NULL FROM listfee l"
                                 " LEFT JOIN Fee f ON f.keyfee = l.codefee WHERE l.keybill = :Key");
  // The ordering puts rows without a tkeyblc first. Rows sharing a key stay together: goods, then
  // the fees, then the taxes.
  detail << QStringLiteral("UNION ALL SELECT l.keyblc, 3, ") + SqlRightAlignExpr(QStringLiteral("t.shifr"), 10) +
                QStringLiteral(", t.name, NULL, NULL, l.argument, NULL, l.sumall, l.operation, NULL FROM listtax l"
                               " LEFT JOIN Tax t ON t.keytax = l.codetax WHERE l.keybill = :Key")
         << QStringLiteral(") x ORDER BY tkeyblc NULLS FIRST, n, shifr");
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetParamCheck(true);
  DetailQR->SQL().Assign(detail);
  // Makes the form total this field over the detail rows; FillFooter reads the result with GetSum.
  SetSumFields({QStringLiteral("QntBrt")});

  // ---- title ----
  TPrintPanel* t = TitlePP;
  QFont bold = font;
  bold.setBold(true);
  int y = 0;
  const int capW = 150, valW = kWidth - capW;
  // Makes one caption with Count underlined labels stacked beside it, and moves y past them (by 30
  // for two). The caption shares the first label's row, so a second label can be removed without
  // disturbing it.
  auto lines = [&](const QString& Caption, int Count) {
    Lbl(t, 0, y, capW, kLine, Caption);
    QList<TprLabel*> out;
    for (int i = 0; i < Count; ++i) {
      out << Lbl(t, capW, y, valW, kLine, QString(), AmbFrBottom);
      y += kLine;
    }
    return out;
  };
  LSupplier = lines(QStringLiteral("Поставщик:"), 2);
  y += 2;
  QList<TprLabel*> row;
  Lbl(t, 0, y, 50, kLine, QStringLiteral("Адрес"));
  auto* addr = Lbl(t, 50, y, 420, kLine, QString(), AmbFrBottom);
  // The object names given here and below equal the title query's field names. FillTitle uses one
  // string both to find the label and to read the field, so a rename has to be made in both
  // places.
  addr->setObjectName(QStringLiteral("AddressRec"));
  Lbl(t, 480, y, 60, kLine, QStringLiteral("Телефон"));
  auto* phone = Lbl(t, 540, y, 170, kLine, QString(), AmbFrBottom);
  phone->setObjectName(QStringLiteral("PhoneRec"));
  y += kLine + 2;
  // W covers the caption and the value together; the caption takes 40 of it, which leaves the city
  // 80 of its 120 units.
  const struct {
    const char* Caption;
    const char* Name;
    int X, W;
  } codes[] = {{"Город", "CityRec", 0, 120}, {"ИНН", "InnRec", 125, 110}, {"КПП", "KPPRec", 240, 95},
               {"ОКОНХ", "OkonhRec", 340, 95}, {"ОКПО", "OkpoRec", 440, 95}};
  for (const auto& c : codes) {
    Lbl(t, c.X, y, 40, kLine, QString::fromUtf8(c.Caption));
    Lbl(t, c.X + 40, y, c.W - 40, kLine, QString(), AmbFrBottom)->setObjectName(QString::fromLatin1(c.Name));
  }
  // Caption and value are both left empty because the kind of territory code depends on the bill's
  // date and is chosen in FillTitle.
  LTerritoryCaption = Lbl(t, 540, y, 50, kLine, QString());
  LTerritory = Lbl(t, 590, y, 120, kLine, QString(), AmbFrBottom);
  y += kLine + 2;
  Lbl(t, 0, y, 110, kLine, QStringLiteral("Расчетный счет №"));
  LAccount = Lbl(t, 110, y, 170, kLine, QString(), AmbFrBottom);
  Lbl(t, 285, y, 15, kLine, QStringLiteral("в"));
  LBank << Lbl(t, 300, y, kWidth - 300, kLine, QString(), AmbFrBottom);
  y += kLine;
  LBank << Lbl(t, 300, y, kWidth - 300, kLine, QString(), AmbFrBottom);
  y += kLine + 2;
  LSrc = lines(QStringLiteral("Грузоотправ. и его адрес:"), 2);
  LDst = lines(QStringLiteral("Грузополуч. его адрес:"), 2);
  LBuyer = lines(QStringLiteral("Покупатель:"), 2);
  y += 2;
  Lbl(t, 0, y, 300, kLine, QStringLiteral("Код бюджетной классификации (в назначении)"));
  LBClasCode = Lbl(t, 300, y, 200, kLine, QString(), AmbFrBottom);
  y += kLine + 10;
  LTitle = Lbl(t, 0, y, kWidth, 20, QString(), 0, taCenter);
  QFont big = bold;
  big.setPixelSize(14);
  LTitle->setFont(big);
  y += 24;
  LShipment = Lbl(t, 0, y, 230, kLine, QString());
  LContract = Lbl(t, 230, y, 250, kLine, QString());
  LDelivery = Lbl(t, 480, y, 230, kLine, QString());
  y += kLine + 6;
  t->resize(kWidth, y);
  t->BeforePrint = [this](TPrintPanel&) { FillTitle(); };

  // ---- page header ----
  TPrintPanel* h = PageHeaderPP;
  const char* heads[] = {"Шифр", "Наименование товара", "Брутто", "Ед. изм.", "Кол-во", "Цена", "Сумма"};
  for (int i = 0; i < 7; ++i) {
    // The code column has no mark and stays at the left edge, the name column stretches, and
    // everything to its right moves.
    auto* l = Lbl(h, kX[i], 0, kW[i], 20, QString::fromUtf8(heads[i]), kBox, taCenter, i == 1 ? kStretch : i > 1 ? kMove : 0);
    l->SetLayout(tlCenter);
    l->setObjectName(i == 2 ? QStringLiteral("HBrt") : QString());
  }
  h->resize(kWidth, 20);

  // ---- detail ----
  TPrintPanel* d = DetailPP;
  // Every cell is three text lines high (45 units), which gives a long name room to wrap. The
  // cells take the same starts and widths as the headings, since DropColumn finds a column by
  // exactly those two numbers.
  const int rowH = 3 * kLine;
  CShifr = Lbl(d, kX[0], 0, kW[0], rowH, QString(), kBox, taRightJustify);
  CName = Lbl(d, kX[1], 0, kW[1], rowH, QString(), kBox, taLeftJustify, kStretch);
  CBrt = Lbl(d, kX[2], 0, kW[2], rowH, QString(), kBox, taRightJustify, kMove);
  CUnit = Lbl(d, kX[3], 0, kW[3], rowH, QString(), kBox, taCenter, kMove);
  CQuantity = Lbl(d, kX[4], 0, kW[4], rowH, QString(), kBox, taRightJustify, kMove);
  CCost = Lbl(d, kX[5], 0, kW[5], rowH, QString(), kBox, taRightJustify, kMove);
  CSum = Lbl(d, kX[6], 0, kW[6], rowH, QString(), kBox, taRightJustify, kMove);
  d->resize(kWidth, rowH);
  d->BeforePrint = [this](TPrintPanel&) { FillLine(); };

  // ---- footer ----
  TPrintPanel* f = FooterPP;
  // Uses the gross column's start and width, so dropping that column hides this total along with
  // the heading and the cells.
  LTotalBrt = Lbl(f, kX[2], 0, kW[2], 18, QString(), kBox, taRightJustify, kMove);
  Lbl(f, kX[5], 0, kW[5], 18, QStringLiteral("Итого:"), 0, taRightJustify, kMove)->setFont(bold);
  LTotal = Lbl(f, kX[6], 0, kW[6], 18, QString(), kBox, taRightJustify, kMove);
  LTotal->setFont(bold);
  int fy = 30;
  Lbl(f, 0, fy, 170, kLine, QStringLiteral("Руководитель предприятия"));
  Lbl(f, 170, fy, 110, kLine, QString(), AmbFrBottom);
  LBoss = Lbl(f, 285, fy, 170, kLine, QString());
  fy += kLine + 10;
  Lbl(f, 0, fy, 170, kLine, QStringLiteral("Гл. бухгалтер"));
  Lbl(f, 170, fy, 110, kLine, QString(), AmbFrBottom);
  LGlBuh = Lbl(f, 285, fy, 170, kLine, QString());
  Lbl(f, 500, fy - 10, 60, kLine, QStringLiteral("М.П."));
  fy += kLine + 10;
  Lbl(f, 0, fy, 60, kLine, QStringLiteral("Выдал"));
  Lbl(f, 60, fy, 220, kLine, QString(), AmbFrBottom);
  fy += kLine;
  QFont small = font;
  small.setPixelSize(9);
  Lbl(f, 60, fy, 220, 13, QStringLiteral("(подпись ответственного лица от продавца)"), 0, taCenter)->setFont(small);
  fy += 20;
  // The comment's area has a fixed height of 60, and the band is sized from it: at y 115 the band
  // comes to 177. The payment-order variant of the form continues from that height.
  LComm = Lbl(f, 0, fy, kWidth, 60, QString());
  LComm->SetWordWrap(true);
  f->resize(kWidth, fy + 62);
  f->BeforePrint = [this](TPrintPanel&) { FillFooter(); };
  PageFooterPP->resize(kWidth, 0);
  PageFooterPP->hide();
}

void TprSchetForm::ShiftTaggedControls(TPrintPanel* Band, int Delta) {
  for (QWidget* w : Band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const int mark = w->property("Mark").toInt();
    if (mark == MarkStretch)
      w->resize(w->width() + Delta, w->height());
    else if (mark == MarkMove)
      w->move(w->x() + Delta, w->y());
  }
}

// Each call adds another LandscapeWiden, so a caller must make sure it runs once per form; here
// the band grows from 710 to 910.
void TprSchetForm::WidenBands(const QList<TPrintPanel*>& Bands) {
  for (TPrintPanel* band : Bands) {
    band->resize(band->width() + LandscapeWiden, band->height());
    ShiftTaggedControls(band, LandscapeWiden);
  }
}

void TprSchetForm::DropColumn(const QList<TPrintPanel*>& Bands, int Left, int Width, int MoveFrom) {
  for (TPrintPanel* band : Bands)
    for (QWidget* w : band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // The control to hide is recognised by an exact match of x and width, tested before the
      // marks so that it isn't moved itself. For the gross column in portrait, the name grows from
      // 290 to 350 and ends at 430, where the unit column begins.
      const int mark = w->property("Mark").toInt();
      if (w->x() == Left && w->width() == Width)
        w->hide();
      else if (mark == MarkStretch)
        w->resize(w->width() + Width, w->height());
      else if (mark == MarkMove && w->x() >= MoveFrom && w->x() < Left)
        w->move(w->x() + Width, w->y());
    }
}

void TprSchetForm::DropBruttoColumn() {
  // The form can be printed again, and a second pass would widen the name column by another 60
  // units.
  if (FBruttoDropped) return;
  FBruttoDropped = true;
  // The gross column stands right after the name column: nothing moves into its place.
  const int left = kX[2] + (FWidened ? kWiden : 0);
  // In landscape the column has already moved from 370 to 570, and the exact match needs its
  // present position. MoveFrom equals Left, so no control falls into the range that shifts right.
  DropColumn({PageHeaderPP, DetailPP, FooterPP}, left, kW[2], left);
}

void TprSchetForm::WidenForLandscape() {
  if (FWidened) return;
  FWidened = true;
  WidenBands({TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP});
}

// Adjusts the columns, fills the captions, and closes up the band last, because CloseUp judges the
// lines by the captions set here.
void TprSchetForm::FillTitle() {
  TDataSet* q = TitleQR.get();
  if (Orientation == 1) WidenForLandscape();
  if (Num(q, "QntBrt") <= 0) DropBruttoColumn();
  LBClasCode->SetCaption(Trimmed(q, "BClasCode"));
  TCustomArm* arm = CurrentArm();
  LBoss->SetCaption(Signature(arm ? arm->HeadName : QString()));
  LGlBuh->SetCaption(Signature(arm ? arm->ChiefAccName : QString()));
  const QString nameRec = Trimmed(q, "NameRec");
  Split(LSupplier, nameRec);
  for (const char* f : {"AddressRec", "PhoneRec", "CityRec", "InnRec", "KPPRec", "OkonhRec", "OkpoRec"})
    if (auto* l = TitlePP->findChild<TprLabel*>(QString::fromLatin1(f))) l->SetCaption(Trimmed(q, f));
  // The "same" wording is chosen by comparing names, not codes. The test for an empty name keeps
  // it from appearing when neither the supplier nor the consignor is named.
  const QString nameSrc = Trimmed(q, "NameSrc");
  Split(LSrc, nameSrc == nameRec && !nameSrc.isEmpty() ? QStringLiteral("Он же")
                                                       : nameSrc + QLatin1Char(' ') + Trimmed(q, "AdrSrc"));
  // With both parts empty the joining space remains; CloseUp trims a caption before testing it, so
  // such a line still counts as empty.
  Split(LDst, Trimmed(q, "NameDst") + QLatin1Char(' ') + Trimmed(q, "AdrDst"));
  Split(LBuyer, Trimmed(q, "NamePay") + QLatin1Char(' ') + Text(q, "AddressPay"));
  LAccount->SetCaption(Trimmed(q, "AccountRec"));
  Split(LBank, BankRequisitesText(q, QStringLiteral("MfoRec"), QStringLiteral("NameBankRec"), QStringLiteral("KabankRec")));
  const TDateTime date = Date(q, "DateTrb");
  LTitle->SetCaption(QStringLiteral("Счет № ") + Trimmed(q, "NumTrb") + QStringLiteral(" от ") + DateTextLong(date));
  // Stays 0 for a bill without a date, hence the separate IsZero test below: an undated bill takes
  // the newer code. One from the last day of 2013 still takes the older.
  int year = 0, month = 0, day = 0;
  if (!date.IsZero()) date.DecodeDate(year, month, day);
  // Codes of territory changed at the start of 2014.
  if (!date.IsZero() && year < 2014) {
    LTerritoryCaption->SetCaption(QStringLiteral("ОКАТО"));
    LTerritory->SetCaption(Trimmed(q, "OkatoRec"));
  } else {
    LTerritoryCaption->SetCaption(QStringLiteral("ОКТМО"));
    LTerritory->SetCaption(Trimmed(q, "OktmoRec"));
  }
  const TDateTime dateRec = Date(q, "DateRec");
  LShipment->SetCaption(QStringLiteral("Дата отгрузки: ") + DateToStrDmy(dateRec) + (dateRec.IsZero() ? QString() : QStringLiteral("г.")));
  LContract->SetCaption(QStringLiteral("Договор № ") + Trimmed(q, "NumDem") + QStringLiteral(" от ") +
                        DateToStrDmy(Date(q, "DateDem")) + QStringLiteral("г."));
  LDelivery->SetCaption(QStringLiteral("Условия доставки: ") + Trimmed(q, "DostCond"));
  // Only second lines are offered for removal, since the first ones share their row with a
  // caption.
  QList<TprLabel*> removable{LSupplier[1], LSrc[1], LDst[1], LBuyer[1]};
  CloseUp(TitlePP, removable);
}

void TprSchetForm::FillLine() {
  TDataSet* q = DetailQR.get();
  const QString name = Trimmed(q, "name");
  const QString descr = Trimmed(q, "Descr");
  // Joins name and description with a space only when both are present. Fee and tax rows bring no
  // description, so they print the name alone.
  CName->SetCaption(name.isEmpty() ? descr : descr.isEmpty() ? name : name + QLatin1Char(' ') + descr);
  CShifr->SetCaption(Text(q, "shifr"));
  CUnit->SetCaption(Text(q, "edizm"));
  const double quantity = Num(q, "quantity");
  // A fee prints its argument with the operation sign attached, for example 5 with "%" as "5%".
  // Goods and taxes print a plain number, blank when zero.
  if (Text(q, "n").toInt() == 2)
    CQuantity->SetCaption(FormatFloat(QStringLiteral("#.###"), quantity) + Trimmed(q, "operation"));
  else
    CQuantity->SetCaption(quantity != 0 ? FormatFloat(QStringLiteral("#0.###"), quantity) : QString());
  const double cost = Num(q, "cost");
  CCost->SetCaption(cost != 0 ? FormatFloat(QStringLiteral("0.00"), cost) : QString());
  // Unlike quantity, price and weight, the sum is printed even when it is zero.
  CSum->SetCaption(FormatFloat(QStringLiteral("0.00"), Num(q, "sumall")));
  const double brt = Num(q, "QntBrt");
  CBrt->SetCaption(brt != 0 ? FormatFloat(QStringLiteral("0.###"), brt) : QString());
}

void TprSchetForm::FillFooter() {
  // The total accumulated over the detail rows, so it is complete only once they have been
  // printed.
  const double brt = GetSum(QStringLiteral("QntBrt"));
  LTotalBrt->SetCaption(brt != 0 ? FormatFloat(QStringLiteral("#0.###"), brt) : QString());
  // The dropped-column flag is needed here because setVisible(true) would bring back the cell that
  // DropColumn hid.
  LTotalBrt->setVisible(brt != 0 && !FBruttoDropped);
  // The total is the bill's own SumPrc, not an addition of the printed lines.
  LTotal->SetCaption(FormatFloat(QStringLiteral("0.00"), Num(TitleQR.get(), "SumPrc")));
  // The comment is read at print time, so a change in the settings shows on the next print of an
  // existing form.
  TRepCfgSchet* cfg = SchetConfig();
  LComm->SetCaption(cfg ? cfg->Comm : QString());
}

// ---- the settings window ----

TFormRepCfgSch::TFormRepCfgSch(QWidget* Parent) : TFormRepCfg(Parent) {
  auto* box = new QGroupBox(QStringLiteral("Примечание"), this);
  auto* layout = new QVBoxLayout(box);
  EComm = new QPlainTextEdit(box);
  EComm->setObjectName(QStringLiteral("EComm"));
  EComm->setMinimumHeight(80);
  layout->addWidget(EComm);
  AddControl(box);
  // At least 40 units between the comment and the buttons.
  auto* gap = new QWidget(this);
  gap->setFixedHeight(40);
  AddControl(gap);
}

void TFormRepCfgSch::ReadFromCfg(TTableRec* Rec) {
  TFormRepCfg::ReadFromCfg(Rec);
  // The cast leaves the box untouched for a configuration of another class. The "SchetPP"
  // configuration is of this class too and uses the same window.
  if (auto* cfg = dynamic_cast<TRepCfgSchet*>(Cfg())) EComm->setPlainText(cfg->Comm);
}

void TFormRepCfgSch::WriteToCfg(TTableRec* Rec) {
  TFormRepCfg::WriteToCfg(Rec);
  // Changes the object in memory; writing it to the store is left to the configuration's Save.
  if (auto* cfg = dynamic_cast<TRepCfgSchet*>(Cfg())) cfg->Comm = EComm->toPlainText();
}
