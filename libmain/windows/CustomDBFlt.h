#pragma once
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

class QWidget;

// What a list window needs of its filter. The filter of the references layer (TDBFlt, with its
// fields and saved configurations) derives from it; until that layer gives a list window its
// filter, the filter has no fields and adds no condition.
class TCustomDBFlt : public QObject {
  Q_OBJECT
public:
  explicit TCustomDBFlt(QObject* Owner = nullptr);

  QString Title;
  bool AutoRead = true;
  bool CanSave = true;

  const QString& Ident() const { return FIdent; }
  // The identity the filter's saved configurations are stored under.
  virtual void SetIdent(const QString& Value) { FIdent = Value; }
  // Top-level fields.
  virtual int GetFieldCount() const { return 0; }
  // The WHERE text without the keyword; empty when nothing applies.
  virtual void GetSqlWhere(QString& Text) { Text.clear(); }
  // A readable description of the active fields.
  virtual void GetCaptionText(QString& Text) { Text.clear(); }

private:
  QString FIdent;
};

// The filter window on a list window's filter page (the references layer makes it).
class IFilterPage {
public:
  virtual ~IFilterPage() = default;
  virtual QWidget* PageWidget() = 0;
  virtual void SetFilter(TCustomDBFlt* Filter) = 0;
  // Puts the filter back as it was when it was bound.
  virtual void CancelChanges() = 0;
  // False when the filter refuses its fields; the page has shown why.
  virtual bool CheckFields() = 0;
};

// Filled by the references layer at start.
namespace ListFilterHooks {
// Makes the filter of a new list window (owned by Owner); unset: a TCustomDBFlt.
extern std::function<TCustomDBFlt*(QObject* Owner)> CreateFilter;
// At the first show of a standalone list window: applies the filter's saved or empty
// configuration from the user's filter settings; true when one was applied.
extern std::function<bool(TCustomDBFlt* Filter)> RestoreFilterConfig;
// Makes the filter page inside Page; unset: the page offers only its switch.
extern std::function<IFilterPage*(QWidget* Page)> CreateFilterPage;
}  // namespace ListFilterHooks
