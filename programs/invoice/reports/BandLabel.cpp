/*
 * Creates the labels and caption bands of printed lists and forms, and turns dataset fields into
 * the text they show. Labels are made as children of the band widget passed in. Caption bands are
 * added to the header's own sections and remembered by caption, so asking again returns the band
 * made first.
 */
#include "BandLabel.h"

#include "DataSet.h"
#include "FramedLabel.h"

TprLabel* BandLabel(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame, TAlignment Align) {
  return NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, true);
}

TprLabel* FormLineLabel(QWidget* Band, const char* Name, const QString& Text, int X, int Y, int W, TAlignment Align) {
  auto* l = new TprLabel(Band, Text);
  if (Name) l->setObjectName(QLatin1String(Name));
  l->setGeometry(X, Y, W, 18);
  l->SetAlignment(Align);
  return l;
}

// The captions in brackets sit 18 below their title line, at 26 under 8 and at 66 under 48.
void JournalSignatureLabels(QWidget* Footer) {
  FormLineLabel(Footer, nullptr, QStringLiteral("Исполнитель"), 4, 8, 100);
  FormLineLabel(Footer, nullptr, QStringLiteral("(должность)"), 110, 26, 120, taCenter);
  FormLineLabel(Footer, nullptr, QStringLiteral("(подпись)"), 240, 26, 120, taCenter);
  FormLineLabel(Footer, nullptr, QStringLiteral("(расшифровка подписи)"), 370, 26, 180, taCenter);
  FormLineLabel(Footer, nullptr, QStringLiteral("Главный бухгалтер"), 4, 48, 140);
  FormLineLabel(Footer, nullptr, QStringLiteral("(подпись)"), 240, 66, 120, taCenter);
  FormLineLabel(Footer, nullptr, QStringLiteral("(расшифровка подписи)"), 370, 66, 180, taCenter);
}

QString BandFieldText(TDataSet* D, const QString& Name) {
  // A null or closed dataset is never asked for the field.
  TField* f = D && D->Active() ? D->FindField(Name) : nullptr;
  if (!f || f->IsNull()) return QString();
  if (f->DataType() == ftDateTime || f->DataType() == ftDate) {
    const TDateTime d = f->AsDateTime();
    return d.IsZero() ? QString() : d.ToDate().toString(QStringLiteral("dd.MM.yyyy"));
  }
  return f->AsString().trimmed();
}

THeaderSection* THeaderBands::operator()(const QString& Caption, THeaderSection* Parent) {
  // A caption "B" under parent "A" gets the key "A/B", which keeps it apart from a top band "B".
  const QString key = (Parent ? Parent->Caption + QLatin1Char('/') : QString()) + Caption;
  // A new key starts as a null pointer, and assigning through the reference stores the new section
  // in the hash.
  THeaderSection*& b = FBands[key];
  if (!b) {
    b = Parent ? Parent->Sections.Add() : FTop.Add();
    b->Caption = Caption;
    b->Alignment = taCenter;
    b->WordWrap = true;
  }
  return b;
}
