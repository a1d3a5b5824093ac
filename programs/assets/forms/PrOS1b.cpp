/*
 * Prints the four-page act on groups of fixed assets as band forms, page after page and document
 * after document, in one batch of the shared printer. A constructor lays out the labels and hangs
 * BeforePrint handlers on the bands; SetDocKey puts the document's key into the SQL; the handlers
 * fill the captions while the bands print. A form therefore needs its SetDocKey before printing,
 * and no constructor reads document data. Values meant for the whole document, such as the account
 * or the responsible person, are looked up among its rows and stay blank unless exactly one
 * distinct value is found.
 */
#include "PrOS1b.h"

#include "ActParamForm.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BillPrint.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "MfBands.h"
#include "MfDocReport.h"
#include "MfRepCfg.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"

using namespace mfband;

namespace {

// Width of the bands in label units. The column tables of pages 2 to 4 must end exactly here: on
// page 2 the last column starts at 645 and is 75 wide, which gives 720.
constexpr int kW = 720;

QString Key(int K) { return SqlIntLiteral(K); }

QString Joined(const QStringList& Parts, const QString& Sep) {
  // Empty parts are dropped before joining, so a missing address or bank leaves no doubled
  // separator: "A", "" and "B" with ", " give "A, B".
  QStringList p;
  for (const QString& s : Parts)
    if (!s.isEmpty()) p << s;
  return p.join(Sep);
}

// The one row's value of a DISTINCT query, else empty.
QString SingleValue(const QStringList& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(Sql);
  RunQuery(&q, true);
  // The value is read by the column name v, so a caller's query must alias its column so. NULL
  // counts as a value of its own under DISTINCT: cards with "A" and NULL give two rows and thus an
  // empty result.
  const QString v = q.RecordCount() == 1 ? Txt(&q, "v") : QString();
  q.Close();
  return v;
}

// The handing-over side signs the page: its responsible person Person and the chief accountant.
void SignHandingOver(TprLabel* Emp, TprLabel* Buh, const QString& Person) {
  // Page 4 calls this for the accepting side as well; who signs depends on the Person passed in,
  // while the chief accountant always comes from the report settings.
  Emp->SetCaption(SlashWrap(Person));
  Buh->SetCaption(SlashWrap(MfRepCfg()->BuhFIO()));
}

// A signed page's new key: the signatures blank, the title without a query, the detail closed.
void ResetSignedPage(TPrDetailForm* Page, TprLabel* Emp, TprLabel* Buh) {
  // The signature captions are set from a detail row and only for one direction of movement.
  // Without blanking them here, a form given another key could print the signature of the previous
  // document. The detail query is closed before the caller replaces its SQL.
  Emp->SetCaption(QString());
  Buh->SetCaption(QString());
  Page->TitleQR->Close();
  Page->TitlePP->SetQuery(nullptr);
  Page->DetailQR->Close();
}

void Heading(TPrintPanel* Band, int Y, const QString& Page) {
  // The form's name is flush with the right edge (460 to 720) and the page's name with the left (0
  // to 300), so the two cannot overlap. Page 1 passes an empty page name.
  Lbl(Band, kW - 260, Y, 260, 14, QStringLiteral("Унифицированная форма № ОС-1б"), 0, taRightJustify, 10);
  Lbl(Band, 0, Y, 300, 14, Page, 0, taLeftJustify, 10);
}

}  // namespace

// ---- page 1 ----

