#pragma once
// Small parts the print tests build their forms from, and the reading of a PDF tool's answer.
#include "PrintPanel.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDataSource;

namespace prtest {

// A field of Band's rows, Source's Name, at X and Width over the band's Height: centred between
// its margins of 3, framed left, right and below.
inline TprDBText* FramedField(TPrintPanel* Band, TDataSource* Source, const QString& Name, int X, int Width, int Height,
                              TAlignment Alignment) {
  auto* text = new TprDBText(Band);
  text->setGeometry(X, 0, Width, Height);
  text->SetHMargin(3);
  text->SetLayout(tlCenter);
  text->SetAlignment(Alignment);
  text->SetFrameType(AmbFrLeft | AmbFrRight | AmbFrBottom);
  text->SetDataSource(Source);
  text->SetDataField(Name);
  return text;
}

// What Program writes to its standard output run with Args; empty when it fails or runs over a
// minute.
inline QString ProgramOutput(const QString& Program, const QStringList& Args) {
  QProcess p;
  p.start(Program, Args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0)
    return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace prtest
