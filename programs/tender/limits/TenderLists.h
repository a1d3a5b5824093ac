#pragma once
#include <initializer_list>

class TFormDataSet;

// A list of the procurement part: the commands it offers less Without, each within the right
// "Закупки" of the procurement section (none without the section).
void SetTenderListActions(TFormDataSet* List, std::initializer_list<int> Without);
