/*
 * Builds the menus of the two request prints, finds the orders a click refers to and fills an
 * Excel template for each of them. A click goes from AddRequestMenu to PayRequestKeys, which reads
 * the keys from the list or edit window, and then to PayRequestAction, which loads the template
 * once and calls Prepare before each print. Prepare runs the title and basis queries and hands
 * them to the report with its parameters and closing macro. Field, parameter and range names are
 * shared by the SQL, Prepare and the templates, so a rename has to be made in all of them.
 */
#include "PayRequests.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbVariant.h"
#include "Budget.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "FldRec.h"
#include "GridPlp.h"
#include "WindowActions.h"
#include "PltPorForm.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "XLReport.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMenu>
#include <xlsxwriter.h>

namespace {

// Roubles, the separator and the kopecks as two digits, as the request forms print a sum.
QString SumText(const QString& Column, const QString& Separator) {
  // Column is pasted into the SQL as it is, and Separator must already be a quoted SQL literal. A
  // null sum counts as 0.
  const QString v = QStringLiteral("COALESCE(plp.") + Column + QStringLiteral(",0)");
  // With a comma, 1234.5 gives "1234" and a fraction of 0.50, so 50 and "1234,50"; for 7.05 the
  // kopecks are 5, which lpad widens to "05".
  return QStringLiteral("trunc(") + v + QStringLiteral(")::bigint::text || ") + Separator +
         QStringLiteral(" || lpad(round(round(") + v + QStringLiteral(" - floor(") + v +
         QStringLiteral("), 2) * 100)::int::text, 2, '0')");
}

}  // namespace

TRepPay::TRepPay(TPayRequestKind AKind, QObject* Owner)
    : TXLObjectSimple(Owner), Kind(AKind), QTitle(std::make_unique<TAmbQuery>()), QOsnov(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("VErod");
  SetReportName(ReportNameOf(AKind));
  QTitle->SetDatabaseName(CurrentDatabaseName());
  QOsnov->SetDatabaseName(CurrentDatabaseName());
}

// Defined here because the header only forward-declares TAmbQuery, and unique_ptr needs the
// complete type to delete it.
TRepPay::~TRepPay() = default;

// The name serves both as the report name set in the constructor and as the menu caption, so a new
// wording changes the name the template is looked up by as well.
QString TRepPay::ReportNameOf(TPayRequestKind Kind) {
  return Kind == TPayRequestKind::Cash ? QStringLiteral("Заявка на кассовый расход") : QStringLiteral("Заявка на возврат");
}

