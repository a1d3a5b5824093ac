#pragma once
#include "CustomScanner.h"
#include "DataDefs.h"
#include "AmbError.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TSmParser;

// A syntax error of a formula: the run ends with it, at the current token.
class ESpSyntaxError : public EAmbError {
public:
  using EAmbError::EAmbError;
};

class TLocVariable {
public:
  explicit TLocVariable(const QString& Name) : Name(Name) {}
  virtual ~TLocVariable() = default;
  QString Name;
  double Value = 0;
  bool Touched = false;
  virtual void SetValue(double V) { Value = V; }
};

// The variables of one run: the five results first, then the declared ones.
class TLocVarList {
public:
  virtual ~TLocVarList() = default;
  static const std::array<QString, 5>& ResultNames();
  int Count() const { return static_cast<int>(FItems.size()); }
  TLocVariable* Items(int I) const { return FItems.at(static_cast<size_t>(I)).get(); }
  virtual TLocVariable* Add(const QString& Name);
  TLocVariable* Find(const QString& Name) const;
  // Empty, then the five result variables with value 0.
  virtual void Reset();

protected:
  std::vector<std::unique_ptr<TLocVariable>> FItems;
};

class TGlbVariable : public TLocVariable {
public:
  using TLocVariable::TLocVariable;
  bool System = false;
  QString Description;
  std::function<void(TGlbVariable&)> OnChange;
  void SetValue(double V) override;
};

class TGlbVarList : public TLocVarList {
public:
  // The name as given; nothing when it is there already.
  TLocVariable* Add(const QString& Name) override;
  void Reset() override { FItems.clear(); }
  void ResetValues();
};

// The environment of a run: the handlers it binds, the five task parameters, progress.
class TParseData {
public:
  TParseData();
  virtual ~TParseData();
  TParseData(const TParseData&) = delete;
  TParseData& operator=(const TParseData&) = delete;

  TSmParser* Parser() const { return FParser; }
  virtual void BindFunctions() {}
  virtual void RefreshData() {}
  // The table entry of Name (short or long, ignoring case); nullptr when none.
  const TSysFuncDef* FindFunction(const QString& Name) const;
  // Binds the handler of the entry with this short name; false for an unknown name.
  bool BindFunction(const QString& ShortName, TSysFuncHandler Handler);
  const TSysFuncHandler& Handler(int Index) const { return FHandlers.at(static_cast<size_t>(Index)); }

  // Аргумент is parameter 0; the others come from the calculation parameters.
  std::array<double, 5> Params{};

private:
  friend class TSmParser;
  TSmParser* FParser = nullptr;
  std::vector<TSysFuncHandler> FHandlers;
};

// The message list of the calculation, installed by its owner; AddCalcMessage appends a line
// when a list is installed.
void SetCalcMessages(QStringList* Lines);
void AddCalcMessage(const QString& Text);

// The single-pass interpreter of the estimate formula language: statements are carried out as
// they are parsed, untaken code is parsed with evaluation suppressed.
class TSmParser {
public:
  TSmParser();
  ~TSmParser();
  TSmParser(const TSmParser&) = delete;
  TSmParser& operator=(const TSmParser&) = delete;

  void SetParseData(TParseData* Data);
  TParseData* ParseData() const { return FParseData; }
  TGlbVarList& Globals() { return FGlobals; }

  // The formula of a windows-1251 byte stream (a trailing zero byte is the end).
  bool Run(const QByteArray& Stream);
  bool RunText(const QString& Text);
  void GetResultValues(std::array<double, 5>& Values) const { Values = FResults; }

  bool CheckOnly = false;
  int ErrorPos = 0;
  QString ErrorText;

  // Limits that keep any typed text from exhausting the stack or hanging the program.
  static constexpr int kMaxDepth = 100;
  static constexpr std::int64_t kMaxTokens = 1'000'000;

private:
  friend class TParseData;
  struct TRun;
  TCustomScanner FKeyScanner;  // keeps the language's keyword table
  TLocVarList FLocals;
  TGlbVarList FGlobals;
  TParseData* FParseData = nullptr;
  std::array<double, 5> FResults{};
};
