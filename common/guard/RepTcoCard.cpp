/*
 * Prints an object's card as four or five report parts in one preview batch. PrintObjectCard asks
 * for the date and the optional tree through a dialog kept for reuse, fills each part's own
 * inputs, then gives every part the object key and prints them in order. Each part lays out its
 * bands in its constructor and prepares its data in BeforePrint, so date, key and tree must be set
 * before printing starts. Parts 2 to 4 let the detail band walk DetailQR, part 5 walks an
 * in-memory table, and part 1 fills a title band only.
 */
#include "RepTcoCard.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DisplayFormats.h"
#include "EngEquipment.h"
#include "EngObjSql.h"
#include "EngStates.h"
#include "Employee.h"
#include "GridEngApr.h"
#include "MTable.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "RefClass.h"
#include "RepTcoApr.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <cmath>

using namespace amb::bill::act;

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

constexpr int kWidth = 700;
constexpr int kCapW = 220;
constexpr int kRow = 16;
constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;

// Hooks the card into the grid during static initialisation, as a function pointer the grid can
// call.
const bool kRegistered = [] {
  TgridEngApr::PrintCard = [](TgridEngApr* Tree) { PrintObjectCard(Tree); };
  return true;
}();

// The bands a part does not use stay out of the print.
void HideUnused(TPrDetailForm* F, std::initializer_list<TPrintPanel*> Bands) {
  // All five bands get the common width, but only the listed ones lose their height, so a part
  // still sizes the bands it keeps.
  for (TPrintPanel* b : {F->TitlePP, F->PageHeaderPP, F->DetailPP, F->PageFooterPP, F->FooterPP}) b->resize(kWidth, b->height());
  for (TPrintPanel* b : Bands) {
    b->resize(kWidth, 0);
    b->hide();
  }
}

// A caption and its value label on one line; the value label is returned.
TprLabel* Pair(QWidget* Band, int& Y, const char* Caption, int Lines = 1) {
  Label(Band, 0, Y, kCapW, kRow, U(Caption), nullptr, taLeftJustify, kPx10, true);
  TprLabel* v = Label(Band, kCapW, Y, kWidth - kCapW, kRow * Lines, QString(), nullptr, taLeftJustify, kPx10);
  v->SetWordWrap(Lines > 1);
  // Y is moved past the value and a gap of 2, so calls can simply follow one another: a three-line
  // value moves it by 3 * 16 + 2 = 50.
  Y += kRow * Lines + 2;
  return v;
}

// An empty date prints as nothing instead of as the zero date.
QString DateText(const TField* F) { return F->IsNull() ? QString() : DateToStrDmy(F->AsDateTime()); }

// A framed cell of a detail line, its text off the frame.
TprLabel* Cell(QWidget* Band, int X, int W, TAlignment Align) {
  // The label starts at the top of the band and is one row high, so cells of neighbouring X and W
  // form a closed table line.
  TprLabel* l = Label(Band, X, 0, W, kRow, QString(), nullptr, Align, kPx10, false, kBox);
  l->SetHMargin(4);
  return l;
}

void OpenDetail(TAmbQuery* Q, const QStringList& Sql) {
  Q->Close();
  Q->SQL().Assign(Sql);
  Q->Open();
}

}  // namespace

// ---- the dialog ----

TFormFltCard::TFormFltCard(QWidget* Parent) : TChildFormAvto(Parent), FRec(std::make_unique<TTableRec>()) {
  setObjectName(QStringLiteral("FormFltCard"));
  FixedCaptions = true;
  WritesRecord = false;
  DesignCaption = U("Паспорт");
  // The record's single field is declared here rather than taken from a table; it only carries the
  // date between the editor and Ask.
  FRec->DeclareFields({"CardDate DATETIME"});
  FRec->FieldByName(QStringLiteral("CardDate"))->SetAsDateTime(TDateTime::Today());
  auto* body = new QWidget(this);
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  EDateCard = new TDateEdit(body);
  EDateCard->setObjectName(QStringLiteral("EDateCard"));
  EDateCard->SetFieldName(QStringLiteral("CardDate"));
  row->addWidget(new QLabel(U("Дата"), body));
  row->addWidget(EDateCard);
  row->addStretch(1);
  AddControl(body);
  CbTree = new QCheckBox(U("Выводить дерево приборов"), this);
  CbTree->setObjectName(QStringLiteral("CbTree"));
  AddControl(CbTree);
  BtnOk->setText(U("Выбрать"));
  BtnCancel->setText(U("Выход"));
}

