/*
 * Fills the journal's workbook from the table behind the window's grid, where nn tells the rows
 * apart: 1 for accounts and their entries, 2 for pairs of accounts, 3 for the grand total. A menu
 * click builds a TRepZhoOper, hands it the grid and the captions and calls Execute, where Prepare
 * sets up the five sources before the base class takes over. Rows that need readable texts are
 * copied into in-memory tables first, and the workbook reads those copies. Range and parameter
 * names in Prepare and in the demo template have to agree.
 */
#include "PrZhoOper.h"

#include "AmbQuery.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "Firm.h"
#include "FldRec.h"
#include "FltNumeric.h"
#include "GridJO0511802.h"
#include "MTable.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "XLObjectSimple.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <xlsxwriter.h>

QString ZhoOperReportName() { return QStringLiteral("Журнал операций"); }

namespace {

// The casts to varchar(120) leave room for the texts that CopyWithTexts writes over the codes in
// HTable_Id, Deb and Cre.
const QString kListColumns = QStringLiteral(
    "Acc,Cbc,NN,NN1,KeyProv,DateDoc,NumDoc,CAST(HTable_Id AS varchar(120)) HTable_Id,NameDoc,HDoc_Id,Ind,DateReg,"
    "Comm,SumDebBeg,SumCreBeg,CAST(Deb AS varchar(120)) Deb,DebCBC,DebCOSGU,CAST(Cre AS varchar(120)) Cre,CreCBC,CreCOSGU,"
    "SumPrv,SumDebEnd,SumCreEnd,PlpCode");
const QString kSums = QStringLiteral("SumPrv,SumDebBeg,SumDebEnd,SumCreBeg,SumCreEnd");
// Absolute values keep amounts from cancelling out: SumPrv 5 with SumDebEnd -5 gives 10 and the
// row stays, while a row of nulls and zeros gives 0 and is dropped. The text begins with AND, so
// it has to follow a WHERE condition.
const QString kNotZero = QStringLiteral(
    "AND abs(COALESCE(SumPrv,0))+abs(COALESCE(SumDebBeg,0))+abs(COALESCE(SumDebEnd,0))+abs(COALESCE(SumCreBeg,0))+abs(COALESCE(SumCreEnd,0))>0");

}  // namespace

// ==== TRepZhoOper ====

TRepZhoOper::TRepZhoOper(QObject* Owner) : TXLObjectSimple(Owner) {
  if (TVirtualArm* arm = CurrentVirtualArm()) Arm = arm->GetArmLabel();
  else Arm = CurArmLabel;
  SetReportName(ZhoOperReportName());
  const auto query = [] {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    q->SetParamCheck(true);
    return q;
  };
  FHdr = query();
  FObor = query();
  FAcc = query();
  FCbc = query();
  FLst = query();
  FOborText = std::make_unique<TMTable>();
  FLstText = std::make_unique<TMTable>();
}

TRepZhoOper::~TRepZhoOper() = default;

// Source must supply Deb and Cre; the CBC, COSGU and HTable_Id fields may be missing, as HTable_Id
// is in FObor.
void TRepZhoOper::CopyWithTexts(TDataSet* Source, TMTable* Dest) {
  Dest->Close();
  Dest->CopyDataSet(Source);
  const auto side = [Dest](const char* Acc) {
    TField* f = Dest->FindField(QLatin1String(Acc));
    TField* cbc = Dest->FindField(QLatin1String(Acc) + QStringLiteral("CBC"));
    TField* cosgu = Dest->FindField(QLatin1String(Acc) + QStringLiteral("COSGU"));
    return FullAccountText(cbc ? cbc->AsString().trimmed() : QString(), f->AsString().trimmed(), cosgu ? cosgu->AsString().trimmed() : QString());
  };
  TField* table = Dest->FindField(QStringLiteral("HTable_Id"));
  for (Dest->First(); !Dest->Eof(); Dest->Next()) {
    const QString deb = side("Deb");
    const QString cre = side("Cre");
    const QString name = table && Grid ? Grid->FieldText(table) : QString();
    Dest->Edit();
    Dest->FieldByName(QStringLiteral("Deb"))->SetAsString(deb);
    Dest->FieldByName(QStringLiteral("Cre"))->SetAsString(cre);
    if (table) table->SetAsString(name);
    Dest->Post();
  }
  // The loop ends past the last row, so the copy is put back at its start for the next reader.
  Dest->First();
}

