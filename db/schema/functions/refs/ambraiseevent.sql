-- Wakes the listener of the key without a message.
CREATE OR REPLACE FUNCTION AmbRaiseEvent(p_key VARCHAR, p_mes VARCHAR) RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
  IF AmbMessageKey(p_key) IS NULL THEN RETURN; END IF;
  PERFORM pg_notify(AmbMessageChannel(p_key), COALESCE(p_mes, ''));
END
$$;
