/*
 * Fills and prints five warehouse forms from spreadsheet templates: the write-off act, requisition
 * M-11, certificate 0504833, group act OS-1b and the statement for needs. RegisterStorExcelForms
 * gives each form its settings and a menu item; a click builds a fresh report object, and DocKey
 * tells it which document to print. Except for the statement, Execute first calls Prepare, which
 * clears the report, sets single values as parameters and hands row queries over as data sources,
 * and then runs the base Execute. The data sources point at queries the report object owns, so
 * these are closed only after the base Execute has returned.
 */
#include "PrStorExcel.h"

#include "ActSides.h"
#include "AmbDatabase.h"
#include "AmbUtils.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "Firm.h"
#include "GridTools.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "PrintBands.h"
#include "PrStorForms.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorPrintMenu.h"
#include "StrUtils.h"
#include "XLReport.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>

namespace {

// The captions are shared by the report constructors and RegisterStorExcelForms, so a form and its
// settings carry the same text. kSpravCaption and kVedCaption are also passed as template names:
// rewording either one changes the template that is asked for.
const QString kActCaption = QStringLiteral("Акт о списании материальных запасов");
const QString kM11Caption = QStringLiteral("Требование-накладная М-11");
const QString kSpravCaption = QStringLiteral("Справка по форме 0504833");
const QString kVedCaption = QStringLiteral("Ведомость мат. на нужды");

// Gives a scalar subquery in its own brackets, so that a caller can put it straight into a SELECT
// list and add an alias. If the current firm has no row, the column is NULL and the outer row
// still comes back.
QString CurFirmNameSql() {
  return QStringLiteral("(SELECT Name FROM Firm WHERE Code=") + SqlIntLiteral(CurrentFirmCode()) + QLatin1Char(')');
}

// The constructors call this once per object. The values set here survive Reset, which clears only
// what belongs to a single run.
void Setup(TXLObjectSimple* R, const QString& Template, const QString& Caption) {
  R->Arm = QStringLiteral("STOR");
  R->Comm = Caption;
  R->SetReportName(Template);
}

// Has to run before anything is filled in: every Prepare appends to DataSources, so without the
// clearing a second run on the same object would bind its queries twice and could keep parameters
// of the previous document.
void Reset(TXLReport* R) {
  R->ClearParams();
  R->DataSources.clear();
  R->MacroAfter.clear();
}

void SetText(TXLReport* R, const QString& Name, const QString& Value) { R->SetParam(Name, Variant(Value)); }

}  // namespace

// ---- act of write-off ----

TReppActSpMC::TReppActSpMC(QObject* Owner) : TXLObjectSimple(Owner), FTitle(std::make_unique<TAmbQuery>()), FLst(std::make_unique<TAmbQuery>()) {
  // The template name ends in a space, and Setup passes it on exactly as written.
  Setup(this, QStringLiteral("Акт "), kActCaption);
}

TReppActSpMC::~TReppActSpMC() = default;