// Can be called again: old parameters, sources and rows are dropped first. FAcc is run early
// because its emptiness decides the result, and FObor because its rows are copied here; FHdr and
// FCbc only get their SQL, and FLst runs from the callback for each CBC row.
bool TRepZhoOper::Prepare() {
  TXLReport* r = Report();
  r->ClearParams();
  r->DataSources.clear();
  for (TAmbQuery* q : {FHdr.get(), FObor.get(), FAcc.get(), FCbc.get(), FLst.get()}) q->Close();
  FOborText->Close();
  FLstText->Close();
  if (!Grid) return false;
  const QString mo = Grid->MoTable();

  // Subtotals have nn1=0 and entries nn1=1. An account's own subtotal has an empty or null Cbc;
  // the subtotals with a filled Cbc are left to FCbc.
  FAcc->SQL().Assign({QStringLiteral("SELECT nn,nn1,Acc,''::varchar(25) Cbc,") + kSums, QStringLiteral("FROM ") + mo,
                      QStringLiteral("WHERE nn=1 AND nn1=0 AND COALESCE(Cbc,'')=''"), kNotZero, QStringLiteral("ORDER BY Acc")});
  RunQuery(FAcc.get(), true);
  // An empty journal leaves no workbook.
  if (FAcc->IsEmpty()) return false;

  FHdr->SQL().Assign({QStringLiteral("SELECT nn,nn1,Acc,") + kSums, QStringLiteral("FROM ") + mo, QStringLiteral("WHERE nn=3")});
  FObor->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("CAST(Deb AS varchar(120)) Deb,DebCBC,DebCOSGU,"),
                       QStringLiteral("CAST(Cre AS varchar(120)) Cre,CreCBC,CreCOSGU,"), QStringLiteral("SumPrv"), QStringLiteral("FROM ") + mo,
                       QStringLiteral("WHERE nn=2"), QStringLiteral("ORDER BY Deb,Cre")});
  RunQuery(FObor.get(), true);
  CopyWithTexts(FObor.get(), FOborText.get());
  FCbc->SQL().Assign({QStringLiteral("SELECT nn,nn1,Acc,Cbc,") + kSums, QStringLiteral("FROM ") + mo,
                      QStringLiteral("WHERE nn=1 AND nn1=0 AND COALESCE(Cbc,'')<>'' AND Acc=:Acc"), kNotZero, QStringLiteral("ORDER BY Acc,Cbc")});
  // PostgreSQL puts nulls last in an ascending sort, so NULLS FIRST is needed for entries without
  // a document date to lead within their NN.
  FLst->SQL().Assign({QStringLiteral("SELECT"), kListColumns, QStringLiteral("FROM ") + mo, QStringLiteral("WHERE nn=1 AND nn1=1"),
                      QStringLiteral("AND Acc=:Acc AND Cbc=:Cbc"),
                      QStringLiteral("ORDER BY NN,Acc NULLS FIRST,Cbc NULLS FIRST,DateDoc NULLS FIRST,") + SqlRightAlignExpr(QStringLiteral("NumDoc"), 10) +
                          QStringLiteral(",DateReg,Deb,Cre")});

  const auto source = [r](TDataSet* Ds, const char* Alias, const char* Range, const char* Master) {
    TXLDataSource s;
    s.DataSet = Ds;
    s.Alias = QLatin1String(Alias);
    s.RangeName = QLatin1String(Range);
    s.MasterSourceAlias = QLatin1String(Master);
    r->DataSources.push_back(s);
    return &r->DataSources.back();
  };
  // The helper returns a pointer into DataSources; room for all five keeps the elements from
  // moving as more are added.
  r->DataSources.reserve(5);
  source(FHdr.get(), "Hdr", "Hdr_Range", "");
  source(FOborText.get(), "Obor", "Obor_Range", "");
  source(FAcc.get(), "Acc", "Acc_Range", "");
  source(FCbc.get(), "Cbc", "Cbc_Range", "Acc");
  // The entries of a CBC carry the window's texts, so they are read and rewritten per CBC.
  source(FLstText.get(), "Lst", "Lst_range", "Cbc")->OnMasterRow = [this](TXLDataSource&, TDataSet& Master) {
    // The query is closed before its parameters change, and again once FLstText holds the rows.
    FLst->Close();
    for (const char* p : {"Acc", "Cbc"}) {
      const TField* f = Master.FindField(QLatin1String(p));
      // A null parameter finds no entries, because an SQL comparison with null is never true.
      FLst->SetParamValue(QLatin1String(p), f && !f->IsNull() ? f->AsVariant() : Variant::Null());
    }
    RunQuery(FLst.get(), true);
    CopyWithTexts(FLst.get(), FLstText.get());
    FLst->Close();
  };

  const TTableRec* firm = CurrentFirmRecord();
  const QString name = FieldTextOf(firm, QStringLiteral("Name")).trimmed();
  const QString okpo = FieldTextOf(firm, QStringLiteral("Okpo")).trimmed();
  r->SetParam(QStringLiteral("Period"), Variant(PeriodCaption));
  r->SetParam(QStringLiteral("ZHO"), Variant(ZhoShifr));
  // The parameter Acc carries the journal's name, not an account: with ZhoShifr 4 and ZhoName
  // Касса the demo template's title reads ЖУРНАЛ ОПЕРАЦИЙ № 4 Касса. Account figures come from the
  // data source with the alias Acc.
  r->SetParam(QStringLiteral("Acc"), Variant(ZhoName));
  r->SetParam(QStringLiteral("Firm"), Variant(name));
  r->SetParam(QStringLiteral("OKPO"), Variant(okpo));
  return true;
}

