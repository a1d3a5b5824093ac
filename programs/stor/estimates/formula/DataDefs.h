#pragma once
#include "DataCollection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

// Kinds of function parameters, one character each in TSysFuncDef::ParKinds.
enum : char16_t { pkString = 2, pkInteger = 3, pkNumber = 4, pkList = 6 };

// One argument of a function call: a string, a number or a list of integers.
struct TFuncArg {
  char16_t Kind = pkNumber;
  QString Str;
  double Num = 0;
  std::vector<qint64> List;
};

// A function's handler: the arguments in parameter order and the result; an exception it raises
// becomes a message of the run.
using TSysFuncHandler = std::function<bool(const std::vector<TFuncArg>& Args, double& Result)>;

// One entry of the language's function table. The handlers are not here: each environment
// binds its own (TParseData), so an editor's check never runs a calculator's.
struct TSysFuncDef {
  QString Name;
  QString ParKinds;
  QString LongName;
  QString Hint;
  QString ParNames;
};

// The fifty functions of the language, in table order.
const std::vector<TSysFuncDef>& SysFuncTable();
// Index of the entry whose short or long name is Name ignoring case, the first in table order;
// -1 when none.
int FindSysFunc(const QString& Name);

// One calculation parameter: its number, whether formulas use it, and the name they use.
class TNuFmtRec : public TDataItem {
public:
  int ParNum = 0;
  int ParIndex = 0;
  QString Title;
  QString Suff;
  QString Comm;
  QString NameInFrml;
  void LoadFromFields(const std::vector<TField*>& Fields) override;
};

// A built-in parameter name with its index in the task parameters.
struct TSysParamName {
  QString Name;
  int Index = 0;
};

// The calculation parameters; Аргумент (index 0) is always a parameter name.
class TNuParamList : public TDataCollection {
public:
  TNuParamList();
  // Аргумент, then the formula name of every used parameter with index ParNum - 1.
  void GetParamNames(std::vector<TSysParamName>& List) const;
  bool FindParam(const QString& Name, int& Index) const;
};

// The language's data for the whole program: the calculation parameters.
class TSmSysData {
public:
  static TSmSysData& Instance();
  TNuParamList& Params() { return FParams; }

private:
  TSmSysData() = default;
  TNuParamList FParams;
};
