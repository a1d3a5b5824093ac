#include "GridSONds.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilFlt.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridMessage.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace {

const QString kBil = QStringLiteral("tmp_Bil");
const QString kBilEnd = QStringLiteral("tmp_BilEnd");
const QString kListTax = QStringLiteral("tmp_ListTax");

bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

// A money product or quotient as the old server's money type kept it: to 4 decimals.
QString M(const QString& Expr) { return QStringLiteral("ROUND(") + Expr + QStringLiteral(",4)"); }

QString And(const QString& A, const QString& B) {
  if (A.trimmed().isEmpty()) return B;
  if (B.trimmed().isEmpty()) return A;
  return QLatin1Char('(') + A + QStringLiteral(") AND ") + B;
}

QString Where(const QString& Cond) { return Cond.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + Cond; }

// Drops a work table when the scope ends, however it ends.
class TDropGuard {
public:
  TDropGuard(TAmbQuery* Query, QString Table) : FQuery(Query), FTable(std::move(Table)) {}
  ~TDropGuard() { DropTableQuiet(FQuery, FTable); }
  TDropGuard(const TDropGuard&) = delete;
  TDropGuard& operator=(const TDropGuard&) = delete;

private:
  TAmbQuery* FQuery;
  QString FTable;
};

}  // namespace

// ---- TGridSONdsCustom ----

TGridSONdsCustom::TGridSONdsCustom(QWidget* Parent) : TGridToolBar(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  QTmp->SetParamCheck(false);
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter, actSort}));
  SetRights(MakeActionSet({actFilter, actSort}));
  DefaultOrder = QStringLiteral("Cor.Name");

  TDBFlt* flt = EnsureDBFlt(this);
  const auto at = [flt] { return FltFieldCount(flt, nullptr); };
  FltBilFlgDir = AddBilDirFilter(flt, nullptr, QStringLiteral("Bil.FlgDir"));
  FltBilFlgDir->SetTitle(QStringLiteral("Направление"));
  FltBilFlgDir->Value = Variant(std::int64_t(0));
  FltBilFlgDir->SetIsOn(true);
  FltBilFlgDir->SetUsrEdit(false);
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Bil.DateReg"));
  FltDateReg->ToSQL = false;
  FltBilCorName = AddFltString(flt, nullptr, at(), QStringLiteral("FltBilCorName"), QStringLiteral("Наименование плательщика"), QString(),
                               QStringLiteral("Cor.Name"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  FltBilCorName->SetIsOn(false);
  FltCodePay = AddBilPayerFilter(flt, QStringLiteral("Bil."));
  FltTaxRate = static_cast<TFltReal*>(CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("TaxRate"), QString(),
                                                     QStringLiteral("Ставка налога"), QStringLiteral("FltTaxRate"), at()));
  FltTaxRate->ToSQL = false;
  FltRound = static_cast<TFltIntSimple*>(CreateFltField(QStringLiteral("TFltIntSimple"), flt, nullptr, QStringLiteral("Round"), QString(),
                                                        QStringLiteral("Округление до знака"), QStringLiteral("FltRound"), at()));
  FltRound->SetValue(2);
  FltRound->ToSQL = false;
  FltBilPlace = AddBilPlaceFilter(flt, nullptr, QStringLiteral("Bil.Place"));

  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Same(Column->FieldName(), "CorShifr")) Alignment = taRightJustify;
  };
  AskFilter = true;
  CollectActions();
  resize(1000, 520);
}

TGridSONdsCustom::~TGridSONdsCustom() = default;

bool TGridSONdsCustom::EditFilter() {
  if (!TGridToolBar::EditFilter()) return false;
  FltTaxRate->Round = int(FltRound->Value());
  return true;
}

void TGridSONdsCustom::GetOrderBy(QString& Text) {
  TGridToolBar::GetOrderBy(Text);
  Text = Text.trimmed().isEmpty() ? QStringLiteral("Bil.NN") : QStringLiteral("Bil.NN,") + Text;
}

void TGridSONdsCustom::GetSortFields(QStringList& List) {
  List << QStringLiteral("Шифр;") + SqlRightAlignExpr(QStringLiteral("Cor.Shifr"), 10) << QStringLiteral("Плательщик;CorName");
}

