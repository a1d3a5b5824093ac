/*
 * Declares the text filter field and its option bits. Options change through SetOptions, which
 * settles conflicting bits, while Value and the separator settings are plain members whose direct
 * writes notify nobody.
 */
#pragma once
#include "FltField.h"

// The values are bit positions and also indexes into the table of saved names. A new option must
// get its name at the same place there, and the save and load loops end at fsoAstAsLike.
enum TFltStrOption { fsoUpCase, fsoLoCase, fsoSubLStr, fsoSubRStr, fsoSubMStr, fsoAstAsLike };
using TFltStrOptions = unsigned;
constexpr TFltStrOptions FltOpt(TFltStrOption O) { return 1u << unsigned(O); }

// A text field: equality or LIKE, one value or a list cut at the separator.
class TFltString : public TFltField {
  Q_OBJECT
public:
  explicit TFltString(QObject* Owner = nullptr);
  int KindCode() const override { return 2; }
  QString Value;
  int MaxLength = 0;
  QString Separator = QStringLiteral(",");
  bool WithSeparator = true;

  TFltStrOptions Options() const { return FOptions; }
  bool HasOption(TFltStrOption O) const { return FOptions & FltOpt(O); }
  void SetOptions(TFltStrOptions Value);
  // An empty result means the value is not cut. Separator keeps its character meanwhile, so
  // switching the option back on restores it.
  QString GetSeparator() const { return WithSeparator ? Separator : QString(); }

  QString GetValueText(int Index) const override;
  void SetValueText(int Index, const QString& Text) override;
  bool IsValidKey(int Index, QChar Key) const override;
  QString BuildSql() override;
  bool SaveToStrings(QStringList* Strings) const override;
  bool LoadFromStrings(const QStringList& Strings, bool& Partial) override;

private:
  QString ValueCond(const QString& Column, const QString& Text, bool Upper, bool Lower) const;
  // A fresh field ignores case and looks for text at the start: "ab" searches for AB%.
  TFltStrOptions FOptions = FltOpt(fsoUpCase) | FltOpt(fsoSubLStr);
};

TFltString* AddFltString(TDBFlt* Filter, TFltField* Parent, int Index, const QString& Name, const QString& Title,
                         const QString& Prefix, const QString& FieldName, TFltStrOptions Options);
