/*
 * Prints the budget use analysis through a workbook template and, when started from the analysis
 * list, first stores that list's rows in BuhAnIspBud. A menu click goes to
 * AnalysisReportItemClick, which checks template and period and then either saves the rows or lets
 * SummaryChoice pick the departments. TRepprAnIspBud::Execute feeds the template three linked
 * sources: All lists the departments, while Hdr and Lst are queried again for each of them. The
 * target path reaches the SaveMac macro through the static SavePath(), which is filled only while
 * Execute runs. The demo template at the end uses the same source aliases and range names.
 */
#include "PrAnIspBud.h"

#include "AmbError.h"
#include "AmbLocalServer.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CheckQuarterPeriod.h"
#include "Currency.h"
#include "CustomArm.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FormDataSet.h"
#include "FormPathCbcSet.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "XLObject.h"
#include "XLReport.h"
#include "XLRun.h"
#include "XLWorkbook.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <memory>
#include <xlsxwriter.h>

namespace {

// A missing or NULL field becomes an empty string literal. Trimming comes before the cut, so
// leading blanks do not use up the Size characters.
QString Text(TDataSet* Ds, const char* Name, int Size) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return SqlStrLiteral(f && !f->IsNull() ? f->AsString().trimmed().left(Size) : QString());
}

// Unlike Text, this keeps a missing or NULL amount as NULL, so it does not turn into a zero.
QString Money(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? SqlCurrExactLiteral(f->AsCurrency()) : QStringLiteral("NULL");
}

}  // namespace

// Stores the rows as the set of one department, year and period, replacing any earlier set.
// Returns false only when the user declines the replacement, and nothing has been changed then. An
// empty data set still removes the old rows. The loop moves the data set's cursor and leaves it at
// the end.
bool SaveAnalysisRows(TDataSet* DataSet, int Reg, const QString& RegName, int Year, int Period) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  const QString where = QStringLiteral(" WHERE CYear=") + SqlIntLiteral(Year) + QStringLiteral(" AND CMonth=") + SqlIntLiteral(Period) +
                        QStringLiteral(" AND Reg=") + SqlIntLiteral(Reg);
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT COUNT(*) Cnt FROM BuhAnIspBud") + where});
  const int count = q->Fields(0)->AsInteger();
  q->Close();
  if (count > 0 && !AskYesNo(QStringLiteral("Записи уже есть.Заменить?"), QStringLiteral("Сохранение отчета"), true)) return false;
  QStringList rows;
  for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
    TField* nn = DataSet->FindField(QStringLiteral("NN"));
    // Rows with NN equal to 2 are not stored. Without an NN field, or with NULL in it, the row is
    // kept.
    if (nn && !nn->IsNull() && nn->AsInteger() == 2) continue;
    QStringList v{SqlIntLiteral(Reg), SqlStrLiteral(RegName.left(50)), SqlIntLiteral(Year), SqlIntLiteral(Period), Text(DataSet, "CBC", 20),
                  Text(DataSet, "COSGU", 3), Text(DataSet, "Acc", 255)};
    // The values go in by position, so this order must match the column list passed below; the
    // field VPer30406 lands in the column VPer.
    for (const char* m : {"DT", "KT", "DTend", "KTend", "Kt304", "S401", "Otklon", "Izvesh", "VPer30406", "DT210KT304", "Chk"}) v << Money(DataSet, m);
    rows << QLatin1Char('(') + v.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  ReplaceAnalysisRows(q.get(), where,
                      QStringLiteral("Reg,RegName,CYear,CMonth,CBC,COSGU,Acc,DT,KT,DTend,KTend,Kt304,S401,Otklon,Izvesh,VPer,DT210KT304,Chk"), rows);
  return true;
}

void ReplaceAnalysisRows(TAmbQuery* Query, const QString& Where, const QString& Columns, const QStringList& Rows) {
  // The old rows go only together with the new ones coming in.
  RunInTransaction(Query, [&] {
    RunQueryLines(Query, false, {QStringLiteral("DELETE FROM BuhAnIspBud") + Where});
    // Rows go in by 500 per statement: 1200 rows make three INSERTs of 500, 500 and 200. With no
    // rows the loop does not run, which avoids an INSERT with an empty VALUES list.
    for (qsizetype i = 0; i < Rows.size(); i += 500)
      RunQueryLines(Query, false, {QStringLiteral("INSERT INTO BuhAnIspBud (") + Columns + QStringLiteral(") VALUES"), Rows.mid(i, 500).join(QStringLiteral(",\n"))});
  });
}