// FRec is destroyed before the base class, so the form must drop its pointer to the record first.
TFormFltCard::~TFormFltCard() { SetRecord(nullptr); }

// Date and Tree are written only when the user confirms. The form outlives the call and the
// checkbox is not reset, so it opens as it was last left.
bool TFormFltCard::Ask(TDateTime& Date, bool& Tree) {
  SetModeAndRecord(actChange, FRec.get());
  setWindowTitle(DesignCaption);
  if (ShowModal() != mrOk) return false;
  Date = FRec->FieldByName(QStringLiteral("CardDate"))->GetAsDateTime();
  Tree = CbTree->isChecked();
  return true;
}

TFormFltCard* TFormFltCard::Instance() {
  // QPointer turns null if the form is deleted elsewhere, so the next call makes a new one and the
  // clean-up at exit deletes nothing twice. A plain static widget would be destroyed after
  // QApplication, which Qt does not allow.
  static QPointer<TFormFltCard> form;
  if (!form) {
    form = new TFormFltCard();
    // Gone with the application, not after it.
    qAddPostRoutine([] { delete form.data(); });
  }
  return form.data();
}

// ---- part 1 ----

TRepTcoCard1::TRepTcoCard1() {
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  Title = U("Карточка объекта (Заголовок)");
  // This part has no rows: everything stands in the title band, which leaves DetailQR free for
  // single look-ups.
  HideUnused(this, {PageHeaderPP, DetailPP, PageFooterPP, FooterPP});
  TPrintPanel* t = TitlePP;
  int y = 0;
  LDate = Label(t, 0, y, kWidth, 20, QString(), "LDate", taCenter, kPx12, true);
  y += 28;
  LName = Pair(t, y, "Объект :");
  LAddress = Pair(t, y, "Адрес объекта :");
  LOwner = Pair(t, y, "Собственник :");
  y += 6;
  LPorsh = Pair(t, y, "Пути подъезда групп задержания", 3);
  LPenetrate = Pair(t, y, "Места вероятного проникновения ", 3);
  LComm = Pair(t, y, "Комментарий", 3);
  y += 6;
  LFitter = Pair(t, y, "Закрепленный электромонтер :");
  // The order number and its date share the row below the fitter, so they are placed by hand and y
  // is moved on once for all four labels.
  Label(t, kCapW, y, 60, kRow, U("Приказ №"), nullptr, taLeftJustify, kPx10);
  LOrder = Label(t, kCapW + 60, y, 150, kRow, QString(), "LOrder", taLeftJustify, kPx10);
  Label(t, kCapW + 215, y, 20, kRow, U("от"), nullptr, taLeftJustify, kPx10);
  LOrderDate = Label(t, kCapW + 240, y, 100, kRow, QString(), "LOrderDate", taLeftJustify, kPx10);
  y += kRow + 8;
  LAgr = Pair(t, y, "Договор :", 2);
  t->resize(kWidth, y + 10);
}

