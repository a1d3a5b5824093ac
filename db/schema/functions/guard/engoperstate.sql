-- The state after an operation; the windows write only Oper, so the state columns the readers
-- rely on are filled here when the writer left them empty.
CREATE OR REPLACE FUNCTION EngOperState(p_oper INTEGER) RETURNS INTEGER
  LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE p_oper WHEN 0 THEN 16 WHEN 1 THEN 16 WHEN 2 THEN 32 WHEN 3 THEN 48 END
$$;
