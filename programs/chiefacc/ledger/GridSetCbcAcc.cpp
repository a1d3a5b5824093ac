/*
 * Keeps, for the current chart, the table that links each pair of CBC and COSGU codes to a list of
 * accounts and a list of related COSGU codes. Before the grid opens, and where OwnCouNo() equals
 * HeadCouNo(), the user may have the postings scanned for pairs the table lacks, which are then
 * inserted with only the codes and the chart. The form fills in the rest: it turns a stored comma
 * list into row keys, opens a selection dialog with them marked, and writes the chosen codes back
 * as a comma list.
 */
#include "GridSetCbcAcc.h"

#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DataSet.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridTemplate.h"
#include "Prompter.h"
#include "SelLstForm.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <memory>

namespace {

// The result is part of column names: "Deb" leads to Prv.Deb, Prv.DebCBC and Prv.DebCOSGU, "Cre"
// to their credit twins.
QString SideName(bool Debit) { return Debit ? QStringLiteral("Deb") : QStringLiteral("Cre"); }

// The FROM, conditions and the test for an existing link shared by the probe and the insert.
QStringList PairSourceLines(bool Debit, const QString& Account, const QString& Extra) {
  // The probe and the insert both build on these lines, so they agree on which postings count.
  // Callers put their own SELECT in front and their own ending behind.
  const QString s = SideName(Debit);
  QString where = PlanIdCondSql(QStringLiteral("Prv.Plan_Id"));
  AppendAndCond(where, AccOrSubAccCondSql(QStringLiteral("Prv.") + s, Account));
  // This test sits in WHERE, so a posting whose account has no match in buhplan is dropped despite
  // the left join: its SrcFin is null and never equals 1.
  AppendAndCond(where, QStringLiteral("Acc.SrcFin=1"));
  AppendAndCond(where, Extra);
  // A missing code counts as an empty string here, just as in the inserted values. Compared as
  // null it would never equal a stored pair, and a posting without codes would look new at every
  // check.
  return {QStringLiteral("FROM BUHPROV Prv"),
          SqlLeftJoin(QStringLiteral("buhplan Acc"), QStringLiteral("Acc.Plan_Id=Prv.Plan_Id AND Prv.") + s + QStringLiteral("=Acc.Path")),
          QStringLiteral("WHERE ") + where,
          QStringLiteral("AND NOT EXISTS (SELECT bs.ID FROM BuhSetCbcAcc bs WHERE COALESCE(Prv.") + s + QStringLiteral("CBC,'')=bs.CBC AND COALESCE(Prv.") + s +
              QStringLiteral("COSGU,'')=bs.COSGU AND ") + PlanIdCondSql(QStringLiteral("bs.Plan_Id")) + QLatin1Char(')')};
}

// DebitOther names the side being excluded, not the side being probed: a debit probe passes false
// to rule out a credit account. In SQL a null on that side does not pass the <> test either.
QString OtherSideIsNot(bool DebitOther, const QString& Account) {
  return (DebitOther ? QStringLiteral("Prv.Deb <> ") : QStringLiteral("Prv.Cre <> ")) + SqlStrLiteral(Account);
}

// Turns "201.11, 302,," into '201.11','302': items are trimmed and blank ones dropped. Text
// without items gives an empty string, which callers must not put into IN (), as that is not valid
// SQL.
QString QuotedItems(const QString& CommaText) {
  QStringList items;
  for (const QString& i : CommaText.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!i.trimmed().isEmpty()) items << SqlStrLiteral(i.trimmed());
  return items.join(QLatin1Char(','));
}

// Returns one column of the result as a comma list in the query's own order, or an empty string
// when there are no rows. The query is owned here and freed on return.
QString KeysOf(const QStringList& Lines, const char* Key) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, Lines);
  QStringList keys;
  for (q->First(); !q->Eof(); q->Next()) keys << q->FieldByName(QLatin1String(Key))->AsString().trimmed();
  q->Close();
  return keys.join(QLatin1Char(','));
}

}  // namespace

// ==== TGridSetCbcAcc ====

