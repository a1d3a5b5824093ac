#pragma once
#include <QtCore/QString>
#include <functional>

class QWidget;

// The windows setl's main window opens from its menus, by key, filled at start by the layers
// that have them; an item whose key has no opener stays hidden. Main is the main window; Kind is
// the contract kind (1 legal entities, 2 individuals) where the item has one.
using TSetlOpener = std::function<void(QWidget* Main, int Kind)>;
void RegisterSetlOpener(const QString& Key, const TSetlOpener& Opener);
void UnregisterSetlOpener(const QString& Key);
const TSetlOpener* FindSetlOpener(const QString& Key);

// Keys of the contract lists.
inline const QString kOpenAgrList = QStringLiteral("TgridAgr");
inline const QString kOpenAgrFlatList = QStringLiteral("TGridAgrFlat");
