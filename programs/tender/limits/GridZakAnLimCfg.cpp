/*
 * Maintains the percentage indicators of ZakAnLimCfg by year, together with the procurement types
 * that belong to each. The indicator list opens the edit window through EditFormClass, and the
 * window gives its second page to the type list, which finds its indicator through the Id of
 * MasterRecord. Adding a type goes through one transaction that first takes the type out of the
 * year's other indicators, so a type stands under one indicator per year. The stored 0 or 1 of
 * FromSum is turned into text from the same two constants in the list and in the drop-down.
 */
#include "GridZakAnLimCfg.h"

#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "AmbUtils.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltField.h"
#include "FltNumeric.h"
#include "GridTemplate.h"
#include "LogRecAvto.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "UserRef.h"
#include "WindowActions.h"
#include "ZakLimDistr.h"
#include "ZakRules.h"
#include "ZakSection.h"
#include "ZakTypeRef.h"
#include "TenderLists.h"

#include <QtCore/QDate>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

// Empty by default, and then skipped. An exception thrown from it passes through the transaction
// of ZakAnLimCfgAddType before the new row is inserted.
std::function<void()> ZakAnLimCfgAddStepHook;

namespace {

const QString kCaption = QStringLiteral("Настройка анализа по лимитам");
// The text for FromSum 0; kBase1 is the text for 1. Neither may contain a semicolon, because the
// drop-down joins text and code with one.
const QString kBase0 = QStringLiteral("годовой объем закупок");
const QString kBase1 = QStringLiteral("годовой объем закупок минус единственные поставщики минус для обеспечения обороны страны");

// Closes the query before the SQL is replaced, since ZakAnLimCfgAddType sends several statements
// in a row through the same object.
void Exec(TAmbQuery& Q, const QString& Sql) {
  Q.Close();
  Q.SQL().Assign(QStringList{Sql});
  RunQuery(&Q, false);
}

}  // namespace

// Any value other than 1 reads as the first base, so 0 and an unexpected 5 give the same text.
QString ZakAnLimFromSumText(int FromSum) { return FromSum == 1 ? kBase1 : kBase0; }

// ---- the indicators ----

TGridZakAnLimCfg::TGridZakAnLimCfg(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridZakAnLimCfg"));
  setWindowTitle(kCaption);
  AskFilter = false;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ZakAnLimCfg");
  KeyFields = QStringLiteral("Id");
  GridTemplate->Version = 1;
  SetTenderListActions(this, {actSelect, actSort, actRefresh});
  SetAutoSave(true);
  SetStoreColumns(true);
  auto* flt = EnsureDBFlt(this);
  // The condition falls on Tmp.y, so BuildQuery has to keep the alias Tmp for ZakAnLimCfg. The
  // filter starts switched on with the current year.
  auto* year = static_cast<TFltNumeric*>(CreateFltField(QStringLiteral("TFltIntSimple"), flt, nullptr, QStringLiteral("y"),
                                                        QStringLiteral("Tmp"), QStringLiteral("Год"), QStringLiteral("FltYear"),
                                                        FltFieldCount(flt, nullptr)));
  year->SetValue(QDate::currentDate().year());
  year->SetIsOn(true);
  FltYear = year;
  DefaultOrder = QStringLiteral("Tmp.y,Tmp.Id");
  EditFormClass = TFormClass::Of<TFormZakAnLimCfg>();
  resize(820, 400);
}

TFldsRec* TGridZakAnLimCfg::CreateRecord() { return new TLogRecAvto(QStringLiteral("ZakAnLimCfg"), QStringLiteral("Id"), qSelect->DatabaseName()); }

void TGridZakAnLimCfg::CheckAction(int& Action, const Variant& Key) {
  // The base takes Action by reference and may change it, so the test for an addition comes after
  // this call.
  TGridTools::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  // The year comes from the calendar and not from FltYear: with the list filtered to an earlier
  // year, a new indicator still starts in the current one.
  if (TFldRec* f = DataRec->FindField(QStringLiteral("y"))) f->SetAsInteger(QDate::currentDate().year());
  if (TFldRec* f = DataRec->FindField(QStringLiteral("FromSum"))) f->SetAsInteger(0);
}

void TGridZakAnLimCfg::BuildQuery() {
  TGridTools::BuildQuery();
  TCustomRef* usr = UserRef();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // Without a user reference the column is still selected, as NULL, because GetColumns shows
  // UsrName in either case.
  QStringList l{QStringLiteral("SELECT Tmp.Id, Tmp.y, Tmp.Name, Tmp.MinPrc, Tmp.MaxPrc, Tmp.FromSum, ") +
                    (usr ? usr->QualifiedName(QStringLiteral("Usr")) : QStringLiteral("NULL")) + QStringLiteral(" UsrName, Tmp.ChgDate"),
                QStringLiteral("FROM ZakAnLimCfg Tmp")};
  if (usr) l << usr->GetJoin(QStringLiteral("Usr"), QStringLiteral("Tmp.UserID"));
  l << where << order;
  qSelect->SQL().Assign(l);
}

