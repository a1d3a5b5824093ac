#pragma once
#include "BilKindPlaces.h"
#include "BilPlaces.h"

// paydoc's section "Bil" ("Платежи"): which workplace a payment made from a statement line
// belongs to, among the invoices of which workplaces it may be allocated, and its kind, for
// legal entities (correspondent kind 1) and individuals (kind 2).
class TBilBnkSection : public TBilKindPlacesSection {
public:
  TBilBnkSection();
};

// "Настройка платежей".
class TFormBilBnkCfg : public TFormBilKindPlacesCfg {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilBnkCfg(QWidget* Parent = nullptr);
};
