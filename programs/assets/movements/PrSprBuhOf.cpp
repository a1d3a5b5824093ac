/*
 * Prints the accounting certificate of one distribution document from the entries of its lines.
 * TPr_SprBuhOf supplies the menu item for a document list; a click reads the current row's key,
 * hands it to a temporary TRepSprBuhOf and executes it. Prepare takes the date from the document
 * header through a short-lived query and then opens FQuery, which stays open as the source of the
 * certificate's rows. DocKey must be set before Execute.
 */
#include "PrSprBuhOf.h"

#include "AccCertificate.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhGetText.h"
#include "BuhRefs.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "Firm.h"
#include "FldRec.h"
#include "GridTools.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "ReportKind.h"
#include "SessionSettings.h"
#include "ShzPostings.h"
#include "SqlUtils.h"
#include "XLObject.h"
#include "XLReport.h"


// The report and its menu item both take the name from here, so the two cannot drift apart.
QString SprBuhOfReportName() { return QStringLiteral("05040833 (Бухгалтерская справка)"); }

// ==== TRepSprBuhOf ====

TRepSprBuhOf::TRepSprBuhOf(QObject* Owner) : TXLObjectSimple(Owner), FQuery(std::make_unique<TAmbQuery>()) {
  // The label of the current virtual arm takes precedence; the general label is used only when
  // there is none.
  if (TVirtualArm* arm = CurrentVirtualArm()) Arm = arm->GetArmLabel();
  else Arm = CurArmLabel;
  SetReportName(SprBuhOfReportName());
  FQuery->SetDatabaseName(CurrentDatabaseName());
}

TRepSprBuhOf::~TRepSprBuhOf() = default;

void TRepSprBuhOf::Prepare() {
  TXLReport* r = Report();
  SetCertificateSources(r, FQuery.get(), false);

  const QString key = SqlIntLiteral(DocKey);
  TAmbQuery head;
  head.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&head, true, {QStringLiteral("SELECT UD.datereg UDate,UD.numdoc UDoc"), QStringLiteral("FROM MfShzHdr UD"),
                              QStringLiteral("WHERE UD.i_Key=") + key});
  // A document that is not found and one without a date both end as a zero date. The value is
  // copied out before head is closed, because udate points into that query.
  const TField* udate = head.IsEmpty() ? nullptr : head.FieldByName(QStringLiteral("UDate"));
  const TDateTime date = udate && !udate->IsNull() ? udate->AsDateTime() : TDateTime();
  head.Close();
  SetCertificateDate(r, date);

  // Lines without entries give no rows: a document without postings prints its header once.
  OpenCertificateLines(*FQuery, {QStringLiteral("FROM MfShzHdr UD"),
                                 QStringLiteral("LEFT OUTER JOIN (MfShzLst Lst JOIN BUHPROV Prv ON lower(Prv.Table_Id)=") + SqlStrLiteral(kShzLstTable) +
                                     QStringLiteral(" AND Prv.Doc_Id=Lst.i_Key) ON Lst.HdrCode=UD.i_Key")},
                       QStringLiteral("UD.i_Key=") + key, QStringLiteral("Prv.DebCBC,Prv.DebCOSGU,Prv.KeyProv"));
  // The results are kept in members so that they outlive Prepare and still exist while the base
  // Execute runs. They are made for FQuery after it has been opened, and a second Prepare replaces
  // them.
  const auto text = [this](const char* Side) { return TAccGetText::ForSide(FQuery.get(), Side); };
  FDebText = text("Deb");
  FCreText = text("Cre");
}

void TRepSprBuhOf::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

// ==== TPr_SprBuhOf ====

TPr_SprBuhOf::TPr_SprBuhOf(QObject* Owner) : QObject(Owner) {}

// Returns null when the report tables are missing, so callers must check before using the item.
// The list owns the item when one is set, otherwise this object does. In both cases the click
// handler captures this object, which therefore has to live as long as the item.
QAction* TPr_SprBuhOf::CreateReportMenuItem(const QList<int>& Kinds) {
  if (!XLReportTablesExist()) return nullptr;
  QObject* owner = List ? static_cast<QObject*>(List.data()) : this;
  TRepMenuItem* item = RepCfgList().CreateMenuItem(owner, SprBuhOfReportName(),
                                                   [this](QObject* Sender) {
                                                     auto* i = dynamic_cast<TRepMenuItem*>(Sender);
                                                     if (!i) return;
                                                     // An EAbort raised while the report runs ends the
                                                     // click quietly; other exceptions pass on.
                                                     try {
                                                       ReportMenuClick(i->Kind);
                                                     } catch (const EAbort&) {
                                                     }
                                                   },
                                                   Kinds);
  item->setObjectName(QStringLiteral("nSprBuhOf"));
  return item;
}

void TPr_SprBuhOf::ReportMenuClick(int Kind) {
  TRepSprBuhOf rep;
  if (!ReportKindGoesOn(rep, Kind, {1, 2})) return;
  // List is a QPointer and reads as null once the list is destroyed, so a late click simply does
  // nothing.
  TDataSet* ds = List ? List->GetDataSet() : nullptr;
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const TField* key = ds->FindField(QStringLiteral("i_Key"));
  // A missing i_Key column or a null key gives 0, and the report still runs with that key.
  rep.DocKey = key && !key->IsNull() ? key->AsInteger() : 0;
  rep.Execute(Kind == 1, rep.DialogPrint);
}

// ==== the demo template ====

QByteArray SprBuhOfDemoTemplate() {
  // Headings and cells pair up by position, so a column has to be added to both lists. The "Lst"
  // prefix is the source name the certificate's rows are published under.
  return CertificateDemoTemplate({"Документ", "Дата", "Содержание операции", "Дебет", "Кредит", "Сумма"},
                                 {"{Lst.UDoc}", "{Lst.datereg}", "{Lst.Comm}", "{Lst.Deb}", "{Lst.Cre}", "{Lst.SumPrv}"}, 22);
}