// The print configuration may be absent, and each use of cfg allows for null. The list is one
// statement, an element per line, and both kinds share it except for RasFix and BclasCodeExt.
QStringList TRepPay::TitleSql(int Key, const QString& Separator) const {
  TPltPorRepCfg* cfg = PltPorCfg();
  const bool space = cfg && cfg->SpaceNazn == 1;
  // An empty separator falls back to a comma. SqlStrLiteral makes it the literal that SumText
  // expects.
  const QString sep = SqlStrLiteral(Separator.isEmpty() ? QStringLiteral(",") : Separator);
  QString rasFix;
  // RasFix is the purpose text: a single blank when SpaceNazn is 1, otherwise NaznPlp for a cash
  // request with Fix in place of a null or empty value, and plain Fix for a refund.
  if (space)
    rasFix = QStringLiteral("' '");
  else if (Kind == TPayRequestKind::Cash)
    rasFix = QStringLiteral("COALESCE(NULLIF(plp.NaznPlp, ''), plp.Fix)");
  else
    rasFix = QStringLiteral("plp.Fix");
  QStringList sql{
      QStringLiteral("SELECT plp.DateReg, plp.NumDoc, plp.DService, plp.Fix, plp.Post,"),
      QStringLiteral("plp.OperPay, plp.FixPay, plp.DatePay, plp.TurnPay, plp.SenderStatus,"),
      QStringLiteral("plp.BClasCode, plp.MOBCode, plp.PayOsn, plp.TaxPeriod, plp.TrbNum, plp.TrbDate,"),
      QStringLiteral("plp.PayType, plp.GRBS, plp.PriorExec, plp.FinOrgan, plp.CodeMoney,"),
      QStringLiteral("CASE WHEN plp.PrAvans = 1 THEN 'Да' ELSE 'Нет' END PrAvans, Vsr.Name VidSredstv,"),
      QStringLiteral("round(round(COALESCE(plp.SummaNDS,0) - floor(COALESCE(plp.SummaNDS,0)), 2) * 100)::int NDSKop,"),
      SumText(QStringLiteral("SummaNDS"), sep) + QStringLiteral(" SummaNDS,"),
      SumText(QStringLiteral("SumDoc"), sep) + QStringLiteral(" SumDoc,"),
      rasFix + QStringLiteral(" RasFix,"),
      QStringLiteral("plp.SvodReg, plp.GlavBK, plp.DateLastExec, plp.NumObyaz, plp.PrTaxPay,")};
  // Just the cash request selects BclasCodeExt, and CBCEmpty turns it into a blank while BClasCode
  // itself stays in the row.
  if (Kind == TPayRequestKind::Cash)
    sql << ((cfg && cfg->CBCEmpty) ? QStringLiteral("' ' BclasCodeExt,") : QStringLiteral("plp.BClasCode BclasCodeExt,"));
  // The joins are outer, so an order without a payer, recipient or reference entry still yields
  // its title row, with nulls in those fields.
  sql << QStringLiteral("plp.BCCFix, plp.BCCFix BCCFix2,")
      << QStringLiteral("plp.BossDol, plp.BossFIO, plp.GlBuhDol, plp.GlBuhFIO, plp.OKATO, plp.DemComment,")
      << QStringLiteral("Pay.Shifr PayShifr, Pay.Name PayName, Pay.INN PayINN, Pay.KPP PayKPP, Pay.Account PayAccount,")
      << QStringLiteral("Pay.NameBank PayNameBank, Pay.MFO PayMFO, Pay.KaBank PayKaBank, Pay.BranchBank PayBranchBank,")
      << QStringLiteral("Pay.SubAccount PaySubAccount, BP.Shifr BPShifr, BP.Name BPName,")
      << QStringLiteral("Rec.Name RecName, Rec.INN RecINN, Rec.KPP RecKPP, Rec.Account RecAccount,")
      << QStringLiteral("Rec.NameBank RecNameBank, Rec.MFO RecMFO, Rec.KaBank RecKaBank, Rec.BranchBank RecBranchBank,")
      << QStringLiteral("Rec.SubAccount RecSubAccount, OFK.Shifr OFKShifr, OFK.Name OFKName")
      << QStringLiteral("FROM plp")
      << QStringLiteral("LEFT OUTER JOIN Firm Pay ON Pay.Code=plp.CodePay")
      << QStringLiteral("LEFT OUTER JOIN Firm Rec ON Rec.Code=plp.CodeRec")
      << QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Pay.BPCode")
      << QStringLiteral("LEFT OUTER JOIN Reference OFK ON Pay.OFKCode=OFK.Code")
      << QStringLiteral("LEFT OUTER JOIN Reference Vsr ON Vsr.Code=plp.VidSrCode")
      << QStringLiteral("WHERE plp.KeyPlp = ") + SqlIntLiteral(Key)
      << QStringLiteral("ORDER BY plp.DateReg, plp.NumDoc");
  return sql;
}

