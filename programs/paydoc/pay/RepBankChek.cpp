/*
 * Prints bank checks through a spreadsheet template. The list's menu collects keys and passes them
 * to BankChekPrintAction, which loads the template once and, for each key, calls Prepare to open
 * the header and line queries and hand them to the report before it is built. The demo template
 * shows the names this relies on: the Hdr and Lst sources, the Lst_range area and the date
 * parameters.
 */
#include "RepBankChek.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbVariant.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "GridBankChek.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMenu>
#include <xlsxwriter.h>

TRepBankChek::TRepBankChek(QObject* Owner)
    : TXLObjectSimple(Owner), QHdr(std::make_unique<TAmbQuery>()), QLst(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("paydoc");
  SetReportName(QStringLiteral("Чек"));
  QHdr->SetDatabaseName(CurrentDatabaseName());
  QLst->SetDatabaseName(CurrentDatabaseName());
}

TRepBankChek::~TRepBankChek() = default;

namespace {

void DateParams(TXLReport* R, const QString& Suffix, TField* Date) {
  int y = 0, m = 0, d = 0;
  if (Date && !Date->IsNull()) Date->AsDateTime().DecodeDate(y, m, d);
  // A missing date gives three empty strings, so the template's places are filled with blanks.
  R->SetParam(QStringLiteral("FDay") + Suffix, Variant(d ? QString::number(d) : QString()));
  R->SetParam(QStringLiteral("FMonth") + Suffix, Variant(m ? MonthNameGenitive(m) : QString()));
  // Two digits only, since the template prints the "20" itself: 2024 gives 24 and 2005 gives 05.
  R->SetParam(QStringLiteral("FYear") + Suffix, Variant(y ? QStringLiteral("%1").arg(y % 100, 2, 10, QLatin1Char('0')) : QString()));
}

}  // namespace

bool TRepBankChek::Prepare(int Key) {
  QHdr->Close();
  // A check marked as removed is not found, and a NULL mark counts as not removed.
  QHdr->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Hdr.*,"),
                      QStringLiteral("Cor.Name CorName, BP.Shifr BPShifr, Ofk.Shifr OfkShifr, Ofk.Name OfkName,"),
                      QStringLiteral("Cor.Inn, Cor.Kpp"), QStringLiteral("FROM BankChek Hdr"),
                      QStringLiteral("LEFT OUTER JOIN Firm Cor ON Cor.code=Hdr.CodeCor"),
                      QStringLiteral("LEFT OUTER JOIN  reference BP ON BP.Code=Hdr.BPCODE"),
                      QStringLiteral("LEFT OUTER JOIN  reference Ofk ON Ofk.Code=Hdr.OfkCODE"),
                      QStringLiteral("WHERE Hdr.Id = ") + SqlIntLiteral(Key), QStringLiteral("AND COALESCE(Hdr.FlgRemoved,0)=0")});
  RunQuery(QHdr.get(), true);
  // Returning here leaves the report's sources and parameters as they were, so the caller must not
  // build it after false.
  if (QHdr->IsEmpty()) {
    QHdr->Close();
    return false;
  }
  QLst->Close();
  QLst->SQL().Assign({QStringLiteral("SELECT Lst.VidSredstv,Lst.Cbc,Lst.Osnov,Lst.AllSum"), QStringLiteral("FROM BankChekLst Lst"),
                      QStringLiteral("WHERE Lst.HdrCode = ") + SqlIntLiteral(Key), QStringLiteral("ORDER BY Lst.ID")});
  RunQuery(QLst.get(), true);

  TXLReport* r = Report();
  // The same report object serves several checks in a row, so the sources and parameters of the
  // one before are dropped first.
  r->DataSources.clear();
  r->AddSource(QHdr.get(), QStringLiteral("Hdr"), QStringLiteral("Hdr"));
  r->AddSource(QLst.get(), QStringLiteral("Lst"), QStringLiteral("Lst_range"));
  r->ClearParams();
  DateParams(r, QString(), QHdr->FieldByName(QStringLiteral("RegDate")));
  // The suffix keeps the two dates apart: FDay is from RegDate, FDay1 from DatePodp.
  DateParams(r, QStringLiteral("1"), QHdr->FieldByName(QStringLiteral("DatePodp")));
  return true;
}