// Takes the signatories from the settings and the document from two queries. The commission is
// read from StorRepCfg at this moment, so whatever AskActCommission changes must be stored there
// before the report is executed.
void TReppActSpMC::Prepare() {
  TXLReport* r = Report();
  Reset(r);
  r->MacroAfter = QStringLiteral("MacroPrAct");
  TCustomArm* arm = CurrentArm();
  // Without a current arm the head's name is taken as an empty string, so the parameter is still
  // set.
  SetText(r, QStringLiteral("BossFIO"), prband::Slashed(ShortenPersonName(arm ? arm->HeadName : QString())));
  const TStorRepCfg* cfg = StorRepCfg();
  // The parameter names are irregular: the first three members are spelled out, the last two
  // numbered. The arrays count from 0 and the settings from 1, so i = 3 fills "Dol4" and "FIO4"
  // from DolOf(4) and FioOf(4).
  const char* const dols[] = {"FirstDol", "SecondDol", "ThirdDol", "Dol4", "Dol5"};
  const char* const fios[] = {"FirstFIO", "SecondFIO", "ThirdFIO", "FIO4", "FIO5"};
  for (int i = 0; i < 5; ++i) {
    SetText(r, QLatin1String(dols[i]), cfg->DolOf(i + 1));
    SetText(r, QLatin1String(fios[i]), prband::Slashed(cfg->FioOf(i + 1)));
  }
  // Each member as "post / name /"; the first four in pairs closed by commas.
  const auto member = [cfg](int N) { return cfg->DolOf(N) + QLatin1Char(' ') + prband::Slashed(cfg->FioOf(N)); };
  SetText(r, QStringLiteral("Kom1"), member(1) + QLatin1Char(',') + member(2) + QLatin1Char(','));
  SetText(r, QStringLiteral("Kom2"), member(3) + QLatin1Char(',') + member(4) + QLatin1Char(','));
  // The fifth member ends the list, so unlike the two pairs it gets no closing comma.
  SetText(r, QStringLiteral("Kom3"), member(5));
  const QString key = SqlIntLiteral(DocKey);
  for (TAmbQuery* q : {FTitle.get(), FLst.get()}) {
    q->Close();
    q->SetDatabaseName(CurrentDatabaseName());
  }
  // The month names are written into the SQL as an array literal. PostgreSQL counts such an array
  // from 1, so the month number is the index as it stands: for a date in March, EXTRACT gives 3
  // and the third name is taken. The twelve names must therefore stay in calendar order.
  QStringList genitive;
  for (int m = 1; m <= 12; ++m) genitive << SqlStrLiteral(MonthNameGenitive(m));
  // Day, month and year are returned as separate columns, the year less 2000, so that 2024 comes
  // out as 24. The joins to the person and the warehouse are outer ones: a document with neither
  // still gives its title row.
  FTitle->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("u.NumReg,u.DateReg,EXTRACT(DAY FROM u.DateReg)::int Day1,"),
                        QStringLiteral("(ARRAY[") + genitive.join(QLatin1Char(',')) + QStringLiteral("])[EXTRACT(MONTH FROM u.DateReg)::int] Mes,"),
                        QStringLiteral("EXTRACT(YEAR FROM u.DateReg)::int-2000 God,u.Comm,u.SumAll,r.Name Sklad,a.Name NameRsp,"),
                        CurFirmNameSql() + QStringLiteral(" CurFirmName"), QStringLiteral("FROM stordoc u"),
                        QStringLiteral("LEFT OUTER JOIN AllRef a ON a.Code=u.RspSrc AND a.CodeSpr=3"),
                        QStringLiteral("LEFT OUTER JOIN Reference r ON r.Code=u.SklSrc"), QStringLiteral("WHERE u.KeyDoc=") + key});
  RunQuery(FTitle.get(), true);
  // The lines numbered 1, 2, … in the order of their keys.
  FLst->SQL().Assign({QStringLiteral("SELECT row_number() OVER (ORDER BY l.KeyLsn) nn,"),
                      QStringLiteral("n.Name MatName,n.Shifr Kod,UnitSymbol(r.StdName,r.Shifr) Edizm,l.CntPac Quantity,"),
                      QStringLiteral("l.CostDst Cost,l.SumDst SumAll,l.AccDst,l.AccSrc,l.Comm"), QStringLiteral("FROM storlsn l"),
                      QStringLiteral("LEFT OUTER JOIN nomenclature n ON n.KeyNom=l.NomDst"),
                      QStringLiteral("LEFT OUTER JOIN reference r ON r.Code=l.PacDst"), QStringLiteral("WHERE l.DocCode=") + key,
                      QStringLiteral("ORDER BY l.KeyLsn")});
  // The sources receive plain pointers, while FTitle and FLst stay the owners. Closing or
  // replacing either query before the base Execute has finished would take the data away from the
  // report.
  r->DataSources.push_back(TXLDataSource::Of(FTitle.get(), "QTitle", ""));
  r->DataSources.push_back(TXLDataSource::Of(FLst.get(), "QLst1", "Lst1_range"));
}

void TReppActSpMC::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
  FTitle->Close();
  FLst->Close();
}

// ---- requisition-waybill M-11 ----

TRepXls_::TRepXls_(QObject* Owner) : TXLObjectSimple(Owner), FLst(std::make_unique<TAmbQuery>()) {
  Setup(this, QStringLiteral("М-11"), kM11Caption);
}

TRepXls_::~TRepXls_() = default;

