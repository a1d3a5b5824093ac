#pragma once
#include "GridNotice.h"

// The notices made from one stock document, one at a time: no marks, no filter.
class TGridNoticeByStor : public TGridNotice {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNoticeByStor(QWidget* Parent = nullptr);
};
