#include "GridPlpOsnov.h"

#include "AmbDBGrid.h"
#include "GridTemplate.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BankArm.h"
#include "BrsRef.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "PlpRec.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <memory>

QString OsnPlatName(int Value) {
  if (Value == 1) return QStringLiteral("основание платежа");
  if (Value == 2) return QStringLiteral("документ-основание");
  return QString();
}

TGridPlpOsnov::TGridPlpOsnov(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Документы-основания"));
  GridTemplate->Version = 4;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("PlpOsnovanie");
  KeyFields = QStringLiteral("ID");
  SetMasterField(QStringLiteral("keyplp"));
  SetAutoSave(true);
  EditFormClass = TFormClass::Of<TFormPlpOsnov>();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QStringLiteral("OSN_PLAT"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };
}

bool TGridPlpOsnov::HasOsnPlat() { return ColumnExists(QStringLiteral("OSN_PLAT"), QStringLiteral("PlpOsnovanie")); }

TFldsRec* TGridPlpOsnov::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TPlpOsnovRec(qSelect->DatabaseName());
}

void TGridPlpOsnov::SetMasterRecord(TFldsRec* Rec) {
  // As a page of the order window the list never runs Execute, which makes the record.
  if (!DataRec) {
    FRec.reset(CreateRecord());
    SetRecord(FRec.get());
  }
  TGridTools::SetMasterRecord(Rec);
  if (Rec) Reopen();
}

void TGridPlpOsnov::BuildQuery() {
  TGridTools::BuildQuery();
  Variant key;
  GetMasterKey(key);
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT Osn.ID, Osn.KeyPlp, Osn.VidDoc, Osn.NumDoc,") +
                             (HasOsnPlat() ? QStringLiteral(" Osn.OSN_PLAT,") : QString()) + QStringLiteral(" Osn.DateDoc, Osn.Predmet"),
                         QStringLiteral("FROM PlpOsnovanie Osn WHERE Osn.KeyPlp = ") + SqlIntLiteral(key.IsNull() ? 0 : key.ToInt()),
                         QStringLiteral("ORDER BY Osn.DateDoc,Osn.ID")});
}

void TGridPlpOsnov::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Вид;Osn.VidDoc;20") << QStringLiteral("Номер;Osn.NumDoc;20") << QStringLiteral("Дата;Osn.DateDoc;20");
  if (HasOsnPlat()) List << QStringLiteral("Тип;OSN_PLAT;10");
  List << QStringLiteral("Предмет;Osn.Predmet;40");
}

void TGridPlpOsnov::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("OSN_PLAT")) : nullptr)
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : OsnPlatName(F.AsInteger()); };
}

void TGridPlpOsnov::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  Variant master;
  GetMasterKey(master);
  if (TFldRec* f = DataRec->FindField(QStringLiteral("KeyPlp"))) f->SetAsInteger(master.IsNull() ? 0 : master.ToInt());
  if (TFldRec* f = DataRec->FindField(QStringLiteral("DateDoc"))) f->SetAsDateTime(TDateTime::Today());
  if (Action == actAdd)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("OSN_PLAT"))) f->SetAsInteger(2);
}

TFormPlpOsnov::TFormPlpOsnov(QWidget* Parent) : TChildFormAvto(Parent) {
  setWindowTitle(QStringLiteral("Реквизиты документа-основания"));
  auto* w = new QWidget(this);
  auto* g = new QGridLayout(w);
  EVidDocCode = new TAmbFldRefLookup(w);
  EVidDocCode->setObjectName(QStringLiteral("EVidDocCode"));
  EVidDocCode->SetFieldName(QStringLiteral("VidDocCode"));
  EVidDocCode->SetSysNo(kVidDocRef);
  EVidDocCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (Record)
      if (TFldRec* f = Record->FindField(QStringLiteral("VidDoc"))) f->SetAsString(EVidDocCode->GetDisplayText());
  };
  g->addWidget(new QLabel(QStringLiteral("Вид"), w), 0, 0);
  g->addWidget(EVidDocCode, 0, 1);
  auto* num = new TFldEdit(w);
  num->setObjectName(QStringLiteral("ENumDoc"));
  num->SetFieldName(QStringLiteral("NumDoc"));
  g->addWidget(new QLabel(QStringLiteral("Номер"), w), 1, 0);
  g->addWidget(num, 1, 1);
  auto* date = new TDateEdit(w);
  date->setObjectName(QStringLiteral("EDateDoc"));
  date->SetFieldName(QStringLiteral("DateDoc"));
  g->addWidget(new QLabel(QStringLiteral("Дата"), w), 2, 0);
  g->addWidget(date, 2, 1);
  auto* subject = new TFldEdit(w);
  subject->setObjectName(QStringLiteral("EPredmet"));
  subject->SetFieldName(QStringLiteral("Predmet"));
  g->addWidget(new QLabel(QStringLiteral("Предмет"), w), 3, 0);
  g->addWidget(subject, 3, 1);
  EOsnPlat = new TFldComboBox(w);
  EOsnPlat->setObjectName(QStringLiteral("EOsnPlat"));
  EOsnPlat->SetFieldName(QStringLiteral("OSN_PLAT"));
  EOsnPlat->SetStyle(csDropDownList);
  EOsnPlat->SetIsNumeric(true);
  EOsnPlat->SetChoiceList({QStringLiteral("основание платежа;1"), QStringLiteral("документ-основание;2")});
  LOsnPlat = new QLabel(QStringLiteral("Тип"), w);
  g->addWidget(LOsnPlat, 4, 0);
  g->addWidget(EOsnPlat, 4, 1);
  g->setColumnStretch(1, 1);
  AddControl(w, 1);
  resize(480, 220);
}

void TFormPlpOsnov::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool has = Record && Record->FindField(QStringLiteral("OSN_PLAT"));
  EOsnPlat->setVisible(has);
  LOsnPlat->setVisible(has);
  SetControlEnabled(EOsnPlat, false);
}
