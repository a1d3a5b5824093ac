#pragma once
#include "PltTrebForm.h"

// A payment demand of the demands table printed on form 0401061, under "PltTreb".
class TPrPltTrebByPltForm : public TPrPTStdForm {
public:
  TPrPltTrebByPltForm();
};

// Whether the demands table has Column, as the payments section's demand record sees it.
bool PltHasColumn(const char* Column);

// The title query of the demand and of its collection order: FixText or Fix as the purpose,
// RezField and DateSend where the table has them; the order adds the tax requisites.
QStringList PltPrintSql(bool IncPor);
