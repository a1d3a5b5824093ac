/*
 * Builds the labels and data fields of printed forms at fixed places on a band; in both, a box up
 * to 20 high stays on one line and one of 21 wraps.
 */
#include "FormLabel.h"
#include "FramedLabel.h"

namespace amb::bill {

TprLabel* FormLabel(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame, TAlignment Align) {
  return NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, H > 20);
}

TprDBText* FormField(QWidget* Band, TDataSource* Source, int X, int Y, int W, int H, const char* Field, TAmbFrameTypes Frame,
                     TAlignment Align) {
  // Band is the parent, so it owns the field and deletes it.
  auto* t = new TprDBText(Band);
  t->setGeometry(X, Y, W, H);
  t->SetHMargin(2);
  t->SetDataSource(Source);
  t->SetDataField(QString::fromLatin1(Field));
  t->SetFrameType(Frame);
  t->SetWordWrap(H > 20);
  t->SetTransparent(true);
  t->SetAlignment(Align);
  t->setProperty("Tag", 1);
  return t;
}

}  // namespace amb::bill
