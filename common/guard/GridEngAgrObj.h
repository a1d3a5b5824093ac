#pragma once
#include "FltSelect.h"
#include "GridTools.h"
#include "TempTableBuild.h"

#include <functional>
#include <memory>

class TAmbQuery;
class TFltBits;
class TFltString;

namespace EngAgrObjHooks {
// Opens the contract object ObjKey in its window for step HstCode in Mode; filled by the
// contract side when it loads. Without it contract objects are listed but not opened.
extern std::function<bool(int Mode, int ObjKey, int HstCode)> ShowAgoForm;
}  // namespace EngAgrObjHooks

// A region or street choice that opens its reference's own selection window, preset from the
// field's text, and keeps the choice as "name  (code)".
class TFltRefByText : public TFltSelect {
  Q_OBJECT
public:
  explicit TFltRefByText(QObject* Owner = nullptr);
  int RefNumber = 0;
  void FillDropDown(int Index, const QPoint& Position, const QString& Text) override;
};

// "name  (code)"; empty when both are empty.
QString RefChoiceText(const QString& Name, const Variant& Code);
// Splits a text of the form name, blank, code in parentheses into its name and code; any other
// text is all name.
void SplitRefChoiceText(const QString& Text, QString& Name, QString& Code);

// "Список объектов": the contract objects linked as a whole to one technical object (linked
// mode, the page "Дог.объекты"), or those not yet linked to it (selector mode, the chooser of
// the technical part).
class TGridEngAgrObj : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngAgrObj(QWidget* Parent = nullptr);
  ~TGridEngAgrObj() override;

  bool Linked = false;
  // The technical object's key; 0 none.
  int MasterKey = 0;
  int Kind() const { return FKind; }
  void SetKind(int Kind);
  // Selector mode (view, select and filter) with the owner filter preset when OwnerCode is not 0.
  void SetupSelector(int OwnerCode);
  // Called after a link was written or removed.
  std::function<void()> OnLinksChanged;

  TFltSelect* FltCorCode = nullptr;
  TFltString* FltName = nullptr;
  TFltBits* FltAgrState = nullptr;
  TFltBits* FltObjState = nullptr;
  TFltRefByText* FltRgnCode = nullptr;
  TFltRefByText* FltStrCode = nullptr;

  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  bool ExecuteAction(int Action) override;
  void SetActions(const TActionSet& Set) override;

  // Links the chosen contract object to the master (and to the embedding object window); the
  // list moves to it.
  void LinkObject(int AgrObjKey);
  QStringList FillStatements();

private:
  void CreateFilterFields();
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
  int FKind = 0;
};

// Chooses a contract object of Kind not yet linked to the technical object MasterKey (owner
// filter preset to OwnerCode when not 0); its key, 0 when nothing was chosen.
int SelectAgreementObject(int Kind, int MasterKey, int OwnerCode, QWidget* Parent = nullptr);