void TRepTcoCard1::BeforePrint() {
  // One query object serves every look-up in turn, so its values must be put into the labels
  // before the next OpenDetail replaces them.
  TAmbQuery* q = DetailQR.get();
  const QString obj = SqlIntLiteral(DocKey), date = SqlDateLiteral(CardDate);
  LDate->SetCaption(U("Паспорт объекта на ") + DateToStrDmy(CardDate));
  QString name, address, owner;
  ObjectTitle(q, DocKey, name, address, owner);
  LName->SetCaption(name);
  LAddress->SetCaption(address);
  LOwner->SetCaption(owner);
  OpenDetail(q, {QStringLiteral("SELECT Porsh, Penetrate, Comm FROM EngObj WHERE ObjKey=") + obj});
  // A missing object row leaves the three texts blank instead of reading fields of an empty
  // result.
  LPorsh->SetCaption(q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("Porsh"))->AsString());
  LPenetrate->SetCaption(q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("Penetrate"))->AsString());
  LComm->SetCaption(q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("Comm"))->AsString());
  // The fitter assigned on the card date, the one assigned last.
  const TCustomRef* emp = FindRefByNumber(kEmployeeRef);
  // Without the employee reference the name becomes an empty SQL literal and the join line stays
  // empty, so the order number and date can still be read.
  const QString empName = emp ? emp->QualifiedName(QStringLiteral("e")) : QStringLiteral("''");
  OpenDetail(q, {QStringLiteral("SELECT ") + empName + QStringLiteral(" AS EmpName, p.BegOrder, p.BegDate FROM EngObjPrs p"),
                 emp ? emp->GetJoin(QStringLiteral("e"), QStringLiteral("p.EmpCode")) : QString(),
                 QStringLiteral("WHERE p.ObjCode=") + obj + QStringLiteral(" AND p.GrpCode=1 AND COALESCE(p.BegDate, TIMESTAMP '1900-01-01')<=") +
                     date + QStringLiteral(" AND (p.EndDate IS NULL OR p.EndDate>=") + date + QLatin1Char(')'),
                 QStringLiteral("ORDER BY p.BegDate DESC NULLS LAST, p.PrsKey DESC LIMIT 1")});
  // In the query above a missing start date counts as 1900, so such an assignment has always
  // begun, and the end date still belongs to it: one ending on the card date is printed. NULLS
  // LAST is needed because PostgreSQL puts nulls first in descending order; PrsKey settles equal
  // dates.
  const bool fitter = !q->IsEmpty();
  LFitter->SetCaption(fitter ? q->FieldByName(QStringLiteral("EmpName"))->AsString().trimmed() : QString());
  LOrder->SetCaption(fitter ? q->FieldByName(QStringLiteral("BegOrder"))->AsString().trimmed() : QString());
  LOrderDate->SetCaption(fitter ? DateText(q->FieldByName(QStringLiteral("BegDate"))) : QString());
  // The contracts on guard or suspended of the contract objects linked to the object itself.
  OpenDetail(q, {QStringLiteral("SELECT DISTINCT ON (trim(h.AgrNum)) trim(h.AgrNum) AS AgrNum, h.SgnDate FROM EngObjCluMns m"),
                 QStringLiteral(" JOIN AgrObj o ON o.ObjKey=m.AgrObjLstCode JOIN AgrHdr h ON h.AgrKey=o.AgrCode"),
                 QStringLiteral("WHERE m.EngObjCode=") + obj +
                     QStringLiteral(" AND COALESCE(m.EngCluCode,0)=0 AND (o.CurStat & 240) IN (16,32)"),
                 QStringLiteral("ORDER BY trim(h.AgrNum), h.AgrKey")});
  // DISTINCT ON keeps one row per trimmed number, the one with the lowest AgrKey, so a contract
  // reached through several objects is listed once; its ORDER BY must begin with the same
  // expression. The mask 240 keeps bits 4 to 7 of the state: 35 gives 32 and passes, 48 stays 48
  // and does not.
  QStringList agr;
  for (q->First(); !q->Eof(); q->Next()) {
    QString s = q->FieldByName(QStringLiteral("AgrNum"))->AsString();
    const TField* d = q->FieldByName(QStringLiteral("SgnDate"));
    // A contract without a signing date is listed by its number alone.
    if (!d->IsNull()) s += U(" от ") + DateToStrDmy(d->AsDateTime());
    agr << s;
  }
  q->Close();
  LAgr->SetCaption(agr.join(QStringLiteral(", ")));
}

// ---- part 2 ----

TRepTcoCard2::TRepTcoCard2() {
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  Title = U("Карточка объекта (Приборы)");
  HideUnused(this, {PageFooterPP, FooterPP});
  int y = 12;
  LTotal = Pair(TitlePP, y, "Количество условных установок:");
  TitlePP->resize(kWidth, y + 6);
  Label(PageHeaderPP, 0, 0, 500, kRow + 2, U("Средство ОПС"), nullptr, taCenter, kPx10, true, kBox);
  Label(PageHeaderPP, 500, 0, 120, kRow + 2, U("Количество"), nullptr, taCenter, kPx10, true, kBox);
  PageHeaderPP->resize(kWidth, kRow + 2);
  LName = Cell(DetailPP, 0, 500, taLeftJustify);
  LCnt = Cell(DetailPP, 500, 120, taRightJustify);
  DetailPP->resize(kWidth, kRow);
  // The band takes its rows from DetailQR, and the handler below copies the current row into the
  // two cells before each line prints.
  DetailPP->SetQuery(DetailQR.get());
  DetailPP->BeforePrint = [this](TPrintPanel&) {
    LName->SetCaption(DetailQR->FieldByName(QStringLiteral("Name"))->AsString().trimmed());
    LCnt->SetCaption(DetailQR->FieldByName(QStringLiteral("Cnt"))->AsString());
  };
}

