-- The program's users (the employees are repfuncionario) and the record history.
CREATE TABLE IF NOT EXISTS funcionario (
    codfuncionario serial PRIMARY KEY,
    nome varchar(100),
    usuario varchar(50),
    senha varchar(50),
    administrador boolean DEFAULT false,
    inativo boolean DEFAULT false,
    codcidade integer,
    cpf varchar(14),
    rg varchar(20),
    logradouro varchar(100),
    numero varchar(10),
    complemento varchar(50),
    bairro varchar(60),
    cep varchar(9),
    telefone varchar(14),
    celular varchar(15),
    email varchar(100),
    datanascimento date,
    restauranteimprimirfechamentoembranco boolean DEFAULT false,
    alertacorrecaort boolean DEFAULT false
);
CREATE INDEX IF NOT EXISTS idx_funcionario_usuario ON funcionario (usuario);

CREATE TABLE IF NOT EXISTS historicoregistro (
    codhistoricoregistro serial PRIMARY KEY,
    codfuncionario integer REFERENCES funcionario (codfuncionario),
    datahora timestamp without time zone,
    modulo varchar(100) DEFAULT '',
    tabelabanco varchar(100) DEFAULT '',
    codregistro integer,
    sequenciaregistro integer,
    informacoes text,
    tipoalteracao varchar(50) DEFAULT ''
);
CREATE INDEX IF NOT EXISTS idx_historicoregistro_codregistro ON historicoregistro (codregistro);
CREATE INDEX IF NOT EXISTS idx_historicoregistro_codfuncionario ON historicoregistro (codfuncionario);
CREATE INDEX IF NOT EXISTS idx_historicoregistro_modulo ON historicoregistro (modulo);
CREATE INDEX IF NOT EXISTS idx_historicoregistro_sequenciaregistro ON historicoregistro (sequenciaregistro);
CREATE INDEX IF NOT EXISTS idx_historicoregistro_tabelabanco ON historicoregistro (tabelabanco);
CREATE INDEX IF NOT EXISTS idx_historicoregistro_tipoalteracao ON historicoregistro (tipoalteracao);