void TGridZakAnLimCfg::GetColumns(QStringList& List) {
  List.clear();
  // The column title is spelled as the clerks have always seen it.
  List << QStringLiteral("Год;Tmp.y;4") << QStringLiteral("Конролируемый показатель;Tmp.Name;30") << QStringLiteral("Не менее;Tmp.MinPrc;10")
       << QStringLiteral("Не более;Tmp.MaxPrc;10") << QStringLiteral("% с суммы;Tmp.FromSum;25") << QStringLiteral("Последнее изменение;UsrName;15");
}

void TGridZakAnLimCfg::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // The last section of the format is a blank, so a zero bound shows as an empty cell, while a
  // year such as 2024 appears without a thousands separator.
  for (const char* name : {"y", "MinPrc", "MaxPrc"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(QStringLiteral("###0;; "));
  // Changes the displayed text and leaves the stored number alone; NULL is shown as base 0.
  if (TField* f = DataSet->FindField(QStringLiteral("FromSum")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = ZakAnLimFromSumText(F.IsNull() ? 0 : F.AsInteger()); };
  ShowZakLastChange(DataSet);
}

// ---- the edit window ----

TFormZakAnLimCfg::TFormZakAnLimCfg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormZakAnLimCfg"));
  setWindowTitle(kCaption);
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  QWidget* main = Pages->AddPage(QStringLiteral("Показатель"), QStringLiteral("TabMain"));
  auto* g = new QGridLayout(main);
  Ey = ZakFieldEdit(main, "Ey", "y");
  EName = ZakFieldEdit(main, "EName", "Name");
  EMinPrc = ZakFieldEdit(main, "EMinPrc", "MinPrc");
  EMaxPrc = ZakFieldEdit(main, "EMaxPrc", "MaxPrc");
  EFromSum = new TFldComboBox(main);
  EFromSum->setObjectName(QStringLiteral("EFromSum"));
  EFromSum->SetFieldName(QStringLiteral("FromSum"));
  EFromSum->SetStyle(csDropDownList);
  // Each item is the shown text, a semicolon and the stored code; the codes must agree with
  // ZakAnLimFromSumText.
  EFromSum->SetChoiceList({kBase0 + QStringLiteral(";0"), kBase1 + QStringLiteral(";1")});
  EFromSum->SetIsNumeric(true);
  EFromSum->setMaxVisibleItems(2);
  // The label and its edit share a row because the counter moves on after the second widget. After
  // the five pairs row is 5, and the stretch given to that empty row keeps the fields at the top.
  int row = 0;
  for (auto [caption, edit] : {std::pair<const char*, QWidget*>{"Год", Ey}, {"Показатель", EName}, {"Не менее(%)", EMinPrc},
                               {"Не более(%)", EMaxPrc}, {"% с суммы", EFromSum}}) {
    g->addWidget(new QLabel(QString::fromUtf8(caption), main), row, 0);
    g->addWidget(edit, row++, 1);
  }
  g->setColumnStretch(1, 1);
  g->setRowStretch(row, 1);
  // The page gets no widgets here; GetPageFormClass names the list that fills it.
  Pages->AddPage(QStringLiteral("Вхождение типов закупки"), QStringLiteral("TabTypes"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  resize(620, 300);
}

// Page indexes count from 0 in the order of the AddPage calls, so 1 is the page of types. The
// fields page gets an empty class.
TFormClass TFormZakAnLimCfg::GetPageFormClass(int Index) { return Index == 1 ? TFormClass::Of<TGridZakAnLimCfgLst>() : TFormClass(); }

void TFormZakAnLimCfg::SetChecking(bool Active) {
  // Year and name become mandatory while checking is active and are released when it ends. The
  // bounds and the base may stay empty.
  TChildFormAvto::SetChecking(Active);
  Ey->Required = Active;
  EName->Required = Active;
}

// ---- the types of an indicator ----

void ZakAnLimCfgAddType(TAmbQuery* Query, int HdrCode, int TypCode) {
  TAmbQuery& q = *Query;
  const QString h = SqlIntLiteral(HdrCode);
  const QString t = SqlIntLiteral(TypCode);
  // The deletes and the insert belong together: a failure after the deletes must not leave the
  // type out of every indicator.
  RunInTransaction(&q, [&] {
    // Removes the pair itself first, so adding a type that is already there leaves one row, under
    // a new Id, and not two.
    Exec(q, QStringLiteral("DELETE FROM ZakAnLimCfgLst WHERE TypCode=") + t + QStringLiteral(" AND HdrCode=") + h);
    // Clears the type from the other indicators of the same year. If type 5 stands in indicator 1
    // of 2024 and indicator 3 of 2023, adding it to indicator 2 of 2024 removes the row of 1 and
    // keeps that of 3. If the indicator has no year, the comparison with NULL matches nothing.
    Exec(q, QStringLiteral("DELETE FROM ZakAnLimCfgLst Lst USING ZakAnLimCfg Hdr WHERE Hdr.Id=Lst.HdrCode AND Lst.TypCode=") + t +
                QStringLiteral(" AND Hdr.y=(SELECT y FROM ZakAnLimCfg WHERE Id=") + h + QStringLiteral(") AND Lst.HdrCode<>") + h);
    if (ZakAnLimCfgAddStepHook) ZakAnLimCfgAddStepHook();
    // A key as the record layer makes it: MAX + 1 under its counter lock of the table.
    Exec(q, QStringLiteral("SELECT AmbSerialize('amb counter zakanlimcfglst ')"));
    // The aggregate returns one row even from an empty table, so the first Id is 1; with a highest
    // Id of 41 the next is 42.
    Exec(q, QStringLiteral("INSERT INTO ZakAnLimCfgLst (Id, HdrCode, TypCode) SELECT COALESCE(MAX(Id),0)+1, ") + h + QStringLiteral(", ") + t +
                QStringLiteral(" FROM ZakAnLimCfgLst"));
  });
}

TGridZakAnLimCfgLst::TGridZakAnLimCfgLst(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridZakAnLimCfgLst"));
  AskFilter = false;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ZakAnLimCfgLst");
  KeyFields = QStringLiteral("Id");
  SetStoreColumns(true);
}

TFldsRec* TGridZakAnLimCfgLst::CreateRecord() {
  // The caller receives a raw pointer, as release() gives up the ownership held here.
  return CreateTableRec(qSelect->DatabaseName(), QStringLiteral("ZakAnLimCfgLst"), QStringLiteral("Id"), QStringLiteral("Id")).release();
}

void TGridZakAnLimCfgLst::SetActions(const TActionSet& Set) {
  // Keeps the part of Set that is addition or deletion: a set of add, edit and delete becomes add
  // and delete. An action absent from Set is not brought in.
  TActionSet cut;
  for (int a : {actAdd, actDelete})
    if (InActionSet(a, Set)) cut.set(size_t(a));
  TGridTools::SetActions(cut);
}

// Gives 0 when there is no master record, no such field or no value, and BuildQuery then asks for
// HdrCode=0.
int TGridZakAnLimCfgLst::MasterInt(const char* Name) const {
  TFldRec* f = MasterRecord ? MasterRecord->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

void TGridZakAnLimCfgLst::BuildQuery() {
  TGridTools::BuildQuery();
  TCustomRef* typ = ZakTypeRef();
  // New rows take the highest Id, so ordering by Id puts a newly added type last.
  QStringList l{QStringLiteral("SELECT Lst.Id, ") + typ->NameSelectItem(QStringLiteral("Typ")), QStringLiteral("FROM ZakAnLimCfgLst Lst"),
                typ->GetJoin(QStringLiteral("Typ"), QStringLiteral("Lst.TypCode")),
                QStringLiteral("WHERE Lst.HdrCode=") + SqlIntLiteral(MasterInt("Id")), QStringLiteral("ORDER BY Lst.Id")};
  qSelect->SQL().Assign(l);
}

void TGridZakAnLimCfgLst::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Тип закупки;TypName;30");
}

// Carries out both actions with direct SQL instead of an edit window. False means nothing was
// done: the choice was cancelled, the question was declined or the action is another one.
bool TGridZakAnLimCfgLst::RunActionAndLocate(int Action) {
  if (Action == actAdd) {
    Variant type;
    QString text;
    if (!ZakTypeRef()->SelectValue(type, text, false, true)) return false;
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    ZakAnLimCfgAddType(&q, MasterInt("Id"), type.ToInt());
  } else if (Action == actDelete) {
    if (!AskYesNo(QStringLiteral("Удалить позицию?"), QStringLiteral("Удаление"), true)) return false;
    Variant key;
    GetCurrentKey(key);
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    Exec(q, QStringLiteral("DELETE FROM ZakAnLimCfgLst WHERE Id=") + SqlIntLiteral(key.ToInt()));
  } else {
    return false;
  }
  // The statements above bypass the list's own dataset, so it has to be reopened to show the
  // change.
  Variant key;
  GetCurrentKey(key);
  LocateKey(key);
  Reopen();
  return true;
}