void TRepTcoCard2::BeforePrint() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // With a history code the total is worked out from the database for that code; with 0 it is the
  // tree's own total, handed over by PrintObjectCard.
  const double units = HstCode ? ObjectEquipmentTotal(&q, DocKey, HstCode) : DeskTotal;
  // Rounded to three decimals first, so the four-place pattern cannot show a fourth: 1.2346 prints
  // as 1,235.
  const double total = std::round(units * 1000) / 1000;
  LTotal->SetCaption(FormatFloat(QStringLiteral("0.####"), total).replace(QLatin1Char('.'), QLatin1Char(',')));
  DetailQR->Close();
  // Quantities are summed per nomenclature item before the names are joined, so an item present in
  // several places takes one line. The left joins keep items with no name or kind row; lacking a
  // kind, they sort last. The SQL is only assigned here, not opened as in part 1.
  DetailQR->SQL().Assign(
      {QStringLiteral("SELECT n.name AS Name, t.Cnt FROM (SELECT a.NomCode, CAST(SUM(COALESCE(a.Qnt,0)) AS INTEGER) AS Cnt FROM EngObjApr a"),
       QStringLiteral(" WHERE a.ObjCode=") + SqlIntLiteral(DocKey) + QStringLiteral(" AND a.HstCode=") + SqlIntLiteral(HstCode) +
           QStringLiteral(" AND COALESCE(a.NomCode,0)<>0 GROUP BY a.NomCode) t"),
       QStringLiteral(" LEFT JOIN nomenclature n ON n.keynom=t.NomCode LEFT JOIN nomops o ON o.nomcode=t.NomCode"),
       QStringLiteral("ORDER BY o.OpsType, n.name")});
}

// ---- part 3 ----

TRepTcoCard3::TRepTcoCard3() {
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  Title = U("Карточка объекта (Монтаж ОПС)");
  HideUnused(this, {PageFooterPP, FooterPP});
  Label(TitlePP, 0, 12, kWidth, 20, U("Монтаж ОПС"), nullptr, taCenter, kPx12, true);
  TitlePP->resize(kWidth, 38);
  struct Col {
    int X, W;
    const char* Caption;
  };
  const Col cols[] = {{0, 90, "Дата"}, {90, 70, "УУ"}, {160, 200, "Причина"}, {360, 340, "Комментарий"}};
  // Addresses of the label members, in the order of cols, so that one loop builds the heading and
  // the detail cell from the same X and W and the columns stay aligned.
  TprLabel** labels[] = {&LDate, &LWgh, &LCause, &LComm};
  for (int i = 0; i < 4; ++i) {
    Label(PageHeaderPP, cols[i].X, 0, cols[i].W, kRow + 2, U(cols[i].Caption), nullptr, taCenter, kPx10, true, kBox);
    *labels[i] = Cell(DetailPP, cols[i].X, cols[i].W, i == 1 ? taRightJustify : taLeftJustify);
  }
  PageHeaderPP->resize(kWidth, kRow + 2);
  DetailPP->resize(kWidth, kRow);
  DetailPP->SetQuery(DetailQR.get());
  DetailPP->BeforePrint = [this](TPrintPanel&) {
    TAmbQuery* q = DetailQR.get();
    LDate->SetCaption(DateText(q->FieldByName(QStringLiteral("HstDate"))));
    LWgh->SetCaption(FormatFloat(QStringLiteral("#,##0.###;; "), q->FieldByName(QStringLiteral("Wgh"))->AsFloat()));
    LCause->SetCaption(q->FieldByName(QStringLiteral("Name"))->AsString().trimmed());
    LComm->SetCaption(q->FieldByName(QStringLiteral("Comm"))->AsString().trimmed());
  };
}

void TRepTcoCard3::BeforePrint() {
  DetailQR->Close();
  // Rows whose GrpCode holds another row's key are left out. The card date itself is included,
  // rows of one day follow their keys, and the left join keeps a row whose cause is not found.
  DetailQR->SQL().Assign({QStringLiteral("SELECT h.HstDate, h.Wgh, r.name AS Name, h.Comm FROM EngObjHst h"
                                         " LEFT JOIN reference r ON r.code=h.CauCode"),
                          QStringLiteral("WHERE h.ObjCode=") + SqlIntLiteral(DocKey) + QStringLiteral(" AND h.GrpCode=h.HstKey AND h.HstDate<=") +
                              SqlDateLiteral(CardDate),
                          QStringLiteral("ORDER BY h.HstDate, h.HstKey")});
}

