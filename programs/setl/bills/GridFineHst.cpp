/*
 * Lists how penalties were accrued, through a temporary table that FillStatements fills and
 * BuildQuery reads back in tree order. Opening the list through SetQueryActive leads to
 * PrepareQuery, which builds the table and opens the select inside one FTmpBuild run. The filter's
 * condition is applied while the requirements are copied in, and the other rows are found from
 * those. Num tells the row kinds apart: 0 requirement, 1 bill, 2 payment, 3 penalty line. The sort
 * columns ending in Ord tie each row to its requirement and bill, so a new kind of row has to fill
 * them too.
 */
#include "GridFineHst.h"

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
#include "GridPacket.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace {

const QString kTmp = QStringLiteral("tmp_Tmp");

// Ignores case because SQL folds the case of unquoted names, so the field selected as NumDoc may
// come back as numdoc.
bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

// Turns NULL into '' and cuts blanks on both sides. The number filters and the inserted rows share
// this expression, so a number is filtered by the same trimmed text that the list shows.
QString Trimmed(const QString& Column) { return QStringLiteral("RTRIM(LTRIM(COALESCE(") + Column + QStringLiteral(",'')))"); }
// Sort key only; the shown number goes through Trimmed. Right alignment in 10 characters puts 9
// before 10, where plain text order would put 10 first. The width matches the VARCHAR(10) of
// NumFineOrd and NumDocOrd.
QString Ord(const QString& Column) { return SqlRightAlignExpr(QStringLiteral("COALESCE(") + Column + QStringLiteral(",'')"), 10); }

}  // namespace

TGridFineHst::TGridFineHst(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridFineHst"));
  DesignCaption = QStringLiteral("История начисления пени");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // QTmp fills the table and qSelect reads it. A temporary table is seen only by the session that
  // made it, so both queries must work on the same database.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  // Filter values are written into the statements as literals, so a colon inside one must not be
  // taken for a parameter mark.
  QTmp->SetParamCheck(false);
  qSelect->SetParamCheck(false);
  KeyFields = QStringLiteral("KeySrc");
  SetStoreColumns(true);
  // The rows are of four kinds and none has an edit window: the list only explains.
  SetActions(MakeActionSet({actFilter, actRefresh}));
  SetRights(MakeActionSet({actView, actFilter, actRefresh}));

  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
  // Counted anew at each call, so every field goes to the filter's end and the order of the calls
  // below is the order of the fields.
  const auto at = [flt] { return FltFieldCount(flt, nullptr); };
  // The column text goes into the condition as written, so it has to use the alias Bil that the
  // first INSERT of FillStatements gives to the bill table.
  const auto make = [&](const char* Class, const QString& Column, const char* Title, const char* Name) {
    TFltField* f = CreateFltField(QLatin1String(Class), flt, nullptr, Column, QString(), QString::fromUtf8(Title), QLatin1String(Name), at());
    f->SetIsOn(false);
    return f;
  };
  FltKeyBill = static_cast<TFltIntSimple*>(make("TFltIntSimple", QStringLiteral("Bil.KeyBill"), "Требование по пене", "FltKeyBill"));
  Fltflgdir = static_cast<TFltBoolean*>(make("TFltBoolean", QStringLiteral("bil.flgdir"), "Исходящие", "Fltflgdir"));
  Fltdatereg = static_cast<TFltDate*>(make("TFltDate", QStringLiteral("bil.datereg"), "Дата регистрации", "Fltdatereg"));
  Fltdatereg->EditMask = QStringLiteral("99/99/9999;1; ");
  Fltnumreg = AddFltString(flt, nullptr, at(), QStringLiteral("Fltnumreg"), QStringLiteral("Регистрационный №"), QString(),
                           Trimmed(QStringLiteral("Bil.NumReg")), FltOpt(fsoUpCase));
  Fltnumdem = AddFltString(flt, nullptr, at(), QStringLiteral("Fltnumdem"), QStringLiteral("№ договора"), QString(),
                           Trimmed(QStringLiteral("Bil.NumDem")), FltOpt(fsoUpCase));
  Fltcodepay = AddCorRefSelect(flt, nullptr, at(), QStringLiteral("Fltcodepay"), QStringLiteral("Плательщик из справочника"),
                               QStringLiteral("bil.sprpay"), QStringLiteral("bil.codepay"), false);
  Fltcodepay->SetIsOn(false);
  Fltpmonth = static_cast<TFltIntSimple*>(make("TFltIntSimple", QStringLiteral("bil.pmonth"), "Месяц", "Fltpmonth"));
  Fltpyear = static_cast<TFltIntSimple*>(make("TFltIntSimple", QStringLiteral("bil.pyear"), "Год", "Fltpyear"));
  Fltpacket = AddPacketFilter(flt, QStringLiteral("Bil.Packet"));
  FltPlace = AddFltString(flt, nullptr, at(), QStringLiteral("FltPlace"), QStringLiteral("Место"), QString(), QStringLiteral("Bil.Place"),
                          FltOpt(fsoUpCase));
  // Penalty requirements are the bills of the place "fine".
  FltPlace->Value = QStringLiteral("fine");
  // On from the start, so a fresh list takes only penalty requirements. With it off, bills of
  // other places that pass the remaining filters also become Num=0 rows.
  FltPlace->SetIsOn(true);
  // Limits the packet window to what the list itself is filtered by. A bound that is off is left
  // untouched and SelectPacket puts its wide default there: with only a lower date of 10.01.2020
  // the window covers 10.01.2020 to 01.01.2079. An empty place means packets of every place.
  Fltpacket->OnSelectorRange = [this](TDateTime& From, TDateTime& To, QString& Place) {
    if (Fltdatereg->GetIsOn()) {
      if (Fltdatereg->MinOn()) From = TDateTime(Fltdatereg->MinValue());
      if (Fltdatereg->MaxOn()) To = TDateTime(Fltdatereg->MaxValue());
    }
    Place = FltPlace->GetIsOn() ? FltPlace->Value.trimmed() : QString();
  };

  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    // The numbers are text fields, hence the explicit right alignment. Column may be null, which
    // gives an empty name and leaves the alignment alone.
    const QString f = Column ? Column->FieldName() : QString();
    if (Same(f, "NumDoc") || Same(f, "NumDem")) Alignment = taRightJustify;
  };
  CollectActions();
  resize(1000, 480);
}