bool EditSaveFolder() {
  TFormPathCbcSet form;
  form.CheckModeOrAbort();
  return form.ShowModal() == mrOk;
}

// ==== TRepprAnIspBud ====

namespace {

const QString kRepTable = QStringLiteral("tmp_AnIspBudRep");
const QString kColumns = QStringLiteral("Reg,RegName,CYear,CMonth,CBC,COSGU,Acc,DT,KT,DTend,KTend,Kt304,S401,Otklon,Izvesh,VPer,DT210KT304,Chk");

std::unique_ptr<TXLAmbQuery> NewReportQuery() {
  auto q = std::make_unique<TXLAmbQuery>();
  q->SetDatabaseName(BuhDatabaseName());
  return q;
}

// The initialiser of this constant registers the macro while the program's static objects are set
// up, before any report can name it. The macro looks up the path when it runs, does nothing if it
// is empty, and adds the extension that HdrPath() leaves out.
const bool gSaveMacRegistered = [] {
  RegisterXLMacro(QStringLiteral("SaveMac"), [](TXLWorkbook& Book) {
    const QString path = TRepprAnIspBud::SavePath();
    if (path.isEmpty()) return;
    Book.SaveToFile(path + QStringLiteral(".xlsx"));
  });
  return true;
}();

}  // namespace

// One path for the whole process, as the macro gets only the workbook and has no link to the
// report object.
QString& TRepprAnIspBud::SavePath() {
  static QString path;
  return path;
}

TRepprAnIspBud::TRepprAnIspBud(QObject* Owner) : TXLObjectSimple(Owner) {
  if (TVirtualArm* arm = CurrentVirtualArm()) Arm = arm->GetArmLabel();
  SetReportName(ReportName());
}

// Gives the path without extension: department 5, year 2020 and period 2 make "A5Y2020M2" in the
// chosen folder. Although const, it writes the default folder into the shared BuhState when none
// is set, so later users of that state see it too.
QString TRepprAnIspBud::HdrPath() const {
  TBuhState& s = BuhState();
  // Workbooks go to the user's data folder unless a folder is set.
  if (s.CurPathCbc.trimmed().isEmpty()) s.CurPathCbc = TAmbLocalServer::UserDataFolder();
  QString folder = s.CurPathCbc.trimmed();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + QStringLiteral("A") + QString::number(Reg) + QStringLiteral("Y") + QString::number(Year) + QStringLiteral("M") +
         QString::number(Period);
}

