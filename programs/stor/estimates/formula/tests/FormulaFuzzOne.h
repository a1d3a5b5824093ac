#pragma once
// One input of the formula fuzz target, shared by the target and the replay of its corpus:
// the text is checked, then run with stub handlers; a failure must name a place inside the text
// and say what it is. Answers an empty text, or what went wrong.
#include "SmParser.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

namespace amb::fuzz {

inline QString FormulaFuzzOne(const QByteArray& Data) {
  struct TStub : TParseData {
    TStub() {
      for (const TSysFuncDef& f : SysFuncTable())
        BindFunction(f.Name, [](const std::vector<TFuncArg>& Args, double& R) {
          R = Args.empty() ? 1.5 : Args.front().Num + static_cast<double>(Args.size());
          return true;
        });
    }
  };
  const QString text = QString::fromUtf8(Data);
  TStub data;
  TSmParser parser;
  parser.SetParseData(&data);
  QStringList messages;
  SetCalcMessages(&messages);
  QString fault;
  for (bool check : {true, false}) {
    parser.CheckOnly = check;
    if (parser.RunText(text)) continue;
    if (parser.ErrorPos < 0 || parser.ErrorPos > text.size())
      fault = QStringLiteral("error position %1 outside 0..%2").arg(parser.ErrorPos).arg(text.size());
    else if (parser.ErrorText.isEmpty())
      fault = QStringLiteral("a failure without a message");
    if (!fault.isEmpty()) break;
  }
  SetCalcMessages(nullptr);
  return fault;
}

}  // namespace amb::fuzz