// Defined here, where TAmbQuery is complete: the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
TGridFineHst::~TGridFineHst() = default;

// The statements depend on their order, as each works on rows left by the ones before.
// Requirements come first, then their penalty lines, then one bill row for each requirement and
// bill found in those lines. The bill rows are completed from Bill, their sort keys are copied to
// the penalty lines, and payments are joined to the finished bill rows. A requirement without
// penalty lines therefore stands alone. KeySrc holds the row's own key in its source table:
// KeyBill, keylsf or keylsp.
QStringList TGridFineHst::FillStatements(const QString& Where) {
  // Only the first INSERT gets the condition. An empty one must drop the word WHERE as well, and
  // then every bill is taken as a requirement.
  const QString w = Where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + Where;
  // These three columns are copied to every row under a requirement and lead the final sort, which
  // keeps its block together. KeyFine separates two requirements with the same date and number.
  const QString order = QStringLiteral("DateFineOrd,NumFineOrd,KeyFine");
  // In the penalty lines the names shift: ListFine.SumCalc, the accrued amount, goes to SumLst,
  // and ListFine.SumBase, the sum it was charged on, goes to SumCalc. SumLst holds the paid amount
  // on payment rows, so one column serves both kinds.
  return {
      QStringLiteral("CREATE TEMP TABLE ") + kTmp +
          QStringLiteral(" (DateFineOrd TIMESTAMP(0) NULL, NumFineOrd VARCHAR(10) NULL, KeyFine INT NULL, DateDocOrd TIMESTAMP(0) NULL,"
                         " NumDocOrd VARCHAR(10) NULL, KeyBill INT NULL, DateLstOrd TIMESTAMP(0) NULL, Num INT NULL, DocName VARCHAR(25) NULL,"
                         " KeySrc INT NULL, PMonth INT NULL, PYear INT NULL, SprPay INT NULL, CodePay INT NULL, ShifrPay VARCHAR(10) NULL,"
                         " NamePay VARCHAR(70) NULL, NumDoc VARCHAR(10) NULL, DateDoc TIMESTAMP(0) NULL, NumDem VARCHAR(10) NULL,"
                         " SumDoc NUMERIC(19,4) NULL, SumPay NUMERIC(19,4) NULL, SumStr NUMERIC(19,4) NULL, SumLst NUMERIC(19,4) NULL,"
                         " Fine REAL NULL, DateFine TIMESTAMP(0) NULL, NumDay INT NULL, SumCalc NUMERIC(19,4) NULL,"
                         " DateBegin TIMESTAMP(0) NULL, DateEnd TIMESTAMP(0) NULL)"),
      // The penalty requirements.
      QStringLiteral("INSERT INTO ") + kTmp +
          QStringLiteral(" (DateFineOrd,NumFineOrd,KeyFine,Num,DocName,KeySrc,PMonth,PYear,SprPay,CodePay,ShifrPay,NamePay,DateDoc,NumDoc,NumDem,"
                         "SumDoc,SumPay,SumStr,DateBegin,DateEnd) SELECT Bil.DateReg,") +
          Ord(QStringLiteral("Bil.NumReg")) + QStringLiteral(",Bil.KeyBill,0,") + SqlStrLiteral(QStringLiteral("Требование на пеню")) +
          QStringLiteral(",Bil.KeyBill,Bil.PMonth,Bil.PYear,COALESCE(Bil.SprPay,0),COALESCE(Bil.CodePay,0),left(Ref.Shifr,10),left(Ref.Name,70),"
                         "Bil.DateReg,left(") +
          Trimmed(QStringLiteral("Bil.NumReg")) + QStringLiteral(",10),left(") + Trimmed(QStringLiteral("Bil.NumDem")) +
          QStringLiteral(",10),Bil.SumPrc,Bil.SumPay,Bil.SumStr,Bil.DateBegin,Bil.DateEnd FROM Bill Bil LEFT OUTER JOIN allref Ref ON "
                         "(Ref.CodeSpr=Bil.SprPay AND Ref.Code=Bil.CodePay)") +
          w,
      // Its penalty lines.
      QStringLiteral("INSERT INTO ") + kTmp +
          QStringLiteral(" (DateFineOrd,NumFineOrd,KeyFine,KeyBill,DateLstOrd,Num,DocName,KeySrc,PMonth,PYear,SumLst,Fine,DateFine,NumDay,SumCalc)"
                         " SELECT F.DateFineOrd,F.NumFineOrd,F.KeyFine,Lst.KeyBill,Lst.DateFine,3,") +
          SqlStrLiteral(QStringLiteral("    Разноска пени")) +
          QStringLiteral(",Lst.keylsf,Lst.PMonth,Lst.PYear,Lst.SumCalc,Lst.Fine,Lst.DateFine,Lst.NumDay,Lst.SumBase FROM ListFine Lst JOIN ") + kTmp +
          QStringLiteral(" F ON F.Num=0 AND F.KeyFine=Lst.KeyFine"),
      // The bills the lines were computed on, once per requirement.
      QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral(" (DateFineOrd,NumFineOrd,KeyFine,KeyBill,Num,DocName,KeySrc) SELECT DISTINCT ") + order +
          QStringLiteral(",KeyBill,1,") + SqlStrLiteral(QStringLiteral(" Требование за охрану")) + QStringLiteral(",KeyBill FROM ") + kTmp +
          QStringLiteral(" WHERE Num=3"),
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" T SET DateDocOrd=Bil.DateReg,NumDocOrd=") + Ord(QStringLiteral("Bil.NumReg")) +
          QStringLiteral(",PMonth=Bil.PMonth,PYear=Bil.PYear,SprPay=COALESCE(Bil.SprPay,0),CodePay=COALESCE(Bil.CodePay,0),DateDoc=Bil.DateReg,"
                         "NumDoc=left(") +
          Trimmed(QStringLiteral("Bil.NumReg")) + QStringLiteral(",10),NumDem=left(") + Trimmed(QStringLiteral("Bil.NumDem")) +
          QStringLiteral(",10),Fine=Bil.Fine,DateFine=Bil.DateFine,SumDoc=Bil.SumPrc,SumPay=Bil.SumPay,SumStr=Bil.SumStr,"
                         "ShifrPay=left(Ref.Shifr,10),NamePay=left(Ref.Name,70) FROM Bill Bil LEFT OUTER JOIN allref Ref ON "
                         "(Ref.CodeSpr=Bil.SprPay AND Ref.Code=Bil.CodePay) WHERE T.Num=1 AND Bil.KeyBill=T.KeyBill"),
      QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" T SET DateDocOrd=B.DateDocOrd,NumDocOrd=B.NumDocOrd FROM ") + kTmp +
          QStringLiteral(" B WHERE T.Num=3 AND B.Num=1 AND B.KeyFine=T.KeyFine AND B.KeyBill=T.KeyBill"),
      // The payments of each bill, repeated under every requirement.
      QStringLiteral("INSERT INTO ") + kTmp +
          QStringLiteral(" (DateFineOrd,NumFineOrd,KeyFine,DateDocOrd,NumDocOrd,KeyBill,DateLstOrd,Num,DocName,KeySrc,SumLst,DateFine)"
                         " SELECT B.DateFineOrd,B.NumFineOrd,B.KeyFine,B.DateDocOrd,B.NumDocOrd,B.KeyBill,Lst.DatePay,2,") +
          SqlStrLiteral(QStringLiteral("    Разноска платежа")) + QStringLiteral(",Lst.keylsp,Lst.SumPay,Lst.DatePay FROM ListPay Lst JOIN ") + kTmp +
          QStringLiteral(" B ON B.Num=1 AND B.KeyBill=Lst.KeyBill")};
}

