#pragma once
#include "GridNotice.h"

// The notices made from one movement document, one at a time: no marks, no filter.
class TGridNoticeByMf : public TGridNotice {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNoticeByMf(QWidget* Parent = nullptr);
};
