#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

// The employee and employer files of the clocks loaded from files (Funcionarios.PRV and
// Empresa.PRV, fixed-width fields separated by ";", Windows-1252, CR LF) and the outside
// loader CKREP that takes them to the clock.

struct TFuncionarioArquivo {
    QString matricula;
    QString pis;
    QString nome;
};

// One line of Funcionarios.PRV (without its end): registration (16, zeros on the left), PIS
// (12, zeros on the left), name (52, blanks on the right), "SIM"/"NAO".
QString LinhaFuncionarioPRV(const TFuncionarioArquivo &f, bool Biometria);
// The line of Empresa.PRV from the employer row: "1", the digits of cnpjcpf (14), cei (12),
// razaosocial (150) and the address "logradouro, numero - bairro - nomecidade - uf" (100).
QString LinhaEmpresaPRV(const QSqlRecord &Emitente);

// "<data folder>/REP/ArquivosFuncionarios", created when missing; empty when it cannot be.
QString PastaArquivosFuncionarios();

// Writes both files into Pasta, each replaced whole (a failed write leaves the previous file).
// Raises ErroPrx naming the file that could not be written.
void GravarArquivosFuncionarios(const QString &Pasta, const QList<TFuncionarioArquivo> &Funcionarios, bool Biometria,
                                const QSqlRecord &Emitente);

// The loader: the program "ckrep" in the folder CaminhoCKREP, run in that folder with the
// arguments "/a", "/nr" + NumeroREP and Pasta (no shell in between). False, with Motivo,
// when a setting is empty, there is no such program or it could not be started.
struct TCarregadorCKREP {
    QString Programa;
    QStringList Argumentos;
    QString PastaTrabalho;
};
TCarregadorCKREP ComandoCKREP(const QString &CaminhoCKREP, const QString &NumeroREP, const QString &Pasta);
bool IniciarCKREP(const QString &CaminhoCKREP, const QString &NumeroREP, const QString &Pasta, QString &Motivo);
