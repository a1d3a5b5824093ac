/*
 * Prints the card of one stock item from an Excel template, with its movements gathered in a
 * temporary table. AddKartM17Item puts a menu item into the card file window; a click creates a
 * short-lived report, which receives the card's key before it is executed. Execute runs Prepare,
 * then the base class, then Finish, and the temporary table has to exist throughout the middle
 * step because the list query reads from it. The signatory's post and name pass through the shared
 * stock report configuration: the settings dialog writes them and Prepare reads them.
 */
#include "PrKartM17.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Firm.h"
#include "GridStorCard.h"
#include "PrStorForms.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorPrintMenu.h"
#include "StorUtils.h"
#include "XLObject.h"
#include "XLReport.h"
#include "XLReportGrid.h"

#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

namespace {

const QString kCaption = QStringLiteral("Карточка М-17");

// SQL text needs the name as TempTableName gives it, while DropTableQuiet is called with the "#"
// name itself.
QString TmpInvCard() { return TempTableName(QStringLiteral("#TmpInvCard")); }

}  // namespace

TReppkartm17::TReppkartm17(QObject* Owner)
    : TXLObjectSimple(Owner), FTitle(std::make_unique<TAmbQuery>()), FLst(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("STOR");
  Comm = kCaption;
  SetReportName(kCaption);
}

// Defined here because the header only forward-declares TAmbQuery, which the unique_ptr members
// must be able to delete.
TReppkartm17::~TReppkartm17() = default;

