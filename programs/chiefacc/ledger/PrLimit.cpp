/*
 * Prints a budget document and its lines through an Excel template, in one of two layouts chosen
 * by Kind. A menu click creates one TRepLimit, asks for the settings when Kind is 3, then gives
 * that same object the key of each chosen document and calls Execute. Execute has Prepare rebuild
 * the queries, parameters and data sources for the key before the base class produces the report.
 * The data sources hold plain pointers to queries kept in TRepLimit members, so those queries must
 * live until the report is done. The demo templates at the end depend on the aliases, range names
 * and parameter names set in Prepare.
 */
#include "PrLimit.h"

#include "AmbQuery.h"
#include "Budget.h"
#include "BuhGetText.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "FldRec.h"
#include "FormSvedBO.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "ReportDocuments.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "XLObjectSimple.h"
#include "XLReport.h"
#include "XLReportItem.h"
#include "XLRun.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <xlsxwriter.h>

namespace PrLimitHooks {
// Can be replaced to fill the settings in another way; returning false cancels the report before
// any document is handled.
std::function<bool(TFldsRec* Settings)> EditSettings = [](TFldsRec* Settings) { return EditObligationSettings(Settings); };
}  // namespace PrLimitHooks

QString BudDataKindName(int Kind) { return BudgetDataKindText(Kind); }

namespace {

std::unique_ptr<TXLAmbQuery> NewQuery() {
  auto q = std::make_unique<TXLAmbQuery>();
  q->SetDatabaseName(BuhDatabaseName());
  return q;
}

// A null FlgType counts as group 0. The COALESCE around each code matters because joining text
// with a null gives null in SQL: a line with only Cbc set would otherwise lose that code too.
QString LinesSql(int DocKey, int Group) {
  return QStringLiteral("SELECT COALESCE(Lst.Cbc,'')||' '||COALESCE(Lst.CosGu,'') Cbc, Lst.SumLst,Lst.Comm FROM BuhRbsLst Lst WHERE Lst.HdrCode = ") +
         SqlIntLiteral(DocKey) + QStringLiteral(" AND COALESCE(Lst.FlgType,0)=") + SqlIntLiteral(Group) + QStringLiteral(" ORDER BY Lst.Id");
}

// Gives an empty string for a missing record, a missing field and a null value alike, so the
// report parameter is still set, just blank.
QString SettingText(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsString().trimmed() : QString();
}

}  // namespace

// ==== TRepLimit ====

TRepLimit::TRepLimit(QObject* Owner) : TXLObjectSimple(Owner) {
  if (TVirtualArm* arm = CurrentVirtualArm()) Arm = arm->GetArmLabel();
  else Arm = CurArmLabel;
}

TRepLimit::~TRepLimit() = default;

// The report name follows the kind; setting the current value again leaves the name untouched.
void TRepLimit::SetKind(int Value) {
  if (Value == Kind) return;
  Kind = Value;
  SetReportName(BudDataKindName(Kind));
}

