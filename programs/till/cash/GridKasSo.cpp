/*
 * Builds a turnover statement in three session-local work tables and shows the last one in the
 * grid. PrepareQuery runs the whole chain: tmp_Ost gets one line per correspondent with its
 * balances, tmp_Prv the period's entries against the cash accounts, and tmp_End the finished lines
 * with a column per direction and account, plus the total. BuildQuery only selects from tmp_End,
 * so it depends on BuildTables having run first. The columns vary with the data; their captions
 * travel from BuildTables to SetupFields through FTitles.
 */
#include "GridKasSo.h"

#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "GridKasBook.h"
#include "GridTemplate.h"
#include "KasFlt.h"
#include "KasSection.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace {

const QString kOst = QStringLiteral("tmp_Ost");
const QString kPrv = QStringLiteral("tmp_Prv");
const QString kEnd = QStringLiteral("tmp_End");
// Upper limit for the name column's display width; a narrower field keeps its own width.
constexpr int kKorrNameWidth = 40;

// SoCondition leaves the fund flag out, so each statement over KASSORDER adds this part beside it.
// An order without a flag counts as 0.
QString FondPart(const QString& Prefix) {
  if (!kasrep::KasHasFondStat()) return {};
  return QStringLiteral(" AND COALESCE(") + (Prefix.isEmpty() ? QString() : Prefix + QLatin1Char('.')) + QStringLiteral("FondStat,0)=") +
         SqlIntLiteral(KasFltFondStat);
}

// A correspondent is its reference, code and name exactly as the orders write them.
QString SameKorr(const QString& A, const QString& B) {
  // NULL must match NULL here, as it does in the SELECT DISTINCT that fills tmp_Ost; with a plain
  // = an order lacking a reference or code would match no line. A is an order with the KASSORDER
  // column names, B a work table line.
  return QStringLiteral(" AND ") + A + QStringLiteral(".sprkor IS NOT DISTINCT FROM ") + B + QStringLiteral(".sprkorr AND ") + A +
         QStringLiteral(".codekor IS NOT DISTINCT FROM ") + B + QStringLiteral(".codekorr AND ") + A +
         QStringLiteral(".korrname IS NOT DISTINCT FROM ") + B + QStringLiteral(".korrname");
}

// The same match between two work tables, where both sides use the names sprkorr and codekorr.
QString SameKorrTmp(const QString& A, const QString& B) {
  return QStringLiteral(" AND ") + A + QStringLiteral(".sprkorr IS NOT DISTINCT FROM ") + B + QStringLiteral(".sprkorr AND ") + A +
         QStringLiteral(".codekorr IS NOT DISTINCT FROM ") + B + QStringLiteral(".codekorr AND ") + A +
         QStringLiteral(".korrname IS NOT DISTINCT FROM ") + B + QStringLiteral(".korrname");
}

}  // namespace

// The period starts as the whole current month, for example 1 to 29 February in a leap year. QTmp
// takes the database name of qSelect because it creates the temporary tables that qSelect then
// reads.
TGridKasSo::TGridKasSo(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridKasSo"));
  DesignCaption = QStringLiteral("Сальдо-оборотная ведомость");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(kasrep::CashDatabaseName());
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  const QDate today = QDate::currentDate();
  DateBeg = TDateTime::EncodeDate(today.year(), today.month(), 1);
  DateEnd = TDateTime::EncodeDate(today.year(), today.month(), today.daysInMonth());
  SetActions(MakeActionSet({actFilter}));
  resize(900, 500);
}

TGridKasSo::~TGridKasSo() = default;

QStringList TGridKasSo::WorkTables() { return {kEnd, kPrv, kOst}; }

// Starts again from DesignCaption on each call, so period and budget name don't pile up in the
// title after repeated refreshes.
void TGridKasSo::UpdateCaption() {
  QString t = DesignCaption + QLatin1Char(' ') + PeriodText(false, DateBeg, DateEnd);
  if (IsStandalone() && CurrentBudCode() != 0) t += QStringLiteral(" (") + CurrentBudName().trimmed() + QLatin1Char(')');
  setWindowTitle(t);
}

bool TGridKasSo::EditFilter() {
  TFormFltKasBook f(this);
  return f.Run(DateBeg, DateEnd);
}

// Adds nothing: the columns are known only once the data is read, and AfterReopen makes them from
// the opened fields.
void TGridKasSo::GetColumns(QStringList& List) { (void)List; }