void TRepZhoOper::Execute(bool Print, bool Dialog) {
  if (!Prepare()) return;
  TXLObjectSimple::Execute(Print, Dialog);
}

// ==== TPr_ZhoOper ====

TPr_ZhoOper::TPr_ZhoOper(TGridJO0511802* Owner) : QObject(Owner), Grid(Owner) {}

QAction* TPr_ZhoOper::CreateReportMenuItem() {
  if (!XLReportTablesExist()) return nullptr;
  TRepMenuItem* item = RepCfgList().CreateMenuItem(
      Grid ? static_cast<QObject*>(Grid) : this, ZhoOperReportName(),
      [this](QObject* Sender) {
        auto* i = dynamic_cast<TRepMenuItem*>(Sender);
        if (!i) return;
        try {
          MenuClick(i->Kind);
        } catch (const EAbort&) {
        }
      },
      {1, 2, 6, 7});
  item->setObjectName(QStringLiteral("nZhoOper"));
  return item;
}

void TPr_ZhoOper::MenuClick(int Kind) {
  TRepZhoOper rep;
  if (!StartXLReportKind(rep, Kind, {1, 2})) return;
  if (!Grid) return;
  rep.Grid = Grid;
  // With the registration date filter off, PeriodCaption stays empty and so does the Period
  // parameter.
  if (Grid->FltDateReg && Grid->FltDateReg->GetIsOn())
    rep.PeriodCaption = PeriodText(false, TDateTime(Grid->FltDateReg->MinValue()), TDateTime(Grid->FltDateReg->MaxValue()));
  // Code 0 means that no journal is chosen; then, or when BUHZHO has no row for the code, number
  // and name stay empty.
  if (const int code = Grid->ChosenZhoCode()) {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT Shifr,Name FROM BUHZHO WHERE Id=") + SqlIntLiteral(code)});
    if (!q->IsEmpty()) {
      rep.ZhoShifr = q->Fields(0)->AsString().trimmed();
      rep.ZhoName = q->Fields(1)->AsString().trimmed();
    }
    q->Close();
  }
  rep.Execute(Kind == 1, rep.DialogPrint);
}

// ==== the demo template ====

