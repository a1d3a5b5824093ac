/*
 * Produces the journal of operations for invoices, on screen and as a printed form. PrepareQuery
 * collects the postings into a temporary table, adds subtotals and a grand total as extra rows
 * marked by NN, opens the grid's query on it and drops the table again. SetupFields and the sort
 * order depend on NN (0 entry, 1 subtotal, 2 total), and the form's heading is filled from the
 * filters just before printing. Execute takes direction and workplaces from the invoice section
 * before it starts the window.
 */
#include "GridJO0511802ByBil.h"

#include "AmbDBGridView.h"
#include "BandedHeader.h"
#include "AmbQuery.h"
#include "BandLabel.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "Budget.h"
#include "BuhGetText.h"
#include "BuhSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "DocCounterparty.h"
#include "Firm.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridJO0511802.h"
#include "GridPrintParms.h"
#include "PrintPanel.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StatementParts.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <memory>

namespace {

// Gives each window its own table name, so two journals open on one session do not drop each
// other's work table.
int NextMoNumber() {
  static int n = 0;
  return ++n;
}

// A check box filter counts as ticked only when it is switched on, has a value and that value is
// true; a null pointer is simply not ticked.
bool Checked(const TFltBoolean* F) { return F && F->GetIsOn() && !F->IsNull && F->Value; }

}  // namespace

TGridJO0511802ByBil::TGridJO0511802ByBil(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridJO0511802ByBil"));
  setWindowTitle(QStringLiteral("Журнал операций по СФ"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  AskFilter = true;
  SetActions(MakeActionSet({actFilter, actPrint}));
  SetRights(MakeActionSet({actView, actFilter, actPrint}));
  SetStoreColumns(true);
  FMo = QStringLiteral("tmp_MOBil%1").arg(NextMoNumber());
  FTableText = std::make_unique<TTableIdGetText>();
  FTableText->ShowHeader = true;

  TDBFlt* flt = EnsureDBFlt(this);
  // Two filter groups divide the fields by what they restrict: this one holds conditions on the
  // invoice (Bil), the second one conditions on the posting (Prv).
  TFltField* bil = CreateFltField(QStringLiteral("TFltLook"), flt, nullptr, QString(), QString(), QStringLiteral("Фильтр на СФ"), QStringLiteral("FltBil"),
                                  FltFieldCount(flt, nullptr));
  FltDir = AddBilDirFilter(flt, bil, QStringLiteral("Bil.FlgDir"));
  FltPlace = AddBilPlaceFilter(flt, bil, QStringLiteral("Bil.Place"));
  FltPlace->SetUsrEdit(false);
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Bil.DateReg"), bil);
  FltCodeType = AddBilCodeTypeFilter(flt, bil, QStringLiteral("Bil.CodeType"));
  TFltField* prv = CreateFltField(QStringLiteral("TFltLook"), flt, nullptr, QString(), QString(), QStringLiteral("Фильтр на проводки"), QStringLiteral("FltProv"),
                                  FltFieldCount(flt, nullptr));
  FltZho = AddPrvZhoFilter(flt, QStringLiteral("Prv.ZhoCode"), prv);
  FltSrcFin = AddSrcFinFilter(flt, prv, -1, QStringLiteral("SrcFin"));
  // Its condition is written by GetWhere, once for each side's account; left in the ordinary
  // filter SQL it would also be written with the plain name SrcFin, which exists on both joined
  // accounts.
  if (FltSrcFin) FltSrcFin->ToSQL = false;
  FltAllByAcc = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, prv, QStringLiteral("AllByAcc"), QString(),
                                                          QStringLiteral("Итого по субсчетам"), QStringLiteral("FltAllByAcc"), FltFieldCount(flt, prv)));
  // This is a switch for the subtotals and not a condition: AllByAcc is no column of the query, so
  // it must not reach the SQL.
  FltAllByAcc->ToSQL = false;

  // The texts of LMOShifr, LAcc and LDateProp given here last only until BeforePrintGrid replaces
  // them; the unnamed labels stay as they are.
  LMOShifr = FormLineLabel(TitlePP, "LMOShifr", QStringLiteral("Журнал операций"), 160, 4, 420, taCenter);
  LAcc = FormLineLabel(TitlePP, "LAcc", QStringLiteral("по"), 160, 24, 420, taCenter);
  LDateProp = FormLineLabel(TitlePP, "LDateProp", QStringLiteral("за MMMM YYYY г."), 160, 44, 420, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("КОДЫ"), 620, 4, 100, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Форма по ОКУД"), 500, 24, 116, taRightJustify);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("0511802"), 620, 24, 100, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Дата"), 500, 44, 116, taRightJustify);
  LDate = FormLineLabel(TitlePP, "LDate", QString(), 620, 44, 100, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Учреждение"), 4, 64, 150);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("по ОКПО"), 500, 64, 116, taRightJustify);
  LFirmShifr = FormLineLabel(TitlePP, "LFirmShifr", QString(), 620, 64, 100, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Структурное подразделение"), 4, 84, 200);
  LFirmName = FormLineLabel(TitlePP, "LFirmName", QString(), 210, 84, 286);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Главный распорядитель (распорядитель)"), 4, 104, 280);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("по РПБС"), 500, 104, 116, taRightJustify);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Единица измерения: руб."), 4, 124, 250);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("по ОКЕИ"), 500, 124, 116, taRightJustify);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("383"), 620, 124, 100, taCenter);
  TitlePP->resize(TitlePP->width(), 148);
  JournalSignatureLabels(FooterPP);
  FooterPP->resize(FooterPP->width(), 90);
  CollectActions();
  resize(1000, 480);
}

