-- Time clocks, their employee links and fingerprints.
CREATE TABLE IF NOT EXISTS rep (
    codrep serial PRIMARY KEY,
    descricao varchar(60),
    modelo varchar(60),
    enderecoip varchar(15),
    usuario varchar(20),
    senha varchar(20),
    ultimonsr integer DEFAULT 0,
    ativo boolean DEFAULT true,
    numerofabricacao varchar(17),
    porta varchar(10),
    chave varchar(100),
    cpfresponsavel varchar(20),
    marca varchar(50),
    codempresa integer,
    basensr integer DEFAULT 0,
    portaria varchar(10) DEFAULT '1510',
    token varchar(100),
    url_api varchar(255),
    ultimonsr_nuvem integer DEFAULT 0,
    ultimoidajuste_nuvem integer DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_rep_codrep ON rep (codrep);
CREATE INDEX IF NOT EXISTS idx_rep_codempresa ON rep (codempresa);

CREATE TABLE IF NOT EXISTS vinculorepfuncionario (
    codvinculorepfuncionario serial PRIMARY KEY,
    codrep integer REFERENCES rep (codrep),
    codrepfuncionario integer REFERENCES repfuncionario (codrepfuncionario),
    codigonorep integer,
    senha varchar(6)
);
CREATE INDEX IF NOT EXISTS idx_vinculorepfuncionario_rep ON vinculorepfuncionario (codrep, codrepfuncionario);
CREATE INDEX IF NOT EXISTS idx_vinculorepfuncionario_func ON vinculorepfuncionario (codrepfuncionario);

CREATE TABLE IF NOT EXISTS repbiometriafuncionario (
    codrepbiometriafuncionario serial CONSTRAINT pkrepbiometriafuncionario PRIMARY KEY,
    codrepfuncionario integer CONSTRAINT fkfuncionariobiometria
        REFERENCES repfuncionario (codrepfuncionario),
    digital text,
    modelo varchar(20) DEFAULT '',
    dig bytea
);
CREATE INDEX IF NOT EXISTS idx_repbiometriafuncionario_func ON repbiometriafuncionario (codrepfuncionario);
