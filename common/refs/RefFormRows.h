#pragma once
#include <QtCore/QString>

class QLabel;
class QWidget;
class TAmbFldRefLookup;
class TCustomRef;
class TFldEdit;
class TFormRef;

// The lines the small reference edit windows add under the code and the name: a label and an
// editor bound to a column, or a lookup with the chosen row's name beside it.
TFldEdit* AddRefFormEdit(TFormRef* Form, const QString& Caption, const QString& Name, const QString& Field,
                         QLabel** Label = nullptr);
TAmbFldRefLookup* AddRefFormLookup(TFormRef* Form, const QString& Caption, const QString& Name, const QString& Field,
                                   QLabel** Label = nullptr);
// Binds the lookup to Ref with its name label (once).
void BindRefFormLookup(TAmbFldRefLookup* Lookup, TCustomRef* Ref);
// The line of an editor added by the functions above.
QWidget* RefFormLine(QWidget* Editor);

class TRefListClass;

// Reference objects a window keeps for its own lookups: a lookup reads rows through its
// reference's record, and the shared reference's record may be the very row an open window edits.
class TOwnRefList {
public:
  TOwnRefList();
  ~TOwnRefList();
  TOwnRefList(const TOwnRefList&) = delete;
  TOwnRefList& operator=(const TOwnRefList&) = delete;
  // Made on first request on the current database, by the registered class.
  TCustomRef* Ref(int Number);
  // The same, null when no class is registered for Number.
  TCustomRef* Find(int Number);

private:
  TRefListClass* FList = nullptr;
};
