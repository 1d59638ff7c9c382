-- A punch imported from the legacy cloud keeps the number of the cloud row it came from, so that
-- every cloud row gives exactly one punch: a row imported before is known by its number, not by
-- what its punch looks like (which changes when its employee is registered here meanwhile).
-- Punches imported before the column existed keep it empty.
ALTER TABLE repafdregistro3 ADD COLUMN IF NOT EXISTS idponto_nuvem bigint;
CREATE UNIQUE INDEX IF NOT EXISTS idx_repafdregistro3_idponto_nuvem ON repafdregistro3 (idponto_nuvem)
    WHERE idponto_nuvem IS NOT NULL;
