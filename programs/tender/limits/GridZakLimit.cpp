/*
 * Lists and edits yearly rows of quarterly limits, with one list class serving two kinds that
 * differ by title and by the Kind a subclass sets. The query, the proposed year and the duplicate
 * check all work within one Kind, so a row for contracts and a row for quotations may share a
 * year. The edit window looks for a taken year before saving, then treats a unique violation from
 * the write itself as the same mistake, because another session can insert between the two steps.
 */
#include "GridZakLimit.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "LogRecAvto.h"
#include "Prompter.h"
#include "QueryException.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "UserRef.h"
#include "WindowActions.h"
#include "ZakLimDistr.h"
#include "ZakRules.h"
#include "ZakSection.h"

#include <QtCore/QDate>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

std::function<void()> ZakLimSaveStepHook;

namespace {

const QString kYearTaken = QStringLiteral("Такой год уже есть!");

// A null record, a missing field and a NULL value all come back as 0. An unfilled year therefore
// fails the range check in ValidateRecord, and a row with no Id yet is compared as Id<>0.
int FieldInt(TFldsRec* Rec, const char* Name) {
  TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// Reads the first column of the first row, with 0 standing for no row or NULL. MAX over no rows
// yields a single NULL, so CheckAction sees 0 as "no year yet", while ValidateRecord takes any
// nonzero Id as a match.
int ScalarInt(const QString& DatabaseName, const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  q.SQL().Assign(QStringList{Sql});
  RunQuery(&q, true);
  TField* f = q.FieldCount() > 0 ? q.Fields(0) : nullptr;
  const int v = f && !f->IsNull() ? f->AsInteger() : 0;
  q.Close();
  return v;
}

// 23505 is the SQLSTATE PostgreSQL gives for a unique violation.
bool IsUniqueViolation(const EQueryException& E) { return E.SqlState() == QLatin1String("23505"); }

}  // namespace

TGridZakLimit::TGridZakLimit(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridZakLimit"));
  AskFilter = false;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ZakLimit");
  KeyFields = QStringLiteral("Id");
  TActionSet actions;
  GetActions(actions);
  // The list has no filter fields: a filter command would open an empty window.
  for (int a : {actSelect, actFilter, actRefresh}) actions.reset(size_t(a));
  SetActions(actions);
  TZakSection* zs = FindZakSection();
  if (!zs || !zs->SettingFlag) {
    TActionSet rights = Rights;
    for (int a : {actAdd, actChange, actDelete, actCopy}) rights.reset(size_t(a));
    SetRights(rights);
  }
  DefaultOrder = QStringLiteral("Hdr.Y DESC");
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormZakLim>();
  resize(640, 400);
}

TFldsRec* TGridZakLimit::CreateRecord() { return new TLogRecAvto(QStringLiteral("ZakLimit"), QStringLiteral("Id"), qSelect->DatabaseName()); }

void TGridZakLimit::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  // A new row takes its Kind from the list, while a copy's is read from its record. This has to
  // come before the MAX lookup below, which filters by that Kind.
  if (Action == actAdd)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("Kind"))) f->SetAsInteger(Kind);
  const int kind = FieldInt(DataRec, "Kind");
  const int last = ScalarInt(qSelect->DatabaseName(), QStringLiteral("SELECT MAX(Y) FROM ZakLimit WHERE Kind=") + SqlIntLiteral(kind));
  // A last year of 2025 proposes 2026; a kind without rows gives 0 and so the current year.
  if (TFldRec* f = DataRec->FindField(QStringLiteral("Y"))) f->SetAsInteger(last ? last + 1 : QDate::currentDate().year());
}

void TGridZakLimit::BuildQuery() {
  TGridTools::BuildQuery();
  TCustomRef* usr = UserRef();
  QString order;
  GetOrderByClause(order);
  // UsrName is selected even without a user reference, as NULL, because GetColumns names it.
  QStringList l{QStringLiteral("SELECT Hdr.ID, Hdr.Y, Hdr.Q1, Hdr.Q2, Hdr.Q3, Hdr.Q4, ") +
                    (usr ? usr->QualifiedName(QStringLiteral("Usr")) : QStringLiteral("NULL")) + QStringLiteral(" UsrName, Hdr.ChgDate"),
                QStringLiteral("FROM ZakLimit Hdr")};
  if (usr) l << usr->GetJoin(QStringLiteral("Usr"), QStringLiteral("Hdr.UserID"));
  // Kind is read when the query is built, so a subclass can set it after this class's constructor
  // has run.
  l << QStringLiteral("WHERE Hdr.Kind=") + SqlIntLiteral(Kind) << order;
  qSelect->SQL().Assign(l);
}