// Sets up both sources but opens neither query. CardKey must be set beforehand. If the table
// cannot be filled it is dropped again and the error goes on to the caller.
void TReppkartm17::Prepare() {
  TXLReport* r = Report();
  r->ClearParams();
  r->DataSources.clear();
  // The name must match the macro registered in RegisterKartM17.
  r->MacroAfter = QStringLiteral("MacroPrM17");
  const TStorRepCfg* cfg = StorRepCfg();
  r->SetParam(QStringLiteral("RabDol"), Variant(cfg->RabDol()));
  r->SetParam(QStringLiteral("RabFio"), Variant(cfg->RabFio()));
  const QString key = SqlIntLiteral(CardKey);
  // Both queries are closed before they get new text, so Prepare can be repeated on the same
  // object.
  for (TAmbQuery* q : {FTitle.get(), FLst.get()}) {
    q->Close();
    q->SetDatabaseName(CurrentDatabaseName());
  }
  // The outer joins keep the title row when the card has no responsible person, warehouse or
  // material record. The firm does not come from the card: it is the current one, joined by its
  // code alone.
  FTitle->SQL().Assign(
      {QStringLiteral(" SELECT LOCALTIMESTAMP(0) Dat,Card.KeyCard Nom,Card.Account Account, Frm.name FirmName, Frm.Okpo FirmOkpo, "),
       QStringLiteral(" Nom.Name NomName, Nom.Shifr NomCode,Nom.EdIzm EdIzm,Card.Cost Cost,"),
       QStringLiteral(" r.Name Sklad,r.Shifr NSklad,a.Name NameRsp"), QStringLiteral(" FROM storcard Card "),
       QStringLiteral(" LEFT OUTER JOIN AllRef a ON (a.Code=Card.RspCode and a.CodeSpr=3)"),
       QStringLiteral(" LEFT OUTER JOIN Reference r ON ( r.Code=Card.SklCode)"),
       QStringLiteral(" LEFT OUTER JOIN Firm Frm ON Frm.Code=") + SqlIntLiteral(CurrentFirmCode()),
       SqlLeftJoin(QStringLiteral("Nomenclature Nom"), QStringLiteral("Nom.keynom=Card.NomCode")),
       QStringLiteral(" WHERE  Card.KeyCard = ") + key});

  // One row per date, number and correspondent: the opening balance, then what went off the
  // card (to a party, or to a warehouse as kind 0) and onto it; the balance after each date is
  // shared by that date's rows; the rows are numbered by date and number, the opening first.
  TAmbQuery build;
  build.SetDatabaseName(CurrentDatabaseName());
  // A table left in this session by an earlier run would make CREATE fail.
  DropTableQuiet(&build, QStringLiteral("#TmpInvCard"));
  // NumReg and Korr are narrower than their sources may be, so the INSERT cuts them with LEFT to
  // the same 10 and 80 characters. Change the widths in both places together, since a longer value
  // would raise an error.
  RunQueryLines(&build, false,
                {QStringLiteral("CREATE TEMP TABLE ") + TmpInvCard() + QStringLiteral(" (nn INT, DateReg TIMESTAMP(0), NumReg VARCHAR(10),"),
                 QStringLiteral(" SprKorr INT, CodeKorr INT, RspCode INT, Korr VARCHAR(80), CntSrc NUMERIC(28,3), SumSrc NUMERIC(19,4),"),
                 QStringLiteral(" CntDst NUMERIC(28,3), SumDst NUMERIC(19,4), CntOst NUMERIC(28,3), SumOst NUMERIC(19,4))")});
  try {
    // Mv collects the opening balance, the lines that leave the card (CardSrc) and those that
    // enter it (CardDst); G merges lines of one document with the same correspondent. The window
    // sums are ordered by date alone, so rows of one date are peers and share the closing balance:
    // with 10 at the opening, then 4 off and 2 on during one later day, both rows of that day show
    // 8. The opening has a null number, and NULLS FIRST ranks it ahead of documents of its own
    // date. A correspondent without a name is replaced by the responsible person.
    RunQueryLines(
        &build, false,
        {QStringLiteral("INSERT INTO ") + TmpInvCard() +
             QStringLiteral(" (nn,DateReg,NumReg,SprKorr,CodeKorr,RspCode,Korr,CntSrc,SumSrc,CntDst,SumDst,CntOst,SumOst)"),
         QStringLiteral("WITH Card AS (SELECT * FROM storcard WHERE KeyCard=") + key + QStringLiteral("),"),
         QStringLiteral("Mv AS ("),
         QStringLiteral(" SELECT c.RestDate DateReg,NULL::varchar NumReg,NULL::int SprKorr,NULL::int CodeKorr,NULL::int RspCode,"),
         QStringLiteral(" 0::numeric CntSrc,0::numeric SumSrc,c.RestCnt CntDst,c.RestSum SumDst FROM Card c"),
         QStringLiteral(" WHERE c.RestCnt<>0 AND c.RestSum<>0"),
         QStringLiteral(" UNION ALL SELECT d.DateReg,LEFT(d.NumReg,10),"),
         QStringLiteral(" CASE WHEN COALESCE(d.SklDst,0)=0 THEN d.SprDst ELSE 0 END,CASE WHEN COALESCE(d.SklDst,0)=0 THEN d.CodeDst ELSE d.SklDst END,"),
         QStringLiteral(" d.RspDst,l.CntSrc,l.SumSrc,0,0"),
         QStringLiteral(" FROM storlsn l JOIN stordoc d ON d.KeyDoc=l.DocCode JOIN Card c ON l.CardSrc=c.KeyCard WHERE d.DateReg>=c.RestDate"),
         QStringLiteral(" UNION ALL SELECT d.DateReg,LEFT(d.NumReg,10),"),
         QStringLiteral(" CASE WHEN COALESCE(d.SklSrc,0)=0 THEN d.SprSrc ELSE 0 END,CASE WHEN COALESCE(d.SklSrc,0)=0 THEN d.CodeSrc ELSE d.SklSrc END,"),
         QStringLiteral(" d.RspSrc,0,0,l.Cnt,l.SumDst"),
         QStringLiteral(" FROM storlsn l JOIN stordoc d ON d.KeyDoc=l.DocCode JOIN Card c ON l.CardDst=c.KeyCard WHERE d.DateReg>=c.RestDate),"),
         QStringLiteral("G AS (SELECT DateReg,NumReg,SprKorr,CodeKorr,RspCode,SUM(CntSrc) CntSrc,SUM(SumSrc) SumSrc,SUM(CntDst) CntDst,"),
         QStringLiteral(" SUM(SumDst) SumDst FROM Mv GROUP BY DateReg,NumReg,SprKorr,CodeKorr,RspCode)"),
         QStringLiteral("SELECT dense_rank() OVER (ORDER BY g.DateReg,g.NumReg NULLS FIRST),g.DateReg,g.NumReg,g.SprKorr,g.CodeKorr,g.RspCode,"),
         QStringLiteral(" LEFT(COALESCE(NULLIF(CASE WHEN g.SprKorr=0 THEN s.Name WHEN g.SprKorr>0 THEN a.Name END,''),"),
         QStringLiteral("  ") + AllRefNameSubselect(QStringLiteral("e"), QStringLiteral("3"), QStringLiteral("g.RspCode")) + QStringLiteral("),80),"),
         QStringLiteral(" g.CntSrc,g.SumSrc,g.CntDst,g.SumDst,"),
         QStringLiteral(" SUM(g.CntDst-g.CntSrc) OVER (ORDER BY g.DateReg),SUM(g.SumDst-g.SumSrc) OVER (ORDER BY g.DateReg)"),
         QStringLiteral("FROM G g LEFT OUTER JOIN reference s ON g.SprKorr=0 AND s.Code=g.CodeKorr"),
         QStringLiteral(" LEFT OUTER JOIN AllRef a ON g.SprKorr>0 AND a.CodeSpr=g.SprKorr AND a.Code=g.CodeKorr")});
  } catch (...) {
    // Finish is not reached when Prepare throws, so the table is dropped here before the error is
    // passed on.
    DropTableQuiet(&build, QStringLiteral("#TmpInvCard"));
    throw;
  }
  FLst->SQL().Assign({QStringLiteral("SELECT * FROM  ") + TmpInvCard() + QStringLiteral(" Order by NN,DateReg")});
  // The title is registered with an alias only, whereas the list is also tied to the range
  // Lst1_range.
  TXLDataSource title;
  title.DataSet = FTitle.get();
  title.Alias = QStringLiteral("QTitle");
  r->DataSources.push_back(title);
  r->AddSource(FLst.get(), QStringLiteral("QLst1"), QStringLiteral("Lst1_range"));
}

