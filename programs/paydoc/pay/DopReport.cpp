/*
 * Builds an Excel register of payment orders by running the SQL of the list window again in a
 * query of its own. TDopMenu adds the commands to the list; a click creates a report for that one
 * run, passes it through StartXLReportKind and calls Prepare before the workbook is made.
 * PlpRegisterDemoTemplate writes a sample template whose range, fields and parameter match what
 * Prepare supplies.
 */
#include "DopReport.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbVariant.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "GridPlp.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMenu>
#include <xlsxwriter.h>

TDopReport::TDopReport(TGridPlp* AList, QObject* Owner)
    : TXLObjectSimple(Owner), List(AList), Rstr(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("paydoc");
  Comm = QStringLiteral("Реестр платежных поручений");
  SetReportName(QStringLiteral("Реестр пл. пор."));
}

TDopReport::~TDopReport() = default;

// A bound that is switched off leaves its place blank while the words around it stay: with only a
// start set, the title ends in "по " and nothing after it.
QString TDopReport::Title() const {
  QString from, to;
  if (List && List->FltDateReg && List->FltDateReg->GetIsOn()) {
    TFltDate* f = List->FltDateReg;
    if (f->MinOn()) from = TDateTime(f->MinValue()).ToDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (f->MaxOn()) to = TDateTime(f->MaxValue()).ToDate().toString(QStringLiteral("dd.MM.yyyy"));
  }
  return QStringLiteral("Реестр заявок на кассовый расход с ") + from + QStringLiteral(" по ") + to;
}

void TDopReport::Prepare() {
  Rstr->Close();
  Rstr->SetDatabaseName(CurrentDatabaseName());
  // Taking over the list's text carries its conditions and order into the register.
  if (List) Rstr->SQL().SetText(List->qSelect->SQL().Text());
  // Orders never removed carry no mark at all; they belong to the register too.
  Rstr->SetFilter(QStringLiteral("FlgRemoved=0"));
  // Null passes as not removed, and so does each row of a query that has no FlgRemoved column.
  Rstr->SetOnFilterRecord([](TDataSet& D, bool& Accept) {
    TField* f = D.FindField(QStringLiteral("FlgRemoved"));
    Accept = !f || f->IsNull() || f->AsInteger() == 0;
  });
  Rstr->SetFiltered(true);
  RunQuery(Rstr.get(), true);

  TXLReport* r = Report();
  // Sources and parameters are emptied first, so a repeated Prepare doesn't pile them up.
  r->DataSources.clear();
  r->AddSource(Rstr.get(), QStringLiteral("Rstr"), QStringLiteral("Rstr"));
  r->ClearParams();
  r->SetParam(QStringLiteral("NameRstr"), Variant(Title()));
}

TDopMenu::TDopMenu(TGridPlp* AList) : QObject(AList), List(AList) {
  setObjectName(QStringLiteral("DopMenu"));
  // The constructor stops here without the report tables and Item stays null, so users of Item
  // must test it.
  if (!TableExists(QStringLiteral("XLReportHdr"))) return;
  QMenu* menu = XLReportKindMenu(QStringLiteral("Реестр платежных поручений"), AList, {1, 2, 6, 7}, [this](int Kind) { Click(Kind); });
  menu->setObjectName(QStringLiteral("nRegister"));
  Item = menu->menuAction();
}

void TDopMenu::Click(int Kind) {
  if (!List) return;
  TDopReport rep(List);
  // A false result ends the click before the list is reloaded or the register's query is run.
  if (!StartXLReportKind(rep, Kind)) return;
  List->ReloadCurrentRecord();
  rep.Prepare();
  if (Kind == 2)
    rep.BuildReport(true, QString(), false, false);
  else
    rep.Execute(true, rep.DialogPrint);
}

QByteArray PlpRegisterDemoTemplate() {
  // The workbook is written to a file in a temporary directory, which is removed with its contents
  // when the function returns; the bytes are read before that.
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("register.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  lxw_format* money = workbook_add_format(wb);
  format_set_num_format(money, "#,##0.00");
  lxw_format* date = workbook_add_format(wb);
  format_set_num_format(date, "dd.mm.yyyy");
  worksheet_write_string(ws, 0, 0, "{@NameRstr}", bold);
  const char* heads[] = {"Дата", "№", "Получатель", "Сумма", "Назначение платежа"};
  for (int c = 0; c < 5; ++c) worksheet_write_string(ws, 2, lxw_col_t(c), heads[c], bold);
  worksheet_write_string(ws, 3, 0, "{Rstr.datereg}", date);
  worksheet_write_string(ws, 3, 1, "{Rstr.numdoc}", nullptr);
  worksheet_write_string(ws, 3, 2, "{Rstr.FrmName}", nullptr);
  worksheet_write_string(ws, 3, 3, "{Rstr.sumdoc}", money);
  worksheet_write_string(ws, 3, 4, "{Rstr.Fix}", nullptr);
  worksheet_set_landscape(ws);
  worksheet_fit_to_pages(ws, 1, 0);
  worksheet_set_column(ws, 0, 0, 11, nullptr);
  worksheet_set_column(ws, 1, 1, 7, nullptr);
  worksheet_set_column(ws, 2, 2, 30, nullptr);
  worksheet_set_column(ws, 3, 3, 14, nullptr);
  worksheet_set_column(ws, 4, 4, 50, nullptr);
  // Row index 3 in the calls above is row 4 in Excel's notation, and five columns make A to E.
  // Moving the row or adding a column means changing this range too.
  workbook_define_name(wb, "Rstr", "=Sheet1!$A$4:$E$4");
  // Closing writes the file and frees the workbook with its sheets and formats, so it has to come
  // before the file is read.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