void TRepprAnIspBud::Execute(bool Print, bool Dialog) {
  TXLReport* r = Report();
  r->ClearParams();
  r->DataSources.clear();
  // The macro is named only when the workbook is to be saved, and SavePath() is filled under the
  // same condition.
  r->MacroAfter = SaveWorkbook ? QStringLiteral("SaveMac") : QString();
  r->MultiSheetAlias = QStringLiteral("All");
  r->MultiSheetField = QStringLiteral("Reg");
  const QString path = HdrPath();
  SavePath() = SaveWorkbook ? path : QString();
  const QString per = QStringLiteral(" WHERE CYear=") + SqlIntLiteral(Year) + QStringLiteral(" AND CMonth=") + SqlIntLiteral(Period);
  const QString regCond = AllRegs ? QString() : QStringLiteral(" AND Reg=") + SqlIntLiteral(Reg);
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  QString table = SourceTable;
  const auto dropTotals = [&] {
    if (!AllRegs) return;
    // Errors are swallowed because this also runs while another exception is being handled, and
    // that one has to reach the caller.
    try {
      RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + kRepTable});
    } catch (...) {
    }
  };
  std::unique_ptr<TXLAmbQuery> all, hdr, lst;
  // The report's sources and work tables go however it ends.
  const auto cleanUp = [&] {
    // The sources hold plain pointers to the queries, both as DataSet and inside OnMasterRow, so
    // they go before the queries do.
    r->DataSources.clear();
    all.reset();
    hdr.reset();
    lst.reset();
    dropTotals();
    SavePath().clear();
  };
  try {
    if (AllRegs) {
      // The total is this session's own: other users' reports never see or delete it.
      table = kRepTable;
      // Copies the departments' rows of the period, leaving out stored rows with Reg 0, and then
      // adds totals under Reg 0 from the copy itself. If departments 1 and 2 have DT 100 and 50
      // for the same CBC, COSGU and Acc, the total row gets 150. The INSERT does not see its own
      // new rows, so nothing is counted twice.
      RunQueryLines(q.get(), false,
                    {QStringLiteral("DROP TABLE IF EXISTS ") + kRepTable,
                     QStringLiteral("; CREATE TEMP TABLE ") + kRepTable + QStringLiteral(" AS SELECT ") + kColumns + QStringLiteral(" FROM ") +
                         SourceTable + per + QStringLiteral(" AND Reg<>0"),
                     QStringLiteral("; INSERT INTO ") + kRepTable + QStringLiteral(" (") + kColumns + QStringLiteral(")"),
                     QStringLiteral("SELECT 0,") + SqlStrLiteral(QStringLiteral("ИТОГОВАЯ")) + QLatin1Char(',') + SqlIntLiteral(Year) +
                         QLatin1Char(',') + SqlIntLiteral(Period) +
                         QStringLiteral(",CBC,COSGU,Acc,SUM(DT),SUM(KT),SUM(DTend),SUM(KTend),SUM(Kt304),SUM(S401),SUM(Otklon),SUM(Izvesh),"
                                        "SUM(VPer),SUM(DT210KT304),SUM(Chk)"),
                     QStringLiteral("FROM ") + kRepTable + per + QStringLiteral(" GROUP BY CBC,COSGU,Acc")});
    }
    all = NewReportQuery();
    // Each Reg found here drives one round of Hdr and Lst. The total's 0 sorts ahead of positive
    // department numbers.
    all->SQL().Assign({QStringLiteral("SELECT DISTINCT Reg FROM ") + table + per + regCond + QStringLiteral(" ORDER BY Reg")});
    // CMonth holds a period number from 1 to 4 that counts quarters from the start of the year,
    // not a month: 2 reads as "1 полугодие" and 4 as "год". The %1 is left for the department and
    // filled in for each master row.
    const QString hdrSql =
        QStringLiteral("SELECT DISTINCT ") + SqlStrLiteral(path) +
        QStringLiteral(" HdrPath,CYear,CMonth,CASE CMonth WHEN 1 THEN '1 квартал' WHEN 2 THEN '1 полугодие' WHEN 3 THEN '9 месяцев' WHEN 4 THEN "
                       "'год' END CPeriod,") +
        SqlStrLiteral(DateBeg.ToDate().toString(QStringLiteral("dd.MM.yyyy"))) + QStringLiteral(" BegDate,") +
        SqlStrLiteral(DateEnd.ToDate().toString(QStringLiteral("dd.MM.yyyy"))) + QStringLiteral(" EndDate,Reg,RegName FROM ") + table + per +
        QStringLiteral(" AND Reg=%1");
    // The 20 characters of CBC are split 3, 4, 10 and 3: "00101130020400500244" gives PPP 001, FKR
    // 0113, KCSR 0020400500 and KVR 244. The aliases Kass, Nach and Den are the names the
    // template's marks use.
    const QString lstSql = QStringLiteral(
                               "SELECT SUBSTRING(CBC,1,3) PPP,SUBSTRING(CBC,4,4) FKR,SUBSTRING(CBC,8,10) KCSR,SUBSTRING(CBC,18,3) KVR,CBC,COSGU,Acc,"
                               "DT,KT,DTend,KTend,Kt304 Kass,S401 Nach,Otklon,Izvesh,VPer,DT210KT304 Den,Chk FROM ") +
                           table + per + QStringLiteral(" AND Reg=%1 ORDER BY CBC,COSGU,Acc");
    hdr = NewReportQuery();
    lst = NewReportQuery();
    // Makes the handler that reruns a detail query for the master's current department. It
    // captures a plain pointer, so the query must outlive the report's sources.
    const auto detail = [](TXLAmbQuery* Q, const QString& Sql) {
      return [Q, Sql](TXLDataSource&, TDataSet& Master) {
        const TField* f = Master.FindField(QStringLiteral("Reg"));
        Q->Close();
        Q->SQL().Assign({Sql.arg(SqlIntLiteral(f && !f->IsNull() ? f->AsInteger() : 0))});
        RunQuery(Q, true);
      };
    };
    TXLDataSource sAll, sHdr, sLst;
    sAll.DataSet = all.get();
    sAll.Alias = QStringLiteral("All");
    sAll.RangeName = QStringLiteral("All_range");
    sHdr.DataSet = hdr.get();
    sHdr.Alias = QStringLiteral("Hdr");
    sHdr.RangeName = QStringLiteral("Hdr_range");
    sHdr.MasterSourceAlias = QStringLiteral("All");
    sHdr.OnMasterRow = detail(hdr.get(), hdrSql);
    sLst.DataSet = lst.get();
    sLst.Alias = QStringLiteral("Lst");
    sLst.RangeName = QStringLiteral("Lst_range");
    sLst.MasterSourceAlias = QStringLiteral("All");
    sLst.OnMasterRow = detail(lst.get(), lstSql);
    r->DataSources = {sAll, sHdr, sLst};
    RunQuery(all.get(), true);
    if (all->IsEmpty()) {
      ShowMessage(QStringLiteral("Нет данных"));
    } else {
      // Both details are opened for the first department before the report starts, so their fields
      // already exist; the handlers rerun them later.
      hdr->SQL().Assign({hdrSql.arg(all->FieldByName(QStringLiteral("Reg"))->AsInteger())});
      RunQuery(hdr.get(), true);
      lst->SQL().Assign({lstSql.arg(all->FieldByName(QStringLiteral("Reg"))->AsInteger())});
      RunQuery(lst.get(), true);
      TXLObjectSimple::Execute(Print, Dialog);
    }
  } catch (...) {
    cleanUp();
    throw;
  }
  cleanUp();
}