TGridSetCbcAcc::TGridSetCbcAcc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridSetCbcAcc"));
  setWindowTitle(QStringLiteral("Настройка соответствия КВК и счетов  для анализа использования бюджета"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  FRec.reset(CreateRecordFor(this));
  SetRecord(FRec.get());
  TableName = QStringLiteral("BuhSetCbcAcc");
  KeyFields = QStringLiteral("ID");
  DefaultOrder = QStringLiteral("CBC,COSGU");
  SetStoreColumns(true);
  GridTemplate->Version = 3;
  EditFormClass = TFormClass::Of<TFormSetCbcAcc>();
  // There is no actAdd: new pairs come from CheckNewCbc().
  SetActions(MakeActionSet({actChange, actDelete, actView, actSort, actRefresh, actExport}));
  // Where OwnCouNo() differs from HeadCouNo() the rights are cut to viewing; Execute() uses the
  // same comparison to decide whether to offer the scan.
  if (OwnCouNo() != HeadCouNo()) SetRights(MakeActionSet({actView}));
  CollectActions();
  resize(900, 460);
}

TGridSetCbcAcc::~TGridSetCbcAcc() = default;

// The caller owns the returned record; the constructor keeps it in FRec. The record is opened
// before its key is set because the key setup depends on whether it has an identity field.
TFldsRec* TGridSetCbcAcc::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  auto* rec = new TTableRec;
  rec->SetDatabaseName(BuhDatabaseName());
  rec->SetRecName(QStringLiteral("BuhSetCbcAcc"));
  rec->Reopen();
  rec->SetKeyFields(QStringLiteral("ID"), rec->IdentityField() ? QString() : QStringLiteral("ID"));
  return rec;
}

// PPP, FKR, KCSR and KVR are selected as empty strings only to give the grid four fields, whose
// text SetupFields() derives from CBC. A pair is listed only while CBCRef has its code, not
// deleted and with no end date or a later one than now. An end date stored as midnight therefore
// hides the pair from the start of that day. Hidden pairs stay in the table, so the scan does not
// add them again.
void TGridSetCbcAcc::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT '' PPP,'' FKR,'' KCSR,'' KVR,ID,CBC,COSGU,Acc,CosGuStr,NotIt"), QStringLiteral("FROM BuhSetCbcAcc Acc"),
                         QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")),
                         QStringLiteral("AND EXISTS (SELECT 1 FROM CBCRef Cbc WHERE Cbc.Shifr=Acc.CBC AND COALESCE(Cbc.Del,0)=0"
                                        " AND (Cbc.EndDate IS NULL OR Cbc.EndDate>LOCALTIMESTAMP))"),
                         order});
}

void TGridSetCbcAcc::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("ППП;PPP;6") << QStringLiteral("ФКР;FKR;7") << QStringLiteral("КЦСР;KCSR;13") << QStringLiteral("КВР;KVR;6")
       << QStringLiteral("КОСГУ;COSGU;5") << QStringLiteral("Счета;Acc;70") << QStringLiteral("Связанные КОСГУ;CosGuStr;15")
       << QStringLiteral("Не вх в итог;NotIt;5") << QStringLiteral("КВК;CBC;20;v");
}

void TGridSetCbcAcc::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // Builds a text handler around one of the code-cutting functions. The handler ignores its own
  // field and reads CBC from the current row, so CBC must stay in the SELECT. A missing or null
  // CBC gives an empty text.
  const auto part = [DataSet](QString (*Part)(const QString&)) {
    return [DataSet, Part](TField&, QString& Text, bool) {
      TField* c = DataSet->FindField(QStringLiteral("CBC"));
      Text = c && !c->IsNull() ? Part(c->AsString().trimmed()) : QString();
    };
  };
  if (TField* f = DataSet->FindField(QStringLiteral("PPP"))) f->OnGetText = part(&CbcPPP);
  if (TField* f = DataSet->FindField(QStringLiteral("FKR"))) f->OnGetText = part(&CbcFKR);
  if (TField* f = DataSet->FindField(QStringLiteral("KCSR"))) f->OnGetText = part(&CbcKCSR);
  if (TField* f = DataSet->FindField(QStringLiteral("KVR"))) f->OnGetText = part(&CbcKVR);
}

// The scan comes before the base opens the list, so pairs it adds can appear at once. The
// comparison stands first in the condition, so other places are not even asked.
int TGridSetCbcAcc::Execute() {
  if (OwnCouNo() == HeadCouNo() && AskYesNo(QStringLiteral("Проверить новые КБК ?"), QString(), true)) CheckNewCbc();
  return TGridTools::Execute();
}

// Only the presence of a row matters; the selected values are not read. The query is closed before
// returning because the caller uses the same object for the insert.
bool TGridSetCbcAcc::NewCbcPairExists(TAmbQuery* Query, bool Debit, const QString& Account, const QString& Extra) {
  const QString s = SideName(Debit);
  QStringList l{QStringLiteral("SELECT COALESCE(Prv.") + s + QStringLiteral("CBC,''),COALESCE(Prv.") + s + QStringLiteral("COSGU,'')")};
  l << PairSourceLines(Debit, Account, Extra) << QStringLiteral("ORDER BY Prv.DateReg DESC LIMIT 1");
  RunQueryLines(Query, true, l);
  const bool found = !Query->Eof();
  Query->Close();
  return found;
}

