-- An answer is kept without waiting: a session whose login keeps the same answer in a
-- transaction not yet ended leaves it to that one, rather than waiting for it to end.
CREATE OR REPLACE FUNCTION AmbKeepAnswer(p_who TEXT, p_gen BIGINT, p_item TEXT, p_answer TEXT) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  IF p_who IS NULL OR p_gen IS NULL THEN RETURN; END IF;
  IF NOT pg_try_advisory_xact_lock(1634560627, hashtext(p_who)) THEN RETURN; END IF;
  DELETE FROM AmbRightsAnswer WHERE Who = p_who AND Generation < p_gen;
  INSERT INTO AmbRightsAnswer (Who, Generation, Item, Answer) VALUES (p_who, p_gen, p_item, p_answer)
    ON CONFLICT DO NOTHING;
EXCEPTION
  WHEN serialization_failure OR deadlock_detected OR read_only_sql_transaction OR unique_violation THEN NULL;
END
$$;
REVOKE ALL ON FUNCTION AmbKeepAnswer(TEXT, BIGINT, TEXT, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbKeepAnswer(TEXT, BIGINT, TEXT, TEXT) TO amb_definer;
