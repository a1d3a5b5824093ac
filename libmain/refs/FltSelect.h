/*
 * Declares a filter field whose condition comes from picked reference rows, from typed shifr
 * patterns, or from one of several references sharing a column. Most options are plain public
 * members, so writing one announces nothing; a caller such as the row form sets them and then
 * calls DoChange. The TFltField overrides present the reference choice as value 0, which exists
 * only while FChoices has entries.
 */
#pragma once
#include "AmbVariant.h"
#include "FltField.h"
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// These types appear below only as pointers or smart pointers, so naming them is enough; code that
// uses what they point to must include their own headers.
class TAmbMultiSelect;
class TCustomRef;
class TDataSet;
class TFltSelect;

using TFltSelectEvent = std::function<bool(TFltSelect* Sender, bool ASelect, Variant& ACode, QString& AName)>;
using TFltDispEvent = std::function<void(TFltSelect* Sender, Variant& ACode, QString& AName)>;

// The Zoomed option a reference field starts with (a program switches it on once it has started).
extern bool FltSelectZoomedDefault;

// A reference field: one or several rows of a reference, shifr patterns, or a choice between
// references sharing a column.
class TFltSelect : public TFltField {
  Q_OBJECT
public:
  explicit TFltSelect(QObject* Owner = nullptr);
  // Declared here rather than left to the compiler, because FMulti is a unique_ptr to a type that
  // is incomplete in this header. The body must stand where TAmbMultiSelect is fully defined, or
  // deleting it won't compile.
  ~TFltSelect() override;
  int KindCode() const override { return 9; }

  // The code starts as the number 0 while IsNull starts true, so a 0 here does not by itself show
  // that a row was picked.
  Variant SelectedCode = Variant(0);
  QString SelectedName;
  // Both handlers take the code and the name by reference, so a handler can replace what the
  // caller goes on with. An unset std::function throws when called, so test it first.
  TFltSelectEvent OnSelect;
  TFltDispEvent OnDisplay;
  QString FldSprNum;
  QString RefFieldName;
  QString RefFldSprNum;
  bool ByShifr = false;
  bool ByName = false;
  // By default only the right side is switched on, and both substitutes are the SQL wildcard %.
  // The row form shows these four settings only while ByShifr is true.
  bool LeftAsteriskAdd = false;
  bool RightAsteriskAdd = true;
  QString LeftAsterisk = QStringLiteral("%");
  QString RightAsterisk = QStringLiteral("%");
  bool ByPath = false;
  // Governs whether the row form offers the ByPath box, together with PathUsable(). Turning it off
  // hides the box but leaves the value of ByPath as it was.
  bool UsrByPath = true;
  bool CodeIsOn = false;
  bool IsNull = true;

  // ---- Reference and reference choice ----
  int SprNum() const { return FSprNum; }
  void SetSprNum(int Number);
  void ChangeSprNum(int Number);
  void RefChanged();
  TCustomRef* Ref() const { return FRef; }
  const QStringList& DefSpr() const { return FDefSpr; }
  void SetDefSpr(const QStringList* Strings);
  void SetRefNumbers(const std::vector<int>& Numbers);
  void SetRefChoiceLines(const QStringList& Lines);
  void SetRefNumbersText(const QString& Text);
  bool HasRefChoice() const { return !FChoices.empty(); }
  int ChoiceIndex() const { return FChoiceIndex; }

  bool MultiSelected() const { return FMultiSelected; }
  void SetMultiSelected(bool Value);
  // A borrowed pointer: the field owns the table through FMulti, so the result may be null and
  // must not be deleted or kept beyond the field's life.
  TAmbMultiSelect* MultiTable() const { return FMulti.get(); }
  void SetTitle(const QString& Value) override;

  // ---- Value ----
  void SetValue(const Variant& Code);
  void SetValueWithText(const Variant& Code, const QString& Text);
  void SetValueByShifr(const QString& Shifr);
  void SetCodeAndText(const Variant& Code, const QString& Text);
  void ClearValue();
  QString GetValueShifr() const;
  QString MakeDisplayText(const QString& Shifr, const QString& Name) const;
  void SplitDisplayText(const QString& Text, QString& Shifr, QString& Name) const;
  bool ShowsShifr() const;
  Variant EmptyCode() const;
  bool MultiTableInUse() const;
  bool PathUsable() const;
  bool HasSelectionTable() const;
  void TakeSelectionFromTable(TDataSet* DataSet);
  virtual bool SelectValue(bool ASelect, const QString& Text, bool Silent);
  virtual bool ChooseValue(int Index, Variant& Code, QString& Text);
  virtual bool ChooseFromReference(bool ASelect, Variant& Code, bool Silent, QString& Text);

  // ---- TFltField ----
  int GetValueCount() const override { return HasRefChoice() ? 1 : 0; }
  bool GetValueOn(int Index) const override;
  QString GetValueTitle(int Index) const override;
  QString GetValueText(int Index) const override;
  void SetValueOn(int Index, bool On) override;
  void SetValueText(int Index, const QString& Text) override;
  bool HasChoiceList(int Index) const override { return Index == 0 && HasRefChoice(); }
  // With a reference choice, GetValueCount() gives 1 and index 0 can be edited. Without one the
  // count is 0 and index 0 turns read-only, so the two answers must keep following the same
  // HasRefChoice() test.
  bool IsValueReadOnly(int Index) const override { return Index == 0 ? !HasRefChoice() : true; }
  void FillDropDown(int Index, const QPoint& Position, const QString& Text) override;
  void SetIsOn(bool On) override;
  QString BuildSql() override;
  QString DescribeValue() const override;
  bool SaveToStrings(QStringList* Strings) const override;
  bool LoadFromStrings(const QStringList& Strings, bool& Partial) override;

private:
  // The compared column of the reference table (empty when unknown).
  QString CompareColumn() const;
  // The empty-key test of the column; a GUID key has no empty value but NULL.
  QString EmptyKeyCond(const QString& F) const;
  // Opens the selection table with the reference's columns when it is in use.
  void PrepareTable();
  void SelectChoiceLine();
  bool CodeIsGuid() const;
  bool StringKeys() const;
  std::vector<std::pair<QString, int>> ParseDefSpr(const QStringList& Lines) const;

  int FSprNum = 0;
  TCustomRef* FRef = nullptr;
  QStringList FDefSpr;
  std::vector<std::pair<QString, int>> FChoices;
  // A position in FChoices. The starting value -1 is no valid position, so check it before
  // indexing.
  int FChoiceIndex = -1;
  bool FMultiSelected = false;
  std::unique_ptr<TAmbMultiSelect> FMulti;
  bool FTyping = false;
};

TFltSelect* AddFltSelect(TDBFlt* Filter, TFltField* Parent, int Index, const QString& Name, const QString& Title,
                         const QString& Prefix, const QString& FieldName, int SprNum, bool MultiSelected,
                         const QString& FieldClass = QString());
TFltSelect* AddFltSelectMultiRef(TDBFlt* Filter, TFltField* Parent, int Index, const QString& Name,
                                 const QString& Title, const QString& FldSprNum, const QString& FieldName,
                                 const std::vector<int>& Numbers, int SprNum, bool MultiSelected);