void TGridSONdsCustom::Exec(const QStringList& Lines) {
  QTmp->Close();
  RunQueryLines(QTmp.get(), false, Lines);
}

QString TGridSONdsCustom::DateCond(const QString& Column, bool BeforeStart) {
  const QString column = FltDateReg->FieldName;
  const bool maxOn = FltDateReg->MaxOn();
  FltDateReg->FieldName = Column;
  if (BeforeStart) FltDateReg->SetMaxOn(false);
  QString cond = FltDateReg->BuildSql();
  if (BeforeStart) FltDateReg->SetMaxOn(maxOn);
  FltDateReg->FieldName = column;
  if (BeforeStart && !cond.isEmpty()) cond = QStringLiteral("NOT ") + cond;
  return cond;
}

void TGridSONdsCustom::Reopen() {
  FBuilding = true;
  TGridMessage::Start(windowTitle(), false, true, false);
  try {
    Calculate();
  } catch (...) {
    FBuilding = false;
    TGridMessage::FreeLog();
    DropResultTable();
    throw;
  }
  FBuilding = false;
}

void TGridSONdsCustom::SetQueryActive(bool Active) {
  // The list reads a table only a calculation makes.
  if (Active && !FBuilding && !IsDataSetActive()) {
    Reopen();
    return;
  }
  TGridToolBar::SetQueryActive(Active);
}

