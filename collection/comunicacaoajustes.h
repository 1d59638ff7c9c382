#pragma once
#include <QDateTime>
#include <QSqlRecord>
#include <QString>

// The communication module's clock settings: date and time, daylight-saving period, paper
// quantity and the employer record. Each routine asks, walks the ticked clocks of the clock
// list, sets each one up through ConfigurarRelogio and stops at the first clock that fails
// (logged under the routine's name, shown naming the clock and how many of the ticked clocks
// were served before it); all outcomes reach the user as messages.
class TDMREP_Comunicacao;

namespace cFuncoesModuloREP_Comunicacao {

// The start every clock routine shares: the data module, the clock selection, the first row
// and the routine's yes/no question. False (nothing shown) when the selection or the question
// is declined.
bool IniciarRotina(TDMREP_Comunicacao *&dm, const QString &Pergunta);

void AjustarHorario();
void EnviarHorarioVerao();
void EnviarQTDPapel();
void ReceberHorarioVerao();
void ReceberQTDBobina();

// The period dialog: true and the two dates when confirmed.
bool SelecionaPeriodoHorarioVerao(QDateTime &DataInicial, QDateTime &DataFinal);
// The quantity dialog: true and the number typed when confirmed; an empty or oversized
// number is logged and shown, and counts as a cancel.
bool SelecionaQTDPapel(int &Quantidade);

void EnviarEmpregador();
void ReceberEmpregador();

// The five fields of a clock's employer record (both drivers' records have them).
struct TDadosEmpregadorREP {
    QString CPF;
    QString CNPJCPF;
    QString CEI;
    QString Nome;
    QString Endereco;
};

// A document the clock reads as "0" is none: the Control iD clock writes "0" for an empty
// number, and it would otherwise never match an employer row without that document.
void NormalizarEmpregadorLido(TDadosEmpregadorREP &Relogio);
// The clock's record (normalised) against the employer row (razaosocial, logradouro,
// cpfresponsavel, cnpjcpf, cei), each as a clock of the family ("CONTROLID", "RWTECH") holds
// it: the documents as numbers (no mask, no leading zeros); name and address exactly as
// stored, or for "RWTECH" without accents and cut to the clock's field. A register with a
// CNPJ/CPF sends that document alone (PreencherEmpregador): a clock without the responsible
// CPF or the CEI agrees with it. An RWTech record holds one document and its kind (CPF in
// CPF, CNPJ in CNPJCPF): the register's CNPJ/CPF of 11 digits is a CPF, the responsible CPF
// stands for a register without CNPJ/CPF.
bool EmpregadorConfere(const TDadosEmpregadorREP &Relogio, const QSqlRecord &Emitente, const QString &Familia);
// What is written to a clock that differs: a clock without any document takes the
// employer's CNPJ/CPF, or else the responsible CPF and the CEI, as stored; a clock holding
// documents keeps them, its CNPJ/CPF taking the register's text when it is the register's
// number; name and address always follow the employer row.
void PreencherEmpregador(TDadosEmpregadorREP &Relogio, const QSqlRecord &Emitente);

void RegistrarAjustes();

} // namespace cFuncoesModuloREP_Comunicacao
