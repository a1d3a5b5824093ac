/*
 * Prints or shows a register of the goods lines of the invoices marked in a list. A menu item
 * calls Click, which makes a report object for that one click, loads its template, collects the
 * marked keys and calls Prepare. Prepare fills a temporary table step by step, opens QLst on it
 * and hands QLst and the parameters to the report. The table and QLst must last until the report
 * is built, so Finish clears them when the object dies, or earlier if Prepare fails.
 */
#include "PrReZak.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "AmbVariant.h"
#include "DataSet.h"
#include "Firm.h"
#include "GridBilInv.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "XLObject.h"
#include "XLReport.h"

#include <QtCore/QHash>
#include <QtWidgets/QMenu>

namespace {

QString U(const char* Text) { return QString::fromUtf8(Text); }

const char* const kWithout = "Реестр закупок без договора";
const char* const kWith = "Реестр закупок с договором";

// Parameter checking stays off on Query afterwards; Prepare turns it on again for its INSERT with
// :keys.
void Run(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  Query->SetParamCheck(false);
  RunQueryLines(Query, false, Lines);
}

// Writes the keys as a PostgreSQL array literal: 3 and 7 give {3,7}. No keys give {}, which
// matches no invoice in the ANY test.
QString KeyArray(const QList<int>& Keys) {
  QStringList parts;
  for (int k : Keys) parts << QString::number(k);
  return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

}  // namespace

// ---- TRepPrReZak ----

TRepPrReZak::TRepPrReZak(bool AWithContract, QObject* Owner)
    : TXLObjectSimple(Owner), WithContract(AWithContract), QLst(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("INVOICE");
  Comm = U(WithContract ? kWith : kWithout);
  SetReportName(Comm);
}

TRepPrReZak::~TRepPrReZak() { Finish(); }

QString TRepPrReZak::TableName() const { return TempTableName(QStringLiteral("#ReZak")); }

// A temporary table is visible only in the session that made it, so q, QLst and the query in
// Finish must all work on the same connection.
void TRepPrReZak::Prepare() {
  const QString t = TableName();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  try {
    // The leading DROP lets Prepare run again in a session where the table still exists.
    QStringList create{QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                       QStringLiteral("CREATE TEMP TABLE ") + t + QStringLiteral(" (Nom INTEGER, Lst INTEGER, Dogov VARCHAR(80),"),
                       QStringLiteral("NomCode INTEGER, Tovar VARCHAR(80), Cost NUMERIC(19,4), Cnt NUMERIC(28,3),")};
    // These columns exist only in the register without a contract, so any step that names them
    // needs the same condition.
    if (!WithContract)
      create << QStringLiteral("SumAll NUMERIC(19,4), SumNds NUMERIC(19,4), tKeyblc INTEGER, SumBlc NUMERIC(19,4), Sumtax NUMERIC(19,4),");
    create << QStringLiteral("EdIzm VARCHAR(10), cSum NUMERIC(19,4), SprKorr INTEGER, CodeKorr INTEGER, Korr VARCHAR(255),")
           << QStringLiteral("DateReg TIMESTAMP(0), KeyBill INTEGER);");
    Run(&q, create);
    // The contract: its number (empty when missing) and date; no date, no text.
    const QString dogov =
        QStringLiteral("COALESCE(left(COALESCE(bil.NumDem,'')||' от '||to_char(bil.DateDem,'DD.MM.YYYY'),80),'')");
    q.Close();
    q.SetParamCheck(true);
    // The column list and the SELECT match by position and have to change together. Nom starts as
    // 0 until the numbering step. Without a contract the line sum is stored twice: SumAll stays as
    // the base of the tax share, while cSum later grows by the tax.
    q.SQL().Assign(
        {QStringLiteral("INSERT INTO ") + t +
             (WithContract ? QStringLiteral(" (Nom,NomCode,Dogov,Lst,Cost,Cnt,cSum,SprKorr,CodeKorr,DateReg,KeyBill)")
                           : QStringLiteral(" (tKeyblc,Nom,NomCode,Dogov,Lst,Cost,Cnt,SumAll,cSum,SprKorr,CodeKorr,DateReg,KeyBill)")),
         QStringLiteral("SELECT ") + (WithContract ? QString() : QStringLiteral("Lst.keyBlc,")) + QStringLiteral("0,Lst.CodeNom,") + dogov +
             QStringLiteral(",Lst.keylsn,Lst.Cost,Lst.Quantity,") + (WithContract ? QString() : QStringLiteral("Lst.SumAll,")) +
             QStringLiteral("Lst.SumAll,bil.SprSrc,bil.CodeSrc,bil.DateReg,bil.KeyBill"),
         QStringLiteral("FROM ListNom Lst JOIN Bill bil ON bil.KeyBill=Lst.KeyBill"),
         QStringLiteral("WHERE bil.KeyBill = ANY (CAST(:keys AS INTEGER[]))")});
    q.SetParamValue(QStringLiteral("keys"), Variant(KeyArray(Keys)));
    RunQuery(&q, false);
    q.Close();
    // SprKorr tells which directory CodeKorr points into: 1 is Firm, 2 is Flat, 3 is Employee.
    // Each update touches only the rows of its own kind, so these can run in any order.
    QStringList steps{
        QStringLiteral("UPDATE ") + t + QStringLiteral(" SET Tovar = left(n.Name,80) FROM Nomenclature n WHERE n.KeyNom=NomCode;"),
        QStringLiteral("UPDATE ") + t +
            QStringLiteral(" SET Korr = left(COALESCE(ltrim(f.Name),'')||','||f.Address,255) FROM Firm f WHERE CodeKorr=f.Code AND SprKorr=1;"),
        QStringLiteral("UPDATE ") + t + QStringLiteral(" SET Korr = concat_ws(' ', r.family, r.Name, r.Patronymic) FROM Employee r WHERE CodeKorr=r.KeyEmp AND SprKorr=3;")};
    // The three steps build on each other, so their order matters. A line of 50 in a block with
    // base 200 and tax 36 gets 50/200*36 = 9, and its cSum becomes 59. When the block's base is
    // zero or missing and the line's sum is not, SumNds stays NULL and cSum is left as it was.
    if (!WithContract)
      // A line's share of its block's tax, exact: the whole tax when the line is the block.
      steps << QStringLiteral("UPDATE ") + t +
                   QStringLiteral(" x SET SumBlc=b.SumBase, Sumtax=b.SumTax FROM (SELECT keyBlc, SUM(SumBase) SumBase, SUM(SumTax) SumTax"
                                  " FROM ListBlc GROUP BY keyBlc) b WHERE b.keyBlc=x.tKeyblc;")
            << QStringLiteral("UPDATE ") + t +
                   QStringLiteral(" SET SumNds = CASE WHEN COALESCE(SumAll,0)=COALESCE(SumBlc,0) THEN Sumtax"
                                  " WHEN COALESCE(SumBlc,0)<>0 THEN SumAll/SumBlc*Sumtax END;")
            << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET cSum = COALESCE(cSum,0)+COALESCE(SumNds,0);");
    // PostgreSQL allows no window function directly in SET, so the numbers come from a subquery
    // joined back by Lst, which therefore has to identify a single row.
    steps << QStringLiteral("UPDATE ") + t +
                 QStringLiteral(" SET Korr = left(COALESCE(f.Family,'')||COALESCE(f.Name,'')||COALESCE(f.Patronymic,'')||COALESCE(f.Address,''),255)"
                                " FROM Flat f WHERE CodeKorr=f.KeyCnt AND SprKorr=2;")
          << QStringLiteral("UPDATE ") + t +
                 QStringLiteral(" x SET Nom=n.n FROM (SELECT Lst, row_number() OVER (ORDER BY DateReg, KeyBill, Lst) n FROM ") + t +
                 QStringLiteral(") n WHERE n.Lst=x.Lst;");
    Run(&q, steps);
    QLst->Close();
    QLst->SetDatabaseName(CurrentDatabaseName());
    QLst->SetParamCheck(false);
    RunQueryLines(QLst.get(), true, {QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY Nom")});
  } catch (...) {
    // Clears up at once and passes the error on. An error further down, outside this block, leaves
    // the table to the destructor.
    Finish();
    throw;
  }
  TXLReport* r = Report();
  // Emptying the sources and parameters first keeps a repeated Prepare from adding QLst twice.
  r->DataSources.clear();
  r->AddSource(QLst.get(), QStringLiteral("QLst"), QStringLiteral("Lst_range"));
  r->ClearParams();
  if (WithContract) {
    TFirmAttr firm;
    QString name, boss;
    // With no current organisation, or one that fails to load, boss stays empty and BossFIO below
    // becomes an empty text without the slashes.
    if (CurrentFirmCode() != 0 && firm.Load(CurrentFirmCode())) boss = firm.FIO;
    TAmbQuery n;
    n.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&n, true, {QStringLiteral("SELECT Name FROM Firm WHERE Code=") + SqlIntLiteral(CurrentFirmCode())});
    if (!n.IsEmpty()) name = n.Fields(0)->AsString().trimmed();
    n.Close();
    r->SetParam(QStringLiteral("FirmName"), Variant(name));
    r->SetParam(QStringLiteral("BossFIO"), Variant(boss.trimmed().isEmpty() ? QString()
                                                                           : QStringLiteral("/ ") + PersonInitials(boss) + QStringLiteral(" /")));
  }
}

// QLst reads the table, so it is closed before the drop. A failed drop is swallowed because an
// error here would replace the one Prepare is passing on, or end the program when it comes from
// the destructor. IF EXISTS makes repeated calls harmless.
void TRepPrReZak::Finish() {
  if (QLst) QLst->Close();
  try {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + TableName()});
  } catch (...) {
  }
}

