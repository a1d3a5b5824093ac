#pragma once
#include "GridPlp.h"

// The payment orders list as the notice window's chooser of its order.
class TGridPlpUvedoml : public TGridPlp {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPlpUvedoml(QWidget* Parent = nullptr);
};

// Runs the chooser placed on Key; true with the chosen order's key.
bool ChooseNoticeOrder(int& Key);