// The header values are copied into parameters, so a local query is enough for them. The lines are
// read later, during the base Execute, and so need the member FLst.
void TRepXls_::Prepare() {
  TXLReport* r = Report();
  Reset(r);
  const QString key = SqlIntLiteral(DocKey);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT f.Name, f.OKPO FROM Firm f WHERE f.Code=") + SqlIntLiteral(CurrentFirmCode())});
  RunQuery(&q, true);
  // Fields are read by position here: 0 is the name and 1 the OKPO, so the SELECT list must keep
  // this order. If the firm is not found, both parameters are set to empty text.
  SetText(r, QStringLiteral("FirmName"), q.Eof() ? QString() : q.Fields(0)->AsString().trimmed());
  SetText(r, QStringLiteral("OKPO"), q.Eof() ? QString() : q.Fields(1)->AsString().trimmed());
  q.Close();
  // The intermediary is looked up in the dictionary the document itself names (MedSpr), both
  // responsible persons in dictionary 3. Outer joins keep the document row when any of them is
  // absent.
  q.SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Doc.NumReg DocNum,Doc.DateReg DocDate,"), QStringLiteral("Med.Name MedName,"),
                  QStringLiteral("RspSrc.Name RspSrcName,RspDst.Name RspDstName"), QStringLiteral("FROM stordoc Doc"),
                  SqlLeftJoinAllRef(QStringLiteral("Med"), QStringLiteral("Doc.MedSpr"), QStringLiteral("Doc.MedCode")),
                  SqlLeftJoinAllRef(QStringLiteral("RspSrc"), QStringLiteral("3"), QStringLiteral("Doc.RspSrc")),
                  SqlLeftJoinAllRef(QStringLiteral("RspDst"), QStringLiteral("3"), QStringLiteral("Doc.RspDst")),
                  QStringLiteral("WHERE Doc.KeyDoc=") + key});
  RunQuery(&q, true);
  // Reads the current row of q through a reference, so it is usable only until q is closed below.
  // For a document that is not found it gives empty text instead of touching a field.
  const auto text = [&q](const char* F) { return q.Eof() ? QString() : prband::Text(&q, F); };
  SetText(r, QStringLiteral("DocNum"), text("DocNum"));
  SetText(r, QStringLiteral("DateDoc"), q.Eof() ? QString() : DateToStrDmy(prband::Date(&q, "DocDate")));
  SetText(r, QStringLiteral("Kogo"), text("MedName"));
  SetText(r, QStringLiteral("Otpustil"), prband::Slashed(ShortenPersonName(text("RspSrcName"))));
  SetText(r, QStringLiteral("Polutsil"), prband::Slashed(ShortenPersonName(text("RspDstName"))));
  q.Close();
  // The code has no values for these four parameters; they are set to empty text explicitly
  // because Reset has just cleared all parameters.
  for (const char* empty : {"InSbd", "OutSbd", "Treb", "Razr"}) SetText(r, QLatin1String(empty), QString());
  FLst->Close();
  FLst->SetDatabaseName(CurrentDatabaseName());
  // Account, quantity, price, sum, material and unit all come from the source side of the line.
  // The columns invnum and OfcKey are constants, there so that the row set has fields with these
  // names.
  FLst->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Lsn.AccSrc Acc,Lsn.CntSrc Cnt,Lsn.CostSrc Cost,Lsn.SumSrc SumBase,'' invnum, '' OfcKey,"),
                      QStringLiteral("Nom.Name Name,"), QStringLiteral("Ei.Shifr EiShifr,Ei.Name EiName"), QStringLiteral("FROM storlsn Lsn"),
                      SqlLeftJoin(QStringLiteral("Nomenclature Nom"), QStringLiteral("Nom.KeyNom=Lsn.NomSrc")),
                      SqlLeftJoin(QStringLiteral("Reference Ei"), QStringLiteral("Ei.Code=Lsn.PacSrc")),
                      QStringLiteral("WHERE Lsn.DocCode=") + key, QStringLiteral("ORDER BY Lsn.KeyLsn")});
  RunQuery(FLst.get(), true);
  r->DataSources.push_back(TXLDataSource::Of(FLst.get(), "lst", "lst_range"));
  r->MacroAfter = QStringLiteral("CalcHeight");
}

void TRepXls_::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
  FLst->Close();
}

// ---- certificate 0504833 ----

TRepSpravHead::TRepSpravHead(QObject* Owner) : TXLObjectSimple(Owner), FHdr(std::make_unique<TAmbQuery>()), FLst(std::make_unique<TAmbQuery>()) {
  Setup(this, kSpravCaption, kSpravCaption);
}

TRepSpravHead::~TRepSpravHead() = default;