QByteArray BankChekDemoTemplate() {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("demo.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  const auto put = [ws](int Row, int Col, const char* Text) { worksheet_write_string(ws, Row, Col, Text, nullptr); };
  put(0, 0, "ЧЕК № {Hdr.RegNum}");
  put(1, 0, "от «{@FDay}» {@FMonth} 20{@FYear} г.");
  put(2, 0, "Клиент");
  put(2, 1, "{Hdr.CorName}");
  put(2, 2, "ИНН {Hdr.Inn}");
  put(2, 3, "КПП {Hdr.Kpp}");
  put(3, 0, "Код БП");
  put(3, 1, "{Hdr.BPShifr}");
  put(3, 2, "Лицевой счет");
  put(3, 3, "{Hdr.SubAccount}");
  put(4, 0, "ОрФК");
  put(4, 1, "{Hdr.OfkShifr}");
  put(4, 2, "{Hdr.OfkName}");
  put(5, 0, "Держатель карты");
  put(5, 1, "{Hdr.FIO}");
  put(5, 2, "{Hdr.Dol}");
  put(5, 3, "{Hdr.CardNum}");
  put(6, 0, "Сумма");
  put(6, 1, "{Hdr.AllSum}");
  put(7, 0, "Вид средств");
  put(7, 1, "КБК");
  put(7, 2, "Назначение");
  put(7, 3, "Сумма");
  put(8, 0, "{Lst.VidSredstv}");
  put(8, 1, "{Lst.Cbc}");
  put(8, 2, "{Lst.Osnov}");
  put(8, 3, "{Lst.AllSum}");
  put(9, 0, "Руководитель");
  put(9, 1, "{Hdr.BossFIO}");
  put(10, 0, "Главный бухгалтер");
  put(10, 1, "{Hdr.GlBuhFIO}");
  put(11, 0, "«{@FDay1}» {@FMonth1} 20{@FYear1} г.");
  // Cells are written with rows counted from 0, while these ranges count from 1: rows 0 to 6 are
  // $1 to $7, and the line row 8 is $9.
  workbook_define_name(wb, "Hdr", "=Sheet1!$A$1:$D$7");
  workbook_define_name(wb, "Lst_range", "=Sheet1!$A$9:$D$9");
  // Closing writes the file, so it has to come before the read; the temporary folder goes when the
  // function returns.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QAction* AddBankChekPrintMenu(TGridBankChek* List) {
  // Without the table of report templates there is no menu, and callers get null.
  if (!TableExists(QStringLiteral("XLReportHdr"))) return nullptr;
  QMenu* menu = XLReportKindMenu(QStringLiteral("Чек"), List, {1, 2, 3, 5, 6, 7}, [List](int Kind) {
    QList<int> keys;
    if (Kind == 3)
      keys = List->MarkedKeys();
    else if (Kind == 5)
      keys = List->AllKeys();
    else if (Kind == 1 || Kind == 2)
      if (const int key = List->CurrentKey(); key > 0) keys << key;
    // After printing marked or all checks, the list goes back to the row that was current.
    const int here = List->CurrentKey();
    BankChekPrintAction(Kind, keys);
    if (here > 0 && (Kind == 3 || Kind == 5)) List->LocateKey(Variant(here));
  });
  menu->setObjectName(QStringLiteral("NPrnChek"));
  return menu->menuAction();
}

void BankChekPrintAction(int Kind, const QList<int>& Keys) {
  TRepBankChek rep;
  const bool has = rep.LoadTemplate();
  if (Kind == 1 || Kind == 2 || Kind == 3 || Kind == 5) {
    // Only printing needs a template; settings and the template editor open without one.
    if (!has) {
      ShowMessage(QStringLiteral("Нет шаблона"));
      return;
    }
    // The print dialog appears at most once. With keys 4 and 9, where 4 cannot be prepared, it
    // comes up for 9.
    bool first = true;
    for (int key : Keys) {
      if (!rep.Prepare(key)) continue;
      if (Kind == 2)
        rep.BuildReport(true, QString(), false, false);
      else
        rep.Execute(true, rep.DialogPrint && first);
      first = false;
    }
  } else if (Kind == 6) {
    rep.EditPrintSettings();
  } else if (Kind == 7) {
    rep.EditTemplate(has ? 2 : 1);
  }
}