void TGridSONdsCustom::Calculate() {
  QString own;
  TGridToolBar::GetWhere(own);
  const QString corJoin = QStringLiteral(" ") + SqlLeftJoinAllRef(QStringLiteral("Cor"), QStringLiteral("Bil.SprPay"), QStringLiteral("Bil.CodePay"));
  const QString bills = QStringLiteral(" SELECT %1,Bil.KeyBill,Bil.SprPay,Bil.CodePay,Bil.SumPrc FROM Bill Bil") + corJoin;
  const QString pays = QStringLiteral(" SELECT %1,Bil.KeyBill,Bil.SprPay,Bil.CodePay,SUM(Lsp.SumPay) FROM ListPay Lsp JOIN Bill Bil ON Lsp.KeyBill=Bil.KeyBill") + corJoin;
  const QString payGroup = QStringLiteral(" GROUP BY Bil.KeyBill,Bil.SprPay,Bil.CodePay");
  const QString moneyCols = QStringLiteral("DbBeg NUMERIC(19,4) NULL, CrBeg NUMERIC(19,4) NULL, NdsBeg NUMERIC(19,4) NULL, DbOb NUMERIC(19,4) NULL,"
                                           " CrOb NUMERIC(19,4) NULL, NdsOb NUMERIC(19,4) NULL, BlcSum NUMERIC(19,4) NULL, NdsSum NUMERIC(19,4) NULL");

  CreateResultTable();
  TDropGuard dropBilEnd(QTmp.get(), kBilEnd), dropListTax(QTmp.get(), kListTax), dropBil(QTmp.get(), kBil);
  Exec({QStringLiteral("DROP TABLE IF EXISTS ") + kBilEnd + QStringLiteral(", ") + kListTax + QStringLiteral(", ") + kBil + QLatin1Char(';'),
        QStringLiteral("CREATE TEMP TABLE ") + kBilEnd + QStringLiteral(" (NN SMALLINT NULL, KeyBill INT NULL, SprCor INT NULL, CodeCor INT NULL, ") +
            moneyCols + QStringLiteral(");"),
        QStringLiteral("CREATE TEMP TABLE ") + kListTax +
            QStringLiteral(" (KeyBill INT NULL, BlcSum NUMERIC(19,4) NULL, BlcSumTax NUMERIC(19,4) NULL, TaxSum NUMERIC(19,4) NULL,"
                           " Argument REAL NULL, Operation VARCHAR(1) NULL, TaxRate REAL NULL);"),
        QStringLiteral("CREATE TEMP TABLE ") + kBil +
            QStringLiteral(" (NN SMALLINT NULL, KeyBill INT NULL, SprCor INT NULL, CodeCor INT NULL, DbSum NUMERIC(19,4) NULL, CrSum NUMERIC(19,4) NULL)")});

  const QString intoDb = QStringLiteral("INSERT INTO ") + kBil + QStringLiteral(" (NN,KeyBill,SprCor,CodeCor,DbSum)");
  const QString intoCr = QStringLiteral("INSERT INTO ") + kBil + QStringLiteral(" (NN,KeyBill,SprCor,CodeCor,CrSum)");
  if (FltDateReg->GetIsOn() && FltDateReg->MinOn()) {
    TGridMessage::AddLine(QStringLiteral("Считываем начальный дебет"));
    Exec({intoDb + bills.arg(1) + Where(And(own, DateCond(QStringLiteral("Bil.DateReg"), true)))});
    TGridMessage::AddLine(QStringLiteral("Считываем начальный кредит"));
    Exec({intoCr + pays.arg(2) + Where(And(own, DateCond(QStringLiteral("Lsp.DatePay"), true))) + payGroup});
    TGridMessage::AddLine(QStringLiteral("Добавляем в СФ"));
    Exec({QStringLiteral("INSERT INTO ") + kBilEnd + QStringLiteral(" (NN,KeyBill,SprCor,CodeCor,DbBeg,CrBeg)"),
          QStringLiteral("SELECT 3,KeyBill,SprCor,CodeCor,SUM(DbSum),SUM(CrSum) FROM ") + kBil,
          QStringLiteral("GROUP BY KeyBill,SprCor,CodeCor"),
          QStringLiteral("HAVING ROUND(COALESCE(SUM(DbSum),0)-COALESCE(SUM(CrSum),0),2)<>0;"),
          QStringLiteral("TRUNCATE ") + kBil});
  }
  const bool periodOn = FltDateReg->GetIsOn();
  TGridMessage::AddLine(QStringLiteral("Считываем начислено"));
  Exec({intoDb + bills.arg(4) + Where(And(own, periodOn ? DateCond(QStringLiteral("Bil.DateReg"), false) : QString()))});
  TGridMessage::AddLine(QStringLiteral("Считываем оплачено"));
  Exec({intoCr + pays.arg(5) + Where(And(own, periodOn ? DateCond(QStringLiteral("Lsp.DatePay"), false) : QString())) + payGroup});
  TGridMessage::AddLine(QStringLiteral("Добавляем в СФ"));
  Exec({QStringLiteral("INSERT INTO ") + kBilEnd + QStringLiteral(" (NN,KeyBill,SprCor,CodeCor,DbOb,CrOb)"),
        QStringLiteral("SELECT 6,KeyBill,SprCor,CodeCor,SUM(DbSum),SUM(CrSum) FROM ") + kBil,
        QStringLiteral("GROUP BY KeyBill,SprCor,CodeCor"),
        QStringLiteral("HAVING ROUND(COALESCE(SUM(DbSum),0),2)<>0 OR ROUND(COALESCE(SUM(CrSum),0),2)<>0")});

  TGridMessage::AddLine(QStringLiteral("Суммируем"));
  Exec({QStringLiteral("INSERT INTO ") + kBilEnd + QStringLiteral(" (NN,KeyBill,SprCor,CodeCor,DbBeg,CrBeg,DbOb,CrOb)"),
        QStringLiteral("SELECT 0,KeyBill,SprCor,CodeCor,SUM(DbBeg),SUM(CrBeg),SUM(DbOb),SUM(CrOb) FROM ") + kBilEnd,
        QStringLiteral("GROUP BY KeyBill,SprCor,CodeCor;"), QStringLiteral("DELETE FROM ") + kBilEnd + QStringLiteral(" WHERE NN<>0")});
  TGridMessage::AddLine(QStringLiteral("Создаем индекс по коду СФ"));
  Exec({QStringLiteral("CREATE INDEX ON ") + kBilEnd + QStringLiteral(" (KeyBill)")});

  TGridMessage::AddLine(QStringLiteral("Считываем налоги"));
  Exec({QStringLiteral("INSERT INTO ") + kListTax + QStringLiteral(" (KeyBill,BlcSum,BlcSumTax,TaxSum,Argument,Operation,TaxRate)"),
        QStringLiteral("SELECT Blc.KeyBill,Blc.SumAll,Blc.SumTax,Lst.SumAll,Lst.Argument,Lst.Operation,"),
        QStringLiteral("CASE WHEN Lst.Operation='%' THEN Lst.Argument WHEN COALESCE(Blc.SumBase,0)=0 THEN 0"),
        QStringLiteral(" ELSE ") + M(QStringLiteral("Lst.SumAll/Blc.SumBase")) + QStringLiteral("*100 END"),
        QStringLiteral("FROM listblc Blc LEFT JOIN listtax Lst ON Lst.keyblc=Blc.keyBlc"),
        QStringLiteral("WHERE Blc.KeyBill IN (SELECT KeyBill FROM ") + kBilEnd + QStringLiteral(");"),
        QStringLiteral("CREATE INDEX ON ") + kListTax + QStringLiteral(" (KeyBill)")});

  if (FltTaxRate->GetIsOn()) {
    TGridMessage::AddLine(QStringLiteral("Удаляем налоги, не попадающие под фильтр на ставку"));
    const QString column = FltTaxRate->FieldName;
    const int round = FltTaxRate->Round;
    FltTaxRate->FieldName = QStringLiteral("COALESCE(TaxRate,0)");
    FltTaxRate->Round = int(FltRound->Value());
    const QString cond = FltTaxRate->BuildSql();
    FltTaxRate->FieldName = column;
    FltTaxRate->Round = round;
    if (!cond.trimmed().isEmpty()) Exec({QStringLiteral("DELETE FROM ") + kListTax + QStringLiteral(" WHERE NOT ") + cond});
  }
  TGridMessage::AddLine(QStringLiteral("Высчитываем новую сумму блока по налогам"));
  Exec({QStringLiteral("UPDATE ") + kListTax + QStringLiteral(" SET BlcSum=") + M(M(QStringLiteral("BlcSum*TaxSum")) + QStringLiteral("/BlcSumTax")),
        QStringLiteral("WHERE TaxSum<>BlcSumTax AND BlcSumTax<>0")});
  TGridMessage::AddLine(QStringLiteral("Проставляем сумму блоков в СФ"));
  Exec({QStringLiteral("UPDATE ") + kBilEnd + QStringLiteral(" B SET BlcSum=T.BlcSum,NdsSum=T.TaxSum FROM"),
        QStringLiteral("(SELECT KeyBill,SUM(BlcSum) BlcSum,SUM(TaxSum) TaxSum FROM ") + kListTax + QStringLiteral(" GROUP BY KeyBill) T"),
        QStringLiteral("WHERE T.KeyBill=B.KeyBill")});
  TGridMessage::AddLine(QStringLiteral("Удаляем СФ с нулевой суммой блоков"));
  Exec({QStringLiteral("DELETE FROM ") + kBilEnd + QStringLiteral(" WHERE COALESCE(BlcSum,0)=0")});
  TGridMessage::AddLine(QStringLiteral("Подправляем дебет и кредит в СФ"));
  const QString d = QStringLiteral("(COALESCE(DbBeg,0)+COALESCE(DbOb,0))");
  const auto scaled = [&](const char* Column) {
    return QLatin1String(Column) + QLatin1Char('=') + M(M(QStringLiteral("COALESCE(") + QLatin1String(Column) + QStringLiteral(",0)*BlcSum")) +
           QLatin1Char('/') + d);
  };
  Exec({QStringLiteral("UPDATE ") + kBilEnd + QStringLiteral(" SET ") + scaled("DbBeg") + QLatin1Char(',') + scaled("CrBeg") + QLatin1Char(',') +
            scaled("DbOb") + QLatin1Char(',') + scaled("CrOb"),
        QStringLiteral("WHERE ROUND(BlcSum,2)<>ROUND(") + d + QStringLiteral(",2) AND ") + d + QStringLiteral("<>0")});
  TGridMessage::AddLine(QStringLiteral("Проставляем налоги в СФ"));
  Exec({QStringLiteral("UPDATE ") + kBilEnd + QStringLiteral(" SET NdsBeg=") + M(M(QStringLiteral("COALESCE(NdsSum,0)*COALESCE(DbBeg,0)")) + QLatin1Char('/') + d) +
            QStringLiteral(",NdsOb=") + M(M(QStringLiteral("COALESCE(NdsSum,0)*COALESCE(DbOb,0)")) + QLatin1Char('/') + d),
        QStringLiteral("WHERE ") + d + QStringLiteral("<>0")});

  TGridMessage::AddLine(QStringLiteral("Группируем по плательщикам"));
  FillResultTable();
  DropTableQuiet(QTmp.get(), kBil);
  DropTableQuiet(QTmp.get(), kBilEnd);
  DropTableQuiet(QTmp.get(), kListTax);
  TGridMessage::AddLine(QStringLiteral("Считаем итого"));
  AddTotals();

  TGridMessage::AddLine(QStringLiteral("Расчет закончен. Считываем результат."));
  TGridToolBar::SetQueryActive(false);
  TGridToolBar::Reopen();
  DropResultTable();
  TGridMessage::Finish();
}