void TGridZakLimit::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Год;Hdr.Y;5") << QStringLiteral("1 квартал;Hdr.Q1;12") << QStringLiteral("2 квартал;Hdr.Q2;12")
       << QStringLiteral("3 квартал;Hdr.Q3;12") << QStringLiteral("4 квартал;Hdr.Q4;12") << QStringLiteral("Последнее изменение;UsrName;15");
}

void TGridZakLimit::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  ShowZakLastChange(DataSet);
}

TGridZakLimitDog::TGridZakLimitDog(QWidget* Parent) : TGridZakLimit(Parent) {
  setObjectName(QStringLiteral("GridZakLimitDog"));
  setWindowTitle(QStringLiteral("Лимиты по договорам"));
  Kind = 0;
}

TGridZakLimitZapr::TGridZakLimitZapr(QWidget* Parent) : TGridZakLimit(Parent) {
  setObjectName(QStringLiteral("GridZakLimitZapr"));
  setWindowTitle(QStringLiteral("Лимиты по запросам котировок"));
  Kind = 1;
}

TFormZakLim::TFormZakLim(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormZakLim"));
  setWindowTitle(QStringLiteral("Лимит"));
  auto* w = new QWidget(this);
  auto* g = new QGridLayout(w);
  EY = ZakFieldEdit(w, "EY", "Y");
  EQ1 = ZakFieldEdit(w, "EQ1", "Q1");
  EQ2 = ZakFieldEdit(w, "EQ2", "Q2");
  EQ3 = ZakFieldEdit(w, "EQ3", "Q3");
  EQ4 = ZakFieldEdit(w, "EQ4", "Q4");
  int row = 0;
  for (auto [caption, edit] : {std::pair{"Год", EY}, {"1 квартал", EQ1}, {"2 квартал", EQ2}, {"3 квартал", EQ3}, {"4 квартал", EQ4}}) {
    g->addWidget(new QLabel(QString::fromUtf8(caption), w), row, 0);
    g->addWidget(edit, row++, 1);
  }
  g->setColumnStretch(1, 1);
  AddControl(w, 0);
  resize(320, w->sizeHint().height() + BtnOk->sizeHint().height() + 24);
}

void TFormZakLim::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  EY->Required = Active;
}

bool TFormZakLim::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  // A window opened just for viewing writes nothing, so it skips the year checks and their query.
  if (!IsEditMode(Mode)) return true;
  TFldsRec* rec = GetRecord();
  const int year = FieldInt(rec, "Y");
  // Both ends are allowed: 2000 and 2100 pass, 1999 and 2101 do not.
  if (year < 2000 || year > 2100) {
    ShowMessage(QStringLiteral("Проверьте год"));
    return false;
  }
  // A friendly early answer; the unique index decides when two clerks save at once.
  const QString sql = QStringLiteral("SELECT Id FROM ZakLimit WHERE Y=") + SqlIntLiteral(year) + QStringLiteral(" AND Kind=") +
                      SqlIntLiteral(FieldInt(rec, "Kind")) + QStringLiteral(" AND Id<>") + SqlIntLiteral(FieldInt(rec, "Id")) +
                      QStringLiteral(" LIMIT 1");
  // The row's own Id is left out of the search, so saving row 7 again with its year unchanged does
  // not report itself as a duplicate.
  if (ScalarInt(CurrentDatabaseName(), sql)) {
    ShowMessage(kYearTaken);
    return false;
  }
  if (ZakLimSaveStepHook) ZakLimSaveStepHook();
  return true;
}

bool TFormZakLim::InsertRecord(TFldsRec* Rec) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  // The raising write exists on TTableRec; another record type goes through the base, without the
  // translation of a taken year.
  if (!rec) return TChildFormAvto::InsertRecord(Rec);
  try {
    return rec->InsertRaising();
  } catch (const EQueryException& e) {
    // Other database errors must not be reported as a taken year, so they are rethrown unchanged.
    if (!IsUniqueViolation(e)) throw;
    ShowMessage(kYearTaken);
    return false;
  }
}

bool TFormZakLim::UpdateRecord(TFldsRec* Rec) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  if (!rec) return TChildFormAvto::UpdateRecord(Rec);
  try {
    return rec->UpdateRaising();
  } catch (const EQueryException& e) {
    // Changing the year of an existing row can collide just as an insert can.
    if (!IsUniqueViolation(e)) throw;
    ShowMessage(kYearTaken);
    return false;
  }
}
