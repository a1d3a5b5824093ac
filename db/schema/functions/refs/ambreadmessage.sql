-- The message of the number as the listener shows it (no row for an unknown number); the
-- sender is his user name (his login role without a user row). p_mode 0 marks it read.
CREATE OR REPLACE FUNCTION AmbReadMessage(p_id INTEGER, p_mode INTEGER)
RETURNS TABLE (RegDate TIMESTAMP(3), Sender VARCHAR(100), ARM VARCHAR(100), Subject VARCHAR(100), Message VARCHAR(2000))
LANGUAGE plpgsql AS $$
BEGIN
  IF p_mode = 0 THEN
    UPDATE AmbMessages m SET ReadDate = LOCALTIMESTAMP(3) WHERE m.ID = p_id AND m.ReadDate IS NULL;
  END IF;
  RETURN QUERY
  SELECT m.RegDate, COALESCE(u.UsrName, r.rolname::text, m.Sender::text)::VARCHAR(100), m.ARMSender, m.Subject, m.Message
    FROM AmbMessages m
    LEFT JOIN UsrList u ON u.UsrCode = m.Sender
    LEFT JOIN pg_roles r ON u.UsrCode IS NULL AND r.oid = m.Sender
   WHERE m.ID = p_id;
END
$$;
