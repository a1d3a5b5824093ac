#pragma once
#include "AmbVariant.h"
#include "WindowActions.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

class TFldRec;
class TFldsRec;

// How a typed text matches a column: from the left, from the right, anywhere, or exactly.
enum TAmbSqlLikeType { AmbEFTLeft, AmbEFTRight, AmbEFTMiddle, AmbEFTEqual };

// A behaviour object attached to one control: it changes how the control behaves without a
// subclass of it. Made inactive; Enable and Disable switch it. The control is not owned; when it
// is destroyed the eventer is told SetControl(null).
class TAmbControlEventer : public QObject {
  Q_OBJECT
public:
  explicit TAmbControlEventer(QObject* Owner = nullptr);

  QObject* Control() const { return FControl; }
  bool Active() const { return FActive; }

  // Stores the control; descendants configure it here.
  virtual void SetControl(QObject* Control);
  virtual void Enable() { FActive = true; }
  virtual void Disable() { FActive = false; }
  // What the eventer shows must follow the control's value.
  virtual void ControlChanged() {}

  void Refresh() { ControlChanged(); }
  // Enable when inactive, then ControlChanged when that made it active.
  void Activate();
  void Deactivate();
  void SetActive(bool Flag);

protected:
  // "Недопустимый класс " and the class name of Object.
  [[noreturn]] static void RaiseBadClass(const QObject* Object);

private:
  QPointer<QObject> FControl;
  QMetaObject::Connection FDestroyed;
  bool FActive = false;
};

// The hooks a field editor offers its eventer. A descendant sets the flags (usually in
// SetControl) to ask the editor for the matching call.
class TAmbFldEditEventer : public TAmbControlEventer {
  Q_OBJECT
public:
  using TAmbControlEventer::TAmbControlEventer;

  // UpdateRecord after every successful post of the editor.
  bool AskUpdateRecord = false;
  // UpdateDisplay instead of the editor's own display refresh.
  bool AskUpdateDisplay = false;
  // KeyPress for every typed character, first.
  bool AskKeyPress = false;

  // Called before the editor's own OnUpdateRecord.
  virtual void UpdateRecord(QObject* Sender, TFldsRec* Rec, TFldRec* Field, const QString& FieldName);
  // Computes the explanatory text and sets it with the editor's SetDisplayText.
  virtual void UpdateDisplay() {}
  // May replace the character, or drop it by setting it to 0.
  virtual void KeyPress(QChar& Key) { (void)Key; }
};

// The hooks of the reference lookup editor: it serves only a TAmbFldRefLookupCustom.
class TAmbFldRefEventer : public TAmbFldEditEventer {
  Q_OBJECT
public:
  using TAmbFldEditEventer::TAmbFldEditEventer;

  // Each clause of the lookup SQL passes AdjustSqlClause.
  bool AskSqlClause = false;
  // GetLookupWhere joins the lookup's external condition.
  bool AskLookupWhere = false;

  // Refuses a control that is not a reference lookup; null is accepted.
  void SetControl(QObject* Control) override;
  // Clause is "SELECT", "JOIN", "FROM", "WHERE", "GROUP", "HAVING" or "ORDER"; Sql its text
  // without the keyword. Values enter it only through the literal writers.
  virtual void AdjustSqlClause(const QString& Clause, QString& Sql) {
    (void)Clause;
    (void)Sql;
  }
  virtual void GetLookupWhere(QString& Text) { Text.clear(); }
};

// What an SQL lookup eventer sets and hooks on its editor beyond the edit base. The SQL lookup
// editor implements it.
class IAmbFldSqlLookup {
public:
  virtual ~IAmbFldSqlLookup() = default;
  virtual void SetDropDownOnButton(bool Value) = 0;
  virtual void SetFilterType(TAmbSqlLikeType Value) = 0;
  // The alias of the lookup's query.
  virtual void SetLookupDatabaseName(const QString& Name) = 0;
  virtual void SetOnBeforeOpenDataSet(TNotifyEvent Handler) = 0;
  virtual Variant GetKeyValue() const = 0;
};

// Drives an SQL lookup editor completely: Enable configures and hooks it, Disable unhooks it.
class TAmbFldSqlLookupEventer : public TAmbFldEditEventer {
  Q_OBJECT
public:
  using TAmbFldEditEventer::TAmbFldEditEventer;

  // True while ButtonClick runs.
  bool InButtonClick = false;

  void Enable() override;
  void Disable() override;
  // The key's texts into the edit and its display.
  void ControlChanged() override;

  // The edit text and the explanatory text of a key.
  virtual void GetTexts(int Key, QString& Text, QString& DisplayText) {
    (void)Key;
    (void)Text;
    (void)DisplayText;
  }
  // Prepares the lookup's query before it opens.
  virtual void BeforeOpenDataSet(QObject* Sender) { (void)Sender; }
  virtual void DisplayValue(QObject* Sender);
  virtual void ButtonClick(QObject* Sender) { (void)Sender; }
};