// ---- part 4 ----

TRepTcoCard4::TRepTcoCard4() {
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  Title = U("Карточка объекта (Ключи)");
  HideUnused(this, {TitlePP, PageFooterPP, FooterPP});
  TPrintPanel* h = PageHeaderPP;
  // The first two columns sit under a shared heading 180 + 80 = 260 wide.
  h->resize(kWidth, 2 * kRow + 16);
  Label(h, 0, 12, 260, kRow + 2, U("Пультовый номер"), nullptr, taCenter, kPx10, true, kBox);
  struct Col {
    int X, W;
    const char* Caption;
  };
  const Col cols[] = {{0, 180, "Позывной"}, {180, 80, "Ключ"}, {260, 180, "Закроссированный телефон"}, {440, 160, "Рубеж"}, {600, 100, ""}};
  TprLabel** labels[] = {&LPsw, &LClue, &LPhone, &LFrn, &LStatus};
  for (int i = 0; i < 5; ++i) {
    // Columns from the third on span both heading rows. They run from 12 to 12 + 34 = 46, and the
    // lower cells of the first two from 30 to the same 46, so the bottom edges meet within the
    // band's 48.
    const bool top = i >= 2;
    Label(h, cols[i].X, top ? 12 : 12 + kRow + 2, cols[i].W, top ? 2 * kRow + 2 : kRow, U(cols[i].Caption), nullptr, taCenter, kPx10,
          true, kBox);
    *labels[i] = Cell(DetailPP, cols[i].X, cols[i].W, i == 1 ? taRightJustify : taLeftJustify);
  }
  DetailPP->resize(kWidth, kRow);
  DetailPP->SetQuery(DetailQR.get());
  DetailPP->BeforePrint = [this](TPrintPanel&) {
    TAmbQuery* q = DetailQR.get();
    LPsw->SetCaption(q->FieldByName(QStringLiteral("PswName"))->AsString().trimmed());
    LClue->SetCaption(q->FieldByName(QStringLiteral("Clue"))->AsString());
    LPhone->SetCaption(q->FieldByName(QStringLiteral("Phone"))->AsString().trimmed());
    LFrn->SetCaption(q->FieldByName(QStringLiteral("FName"))->AsString().trimmed());
    LStatus->SetCaption(q->FieldByName(QStringLiteral("Status"))->AsString());
  };
}

void TRepTcoCard4::BeforePrint() {
  // Used twice below: to choose the history row and to leave out keys that begin after the card
  // date. A key without a start date counts as begun in 1900.
  const QString date = SqlDateLiteral(CardDate);
  // Each key's state is that of its latest history row by the card date (the highest key on
  // that day); keys without one, and removed ones, stay out.
  DetailQR->Close();
  // With history rows 7 and 9 on the same latest day, row 9 gives the state. The state is tested
  // outside the lateral query on purpose: inside it, a removed key would fall back to an earlier
  // row and print as if still in use.
  DetailQR->SQL().Assign(
      {QStringLiteral("SELECT c.Clue, c.PswCode, p.name AS PswName, f.Number, trim(COALESCE(f.Number::text,'') || ' ' || COALESCE(f.Name,'')) AS FName,"),
       QStringLiteral(" c.BegDate, c.Phone, c.Comm, c.ObjCode, c.CluKey, s.HstDate AS hDate, s.CluStat AS Stat, ") +
           KeyStateTextExpr(QStringLiteral("s.CluStat")) + QStringLiteral(" AS Status"),
       QStringLiteral("FROM EngObjClu c"),
       QStringLiteral(" JOIN LATERAL (SELECT h.HstDate, h.CluStat FROM EngHst h WHERE h.CluCode=c.CluKey AND h.HstDate<=") + date +
           QStringLiteral(" ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1) s ON true"),
       QStringLiteral(" LEFT JOIN reference p ON p.code=c.PswCode LEFT JOIN EngObjFrn f ON f.FrnKey=c.FrnCode"),
       QStringLiteral("WHERE c.ObjCode=") + SqlIntLiteral(DocKey) + QStringLiteral(" AND COALESCE(c.BegDate, TIMESTAMP '1900-01-01')<=") + date +
           QStringLiteral(" AND s.CluStat IS NOT NULL AND s.CluStat<>48"),
       QStringLiteral("ORDER BY c.Clue, p.name, c.BegDate, f.Name, f.Number")});
}

// ---- part 5 ----

