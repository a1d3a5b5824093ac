/*
 * Shows stock cards in a selection window, with a filter that starts on the known card files and
 * on cards with a quantity above zero. The constructor creates the filter fields, and BuildQuery
 * joins the cards with their item, employee, store and pack names. Filter fields and sort choices
 * name the tables by the aliases of that query (Card, Nom, Skl, Emp), so an alias changed in one
 * place has to be changed in the others. GetColumns and SetupFields work with the result names,
 * such as NomName and Summa.
 */
#include "GridStor.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridSmLsn.h"
#include "SqlUtils.h"

TGridStor::TGridStor(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridStor"));
  DesignCaption = QStringLiteral("Картотека");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("KeyCard");
  DefaultOrder = QStringLiteral("Nom.Shifr,Nom.Name");
  SetStoreColumns(true);
  CreateFilterFields();
  SetActions(MakeActionSet({actSelect, actFilter, actSort}));
  CollectActions();
  resize(820, 460);
}

void TGridStor::CreateFilterFields() {
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр складских остатков");
  // The number of fields already in the filter serves as the index of the next one, so the order
  // of the calls below is the order of the fields.
  auto next = [flt] { return FltFieldCount(flt, nullptr); };
  FltDefCode = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("DefCode"),
                                                     QStringLiteral("Card"), QStringLiteral("Картотека"), QStringLiteral("FltDefCode"), next()));
  QStringList files;
  // A choice is written as name;key. The key is the value that SetItemChecked takes below.
  for (const auto& [name, key] : CardFileList()) files << name + QLatin1Char(';') + QString::number(key);
  FltDefCode->SetChoiceList(&files);
  // Every card file starts checked. With no card files at all the field stays off, as there is
  // nothing to choose from.
  for (const auto& f : CardFileList()) FltDefCode->SetItemChecked(f.second, true);
  FltDefCode->SetIsOn(!files.isEmpty());
  // The hook is attached after the first setup, so the calls above do not run it.
  FltDefCode->ChangeHook = [this](QObject*) { KeepCardFileOn(); };
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltNomCode"), QStringLiteral("Номенкл.по списку"), QStringLiteral("Card"),
               QStringLiteral("NomCode"), 5, true);
  FltNomShifr = AddFltString(flt, nullptr, next(), QStringLiteral("FltNomShifr"), QStringLiteral("Шифр номенклатуры"), QStringLiteral("Nom"),
                             QStringLiteral("Shifr"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  FltNomName = AddFltString(flt, nullptr, next(), QStringLiteral("FltNomName"), QStringLiteral("Наименование номенклатуры"),
                            QStringLiteral("Nom"), QStringLiteral("Name"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  AddFltString(flt, nullptr, next(), QStringLiteral("FltNomClassifier"), QStringLiteral("Классификатор номенклатуры"), QStringLiteral("Nom"),
               QStringLiteral("Classifier"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltRspCode"), QStringLiteral("Подотчетник"), QStringLiteral("Card"),
               QStringLiteral("RspCode"), 3, true);
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltSklCode"), QStringLiteral("Склад"), QStringLiteral("Card"), QStringLiteral("SklCode"),
               120, true);
  CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("Cost"), QStringLiteral("Card"), QStringLiteral("Цена"),
                 QStringLiteral("FltCost"), next());
  FltCnt = static_cast<TFltReal*>(CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("cnt"), QStringLiteral("Card"),
                                                 QStringLiteral("Количество"), QStringLiteral("FltCnt"), next()));
  // The lower bound itself is excluded: with a minimum of 0 a card with cnt 0 is left out and one
  // with 0.5 is shown.
  FltCnt->IncBounds = false;
  FltCnt->SetMinValue(0);
  FltCnt->SetMinOn(true);
}

void TGridStor::KeepCardFileOn() {
  // With no items the field may stay off. Once it is on again the GetIsOn test fails, so a change
  // reported by SetIsOn itself does not switch it a second time.
  if (FltDefCode && !FltDefCode->GetIsOn() && FltDefCode->GetItemCount() > 0) FltDefCode->SetIsOn(true);
}

void TGridStor::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // Summa is the price times the pack quantity: Cost 12.50 and cntpac 4 give 50. The quantity
  // filter tests cnt, while the grid shows cntpac. Left joins keep a card in the list when its
  // item, employee, store or pack is not found. The CodeSpr test belongs to the join for the same
  // reason: in the WHERE clause it would drop cards without an employee.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT"), QStringLiteral("Card.KeyCard,Card.DefCode,"), QStringLiteral("Card.edpac,Card.cntpac,Card.cnt,"),
       QStringLiteral("(Card.Cost*Card.cntpac) Summa,"), QStringLiteral("Card.Cost,"),
       QStringLiteral("Card.NomCode,Nom.Name NomName,Nom.Shifr NomShifr,Nom.EdIzm NomEdIzm,Nom.Classifier NomClass,"),
       QStringLiteral("Card.RspCode,Emp.Name EmpName,"), QStringLiteral("Card.Account,"), QStringLiteral("Card.BudCode,"),
       QStringLiteral("Card.SklCode,Skl.Name SklName,"), QStringLiteral("Card.PacCode,UnitSymbol(Pac.StdName,Pac.Name) PacName"), QStringLiteral("FROM StorCard Card"),
       SqlLeftJoin(QStringLiteral("Nomenclature Nom"), QStringLiteral("Nom.keynom=Card.NomCode")),
       SqlLeftJoin(QStringLiteral("AllRef  Emp"), QStringLiteral("Emp.Code=Card.RspCode AND Emp.CodeSpr=") + SqlIntLiteral(3)),
       SqlLeftJoin(QStringLiteral("Reference Skl"), QStringLiteral("Skl.Code=Card.SklCode")),
       SqlLeftJoin(QStringLiteral("Reference Pac"), QStringLiteral("Pac.Code=Card.PacCode")), where, order});
}

void TGridStor::GetColumns(QStringList& List) {
  // The list is emptied first, so these columns replace those collected before.
  List.clear();
  List << QStringLiteral("Шифр;NomShifr;9") << QStringLiteral("Наименование;NomName;20") << QStringLiteral("Классификатор;NomClass;20")
       << QStringLiteral("Подотчетник;EmpName;20") << QStringLiteral("Склад;SklName;20") << QStringLiteral("Бал.счет;Account;12")
       << QStringLiteral("Кол-во;cntpac;10") << QStringLiteral("Ед.изм.;PacName;10") << QStringLiteral("Цена;Cost;10")
       << QStringLiteral("Сумма;Summa;10");
}

void TGridStor::GetSortFields(QStringList& List) {
  // Sort entries carry table columns with their alias and not result names, since they end up in
  // the ORDER BY of the query, where Name alone would be ambiguous.
  List << QStringLiteral("Шифр;Nom.Shifr") << QStringLiteral("Наименование;Nom.Name") << QStringLiteral("Склад;Skl.Name")
       << QStringLiteral("Подотчетник;Emp.Name") << QStringLiteral("Счет;Card.Account");
}

void TGridStor::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  if (!DataSet) return;
  // Both fields are looked up with a null check, so a data set without them is accepted.
  if (TField* f = DataSet->FindField(QStringLiteral("Summa"))) f->SetDisplayFormat(MoneyDisplayFormat());
  if (TField* f = DataSet->FindField(QStringLiteral("cntpac"))) f->SetDisplayFormat(QtyDisplayFormat());
}