// The lines come from two places: the accounting entries in BUHPROV, and the accounts on the lines
// themselves where there is no posting sum. Both are gathered in one temporary table, which is
// then read back as a single sorted list.
void TRepSpravHead::Prepare() {
  TXLReport* r = Report();
  Reset(r);
  const QString key = SqlIntLiteral(DocKey);
  for (TAmbQuery* q : {FHdr.get(), FLst.get()}) {
    q->Close();
    q->SetDatabaseName(CurrentDatabaseName());
  }
  // The legal entity of the document's accounting centre; the title is the document type's name.
  FHdr->SQL().Assign({QStringLiteral("SELECT Pay.Name CrName, Pay.Okpo, "), QStringLiteral("Pay.BuhDol,Pay.BuhFio,Ref.Name Title,"),
                      QStringLiteral("Doc.NumDem,Doc.DateDem"), QStringLiteral("FROM StorDoc Doc "),
                      QStringLiteral("LEFT OUTER JOIN AmbReg Reg ON Reg.Id=Doc.Reg"),
                      QStringLiteral("LEFT OUTER JOIN StorDocDef Ref ON Ref.keydoc=Doc.DefCode"),
                      QStringLiteral("LEFT OUTER JOIN Firm Pay ON Pay.Code=Reg.FirmCode"), QStringLiteral("WHERE Doc.KeyDoc = ") + key});
  RunQuery(FHdr.get(), true);
  // A missing document leaves a default date and empty texts, so the parameters below are set in
  // either case.
  const TDateTime dem = FHdr->Eof() ? TDateTime() : prband::Date(FHdr.get(), "DateDem");
  const QString numDem = FHdr->Eof() ? QString() : prband::Text(FHdr.get(), "NumDem");
  const QString title = FHdr->Eof() ? QString() : prband::Text(FHdr.get(), "Title");
  SetText(r, QStringLiteral("Title"), QStringLiteral("к документу \"") + title + QStringLiteral("\" от ") + DateToStrDmy(dem) +
                                          QStringLiteral(" № ") + numDem);
  // The date is decoded only when there is one; otherwise the parameter is just the opening word.
  // For day 5, month 3, year 2024 the result is that word, then 5, the third month's genitive name
  // and 2024.
  int y = 0, m = 0, d = 0;
  if (!dem.IsZero()) dem.DecodeDate(y, m, d);
  SetText(r, QStringLiteral("Date"),
          dem.IsZero() ? QStringLiteral("за ") : QStringLiteral("за %1 %2 %3").arg(d).arg(MonthNameGenitive(m)).arg(y));

  // The statements need the table's real name from TempTableName, while DropTableQuiet is given
  // the "#Dop" form. The two must refer to the same table.
  const QString dop = TempTableName(QStringLiteral("#Dop"));
  TAmbQuery build;
  build.SetDatabaseName(CurrentDatabaseName());
  // A temporary table lives as long as the database session, so one left from an earlier run would
  // make the CREATE fail. It is dropped first, quietly because normally there is none.
  DropTableQuiet(&build, QStringLiteral("#Dop"));
  // The account columns take their width from AccPathSize(), so they follow the configured length
  // of an account path instead of a fixed number.
  const QString width = QString::number(AccPathSize());
  RunQueryLines(&build, false,
                {QStringLiteral("CREATE TEMP TABLE ") + dop + QStringLiteral("("), QStringLiteral("Name VARCHAR(60) NULL,"), QStringLiteral("Cnt FLOAT NULL,"),
                 QStringLiteral("ZhoName VARCHAR(10) NULL,"), QStringLiteral("EmpName VARCHAR(100) NULL,"),
                 QStringLiteral("Deb VARCHAR(") + width + QStringLiteral(") NULL,"), QStringLiteral("DebCBC VARCHAR(25) NULL,"),
                 QStringLiteral("DebCOSGU CHAR(3) NULL,"), QStringLiteral("Cre VARCHAR(") + width + QStringLiteral(") NULL,"),
                 QStringLiteral("CreCBC VARCHAR(25) NULL,"), QStringLiteral("CreCOSGU CHAR(3) NULL,"), QStringLiteral("SumPrv NUMERIC(19,4) NULL"),
                 QStringLiteral(")")});
  // From here on the table exists, so any failure must drop it before the exception goes further;
  // otherwise it would stay in the session.
  try {
    // Shared start of both inserts. It supplies the first four values, and each insert adds the
    // other seven in the order of the column list: three for the debit, three for the credit, then
    // the sum. LEFT cuts the texts to the column widths, since PostgreSQL refuses a longer value
    // on insert. The alias Zho is used here but joined by each insert itself, because its key
    // comes from a different table each time.
    const QStringList head{QStringLiteral("INSERT INTO ") + dop + QStringLiteral("("), QStringLiteral("Name,ZhoName,EmpName,Cnt,"),
                           QStringLiteral("Deb,DebCBC,DebCOSGU,Cre,CreCBC,CreCOSGU,"), QStringLiteral("SumPrv"), QStringLiteral(") SELECT"),
                           QStringLiteral("LEFT(Nom.Name,60),LEFT(Zho.Shifr,10),LEFT(Emp.Name,100),Lst.Cnt,")};
    // The lines and their materials are inner joins: a line whose NomSrc matches no nomenclature
    // row gives no row in either insert. The person is an outer join, so a document without one
    // keeps its lines.
    const QStringList from{QStringLiteral("FROM StorDoc Doc "), SqlLeftJoinAllRef(QStringLiteral("Emp"), QStringLiteral("3"), QStringLiteral("Doc.rspsrc")),
                           QStringLiteral("JOIN StorLsn Lst ON Lst.DocCode=Doc.KeyDoc"),
                           QStringLiteral("JOIN Nomenclature Nom ON Nom.KeyNom=Lst.NomSrc")};
    // Each line by its entries, each entry with the line's full posting sum.
    RunQueryLines(&build, false,
                  head + QStringList{QStringLiteral("Prv.Deb,Prv.DebCBC,Prv.DebCOSGU,Prv.Cre,Prv.CreCBC,Prv.CreCOSGU,"), QStringLiteral("Lst.SumProv")} +
                      from +
                      QStringList{QStringLiteral("JOIN BUHPROV Prv ON Prv.HDoc_Id=Doc.KeyDoc"), QStringLiteral("AND lower(Prv.HTable_Id)='stordoc'"),
                                  QStringLiteral("AND Prv.Doc_Id=Lst.keylsn"), QStringLiteral("AND lower(Prv.Table_Id)='storlsn'"),
                                  QStringLiteral("LEFT OUTER JOIN BUHZHO Zho ON Zho.Id=Prv.ZhoCode"), QStringLiteral("WHERE Doc.KeyDoc=") + key});
    // A line without a posting sum by its own accounts and its operation's codes.
    RunQueryLines(&build, false,
                  head + QStringList{QStringLiteral("Lst.AccDst,Lst.CBC,Op.DebCOSGU,Lst.AccSrc,Lst.CBC,Op.CreCOSGU,"), QStringLiteral("Lst.SumProv")} +
                      from +
                      QStringList{QStringLiteral("LEFT OUTER JOIN buhdoper Op ON Op.HCode=Lst.Oper"),
                                  QStringLiteral("LEFT OUTER JOIN BUHZHO Zho ON Zho.Id=Op.ZhoCode"), QStringLiteral("WHERE Doc.KeyDoc=") + key,
                                  QStringLiteral("AND COALESCE(Lst.SumProv,0)=0")});
    // Sorting by material name and then by both accounts with their codes puts the rows of the two
    // inserts in one common order, so it does not matter which insert a row came from.
    FLst->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Tmp.EmpName,Tmp.Cnt,Tmp.ZhoName Zho,"),
                        QStringLiteral("Tmp.Deb,Tmp.DebCBC,Tmp.DebCOSGU,Tmp.Cre,Tmp.CreCBC,Tmp.CreCOSGU,"), QStringLiteral("Tmp.Name,"),
                        QStringLiteral("Tmp.SumPrv"), QStringLiteral("FROM ") + dop + QStringLiteral(" Tmp"), QStringLiteral("ORDER BY"),
                        QStringLiteral("Tmp.Name,Tmp.Deb,Tmp.DebCBC,Tmp.DebCOSGU,Tmp.Cre,Tmp.CreCBC,Tmp.CreCOSGU")});
    RunQuery(FLst.get(), true);
  } catch (...) {
    DropTableQuiet(&build, QStringLiteral("#Dop"));
    throw;
  }
  // The table goes before the report is printed, so FLst has to hold its rows by now; the drop
  // must not be moved above the RunQuery that opens it.
  DropTableQuiet(&build, QStringLiteral("#Dop"));
  // The accounts show with their budget code and COSGU.
  TAmbQuery* lst = FLst.get();
  // Deb and Cre get a display handler that joins three columns of the same row: for "Deb" these
  // are DebCBC, Deb and DebCOSGU. The stored value is left alone. The handler reads through lst at
  // the time of the call, so it follows the row being printed, and a NULL part counts as empty
  // text.
  for (const char* side : {"Deb", "Cre"})
    if (TField* f = lst->FindField(QLatin1String(side))) {
      const QString s = QLatin1String(side);
      f->OnGetText = [lst, s](TField& F, QString& Text, bool) {
        const auto val = [lst](const QString& N) {
          TField* x = lst->FindField(N);
          return x && !x->IsNull() ? x->AsString().trimmed() : QString();
        };
        Text = FullAccountText(val(s + QStringLiteral("CBC")), F.IsNull() ? QString() : F.AsString().trimmed(), val(s + QStringLiteral("COSGU")));
      };
    }
  r->DataSources.push_back(TXLDataSource::Of(FHdr.get(), "Hdr", ""));
  // The flag is set before push_back because the vector stores a copy; setting it on the local
  // afterwards would not reach the report. Only this source needs it, as only its fields have
  // display handlers.
  TXLDataSource lines = TXLDataSource::Of(FLst.get(), "Lst", "Lst_Range");
  lines.DisplayTexts = true;
  r->DataSources.push_back(lines);
}

