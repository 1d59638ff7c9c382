-- Every punch keeps its PIS in one form, the one a Portaria 1510 AFD writes: the digits
-- zero-filled on the left to 12 (an 11-digit PIS gains a leading 0). Punches inserted by hand,
-- from the cloud or from a 671 file were kept as the registered 11 digits, so a text comparison
-- split one employee's punches in two (the AFDT groups and orders them by pis). Blank stays
-- empty; a text that is no number of up to 12 digits is kept trimmed and names no one. The
-- program applies the same rule to the values it writes (PISArmazenado).
CREATE OR REPLACE FUNCTION pis_armazenado(text) RETURNS text AS $$
    SELECT CASE WHEN translate(btrim($1, E' \t\n\r\f\v'), '., -/()', '') = '' THEN ''
                WHEN translate(btrim($1, E' \t\n\r\f\v'), '., -/()', '') ~ '^[0-9]{1,12}$'
                    THEN lpad(translate(btrim($1, E' \t\n\r\f\v'), '., -/()', ''), 12, '0')
                ELSE btrim($1, E' \t\n\r\f\v') END
$$ LANGUAGE sql IMMUTABLE;

-- Punches are looked up by that form and the date: the index on the PIS digits without leading
-- zeros and the one on the PIS alone give way to one on (pis, datamarcacao).
DROP INDEX IF EXISTS idx_repafdregistro3_pisdigitos_data;
DROP INDEX IF EXISTS idx_repafdregistro3_pis;
UPDATE repafdregistro3 SET pis = pis_armazenado(pis) WHERE pis IS DISTINCT FROM pis_armazenado(pis);
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_pis_data ON repafdregistro3 (pis, datamarcacao);
