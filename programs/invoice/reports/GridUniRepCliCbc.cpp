#include "GridUniRepCliCbc.h"

#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "Budget.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtGui/QPainter>
#include <utility>

namespace {

const QString kReport = QStringLiteral("tmp_report");
const QString kFltDoc = QStringLiteral("tmp_FltDoc");
const QString kSaldoCbc = QStringLiteral("tmp_SaldoCbc");

// Shading of a correspondent whose documents and codes disagree.
const QColor kNotEqualBack(166, 202, 240);

QString Num(int N) { return QString::number(N); }

// A row's closing figures from its opening and turnovers (columns of alias A), the debit one
// when positive, the credit one when negative.
QString Closing(const QString& A) {
  return QStringLiteral("COALESCE(%1DbBeg,0)-COALESCE(%1CrBeg,0)+COALESCE(%1DbObor,0)-COALESCE(%1CrObor,0)").arg(A);
}
QString DbEndOf(const QString& A) { return QStringLiteral("CASE WHEN ") + Closing(A) + QStringLiteral(">0 THEN ") + Closing(A) + QStringLiteral(" END"); }
QString CrEndOf(const QString& A) { return QStringLiteral("CASE WHEN ") + Closing(A) + QStringLiteral("<0 THEN -(") + Closing(A) + QStringLiteral(") END"); }

int IntOf(TDataSet* DataSet, const char* Name) {
  TField* f = DataSet->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString TextOf(TDataSet* DataSet, const char* Name) {
  TField* f = DataSet->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// The correspondent of a document of alias A: its payer or its recipient by its direction.
QString Corr(const QString& A) {
  return QStringLiteral("CASE ") + A + QStringLiteral("FlgDir WHEN 0 THEN ") + A + QStringLiteral("CodePay ELSE ") + A + QStringLiteral("CodeRec END");
}
QString CorrSpr(const QString& A) {
  return QStringLiteral("CASE ") + A + QStringLiteral("FlgDir WHEN 0 THEN ") + A + QStringLiteral("SprPay ELSE ") + A + QStringLiteral("SprRec END");
}

// The documents whose entries count for an invoice or a payment (alias Doc of key Key, group
// Group), each with the entries' table id and the mapping's by-payment test.
struct TSource {
  QString Joins;
  QString ByPay;
};

QList<TSource> Sources(bool IsBill, const QString& Key, const QString& Group) {
  // Entries keep their table ids in lower case (the table's trigger), so the plain comparison
  // finds them through the index on the source document.
  const QString prv = QStringLiteral(" JOIN BUHPROV Prv ON Doc.%1=Prv.HDoc_Id AND Prv.HTable_Id='%2'");
  if (IsBill)
    return {{QStringLiteral(" JOIN BUHPROV Prv ON ") + Key + QStringLiteral("=Prv.HDoc_Id AND Prv.HTable_Id='bill'"), QStringLiteral("=0")},
            {QStringLiteral(" JOIN BillRefs TTT ON TTT.KeyBill=") + Key + QStringLiteral(" AND lower(TTT.Tbl_Id)='stordoc' JOIN stordoc Doc ON Doc.KeyDoc=TTT.Doc_Id") +
                 prv.arg(QStringLiteral("KeyDoc"), QStringLiteral("stordoc")),
             QStringLiteral("=0")},
            {QStringLiteral(" JOIN TblToTbl TTT ON TTT.DstId=") + Key + QStringLiteral(" AND lower(TTT.SrcTbl)='mfmovedoc' JOIN MFMove Doc ON Doc.DocCode=TTT.SrcID") +
                 prv.arg(QStringLiteral("i_key"), QStringLiteral("mfmove")),
             QStringLiteral("=0")},
            {QStringLiteral(" JOIN AmbNotice Doc ON Doc.Doc_Id=") + Key + QStringLiteral(" AND lower(Doc.Table_Id)='bill'") + prv.arg(QStringLiteral("ID"), QStringLiteral("notice")),
             QStringLiteral("=0")}};
  QList<TSource> list{{QStringLiteral(" JOIN BUHPROV Prv ON ") + Key + QStringLiteral("=Prv.HDoc_Id AND Prv.HTable_Id='pay'"), QStringLiteral("=1")}};
  const std::pair<const char*, const char*> linked[] = {{"BANKDORDER", "border"}, {"KASSORDER", "korder"}, {"RSPDOC", "rspdoc"}};
  for (const auto& [table, id] : linked)
    // The document's own side of the test as well: the planner then sees how few of the
    // documents belong to a payment and does not take every pair for a match.
    list << TSource{QStringLiteral(" JOIN ") + QLatin1String(table) + QStringLiteral(" Doc ON Doc.KeyPay=") + Group + QStringLiteral(" AND ") + Group +
                        QStringLiteral("<>0 AND Doc.KeyPay<>0") +
                        prv.arg(QStringLiteral("Code"), QLatin1String(id)),
                    QStringLiteral("<>0")};
  return list;
}

}  // namespace

TGridUniRepCliCbc::TGridUniRepCliCbc(QWidget* Parent) : TGridSFSO(Parent) {
  setObjectName(QStringLiteral("GridUniRepCliCbc"));
  DesignCaption = QStringLiteral("Сальдо-оборотная ведомость(клиенты и КБК)");
  setWindowTitle(DesignCaption);
  // Always by correspondents: the cut is not the user's to choose.
  FltDetail->Visible = false;
  FltDetail->SetUsrEdit(false);
  TDBFlt* flt = EnsureDBFlt(this);
  FltCBC = AddAccCbcFilter(flt, nullptr, QStringLiteral("Cbc"), QStringLiteral("FltCBC"), QStringLiteral("Код бюдж.класс."));
  FltCBC->SetMultiSelected(false);
  FltAcc = AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltAcc"), QStringLiteral("Счет"), QString(), QStringLiteral("Acc"), false);
  FltCBC->ToSQL = false;
  FltAcc->ToSQL = false;
  Grid->OnDrawColumnCell = [this](TAmbDBGrid* G, QPainter* P, const QRect& R, TColumn* Column, TGridDrawState State) {
    TField* field = Column ? Column->Field() : nullptr;
    if (!field) return;
    const int row = G->GridModel()->DataSetRow(G->rowAt(R.center().y()));
    if (row < 0 || row >= int(FRowFlags.size())) return;
    const unsigned char flags = FRowFlags[size_t(row)];
    if (!flags) return;
    const bool selected = State & (gdSelected | gdFocused);
    P->save();
    P->fillRect(R, selected ? G->palette().color(QPalette::Highlight) : (flags & 1) ? kNotEqualBack : G->palette().color(QPalette::Base));
    P->setPen(G->palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    QFont font = G->font();
    font.setStrikeOut(flags & 2);
    P->setFont(font);
    const QString name = field->FieldName().toLower();
    const bool text = name == QLatin1String("shifr") || name == QLatin1String("korr") || name == QLatin1String("reg");
    G->DrawCellText(P, R, G->GridModel()->CellText(G->rowAt(R.center().y()), G->columnAt(R.center().x())), false, false,
                    text ? taLeftJustify : taRightJustify, G->TopMargin, G->LeftMargin);
    P->restore();
  };
}

TGridUniRepCliCbc::~TGridUniRepCliCbc() {
  // The code filter's choice may have left a search condition on the shared reference.
  if (TCBCRef* ref = CbcRef()) ref->Where.clear();
}

bool TGridUniRepCliCbc::SingleCode() const { return FltCBC->GetIsOn() && !FltCBC->GetValueShifr().trimmed().isEmpty(); }

QString TGridUniRepCliCbc::SingleCodeText() const { return FltCBC->GetValueShifr().trimmed(); }

bool TGridUniRepCliCbc::AccountOn() const { return FltAcc->GetIsOn() && !FltAcc->GetValueShifr().trimmed().isEmpty(); }

QString TGridUniRepCliCbc::AccCondition(const QString& Field) const {
  FltAcc->FieldName = Field;
  return FltAcc->GetSql();
}

QStringList TGridUniRepCliCbc::BuildTables() const { return QStringList{kSaldoCbc} + WorkTables(); }

void TGridUniRepCliCbc::CreateCbcReport(TAmbQuery* Q, const QStringList& Then) {
  const QString money = QStringLiteral("NUMERIC(19,4)");
  QList<std::pair<QString, QString>> columns{
      {QStringLiteral("no"), QStringLiteral("INT")},          {QStringLiteral("Reg"), QStringLiteral("INT")},
      {QStringLiteral("IsOld"), QStringLiteral("SMALLINT")},  {QStringLiteral("INN"), QStringLiteral("VARCHAR(20)")},
      {QStringLiteral("InnName"), QStringLiteral("VARCHAR(255)")}, {QStringLiteral("CodePay"), QStringLiteral("INT")},
      {QStringLiteral("SprPay"), QStringLiteral("SMALLINT")}, {QStringLiteral("Cbc"), QStringLiteral("VARCHAR(25)")},
      {QStringLiteral("Acc"), QStringLiteral("VARCHAR(48)")}, {QStringLiteral("IsNot"), QStringLiteral("SMALLINT")},
      {QStringLiteral("IsDoc"), QStringLiteral("SMALLINT")},  {QStringLiteral("DbBeg"), money},
      {QStringLiteral("CrBeg"), money},                       {QStringLiteral("DbBegCbc"), money},
      {QStringLiteral("CrBegCbc"), money},                    {QStringLiteral("DbOborCbc"), money},
      {QStringLiteral("CrOborCbc"), money}};
  for (int side = 0; side < 2; ++side) {
    for (const TTypeColumn& c : FTypes)
      if (c.Side == side) columns.append({c.Name, money});
    columns.append({side == 0 ? QStringLiteral("DbObor") : QStringLiteral("CrObor"), money});
  }
  columns.append({QStringLiteral("DbEnd"), money});
  columns.append({QStringLiteral("CrEnd"), money});
  QStringList defs;
  FColumns.clear();
  for (const auto& [name, type] : columns) {
    defs << name + QLatin1Char(' ') + type + QStringLiteral(" NULL");
    FColumns << name;
  }
  const QString cols = defs.join(QStringLiteral(", "));
  RunQueryLines(Q, false,
                QStringList{QStringLiteral("CREATE TEMP TABLE ") + kReport + QStringLiteral(" (") + cols + QStringLiteral(");"),
                 QStringLiteral("CREATE TEMP TABLE ") + kSaldoCbc +
                     QStringLiteral(" (IsBill SMALLINT NULL, DbSum NUMERIC(19,4) NULL, CrSum NUMERIC(19,4) NULL, Reg INT NULL, CodePay INT NULL, SprPay SMALLINT NULL,"
                                    " TypeSaldo SMALLINT NULL, Cbc VARCHAR(25) NULL, Acc VARCHAR(48) NULL, BegDate TIMESTAMP(0) NULL);"),
                 // Rows are matched by correspondent many times over; without statistics the
                 // planner would scan the whole table for each. The balances are only ever
                 // hashed whole.
                 QStringLiteral("CREATE INDEX ON ") + kReport + QStringLiteral(" (CodePay, SprPay);")} +
                    Then);
}

void TGridUniRepCliCbc::CbcOpening(TAmbQuery* Q) {
  const QString plan = SqlStrLiteral(CurrentPlanId());
  const QString d0 = SqlDateLiteral(DateBeg());
  const bool single = SingleCode();
  const QString c = SqlStrLiteral(SingleCodeText());
  // The latest balance of each key on or before the period's first day.
  QString where = QStringLiteral("Ost.DateRest<=") + d0;
  if (FltCodePay->GetIsOn()) {
    FltCodePay->FieldName = QStringLiteral("Ost.FirmCode");
    FltCodePay->FldSprNum.clear();
    AppendAndCond(where, FltCodePay->GetSql());
  }
  if (CurrentBudCode() != 0) AppendAndCond(where, QStringLiteral("Ost.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  QString cou;
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("COALESCE(Ost.Reg,0)"));
  AppendAndCond(where, cou);
  if (single) AppendAndCond(where, QStringLiteral("Ost.Cbc=") + c);
  if (AccountOn()) AppendAndCond(where, AccCondition(QStringLiteral("Ost.Acc")));
  if (FltBilCodeType->GetIsOn()) {
    // A balance counts only on an account mapped for one of the chosen invoice types.
    const QString keep = FltBilCodeType->FieldName;
    FltBilCodeType->FieldName = QStringLiteral("Src.RefCode");
    AppendAndCond(where, FltBilCodeType->GetSql());
    FltBilCodeType->FieldName = keep;
  }
  // The balances, the entries after them and the sums by key make one statement, the balances
  // and the entries' pieces never written as rows of their own.
  // Only each key's latest balance is kept (a key's empty centre, code or account is a value like
  // any other; a balance of no client is never replaced).
  // The total rows go first, with the balances.
  QStringList sql{QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (no) VALUES (2),(20);"), QStringLiteral("WITH B AS MATERIALIZED ("),
                 QStringLiteral("SELECT SumRest DbSum,Reg,FirmCode CodePay,1 SprPay,Cbc,Acc,BegDate FROM (SELECT Ost.SumRest,Ost.Reg,Ost.FirmCode,Ost.Cbc,Ost.Acc,MAX(Ost.DateRest) BegDate,"
                                " MAX(MAX(Ost.DateRest)) OVER (PARTITION BY Ost.Reg,Ost.FirmCode,Ost.Cbc,Ost.Acc) LastDate FROM AmbCliOstByCbc Ost"),
                 QStringLiteral("LEFT OUTER JOIN AmbBilTypeAcc Src ON Src.Plan_Id=") + plan + QStringLiteral(" AND SUBSTRING(Ost.Acc,1,3)=SUBSTRING(Src.Acc,1,3)"),
                 QStringLiteral("WHERE ") + where,
                 QStringLiteral("GROUP BY Ost.SumRest,Ost.Reg,Ost.FirmCode,Ost.Cbc,Ost.Acc) O WHERE FirmCode IS NULL OR BegDate=LastDate)")};
  // Entries of earlier documents after the latest balance of their key, or after the first
  // balance of all when the key has none. Every source's entries meet the mapped accounts and
  // the balances in one statement: planning that join once per source cost more than running it.
  QStringList branches, tests;
  for (const bool bill : {true, false}) {
    if (!KindUsed(bill)) continue;
    const QString a = bill ? QStringLiteral("Bil.") : QStringLiteral("Pay.");
    QString w = DocCondition(DirectionChecked(0, bill), DirectionChecked(1, bill), bill);
    AppendAndCond(w, a + QStringLiteral("DateReg<") + d0);
    if (!FB0.isEmpty()) AppendAndCond(w, a + QStringLiteral("DateReg>") + FB0);
    const QString from = bill ? QStringLiteral("bill Bil") : QStringLiteral("pay Pay");
    const QString key = bill ? QStringLiteral("Bil.KeyBill") : QStringLiteral("Pay.KeyPay");
    for (const TSource& src : Sources(bill, key, QStringLiteral("Pay.KeyGroup"))) {
      if (!FMapped.contains(src.ByPay)) continue;
      // A source's row carries the number of its mapping's by-payment test.
      if (!tests.contains(src.ByPay)) tests << src.ByPay;
      branches << QStringLiteral("SELECT ") + a + QStringLiteral("Reg,") + Corr(a) + QStringLiteral(" CodePay,") + CorrSpr(a) + QStringLiteral(" SprPay,") + a +
                      QStringLiteral("CodeType,") + a + QStringLiteral("DateReg,") + Num(int(tests.indexOf(src.ByPay))) +
                      QStringLiteral(" Test,Prv.Deb,Prv.DebCBC,Prv.Cre,Prv.CreCBC,Prv.SumPrv FROM ") + from + src.Joins + QStringLiteral(" WHERE ") + w;
    }
  }
  if (!branches.isEmpty()) {
    // Both sides of an entry in one pass: the credit side counts against the key.
    const QString acc = QStringLiteral("E.Acc"), cbc = QStringLiteral("E.Cbc");
    const QString acc6 = QStringLiteral("SUBSTRING(") + acc + QStringLiteral(",1,6)");
    QString w = QStringLiteral("CASE X.Test");
    for (int i = 0; i < tests.size(); ++i) w += QStringLiteral(" WHEN ") + Num(i) + QStringLiteral(" THEN COALESCE(Src.ByPay,0)") + tests[i];
    w += QStringLiteral(" END");
    AppendAndCond(w, AccOrSubAccCondSqlExpr(acc, QStringLiteral("Src.Acc")));
    AppendAndCond(w, QStringLiteral("(Sal.BegDate IS NULL OR X.DateReg>Sal.BegDate)"));
    if (single) AppendAndCond(w, cbc + QStringLiteral("=") + c);
    if (AccountOn()) AppendAndCond(w, AccCondition(acc));
    // The sources are read once, whatever the planner loops over: it takes the mapped accounts
    // for a row or two.
    sql << QStringList{QStringLiteral(",X AS MATERIALIZED (") + branches.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(')'),
                       QStringLiteral(",Ent AS (SELECT SUM(E.SumPrv) DbSum,X.CodePay,X.SprPay,") + cbc + QStringLiteral(" Cbc,") + acc6 + QStringLiteral(" Acc"),
                       QStringLiteral("FROM X CROSS JOIN LATERAL (VALUES (X.Deb,X.DebCBC,X.SumPrv),(X.Cre,X.CreCBC,-X.SumPrv)) E(Acc,Cbc,SumPrv)"),
                       QStringLiteral("JOIN AmbBilTypeAcc Src ON Src.Plan_Id=") + plan + QStringLiteral(" AND X.CodeType=Src.RefCode"),
                       QStringLiteral("LEFT OUTER JOIN B Sal ON Sal.CodePay=X.CodePay AND Sal.Reg IS NOT DISTINCT FROM X.Reg AND X.SprPay=1"
                                          " AND Sal.Cbc IS NOT DISTINCT FROM ") +
                           cbc + QStringLiteral(" AND SUBSTRING(Sal.Acc,1,6) IS NOT DISTINCT FROM ") + acc6,
                       QStringLiteral("WHERE ") + w,
                       QStringLiteral("GROUP BY X.Reg,X.CodePay,X.SprPay,") + cbc + QLatin1Char(',') + acc6 + QLatin1Char(')')};
  }
  // The balances and the pieces make one sum by key (of every centre), a credit one on the credit side.
  sql << QStringLiteral("INSERT INTO ") + kSaldoCbc +
             QStringLiteral(" (TypeSaldo,DbSum,CrSum,CodePay,SprPay,Cbc,Acc) SELECT 10,CASE WHEN SUM(DbSum)<0 THEN 0 ELSE SUM(DbSum) END,"
                            "CASE WHEN SUM(DbSum)<0 THEN -SUM(DbSum) END,CodePay,SprPay,Cbc,Acc FROM (SELECT DbSum,CodePay,SprPay,Cbc,Acc FROM B") +
             (branches.isEmpty() ? QString() : QStringLiteral(" UNION ALL SELECT DbSum,CodePay,SprPay,Cbc,Acc FROM Ent")) +
             QStringLiteral(") Old GROUP BY CodePay,SprPay,Cbc,Acc HAVING COALESCE(SUM(DbSum),0)<>0;");
  if (!single)
    sql << QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (DbBeg,CrBeg,no,SprPay,CodePay,IsNot) SELECT SUM(Sal.DbSum),SUM(Sal.CrSum),1,Sal.SprPay,Sal.CodePay,1 FROM ") +
                   kSaldoCbc + QStringLiteral(" Sal WHERE NOT EXISTS (SELECT 1 FROM ") + kReport +
                   QStringLiteral(" R WHERE R.no=1 AND R.SprPay=Sal.SprPay AND R.CodePay=Sal.CodePay) GROUP BY Sal.SprPay,Sal.CodePay");
  RunQueryLines(Q, false, sql);
}

void TGridUniRepCliCbc::CbcRows(TAmbQuery* Q) {
  const QString plan = SqlStrLiteral(CurrentPlanId());
  const bool single = SingleCode();
  const QString c = SqlStrLiteral(SingleCodeText());
  // The entries of every source of the period's documents, summed by what the rows below tell
  // apart, each side marked when it lies on an account of its document's type, in one
  // statement: the entries are gathered first and each kind's documents found by their key
  // (payments also by their group) rather than once for each source.
  const QString accCond = AccountOn() ? QStringLiteral(" WHERE (") + AccCondition(QStringLiteral("U.Deb")) + QStringLiteral(" OR ") + AccCondition(QStringLiteral("U.Cre")) +
                                            QStringLiteral(" )")
                                      : QString();
  const QString doc = QStringLiteral("SELECT Doc0.CodePay,Doc0.SprPay,Doc0.FlgDir,Doc0.CodeType,Doc0.IsBill,E.Deb,E.Cre,E.DebCBC,E.CreCBC,E.SumPrv FROM ");
  // The period's documents of a kind as the statement's document list takes them.
  const auto docs = [this](bool Bill, const QString& Key) {
    QString cond = DocCondition(DirectionChecked(0, Bill), DirectionChecked(1, Bill), Bill);
    AppendAndCond(cond, Key);
    return QStringLiteral("(SELECT CASE FlgDir WHEN 0 THEN CodePay ELSE CodeRec END CodePay,CASE FlgDir WHEN 0 THEN SprPay ELSE SprRec END SprPay,") +
           (Bill ? QStringLiteral("COALESCE(FlgDir,0)") : QStringLiteral("1-COALESCE(FlgDir,0)")) + QStringLiteral(" FlgDir,CodeType,") +
           (Bill ? QStringLiteral("1 IsBill,keybill Code,0 KeyGroup FROM bill Bil") : QStringLiteral("0 IsBill,keypay Code,KeyGroup FROM pay Pay")) +
           QStringLiteral(" WHERE ") + Period(true) + QStringLiteral(" AND ") + Period(false) + (cond.isEmpty() ? QString() : QStringLiteral(" AND ") + cond) +
           QStringLiteral(" OFFSET 0) Doc0");
  };
  const QString prv = QStringLiteral(",Prv.Deb,Prv.Cre,Prv.DebCBC,Prv.CreCBC,Prv.SumPrv FROM ");
  // An entry counts only with a side on an account mapped for invoices (or for payments): a
  // test of the entry alone, so that the entries of no such account never reach the documents.
  const auto mapped = [&plan](bool Bill) {
    QString sides;
    for (const char* e : {"Deb", "Cre"})
      sides += (sides.isEmpty() ? QString() : QStringLiteral(" OR ")) +
               AccOrSubAccCondSqlExpr(QStringLiteral("SUBSTRING(Prv.") + QLatin1String(e) + QStringLiteral(",1,6)"), QStringLiteral("Src.Acc"));
    const QString kind = QStringLiteral(" FROM AmbBilTypeAcc Src WHERE Src.Plan_Id=") + plan + QStringLiteral(" AND COALESCE(Src.ByPay,0)=") +
                         (Bill ? QStringLiteral("0") : QStringLiteral("1"));
    // The first test, of no entry, is made once: a kind with no mapped account reads none.
    return QStringLiteral(" AND EXISTS (SELECT 1") + kind + QStringLiteral(") AND EXISTS (SELECT 1") + kind + QStringLiteral(" AND (") + sides + QStringLiteral("))");
  };
  const QString billCode = QStringLiteral("SELECT Prv.HDoc_Id K") + prv + QStringLiteral("BUHPROV Prv WHERE Prv.HTable_Id='bill'") + mapped(true) +
                         QStringLiteral(" UNION ALL SELECT TTT.KeyBill") + prv +
                         QStringLiteral("BillRefs TTT JOIN stordoc Doc ON Doc.KeyDoc=TTT.Doc_Id JOIN BUHPROV Prv ON Doc.KeyDoc=Prv.HDoc_Id AND Prv.HTable_Id='stordoc'"
                                        " WHERE lower(TTT.Tbl_Id)='stordoc'") +
                         mapped(true) + QStringLiteral(" UNION ALL SELECT TTT.DstId") + prv +
                         QStringLiteral("TblToTbl TTT JOIN MFMove Doc ON Doc.DocCode=TTT.SrcID JOIN BUHPROV Prv ON Doc.i_key=Prv.HDoc_Id AND Prv.HTable_Id='mfmove'"
                                        " WHERE lower(TTT.SrcTbl)='mfmovedoc'") +
                         mapped(true) + QStringLiteral(" UNION ALL SELECT Doc.Doc_Id") + prv +
                         QStringLiteral("AmbNotice Doc JOIN BUHPROV Prv ON Doc.ID=Prv.HDoc_Id AND Prv.HTable_Id='notice' WHERE lower(Doc.Table_Id)='bill'") + mapped(true);
  const QString payCode = QStringLiteral("SELECT Prv.HDoc_Id K") + prv + QStringLiteral("BUHPROV Prv WHERE Prv.HTable_Id='pay'") + mapped(false);
  QStringList byGroup;
  const std::pair<const char*, const char*> linked[] = {{"BANKDORDER", "border"}, {"KASSORDER", "korder"}, {"RSPDOC", "rspdoc"}};
  for (const auto& [table, id] : linked)
    byGroup << QStringLiteral("SELECT Doc.KeyPay K") + prv + QLatin1String(table) + QStringLiteral(" Doc JOIN BUHPROV Prv ON Doc.Code=Prv.HDoc_Id AND Prv.HTable_Id='") +
                   QLatin1String(id) + QStringLiteral("' WHERE Doc.KeyPay<>0") + mapped(false);
  const auto good = [&plan](const char* Side) {
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM AmbBilTypeAcc Src WHERE Src.Plan_Id=") + plan + QStringLiteral(" AND ") +
           AccOrSubAccCondSqlExpr(QStringLiteral("P.") + QLatin1String(Side), QStringLiteral("Src.Acc")) +
           QStringLiteral(" AND P.CodeType=Src.RefCode AND COALESCE(Src.ByPay,0)=CASE P.IsBill WHEN 1 THEN 0 ELSE 1 END) THEN 1 END");
  };
  QStringList branches;
  // An entry finds its document by the document's key (a bank line or order by its payment's
  // group), one look-up each: there are far fewer entries on mapped accounts than documents,
  // which the planner cannot tell (OFFSET 0 keeps the look-up from being turned into a join
  // over every document of the period).
  if (KindUsed(true) && FMapped.contains(QStringLiteral("=0")))
    branches << doc + QStringLiteral("(") + billCode + QStringLiteral(") E JOIN LATERAL ") + docs(true, QStringLiteral("keybill=E.K")) + QStringLiteral(" ON TRUE");
  if (KindUsed(false) && FMapped.contains(QStringLiteral("=1")))
    branches << doc + QStringLiteral("(") + payCode + QStringLiteral(") E JOIN LATERAL ") + docs(false, QStringLiteral("keypay=E.K")) + QStringLiteral(" ON TRUE")
             << doc + QStringLiteral("(") + byGroup.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") E JOIN LATERAL ") +
                    docs(false, QStringLiteral("KeyGroup=E.K AND KeyGroup<>0")) + QStringLiteral(" ON TRUE");
  if (branches.isEmpty())
    branches << QStringLiteral("SELECT NULL::int,NULL::smallint,NULL::smallint,NULL::int,NULL::int,NULL::varchar,NULL::varchar,NULL::varchar,NULL::varchar,NULL::numeric WHERE FALSE");
  // Every row below is written from one statement: the entries are gathered once and summed by
  // account and by code; what the balances add of their own is told from those sums, not from
  // rows written before (which would take a work table of entries, its statistics and a
  // statement per kind of row). Each side's mapping is tested once per row (OFFSET 0 keeps the
  // tests from being made again in the condition on them). Accounts and codes are grouped by
  // their bytes: texts the collation holds equal are equal bytes, and its comparisons cost more.
  QString keep = QStringLiteral("IsGoodDb=1 OR IsGoodCr=1");
  if (single)
    keep = QStringLiteral("(") + keep + QStringLiteral(") AND (IsGoodDb=1 AND DebCbc IS DISTINCT FROM ") + c +
           QStringLiteral(") IS NOT TRUE AND (IsGoodCr=1 AND CreCbc IS DISTINCT FROM ") + c + QStringLiteral(") IS NOT TRUE");
  QStringList sql{QStringLiteral("WITH P AS MATERIALIZED (SELECT * FROM (SELECT P.*,") + good("Deb") + QStringLiteral(" IsGoodDb,") + good("Cre") +
                  QStringLiteral(" IsGoodCr FROM (SELECT U.CodePay,U.SprPay,U.FlgDir,U.CodeType,U.IsBill,SUBSTRING(U.Deb,1,6) COLLATE \"C\" Deb,SUBSTRING(U.Cre,1,6) COLLATE \"C\" Cre,"
                                 "U.DebCBC COLLATE \"C\" DebCbc,U.CreCBC COLLATE \"C\" CreCbc,SUM(U.SumPrv)::NUMERIC(19,4) SumPrv FROM (") +
                  branches.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") U") + accCond + QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9) P OFFSET 0) P WHERE ") + keep +
                  QStringLiteral("),")};
  const QString cbcOf = QStringLiteral("CASE IsGoodDb WHEN 1 THEN DebCbc ELSE CreCbc END");
  const QString accOf = QStringLiteral("CASE IsGoodDb WHEN 1 THEN Deb ELSE Cre END");
  // Turnovers of the codes and of their accounts, both sides of the document in one pass each.
  // A row takes no side it has no entries of: its columns stay empty, as they were made. A row
  // of no correspondent or of no account takes none, as they are matched by those.
  QStringList sums, names, accValues, cbcValues, none;
  const QString accKnown = QStringLiteral("CASE WHEN T.CodePay IS NOT NULL AND T.SprPay IS NOT NULL AND COALESCE(T.Acc,'')<>'' THEN T.");
  const QString cbcKnown = QStringLiteral("CASE WHEN T.CodePay IS NOT NULL AND T.SprPay IS NOT NULL THEN T.");
  for (int side = 0; side < 2; ++side) {
    const QString on = QStringLiteral("FlgDir=") + Num(side);
    int i = 0;
    for (const TTypeColumn& t : FTypes) {
      if (t.Side != side) continue;
      const QString col = QStringLiteral("c") + Num(side) + QLatin1Char('_') + Num(i);
      names << t.Name;
      accValues << accKnown + col + QStringLiteral(" END");
      cbcValues << cbcKnown + col + QStringLiteral(" END");
      sums << QStringLiteral("SUM(SumPrv) FILTER (WHERE ") + on + QStringLiteral(" AND COALESCE(CodeType,0)=") + Num(t.CodeType) + QStringLiteral(") ") + col;
      ++i;
    }
    const QString col = QStringLiteral("tot") + Num(side);
    names << (side == 0 ? QStringLiteral("DbObor") : QStringLiteral("CrObor"));
    accValues << accKnown + col + QStringLiteral(" END");
    cbcValues << cbcKnown + col + QStringLiteral(" END");
    sums << QStringLiteral("SUM(SumPrv) FILTER (WHERE ") + on + QStringLiteral(") ") + col;
  }
  for (int i = 0; i < names.size(); ++i) none << QStringLiteral("NULL");
  sql << QStringLiteral("A AS MATERIALIZED (SELECT CodePay,SprPay,") + cbcOf + QStringLiteral(" Cbc,") + accOf + QStringLiteral(" Acc,") + sums.join(QLatin1Char(',')) +
             QStringLiteral(" FROM P GROUP BY 1,2,3,4),")
      << QStringLiteral("C AS MATERIALIZED (SELECT CodePay,SprPay,") + cbcOf + QStringLiteral(" Cbc,") + sums.join(QLatin1Char(',')) +
             QStringLiteral(" FROM P GROUP BY 1,2,3)");
  // Opening figures: accounts from their balances, codes from all their accounts' balances,
  // each written with its row; balances of no entry of the period make rows of their own, a
  // balance's row of a longer account with the turnovers of the account it lies under.
  const QString sameCode = QStringLiteral("R.CodePay=S.CodePay AND R.SprPay=S.SprPay AND R.Cbc IS NOT DISTINCT FROM S.Cbc");
  const QString cols = QStringLiteral("no,IsDoc,CodePay,SprPay,Cbc,Acc,DbBeg,CrBeg,") + names.join(QLatin1Char(','));
  sql << QStringLiteral(",W(") + cols + QStringLiteral(") AS MATERIALIZED (SELECT 1,1,T.CodePay,T.SprPay,T.Cbc,T.Acc,S.DbSum,S.CrSum,") + accValues.join(QLatin1Char(',')) +
             QStringLiteral(" FROM A T LEFT JOIN ") + kSaldoCbc +
             QStringLiteral(" S ON T.Acc IS NOT NULL AND T.CodePay=S.CodePay AND T.SprPay=S.SprPay AND T.Cbc IS NOT DISTINCT FROM S.Cbc AND T.Acc=S.Acc")
      << QStringLiteral("UNION ALL SELECT 1,1,T.CodePay,T.SprPay,T.Cbc,NULL,S.DbSum,S.CrSum,") + cbcValues.join(QLatin1Char(',')) +
             QStringLiteral(" FROM C T LEFT JOIN (SELECT CodePay,SprPay,Cbc,SUM(DbSum) DbSum,SUM(CrSum) CrSum FROM ") + kSaldoCbc +
             QStringLiteral(" GROUP BY CodePay,SprPay,Cbc) S ON T.CodePay=S.CodePay AND T.SprPay=S.SprPay AND T.Cbc IS NOT DISTINCT FROM S.Cbc")
      << QStringLiteral("UNION ALL SELECT 1,1,S.CodePay,S.SprPay,S.Cbc,NULL,SUM(S.DbSum),SUM(S.CrSum),") + none.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kSaldoCbc +
             QStringLiteral(" S WHERE NOT EXISTS (SELECT 1 FROM C R WHERE ") + sameCode + QStringLiteral(") GROUP BY S.CodePay,S.SprPay,S.Cbc")
      << QStringLiteral("UNION ALL SELECT 1,1,S.CodePay,S.SprPay,S.Cbc,S.Acc,S.DbSum,S.CrSum,") + accValues.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kSaldoCbc +
             QStringLiteral(" S LEFT JOIN A T ON COALESCE(S.Acc,'')<>'' AND S.CodePay=T.CodePay AND S.SprPay=T.SprPay AND S.Cbc IS NOT DISTINCT FROM T.Cbc"
                            " AND SUBSTRING(S.Acc,1,6)=T.Acc WHERE COALESCE(S.Acc,'')<>'' AND NOT EXISTS (SELECT 1 FROM A R WHERE ") +
             sameCode + QStringLiteral(" AND R.Acc=S.Acc))");
  // What each correspondent's accounts add up to, beside what its documents say, and whether
  // they differ, written with the code rows and on the correspondent's row in the same
  // statement; a correspondent of no account rows differs by any figure, once that statement
  // has written the others.
  const QString differs = QStringLiteral("COALESCE(R.DbBeg,0)<>COALESCE(S.DbBeg,0) OR COALESCE(R.CrBeg,0)<>COALESCE(S.CrBeg,0)"
                                         " OR COALESCE(R.DbObor,0)<>COALESCE(S.DbObor,0) OR COALESCE(R.CrObor,0)<>COALESCE(S.CrObor,0)");
  const QString corrRow = QStringLiteral(" R.no=1 AND R.IsDoc IS NULL AND R.Acc IS NULL AND ");
  sql << QStringLiteral(",Q AS MATERIALIZED (SELECT CodePay,SprPay,SUM(DbBeg) DbBeg,SUM(CrBeg) CrBeg,SUM(DbObor) DbObor,SUM(CrObor) CrObor FROM W"
                        " WHERE COALESCE(Acc,'')<>'' GROUP BY CodePay,SprPay)")
      << QStringLiteral(",U AS (UPDATE ") + kReport + QStringLiteral(" R SET DbBegCbc=S.DbBeg,CrBegCbc=S.CrBeg,DbOborCbc=S.DbObor,CrOborCbc=S.CrObor,IsNot=CASE WHEN ") +
             differs + QStringLiteral(" THEN 1 ELSE R.IsNot END FROM Q S WHERE") + corrRow + QStringLiteral("R.CodePay=S.CodePay AND R.SprPay=S.SprPay)")
      << QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (") + cols +
             QStringLiteral(",DbBegCbc,CrBegCbc,DbOborCbc,CrOborCbc) SELECT W.*,S.DbBeg,S.CrBeg,S.DbObor,S.CrObor FROM W LEFT JOIN Q S"
                            " ON W.Acc IS NULL AND W.CodePay=S.CodePay AND W.SprPay=S.SprPay;")
      << QStringLiteral("UPDATE ") + kReport +
             QStringLiteral(" SET IsNot=1 WHERE no=1 AND IsDoc IS NULL AND DbBegCbc IS NULL AND CrBegCbc IS NULL AND DbOborCbc IS NULL AND CrOborCbc IS NULL"
                            " AND (COALESCE(DbBeg,0)<>0 OR COALESCE(CrBeg,0)<>0 OR COALESCE(DbObor,0)<>0 OR COALESCE(CrObor,0)<>0);");
  RunQueryLines(Q, false, sql);
}

void TGridUniRepCliCbc::Build(TAmbQuery* Q) {
  RunQueryLines(Q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + BuildTables().join(QLatin1Char(','))});
  // With the first balance date, which by-payment tests the plan maps any account for: the
  // sources of a test with none bring no entries, and their part of a statement is left out
  // rather than planned.
  const QString plan = SqlStrLiteral(CurrentPlanId());
  const QStringList tests{QStringLiteral("=0"), QStringLiteral("=1"), QStringLiteral("<>0")};
  QString first = QStringLiteral("SELECT (SELECT DateRest FROM AmbCliOstByCbc WHERE DateRest IS NOT NULL ORDER BY DateRest LIMIT 1)");
  for (const QString& t : tests)
    first += QStringLiteral(",EXISTS (SELECT 1 FROM AmbBilTypeAcc WHERE Plan_Id=") + plan + QStringLiteral(" AND COALESCE(ByPay,0)") + t + QLatin1Char(')');
  RunQueryLines(QTmp2.get(), true, {first});
  FB0 = QTmp2->Fields(0)->IsNull() ? QString() : SqlDateTimeLiteral(TDateTime(QTmp2->Fields(0)->AsDateTime().Value()));
  FMapped.clear();
  for (int i = 0; i < tests.size(); ++i)
    if (QTmp2->Fields(i + 1)->AsBoolean()) FMapped << tests[i];
  QTmp2->Close();
  const bool single = SingleCode();
  FillDocuments(Q);
  FillTypes();
  // Each correspondent's row with its turnovers, in one pass over the documents, sent with the
  // report's tables; a row of no correspondent's code takes none, as a turnover is matched to
  // its row by that code.
  QStringList corrInsert;
  if (!single) {
    QStringList names, sums;
    for (int side = 0; side < 2; ++side) SideSums(side, names, sums);
    for (QString& sum : sums) sum = QStringLiteral("CASE WHEN D.CodePay IS NOT NULL AND D.SprPay IS NOT NULL THEN ") + sum + QStringLiteral(" END");
    corrInsert << QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (no,CodePay,SprPay,") + names.join(QLatin1Char(',')) +
                    QStringLiteral(") SELECT 1,D.CodePay,D.SprPay,") + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kFltDoc +
                    QStringLiteral(" D GROUP BY D.CodePay,D.SprPay");
  }
  CreateCbcReport(Q, corrInsert);
  if (!single) OpeningSaldo(Q, QStringLiteral("corr"), 1);
  CbcOpening(Q);
  CbcRows(Q);
  // Row 2 totals the correspondents, row 20 the accounts; the totals and the removal of empty
  // rows go to the server at once. The rows of correspondents, codes and accounts keep no
  // closing figures (writing them was an update of every row): the list computes them from the
  // rows' other figures, as the totals and the removal do here.
  const auto total = [](int RowNo, const QString& Rows, const QStringList& Columns) {
    QStringList sets, sums;
    for (const QString& col : Columns) {
      sets << col + QStringLiteral("=S.") + col;
      const QString value = col == QLatin1String("DbEnd") ? DbEndOf(QString()) : col == QLatin1String("CrEnd") ? CrEndOf(QString()) : col;
      sums << QStringLiteral("SUM(") + value + QStringLiteral(") ") + col;
    }
    return QStringLiteral("UPDATE ") + kReport + QStringLiteral(" R SET ") + sets.join(QLatin1Char(',')) + QStringLiteral(" FROM (SELECT ") + sums.join(QLatin1Char(',')) +
           QStringLiteral(" FROM ") + kReport + QStringLiteral(" WHERE no NOT IN (2,20,25) AND ") + Rows + QStringLiteral(") S WHERE R.no=") + Num(RowNo) + QLatin1Char(';');
  };
  const QString corrRows = QStringLiteral("IsDoc IS NULL"), accRows = QStringLiteral("IsDoc=1 AND COALESCE(Acc,'')<>''");
  QStringList four{QStringLiteral("DbBeg"), QStringLiteral("CrBeg"), QStringLiteral("DbObor"), QStringLiteral("CrObor")};
  QStringList withTypes = four;
  for (const TTypeColumn& t : FTypes) withTypes << t.Name;
  const QStringList ends{QStringLiteral("DbEnd"), QStringLiteral("CrEnd")};
  QStringList sql{total(2, corrRows, withTypes + ends),
                  total(20, accRows, four + ends),
                  QStringLiteral("DELETE FROM ") + kReport +
                      QStringLiteral(" WHERE no=1 AND COALESCE(IsNot,0)=0 AND ROUND(COALESCE(DbObor,0),2)=0 AND ROUND(COALESCE(CrObor,0),2)=0 AND ROUND(COALESCE(DbBeg,0),2)=0"
                                     " AND ROUND(COALESCE(CrBeg,0),2)=0 AND ROUND(COALESCE(") +
                      DbEndOf(QString()) + QStringLiteral(",0),2)=0 AND ROUND(COALESCE(") + CrEndOf(QString()) + QStringLiteral(",0),2)=0;")};
  if (single && AccountOn()) sql << QStringLiteral("DELETE FROM ") + kReport + QStringLiteral(" WHERE COALESCE(Acc,'')<>'';");
  const QString old = QStringLiteral("UPDATE ") + kReport + QStringLiteral(" Dst SET IsOld=1 FROM CBCRef Cbc WHERE Cbc.Shifr=Dst.Cbc AND Cbc.EndDate<") +
                      SqlDateLiteral(DateBeg()) + QLatin1Char(';');
  const QString drop = QStringLiteral("DROP TABLE ") + kSaldoCbc;
  if (CouBreakdown()) {
    RunQueryLines(Q, false, sql);
    CouRows(Q, 100, 110);
    RunQueryLines(Q, false, {old, drop});
  } else {
    RunQueryLines(Q, false, sql << old << drop);
  }
}

QString TGridUniRepCliCbc::ListColumns() const {
  QStringList list;
  for (const QString& c : FColumns) {
    if (c == QLatin1String("DbEnd") || c == QLatin1String("CrEnd"))
      list << QStringLiteral("(CASE WHEN Tmp.no=1 THEN ") + (c == QLatin1String("DbEnd") ? DbEndOf(QStringLiteral("Tmp.")) : CrEndOf(QStringLiteral("Tmp."))) +
                  QStringLiteral(" ELSE Tmp.") + c + QStringLiteral(" END)::NUMERIC(19,4) ") + c;
    else list << QStringLiteral("Tmp.") + c;
  }
  return list.join(QLatin1Char(','));
}

QString TGridUniRepCliCbc::FinalOrder() const {
  return QStringLiteral("Tmp.no,") + OrderPart(QStringLiteral("Kor.Shifr,Korr")) +
         QStringLiteral(",Tmp.SprPay,Tmp.CodePay,Tmp.IsDoc NULLS FIRST,Tmp.Cbc NULLS FIRST,Tmp.Acc NULLS FIRST,Tmp.Reg NULLS FIRST");
}

void TGridUniRepCliCbc::ReadRowFlags() {
  FRowFlags.clear();
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return;
  const TField* isNot = ds->FindField(QStringLiteral("IsNot"));
  const TField* isOld = ds->FindField(QStringLiteral("IsOld"));
  const auto value = [](const TField* F) { return F && !F->IsNull() ? F->AsInteger() : 0; };
  // The grid hears of the walk once, not of every row it passes.
  ds->DisableControls();
  try {
    for (ds->First(); !ds->Eof(); ds->Next()) FRowFlags.push_back((value(isNot) == 1 ? 1 : 0) | (value(isOld) >= 1 ? 2 : 0));
    ds->First();
  } catch (...) {
    ds->EnableControls();
    throw;
  }
  ds->EnableControls();
}

void TGridUniRepCliCbc::SetupFields(TDataSet* DataSet) {
  const TColumnsUpdate update(Grid);
  TGridSFSO::SetupFields(DataSet);
  if (!DataSet) return;
  for (const char* f : {"IsNot", "DbBegCbc", "CrBegCbc", "DbOborCbc", "CrOborCbc", "IsOld", "Cbc", "Acc"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetVisible(false);
  const bool single = SingleCode();
  if (TField* f = DataSet->FindField(QStringLiteral("Shifr")))
    f->OnGetText = [DataSet, single](TField& F, QString& Text, bool) {
      Text = F.DefaultText(true);
      if (DataSet->IsEmpty()) return;
      if (single ? !TextOf(DataSet, "Acc").isEmpty() : (IntOf(DataSet, "no") == 2 || IntOf(DataSet, "IsDoc") == 1)) Text.clear();
    };
  if (TField* f = DataSet->FindField(QStringLiteral("Korr")))
    f->OnGetText = [DataSet, single](TField& F, QString& Text, bool) {
      Text = F.DefaultText(true);
      if (DataSet->IsEmpty()) return;
      const int no = IntOf(DataSet, "no");
      if (no == 2) Text = QStringLiteral("ИТОГО");
      else if (no == 20) Text = QStringLiteral("ИТОГО по КБК");
      else if (IntOf(DataSet, "IsDoc") == 1) {
        const QString acc = TextOf(DataSet, "Acc");
        if (!acc.isEmpty()) Text = acc;
        else if (!single) Text = TextOf(DataSet, "Cbc");
      }
    };
  if (TField* f = DataSet->FindField(QStringLiteral("Reg")))
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      Text = F.DefaultText(true);
      if (DataSet->IsEmpty()) return;
      if (!F.IsNull() && F.AsInteger() < 0) Text = QStringLiteral("В том числе");
      else if (IntOf(DataSet, "no") == 110) Text = CouNumberText(F.AsInteger());
      else Text.clear();
    };
}

void TGridUniRepCliCbc::AfterReopen() {
  TGridSFSO::AfterReopen();
  QString t = windowTitle();
  if (SingleCode()) t += QStringLiteral(" КБК ") + SingleCodeText();
  if (AccountOn()) t += QStringLiteral(" Счет ") + FltAcc->GetValueShifr().trimmed();
  setWindowTitle(t);
  ReadRowFlags();
}
