-- Bills, and their links to the stock documents they were made from, join the documents whose
-- writes the server checks. Every program that keeps bills in its windows is a way to write
-- them: the rules follow the right each window opens under, and what a window changes without
-- asking one stays open for its columns only.

CREATE OR REPLACE FUNCTION AmbActionRightMap()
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
    -- The technical objects: flats (Kind 2) under the flats' right, every other kind under the
    -- objects' right, both from "Изменение" on. The contract windows only show and choose them.
    ('engobj', 'Техническая', 'Объекты', 'kind', '2', true, 2, 2, 2, NULL, NULL, NULL, NULL),
    ('engobj', 'Техническая', 'Квартиры', 'kind', '2', false, 2, 2, 2, NULL, NULL, NULL, NULL))
  SELECT r.Tbl, r.RPath, r.RName, r.RowColumn, r.RowValue, r.RowNot,
         r.AddLevel, r.ChangeLevel, r.DeleteLevel,
         -- A rule with a level names the action itself for a set right.
         COALESCE(r.AddNames, CASE WHEN r.AddLevel IS NOT NULL THEN '{Добавление}' END)::TEXT[],
         COALESCE(r.ChangeNames, CASE WHEN r.ChangeLevel IS NOT NULL THEN '{Изменение}' END)::TEXT[],
         COALESCE(r.DeleteNames, CASE WHEN r.DeleteLevel IS NOT NULL THEN '{Удаление}' END)::TEXT[],
         r.OnlyColumns::TEXT[]
    FROM rules r;
$$;

-- The check of a write as before, but the columns a change touched come from each row's JSON
-- made once, not once for every column: a change of many rows of a table as wide as bill took
-- seconds. Its statements keep one plan from their first run: planned afresh for each of a
-- session's first saves, they cost more than the save.
CREATE OR REPLACE FUNCTION AmbCheckWrites() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_any     BOOLEAN;
  v_small   BOOLEAN;
  v_cous    INTEGER[];
  v_values  TEXT[];
  v_action  TEXT;
  v_changed TEXT;
  v_refusal TEXT;
  v_holder  TEXT;