// The rows go from the postings into the table in one statement, without passing through the
// program. DISTINCT reduces many postings with the same codes to one row. The accounts and related
// codes are left unset for the form to fill.
void TGridSetCbcAcc::AddNewCbcPairs(TAmbQuery* Query, bool Debit, const QString& Account, const QString& Extra) {
  const QString s = SideName(Debit);
  QStringList l{QStringLiteral("INSERT INTO BuhSetCbcAcc (CBC,COSGU,Plan_Id)"),
                QStringLiteral("SELECT DISTINCT left(COALESCE(Prv.") + s + QStringLiteral("CBC,''),20),COALESCE(Prv.") + s +
                    QStringLiteral("COSGU,''),Prv.Plan_Id")};
  // Two workstations checking at once meet on the pair's key instead of doubling it.
  l << PairSourceLines(Debit, Account, Extra) << QStringLiteral("ON CONFLICT (Plan_Id,CBC,COSGU) DO NOTHING");
  RunQueryLines(Query, false, l);
}

void TGridSetCbcAcc::CheckNewCbc() {
  // The account getters below are read only after this load.
  LoadReportAccounts();
  const QString a05 = RptAcc304_05(), a04 = RptAcc304_04(), a06 = RptAcc304_06();
  // Each row names a side, the account looked for on it and an optional condition on the opposite
  // side. The first row, for example, takes postings with a05 on the debit and anything but a04 on
  // the credit.
  const struct {
    bool Debit;
    QString Account, Extra;
  } probes[] = {{true, a05, OtherSideIsNot(false, a04)}, {false, a05, {}},
                {true, a04, OtherSideIsNot(false, a05)}, {false, a04, OtherSideIsNot(true, a05)},
                {true, RptAcc40101(), {}},                {false, RptAcc40101(), {}},
                {true, RptAcc401(), {}},                  {false, RptAcc401(), {}},
                {true, a06, OtherSideIsNot(false, a05)}, {false, a06, OtherSideIsNot(true, a05)}};
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Each insert is done before the next probe runs, so a pair that several rows would find is
  // added by the first and no longer counts as new for the others.
  for (const auto& p : probes)
    if (NewCbcPairExists(q.get(), p.Debit, p.Account, p.Extra)) AddNewCbcPairs(q.get(), p.Debit, p.Account, p.Extra);
}

// ==== TFormSetCbcAcc ====

TFormSetCbcAcc::TFormSetCbcAcc(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSetCbcAcc"));
  DesignCaption = QStringLiteral("Настройка");
  setWindowTitle(DesignCaption);
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  const auto edit = [main](const char* Name, const char* Field) {
    auto* e = new TFldEdit(main);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    return e;
  };
  ECBC = edit("ECBC", "CBC");
  ECOSGU = edit("ECOSGU", "COSGU");
  EAcc = edit("EAcc", "Acc");
  ECosGuStr = edit("ECosGuStr", "CosGuStr");
  // Only the two list fields get a button; it opens the same dialogs that ValidateRecord() may
  // call.
  for (TFldEdit* e : {EAcc, ECosGuStr}) e->SetButtonEditStyle(AmbBESCustom);
  EAcc->OnButtonClick = [this](QObject*) { SelectAccounts(); };
  ECosGuStr->OnButtonClick = [this](QObject*) { SelectCosgu(); };
  ENotIt = new TFldCheckBox(main);
  ENotIt->setObjectName(QStringLiteral("ENotIt"));
  ENotIt->setText(QStringLiteral("Не включать в итого"));
  ENotIt->SetFieldName(QStringLiteral("NotIt"));
  int row = 0;
  // row goes up with each editor, so the four take rows 0 to 3 and the check box below lands in
  // row 4.
  for (auto [label, e] : {std::pair{"КВК", ECBC}, std::pair{"КОСГУ", ECOSGU}, std::pair{"Счета", EAcc}, std::pair{"Связвнные КОСГУ", ECosGuStr}}) {
    g->addWidget(new QLabel(QString::fromUtf8(label), main), row, 0);
    g->addWidget(e, row++, 1);
  }
  g->addWidget(ENotIt, row, 1);
  g->setColumnStretch(1, 1);
  AddControl(main, 1);
  resize(560, 10);
}