TPrOS1b_1::TPrOS1b_1() : QTmp(std::make_unique<TAmbQuery>()) {
  Orientation = 0;
  Title = QStringLiteral("1-я страница формы № ОС-1б");
  TMargin = 500;
  LMargin = 500;
  QTmp->SetDatabaseName(CurrentDatabaseName());
  TPrintPanel* t = TitlePP;
  Heading(t, 0, QString());
  Lbl(t, kW - 260, 16, 160, 14, QStringLiteral("Форма по ОКУД"), 0, taRightJustify);
  Lbl(t, kW - 100, 16, 100, 14, QStringLiteral("0306031"), kBox, taCenter);
  Lbl(t, 0, 34, 170, 14, QStringLiteral("Организация-сдатчик"));
  // The vertical positions depend on the line counts: five lines of 14 from 34 end at 104, just
  // above the receiver's block at 110, whose own five lines end at 180, above the basis at 186.
  // Adding a line means moving what lies below.
  LOutName = LblLines(t, 170, 34, kW - 330, 14, 5);
  Lbl(t, kW - 150, 34, 88, 14, QStringLiteral("по ОКПО"), 0, taRightJustify);
  LOutOKPO = Lbl(t, kW - 60, 34, 60, 14, QString(), kBox, taCenter);
  Lbl(t, 0, 110, 170, 14, QStringLiteral("Организация-получатель"));
  LInName = LblLines(t, 170, 110, kW - 330, 14, 5);
  Lbl(t, kW - 150, 110, 88, 14, QStringLiteral("по ОКПО"), 0, taRightJustify);
  LInOKPO = Lbl(t, kW - 60, 110, 60, 14, QString(), kBox, taCenter);
  Lbl(t, 0, 186, 170, 14, QStringLiteral("Основание для составления акта"));
  LComm = LblLines(t, 170, 186, kW - 170, 14, 2);
  Lbl(t, 0, 220, 240, 14, QStringLiteral("Счет, субсчет, код аналитического учета"));
  prLabelAc = Lbl(t, 240, 220, 200, 14, QString(), AmbFrBottom);
  Lbl(t, 0, 238, 200, 14, QStringLiteral("Изготовитель"));
  prLabelMaker = Lbl(t, 240, 238, 300, 14, QString(), AmbFrBottom);
  Lbl(t, 0, 262, 90, 28, QStringLiteral("Номер документа"), kBox, taCenter);
  Lbl(t, 90, 262, 90, 28, QStringLiteral("Дата составления"), kBox, taCenter);
  Lbl(t, 180, 262, 120, 28, QStringLiteral("Дата принятия к бух. учету"), kBox, taCenter);
  Lbl(t, 300, 262, 120, 28, QStringLiteral("Дата списания с бух. учета"), kBox, taCenter);
  LDocNum = Lbl(t, 0, 290, 90, 16, QString(), kBox, taCenter);
  LDocDate = Lbl(t, 90, 290, 90, 16, QString(), kBox, taCenter);
  LDocMY = Lbl(t, 180, 290, 120, 16, QString(), kBox, taCenter);
  LExitMY = Lbl(t, 300, 290, 120, 16, QString(), kBox, taCenter);
  Lbl(t, 0, 316, kW, 18, QStringLiteral("АКТ о приеме-передаче групп объектов основных средств (кроме зданий, сооружений)"), 0, taCenter, 13);
  Lbl(t, 0, 344, 350, 14, QStringLiteral("УТВЕРЖДАЮ (сдатчик)"));
  LOutPost = LblLines(t, 0, 360, 340, 14, 2);
  LOutFIO = Lbl(t, 200, 392, 140, 14, QString(), AmbFrBottom);
  Lbl(t, 370, 344, 350, 14, QStringLiteral("УТВЕРЖДАЮ (получатель)"));
  LInPost = LblLines(t, 370, 360, 340, 14, 2);
  LInFIO = Lbl(t, 570, 392, 150, 14, QString(), AmbFrBottom);
  Lbl(t, 0, 420, 170, 14, QStringLiteral("Цель передачи"));
  LCelPered = LblLines(t, 170, 420, kW - 170, 14, 6);
  t->resize(kW, 510);
  // The captions wait for printing because the constructor has no document yet; the key arrives
  // later through SetDocKey.
  t->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };
  // This page consists of the title band alone, so the other bands get zero height and are hidden.
  for (TPrintPanel* p : {PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    p->resize(kW, 0);
    p->hide();
  }
  SetupForm(this, kW);
}

TPrOS1b_1::~TPrOS1b_1() = default;

void TPrOS1b_1::SetDocKey(int K) {
  TPrDetailForm::SetDocKey(K);
  // The query is closed before its text changes. FlgDir decides how TitlePPBeforePrint fills the
  // two sides, and the Db and Kr pairs name the receiving and the handing-over correspondent.
  TitleQR->Close();
  TitleQR->SQL().Assign({QStringLiteral("SELECT Doc.FlgDir,Doc.DocNum,Doc.DocDate,Doc.DocMY,Doc.ExitMY,Doc.Comm,Doc.DbOrgSpr,Doc.DbOrgCode,"
                                        "Doc.KrOrgSpr,Doc.KrOrgCode FROM MfMoveDoc Doc WHERE Doc.i_key=") + Key(K)});
}

