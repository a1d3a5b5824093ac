/*
 * Registers the reference of issue statement templates at load time and supplies its record, its
 * field roles and its edit window. The reference names the window by its meta-object, and the
 * window in turn names the grid class for its single page, so the columns grid is reached through
 * the page index.
 */
#include "RspVedTypeRef.h"

#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "RspRecords.h"
#include "RspTmpVed.h"

namespace {

// The constant exists for its initializer, which registers the class before main's body needs it.
const bool GRspVedTypeRegistered = [] {
  RegisterRefClass<TRspVedTypeRef>(kRspVedTypeRef, QStringLiteral("RspVedType"), QStringLiteral("Типы раздаточных ведомостей"));
  return true;
}();

}  // namespace

TRspVedTypeRef::TRspVedTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAlias(QStringLiteral("RTV"));
  EditFormClass = &TFormRspTmpVed::staticMetaObject;
}

std::unique_ptr<TTableRec> TRspVedTypeRef::CreateRecord() { return std::make_unique<TRspTmpVedHdrRec>(GetDatabaseName()); }

void TRspVedTypeRef::DefineFields() {
  MapField(RefRoleName, QStringLiteral("name"));
  MapField(RefRoleDel, QStringLiteral("del"));
}

// Null also without a current database, or when number 307 belongs to another class.
TRspVedTypeRef* RspVedTypeRef() {
  TAmbDatabase* db = CurrentDatabase();
  return db ? dynamic_cast<TRspVedTypeRef*>(db->RefList().RefByNumber(kRspVedTypeRef)) : nullptr;
}

TFormRspTmpVed::TFormRspTmpVed(QWidget* Parent) : TFormRef(Parent) {
  setObjectName(QStringLiteral("FormRspTmpVed"));
  DesignCaption = QStringLiteral("Тип раздаточной ведомости");
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  PageCols = Pages->AddPage(QStringLiteral("Колонки"), QStringLiteral("PageCols"));
  AddControl(Pages, 1);
  // Index 0 is the page added above; GetPageFormClass and Columns rely on the same number.
  AutoOpenPages << 0;
  resize(760, 420);
}

// An index other than 0 gets an empty class, meaning no form for that page.
TFormClass TFormRspTmpVed::GetPageFormClass(int Index) { return Index == 0 ? TFormClass::Of<TGridRspTmpCol>() : TFormClass(); }

TGridRspTmpCol* TFormRspTmpVed::Columns() { return qobject_cast<TGridRspTmpCol*>(GetPageForm(0)); }
