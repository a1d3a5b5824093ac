-- (Re)makes a row trigger of the name on the table.
CREATE OR REPLACE FUNCTION AmbMakeCheck(p_table REGCLASS, p_name TEXT, p_function TEXT, p_args TEXT[]) RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  EXECUTE format('DROP TRIGGER IF EXISTS %I ON %s', p_name, p_table);
  EXECUTE format('CREATE TRIGGER %I BEFORE INSERT OR UPDATE OR DELETE ON %s FOR EACH ROW EXECUTE FUNCTION %s(%s)',
                 p_name, p_table, p_function,
                 (SELECT string_agg(quote_literal(a), ', ') FROM unnest(p_args) a));
END
$$;