QString TPrOS1b_1::GetCardsInfo(const QString& Field, const QString& Source) {
  // SbdRef, in any letter case, reads the field from the card's subdivision; any other Source
  // reads it from the card itself. Field goes into the SQL as it stands, so it must be a column
  // name fixed in code.
  const QString alias = Source.compare(QLatin1String("SbdRef"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Sbd") : QStringLiteral("Card");
  // The cast to text lets one helper return a column of any type. DISTINCT reduces equal values to
  // one row, so ten cards on the same account still give that account, while two accounts give an
  // empty string.
  return SingleValue({QStringLiteral("SELECT DISTINCT ") + alias + QLatin1Char('.') + Field + QStringLiteral("::text v FROM MFMove MV"),
                      QStringLiteral("LEFT OUTER JOIN MFCard Card ON Card.OfcKey=MV.OfcCode"),
                      QStringLiteral("LEFT OUTER JOIN subdivision Sbd ON Sbd.keysbd=Card.SbdCode"),
                      QStringLiteral("WHERE MV.DocCode=") + Key(DocKey)});
}

void TPrOS1b_1::GetInOutSbdMol(const QString& OrgText) {
  for (const QString& side : {QStringLiteral("Db"), QStringLiteral("Kr")}) {
    // Db is the receiving side and Kr the handing-over one, here as in the correspondent fields of
    // the title query.
    const QList<TprLabel*>& labels = side == QLatin1String("Db") ? LInName : LOutName;
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // The subdivision and the person are distinct as a pair: one subdivision with two persons
    // makes two rows, and the side is then left blank.
    q.SQL().Assign({QStringLiteral("SELECT DISTINCT Sbd.Name, ") + EmployeeNameExpr(QStringLiteral("Emp")) + QStringLiteral(" Fio FROM MFMove MV"),
                    QStringLiteral("LEFT OUTER JOIN subdivision Sbd ON Sbd.keysbd=MV.") + side + QStringLiteral("SbdCode"),
                    QStringLiteral("LEFT OUTER JOIN employee Emp ON Emp.keyemp=MV.") + side + QStringLiteral("EmpCode"),
                    QStringLiteral("WHERE MV.DocCode=") + Key(DocKey)});
    RunQuery(&q, true);
    // With no pair or several, the whole side is cleared, the organisation text included, since
    // these labels hold all of it as one text.
    if (q.RecordCount() == 1)
      SplitTextToLabels(labels, OrgText.trimmed() + QLatin1Char(' ') + Txt(&q, "Name") + QLatin1Char(' ') + Txt(&q, "Fio"));
    else
      Clear(labels);
  }
}

QString TPrOS1b_1::FillSide(int Spr, int Code, const QList<TprLabel*>& Post, TprLabel* Fio, TprLabel* Okpo) {
  // Both sides go through the one QTmp, so the fields of the first side are gone once the second
  // is filled. The labels get their texts here at once, and the caller must keep the returned
  // organisation text.
  QTmp->Close();
  OpenCorrespondentQuery(QTmp.get(), Spr, Code);
  TDataSet* q = QTmp.get();
  SplitTextToLabels(Post, CorrField(q, QStringLiteral("Post")));
  Fio->SetCaption(PersonInitials(CorrField(q, QStringLiteral("FIO"))));
  Okpo->SetCaption(CorrField(q, QStringLiteral("OKPO")));
  const QString phone = CorrField(q, QStringLiteral("Phone"));
  // Bank details are composed only if a row was found and its query has the MFO column, because
  // the columns may depend on which reference Spr selects.
  const QString bank = q->Active() && !q->IsEmpty() && q->FindField(QStringLiteral("MFO"))
                           ? BankRequisitesText(q, QStringLiteral("MFO"), QStringLiteral("NameBank"), QStringLiteral("KaBank"))
                           : QString();
  // Name and address are joined first and the phone is appended with its own prefix; the bank and
  // the tax numbers follow as further parts, and those that are empty are skipped.
  QString text = Joined({CorrField(q, QStringLiteral("Name")), CorrField(q, QStringLiteral("Address"))}, QStringLiteral(", "));
  if (!phone.isEmpty()) text += QStringLiteral(", тел.") + phone;
  return Joined({text, bank, InnKppText(CorrField(q, QStringLiteral("INN")), CorrField(q, QStringLiteral("KPP")))}, QStringLiteral(", "));
}

void TPrOS1b_1::TitlePPBeforePrint() {
  TDataSet* d = TitleQR.get();
  LDocNum->SetCaption(Txt(d, "DocNum"));
  LDocDate->SetCaption(DateTxt(d, "DocDate"));
  LDocMY->SetCaption(DateTxt(d, "DocMY"));
  LExitMY->SetCaption(DateTxt(d, "ExitMY"));
  const QString account = GetCardsInfo(QStringLiteral("Account"), QStringLiteral("MFCard"));
  // An empty account means none or several among the cards; the label is then left blank instead
  // of being built from an empty code.
  prLabelAc->SetCaption(account.isEmpty() ? QString() : FullAccountText(QString(), account, QString()));
  prLabelMaker->SetCaption(GetCardsInfo(QStringLiteral("Maker"), QStringLiteral("MFCard")));
  // The subdivision comes from the cards, and is used below only for the side that is the own
  // firm.
  const QString sbd = GetCardsInfo(QStringLiteral("Name"), QStringLiteral("SbdRef"));
  const int dir = RowInt(d, QStringLiteral("FlgDir"));
  const int own = OwnFirmCode();
  // In an internal transfer both sides are the own firm, so the correspondents of the document are
  // not consulted. The sides differ by subdivision and person, which GetInOutSbdMol adds to the
  // common organisation text.
  if (dir == 2) {
    const QString text = FillSide(1, own, LOutPost, LOutFIO, LOutOKPO);
    FillSide(1, own, LInPost, LInFIO, LInOKPO);
    GetInOutSbdMol(text);
  } else {
    // With direction 3 the own firm hands over, and with direction 1 it receives. It is looked up
    // as reference 1 with the own firm's code, the opposite side by the pair stored in the
    // document. Example: direction 1 takes the sender from KrOrgSpr and KrOrgCode and the receiver
    // from the own firm.
    const bool outOwn = dir == 3;
    QString out = FillSide(outOwn ? 1 : RowInt(d, QStringLiteral("KrOrgSpr")), outOwn ? own : RowInt(d, QStringLiteral("KrOrgCode")), LOutPost,
                           LOutFIO, LOutOKPO);
    // The cards' subdivision is added to the own side alone; Joined leaves the text unchanged when
    // the subdivision is empty.
    if (dir == 3) out = Joined({out, sbd}, QStringLiteral(", "));
    SplitTextToLabels(LOutName, out);
    const bool inOwn = dir == 1;
    QString in = FillSide(inOwn ? 1 : RowInt(d, QStringLiteral("DbOrgSpr")), inOwn ? own : RowInt(d, QStringLiteral("DbOrgCode")), LInPost,
                          LInFIO, LInOKPO);
    if (dir == 1) in = Joined({in, sbd}, QStringLiteral(", "));
    SplitTextToLabels(LInName, in);
  }
  SplitTextToLabels(LComm, Txt(d, "Comm"));
  // The purpose comes from the saved settings of the act, not from the document, so it is the same
  // for all documents of a batch.
  SplitTextToLabels(LCelPered, OS1BCfg()->CelPered());
  QTmp->Close();
}

// ---- page 2 ----

namespace {
// Left edges and widths of the columns. Each left edge is the previous one plus its width, for
// example 40 + 220 = 260; header and detail cells both use them, which keeps the grid lines
// together.
constexpr int kX2[] = {0, 40, 260, 330, 420, 500, 570, 645};
constexpr int kW2[] = {40, 220, 70, 90, 80, 70, 75, 75};
}  // namespace

TPrOS1b_2::TPrOS1b_2() {
  Orientation = 0;
  Title = QStringLiteral("2-я страница формы № ОС-1б");
  TMargin = 500;
  LMargin = 500;
  Heading(TitlePP, 0, QStringLiteral("2-я страница формы № ОС-1б"));
  TitlePP->resize(kW, 20);
  const char* heads[] = {"Номер по порядку", "Наименование объекта", "Группа", "Инвентарный номер", "Заводской номер",
                         "Дата выпуска (постройки)", "Дата ввода в эксплуатацию", "Дата последнего капремонта"};
  for (int i = 0; i < 8; ++i) {
    Lbl(PageHeaderPP, kX2[i], 0, kW2[i], 44, QString::fromUtf8(heads[i]), kBox, taCenter, 10)->SetLayout(tlCenter);
    // The column numbers run on across the pages: 1 to 8 here, 9 to 17 on page 3 and 18 to 24 on
    // page 4. A column added here shifts the start on the later pages.
    Lbl(PageHeaderPP, kX2[i], 44, kW2[i], 14, QString::number(i + 1), kBox, taCenter, 10);
  }
  PageHeaderPP->resize(kW, 58);
  QList<TprLabel*> cells;
  for (int i = 0; i < 8; ++i) cells << Lbl(DetailPP, kX2[i], 0, kW2[i], 28, QString(), kBox, i == 1 ? taLeftJustify : taCenter);
  // The members are bound by position, so the order here must follow that of the headings.
  LNN = cells[0], LName = cells[1], EGrpShifr = cells[2], LInvNum = cells[3], LSerNum = cells[4], LMnfDate = cells[5], LActMY = cells[6],
  LMvDate = cells[7];
  DetailPP->resize(kW, 28);
  DetailPP->BeforePrint = [this](TPrintPanel&) {
    TDataSet* q = DetailQR.get();
    // The row number is counted as the band prints and not taken from the query. It goes on from
    // FNN, which SetDocKey sets back to 0, so the first row gets 1.
    LNN->SetCaption(QString::number(++FNN));
    LName->SetCaption(Txt(q, "Name"));
    EGrpShifr->SetCaption(Txt(q, "GrpShifr"));
    LInvNum->SetCaption(Txt(q, "InvNum"));
    LSerNum->SetCaption(Txt(q, "SerNum"));
    LMnfDate->SetCaption(DateTxt(q, "MnfDate"));
    LActMY->SetCaption(DateTxt(q, "ActMY"));
    LMvDate->SetCaption(DateTxt(q, "MvDate"));
  };
  TPrintPanel* f = FooterPP;
  Lbl(f, 0, 8, kW, 14, QStringLiteral("Заключение комиссии:"));
  EZaklCom = LblLines(f, 0, 24, kW, 14, 13);
  // Start of the signatures: 24 for the top of the conclusion, 13 lines of 14 and a gap of 10 make
  // 216. It must change along with the line count given to LblLines.
  const int y = 24 + 13 * 14 + 10;
  Lbl(f, 0, y, 150, 14, QStringLiteral("Председатель комиссии"));
  prLabelBossJob = Lbl(f, 150, y, 200, 14, QString(), AmbFrBottom);
  prLabelBoss = Lbl(f, 450, y, 270, 14, QString(), AmbFrBottom);
  Lbl(f, 0, y + 22, 150, 14, QStringLiteral("Члены комиссии:"));
  prLabelEmp1Job = Lbl(f, 150, y + 22, 200, 14, QString(), AmbFrBottom);
  prLabelFirst = Lbl(f, 450, y + 22, 270, 14, QString(), AmbFrBottom);
  prLabelEmp2Job = Lbl(f, 150, y + 44, 200, 14, QString(), AmbFrBottom);
  prLabelSecond = Lbl(f, 450, y + 44, 270, 14, QString(), AmbFrBottom);
  f->resize(kW, y + 64);
  // The commission and its conclusion are read from the settings at print time, so values edited
  // after the form was built still take effect.
  f->BeforePrint = [this](TPrintPanel&) {
    TMfRepCfg* cfg = MfRepCfg();
    prLabelBossJob->SetCaption(cfg->MainDol());
    prLabelBoss->SetCaption(SlashWrap(cfg->MainFIO()));
    prLabelEmp1Job->SetCaption(cfg->MemberDol(1));
    prLabelEmp2Job->SetCaption(cfg->MemberDol(2));
    prLabelFirst->SetCaption(SlashWrap(cfg->MemberFIO(1)));
    prLabelSecond->SetCaption(SlashWrap(cfg->MemberFIO(2)));
    SplitTextToLabels(EZaklCom, OS1BCfg()->ZaklCom());
  };
  SetupFormWithoutPageFooter(this, kW);
}

void TPrOS1b_2::SetDocKey(int K) {
  TPrDetailForm::SetDocKey(K);
  // Numbering starts again for each document.
  FNN = 0;
  TitleQR->Close();
  // The heading of this page is fixed text, so the title band needs no query.
  TitlePP->SetQuery(nullptr);
  DetailQR->Close();
  // The outer joins keep a movement row whose card or group is missing; it prints with blank
  // cells. The ORDER BY is the same as on page 3, since the reader matches the rows of the two
  // pages by their place.
  DetailQR->SQL().Assign({QStringLiteral("SELECT Card.Name,Card.InvNum,MV.SerNum,MV.MnfDate,MV.ActMY,MV.MvDate,Grp.Shifr GrpShifr FROM MFMove MV"),
                          QStringLiteral("LEFT OUTER JOIN MFCard Card ON Card.OfcKey=MV.OfcCode"),
                          QStringLiteral("LEFT OUTER JOIN MfAmrGroups Grp ON Grp.Id=Card.AmrGroup"),
                          QStringLiteral("WHERE MV.DocCode=") + Key(K) +
                              QStringLiteral(" ORDER BY MV.DocMY,MV.FlgDir,MV.DocDate,MV.DocNum,MV.OfcNum")});
}

// ---- page 3 ----

QString OS1bMatResponPerson(int DocKey) {
  // The person is taken from the cards and not from the movement rows, so it is whoever the cards
  // name when the act is printed. Cards of two people give an empty signature.
  return SingleValue({QStringLiteral("SELECT DISTINCT ") + EmployeeShortNameExpr(QStringLiteral("Emp")) + QStringLiteral(" v FROM MFMove MV"),
                      QStringLiteral("LEFT OUTER JOIN MFCard Card ON Card.OfcKey=MV.OfcCode"),
                      QStringLiteral("LEFT OUTER JOIN employee Emp ON Emp.KeyEmp=Card.EmpCode"),
                      QStringLiteral("WHERE MV.DocCode=") + Key(DocKey)});
}

namespace {
// Columns of page 3, again ending at 720 (650 + 70). The footer uses the same arrays, so the
// totals row lines up with the columns above it.
constexpr int kX3[] = {0, 90, 180, 270, 350, 440, 500, 590, 650};
constexpr int kW3[] = {90, 90, 90, 80, 90, 60, 90, 60, 70};
}  // namespace

TPrOS1b_3::TPrOS1b_3() {
  Orientation = 0;
  Title = QStringLiteral("3-я страница формы № ОС-1б");
  TMargin = 500;
  LMargin = 500;
  Heading(TitlePP, 0, QStringLiteral("3-я страница формы № ОС-1б"));
  TitlePP->resize(kW, 20);
  const char* heads[] = {"Фактический срок эксплуатации", "Сумма начисленной амортизации", "Остаточная стоимость",
                         "Первоначальная стоимость за единицу", "Первоначальная стоимость всего", "Доля в общей собственности",
                         "Стоимость по договору", "Срок полезного использования", "Способ начисления амортизации"};
  for (int i = 0; i < 9; ++i) {
    Lbl(PageHeaderPP, kX3[i], 0, kW3[i], 56, QString::fromUtf8(heads[i]), kBox, taCenter, 10)->SetLayout(tlCenter);
    Lbl(PageHeaderPP, kX3[i], 56, kW3[i], 14, QString::number(i + 9), kBox, taCenter, 10);
  }
  PageHeaderPP->resize(kW, 70);
  QList<TprLabel*> c;
  for (int i = 0; i < 9; ++i) c << Lbl(DetailPP, kX3[i], 0, kW3[i], 18, QString(), kBox, i == 0 || i == 7 ? taCenter : taRightJustify);
  // Index 5 is passed over on purpose of layout: LCost3 belongs to the contract-value column at
  // 500 and LTerm to the useful-life column at 590.
  LMonth = c[0], LLoss = c[1], LSumRest = c[2], LCost1 = c[3], LCost2 = c[4], LCost3 = c[6], LTerm = c[7];
  DetailPP->resize(kW, 18);
  TPrintPanel* f = FooterPP;
  Lbl(f, 0, 0, 90, 16, QStringLiteral("Итого"), kBox);
  for (int i = 1; i < 9; ++i) Lbl(f, kX3[i], 0, kW3[i], 16, i == 5 || i == 8 ? QStringLiteral("X") : QString(), kBox, taCenter);
  Lbl(f, 0, 30, 60, 14, QStringLiteral("Сдал"));
  prLabelEmp = Lbl(f, 60, 30, 250, 14, QString(), AmbFrBottom);
  Lbl(f, 370, 30, 120, 14, QStringLiteral("Главный бухгалтер"));
  LBuhFIO = Lbl(f, 490, 30, 230, 14, QString(), AmbFrBottom);
  Lbl(f, 0, 54, 20, 14, QStringLiteral("«"));
  prLabelDay = Lbl(f, 20, 54, 30, 14, QString(), AmbFrBottom, taCenter);
  Lbl(f, 50, 54, 20, 14, QStringLiteral("»"));
  prLabelMonth = Lbl(f, 70, 54, 100, 14, QString(), AmbFrBottom, taCenter);
  Lbl(f, 170, 54, 20, 14, QStringLiteral("20"), 0, taRightJustify);
  prLabelYear = Lbl(f, 190, 54, 30, 14, QString(), AmbFrBottom);
  Lbl(f, 220, 54, 20, 14, QStringLiteral("г."));
  f->resize(kW, 76);
  f->BeforePrint = [this](TPrintPanel&) {
    // The date is read through the detail query. All its rows join the same document, so it does
    // not matter which of them is current.
    const TDateTime d = RowDate(DetailQR.get(), QStringLiteral("DocDate"));
    // A zero date becomes an invalid QDate, which leaves day, month and year blank for filling in
    // by hand.
    const QDate q = d.IsZero() ? QDate() : d.ToDate();
    prLabelDay->SetCaption(q.isValid() ? q.toString(QStringLiteral("dd")) : QString());
    prLabelMonth->SetCaption(q.isValid() ? MonthNameGenitive(q.month()) : QString());
    // Two digits are enough because the label before it already prints "20": 2024 comes out as
    // "20" and "24".
    prLabelYear->SetCaption(q.isValid() ? q.toString(QStringLiteral("yy")) : QString());
  };
  DetailPP->BeforePrint = [this](TPrintPanel&) {
    TDataSet* q = DetailQR.get();
    TDateTime start = RowDate(q, QStringLiteral("ActMY"));
    // The commissioning date is the start of service; a card without one falls back on BegDate.
    // Both terms below are counted from this start.
    if (start.IsZero()) start = RowDate(q, QStringLiteral("BegDate"));
    // The actual service term is shown only for a card flagged as having left the books, from the
    // start to its exit date; for others the cell stays blank.
    LMonth->SetCaption(RowInt(q, QStringLiteral("FlgExit")) == 1 ? ServiceTermText(start, RowDate(q, QStringLiteral("ExitMY"))) : QString());
    LLoss->SetCaption(MoneyTxt(q, "Loss"));
    LSumRest->SetCaption(MoneyTxt(q, "SumRest"));
    LCost1->SetCaption(MoneyTxt(q, "Cost"));
    LCost2->SetCaption(MoneyTxt(q, "Cost"));
    LCost3->SetCaption(MoneyTxt(q, "Cost"));
    LTerm->SetCaption(ServiceTermText(start, RowDate(q, QStringLiteral("LastMY"))));
    // The signatures stand in the footer, but the direction is known from the row, so the rows
    // fill them before the footer prints below. The lookup runs again for each row with the same
    // result.
    if (RowInt(q, QStringLiteral("FlgDir")) == 3) SignHandingOver(prLabelEmp, LBuhFIO, GetMatResponPerson());
  };
  SetupFormWithoutPageFooter(this, kW);
}

void TPrOS1b_3::SetDocKey(int K) {
  TPrDetailForm::SetDocKey(K);
  ResetSignedPage(this, prLabelEmp, LBuhFIO);
  // The document is joined by its key directly, which fits because WHERE limits the rows to that
  // document. COALESCE keeps the residual value from turning NULL: a cost of 1000 with no recorded
  // loss gives 1000.
  DetailQR->SQL().Assign({QStringLiteral("SELECT Card.BegDate,Card.ActMY,Card.FlgExit,Card.ExitMY,MV.FlgDir,Card.Loss,"
                                         "COALESCE(Card.Cost,0)-COALESCE(Card.Loss,0) SumRest,Card.Cost,Card.LastMY,Doc.DocDate DocDate FROM MFMove MV"),
                          QStringLiteral("LEFT OUTER JOIN MFCard Card ON Card.OfcKey=MV.OfcCode"),
                          QStringLiteral("LEFT OUTER JOIN MfMoveDoc Doc ON Doc.i_key=") + Key(K),
                          QStringLiteral("WHERE MV.DocCode=") + Key(K) +
                              QStringLiteral(" ORDER BY MV.DocMY,MV.FlgDir,MV.DocDate,MV.DocNum,MV.OfcNum")});
}

QString TPrOS1b_3::GetMatResponPerson() { return OS1bMatResponPerson(DocKey); }

// ---- page 4 ----

TPrOS1b_4::TPrOS1b_4() {
  Orientation = 0;
  Title = QStringLiteral("4-я страница формы № ОС-1б");
  TMargin = 500;
  LMargin = 500;
  Heading(TitlePP, 0, QStringLiteral("4-я страница формы № ОС-1б"));
  Lbl(TitlePP, 0, 18, kW, 16, QStringLiteral("Краткая индивидуальная характеристика объектов"), 0, taCenter, 12);
  TitlePP->resize(kW, 38);
  // These columns also end at kW: 670 + 50 = 720. The header and detail cells are made in one loop
  // from the same values.
  constexpr int x[] = {0, 250, 370, 440, 530, 620, 670};
  constexpr int w[] = {250, 120, 70, 90, 90, 50, 50};
  const char* heads[] = {"Объект основных средств, приспособления, принадлежности", "Драгоценные материалы: наименование", "вид",
                         "номенклатурный номер", "количество (масса)", "единица измерения", "код"};
  QList<TprLabel*> c;
  for (int i = 0; i < 7; ++i) {
    Lbl(PageHeaderPP, x[i], 0, w[i], 44, QString::fromUtf8(heads[i]), kBox, taCenter, 10)->SetLayout(tlCenter);
    Lbl(PageHeaderPP, x[i], 44, w[i], 14, QString::number(i + 18), kBox, taCenter, 10);
    c << Lbl(DetailPP, x[i], 0, w[i], 18, QString(), kBox, i == 0 || i == 1 ? taLeftJustify : taCenter);
  }
  PageHeaderPP->resize(kW, 58);
  LName1 = c[0], LName8 = c[1], LName10 = c[3], LName11 = c[4];
  DetailPP->resize(kW, 18);
  TPrintPanel* f = FooterPP;
  Lbl(f, 0, 20, 70, 14, QStringLiteral("Принял"));
  prLabelEmp = Lbl(f, 70, 20, 250, 14, QString(), AmbFrBottom);
  Lbl(f, 370, 20, 120, 14, QStringLiteral("Главный бухгалтер"));
  LBuhFIO = Lbl(f, 490, 20, 230, 14, QString(), AmbFrBottom);
  f->resize(kW, 40);
  DetailPP->BeforePrint = [this](TPrintPanel&) {
    TDataSet* q = DetailQR.get();
    LName1->SetCaption(Txt(q, "Name1"));
    LName8->SetCaption(Txt(q, "Name8"));
    LName10->SetCaption(Txt(q, "Name10"));
    LName11->SetCaption(Txt(q, "Name11"));
    // The mirror of page 3: here the responsible person signs on a receipt (direction 1), there on
    // a write-off (direction 3). A document of either kind thus has one of the two pages signed.
    if (RowInt(q, QStringLiteral("FlgDir")) == 1) SignHandingOver(prLabelEmp, LBuhFIO, GetMatResponPerson());
  };
  SetupFormWithoutPageFooter(this, kW);
}

void TPrOS1b_4::SetDocKey(int K) {
  TPrDetailForm::SetDocKey(K);
  // Closes the old rows before the SQL is replaced. The new query adds the document's FlgDir to
  // each row through a subselect, because the detail handler needs it to decide on the signature.
  ResetSignedPage(this, prLabelEmp, LBuhFIO);
  // The characteristics by their order, then the metals, in one query.
  DetailQR->SQL().Assign(CharacteristicListSql(
      K, QStringLiteral("Lst.Name7, Lst.Name8, Lst.Name9, Lst.Name10, Lst.Name11, (SELECT D.FlgDir FROM MfMoveDoc D WHERE D.i_key=") +
             Key(K) + QStringLiteral(") FlgDir")));
}

QString TPrOS1b_4::GetMatResponPerson() { return OS1bMatResponPerson(DocKey); }

// ---- the menu ----

void PrintOS1b(int Kind, const QList<int>& Keys) {
  // Editing the parameters needs neither documents nor a printer, so it returns before both are
  // checked.
  if (Kind == 6) {
    EditActParams();
    return;
  }
  if (Kind != 1 && Kind != 2 && Kind != 3) return;
  QList<int> keys = Keys;
  if (Kind == 3) {
    // Transfers have no OS-1b.
    if (keys.isEmpty()) return;
    QStringList list;
    for (int k : keys) list << QString::number(k);
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // IS DISTINCT FROM also keeps documents whose FlgDir is NULL, which a plain <> 2 would drop.
    // The list is built from integers and is not empty here, as IN () would be a syntax error.
    q.SQL().Assign({QStringLiteral("SELECT i_key FROM MfMoveDoc WHERE FlgDir IS DISTINCT FROM 2 AND i_key IN (") + list.join(QLatin1Char(',')) +
                    QLatin1Char(')')});
    RunQuery(&q, true);
    QSet<int> print;
    for (q.First(); !q.Eof(); q.Next()) print.insert(q.Fields(0)->AsInteger());
    QList<int> kept;
    // Filtering the caller's list keeps its order, whatever order the query returns: keys 7, 5, 9
    // with 5 a transfer print as 7, 9.
    for (int k : keys)
      if (print.contains(k)) kept << k;
    keys = kept;
  } else {
    // Kinds 1 and 2 take the first key alone and do not look at its direction, so page 1 still has
    // to handle a transfer. For an empty list mid returns an empty list.
    keys = keys.mid(0, 1);
  }
  // Checked after the filter, so a selection made up of transfers ends here without starting a
  // job.
  if (keys.isEmpty() || PrinterUnavailable()) return;
  TPrinterPreview* printer = PreviewPrinter();
  // The printer object is shared, so the mode set below has to be put back for whoever prints
  // next.
  const bool saved = printer->PreviewMode;
  if (Kind == 1) printer->PreviewMode = false;
  else if (Kind == 2) printer->PreviewMode = true;
  else if (PrnDefaultShowPreview) printer->PreviewMode = PrnDefaultShowPreview();
  // Ends the batch and then restores the mode, in that order, so that the batch closes in the mode
  // chosen here. As a destructor it also runs when a page throws.
  struct TRestore {
    TPrinterPreview* P;
    bool Mode;
    ~TRestore() {
      P->EndBatch();
      P->PreviewMode = Mode;
    }
  };
  printer->BeginBatch();
  // Created right after BeginBatch, so EndBatch is never called for a batch that was not begun.
  TRestore restore{printer, saved};
  // The framework would put its own preview mode back for each page: the batch ends in ours.
  const bool mode = printer->PreviewMode;
  auto page = [&](const TPrTitleFormClass& Class, int K) {
    TPrTitleForm::PrintByKeyEx(Class, K);
    printer->PreviewMode = mode;
  };
  // The four pages of one document are finished before the next begins, so the output comes as
  // complete acts: two documents give pages 1 to 4 and again 1 to 4.
  for (int k : keys) {
    page([] { return std::make_unique<TPrOS1b_1>(); }, k);
    page([] { return std::make_unique<TPrOS1b_2>(); }, k);
    page([] { return std::make_unique<TPrOS1b_3>(); }, k);
    page([] { return std::make_unique<TPrOS1b_4>(); }, k);
  }
}
