#pragma once
#include <QtCore/QString>

#include <initializer_list>

class TFltField;

// The filter item is there and switched on.
bool FltIsOn(const TFltField* F);
// The conditions of Group's children that are on, joined by AND.
QString OnChildConditions(TFltField* Group);
// The conditions of Items that are on, each in brackets, joined by AND. The items keep out of
// their filter's own clause: their condition is asked for here only.
QString OnItemsCondition(std::initializer_list<TFltField*> Items);