void TGridKasSo::BuildTables(TAmbQuery* Q) {
  const QString korr = kasrep::KorrNameType();
  const QString path = QStringLiteral("VARCHAR(") + QString::number(AccPathSize()) + QLatin1Char(')');
  const QString beg = SqlDateLiteral(DateBeg), end = SqlDateLiteral(DateEnd);
  // Tables left over from an earlier build would make the CREATE statements fail.
  kasrep::DropQuiet(Q, WorkTables());
  // The correspondents are taken from all orders up to the end date, not just those of the period,
  // because one without movement may still carry an opening balance.
  kasrep::Exec(Q, {QStringLiteral("CREATE TEMP TABLE ") + kOst + QStringLiteral("(codekorr INT,sprkorr INT,korrname ") + korr +
                       QStringLiteral(",sumbeg NUMERIC(19,4),sumdeb NUMERIC(19,4),sumcre NUMERIC(19,4),sumend NUMERIC(19,4));"),
                   QStringLiteral("CREATE TEMP TABLE ") + kPrv + QStringLiteral("(codekorr INT,sprkorr INT,korrname ") + korr +
                       QStringLiteral(",FlgDir SMALLINT,acckorr ") + path + QStringLiteral(",sumprv NUMERIC(19,4));"),
                   QStringLiteral("INSERT INTO ") + kOst + QStringLiteral("(sprkorr,codekorr,korrname) SELECT DISTINCT sprkor,codekor,korrname FROM KASSORDER") +
                       QStringLiteral(" WHERE datereg<=") + end + SoCondition(QString()) + FondPart(QString())});
  QStringList steps;
  // Pass 0 handles receipts, where the cash account is on the debit side, and pass 1 expenses,
  // where it is on the credit side.
  for (int i = 0; i < 2; ++i) {
    const QString dir = i == 0 ? QStringLiteral(" AND d.flgdir=0") : QStringLiteral(" AND d.flgdir<>0");
    const QString cash = QStringLiteral(" AND ") + KasAccCondition(i == 0 ? QStringLiteral("p.deb") : QStringLiteral("p.cre"));
    // The opening balance grows out of the two passes: with 500 received and 200 paid out before
    // the start date, NULL becomes 0+500 and then 500-200=300. An order dated on the start day
    // belongs to the turnover, not to this sum.
    steps << QStringLiteral("UPDATE ") + kOst + QStringLiteral(" o SET sumbeg=COALESCE(sumbeg,0)") + (i == 0 ? QLatin1Char('+') : QLatin1Char('-')) +
                 QStringLiteral("(SELECT COALESCE(SUM(p.sumprv),0) FROM BUHPROV p,KASSORDER d WHERE d.datereg<") + beg + SoCondition(QStringLiteral("d")) +
                 FondPart(QStringLiteral("d")) + dir + SameKorr(QStringLiteral("d"), QStringLiteral("o")) +
                 QStringLiteral(" AND p.doc_id=d.code AND p.table_id='korder'") + cash + QStringLiteral(");");
    // The account opposite the cash account is kept: the credit side for receipts, the debit side
    // for expenses. Lines of tmp_Ost are distinct, so an entry joins to one correspondent and is
    // not counted twice.
    steps << QStringLiteral("INSERT INTO ") + kPrv + QStringLiteral("(sprkorr,codekorr,korrname,sumprv,FlgDir,acckorr) SELECT o.sprkorr,o.codekorr,o.korrname,") +
                 QStringLiteral("COALESCE(p.sumprv,0),") + QString::number(i) + (i == 0 ? QStringLiteral(",p.cre") : QStringLiteral(",p.deb")) +
                 QStringLiteral(" FROM ") + kOst + QStringLiteral(" o,KASSORDER d,BUHPROV p WHERE d.datereg>=") + beg + QStringLiteral(" AND d.datereg<=") + end +
                 SoCondition(QStringLiteral("d")) + dir + SameKorr(QStringLiteral("d"), QStringLiteral("o")) +
                 QStringLiteral(" AND p.doc_id=d.code AND p.table_id='korder'") + cash + FondPart(QStringLiteral("d")) + QLatin1Char(';');
  }
  // Sub-accounts of one synthetic account fall into one column.
  steps << QStringLiteral("UPDATE ") + kPrv + QStringLiteral(" SET acckorr=substring(acckorr,1,strpos(acckorr,'.')-1) WHERE strpos(acckorr,'.')<>0;");
  // The test is on the other direction: pass 0 sums FlgDir 1 into sumcre, pass 1 sums FlgDir 0
  // into sumdeb.
  for (int i = 0; i < 2; ++i)
    steps << QStringLiteral("UPDATE ") + kOst + QStringLiteral(" o SET ") + (i == 0 ? QStringLiteral("sumcre") : QStringLiteral("sumdeb")) +
                 QStringLiteral("=COALESCE((SELECT SUM(p.sumprv) FROM ") + kPrv + QStringLiteral(" p WHERE TRUE") + SameKorrTmp(QStringLiteral("p"), QStringLiteral("o")) +
                 QStringLiteral(" AND p.FlgDir<>") + QString::number(i) + QStringLiteral("),0);");
  // An opening of 300, receipts of 1000 and expenses of 400 give 900 at the end. Correspondents
  // with nothing in any of the four amounts are then removed, before tmp_End is filled.
  steps << QStringLiteral("UPDATE ") + kOst + QStringLiteral(" SET sumend=sumbeg+sumdeb-sumcre;")
        << QStringLiteral("DELETE FROM ") + kOst + QStringLiteral(" WHERE sumbeg=0 AND sumdeb=0 AND sumcre=0 AND sumend=0");
  kasrep::Exec(Q, steps);

  // One column per direction and correspondent account.
  struct TCol {
    // 0 for a receipt, 1 for an expense, as stored in tmp_Prv.FlgDir.
    int Dir;
    QString Acc, Name;
  };
  // Sorted by direction and then account, and named f1, f2 and so on in that order. The names are
  // valid for this build only.
  QList<TCol> cols;
  Q->Close();
  RunQueryLines(Q, true, {QStringLiteral("SELECT DISTINCT FlgDir,COALESCE(acckorr,'') FROM ") + kPrv + QStringLiteral(" ORDER BY 1,2")});
  for (Q->First(); !Q->Eof(); Q->Next())
    cols << TCol{Q->Fields(0)->AsInteger(), Q->Fields(1)->AsString(), QStringLiteral("f") + QString::number(cols.size() + 1)};
  Q->Close();
  // On the next build f1 may stand for another account, so old captions must go.
  FTitles.clear();
  QStringList in, out;
  for (const TCol& c : cols) {
    (c.Dir == 0 ? in : out) << c.Name + QStringLiteral(" NUMERIC(19,4) NULL,");
    // The caption names the side on which the correspondent account stands, which is opposite to
    // the cash side: a receipt against 70 reads "Кр.70".
    FTitles[c.Name] = (c.Dir == 0 ? QStringLiteral("Кр.") : QStringLiteral("Дб.")) + c.Acc.trimmed();
  }
  // The order of the columns here is the order on the screen, since BuildQuery selects *: opening,
  // receipt columns, their total, expense columns, their total, closing. The signed balance is
  // also split by side: -30 gives debbeg 0 and crebeg 30.
  QStringList sql{QStringLiteral("CREATE TEMP TABLE ") + kEnd + QStringLiteral("(no INT,codekorr INT,sprkorr INT,korrname ") + korr +
                  QStringLiteral(",debbeg NUMERIC(19,4),crebeg NUMERIC(19,4),begsum NUMERIC(19,4),") + in.join(QString()) +
                  QStringLiteral("sumdeb NUMERIC(19,4),") + out.join(QString()) +
                  QStringLiteral("sumcre NUMERIC(19,4),debend NUMERIC(19,4),creend NUMERIC(19,4),endsum NUMERIC(19,4));"),
                  QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral("(no,sprkorr,codekorr,korrname,begsum,debbeg,crebeg,sumdeb,sumcre,debend,creend,endsum)") +
                      QStringLiteral(" SELECT 0,sprkorr,codekorr,korrname,sumbeg,CASE WHEN COALESCE(sumbeg,0)>0 THEN sumbeg ELSE 0 END,") +
                      QStringLiteral("CASE WHEN COALESCE(sumbeg,0)<0 THEN -sumbeg ELSE 0 END,sumdeb,sumcre,CASE WHEN COALESCE(sumend,0)>0 THEN sumend ELSE 0 END,") +
                      QStringLiteral("CASE WHEN COALESCE(sumend,0)<0 THEN -sumend ELSE 0 END,sumend FROM ") + kOst + QLatin1Char(';')};
  // No COALESCE here, so a correspondent without entries on an account keeps NULL in that column
  // instead of 0.
  for (const TCol& c : cols)
    sql << QStringLiteral("UPDATE ") + kEnd + QStringLiteral(" e SET ") + c.Name + QStringLiteral("=(SELECT SUM(sumprv) FROM ") + kPrv +
               QStringLiteral(" p WHERE TRUE") + SameKorrTmp(QStringLiteral("p"), QStringLiteral("e")) + QStringLiteral(" AND p.FlgDir=") +
               QString::number(c.Dir) + QStringLiteral(" AND p.acckorr=") + SqlStrLiteral(c.Acc) + QStringLiteral(");");
  // Serves both as the column list of the total line and as the source of its sums, which keeps
  // the two in step.
  QStringList names{QStringLiteral("begsum"), QStringLiteral("debbeg"), QStringLiteral("crebeg"), QStringLiteral("sumdeb"), QStringLiteral("sumcre"),
                    QStringLiteral("debend"), QStringLiteral("creend"), QStringLiteral("endsum")};
  QStringList sums;
  for (const QString& n : names) sums << QStringLiteral("COALESCE(SUM(") + n + QStringLiteral("),0)");
  // Both lists stay empty when the period has no entries; the commas before them are then left out
  // below, as they would break the statement.
  QStringList colNames, colSums;
  for (const TCol& c : cols) {
    colNames << c.Name;
    colSums << QStringLiteral("SUM(") + c.Name + QLatin1Char(')');
  }
  // Must come after the column updates, or the f columns would total to NULL. The line gets no=1
  // and so sorts below the correspondents, which have 0. Debit and credit balances are summed
  // apart: 100 and -30 show as 100 and 30, with 70 in begsum. With no correspondents the line
  // still appears, with zeros.
  sql << QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral("(no,korrname,") + names.join(QLatin1Char(',')) +
             (colNames.isEmpty() ? QString() : QLatin1Char(',') + colNames.join(QLatin1Char(','))) + QStringLiteral(") SELECT 1,'ИТОГО',") +
             sums.join(QLatin1Char(',')) + (colSums.isEmpty() ? QString() : QLatin1Char(',') + colSums.join(QLatin1Char(','))) +
             QStringLiteral(" FROM ") + kEnd;
  kasrep::Exec(Q, sql);
}

