CREATE OR REPLACE FUNCTION EngHstStates() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  changed BOOLEAN := TG_OP = 'UPDATE' AND NEW.Oper IS DISTINCT FROM OLD.Oper;
BEGIN
  IF COALESCE(NEW.CluCode, 0) = 0 THEN
    IF NEW.ObjStat IS NULL OR changed THEN
      NEW.ObjStat := EngOperState(NEW.Oper);
    END IF;
  ELSIF NEW.CluStat IS NULL OR changed THEN
    NEW.CluStat := EngOperState(NEW.Oper);
  END IF;
  RETURN NEW;
END $$;