QByteArray ZhoOperDemoTemplate() {
  // The directory and the file in it are deleted when the function returns, so the bytes are read
  // out before that.
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("zhooper.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  // Row and Col count from 0, while the range addresses below count rows from 1: row 6 here is
  // sheet row 7.
  const auto put = [ws](int Row, int Col, const char* Text, lxw_format* F = nullptr) { worksheet_write_string(ws, Row, Col, Text, F); };
  put(0, 0, "{@Firm}", bold);
  put(0, 8, "КОДЫ");
  put(1, 0, "ЖУРНАЛ ОПЕРАЦИЙ № {@ZHO} {@Acc}", bold);
  put(1, 7, "Форма по ОКУД");
  put(1, 8, "0504071");
  put(2, 0, "{@Period}");
  put(2, 7, "по ОКПО");
  put(2, 8, "{@OKPO}");
  put(3, 0, "Единица измерения: руб.");
  put(3, 7, "по ОКЕИ");
  put(3, 8, "383");
  const char* heads[] = {"Дата операции", "Документ", "Номер", "Наименование", "Наименование показателя", "Содержание операции",
                         "Дебет", "Кредит", "Сумма", "Сальдо на начало по дебету", "по кредиту", "Сальдо на конец по дебету", "по кредиту"};
  for (int c = 0; c < 13; ++c) put(5, c, heads[c], bold);
  // Account, CBC and entry rows nest: Acc_Range holds Cbc_Range, which holds Lst_range.
  const char* acc[] = {"{Acc.Acc}", "", "", "", "", "", "", "", "{Acc.SumPrv}", "{Acc.SumDebBeg}", "{Acc.SumCreBeg}", "{Acc.SumDebEnd}", "{Acc.SumCreEnd}"};
  const char* cbc[] = {"{Cbc.Cbc}", "", "", "", "", "", "", "", "{Cbc.SumPrv}", "{Cbc.SumDebBeg}", "{Cbc.SumCreBeg}", "{Cbc.SumDebEnd}", "{Cbc.SumCreEnd}"};
  // The entry row stops at SumPrv in column I; the balance columns J to M stay blank for entries.
  const char* lst[] = {"{Lst.DateReg}", "{Lst.DateDoc}", "{Lst.NumDoc}", "{Lst.HTable_Id}", "{Lst.Ind}", "{Lst.Comm}", "{Lst.Deb}", "{Lst.Cre}", "{Lst.SumPrv}"};
  for (int c = 0; c < 13; ++c) put(6, c, acc[c], bold);
  for (int c = 0; c < 13; ++c) put(7, c, cbc[c]);
  for (int c = 0; c < 9; ++c) put(8, c, lst[c]);
  const char* total[] = {"Итого", "", "", "", "", "", "", "", "{Hdr.SumPrv}", "{Hdr.SumDebBeg}", "{Hdr.SumCreBeg}", "{Hdr.SumDebEnd}", "{Hdr.SumCreEnd}"};
  for (int c = 0; c < 13; ++c) put(9, c, total[c], bold);
  put(11, 0, "Итого по счетам", bold);
  const char* obor[] = {"{Obor.Deb}", "{Obor.Cre}", "{Obor.SumPrv}"};
  // Starting at column 6 puts the pair under the debit and credit headings, and its sum at 6+2=8
  // under the amount.
  for (int c = 0; c < 3; ++c) put(12, 6 + c, obor[c]);
  put(14, 0, "Исполнитель");
  put(14, 6, "Главный бухгалтер");
  lxw_format* date = workbook_add_format(wb);
  format_set_num_format(date, "dd.mm.yyyy");
  worksheet_set_column(ws, 0, 1, 11, date);
  worksheet_set_column(ws, 2, 2, 8, nullptr);
  worksheet_set_column(ws, 3, 5, 24, nullptr);
  worksheet_set_column(ws, 6, 12, 14, nullptr);
  // Sheet rows 7, 8 and 9 are the account, CBC and entry rows, and each of these ranges runs down
  // to 9 so that it encloses the next. A row added to the layout above means moving the addresses
  // too.
  workbook_define_name(wb, "Acc_Range", "=Sheet1!$A$7:$M$9");
  workbook_define_name(wb, "Cbc_Range", "=Sheet1!$A$8:$M$9");
  workbook_define_name(wb, "Lst_range", "=Sheet1!$A$9:$M$9");
  workbook_define_name(wb, "Hdr_Range", "=Sheet1!$A$10:$M$10");
  workbook_define_name(wb, "Obor_Range", "=Sheet1!$A$13:$M$13");
  // Closing writes the file to disk, so it has to come before the reading; a file that cannot be
  // opened gives an empty result.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