// ---- TGridSONds ----

TGridSONds::TGridSONds(QWidget* Parent) : TGridSONds(Parent, false) {}

TGridSONds::TGridSONds(QWidget* Parent, bool WithVat) : TGridSONdsCustom(Parent), FWithVat(WithVat) {
  setObjectName(WithVat ? QStringLiteral("GridSONdsBlc") : QStringLiteral("GridSONds"));
  DesignCaption = WithVat ? QStringLiteral("Расшифровка раздельного учета по налогам(по плательщикам)") : QStringLiteral("Раздельный учет по налогам");
  setWindowTitle(DesignCaption);
}

void TGridSONds::CreateResultTable() {
  Exec({QStringLiteral("DROP TABLE IF EXISTS ") + ResultTable() + QLatin1Char(';'),
        QStringLiteral("CREATE TEMP TABLE ") + ResultTable() +
            QStringLiteral(" (NN SMALLINT NULL, SprCor INT NULL, CodeCor INT NULL, DbBeg NUMERIC(19,4) NULL, CrBeg NUMERIC(19,4) NULL,"
                           " DbOb NUMERIC(19,4) NULL, CrOb NUMERIC(19,4) NULL, DbEnd NUMERIC(19,4) NULL, CrEnd NUMERIC(19,4) NULL") +
            (FWithVat ? QStringLiteral(", NdsBeg NUMERIC(19,4) NULL, NdsOb NUMERIC(19,4) NULL, NdsEnd NUMERIC(19,4) NULL)") : QStringLiteral(")"))});
}

