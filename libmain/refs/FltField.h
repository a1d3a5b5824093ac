#pragma once
#include "AmbDateTime.h"
#include "AmbError.h"
#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <map>
#include <vector>

class TDBFlt;
class TFltField;

// The filter engine's own failures.
class EFltError : public EAmbError {
public:
  using EAmbError::EAmbError;
};

enum TReplaceSql { rsNone, rsReplace, rsAppend };
using TOnSqlValue = std::function<void(TFltField* FltFld, const QString& FldName, QString& Value, TReplaceSql& Replace)>;
using TOnSQL = std::function<void(QObject* Sender, QString& ASQL)>;

// One field of a filter: a column, the user's value, its condition and its state lines.
class TFltField : public QObject {
  Q_OBJECT
public:
  explicit TFltField(QObject* Owner = nullptr);
  ~TFltField() override;

  QString FieldName;
  QString Title;
  QString FixSQL;
  QString EditMask;
  QStringList ChoiceList;
  bool ToSQL = true;
  bool UsrEdit = true;
  bool UsrReadOnly = false;
  bool UsrIsOn = true;
  bool UsrIsOnState = true;
  bool Visible = true;
  bool IsNumeric = false;
  bool UsrVisible = true;
  bool CanRestored = true;
  bool CanInvert = true;
  bool ButtonAlways = false;
  bool Zoomed = false;
  TOnSqlValue OnSqlValue;
  TOnSQL OnFixSQL;
  std::function<void(QObject*)> OnEditChange;
  std::function<void(QObject*)> ChangeHook;
  std::function<void(QObject*)> OnBeforeDropDown;

  // 0 for the base; the kinds answer their code.
  virtual int KindCode() const { return 0; }

  // ---- Tree ----
  TDBFlt* GetFilter() const;
  TFltField* ParentField() const { return FParent; }
  int GetChildCount() const { return int(FChildren.size()); }
  TFltField* GetChild(int Index) const { return FChildren.at(size_t(Index)); }
  bool ContainsField(const TFltField* Field) const;
  void SetFilter(TDBFlt* Filter);
  void SetParentField(TFltField* Group);
  int GetIndex() const;
  void SetIndex(int Index);

  virtual QString GetPrefix() const;
  virtual void SetPrefix(const QString& Value);
  virtual void SetTitle(const QString& Value) { Title = Value; }
  QString GetQualifiedColumn() const;

  // ---- Sub-values ----
  virtual int GetValueCount() const { return 0; }
  virtual bool GetValueOn(int Index) const;
  virtual QString GetValueTitle(int Index) const;
  virtual QString GetValueText(int Index) const;
  virtual bool GetValueInverted(int Index) const;
  virtual void SetValueOn(int Index, bool On);
  virtual void SetValueInverted(int Index, bool Value);
  virtual void SetValueText(int Index, const QString& Text);
  virtual bool IsValidKey(int Index, QChar Key) const;
  virtual bool IsValueReadOnly(int Index) const { return Index == 0 && FValueReadOnly; }

  // ---- Editor side ----
  virtual void SetOption(int Value);
  int GetOption() const { return FOption; }
  // A copy of Strings; nil empties the list.
  virtual void SetChoiceList(const QStringList* Strings);
  virtual bool HasChoiceList(int Index) const { return Index == 0 && !ChoiceList.isEmpty(); }
  // A kind may change the typed character (0 drops it).
  virtual void KeyPress(QChar& Key) { (void)Key; }
  // Opens the value picker of sub-value Index at a screen position.
  virtual void FillDropDown(int Index, const QPoint& Position, const QString& Text);
  virtual void DoBeforeDropDown();
  virtual QString GetExtraText() const { return FExtraText; }
  virtual QString GetFixSQL() const { return FixSQL; }
  bool CanExpand() const { return FCanExpand; }
  // The published reading: expanded only when the field can expand.
  bool GetZoomed() const { return Zoomed && FCanExpand; }

  // ---- State ----
  virtual bool GetIsOn() const;
  virtual void SetIsOn(bool On);
  virtual void SetInverted(bool Value);
  bool GetInverted() const { return FInverted; }
  void EnsureOn(bool Changed, int Index);
  virtual void DoChange();

  // ---- Conditions and texts ----
  virtual QString BuildSql() { return {}; }
  QString GetSql();
  QString GetFixSQLText();
  virtual QString DescribeValue() const;
  QString GetSqlCaption() const;
  // The value as a report title shows it (a date range as a period text).
  QString GetValueCaption() const;
  virtual void SetUsrEdit(bool Value);
  void SetUsrVisible(bool Value);

  // ---- State lines ----
  bool CanRestore() const;
  virtual bool SaveToStrings(QStringList* Strings) const;
  virtual bool LoadFromStrings(const QStringList& Strings, bool& Partial);
  void AssignState(TFltField* Source);
  [[noreturn]] void RaiseError(const QString& Message) const;

protected:
  // Reads the base keys; the kinds call it after their own.
  void LoadBaseKeys(const QStringList& Strings, bool& Partial);
  bool FIsOn = false;
  bool FInverted = false;
  bool FValueReadOnly = false;
  bool FCanExpand = false;
  int FOption = 0;
  QString FExtraText;

private:
  friend class TDBFlt;
  void Unlink();
  TDBFlt* FFilter = nullptr;
  TFltField* FParent = nullptr;
  std::vector<TFltField*> FChildren;
  QString FPrefix;
};

// ---- Values of state lines ----
bool FindStringsValue(const QStringList* Strings, const QString& Name, QString& Value);
// Integer of a state line; EConvertError for another text.
int StateInt(const QString& Text);
// The same for 64-bit keys and values.
qint64 StateInt64(const QString& Text);
double ParseFloatDot(const QString& Text);
TDateTime ParseDateDmy(const QString& Text);
TDateTime ParseTimeHms(const QString& Text);
QString FormatTimeHms(TDateTime Time);

// ---- Creation in code ----
using TFltFieldFactory = std::function<TFltField*(QObject* Owner)>;
TFltField* CreateFltField(const QString& FieldClass, TDBFlt* Filter, TFltField* Parent, const QString& FieldName,
                          const QString& Prefix, const QString& Title, const QString& Name, int Index);
int FltFieldCount(TDBFlt* Filter, TFltField* Parent);

// ---- Registry of kinds: class name -> factory ----
struct TFltRegItem {
  QString Title;
  QString ClassName;
  TFltFieldFactory Create;
};
class TFltRegList {
public:
  TFltRegItem* Add(const QString& ClassName, const QString& Title, TFltFieldFactory Create);
  const TFltRegItem* Find(const QString& ClassName) const;
  const std::vector<TFltRegItem>& Items() const { return FItems; }

private:
  std::vector<TFltRegItem> FItems;
};
// The kinds a form or a saved configuration may name.
TFltRegList& FltRegList();
// Classes the form reader may create, by name (the registry's kinds and the bases).
std::map<QString, TFltFieldFactory>& FltClassRegistry();
TFltRegItem* RegisterFltKind(TFltRegList& List, const QString& ClassName, const QString& Title, TFltFieldFactory Create);
