/*
 * Lists the trainees of one contract and edits one trainee at a time. The list reads SmTeachList,
 * narrowed to the CntKey of the master record, and a new record gets that key as its HdrCode
 * before a certificate number is worked out for it. The edit form binds its four editors to record
 * fields by name, and the button in the number editor runs the same numbering again. Both ways go
 * through SetNextCertificateNumber, which relies on HdrCode being filled in already.
 */
#include "GridSmTeach.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "LogRecCustom.h"
#include "SmRec.h"
#include "SqlUtils.h"

#include <QtWidgets/QFormLayout>

TGridSmTeach::TGridSmTeach(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridSmTeach"));
  DesignCaption = QStringLiteral("Список обучающихся");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("SmTeachList");
  KeyFields = QStringLiteral("ID");
  DefaultOrder = QStringLiteral("FIOName");
  EditFormClass = TFormClass::Of<TFormSmTeach>();
  SetStoreColumns(true);
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actSort}));
  SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actSort}));
  CollectActions();
}

TFldsRec* TGridSmTeach::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TSmTeachRec(qSelect->DatabaseName());
}

void TGridSmTeach::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // The base class has run first, but the text assigned here is the one that counts: the select,
  // then the condition, then the order.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM SmTeachList"), where, order});
}

void TGridSmTeach::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // Without a master record no contract condition is added, so the list is not narrowed to one
  // contract.
  if (MasterRecord) AppendAndCond(Text, QStringLiteral("HdrCode=") + SqlIntLiteral(FieldIntOf(MasterRecord, QStringLiteral("CntKey"))));
}

void TGridSmTeach::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Фамилия;FIOName;30") << QStringLiteral("Имя Отчество;Name;30") << QStringLiteral("Должность;Post;30")
       << QStringLiteral("Удостоверение;RegNum;10");
}

void TGridSmTeach::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // Other actions leave the record as it is, so opening a trainee for change keeps the number
  // already given.
  if (Action != actAdd || !DataRec) return;
  // HdrCode has to be set before the number is asked for, because the numbering looks only at rows
  // with the same HdrCode.
  SetFieldOf(DataRec, QStringLiteral("HdrCode"), Variant(FieldIntOf(MasterRecord, QStringLiteral("CntKey"))));
  if (auto* rec = dynamic_cast<TTableRec*>(DataRec)) SetNextCertificateNumber(*rec);
}

void SetNextCertificateNumber(TTableRec& Rec) {
  SetNextFieldNumber(Rec, QStringLiteral("RegNum"), QStringLiteral("HdrCode=") + SqlIntLiteral(FieldIntOf(Rec, QStringLiteral("HdrCode"))), true,
                     false);
}

TFormSmTeach::TFormSmTeach(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSmTeach"));
  DesignCaption = QStringLiteral("Обучающийся");
  auto* body = new QWidget(this);
  auto* form = new QFormLayout(body);
  auto edit = [body](const char* Name, const char* Field) {
    auto* e = new TFldEdit(body);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setMinimumWidth(260);
    return e;
  };
  eFIOName = edit("eFIOName", "FIOName");
  eName = edit("eName", "Name");
  ePost = edit("ePost", "Post");
  ERegNum = edit("ERegNum", "RegNum");
  ERegNum->SetButtonEditStyle(AmbBESCustom);
  ERegNum->SetButtonImage(8);
  ERegNum->OnButtonClick = [this](QObject*) { ERegNumButtonClick(); };
  form->addRow(QStringLiteral("Фамилия"), eFIOName);
  form->addRow(QStringLiteral("Имя Отчество"), eName);
  form->addRow(QStringLiteral("Должность"), ePost);
  form->addRow(QStringLiteral("Удостоверение"), ERegNum);
  AddControl(body, 1);
  FitToButtons = true;
}

void TFormSmTeach::ERegNumButtonClick() {
  if (auto* rec = dynamic_cast<TTableRec*>(GetRecord())) {
    // The button replaces whatever number the record holds. The record is changed directly and not
    // through the editor, so the editor is told to show the field again.
    SetNextCertificateNumber(*rec);
    ERegNum->ShowFieldValue();
  }
}