void TGridSONds::DropResultTable() { DropTableQuiet(QTmp.get(), ResultTable()); }

void TGridSONds::FillResultTable() {
  const QString z = QStringLiteral("COALESCE(%1,0)");
  const QString netEnd = QStringLiteral("(") + z.arg(QStringLiteral("DbBeg")) + QLatin1Char('+') + z.arg(QStringLiteral("DbOb")) + QLatin1Char('-') +
                         z.arg(QStringLiteral("CrBeg")) + QLatin1Char('-') + z.arg(QStringLiteral("CrOb")) + QLatin1Char(')');
  QString vatCols, vatSums;
  if (FWithVat) {
    // The opening VAT in proportion of the unpaid opening debit, the closing VAT in proportion of
    // the unpaid whole debit.
    vatCols = QStringLiteral(",NdsBeg,NdsOb,NdsEnd");
    vatSums = QStringLiteral(",SUM(CASE WHEN COALESCE(DbBeg,0)=0 THEN 0 ELSE ") +
              M(M(QStringLiteral("COALESCE(NdsBeg,0)*(COALESCE(DbBeg,0)-COALESCE(CrBeg,0))")) + QStringLiteral("/DbBeg")) +
              QStringLiteral(" END),SUM(NdsOb),SUM(CASE WHEN COALESCE(DbBeg,0)+COALESCE(DbOb,0)=0 THEN 0 ELSE ") +
              M(M(QStringLiteral("(COALESCE(NdsBeg,0)+COALESCE(NdsOb,0))*") + netEnd) + QStringLiteral("/(COALESCE(DbBeg,0)+COALESCE(DbOb,0))")) +
              QStringLiteral(" END)");
  }
  Exec({QStringLiteral("INSERT INTO ") + ResultTable() + QStringLiteral(" (NN,SprCor,CodeCor,DbBeg,DbOb,CrOb,DbEnd") + vatCols + QLatin1Char(')'),
        QStringLiteral("SELECT 0,SprCor,CodeCor,COALESCE(SUM(DbBeg),0)-COALESCE(SUM(CrBeg),0),SUM(DbOb),SUM(CrOb),SUM(") + netEnd + QLatin1Char(')') +
            vatSums,
        QStringLiteral("FROM ") + kBilEnd + QStringLiteral(" GROUP BY SprCor,CodeCor"),
        QStringLiteral("HAVING COALESCE(SUM(DbOb),0)<>0 OR COALESCE(SUM(CrOb),0)<>0")});
}

