CREATE OR REPLACE FUNCTION StorLsnJoinWriSum() RETURNS TRIGGER
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') AND lower(COALESCE(OLD.SrcTbl, '')) = 'smlsn' THEN
    PERFORM SmActWriSumRefresh(SmActOfLink(OLD.SrcId, OLD.HSrcId));
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') AND lower(COALESCE(NEW.SrcTbl, '')) = 'smlsn' THEN
    PERFORM SmActWriSumRefresh(SmActOfLink(NEW.SrcId, NEW.HSrcId));
  END IF;
  RETURN NULL;
END;
$$;