// Everything from filling to opening happens inside the function given to Run, because the select
// can be opened only while tmp_Tmp exists.
void TGridFineHst::PrepareQuery() {
  FTmpBuild.Run(QTmp.get(), kTmp, [this] {
    QString where;
    GetWhere(where);
    // A table of this name left in the session would make CREATE TEMP TABLE fail.
    DropTableQuiet(QTmp.get(), kTmp);
    // Sent as one text joined by semicolons, which keeps the order FillStatements relies on.
    RunQueryLines(QTmp.get(), false, {FillStatements(where).join(QStringLiteral(";\r\n"))});
    TGridTools::PrepareQuery();
    // This comes back to the override below while the build is running. It has to pass on to
    // TGridTools there, or PrepareQuery would start itself again.
    SetQueryActive(true);
  });
}

void TGridFineHst::SetQueryActive(bool Active) {
  // An opening from outside is turned into a full build, so the list is never opened over a
  // missing table; PrepareQuery then does the opening itself, hence the return.
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TGridFineHst::BuildQuery() {
  TGridTools::BuildQuery();
  // Replaces the SQL with a select that has no WHERE, since the filter already acted when the
  // table was filled. NULLS FIRST puts parents on top: a requirement has no DateDocOrd and a bill
  // row has no DateLstOrd. Num decides last, so for one bill a payment of 10.02 (2) stands above a
  // penalty line of 10.02 (3).
  qSelect->SQL().Assign({QStringLiteral("SELECT DocName,KeySrc,PMonth,PYear,ShifrPay,NamePay,NumDoc,DateDoc,NumDem,SumDoc,SumPay,SumStr,"),
                         QStringLiteral("SumLst,Fine,DateFine,NumDay,SumCalc,DateBegin,DateEnd FROM ") + kTmp,
                         QStringLiteral("ORDER BY DateFineOrd NULLS FIRST,NumFineOrd NULLS FIRST,KeyFine NULLS FIRST,DateDocOrd NULLS FIRST,"
                                        "NumDocOrd NULLS FIRST,KeyBill NULLS FIRST,DateLstOrd NULLS FIRST,Num")});
}

void TGridFineHst::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // Some columns change meaning with the row: DateFine is the payment date on payment rows, and
  // SumCalc, filled only on penalty lines, is the sum the penalty was charged on.
  List << QStringLiteral("Документ;DocName;20") << QStringLiteral("Рег.№;NumDoc;10") << QStringLiteral("Рег.дата;DateDoc;10")
       << QStringLiteral("Договор;NumDem;10") << QStringLiteral("Выставлено;SumDoc;14") << QStringLiteral("Сторнировано;SumStr;14")
       << QStringLiteral("Оплачено;SumPay;14") << QStringLiteral("Шифр;ShifrPay;10") << QStringLiteral("Плательщик;NamePay;30")
       << QStringLiteral("Месяц;PMonth;2") << QStringLiteral("Год;PYear;4") << QStringLiteral("Сумма;SumLst;14") << QStringLiteral("%;Fine;5")
       << QStringLiteral("С;DateFine;10") << QStringLiteral("Дней;NumDay;4") << QStringLiteral("С суммы;SumCalc;14")
       << QStringLiteral("Начало периода;DateBegin;10") << QStringLiteral("Конец периода;DateEnd;10");
}

void TGridFineHst::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // Shows at most three decimals and a blank for zero. Fine is a REAL, so 0.1 is held only
  // approximately and the format hides the tail.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("Fine")) : nullptr) f->SetDisplayFormat(QStringLiteral("0.###;; "));
}