TRepTcoCard5::TRepTcoCard5() : Lines(std::make_unique<TMTable>()) {
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  Title = U("Карточка объекта (Дерево приборов)");
  HideUnused(this, {PageFooterPP, FooterPP});
  // The names must match those FillTreePrintLines writes and TreePrintLine reads, and the table
  // must be open before rows are appended.
  for (const char* f : {"Count", "Expanded", "Level"}) Lines->CreateField(QLatin1String(f), ftInteger);
  Lines->CreateField(QStringLiteral("Name"), ftString, 250);
  Lines->Open();
  Label(TitlePP, 0, 12, kWidth, 20, U("Дерево приборов"), nullptr, taCenter, kPx12, true);
  TitlePP->resize(kWidth, 38);
  // This part may begin on any page of the batch, so the page its title lands on is remembered.
  // With the title on page 3, the page header has no height there and becomes a blank band from
  // page 4 on. This relies on the title printing before the header.
  TitlePP->BeforePrint = [this](TPrintPanel&) { FFirstPage = PreviewPrinter()->GetPageNumber(); };
  PageHeaderPP->resize(kWidth, 0);
  // The first page has the title; the later ones a blank band above the lines.
  PageHeaderPP->BeforePrint = [this](TPrintPanel& P) {
    P.resize(kWidth, PreviewPrinter()->GetPageNumber() > FFirstPage ? LayoutUnitsToScreen(50) : 0);
  };
  LLine = Label(DetailPP, 0, 0, kWidth, kRow, QString(), "LLine", taLeftJustify, kPx10);
  LLine->OnBeforePrint = [this](TPrCustomLabel&) { LLine->SetCaption(TreePrintLine(Lines.get())); };
  DetailPP->resize(kWidth, kRow);
  DetailPP->SetQuery(Lines.get());
}

// The band belongs to the base class and outlives Lines, so it is detached first.
TRepTcoCard5::~TRepTcoCard5() { DetailPP->SetQuery(nullptr); }

// The card shows the whole tree, loops included, whatever is folded on screen.
void TRepTcoCard5::BeforePrint() { FillTreePrintLines(Lines.get(), Tree, true, true); }

// ---- the card ----

bool PrintObjectCard(TgridEngApr* Tree) {
  // Without a tree or a chosen object there is nothing to print, so the dialog is not even shown.
  if (!Tree || !Tree->ObjCode) return false;
  TDateTime date;
  bool tree = false;
  if (!TFormFltCard::Instance()->Ask(date, tree)) return false;
  const int obj = Tree->ObjCode;
  // The order of this vector is the order of printing. Each part's own fields are set before the
  // move, because the vector holds base pointers that do not have them.
  std::vector<std::unique_ptr<TPrDetailForm>> parts;
  auto p1 = std::make_unique<TRepTcoCard1>();
  p1->CardDate = date;
  parts.push_back(std::move(p1));
  auto p2 = std::make_unique<TRepTcoCard2>();
  // This part takes no card date: its equipment is that of the history code the tree holds.
  p2->HstCode = Tree->HstCode;
  p2->DeskTotal = Tree->Total();
  parts.push_back(std::move(p2));
  auto p3 = std::make_unique<TRepTcoCard3>();
  p3->CardDate = date;
  parts.push_back(std::move(p3));
  auto p4 = std::make_unique<TRepTcoCard4>();
  p4->CardDate = date;
  parts.push_back(std::move(p4));
  if (tree) {
    auto p5 = std::make_unique<TRepTcoCard5>();
    p5->Tree = Tree;
    parts.push_back(std::move(p5));
  }
  TPrinterPreview* printer = PreviewPrinter();
  // The caller's mode is saved because the card is forced into preview; both ways out below put it
  // back.
  const bool mode = printer->PreviewMode;
  printer->PreviewMode = true;
  printer->BeginBatch();
  try {
    for (auto& part : parts) {
      // The parts run on one after another: a new page only for a part that does not fit.
      part->FollowInBatch = true;
      // The parts' queries read DocKey in BeforePrint, so it must be set before PrintDocument.
      part->SetDocKey(obj);
      part->PrintDocument();
    }
  } catch (...) {
    // A failed part drops the whole batch instead of leaving half a card. The batch is still
    // closed and the mode restored before the error goes on to the caller, so the shared printer
    // can be used again.
    printer->Abort();
    printer->EndBatch();
    printer->PreviewMode = mode;
    throw;
  }
  printer->EndBatch();
  printer->PreviewMode = mode;
  return true;
}