// ==== TprAnIspBud ====

TprAnIspBud::TprAnIspBud(QWidget* AGrid) : QObject(AGrid), Grid(AGrid) { setObjectName(QStringLiteral("prAnIspBud")); }

// Returns null when the report tables do not exist, so callers have to expect no item. The click
// handler keeps the Report pointer, which must stay valid for as long as the item can be clicked.
QAction* CreateAnalysisReportItem(TprAnIspBud* Report, const QList<int>& Kinds) {
  if (!XLReportTablesExist()) return nullptr;
  TRepMenuItem* item = RepCfgList().CreateMenuItem(
      Report->Grid ? static_cast<QObject*>(Report->Grid) : Report, TRepprAnIspBud::ReportName(),
      [Report](QObject* Sender) {
        auto* i = dynamic_cast<TRepMenuItem*>(Sender);
        if (!i) return;
        // EAbort ends the click quietly; other exceptions pass on to the caller.
        try {
          AnalysisReportItemClick(Report, i->Kind);
        } catch (const EAbort&) {
        }
      },
      Kinds);
  item->setObjectName(QStringLiteral("nAnIspBudReport"));
  item->setToolTip(QStringLiteral("Печать \"") + TRepprAnIspBud::ReportName() + QLatin1Char('"'));
  if (TDMBmp* bmp = DMBmp) bmp->AssignItemImage(item, 7, true);
  Report->Item = item;
  return item;
}

void AnalysisReportItemClick(TprAnIspBud* Report, int Kind) {
  TRepprAnIspBud rep;
  const bool has = rep.LoadTemplate();
  // Comes before the check for a missing template, so the kinds handled here work without one.
  if (RunXLSetupKind(rep, Kind, has)) return;
  if (Kind != 1 && Kind != 2) return;
  auto* list = qobject_cast<TFormDataSet*>(Report->Grid);
  if (list && !list->HasRecords()) return;
  if (!has) {
    ShowMessage(QStringLiteral("Нет шаблона"));
    return;
  }
  const bool fromAnalysis = !Report->SummaryChoice;
  if (fromAnalysis) {
    EditSaveFolder();
    if (BuhState().CurReg == 0) return;
  }
  TDateTime beg, end;
  if (Report->PeriodOf) Report->PeriodOf(beg, end);
  int year = 0, period = 0;
  // Turns the two dates into the year and period number under which rows are stored and selected;
  // dates it does not accept end the click.
  if (!CheckQuarterPeriod(beg, end, year, period)) return;
  rep.DateBeg = beg;
  rep.DateEnd = end;
  rep.Year = year;
  rep.Period = period;
  if (fromAnalysis) {
    rep.Reg = BuhState().CurReg;
    rep.SaveWorkbook = true;
    // An own Rows source takes precedence over the list's data set. Saving comes before printing
    // because the report selects from a table, not from the grid, and a declined replacement also
    // cancels the printing.
    TDataSet* rows = Report->Rows ? Report->Rows() : (list ? list->GetDataSet() : nullptr);
    if (!rows || !SaveAnalysisRows(rows, BuhState().CurReg, BuhState().CurRegName, year, period)) return;
  } else {
    Report->SummaryChoice(rep.AllRegs, rep.Reg);
  }
  rep.Execute(Kind == 1, rep.DialogPrint);
}

