#pragma once
#include <initializer_list>

class TXLObjectSimple;

// A report item's Kind up to the report's own work: the template read, the settings kinds 6 and
// 7 run on it, a kind not among Kinds dropped, "Нет шаблона" without a template. True when the
// item goes on with Kind.
bool ReportKindGoesOn(TXLObjectSimple& Report, int Kind, std::initializer_list<int> Kinds);
