#pragma once
#include "AmbError.h"
#include "RecSource.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <vector>

class TCustomRef;
class TSelectPanel;
class TTableRec;

// Bad lines of a type list's definitions.
class ESelectTypeException : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// The choice of a reference kind: lines "caption;short name;number" (-1 all references,
// 0 none); the entries are the captions.
class TSelectType : public QComboBox {
  Q_OBJECT
public:
  explicit TSelectType(QWidget* Parent = nullptr);

  struct TEntry {
    QString Caption;
    QString ShortName;
    int Number = 0;
  };
  const QStringList& SprDefs() const { return FSprDefs; }
  // Parses every line first: a bad line raises and the old list stays.
  void SetSprDefs(const QStringList& Lines, int DefaultSprNum = 0, const QString& DefaultSprName = QString());
  const std::vector<TEntry>& Entries() const { return FEntries; }
  const TEntry* Current() const;
  int IndexOfShortName(const QString& Name) const;
  int IndexOfNumber(int Number) const;

private:
  QStringList FSprDefs;
  std::vector<TEntry> FEntries;
};

// The name of the chosen row beside the look-up edit.
class TSelLabel : public QLabel {
  Q_OBJECT
public:
  explicit TSelLabel(QWidget* Parent = nullptr);
};

// The code or shifr of the chosen row; Enter, leaving it with a changed text or F3 ask the
// panel to look the text up.
class TSelLookEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TSelLookEdit(TSelectPanel* Panel, QWidget* Parent = nullptr);
  bool Required = false;
  bool Filtered = false;

protected:
  void keyPressEvent(QKeyEvent* Event) override;

private:
  TSelectPanel* FPanel;
};

// The five values the panel keeps, written into the bound record's fields when bound:
// slots 0 FieldSprShf, 1 FieldSprNum, 2 FieldShifr, 3 FieldName, 4 FieldCode.
class TSelectPanelLink : public TFieldsRecLink {
public:
  explicit TSelectPanelLink(TSelectPanel* Panel);
  int SprNum = 0;
  QString SprShf;
  int Code = 0;
  QString Shifr;
  QString Name;

  void SetSprNum(int V);
  void SetSprShf(const QString& V);
  void SetCode(int V);
  void SetShifr(const QString& V);
  void SetName(const QString& V);
  // The bound fields into the values (only Field's when one is named).
  void ReadFields(TFldRec* Field);
  void FieldChanged(TFldRec* Field) override;

private:
  void Write(int Slot, const Variant& Value);
  TSelectPanel* FPanel;
  bool FReading = false;
};

using TRefSelectEvent = std::function<bool(TSelectPanel* Sender, bool ASelect, int SprNum, const QString& SprName,
                                           int& ACode, QString& AShifr, QString& AName)>;
using TRefChangeEvent = std::function<void(TSelectPanel* Sender, TCustomRef* Ref)>;
using TRefChkEvent = std::function<void(TTableRec* Rec)>;

// A value from one of several references: an optional kind list, a look-up edit of the code
// and a label with the name, bound to five fields of a record.
class TSelectPanel : public QFrame {
  Q_OBJECT
public:
  explicit TSelectPanel(QWidget* Parent = nullptr);
  ~TSelectPanel() override;

  bool AutoShow = false;
  int DefaultSprNum = 0;
  QString DefaultSprName;
  bool Required() const { return FLook->Required; }
  void SetRequired(bool V) { FLook->Required = V; }
  bool Filtered() const { return FLook->Filtered; }
  void SetFiltered(bool V) { FLook->Filtered = V; }
  bool WithType() const { return FType != nullptr; }
  void SetWithType(bool V);
  bool WithLabel() const { return FLabel != nullptr; }
  void SetWithLabel(bool V);
  void SetFieldNames(const QString& SprShf, const QString& SprNum, const QString& Shifr, const QString& Name,
                     const QString& Code);
  TRecSource* DataSource() const { return FLink.Source(); }
  void SetDataSource(TRecSource* Source);

  TRefSelectEvent OnSelect;
  TRefChangeEvent OnChangeRef;
  std::function<void(TSelectPanel*)> OnSelectValues;
  TRefChkEvent OnRefChkProc;

  TSelectType* TypeList() const { return FType; }
  TSelLookEdit* LookEdit() const { return FLook; }
  TSelLabel* NameLabel() const { return FLabel; }
  TCustomRef* Ref() const { return FRef; }

  int SelectedCode() const { return FLink.Code; }
  int SprNum() const { return FLink.SprNum; }
  QString SprShf() const { return FLink.SprShf; }
  QString Shifr() const { return FLink.Shifr; }
  QString Name() const { return FLink.Name; }
  TTableRec* Record() const { return FLink.GetTableRec(); }
  // The bound field names by slot (0 SprShf, 1 SprNum, 2 Shifr, 3 Name, 4 Code).
  QString FieldNameAt(int Slot) const { return FLink.GetFieldName(Slot); }

  void SetSprDefs(const QStringList& Lines);
  virtual void SetValues(int ASprNum, const QString& ASprShf, const QString& AName, const QString& AShifr, int ACode);
  void SetSprNums(const std::vector<int>& Values);
  // "0,1": 0 gives "Не выбран" (no reference).
  void SetSprNumsText(const QString& Text);
  // The look-up of the edit's text (ASelect: the selection window); true when accepted.
  bool Lookup(bool ASelect, const QString& Text);
  // Resolves the reference of the current kind.
  void ResolveRef();
  // The record changed (or another was bound).
  void RecordChanged();
  // The type list's entry was chosen.
  void TypeChosen(int Index);
  // The focus leaves the panel for Next: false when it was kept inside.
  bool CanLeave();

private:
  void Layout();
  void FocusChanged(QWidget* Old, QWidget* Now);
  TSelectType* FType = nullptr;
  TSelLookEdit* FLook;
  TSelLabel* FLabel = nullptr;
  TCustomRef* FRef = nullptr;
  TSelectPanelLink FLink;
  bool FInFocusCheck = false;
};

// The reference registered under a short name; null when none.
TCustomRef* FindRefByShortName(const QString& Name);
// Shows the row of Ref with that code (or shifr) in the panel.
void ShowRefValue(TCustomRef* Ref, int SprNum, int Code, TSelectPanel* Panel, const QString& Shifr = QString());
bool SelectInPanel(TSelectPanel* Panel, bool ASelect, int& Code, QString& Name, QString& Shifr);
void SetSelectPanelsValues(const std::vector<TSelectPanel*>& Panels, const std::vector<int>& Values);
void SetSelectPanelsText(const std::vector<TSelectPanel*>& Panels, const QString& Text);