void TRepPay::Prepare(int Key) {
  TPltPorRepCfg* cfg = PltPorCfg();
  // One TRepPay serves several orders in turn, so each query is closed before it gets the SQL of
  // the next key.
  QTitle->Close();
  QTitle->SQL().Assign(TitleSql(Key, cfg ? cfg->Delitel : QString()));
  RunQuery(QTitle.get(), true);
  QOsnov->Close();
  QOsnov->SQL().Assign(QStringList{
      QStringLiteral("SELECT Osn.ID ID, Osn.KeyPlp KeyPlp, Osn.VidDoc VidDoc, Osn.NumDoc NumDoc,"),
      QStringLiteral("Osn.DateDoc DateDoc, Osn.Predmet Predmet"), QStringLiteral("FROM PlpOsnovanie Osn"),
      QStringLiteral("WHERE Osn.KeyPlp = ") + SqlIntLiteral(Key), QStringLiteral("ORDER BY Osn.DateDoc NULLS FIRST, Osn.ID")});
  RunQuery(QOsnov.get(), true);

  TXLReport* r = Report();
  // Sources left from the previous order are dropped first; otherwise each further Prepare would
  // add the same two again.
  r->DataSources.clear();
  r->AddSource(QTitle.get(), QStringLiteral("QTitle"), QStringLiteral("Title"));
  // The range name must match the one defined in the workbook, and it differs by kind: with an
  // underscore for the cash request, without it for the refund.
  r->AddSource(QOsnov.get(), QStringLiteral("QOsnov"), Kind == TPayRequestKind::Cash ? QStringLiteral("Range_Osnov") : QStringLiteral("RangeOsnov"));

  r->ClearParams();
  // If the order is not found the date stays zero, and day, month and year are all passed on as 0.
  const TDateTime date = QTitle->Eof() ? TDateTime() : QTitle->FieldByName(QStringLiteral("DateReg"))->AsDateTime();
  int y = 0, m = 0, d = 0;
  if (!date.IsZero()) date.DecodeDate(y, m, d);
  r->SetParam(QStringLiteral("FDay"), Variant(d));
  r->SetParam(QStringLiteral("FMonth"), Variant(MonthNameGenitive(m)));
  // Two digits with a leading zero, as the demo template prints "20" in front: 2007 gives 7, then
  // "07".
  r->SetParam(QStringLiteral("FYear"), Variant(QStringLiteral("%1").arg(y % 100, 2, 10, QLatin1Char('0'))));
  r->SetParam(QStringLiteral("FBudName"), Variant(CurrentBudName()));
  // A missing order or a null date leaves the text empty; 5 March 2024 becomes "05.03.2024".
  TField* last = QTitle->Eof() ? nullptr : QTitle->FieldByName(QStringLiteral("DateLastExec"));
  QString lastText;
  if (last && !last->IsNull()) {
    int ly = 0, lm = 0, ld = 0;
    last->AsDateTime().DecodeDate(ly, lm, ld);
    lastText = QStringLiteral("%1.%2.%3").arg(ld, 2, 10, QLatin1Char('0')).arg(lm, 2, 10, QLatin1Char('0')).arg(ly);
  }
  r->SetParam(QStringLiteral("FDateLastExec"), Variant(lastText));

  // The closing actions of the templates; an action nobody registered is reported and skipped.
  const bool tax = !QTitle->Eof() && QTitle->FieldByName(QStringLiteral("PrTaxPay"))->AsInteger() == 1;
  // The refund has a single closing macro. For the cash request PrTaxPay equal to 1 picks the
  // DelOsnov names and any other value the DelNalog names, while the "Udal" variants apply when
  // HaveRazdel is 0 or there is no configuration.
  if (Kind == TPayRequestKind::Refund)
    r->MacroAfter = QStringLiteral("CommForm");
  else if (cfg && cfg->HaveRazdel != 0)
    r->MacroAfter = tax ? QStringLiteral("DelOsnov") : QStringLiteral("DelNalog");
  else
    r->MacroAfter = tax ? QStringLiteral("DelOsnovUdal") : QStringLiteral("DelNalogUdal");
}

