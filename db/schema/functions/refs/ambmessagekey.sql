-- The key as the programs pass it, with or without braces; NULL for text that is no key.
CREATE OR REPLACE FUNCTION AmbMessageKey(p_key VARCHAR) RETURNS UUID
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RETURN btrim(p_key, '{} ')::uuid;
EXCEPTION WHEN invalid_text_representation THEN
  RETURN NULL;
END
$$;
