-- Justified absences, vacations, rotation, hour bank and accumulated overtime.
CREATE TABLE IF NOT EXISTS repfaltajustificada (
    codrepfaltajustificada serial PRIMARY KEY,
    codrepfuncionario integer NOT NULL REFERENCES repfuncionario (codrepfuncionario),
    codrepjustificativas integer NOT NULL REFERENCES repjustificativas (codrepjustificativas),
    duracao integer,
    periodoinicial date NOT NULL,
    periodofinal date NOT NULL,
    horaabonar varchar(5),
    horanoturnaabonar varchar(5),
    periodo integer,
    abonardiatodo boolean DEFAULT false,
    marcarcomotrabalhada boolean DEFAULT false,
    excessodeabono boolean DEFAULT false,
    lembreteperiodico boolean DEFAULT false,
    descontarbancodehoras boolean DEFAULT false,
    diadescontarbh date,
    naoabonarnoturna boolean DEFAULT false
);
CREATE INDEX IF NOT EXISTS idx_repfaltajustificada_codrepfuncionario ON repfaltajustificada (codrepfuncionario);
CREATE INDEX IF NOT EXISTS idx_repfaltajustificada_periodoinicial ON repfaltajustificada (periodoinicial);
CREATE INDEX IF NOT EXISTS idx_repfaltajustificada_periodofinal ON repfaltajustificada (periodofinal);
CREATE INDEX IF NOT EXISTS idx_repfaltajustificada_horaabonar ON repfaltajustificada (horaabonar);

CREATE TABLE IF NOT EXISTS repferias (
    codrepferias serial PRIMARY KEY,
    codrepfuncionario integer NOT NULL REFERENCES repfuncionario (codrepfuncionario),
    periodoinicial date NOT NULL,
    periodofinal date NOT NULL,
    data date
);
CREATE INDEX IF NOT EXISTS idx_repferias_codrepfuncionario ON repferias (codrepfuncionario);
CREATE INDEX IF NOT EXISTS idx_repferias_periodoinicial ON repferias (periodoinicial);
CREATE INDEX IF NOT EXISTS idx_repferias_periodofinal ON repferias (periodofinal);
CREATE INDEX IF NOT EXISTS idx_repferias_data ON repferias (data);

CREATE TABLE IF NOT EXISTS repescalonamento (
    codrepescalonamento serial PRIMARY KEY,
    codrepfuncionario integer NOT NULL REFERENCES repfuncionario (codrepfuncionario),
    codrephorario integer,
    data date NOT NULL,
    folga boolean DEFAULT false,
    trabalharferiado boolean DEFAULT false
);
CREATE INDEX IF NOT EXISTS idx_repescalonamento_codrepfuncionario ON repescalonamento (codrepfuncionario);
CREATE INDEX IF NOT EXISTS idx_repescalonamento_data ON repescalonamento (data);
CREATE INDEX IF NOT EXISTS idx_repescalonamento_codrephorario ON repescalonamento (codrephorario);

CREATE TABLE IF NOT EXISTS repbancodehoras (
    codrepbancodehoras serial PRIMARY KEY,
    codrepfuncionario integer REFERENCES repfuncionario (codrepfuncionario),
    data date,
    dia varchar(10),
    saldohora varchar(6),
    operacao char(1),
    motivo varchar(100),
    justificado boolean DEFAULT false,
    geradoautomaticamente boolean,
    acertofolhapagamento boolean DEFAULT false,
    codrepfaltajustificada integer DEFAULT NULL,
    calcularcomoht boolean DEFAULT false,
    naoexibircalculobh boolean DEFAULT false
);
CREATE INDEX IF NOT EXISTS idx_repbancodehoras_codrepfuncionario ON repbancodehoras (codrepfuncionario);
CREATE INDEX IF NOT EXISTS idx_repbancodehoras_data ON repbancodehoras (data);

CREATE TABLE IF NOT EXISTS repextraacumulado (
    codrepextraacumulado serial PRIMARY KEY,
    valor varchar(10),
    operacao char(1),
    data date NOT NULL,
    codrepfuncionario integer NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_repextraacumulado_func_data ON repextraacumulado (codrepfuncionario, data);

CREATE TABLE IF NOT EXISTS repsaldodehoras (
    codrepsaldodehoras serial PRIMARY KEY,
    codrepfuncionario integer,
    saldoacumulado varchar(6),
    datasaldo date
);
CREATE INDEX IF NOT EXISTS idx_repsaldodehoras_func_data ON repsaldodehoras (codrepfuncionario, datasaldo);
