/*
 * Supplies the parts from which accounting certificate reports are put together: the report's
 * parameters and line source, the query for the posting lines, the date texts and a demo template.
 * The parts meet through names: the template's {@Name}, {@Buh} or {@DateStr} are filled from
 * parameters set here, and its Lst_range is the range to which the lines are bound.
 * SetCertificateSources clears all parameters, so SetCertificateDate and any other parameters must
 * come after it.
 */
#include "AccCertificate.h"

#include "AmbQuery.h"
#include "BuhRefs.h"
#include "CustomRef.h"
#include "DateTexts.h"
#include "Firm.h"
#include "FldRec.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <xlsxwriter.h>

// Starts the report afresh by dropping the earlier parameters and sources. Lines is only attached
// here; opening it is the caller's task, for instance with OpenCertificateLines.
void SetCertificateSources(TXLReport* Report, TDataSet* Lines, bool BuhAlways) {
  TXLReport* r = Report;
  r->ClearParams();
  r->DataSources.clear();
  r->AddSource(Lines, QStringLiteral("Lst"), QStringLiteral("Lst_range"));

  const TTableRec* firm = CurrentFirmRecord();
  for (const char* name : {"Name", "Inn", "Kpp", "Okpo"}) r->SetParam(QLatin1String(name), Variant(FieldTextOf(firm, QLatin1String(name)).trimmed()));
  // Without a firm record the parameter is left unset, unless BuhAlways asks for it; then it is
  // set from the null record, as the firm's fields above are.
  if (BuhAlways || firm) r->SetParam(QStringLiteral("Buh"), Variant(FieldTextOf(firm, QStringLiteral("BuhFIO")).trimmed()));
}

// The SELECT list ends without FROM, so DocJoin has to bring the FROM clause and define the
// aliases UD and Prv. Where and Order are put in as they stand, without their keywords, and
// neither may be empty.
void OpenCertificateLines(TAmbQuery& Lines, const QStringList& DocJoin, const QString& Where, const QString& Order) {
  Lines.Close();
  TPlanRefClass* plan = BuhPlanRef();
  // Without a plan reference the join is written by hand: for Deb it links buhplan Deb on
  // Prv.Deb=Deb.Path. Being a left join, it keeps a posting whose account is not in the plan.
  const auto join = [plan](const QString& Alias, const QString& Key) {
    return plan ? plan->GetJoin(Alias, Key) : SqlLeftJoin(QStringLiteral("buhplan ") + Alias, Key + QLatin1Char('=') + Alias + QStringLiteral(".Path"));
  };
  QStringList sql{QStringLiteral("SELECT UD.datereg UDate,UD.numdoc UDoc,"), QStringLiteral(" Prv.datereg,Prv.numdoc,Prv.datedoc,Prv.Comm,"),
                  QStringLiteral(" Prv.SumPrv,Prv.Deb,Prv.Cre,"), QStringLiteral(" Prv.DebCBC,Prv.DebCOSGU,Deb.SrcFin DebSrcFin,"),
                  QStringLiteral(" Prv.CreCBC,Prv.CreCOSGU,Cre.SrcFin CreSrcFin")};
  sql << DocJoin << join(QStringLiteral("Cre"), QStringLiteral("Prv.Cre")) << join(QStringLiteral("Deb"), QStringLiteral("Prv.Deb"))
      << QStringLiteral("WHERE ") + Where << QStringLiteral("ORDER BY ") + Order;
  Lines.SQL().Assign(sql);
  RunQuery(&Lines, true);
}

// Sets the date twice: in words with an unpadded day, and in figures, where 5 March 2024 becomes
// 05/03/24. A zero date gives two empty texts, and the month name is then not asked for, as m is
// still 0.
void SetCertificateDate(TXLReport* Report, TDateTime Date) {
  int y = 0, m = 0, d = 0;
  if (!Date.IsZero()) Date.DecodeDate(y, m, d);
  Report->SetParam(QStringLiteral("DateStr"),
                   Variant(Date.IsZero() ? QString() : QStringLiteral("за %1 %2 %3").arg(d).arg(MonthNameGenitive(m)).arg(y, 4, 10, QLatin1Char('0'))));
  Report->SetParam(QStringLiteral("Date"), Variant(Date.IsZero() ? QString()
                                                                 : QStringLiteral("%1/%2/%3")
                                                                       .arg(d, 2, 10, QLatin1Char('0'))
                                                                       .arg(m, 2, 10, QLatin1Char('0'))
                                                                       .arg(y % 100, 2, 10, QLatin1Char('0'))));
}

// Builds the workbook in a temporary directory, which is removed on return, so the result is
// handed over as bytes. Rows and columns in the calls count from 0: Heads go to sheet row 7 and
// Cells to row 8.
QByteArray CertificateDemoTemplate(const QList<const char*>& Heads, const QList<const char*>& Cells, double AccountWidth) {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("certificate.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  const auto put = [ws](int Row, int Col, const char* Text, lxw_format* F = nullptr) { worksheet_write_string(ws, Row, Col, Text, F); };
  put(0, 0, "{@Name}", bold);
  put(0, 6, "Коды");
  put(1, 0, "ИНН {@Inn}  КПП {@Kpp}");
  put(1, 6, "Форма по ОКУД");
  put(1, 7, "0504833");
  put(2, 6, "по ОКПО");
  put(2, 7, "{@Okpo}");
  put(3, 0, "БУХГАЛТЕРСКАЯ СПРАВКА", bold);
  put(4, 0, "{@DateStr}");
  put(4, 6, "Дата");
  put(4, 7, "{@Date}");
  for (int c = 0; c < Heads.size(); ++c) put(6, c, Heads[c], bold);
  for (int c = 0; c < Cells.size(); ++c) put(7, c, Cells[c]);
  put(9, 0, "Главный бухгалтер");
  put(9, 3, "{@Buh}");
  worksheet_set_column(ws, 0, 1, 11, nullptr);
  worksheet_set_column(ws, 2, 2, 36, nullptr);
  worksheet_set_column(ws, 3, 7, AccountWidth, nullptr);
  // Spans the row of Cells, sheet row 8: eight cells end at 'A' + 7, giving =Sheet1!$A$8:$H$8. One
  // letter names the last column, so Cells must hold 1 to 26 entries.
  const QByteArray range = QByteArray("=Sheet1!$A$8:$") + char('A' + Cells.size() - 1) + "$8";
  workbook_define_name(wb, "Lst_range", range.constData());
  // Closing writes the file and frees the workbook with its sheet and formats, so the file can be
  // read only after this and none of those pointers may be used again.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  // An empty array means the file could not be opened.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
