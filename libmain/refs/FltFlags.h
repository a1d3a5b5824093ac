#pragma once
#include "AmbVariant.h"
#include "FltField.h"
#include <vector>

// A flag column: set (other than the empty value) or not.
class TFltBoolean : public TFltField {
  Q_OBJECT
public:
  explicit TFltBoolean(QObject* Owner = nullptr);
  int KindCode() const override { return 5; }
  bool Value = false;
  bool IsNull = true;
  int EmptyValue = 0;

  QString GetValueText(int Index) const override;
  void SetValueText(int Index, const QString& Text) override;
  QString BuildSql() override;
  bool SaveToStrings(QStringList* Strings) const override;
  bool LoadFromStrings(const QStringList& Strings, bool& Partial) override;
};

// A value entered or not: by NULL, or by a non-zero value.
class TFltExist : public TFltField {
  Q_OBJECT
public:
  explicit TFltExist(QObject* Owner = nullptr);
  int KindCode() const override { return 16; }
  bool Value = false;
  bool IsNull = false;
  bool ByNull = false;
  QString NoCaption, YesCaption;

  QString YesText() const;
  QString NoText() const;
  QString GetValueText(int Index) const override;
  void SetValueText(int Index, const QString& Text) override;
  QString BuildSql() override;
  bool SaveToStrings(QStringList* Strings) const override;
  bool LoadFromStrings(const QStringList& Strings, bool& Partial) override;
};

// A set of codes ("name;code" lines), compared one by one or as bits of a mask.
class TFltBits : public TFltField {
  Q_OBJECT
public:
  explicit TFltBits(QObject* Owner = nullptr);
  int KindCode() const override { return 7; }
  struct TItem {
    int Code = 0;
    bool Checked = false;
  };
  bool AsList = true;
  int Mask = 0;
  bool IsNull = true;

  int GetItemCount() const { return int(FItems.size()); }
  const TItem& GetItem(int Index) const { return FItems.at(size_t(Index)); }
  const TItem& GetItemByCode(int Code) const;
  QString GetItemTitle(int Index) const;
  void SetItemChecked(int Code, bool Ticked);
  // The whole choice list in one line: "name;code" items cut at ",".
  void SetChoiceText(const QString& Text);
  // Parses the lines into items (none ticked); EFltError for a bad line, the old list kept.
  void SetChoiceList(const QStringList* Strings) override;
  // The items are ticked in their own rows: the field's row offers no drop-down of "name;code".
  bool HasChoiceList(int Index) const override { (void)Index; return false; }

  int GetValueCount() const override { return GetItemCount(); }
  bool GetValueOn(int Index) const override;
  QString GetValueTitle(int Index) const override;
  QString GetValueText(int Index) const override;
  void SetValueOn(int Index, bool On) override;
  void SetValueText(int Index, const QString& Text) override;
  bool GetIsOn() const override;
  void SetIsOn(bool On) override;
  QString BuildSql() override;
  bool SaveToStrings(QStringList* Strings) const override;
  bool LoadFromStrings(const QStringList& Strings, bool& Partial) override;

private:
  std::vector<TItem> FItems;
};

enum TVariantType { vtpUndef, vtpInteger, vtpFloat, vtpDate, vtpString };

// One of a fixed list of named values ("title=value" lines).
class TFltSelectValue : public TFltField {
  Q_OBJECT
public:
  explicit TFltSelectValue(QObject* Owner = nullptr);
  int KindCode() const override { return 12; }
  TVariantType SQLType = vtpInteger;
  Variant Value = Variant(0);

  const QStringList& Strings() const { return FStrings; }
  // Keeps the trimmed non-empty lines; the choice list becomes their titles.
  void SetStrings(const QStringList& Lines);
  // The line whose value equals Text ignoring case; -1 for none.
  int FindValue(const QString& Text) const;
  // The empty value of SQLType.
  Variant EmptyValue() const;

  QString GetValueText(int Index) const override;
  void SetValueText(int Index, const QString& Text) override;
  void SetIsOn(bool On) override;
  QString BuildSql() override;
  bool SaveToStrings(QStringList* Strings) const override;
  bool LoadFromStrings(const QStringList& Strings, bool& Partial) override;

private:
  QString LineTitle(int Index) const;
  QString LineValue(int Index) const;
  // A line's value text as a value of SQLType; EConvertError when it is not one.
  Variant ToValue(const QString& Text) const;
  QString StateText(const Variant& V) const;
  int ValueIndex() const;
  QStringList FStrings;
};