// ==== the demo template ====

QByteArray AnIspBudDemoTemplate() {
  // libxlsxwriter writes to a file, so the workbook takes a detour through a temporary folder,
  // which is removed with its contents on return. The result is empty if the file cannot be read
  // back.
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("anispbud.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  lxw_format* head = workbook_add_format(wb);
  format_set_bold(head);
  format_set_text_wrap(head);
  format_set_border(head, LXW_BORDER_THIN);
  format_set_align(head, LXW_ALIGN_CENTER);
  format_set_align(head, LXW_ALIGN_VERTICAL_CENTER);
  lxw_format* text = workbook_add_format(wb);
  format_set_border(text, LXW_BORDER_THIN);
  format_set_num_format(text, "@");
  lxw_format* money = workbook_add_format(wb);
  format_set_border(money, LXW_BORDER_THIN);
  format_set_num_format(money, "#,##0.00");
  const auto put = [ws](int Row, int Col, const char* Text, lxw_format* F = nullptr) { worksheet_write_string(ws, Row, Col, Text, F); };
  // The cells the import reads: B1 the title, E2 year, H2 period, J2 and K2 the department,
  // G3 and H3 the dates; lines from row 6, columns B to Q.
  put(0, 1, "Анализ использования бюджета", bold);
  put(1, 3, "Год");
  put(1, 4, "{Hdr.CYear}");
  put(1, 6, "Период");
  put(1, 7, "{Hdr.CPeriod}");
  put(1, 8, "Отдел");
  put(1, 9, "{Hdr.Reg}");
  put(1, 10, "{Hdr.RegName}");
  put(2, 5, "За период");
  put(2, 6, "{Hdr.BegDate}");
  put(2, 7, "{Hdr.EndDate}");
  const char* captions[] = {"ППП", "ФКР", "КЦСР", "КВР", "КОСГУ", "Счета", "Сальдо на начало Дт", "Сальдо на начало Кт", "Кассовый расход",
                            "Начислено", "Отклонение", "Извещения", "Перемещения", "Деньги прошлого периода", "Сальдо на конец Дт",
                            "Сальдо на конец Кт", "Контроль"};
  const char* marks[] = {"{Lst.PPP}",    "{Lst.FKR}",  "{Lst.KCSR}",   "{Lst.KVR}",    "{Lst.COSGU}", "{Lst.Acc}",
                         "{Lst.DT}",     "{Lst.KT}",   "{Lst.Kass}",   "{Lst.Nach}",   "{Lst.Otklon}", "{Lst.Izvesh}",
                         "{Lst.VPer}",   "{Lst.Den}",  "{Lst.DTend}",  "{Lst.KTend}",  "{Lst.Chk}"};
  // Rows and columns count from zero here, so i = 0 is column B and i = 16 column R. Captions span
  // rows 4 and 5, and the marks stand in row 6. The first six are codes and accounts in text
  // format, so that 001 keeps its zeros; the other eleven are amounts.
  for (int i = 0; i < 17; ++i) {
    worksheet_merge_range(ws, 3, 1 + i, 4, 1 + i, captions[i], head);
    put(5, 1 + i, marks[i], i < 6 ? text : money);
  }
  worksheet_set_row(ws, 3, 30, nullptr);
  worksheet_set_landscape(ws);
  worksheet_set_paper(ws, 9);
  // One page wide, with 0 meaning as many pages high as needed.
  worksheet_fit_to_pages(ws, 1, 0);
  worksheet_set_column(ws, 0, 0, 2, nullptr);
  worksheet_set_column(ws, 1, 6, 12, nullptr);
  worksheet_set_column(ws, 7, 17, 14, nullptr);
  // The names must equal the RangeName values set in Execute. All_range encloses the other two, as
  // All is their master, and Lst_range is the single line that stands for each detail row.
  workbook_define_name(wb, "All_range", "=Sheet1!$A$1:$R$6");
  workbook_define_name(wb, "Hdr_range", "=Sheet1!$A$2:$R$3");
  workbook_define_name(wb, "Lst_range", "=Sheet1!$A$6:$R$6");
  // The file is written only on closing, so it cannot be read earlier.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
