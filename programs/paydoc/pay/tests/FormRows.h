#pragma once
// Where the texts of a printed bank form stand against each other: on one row of the form, or
// on a row between two others; read from the recorded page.
#include "PrintTestSupport.h"

#include <gtest/gtest.h>

namespace prtest {

// Texts A and B start on the same row of the form: their base lines are closer than a row.
inline ::testing::AssertionResult SameRow(const QList<TDrawn>& Items, const QString& A, const QString& B) {
  const std::optional<TDrawn> a = FindText(Items, A), b = FindText(Items, B);
  if (!a || !b) return ::testing::AssertionFailure() << "not printed: " << (a ? B : A).toStdString();
  const qreal gap = qAbs(a->At.y() - b->At.y());
  if (gap < 0.6 * qMax(a->PixelSize, b->PixelSize)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << A.toStdString() << " and " << B.toStdString() << " are " << gap << " apart";
}

// Text stands on a row below Above's and not below Below's.
inline ::testing::AssertionResult RowBetween(const QList<TDrawn>& Items, const QString& Text, const QString& Above, const QString& Below) {
  const std::optional<TDrawn> t = FindText(Items, Text), a = FindText(Items, Above), b = FindText(Items, Below);
  if (!t || !a || !b) return ::testing::AssertionFailure() << "not printed: " << Text.toStdString() << " / " << Above.toStdString() << " / " << Below.toStdString();
  const qreal row = 0.6 * t->PixelSize;
  if (t->At.y() > a->At.y() + row && t->At.y() < b->At.y() + row) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Text.toStdString() << " at " << t->At.y() << ", not between " << a->At.y() << " and " << b->At.y();
}

}  // namespace prtest
