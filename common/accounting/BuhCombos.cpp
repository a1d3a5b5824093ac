/*
 * Fills combo boxes from queries and lets the user pick a budget classification code for an edit
 * or a document. The pickers work on the one shared reference from CbcRef(), so its conditions and
 * its current record outlive a call: the document variant reads the validity dates from the record
 * the edit variant left current.
 */
#include "BuhCombos.h"
#include "AmbEditCustom.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "FldRec.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <memory>

// Values are collected before they reach the combo, so a query opened here is closed again first.
// A query that was already open ends on its first row, not where the caller had left it.
void FillComboFromQuery(TAmbQuery* Query, const QString& FieldName, QComboBox* Combo) {
  Combo->clear();
  const bool wasOpen = Query->Active();
  if (!wasOpen) Query->Open();
  QStringList items;
  if (TField* f = Query->FindField(FieldName)) {
    for (Query->First(); !Query->Eof(); Query->Next()) items << f->AsString().trimmed();
    Query->First();
  }
  if (!wasOpen) Query->Close();
  Combo->addItems(items);
}

void FillEntryUsersCombo(QComboBox* Combo, const QString& Table, TDateTime DateTo, TDateTime DateFrom) {
  // The table name goes into the text: only a plain name of an existing table does.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!plain.match(Table).hasMatch() || !TableExists(Table, BuhDatabaseName()))
    throw EBuhException(QStringLiteral("Нет таблицы ") + Table);
  QStringList lines{QStringLiteral("SELECT DISTINCT shuser"), QStringLiteral("FROM ") + Table,
                    QStringLiteral("WHERE Plan_Id=") + QuoteSqlStr(CurrentPlanId())};
  if (DateTo != TDateTime()) lines << QStringLiteral("AND DateReg <=") + SqlDateLiteral(DateTo);
  if (DateFrom != TDateTime()) lines << QStringLiteral("AND DateReg >=") + SqlDateLiteral(DateFrom);
  lines << QStringLiteral("ORDER BY shuser");
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  q->SQL().Assign(lines);
  FillComboFromQuery(q.get(), QStringLiteral("shuser"), Combo);
}

bool SelectCbcForEdit(QLineEdit* Edit, bool KeepWhere) {
  TCBCRef* ref = CbcRef();
  if (!ref || !Edit) return false;
  // SelectValue works on the shared reference and may leave other conditions in it. With KeepWhere
  // the saved ones return after a choice, a cancel or an exception.
  const QString savedWhere = ref->Where;
  const QString savedBase = ref->BaseWhere;
  bool chosen = false;
  QString code;
  try {
    Variant key = ref->GetEmptyCode();
    QString text = Edit->text().trimmed();
    chosen = ref->SelectValue(key, text, false, true);
    if (chosen) {
      // The code comes from the record when the key can be read, otherwise from the text
      // SelectValue handed back.
      if (!RefKeyIsEmpty(key) && ref->ReadByCode(key)) code = ref->GetFieldValue(RefRoleShifr).ToString().trimmed();
      else code = text.trimmed();
    }
  } catch (...) {
    if (KeepWhere) {
      ref->Where = savedWhere;
      ref->BaseWhere = savedBase;
    }
    throw;
  }
  if (KeepWhere) {
    ref->Where = savedWhere;
    ref->BaseWhere = savedBase;
  }
  if (!chosen) return false;
  code = code.left(20);
  auto* bound = qobject_cast<TAmbEditCustom*>(Edit);
  // A bound edit gets the value through its field and is told the text is committed; a plain edit
  // has just its text.
  if (TFldRec* f = bound ? bound->GetFldRec() : nullptr) {
    f->SetAsString(code);
    bound->SetCommittedText(code);
  } else {
    Edit->setText(code);
  }
  return true;
}

bool SelectCbcForDocument(QLineEdit* Edit, TDateTime DocDate) {
  if (!SelectCbcForEdit(Edit, false)) return false;
  if (TCBCRef* ref = CbcRef()) {
    const TDateTime beg = ref->GetFieldValue(QStringLiteral("BegDate")).ToDateTime();
    const TDateTime end = ref->GetFieldValue(QStringLiteral("EndDate")).ToDateTime();
    // A code ending on 31 December for a document of 1 January brings the warning, yet stays in
    // the edit and the answer is still true.
    if ((beg != TDateTime() && beg > DocDate) || (end != TDateTime() && end < DocDate))
      ShowMessage(QStringLiteral("Даты документа и КВК не соответствуют!"));
    ref->Where.clear();
  }
  return true;
}
