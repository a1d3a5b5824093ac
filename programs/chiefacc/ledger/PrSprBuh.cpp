/*
 * Fills an accounting certificate from one BUHUNIDOC document and runs it from a report menu. A
 * menu click sets up one TRepSprBuh, and ForEachReportDocument then hands it document keys one
 * after another. Execute calls Prepare first, so the date and the entry lines are fetched again
 * for each key before the base class prints or shows the workbook.
 */
#include "PrSprBuh.h"

#include "AccCertificate.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhGetText.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "Firm.h"
#include "FldRec.h"
#include "FormDataSet.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "ReportDocuments.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "UDRec.h"
#include "WindowActions.h"
#include "XLObject.h"
#include "XLObjectSimple.h"
#include "XLReport.h"
#include "XLReportItem.h"


QString SprBuhReportName() { return QStringLiteral("05040833 (Бухгалтерская справка)"); }

// ==== TRepSprBuh ====

TRepSprBuh::TRepSprBuh(QObject* Owner) : TXLObjectSimple(Owner), FQuery(std::make_unique<TAmbQuery>()) {
  if (TVirtualArm* arm = CurrentVirtualArm()) Arm = arm->GetArmLabel();
  else Arm = CurArmLabel;
  // No real kind is expected to be -1, so a first SetKind(0) still differs from Kind and sets the
  // report name.
  Kind = -1;
  FQuery->SetDatabaseName(BuhDatabaseName());
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs the complete types.
TRepSprBuh::~TRepSprBuh() = default;

void TRepSprBuh::SetKind(int Value) {
  if (Value == Kind) return;
  Kind = Value;
  SetReportName(SprBuhReportName());
}

void TRepSprBuh::Prepare() {
  TXLReport* r = Report();
  SetCertificateSources(r, FQuery.get(), true);

  const QString key = SqlIntLiteral(DocKey);
  TAmbQuery head;
  head.SetDatabaseName(BuhDatabaseName());
  RunQueryLines(&head, true, {QStringLiteral("SELECT UD.datereg UDate,UD.numdoc UDoc"), QStringLiteral("FROM BUHUNIDOC UD"),
                              QStringLiteral("WHERE UD.keydoc=") + key});
  // With no BUHUNIDOC row for DocKey the date stays a default TDateTime.
  const TDateTime date = head.IsEmpty() ? TDateTime() : head.FieldByName(QStringLiteral("UDate"))->AsDateTime();
  head.Close();
  SetCertificateDate(r, date);

  // Entries are matched by Table_Id as well as Doc_Id. The outer join keeps a document without
  // entries as one row with null Prv columns.
  OpenCertificateLines(*FQuery, {QStringLiteral("FROM BUHUNIDOC UD"),
                                 QStringLiteral("LEFT OUTER JOIN BUHPROV Prv ON Prv.Table_Id=") + SqlStrLiteral(UniDocTableId()) +
                                     QStringLiteral(" AND Prv.Doc_Id=UD.keydoc")},
                       QStringLiteral("UD.keydoc=") + key, QStringLiteral("Prv.DebCBC,Prv.DebCOSGU"));
  // The account columns read as CBC-account-COSGU on screen.
  const auto text = [this](const char* Side) { return TAccGetText::ForSide(FQuery.get(), Side); };
  // Kept in members so they outlive Prepare and still exist while the base Execute runs; the next
  // document replaces them.
  FDebText = text("Deb");
  FCreText = text("Cre");
}

void TRepSprBuh::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

// ==== TPr_SprBuh ====

TPr_SprBuh::TPr_SprBuh(QObject* Owner) : QObject(Owner) {}

QAction* TPr_SprBuh::CreateReportMenuItem(int AKind, const QList<int>& Kinds) {
  Kind = AKind;
  // The click handler holds this object, so it must live as long as the item can be clicked, even
  // when OwnerWindow is the parent.
  TRepMenuItem* item = CreateXLReportItem(OwnerWindow ? static_cast<QObject*>(OwnerWindow) : this, SprBuhReportName(), Kinds,
                                          [this](int K) { ReportMenuClick(K); });
  if (item) item->setObjectName(QStringLiteral("nSprBuh"));
  return item;
}

void TPr_SprBuh::ReportMenuClick(int K) {
  TRepSprBuh rep;
  rep.SetKind(Kind);
  // A false result ends the click before any document is visited.
  if (!StartXLReportKind(rep, K)) return;
  const bool dialog = rep.DialogPrint;
  ForEachReportDocument(OwnerWindow, K, QStringLiteral("KeyDoc"), [&rep, dialog](int Key, bool Print) {
    rep.DocKey = Key;
    rep.Execute(Print, dialog);
  });
}

// ==== the demo template ====

QByteArray SprBuhDemoTemplate() {
  return CertificateDemoTemplate({"Дата", "№", "Содержание операции", "Дебет", "КБК дебета", "Кредит", "КБК кредита", "Сумма"},
                                 {"{Lst.datereg}", "{Lst.numdoc}", "{Lst.Comm}", "{Lst.Deb}", "{Lst.DebCBC}", "{Lst.Cre}", "{Lst.CreCBC}", "{Lst.SumPrv}"}, 14);
}