bool TRepLimit::Prepare() {
  TXLReport* r = Report();
  r->ClearParams();
  // The sources of the previous document point at queries that the assignments below destroy, so
  // they go first. The two text helpers were built on the old FLst and are dropped for the same
  // reason.
  r->DataSources.clear();
  FDebText.reset();
  FCreText.reset();
  const QString key = SqlIntLiteral(DocKey);
  TCustomRef* cou = CouRef();
  const auto couJoin = [cou](const QString& Alias, const QString& Field) {
    return cou ? cou->GetJoin(Alias, Field) : SqlLeftJoin(QStringLiteral("Cou ") + Alias, Field + QLatin1Char('=') + Alias + QStringLiteral(".CouNo"));
  };
  FHdr = NewQuery();
  // All joins are outer, so a document without a registered side or firm still yields its header
  // row, with nulls in those columns. Pay has to be joined before BP and OFK, whose conditions
  // read its columns.
  FHdr->SQL().Assign({QStringLiteral("SELECT Hdr.NumReg, Hdr.DateReg,Hdr.SumDoc,"),
                      QStringLiteral("OFK.Shifr OFKShifr, OFK.Name OFKName, Bp.Shifr BPShifr, Bp.Name BPName,"),
                      QStringLiteral("Pay.SubAccount,Pay.Name CrName, Pay.Okpo, Db.Name DbName, DReg.Name DregName,"), QStringLiteral("Pay.BuhDol,Pay.BuhFio,"),
                      QStringLiteral("Hdr.Dol, Hdr.OtvIsp, Hdr.Tfn"), QStringLiteral("FROM BuhRbsHdr Hdr"), couJoin(QStringLiteral("CReg"), QStringLiteral("Hdr.CreReg")),
                      couJoin(QStringLiteral("DReg"), QStringLiteral("Hdr.DebReg")), QStringLiteral("LEFT OUTER JOIN Firm Pay ON Pay.Code=CReg.FirmCode"),
                      QStringLiteral("LEFT OUTER JOIN Firm Db ON Db.Code=DReg.FirmCode"), QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Pay.BPCode"),
                      QStringLiteral("LEFT OUTER JOIN Reference OFK ON Pay.OFKCode=OFK.Code"), QStringLiteral("WHERE Hdr.Id = ") + key});
  RunQuery(FHdr.get(), true);
  TXLDataSource hdr;
  hdr.DataSet = FHdr.get();
  hdr.Alias = QStringLiteral("Hdr");
  r->DataSources.push_back(hdr);
  const TDateTime date = FHdr->IsEmpty() || FHdr->FieldByName(QStringLiteral("DateReg"))->IsNull()
                             ? TDateTime()
                             : FHdr->FieldByName(QStringLiteral("DateReg"))->AsDateTime();
  int y = 0, m = 0, d = 0;
  // Without a registration date m stays 0, which is no month, so the parameters below test the
  // date again and become empty strings.
  if (!date.IsZero()) date.DecodeDate(y, m, d);
  r->SetParam(QStringLiteral("FDay"), Variant(date.IsZero() ? QString() : QString::number(d)));
  r->SetParam(QStringLiteral("FMonth"), Variant(date.IsZero() ? QString() : MonthNameGenitive(m)));
  // Two digits with a leading zero, as the template prints the "20" itself: 2005 gives "05" and
  // shows as 2005.
  r->SetParam(QStringLiteral("FYear"), Variant(date.IsZero() ? QString() : QStringLiteral("%1").arg(y % 100, 2, 10, QLatin1Char('0'))));
  r->SetParam(QStringLiteral("FBudName"), Variant(CurrentBudName()));

  // This layout has two independent lists, group 1 as BA and group 0 as LBO. It returns true even
  // when both are empty, so the form is still printed with its header and settings.
  if (Kind == 3) {
    for (const char* n : {"Grbs", "GlavBK", "FinOrgan", "BossDol", "BossFio"}) r->SetParam(QLatin1String(n), Variant(SettingText(Settings, n)));
    FBA = NewQuery();
    FBA->SQL().Assign({LinesSql(DocKey, 1)});
    RunQuery(FBA.get(), true);
    FLbo = NewQuery();
    FLbo->SQL().Assign({LinesSql(DocKey, 0)});
    RunQuery(FLbo.get(), true);
    TXLDataSource ba, lbo;
    ba.DataSet = FBA.get();
    ba.Alias = QStringLiteral("BA");
    ba.RangeName = QStringLiteral("BA_Range");
    lbo.DataSet = FLbo.get();
    lbo.Alias = QStringLiteral("LBO");
    lbo.RangeName = QStringLiteral("LBO_Range");
    r->DataSources.push_back(ba);
    r->DataSources.push_back(lbo);
    return true;
  }

  FBA = NewQuery();
  // One master row per group, ordered by FlgType, so limits (0) come before assignments (1). The
  // sum is taken from the lines alone, without joining entries: a line of 100 with entries of 60
  // and 40 counts once as 100, while the detail shows two rows.
  FBA->SQL().Assign({QStringLiteral("SELECT COALESCE(Lst.FlgType,0) FlgType, SUM(Lst.SumLst) SumLst,CASE WHEN COALESCE(FlgType,0)=0 THEN 'Доведены '||") +
                         SqlStrLiteral(QStringLiteral("Лимиты бюджетных обязательств")) + QStringLiteral(" ELSE 'Доведены '||") +
                         SqlStrLiteral(QStringLiteral("Бюджетные ассигнования")) + QStringLiteral(" END Name"),
                     QStringLiteral("FROM BuhRbsLst Lst"), QStringLiteral("WHERE Lst.HdrCode = ") + key, QStringLiteral("GROUP BY COALESCE(Lst.FlgType,0)"),
                     QStringLiteral("ORDER BY 1")});
  TPlanRefClass* plan = BuhPlanRef();
  const auto planJoin = [plan](const QString& Alias, const QString& Field) {
    return plan ? plan->GetJoin(Alias, Field) : SqlLeftJoin(QStringLiteral("buhplan ") + Alias, Field + QLatin1Char('=') + Alias + QStringLiteral(".Path"));
  };
  TZhoRefClass* zho = BuhZhoRef();
  const QString zhoJoin =
      zho ? zho->GetJoin(QStringLiteral("Zho"), QStringLiteral("prv.ZhoCode")) : QStringLiteral("LEFT OUTER JOIN BUHZHO Zho ON Zho.Id=prv.ZhoCode");
  // The %1 stays open until a master row supplies its group. The outer join to BUHPROV keeps a
  // line that has no entries as a row with empty entry columns.
  const QStringList lst{QStringLiteral("SELECT Prv.SumPrv,Prv.Deb,Prv.Cre,Zho.Shifr Zho,"), QStringLiteral("Prv.DebCBC,Prv.DebCOSGU,Deb.SrcFin DebSrcFin,"),
                        QStringLiteral("Prv.CreCBC,Prv.CreCOSGU,Cre.SrcFin CreSrcFin"), QStringLiteral("FROM BuhRbsLst Lst"),
                        QStringLiteral("LEFT OUTER JOIN BUHPROV Prv ON Prv.Table_Id=") + SqlStrLiteral(BuhRbsLstTableId()) +
                            QStringLiteral(" AND Prv.Doc_Id=Lst.Id"),
                        planJoin(QStringLiteral("Cre"), QStringLiteral("Prv.Cre")), planJoin(QStringLiteral("Deb"), QStringLiteral("Prv.Deb")), zhoJoin,
                        QStringLiteral("WHERE COALESCE(Lst.FlgType,0)=%1"), QStringLiteral("AND Lst.HdrCode = ") + key,
                        QStringLiteral("ORDER BY Prv.DebCBC NULLS FIRST,Prv.DebCOSGU NULLS FIRST,Lst.Id")};
  FLst = NewQuery();
  TXLDataSource ba, det;
  ba.DataSet = FBA.get();
  ba.Alias = QStringLiteral("BA");
  ba.RangeName = QStringLiteral("BA_Range");
  det.DataSet = FLst.get();
  det.Alias = QStringLiteral("Lst");
  det.RangeName = QStringLiteral("Lst_range");
  det.MasterSourceAlias = QStringLiteral("BA");
  // Reruns the detail for the group of the current master row: FlgType 1 turns the condition into
  // COALESCE(Lst.FlgType,0)=1. The handler is called after Prepare has returned, so it holds its
  // own copy of lst; FLst is refilled in place because the data source keeps its pointer.
  det.OnMasterRow = [this, lst](TXLDataSource&, TDataSet& Master) {
    const TField* f = Master.FindField(QStringLiteral("FlgType"));
    FLst->Close();
    FLst->SQL().Assign(lst.join(QLatin1Char('\n')).arg(f && !f->IsNull() ? f->AsInteger() : 0).split(QLatin1Char('\n')));
    RunQuery(FLst.get(), true);
  };
  r->DataSources.push_back(ba);
  r->DataSources.push_back(det);
  const QString num = FHdr->IsEmpty() ? QString() : FHdr->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed();
  r->SetParam(QStringLiteral("Title"), Variant(QStringLiteral("к документу ") + BudDataKindName(Kind) + QStringLiteral(" от ") +
                                                (date.IsZero() ? QString() : date.ToDate().toString(QStringLiteral("dd.MM.yyyy"))) +
                                                QStringLiteral(" № ") + num));
  RunQuery(FBA.get(), true);
  // A document without lines has no groups, and false makes Execute skip it without output.
  if (FBA->IsEmpty()) return false;
  // Opened once for group 0 so that ForSide receives a query that has already been run; the
  // handler above replaces these rows as the master moves.
  FLst->SQL().Assign(lst.join(QLatin1Char('\n')).arg(0).split(QLatin1Char('\n')));
  RunQuery(FLst.get(), true);
  const auto text = [this](const char* Side) { return TAccGetText::ForSide(FLst.get(), Side); };
  FDebText = text("Deb");
  FCreText = text("Cre");
  return true;
}