TGridJO0511802ByBil::~TGridJO0511802ByBil() = default;

int TGridJO0511802ByBil::Execute() {
  // The section's direction and workplaces must be in the filter before the base class starts the
  // window, so that the first reading already respects them.
  ApplySectionFilters();
  return TGridPrint::Execute();
}

void TGridJO0511802ByBil::ApplySectionFilters() {
  TBilCustomSection* s = BilSection();
  // With no section the direction is 0 and the list of workplaces empty.
  SetDirectionFilter(FltDir, s ? s->FlgDirBill : 0);
  FltPlace->SetPlaces(s ? s->FltPlaceBill : QString());
}

// Gathers the conditions as separate parts and joins them with AND. The base text is put in
// brackets so that an OR inside it cannot loosen the others. The result may be empty and carries
// no WHERE keyword, which PrepareQuery adds itself.
void TGridJO0511802ByBil::GetWhere(QString& Text) {
  TGridPrint::GetWhere(Text);
  QStringList parts;
  if (!Text.trimmed().isEmpty()) parts << QLatin1Char('(') + Text + QLatin1Char(')');
  // A budget code of 0 means no restriction by budget.
  if (CurrentBudCode() != 0) parts << QStringLiteral("Prv.BudCode=") + SqlIntLiteral(CurrentBudCode());
  if (FltSrcFin && FltSrcFin->GetIsOn()) {
    // The source of finance of either side's account.
    const QString field = FltSrcFin->FieldName;
    for (const char* side : {"Deb.SrcFin", "Cre.SrcFin"}) {
      // The one filter is made to write its condition twice by changing its field name for a
      // moment; the original name is put back after the loop, so the field itself looks unchanged
      // to other code.
      FltSrcFin->FieldName = QLatin1String(side);
      if (const QString sql = FltSrcFin->GetSql(); !sql.trimmed().isEmpty()) parts << QLatin1Char('(') + sql + QLatin1Char(')');
    }
    FltSrcFin->FieldName = field;
  }
  // Deb and Cre come from outer joins, so a posting whose account is not in the chart has NULL
  // here; COALESCE turns it into 0 and the posting stays in the journal.
  if (BuhSection() && BuhSection()->HasRptDel()) parts << QStringLiteral("COALESCE(Deb.RptDel,0)=0") << QStringLiteral("COALESCE(Cre.RptDel,0)=0");
  Text = parts.join(QStringLiteral(" AND "));
}

