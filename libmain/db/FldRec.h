#pragma once
#include "AmbError.h"
#include "AmbVariant.h"
#include "Currency.h"
#include "FieldTypes.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TAmbIniFile;
class TDataSet;
class TField;
class TFldControl;
class TFldRec;
class TFldsRec;

using TFldRecNotifyEvent = std::function<void(TFldRec*)>;

// One value of a record: a variant with a null flag and an "assigned" flag, its SQL literal,
// its texts for showing, for settings files and for editing. A null value is the null flag
// plus a zero in Value: readers test IsNull, never the variant's type.
class TFldRec {
public:
  // A field made for a list is appended to it and leaves it in its destructor.
  explicit TFldRec(TFldsRec* Owner, TFieldType DataType = ftUnknown);
  virtual ~TFldRec();
  TFldRec(const TFldRec&) = delete;
  TFldRec& operator=(const TFldRec&) = delete;

  virtual const char* ClassName() const { return "TFldRec"; }

  TFldsRec* Owner() const { return FOwner; }
  const Variant& Value() const { return FValue; }
  const Variant& DefaultValue() const { return FDefaultValue; }
  const QString& FieldName() const { return FFieldName; }
  // Unless equal ignoring case; the label follows the name while the two are equal.
  void SetFieldName(const QString& Name);
  const QString& DisplayLabel() const { return FDisplayLabel; }
  void SetDisplayLabel(const QString& Label) { FDisplayLabel = Label; }
  TFieldType DataType() const { return FDataType; }
  virtual void SetDataType(TFieldType Code) { FDataType = Code; }
  bool IsNull() const { return FIsNull; }
  bool Assigned() const { return FAssigned; }
  void SetAssigned(bool B) { FAssigned = B; }
  bool NotWritten() const { return FNotWritten; }
  void SetNotWritten(bool B) { FNotWritten = B; }
  bool Clearable() const { return FClearable; }
  void SetClearable(bool B) { FClearable = B; }
  bool Calculated() const { return FCalculated; }
  void SetCalculated(bool B);

  // Fired after every change of the value.
  TFldRecNotifyEvent OnChange;

  // -- values --
  virtual void SetValue(const Variant& V);
  void GetValue(Variant& V) const { V = FValue; }
  virtual void SetAsInteger(int N);
  virtual int GetAsInteger() const;
  void SetAsBoolean(bool B);
  bool GetAsBoolean() const;
  virtual void SetAsFloat(double X);
  virtual double GetAsFloat() const;
  void SetAsCurrency(Currency C);
  Currency GetAsCurrency() const;
  void StoreAsDateTime(TDateTime D);
  // Stores only when the value differs, so 0 on a null field leaves it null.
  void SetAsDateTime(TDateTime D);
  TDateTime GetAsDateTime() const;
  virtual void SetAsString(const QString& S);
  virtual QString GetAsString() const;
  virtual QString GetDisplayText() const { return GetAsString(); }
  // The locale-free form of settings and exchange texts.
  virtual QString GetAsText() const { return GetAsString(); }
  virtual void SetAsText(const QString& S) { SetAsString(S); }
  virtual void GetEmptyValue(Variant& V) const;
  // Null, with the kind's zero value.
  virtual void Clear();
  // The kind's empty value (null for dates, GUIDs, bytes and blobs).
  virtual void SetEmpty();

  // -- copies --
  // The value alone; a null source clears.
  void AssignValue(const TFldRec& Source);
  void AssignValue(const TField& Source);
  void LoadFromField(const TField& F);
  virtual void Assign(const TFldRec& Source);
  void Assign(const TField& Source) { LoadFromField(Source); }
  void AssignTo(TField& Dest) const;
  // -1, 0 or 1.
  int CompareWith(const TFldRec& Other) const;
  // A data-set field for this field; nullptr for kinds that make none.
  virtual TField* CreateField(TDataSet& DataSet) const;

