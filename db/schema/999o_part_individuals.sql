-- A part of a statement line names only an individual the clerk already sees: naming one ties
-- the individual to the part's centre for good (his passport, address and phones become the
-- centre's to read), and a part's payer is changed by every user of the list of parts.
-- The individual's key a part's payer code names (a text there), none for another text.
CREATE OR REPLACE FUNCTION AmbPartIndividual(p_code TEXT) RETURNS INTEGER
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN btrim(p_code) ~ '^[0-9]{1,9}$' THEN btrim(p_code)::integer END;
$$;

CREATE OR REPLACE FUNCTION AmbCheckPartIndividual() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_hidden TEXT;
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN RETURN NULL; END IF;
  IF TG_OP = 'UPDATE' THEN
    SELECT n.CodePay INTO v_hidden FROM amb_new n
     WHERE n.SprPay = 2 AND n.CodePay IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM amb_old o WHERE o.ID = n.ID AND o.SprPay = 2 AND o.CodePay = n.CodePay)
       AND NOT EXISTS (SELECT 1 FROM Flat f WHERE f.KeyCnt = AmbPartIndividual(n.CodePay))
     LIMIT 1;
  ELSE
    SELECT n.CodePay INTO v_hidden FROM amb_new n
     WHERE n.SprPay = 2 AND n.CodePay IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Flat f WHERE f.KeyCnt = AmbPartIndividual(n.CodePay))
     LIMIT 1;
  END IF;
  IF v_hidden IS NOT NULL THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = 'permission denied: the individual of the part is not one the session sees';
  END IF;
  RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS AmbCheckPartIndividualAdd ON ClrPay;
DROP TRIGGER IF EXISTS AmbCheckPartIndividualChange ON ClrPay;
CREATE TRIGGER AmbCheckPartIndividualAdd AFTER INSERT ON ClrPay REFERENCING NEW TABLE AS amb_new
  FOR EACH STATEMENT EXECUTE FUNCTION AmbCheckPartIndividual();
CREATE TRIGGER AmbCheckPartIndividualChange AFTER UPDATE ON ClrPay REFERENCING OLD TABLE AS amb_old NEW TABLE AS amb_new
  FOR EACH STATEMENT EXECUTE FUNCTION AmbCheckPartIndividual();

SELECT AmbServerRights();

-- What a write check works out is kept for the session's next writes; it is worked out only for
-- the checks of a write (the triggers that call it), never for whatever a client asks, so that
-- a clerk cannot fill the kept answers with names of his own.
DO $$
BEGIN
  IF to_regprocedure('ambcheckedwritenow(text, text, integer[], boolean, text[])') IS NULL THEN
    ALTER FUNCTION AmbCheckedWrite(TEXT, TEXT, INTEGER[], BOOLEAN, TEXT[]) RENAME TO AmbCheckedWriteNow;
  END IF;
END
$$;
REVOKE ALL ON FUNCTION AmbCheckedWriteNow(TEXT, TEXT, INTEGER[], BOOLEAN, TEXT[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbCheckedWriteNow(TEXT, TEXT, INTEGER[], BOOLEAN, TEXT[]) TO amb_definer;
CREATE OR REPLACE FUNCTION AmbCheckedWrite(p_table TEXT, p_action TEXT, p_cous INTEGER[], p_rules BOOLEAN, p_values TEXT[])
RETURNS TEXT
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  IF pg_trigger_depth() = 0 THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = 'permission denied: the write checks are asked by the writes only';
  END IF;
  RETURN AmbCheckedWriteNow(p_table, p_action, p_cous, p_rules, p_values);
END
$$;
REVOKE ALL ON FUNCTION AmbCheckedWrite(TEXT, TEXT, INTEGER[], BOOLEAN, TEXT[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbCheckedWrite(TEXT, TEXT, INTEGER[], BOOLEAN, TEXT[]) TO amb_user;