void TRepSpravHead::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
  FHdr->Close();
  FLst->Close();
}

// ---- group act OS-1b ----

TRepStorOS_1b::TRepStorOS_1b(QObject* Owner)
    : TXLObjectSimple(Owner), FLst(std::make_unique<TAmbQuery>()), FChars(std::make_unique<TAmbQuery>()) {
  Setup(this, QStringLiteral("OS_1b"), OS1bCaption());
}

TRepStorOS_1b::~TRepStorOS_1b() = default;

// One row of the document supplies both sides of the act, then the lines are read, totalled and
// bound to two ranges. The local query is reused, so everything taken from the document row must
// be read before it is closed.
void TRepStorOS_1b::Prepare() {
  TXLReport* r = Report();
  Reset(r);
  const QString key = SqlIntLiteral(DocKey);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // A side's place is its subdivision or, when that has no name, its warehouse: COALESCE takes the
  // first one that is not NULL. The aliases come in Src and Dst pairs, which the side lambda below
  // picks by name.
  q.SQL().Assign({QStringLiteral("SELECT Doc.NumReg, Doc.DateReg, Doc.Osn, Doc.SprSrc, Doc.CodeSrc, Doc.SprDst, Doc.CodeDst,"),
                  QStringLiteral(" COALESCE(SbdS.Name, SklS.Name) SrcPlace, COALESCE(SbdD.Name, SklD.Name) DstPlace,"),
                  QStringLiteral(" ") + EmployeeNameExpr(QStringLiteral("EmpS")) + QStringLiteral(" SrcFio, EmpS.TabNum SrcTab,"),
                  QStringLiteral(" ") + EmployeeNameExpr(QStringLiteral("EmpD")) + QStringLiteral(" DstFio, EmpD.TabNum DstTab"),
                  QStringLiteral("FROM stordoc Doc"),
                  SqlLeftJoin(QStringLiteral("subdivision SbdS"), QStringLiteral("SbdS.keysbd=Doc.SbdSrc")),
                  SqlLeftJoin(QStringLiteral("subdivision SbdD"), QStringLiteral("SbdD.keysbd=Doc.SbdDst")),
                  SqlLeftJoin(QStringLiteral("Reference SklS"), QStringLiteral("SklS.Code=Doc.SklSrc")),
                  SqlLeftJoin(QStringLiteral("Reference SklD"), QStringLiteral("SklD.Code=Doc.SklDst")),
                  SqlLeftJoin(QStringLiteral("Employee EmpS"), QStringLiteral("EmpS.keyemp=Doc.RspSrc")),
                  SqlLeftJoin(QStringLiteral("Employee EmpD"), QStringLiteral("EmpD.keyemp=Doc.RspDst")),
                  QStringLiteral("WHERE Doc.KeyDoc=") + key});
  RunQuery(&q, true);
  const auto text = [&q](const char* F) { return q.Eof() ? QString() : prband::Text(&q, F); };
  // No row and no such field both give 0, which the side lambda reads as "no party named".
  const auto num = [&q](const char* F) { return q.Eof() || !q.FindField(QLatin1String(F)) ? 0 : q.FieldByName(QLatin1String(F))->AsInteger(); };
  const QString date = q.Eof() ? QString() : DateToStrDmy(prband::Date(&q, "DateReg"));
  SetText(r, QStringLiteral("DocNum"), text("NumReg"));
  SetText(r, QStringLiteral("DocDate"), date);
  // The stock leaves the warehouse and is taken on as assets on the document's date.
  SetText(r, QStringLiteral("AddDate"), date);
  SetText(r, QStringLiteral("ExitDate"), QString());
  SetText(r, QStringLiteral("Osnov"), text("Osn"));
  SetText(r, QStringLiteral("Maker"), QString());
  for (const char* empty : {"ResOsm", "PerPrilDoc", "ResSpis"}) SetText(r, QLatin1String(empty), QString());
  // A side the document names no party for is the own legal entity, signed by its accountant.
  const int own = CurrentFirmCode();
  // The accountant from the settings signs only for the own legal entity; a side with a named
  // party gets an empty signature.
  const QString buh = prband::Slashed(MfRepCfg()->BuhFIO());
  // Fills one side of the act, with P as part of each parameter name: "Out" gives FirmOutName,
  // OutBuhFIO, OutSbd, OutEmp and OutTabNum. A party needs both the dictionary and the code above
  // 0. With SprSrc = 2 and CodeSrc = 0, for example, the pair passed on is 1 and the own firm's
  // code.
  const auto side = [&](const QString& P, const char* Spr, const char* Code, const char* Place, const char* Fio, const char* Tab) {
    const bool party = num(Spr) > 0 && num(Code) > 0;
    AddActSideParams(*r, P, QStringLiteral("Firm") + P + QStringLiteral("Name"), party ? num(Spr) : 1, party ? num(Code) : own);
    SetText(r, P + QStringLiteral("BuhFIO"), party ? QString() : buh);
    SetText(r, P + QStringLiteral("Sbd"), text(Place));
    SetText(r, P + QStringLiteral("Emp"), PersonInitials(text(Fio)));
    SetText(r, P + QStringLiteral("TabNum"), text(Tab));
  };
  // Both calls read the document row through q, so they must stay above q.Close().
  side(QStringLiteral("Out"), "SprSrc", "CodeSrc", "SrcPlace", "SrcFio", "SrcTab");
  side(QStringLiteral("In"), "SprDst", "CodeDst", "DstPlace", "DstFio", "DstTab");
  AddActCommissionParams(*r);
  q.Close();
  // A line's source side is what leaves the warehouse; a line without a source item shows its destination.
  const auto bySide = [](const char* Src, const char* Dst) {
    return QStringLiteral("CASE WHEN COALESCE(l.NomSrc,0)<>0 THEN l.") + QLatin1String(Src) + QStringLiteral(" ELSE l.") + QLatin1String(Dst) +
           QStringLiteral(" END");
  };
  // Each destination account is listed once, in sorted order, and the condition leaves out NULL
  // and empty ones, so the joined text has no blank items between commas.
  q.SQL().Assign({QStringLiteral("SELECT DISTINCT l.AccDst FROM storlsn l WHERE l.DocCode=") + key +
                  QStringLiteral(" AND COALESCE(l.AccDst,'')<>'' ORDER BY 1")});
  RunQuery(&q, true);
  QStringList accounts;
  for (q.First(); !q.Eof(); q.Next()) accounts << FullAccountText(QString(), q.Fields(0)->AsString().trimmed(), QString());
  SetText(r, QStringLiteral("Account"), accounts.join(QLatin1Char(',')));
  q.Close();
  FLst->Close();
  FLst->SetDatabaseName(CurrentDatabaseName());
  // The numbering and the final ORDER BY use the same key, so ID runs 1, 2, 3 down the page.
  // Columns with no value for stock are typed constants, which keeps the field present with a
  // definite type. SumAll, Cost and SumRest are the same expression, so the three always agree.
  FLst->SQL().Assign({QStringLiteral("SELECT row_number() OVER (ORDER BY l.KeyLsn) ID, n.Name, n.Shifr NomNum, l.InvNum,"),
                      QStringLiteral(" ''::text AmrGroup, ''::text SerNum, NULL::int MnfDate, to_char(d.DateReg, 'DD.MM.YYYY') ActMY, ''::text Sroc, ''::text Exp,"),
                      QStringLiteral(" ") + bySide("CntSrc", "CntPac") + QStringLiteral(" Cnt, ") + bySide("CostSrc", "CostDst") + QStringLiteral(" Price, ") +
                          bySide("SumSrc", "SumDst") + QStringLiteral(" SumAll, ") + bySide("SumSrc", "SumDst") + QStringLiteral(" Cost,"),
                      QStringLiteral(" NULL::numeric Loss, ") + bySide("SumSrc", "SumDst") + QStringLiteral(" SumRest, NULL::int AmrMonth"),
                      QStringLiteral("FROM storlsn l JOIN stordoc d ON d.KeyDoc=l.DocCode"),
                      SqlLeftJoin(QStringLiteral("Nomenclature n"), QStringLiteral("n.KeyNom=") + bySide("NomSrc", "NomDst")),
                      QStringLiteral("WHERE l.DocCode=") + key, QStringLiteral("ORDER BY l.KeyLsn")});
  RunQuery(FLst.get(), true);
  // Totals are taken from the rows already fetched, so they cannot differ from what is printed.
  // Three lines with quantities 2, 1.5 and 1 give Kol = 3 and CntAll = 4.5. Without lines all
  // three totals are zero.
  double count = 0;
  Currency sum;
  int lines = 0;
  for (FLst->First(); !FLst->Eof(); FLst->Next()) {
    count += FLst->FieldByName(QStringLiteral("Cnt"))->AsFloat();
    sum += FLst->FieldByName(QStringLiteral("SumAll"))->AsCurrency();
    ++lines;
  }
  r->SetParam(QStringLiteral("Kol"), Variant(lines));
  r->SetParam(QStringLiteral("CntAll"), Variant(count));
  r->SetParam(QStringLiteral("SumAll"), Variant(sum));
  // Stock has no characteristics or precious metals of its own: the third table stays empty.
  FChars->Close();
  FChars->SetDatabaseName(CurrentDatabaseName());
  // WHERE false opens the query with its four columns but no rows, so the third range is bound to
  // a real, empty source.
  FChars->SQL().Assign({QStringLiteral("SELECT ''::text Name1, ''::text Name8, ''::text Name10, ''::text Name11 WHERE false")});
  RunQuery(FChars.get(), true);
  // The same lines feed two ranges, so a column added for one of them is available to the other as
  // well.
  r->DataSources.push_back(TXLDataSource::Of(FLst.get(), "Lst1", "Lst_range1"));
  r->DataSources.push_back(TXLDataSource::Of(FLst.get(), "Lst2", "Lst_range2"));
  r->DataSources.push_back(TXLDataSource::Of(FChars.get(), "Lst3", "Lst_range3"));
}

