#pragma once
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

class TAmbQuery;
class TCodeItems;
class TCustomRef;
class TSelectPanel;

// One stored code whose name is to be found; the batch of its collection resolves it together
// with the others.
class TCodeItem {
public:
  explicit TCodeItem(TCodeItems* Owner);
  virtual ~TCodeItem();

  TCodeItems* Items() const { return FOwner; }
  int Index() const;
  QString Source;
  int Code = 0;
  QString Name;
  QString CodeField;
  QString NameExpr;
  QObject* Control = nullptr;
  // Extra columns read back: name → value.
  QStringList ExtraValues;

  virtual QString GetSource() const { return Source; }
  virtual int GetCode() const { return Code; }
  virtual QString GetName() const { return Name; }
  virtual QString GetCodeField() const { return CodeField; }
  virtual QString GetNameExpr() const { return NameExpr; }
  virtual void SetControl(QObject* AControl) { Control = AControl; }
  virtual QString AddColumns() const;
  virtual QString AddSelect() const;
  virtual QString AddFrom() const;
  virtual QString AddWhere() const;
  // The INSERT of this item into the batch's table.
  virtual QStringList AddInsert(const QString& Table) const;
  virtual void ReadRow(class TDataSet& Row);
  virtual bool IsEmpty() const;
  virtual void Clear();
  // Puts the result into the control.
  virtual void Apply();

private:
  TCodeItems* FOwner;
};

// A code of a reference: resolved by code, else by shifr.
class TCodeRef : public TCodeItem {
public:
  TCodeRef(TCodeItems* Owner, TCustomRef* Ref);
  TCustomRef* Ref = nullptr;
  QString Shifr;
  // The panel to fill (also the Control).
  TSelectPanel* Panel = nullptr;

  virtual QString GetShifrField() const;
  virtual QString GetShifr() const { return Shifr; }
  // The reference lives in another database than the current one.
  bool IsForeign() const;
  // One by one through the reference (foreign references).
  virtual void ReadFromRef();

  QString GetSource() const override;
  QString GetCodeField() const override;
  QString GetNameExpr() const override;
  QString AddColumns() const override;
  QString AddSelect() const override;
  QString AddFrom() const override;
  QString AddWhere() const override;
  void ReadRow(class TDataSet& Row) override;
  bool IsEmpty() const override;
  void Clear() override;
  void Apply() override;
};

// Codes whose names are found together: one temporary table, one round trip.
class TCodeItems {
public:
  TCodeItems() = default;
  virtual ~TCodeItems();
  TCodeItems(const TCodeItems&) = delete;
  TCodeItems& operator=(const TCodeItems&) = delete;

  // Extra columns of the temporary table: "name=type".
  QStringList Columns;
  int NameWidth = 70;

  int Count() const { return int(FItems.size()); }
  TCodeItem* Item(int I) const { return FItems.at(size_t(I)).get(); }
  TCodeItem* Add(std::unique_ptr<TCodeItem> Item);
  // The batch text (without running it).
  virtual QStringList BatchLines();
  // Clears, resolves; false when the batch failed (shown, nothing applied).
  virtual bool Resolve();
  void Apply();

protected:
  virtual QString ExtraTableColumns() const;
  std::vector<std::unique_ptr<TCodeItem>> FItems;
};

class TCodeRefs : public TCodeItems {
public:
  int ShifrWidth = 10;
  TCodeRef* AddRef(TCustomRef* Ref, int Code, const QString& Shifr = QString(), TSelectPanel* Panel = nullptr);
  QStringList BatchLines() override;
  bool Resolve() override;

protected:
  QString ExtraTableColumns() const override;
};

// The names of every panel's code, found in one batch and shown in the panels.
bool ResolvePanels(const std::vector<TSelectPanel*>& Panels);
bool ResolvePanelsWithRefs(const std::vector<TSelectPanel*>& Panels, const std::vector<TCustomRef*>& Refs);
