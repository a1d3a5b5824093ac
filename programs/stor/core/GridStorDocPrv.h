#pragma once
#include "GridPrvByStorDoc.h"

// The page "Проводки" of a stock document's window: before the entries are read, a header
// changed in its posting fields, or a page that reported changes, stores the document with its
// entries rebuilt.
class TGridStorDocPrv : public TGridPrvByStorDoc {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorDocPrv(QWidget* Parent = nullptr);

  void PrepareQuery() override;
};