TRepPrReZakD::TRepPrReZakD(QObject* Owner) : TRepPrReZak(true, Owner) {}

// ---- items ----

TPrReZak::TPrReZak(TGridBilInv* AList, bool AWithContract) : QObject(AList), List(AList), WithContract(AWithContract) {
  setObjectName(WithContract ? QStringLiteral("PrReZakD") : QStringLiteral("PrReZak"));
  // Item also stays null without a list, so check it before adding it to a menu.
  if (!AList || !XLReportTablesExist()) return;
  auto* menu = new QMenu(U(WithContract ? kWith : kWithout), AList);
  menu->setObjectName(WithContract ? QStringLiteral("nPrReZakD") : QStringLiteral("nPrReZak"));
  static const QHash<int, QString> captions{{1, U("Печать")}, {2, U("Просмотр")}, {6, U("Настройка")}, {7, U("Редакция шаблона")}};
  // The list of kinds fixes the order of the items, because QHash keeps none.
  for (int kind : {1, 2, 6, 7}) {
    QAction* a = menu->addAction(captions.value(kind));
    a->setProperty("Kind", kind);
    connect(a, &QAction::triggered, this, [this, kind] { Click(kind); });
  }
  Item = menu->menuAction();
}

// List is a QPointer and turns null once the list window is destroyed.
void TPrReZak::Click(int Kind) {
  if (!List) return;
  TRepPrReZak rep(WithContract);
  const bool has = rep.LoadTemplate();
  // A true result means the kind was dealt with there, and no rows are needed.
  if (RunXLSetupKind(rep, Kind, has)) return;
  if (Kind == 1 || Kind == 2 || Kind == 3 || Kind == 5) {
    if (!has) {
      ShowMessage(U("Нет шаблона"));
      return;
    }
    // Kinds 3 and 5 get no further than the template check.
    if (Kind != 1 && Kind != 2) return;
    TDataSet* rows = List->GetDataSet();
    // A closed list leaves Keys empty and so ends in the message below, as does a single marked
    // invoice.
    if (rows && rows->Active()) rep.Keys = MarkedRowKeys(List->Grid, rows, QStringLiteral("KeyBill"));
    if (rep.Keys.size() < 2) {
      ShowMessage(U("Печатать в реестр можно только выделенные счета!"));
      return;
    }
    // Prepare must come before either output, since it opens the rows the template is filled from.
    // The table goes when rep leaves scope.
    rep.Prepare();
    if (Kind == 2) rep.BuildReport(true, QString(), false, false);
    else rep.Execute(true, rep.DialogPrint);
  }
}

TPrReZakD::TPrReZakD(TGridBilInv* AList) : TPrReZak(AList, true) {}

void RegisterPrReZakConfigs() {
  RegisterRepCfg(QStringLiteral("PrReZak"), {.Caption = U(kWithout)});
  RegisterRepCfg(QStringLiteral("PrReZakD"), {.Caption = U(kWith)});
}
