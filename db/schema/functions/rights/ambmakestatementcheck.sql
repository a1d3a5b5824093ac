-- Statement triggers of a check: one for each kind of write, since a trigger that sees the rows
-- it wrote fires on one kind only.
CREATE OR REPLACE FUNCTION AmbMakeStatementCheck(p_table REGCLASS, p_name TEXT, p_function TEXT, p_args TEXT[]) RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  e RECORD;
BEGIN
  FOR e IN SELECT * FROM (VALUES ('Add', 'INSERT', 'NEW TABLE AS amb_new'),
                                 ('Change', 'UPDATE', 'OLD TABLE AS amb_old NEW TABLE AS amb_new'),
                                 ('Delete', 'DELETE', 'OLD TABLE AS amb_old')) AS k (Suffix, Op, Rows)
  LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS %I ON %s', p_name || e.Suffix, p_table);
    EXECUTE format('CREATE TRIGGER %I AFTER %s ON %s REFERENCING %s FOR EACH STATEMENT EXECUTE FUNCTION %s(%s)',
                   p_name || e.Suffix, e.Op, p_table, e.Rows, p_function,
                   (SELECT string_agg(quote_literal(a), ', ') FROM unnest(p_args) a));
  END LOOP;
END
$$;
