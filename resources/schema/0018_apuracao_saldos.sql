-- Hour-bank balances of 100 hours or more ("-100:00") fit, as the period totals do.
ALTER TABLE repsaldodehoras ALTER COLUMN saldoacumulado TYPE varchar(10);
ALTER TABLE repbancodehoras ALTER COLUMN saldohora TYPE varchar(10);
ALTER TABLE reprelapuracaoponto ALTER COLUMN bh TYPE varchar(10);

-- The time sheet finds an employee's punches by code or by the PIS digits without leading
-- zeros (a 12-digit AFD PIS equals the 11-digit register value).
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_pisdigitos_data
    ON repafdregistro3 ((ltrim(regexp_replace(pis, '[^0-9]', '', 'g'), '0')), datamarcacao);
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_func_data ON repafdregistro3 (codrepfuncionario, datamarcacao);
CREATE INDEX IF NOT EXISTS idx_repbancodehoras_func_data ON repbancodehoras (codrepfuncionario, data);
CREATE INDEX IF NOT EXISTS idx_repescalonamento_func_data ON repescalonamento (codrepfuncionario, data);
CREATE INDEX IF NOT EXISTS idx_repferias_func_data ON repferias (codrepfuncionario, data);
