/*
 * Fills the Excel reconciliation act and runs it. Run starts the report for the requested kind and
 * hands over the header; Execute then calls Prepare before the base class does the output. Prepare
 * turns the header and the current arm into named parameters and opens two queries over temporary
 * tables, which must already exist on the current connection. The queries are members of the
 * report, so they stay open after Prepare returns.
 */
#include "ActSverEx.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "Firm.h"
#include "MoneyWords.h"
#include "PrRefPayForm.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "XLReport.h"

namespace {

QString Signature(const QString& Name) { return QStringLiteral("/ ") + Name + QStringLiteral(" /"); }

// The sign becomes a leading word and the rest is lowercased, as it no longer starts the phrase. A
// closing debit of 0 and credit of 50 give -50, written as "Минус" and the words for 50.
QString Words(const Currency& Sum) {
  return Sum < Currency() ? QStringLiteral("Минус ") + MoneyInWords(-Sum).toLower() : MoneyInWords(Sum);
}

Variant Number(const Currency& C) { return Variant(C); }

}  // namespace

std::function<void(TRepActSverEx&, bool, bool)> ActSverExExecuteHook;

QString RecvTable() { return QStringLiteral("tmp_Recv"); }

TRepActSverEx::TRepActSverEx(QObject* Owner)
    : TXLObjectSimple(Owner), QRec(std::make_unique<TAmbQuery>()), QLst(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("INVOICE");
  Comm = QStringLiteral("Акт сверки");
  SetReportName(Comm);
}

TRepActSverEx::~TRepActSverEx() = default;