// Works in stages whose order matters: entries, counterparty names, optional subtotals, grand
// total, opening, cleaning up. For two postings of 100 and 50 on the same accounts, the table ends
// with two rows NN=0, one NN=1 of 150 and one NN=2 of 150. If the total also counted the subtotal
// it would show 300.
void TGridJO0511802ByBil::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(qMax(AccPathSize(), 1)) + QStringLiteral(") COLLATE \"C\" NULL");
  QString where;
  GetWhere(where);
  try {
    // Dropping first removes a table left behind by an earlier reading that was broken off, which
    // would make CREATE fail.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("DROP TABLE IF EXISTS ") + FMo + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + FMo +
                       QStringLiteral(" (NN SMALLINT NULL,KeyProv INT NULL,HTable_Id VARCHAR(30) NULL,HDoc_Id INT NULL,DateDoc TIMESTAMP(0) NULL,"
                                      "NumDoc VARCHAR(10) NULL,DateReg TIMESTAMP(0) NULL,Deb ") +
                       acc + QStringLiteral(",DebCBC VARCHAR(25) NULL,DebCOSGU VARCHAR(3) NULL,Cre ") + acc +
                       QStringLiteral(",CreCBC VARCHAR(25) NULL,CreCOSGU VARCHAR(3) NULL,SumPrv NUMERIC(19,4) NULL,Ind VARCHAR(") +
                       QString::number(qMax(AllRefNameSize(), 1)) + QStringLiteral(") NULL,Comm VARCHAR(140) NULL);")});
    // The inner join to bill both limits the journal to postings whose header document is an
    // invoice and supplies the alias Bil that the invoice filters refer to. The accounts are
    // joined on path and chart together, only to serve the conditions. The comment is cut to the
    // 140 characters of its column.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("INSERT INTO ") + FMo + QStringLiteral("(NN,KeyProv,HTable_Id,HDoc_Id,DateDoc,NumDoc,DateReg,Deb,DebCBC,DebCOSGU,Cre,CreCBC,CreCOSGU,SumPrv,Comm)"),
                   QStringLiteral("SELECT 0,Prv.KeyProv,Prv.HTable_Id,Prv.HDoc_Id,Prv.DateDoc,Prv.NumDoc,Prv.DateReg,Prv.Deb,Prv.DebCBC,Prv.DebCOSGU,"),
                   QStringLiteral("Prv.Cre,Prv.CreCBC,Prv.CreCOSGU,Prv.SumPrv,left(Prv.Comm,140)"), QStringLiteral("FROM BUHPROV Prv"),
                   QStringLiteral("JOIN bill Bil ON Bil.KeyBill=Prv.HDoc_Id AND lower(Prv.HTable_Id)='bill'"),
                   QStringLiteral("LEFT OUTER JOIN buhplan Deb ON Deb.Path=Prv.Deb AND Prv.Plan_Id=Deb.Plan_Id"),
                   QStringLiteral("LEFT OUTER JOIN buhplan Cre ON Cre.Path=Prv.Cre AND Prv.Plan_Id=Cre.Plan_Id"),
                   where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where});
    // The names are filled while the table holds entries only. Subtotal rows have no document
    // behind them and bring their own text in Ind.
    FillDocCounterpartyNames(q.get(), QStringLiteral("bill"), FMo, QStringLiteral("HTable_Id"), QStringLiteral("HDoc_Id"), QStringLiteral("Ind"));
    // Subtotals group by the full set of account parts, so two postings to the same account with
    // different CBC or COSGU values get separate lines. The grand total after them is added in any
    // case: a SUM without GROUP BY returns one row even when there are no entries, with an empty
    // sum.
    if (Checked(FltAllByAcc))
      RunQueryLines(q.get(), false,
                    {QStringLiteral("INSERT INTO ") + FMo + QStringLiteral("(NN,Ind,Deb,DebCBC,DebCOSGU,Cre,CreCBC,CreCOSGU,SumPrv)"),
                     QStringLiteral("SELECT 1,'Итого по счетам',Deb,DebCBC,DebCOSGU,Cre,CreCBC,CreCOSGU,SUM(SumPrv) FROM ") + FMo,
                     QStringLiteral("GROUP BY Deb,DebCBC,DebCOSGU,Cre,CreCBC,CreCOSGU")});
    // The total counts the entries, never the subtotals.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("INSERT INTO ") + FMo + QStringLiteral("(NN,Cre,SumPrv) SELECT 2,'Итого',SUM(SumPrv) FROM ") + FMo + QStringLiteral(" WHERE NN<>1")});
  } catch (...) {
    // A failure during the cleaning up is swallowed so that the caller receives the error that
    // caused it; the throw below passes on that first exception.
    try {
      q->Close();
      RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + FMo});
    } catch (...) {
    }
    throw;
  }
  // Asks for the columns to be built again with this reading, which brings RebuildColumns and its
  // banded header into play.
  SetRebuildColumns(true);
  PrepareAndOpenQuery();
  try {
    // The drop has to wait until the grid's query has been opened on the table. Its failure is
    // ignored, because the next reading begins by dropping the table anyway.
    q->Close();
    RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + FMo});
  } catch (...) {
  }
}

void TGridJO0511802ByBil::BuildQuery() {
  TGridPrint::BuildQuery();
  // NN leads the order, so subtotals follow all entries and the grand total closes the list
  // whatever their empty dates are. NULLS FIRST is spelled out because PostgreSQL puts NULLs last
  // in an ascending sort.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("NN,KeyProv,DateDoc,NumDoc,HTable_Id,HDoc_Id,Ind,DateReg,"), QStringLiteral("Deb,DebCBC,DebCOSGU,"),
                         QStringLiteral("Cre,CreCBC,CreCOSGU,"), QStringLiteral("Comm,SumPrv"), QStringLiteral("FROM ") + FMo,
                         QStringLiteral("ORDER BY NN,DateDoc NULLS FIRST,NumDoc NULLS FIRST,DateReg NULLS FIRST,Deb NULLS FIRST,Cre NULLS FIRST")});
}

