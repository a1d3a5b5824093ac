-- The channel a listener of the key waits on.
CREATE OR REPLACE FUNCTION AmbMessageChannel(p_key VARCHAR) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$
  SELECT 'amb_msg_' || replace(AmbMessageKey(p_key)::text, '-', '');
$$;