void TRepLimit::Execute(bool Print, bool Dialog) {
  if (!Prepare()) return;
  TXLObjectSimple::Execute(Print, Dialog);
}

// ==== TPr_Limit ====

TPr_Limit::TPr_Limit(QObject* Owner) : QObject(Owner) {}

// One object serves one kind: the click reads the Kind member, not a value stored with the item.
// OwnerWindow should be set beforehand, since it becomes the item's owner; otherwise this object
// does.
QAction* TPr_Limit::CreateReportMenuItem(int AKind, const QList<int>& Kinds) {
  Kind = AKind;
  TRepMenuItem* item = CreateXLReportItem(OwnerWindow ? static_cast<QObject*>(OwnerWindow) : this, BudDataKindName(Kind), Kinds,
                                          [this](int K) { ReportMenuClick(K); });
  if (item) item->setObjectName(QStringLiteral("nLimitReport"));
  return item;
}

// K is the menu choice that selects the documents, while the Kind member selects the layout.
void TPr_Limit::ReportMenuClick(int K) {
  TRepLimit rep;
  rep.SetKind(Kind);
  if (!StartXLReportKind(rep, K)) return;
  TTableRec settings;
  settings.DeclareFields({"GRBS VARCHAR(200)", "OKATO VARCHAR(200)", "FinOrgan VARCHAR(200)", "SvodReg VARCHAR(200)", "GlavBK VARCHAR(200)",
                          "BossFIO VARCHAR(200)", "BossDol VARCHAR(200)", "GlBuhDol VARCHAR(200)", "GlBuhFIO VARCHAR(200)", "FirmCode INT",
                          "Tfn VARCHAR(50)", "BPCode INT", "SubAccount  VARCHAR(20)", "CodeMoney VARCHAR(3)", "OkpoFO VARCHAR(8)"});
  // The settings are asked for once and shared by all documents of the run. With an empty hook,
  // Kind 3 stops here as if cancelled.
  if (Kind == 3 && !(PrLimitHooks::EditSettings && PrLimitHooks::EditSettings(&settings))) return;
  // The report keeps only a pointer to this local record, which is enough because every Execute
  // happens inside this call.
  rep.Settings = &settings;
  const bool dialog = rep.DialogPrint;
  ForEachReportDocument(OwnerWindow, K, QStringLiteral("Id"), [&rep, dialog](int Key, bool Print) {
    rep.DocKey = Key;
    rep.Execute(Print, dialog);
  });
}

