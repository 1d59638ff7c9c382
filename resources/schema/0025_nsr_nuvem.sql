-- A punch taken from the cloud's punch route is known by the cloud's own number, which is no
-- NSR of the clock: the cloud numbers punches by itself, and its numbers run over the clock's.
-- Kept apart, the clock's NSR column holds the clock's numbers only; the cloud punches stored
-- before under the clock's NSR move to their own column.
ALTER TABLE repafdregistro3 ADD COLUMN IF NOT EXISTS nsr_nuvem integer;
UPDATE repafdregistro3 SET nsr_nuvem = nsr, nsr = NULL
 WHERE tipomobile = 'API' AND nsr IS NOT NULL AND nsr_nuvem IS NULL;
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_codrep_nsr_nuvem ON repafdregistro3 (codrep, nsr_nuvem)
    WHERE nsr_nuvem IS NOT NULL;
