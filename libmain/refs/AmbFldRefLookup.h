#pragma once
#include "AmbFldDBLookup.h"

class TCustomRef;

using TNotifyAmbSql = std::function<void(QObject* Sender, const QString& APart, QString& ASql)>;
using TRefChkRecords = std::function<void(QObject* Sender, bool& AAccept, bool& AResult, Variant& ACode,
                                          QString& AShifr, QString& AName, bool AByName, bool ASel, bool AReq,
                                          bool AFlt)>;

// The lookup of a reference row: typed shifr or name resolved through the reference, the
// selection window from the button, the row's name beside the edit, and a variable reference
// that follows a second field holding the reference number.
class TAmbFldRefLookupCustom : public TAmbFldSqlLookupCustom {
  Q_OBJECT
public:
  explicit TAmbFldRefLookupCustom(QWidget* Parent = nullptr);

  int SysNo() const { return FSysNo; }
  // Binds the reference the current workstation registers under Value (none for 0 and 4).
  void SetSysNo(int Value);
  TCustomRef* Ref() const { return FRef; }
  void SetRef(TCustomRef* Ref);
  bool ByShifr() const { return FByShifr; }
  void SetByShifr(bool Value);
  bool AutoShow = true;
  bool RefUseWhere = false;
  bool DownInsteadRef = false;
  int EditWidth = 0;
  int LabelGap = 0;
  TNotifyAmbSql OnSql;
  QString DisplayFieldName() const { return FDisplayFieldName; }
  void SetDisplayFieldName(const QString& Name);
  QPointer<QWidget> RefControl;
  TNotifyEvent OnBeforeButtonClick, OnAfterButtonClick, OnBeforeExit;
  TRefChkRecords OnRefChkRecords;
  bool KeyIsCodeDefault = true;

  QString FieldNameRef() const;
  void SetFieldNameRef(const QString& Name);
  TFldRec* GetFldRecRef() const;
  virtual void BindSysNoField();
  bool KeyIsCode() const;
  // The seven clauses of the list's SQL, as the query receives them.
  QStringList BuildLookupSql();

  void SetKeyValue(const Variant& Key) override;
  void DoBeforeOpenDataSet() override;
  void DropDown() override;
  void ButtonClick(QObject* Sender) override;
  void RecordChanged(QObject* Sender) override;
  void UpdateDisplay() override;
  bool ChecksRequired() override;
  bool LookupOnEnter() override;
  bool IsValid() override;

protected:
  // OnBeforeExit, then the exit check.
  void focusOutEvent(QFocusEvent* Event) override;
  // The reference's selection: resolves the texts to one row or lets the user choose.
  bool RunLookup(bool Select, Variant& Code, QString& ShifrText, QString& NameText);
  bool FindRowByKey(const Variant& Key);

private:
  void SetSearchMode(bool Shifr);
  // No reference, or one with a code (shifr) column: the key may come from that column.
  bool CodeUsable() const;
  bool ShifrUsable() const;
  // Start values of a search for the typed text: the empty code and the texts by the mode,
  // then what the current key tells.
  void PrepareSearch(Variant& Code, QString& ShifrText, QString& NameText) const;
  bool FExiting = false;
  // The key this edit last loaded: a number that changes under it switches the reference of
  // the same row, which empties the key; a new row keeps its own key.
  Variant FLoadedKey;
  bool FHaveLoaded = false;
  bool FKeepKey = false;
  bool FFollowingNumber = false;
  TCustomRef* FRef = nullptr;
  int FSysNo = 0;
  bool FByShifr = false;
  QString FDisplayFieldName;
};

class TAmbLabel;

class TAmbFldRefLookup : public TAmbFldRefLookupCustom {
  Q_OBJECT
public:
  using TAmbFldRefLookupCustom::TAmbFldRefLookupCustom;

  // A label beside the edit that shows the row's name; none for a reference without names
  // beside its codes. The edit keeps Width.
  TAmbLabel* CreateDisplayLabel(int Width, bool Lowered, int Gap);
  // Binds Ref by its own description and lays out the display label.
  void SetupForRef(TCustomRef* Ref, int Width, QWidget* LabelCtl, bool Lowered, int Gap);
  TNotifyEvent OnKillFocus;

protected:
  void focusOutEvent(QFocusEvent* Event) override;
};

// A look-up of Field named Name, Width wide, with its lowered name display (Name + "Name", at
// least NameWidth wide) set as its display control; the caller places both.
TAmbFldRefLookup* NewFldRefLookup(QWidget* Parent, const QString& Name, const QString& Field, int Width, int NameWidth = 150);