  // -- SQL, settings, controls --
  virtual void GetSqlLiteral(QString& Text) const;
  QString SqlLiteral() const {
    QString t;
    GetSqlLiteral(t);
    return t;
  }
  virtual bool LoadFromIni(TAmbIniFile& Ini, const QString& Section);
  virtual void SaveToIni(TAmbIniFile& Ini, const QString& Section) const;
  virtual bool ReadFromControl(TFldControl* Control, bool Required);
  virtual void WriteToControl(TFldControl* Control) const;

protected:
  // The store step of every setter: Assigned set, IsNull cleared, the value taken; a change
  // (another type, another value, or leaving null) runs Changed.
  void Put(const Variant& V);
  virtual void Changed();
  void ShowBadType() const;
  void InitDefault() { GetEmptyValue(FDefaultValue); }
  bool ReadStringClass(TFldControl* Control, bool Required);

  TFldsRec* FOwner;
  Variant FValue = Variant(0);
  Variant FDefaultValue;
  QString FFieldName;
  QString FDisplayLabel;
  TFieldType FDataType;
  bool FIsNull = false;
  bool FAssigned = false;
  bool FNotWritten = false;
  bool FClearable = true;
  bool FCalculated = false;

private:
  friend class TFldsRec;
};

class TFldNumeric : public TFldRec {
public:
  using TFldRec::TFldRec;
  const char* ClassName() const override { return "TFldNumeric"; }
  QString DisplayFormat;
  virtual QString GetDisplayFormat() const { return DisplayFormat; }
};

class TFldInteger : public TFldNumeric {
public:
  explicit TFldInteger(TFldsRec* Owner, TFieldType DataType = ftInteger);
  const char* ClassName() const override { return "TFldInteger"; }
  void SetValue(const Variant& V) override;
  void GetSqlLiteral(QString& Text) const override;
  bool LoadFromIni(TAmbIniFile& Ini, const QString& Section) override;
  void SaveToIni(TAmbIniFile& Ini, const QString& Section) const override;
  bool ReadFromControl(TFldControl* Control, bool Required) override;
  void WriteToControl(TFldControl* Control) const override;
  TField* CreateField(TDataSet& DataSet) const override;
};

class TFldFloat : public TFldNumeric {
public:
  explicit TFldFloat(TFldsRec* Owner, TFieldType DataType = ftFloat);
  const char* ClassName() const override { return "TFldFloat"; }
  int Decimals() const { return FDecimals; }
  void SetDecimals(int N) { FDecimals = N < 0 ? 0 : N; }
  QString GetDisplayFormat() const override;
  QString GetAsText() const override;
  void SetAsText(const QString& S) override;
  void GetSqlLiteral(QString& Text) const override;
  bool LoadFromIni(TAmbIniFile& Ini, const QString& Section) override;
  void SaveToIni(TAmbIniFile& Ini, const QString& Section) const override;
  bool ReadFromControl(TFldControl* Control, bool Required) override;
  void WriteToControl(TFldControl* Control) const override;

protected:
  int FDecimals = 3;
};

// Money: the value is an exact currency with 4 decimals; Decimals (2) rules texts and literals.
class TFldCurrency : public TFldFloat {
public:
  explicit TFldCurrency(TFldsRec* Owner);
  const char* ClassName() const override { return "TFldCurrency"; }
  void SetValue(const Variant& V) override;
  void SetAsFloat(double X) override;
  void GetSqlLiteral(QString& Text) const override;
  void WriteToControl(TFldControl* Control) const override;
};

class TFldString : public TFldRec {
public:
  explicit TFldString(TFldsRec* Owner, TFieldType DataType = ftString);
  const char* ClassName() const override { return "TFldString"; }
  int Size() const { return FSize; }
  void SetSize(int N) { FSize = N < 0 ? 0 : N; }
  void SetAsString(const QString& S) override;
  void Clear() override;
  void GetSqlLiteral(QString& Text) const override;
  bool LoadFromIni(TAmbIniFile& Ini, const QString& Section) override;
  void SaveToIni(TAmbIniFile& Ini, const QString& Section) const override;
  bool ReadFromControl(TFldControl* Control, bool Required) override;
  void WriteToControl(TFldControl* Control) const override;
  TField* CreateField(TDataSet& DataSet) const override;

protected:
  int FSize = 0;
};