QByteArray PayRequestDemoTemplate(TPayRequestKind Kind) {
  // The directory is deleted with everything in it when dir goes out of scope, so the workbook has
  // to be returned as bytes. The QFile below is declared later and is therefore closed before
  // that.
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("demo.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  const auto put = [ws](int Row, int Col, const char* Text) { worksheet_write_string(ws, Row, Col, Text, nullptr); };
  const bool cash = Kind == TPayRequestKind::Cash;
  put(0, 0, cash ? "ЗАЯВКА НА КАССОВЫЙ РАСХОД № {QTitle.NumDoc}" : "ЗАЯВКА НА ВОЗВРАТ № {QTitle.NumDoc}");
  put(1, 0, "от «{@FDay}» {@FMonth} 20{@FYear} г.");
  put(2, 0, "Бюджет");
  put(2, 1, "{@FBudName}");
  put(2, 2, "Руководитель");
  put(2, 3, "{QTitle.BossFIO}");
  put(3, 0, "Плательщик");
  put(3, 1, "{QTitle.PayName}");
  put(4, 0, "Получатель");
  put(4, 1, "{QTitle.RecName}");
  put(5, 0, "Сумма");
  put(5, 1, "{QTitle.SumDoc}");
  put(6, 0, "в т.ч. НДС");
  put(6, 1, "{QTitle.SummaNDS}");
  put(7, 0, "Назначение");
  put(7, 1, "{QTitle.RasFix}");
  put(8, 0, "Предельная дата исполнения");
  put(8, 1, "{@FDateLastExec}");
  put(9, 0, "Вид документа");
  put(9, 1, "Номер");
  put(9, 2, "Дата");
  put(9, 3, "Предмет");
  put(10, 0, "{QOsnov.VidDoc}");
  put(10, 1, "{QOsnov.NumDoc}");
  put(10, 2, "{QOsnov.DateDoc}");
  put(10, 3, "{QOsnov.Predmet}");
  // put counts rows from 0 and these names from 1: the basis fields written at row 10 are sheet
  // row 11. The column headings at row 9 are sheet row 10 and belong to neither range.
  workbook_define_name(wb, "Title", "=Sheet1!$A$1:$D$9");
  workbook_define_name(wb, cash ? "Range_Osnov" : "RangeOsnov", "=Sheet1!$A$11:$D$11");
  // The library writes the file and frees wb here, so reading must come after this call. A file
  // that cannot be opened gives an empty array.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

// The menu is a child of Owner, and the caller receives its menuAction to insert, or null when the
// XLReportHdr table does not exist.
QAction* AddRequestMenu(QWidget* Owner, TPayRequestKind Request, const QList<int>& Kinds) {
  if (!TableExists(QStringLiteral("XLReportHdr"))) return nullptr;
  auto* menu = new QMenu(TRepPay::ReportNameOf(Request), Owner);
  menu->setObjectName(Request == TPayRequestKind::Cash ? QStringLiteral("nCashRequest") : QStringLiteral("nRefundRequest"));
  static const QHash<int, QString> captions{{1, QStringLiteral("Печать")},          {2, QStringLiteral("Просмотр")},
                                            {3, QStringLiteral("Печать выбранных")}, {5, QStringLiteral("Печать всех")},
                                            {6, QStringLiteral("Настройка")},        {7, QStringLiteral("Редакция шаблона")}};
  for (int kind : Kinds) {
    // Kinds without a caption, such as 4, are passed over silently.
    if (!captions.contains(kind)) continue;
    QAction* a = menu->addAction(captions.value(kind));
    a->setProperty("Kind", kind);
    // Owner is also the context of the connection, so the captured pointer is not used after the
    // window is destroyed.
    QObject::connect(a, &QAction::triggered, Owner, [Owner, Request, kind] {
      // Settings and template editing concern the report as a whole and need no order, so they
      // also work on an empty list.
      if (kind == 6 || kind == 7) {
        PayRequestAction(Request, kind, {});
        return;
      }
      const QList<int> keys = PayRequestKeys(Owner, kind);
      if (!keys.isEmpty()) PayRequestAction(Request, kind, keys);
    });
  }
  return menu->menuAction();
}

}  // namespace

QAction* AddCashRequestMenu(QWidget* Owner, const QList<int>& Kinds) {
  return AddRequestMenu(Owner, TPayRequestKind::Cash, Kinds);
}

QAction* AddRefundRequestMenu(QWidget* Owner, const QList<int>& Kinds) {
  return AddRequestMenu(Owner, TPayRequestKind::Refund, Kinds);
}

QList<int> PayRequestKeys(QWidget* Owner, int Kind) {
  QList<int> keys;
  // The type of the owner window decides where the keys come from; an owner that is neither a list
  // nor an edit form gives none.
  if (auto* list = qobject_cast<TGridPlp*>(Owner)) {
    if (Kind == 3) return list->MarkedKeys();
    if (Kind == 5) {
      TDataSet* ds = list->GetDataSet();
      if (!ds || !ds->Active()) return keys;
      // The walk moves the list's own cursor. The bookmark is restored before the controls are
      // enabled again, so the user stays on the same row and does not see the scrolling.
      const TBookmark here = ds->GetBookmark();
      ds->DisableControls();
      for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("keyplp"))->AsInteger();
      ds->GotoBookmark(here);
      ds->EnableControls();
      return keys;
    }
    if (list->CurrentKey() > 0) keys << list->CurrentKey();
    return keys;
  }
  if (auto* form = qobject_cast<TChildFormAvto*>(Owner)) {
    // An order being entered is saved first; a refused save prints nothing.
    if ((form->Mode == actAdd || form->Mode == actChange || form->Mode == actCopy) && !form->SaveFromPage()) return keys;
    // The key is read only after the save above. Kind is not looked at here, so an edit window
    // gives at most its own order, and a null or non-positive key gives none.
    TFldRec* key = form->Record ? form->Record->FindField(QStringLiteral("keyplp")) : nullptr;
    if (key && !key->IsNull() && key->GetAsInteger() > 0) keys << key->GetAsInteger();
  }
  return keys;
}

void PayRequestAction(TPayRequestKind Request, int Kind, const QList<int>& Keys) {
  TRepPay rep(Request);
  // The result matters in two places: printing stops without a template, while the editor just
  // opens in a different mode.
  const bool has = rep.LoadTemplate();
  if (Kind == 1 || Kind == 2 || Kind == 3 || Kind == 5) {
    if (!has) {
      ShowMessage(QStringLiteral("Нет шаблона"));
      return;
    }
    for (int key : Keys) {
      rep.Prepare(key);
      // Viewing builds the report, and the other kinds execute it. DialogPrint is passed on only
      // for the first key: with 12, 15 and 18 the second argument can be true for 12 and is false
      // for the rest.
      if (Kind == 2)
        rep.BuildReport(true, QString(), false, false);
      else
        rep.Execute(true, rep.DialogPrint && key == Keys.first());
    }
  } else if (Kind == 6) {
    rep.EditPrintSettings();
  } else if (Kind == 7) {
    rep.EditTemplate(has ? 2 : 1);
  }
}
