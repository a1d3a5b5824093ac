/*
 * Keeps one program-wide map from keys to window openers, built on first use so that registration
 * can happen during static initialisation.
 */
#include "SetlOpeners.h"

#include <QtCore/QHash>

namespace {
QHash<QString, TSetlOpener>& Openers() {
  static QHash<QString, TSetlOpener> openers;
  return openers;
}
}  // namespace

void RegisterSetlOpener(const QString& Key, const TSetlOpener& Opener) { Openers().insert(Key, Opener); }
void UnregisterSetlOpener(const QString& Key) { Openers().remove(Key); }

// An empty function counts as absent. The pointer refers into the map, so use it before the next
// registration or removal.
const TSetlOpener* FindSetlOpener(const QString& Key) {
  auto it = Openers().constFind(Key);
  return it == Openers().constEnd() || !*it ? nullptr : &*it;
}
