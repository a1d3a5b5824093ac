#pragma once
#include "CustomAgrTypeRC.h"
#include "GridSpr.h"
#include "RefClass.h"

class QListWidget;

// The references of the estimates module: estimate types (700), attributes (702), contract
// types (116) and the types of estimate (703) and act (704) texts, registered when the library
// loads.
enum : int { kSmTypeRef = 700, kSmPrzRef = 702, kSmCntTypeRef = 116, kSmSmetaWTypeRef = 703, kSmActWTypeRef = 704 };

// Attributes over SmPrz; the list shows only the users' own.
class TPrzRef : public TRefClass {
public:
  TPrzRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

// The attributes as checkable items of List (the bit in Qt::UserRole), read on Database; those
// whose bit is set in Prz are checked.
void FillAttributeList(QListWidget* List, const QString& Database, quint32 Prz);
// The bits of List's checked attribute items.
quint32 CheckedAttributes(const QListWidget* List);

class TGridPrz : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPrz(QWidget* Parent = nullptr);
  QString GetSelectFields() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void CheckAction(int& Action, const Variant& Key) override;
  // The first user bit from 16 up that is free; 32 when all are taken.
  static int NextFreeBit(const QString& DatabaseName);
};

class TSmCntTypeRef : public TCustomAgrTypeRC {
public:
  TSmCntTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  QString GetSelectCaption() const override { return QStringLiteral("Типы договоров"); }
  void ReloadParams() override;
  bool LoadAgreementType() override;
  int GetDocumentCount() override;
};

// The types of agreement texts: one per correspondent kind and area, made on first need.
class TSmCustomWTypeRef : public TCustomAgrTypeRC {
public:
  TSmCustomWTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  void ReloadParams() override;
  bool LoadTypeByKind(int Kind) override;
  int GetDocumentCount() override { return 1; }
  QString GetTypeCaption() override { return QStringLiteral("Тип шаблона сметы"); }
  // "Шаблон раздела" gives the whole section block; other names their marker.
  bool InsertParamMarker(const QString& Name) override;
  // The text is not looked at: the type for legal entities, chosen in its edit window.
  bool ResolveText(Variant& Key, QString& Text, QString& Name, bool ByName, bool ShowWindow, bool Required, bool AcceptPattern,
                   bool AppendSelection, TMTable* SelectionTable, bool IncludeDeleted, void* CallbackData = nullptr,
                   const TRefLookupCallback& Callback = nullptr) override;
};

class TSmSmetaWTypeRef : public TSmCustomWTypeRef {
public:
  TSmSmetaWTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption);
};

class TSmActWTypeRef : public TSmCustomWTypeRef {
public:
  TSmActWTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption);
};

TCustomRef* EstimateTypeRef();
TSmCntTypeRef* SmContractTypeRef();
TSmSmetaWTypeRef* EstimateTextTypeRef();
TSmActWTypeRef* ActTextTypeRef();
