/*
 * Copies another in-memory table into this one, then carries the display settings over field by
 * field, matched by name.
 */
#include "AmbMultiSelect.h"

void TAmbMultiSelect::Assign(TDataSet* Source) {
  auto* table = dynamic_cast<TMTable*>(Source);
  if (!table) throw EAmbError(QStringLiteral("Cannot assign a data set to TAmbMultiSelect"));
  // The type check comes first, so a refused source leaves the current rows open and untouched.
  if (Active()) Close();
  CopyDataSet(table);
  for (int i = 0; i < FieldCount(); ++i) {
    TField* f = Fields(i);
    if (const TField* src = table->FindField(f->FieldName())) {
      f->SetVisible(src->Visible());
      f->SetDisplayLabel(src->DisplayLabel());
      f->SetDisplayWidth(src->DisplayWidth());
    }
  }
}