void TRepActSverEx::Prepare() {
  TXLReport* r = Report();
  // Sources and parameters of an earlier run are dropped, so a repeated Prepare does not add "Rec"
  // and "Lst" a second time.
  r->DataSources.clear();
  r->ClearParams();
  const THdrRecord& h = Header;
  TCustomArm* arm = CurrentArm();
  // With no current arm the signature is built from an empty name, and the report still runs.
  r->SetParam(QStringLiteral("Boss"), Variant(Signature(ShortenPersonName(arm ? arm->HeadName : QString()))));
  r->SetParam(QStringLiteral("GlBuh"), Variant(Signature(ShortenPersonName(arm ? arm->ChiefAccName : QString()))));
  QString boss1, glBuh1;
  const QString db = CurrentDatabaseName();
  // Code 0 means no correspondent to look up. The names then stay empty, as they do when Firm has
  // no row for the code.
  if (h.CorCode != 0) {
    TAmbQuery q;
    q.SetDatabaseName(db);
    q.SetParamCheck(false);
    RunQueryLines(&q, true, {QStringLiteral("SELECT FIO, BuhFIO FROM Firm WHERE Code=") + SqlIntLiteral(h.CorCode)});
    if (!q.Eof()) {
      boss1 = ShortenPersonName(PersonInitials(q.Fields(0)->AsString().trimmed()));
      glBuh1 = ShortenPersonName(PersonInitials(q.Fields(1)->AsString().trimmed()));
    }
  }
  r->SetParam(QStringLiteral("Boss1"), Variant(Signature(boss1)));
  r->SetParam(QStringLiteral("GlBuh1"), Variant(Signature(glBuh1)));
  r->SetParam(QStringLiteral("RecName"), Variant(h.RecName));
  r->SetParam(QStringLiteral("PayName"), Variant(h.PayName));
  r->SetParam(QStringLiteral("BegDate"), Variant(h.BegDate));
  r->SetParam(QStringLiteral("EndDate"), Variant(h.EndDate));
  r->SetParam(QStringLiteral("SaldoBeg"), Variant(h.SaldoBeg));
  r->SetParam(QStringLiteral("SaldoEnd"), Variant(h.SaldoEnd));
  r->SetParam(QStringLiteral("SalDebBeg"), Number(h.SalDebBeg));
  r->SetParam(QStringLiteral("SalCreBeg"), Number(h.SalCreBeg));
  r->SetParam(QStringLiteral("SalDebEnd"), Number(h.SalDebEnd));
  r->SetParam(QStringLiteral("SalCreEnd"), Number(h.SalCreEnd));
  if (h.ClientVisible) {
    // The correspondent's side mirrors the own one.
    r->SetParam(QStringLiteral("SalDebBegCli"), Number(h.SalCreBeg));
    // An own opening debit of 100 thus appears as the correspondent's opening credit of 100.
    r->SetParam(QStringLiteral("SalCreBegCli"), Number(h.SalDebBeg));
    r->SetParam(QStringLiteral("SalDebEndCli"), Number(h.SalCreEnd));
    r->SetParam(QStringLiteral("SalCreEndCli"), Number(h.SalDebEnd));
    r->SetParam(QStringLiteral("CreCapt"), Variant(QStringLiteral("Итого по кредиту:")));
    r->SetParam(QStringLiteral("CreSum"), Variant(MoneyInWords(h.CreSum)));
    r->SetParam(QStringLiteral("DebCapt"), Variant(QStringLiteral("Итого по дебету:")));
    r->SetParam(QStringLiteral("DebSum"), Variant(MoneyInWords(h.DebSum)));
  } else {
    // The correspondent's figures are set to zero here, and DebCapt and DebSum to blanks below, so
    // the same parameter names have a value in both branches.
    for (const char* p : {"SalDebBegCli", "SalCreBegCli", "SalDebEndCli", "SalCreEndCli"}) r->SetParam(QLatin1String(p), Number(Currency()));
    r->SetParam(QStringLiteral("CreCapt"), Variant(QStringLiteral("Сальдо:")));
    // One of the two closing sides is zero: their sum is the saldo, a credit one negative.
    r->SetParam(QStringLiteral("CreSum"), Variant(Words(h.SalDebEnd - h.SalCreEnd)));
    r->SetParam(QStringLiteral("DebCapt"), Variant(QString()));
    r->SetParam(QStringLiteral("DebSum"), Variant(QString()));
  }
  r->SetParam(QStringLiteral("Insp"), Variant(h.EmpVisible ? QStringLiteral("Инспектор: ") + h.Insp : QString()));
  const QString comment = ActSverComment();
  // The caption depends on the comment, so an act without one shows no lone "Примечание:".
  r->SetParam(QStringLiteral("Comm"), Variant(comment.isEmpty() ? QString() : QStringLiteral("Примечание:")));
  r->SetParam(QStringLiteral("Comm1"), Variant(comment));

  const auto open = [&db](TAmbQuery* Q, const QStringList& Sql) {
    Q->Close();
    Q->SetDatabaseName(db);
    Q->SetParamCheck(false);
    RunQueryLines(Q, true, Sql);
    // Going to the last row and back reads the whole result and leaves the query on its first row
    // for the report.
    Q->Last();
    Q->First();
  };
  open(QRec.get(), {QStringLiteral("SELECT * FROM ") + RecvTable(), QStringLiteral("ORDER BY ID")});
  open(QLst.get(), {QStringLiteral("SELECT * FROM tmp_RefPay"), QStringLiteral("ORDER BY DateReg,NumReg")});
  r->AddSource(QRec.get(), QStringLiteral("Rec"), QStringLiteral("Rec_range"));
  r->AddSource(QLst.get(), QStringLiteral("Lst"), QStringLiteral("Lst_range"));
}

// Prepare runs on every call, so a Header changed between two runs takes effect in the second.
void TRepActSverEx::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

void TpActSverEx::Run(const THdrRecord& Header, int Kind) {
  TRepActSverEx rep;
  // A false result ends the run here, before the header is handed over.
  if (!StartXLReportKind(rep, Kind)) return;
  rep.Header = Header;
  // Kind 2 passes Print as false, any other kind that gets here as true. A hook replaces Execute
  // entirely, so Prepare does not run unless the hook calls it.
  if (ActSverExExecuteHook) ActSverExExecuteHook(rep, Kind != 2, rep.DialogPrint);
  else rep.Execute(Kind != 2, rep.DialogPrint);
}
