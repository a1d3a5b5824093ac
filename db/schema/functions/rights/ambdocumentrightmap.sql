CREATE OR REPLACE FUNCTION AmbDocumentRightMap()
RETURNS TABLE (Tbl TEXT, RPath TEXT, RName TEXT, RowColumn TEXT, RowValue TEXT, RowNot BOOLEAN,
               AddLevel INTEGER, ChangeLevel INTEGER, DeleteLevel INTEGER,
               AddNames TEXT[], ChangeNames TEXT[], DeleteNames TEXT[], OnlyColumns TEXT[])
LANGUAGE sql IMMUTABLE AS $$
  WITH rules (Tbl, RPath, RName, RowColumn, RowValue, RowNot, AddLevel, ChangeLevel, DeleteLevel,
              AddNames, ChangeNames, DeleteNames, OnlyColumns) AS (VALUES
    -- paydoc: payment orders (export, import and printing mark the orders they handled),
    -- payment demands, bank statements.
    ('plp', 'Бланкорий', 'Платежные поручения', NULL, NULL, false, 2, 3, 4,
     '{Добавление}', '{Изменение,Экспорт,Импорт,Печать}', '{Удаление}', NULL),
    ('plt', 'Бланкорий', 'Платежные требования', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('bankhorder', 'Бланкорий', 'Банковские выписки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    -- Statement lines: the statements' windows, whose lines list marks lines for the centre
    -- for whoever may open it; the centre's operators mark, assign and distribute them (an
    -- unclear line's date and sum too); the treasury documents set a line's order,
    -- correspondent and error flag under no right.
    ('bankdorder', 'Бланкорий', 'Банковские выписки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('bankdorder', 'Бланкорий', 'Банковские выписки', NULL, NULL, false, NULL, 1, NULL, NULL, NULL, NULL, '{clr}'),
    ('bankdorder', 'Расчетный центр', 'Оператор', NULL, NULL, false, NULL, 1, NULL, NULL, NULL, NULL,
     '{opercode,notok,badsum,datereg,lastoper,sumclr}'),
    ('bankdorder', NULL, NULL, NULL, NULL, false, NULL, 0, NULL, NULL, NULL, NULL,
     '{plpcode,korrcode,korracc,flgerr}'),
    -- The savings bank's transfer registries: paydoc's register of received days imports them
    -- under the statements' right to add, and payxchg, which asks no right, writes them under the
    -- same right's actions; clr marks one distributed as its operators copy it into parts. The
    -- saldo registries come from outside the suite: payxchg's list only deletes them.
    ('flcbtphdr', 'Бланкорий', 'Банковские выписки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('flcbtphdr', 'Расчетный центр', 'Оператор', NULL, NULL, false, NULL, 1, NULL, NULL, NULL, NULL, '{isclr}'),
    ('flsaldosmshdr', 'Бланкорий', 'Банковские выписки', NULL, NULL, false, NULL, NULL, 4, NULL, NULL, NULL, NULL),
    -- The distribution of lines: the centre's operators add and cancel parts; setl's list of
    -- them sets a part's payer and its "no payment" mark for any of its users. No window
    -- deletes a part.
    ('clrpay', 'Расчетный центр', 'Оператор', NULL, NULL, false, 1, 1, NULL, NULL, NULL, NULL, NULL),
    ('clrpay', NULL, NULL, NULL, NULL, false, NULL, 0, NULL, NULL, NULL, NULL, '{codepay,sprpay,notpay}'),
    -- Bills: invoice's own right; setl's bill lists under the payments rights of their kind of
    -- payer, the bills of a contract, open to whoever sees the claims (the monthly and penalty
    -- accruals among them) or may edit the contract; the bills that assets' movements and stor's
    -- stock documents show, written by whoever may open those windows, and those of the
    -- estimates, whose windows all come with stor's switch for them (their own rights let
    -- everyone view them).
    ('bill', 'Инвойсы', 'Счета', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    -- A bill invoice adds heads its group, and its sums follow the lines it is given, under the
    -- right to add.
    ('bill', 'Инвойсы', 'Счета', NULL, NULL, false, NULL, 2, NULL, NULL, '{Добавление}', NULL,
     '{keygroup,sumprc,sumstr,sumfee,sumprcval,sumstrval,sumfeeval,sumpay}'),
    ('bill', 'Договорная', 'Платежи от юр.лиц', NULL, NULL, false, 2, 2, 3, NULL, NULL, NULL, NULL),
    ('bill', 'Договорная', 'Платежи от физ.лиц', NULL, NULL, false, 2, 2, 3, NULL, NULL, NULL, NULL),
    ('bill', 'Договорная', 'Требования', NULL, NULL, false, 1, 1, 1, NULL, NULL, NULL, NULL),
    ('bill', 'Договорная', 'Договоры с юр.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('bill', 'Договорная', 'Договоры с физ.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('bill', 'Основные средства', 'Движение', NULL, NULL, false, 1, 1, 1, NULL, NULL, NULL, NULL),
    ('bill', 'STOR', 'Первичные документы', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('bill', 'STOR', 'Работаем со сметами', NULL, NULL, false, 1, 1, 1, NULL, NULL, NULL, NULL),
    -- setl's bill list stamps the date an act was handed over for whoever sees the list. Under no
    -- right: the paid sum that follows the allocations, the centre the payments' list sets on
    -- the bills of a payment, and the correspondents a merge of references points elsewhere.
    ('bill', 'Договорная', 'Платежи от юр.лиц', NULL, NULL, false, NULL, 1, NULL, NULL, NULL, NULL, '{datesdactspr}'),
    ('bill', 'Договорная', 'Платежи от физ.лиц', NULL, NULL, false, NULL, 1, NULL, NULL, NULL, NULL, '{datesdactspr}'),
    ('bill', NULL, NULL, NULL, NULL, false, NULL, 0, NULL, NULL, NULL, NULL, '{sumpay}'),
    ('bill', NULL, NULL, NULL, NULL, false, NULL, 0, NULL, NULL, NULL, NULL, '{reg}'),
    ('bill', NULL, NULL, NULL, NULL, false, NULL, 0, NULL, NULL, NULL, NULL, '{codepay,coderec,codesrc,codedst,empcode}'),
    -- The links of bills to the stock documents they were made from: stor's documents only.
    ('billrefs', 'STOR', 'Первичные документы', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    -- invoice's register of invoice corrections, under its invoices' right; the notices of
    -- every program's documents, under the notices' right of their window.
    ('ambbillfix', 'Инвойсы', 'Счета', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('ambnotice', 'Документы', 'Извещения', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    -- fund's distribution documents: the program asks no right and knows no centre, so they
    -- and their lines are the administrators'.
    ('ambdisp', NULL, NULL, NULL, NULL, false, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    -- The estimates' bills for payment: every action under "Изменение" or "Выставление".
    ('bfpbill', 'Сметы', 'Счета', NULL, NULL, false, NULL, NULL, NULL,
     '{Изменение,Выставление}', '{Изменение,Выставление}', '{Изменение,Выставление}', NULL),
    -- Procurements and their limits (paydoc, tender); a procurement takes claims into itself.
    ('zakhdr', 'Закупки', 'Закупки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('zakplanhdr', 'Закупки', 'Закупки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('zakdophdr', 'Закупки', 'Закупки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('zaklimdistr', 'Закупки', 'Закупки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('zakcbcnozak', 'Закупки', 'Закупки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('zakclaim', 'Закупки', 'Заявки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('zakclaim', 'Закупки', 'Закупки', NULL, NULL, false, NULL, 2, NULL,
     NULL, '{Добавление,Изменение,Удаление}', NULL, NULL),
    -- Cash orders: an unposted order (Stat 1) under its own right.
    ('kassorder', 'Касса', 'Ордера', 'stat', '1', true, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('kassorder', 'Касса', 'Непроведенные ордера', 'stat', '1', false, 2, 3, 4, NULL, NULL, NULL, NULL),
    -- Advance reports: the documents of each workstation that keeps them, the cash orders'
    -- "В подотчет" and their postings, and the stock documents sent to an accountable person.
    ('rspdoc', 'Подотчетные лица', 'Документы', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('rspdoc', 'Касса', 'Документы', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('rspdoc', 'Складской учет', 'Документы', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('rspdoc', 'Касса', 'В подотчет', NULL, NULL, false, NULL, NULL, NULL,
     '{Проведенные,Непроведенные}', '{Проведенные,Непроведенные}', '{Проведенные,Непроведенные}', NULL),
    ('rspdoc', 'Касса', 'Ордера', NULL, NULL, false, NULL, 3, NULL, NULL, NULL, NULL, NULL),
    ('rspdoc', 'Касса', 'Непроведенные ордера', NULL, NULL, false, NULL, 3, NULL, NULL, NULL, NULL, NULL),
    ('rspdoc', 'STOR', 'Первичные документы', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    -- chiefacc's documents; the move to a new chart of accounts rewrites them.
    ('buhunidoc', 'АРМ "Итогар"', 'Документы', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('buhunidoc', 'АРМ "Итогар"', 'Переход на новый план счетов', NULL, NULL, false, NULL, 1, NULL, NULL, NULL, NULL, NULL),
    -- Stock documents: any action from "Изменение" on; the chart move and the chart's account
    -- transfer rewrite their accounts.
    ('stordoc', 'STOR', 'Первичные документы', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('stordoc', 'АРМ "Итогар"', 'Переход на новый план счетов', NULL, NULL, false, NULL, 1, NULL, NULL, NULL, NULL, NULL),
    ('stordoc', 'Бухгалтерские проводки', 'План счетов', NULL, NULL, false, NULL, NULL, NULL, NULL, '{Изменение}', NULL, NULL),
    -- The registries of e-payments: added, changed and deleted as their windows allow; a received
    -- registry comes in by the import and its payments' packet is set as they are generated.
    ('agrbnkhdr', 'Договорная', 'Электронные платежи', NULL, NULL, false, NULL, NULL, NULL,
     '{Добавление,Импорт}', '{Изменение}', '{Удаление}', NULL),
    ('agrelpayhdr', 'Договорная', 'Электронные платежи', NULL, NULL, false, NULL, NULL, NULL,
     '{Добавление,Импорт}', '{Изменение}', '{Удаление}', NULL),
    -- Documents of typical operations: those of their own window under the entries' right; an
    -- asset distribution's, as their distribution (whose centre they follow) writes them, under
    -- no right of their own; the chart's account transfer rewrites the accounts of any.
    ('buhoperdoc', 'Бухгалтерские проводки', 'Проводки', 'htable_id', 'buhoperdoc', false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('buhoperdoc', NULL, NULL, 'htable_id', 'mfshzhdr', false, 0, 0, 0, NULL, NULL, NULL, NULL),
    ('buhoperdoc', 'Бухгалтерские проводки', 'План счетов', NULL, NULL, false, NULL, NULL, NULL, NULL, '{Изменение}', NULL, '{deb,cre}'),
    -- Asset movement documents; the chart move copies them.
    ('mfmovedoc', 'Основные средства', 'Движение', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('mfmovedoc', 'АРМ "Итогар"', 'Переход на новый план счетов', NULL, NULL, false, 1, 1, NULL, NULL, NULL, NULL, NULL),
    -- Estimates: contracts, and the estimates, acts and model estimates that share one table.
    ('smcnt', 'Сметы', 'Договора', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('smhdr', 'Сметы', 'Сметы', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('smhdr', 'Сметы', 'Акты', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    ('smhdr', 'Сметы', 'Типовые сметы', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL, NULL),
    -- Guard contracts of firms (Kind 1) and of individuals (Kind 2): edited from "Изменение"
    -- on; a number is changed under a right of its own.
    ('agrhdr', 'Договорная', 'Договоры с юр.лицами', 'kind', '1', false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('agrhdr', 'Договорная', 'Договоры с физ.лицами', 'kind', '2', false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('agrhdr', 'Договорная', 'Договоры (Изменение номера)', NULL, NULL, false, NULL, 1, NULL, NULL, NULL, NULL, NULL),
    -- The histories. A contract's states are signed from "Подписание" on; a state taken back
    -- goes with the right to edit. The objects' histories are written by the technical
    -- windows and by the contract windows that show them.
    ('agrhst', 'Договорная', 'Договоры с юр.лицами', NULL, NULL, false, 3, 3, 2, NULL, NULL, NULL, NULL),
    ('agrhst', 'Договорная', 'Договоры с физ.лицами', NULL, NULL, false, 3, 3, 2, NULL, NULL, NULL, NULL),
    ('enghst', 'Техническая', 'Объекты', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('enghst', 'Техническая', 'Квартиры', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('enghst', 'Техническая', 'Кросс', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('enghst', 'Техническая', 'Ложные сработки', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('enghst', 'Договорная', 'Договоры с юр.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('enghst', 'Договорная', 'Договоры с физ.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('engobjhst', 'Техническая', 'Объекты', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('engobjhst', 'Техническая', 'Квартиры', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('engobjhst', 'Техническая', 'Акты обследований', NULL, NULL, false, 1, 2, 3, NULL, NULL, NULL, NULL),
    ('engobjhst', 'Договорная', 'Договоры с юр.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('engobjhst', 'Договорная', 'Договоры с физ.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    -- setl's parameter strings: the workplaces' marks and billing settings follow the workplaces'
    -- window, for whoever may add or change a workplace; every other section is a settings
    -- window's, the administrators'.
    ('agrparstr', 'Справочники', 'Рабочие места', 'section', 'Places', false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('agrparstr', 'Справочники', 'Рабочие места', 'section', 'Платежи', false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('agrparstr', NULL, NULL, NULL, NULL, false, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    -- The cross-connections of the keys, the cross's window
    ('engcross', 'Техническая', 'Кросс', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    -- The technical objects: flats (Kind 2) under the flats' right, every other kind under the
    -- objects' right, both from "Изменение" on. The contract windows only show and choose them.
    ('engobj', 'Техническая', 'Объекты', 'kind', '2', true, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('engobj', 'Техническая', 'Квартиры', 'kind', '2', false, 2, 2, 2, NULL, NULL, NULL, NULL),
    -- Payments. invoice's list adds them, and makes a reversing or offsetting copy under the
    -- right to change; a new payment heads its group.
    ('pay', 'Инвойсы', 'Платежи', NULL, NULL, false, 2, 3, 4, '{Добавление,Изменение}', NULL, NULL, NULL),
    ('pay', 'Инвойсы', 'Платежи', NULL, NULL, false, NULL, 2, NULL, NULL, '{Добавление}', NULL, '{keygroup}'),
    -- setl's lists of payments of firms and of individuals, and the payments it makes of the
    -- clearing centre's statements; a registry's payments page deletes individuals' payments
    -- under the right to change them. Its registries make the payments of their lines under
    -- the right to change them, and those payments then head their groups and name their
    -- receivers.
    ('pay', 'Договорная', 'Платежи от юр.лиц', NULL, NULL, false, 2, 2, 3, NULL, NULL, NULL, NULL),
    ('pay', 'Договорная', 'Платежи от физ.лиц', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('pay', 'Договорная', 'Электронные платежи', NULL, NULL, false, 2, NULL, NULL, '{Изменение}', NULL, NULL, NULL),
    ('pay', 'Договорная', 'Электронные платежи', NULL, NULL, false, NULL, 2, NULL, NULL, '{Изменение}', NULL, '{keygroup,codedst}'),
    -- The payments pages of bank statements, cash orders and advance documents.
    ('pay', 'Бланкорий', 'Банковские выписки', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('pay', 'Касса', 'Ордера', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('pay', 'Касса', 'Непроведенные ордера', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('pay', 'Подотчетные лица', 'Документы', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('pay', 'Касса', 'Документы', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('pay', 'Складской учет', 'Документы', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    -- Under no right: the allocated sum that follows the allocations, the centre the marked
    -- payments are given, and the correspondents a merge of references points elsewhere.
    ('pay', NULL, NULL, NULL, NULL, false, NULL, 0, NULL, NULL, NULL, NULL, '{sumpay}'),
    ('pay', NULL, NULL, NULL, NULL, false, NULL, 0, NULL, NULL, NULL, NULL, '{reg}'),
    ('pay', NULL, NULL, NULL, NULL, false, NULL, 0, NULL, NULL, NULL, NULL, '{codepay,coderec,codesrc,codedst,empcode}'),
    -- A payment's taxes go with it: whoever writes payments writes them.
    ('paytax', 'Инвойсы', 'Платежи', NULL, NULL, false, 2, 3, 4, '{Добавление,Изменение}', NULL, NULL, NULL),
    ('paytax', 'Договорная', 'Платежи от юр.лиц', NULL, NULL, false, 2, 2, 3, NULL, NULL, NULL, NULL),
    ('paytax', 'Договорная', 'Платежи от физ.лиц', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('paytax', 'Бланкорий', 'Банковские выписки', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('paytax', 'Касса', 'Ордера', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('paytax', 'Касса', 'Непроведенные ордера', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('paytax', 'Подотчетные лица', 'Документы', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('paytax', 'Касса', 'Документы', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('paytax', 'Складской учет', 'Документы', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    -- Allocations: the pages of a payment's and of a bill's window while either is added or
    -- changed, the payments lists' allocation of marked payments, and whatever deletes a
    -- payment or a bill with its allocations. The bill windows of the other programs follow
    -- their bills' rules.
    ('listpay', 'Инвойсы', 'Платежи', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('listpay', 'Инвойсы', 'Счета', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('listpay', 'Договорная', 'Платежи от юр.лиц', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('listpay', 'Договорная', 'Платежи от физ.лиц', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('listpay', 'Договорная', 'Требования', NULL, NULL, false, 1, 1, 1, NULL, NULL, NULL, NULL),
    ('listpay', 'Договорная', 'Договоры с юр.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('listpay', 'Договорная', 'Договоры с физ.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('listpay', 'Основные средства', 'Движение', NULL, NULL, false, 1, 1, 1, NULL, NULL, NULL, NULL),
    ('listpay', 'STOR', 'Первичные документы', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('listpay', 'STOR', 'Работаем со сметами', NULL, NULL, false, 1, 1, 1, NULL, NULL, NULL, NULL),
    ('listpay', 'Бланкорий', 'Банковские выписки', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('listpay', 'Касса', 'Ордера', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('listpay', 'Касса', 'Непроведенные ордера', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('listpay', 'Подотчетные лица', 'Документы', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('listpay', 'Касса', 'Документы', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL),
    ('listpay', 'Складской учет', 'Документы', NULL, NULL, false, 2, 2, 2,
     '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение,Удаление}', NULL))
  SELECT r.Tbl, r.RPath, r.RName, r.RowColumn, r.RowValue, r.RowNot,
         r.AddLevel, r.ChangeLevel, r.DeleteLevel,
         -- A rule with a level names the action itself for a set right.
         COALESCE(r.AddNames, CASE WHEN r.AddLevel IS NOT NULL THEN '{Добавление}' END)::TEXT[],
         COALESCE(r.ChangeNames, CASE WHEN r.ChangeLevel IS NOT NULL THEN '{Изменение}' END)::TEXT[],
         COALESCE(r.DeleteNames, CASE WHEN r.DeleteLevel IS NOT NULL THEN '{Удаление}' END)::TEXT[],
         r.OnlyColumns::TEXT[]
    FROM rules r;
$$;