void TRepStorOS_1b::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
  FLst->Close();
  FChars->Close();
}

// ---- statement for needs ----

TRepVedomost::TRepVedomost(QObject* Owner) : TXLObjectSimple(Owner) { Setup(this, kVedCaption, kVedCaption); }

// There is nothing to prepare: the report runs with no parameters, data sources or closing macro,
// and DocKey is not used.
void TRepVedomost::Execute(bool Print, bool Dialog) {
  Reset(Report());
  TXLObjectSimple::Execute(Print, Dialog);
}

// ---- registration ----

namespace {

// The commission of the act, members 1 to 5, from a list window only.
bool AskActCommission(QWidget* Source) {
  // With any other window, or none at all (the cast of a null pointer is null), nothing is asked
  // and the act takes the commission already in the settings.
  if (!qobject_cast<TGridTools*>(Source)) return true;
  TStorRepCfg* cfg = StorRepCfg();
  TFormStorCfgActSp dialog;
  dialog.pRab->hide();
  for (int i = 0; i < 5; ++i) {
    dialog.EDol[i]->setText(cfg->DolOf(i + 1));
    dialog.EFIO[i]->setText(cfg->FioOf(i + 1));
  }
  // Cancelling returns false before anything is written, so the settings keep their former
  // members.
  if (!dialog.Run()) return false;
  for (int i = 0; i < 5; ++i) {
    cfg->SetDolOf(i + 1, dialog.EDol[i]->text().trimmed());
    cfg->SetFioOf(i + 1, dialog.EFIO[i]->text().trimmed());
  }
  return true;
}

// Creates the menu item for one report class. The class is a template parameter because the click
// handler constructs the object itself, so no report exists until the item is used.
template <class TReport>
QAction* FormItem(QObject* Owner, const QString& Name, const TRepCfgList::TKinds& Kinds, bool WithComponent,
                  bool (*Dialog)(QWidget*) = nullptr) {
  // The handler may run long after this call, so the component is held through a QPointer, which
  // turns null if the component is destroyed. The source window is then null too, as it is for a
  // form registered without a component.
  QPointer<TStorPrintComponent> component = WithComponent ? StorPrintComponentOf(Owner) : nullptr;
  TRepMenuItem* item = RepCfgList().CreateMenuItem(
      Owner, Name,
      [component, Dialog](QObject* Sender) {
        TReport rep;
        QWidget* source = component ? component->Source.data() : nullptr;
        // The report is a local of the click and is passed by reference, so the call has to finish
        // with it before returning. The first callback puts the chosen document key into DocKey;
        // the last one is an empty function when the form has no dialog.
        StorExcelFormClick(
            Sender, rep, source, [&rep](int Key) { rep.DocKey = Key; },
            Dialog ? std::function<bool()>([Dialog, source] { return Dialog(source); }) : std::function<bool()>());
      },
      Kinds);
  item->setObjectName(QStringLiteral("nXL") + Name);
  return item;
}

}  // namespace

