-- A property is listed once per contract object: a unique pair, so that two workstations adding
-- it at once cannot both write it. Pairs written twice before are cleaned first, the first kept.
DELETE FROM AgrObjPrp a USING AgrObjPrp b
 WHERE a.ObjCode = b.ObjCode AND a.PrpCode = b.PrpCode AND a.AOPKey > b.AOPKey;
CREATE UNIQUE INDEX IF NOT EXISTS agrobjprp_objcode_prpcode ON AgrObjPrp (ObjCode, PrpCode);