// ==== the demo templates ====

QByteArray LimitDemoTemplate(int Kind) {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("limit.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  const auto put = [ws](int Row, int Col, const char* Text, lxw_format* F = nullptr) { worksheet_write_string(ws, Row, Col, Text, F); };
  put(0, 0, BudDataKindName(Kind).toUtf8().constData(), bold);
  put(1, 0, "от «{@FDay}» {@FMonth} 20{@FYear} г.");
  put(2, 0, "Бюджет: {@FBudName}");
  if (Kind == 3) {
    put(5, 0, "ГРБС: {@Grbs}   Глава по БК: {@GlavBK}   Финансовый орган: {@FinOrgan}");
    put(7, 0, "Бюджетные ассигнования", bold);
    put(8, 0, "{BA.Cbc}");
    put(8, 2, "{BA.SumLst}");
    put(8, 3, "{BA.Comm}");
    put(10, 0, "Лимиты бюджетных обязательств", bold);
    put(11, 0, "{LBO.Cbc}");
    put(11, 2, "{LBO.SumLst}");
    put(11, 3, "{LBO.Comm}");
    put(13, 0, "{@BossDol}");
    put(13, 3, "{@BossFio}");
    // Cell positions in put count from 0 but the names use Excel's rows from 1, so row 8 above is
    // $9 here.
    workbook_define_name(wb, "BA_Range", "=Sheet1!$A$9:$D$9");
    workbook_define_name(wb, "LBO_Range", "=Sheet1!$A$12:$D$12");
  } else {
    put(5, 0, "{@Title}");
    put(7, 0, "{BA.Name}", bold);
    put(7, 4, "{BA.SumLst}", bold);
    put(8, 0, "{Lst.Deb}");
    put(8, 1, "{Lst.Cre}");
    put(8, 2, "{Lst.Zho}");
    put(8, 4, "{Lst.SumPrv}");
    put(10, 0, "Исполнитель");
    // The master range spans rows 8 and 9 and encloses the detail range in row 9, so the entries
    // belong to the block of their group.
    workbook_define_name(wb, "BA_Range", "=Sheet1!$A$8:$E$9");
    workbook_define_name(wb, "Lst_range", "=Sheet1!$A$9:$E$9");
  }
  worksheet_set_column(ws, 0, 1, 30, nullptr);
  worksheet_set_column(ws, 2, 4, 14, nullptr);
  // Closing is what writes the file to disk, so it must come before the read.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
