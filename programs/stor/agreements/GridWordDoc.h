#pragma once
#include "GridTools.h"

#include <functional>

class TCustomAgrTypeRC;
class TOleContainer;

// The options of the texts' list per program: printing and making texts from the default
// template (eng prints and does not make texts).
extern bool WordDocPrintOn;
extern bool WordDocCreateOn;

// Prints the text document File with the print dialog under Caption; false when the clerk
// cancelled. Tests replace it; the office program prints by default.
extern std::function<bool(QWidget* Parent, const QString& File, const QString& Caption)> WordDocPrintHook;

// The Word texts of one agreement, claim or suit (AgrDoc rows of the master and of the type
// reference's family): a text made from the type's default template, shown, or printed.
class TGridWordDoc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridWordDoc(QWidget* Parent = nullptr);
  ~TGridWordDoc() override;

  QAction* BtnPrint;
  QAction* BtnCreate;
  QAction* BtnText = nullptr;
  TCustomAgrTypeRC* TypeRef = nullptr;

  void SetTypeRef(TCustomAgrTypeRC* Ref) { TypeRef = Ref; }

  // "Создать": the text of the default template filled and stored in one statement, so that a
  // failure stores nothing. The new key, 0 when none was made.
  int CreateDocument();
  // "Печать" of the current text, from a private temporary folder.
  bool PrintDocument();
  void ShowText();

  TFldsRec* CreateRecord() override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void RefreshActionControls() override;

private:
  int MasterKey();
  TOleContainer* FContainer = nullptr;
};