class TFldGUID : public TFldString {
public:
  explicit TFldGUID(TFldsRec* Owner);
  const char* ClassName() const override { return "TFldGUID"; }
  void SetEmpty() override;
  void GetSqlLiteral(QString& Text) const override;
};

class TFldDateTime : public TFldRec {
public:
  explicit TFldDateTime(TFldsRec* Owner, TFieldType DataType = ftDateTime);
  const char* ClassName() const override { return "TFldDateTime"; }
  QString GetAsText() const override;
  void SetAsText(const QString& S) override;
  void SetEmpty() override;
  void GetSqlLiteral(QString& Text) const override;
  bool LoadFromIni(TAmbIniFile& Ini, const QString& Section) override;
  void SaveToIni(TAmbIniFile& Ini, const QString& Section) const override;
  TField* CreateField(TDataSet& DataSet) const override;
};

class TFldBoolean : public TFldRec {
public:
  explicit TFldBoolean(TFldsRec* Owner, TFieldType DataType = ftInteger);
  const char* ClassName() const override { return "TFldBoolean"; }
  QString GetAsText() const override;
  void SetAsText(const QString& S) override;
  void GetSqlLiteral(QString& Text) const override;
  bool LoadFromIni(TAmbIniFile& Ini, const QString& Section) override;
  void SaveToIni(TAmbIniFile& Ini, const QString& Section) const override;
  bool ReadFromControl(TFldControl* Control, bool Required) override;
  void WriteToControl(TFldControl* Control) const override;
};

// Large values, read and written apart from the row (TTableRec::ReadBlob, WriteBlob).
class TFldBlob : public TFldRec {
public:
  explicit TFldBlob(TFldsRec* Owner, TFieldType DataType = ftBlob);
  const char* ClassName() const override { return "TFldBlob"; }
  // Only blob codes (15 to 31) are taken.
  void SetDataType(TFieldType Code) override;
  bool Packed() const { return FPacked; }
  virtual void SetPacked(bool B) { FPacked = B; }

protected:
  bool FPacked = false;
};

class TFldMemo : public TFldBlob {
public:
  explicit TFldMemo(TFldsRec* Owner);
  const char* ClassName() const override { return "TFldMemo"; }
  void SetPacked(bool) override { FPacked = false; }
};

class TFldGraphic : public TFldBlob {
public:
  explicit TFldGraphic(TFldsRec* Owner);
  const char* ClassName() const override { return "TFldGraphic"; }
};

class TFldBinaryField : public TFldRec {
public:
  explicit TFldBinaryField(TFldsRec* Owner, TFieldType DataType = ftUnknown);
  const char* ClassName() const override { return "TFldBinaryField"; }
};

class TFldBytesField : public TFldBinaryField {
public:
  explicit TFldBytesField(TFldsRec* Owner, TFieldType DataType = ftBytes);
  const char* ClassName() const override { return "TFldBytesField"; }
};

class TFldVarBytesField : public TFldBytesField {
public:
  explicit TFldVarBytesField(TFldsRec* Owner);
  const char* ClassName() const override { return "TFldVarBytesField"; }
};

// An ordered list of fields: declaration order is the column order of every statement made
// from it. The list owns its fields. Field names are compared ignoring case everywhere.
class TFldsRec {
public:
  TFldsRec();
  // One new field per field of Source (same code and name, NotWritten and Calculated copied,
  // the value taken); RecName copied.
  explicit TFldsRec(const TFldsRec& Source);
  virtual ~TFldsRec();
  TFldsRec& operator=(const TFldsRec&) = delete;

  const QString& RecName() const { return FRecName; }
  QString GetTableName() const { return FRecName; }
  virtual void SetRecName(const QString& Text) { FRecName = Text; }