void TGridSONds::AddTotals() {
  const QString t = ResultTable();
  QString cols = QStringLiteral("DbBeg,CrBeg,DbOb,CrOb,DbEnd,CrEnd");
  if (FWithVat) cols += QStringLiteral(",NdsBeg,NdsOb,NdsEnd");
  QStringList sums;
  for (const QString& c : cols.split(QLatin1Char(','))) sums << QStringLiteral("SUM(") + c + QLatin1Char(')');
  // The total row nets like the payers' rows: a negative balance moves to the credit column.
  Exec({QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (NN,") + cols + QStringLiteral(") SELECT 1,") + sums.join(QLatin1Char(',')) +
            QStringLiteral(" FROM ") + t + QLatin1Char(';'),
        QStringLiteral("UPDATE ") + t + QStringLiteral(" SET CrBeg=-DbBeg,DbBeg=0 WHERE DbBeg<0;"),
        QStringLiteral("UPDATE ") + t + QStringLiteral(" SET CrEnd=-DbEnd,DbEnd=0 WHERE DbEnd<0")});
}

void TGridSONds::BuildQuery() {
  TGridSONdsCustom::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT Bil.NN,"), QStringLiteral("CASE Bil.NN WHEN 0 THEN Cor.Shifr ELSE '' END CorShifr,"),
                         QStringLiteral("CASE Bil.NN WHEN 0 THEN Cor.Name ELSE 'ИТОГО' END CorName,"),
                         FWithVat ? QStringLiteral("Bil.NdsBeg,Bil.NdsOb,Bil.NdsEnd,") : QString(),
                         QStringLiteral("Bil.DbBeg,Bil.CrBeg,Bil.DbOb,Bil.CrOb,Bil.DbEnd,Bil.CrEnd"),
                         QStringLiteral("FROM ") + ResultTable() + QStringLiteral(" Bil"),
                         SqlLeftJoinAllRef(QStringLiteral("Cor"), QStringLiteral("Bil.SprCor"), QStringLiteral("Bil.CodeCor")), order});
}

void TGridSONds::GetColumns(QStringList& List) {
  TGridSONdsCustom::GetColumns(List);
  List << QStringLiteral("Шифр;CorShifr;10") << QStringLiteral("Плательщик;CorName;20") << QStringLiteral("Нач.Дебет;DbBeg;12")
       << QStringLiteral("Нач.Кредит;CrBeg;12") << QStringLiteral("Начислено;DbOb;12") << QStringLiteral("Оплачено;CrOb;12")
       << QStringLiteral("Кон.Дебет;DbEnd;12") << QStringLiteral("Кон.Кредит;CrEnd;12");
}

// ---- TGridSONdsBlc ----

TGridSONdsBlc::TGridSONdsBlc(QWidget* Parent) : TGridSONds(Parent, true) {}

void TGridSONdsBlc::GetColumns(QStringList& List) {
  TGridSONdsCustom::GetColumns(List);
  List << QStringLiteral("Шифр;CorShifr;10") << QStringLiteral("Плательщик;CorName;20") << QStringLiteral("Нач.Дебет;DbBeg;12")
       << QStringLiteral("В т.ч.НДС;NdsBeg;12") << QStringLiteral("Нач.Кредит;CrBeg;12") << QStringLiteral("Начислено;DbOb;12")
       << QStringLiteral("В т.ч.НДС;NdsOb;12") << QStringLiteral("Оплачено;CrOb;12") << QStringLiteral("Кон.Дебет;DbEnd;12")
       << QStringLiteral("В т.ч.НДС;NdsEnd;12") << QStringLiteral("Кон.Кредит;CrEnd;12");
}