// The list has to be opened inside the callback, because the work tables are dropped as soon as it
// returns or throws.
void TGridKasSo::PrepareQuery() {
  kasrep::WithWorkTables(QTmp.get(), WorkTables(), [this] {
    BuildTables(QTmp.get());
    PrepareAndOpenQuery();
  });
}

void TGridKasSo::BuildQuery() {
  TGridTools::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kEnd + QStringLiteral(" ORDER BY no,korrname")});
}

void TGridKasSo::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  // Total captions follow the correspondent's side as the account columns do, so sumdeb, the
  // receipts, is labelled "Итого Кр.".
  const QList<QPair<const char*, const char*>> titles{{"korrname", "Корреспонденты"}, {"begsum", "Нач.сальдо"}, {"debbeg", "Нач.Дб."},
                                                      {"crebeg", "Нач.Кр."},        {"sumdeb", "Итого Кр."},  {"sumcre", "Итого Дб."},
                                                      {"debend", "Кон.Дб."},        {"creend", "Кон.Кр."},    {"endsum", "Кон.сальдо"}};
  for (const auto& t : titles)
    if (TField* f = DataSet->FindField(QLatin1String(t.first))) f->SetDisplayLabel(QString::fromUtf8(t.second));
  for (const char* hidden : {"no", "codekorr", "sprkorr"})
    if (TField* f = DataSet->FindField(QLatin1String(hidden))) f->SetVisible(false);
  // The name is as wide as the orders' column (200 characters): the amounts beside it must stay
  // on the screen.
  if (TField* f = DataSet->FindField(QStringLiteral("korrname")); f && f->DisplayWidth() > kKorrNameWidth)
    f->SetDisplayWidth(kKorrNameWidth);
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    // The keys of FTitles are lower case, so the field name is lowered before the lookup.
    const QString n = f->FieldName().toLower();
    if (FTitles.contains(n)) f->SetDisplayLabel(FTitles.value(n));
    // Relies on the loop above having hidden no, codekorr and sprkorr; otherwise these integers
    // would get the money format too.
    if (n != QLatin1String("korrname") && f->Visible()) f->SetDisplayFormat(money);
  }
}

// The view columns are rebuilt after each reopening because the set of f fields can differ from
// the previous one.
void TGridKasSo::AfterReopen() {
  TGridTools::AfterReopen();
  FillViewColumnsFromFields(GetGridIntf());
  UpdateCaption();
}