  int FieldCount() const { return static_cast<int>(FFields.size()); }
  TFldRec* GetField(int Index) const { return FFields.at(static_cast<size_t>(Index)); }
  const std::vector<TFldRec*>& Fields() const { return FFields; }
  // The first field of that name, ignoring case; nullptr when absent.
  TFldRec* FindField(const QString& Name) const;
  // As FindField; a missing field raises EAmbError.
  TFldRec* FieldByName(const QString& Name) const;
  // Drops every field, last first.
  void DeleteFields();

  TFldRec* AssignField(const TFldRec& Source);
  void AssignFields(const TFldsRec& Source);
  int CompareField(const TFldsRec& Other, const QString& Name) const;

  virtual void ClearValues();
  virtual bool LoadFromIni(TAmbIniFile& Ini, const QString& Section);
  virtual void SaveToIni(TAmbIniFile& Ini, const QString& Section) const;

  bool HasCalculated() const { return FHasCalculated; }
  bool Modified() const { return FModified; }
  void SetModified(bool B);
  int UpdateCount() const { return FUpdateCount; }
  virtual void BeginUpdate() { ++FUpdateCount; }
  virtual void EndUpdate();
  // The calculation hook: a record with calculated fields recomputes them here.
  virtual void GetRecord() {}

protected:
  // A field of the list changed (after the list was marked modified).
  virtual void FieldChanged(TFldRec* Field) { (void)Field; }

private:
  friend class TFldRec;
  void RecalcHasCalculated();

  std::vector<TFldRec*> FFields;
  QString FRecName;
  bool FHasCalculated = false;
  bool FModified = false;
  int FUpdateCount = 0;
  bool FDestroying = false;
};

// Size, decimals and the packed flag of Source's kind, where Dest is of a kind that has them.
void CopyKindSettings(const TFldRec& Source, TFldRec& Dest);
// Makes the field kind for a type code, named, and empty.
TFldRec* AddRecField(TFldsRec* Rec, TFieldType DataType, const QString& Name);
// The first non-zero CompareField over the listed fields (OnlyListed; all of A's when the list
// is blank) or over every field of A not listed; 0 when all are equal.
int CompareRecords(const TFldsRec& A, const TFldsRec& B, const QString& Fields, bool OnlyListed);
// Dest field DestPrefix+name := Source field SourcePrefix+name, for each name of the ","-list.
void AssignFieldList(TFldsRec& Dest, const TFldsRec& Source, const QString& Fields, const QString& DestPrefix,
                     const QString& SourcePrefix);
void AssignFieldList(TFldsRec& Dest, const TDataSet& Source, const QString& Fields, const QString& DestPrefix,
                     const QString& SourcePrefix);
// Appends the named fields; a name the record lacks raises.
void FieldsByNames(const TFldsRec& Rec, std::vector<TFldRec*>& List, const QString& Names);
void GetFieldValues(const TFldsRec& Rec, const QString& Names, const QString& Delim, Variant& V);
void SetFieldValues(TFldsRec& Rec, const QString& Names, const QString& Delim, const Variant& V);

// Fields a record may lack: 0, 0.0 or an empty text when the record (or the pointer) has no such
// field or its value is null; a write to a missing field does nothing.
int FieldIntOf(const TFldsRec* Rec, const QString& Name);
double FieldFloatOf(const TFldsRec* Rec, const QString& Name);
QString FieldTextOf(const TFldsRec* Rec, const QString& Name);
void SetFieldOf(TFldsRec* Rec, const QString& Name, const Variant& Value);
inline int FieldIntOf(const TFldsRec& Rec, const QString& Name) { return FieldIntOf(&Rec, Name); }
inline double FieldFloatOf(const TFldsRec& Rec, const QString& Name) { return FieldFloatOf(&Rec, Name); }
inline QString FieldTextOf(const TFldsRec& Rec, const QString& Name) { return FieldTextOf(&Rec, Name); }
inline void SetFieldOf(TFldsRec& Rec, const QString& Name, const Variant& Value) { SetFieldOf(&Rec, Name, Value); }
