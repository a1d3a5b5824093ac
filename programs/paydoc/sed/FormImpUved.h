#pragma once
#include "FormImpZF.h"

// "Импорт уведомлений из СЭД": notices (UF), each completed from its query, into the days of
// notices.
class TFormImpUved : public TFormImpDayCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormImpUved(QWidget* Parent = nullptr);
};