// Finds the Code keys for a comma list of paths, so the dialog can mark them. The conditions on
// TypeSub, the dot and the chart repeat those of the dialog's list, so no key is returned that the
// dialog does not offer: from "201.11,302" the path 302 is dropped for having no dot. An empty
// list becomes 1=0 and yields no keys.
QString TFormSetCbcAcc::LoadAccCodes(const QString& Paths) {
  const QString items = QuotedItems(Paths);
  return KeysOf({QStringLiteral("SELECT Code,Path FROM buhplan Acc WHERE ") + (items.isEmpty() ? QStringLiteral("1=0") : QStringLiteral("Path IN (") + items + QLatin1Char(')')),
                 QStringLiteral("AND TypeSub=1 AND strpos(Path,'.')>0 AND ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")), QStringLiteral("ORDER BY Path")},
                "Code");
}

// Does the same for COSGU codes, giving their Id keys. BuhCOSGU is read without a chart condition,
// as in the dialog's own query.
QString TFormSetCbcAcc::LoadCosguIds(const QString& Codes) {
  const QString items = QuotedItems(Codes);
  return KeysOf({QStringLiteral("SELECT Id,Shifr FROM BuhCOSGU WHERE ") + (items.isEmpty() ? QStringLiteral("1=0") : QStringLiteral("Shifr IN (") + items + QLatin1Char(')')),
                 QStringLiteral("ORDER BY Shifr")},
                "Id");
}

// The dialog works with Code keys while the record stores paths, so the callback gathers the
// paths. The record changes only when the dialog is accepted; accepting with nothing gathered
// stores an empty list.
bool TFormSetCbcAcc::SelectAccounts() {
  TFldRec* acc = Record->FieldByName(QStringLiteral("Acc"));
  QString selected = LoadAccCodes(acc->GetAsString());
  QStringList paths;
  const bool ok = SelectListFromSql(true, {QStringLiteral("Code"), QStringLiteral("Name")}, selected,
                                    [&paths](TAmbQuery& Q) { paths << Q.FieldByName(QStringLiteral("Path"))->AsString().trimmed(); },
                                    {QStringLiteral("SELECT Code,Path,Path||' '||Name Name FROM buhplan"),
                                     QStringLiteral("WHERE TypeSub=1 AND strpos(Path,'.')>0 AND ") + PlanIdCondSql(QStringLiteral("Plan_Id")),
                                     QStringLiteral("ORDER BY Path")},
                                    QStringLiteral("Список счетов"));
  if (ok) {
    // Tells ValidateRecord() that the list came from the dialog and need not be confirmed again.
    AccChosen = true;
    acc->SetAsString(paths.join(QLatin1Char(',')));
    // The record was written directly, so the editor's text is brought into line by hand.
    EAcc->setText(acc->GetAsString());
  }
  return ok;
}

// Works like SelectAccounts(), with ID as the dialog's key and Shifr as the stored code.
bool TFormSetCbcAcc::SelectCosgu() {
  TFldRec* cosgu = Record->FieldByName(QStringLiteral("CosGuStr"));
  QString selected = LoadCosguIds(cosgu->GetAsString());
  QStringList codes;
  const bool ok = SelectListFromSql(true, {QStringLiteral("ID"), QStringLiteral("Name")}, selected,
                                    [&codes](TAmbQuery& Q) { codes << Q.FieldByName(QStringLiteral("Shifr"))->AsString().trimmed(); },
                                    {QStringLiteral("SELECT ID,Shifr,Shifr||' '||Name Name FROM BuhCOSGU"), QStringLiteral("ORDER BY Shifr")},
                                    QStringLiteral("Список КОСГУ"));
  if (ok) {
    CosguChosen = true;
    cosgu->SetAsString(codes.join(QLatin1Char(',')));
    ECosGuStr->setText(cosgu->GetAsString());
  }
  return ok;
}

// A filled list that did not come from the dialog has to pass through it before saving. The
// conditions run left to right: a blank list or one already chosen opens nothing; otherwise the
// dialog opens with the known codes marked, and what is accepted there replaces the typed text.
// Cancelling shows the message and stops the save. Accounts are settled before COSGU, so a cancel
// there means the second dialog is not reached.
bool TFormSetCbcAcc::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (!Record->FieldByName(QStringLiteral("Acc"))->GetAsString().trimmed().isEmpty() && !AccChosen && !SelectAccounts()) {
    ShowMessage(QStringLiteral("Не введены счета!"));
    return false;
  }
  if (!Record->FieldByName(QStringLiteral("CosGuStr"))->GetAsString().trimmed().isEmpty() && !CosguChosen && !SelectCosgu()) {
    ShowMessage(QStringLiteral("Не введены КОСГУ!"));
    return false;
  }
  return true;
}
