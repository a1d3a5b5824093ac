#pragma once
#include <QtCore/QList>
#include <QtCore/QStringList>

// Marked statement lines shared out between operators in list order: each user takes the number
// of lines div the number of users (at least 1), the last user all lines left; with more users
// than lines the last users get none. One list of lines per user.
QList<QList<int>> SplitLinesBetweenOperators(const QList<int>& Lines, const QList<int>& Users);
// The statements giving each user his lines (OperCode := the user's code), one per user.
QStringList OperatorSharesSql(const QList<QList<int>>& Shares, const QList<int>& Users);