// The list query reads from the temporary table, so the sources are closed before it is dropped.
void TReppkartm17::Finish() {
  FTitle->Close();
  FLst->Close();
  TAmbQuery drop;
  drop.SetDatabaseName(CurrentDatabaseName());
  DropTableQuiet(&drop, QStringLiteral("#TmpInvCard"));
}

// Finish runs after success and after an exception alike. Prepare stays outside the try because it
// drops the table itself when filling it fails.
void TReppkartm17::Execute(bool Print, bool Dialog) {
  Prepare();
  try {
    TXLObjectSimple::Execute(Print, Dialog);
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

// ---- the card file window's item ----

Tpkartm17::Tpkartm17(TGridStorCard* AWindow) : QObject(AWindow), Window(AWindow) {
  setObjectName(QStringLiteral("pkartm17"));
  // Item stays null on this path, and AddKartM17Item tests for that before it touches the menu.
  if (!XLReportTablesExist()) return;
  TRepCfgList::TKinds kinds{1, 2, 3, 6, 7};
  // Kind 7 is offered only to users who hold the change right in the stock reports group.
  if (!GetXLReportRights(kStorRightsGroup).test(size_t(actChange))) kinds.removeAll(7);
  TRepMenuItem* item = RepCfgList().CreateMenuItem(AWindow, kKartM17, [this](QObject* Sender) { Click(Sender); }, kinds);
  item->setObjectName(QStringLiteral("nKartM17"));
  Item = item;
}

// The report lives on the stack for this one click. The first callback hands it the card's key;
// the second edits the two signatory values and returns false, with nothing written, when the
// dialog is cancelled.
void Tpkartm17::Click(QObject* Sender) {
  if (!Window) return;
  TReppkartm17 rep;
  StorExcelFormClick(
      Sender, rep, Window, [&rep](int Key) { rep.CardKey = Key; },
      [] {
        TStorRepCfg* cfg = StorRepCfg();
        TFormStorCfgActSp dialog;
        // The dialog is shared with another form, and the panel that has no use here is hidden.
        dialog.PInvVed->hide();
        dialog.eRabDol->setText(cfg->RabDol());
        dialog.eRabFio->setText(cfg->RabFio());
        if (!dialog.Run()) return false;
        cfg->SetValue(QStringLiteral("RabDol"), dialog.eRabDol->text().trimmed());
        cfg->SetValue(QStringLiteral("RabFio"), dialog.eRabFio->text().trimmed());
        return true;
      });
}

void RegisterKartM17() {
  // Makes repeated calls harmless: the configuration and the macro are registered once.
  if (RepCfgList().FindCfg(kKartM17)) return;
  RegisterRepCfg(kKartM17, {.Caption = kCaption});
  // The card's layout is its template's own; nothing is left to do after the build.
  RegisterXLMacro(QStringLiteral("MacroPrM17"), [](TXLWorkbook&) {});
}

void AddKartM17Item(TGridStorCard* Window) {
  if (!Window->nPrints) return;
  auto* p = new Tpkartm17(Window);
  if (!p->Item) return;
  const QList<QAction*> items = Window->nPrints->actions();
  const int at = items.indexOf(Window->nPrintSel);
  // The item goes right after nPrintSel. If that is the last action, say index 2 of 3, value(3)
  // yields null and insertAction appends; the same happens when nPrintSel is not in the menu.
  Window->nPrints->insertAction(at >= 0 ? items.value(at + 1) : nullptr, p->Item);
}
