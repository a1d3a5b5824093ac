/*
 * Adds a closed mark and an organisation lookup to the common reference window, stacked in one
 * panel. The constructor builds the editors and binds them to their fields; the lookup gets its
 * reference later, in SetRef.
 */
#include "FormCouRef.h"

#include "AmbFldRefLookup.h"
#include "Firm.h"
#include "FldCheckBox.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFormCouRef::TFormCouRef(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("ЦОУ");
  FExtra = new QWidget(PMain);
  FExtra->setObjectName(QStringLiteral("PCou"));
  auto* rows = new QVBoxLayout(FExtra);
  rows->setContentsMargins(0, 0, 0, 0);
  EIsClose = new TFldCheckBox(FExtra);
  EIsClose->setObjectName(QStringLiteral("EIsClose"));
  EIsClose->setText(QStringLiteral("Закрыт"));
  EIsClose->SetFieldName(QStringLiteral("IsClose"));
  auto* firm = new QWidget(FExtra);
  auto* h = new QHBoxLayout(firm);
  h->setContentsMargins(0, 0, 0, 0);
  LFirmCode = new QLabel(QStringLiteral("Организация"), firm);
  LFirmCode->setObjectName(QStringLiteral("LFirmCode"));
  LFirmCode->setMinimumWidth(90);
  EFirmCode = new TAmbFldRefLookup(firm);
  EFirmCode->setObjectName(QStringLiteral("EFirmCode"));
  EFirmCode->SetFieldName(QStringLiteral("FirmCode"));
  h->addWidget(LFirmCode);
  h->addWidget(EFirmCode, 1);
  rows->addWidget(EIsClose);
  rows->addWidget(firm);
  // FExtra is already a child of PMain, but only a box layout gives it a place among the other
  // rows.
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(FExtra);
}

TFormCouRef::~TFormCouRef() = default;

// A null Ref goes to the base class alone and leaves the organisation lookup as it was.
void TFormCouRef::SetRef(TCustomRef* Ref) {
  TFormRef::SetRef(Ref);
  // The name label beside the organisation is as wide as "Сохранить".
  if (Ref) EFirmCode->SetupForRef(FirmRef(), BtnOk->minimumWidth(), LFirmCode, true, 4);
}
