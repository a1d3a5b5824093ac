/*
 * Shows the rows of BilGisGmp in a grid window whose actions are filtering and sorting. The
 * constructor sets the table, default order and rights, then builds the filter. BuildQuery puts
 * the where and order clauses into one select, in which the table goes by the alias Doc; the
 * filter fields, the column list and the default order use that alias too, so it has to change in
 * all of them together. SetupFields hangs a text handler on two fields, which turns the stored
 * values into initials and a status text.
 */
#include "GridGisGmp.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltField.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "GisGmp.h"
#include "SetOrder.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "UserRef.h"
#include "WindowActions.h"

namespace {

bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

}  // namespace

TGridGisGmp::TGridGisGmp(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridGisGmp"));
  setWindowTitle(QStringLiteral("СФ, отправленные в ГИС ГМП"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // With parameter checking off, a colon in the SQL text, as in a time of day, is not taken for
  // the start of a parameter name.
  qSelect->SetParamCheck(false);
  TableName = QStringLiteral("BilGisGmp");
  KeyFields = QStringLiteral("Id");
  SetStoreColumns(true);
  if (Order) Order->AutoSave = true;
  DefaultOrder = QStringLiteral("Doc.DateReg,") + SqlRightAlignExpr(QStringLiteral("Doc.BilNum"), 30) + QStringLiteral(",Doc.BilDate");
  // A register to look at: whoever opens it may see it.
  SetActions(MakeActionSet({actFilter, actSort}));
  SetRights(MakeActionSet({actFilter, actSort, actView}));
  CreateFilterFields();
  // The status is read as a number but shown as words by FieldGetText, so its column is aligned
  // like text.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Same(Column->FieldName(), "ChangeStatusMeaning")) Alignment = taLeftJustify;
  };
  CollectActions();
  resize(900, 420);
}

void TGridGisGmp::CreateFilterFields() {
  TDBFlt* flt = EnsureDBFlt(this);
  // The current field count serves as the position, so each field lands after the earlier ones and
  // the order of the calls below is the order in the filter.
  const auto add = [&](const char* Class, const char* Column, const char* Title, const char* Name) {
    return CreateFltField(QString::fromLatin1(Class), flt, nullptr, QStringLiteral("Doc.") + QString::fromLatin1(Column), QString(),
                          QString::fromUtf8(Title), QString::fromLatin1(Name), FltFieldCount(flt, nullptr));
  };
  // The cast is unchecked and holds only while the class name passed here is TFltDate; change both
  // together.
  auto* dateReg = static_cast<TFltDate*>(add("TFltDate", "DateReg", "Отправлено", "FltDateReg"));
  dateReg->WithTime = true;
  dateReg->Zoomed = true;
  // The filter starts switched on with just its lower bound in use, so the newest rows are not cut
  // off.
  dateReg->SetIsOn(true);
  dateReg->SetMinOn(true);
  dateReg->SetMaxOn(false);
  add("TFltString", "BilNum", "Рег.№", "FltBilNum");
  add("TFltDate", "BilDate", "Дата счета", "FltBilDate")->Zoomed = true;
  add("TFltInteger", "TotalAmount", "Сумма", "FltTotalAmount")->Zoomed = true;
  add("TFltString", "ChangeStatusReason", "Основание", "FltChangeStatusReason");
  add("TFltString", "BilCode", "Код", "FltBilCode")->IsNumeric = true;
}

void TGridGisGmp::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Отправлено;Doc.DateReg;15") << QStringLiteral("Код СФ;Doc.BilCode;10") << QStringLiteral("Рег.№;Doc.BilNum;15")
       << QStringLiteral("Дата счета;Doc.BilDate;10") << QStringLiteral("Сумма, коп;Doc.TotalAmount;12")
       << QStringLiteral("Статус;Doc.ChangeStatusMeaning;12") << QStringLiteral("Основание;Doc.ChangeStatusReason;50")
       << QStringLiteral("Добавил;UsrName;15");
}

void TGridGisGmp::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  // Registration numbers sort as right-aligned text, so "9" comes before "10".
  if (Same(FieldName, "BilNum") || Same(FieldName, "Doc.BilNum")) {
    TGridTools::AddColumn(List, Title, SqlRightAlignExpr(FieldName, 30));
    return;
  }
  TGridTools::AddColumn(List, Title, FieldName);
}

// Both sources of the user's name must yield a column called UsrName, since GetColumns and
// HookFieldTexts look for it. The where and order texts go in as whole lines and bring their own
// keywords.
void TGridGisGmp::BuildQuery() {
  TGridTools::BuildQuery();
  TCustomRef* users = UserRef();
  const QString name = users ? users->NameSelectItem(QStringLiteral("Usr")) : QStringLiteral("Usr.Comm UsrName");
  const QString join = users ? users->GetJoin(QStringLiteral("Usr"), QStringLiteral("Doc.UserID"))
                             : QStringLiteral("LEFT OUTER JOIN UsrList Usr ON Usr.UsrCode=Doc.UserID");
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Doc.Id,Doc.BilCode,Doc.BilNum,Doc.BilDate,Doc.DateReg,"),
                         QStringLiteral("Doc.TotalAmount,Doc.ChangeStatusMeaning,Doc.ChangeStatusReason,"), QStringLiteral("Doc.UserID,") + name,
                         QStringLiteral("FROM BilGisGmp Doc"), join, where, order});
}

void TGridGisGmp::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  HookFieldTexts(DataSet);
}

void TGridGisGmp::HookFieldTexts(TDataSet* DataSet) {
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("UsrName"))) f->OnGetText = &TGridGisGmp::FieldGetText;
  if (TField* f = DataSet->FindField(QStringLiteral("ChangeStatusMeaning"))) {
    f->OnGetText = &TGridGisGmp::FieldGetText;
  }
}

// Null is answered first, so a row without a status shows nothing instead of the text for some
// number. Any field other than UsrName is treated as a status code, so a third hooked field needs
// its own branch.
void TGridGisGmp::FieldGetText(TField& Sender, QString& Text, bool) {
  if (Sender.IsNull()) {
    Text.clear();
    return;
  }
  if (Same(Sender.FieldName(), "UsrName")) Text = PersonInitials(Sender.AsString());
  else Text = ChangeStatusText(Sender.AsInteger());
}

// The caller receives a raw pointer released from its smart pointer, and with it the duty to
// delete the record.
TFldsRec* TGridGisGmp::CreateRecordFor(QObject*) {
  return CreateTableRec(qSelect->DatabaseName(), QStringLiteral("BilGisGmp"), QStringLiteral("Id"), QString()).release();
}

void ShowGisGmpRegister() {
  TGridGisGmp list;
  list.Execute();
}