void TGridJO0511802ByBil::GetColumns(QStringList& List) {
  // The list is cleared, so the journal has just these columns; the CBC and COSGU fields are
  // selected but get no columns of their own.
  List.clear();
  List << QStringLiteral("Дата;DateDoc;10") << QStringLiteral("Номер;NumDoc;8") << QStringLiteral("Наименование;HTable_Id;16")
       << QStringLiteral("Наименование показателя;Ind;20") << QStringLiteral("Содержание операции;Comm;26") << QStringLiteral("Дебет;Deb;14")
       << QStringLiteral("Кредит;Cre;14") << QStringLiteral("Сумма;SumPrv;12");
}

void TGridJO0511802ByBil::RebuildColumns() {
  TGridPrint::RebuildColumns();
  // Names the band above a column: three columns share the document band and two the account band,
  // and an empty result means no band. The field names are compared in lower case.
  const auto band = [](const QString& f) -> QString {
    if (f == QLatin1String("datedoc") || f == QLatin1String("numdoc") || f == QLatin1String("htable_id")) return QStringLiteral("Документ");
    if (f == QLatin1String("deb") || f == QLatin1String("cre")) return QStringLiteral("Номер счета");
    return {};
  };
  SetBandedHeader(Grid, band, false, [](const QString& f) { return f == QLatin1String("ind") || f == QLatin1String("comm"); });
}

void TGridJO0511802ByBil::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("HTable_Id")))
    f->OnGetText = [this, DataSet](TField& F, QString& Text, bool) {
      // Only entries name a document kind. On subtotal and total rows HTable_Id is NULL, so the
      // raw text, normally blank, is shown without asking FTableText for a name.
      if (DataSet->FieldByName(QStringLiteral("NN"))->AsInteger() != 0) {
        Text = F.AsString().trimmed();
        return;
      }
      Text.clear();
      FTableText->GetText(F, Text, true);
    };
  // Debit and credit are displayed through helper objects made for this data set. They are kept in
  // members, and each call replaces those of the previous reading.
  const auto acc = [DataSet](const char* Side) { return TAccGetText::ForSide(DataSet, Side); };
  FDebText = acc("Deb");
  FCreText = acc("Cre");
}

void TGridJO0511802ByBil::AfterReopen() {
  TGridPrint::AfterReopen();
  // The title is built from the bare name again, so captions of filters that have since been
  // turned off do not pile up.
  QString t = QStringLiteral("Журнал операций по СФ");
  if (FltZho && FltZho->GetIsOn()) t += QLatin1Char(' ') + FltZho->GetSqlCaption();
  if (FltDateReg && FltDateReg->GetIsOn()) t += QLatin1Char(' ') + FltDateReg->GetSqlCaption();
  setWindowTitle(t);
}

TCustomGridPrintParms* TGridJO0511802ByBil::CreatePrintParms() { return JournalPrintParms(TGridPrint::CreatePrintParms()); }

// Fills the heading at print time, so it shows the filters in force at that moment. Labels whose
// filter is off are emptied instead of keeping text from an earlier printing.
void TGridJO0511802ByBil::BeforePrintGrid() {
  TGridPrint::BeforePrintGrid();
  LMOShifr->SetCaption(QStringLiteral("Журнал операций") + (FltZho && FltZho->GetIsOn() ? QLatin1Char(' ') + FltZho->GetSqlCaption() : QString()));
  LAcc->SetCaption(FltCodeType && FltCodeType->GetIsOn() ? QStringLiteral("по ") + FltCodeType->GetSqlCaption() : QString());
  LDateProp->SetCaption(FltDateReg && FltDateReg->GetIsOn() ? FltDateReg->GetSqlCaption() : QString());
  // This is the day of printing, not the end of the journal's period, which appears in LDateProp.
  LDate->SetCaption(FormatDateTime(QStringLiteral("dd.mm.yyyy"), TDateTime::Today()));
  const TTableRec* firm = CurrentFirmRecord();
  LFirmShifr->SetCaption(FieldTextOf(firm, QStringLiteral("Okpo")).trimmed());
  LFirmName->SetCaption(FieldTextOf(firm, QStringLiteral("name")).trimmed());
}
