#pragma once
#include <QtCore/QString>

#include <functional>

class TAmbDBGridView;

// The grid's header rebuilt over its columns, three strips high: neighbouring columns that Band
// names alike stand under one centred section of that name, the others alone. WrapGroup says
// whether those sections wrap their text, WrapColumn whether a column's own title does.
void SetBandedHeader(TAmbDBGridView* Grid, const std::function<QString(const QString& Field)>& Band, bool WrapGroup,
                     const std::function<bool(const QString& Field)>& WrapColumn);

// One centred section per column, its title wrapping; Lines strips high (0 keeps the height).
void SetWrappedHeader(TAmbDBGridView* Grid, int Lines);

// The section a column stands under in a grouped header: one section per Key, made where the
// group's first column stands; an empty Key leaves the column alone.
struct THeaderGroup {
  QString Key;
  QString Caption;
};
// The grid's header rebuilt over its columns, Lines strips high, each column under the group
// Group names for its field; every section centred and wrapping.
void SetGroupedHeader(TAmbDBGridView* Grid, const std::function<THeaderGroup(const QString& Field)>& Group, int Lines);