BEGIN
  -- Administrators pass the rights (a superuser is a member of every role); a document another
  -- user holds stays his for everyone.
  IF NOT pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    -- Up to two rows a side, their columns read by name from each row's JSON, in a statement
    -- that keeps its plan; more rows take statements of their own.
    IF TG_OP = 'INSERT' THEN
      SELECT count(*) > 0, count(*) < 2, array_agg((j ->> TG_ARGV[0])::integer), array_agg(j ->> TG_ARGV[3])
        INTO v_any, v_small, v_cous, v_values
        FROM (SELECT to_jsonb(n) AS j FROM amb_new n LIMIT 2) r;
    ELSIF TG_OP = 'DELETE' THEN
      SELECT count(*) > 0, count(*) < 2, array_agg((j ->> TG_ARGV[0])::integer), array_agg(j ->> TG_ARGV[3])
        INTO v_any, v_small, v_cous, v_values
        FROM (SELECT to_jsonb(o) AS j FROM amb_old o LIMIT 2) r;
    ELSE
      SELECT count(*) > 0, count(*) FILTER (WHERE r.Old) < 2 AND count(*) FILTER (WHERE NOT r.Old) < 2,
             array_agg((j ->> TG_ARGV[0])::integer), array_agg(DISTINCT j ->> TG_ARGV[3])
        INTO v_any, v_small, v_cous, v_values
        FROM (SELECT true AS Old, to_jsonb(o) AS j FROM (SELECT * FROM amb_old LIMIT 2) o
              UNION ALL SELECT false, to_jsonb(n) FROM (SELECT * FROM amb_new LIMIT 2) n) r;
    END IF;
    -- No rows, nothing written.
    IF NOT v_any THEN RETURN NULL; END IF;
    IF NOT v_small THEN
      IF TG_ARGV[0] <> '' THEN
        EXECUTE format(CASE TG_OP WHEN 'INSERT' THEN 'SELECT array_agg(DISTINCT %1$I::integer) FROM amb_new'
                                  WHEN 'DELETE' THEN 'SELECT array_agg(DISTINCT %1$I::integer) FROM amb_old'
                                  ELSE 'SELECT array_agg(DISTINCT x) FROM (SELECT %1$I::integer AS x FROM amb_old'
                                       ' UNION ALL SELECT %1$I::integer FROM amb_new) b' END, TG_ARGV[0])
          INTO v_cous;
      END IF;
      IF COALESCE(TG_ARGV[3], '') <> '' THEN
        EXECUTE format(CASE TG_OP WHEN 'INSERT' THEN 'SELECT array_agg(DISTINCT %1$I::text) FROM amb_new'
                                  WHEN 'DELETE' THEN 'SELECT array_agg(DISTINCT %1$I::text) FROM amb_old'
                                  ELSE 'SELECT array_agg(DISTINCT x) FROM (SELECT %1$I::text AS x FROM amb_old'
                                       ' UNION ALL SELECT %1$I::text FROM amb_new) b' END, TG_ARGV[3])
          INTO v_values;
      END IF;
    END IF;
    v_action := CASE TG_OP WHEN 'INSERT' THEN 'a' WHEN 'DELETE' THEN 'd' ELSE 'c' END;
    -- The columns a change touched, its rows paired by their key: a row whose key changed
    -- touched every column.
    IF TG_OP = 'UPDATE' AND TG_NARGS > 4 AND TG_ARGV[4] = 'columns' AND TG_ARGV[1] <> '' THEN
      -- OFFSET 0: the planner would otherwise make a row's JSON again for every column.
      SELECT string_agg(DISTINCT e.key, ',' ORDER BY e.key) INTO v_changed
        FROM (SELECT to_jsonb(o) AS j FROM amb_old o OFFSET 0) o
        LEFT JOIN (SELECT to_jsonb(n) AS j FROM amb_new n OFFSET 0) n ON n.j -> TG_ARGV[1] = o.j -> TG_ARGV[1]
       CROSS JOIN LATERAL jsonb_each(o.j) e
       WHERE n.j IS NULL OR e.value IS DISTINCT FROM n.j -> e.key;
      v_action := 'c:' || lower(COALESCE(v_changed, ''));
    END IF;
    v_refusal := AmbCheckedWrite(TG_TABLE_NAME, v_action,
                                 CASE WHEN TG_ARGV[0] = '' THEN NULL ELSE v_cous END, TG_NARGS > 2 AND TG_ARGV[2] = 'rules',
                                 CASE WHEN COALESCE(TG_ARGV[3], '') = '' THEN ARRAY[NULL::TEXT] ELSE v_values END);
    IF v_refusal IS NOT NULL THEN
      IF v_refusal = 'action' THEN
        RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
          DETAIL = format('permission denied: the rights do not allow this %s of table %s', lower(TG_OP), TG_TABLE_NAME);
      END IF;
      RAISE EXCEPTION 'permission denied: rows of % of table % are not yours to change', v_refusal, TG_TABLE_NAME
        USING ERRCODE = 'insufficient_privilege';
    END IF;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    IF TG_ARGV[1] <> '' AND EXISTS (SELECT 1 FROM AmbLocks) THEN
      EXECUTE format('SELECT l.LoginName FROM AmbLocks l'
                     ' WHERE lower(l.TblId) = lower($1) AND l.LoginName <> session_user::text'
                     '   AND lower(l.DocID) IN (SELECT lower(%I::text) FROM amb_old)'
                     '   AND AmbSessionAlive(l.SPID, l.LoginTime) LIMIT 1', TG_ARGV[1])
        INTO v_holder USING TG_TABLE_NAME;
      IF v_holder IS NOT NULL THEN
        RAISE EXCEPTION 'permission denied: the document is locked by %', v_holder USING ERRCODE = 'insufficient_privilege';
      END IF;
    END IF;
  END IF;
  RETURN NULL;
END
$$;

SELECT AmbServerRights();
