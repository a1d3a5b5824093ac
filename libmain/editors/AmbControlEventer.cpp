/*
 * Attaches behaviour to a control through its hooks. The base tracks the control and the active
 * flag; the SQL lookup eventer fills the editor's handlers in Enable and clears them in Disable.
 * Set the control before Enable, which skips the hooks when there is no suitable one.
 */
#include "AmbControlEventer.h"

#include "AmbEditCustom.h"
#include "AmbError.h"
#include "TableRec.h"

TAmbControlEventer::TAmbControlEventer(QObject* Owner) : QObject(Owner) {}

void TAmbControlEventer::SetControl(QObject* Control) {
  // Without this, the death of a former control would clear the present one.
  if (FDestroyed) disconnect(FDestroyed);
  FControl = Control;
  if (Control) FDestroyed = connect(Control, &QObject::destroyed, this, [this] { SetControl(nullptr); });
}

void TAmbControlEventer::Activate() {
  if (FActive) return;
  Enable();
  // An overriding Enable may leave the eventer inactive; nothing is refreshed then.
  if (FActive) ControlChanged();
}

void TAmbControlEventer::Deactivate() {
  if (FActive) Disable();
}

void TAmbControlEventer::SetActive(bool Flag) {
  if (Flag == FActive) return;
  if (Flag)
    Activate();
  else
    Deactivate();
}

void TAmbControlEventer::RaiseBadClass(const QObject* Object) {
  throw EAmbError(QStringLiteral("Недопустимый класс ") + QString::fromLatin1(Object->metaObject()->className()));
}

void TAmbFldEditEventer::UpdateRecord(QObject* Sender, TFldsRec* Rec, TFldRec* Field, const QString& FieldName) {
  (void)Sender;
  (void)Rec;
  (void)Field;
  (void)FieldName;
}

void TAmbFldRefEventer::SetControl(QObject* Control) {
  // Checked before storing, so a refused control leaves the old one in place.
  if (Control && !Control->inherits("TAmbFldRefLookupCustom")) RaiseBadClass(Control);
  TAmbFldEditEventer::SetControl(Control);
}

void TAmbFldSqlLookupEventer::Enable() {
  auto* edit = qobject_cast<TAmbEditCustom*>(Control());
  if (auto* lookup = dynamic_cast<IAmbFldSqlLookup*>(Control()); edit && lookup) {
    lookup->SetDropDownOnButton(false);
    edit->NeedUpdateFormat = false;
    // The edit now keeps its text out of the field and detects changes against its committed text
    // alone.
    edit->TextToField = false;
    lookup->SetFilterType(AmbEFTLeft);
    const TTableRec* rec = edit->GetTableRec();
    lookup->SetLookupDatabaseName(rec ? rec->DatabaseName() : QString());
    lookup->SetOnBeforeOpenDataSet([this](QObject* Sender) { BeforeOpenDataSet(Sender); });
    edit->OnDisplayValue = [this](QObject* Sender) { DisplayValue(Sender); };
    edit->OnButtonClick = [this](QObject* Sender) {
      InButtonClick = true;
      try {
        ButtonClick(Sender);
      } catch (...) {
        // Reset on a throw as well, so the flag cannot outlast the click.
        InButtonClick = false;
        throw;
      }
      InButtonClick = false;
    };
  }
  TAmbFldEditEventer::Enable();
}

void TAmbFldSqlLookupEventer::Disable() {
  auto* edit = qobject_cast<TAmbEditCustom*>(Control());
  if (auto* lookup = dynamic_cast<IAmbFldSqlLookup*>(Control()); edit && lookup) {
    // Only the handlers are removed; the flags and the filter type set by Enable stay.
    lookup->SetOnBeforeOpenDataSet(nullptr);
    edit->OnDisplayValue = nullptr;
    edit->OnButtonClick = nullptr;
    edit->OnUpdateRecord = nullptr;
  }
  TAmbFldEditEventer::Disable();
}

void TAmbFldSqlLookupEventer::ControlChanged() {
  auto* edit = qobject_cast<TAmbEditCustom*>(Control());
  auto* lookup = dynamic_cast<IAmbFldSqlLookup*>(Control());
  if (!edit || !lookup) return;
  const Variant key = lookup->GetKeyValue();
  QString text, display;
  // An empty key is looked up as 0. Texts that GetTexts does not fill stay empty and clear the
  // edit.
  GetTexts(key.IsEmptyOrNull() ? 0 : key.ToInt(), text, display);
  // Committed, so the looked-up text does not count as typed by the user.
  edit->SetCommittedText(text);
  edit->SetDisplayText(display);
}

void TAmbFldSqlLookupEventer::DisplayValue(QObject* Sender) {
  (void)Sender;
  ControlChanged();
}