// Each name appears twice, once in the settings table and once in the print form registration, and
// the two spellings must match. The macros registered at the end are those that Prepare names in
// MacroAfter for the act and for M-11.
void RegisterStorExcelForms() {
  // The struct below keeps captions by reference, so this one needs a named string that lives
  // until the loop is done.
  const QString os1b = OS1bCaption();
  const struct {
    const char* Name;
    const QString& Caption;
  } cfgs[] = {{"ActSpMC", kActCaption},
              {"TrNklM11", kM11Caption},
              {"SpravHead", kSpravCaption},
              {"Vedomost", kVedCaption},
              {"fos_1b", os1b}};
  for (const auto& c : cfgs) RegisterRepCfg(QLatin1String(c.Name), {.Caption = c.Caption});
  RegisterStorExcelPrintForm(QStringLiteral("ActSpMC"), [](QObject* Owner, const TRepCfgList::TKinds& Kinds) {
    // Only the act passes a dialog, so only here is the commission asked for before printing.
    return FormItem<TReppActSpMC>(Owner, QStringLiteral("ActSpMC"), Kinds, true, AskActCommission);
  });
  RegisterStorExcelPrintForm(QStringLiteral("TrNklM11"), [](QObject* Owner, const TRepCfgList::TKinds& Kinds) {
    return FormItem<TRepXls_>(Owner, QStringLiteral("TrNklM11"), Kinds, true);
  });
  RegisterStorExcelPrintForm(QStringLiteral("fos_1b"), [](QObject* Owner, const TRepCfgList::TKinds& Kinds) {
    return FormItem<TRepStorOS_1b>(Owner, QStringLiteral("fos_1b"), Kinds, true);
  });
  RegisterStorExcelPrintForm(QStringLiteral("SpravHead"), [](QObject* Owner, const TRepCfgList::TKinds& Kinds) {
    return FormItem<TRepSpravHead>(Owner, QStringLiteral("SpravHead"), Kinds, true);
  });
  // The statement has no print component: its print kinds have no window to print from.
  RegisterStorExcelPrintForm(QStringLiteral("Vedomost"), [](QObject* Owner, const TRepCfgList::TKinds& Kinds) {
    return FormItem<TRepVedomost>(Owner, QStringLiteral("Vedomost"), Kinds, false);
  });
  // The forms' layouts are their templates' own; nothing is left to do after the build.
  for (const char* macro : {"MacroPrAct", "CalcHeight"}) RegisterXLMacro(QLatin1String(macro), [](TXLWorkbook&) {});
}
