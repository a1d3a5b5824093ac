#include "FormMfDocSel.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "GridCards.h"
#include "GridMoveDoc.h"
#include "MfRec.h"
#include "MfRefs.h"
#include "MonthYearEdit.h"
#include "Prompter.h"
#include "StrUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

TFormMfDocSel::TFormMfDocSel(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormMfDocSel"));
  DesignCaption = QStringLiteral("Выбор документа");
  FixedCaptions = true;
  setWindowTitle(DesignCaption);
  // The caller's card is only shown here, never written.
  WritesRecord = false;
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("Документ"));
  auto* g = new QGridLayout(page);
  int row = 0;
  const auto put = [&](const QString& Caption, QWidget* Editor, QWidget* Name = nullptr) {
    g->addWidget(new QLabel(Caption, page), row, 0);
    g->addWidget(Editor, row, 1, 1, Name ? 1 : 2);
    if (Name) g->addWidget(Name, row, 2);
    ++row;
  };
  EDoc = new TFldEdit(page);
  EDoc->setObjectName(QStringLiteral("EDoc"));
  EDoc->SetButtonEditStyle(AmbBESCustom);
  EDoc->setReadOnly(true);
  EDoc->OnButtonClick = [this](QObject*) { EDocButtonClick(); };
  auto* docText = new QLabel(page);
  docText->setObjectName(QStringLiteral("EDocName"));
  put(QStringLiteral("Документ"), EDoc, docText);
  eDocNum = new TFldEdit(page);
  eDocNum->setObjectName(QStringLiteral("eDocNum"));
  put(QStringLiteral("№ Документа"), eDocNum);
  eDocDate = new TDateEdit(page);
  eDocDate->setObjectName(QStringLiteral("eDocDate"));
  put(QStringLiteral("Дата документа"), eDocDate);
  eDocMY = new TMonthYearEdit(page);
  eDocMY->setObjectName(QStringLiteral("eDocMY"));
  put(QStringLiteral("Период документа"), eDocMY);
  eDocComm = new TFldEdit(page);
  eDocComm->setObjectName(QStringLiteral("eDocComm"));
  put(QStringLiteral("Комментарий док."), eDocComm);
  EMTCode = new TAmbFldRefLookup(page);
  EMTCode->setObjectName(QStringLiteral("EMTCode"));
  auto* mtName = new TAmbLabel(page);
  mtName->SetBevelInner(bvLowered);
  EMTCode->SetDisplayControl(mtName);
  if (TCustomRef* ref = FindRefByNumber(kMfMoveTypeRef)) EMTCode->SetupForRef(ref, 90, nullptr, true, 4);
  put(QStringLiteral("Тип движения"), EMTCode, mtName);
  for (QWidget* w : {static_cast<QWidget*>(eDocNum), static_cast<QWidget*>(eDocDate), static_cast<QWidget*>(eDocMY),
                     static_cast<QWidget*>(eDocComm), static_cast<QWidget*>(EMTCode)})
    w->setEnabled(false);
  eDocDate->SetDate(TDateTime::Today());
  const QDate today = QDate::currentDate();
  eDocMY->SetValue(TDateTime::EncodeDate(today.year(), today.month(), 1));
  g->setRowStretch(row, 1);
  AddControl(page, 1);
  resize(520, 240);
}

bool TFormMfDocSel::CheckMandatoryInput() {
  if (DocKey != 0) return true;
  ShowMessage(QStringLiteral("Не заполнено обязательное поле \"Документ\""));
  EDoc->setFocus();
  return false;
}

void TFormMfDocSel::EDocButtonClick() {
  TGridMoveDoc list(nullptr);
  list.SetSubType(ChooserSubType);
  list.SetActions(MakeActionSet({actView, actSelect, actFilter, actSort, actMoveIn}));
  if (auto* kind = dynamic_cast<TFltSelectValue*>(list.FltFlgDir)) {
    kind->SetValueText(0, QStringLiteral("Перемещение"));
    kind->SetIsOn(true);
    kind->CanRestored = false;
    kind->SetUsrEdit(false);
  }
  list.BudCode = Cards ? Cards->BudCode : BudCode;
  if (list.FltCou) {
    for (int i = 0; i < list.FltCou->GetItemCount(); ++i) {
      const int code = list.FltCou->GetItem(i).Code;
      list.FltCou->SetItemChecked(code, code == OwnCouNo());
    }
    list.FltCou->CanRestored = false;
    list.FltCou->SetUsrEdit(false);
  }
  if (DocKey != 0) list.LocateKey(Variant(DocKey));
  Variant key;
  if (!list.ExecuteSelect(key)) key = Variant(0);
  ShowDocument(key.IsNull() ? 0 : key.ToInt());
}

void TFormMfDocSel::ShowDocument(int Key) {
  DocKey = 0;
  EDoc->setText(QString());
  if (auto* name = findChild<QLabel*>(QStringLiteral("EDocName"))) name->clear();
  if (Key == 0) return;
  TMFMoveDocRec doc;
  if (!doc.ReadByKey(Variant(Key))) return;
  DocKey = Key;
  const QString number = FieldTextOf(doc, QStringLiteral("DocNum")).trimmed();
  const TDateTime date = doc.FieldByName(QStringLiteral("DocDate"))->GetAsDateTime();
  EDoc->setText(number);
  if (auto* name = findChild<QLabel*>(QStringLiteral("EDocName"))) name->setText(QStringLiteral("от ") + DateToStrDmy(date));
  eDocNum->setText(number);
  eDocDate->SetDate(date);
  eDocMY->SetValue(doc.FieldByName(QStringLiteral("DocMY"))->GetAsDateTime());
  eDocComm->setText(FieldTextOf(doc, QStringLiteral("Comm")));
  EMTCode->SetKeyValue(Variant(FieldIntOf(doc, QStringLiteral("MTCode"))));
}
